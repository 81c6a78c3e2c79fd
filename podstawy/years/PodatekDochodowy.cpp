/*
 * Turns the scale row of a tax year into tax, bracket rates and a monthly relief. Rows come from a
 * replaceable source, as table records or as built-in name and value pairs. The scale tax searches
 * back through earlier years until a row turns up, while the rate and bracket lookups read the
 * table alone and step back at most one year. First rates that changed within 2019 and 2022 are
 * corrected by month before use. A damaged number travels with its row as a refusal text, which
 * the registered methods that read a row check before computing.
 */
#include "years/PodatekDochodowy.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>

namespace jx::podstawy {

namespace {

double R(double x)
{
    return ZAOKRAGLIJ(x, 2);
}

// Rates and amounts come from number fields with two decimals; compare them as such.
bool tyle(double a, double b)
{
    // Half a grosz is the tolerance: 17.75 and 18 stay apart, while a rate carrying a binary
    // rounding error still matches.
    return std::fabs(a - b) < 0.005;
}

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}
int miesiacKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero());
}
bool czyOdliczacKwoteWolna()
{
    return ZmiennePubliczne::pobierz("CzyOdliczacKwoteWolna").jakoLogiczna();
}

// The first tax year of the income-tax law: the fallback of the scale tax looks no further back.
constexpr int pierwszyRokUstawy = 1992;

// A column of the year's row; a damaged one is noted in odmowa (the first such) and reads as 0,
// which no tax is then computed from.
double liczbaPola(const ObszarRoboczy& obszar, const std::string& nazwa, std::string& odmowa)
{
    // A column the row does not have reads as 0 without a refusal; only one that is present and
    // damaged causes one.
    if (!obszar.maPole(nazwa)) return 0.0;
    if (odmowa.empty()) odmowa = odmowaPolaLiczbowego(obszar, nazwa);
    return obszar.pole(nazwa).liczbaMimoUszkodzenia();
}

// The year's row of the table ROK in the data root's "Tabele", read by the query of the
// year; closing the query selects the caller's work area again, on every path.
std::optional<ParametryRoku> wierszRokuZTabeli(int rok)
{
    if (!XQL("FROM ROK WHERE ROK_KS={1}", rok)) return std::nullopt;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    const ObszarRoboczy& obszar = biezacyObszar();
    ParametryRoku p;
    p.rok = rok;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string numer = std::to_string(i + 1);
        p.stawki[i] = liczbaPola(obszar, "STAWKA" + numer, p.odmowa);
        p.progiRup[i] = liczbaPola(obszar, "PROG_RUP" + numer, p.odmowa);
        if (i < 3) p.progi[i] = liczbaPola(obszar, "PROG_POD" + numer, p.odmowa);
    }
    p.iloscPr = static_cast<int>(liczbaPola(obszar, "ILOSC_PR", p.odmowa));
    p.kwotaZmniejszajaca = liczbaPola(obszar, "KW_ZM_POD", p.odmowa);
    p.kwotaWolna = liczbaPola(obszar, "ULGA_POD", p.odmowa);
    return p;
}

// Held only while the source is copied or exchanged, not while its functions run, so a slow table
// read does not block ustawZrodlo.
std::mutex blokadaZrodla;
ZrodloRoku& zrodloWUzyciu()
{
    // Created on first use, so it does not depend on the initialisation order of other statics.
    // The reference may be used only while blokadaZrodla is held; both callers lock it first.
    static ZrodloRoku zrodlo = PodatekDochodowy::zrodloDomyslne();
    return zrodlo;
}

ZrodloRoku zrodlo()
{
    // The copy lets a search over several years keep one source even if another thread replaces it
    // midway.
    std::lock_guard blokada(blokadaZrodla);
    return zrodloWUzyciu();
}

std::optional<ParametryRoku> wierszTabeli(const ZrodloRoku& z, int rok)
{
    // An unset function counts as a source without rows; calling an empty std::function would
    // throw.
    return z.wierszTabeli ? z.wierszTabeli(rok) : std::nullopt;
}

Wartosc wierszeWbudowane(const ZrodloRoku& z)
{
    return z.wierszeWbudowane ? z.wierszeWbudowane() : Wartosc();
}

