#pragma once
// The bodies of the document kinds that the preparation walks, each in the file of its own
// group: the tax book, the registers and the internal proofs (KsiegiOkresu.cpp), the income-tax
// forms (FormularzeOkresu.cpp) and the e-declarations (EDeklaracjeOkresu.cpp). Each runs after
// its gate (PrzygotowanieDokumentow) held and tests its own further condition.

#include "PrzygotowanieDokumentow.h"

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

} // namespace jx::zamkniecie
