#pragma once
// What a name, an address, a contact or a bank account of the company or of a counterparty
// can hold, in one place: the company editor, the counterparty editor and the filling of
// either from a public register pass their values through it before anything is stored.
// A value already stored is never changed here; it still opens and shows as it is. Only a
// save or a fill is refused, with the field named as the window shows it.

#include <cstddef>
#include <string>

namespace jx::podstawy {

enum class RodzajDanej {
    Tekst,               // one line: a name, an address part, a number, a telephone
    TekstWielowierszowy, // a description that keeps its line breaks
    Email,               // one mail address, or nothing
    Rachunek,            // a bank account number, or nothing
    Pesel,               // a PESEL number, or nothing
};

struct OpisDanej {
    std::string podpis; // the field's caption as the window shows it
    RodzajDanej rodzaj = RodzajDanej::Tekst;
    std::size_t dlugosc = 0; // the most characters its column holds; 0: no bound
};

class KontrolaDanych {
public:
    // Why the value cannot be stored, as the rest of a sentence about the field ("zawiera
    // znak sterujący ..."); "" when it can. An empty value always can (a field that must be
    // filled says so itself). Trailing blanks are the column's padding and do not count.
    static std::string powod(const OpisDanej& opis, const std::string& wartosc);
    // The message for a value the user gave: "Pole "Nazwa skrócona" ..."; "" when it can be stored.
    static std::string bladPola(const OpisDanej& opis, const std::string& wartosc);
    // The message for a register's value meant for the field; "" when it can be stored.
    static std::string bladZRejestru(const OpisDanej& opis, const std::string& wartosc);

    // A bank account: a Polish number (26 digits, or "PL" and 26 digits), or an IBAN of a
    // country of the IBAN registry with that country's length, the registry's layout of digits
    // and letters, and right check digits; a number of another country (a country code the
    // registry lacks, then letters and digits) still needs right check digits and at most 34
    // characters. Anything else (a number beginning with neither a country code nor a digit) is
    // refused. "" when it can be stored.
    static std::string powodRachunku(const std::string& numer);
    // A PESEL: eleven digits whose first six are a real birth date (the century in the month)
    // and whose last is the right check digit. "" when it can be stored.
    static std::string powodPeselu(const std::string& numer);
    // Why a text of any field cannot be stored for its characters: bytes that are no UTF-8, a
    // format or bidirectional character that shows nothing; "" when it can.
    static std::string powodZnakow(const std::string& wartosc);
    // The width of a character column of a catalogue table, for OpisDanej::dlugosc; 0 when
    // unknown or not a character column (a memo holds any length).
    static std::size_t dlugoscKolumny(const std::string& tabela, const std::string& kolumna);
    // The number of characters (not bytes) of a text.
    static std::size_t liczbaZnakow(const std::string& tekst);
    // The first n characters of a text.
    static std::string poczatek(const std::string& tekst, std::size_t n);
};

} // namespace jx::podstawy
