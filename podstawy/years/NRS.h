#pragma once
// The individual social-insurance contribution account, derived from the NIP. The partner row
// keeps it in NRS only where it differs from the derived number.

#include <optional>
#include <string>

namespace jx::podstawy {

class NRS {
public:
    // "0060000002026001" and the NIP, with its check digits; the empty text when
    // the NIP without dashes and blanks is not ten digits.
    static std::string generuj(const std::string& nip);
    // The stored number unchanged when it is not blank, else the derived one. A left-out
    // argument is read from the current record (NRS, NIP).
    static std::string pobierz(std::optional<std::string> zapisany = std::nullopt,
                               std::optional<std::string> nip = std::nullopt);
    // The empty text when the value is exactly the derived number, else the value.
    static std::string doZapisu(std::optional<std::string> wartosc = std::nullopt,
                                std::optional<std::string> nip = std::nullopt);

    static constexpr const char* poczatek = "0060000002026001";
    static constexpr const char* kolumna = "NRS";

    // NRS:generuj, :pobierz, :doZapisu in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
