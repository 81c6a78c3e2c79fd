#include "KatalogiProgramu.h"

#include "ZmiennePubliczne.h"

#include <algorithm>

namespace jx {

namespace {

// The office company's name as one folder name: a separator or a control character cannot
// lead out of the archive folder.
std::string folderFirmy(std::string firma)
{
    std::replace_if(
        firma.begin(), firma.end(),
        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '_');
    if (firma == "." || firma == "..") firma = "_";
    return firma;
}

} // namespace

std::string KatalogiProgramu::archiwum(const std::string& rodzaj)
{
    std::string program = ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst();
    while (!program.empty() && (program.back() == '/' || program.back() == '\\'))
        program.pop_back();
    const std::string folder = program + "/Archiwum/" + rodzaj;
    const std::string firma = ZmiennePubliczne::pobierz("gFirma").jakoTekst();
    return firma.empty() ? folder : folder + "/" + folderFirmy(firma);
}

} // namespace jx
