// Saving the partner editor's row, the checks before saving and the handlers of the
// identity fields.

#include "EdycjaWspolnikow.h"
#include "EdycjaWspolnikowWspolne.h"

#include "DpiScale.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Komunikaty.h"
#include "KsiegowanieSkladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OknoOkresowZwolnieniaWspolnika.h"
#include "PlanWspolnikow.h"
#include "PolaIdentyfikatorow.h"
#include "PoleDaty.h"
#include "PoleRozliczeniePodatkuDochodowego.h"
#include "PoleTekstowe.h"
#include "PoleUdzialuWspolnika.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "Uklad.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include <set>

namespace jx {

using namespace edycja_wspolnikow;

void EdycjaWspolnikow::ZapiszZmiany()
{
    if (!WorkSpace) return;
    ZbiorRekordow& wiersz = *WorkSpace;
    for (const OpisSlotu& opis : slotyWspolnika()) {
        if (opis.tabela != Tabela::Wspolnik) continue;
        // A slot locked by PIT-5P shows zeros, not the row: its columns keep what they hold.
        const bool jest = Pole[static_cast<std::size_t>(opis.slot)] != nullptr && !slotZablokowany(opis.slot, fakty_);
        for (std::size_t k = 0; k < opis.kolumny.size(); ++k) {
            const std::string& kolumna = opis.kolumny[k].nazwa;
            if (!wiersz.maPole(kolumna)) continue;
            if (jest && zapisywanyWprost(opis.kodowanie))
                wiersz.ustawPole(kolumna, wartoscSlotuDoZapisu(opis, k));
            else if (opis.falszGdyBrak && !slotIstnieje(opis.slot, fakty_))
                wiersz.ustawPole(kolumna, Wartosc(false));
        }
    }
    if (wiersz.maPole("OKR_ZWOL"))
        wiersz.ustawPole("OKR_ZWOL", Wartosc(podstawy::Wspolnik::okresyZwolnieniaDoXML(okresyZwolnienia())));
    // The table is written only when its settings were edited here: otherwise the stored
    // text of the calculator stays as it is.
    if (zmienionoTabeleZUS_ && wiersz.maPole("ZUS_WSP")) {
        ZusWspolnika zus;
        zus.nRok = fakty_.rok;
        zus.fromXML(pustyTekst(wiersz.pole("ZUS_WSP")));
        if (zus.nRok == 0) zus.nRok = fakty_.rok;
        zus.fromArray(Wartosc(aTabelaZUS));
        wiersz.ustawPole("ZUS_WSP", Wartosc(zus.toXML()));
    }
    if (oPoleUdzialu != nullptr) oPoleUdzialu->zapiszZmiany(wiersz);
    // The row reaches the table and its lock is released before the shares of all the
    // year's partners are summed, so the partners list warns from what was just saved.
    wiersz.odblokujRekord();
    zapiszDaneFirmy();
    PlanWspolnikow::SprawdzSumeUdzialow();
}

bool EdycjaWspolnikow::PolaWypelnione()
{
    if (oPoleUdzialu != nullptr && !oPoleUdzialu->waliduj()) return false;
    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
        const PoleEdycyjne* udzial = Pole[static_cast<std::size_t>(88 + miesiac)];
        if (udzial != nullptr && udzial->pobierzDana().jakoLiczba() > 100) {
            NieprawidlowePole("Wielkość udziału w najmie w miesiącu " + miesiacMalymi(miesiac) +
                                  " nie może przekraczać 100%",
                              88 + miesiac);
            return false;
        }
    }
    if (Pole[NAZWISKO]->brakWartosci()) {
        NieprawidlowePole("Pole nazwiska nie zostało wypełnione", NAZWISKO);
        return false;
    }
    if (Pole[IMIE]->brakWartosci()) {
        NieprawidlowePole("Pole pierwszego imienia nie zostało wypełnione", IMIE);
        return false;
    }
    if (Pole[PESEL]->brakWartosci()) {
        NieprawidlowePole("Pole PESELu nie zostało wypełnione. Pole to będzie używane do jednoznacznego "
                          "identyfikowania danych osoby. Jeżeli nie chcesz lub nie możesz podać numeru PESEL, podaj "
                          "unikatową dla tej osoby wartość.",
                          PESEL);
        return false;
    }
    // The NIP field's own check: a number that is given must pass its check digit.
    if (const auto* nip = Pole.jako<PoleNIPu>(NIP); nip != nullptr && !nip->poprawny()) {
        NieprawidlowePole("Numer NIP jest nieprawidłowy", NIP);
        return false;
    }
    if (const PoleEdycyjne* kod = Pole[157]) {
        const std::string tytul = ALLTRIM(kod->pobierzDana().jakoTekst());
        if (tytul.empty()) {
            NieprawidlowePole("Pole kodu tytułu ubezpieczenia nie zostało wypełnione.", 157);
            return false;
        }
        if (tytul.rfind("05", 0) != 0 &&
            !PYTANIE("Pole kodu tytułu ubezpieczenia ma wartość " + tytul +
                     ". Proszę sprawdzić czy wartość jest wpisana prawidłowo. Powinien zostać użyty kod osoby "
                     "prowadzącej działalność gospodarczą np. 0510, 0570, 0590."))
            return false;
    }
    return true;
}

