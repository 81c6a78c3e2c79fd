// Index files and point queries: a 200,000-row warehouse lines table with its tags.
//   BudowaIndeksow   every index file built from scratch (keys per second)
//   XqlPunktowe      "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", the
//                    table open in the thread as the program keeps it (and without, for comparison)
//   SqlitePunktowe   the same lookups in an in-memory SQLite table with an index on the same
//                    columns, through a prepared statement
//   DbseekPunktowe   the same lookups through DBSEEK on the document tag of an open area
//   Stosunek         every lookup loop in one run; the counters are time ratios: "xql_do_sqlite",
//                    "dbseek_do_sqlite" and "zamknieta_do_otwartej" (the table not yet open
//                    against open). The loop without an open table is run once untimed first,
//                    so that it finds the index pages read, as the open loop after it does (a
//                    table closed by its last area is kept with its index files, as the program
//                    keeps it)
//   ZmianaKlucza     a row's document number changed through a work area (record lock, record
//                    write, every index file brought in step), the table shared
//   DopisanieWiersza a row appended and filled the same way

#include "IndeksyTabel.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr int kWierszy = 200'000;
constexpr int kZapytan = 100'000;

const char* const kSymbole[] = {"PZ ", "WZ ", "FA ", "PA ", "MM+", "RW "};

struct Wiersz {
    int rok, miesiac, numer;
    std::string symbol, magazyn, index;
    Data data;
    double ilosc, cena;
};

Wiersz wiersz(int i)
{
    // Documents of four lines each, of six kinds, over the twelve months of the year whose
    // file this is.
    const int dokument = i / 4;
    Wiersz w;
    w.rok = 2024;
    w.symbol = kSymbole[dokument % 6];
    w.miesiac = 1 + (dokument / 6) % 12;
    w.numer = dokument / 72 + 1;
    w.magazyn = "M0" + std::to_string(1 + i % 3);
    w.index = "TOWAR-" + std::to_string((i * 7919) % 5000);
    w.data = Data(w.rok, w.miesiac, 1 + i % 28);
    w.ilosc = 1 + i % 50;
    w.cena = (i % 10000) / 100.0;
    return w;
}

const std::vector<IndeksTabeli> kTagi = {
    {"DOKUMENT", "STR(ROK,4)+SYMBOL+STR(MIESIAC,2)+STR(NUMER,6)"},
    {"TOWAR", "MAGAZYN+INDEX+DTOS(DATA_DOK)"},
    {"DATA", "DTOS(DATA_DOK)"},
};

// The data root with the table, made once for the whole run.
struct Dane {
    fs::path korzen;
    fs::path plik;
    Dane()
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        fs::create_directories(korzen / "2024");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ustawTagiTabeli("OBROTYT", kTagi);
        plik = korzen / "2024" / "OBROTYT.DBF";
        TabelaDbf::utworz(plik, {{"ROK", 'N', 4, 0},
                                 {"SYMBOL", 'C', 3, 0},
                                 {"MIESIAC", 'N', 2, 0},
                                 {"NUMER", 'N', 6, 0},
                                 {"MAGAZYN", 'C', 3, 0},
                                 {"INDEX", 'C', 20, 0},
                                 {"DATA_DOK", 'D', 8, 0},
                                 {"ILOSC", 'N', 12, 3},
                                 {"CENA", 'N', 12, 2},
                                 {"NAZWA", 'C', 40, 0}});
        auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
        std::vector<char> r = t->pustyRekord();
        for (int i = 0; i < kWierszy; ++i) {
            const Wiersz w = wiersz(i);
            std::fill(r.begin(), r.end(), ' ');
            t->ustawWartosc(r.data(), 0, w.rok);
            t->ustawWartosc(r.data(), 1, w.symbol);
            t->ustawWartosc(r.data(), 2, w.miesiac);
            t->ustawWartosc(r.data(), 3, w.numer);
            t->ustawWartosc(r.data(), 4, w.magazyn);
            t->ustawWartosc(r.data(), 5, w.index);
            t->ustawWartosc(r.data(), 6, w.data);
            t->ustawWartosc(r.data(), 7, w.ilosc);
            t->ustawWartosc(r.data(), 8, w.cena);
            t->ustawWartosc(r.data(), 9, "Towar " + std::to_string(i));
            t->dopiszRekord(r.data(), this);
        }
        t->odblokujWszystko(this);
    }
    ~Dane()
    {
        PULAZBIOROW().zamknijWszystkie();
        std::error_code e;
        fs::remove_all(korzen, e);
    }
};

Dane& dane()
{
    static Dane d;
    return d;
}

std::vector<int> losoweWiersze()
{
    std::mt19937 los(42);
    std::vector<int> w(kZapytan);
    for (int& i : w)
        i = static_cast<int>(los() % kWierszy);
    return w;
}

