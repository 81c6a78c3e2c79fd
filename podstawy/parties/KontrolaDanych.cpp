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

// The national account number (BBAN) of each country of the IBAN registry (ISO 13616), the part
// after the country code and the two check digits, as the registry writes it: runs of an exact
// length ("!") of digits (n), capital letters (a) or either (c), so that "4!a6!n8!n" is four
// letters, six digits and eight digits. This table is the one place the layouts live; the IBAN's
// length is the country code, the check digits and the runs. A code not listed is a country the
// registry does not know.
struct UkladKraju {
    std::string_view kod;
    std::string_view bban;
};
constexpr std::array<UkladKraju, 89> kUkladyIBAN = {{
    {"AD", "4!n4!n12!c"},
    {"AE", "3!n16!n"},
    {"AL", "8!n16!c"},
    {"AT", "5!n11!n"},
    {"AZ", "4!a20!c"},
    {"BA", "3!n3!n8!n2!n"},
    {"BE", "3!n7!n2!n"},
    {"BG", "4!a4!n2!n8!c"},
    {"BH", "4!a14!c"},
    {"BI", "5!n5!n11!n2!n"},
    {"BR", "8!n5!n10!n1!a1!c"},
    {"BY", "4!c4!n16!c"},
    {"CH", "5!n12!c"},
    {"CR", "4!n14!n"},
    {"CY", "3!n5!n16!c"},
    {"CZ", "4!n6!n10!n"},
    {"DE", "8!n10!n"},
    {"DJ", "5!n5!n11!n2!n"},
    {"DK", "4!n9!n1!n"},
    {"DO", "4!c20!n"},
    {"EE", "2!n2!n11!n1!n"},
    {"EG", "4!n4!n17!n"},
    {"ES", "4!n4!n1!n1!n10!n"},
    {"FI", "3!n11!n"},
    {"FK", "2!a12!n"},
    {"FO", "4!n9!n1!n"},
    {"FR", "5!n5!n11!c2!n"},
    {"GB", "4!a6!n8!n"},
    {"GE", "2!a16!n"},
    {"GI", "4!a15!c"},
    {"GL", "4!n9!n1!n"},
    {"GR", "3!n4!n16!c"},
    {"GT", "4!c20!c"},
    {"HN", "4!a20!n"},
    {"HR", "7!n10!n"},
    {"HU", "3!n4!n1!n15!n1!n"},
    {"IE", "4!a6!n8!n"},
    {"IL", "3!n3!n13!n"},
    {"IQ", "4!a3!n12!n"},
    {"IS", "4!n2!n6!n10!n"},
    {"IT", "1!a5!n5!n12!c"},
    {"JO", "4!a4!n18!c"},
    {"KW", "4!a22!c"},
    {"KZ", "3!n13!c"},
    {"LB", "4!n20!c"},
    {"LC", "4!a24!c"},
    {"LI", "5!n12!c"},
    {"LT", "5!n11!n"},
    {"LU", "3!n13!c"},
    {"LV", "4!a13!c"},
    {"LY", "3!n3!n15!n"},
    {"MC", "5!n5!n11!c2!n"},
    {"MD", "2!c18!c"},
    {"ME", "3!n13!n2!n"},
    {"MK", "3!n10!c2!n"},
    {"MN", "4!n12!n"},
    {"MR", "5!n5!n11!n2!n"},
    {"MT", "4!a5!n18!c"},
    {"MU", "4!a2!n2!n12!n3!n3!a"},
    {"NI", "4!a20!n"},
    {"NL", "4!a10!n"},
    {"NO", "4!n6!n1!n"},
    {"OM", "3!n16!c"},
    {"PK", "4!a16!c"},
    {"PL", "8!n16!n"},
    {"PS", "4!a21!c"},
    {"PT", "4!n4!n11!n2!n"},
    {"QA", "4!a21!c"},
    {"RO", "4!a16!c"},
    {"RS", "3!n13!n2!n"},
    {"RU", "9!n5!n15!c"},
    {"SA", "2!n18!c"},
    {"SC", "4!a2!n2!n16!n3!a"},
    {"SD", "2!n12!n"},
    {"SE", "3!n16!n1!n"},
    {"SI", "5!n8!n2!n"},
    {"SK", "4!n6!n10!n"},
    {"SM", "1!a5!n5!n12!c"},
    {"SO", "4!n3!n12!n"},
    {"ST", "4!n4!n11!n2!n"},
    {"SV", "4!a20!n"},
    {"TL", "3!n14!n2!n"},
    {"TN", "2!n3!n13!n2!n"},
    {"TR", "5!n1!n16!c"},
    {"UA", "6!n19!c"},
    {"VA", "3!n15!n"},
    {"VG", "4!a16!n"},
    {"XK", "4!n10!n2!n"},
    {"YE", "4!a4!n18!c"},
}};

