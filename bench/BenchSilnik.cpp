// The database layer side by side with what a user compares it to, every figure with its anchor
// in one run (rounds of each alternating, the median of the rounds taken), the ratio printed as
// a counter. JX_BENCH_WIERSZE rows in the walked table (1,000,000 by default), JX_BENCH_RUNDY
// rounds (5 by default).
//   PrzejscieJednegoPola     one field of every row in record order: a file with index files
//                            (order 0) against a real copy, without index files, in a folder of
//                            its own ("stosunek", goal <= 1.1); both are copies of the file the
//                            rows were written to, so the page cache holds them alike
//   PrzejscieWszystkichPol   all 20 fields of every row of the file with index files, in rows per
//                            second, against SQLite reading every column of the same rows (a
//                            prepared SELECT over the table copied with sqlite3_backup into
//                            :memory:) and the file's bytes read and summed ("jx_Mw_s", goal >= 3)
//   Wyszukanie/N             point look-ups on a table of N warehouse lines (20,000, 100,000,
//                            1,000,000) with three tags: XQL with the table open, DBSEEK in an
//                            area in tag order, and XQL on a table no area has open (every table
//                            closed first, the parked ones too, no pass before), against SQLite's
//                            prepared SELECT on the rows copied into memory: by a one-column key
//                            holding the tag's key, with its index ("xql_do_sqlite1" <= 1.5,
//                            "dbseek_do_sqlite1" <= 1.0), and by the tag's four columns
//                            ("..._do_sqlite4"); "zamknieta_do_otwartej" <= 3
//   WyrazenieNaPolach/N      over a walk of the same table: IIF, arithmetic, LEN/ALLTRIM/UPPER
//                            over the fields ("szybkosc"), and one with LEFT and a text "=="
//                            ("szybkosc_z_left"), each against a C++ lambda reading the same
//                            fields of the same area (lambda time / expression time, goal >= 0.8)
//   Dopisanie/N              rows appended to the same table 100 at a time under one file lock
//                            (FORCEFILELOCK, RECAPPEND and seven fields each, FILEUNLOCK), the
//                            three tags kept, against SQLite appending the same rows to a file
//                            database with the same indexes, synchronous OFF (the tables never
//                            sync either): one transaction for each 100 ("stosunek" <= 1.0) and
//                            one for all ("stosunek_jedna"); the appends one by one (RECAPPEND
//                            ... RECUNLOCK) for comparison
//   SerwerWyszukanie/2022|2023|2024  the SQL-server mode's point look-up with the table open, on
//                            a year of 20,000, 100,000 and 1,000,000 rows: the form the program
//                            uses (every matching row, "stosunek" <= 10) and "!"
//                            ("stosunek_wykrzyknik"), each against the same look-up on the
//                            year's DBF file
//   SerwerOtwarcie/2022|2023|2024 OTWORZZBIOR and its close, server against file ("serwer_ms" < 5)
// Each row prints the machine's load ("obciazenie"): the figures are only as good as it allows.
// The server rows need the tests' throw-away cluster: `scripts/sql-testowy.sh start FILE`, then
// JX_PG_STAN=FILE; without it they are skipped with the reason.

#include "IndeksyTabel.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "WspolneBench.h"
#include "Wyrazenie.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jx;
namespace fs = std::filesystem;

