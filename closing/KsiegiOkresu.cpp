// The tax book, its attachments and sums, the lump-sum revenue register with each partner's
// lump-sum tax, the VAT registers and the internal proofs of the closed month.

#include "DrukiOkresu.h"
#include "Firma.h"
#include "ObszarRoboczy.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "Tekst.h"
#include "Tlumacz.h"
#include "WydrukiKsiag.h"
#include "ZakonczOkres.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/Wspolnik.h"

#include <memory>

namespace jx::zamkniecie {

namespace {

using Z = ZmiennePubliczne;

// With an empty firma() this is false, so the three tax-book kinds return before they print or add
// a row.
bool ksiazka()
{
    const auto f = firma();
    return f && f->pkpir();
}

bool ewidencjaPrzychodow()
{
    const auto f = firma();
    return f && (f->ryczalt() || f->ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego());
}

// VAT status is asked per month, so one company can get the VAT registers for one month and the
// simplified register for another. An empty firma() counts as outside VAT, which lets
// rodzajEwidencjiUproszczonej run and stops ewidencjaVat.
bool wVat(int miesiac)
{
    const auto f = firma();
    return f && f->czyWVAT(Wartosc(miesiac));
}

// The switches passed here are negative: a set one means "do not attach". With ZOKNDEP set the
// result is false and the row starts unticked.
Wartosc zalacz(const char* przelacznik)
{
    return Wartosc(!Przygotowanie::ustawione(przelacznik));
}

// The partners of the lump-sum sums: WSPOLNIK in table order, co-operating persons left out.
ZakonczOkres::ListaWspolnikow wspolnicy()
{
    ZakonczOkres::ListaWspolnikow lista;
    dlaWspolnikow([&](ObszarRoboczy& o) {
        // wczytaj() gets no record number, so it is called inside the walk, while the record whose
        // number is stored beside it is at hand.
        auto w = std::make_shared<podstawy::Wspolnik>();
        w->wczytaj();
        lista.emplace_back(static_cast<long>(o.numerRekordu()), w);
    });
    return lista;
}

bool kwartalnyRyczalt(int rok, int miesiac)
{
    (void)rok;
    // Whatever does not fit counts as monthly: no variable, no array, too few elements or an
    // element that is not logical.
    const Wartosc kw = Z::istnieje("Ryczalt_KW") ? Z::pobierz("Ryczalt_KW") : Wartosc();
    // Quarters count from 0: May gives (5 - 1) / 3 = 1, the second element.
    const std::size_t kwartal = static_cast<std::size_t>((miesiac - 1) / 3);
    if (!kw.jestTablica() || kw.tablica()->size() <= kwartal) return false;
    const Wartosc& w = (*kw.tablica())[kwartal];
    return w.jestLogiczna() && w.logiczna();
}

} // namespace

void rodzajEwidencjiPrzychodow(Przygotowanie& p)
{
    if (!ewidencjaPrzychodow()) return;
    przedWydrukiem();
    PlanRyczaltu plan;
    plan.filtruj(p.miesiac);
    plan.drukuj();
    plan.destroy();
    // dodajZalacznik takes the file's path from the public variable left by the last print, so it
    // has to follow this print before another one replaces that path.
    p.przegladarka.dodajZalacznik(zalacz("ZOKNDEP"), "PPE", "EP");
}

void rodzajSumEwidencjiPrzychodow(Przygotowanie& p)
{
    if (!ewidencjaPrzychodow()) return;
    // With ZOKNEPS set nothing is printed, but the amounts are still worked out and go into the
    // list as information rows.
    const bool drukuj = !Przygotowanie::ustawione("ZOKNEPS");
    EwidencjaPrzychodowSumy sumy(p.miesiac);
    const auto lista = wspolnicy();
    // From here to the end of the function the partners' rows do not take amounts over from one
    // another; only rows already in the list can lose theirs. It must therefore stand before the
    // loop and outlive it.
    const PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow wiersze(p.przegladarka);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const podstawy::Wspolnik& w = *lista[i].second;
        // Partners are numbered from 1 by their place in the list. The choice comes first because
        // the print, kwota() and uwagi() are all taken from the same object afterwards.
        sumy.ustawWspolnika(static_cast<int>(i + 1));
        if (drukuj) {
            przedWydrukiem();
            sumy.drukuj();
        }
        Wartosc kwota, termin, rachunek, tekst;
        const bool kwartalnie = kwartalnyRyczalt(p.rok, p.miesiac);
        // A quarterly payer has an amount only in months 3, 6, 9 and 12. In May (5 % 3 = 2) the
        // four values stay nil, the row is still added, and a nil amount clears no earlier row.
        if (!kwartalnie || p.miesiac % 3 == 0) {
            kwota = sumy.kwota();
            std::string tytul = TXTTRANSLATE("Podatek ryczałtowy");
            if (kwartalnie) tytul += " (" + TXTTRANSLATE("kwartalny") + ")";
            Data dzien;
            std::string mikro;
            // The due date and the micro-account are filled only for an amount to be paid;
            // otherwise the text builder below receives an empty date and an empty account.
            if (kwotaDoZaplaty(kwota)) {
                dzien = podstawy::FunkcjeKsiegowe::terminPodatku("PPE", p.rok, p.miesiac);
                mikro = ALLTRIM(w.mikroRachunek);
                termin = Wartosc(dzien);
                rachunek = Wartosc(mikro);
            }
            tekst = Wartosc(TekstNaleznosci(tytul)
                                .linia("Symbol formularza", ZakonczOkres::wybierzOznaczenie("PPE", "PPE"))
                                .linia("Podatnik", ALLTRIM(w.imie) + " " + ALLTRIM(w.nazwisko))
                                .linia("NIP", ALLTRIM(w.nip))
                                .kwota(kwota, dzien, "na mikrorachunek", mikro, sumy.uwagi())
                                .tekst());
        }
        if (drukuj)
            p.przegladarka.dodajZalacznik(zalacz("ZOKNDEPS"), "PPE", "", kwota, termin, rachunek, tekst, w.pesel);
        else
            p.przegladarka.dodajInfo("Podatek ryczałtowy " + ZakonczOkres::identyfikatorWspolnika(w, lista), "PPE", "",
                                     kwota, termin, rachunek, tekst, w.pesel);
    }
    sumy.destroy();
}

