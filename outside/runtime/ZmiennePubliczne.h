#pragma once
// The program-wide public variables (KatalogDanych, RokKsiegowy, Opcje ...): declared,
// tested for existence, read and written by name (case ignored), from C++ and from
// compiled expressions (M->name). One store for the program and the shared library.

#include "Wartosc.h"

#include <string_view>

namespace jx {

class ZmiennePubliczne {
public:
    static bool istnieje(std::string_view nazwa);
    // NIL when the variable was never declared.
    static Wartosc pobierz(std::string_view nazwa);
    // Declares the variable when it does not exist yet.
    static void ustaw(std::string_view nazwa, const Wartosc& wartosc);
    static void usun(std::string_view nazwa);
    // For tests: forget every variable.
    static void wyczysc();
};

} // namespace jx
