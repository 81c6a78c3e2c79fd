#pragma once
// An exact model of straight-line depreciation in whole grosze, written apart from the
// computation it checks, and a run of the fixed-asset module's months over random assets
// compared with it month by month.
//
// The law as the model holds it: charges begin in the month after the asset is put into use
// and end with the month of its liquidation; an improvement ("MT") raises the initial value
// and its charges from the month after the improvement's document, whenever the document was
// entered; a change document ("PK") changes the initial value, the depreciation and the
// month's charge in its own month (or in the first month computed after it was entered);
// quarterly and yearly charges are the months' charges of the period summed, so a year's
// total is the same under every frequency when every document is entered in time. Rounding:
// the monthly charge is the yearly charge over twelve, rounded half up to the grosz; the last
// month charged in a year brings the year's charges on the base of that month to its yearly
// charge for the months charged; a remainder below 1.00 goes with the charge that leaves it.

#include "SrodkiTestowe.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace jx::testy::model {

using Gr = std::int64_t;

// Months counted from January of year 0: (year, month) as one number.
inline int nrMiesiaca(int rok, int miesiac)
{
    return rok * 12 + miesiac - 1;
}
inline int rokZ(int nr)
{
    return nr / 12;
}
inline int miesiacZ(int nr)
{
    return nr % 12 + 1;
}

// Rounded half up; the quotient of non-negative numbers.
inline Gr zaokraglij(__int128 licznik, __int128 mianownik)
{
    const bool ujemny = licznik < 0;
    if (ujemny) licznik = -licznik;
    const Gr w = static_cast<Gr>((2 * licznik + mianownik) / (2 * mianownik));
    return ujemny ? -w : w;
}

struct Dokument {
    std::string rodzaj; // "MT", "PK" or "LT"
    int rok = 0, miesiac = 0, dzien = 1;
    Gr wartosc = 0;                                               // MT, LT
    Gr zmianaWartosci = 0, zmianaUmorzenia = 0, zmianaOdpisu = 0; // PK
    int wprowadzony = 0; // the month before whose computation it is entered (nrMiesiaca)
    int rokTabeli = 0;   // the year whose table holds it
    int nrMies() const { return nrMiesiaca(rok, miesiac); }
};

struct Plan {
    std::string nr;
    Gr wartosc = 0;
    int stawka = 0;     // hundredths of a percent
    int wskaznik = 100; // hundredths
    char czestotliwosc = 'M';
    int przyjecie = 0; // nrMiesiaca of putting into use
    int dzienPrzyjecia = 1;
    std::optional<int> likwidacja; // nrMiesiaca
    int dzienLikwidacji = 1;
    std::vector<Dokument> dokumenty;
    // Every document entered no later than its own month: the frequencies must agree.
    bool naCzas() const
    {
        return std::all_of(dokumenty.begin(), dokumenty.end(),
                           [](const Dokument& d) { return d.wprowadzony <= d.nrMies(); });
    }
};

// What the module stores, month by month, for one plan.
struct Przebieg {
    std::map<int, Gr> odpisy;        // nrMiesiaca -> the charge (as stored in AMORTYZ)
    std::map<int, Gr> umorzenieRoku; // year -> UMORZENIE after December
    std::map<int, Gr> doUmorzeniaRoku;
};

// The model of one asset run by the module from the first month to the last, each month
// computed with saving once, the documents entered before the month they name.
class Model {
public:
    explicit Model(const Plan& p) : p_(p), rozliczony_(p.dokumenty.size(), false) {}

    Przebieg przebieg(int od, int doMiesiaca)
    {
        Przebieg w;
        for (int n = od; n <= doMiesiaca; ++n) {
            const Gr o = p_.czestotliwosc == 'M' ? miesiac(n, n) : okres(n);
            w.odpisy[n] = o;
            if (miesiacZ(n) == 12) {
                w.umorzenieRoku[rokZ(n)] = umorzenie_;
                w.doUmorzeniaRoku[rokZ(n)] = doUmorzenia_;
            }
        }
        return w;
    }

private:
    int start() const { return p_.przyjecie + 1; }
    Gr stawka(Gr podstawa, int miesiecy) const
    {
        return zaokraglij(static_cast<__int128>(podstawa) * p_.stawka * p_.wskaznik * miesiecy,
                          static_cast<__int128>(100) * 100 * 100 * 12);
    }
    bool naliczany(int n) const { return n >= start() && (!p_.likwidacja || n <= *p_.likwidacja); }

