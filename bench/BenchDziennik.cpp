// Accounting documents: a data root of five years with 100,000 DZIENNIK rows each, of the
// catalogue's structure (realistic widths, a remark memo on one row in ten), made once per
// run in a temporary folder and removed at its end.
//   StartZIndeksami    the program's start-up maintenance run (Indeksowanie():new() as the
//                      start calls it) over the root with every index file present
//   PelnaPrzebudowa    the maintenance run over all five years with the full index build,
//                      after the index files were removed; "klucze/s" counts the keys built
//   DokumentXql        100,000 XQLDOKUMENTKSIEGOWY look-ups by year, short name and number,
//                      the year files open in the thread as the program keeps them
//   DokumentSqlite     the same look-ups in an in-memory SQLite table with an index on the
//                      same columns, through a prepared statement
//   Stosunek           both look-up loops in one run; "xql_do_sqlite" is their time ratio
//   Naprawa            the database repair's passes over the five years (Naprawianie:przebiegi),
//                      with the identifier blank in every tenth row of the last year: 10,000
//                      rows mended and made durable as the repair goes

#include "accounting/FunkcjeKsiegowe.h"

#include "Aplikacja.h"
#include "Diagnostyka.h"
#include "Indeksowanie.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Naprawianie.h"
#include "Opcje.h"
#include "Siec.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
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

constexpr int kPierwszyRok = 2020;
constexpr int kLat = 5;
constexpr int kWierszyRoku = 100'000;
constexpr int kZapytan = 100'000;

struct Dokument {
    int rok;
    std::string skrot, numer;
    Data data;
    double kurs;
};

// The document key of row i of a year: 2,000 counterparties, numbers unique in the year.
Dokument dokument(int rok, int i)
{
    const int miesiac = 1 + (i * 12) / kWierszyRoku;
    return {rok, "KONTRAHENT " + std::to_string(i % 2000), "FV " + std::to_string(i + 1) + "/" + std::to_string(rok),
            Data(rok, miesiac, 1 + i % 28), 1 + (i % 1000) / 1000.0};
}

const std::string kUwagi = "Dokument zaksięgowany na podstawie faktury otrzymanej pocztą elektroniczną; "
                           "zapłata przelewem w terminie 14 dni, rachunek zgodny z białą listą podatników VAT.";

// One year's DZIENNIK file with kWierszyRoku rows, written straight through the table engine.
void utworzDziennik(const fs::path& plik, int rok)
{
    const OpisTabeli* opis = Katalog::tabela("DZIENNIK");
    TabelaDbf::utworz(plik, opis->pola);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    std::map<std::string, int> p;
    for (const PoleTabeli& pole : t->pola())
        p[pole.nazwa] = t->pozycjaPola(pole.nazwa);
    std::vector<char> r;
    for (int i = 0; i < kWierszyRoku; ++i) {
        const Dokument d = dokument(rok, i);
        const bool koszt = i % 3 != 0;
        const double netto = 100 + (i % 9000) * 1.37, vat = netto * 0.23;
        r = t->pustyRekord();
        char uid[11];
        for (int k = 0, v = i * 7919 + rok; k < 10; ++k, v /= 3)
            uid[k] = static_cast<char>('A' + (v + k * 13) % 26);
        uid[10] = 0;
        t->ustawWartosc(r.data(), p["UID"], std::string(uid));
        t->ustawWartosc(r.data(), p["UID_SYNC"], 2);
        t->ustawWartosc(r.data(), p["ROK"], rok);
        t->ustawWartosc(r.data(), p["NAZWA_SKR"], d.skrot);
        t->ustawWartosc(r.data(), p["NUMER_DOK"], d.numer);
        t->ustawWartosc(r.data(), p["DATA"], d.data);
        t->ustawWartosc(r.data(), p["DZIEN"], d.data.dzien());
        t->ustawWartosc(r.data(), p["MIES_KS"], d.data.miesiac());
        t->ustawWartosc(r.data(), p["ROK_KS"], rok);
        t->ustawWartosc(r.data(), p["KSIEGA"], koszt ? 13 : 7);
        t->ustawWartosc(r.data(), p["REJESTR"], koszt ? 2 : 1);
        t->ustawWartosc(r.data(), p["NIP_KOD"], "PL");
        t->ustawWartosc(r.data(), p["NIP"], std::to_string(5260000000LL + i % 2000));
        t->ustawWartosc(r.data(), p["NAZWA_PEL"],
                        "Przedsiębiorstwo Handlowo-Usługowe " + d.skrot + " Spółka z ograniczoną odpowiedzialnością");
        t->ustawWartosc(r.data(), p["ADRES"], "ul. Długa " + std::to_string(1 + i % 200) + " m. 4");
        t->ustawWartosc(r.data(), p["KOD"], "30-001");
        t->ustawWartosc(r.data(), p["MIASTO"], "Kraków");
        t->ustawWartosc(r.data(), p[koszt ? "K_13" : "K_7"], netto);
        t->ustawWartosc(r.data(), p["NETTO22"], netto);
        t->ustawWartosc(r.data(), p["VAT22"], vat);
        t->ustawWartosc(r.data(), p["BRUTTO"], netto + vat);
        t->ustawWartosc(r.data(), p["WALUTA"], "PLN");
        t->ustawWartosc(r.data(), p["KURS"], d.kurs);
        if (i % 3 == 0)
            t->ustawWartosc(r.data(), p["KSEF_REF"], "5260000000-" + d.data.dtos() + "-" + std::string(uid) + "-01");
        if (i % 10 == 0) t->ustawWartosc(r.data(), p["UWAGI"], kUwagi);
        t->dopiszRekord(r.data(), &r);
    }
    t->odblokujWszystko(&r);
}

