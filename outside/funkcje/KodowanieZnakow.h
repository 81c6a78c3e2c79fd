#pragma once
// Texts in table files are in a single-byte code page (CP852 by default); in memory they
// are UTF-8. The tables of each code page are built once from iconv, so converting a
// field costs a table look-up per character.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace jx {

class KodowanieZnakow {
public:
    // The code page of a DBF header's language byte; nullptr for a byte we do not know.
    // Byte 0 (no code page recorded) reads as the default, CP852.
    static const KodowanieZnakow* dlaBajtuJezyka(std::uint8_t bajt);
    static const KodowanieZnakow& cp852();

    // The language byte written into new files of this code page.
    std::uint8_t bajtJezyka() const { return bajtJezyka_; }
    const std::string& nazwa() const { return nazwa_; }

    // File bytes to UTF-8: one character per byte.
    std::string doUtf8(std::string_view bajty) const;
    void doUtf8(std::string_view bajty, std::string& wynik) const;
    // UTF-8 to file bytes; a character the code page lacks becomes "?". Invalid UTF-8
    // bytes also become "?".
    std::string zUtf8(std::string_view utf8) const;

    KodowanieZnakow(std::string nazwa, std::uint8_t bajtJezyka);

private:
    std::string nazwa_;
    std::uint8_t bajtJezyka_;
    std::array<std::string, 256> doUtf8_;
    std::unordered_map<char32_t, char> zUnicode_;
};

} // namespace jx
