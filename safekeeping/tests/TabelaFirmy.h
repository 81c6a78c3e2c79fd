/*
 * Test helpers that handle a company table as a string of raw bytes. tabelaFirmy lets the database
 * layer write the file in a temporary folder and hands back its bytes; uszkodzeniaFirmy takes such
 * bytes and returns named actions that replace, remove or redirect FIRMA.DBF or the year's folder
 * around it. The edits inside the bytes find their place through the header length that
 * dlugoscNaglowka reads from the table itself. stanFolderu turns a folder into a map, so its state
 * before and after some work can be compared.
 */
#pragma once
// A FIRMA table of one row, as the database layer writes it, for the backups of the tests; the
// ways such a table can leave its year's data without a company anyone can name; a folder's
// entries as they lie on the disk.

#include "PlikiTestow.h"
#include "TabelaDbf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace jx::testy {

// The NIP comes before the optional full name, unlike the order of the columns. KRAJ is not set
// here and stays as pustyRekord made it.
inline std::string tabelaFirmy(const std::string& nazwaSkr, const std::string& nip, const std::string& nazwaPelna = "")
{
    QTemporaryDir tmp;
    const std::filesystem::path plik = std::filesystem::path(tmp.path().toStdString()) / "FIRMA.DBF";
    TabelaDbf::utworz(
        plik, {{"NAZWASKR", 'C', 40, 0}, {"NAZWAPELNA", 'C', 200, 0}, {"NIP", 'C', 20, 0}, {"KRAJ", 'C', 40, 0}});
    {
        // The block ends the life of t before zamknijNieuzywane runs, so this function no longer
        // holds the table when unused ones are closed and the file is read back.
        auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
        std::vector<char> rekord = t->pustyRekord();
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NAZWASKR"), Wartosc(nazwaSkr));
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NAZWAPELNA"), Wartosc(nazwaPelna));
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NIP"), Wartosc(nip));
        const std::uint32_t numer = t->dopiszRekord(rekord.data(), &rekord);
        t->odblokujRekord(numer, &rekord);
    }
    TabelaDbf::zamknijNieuzywane();
    // Binary mode keeps each byte as written. The string is complete before tmp goes out of scope
    // and removes its folder with the file.
    std::ifstream f(plik, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Every entry of a folder as it lies on the disk: files with their bytes, links with their
// targets (never followed), folders, anything else by its kind.
inline std::map<std::string, std::string> stanFolderu(const std::filesystem::path& katalog)
{
    std::map<std::string, std::string> w;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty map instead of an exception. By
    // default the iterator does not enter folders reached through a link.
    for (auto it = std::filesystem::recursive_directory_iterator(katalog, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // symlink_status describes the entry itself, so a link is recorded by its target even when
        // the target does not exist. A pipe reaches the last branch without being opened; reading
        // it would wait for a writer.
        const auto st = std::filesystem::symlink_status(it->path());
        const std::string n = std::filesystem::relative(it->path(), katalog).generic_string();
        if (std::filesystem::is_symlink(st))
            w[n] = "dowiązanie do " + std::filesystem::read_symlink(it->path()).string();
        else if (std::filesystem::is_directory(st))
            w[n] = "folder";
        else if (std::filesystem::is_regular_file(st))
            w[n] = czytajPlik(it->path());
        else
            w[n] = "inny rodzaj";
    }
    return w;
}

// The header's length of a table the database layer wrote.
inline std::size_t dlugoscNaglowka(const std::string& tabela)
{
    // Bytes 8 and 9 hold the length, low byte first: 0x21 and 0x01 give 33 + 256 = 289. The casts
    // to unsigned char keep a byte above 0x7F from turning negative and spoiling the sum. The
    // table must have at least 10 bytes.
    return static_cast<unsigned char>(tabela[8]) |
           (static_cast<std::size_t>(static_cast<unsigned char>(tabela[9])) << 8);
}

// Every way the company table of the year the program works in can leave its data without a
// company anyone can name, made in that year's folder (whose other tables stay).
struct Uszkodzenie {
    const char* opis;
    // obok is a folder outside the year's one, for whatever a link has to point at. Run each
    // action on a fresh year's folder: once FIRMA.DBF is a link, a later write to it would land in
    // the link's target.
    std::function<void(const std::filesystem::path& rok, const std::filesystem::path& obok)> zrob;
};

// tabela must be a whole table with its one row, since some cases cut or edit it by position. The
// actions capture it and zapiszTabele by value, so they stay usable after this call returns. The
// case cut to 40 bytes still has bytes 8 and 9, so its header announces more than the file holds.
inline std::vector<Uszkodzenie> uszkodzeniaFirmy(const std::string& tabela)
{
    const auto zapiszTabele = [](const std::filesystem::path& rok, const std::string& t) {
        std::ofstream(rok / "FIRMA.DBF", std::ios::binary | std::ios::trunc) << t;
    };
    return {
        {"the record cut away after the header",
         [=](const std::filesystem::path& rok, const std::filesystem::path&) {
             // The row count in the header is left as it was, so it promises a row that the file
             // no longer has.
             zapiszTabele(rok, tabela.substr(0, dlugoscNaglowka(tabela)));
         }},
        {"name and NIP blank", [=](const std::filesystem::path& rok,
                                   const std::filesystem::path&) { zapiszTabele(rok, tabelaFirmy("", "")); }},
        {"record count 0",
         [=](const std::filesystem::path& rok, const std::filesystem::path&) {
             std::string t = tabela.substr(0, dlugoscNaglowka(tabela)) + '\x1A';
             // Bytes 4 to 7 are the row count. With all four zero and the end mark 0x1A right
             // after the header, this is a well-formed table that just has no rows.
             t[4] = t[5] = t[6] = t[7] = '\0';
             zapiszTabele(rok, t);
         }},
        {"missing while the year's other tables remain",
         [](const std::filesystem::path& rok, const std::filesystem::path&) {
             std::filesystem::remove(rok / "FIRMA.DBF");
         }},
        {"a dangling link",
         [](const std::filesystem::path& rok, const std::filesystem::path& obok) {
             // The old file has to go first, because create_symlink fails on a name already taken.
             // The target is not created here.
             std::filesystem::remove(rok / "FIRMA.DBF");
             std::filesystem::create_symlink(obok / "nie-ma.dbf", rok / "FIRMA.DBF");
         }},
        {"a folder",
         [](const std::filesystem::path& rok, const std::filesystem::path&) {
             std::filesystem::remove(rok / "FIRMA.DBF");
             std::filesystem::create_directory(rok / "FIRMA.DBF");
         }},
        {"an empty file",
         [=](const std::filesystem::path& rok, const std::filesystem::path&) { zapiszTabele(rok, ""); }},
        {"text", [=](const std::filesystem::path& rok,
                     const std::filesystem::path&) { zapiszTabele(rok, "zepsuta tabela firmy"); }},
        {"the header cut short", [=](const std::filesystem::path& rok,
                                     const std::filesystem::path&) { zapiszTabele(rok, tabela.substr(0, 40)); }},
        {"the only row deleted",
         [=](const std::filesystem::path& rok, const std::filesystem::path&) {
             std::string t = tabela;
             // The first byte after the header is the row's deletion flag, and '*' marks it
             // deleted. The name and NIP still lie in the bytes behind it.
             t[dlugoscNaglowka(t)] = '*';
             zapiszTabele(rok, t);
         }},
        {"no name and a NIP without digits",
         [=](const std::filesystem::path& rok, const std::filesystem::path&) {
             zapiszTabele(rok, tabelaFirmy("", "brak"));
         }},
        {"a link to another company's table",
         [](const std::filesystem::path& rok, const std::filesystem::path& obok) {
             // The linked table is complete and names a company; what sets this case apart is that
             // it lies outside the year's folder.
             zapiszZFolderami(obok / "obca" / "FIRMA.DBF", tabelaFirmy("OBCA", "526-025-02-74"));
             std::filesystem::remove(rok / "FIRMA.DBF");
             std::filesystem::create_symlink(obok / "obca" / "FIRMA.DBF", rok / "FIRMA.DBF");
         }},
        {"a pipe",
         [](const std::filesystem::path& rok, const std::filesystem::path&) {
             std::filesystem::remove(rok / "FIRMA.DBF");
             // A failed ASSERT_EQ leaves only this lambda, so the calling test goes on unless it
             // checks for the failure itself.
             ASSERT_EQ(::mkfifo((rok / "FIRMA.DBF").c_str(), 0644), 0);
         }},
        {"the year's folder a link to data elsewhere",
         [=](const std::filesystem::path& rok, const std::filesystem::path& obok) {
             std::filesystem::create_directories(obok / "rok-gdzie-indziej");
             // The copy must be finished before remove_all, and the folder gone before the link
             // can take its name. Afterwards the year's other tables are reached through the link
             // too.
             std::filesystem::copy(rok, obok / "rok-gdzie-indziej", std::filesystem::copy_options::recursive);
             std::filesystem::remove_all(rok);
             std::filesystem::create_directory_symlink(obok / "rok-gdzie-indziej", rok);
         }},
    };
}

} // namespace jx::testy
