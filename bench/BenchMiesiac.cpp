// A busy year: DZIENNIK of 2026 with 50,000 booked documents (about 4,170 a month, 500
// counterparties of 100 documents each) and a warehouse of 5,000 goods with 50,000 lines, in a
// temporary data root with the index files the program keeps. Each question beside SQLite
// answering it over the same rows in memory with the index a database would give it:
//   SumaMiesiacaXql      the month's sums of the tax book (PodatkowaKsiegaSumy, December)
//   SumaMiesiacaSqlite   SUM of the same columns over an index on (MIES_KS)
//   KontrahentXql        the documents of one counterparty (WHERE NAZWA_SKR=), counted
//   KontrahentSqlite     the same over an index on (NAZWA_SKR, DATA)
//   KontrahentOkresXql   one counterparty's documents of a quarter (NAZWA_SKR= AND DATA>= AND DATA<=)
//   KontrahentOkresSqlite the same over the same index
//   FifoXql              the FIFO batches of one goods item at the end of the year
//   FifoSqlite           the item's receipt lines newest first over an index on (MAGAZYN, INDEX)
//   Stosunek             every pair in one run; each "..._do_sqlite" counter is their time ratio
// Every pair is checked to give the same answer.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/KlasyMagazynu.h"

#include "IndeksyTabel.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "WydrukiKsiag.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

// The DBF tables and the SQLite tables are both filled from these counts and the small functions
// below, which derive a row from its number alone. That is why the two sides can be compared for
// equal answers: a rule changed here reaches both, while a rule written into just one side makes
// the pairs disagree.
constexpr int kRok = 2026;
constexpr int kDokumentow = 50'000;
constexpr int kKontrahentow = 500;
constexpr int kTowarow = 5'000;
constexpr int kLinii = 50'000;

std::string kontrahent(int i)
{
    return "KONTRAHENT " + std::to_string(i % kKontrahentow);
}

// Spreads the documents over the year in row order by integer division. Month 12 starts at i =
// 45,834 (45,834 * 12 / 50,000 = 11, plus 1) and runs to i = 49,999, so December holds 4,166
// documents. The largest product, 599,988, fits an int.
int miesiacDokumentu(int i)
{
    return 1 + i * 12 / kDokumentow;
}

Data dataDokumentu(int i)
{
    // The day stays within 1 to 28, so the date exists in February too.
    return Data(kRok, miesiacDokumentu(i), 1 + i % 28);
}

// Grosze of a document's column 7 (revenue) or 13 (cost).
std::int64_t groszeDokumentu(int i)
{
    // Whole grosze keep the sums exact. Amounts run from 100.00 (i % 9000 = 0) to 12,428.63 (i %
    // 9000 = 8999).
    return 10'000 + (i % 9000) * 137;
}

std::string indeksTowaru(int t)
{
    return "T" + std::to_string(t);
}

Data dataLinii(int i)
{
    // The division yields 0 to 364 days, so the first line falls on 1 January and the last on 31
    // December of this 365-day year, about 137 lines a day. The dates never go back as i grows.
    return Data(kRok, 1, 1) + i * 365 / kLinii;
}

// A warehouse line i: goods i % kTowarow, a receipt "PZ " of 5 units every third line, else
// an issue "WZ " of 1.
bool przychodLinii(int i)
{
    // i / kTowarow is the pass over the goods, 0 to 9, and one pass gives every item one line.
    // Passes 0, 3, 6 and 9 are receipts and the other six are issues, so each item ends with 4 * 5
    // - 6 = 14 units.
    return (i / kTowarow) % 3 == 0;
}

struct Dane {
    fs::path korzen;

