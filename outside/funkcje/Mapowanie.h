#pragma once
// Code maps of the database layer: arrays of {code, description} pairs, and the
// description a map gives for a code.

#include "Wartosc.h"

#include <string>

namespace jx {

class Mapowanie {
public:
    // Mapowanie():opis(xKod, aMapa): the description of the first pair whose code equals
    // xKod; "" when the map holds none.
    static std::string opis(const Wartosc& kod, const Wartosc& mapa);
};

} // namespace jx
