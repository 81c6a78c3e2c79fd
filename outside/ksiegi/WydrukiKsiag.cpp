#include "WydrukiKsiag.h"

#include "BladWykonania.h"
#include "Drukarka.h"
#include "EwidencjaVat.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "SkladkiZaplacone.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace jx {

namespace {

using Z = ZmiennePubliczne;

int rokKsiegowy()
{
    return Z::istnieje("RokKsiegowy") ? static_cast<int>(Z::pobierz("RokKsiegowy").liczbaLubZero()) : 0;
}

std::string dwieCyfry(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string okres(int miesiac)
{
    return std::to_string(rokKsiegowy()) + "-" + dwieCyfry(miesiac);
}

// Every number of a row these lists sum or choose by: a damaged one stops the list naming it.
double liczba(const ObszarRoboczy& o, const std::string& nazwa)
{
    return liczbaDoSumy(o, nazwa);
}

std::string tekst(const ObszarRoboczy& o, const std::string& nazwa)
{
    return o.maPole(nazwa) ? ALLTRIM(o.pole(nazwa).jakoTekst()) : std::string();
}

std::int64_t grosze(const ObszarRoboczy& o, const std::string& nazwa)
{
    return groszeDoSumy(o, nazwa);
}

// The fields a pass over the year's documents chooses its rows by, found once in the table's
// layout, and the whole numbers their bytes plainly hold.
struct PolaWyboru {
    const SilnikTabeli* tabela = nullptr;
    const PoleTabeli* rok = nullptr;
    const PoleTabeli* miesiac = nullptr;
    const PoleTabeli* ksiega = nullptr;

    void dla(const SilnikTabeli& t)
    {
        if (&t == tabela) return;
        tabela = &t;
        rok = opisPola(t, "ROK");
        miesiac = opisPola(t, "MIES_KS");
        ksiega = opisPola(t, "KSIEGA");
    }
    // A field the table lacks reads 0, as liczbaDoSumy reads it; none for a number not plainly
    // whole (blank, a fraction, damaged) or a field of no number, which the full reading decides.
    static std::optional<std::int64_t> liczba(const char* rekord, const PoleTabeli* p)
    {
        return p ? liczbaCalkowitaPola(rekord, *p) : 0;
    }
};

// Whether a pass wants the document whose record bytes these are: false only when its rule,
// read from plainly written numbers, passes it over (the rest goes to the pass, which reads
// every number it decides by and refuses a damaged one).
using WyborDokumentu = std::function<bool(const PolaWyboru&, const char*)>;

// Walks the year's posted documents; the work area that was selected is selected again.
// The table is read in record order; with wybor, a document it passes over is never read field
// by field.
void dlaDokumentow(const std::function<void(const ObszarRoboczy&)>& f, const WyborDokumentu& wybor = {})
{
    const int poprzedni = SELECT();
    const int rok = rokKsiegowy();
    PolaWyboru pola;
    const Wartosc w[] = {Wartosc(rok)};
    przejdzZapytanie(
        "FROM DZIENNIK WHERE ROK={1}", Argumenty(w, 1), {"ROK", "MIES_KS", "KSIEGA"},
        [&](const SilnikTabeli& t, const char* r) {
            pola.dla(t);
            // Another year's document, its year plainly written: the condition passes it over.
            // A year not plainly written is the condition's to read (and refuse when damaged).
            if (pola.rok) {
                const auto y = PolaWyboru::liczba(r, pola.rok);
                if (!y) return true;
                if (*y != rok) return false;
            }
            return !wybor || wybor(pola, r);
        },
        [&](ObszarRoboczy& o) { f(o); });
    DBSELECTAREA(poprzedni);
}

// The same walk in the order of the documents' tag (year, counterparty, number, date), as a
// query of the year gives it: for a list printed in that order.
void dlaDokumentowWgKontrahentow(const std::function<void(const ObszarRoboczy&)>& f)
{
    const int poprzedni = SELECT();
    if (XQL("FROM DZIENNIK WHERE ROK={1}", rokKsiegowy())) {
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        while (XQLNEXT())
            f(biezacyObszar());
    }
    DBSELECTAREA(poprzedni);
}

// The rows that wiersz makes of the year's documents (false: the document is not one of them),
// in the order the books are kept: by the entry's date, then by the order of entry.
template <typename T>
std::vector<T> wKolejnosciDat(const std::function<bool(const ObszarRoboczy&, T&)>& wiersz,
                              const WyborDokumentu& wybor = {})
{
    struct Wpis {
        Data data;
        std::uint32_t rekord;
        T wiersz;
    };
    std::vector<Wpis> wpisy;
    dlaDokumentow(
        [&](const ObszarRoboczy& o) {
            Wpis w{o.maPole("DATA") ? o.pole("DATA").jakoData() : Data(), o.numerRekordu(), T{}};
            if (wiersz(o, w.wiersz)) wpisy.push_back(std::move(w));
        },
        wybor);
    std::sort(wpisy.begin(), wpisy.end(),
              [](const Wpis& a, const Wpis& b) { return a.data != b.data ? a.data < b.data : a.rekord < b.rekord; });
    std::vector<T> lista;
    for (auto& w : wpisy)
        lista.push_back(std::move(w.wiersz));
    return lista;
}

PozycjaWydruku pozycja(const ObszarRoboczy& o)
{
    PozycjaWydruku p;
    const Data d = o.maPole("DATA") ? o.pole("DATA").jakoData() : Data();
    p.data = tekstDatyWydruku(d);
    p.numer = tekst(o, "NUMER_DOK");
    p.kontrahent = tekst(o, "NAZWA_PEL");
    if (p.kontrahent.empty()) p.kontrahent = tekst(o, "NAZWA_SKR");
    p.nip = tekst(o, "NIP");
    return p;
}

std::string h(const std::string& t)
{
    return QString::fromStdString(t).toHtmlEscaped().toStdString();
}

std::string kw(std::int64_t g)
{
    return KWOTA(zGroszy(g));
}

// A page: the title, the period, a table with the headings, its rows and a sums row; the text
// below it is rich text.
StronaTabeli strona(std::string tytul, std::string podtytul, std::vector<std::string> naglowki,
                    std::vector<std::vector<std::string>> wiersze, std::vector<std::string> suma,
                    std::string stopka = {})
{
    return {std::move(tytul),  std::move(podtytul), std::move(naglowki),
            std::move(wiersze), std::move(suma),     std::move(stopka)};
}

constexpr int PIERWSZA_KOLUMNA = 7;
constexpr int KOLUMN = 10; // 7 to 16

// The positions of the fields K_7 to K_16 in the table a pass reads, found once.
class PolaKsiazki {
public:
    const std::array<int, KOLUMN>& dla(const ObszarRoboczy& o)
    {
        if (&o.tabela() != tabela_) {
            tabela_ = &o.tabela();
            for (int i = 0; i < KOLUMN; ++i)
                pozycje_[static_cast<std::size_t>(i)] = o.pozycjaPola("K_" + std::to_string(PIERWSZA_KOLUMNA + i));
        }
        return pozycje_;
    }

private:
    const SilnikTabeli* tabela_ = nullptr;
    std::array<int, KOLUMN> pozycje_{};
};

// The columns 7 to 16 of a row; the totals columns are computed, whatever the row holds:
// 9 (total revenue) is 7 + 8, 14 (total expenses) is 12 + 13.
std::vector<std::int64_t> kolumnyKsiazki(const ObszarRoboczy& o, PolaKsiazki& pola)
{
    const auto& pozycje = pola.dla(o);
    std::vector<std::int64_t> k(KOLUMN);
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = groszeDoSumy(o, pozycje[i]);
    k[9 - PIERWSZA_KOLUMNA] = k[7 - PIERWSZA_KOLUMNA] + k[8 - PIERWSZA_KOLUMNA];
    k[14 - PIERWSZA_KOLUMNA] = k[12 - PIERWSZA_KOLUMNA] + k[13 - PIERWSZA_KOLUMNA];
    return k;
}

// A book's rows: the document is in the book (column KSIEGA 7 to 17).
bool wKsiazce(std::int64_t ksiega)
{
    return ksiega >= 7 && ksiega <= 17;
}

bool wKsiazce(const ObszarRoboczy& o)
{
    const double k = liczba(o, "KSIEGA");
    return k >= 7 && k <= 17;
}

// Revenue is columns 7 and 8, costs columns 10 to 13.
std::int64_t przychod(const std::vector<std::int64_t>& k)
{
    return k[0] + k[1];
}
std::int64_t koszty(const std::vector<std::int64_t>& k)
{
    return k[3] + k[4] + k[5] + k[6];
}

// The VAT month of a row of its register (EwidencjaVat reads the selected row).
bool wMiesiacuVat(int miesiac, bool sprzedaz)
{
    const char* strona = sprzedaz ? "S" : "Z";
    return EwidencjaVat::rokVat(strona) == rokKsiegowy() && EwidencjaVat::miesiacVat(strona) == miesiac;
}

constexpr std::array<const char*, 11> NETTO = {"NETTO22", "NETTO12", "NETTO07", "NETTO03",   "NETTO81", "NETTO82",
                                               "NETTO83", "NETTO84", "NETTO0",  "NETTOZWOL", "NETTO_NP"};
constexpr std::array<const char*, 8> VAT = {"VAT22", "VAT12", "VAT07", "VAT03", "VAT81", "VAT82", "VAT83", "VAT84"};

std::vector<PozycjaWydruku> pozycjeVat(int miesiac, bool sprzedaz)
{
    return wKolejnosciDat<PozycjaWydruku>([&](const ObszarRoboczy& o, PozycjaWydruku& p) {
        if (!wMiesiacuVat(miesiac, sprzedaz)) return false;
        p = pozycja(o);
        std::int64_t netto = 0, vat = 0;
        for (const char* n : NETTO)
            netto += grosze(o, n);
        for (const char* v : VAT)
            vat += grosze(o, v);
        p.kwoty = {netto, vat, netto + vat};
        return true;
    });
}

// The lump-sum rates of the year's ROK row by slot (1 to 10; slot 5 has none). A damaged rate
// is no rate, and is named in uszkodzone (table, field and row), so that no tax is computed
// without it and the user learns which one to mend.
struct StawkiRyczaltu {
    std::array<double, 11> stawki{};
    std::string uszkodzone;
    double operator[](std::size_t slot) const { return stawki[slot]; }
};

StawkiRyczaltu stawkiRyczaltu()
{
    StawkiRyczaltu s;
    const int poprzedni = SELECT();
    if (XQL("FROM ROK WHERE ROK_KS={1}", rokKsiegowy())) {
        if (XQLNEXT()) {
            const ObszarRoboczy& o = biezacyObszar();
            for (int slot = 1; slot <= 10; ++slot) {
                if (slot == 5) continue;
                const std::string pole = "STAWKAR" + std::to_string(slot < 5 ? slot : slot - 1);
                if (!o.maPole(pole)) continue;
                if (const std::string odmowa = odmowaPolaLiczbowego(o, pole); !odmowa.empty())
                    s.uszkodzone += (s.uszkodzone.empty() ? "" : " ") + odmowa + ".";
                else
                    s.stawki[static_cast<std::size_t>(slot)] = o.pole(pole).liczbaLubZero();
            }
        }
        XQLCLOSE();
    }
    DBSELECTAREA(poprzedni);
    return s;
}

using PrzychodRyczaltu = std::array<std::int64_t, 11>;

// Revenue per slot of each month of the year (index 0 January), in grosze (K_7 holds slot 1
// ... K_16 slot 10).
std::array<PrzychodRyczaltu, 12> przychodRyczaltuWMiesiacach()
{
    std::array<PrzychodRyczaltu, 12> miesiace{};
    dlaDokumentow([&](const ObszarRoboczy& o) {
        const int m = static_cast<int>(liczba(o, "MIES_KS"));
        if (liczba(o, "KSIEGA") == 0 || m < 1 || m > 12) return;
        for (int slot = 1; slot <= 10; ++slot)
            miesiace[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(slot)] +=
                grosze(o, "K_" + std::to_string(6 + slot));
    });
    return miesiace;
}

// Revenue per slot of the months od..do, in grosze.
PrzychodRyczaltu przychodRyczaltu(int od, int doMiesiaca)
{
    const auto miesiace = przychodRyczaltuWMiesiacach();
    PrzychodRyczaltu suma{};
    for (int m = std::max(od, 1); m <= std::min(doMiesiaca, 12); ++m)
        for (std::size_t slot = 1; slot <= 10; ++slot)
            suma[slot] += miesiace[static_cast<std::size_t>(m - 1)][slot];
    return suma;
}

struct Udzialowiec {
    std::string nazwa;
    std::array<double, 12> udzial{};
    SkladkiZaplacone skladki;
};

// A company that keeps the tax book takes the owners' contributions off its income-tax
// advances; the revenue register it keeps beside it (private rental) takes none of them again.
bool ksiazkaPrzychodow()
{
    const Wartosc f = Z::istnieje("oFirma") ? Z::pobierz("oFirma") : Wartosc();
    return f.jestObiektem() && f.obiekt() && f.obiekt()->wyslij("pkpir", {}).jakoLogiczna();
}

// The partners as the period closing counts them: table order, co-operating persons left out.
// The contributions paid (a run through the payroll tables) are gathered only for the partner
// at position zeSkladkami (from 1; 0: none), the one whose tax is asked for.
std::vector<Udzialowiec> wspolnicyRyczaltu(int zeSkladkami)
{
    std::vector<Udzialowiec> lista;
    const int poprzedni = SELECT();
    if (OTWORZZBIOR("WSPOLNIK", Wartosc(), false) > 0) {
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin(1)) {
            if (o.usuniety() || tekst(o, "KOD_T_UB").rfind("0511", 0) == 0) continue;
            Udzialowiec u;
            u.nazwa = ALLTRIM(tekst(o, "IMIE") + " " + tekst(o, "NAZWISKO"));
            for (int m = 1; m <= 12; ++m)
                u.udzial[static_cast<std::size_t>(m - 1)] = liczba(o, "UDZIAL" + dwieCyfry(m));
            if (static_cast<int>(lista.size()) + 1 == zeSkladkami && !ksiazkaPrzychodow())
                u.skladki = skladkiZaplaconeWspolnika(rokKsiegowy());
            lista.push_back(std::move(u));
        }
        ZAMKNIJZBIOR();
    }
    DBSELECTAREA(poprzedni);
    return lista;
}

bool kwartalnie(int miesiac)
{
    const int kwartal = (miesiac - 1) / 3 + 1;
    if (!Z::istnieje("Ryczalt_KW")) return false;
    const Wartosc kw = Z::pobierz("Ryczalt_KW");
    if (!kw.jestTablica() || kw.tablica()->size() < static_cast<std::size_t>(kwartal)) return false;
    const Wartosc& w = (*kw.tablica())[static_cast<std::size_t>(kwartal - 1)];
    return w.jestLogiczna() && w.logiczna();
}

// A partner's lump-sum tax of a period (a month, or a quarter settled quarterly) as the
// lump-sum act gives it: the revenue at the partner's share of each month, less the social
// contributions and (from 2022) half of the health contribution the partner paid in the
// period, and less what earlier periods of the year could not take off for want of revenue.
// Each rate is a base of its own: its revenue of the period with the reductions that earlier
// periods at that rate could not take (a correction larger than the period's revenue at its
// rate reduces the revenue at that rate of the next periods), never below 0, so one rate's
// correction never lowers another rate's tax. The contributions come off the revenue of the
// highest rate first, which leaves the partner the least tax. The base of each rate and the
// tax of each rate are rounded to whole zloty (the tax ordinance's art. 63 par. 1 rounds bases
// and tax amounts so) and the rates' taxes are added, as the annual lump-sum return takes the
// tax rate by rate.
struct StawkaPodatku {
    double stawka = 0;                      // per cent
    std::int64_t zmniejszenieWczesniej = 0; // grosze, the reductions of earlier periods taken here
    std::int64_t zmniejszenieDalej = 0;     // grosze, the reduction left for the next periods
    double podstawa = 0;                    // whole zloty
    double podatek = 0;                     // whole zloty
};
struct PodatekRyczaltowy {
    std::int64_t przychod = 0;         // grosze, at the partner's share
    std::int64_t odliczone = 0;        // grosze, the contributions taken off
    std::int64_t przeniesione = 0;     // grosze, the contributions left for the next periods
    double podstawa = 0;               // whole zloty, all rates together
    double podatek = 0;                // whole zloty
    std::vector<StawkaPodatku> stawki; // from the highest rate
    std::string brakDanych;            // why the tax could not be computed; empty when it was
    std::string uwaga;                 // what the tax leaves out, and why; empty when nothing
};

// The register columns (by their number, slot 1 is column 7) holding revenue in the months up to
// miesiac while the year has no rate for them; "" when every such revenue has its rate.
std::string kolumnyBezStawki(const std::array<PrzychodRyczaltu, 12>& przychody, int miesiac,
                             const StawkiRyczaltu& stawki)
{
    std::string lista;
    for (std::size_t slot = 1; slot <= 10; ++slot) {
        if (slot == 5 || stawki[slot] != 0) continue; // slot 5 has no rate of its own
        bool jest = false;
        for (int m = 1; m <= std::clamp(miesiac, 0, 12); ++m)
            jest = jest || przychody[static_cast<std::size_t>(m - 1)][slot] != 0;
        if (jest) lista += (lista.empty() ? "" : ", ") + std::to_string(6 + slot);
    }
    return lista;
}

PodatekRyczaltowy podatekRyczaltowy(const Udzialowiec& w, int miesiac, const StawkiRyczaltu& stawki)
{
    const int rok = rokKsiegowy();
    const auto przychody = przychodRyczaltuWMiesiacach();
    std::vector<std::size_t> sloty;
    for (std::size_t slot = 1; slot <= 10; ++slot)
        if (stawki[slot] != 0) sloty.push_back(slot);
    std::stable_sort(sloty.begin(), sloty.end(), [&](std::size_t a, std::size_t b) { return stawki[a] > stawki[b]; });
    PodatekRyczaltowy wynik;
    std::int64_t przeniesione = 0;
    PrzychodRyczaltu zmniejszenia{}; // per slot, grosze below 0 the earlier periods left
    for (int od = 1; od <= miesiac;) {
        const int koniec = kwartalnie(od) ? (od - 1) / 3 * 3 + 3 : od;
        PrzychodRyczaltu przychod{};
        std::int64_t spoleczne = 0, zdrowotne = 0;
        for (int m = od; m <= koniec; ++m) {
            const auto i = static_cast<std::size_t>(m - 1);
            for (std::size_t slot : sloty)
                przychod[slot] += naGrosze(zGroszy(przychody[i][slot]) * w.udzial[i] / 100);
            spoleczne += naGrosze(w.skladki.spoleczne[i]);
            zdrowotne += naGrosze(w.skladki.zdrowotne[i]);
        }
        const std::int64_t polowaZdrowotnej = rok >= 2022 ? naGrosze(zGroszy(zdrowotne) / 2) : 0;
        std::int64_t doOdliczenia = przeniesione + spoleczne + polowaZdrowotnej;
        wynik = PodatekRyczaltowy{};
        for (std::size_t slot : sloty) {
            StawkaPodatku s;
            s.stawka = stawki[slot];
            s.zmniejszenieWczesniej = -zmniejszenia[slot];
            const std::int64_t poZmniejszeniu = przychod[slot] + zmniejszenia[slot];
            zmniejszenia[slot] = std::min<std::int64_t>(0, poZmniejszeniu);
            s.zmniejszenieDalej = -zmniejszenia[slot];
            const std::int64_t dodatni = std::max<std::int64_t>(0, poZmniejszeniu);
            const std::int64_t odliczenie = std::min(dodatni, doOdliczenia);
            doOdliczenia -= odliczenie;
            s.podstawa = ZAOKRAGLIJ(zGroszy(dodatni - odliczenie), 0);
            s.podatek =
                ZAOKRAGLIJ(LiczbaDziesietna{wJednostkach(s.podstawa * s.stawka / 100, 4).value_or(0), 4}.liczba(), 0);
            wynik.podatek += s.podatek;
            wynik.przychod += przychod[slot];
            wynik.odliczone += odliczenie;
            wynik.podstawa += s.podstawa;
            wynik.stawki.push_back(s);
        }
        przeniesione = doOdliczenia;
        wynik.przeniesione = przeniesione;
        od = koniec + 1;
    }
    wynik.uwaga = w.skladki.grudzienNieodliczony;
    // Revenue booked in a column the year has no rate for would be taxed at 0 %: the tax is
    // none, and the columns are named with where their rates are entered.
    if (const std::string bez = kolumnyBezStawki(przychody, miesiac, stawki); !bez.empty())
        wynik.brakDanych = "Brak stawki ryczałtu roku " + std::to_string(rok) + " dla kolumn ewidencji przychodów: " +
                           bez +
                           ". Podatek nie został wyliczony. Wprowadź stawki w Kartoteki i ustawienia → Podatki → "
                           "Edycja stawek ryczałtu.";
    // A damaged rate is no rate either: named, whatever revenue its column holds.
    if (!stawki.uszkodzone.empty())
        wynik.brakDanych = "Uszkodzona stawka ryczałtu roku " + std::to_string(rok) + ": " + stawki.uszkodzone +
                           " Podatek nie został wyliczony. Popraw stawki w Kartoteki i ustawienia → Podatki → "
                           "Edycja stawek ryczałtu.";
    // Contributions of an insured month paid within the year so far that could not be
    // computed for want of their rates: a tax that leaves them out would be too high.
    if (const std::string bez = w.skladki.bezStawekDo(miesiac, rok); !bez.empty())
        wynik.brakDanych = "Brak stawek składek ZUS za miesiące: " + bez +
                           ". Nie można odliczyć składek, więc podatek nie został wyliczony.";
    // Nor those of a month whose stored table holds a damaged value.
    if (const std::string bez = w.skladki.uszkodzoneDo(miesiac, rok); !bez.empty())
        wynik.brakDanych += std::string(wynik.brakDanych.empty() ? "" : " ") + bez +
                            " Nie można odliczyć składek, więc podatek nie został wyliczony.";
    // Nor can half of a health contribution not computed for a damaged revenue come off.
    if (const std::string bez = w.skladki.brakZdrowotnejDo(miesiac, rok); !bez.empty() && rok >= 2022)
        wynik.brakDanych += std::string(wynik.brakDanych.empty() ? "" : " ") + bez +
                            " Nie można odliczyć składek, więc podatek nie został wyliczony.";
    // Up to 2021 the health contribution paid came off the tax itself, within 7.75 % of its
    // base, not half of it off the revenue: that rule is not computed here, so the tax of a
    // partner who paid one is not given rather than given wrong. Without a health
    // contribution both rules give the same tax.
    if (rok < 2022 && std::any_of(w.skladki.zdrowotne.begin(), w.skladki.zdrowotne.begin() + std::clamp(miesiac, 0, 12),
                                  [](double z) { return naGrosze(z) != 0; }))
        wynik.brakDanych += std::string(wynik.brakDanych.empty() ? "" : " ") +
                            "Do 2021 roku składkę na ubezpieczenie zdrowotne odlicza się od podatku ryczałtowego "
                            "(do 7,75% jej podstawy), a nie od przychodu: podatek nie został wyliczony.";
    return wynik;
}

// The tax of the partner at that place of the partner list for the month (the quarter it
// ends); none when there is nothing to report (no such partner, a month inside a quarter
// settled quarterly).
std::optional<PodatekRyczaltowy> rozliczenieRyczaltu(int pozycja, int miesiac)
{
    if (pozycja < 1 || miesiac < 1 || miesiac > 12 || (kwartalnie(miesiac) && miesiac % 3 != 0)) return std::nullopt;
    try {
        const auto wspolnicy = wspolnicyRyczaltu(pozycja);
        if (static_cast<std::size_t>(pozycja) > wspolnicy.size()) return std::nullopt;
        return podatekRyczaltowy(wspolnicy[static_cast<std::size_t>(pozycja - 1)], miesiac, stawkiRyczaltu());
    } catch (const BladWykonania& e) {
        // A damaged share or revenue: no tax, and why.
        PodatekRyczaltowy brak;
        brak.brakDanych = std::string(e.what()) + " Podatek nie został wyliczony.";
        return brak;
    }
}

} // namespace

