#pragma once
// The company a backup holds: the name and NIP of the FIRMA table of its newest year, read
// from an unpacked data root or straight from an archive, and compared with the current
// company's before a restore replaces its data.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jx {

struct FirmaWKopii {
    std::string nazwa; // the short name, else the full name
    std::string nip;

    // From the bytes of a FIRMA.DBF: its first row that is not deleted; nullopt when the
    // bytes are no table, or the table has no row, or the row names no company.
    static std::optional<FirmaWKopii> zTabeli(std::string_view dbf);
    // From a data root: the FIRMA of the given year folder when it has one, else of the
    // newest year folder that has one.
    static std::optional<FirmaWKopii> zKorzenia(const std::filesystem::path& korzen,
                                                const std::filesystem::path& katalogDanych = {});
    // From a year folder: the FIRMA the program opens there; nullopt when none can be read.
    static std::optional<FirmaWKopii> zFolderuRoku(const std::filesystem::path& rok);
    // The folder (a year's, or the data folder) holds the FIRMA the program opens there and its
    // bytes are no table (cut, damaged, unreadable); a table that names no company yet is not.
    static bool tabelaNieczytelna(const std::filesystem::path& folder);
    // A year folder's year (its name of one to four digits), or -1.
    static int rokFolderu(const std::filesystem::path& folder);
    // From an archive, without unpacking it: the FIRMA of its newest year folder. Throws
    // BladArchiwum when the archive cannot be read.
    static std::optional<FirmaWKopii> zArchiwum(const std::filesystem::path& archiwum);

    // One company: the same NIP (its digits) when both have one, else the same name.
    bool taSama(const FirmaWKopii& inna) const;
    // "<name>, NIP <nip>" as the restore names a company.
    std::string opis() const;
};

} // namespace jx
