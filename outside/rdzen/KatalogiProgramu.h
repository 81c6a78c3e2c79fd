#pragma once
// KatalogiProgramu(): the program's own folders. archiwum(kind) is the folder of the
// automatic backup archives of that kind ("Dzienne", "Miesięczne", ...): "Archiwum/<kind>"
// under the program folder, outside the data root it keeps safe. In office mode each company
// has its own: "Archiwum/<kind>/<company>", so that one company's archives are never made,
// pruned or offered for another's. No trailing "/".

#include <string>

namespace jx {

class KatalogiProgramu {
public:
    static std::string archiwum(const std::string& rodzaj);
};

} // namespace jx
