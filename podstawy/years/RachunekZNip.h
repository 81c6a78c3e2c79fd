#pragma once
// What the tax micro-account and the contribution account share: a 26-digit domestic
// number made of a fixed start and the NIP, stored only where it differs from that
// derived number, with left-out arguments read from the current record.

#include "Wartosc.h"

#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy {

struct RachunekZNip {
    std::string_view klasa;
    // The fixed start with "00" in the check-digit places.
    std::string_view poczatek;
    // The column of the stored number in the company or partner row.
    std::string_view kolumna;

    std::string generuj(const std::string& nip) const;
    std::string pobierz(std::optional<std::string> zapisany, std::optional<std::string> nip) const;
    std::string doZapisu(std::optional<std::string> wartosc, std::optional<std::string> nip) const;
    // generuj, pobierz and doZapisu as class methods of the class registry.
    void zarejestruj() const;
};

// The column NIP of the current record holds the tax number both accounts are derived from.
inline constexpr std::string_view kolumnaNip = "NIP";

// The value of a field of the current record of the current work area; a runtime error
// when no table is selected or it has no such column.
Wartosc poleBiezacegoRekordu(std::string_view pole);

} // namespace jx::podstawy
