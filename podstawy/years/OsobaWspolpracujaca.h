#pragma once
// A person who cooperates in a partner's business: a WSPOLNIK row insured under a title
// code beginning with 0511, assigned to one partner by that partner's PESEL or to nobody.

#include <optional>
#include <string>

namespace jx::podstawy {

class OsobaWspolpracujaca {
public:
    // True when the code (default KOD_T_UB of the current row) begins with "0511", as it
    // stands: a code preceded by a blank is not one.
    static bool toOsobaWspolpracujaca(std::optional<std::string> kodTytuluUbezpieczen = std::nullopt);
    // True when the person (assignment default WSP_PESEL of the current row) is counted
    // with the partner of that PESEL: unassigned, or assigned to that PESEL.
    static bool doliczDo(const std::string& peselWspolnika, std::optional<std::string> przypisanie = std::nullopt);

    // OsobaWspolpracujaca():toOsobaWspolpracujaca, :doliczDo in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
