/*
 * Derives a 26-digit account number from a NIP and decides when a number has to be stored. pobierz
 * returns the stored number or, if that is blank, the derived one; doZapisu is its counterpart and
 * returns the empty text for a number equal to the derived one. Arguments left out are read from
 * the current record, so such calls need a selected table.
 */
#include "years/RachunekZNip.h"

#include "years/ArgumentyKlas.h"
#include "years/IBAN.h"
#include "years/Separatory.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "NumerNip.h"
#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx::podstawy {

namespace {

constexpr std::size_t dlugoscRachunku = 26;
constexpr std::size_t dlugoscNip = 10;

std::string wypelnij(std::optional<std::string> argument, std::string_view kolumna)
{
    // An empty text counts as given and is kept; only an absent argument reads the record.
    if (argument) return std::move(*argument);
    return poleBiezacegoRekordu(kolumna).jakoTekst();
}

} // namespace

Wartosc poleBiezacegoRekordu(std::string_view pole)
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    // The lines below rely on RAISEERROR not returning, as dostep may be null here.
    if (obszar == 0) RAISEERROR("Brak bieżącego zbioru do odczytania pola " + std::string(pole));
    const int pozycja = dostep->pozycjaPola(obszar, pole);
    if (pozycja < 0) RAISEERROR("Bieżący zbiór nie ma pola " + std::string(pole));
    return dostep->wartoscPola(obszar, pozycja);
}

std::string RachunekZNip::generuj(const std::string& nip) const
{
    // The NIP as every other reading takes it: "PL 774-000-14-54" is 7740001454. A number that
    // is no valid NIP (a wrong check digit, a placeholder of equal digits, letters) gives no
    // account: one built from it would take the taxes to another taxpayer's account or to none.
    if (!poprawnyNip(nip)) return {};
    const std::string cyfry = nipNormalny(nip);
    // The NIP has a fixed place in the number, so a length other than ten would shift or cut the
    // digits.
    if (cyfry.size() != dlugoscNip || !sameCyfry(cyfry)) return {};
    std::string numer = std::string(poczatek) + cyfry;
    numer.resize(dlugoscRachunku, '0');
    return IBAN::calculateCRC(numer);
}

std::string RachunekZNip::pobierz(std::optional<std::string> zapisany, std::optional<std::string> nip) const
{
    const std::string wartosc = wypelnij(std::move(zapisany), kolumna);
    // Read even when the stored number is enough, so a left-out nip needs a current record with
    // that column in any case.
    const std::string numerNip = wypelnij(std::move(nip), kolumnaNip);
    if (!ALLTRIM(wartosc).empty()) return wartosc;
    return generuj(numerNip);
}

std::string RachunekZNip::doZapisu(std::optional<std::string> wartosc, std::optional<std::string> nip) const
{
    std::string doZapisania = wypelnij(std::move(wartosc), kolumna);
    const std::string numerNip = wypelnij(std::move(nip), kolumnaNip);
    // An exact text comparison: the same number written with spaces is stored as typed.
    if (doZapisania == generuj(numerNip)) return {};
    return doZapisania;
}

void RachunekZNip::zarejestruj() const
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj(klasa);
    // The handlers hold a copy, but its string views still point to the original characters, which
    // must outlive them.
    const RachunekZNip rachunek = *this;
    rejestr.metodaKlasy(klasa, "generuj", [rachunek](Argumenty a) {
        return Wartosc(jestNieTekst(a, 1) ? std::string() : rachunek.generuj(tekstArgumentu(a, 0)));
    });
    rejestr.metodaKlasy(klasa, "pobierz", [rachunek](Argumenty a) {
        if (jestNieTekst(a, 2)) return Wartosc("");
        return Wartosc(rachunek.pobierz(opcjonalnyTekst(a, 0), opcjonalnyTekst(a, 1)));
    });
    rejestr.metodaKlasy(klasa, "doZapisu", [rachunek](Argumenty a) {
        if (jestNieTekst(a, 2)) return Wartosc("");
        return Wartosc(rachunek.doZapisu(opcjonalnyTekst(a, 0), opcjonalnyTekst(a, 1)));
    });
}

} // namespace jx::podstawy
