#pragma once
// Tables kept on the SQL server: their server structure (from the catalogue), the transfer
// of their rows between the table files and the server, and the values of their columns.
//
// A server table has the catalogue's columns (C as varchar, N and F as numeric, D as date,
// L as boolean, I as integer, M as text), "ID", "ROK" and "FIRMA_ID" (numeric; NULL read as
// 0) when the catalogue lacks them, and "JX_RECNO", the row's number, its primary key. The rows
// of a per-year table carry their accounting year in "ROK"; every row carries the company
// of the data root in "FIRMA_ID". Names are kept in small letters (PostgreSQL's plain names).

#include "BladWykonania.h"
#include "Katalog.h"
#include "PolaczenieSql.h"
#include "Wartosc.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

// The columns of the server table: the catalogue's, then ID, ROK and FIRMA_ID (numeric) when
// the catalogue lacks them.
std::vector<PoleTabeli> kolumnySql(const OpisTabeli& t);
// The readable CREATE TABLE script of the table.
std::string skryptTabeliSql(const OpisTabeli& t);
// Brings the server table up to the catalogue: creates it when missing, adds the missing
// columns and widens narrow ones, sets the catalogue's page fill factor (other storage
// options are left as they are); never drops or narrows a column.
void aktualizujStruktureSql(const OpisTabeli& t);

// The company of the data root (its "Sql.ini", Sql/FirmaId), proved against the server's record
// of the number once per identity while connected (potwierdzFirmeSql). 0 only while the data root
// keeps no table on the server and was given no number. Thrown, never a fallback number, when
// Sql.ini cannot be read, its FirmaId is damaged, it is missing while tables are kept on the
// server, or the number belongs to another data root or company.
long idFirmySql();
// The company's number on the server for a move of a table there: Sql/FirmaId when given (proved);
// else a number no row on the server carries and no other data root was given (0 while the
// database holds no company's rows), recorded on the server with the company's NIP and the data
// root's mark (Sql/Znak) and kept in "Sql.ini" before any row moves. Thrown when it cannot be
// kept, or when Sql.ini lists tables kept on the server without a number.
long nadajIdFirmySql();
// Proves the data root's number against the server (jx_firmy): the number recorded with another
// data root's mark, or with another NIP than the company's data give, is refused; with zTabelami
// also every table holding rows of the number must be listed (Sql/Tabele or tabeleKorzenia). A
// number an earlier version gave (unrecorded, or recorded bare) is recorded now with this data
// root's mark and NIP when nothing above disproves it. Thrown with the reason and what to do.
// Nothing is done while not connected or while the file gives no number and lists no table.
void potwierdzFirmeSql(const std::vector<std::string>& tabeleKorzenia, bool zTabelami);
// The data root's record of its move to the server, beside Sql.ini: its mark and number as
// Sql.ini holds them. The file is made once and never written again: the moment the file system
// made it (else its inode) is the data root's own identity, which a copy of the folder does not
// carry, recorded on the server with the number (jx_firmy.korzen) and proved at every start.
inline constexpr const char* kPlikKorzeniaSql = "SqlFolder.ini";
// The identity of the data root's record file: "b:<seconds>.<ns>" of its making, "i:<inode>"
// where the file system keeps no such moment; "" when it cannot be read (or is no plain file).
std::string tozsamoscPlikuKorzeniaSql(const std::filesystem::path& plik);
// The data root's identity the server records with its number, from its record file (plik):
// the file's identity, or, for a working copy the office's check-out unpacked from the company's
// archive (zapiszArchiwumKorzeniaSql), "a:" with the print of that archive's path, so each
// check-out of the archive is the same data root. "" when the file cannot be read.
std::string tozsamoscKorzeniaSql(const std::filesystem::path& plik);
// Records, beside the working copy kopia, that the office's check-out unpacked it from the
// archive (its full path) under the office's lock; bound to the folder itself, so a copy of
// the folder carries nothing of it. Thrown when it cannot be written.
void zapiszArchiwumKorzeniaSql(const std::filesystem::path& kopia, const std::string& archiwum);
// That record's file (".<copy>.archiwum-sql" beside the copy), which goes with the copy.
std::filesystem::path plikArchiwumKorzeniaSql(const std::filesystem::path& kopia);
// Why the data root may not be worked on while its Sql.ini is lost or gives no company number
// although its record file says its tables went to the server; "" otherwise.
std::string odmowaBezUstawienSql();
// The data root's record file matches Sql.ini but its identity is not the one the server
// recorded for the number: the folder is a copy of (or was moved from) the one the number was
// given to. Nothing was read or written; the user chooses (rozstrzygnijKopieFolderuSql).
class BladKopiiFolderuSql : public BladWykonania {
public:
    BladKopiiFolderuSql(const std::string& tekst, long numer, std::string nip)
        : BladWykonania(tekst), numer(numer), nip(std::move(nip))
    {
    }
    long numer;
    std::string nip; // the company's NIP the server records for the number ("" when none)
};
// The user's choice for a data root found to be a copy: taSama - the same company moved here
// (the server records this folder's identity, the one before is refused from now on); else a new
// company: its rows of every table Sql.ini lists copied on the server to a number of its own,
// recorded with this folder's new record file and kept in Sql.ini; the original's rows untouched.
// Thrown, nothing changed on the server, when it cannot be done.
void rozstrzygnijKopieFolderuSql(bool taSama);
// The one question of the start about which shared tables hold rows of the company: each table
// asked by its index on (firma_id, rok); the answer lists the tables holding any. Parameter $1
// is the number.
std::string zapytanieTabelZWierszamiFirmySql(const std::vector<std::string>& tabele, long numer);
// The condition selecting the company's rows by the index on (firma_id, rok): a row without a
// number is company 0's, as the engine reads it.
std::string warunekFirmySql(long numer, const std::string& parametr = "$1");
// The condition selecting the year's rows, by the same index: a row without a year is year 0's.
std::string warunekRokuSql(long rok, const std::string& parametr = "$2");
// After the company's NIP was corrected in its editor: the server records it as the NIP of the
// data root's number (in the caller's transaction, with the FIRMA row). Nothing while the data
// root keeps nothing on the server.
void zapiszNipFirmySql(const std::string& nip);
// Whether the server holds rows of the data root's company in the table while the data root does
// not list it (the automatic switch of a table the server holds must not move files over them):
// told once to the user (unless cicho) with what to do. False while not connected, or while the
// data root was given no number. A number that cannot be proved counts as rows held.
bool wierszeFirmyWTabeliSql(const std::string& tabela, bool cicho);
// The current accounting year (RokKsiegowy).
int rokSql();

