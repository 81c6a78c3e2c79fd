#pragma once
// Registers the classes of counterparties, countries and field readers in the class
// registry, so that stored expressions and other modules reach them by name. Called once
// at start-up (and by tests); calling it again changes nothing.

namespace jx::podstawy {

void zarejestrujKlasyKontrahentow();

} // namespace jx::podstawy
