#pragma once
// The Polish personal identification number (PESEL), eleven digits: the birth date with
// the century folded into the month, four serial digits (the last tells the sex) and a
// check digit.

#include "Data.h"

#include <string>

namespace jx::podstawy {

class PESEL {
public:
    // Without every "-" and blank when that leaves eleven characters other than
    // "99999999999" (which stands for no number); otherwise the empty text.
    static std::string normalizuj(const std::string& numer);
    // The birth date from the first six digits; the empty date when they are not six
    // digits of a real date. The text is read as it comes, separators are not removed.
    static Data data(const std::string& numer);
    // "K" for a woman, "M" for a man, " " when the sex cannot be read.
    static std::string plec(const std::string& numer);
    // True for eleven digits whose last is the right check digit.
    static bool crc(const std::string& numer);
    // Two numbers of one person: equal in the normal form, neither empty there. Wherever two
    // stored PESELs are compared, this is the comparison.
    static bool tenSam(const std::string& pierwszy, const std::string& drugi);

    static constexpr const char* brakNumeru = "99999999999";

    // PESEL:normalizuj, PESEL:data, PESEL:plec, PESEL:crc in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
