#pragma once
// Dates read from texts of outside services, and documents the program has written (a
// printed sheet as PDF) opened for the user in the desktop's program for their kind.

#include "Data.h"

#include <functional>
#include <string>

namespace jx {

// PARSUJDATE(text): "YYYY-MM-DD" (a time after it is ignored), "DD-MM-YYYY",
// "DD.MM.YYYY" and "YYYYMMDD"; an empty date for a blank text or one that names no day.
Data PARSUJDATE(const std::string& tekst);

// OTWORZDOKUMENT(path): opens an existing file for the user to look at. The path goes to
// the opener as one argument, never through a shell. False when there is no such file or
// the opener could not be started.
bool OTWORZDOKUMENT(const std::string& sciezka);
// EXPLORE(folder): opens an existing folder in the file explorer, by the same opener.
bool EXPLORE(const std::string& katalog);

// The opener of documents. The window framework may install the desktop's; tests install
// a recorder. By default the desktop's opener program is started.
void ustawOtwieranieDokumentow(std::function<bool(const std::string&)> otwieranie);

} // namespace jx
