#pragma once
// Work areas: numbered, selectable views of open tables, each with its current record.
// They belong to the thread that opened them (the runtime's model); PulaZbiorow is the
// thread's set of areas and answers compiled expressions' field reads (DostepDoPol).
//
// Reading moves through records in an order (natural order unless an index order is
// installed) and passes over deleted records. Writing changes the area's copy of the
// record; the copy reaches the file, under the record's lock, when the area moves, the
// lock is released, the area is closed, or zapisz() is called.

#include "CzytanieWTle.h"
#include "DostepDoPol.h"
#include "TabelaDbf.h"
#include "Wartosc.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jx {

class ObszarRoboczy;

// Notifications for what keeps other files in step with a table (index maintenance).
class ObserwatorObszaru {
public:
    virtual ~ObserwatorObszaru() = default;
    // A record's bytes (a new record's, when appending) are about to be written.
    virtual void przedZapisemRekordu(ObszarRoboczy& obszar) { (void)obszar; }
    // A write announced by przedZapisemRekordu failed before poZapisieRekordu ended.
    virtual void poNieudanymZapisie(ObszarRoboczy& obszar) { (void)obszar; }
    // A record's bytes reached the file; the writer still holds its lock. przed is empty
    // for a newly appended record (in a table file it stands deleted until its first write
    // brings its fields), po for one appended and taken away again.
    virtual void poZapisieRekordu(ObszarRoboczy& obszar, std::uint32_t numer, std::span<const char> przed,
                                  std::span<const char> po)
    {
        (void)obszar, (void)numer, (void)przed, (void)po;
    }
    // The area is about to release its file lock (its last write is already in the file).
    virtual void przedZwolnieniemPliku(ObszarRoboczy& obszar) { (void)obszar; }
    // The area is about to close its table (its last writes are already in the file).
    virtual void przedZamknieciem(ObszarRoboczy& obszar) { (void)obszar; }
};

// The order in which an area walks its records; record number 0 means "none". The area
// itself passes over deleted records. Without one the area walks in record-number order.
class PorzadekRekordow {
public:
    PorzadekRekordow() = default;
    PorzadekRekordow(const PorzadekRekordow&) = delete; // numerTagu_ may point into the order itself
    PorzadekRekordow& operator=(const PorzadekRekordow&) = delete;
    virtual ~PorzadekRekordow() = default;
    virtual std::uint32_t pierwszy(ObszarRoboczy& obszar) = 0;
    virtual std::uint32_t ostatni(ObszarRoboczy& obszar) = 0;
    virtual std::uint32_t nastepny(ObszarRoboczy& obszar, std::uint32_t numer) = 0;
    virtual std::uint32_t poprzedni(ObszarRoboczy& obszar, std::uint32_t numer) = 0;
    // True while the order is the record order: the area then steps to the next and previous
    // record itself (as without an order) and reads records in blocks. Read inline at every
    // step, from where the order keeps the number of its tag (0: the record order).
    bool kolejnoscRekordow() const { return numerTagu_ && *numerTagu_ == 0; }
    // The bytes of record numer when the order has just read them (and nothing was written
    // since), so the area does not read the record again; nullptr otherwise.
    virtual const char* przeczytany(ObszarRoboczy& obszar, std::uint32_t numer)
    {
        (void)obszar, (void)numer;
        return nullptr;
    }

protected:
    // The number of the order's tag where the order keeps it; nullptr: never the record order.
    const int* numerTagu_ = nullptr;
};

class ObszarRoboczy {
public:
    ObszarRoboczy(int numer, std::string alias, std::shared_ptr<SilnikTabeli> tabela);
    ~ObszarRoboczy(); // closes (writes what is pending, releases the area's locks)
    ObszarRoboczy(const ObszarRoboczy&) = delete;
    ObszarRoboczy& operator=(const ObszarRoboczy&) = delete;

    int numer() const { return numer_; }
    const std::string& alias() const { return alias_; }
    SilnikTabeli& tabela() { return *tabela_; }
    const SilnikTabeli& tabela() const { return *tabela_; }
    // The open table itself, for another area of this thread on the same file.
    std::shared_ptr<SilnikTabeli> tabelaWspolna() const { return tabela_; }

