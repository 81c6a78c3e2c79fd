#include "SkalaPodatkowa.h"

#include "EdycjaRoku.h"
#include "EdycjaStawekRyczaltu.h"
#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnajdzLubDopisz.h"

namespace jx {

namespace {

constexpr const char* ZAPYTANIE = "FROM ROK WHERE ROK_KS={1}";

int iloscOkien(const Wartosc& rodzic)
{
    if (rodzic.jestObiektem() && rodzic.obiekt())
        return static_cast<int>(rodzic.obiekt()->wyslij("IloscOkien", {}).liczbaLubZero());
    const GlowneOkno* g = GlowneOkno::instancja();
    return g != nullptr ? g->IloscOkien() : 0;
}

bool zamknijOkna(const Wartosc& rodzic)
{
    if (rodzic.jestObiektem() && rodzic.obiekt()) {
        const Wartosc w = rodzic.obiekt()->wyslij("ZamknijOkna", {});
        return !w.jestLogiczna() || w.jakoLogiczna();
    }
    GlowneOkno* g = GlowneOkno::instancja();
    return g == nullptr || g->ZamknijOkna();
}

} // namespace

bool WejscieRoku::init(const Wartosc& oRodzic)
{
    // Every open window is asked about, also a single one: an editor left open would lose
    // its table when all tables are closed below.
    if (iloscOkien(oRodzic) > 0) {
        if (!PYTANIE(pytanie())) return false;
        // A window that stayed open (its own question answered "Anuluj") keeps its tables.
        if (!zamknijOkna(oRodzic) || iloscOkien(oRodzic) > 0) return false;
    }
    PULAZBIOROW().zamknijWszystkie();

    const Wartosc rok = ZmiennePubliczne::pobierz("RokKsiegowy");
    wierszRoku(rok);
    if (!XQL(ZAPYTANIE, rok)) return true;
    obszarZapytania_ = SELECT();
    generacjaZapytania_ = PULAZBIOROW().generacja(obszarZapytania_);
    OknoEdycji* e = otworzEdytor(obszarZapytania_, static_cast<long>(biezacyObszar().numerRekordu()));
    if (e == nullptr) {
        destroy();
        return true;
    }
    // The editor keeps its controller alive until it ends.
    e->naKoniec = [ja = shared_from_this()] { static_cast<WejscieRoku&>(*ja).destroy(); };
    return true;
}

bool WejscieRoku::wierszRoku(const Wartosc& rok)
{
    // Only the year: the editor's "Pobierz" loads the year's defaults.
    return znajdzLubDopisz(
               "ROK " + rok.jakoTekst(),
               [&rok] {
                   if (!XQL(ZAPYTANIE, rok)) return false;
                   XQLCLOSE();
                   return true;
               },
               [&rok] {
                   if (OTWORZZBIOR("ROK") <= 0) return false;
                   const bool dopisany = RECAPPEND();
                   if (dopisany) biezacyObszar().ustawPole("ROK_KS", rok);
                   ZAMKNIJZBIOR();
                   return dopisany;
               }) != WynikZnajdzLubDopisz::Niedopisany;
}

void WejscieRoku::destroy()
{
    if (obszarZapytania_ == 0) return;
    const int obszar = obszarZapytania_;
    obszarZapytania_ = 0;
    // The query is closed in its own area; a table already closed with all the others
    // leaves nothing to close, and its number may by now hold another's table.
    if (PULAZBIOROW().obszar(obszar) == nullptr || PULAZBIOROW().generacja(obszar) != generacjaZapytania_) return;
    DBSELECTAREA(obszar);
    XQLCLOSE();
}

std::shared_ptr<SkalaPodatkowa> SkalaPodatkowa::nowe(const Wartosc& oRodzic)
{
    auto s = std::make_shared<SkalaPodatkowa>();
    return s->init(oRodzic) ? s : nullptr;
}

OknoEdycji* SkalaPodatkowa::otworzEdytor(int obszar, long rekord)
{
    auto* e = new EdycjaRoku;
    e->init(tytul(), std::make_shared<ZbiorObszaru>(obszar), rekord);
    return e;
}

std::shared_ptr<StawkiRyczaltu> StawkiRyczaltu::nowe(const Wartosc& oRodzic)
{
    auto s = std::make_shared<StawkiRyczaltu>();
    return s->init(oRodzic) ? s : nullptr;
}

OknoEdycji* StawkiRyczaltu::otworzEdytor(int obszar, long rekord)
{
    auto* e = new EdycjaStawekRyczaltu;
    oOknoEdycji = e;
    e->init(tytul(), std::make_shared<ZbiorObszaru>(obszar), rekord);
    return e;
}

void StawkiRyczaltu::destroy()
{
    WejscieRoku::destroy();
    oOknoEdycji = nullptr;
}

void zarejestrujWejsciaRoku()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("SkalaPodatkowa", [](Argumenty a) -> ObiektPtr { return SkalaPodatkowa::nowe(argument(a, 0)); });
    r.zarejestruj("StawkiRyczaltu", [](Argumenty a) -> ObiektPtr { return StawkiRyczaltu::nowe(argument(a, 0)); });
    for (const char* klasa : {"SkalaPodatkowa", "StawkiRyczaltu"}) {
        r.metodaKlasy(klasa, "INITCLASS", [k = std::string(klasa)](Argumenty) { return RejestrKlas::instancja().klasa(k); });
        r.metoda(klasa, "destroy", [](Obiekt& o, Argumenty) {
            static_cast<WejscieRoku&>(o).destroy();
            return Wartosc(o.shared_from_this());
        });
    }
}

} // namespace jx
