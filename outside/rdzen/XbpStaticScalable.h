#pragma once
// A plain container static on a window: its children are placed in its own coordinates
// (from its lower-left corner) and follow the display scale as every placed control does.

#include "Uklad.h"

#include <QWidget>

namespace jx {

class XbpStaticScalable : public QWidget {
public:
    XbpStaticScalable(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : QWidget(rodzic)
    {
        Uklad::umiesc(this, pozycja, rozmiar);
    }
};

} // namespace jx
