#include "Tlumacz.h"

namespace jx {

namespace {
std::string& jezyk()
{
    static std::string j;
    return j;
}
} // namespace

void TXTLANGUAGE(const std::string& j)
{
    jezyk() = j;
}
void TXTBEGIN() {}
void TXTDOCUMENT(const std::string&) {}
void TXTEND()
{
    jezyk().clear();
}
std::string txtJezyk()
{
    return jezyk();
}

std::string TXTTRANSLATE(const std::string& tekst)
{
    return tekst;
}

} // namespace jx
