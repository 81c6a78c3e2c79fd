/*
 * Exercises an NTX index through its whole life on disk: building, adding, deleting, changing
 * keys, seeking, walking both ways, sharing between processes and meeting damaged content. Each
 * test makes its own folder and index file. The longer random runs apply every change both to the
 * index and to an in-memory set of key and record pairs, then compare the two. Forward walks,
 * backward walks and the full listing must all give the same sequence, so a tree that is wrong in
 * only one direction still shows. Random generators have fixed seeds, and later tests add a second
 * process, a Perl reader and deliberately altered bytes.
 */
#include "IndeksNtx.h"
#include "BladWykonania.h"
#include "PomocTabel.h"
#include "WydrukWpisuNtx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testy_indeks_ntx {

using namespace jx;
namespace fs = std::filesystem;

namespace {

// A temporary folder removed with the test.
struct Katalog {
    fs::path sciezka;
    // The process number and the test's name form the folder name, so test programs running side
    // by side do not meet. An object made outside a running test would have no current test to
    // name it. Two objects alive in one test would share one folder, which is why loops make a new
    // one per pass and let the previous one go first.
    Katalog()
    {
        sciezka = fs::temp_directory_path() / ("jx_ntx_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier, interrupted run with the same process number may have left,
        // since the tests expect to start with an empty folder.
        fs::remove_all(sciezka);
        fs::create_directories(sciezka);
    }
    ~Katalog() { fs::remove_all(sciezka); }
};

// Pads the number with zeros to six digits and then with spaces to the key length, so text order
// equals number order up to 999999: klucz(15, 8) gives "000015" and two spaces. The length must be
// at least 6, or resize would cut digits off and make different numbers share a key.
std::string klucz(int n, int dlugosc)
{
    std::string k = std::to_string(n);
    // The min keeps the subtraction from wrapping below zero for numbers longer than six digits;
    // those get no zeros.
    k.insert(0, 6 - std::min<std::size_t>(6, k.size()), '0');
    k.resize(static_cast<std::size_t>(dlugosc), ' ');
    return k;
}

// What a walk must give: keys in order, equal keys by record number.
struct Model {
    bool malejacy = false;
    // The set's pair order is already the ascending index order: the key first, then the record
    // number among equal keys.
    std::set<std::pair<std::string, std::uint32_t>> wpisy;
    std::vector<WpisNtx> wKolejnosci() const
    {
        std::vector<WpisNtx> w;
        for (const auto& [k, r] : wpisy)
            w.push_back({k, r});
        // Reversing the set would not do for a descending index, because only the keys run
        // backwards; equal keys still go by rising record number. For A/1, B/2, B/5 the result is
        // B/2, B/5, A/1.
        if (malejacy)
            std::stable_sort(w.begin(), w.end(), [](const WpisNtx& a, const WpisNtx& b) {
                return a.klucz != b.klucz ? a.klucz > b.klucz : a.rekord < b.rekord;
            });
        return w;
    }
};

// Each step hands the entry just received back to nastepny, so the walk depends on finding the
// place again from key and record number, and an entry found twice or skipped shows in the result.
std::vector<WpisNtx> doPrzodu(IndeksNtx& i)
{
    std::vector<WpisNtx> w;
    for (auto e = i.pierwszy(); e; e = i.nastepny(*e))
        w.push_back(*e);
    return w;
}

// Walks from the last entry back and then reverses the list, so the result can be compared
// directly with a forward walk.
std::vector<WpisNtx> doTylu(IndeksNtx& i)
{
    std::vector<WpisNtx> w;
    for (auto e = i.ostatni(); e; e = i.poprzedni(*e))
        w.push_back(*e);
    std::reverse(w.begin(), w.end());
    return w;
}

} // namespace

// Of ten draws, 0 to 5 add an entry, 6 and 7 delete one, and 8 and 9 move a record to another key.
// Adding outweighs deleting, so the tree grows while pages are also being split and joined.
TEST(IndeksNtx, RandomChangesKeepEveryWalkInKeyOrder)
{
    struct Przypadek {
        int dlugoscKlucza;
        bool malejacy;
        int zakresKluczy; // few distinct keys: many duplicates
    };
    const Przypadek przypadki[] = {
        {10, false, 1000}, {10, false, 7},
        {200, false, 500}, // four keys a page: a deep tree, every merge and borrow path
        {200, true, 50},   {30, true, 100000},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE("klucz " + std::to_string(p.dlugoscKlucza) + (p.malejacy ? " malejąco" : ""));
        Katalog k;
        const auto plik = k.sciezka / "T.NTX";
        IndeksNtx::utworz(plik, {"KOD", p.dlugoscKlucza, 0, false, p.malejacy, "", "T"});
        IndeksNtx indeks(plik);
        Model m{p.malejacy, {}};
        std::mt19937 los(12345);
        // Record numbers only grow and are not reused, so each added pair is new and dodaj must
        // return true even when the key is already there many times.
        std::uint32_t rekordy = 0;
        for (int krok = 0; krok < 3000; ++krok) {
            const int co = static_cast<int>(los() % 10);
            // With nothing left in the model there is no entry to delete or change, so an empty
            // index gets an addition whatever was drawn.
            if (co < 6 || m.wpisy.empty()) {
                const std::string kl =
                    klucz(static_cast<int>(los() % static_cast<unsigned>(p.zakresKluczy)), p.dlugoscKlucza);
                ASSERT_TRUE(indeks.dodaj(kl, ++rekordy));
                m.wpisy.insert({kl, rekordy});
            } else {
                auto it = m.wpisy.begin();
                std::advance(it, static_cast<long>(los() % m.wpisy.size()));
                const auto [kl, r] = *it;
                m.wpisy.erase(it);
                if (co < 8) {
                    ASSERT_TRUE(indeks.usun(kl, r));
                } else {
                    const std::string nowy =
                        klucz(static_cast<int>(los() % static_cast<unsigned>(p.zakresKluczy)), p.dlugoscKlucza);
                    // The new key may equal the old one, above all with only seven distinct keys.
                    // The model erases and inserts the same pair then, so the index must keep the
                    // entry exactly once.
                    indeks.zmien(kl, nowy, r);
                    m.wpisy.insert({nowy, r});
                }
            }
            // Comparing the full list costs a whole read of the index, so it happens after steps
            // 499, 999 and so on; a mismatch is then narrowed to the last 500 changes.
            if (krok % 500 == 499) {
                ASSERT_EQ(indeks.wszystkie(), m.wKolejnosci()) << "po kroku " << krok;
            }
        }
        const auto oczekiwane = m.wKolejnosci();
        EXPECT_EQ(indeks.wszystkie(), oczekiwane);
        EXPECT_EQ(doPrzodu(indeks), oczekiwane);
        EXPECT_EQ(doTylu(indeks), oczekiwane);
        // The largest key range ends below 100000, so key 999999 cannot be present in any of the
        // cases.
        EXPECT_FALSE(indeks.usun(klucz(999999, p.dlugoscKlucza), 1)) << "usunięcie nieistniejącego wpisu";

        // Emptied completely, the file still works; filled again, it reuses its freed pages.
        std::uintmax_t rozmiar = 0;
        // The first round only records the file size after refilling. The second repeats the same
        // deletes and adds and must end at the same size, which holds only if the pages freed by
        // emptying are used again instead of new ones being appended.
        for (int runda = 0; runda < 2; ++runda) {
            for (const auto& w : oczekiwane)
                ASSERT_TRUE(indeks.usun(w.klucz, w.rekord));
            EXPECT_FALSE(indeks.pierwszy());
            EXPECT_FALSE(indeks.ostatni());
            for (const auto& w : oczekiwane)
                indeks.dodaj(w.klucz, w.rekord);
            EXPECT_EQ(indeks.wszystkie(), oczekiwane);
            if (runda == 1) {
                EXPECT_EQ(fs::file_size(plik), rozmiar);
            }
            rozmiar = fs::file_size(plik);
        }
    }
}

// Covers rozpocznijPartie with both of its endings. Within a run the changes are visible to the
// object that makes them and to nobody reading the file; zakonczPartie brings them to the file
// together, and przerwijPartie drops them.
TEST(IndeksNtx, RunsOfChangesUnderOneLockReachTheFileWholeAtTheirEnd)
{
    for (const int dlugosc : {10, 200}) {
        SCOPED_TRACE("klucz " + std::to_string(dlugosc));
        Katalog k;
        const auto plik = k.sciezka / "T.NTX";
        IndeksNtx::utworz(plik, {"KOD", dlugosc, 0, false, false, "", "T"});
        IndeksNtx indeks(plik);
        Model m;
        std::mt19937 los(777);
        std::uint32_t rekordy = 0;
        // Takes the model as a parameter so that a run to be given up can be played on a copy. The
        // generator and the record counter stay shared, so numbers used in an abandoned run are
        // not handed out again.
        const auto zmieniaj = [&](Model& model, int ile) {
            for (int krok = 0; krok < ile; ++krok) {
                const int co = static_cast<int>(los() % 10);
                if (co < 6 || model.wpisy.empty()) {
                    const std::string kl = klucz(static_cast<int>(los() % 700), dlugosc);
                    ASSERT_TRUE(indeks.dodaj(kl, ++rekordy));
                    model.wpisy.insert({kl, rekordy});
                    continue;
                }
                auto it = model.wpisy.begin();
                std::advance(it, static_cast<long>(los() % model.wpisy.size()));
                const auto [kl, r] = *it;
                model.wpisy.erase(it);
                if (co < 8) {
                    ASSERT_TRUE(indeks.usun(kl, r));
                } else {
                    const std::string nowy = klucz(static_cast<int>(los() % 700), dlugosc);
                    indeks.zmien(kl, nowy, r);
                    model.wpisy.insert({nowy, r});
                }
            }
        };
        for (int runda = 0; runda < 5; ++runda) {
            // The file's bytes before the run, compared again after 400 changes: a single page
            // written early would make them differ.
            const std::string przed = jx::testy::czytajPlik(plik);
            indeks.rozpocznijPartie();
            zmieniaj(m, 400);
            // Within the run its own reads see its changes; the file has none of them yet.
            ASSERT_EQ(indeks.wszystkie(), m.wKolejnosci()) << "runda " << runda;
            ASSERT_EQ(jx::testy::czytajPlik(plik), przed);
            if (runda == 3) {
                // Everything taken out and put back in one run: freed pages are handed out again
                // before any of them reached the file.
                const auto wszystkie = m.wKolejnosci();
                for (const auto& w : wszystkie)
                    ASSERT_TRUE(indeks.usun(w.klucz, w.rekord));
                EXPECT_FALSE(indeks.pierwszy());
                for (const auto& w : wszystkie)
                    ASSERT_TRUE(indeks.dodaj(w.klucz, w.rekord));
            }
            // The number given here must come back from stanTabeli of a newly opened index, so it
            // has to be stored in the file along with the changes. The rounds use 1000, 1002,
            // 1004, 1006 and 1008, so a value left from an earlier round would not match.
            indeks.zakonczPartie(1000 + static_cast<std::uint64_t>(runda) * 2);
            IndeksNtx nowy(plik); // as another program opens it
            EXPECT_EQ(nowy.wszystkie(), m.wKolejnosci()) << "runda " << runda;
            EXPECT_EQ(nowy.stanTabeli(), 1000 + static_cast<std::uint64_t>(runda) * 2);
        }

        // A run given up leaves the file as it was, and the object reads it so again.
        const std::string przed = jx::testy::czytajPlik(plik);
        // The abandoned changes go into this copy, while m keeps describing what the file and the
        // object must show after przerwijPartie.
        Model porzucony = m;
        indeks.rozpocznijPartie();
        zmieniaj(porzucony, 300);
        indeks.przerwijPartie();
        EXPECT_EQ(jx::testy::czytajPlik(plik), przed);
        EXPECT_EQ(indeks.wszystkie(), m.wKolejnosci());
        EXPECT_EQ(doTylu(indeks), m.wKolejnosci());
        // Outside a run a change reaches the file at once: the index opened afresh two lines below
        // must already list this entry.
        ASSERT_TRUE(indeks.dodaj(klucz(5, dlugosc), ++rekordy)); // and changes it as before
        m.wpisy.insert({klucz(5, dlugosc), rekordy});
        EXPECT_EQ(IndeksNtx(plik).wszystkie(), m.wKolejnosci());
    }
}

// Builds the same entries twice, once handed over together and unsorted, once added one by one,
// and expects the same order from both. Only 5000 keys are possible, so the largest case has about
// four records to a key and also checks how ties are ordered.
TEST(IndeksNtx, BuildingAtOnceGivesWhatAppendingGives)
{
    // The sizes sit at page limits. A 10-byte key takes 18 bytes in its entry and 2 for its
    // offset, so a 1024-byte page holds at most 50 keys. 51 entries need a second level; two full
    // levels hold 50 + 51 * 50 = 2600, so 2601 need a third. Zero checks a build from an empty
    // list.
    for (int ile : {0, 1, 50, 51, 52, 2601, 20000}) {
        SCOPED_TRACE(ile);
        Katalog k;
        std::vector<WpisNtx> wpisy;
        std::mt19937 los(ile);
        for (int i = 0; i < ile; ++i)
            wpisy.push_back({klucz(static_cast<int>(los() % 5000), 10), static_cast<std::uint32_t>(i + 1)});
        IndeksNtx::utworz(k.sciezka / "A.NTX", {"KOD", 10, 0, false, false, "", ""}, wpisy);
        IndeksNtx::utworz(k.sciezka / "B.NTX", {"KOD", 10, 0, false, false, "", ""});
        IndeksNtx a(k.sciezka / "A.NTX");
        IndeksNtx b(k.sciezka / "B.NTX");
        for (const auto& w : wpisy)
            b.dodaj(w.klucz, w.rekord);
        const auto oczekiwane = b.wszystkie();
        ASSERT_EQ(a.wszystkie(), oczekiwane);
        ASSERT_EQ(doTylu(a), oczekiwane);
        // A bulk-built tree takes later changes like any other.
        for (int i = 0; i < ile; i += 3) {
            ASSERT_TRUE(a.usun(wpisy[static_cast<std::size_t>(i)].klucz, wpisy[static_cast<std::size_t>(i)].rekord));
            ASSERT_TRUE(b.usun(wpisy[static_cast<std::size_t>(i)].klucz, wpisy[static_cast<std::size_t>(i)].rekord));
        }
        EXPECT_EQ(a.wszystkie(), b.wszystkie());
    }
}

// Both searches compare only as many characters as were asked for. szukaj gives the first entry
// that is not before the sought text, and szukajOstatni the last one that is not after it, so
// together they bound all keys with a given beginning.
TEST(IndeksNtx, SeeksExactSoftAndByPartialKey)
{
    Katalog k;
    const auto plik = k.sciezka / "S.NTX";
    std::vector<WpisNtx> wpisy = {{"AB", 5}, {"ABC", 2}, {"ABC", 1}, {"B", 3}, {"BA", 4}, {"D", 6}};
    IndeksNtx::utworz(plik, {"KOD", 4, 0, false, false, "", ""}, wpisy);
    // Stored keys are padded with spaces to length 4, so "AB" as a search matches "ABC " too,
    // while "AB" followed by two spaces matches only the entry of record 5.
    IndeksNtx i(plik);

    struct Przypadek {
        const char* szukany;
        std::optional<WpisNtx> pierwszy;
        std::optional<WpisNtx> ostatni;
    };
    const Przypadek przypadki[] = {
        {"ABC", WpisNtx{"ABC ", 1}, WpisNtx{"ABC ", 2}}, // equal keys: the lower record first
        {"AB", WpisNtx{"AB  ", 5}, WpisNtx{"ABC ", 2}},  // partial key: every key that starts with it
        {"AB  ", WpisNtx{"AB  ", 5}, WpisNtx{"AB  ", 5}},
        {"C", WpisNtx{"D   ", 6}, WpisNtx{"BA  ", 4}}, // soft seek: the next key; the bottom: the one before
        {"A", WpisNtx{"AB  ", 5}, WpisNtx{"ABC ", 2}},
        {"E", std::nullopt, WpisNtx{"D   ", 6}},
        {"", WpisNtx{"AB  ", 5}, WpisNtx{"D   ", 6}},
        {"BAXXXXX", WpisNtx{"D   ", 6}, WpisNtx{"BA  ", 4}}, // cut to the key length, then compared
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.szukany);
        EXPECT_EQ(i.szukaj(p.szukany), p.pierwszy);
        EXPECT_EQ(i.szukajOstatni(p.szukany), p.ostatni);
    }
}

