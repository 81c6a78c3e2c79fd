#pragma once
// The syncs this test program asks of the system (fsync, fdatasync, syncfs, sync),
// counted: a test tells how many syncs an action costs. Every call still reaches
// the system.

namespace jx::testy {

long liczbaSynchronizacji();

} // namespace jx::testy
