// Durable commits, seen through a recording of the calls a step makes on files and the data
// root rebuilt as a power loss after any of them would leave it: whole files and copies get
// their names only once their bytes are on the disk, and keep them; the tables written are on
// the disk when utrwalZapisaneTabele returns, before a marker is rewritten and before a table's
// descriptor goes; a record update leaves every record old or new at every point.

#include "Trwalosc.h"
#include "DziennikRekordow.h"
#include "IndeksyTabel.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PomocTabel.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "ZanikZasilania.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace testy_trwalosci {

using namespace jx;
using namespace jx::testy;
namespace fs = std::filesystem;

namespace {

// ---- steps run as another program with the recorder ----

std::map<std::string, std::function<void(const fs::path&)>>& kroki()
{
    static std::map<std::string, std::function<void(const fs::path&)>> k;
    return k;
}

// Runs the step `nazwa` on the data root as another program; its recorded calls.
std::vector<Zdarzenie> nagrajKrok(const std::string& nazwa, const fs::path& korzen)
{
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return nagrajWDziecku("KrokNagrywany.Wykonaj", korzen, {{"JX_KROK", nazwa}, {"JX_KROK_KORZEN", korzen.string()}});
}

void ustawKorzen(const fs::path& korzen)
{
    ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
}

} // namespace

TEST(KrokNagrywany, Wykonaj)
{
    const char* krok = std::getenv("JX_KROK");
    const char* korzen = std::getenv("JX_KROK_KORZEN");
    if (!krok || !korzen) GTEST_SKIP() << "only run as another program by the durability tests";
    ustawKorzen(korzen);
    kroki().at(krok)(korzen);
}

namespace {

// ---- whole files and copies ----

struct ZapisPliku {
    const char* opis;
    const char* krok;
    bool bylPlik;      // the target was there before, with the old text
    bool usuniety;     // the step removes it
    const char* tresc; // what it holds after the step
};

const bool kKrokiPlikow = [] {
    kroki()["caly-nowy"] = [](const fs::path& k) { ASSERT_TRUE(zapiszPlikCaly(k / "ZNACZNIK.TXT", "nowy tekst")); };
    kroki()["caly-nadpisany"] = [](const fs::path& k) {
        ASSERT_TRUE(zapiszPlikCaly(k / "ZNACZNIK.TXT", "nowy tekst"));
    };
    kroki()["kopia-nowa"] = [](const fs::path& k) {
        ASSERT_TRUE(COPYFILE((k / "ZRODLO.TXT").string(), (k / "ZNACZNIK.TXT").string()));
    };
    kroki()["kopia-zastepuje"] = [](const fs::path& k) {
        ASSERT_TRUE(COPYFILE((k / "ZRODLO.TXT").string(), (k / "ZNACZNIK.TXT").string(), true));
    };
    kroki()["usuniety"] = [](const fs::path& k) { ASSERT_TRUE(usunPlikTrwale(k / "ZNACZNIK.TXT")); };
    kroki()["znacznik-zmiany"] = [](const fs::path& k) { ASSERT_TRUE(usunZnacznikZmiany(k / "ZNACZNIK.TXT")); };
    return true;
}();

} // namespace

// A marker or a copy written whole gets its name only once its bytes are on the disk, and its
// new name (or its removal) is on the disk when the call returns: at any point of a power loss
// the path holds the old text whole or the new one whole, and the new one after the call.
TEST(Trwalosc, WholeFileCopyAndRemovalAreOnTheDiskWhenTheCallReturns)
{
    const ZapisPliku przypadki[] = {
        {"a marker made", "caly-nowy", false, false, "nowy tekst"},
        {"a marker rewritten", "caly-nadpisany", true, false, "nowy tekst"},
        {"a copy made", "kopia-nowa", false, false, "nowy tekst"},
        {"a copy over the old file", "kopia-zastepuje", true, false, "nowy tekst"},
        {"a file removed", "usuniety", true, true, ""},
        {"a marker of a change removed", "znacznik-zmiany", true, true, ""},
    };
    for (const ZapisPliku& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TymczasowyKorzen korzen;
        zapiszPlik(korzen.korzen / "ZRODLO.TXT", "nowy tekst");
        if (p.bylPlik) zapiszPlik(korzen.korzen / "ZNACZNIK.TXT", "stary tekst");
        ::sync(); // what the fixture wrote is on the disk before the step
        const StanKorzenia przed = zdejmijStan(korzen.korzen);
        const auto z = nagrajKrok(p.krok, korzen.korzen);
        ASSERT_FALSE(z.empty());
        const PrzebiegPlikow przebieg(przed, z);
        const fs::path sym = korzen.korzen.parent_path() / (korzen.korzen.filename().string() + ".zanik");
        for (std::size_t k : punktyZaniku(z)) {
            for (ModelZaniku m : {ModelZaniku::Utracone, ModelZaniku::Zachowane, ModelZaniku::Strony}) {
                for (unsigned ziarno = 1; ziarno <= (m == ModelZaniku::Strony ? 4u : 1u); ++ziarno) {
                    przebieg.odtworz(k, m, ziarno, sym);
                    const fs::path plik = sym / "ZNACZNIK.TXT";
                    const bool jest = fs::exists(plik);
                    const std::string t = jest ? czytajPlik(plik) : std::string("(brak)");
                    SCOPED_TRACE("power lost after event " + std::to_string(k) + " of " + std::to_string(z.size()) +
                                 ", model " + std::to_string(static_cast<int>(m)) + ": \"" + t + "\"");
                    const bool stary = p.bylPlik ? t == "stary tekst" : !jest;
                    const bool nowy = p.usuniety ? !jest : t == p.tresc;
                    EXPECT_TRUE(stary || nowy) << "neither the old file nor the new one";
                    if (k == z.size()) {
                        EXPECT_TRUE(nowy) << "the call returned, yet its change is not on the disk";
                    }
                }
            }
        }
        fs::remove_all(sym);
    }
}