    // ---- movement (GOTO, GOTOP, GOBOTTOM, SKIP) ----
    void idzDo(std::uint32_t numer); // goes to that record, deleted or not; past the end: EOF
    // The same with the record's bytes already read from the file by the caller.
    void idzDo(std::uint32_t numer, const char* rekord);
    void naPoczatek();
    void naKoniec();
    void pomin(long ile = 1);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // The current record's number; at EOF the number after the last record.
    std::uint32_t numerRekordu() const { return numer_rekordu_; }
    bool usuniety() const { return !eof_ && rekord_[0] == '*'; }
    // Records in the file, deleted ones included (LASTREC).
    std::uint32_t liczbaRekordow();
    // Records not deleted.
    std::uint32_t liczbaZywychRekordow();

    // ---- fields ----
    int pozycjaPola(std::string_view nazwa) const { return tabela_->pozycjaPola(nazwa); }
    bool maPole(std::string_view nazwa) const { return pozycjaPola(nazwa) >= 0; }
    std::size_t liczbaPol() const { return liczbaPol_; }
    // The value in the current record; at EOF the field's blank value. An unknown name
    // raises the runtime error naming the field and the table.
    Wartosc pole(std::string_view nazwa) const;
    // Inline: a walk calls it for every field of every row.
    Wartosc pole(int pozycja) const
    {
        if (static_cast<std::size_t>(pozycja) >= liczbaPol_) [[unlikely]] // a negative one too
            brakPola(pozycja);
        if (czesciowy_ && !kolumnaPrzejscia_[static_cast<std::size_t>(pozycja)]) [[unlikely]]
            dociagnijRekord();
        Wartosc w = uklad_->wartoscPola(rekord_, static_cast<std::size_t>(pozycja));
        if (w.jestUszkodzona()) [[unlikely]]
            nazwijUszkodzone(pozycja, w);
        return w;
    }
    // Changes the current record's copy. The area must hold the record's lock (or the
    // file lock, or the file exclusively); at EOF there is no record to write.
    void ustawPole(std::string_view nazwa, const Wartosc& wartosc);
    void ustawPole(int pozycja, const Wartosc& wartosc);
    // Writes the changed copy to the file now.
    void zapisz();

    // ---- records and locks ----
    // RECLOCK: true when the current record is locked for this area (re-read, so the area
    // sees what other programs wrote before). False at EOF or when someone else holds it.
    bool zablokujRekord();
    // FORCERECLOCK: waits as long as needed.
    void wymusBlokadeRekordu();
    bool maBlokadeRekordu() const;
    // RECUNLOCK: writes what is pending and releases the area's record locks.
    void odblokujRekordy();
    // Called once a RECLOCK was refused (czeka) and again once the area holds a record, lets its
    // locks go or closes after that (!czeka): a layer above marks the wait where programs that
    // take a record again and again can see it and let the waiting user in first. None: nothing.
    static inline void (*poProbieBlokady)(ObszarRoboczy& obszar, bool czeka) = nullptr;
    // Drops the current record's changes not yet written, so it is as read or last written
    // (a change refused half-way is then never written in part).
    void porzucZmiany();
    bool zablokujPlik(bool czekaj);
    void odblokujPlik();
    // RECAPPEND: appends a blank record, makes it current and leaves it locked; the area's
    // earlier record locks end (after their pending writes).
    void dopisz();
    // Named values of a row, in the order they are put into it.
    using WartosciWiersza = std::vector<std::pair<std::string, Wartosc>>;
    // Each value put into a copy of a blank record as a write would put it: the text of the
    // first that does not fit its column (its code page, width or range; a column the table
    // lacks), nothing when all fit. No record is written (a long text of a table file may
    // leave its bytes in the memo file, which no record then points to).
    std::optional<std::string> sprawdzWartosci(const WartosciWiersza& wartosci) const;
    // Appends a record that holds its values from its first write: they are put into the new
    // record's bytes first, so a value that does not fit refuses the append (throws, naming
    // the field) before anything is written; then the record goes into the table whole, in one
    // write (on the server one statement with its fields), current and locked as dopisz leaves it.
    void dopiszZWartosciami(const WartosciWiersza& wartosci);
    // Marks the current record deleted (the caller holds its lock).
    void usun();
    // Writes the field in many records at once (a batch of a long run): the area's earlier
    // record locks end, then each record is locked without waiting (and read again), written
    // and let go with the others. A record another holds is left as it was and given back;
    // one deleted meanwhile is passed over. On the server a batch is a few statements, not a
    // few a record. The area stands on the first record afterwards (EOF when there is none).
    std::vector<std::uint32_t> zapiszPoleRekordow(std::string_view pole,
                                                  const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci);
    // As zapiszPoleRekordow, but a record is written only while its field, read again under its
    // lock, still holds byly[i] (that of wartosci[i]); those changed or deleted meanwhile are
    // given back in pominiete.
    struct ZapisPol {
        std::vector<std::uint32_t> zajete, pominiete;
    };
    ZapisPol zapiszPoleRekordowJesli(std::string_view pole,
                                     const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                     const std::vector<Wartosc>& byly);

