// The attachment identifiers of warehouse and sales documents, and their class by name.

#include "warehouse/ZalacznikiDokumentow.h"

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <memory>

namespace jx::podstawy {

// A part counts as given even when it is an empty text or 0; only an absent one is read from the
// current row, so a call with all six parts needs no row.
std::string FunkcjeZalacznikowDokumentowMagazynowych::identyfikator(
    std::optional<double> rok, std::optional<std::string> symbol, std::optional<double> miesiac,
    std::optional<double> numer, std::optional<std::string> faktura, std::optional<std::string> uid)
{
    const double r = rok ? *rok : magazyn::liczba("ROK");
    const std::string s = symbol ? *symbol : magazyn::tekst("SYMBOL");
    const double m = miesiac ? *miesiac : magazyn::liczba("MIESIAC");
    const double n = numer ? *numer : magazyn::liczba("NUMER");
    const std::string f = faktura ? *faktura : magazyn::tekst("FAKTURA");
    const std::string u = uid ? *uid : magazyn::tekst("UID");
    // A blank FAKTURA, spaces included, leaves the number to be built from the key alone;
    // otherwise the document's own invoice number takes part.
    std::string wyswietlany =
        ALLTRIM(f).empty() ? FunkcjeMagazynu::pelenNumer(r, s, m, n) : FunkcjeMagazynu::numerDokumentu(r, s, m, n, f);
    // Replaced before the UID is joined on, so a slash or backslash within the UID would stay: "PZ
    // 7/03/2024" becomes "PZ 7-03-2024".
    wyswietlany = STRTRAN(STRTRAN(wyswietlany, "\\", "-"), "/", "-");
    return wyswietlany + "-" + u;
}

namespace {

constexpr const char* KLASA = "FunkcjeZalacznikowDokumentowMagazynowych";

class ObiektZalacznikow : public Obiekt {
public:
    std::string nazwaKlasy() const override { return KLASA; }
};

// NIL becomes "not given", which lets a script skip a part in the middle of the list and still
// have identyfikator take it from the row.
std::optional<double> liczbaZalacznika(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoLiczba();
}

std::optional<std::string> tekstZalacznika(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoTekst();
}

} // namespace

void FunkcjeZalacznikowDokumentowMagazynowych::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(KLASA, [](Argumenty) { return std::make_shared<ObiektZalacznikow>(); });
    r.metodaKlasy(KLASA, "initClass", [](Argumenty) { return RejestrKlas::instancja().klasa(KLASA); });
    r.metodaKlasy(KLASA, "obiekt", [](Argumenty) { return Wartosc(obiekt()); });
    // The argument positions follow the order of identyfikator: numbers at 0, 2 and 3, texts at 1,
    // 4 and 5.
    r.metodaKlasy(KLASA, "identyfikator", [](Argumenty a) {
        return Wartosc(identyfikator(liczbaZalacznika(a, 0), tekstZalacznika(a, 1), liczbaZalacznika(a, 2),
                                     liczbaZalacznika(a, 3), tekstZalacznika(a, 4), tekstZalacznika(a, 5)));
    });
}

} // namespace jx::podstawy
