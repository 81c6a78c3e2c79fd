// The receivables schedule as the first opening after a start makes it: the index files of every
// year removed (as the start's maintenance run leaves them), every table closed, then the schedule
// of all counterparties made once. One year of data against ten (the schedule's window covers the
// last six of them, and the year after in December): JX_BENCH_DOKUMENTY booked documents a year
// (20,000 by default), those of the years before the last paid in full by their payments, of the
// last year every other one, the rest paid in part: the schedule shows the last year's.
//   PoStarcie/<years>   time, and the peak memory of the run ("szczyt_MB", the process's peak
//                       reset just before it), with the rows of the schedule
//   SQLite/<years>      the floor: the same documents and payments in one SQLite file, the open
//                       documents of the window with their paid sums by one query
// Each iteration starts after the index files went (outside the timing).

#include "settlements/FunkcjeRozliczenia.h"

#include "Katalog.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

const int ostatniRok = Data::dzis().rok();

long dokumentowNaRok()
{
    const char* z = std::getenv("JX_BENCH_DOKUMENTY");
    return z ? std::atol(z) : 20'000;
}

// The process's peak resident memory in MiB since the last reset (0 when it cannot be read).
double szczytPamieci()
{
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind("VmHWM:", 0) == 0) return std::atof(l.c_str() + 6) / 1024.0;
    return 0;
}

void zerujSzczyt()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

void tabela(const fs::path& plik, const char* nazwa, const std::function<void(TabelaDbf&)>& wypelnij)
{
    TabelaDbf::utworz(plik, Katalog::tabela(nazwa)->pola);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    wypelnij(*t);
}

std::string numer(long i)
{
    return "FS " + std::to_string(i);
}
std::string skrot(long i)
{
    return "K" + std::to_string(i % 500);
}
// The years before the last are settled, as an office's are: their documents paid in full.
double zaplata(long i, int rok)
{
    return rok < ostatniRok || i % 2 ? 1000.0 : 400.0;
}

// A data root of the given number of years ending with this one, its files laid once.
struct Lata {
    fs::path korzen;
    int lat;
    long dokumentow;

    explicit Lata(int n) : lat(n), dokumentow(dokumentowNaRok())
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-terminarz-start-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        fs::create_directories(korzen / "Tabele");
        for (int rok = ostatniRok - n + 1; rok <= ostatniRok; ++rok) {
            const fs::path folder = korzen / std::to_string(rok);
            fs::create_directories(folder);
            const Data data(rok, 3, 1);
            tabela(folder / "DZIENNIK.DBF", "DZIENNIK", [&](TabelaDbf& t) {
                for (long i = 1; i <= dokumentow; ++i) {
                    std::vector<char> r = t.pustyRekord();
                    const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
                    pole("ROK", rok);
                    pole("NAZWA_SKR", skrot(i));
                    pole("NUMER_DOK", numer(i));
                    pole("DATA", data);
                    pole("TERMIN_P", data + 14);
                    pole("ROZL_TYP", 1);
                    pole("WARTOSC_R", 1000.0);
                    pole("WARTOSC_Z", zaplata(i, rok));
                    t.dopiszRekord(r.data(), &r);
                }
            });
            tabela(folder / "WPISY.DBF", "WPISY", [](TabelaDbf&) {});
            tabela(folder / "OBROTYD.DBF", "OBROTYD", [](TabelaDbf&) {});
            tabela(folder / "ZAPLATK.DBF", "ZAPLATK", [&](TabelaDbf& t) {
                for (long i = 1; i <= dokumentow; ++i) {
                    std::vector<char> r = t.pustyRekord();
                    const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
                    pole("NAZWA_SKR", skrot(i));
                    pole("NUMER_DOK", numer(i));
                    pole("DATA_DOK", data);
                    pole("DATA", data + 10);
                    pole("KWOTA", zaplata(i, rok));
                    t.dopiszRekord(r.data(), &r);
                }
            });
        }
    }
    void wybierz() const
    {
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(ostatniRok)).string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", ostatniRok);
    }
    // The index files of the years' folders.
    std::vector<fs::path> indeksy() const
    {
        std::vector<fs::path> w;
        for (const auto& p : fs::recursive_directory_iterator(korzen)) {
            std::string e = p.path().extension().string();
            for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (p.is_regular_file() && e == ".NTX") w.push_back(p.path());
        }
        return w;
    }
    // As after a start: no table open, no index file of any year.
    void poStarcie() const
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const fs::path& p : indeksy()) fs::remove(p);
    }
    ~Lata()
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        std::error_code e;
        fs::remove_all(korzen, e);
    }
};

