// Loading the partner editor from its row and telling whether the form differs from it;
// the register look-up, the copy to the ZUS payer data and printing.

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

void EdycjaWspolnikow::ustawWartoscSlotu(const OpisSlotu& opis, const ZbiorRekordow& wiersz)
{
    PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
    if (pole == nullptr || opis.tabela != Tabela::Wspolnik || opis.kolumny.empty()) return;
    const std::string& kolumna = opis.kolumny.front().nazwa;
    if (!wiersz.maPole(kolumna)) return;
    const Wartosc w = wiersz.pole(kolumna);
    switch (opis.kodowanie) {
    case Kodowanie::Wprost:
        pole->ustawDana(w.jestTekstem() ? Wartosc(RTRIM(w.tekst())) : w);
        break;
    case Kodowanie::BezKoncowychSpacji:
        pole->ustawDana(Wartosc(RTRIM(pustyTekst(w))));
        break;
    case Kodowanie::Zanegowane:
        pole->ustawDana(Wartosc(!w.jakoLogiczna()));
        break;
    case Kodowanie::PozycjaMinusJeden:
        pole->ustawDana(Wartosc(w.jakoLiczba() + 1));
        break;
    case Kodowanie::NumerZKodemKraju:
        if (auto* nip = dynamic_cast<PoleNIPu*>(pole)) {
            const std::string kod = wiersz.maPole("NIP_KOD") ? ALLTRIM(pustyTekst(wiersz.pole("NIP_KOD"))) : "";
            nip->ustawDana(Wartosc(RTRIM(pustyTekst(w))), Wartosc(kod));
        }
        break;
    case Kodowanie::ZaznaczonyGdyNiePusty: {
        // The check box stands for an amount in its column; the amount field beside it shows.
        const bool jest = w.jestLiczba() ? w.liczba() != 0 : !ALLTRIM(pustyTekst(w)).empty();
        pole->ustawDana(Wartosc(jest));
        if (PoleEdycyjne* kwota = Pole[static_cast<std::size_t>(opis.slot + 1)]) kwota->setVisible(jest);
        break;
    }
    case Kodowanie::KwotaZaznaczenia:
        pole->ustawDana(w.jestLiczba() ? w : Wartosc(0.0));
        break;
    case Kodowanie::FormaInnejDzialalnosci: {
        // A blank column stands for the form derived from the company.
        const std::string forma =
            ALLTRIM(opis.slot == 329 ? podstawy::Wspolnik::D1FORMA() : podstawy::Wspolnik::D2FORMA());
        formyZaladowane_[opis.slot == 329 ? 0 : 1] = forma;
        pole->ustawDana(Wartosc(forma));
        break;
    }
    case Kodowanie::KontoZNipem:
        if (auto* konto = dynamic_cast<PoleMikrorachunku*>(pole)) {
            const Wartosc nip = wiersz.maPole("NIP") ? wiersz.pole("NIP") : Wartosc();
            konto->ustawDana(w, nip);
            if (opis.slot == 17) nipMikrorachunku_ = ALLTRIM(pustyTekst(nip));
        }
        break;
    default:
        // The fields of the other encodings come with the tabs that hold them, and load
        // their columns themselves.
        break;
    }
}

void EdycjaWspolnikow::WypelnijPola()
{
    lBlokujAutoObliczZUSWspolnika = true;
    dDataRozpoczeciaDzialalnosci = Data();
    cDzialalnoscZawieszona.clear();
    nipMikrorachunku_.clear();
    pokazanePoZaladowaniu_.clear();
    formyZaladowane_[0].clear();
    formyZaladowane_[1].clear();
    if (WorkSpace && !nowyRekord()) {
        for (const OpisSlotu& opis : slotyWspolnika())
            if (!slotZablokowany(opis.slot, fakty_)) ustawWartoscSlotu(opis, *WorkSpace);
        zmianaNIPu();
        // A stored value that its field cannot show (a return form no longer offered in the
        // year, a choice outside the list) is shown as the field's nearest; opening the row
        // is no change, so the change test starts from what the form shows.
        for (const OpisSlotu& opis : slotyWspolnika()) {
            if (Pole[static_cast<std::size_t>(opis.slot)] == nullptr || opis.tabela != Tabela::Wspolnik ||
                opis.kolumny.size() != 1 || !zapisywanyWprost(opis.kodowanie) || slotZablokowany(opis.slot, fakty_) ||
                !WorkSpace->maPole(opis.kolumny.front().nazwa))
                continue;
            const Wartosc pokazana = wartoscSlotuDoZapisu(opis, 0);
            if (!rowne(pokazana, WorkSpace->pole(opis.kolumny.front().nazwa)))
                pokazanePoZaladowaniu_[opis.slot] = pokazana;
        }
        aOkresyZwolnienia = podstawy::Wspolnik::okresyZwolnieniaZXML(
            WorkSpace->maPole("OKR_ZWOL") ? pustyTekst(WorkSpace->pole("OKR_ZWOL")) : std::string());
        ZusWspolnika zus;
        zus.nRok = fakty_.rok;
        if (WorkSpace->maPole("ZUS_WSP")) zus.fromXML(pustyTekst(WorkSpace->pole("ZUS_WSP")));
        aTabelaZUS = zus.toArray().tablica();
    } else {
        // A new row starts empty, except the choices whose first value the form sets.
        static const std::set<int> ustawianePrzezFormularz = {161, 162, 163, 169, 176, 312, 316, 329, 330, 335, 339};
        for (const OpisSlotu& opis : slotyWspolnika())
            if (PoleEdycyjne* p = Pole[static_cast<std::size_t>(opis.slot)];
                p != nullptr && opis.slot != DATAURODZE && !ustawianePrzezFormularz.count(opis.slot))
                p->ustawDana(Wartosc(std::string()));
        aOkresyZwolnienia.clear();
        aTabelaZUS = ZusWspolnika().toArray().tablica();
    }
    zmienionoTabeleZUS_ = false;
    aktualizujPrzyciskOkresyZwolnienia();
    if (oPoleUdzialu != nullptr) {
        if (WorkSpace && !nowyRekord()) oPoleUdzialu->wypelnijPola(*WorkSpace);
        if (fakty_.iloscOsobFizycznych <= 1 && fakty_.formaPrawna != "P") oPoleUdzialu->ustawDlaJednejOsoby();
        udzialyPoZaladowaniu_ = podstawy::Wspolnik::kolumnyUdzialu(oPoleUdzialu->lista());
    }
    wczytajZakladkeZUS();
    lBlokujAutoObliczZUSWspolnika = false;
}

