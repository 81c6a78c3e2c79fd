#pragma once
// The owner's ZUS table as the tests of the health contribution fill it for a form of taxation,
// a year and a kind of base, shared by the tests on files and on both storage modes.

#include "Katalog.h"
#include "Liczby.h"
#include "ModelUstawyZdrowotnej.h"
#include "Wartosc.h"
#include "Zbiory.h"
#include "ZusWspolnika.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace testy_zus_wspolnika {

struct FormaFirmy {
    ustawa::Forma forma;
    const char* firma; // the company's column of that form ("" for an income's)
    int pit5L;
};
inline constexpr FormaFirmy kFormyFirmy[] = {
    {ustawa::SKALA, "", 1}, {ustawa::LINIOWY, "", 2}, {ustawa::RYCZALT, "RYCZALT", 0}, {ustawa::KARTA, "KARTA_POD", 0}};

// How each month's health base is stored: typed by the user; set by the program for another
// form (marked); or so set by a build before the mark (read as typed: nothing tells it apart).
enum Zapisana { WPISANA, PROGRAMU, SPRZED_ZNACZNIKA };

// The bases typed, by their place against the month's minimum: none, a grosz below, the minimum,
// a grosz above, a grosz below the flat tax's floor, the floor, 20 000 zl.
inline constexpr int kRodzajowWpisanych = 7;
inline std::optional<long long> wpisana(int rodzaj, long long min)
{
    switch (rodzaj) {
    case 0: return std::nullopt;
    case 1: return min - 1;
    case 2: return min;
    case 3: return min + 1;
    case 4: return ustawa::progLiniowego(min) - 1;
    case 5: return ustawa::progLiniowego(min);
    default: return 2000000LL;
    }
}

// z as the editor holds it for that form, year rok, the lump sum's revenue przychod (grosze), the
// box ticked (automatycznie) or not, every month "S" with health insurance and its base stored
// so; the bases the user's, by month (none where the program set one, marked).
inline std::array<std::optional<long long>, 12> wypelnijZdrowotne(jx::ZusWspolnika& z, const FormaFirmy& ff, int rok,
                                                                  long long przychod, bool automatycznie,
                                                                  Zapisana zapisana, int rodzaj)
{
    using namespace ustawa;
    z.nRok = rok;
    z.nPIT5L = ff.pit5L;
    z.lPobranoOstatniRok = true;
    z.nPrzychodRyczaltu = jx::zGroszy(przychod);
    z.ustaw("nieObliczajZdrowotnego", jx::Wartosc(!automatycznie));
    std::array<std::optional<long long>, 12> dane{};
    for (int m = 1; m <= 12; ++m) {
        auto& mm = z.miesiace[static_cast<std::size_t>(m - 1)];
        mm.wariant = "S";
        mm.zdrowotne = true;
        if (zapisana == WPISANA) {
            const std::optional<long long> dana = wpisana(rodzaj, minimum(ff.forma, rok, m, przychod));
            if (dana) mm.podstawaZdrowotna = jx::zGroszy(*dana);
            dane[static_cast<std::size_t>(m - 1)] = dana;
            continue;
        }
        // Another form's statutory base: the program's, not the user's.
        const long long inna = ff.forma == RYCZALT ? minimum(SKALA, rok, m, 0) : minimum(RYCZALT, rok, m, 0);
        mm.podstawaZdrowotna = jx::zGroszy(inna);
        if (zapisana == SPRZED_ZNACZNIKA) dane[static_cast<std::size_t>(m - 1)] = inna;
        if (zapisana == PROGRAMU) {
            mm.zdrowotnaProgramu = jx::zGroszy(inna);
            mm.formaZdrowotnej = ff.forma == RYCZALT ? SKALA : RYCZALT;
        }
    }
    return dane;
}

// The 2026 lump-sum register (DZIENNIK under korzen) with a revenue of kwota in each of January to
// April.
inline void przychodyRyczaltu2026(const std::string& korzen, double kwota)
{
    ASSERT_TRUE(jx::XDLCREATE(korzen + "2026/DZIENNIK", "DZIENNIK"));
    jx::KontekstZbioru k;
    ASSERT_TRUE(k.otworz("DZIENNIK", {}, 2026));
    for (int m = 1; m <= 4; ++m) {
        ASSERT_TRUE(jx::RECAPPEND());
        jx::biezacyObszar().ustawPole("ROK", jx::Wartosc(2026));
        jx::biezacyObszar().ustawPole("MIES_KS", jx::Wartosc(m));
        jx::biezacyObszar().ustawPole("KSIEGA", jx::Wartosc(1));
        jx::biezacyObszar().ustawPole("K_7", jx::Wartosc(kwota));
        jx::RECUNLOCK();
    }
}

} // namespace testy_zus_wspolnika
