/*
 * Finds out which years have data by looking for folders named after years under the root held in
 * the public variable KatalogKorzenia. Listing the root feeds the lower-bound filter, the
 * last-year check and the choice list, while the searches for the first and last year probe one
 * folder per year. Nothing is cached, so each call sees the disk as it is at that moment. The
 * filter and the last-year check default to the accounting year, the searches to the calendar
 * year.
 */
#include "years/DaneRoczne.h"

#include "Data.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <algorithm>

namespace jx::podstawy {

namespace fs = std::filesystem;

namespace {

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

int biezacyRokKalendarzowy()
{
    return Data::dzis().rok();
}

// The year a folder name stands for, or 0: only a whole name that is a year the program
// works with (the data layer's rule), so every year listed opens by its number.
int rokZNazwy(const std::string& nazwa)
{
    return rokZNazwyFolderu(nazwa).value_or(0);
}

// A year's data is a folder; a plain file of that name is not a year to open.
bool jestKatalogiem(const fs::path& p)
{
    // With an error code the test does not throw; a folder that cannot be examined gives false and
    // its year counts as absent.
    std::error_code blad;
    return fs::is_directory(p, blad);
}

} // namespace

fs::path DaneRoczne::katalogRoku(int rok)
{
    // Root and year are joined without a separator, so the variable has to end with one: "dane/"
    // and 2024 give "dane/2024".
    return sciezkaZ(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(rok));
}

bool DaneRoczne::istnieje(int rok)
{
    return jestKatalogiem(katalogRoku(rok));
}

std::vector<int> DaneRoczne::dostepneLata()
{
    std::vector<int> lata;
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return lata;
    // Both the opening and each step report through this code instead of throwing. An error in
    // mid-listing ends the loop and keeps the years found so far.
    std::error_code blad;
    fs::directory_iterator it(sciezkaZ(korzen), blad);
    // A missing or unreadable data root has no years; nothing is reported.
    for (; !blad && it != fs::directory_iterator(); it.increment(blad)) {
        const int rok = rokZNazwy(it->path().filename().string());
        // The name is tested first, so the disk is asked only about entries that look like years.
        if (rok != 0 && jestKatalogiem(it->path())) lata.push_back(rok);
    }
    // The order of a directory listing is unspecified, and ostatniRok relies on the highest year
    // being last.
    std::sort(lata.begin(), lata.end());
    return lata;
}

std::vector<int> DaneRoczne::dostepneLataOdRoku(std::optional<int> najnizszy)
{
    // The bound is inclusive: from 2022, 2023 and 2024 a bound of 2023 leaves 2023 and 2024.
    const int od = najnizszy.value_or(rokKsiegowy());
    std::vector<int> lata = dostepneLata();
    std::erase_if(lata, [od](int rok) { return rok < od; });
    return lata;
}

bool DaneRoczne::ostatniRok(std::optional<int> rok)
{
    const std::vector<int> lata = dostepneLata();
    // With no years at all the answer is true. Otherwise the year must equal the highest one: with
    // data for 2022 to 2024, 2024 gives true, but 2023 and also 2025 give false.
    return lata.empty() || lata.back() == rok.value_or(rokKsiegowy());
}

int DaneRoczne::pobierzOstatniRok(std::optional<int> granica)
{
    // Counts down from the limit, so the first hit is the latest year. A folder for a year beyond
    // the limit, by default the current calendar year, is not noticed.
    for (int rok = granica.value_or(biezacyRokKalendarzowy()); rok >= pierwszyRokDanych; --rok)
        if (istnieje(rok)) return rok;
    // 0 means no year was found, which istniejaJakiekolwiekDane relies on. A limit below
    // pierwszyRokDanych ends here without a single probe.
    return 0;
}

int DaneRoczne::pobierzPierwszyRok(std::optional<int> granica)
{
    const int doRoku = granica.value_or(biezacyRokKalendarzowy());
    // Both ends are included, and the first hit going upwards is the earliest year.
    for (int rok = pierwszyRokDanych; rok <= doRoku; ++rok)
        if (istnieje(rok)) return rok;
    return 0;
}

bool DaneRoczne::istniejaJakiekolwiekDane(std::optional<int> granica)
{
    return pobierzOstatniRok(granica) != 0;
}

WyborRoku DaneRoczne::pozycjeWyboru(const Wartosc& zakres)
{
    // An unset bound leaves its side open. A plain number sets only the lower one; an array sets
    // each side whose element is a number, so {NIL, 2023} means everything up to 2023.
    std::optional<double> od, doRoku;
    if (zakres.jestLiczba()) od = zakres.liczba();
    if (zakres.jestTablica()) {
        if (zakres.dlugosc() >= 1 && zakres[1].jestLiczba()) od = zakres[1].liczba();
        if (zakres.dlugosc() >= 2 && zakres[2].jestLiczba()) doRoku = zakres[2].liczba();
    }
    WyborRoku wybor;
    const int biezacy = rokKsiegowy();
    for (int rok : dostepneLata()) {
        if ((od && rok < *od) || (doRoku && rok > *doRoku)) continue;
        // The position is taken before the year is added, so it counts from 0: with 2022, 2023 and
        // 2024 listed and 2023 as the accounting year it is 1. If that year is filtered out or has
        // no folder, wybrany keeps its initial value.
        if (rok == biezacy) wybor.wybrany = wybor.lata.size();
        wybor.lata.push_back(rok);
    }
    return wybor;
}

namespace {

// A year argument: NIL (or left out) is the default; a number is taken whole.
std::optional<int> rokArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return static_cast<int>(w.liczba()); // another type is the runtime's type error
}

Wartosc tablicaLat(const std::vector<int>& lata)
{
    Tablica t;
    t.reserve(lata.size());
    for (int rok : lata)
        t.emplace_back(rok);
    return Wartosc(std::move(t));
}

} // namespace

