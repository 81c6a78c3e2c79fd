#pragma once
// The variable replacer: variables registered by name and their values, and a text with every
// "%name%" of a registered variable replaced by its value. Names ignore case; a variable not
// registered is left as it stands, and a value put in is not searched again.
//
// An object passed by name answers :Dodaj(name, value) and :ZmienTekst(text).

#include "Wartosc.h"

#include <map>
#include <string>

namespace jx {

class ZamienZmienne : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "ZamienZmienne"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    // The value is kept as its text (a date as dd.mm.yyyy).
    void dodaj(const std::string& nazwa, const Wartosc& wartosc);
    std::string zmienTekst(const std::string& tekst) const;
    bool pusty() const { return zmienne_.empty(); }

private:
    std::map<std::string, std::string> zmienne_; // names in capitals
};

} // namespace jx
