#pragma once
// The bank that keeps a Polish account, named from the four-digit bank number that
// follows the two check digits of the domestic account number.

#include <string>
#include <utility>
#include <vector>

namespace jx::podstawy {

class Bank {
public:
    using Wpis = std::pair<int, std::string>; // bank number, bank name

    // The bank's name, or the empty text when its number is not in the table. Works on
    // the domestic and the international form; check digits and length are not tested.
    static std::string nazwa(const std::string& numerRachunku);
    // The table of banks, built once when first used and never changed afterwards.
    static const std::vector<Wpis>& aBank();
    // Builds the table; calling it again changes nothing.
    static void initClass();

    // Bank:nazwa, Bank:initClass and the class variable aBank in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
