#pragma once
// Numbers of fixed-asset change documents (DOKUMENT.NUMER_DOK): always numbered by year in
// the fixed format "nnnnn/RRRR" (document 7 of 2024 is 7/2024). The class speaks the whole
// number-format grammar, so any format passed in explicitly is built and read as well:
//   NNNNN NNNN NNN NN   the sequence number zero-padded to 5, 4, 3, 2 digits
//   nnnnn nnnn nnn nn   the sequence number as plain digits
//   MM mm               the month zero-padded / plain
//   RRRR YYYY, RR YY    the year in four digits, its last two digits
//   CCCCCCCCC           the third member (nothing when it is empty)
// Every other character is copied; "/" and "-" separate the members when a text is read.

#include <optional>
#include <string>

namespace jx::podstawy {

class NumerDokumentuSrodkaTrwalego {
public:
    // The format of the year: always "nnnnn/RRRR".
    static std::string format(std::optional<int> rok = {});
    static bool formatZawieraMiesiac(std::optional<int> rok = {});
    // 0: a separate sequence per year (always so for these documents).
    static int preferowanaNumeracja(std::optional<int> rok = {});

    // The number text of year, month and sequence number (and the third member).
    static std::string zrob(int rok, int miesiac, long long numer, const std::string& trzeciCzlon = {},
                            const std::optional<std::string>& format = {});
    // The parts read back out of a number text, by the format (the class's when none).
    static long long numer(const std::string& tekst, const std::optional<std::string>& format = {});
    static int miesiac(const std::string& tekst, const std::optional<std::string>& format = {});
    static int rok(const std::string& tekst, const std::optional<std::string>& format = {});
    static std::string trzeciCzlon(const std::string& tekst, const std::optional<std::string>& format = {});

    // The 11-digit key: year (4), "00", sequence number (5); with no sequence number the
    // 6-character prefix of the year's keys.
    static std::string indeks(int rok, std::optional<long long> numer);
    // The key of the current DOKUMENT row's NUMER_DOK ("00000000000" when it is empty): the
    // year written in the number, not the year of the document's date.
    static std::string indeks();
    // The number trimmed and padded with blanks to 30 characters.
    static std::string doWyszukiwania(const std::string& tekst);
    // Checks a number format; the first rule it breaks is shown to the user and the answer
    // is false.
    static bool walidujFormat(const std::string& format, int preferowanaNumeracja);

    static void zarejestrujKlase();

private:
    struct Czesc {
        double liczba = 0;
        std::string tekst;
    };
    static Czesc wyodrebnij(const std::string& tekst, char litera, const std::optional<std::string>& format);
};

} // namespace jx::podstawy
