#include "years/NRS.h"

#include "years/RachunekZNip.h"

namespace jx::podstawy {

namespace {
constexpr RachunekZNip rachunek{"NRS", NRS::poczatek, NRS::kolumna};
} // namespace

std::string NRS::generuj(const std::string& nip)
{
    return rachunek.generuj(nip);
}

std::string NRS::pobierz(std::optional<std::string> zapisany, std::optional<std::string> nip)
{
    return rachunek.pobierz(std::move(zapisany), std::move(nip));
}

std::string NRS::doZapisu(std::optional<std::string> wartosc, std::optional<std::string> nip)
{
    return rachunek.doZapisu(std::move(wartosc), std::move(nip));
}

void NRS::zarejestrujKlase()
{
    rachunek.zarejestruj();
}

} // namespace jx::podstawy
