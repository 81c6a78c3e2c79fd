#include "FormularzePit.h"

#include "BladWykonania.h"

#include "FormularzBiezacy.h"

#include "Drukarka.h"
#include "EDeklaracje.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "SkladkiZaplacone.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "WydrukiKsiag.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/PodatekDochodowy.h"
#include "years/Wspolnik.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace jx {

bool OknoFormularza::lHidden = false;

namespace {

enum class Rodzaj { brak, pit5, pit5l, pit4 };

struct FormularzPit {
    Rodzaj rodzaj = Rodzaj::brak;
    bool wczytany = false;
    int rok = 0;
    int miesiac = 0;
    std::string podatnik, nip, pesel;
    bool kwartalnie = false;
    bool kwotaZmniejszajaca = true;
    double udzial = 0;
    ZaliczkaPit zaliczka;
    // Why the advance could not be computed; empty when it was.
    std::string brakDanych;
    // What the advance leaves out, and why; empty when nothing.
    std::string uwaga;
    // The partner's other businesses in the advance, and those taxed apart (with their form).
    std::vector<std::string> inneDzialalnosci, pominieteDzialalnosci;
};

FormularzPit& biezacyPit()
{
    static FormularzPit f;
    return f;
}

int rokKsiegowy()
{
    return ZmiennePubliczne::istnieje("RokKsiegowy")
               ? static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero())
               : 0;
}

void otworz(Rodzaj r)
{
    biezacyPit() = FormularzPit{};
    biezacyPit().rodzaj = r;
}

// The income of the tax book in the month alone, in zloty (revenue less costs).
double dochodKsiazkiWMiesiacu(int miesiac)
{
    const auto s = PodatkowaKsiegaSumy(miesiac).sumy(false);
    const std::int64_t przychod = s[0] + s[1];
    const std::int64_t koszty = s[3] + s[4] + s[5] + s[6];
    return zGroszy(przychod - koszty);
}

std::string htmlPit(const std::string& t)
{
    return QString::fromStdString(t).toHtmlEscaped().toStdString();
}

// The scale tax with or without the tax-reducing amount, as the partner's tick asks; the
// program's public switch is put back as it was.
double podatekZeSkali(double podstawa, int rok, int miesiac, bool kwotaZmniejszajaca)
{
    struct Przywrocenie {
        const char* nazwa = "CzyOdliczacKwoteWolna";
        bool byl = ZmiennePubliczne::istnieje(nazwa);
        Wartosc wartosc = byl ? ZmiennePubliczne::pobierz(nazwa) : Wartosc();
        ~Przywrocenie()
        {
            if (byl)
                ZmiennePubliczne::ustaw(nazwa, wartosc);
            else
                ZmiennePubliczne::usun(nazwa);
        }
    } przywrocenie;
    ZmiennePubliczne::ustaw(przywrocenie.nazwa, Wartosc(kwotaZmniejszajaca));
    return podstawy::PodatekDochodowy::obliczPodatek(podstawa, rok, miesiac);
}

// The share (percent, six decimals) of an amount in grosze, exactly, rounded to the grosz half
// away from zero.
std::int64_t udzialWGroszachPit(std::int64_t grosze, double procent)
{
    const __int128 licznik = static_cast<__int128>(grosze) * std::llround(procent * 1e6);
    constexpr __int128 mianownik = 100'000'000;
    __int128 iloraz = licznik / mianownik;
    const __int128 reszta = licznik % mianownik;
    if (2 * (reszta < 0 ? -reszta : reszta) >= mianownik) iloraz += licznik < 0 ? -1 : 1;
    return static_cast<std::int64_t>(iloraz);
}

