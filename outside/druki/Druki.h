#pragma once
// Stands in for the library of printed documents: the partner's data sheet and the
// partners summary. A page is written as a PDF file into the temporary folder and opened
// for the user to look at, where the user prints or saves it.

#include "Wartosc.h"

#include <string>
#include <vector>

namespace jx {

class Druki {
public:
    // DrukujWspolnika(window, table, health, social, FP): the sheet of the partner in the
    // current row of the selected work area (WSPOLNIK) with the monthly ZUS table given
    // (rows of the payroll library's calculator) and the three posting choices (booked
    // into the tax book or not). The path of the PDF shown; empty when nothing was printed
    // (no current row, or the file could not be written, which the user is told).
    static std::string DrukujWspolnika(const Wartosc& tabela, bool zdrowotneDoPKPiR, bool spoleczneDoPKPiR,
                                       bool fpDoPKPiR);

    // DrukujWspolnikow(window): the summary of the year's partners, every row of the selected
    // work area (WSPOLNIK) not deleted, with the share as the partners list words it. The
    // area's current row is kept. The path of the PDF shown, or empty as above.
    static std::string DrukujWspolnikow();

    // Removes the PDF files this run has written (the ordered shutdown calls it): a printout is
    // for looking at and printing while the program runs, not for the temporary folder to keep.
    // Answers how many were removed.
    static int usunWydruki();
    // The PDF files written in this run and not removed yet.
    static std::vector<std::string> wydruki();

    // Druki:DrukujWspolnika(...) and Druki:DrukujWspolnikow(window) by name, with the
    // arguments in the order above after the window.
    static void zarejestrujKlase();

    static constexpr const char* TEKST_BLEDU_ZAPISU = "Nie udało się zapisać wydruku danych wspólnika.";
    static constexpr const char* TEKST_BLEDU_ZAPISU_ZESTAWIENIA = "Nie udało się zapisać zestawienia wspólników.";
};

} // namespace jx
