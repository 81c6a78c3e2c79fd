#pragma once
// The forms library's current form, as the callers that print forms silently use it: a
// form opened hidden (OknoFormularza's lHidden), loaded, printed under the print layer's
// print-to-PDF publics and closed without saving. One form is current at a time.

#include "Wartosc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jx {

// The class member lHidden of the forms' window: while true, a form opens without being shown.
struct OknoFormularzaUkryte {
    static bool lHidden;
};

class FormularzBiezacy {
public:
    // The form's title and its lines, as printed.
    std::string tytul;
    std::vector<std::string> linie;
    // USTALPROPONOWANANAZWEWYDRUKU's answer.
    std::string proponowanaNazwa;
    // The amount of the form's transfer button; none when the form has no transfer data.
    std::optional<double> kwotaPrzelewu;
    // Why the form gives no amount due (a rate or base it needs is missing); "" when it gives one.
    std::string brakKwoty;
    // The page orientation of the printout: 1 portrait, 2 landscape.
    int orientacja = 1;
    // Whether the form was opened while lHidden was true.
    bool ukryty = false;
};

// Makes the form the current form (a previous one is closed without saving).
void otworzFormularzBiezacy(std::shared_ptr<FormularzBiezacy> formularz);
// The current form; nullptr when none is open.
std::shared_ptr<FormularzBiezacy> formularzBiezacy();

// DRUKUJFORMULARZ(dialog, name): prints the current form. Under the print-to-PDF protocol
// (public lDrukPDFAutomatyczny true) the page goes silently into a PDF named after the
// document in the folder cDrukPDFAutomatyczny, and cDrukPDFNazwaPliku and DrukarkaOrientacja
// tell which; a file of that name from an earlier preparation is replaced (one file per
// document). With the public cDrukPDFHaslo not empty the PDF is protected by that password,
// and a PDF that could not be protected is not kept. This stand-in has no printer: without
// the protocol nothing is printed. false (and cDrukPDFNazwaPliku empty) when nothing was
// written.
bool DRUKUJFORMULARZ(bool dialog, const std::string& nazwa);
// Closes the current form without saving; nothing when none is open. ZAMKNIJFORMULARZJAKJEST
// (FormularzePit.h) closes it together with an income-tax form.
void zamknijFormularzBiezacy();
// The proposed print name of the current form ("" when none is open).
std::string USTALPROPONOWANANAZWEWYDRUKU();
// The current form's transfer: a block whose result's first element is the amount due;
// nullptr when the current form has no transfer button or data. FormPrzyciskPrzelew
// (FormularzePit.h) answers it when no income-tax form is loaded.
BlokPtr przyciskPrzelewuBiezacego();

// How many forms have been opened so far, and how many of them hidden (for the checks of callers).
int ileOtwartychFormularzy();
void resetujFormularzBiezacy(); // for tests

} // namespace jx
