#pragma once
// The sub-register plan: the rows of the year's EWID (number, description, default) listed,
// added, changed and removed. The dialog "Zmień ewidencję" opens it by its class name over
// itself and reads the list again when it closes. Removing the sub-register that the program
// has chosen asks first and then moves the choice to none; every change keeps one default.

#include <string>
#include <vector>

namespace jx {

class OknoModalne;

class PlanEwidencjiKsiegowych {
public:
    static constexpr const char* TYTUL = "Plan ewidencji księgowych";
    static constexpr const char* TEKST_NUMERU = "Numer ewidencji musi być liczbą całkowitą od 1 do 999.";
    static constexpr const char* TEKST_OPISU = "Podaj opis ewidencji.";
    static constexpr const char* TEKST_ZAJETY = "Ewidencja o tym numerze już istnieje: ";
    static constexpr const char* TEKST_BRAK_WIERSZA = "Wybierz z listy ewidencję, której to dotyczy.";
    static constexpr const char* TEKST_BLOKADY =
        "Ewidencję zmienia teraz inne stanowisko. Spróbuj ponownie za chwilę; nic nie zostało zapisane.";
    static constexpr const char* TEKST_TABELI = "Nie można otworzyć planu ewidencji księgowych (tabela EWID) roku.";
    static constexpr const char* PYTANIE_USUNIECIA = "Czy jesteś pewien, że chcesz usunąć ewidencję ";
    static constexpr const char* TEKST_WYBRANEJ =
        "Ta ewidencja jest teraz wybrana w programie. Po jej usunięciu program przejdzie na \"<Brak ewidencji>\".";

    struct Wiersz {
        int numer = 0;
        std::string opis;
        bool domyslna = false;
        bool operator==(const Wiersz&) const = default;
    };

    // ---- the rows, without a window; each change gives "" or why nothing was written ----
    // The live rows of EWID in number order; a row whose number is damaged is left out.
    static std::vector<Wiersz> wiersze();
    // Why rows were left out of the list (a damaged number, named by the table, field and row),
    // one line each; "" when none. The window tells it every time it opens.
    static std::string odmowy();
    static std::string dodaj(const Wiersz& w);
    // The row numbered `numer` takes the values of w (its number too).
    static std::string zmien(int numer, const Wiersz& w);
    static std::string usun(int numer);
    // Whether the program's choice of the current or the shown sub-register is that number.
    static bool wybrana(int numer);

    // The window, modal, shown and left to the user.
    static OknoModalne* otworz();
    // PlanEwidencjiKsiegowych():new() by name.
    static void zarejestrujKlase();
};

} // namespace jx
