// The archive functions over temporary folders: what is packed comes back byte for byte,
// the standard tools accept the archives, and an archive that could write outside its
// folder or is cut short is refused whole.

#include "Zip.h"

#include "ArchiwaMiesiecyOdmowione.h"

#include "KopiaRobocza.h"
#include "PlikiTestow.h"

#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace testy_archiwum {

using namespace jx;
namespace fs = std::filesystem;
using jx::testy::czytajPlik;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;

namespace {

std::string wszystkieBajty()
{
    std::string t;
    for (int i = 0; i < 256 * 40; ++i)
        t.push_back(static_cast<char>(i % 256));
    return t;
}

// An archive written by hand, entry by entry, as another program could have made it.
struct Wpis {
    std::string nazwa;
    unsigned typ = AE_IFREG;
    std::string tresc;
    std::string dowiazanie; // symbolic link target
};
Wpis plikW(std::string nazwa, std::string tresc)
{
    return {std::move(nazwa), AE_IFREG, std::move(tresc), {}};
}
Wpis dowiazanieW(std::string nazwa, std::string cel)
{
    return {std::move(nazwa), AE_IFLNK, {}, std::move(cel)};
}

void zapiszArchiwumZWpisami(const fs::path& plik, const std::vector<Wpis>& wpisy, bool siedemZ = false)
{
    archive* a = archive_write_new();
    siedemZ ? archive_write_set_format_7zip(a) : archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, plik.c_str()), ARCHIVE_OK);
    for (const auto& w : wpisy) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, w.nazwa.c_str());
        archive_entry_set_filetype(e, w.typ);
        archive_entry_set_perm(e, 0644);
        if (!w.dowiazanie.empty()) archive_entry_set_symlink(e, w.dowiazanie.c_str());
        archive_entry_set_size(e, static_cast<la_int64_t>(w.tresc.size()));
        archive_write_header(a, e);
        if (!w.tresc.empty()) archive_write_data(a, w.tresc.data(), w.tresc.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// Why TESTZIP and UNZIP (into the folder) refuse the archive, in that order; "taken" when one
// takes it.
std::vector<std::string> powodyOdmowy(const fs::path& archiwum, const fs::path& cel)
{
    std::vector<std::string> powody;
    for (int funkcja = 0; funkcja < 2; ++funkcja) {
        try {
            if (funkcja == 0)
                TESTZIP(archiwum);
            else
                UNZIP(archiwum, cel);
            powody.push_back("taken");
        } catch (const BladArchiwum& b) {
            powody.push_back(b.what());
        }
    }
    return powody;
}

// The independent checker of a format, run on the archive.
int sprawdzNarzedziem(const fs::path& archiwum, FormatArchiwum f)
{
    const std::string polecenie =
        (f == FormatArchiwum::Zip ? "unzip -tqq '" : "7zz t -bso0 -bsp0 '") + archiwum.string() + "' > /dev/null 2>&1";
    return std::system(polecenie.c_str());
}

class Archiwa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        katalog = fs::path(tmp.path().toStdString());
        korzen = katalog / "Dane";
        zapiszZFolderami(korzen / "Kontrola.dbf", std::string("\x03\x7b\x01\x01", 4));
        zapiszZFolderami(korzen / "2023" / "FIRMA.DBF", wszystkieBajty());
        zapiszZFolderami(korzen / "2023" / "FIRMA.DBT", "notatka\r\nz polskimi znakami: zażółć");
        zapiszZFolderami(korzen / "2023" / "FIRMA_ROK.NTX", std::string(3000, '\0'));
        zapiszZFolderami(korzen / "2023" / "ST-03" / "SRODKI.DBF", "środki");
        zapiszZFolderami(korzen / "Tabele" / "Pusty.txt", "");
        zapiszZFolderami(korzen / "Załączniki" / "skan faktury.pdf", "%PDF");
        fs::create_directories(korzen / "2024" / "pusty");
    }
    QTemporaryDir tmp;
    fs::path katalog;
    fs::path korzen;
};

} // namespace

