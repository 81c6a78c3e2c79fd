#pragma once
// Goods (rows of TOWAR) for the outside warehouse and catalogue modules: a goods found by its
// bar code, index or name; its stock and selling prices pushed into the internet catalogue's
// change queue; the pack size read out of its name ("0,5 kg", "4x85g"); and its price per
// base unit (kilogram, metre, litre).

#include <optional>
#include <string>
#include <utility>

namespace jx::podstawy {

struct IloscIJednostka {
    double ilosc = 0;
    std::string jednostka; // in capitals
    friend bool operator==(const IloscIJednostka&, const IloscIJednostka&) = default;
};

struct CenaJednostkowa {
    double cena = 0;
    std::string jednostka; // "kg", "m" or "l"
    friend bool operator==(const CenaJednostkowa&, const CenaJednostkowa&) = default;
};

class Towar {
public:
    // {MAGAZYN, INDEX} of the first goods with the bar code, else the index, else the name
    // (each given as it is, an empty one not tried); none when nothing matches.
    static std::optional<std::pair<std::string, std::string>>
    znajdz(const std::string& ean13, const std::string& indeks = {}, const std::string& nazwa = {});
    // The current TOWAR row's available stock, price level 1 and level 2 into the internet
    // catalogue's change queue, when the company and the goods have that switched on.
    static void synchronizujStan();
    static void synchronizujCene();
    static void synchronizujCene2();
    // The first quantity and unit of a name from the left: "CAT FOOD 4x85g" gives {340, "G"}.
    static std::optional<IloscIJednostka> znajdzJednostekMiary(const std::string& nazwa);
    // The price per base unit, unrounded. Each part not given is the row's CENA, JM, NAZWA.
    // None when neither the unit nor a pack in the name is a weight, length or volume, or
    // when the pack's quantity is 0.
    static std::optional<CenaJednostkowa> cenaZaJednostkeGlowna(std::optional<double> cena = std::nullopt,
                                                                std::optional<std::string> jm = std::nullopt,
                                                                std::optional<std::string> nazwa = std::nullopt);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
