#pragma once
// Stands in for the income-tax advance forms of the forms library as the period closing uses
// them: PIT-5 (scale), PIT-5L (flat tax) for one partner, PIT-4 for the company. A form is
// opened (URUCHOMPIT5, URUCHOMPIT5L, URUCHOMPIT4) as the current form, loaded for a month and
// a partner (PrzeczytajForm), printed (DRUKUJFORMULARZ, through the print layer) and closed
// (ZAMKNIJFORMULARZJAKJEST). The loaded form's transfer block (FormPrzyciskPrzelew) gives the
// amount due as its first element.
//
// The advance of a partner of a tax-book company: the income from January to the month (tax
// book revenue, columns 7 and 8, less costs, columns 10 to 13) times the partner's share in
// the month, rounded to whole zloty; the tax on it (the year's scale of ROK with the month,
// so the 2022 change of the first rate from July counts, or the flat 19 %) less the same tax
// of the income to the previous advance's month (the month before, or three months before
// for quarterly advances); never below 0, whole zloty.

#include "Wartosc.h"

#include <functional>
#include <optional>
#include <string>

namespace jx {

class OknoFormularza {
public:
    // True while forms open without being shown (the period closing prints them silently).
    static bool lHidden;
};

void URUCHOMPIT5(const Wartosc& okno = {});
void URUCHOMPIT5L(const Wartosc& okno = {});
void URUCHOMPIT4(const Wartosc& okno = {});
// Loads the current form for the month of the accounting year and, for PIT-5 and PIT-5L, the
// partner in that record of WSPOLNIK. Nothing without a current form.
void PrzeczytajForm(int miesiac, std::optional<long> rekordWspolnika = std::nullopt);
// Prints the current form; the PDF's full name, empty when none was written.
std::string DRUKUJFORMULARZ(bool zPodgladem = false);
// Closes the current form without saving.
void ZAMKNIJFORMULARZJAKJEST();

// The transfer button's block of the loaded form: evaluated it gives {amount due, ...}; an
// empty function when the form has no transfer (nothing loaded, PIT-4 without payroll data).
using BlokPrzelewu = std::function<Wartosc()>;
BlokPrzelewu FormPrzyciskPrzelew();

// The advance as the forms compute it, for tests and other callers: income to the month in
// grosze, the partner's share in percent.
struct ZaliczkaPit {
    double dochod = 0;    // income from January, whole zloty
    double podatek = 0;   // tax on it, whole zloty
    double wczesniej = 0; // the same tax to the previous advance's month
    double doZaplaty = 0; // the advance due
};
ZaliczkaPit obliczZaliczke(bool liniowy, int rok, int miesiac, double udzial, bool kwartalnie);

} // namespace jx
