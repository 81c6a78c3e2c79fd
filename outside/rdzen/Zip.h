#pragma once
// The framework's archive functions over libarchive: a folder packed into a zip or 7z
// archive, an archive tested, an archive unpacked into a fresh folder. Every failure is
// thrown as BladArchiwum with a Polish text the caller can show.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jx {

class BladArchiwum : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The format by the archive's extension ("zip" or "7z", case ignored); any other is zip.
enum class FormatArchiwum { Zip, SiedemZ };
FormatArchiwum formatArchiwum(const std::string& rozszerzenie);

// A file added to the archive from memory (the archive's description record).
struct PlikDodatkowy {
    std::string nazwa;
    std::string tresc;
};

// ZIP(archive, folder): packs every file of the folder with its sub-folders (links are
// neither followed nor packed; once the archive is made, the user is told each link left out,
// with the notices of the tables' opens, but for those of the temporary folder Temp). Tables' record journals (*.JXR)
// are not packed: each table that has one is settled first (TabelaDbf::ustalPrzedKopia: a killed writer's pending
// record written in place, a count of appended rows written into the header); one that cannot be fails the archive,
// named, so no archive carries fewer rows than the program shows. The archive is written to a temporary file beside its
// place, read back whole, and only then renamed into place; on any failure the temporary file is removed and an
// existing archive of that name stays as it was.
void ZIP(const std::filesystem::path& archiwum, const std::filesystem::path& katalog, FormatArchiwum format,
         const std::vector<PlikDodatkowy>& dodatkowe = {});

// Removes the temporary file (".<name>.tmp" beside the archive) that a writer killed while it
// wrote the archive left; one that a live writer holds (ZIP holds an exclusive `flock` on it
// while it writes) stays. True when one was removed.
bool usunPorzuconyZapis(const std::filesystem::path& archiwum);

// The entries of an archive, read whole. Throws when the archive cannot be read to its end
// or holds an entry that could land outside the folder it is unpacked into: an absolute
// name, a "..", a link, or anything but plain files and folders; or a name with a control
// character; or a table's record journal (*.JXR), two names (of files or of the folders above
// them) that differ only in case, or one file named twice. Every reader below refuses the same.
std::vector<std::string> TESTZIP(const std::filesystem::path& archiwum);

// The contents of the plain-file entries that `wybierz` chooses by their checked names (as
// TESTZIP gives them), in the archive's order, without unpacking the rest. A chosen entry
// longer than `najwiecej` bytes is refused with the archive. Throws as TESTZIP does for an
// unsafe name or an archive that cannot be read.
std::vector<PlikDodatkowy> CZYTAJZZIP(const std::filesystem::path& archiwum,
                                      const std::function<bool(const std::string&)>& wybierz, std::size_t najwiecej);

// UNZIP(archive, folder): unpacks into the folder, which must not exist yet. Every entry is
// checked as TESTZIP does; on any failure the folder is removed again. An archive carrying a
// table's record journal (*.JXR) is refused with its reason (by every reader): its table may hold
// a record torn by a writer the journal would have made good. A section's lock file is not
// unpacked (it is the state of a run that is gone, never data); the names of those left out are
// added to `pominiete` when given, for the caller to tell.
void UNZIP(const std::filesystem::path& archiwum, const std::filesystem::path& katalog,
           std::vector<std::string>* pominiete = nullptr);

} // namespace jx