void rodzajKsiazki(Przygotowanie& p)
{
    if (!ksiazka()) return;
    przedWydrukiem();
    PlanKsiazki plan;
    plan.filtruj(p.miesiac);
    plan.drukuj();
    plan.destroy();
    p.przegladarka.dodajZalacznik(zalacz("ZOKNDPKPR"), p.kodPodatkuKsiazki(), "PKPiR");
}

void rodzajZalacznikowKsiazki(Przygotowanie& p)
{
    if (!ksiazka()) return;
    PlanKsiazki plan;
    plan.filtruj(p.miesiac);
    przedWydrukiem();
    Z::ustaw("WymusWydrukDoPlikuPDF", Wartosc("Podatkowa Księga Przychodów i Rozchodów - załączniki"));
    // The forced title lives only around this print, also when the print fails.
    struct Tytul {
        ~Tytul() { Z::ustaw("WymusWydrukDoPlikuPDF", Wartosc()); }
    } tytul;
    // The row depends on the result of the print: when drukujZalaczniki() returns false, no row is
    // added and the path of an earlier print is not picked up by mistake.
    if (plan.drukujZalaczniki()) p.przegladarka.dodajZalacznik(zalacz("ZOKNDPKPRD"), p.kodPodatkuKsiazki(), "PKPiR");
    plan.destroy();
}

void rodzajSumKsiazki(Przygotowanie& p)
{
    if (!ksiazka()) return;
    przedWydrukiem();
    // ZOKPKPRSS is handed on as it is, not inverted as the switches given to zalacz() are.
    PodatkowaKsiegaSumy sumy(p.miesiac, Wartosc(), false, Przygotowanie::ustawione("ZOKPKPRSS"));
    sumy.drukuj();
    sumy.destroy();
    p.przegladarka.dodajZalacznik(zalacz("ZOKNDPKPRS"), p.kodPodatkuKsiazki(), "");
}

namespace {
// Sales and purchases differ only in the flag, which picks both the plan and the attach switch, so
// the two kinds cannot drift apart in the order filter, print, destroy, add.
void ewidencjaVat(Przygotowanie& p, bool sprzedaz)
{
    if (!wVat(p.miesiac)) return;
    przedWydrukiem();
    PlanEwidencjiVat plan(sprzedaz);
    plan.filtruj(p.miesiac);
    plan.drukuj();
    plan.destroy();
    p.przegladarka.dodajZalacznik(zalacz(sprzedaz ? "ZOKNDEVS" : "ZOKNDEVZ"), "VAT", "");
}
} // namespace

void rodzajEwidencjiVatSprzedazy(Przygotowanie& p)
{
    ewidencjaVat(p, true);
}

void rodzajEwidencjiVatZakupow(Przygotowanie& p)
{
    ewidencjaVat(p, false);
}

void rodzajEwidencjiUproszczonej(Przygotowanie& p)
{
    // The opposite test to that of ewidencjaVat: for a given month either the VAT registers or
    // this register can be printed, not both.
    if (wVat(p.miesiac)) return;
    przedWydrukiem();
    PlanEwidencjiUproszczonej plan;
    plan.filtruj(p.miesiac);
    plan.drukuj();
    plan.destroy();
    p.przegladarka.dodajZalacznik(zalacz("ZOKNDEUPV"), "VAT", "");
}

void rodzajDowodowWewnetrznych(Przygotowanie& p)
{
    KontekstZbioru dowody;
    if (!otworzTabeleOkresu(dowody, "DW")) return;
    std::vector<std::uint32_t> lista;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin(1)) {
        // Deleted records and records without a date are passed over; the others are collected by
        // record number, and the print gets the whole list at once.
        if (o.usuniety()) continue;
        const Data d = o.pole("DATA").jakoData();
        if (!d.pusta() && d.miesiac() == p.miesiac) lista.push_back(o.numerRekordu());
    }
    // All proofs go into one print and so into one row. A month without proofs prints nothing and
    // adds no row, not even a warning.
    if (!lista.empty()) {
        przedWydrukiem();
        DRUKUJDOWODWEWNETRZNY(Wartosc(), lista);
        p.przegladarka.dodajZalacznik(zalacz("ZOKNDDW"), "DW", "");
    }
}

} // namespace jx::zamkniecie
