#pragma once
// Stands in for the income-tax advance forms of the forms library as the period closing uses
// them: PIT-5 (scale), PIT-5L (flat tax) for one partner, PIT-4 for the company. A form is
// opened (URUCHOMPIT5, URUCHOMPIT5L, URUCHOMPIT4) as the current form, loaded for a month and
// a partner (PrzeczytajForm), printed (DRUKUJFORMULARZ, through the print layer) and closed
// (ZAMKNIJFORMULARZJAKJEST). The loaded form's transfer block (FormPrzyciskPrzelew) gives the
// amount due as its first element.
//
// The advance of a partner of a tax-book company, as the income-tax act gives it: the
// partner's income from January to the month (each month's tax-book income, revenue of
// columns 7 and 8 less costs of columns 10 to 13, times the partner's share in that month,
// with the partner's other businesses taxed on the same form, each its revenue less costs
// times the partner's share, in grosze rounded half away from zero),
// less the partner's own social contributions paid in those months (the contribution
// calculator's, paid in the month they are for or in the next one as the partner's setting
// says, unless the partner books them into the tax book); on the flat tax less the health
// contributions paid in those months too, within the year's deduction limit (unless booked). The
// base is rounded to whole zloty; the tax on it is the year's scale of ROK, less the
// tax-reducing amount while the partner's "Ulga podatkowa" is ticked, or 19 %; up to 2021, on
// either tax, the health contributions paid in those months come off that tax instead of the
// income, each up to 7.75 % of its base, and never below 0. The tax is rounded to whole zloty;
// the advance is that tax less the advances of the earlier months (quarters for
// quarterly advances) of the year, never below 0. PIT-4 has no payroll data here: its form
// says so and gives no amount.

#include "Wartosc.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
// What the user is to know of the loaded form's amount, in a sentence: why the form gives
// none, or what its amount leaves out (the previous December's contributions when last
// year's row of the partner could not be told); empty when nothing.
std::string uwagiKwotyFormularza();

// What a partner's advance is computed from, month by month of the year (index 0 January).
struct DaneZaliczki {
    int rok = 0;
    int miesiac = 0;                           // the month the advance is for
    bool liniowy = false;                      // the flat 19 % tax, else the scale
    bool kwartalnie = false;                   // quarterly advances (the month ends a quarter)
    bool kwotaZmniejszajaca = true;            // "Ulga podatkowa (kwota wolna od podatku)" ticked
    std::array<double, 12> dochodKsiazki{};    // the tax book's income of the month, zloty
    std::array<double, 12> udzial{};           // the partner's share in the month, percent
    std::array<double, 12> skladkiSpoleczne{}; // the partner's social contributions paid in the month
    std::array<double, 12> skladkiZdrowotne{}; // the health contributions paid in the month (flat tax)
    // Up to 2021: the health contributions paid in the month that come off the tax (each within
    // 7.75 % of its base), on the scale and on the flat tax alike.
    std::array<double, 12> zdrowotneOdPodatku{};
    double limitZdrowotnych = 0; // the year's limit of the health contributions deducted
    // The partner's other businesses taxed on the same form (tab "Inne działalności"): their
    // income joins this one's (the scale's advance is on the income of all the taxpayer's
    // businesses taxed on the scale, the flat tax's on all those taxed flat). A month's income is
    // the share of the business's revenue less its costs; up to 2021 the partner's social and
    // health contributions of the month entered for it come off as the partner's own do.
    struct InnaDzialalnosc {
        std::string nazwa; // as the printout names it
        std::array<double, 12> udzial{}, przychod{}, koszty{}, skladkiSpoleczne{}, skladkiZdrowotne{};
    };
    std::vector<InnaDzialalnosc> inneDzialalnosci;
};

// The advance and the figures of its form.
struct ZaliczkaPit {
    double dochod = 0;             // the partner's income from January, zloty and grosze
    double dochodTejDzialalnosci = 0; // of it, the income from this company
    std::vector<double> dochodInnych; // of it, the income from each other business (inneDzialalnosci)
    double skladkiSpoleczne = 0;   // the social contributions deducted from it
    double skladkiZdrowotne = 0;   // the health contributions deducted (within the limit)
    double podstawa = 0;           // the base of the tax, whole zloty, never below 0
    double podatekOdPodstawy = 0;  // the tax on the base, zloty and grosze, before the health contributions
    double zdrowotneOdPodatku = 0; // the health contributions taken off that tax (up to 2021)
    double podatek = 0;            // the tax from January less them, whole zloty
    double wczesniej = 0;          // the advances of the earlier months or quarters
    double doZaplaty = 0;          // the advance due
};
ZaliczkaPit obliczZaliczke(const DaneZaliczki& dane);

// The year's limit of the flat-tax health contributions deducted from income: the WSPLAC
// row of the month (MAX_ODL_Z), else the amount the law set for the year; 0 before 2022, when
// the health contribution was deducted from the tax, not from income.
double limitOdliczeniaZdrowotnych(int rok, int miesiac);
// Why the month's stored limit cannot be read (a damaged number, named); "" when it can or is absent.
std::string odmowaLimituZdrowotnych(int rok, int miesiac);

} // namespace jx