namespace {

using Zegar = std::chrono::steady_clock;

long zmienna(const char* nazwa, long domyslna)
{
    const char* z = std::getenv(nazwa);
    return z ? std::atol(z) : domyslna;
}

int rundy()
{
    return static_cast<int>(std::max(1L, zmienna("JX_BENCH_RUNDY", 5)));
}

template <class F> double sekundy(F&& f)
{
    const auto t0 = Zegar::now();
    f();
    return std::chrono::duration<double>(Zegar::now() - t0).count();
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void wykonajSql(sqlite3* db, const char* tekst)
{
    char* blad = nullptr;
    if (sqlite3_exec(db, tekst, nullptr, nullptr, &blad) != SQLITE_OK) {
        const std::string b = blad ? blad : "?";
        sqlite3_free(blad);
        throw std::runtime_error(b);
    }
}

// A SQLite file copied whole into :memory: through sqlite3_backup.
sqlite3* wPamieci(const fs::path& plik)
{
    sqlite3 *zrodlo = nullptr, *db = nullptr;
    sqlite3_open(plik.c_str(), &zrodlo);
    sqlite3_open(":memory:", &db);
    sqlite3_backup* b = sqlite3_backup_init(db, "main", zrodlo, "main");
    if (!b) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(zrodlo);
    return db;
}

// ---- the data root: made once, removed at the end -------------------------------------------

struct Korzen {
    fs::path sciezka;
    Korzen()
    {
        // The registry of open tables made first, so that it is still there when this is
        // destroyed at the program's end and closes every table.
        (void)TabelaDbf::liczbaOdlozonych();
        std::string wzor = (fs::temp_directory_path() / "jx-bench-silnik-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) std::abort();
        sciezka = wzor;
        fs::create_directories(sciezka / "2024");
        fs::create_directories(sciezka / "2023");
        fs::create_directories(sciezka / "2022");
        fs::create_directories(sciezka / "kopia");
        ZmiennePubliczne::ustaw("KatalogKorzenia", sciezka.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (sciezka / "2024").string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    }
    // Run at the program's end, after the thread's work areas and the kept tables are gone
    // (they were made after this folder, so they end before it): only the files are removed.
    ~Korzen()
    {
        std::error_code e;
        fs::remove_all(sciezka, e);
    }
};

const fs::path& korzen()
{
    static Korzen k;
    return k.sciezka;
}

// ---- the walked table: 20 fields -------------------------------------------------------------

using bench::dwadziesciaPol;

const char* const kTekstPolski = "Zażółć gęślą jaźń";

// The file's pages put back into the page cache as a read from the disk puts them. How a file
// came there matters: one written record by record is held in small pages, a copy or a file
// read back in large ones, and reading the first costs up to twice as much whatever reads it;
// two copies made one after the other differ by a tenth or more.
void wczytajOdNowa(const fs::path& plik)
{
    const int fd = ::open(plik.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("open " + plik.string());
    ::fdatasync(fd); // only clean pages leave the cache
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> b(1 << 20);
    while (::read(fd, b.data(), b.size()) > 0) {
    }
    ::close(fd);
}

struct Przechodzone {
    fs::path zIndeksami; // 2024/BENCHI.DBF, two tags
    fs::path kopia;      // kopia/BEZIND.DBF, a copy of its bytes, no tags
    fs::path sqlite;     // the same rows in a SQLite file
    long wiersze = 0;
};

const Przechodzone& przechodzone()
{
    static const Przechodzone p = [] {
        Przechodzone p;
        p.wiersze = zmienna("JX_BENCH_WIERSZE", 1'000'000);
        p.zIndeksami = korzen() / "2024" / "BENCHI.DBF";
        p.kopia = korzen() / "kopia" / "BEZIND.DBF";
        p.sqlite = korzen() / "kopia" / "bench.sqlite";
        const fs::path zapis = korzen() / "kopia" / "ZAPIS.DBF";
        TabelaDbf::utworz(zapis, dwadziesciaPol());
        {
            auto t = TabelaDbf::otworz(zapis, TrybOtwarcia::Wylaczny);
            std::vector<char> r = t->pustyRekord();
            for (int i = 0; i < 8; ++i)
                t->ustawWartosc(r.data(), i, Wartosc(kTekstPolski));
            t->ustawWartosc(r.data(), 16, Wartosc(Data(2024, 6, 30)));
            t->ustawWartosc(r.data(), 17, Wartosc(Data(2024, 6, 30)));
            t->ustawWartosc(r.data(), 18, Wartosc(true));
            t->ustawWartosc(r.data(), 19, Wartosc(false));
            for (long w = 0; w < p.wiersze; ++w) {
                for (int i = 8; i < 16; ++i)
                    t->ustawWartosc(r.data(), i, Wartosc(static_cast<double>(w % 100000) + i / 100.0));
                t->dopiszRekord(r.data(), &p);
            }
            t->odblokujWszystko(&p);
        }
        // Each is a real copy of the bytes (a link would open as the same table, with its tags).
        fs::copy_file(zapis, p.zIndeksami);
        fs::copy_file(zapis, p.kopia);
        fs::remove(zapis);
        ustawTagiTabeli("BENCHI", {{"TEKST", "TEKST1"}, {"KWOTA", "STR(KWOTA1,14,2)"}});
        auto& pula = PulaZbiorow::biezaca();
        pula.zamknij(pula.otworz(p.zIndeksami)); // builds the index files, before any timing
        wczytajOdNowa(p.zIndeksami);
        wczytajOdNowa(p.kopia);

        sqlite3* db = nullptr;
        sqlite3_open(p.sqlite.c_str(), &db);
        std::string ddl = "CREATE TABLE B (", wstaw = "INSERT INTO B VALUES (";
        const auto pola = dwadziesciaPol();
        for (std::size_t i = 0; i < pola.size(); ++i) {
            ddl += (i ? ", " : "") + pola[i].nazwa + (pola[i].typ == 'N' ? " REAL" : " TEXT");
            wstaw += i ? ",?" : "?";
        }
        wykonajSql(db, (ddl + ")").c_str());
        wykonajSql(db, "BEGIN");
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, (wstaw + ")").c_str(), -1, &s, nullptr);
        for (long w = 0; w < p.wiersze; ++w) {
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_text(s, i + 1, kTekstPolski, -1, SQLITE_STATIC);
            for (int i = 8; i < 16; ++i)
                sqlite3_bind_double(s, i + 1, static_cast<double>(w % 100000) + i / 100.0);
            sqlite3_bind_text(s, 17, "20240630", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 18, "20240630", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 19, "T", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 20, "F", -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        wykonajSql(db, "COMMIT");
        sqlite3_close(db);
        return p;
    }();
    return p;
}

template <bool Wszystkie> long przejdz(ObszarRoboczy& o)
{
    long wiersze = 0;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if constexpr (Wszystkie) {
            for (int i = 0; i < 20; ++i)
                benchmark::DoNotOptimize(o.pole(i));
        } else {
            benchmark::DoNotOptimize(o.pole(16));
        }
        ++wiersze;
    }
    return wiersze;
}

// An area on the file with index files walking it in record order, and one on the copy.
struct DwaObszary {
    ObszarRoboczy* zIndeksami;
    ObszarRoboczy* kopia;
    int a, b;
    DwaObszary()
    {
        const auto& p = przechodzone();
        auto& pula = PulaZbiorow::biezaca();
        a = pula.otworz(p.zIndeksami);
        zIndeksami = pula.obszar(a);
        if (!indeksyObszaru(*zIndeksami)) throw std::runtime_error("BENCHI bez indeksów");
        ustawPorzadekObszaru(*zIndeksami, 0);
        b = pula.otworz(p.kopia);
        kopia = pula.obszar(b);
        if (indeksyObszaru(*kopia)) throw std::runtime_error("kopia z indeksami");
    }
    ~DwaObszary()
    {
        PulaZbiorow::biezaca().zamknij(a);
        PulaZbiorow::biezaca().zamknij(b);
    }
};

void PrzejscieJednegoPola(benchmark::State& stan)
{
    DwaObszary o;
    const double n = static_cast<double>(przechodzone().wiersze);
    std::vector<double> jx, kopia;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            jx.push_back(sekundy([&] { przejdz<false>(*o.zIndeksami); }));
            kopia.push_back(sekundy([&] { przejdz<false>(*o.kopia); }));
        }
    stan.counters["jx_us"] = mediana(jx) / n * 1e6;
    stan.counters["kopia_us"] = mediana(kopia) / n * 1e6;
    stan.counters["stosunek"] = mediana(jx) / mediana(kopia);
}
BENCHMARK(PrzejscieJednegoPola)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void PrzejscieWszystkichPol(benchmark::State& stan)
{
    DwaObszary o;
    const auto& p = przechodzone();
    const double n = static_cast<double>(p.wiersze);
    sqlite3* db = wPamieci(p.sqlite);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM B", -1, &q, nullptr);
    std::vector<char> bufor(128 * 1024);
    std::vector<double> jx, sqlite, surowy;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            jx.push_back(sekundy([&] { przejdz<true>(*o.zIndeksami); }));
            sqlite.push_back(sekundy([&] {
                while (sqlite3_step(q) == SQLITE_ROW)
                    for (int i = 0; i < 20; ++i) {
                        if (i >= 8 && i < 16)
                            benchmark::DoNotOptimize(sqlite3_column_double(q, i));
                        else
                            benchmark::DoNotOptimize(
                                std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, i))));
                    }
                sqlite3_reset(q);
            }));
            surowy.push_back(sekundy([&] {
                const int fd = ::open(p.zIndeksami.c_str(), O_RDONLY);
                std::uint64_t suma = 0;
                for (ssize_t r; (r = ::read(fd, bufor.data(), bufor.size())) > 0;)
                    for (ssize_t i = 0; i < r; ++i)
                        suma += static_cast<unsigned char>(bufor[static_cast<std::size_t>(i)]);
                ::close(fd);
                benchmark::DoNotOptimize(suma);
            }));
        }
    sqlite3_finalize(q);
    sqlite3_close(db);
    stan.counters["jx_Mw_s"] = n / mediana(jx) / 1e6;
    stan.counters["sqlite_Mw_s"] = n / mediana(sqlite) / 1e6;
    stan.counters["surowy_Mw_s"] = n / mediana(surowy) / 1e6;
    stan.counters["jx_do_sqlite"] = mediana(sqlite) / mediana(jx);
}
BENCHMARK(PrzejscieWszystkichPol)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- warehouse lines with three tags, at 20,000, 100,000 and 1,000,000 rows -------------------

