#pragma once
// Settlements (FunkcjeRozliczenia): what a document is worth for settlement, how much of it
// has been paid, what is still due and whether it is settled, for the current row of the
// caller's work area (an accounting row of DZIENNIK or WPISY, a warehouse header of OBROTYD,
// or any row with KWOTA or BRUTTO), for a whole accounting document named by its key, and
// across the correction chain of a warehouse document; and the upkeep of the payments
// (ZAPLATK) of accounting documents.
//
// Amounts are exact decimals rounded to the grosz through ZAOKRAGLIJ; by name they go back
// as numbers. Answers are in złoty unless the method or its flag asks for the document's
// currency. A foreign-currency payment is converted with its own rate, else its document's,
// with the currency's unit multiplier; one with no rate anywhere is written to the
// diagnostic log and not counted. Settled, under- and overpaid compare grosze.

#include "vat/Dziesietna.h"

#include "Data.h"

#include "Wartosc.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx::podstawy {

// The key of an accounting document.
struct KluczRozliczenia {
    std::string nazwaSkr;
    std::string numerDok;
    Data data;
    int rok = 0;
};

// The złoty value of the current ZAPLATK row of document k: a foreign payment at its own rate,
// else at the rate of the document it pays. Nothing (and a logged error) when no rate is known.
std::optional<Dziesietna> zaplataWZlotych(const KluczRozliczenia& k);

// The deletion of a document's payments (those usunZaplateDoDokumentu takes) in two steps, so
// that a caller deleting the document can put the row's deletion between them: przygotuj()
// locks the document's payments, reads them again under the locks and plans every change,
// writing nothing (false, nothing held, when one is held elsewhere); wykonaj() writes the plan,
// calling poZmianie after each payment. The plan is text too (opis, a line a payment), from
// which dokoncz finishes a deletion cut short. The locks end with wykonaj or the object.
class UsuwanieZaplat {
public:
    // From the current DZIENNIK/WPISY row; usuwany: the caller deletes this row.
    UsuwanieZaplat(int rok, bool usuwany);
    ~UsuwanieZaplat();
    UsuwanieZaplat(const UsuwanieZaplat&) = delete;
    UsuwanieZaplat& operator=(const UsuwanieZaplat&) = delete;

    bool przygotuj();
    bool wykonaj(const std::function<void()>& poZmianie = {});
    const KluczRozliczenia& klucz() const;
    // What the plan could not match of the paid amount.
    Dziesietna zostalo() const;
    std::vector<std::string> opis() const;
    // Makes the changes of opis not made yet to the document's payments in ZAPLATK of its year:
    // a payment deleted (or written) already is passed over, as is one that is no longer the
    // document's or holds another amount than planned (counted, left as it is); one held
    // elsewhere changes nothing at all. An unreadable line counts as one passed over.
    struct Dokonczenie {
        int zmienione = 0;
        int pominiete = 0;
        bool zajete = false;
    };
    // poZmianie is called after each payment changed.
    static Dokonczenie dokoncz(const KluczRozliczenia& k, const std::vector<std::string>& opis,
                               const std::function<void()>& poZmianie = {});
    // Read only: how many payments of opis stand as the plan leaves them (deleted, or written
    // with the planned amount), that is what a run cut short changed; nullopt when the table
    // cannot be read.
    static std::optional<int> zrobione(const KluczRozliczenia& k, const std::vector<std::string>& opis);
    // Called by przygotuj after each search for the document's payments, before their locks
    // (a test enters a payment there).
    static inline std::function<void()> poWyszukaniuZaplat;

