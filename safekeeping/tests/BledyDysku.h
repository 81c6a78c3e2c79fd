#pragma once
// A shared folder that fails, for the tests: while an object lives, the calls of this process on
// the files of one folder whose names hold a given part (open, read, write, fsync, link, rename,
// unlink) are counted, and the one numbered `ktora` (from 1; 0 none) fails with `blad`, as one
// I/O error on a network share would. With `bezDowiazan` the folder takes no hard links, as a
// share of that kind. Opens of the folder's files for reading are counted by name. It stands in
// for those calls in the test program that links BledyDysku.cpp; every other call goes on.

#include <cerrno>
#include <string>

namespace jx::testy {

class BledyDysku {
public:
    BledyDysku(const std::string& folder, const std::string& czesc, int ktora = 0, int blad = EIO,
               bool bezDowiazan = false);
    ~BledyDysku();
    BledyDysku(const BledyDysku&) = delete;
    BledyDysku& operator=(const BledyDysku&) = delete;

    // The calls counted so far, and whether the failing one came.
    int wywolania() const;
    bool zawiodl() const;
    // How many times the file of that name in the folder was opened for reading.
    int odczyty(const std::string& nazwa) const;
};

} // namespace jx::testy