void EdycjaWspolnikow::zmianaPESELu()
{
    PoleEdycyjne* pesel = Pole[PESEL];
    PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    if (pesel == nullptr || urodzenie == nullptr) return;
    const std::string numer = ALLTRIM(pesel->pobierzDana().jakoTekst());
    if (LEN(numer) != 11) return;
    const Data zPeselu = podstawy::PESEL::data(numer);
    const Wartosc obecna = urodzenie->pobierzDana();
    const Data dotychczasowa = obecna.jestData() ? obecna.data() : Data();
    if (zPeselu == dotychczasowa) return;
    const bool pytanie =
        dotychczasowa.pusta()
            ? PYTANIE("Czy chcesz wprowadzić datę urodzenia na podstawie numeru PESEL?")
            : PYTANIE("Wprowadzony PESEL różni się od wcześniej wprowadzonej daty urodzenia, czy chcesz zmienić datę "
                      "urodzenia na podstawie numeru PESEL?");
    if (pytanie && zPeselu != Data::dzis()) urodzenie->ustawDana(Wartosc(zPeselu));
}

void EdycjaWspolnikow::zmianaNIPu()
{
    auto* nip = Pole.jako<PoleNIPu>(NIP);
    if (nip == nullptr) return;
    const Wartosc numer = nip->pobierzDana();
    if (auto* mikro = Pole.jako<PoleMikrorachunku>(17)) {
        // The field keeps its own number; only a blank one, or the one derived from the NIP it
        // knew, follows the new NIP.
        const std::string obecny = ALLTRIM(pustyTekst(mikro->pobierzDana()));
        if (obecny.empty() || obecny == PoleMikrorachunku::tekstDla(Wartosc(), Wartosc(nipMikrorachunku_)))
            mikro->ustawDana(Wartosc(), numer);
        nipMikrorachunku_ = ALLTRIM(pustyTekst(numer));
    }
    if (auto* nrs = Pole.jako<PoleMikrorachunku>(159)) nrs->ustawDana(Wartosc(), numer);
}

void EdycjaWspolnikow::zmianaDatyUrodzenia()
{
    PoleEdycyjne* pesel = Pole[PESEL];
    PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    if (pesel == nullptr || urodzenie == nullptr) return;
    const std::string numer = ALLTRIM(pesel->pobierzDana().jakoTekst());
    const Wartosc data = urodzenie->pobierzDana();
    if (numer.empty() || !data.jestData() || data.data().pusta()) return;
    if (data.data() == podstawy::PESEL::data(numer)) return;
    if (PYTANIE("Wprowadzona data urodzenia różni się od tej wynikającej z PESEL. Czy wyczyścić pole PESEL?"))
        pesel->ustawDana(Wartosc(std::string()));
}

void EdycjaWspolnikow::zmianaRodzajuDokumentuZUS()
{
    PoleEdycyjne* rodzaj = Pole[169];
    if (rodzaj == nullptr) return;
    if (PoleEdycyjne* numer = Pole[170]) {
        if (rodzaj->pobierzDana().jakoLiczba() == 1) {
            numer->ustawDana(Wartosc(std::string()));
            numer->disable();
        } else {
            numer->enable();
        }
    }
    for (std::size_t n : {171u, 172u, 173u})
        if (PoleEdycyjne* p = Pole[n]) p->enable();
}

void EdycjaWspolnikow::zmianaFormyOpodatkowaniaInnejDzialalnosci(int dzialalnosc)
{
    if (dzialalnosc != 1 && dzialalnosc != 2) return;
    const PoleEdycyjne* forma = Pole[dzialalnosc == 1 ? 329u : 330u];
    if (forma == nullptr) return;
    const std::string kod = ALLTRIM(forma->pobierzDana().jakoTekst());
    // Revenue, costs, ZUS and health of the month: which the form of taxation keeps.
    bool wlaczone[4] = {false, false, false, false};
    if (kod == "PIT5" || kod == "PIT5L")
        wlaczone[0] = wlaczone[1] = wlaczone[2] = wlaczone[3] = true;
    else if (kod == "RYCZALT")
        wlaczone[0] = true;
    else if (kod != "KARTA" && kod != "BEZ" && kod != "SP_KOM" && kod != "SP_ZOO")
        return;
    const int podstawy1[4] = {189, 201, 213, 225};
    const int podstawy2[4] = {253, 265, 277, 289};
    const int* podstawa = dzialalnosc == 1 ? podstawy1 : podstawy2;
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < 4; ++i) {
            PoleEdycyjne* p = Pole[static_cast<std::size_t>(podstawa[i] + m)];
            if (p == nullptr) continue;
            if (wlaczone[i]) {
                p->enable();
            } else {
                p->ustawDana(Wartosc(0.0));
                p->disable();
            }
        }
}

EdycjaWspolnikow* EdycjaWspolnikow::nowyWspolnik()
{
    destroy();
    return nowe("Nowy wspólnik");
}

} // namespace jx
