#pragma once
// One line of a settings file read in its own code page.

#include <optional>
#include <string>
#include <string_view>

namespace jx {

// One line of a settings file in UTF-8: the line as it is when it is UTF-8, else read in CP1250 or
// CP852, whichever reading's letters read as words (the two pages share bytes for some Polish
// letters, so the bytes alone do not decide); a line equally good in both is read in CP852 when
// remisDlaCp852 says its file was. nullopt for a line neither reads (a byte CP1250 has no
// character for, and no Polish letter in CP852), never a '?' in its place.
std::optional<std::string> liniaPlikuUstawien(std::string_view bajty, bool remisDlaCp852 = false);
// How much better a line reads in CP852 than in CP1250: above 0 for CP852, below for CP1250, 0
// for a line of UTF-8, one CP1250 cannot read, or one equally good in both.
int przewagaCp852(std::string_view bajty);

} // namespace jx
