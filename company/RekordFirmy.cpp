/*
 * Converts the company row's stored text and numbers to and from the values an editor works with,
 * and works out what changes at the year roll-over. Month strings pass through one test for a
 * marked month, so the flag arrays and the roll-over agree on what counts as marked. The code
 * lists are built once and handed out by reference. Only the last function touches a work area;
 * the others depend on their arguments and on constant tables alone.
 */
#include "RekordFirmy.h"

#include "ObszarRoboczy.h"

#include <cmath>

namespace jx::RekordFirmy {

// Only spaces count as blank. "NNNNNNNNNNNN" is therefore not empty: the option is on with no
// month marked.
bool ciagMiesiecyPusty(std::string_view ciag) { return ciag.find_first_not_of(' ') == std::string_view::npos; }

bool miesiacZaznaczony(std::string_view ciag, int miesiac)
{
    // The range and length tests come before the index is formed, so a five-letter string answers
    // false for month 6 instead of being read past its end.
    if (miesiac < 1 || miesiac > 12 || static_cast<std::size_t>(miesiac) > ciag.size()) return false;
    return ciag[static_cast<std::size_t>(miesiac - 1)] == 'T';
}

FlagiMiesiecy flagiMiesiecy(std::string_view ciag)
{
    FlagiMiesiecy f{};
    for (int m = 1; m <= 12; ++m) f[static_cast<std::size_t>(m - 1)] = miesiacZaznaczony(ciag, m);
    return f;
}

bool zawieraZaznaczenie(std::string_view ciag) { return ciag.find('T') != std::string_view::npos; }

std::string ciagMiesiecy(const FlagiMiesiecy& flagi, char nie)
{
    std::string w(12, nie);
    for (std::size_t i = 0; i < flagi.size(); ++i)
        if (flagi[i]) w[i] = 'T';
    return w;
}

// With the box on and no month marked the result is twelve "N", not an empty text, so
// poleZawieszeniaWlaczone and polePoMiesiacuWlaczone still read the option as on.
std::string ciagDoZapisuTN(bool wlaczone, const FlagiMiesiecy& flagi)
{
    return wlaczone ? ciagMiesiecy(flagi, 'N') : std::string();
}

std::string ciagDoZapisuTF(const FlagiMiesiecy& flagi) { return ciagMiesiecy(flagi, 'F'); }

bool polePoMiesiacuWlaczone(std::string_view wvat12) { return !ciagMiesiecyPusty(wvat12); }
bool poleZawieszeniaWlaczone(std::string_view zawieszona) { return !ciagMiesiecyPusty(zawieszona); }
bool poleMetodyKasowejWlaczone(std::string_view mKas) { return zawieraZaznaczenie(mKas); }

bool poprawnyRegon(std::string_view regon)
{
    static constexpr int wagi9[] = {8, 9, 2, 3, 4, 5, 6, 7};
    static constexpr int wagi14[] = {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
    // The length and digit tests must stay ahead of the arithmetic: they keep each regon[i] - '0'
    // within 0..9 and match the text to a weight table one entry shorter than itself.
    if (regon.size() != 9 && regon.size() != 14) return false;
    if (regon.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // A 14-digit number is a local unit's: its first nine digits are the entity's REGON and
    // must be valid on their own.
    if (regon.size() == 14 && !poprawnyRegon(regon.substr(0, 9))) return false;
    const int* wagi = regon.size() == 9 ? wagi9 : wagi14;
    int suma = 0;
    for (std::size_t i = 0; i + 1 < regon.size(); ++i) suma += (regon[i] - '0') * wagi[i];
    // For 123456785 the weighted sum of the first eight digits is 192, and 192 % 11 = 5 equals the
    // last digit. The outer % 10 changes only a remainder of 10, which becomes 0.
    return (suma % 11) % 10 == regon.back() - '0';
}

const std::vector<PozycjaKodu>& formyPrawne()
{
    static const std::vector<PozycjaKodu> lista{{"F", "osoba fizyczna"}, {"P", "osoba nie fizyczna"}};
    return lista;
}

const std::vector<PozycjaKodu>& rodzajePodmiotu()
{
    static const std::vector<PozycjaKodu> lista{{" ", "nieokreślony/inny"}, {"C", "spółka cywilna"},
                                                {"J", "spółka jawna"},      {"K", "spółka komandytowa"},
                                                {"P", "spółka partnerska"}, {"O", "spółka z o.o."}};
    return lista;
}

const std::vector<PozycjaKodu>& statusyPodatnika()
{
    static const std::vector<PozycjaKodu> lista{{" ", ""},
                                                {"L", "w stanie likwidacji"},
                                                {"R", "w trakcie postępowania restrukturyzacyjnego"},
                                                {"U", "w stanie upadłości"},
                                                {"S", "w spadku"}};
    return lista;
}

const std::vector<std::string>& podstawyZwolnienia()
{
    static const std::vector<std::string> lista{"przepis ustawy albo aktu wydanego na podstawie ustawy",
                                                "przepis dyrektywy 2006/112/WE", "inna podstawa prawna"};
    return lista;
}

// The match is exact, so " " and an empty code differ. An empty result does not prove the code is
// absent, since the status " " has an empty caption.
std::string opisKodu(const std::vector<PozycjaKodu>& lista, std::string_view kod)
{
    for (const auto& p : lista)
        if (p.kod == kod) return p.opis;
    return {};
}

bool rodzajPodmiotuZnaczacy(std::string_view formaPrawna) { return formaPrawna == "P"; }

int pozycjaPodstawyZwolnienia(double podzwoT)
{
    // A stored value outside the list shows the first item, as the list itself would.
    const double p = podzwoT + 1;
    const int liczba = static_cast<int>(podstawyZwolnienia().size());
    // Checked before the cast, because converting NaN or a number too large for int is undefined.
    // Stored 2 gives position 3; stored 3, 0.5 or -1 gives 1.
    if (!std::isfinite(p) || p != std::floor(p) || p < 1 || p > liczba) return 1;
    return static_cast<int>(p);
}

// No range check here: the caller passes a position from the list, 1 giving 0 and 3 giving 2.
int podstawaZwolnieniaZPozycji(int pozycja) { return pozycja - 1; }

bool ksiegaPrzychodowIRozchodow(bool ryczalt, bool bezFormyOpodatkowania, bool kartaPodatkowa)
{
    return !ryczalt && !bezFormyOpodatkowania && !kartaPodatkowa;
}

std::string domyslnyFormatFaktury(double typNumeru)
{
    return typNumeru == 0 ? "    NNNNN/RRRR/CCCCCCCCC" : " NNNNN/MM/RRRR/CCCCCCCCC";
}

std::vector<std::pair<std::string, Wartosc>> zmianyNowegoRoku(std::string_view mKas, std::string_view mKasR,
                                                              std::string_view zawieszona, bool pns2022)
{
    // December alone decides the whole year: "NNNNNNNNNNNT" becomes twelve "T", while eleven "T"
    // with no twelfth letter counts as unmarked.
    auto caly = [](std::string_view ciag, char inaczej) {
        return std::string(12, miesiacZaznaczony(ciag, 12) ? 'T' : inaczej);
    };
    std::vector<std::pair<std::string, Wartosc>> w{{"WVAT12", Wartosc(std::string())},
                                                   {"M_KAS", Wartosc(caly(mKas, 'N'))},
                                                   {"M_KASR", Wartosc(caly(mKasR, 'N'))},
                                                   {"ZAWIESZONA", Wartosc(caly(zawieszona, ' '))}};
    if (pns2022) {
        w.emplace_back("RYCZALT", Wartosc(false));
        w.emplace_back("PNS2022", Wartosc(false));
    }
    return w;
}

void zastosujZmianyNowegoRoku(ObszarRoboczy& firma)
{
    // A column the table lacks reads as an empty text, which marks no month.
    auto tekst = [&](const char* pole) { return firma.maPole(pole) ? firma.pole(pole).jakoTekst() : std::string(); };
    const bool pns = firma.maPole("PNS2022") && firma.pole("PNS2022").jakoLogiczna();
    // The list is complete before the first ustawPole, so each new value comes from the row as it
    // stood on entry. PNS2022 is likewise read before it is cleared.
    for (const auto& [pole, wartosc] : zmianyNowegoRoku(tekst("M_KAS"), tekst("M_KASR"), tekst("ZAWIESZONA"), pns))
        if (firma.maPole(pole)) firma.ustawPole(pole, wartosc);
}

} // namespace jx::RekordFirmy