std::vector<PozycjaWydruku> PlanKsiazki::pozycje() const
{
    PolaKsiazki pola;
    return wKolejnosciDat<PozycjaWydruku>(
        [&](const ObszarRoboczy& o, PozycjaWydruku& p) {
            if (!wKsiazce(o) || static_cast<int>(liczba(o, "MIES_KS")) != miesiac_) return false;
            p = pozycja(o);
            p.kwoty = kolumnyKsiazki(o, pola);
            return true;
        },
        [&](const PolaWyboru& w, const char* r) {
            const auto k = PolaWyboru::liczba(r, w.ksiega);
            if (!k) return true;
            if (!wKsiazce(*k)) return false;
            const auto m = PolaWyboru::liczba(r, w.miesiac);
            return !m || *m == miesiac_;
        });
}

std::string PlanKsiazki::drukuj()
{
    const auto lista = pozycje();
    std::vector<std::string> naglowki = {"Lp.", "Data", "Numer dowodu", "Kontrahent"};
    for (int i = 0; i < KOLUMN; ++i)
        naglowki.push_back("Kol. " + std::to_string(PIERWSZA_KOLUMNA + i));
    std::vector<std::vector<std::string>> wiersze;
    std::vector<std::int64_t> suma(KOLUMN, 0);
    for (std::size_t n = 0; n < lista.size(); ++n) {
        std::vector<std::string> w = {std::to_string(n + 1), lista[n].data, lista[n].numer, lista[n].kontrahent};
        for (int i = 0; i < KOLUMN; ++i) {
            w.push_back(kw(lista[n].kwoty[static_cast<std::size_t>(i)]));
            suma[static_cast<std::size_t>(i)] += lista[n].kwoty[static_cast<std::size_t>(i)];
        }
        wiersze.push_back(std::move(w));
    }
    std::vector<std::string> s = {"", "", "", "Razem"};
    for (auto g : suma)
        s.push_back(kw(g));
    const std::string tytul = "Podatkowa księga przychodów i rozchodów " + okres(miesiac_);
    return drukujTabelePdf(tytul,
                             strona(tytul, "Okres: " + okres(miesiac_), naglowki, std::move(wiersze), s,
                                    "<p>Przychód (kol. 7+8): " + kw(przychod(suma)) +
                                        "<br>Koszty (kol. 10-13): " + kw(koszty(suma)) + "</p>"),
                             true);
}