const char* const kSymbole[] = {"PZ ", "WZ ", "FA ", "PA ", "MM+", "RW "};

struct Obrot {
    int rok, miesiac, numer;
    std::string symbol, magazyn, index, nazwa;
    Data data;
    double ilosc, cena;
};

Obrot obrot(int i)
{
    // Documents of four lines each, of six kinds, over the twelve months of the year.
    const int dokument = i / 4;
    Obrot w;
    w.rok = 2024;
    w.symbol = kSymbole[dokument % 6];
    w.miesiac = 1 + (dokument / 6) % 12;
    w.numer = dokument / 72 + 1;
    w.magazyn = "M0" + std::to_string(1 + i % 3);
    w.index = "towar-" + std::to_string((i * 7919) % 5000);
    w.nazwa = "  Towar " + std::to_string(i) + (i % 3 ? " żółty  " : "");
    w.data = Data(w.rok, w.miesiac, 1 + i % 28);
    w.ilosc = 1 + i % 50;
    w.cena = (i % 10000) / 100.0;
    return w;
}

// The key of tag DOKUMENT as DBSEEK is given it, and as SQLite's one-column key holds it.
std::string kluczDokumentu(const Obrot& w)
{
    char b[32];
    std::snprintf(b, sizeof b, "%4d%-3s%2d%6d", w.rok, w.symbol.c_str(), w.miesiac, w.numer);
    return b;
}

const std::vector<IndeksTabeli> kTagiObrotow = {
    {"DOKUMENT", "STR(ROK,4)+SYMBOL+STR(MIESIAC,2)+STR(NUMER,6)"},
    {"TOWAR", "MAGAZYN+INDEX+DTOS(DATA_DOK)"},
    {"DATA", "DTOS(DATA_DOK)"},
};