// The data root, the program folder and the public variables the maintenance run reads.
struct Dane {
    fs::path program, korzen;
    Dane()
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-dziennik-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        program = wzor;
        korzen = program / "Dane";
        fs::create_directories(program / "Rdzen" / "JX" / "Ustawienia");
        ZmiennePubliczne::ustaw("KatalogProgramu", program.string());
        ZmiennePubliczne::ustaw("KatalogRdzenia", (program / "Rdzen" / "JX").string() + "/");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", ostatniRok());
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(ostatniRok())).string() + "/");
        ustawAplikacje(std::make_shared<Aplikacja>("2024.2.1"));
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(std::make_shared<Opcje>()));
        Siec::ustawWersjeSieciowa(false);
        const auto od = std::chrono::steady_clock::now();
        for (int rok : lata()) {
            fs::create_directories(korzen / std::to_string(rok));
            utworzDziennik(korzen / std::to_string(rok) / "DZIENNIK.DBF", rok);
        }
        // The other tables of every year, and Wersja.xml, as the program keeps them.
        Indeksowanie::nowe(Wartosc(wszystkieLata()), Wartosc(false));
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
        std::fprintf(stderr, "Dane: %d lat po %d wierszy DZIENNIK w %.1f s (%s)\n", kLat, kWierszyRoku, s,
                     korzen.c_str());
    }
    ~Dane()
    {
        PULAZBIOROW().zamknijWszystkie();
        ustawAplikacje(nullptr);
        std::error_code e;
        fs::remove_all(program, e);
    }
    static int ostatniRok() { return kPierwszyRok + kLat - 1; }
    static std::vector<int> lata()
    {
        std::vector<int> l;
        for (int i = 0; i < kLat; ++i)
            l.push_back(kPierwszyRok + i);
        return l;
    }
    static Tablica wszystkieLata()
    {
        const std::vector<int> l = lata();
        return Tablica(l.begin(), l.end());
    }
    std::vector<fs::path> plikiIndeksow() const
    {
        std::vector<fs::path> pliki;
        for (const auto& wpis : fs::recursive_directory_iterator(korzen))
            if (wpis.path().extension() == ".NTX") pliki.push_back(wpis.path());
        return pliki;
    }
    // Every DZIENNIK index file of every year, built where missing.
    void zbudujBrakujaceIndeksy() const
    {
        for (int rok : lata()) {
            const fs::path dziennik = korzen / std::to_string(rok) / "DZIENNIK.DBF";
            bool brak = false;
            for (const IndeksTabeli& tag : Katalog::tabela("DZIENNIK")->indeksy)
                brak = brak || !fs::exists(korzen / std::to_string(rok) / ("DZIENNIK_" + tag.tag + ".NTX"));
            if (brak) XDLCREATEINDEXES(dziennik.string(), Wartosc(), true, true, false);
        }
    }
};

