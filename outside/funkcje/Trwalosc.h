#pragma once
// Durable commits: what the program has told the user is saved survives a power loss.
//
// The system keeps what is written in its cache for a while (some 30 s) and writes it to the
// disk later, file by file and page by page, in no order the program chose; a name made, changed
// or removed reaches the disk with its folder. A killed program loses nothing of what it wrote,
// a power loss (or a crash of the system) may lose any of it. So a change that spans several
// files is durable only when each step is on the disk before the step that relies on it:
//   - the tables before their marker: a marker (or journal) of a many-row change is removed or
//     rewritten only after every table it protects reached the disk (utrwalZapisaneTabele, or
//     usunZnacznikZmiany, which does both);
//   - a file's bytes before its name: zapiszPlikCaly syncs the new file before renaming it;
//   - a name before what relies on it: the folder is synced after a rename that gives a marker,
//     an archive or a whole file its name, and after a marker's removal (utrwalFolder,
//     usunPlikTrwale, zapiszPlikCaly, COPYFILE).
// A sync costs a write to the disk and a flush of its cache: from a fraction of a millisecond
// (a disk that keeps its cache through a power loss) to tens of milliseconds (a rotating disk),
// whatever the number of bytes. So the program syncs where a user action or a batch ends, never
// after each record of it; see docs/architecture.md ("Tables", durable commits).

#include <cstdint>
#include <filesystem>

namespace jx {

// Every table file (the DBF and its DBT) this process has written since the last call reaches
// the disk, with the record journal's order: each record's journal entry is on the disk before
// the record is written in place, and the table before the entry is dropped. Tables written by
// no one since cost nothing (no sync is asked for them); a table of the SQL server is the
// server's (its commit is durable). Called where a user action or batch ends (the main loop
// before it waits, a message to the user, the last close of a table written) and by every owner of a marker
// before the marker changes. Throws BladWykonania naming the file when the system refuses a
// sync (a disk error): what relies on the tables must then not change.
void utrwalZapisaneTabele();

// The folder's names (files made, renamed or removed in it) reach the disk. True also on a file
// system that cannot sync a folder (it keeps its names itself); false on an error.
bool utrwalFolder(const std::filesystem::path& folder);

// A moment of this process, taken once a name is in its folder (a file made or found there):
// every sync of the folder begun after it brings that name to the disk.
std::uint64_t chwilaNazwy();

// The folder's names made before the moment od (chwilaNazwy) reach the disk: nothing to do when a
// sync of this very folder begun after that moment already succeeded in this process (the
// journals of a year's tables, made when they were opened, need one sync of their folder, not one
// each); else the folder is synced now, as utrwalFolder.
bool utrwalFolderOd(const std::filesystem::path& folder, std::uint64_t od);

// The file's bytes reach the disk (before a rename gives it its name). False on an error.
bool utrwalPlik(const std::filesystem::path& plik);

// Every file (pliki false: none) and folder under the folder, and the folder itself, reach the
// disk: a tree unpacked or copied before a marker says it is whole, or entries moved (renamed)
// between folders before what relies on the moves. Links are not followed. False at the first
// one that could not be synced.
bool utrwalDrzewo(const std::filesystem::path& folder, bool pliki = true);

// Removes the file (a link itself, never what it leads to) and syncs its folder: true when it is
// gone for good, also when it was not there.
bool usunPlikTrwale(const std::filesystem::path& plik);

// The end of a many-row change: every table written is synced (utrwalZapisaneTabele), then the
// change's marker is removed and its folder synced. True when the marker is gone for good;
// false, with the marker left, when it could not be removed; throws (the marker left) when the
// tables could not be synced.
bool usunZnacznikZmiany(const std::filesystem::path& plik);

} // namespace jx
