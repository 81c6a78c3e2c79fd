#pragma once
// Registers the fixed-asset classes (FunkcjeAmortyzacji, NumerDokumentuSrodkaTrwalego,
// FunkcjeSrodkowTrwalych, and the annual-settlement bridge Kelvarno with the exchange-file
// classes) in the class registry, so that the fixed-asset module reaches
// them by name. Called once at start-up.

namespace jx::podstawy {

void zarejestrujKlasyAktywow();

} // namespace jx::podstawy
