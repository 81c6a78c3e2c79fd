#pragma once
// A choice of one month of the year: a drop-down of the month names whose value is the
// month's number, 1 for January.

#include "PoleZwijane.h"

namespace jx {

class PoleWyboruMiesiaca : public PoleZwijane {
public:
    PoleWyboruMiesiaca(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

} // namespace jx
