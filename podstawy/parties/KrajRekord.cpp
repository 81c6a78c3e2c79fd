/*
 * Reads the country dictionary into records and lets callers reach each record's four texts by
 * name. Reads and writes by name both resolve through czlonKraju, and a name it does not know goes
 * on to the base class Obiekt. The static reader returns plain values; the registered class method
 * wraps each of them in a shared object of its own.
 */
#include "parties/KrajRekord.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"

namespace jx::podstawy {

namespace {

// A member's value as a text: a record assigned by other code may hold NIL.
std::string tekstCzlonu(const Wartosc& w)
{
    // NIL becomes an empty text, while a number or another non-text value throws before the member
    // is changed.
    if (w.jestNil()) return {};
    if (!w.jestTekstem()) throw BladWykonania("KrajRekord: wartość nie jest tekstem");
    return w.tekst();
}

// Names match in any letter case. The pointer goes into r itself, so it is valid only while that
// record lives; nullptr means no such member.
std::string* czlonKraju(KrajRekord& r, std::string_view nazwa)
{
    const std::string m = UPPER(std::string(nazwa));
    if (m == "ALPHA3") return &r.ALPHA3;
    if (m == "KRAJ") return &r.KRAJ;
    if (m == "NAZWA") return &r.NAZWA;
    if (m == "EN") return &r.EN;
    return nullptr;
}

} // namespace

KrajRekord& KrajRekord::init()
{
    ALPHA3.clear();
    KRAJ.clear();
    NAZWA.clear();
    EN.clear();
    return *this;
}

std::vector<KrajRekord> KrajRekord::inicjalizujRepozytorium()
{
    std::vector<KrajRekord> rekordy;
    // The context selects the caller's work area again when the read ends, on every path.
    KontekstZbioru kraj;
    if (!kraj.otworz("KRAJ")) return rekordy;
    ObszarRoboczy& tabela = biezacyObszar();
    for (tabela.naPoczatek(); !tabela.eof(); tabela.pomin())
        rekordy.emplace_back(tabela.pole("ALPHA3").jakoTekst(), tabela.pole("KRAJ").jakoTekst(),
                             tabela.pole("NAZWA").jakoTekst(), tabela.pole("EN").jakoTekst());
    return rekordy;
}

Wartosc KrajRekord::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (const std::string* c = czlonKraju(*this, metoda)) return *c;
    if (UPPER(std::string(metoda)) == "INIT") {
        init();
        // Returning itself needs a shared owner: on a record held by value, shared_from_this
        // throws.
        return Wartosc(ObiektPtr(shared_from_this()));
    }
    return Obiekt::wyslij(metoda, argumenty);
}

void KrajRekord::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    if (std::string* c = czlonKraju(*this, pole))
        *c = tekstCzlonu(wartosc);
    else
        Obiekt::ustaw(pole, wartosc);
}

void KrajRekord::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("KrajRekord", [](Argumenty) -> ObiektPtr { return std::make_shared<KrajRekord>(); });
    rejestr.metodaKlasy("KrajRekord", "inicjalizujRepozytorium", [](Argumenty) {
        Tablica tablica;
        for (KrajRekord& r : inicjalizujRepozytorium())
            tablica.push_back(Wartosc(ObiektPtr(std::make_shared<KrajRekord>(std::move(r)))));
        return Wartosc(std::move(tablica));
    });
}

} // namespace jx::podstawy
