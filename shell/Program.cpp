#include "Program.h"

#include "Aplikacja.h"
#include "ArchiwumWChmurze.h"
#include "Biuro.h"
#include "Blokada.h"
#include "Deindeksowanie.h"
#include "Drukarka.h"
#include "Druki.h"
#include "ECommerce.h"
#include "Definicje.h"
#include "Firma.h"
#include "Formularz.h"
#include "Inicjalizacja.h"
#include "Instrukcja.h"
#include "KSeF.h"
#include "Komunikaty.h"
#include "Magazyn.h"
#include "NowyRok.h"
#include "Ocr.h"
#include "Opcje.h"
#include "OpisBledu.h"
#include "Place.h"
#include "Portal.h"
#include "RejestrKlas.h"
#include "Rozliczenie.h"
#include "Przebieg.h"
#include "PrzebiegGlowny.h"
#include "PrzerwanePrace.h"
#include "Sasiedzi.h"
#include "Siec.h"
#include "SkrotyKlawiszowe.h"
#include "Katalogi.h"
#include "Tekst.h"
#include "Zakonczenie.h"
#include "ZmianaRoku.h"
#include "ZmiennePubliczne.h"
#include "accounting/Ewidencje.h"
#include "vat/StawkiVAT.h"
#include "warehouse/NumerFaktury.h"

#include <QtGlobal>

#include <chrono>
#include <thread>

