#pragma once
// What the two editors of a year's ROK row share: the row's key for the SQL test, and the
// guided mode of their otworz, where the frame's close confirms and the row is stored
// under its own lock without the editor's checks.

#include "OknoEdycji.h"

#include <functional>

namespace jx {

class EdycjaWierszaRoku : public OknoEdycji {
public:
    std::string IstniejeKluczSQL() override;

protected:
    // Under otworz a close by the frame counts as the confirming button.
    bool moznaZamknac() override;
    // Stores the row as otworz does: no checks, the row's lock taken here.
    bool zapiszBezSprawdzania();
    // The button row at its places: "Zapisz" and "Pobierz" centred under otworz.
    void ulozPrzyciski();

    bool prowadzone_ = false;
    std::function<void()> zakonczProwadzenie_;
};

} // namespace jx