TEST_F(Archiwa, EveryFileComesBackByteForByteAndTheStandardToolsAcceptTheArchive)
{
    // A link in the data root is neither followed nor packed.
    fs::create_symlink("/etc", korzen / "dowiazanie");
    for (FormatArchiwum f : {FormatArchiwum::Zip, FormatArchiwum::SiedemZ}) {
        SCOPED_TRACE(f == FormatArchiwum::Zip ? "zip" : "7z");
        const fs::path plik = katalog / (f == FormatArchiwum::Zip ? "kopia.zip" : "kopia.7z");
        ZIP(plik, korzen, f, {{"OpisArchiwum.ini", "[AppBackFile]\n"}});
        EXPECT_EQ(sprawdzNarzedziem(plik, f), 0);
        const fs::path cel = katalog / (plik.filename().string() + ".rozpakowane");
        UNZIP(plik, cel);
        auto oczekiwane = zawartoscFolderu(korzen);
        oczekiwane["OpisArchiwum.ini"] = "[AppBackFile]\n";
        EXPECT_EQ(zawartoscFolderu(cel), oczekiwane);
        EXPECT_TRUE(fs::is_directory(cel / "2024" / "pusty"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(cel / "dowiazanie")));
        // Only the archive is left beside it: no temporary file.
        for (const auto& e : fs::directory_iterator(katalog))
            EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
}

TEST_F(Archiwa, AnArchiveThatCouldLeaveItsFolderOrIsCutShortIsRefusedWhole)
{
    // Data that do not compress, so cutting the end of the archive cuts into them.
    std::string dane;
    unsigned ziarno = 12345;
    for (int i = 0; i < 20000; ++i) {
        ziarno = ziarno * 1103515245u + 12345u;
        dane.push_back(static_cast<char>(ziarno >> 16));
    }
    struct Przypadek {
        const char* opis;
        std::vector<Wpis> wpisy;
        bool siedemZ = false;
        std::size_t obetnij = 0; // bytes cut from the end
    };
    const Przypadek przypadki[] = {
        {"a \"..\" entry", {plikW("2023/FIRMA.DBF", dane), plikW("../poza.txt", "x")}},
        {"a \"..\" inside the name", {plikW("2023/../../poza.txt", "x")}},
        {"a backslash \"..\"", {plikW("2023\\..\\..\\poza.txt", "x")}},
        {"an absolute name", {plikW("2023/FIRMA.DBF", dane), plikW((katalog / "poza.txt").string(), "x")}},
        {"a drive letter", {plikW("C:/poza.txt", "x")}},
        {"a symbolic link", {plikW("2023/FIRMA.DBF", dane), dowiazanieW("etc", "/etc")}},
        {"a truncated zip", {plikW("2023/FIRMA.DBF", dane), plikW("2023/FIRMA.DBT", dane)}, false, 60},
        {"a zip cut in its data", {plikW("2023/FIRMA.DBF", dane), plikW("2023/FIRMA.DBT", dane)}, false, 4000},
        {"a truncated 7z", {plikW("2023/FIRMA.DBF", dane), plikW("2023/FIRMA.DBT", dane)}, true, 40},
        {"an empty file", {}, false, 0},
    };
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path plik = katalog / ("zle" + std::to_string(++n) + (p.siedemZ ? ".7z" : ".zip"));
        if (p.wpisy.empty())
            zapiszZFolderami(plik, "");
        else
            zapiszArchiwumZWpisami(plik, p.wpisy, p.siedemZ);
        if (p.obetnij != 0) fs::resize_file(plik, fs::file_size(plik) - p.obetnij);
        const fs::path cel = katalog / ("cel" + std::to_string(n));
        EXPECT_THROW(TESTZIP(plik), BladArchiwum);
        EXPECT_THROW(UNZIP(plik, cel), BladArchiwum);
        EXPECT_FALSE(fs::exists(cel));
        EXPECT_FALSE(fs::exists(katalog / "poza.txt"));
    }
}

