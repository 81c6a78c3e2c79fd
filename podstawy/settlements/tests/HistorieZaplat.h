#pragma once
// Random payment histories of documents in euro (or another currency quoted per 1, 10, 100 or
// 10,000 units): 2 to 5 rows at one rate of four decimals, 1 to 6 payments in złoty and in euro (the whole value, a
// part, an overpayment; on the document's date or later), and the deletion of one row. An exact model in whole units
// reckons what the payments keep: the paid amounts spread over the rows (the payments summed in euro cents, each row up
// to its value in record order, an overpayment on the first row), the row's paid euro turned into złoty once (cents x
// rate / units, kept exact), each payment's złoty (its grosze, or its cents x the rate / units), the payments met in
// the order of what they hold (date, złoty, currency, amount, rate), each one no larger than what is left taken whole,
// the first larger one reduced by what is left (in grosze, or in euro cents rounded once), and the paid amounts of the
// rows left. Whatever order the payments were written in, the result is the same.

#include "DaneRozliczen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace jx::testy {

// The seed of a random run: JX_ZIARNO when set (to repeat a failure or try others), else the
// test's own; a failure names it.
inline unsigned ziarnoTestu(unsigned wlasne)
{
    const char* t = std::getenv("JX_ZIARNO");
    return t != nullptr && *t != '\0' ? static_cast<unsigned>(std::strtoul(t, nullptr, 10)) : wlasne;
}

// How many histories a random run draws: short in the suite, JX_POWTORZENIA times as many when set.
inline int powtorzeniaTestu(int wSuicie)
{
    const char* t = std::getenv("JX_POWTORZENIA");
    const int razy = t != nullptr ? std::atoi(t) : 0;
    return razy > 1 ? wSuicie * razy : wSuicie;
}

struct ZaplataHistorii {
    bool euro = false;      // in the document's currency
    std::int64_t kwota = 0; // grosze, or euro cents
    std::int64_t kurs = 0;  // the payment's own rate in ten-thousandths (euro only; 0: none)
    int dzien = 0;          // 0: the document's date, 1: 1 February, 2: 1 March

    auto operator<=>(const ZaplataHistorii&) const = default;
    Data data() const { return dzien == 0 ? sty2024 : Data(2024, dzien + 1, 1); }
};

// What became of a payment: gone, or its amount now (in its own currency).
struct WynikZaplaty {
    ZaplataHistorii zaplata;
    bool usunieta = false;
    std::int64_t kwota = 0;

    auto operator<=>(const WynikZaplaty&) const = default;
};

inline void PrintTo(const WynikZaplaty& w, std::ostream* os)
{
    *os << (w.zaplata.euro ? "EUR " : "PLN ") << w.zaplata.kwota << "@" << w.zaplata.kurs << " d" << w.zaplata.dzien
        << (w.usunieta ? " -> usunięta" : " -> " + std::to_string(w.kwota));
}

struct HistoriaZaplat {
    std::vector<std::int64_t> wiersze; // euro cents, in record order
    std::int64_t kurs = 0;             // ten-thousandths, per `jednostki` units
    std::vector<ZaplataHistorii> zaplaty;
    std::string waluta = "EUR";
    std::int64_t jednostki = 1; // the currency's multiplier
};

inline std::int64_t zaokraglijDzielac(std::int64_t a, std::int64_t b)
{
    // b > 0; half away from zero
    return a >= 0 ? (a * 2 + b) / (b * 2) : -((-a * 2 + b) / (b * 2));
}

