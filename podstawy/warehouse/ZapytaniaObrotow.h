#pragma once

namespace jx::podstawy {

// The WHERE part that finds a document's header row in OBROTYD by its key.
inline constexpr const char* kNaglowekObrotow =
    "FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";

} // namespace jx::podstawy
