#pragma once
// The list "Stawki VAT": one line per VAT-rate set of STVAT, with the buttons that add,
// edit, print and delete a set. Opening it clears the desk: every work window (with the
// user's consent) and every open table is closed first, so the rate sets are changed with
// nothing else open. The functional menu creates it by class name.

#include "Plan.h"

#include <string>

namespace jx {

class PlanStawekVAT : public Plan {
public:
    static constexpr const char* TYTUL = "Stawki VAT";
    static constexpr const char* PYTANIE_OKNA =
        "Przed rozpoczęciem zmiany stawek VAT należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?";
    static constexpr const char* TEKST_OSTATNICH =
        "Nie można usunąć wybranych stawek VAT: to jedyny zestaw stawek, a program potrzebuje co najmniej jednego.";
    static constexpr const char* PYTANIE_USUNIECIA =
        "Czy jesteś pewien, że chcesz usunąć stawki VAT obowiązujące od dnia ";

    // PlanStawekVAT():new(argument): the shown window, or null when it was not built (the
    // user kept the open windows, or the window may not open).
    static PlanStawekVAT* nowe(QWidget* rodzic = nullptr);

    // Builds and shows the window; false when nothing was built.
    bool Init(QWidget* rodzic);
    // Deletes the current set after the user's confirmation; the last live set stays.
    void Usun();
    // The list as a printout, shown for the user to print.
    void drukuj() override;
};

// Registers PlanStawekVAT in the class registry; called once at start-up.
void zarejestrujStawkiVAT();

} // namespace jx
