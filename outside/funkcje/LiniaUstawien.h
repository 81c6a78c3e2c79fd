#pragma once
// One line of a settings file read in its own code page.

#include <optional>
#include <string>
#include <string_view>

namespace jx {

// One line of a settings file in UTF-8: the line as it is when it is UTF-8, else read as CP1250,
// or as CP852 where its Polish letters are CP852's and not CP1250's. nullopt for a line neither
// reads whole (a byte CP1250 has no character for), never a '?' in its place.
std::optional<std::string> liniaPlikuUstawien(std::string_view bajty);

} // namespace jx
