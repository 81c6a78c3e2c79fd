/*
 * Keeps one program-wide map from class name to factory, which registration fills and creation and
 * the query read.
 */
#include "OpcjeCustom.h"

#include <map>

namespace jx {

namespace {
std::map<std::string, OpcjeCustom::Fabryka>& fabryki()
{
    // Built on the first call, so a registration made during static initialisation finds the map
    // ready whatever the order of the source files.
    static std::map<std::string, OpcjeCustom::Fabryka> f;
    return f;
}
} // namespace

void OpcjeCustom::zarejestruj(const std::string& klasa, Fabryka fabryka)
{
    fabryki()[klasa] = std::move(fabryka);
}

void OpcjeCustom::zarejestruj(const std::string& klasa, std::function<OpcjeCustom*(QWidget* rodzic)> fabryka)
{
    // The wrapper drops the arguments and the macro object for factories that take only a parent.
    fabryki()[klasa] = [f = std::move(fabryka)](QWidget* rodzic, const std::vector<std::string>&, ObiektMakr*) {
        return f ? f(rodzic) : nullptr;
    };
}

OpcjeCustom* OpcjeCustom::utworz(const std::string& klasa, QWidget* rodzic, const std::vector<std::string>& argumenty,
                                 ObiektMakr* makra)
{
    const auto i = fabryki().find(klasa);
    return i == fabryki().end() || !i->second ? nullptr : i->second(rodzic, argumenty, makra);
}

bool OpcjeCustom::zarejestrowana(const std::string& klasa)
{
    const auto i = fabryki().find(klasa);
    return i != fabryki().end() && i->second;
}

} // namespace jx
