#pragma once
// The label of a vehicle kind, as the mileage records show it.

#include <optional>
#include <string>

namespace jx::podstawy {

class Pojazd {
public:
    // The label of the kind; without one, of the current row's RODZAJ.
    static std::string rodzaj(std::optional<double> numer = std::nullopt);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