inline HistoriaZaplat historiaZaplat(std::mt19937& los, const std::string& waluta = "EUR", std::int64_t jednostki = 1)
{
    const auto z = [&](std::int64_t od, std::int64_t doo) {
        return std::uniform_int_distribution<std::int64_t>(od, doo)(los);
    };
    HistoriaZaplat h;
    h.waluta = waluta;
    h.jednostki = jednostki;
    h.kurs = z(30'000, 50'000);
    const int wierszy = static_cast<int>(z(2, 5));
    for (int i = 0; i < wierszy; ++i)
        h.wiersze.push_back(z(1, 150'000 * std::min<std::int64_t>(jednostki, 100)));
    const std::int64_t wartosc = std::accumulate(h.wiersze.begin(), h.wiersze.end(), std::int64_t{0});
    // whole, a part, or paid over
    const int rodzaj = static_cast<int>(z(0, 2));
    std::int64_t razem = rodzaj == 0   ? wartosc
                         : rodzaj == 1 ? std::max<std::int64_t>(1, wartosc * z(20, 95) / 100)
                                       : wartosc + std::max<std::int64_t>(1, wartosc * z(1, 20) / 100);
    const int czesci = static_cast<int>(z(1, 6));
    razem = std::max<std::int64_t>(razem, czesci);
    std::vector<std::int64_t> euro;
    for (int c = 1; c < czesci; ++c) {
        // now and then exactly one row's value, else a random part
        std::int64_t p = z(0, 3) == 0 ? h.wiersze[static_cast<std::size_t>(z(0, wierszy - 1))]
                                      : z(1, std::max<std::int64_t>(1, razem / 2));
        p = std::clamp<std::int64_t>(p, 1, razem - (czesci - c));
        euro.push_back(p);
        razem -= p;
    }
    euro.push_back(razem);
    for (std::int64_t e : euro) {
        ZaplataHistorii p;
        p.euro = z(0, 1) == 0;
        p.dzien = static_cast<int>(z(0, 2));
        if (p.euro) {
            p.kwota = e;
            p.kurs = z(0, 1) == 0 ? 0 : z(30'000, 50'000);
        } else {
            // its złoty at the document's rate, now and then a few grosze off
            p.kwota = std::max<std::int64_t>(1, zaokraglijDzielac(e * h.kurs, 10'000 * jednostki) +
                                                    (z(0, 2) == 0 ? z(-3, 3) : 0));
        }
        h.zaplaty.push_back(p);
    }
    return h;
}

// The paid amount of each row (euro cents) from the payments given.
inline std::vector<std::int64_t> rozlozeniaModelu(const std::vector<std::int64_t>& wiersze, std::int64_t kurs,
                                                  const std::vector<ZaplataHistorii>& zaplaty,
                                                  std::int64_t jednostki = 1)
{
    std::int64_t suma = 0;
    for (const ZaplataHistorii& p : zaplaty)
        suma += p.euro ? p.kwota : zaokraglijDzielac(p.kwota * 10'000 * jednostki, kurs);
    std::vector<std::int64_t> w;
    for (std::int64_t wartosc : wiersze) {
        w.push_back(std::min(suma, wartosc));
        suma -= w.back();
    }
    if (!w.empty()) w.front() += suma;
    return w;
}

// What the deletion of row `usuwany` does to each payment (in the order given).
inline std::vector<WynikZaplaty> usuniecieModelu(const HistoriaZaplat& h, std::size_t usuwany)
{
    const std::int64_t r = h.kurs, j = h.jednostki;
    const std::int64_t zaplacono = rozlozeniaModelu(h.wiersze, r, h.zaplaty, j)[usuwany];
    std::vector<WynikZaplaty> wynik;
    for (const ZaplataHistorii& p : h.zaplaty)
        wynik.push_back({p, false, p.kwota});
    // millionths of a złoty over the units
    const auto wartosc = [&](const ZaplataHistorii& p) { return p.euro ? p.kwota * r : p.kwota * 10'000 * j; };
    std::vector<std::size_t> kolejnosc(h.zaplaty.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), std::size_t{0});
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](std::size_t a, std::size_t b) {
        const ZaplataHistorii &x = h.zaplaty[a], &y = h.zaplaty[b];
        return std::tuple(x.dzien, wartosc(x), x.euro, x.kwota, x.kurs) <
               std::tuple(y.dzien, wartosc(y), y.euro, y.kwota, y.kurs);
    });
    std::int64_t zostalo = zaplacono * r;
    std::vector<bool> uzyta(h.zaplaty.size(), false);
    const auto wez = [&](std::size_t i) {
        uzyta[i] = true;
        wynik[i].usunieta = true;
        wynik[i].kwota = 0;
        zostalo -= wartosc(h.zaplaty[i]);
    };
    if (zostalo == 0) return wynik;
    for (std::size_t i : kolejnosc)
        if (wartosc(h.zaplaty[i]) == zostalo && h.zaplaty[i].dzien == 0) {
            wez(i);
            break;
        }
    while (zostalo >= 5'000 * j) { // half a grosz and more
        bool wziety = false;
        for (std::size_t i : kolejnosc)
            if (!uzyta[i] && wartosc(h.zaplaty[i]) <= zostalo) {
                wez(i);
                wziety = true;
                break;
            }
        if (wziety) continue;
        std::size_t i = 0;
        for (i = 0; i < kolejnosc.size() && uzyta[kolejnosc[i]]; ++i) {
        }
        if (i == kolejnosc.size()) break;
        const std::size_t n = kolejnosc[i];
        const ZaplataHistorii& p = h.zaplaty[n];
        const std::int64_t zabrane = p.euro ? zaokraglijDzielac(zostalo, r) : zaokraglijDzielac(zostalo, 10'000 * j);
        if (zabrane == 0) break;
        wynik[n].kwota = p.kwota - zabrane;
        // one reduced to nothing goes
        if (wynik[n].kwota == 0) wynik[n].usunieta = true;
        break;
    }
    return wynik;
}

inline std::vector<WynikZaplaty> posortowane(std::vector<WynikZaplaty> w)
{
    std::sort(w.begin(), w.end());
    return w;
}

// The rule itself (no table read) on the payments in every order, for each row deleted,
// against the model; `ile` histories from `ziarno`.
inline void historieWKazdejKolejnosci(int ile, unsigned ziarno, const std::string& waluta = "EUR",
                                      std::int64_t jednostki = 1)
{
    std::mt19937 los(ziarno);
    const podstawy::KluczRozliczenia k{"LOS", "FV 1", sty2024, 2024};
    long przebiegow = 0;
    for (int n = 0; n < ile; ++n) {
        HistoriaZaplat h = historiaZaplat(los, waluta, jednostki);
        std::sort(h.zaplaty.begin(), h.zaplaty.end());
        const std::vector<std::int64_t> zaplacone = rozlozeniaModelu(h.wiersze, h.kurs, h.zaplaty, jednostki);
        for (std::size_t usuwany = 0; usuwany < h.wiersze.size(); ++usuwany) {
            const auto oczekiwane = posortowane(usuniecieModelu(h, usuwany));
            std::vector<ZaplataHistorii> p = h.zaplaty;
            do {
                std::vector<podstawy::UsuwanieZaplat::Zaplata> zaplaty;
                for (const ZaplataHistorii& z : p)
                    zaplaty.push_back({podstawy::Dziesietna::zUlamka(z.kwota, 100, 2), z.euro ? waluta : "",
                                       podstawy::Dziesietna::zUlamka(z.kurs, 10'000, 4), z.data()});
                std::vector<WynikZaplaty> wynik;
                for (const ZaplataHistorii& z : p)
                    wynik.push_back({z, false, z.kwota});
                for (const auto& zm : podstawy::UsuwanieZaplat::zmianyZaplat(
                         k, waluta, podstawy::Dziesietna::zUlamka(zaplacone[usuwany], 100, 2),
                         podstawy::Dziesietna::zUlamka(h.kurs, 10'000, 4), zaplaty)) {
                    ASSERT_FALSE(zm.waluta);
                    wynik[zm.zaplata].usunieta = zm.usun;
                    wynik[zm.zaplata].kwota = zm.usun ? 0 : zm.kwota;
                }
                ++przebiegow;
                ASSERT_EQ(posortowane(wynik), oczekiwane)
                    << "ziarno " << ziarno << ", historia " << n << ", wiersz " << usuwany << ": "
                    << ::testing::PrintToString(h.wiersze) << " " << waluta << " at " << h.kurs;
            } while (std::next_permutation(p.begin(), p.end()));
        }
    }
    EXPECT_GT(przebiegow, ile * 10L);
}

// Histories written as documents LOS n/0 and LOS n/1, the payments of the second in another
// order, row `n % rows` of each deleted as the accounting deletion does it: the payments left,
// their amounts and the paid amounts of the rows left are the model's, and the two alike.
struct DokumentHistorii {
    std::string numer;
    HistoriaZaplat h;
    std::size_t usuwany = 0;
};

inline std::vector<DokumentHistorii> dokumentyHistorii(int ile, unsigned ziarno, const std::string& waluta = "EUR",
                                                       std::int64_t jednostki = 1)
{
    std::mt19937 los(ziarno);
    std::vector<DokumentHistorii> w;
    for (int n = 0; n < ile; ++n) {
        HistoriaZaplat h = historiaZaplat(los, waluta, jednostki);
        const std::size_t usuwany = static_cast<std::size_t>(n) % h.wiersze.size();
        w.push_back({"LOS " + std::to_string(n) + "/0", h, usuwany});
        std::vector<ZaplataHistorii> inna = h.zaplaty;
        if (inna.size() > 1)
            while (inna == h.zaplaty)
                std::shuffle(inna.begin(), inna.end(), los);
        h.zaplaty = inna;
        w.push_back({"LOS " + std::to_string(n) + "/1", h, usuwany});
    }
    return w;
}

inline void zapiszHistorie(KorzenRozliczen& k, const std::vector<DokumentHistorii>& dokumenty)
{
    std::vector<Wiersz> dziennik, zaplaty;
    for (const DokumentHistorii& d : dokumenty) {
        const double kurs = static_cast<double>(d.h.kurs) / 10'000;
        for (std::int64_t w : d.h.wiersze)
            dziennik.push_back(
                wpis("LOS", d.numer.c_str(), sty2024,
                     {{"WARTOSC_R", static_cast<double>(w) / 100}, {"WALUTA", d.h.waluta.c_str()}, {"KURS", kurs}}));
        for (const ZaplataHistorii& p : d.h.zaplaty)
            zaplaty.push_back(zaplata("LOS", d.numer.c_str(), sty2024, p.data(), static_cast<double>(p.kwota) / 100,
                                      p.euro ? d.h.waluta.c_str() : "", static_cast<double>(p.kurs) / 10'000));
    }
    k.tabela("DZIENNIK", dziennik);
    k.tabela("ZAPLATK", zaplaty);
}

inline void usunHistorie(const std::vector<DokumentHistorii>& dokumenty)
{
    const auto grosze = [](double x) { return static_cast<std::int64_t>(std::llround(x * 100)); };
    for (const DokumentHistorii& d : dokumenty) {
        SCOPED_TRACE(d.numer);
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("LOS", d.numer, sty2024, 2024);
        std::vector<std::int64_t> zaplacone;
        std::vector<double> rekordy;
        ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, d.numer));
        while (XQLNEXT()) {
            zaplacone.push_back(grosze(biezacyObszar().pole("WARTOSC_Z").jakoLiczba()));
            rekordy.push_back(XQLRECNO());
        }
        XQLCLOSE();
        ASSERT_EQ(zaplacone.size(), d.h.wiersze.size());
        EXPECT_EQ(zaplacone, rozlozeniaModelu(d.h.wiersze, d.h.kurs, d.h.zaplaty, d.h.jednostki));
        ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, d.numer));
        while (XQLNEXT() && XQLRECNO() != rekordy[d.usuwany]) {
        }
        EXPECT_TRUE(podstawy::FunkcjeRozliczenia::usunZaplateDoDokumentu(2024, true));
        EXPECT_TRUE(XQLDELETERECORD("DZIENNIK"));
        XQLCLOSE();
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("LOS", d.numer, sty2024, 2024);
        // the payments left: each matched to one of the history's by what it held
        const auto oczekiwane = usuniecieModelu(d.h, d.usuwany);
        std::vector<WynikZaplaty> wynik;
        std::vector<bool> dopasowana(d.h.zaplaty.size(), false);
        if (XQL("FROM ZAPLATK WHERE ROK={1} AND NUMER_DOK={2}", 2024, d.numer)) {
            while (XQLNEXT()) {
                const ObszarRoboczy& o = biezacyObszar();
                const bool euro = TRIM(o.pole("WALUTA").jakoTekst()) == d.h.waluta;
                const std::int64_t kwota = grosze(o.pole("KWOTA").jakoLiczba());
                const int dzien = o.pole("DATA").data() == sty2024 ? 0 : o.pole("DATA").data().miesiac() - 1;
                const std::int64_t kurs = std::llround(o.pole("KURS").jakoLiczba() * 10'000);
                // the one the model left with this amount, or else the one it held
                std::size_t i = 0;
                for (i = 0; i < oczekiwane.size(); ++i) {
                    const WynikZaplaty& m = oczekiwane[i];
                    if (!dopasowana[i] && !m.usunieta && m.zaplata.euro == euro && m.zaplata.dzien == dzien &&
                        m.zaplata.kurs == kurs && m.kwota == kwota)
                        break;
                }
                if (i == oczekiwane.size()) {
                    wynik.push_back({{euro, kwota, kurs, dzien}, false, -1});
                    continue;
                }
                dopasowana[i] = true;
                wynik.push_back(oczekiwane[i]);
            }
            XQLCLOSE();
        }
        for (std::size_t i = 0; i < oczekiwane.size(); ++i)
            if (!dopasowana[i] && !oczekiwane[i].usunieta) wynik.push_back({oczekiwane[i].zaplata, true, 0});
        std::vector<WynikZaplaty> model;
        for (const WynikZaplaty& m : oczekiwane)
            if (!m.usunieta) model.push_back(m);
        for (WynikZaplaty& w : wynik)
            EXPECT_FALSE(w.usunieta) << "brak zapłaty " << ::testing::PrintToString(w);
        std::erase_if(wynik, [](const WynikZaplaty& w) { return w.usunieta; });
        EXPECT_EQ(posortowane(wynik), posortowane(model))
            << ::testing::PrintToString(d.h.wiersze) << " at " << d.h.kurs << ", row " << d.usuwany;
        // the rows left are paid as the payments left give it
        std::vector<std::int64_t> wiersze = d.h.wiersze;
        wiersze.erase(wiersze.begin() + static_cast<std::ptrdiff_t>(d.usuwany));
        std::vector<ZaplataHistorii> zostale;
        for (const WynikZaplaty& m : model)
            zostale.push_back({m.zaplata.euro, m.kwota, m.zaplata.kurs, m.zaplata.dzien});
        std::vector<std::int64_t> teraz;
        if (XQL("FROM DZIENNIK WHERE ROK={1} AND NUMER_DOK={2}", 2024, d.numer)) {
            while (XQLNEXT())
                teraz.push_back(grosze(biezacyObszar().pole("WARTOSC_Z").jakoLiczba()));
            XQLCLOSE();
        }
        EXPECT_EQ(teraz, rozlozeniaModelu(wiersze, d.h.kurs, zostale, d.h.jednostki));
    }
}

} // namespace jx::testy
