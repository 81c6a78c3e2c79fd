#pragma once
// The one door for "look a row up, append it when it is not there": two or three programs that
// miss the same row at once would each append it. The append is made in a section of the key
// (a lock file in the data root, shared by every workstation in both storage modes), inside
// which the row is looked up again; a row is so added once, whatever the number of programs.

#include <chrono>
#include <functional>
#include <string>

namespace jx {

enum class WynikZnajdzLubDopisz {
    Znaleziony,  // the row was there (szukaj found it, before or inside the section)
    Dopisany,    // not there: appended by dopisz
    Niedopisany, // not there and not appended (dopisz failed, or the section was not entered)
};

// szukaj: true when the row is there (it may also act on it, as on the row it found);
// dopisz: appends the row, true when it did. klucz names the table and the row's key
// ("WALUTA EUR"); czekanie: how long another workstation's append of the same key is waited for.
WynikZnajdzLubDopisz znajdzLubDopisz(const std::string& klucz, const std::function<bool()>& szukaj,
                                     const std::function<bool()>& dopisz,
                                     std::chrono::milliseconds czekanie = std::chrono::milliseconds(10000));

} // namespace jx
