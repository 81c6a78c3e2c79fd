// The warehouse stock rebuild over a year of 2,000 and of 5,000 goods, ten document lines each (a
// receipt, then receipts and issues). Beside it, as the floor, SQLite over the same lines: the
// goods' sums by one GROUP BY and the goods rows updated in one committed transaction.
//   Przywracanie/<goods>/0  PRZYWRACANIESTANOWMAGAZYNOWYCH in DBF files over a stale copy: every
//                           goods row and issue line holds a stale stock and weighted price, so
//                           every goods is written (4 rows a goods); "synchronizacje" counts the
//                           syncs a run asks of the system, "na_100_towarow" the same per 100 goods
//   Przywracanie/<goods>/1  the same over the copy a rebuild already made right: nothing to write
//   SQLite/<goods>          the floor
// Each iteration starts from its copy (laid outside the timing).

#include "PrzywracanieStanowMagazynowych.h"

#include "../maintenance/tests/LicznikSynchronizacji.h"

#include "Aplikacja.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Opcje.h"
#include "Siec.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr int kRok = 2024;
constexpr int kLiniiNaTowar = 10;

// Answers "Tak" to the rebuild's question and keeps the closing message.
struct Zgadzajacy : Rozmowca {
    Odpowiedz pokaz(const Komunikat& k) override
    {
        ostatni = k.tekst;
        return {k.rodzaj == RodzajKomunikatu::Pytanie || k.rodzaj == RodzajKomunikatu::PytanieZAnulowaniem};
    }
    std::string ostatni;
};

template <typename Wypelnij>
void wypelnij(const fs::path& plik, int wierszy, Wypelnij w)
{
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    const int kto = 0;
    for (int i = 0; i < wierszy; ++i) {
        std::vector<char> r = t->pustyRekord();
        w(i, [&](const char* pole, const Wartosc& v) { t->ustawWartosc(r.data(), t->pozycjaPola(pole), v); });
        t->dopiszRekord(r.data(), &kto);
    }
    t->odblokujWszystko(&kto);
}

// The line i of goods g: the first a receipt, then two receipts to each issue.
bool przyjecie(int i)
{
    return i % 3 != 2;
}

struct Rok {
    fs::path program, korzen, wzor;
    int towarow;

    explicit Rok(int n) : towarow(n)
    {
        std::string sciezka = (fs::temp_directory_path() / "jx-bench-przywracanie-XXXXXX").string();
        if (!::mkdtemp(sciezka.data())) throw std::runtime_error("mkdtemp");
        program = sciezka;
        korzen = program / "Dane";
        wzor = program / "wzor";
        const fs::path folder = wzor / std::to_string(kRok);
        fs::create_directories(folder);
        fs::create_directories(program / "Rdzen" / "JX" / "Ustawienia");
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR", "FIRMA"})
            XDLCREATE((folder / t).string(), t);
        wypelnij(folder / "FIRMA.DBF", 1, [](int, auto pole) { pole("NIP", Wartosc("1234563218")); });
        wypelnij(folder / "TOWAR.DBF", n, [](int g, auto pole) {
            pole("MAGAZYN", "M1");
            pole("INDEX", "T" + std::to_string(g));
            pole("TOWAR", true);
            pole("STAN", 99);
            pole("CENA_WAZ", 99);
        });
        // The goods' lines among each other's, as a year's documents lie.
        wypelnij(folder / "OBROTYT.DBF", n * kLiniiNaTowar, [&](int j, auto pole) {
            const int g = j % n, i = j / n;
            pole("ROK", kRok);
            pole("SYMBOL", przyjecie(i) ? "PZ " : "WZ ");
            pole("MIESIAC", 1 + i);
            pole("NUMER", j + 1);
            pole("MAGAZYN", "M1");
            pole("INDEX", "T" + std::to_string(g));
            pole("ILOSC", 1 + (g + i) % 7);
            pole("CENA", 1 + (g * 7 + i) % 50);
            pole("CENA_WAZ", 99);
            pole("DATA_DOK", Data(kRok, 1 + i, 1 + g % 28));
        });
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR", "FIRMA"})
            XDLCREATEINDEXES((folder / (std::string(t) + ".DBF")).string(), Wartosc(), false, true);
        ZmiennePubliczne::ustaw("KatalogProgramu", program.string());
        ZmiennePubliczne::ustaw("KatalogRdzenia", (program / "Rdzen" / "JX").string() + "/");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", kRok);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(kRok)).string() + "/");
        ustawAplikacje(std::make_shared<Aplikacja>("2024.2.1"));
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(std::make_shared<Opcje>()));
        Siec::ustawWersjeSieciowa(false);
    }
    // The stale copy (poprawna: the one a rebuild made right) in place of whatever the last run left.
    void odnow(bool poprawna = false) const
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(poprawna ? wzorPoprawny() : wzor, korzen, fs::copy_options::recursive);
    }
    fs::path wzorPoprawny() const { return program / "wzor-poprawny"; }
    // The copy a rebuild of the stale one leaves, made once.
    void zrobPoprawny(Zgadzajacy& r) const
    {
        if (fs::exists(wzorPoprawny())) return;
        odnow();
        if (!PRZYWRACANIESTANOWMAGAZYNOWYCH()) throw std::runtime_error(r.ostatni);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::create_directories(wzorPoprawny());
        fs::copy(korzen / std::to_string(kRok), wzorPoprawny() / std::to_string(kRok), fs::copy_options::recursive);
    }
    ~Rok()
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ustawAplikacje(nullptr);
        std::error_code e;
        fs::remove_all(program, e);
    }
};

