#pragma once
// A disk that refuses a sync, for the tests: while an object lives, fsync(2) of one folder (czesc
// empty), or of the files of that folder whose names hold czesc, fails with EIO, as on a disk
// error, once the first `pozwolone` of them went through. It stands in for fsync in the test
// program that links BladSynchronizacji.cpp; every other sync goes on as it would.

#include <string>

namespace jx::testy {

class BladSynchronizacji {
public:
    BladSynchronizacji(const std::string& folder, const std::string& czesc = {}, int pozwolone = 0);
    ~BladSynchronizacji();
    BladSynchronizacji(const BladSynchronizacji&) = delete;
    BladSynchronizacji& operator=(const BladSynchronizacji&) = delete;

    // The syncs of what the object names so far, and those of them refused.
    int proby() const;
    int odmowy() const;
};

} // namespace jx::testy
