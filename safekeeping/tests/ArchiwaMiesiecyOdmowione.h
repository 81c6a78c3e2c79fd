// Month archives of older fixed-asset data that the archive reader refuses, as another program
// could have written them, with the reason the reader gives: shared by the restore's tests on
// files and on the server.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace archiwa_miesiecy {

using WpisyArchiwum = std::vector<std::pair<std::string, std::string>>; // in order; a name may come twice

// A path of parts of 200 bytes, `dlugosc` bytes long in all.
inline std::string dlugaSciezka(std::size_t dlugosc)
{
    std::string s;
    while (s.size() + 201 + 10 < dlugosc)
        s += std::string(200, 'S') + "/";
    return s + std::string(dlugosc - s.size() - 4, 'T') + ".DBF";
}

// A zip archive of these entries, names in UTF-8 (stored as they are, when asked, so that a test
// can find an entry's bytes in the file); false when the library refused a step.
inline bool zipZWpisow(const std::filesystem::path& plik, const WpisyArchiwum& wpisy, bool bezKompresji = false)
{
    std::filesystem::create_directories(plik.parent_path());
    archive* a = archive_write_new();
    bool dobrze = archive_write_set_format_zip(a) == ARCHIVE_OK;
    archive_write_set_options(a, "zip:hdrcharset=UTF-8");
    if (bezKompresji) archive_write_set_options(a, "zip:compression=store");
    dobrze = dobrze && archive_write_open_filename(a, plik.c_str()) == ARCHIVE_OK;
    for (const auto& [nazwa, tresc] : wpisy) {
        if (!dobrze) break;
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, nazwa.c_str());
        // A name ending in "/" is a folder's entry.
        archive_entry_set_filetype(e, !nazwa.empty() && nazwa.back() == '/' ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(tresc.size()));
        dobrze = archive_write_header(a, e) == ARCHIVE_OK &&
                 archive_write_data(a, tresc.data(), tresc.size()) == static_cast<la_ssize_t>(tresc.size());
        archive_entry_free(e);
    }
    dobrze = archive_write_close(a) == ARCHIVE_OK && dobrze;
    archive_write_free(a);
    return dobrze;
}

// What is done to a zip once it is written: nothing, a compressor or uuencode around it (a
// filter code of the archive library), or a comment of 63 KB after its directory.
constexpr int kKomentarz63KB = -1;

// The zip file wrapped as opakowanie says; false when the library refused a step.
inline bool opakuj(const std::filesystem::path& plik, int opakowanie)
{
    if (opakowanie == 0) return true;
    std::string bajty;
    {
        std::ifstream f(plik, std::ios::binary);
        bajty.assign(std::istreambuf_iterator<char>(f), {});
    }
    if (opakowanie == kKomentarz63KB) {
        // The end record's comment length (its last two bytes) and the comment itself.
        if (bajty.size() < 22) return false;
        const std::size_t dlugosc = 63 * 1024;
        bajty[bajty.size() - 2] = static_cast<char>(dlugosc & 0xFF);
        bajty[bajty.size() - 1] = static_cast<char>(dlugosc >> 8);
        bajty += std::string(dlugosc, 'k');
        std::ofstream(plik, std::ios::binary | std::ios::trunc) << bajty;
        return true;
    }
    archive* a = archive_write_new();
    bool dobrze = archive_write_set_format_raw(a) == ARCHIVE_OK && archive_write_add_filter(a, opakowanie) == ARCHIVE_OK &&
                  archive_write_open_filename(a, plik.c_str()) == ARCHIVE_OK;
    if (dobrze) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, "ST.zip");
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bajty.size()));
        dobrze = archive_write_header(a, e) == ARCHIVE_OK &&
                 archive_write_data(a, bajty.data(), bajty.size()) == static_cast<la_ssize_t>(bajty.size());
        archive_entry_free(e);
    }
    dobrze = archive_write_close(a) == ARCHIVE_OK && dobrze;
    archive_write_free(a);
    return dobrze;
}

struct OdmowioneArchiwumMiesiaca {
    const char* opis;
    WpisyArchiwum wewnatrz;
    const char* powod; // the reader's words
    int opakowanie = 0;  // done to the zip once written (opakuj)
};

