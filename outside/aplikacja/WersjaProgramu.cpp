#include "WersjaProgramu.h"

#include "Aplikacja.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace jx {

namespace {

std::atomic<int> aktualizacje_{0};

std::function<void()>& aktualizator()
{
    static std::function<void()> a;
    return a;
}

// The numbers of a version text, without the trailing zero ones.
std::vector<std::string> liczby(const std::string& wersja)
{
    std::vector<std::string> wynik(1);
    for (char c : wersja) {
        if (c == '.') wynik.emplace_back();
        else if (c >= '0' && c <= '9') wynik.back() += c;
    }
    for (auto& l : wynik) {
        const auto pierwsza = l.find_first_not_of('0');
        l = pierwsza == std::string::npos ? std::string() : l.substr(pierwsza);
    }
    while (!wynik.empty() && wynik.back().empty()) wynik.pop_back();
    return wynik;
}

// Compares two numbers written without leading zeros.
int porownajLiczby(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace

std::string normalizujNumerWersji(const std::string& wersja, const std::string& /*format*/, int szerokosc)
{
    std::string wynik;
    for (const auto& l : liczby(wersja)) {
        if (!wynik.empty()) wynik += '.';
        const int brak = szerokosc - static_cast<int>(l.size());
        wynik += std::string(brak > 0 ? brak : 0, '0') + l;
    }
    return wynik;
}

bool nowszaWersja(const std::string& wersja, const std::string& wzgledem)
{
    const auto a = liczby(wersja);
    const auto b = liczby(wzgledem);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int r = porownajLiczby(i < a.size() ? a[i] : std::string(), i < b.size() ? b[i] : std::string());
        if (r != 0) return r > 0;
    }
    return false;
}

bool nowszyNumerWersji(const std::string& znormalizowana)
{
    const auto app = aplikacja();
    return app && nowszaWersja(znormalizowana, app->cNumerWersji());
}

void AKTUALIZATORINTERNETOWY()
{
    ++aktualizacje_;
    if (aktualizator()) aktualizator()();
}

void ustawAktualizator(std::function<void()> pokaz) { aktualizator() = std::move(pokaz); }
int ileUruchomienAktualizatora() { return aktualizacje_; }
void resetujAktualizator() { aktualizacje_ = 0; }

} // namespace jx
