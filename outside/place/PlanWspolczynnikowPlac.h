#pragma once
// The payroll rates and coefficients: the contribution table WSPLAC of one year, month by
// month (the bases, the minimum and average wages, the health figures and the rates). The
// figures the program carries built in stand read-only, but for the company's own accident
// rate; a month the program does not hold is the user's to enter, each value checked by its
// range, so a year the program does not know yet has its contributions computed.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace jx {

class OknoNormalne;

class PlanWspolczynnikowPlac {
public:
    static constexpr const char* TYTUL = "Stawki i współczynniki płac";
    static constexpr const char* TEKST_ROKU = "Rok musi być liczbą od 2000 do 2099.";
    static constexpr const char* TEKST_ZAPISANO = "Zapisano stawki i współczynniki roku ";
    static constexpr const char* TEKST_BLOKADY =
        "Tabelę składek zmienia teraz inne stanowisko. Spróbuj ponownie za chwilę; nic nie zostało zapisane.";
    static constexpr const char* TEKST_TABELI = "Nie można otworzyć tabeli składek (WSPLAC).";

    // A value of the table: its column, its caption, whether it is a rate in percent (else an
    // amount in zł) and the least it may be.
    struct Kolumna {
        const char* pole;
        const char* naglowek;
        bool procent;
        double najmniej;
        bool najmniejWlacznie;
    };
    static const std::vector<Kolumna>& kolumny();

    // One month: its values by column (none: blank or damaged), whether the program carries the
    // month built in, whether the table holds a row of it, and why a stored value is refused.
    struct Miesiac {
        std::vector<std::optional<double>> wartosci; // in the order of kolumny()
        std::vector<std::string> odmowy;             // "" where the stored value is sound
        bool wbudowany = false;
        bool zapisany = false;
    };
    using Rok = std::array<Miesiac, 12>;

    // ---- without a window ----
    static Rok wczytaj(int rok);
    // Whether the user may change the value: a month not built in, the company's accident
    // rate, and any stored value that is damaged (so that it can be mended).
    static bool edytowalna(const Miesiac& m, std::size_t kolumna);
    // Every refusal of the year's stored values, one line each; "" when none.
    static std::string odmowyRoku(int rok, const Rok& r);
    // Checks and writes what was typed (values by month, in the order of kolumny(); a month
    // wholly blank and without a row stays without one). "" when written, else why nothing was.
    static std::string zapisz(int rok, const std::array<std::vector<std::optional<double>>, 12>& wpisane);

    // PlanWspolczynnikowPlac():new(): the window on the accounting year, shown.
    static OknoNormalne* otworz();
    static void zarejestrujKlase();
};

} // namespace jx
