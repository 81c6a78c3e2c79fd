#pragma once
// What runs when an area is about to try a record's lock, after it read the row: a test has
// another workstation change the row in that moment, as a busy network may, to see that what was
// read is checked again under the lock. Empty (as in the program): nothing runs.

#include <functional>

namespace jx {

class ObszarRoboczy;

std::function<void(ObszarRoboczy&)>& przedBlokadaRekordu();

} // namespace jx