// The built-in row of a year: the first row holding the pair named exactly "ROK_KS" with that year.
std::optional<Wartosc> wierszWbudowany(const Wartosc& wiersze, int rok)
{
    if (!wiersze.jestTablica()) return std::nullopt;
    for (const Wartosc& wiersz : *wiersze.tablica()) {
        if (!wiersz.jestTablica()) continue;
        for (const Wartosc& para : *wiersz.tablica()) {
            // Elements are counted from 1: para[1] is the name, para[2] the value. Malformed pairs
            // are passed over.
            if (!para.jestTablica() || para.dlugosc() < 2) continue;
            const Wartosc& nazwa = para[1];
            const Wartosc& wartosc = para[2];
            if (nazwa.jestTekstem() && nazwa.tekst() == "ROK_KS" && wartosc.jestLiczba() && wartosc.liczba() == rok)
                return wiersz;
        }
    }
    return std::nullopt;
}

// The first-rate rules of the years whose rate changed in the middle of the year. Each
// operation has its own month of change (advances, wages, monthly relief).
enum class Regula { Podatek, Stawka, Ulga };

double pierwszaStawka(Regula regula, int rok, int miesiac, double stawka)
{
    // In 2019 tax and rate treat 18, 17.75 and 17 alike and let the month decide, whichever of
    // them the row holds: tax uses 18 in August and 17.75 in September, the rate lookup 18 in
    // September and 17 in October. The relief replaces only 18. Other rates pass through.
    if (rok == 2019) {
        const bool zeSkali = tyle(stawka, 18) || tyle(stawka, 17.75) || tyle(stawka, 17);
        switch (regula) {
        case Regula::Podatek:
            return zeSkali ? (miesiac >= 9 ? 17.75 : 18.0) : stawka;
        case Regula::Stawka:
            return zeSkali ? (miesiac >= 10 ? 17.0 : 18.0) : stawka;
        case Regula::Ulga:
            return tyle(stawka, 18) && miesiac >= 10 ? 17.0 : stawka;
        }
    }
    // For a row with 17, tax switches to 12 in June, the rate lookup and the relief in July. A row
    // already holding 12 keeps it for tax and relief, while Regula::Stawka still answers 17 from
    // January to June.
    if (rok == 2022) {
        switch (regula) {
        case Regula::Podatek:
            return tyle(stawka, 17) && miesiac >= 6 ? 12.0 : stawka;
        case Regula::Stawka:
            return tyle(stawka, 17) || tyle(stawka, 12) ? (miesiac >= 7 ? 12.0 : 17.0) : stawka;
        case Regula::Ulga:
            return tyle(stawka, 17) && miesiac >= 7 ? 12.0 : stawka;
        }
    }
    return stawka;
}

// A year answered from the year before: its first rate as it stood at the end of that year.
double stawkaPoprzedniegoRoku(double stawka, int rok)
{
    // Matched by value, whichever bracket the rate comes from: 17 from a 2021 row answers for 2022
    // as 12, and 32 stays 32.
    if (rok == 2020 && tyle(stawka, 18)) return 17.0;
    if (rok == 2022 && tyle(stawka, 17)) return 12.0;
    return stawka;
}

struct Przedzial {
    std::optional<double> granica; // none: the bracket has no upper limit
    double stawka = 0;
    bool kwotaZmniejszajaca = true;
};

std::array<Przedzial, 4> tabelaPrzedzialow(const ParametryRoku& w, double pierwsza)
{
    std::array<Przedzial, 4> t{{
        {w.progi[0], pierwsza, w.progiRup[0] == 0},
        {w.progi[1], w.stawki[1], w.progiRup[1] == 0},
        {w.progi[2], w.stawki[2], w.progiRup[2] == 0},
        {std::nullopt, w.stawki[3], w.progiRup[3] == 0},
    }};
    // With ILOSC_PR = -1 there are two rates: the second bracket loses its limit, so the ones
    // after it are never reached. Clamping keeps the index inside the array; 5 is treated as four
    // brackets.
    const int ilosc = std::clamp(w.iloscPr + 3, 1, 4);
    t[static_cast<std::size_t>(ilosc - 1)].granica.reset();
    return t;
}

