#pragma once
// A captioned group frame; controls placed in it count from its lower-left corner.

#include "Uklad.h"

#include <QGroupBox>

#include <string>

namespace jx {

class RamkaGrupujaca : public QGroupBox {
public:
    RamkaGrupujaca(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, const std::string& tytul);
};

} // namespace jx