    // The rule by which a row that is not the document's last gives up its paid amount
    // `zaplaconoWiersza` (in the document's currency `walutaDok`, at the row's rate
    // `kursWiersza`, the document's when 0) from the document's payments; see przygotuj.
    // Nothing is read but the document's rate where a rate is missing. For each payment changed:
    // its index, and deleted or its new amount in grosze (and currency, when that changes).
    struct Zaplata {
        Dziesietna kwota;
        std::string waluta;
        Dziesietna kurs;
        Data data;
    };
    struct ZmianaZaplaty {
        std::size_t zaplata = 0;
        bool usun = true;
        std::int64_t kwota = 0;
        std::optional<std::string> waluta;
    };
    static std::vector<ZmianaZaplaty> zmianyZaplat(const KluczRozliczenia& k, const std::string& walutaDok,
                                                   Dziesietna zaplaconoWiersza, Dziesietna kursWiersza,
                                                   const std::vector<Zaplata>& zaplaty, Dziesietna* zostalo = nullptr);

private:
    struct Zmiana;
    struct Stan;
    std::unique_ptr<Stan> s_;
};

// A row of a settlement schedule: 27 positions, read by the settlement module by position
// (1 year, 2 number, 3 to 9 the counterparty, 10 date, 11 settlement value, 12 its VAT,
// 13 payment form, 14 due date, 15 paid, 16 remarks, 17 notes, 18 document type,
// 19 settlement type, 20 currency, 21 to 23 value, paid and due in the currency, 24 to 26
// the WPISY, DZIENNIK and OBROTYD records merged, 27 sales representative).
using WierszTerminarza = Tablica;
using Terminarz = std::vector<WierszTerminarza>;

// The colours of a settlement list's row: the foreground stays the list's own, the
// background is a runtime RGB colour value.
struct KoloryWiersza {
    double tlo = 0;
};

class FunkcjeRozliczenia {
public:
    // ---- the current row ----
    static Dziesietna wartoscRozrachunku(bool wWalucie = false);
    static Dziesietna wartoscRozrachunkuWWalucie() { return wartoscRozrachunku(true); }
    // The VAT within the settlement value; 0 when the VAT is settled apart.
    static Dziesietna vatRozrachunku(bool wWalucie = false);
    // WARTOSC_Z; with a cut-off date the payments made by then, in złoty, from ZAPLATK of
    // the year given.
    static Dziesietna zaplacono(bool wWalucie = false, const Data& naDzien = {}, int rok = 0);
    static Dziesietna zaplaconoWWalucie() { return zaplacono(true); }
    static Dziesietna doZaplaty();
    static Dziesietna doZaplatyWWalucie();
    static bool niedoplata(const Data& naDzien = {}, int rok = 0);
    static bool nadplata(const Data& naDzien = {}, int rok = 0);
    static bool rozliczony(const Data& naDzien = {}, int rok = 0);
    static bool nieRozliczony(const Data& naDzien = {}, int rok = 0) { return !rozliczony(naDzien, rok); }
    // The sales representative of the counterparty, "   " when KLIENT does not hold it.
    static std::string PrzedstawicielHandlowy(const std::string& nazwaSkr);

    // ---- an accounting document by its key ----
    static Dziesietna doZaplatyDokument(const KluczRozliczenia& k);
    // The sum over the settlement rows of WPISY, then DZIENNIK; `waluta` gets the WALUTA of
    // the last such row and is left alone when there is none.
    static Dziesietna wartoscRozrachunkuDokumentu(const KluczRozliczenia& k,
                                                  std::optional<std::string>* waluta = nullptr);
    static Dziesietna wartoscRozrachunkuDokumentuWWalucie(const KluczRozliczenia& k);
    static Dziesietna wartoscRozrachunkuDokumentuTylkoZaksiegowana(const KluczRozliczenia& k,
                                                                   std::optional<std::string>* waluta = nullptr);
    static Dziesietna wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie(const KluczRozliczenia& k);
    // {net, gross} in the document's currency.
    static std::pair<Dziesietna, Dziesietna> wartoscNettoBruttoDokumentuWWalucie(const KluczRozliczenia& k);
    static Dziesietna zaplaconoZaDokument(const KluczRozliczenia& k);
    static Dziesietna zaplaconoZaDokumentWWalucie(const KluczRozliczenia& k);
    static std::string walutaDokumentu(const KluczRozliczenia& k);
    static int typRozliczeniaDokumentu(const KluczRozliczenia& k);