// The server's type of a catalogue column.
std::string typSql(const PoleTabeli& p);
// A value as the text parameter of its column; nullopt for an empty date.
ParametrSql parametrSql(const PoleTabeli& p, const Wartosc& w);
// A column's text from the server as a value of the field's type (NULL as the blank value).
Wartosc wartoscSql(const PoleTabeli& p, const WynikSql& w, int wiersz, int kolumna);
// The bytes of an N or F field for the server's text of a number, written straight into the
// field when the text is plain ([-]digits[.digits] with exactly the field's decimals and at
// most 15 digits, so a double keeps it exactly) and fits: the same bytes as through the value.
// False, nothing written, for any other text.
bool bajtyLiczbySql(const PoleTabeli& p, std::string_view tekst, char* pole);
// The bytes of an N or F field for a server's text that the one reading of a stored number
// refuses (NaN, which a numeric column takes, digits past the field's width): the text itself
// when it fits the field, else stars, so that every later reading of the row refuses it as it
// refuses a damaged number in a file, never a 0 in silence. False, nothing written, for a
// number (or nothing).
bool bajtyUszkodzonejLiczbySql(const PoleTabeli& p, std::string_view tekst, char* pole);
// A column's text from the server into its field of a record (a query's result, a copy into a
// file): a damaged number kept damaged, anything else through its value.
void ustawPoleZTekstuSql(TabelaDbf& tabela, char* rekord, int pozycja, const WynikSql& w, int wiersz, int kolumna);
// The same for a D field and the server's text "YYYY-MM-DD" of a valid date.
bool bajtyDatySql(std::string_view tekst, char* pole);

// updateSQL of one table: every live row of its table files (every year's file of a per-year
// table) replaces the company's rows on the server, in one transaction. False, with the
// reason, when anything failed: the server is then as before and the table files untouched.
bool przeniesTabeleNaSerwer(const OpisTabeli& t, std::string& blad);
// One year of a per-year table put on the server from a table file: the file's live rows become
// the company's rows of that year, replacing those the server held. Inside the caller's
// transaction (a failure is thrown and the caller's rollback undoes it); a table the server does
// not hold yet is made only when the file has rows. The file may lie in any folder: the year is
// the one given.
void zapiszRokNaSerwerze(const OpisTabeli& t, const std::filesystem::path& plik, int rok);
// updateDBF of one table: each table file is written anew from the server's rows (of its year
// and the company) into a temporary file renamed into place.
bool zapiszTabeleZSerwera(const OpisTabeli& t, std::string& blad);

} // namespace jx
