#pragma once

#include "RejestrKlas.h"
#include "Wartosc.h"

#include <vector>

// Calls a method of the warehouse functions class through the class registry, as the program's
// own code does.
inline jx::Wartosc wywolaj(const char* metoda, std::vector<jx::Wartosc> argumenty = {})
{
    return jx::RejestrKlas::instancja().wywolaj("FunkcjeMagazynu", metoda, argumenty);
}