// The row of the scale tax: the table's, else the built-in one, else the newest earlier year's.
std::optional<ParametryRoku> wierszSkali(int rok)
{
    const ZrodloRoku z = zrodlo();
    std::optional<Wartosc> wbudowane;
    // The year asked for is tried even when it lies before 1992: for 1990 the lower bound becomes
    // 1990 and the loop runs once.
    for (int r = rok; r >= std::min(rok, pierwszyRokUstawy); --r) {
        // The table wins over the built-in row of the same year. A damaged row is returned with
        // its refusal, not replaced by an older one.
        if (auto w = wierszTabeli(z, r)) return w;
        // Fetched at most once, and only after the table had no row for some year.
        if (!wbudowane) wbudowane = wierszeWbudowane(z);
        if (auto para = wierszWbudowany(*wbudowane, r)) return ParametryRoku::zPar(*para);
    }
    return std::nullopt;
}

std::optional<int> liczbaCalkowita(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return static_cast<int>(w.liczba());
}

double liczba(Argumenty a, std::size_t i)
{
    // An amount the call left out is no 0 of income or tax: it is refused, naming it.
    return argument(a, i).jakoLiczba();
}

} // namespace

ParametryRoku ParametryRoku::zPar(const Wartosc& wiersz)
{
    ParametryRoku p;
    if (!wiersz.jestTablica()) return p;
    for (const Wartosc& para : *wiersz.tablica()) {
        if (!para.jestTablica() || para.dlugosc() < 2 || !para[1].jestTekstem()) continue;
        const std::string nazwa = UPPER(para[1].tekst());
        // A parameter of the scale given without its number gives no scale: no tax is computed
        // from a rate or threshold of 0 that nobody set.
        const auto wartosc = [&] {
            if (para[2].jestNil())
                throw BladWykonania("Brak liczby: parametr " + nazwa +
                                    " skali podatkowej nie ma wartości, podatku nie "
                                    "obliczono.");
            return para[2].jakoLiczba();
        };
        // wartosc is called only where the name matched, so a nil under an unknown name raises no
        // error.
        if (nazwa == "ROK_KS")
            p.rok = static_cast<int>(wartosc());
        else if (nazwa == "ILOSC_PR")
            p.iloscPr = static_cast<int>(wartosc());
        else if (nazwa == "KW_ZM_POD")
            p.kwotaZmniejszajaca = wartosc();
        else if (nazwa == "ULGA_POD")
            p.kwotaWolna = wartosc();
        else {
            for (std::size_t i = 0; i < 4; ++i) {
                const std::string numer = std::to_string(i + 1);
                if (nazwa == "STAWKA" + numer)
                    p.stawki[i] = wartosc();
                else if (nazwa == "PROG_RUP" + numer)
                    p.progiRup[i] = wartosc();
                else if (i < 3 && nazwa == "PROG_POD" + numer)
                    p.progi[i] = wartosc();
            }
        }
    }
    return p;
}

ZrodloRoku PodatekDochodowy::ustawZrodlo(ZrodloRoku nowe)
{
    std::lock_guard blokada(blokadaZrodla);
    return std::exchange(zrodloWUzyciu(), std::move(nowe));
}

ZrodloRoku PodatekDochodowy::zrodloDomyslne()
{
    return ZrodloRoku{wierszRokuZTabeli, [] { return XDLDATA("ROK"); }};
}

std::string PodatekDochodowy::odmowaSkali(Rok rok)
{
    // The same search as in obliczPodatek, so the refusal belongs to the row the tax would use,
    // possibly an earlier year's. Finding no row also gives the empty text, and the tax is then 0.
    const auto wiersz = wierszSkali(rok.value_or(rokKsiegowy()));
    return wiersz ? wiersz->odmowa : std::string();
}

double PodatekDochodowy::obliczPodatek(double dochod, Rok rok, Miesiac miesiac)
{
    const int r = rok.value_or(rokKsiegowy());
    const int m = miesiac.value_or(miesiacKsiegowy());
    const auto wiersz = wierszSkali(r);
    if (!wiersz || !wiersz->odmowa.empty()) return 0.0;
    // The requested year is passed on, not the row's own, so an older row standing in still
    // follows the month rules of the requested year.
    return podatekZeSkali(*wiersz, dochod, r, m, czyOdliczacKwoteWolna());
}