// The tax from January to the month k and its figures.
ZaliczkaPit podatekDoMiesiaca(const DaneZaliczki& d, int k)
{
    ZaliczkaPit z;
    std::int64_t dochod = 0, spoleczne = 0, zdrowotne = 0, odPodatku = 0;
    std::vector<std::int64_t> inne(d.inneDzialalnosci.size(), 0);
    for (int m = 1; m <= k; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        dochod += udzialWGroszachPit(naGrosze(d.dochodKsiazki[i]), d.udzial[i]);
        spoleczne += naGrosze(d.skladkiSpoleczne[i]);
        zdrowotne += naGrosze(d.skladkiZdrowotne[i]);
        odPodatku += naGrosze(d.zdrowotneOdPodatku[i]);
        for (std::size_t n = 0; n < inne.size(); ++n) {
            const DaneZaliczki::InnaDzialalnosc& inna = d.inneDzialalnosci[n];
            inne[n] += udzialWGroszachPit(naGrosze(inna.przychod[i]) - naGrosze(inna.koszty[i]), inna.udzial[i]);
            spoleczne += naGrosze(inna.skladkiSpoleczne[i]);
            odPodatku += naGrosze(inna.skladkiZdrowotne[i]);
        }
    }
    z.dochodTejDzialalnosci = zGroszy(dochod);
    for (const std::int64_t dochodInnej : inne) {
        z.dochodInnych.push_back(zGroszy(dochodInnej));
        dochod += dochodInnej;
    }
    z.dochod = zGroszy(dochod);
    // Contributions come off the income only as far as there is income to take them from.
    const std::int64_t poSpolecznych = std::max<std::int64_t>(0, dochod);
    z.skladkiSpoleczne = zGroszy(std::min(spoleczne, poSpolecznych));
    if (d.liniowy) {
        const std::int64_t limit = naGrosze(d.limitZdrowotnych);
        z.skladkiZdrowotne = zGroszy(std::min({zdrowotne, limit, poSpolecznych - naGrosze(z.skladkiSpoleczne)}));
    }
    // The base and the tax in whole zloty, fifty grosze and more up (the tax ordinance).
    z.podstawa = ZAOKRAGLIJ(std::max(0.0, z.dochod - z.skladkiSpoleczne - z.skladkiZdrowotne), 0);
    const double podatek = d.liniowy ? podstawy::PodatekDochodowy::obliczPodatekLiniowy(z.podstawa)
                                     : podatekZeSkali(z.podstawa, d.rok, k, d.kwotaZmniejszajaca);
    const std::int64_t podatekWGroszach = std::max<std::int64_t>(0, naGrosze(podatek));
    z.podatekOdPodstawy = zGroszy(podatekWGroszach);
    // Up to 2021 the health contributions paid came off the tax, as far as there was tax.
    const std::int64_t odliczone = std::min(odPodatku, podatekWGroszach);
    z.zdrowotneOdPodatku = zGroszy(odliczone);
    z.podatek = ZAOKRAGLIJ(zGroszy(podatekWGroszach - odliczone), 0);
    return z;
}

// A column of the partner's row as a number, 0 when the row has none.
double liczbaPola(const ObszarRoboczy& o, const std::string& nazwa)
{
    // A damaged field is named by the caller's check (sprawdz), which leaves the advance none.
    return o.maPole(nazwa) ? o.pole(nazwa).liczbaMimoUszkodzenia() : 0.0;
}
bool logicznePola(const ObszarRoboczy& o, const std::string& nazwa)
{
    return o.maPole(nazwa) && o.pole(nazwa).jestLogiczna() && o.pole(nazwa).logiczna();
}