namespace {

// ---- a file two programs map ----

// A file of three pages (on the disk before the step goes on); then two programs map it shared:
// the other one stores into its middle page only and waits, this one stores into its first page
// and syncs the file; then the other one ends (its store recorded only then, by its own calls).
constexpr std::size_t kStronaMapy = 4096;

void drugiProgramMapy(const fs::path& plik, int zapisal, int koniec)
{
    const int fd = ::open(plik.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* m = ::mmap(nullptr, kStronaMapy, PROT_READ | PROT_WRITE, MAP_SHARED, fd, kStronaMapy);
    ASSERT_NE(m, MAP_FAILED);
    std::memcpy(m, "drugi", 5);
    char c = 1;
    ASSERT_EQ(::write(zapisal, &c, 1), 1);
    ASSERT_EQ(::read(koniec, &c, 1), 1);
    ::munmap(m, kStronaMapy);
    ::close(fd);
}

const bool kKrokMapy = [] {
    kroki()["mapa-dwoch-programow"] = [](const fs::path& k) {
        const fs::path plik = k / "WSPOLNY.BIN";
        if (const char* p = std::getenv("JX_MAPA_POTOKI")) {
            int zapisal = -1, koniec = -1;
            ASSERT_EQ(std::sscanf(p, "%d %d", &zapisal, &koniec), 2);
            drugiProgramMapy(plik, zapisal, koniec);
            return;
        }
        const int fd = ::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string zera(3 * kStronaMapy, '\0');
        ASSERT_EQ(::pwrite(fd, zera.data(), zera.size(), 0), static_cast<ssize_t>(zera.size()));
        ASSERT_EQ(::fsync(fd), 0);
        const int folder = ::open(k.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::fsync(folder), 0);
        ::close(folder);
        int zapisal[2], koniec[2];
        ASSERT_EQ(::pipe(zapisal), 0);
        ASSERT_EQ(::pipe(koniec), 0);
        const std::string potoki = std::to_string(zapisal[1]) + " " + std::to_string(koniec[0]);
        const pid_t drugi = ::fork();
        ASSERT_NE(drugi, -1);
        if (drugi == 0) {
            ::setenv("JX_MAPA_POTOKI", potoki.c_str(), 1);
            ::execl("/proc/self/exe", "nagrywany", "--gtest_filter=KrokNagrywany.Wykonaj", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        char c = 0;
        ASSERT_EQ(::read(zapisal[0], &c, 1), 1) << "the other program ended before its store";
        void* m = ::mmap(nullptr, kStronaMapy, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ASSERT_NE(m, MAP_FAILED);
        std::memcpy(m, "pierwszy", 8);
        ASSERT_EQ(::fdatasync(fd), 0);
        ASSERT_EQ(::write(koniec[1], &c, 1), 1);
        int stan = 0;
        ASSERT_EQ(::waitpid(drugi, &stan, 0), drugi);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
        ::munmap(m, kStronaMapy);
        ::close(fd);
    };
    return true;
}();

} // namespace

// A sync takes to the disk every page of the file that changed, whichever program stored into
// it through a mapping: the recording keeps a page another program stored into, and this one
// never mapped, synced from the sync on, as a real power cut does (never a state that lost it).
TEST(Trwalosc, ASyncOfAFileTwoProgramsMapKeepsTheOtherProgramsStoresFromThenOn)
{
    TymczasowyKorzen korzen;
    const StanKorzenia przed = zdejmijStan(korzen.korzen);
    const auto z = nagrajKrok("mapa-dwoch-programow", korzen.korzen);
    const PrzebiegPlikow przebieg(przed, z);
    const fs::path sym = korzen.korzen.parent_path() / (korzen.korzen.filename().string() + ".zanik");
    // The sync after the stores: the file's second.
    std::size_t synchronizacja = 0, synchronizacji = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i].rodzaj == REJESTR_SYNC && ++synchronizacji == 2) synchronizacja = i;
    ASSERT_EQ(synchronizacji, 2u) << opisZdarzen(przed, z);
    for (std::size_t k = synchronizacja + 1; k <= z.size(); ++k) {
        SCOPED_TRACE("power lost after event " + std::to_string(k) + " of " + std::to_string(z.size()));
        przebieg.odtworz(k, ModelZaniku::Utracone, 1, sym);
        const std::string t = czytajPlik(sym / "WSPOLNY.BIN");
        ASSERT_EQ(t.size(), 3 * kStronaMapy);
        EXPECT_EQ(t.substr(0, 8), "pierwszy");
        EXPECT_EQ(t.substr(kStronaMapy, 5), "drugi") << "a page the sync took to the disk is lost";
    }
    fs::remove_all(sym);
}

namespace {

// ---- tables synced ----

std::vector<PoleTabeli> polaZMemo()
{
    return {{"NR", 'N', 6, 0}, {"OPIS", 'M', 10, 0}, {"TEKST", 'C', 250, 0}};
}

std::vector<PoleTabeli> polaProste()
{
    return {{"NR", 'N', 6, 0}, {"TEKST", 'C', 250, 0}};
}

// Tables A (with memo texts), B, C and D (empty) in the year's folder, three rows in each of A to C.
void tabeleDoZapisu(const fs::path& korzen)
{
    const fs::path rok = korzen / "2024";
    TabelaDbf::utworz(rok / "A.DBF", polaZMemo());
    for (const char* t : {"B", "C", "D"})
        TabelaDbf::utworz(rok / (std::string(t) + ".DBF"), polaProste());
    for (const char* t : {"A", "B", "C"}) {
        ASSERT_GT(OTWORZZBIOR((rok / (std::string(t) + ".DBF")).string()), 0);
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("NR", i);
            biezacyObszar().ustawPole("TEKST", std::string("wiersz ") + std::to_string(i));
            if (std::string(t) == "A") biezacyObszar().ustawPole("OPIS", std::string("opis ") + std::to_string(i));
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
    }
}

int otworzTabele(const fs::path& korzen, const char* t)
{
    const int n = OTWORZZBIOR((korzen / "2024" / (std::string(t) + ".DBF")).string());
    EXPECT_GT(n, 0);
    return n;
}

const bool kKrokiTabel = [] {
    // A record of A changed (its memo too), a row appended to D, C only read; then the tables are
    // synced and a marker written; then B written and everything closed.
    kroki()["tabele"] = [](const fs::path& k) {
        otworzTabele(k, "A");
        biezacyObszar().idzDo(2);
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("TEKST", std::string("zmieniony"));
        biezacyObszar().ustawPole("OPIS", std::string("nowy opis"));
        RECUNLOCK();
        otworzTabele(k, "D");
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("NR", 1);
        RECUNLOCK();
        otworzTabele(k, "C");
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
        }
        utrwalZapisaneTabele();
        ASSERT_TRUE(zapiszPlikCaly(k / "ZNACZNIK.TXT", "po zapisie"));
        otworzTabele(k, "B");
        biezacyObszar().idzDo(1);
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("TEKST", std::string("zmieniony"));
        RECUNLOCK();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
    };
    return true;
}();

std::string nazwaPliku(const std::map<std::pair<std::uint64_t, std::uint64_t>, std::string>& nazwy, const Zdarzenie& e)
{
    const auto it = nazwy.find({e.urzadzenie, e.wezel});
    return it == nazwy.end() ? std::string() : fs::path(it->second).filename().string();
}

} // namespace

// What a step wrote to tables is on the disk when utrwalZapisaneTabele returns (so before the
// marker written after it) and before a table's descriptor goes; a table only read is never
// synced, and the call costs nothing when nothing was written.
TEST(Trwalosc, TablesWrittenAreSyncedBeforeAMarkerAndBeforeTheirClose)
{
    TymczasowyKorzen korzen;
    Zamykanie zamykanie;
    tabeleDoZapisu(korzen.korzen);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    ::sync();
    const StanKorzenia przed = zdejmijStan(korzen.korzen);
    const auto z = nagrajKrok("tabele", korzen.korzen);
    const auto nazwy = nazwyPlikow(przed, z);
    bool znacznik = false;
    std::map<std::string, int> synchronizacje;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const Zdarzenie& e = z[i];
        if (e.rodzaj == REJESTR_SYNC) ++synchronizacje[nazwaPliku(nazwy, e)];
        if (e.rodzaj == REJESTR_ZMIANA_NAZWY && fs::path(e.sciezka2).filename() == "ZNACZNIK.TXT") {
            znacznik = true;
            const auto brudne = niezsynchronizowaneTabele(przed, z, i);
            EXPECT_TRUE(brudne.empty()) << "the marker was renamed before " << ::testing::PrintToString(brudne)
                                        << " reached the disk";
        }
        if (e.rodzaj == REJESTR_ZAMKNIECIE) {
            const std::string n = nazwaPliku(nazwy, e);
            if (!naKoncu(n, ".DBF") && !naKoncu(n, ".DBT")) continue;
            for (const std::string& b : niezsynchronizowaneTabele(przed, z, i))
                EXPECT_NE(fs::path(b).filename().string(), n) << n << " was closed with writes not on the disk";
        }
    }
    EXPECT_TRUE(znacznik);
    for (const char* t : {"A.DBF", "A.DBT", "B.DBF", "D.DBF"})
        EXPECT_GE(synchronizacje[t], 1) << t << " was written and never synced";
    EXPECT_EQ(synchronizacje["C.DBF"], 0) << "a table only read was synced";
    EXPECT_TRUE(niezsynchronizowaneTabele(przed, z, z.size()).empty());
}

