#pragma once
// What the program asks about one accounting document: a row of DZIENNIK (posted) or WPISY
// (entered), the two tables with one layout. Nearly every method reads the current row of
// the current work area, whichever of the two it is; none keeps state but the change stamp.
//
// Reached by name as FunkcjeKsiegowe():metoda(...) (zarejestrujKlase); within the library
// the typed methods below are called directly.

#include "Data.h"
#include "Wartosc.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

class FunkcjeKsiegowe {
public:
    // The year of the context object (its member Rok) that the date methods pass on;
    // nothing when the caller gave no context.
    using Kontekst = std::optional<int>;

    // ---- record, keys and identifier ----

    // The number part of a document key: the number padded with blanks to 45 characters.
    static std::string KluczDokumentu(const std::string& numer);

    // A new identifier: ten characters of 0-9, A-Z, a-z from RANDOM(61). Uniqueness is
    // tested by istniejeUID, not here.
    static std::string newUID();
    // The identifier character of one draw: 0-9 digits, 10-35 capitals, 36-61 small letters.
    static char znakUID(long los);

    // Gives the current row an identifier when it has none: under the row's lock, drawn
    // again while the identifier is already taken; UID_SYNC (when present) becomes 0. A
    // refused lock leaves the row as it was; a row that got an identifier from another
    // workstation meanwhile keeps it.
    static void uzupelnijUIDJesliBrakuje();
    // The same with the identifiers drawn by nowyUID (for tests of the redraw).
    static void uzupelnijUIDJesliBrakuje(const std::function<std::string()>& nowyUID);

    // Whether a document of any available year (DZIENNIK, WPISY, OBROTYD; IMPORT of the
    // accounting year) carries the identifier.
    static bool istniejeUID(const std::string& uid);
    // Whether a document of the accounting year, a later one or the previous one carries the
    // e-invoice reference; where it was found is added once to miejsca when given.
    static bool istniejeKsef(const std::string& referencja, std::vector<std::string>* miejsca = nullptr);

    // The row condition that keeps invoices issued to receipts out of the registers from
    // October 2020 on, as text for the expression compiler.
    static std::string warunekFP();

    // The document has a place in the VAT sales register.
    static bool uwzgledniajWEwidencjiVATSprzedazy();
    // The place of taxation lies outside Poland; a type or register not given is the row's.
    static bool krajOpodatkowaniaPozaPolska(std::optional<double> typ = std::nullopt,
                                            std::optional<double> rejestr = std::nullopt);

    // ---- dates and booking period ----

    static Data dataKsiegowania(Kontekst kontekst = std::nullopt);
    static int dzienKsiegowania(Kontekst kontekst = std::nullopt);
    static int miesiacKsiegowania(Kontekst kontekst = std::nullopt);
    static int rokKsiegowania(Kontekst kontekst = std::nullopt);
    // The booking date as entered (DZIEN, MIES_KS and the year); empty when no valid date.
    static Data dataKsiegowaniaWprowadzona(Kontekst kontekst = std::nullopt);
    static Data dataZdarzeniaGospodarczego(Kontekst kontekst = std::nullopt);
    static Data dataUzyskaniaPrzychodu(Kontekst kontekst = std::nullopt);
    static Data dataSprzedazy();
    // Nothing when the document has no place in the VAT sales register (unless forced).
    static std::optional<Data> dataSprzedazyDlaEwidencjiSprzedazyVAT(bool wymus = false);
    // "YYYYMMDD" of the sale date; "99999999" outside the VAT sales register (unless forced).
    static std::string dataSprzedazyDlaIndeksowania(bool wymus = false);
    static Data dataObowiazkuPodatkowego();
    static Data dataOtrzymania();
    static Data dataWplywu();
    static std::optional<Data> dataOtrzymaniaDlaEwidencjiSprzedazyVAT();

    // The change stamp: the present moment (date in the program's format, a blank, hh:mm:ss)
    // marked as the last change to the accounting documents. The table name changes nothing.
    static void zmianaWDokumentachKsiegowych(const std::string& tabela = "DZIENNIK");
    // The stamp; set to the present moment first when it is empty.
    static std::string dataOstatniejModyfikacji();
    // Kept for the callers of the entry migration; does nothing.
    static void migracjaWpisu() {}

