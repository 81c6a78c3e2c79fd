#pragma once
// The table engine of a table kept on the SQL server. Opened as a table file would be (by the
// path its file has), it gives the rows of that year (a per-year table) and of the data root's
// company. A record's number is its row's "JX_RECNO" less the year's first row's (so a year
// moved to the server is numbered 1.. as its file was; rows of other years or companies between
// are numbers without a row, read as deleted records). Opening reads only the year's first and
// last row number (from an index); rows are read when an area reaches them. Records are kept in this process in the
// DBF layout, encoded by a private scratch table of the catalogue's structure (which also
// holds the memo texts read), kept in the system's memory file system where there is one, so
// that reading needs no room on the disk. Writes go to the server at once, stamped with the
// year and the company; a deleted record is deleted there.
//
// Locks are the server's advisory locks of this process's session, keyed by the table and the
// row: a record lock takes the row's key exclusively and the table's key (row 0) shared; a
// table lock (and an exclusive open) takes the table's key exclusively. Other processes are
// refused like other programs on a DBF file; areas of this process are told apart in-process.

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SilnikTabeli.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace jx {

class SilnikTabeliSql : public SilnikTabeli {
public:
    // The server engine for the table at this path when the catalogue table is kept on the
    // server (XDLISSQLTABLE), else nullptr. Connects when needed; a failure is the runtime error.
    static std::shared_ptr<SilnikTabeli> dla(const std::filesystem::path& plik, TrybOtwarcia tryb);

    // The rows a native query chose (by JX_RECNO, in that order), of any year: the area of the
    // query, written through to the server. A row keeps its year when written; an appended row
    // takes the current accounting year and the company.
    static std::shared_ptr<SilnikTabeli> wybraneWiersze(const OpisTabeli& opis,
                                                        const std::vector<std::int64_t>& wiersze);

    SilnikTabeliSql(const OpisTabeli& opis, const std::filesystem::path& sciezka, int rok, TrybOtwarcia tryb);
    SilnikTabeliSql(const OpisTabeli& opis, const std::vector<std::int64_t>& wiersze);
    ~SilnikTabeliSql() override;

    const std::filesystem::path& sciezka() const override { return sciezka_; }
    const std::vector<PoleTabeli>& pola() const override;
    TabelaDbf* ukladRekordu() override { return wzor_.get(); }
    int pozycjaPola(std::string_view nazwa) const override;
    bool wylaczny() const override { return tryb_ == TrybOtwarcia::Wylaczny; }
    std::size_t dlugoscRekordu() const override;
    const KodowanieZnakow& kodowanie() const override;

    std::uint32_t liczbaRekordow() const override;
    std::uint32_t odswiezLiczbeRekordow() override;
    void czytajRekord(std::uint32_t numer, char* bufor) override;
    std::uint32_t czytajRekordy(std::uint32_t numer, std::uint32_t ile, char* bufor) override;
    std::optional<std::uint32_t> czytajKolumnyRekordow(std::uint32_t numer, std::uint32_t ile,
                                                       const std::vector<int>& kolumny, char* bufor) override;
    void zapiszRekord(std::uint32_t numer, const char* bufor) override;
    std::uint32_t dopiszRekord(const char* bufor, const void* kto) override;

    Wartosc wartosc(const char* rekord, int pozycja) override;
    void ustawWartosc(char* rekord, int pozycja, const Wartosc& w) override;
    const std::vector<char>& pustyRekord() const override;

    bool zablokujRekord(std::uint32_t numer, const void* kto, bool czekaj) override;
    void odblokujRekord(std::uint32_t numer, const void* kto) override;
    bool maBlokadeRekordu(std::uint32_t numer, const void* kto) const override;
    bool zablokujPlik(const void* kto, bool czekaj) override;
    void odblokujPlik(const void* kto) override;
    bool maBlokadePliku(const void* kto) const override;
    void odblokujRekordy(const void* kto) override;
    void odblokujWszystko(const void* kto) override;
    bool oddanaPoOdmowie(std::uint32_t numer, const void* kto) override;
    // The record and table locks the refused action czynnosc took on this thread in every
    // table of the server this process has open, given back (TabelaDbf::zakonczCzynnosc).
    static void oddajBlokadyCzynnosciWszystkich(std::uint64_t czynnosc);
    std::vector<std::uint32_t> zablokujRekordy(const std::vector<std::uint32_t>& numery, const void* kto) override;
    void zapiszPoleRekordow(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci) override;
    std::vector<std::uint32_t> zapiszPoleRekordowJesli(int pozycja,
                                                       const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                                       const std::vector<Wartosc>& byly) override;

    std::uint64_t wersja() const override { return wersja_.load(); }
    // The rows kept from earlier reads are read again from the server from now on: another
    // workstation may have committed rows since, also with numbers below those read.
    void poczatekPrzejscia() override;
    void przeczytajNaprzod(const std::vector<std::uint32_t>& numery) override;

    const OpisTabeli& opis() const { return opis_; }
    // The scratch table of the catalogue's structure the records are encoded by.
    TabelaDbf& wzor() { return *wzor_; }
    // The rows of a native query (their order is the query's), not those of a year.
    bool wybrane() const { return wybrane_; }
    // The condition choosing this engine's rows on the server (the company, the year), its
    // values appended to parametry.
    std::string warunekWierszy(std::vector<std::optional<std::string>>& parametry) const;
    // The company's rows of every year, by the same index (its value appended to parametry).
    std::string warunekFirmy(std::vector<std::optional<std::string>>& parametry) const;
    // The same rows as ranges of the index on (firma_id, rok), each with the same parameters
    // (appended once): one, or for company 0 (year 0) also its rows stored without a number
    // (year). A walk in a key's order asks each range by itself and merges them.
    std::vector<std::string> zakresyWierszy(std::vector<std::optional<std::string>>& parametry) const;
    // The record number of a server row, reading rows other programs appended since; 0 when
    // the row is none of this engine's.
    std::uint32_t numerWiersza(std::int64_t recno);
    // The server row of a record.
    std::int64_t wiersz(std::uint32_t numer) const;
    // The columns a row is read by (after jx_recno), and a row of a result read by them from
    // column k0 on, kept as the record of that number (an order's page hands its rows over).
    std::string kolumnyWiersza() const;
    void zapamietaj(std::int64_t recno, const WynikSql& w, int r, int k0);

private:
    void dociagnij(const std::string& warunek, const std::vector<std::optional<std::string>>& parametry,
                   std::uint32_t zastap);
    std::vector<std::optional<std::string>> wartosciRekordu(const char* bufor);
    void przygotujRobocze();
    bool przeniesMemoNaDysk(std::string& powod);
    std::string tenWiersz(std::vector<std::optional<std::string>>& parametry, const std::string& recno) const;
    std::string skrajnyWiersz(bool ostatni, std::vector<std::optional<std::string>>& parametry) const;
    void stempluj(std::vector<std::optional<std::string>>& w, bool dopisanie) const;
    bool stemplujRok(bool dopisanie) const { return !opis_.pojedyncza && (dopisanie || !wybrane_); }
    bool blokada(std::int64_t wiersz, bool wspolna, bool czekaj);
    bool zablokujICzytaj(std::uint32_t numer);
    void zwolnij(std::int64_t wiersz, bool wspolna);
    // Both field writes of many records; byly, when given, is the value each must still hold.
    std::vector<std::uint32_t> zapiszPola(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                          const std::vector<Wartosc>* byly);

    OpisTabeli opis_;
    std::filesystem::path sciezka_;
    std::filesystem::path robocze_;
    std::filesystem::path naDysku_; // the memo file's folder once memory had no room for it
    std::shared_ptr<TabelaDbf> wzor_;
    int rok_;
    long firma_;
    TrybOtwarcia tryb_;
    bool wybrane_ = false; // the rows of a native query, not those of a year
    std::string klucz_;    // the advisory-lock key text of the table
    mutable std::recursive_mutex blokada_;
    std::vector<std::int64_t> recno_; // the rows of a native query (wybrane_)
    std::vector<std::vector<char>> wiersze_;
    std::map<std::uint32_t, const void*> rekordy_;
    // A year's rows (not wybrane_): record n is the row baza_ + n; baza_ is the year's first
    // row less one, unknown (-1) until the year has a row; liczba_ the last row's number.
    std::int64_t baza_ = -1;
    std::uint32_t liczba_ = 0;
    // A row is read when an area reaches it, with the year's next rows, and kept here (dropped
    // wholesale past a bound); znane_ holds the ranges of numbers read whole (od -> do): a
    // number there without a row is no row of the year (a deleted record).
    std::map<std::uint32_t, std::vector<char>> pamiec_;
    std::map<std::uint32_t, std::uint32_t> znane_;
    bool znany(std::uint32_t numer) const;
    std::vector<char>& miejsce(std::uint32_t numer);
    std::vector<char> rekordZ(const WynikSql& w, int r, int k0);
    void ustawPoleZSerwera(char* rekord, int pozycja, const WynikSql& w, int r, int k);
    void przeczytajZakres(std::uint32_t od, std::uint32_t ile);
    void zapomnij();
    const void* plik_ = nullptr;
    // The action each lock was taken in (TabelaDbf::biezacaCzynnosc), and the record locks
    // given back for a refused one (told once to the area).
    std::map<std::uint32_t, std::uint64_t> czynnosci_;
    std::uint64_t czynnoscPliku_ = 0;
    std::set<std::pair<std::uint32_t, const void*>> oddanePoOdmowie_;
    void oddajBlokadyCzynnosci(std::uint64_t czynnosc);
    std::atomic<std::uint64_t> wersja_{0};
};

// Installs the choice of engine that serves tables kept on the server (the program's
// start-up does it with the SQL manager's registration).
void zainstalujSilnikSql();

} // namespace jx
