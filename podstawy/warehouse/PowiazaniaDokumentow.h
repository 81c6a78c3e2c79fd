#pragma once
// The cross-links of the journal, the warehouse and the goods by name: the five finders and
// the KSeF copy of FunkcjeMagazynu, added to the class that FunkcjeMagazynu() registers.

namespace jx::podstawy {

void zarejestrujPowiazaniaDokumentow();

} // namespace jx::podstawy