bool PlanKsiazki::drukujZalaczniki()
{
    std::vector<std::vector<std::string>> wiersze;
    dlaDokumentowWgKontrahentow([&](const ObszarRoboczy& o) {
        if (!wKsiazce(o) || static_cast<int>(liczba(o, "MIES_KS")) != miesiac_) return;
        if (!o.maPole("ZALACZNIK") || !o.pole("ZALACZNIK").jestLogiczna() || !o.pole("ZALACZNIK").logiczna()) return;
        const PozycjaWydruku p = pozycja(o);
        const std::string uid = tekst(o, "UID");
        wiersze.push_back({p.data, p.numer, p.kontrahent, uid.empty() ? p.numer : p.numer + "-" + uid});
    });
    if (wiersze.empty()) return false;
    const std::string tytul = "Podatkowa księga przychodów i rozchodów - załączniki " + okres(miesiac_);
    return !drukujTabelePdf(tytul,
                              strona(tytul, "Dokumenty z załącznikami, okres: " + okres(miesiac_),
                                     {"Data", "Numer dowodu", "Kontrahent", "Identyfikator załączników"}, wiersze, {}))
                .empty();
}

std::vector<std::int64_t> PodatkowaKsiegaSumy::sumy(bool narastajaco) const
{
    std::vector<std::int64_t> suma(KOLUMN, 0);
    const auto bierze = [&](std::int64_t m, bool ksiazka) {
        return ksiazka && m <= miesiac_ && (narastajaco || m == miesiac_) && m >= 1;
    };
    PolaKsiazki pola;
    dlaDokumentow(
        [&](const ObszarRoboczy& o) {
            const int m = static_cast<int>(liczba(o, "MIES_KS"));
            if (!bierze(m, wKsiazce(o))) return;
            const auto k = kolumnyKsiazki(o, pola);
            for (std::size_t i = 0; i < suma.size(); ++i)
                suma[i] += k[i];
        },
        // Both numbers are read for every document of the year, taken or not.
        [&](const PolaWyboru& w, const char* r) {
            const auto m = PolaWyboru::liczba(r, w.miesiac);
            const auto k = PolaWyboru::liczba(r, w.ksiega);
            return !m || !k || bierze(*m, wKsiazce(*k));
        });
    return suma;
}

