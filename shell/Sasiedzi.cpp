#include "Sasiedzi.h"

#include "Aplikacja.h"
#include "Diagnostyka.h"
#include "ObszarRoboczy.h"
#include "Okno.h"
#include "Pliki.h"
#include "Siec.h"
#include "TabelaDbf.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace jx::shell {

namespace {

struct Stan {
    std::mutex blokada;
    std::string serwer;
    double kolor = 0;
    // The control table, held open and locked outside every pool of work areas, so that
    // closing all tables (every maintenance run does) never gives up the single-instance
    // lock. A run that ends without the shutdown leaves it to the process's end, which
    // releases the lock; it is never destroyed with the static objects, since the table
    // registry it would tell may be gone by then.
    std::shared_ptr<TabelaDbf>* kontrola = new std::shared_ptr<TabelaDbf>;
};

Stan& stan()
{
    static Stan s;
    return s;
}

} // namespace

bool diagnostykaWlaczona() { return Diagnostyka::wlaczona(); }

void wlaczDiagnostyke()
{
    std::error_code blad;
    const auto katalog = std::filesystem::current_path(blad);
    Diagnostyka::wlacz((katalog / "Diagnostyka.txt").string());
}

std::string plikSladu()
{
    std::error_code blad;
    return (std::filesystem::current_path(blad) / "Diagnostyka.txt").string();
}

void trace(const std::string& tekst) { Diagnostyka::trace(tekst); }

void raportujBlad(const std::string& opis)
{
    Diagnostyka::raportujBlad(opis);
    // Without diagnostics the trace writes nothing; the error still must not vanish.
    std::fprintf(stderr, "Jx: Błąd: %s\n", opis.c_str());
}

void zakonczDiagnostyke() { Diagnostyka::zakoncz(); }

bool wersjaSieciowa() { return Siec::wersjaSieciowa(); }

void ustawWersjeSieciowa(bool siec) { Siec::ustawWersjeSieciowa(siec); }

std::string serwerLogowania()
{
    std::lock_guard lock(stan().blokada);
    return stan().serwer;
}

void ustawSerwerLogowania(const std::string& serwer)
{
    std::lock_guard lock(stan().blokada);
    stan().serwer = serwer;
}

// The login window comes with the network version; until then no server is chosen.
void oknoLogowania() {}
void wyloguj() {}
void zakonczKontroleUzytkownikow() { KontrolaUzytkownikow::zakoncz(); }
void zakonczUstawieniaSerwera() {}

void utworzRdzen() {}
void uruchomSystemPomocy() {}
void inicjalizujZmienneSendMail() {}
void inicjalizujPoziomZabezpieczen() {}
void deinicjalizujPoziomZabezpieczen() {}
// The main window's state is stored when the window ends; a run ended by a signal ends
// without that, so its state is stored here while the window still stands.
void zakonczUstawieniaOkna()
{
    if (const Okno* o = Okno::instancja()) o->zapiszStan();
}

void ustawKolorPodstawowy(double kolor)
{
    std::lock_guard lock(stan().blokada);
    stan().kolor = kolor;
}

double kolorPodstawowy()
{
    std::lock_guard lock(stan().blokada);
    return stan().kolor;
}

void przeniesOknoLadowaniaNaWierzch()
{
    if (auto app = aplikacja()) app->oknoLadowaniaNaWierzch();
}

void zamknijPuleZbiorow() { PULAZBIOROW().zamknijWszystkie(); }

void zamknijWszystkieObszary() { PulaZbiorow::biezaca().zamknijWszystkie(); }

int iloscPlikowTymczasowych() { return static_cast<int>(KONTROLERPLIKOWTYMCZASOWYCH().ilosc()); }
void uruchomSilnikZapytan() {}
void uruchomKatalogTabel() {}

bool otworzIZablokujKontrole(const std::string& plikKontroli)
{
    std::lock_guard lock(stan().blokada);
    auto& s = stan();
    if (*s.kontrola) return true;
    auto tabela = TabelaDbf::otworz(plikKontroli, TrybOtwarcia::Wspolny);
    if (!tabela->zablokujPlik(s.kontrola, false)) return false;
    *s.kontrola = std::move(tabela);
    return true;
}

void zwolnijKontrole()
{
    std::lock_guard lock(stan().blokada);
    auto& s = stan();
    if (!*s.kontrola) return;
    (*s.kontrola)->odblokujPlik(s.kontrola);
    s.kontrola->reset();
}

void resetujSasiadow()
{
    zamknijWszystkieObszary();
    zwolnijKontrole();
    Diagnostyka::zakoncz();
    Siec::ustawWersjeSieciowa(false);
    std::lock_guard lock(stan().blokada);
    auto& s = stan();
    s.serwer.clear();
    s.kolor = 0;
}

} // namespace jx::shell