    Dane()
    {
        // mkdtemp replaces the XXXXXX in place, so the path has to be a writable string, which
        // afterwards holds the real folder name.
        std::string wzor = (fs::temp_directory_path() / "jx-bench-miesiac-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        const fs::path folder = korzen / std::to_string(kRok);
        fs::create_directories(folder);
        // The tables are filled first and indexed afterwards, when both helpers have returned and
        // their exclusive handles are out of scope.
        dziennik(folder / "DZIENNIK.DBF");
        magazyn(folder);
        for (const char* tabela : {"DZIENNIK", "OBROTYT", "OBROTYD", "TOWAR"})
            XDLCREATEINDEXES((folder / (std::string(tabela) + ".DBF")).string(), Wartosc(), false, true);
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", kRok);
        ZmiennePubliczne::ustaw("KatalogDanych", folder.string() + "/");
        ZmiennePubliczne::ustaw("MagazynIMPP", 2);
        zarejestrujKlasyMagazynu();
    }
    ~Dane()
    {
        // The pool lets go of its tables before their folder is deleted. The error_code overload
        // of remove_all keeps a failed deletion from throwing out of a destructor that runs at
        // program exit.
        PULAZBIOROW().zamknijWszystkie();
        std::error_code e;
        fs::remove_all(korzen, e);
    }

    static void dziennik(const fs::path& plik)
    {
        TabelaDbf::utworz(plik, Katalog::tabela("DZIENNIK")->pola);
        auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
        const auto p = [&](const char* n) { return t->pozycjaPola(n); };
        // The address of kto, not its value, names the owner of the record locks: the same pointer
        // goes to every append and to the final unlock.
        const int kto = 0;
        for (int i = 0; i < kDokumentow; ++i) {
            std::vector<char> r = t->pustyRekord();
            // Two documents in three are costs. The same test chooses KSIEGA and the amount column
            // here and in the SQLite copy, so it has to change in both places.
            const bool koszt = i % 3 != 0;
            const Data d = dataDokumentu(i);
            t->ustawWartosc(r.data(), p("ROK"), kRok);
            t->ustawWartosc(r.data(), p("NAZWA_SKR"), kontrahent(i));
            t->ustawWartosc(r.data(), p("NUMER_DOK"), "FV " + std::to_string(i + 1) + "/" + std::to_string(kRok));
            t->ustawWartosc(r.data(), p("DATA"), d);
            t->ustawWartosc(r.data(), p("DZIEN"), d.dzien());
            t->ustawWartosc(r.data(), p("MIES_KS"), d.miesiac());
            t->ustawWartosc(r.data(), p("ROK_KS"), kRok);
            t->ustawWartosc(r.data(), p("KSIEGA"), koszt ? 13 : 7);
            t->ustawWartosc(r.data(), p("NAZWA_PEL"), "Przedsiębiorstwo Handlowo-Usługowe " + kontrahent(i));
            // The table takes zlotys where the SQLite copy keeps grosze: document 1 is a cost of
            // 10,137 grosze, written to K_13 as 101.37.
            t->ustawWartosc(r.data(), p(koszt ? "K_13" : "K_7"), static_cast<double>(groszeDokumentu(i)) / 100);
            t->dopiszRekord(r.data(), &kto);
        }
        t->odblokujWszystko(&kto);
    }

    static void magazyn(const fs::path& folder)
    {
        const int kto = 0;
        TabelaDbf::utworz(folder / "OBROTYT.DBF", Katalog::tabela("OBROTYT")->pola);
        TabelaDbf::utworz(folder / "OBROTYD.DBF", Katalog::tabela("OBROTYD")->pola);
        TabelaDbf::utworz(folder / "TOWAR.DBF", Katalog::tabela("TOWAR")->pola);
        // Running balance of each item, summed while its lines are written and then stored as STAN
        // on its card. fifoSqlite works out the same balance from the same lines, so the card and
        // the history have to agree.
        std::vector<double> stany(kTowarow, 0);
        {
            auto t = TabelaDbf::otworz(folder / "OBROTYT.DBF", TrybOtwarcia::Wylaczny);
            auto d = TabelaDbf::otworz(folder / "OBROTYD.DBF", TrybOtwarcia::Wylaczny);
            // Ten lines a document.
            for (int i = 0; i < kLinii; ++i) {
                const bool przychod = przychodLinii(i);
                const int numer = i / 10 + 1;
                std::vector<char> w = t->pustyRekord();
                const auto pole = [&](const char* p, const Wartosc& v) {
                    t->ustawWartosc(w.data(), t->pozycjaPola(p), v);
                };
                pole("ROK", kRok);
                pole("SYMBOL", przychod ? "PZ " : "WZ ");
                pole("MIESIAC", dataLinii(i).miesiac());
                pole("NUMER", numer);
                pole("ID", i + 1);
                pole("MAGAZYN", "01 ");
                pole("INDEX", indeksTowaru(i % kTowarow));
                pole("ILOSC", przychod ? 5 : 1);
                pole("CENA", 10 + (i % 100) / 10.0);
                pole("STAWKAVAT", 23);
                pole("DATA_DOK", dataLinii(i));
                t->dopiszRekord(w.data(), &kto);
                stany[static_cast<std::size_t>(i % kTowarow)] += przychod ? 5 : -1;
                // The first line of each ten also writes the document's header row to OBROTYD,
                // 5,000 headers in all.
                if (i % 10 == 0) {
                    std::vector<char> n = d->pustyRekord();
                    const auto np = [&](const char* p, const Wartosc& v) {
                        d->ustawWartosc(n.data(), d->pozycjaPola(p), v);
                    };
                    np("ROK", kRok);
                    np("SYMBOL", przychod ? "PZ " : "WZ ");
                    np("MIESIAC", dataLinii(i).miesiac());
                    np("NUMER", numer);
                    np("NAZWA_SKR", kontrahent(i));
                    np("DATA_DOK", dataLinii(i));
                    d->dopiszRekord(n.data(), &kto);
                }
            }
            t->odblokujWszystko(&kto);
            d->odblokujWszystko(&kto);
        }
        auto t = TabelaDbf::otworz(folder / "TOWAR.DBF", TrybOtwarcia::Wylaczny);
        for (int i = 0; i < kTowarow; ++i) {
            std::vector<char> w = t->pustyRekord();
            t->ustawWartosc(w.data(), t->pozycjaPola("MAGAZYN"), "01 ");
            t->ustawWartosc(w.data(), t->pozycjaPola("INDEX"), indeksTowaru(i));
            t->ustawWartosc(w.data(), t->pozycjaPola("TOWAR"), true);
            t->ustawWartosc(w.data(), t->pozycjaPola("STAN"), stany[static_cast<std::size_t>(i)]);
            t->ustawWartosc(w.data(), t->pozycjaPola("CENA_ZAK"), 10);
            t->dopiszRekord(w.data(), &kto);
        }
        t->odblokujWszystko(&kto);
    }
};

Dane& dane()
{
    // Built on the first call and shared by every benchmark of the run. Callers ask for it before
    // their timed loop, so the filling and indexing stay out of the results.
    static Dane d;
    return d;
}

// The SQLite floor: the same rows, the columns the questions read, an index serving each.
struct Sqlite {
    sqlite3* db = nullptr;
    sqlite3_stmt* suma = nullptr;
    sqlite3_stmt* kontr = nullptr;
    sqlite3_stmt* kontrOkres = nullptr;
    sqlite3_stmt* fifo = nullptr;