std::string PodatkowaKsiegaSumy::drukuj()
{
    const auto miesiac = sumy(false);
    const auto rok = sumy(true);
    std::vector<std::vector<std::string>> wiersze;
    auto wiersz = [&](const std::string& nazwa, std::int64_t a, std::int64_t b) {
        wiersze.push_back({nazwa, kw(a), kw(b)});
    };
    if (!kompaktowe_)
        for (int i = 0; i < KOLUMN; ++i)
            wiersz("Kolumna " + std::to_string(PIERWSZA_KOLUMNA + i), miesiac[static_cast<std::size_t>(i)],
                   rok[static_cast<std::size_t>(i)]);
    wiersz("Przychód (kol. 7+8)", przychod(miesiac), przychod(rok));
    wiersz("Koszty (kol. 10-13)", koszty(miesiac), koszty(rok));
    wiersz("Dochód", przychod(miesiac) - koszty(miesiac), przychod(rok) - koszty(rok));
    const std::string tytul = "Podatkowa księga przychodów i rozchodów - sumy " + okres(miesiac_);
    return drukujTabelePdf(
        tytul, strona(tytul, "Okres: " + okres(miesiac_), {"Pozycja", "W miesiącu", "Od początku roku"}, wiersze, {}));
}

std::vector<PozycjaWydruku> PlanEwidencjiVat::pozycje() const
{
    return pozycjeVat(miesiac_, sprzedaz_);
}

