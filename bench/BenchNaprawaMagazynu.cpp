// The database repair over a year of warehouse documents: 10,000 booked OBROTYD headers ("WZ ",
// STAN 1), each with one OBROTYT line and its invoice in DZIENNIK, so the repair looks up every
// header's journal document. Run on the files and with the four tables on the PostgreSQL server
// (JX_PG_STAN, see SerwerBenchmarku.h); "polecenia" counts the statements a run sends there.
//   NaprawaPliki / NaprawaSerwer   Naprawianie::przebiegi over the year, after one run that
//                                  has put right whatever it puts right (each run checks alone)
// The server's run should cost a small multiple of the files' (the journal read once per run,
// not once per header).

#include "Naprawianie.h"

#include "SerwerBenchmarku.h"

#include "Aplikacja.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Opcje.h"
#include "PolaczenieSql.h"
#include "Siec.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace jx;
namespace fs = std::filesystem;

namespace {

constexpr int kRok = 2024;
constexpr int kNaglowkow = 10'000;

// Rows of one table written straight through the table engine.
template <typename Wypelnij>
void wypelnij(const fs::path& folder, const char* nazwa, int wierszy, Wypelnij w)
{
    const fs::path plik = folder / (std::string(nazwa) + ".DBF");
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    const int kto = 0;
    for (int i = 0; i < wierszy; ++i) {
        std::vector<char> r = t->pustyRekord();
        w(i, [&](const char* pole, const Wartosc& v) { t->ustawWartosc(r.data(), t->pozycjaPola(pole), v); });
        t->dopiszRekord(r.data(), &kto);
    }
    t->odblokujWszystko(&kto);
}

struct Dane {
    fs::path program, korzen;
    bool naSerwerze = false;
    std::string brakSerwera;

    Dane()
    {
        std::string wzor = (fs::temp_directory_path() / "jx-bench-naprawa-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) throw std::runtime_error("mkdtemp");
        program = wzor;
        korzen = program / "Dane";
        const fs::path folder = korzen / std::to_string(kRok);
        fs::create_directories(folder);
        fs::create_directories(korzen / "Tabele");
        fs::create_directories(program / "Rdzen" / "JX" / "Ustawienia");
        ZmiennePubliczne::ustaw("KatalogProgramu", program.string());
        ZmiennePubliczne::ustaw("KatalogRdzenia", (program / "Rdzen" / "JX").string() + "/");
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", kRok);
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 12);
        ZmiennePubliczne::ustaw("MagazynIMPP", 2);
        ZmiennePubliczne::ustaw("KatalogDanych", folder.string() + "/");
        ustawAplikacje(std::make_shared<Aplikacja>("2024.2.1"));
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(std::make_shared<Opcje>()));
        Siec::ustawWersjeSieciowa(false);
        for (const char* t : {"WPISY", "DZIENNIK", "OBROTYD", "OBROTYT", "TOWAR", "FIRMA"})
            XDLCREATE((folder / t).string(), t);
        XDLCREATE((korzen / "Tabele" / "KLIENT").string(), "KLIENT");
        const auto skrot = [](int i) { return "K" + std::to_string(i % 200); };
        const auto faktura = [](int i) { return "FV " + std::to_string(i + 1) + "/" + std::to_string(kRok); };
        const auto dzien = [](int i) { return Data(kRok, 1 + i * 12 / kNaglowkow, 1 + i % 28); };
        wypelnij(folder, "FIRMA", 1, [](int, auto pole) { pole("CENA_IMPP", 2); });
        wypelnij(folder, "DZIENNIK", kNaglowkow, [&](int i, auto pole) {
            pole("ROK", kRok);
            pole("NAZWA_SKR", skrot(i));
            pole("NUMER_DOK", faktura(i));
            pole("DATA", dzien(i));
            pole("DZIEN", dzien(i).dzien());
            pole("MIES_KS", dzien(i).miesiac());
            pole("ROK_KS", kRok);
            pole("KSIEGA", 7);
            pole("REJESTR", 1);
            pole("K_7", 10);
            pole("NETTO22", 10);
            pole("VAT22", 2.3);
            pole("BRUTTO", 12.3);
            pole("WALUTA", "PLN");
            pole("KURS", 1);
        });
        wypelnij(folder, "OBROTYD", kNaglowkow, [&](int i, auto pole) {
            pole("ROK", kRok);
            pole("SYMBOL", "WZ ");
            pole("MIESIAC", dzien(i).miesiac());
            pole("NUMER", i + 1);
            pole("NAZWA_SKR", skrot(i));
            pole("FAKTURA", faktura(i));
            pole("STAN", 1);
            pole("DATA_DOK", dzien(i));
        });
        wypelnij(folder, "OBROTYT", kNaglowkow, [&](int i, auto pole) {
            pole("ROK", kRok);
            pole("SYMBOL", "WZ ");
            pole("MIESIAC", dzien(i).miesiac());
            pole("NUMER", i + 1);
            pole("ID", i + 1);
            pole("MAGAZYN", "01 ");
            pole("INDEX", "D");
            pole("ILOSC", 1);
            pole("CENA", 10);
            pole("DATA_DOK", dzien(i));
        });
        wypelnij(folder, "TOWAR", 1, [](int, auto pole) {
            pole("MAGAZYN", "01 ");
            pole("INDEX", "D");
            pole("TOWAR", true);
            pole("STAN", -kNaglowkow);
        });
        for (const char* t : {"WPISY", "DZIENNIK", "OBROTYD", "OBROTYT", "TOWAR", "FIRMA"})
            XDLCREATEINDEXES((folder / (std::string(t) + ".DBF")).string(), Wartosc(), false, true);
        XDLCREATEINDEXES((korzen / "Tabele" / "KLIENT.DBF").string(), Wartosc(), false, true);
        // What a first run puts right is put right before anything is timed.
        naprawa();
    }
    ~Dane()
    {
        PULAZBIOROW().zamknijWszystkie();
        ustawAplikacje(nullptr);
        std::error_code e;
        fs::remove_all(program, e);
    }
    static std::size_t naprawa()
    {
        Naprawianie n;
        n.przebiegi();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        return n.aBledy.size();
    }
};

Dane& dane()
{
    static Dane d;
    return d;
}

void naprawa(benchmark::State& stan, bool serwer)
{
    Dane& d = dane();
    if (serwer && !d.naSerwerze) {
        if (d.brakSerwera.empty()) {
            d.brakSerwera = przeniesNaSerwerBenchmarku({"DZIENNIK", "OBROTYD", "OBROTYT", "TOWAR"});
            d.naSerwerze = d.brakSerwera.empty();
            if (d.naSerwerze) Dane::naprawa();
        }
        if (!d.naSerwerze) {
            stan.SkipWithError(d.brakSerwera.c_str());
            return;
        }
    }
    std::size_t ustalen = 0;
    const std::uint64_t przed = serwer ? PolaczenieSql::biezace().liczbaPolecen() : 0;
    for (auto _ : stan)
        ustalen = Dane::naprawa();
    if (serwer)
        stan.counters["polecenia"] = static_cast<double>(PolaczenieSql::biezace().liczbaPolecen() - przed) /
                                     static_cast<double>(stan.iterations());
    stan.counters["ustalen"] = static_cast<double>(ustalen);
    stan.counters["naglowkow"] = kNaglowkow;
}

// Files first: the move to the server is made once, before the server's run.
BENCHMARK_CAPTURE(naprawa, Pliki, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(naprawa, Serwer, true)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