    // The month n computed (by itself or within a period) when the module runs month teraz.
    Gr miesiac(int n, int teraz)
    {
        if (n < start()) return 0; // not started: nothing stored, nothing settled
        Gr zmianaUmorzenia = 0, zmianaOdpisu = 0;
        for (std::size_t i = 0; i < p_.dokumenty.size(); ++i) {
            const Dokument& d = p_.dokumenty[i];
            if (rozliczony_[i] || d.wprowadzony > teraz || d.nrMies() > n) continue;
            if (d.rodzaj == "MT" && d.nrMies() == n) continue; // from the month after
            rozliczony_[i] = true;
            if (d.rodzaj == "PK") {
                zmianaUmorzenia += d.zmianaUmorzenia;
                zmianaOdpisu += d.zmianaOdpisu;
            }
        }
        Gr podstawa = p_.wartosc;
        for (std::size_t i = 0; i < p_.dokumenty.size(); ++i) {
            if (!rozliczony_[i]) continue;
            const Dokument& d = p_.dokumenty[i];
            if (d.rodzaj == "MT") podstawa += d.wartosc;
            if (d.rodzaj == "PK") podstawa += d.zmianaWartosci;
        }
        podstawa = std::max<Gr>(podstawa, 0);
        const Gr umorzenie = umorzenie_ + zmianaUmorzenia;
        Gr pozostalo = std::max<Gr>(podstawa - umorzenie, 0);
        Gr odpis = 0;
        if (naliczany(n)) {
            const Gr miesieczny = stawka(podstawa, 1);
            odpis = std::min(pozostalo, miesieczny);
            bool ostatni = true;
            for (int m = n + 1; m < nrMiesiaca(rokZ(n), 12) + 1; ++m)
                ostatni = ostatni && !naliczany(m);
            if (ostatni) {
                int naliczone = 0;
                for (int m = nrMiesiaca(rokZ(n), 1); m <= n; ++m)
                    naliczone += naliczany(m) ? 1 : 0;
                odpis += stawka(podstawa, naliczone) - miesieczny * naliczone;
            }
            odpis = std::max<Gr>(odpis, 0);
            odpis = std::min(odpis, pozostalo);
            pozostalo -= odpis;
            if (odpis > 0 && pozostalo > 0 && pozostalo < 100) {
                odpis += pozostalo;
                pozostalo = 0;
            }
        }
        umorzenie_ = umorzenie + odpis;
        doUmorzenia_ = pozostalo;
        return odpis + zmianaOdpisu;
    }

    // A quarterly or yearly asset's month: the period's months summed in the month that
    // closes it (or in the liquidation month), nothing in the others.
    Gr okres(int n)
    {
        const int m = miesiacZ(n);
        const bool likwidacjaWRoku = p_.likwidacja && rokZ(*p_.likwidacja) == rokZ(n);
        const int miesiacLikwidacji = likwidacjaWRoku ? miesiacZ(*p_.likwidacja) : 0;
        const bool po = p_.likwidacja && n > *p_.likwidacja;
        bool naliczac;
        if (p_.czestotliwosc == 'K')
            naliczac = ((miesiacLikwidacji == 0 || m < miesiacLikwidacji) && m % 3 == 0) || miesiacLikwidacji == m;
        else
            naliczac = (miesiacLikwidacji == 0 && m == 12) || miesiacLikwidacji == m;
        if (po || !naliczac) {
            // The row is stored as it stands.
            Gr podstawa = p_.wartosc;
            for (std::size_t i = 0; i < p_.dokumenty.size(); ++i) {
                if (!rozliczony_[i]) continue;
                const Dokument& d = p_.dokumenty[i];
                podstawa += d.rodzaj == "MT" ? d.wartosc : d.rodzaj == "PK" ? d.zmianaWartosci : 0;
            }
            doUmorzenia_ = std::max<Gr>(std::max<Gr>(podstawa, 0) - umorzenie_, 0);
            return 0;
        }
        const int od = p_.czestotliwosc == 'K' ? n - (m - 1) % 3 : n - (m - 1);
        Gr suma = 0;
        for (int k = od; k <= n; ++k)
            suma += miesiac(k, n);
        return suma;
    }

    const Plan& p_;
    std::vector<bool> rozliczony_;
    Gr umorzenie_ = 0, doUmorzenia_ = 0;
};

// ---- random plans ----

// The seed of a random run: JX_ZIARNO when set (to repeat a failure or try others), else the
// test's own; a failure names it.
inline unsigned ziarno(unsigned wlasne)
{
    const char* t = std::getenv("JX_ZIARNO");
    return t != nullptr && *t != '\0' ? static_cast<unsigned>(std::strtoul(t, nullptr, 10)) : wlasne;
}

