/*
 * Turns the bytes of number fields into numbers or refusals, writes numbers as field text, picks
 * the engine that opens a table, and supplies record-by-record defaults for an engine's batch
 * operations. Refusals for questions and for amounts both start from liczbaPola, so they name
 * table, field and row alike, while the sums read the area's field and let a damaged one throw.
 * The installed engine choice is the state shared between threads here; a mutex guards it, and it
 * affects only tables opened after it is set.
 */
#include "SilnikTabeli.h"

#include "BladWykonania.h"
#include "ObszarRoboczy.h"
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
    // snprintf returns the length the whole text needs, and the width in the format only pads. So
    // 99.996 with two decimals becomes 100.00, six characters, and fails a width of 5, though
    // tekst already holds it.
    return n <= p.dlugosc;
}

WartoscZapisana liczbaPola(std::string_view bajty, const PoleTabeli& p, const std::string& tabela,
                           std::uint32_t wiersz)
{
    // Every digit the field holds may stand before or after the point: the width bounds both.
    const int szerokosc = std::max(p.dlugosc, 1);
    MiejsceWartosci miejsce{"tabeli „" + tabela + "”", p.nazwa, wiersz ? std::to_string(wiersz) : std::string()};
    WartoscZapisana w = czytajZapisana(bajty, szerokosc, szerokosc, miejsce);
    if (w.odmowa.empty()) {
        // A negative zero as the plain reading has it ("-0.00" read alike on every path).
        if (w.liczba && *w.liczba == 0 && bajty.find('-') != std::string_view::npos) w.liczba = -0.0;
        return w;
    }
    std::string widoczne;
    bool inne = false;
    for (const char c : bajty) {
        // Where char is signed, a byte such as B3 would otherwise be formatted as FFFFFFB3.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            widoczne += c;
        } else {
            char kod[8];
            std::snprintf(kod, sizeof kod, "<%02X>", b);
            widoczne += kod;
            inne = true;
        }
    }
    if (inne) {
        // Read again only for a message that shows the codes, e.g. 12<00>; w.liczba stays from the
        // first reading. The refusal must not end up empty, since callers take an empty one for a
        // sound field.
        w.odmowa = czytajZapisana(widoczne, szerokosc, szerokosc, miejsce).odmowa;
        if (w.odmowa.empty()) w.odmowa = "Zapisana wartość „" + widoczne + "” nie jest liczbą";
    }
    return w;
}

std::string odmowaUszkodzonejLiczby(SilnikTabeli& tabela, const char* rekord, int pozycja, std::uint32_t wiersz)
{
    const PoleTabeli& pole = tabela.pola()[static_cast<std::size_t>(pozycja)];
    std::string odmowa = liczbaPola({rekord + pole.przesuniecie, static_cast<std::size_t>(pole.dlugosc)}, pole,
                                    tabela.sciezka().filename().string(), wiersz)
                             .odmowa;
    // The bytes alone may read well while the engine still refuses the value, so its own reason is
    // the second source.
    if (odmowa.empty()) odmowa = tabela.wartosc(rekord, pozycja).odmowaLiczby();
    return odmowa.ends_with('.') ? odmowa : odmowa + ".";
}

std::string odmowaPolaLiczbowego(const ObszarRoboczy& obszar, std::string_view pole)
{
    const int poz = obszar.pozycjaPola(pole);
    if (poz < 0 || obszar.eof()) return {};
    const PoleTabeli& p = obszar.tabela().pola()[static_cast<std::size_t>(poz)];
    if (p.typ != 'N' && p.typ != 'F') return {};
    const std::span<const char> r = obszar.rekord();
    // A record shorter than the field's end is not read past its bytes.
    if (p.przesuniecie + static_cast<std::size_t>(p.dlugosc) > r.size()) return {};
    // A query's result on the server is a table of its own: named by what it reads.
    const std::filesystem::path& plik = obszar.tabela().sciezka();
    const std::string tabela = plik.parent_path().filename().string().starts_with("jx-wynik-")
                                   ? obszar.alias() + ".DBF"
                                   : plik.filename().string();
    return liczbaPola({r.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc)}, p, tabela,
                      obszar.numerRekordu())
        .odmowa;
}

double liczbaDoSumy(const ObszarRoboczy& obszar, std::string_view pole)
{
    // An unknown name arrives as -1 and so counts as 0.
    return liczbaDoSumy(obszar, obszar.pozycjaPola(pole));
}

std::int64_t groszeDoSumy(const ObszarRoboczy& obszar, std::string_view pole)
{
    return naGrosze(liczbaDoSumy(obszar, pole));
}

double liczbaDoSumy(const ObszarRoboczy& obszar, int pozycja)
{
    if (pozycja < 0) return 0.0;
    // A damaged field is given as no number: reading it raises its refusal.
    return obszar.pole(pozycja).liczbaLubZero();
}

std::int64_t groszeDoSumy(const ObszarRoboczy& obszar, int pozycja)
{
    return naGrosze(liczbaDoSumy(obszar, pozycja));
}

namespace {
std::mutex tWyborBlokada;
// Built on first use, so it can be set during static initialisation; callers hold tWyborBlokada
// while they use the reference.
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
        // The choice is copied and then called outside the lock: it may take long, and if it
        // opened another table through this function the mutex would deadlock.
        wybor = wyborSilnika();
    }
    // Only nullptr leads on to the file; an exception from the choice reaches the caller.
    if (wybor)
        if (auto s = wybor(plikDbf, tryb)) return s;
    auto tabela = TabelaDbf::otworz(plikDbf, tryb);
    TabelaDbf::powiadomONiezgodnosciach();
    return tabela;
}

std::vector<std::uint32_t> SilnikTabeli::zablokujRekordy(const std::vector<std::uint32_t>& numery, const void* kto)
{
    std::vector<std::uint32_t> zablokowane;
    // Not waiting means that of 3, 5 and 8, with 5 held elsewhere, 3 and 8 are returned.
    for (std::uint32_t n : numery)
        if (zablokujRekord(n, kto, false)) zablokowane.push_back(n);
    return zablokowane;
}

void SilnikTabeli::zapiszPoleRekordow(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci)
{
    std::vector<char> rekord(dlugoscRekordu());
    for (const auto& [n, w] : wartosci) {
        // The whole record is read just before it is written back, so the other fields keep their
        // present contents.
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
        // Comparing bytes avoids comparing numbers: an old 12.5 matches a field holding 12.50.
        // byly needs an entry for each of wartosci; at() throws on a shorter list, with earlier
        // records already written.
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
