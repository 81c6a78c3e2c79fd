#pragma once
// Bank account numbers held as text: ISO 13616 check digits (ISO 7064 MOD 97-10), the
// chunked reduction of long digit strings, and the printed form in groups of four.
//
// Two forms are told apart by the first character once blanks and dashes are out: the
// international form (country code, two check digits, domestic number) and the Polish
// domestic form of 26 digits (two check digits, four-digit bank number, the rest).

#include <string>

namespace jx::podstawy {

class IBAN {
public:
    // The number without separators and with the right check digits (third and fourth
    // characters; in the domestic form the first two). A domestic number is computed as
    // a Polish one and comes back without a country code.
    static std::string calculateCRC(const std::string& numer);
    // The remainder of a digit string (or a number) divided by dzielnik, reduced six
    // characters at a time; raises the runtime error when a remainder needs more than
    // four characters (a divisor above 10000) or the divisor is 0.
    static double mod(const std::string& dzielna, double dzielnik);
    static double mod(double dzielna, double dzielnik);
    // The printed form: groups of four (domestic: 2 then fours) separated by one blank.
    static std::string format(const std::string& numer);
    // The plain form: no blanks or dashes, trimmed.
    static std::string unformat(const std::string& numer);

    // IBAN:calculateCRC, IBAN:mod, IBAN:format, IBAN:unformat in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
