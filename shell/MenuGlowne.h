#pragma once
// The actions of the main window's menus and toolbar that open windows and tools of other
// parts of the program. They are reached by name, so each one works as soon as its class
// or function is registered; until then the user is told that it is not available.

#include "Wartosc.h"

#include <string>
#include <vector>

namespace jx::shell {

struct DzialaniePoNazwie {
    // Klasa():metoda(args) when klasa is given ("new" makes an object); otherwise the
    // registered function named metoda.
    std::string klasa;
    std::string metoda;
    std::vector<Wartosc> argumenty;
};

// Whether the class or function is there to be called.
bool dostepne(const DzialaniePoNazwie& dzialanie);
// Runs the action; when it is not available tells the user so (nazwa: what the user chose,
// a menu caption without its "~") and answers false.
bool wykonajPoNazwie(const DzialaniePoNazwie& dzialanie, const std::string& nazwa);
std::string komunikatNiedostepnosci(const std::string& nazwa);

// A caption of the menus: "~" marks the letter chosen from the keyboard ("&" in Qt), and
// the text after a tab is the shortcut shown at the right edge.
std::string podpisMenu(const std::string& podpis);
std::string bezTyldy(const std::string& podpis);

// The maker's web site, one setting for every place that names it: "AdresStrony" of section
// "Program" in the settings file "Ustawienia", else the built-in address. The Help menu's
// item opens it; the update notice names it.
std::string adresStronyProducenta();
// An address as the texts write it: without "https://" or "http://" and the final "/".
std::string adresDoTekstu(const std::string& adres);

// The Help menu's "Instrukcja programu" and F1: oInstrukcja:open(), at the page of the window
// in front.
void otworzInstrukcje();
// The title of the program's window that holds the focus ("" for the main window itself).
std::string tematOknaNaWierzchu();

} // namespace jx::shell