    // ---- internal proof and accounting-note numbers ----

    // Month in 2 and number in 5 characters, right-aligned ("*" filled when too wide).
    static std::string KluczDowoduWewnetrznego(double miesiac, double numer);
    static std::string KluczNotyKsiegowej(double miesiac, double numer);
    // "7/03/2024", "7/2024" for a yearly number, "" without a number; with the prefix
    // "DW " or, when DW_PREFIKS is 1, "Dowód wewnętrzny nr ". Arguments not given: the
    // accounting year and MIESIAC, NUMER of the current row.
    static std::string pelenNumerDowoduWewnetrznego(std::optional<double> rok = std::nullopt,
                                                    std::optional<double> miesiac = std::nullopt,
                                                    std::optional<double> numer = std::nullopt,
                                                    bool zPrefiksem = false);
    static std::string pelenNumerNotyKsiegowej(std::optional<double> rok = std::nullopt,
                                               std::optional<double> miesiac = std::nullopt,
                                               std::optional<double> numer = std::nullopt);

    // ---- tax-book columns ----
    // A column code is the number stored in KSIEGA: the column as book kind 1 prints it.
    // The printed column depends on the book kind that oFirma:PobierzRodzajPKPiR gives,
    // asked on every call with the two values a and b handed on (none when both are NIL).

    // The printed column of a code; 0 when the kind does not know the code.
    static int kolumnaKsiazki(double kod, const Wartosc& a = {}, const Wartosc& b = {});
    // The code printed in a column; 0 when no code is printed there.
    static int kolumnaKsiazkiDoBd(double kolumna, const Wartosc& a = {}, const Wartosc& b = {});
    // The drop-down position (from 1) of a code; 1 (no column) when the list lacks it.
    static int kolumnaKsiazkiBd2Pole(double kod, const Wartosc& a = {}, const Wartosc& b = {});
    // The code at a drop-down position; 0 outside the list.
    static int kolumnaKsiazkiPole2Bd(double pozycja, const Wartosc& a = {}, const Wartosc& b = {});
    // The printed column of the current row as text; empty at end of file, for a row of a
    // company without the tax book (unless booked on or after its return to it), for a row
    // with a register number and for a row in no column.
    static std::string kolumnaKsiazkiDlaDokumentuFormatuj();

    // ---- document icon and tax due dates ----

    // The picture in front of the current row in document browsers: the shared bitmap
    // public itself (XbpBitmapKsefPaperClip, XbpBitmapKsef, XbpBitmapKsefOffline,
    // XbpBitmapPaperClip or XbpBitmapNo), chosen by KSEF_REF, KSEF_TYP and ZALACZNIK.
    static Wartosc ikona();
    // The due date of a declaration for a settlement month: the 25th of the next month for
    // the VAT returns (every name beginning with "VAT"), the 20th for any other, moved to
    // the next working day.
    static Data terminPodatku(const std::string& deklaracja, int rok, int miesiac);

    // ---- year revenue ----

    // The company's revenue of a year: from the lump-sum revenue register for a lump-sum
    // year (the two flags handed on to it), from the annual income computation otherwise.
    // Nothing, after the message, for a year without data or without a company row.
    static std::optional<double> przychodRoku(int rok, bool flagaA = true, bool flagaB = true);
    // The day from which a company that left the lump-sum register in 2022 keeps the tax
    // book: 1 July 2022.
    static Data DataPowrotuNaPKPiR();

    // FunkcjeKsiegowe():metoda(...) by name for every method above but the hidden one.
    static void zarejestrujKlase();
    static void resetuj(); // for tests: forgets the change stamp

private:
    // The document's cost is booked in the tax book under its document date.
    static bool OkresKsiegowaniaPKPiRZDatyDokumentu(Kontekst kontekst);
    // No event date and a cost booked under the document date: the booking date is DATA.
    static bool wedlugDatyDokumentu(Kontekst kontekst);
};

// Whether a document of that year, short name and number (and date, when not empty) is in
// DZIENNIK, else in WPISY. When true the query stays open with the row current; the caller
// closes it with XQLCLOSE.
bool XQLDOKUMENTKSIEGOWY(double rok, const std::string& nazwaSkr, const std::string& numer, const Data& data = {});

} // namespace jx::podstawy
