#pragma once
// The owner's data: the company editor's owner button and the toolbar open the editor of
// the owner's WSPOLNIK row (a new one while there is none), or the partners list when the
// year has several rows.

#include "Wartosc.h"

#include <optional>

namespace jx {

class PlanWlasciciela {
public:
    // PlanWlasciciela():new(NIL, allow adding, tab): allow adding is handed to the editor
    // (false: no "Nowy" button); the tab, when given, is brought to the front.
    static void nowe(std::optional<bool> dodawanie = std::nullopt, const Wartosc& zakladka = {});
    static void zarejestrujKlase();
};

} // namespace jx
