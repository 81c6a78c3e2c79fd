#pragma once
// The program's life: the runtime hooks DBESYS, ERRORSYS, APPSYS in this order, then MAIN,
// and AppExit as the one exit procedure that APPQUIT runs on every way out.

#include <functional>
#include <string>
#include <vector>

namespace jx::shell {

void DBESYS();
void ERRORSYS();
void APPSYS();
// The main procedure, given the command-line arguments (without the program's name).
void MAIN(const std::vector<std::string>& argumenty);
// The ordered shutdown.
void AppExit();

// One step of the shutdown: it runs when its condition holds; a step that throws is
// reported through the diagnostics (unless it is a silent one) and the next step runs.
struct KrokZakonczenia {
    std::string nazwa;
    std::function<bool()> warunek;
    std::function<void()> dzialanie;
    bool raportujBlad = true;
};
std::vector<KrokZakonczenia> krokiZakonczenia();
void wykonajKroki(const std::vector<KrokZakonczenia>& kroki);

// The program's entry: registers the classes and AppExit, runs the hooks and MAIN and ends
// through APPQUIT. Returns the exit code only where the end action returns (tests).
int uruchom(const std::vector<std::string>& argumenty);

// The main window's loop: returns when the window closes. Tests replace the window.
void ustawGlownaPetle(std::function<void()> petla);

// For tests: the state of a fresh process (public variables, exit procedures, locks,
// recorded steps, the neighbours' state).
void resetujProgram();

} // namespace jx::shell
