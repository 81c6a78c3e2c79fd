#pragma once
// The individual tax micro-account, derived from the NIP. The company and partner rows
// keep it in MIKRO_R only where it differs from the derived number.

#include <optional>
#include <string>

namespace jx::podstawy {

class MikroRachunek {
public:
    // "00101000712222", the NIP and two zeros, with its check digits; the empty text when
    // the NIP without dashes and blanks is not ten digits.
    static std::string generuj(const std::string& nip);
    // The stored number unchanged when it is not blank, else the derived one. A left-out
    // argument is read from the current record (MIKRO_R, NIP).
    static std::string pobierz(std::optional<std::string> zapisany = std::nullopt,
                               std::optional<std::string> nip = std::nullopt);
    // The empty text when the value is exactly the derived number, else the value.
    static std::string doZapisu(std::optional<std::string> wartosc = std::nullopt,
                                std::optional<std::string> nip = std::nullopt);

    static constexpr const char* poczatek = "00101000712222";
    static constexpr const char* kolumna = "MIKRO_R";

    // MikroRachunek:generuj, :pobierz, :doZapisu in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
