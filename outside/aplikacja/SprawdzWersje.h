#pragma once
// The online update that the update reminder's "Uaktualnij" starts.

namespace jx {

// SprawdzWersje(): looks for the newest version and starts its installation.
void SprawdzWersje();

} // namespace jx
