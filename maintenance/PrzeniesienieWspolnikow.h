#pragma once
// The owners' and partners' rows of a new year, made from the base year's rows that the
// roll-over copied: monthly amounts cleared, the new contribution tables, the year-end share.

#include "Data.h"

#include <string>

namespace jx {

// Runs on the new year's WSPOLNIK (RokKsiegowy and KatalogDanych point at the new year).
// dataRozpoczecia and zawieszona come from the new year's company row. False when the
// table cannot be opened or a row cannot be carried (the error goes to the diagnostics, and
// its reason to powod when given): the roll-over then stops rather than leave partners half
// carried. A value of an owner's December contribution table that cannot be read is such a
// row: its insurance is carried from nothing, the value is named in powod, and no row is
// changed.
bool przeniesWspolnikow(int rokBazowy, const Data& dataRozpoczecia, const std::string& zawieszona,
                        std::string* powod = nullptr);

} // namespace jx
