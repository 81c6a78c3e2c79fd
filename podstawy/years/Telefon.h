#pragma once
// Splits a free text holding one or more phone numbers, typed the way people write
// them, into the separate numbers.

#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

class Telefon {
public:
    // The pieces between markers (tel, fax, kom, phone ...) and separators that hold at
    // least three digits, trimmed, in their order; none for an empty or left-out text.
    static std::vector<std::string> parsuj(const std::optional<std::string>& tekst = std::nullopt);

    // Telefon:parsuj in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