    // ---- hooks for the index engine ----
    void dodajObserwatora(std::shared_ptr<ObserwatorObszaru> obserwator);
    void usunObserwatora(const ObserwatorObszaru* obserwator);
    // nullptr brings back the natural order.
    void ustawPorzadek(std::unique_ptr<PorzadekRekordow> porzadek);
    PorzadekRekordow* porzadek() const { return porzadek_.get(); }
    // The order asked for when the table was opened (kept for the index engine).
    Wartosc zamowionyPorzadek;

    // Record bytes of the current record (deleted flag first).
    std::span<const char> rekord() const
    {
        if (czesciowy_) dociagnijRekord();
        return {rekord_, bufor_.size()};
    }

    // The columns a walk in record order reads (empty: all). Where the engine reads a page of
    // them for less than whole rows, the walk reads only these; a record so read is read
    // whole at its first other use (another field, its bytes, a change), so no read is wrong.
    void ustawKolumnyPrzejscia(const std::vector<int>& kolumny);

private:
    ZapisPol zapiszPola(std::string_view pole, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                        const std::vector<Wartosc>* byly);
    bool trzyma(int pozycja, const Wartosc& w) const;
    void czytaj(std::uint32_t numer, bool swiezy);
    bool czytajZBloku(std::uint32_t numer);
    bool trzymanyRekordem(std::uint32_t numer) const;
    void porzucBloki();
    bool wezBlokDalszy(std::uint32_t numer);
    void zlecBlokDalszy();
    void ustawEof();
    // The current record, read in part by a walk, read whole into bufor_.
    void dociagnijRekord() const;
    // Copies a record read in place into bufor_ before it is changed.
    void rekordDoBufora();
    void sprawdzZapis() const;
    // Appends the bytes `zapisany` (current and locked for this area, the earlier locks ended),
    // the area holding `biezacy` as the record's values.
    void dopiszRekord(const std::vector<char>& zapisany, const std::vector<char>& biezacy);
    // Removes the record just appended (its first value was refused) and releases its lock.
    void cofnijDopisanie();
    // Within a handler of what the index files refused of record n, just appended: takes it
    // back and throws again (what was refused, and why the record stayed when it could not go).
    [[noreturn]] void cofnijNieprzyjety(std::uint32_t n);
    [[noreturn]] void brakPola(int pozycja) const;
    // A damaged number field of the current record, its refusal made to name the row too. Out
    // of line: a replacement of the value written into pole would make it too big to inline.
    void nazwijUszkodzone(int pozycja, Wartosc& w) const;
    // A write told to the observers before and, when it fails, after.
    template <class F> void zapiszObserwowane(F&& zapis);
    std::uint32_t nastepny(std::uint32_t numer);
    std::uint32_t poprzedni(std::uint32_t numer);
    std::uint32_t pierwszy();
    std::uint32_t ostatni();
    void zamknij();
    // The observers hear of the file lock's release; on a path already failing (cicho) what
    // fails here is not reported over the first error.
    void przedZwolnieniemPliku(bool cicho);

    int numer_;
    std::string alias_;
    std::shared_ptr<SilnikTabeli> tabela_;
    TabelaDbf* uklad_;      // reads the record bytes of tabela_ into values
    std::size_t liczbaPol_; // the table's fields never change while it is open
    // The record as changed here, or as read when not read in place; mutable with rekord_ and
    // czesciowy_, since a record read in part is read whole on a read of another field.
    mutable std::vector<char> bufor_;
    // The current record's bytes: in bufor_, or in place in the block read ahead (until the
    // area moves or changes the record).
    mutable const char* rekord_ = nullptr;
    mutable bool czesciowy_ = false;     // rekord_ holds only the walk's columns
    std::vector<char> kolumnaPrzejscia_; // by position: a column the walk reads
    std::vector<int> kolumnyPrzejscia_;  // the same as a list (empty: all)
    std::vector<char> oryginal_;         // the record as read, for the observers
    std::uint32_t numer_rekordu_ = 0;
    bool eof_ = true;
    bool bof_ = false;
    bool zmieniony_ = false;
    std::uint32_t dopisany_ = 0; // the record this area appended and has not written a value to yet
    bool czeka_ = false;         // a RECLOCK of this area was refused and told to poProbieBlokady
    void koniecCzekania();
    // The record this area appended to a table file that stands deleted there until its first
    // write brings its fields.
    std::uint32_t niezapisany_ = 0;
    std::vector<std::shared_ptr<ObserwatorObszaru>> obserwatorzy_;
    std::unique_ptr<PorzadekRekordow> porzadek_;
    // Records read ahead while walking in natural order.
    std::vector<char> blok_;
    std::uint32_t blokOd_ = 0;
    std::uint32_t blokIle_ = 0;
    std::uint64_t blokWersja_ = 0;
    bool blokCzesciowy_ = false; // the block holds only the walk's columns
    // The block after it, read on the reading thread once a walk has gone on from one
    // block to the next; taken when the walk reaches it and nothing was written meanwhile.
    std::vector<char> blokDalej_;
    std::uint32_t dalejOd_ = 0;
    std::uint64_t dalejWersja_ = 0;
    CzytanieWTle czytanieDalej_; // last: waits for its read before the buffer goes
};