inline const std::vector<OdmowioneArchiwumMiesiaca>& odmowioneArchiwaMiesiecy()
{
    static const std::vector<OdmowioneArchiwumMiesiaca> przypadki{
        {"names differing in case only",
         {{"SRODKI.DBF", "a"}, {"srodki.dbf", "b"}},
         "Archiwum zawiera pozycje o nazwach różniących się tylko wielkością liter: \"SRODKI.DBF\" i \"srodki.dbf\"."},
        {"a table's record journal",
         {{"SRODKI.DBF", "a"}, {"SRODKI.JXR", "dziennik"}},
         "Archiwum zawiera dziennik zapisów tabeli: SRODKI.JXR."},
        {"one file named twice",
         {{"SRODKI.DBF", "a"}, {"SRODKI.DBF", "b"}},
         "Archiwum zawiera dwie pozycje o nazwie SRODKI.DBF."},
        {"a line break in a name",
         {{"SRODKI.DBF", "a"}, {"AMOR\nTYZ.DBF", "b"}},
         "Archiwum zawiera pozycję o nazwie ze znakami sterującymi."},
        // What the streaming reader would take but the unpacking, which reads the zip's directory,
        // refuses: each refused by the very check the unpacking makes.
        {"a name of 256 bytes",
         {{"SRODKI.DBF", "a"}, {std::string(252, 'S') + ".DBF", "b"}},
         "Archiwum zawiera pozycję o zbyt długiej nazwie: "},
        {"an entry naming its folder as itself",
         {{"SRODKI.DBF", "a"}, {"2024/.", "b"}},
         "Archiwum zawiera pozycję o nazwie, która nie wskazuje pliku: \"2024/.\"."},
        // What the reading takes but the unpacking cannot make: a name both a file and a folder,
        // in either order and as a folder's entry; a path longer than the system takes, in the
        // archive itself or once unpacked in the data root.
        {"a file and an entry under it",
         {{"SRODKI.DBF", "a"}, {"SRODKI.DBF/X.DBF", "b"}},
         "Archiwum zawiera pozycję SRODKI.DBF, która jest zarazem plikiem i folderem."},
        {"an entry under a file that comes after it",
         {{"SRODKI.DBF/X.DBF", "b"}, {"SRODKI.DBF", "a"}},
         "Archiwum zawiera pozycję SRODKI.DBF, która jest zarazem plikiem i folderem."},
        {"a file and a folder entry of its name",
         {{"SRODKI.DBF", "a"}, {"SRODKI.DBF/", ""}},
         "Archiwum zawiera pozycję SRODKI.DBF, która jest zarazem plikiem i folderem."},
        {"a folder entry and a file of its name",
         {{"SRODKI.DBF/", ""}, {"SRODKI.DBF", "a"}},
         "Archiwum zawiera pozycję SRODKI.DBF, która jest zarazem plikiem i folderem."},
        {"a path of 8 000 bytes",
         {{"SRODKI.DBF", "a"}, {dlugaSciezka(8000), "b"}},
         "Archiwum zawiera pozycję o zbyt długiej ścieżce (8000 bajtów): "},
        {"a path too long once unpacked in the data root",
         {{"SRODKI.DBF", "a"}, {dlugaSciezka(4080), "b"}},
         "Nie można rozpakować pozycji SSSSSSSSSS"},
        {"a zip in gzip", {{"SRODKI.DBF", "a"}}, "", ARCHIVE_FILTER_GZIP},
        {"a zip in bzip2", {{"SRODKI.DBF", "a"}}, "", ARCHIVE_FILTER_BZIP2},
        {"a zip in xz", {{"SRODKI.DBF", "a"}}, "", ARCHIVE_FILTER_XZ},
        {"a uuencoded zip", {{"SRODKI.DBF", "a"}}, "", ARCHIVE_FILTER_UU},
        {"a comment of 63 KB", {{"SRODKI.DBF", "a"}}, "", kKomentarz63KB},
    };
    return przypadki;
}

} // namespace archiwa_miesiecy
