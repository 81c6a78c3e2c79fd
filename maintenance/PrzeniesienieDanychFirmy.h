#pragma once
// The company data and registers carried from the base year into a new year: the open
// trip registers, the closing stock as the opening stock, the fixed-asset opening balance,
// the payroll data, the reset company row and the VAT proportion. Each runs while the
// roll-over holds its network section, with RokKsiegowy and KatalogDanych at the new year.
// A failure is thrown as BladNowegoRoku naming what failed; the roll-over then takes the
// half-made year back.

#include "Data.h"
#include "Wartosc.h"

#include <stdexcept>
#include <string>

namespace jx {

// What stopped the making of a year, in words for the user ("nie udało się ...").
class BladNowegoRoku : public std::runtime_error {
public:
    explicit BladNowegoRoku(const std::string& co) : std::runtime_error(co) {}
};

namespace PrzeniesienieDanychFirmy {

// Folders end in a separator: the base year's folder under the data root, and the new
// year's, which KatalogDanych names while it is being built (the roll-over builds it in a
// folder of its own and renames it into place at the end).

// The base year's trip registers that are still open (ZAKONCZ empty) appended to the new
// year's PRZEJAZEW, each with its new start counter: for RODZAJ 1 the end counter of the
// register's last trip in the first index order of PRZEJAZ (its own start counter when it
// has none), for any other kind 0. Nothing when the base year has no PRZEJAZEW.
void przeniesRejestryPrzejazdow(const std::string& folderBazowy);

// Record 13 of the base year's INWENT: its value, and whether it counts.
struct StanZamkniecia {
    bool podlega = false;
    Wartosc wartosc;
};
StanZamkniecia odczytajStanZamkniecia(const std::string& folderBazowy);
// Record 1 of the new year's INWENT takes the closing stock when it counts; record 14 records
// what was carried (the closing stock as read, whether it counts or not).
void zapiszStanOtwarcia(const StanZamkniecia& stan);
// The closing stock of the year (record 13 of its INWENT) carried into the opening of the next
// year (record 1) when that year exists and the closing stock changed since its carry: what the
// save of a year's stock-taking and the start's maintenance run call, so that a stock-taking
// finished after the roll-over (in January, on another workstation) reaches the next year. The
// opening follows only while it still holds what was carried (record 14); one the user changed
// meanwhile is left as it is and the user is told both values, once per change of the closing
// stock. A closing stock that no longer counts takes back an opening carried before. Runs in the
// roll-over's network section, waiting for a roll-over of another workstation to end. "" when
// carried or there is nothing to carry or tell, else what the user is to be told.
std::string przeniesStanZamkniecia(int rok);

// A year's INWENT holds thirteen records, one per month and the closing one, so that the
// opening stock has its record 1 to be written into; blank records are appended up to that.
void przygotujInwentaryzacje();

// The fixed-asset opening balance, built while RokKsiegowy and KatalogDanych point at the
// base year; both are given back afterwards, on every path. Without the fixed-asset library
// nothing is built: gives what the user is to be told of it when the base year holds fixed
// assets ("" when there is nothing to tell).
std::string bilansOtwarciaSrodkowTrwalych(int rokBazowy, const std::string& folderBazowy);

// The payroll data of the new year from the base year's.
void utworzDanePlacowe(const std::string& folderBazowy, const std::string& folderNowy, int rok);

// The new year's FIRMA row reset: WVAT12 empty, the cash-method and suspension strings
// whole-year from the December of the copied row, the lump-sum and PNS2022 flags off when
// PNS2022 was set. Gives what the partner step needs of the new row.
struct DaneFirmyNowegoRoku {
    Data dataRozpoczecia;   // DATA_R_DZ
    std::string zawieszona; // the new ZAWIESZONA
};
DaneFirmyNowegoRoku przeniesFirme();

// The VAT proportion of the base year written into the new company row, when the base
// year is the year before and the company is a VAT payer with mixed sales.
void przeniesProporcjeVat(int rokBazowy, int rok);

} // namespace PrzeniesienieDanychFirmy
} // namespace jx
