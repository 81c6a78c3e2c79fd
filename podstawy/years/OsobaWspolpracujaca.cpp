/*
 * Answers two questions about a cooperating person, from values passed in or, where they are left
 * out, from the current record. The registry wrappers answer false to arguments of the wrong type
 * before either method runs.
 */
#include "years/OsobaWspolpracujaca.h"

#include "years/ArgumentyKlas.h"
#include "years/RachunekZNip.h"

#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx::podstawy {

bool OsobaWspolpracujaca::toOsobaWspolpracujaca(std::optional<std::string> kodTytuluUbezpieczen)
{
    // Only a left-out code is read from the record; an empty text passed in is taken as the code
    // and gives false.
    const std::string kod = kodTytuluUbezpieczen ? *kodTytuluUbezpieczen : poleBiezacegoRekordu("KOD_T_UB").jakoTekst();
    return STARTSWITH(kod, "0511");
}

bool OsobaWspolpracujaca::doliczDo(const std::string& peselWspolnika, std::optional<std::string> przypisanie)
{
    // Blanks around either PESEL do not count, and an assignment of blanks only is no assignment,
    // so that person counts with every partner.
    const std::string komu = ALLTRIM(przypisanie ? *przypisanie : poleBiezacegoRekordu("WSP_PESEL").jakoTekst());
    return komu.empty() || ALLTRIM(peselWspolnika) == komu;
}

void OsobaWspolpracujaca::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("OsobaWspolpracujaca");
    r.metodaKlasy("OsobaWspolpracujaca", "toOsobaWspolpracujaca", [](Argumenty a) {
        if (jestNieTekst(a, 1)) return Wartosc(false);
        return Wartosc(toOsobaWspolpracujaca(opcjonalnyTekst(a, 0)));
    });
    r.metodaKlasy("OsobaWspolpracujaca", "doliczDo", [](Argumenty a) {
        if (jestNieTekst(a, 2)) return Wartosc(false);
        return Wartosc(doliczDo(tekstArgumentu(a, 0), opcjonalnyTekst(a, 1)));
    });
    r.metodaKlasy("OsobaWspolpracujaca", "initClass",
                  [](Argumenty) { return RejestrKlas::instancja().klasa("OsobaWspolpracujaca"); });
}

} // namespace jx::podstawy