namespace jx::shell {

namespace {

using Z = ZmiennePubliczne;

const char* const kNumerWersji = "2026.7.2.5281";

std::function<void()>& glownaPetla()
{
    static std::function<void()> p;
    return p;
}

bool przelacznikProgramu(const char* p)
{
    const auto app = aplikacja();
    return app && app->parametr(p);
}

bool normalnyKoniec() { return poziomBledu() == 0; }
bool trybBiura() { return !Z::pobierz("gFirma").jakoTekst().empty(); }

void czekajNaPlikiTymczasowe()
{
    for (int i = 0; i < 20; ++i) {
        if (iloscPlikowTymczasowych() == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

// One object of a module library, made and let go: making it is what sets the library up.
template <class Modul>
void obiektModulu(const char* nazwa)
{
    krok(std::string(nazwa) + ":new");
    [[maybe_unused]] const Modul obiekt{};
}

// A module library reached only through its class's name: made when it is linked in.
void obiektModuluPoNazwie(const char* nazwa)
{
    krok(std::string(nazwa) + ":new");
    auto& r = RejestrKlas::instancja();
    if (r.istnieje(nazwa)) r.utworz(nazwa);
}

// The module objects, in the order the libraries expect to be set up.
void obiektyModulow()
{
    obiektModulu<Siec>("Siec");
    obiektModulu<Rozliczenie>("Rozliczenie");
    obiektModulu<Magazyn>("Magazyn");
    obiektModuluPoNazwie("SrodkiTrwale");
    obiektModulu<Place>("Place");
    obiektModuluPoNazwie("Fiskalizacja");
    obiektModulu<ECommerce>("ECommerce");
    obiektModulu<Ocr>("Ocr");
}

} // namespace

void DBESYS() { APPDBESYS(false); }

void ERRORSYS() { APPERRORSYS(); }

void APPSYS()
{
    auto opcje = std::make_shared<Opcje>();
    Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
    APPAPPSYS();
    ustawSeparatorDaty(opcje->separatorDaty());
}

void MAIN(const std::vector<std::string>& argumenty)
{
    Z::ustaw("NazwaProgramu", "Ordavik \"Velmory\"");
    auto app = std::make_shared<Aplikacja>(kNumerWersji);
    app->ustawParametry(argumenty);
    ustawAplikacje(app);

    if (app->parametr("-n")) {
        if (diagnostykaWlaczona()) trace("Wersja sieciowa");
        ustawWersjeSieciowa(true);
    }
    app->RozpocznijLadowanie(!app->parametr("-u") && !app->parametr("-e") && !app->parametr("-x"));
    if (!app->argument(3).empty()) ustawKolorPodstawowy(VAL(app->argument(3)));

    krok("INICJALIZACJA");
    INICJALIZACJA(app->argument(1), app->argument(2));
    if (trwaZakonczenie()) return;
    dokonczPrzerwanePrzywracanie();
    app->SprawdzZgodnoscWersji();
    if (diagnostykaWlaczona()) {
        trace(std::string("Qt ") + qVersion());
        trace("Silnik tabel: " + domyslnySilnik());
    }
    zarejestrujZmianeRoku();
    NowyRok::zarejestrujKlase();

    obiektyModulow();
    SkrotyKlawiszowe::ustawWlaczone(true); // the main loop serves them
    if (!startySpecjalne()) return;
    if (!wybierzRokNaStarcie()) return;
    testSql();
    dokonczPrzerwanaZmianeNazwy();
    dokonczPrzerwaneUsuwanieDokumentu();

    // The loop closes the loading window once the main window and its company are there.
    krok("glowna petla");
    if (auto& petla = glownaPetla()) petla();
    app->ZakonczLadowanie();
    Z::ustaw("GOkno", Wartosc());
}

std::vector<KrokZakonczenia> krokiZakonczenia()
{
    auto zawsze = [] { return true; };
    return {
        {"KSeF:zakoncz", zawsze, [] { KSeF::zakoncz(); }},
        {"ZAKONCZENIEFORMULARZA", zawsze, [] { ZAKONCZENIEFORMULARZA(); }},
        {"UstawieniaOkna:zakoncz", zawsze, [] { zakonczUstawieniaOkna(); }},
        {"PULAZBIOROW:zamknijWszystkie", zawsze, [] { zamknijPuleZbiorow(); }},
        {"Opcje:zapisz", [] { return opcje() != nullptr && normalnyKoniec(); }, [] { opcje()->zapisz(); }},
        {"Logowanie:wyloguj", [] { return wersjaSieciowa(); },
         [] {
             wyloguj();
             zakonczKontroleUzytkownikow();
             zakonczUstawieniaSerwera();
         }},
        {"zamkniecie obszarow", zawsze, [] { zamknijWszystkieObszary(); }},
        // Only a run that holds the data maintains it; a copy refused by the lock leaves alone
        // the index files that the running copy uses.
        {"Deindeksowanie", [] { return !diagnostykaWlaczona() && (trzymaDane() || wersjaSieciowa()); },
         [] { Deindeksowanie::nowe(); }},
        {"PoziomZabezpieczen:deinicjalizacja", zawsze, [] { deinicjalizujPoziomZabezpieczen(); }},
        {"Biuro:zachowajInformacje", [] { return trybBiura() && normalnyKoniec(); }, [] { Biuro::zachowajInformacje(); }},
        {"Biuro:checkIn", [] { return trybBiura() && normalnyKoniec(); }, [] { Biuro::checkIn(); }},
        {"ArchiwumWChmurze:checkIn", [] { return przelacznikProgramu("-c"); }, [] { ArchiwumWChmurze::checkIn(); }},
        // Only now has the last step on the data finished: a second copy may start.
        {"zwolnienie blokady korzenia", zawsze, [] { zwolnijBlokadeKorzenia(); }},
        {"Diagnostyka:zakoncz", zawsze, [] { zakonczDiagnostyke(); }, false},
        // The files handed to other programs are waited for; the printouts of this run go.
        {"pliki tymczasowe", zawsze,
         [] {
             czekajNaPlikiTymczasowe();
             Druki::usunWydruki();
         },
         false},
    };
}

void wykonajKroki(const std::vector<KrokZakonczenia>& kroki)
{
    for (const auto& k : kroki) {
        try {
            if (!k.warunek()) continue;
            krok(k.nazwa);
            k.dzialanie();
        } catch (const std::exception& e) {
            if (k.raportujBlad) raportujBlad(k.nazwa + ": " + trescBledu(e));
        } catch (...) {
            if (k.raportujBlad) raportujBlad(k.nazwa + ": nieznany błąd");
        }
    }
}

void AppExit()
{
    wykonajKroki(krokiZakonczenia());
    krok("APPAPPEXIT");
    APPAPPEXIT();
}

int uruchom(const std::vector<std::string>& argumenty)
{
    zarejestrujAplikacje();
    zarejestrujOpcje();
    zarejestrujFirme();
    Biuro::ustawOdswiezanieSciezek([] { ODSWIEZSCIEZKI(); });
    dodajProcedureWyjscia([] { AppExit(); });

    try {
        krok("DBESYS");
        DBESYS();
        krok("ERRORSYS");
        ERRORSYS();
        krok("APPSYS");
        APPSYS();
        krok("MAIN");
        MAIN(argumenty);
    } catch (const std::exception& e) {
        obsluzNieprzechwyconyBlad(trescBledu(e));
    }
    APPQUIT(0);
    return poziomBledu();
}

void ustawGlownaPetle(std::function<void()> petla) { glownaPetla() = std::move(petla); }

void resetujProgram()
{
    zwolnijBlokadeKorzenia();
    resetujSasiadow();
    resetujZakonczenie();
    resetujZmienne();
    wyczyscPrzebieg();
    ustawSeparatorDaty(".");
    glownaPetla() = {};
    resetujUslugiStartu();
    ustawPlikPamieciKomunikatow("");
    KSeF::resetuj();
    resetujFormularz();
    resetujDrukarke();
    Instrukcja::resetuj();
    Portal::resetuj();
    ECommerce::resetuj();
    Ocr::resetuj();
    Magazyn::resetuj();
    Rozliczenie::resetuj();
    Place::resetuj();
    Deindeksowanie::resetuj();
    Biuro::resetuj();
    ArchiwumWChmurze::resetuj();
    podstawy::StawkiVAT::resetuj();
    podstawy::Ewidencje::resetuj();
    podstawy::NumerFaktury::resetuj();
}

} // namespace jx::shell
