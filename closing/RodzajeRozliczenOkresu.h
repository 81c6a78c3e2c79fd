#pragma once
// The document kinds of the period closing that come from the outside modules' own records:
// the audit files of the table JPK (PlikiJpkOkresu.cpp) and the statements of the separate
// annual-settlement program (ZestawieniaRoczneOkresu.cpp). ZakonczOkres installs them by name.

#include "PrzygotowanieDokumentow.h"

namespace jx::zamkniecie {

// "JPK": the audit files covering the whole month, their summaries, XML and receipts, and the
// warnings for a missing VAT file, receipt or VAT-UE declaration.
void rodzajPlikowJpk(Przygotowanie& p);
// "YQ": the statements of the previous year changed in the month, each printed by the
// annual-settlement program into its PDF.
void rodzajZestawienRocznych(Przygotowanie& p);

// Installs both with ustawRodzaj.
void ustawRodzajeRozliczen();

} // namespace jx::zamkniecie
