#include "PetlaZdarzen.h"

#include "Aplikacja.h"
#include "Przegladarka.h"
#include "RejestrKlas.h"
#include "Sasiedzi.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QWidget>

#include <chrono>
#include <mutex>
#include <thread>

namespace jx::shell {

namespace {

constexpr int ZDARZENIE_PRZERWY = 3;
constexpr int ZDARZENIE_ODSWIEZENIA = 5;
constexpr int ZDARZENIE_STARTOWE = 7;

std::mutex blokadaOtwartych;
std::vector<std::string> otwarte;

bool otworz(const char* klasa)
{
    auto& r = RejestrKlas::instancja();
    if (!r.istnieje(klasa)) return false;
    r.utworz(klasa);
    return true;
}

} // namespace

void oknaStartowe()
{
    if (diagnostykaWlaczona()) trace("+OknaStartowe");
    std::vector<std::string> lista;
    const auto app = aplikacja();
    for (const char* klasa : {"PowiadomienieOAktualizacjach", "HistoriaZmian", "PowiadomienieOArchiwum", "Nowosci"}) {
        const std::string nazwa = klasa;
        if (nazwa == "PowiadomienieOArchiwum" && app && app->parametr("-f")) continue;
        if (nazwa == "Nowosci") {
            auto& r = RejestrKlas::instancja();
            if (!r.maMetodeKlasy(klasa, "czyPokazac")) continue;
            const Wartosc pokaz = r.wywolaj(klasa, "czyPokazac");
            if (!pokaz.jestLogiczna() || !pokaz.logiczna()) continue;
        }
        if (otworz(klasa)) lista.push_back(nazwa);
    }
    {
        std::lock_guard lock(blokadaOtwartych);
        otwarte = std::move(lista);
    }
    if (diagnostykaWlaczona()) trace("-OknaStartowe");
}

std::vector<std::string> otwarteOknaStartowe()
{
    std::lock_guard lock(blokadaOtwartych);
    return otwarte;
}

bool obsluzZdarzenieGlowne(const ZdarzenieUzytkownika& z, QObject* cel)
{
    switch (z.numer()) {
    case ZDARZENIE_PRZERWY:
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        break;
    case ZDARZENIE_ODSWIEZENIA:
        // The browser's own refresh, whatever a derived window made of it.
        if (auto* p = dynamic_cast<Przegladarka*>(cel)) p->Przegladarka::refreshAll();
        break;
    case ZDARZENIE_STARTOWE:
        oknaStartowe();
        break;
    default:
        break;
    }
    return false;
}

void uruchomWatekStartowy()
{
    const Wartosc okno = ZmiennePubliczne::pobierz("GOkno");
    std::thread([okno] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            POSTAPPEVENT(ZDARZENIE_STARTOWE, Wartosc(), okno);
        } catch (const std::exception&) {
            // The program ended within the half second: nobody is left to open the notices.
        }
    }).detach();
}

} // namespace jx::shell
