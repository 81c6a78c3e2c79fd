#pragma once
// Options that are secrets (the period's PDF password, the mail account's password) are kept
// out of the options file: each in its own file of the settings folder's "Sekrety", which
// only the user who runs the program may read (the folder 0700, the file 0600). A secret is
// never traced or shown.

#include <string>
#include <vector>

namespace jx {

// The option names kept so.
const std::vector<std::string>& opcjeSekretne();
// KatalogRdzenia + "Ustawienia/Sekrety/" + name; empty while the folders are not known.
std::string plikSekretu(const std::string& nazwa);
// The stored secret; "" when there is none.
std::string wczytajSekret(const std::string& nazwa);
// Writes the secret (an empty one removes its file); false when it could not be written.
bool zapiszSekret(const std::string& nazwa, const std::string& wartosc);

} // namespace jx