struct Zakres {
    int od = nrMiesiaca(2024, 1), doMiesiaca = nrMiesiaca(2026, 12);
};

// A random asset: put into use in the first eighteen months, at a rate of the classification
// and a coefficient up to 2; up to four documents, a quarter of them dated in December,
// entered in time or up to a year late or early, kept in their own year's table or in the
// table of the year they were entered in; a fifth of the assets liquidated.
inline Plan losowyPlan(std::mt19937& g, const std::string& nr, const Zakres& z)
{
    auto los = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    static const int stawki[] = {150, 250, 450, 700, 1000, 1400, 1800, 2000, 2500, 3000, 3333, 4000};
    static const int wskazniki[] = {100, 100, 100, 120, 140, 150, 200};
    Plan p;
    p.nr = nr;
    const int skala = los(0, 3);
    p.wartosc = skala == 0 ? los(1, 99999) : skala == 1 ? los(100000, 2000000) : los(1000000, 99999999);
    p.stawka = stawki[los(0, 11)];
    p.wskaznik = wskazniki[los(0, 6)];
    p.czestotliwosc = "MKR"[los(0, 2)];
    p.przyjecie = z.od + los(0, 17);
    p.dzienPrzyjecia = los(1, 28);
    if (los(0, 4) == 0) {
        p.likwidacja = los(p.przyjecie + 1, z.doMiesiaca);
        p.dzienLikwidacji = los(1, 28);
    }
    const bool naCzas = los(0, 1) == 0;
    const int ile = los(0, 4);
    const int ostatni = p.likwidacja ? *p.likwidacja : z.doMiesiaca;
    for (int i = 0; i < ile; ++i) {
        Dokument d;
        const int r = los(0, 9);
        d.rodzaj = r < 5 ? "MT" : r < 9 ? "PK" : "LT";
        int n = los(p.przyjecie, ostatni);
        if (los(0, 3) == 0) n = std::min(ostatni, nrMiesiaca(rokZ(n), 12)); // December
        d.rok = rokZ(n);
        d.miesiac = miesiacZ(n);
        d.dzien = los(1, 28);
        if (p.likwidacja && n == *p.likwidacja) d.dzien = std::min(d.dzien, p.dzienLikwidacji);
        if (d.rodzaj == "MT") d.wartosc = los(1, 3) == 1 ? los(1, 99999) : los(100000, 50000000);
        if (d.rodzaj == "LT") d.wartosc = los(1, 100000);
        if (d.rodzaj == "PK") {
            d.zmianaWartosci = los(-1, 1) * los(0, 500000);
            d.zmianaUmorzenia = los(-1, 1) * los(0, 200000);
            d.zmianaOdpisu = los(0, 2) == 0 ? los(1, 50000) : 0;
        }
        d.wprowadzony = naCzas ? los(z.od, n) : std::clamp(n + los(-6, 13), z.od, z.doMiesiaca);
        d.wprowadzony = std::max(d.wprowadzony, z.od);
        const int rokWprowadzenia = rokZ(d.wprowadzony);
        d.rokTabeli = rokWprowadzenia > d.rok && los(0, 1) == 0 ? rokWprowadzenia : d.rok;
        p.dokumenty.push_back(d);
    }
    return p;
}

// ---- the module's run over the tables ----

inline Data dataMiesiaca(int nr, int dzien)
{
    return Data(rokZ(nr), miesiacZ(nr), dzien);
}

inline std::string kluczMies(int nr)
{
    char b[8];
    std::snprintf(b, sizeof b, "%04d%02d", rokZ(nr), miesiacZ(nr));
    return b;
}

// The plans run through the module's months on the data root's tables (files or server,
// whichever the tables are kept on): each year's rows copied from the year before at its
// start, the documents appended before the month they are entered in, every asset computed
// with saving and its charge stored.
class Uruchomienie {
public:
    Uruchomienie(const std::filesystem::path& korzen, std::vector<Plan> plany, Zakres z = {})
        : korzen_(korzen), plany_(std::move(plany)), z_(z)
    {
    }

    std::string sciezka(int rok, const char* tabela) const { return (korzen_ / std::to_string(rok) / tabela).string(); }

