/*
 * Reads the nine lump-sum rates of a book year and translates between the stored slot of a rate,
 * its position in the list and its printed text. The rate vector doubles as a cache: an empty one
 * is filled through POBIERZSTAWKI on first use, a filled one is used as it stands. The wrappers at
 * the end copy a caller's array into such a vector and back, so calls by name share the same cache
 * rule.
 */
#include "accounting/KolumnyRyczaltu.h"

#include "accounting/BiezacyWiersz.h"

#include "FunkcjeWyrazen.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

constexpr int liczbaStawek = 9;

std::string numer(int n)
{
    return std::to_string(n);
}

// The nine rate columns of the selected area's current record; the count of those not 0.
int czytajStawki(std::vector<double>& stawki)
{
    const ObszarRoboczy& obszar = biezacyObszar();
    int ile = 0;
    // The vector's size decides how many columns are read, so it must be sized beforehand; nine
    // entries read STAWKAR1 to STAWKAR9.
    for (std::size_t n = 1; n <= stawki.size(); ++n) {
        stawki[n - 1] = obszar.pole("STAWKAR" + numer(static_cast<int>(n))).liczbaLubZero();
        if (stawki[n - 1] != 0) ++ile;
    }
    return ile;
}

bool prowadziEwidencjePrzychodow()
{
    return ZmiennePubliczne::pobierz("Ryczalt").jakoLogiczna() ||
           wiersz::czlonFirmy("ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego").jakoLogiczna();
}

std::vector<double>& zaladowane(std::vector<double>* stawki, std::vector<double>& wlasne)
{
    // The result refers to one of the two vectors, so the caller has to own wlasne and keep it
    // alive while using the rates.
    std::vector<double>& wynik = stawki ? *stawki : wlasne;
    if (wynik.empty()) POBIERZSTAWKI(wynik);
    return wynik;
}

} // namespace

int POBIERZSTAWKI(std::vector<double>& stawki, const std::string& tabela, std::optional<int> rok)
{
    // Sizing comes before every early return: a failed load still leaves nine zeros, which
    // zaladowane takes as loaded and does not query again.
    stawki.assign(liczbaStawek, 0.0);
    if (!prowadziEwidencjePrzychodow()) return 0;
    const int rokStawek = rok.value_or(wiersz::rokKsiegowy());
    if (tabela.empty() || tabela == "ROK") {
        if (!XQL("FROM ROK WHERE ROK_KS={1}", rokStawek)) return 0;
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        // The rates are read before the guard's destructor closes the query, while its record is
        // still the current one.
        return czytajStawki(stawki);
    }
    KontekstZbioru kontekst;
    if (!kontekst.otworz(tabela, Wartosc(1), rokStawek)) return 0;
    const int ile = czytajStawki(stawki);
    kontekst.zamknij();
    return ile;
}

std::vector<std::pair<std::string, double>> POBIERZSTRUKTURERYCZALTU()
{
    // The query changes the selected area, so the previous one is remembered here and selected
    // again once the guard has closed the query.
    const int poprzedni = SELECT();
    std::vector<std::pair<std::string, double>> struktura;
    if (XQL("FROM ROK WHERE ROK_KS={1}", wiersz::rokKsiegowy())) {
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        const ObszarRoboczy& obszar = biezacyObszar();
        // Yields 18 pairs in the order STAWKAR1, SUMAR1, STAWKAR2 and so on; without a row for the
        // year the list stays empty.
        for (int n = 1; n <= liczbaStawek; ++n)
            for (const char* kolumna : {"STAWKAR", "SUMAR"}) {
                const std::string nazwa = kolumna + numer(n);
                struktura.emplace_back(nazwa, obszar.pole(nazwa).jakoLiczba());
            }
    }
    DBSELECTAREA(poprzedni);
    return struktura;
}

// Slot 5 holds no rate, so the slots above it move down by one: 4 stays 4, 6 becomes 5 and 10
// becomes 9. Slot 5 and anything out of range become position 10, one past the nine rates.
double STAWKARYCZALTUBAZADOCOMBO(double slot)
{
    if (slot <= 0 || slot == 5 || slot > 10) return 10;
    if (slot > 5) return slot - 1;
    return slot;
}

// The reverse mapping: position 10 gives slot 5, and positions 5 to 9 give slots 6 to 10.
double STAWKARYCZALTUCOMBODOBAZA(double pozycja)
{
    if (pozycja == 10) return 5;
    if (pozycja >= 5) return pozycja + 1;
    return pozycja;
}

