#include "parties/KontrolaDanych.h"

#include "years/IBAN.h"
#include "years/PESEL.h"
#include "years/Separatory.h"

#include "Kartoteki.h"
#include "Katalog.h"
#include "Mail.h"
#include "Tekst.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace jx::podstawy {

namespace {

// The layout of the national account number (BBAN) in an IBAN of each country of the IBAN
// registry (ISO 13616), after the country code and the two check digits: runs of digits (n),
// capital letters (a) or either (c), as "8n12c". A code not listed is a country the registry
// does not know.
std::string_view ukladIBAN(std::string_view kod)
{
    struct Kraj {
        std::string_view kod;
        std::string_view uklad;
    };
    static constexpr std::array<Kraj, 89> kraje = {{
        {"AD", "8n12c"},    {"AE", "19n"},      {"AL", "8n16c"},    {"AT", "16n"},     {"AZ", "4a20c"},
        {"BA", "16n"},      {"BE", "12n"},      {"BG", "4a6n8c"},   {"BH", "4a14c"},   {"BI", "23n"},
        {"BR", "23n1a1c"},  {"BY", "4c4n16c"},  {"CH", "5n12c"},    {"CR", "18n"},     {"CY", "8n16c"},
        {"CZ", "20n"},      {"DE", "18n"},      {"DJ", "23n"},      {"DK", "14n"},     {"DO", "4c20n"},
        {"EE", "16n"},      {"EG", "25n"},      {"ES", "20n"},      {"FI", "14n"},     {"FK", "2a12n"},
        {"FO", "14n"},      {"FR", "10n11c2n"}, {"GB", "4a14n"},    {"GE", "2a16n"},   {"GI", "4a15c"},
        {"GL", "14n"},      {"GR", "7n16c"},    {"GT", "24c"},      {"HN", "4a20n"},   {"HR", "17n"},
        {"HU", "24n"},      {"IE", "4a14n"},    {"IL", "19n"},      {"IQ", "4a15n"},   {"IS", "22n"},
        {"IT", "1a10n12c"}, {"JO", "4a4n18c"},  {"KW", "4a22c"},    {"KZ", "3n13c"},   {"LB", "4n20c"},
        {"LC", "4a24c"},    {"LI", "5n12c"},    {"LT", "16n"},      {"LU", "3n13c"},   {"LV", "4a13c"},
        {"LY", "21n"},      {"MC", "10n11c2n"}, {"MD", "20c"},      {"ME", "18n"},     {"MK", "3n10c2n"},
        {"MN", "16n"},      {"MR", "23n"},      {"MT", "4a5n18c"},  {"MU", "4a19n3a"}, {"NI", "4a20n"},
        {"NL", "4a10n"},    {"NO", "11n"},      {"OM", "3n16c"},    {"PK", "4a16c"},   {"PL", "24n"},
        {"PS", "4a21c"},    {"PT", "21n"},      {"QA", "4a21c"},    {"RO", "4a16c"},   {"RS", "18n"},
        {"RU", "14n15c"},   {"SA", "2n18c"},    {"SC", "4a20n3a"},  {"SD", "14n"},     {"SE", "20n"},
        {"SI", "15n"},      {"SK", "20n"},      {"SM", "1a10n12c"}, {"SO", "19n"},     {"ST", "21n"},
        {"SV", "4a20n"},    {"TL", "19n"},      {"TN", "20n"},      {"TR", "5n1n16c"},   {"UA", "6n19c"},
        {"VA", "18n"},      {"VG", "4a16n"},    {"XK", "16n"},      {"YE", "4a4n18c"},
    }};
    const auto it = std::find_if(kraje.begin(), kraje.end(), [kod](const Kraj& k) { return k.kod == kod; });
    return it == kraje.end() ? std::string_view() : it->uklad;
}

// The layout's runs in turn: how many characters of which kind.
template <class F> void odcinkiUkladu(std::string_view uklad, F naOdcinek)
{
    std::size_t ile = 0;
    for (const char z : uklad) {
        if (z >= '0' && z <= '9') {
            ile = ile * 10 + static_cast<std::size_t>(z - '0');
        } else {
            naOdcinek(ile, z);
            ile = 0;
        }
    }
}

// The IBAN's length by the layout: the country code and the check digits, then the runs.
std::size_t dlugoscUkladu(std::string_view uklad)
{
    std::size_t dlugosc = 4;
    odcinkiUkladu(uklad, [&](std::size_t ile, char) { dlugosc += ile; });
    return dlugosc;
}

bool litera(char z)
{
    return (z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z');
}

bool cyfra(char z)
{
    return jestCyfra(static_cast<unsigned char>(z));
}

// "1 znak", "2 znaki", "5 znaków", "22 znaki", "12 znaków".
std::string znakow(std::size_t n)
{
    const std::size_t j = n % 10, d = n % 100;
    const char* slowo = n == 1 ? "znak" : (j >= 2 && j <= 4 && (d < 12 || d > 14)) ? "znaki" : "znaków";
    return std::to_string(n) + " " + slowo;
}

constexpr const char* kZlyRachunek = "zawiera nieprawidłowy numer rachunku bankowego: ";

std::string sprawdzCyfryKontrolne(const std::string& numer)
{
    return UPPER(IBAN::calculateCRC(numer)) == UPPER(numer)
               ? std::string()
               : std::string(kZlyRachunek) + "cyfry kontrolne nie zgadzają się z resztą numeru";
}

// The Polish number without its country code: 26 digits.
std::string rachunekPolski(const std::string& cyfryNumeru, const std::string& numer)
{
    if (!std::all_of(cyfryNumeru.begin(), cyfryNumeru.end(), cyfra))
        return std::string(kZlyRachunek) + "w polskim numerze rachunku mogą być tylko cyfry";
    if (cyfryNumeru.size() != 26) return std::string(kZlyRachunek) + "polski numer rachunku ma 26 cyfr";
    return sprawdzCyfryKontrolne(numer);
}

} // namespace

std::string KontrolaDanych::powodZnakow(const std::string& wartosc)
{
    if (!poprawnyUtf8(wartosc)) return "zawiera bajty, które nie są tekstem";
    if (maZnakFormatu(wartosc))
        return "zawiera niewidoczny znak formatowania lub zmiany kierunku tekstu (na przykład spację o zerowej "
               "szerokości), którego nie można zapisać";
    return {};
}

std::size_t KontrolaDanych::liczbaZnakow(const std::string& tekst)
{
    return naZnaki(tekst).size();
}

std::string KontrolaDanych::poczatek(const std::string& tekst, std::size_t n)
{
    const std::u32string z = naZnaki(tekst);
    return z.size() <= n ? tekst : zZnakow(z.substr(0, n));
}

std::size_t KontrolaDanych::dlugoscKolumny(const std::string& tabela, const std::string& kolumna)
{
    // Only a character column bounds its text: a memo's width is that of its pointer.
    const OpisTabeli* t = Katalog::tabela(tabela);
    const PoleTabeli* p = t != nullptr ? t->pole(kolumna) : nullptr;
    return p != nullptr && p->typ == 'C' && p->dlugosc > 0 ? static_cast<std::size_t>(p->dlugosc) : 0;
}

std::string KontrolaDanych::powodRachunku(const std::string& wartosc)
{
    const std::string numer = IBAN::unformat(wartosc);
    if (numer.empty()) return {};
    // A number that begins with a digit is a Polish one written without its country code,
    // as the program's account rules read it.
    if (cyfra(numer[0])) return rachunekPolski(numer, numer);
    if (numer.size() < 2 || !litera(numer[0]) || !litera(numer[1]))
        return std::string(kZlyRachunek) +
               "numer zaczyna się od kodu kraju (dwóch liter) albo, w polskim numerze, od cyfr";
    const std::string kraj = UPPER(numer.substr(0, 2));
    if (kraj == "PL") return rachunekPolski(numer.substr(2), numer);
    if (!std::all_of(numer.begin(), numer.end(), [](char z) { return litera(z) || cyfra(z); }))
        return std::string(kZlyRachunek) + "numer rachunku składa się z liter i cyfr";
    if (numer.size() < 5 || !cyfra(numer[2]) || !cyfra(numer[3]))
        return std::string(kZlyRachunek) + "numer IBAN to kod kraju, dwie cyfry kontrolne i litery lub cyfry rachunku";
    const std::string_view uklad = ukladIBAN(kraj);
    // A country the registry does not know is held at least to the check digits every IBAN has,
    // and to the longest length one may have.
    if (uklad.empty()) {
        if (numer.size() > 34)
            return std::string(kZlyRachunek) + "numer IBAN ma najwyżej 34 znaki, a podany numer ma " +
                   znakow(numer.size());
        return sprawdzCyfryKontrolne(numer);
    }
    if (const std::size_t dlugosc = dlugoscUkladu(uklad); numer.size() != dlugosc)
        return std::string(kZlyRachunek) + "numer IBAN kraju " + kraj + " ma " + znakow(dlugosc) +
               ", a podany numer ma " + znakow(numer.size());
    // Each run of the national number holds what the registry's layout gives it.
    std::string blad;
    std::size_t od = 4;
    odcinkiUkladu(uklad, [&](std::size_t ile, char rodzaj) {
        for (std::size_t i = od; i < od + ile && blad.empty(); ++i) {
            if (rodzaj == 'n' && !cyfra(numer[i]))
                blad = "na pozycji " + std::to_string(i + 1) + " numeru IBAN kraju " + kraj + " musi być cyfra";
            else if (rodzaj == 'a' && !litera(numer[i]))
                blad = "na pozycji " + std::to_string(i + 1) + " numeru IBAN kraju " + kraj + " musi być litera";
        }
        od += ile;
    });
    if (!blad.empty()) return std::string(kZlyRachunek) + blad;
    return sprawdzCyfryKontrolne(numer);
}

std::string KontrolaDanych::powodPeselu(const std::string& wartosc)
{
    const std::string numer = ALLTRIM(wartosc);
    if (numer.empty()) return {};
    const std::string zly = "zawiera nieprawidłowy numer PESEL: ";
    if (numer.size() != 11 || !std::all_of(numer.begin(), numer.end(), cyfra)) return zly + "numer PESEL ma 11 cyfr";
    if (PESEL::data(numer).pusta()) return zly + "pierwsze sześć cyfr nie jest datą urodzenia";
    if (!PESEL::crc(numer)) return zly + "cyfra kontrolna nie zgadza się z resztą numeru";
    return {};
}

std::string KontrolaDanych::powod(const OpisDanej& opis, const std::string& wartosc)
{
    const std::string t = RTRIM(wartosc);
    if (t.empty()) return {};
    if (maZnakSterujacy(t, opis.rodzaj == RodzajDanej::TekstWielowierszowy))
        return "zawiera znak sterujący (na przykład znak nowego wiersza lub tabulacji), którego nie można zapisać";
    if (const std::string p = powodZnakow(t); !p.empty()) return p;
    if (const std::size_t n = liczbaZnakow(t); opis.dlugosc > 0 && n > opis.dlugosc)
        return "ma " + znakow(n) + ", a można w nim zapisać najwyżej " + znakow(opis.dlugosc);
    if (opis.rodzaj == RodzajDanej::Email && !poprawnyAdresEmail(ALLTRIM(t)))
        return "zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)";
    if (opis.rodzaj == RodzajDanej::Rachunek) return powodRachunku(t);
    if (opis.rodzaj == RodzajDanej::Pesel) return powodPeselu(t);
    return {};
}

std::string KontrolaDanych::bladPola(const OpisDanej& opis, const std::string& wartosc)
{
    const std::string p = powod(opis, wartosc);
    return p.empty() ? std::string() : "Pole \"" + opis.podpis + "\" " + p + ".";
}

std::string KontrolaDanych::bladZRejestru(const OpisDanej& opis, const std::string& wartosc)
{
    const std::string p = powod(opis, wartosc);
    return p.empty() ? std::string()
                     : "Rejestr podał dane, których nie można wpisać: wartość dla pola \"" + opis.podpis + "\" " + p +
                           ". Nie wypełniono żadnego pola.";
}

} // namespace jx::podstawy
