#pragma once
// A page of a table as the registers print it: the title, the period under it, the column
// headings, the rows, a sums row and a text below. Drawn row by row straight onto the page (a
// register of thousands of rows is laid out in proportion to its rows): the columns as wide as
// their headings and contents need within the page's width, a cell's text wrapped between words
// only, the headings again at the top of every page, the page's number at its foot, and the
// sums row once, after the last row.

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace jx {

struct StronaTabeli {
    std::string tytul;
    std::string podtytul;
    std::vector<std::string> naglowki;
    std::vector<std::vector<std::string>> wiersze;
    std::vector<std::string> suma; // in bold; no sums row when empty
    std::string stopka;            // rich text (HTML) under the table; nothing when empty
};

// Draws the page onto the device, adding pages as the rows need them; false when nothing could
// be drawn on it.
bool rysujStroneTabeli(QPagedPaintDevice& urzadzenie, const StronaTabeli& strona);

} // namespace jx
