#pragma once
// Registers the classes of years, owners, identifiers and income tax in the class
// registry, so that stored expressions and other modules reach them by name. Called
// once at start-up (and by tests); calling it again changes nothing.

namespace jx::podstawy {

void zarejestrujKlasyLat();

} // namespace jx::podstawy