double PodatekDochodowy::podatekZeSkali(const ParametryRoku& w, double dochod, int rok, int miesiac,
                                        bool odliczacKwoteZmniejszajaca)
{
    const double r1 = pierwszaStawka(Regula::Podatek, rok, miesiac, w.stawki[0]);
    const double r2 = w.stawki[1], r3 = w.stawki[2], r4 = w.stawki[3];
    const double p1 = w.progi[0], p2 = w.progi[1], p3 = w.progi[2];

    double k = 0;
    if (odliczacKwoteZmniejszajaca) {
        // In 2019 and 2022 the amount depends on the first rate chosen for the month, so the
        // stated one is set aside. With 30,000 tax-free in 2022, 12 % gives 3,600 and 17 % gives
        // 5,100.
        if (rok == 2019 || rok == 2022 || w.kwotaZmniejszajaca == 0)
            k = obliczKwoteZmniejszajacaPodatek(rok, w.kwotaWolna, r1);
        else
            k = w.kwotaZmniejszajaca;
    }

    // Each bracket's share is added to the rounded tax of the brackets below it; whether
    // the reducing amount is taken depends on the bracket in which the income ends.
    double podatek;
    // The first test that holds fixes the bracket; an income equal to a threshold belongs to the
    // next one. ILOSC_PR ends the scale early: -2 means a single rate, whatever the thresholds
    // hold.
    if (w.iloscPr == -2 || dochod < p1) {
        if (w.progiRup[0] != 0) k = 0;
        podatek = R(dochod * r1 / 100 - k);
    } else if (w.iloscPr == -1 || dochod < p2) {
        if (w.progiRup[1] != 0) k = 0;
        // Income 150,000, threshold 120,000, rates 12 and 32, k = 3,600: the lower bracket gives
        // 14,400 - 3,600 = 10,800, the upper 30,000 × 32 % = 9,600, together 20,400.
        podatek = R((dochod - p1) * r2 / 100 + R(p1 * r1 / 100 - k));
    } else if (w.iloscPr == 0 || dochod < p3) {
        if (w.progiRup[2] != 0) k = 0;
        // Rounding runs from the lowest bracket outwards; merging the terms under one R could
        // change the result by a grosz.
        podatek = R((dochod - p2) * r3 / 100 + R((p2 - p1) * r2 / 100 + R(p1 * r1 / 100 - k)));
    } else {
        if (w.progiRup[3] != 0 || rok >= 2017) k = 0;
        podatek =
            R((dochod - p3) * r4 / 100 + R((p3 - p2) * r3 / 100 + R((p2 - p1) * r2 / 100 + R(p1 * r1 / 100 - k))));
    }
    // A reducing amount above the tax gives no refund: 10,000 at 12 % less 3,600 is -2,400 and
    // returns 0.
    return podatek > 0 ? podatek : 0.0;
}

double PodatekDochodowy::obliczPodatekLiniowy(double dochod)
{
    return R(dochod * 0.19);
}

double PodatekDochodowy::obliczKwoteZmniejszajacaPodatek(Rok rok, double kwotaWolna, double stawka)
{
    const int r = rok.value_or(rokKsiegowy());
    // The law states 525.12 for these years, a grosz less than 3,089 × 17 %.
    if (r == 2020 || r == 2021) return 525.12;
    // Until 2019 the stated amount 556.02 is 18 % of 3,089, not of the 3,091 usually quoted.
    if (r < 2020 && kwotaWolna == 3091) kwotaWolna = 3089;
    return R(kwotaWolna * stawka / 100);
}

StawkaPodatku PodatekDochodowy::stawkaPodatku(double dochod, Rok rok, Miesiac miesiac)
{
    const int r = rok.value_or(rokKsiegowy());
    const int m = miesiac.value_or(miesiacKsiegowy());
    // Unlike the scale tax, this lookup does not consult the built-in rows.
    if (const auto w = wierszTabeli(zrodlo(), r)) {
        if (!w->odmowa.empty()) return {0.0, true};
        const auto tabela = tabelaPrzedzialow(*w, pierwszaStawka(Regula::Stawka, r, m, w->stawki[0]));
        // The loop always returns, since tabelaPrzedzialow leaves at least one bracket without a
        // limit.
        for (const Przedzial& p : tabela)
            if (!p.granica || dochod < *p.granica) return {p.stawka, p.kwotaZmniejszajaca};
    }
    // Passing month 12 stops the recursion after one step: March 2022 without a row tries 2021 and
    // turns its 17 into 12. December itself gets no substitute and answers rate 0.
    if (m != 12) {
        StawkaPodatku s = stawkaPodatku(dochod, r - 1, 12);
        s.stawka = stawkaPoprzedniegoRoku(s.stawka, r);
        return s;
    }
    return {0.0, true};
}

