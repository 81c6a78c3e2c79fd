#pragma once
// Stands in for the translation library of printed documents: the least that the warehouse
// core calls. No document language other than Polish exists yet, so every text is its own
// translation.

#include <string>

namespace jx {

// TXTTRANSLATE(text): the text in the language chosen for the document being printed.
std::string TXTTRANSLATE(const std::string& tekst);

// The frame of a set of translated documents: the language (any value; only Polish exists),
// the start, the vocabulary of the document kind and the end. Kept so that a caller's
// language choice lives until the set ends.
void TXTLANGUAGE(const std::string& jezyk);
void TXTBEGIN();
void TXTDOCUMENT(const std::string& dokument);
void TXTEND();
// The language chosen last ("" after TXTEND).
std::string txtJezyk();

} // namespace jx
