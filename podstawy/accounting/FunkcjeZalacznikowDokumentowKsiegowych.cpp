/*
 * Joins a document number and its UID into one key, taking either from the current row when the
 * caller gives none. The lambdas registered at the end turn nil arguments into empty optionals, so
 * a call by name and a C++ call with omitted arguments take the same path.
 */
#include "accounting/FunkcjeZalacznikowDokumentowKsiegowych.h"

#include "accounting/BiezacyWiersz.h"

#include "RejestrKlas.h"
#include "Tekst.h"

namespace jx::podstawy {

std::string FunkcjeZalacznikowDokumentowKsiegowych::obiekt()
{
    return "Dokument ksiegowy";
}

std::string FunkcjeZalacznikowDokumentowKsiegowych::identyfikator(std::optional<std::string> numer,
                                                                  std::optional<std::string> uid)
{
    // Only an absent argument falls back to the row: a given empty text stays empty and yields no
    // key, whatever the row holds.
    const std::string n = ALLTRIM(numer ? *numer : wiersz::pole("NUMER_DOK").jakoTekst());
    if (n.empty()) return "";
    const std::string u = ALLTRIM(uid ? *uid : wiersz::pole("UID").jakoTekst());
    return u.empty() ? n : n + "-" + u;
}

namespace {

std::optional<std::string> tekst(const Wartosc& w)
{
    if (w.jestNil()) return std::nullopt;
    return w.jakoTekst();
}

} // namespace

void FunkcjeZalacznikowDokumentowKsiegowych::zarejestrujKlase()
{
    constexpr const char* klasa = "FunkcjeZalacznikowDokumentowKsiegowych";
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasa);
    r.metodaKlasy(klasa, "obiekt", [](Argumenty) { return Wartosc(obiekt()); });
    r.metodaKlasy(klasa, "identyfikator",
                  [](Argumenty a) { return Wartosc(identyfikator(tekst(argument(a, 0)), tekst(argument(a, 1)))); });
    r.metodaKlasy(klasa, "initClass", [klasa](Argumenty) { return RejestrKlas::instancja().klasa(klasa); });
}

} // namespace jx::podstawy
