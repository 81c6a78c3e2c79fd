#include "BlokPola.h"

#include "Wyrazenie.h"

namespace jx {

BlokPtr BLOKPOLA(const std::string& poleLubWyrazenie, const std::string&)
{
    // A field name is itself an expression reading the field of the current row.
    return kompilujBlok(poleLubWyrazenie);
}

} // namespace jx
