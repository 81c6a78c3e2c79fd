#include "Przebieg.h"

#include "Sasiedzi.h"

#include <mutex>
#include <regex>
#include <utility>
#include <vector>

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
    // A location "scheme://user:password@host/...": the password may hold any character
    // ("/", "#", "?", blanks, "@"), because people type it unencoded, so it runs from the
    // first ":" after the scheme up to the last "@" before the next location (or the end of
    // the text). The user name stays so the trace still tells whose it was; a location with
    // an "@" in its path loses more than its password, never less.
    // A scheme opens a location at the start of the text or after a blank, a quote or a
    // separator; inside a password it is part of the password.
    static const std::regex schemat(R"((?:^|[\s"'=(,;])([A-Za-z][A-Za-z0-9+.\-]*://))");
    std::vector<std::pair<std::size_t, std::size_t>> poczatki; // (scheme start, user-info start)
    for (auto it = std::sregex_iterator(tekst.begin(), tekst.end(), schemat); it != std::sregex_iterator(); ++it)
        poczatki.emplace_back(static_cast<std::size_t>(it->position(1)),
                              static_cast<std::size_t>(it->position(1) + it->length(1)));
    std::string wynik;
    std::size_t skopiowano = 0;
    for (std::size_t i = 0; i < poczatki.size(); ++i) {
        const std::size_t od = poczatki[i].second;
        const std::size_t koniec = i + 1 < poczatki.size() ? poczatki[i + 1].first : tekst.size();
        if (od < skopiowano || od >= koniec) continue;
        const std::size_t malpa = tekst.rfind('@', koniec - 1);
        if (malpa == std::string::npos || malpa < od) continue;
        const std::size_t dwukropek = tekst.find(':', od);
        if (dwukropek == std::string::npos || dwukropek > malpa) continue;
        wynik.append(tekst, skopiowano, dwukropek + 1 - skopiowano);
        wynik += "***";
        skopiowano = malpa;
    }
    wynik.append(tekst, skopiowano, std::string::npos);
    // password=..., haslo=..., token=... in a query or a parameter list.
    static const std::regex parametr(R"(((?:^|[?&;,\s])(?:password|passwd|pass|pwd|haslo|hasło|token|secret|klucz|key)=)[^&;,\s]*)",
                                     std::regex::icase);
    return std::regex_replace(wynik, parametr, "$1***");
}

} // namespace jx::shell