std::string dwieCyfry(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The form of taxation of another business as the partner editor names it.
std::string nazwaFormyInnejDzialalnosci(const std::string& kod)
{
    static const std::pair<const char*, const char*> nazwy[] = {
        {"PIT5", "PIT-5"},
        {"PIT5L", "PIT-5L"},
        {"RYCZALT", "Ryczałt"},
        {"KARTA", "Karta podatkowa"},
        {"SP_KOM", "Spółka komandytowa"},
        {"SP_ZOO", "Spółka z o.o."},
        {"BEZ", "Bez formy opodatkowania"}};
    for (const auto& [k, nazwa] : nazwy)
        if (kod == k) return nazwa;
    return kod;
}

// The partner's other businesses (columns D1* and D2*) taxed on the advance's form: on the
// scale those of "PIT5", on the flat tax those of "PIT5L" (a form not chosen is the company's, as
// the partner editor shows it). A business of another form, with any amount entered, is named in
// pominiete with its form, as its income is taxed apart from this advance.
std::vector<DaneZaliczki::InnaDzialalnosc> inneDzialalnosciWspolnika(const ObszarRoboczy& o, bool liniowy, int rok,
                                                                    std::vector<std::string>& pominiete)
{
    std::vector<DaneZaliczki::InnaDzialalnosc> inne;
    for (int n = 1; n <= 2; ++n) {
        const std::string p = "D" + std::to_string(n);
        if (!o.maPole(p + "FORMA")) continue;
        DaneZaliczki::InnaDzialalnosc d;
        bool wpisana = false;
        const auto kolumny = [&](const char* nazwa, std::array<double, 12>& miesiace) {
            for (int m = 1; m <= 12; ++m) {
                miesiace[static_cast<std::size_t>(m - 1)] = liczbaPola(o, p + nazwa + dwieCyfry(m));
                wpisana = wpisana || miesiace[static_cast<std::size_t>(m - 1)] != 0;
            }
        };
        kolumny("UDZ", d.udzial);
        kolumny("PRZ", d.przychod);
        kolumny("KOS", d.koszty);
        // The contributions of the other business were entered up to 2021 only.
        if (rok <= 2021) {
            kolumny("ZUS", d.skladkiSpoleczne);
            kolumny("ZD", d.skladkiZdrowotne);
        }
        if (!wpisana) continue;
        const std::string forma =
            ALLTRIM(n == 1 ? podstawy::Wspolnik::D1FORMA() : podstawy::Wspolnik::D2FORMA());
        const std::string nazwa = o.maPole(p + "NAZWA") ? ALLTRIM(o.pole(p + "NAZWA").jakoTekst()) : std::string();
        const std::string nip = o.maPole(p + "NIP") ? ALLTRIM(o.pole(p + "NIP").jakoTekst()) : std::string();
        d.nazwa = !nazwa.empty() ? nazwa : !nip.empty() ? "NIP " + nip : "inna działalność " + std::to_string(n);
        if (forma == (liniowy ? "PIT5L" : "PIT5"))
            inne.push_back(std::move(d));
        else
            pominiete.push_back(d.nazwa + " (" + nazwaFormyInnejDzialalnosci(forma) + ")");
    }
    return inne;
}

// The figures of the partner on the current row of WSPOLNIK for the advance of the month.
DaneZaliczki daneWspolnika(const ObszarRoboczy& o, bool liniowy, int rok, int miesiac, std::string& brakDanych,
                           std::string& uwaga, std::vector<std::string>& pominiete)
{
    DaneZaliczki d;
    d.rok = rok;
    d.miesiac = miesiac;
    d.liniowy = liniowy;
    d.kwartalnie = liczbaPola(o, "POD_OKRES") == 1;
    // ULGA holds the opposite of its box: a ticked "Ulga podatkowa" is stored as .F.
    d.kwotaZmniejszajaca = !logicznePola(o, "ULGA");
    for (int m = 1; m <= 12; ++m)
        d.udzial[static_cast<std::size_t>(m - 1)] = liczbaPola(o, "UDZIAL" + dwieCyfry(m));
    // A damaged number the advance is computed from (the partner's shares and other businesses'
    // figures up to the month, the period, the year's scale) leaves it none, the field named.
    std::string uszkodzone;
    const auto sprawdz = [&](const std::string& nazwa) {
        if (uszkodzone.empty() && o.maPole(nazwa)) uszkodzone = odmowaPolaLiczbowego(o, nazwa);
    };
    sprawdz("POD_OKRES");
    for (int m = 1; m <= miesiac && m <= 12; ++m) {
        sprawdz("UDZIAL" + dwieCyfry(m));
        for (const char* inna : {"D1", "D2"})
            for (const char* kolumna : {"UDZ", "PRZ", "KOS", "ZUS", "ZD"})
                sprawdz(std::string(inna) + kolumna + dwieCyfry(m));
    }
    if (uszkodzone.empty() && !liniowy) uszkodzone = podstawy::PodatekDochodowy::odmowaSkali(rok);
    if (uszkodzone.empty() && liniowy) uszkodzone = odmowaLimituZdrowotnych(rok, miesiac);
    if (!uszkodzone.empty()) {
        brakDanych = uszkodzone + ". Zaliczka nie została wyliczona.";
        return d;
    }
    // The partner's own contributions paid in each month, as the row's setting of when they
    // are paid says; those booked into the tax book are among its costs already.
    const bool spoleczneWKsiedze = logicznePola(o, "PKPIR");
    const bool zdrowotneWKsiedze = logicznePola(o, "PKPIR_Z");
    // Up to 2021 the health contribution came off the tax on either form, from 2022 off the
    // income on the flat tax only.
    const bool zdrowotneOdPodatku = rok < 2022;
    if (!spoleczneWKsiedze || ((liniowy || zdrowotneOdPodatku) && !zdrowotneWKsiedze)) {
        const SkladkiZaplacone skladki = skladkiZaplaconeWspolnika(rok);
        // An insured month without its contribution rates, paid within the advance's period,
        // has no contributions to deduct: the form says so rather than give an advance that
        // leaves them out.
        if (const std::string bez = skladki.bezStawekDo(miesiac, rok); !bez.empty())
            brakDanych = "Brak stawek składek ZUS za miesiące: " + bez +
                         ". Nie można odliczyć składek, więc zaliczka nie została wyliczona.";
        // Nor are contributions of a month whose stored table holds a damaged value.
        if (const std::string bez = skladki.uszkodzoneDo(miesiac, rok); !bez.empty() && brakDanych.empty())
            brakDanych = bez + " Nie można odliczyć składek, więc zaliczka nie została wyliczona.";
        // A health contribution of the flat tax not computed (its month's form the lump sum,
        // whose base follows a revenue that cannot be read): not deducted at a guess either.
        if (const std::string bez = skladki.brakZdrowotnejDo(miesiac, rok);
            !bez.empty() && liniowy && !zdrowotneOdPodatku && brakDanych.empty())
            brakDanych = bez + " Nie można odliczyć składek, więc zaliczka nie została wyliczona.";
        uwaga = skladki.grudzienNieodliczony;
        d.skladkiSpoleczne = skladki.spoleczne;
        if (liniowy && !zdrowotneOdPodatku) d.skladkiZdrowotne = skladki.zdrowotne;
        if (zdrowotneOdPodatku) d.zdrowotneOdPodatku = skladki.zdrowotneOdPodatku;
    }
    if (liniowy) d.limitZdrowotnych = limitOdliczeniaZdrowotnych(rok, miesiac);
    // Health contributions to deduct up to a limit nobody gave for the year (no WSPLAC row of
    // the month with it, a year past the announced amounts): no advance rather than a guess.
    const bool zdrowotneDoOdliczenia =
        std::any_of(d.skladkiZdrowotne.begin(), d.skladkiZdrowotne.begin() + std::clamp(miesiac, 1, 12),
                    [](double k) { return k > 0; });
    if (liniowy && !zdrowotneOdPodatku && zdrowotneDoOdliczenia && d.limitZdrowotnych <= 0 && brakDanych.empty())
        brakDanych = "Brak limitu odliczenia składek zdrowotnych za " + std::to_string(rok) +
                     " r. (tabela stawek składek ZUS, miesiąc " + dwieCyfry(miesiac) + "." + std::to_string(rok) +
                     "). Zaktualizuj program, aby uzupełnić stawki. Zaliczka nie została wyliczona.";
    d.inneDzialalnosci = inneDzialalnosciWspolnika(o, liniowy, rok, pominiete);
    return d;
}

} // namespace

