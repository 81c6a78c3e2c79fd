/*
 * Builds the announcement window and remembers, in the single option "Nowosci", whether the user
 * dismissed it. nowe() clears that option before it opens the window, zamknij() writes ODRZUCONE
 * when the box is ticked, and czyPokazac() compares the stored text with the same constant. Giving
 * ODRZUCONE a new value therefore makes an announcement dismissed earlier count as not dismissed.
 */
#include "Nowosci.h"

#include "HyperLacze.h"
#include "Instrukcja.h"
#include "Komunikaty.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "Opcje.h"
#include "OtwieranieStron.h"
#include "PoleZaznaczenia.h"
#include "RejestrKlas.h"
#include "XbpStaticScalable.h"

namespace jx::shell {

namespace {

constexpr Rozmiar ROZMIAR_OGLOSZENIA{410, 160};

void ustawOpcje(const std::string& wartosc)
{
    if (const auto o = opcje()) o->ustawWartosc("Nowosci", Wartosc(wartosc));
}

} // namespace

bool Nowosci::czyPokazac()
{
    // Without an options object the announcement counts as not dismissed, and so does a stored
    // text that differs from ODRZUCONE.
    const auto o = opcje();
    return o == nullptr || o->wartosc("Nowosci").jakoTekst() != ODRZUCONE;
}

Nowosci* Nowosci::nowe()
{
    // Every opening clears an earlier dismissal; only closing with the box ticked sets it.
    ustawOpcje("");
    auto* okno = new Nowosci();
    okno->init("O nowościach", 105, std::string("KSeF 2.0"));
    return okno;
}

void Nowosci::content()
{
    oStatic = new XbpStaticScalable(this, {80, 20}, ROZMIAR_OGLOSZENIA);
    oStatic->setObjectName("oStatic");
    // Only what the program does: it keeps an invoice's KSeF number, it does not send or fetch
    // invoices, and says so.
    for (const Linia& l : TEKSTY_OGLOSZENIA)
        new Napis(oStatic, {0, l.y}, l.tekst);

    // flowPos() takes the place of the next piece from the one just made, so the label, the link
    // and the closing text must be created in this order.
    auto* film = new Napis(oStatic, {0, 20}, "Zobacz film wprowadzający w serwisie");
    oFilm = new HyperLacze(oStatic, LayoutManager::flowPos(film), "YouTube", [] {
        if (!OPENWEB(ADRES_FILMU))
            NIEPOWODZENIE(std::string("Nie udało się otworzyć strony ") + ADRES_FILMU +
                          " w przeglądarce internetowej.");
    });
    oFilm->setObjectName("oFilm");
    new Napis(oStatic, LayoutManager::flowPos(oFilm), ".");

    auto* przeczytaj = new Napis(oStatic, {0, 0}, "Przeczytaj także");
    oInstrukcja = new HyperLacze(oStatic, LayoutManager::flowPos(przeczytaj), "instrukcją",
                                 [] { Instrukcja instrukcja(TEMAT_INSTRUKCJI); });
    oInstrukcja->setObjectName("oInstrukcja");
    new Napis(oStatic, LayoutManager::flowPos(oInstrukcja), "programu.");

    oPole = new PoleZaznaczenia(this, {20, 15}, "Nie pokazuj więcej tego okna");
    oPole->setObjectName("oPole");
}

void Nowosci::zamknij()
{
    // An unticked box writes nothing, because nowe() has already cleared the option.
    if (oPole != nullptr && oPole->pobierzDana().jakoLogiczna()) ustawOpcje(ODRZUCONE);
    OknoKreatora::zamknij();
}

void Nowosci::dostosuj()
{
    // The announcement keeps its top 50 below the drawing area's top edge.
    if (oStatic != nullptr)
        Uklad::przesun(oStatic, {80, drawingAreaCurrentSize().wysokosc - ROZMIAR_OGLOSZENIA.wysokosc - 50});
    OknoKreatora::dostosuj();
}

void Nowosci::zarejestrujKlase()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Nowosci", [](Argumenty) -> ObiektPtr {
        // The window opens as a side effect; the caller by name gets a null object, not the
        // window.
        nowe();
        return nullptr;
    });
    rejestr.metodaKlasy("Nowosci", "czyPokazac", [](Argumenty) { return Wartosc(czyPokazac()); });
}

} // namespace jx::shell
