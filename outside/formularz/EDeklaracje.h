#pragma once
// Stands in for the stored e-declarations of the forms library as the period closing reads
// them from EDEK: the form's data (XML_EDEK) deserialised into a declaration object, shown as
// the current form (PlanEDeklaracji::ObejrzyjFormularzKonkretny, which fills the publics
// FormEdeklaracjaKwota, FormEdeklaracjaNIP and FormEdeklaracjaPodatnik) and printed with
// DRUKUJFORMULARZ.
//
// The stored layout of XML_EDEK (this layer's own):
//   <deklaracja formularz="VAT-7" kwota="123.45">
//     <podatnik osobaFizyczna="T" imie="Jan" nazwisko="Kowalski" pelnaNazwa="" nip="1234563218"/>
//     <pole nazwa="P_10">1000</pole> ...
//   </deklaracja>
// A form without the attribute formularz cannot be shown. The amount is kept as written: a
// text that is no number stays a text in FormEdeklaracjaKwota.

#include "Wartosc.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jx {

// The taxpayer of a declaration: a company or other body.
class EDeklaracjaIdentyfikator : public Obiekt {
public:
    std::string cImiePierwsze, cNazwisko, cPelnaNazwa, cNIP;
    std::string nazwaKlasy() const override { return "EDeklaracjaIdentyfikator"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
};

// A natural person.
class EDeklaracjaIdentyfikatorOsobyFizycznej : public EDeklaracjaIdentyfikator {
public:
    std::string nazwaKlasy() const override { return "EDeklaracjaIdentyfikatorOsobyFizycznej"; }
};

class FormularzEDeklaracji : public Obiekt {
public:
    std::string formularz;
    std::string kwota; // as stored
    std::shared_ptr<EDeklaracjaIdentyfikator> podatnik;
    std::vector<std::pair<std::string, std::string>> pola;

    std::string nazwaKlasy() const override { return "FormularzEDeklaracji"; }
    bool MoznaObejrzecFormularz() const { return !formularz.empty(); }
};

// XmlSerializator():new():DeserializujMemo(memo): the declaration, or nullptr when the memo
// cannot be read.
class XmlSerializator {
public:
    static std::shared_ptr<FormularzEDeklaracji> DeserializujMemo(const std::string& memo);
};

class PlanEDeklaracji {
public:
    // Makes the declaration the current form and fills the three publics.
    static void ObejrzyjFormularzKonkretny(const std::shared_ptr<FormularzEDeklaracji>& formularz);
};

// For the forms layer: the current e-declaration printed, and closed.
bool jestBiezacaEDeklaracja();
std::string drukujBiezacaEDeklaracje();
void zamknijBiezacaEDeklaracje();

} // namespace jx
