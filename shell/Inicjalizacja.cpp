/*
 * Brings the program from bare arguments to a state where windows and tables can be used, as one
 * fixed sequence of steps. The steps share the public variables, so each value is set before the
 * step that reads it, and krok() names a step before it runs. The sequence splits on the network
 * version: a local run goes straight to its options, while a network run first checks for a newer
 * version and shows the login window. The lock is taken at different points on these paths, with
 * one local Blokada remembering whether that has happened.
 */
#include "Inicjalizacja.h"

#include "Aplikacja.h"
#include "ArchiwumWChmurze.h"
#include "Biuro.h"
#include "Blokada.h"
#include "Definicje.h"
#include "DpiScale.h"
#include "Drukarka.h"
#include "ECommerce.h"
#include "Formularz.h"
#include "Instrukcja.h"
#include "KSeF.h"
#include "Komunikaty.h"
#include "Magazyn.h"
#include "Ocr.h"
#include "Opcje.h"
#include "Place.h"
#include "Portal.h"
#include "Przebieg.h"
#include "Rozliczenie.h"
#include "Sasiedzi.h"
#include "Katalogi.h"
#include "Wyglad.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>

namespace jx::shell {

namespace {

using Z = ZmiennePubliczne;

bool przelacznik(const char* p)
{
    const auto app = aplikacja();
    return app && app->parametr(p);
}

// Looks for kontrola.dbf in the root folder whatever the case of its letters, so KONTROLA.DBF is
// found on a case-sensitive disk too. An empty path, a missing folder or a read error all count as
// no file.
bool jestPlikKontroli()
{
    const std::string korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
    std::error_code blad;
    if (korzen.empty() || !std::filesystem::is_directory(korzen, blad)) return false;
    for (std::filesystem::directory_iterator it(korzen, blad), koniec; !blad && it != koniec; it.increment(blad)) {
        std::string nazwa = it->path().filename().string();
        std::transform(nazwa.begin(), nazwa.end(), nazwa.begin(), [](unsigned char c) { return std::tolower(c); });
        if (nazwa == "kontrola.dbf") return true;
    }
    return false;
}

// The lock is taken at most once per run.
struct Blokada {
    bool wzieta = false;
    // Does not test wzieta itself; the caller does so before each call. The flag is set only after
    // INICJALIZACJALOCK has returned.
    void wez()
    {
        krok("INICJALIZACJALOCK");
        INICJALIZACJALOCK();
        wzieta = true;
    }
};

void naWierzch()
{
    const auto app = aplikacja();
    if (app && app->oknoLadowania()) przeniesOknoLadowaniaNaWierzch();
}

void wczytajOpcje()
{
    krok("Opcje:wczytaj");
    auto o = opcje();
    if (!o) return;
    o->wczytaj();
    // The scale chosen in the options editor holds for the whole run, from its first window.
    const double skala = o->liczba("skalowanie") / 100.0;
    // An option of 150 gives 1.5 and is applied; 250 gives 2.5, falls outside 1.0 to 2.0 and
    // leaves the scale alone. The look is rebuilt only when the scale really changes and a
    // QApplication exists, not a bare QCoreApplication.
    if (skala >= 1.0 && skala <= 2.0 && skala != DpiScale::skala() &&
        qobject_cast<QApplication*>(QCoreApplication::instance())) {
        DpiScale::ustawSkale(skala);
        ustawWygladProgramu();
    }
}

void wczytajOpcjeSql()
{
    krok("Opcje:sql:wczytaj");
    if (auto o = opcje()) o->sql().wczytaj();
}

// The paths are relative to the current folder, so this has to run after Rejestruj, which may
// change that folder.
void utworzPodkatalogi()
{
    krok("podkatalogi");
    for (const char* k : {"Dane", "Raporty", "Rdzen/JX/Ustawienia", "Uaktualnienie"}) {
        std::error_code blad;
        std::filesystem::create_directories(k, blad); // each one whatever the others' outcome
    }
}

} // namespace

void wybierzSilnikBazyDanych()
{
    krok("wybor silnika");
    const auto o = opcje();
    if (!o) return;
    const std::string chciany = o->compoundDBE();
    // An engine that is not loaded is passed over silently, and the current default stays.
    const auto silniki = zaladowaneSilniki();
    if (domyslnySilnik() != chciany && std::find(silniki.begin(), silniki.end(), chciany) != silniki.end())
        ustawDomyslnySilnik(chciany);
}

void INICJALIZACJA(const std::string& pierwszy, const std::string& drugi)
{
    (void)pierwszy; // the first argument carries nothing the start-up reads
    Blokada blokada;

    krok("zmienne startowe");
    deklarujZmienneStartowe();
    if (przelacznik("-t")) Z::ustaw("lTrybTestowania", true);
    if (przelacznik("-d")) wlaczDiagnostyke();

    krok("SprawdzWymagania");
    if (auto app = aplikacja()) app->SprawdzWymagania();
    krok("DEFINICJE");
    DEFINICJE();
    krok("Rejestruj");
    Rejestruj();
    // Set before the -f branch below, which passes this flag to Biuro::checkOut.
    if (przelacznik("-i")) Z::ustaw("lFirmaMozeBycIstniejacaLokalna", true);

    krok("Rdzen");
    utworzRdzen();
    krok("Portal:inicjalizujZmienne");
    Portal::inicjalizujZmienne();

    if (przelacznik("-f")) {
        // The trace gets the argument only after ukryjPoswiadczenia, because a company source can
        // carry credentials; the variable below receives it unchanged.
        if (diagnostykaWlaczona()) trace("zapamietaj firme parametr: " + ukryjPoswiadczenia(drugi));
        Z::ustaw("gFirmaZrodloParametr", drugi);
        krok("Biuro:checkOut");
        Biuro::checkOut(drugi, Z::pobierz("lFirmaMozeBycIstniejacaLokalna").jakoLogiczna());
        naWierzch();
    } else if (przelacznik("-c")) {
        krok("ArchiwumWChmurze:checkOut");
        ArchiwumWChmurze::checkOut();
        naWierzch();
    }

    // A local run that finds the control file takes the lock here, ahead of the help system and
    // the modules. The other local runs take it further down, once the folders exist.
    if (!wersjaSieciowa() && !przelacznik("-c") && jestPlikKontroli() && !blokada.wzieta) blokada.wez();

    krok("SystemPomocy");
    uruchomSystemPomocy();
    krok("Instrukcja");
    Z::ustaw("oInstrukcja", Wartosc(ObiektPtr(std::make_shared<Instrukcja>())));

    krok("DRUKARKAINIT");
    DRUKARKAINIT();
    krok("DRUKARKAIGLOWAINIT");
    DRUKARKAIGLOWAINIT();
    krok("FORMULARZEZMIENNE");
    FORMULARZEZMIENNE();

    krok("ECommerce:inicjalizujZmienne");
    ECommerce::inicjalizujZmienne();
    krok("KSeF:inicjalizujZmienne");
    KSeF::inicjalizujZmienne();
    krok("Ocr:inicjalizujZmienne");
    Ocr::inicjalizujZmienne();
    krok("Magazyn:inicjalizujZmienne");
    Magazyn::inicjalizujZmienne();
    krok("Rozliczenie:inicjalizujZmienne");
    Rozliczenie::inicjalizujZmienne();
    krok("SendMail:inicjalizujZmienne");
    inicjalizujZmienneSendMail();
    krok("Place:inicjalizujZmienne");
    Place::inicjalizujZmienne();

    if (Z::pobierz("gFirma").jakoTekst().empty()) wczytajOpcjeSql();

    utworzPodkatalogi();
    krok("PoziomZabezpieczen:inicjalizacja");
    inicjalizujPoziomZabezpieczen();

    // From here on a local run holds the lock, whichever condition applied earlier.
    if (!wersjaSieciowa() && !blokada.wzieta) blokada.wez();

    if (wersjaSieciowa()) {
        if (auto app = aplikacja()) app->ustawNapisLadowania("Trwa sprawdzanie czy dostępna jest nowsza wersja");
        krok("SPRAWDZWERSJEPRZYURUCHOMIENIU");
        SPRAWDZWERSJEPRZYURUCHOMIENIU();
        if (auto app = aplikacja()) app->ustawNapisLadowania("");
        krok("Logowanie:oknoLogowania");
        oknoLogowania();
        if (przelacznik("-c")) {
            krok("ODSWIEZSCIEZKI");
            // The folders depend on the login server and the network state, so they are computed
            // again after the login window and before the archive is checked out.
            ODSWIEZSCIEZKI();
            wybierzSilnikBazyDanych();
            krok("ArchiwumWChmurze:checkOut");
            ArchiwumWChmurze::checkOut();
            naWierzch();
            if (!blokada.wzieta) blokada.wez();
        } else if (wersjaSieciowa()) {
            wczytajOpcje();
            wczytajOpcjeSql();
            if (!wersjaSieciowa() && jestPlikKontroli() && !blokada.wzieta) blokada.wez();
        } else {
            NIEPOWODZENIE("Nieprawidłowy stan po zalogowaniu");
            APPQUIT(1);
            return;
        }
    } else {
        wczytajOpcje();
        wybierzSilnikBazyDanych();
    }

    krok("XQLENGINE");
    uruchomSilnikZapytan();
    krok("XDLENGINE");
    uruchomKatalogTabel();
}

} // namespace jx::shell
