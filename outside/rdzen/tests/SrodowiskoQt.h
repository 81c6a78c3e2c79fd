#pragma once
// The QApplication that the window tests run in (offscreen), made once per test program.

#include <string>

class QWidget;

namespace jx::testy {

// A fresh empty folder under the system's temporary folder.
std::string tymczasowyKatalog(const std::string& nazwa);
// Processes pending events and deletions.
void przetworzZdarzenia();
// Types the text into the widget key by key, as the user would; Polish letters too.
void wpiszTekst(QWidget* w, const std::string& tekst);

} // namespace jx::testy