    std::map<std::string, Przebieg> uruchom()
    {
        std::map<std::string, Przebieg> w;
        for (int n = z_.od; n <= z_.doMiesiaca; ++n) {
            const int rok = rokZ(n);
            if (n == z_.od || miesiacZ(n) == 1) nowyRok(rok, w);
            for (const Plan& p : plany_)
                for (const Dokument& d : p.dokumenty)
                    if (d.wprowadzony == n) dopiszDokument(p, d);
            std::vector<std::pair<std::string, double>> odpisy;
            {
                ZachowanieObszaru zachowanie;
                const int obszar = OTWORZZBIOR(sciezka(rok, "SRODKI"));
                EXPECT_GT(obszar, 0);
                if (obszar <= 0) return w;
                for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
                    const std::string nr = ALLTRIM(biezacyObszar().pole("NR_INWEN").jakoTekst());
                    FORCERECLOCK();
                    podstawy::FunkcjeAmortyzacji::Parametry a;
                    a.rok = rok;
                    a.miesiac = miesiacZ(n);
                    a.zapisz = true;
                    const double odpis = podstawy::FunkcjeAmortyzacji::przelicz(a).odpis;
                    DBSELECTAREA(obszar);
                    RECUNLOCK();
                    odpisy.emplace_back(nr, odpis);
                }
                ZAMKNIJZBIOR();
            }
            for (const auto& [nr, odpis] : odpisy) {
                w[nr].odpisy[n] = std::llround(odpis * 100);
                if (odpis != 0)
                    dopiszWiersz(sciezka(rok, "AMORTYZ"),
                                 {{"ROK", rok}, {"MSC_AMO", miesiacZ(n)}, {"NR_INWEN", nr}, {"WARTOSC", odpis}});
            }
            if (miesiacZ(n) == 12) stanRoku(rok, w);
        }
        return w;
    }

private:
    void nowyRok(int rok, std::map<std::string, Przebieg>&)
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", rok);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen_ / std::to_string(rok)).string() + "/");
        for (const Plan& p : plany_) {
            Pola w = {{"ROK", rok},
                      {"NR_INWEN", p.nr},
                      {"AMORTYZ", 1},
                      {"ST_AMORT", p.stawka / 100.0},
                      {"WSKAZNIK", p.wskaznik / 100.0},
                      {"CZEST_O", std::string(1, p.czestotliwosc)},
                      {"WART_POCZ", p.wartosc / 100.0},
                      {"DATA_PRZ", dataMiesiaca(p.przyjecie, p.dzienPrzyjecia)},
                      {"DATA_ZAK", dataMiesiaca(p.przyjecie, 1)},
                      {"MIES_NAMOR", kluczMies(p.przyjecie + 1)}};
            if (p.likwidacja) w.emplace_back("DATA_LIK", dataMiesiaca(*p.likwidacja, p.dzienLikwidacji));
            // The year's row carries the values the year before left.
            if (auto s = stan_.find(p.nr); s != stan_.end()) {
                w.emplace_back("UMORZENIE", s->second.umorzenie);
                w.emplace_back("WART_INWEN", s->second.doUmorzenia);
                w.emplace_back("DATA_OAM", s->second.ostatnioNaliczony);
            }
            dopiszWiersz(sciezka(rok, "SRODKI"), w);
        }
    }

    void dopiszDokument(const Plan& p, const Dokument& d)
    {
        Pola w = {{"ROK", d.rokTabeli},
                  {"NR_INWEN", p.nr},
                  {"DOKUMENT", d.rodzaj},
                  {"NUMER_DOK", std::to_string(++numer_) + "/" + std::to_string(d.rokTabeli)},
                  {"DATA_DOK", Data(d.rok, d.miesiac, d.dzien)}};
        if (d.rodzaj != "PK") w.emplace_back("WARTOSC", d.wartosc / 100.0);
        if (d.rodzaj == "PK") {
            w.emplace_back("ZM_WINWEN", d.zmianaWartosci / 100.0);
            w.emplace_back("ZM_WUMORZ", d.zmianaUmorzenia / 100.0);
            w.emplace_back("ZM_WAMORT", d.zmianaOdpisu / 100.0);
        }
        dopiszWiersz(sciezka(d.rokTabeli, "DOKUMENT"), w);
    }

    struct Stan {
        double umorzenie = 0, doUmorzenia = 0;
        Data ostatnioNaliczony;
    };

    void stanRoku(int rok, std::map<std::string, Przebieg>& w)
    {
        ZachowanieObszaru zachowanie;
        ASSERT_GT(OTWORZZBIOR(sciezka(rok, "SRODKI")), 0);
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
            const ObszarRoboczy& o = biezacyObszar();
            const std::string nr = ALLTRIM(o.pole("NR_INWEN").jakoTekst());
            Stan s{o.pole("UMORZENIE").jakoLiczba(), o.pole("WART_INWEN").jakoLiczba(), o.pole("DATA_OAM").jakoData()};
            w[nr].umorzenieRoku[rok] = std::llround(s.umorzenie * 100);
            w[nr].doUmorzeniaRoku[rok] = std::llround(s.doUmorzenia * 100);
            stan_[nr] = s;
        }
        ZAMKNIJZBIOR();
    }

    std::filesystem::path korzen_;
    std::vector<Plan> plany_;
    Zakres z_;
    std::map<std::string, Stan> stan_;
    int numer_ = 0;
};

