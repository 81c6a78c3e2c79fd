#pragma once
// The calls that the start-up and the shutdown make into the window framework and the
// database layer, one small function each, so that each is wired in one place.
// Where those layers do not offer the call yet, the function keeps the least state the
// start-up and the shutdown need.

#include <string>
#include <vector>

namespace jx::shell {

// Diagnostyka: wlaczona, trace, raportujBlad, zakoncz.
bool diagnostykaWlaczona();
void wlaczDiagnostyke();
void trace(const std::string& tekst);
void raportujBlad(const std::string& opis);
void zakonczDiagnostyke();
// The trace file that "-d" writes: Diagnostyka.txt in the folder the program starts in.
std::string plikSladu();

// Siec:wersjaSieciowa and Logowanie():cSerwer.
bool wersjaSieciowa();
void ustawWersjeSieciowa(bool siec);
std::string serwerLogowania();
void ustawSerwerLogowania(const std::string& serwer);
void oknoLogowania();
void wyloguj();
void zakonczKontroleUzytkownikow();
void zakonczUstawieniaSerwera();

// The framework: Rdzen():new(), help system, mail variables, protection level of backups,
// window settings, base colour.
void utworzRdzen();
void uruchomSystemPomocy();
void inicjalizujZmienneSendMail();
void inicjalizujPoziomZabezpieczen();
void deinicjalizujPoziomZabezpieczen();
void zakonczUstawieniaOkna();
void ustawKolorPodstawowy(double kolor);
double kolorPodstawowy();
// Brings the loading window to the front after a check-out showed windows of its own.
void przeniesOknoLadowaniaNaWierzch();

// The database layer: the pool's tables, every work area, the temporary-file controller,
// the query engine and the catalogue.
void zamknijPuleZbiorow();
void zamknijWszystkieObszary();
int iloscPlikowTymczasowych();
void uruchomSilnikZapytan();
void uruchomKatalogTabel();

// The control table's lock: opens KatalogKorzenia + "Kontrola.dbf" shared, outside every
// pool of work areas, and locks the whole file; false when another process holds the lock.
// The lock lasts until zwolnijKontrole() or the process ends: closing all work areas
// (PULAZBIOROW():zamknijWszystkie(), which every maintenance run does) leaves it alone.
bool otworzIZablokujKontrole(const std::string& plikKontroli);
void zwolnijKontrole();

// For tests: forget the state kept here.
void resetujSasiadow();

} // namespace jx::shell
