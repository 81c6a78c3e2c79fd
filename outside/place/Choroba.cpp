#include "Choroba.h"

namespace jx {

std::vector<std::pair<int, std::string>> Choroba::aKodyChorob()
{
    // The benefit codes of the ZUS RSA report that a partner's own period of incapacity
    // or care carries.
    return {
        {311, "zasiłek macierzyński"},
        {312, "zasiłek opiekuńczy"},
        {313, "zasiłek chorobowy"},
    };
}

} // namespace jx