// Names with a control or format character (C0, C1, a change of the writing direction, an
// invisible character) are refused with that reason, in the program's UTF-8 locale and in the
// C locale alike, from a zip whose names are marked as UTF-8, one whose names are not, and a 7z;
// a name with Polish letters is taken.
TEST_F(Archiwa, ANameWithAControlOrFormatCharacterIsRefusedInAnyLocale)
{
    const auto archiwum = [&](const fs::path& plik, const std::string& nazwa, int rodzaj) {
        archive* a = archive_write_new();
        rodzaj == 2 ? archive_write_set_format_7zip(a) : archive_write_set_format_zip(a);
        if (rodzaj == 0) archive_write_set_options(a, "zip:hdrcharset=UTF-8");
        ASSERT_EQ(archive_write_open_filename(a, plik.c_str()), ARCHIVE_OK);
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, ("2023/" + nazwa).c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, 1);
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
        archive_write_data(a, "x", 1);
        archive_entry_free(e);
        archive_write_close(a);
        archive_write_free(a);
    };
    struct Przypadek {
        const char* opis;
        std::string nazwa;
        bool przyjeta;
    };
    const Przypadek przypadki[] = {
        {"C0: a line break", "a\nb.txt", false},
        {"C1: U+0085", "a\u0085b.txt", false},
        {"C1: U+009B", "\u009B31m.txt", false},
        {"a right-to-left override U+202E", "faktura\u202Efdp.exe", false},
        {"a zero-width space U+200B", "a\u200Bb.txt", false},
        {"a byte order mark U+FEFF", "\uFEFFplik.txt", false},
        {"Polish letters", "Załączniki żółw.txt", true},
    };
    const std::string poprzedni = std::setlocale(LC_ALL, nullptr);
    int n = 0;
    for (const char* lokal : {"C.UTF-8", "C"}) {
        for (int rodzaj : {0, 1, 2}) {
            for (const auto& p : przypadki) {
                SCOPED_TRACE(std::string(lokal) + ", " + std::to_string(rodzaj) + ", " + p.opis);
                const fs::path plik = katalog / ("n" + std::to_string(++n) + (rodzaj == 2 ? ".7z" : ".zip"));
                ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
                archiwum(plik, p.nazwa, rodzaj);
                ASSERT_NE(std::setlocale(LC_ALL, lokal), nullptr);
                const fs::path cel = katalog / ("c" + std::to_string(n));
                if (p.przyjeta) {
                    EXPECT_EQ(TESTZIP(plik), std::vector<std::string>{"2023/" + p.nazwa});
                    UNZIP(plik, cel);
                    EXPECT_EQ(czytajPlik(cel / "2023" / p.nazwa), "x");
                } else {
                    try {
                        UNZIP(plik, cel);
                        ADD_FAILURE() << "taken";
                    } catch (const BladArchiwum& b) {
                        EXPECT_STREQ(b.what(), "Archiwum zawiera pozycję o nazwie ze znakami sterującymi.");
                    }
                    EXPECT_FALSE(fs::exists(cel));
                }
            }
        }
    }
    std::setlocale(LC_ALL, poprzedni.c_str());
}

