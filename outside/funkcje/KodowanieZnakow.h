#pragma once
// Texts in table files are in a single-byte code page (CP852 by default); in memory they
// are UTF-8. The tables of each code page are built once from iconv, so converting a
// field costs a table look-up per character.
//
// Texts are ordered alphabetically the Polish way (A Ą B C Ć ... Z Ź Ż, a capital just
// before its small letter), the same for values (porownajTekstyAlfabetycznie) and for the
// file bytes of each code page (kolejnosc), so an index walk and a sorted query agree.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace jx {

class KodowanieZnakow {
public:
    // The code page of a DBF header's language byte (the published table of dBASE, FoxPro
    // and BDE language-driver bytes); nullptr for a byte that names no code page, or one
    // this program cannot convert (see opisBajtuJezyka). Byte 0 (no code page recorded)
    // reads as the default, CP852; every CP852 byte gives the one CP852 object, whose own
    // byte 0x64 is what new tables get.
    static const KodowanieZnakow* dlaBajtuJezyka(std::uint8_t bajt);
    // For a byte dlaBajtuJezyka refuses: the name of the code page it names when that is
    // a known code page without a conversion here (multi-byte or one iconv lacks), else "".
    static std::string opisBajtuJezyka(std::uint8_t bajt);
    static const KodowanieZnakow& cp852();
    static const KodowanieZnakow& cp1250();
    // A settings file's text in UTF-8: the bytes as they are when they are UTF-8, else read as
    // CP1250, as settings files of the program have always been written (wCp1250 says which).
    static std::string tekstPlikuUstawien(std::string_view bajty, bool& wCp1250);

    // The language byte written into new files of this code page.
    std::uint8_t bajtJezyka() const { return bajtJezyka_; }
    const std::string& nazwa() const { return nazwa_; }

    // File bytes to UTF-8: one character per byte.
    std::string doUtf8(std::string_view bajty) const;
    void doUtf8(std::string_view bajty, std::string& wynik) const;
    // Into a buffer of at least 4 * size + 8 bytes; gives the length written.
    std::size_t doUtf8(std::string_view bajty, char* cel) const;
    // Into a buffer of pojemnosc bytes, never written past; kNieMiesci when the text does
    // not fit (what was written is then of no use).
    static constexpr std::size_t kNieMiesci = static_cast<std::size_t>(-1);
    std::size_t doUtf8(std::string_view bajty, char* cel, std::size_t pojemnosc) const;
    // Tests only: whether the conversions above may use the processor's vector path (where
    // it has one), so both ways can be compared on one machine.
    static void pozwolNaWektory(bool pozwol);
    // UTF-8 to file bytes; a character the code page lacks becomes "?". Invalid UTF-8
    // bytes also become "?".
    std::string zUtf8(std::string_view utf8) const;
    // The same, but false at the first character the code page lacks, given in brak (UTF-8), or
    // at the first bytes that are no UTF-8, given as "\xNN" for each.
    bool zUtf8(std::string_view utf8, std::string& wynik, std::string& brak) const;

    // The place of each file byte in alphabetical order: a permutation of 0..255, so byte
    // strings compared place by place keep every prefix together (what an index needs).
    const std::array<std::uint8_t, 256>& kolejnosc() const { return kolejnosc_; }

    // iconv's table of the code page, with the given bytes changed (for code pages that
    // differ from one iconv knows in a few places).
    KodowanieZnakow(std::string nazwa, std::uint8_t bajtJezyka,
                    std::span<const std::pair<std::uint8_t, char32_t>> zmiany = {});

private:
    std::string nazwa_;
    std::uint8_t bajtJezyka_;
    std::array<std::string, 256> doUtf8_;
    // The same, fixed width: the UTF-8 bytes of each file byte and their number (0 when one
    // is longer than four bytes; then the strings above are used).
    struct Znak {
        char bajty[4];
        std::uint8_t dlugosc;
    };
    std::array<Znak, 256> znaki_{};
    bool stalaSzerokosc_ = true;
    // The same once more when no character is longer than three bytes: the bytes in the low
    // three of a 32-bit entry, their number in the top one (one load a character).
    std::array<std::uint32_t, 256> znaki3_{};
    bool trzyBajty_ = true;
    // For the vector path, taken when the processor has it and the ASCII bytes stand for
    // themselves (wektorowo_): of bytes 128..255, the first UTF-8 byte of each, the second,
    // the third, then their number (128 a row).
    alignas(64) std::array<std::uint8_t, 4 * 128> wektory_{};
    bool wektorowo_ = false;
    std::unordered_map<char32_t, char> zUnicode_;
    std::array<std::uint8_t, 256> kolejnosc_{};
};

// The place of a character in alphabetical order: characters below "A" keep their own
// order, then the Latin and Polish letters in Polish order (each capital just before its
// small letter), then every other character by its code. No two characters share a place.
std::uint32_t wagaZnaku(char32_t znak);

// <0, 0, >0: UTF-8 texts compared character by character in alphabetical order; 0 only
// for equal texts.
int porownajTekstyAlfabetycznie(std::string_view a, std::string_view b);

} // namespace jx