std::string odmowaLimituZdrowotnych(int rok, int miesiac)
{
    if (rok < 2022) return {};
    const int poprzedni = SELECT();
    std::string odmowa;
    try {
        if (XQL("FROM WSPLAC WHERE ROK={1} AND MIESIAC={2}", rok, miesiac)) {
            odmowa = odmowaPolaLiczbowego(biezacyObszar(), "MAX_ODL_Z");
            XQLCLOSE();
        }
    } catch (const std::exception&) {
        XQLCLOSE();
    }
    DBSELECTAREA(poprzedni);
    return odmowa;
}

double limitOdliczeniaZdrowotnych(int rok, int miesiac)
{
    if (rok < 2022) return 0;
    const int poprzedni = SELECT();
    double limit = 0;
    try {
        if (XQL("FROM WSPLAC WHERE ROK={1} AND MIESIAC={2}", rok, miesiac)) {
            limit = liczbaPola(biezacyObszar(), "MAX_ODL_Z");
            XQLCLOSE();
        }
    } catch (const std::exception&) {
        XQLCLOSE();
    }
    DBSELECTAREA(poprzedni);
    if (limit > 0) return limit;
    // The amounts announced for the years (art. 26 ust. 1 pkt 2b and art. 22 ust. 1bb of the act).
    // A later year's amount is not known here: 0, which leaves the advance none.
    static const std::pair<int, double> ustawowe[] = {
        {2022, 8700}, {2023, 10200}, {2024, 11600}, {2025, 12900}, {2026, 14100}};
    for (const auto& [r, kwota] : ustawowe)
        if (rok == r) return kwota;
    return 0;
}

