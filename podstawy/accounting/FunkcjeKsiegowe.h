#pragma once
// What the program asks about one accounting document: a row of DZIENNIK (posted) or WPISY
// (entered), the two tables with one layout. Nearly every method reads the current row of
// the current work area, whichever of the two it is; none keeps state but the change stamp.
//
// Reached by name as FunkcjeKsiegowe():metoda(...) (zarejestrujKlase); within the library
// the typed methods below are called directly.

#include "vat/Dziesietna.h"

#include "Data.h"
#include "Wartosc.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

// What the book value leaves out of a register row's net total (the three flags of
// StawkiVAT::FieldTotalNetto).
struct PominieciaWartosci {
    bool nieodliczone = false;
    bool niepodlegajace = false;
    bool zwolnione = false;
};

// The arguments of FunkcjeKsiegowe::UWAGI; one left out takes the row's column.
struct ArgumentyUwag {
    std::optional<std::string> tekst;
    std::optional<std::string> waluta;
    std::optional<Dziesietna> kurs;
    std::optional<std::string> tabelaKursu;
    std::optional<Data> dataTabeli;
    std::string tabela = "DZIENNIK";
};

// A warehouse document by its table (OBROTYD) and record number, as the finder of the
// warehouse documents of an accounting document gives them.
struct DokumentMagazynowy {
    std::string tabela;
    double rekord = 0;
    // The printable number the user was shown it by: a row that shows another one when it is
    // marked is left as it is (empty: not compared).
    std::string numer;
};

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

    // ---- tax regime and kind of the document ----

    // The document belongs to the lump-sum revenue register: private-rental revenue, or a
    // lump-sum company's document, unless it is a 2022 document booked on or after the
    // company's return to the tax book.
    static bool ryczalt();
    // Private-rental revenue kept in the revenue register (from 2023, on an account with the
    // private-rental flag).
    static bool ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego();
    // Without a date (or with an empty one) the row's FAKTURA_MP; with a date the company's
    // cash method of VAT in that date's month.
    static bool MetodaKasowa(const Data& data = {});
    static bool MetodaKasowaNaPodstawieRozrachunkow(const Data& data);
    static bool MoznaZastosowacKasowyPIT();
    // Sales or revenue, purchase or cost: by the VAT register of a VAT payer, else by the
    // stored column code (7, 8 revenue; 10 to 16 costs) or, under the lump-sum register,
    // by any slot.
    static bool dokumentSprzedazowy();
    static bool dokumentZakupowy();
    // "P" revenue or sales side, "K" cost or purchase side, " " neither.
    static std::string typDokumentu();

    // ---- book values ----
    // A column argument of 0 stands for the whole document. The three leave-out flags are
    // those of StawkiVAT::FieldTotalNetto: not-deductible, not-subject, exempt.

    using Pominiecia = PominieciaWartosci;
    // BRUTTO for a row in no VAT register or whose register totals are both nothing; else
    // the register's net total.
    static Dziesietna bazaWartosciKolumnCala(const Pominiecia& pominiecia = {});
    // The amount of the document (or of one tax-book column, or one lump-sum rate slot)
    // before the excluded percentage; column 16 is left out unless bez16 is false.
    static Dziesietna wartoscKsiegowaCalkowita(double kolumna = 0, const Pominiecia& pominiecia = {},
                                               bool bez16 = true);
    // The same with the percentage BEZKUP_P taken off expenses and lump-sum rows (that
    // product rounded to the grosz); revenues of the tax book keep their value.
    static Dziesietna wartoscKsiegowa(double kolumna = 0, const Pominiecia& pominiecia = {}, bool bez16 = true);
    // Column 10: the costs 10, 11, 13 and 14; 16 not left out; 7 with an article letter
    // ("a" .. "d", or "a-d" for all four) only when the row's account cites that letter.
    static Dziesietna WartoscKsiegowaKgw(double kolumna, const std::string& litera = "");
    // The lump-sum rate text of the row ("8.5%"); empty outside the lump-sum register, for a
    // row with a register number and for slot 5. The rates are taken by value: an empty
    // array is loaded for this call only.
    static std::string stawkaRyczaltuDlaDokumentuFormatuj(std::vector<double> stawki = {});

    // ---- VAT markings ----

    // The row's VAT audit-file markings as one text, labels joined by ", ".
    static std::string ov();

    // ---- one-stop-shop corrections and bad-debt relief ----

    // The row is declared (MIES_VAT_D, ROK_VAT_D) in another month, respectively quarter,
    // than its delivery (else sale) date falls in; the corrected period is that date's.
    static bool korektaVIIDO();
    static int korektaVIIDOrok();
    static int korektaVIIDOmiesiac();
    static bool korektaVIUDO();
    static int korektaVIUDOrok();
    static int korektaVIUDOkwartal();
    // A bad-debt relief entry of the tax book, respectively of the lump-sum register.
    static bool ulgaNaZleDlugi();
    static bool ulgaNaZleDlugiWRyczalcie();
    // The entry's book value as a reduction or an increase (0 or more, to the grosz): in the
    // revenue columns a negative entry reduces and a positive one increases the tax base, in
    // the others the reverse; in the lump-sum register a negative entry reduces the revenue.
    static Dziesietna wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe();
    static Dziesietna wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe();
    static Dziesietna wartoscZobowiazanIWierzytelnosciZmniejszajacychPrzychod();
    static Dziesietna wartoscZobowiazanIWierzytelnosciZwiekszajacychPrzychod();

    // ---- memo texts ----

    // The remarks: the text given, else the row's UWAGI (on an SQL table read by ID); then,
    // unless PKPIR_UKW is set, for a row in a foreign currency the note of the rate applied
    // (from the arguments given, else the row's WALUTA, KURS, TABELA, TABELA_D) when the text
    // does not hold it yet; then the names of the company's partners with the row's PESEL.
    static std::string UWAGI(const ArgumentyUwag& argumenty = {});
    // With a text: the text, written into the row's field (the caller holds the lock);
    // without: the field (on an SQL table read by ID).
    static std::string NOTATKI(const std::optional<std::string>& tekst = std::nullopt,
                               const std::string& tabela = "DZIENNIK");
    static std::string OPIS_KDBR(const std::optional<std::string>& tekst = std::nullopt,
                                 const std::string& tabela = "DZIENNIK");

    // ---- copy and move between the document tables ----

    // Appends a copy of the current row (of the table zrodlo) to the table cel of the
    // current year, the memo texts written when not empty. With zamknij the copy is
    // unlocked, cel closed and the source area selected again; without, cel stays open and
    // selected with the copy current and locked. False, after a message, when cel cannot be
    // opened or appended to (nothing is copied).
    static bool copyRecord(const std::string& zrodlo, const std::string& cel, bool zamknij = true);
    // Copies the current row into cel and deletes it from zrodlo: the source row is locked
    // first, and deleted only once the copy holds its values; a source row another holds,
    // a target that cannot be opened or a copy that does not hold the values leave the
    // source row as it was (and no copy), after a message.
    static bool moveRecord(const std::string& zrodlo, const std::string& cel);
    // A move is whole after a stop. On the server the copy and the deletion are one
    // transaction; elsewhere a marker in the data root naming the source row and the target is
    // written before the copy and removed once the source is deleted. The next start
    // (dokonczPrzerwanePrzenoszenie), or the next move of the row, finds the copy (a row of the
    // target equal to the source in every field) standing beside the source and deletes the
    // source, telling the user; a source without a copy stays. A marker that cannot be read or
    // names tables outside the data root stays as it is, the user told. False when there was
    // no marker.
    static bool dokonczPrzerwanePrzenoszenie();
    static std::filesystem::path plikPrzerwanegoPrzenoszenia(const std::string& tabela, std::uint32_t rekord);
    // Called after each step of a move reaches the tables or the disk (tests stop it there).
    static void ustawPunktKontrolnyPrzenoszenia(std::function<void()> punkt);

    // ---- posting state of warehouse documents ----

    // Marks each listed warehouse document that is posted (STAN 1) as not posted; a
    // document another holds is left and the user told. Unless cicho, one notice names the
    // count of listed documents (not of changed ones).
    static void oznaczDokumentMagazynowyJakoNiezaksiegowany(const std::vector<DokumentMagazynowy>& dokumenty,
                                                            bool cicho = false);

    // ---- deleting and editing documents ----

    // The keys under which a batch deletion remembers its answers, and the text of the box.
    static constexpr const char* kluczZmienStanDowodu = "temp_usuwanieWieluDokumentowKsiegowych_zmienStanDowodu";
    static constexpr const char* kluczUsunDokumentKasowy = "temp_usuwanieWieluDokumentowKsiegowych_usunDokumentKasowy";
    static constexpr const char* kluczOznaczDokumentMagazynowy =
        "temp_usuwanieWieluDokumentowKsiegowych_oznaczDokumentMagazynowyJakoNiezaksiegowany";
    static constexpr const char* tekstPolaWielu = "dla wszystkich kolejnych dokumentów";

    // A follow-up question of a deletion: in a batch (wiele) one whose answer is kept under
    // the key once the box is ticked, else a plain yes/no question.
    static bool zapytajWUsuwaniu(const std::string& tekst, const std::string& klucz, bool wiele);

    // Deletes the document in the current row of the current work area, inside the network
    // section "Księgowanie dokumentów": the row is locked first, then its payments (of the
    // row's year), attachments and portal copy are removed while it is current, and exactly
    // that row is deleted. Then, for a row with a number that is no reversal: the linked
    // internal proof's posting state, the linked cash documents (each offered once), the
    // warehouse documents booked into it (with magazyn) and the paid amounts of the rows
    // that remain. False, nothing changed, when the section is refused or the row is held
    // by another or cannot be deleted (each told to the user). The caller's area stays
    // selected.
    static bool usunDokumentKsiegowy(const std::string& tabela = "DZIENNIK", bool magazyn = true, bool wiele = false);
    // Finds the document of the year (default RokKsiegowy) by its identifier, asks, and
    // deletes it; poUsunieciu runs only after a real deletion.
    static void usunDokumentKsiegowyWgUID(const std::string& tabela, std::optional<int> rok, const std::string& uid,
                                          const std::function<void()>& poUsunieciu = {});
    // Finds the document by its identifier, asks, and opens the entry window (table "WPISY"
    // exactly) or the posted-document window on it, reached by class name; poEdycji runs
    // when that window closes. A window class that is not there is said to be not available.
    static void edytujDokumentKsiegowyWgUID(const std::string& tabela, std::optional<int> rok, const std::string& uid,
                                            const std::function<void()>& poEdycji = {});
    // Forgets the remembered answers of a batch deletion, so the next batch asks again.
    static void wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych();
    // A deletion cut short (the program killed) where some of it lives in files: its marker in
    // the data root names the row and the changes to its payments, written before the row
    // goes; the payments change only after the row is gone. Found at the next start or the
    // next deletion: a row that still stands kept every payment (the marker goes); a row gone
    // has its payments' changes finished (those not made yet, and only payments still as
    // planned) and its document recomputed; the user is told what was done. False when there
    // was no marker (or another workstation is deleting a document now).
    static bool dokonczPrzerwaneUsuwanie();
    static std::filesystem::path plikPrzerwanegoUsuwania();
    // Called at each step of a deletion (tests stop it there as a kill would).
    static void ustawPunktKontrolnyUsuwania(std::function<void()> punkt);
    // Has a table of the deletion (DZIENNIK, WPISY, ZAPLATK) settle a waiting marker before it
    // moves between its files and the server, which gives its rows new places.
    static void zarejestrujWarunekPrzeniesienia();

    // ---- closed and suspended periods ----

    // The booking date, or the first day of the row's input-VAT or output-VAT month (a row
    // in a VAT register, as the VAT-register module EwidencjaVat gives them), is on or
    // before the company's closing date ZAMK_DATA.
    static bool dotyczyOkresuZamknietego();
    // One of those dates lies in a month of the accounting year in which the company's
    // activity is suspended (oFirma:ZAWIESZONA with the month).
    static bool dotyczyOkresuZawieszonego();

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
    // Asks whether the warehouse documents of a deleted document are to be marked as not
    // posted: one question (remembered in a batch), or outside a batch with several
    // documents the confirmation window listing them, which stays open when this returns.
    static void potwierdzZmianeStanuZaksiegowaniaDokumentuMagazynowego(const std::vector<DokumentMagazynowy>& dokumenty,
                                                                       bool wiele);

    // The document's cost is booked in the tax book under its document date.
    static bool OkresKsiegowaniaPKPiRZDatyDokumentu(Kontekst kontekst);
    // No event date and a cost booked under the document date: the booking date is DATA.
    static bool wedlugDatyDokumentu(Kontekst kontekst);
    // The date that fixes the row's one-stop-shop period: DATA_DOST, else DATA_SPRZ.
    static Data dataNaPotrzebyVIxDO();
};

// Whether a document of that year, short name and number (and date, when not empty) is in
// DZIENNIK, else in WPISY. When true the query stays open with the row current; the caller
// closes it with XQLCLOSE.
bool XQLDOKUMENTKSIEGOWY(double rok, const std::string& nazwaSkr, const std::string& numer, const Data& data = {});

// The revenue of the current accounting document booked at that lump-sum rate (percent): the
// book value at the slot of the first rate column of the year holding the rate; 0 when none
// holds it.
Dziesietna KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(Dziesietna stawka);

} // namespace jx::podstawy
