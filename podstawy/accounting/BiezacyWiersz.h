#pragma once
// The current row of the current work area, as the accounting-document classes read it:
// whichever table the caller selected (DZIENNIK, WPISY, DW ...), through the field access
// the database layer installs for this thread.

#include "Wartosc.h"

#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy::wiersz {

// Whether the selected work area has the column (false when no table is selected).
bool ma(std::string_view kolumna);
// The column of the current row; the runtime error when no table is selected or the
// table lacks the column (a column the documents always have).
Wartosc pole(std::string_view kolumna);
// The column when the table has it.
std::optional<Wartosc> jesliJest(std::string_view kolumna);
// A document's text (a memo or text column) of the current row, read from the row itself: its
// record in the table file, on the SQL server the row of its own jx_recno, company and year
// that the area holds. Never looked up again by another key: an ID names no row (rows
// without one carry 0, other companies and years use the same numbers).
std::string tekst(std::string_view kolumna);

// The accounting year (RokKsiegowy).
int rokKsiegowy();
// A member of the company object oFirma, or a setting of oUstawieniaFirmy; NIL when the
// object does not exist.
Wartosc czlonFirmy(std::string_view nazwa);
Wartosc ustawienieFirmy(std::string_view nazwa);

} // namespace jx::podstawy::wiersz
