#pragma once

#include "IndeksNtx.h"

#include <ostream>

namespace jx {

// How a failed comparison prints an index entry.
inline void PrintTo(const WpisNtx& w, std::ostream* os)
{
    *os << "{\"" << w.klucz << "\", " << w.rekord << "}";
}

} // namespace jx
