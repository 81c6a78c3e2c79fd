/*
 * Shows a modal welcome window and turns the pressed button into a number for the caller. nowe()
 * creates and initialises the window, content() lays out the buttons, and showDialog() runs the
 * event loop until the window closes. The buttons write their answer through ustawWynik() into an
 * integer shared with showDialog(). Callers that go by class name reach the same path through a
 * small wrapper object put in the class registry.
 */
#include "ArchiwumWChmurzePierwszyStart.h"

#include "OknoKreatora.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Zakonczenie.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QPointer>

namespace jx {

namespace {
constexpr const char* AKAPIT = "\r\n\r\n";
} // namespace

ArchiwumWChmurzePierwszyStart* ArchiwumWChmurzePierwszyStart::nowe()
{
    auto* okno = new ArchiwumWChmurzePierwszyStart;
    okno->init("Pierwszy start", 82);
    return okno;
}

void ArchiwumWChmurzePierwszyStart::ustawWynik(int wynik)
{
    dialogResult = wynik;
    // The shared integer exists only once showDialog() has started; before that only the field is
    // set.
    if (wynik_) *wynik_ = wynik;
}

std::string ArchiwumWChmurzePierwszyStart::tekstPowitania()
{
    return "Witamy w programie " + ZmiennePubliczne::pobierz("NazwaProgramu").jakoTekst() + "!" + AKAPIT +
           "Jeżeli po raz pierwszy chcesz skorzystać z programu, bądź nie posiadasz wykonanej kopii bezpieczeństwa "
           "powinieneś nacisnąć przycisk \"Nowa firma\"." +
           AKAPIT +
           "Jeżeli zainstalowałeś program na nowym komputerze i chcesz odtworzyć dane z kopii bezpieczeństwa "
           "powinieneś skorzystać z przycisku \"Mam archiwum\"." +
           AKAPIT +
           "Przed rozpoczęciem pracy z programem możesz również zapoznać się z instrukcją programu. W tym celu "
           "naciśnij przycisk \"Instrukcja\".";
}

void ArchiwumWChmurzePierwszyStart::content()
{
    auto* opis = RamkaKreatora::opis(this, {80, 45}, {410, 175});
    opis->ustawDana(tekstPowitania());

    auto* nowaFirma = new PrzyciskZIkona(this, Pozycja{10, 10}, {112, 25}, "Nowa firma", 6);
    // The answer is stored before destroy(), and zamknij() is not used here because it would set
    // the answer back to 3.
    nowaFirma->activate = [this](PrzyciskZIkona&) {
        ustawWynik(1);
        destroy();
    };
    auto* archiwum = new PrzyciskZIkona(this, Pozycja{132, 10}, {113, 25}, "   Mam archiwum", 48);
    archiwum->activate = [this](PrzyciskZIkona&) {
        ustawWynik(2);
        destroy();
    };
    auto* instrukcja = new PrzyciskZIkona(this, Pozycja{255, 10}, {112, 25}, "Instrukcja", 49);
    // Sets no answer and leaves the window open, so the user can still choose afterwards.
    instrukcja->activate = [](PrzyciskZIkona&) {
        if (const Wartosc o = ZmiennePubliczne::pobierz("oInstrukcja"); o.jestObiektem() && o.obiekt())
            o.obiekt()->wyslij("show", {});
    };
    oPrzyciskZamknij = new PrzyciskZIkona(this, Pozycja{377, 10}, {113, 25}, "Zamknij", 24);
    oPrzyciskZamknij->activate = [this](PrzyciskZIkona&) { zamknij(); };
}

int ArchiwumWChmurzePierwszyStart::showDialog()
{
    // This local pointer keeps the integer alive after the event loop; reading dialogResult there
    // could touch a deleted window.
    auto wynik = std::make_shared<int>(3);
    wynik_ = wynik;
    ustawWynik(3);
    show();
    activateWindow();
    EVENTLOOP(this);
    if (*wynik == 3) APPQUIT(1);
    return *wynik;
}

void ArchiwumWChmurzePierwszyStart::zamknij()
{
    ustawWynik(3);
    OknoKreatoraModalne::zamknij();
}

namespace {

class PierwszyStartWChmurze : public Obiekt {
public:
    explicit PierwszyStartWChmurze(ArchiwumWChmurzePierwszyStart* okno) : okno_(okno) {}
    std::string nazwaKlasy() const override { return "ArchiwumWChmurzePierwszyStart"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        // The guarded pointer turns null when the window is deleted, so a late call answers 3
        // instead of using a dead object.
        if (metoda == "showDialog") return okno_ ? Wartosc(okno_->showDialog()) : Wartosc(3);
        return Obiekt::wyslij(metoda, argumenty);
    }

private:
    QPointer<ArchiwumWChmurzePierwszyStart> okno_;
};

} // namespace

void ArchiwumWChmurzePierwszyStart::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("ArchiwumWChmurzePierwszyStart", [](Argumenty) -> ObiektPtr {
        return std::make_shared<PierwszyStartWChmurze>(nowe());
    });
}

} // namespace jx
