#pragma once
// The program's look: its font, and the fitting of labels and check boxes to the room the
// windows' pixel positions leave them, so that no caption runs under the field beside it or
// off the edge of its window, whatever font the program runs with.

class QWidget;

namespace jx {

// The program's font and style; called once after the QApplication exists.
void ustawWygladProgramu();

// Qt's own Polish texts (standard buttons, file choosers, context menus of text fields),
// from the translations the system installs with Qt; false when they are not installed.
bool zaladujTlumaczeniaQt();

// Each label and check box is sized from its font's metrics within its room (up to the
// nearest control to its right on its line, else its parent's right edge): one that is
// narrower than its text is widened; one whose room is too small gets the condensed face,
// then a smaller font (down to a readable minimum), and only past that is a label shortened
// with "…" (keeping the whole text as a hint).
void dopasujNapisy(QWidget* okno);

// Each text field without a name for a screen reader takes the name the window gave its
// framework field, else its label's: the nearest label on its line to its left (a caption on
// two lines read as one), else the one just above it, else its hint.
void nazwijPola(QWidget* okno);

// A small dialog laid out by Qt is as narrow as its fields; its title would then be cut
// short by the window manager. Widens the window so the whole title fits beside the
// frame's icon and buttons.
void zmiescTytul(QWidget* okno);

} // namespace jx