    Sqlite()
    {
        sqlite3_open(":memory:", &db);
        // The BEGIN at the end leaves a transaction open over both insert loops. Without it each
        // INSERT would commit on its own.
        sqlite3_exec(db,
                     "CREATE TABLE DZIENNIK (NAZWA_SKR TEXT, DATA TEXT, MIES_KS INTEGER, KSIEGA INTEGER,"
                     " K_7 INTEGER, K_13 INTEGER);"
                     "CREATE TABLE OBROTYT (ID INTEGER, MAGAZYN TEXT, [INDEX] TEXT, SYMBOL TEXT, ILOSC REAL,"
                     " CENA REAL, DATA_DOK TEXT);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* w = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DZIENNIK VALUES (?,?,?,?,?,?)", -1, &w, nullptr);
        for (int i = 0; i < kDokumentow; ++i) {
            const bool koszt = i % 3 != 0;
            const std::string k = kontrahent(i), d = dataDokumentu(i).dtos();
            // The strings die at the end of each pass, so SQLite has to take its own copy
            // (SQLITE_TRANSIENT). The literals bound in the second loop outlive the statement and
            // can be passed as SQLITE_STATIC.
            sqlite3_bind_text(w, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(w, 2, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(w, 3, miesiacDokumentu(i));
            sqlite3_bind_int(w, 4, koszt ? 13 : 7);
            // The column not used gets 0 rather than NULL, and both are integers, so SUM stays
            // exact integer arithmetic.
            sqlite3_bind_int64(w, 5, koszt ? 0 : groszeDokumentu(i));
            sqlite3_bind_int64(w, 6, koszt ? groszeDokumentu(i) : 0);
            sqlite3_step(w);
            sqlite3_reset(w);
        }
        sqlite3_finalize(w);
        sqlite3_prepare_v2(db, "INSERT INTO OBROTYT VALUES (?,?,?,?,?,?,?)", -1, &w, nullptr);
        for (int i = 0; i < kLinii; ++i) {
            const std::string t = indeksTowaru(i % kTowarow), d = dataLinii(i).dtos();
            sqlite3_bind_int(w, 1, i + 1);
            sqlite3_bind_text(w, 2, "01 ", -1, SQLITE_STATIC);
            sqlite3_bind_text(w, 3, t.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(w, 4, przychodLinii(i) ? "PZ " : "WZ ", -1, SQLITE_STATIC);
            sqlite3_bind_double(w, 5, przychodLinii(i) ? 5 : 1);
            sqlite3_bind_double(w, 6, 10 + (i % 100) / 10.0);
            sqlite3_bind_text(w, 7, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(w);
            sqlite3_reset(w);
        }
        sqlite3_finalize(w);
        // The indexes are created after the rows are in, so each is built once from the full table
        // instead of being updated on every insert.
        sqlite3_exec(db,
                     "COMMIT;"
                     "CREATE INDEX MIES ON DZIENNIK (MIES_KS);"
                     "CREATE INDEX KONTR ON DZIENNIK (NAZWA_SKR, DATA);"
                     "CREATE INDEX TOWAR ON OBROTYT (MAGAZYN, [INDEX])",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT SUM(K_7), SUM(K_13) FROM DZIENNIK WHERE MIES_KS=?", -1, &suma, nullptr);
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM DZIENNIK WHERE NAZWA_SKR=?", -1, &kontr, nullptr);
        // Equality on NAZWA_SKR and then a range on DATA follows the column order of the KONTR
        // index. Dates are compared as the text dtos gives, so that form has to sort in date
        // order.
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM DZIENNIK WHERE NAZWA_SKR=? AND DATA>=? AND DATA<=?", -1,
                           &kontrOkres, nullptr);
        // The index narrows the search to the item's ten lines; the receipts among them are then
        // picked out and sorted. ID settles the order of receipts of the same day.
        sqlite3_prepare_v2(db,
                           "SELECT ILOSC FROM OBROTYT WHERE MAGAZYN='01 ' AND [INDEX]=? AND SYMBOL='PZ '"
                           " ORDER BY DATA_DOK DESC, ID DESC",
                           -1, &fifo, nullptr);
    }
    ~Sqlite()
    {
        for (sqlite3_stmt* s : {suma, kontr, kontrOkres, fifo})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    // Grosze of columns 7 and 13 of the month.
    std::int64_t sumaMiesiaca(int miesiac)
    {
        sqlite3_bind_int(suma, 1, miesiac);
        sqlite3_step(suma);
        const std::int64_t w = sqlite3_column_int64(suma, 0) + sqlite3_column_int64(suma, 1);
        // The columns are read before the reset, which ends the current row. A statement that has
        // not been reset would refuse the next bind.
        sqlite3_reset(suma);
        return w;
    }
    double liczba(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        const double w = sqlite3_column_double(s, 0);
        sqlite3_reset(s);
        return w;
    }
    double kontrahenta(const std::string& k)
    {
        sqlite3_bind_text(kontr, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        return liczba(kontr);
    }
    double kontrahentaWOkresie(const std::string& k, const Data& od, const Data& doDnia)
    {
        sqlite3_bind_text(kontrOkres, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        // dtos() returns a temporary that is gone after this statement, so the copy made by
        // SQLITE_TRANSIENT is required. Both ends of the period are included.
        sqlite3_bind_text(kontrOkres, 2, od.dtos().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(kontrOkres, 3, doDnia.dtos().c_str(), -1, SQLITE_TRANSIENT);
        return liczba(kontrOkres);
    }
    // The stock of the item covered by its receipts newest first: the batches taken.
    double fifoTowaru(const std::string& indeks, double stan)
    {
        sqlite3_bind_text(fifo, 1, indeks.c_str(), -1, SQLITE_TRANSIENT);
        double partii = 0;
        // Stops at the receipt that brings the stock to zero or below: 14 units take 5, 5 and 4 of
        // the last 5, so three batches. A stock of zero or less gives 0 without running the query,
        // and if the receipts run out first, the batches found so far are returned.
        while (stan > 0 && sqlite3_step(fifo) == SQLITE_ROW) {
            stan -= sqlite3_column_double(fifo, 0);
            ++partii;
        }
        // The loop usually leaves with rows still unread, so the reset is what makes the statement
        // ready for the next call.
        sqlite3_reset(fifo);
        return partii;
    }
};

Sqlite& sqlite()
{
    static Sqlite s;
    return s;
}

// ---- the questions, each once --------------------------------------------------------------

std::int64_t sumaXql()
{
    const auto s = PodatkowaKsiegaSumy(12).sumy(false);
    // Items 0 and 6 of the sums stand for columns 7 and 13, the two that dziennik fills. The total
    // is compared with sumaMiesiaca in grosze.
    return s[0] + s[6];
}

std::int64_t sumaSqlite()
{
    return sqlite().sumaMiesiaca(12);
}

double kontrahentXql()
{
    // The array has to live until the query returns. {1} in the text is w[0]. Documents 123, 623,
    // 1123 and so on match, 100 in all.
    const Wartosc w[] = {Wartosc(kontrahent(123))};
    return XQLLICZBA("FROM DZIENNIK WHERE NAZWA_SKR={1}", Argumenty(w, 1));
}

double kontrahentSqlite()
{
    return sqlite().kontrahenta(kontrahent(123));
}

double kontrahentOkresXql()
{
    // The second quarter covers documents 12,500 to 24,999, of which 25 belong to this
    // counterparty (12,623 to 24,623).
    const Wartosc w[] = {Wartosc(kontrahent(123)), Wartosc(Data(kRok, 4, 1)), Wartosc(Data(kRok, 6, 30))};
    return XQLLICZBA("FROM DZIENNIK WHERE NAZWA_SKR={1} AND DATA>={2} AND DATA<={3}", Argumenty(w, 3));
}

double kontrahentOkresSqlite()
{
    return sqlite().kontrahentaWOkresie(kontrahent(123), Data(kRok, 4, 1), Data(kRok, 6, 30));
}

// The batches of goods T77 not counting the stock taken from before the year (none here).
double fifoXql()
{
    return static_cast<double>(
        FunkcjeMagazynu::stanFifo("01 ", indeksTowaru(77), PozycjaMagazynu::dzien(Data(kRok, 12, 31))).size());
}

double fifoSqlite()
{
    double stan = 0;
    // Steps through the item's own lines, 77, 5,077 up to 45,077, to get its closing stock of 14.
    // This small loop is part of the time measured for the SQLite side.
    for (int i = 77; i < kLinii; i += kTowarow)
        stan += przychodLinii(i) ? 5 : -1;
    return sqlite().fifoTowaru(indeksTowaru(77), stan);
}

// One question asked of both engines. Every answer is a whole number small enough for a double to
// hold exactly, which lets Stosunek compare the two with plain inequality.
struct Para {
    const char* nazwa;
    std::function<double()> xql, lite;
};

const std::vector<Para>& pary()
{
    // A static inside the function, because rejestruj already needs the list during static
    // initialisation. The order has to match the names in rejestruj, which are paired with it by
    // position.
    static const std::vector<Para> p = {
        {"suma_miesiaca", [] { return static_cast<double>(sumaXql()); },
         [] { return static_cast<double>(sumaSqlite()); }},
        {"kontrahent", kontrahentXql, kontrahentSqlite},
        {"kontrahent_okres", kontrahentOkresXql, kontrahentOkresSqlite},
        {"fifo", fifoXql, fifoSqlite},
    };
    return p;
}

void pytanie(benchmark::State& stan, std::size_t i, bool xql)
{
    // Both data sets are built before the loop so that their cost is not timed. Unlike Stosunek,
    // no question is asked beforehand, so whatever the first query costs extra is spread over the
    // timed iterations.
    dane();
    sqlite();
    const Para& p = pary()[i];
    double w = 0;
    for (auto _ : stan) {
        w = xql ? p.xql() : p.lite();
        benchmark::DoNotOptimize(w);
    }
    stan.counters["wynik"] = w;
}

void Stosunek(benchmark::State& stan)
{
    dane();
    sqlite();
    constexpr int kPowtorzen = 20;
    // Each table's index files proved against its rows once, before the clock runs.
    for (const Para& p : pary())
        p.xql();
    for (auto _ : stan)
        for (const Para& p : pary()) {
            double xql = 0, lite = 0;
            for (int n = 0; n < kPowtorzen; ++n) {
                // The two engines take turns within each repetition, so a slow spell of the
                // machine tends to touch both sides of the ratio. The comparison of answers comes
                // after the last clock reading and is not timed.
                const auto t0 = std::chrono::steady_clock::now();
                const double a = p.xql();
                const auto t1 = std::chrono::steady_clock::now();
                const double b = p.lite();
                const auto t2 = std::chrono::steady_clock::now();
                if (a != b) throw std::runtime_error(std::string("różne wyniki: ") + p.nazwa);
                xql += std::chrono::duration<double>(t1 - t0).count();
                lite += std::chrono::duration<double>(t2 - t1).count();
            }
            // Both totals cover the same 20 repetitions, so their ratio needs no scaling. The _ms
            // counter is the mean of one XQL query: a total of 0.1 s gives 5 ms.
            stan.counters[std::string(p.nazwa) + "_do_sqlite"] = xql / lite;
            stan.counters[std::string(p.nazwa) + "_ms"] = xql * 1000 / kPowtorzen;
        }
}

void rejestruj()
{
    // One name for each entry of pary(), in the same order: the loop runs to pary().size(), so a
    // new pair needs a new name here. The lambda captures i and xql by value because it runs long
    // after the loop has ended.
    const char* nazwy[] = {"SumaMiesiaca", "Kontrahent", "KontrahentOkres", "Fifo"};
    for (std::size_t i = 0; i < pary().size(); ++i)
        for (bool xql : {true, false})
            benchmark::RegisterBenchmark((std::string(nazwy[i]) + (xql ? "Xql" : "Sqlite")).c_str(),
                                         [=](benchmark::State& s) { pytanie(s, i, xql); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(xql ? 10 : 100);
    benchmark::RegisterBenchmark("Stosunek", Stosunek)->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The initialiser exists for its side effect: the comma expression runs rejestruj during static
// initialisation, so the benchmarks are registered before main starts. Only names and functions
// are set up then; the data waits for the first benchmark that runs.
const int zarejestrowane = (rejestruj(), 0);

} // namespace