TEST(IndeksNtx, SeeksAndWalksOverMorePagesThanAnOpenIndexKeepsFindEveryEntry)
{
    // Some 40,000 pages of twelve entries: past the pages one open index keeps, some are let go
    // and read again when a seek or a walk comes back to them; the answers stay the same.
    Katalog k;
    const auto plik = k.sciezka / "D.NTX";
    constexpr int kDlugosc = 60;
    constexpr std::uint32_t kWpisow = 480'000;
    // Hides the six-digit helper of the same name: nine digits, then filled with 'x' to 60
    // characters, so that long keys leave few entries on a page and the file gets many pages.
    const auto klucz = [](std::uint32_t i) {
        char b[16];
        std::snprintf(b, sizeof b, "%09u", i);
        std::string w(b);
        w.resize(kDlugosc, 'x');
        return w;
    };
    // This form of utworz takes the keys as one unbroken string, 60 characters each, with record
    // numbers alongside. The key of record r starts at (r - 1) * 60, so both containers must be
    // filled in step.
    std::string klucze;
    std::vector<std::uint32_t> rekordy;
    klucze.reserve(static_cast<std::size_t>(kWpisow) * kDlugosc);
    for (std::uint32_t i = 0; i < kWpisow; ++i) {
        klucze += klucz(i);
        rekordy.push_back(i + 1);
    }
    IndeksNtx::utworz(plik, {"KOD", kDlugosc, 0, false, false, "", ""}, std::move(klucze), std::move(rekordy));
    // Guards the purpose of the test: were pages to hold more entries, the file could shrink until
    // every page stayed in memory and nothing would be read again.
    ASSERT_GT(fs::file_size(plik) / 1024, 36'000u);
    IndeksNtx i(plik);
    std::mt19937 los(7);
    // Random seeks jump between distant pages, so pages are let go and come back in no useful
    // order. Key number r belongs to record r + 1, which makes each answer checkable without a
    // model.
    for (int n = 0; n < 150'000; ++n) {
        const std::uint32_t r = los() % kWpisow;
        const auto w = i.szukaj(klucz(r));
        ASSERT_TRUE(w && w->rekord == r + 1) << "key " << r;
    }
    // Records were given in key order, so the walk must return 1, 2, 3 and so on; the count
    // afterwards shows that it did not stop early.
    std::uint32_t ile = 0;
    for (auto e = i.pierwszy(); e; e = i.nastepny(*e))
        ASSERT_EQ(e->rekord, ++ile);
    EXPECT_EQ(ile, kWpisow);
    for (std::uint32_t r : {0u, 1u, kWpisow / 2, kWpisow - 1})
        EXPECT_EQ(i.szukaj(klucz(r)), (WpisNtx{klucz(r), r + 1}));
}

// With one entry allowed per key, record 2 beats record 7 for "B" although 7 comes first in the
// input: the lower record number wins in a build. Later additions of a taken key are turned away
// with false and change nothing.
TEST(IndeksNtx, UniqueIndexKeepsTheFirstRecordOfAKey)
{
    Katalog k;
    const auto plik = k.sciezka / "U.NTX";
    IndeksNtx::utworz(plik, {"KOD", 3, 0, true, false, "", ""}, {{"B", 7}, {"A", 4}, {"B", 2}});
    IndeksNtx i(plik);
    EXPECT_EQ(i.wszystkie(), (std::vector<WpisNtx>{{"A  ", 4}, {"B  ", 2}}));
    EXPECT_FALSE(i.dodaj("A", 9));
    EXPECT_TRUE(i.dodaj("C", 9));
    EXPECT_FALSE(i.usun("A", 9)) << "a record that never got into the index";
    EXPECT_TRUE(i.usun("A", 4));
    // Record 9 gives up "C" but cannot take "B", which record 2 holds. The old entry must go all
    // the same, or the index would keep a key the record no longer has.
    i.zmien("C", "B", 9); // the key is taken: the record leaves the index
    EXPECT_EQ(i.wszystkie(), (std::vector<WpisNtx>{{"B  ", 2}}));
}

// In index order the entries are 20240301, 20240105, 20231231. A search for "2024" therefore meets
// the greatest matching key first, and one for the absent 20240201 goes on to the next smaller
// date.
TEST(IndeksNtx, DescendingIndexWalksFromTheGreatestKey)
{
    Katalog k;
    const auto plik = k.sciezka / "D.NTX";
    IndeksNtx::utworz(plik, {"DATA", 8, 0, false, true, "", ""}, {{"20240105", 1}, {"20240301", 2}, {"20231231", 3}});
    IndeksNtx i(plik);
    EXPECT_TRUE(i.opis().malejacy);
    EXPECT_EQ(i.pierwszy(), (WpisNtx{"20240301", 2}));
    EXPECT_EQ(i.szukaj("2024"), (WpisNtx{"20240301", 2}));
    EXPECT_EQ(i.szukaj("20240201"), (WpisNtx{"20240105", 1})) << "soft seek goes on in index order";
    EXPECT_EQ(i.ostatni(), (WpisNtx{"20231231", 3}));
}

// Index keys are compared as text, so kluczLiczby has to give a form in which negative numbers
// also sort correctly; a plain minus sign would put -3 before -12.5.
TEST(IndeksNtx, NumberKeysSortAsNumbers)
{
    // Listed in rising order, with values just either side of zero, so the keys made from them
    // must already be sorted.
    const double liczby[] = {-1000.5, -12.5, -3, -0.01, 0, 0.01, 3, 12.5, 1000.5};
    std::vector<std::string> klucze;
    for (double l : liczby)
        klucze.push_back(IndeksNtx::kluczLiczby(l, 10, 2));
    EXPECT_TRUE(std::is_sorted(klucze.begin(), klucze.end()));
    EXPECT_EQ(IndeksNtx::kluczLiczby(12.5, 8, 2), "00012.50");
    EXPECT_EQ(IndeksNtx::kluczLiczby(2024, 4, 0), "2024");
    EXPECT_EQ(IndeksNtx::kluczLiczby(-0.0, 4, 0), "0000") << "minus zero is zero";
}

// Writes a description with an expression, a condition and a tag name and reads it back through a
// newly opened object, so the values can only have come from the file.
TEST(IndeksNtx, HeaderKeepsTheDescription)
{
    Katalog k;
    const auto plik = k.sciezka / "H.NTX";
    const OpisIndeksuNtx opis{"STR(ROK,4)+SYMBOL", 7, 0, true, false, "!DELETED()", "ROKSYM"};
    IndeksNtx::utworz(plik, opis);
    IndeksNtx i(plik);
    EXPECT_EQ(i.opis().wyrazenie, opis.wyrazenie);
    EXPECT_EQ(i.opis().dlugoscKlucza, 7);
    EXPECT_TRUE(i.opis().unikalny);
    EXPECT_EQ(i.opis().warunek, opis.warunek);
    EXPECT_EQ(i.opis().nazwaTagu, opis.nazwaTagu);
    EXPECT_EQ(fs::file_size(plik), 2048u) << "header and one empty root page";
}

// An index stays usable when its file is built again under the same name. The later addition
// through the open object is checked by a fresh one, which shows that it was written to the new
// file and not to the replaced one.
TEST(IndeksNtx, FileBuiltAgainIsFollowedAndAConcurrentBuildIsKept)
{
    Katalog k;
    const auto plik = k.sciezka / "R.NTX";
    const OpisIndeksuNtx opis{"KOD", 4, 0, false, false, "", ""};
    EXPECT_TRUE(IndeksNtx::utworz(plik, opis, {{"A", 1}}));
    IndeksNtx otwarty(plik);
    EXPECT_EQ(otwarty.wszystkie(), (std::vector<WpisNtx>{{"A   ", 1}}));

    // Built again while open: the open index goes on with the new file.
    EXPECT_TRUE(IndeksNtx::utworz(plik, opis, {{"B", 2}}));
    EXPECT_EQ(otwarty.wszystkie(), (std::vector<WpisNtx>{{"B   ", 2}}));
    otwarty.dodaj("C", 3);
    EXPECT_EQ(IndeksNtx(plik).wszystkie(), (std::vector<WpisNtx>{{"B   ", 2}, {"C   ", 3}}));

    // Without replacing, a file already there stays as it is.
    EXPECT_FALSE(IndeksNtx::utworz(plik, opis, {{"Z", 9}}, false));
    EXPECT_EQ(IndeksNtx(plik).wszystkie(), (std::vector<WpisNtx>{{"B   ", 2}, {"C   ", 3}}));
    EXPECT_EQ(std::distance(fs::directory_iterator(k.sciezka), fs::directory_iterator()), 1)
        << "no temporary file left";
}

TEST(IndeksNtx, BrokenFilesRaiseTheRuntimeError)
{
    Katalog k;
    const auto plik = k.sciezka / "Z.NTX";
    EXPECT_THROW(IndeksNtx{plik}, BladWykonania) << "no file";

    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the index is opened.
        std::ofstream(plik) << "to nie jest indeks";
    }
    EXPECT_THROW(IndeksNtx{plik}, BladWykonania) << "too short";

    // A root pointing past the end of the file: refused when the file is opened, never a crash.
    std::vector<WpisNtx> wpisy;
    for (int n = 0; n < 500; ++n)
        wpisy.push_back({klucz(n, 10), static_cast<std::uint32_t>(n + 1)});
    IndeksNtx::utworz(plik, {"KOD", 10, 0, false, false, "", ""}, wpisy);
    {
        std::fstream f(plik, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        // The root's offset is stored low byte first, so these bytes mean 0x00100000, or 1048576.
        // It is a whole multiple of 1024, so the refusal has to come from comparing it with the
        // file's length, not from its alignment.
        const char korzen[4] = {0, 0, 0x10, 0};
        f.write(korzen, 4);
    }
    EXPECT_THROW(IndeksNtx{plik}, BladWykonania);

    try {
        // A fault in the description is refused while the file is being made, and the message must
        // name the file here too.
        IndeksNtx::utworz(plik, {"KOD", 300, 0, false, false, "", ""});
        FAIL() << "a key longer than 256 bytes";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("Z.NTX"), std::string::npos) << "the message names the file";
    }
}