// The work areas of this thread. Area numbers start at 1; 0 means no area selected.
class PulaZbiorow : public DostepDoPol {
public:
    // This thread's pool; the first use installs it as the thread's field access.
    static PulaZbiorow& biezaca();

    // Opens the table file in the lowest free area and selects it; gives the area's
    // number. The alias is the file name without extension unless one is given. Throws
    // BladWykonania when the file cannot be opened.
    int otworz(const std::filesystem::path& plikDbf, TrybOtwarcia tryb = TrybOtwarcia::Wspolny, std::string alias = {});
    // The same over a table this thread has open already (no second look at the file).
    int otworz(std::shared_ptr<SilnikTabeli> tabela, std::string alias = {});
    // For a walk that only reads, in record order: the area gets no index files (none is looked
    // at or built for it); podlaczIndeksy gives them to it when it needs an order after all.
    int otworzBezIndeksow(const std::filesystem::path& plikDbf);
    // Inline: a compiled expression asks for its area at every field it reads.
    ObszarRoboczy* obszar(int numer) const
    {
        return numer > 0 && static_cast<std::size_t>(numer) < wgNumeru_.size() ? wgNumeru_[numer] : nullptr;
    }
    ObszarRoboczy* wybrany() const { return obszar(wybrany_); }
    int wybranyNumer() const { return wybrany_; }
    // Selecting a number with no table is allowed (nothing is then current).
    void wybierz(int numer) { wybrany_ = numer; }
    void zamknij(int numer);
    void zamknijWszystkie();
    std::vector<int> otwarte() const;

    // DostepDoPol
    int biezacyObszar() const override { return wybrany_; }
    int obszarAliasu(std::string_view alias) const override;
    std::uint64_t generacja(int obszar) const override;
    int pozycjaPola(int obszar, std::string_view pole) const override;
    Wartosc wartoscPola(int obszar, int pozycja) const override;
    void zapiszPole(int obszar, int pozycja, const Wartosc& wartosc) override;

    ~PulaZbiorow() override;

private:
    PulaZbiorow() = default;
    ObszarRoboczy& wymagany(int obszar) const;
    // The area takes number numer (nullptr: the number is free again) and a new generation.
    void ustawObszar(int numer, ObszarRoboczy* obszar);
    std::map<int, std::unique_ptr<ObszarRoboczy>> obszary_;
    // The same areas and their generations by number, looked up without a search.
    std::vector<ObszarRoboczy*> wgNumeru_;
    std::vector<std::uint64_t> generacje_;
    std::uint64_t licznik_ = 0;
    int wybrany_ = 0;
};

// PULAZBIOROW(): the pool whose zamknijWszystkie closes every open table.
inline PulaZbiorow& PULAZBIOROW()
{
    return PulaZbiorow::biezaca();
}

// Remembers the selected work area and selects it again when the scope ends, on every
// path (the "remember the work area ... select it again" of the program's flows).
class ZachowanieObszaru {
public:
    ZachowanieObszaru() : numer_(PulaZbiorow::biezaca().wybranyNumer()) {}
    ~ZachowanieObszaru() { PulaZbiorow::biezaca().wybierz(numer_); }
    ZachowanieObszaru(const ZachowanieObszaru&) = delete;
    ZachowanieObszaru& operator=(const ZachowanieObszaru&) = delete;
    int numer() const { return numer_; }

private:
    int numer_;
};

} // namespace jx
