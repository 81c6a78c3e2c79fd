// The partner editor's contribution side: the ZUS calculator's feeders, the base entry,
// the exemption periods and the health settings, and the handlers of the ZUS choices.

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

void EdycjaWspolnikow::obliczZUSWspolnika() {}

void EdycjaWspolnikow::autoObliczZUSWspolnika()
{
    if (lBlokujAutoObliczZUSWspolnika) return;
    obliczZUSWspolnika();
}

void EdycjaWspolnikow::MenuWprowadzZUS() {}

void EdycjaWspolnikow::WprowadzZUS(int) {}

void EdycjaWspolnikow::OtworzOkresyZwolnienia()
{
    QPointer<EdycjaWspolnikow> ja(this);
    OknoOkresowZwolnieniaWspolnika::nowe(aOkresyZwolnienia, [ja](const auto& okresy) {
        if (ja) ja->WprowadzOkresyZwolnienia(okresy);
    });
}

void EdycjaWspolnikow::OtworzUstawieniaUbezpieczeniaZdrowotnego()
{
    QPointer<EdycjaWspolnikow> ja(this);
    PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::otworzOkno(aTabelaZUS, [ja] {
        if (ja) ja->zmienionoTabeleZUS_ = true;
    });
}

void EdycjaWspolnikow::WprowadzOkresyZwolnienia(const std::vector<podstawy::Wspolnik::OkresZwolnienia>& okresy)
{
    aOkresyZwolnienia = okresy;
    aktualizujPrzyciskOkresyZwolnienia();
    autoObliczZUSWspolnika();
}

// The handlers of the ZUS choices act on fields of the ZUS tab; with none of those
// fields on the form there is nothing for them to do.
void EdycjaWspolnikow::zmianaWakacjiSkladkowych() {}

void EdycjaWspolnikow::zmianaObliczajUbezpieczenieZdrowotneAutomatycznie() {}

void EdycjaWspolnikow::zmianaKoduTytuluUbezpieczenia() {}

void EdycjaWspolnikow::zmianaDatyRozpoczeciaDzialalnosci()
{
    autoObliczZUSWspolnika();
}

void EdycjaWspolnikow::odswiezZUS() {}

bool EdycjaWspolnikow::ksiegowanieSkladekZUSDoPKPiR() const
{
    const PoleEdycyjne* p = Pole[162];
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

bool EdycjaWspolnikow::ksiegowanieFPDoPKPiR() const
{
    const PoleEdycyjne* p = Pole[176];
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

bool EdycjaWspolnikow::ksiegowanieSkladekZdrowotneDoPKPiR() const
{
    const auto* p = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312);
    return p != nullptr && p->PKPiR_Z();
}

bool EdycjaWspolnikow::dodawanieSkladekZdrowotnychDoKosztow() const
{
    const auto* p = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312);
    return p != nullptr && p->ZDRO_PIT();
}

void EdycjaWspolnikow::pobierzPrzychodZPoprzedniegoRoku() {}

bool EdycjaWspolnikow::nieObliczajZdrowotnego() const
{
    const PoleEdycyjne* p = Pole[314];
    return p != nullptr && !p->pobierzDana().jakoLogiczna();
}

std::string EdycjaWspolnikow::wakacjeZUS() const
{
    const PoleEdycyjne* p = Pole[334];
    if (p == nullptr) return std::string(12, ' ');
    // The months button gives its months as a text only when asked for one.
    const std::string miesiace = PADR(tekstMiesiecy(p, "T", " "), 12);
    std::string wynik(12, ' ');
    for (std::size_t m = 0; m < 12; ++m)
        if (miesiace[m] == 'T') wynik[m] = 'T';
    return wynik;
}

std::string EdycjaWspolnikow::wakacjeZUSzwolnienieZchorobowego() const
{
    const PoleEdycyjne* wybor = Pole[335];
    std::string wynik(12, ' ');
    if (wybor == nullptr) return wynik;
    const std::string znak = PADR(pustyTekst(wybor->pobierzDana()), 1);
    const std::string miesiace = wakacjeZUS();
    for (std::size_t m = 0; m < 12; ++m)
        if (miesiace[m] == 'T') wynik[m] = znak[0];
    return wynik;
}

std::vector<podstawy::Wspolnik::OkresZwolnienia> EdycjaWspolnikow::okresyZwolnienia() const
{
    return aOkresyZwolnienia;
}

Data EdycjaWspolnikow::dataRozpoczeciaDzialalnosci() const
{
    const PoleEdycyjne* p = Pole[158];
    if (p == nullptr) return {};
    const Wartosc w = p->pobierzDana();
    return w.jestData() ? w.data() : Data();
}

void EdycjaWspolnikow::ustawFeederyDla(Obiekt& cel)
{
    QPointer<EdycjaWspolnikow> ja(this);
    auto blok = [ja](auto odczyt) {
        return Wartosc(blokZ([ja, odczyt](Argumenty) { return ja ? odczyt(*ja) : Wartosc(); }));
    };
    cel.ustaw("ksiegowanieSkladekZUSDoPKPiR",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.ksiegowanieSkladekZUSDoPKPiR()); }));
    cel.ustaw("ksiegowanieFPDoPKPiR", blok([](EdycjaWspolnikow& e) { return Wartosc(e.ksiegowanieFPDoPKPiR()); }));
    cel.ustaw("ksiegowanieSkladekZdrowotneDoPKPiR",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.ksiegowanieSkladekZdrowotneDoPKPiR()); }));
    cel.ustaw("dodawanieSkladekZdrowotnychDoKosztow",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.dodawanieSkladekZdrowotnychDoKosztow()); }));
    cel.ustaw("skladkiOdliczaneWDanymMiesiacu", blok([](EdycjaWspolnikow& e) {
                  const PoleEdycyjne* p = e.Pole[163];
                  return p != nullptr ? p->pobierzDana() : Wartosc(false);
              }));
    cel.ustaw("nieObliczajZdrowotnego", blok([](EdycjaWspolnikow& e) { return Wartosc(e.nieObliczajZdrowotnego()); }));
    cel.ustaw("wakacjeZUS", blok([](EdycjaWspolnikow& e) { return Wartosc(e.wakacjeZUS()); }));
    cel.ustaw("wakacjeZUSzwolnienieZchorobowego",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.wakacjeZUSzwolnienieZchorobowego()); }));
    cel.ustaw(
        "okresyZwolnienia", blok([](EdycjaWspolnikow& e) {
            Tablica okresy;
            for (const auto& o : e.aOkresyZwolnienia)
                okresy.push_back(Wartosc(Tablica{Wartosc(o.powod), Wartosc(o.od), Wartosc(o.doDnia), Wartosc(o.kod)}));
            return Wartosc(std::move(okresy));
        }));
    cel.ustaw("dataRozpoczeciaDzialalnosci",
              blok([](EdycjaWspolnikow& e) { return Wartosc(e.dataRozpoczeciaDzialalnosci()); }));
}

void EdycjaWspolnikow::aktualizujPrzyciskOkresyZwolnienia()
{
    if (oPrzyciskOkresyZwolnienia == nullptr) return;
    std::string tytul = oPrzyciskOkresyZwolnienia->caption();
    if (const auto nawias = tytul.find('['); nawias != std::string::npos) tytul.resize(nawias);
    tytul = ALLTRIM(tytul);
    if (!aOkresyZwolnienia.empty()) tytul += " [" + std::to_string(aOkresyZwolnienia.size()) + "]";
    oPrzyciskOkresyZwolnienia->setCaption(tytul);
}

} // namespace jx
