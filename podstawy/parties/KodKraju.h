#pragma once
// The system's knowledge of countries: the two-letter code of a country name (the VAT
// prefix of a member state of the European Union, else the dictionary's code), the Polish
// name and phrases of a code, membership of the Union, the dictionary's Polish name of any
// form of a name, and the country at the end of an address line or inside a text.
//
// Two tables: the built-in row table of 29 rows (Poland under the blank code and "PL", the
// other member states and the United Kingdom) and the country dictionary read from the
// table KRAJ on first need and kept for the life of the process.

#include "parties/KrajRekord.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace jx {
class PoleZwijane;
}

namespace jx::podstawy {

class KodKraju {
public:
    // One row of the built-in table.
    struct Wiersz {
        std::string kod;      // two characters; two blanks for Poland as the home country
        std::string nazwa;    // Polish name in the nominative
        std::string przyimek; // "w" or "na"
        std::string miejscownik;
    };
    using Slownik = std::vector<KrajRekord>;

    // The row table, in its fixed order (the order is part of the contract).
    static const std::array<Wiersz, 29>& aKod();
    // The dictionary as loaded or assigned; empty while nothing is loaded.
    static std::shared_ptr<const Slownik> aKraj();
    // Assigns the dictionary: records in memory replace the table until an empty
    // assignment (or nullptr) makes the next need read the table again.
    static void ustawAKraj(std::shared_ptr<const Slownik> slownik);
    static void ustawAKraj(Slownik slownik);

    // Empties the dictionary (the row table is built once and never changes).
    static void initClass();
    // Loads the dictionary from KRAJ when it is empty.
    static void ensureKraj();

    static std::string kod(const std::string& cKraj);
    static std::string kraj(const std::string& cKod);
    static std::string wKraju(const std::string& cKod);
    static std::string kraju(const std::string& cKod);
    static std::vector<std::string> pobierz();
    static PoleZwijane& dodajDoPolaZwijanego(PoleZwijane& pole);
    static bool uniaEuropejska(const std::string& kodLubNazwa);
    static std::string Alpha3Nazwa(const std::string& alpha3);
    static std::string NormalizujNazweKraju(const std::string& nazwa);
    static bool toPolska(const std::string& nazwa);
    // Rest of the line and the Polish country name (empty when none ends the line).
    static std::array<std::string, 2> parsujKraj(const std::string& linia);
    static std::string znajdzKraj(const std::string& tekst);
    static std::string prawdziwyKodKraju(const std::string& kod);
    static std::string kodKrajuDlaPIT(const std::string& kod);

    // Every class method and the class variables aKod and aKraj in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
