#pragma once
// The accounting years of the data root: every year has a folder named by its number
// under KatalogKorzenia. Nothing is cached; every answer reads the folder afresh, so a
// year created, deleted or restored in between is seen at once.

#include "Wartosc.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace jx::podstawy {

// What the choose-year dialog offers: the years in ascending order and the one chosen
// at the start (an index into lata).
struct WyborRoku {
    std::vector<int> lata;
    std::size_t wybrany = 0;
};

class DaneRoczne {
public:
    // The lowest year the searches try.
    static constexpr int pierwszyRokDanych = 2000;

    static bool istnieje(int rok);
    // Every year folder of the data root, ascending, without range.
    static std::vector<int> dostepneLata();
    // The listed years not below najnizszy (default RokKsiegowy).
    static std::vector<int> dostepneLataOdRoku(std::optional<int> najnizszy = std::nullopt);
    // True when rok (default RokKsiegowy) is the newest listed year, or when none is listed.
    static bool ostatniRok(std::optional<int> rok = std::nullopt);
    // The searches from 2000 to granica (default the current calendar year).
    static bool istniejaJakiekolwiekDane(std::optional<int> granica = std::nullopt);
    static int pobierzOstatniRok(std::optional<int> granica = std::nullopt);
    static int pobierzPierwszyRok(std::optional<int> granica = std::nullopt);

    // The dialog "Wybierz rok księgowy": the year chosen goes to bContinue only. The range is
    // a lowest year, or an array {lowest, highest} where either may be NIL.
    static void wybierzRok(const Wartosc& zakres, const Wartosc& bContinue, bool modalne = false,
                           const std::string& tekst = "");
    // The years the dialog offers for that range, and the one it selects first
    // (RokKsiegowy when offered, else the first).
    static WyborRoku pozycjeWyboru(const Wartosc& zakres);

    // The folder of a year: the data root followed by the year's number.
    static std::filesystem::path katalogRoku(int rok);

    // DaneRoczne():istnieje, :dostepneLata ... in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
