// The accounting-document record over a temporary data root: the document lookup in
// DZIENNIK then WPISY, the number key, the identifier (draws, filling in under the row lock,
// the search over the years, two processes at once), the e-invoice reference search, the
// row condition of invoices to receipts and the two register tests.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "SilnikXql.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using jx::Data;
using jx::PoleTabeli;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;
namespace fs = std::filesystem;

namespace {

// The warehouse headers' columns that the identifier and reference searches read.
const std::vector<PoleTabeli> kolumnyObrotyd = {
    {"ROK", 'N', 4, 0}, {"SYMBOL", 'C', 3, 0}, {"TYP_FAKT", 'N', 2, 0}, {"UID", 'C', 10, 0}, {"KSEF_REF", 'C', 36, 0}};

// Returns the column as stored, blanks included. A ten-character identifier can be compared
// directly, but a test for a missing one has to trim first.
std::string uidWiersza()
{
    return jx::biezacyObszar().pole("UID").jakoTekst();
}

// Sets the year and its folder together, since the searches under test depend on both. The folder
// path needs its closing slash.
void ustawKatalogRoku(const KorzenDokumentow& k, int rok)
{
    ZmiennePubliczne::ustaw("RokKsiegowy", rok);
    ZmiennePubliczne::ustaw("KatalogDanych", (k.korzen() / std::to_string(rok)).string() + "/");
}

// Runs f in a child process and waits for it; the child ends without the parent's clean-up.
template <class F> pid_t wProcesie(F f)
{
    // The child gets a copy of the parent's memory, so f may capture by reference, but nothing it
    // changes there comes back. Results have to travel through the exit code, a pipe or a file.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int kod = 0;
        try {
            kod = f();
        } catch (...) {
            // An exception must not unwind into the test runner's copy in the child, which would
            // go on running tests. Code 3 keeps it apart from the codes 1 and 2 that the callers'
            // functions return.
            kod = 3;
        }
        ::_exit(kod);
    }
    return pid;
}

// Gives the child's exit code, or -1 when a signal ended it, so a comparison with 0 fails for a
// crash as well as for a reported error.
int czekaj(pid_t pid)
{
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    return WIFEXITED(stan) ? WEXITSTATUS(stan) : -1;
}

} // namespace

