#include "Sasiedzi.h"

#include "ObszarRoboczy.h"
#include "Pliki.h"

#include <cstdio>
#include <mutex>

namespace jx::shell {

namespace {

struct Stan {
    std::mutex blokada;
    bool diagnostyka = false;
    std::vector<std::string> slad;
    bool siec = false;
    std::string serwer;
    double kolor = 0;
};

Stan& stan()
{
    static Stan s;
    return s;
}

void dopiszSlad(const std::string& linia)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.slad.push_back(linia);
    std::fprintf(stderr, "Jx: %s\n", linia.c_str());
}

} // namespace

bool diagnostykaWlaczona()
{
    std::lock_guard lock(stan().blokada);
    return stan().diagnostyka;
}

void wlaczDiagnostyke()
{
    std::lock_guard lock(stan().blokada);
    stan().diagnostyka = true;
}

void trace(const std::string& tekst)
{
    if (diagnostykaWlaczona()) dopiszSlad(tekst);
}

void raportujBlad(const std::string& opis) { dopiszSlad("Błąd: " + opis); }

void zakonczDiagnostyke() { std::fflush(stderr); }

std::vector<std::string> sladDiagnostyki()
{
    std::lock_guard lock(stan().blokada);
    return stan().slad;
}

bool wersjaSieciowa()
{
    std::lock_guard lock(stan().blokada);
    return stan().siec;
}

void ustawWersjeSieciowa(bool siec)
{
    std::lock_guard lock(stan().blokada);
    stan().siec = siec;
}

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
void zakonczKontroleUzytkownikow() {}
void zakonczUstawieniaSerwera() {}

void utworzRdzen() {}
void uruchomSystemPomocy() {}
void inicjalizujZmienneSendMail() {}
void inicjalizujPoziomZabezpieczen() {}
void deinicjalizujPoziomZabezpieczen() {}
void zakonczUstawieniaOkna() {}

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

void przeniesOknoLadowaniaNaWierzch() {}

void zamknijPuleZbiorow() { PULAZBIOROW().zamknijWszystkie(); }

void zamknijWszystkieObszary() { PulaZbiorow::biezaca().zamknijWszystkie(); }

int iloscPlikowTymczasowych() { return static_cast<int>(KONTROLERPLIKOWTYMCZASOWYCH().ilosc()); }
void uruchomSilnikZapytan() {}
void uruchomKatalogTabel() {}

bool otworzIZablokujKontrole(const std::string& plikKontroli)
{
    auto& pula = PulaZbiorow::biezaca();
    const int obszar = pula.otworz(plikKontroli, TrybOtwarcia::Wspolny, "KONTROLA");
    if (pula.obszar(obszar)->zablokujPlik(false)) return true;
    pula.zamknij(obszar);
    return false;
}

void resetujSasiadow()
{
    zamknijWszystkieObszary();
    std::lock_guard lock(stan().blokada);
    auto& s = stan();
    s.diagnostyka = false;
    s.slad.clear();
    s.siec = false;
    s.serwer.clear();
    s.kolor = 0;
}

} // namespace jx::shell
