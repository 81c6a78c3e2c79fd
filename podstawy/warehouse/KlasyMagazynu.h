#pragma once
// Registers the classes of the warehouse and invoicing core in the class registry, so that
// the outside libraries and stored expressions reach them by name. Called once at start-up.

namespace jx::podstawy {

void zarejestrujKlasyMagazynu();

} // namespace jx::podstawy
