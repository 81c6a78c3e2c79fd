#include "Przebieg.h"

#include "Sasiedzi.h"

#include <mutex>
#include <regex>

namespace jx::shell {

namespace {

struct Stan {
    std::mutex blokada;
    std::vector<std::string> kroki;
};

Stan& stan()
{
    static Stan s;
    return s;
}

} // namespace

void krok(const std::string& nazwa)
{
    {
        std::lock_guard lock(stan().blokada);
        stan().kroki.push_back(nazwa);
    }
    trace("krok: " + nazwa);
}

std::vector<std::string> przebieg()
{
    std::lock_guard lock(stan().blokada);
    return stan().kroki;
}

void wyczyscPrzebieg()
{
    std::lock_guard lock(stan().blokada);
    stan().kroki.clear();
}

std::string ukryjPoswiadczenia(const std::string& tekst)
{
    // user:password@ after a scheme; the user name stays so the trace still tells whose it was.
    static const std::regex haslo(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^/?#@:\s]*):[^/?#\s]*@)");
    // password=..., haslo=..., token=... in a query or a parameter list.
    static const std::regex parametr(R"(((?:^|[?&;,\s])(?:password|passwd|pass|pwd|haslo|hasło|token|secret|klucz|key)=)[^&;,\s]*)",
                                     std::regex::icase);
    std::string wynik = std::regex_replace(tekst, haslo, "$1:***@");
    wynik = std::regex_replace(wynik, parametr, "$1***");
    return wynik;
}

} // namespace jx::shell
