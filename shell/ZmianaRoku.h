#pragma once
// The switch of the working accounting year, called by name by the libraries when the user
// has chosen another year.

namespace jx::shell {

// ZMIANAROKUKSIEGOWEGO(nRok): the options are stored, RokKsiegowy and KatalogDanych pointed
// at the new year, the options reloaded, the company and its VAT rate sets selected, the
// month set to today's in the current calendar year, and the toolbar and the title rebuilt.
void ZMIANAROKUKSIEGOWEGO(int rok);

// Registers ZMIANAROKUKSIEGOWEGO as a public function of the program.
void zarejestrujZmianeRoku();

} // namespace jx::shell