// An entry name is text: UTF-8 without line or paragraph separators. Bytes that are no UTF-8 (a
// lone C1 byte, an overlong "." or "/", a surrogate, a code point past U+10FFFF) are refused as
// such, never as a name that is missing, in the program's UTF-8 locale and in the C locale alike,
// whether the zip marks its names as UTF-8 or not; the separators are refused in a 7z too.
// Kinds: 0 a zip written with UTF-8 names (an ASCII name is not marked), 1 a zip in the default
// character set, 2 a 7z, 3 a zip whose entry is marked as holding a UTF-8 name.
TEST_F(Archiwa, ANameThatIsNoTextIsRefusedWithItsReasonInAnyLocale)
{
    // The zip is written with a placeholder of the same length, whose bytes are then replaced in
    // the local header and the central directory: the bytes stand in the archive as they are.
    const auto archiwum = [&](const fs::path& plik, const std::string& bajty, int rodzaj) {
        const std::string zastepczy = std::string(bajty.size(), '#');
        archive* a = archive_write_new();
        rodzaj == 2 ? archive_write_set_format_7zip(a) : archive_write_set_format_zip(a);
        if (rodzaj == 0) archive_write_set_options(a, "zip:hdrcharset=UTF-8");
        ASSERT_EQ(archive_write_open_filename(a, plik.c_str()), ARCHIVE_OK);
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, ("2023/a" + (rodzaj == 2 ? bajty : zastepczy) + "b.txt").c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, 1);
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
        archive_write_data(a, "x", 1);
        archive_entry_free(e);
        archive_write_close(a);
        archive_write_free(a);
        if (rodzaj == 2) return;
        std::string zip = czytajPlik(plik);
        int zamienione = 0;
        for (auto p = zip.find("a" + zastepczy + "b"); p != std::string::npos;
             p = zip.find("a" + zastepczy + "b", p + 1), ++zamienione)
            zip.replace(p + 1, bajty.size(), bajty);
        ASSERT_EQ(zamienione, 2);
        // The general-purpose flags' bit 11: the name is UTF-8, in both headers.
        if (rodzaj == 3) {
            for (const auto& [podpis, flagi] : {std::pair<std::string, std::size_t>{std::string("PK\x03\x04", 4), 6},
                                                {std::string("PK\x01\x02", 4), 8}}) {
                const auto p = zip.find(podpis);
                ASSERT_NE(p, std::string::npos);
                zip[p + flagi + 1] = static_cast<char>(zip[p + flagi + 1] | 0x08);
            }
        }
        zapiszZFolderami(plik, zip);
    };
    const std::string sterujace = "Archiwum zawiera pozycję o nazwie ze znakami sterującymi.";
    const std::string nieTekst = "Archiwum zawiera pozycję o nazwie, która nie jest tekstem (UTF-8).";
    struct Przypadek {
        const char* opis;
        std::string bajty;
        std::string powod;
        bool wSiedemZ; // can stand in a 7z, whose names are UTF-16
    };
    const Przypadek przypadki[] = {
        {"U+2028 line separator", "\u2028", sterujace, true},
        {"U+2029 paragraph separator", "\u2029", sterujace, true},
        {"a lone byte 0x9B", "\x9B", nieTekst, false},
        {"a lone byte 0x85", "\x85", nieTekst, false},
        {"an overlong '.' C0 AE", "\xC0\xAE", nieTekst, false},
        {"an overlong '/' C0 AF", "\xC0\xAF", nieTekst, false},
        {"a surrogate ED A0 80", "\xED\xA0\x80", nieTekst, false},
        {"past U+10FFFF F4 90 80 80", "\xF4\x90\x80\x80", nieTekst, false},
        {"a sequence cut short E2 80", "\xE2\x80", nieTekst, false},
    };
    const std::string poprzedni = std::setlocale(LC_ALL, nullptr);
    int n = 0;
    for (const char* lokal : {"C.UTF-8", "C"}) {
        for (int rodzaj : {0, 1, 2, 3}) {
            for (const auto& p : przypadki) {
                if (rodzaj == 2 && !p.wSiedemZ) continue;
                SCOPED_TRACE(std::string(lokal) + ", " + std::to_string(rodzaj) + ", " + p.opis);
                const fs::path plik = katalog / ("t" + std::to_string(++n) + (rodzaj == 2 ? ".7z" : ".zip"));
                ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
                archiwum(plik, p.bajty, rodzaj);
                ASSERT_NE(std::setlocale(LC_ALL, lokal), nullptr);
                const fs::path cel = katalog / ("u" + std::to_string(n));
                EXPECT_EQ(powodyOdmowy(plik, cel), (std::vector<std::string>{p.powod, p.powod}));
                EXPECT_FALSE(fs::exists(cel));
            }
        }
    }
    std::setlocale(LC_ALL, poprzedni.c_str());
}

// Each refused entry says why in its own words, whatever else the archive holds before it.
TEST_F(Archiwa, EveryRefusedEntrySaysItsOwnReason)
{
    struct Przypadek {
        const char* opis;
        Wpis wpis;
        std::string powod;
    };
    const Przypadek przypadki[] = {
        {"the folder itself", plikW("./", ""), "Archiwum zawiera pozycję o nazwie, która nie wskazuje pliku: \"./\"."},
        {"a dot", plikW(".", ""), "Archiwum zawiera pozycję o nazwie, która nie wskazuje pliku: \".\"."},
        {"out of the folder", plikW("2023/../../poza.txt", "x"),
         "Archiwum zawiera pozycję wychodzącą poza folder: 2023/../../poza.txt"},
        {"an absolute name", plikW("/poza.txt", "x"), "Archiwum zawiera pozycję o nazwie bezwzględnej: /poza.txt"},
        {"a drive letter", plikW("C:/poza.txt", "x"), "Archiwum zawiera pozycję o nazwie bezwzględnej: C:/poza.txt"},
        {"a link", dowiazanieW("2023/etc", "/etc"), "Archiwum zawiera dowiązanie: 2023/etc"},
        {"a control character", plikW("2023/a\tb.txt", "x"),
         "Archiwum zawiera pozycję o nazwie ze znakami sterującymi."},
        {"a byte-order mark that begins the name",
         plikW("\xEF\xBB\xBF"
               "2023/a.txt",
               "x"),
         "Archiwum zawiera pozycję o nazwie ze znakami sterującymi."},
    };
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path plik = katalog / ("p" + std::to_string(++n) + ".zip");
        zapiszArchiwumZWpisami(plik, {plikW("2023/FIRMA.DBF", "firma"), p.wpis});
        const fs::path cel = katalog / ("q" + std::to_string(n));
        EXPECT_EQ(powodyOdmowy(plik, cel), (std::vector<std::string>{p.powod, p.powod}));
        EXPECT_FALSE(fs::exists(cel));
        EXPECT_FALSE(fs::exists(katalog / "poza.txt"));
    }
}