const char* const kDdlObrotow =
    "CREATE TABLE OBROTYT (ROK INTEGER, SYMBOL TEXT, MIESIAC INTEGER, NUMER INTEGER, MAGAZYN TEXT,"
    " [INDEX] TEXT, DATA_DOK TEXT, ILOSC REAL, CENA REAL, NAZWA TEXT);"
    "CREATE INDEX DOKUMENT ON OBROTYT (ROK, SYMBOL, MIESIAC, NUMER);"
    "CREATE INDEX TOWAR ON OBROTYT (MAGAZYN, [INDEX], DATA_DOK);"
    "CREATE INDEX DATA ON OBROTYT (DATA_DOK)";

const char* const kWstawObrot = "INSERT INTO OBROTYT VALUES (?,?,?,?,?,?,?,?,?,?)";

void wstawObrot(sqlite3_stmt* s, const Obrot& w)
{
    const std::string data = w.data.dtos();
    sqlite3_bind_int(s, 1, w.rok);
    sqlite3_bind_text(s, 2, w.symbol.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, w.miesiac);
    sqlite3_bind_int(s, 4, w.numer);
    sqlite3_bind_text(s, 5, w.magazyn.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 6, w.index.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 7, data.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(s, 8, w.ilosc);
    sqlite3_bind_double(s, 9, w.cena);
    sqlite3_bind_text(s, 10, w.nazwa.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
}

struct Obroty {
    int wiersze = 0;
    fs::path katalog; // the data root of this size (a query finds a year's table by its root)
    fs::path plik;    // <katalog>/2024/OBROTYT.DBF
    fs::path sqlite;  // the same rows and indexes in a SQLite file
};

// The table of one size, made at its first use.
const Obroty& obroty(int wiersze)
{
    static std::map<int, Obroty> tabele;
    if (auto it = tabele.find(wiersze); it != tabele.end()) return it->second;
    Obroty o;
    o.wiersze = wiersze;
    o.katalog = korzen() / ("obroty" + std::to_string(wiersze));
    fs::create_directories(o.katalog / "2024");
    o.plik = o.katalog / "2024" / "OBROTYT.DBF";
    o.sqlite = o.katalog / "obroty.sqlite";
    ustawTagiTabeli("OBROTYT", kTagiObrotow);
    TabelaDbf::utworz(o.plik, {{"ROK", 'N', 4, 0},
                               {"SYMBOL", 'C', 3, 0},
                               {"MIESIAC", 'N', 2, 0},
                               {"NUMER", 'N', 6, 0},
                               {"MAGAZYN", 'C', 3, 0},
                               {"INDEX", 'C', 20, 0},
                               {"DATA_DOK", 'D', 8, 0},
                               {"ILOSC", 'N', 12, 3},
                               {"CENA", 'N', 12, 2},
                               {"NAZWA", 'C', 40, 0}});
    sqlite3* db = nullptr;
    sqlite3_open(o.sqlite.c_str(), &db);
    wykonajSql(db, kDdlObrotow);
    wykonajSql(db, "BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kWstawObrot, -1, &s, nullptr);
    {
        auto t = TabelaDbf::otworz(o.plik, TrybOtwarcia::Wylaczny);
        std::vector<char> r = t->pustyRekord();
        for (int i = 0; i < wiersze; ++i) {
            const Obrot w = obrot(i);
            t->ustawWartosc(r.data(), 0, w.rok);
            t->ustawWartosc(r.data(), 1, w.symbol);
            t->ustawWartosc(r.data(), 2, w.miesiac);
            t->ustawWartosc(r.data(), 3, w.numer);
            t->ustawWartosc(r.data(), 4, w.magazyn);
            t->ustawWartosc(r.data(), 5, w.index);
            t->ustawWartosc(r.data(), 6, w.data);
            t->ustawWartosc(r.data(), 7, w.ilosc);
            t->ustawWartosc(r.data(), 8, w.cena);
            t->ustawWartosc(r.data(), 9, w.nazwa);
            t->dopiszRekord(r.data(), &o);
            wstawObrot(s, w);
        }
        t->odblokujWszystko(&o);
    }
    sqlite3_finalize(s);
    wykonajSql(db, "COMMIT");
    sqlite3_close(db);
    auto& pula = PulaZbiorow::biezaca();
    pula.zamknij(pula.otworz(o.plik)); // builds the index files
    // Read back, as a table standing a while is held in the page cache (see wczytajOdNowa).
    wczytajOdNowa(o.plik);
    return tabele.emplace(wiersze, o).first->second;
}

// The data root of one size for the time of a benchmark: XQL finds OBROTYT there.
struct FolderDanych {
    explicit FolderDanych(const fs::path& k)
    {
        ZmiennePubliczne::ustaw("KatalogKorzenia", k.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (k / "2024").string() + "/");
    }
    ~FolderDanych()
    {
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen().string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen() / "2024").string() + "/");
    }
};

// The machine's load over the last minute, printed with each figure.
double obciazenie()
{
    double l[1] = {0};
    return ::getloadavg(l, 1) == 1 ? l[0] : -1;
}

// Rows to look up, chosen at random among z: each loop its own, as a program's look-ups do not
// repeat one set (so the pages a loop reads are not the ones the loop before it read).
struct Szukane {
    std::vector<Obrot> wiersze;
    std::vector<std::string> klucze;
    Szukane(int ile, int z, unsigned ziarno)
    {
        std::mt19937 los(ziarno);
        for (int k = 0; k < ile; ++k) {
            wiersze.push_back(obrot(static_cast<int>(los() % static_cast<unsigned>(z))));
            klucze.push_back(kluczDokumentu(wiersze.back()));
        }
    }
};

// The first matching row's price, through prepared statements on the rows copied into memory:
// by the four columns of the index DOKUMENT, and by one column holding the tag's whole key
// (as the index file holds it) with an index of its own.
struct SqliteWyszukanie {
    sqlite3* db;
    sqlite3_stmt* q = nullptr;
    sqlite3_stmt* q1 = nullptr;
    explicit SqliteWyszukanie(const Obroty& d) : db(wPamieci(d.sqlite))
    {
        wykonajSql(db, "ALTER TABLE OBROTYT ADD COLUMN KLUCZ TEXT;"
                       "UPDATE OBROTYT SET KLUCZ = printf('%4d%-3s%2d%6d', ROK, SYMBOL, MIESIAC, NUMER);"
                       "CREATE INDEX KLUCZ ON OBROTYT (KLUCZ)");
        sqlite3_prepare_v2(db, "SELECT * FROM OBROTYT WHERE ROK=? AND SYMBOL=? AND MIESIAC=? AND NUMER=?", -1, &q,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT * FROM OBROTYT WHERE KLUCZ=?", -1, &q1, nullptr);
    }
    ~SqliteWyszukanie()
    {
        sqlite3_finalize(q);
        sqlite3_finalize(q1);
        sqlite3_close(db);
    }
    double znajdz(const Obrot& w)
    {
        sqlite3_bind_int(q, 1, w.rok);
        sqlite3_bind_text(q, 2, w.symbol.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(q, 3, w.miesiac);
        sqlite3_bind_int(q, 4, w.numer);
        if (sqlite3_step(q) != SQLITE_ROW) throw std::runtime_error("brak wiersza");
        const double cena = sqlite3_column_double(q, 8);
        sqlite3_reset(q);
        return cena;
    }
    double znajdzPoKluczu(const std::string& klucz)
    {
        sqlite3_bind_text(q1, 1, klucz.c_str(), static_cast<int>(klucz.size()), SQLITE_STATIC);
        if (sqlite3_step(q1) != SQLITE_ROW) throw std::runtime_error("brak wiersza");
        const double cena = sqlite3_column_double(q1, 8);
        sqlite3_reset(q1);
        return cena;
    }
};

double znajdzXql(const Obrot& w)
{
    if (!XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", w.rok, w.symbol, w.miesiac,
             w.numer))
        throw std::runtime_error("brak wiersza");
    const double cena = biezacyObszar().pole(8).liczba();
    XQLCLOSE();
    return cena;
}

double znajdzDbseek(ObszarRoboczy& o, const std::string& klucz)
{
    if (!DBSEEK(Wartosc(klucz))) throw std::runtime_error("brak wiersza");
    return o.pole(8).liczba();
}

void Wyszukanie(benchmark::State& stan)
{
    const Obroty& d = obroty(static_cast<int>(stan.range(0)));
    FolderDanych folder(d.katalog);
    SqliteWyszukanie sqlite(d);
    std::vector<double> xql, dbseek, zamknieta, sq, sq1;
    unsigned ziarno = 42;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            const auto petla = [&](auto&& f) {
                const Szukane s(20'000, d.wiersze, ziarno++);
                return sekundy([&] {
                           for (std::size_t i = 0; i < s.wiersze.size(); ++i)
                               benchmark::DoNotOptimize(f(s, i));
                       }) /
                       static_cast<double>(s.wiersze.size()) * 1e6;
            };
            // Every table closed, the parked ones too: the first query opens the file and reads
            // its index pages, the later ones find the table parked by the query before (as the
            // program keeps it), each opening and closing it.
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            zamknieta.push_back(petla([&](const Szukane& s, std::size_t i) { return znajdzXql(s.wiersze[i]); }));
            OTWORZZBIOR(d.plik.string());
            ObszarRoboczy& o = biezacyObszar();
            dbseek.push_back(petla([&](const Szukane& s, std::size_t i) { return znajdzDbseek(o, s.klucze[i]); }));
            xql.push_back(petla([&](const Szukane& s, std::size_t i) { return znajdzXql(s.wiersze[i]); }));
            sq.push_back(petla([&](const Szukane& s, std::size_t i) { return sqlite.znajdz(s.wiersze[i]); }));
            sq1.push_back(petla([&](const Szukane& s, std::size_t i) { return sqlite.znajdzPoKluczu(s.klucze[i]); }));
            PULAZBIOROW().zamknijWszystkie();
        }
    stan.counters["xql_us"] = mediana(xql);
    stan.counters["dbseek_us"] = mediana(dbseek);
    stan.counters["zamknieta_us"] = mediana(zamknieta);
    stan.counters["sqlite4_us"] = mediana(sq);
    stan.counters["sqlite1_us"] = mediana(sq1);
    stan.counters["xql_do_sqlite1"] = mediana(xql) / mediana(sq1);
    stan.counters["dbseek_do_sqlite1"] = mediana(dbseek) / mediana(sq1);
    stan.counters["xql_do_sqlite4"] = mediana(xql) / mediana(sq);
    stan.counters["dbseek_do_sqlite4"] = mediana(dbseek) / mediana(sq);
    stan.counters["zamknieta_do_otwartej"] = mediana(zamknieta) / mediana(xql);
    stan.counters["obciazenie"] = obciazenie();
}
BENCHMARK(Wyszukanie)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- an expression over the fields of a work area against a lambda -------------------------

// Only functions with a path without values between nodes (LEN, ALLTRIM, UPPER) ...
const char* const kWyrazenie =
    "IIF(ILOSC * CENA - 10 > 1000, LEN(ALLTRIM(NAZWA)) + ILOSC / 2, LEN(UPPER(ALLTRIM(INDEX))) * 3 - CENA)";
// ... and as the program's expressions also read: LEFT and an exact text comparison.
const char* const kWyrazenieZLeft = "IIF(LEFT(SYMBOL, 2) == \"PZ\" .OR. ILOSC * CENA - 10 > 1000, "
                                    "LEN(ALLTRIM(NAZWA)) + ILOSC / 2, LEN(UPPER(LEFT(INDEX, 8))) * 3 - CENA)";

void WyrazenieNaPolach(benchmark::State& stan)
{
    const Obroty& d = obroty(static_cast<int>(stan.range(0)));
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(d.plik);
    ObszarRoboczy& o = *pula.obszar(n);
    ustawPorzadekObszaru(o, 0);
    const auto wyrazenie = jx::Wyrazenie::kompiluj(kWyrazenie);
    const auto wyrazenieZLeft = jx::Wyrazenie::kompiluj(kWyrazenieZLeft);
    const int ilosc = o.pozycjaPola("ILOSC"), cena = o.pozycjaPola("CENA"), nazwa = o.pozycjaPola("NAZWA"),
              index = o.pozycjaPola("INDEX"), symbol = o.pozycjaPola("SYMBOL");
    // Each field read where the expression reads it (ILOSC and CENA twice on their branch).
    const auto lambda = [&]() -> double {
        if (o.pole(ilosc).liczba() * o.pole(cena).liczba() - 10 > 1000)
            return static_cast<double>(LEN(ALLTRIM(o.pole(nazwa).tekst()))) + o.pole(ilosc).liczba() / 2;
        return static_cast<double>(LEN(UPPER(ALLTRIM(o.pole(index).tekst())))) * 3 - o.pole(cena).liczba();
    };
    const auto lambdaZLeft = [&]() -> double {
        if (LEFT(o.pole(symbol).tekst(), 2) == "PZ" || o.pole(ilosc).liczba() * o.pole(cena).liczba() - 10 > 1000)
            return static_cast<double>(LEN(ALLTRIM(o.pole(nazwa).tekst()))) + o.pole(ilosc).liczba() / 2;
        return static_cast<double>(LEN(UPPER(LEFT(o.pole(index).tekst(), 8)))) * 3 - o.pole(cena).liczba();
    };
    double sumaW = 0, sumaL = 0, sumaWL = 0, sumaLL = 0;
    std::vector<double> w, l, wl, ll;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            w.push_back(sekundy([&] {
                for (o.naPoczatek(); !o.eof(); o.pomin())
                    sumaW += wyrazenie->oblicz().liczba();
            }));
            l.push_back(sekundy([&] {
                for (o.naPoczatek(); !o.eof(); o.pomin())
                    sumaL += lambda();
            }));
            wl.push_back(sekundy([&] {
                for (o.naPoczatek(); !o.eof(); o.pomin())
                    sumaWL += wyrazenieZLeft->oblicz().liczba();
            }));
            ll.push_back(sekundy([&] {
                for (o.naPoczatek(); !o.eof(); o.pomin())
                    sumaLL += lambdaZLeft();
            }));
        }
    pula.zamknij(n);
    if (sumaW != sumaL || sumaWL != sumaLL) stan.SkipWithError("the expression and the lambda disagree");
    const double wierszy = d.wiersze;
    stan.counters["wyrazenie_us"] = mediana(w) / wierszy * 1e6;
    stan.counters["lambda_us"] = mediana(l) / wierszy * 1e6;
    stan.counters["szybkosc"] = mediana(l) / mediana(w);
    stan.counters["z_left_us"] = mediana(wl) / wierszy * 1e6;
    stan.counters["lambda_z_left_us"] = mediana(ll) / wierszy * 1e6;
    stan.counters["szybkosc_z_left"] = mediana(ll) / mediana(wl);
    stan.counters["obciazenie"] = obciazenie();
}
BENCHMARK(WyrazenieNaPolach)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- the SQL-server mode ---------------------------------------------------------------------

// KASA's rows in each year: 20,000 in 2022, 100,000 in 2023, 1,000,000 in 2024.
long wierszeKasy(int rok)
{
    return rok == 2022 ? 20'000 : rok == 2023 ? 100'000 : 1'000'000;
}

struct Serwer {
    std::string brak; // why the server rows are skipped
};

void kasaDbf(int rok, long wiersze)
{
    const fs::path plik = korzen() / std::to_string(rok) / "KASA.DBF";
    TabelaDbf::utworz(plik, Katalog::tabela("KASA")->pola);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    std::vector<char> r = t->pustyRekord();
    for (long i = 1; i <= wiersze; ++i) {
        t->ustawWartosc(r.data(), t->pozycjaPola("ROK"), Wartosc(rok));
        t->ustawWartosc(r.data(), t->pozycjaPola("NAZWA_SKR"), Wartosc("N" + std::to_string(i)));
        t->ustawWartosc(r.data(), t->pozycjaPola("NUMER_DOK"), Wartosc("D" + std::to_string(i)));
        t->dopiszRekord(r.data(), &r);
    }
}

const Serwer& serwer()
{
    static const Serwer s = [] {
        Serwer s;
        korzen();
        if (!bench::stanSerweraTestowego().count("JX_PG_PORT")) {
            s.brak = bench::kBrakSerwera;
            return s;
        }
        for (int rok : {2022, 2023, 2024})
            kasaDbf(rok, wierszeKasy(rok));
        std::shared_ptr<SqlManager> m;
        if (const std::string b = bench::polaczZSerweremTestowym(m); !b.empty()) {
            s.brak = b;
            ustawWyborSilnika(nullptr);
            return s;
        }
        auto& p = PolaczenieSql::biezace();
        p.wykonaj("DROP TABLE IF EXISTS kasa");
        m->StructureUpdate("KASA", true);
        for (int rok : {2022, 2023, 2024})
            p.wykonaj("INSERT INTO kasa (nazwa_skr, numer_dok, rok, firma_id) SELECT 'N' || g, 'D' || g, "
                      "$2::integer, 0 FROM generate_series(1, $1::integer) g",
                      {std::to_string(wierszeKasy(rok)), std::to_string(rok)});
        // As the table stands a while after a move (autovacuum has set the rows' visibility
        // bits, the server has written its changed pages out): the first reads of rows just
        // inserted write those bits, once per page, and the first look-ups would run beside
        // the server writing a million rows' pages.
        p.wykonaj("VACUUM ANALYZE kasa");
        p.wykonaj("CHECKPOINT");
        m->aTable->push_back(Wartosc("KASA"));
        ustawWyborSilnika(nullptr);
        return s;
    }();
    return s;
}

// Which engine serves KASA: the server's choice or the files.
void tryb(bool naSerwerze)
{
    if (naSerwerze)
        zarejestrujSqlManager();
    else
        ustawWyborSilnika(nullptr);
}

// Point look-ups of one year's KASA with the table open in an area: the form the program uses
// (all matching rows, the area on the first) or "!" (the first row only).
double wyszukaniaKasy(int rok, int ile, unsigned ziarno, bool wykrzyknik)
{
    const long wiersze = wierszeKasy(rok);
    ZmiennePubliczne::ustaw("KatalogDanych", (korzen() / std::to_string(rok)).string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", rok);
    auto& pula = PulaZbiorow::biezaca();
    const int obszar = pula.otworz(korzen() / std::to_string(rok) / "KASA.DBF");
    std::mt19937 los(ziarno);
    std::uniform_int_distribution<long> numer(1, wiersze);
    const auto szukaj = [&] {
        const long i = numer(los);
        const std::vector<Wartosc> w = {Wartosc(rok), Wartosc("N" + std::to_string(i)),
                                        Wartosc("D" + std::to_string(i))};
        if (!XQL(wykrzyknik ? "!SELECT * FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}"
                            : "FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}",
                 w))
            throw std::runtime_error("brak wiersza");
        benchmark::DoNotOptimize(biezacyObszar().pole(0));
        XQLCLOSE();
    };
    szukaj(); // the first statement is planned against fresh statistics: not what a look-up costs
    const double s = sekundy([&] {
        for (int i = 0; i < ile; ++i)
            szukaj();
    });
    pula.zamknij(obszar);
    ZmiennePubliczne::ustaw("KatalogDanych", (korzen() / "2024").string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    return s / ile * 1e6;
}

void SerwerWyszukanie(benchmark::State& stan)
{
    const Serwer& s = serwer();
    if (!s.brak.empty()) {
        stan.SkipWithError(s.brak.c_str());
        return;
    }
    const int rok = static_cast<int>(stan.range(0));
    std::vector<double> dbf, sql, dbfW, sqlW;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            // Each form its own rows: the one after would find the other's index pages read.
            const auto ziarno = static_cast<unsigned>(2 * r);
            tryb(false);
            dbf.push_back(wyszukaniaKasy(rok, 2000, ziarno, false));
            dbfW.push_back(wyszukaniaKasy(rok, 2000, ziarno + 1, true));
            tryb(true);
            sql.push_back(wyszukaniaKasy(rok, 300, ziarno, false));
            sqlW.push_back(wyszukaniaKasy(rok, 300, ziarno + 1, true));
        }
    tryb(false);
    stan.counters["serwer_us"] = mediana(sql);
    stan.counters["dbf_us"] = mediana(dbf);
    stan.counters["stosunek"] = mediana(sql) / mediana(dbf);
    stan.counters["serwer_wykrzyknik_us"] = mediana(sqlW);
    stan.counters["dbf_wykrzyknik_us"] = mediana(dbfW);
    stan.counters["stosunek_wykrzyknik"] = mediana(sqlW) / mediana(dbfW);
    stan.counters["obciazenie"] = obciazenie();
}
BENCHMARK(SerwerWyszukanie)
    ->Arg(2022)
    ->Arg(2023)
    ->Arg(2024)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

double otwarciaKasy(int rok, int ile)
{
    const fs::path plik = korzen() / std::to_string(rok) / "KASA.DBF";
    auto& pula = PulaZbiorow::biezaca();
    pula.zamknij(pula.otworz(plik)); // the first open of the files builds their index files
    return sekundy([&] {
               for (int i = 0; i < ile; ++i)
                   pula.zamknij(pula.otworz(plik));
           }) /
           ile * 1e3;
}

void SerwerOtwarcie(benchmark::State& stan)
{
    const Serwer& s = serwer();
    if (!s.brak.empty()) {
        stan.SkipWithError(s.brak.c_str());
        return;
    }
    const int rok = static_cast<int>(stan.range(0));
    std::vector<double> dbf, sql;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            tryb(false);
            dbf.push_back(otwarciaKasy(rok, 200));
            tryb(true);
            sql.push_back(otwarciaKasy(rok, 20));
        }
    tryb(false);
    stan.counters["serwer_ms"] = mediana(sql);
    stan.counters["dbf_ms"] = mediana(dbf);
    stan.counters["stosunek"] = mediana(sql) / mediana(dbf);
    stan.counters["obciazenie"] = obciazenie();
}
BENCHMARK(SerwerOtwarcie)->Arg(2022)->Arg(2023)->Arg(2024)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- appends: they change the table, so they run last ------------------------------------------

constexpr int kPartia = 100;
constexpr int kPartii = 20;

void dopiszObrot(ObszarRoboczy& o, const Obrot& w)
{
    RECAPPEND();
    o.ustawPole(0, w.rok);
    o.ustawPole(1, w.symbol);
    o.ustawPole(2, w.miesiac);
    o.ustawPole(3, w.numer);
    o.ustawPole(4, w.magazyn);
    o.ustawPole(5, w.index);
    o.ustawPole(6, w.data);
}

void Dopisanie(benchmark::State& stan)
{
    const Obroty& d = obroty(static_cast<int>(stan.range(0)));
    // SQLite's file: the same rows and indexes, copied. The table layer never syncs its writes,
    // so neither does SQLite here (synchronous OFF): once a transaction for each 100 rows, as the
    // batches, and once one transaction for all the round's rows.
    const fs::path plikSqlite = d.katalog / "dopisanie.sqlite";
    fs::copy_file(d.sqlite, plikSqlite, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open(plikSqlite.c_str(), &db);
    wykonajSql(db, "PRAGMA synchronous = OFF");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kWstawObrot, -1, &s, nullptr);
    auto& pula = PulaZbiorow::biezaca();
    const int n = pula.otworz(d.plik);
    ObszarRoboczy& o = *pula.obszar(n);
    int i = 0;
    std::vector<double> partiami, pojedynczo, sqlite, sqliteJedna;
    for (auto _ : stan)
        for (int r = 0; r < rundy(); ++r) {
            partiami.push_back(sekundy([&] {
                for (int p = 0; p < kPartii; ++p) {
                    FORCEFILELOCK();
                    for (int k = 0; k < kPartia; ++k)
                        dopiszObrot(o, obrot(i++));
                    FILEUNLOCK();
                }
            }));
            pojedynczo.push_back(sekundy([&] {
                for (int k = 0; k < kPartia * kPartii; ++k) {
                    dopiszObrot(o, obrot(i++));
                    RECUNLOCK();
                }
            }));
            sqlite.push_back(sekundy([&] {
                for (int p = 0; p < kPartii; ++p) {
                    wykonajSql(db, "BEGIN");
                    for (int k = 0; k < kPartia; ++k)
                        wstawObrot(s, obrot(i++));
                    wykonajSql(db, "COMMIT");
                }
            }));
            sqliteJedna.push_back(sekundy([&] {
                wykonajSql(db, "BEGIN");
                for (int k = 0; k < kPartia * kPartii; ++k)
                    wstawObrot(s, obrot(i++));
                wykonajSql(db, "COMMIT");
            }));
        }
    pula.zamknij(n);
    sqlite3_finalize(s);
    sqlite3_close(db);
    constexpr double kWierszy = kPartia * kPartii;
    stan.counters["partiami_us"] = mediana(partiami) / kWierszy * 1e6;
    stan.counters["pojedynczo_us"] = mediana(pojedynczo) / kWierszy * 1e6;
    stan.counters["sqlite_us"] = mediana(sqlite) / kWierszy * 1e6;
    stan.counters["sqlite_jedna_us"] = mediana(sqliteJedna) / kWierszy * 1e6;
    stan.counters["stosunek"] = mediana(partiami) / mediana(sqlite);
    stan.counters["stosunek_jedna"] = mediana(partiami) / mediana(sqliteJedna);
    stan.counters["obciazenie"] = obciazenie();
}
BENCHMARK(Dopisanie)->Arg(20'000)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseRealTime()->Unit(
    benchmark::kMillisecond);

} // namespace