std::string PlanEwidencjiVat::drukuj()
{
    const auto lista = pozycje();
    std::vector<std::vector<std::string>> wiersze;
    std::array<std::int64_t, 3> suma{};
    for (std::size_t n = 0; n < lista.size(); ++n) {
        const auto& p = lista[n];
        wiersze.push_back({std::to_string(n + 1), p.data, p.numer, p.kontrahent, p.nip, kw(p.kwoty[0]), kw(p.kwoty[1]),
                           kw(p.kwoty[2])});
        for (std::size_t i = 0; i < 3; ++i)
            suma[i] += p.kwoty[i];
    }
    const std::string tytul =
        std::string(sprzedaz_ ? "Ewidencja VAT sprzedaży " : "Ewidencja VAT zakupów ") + okres(miesiac_);
    return drukujTabelePdf(tytul,
                             strona(tytul, "Okres: " + okres(miesiac_),
                                    {"Lp.", "Data", "Numer", "Kontrahent", "NIP", "Netto", "VAT", "Brutto"}, std::move(wiersze),
                                    {"", "", "", "Razem", "", kw(suma[0]), kw(suma[1]), kw(suma[2])}),
                             true);
}

std::vector<PozycjaWydruku> PlanEwidencjiUproszczonej::pozycje() const
{
    auto lista = pozycjeVat(miesiac_, true);
    for (auto& p : lista)
        p.kwoty = {p.kwoty[2]};
    return lista;
}

