#pragma once
// The company a backup holds: the name and NIP of the FIRMA table of its newest year, read
// from an unpacked data root or straight from an archive, and compared with the current
// company's before a restore replaces its data.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jx {

struct FirmaDanych;

struct FirmaWKopii {
    std::string nazwa; // the short name, else the full name
    std::string nip;

    // From the bytes of a FIRMA.DBF: its first row that is not deleted; nullopt when the
    // bytes are no table, or the table has no row, or the row names no company (neither a name
    // nor a NIP with digits).
    static std::optional<FirmaWKopii> zTabeli(std::string_view dbf);
    // The year the program works in is the given year folder when it holds anything, else the
    // newest year that does. Its company is nullopt whenever its table names none: missing,
    // cut, blank, damaged, a link, a folder, or the year's folder itself a link.
    static FirmaDanych zDanych(const std::filesystem::path& korzen, const std::filesystem::path& katalogDanych);
    // From a year folder: the FIRMA the program opens there; nullopt when none can be read.
    static std::optional<FirmaWKopii> zFolderuRoku(const std::filesystem::path& rok);
    // A year folder's year (its name of one to four digits), or -1.
    static int rokFolderu(const std::filesystem::path& folder);
    // From an archive, without unpacking it: the company of its newest year folder whose FIRMA
    // names one. Throws BladArchiwum when the archive cannot be read.
    static std::optional<FirmaWKopii> zArchiwum(const std::filesystem::path& archiwum);
    // As zArchiwum, and whether the archive holds any file of a year's folder (data of some
    // company, named or not). Throws BladArchiwum when the archive cannot be read.
    static FirmaDanych zArchiwumZLatami(const std::filesystem::path& archiwum);

    // The NIP is a valid Polish NIP: the company can be proved by it.
    bool maNip() const;
    // Ten digits (dashes, blanks and a leading "PL" aside) with the right check digit, not ten
    // equal digits: a foreign-prefixed number, a placeholder or a blank proves no company.
    static bool nipPolski(const std::string& numer);
    // One company, proved: both have a valid Polish NIP and it is the same. A name never proves a
    // company; without such a NIP on either side it is not known to be the same.
    bool taSama(const FirmaWKopii& inna) const;
    // Proved another company: both have a valid Polish NIP and they differ.
    bool inna(const FirmaWKopii& druga) const;
    // "<name>, NIP <nip>" as the restore names a company ("<name>, bez numeru NIP" without one).
    std::string opis() const;
};

// What the data of a data root say about their company.
struct FirmaDanych {
    bool saLata = false;              // a year's entry holds anything
    std::optional<FirmaWKopii> firma; // the company of the year the program works in
};

} // namespace jx
