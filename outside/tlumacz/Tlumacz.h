#pragma once
// Stands in for the translation library of printed documents: the least that the warehouse
// core calls. No document language other than Polish exists yet, so every text is its own
// translation.

#include <string>

namespace jx {

// TXTTRANSLATE(text): the text in the language chosen for the document being printed.
std::string TXTTRANSLATE(const std::string& tekst);

} // namespace jx