Dane& dane()
{
    static Dane d;
    return d;
}

void StartZIndeksami(benchmark::State& state)
{
    Dane& d = dane();
    for (auto _ : state) {
        state.PauseTiming();
        d.zbudujBrakujaceIndeksy();
        PULAZBIOROW().zamknijWszystkie();
        state.ResumeTiming();
        Indeksowanie::nowe();
    }
}
BENCHMARK(StartZIndeksami)->Unit(benchmark::kMillisecond)->Iterations(3);

void PelnaPrzebudowa(benchmark::State& state)
{
    Dane& d = dane();
    const double klucze = static_cast<double>(kLat) * kWierszyRoku * Katalog::tabela("DZIENNIK")->indeksy.size();
    for (auto _ : state) {
        state.PauseTiming();
        PULAZBIOROW().zamknijWszystkie();
        for (const fs::path& p : d.plikiIndeksow())
            fs::remove(p);
        state.ResumeTiming();
        Indeksowanie::nowe(Wartosc(Dane::wszystkieLata()), Wartosc(false), Wartosc(true));
    }
    state.counters["klucze/s"] =
        benchmark::Counter(klucze * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PelnaPrzebudowa)->Unit(benchmark::kMillisecond)->Iterations(2);

// The identifier of every tenth row of the last year blanked, as a repair finds them.
void zatrzyjIdentyfikatory(const Dane& d)
{
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = d.korzen / std::to_string(Dane::ostatniRok()) / "DZIENNIK.DBF";
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    const int uid = t->pozycjaPola("UID");
    std::vector<char> r(t->dlugoscRekordu());
    const int kto = 0;
    for (std::uint32_t n = 1; n <= t->liczbaRekordow(); n += 10) {
        t->czytajRekord(n, r.data());
        t->ustawWartosc(r.data(), uid, std::string());
        t->zapiszRekord(n, r.data());
    }
    t->odblokujWszystko(&kto);
    t.reset();
    // The index files are built again (what a repair after such damage finds).
    for (const fs::path& p : d.plikiIndeksow())
        fs::remove(p);
    d.zbudujBrakujaceIndeksy();
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

void Naprawa(benchmark::State& state)
{
    Dane& d = dane();
    std::size_t poprawionych = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zatrzyjIdentyfikatory(d);
        state.ResumeTiming();
        Naprawianie n;
        n.przebiegi();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        poprawionych = n.aBledy.size();
    }
    state.counters["ustalen"] = static_cast<double>(poprawionych);
}
BENCHMARK(Naprawa)->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<Dokument> losoweDokumenty()
{
    std::mt19937 los(42);
    std::vector<Dokument> w;
    w.reserve(kZapytan);
    for (int i = 0; i < kZapytan; ++i)
        w.push_back(dokument(kPierwszyRok + static_cast<int>(los() % kLat), static_cast<int>(los() % kWierszyRoku)));
    return w;
}

// The SQLite side: the same rows (the columns a look-up and its caller use), an index on
// the looked-up columns, a prepared statement.
struct Sqlite {
    sqlite3* db = nullptr;
    sqlite3_stmt* zapytanie = nullptr;
    Sqlite()
    {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db,
                     "CREATE TABLE DZIENNIK (ROK INTEGER, NAZWA_SKR TEXT, NUMER_DOK TEXT, DATA TEXT, NAZWA_PEL TEXT,"
                     " BRUTTO REAL, KURS REAL)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* wstaw = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DZIENNIK VALUES (?,?,?,?,?,?,?)", -1, &wstaw, nullptr);
        for (int rok : Dane::lata())
            for (int i = 0; i < kWierszyRoku; ++i) {
                const Dokument d = dokument(rok, i);
                const std::string data = d.data.dtos(), pelna = "Przedsiębiorstwo Handlowo-Usługowe " + d.skrot;
                sqlite3_bind_int(wstaw, 1, d.rok);
                sqlite3_bind_text(wstaw, 2, d.skrot.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(wstaw, 3, d.numer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(wstaw, 4, data.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(wstaw, 5, pelna.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(wstaw, 6, 123.45);
                sqlite3_bind_double(wstaw, 7, d.kurs);
                sqlite3_step(wstaw);
                sqlite3_reset(wstaw);
            }
        sqlite3_finalize(wstaw);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE INDEX DOKUMENT ON DZIENNIK (ROK, NAZWA_SKR, NUMER_DOK)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT KURS FROM DZIENNIK WHERE ROK=? AND NAZWA_SKR=? AND NUMER_DOK=?", -1, &zapytanie,
                           nullptr);
    }
    ~Sqlite()
    {
        sqlite3_finalize(zapytanie);
        sqlite3_close(db);
    }
    double znajdz(const Dokument& d)
    {
        sqlite3_bind_int(zapytanie, 1, d.rok);
        sqlite3_bind_text(zapytanie, 2, d.skrot.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(zapytanie, 3, d.numer.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(zapytanie) != SQLITE_ROW) throw std::runtime_error("brak wiersza");
        const double kurs = sqlite3_column_double(zapytanie, 0);
        sqlite3_reset(zapytanie);
        return kurs;
    }
};

Sqlite& sqlite()
{
    static Sqlite s;
    return s;
}

// The look-up as the settlement functions make it: the found row's rate, then the close.
double znajdzXql(const Dokument& d)
{
    if (!podstawy::XQLDOKUMENTKSIEGOWY(d.rok, d.skrot, d.numer)) throw std::runtime_error("brak dokumentu");
    const double kurs = biezacyObszar().pole("KURS").liczba();
    XQLCLOSE();
    return kurs;
}

// The year files open in the thread, as the program keeps its tables open.
void otworzLata()
{
    dane().zbudujBrakujaceIndeksy();
    PULAZBIOROW().zamknijWszystkie();
    for (int rok : Dane::lata())
        if (OTWORZZBIOR((dane().korzen / std::to_string(rok) / "DZIENNIK").string(), {}, false) < 1)
            throw std::runtime_error("DZIENNIK");
}

void DokumentXql(benchmark::State& state)
{
    otworzLata();
    const auto dokumenty = losoweDokumenty();
    for (auto _ : state) {
        double suma = 0;
        for (const Dokument& d : dokumenty)
            suma += znajdzXql(d);
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kZapytan);
}
BENCHMARK(DokumentXql)->Unit(benchmark::kMillisecond)->Iterations(3);

void DokumentSqlite(benchmark::State& state)
{
    Sqlite& s = sqlite();
    const auto dokumenty = losoweDokumenty();
    for (auto _ : state) {
        double suma = 0;
        for (const Dokument& d : dokumenty)
            suma += s.znajdz(d);
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kZapytan);
}
BENCHMARK(DokumentSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void Stosunek(benchmark::State& state)
{
    otworzLata();
    Sqlite& s = sqlite();
    const auto dokumenty = losoweDokumenty();
    double xql = 0, lite = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double suma = 0;
        for (const Dokument& d : dokumenty)
            suma += znajdzXql(d);
        auto t1 = std::chrono::steady_clock::now();
        for (const Dokument& d : dokumenty)
            suma -= s.znajdz(d);
        auto t2 = std::chrono::steady_clock::now();
        if (std::abs(suma) > 1e-6) throw std::runtime_error("różne wyniki");
        xql += std::chrono::duration<double>(t1 - t0).count();
        lite += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["xql_do_sqlite"] = xql / lite;
}
BENCHMARK(Stosunek)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
