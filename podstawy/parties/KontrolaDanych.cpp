#include "parties/KontrolaDanych.h"

#include "years/IBAN.h"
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

// The length of an IBAN of each country of the IBAN registry (ISO 13616): the country code, the
// two check digits and the national account number together. A code not listed is a country
// whose accounts have no rule here.
std::size_t dlugoscIBAN(std::string_view kod)
{
    struct Kraj {
        std::string_view kod;
        std::size_t dlugosc;
    };
    static constexpr std::array<Kraj, 89> kraje = {{
        {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22}, {"BH", 22},
        {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27},
        {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FK", 18}, {"FO", 18}, {"FR", 27},
        {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28},
        {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28},
        {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22},
        {"MK", 19}, {"MN", 20}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23},
        {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
        {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28},
        {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20}, {"YE", 30},
    }};
    const auto it = std::find_if(kraje.begin(), kraje.end(), [kod](const Kraj& k) { return k.kod == kod; });
    return it == kraje.end() ? 0 : it->dlugosc;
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
    const std::size_t dlugosc = dlugoscIBAN(kraj);
    if (dlugosc == 0) return {};
    if (numer.size() < 4 || !cyfra(numer[2]) || !cyfra(numer[3]))
        return std::string(kZlyRachunek) + "numer IBAN to kod kraju, dwie cyfry kontrolne i litery lub cyfry rachunku";
    if (numer.size() != dlugosc)
        return std::string(kZlyRachunek) + "numer IBAN kraju " + kraj + " ma " + znakow(dlugosc) +
               ", a podany numer ma " + znakow(numer.size());
    return sprawdzCyfryKontrolne(numer);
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
