#pragma once
// The booking accounts of a year follow its lump-sum rates: an account on the column of a rate
// that moved goes to the rate's new column. The move after a save of the rates is whole or not
// at all: the accounts to move are planned and written to a marker in the data root before the
// year's rates are stored, and the marker goes only once each of them stands in its new column.
// A move cut short (the program stopped, an account held on another workstation) is finished
// at the next start, or before the next save of the rates, as far as the marker proves it; a
// marker that proves nothing (not whole, another company's, of a year without data) is set
// aside and named, and the save goes on without it.

#include "Wartosc.h"
#include "ZnacznikZmiany.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx {

class PrzenoszenieKont {
public:
    using Stawki = std::array<double, 9>; // STAWKAR1..9

    // One account to move: its record in KONTA, its number (KONTO, so that a record that
    // became another account is never taken for it) and its column code before and after.
    struct Konto {
        std::uint32_t rekord = 0;
        long konto = 0;
        int zKodu = 0;
        int naKod = 0;
        bool operator==(const Konto&) const = default;
    };
    struct Plan {
        int rokKont = 0;   // the year whose KONTA moves
        int rokStawek = 0; // the year whose ROK row holds the rates
        Stawki stare{}, nowe{};
        std::vector<Konto> konta;
        bool operator==(const Plan&) const = default;
    };
    // What a move did: accounts moved, accounts another workstation held (they stay for the
    // next time), and accounts that are no longer what the plan names (left as they are).
    struct Wynik {
        int przeniesione = 0;
        int zajete = 0;
        int zmienione = 0;
    };

    static constexpr const char* SEKCJA = "Przenoszenie kont księgowych";

    // The marker of a move under way: in the data root; empty while no data root is known.
    static std::filesystem::path plikZnacznika();

    // The accounts of the table on the columns of rates that move from stare to nowe; none
    // when no rate moves or the table does not exist.
    static Plan zaplanuj(const std::filesystem::path& plikKont, int rokKont, int rokStawek, const Stawki& stare,
                         const Stawki& nowe);
    // Moves the planned accounts that still stand on their old column. Throws BladWykonania
    // when the table cannot be opened.
    static Wynik przenies(const std::filesystem::path& plikKont, const Plan& plan);

    // The marker's text and its reading back: nullopt for a text that is not a whole marker of
    // this company and of a year with data (ZnacznikZmiany) whose every account follows the
    // rates it names. zOdczytu: the plan of a marker read whole.
    static std::string tekstZnacznika(const Plan& plan);
    static std::optional<Plan> zZnacznika(const std::string& tekst);
    static std::optional<Plan> zOdczytu(const ZnacznikZmiany::Odczyt& z);

    // The save of a year's rates (rokStawek) with the move of the accounts of rokKont:
    // zapiszWiersz stores the ROK row (its lock held by the caller, the new rates in its copy).
    // A marker left by a move cut short is finished first; a refusal throws BladWykonania
    // before anything is written. Tells the user what moved.
    static void zapiszZPrzeniesieniem(int rokKont, int rokStawek, const Stawki& stare, const Stawki& nowe,
                                      const std::function<void()>& zapiszWiersz);

    // At start and before a save: finishes the move the marker names, where the year's ROK row
    // holds the marker's new rates; drops a marker whose save never reached the row. False
    // when there was no marker to look at.
    static bool dokonczPrzerwane();

    // Runs at each step of a save's move (tests stop the program there).
    static void ustawPunktKontrolny(std::function<void()> punkt);
};

} // namespace jx
