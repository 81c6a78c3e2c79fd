#pragma once
// What the two editors of a year's ROK row share: the row's key for the SQL test, and the
// guided mode of their otworz, where the frame's close confirms and the row is stored
// under its own lock without the editor's checks.

#include "OknoEdycji.h"

#include <functional>

class QEventLoop;

namespace jx {

class EdycjaWierszaRoku : public OknoEdycji {
public:
    std::string IstniejeKluczSQL() override;
    // "Pobierz": the third button of the row.
    PrzyciskZIkona* przyciskPobierz() const { return Przycisk.size() > 2 ? Przycisk[2] : nullptr; }

protected:
    // Under otworz a close by the frame counts as the confirming button.
    bool moznaZamknac() override;
    // Stores the row as otworz does: no checks, the row locked and compared as by the base's save.
    bool zapiszBezSprawdzania();
    // The button row at its places: "Zapisz" and "Pobierz" centred under otworz.
    void ulozPrzyciski();
    // The guided mode of otworz: the year fixed in its field, the moving buttons off, the
    // defaults fetched once unless pobrac is false (a row's own values shown as they are).
    // The confirming button (or the frame's close) sets potwierdzono and ends petla; the
    // window's destruction ends it too.
    void rozpocznijProwadzenie(int rok, QEventLoop& petla, bool& potwierdzono, bool pobrac = true);
    // Leaves the guided mode and closes the window.
    void zakonczProwadzenie();

    bool prowadzone_ = false;
    std::function<void()> zakonczProwadzenie_;
};

} // namespace jx
