#pragma once
// Registers the classes of VAT rates, currencies and exchange rates in the class registry,
// so that the outside libraries, stored expressions and windows reach them by name. Called
// once at start-up.

namespace jx::podstawy {

void zarejestrujKlasyVat();

} // namespace jx::podstawy