// A file of the data root whose name is no text cannot be packed under that name: the writer
// names the file and the reason before anything is written, and an older archive stays.
TEST_F(Archiwa, AFileWhoseNameIsNoTextIsNamedBeforeAnythingIsPacked)
{
    struct Przypadek {
        const char* opis;
        std::string nazwa;
        std::string komunikat;
    };
    const Przypadek przypadki[] = {
        {"a lone byte 0x9B",
         "a\x9B"
         "b.txt",
         "Nie można spakować pliku \"2023/a\uFFFDb.txt\": jego nazwa nie jest tekstem (UTF-8). Zmień nazwę pliku."},
        {"a line break", "a\nb.txt",
         "Nie można spakować pliku \"2023/a?b.txt\": jego nazwa zawiera znaki sterujące. Zmień nazwę pliku."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path plik = korzen / "2023" / p.nazwa;
        zapiszZFolderami(plik, "x");
        const fs::path archiwum = katalog / "kopia.zip";
        zapiszZFolderami(archiwum, "stara kopia");
        try {
            ZIP(archiwum, korzen, FormatArchiwum::Zip);
            ADD_FAILURE() << "packed";
        } catch (const BladArchiwum& b) {
            EXPECT_EQ(b.what(), p.komunikat);
        }
        EXPECT_EQ(czytajPlik(archiwum), "stara kopia");
        EXPECT_FALSE(fs::exists(katalog / ".kopia.zip.tmp"));
        fs::remove(plik);
    }
}

// An archive whose files would take more than the disk has free is refused before anything is
// written, and the message says the disk is full.
TEST_F(Archiwa, AnArchiveLargerThanTheFreeSpaceIsRefusedAsAFullDisk)
{
    // Two thousand entries, each giving its unpacked size as almost 4 GiB: some 8 TB in all.
    const fs::path plik = katalog / "duze.zip";
    std::vector<Wpis> wpisy;
    for (int i = 0; i < 2000; ++i)
        wpisy.push_back(plikW("2023/T" + std::to_string(i) + ".DBF", "x"));
    zapiszArchiwumZWpisami(plik, wpisy);
    std::string bajty = czytajPlik(plik);
    // The size is given in each entry's local header, its data descriptor and the central directory.
    for (const auto& [podpis, przesuniecie] :
         {std::pair{std::string("PK\x03\x04"), 22}, std::pair{std::string("PK\x07\x08"), 12},
          std::pair{std::string("PK\x01\x02"), 24}}) {
        int zmienione = 0;
        for (auto p = bajty.find(podpis); p != std::string::npos; p = bajty.find(podpis, p + 4), ++zmienione)
            bajty.replace(p + przesuniecie, 4, "\x00\xff\xff\xff", 4);
        ASSERT_EQ(zmienione, 2000) << przesuniecie;
    }
    zapiszZFolderami(plik, bajty);
    ASSERT_GT(static_cast<double>(2000) * 0xffffff00, static_cast<double>(fs::space(katalog).available));

    const fs::path cel = katalog / "cel";
    try {
        UNZIP(plik, cel);
        ADD_FAILURE() << "unpacked";
    } catch (const BladArchiwum& b) {
        EXPECT_EQ(std::string(b.what()).rfind("Brak miejsca na dysku: rozpakowane archiwum zajmie 8192000 MB, a wolne "
                                              "jest ",
                                              0),
                  0u)
            << b.what();
    }
    EXPECT_FALSE(fs::exists(cel));
}

TEST_F(Archiwa, AnArchiveThatCannotBeWrittenLeavesTheOldOneAndNoTemporaryFile)
{
    const fs::path plik = katalog / "kopia.zip";
    zapiszZFolderami(plik, "stara kopia");
    // A link where the temporary file beside the archive goes (to a device that takes nothing):
    // nothing is written through it, and the link goes. A full disk itself is tried on a small
    // file system of its own (PelnyDysk.h).
    fs::create_symlink("/dev/full", katalog / ".kopia.zip.tmp");
    EXPECT_THROW(ZIP(plik, korzen, FormatArchiwum::Zip), BladArchiwum);
    EXPECT_EQ(czytajPlik(plik), "stara kopia");
    EXPECT_FALSE(fs::exists(fs::symlink_status(katalog / ".kopia.zip.tmp")));

    // A folder in the way of the archive's name.
    fs::create_directories(katalog / "kopia.7z");
    EXPECT_THROW(ZIP(katalog / "kopia.7z", korzen, FormatArchiwum::SiedemZ), BladArchiwum);
    EXPECT_FALSE(fs::exists(katalog / ".kopia.7z.tmp"));
    // A data root that is gone.
    EXPECT_THROW(ZIP(katalog / "inna.zip", katalog / "brak", FormatArchiwum::Zip), BladArchiwum);
    EXPECT_FALSE(fs::exists(katalog / "inna.zip"));
}

TEST(FormatArchiwum, ByExtensionWithZipForAnyOther)
{
    EXPECT_EQ(formatArchiwum("7z"), FormatArchiwum::SiedemZ);
    EXPECT_EQ(formatArchiwum(".7Z"), FormatArchiwum::SiedemZ);
    EXPECT_EQ(formatArchiwum("zip"), FormatArchiwum::Zip);
    EXPECT_EQ(formatArchiwum("rar"), FormatArchiwum::Zip);
}

} // namespace testy_archiwum

