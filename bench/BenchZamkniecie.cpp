// The December closing ("Przygotuj" of the period-closing window, headless) of a tax-book company
// with VAT at 40 and at 4,000 booked documents a month, from the files: the tax book, its
// attachments and sums, the VAT registers, each a PDF. Beside it the SQLite floor over the same
// rows in memory: the month's book rows in date order, the month's and the year's sums and both
// VAT registers of the month in date order.
//   ZamkniecieGrudnia/N      the closing's preparation, N documents a month
//   ZamkniecieSqlite/N       the floor's questions
//   Stosunek/N               both in one run; "zamkniecie_do_sqlite" is their time ratio

#include "Firma.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Opcje.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "PrzygotowanieDokumentow.h"
#include "TabelaDbf.h"
#include "ZakonczOkres.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QPointer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace jx;
namespace fs = std::filesystem;

namespace {

using Z = ZmiennePubliczne;

// The one year behind the folder name, the ROK and ROK_KS fields, the document dates and the
// RokKsiegowy public. These have to agree, or the closing would look for its table in another
// folder.
constexpr int kRok = 2025;

// Built on the first call and kept to the end of the process. The platform is put in the
// environment before the constructor reads it, so no display is needed. QApplication keeps a
// reference to argc and the argv pointers, hence the statics.
QApplication& aplikacja()
{
    static int argc = 1;
    static char nazwa[] = "bench_zamkniecie";
    static char* argv[] = {nazwa, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

// One generated booking, the common source of the DBF table and of the SQLite rows, so both sides
// work on the same data. Amounts are in whole currency units with two decimals.
struct Dokument {
    int miesiac, dzien, ksiega, rejestr;
    std::string numer, kontrahent;
    double netto, vat;
};

// Document i of a month: a sale (book column 7, register 1) in three of every five, else a
// purchase (column 13, register 2); 300 counterparties.
Dokument dokument(int miesiac, int i)
{
    // The remainders 0, 1 and 2 are sales, 3 and 4 purchases: 40 documents a month make 24 sales
    // and 16 purchases, 4,000 make 2,400 and 1,600.
    const bool sprzedaz = i % 5 < 3;
    // Runs from 100.00 to 1331.63 (899 * 1.37 + 100) and repeats after 900 documents.
    const double netto = 100 + (i % 900) * 1.37;
    return {miesiac,
            1 + i % 28,
            sprzedaz ? 7 : 13,
            sprzedaz ? 1 : 2,
            (sprzedaz ? "FV " : "FZ ") + std::to_string(i + 1) + "/" + std::to_string(miesiac),
            "KONTRAHENT " + std::to_string(i % 300),
            netto,
            std::round(netto * 23) / 100};
}

// A company on disk: the constructor writes and indexes its year, wybierz() makes it the current
// one, and the destructor removes both folders.
struct Dane {
    fs::path korzen, tmp;
    int naMiesiac;

    explicit Dane(int n) : naMiesiac(n)
    {
        // The system's temporary folder as the run found it (each company gets one of its own).
        static const fs::path systemowy = fs::temp_directory_path();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // wzor holds the real folder name afterwards.
        std::string wzor = (systemowy / "jx-bench-zamkniecie-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        korzen = wzor;
        // The user's temporary folder lies outside the data root.
        std::string wzorTmp = (systemowy / "jx-bench-zamkniecie-tmp-XXXXXX").string();
        if (!::mkdtemp(wzorTmp.data())) throw std::runtime_error("mkdtemp");
        tmp = wzorTmp;
        fs::create_directories(korzen / std::to_string(kRok));
        fs::create_directories(korzen / "Tabele");
        fs::create_directories(tmp);
        fs::permissions(tmp, fs::perms::owner_all);
        const fs::path plik = korzen / std::to_string(kRok) / "DZIENNIK.DBF";
        TabelaDbf::utworz(plik, Katalog::tabela("DZIENNIK")->pola);
        auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
        const auto p = [&](const char* nazwa) { return t->pozycjaPola(nazwa); };
        // Its address serves as the owner of the appended records; the release after the loop has
        // to pass the same address.
        const int kto = 0;
        for (int m = 1; m <= 12; ++m)
            for (int i = 0; i < n; ++i) {
                const Dokument d = dokument(m, i);
                // A blank record for each document, since only one of K_7 and K_13 is written and
                // the other must not keep the previous document's amount.
                std::vector<char> r = t->pustyRekord();
                t->ustawWartosc(r.data(), p("ROK"), kRok);
                t->ustawWartosc(r.data(), p("NUMER_DOK"), d.numer);
                t->ustawWartosc(r.data(), p("NAZWA_SKR"), d.kontrahent);
                t->ustawWartosc(r.data(), p("NAZWA_PEL"), "Przedsiębiorstwo Handlowe " + d.kontrahent);
                t->ustawWartosc(r.data(), p("DATA"), Data(kRok, m, d.dzien));
                t->ustawWartosc(r.data(), p("MIES_KS"), m);
                t->ustawWartosc(r.data(), p("DZIEN"), d.dzien);
                t->ustawWartosc(r.data(), p("ROK_KS"), kRok);
                t->ustawWartosc(r.data(), p("KSIEGA"), d.ksiega);
                t->ustawWartosc(r.data(), p(d.ksiega == 7 ? "K_7" : "K_13"), d.netto);
                t->ustawWartosc(r.data(), p("REJESTR"), d.rejestr);
                t->ustawWartosc(r.data(), p("NETTO22"), d.netto);
                t->ustawWartosc(r.data(), p("VAT22"), d.vat);
                t->ustawWartosc(r.data(), p("BRUTTO"), d.netto + d.vat);
                t->dopiszRekord(r.data(), &kto);
            }
        t->odblokujWszystko(&kto);
        // The exclusive handle is given up before the index build, which gets the table by its
        // path.
        t.reset();
        XDLCREATEINDEXES(plik.string(), Wartosc(), false, true);
    }
    ~Dane()
    {
        PULAZBIOROW().zamknijWszystkie();
        // The error_code overloads keep a failed removal from throwing out of the destructor.
        std::error_code e;
        fs::remove_all(korzen, e);
        fs::remove_all(tmp, e);
    }

    // The publics of a December of this company.
    void wybierz() const
    {
        // Areas left open from another company are closed before the paths below change.
        PULAZBIOROW().zamknijWszystkie();
        // temp_directory_path() reads TMPDIR, which is why the constructor keeps the value from
        // before the first call of this method: a later company would otherwise be created inside
        // an earlier one's temporary folder and vanish with it.
        qputenv("TMPDIR", QByteArray::fromStdString(tmp.string()));
        Z::ustaw("KatalogKorzenia", Wartosc(korzen.string() + "/"));
        Z::ustaw("KatalogDanych", Wartosc((korzen / std::to_string(kRok)).string() + "/"));
        Z::ustaw("RokKsiegowy", Wartosc(kRok));
        Z::ustaw("MiesiacKsiegowy", Wartosc(12));
        auto firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc("123-456-32-18"));
        firma->ustawPole("WVAT", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(std::make_shared<UstawieniaFirmy>())));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ZakonczOkres::ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
    }
};

// Creates the company of n documents a month once, then selects it on every call, because the
// publics may still point at the company of another size. Callers do this before their timed loop.
Dane& dane(int n)
{
    static std::map<int, std::unique_ptr<Dane>> zbiory;
    auto& d = zbiory[n];
    if (!d) d = std::make_unique<Dane>(n);
    d->wybierz();
    return *d;
}

// The closing's preparation; the number of rows the window lists.
double zamknij()
{
    // Needs aplikacja() and dane() to have run first.
    QPointer<ZakonczOkres> okno = ZakonczOkres::nowe();
    if (!okno) throw std::runtime_error("okno");
    okno->przygotujDokumenty();
    // Read before destroy(), after which the window must not be touched.
    const double wierszy = static_cast<double>(okno->oPrzegladarka->aArray->size());
    okno->destroy();
    // Delivers the events still queued, so their cost falls in this call and not in the next
    // iteration.
    QApplication::processEvents();
    return wierszy;
}

// The floor: the same year in memory, indexed by month.
struct Sqlite {
    sqlite3* db = nullptr;
    explicit Sqlite(int n)
    {
        sqlite3_open(":memory:", &db);
        // The BEGIN at the end opens one transaction for the whole load, closed by the COMMIT
        // below.
        sqlite3_exec(db,
                     "CREATE TABLE DZIENNIK (NUMER_DOK TEXT, NAZWA_PEL TEXT, DATA TEXT, MIES_KS INTEGER, "
                     "KSIEGA INTEGER, K_7 INTEGER, K_13 INTEGER, REJESTR INTEGER, NETTO INTEGER, VAT INTEGER);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* w = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DZIENNIK VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &w, nullptr);
        for (int m = 1; m <= 12; ++m)
            for (int i = 0; i < n; ++i) {
                const Dokument d = dokument(m, i);
                const std::string pelna = "Przedsiębiorstwo Handlowe " + d.kontrahent;
                // As yyyymmdd text, such as 20251205, dates sort correctly as plain strings.
                const std::string data = Data(kRok, m, d.dzien).dtos();
                // Integer hundredths make the sums exact; llround is needed because 101.37 * 100
                // may fall just under 10137 and a cast would cut it to 10136.
                const auto grosze = [](double k) { return static_cast<sqlite3_int64>(std::llround(k * 100)); };
                sqlite3_bind_text(w, 1, d.numer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(w, 2, pelna.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(w, 3, data.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(w, 4, m);
                sqlite3_bind_int(w, 5, d.ksiega);
                sqlite3_bind_int64(w, 6, d.ksiega == 7 ? grosze(d.netto) : 0);
                sqlite3_bind_int64(w, 7, d.ksiega == 13 ? grosze(d.netto) : 0);
                sqlite3_bind_int(w, 8, d.rejestr);
                sqlite3_bind_int64(w, 9, grosze(d.netto));
                sqlite3_bind_int64(w, 10, grosze(d.vat));
                sqlite3_step(w);
                // A stepped statement must be reset before its parameters can be bound again.
                sqlite3_reset(w);
            }
        sqlite3_finalize(w);
        // Built after the load, which is cheaper than updating it per insert. Within one month its
        // entries are ordered by DATA and then rowid, just the order the listing questions ask
        // for, so no separate sort is needed.
        sqlite3_exec(db, "COMMIT; CREATE INDEX MIES ON DZIENNIK (MIES_KS, DATA)", nullptr, nullptr, nullptr);
    }
    ~Sqlite() { sqlite3_close(db); }

    // Every row of every question read; their count.
    double pytania()
    {
        static const char* const teksty[] = {
            "SELECT DATA, NUMER_DOK, NAZWA_PEL, K_7, K_13 FROM DZIENNIK WHERE MIES_KS=12 AND KSIEGA BETWEEN 7 AND 17 "
            "ORDER BY DATA, rowid",
            "SELECT SUM(K_7), SUM(K_13) FROM DZIENNIK WHERE MIES_KS=12 AND KSIEGA BETWEEN 7 AND 17",
            "SELECT SUM(K_7), SUM(K_13) FROM DZIENNIK WHERE MIES_KS<=12 AND KSIEGA BETWEEN 7 AND 17",
            "SELECT DATA, NUMER_DOK, NAZWA_PEL, NETTO, VAT FROM DZIENNIK WHERE MIES_KS=12 AND REJESTR=1 "
            "ORDER BY DATA, rowid",
            "SELECT DATA, NUMER_DOK, NAZWA_PEL, NETTO, VAT FROM DZIENNIK WHERE MIES_KS=12 AND REJESTR=2 "
            "ORDER BY DATA, rowid",
        };
        // For n documents a month this ends at 2n + 2: n book rows, one row for each of the two
        // sums, and n rows over both registers. With n = 40 that is 40 + 2 + 24 + 16 = 82.
        double wierszy = 0;
        for (const char* t : teksty) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, t, -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
                ++wierszy;
            }
            sqlite3_finalize(s);
        }
        return wierszy;
    }
};

// Loaded once per size and kept, so the load stays outside the timing.
Sqlite& sqlite(int n)
{
    static std::map<int, std::unique_ptr<Sqlite>> bazy;
    auto& s = bazy[n];
    if (!s) s = std::make_unique<Sqlite>(n);
    return *s;
}

void ZamkniecieGrudnia(benchmark::State& stan)
{
    aplikacja();
    dane(static_cast<int>(stan.range(0)));
    double wierszy = 0;
    for (auto _ : stan)
        wierszy = zamknij();
    // Counts the window's rows in the last iteration, not the same thing as the counter of this
    // name in ZamkniecieSqlite, which counts query rows.
    stan.counters["wierszy"] = wierszy;
}
// A fixed iteration count stops the library from repeating the slow closing to reach its minimum
// time.
BENCHMARK(ZamkniecieGrudnia)->Arg(40)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

void ZamkniecieSqlite(benchmark::State& stan)
{
    Sqlite& s = sqlite(static_cast<int>(stan.range(0)));
    double wierszy = 0;
    for (auto _ : stan)
        wierszy = s.pytania();
    stan.counters["wierszy"] = wierszy;
}
BENCHMARK(ZamkniecieSqlite)->Arg(40)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Times the two halves itself, since the library's own figure covers both together. Running them
// in one loop puts them under the same machine conditions.
void Stosunek(benchmark::State& stan)
{
    aplikacja();
    const int n = static_cast<int>(stan.range(0));
    dane(n);
    Sqlite& s = sqlite(n);
    double pliki = 0, lite = 0;
    for (auto _ : stan) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(zamknij());
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.pytania());
        const auto t2 = std::chrono::steady_clock::now();
        pliki += std::chrono::duration<double>(t1 - t0).count();
        lite += std::chrono::duration<double>(t2 - t1).count();
    }
    // Total over total, without a unit: 3 s against 0.01 s would show 300.
    stan.counters["zamkniecie_do_sqlite"] = pliki / lite;
}
BENCHMARK(Stosunek)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
