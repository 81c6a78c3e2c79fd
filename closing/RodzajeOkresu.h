#pragma once
// The bodies of the document kinds that the preparation walks, each in the file of its own
// group: the tax book, the registers and the internal proofs (KsiegiOkresu.cpp), the income-tax
// forms (FormularzeOkresu.cpp) and the e-declarations (EDeklaracjeOkresu.cpp). Each runs after
// its gate (PrzygotowanieDokumentow) held and tests its own further condition.

#include "PrzygotowanieDokumentow.h"

#include <string>
#include <utility>

namespace jx::zamkniecie {

void rodzajKsiazki(Przygotowanie& p);
void rodzajZalacznikowKsiazki(Przygotowanie& p);
void rodzajSumKsiazki(Przygotowanie& p);
void rodzajEwidencjiPrzychodow(Przygotowanie& p);
void rodzajSumEwidencjiPrzychodow(Przygotowanie& p);
void rodzajEwidencjiVatSprzedazy(Przygotowanie& p);
void rodzajEwidencjiVatZakupow(Przygotowanie& p);
void rodzajEwidencjiUproszczonej(Przygotowanie& p);
void rodzajDowodowWewnetrznych(Przygotowanie& p);
void rodzajPit5Skala(Przygotowanie& p);
void rodzajPit5Liniowy(Przygotowanie& p);
void rodzajPit4(Przygotowanie& p);
void rodzajEDeklaracji(Przygotowanie& p);

// The amount due of the loaded form's transfer block: its first element when that is a
// number, else NIL.
Wartosc kwotaZPrzelewu();
// The form symbol and the tax code of a stored declaration by its name.
std::pair<std::string, std::string> klasyfikujEDeklaracje(const std::string& nazwa);

} // namespace jx::zamkniecie