    // ---- a warehouse document ----
    // Its settlement value in its own currency, 0 when OBROTYD does not hold it.
    static Dziesietna wartoscRozrachunkuDokumentuMagazynowego(int rok, const std::string& symbol, double miesiac,
                                                              double numer);
    // The currency of a company account (KONTAB), "" when it is not registered.
    static std::string walutaKonta(const std::string& konto);

    // ---- correction chains ----
    // For a correction: the values (paid amounts), in the document's currency, of the
    // document it corrects and of the corrections of that document issued no later and met
    // before it, over the years from the corrected document's on; 0 when it is not found.
    static Dziesietna wartoscRozrachunkuZPoprzednichFaktur(int rok, const std::string& symbol, double miesiac,
                                                           double numer);
    static Dziesietna zaplaconoZPoprzednichFaktur(int rok, const std::string& symbol, double miesiac, double numer);

    // ---- payments ----
    // Writes the paid amount WARTOSC_Z of the current DZIENNIK/WPISY row as one payment of
    // ZAPLATK of the year (default RokKsiegowy), dated by ustalDateZaplatyWedlugDokumentu;
    // nothing when it is zero. The caller's work area is selected again.
    static void wprowadzZaplateDoDokumentu(std::optional<int> rok = std::nullopt);
    // Removes from ZAPLATK of the year (default RokKsiegowy) the payments recorded against the
    // document in the current row: all of them (an empty one too) when the caller deletes the
    // row (usuwany) and it is the document's last settlement row; else up to its paid amount WARTOSC_Z, first one
    // payment of the whole amount dated on the document date, then one payment per pass for as long as any is left, a
    // larger one reduced to what remains, or deleted when nothing of it remains (a foreign document's paid amount taken
    // in złoty at the row's rate exactly, rounded once where a payment is reduced, so what stays does not depend on
    // the order). Then the paid amounts are brought up to date. False, after
    // telling the user, when a payment could not be deleted or reduced (held by another workstation). The caller's work
    // area is selected again.
    static bool usunZaplateDoDokumentu(std::optional<int> rok = std::nullopt, bool usuwany = false);
    // What the user is told when a payment to delete is held by another workstation.
    static std::string zaplatyZajete(const std::string& numer);
    // Sums the document's payments, each in the document's currency, and spreads the sum over
    // the document's rows of DZIENNIK, then WPISY, that take part in settlement (ROZL_TYP not
    // empty), each up to its settlement value in that currency; an overpayment lands on the
    // first such row. The rows are locked before the payments are read and found again under
    // the locks (a row added meanwhile locked too; a row held elsewhere waited for up to
    // czekanieNaWiersz; still held, the user is told and nothing is written). While another
    // workstation's all-years run holds the year, the user is told and the recompute waits for
    // its end (up to czekanieNaAktualizacje).
    static void aktualizujZaplacono(const std::string& nazwaSkr, const std::string& numer, const Data& data, int rok);
    // The current row's share of the amount still to spread (at most its settlement value);
    // answers what is left.
    static Dziesietna aktualizujZaplaconoDlaDokumentu(Dziesietna kwota);
    // Adds the overpayment to the current row's paid amount; answers 0.
    static Dziesietna nadplataDlaDokumentu(Dziesietna kwota);
    // On the user's confirmation, aktualizujZaplacono for every document of every year, the
    // newest year first, under a wait window; in the network version inside the section
    // named below. KatalogDanych is pointed at each year and restored on every way out. Each
    // year's payments are read in one query and its rows walked once, under both tables' locks
    // when no row is held elsewhere; the waits for rows other workstations hold add up to
    // czekanieNaWiersz at most, and documents still held are named at the end. False when
    // declined, refused, broken off or not finished (the user is told).
    static bool aktualizujZaplaconoWszystkichDokumentow();
    // Called by the all-years run once a year's tables are open ("otwarte") and once they are
    // locked whole ("zablokowane"), before they are read (a test appends a row there).
    static inline std::function<void(const char* etap)> punktAktualizacjiRoku;
    // Called by a recompute once it holds every row it writes, before it reads the payments (a
    // test holds them there).
    static inline std::function<void()> poZablokowaniuWierszy;
    // Whether another workstation's all-years run is under way (never this program's own).
    static bool aktualizacjaZaplatNaInnymStanowisku();
    // Locks the current row of the current work area, a row of document k, waiting for it as a
    // recompute waits for a row it writes (up to czekanieNaWiersz): nothing when it is held now;
    // else, the wait run out, who holds it: another program's recompute of the document or
    // all-years run, or a user.
    enum class TrzymajacyWiersz { Uzytkownik, Przeliczenie, AktualizacjaWszystkich };
    static std::optional<TrzymajacyWiersz> zablokujWierszDokumentu(const KluczRozliczenia& k);
    static inline std::chrono::milliseconds czekanieNaWiersz{10000};
    // How long aktualizujZaplacono waits for another workstation's all-years run to end.
    static inline std::chrono::milliseconds czekanieNaAktualizacje{30 * 60 * 1000};
    static constexpr const char* sekcjaAktualizacjiZaplat = "AktualizacjaZaplaconychDokumentow";

