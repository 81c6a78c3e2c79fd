#include "SilnikTabeli.h"

#include "TabelaDbf.h"
#include "Tekst.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace jx {

bool tekstPolaLiczbowego(const PoleTabeli& p, double wartosc, std::string& tekst)
{
    double v = ZAOKRAGLIJ(wartosc, p.dziesietne);
    if (v == 0.0) v = 0.0; // no "-0.00" in the file
    if (!std::isfinite(v) || p.dlugosc < 0) return false;
    char b[400];
    const int n = std::snprintf(b, sizeof b, "%*.*f", p.dlugosc, p.dziesietne, v);
    if (n < 0) return false;
    tekst.assign(b, std::min(static_cast<std::size_t>(n), sizeof b - 1));
    return n <= p.dlugosc;
}

namespace {
std::mutex tWyborBlokada;
WyborSilnika& wyborSilnika()
{
    static WyborSilnika w;
    return w;
}
} // namespace

void ustawWyborSilnika(WyborSilnika wybor)
{
    std::lock_guard l(tWyborBlokada);
    wyborSilnika() = std::move(wybor);
}

std::shared_ptr<SilnikTabeli> otworzSilnikTabeli(const std::filesystem::path& plikDbf, TrybOtwarcia tryb)
{
    WyborSilnika wybor;
    {
        std::lock_guard l(tWyborBlokada);
        wybor = wyborSilnika();
    }
    if (wybor)
        if (auto s = wybor(plikDbf, tryb)) return s;
    auto tabela = TabelaDbf::otworz(plikDbf, tryb);
    TabelaDbf::powiadomONiezgodnosciach();
    return tabela;
}

std::vector<std::uint32_t> SilnikTabeli::zablokujRekordy(const std::vector<std::uint32_t>& numery, const void* kto)
{
    std::vector<std::uint32_t> zablokowane;
    for (std::uint32_t n : numery)
        if (zablokujRekord(n, kto, false)) zablokowane.push_back(n);
    return zablokowane;
}

void SilnikTabeli::zapiszPoleRekordow(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci)
{
    std::vector<char> rekord(dlugoscRekordu());
    for (const auto& [n, w] : wartosci) {
        czytajRekord(n, rekord.data());
        if (rekord[0] == '*') continue;
        ustawWartosc(rekord.data(), pozycja, w);
        zapiszRekord(n, rekord.data());
    }
}

std::vector<std::uint32_t>
SilnikTabeli::zapiszPoleRekordowJesli(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                      const std::vector<Wartosc>& byly)
{
    std::vector<std::uint32_t> pominiete;
    std::vector<char> rekord(dlugoscRekordu()), wzor;
    for (std::size_t i = 0; i < wartosci.size(); ++i) {
        const auto& [n, w] = wartosci[i];
        czytajRekord(n, rekord.data());
        // The field holds the value still when writing it there changes no byte.
        wzor = rekord;
        ustawWartosc(wzor.data(), pozycja, byly.at(i));
        if (rekord[0] == '*' || wzor != rekord) {
            pominiete.push_back(n);
            continue;
        }
        ustawWartosc(rekord.data(), pozycja, w);
        zapiszRekord(n, rekord.data());
    }
    return pominiete;
}

} // namespace jx
