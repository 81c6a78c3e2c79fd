#include "Tlumacz.h"

namespace jx {

std::string TXTTRANSLATE(const std::string& tekst)
{
    return tekst;
}

} // namespace jx
