#pragma once
// The program's look: its font, and the fitting of labels to the room the windows' fixed
// pixel positions leave them, so that no caption runs under the field beside it.

class QWidget;

namespace jx {

// The program's font and style; called once after the QApplication exists.
void ustawWygladProgramu();

// Labels that run into a control to their right get a smaller font (down to a readable
// minimum), and past that are shortened with "…" and keep the whole text as a hint.
void dopasujNapisy(QWidget* okno);

} // namespace jx
