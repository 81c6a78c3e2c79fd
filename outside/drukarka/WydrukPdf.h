#pragma once
// The print layer's PDF output: a document (an HTML page laid out by Qt's rich-text engine, or a
// table page drawn row by row) goes into a real PDF file through QPdfWriter. Two ways:
// - the silent way, while the public lDrukPDFAutomatyczny is true: into the folder named by
//   cDrukPDFAutomatyczny, under the title (or under WymusWydrukDoPlikuPDF when that holds a
//   title); afterwards cDrukPDFNazwaPliku holds the file's full name (empty when nothing was
//   written; cDrukPDFBlad then says which document and why, in a sentence for the user) and
//   DrukarkaOrientacja the orientation of the print. When cDrukPDFHaslo holds a
//   password the file is handed to the protection hook (below) before its name is given out.
//   The PDF is made in memory and read back, written whole under a temporary name in the
//   folder (zapiszPlikCalyZPowodem: every write and the flush to the disk checked) and renamed
//   over a file of the same name of an earlier run only then (and once protected); a full
//   disk says "brak miejsca na dysku" in cDrukPDFBlad. A print not written removes a file of
//   its name of an earlier run (one that cannot go is said to be out of date), and leaves the
//   full name it would have had in cDrukPDFNieutworzony and the reason alone in cDrukPDFPowod,
//   for the files that lie beside it.
// - otherwise: a new file in the temporary folder, opened for the user to look at.

#include "StronaTabeli.h"
#include "ZabezpieczeniePdf.h"

#include <functional>
#include <string>

namespace jx {

// The values DrukarkaOrientacja takes.
constexpr int ORIENTACJA_PIONOWA = 1;
constexpr int ORIENTACJA_POZIOMA = 2;

class Data;

// A date as every print writes it, "dd.mm.yyyy" whatever separator the screen's dates use (a
// print made in any process or mode reads the same); nothing for an empty date.
std::string tekstDatyWydruku(const Data& data);

// Prints the page. The full name of the PDF written, or empty when none was.
// A PDF written that no program could show is not lost: the user is told where it is
// (pokazWydruk).
std::string drukujDokumentPdf(const std::string& tytul, const std::string& html, bool poziomo = false);
// The same for a table page (StronaTabeli.h), drawn row by row: a register of thousands of rows.
std::string drukujTabelePdf(const std::string& tytul, const StronaTabeli& strona, bool poziomo = false);

// Opens a printed PDF for the user; when no program shows it (none found, none started, or the
// viewer ended with an error), says where it was written, and so when the viewer has not
// answered within a few seconds. False when that was known at once.
bool pokazWydruk(const std::string& plik);
static constexpr const char* TEKST_BRAKU_PODGLADU =
    "Nie udało się otworzyć wydruku w programie do przeglądania dokumentów. Wydruk zapisano w pliku: ";
static constexpr const char* TEKST_PODGLADU_BEZ_ODPOWIEDZI =
    "Jeżeli wydruk nie pojawił się w programie do przeglądania dokumentów, znajdziesz go w pliku: ";

// The silent way under a name the caller gives (a form's document name, already fit for a
// file name): the same folder, protection and publics as drukujDokumentPdf; empty when no
// file was written, also outside the print-to-PDF protocol.
std::string drukujDoPlikuOkresu(const std::string& nazwa, const std::string& tytul, const std::string& html,
                                bool poziomo = false);

// The one place where a PDF written the silent way while cDrukPDFHaslo holds a password is
// handed on for protection: the hook gets the file and the password and protects the file in
// place; when it could not (a hook that answers false: POWOD_HASLA) the file is removed (a
// document meant to be protected never stays readable). An empty hook puts back the library's protection
// (zabezpieczPdfHaslem), so a password is never left unapplied.
using ZabezpieczeniePdf = std::function<WynikZabezpieczenia(const std::string& plik, const std::string& haslo)>;
void ustawZabezpieczeniePdf(ZabezpieczeniePdf zabezpieczenie);
// Protects a PDF of the period that another program wrote with cDrukPDFHaslo through the
// same hook; done when no password is set or the file is protected, otherwise why not (the
// caller then hands the file on to no one).
WynikZabezpieczenia zabezpieczPlikOkresu(const std::string& plik);

// The sentence of a document of the period not made: "Nie utworzono pliku "<name>": <reason>."
std::string tekstNieutworzonegoPliku(const std::string& nazwa, const std::string& powod);

// A title turned into a file name: characters a file system refuses become "-".
std::string nazwaPlikuZTytulu(const std::string& tytul);
// PRZYGOTUJNAZWEPLIKU(text): the same for a name the caller builds a path from; a name of dots
// or blanks only becomes empty, so it can never climb out of the folder.
std::string PRZYGOTUJNAZWEPLIKU(const std::string& tekst);

} // namespace jx
