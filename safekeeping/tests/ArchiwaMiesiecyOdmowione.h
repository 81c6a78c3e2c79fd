// Month archives of older fixed-asset data that the archive reader refuses, as another program
// could have written them, with the reason the reader gives: shared by the restore's tests on
// files and on the server.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace archiwa_miesiecy {

using WpisyArchiwum = std::vector<std::pair<std::string, std::string>>; // in order; a name may come twice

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
        archive_entry_set_filetype(e, AE_IFREG);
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

struct OdmowioneArchiwumMiesiaca {
    const char* opis;
    WpisyArchiwum wewnatrz;
    const char* powod; // the reader's words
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
    };
    return przypadki;
}

} // namespace archiwa_miesiecy