// The tables of every year of the run, in the files.
inline void tabeleLat(const std::filesystem::path& korzen, const Zakres& z)
{
    for (int rok = rokZ(z.od); rok <= rokZ(z.doMiesiaca); ++rok) {
        std::filesystem::create_directories(korzen / std::to_string(rok));
        for (const char* t : {"SRODKI", "AMORTYZ", "DOKUMENT"}) {
            const auto p = korzen / std::to_string(rok) / t;
            if (!std::filesystem::exists(p.string() + ".DBF")) {
                EXPECT_TRUE(XDLCREATE(p.string(), t));
            }
        }
    }
}

// A plan as a failure shows it.
inline std::string opis(const Plan& p)
{
    std::string t = p.nr + ": " + std::to_string(p.wartosc) + " gr, " + std::to_string(p.stawka) + "/100 %, ×" +
                    std::to_string(p.wskaznik) + "/100, " + p.czestotliwosc + ", w użyciu " + kluczMies(p.przyjecie) +
                    (p.likwidacja ? ", likwidacja " + kluczMies(*p.likwidacja) : "");
    for (const Dokument& d : p.dokumenty)
        t += "\n  " + d.rodzaj + " " + kluczMies(d.nrMies()) + "-" + std::to_string(d.dzien) + " wartość " +
             std::to_string(d.wartosc) + " zm " + std::to_string(d.zmianaWartosci) + "/" +
             std::to_string(d.zmianaUmorzenia) + "/" + std::to_string(d.zmianaOdpisu) + " wprowadzony " +
             kluczMies(d.wprowadzony) + " w tabeli " + std::to_string(d.rokTabeli);
    return t;
}

// Every plan's months and years against the model; the number of plans that differ.
inline int porownaj(const std::vector<Plan>& plany, const std::map<std::string, Przebieg>& wyniki, const Zakres& z,
                    int doPokazania = 5)
{
    int rozne = 0;
    for (const Plan& p : plany) {
        const Przebieg oczekiwany = Model(p).przebieg(z.od, z.doMiesiaca);
        const auto it = wyniki.find(p.nr);
        const bool zgodny = it != wyniki.end() && it->second.odpisy == oczekiwany.odpisy &&
                            it->second.umorzenieRoku == oczekiwany.umorzenieRoku &&
                            it->second.doUmorzeniaRoku == oczekiwany.doUmorzeniaRoku;
        if (zgodny) continue;
        if (++rozne > doPokazania) continue;
        std::string t = opis(p) + "\n";
        for (const auto& [n, o] : oczekiwany.odpisy) {
            const Gr jest = it == wyniki.end() ? -1 : it->second.odpisy.count(n) ? it->second.odpisy.at(n) : -1;
            if (jest != o)
                t += "  " + kluczMies(n) + ": " + std::to_string(jest) + " zamiast " + std::to_string(o) + "\n";
        }
        for (const auto& [r, u] : oczekiwany.umorzenieRoku) {
            const Gr jest = it == wyniki.end()                  ? -1
                            : it->second.umorzenieRoku.count(r) ? it->second.umorzenieRoku.at(r)
                                                                : -1;
            const Gr jestW = it == wyniki.end()                    ? -1
                             : it->second.doUmorzeniaRoku.count(r) ? it->second.doUmorzeniaRoku.at(r)
                                                                   : -1;
            if (jest != u || jestW != oczekiwany.doUmorzeniaRoku.at(r))
                t += "  umorzenie " + std::to_string(r) + ": " + std::to_string(jest) + " zamiast " +
                     std::to_string(u) + ", do umorzenia " + std::to_string(jestW) + " zamiast " +
                     std::to_string(oczekiwany.doUmorzeniaRoku.at(r)) + "\n";
        }
        ADD_FAILURE() << t;
    }
    return rozne;
}

// Sums of a run's charges by year.
inline std::map<int, Gr> lata(const std::map<int, Gr>& odpisy)
{
    std::map<int, Gr> w;
    for (const auto& [n, o] : odpisy)
        w[rokZ(n)] += o;
    return w;
}

} // namespace jx::testy::model
