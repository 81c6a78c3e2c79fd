#pragma once
// Work on the data that a killed run left half done is finished at the next start: a restore
// of a backup (undone or completed) once the data root is this run's, and a counterparty's
// rename in the dependent tables, an accounting document's deletion and its move between the
// registers once the year is chosen. Each tells the user what it did.

namespace jx::shell {

// After the single-instance lock: a restore cut short.
void dokonczPrzerwanePrzywracanie();
// After the accounting year is chosen: a rename cut short.
void dokonczPrzerwanaZmianeNazwy();
// After the accounting year is chosen: a document's deletion cut short.
void dokonczPrzerwaneUsuwanieDokumentu();
// After the accounting year is chosen: a document's move between the registers cut short.
void dokonczPrzerwanePrzenoszenieDokumentu();

} // namespace jx::shell
