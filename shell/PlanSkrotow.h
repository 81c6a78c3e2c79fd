#pragma once
// The list window "Skróty klawiszowe" over SKROTY, and the service that serves its rows to
// the keyboard while the program runs: a key code stored there runs its MAKRO.
//
// MAKRO is stored text (data archives carry it), so it runs only as the toolbar runs its
// functions: through the restricted expression compiler, and only when it begins with the
// call of a registered function or class of the program.

#include "Plan.h"

#include <functional>
#include <string>

namespace jx::shell {

class PlanSkrotow : public Plan {
public:
    static constexpr const char* TYTUL = "Skróty klawiszowe";
    static constexpr const char* TYTUL_NOWEGO = "Nowy skrót klawiszowy";
    static constexpr const char* TYTUL_EDYCJI = "Edycja skrótu klawiszowego";
    static constexpr const char* PYTANIE_USUNIECIA = "Czy jesteś pewien, że chcesz usunąć wybrany skrót klawiszowy?";

    // PlanSkrotow():new(value): the window, or nullptr when the base refused to open it.
    static PlanSkrotow* nowe(QWidget* rodzic = nullptr);

    OknoEdycji* nowy();
    // Nothing on an empty list.
    OknoEdycji* edycja();
    void usun();
    // Runs the current row's MAKRO ("Uruchom").
    void Uruchom();

    static void zarejestrujKlase();

private:
    bool init(QWidget* rodzic);
};

// "Wystąpił problem ze skrótem ("…"). …" with the trimmed expression.
std::string tekstBleduSkrotu(const std::string& makro);
// Runs a shortcut's expression; a failure (a name not registered, a runtime error) is told
// with tekstBleduSkrotu and the program goes on. False when it failed.
bool uruchomMakroSkrotu(const std::string& makro);

// The action of a key code stored in the current year's SKROTY (empty when none). The rows
// are read again when the table's file changed or a window here changed them.
std::function<void()> akcjaSkrotuUzytkownika(int kod);
void odswiezSkrotyUzytkownika();
// The keyboard shortcut service takes the user's shortcuts from SKROTY.
void zainstalujSkrotyUzytkownika();

} // namespace jx::shell
