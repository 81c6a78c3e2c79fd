#pragma once
// The program's look: its font, and the fitting of labels and check boxes to the room the
// windows' pixel positions leave them, so that no caption runs under the field beside it or
// off the edge of its window, whatever font the program runs with.

class QWidget;

namespace jx {

// The program's font and style, and the naming of every window's fields as they show (below);
// called once after the QApplication exists.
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

// Each text field of the window (not of a window inside it) without a name for a screen reader
// takes the name the window gave its framework field, else its label's: the label that takes
// the user to it, the nearest label on its line to its left (a caption on two lines read as
// one), else the one just above it, else its hint. No two fields of a window share a name: a
// field named here under another's name adds its tab page's caption, else its place. Every
// window passes through it as its fields show; a button with blanks around its caption is read
// without them. A list of rows takes the label that takes the user to it, else the one beside or
// above it that names no field, else the window's title.
void nazwijPola(QWidget* okno);

// A small dialog laid out by Qt is as narrow as its fields; its title would then be cut
// short by the window manager. Widens the window so the whole title fits beside the
// frame's icon and buttons.
void zmiescTytul(QWidget* okno);

} // namespace jx