std::vector<CzescPrzedzialu> PodatekDochodowy::stawkiPodatku(double poczatek, double koniec, Rok rok, Miesiac miesiac)
{
    const int r = rok.value_or(rokKsiegowy());
    const int m = miesiac.value_or(miesiacKsiegowy());
    if (const auto w = wierszTabeli(zrodlo(), r)) {
        if (!w->odmowa.empty()) return {};
        std::vector<CzescPrzedzialu> czesci;
        double od = poczatek;
        for (const Przedzial& p : tabelaPrzedzialow(*w, pierwszaStawka(Regula::Stawka, r, m, w->stawki[0]))) {
            // Brackets ending at or before the current point are skipped. The range 100,000 to
            // 150,000 with a limit at 120,000 gives 100,000 to 120,000 and 120,000 to 150,000.
            if (p.granica && *p.granica <= od) continue;
            const double doKonca = std::min(p.granica.value_or(koniec), koniec);
            czesci.push_back({od, doKonca, p.stawka, p.kwotaZmniejszajaca});
            // Tested only after the part is stored, so a range with equal ends still yields one
            // part of zero length.
            if (doKonca >= koniec) break;
            od = doKonca;
        }
        return czesci;
    }
    if (m != 12) {
        auto czesci = stawkiPodatku(poczatek, koniec, r - 1, 12);
        for (CzescPrzedzialu& c : czesci)
            c.stawka = stawkaPoprzedniegoRoku(c.stawka, r);
        return czesci;
    }
    // No row gives the whole range at rate 0, whereas a refused row gives an empty list.
    return {{poczatek, koniec, 0.0, true}};
}

double PodatekDochodowy::ulgaPodatkowa(Rok rok, Miesiac miesiac)
{
    const int r = rok.value_or(rokKsiegowy());
    const int m = miesiac.value_or(miesiacKsiegowy());
    const ZrodloRoku z = zrodlo();
    if (const auto w = wierszTabeli(z, r))
        return w->odmowa.empty() ? obliczUlgePodatkowa(r, m, w->kwotaZmniejszajaca, w->stawki[0], w->kwotaWolna) : 0.0;

    if (const auto wiersz = wierszWbudowany(wierszeWbudowane(z), r)) {
        // Only these three columns are read, so a nil threshold does not stop the relief as it
        // would in zPar.
        double kwotaWolna = 0.0, kwota = 0.0, stawka = 0.0;
        for (const Wartosc& para : *wiersz->tablica()) {
            if (!para.jestTablica() || para.dlugosc() < 2 || !para[1].jestTekstem()) continue;
            const std::string nazwa = UPPER(para[1].tekst());
            if (nazwa == "ULGA_POD")
                kwotaWolna = para[2].jakoLiczba();
            else if (nazwa == "KW_ZM_POD")
                kwota = para[2].jakoLiczba();
            else if (nazwa == "STAWKA1")
                stawka = para[2].jakoLiczba();
        }
        return obliczUlgePodatkowa(r, m, kwota, stawka, kwotaWolna);
    }
    if (m != 12) return ulgaPodatkowa(r - 1, 12);
    return 0.0;
}

double PodatekDochodowy::obliczUlgePodatkowa(int rok, int miesiac, double kwotaZmniejszajaca, double stawka,
                                             double kwotaWolna)
{
    if (kwotaZmniejszajaca == 0 || rok == 2019 || rok == 2022)
        kwotaZmniejszajaca =
            obliczKwoteZmniejszajacaPodatek(rok, kwotaWolna, pierwszaStawka(Regula::Ulga, rok, miesiac, stawka));
    // Twelve monthly amounts must never add up to more than the yearly one.
    double miesieczna = R(kwotaZmniejszajaca / 12);
    // 500 / 12 rounds to 41.67, twelve of which make 500.04, so the month drops to 41.66. Both
    // sides are rounded first, so that binary noise does not cost a grosz.
    if (R(12 * miesieczna) > R(kwotaZmniejszajaca)) miesieczna = R(miesieczna - 0.01);
    return miesieczna;
}

