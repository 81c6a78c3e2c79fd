/*
 * Names the bank behind an account number by cutting the four-digit bank number out of the text
 * and looking it up in a fixed table. The lookup, the early set-up and the registry entries share
 * that one table, which is built on first use, so no call has to come before another. The registry
 * entries wrap the same functions and turn arguments of an unusable type into an empty answer.
 */
#include "years/Bank.h"

#include "years/ArgumentyKlas.h"
#include "years/Separatory.h"

#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx::podstawy {

// The reference stays valid until the program ends, because the table is a static local that C++
// initialises once, even when several threads call at the same time.
const std::vector<Bank::Wpis>& Bank::aBank()
{
    static const std::vector<Wpis> tabela{
        {1010, "Narodowy Bank Polski"},
        {1020, "PKO BP"},
        {1030, "Bank Handlowy (Citi Handlowy)"},
        {1050, "ING Bank Śląski"},
        {1090, "Santander Bank Polska"},
        {1130, "BGK"},
        {1140, "mBank"},
        {1160, "Bank Millennium"},
        {1240, "Pekao SA"},
        {1320, "Bank Pocztowy"},
        {1540, "BOŚ Bank"},
        {1580, "Mercedes-Benz Bank Polska"},
        {1610, "SGB - Bank"},
        {1670, "RBS Bank (Polska)"},
        {1680, "Plus Bank"},
        {1840, "Societe Generale"},
        {1870, "Nest Bank"},
        {1930, "Bank Polskiej Spółdzielczości"},
        {1940, "Credit Agricole Bank Polska"},
        {2030, "BNP Paribas"},
        {2120, "Santander Consumer Bank"},
        {2160, "Toyota Bank"},
        {2190, "DNB Bank Polska"},
        {2480, "Getin Noble Bank"},
        {2490, "Alior Bank"},
        {2710, "FCE Bank Polska"},
        {2720, "Inbank"},
        {2770, "Volkswagen Bank"},
        {2800, "HSBC"},
        {2910, "Aion Bank"},
    };
    return tabela;
}

// Only brings the building of the table forward; nazwa would trigger it anyway.
void Bank::initClass()
{
    aBank();
}

std::string Bank::nazwa(const std::string& numerRachunku)
{
    std::string numer = numerRachunku;
    // Blanks go first because the bank number is cut out by position. "PL61 1090 1014" becomes
    // "PL6110901014", then "6110901014", and the four characters from the third on are "1090",
    // Santander Bank Polska.
    std::erase(numer, ' ');
    // Whatever stands before the first digit goes: a country code, a word, a sign.
    const auto pierwszaCyfra = numer.find_first_of("0123456789");
    // Covers the empty text as well as one without digits.
    if (pierwszaCyfra == std::string::npos) return {};
    numer.erase(0, pierwszaCyfra);
    // Dashes stay, so a dash right after the check digits reads as part of the bank number.
    const double numerBanku = VAL(SUBSTR(numer, 3, 4));
    // The first match wins, so a second entry with the same number would never be reached. Whole
    // numbers of this size compare exactly as doubles.
    for (const auto& [numerWTabeli, nazwaBanku] : aBank())
        if (numerWTabeli == numerBanku) return nazwaBanku;
    return {};
}

void Bank::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Bank");
    rejestr.metodaKlasy("Bank", "nazwa", [](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : nazwa(tekstArgumentu(a, 0)));
    });
    rejestr.metodaKlasy("Bank", "initClass", [](Argumenty) {
        initClass();
        return Wartosc();
    });
    // A fresh array each time, so that no caller can change the table.
    rejestr.metodaKlasy("Bank", "aBank", [](Argumenty) {
        // Each entry becomes a two-element array of number and name.
        Tablica tabela;
        for (const auto& [numer, nazwaBanku] : aBank())
            tabela.push_back(Wartosc{Wartosc(numer), Wartosc(nazwaBanku)});
        return Wartosc(std::move(tabela));
    });
}

} // namespace jx::podstawy