TEST(RekordDokumentu, DocumentIsLookedUpInDziennikThenInWpisy)
{
    KorzenDokumentow k(2024);
    // KURS differs in every row of the two tables and so tells which row was found. FV 1 stands in
    // both, with 1 here and 10 in WPISY: getting 1 proves that DZIENNIK comes first.
    k.tabela("DZIENNIK", 2024,
             {{{"ROK", 2024}, {"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "FV 1"}, {"DATA", Data(2024, 1, 10)}, {"KURS", 1}},
              {{"ROK", 2024}, {"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "FV 2"}, {"DATA", Data(2024, 2, 1)}, {"KURS", 2}}});
    k.tabela("WPISY", 2024,
             {{{"ROK", 2024}, {"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "FV 1"}, {"DATA", Data(2024, 1, 10)}, {"KURS", 10}},
              {{"ROK", 2024}, {"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "FV 3"}, {"DATA", Data(2024, 3, 5)}, {"KURS", 3}},
              {{"ROK", 2024}, {"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "FV 2"}, {"DATA", Data(2024, 2, 15)}, {"KURS", 4}}});
    k.tabela("KASA", 2024, {});
    // An unrelated table is open and selected before the lookups, so that the loop can check that
    // the selection comes back to it.
    k.stanNa("KASA", 2024);
    const int wybrany = jx::SELECT();
    struct Przypadek {
        double rok;
        const char* skrot;
        const char* numer;
        Data data;
        bool jest;
        double kurs;
    };
    // An empty date matches any date, and a given one must match exactly. FV 2 of 15 February
    // passes over the DZIENNIK row of 1 February and finds the WPISY row with KURS 4, while 2
    // February fits neither. A trailing blank in the number makes no difference.
    const Przypadek przypadki[] = {
        {2024, "ABC", "FV 1", Data(), true, 1},           {2024, "ABC", "FV 1", Data(2024, 1, 10), true, 1},
        {2024, "ABC", "FV 3", Data(), true, 3},           {2024, "ABC", "FV 2", Data(2024, 2, 15), true, 4},
        {2024, "ABC", "FV 2", Data(2024, 2, 1), true, 2}, {2024, "ABC", "FV 2", Data(2024, 2, 2), false, 0},
        {2024, "ABC", "FV 9", Data(), false, 0},          {2024, "ABD", "FV 1", Data(), false, 0},
        {2023, "ABC", "FV 1", Data(), false, 0},          {2024, "ABC", "FV 1 ", Data(), true, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.skrot) + " " + p.numer + " " + p.data.dtos());
        ASSERT_EQ(jx::podstawy::XQLDOKUMENTKSIEGOWY(p.rok, p.skrot, p.numer, p.data), p.jest);
        // A successful lookup leaves the found row's area selected and the caller has to close it.
        // After a failed one there is nothing to close, and the earlier selection must already be
        // back.
        if (p.jest) {
            EXPECT_EQ(jx::biezacyObszar().pole("KURS").jakoLiczba(), p.kurs);
            jx::XQLCLOSE();
        }
        EXPECT_EQ(jx::SELECT(), wybrany);
    }

    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The date is left out here, which works like the empty date above. The found row stays
    // selected after a call by name too.
    EXPECT_EQ(jx::Wyrazenie::kompiluj("XQLDOKUMENTKSIEGOWY(2024, 'ABC', 'FV 3')")->oblicz(), Wartosc(true));
    EXPECT_EQ(jx::biezacyObszar().pole("KURS").jakoLiczba(), 3);
    jx::XQLCLOSE();
}

TEST(RekordDokumentu, NumberKeyIsPaddedTo45Characters)
{
    // "FV 1/2024" has 9 characters, so 36 blanks make up the 45. An empty number still gives a key
    // of full width.
    EXPECT_EQ(FunkcjeKsiegowe::KluczDokumentu("FV 1/2024"), "FV 1/2024" + std::string(36, ' '));
    EXPECT_EQ(FunkcjeKsiegowe::KluczDokumentu(""), std::string(45, ' '));
    EXPECT_EQ(jx::LEN(FunkcjeKsiegowe::KluczDokumentu("Faktura zaliczkowa nr 5")), 45u);
}

TEST(RekordDokumentu, IdentifierCharactersOfTheDraws)
{
    struct Przypadek {
        long los;
        char znak;
    };
    // The first and last draw of each band: 0 to 9 give digits, 10 to 35 capital letters and 36 to
    // 61 small letters.
    const Przypadek przypadki[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {35, 'Z'}, {36, 'a'}, {61, 'z'}};
    for (const auto& p : przypadki)
        EXPECT_EQ(FunkcjeKsiegowe::znakUID(p.los), p.znak) << p.los;

    std::set<std::string> rozne;
    // Ten characters out of 62 allow about 8.4 * 10^17 identifiers, so a repeat within 1000 draws
    // points to a broken generator and not to chance.
    for (int i = 0; i < 1000; ++i) {
        const std::string uid = FunkcjeKsiegowe::newUID();
        ASSERT_EQ(uid.size(), 10u);
        for (char c : uid)
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << uid;
        rozne.insert(uid);
    }
    EXPECT_EQ(rozne.size(), 1000u);
}

TEST(RekordDokumentu, ChildProcessesDrawDifferentIdentifiers)
{
    // The parent has drawn already: a child must not walk the parent's sequence again.
    FunkcjeKsiegowe::newUID();
    int potok[2][2];
    pid_t dzieci[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::pipe(potok[i]), 0);
        // Each child has its own pipe and sends two identifiers, 20 characters in all. The parent
        // closes its writing end before the next fork, so the second child doesn't inherit it and
        // a child that dies early gives the read below an end of file instead of a hang.
        dzieci[i] = wProcesie([&] {
            const std::string uidy = FunkcjeKsiegowe::newUID() + FunkcjeKsiegowe::newUID();
            return ::write(potok[i][1], uidy.data(), uidy.size()) == 20 ? 0 : 1;
        });
        ::close(potok[i][1]);
    }
    std::string wyniki[2];
    for (int i = 0; i < 2; ++i) {
        char bufor[20];
        // So short a write to a pipe arrives in one piece, so a single read can expect all 20
        // characters.
        ASSERT_EQ(::read(potok[i][0], bufor, 20), 20);
        wyniki[i].assign(bufor, 20);
        ::close(potok[i][0]);
        EXPECT_EQ(czekaj(dzieci[i]), 0);
    }
    EXPECT_NE(wyniki[0], wyniki[1]);
}

TEST(RekordDokumentu, FillingInAnIdentifier)
{
    KorzenDokumentow k(2024);
    // Both rows start with UID_SYNC 1, so that a reset to 0 can be told from a row left alone.
    k.tabela("DZIENNIK", 2024,
             {{{"ROK", 2024}, {"UID", "AAAAAAAAAA"}, {"UID_SYNC", 1}}, {{"ROK", 2024}, {"UID_SYNC", 1}}});
    k.tabela("WPISY", 2024, {{{"ROK", 2024}}}, {"UID_SYNC"});
    k.stanNa("DZIENNIK", 2024, 1);

    // A row with an identifier keeps it, and its sync state.
    FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje();
    EXPECT_EQ(uidWiersza(), "AAAAAAAAAA");
    EXPECT_EQ(jx::biezacyObszar().pole("UID_SYNC").jakoLiczba(), 1);

    // A draw already taken is drawn again; the sync state becomes 0.
    jx::biezacyObszar().idzDo(2);
    // The first scripted draw is the identifier of row 1, so it must be refused and the second one
    // used. A third draw would throw from at(), and ktory confirms that exactly two were taken.
    std::vector<std::string> losy = {"AAAAAAAAAA", "BBBBBBBBBB"};
    std::size_t ktory = 0;
    FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje([&] { return losy.at(ktory++); });
    EXPECT_EQ(uidWiersza(), "BBBBBBBBBB");
    EXPECT_EQ(jx::biezacyObszar().pole("UID_SYNC").jakoLiczba(), 0);
    EXPECT_EQ(ktory, 2u);
    // The row lock taken for the filling must be released again, or other workstations could not
    // write the row.
    EXPECT_FALSE(jx::biezacyObszar().maBlokadeRekordu());

    // A table without UID_SYNC gets the identifier alone.
    jx::ZAMKNIJZBIOR();
    k.stanNa("WPISY", 2024, 1);
    FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje();
    EXPECT_EQ(uidWiersza().size(), 10u);
    // The row just filled must also be found by the search that the drawing relies on to avoid
    // duplicates.
    EXPECT_TRUE(FunkcjeKsiegowe::istniejeUID(uidWiersza()));
}

TEST(RekordDokumentu, ALockedRowIsLeftWithoutAnIdentifier)
{
    KorzenDokumentow k(2024);
    k.tabela("DZIENNIK", 2024, {{{"ROK", 2024}, {"UID_SYNC", 1}}});
    k.stanNa("DZIENNIK", 2024, 1);
    const int wlasciciel = jx::SELECT();
    ASSERT_TRUE(jx::RECLOCK());
    // The table is opened a second time while the first area holds the row lock. The filling works
    // on this second area, can't get the lock, and must then leave both UID and UID_SYNC as they
    // were.
    k.stanNa("DZIENNIK", 2024, 1);
    FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje();
    EXPECT_EQ(jx::ALLTRIM(uidWiersza()), "");
    EXPECT_EQ(jx::biezacyObszar().pole("UID_SYNC").jakoLiczba(), 1);
    // The lock belongs to the first area, so that area has to be selected again before unlocking.
    jx::DBSELECTAREA(wlasciciel);
    jx::RECUNLOCK();
}

TEST(RekordDokumentu, AnIdentifierGivenByAnotherWorkstationMeanwhileStays)
{
    KorzenDokumentow k(2024);
    k.tabela("DZIENNIK", 2024, {{{"ROK", 2024}}});
    // The pipe fixes the order: the parent reads the row while it is blank, then sends one byte,
    // and the child writes its identifier only after that.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    // The other workstation waits until this one has read the row without an identifier.
    const pid_t inna = wProcesie([&] {
        char c;
        if (::read(start[0], &c, 1) != 1) return 1;
        k.stanNa("DZIENNIK", 2024, 1);
        if (!jx::RECLOCK()) return 2;
        jx::biezacyObszar().ustawPole("UID", "ZZZZZZZZZZ");
        jx::RECUNLOCK();
        // The child ends through _exit, which runs no destructors, so it closes its tables itself.
        jx::PULAZBIOROW().zamknijWszystkie();
        return 0;
    });
    k.stanNa("DZIENNIK", 2024, 1);
    ASSERT_EQ(jx::ALLTRIM(uidWiersza()), "");
    ASSERT_EQ(::write(start[1], "x", 1), 1);
    // Waiting here makes sure that the other identifier is written before this process fills its
    // own. What it read earlier is out of date by now, so the filling has to look at the row again
    // under the lock and keep ZZZZZZZZZZ.
    ASSERT_EQ(czekaj(inna), 0);
    FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje();
    EXPECT_EQ(uidWiersza(), "ZZZZZZZZZZ");
    ::close(start[0]);
    ::close(start[1]);
}

TEST(RekordDokumentu, TwoProcessesFillingIdentifiersAtOnceGiveNoDuplicate)
{
    KorzenDokumentow k(2024);
    constexpr int wierszy = 300;
    std::vector<Wiersz> wiersze(wierszy, Wiersz{{"ROK", 2024}, {"NAZWA_SKR", "KLIENT"}});
    k.tabela("DZIENNIK", 2024, wiersze);
    // Closed before the forks, so that each child opens the table for itself and doesn't go on
    // with a handle inherited from the parent.
    jx::PULAZBIOROW().zamknijWszystkie();
    FunkcjeKsiegowe::newUID(); // the parent's generator is seeded before the children start

    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t procesy[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path dziennik = k.korzen() / ("zapisane-" + std::to_string(i));
        procesy[i] = wProcesie([&, dziennik, i] {
            ::close(start[1]);
            char c;
            // The read returns 0 only when no process holds the writing end any more. That is why
            // each child closes its own copy first and the parent closes the last one after both
            // forks; one copy left open would block the children for good.
            if (::read(start[0], &c, 1) != 0) return 1; // both start when the pipe closes
            std::ofstream zapisane(dziennik);
            k.stanNa("DZIENNIK", 2024, 1);
            // The two walk the rows in opposite directions, so they meet in the middle.
            for (int n = 0; n < wierszy; ++n) {
                // Record numbers start at 1: the first child goes from 1 to 300, the second from
                // 300 down to 1.
                jx::biezacyObszar().idzDo(static_cast<std::uint32_t>(i == 0 ? n + 1 : wierszy - n));
                std::string wylosowany;
                FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje([&] { return wylosowany = FunkcjeKsiegowe::newUID(); });
                // A row is noted only when it now holds this child's own draw. If the other child
                // was first, either nothing was drawn or the row holds a different identifier, and
                // that child notes it.
                if (!wylosowany.empty() && uidWiersza() == wylosowany)
                    zapisane << jx::biezacyObszar().numerRekordu() << ' ' << wylosowany << '\n';
            }
            jx::PULAZBIOROW().zamknijWszystkie();
            return 0;
        });
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t p : procesy)
        ASSERT_EQ(czekaj(p), 0);

    // Every row has its own identifier, written once by one of the two.
    std::map<std::uint32_t, std::string> zapisy;
    // Joins the two children's notes. emplace refuses a row number that is already there, which
    // would mean that both children believed they had filled that row.
    for (int i = 0; i < 2; ++i) {
        std::ifstream zapisane(k.korzen() / ("zapisane-" + std::to_string(i)));
        std::uint32_t numer;
        std::string uid;
        while (zapisane >> numer >> uid)
            EXPECT_TRUE(zapisy.emplace(numer, uid).second) << "wiersz " << numer << " zapisany dwa razy";
    }
    EXPECT_EQ(zapisy.size(), static_cast<std::size_t>(wierszy));
    k.stanNa("DZIENNIK", 2024, 1);
    std::set<std::string> uidy;
    // The table itself must agree with the notes. A row that nobody noted gives an empty string
    // from zapisy[n] and fails the comparison.
    for (std::uint32_t n = 1; n <= wierszy; ++n) {
        jx::biezacyObszar().idzDo(n);
        EXPECT_EQ(uidWiersza(), zapisy[n]) << n;
        uidy.insert(uidWiersza());
    }
    // As many different identifiers as rows: no two rows share one.
    EXPECT_EQ(uidy.size(), static_cast<std::size_t>(wierszy));
}

TEST(RekordDokumentu, IdentifierIsSearchedInEveryTableOfEveryYear)
{
    KorzenDokumentow k(2024);
    k.tabela("DZIENNIK", 2023, {{{"ROK", 2023}, {"UID", "D2023aaaaa"}}});
    k.tabela("WPISY", 2024, {{{"ROK", 2024}, {"UID", "W2024aaaaa"}}});
    k.tabela("OBROTYD", 2022, kolumnyObrotyd, {{{"ROK", 2022}, {"UID", "O2022aaaaa"}}});
    k.tabela("IMPORT", 2023, {{{"UID", "I2023aaaaa"}}});
    struct Przypadek {
        int rokKsiegowy;
        const char* uid;
        bool jest;
    };
    // The letter and year in each identifier name its table and folder. The one starting with a
    // small d shows that case matters.
    const Przypadek przypadki[] = {
        {2024, "D2023aaaaa", true},
        {2024, "W2024aaaaa", true},
        {2024, "O2022aaaaa", true},
        {2024, "d2023aaaaa", false},
        {2024, "XXXXXXXXXX", false},
        {2023, "I2023aaaaa", true},
        // The imported documents are the accounting year's, asked only while it is a year of the data.
        {2021, "I2023aaaaa", false},
        {2024, "I2023aaaaa", false},
    };
    for (const auto& p : przypadki) {
        ustawKatalogRoku(k, p.rokKsiegowy);
        // The folder is pointed at 2023, where IMPORT does hold the identifier, while the
        // accounting year stays 2021. The expected false therefore comes from the year not being
        // among the data and not from a missing table.
        if (p.rokKsiegowy == 2021) ZmiennePubliczne::ustaw("KatalogDanych", (k.korzen() / "2023").string() + "/");
        EXPECT_EQ(FunkcjeKsiegowe::istniejeUID(p.uid), p.jest) << p.rokKsiegowy << " " << p.uid;
    }

    KorzenDokumentow pusty(2024);
    // With the year folder gone, both searches must simply answer false.
    fs::remove_all(pusty.korzen() / "2024");
    EXPECT_FALSE(FunkcjeKsiegowe::istniejeUID("D2023aaaaa"));
    EXPECT_FALSE(FunkcjeKsiegowe::istniejeKsef("REF"));
}

TEST(RekordDokumentu, EInvoiceReferenceIsSearchedFromThePreviousYearOn)
{
    KorzenDokumentow k(2024);
    k.tabela("DZIENNIK", 2022, {{{"ROK", 2022}, {"KSEF_REF", "REF-STARA"}}});
    k.tabela("WPISY", 2023, {{{"ROK", 2023}, {"KSEF_REF", "REF-POPRZEDNI"}}});
    k.tabela("DZIENNIK", 2024, {{{"ROK", 2024}, {"KSEF_REF", "REF-BIEZACY"}}});
    k.tabela("IMPORT", 2024, {{{"KSEF_REF", "REF-IMPORT"}}});
    k.tabela("OBROTYD", 2025, kolumnyObrotyd, {{{"ROK", 2025}, {"KSEF_REF", "REF-MAGAZYN"}}});
    const std::string dluga = "5265877635-20240101-0A1B2C3D4E5F-6A";
    k.dopisz(k.plik("WPISY", 2023), {{{"ROK", 2023}, {"KSEF_REF", dluga}}});
    // With 2024 as the accounting year the search starts at 2023, so the reference in 2022 is not
    // found. It has no upper limit at the current year: the one in 2025 is.
    ustawKatalogRoku(k, 2024);
    struct Przypadek {
        std::string referencja;
        bool jest;
        const char* gdzie;
    };
    const Przypadek przypadki[] = {
        {"REF-STARA", false, nullptr},
        {"REF-POPRZEDNI", true, "W wprowadzonych dokumentach w roku 2023."},
        {"REF-BIEZACY", true, "W zaksięgowanych dokumentach w roku 2024."},
        {"REF-IMPORT", true, "W importowanych dokumentach."},
        {"REF-MAGAZYN", true, "W dokumentach magazynowych w roku 2025."},
        {dluga, true, "W wprowadzonych dokumentach w roku 2023."},
        {"ref-biezacy", false, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.referencja);
        std::vector<std::string> miejsca;
        EXPECT_EQ(FunkcjeKsiegowe::istniejeKsef(p.referencja, &miejsca), p.jest);
        // A null gdzie stands for a reference that is nowhere, and the list must then stay empty.
        EXPECT_EQ(miejsca, p.gdzie ? std::vector<std::string>{p.gdzie} : std::vector<std::string>{});
        // The list of places is optional, and leaving it out must not change the answer.
        EXPECT_EQ(FunkcjeKsiegowe::istniejeKsef(p.referencja), p.jest);
    }

    // One array over several calls collects each place once.
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The array sits in a public variable, so the expression can pass it and the places added by
    // each call remain visible here afterwards.
    ZmiennePubliczne::ustaw("aGdzie", Wartosc(jx::Tablica{}));
    const auto zapytaj = [](const std::string& ref) {
        return jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():istniejeKsef('" + ref + "', M->aGdzie)")->oblicz();
    };
    EXPECT_EQ(zapytaj("REF-POPRZEDNI"), Wartosc(true));
    EXPECT_EQ(zapytaj("REF-POPRZEDNI"), Wartosc(true));
    EXPECT_EQ(zapytaj("REF-IMPORT"), Wartosc(true));
    EXPECT_EQ(zapytaj("BRAK"), Wartosc(false));
    const Wartosc gdzie = ZmiennePubliczne::pobierz("aGdzie");
    // Of the four calls, the repeated REF-POPRZEDNI adds its place once, REF-IMPORT adds another
    // and BRAK adds none, which makes 2. The elements are numbered from 1.
    ASSERT_EQ(gdzie.dlugosc(), 2u);
    EXPECT_EQ(gdzie[1], Wartosc("W wprowadzonych dokumentach w roku 2023."));
    EXPECT_EQ(gdzie[2], Wartosc("W importowanych dokumentach."));
    // Public variables outlive the test, so this one is removed before another test can see it.
    ZmiennePubliczne::usun("aGdzie");
}

TEST(RekordDokumentu, RowConditionOfInvoicesToReceipts)
{
    const std::string warunek = FunkcjeKsiegowe::warunekFP();
    // The text is compared letter for letter because it is later compiled as an expression; a
    // change of wording in the method has to be repeated here.
    EXPECT_EQ(warunek, "(AllTrim(OZN_VAT) # 'FP' .OR. StrZero(EwidencjaVat():rokVat(),4)+"
                       "StrZero(EwidencjaVat():miesiacVat(),2) < '202010')");
    EXPECT_EQ(FunkcjeKsiegowe::warunekFP(), warunek);
    KorzenDokumentow k(2024);
    k.tabela("DZIENNIK", 2024, {{{"ROK", 2024}, {"OZN_VAT", "MPP"}}});
    k.stanNa("DZIENNIK", 2024);
    // OZN_VAT is 'MPP', so the first half is already true and the result doesn't depend on the VAT
    // year and month in the second half.
    EXPECT_EQ(jx::Wyrazenie::kompiluj(warunek)->oblicz(), Wartosc(true));
}

TEST(RekordDokumentu, SalesRegisterAndPlaceOfTaxation)
{
    KorzenDokumentow k(2024);
    struct Przypadek {
        double rejestr, typ;
        bool wSprzedazy, poza;
    };
    // The same document type counts differently in different registers: type 4 is taxed abroad in
    // register 1 but not in 2, type 5 the other way round, and type 10 in register 7 but not in 8.
    // In register 2 the type also decides whether the row belongs to sales: 4, 5 and 7 do, 0 does
    // not.
    const Przypadek przypadki[] = {
        {1, 0, true, false}, {1, 25, true, false}, {1, 4, true, true},   {1, 6, true, true},   {1, 5, true, false},
        {2, 7, true, false}, {2, 0, false, false}, {0, 7, false, false}, {7, 19, true, false}, {3, 11, false, false},
        {2, 5, true, true},  {7, 10, true, true},  {8, 10, true, false}, {0, 4, false, false}, {2, 4, true, false},
    };
    std::vector<Wiersz> wiersze;
    for (const auto& p : przypadki)
        wiersze.push_back({{"ROK", 2024}, {"REJESTR", p.rejestr}, {"TYP_FAKT", p.typ}});
    k.tabela("DZIENNIK", 2024, wiersze);
    k.stanNa("DZIENNIK", 2024);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        const auto& p = przypadki[i];
        SCOPED_TRACE(std::to_string(p.rejestr) + " " + std::to_string(p.typ));
        // The rows were written in the order of the cases, so case i is record i + 1.
        jx::biezacyObszar().idzDo(static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(FunkcjeKsiegowe::uwzgledniajWEwidencjiVATSprzedazy(), p.wSprzedazy);
        EXPECT_EQ(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska(), p.poza);
        // The arguments are type first and register second, the reverse of the order in Przypadek.
        EXPECT_EQ(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska(p.typ, p.rejestr), p.poza);
    }
    // Arguments win over the row.
    EXPECT_TRUE(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska(10, 7));
    // The loop ended on the row with register 2 and type 4, which gives false, so the true above
    // can come only from the arguments.
    EXPECT_FALSE(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska(10, 8));

    // A warehouse header has no register: its symbol stands for one.
    jx::ZAMKNIJZBIOR();
    // FA with type 4 behaves like register 1, and PZ with type 5 like register 2.
    k.tabela("OBROTYD", 2024, kolumnyObrotyd,
             {{{"SYMBOL", "FA "}, {"TYP_FAKT", 4}}, {{"SYMBOL", "PZ "}, {"TYP_FAKT", 5}}});
    k.stanNa("OBROTYD", 2024, 1);
    EXPECT_TRUE(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska());
    jx::biezacyObszar().idzDo(2);
    EXPECT_TRUE(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska());
    // Only the type is given, so the register still comes from the current row's symbol: PZ with
    // type 4 gives false, as register 2 with type 4 does above.
    EXPECT_FALSE(FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska(4));

    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The method is found by name whatever the case of its letters. Type 4 in register 1 gives
    // true, type 5 in register 1 false, as in the table of cases.
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():KRAJOPODATKOWANIAPOZAPOLSKA(4, 1)")->oblicz(), Wartosc(true));
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():krajOpodatkowaniaPozaPolska(5, 1)")->oblicz(), Wartosc(false));
}
