#pragma once
// The company-profile row FIRMA of an accounting year: the encodings of its values
// (month strings, one-letter codes, list positions), the defaults of a new company and
// what the year roll-over writes into the new year's row. Pure functions: the editor,
// the roll-over and the readers share one definition of each encoding.

#include "Wartosc.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jx {

class ObszarRoboczy;

// Twelve monthly flags, January first.
using FlagiMiesiecy = std::array<bool, 12>;

namespace RekordFirmy {

// ---- month strings (ZAWIESZONA, WVAT12, M_KAS, M_KASR) ----

// Empty or blank: the option is off.
bool ciagMiesiecyPusty(std::string_view ciag);
// A month (1..12) counts as marked only where its letter is "T"; a short, blank or
// empty string marks nothing; a month outside 1..12 is never marked.
bool miesiacZaznaczony(std::string_view ciag, int miesiac);
FlagiMiesiecy flagiMiesiecy(std::string_view ciag);
// "T" occurs anywhere (how the cash-method boxes are loaded).
bool zawieraZaznaczenie(std::string_view ciag);
// Twelve letters: tak for a marked month, nie for the others.
std::string ciagMiesiecy(const FlagiMiesiecy& flagi, char nie);

// What the editor stores for WVAT12 and ZAWIESZONA: "T"/"N" letters, or the empty text
// when the box beside the month button is off.
std::string ciagDoZapisuTN(bool wlaczone, const FlagiMiesiecy& flagi);
// What the editor stores for M_KAS and M_KASR: "T"/"F" letters whatever the box says.
std::string ciagDoZapisuTF(const FlagiMiesiecy& flagi);

// How the boxes beside the month buttons are loaded: WVAT12 and ZAWIESZONA by being
// not empty, M_KAS and M_KASR by holding a "T".
bool polePoMiesiacuWlaczone(std::string_view wvat12);
bool poleZawieszeniaWlaczone(std::string_view zawieszona);
bool poleMetodyKasowejWlaczone(std::string_view mKas);

// ---- one-letter codes and list positions ----

struct PozycjaKodu {
    std::string kod;
    std::string opis;
};

// FORMA_PRAW: "F" natural person, "P" any other.
const std::vector<PozycjaKodu>& formyPrawne();
// RODZ_PODM, meaningful for FORMA_PRAW "P"; " " is "nieokreślony/inny".
const std::vector<PozycjaKodu>& rodzajePodmiotu();
// STATUS_POD: " " no special status, "L", "R", "U", "S".
const std::vector<PozycjaKodu>& statusyPodatnika();
// PODZWO_T: the list items, in order; the stored value is the position minus one.
const std::vector<std::string>& podstawyZwolnienia();

// The caption of a code in one of the lists above; empty when the code is not there.
std::string opisKodu(const std::vector<PozycjaKodu>& lista, std::string_view kod);
// RODZ_PODM is read into the editor only for a legal form "P".
bool rodzajPodmiotuZnaczacy(std::string_view formaPrawna);

// PODZWO_T as a list position (1-based) and back.
int pozycjaPodstawyZwolnienia(double podzwoT);
int podstawaZwolnieniaZPozycji(int pozycja);

// ---- derived and default values ----

// The tax book is the company's register exactly when none of the other forms is set.
bool ksiegaPrzychodowIRozchodow(bool ryczalt, bool bezFormyOpodatkowania, bool kartaPodatkowa);
// FORMAT_FA from TYP_NUMER: 0 yearly "    NNNNN/RRRR/CCCCCCCCC", else monthly
// " NNNNN/MM/RRRR/CCCCCCCCC" (24 characters each).
std::string domyslnyFormatFaktury(double typNumeru);

// REGON: 9 or 14 digits whose last one is the check digit of the others (weights
// 8 9 2 3 4 5 6 7, or 2 4 8 5 0 9 7 3 6 1 2 4 8; the sum modulo 11, 10 counting as 0).
// The first nine digits of a 14-digit number are the entity's REGON and must be valid too.
bool poprawnyRegon(std::string_view regon);

// A new company's starting values: country, legal form, kind of entity, status.
inline constexpr std::string_view kKrajNowejFirmy = "Polska";
inline constexpr std::string_view kFormaPrawnaNowejFirmy = "F";
inline constexpr std::string_view kRodzajPodmiotuNowejFirmy = " ";
inline constexpr std::string_view kBrakStatusuPodatnika = " ";

// ---- the year roll-over ----

// What the roll-over writes into the new year's row, from the old year's M_KAS, M_KASR,
// ZAWIESZONA and PNS2022: WVAT12 empty; M_KAS and M_KASR twelve "T" when December was
// marked, else twelve "N"; ZAWIESZONA twelve "T" when December was suspended, else twelve
// blanks; RYCZALT and PNS2022 false when PNS2022 was set. Columns in that order.
std::vector<std::pair<std::string, Wartosc>> zmianyNowegoRoku(std::string_view mKas, std::string_view mKasR,
                                                              std::string_view zawieszona, bool pns2022);
// Applies them to the current row of the area (the caller holds its record or table lock);
// columns the table lacks are passed over.
void zastosujZmianyNowegoRoku(ObszarRoboczy& firma);

} // namespace RekordFirmy
} // namespace jx