std::string STAWKARYCZALTUFORMATUJ(double slot, std::vector<double>* stawki)
{
    std::vector<double> wlasne;
    const std::vector<double>& s = zaladowane(stawki, wlasne);
    // Slot 7 becomes position 6 and reads s[5]; slot 5 becomes position 10, which lies past nine
    // rates and gives an empty text.
    const double pozycja = STAWKARYCZALTUBAZADOCOMBO(slot);
    if (pozycja <= 0 || pozycja > static_cast<double>(s.size())) return "";
    return STRTRIM(s[static_cast<std::size_t>(pozycja) - 1], std::nullopt, 1) + "%";
}

int OKRESLSTAWKERYCZALTUCOMBO(double stawka, std::vector<double>* stawki)
{
    std::vector<double> wlasne;
    const std::vector<double>& s = zaladowane(stawki, wlasne);
    // The comparison is exact and the first equal rate wins, so a rate entered twice gives the
    // lower position.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == stawka) return static_cast<int>(i) + 1;
    return 5;
}

namespace {

// The rates of an array argument as numbers (a value that is no number counts as 0).
std::vector<double> zTablicy(const Wartosc& w)
{
    // Anything but an array gives an empty vector, which makes the called function load the rates
    // itself.
    std::vector<double> stawki;
    if (w.jestTablica())
        for (const Wartosc& e : *w.tablica())
            stawki.push_back(e.jakoLiczba());
    return stawki;
}

// Writes the rates back into the caller's array, when one was given.
void doTablicy(const Wartosc& w, const std::vector<double>& stawki)
{
    if (!w.jestTablica()) return;
    // The contents are replaced inside the caller's own array, so its next call passes the loaded
    // rates and needs no query.
    Tablica& t = *w.tablica();
    t.assign(stawki.begin(), stawki.end());
}

Wartosc pobierzStawki(Argumenty a)
{
    std::vector<double> stawki;
    const Wartosc& tabela = argument(a, 1);
    // A nil year means the current book year, and a table argument that is not text means ROK.
    const Wartosc& rok = argument(a, 2);
    const int ile =
        POBIERZSTAWKI(stawki, tabela.jestTekstem() ? tabela.tekst() : "",
                      rok.jestNil() ? std::nullopt : std::optional<int>(static_cast<int>(rok.liczbaLubZero())));
    doTablicy(argument(a, 0), stawki);
    return ile;
}

Wartosc pobierzStrukture(Argumenty)
{
    auto t = std::make_shared<Tablica>();
    for (const auto& [nazwa, wartosc] : POBIERZSTRUKTURERYCZALTU())
        t->push_back(Wartosc(std::make_shared<Tablica>(Tablica{Wartosc(nazwa), Wartosc(wartosc)})));
    return Wartosc(t);
}

Wartosc formatuj(Argumenty a)
{
    std::vector<double> stawki = zTablicy(argument(a, 1));
    const std::string tekst = STAWKARYCZALTUFORMATUJ(argument(a, 0).jakoLiczba(), &stawki);
    doTablicy(argument(a, 1), stawki);
    return tekst;
}

Wartosc okresl(Argumenty a)
{
    std::vector<double> stawki = zTablicy(argument(a, 1));
    const int pozycja = OKRESLSTAWKERYCZALTUCOMBO(argument(a, 0).jakoLiczba(), &stawki);
    doTablicy(argument(a, 1), stawki);
    return pozycja;
}

} // namespace

void zarejestrujFunkcjeRyczaltu()
{
    zarejestrujFunkcje("POBIERZSTAWKI", &pobierzStawki);
    zarejestrujFunkcje("POBIERZSTRUKTURERYCZALTU", &pobierzStrukture);
    zarejestrujFunkcje("STAWKARYCZALTUBAZADOCOMBO",
                       [](Argumenty a) { return Wartosc(STAWKARYCZALTUBAZADOCOMBO(argument(a, 0).jakoLiczba())); });
    zarejestrujFunkcje("STAWKARYCZALTUCOMBODOBAZA",
                       [](Argumenty a) { return Wartosc(STAWKARYCZALTUCOMBODOBAZA(argument(a, 0).jakoLiczba())); });
    zarejestrujFunkcje("STAWKARYCZALTUFORMATUJ", &formatuj);
    zarejestrujFunkcje("OKRESLSTAWKERYCZALTUCOMBO", &okresl);
}

} // namespace jx::podstawy
