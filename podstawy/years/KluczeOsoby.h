#pragma once
// The keys that tell one person across the years' tables, each in the one form it is compared in.

#include <string>

namespace jx::podstawy {

// A NIP without blanks, dashes and its "PL" prefix.
std::string kluczNipOsoby(const std::string& nip);
// A PESEL without blanks and dashes.
std::string kluczPeselOsoby(const std::string& pesel);
// Surname and first name as one person's name: every run of white space (the no-break and other
// Unicode spaces too) one blank, invisible format characters out, Unicode composed (NFC), Polish
// letters plain and letter case folded to capitals.
std::string kluczNazwyOsoby(const std::string& nazwisko, const std::string& imie);

} // namespace jx::podstawy
