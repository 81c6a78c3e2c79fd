#pragma once
// A year's marker ("TWORZENIE ROKU.TXT", "USUWANIE ROKU.TXT") laid by a test: the text for a
// reader, then the company's server number, the tax number of its company row (hex), the year
// and the end line, each value given as text so that a test may lay a damaged one.

#include "Tekst.h"

#include <string>
#include <vector>

namespace jx::testy {

inline std::string znacznikRoku(const std::string& poczatek, const std::string& firma, const std::string& nip,
                                const std::string& rok)
{
    return poczatek + "Firma=" + firma + "\r\nNip=" + naHex(nip) + "\r\nRok=" + rok + "\r\nKoniec=1\r\n";
}

struct UszkodzonyZnacznikRoku {
    const char* opis;
    std::string tekst;
    std::string powod; // what the user is told of the marker
};

// The texts that prove nothing of the year of company 3 with the tax number (a marker of
// another year is one of innyRok), each with what the user is told of it.
inline std::vector<UszkodzonyZnacznikRoku> uszkodzoneZnacznikiRoku(const std::string& poczatek, const std::string& nip,
                                                                   const std::string& rok, const std::string& innyRok)
{
    const std::string dobry = znacznikRoku(poczatek, "3", nip, rok);
    const std::string bezKonca = dobry.substr(0, dobry.rfind("Koniec="));
    const std::string uszkodzony = "jest niekompletny lub uszkodzony";
    const std::string innejFirmy = "dotyczy innej firmy";
    return {
        {"blank", "", uszkodzony},
        {"text", "to nie jest znacznik", uszkodzony},
        {"a year out of range", znacznikRoku(poczatek, "3", nip, "2100"), uszkodzony},
        {"a year of five digits", znacznikRoku(poczatek, "3", nip, rok + "5"), uszkodzony},
        {"another company's", znacznikRoku(poczatek, "7", nip, rok), innejFirmy},
        {"another company's tax number, this server number", znacznikRoku(poczatek, "3", "5252248481", rok),
         innejFirmy},
        {"no tax number, this server number", znacznikRoku(poczatek, "3", "", rok),
         "nie podaje NIP firmy, więc nie dowodzi, której firmy dotyczy"},
        {"a wrong tax number, this server number", znacznikRoku(poczatek, "3", "1234563219", rok),
         "podaje niepoprawny NIP firmy"},
        {"another year's", znacznikRoku(poczatek, "3", nip, innyRok), "dotyczy roku " + innyRok},
        {"cut before the end line", bezKonca, uszkodzony},
        {"cut in the end line", dobry.substr(0, dobry.size() - 3), uszkodzony},
        {"the end line missing", bezKonca + poczatek, uszkodzony},
        {"something after the end line", dobry + "Firma=3\r\n", uszkodzony},
        {"the earlier format", poczatek + "Firma=3\r\nRok=" + rok + "\r\n",
         "został zapisany przez wcześniejszą wersję programu i nie podaje NIP firmy"},
        {"too large", dobry + std::string(8192, 'x'), "nie jest plikiem znacznika, który można odczytać"},
    };
}

} // namespace jx::testy
