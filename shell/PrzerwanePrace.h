#pragma once
// Work on the data that a killed run left half done is finished at the next start: a restore
// of a backup (undone or completed) once the data root is this run's, and a counterparty's
// rename in the dependent tables, an accounting document's deletion and its move between the
// registers, the rows of a warehouse document, an owner's save and a change of the form of
// taxation once the year is chosen. Each tells the user what it did.

namespace jx::shell {

// After the single-instance lock: a restore cut short.
void dokonczPrzerwanePrzywracanie();
// After the accounting year is chosen: a rename cut short.
void dokonczPrzerwanaZmianeNazwy();
// After the accounting year is chosen: a document's deletion cut short.
void dokonczPrzerwaneUsuwanieDokumentu();
// After the accounting year is chosen: a document's move between the registers cut short.
void dokonczPrzerwanePrzenoszenieDokumentu();
// After the accounting year is chosen: the rows of a warehouse document appended, an owner's
// save between the owner's and the company's row, and a change of the form of taxation
// between the year's rows and the company row, cut short.
void dokonczPrzerwaneZapisyWierszy();

} // namespace jx::shell
