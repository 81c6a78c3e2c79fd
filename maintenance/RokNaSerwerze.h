#pragma once
// One accounting year of the data root's company (Sql/FirmaId) in the per-year tables kept on
// the SQL server, and the marker files that tie a folder of the data root to such rows while a
// year is being made or deleted: a roll-over or a deletion killed half-way leaves a folder and
// its marker, from which the next start knows which rows belong to what it did.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace jx::RokNaSerwerze {

// The per-year tables this data root keeps on the server: those its manager keeps there now
// and those its settings file names, which the program reads at its next start. None while no
// server is configured: the tables are then read from their files.
std::set<std::string> tabele();

// Connects when not connected; "" when connected, else the reason.
std::string polacz();

// The tables kept on the server that hold rows of the year; throws when the server cannot be
// asked.
std::vector<std::string> tabeleZWierszami(int rok);
// The same connecting first: "" with the tables in tabele, else why the server could not be asked.
std::string sprawdzWiersze(int rok, std::vector<std::string>& tabele);
// The years of which the tables kept on the server hold rows of the company, each with those
// tables, connecting first: "" with the years in lata, else why the server could not be asked.
std::string lataZWierszami(std::map<int, std::vector<std::string>>& lata);
// The tables' names for the user: "DZIENNIK, WPISY".
std::string wyliczenie(const std::vector<std::string>& tabele);
// Deletes the year's rows from every table kept there, inside the caller's transaction.
void usunWiersze(int rok);
// Every table kept there gets the year's rows from its table file in the folder (a table
// without a file gets none), replacing what the server held of the year, inside the caller's
// transaction.
void zapiszWiersze(const std::filesystem::path& folder, int rok);

// Whose rows a marker stands for: the company (its number on the server and the tax number of
// its company row in the year's folder) and the year.
struct Znacznik {
    long firma = 0;
    std::string nip;
    int rok = 0;
    bool operator==(const Znacznik&) const = default;
};
// Writes the marker: the text for a reader, then "Firma=", "Nip=" (hex) and "Rok=" lines and
// the end line "Koniec=1" last. Never through a link standing where it goes; synced. "" when
// written, else the reason.
std::string zapiszZnacznik(const std::filesystem::path& plik, const std::string& opis, const Znacznik& z);
// The marker's company and year; none when it is missing, is no regular file of a marker's
// size, or is not whole: its values then its end line, nothing after it (a marker cut short, one
// without the tax number or the end line, as an earlier version wrote it, and a year outside the
// years the program works with prove nothing).
std::optional<Znacznik> czytajZnacznik(const std::filesystem::path& plik);
// Whether something stands where the marker goes (a file, a link, anything).
bool jestZnacznik(const std::filesystem::path& plik);
// The marker of the data root's company and the year whose tables the folder holds (the folder a
// roll-over builds, or the year's own folder): the tax number is that of the company row the
// server keeps for the year, else (no such row there) of the folder's FIRMA file, which moves
// with the folder.
Znacznik znacznikFirmy(int rok, const std::filesystem::path& folderRoku);
// Why the marker does not prove the year's folder to be this company's work, for the user ("nie
// istnieje", "dotyczy innej firmy", ...); "" when it does: a whole marker naming the company
// (its server number and a valid tax number, the same as the company's: an empty one proves
// nothing) and the year, and a folder holding the year's company table whose row, if any, has
// that tax number (an emptied folder, or another's carrying its own marker, proves nothing).
std::string powodZnacznika(const std::filesystem::path& plik, int rok, const std::filesystem::path& folderRoku);
bool znacznikDowodzi(const std::filesystem::path& plik, int rok, const std::filesystem::path& folderRoku);
// Why the folder is not proved to be the year's folder of the data root's company by what it holds
// ("" when it is): a folder (no link, none on its way, inside the data root) holding the year's
// company table (no link) whose tax number is valid and that of the company row the server keeps
// for the year, or, where the server keeps none, that of the data root's other years.
std::string powodFolderuRoku(const std::filesystem::path& folderRoku, int rok);

} // namespace jx::RokNaSerwerze
