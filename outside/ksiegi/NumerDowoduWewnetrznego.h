#pragma once
// Stands in for the internal-proof number class of the tax-books library, as far as the
// deletion of an accounting document asks it: a document number read back as the year,
// month and number of an internal proof ("DW 7/03/2024", "Dowód wewnętrzny nr 7/2024",
// "7/03/2024"); a yearly proof has month 0.

#include <optional>
#include <string>

namespace jx {

struct NumerDowodu {
    int rok = 0;
    int miesiac = 0;
    int numer = 0;
};

class NumerDowoduWewnetrznego {
public:
    // Nothing when the text is no internal-proof number.
    static std::optional<NumerDowodu> parsuj(const std::string& numer);

    // NumerDowoduWewnetrznego():parsuj(text) by name: {year, month, number} or NIL.
    static void zarejestrujKlase();
};

} // namespace jx