// The two processes use separate record numbers but share the keys from 0 to 1999, so they work on
// the same pages. As neither touches the other's records, the final content does not depend on who
// went first.
TEST(IndeksNtx, TwoProcessesChangingOneFileLeaveItConsistent)
{
    Katalog k;
    const auto plik = k.sciezka / "P.NTX";
    IndeksNtx::utworz(plik, {"KOD", 12, 0, false, false, "", ""});
    // Each process adds its own records and deletes every third of them, interleaved with
    // the other; the page cache of each must notice the other's changes.
    const auto praca = [&](std::uint32_t poczatek) {
        // Opened inside the work, hence after the fork, so each process has its own object and its
        // own open file rather than one shared by inheritance.
        IndeksNtx i(plik);
        for (std::uint32_t r = poczatek; r < poczatek + 1500; ++r) {
            i.dodaj(klucz(static_cast<int>((r * 7919) % 2000), 12), r);
            // Removes the record added one step before: at r = 3, record 2 under key 001838. Both
            // starting numbers, 1 and 100000, leave remainder 1 when divided by 3, so the first
            // deletion already falls on the process's own record.
            if (r % 3 == 0) i.usun(klucz(static_cast<int>(((r - 1) * 7919) % 2000), 12), r - 1);
        }
    };
    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    // The child must leave through _exit. Returning normally would run the folder's destructor and
    // delete the files the parent is still using, and would carry on with the rest of the test
    // program twice.
    if (dziecko == 0) {
        try { // an error ends the child here, never in the test's own code
            praca(100000);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    praca(1);
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    // The exit code means something only if the child ended by itself, so that is asked first; a
    // child killed by a signal fails the test as well.
    ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);

    // Replays both processes' changes one after the other; with separate record numbers this gives
    // the same set as any interleaving.
    Model m;
    for (std::uint32_t poczatek : {1u, 100000u})
        for (std::uint32_t r = poczatek; r < poczatek + 1500; ++r) {
            m.wpisy.insert({klucz(static_cast<int>((r * 7919) % 2000), 12), r});
            if (r % 3 == 0) m.wpisy.erase({klucz(static_cast<int>(((r - 1) * 7919) % 2000), 12), r - 1});
        }
    IndeksNtx i(plik);
    EXPECT_EQ(i.wszystkie(), m.wKolejnosci());
    EXPECT_EQ(doTylu(i), m.wKolejnosci());
}

// An open index that has read its pages sees what another process changed afterwards, in
// every kind of read.
TEST(IndeksNtx, ReadsAfterAnotherProcessChangedTheFileSeeTheChange)
{
    Katalog k;
    const auto plik = k.sciezka / "C.NTX";
    std::vector<WpisNtx> wpisy;
    for (int n = 0; n < 3000; ++n)
        wpisy.push_back({klucz(n, 10), static_cast<std::uint32_t>(n + 1)});
    IndeksNtx::utworz(plik, {"KOD", 10, 0, false, false, "", ""}, wpisy);
    // Opened and read before the fork, so the parent holds pages that the child's changes then
    // make out of date. The child works through an index object of its own.
    IndeksNtx otwarty(plik);
    ASSERT_EQ(otwarty.wszystkie().size(), 3000u); // every page read and kept
    ASSERT_TRUE(otwarty.szukaj(klucz(1500, 10)));

    const pid_t dziecko = ::fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        try { // an error ends the child here, never in the test's own code
            IndeksNtx i(plik);
            // Takes out the keys 1000 to 1999 and then adds 999999: 3000 - 1000 + 1 = 2001 entries
            // must remain. The gap lies in the middle of the tree and the new key at its end.
            for (int n = 1000; n < 2000; ++n)
                i.usun(klucz(n, 10), static_cast<std::uint32_t>(n + 1));
            i.dodaj(klucz(999999, 10), 7777);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    ASSERT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);

    EXPECT_EQ(otwarty.wszystkie().size(), 2001u);
    // Key 1500 was found before the fork and is now gone, so the seek has to land on 2000, the
    // first key after the gap, held by record 2001.
    EXPECT_EQ(otwarty.szukaj(klucz(1500, 10)), (WpisNtx{klucz(2000, 10), 2001}));
    EXPECT_TRUE(otwarty.zakres(klucz(1500, 10)).empty());
    EXPECT_EQ(otwarty.ostatni(), (WpisNtx{klucz(999999, 10), 7777}));
    // Steps from an entry next to the gap: answered from pages kept earlier, this would give the
    // deleted key 1000.
    EXPECT_EQ(otwarty.nastepny({klucz(999, 10), 1000}), (WpisNtx{klucz(2000, 10), 2001}));
}

// An independent reader: Debian's XBase::Index walks our file and must list the same entries.
TEST(IndeksNtx, IndependentReaderFindsTheSameKeysInTheSameOrder)
{
    // Needs both Perl and its module; without them the test is skipped rather than failed.
    if (!fs::exists("/usr/bin/perl") || std::system("/usr/bin/perl -MXBase::Index -e 1 2>/dev/null") != 0)
        GTEST_SKIP() << "libdbd-xbase-perl is not installed";
    struct Przypadek {
        const char* typ;
        int dlugosc;
        int ile;
        bool przezDodawanie;
    };
    const Przypadek przypadki[] = {
        {"C", 10, 3000, false}, {"C", 24, 2500, true}, {"C", 10, 5, true}, {"N", 10, 1200, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " " + std::to_string(p.ile));
        Katalog k;
        const auto plik = k.sciezka / "X.NTX";
        // Seeding with the case's size gives each size its own data while keeping it the same from
        // run to run.
        std::mt19937 los(p.ile);
        std::vector<WpisNtx> wpisy;
        std::vector<double> liczby;
        for (int n = 0; n < p.ile; ++n) {
            // Whole hundredths from -1000.00 to 999.99, so two decimals in the key lose nothing
            // and negative keys are covered too.
            const double l = static_cast<double>(static_cast<int>(los() % 200000) - 100000) / 100.0;
            liczby.push_back(l);
            wpisy.push_back({*p.typ == 'N' ? IndeksNtx::kluczLiczby(l, p.dlugosc, 2)
                                           : klucz(static_cast<int>(los() % 900), p.dlugosc),
                             static_cast<std::uint32_t>(n + 1)});
        }
        // Either the entries are built in one go, or the index starts empty and is filled and
        // thinned below, so the other reader sees trees made in both ways.
        IndeksNtx::utworz(plik, {"KOD", p.dlugosc, *p.typ == 'N' ? 2 : 0, false, false, "", ""},
                          p.przezDodawanie ? std::vector<WpisNtx>{} : wpisy);
        IndeksNtx i(plik);
        if (p.przezDodawanie) {
            for (const auto& w : wpisy)
                i.dodaj(w.klucz, w.rekord);
            for (std::size_t n = 0; n < wpisy.size(); n += 4)
                i.usun(wpisy[n].klucz, wpisy[n].rekord);
        }
        std::ostringstream oczekiwane;
        for (const auto& w : i.wszystkie()) {
            if (*p.typ == 'N') {
                char b[64];
                // The reader gives back numbers, not the stored key text, so the expected line
                // takes the original value. Record numbers start at 1 and the vector at 0, hence
                // the - 1.
                std::snprintf(b, sizeof b, "%.2f", liczby[w.rekord - 1]);
                oczekiwane << b << "|" << w.rekord << "\n";
            } else {
                oczekiwane << w.klucz << "|" << w.rekord << "\n";
            }
        }
        const auto wynik = k.sciezka / "wynik.txt";
        // The script is passed to the shell in single quotes, which keep its dollar signs from
        // being expanded; it must therefore contain no single quote itself.
        const std::string skrypt =
            std::string(
                "use XBase::Index; my $i = XBase::Index->new($ARGV[0], type => $ARGV[1]) or die XBase::Index->errstr;"
                " $i->prepare_select; while (my ($k, $r) = $i->fetch) {") +
            (*p.typ == 'N' ? " printf(\"%.2f|%d\\n\", $k, $r); }" : " print \"$k|$r\\n\"; }");
        const std::string polecenie =
            "/usr/bin/perl -e '" + skrypt + "' " + plik.string() + " " + p.typ + " > " + wynik.string();
        ASSERT_EQ(std::system(polecenie.c_str()), 0) << polecenie;
        std::ifstream f(wynik);
        std::stringstream przeczytane;
        przeczytane << f.rdbuf();
        EXPECT_EQ(przeczytane.str(), oczekiwane.str());
    }
}

TEST(IndeksNtx, KeyChangeWhoseOldEntryIsMissingLeavesTheRecordOnceUnderItsNewKey)
{
    // Record 2 stands under "BBB" although the caller believes its key was "XXX" (the file
    // lost step with the table): the change must not leave "BBB" behind.
    struct Przypadek {
        const char* nazwa;
        bool unikalny;
        int wpisow; // enough entries for inner pages, so the stale entry may sit in one
    };
    for (const Przypadek& p : {Przypadek{"one page", false, 3}, Przypadek{"many pages", false, 400},
                               Przypadek{"unique, many pages", true, 400}}) {
        Katalog k;
        const auto plik = k.sciezka / "S.NTX";
        std::vector<WpisNtx> wpisy;
        for (int n = 1; n <= p.wpisow; ++n)
            wpisy.push_back({klucz(n * 10, 8), static_cast<std::uint32_t>(n)});
        IndeksNtx::utworz(plik, {"KOD", 8, 0, p.unikalny, false, "", ""}, wpisy);
        IndeksNtx i(plik);
        // Record 2 stands under key 20, but the caller names 999999 as its old key. The index has
        // to find the stale entry by record number and put the record under 15.
        i.zmien(klucz(999999, 8), klucz(15, 8), 2);
        std::vector<WpisNtx> oczekiwane = wpisy;
        // Key 15 falls between 10 and 30, so the changed record keeps second place and the
        // expected list can be altered in position.
        oczekiwane.erase(oczekiwane.begin() + 1);
        oczekiwane.insert(oczekiwane.begin() + 1, {klucz(15, 8), 2});
        EXPECT_EQ(i.wszystkie(), oczekiwane) << p.nazwa;
        EXPECT_EQ(doTylu(i), oczekiwane) << p.nazwa;

        // The same for a delete whose key is not the one in the file.
        EXPECT_FALSE(i.usun(klucz(999999, 8), 3)) << p.nazwa;
        // With a wrong key usun removes nothing; usunRekord needs only the number and so still
        // finds the entry.
        EXPECT_TRUE(i.usunRekord(3)) << p.nazwa;
        oczekiwane.erase(oczekiwane.begin() + 2);
        EXPECT_EQ(i.wszystkie(), oczekiwane) << p.nazwa;
    }
}

namespace {

// Reads four bytes, low byte first: 00 04 00 00 gives 1024. Going through unsigned char keeps
// bytes from 0x80 up from turning negative and filling the higher bits. There is no check of the
// end, so o + 3 must lie inside the string.
std::uint32_t czytaj32(const std::string& b, std::size_t o)
{
    return static_cast<unsigned char>(b[o]) | (static_cast<unsigned char>(b[o + 1]) << 8) |
           (static_cast<unsigned char>(b[o + 2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24);
}

// Writes the lowest bytes of the value, low byte first, and stops at the end of the string, since
// an offset taken from the page content may lead past it.
void pisz(std::string& b, std::size_t o, std::uint32_t v, int bajtow)
{
    for (int i = 0; i < bajtow && o + static_cast<std::size_t>(i) < b.size(); ++i)
        b[o + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Every call a user's work can make on an index file; a damaged file may refuse any of
// them with the runtime error naming it, and whatever it answers must agree with itself.
void uzywaj(const fs::path& plik, std::mt19937& los)
{
    // First the reading side: the full list must be sorted and agree with both walks. A file may
    // be refused instead, but then the error has to name it; any other kind of exception is not
    // caught here and fails the test.
    try {
        IndeksNtx i(plik);
        const auto wszystkie = i.wszystkie();
        EXPECT_TRUE(std::is_sorted(wszystkie.begin(), wszystkie.end(), [](const WpisNtx& a, const WpisNtx& b) {
            return a.klucz != b.klucz ? a.klucz < b.klucz : a.rekord < b.rekord;
        }));
        EXPECT_EQ(doPrzodu(i), wszystkie);
        EXPECT_EQ(doTylu(i), wszystkie);
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find(plik.filename().string()), std::string::npos) << b.tekst();
    }
    // Opens the index anew for each call, so one refusal does not keep the next call from being
    // tried. The file itself is not restored in between, so later calls also meet what earlier
    // ones wrote to it.
    const auto sprobuj = [&](auto&& f) {
        try {
            IndeksNtx i(plik);
            f(i);
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(plik.filename().string()), std::string::npos) << b.tekst();
        }
    };
    const int k = static_cast<int>(los() % 700);
    sprobuj([&](IndeksNtx& i) { i.szukaj(klucz(k, 10)); });
    // Five characters of the key cover ten numbers: for k = 123 the beginning is "00012", which
    // fits the keys 120 to 129.
    sprobuj([&](IndeksNtx& i) { i.zakres(klucz(k, 10).substr(0, 5)); });
    sprobuj([&](IndeksNtx& i) {
        for (int n = 0; n < 60; ++n)
            i.dodaj(klucz(static_cast<int>(los() % 700), 10), 1000 + static_cast<std::uint32_t>(n));
    });
    sprobuj([&](IndeksNtx& i) {
        for (int n = 0; n < 60; ++n)
            i.usun(klucz(static_cast<int>(los() % 700), 10), static_cast<std::uint32_t>(los() % 700 + 1));
    });
    // In the pattern record k + 1 was added under key k, so the named old key is the right one
    // unless that record was thinned out, which happened when k divides by 3.
    sprobuj([&](IndeksNtx& i) { i.zmien(klucz(k, 10), klucz(k + 1, 10), static_cast<std::uint32_t>(k + 1)); });
    sprobuj([&](IndeksNtx& i) { i.usunRekord(static_cast<std::uint32_t>(k + 1)); });
}

} // namespace

// Makes one sound file, then changes a copy of it in a single chosen way per attempt and runs the
// usual calls on it. Refusal with the file's name and consistent answers both pass.
TEST(IndeksNtx, DamagedFilesAreRefusedWithTheirNameNeverACrashOrAWalkThatDisagrees)
{
    Katalog k;
    const auto wzor = k.sciezka / "WZOR.NTX";
    const auto plik = k.sciezka / "USZKODZONY.NTX";
    // Three levels of pages and a free list: built by adding, then thinned out.
    IndeksNtx::utworz(wzor, {"KOD", 10, 0, false, false, "", ""});
    {
        IndeksNtx i(wzor);
        // Records 1 to 2500 over 700 keys give three or four records per key, so equal keys also
        // spread across pages.
        for (int n = 0; n < 2500; ++n)
            i.dodaj(klucz(n % 700, 10), static_cast<std::uint32_t>(n + 1));
        for (int n = 0; n < 2500; n += 3)
            i.usun(klucz(n % 700, 10), static_cast<std::uint32_t>(n + 1));
    }
    const std::string czysty = testy::czytajPlik(wzor);
    const std::uint32_t stron = static_cast<std::uint32_t>(czysty.size() / 1024);
    const std::uint32_t korzen = czytaj32(czysty, 4);
    // These two checks secure the pattern itself: enough pages to pick from, and a free list for
    // the cases that damage one.
    ASSERT_GE(stron, 40u);
    ASSERT_NE(czytaj32(czysty, 8), 0u) << "the pattern has a free list";

    enum class Rodzaj { Naglowek, Liczba, Przesuniecie, Dziecko, Klucz, WolnaStrona, Bajty };
    struct Przypadek {
        Rodzaj rodzaj;
        int razy;
    };
    const Przypadek przypadki[] = {{Rodzaj::Naglowek, 150}, {Rodzaj::Liczba, 100}, {Rodzaj::Przesuniecie, 100},
                                   {Rodzaj::Dziecko, 250},  {Rodzaj::Klucz, 150},  {Rodzaj::WolnaStrona, 100},
                                   {Rodzaj::Bajty, 150}};
    // The generator is shared with uzywaj, where a refused call stops drawing early. A change in
    // what the index refuses therefore shifts all the attempts after it, though an unchanged
    // program repeats them exactly.
    std::mt19937 los(2026);
    for (const auto& p : przypadki) {
        for (int n = 0; n < p.razy; ++n) {
            std::string b = czysty;
            // Counting from page 1 leaves out the header, which has a case of its own.
            const auto strona = static_cast<std::uint32_t>(1024 * (1 + los() % (stron - 1)));
            const auto inna = static_cast<std::uint32_t>(1024 * (1 + los() % (stron - 1)));
            // Values a damaged offset may hold: none, odd, this page, the root, another page,
            // inside a page, just past the end, far past it.
            const std::uint32_t pozycje[] = {0,           1,          strona, korzen, inna, strona + 2, stron * 1024,
                                             0xFFFFFFFFu, 0x7FFFFC00u};
            // One time in three a fully random number, otherwise one of the nine chosen positions;
            // random numbers alone would rarely hit a page boundary inside the file.
            const std::uint32_t wartosc = los() % 3 == 0 ? static_cast<std::uint32_t>(los()) : pozycje[los() % 9];
            // A page starts with a 2-byte count followed by 2-byte offsets, so the 51 slots lie at
            // 2, 4 and so on up to 102: one for each of 50 keys and one for the last child.
            const std::uint32_t slot = 2 + 2 * (los() % 51);
            // Follows the slot to its entry. Four bytes are read but only the lower two belong to
            // this offset, hence the mask.
            const std::size_t element = strona + (czytaj32(b, strona + slot) & 0xffff);
            switch (p.rodzaj) {
            case Rodzaj::Naglowek: {
                const std::size_t pola[] = {0, 2, 4, 8, 12, 14, 16, 18, 20};
                // Four bytes are written even where the listed positions are two apart, so a hit
                // at 12 changes what stands at 14 as well.
                pisz(b, pola[los() % 9], wartosc, 4);
                break;
            }
            case Rodzaj::Liczba:
                // Half of the attempts use a count from 0 to 59, which looks plausible but may be
                // too small, or larger than the 50 keys a page can hold.
                pisz(b, strona, los() % 2 ? wartosc : los() % 60, 2);
                break;
            case Rodzaj::Przesuniecie:
                pisz(b, strona + slot, wartosc, 2);
                break;
            case Rodzaj::Dziecko:
                // An entry begins with the offset of its child page, so this can make a page its
                // own descendant, lead back to the root or point outside the file.
                pisz(b, element, wartosc, 4);
                break;
            case Rodzaj::Klucz:
                // The key's ten bytes start 8 bytes into the entry; altering one may break the
                // sort order while the structure stays whole.
                b[element + 8 + los() % 10] = static_cast<char>(los());
                break;
            case Rodzaj::WolnaStrona:
                // Either the head in the header is changed, or the link in the first free page,
                // which is found through that page's first slot, where a tree page would keep a
                // child's offset.
                if (los() % 2)
                    pisz(b, 8, wartosc, 4); // the list's head
                else
                    pisz(b, czytaj32(czysty, 8) + (czytaj32(b, czytaj32(czysty, 8) + 2) & 0xffff), wartosc, 4);
                break;
            case Rodzaj::Bajty:
                // Eight bytes anywhere, the header included, for combinations the directed cases
                // do not make.
                for (int j = 0; j < 8; ++j)
                    b[los() % b.size()] = static_cast<char>(los());
                break;
            }
            testy::zapiszPlik(plik, b);
            // Names the kind of damage and the attempt in each failure message, as the damaged
            // file is overwritten by the next attempt.
            SCOPED_TRACE("rodzaj " + std::to_string(static_cast<int>(p.rodzaj)) + ", próba " + std::to_string(n));
            uzywaj(plik, los);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

} // namespace testy_indeks_ntx