std::string PlanEwidencjiUproszczonej::drukuj()
{
    const auto lista = pozycje();
    std::vector<std::vector<std::string>> wiersze;
    std::int64_t suma = 0;
    for (std::size_t n = 0; n < lista.size(); ++n) {
        wiersze.push_back(
            {std::to_string(n + 1), lista[n].data, lista[n].numer, lista[n].kontrahent, kw(lista[n].kwoty[0])});
        suma += lista[n].kwoty[0];
    }
    const std::string tytul = "Uproszczona ewidencja sprzedaży " + okres(miesiac_);
    return drukujTabelePdf(tytul, strona(tytul, "Okres: " + okres(miesiac_),
                                           {"Lp.", "Data", "Numer", "Kontrahent", "Wartość"}, std::move(wiersze),
                                           {"", "", "", "Razem", kw(suma)}));
}

std::string PlanRyczaltu::drukuj()
{
    const auto stawki = stawkiRyczaltu();
    std::vector<std::string> naglowki = {"Lp.", "Data", "Numer dowodu", "Kontrahent"};
    // A column with revenue of the month but no rate of the year is printed too, its rate
    // named as missing: the register never drops an amount it holds.
    const auto przychod = przychodRyczaltu(miesiac_, miesiac_);
    std::vector<int> sloty;
    for (int slot = 1; slot <= 10; ++slot)
        if (stawki[static_cast<std::size_t>(slot)] != 0) {
            sloty.push_back(slot);
            naglowki.push_back(PROCENT(stawki[static_cast<std::size_t>(slot)], 1));
        } else if (slot != 5 && przychod[static_cast<std::size_t>(slot)] != 0) {
            sloty.push_back(slot);
            naglowki.push_back("Kol. " + std::to_string(6 + slot) + " (brak stawki)");
        }
    std::vector<std::int64_t> suma(sloty.size(), 0);
    auto wiersze = wKolejnosciDat<std::vector<std::string>>([&](const ObszarRoboczy& o, std::vector<std::string>& w) {
        if (liczba(o, "KSIEGA") == 0 || static_cast<int>(liczba(o, "MIES_KS")) != miesiac_) return false;
        const PozycjaWydruku p = pozycja(o);
        w = {"", p.data, p.numer, p.kontrahent};
        for (std::size_t i = 0; i < sloty.size(); ++i) {
            const std::int64_t g = grosze(o, "K_" + std::to_string(6 + sloty[i]));
            suma[i] += g;
            w.push_back(kw(g));
        }
        return true;
    });
    for (std::size_t n = 0; n < wiersze.size(); ++n)
        wiersze[n][0] = std::to_string(n + 1);
    std::vector<std::string> s = {"", "", "", "Razem"};
    for (auto g : suma)
        s.push_back(kw(g));
    const std::string tytul = "Ewidencja przychodów " + okres(miesiac_);
    const std::string stopka = stawki.uszkodzone.empty() ? std::string() : "<p><b>" + h(stawki.uszkodzone) + "</b></p>";
    return drukujTabelePdf(tytul, strona(tytul, "Okres: " + okres(miesiac_), naglowki, std::move(wiersze), s, stopka), true);
}

