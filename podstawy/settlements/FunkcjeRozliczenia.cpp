#include "settlements/FunkcjeRozliczenia.h"

#include "Diagnostyka.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <cmath>

namespace jx::podstawy {

namespace {

constexpr const char* zapytanieZaplat =
    "FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}";

double grosze(double kwota)
{
    return ZAOKRAGLIJ(kwota, 2);
}

bool pusta(double kwota)
{
    return grosze(kwota) == 0;
}

double wartoscRozrachunku()
{
    ObszarRoboczy& o = biezacyObszar();
    return o.maPole("BRUTTO") ? o.pole("BRUTTO").jakoLiczba() : 0;
}

bool rozliczany()
{
    ObszarRoboczy& o = biezacyObszar();
    return o.maPole("ROZL_TYP") && !o.pole("ROZL_TYP").pusta();
}

void ustawZaplacono(double kwota)
{
    ObszarRoboczy& o = biezacyObszar();
    if (grosze(o.pole("WARTOSC_Z").jakoLiczba()) == grosze(kwota)) return;
    // A row held elsewhere (the document being deleted holds its own row) keeps its amount.
    if (!RECLOCK()) return;
    o.ustawPole("WARTOSC_Z", grosze(kwota));
    RECUNLOCK();
}

} // namespace

void FunkcjeRozliczenia::usunZaplateDoDokumentu(std::optional<int> rokArg)
{
    const int wybrany = SELECT();
    const int rok = rokArg.value_or(static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba()));
    ObszarRoboczy& o = biezacyObszar();
    double doUsuniecia = grosze(o.pole("WARTOSC_Z").jakoLiczba());
    const Data data = o.pole("DATA").data();
    const std::string nazwa = o.pole("NAZWA_SKR").jakoTekst();
    const std::string numer = o.pole("NUMER_DOK").jakoTekst();

    if (!pusta(doUsuniecia) && XQL(zapytanieZaplat, rok, nazwa, numer, data)) {
        while (XQLNEXT()) {
            const double kwota = grosze(biezacyObszar().pole("KWOTA").jakoLiczba());
            if (kwota == doUsuniecia && biezacyObszar().pole("DATA").data() == data) {
                if (XQLDELETERECORD("ZAPLATK")) doUsuniecia = 0;
                break;
            }
        }
        XQLCLOSE();
    }
    for (int przebieg = 0; przebieg < 25 && !pusta(doUsuniecia); ++przebieg) {
        if (!XQL(zapytanieZaplat, rok, nazwa, numer, data)) break;
        bool dalej = false;
        while (XQLNEXT()) {
            const double kwota = grosze(biezacyObszar().pole("KWOTA").jakoLiczba());
            if (pusta(kwota)) continue;
            if (kwota <= doUsuniecia) {
                if (XQLDELETERECORD("ZAPLATK")) {
                    doUsuniecia = grosze(doUsuniecia - kwota);
                    dalej = !pusta(doUsuniecia);
                }
            } else {
                FORCERECLOCK();
                biezacyObszar().ustawPole("KWOTA", grosze(kwota - doUsuniecia));
                RECUNLOCK();
                doUsuniecia = 0;
            }
            break;
        }
        XQLCLOSE();
        if (!dalej) break;
    }
    if (!pusta(doUsuniecia) && Diagnostyka::wlaczona())
        Diagnostyka::trace("Nie można usunąć zapłat za dokument pozostało " + STRTRIM(doUsuniecia));
    aktualizujZaplacono(nazwa, numer, data, rok);
    DBSELECTAREA(wybrany);
}

void FunkcjeRozliczenia::aktualizujZaplacono(const std::string& nazwaSkr, const std::string& numer, const Data& data,
                                             int rok)
{
    const int wybrany = SELECT();
    // in whole grosze, so that the order of the payments never changes the sum
    std::int64_t wGroszach = 0;
    if (XQL(zapytanieZaplat, rok, nazwaSkr, numer, data)) {
        while (XQLNEXT())
            wGroszach += naGrosze(biezacyObszar().pole("KWOTA").jakoLiczba());
        XQLCLOSE();
    }
    double suma = zGroszy(wGroszach);
    for (const char* tabela : {"DZIENNIK", "WPISY"}) {
        const std::string zapytanie =
            std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}";
        if (!XQL(zapytanie, rok, nazwaSkr, numer, data)) continue;
        while (XQLNEXT()) {
            if (!rozliczany()) continue;
            const double kwota = suma > wartoscRozrachunku() ? wartoscRozrachunku() : suma;
            ustawZaplacono(kwota);
            suma = grosze(suma - kwota);
        }
        XQLCLOSE();
    }
    // What is left over is an overpayment: it lands on the first settled row.
    for (const char* tabela : {"DZIENNIK", "WPISY"}) {
        if (pusta(suma)) break;
        const std::string zapytanie =
            std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}";
        if (!XQL(zapytanie, rok, nazwaSkr, numer, data)) continue;
        while (XQLNEXT()) {
            if (!rozliczany()) continue;
            ustawZaplacono(biezacyObszar().pole("WARTOSC_Z").jakoLiczba() + suma);
            suma = 0;
            break;
        }
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
}

void FunkcjeRozliczenia::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("FunkcjeRozliczenia");
    r.metodaKlasy("FunkcjeRozliczenia", "usunZaplateDoDokumentu", [](Argumenty a) {
        const Wartosc& rok = argument(a, 0);
        usunZaplateDoDokumentu(rok.jestLiczba() ? std::optional<int>(static_cast<int>(rok.liczba())) : std::nullopt);
        return Wartosc();
    });
    r.metodaKlasy("FunkcjeRozliczenia", "aktualizujZaplacono", [](Argumenty a) {
        aktualizujZaplacono(argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst(), argument(a, 2).data(),
                            static_cast<int>(argument(a, 3).jakoLiczba()));
        return Wartosc();
    });
}

} // namespace jx::podstawy
