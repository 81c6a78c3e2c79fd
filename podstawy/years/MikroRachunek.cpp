/*
 * Binds the RachunekZNip logic to one account: a constant object holds the class name, the leading
 * digits and the column, and the static methods forward to it. Left-out arguments are passed on
 * still left out.
 */
#include "years/MikroRachunek.h"

#include "years/RachunekZNip.h"

namespace jx::podstawy {

namespace {
constexpr RachunekZNip rachunek{"MikroRachunek", MikroRachunek::poczatek, MikroRachunek::kolumna};
} // namespace

std::string MikroRachunek::generuj(const std::string& nip)
{
    return rachunek.generuj(nip);
}

std::string MikroRachunek::pobierz(std::optional<std::string> zapisany, std::optional<std::string> nip)
{
    return rachunek.pobierz(std::move(zapisany), std::move(nip));
}

std::string MikroRachunek::doZapisu(std::optional<std::string> wartosc, std::optional<std::string> nip)
{
    return rachunek.doZapisu(std::move(wartosc), std::move(nip));
}

void MikroRachunek::zarejestrujKlase()
{
    rachunek.zarejestruj();
}

} // namespace jx::podstawy
