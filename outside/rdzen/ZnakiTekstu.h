#pragma once
// Clean-up of texts that go into names shown to the user or into file names.

#include <string>

namespace jx {

// USUNDZIWNEZNAKI(text): the text without unusual characters; letters (Polish ones too),
// digits, blanks and the common punctuation . , - _ ( ) + & % # @ ! ' = stay, anything else
// (control characters, symbols, other marks) is dropped.
std::string USUNDZIWNEZNAKI(const std::string& tekst);

} // namespace jx