void DaneRoczne::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("DaneRoczne");
    r.metodaKlasy("DaneRoczne", "istnieje", [](Argumenty a) {
        // There is no default year here, unlike in the other methods that take one: NIL simply
        // gives false.
        const auto rok = rokArgumentu(a, 0);
        return Wartosc(rok.has_value() && istnieje(*rok));
    });
    r.metodaKlasy("DaneRoczne", "dostepneLata", [](Argumenty) { return tablicaLat(dostepneLata()); });
    r.metodaKlasy("DaneRoczne", "dostepneLataOdRoku",
                  [](Argumenty a) { return tablicaLat(dostepneLataOdRoku(rokArgumentu(a, 0))); });
    r.metodaKlasy("DaneRoczne", "ostatniRok", [](Argumenty a) { return Wartosc(ostatniRok(rokArgumentu(a, 0))); });
    r.metodaKlasy("DaneRoczne", "wybierzRok", [](Argumenty a) {
        // A fourth argument that is not a text counts as the empty text. The caller gets NIL back
        // whatever was chosen.
        const Wartosc& tekst = argument(a, 3);
        wybierzRok(argument(a, 0), argument(a, 1), argument(a, 2).jakoLogiczna(),
                   tekst.jestTekstem() ? tekst.tekst() : std::string());
        return Wartosc();
    });
    r.metodaKlasy("DaneRoczne", "istniejaJakiekolwiekDane",
                  [](Argumenty a) { return Wartosc(istniejaJakiekolwiekDane(rokArgumentu(a, 0))); });
    r.metodaKlasy("DaneRoczne", "pobierzOstatniRok",
                  [](Argumenty a) { return Wartosc(pobierzOstatniRok(rokArgumentu(a, 0))); });
    r.metodaKlasy("DaneRoczne", "pobierzPierwszyRok",
                  [](Argumenty a) { return Wartosc(pobierzPierwszyRok(rokArgumentu(a, 0))); });
    // Both init and initClass only hand back the class object, since the class keeps no state to
    // set up.
    r.metodaKlasy("DaneRoczne", "init", [](Argumenty) { return RejestrKlas::instancja().klasa("DaneRoczne"); });
    r.metodaKlasy("DaneRoczne", "initClass", [](Argumenty) { return RejestrKlas::instancja().klasa("DaneRoczne"); });
}

} // namespace jx::podstawy
