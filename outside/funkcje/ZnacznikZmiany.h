#pragma once
// The marker of a change that writes several rows (or tables) in one user action, where a
// table of it lives in files: a small file "<kind>.jrn" in the data root, written whole before
// the first row changes and removed, durably, after the last. A run killed in between leaves
// it, and the next start (or the next change of the same kind) finishes or takes back what the
// marker proves of the change, and nothing else.
//
// The marker names its kind, the company (the server's company number and the tax number of
// the year's company row) and the year; each value is kept as hex digits, the number of the
// values follows them, and the last line marks the file whole. The company is proved only by a
// valid tax number on both sides, the same, with the same company number: a company whose tax
// number is not entered (or a marker without one) proves nothing. A file that is not a whole marker of its kind, of this company and of
// a year whose data are there is never acted on: it is set aside (odloz: renamed beside itself,
// never deleted), the user told why, and the next change of its kind goes on without it.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx {

class ObszarRoboczy;
class SilnikTabeli;

class ZnacznikZmiany {
public:
    // Named values in order; a name may repeat (one line a row).
    using Pola = std::vector<std::pair<std::string, std::string>>;

    struct Odczyt {
        int rok = 0;
        Pola pola;
        // Empty when the marker is a whole one of this kind, company and year; else why it
        // cannot be acted on (then rok and pola tell nothing).
        std::string powod;
        // A whole marker of this kind, of a year with data, that may be this company's but does
        // not prove it (a NIP missing or not valid on either side): its values as it holds them,
        // only to be named to the user (nothing is done by them).
        Pola niedowiedzione;
        // The first value of that name; nullopt when there is none.
        std::optional<std::string> pole(const std::string& nazwa) const;
    };

    explicit ZnacznikZmiany(std::string rodzaj);

    // "<KatalogKorzenia><kind>.jrn"; empty without a data root (no marker is then written or
    // looked for, never in the working folder).
    std::filesystem::path plik() const;
    // Something stands at the path: a marker, a file of any content, a link or a folder.
    bool jest() const;
    // Written whole (Pliki.h zapiszPlikCaly: the tables written so far are on the disk first);
    // false, with whatever stood there left as it was, when it could not be.
    bool zapisz(int rok, const Pola& pola) const;
    Odczyt czytaj() const;
    // The marker's text as zapisz writes it, and a text read as czytaj reads the file (a test
    // lays a marker of its own with them).
    std::string tekst(int rok, const Pola& pola) const;
    Odczyt zTekstu(const std::string& tekst) const;
    // The end of the change (Trwalosc.h usunZnacznikZmiany): the tables synced, the marker
    // removed for good. False when it stays.
    bool usun() const;

    // A text for the user: the marker's file and why it was left ("Plik ... <reason>. Plik
    // pozostawiono bez zmian.").
    std::string opisPozostawionego(const std::string& powod) const;
    // A marker that cannot be acted on is set aside: renamed (a link or a folder itself, never
    // what it leads to, never over another file) to the first free "<kind>.odlozony-1.jrn",
    // "<kind>.odlozony-2.jrn", ... beside it, so that nothing waits on it and nothing of it is
    // lost. The text for the user: the file, why, and where it went ("Plik ... <reason>. Nic na
    // jego podstawie nie zmieniono; plik odłożono jako ..."), or opisPozostawionego when it
    // could not be renamed (it then stays).
    std::string odloz(const std::string& powod) const;

    // A row's print for a marker (hex of a 64-bit FNV-1a): the record's bytes but those of its
    // long texts (which only point into the memo file). The same for a row as it is to be
    // written and as it is read back.
    static std::string odcisk(const SilnikTabeli& tabela, const char* rekord);
    // The print of the area's current record with its long texts themselves (without trailing
    // blanks) added: the row as its area holds it, written or not yet.
    static std::string odciskWiersza(const ObszarRoboczy& obszar);

    // A field's stored bytes, as they are, in the area's current record ("" when the table has
    // no such field or the field is a long text).
    using BajtyPol = std::vector<std::pair<std::string, std::string>>;
    static std::string bajtyPola(const ObszarRoboczy& obszar, const std::string& pole);
    // The print odciskWiersza would give the current record with these fields' bytes in place
    // of its own: what a row a change is taken back in would be, before it is written.
    static std::string odciskZBajtami(const ObszarRoboczy& obszar, const BajtyPol& bajty);
    // A change taken back: these number fields of the current record (whose lock the area
    // holds; none a part of an index key) get their bytes back exactly (a blank stays blank, a
    // number of fewer decimals keeps them), not the value as a write would form it now, and the
    // record is written and read again. Throws (nothing written) for a field that is not a
    // number field of the record's width, and when the write is refused.
    static void zapiszBajtyPol(ObszarRoboczy& obszar, const BajtyPol& bajty);

    // Why a marker of the company number and tax number does not prove the company of that number
    // and tax number ("" when it does): the numbers the same, both tax numbers valid (an empty one
    // proves nothing) and the same once blanks and dashes are out. rok names the year for the user.
    static std::string powodFirmy(std::int64_t firmaZnacznika, const std::string& nipZnacznika, std::int64_t firma,
                                  const std::string& nipFirmy, int rok);

    // The tax number of the company row in the table file "FIRMA.DBF" the folder holds (a
    // year's folder, or one a roll-over builds): "" when there is none or it cannot be read.
    // Read from the file itself, never from the server, so that a folder moved whole with its
    // marker gives the same number wherever it lies and whether the server answers or not.
    static std::string nipFirmyWFolderze(const std::filesystem::path& folder);

    // Called at each step of every change that writes a marker (never in normal use: a test
    // kills the process there).
    static void ustawPunktKontrolny(std::function<void()> punkt);
    static void punktKontrolny();

private:
    // odciskWiersza of the area's current record as these bytes.
    static std::string odciskRekordu(const ObszarRoboczy& obszar, const std::vector<char>& rekord);

    std::string rodzaj_;
};

} // namespace jx
