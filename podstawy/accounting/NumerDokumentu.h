#pragma once
// A document number reduced to its significant letters and digits, so that numbers written
// with other separators, in other letter case or after a "WN ", "FV " or "FS " prefix compare
// equal (duplicate detection compares numbers this way). NumerDokumentu():normalizuj by name.

#include <string>

namespace jx::podstawy {

class NumerDokumentu {
public:
    // Upper case, at most one leading prefix dropped, only A-Z and 0-9 kept, padded with
    // blanks to 45 characters.
    static std::string normalizuj(const std::string& numer);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