namespace testy_archiwum {

// A record journal packed beside its table (an older version's archive, one made by hand) may
// carry a record write cut off in the table: the archive is refused with its reason rather than
// unpacked without it, which would leave the record torn. A section's lock file is no data and
// is left out.
TEST(ArchiwumZDziennikiem, IsRefusedWithItsReasonAndNothingIsUnpacked)
{
    QTemporaryDir tmp;
    const fs::path katalog = tmp.path().toStdString();
    const std::string powod = "Archiwum zawiera dziennik zapisów tabeli: {N}. Zapis tej tabeli mógł zostać przerwany "
                              "przed utworzeniem archiwum, a dziennika nie można zastosować do tabeli rozpakowanej z "
                              "archiwum, więc jej dane mogłyby zostać odtworzone niekompletne.";
    struct Przypadek {
        const char* opis;
        std::string nazwa;
        bool odmowa;
    };
    const Przypadek przypadki[] = {
        {"a journal beside its table", "2023/WERSJE.JXR", true},
        {"in lower case", "2023/wersje.jxr", true},
        {"a journal half made", "2023/WERSJE.nowy-12-1-0.JXR", true},
        {"the data root's lock file's journal", "Kontrola.jxr", true},
        {"a section's lock file", "Sekcja Zamkniecie.lck", false},
    };
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const fs::path plik = katalog / ("d" + std::to_string(++n) + ".zip");
        zapiszArchiwumZWpisami(plik, {plikW("2023/FIRMA.DBF", "firma"), plikW("2023/WERSJE.DBF", "wersje"),
                                      plikW(p.nazwa, std::string("JXREDO\0\2", 8) + "wpis")});
        const fs::path cel = katalog / ("c" + std::to_string(n));
        std::string oczekiwany = powod;
        oczekiwany.replace(oczekiwany.find("{N}"), 3, p.nazwa);
        const std::string powodOdmowy = p.odmowa ? oczekiwany : "taken";
        EXPECT_EQ(powodyOdmowy(plik, cel), (std::vector<std::string>{powodOdmowy, powodOdmowy}));
        if (p.odmowa) {
            EXPECT_FALSE(fs::exists(cel));
        } else {
            EXPECT_EQ(czytajPlik(cel / "2023" / "WERSJE.DBF"), "wersje");
            EXPECT_FALSE(fs::exists(cel / p.nazwa));
        }
    }
}

} // namespace testy_archiwum

