// The income-tax advance forms of the closed month: PIT-5 and PIT-5L for each partner, PIT-4
// for the company's employees, each printed silently and added with its amount due.

#include "Firma.h"
#include "FormularzePit.h"
#include "ObszarRoboczy.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "Tekst.h"
#include "Tlumacz.h"
#include "ZakonczOkres.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/Wspolnik.h"

#include <memory>

namespace jx::zamkniecie {

namespace {

Wartosc gOkno()
{
    return ZmiennePubliczne::istnieje("GOkno") ? ZmiennePubliczne::pobierz("GOkno") : Wartosc();
}

// The form stays hidden from its opening to its closing, also when a step between fails.
struct UkrytyFormularz {
    UkrytyFormularz() { OknoFormularza::lHidden = true; }
    ~UkrytyFormularz()
    {
        ZAMKNIJFORMULARZJAKJEST();
        OknoFormularza::lHidden = false;
    }
};

} // namespace

Wartosc kwotaZPrzelewu()
{
    const BlokPrzelewu blok = FormPrzyciskPrzelew();
    if (!blok) return {};
    const Wartosc wynik = blok();
    if (!wynik.jestTablica() || wynik.tablica()->empty()) return {};
    const Wartosc& kwota = wynik.tablica()->front();
    // An amount that is no number is no amount: never compared with zero as a text.
    return kwota.jestLiczba() ? kwota : Wartosc();
}

void rodzajPit4(Przygotowanie& p)
{
    if (!p.pracownicy) return;
    const bool dokument = !Przygotowanie::ustawione("ZOKNPIT4");
    UkrytyFormularz forma;
    URUCHOMPIT4(gOkno());
    PrzeczytajForm(p.miesiac);
    if (dokument) {
        przedWydrukiem();
        DRUKUJFORMULARZ(false);
    }
    const Wartosc kwota = kwotaZPrzelewu();
    Data termin;
    std::string rachunek;
    if (kwotaDoZaplaty(kwota)) {
        termin = podstawy::FunkcjeKsiegowe::terminPodatku("PIT-4", p.rok, p.miesiac);
        rachunek = mikrorachunekFirmy();
    }
    const std::string tekst = TekstNaleznosci(TXTTRANSLATE("Podatek dochodowy") + " PIT-4")
                                  .linia("Symbol formularza", "PIT")
                                  .kwota(kwota, termin, "na mikrorachunek", rachunek)
                                  .tekst();
    const Wartosc t = termin.pusta() ? Wartosc() : Wartosc(termin);
    const Wartosc nr = rachunek.empty() ? Wartosc() : Wartosc(rachunek);
    if (dokument)
        p.przegladarka.dodajZalacznik(Wartosc(!Przygotowanie::ustawione("ZOKNDPIT4")), "PIT", "PIT-4", kwota, t, nr,
                                      Wartosc(tekst));
    else if (!kwota.pusta())
        p.przegladarka.dodajInfo("Podatek dochodowy PIT-4", "PIT", "PIT-4", kwota, t, nr, Wartosc(tekst));
}

namespace {

// The partners who file the form this month: not co-operating persons, with the form among
// their returns, and quarterly ones only in the last month of a quarter.
ZakonczOkres::ListaWspolnikow wspolnicyFormularza(bool liniowy, int miesiac)
{
    ZakonczOkres::ListaWspolnikow lista;
    dlaWspolnikow([&](ObszarRoboczy& o) {
        const int forma = o.maPole("PIT5L") ? static_cast<int>(o.pole("PIT5L").liczbaLubZero()) : 0;
        if (forma != 0 && forma != (liniowy ? 2 : 1)) return;
        // A damaged period keeps the partner listed: the advance is then refused naming the field.
        const Wartosc pole = o.maPole("POD_OKRES") ? o.pole("POD_OKRES") : Wartosc(0);
        const int okres = pole.jestUszkodzona() ? 0 : static_cast<int>(pole.liczbaLubZero());
        if (!(okres == 0 || (okres == 1 && miesiac % 3 == 0))) return;
        auto w = std::make_shared<podstawy::Wspolnik>();
        w->wczytaj();
        lista.emplace_back(static_cast<long>(o.numerRekordu()), w);
    });
    return lista;
}

void rodzajPit5(Przygotowanie& p, bool liniowy)
{
    if (!(liniowy ? p.liniowy : p.skala)) return;
    const char* kod = liniowy ? "PPL" : "PIT";
    const char* symbol = liniowy ? "PIT-5L" : "PIT-5";
    const bool dokument = !Przygotowanie::ustawione(liniowy ? "ZOKNPIT5L" : "ZOKNPIT5");
    const bool zalacz = !Przygotowanie::ustawione(liniowy ? "ZOKNDPIT5L" : "ZOKNDPIT5");
    const auto lista = wspolnicyFormularza(liniowy, p.miesiac);
    UkrytyFormularz forma;
    const PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow wiersze(p.przegladarka);
    if (liniowy)
        URUCHOMPIT5L(gOkno());
    else
        URUCHOMPIT5(gOkno());
    for (const auto& [rekord, wsk] : lista) {
        const podstawy::Wspolnik& w = *wsk;
        PrzeczytajForm(p.miesiac, rekord);
        if (dokument) {
            przedWydrukiem();
            DRUKUJFORMULARZ(false);
        }
        const Wartosc kwota = kwotaZPrzelewu();
        Data termin;
        std::string rachunek;
        if (kwotaDoZaplaty(kwota)) {
            termin = podstawy::FunkcjeKsiegowe::terminPodatku("PIT-5", p.rok, p.miesiac);
            rachunek = ALLTRIM(w.mikroRachunek);
        }
        std::string tytul = TXTTRANSLATE(liniowy ? "Podatek dochodowy liniowy" : "Podatek dochodowy wg skali");
        // A damaged period names no period; the advance itself is refused by the field's name.
        if (!w.podOkres.jestUszkodzona() && w.podOkres.liczbaLubZero() != 0)
            tytul += " (" + TXTTRANSLATE("kwartalny") + ")";
        const std::string tekst = TekstNaleznosci(tytul)
                                      .linia("Symbol formularza", ZakonczOkres::wybierzOznaczenie(kod, symbol))
                                      .linia("Podatnik", ALLTRIM(w.imie) + " " + ALLTRIM(w.nazwisko))
                                      .linia("NIP", ALLTRIM(w.nip))
                                      .kwota(kwota, termin, "na mikrorachunek", rachunek, uwagiKwotyFormularza())
                                      .tekst();
        const Wartosc t = termin.pusta() ? Wartosc() : Wartosc(termin);
        const Wartosc nr = rachunek.empty() ? Wartosc() : Wartosc(rachunek);
        if (dokument)
            p.przegladarka.dodajZalacznik(Wartosc(zalacz), kod, symbol, kwota, t, nr, Wartosc(tekst), w.pesel);
        else
            p.przegladarka.dodajInfo(std::string(liniowy ? "Podatek dochodowy liniowy " : "Podatek dochodowy ") +
                                         ZakonczOkres::identyfikatorWspolnika(w, lista),
                                     kod, symbol, kwota, t, nr, Wartosc(tekst), w.pesel);
    }
}

} // namespace

void rodzajPit5Skala(Przygotowanie& p)
{
    rodzajPit5(p, false);
}

void rodzajPit5Liniowy(Przygotowanie& p)
{
    rodzajPit5(p, true);
}

} // namespace jx::zamkniecie