// Reads a layout in the registry's notation, calling naOdcinek(count, kind) for each run in turn;
// false when the text is not that notation (a run without its exact length, an unknown kind).
template <class F> constexpr bool odcinkiUkladu(std::string_view uklad, F&& naOdcinek)
{
    if (uklad.empty()) return false;
    std::size_t i = 0;
    while (i < uklad.size()) {
        std::size_t ile = 0;
        const std::size_t od = i;
        for (; i < uklad.size() && uklad[i] >= '0' && uklad[i] <= '9'; ++i)
            ile = ile * 10 + static_cast<std::size_t>(uklad[i] - '0');
        if (i == od || i - od > 2 || ile == 0 || i + 1 >= uklad.size() || uklad[i] != '!') return false;
        const char rodzaj = uklad[i + 1];
        if (rodzaj != 'n' && rodzaj != 'a' && rodzaj != 'c') return false;
        naOdcinek(ile, rodzaj);
        i += 2;
    }
    return true;
}

// The IBAN's length by the layout: the country code and the check digits, then the runs; 0 when
// the layout is not in the registry's notation.
constexpr std::size_t dlugoscUkladu(std::string_view uklad)
{
    std::size_t dlugosc = 4;
    return odcinkiUkladu(uklad, [&](std::size_t ile, char) { dlugosc += ile; }) ? dlugosc : 0;
}

// Every row of the table is read whole at build time: a code of two capital letters, listed once
// and in order, and a layout in the registry's notation of at most the 34 characters an IBAN has.
constexpr bool tabelaUkladowPoprawna()
{
    for (std::size_t i = 0; i < kUkladyIBAN.size(); ++i) {
        const std::string_view kod = kUkladyIBAN[i].kod;
        if (kod.size() != 2 || kod[0] < 'A' || kod[0] > 'Z' || kod[1] < 'A' || kod[1] > 'Z') return false;
        if (i > 0 && !(kUkladyIBAN[i - 1].kod < kod)) return false;
        const std::size_t dlugosc = dlugoscUkladu(kUkladyIBAN[i].bban);
        if (dlugosc <= 4 || dlugosc > 34) return false;
    }
    return true;
}
static_assert(tabelaUkladowPoprawna(), "a row of the IBAN layouts is not in the registry's notation");

// The country's layout; "" for a country the registry does not know.
std::string_view ukladIBAN(std::string_view kod)
{
    const auto it = std::lower_bound(kUkladyIBAN.begin(), kUkladyIBAN.end(), kod,
                                     [](const UkladKraju& k, std::string_view szukany) { return k.kod < szukany; });
    return it != kUkladyIBAN.end() && it->kod == kod ? it->bban : std::string_view();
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
    // A country the registry does not list has no IBAN at all ("US", "ZZ"): its right check
    // digits would make no account a bank takes.
    if (uklad.empty())
        return std::string(kZlyRachunek) + "kraj o kodzie " + kraj + " nie nadaje numerów IBAN";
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
