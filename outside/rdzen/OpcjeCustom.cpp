#include "OpcjeCustom.h"

#include <map>

namespace jx {

namespace {
std::map<std::string, OpcjeCustom::Fabryka>& fabryki()
{
    static std::map<std::string, OpcjeCustom::Fabryka> f;
    return f;
}
} // namespace

void OpcjeCustom::zarejestruj(const std::string& klasa, Fabryka fabryka)
{
    fabryki()[klasa] = std::move(fabryka);
}

OpcjeCustom* OpcjeCustom::utworz(const std::string& klasa, QWidget* rodzic)
{
    const auto i = fabryki().find(klasa);
    return i == fabryki().end() || !i->second ? nullptr : i->second(rodzic);
}

} // namespace jx
