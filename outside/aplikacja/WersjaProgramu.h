#pragma once
// Version texts of the program: the normalised form in which versions are stored and
// compared, the newer-than test, and the online updater.
// No update service is part of this installation: the updater's call is recorded and shows
// what the shell installed for it (a window that says so).

#include <functional>
#include <string>

namespace jx {

// APLIKACJA():normalizujNumerWersji(text, format, width): the version's numbers, each
// written with at least `szerokosc` digits (leading zeros), joined by points; trailing zero
// numbers are dropped, so "2024.1" and "2024.01.0" give the same text. Characters other
// than digits and points are left out. The format is accepted for the callers' sake; every
// format gives this form.
std::string normalizujNumerWersji(const std::string& wersja, const std::string& format = "C2", int szerokosc = 3);

// True when the version `wersja` is newer than `wzgledem` (both compared number by number).
bool nowszaWersja(const std::string& wersja, const std::string& wzgledem);

// oApp:nowszyNumerWersji(normalised version): true when it is newer than the running
// program's version (oApp:cNumerWersji); false while there is no oApp.
bool nowszyNumerWersji(const std::string& znormalizowana);

// AKTUALIZATORINTERNETOWY(): downloads and starts the installation of the newest version. No
// update service is part of this installation: what the shell installed tells the user so.
void AKTUALIZATORINTERNETOWY();
void ustawAktualizator(std::function<void()> pokaz);
int ileUruchomienAktualizatora();
void resetujAktualizator(); // for tests

} // namespace jx