    // ---- schedules ----
    // The open documents of the window of years ending with the reference date's (today's
    // when empty): the booked and entered accounting documents, then, without a reference
    // date and unless the option says "nie", the warehouse documents not yet booked; one row
    // per document, settled ones left out. An empty short name takes every counterparty.
    // The caller's work area is selected again.
    static Terminarz przygotujTerminarzZobowiazanWPamieci(const std::string& nazwaSkr = "", const Data& naDzien = {});
    // In December the window reaches the next year. The kind "Faktura" leaves out invoices not
    // yet due when the company asks for that.
    static Terminarz przygotujTerminarzNaleznosciWPamieci(const std::string& nazwaSkr = "", const Data& naDzien = {},
                                                          const std::string& rodzaj = "");
    // Whether the current DZIENNIK/WPISY record belongs in the schedule, paid amounts as of
    // the reference date (of today's WARTOSC_Z when it is empty), from ZAPLATK of `rok`.
    static bool uwzglednijWTerminarzuZobowiazan(const Data& naDzien, int rok);
    static bool uwzglednijWTerminarzuNaleznosci(const Data& naDzien, int rok, const std::string& rodzaj = "");
    // The years with data that a schedule for the year (default RokKsiegowy) covers.
    static std::vector<int> wybierzLataDoPrzygotowania(std::optional<int> rok = std::nullopt);
    // The delivery date for a sales document whose VAT follows it (EwidencjaVat:metoda 1),
    // else the document date; what is not given is read from the current record.
    static Data ustalDateZaplatyWedlugDokumentu(std::optional<Data> data = std::nullopt,
                                                std::optional<Data> dataDostawy = std::nullopt,
                                                std::optional<double> rejestr = std::nullopt);

    // ---- due dates, payment dates, delays, colours ----
    // From the payment form of FZAPLATY (when neither method nor days is given), or the
    // method (0 calendar days, 1 working days Monday to Friday) and the days given.
    static Data obliczTerminZaplaty(const Data& od, const std::optional<std::string>& forma,
                                    std::optional<int> metoda = std::nullopt, std::optional<int> dni = std::nullopt);
    // The date of the last payment when the payments cover the booked document, else empty.
    static Data dataZaplaty(const KluczRozliczenia& k);
    // The days past the due date until paid in full (until today when not), 0 to 9999.
    static int opoznienie(const KluczRozliczenia& k);
    // The row's colours when the current record is under- or overpaid.
    static std::optional<KoloryWiersza> colorBlock();

    // FunkcjeRozliczenia() and its methods by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
