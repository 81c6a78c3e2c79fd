#pragma once
// What the functional menu of the main window's side panel offers: the windows and functions
// of the program grouped by the work they belong to, each reached by its name as a toolbar
// button reaches it, each with its keyboard shortcut. An entry whose part of the program is
// not built is left out.

#include "MenuFunkcyjne.h"

#include <string>
#include <vector>

namespace jx::shell {

struct WpisMenuFunkcyjnego {
    // "Administracja/Ustawienia": the group and sub-group the entry stands in.
    std::string grupa;
    std::string podpis;
    // The expression it runs, as a FUNKCJE row's MAKRO.
    std::string makro;
    std::string skrot;
    // Offered only where the company keeps a warehouse.
    bool magazyn = false;
};

// Every entry the program knows, built or not, in the menu's order.
const std::vector<WpisMenuFunkcyjnego>& wpisyMenuFunkcyjnego();
// The menu as the panel shows it: the built entries in their groups.
std::vector<PozycjaMenuFunkcyjnego> pozycjeMenuFunkcyjnego();
// What choosing an entry does: the network version's right first, then the expression; an
// error of the expression is told to the user and the program goes on.
void uruchomZMenuFunkcyjnego(const WpisMenuFunkcyjnego& wpis);

} // namespace jx::shell