ZaliczkaPit obliczZaliczke(const DaneZaliczki& d)
{
    const int m = std::clamp(d.miesiac, 1, 12);
    // The advances of the earlier periods as they were due: each the tax to its month less
    // what was due before it, never below 0; a month of loss owes nothing and takes nothing
    // back.
    double zaplacone = 0;
    for (int k = 1; k < m; ++k) {
        if (d.kwartalnie && k % 3 != 0) continue;
        zaplacone += std::max(0.0, podatekDoMiesiaca(d, k).podatek - zaplacone);
    }
    ZaliczkaPit z = podatekDoMiesiaca(d, m);
    z.wczesniej = zaplacone;
    z.doZaplaty = std::max(0.0, z.podatek - zaplacone);
    return z;
}

void URUCHOMPIT5(const Wartosc&)
{
    otworz(Rodzaj::pit5);
}
void URUCHOMPIT5L(const Wartosc&)
{
    otworz(Rodzaj::pit5l);
}
void URUCHOMPIT4(const Wartosc&)
{
    otworz(Rodzaj::pit4);
}

void PrzeczytajForm(int miesiac, std::optional<long> rekord)
{
    FormularzPit& f = biezacyPit();
    if (f.rodzaj == Rodzaj::brak) return;
    const Rodzaj r = f.rodzaj;
    f = FormularzPit{};
    f.rodzaj = r;
    f.rok = rokKsiegowy();
    f.miesiac = miesiac;
    if (r == Rodzaj::pit4) {
        f.wczytany = true;
        return;
    }
    if (!rekord) return;
    const int poprzedni = SELECT();
    if (OTWORZZBIOR("WSPOLNIK", Wartosc(), false) > 0) {
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(static_cast<std::uint32_t>(*rekord));
        if (!o.eof()) {
            auto t = [&](const char* n) { return o.maPole(n) ? ALLTRIM(o.pole(n).jakoTekst()) : std::string(); };
            f.podatnik = ALLTRIM(t("IMIE") + " " + t("NAZWISKO"));
            f.nip = t("NIP");
            f.pesel = t("PESEL");
            DaneZaliczki d =
                daneWspolnika(o, r == Rodzaj::pit5l, f.rok, miesiac, f.brakDanych, f.uwaga, f.pominieteDzialalnosci);
            for (const auto& inna : d.inneDzialalnosci)
                f.inneDzialalnosci.push_back(inna.nazwa);
            try {
                for (int m = 1; m <= miesiac && m <= 12; ++m)
                    d.dochodKsiazki[static_cast<std::size_t>(m - 1)] = dochodKsiazkiWMiesiacu(m);
            } catch (const BladWykonania& e) {
                // A damaged amount of the book: no advance rather than one without it.
                if (f.brakDanych.empty()) f.brakDanych = std::string(e.what()) + " Zaliczka nie została wyliczona.";
            }
            f.kwartalnie = d.kwartalnie;
            f.kwotaZmniejszajaca = d.kwotaZmniejszajaca;
            f.udzial = miesiac >= 1 && miesiac <= 12 ? d.udzial[static_cast<std::size_t>(miesiac - 1)] : 0;
            f.zaliczka = obliczZaliczke(d);
            f.wczytany = true;
        }
        ZAMKNIJZBIOR();
    }
    DBSELECTAREA(poprzedni);
}