Wartosc EdycjaWspolnikow::wartoscSlotuDoZapisu(const OpisSlotu& opis, std::size_t kolumna) const
{
    const PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
    const Wartosc w = pole->pobierzDana();
    switch (opis.kodowanie) {
    case Kodowanie::Wprost:
        return w.jestTekstem() ? Wartosc(ALLTRIM(w.tekst())) : w;
    case Kodowanie::BezKoncowychSpacji:
        return Wartosc(RTRIM(pustyTekst(w)));
    case Kodowanie::Zanegowane:
        return Wartosc(!w.jakoLogiczna());
    case Kodowanie::PozycjaMinusJeden:
        return Wartosc(w.jakoLiczba() - 1);
    case Kodowanie::NumerZKodemKraju: {
        const auto* nip = dynamic_cast<const PoleNIPu*>(pole);
        if (kolumna == 1) return Wartosc(nip != nullptr ? nip->pobierzKod() : std::string());
        return Wartosc(ALLTRIM(pustyTekst(w)));
    }
    case Kodowanie::KontoZNipem:
    case Kodowanie::FormaInnejDzialalnosci:
        return Wartosc(ALLTRIM(pustyTekst(w)));
    case Kodowanie::KwotaZaznaczenia: {
        // The check box stands in the slot before the amount.
        const PoleEdycyjne* zaznaczenie = Pole[static_cast<std::size_t>(opis.slot - 1)];
        return zaznaczenie != nullptr && zaznaczenie->pobierzDana().jakoLogiczna() ? Wartosc(w.jakoLiczba())
                                                                                   : Wartosc(0.0);
    }
    default:
        return {};
    }
}

bool EdycjaWspolnikow::SaZmiany()
{
    if (oPoleUdzialu != nullptr) {
        const bool zmienione = WorkSpace && !nowyRekord()
                                   ? oPoleUdzialu->saZmiany(*WorkSpace)
                                   : podstawy::Wspolnik::kolumnyUdzialu(oPoleUdzialu->lista()) != udzialyPoZaladowaniu_;
        if (zmienione) return true;
    }
    for (const OpisSlotu& opis : slotyWspolnika()) {
        const PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
        if (pole == nullptr || opis.tabela != Tabela::Wspolnik || !zapisywanyWprost(opis.kodowanie) ||
            slotZablokowany(opis.slot, fakty_))
            continue;
        for (std::size_t k = 0; k < opis.kolumny.size(); ++k) {
            const std::string& kolumna = opis.kolumny[k].nazwa;
            const bool zWiersza = WorkSpace && !nowyRekord();
            Wartosc zapisana = zWiersza && WorkSpace->maPole(kolumna) ? WorkSpace->pole(kolumna) : Wartosc();
            // A blank stored account stands for the one derived from the stored NIP.
            if (const auto p = pokazanePoZaladowaniu_.find(opis.slot); p != pokazanePoZaladowaniu_.end() && k == 0)
                zapisana = p->second;
            if (opis.kodowanie == Kodowanie::FormaInnejDzialalnosci && zWiersza &&
                ALLTRIM(pustyTekst(zapisana)).empty())
                zapisana = Wartosc(formyZaladowane_[opis.slot == 329 ? 0 : 1]);
            if (opis.kodowanie == Kodowanie::KontoZNipem)
                zapisana = Wartosc(PoleMikrorachunku::tekstDla(
                    zapisana, zWiersza && WorkSpace->maPole("NIP") ? WorkSpace->pole("NIP") : Wartosc()));
            if (!rowne(wartoscSlotuDoZapisu(opis, k), zapisana)) return true;
        }
    }
    const std::string okresy =
        WorkSpace && !nowyRekord() && WorkSpace->maPole("OKR_ZWOL") ? pustyTekst(WorkSpace->pole("OKR_ZWOL")) : "";
    if (ALLTRIM(podstawy::Wspolnik::okresyZwolnieniaDoXML(okresyZwolnienia())) != ALLTRIM(okresy)) return true;
    if (daneFirmyZmienione()) return true;
    if (WorkSpace && !nowyRekord() && skladkiIWakacjeZmienione(*WorkSpace)) return true;
    return zmienionoTabeleZUS_;
}

// Printing needs the print library's partner sheet, which the program does not have yet.
void EdycjaWspolnikow::Drukuj()
{
    // The sheet is printed from the saved row: nothing is printed when it was not written.
    if (!zapiszPrzedAkcja()) return;
    POWIADOMIENIE("Funkcja \"Drukuj\" nie jest jeszcze dostępna w tej wersji programu.");
}

void EdycjaWspolnikow::poPobieraniuDanych(const Wartosc& wpis)
{
    wypelnijZRejestruKontrahentow(wpis);
}

void EdycjaWspolnikow::wypelnijZRejestruKontrahentow(const Wartosc&) {}

void EdycjaWspolnikow::kopiujDoZusPlatnika() {}

} // namespace jx
