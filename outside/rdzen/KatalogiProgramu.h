#pragma once
// KatalogiProgramu(): the program's own folders. archiwum(kind) is the folder of the
// automatic backup archives of that kind ("Dzienne", "Miesięczne", ...): "Archiwum/<kind>"
// under the program folder, outside the data root it keeps safe. In office mode each company
// has its own: "Archiwum/<kind>/<company>", so that one company's archives are never made,
// pruned or offered for another's. The company's folder is its name and a short hash of its
// office archive's full path, so two companies of one name from two office folders stay apart.
// No trailing "/".

#include <string>

namespace jx {

class KatalogiProgramu {
public:
    static std::string archiwum(const std::string& rodzaj);
    // The office company's folder name under each kind ("" outside office mode).
    static std::string folderFirmy();
    // The folder an earlier version kept the office company's archives of that kind in (its
    // name alone), or "" when it is the same as archiwum(kind) or outside office mode.
    static std::string archiwumWedlugNazwy(const std::string& rodzaj);
    // An office archive's full path, whoever logs in to its server (an FTP location without its
    // user and password) and whichever linked folder leads to it (links resolved), and the short
    // code of it that names a company's folders apart.
    static std::string pelnaSciezkaZrodla(const std::string& zrodlo);
    static std::string skrotZrodla(const std::string& pelnaSciezka);
};

} // namespace jx