// The SQLite side: the same rows, an index on the looked-up columns, a prepared statement.
struct Sqlite {
    sqlite3* db = nullptr;
    sqlite3_stmt* zapytanie = nullptr;
    Sqlite()
    {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE TABLE OBROTYT (ROK INTEGER, SYMBOL TEXT, MIESIAC INTEGER, NUMER INTEGER, MAGAZYN TEXT,"
                     " [INDEX] TEXT, DATA_DOK TEXT, ILOSC REAL, CENA REAL, NAZWA TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* wstaw = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO OBROTYT VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &wstaw, nullptr);
        for (int i = 0; i < kWierszy; ++i) {
            const Wiersz w = wiersz(i);
            const std::string data = w.data.dtos(), nazwa = "Towar " + std::to_string(i);
            sqlite3_bind_int(wstaw, 1, w.rok);
            sqlite3_bind_text(wstaw, 2, w.symbol.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(wstaw, 3, w.miesiac);
            sqlite3_bind_int(wstaw, 4, w.numer);
            sqlite3_bind_text(wstaw, 5, w.magazyn.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(wstaw, 6, w.index.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(wstaw, 7, data.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(wstaw, 8, w.ilosc);
            sqlite3_bind_double(wstaw, 9, w.cena);
            sqlite3_bind_text(wstaw, 10, nazwa.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(wstaw);
            sqlite3_reset(wstaw);
        }
        sqlite3_finalize(wstaw);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE INDEX DOKUMENT ON OBROTYT (ROK, SYMBOL, MIESIAC, NUMER)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT * FROM OBROTYT WHERE ROK=? AND SYMBOL=? AND MIESIAC=? AND NUMER=?", -1,
                           &zapytanie, nullptr);
    }
    ~Sqlite()
    {
        sqlite3_finalize(zapytanie);
        sqlite3_close(db);
    }
    // The first matching row, its price read as XQL's caller would read a field.
    double znajdz(const Wiersz& w)
    {
        sqlite3_bind_int(zapytanie, 1, w.rok);
        sqlite3_bind_text(zapytanie, 2, w.symbol.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(zapytanie, 3, w.miesiac);
        sqlite3_bind_int(zapytanie, 4, w.numer);
        if (sqlite3_step(zapytanie) != SQLITE_ROW) throw std::runtime_error("brak wiersza");
        const double cena = sqlite3_column_double(zapytanie, 8);
        sqlite3_reset(zapytanie);
        return cena;
    }
};

const char* const kZapytanie = "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";

double znajdzXql(const Wiersz& w)
{
    if (!XQL(kZapytanie, w.rok, w.symbol, w.miesiac, w.numer)) throw std::runtime_error("brak wiersza");
    const double cena = biezacyObszar().pole(8).liczba();
    XQLCLOSE();
    return cena;
}

// The document tag's key of a row, as the program builds it for DBSEEK.
std::string kluczDokumentu(const Wiersz& w)
{
    char b[32];
    std::snprintf(b, sizeof b, "%4d%-3s%2d%6d", w.rok, w.symbol.c_str(), w.miesiac, w.numer);
    return b;
}

double znajdzDbseek(ObszarRoboczy& o, const Wiersz& w)
{
    if (!DBSEEK(Wartosc(kluczDokumentu(w)))) throw std::runtime_error("brak wiersza");
    return o.pole(8).liczba();
}

void BudowaIndeksow(benchmark::State& state)
{
    Dane& d = dane();
    PULAZBIOROW().zamknijWszystkie();
    auto t = TabelaDbf::otworz(d.plik, TrybOtwarcia::Wspolny);
    for (auto _ : state)
        ZestawIndeksow::zbuduj(*t, kTagi);
    state.counters["wiersze/s"] =
        benchmark::Counter(static_cast<double>(kWierszy), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["klucze/s"] = benchmark::Counter(static_cast<double>(kWierszy) * static_cast<double>(kTagi.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BudowaIndeksow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The program keeps its tables open while it queries them; so does the benchmark.
void XqlPunktowe(benchmark::State& state)
{
    Dane& d = dane();
    PULAZBIOROW().zamknijWszystkie();
    OTWORZZBIOR(d.plik.string());
    const auto losowe = losoweWiersze();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(znajdzXql(wiersz(losowe[i])));
        if (++i == losowe.size()) i = 0;
    }
    PULAZBIOROW().zamknijWszystkie();
}
BENCHMARK(XqlPunktowe)->Unit(benchmark::kMicrosecond)->Iterations(kZapytan)->UseRealTime();

// The same with no area of the thread on the table: each query opens the table (the first one
// the file itself, the others the table kept since the previous query closed it).
void XqlPunktoweBezOtwartejTabeli(benchmark::State& state)
{
    dane();
    PULAZBIOROW().zamknijWszystkie();
    const auto losowe = losoweWiersze();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(znajdzXql(wiersz(losowe[i])));
        if (++i == losowe.size()) i = 0;
    }
}
BENCHMARK(XqlPunktoweBezOtwartejTabeli)->Unit(benchmark::kMicrosecond)->Iterations(kZapytan)->UseRealTime();

void DbseekPunktowe(benchmark::State& state)
{
    Dane& d = dane();
    PULAZBIOROW().zamknijWszystkie();
    OTWORZZBIOR(d.plik.string());
    ObszarRoboczy& o = biezacyObszar();
    const auto losowe = losoweWiersze();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(znajdzDbseek(o, wiersz(losowe[i])));
        if (++i == losowe.size()) i = 0;
    }
    PULAZBIOROW().zamknijWszystkie();
}
BENCHMARK(DbseekPunktowe)->Unit(benchmark::kMicrosecond)->Iterations(kZapytan)->UseRealTime();

void SqlitePunktowe(benchmark::State& state)
{
    static Sqlite s;
    const auto losowe = losoweWiersze();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.znajdz(wiersz(losowe[i])));
        if (++i == losowe.size()) i = 0;
    }
}
BENCHMARK(SqlitePunktowe)->Unit(benchmark::kMicrosecond)->Iterations(kZapytan)->UseRealTime();

void Stosunek(benchmark::State& state)
{
    Dane& d = dane();
    static Sqlite s;
    const auto losowe = losoweWiersze();
    using Zegar = std::chrono::steady_clock;
    double xql = 0, sqlite = 0, dbseek = 0, zamknieta = 0;
    for (auto _ : state) {
        PULAZBIOROW().zamknijWszystkie();
        for (std::size_t i = 0; i < losowe.size() / 10; ++i)
            benchmark::DoNotOptimize(znajdzXql(wiersz(losowe[i])));
        const auto t0 = Zegar::now();
        for (std::size_t i = 0; i < losowe.size() / 10; ++i)
            benchmark::DoNotOptimize(znajdzXql(wiersz(losowe[i])));
        const auto t1 = Zegar::now();
        OTWORZZBIOR(d.plik.string());
        ObszarRoboczy& o = biezacyObszar();
        const auto t2 = Zegar::now();
        for (int i : losowe)
            benchmark::DoNotOptimize(znajdzDbseek(o, wiersz(i)));
        const auto t3 = Zegar::now();
        for (int i : losowe)
            benchmark::DoNotOptimize(znajdzXql(wiersz(i)));
        const auto t4 = Zegar::now();
        for (int i : losowe)
            benchmark::DoNotOptimize(s.znajdz(wiersz(i)));
        const auto t5 = Zegar::now();
        zamknieta += std::chrono::duration<double>(t1 - t0).count() * 10;
        dbseek += std::chrono::duration<double>(t3 - t2).count();
        xql += std::chrono::duration<double>(t4 - t3).count();
        sqlite += std::chrono::duration<double>(t5 - t4).count();
    }
    PULAZBIOROW().zamknijWszystkie();
    const double n = static_cast<double>(losowe.size()) * static_cast<double>(state.iterations());
    state.counters["xql_us"] = xql / n * 1e6;
    state.counters["dbseek_us"] = dbseek / n * 1e6;
    state.counters["zamknieta_us"] = zamknieta / n * 1e6;
    state.counters["sqlite_us"] = sqlite / n * 1e6;
    state.counters["xql_do_sqlite"] = xql / sqlite;
    state.counters["dbseek_do_sqlite"] = dbseek / sqlite;
    state.counters["zamknieta_do_otwartej"] = zamknieta / xql;
}
BENCHMARK(Stosunek)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Writes change the table, so they run last.
void ZmianaKlucza(benchmark::State& state)
{
    Dane& d = dane();
    PULAZBIOROW().zamknijWszystkie();
    OTWORZZBIOR(d.plik.string());
    ObszarRoboczy& o = biezacyObszar();
    const auto losowe = losoweWiersze();
    std::size_t i = 0;
    for (auto _ : state) {
        o.idzDo(static_cast<std::uint32_t>(losowe[i] + 1));
        RECLOCK();
        o.ustawPole("NUMER", static_cast<double>(losowe[i] % 1000));
        RECUNLOCK();
        if (++i == losowe.size()) i = 0;
    }
    PULAZBIOROW().zamknijWszystkie();
}
BENCHMARK(ZmianaKlucza)->Unit(benchmark::kMicrosecond)->Iterations(kZapytan / 10)->UseRealTime();

void DopisanieWiersza(benchmark::State& state)
{
    Dane& d = dane();
    PULAZBIOROW().zamknijWszystkie();
    OTWORZZBIOR(d.plik.string());
    ObszarRoboczy& o = biezacyObszar();
    int i = 0;
    for (auto _ : state) {
        const Wiersz w = wiersz(i++);
        RECAPPEND();
        o.ustawPole("ROK", w.rok);
        o.ustawPole("SYMBOL", w.symbol);
        o.ustawPole("MIESIAC", w.miesiac);
        o.ustawPole("NUMER", w.numer);
        o.ustawPole("MAGAZYN", w.magazyn);
        o.ustawPole("INDEX", w.index);
        o.ustawPole("DATA_DOK", w.data);
        RECUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();
}
BENCHMARK(DopisanieWiersza)->Unit(benchmark::kMicrosecond)->Iterations(kZapytan / 10)->UseRealTime();

} // namespace