void Przywracanie(benchmark::State& stan)
{
    Rok rok(static_cast<int>(stan.range(0)));
    const bool poprawna = stan.range(1) != 0;
    Zgadzajacy r;
    ustawRozmowce(&r);
    if (poprawna) rok.zrobPoprawny(r);
    long synchronizacje = 0;
    for (auto _ : stan) {
        stan.PauseTiming();
        rok.odnow(poprawna);
        const long przed = testy::liczbaSynchronizacji();
        stan.ResumeTiming();
        if (!PRZYWRACANIESTANOWMAGAZYNOWYCH()) stan.SkipWithError(r.ostatni.c_str());
        synchronizacje = testy::liczbaSynchronizacji() - przed;
    }
    ustawRozmowce(nullptr);
    stan.counters["towarow"] = static_cast<double>(rok.towarow);
    stan.counters["synchronizacje"] = static_cast<double>(synchronizacje);
    stan.counters["na_100_towarow"] = 100.0 * static_cast<double>(synchronizacje) / rok.towarow;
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
    std::string sciezka = (fs::temp_directory_path() / "jx-bench-przywracanie-sqlite-XXXXXX").string();
    if (!::mkdtemp(sciezka.data())) throw std::runtime_error("mkdtemp");
    const fs::path folder = sciezka;
    sqlite3* db = nullptr;
    sqlite3_open((folder / "rok.db").c_str(), &db);
    wykonaj(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                "CREATE TABLE towar(magazyn TEXT, indeks TEXT, stan REAL, cena_waz REAL, PRIMARY KEY(magazyn, indeks));"
                "CREATE TABLE linie(id INTEGER PRIMARY KEY, magazyn TEXT, indeks TEXT, przyjecie INT, ilosc REAL,"
                " cena REAL, cena_waz REAL);");
    wykonaj(db, "BEGIN");
    sqlite3_stmt* t = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO towar VALUES('M1', ?, 99, 99)", -1, &t, nullptr);
    for (int g = 0; g < n; ++g) {
        const std::string indeks = "T" + std::to_string(g);
        sqlite3_bind_text(t, 1, indeks.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(t);
        sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    sqlite3_prepare_v2(db, "INSERT INTO linie(magazyn, indeks, przyjecie, ilosc, cena, cena_waz) VALUES('M1', ?, ?, ?, ?, 99)",
                       -1, &t, nullptr);
    for (int j = 0; j < n * kLiniiNaTowar; ++j) {
        const int g = j % n, i = j / n;
        const std::string indeks = "T" + std::to_string(g);
        sqlite3_bind_text(t, 1, indeks.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(t, 2, przyjecie(i) ? 1 : 0);
        sqlite3_bind_double(t, 3, 1 + (g + i) % 7);
        sqlite3_bind_double(t, 4, 1 + (g * 7 + i) % 50);
        sqlite3_step(t);
        sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    wykonaj(db, "COMMIT");
    for (auto _ : stan) {
        stan.PauseTiming();
        wykonaj(db, "UPDATE towar SET stan = 99, cena_waz = 99");
        stan.ResumeTiming();
        // The goods' stock and the value of their receipts over their quantity, written in one commit.
        wykonaj(db, "BEGIN;"
                    "UPDATE towar SET stan = s.stan, cena_waz = s.cena FROM (SELECT magazyn, indeks,"
                    " SUM(CASE WHEN przyjecie THEN ilosc ELSE -ilosc END) AS stan,"
                    " SUM(CASE WHEN przyjecie THEN ilosc * cena END) / SUM(CASE WHEN przyjecie THEN ilosc END) AS cena"
                    " FROM linie GROUP BY magazyn, indeks) AS s"
                    " WHERE s.magazyn = towar.magazyn AND s.indeks = towar.indeks;"
                    "COMMIT;");
    }
    sqlite3_close(db);
    std::error_code e;
    fs::remove_all(folder, e);
    stan.counters["towarow"] = n;
}

BENCHMARK(Przywracanie)
    ->Args({2000, 0})
    ->Args({5000, 0})
    ->Args({2000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(SQLite)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
