// The deletion of one booked document from a year of 100 and of 50,000 DZIENNIK rows kept in
// DBF files: with two payments (its marker written and its row proved by what the document
// holds) and, as the anchor on equal terms, without any payment (no marker); and with every
// document of the year, each paid, under the deleted one's counterparty (100, 10,000 and 50,000
// rows), where payments sought by the counterparty alone would cost all of theirs. What the
// deletion costs should follow the document, not the year nor the counterparty: the sizes within
// a small ratio. Each iteration makes the document anew outside the timing.

#include "accounting/FunkcjeKsiegowe.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

const int rokUsuwania = Data::dzis().rok();
const Data dataUsuwania(rokUsuwania, 3, 1);

// Answers no to every question and keeps the last message shown.
struct Odmawiajacy : Rozmowca {
    Odpowiedz pokaz(const Komunikat& k) override
    {
        ostatni = k.tekst;
        return {};
    }
    std::string ostatni;
};

void tabelaUsuwania(const fs::path& plik, const char* nazwa, const std::function<void(TabelaDbf&)>& wypelnij)
{
    TabelaDbf::utworz(plik, Katalog::tabela(nazwa)->pola);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    wypelnij(*t);
}

// A data root whose year holds `wierszy` rows of other documents, each paid: spread over 500
// counterparties, or all of the deleted documents' own (`jedenKontrahent`).
struct RokUsuwania {
    fs::path korzen;
    long kolejny = 0;

    RokUsuwania(long wierszy, bool jedenKontrahent)
    {
        const auto kontrahent = [jedenKontrahent](long i) {
            return jedenKontrahent ? std::string("USUN") : "K" + std::to_string(i % 500);
        };
        std::string wzor = (fs::temp_directory_path() / "jx-bench-usuwanie-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) std::abort();
        korzen = wzor;
        fs::create_directories(korzen / "Tabele");
        const fs::path folder = korzen / std::to_string(rokUsuwania);
        fs::create_directories(folder);
        const auto wiersz = [&](TabelaDbf& t, long i) {
            std::vector<char> r = t.pustyRekord();
            const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
            pole("ROK", rokUsuwania);
            pole("NAZWA_SKR", kontrahent(i));
            pole("NUMER_DOK", "FV " + std::to_string(i));
            pole("DATA", dataUsuwania);
            pole("ROZL_TYP", 1);
            pole("WARTOSC_R", 1000.0);
            pole("WARTOSC_Z", 1000.0);
            t.dopiszRekord(r.data(), &r);
        };
        tabelaUsuwania(folder / "DZIENNIK.DBF", "DZIENNIK", [&](TabelaDbf& t) {
            for (long i = 1; i <= wierszy; ++i)
                wiersz(t, i);
        });
        tabelaUsuwania(folder / "ZAPLATK.DBF", "ZAPLATK", [&](TabelaDbf& t) {
            for (long i = 1; i <= wierszy; ++i) {
                std::vector<char> r = t.pustyRekord();
                const auto pole = [&](const char* p, Wartosc w) { t.ustawWartosc(r.data(), t.pozycjaPola(p), w); };
                pole("NAZWA_SKR", kontrahent(i));
                pole("NUMER_DOK", "FV " + std::to_string(i));
                pole("DATA_DOK", dataUsuwania);
                pole("DATA", dataUsuwania + 10);
                pole("KWOTA", 1000.0);
                t.dopiszRekord(r.data(), &r);
            }
        });
        for (const char* nazwa : {"WPISY", "KASA", "DW", "OBROTYD"})
            tabelaUsuwania(folder / (std::string(nazwa) + ".DBF"), nazwa, [](TabelaDbf&) {});
    }
    ~RokUsuwania()
    {
        PULAZBIOROW().zamknijWszystkie();
        std::error_code e;
        fs::remove_all(korzen, e);
    }
    void wybierz() const
    {
        PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(rokUsuwania)).string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", rokUsuwania);
        SekcjaSieciowa::ustawKatalog(korzen.string());
    }
    // A new document of one row paid in two parts (or not at all), the DZIENNIK area standing
    // on its row.
    void nowyDokument(bool zZaplatami)
    {
        const std::string numer = "USUN " + std::to_string(++kolejny);
        if (zZaplatami) {
            if (OTWORZZBIOR(sciezkaTabeli("ZAPLATK", rokUsuwania).string(), Wartosc(0), false) <= 0) std::abort();
            for (double kwota : {600.0, 400.0}) {
                if (!RECAPPEND()) std::abort();
                ObszarRoboczy& z = biezacyObszar();
                z.ustawPole("NAZWA_SKR", "USUN");
                z.ustawPole("NUMER_DOK", numer);
                z.ustawPole("DATA_DOK", dataUsuwania);
                z.ustawPole("DATA", dataUsuwania + 5);
                z.ustawPole("KWOTA", kwota);
                RECUNLOCK();
            }
            ZAMKNIJZBIOR();
        }
        if (OTWORZZBIOR(sciezkaTabeli("DZIENNIK", rokUsuwania).string(), Wartosc(0), false) <= 0) std::abort();
        if (!RECAPPEND()) std::abort();
        ObszarRoboczy& o = biezacyObszar();
        o.ustawPole("ROK", rokUsuwania);
        o.ustawPole("NAZWA_SKR", "USUN");
        o.ustawPole("NUMER_DOK", numer);
        o.ustawPole("DATA", dataUsuwania);
        o.ustawPole("ROZL_TYP", 1);
        o.ustawPole("WARTOSC_R", 1000.0);
        o.ustawPole("WARTOSC_Z", zZaplatami ? 1000.0 : 0.0);
        RECUNLOCK();
    }
};

RokUsuwania& rokZ(long wierszy, bool jedenKontrahent)
{
    static std::map<std::pair<long, bool>, std::unique_ptr<RokUsuwania>> lata;
    auto& r = lata[{wierszy, jedenKontrahent}];
    if (!r) r = std::make_unique<RokUsuwania>(wierszy, jedenKontrahent);
    return *r;
}

void usuwanie(benchmark::State& stan, bool zZaplatami, bool jedenKontrahent = false)
{
    RokUsuwania& rok = rokZ(stan.range(0), jedenKontrahent);
    rok.wybierz();
    Odmawiajacy odmawiajacy;
    ustawRozmowce(&odmawiajacy);
    bool usuniety = true;
    for (auto _ : stan) {
        stan.PauseTiming();
        rok.nowyDokument(zZaplatami);
        stan.ResumeTiming();
        usuniety = FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false) && usuniety;
        stan.PauseTiming();
        PULAZBIOROW().zamknijWszystkie();
        stan.ResumeTiming();
    }
    ustawRozmowce(nullptr);
    if (!usuniety) stan.SkipWithError(("nie usunięto: " + odmawiajacy.ostatni).c_str());
}

void BM_UsuwanieDokumentuZZaplatamiDbf(benchmark::State& stan)
{
    usuwanie(stan, true);
}

void BM_UsuwanieDokumentuBezZaplatDbf(benchmark::State& stan)
{
    usuwanie(stan, false);
}

void BM_UsuwanieDokumentuJednegoKontrahentaDbf(benchmark::State& stan)
{
    usuwanie(stan, true, true);
}

} // namespace

BENCHMARK(BM_UsuwanieDokumentuZZaplatamiDbf)->Arg(100)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UsuwanieDokumentuBezZaplatDbf)->Arg(100)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UsuwanieDokumentuJednegoKontrahentaDbf)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