std::string DRUKUJFORMULARZ(bool)
{
    if (jestBiezacaEDeklaracja()) return drukujBiezacaEDeklaracje();
    const FormularzPit& f = biezacyPit();
    if (f.rodzaj == Rodzaj::brak || !f.wczytany) {
        ZmiennePubliczne::ustaw("cDrukPDFNazwaPliku", Wartosc(std::string()));
        return {};
    }
    const std::string okres = std::to_string(f.rok) + "-" + (f.miesiac < 10 ? "0" : "") + std::to_string(f.miesiac);
    std::string symbol = f.rodzaj == Rodzaj::pit5 ? "PIT-5" : f.rodzaj == Rodzaj::pit5l ? "PIT-5L" : "PIT-4";
    std::string s = "<html><body style=\"font-family:sans-serif; font-size:10pt\"><h2>" + symbol +
                    "</h2><p>Okres: " + okres + "</p>";
    if (f.rodzaj == Rodzaj::pit4) {
        s += "<p>Zaliczki pobrane od pracowników: brak danych płacowych w programie.</p>";
    } else {
        s += "<p>Podatnik: " + htmlPit(f.podatnik) + "<br>NIP: " + htmlPit(f.nip) +
             "<br>Udział: " + PROCENT(f.udzial, 2) + (f.kwartalnie ? "<br>Zaliczki kwartalne" : "") + "</p>";
    }
    if (f.rodzaj != Rodzaj::pit4 && !f.brakDanych.empty()) {
        s += "<p><b>" + htmlPit(f.brakDanych) + "</b></p>";
    } else if (f.rodzaj != Rodzaj::pit4) {
        const bool liniowy = f.rodzaj == Rodzaj::pit5l;
        auto wiersz = [](const std::string& nazwa, double kwota, bool wyrozniony = false) {
            const std::string k = KWOTA(kwota);
            return "<tr><td>" + (wyrozniony ? "<b>" + nazwa + "</b>" : nazwa) + "</td><td align=\"right\">" +
                   (wyrozniony ? "<b>" + k + "</b>" : k) + "</td></tr>";
        };
        // Up to 2021 the forms take the health contribution off the tax, from 2022 the flat
        // tax's off the income.
        const bool zdrowotneOdPodatku = f.rok < 2022;
        const std::string podatek = liniowy
                                        ? "Podatek 19% od początku roku"
                                        : std::string("Podatek według skali od początku roku") +
                                              (f.kwotaZmniejszajaca ? " (po odliczeniu kwoty zmniejszającej podatek)"
                                                                    : " (bez kwoty zmniejszającej podatek)");
        // The other businesses taxed together with this one: each one's income from January.
        std::string inne;
        if (!f.inneDzialalnosci.empty()) {
            inne = wiersz("w tym z tej działalności", f.zaliczka.dochodTejDzialalnosci);
            for (std::size_t n = 0; n < f.inneDzialalnosci.size() && n < f.zaliczka.dochodInnych.size(); ++n)
                inne += wiersz("w tym z innej działalności: " + htmlPit(f.inneDzialalnosci[n]),
                               f.zaliczka.dochodInnych[n]);
        }
        s += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">" +
             wiersz("Dochód od początku roku", f.zaliczka.dochod) + inne +
             wiersz("Składki na ubezpieczenia społeczne odliczone od dochodu", f.zaliczka.skladkiSpoleczne) +
             (liniowy && !zdrowotneOdPodatku
                  ? wiersz("Składki na ubezpieczenie zdrowotne odliczone od dochodu", f.zaliczka.skladkiZdrowotne)
                  : std::string()) +
             wiersz("Podstawa opodatkowania", f.zaliczka.podstawa) +
             (zdrowotneOdPodatku ? wiersz(podatek, f.zaliczka.podatekOdPodstawy) +
                                       wiersz("Składki na ubezpieczenie zdrowotne odliczone od podatku",
                                              f.zaliczka.zdrowotneOdPodatku) +
                                       wiersz("Podatek należny od początku roku", f.zaliczka.podatek)
                                 : wiersz(podatek, f.zaliczka.podatek)) +
             wiersz("Zaliczki za poprzednie okresy", f.zaliczka.wczesniej) +
             wiersz("Do zapłaty", f.zaliczka.doZaplaty, true) + "</table>";
        for (const std::string& pominieta : f.pominieteDzialalnosci)
            s += "<p>Inna działalność " + htmlPit(pominieta) +
                 " jest opodatkowana odrębnie i nie wchodzi do tej zaliczki.</p>";
        if (!f.uwaga.empty()) s += "<p><b>" + htmlPit(f.uwaga) + "</b></p>";
    }
    s += "</body></html>";
    std::string tytul = symbol + " " + okres;
    if (!f.podatnik.empty()) tytul += " " + f.podatnik;
    if (!f.pesel.empty()) tytul += " " + f.pesel;
    return drukujDokumentPdf(tytul, s);
}

