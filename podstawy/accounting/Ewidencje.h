#pragma once
// The book's numbered sub-registers (rows of the year's EWID). A sub-register value is a
// number of 1 or more, 0 for no sub-register, or NIL (any non-number) for all of them, the
// last only as a filter of what is shown. The class variables hold the program-wide choice:
// the current sub-register for new entries and the one whose records are shown; the dialog
// "Zmień ewidencję" changes them.

#include "Wartosc.h"

#include <functional>
#include <string>
#include <vector>

namespace jx {
class OknoModalne;
}

namespace jx::podstawy {

class Ewidencje {
public:
    // Class variables (Ewidencje():EwidencjeAktywne ...), read and assigned by name too.
    static bool EwidencjeAktywne;
    static Wartosc PokazNumerEwidencji; // a number, or NIL for all sub-registers
    static int NumerEwidencji;
    static std::string OpisEwidencji;

    static constexpr const char* TEKST_BRAK = "<Brak ewidencji>";
    static constexpr const char* TEKST_WSZYSTKIE = "<Wszystkie ewidencje>";
    static constexpr const char* TEKST_WYLACZONE = "<Brak ewidencji/Wszystkie ewidencje>";
    static constexpr const char* TEKST_NIEZNANA = " - <Nieznana ewidencja>";
    static constexpr const char* TYTUL_OKNA = "Zmień ewidencję";
    static constexpr const char* TEKST_AKTYWACJI = "Funkcjonalność ta będzie dostępna dopiero wtedy, gdy zostanie "
                                                   "włączona opcja prowadzenia wielu ewidencji.\r\n\r\n"
                                                   "Czy chcesz to zrobić teraz?";

    // A row of the sub-register list: {number for entries, number to show, default, description}.
    struct Wiersz {
        int numer = 0;
        Wartosc pokazNumer;
        bool domyslna = false;
        std::string opis;
    };
    // The list: "<Brak ewidencji>" first when zBrakiem, then "<Wszystkie ewidencje>" when
    // both switches are set, then EWID's rows in number order. Switched off: the single
    // "<Brak ewidencji/Wszystkie ewidencje>" row.
    static std::vector<Wiersz> OdczytajEwidencje(bool zBrakiem = false, bool zWszystkimi = false);
    // The number given (NumerEwidencji when NIL), 0 for 0 or less.
    static int FaktycznyNumerEwidencji(const Wartosc& numer = {});
    static bool CzyPowinienPokazacNumer(const Wartosc& wartosc);
    // "4 - Sklep", "<Brak ewidencji>", "<Wszystkie ewidencje>", "4 - <Nieznana ewidencja>".
    static std::string PelenNumer(const Wartosc& wartosc);
    // The toolbar's text: "" when switched off or for all, else three digits ("000", "012").
    static std::string KrotkiNumer(const Wartosc& wartosc);
    // Opens the dialog for the shown (true) or the current (false) sub-register.
    static void Zmien(bool pokazywana);
    static void ZmienPokazywana() { Zmien(true); }
    // The choice made with OK: number for entries, number to show, description.
    using Akcja = std::function<void(int numer, const Wartosc& pokazNumer, const std::string& opis)>;
    // The dialog "Zmień ewidencję", shown and left to the user; nullptr (after the offer to
    // switch sub-registers on) while they are switched off.
    static OknoModalne* Wybierz(const Wartosc& wartosc, bool pokazywana, Akcja akcja);
    // The start values of the class variables.
    static void InitClass();

    static int BrakEwidencji() { return 0; }
    static Wartosc WszystkieEwidencje() { return {}; }
    // The first row marked DOMYSLNA in number order, 0 when there is none.
    static int DomyslnaEwidencja();
    static bool CzyEwidencja(const Wartosc& w) { return w.jestLiczba() && w.liczba() != 0; }
    static bool CzyBrakEwidencji(const Wartosc& w) { return w.jestLiczba() && w.liczba() == 0; }
    static bool CzyWszystkieEwidencje(const Wartosc& w) { return !w.jestLiczba(); }
    // Whether a record of that sub-register passes the filter.
    static bool CzyZgadzaSieEwidencja(const Wartosc& filtr, const Wartosc& numer);

    // Ewidencje() by name: its methods and the class variables with their setters.
    static void zarejestrujKlase();
    static void resetuj() { InitClass(); }

private:
    static void AktywujEwidencje();
};

} // namespace jx::podstawy
