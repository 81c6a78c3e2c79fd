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

// The countries whose banks number accounts as IBAN (ISO 13616 register): their numbers
// carry check digits. A code not listed is a country whose accounts have no rule here.
bool krajIBAN(std::string_view kod)
{
    static constexpr std::array<std::string_view, 89> kraje = {
        "AD", "AE", "AL", "AT", "AZ", "BA", "BE", "BG", "BH", "BI", "BR", "BY", "CH", "CR", "CY", "CZ", "DE", "DJ",
        "DK", "DO", "EE", "EG", "ES", "FI", "FK", "FO", "FR", "GB", "GE", "GI", "GL", "GR", "GT", "HN", "HR", "HU",
        "IE", "IL", "IQ", "IS", "IT", "JO", "KW", "KZ", "LB", "LC", "LI", "LT", "LU", "LV", "LY", "MC", "MD", "ME",
        "MK", "MN", "MR", "MT", "MU", "NI", "NL", "NO", "OM", "PK", "PL", "PS", "PT", "QA", "RO", "RS", "RU", "SA",
        "SC", "SD", "SE", "SI", "SK", "SM", "SO", "ST", "SV", "TL", "TN", "TR", "UA", "VA", "VG", "XK", "YE"};
    return std::find(kraje.begin(), kraje.end(), kod) != kraje.end();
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
    if (numer.size() < 2 || !litera(numer[0]) || !litera(numer[1])) return {};
    const std::string kraj = UPPER(numer.substr(0, 2));
    if (kraj == "PL") return rachunekPolski(numer.substr(2), numer);
    if (!krajIBAN(kraj)) return {};
    const bool znakiIBAN =
        std::all_of(numer.begin(), numer.end(), [](char z) { return litera(z) || cyfra(z); }) && numer.size() > 4;
    if (!znakiIBAN || !cyfra(numer[2]) || !cyfra(numer[3]))
        return std::string(kZlyRachunek) + "numer IBAN to kod kraju, dwie cyfry kontrolne i litery lub cyfry rachunku";
    return sprawdzCyfryKontrolne(numer);
}

std::string KontrolaDanych::powod(const OpisDanej& opis, const std::string& wartosc)
{
    const std::string t = RTRIM(wartosc);
    if (t.empty()) return {};
    if (maZnakSterujacy(t, opis.rodzaj == RodzajDanej::TekstWielowierszowy))
        return "zawiera znak sterujący (na przykład znak nowego wiersza lub tabulacji), którego nie można zapisać";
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