void ZAMKNIJFORMULARZJAKJEST()
{
    zamknijBiezacaEDeklaracje();
    zamknijFormularzBiezacy();
    biezacyPit() = FormularzPit{};
}

BlokPrzelewu FormPrzyciskPrzelew()
{
    const FormularzPit f = biezacyPit();
    // Another form than an income-tax one (the contribution declaration) answers for itself.
    if (!f.wczytany)
        if (const BlokPtr inny = przyciskPrzelewuBiezacego()) return [inny] { return (*inny)({}); };
    // PIT-4 has no payroll data here: no transfer, so no amount is claimed.
    if (!f.wczytany || f.rodzaj == Rodzaj::pit4 || f.rodzaj == Rodzaj::brak) return {};
    // Without a figure it needs the form claims no amount.
    if (!f.brakDanych.empty()) return {};
    return [f] { return Wartosc{Wartosc(f.zaliczka.doZaplaty), Wartosc(f.nip)}; };
}

std::string uwagiKwotyFormularza()
{
    const FormularzPit& f = biezacyPit();
    if (!f.wczytany || f.rodzaj == Rodzaj::pit4 || f.rodzaj == Rodzaj::brak) return {};
    return f.brakDanych.empty() ? f.uwaga : f.brakDanych;
}

} // namespace jx
