#pragma once
// BLOKPOLAR: the display blocks of the columns of settlement browsers. The settlement columns
// ("OPOZNIENIE", "BRUTTO", "DO_ZAPLATY", "ZWLOKA", "CZAS_DO_Z", their "_S" twins that leave
// the table's last record blank, ...) by exact name; any other name goes to BLOKPOLA.

#include "Wartosc.h"

#include <string>

namespace jx::podstawy {

BlokPtr BLOKPOLAR(const std::string& pole, const std::string& typ);

// BLOKPOLAR(cPole, cTyp) among the functions expressions may call.
void zarejestrujBlokPolaR();

} // namespace jx::podstawy