namespace {

constexpr int kWierszyPartii = 800; // past three quarters of a journal's pending part, short of all of it

// Table E of kWierszyPartii rows in the year's folder.
void tabelaPartii(const fs::path& korzen)
{
    const fs::path e = korzen / "2024" / "E.DBF";
    TabelaDbf::utworz(e, polaProste());
    ASSERT_GT(OTWORZZBIOR(e.string()), 0);
    for (int i = 1; i <= kWierszyPartii; ++i) {
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("NR", i);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

// Every row of E written, as one write of many rows (wieleWierszy) or as writes of their own;
// then everything closed.
void zapiszPartie(const fs::path& korzen, bool wieleWierszy)
{
    std::optional<TabelaDbf::ZapisWieluWierszy> zapis;
    if (wieleWierszy) zapis.emplace();
    otworzTabele(korzen, "E");
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("TEKST", std::string("zmieniony"));
        RECUNLOCK();
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

const bool kKrokiPartii = [] {
    kroki()["partia"] = [](const fs::path& k) { zapiszPartie(k, false); };
    kroki()["partia-wielu-wierszy"] = [](const fs::path& k) { zapiszPartie(k, true); };
    return true;
}();

} // namespace

// A write of many rows (TabelaDbf::ZapisWieluWierszy) syncs a table's journal once its pending
// writes fill nearly all of it, not three quarters: eight hundred rows written as writes of their
// own are made durable on the way and again at the table's close, as one write of many rows only
// at its close (the table synced fewer times); both leave every row on the disk.
TEST(Trwalosc, AManyRowWriteSyncsOnceItsJournalIsNearlyFull)
{
    std::map<bool, int> synchronizacje;
    for (const bool wieleWierszy : {false, true}) {
        SCOPED_TRACE(wieleWierszy ? "one write of many rows" : "writes of their own");
        TymczasowyKorzen korzen;
        Zamykanie zamykanie;
        tabelaPartii(korzen.korzen);
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ::sync();
        const StanKorzenia przed = zdejmijStan(korzen.korzen);
        const auto z = nagrajKrok(wieleWierszy ? "partia-wielu-wierszy" : "partia", korzen.korzen);
        const auto nazwy = nazwyPlikow(przed, z);
        for (const Zdarzenie& e : z)
            if (e.rodzaj == REJESTR_SYNC && nazwaPliku(nazwy, e) == "E.DBF") ++synchronizacje[wieleWierszy];
        EXPECT_TRUE(niezsynchronizowaneTabele(przed, z, z.size()).empty());
        ustawKorzen(korzen.korzen);
        otworzTabele(korzen.korzen, "E");
        int zmienione = 0;
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
            zmienione += ALLTRIM(biezacyObszar().pole("TEKST").jakoTekst()) == "zmieniony";
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(zmienione, kWierszyPartii);
    }
    EXPECT_GE(synchronizacje[true], 1);
    EXPECT_LT(synchronizacje[true], synchronizacje[false]);
}

namespace {

// ---- a record update ----

// Rows whose every version is known from its number: two texts and a check spelled by NR, so a
// row with bytes of two versions shows. 523-byte records: some cross a 4 KiB page of the file.
constexpr int kTekst = 250;

std::string wzorWersjiZapisu(long nr, char znak)
{
    std::string s(kTekst, znak);
    const std::string n = std::to_string(nr);
    for (std::size_t i = 0; i + n.size() < s.size(); i += 17)
        s.replace(i, n.size(), n);
    return s;
}

std::string kontrolaWersjiZapisu(long nr)
{
    return "K" + std::to_string(nr * 7919 % 100000);
}

void ustawWersjeZapisu(ObszarRoboczy& o, long nr)
{
    o.ustawPole("NR", static_cast<double>(nr));
    o.ustawPole("A", wzorWersjiZapisu(nr, 'a'));
    o.ustawPole("B", wzorWersjiZapisu(nr, 'b'));
    o.ustawPole("K", kontrolaWersjiZapisu(nr));
}

// The version the record holds whole; -1 when its fields are of different versions.
long wersjaZapisu(ObszarRoboczy& o)
{
    const long nr = static_cast<long>(o.pole("NR").jakoLiczba());
    const bool caly = ALLTRIM(o.pole("A").jakoTekst()) == ALLTRIM(wzorWersjiZapisu(nr, 'a')) &&
                      ALLTRIM(o.pole("B").jakoTekst()) == ALLTRIM(wzorWersjiZapisu(nr, 'b')) &&
                      ALLTRIM(o.pole("K").jakoTekst()) == kontrolaWersjiZapisu(nr);
    return caly ? nr : -1;
}

constexpr std::uint32_t kWierszyWersji = 20;
constexpr std::size_t kNaglowekWersji = 32 + 32 * 4 + 1;
constexpr std::size_t kRekordWersji = 1 + 10 + 2 * kTekst + 12;

// The versions of the live rows whole in the bytes a table kept beside itself (".reszta-N": rows
// from its place on, as they were in the table).
std::set<long> wersjeWReszcie(const std::string& bajty)
{
    std::set<long> w;
    for (std::size_t od = 0; od + kRekordWersji <= bajty.size(); od += kRekordWersji) {
        const std::string r = bajty.substr(od, kRekordWersji);
        if (r[0] != ' ') continue;
        const long nr = std::atol(r.substr(1, 10).c_str());
        if (r.substr(11, kTekst) == wzorWersjiZapisu(nr, 'a') &&
            r.substr(11 + kTekst, kTekst) == wzorWersjiZapisu(nr, 'b') &&
            ALLTRIM(r.substr(11 + 2 * kTekst, 12)) == kontrolaWersjiZapisu(nr))
            w.insert(nr);
    }
    return w;
}

fs::path tabelaWersjiZapisu(const fs::path& korzen)
{
    const fs::path p = korzen / "2024" / "WERSJE.DBF";
    TabelaDbf::utworz(p, {{"NR", 'N', 10, 0}, {"A", 'C', kTekst, 0}, {"B", 'C', kTekst, 0}, {"K", 'C', 12, 0}});
    EXPECT_GT(OTWORZZBIOR(p.string()), 0);
    for (std::uint32_t i = 0; i < kWierszyWersji; ++i) {
        EXPECT_TRUE(RECAPPEND());
        ustawWersjeZapisu(biezacyObszar(), 0);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    return p;
}

// The table of versions made and on the disk, then the step recorded on it: the data root
// before the step, and the step's calls.
// With przygotowanie, that step is run on the table first (its calls not looked at).
std::pair<StanKorzenia, std::vector<Zdarzenie>> nagrajNaWersjach(const fs::path& korzen, const std::string& krok,
                                                                 const char* przygotowanie = nullptr)
{
    tabelaWersjiZapisu(korzen);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    if (przygotowanie) nagrajKrok(przygotowanie, korzen);
    ::sync();
    StanKorzenia przed = zdejmijStan(korzen);
    auto z = nagrajKrok(krok, korzen);
    return {std::move(przed), std::move(z)};
}

// The first record that crosses a 4 KiB page of the file, and one that does not.
std::uint32_t rekordZapisuNaGranicy(bool naGranicy)
{
    for (std::uint32_t n = 1; n <= kWierszyWersji; ++n) {
        const std::size_t od = kNaglowekWersji + (n - 1) * kRekordWersji;
        if ((od / 4096 != (od + kRekordWersji - 1) / 4096) == naGranicy) return n;
    }
    return 0;
}

// Each record changed to version 1 as a write of its own, the tables made durable, and then
// the user told so (ZAPISANO.TXT in the root k); everything closed.
void zapiszWersjePierwsze(const fs::path& k, const std::vector<std::pair<ObszarRoboczy*, std::uint32_t>>& rekordy)
{
    for (const auto& [o, n] : rekordy) {
        o->idzDo(n);
        ASSERT_TRUE(o->zablokujRekord());
        ustawWersjeZapisu(*o, 1);
        o->odblokujRekordy();
    }
    utrwalZapisaneTabele();
    ASSERT_TRUE(zapiszPlikCaly(k / "ZAPISANO.TXT", "tak"));
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

const bool kKrokZmianyRekordu = [] {
    // Two records changed to version 1 (one across a page of the file), the tables made
    // durable, and then the user told so: a marker written once it is.
    kroki()["zmiana-rekordu"] = [](const fs::path& k) {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(OTWORZZBIOR((k / "2024" / "WERSJE.DBF").string()));
        zapiszWersjePierwsze(k, {{&o, rekordZapisuNaGranicy(true)}, {&o, rekordZapisuNaGranicy(false)}});
    };
    return true;
}();

} // namespace

// A record update, recorded: every write of a record in place comes after a sync of the
// journal that holds its entry; and a power cut at any point of it (every unsynced write lost,
// every one kept, or pages of each file at moments drawn with a seed) leaves every record whole,
// old or new, as the next open shows it, and new once the user was told it is saved.
TEST(Trwalosc, RecordUpdateIsWholeAndDurableAtEveryPointOfAPowerCut)
{
    TymczasowyKorzen korzen;
    Zamykanie zamykanie;
    tabelaWersjiZapisu(korzen.korzen);
    ASSERT_NE(rekordZapisuNaGranicy(true), 0u);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    ::sync();
    const StanKorzenia przed = zdejmijStan(korzen.korzen);
    const auto z = nagrajKrok("zmiana-rekordu", korzen.korzen);
    const auto nazwy = nazwyPlikow(przed, z);

    // The order: a record's bytes written in place only after the journal was synced since its
    // last write (its entry among them).
    std::size_t wMiejscu = 0;
    std::optional<std::size_t> ostatniZapisDziennika;
    bool dziennikZsynchronizowany = false;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const Zdarzenie& e = z[i];
        const std::string n = nazwaPliku(nazwy, e);
        if (naKoncu(n, ".JXR")) {
            // (The pending part's head page holds only its counts and the mark of the last sync,
            // set after that sync: no entry.)
            const bool glowaOczekujacych = std::string_view(e.dane).starts_with(std::string_view("JXOCZ\0\0\1", 8));
            if (e.rodzaj == REJESTR_ZAPIS && !glowaOczekujacych) {
                ostatniZapisDziennika = i;
                dziennikZsynchronizowany = false;
            }
            if (e.rodzaj == REJESTR_SYNC || e.rodzaj == REJESTR_SYNC_ZAKRESU) dziennikZsynchronizowany = true;
        }
        if (n == "WERSJE.DBF" && e.rodzaj == REJESTR_ZAPIS && e.gdzie >= kNaglowekWersji) {
            ++wMiejscu;
            EXPECT_TRUE(ostatniZapisDziennika && dziennikZsynchronizowany)
                << "event " << i << ": a record written in place before its journal entry reached the disk";
        }
    }
    EXPECT_GE(wMiejscu, 1u);

    // A power cut at every point, the root rebuilt in its place.
    const PrzebiegPlikow przebieg(przed, z);
    const fs::path sym = korzen.korzen;
    for (std::size_t k : punktyZaniku(z)) {
        for (ModelZaniku m : {ModelZaniku::Utracone, ModelZaniku::Zachowane, ModelZaniku::Strony}) {
            for (unsigned ziarno = 1; ziarno <= (m == ModelZaniku::Strony ? 6u : 1u); ++ziarno) {
                SCOPED_TRACE("power cut after event " + std::to_string(k) + " of " + std::to_string(z.size()) +
                             ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                przebieg.odtworz(k, m, ziarno, sym);
                const bool zapisano = fs::exists(sym / "ZAPISANO.TXT");
                ustawKorzen(sym);
                const int obszar = OTWORZZBIOR((sym / "2024" / "WERSJE.DBF").string(), {}, false);
                ASSERT_GT(obszar, 0);
                ObszarRoboczy& o = biezacyObszar();
                EXPECT_EQ(o.liczbaRekordow(), kWierszyWersji);
                for (std::uint32_t n = 1; n <= kWierszyWersji; ++n) {
                    o.idzDo(n);
                    const long w = wersjaZapisu(o);
                    const bool zmieniany = n == rekordZapisuNaGranicy(true) || n == rekordZapisuNaGranicy(false);
                    EXPECT_TRUE(w == 0 || (zmieniany && w == 1)) << "record " << n << " reads version " << w;
                    if (zapisano && zmieniany) {
                        EXPECT_EQ(w, 1) << "record " << n << ": the user was told it is saved";
                    }
                }
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
            }
        }
    }
    ustawKorzen(korzen.korzen);
    if (HasFailure()) ADD_FAILURE() << "the recorded calls:\n" << opisZdarzen(przed, z);
}

namespace {

const char* const kTabeleFolderu[] = {"WERSJE.DBF", "WERSJE2.DBF"};

const bool kKrokDwochTabel = [] {
    // Every row of two tables of one folder changed to version 1 in one action: both journals are
    // first synced by it, the tables made durable, and then the user told so.
    kroki()["zmiana-dwoch-tabel"] = [](const fs::path& k) {
        std::vector<ObszarRoboczy*> obszary;
        for (const char* t : kTabeleFolderu)
            obszary.push_back(PULAZBIOROW().obszar(OTWORZZBIOR((k / "2024" / t).string())));
        std::vector<std::pair<ObszarRoboczy*, std::uint32_t>> rekordy;
        for (ObszarRoboczy* o : obszary)
            for (std::uint32_t n = 1; n <= kWierszyWersji; ++n)
                rekordy.emplace_back(o, n);
        zapiszWersjePierwsze(k, rekordy);
    };
    return true;
}();

} // namespace

// Two tables of one folder written in one action, recorded: a record is written in place only
// once its table's journal is on the disk with its name (a sync of the folder after the journal
// was made), whichever table's sync of the folder brought it there; and a power cut at any point
// (names lost too) leaves every record of both whole, old or new, and new once the user was told.
TEST(Trwalosc, TwoTablesOfAFolderWrittenAtOnceKeepTheirJournalsNamedBeforeTheirRecords)
{
    TymczasowyKorzen korzen;
    Zamykanie zamykanie;
    const fs::path pierwsza = tabelaWersjiZapisu(korzen.korzen);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    fs::copy_file(pierwsza, korzen.korzen / "2024" / kTabeleFolderu[1]);
    ::sync();
    const StanKorzenia przed = zdejmijStan(korzen.korzen);
    const auto z = nagrajKrok("zmiana-dwoch-tabel", korzen.korzen);
    const auto nazwy = nazwyPlikow(przed, z);

    const fs::path folder = fs::path(korzen.korzen / "2024").lexically_normal();
    const auto wFolderze = [&](const std::string& sciezka) {
        return fs::path(sciezka).lexically_normal().parent_path() == folder;
    };
    std::map<std::string, bool> nazwaNaDysku;    // each journal made in the step: its name synced since
    std::map<std::string, bool> dziennikNaDysku; // each journal: synced since its last write
    std::map<std::string, int> wMiejscu;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const Zdarzenie& e = z[i];
        // (A journal is made under a name of its own and renamed to its table's.)
        const std::string nowaNazwa = e.rodzaj == REJESTR_UTWORZENIE     ? e.sciezka1
                                      : e.rodzaj == REJESTR_ZMIANA_NAZWY ? e.sciezka2
                                                                         : std::string();
        for (const char* t : kTabeleFolderu)
            if (wFolderze(nowaNazwa) && fs::path(nowaNazwa).filename() == fs::path(t).replace_extension(".JXR"))
                nazwaNaDysku[fs::path(nowaNazwa).filename().string()] = false;
        if (e.rodzaj == REJESTR_SYNC_FOLDERU && fs::path(e.sciezka1).lexically_normal() == folder)
            for (auto& [n, naDysku] : nazwaNaDysku)
                naDysku = true;
        const std::string n = nazwaPliku(nazwy, e);
        if (naKoncu(n, ".JXR")) {
            const bool glowaOczekujacych = std::string_view(e.dane).starts_with(std::string_view("JXOCZ\0\0\1", 8));
            if (e.rodzaj == REJESTR_ZAPIS && !glowaOczekujacych) dziennikNaDysku[n] = false;
            if (e.rodzaj == REJESTR_SYNC || e.rodzaj == REJESTR_SYNC_ZAKRESU) dziennikNaDysku[n] = true;
        }
        for (const char* t : kTabeleFolderu) {
            if (n != t || e.rodzaj != REJESTR_ZAPIS || e.gdzie < kNaglowekWersji) continue;
            ++wMiejscu[t];
            const std::string dziennik = fs::path(t).replace_extension(".JXR").string();
            EXPECT_TRUE(dziennikNaDysku[dziennik])
                << "event " << i << ": " << t << " written in place before its journal entry reached the disk";
            EXPECT_TRUE(!nazwaNaDysku.count(dziennik) || nazwaNaDysku[dziennik])
                << "event " << i << ": " << t << " written in place before its journal's name reached the disk";
        }
    }
    for (const char* t : kTabeleFolderu)
        EXPECT_GE(wMiejscu[t], 1) << t;
    EXPECT_EQ(nazwaNaDysku.size(), 2u) << "each table's journal made in the step";

    const PrzebiegPlikow przebieg(przed, z);
    const fs::path sym = korzen.korzen;
    for (std::size_t k : punktyZaniku(z)) {
        for (ModelZaniku m :
             {ModelZaniku::Utracone, ModelZaniku::Zachowane, ModelZaniku::Strony, ModelZaniku::DaneBezNazw}) {
            for (unsigned ziarno = 1; ziarno <= (m == ModelZaniku::Strony ? 3u : 1u); ++ziarno) {
                SCOPED_TRACE("power cut after event " + std::to_string(k) + " of " + std::to_string(z.size()) +
                             ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                przebieg.odtworz(k, m, ziarno, sym);
                const bool zapisano = fs::exists(sym / "ZAPISANO.TXT");
                ustawKorzen(sym);
                for (const char* t : kTabeleFolderu) {
                    const int obszar = OTWORZZBIOR((sym / "2024" / t).string(), {}, false);
                    ASSERT_GT(obszar, 0) << t;
                    ObszarRoboczy& o = biezacyObszar();
                    EXPECT_EQ(o.liczbaRekordow(), kWierszyWersji) << t;
                    for (std::uint32_t n = 1; n <= kWierszyWersji; ++n) {
                        o.idzDo(n);
                        const long w = wersjaZapisu(o);
                        EXPECT_TRUE(w == 0 || w == 1) << t << ", record " << n << " reads version " << w;
                        if (zapisano) {
                            EXPECT_EQ(w, 1) << t << ", record " << n << ": the user was told it is saved";
                        }
                    }
                }
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
                if (HasFailure()) break;
            }
        }
        if (HasFailure()) break;
    }
    ustawKorzen(korzen.korzen);
    if (HasFailure()) ADD_FAILURE() << "the recorded calls:\n" << opisZdarzen(przed, z);
}

namespace {

// Page-by-page mixes drawn at each point (JX_ZIARNA_DOPISANIA, 24 by default).
const unsigned kZiarenDopisania = [] {
    const char* z = std::getenv("JX_ZIARNA_DOPISANIA");
    return z && *z ? static_cast<unsigned>(std::atoi(z)) : 24u;
}();

// Rows of version 1 appended (each brought its fields by a write of its own, or with them
// in the append), the tables made durable, then the user told so.
void dopiszWiersze(const fs::path& k, std::uint32_t ile, bool zWartosciami, bool indeks, std::uint32_t co)
{
    if (indeks) ustawTagiTabeli("WERSJE", {{"NR", "STR(NR,10)"}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(OTWORZZBIOR((k / "2024" / "WERSJE.DBF").string()));
    for (std::uint32_t i = 0; i < ile; ++i) {
        if (co > 0 && i > 0 && i % co == 0) utrwalZapisaneTabele(); // an action of the user ends
        if (zWartosciami) {
            o.dopiszZWartosciami({{"NR", Wartosc(1.0)},
                                  {"A", Wartosc(wzorWersjiZapisu(1, 'a'))},
                                  {"B", Wartosc(wzorWersjiZapisu(1, 'b'))},
                                  {"K", Wartosc(kontrolaWersjiZapisu(1))}});
        } else {
            o.dopisz();
            ustawWersjeZapisu(o, 1);
        }
        o.odblokujRekordy();
    }
    utrwalZapisaneTabele();
    ASSERT_TRUE(zapiszPlikCaly(k / "ZAPISANO.TXT", "tak"));
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

struct Dopisanie {
    const char* krok;
    std::uint32_t wierszy;
    bool zWartosciami;
    bool indeks = false;  // with an index file: the change stamp odd while each append is under way
    std::uint32_t co = 0; // made durable after every `co` rows (0: once, at the end)
};
const Dopisanie kDopisania[] = {
    {"dopisanie", 3, false},              // within a page or two
    {"dopisanie-stron", 12, false},       // over several pages of the file
    {"dopisanie-z-wartosciami", 9, true}, // no write through the record journal at all
    {"dopisanie-z-indeksem", 12, false, true, 3},
    {"dopisanie-z-wartosciami-i-indeksem", 6, true, true, 1},
};

const bool kKrokDopisania = [] {
    for (const Dopisanie& d : kDopisania)
        kroki()[d.krok] = [d](const fs::path& k) { dopiszWiersze(k, d.wierszy, d.zWartosciami, d.indeks, d.co); };
    return true;
}();

struct TagiWersji {
    explicit TagiWersji(bool sa) : sa_(sa)
    {
        if (sa_) ustawTagiTabeli("WERSJE", {{"NR", "STR(NR,10)"}});
    }
    ~TagiWersji()
    {
        if (sa_) ustawTagiTabeli("WERSJE", {});
    }
    bool sa_;
};

// What another xBase program reads of a table file: the header's count of rows as far as the
// file holds them, stopping at an end-of-file byte where a row's mark is; the rows not deleted
// (mark ' ') with the version each holds whole (-1: none), "?" for a row of another mark.
std::string czytajJakInnyProgram(const fs::path& p)
{
    const std::string t = testy::czytajPlik(p);
    if (t.size() < 32) return "krótki";
    const std::uint32_t liczba = static_cast<unsigned char>(t[4]) | static_cast<unsigned char>(t[5]) << 8 |
                                 static_cast<unsigned char>(t[6]) << 16 |
                                 static_cast<std::uint32_t>(static_cast<unsigned char>(t[7])) << 24;
    const std::size_t naglowek = static_cast<unsigned char>(t[8]) | static_cast<unsigned char>(t[9]) << 8;
    const std::size_t dlugosc = static_cast<unsigned char>(t[10]) | static_cast<unsigned char>(t[11]) << 8;
    std::string w;
    for (std::uint32_t n = 0; n < liczba && naglowek + (n + 1) * dlugosc <= t.size(); ++n) {
        const char znak = t[naglowek + n * dlugosc];
        if (znak == '\x1A') return w + "koniec pliku w wierszu " + std::to_string(n + 1);
        if (znak == '*') continue;
        if (znak != ' ') {
            w += "? ";
            continue;
        }
        const std::string r = t.substr(naglowek + n * dlugosc, dlugosc);
        const long nr = std::atol(r.substr(1, 10).c_str());
        const bool caly = r.substr(11, kTekst) == wzorWersjiZapisu(nr, 'a') &&
                          r.substr(11 + kTekst, kTekst) == wzorWersjiZapisu(nr, 'b');
        w += caly ? std::to_string(nr) + " " : "-1 ";
    }
    return w;
}

} // namespace

// Rows appended, recorded, and a power cut at every point of it: another xBase program reads
// every committed row, as the power cut left the file and once the program has opened it again,
// none cut short by a row of the end-of-file byte and zeros (an appended row whose page never
// reached the disk while the header's count did); it reads the rows the program shows, and the
// appended rows once the user was told they are saved. At every point also the state a file
// system that keeps sizes but not pages leaves (the file's size covering rows never written,
// the change stamp odd): no open counts such a row, and a row committed after it is read too.
TEST(Trwalosc, AppendedRowsAreReadByAnotherProgramAtEveryPointOfAPowerCut)
{
    for (const Dopisanie& d : kDopisania) {
        SCOPED_TRACE(d.krok);
        const TagiWersji tagi(d.indeks);
        TymczasowyKorzen korzen;
        Zamykanie zamykanie;
        const auto [przed, z] = nagrajNaWersjach(korzen.korzen, d.krok);
        const PrzebiegPlikow przebieg(przed, z);
        const fs::path sym = korzen.korzen;
        const fs::path tabela = sym / "2024" / "WERSJE.DBF";
        std::string wszystkieWiersze;
        for (std::size_t i = 0; i < kWierszyWersji + d.wierszy; ++i)
            wszystkieWiersze += i < kWierszyWersji ? "0 " : "1 ";
        // Besides the points where a sync or a name changes the disk, the state of sizes and
        // headers without pages after every write of the table file (the change stamp odd, the
        // size covering a row whose page is not there).
        const auto punkty = punktyZaniku(z);
        const auto nazwy = nazwyPlikow(przed, z);
        std::map<std::size_t, std::vector<ModelZaniku>> stany;
        for (std::size_t n = 0; n < punkty.size(); ++n)
            stany[punkty[n]] = modeleZaniku(n, punkty.size());
        for (std::size_t i = 0; i < z.size(); ++i)
            if ((z[i].rodzaj == REJESTR_ZAPIS || z[i].rodzaj == REJESTR_OBCIECIE) &&
                naKoncu(nazwaPliku(nazwy, z[i]), ".DBF"))
                stany[i + 1];
        for (auto& [punkt, modele] : stany)
            modele.push_back(ModelZaniku::RozmiarBezStron);
        for (const auto& [punkt, modele] : stany) {
            for (ModelZaniku m : modele) {
                for (unsigned ziarno = 1; ziarno <= (m == ModelZaniku::Strony ? kZiarenDopisania : 1u); ++ziarno) {
                    SCOPED_TRACE("power cut after event " + std::to_string(punkt) + " of " + std::to_string(z.size()) +
                                 ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                    przebieg.odtworz(punkt, m, ziarno, sym);
                    const bool zapisano = fs::exists(sym / "ZAPISANO.TXT");
                    // Before the program has looked at it: the file as the power cut left it. The
                    // committed rows whole, then appended rows only: never an end-of-file byte or a
                    // row never written inside the count. (An appended row whose fields' write in
                    // place was cut short, -1, is made whole by the journal at the next open, as
                    // any record's write in place is.)
                    const std::string przedOtwarciem = czytajJakInnyProgram(tabela);
                    std::string zatwierdzone;
                    for (std::uint32_t i = 0; i < kWierszyWersji; ++i)
                        zatwierdzone += "0 ";
                    EXPECT_TRUE(przedOtwarciem.starts_with(zatwierdzone)) << "a committed row is missing";
                    std::string dopisane = przedOtwarciem.substr(std::min(zatwierdzone.size(), przedOtwarciem.size()));
                    for (std::size_t i; (i = dopisane.find("-1 ")) != std::string::npos;)
                        dopisane.replace(i, 3, "1 ");
                    EXPECT_TRUE(wszystkieWiersze.ends_with(dopisane) &&
                                dopisane.find_first_not_of("1 ") == std::string::npos)
                        << "another program meets a row that was never written: " << przedOtwarciem;
                    if (zapisano) {
                        EXPECT_EQ(przedOtwarciem, wszystkieWiersze) << "the user was told the rows are saved";
                    }
                    ustawKorzen(sym);
                    const int obszar = OTWORZZBIOR(tabela.string(), {}, false);
                    ASSERT_GT(obszar, 0);
                    std::string program;
                    ObszarRoboczy& o = biezacyObszar();
                    for (std::uint32_t r = 1; r <= o.liczbaRekordow(); ++r) {
                        o.idzDo(r);
                        // The deleted blank row an append stands as until its fields are written
                        // is no row of the table: one whose fields never reached the disk is
                        // never counted.
                        EXPECT_FALSE(o.usuniety() && ALLTRIM(o.pole("A").jakoTekst()).empty() &&
                                     ALLTRIM(o.pole("K").jakoTekst()).empty())
                            << "row " << r << ", a blank placeholder of an append never committed, is counted";
                        if (!o.usuniety()) program += std::to_string(wersjaZapisu(o)) + " ";
                    }
                    PULAZBIOROW().zamknijWszystkie();
                    TabelaDbf::zamknijNieuzywane();
                    const std::string inny = czytajJakInnyProgram(tabela);
                    EXPECT_EQ(inny, program) << "another program reads other rows than this one";
                    EXPECT_TRUE(wszystkieWiersze.starts_with(inny)) << inny;
                    EXPECT_GE(inny.size(), 2 * kWierszyWersji) << "a committed row is missing";
                    if (zapisano) {
                        EXPECT_EQ(inny, wszystkieWiersze) << "the user was told the rows are saved";
                    }
                    if (m != ModelZaniku::RozmiarBezStron) continue;
                    // One more row committed: read by another program after every row before it.
                    ASSERT_GT(OTWORZZBIOR(tabela.string(), {}, false), 0);
                    ObszarRoboczy& nastepny = biezacyObszar();
                    nastepny.dopisz();
                    ustawWersjeZapisu(nastepny, 2);
                    nastepny.odblokujRekordy();
                    utrwalZapisaneTabele();
                    PULAZBIOROW().zamknijWszystkie();
                    TabelaDbf::zamknijNieuzywane();
                    EXPECT_EQ(czytajJakInnyProgram(tabela), inny + "2 ") << "a committed row is not read";
                }
            }
        }
        ustawKorzen(korzen.korzen);
        if (HasFailure()) {
            ADD_FAILURE() << "the recorded calls:\n" << opisZdarzen(przed, z);
            return;
        }
    }
}

namespace {

// ---- programs appending at once ----

// One step of one program: rows appended (their fields through the journal, or with them in the
// append), then, with utrwal, its user's action ended (a sync) and a marker made durable naming
// how many of its rows are committed (Z<program>-<rows>.TXT). Program p's j-th row holds version
// p*100+j.
struct KrokProgramu {
    int program;
    int wierszy;
    bool zWartosciami;
    bool utrwal;
    std::uint32_t przepisz = 0; // a record of those there before rewritten after the rows: version 900+record
};
// Two programs: the first's rows stand uncommitted while the second commits rows past them.
const std::vector<KrokProgramu> kDwaProgramy = {
    {1, 4, false, false},
    {2, 3, true, true},
    {1, 2, true, true},
    {2, 3, false, true},
};
// Three: each commits rows past another's uncommitted ones.
const std::vector<KrokProgramu> kTrzyProgramy = {
    {1, 3, false, false}, {2, 2, true, false}, {3, 3, false, true}, {2, 2, false, true},
    {1, 2, true, false},  {3, 2, true, true},  {1, 0, false, true},
};
// Hunting plans (JX_SZEROKO): each of three leaves uncommitted rows between the others' committed
// ones; records there before rewritten in the step of an append; rows over several pages; the
// first program commits last.
const std::vector<KrokProgramu> kTrzyPrzeplecione = {
    {1, 2, false, false}, {2, 2, true, false}, {3, 2, false, true}, {1, 2, false, false},
    {2, 1, false, true},  {3, 2, true, false}, {1, 1, true, true},  {3, 0, false, true},
};
const std::vector<KrokProgramu> kPrzepisanie = {
    {2, 2, true, false, 8}, {1, 3, false, false}, {2, 1, true, true, 3}, {1, 2, true, true, 8}, {2, 0, false, true},
};
const std::vector<KrokProgramu> kWieleWierszy = {
    {1, 9, false, false},
    {2, 8, true, true},
    {1, 7, true, true},
    {2, 6, false, true},
};
const std::vector<KrokProgramu> kPierwszyOstatni = {
    {1, 3, false, false}, {2, 2, true, true}, {3, 2, false, true},
    {2, 1, false, true},  {3, 1, true, true}, {1, 2, true, true},
};
// A hunting plan drawn from the seed JX_PLAN_LOSOWY (empty without it): two or three programs,
// each step's rows, their kind, a commit and a record there before rewritten drawn at random (a
// record another program's uncommitted write holds is never drawn: its lock is that program's
// until it commits); the last step a commit.
const std::vector<KrokProgramu> kPlanLosowy = [] {
    std::vector<KrokProgramu> plan;
    const char* z = std::getenv("JX_PLAN_LOSOWY");
    if (!z || !*z) return plan;
    std::mt19937 los(static_cast<std::mt19937::result_type>(std::strtoul(z, nullptr, 10)));
    const auto liczba = [&los](int od, int doo) { return std::uniform_int_distribution<int>(od, doo)(los); };
    const int programow = liczba(2, 3);
    std::map<int, std::set<std::uint32_t>> trzymane;
    for (int i = liczba(4, 8); i > 0; --i) {
        KrokProgramu k{liczba(1, programow), liczba(0, 3), liczba(0, 1) == 1, liczba(0, 2) == 0};
        if (liczba(0, 2) == 0) {
            const auto r = static_cast<std::uint32_t>(liczba(1, static_cast<int>(kWierszyWersji)));
            bool cudzy = false;
            for (const auto& [p, rekordy] : trzymane)
                cudzy = cudzy || (p != k.program && rekordy.count(r));
            if (!cudzy) {
                k.przepisz = r;
                trzymane[k.program].insert(r);
            }
        }
        if (k.utrwal) trzymane.erase(k.program);
        plan.push_back(k);
    }
    plan.push_back({liczba(1, programow), 0, false, true});
    return plan;
}();

struct PlanRazem {
    const char* krok;
    const std::vector<KrokProgramu>* plan;
    bool szeroki;                      // only in the hunting sweep
    bool porzucony = false;            // on a journal a killed program left (written through, committed)
    bool wczesniejszyDziennik = false; // that journal as the earlier build leaves it (no check words)
    int wczesniejszy = 0;              // the program of the earlier build (keeping check words only in a
                                       // journal of the previous build's sign), 0: none
    bool poprzedniDziennik = false;    // that journal as the previous build leaves it (unkeyed words, no notes)
};
const PlanRazem kPlanyRazem[] = {
    {"dwa-programy", &kDwaProgramy, false},
    {"trzy-programy", &kTrzyProgramy, false},
    {"dwa-programy-po-zabitym", &kDwaProgramy, false, true},
    {"dwa-programy-po-wczesniejszym", &kDwaProgramy, false, true, true},
    {"dwa-programy-obu-wersji", &kDwaProgramy, false, false, false, 2},
    {"dwa-programy-po-poprzednim", &kDwaProgramy, false, true, false, 0, true},
    {"dwa-programy-obu-wersji-po-poprzednim", &kDwaProgramy, false, true, false, 2, true},
    {"trzy-programy-po-wczesniejszym", &kTrzyProgramy, true, true, true},
    {"trzy-programy-obu-wersji", &kTrzyProgramy, true, false, false, 2},
    {"trzy-przeplecione", &kTrzyPrzeplecione, true},
    {"przepisanie", &kPrzepisanie, true},
    {"wiele-wierszy", &kWieleWierszy, true},
    {"pierwszy-ostatni", &kPierwszyOstatni, true},
    {"trzy-programy-po-zabitym", &kTrzyProgramy, true, true},
    {"przepisanie-po-zabitym", &kPrzepisanie, true, true},
    {"losowy", &kPlanLosowy, true},
    {"losowy-po-zabitym", &kPlanLosowy, true, true},
};

// One of the programs: opened as a program of its own (so the recorder follows it as it follows
// the step), it acknowledges its open of the table, then runs the steps of the plan read from its
// pipe and acknowledges each.
void programRazem(const fs::path& k, const std::vector<KrokProgramu>& plan, int p, int polecenia, int potwierdzenia)
{
    if (const char* w = std::getenv("JX_WCZESNIEJSZY"); w && std::atoi(w) == p)
        DziennikRekordow::ustawJakWczesniejsza(true);
    // What this program stored into the journal's shared mapping since its last recorded call is
    // recorded before another program acts (whose sync of the journal takes those pages to the
    // disk with its own): opening a folder under the root has the recorder look, and is no event.
    const auto zapiszZmianyMapy = [&k] {
        const int f = ::open(k.c_str(), O_RDONLY | O_DIRECTORY);
        if (f >= 0) ::close(f);
    };
    ObszarRoboczy& o = *PULAZBIOROW().obszar(OTWORZZBIOR((k / "2024" / "WERSJE.DBF").string()));
    zapiszZmianyMapy();
    const char otwarta = 1;
    ASSERT_EQ(::write(potwierdzenia, &otwarta, 1), 1);
    int dopisane = 0;
    std::vector<std::uint32_t> przepisane;
    for (int krok; ::read(polecenia, &krok, sizeof krok) == static_cast<ssize_t>(sizeof krok) && krok >= 0;) {
        const KrokProgramu& s = plan[static_cast<std::size_t>(krok)];
        for (int i = 0; i < s.wierszy; ++i) {
            const long nr = p * 100 + ++dopisane;
            if (s.zWartosciami) {
                o.dopiszZWartosciami({{"NR", Wartosc(static_cast<double>(nr))},
                                      {"A", Wartosc(wzorWersjiZapisu(nr, 'a'))},
                                      {"B", Wartosc(wzorWersjiZapisu(nr, 'b'))},
                                      {"K", Wartosc(kontrolaWersjiZapisu(nr))}});
            } else {
                o.dopisz();
                ustawWersjeZapisu(o, nr);
            }
            o.odblokujRekordy();
        }
        if (s.przepisz > 0) {
            o.idzDo(s.przepisz);
            ASSERT_TRUE(o.zablokujRekord());
            ustawWersjeZapisu(o, 900 + static_cast<long>(s.przepisz));
            o.odblokujRekordy();
            przepisane.push_back(s.przepisz);
        }
        if (s.utrwal) {
            utrwalZapisaneTabele();
            ASSERT_TRUE(zapiszPlikCaly(k / ("Z" + std::to_string(p) + "-" + std::to_string(dopisane) + ".TXT"), "tak"));
            for (std::uint32_t r : przepisane)
                ASSERT_TRUE(zapiszPlikCaly(k / ("R" + std::to_string(r) + ".TXT"), "tak"));
            przepisane.clear();
        }
        zapiszZmianyMapy();
        const char tak = 1;
        ASSERT_EQ(::write(potwierdzenia, &tak, 1), 1);
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

void dopisujRazem(const fs::path& k, const char* nazwa, const std::vector<KrokProgramu>& plan, int wczesniejszy)
{
    if (const char* p = std::getenv("JX_PROGRAM_RAZEM")) {
        programRazem(k, plan, std::atoi(p), std::atoi(std::getenv("JX_POLECENIA")),
                     std::atoi(std::getenv("JX_POTWIERDZENIA")));
        return;
    }
    int programow = 0;
    for (const KrokProgramu& s : plan)
        programow = std::max(programow, s.program);
    std::vector<std::array<int, 2>> polecenia(static_cast<std::size_t>(programow));
    int potwierdzenia[2];
    ASSERT_EQ(::pipe(potwierdzenia), 0);
    std::vector<pid_t> dzieci;
    for (int p = 1; p <= programow; ++p) {
        ASSERT_EQ(::pipe(polecenia[static_cast<std::size_t>(p - 1)].data()), 0);
        const pid_t d = ::fork();
        ASSERT_NE(d, -1);
        if (d == 0) {
            ::setenv("JX_PROGRAM_RAZEM", std::to_string(p).c_str(), 1);
            ::setenv("JX_POLECENIA", std::to_string(polecenia[static_cast<std::size_t>(p - 1)][0]).c_str(), 1);
            ::setenv("JX_POTWIERDZENIA", std::to_string(potwierdzenia[1]).c_str(), 1);
            ::setenv("JX_KROK", nazwa, 1);
            ::setenv("JX_WCZESNIEJSZY", std::to_string(wczesniejszy).c_str(), 1);
            ::execl("/proc/self/exe", "nagrywany", "--gtest_filter=KrokNagrywany.Wykonaj", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        dzieci.push_back(d);
        // Each program has the table open before the next starts and before any step: what is
        // recorded is then the same at every run, never an open interleaved with another's
        // step by the moment it happened to start.
        char otwarta = 0;
        ASSERT_EQ(::read(potwierdzenia[0], &otwarta, 1), 1) << "program " << p << " ended before opening the table";
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const int krok = static_cast<int>(i);
        ASSERT_EQ(::write(polecenia[static_cast<std::size_t>(plan[i].program - 1)][1], &krok, sizeof krok),
                  static_cast<ssize_t>(sizeof krok));
        char tak = 0;
        ASSERT_EQ(::read(potwierdzenia[0], &tak, 1), 1) << "a program ended at step " << i;
    }
    // (Closed one after another too.)
    for (std::size_t p = 0; p < dzieci.size(); ++p) {
        const int koniec = -1;
        ASSERT_EQ(::write(polecenia[p][1], &koniec, sizeof koniec), static_cast<ssize_t>(sizeof koniec));
        int stan = 0;
        ASSERT_EQ(::waitpid(dzieci[p], &stan, 0), dzieci[p]);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0) << stan;
    }
}

const bool kKrokiRazem = [] {
    for (const PlanRazem& p : kPlanyRazem)
        kroki()[p.krok] = [p](const fs::path& k) { dopisujRazem(k, p.krok, *p.plan, p.wczesniejszy); };
    // A program rewrites record 1 through the journal, commits it and is killed: its journal
    // stays for the next open; wczesniejszy: left as the earlier build leaves one (no sign of
    // rows' check words).
    const auto porzuc = [](const fs::path& k, bool wczesniejszy, bool poprzedni = false) {
        if (poprzedni) DziennikRekordow::ustawSumyBezKlucza(true);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(OTWORZZBIOR((k / "2024" / "WERSJE.DBF").string()));
        o.idzDo(1);
        ASSERT_TRUE(o.zablokujRekord());
        ustawWersjeZapisu(o, 901);
        o.odblokujRekordy();
        utrwalZapisaneTabele();
        ASSERT_TRUE(zapiszPlikCaly(k / "R1.TXT", "tak"));
        if (wczesniejszy) {
            const int fd = ::open((k / "2024" / "WERSJE.JXR").c_str(), O_WRONLY);
            const char zera[4] = {};
            ASSERT_TRUE(fd >= 0 && ::pwrite(fd, zera, 4, 60) == 4 && ::fsync(fd) == 0);
        }
        ::_exit(0);
    };
    kroki()["dziennik-porzucony"] = [porzuc](const fs::path& k) { porzuc(k, false); };
    kroki()["dziennik-porzucony-wczesniejszy"] = [porzuc](const fs::path& k) { porzuc(k, true); };
    kroki()["dziennik-porzucony-poprzedni"] = [porzuc](const fs::path& k) { porzuc(k, false, true); };
    return true;
}();

} // namespace

namespace {

// Every notice an open gives.
struct ZapisNotatek : Rozmowca {
    std::vector<std::string> teksty;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
};

const bool kKrokZamkniecia = [] {
    // A record written, made durable and the table closed by its last user: the journal goes.
    kroki()["zapis-i-zamkniecie"] = [](const fs::path& k) {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(OTWORZZBIOR((k / "2024" / "WERSJE.DBF").string()));
        o.idzDo(rekordZapisuNaGranicy(false));
        ASSERT_TRUE(o.zablokujRekord());
        ustawWersjeZapisu(o, 1);
        o.odblokujRekordy();
        utrwalZapisaneTabele();
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        ASSERT_TRUE(zapiszPlikCaly(k / "ZAMKNIETO.TXT", "tak"));
    };
    return true;
}();

} // namespace

// A write, its sync and a clean close, recorded, and a power cut at every point of it: the next
// open finds the record old or new (new after the close) and raises no alarm: no journal is set
// aside nor named another's, as a journal whose removal a power cut took back would be if its
// words, given back after its last sync, were not on the disk before the table's new lineage.
TEST(Trwalosc, PowerCutAfterACleanCloseRaisesNoAlarm)
{
    TymczasowyKorzen korzen;
    Zamykanie zamykanie;
    const auto [przed, z] = nagrajNaWersjach(korzen.korzen, "zapis-i-zamkniecie");
    const PrzebiegPlikow przebieg(przed, z);
    const fs::path sym = korzen.korzen;
    const std::uint32_t numer = rekordZapisuNaGranicy(false);
    // From the sync that follows the record's write in place on, the write is committed and only
    // the close is under way: no alarm then. (Before, a journal whose pages a power cut lost
    // is rightly named.)
    const auto nazwy = nazwyPlikow(przed, z);
    std::size_t zatwierdzony = z.size();
    for (std::size_t i = 0, wMiejscu = 0; i < z.size() && zatwierdzony == z.size(); ++i) {
        if (nazwaPliku(nazwy, z[i]) != "WERSJE.DBF") continue;
        if (z[i].rodzaj == REJESTR_ZAPIS && z[i].gdzie >= kNaglowekWersji) wMiejscu = i;
        if (z[i].rodzaj == REJESTR_SYNC && wMiejscu > 0) zatwierdzony = i + 1;
    }
    ASSERT_LT(zatwierdzony, z.size());
    for (std::size_t k : punktyZaniku(z)) {
        if (k < zatwierdzony) continue;
        for (ModelZaniku m : {ModelZaniku::Utracone, ModelZaniku::Zachowane, ModelZaniku::Strony}) {
            for (unsigned ziarno = 1; ziarno <= (m == ModelZaniku::Strony ? 6u : 1u); ++ziarno) {
                SCOPED_TRACE("power cut after event " + std::to_string(k) + " of " + std::to_string(z.size()) +
                             ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                przebieg.odtworz(k, m, ziarno, sym);
                const bool zamknieto = fs::exists(sym / "ZAMKNIETO.TXT");
                ustawKorzen(sym);
                ZapisNotatek notatki;
                ustawRozmowce(&notatki);
                const int obszar = OTWORZZBIOR((sym / "2024" / "WERSJE.DBF").string(), {}, false);
                TabelaDbf::powiadomONiezgodnosciach();
                ustawRozmowce(nullptr);
                ASSERT_GT(obszar, 0);
                ObszarRoboczy& o = biezacyObszar();
                o.idzDo(numer);
                const long w = wersjaZapisu(o);
                EXPECT_TRUE(w == 0 || w == 1) << "record " << numer << " reads version " << w;
                if (zamknieto) {
                    EXPECT_EQ(w, 1);
                }
                PULAZBIOROW().zamknijWszystkie();
                TabelaDbf::zamknijNieuzywane();
                for (const std::string& t : notatki.teksty)
                    ADD_FAILURE() << "an alarm after a clean close: " << t;
                for (const auto& e : fs::directory_iterator(sym / "2024"))
                    EXPECT_EQ(e.path().filename().string().find("odlozony"), std::string::npos)
                        << "a journal set aside: " << e.path().filename();
            }
        }
    }
    ustawKorzen(korzen.korzen);
    if (HasFailure()) ADD_FAILURE() << "the recorded calls:\n" << opisZdarzen(przed, z);
}

// Two and three programs append at once (rows with their fields through the journal and with
// values, one program's rows standing uncommitted while another commits rows past them; on a new
// journal, on one a killed program left, which the first open gives a new lineage, and on one the
// earlier build left, which keeps no check words, and on one the previous build left, with its
// unkeyed words and no notes; one of the programs also of the earlier build, its rows judged by
// its rule, also on the previous build's journal, where a power cut may lose the notes and the
// journal's count that name its rows), recorded,
// and a power cut at points of it under nine models of the disk: the next open counts every row
// of every program that was committed (its marker on the disk; or keeps it beside the table, named,
// where the journal on the disk proves nothing), counts no row that is not whole
// (torn by a page or a sector, or a placeholder of an append never committed), doubles none, and
// raises no alarm (no table called longer or shorter, no bytes kept beside it, no repair advised,
// no record to check, no journal set aside) where nothing committed was lost.
TEST(Trwalosc, ProgramsAppendingAtOnceKeepEveryCommittedRowAfterAPowerCut)
{
    // (With sectors torn apart an entry's word may be of one fill and its head of the next.)
    const std::vector<ModelZaniku> modele = {
        ModelZaniku::Utracone,       ModelZaniku::Strony,        ModelZaniku::RozmiarBezStron,
        ModelZaniku::NazwyBezDanych, ModelZaniku::DaneBezNazw,   ModelZaniku::Zachowane,
        ModelZaniku::Sektory,        ModelZaniku::StareNaglowki, ModelZaniku::PierwszeStrony};
    std::size_t stanow = 0;
    // A wide hunt, never in CI (JX_SZEROKO set): every event a point of the cut, eight seeds of the
    // mixed models, and the hunting plans too (with JX_PLAN_LOSOWY, one drawn from that seed);
    // JX_PLAN_RAZEM names one plan alone.
    const char* szeroko = std::getenv("JX_SZEROKO");
    const bool wszystko = szeroko && *szeroko;
    const char* tylko = std::getenv("JX_PLAN_RAZEM");
    const unsigned ziaren = wszystko ? 8u : 2u;
    for (const PlanRazem& plan : kPlanyRazem) {
        if ((plan.szeroki && !wszystko) || plan.plan->empty()) continue;
        if (tylko && *tylko && std::string(tylko) != plan.krok) continue;
        const char* krok = plan.krok;
        std::string kroki = krok;
        if (plan.plan == &kPlanLosowy)
            for (const KrokProgramu& k : kPlanLosowy)
                kroki += " {" + std::to_string(k.program) + ", " + std::to_string(k.wierszy) + ", " +
                         (k.zWartosciami ? "true" : "false") + ", " + (k.utrwal ? "true" : "false") + ", " +
                         std::to_string(k.przepisz) + "}";
        SCOPED_TRACE(kroki);
        TymczasowyKorzen korzen;
        Zamykanie zamykanie;
        const auto [przed, z] = nagrajNaWersjach(korzen.korzen, krok,
                                                 plan.wczesniejszyDziennik ? "dziennik-porzucony-wczesniejszy"
                                                 : plan.poprzedniDziennik  ? "dziennik-porzucony-poprzedni"
                                                 : plan.porzucony          ? "dziennik-porzucony"
                                                                           : nullptr);
        if (plan.porzucony) {
            const auto dziennik = przed.pliki.find((przed.korzen / "2024" / "WERSJE.JXR").string());
            ASSERT_NE(dziennik, przed.pliki.end()) << "no journal was left";
            if (plan.poprzedniDziennik) {
                ASSERT_EQ(dziennik->second.tresc.substr(60, 4), "SUMY") << "not a journal of unkeyed words";
                ASSERT_EQ(dziennik->second.tresc.substr(20, 12), std::string(12, '\0')) << "a note of this build's";
            }
        }
        const PrzebiegPlikow przebieg(przed, z);
        const fs::path sym = korzen.korzen;
        const fs::path tabela = sym / "2024" / "WERSJE.DBF";
        std::vector<std::size_t> punkty = punktyZaniku(z, 30);
        std::set<std::string> resztyWczesniejszego; // ".reszta-N" files the earlier build's rows were kept in
        if (wszystko) {
            punkty.clear();
            for (std::size_t i = 0; i <= z.size(); ++i)
                punkty.push_back(i);
        }
        for (const std::size_t punkt : punkty) {
            for (const ModelZaniku m : modele) {
                const bool mieszany = m == ModelZaniku::Strony || m == ModelZaniku::Sektory;
                for (unsigned ziarno = 1; ziarno <= (mieszany ? ziaren : 1u); ++ziarno) {
                    SCOPED_TRACE("power cut after event " + std::to_string(punkt) + " of " + std::to_string(z.size()) +
                                 ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                    przebieg.odtworz(punkt, m, ziarno, sym);
                    ++stanow;
                    // What was committed: program p's rows up to the largest n of a marker Zp-n.
                    std::map<long, long> zatwierdzone;
                    std::set<long> przepisaneZatwierdzone;
                    for (const auto& e : fs::directory_iterator(sym)) {
                        const std::string n = e.path().filename().string();
                        if (n.size() > 5 && n[0] == 'R' && n.ends_with(".TXT"))
                            przepisaneZatwierdzone.insert(std::atol(n.c_str() + 1));
                        if (n.size() < 6 || n[0] != 'Z' || !n.ends_with(".TXT") || n.find('-') == std::string::npos)
                            continue;
                        const long p = std::atol(n.c_str() + 1);
                        const long w = std::atol(n.c_str() + n.find('-') + 1);
                        zatwierdzone[p] = std::max(zatwierdzone[p], w);
                    }
                    // Rows past the count are proven never committed only by a journal on the disk
                    // that keeps the rows' check words (one whose name or pages the power cut lost,
                    // and one of the earlier build without words, prove nothing either way: rows
                    // with content past the count are then kept beside the table and told).
                    char glowa[64] = {};
                    std::ifstream dziennik(sym / "2024" / "WERSJE.JXR", std::ios::binary);
                    const bool dowodzi =
                        dziennik.read(glowa, sizeof glowa) && std::memcmp(glowa, "JXREDO", 6) == 0 &&
                        (std::memcmp(glowa + 60, "SUMY", 4) == 0 || std::memcmp(glowa + 60, "SUMK", 4) == 0);
                    ustawKorzen(sym);
                    ZapisNotatek notatki;
                    ustawRozmowce(&notatki);
                    const int obszar = OTWORZZBIOR(tabela.string(), {}, false);
                    TabelaDbf::powiadomONiezgodnosciach();
                    ustawRozmowce(nullptr);
                    ASSERT_GT(obszar, 0);
                    ObszarRoboczy& o = biezacyObszar();
                    std::map<long, int> wiersze;
                    for (std::uint32_t r = 1; r <= o.liczbaRekordow(); ++r) {
                        o.idzDo(r);
                        if (o.usuniety()) continue;
                        long w = wersjaZapisu(o);
                        EXPECT_GE(w, 0) << "row " << r << " is counted torn";
                        if (r <= kWierszyWersji) {
                            EXPECT_TRUE(w == 0 || w == 900 + static_cast<long>(r)) << "row " << r << ": " << w;
                            if (przepisaneZatwierdzone.count(r)) {
                                EXPECT_EQ(w, 900 + static_cast<long>(r))
                                    << "row " << r << ": its rewrite was committed";
                            }
                            if (w > 900) w = 0;
                        } else {
                            EXPECT_TRUE(w > 100 && w % 100 > 0 && w < 400) << "row " << r << ": " << w;
                        }
                        ++wiersze[w];
                    }
                    PULAZBIOROW().zamknijWszystkie();
                    TabelaDbf::zamknijNieuzywane();
                    // Rows kept beside the table (and named): nothing proved them either way.
                    std::set<long> zachowane;
                    for (const auto& e : fs::directory_iterator(sym / "2024"))
                        if (e.path().filename().string().find(".reszta-") != std::string::npos)
                            for (const long w : wersjeWReszcie(testy::czytajPlik(e.path())))
                                zachowane.insert(w);
                    EXPECT_EQ(wiersze[0], static_cast<int>(kWierszyWersji)) << "a row that was there before";
                    for (const auto& [w, ile] : wiersze) {
                        if (w != 0) {
                            EXPECT_EQ(ile, 1) << "row of version " << w << " counted " << ile << " times";
                        }
                    }
                    for (const auto& [p, n] : zatwierdzone)
                        for (long j = 1; j <= n; ++j)
                            EXPECT_TRUE(wiersze.count(p * 100 + j) == 1 || zachowane.count(p * 100 + j) == 1)
                                << "program " << p << "'s committed row " << j << " is missing" << [&] {
                                       std::string t;
                                       for (const std::string& n : notatki.teksty)
                                           t += "\nnotice: " + n;
                                       return t;
                                   }();
                    if (!dowodzi) continue;
                    // (A row of the earlier build's program that its rule cannot keep is kept
                    // beside the table and named: nothing proves it was never committed. A notice
                    // is told once in a run, so the file it named is allowed at the later points.)
                    for (const std::string& t : notatki.teksty) {
                        if (plan.wczesniejszy && t.find("przez program wcześniejszej wersji") != std::string::npos) {
                            const std::size_t od = t.find(".reszta-");
                            if (od != std::string::npos)
                                resztyWczesniejszego.insert(t.substr(od, t.find('"', od) - od));
                            continue;
                        }
                        for (const char* alarm : {"dłuższy", "krótszy", "Naprawa", "sprawdź", "zachowano", "Zachowano",
                                                  "dopisane przed przerwaniem", "dopisany przed przerwaniem"})
                            EXPECT_EQ(t.find(alarm), std::string::npos) << "an alarm: " << t;
                    }
                    for (const auto& e : fs::directory_iterator(sym / "2024")) {
                        const std::string n = e.path().filename().string();
                        if (n.find(".reszta") != std::string::npos) {
                            EXPECT_TRUE(resztyWczesniejszego.count(n.substr(n.find(".reszta")))) << n;
                        }
                        EXPECT_EQ(n.find("odlozony"), std::string::npos) << n;
                    }
                }
            }
            if (HasFailure() && !wszystko) break;
        }
        ustawKorzen(korzen.korzen);
        if (HasFailure()) {
            ADD_FAILURE() << "the recorded calls:\n" << opisZdarzen(przed, z);
            if (!wszystko) return;
        }
    }
    EXPECT_GE(stanow, 300u);
    if (wszystko) std::printf("stanów: %zu\n", stanow);
}

} // namespace testy_trwalosci
