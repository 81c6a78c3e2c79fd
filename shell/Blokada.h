#pragma once
// The single-instance lock: a file lock on the control table Kontrola.dbf of the data root
// keeps a second copy of the program (or the server holding it) off the same data.
// Beside it the run holds a lock on the data root itself. The control table is held outside
// the pool of work areas, so closing all tables keeps it locked; the shutdown releases both
// locks after the last step that works on the data has finished, so that no second copy
// starts on data being packed or removed.

namespace jx::shell {

// INICJALIZACJALOCK: takes both locks or ends the program with the critical error.
void INICJALIZACJALOCK();

// The lock on the data root, released by the shutdown after its last step on the data
// together with the control table's lock.
bool maBlokadeKorzenia();
void zwolnijBlokadeKorzenia();

// This run took the single-instance lock and still holds the data: only then may the
// shutdown work on the data root (a copy refused by the lock must not touch the data
// that another copy is using).
bool trzymaDane();

} // namespace jx::shell
