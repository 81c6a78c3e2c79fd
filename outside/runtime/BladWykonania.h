#pragma once
// The one runtime error: RAISEERROR, unknown names, wrong types, bad table files.
// It carries the text the user or the trace file is shown.

#include <stdexcept>
#include <string>

namespace jx {

class BladWykonania : public std::runtime_error {
public:
    explicit BladWykonania(const std::string& tekst) : std::runtime_error(tekst) {}
    std::string tekst() const { return what(); }
};

// A lock that another holder keeps (another workstation, another work area): the same
// operation may succeed later, unlike a write the system refuses.
class BladBlokady : public BladWykonania {
public:
    using BladWykonania::BladWykonania;
};

// RAISEERROR of the runtime.
[[noreturn]] inline void RAISEERROR(const std::string& tekst) { throw BladWykonania(tekst); }

} // namespace jx