double PodatekDochodowy::ulgaDlaKlasySredniej(double a)
{
    // The relief rises up to 102,588 and falls after it. For 100,000: 6,680 - 4,566 = 2,114, which
    // divided by 0.17 gives 12,435.29.
    if (a >= 68412 && a <= 102588) return R((a * 6.68 / 100 - 4566) / 0.17);
    if (a > 102588 && a <= 133692) return R((a * -7.35 / 100 + 9829) / 0.17);
    return 0.0;
}

double PodatekDochodowy::ulgaDlaKlasySredniejZaliczkaMiesieczna(double a)
{
    // The monthly counterpart: 8,000 gives 534.40 - 380.50 = 153.90, divided by 0.17 that is
    // 905.29.
    if (a >= 5701 && a <= 8549) return R((a * 6.68 / 100 - 380.50) / 0.17);
    if (a > 8549 && a <= 11141) return R((a * -7.35 / 100 + 819.08) / 0.17);
    return 0.0;
}

void PodatekDochodowy::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    const char* klasa = "PodatekDochodowy";
    rejestr.zarejestruj(klasa);
    // A year whose row holds a damaged number gives no tax, rate or relief: none, never 0.
    rejestr.metodaKlasy(klasa, "odmowaSkali", [](Argumenty a) { return Wartosc(odmowaSkali(liczbaCalkowita(a, 0))); });
    // The refusal is asked for first, using the argument that holds the year; its position differs
    // between the methods. A refused year therefore returns none even when the income is missing
    // too.
    rejestr.metodaKlasy(klasa, "obliczPodatek", [](Argumenty a) {
        if (!odmowaSkali(liczbaCalkowita(a, 1)).empty()) return Wartosc();
        return Wartosc(obliczPodatek(liczba(a, 0), liczbaCalkowita(a, 1), liczbaCalkowita(a, 2)));
    });
    rejestr.metodaKlasy(klasa, "obliczPodatekLiniowy",
                        [](Argumenty a) { return Wartosc(obliczPodatekLiniowy(liczba(a, 0))); });
    rejestr.metodaKlasy(klasa, "obliczKwoteZmniejszajacaPodatek", [](Argumenty a) {
        return Wartosc(obliczKwoteZmniejszajacaPodatek(liczbaCalkowita(a, 0), liczba(a, 1), liczba(a, 2)));
    });
    rejestr.metodaKlasy(klasa, "stawkaPodatku", [](Argumenty a) {
        if (!odmowaSkali(liczbaCalkowita(a, 1)).empty()) return Wartosc();
        const StawkaPodatku s = stawkaPodatku(liczba(a, 0), liczbaCalkowita(a, 1), liczbaCalkowita(a, 2));
        return Wartosc{Wartosc(s.stawka), Wartosc(s.kwotaZmniejszajaca)};
    });
    rejestr.metodaKlasy(klasa, "stawkiPodatku", [](Argumenty a) {
        if (!odmowaSkali(liczbaCalkowita(a, 2)).empty()) return Wartosc();
        Tablica wiersze;
        for (const CzescPrzedzialu& c :
             stawkiPodatku(liczba(a, 0), liczba(a, 1), liczbaCalkowita(a, 2), liczbaCalkowita(a, 3)))
            wiersze.push_back(
                Wartosc{Wartosc(c.poczatek), Wartosc(c.koniec), Wartosc(c.stawka), Wartosc(c.kwotaZmniejszajaca)});
        return Wartosc(std::move(wiersze));
    });
    rejestr.metodaKlasy(klasa, "ulgaPodatkowa", [](Argumenty a) {
        if (!odmowaSkali(liczbaCalkowita(a, 0)).empty()) return Wartosc();
        return Wartosc(ulgaPodatkowa(liczbaCalkowita(a, 0), liczbaCalkowita(a, 1)));
    });
    rejestr.metodaKlasy(klasa, "ulgaDlaKlasySredniej",
                        [](Argumenty a) { return Wartosc(ulgaDlaKlasySredniej(liczba(a, 0))); });
    rejestr.metodaKlasy(klasa, "ulgaDlaKlasySredniejZaliczkaMiesieczna",
                        [](Argumenty a) { return Wartosc(ulgaDlaKlasySredniejZaliczkaMiesieczna(liczba(a, 0))); });
}

} // namespace jx::podstawy
