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
// What an opener learns later of a file it was given: its program could not show it (the
// desktop's opener exits with an error once it has looked for a program), or it has not
// answered within a few seconds (it may show the file yet, or never).
enum class PodgladPliku { NiePokazany, BezOdpowiedzi };
using OdpowiedzPodgladu = std::function<void(PodgladPliku)>;
// The same where the opener tells later what became of the file: odpowiedz runs then, once, in
// the event loop. Not run when the answer is false at once.
bool OTWORZDOKUMENT(const std::string& sciezka, OdpowiedzPodgladu odpowiedz);
// EXPLORE(folder): opens an existing folder in the file explorer, by the same opener.
bool EXPLORE(const std::string& katalog);

// The opener of documents. The window framework may install the desktop's; tests install
// a recorder. By default the desktop's opener program is started.
void ustawOtwieranieDokumentow(std::function<bool(const std::string&)> otwieranie);
// An opener that tells later what became of the file (above); it takes the place of the one
// set before, as that one takes its place.
using PokazywanieDokumentu = std::function<bool(const std::string&, OdpowiedzPodgladu odpowiedz)>;
void ustawPokazywanieDokumentow(PokazywanieDokumentu pokazywanie);

} // namespace jx