namespace testy_archiwum {

// One reader for every unpack: an archive the restore refuses is refused, for the same reason and
// with nothing written, by the test of an archive, the reading of chosen entries (the company of an
// archive), the unpack, and the working copy's check-out (office and cloud alike), in either format.
TEST(JedenCzytelnikArchiwow, EveryReaderRefusesWhatAnyOneRefuses)
{
    QTemporaryDir tmp;
    const fs::path katalog = tmp.path().toStdString();
    const std::string twins = "Archiwum zawiera pozycje o nazwach różniących się tylko wielkością liter: ";
    struct Przypadek {
        const char* opis;
        std::vector<Wpis> wpisy;
        std::string powod; // "" taken
    };
    const Przypadek przypadki[] = {
        {"the company's table and another company's in lower case",
         {plikW("2024/FIRMA.DBF", "firma"), plikW("2024/firma.dbf", "obca")},
         twins + "\"2024/FIRMA.DBF\" i \"2024/firma.dbf\"."},
        {"twin year folders",
         {plikW("2024/ST/FIRMA.DBF", "a"), plikW("2024/st/DZIENNIK.DBF", "b")},
         twins + "\"2024/ST\" i \"2024/st\"."},
        {"Polish letters in two cases",
         {plikW("2024/Ż.txt", "a"), plikW("2024/ż.txt", "b")},
         twins + "\"2024/Ż.txt\" i \"2024/ż.txt\"."},
        {"one file named twice",
         {plikW("2024/FIRMA.DBF", "firma"), plikW("2024/FIRMA.DBF", "obca")},
         "Archiwum zawiera dwie pozycje o nazwie 2024/FIRMA.DBF."},
        {"a record journal",
         {plikW("2024/FIRMA.DBF", "firma"), plikW("2024/WERSJE.JXR", "wpis")},
         "Archiwum zawiera dziennik zapisów tabeli: 2024/WERSJE.JXR. Zapis tej tabeli mógł zostać przerwany przed "
         "utworzeniem archiwum, a dziennika nie można zastosować do tabeli rozpakowanej z archiwum, więc jej dane "
         "mogłyby zostać odtworzone niekompletne."},
        {"a link",
         {plikW("2024/FIRMA.DBF", "firma"), dowiazanieW("2024/etc", "/etc")},
         "Archiwum zawiera dowiązanie: 2024/etc"},
        {"out of the folder",
         {plikW("2024/FIRMA.DBF", "firma"), plikW("2024/../../poza.txt", "x")},
         "Archiwum zawiera pozycję wychodzącą poza folder: 2024/../../poza.txt"},
        // A name both a file and a folder, in either order, as an entry under it or a folder entry.
        {"a file and an entry under it",
         {plikW("2024/FIRMA.DBF", "firma"), plikW("2024/FIRMA.DBF/X.DBF", "x")},
         "Archiwum zawiera pozycję 2024/FIRMA.DBF, która jest zarazem plikiem i folderem."},
        {"an entry under a file that comes after it",
         {plikW("2024/FIRMA.DBF/X.DBF", "x"), plikW("2024/FIRMA.DBF", "firma")},
         "Archiwum zawiera pozycję 2024/FIRMA.DBF, która jest zarazem plikiem i folderem."},
        {"a file and a folder entry of its name",
         {plikW("2024/FIRMA.DBF", "firma"), Wpis{"2024/FIRMA.DBF/", AE_IFDIR, {}, {}}},
         "Archiwum zawiera pozycję 2024/FIRMA.DBF, która jest zarazem plikiem i folderem."},
        {"a folder entry and a file of its name",
         {Wpis{"2024/FIRMA.DBF/", AE_IFDIR, {}, {}}, plikW("2024/FIRMA.DBF", "firma")},
         "Archiwum zawiera pozycję 2024/FIRMA.DBF, która jest zarazem plikiem i folderem."},
        {"a path longer than any path of the system",
         {plikW("2024/FIRMA.DBF", "firma"), plikW(archiwa_miesiecy::dlugaSciezka(4200), "x")},
         "Archiwum zawiera pozycję o zbyt długiej ścieżce (4200 bajtów): " + archiwa_miesiecy::dlugaSciezka(4200).substr(0, 80) + "…"},
        {"one name in one case each, in two folders",
         {plikW("2024/FIRMA.DBF", "firma"), plikW("2023/firma.dbf", "firma"), plikW("2024/Notatka.txt", "n")},
         ""},
    };
    int n = 0;
    for (const bool siedemZ : {false, true}) {
        for (const auto& p : przypadki) {
            // The 7z writer keeps no link.
            if (siedemZ && std::string(p.opis) == "a link") continue;
            SCOPED_TRACE(std::string(p.opis) + (siedemZ ? " (7z)" : " (zip)"));
            const fs::path plik = katalog / ("a" + std::to_string(++n) + (siedemZ ? ".7z" : ".zip"));
            zapiszArchiwumZWpisami(plik, p.wpisy, siedemZ);
            const std::string oczekiwany = p.powod.empty() ? "taken" : p.powod;
            const fs::path cel = katalog / ("u" + std::to_string(n));
            const fs::path kopia = katalog / ("kopia" + std::to_string(n));
            zapiszZFolderami(kopia / "2024" / "FIRMA.DBF", "dane kopii");
            const auto przed = zawartoscFolderu(kopia);
            std::vector<std::string> powody;
            const auto odczyt = [&](const std::function<void()>& f) {
                try {
                    f();
                    powody.push_back("taken");
                } catch (const BladArchiwum& b) {
                    powody.push_back(b.what());
                }
            };
            odczyt([&] { TESTZIP(plik); });
            odczyt([&] {
                CZYTAJZZIP(
                    plik, [](const std::string&) { return true; }, 1 << 20);
            });
            odczyt([&] { UNZIP(plik, cel); });
            odczyt([&] { KopiaRobocza::rozpakuj(plik.string(), kopia.string()); });
            EXPECT_EQ(powody, std::vector<std::string>(4, oczekiwany));
            if (!p.powod.empty()) {
                EXPECT_FALSE(fs::exists(cel));
                EXPECT_EQ(zawartoscFolderu(kopia), przed);
            }
            EXPECT_FALSE(fs::exists(katalog / "poza.txt"));
            EXPECT_FALSE(fs::exists("/poza.txt"));
        }
    }
}

} // namespace testy_archiwum