void PoStarcie(benchmark::State& stan)
{
    const Lata l(static_cast<int>(stan.range(0)));
    l.wybierz();
    std::size_t wiersze = 0;
    double szczyt = 0;
    for (auto _ : stan) {
        stan.PauseTiming();
        l.poStarcie();
        zerujSzczyt();
        stan.ResumeTiming();
        const Terminarz t = FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("", {}, "");
        wiersze = t.size();
        szczyt = szczytPamieci();
    }
    // The index files the schedule had built, by year folder.
    std::map<std::string, int> zbudowane;
    for (const fs::path& p : l.indeksy()) ++zbudowane[p.parent_path().filename().string()];
    stan.counters["lat_z_indeksami"] = static_cast<double>(zbudowane.size());
    stan.counters["lat"] = l.lat;
    stan.counters["wiersze"] = static_cast<double>(wiersze);
    stan.counters["szczyt_MB"] = szczyt;
}

void wykonaj(sqlite3* db, const char* sql)
{
    char* blad = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &blad) != SQLITE_OK) {
        const std::string t = blad ? blad : "?";
        sqlite3_free(blad);
        throw std::runtime_error(t);
    }
}

void SQLite(benchmark::State& stan)
{
    const int n = static_cast<int>(stan.range(0));
    const long dokumentow = dokumentowNaRok();
    std::string sciezka = (fs::temp_directory_path() / "jx-bench-terminarz-sqlite-XXXXXX").string();
    if (!::mkdtemp(sciezka.data())) throw std::runtime_error("mkdtemp");
    const fs::path folder = sciezka;
    sqlite3* db = nullptr;
    sqlite3_open((folder / "firma.db").c_str(), &db);
    wykonaj(db, "CREATE TABLE dziennik(rok INT, nazwa_skr TEXT, numer_dok TEXT, data INT, rozl_typ INT,"
                " wartosc_r REAL, wartosc_z REAL);"
                "CREATE TABLE zaplatk(rok INT, nazwa_skr TEXT, numer_dok TEXT, data_dok INT, kwota REAL);"
                "CREATE INDEX dziennik_rok ON dziennik(rok);"
                "CREATE INDEX zaplatk_dok ON zaplatk(rok, nazwa_skr, numer_dok, data_dok);");
    wykonaj(db, "BEGIN");
    sqlite3_stmt* d = nullptr;
    sqlite3_stmt* z = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO dziennik VALUES(?, ?, ?, ?, 1, 1000, ?)", -1, &d, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO zaplatk VALUES(?, ?, ?, ?, ?)", -1, &z, nullptr);
    for (int rok = ostatniRok - n + 1; rok <= ostatniRok; ++rok)
        for (long i = 1; i <= dokumentow; ++i) {
            const std::string s = skrot(i), nr = numer(i);
            const int dzien = Data(rok, 3, 1).numerDnia();
            for (sqlite3_stmt* t : {d, z}) {
                sqlite3_bind_int(t, 1, rok);
                sqlite3_bind_text(t, 2, s.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(t, 3, nr.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(t, 4, dzien);
                sqlite3_bind_double(t, 5, zaplata(i, rok));
                sqlite3_step(t);
                sqlite3_reset(t);
            }
        }
    sqlite3_finalize(d);
    sqlite3_finalize(z);
    wykonaj(db, "COMMIT");
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT d.rok, d.nazwa_skr, d.numer_dok, d.wartosc_r, (SELECT SUM(kwota) FROM zaplatk z WHERE"
                       " z.rok = d.rok AND z.nazwa_skr = d.nazwa_skr AND z.numer_dok = d.numer_dok AND"
                       " z.data_dok = d.data) FROM dziennik d WHERE d.rozl_typ != 0 AND"
                       " (d.wartosc_r != d.wartosc_z OR d.wartosc_z = 0) AND d.rok >= ? AND d.rok <= ?",
                       -1, &q, nullptr);
    std::size_t wiersze = 0;
    for (auto _ : stan) {
        wiersze = 0;
        sqlite3_bind_int(q, 1, ostatniRok - 5);
        sqlite3_bind_int(q, 2, ostatniRok + 1);
        while (sqlite3_step(q) == SQLITE_ROW)
            if (sqlite3_column_double(q, 3) != sqlite3_column_double(q, 4)) ++wiersze;
        sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    std::error_code e;
    fs::remove_all(folder, e);
    stan.counters["lat"] = n;
    stan.counters["wiersze"] = static_cast<double>(wiersze);
}

} // namespace

BENCHMARK(PoStarcie)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(SQLite)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