Wartosc EwidencjaPrzychodowSumy::kwota() const
{
    const auto r = rozliczenieRyczaltu(wspolnik_, miesiac_);
    if (!r || !r->brakDanych.empty()) return {};
    return Wartosc(r->podatek);
}

std::string EwidencjaPrzychodowSumy::uwagi() const
{
    const auto r = rozliczenieRyczaltu(wspolnik_, miesiac_);
    if (!r) return {};
    return r->brakDanych.empty() ? r->uwaga : r->brakDanych;
}

std::string EwidencjaPrzychodowSumy::drukuj()
{
    const auto wspolnicy = wspolnicyRyczaltu(0);
    const std::string kto = wspolnik_ >= 1 && static_cast<std::size_t>(wspolnik_) <= wspolnicy.size()
                                ? wspolnicy[static_cast<std::size_t>(wspolnik_ - 1)].nazwa
                                : std::string();
    const auto stawki = stawkiRyczaltu();
    const auto miesiac = przychodRyczaltu(miesiac_, miesiac_);
    const auto rok = przychodRyczaltu(1, miesiac_);
    std::vector<std::vector<std::string>> wiersze;
    for (int slot = 1; slot <= 10; ++slot)
        if (stawki[static_cast<std::size_t>(slot)] != 0)
            wiersze.push_back({PROCENT(stawki[static_cast<std::size_t>(slot)], 1),
                               kw(miesiac[static_cast<std::size_t>(slot)]), kw(rok[static_cast<std::size_t>(slot)])});
        else if (slot != 5 && rok[static_cast<std::size_t>(slot)] != 0)
            wiersze.push_back({"Kol. " + std::to_string(6 + slot) + " (brak stawki)",
                               kw(miesiac[static_cast<std::size_t>(slot)]), kw(rok[static_cast<std::size_t>(slot)])});
    // The partner's tax with how it came, so the printout shows what the row and the payment
    // carry.
    std::string podatek;
    const auto r = rozliczenieRyczaltu(wspolnik_, miesiac_);
    if (r && !r->brakDanych.empty()) {
        podatek = "<p><b>" + h(r->brakDanych) + "</b></p>";
    } else if (r) {
        // Each rate with its base; a reduction of the revenue at a rate that earlier periods
        // left, or that this one leaves to the next. December ends the year: what it leaves
        // is not taken off in the year, and the contributions of a year are taken off the
        // revenue of that year only, so they do not pass to the next.
        const bool koniecRoku = miesiac_ == 12;
        std::string stawkami;
        for (const StawkaPodatku& s : r->stawki) {
            const std::string procent = " (" + PROCENT(s.stawka, 1) + ")";
            if (s.zmniejszenieWczesniej > 0)
                stawkami +=
                    "<br>Zmniejszenie przychodu z poprzednich miesięcy" + procent + ": " + kw(s.zmniejszenieWczesniej);
            stawkami += "<br>Podstawa opodatkowania" + procent + ": " + KWOTA(s.podstawa) + "<br>Podatek od stawki " +
                        PROCENT(s.stawka, 1) + ": " + KWOTA(s.podatek);
            if (s.zmniejszenieDalej > 0)
                stawkami += koniecRoku ? "<br>Zmniejszenie przychodu nieodliczone w roku" + procent + ": " +
                                             kw(s.zmniejszenieDalej) + " (nie przechodzi na następny rok)"
                                       : "<br>Zmniejszenie przychodu do odliczenia w następnych miesiącach" + procent +
                                             ": " + kw(s.zmniejszenieDalej);
        }
        podatek = "<p>Przychód " + std::string(kwartalnie(miesiac_) ? "kwartału" : "miesiąca") +
                  " według udziału: " + kw(r->przychod) + "<br>Składki odliczone od przychodu: " + kw(r->odliczone) +
                  (r->przeniesione <= 0 ? std::string()
                   : koniecRoku
                       ? "<br>Składki nieodliczone w roku: " + kw(r->przeniesione) + " (nie przechodzą na następny rok)"
                       : "<br>Składki do odliczenia w następnych miesiącach: " + kw(r->przeniesione)) +
                  stawkami + "<br>Podstawa opodatkowania razem: " + KWOTA(r->podstawa) +
                  "<br>Podatek ryczałtowy: " + ZLOTY(r->podatek) + "</p>" +
                  (r->uwaga.empty() ? std::string() : "<p><b>" + h(r->uwaga) + "</b></p>");
    }
    const std::string tytul = "Ewidencja przychodów - sumy " + okres(miesiac_) + (kto.empty() ? "" : " " + kto);
    return drukujTabelePdf(tytul, strona(tytul, "Okres: " + okres(miesiac_),
                                           {"Stawka", "W miesiącu", "Od początku roku"}, wiersze, {}, podatek));
}

} // namespace jx
