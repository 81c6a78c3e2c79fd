#pragma once
// How compiled expressions reach the fields of work areas without knowing the database
// layer: the database layer implements this and installs it at start-up.

#include "Wartosc.h"

#include <cstdint>
#include <string_view>

namespace jx {

class DostepDoPol {
public:
    virtual ~DostepDoPol() = default;
    // The selected work area's number, 0 when none is selected.
    virtual int biezacyObszar() const = 0;
    // The work area open under an alias (ALIAS->FIELD), 0 when none.
    virtual int obszarAliasu(std::string_view alias) const = 0;
    // Changes whenever another table is opened in the area, so that a field position
    // cached by an expression can be checked with one comparison.
    virtual std::uint64_t generacja(int obszar) const = 0;
    // 0-based position of a field in the area's table, -1 when it has no such field.
    virtual int pozycjaPola(int obszar, std::string_view pole) const = 0;
    // The field's value in the area's current record (blank values at EOF).
    virtual Wartosc wartoscPola(int obszar, int pozycja) const = 0;
    // FIELD := value on the current record (the caller holds the lock).
    virtual void zapiszPole(int obszar, int pozycja, const Wartosc& wartosc) = 0;
};

namespace szczegoly {
// Work areas belong to a thread, as in the runtime; each thread installs its own.
extern constinit thread_local DostepDoPol* tDostepDoPol;
} // namespace szczegoly

// The installed field access of this thread's work areas; nullptr when none is installed.
// Inline: a compiled expression asks for it at every field it reads.
inline DostepDoPol* dostepDoPol()
{
    return szczegoly::tDostepDoPol;
}
void ustawDostepDoPol(DostepDoPol* dostep);

} // namespace jx
