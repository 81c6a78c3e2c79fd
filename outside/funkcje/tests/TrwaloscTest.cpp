// Durable commits, seen through a recording of the calls a step makes on files and the data
// root rebuilt as a power loss after any of them would leave it: whole files and copies get
// their names only once their bytes are on the disk, and keep them; the tables written are on
// the disk when utrwalZapisaneTabele returns, before a marker is rewritten and before a table's
// descriptor goes; a record update leaves every record old or new at every point.

#include "Trwalosc.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PomocTabel.h"
#include "TabelaDbf.h"
#include "ZanikZasilania.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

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

} // namespace testy_trwalosci
