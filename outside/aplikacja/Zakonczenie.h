#pragma once
// How the program ends: APPQUIT sets the exit code, runs the exit procedures (the
// program's AppExit) exactly once, then ends the process. Every way out goes through it:
// the end of MAIN, a quit from a nested window loop, a critical error, an unhandled error.

#include <functional>
#include <string>
#include <vector>

namespace jx {

// The program's error level (exit code): 0 a normal end, 1 a start refused or cancelled.
int poziomBledu();
void ustawPoziomBledu(int kod);

// Exit procedures run by APPQUIT, in the order added.
void dodajProcedureWyjscia(std::function<void()> procedura);

// APPQUIT(code): the first call sets the error level, runs the exit procedures and ends the
// process. A call made while they run (a step quitting again) or after them changes nothing.
void APPQUIT(int kod);
bool trwaZakonczenie(); // the exit procedures have started

// What ends the process once the exit procedures have run: std::exit by default. The
// program entry and tests replace it (tests record the code and leave the event loops).
void ustawKoniecProcesu(std::function<void(int kod)> koniec);

// For tests: forget the exit procedures, the level and the end action.
void resetujZakonczenie();

// The hook bodies of the application library, in the order the runtime calls them.
// APPDBESYS loads the table engines; with lSql false only the file engines.
void APPDBESYS(bool lSql);
void APPERRORSYS();
void APPAPPSYS();
void APPAPPEXIT();

// The table engines of the runtime: the loaded ones and the default for new work areas.
std::vector<std::string> zaladowaneSilniki();
std::string domyslnySilnik();
void ustawDomyslnySilnik(const std::string& nazwa);

// The error system that APPERRORSYS installs: an error that no step caught is shown to the
// user and the program ends with code 1. Until it is installed the error only ends it.
void obsluzNieprzechwyconyBlad(const std::string& opis);
// A refusal a user's action met in a window that no window caught (an amount that cannot be
// computed, a value that is none): told, and the program goes on, as the action changed
// nothing. Before the error system is installed, or while the program ends, as above.
void obsluzOdmoweZdarzenia(const std::string& opis);
// Runs the handling of one event of the windows: a refusal thrown out of it is told (above), any
// other error goes to the error system; either way false, as the event was not handled.
bool obsluzZdarzenie(const std::function<bool()>& obsluga);
bool systemBledowZainstalowany();

// Looks for a newer program version at start-up; returns to let the start go on.
void SPRAWDZWERSJEPRZYURUCHOMIENIU();

} // namespace jx