namespace testy_archiwum {

// A backup carrying a month archive the start-up's unpacking would refuse (whatever it refuses:
// the reading's checks, a name both a file and a folder, a path too long once unpacked) is taken by
// the check-out as the start-up takes it: the working copy holds the backup's data with the month
// archive unchanged (the start-up that follows names it), nothing left beside it.
TEST(JedenCzytelnikArchiwow, TheCheckOutTakesABackupWhoseMonthArchiveTheStartUpKeeps)
{
    QTemporaryDir tmp;
    const fs::path katalog = tmp.path().toStdString();
    int n = 0;
    for (const auto& p : archiwa_miesiecy::odmowioneArchiwaMiesiecy()) {
        SCOPED_TRACE(p.opis);
        const fs::path wewnetrzne = katalog / ("m" + std::to_string(++n) + ".zip");
        ASSERT_TRUE(archiwa_miesiecy::zipZWpisow(wewnetrzne, p.wewnatrz));
        ASSERT_TRUE(archiwa_miesiecy::opakuj(wewnetrzne, p.opakowanie));
        const std::string bajty = czytajPlik(wewnetrzne);
        const fs::path plik = katalog / ("k" + std::to_string(n) + ".zip");
        ASSERT_TRUE(
            archiwa_miesiecy::zipZWpisow(plik, {{"2024/FIRMA.DBF", "firma"}, {"2011/ST-04.zip", bajty}}));
        const fs::path kopia = katalog / ("kopia" + std::to_string(n));
        zapiszZFolderami(kopia / "2024" / "FIRMA.DBF", "dane kopii");
        ASSERT_NO_THROW(KopiaRobocza::rozpakuj(plik.string(), kopia.string()));
        EXPECT_EQ(czytajPlik(kopia / "2024" / "FIRMA.DBF"), "firma");
        EXPECT_EQ(czytajPlik(kopia / "2011" / "ST-04.zip"), bajty);
        EXPECT_EQ(zawartoscFolderu(kopia).size(), 2u);
        std::vector<std::string> obok;
        for (const auto& e : fs::directory_iterator(katalog))
            if (e.path().filename().string().rfind("kopia" + std::to_string(n), 0) == 0 && e.path() != kopia)
                obok.push_back(e.path().filename().string());
        EXPECT_TRUE(obok.empty()) << testing::PrintToString(obok);
    }
}

} // namespace testy_archiwum
