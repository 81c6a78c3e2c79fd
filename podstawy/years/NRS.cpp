/*
 * Forwards every call to one constant RachunekZNip object, set up with this account's class name,
 * leading digits and column. The optionals are moved through without being looked at, so defaults
 * are settled there.
 */
#include "years/NRS.h"

#include "years/RachunekZNip.h"

namespace jx::podstawy {

namespace {
constexpr RachunekZNip rachunekNRS{"NRS", NRS::poczatek, NRS::kolumna};
} // namespace

std::string NRS::generuj(const std::string& nip)
{
    return rachunekNRS.generuj(nip);
}

std::string NRS::pobierz(std::optional<std::string> zapisany, std::optional<std::string> nip)
{
    return rachunekNRS.pobierz(std::move(zapisany), std::move(nip));
}

std::string NRS::doZapisu(std::optional<std::string> wartosc, std::optional<std::string> nip)
{
    return rachunekNRS.doZapisu(std::move(wartosc), std::move(nip));
}

void NRS::zarejestrujKlase()
{
    rachunekNRS.zarejestruj();
}

} // namespace jx::podstawy
