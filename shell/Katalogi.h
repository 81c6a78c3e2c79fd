#pragma once
// Where the program and its data live: the installation folder (Rejestruj), the folder
// public variables of the mode in force (ODSWIEZSCIEZKI), and the host's names of the
// program's files.

#include <string>

namespace jx::shell {

// The program file and the server's program file as the host names them ("Jx", "Serwer"
// here; with ".exe" on Windows).
std::string nazwaPlikuProgramu();
std::string nazwaPlikuSerwera();

// Joins a folder and a name with one separator ("a/" + "b" and "a" + "b" both give "a/b").
std::string dolacz(const std::string& katalog, const std::string& nazwa);

// The registry value InstPath of the current user: the installation folder, or "".
std::string sciezkaInstalacji();

// Rejestruj: when the program file is not in KatalogProgramu, the installation folder from
// InstPath becomes KatalogProgramu and the current folder; then the folders are recomputed.
// A missing or blank value, or a folder that cannot be entered, changes nothing.
void Rejestruj();

// The file of remembered answers and switched-off messages in the settings folder.
inline constexpr const char* PLIK_ODPOWIEDZI = "Odpowiedzi.txt";

// ODSWIEZSCIEZKI: KatalogBiura, KatalogKorzenia, KatalogRdzenia and KatalogDanych for the
// mode in force, keeping the year part of KatalogDanych; creates the office folder; names
// the settings folder and the file of remembered answers in it.
void ODSWIEZSCIEZKI();

} // namespace jx::shell
