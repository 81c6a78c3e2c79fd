#include "KatalogiProgramu.h"

#include "ZmiennePubliczne.h"

namespace jx {

std::string KatalogiProgramu::archiwum(const std::string& rodzaj)
{
    std::string program = ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst();
    while (!program.empty() && (program.back() == '/' || program.back() == '\\'))
        program.pop_back();
    return program + "/Archiwum/" + rodzaj;
}

} // namespace jx
