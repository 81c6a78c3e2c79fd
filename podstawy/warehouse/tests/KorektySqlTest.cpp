// Correction chains and long texts with OBROTYD and OBROTYT kept on a real PostgreSQL server
// (the throw-away cluster of the SQL tests): a new correcting document gets the same lines as
// from the year files, and the long texts of a row are read from the server's row.

#include "warehouse/DopisanieWierszyDokumentu.h"
#include "warehouse/FunkcjeMagazynu.h"

#include "KorektaZabita.h"
#include "LancuchKorekt.h"
#include "ZapisaneKorekty.h"

#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include "Diagnostyka.h"
#include "PolaczenieSql.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <fstream>

namespace testy_korekty_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

const KluczMagazynowy FA1{2024, "FA ", 0, 1};

struct StanLancucha {
    std::vector<ZapisanaPozycja> linie;
    std::vector<std::string> dokumenty;
    std::vector<bool> wczesniej;
    bool operator==(const StanLancucha&) const = default;
};

// A new correction of FA 1/2024 in 2025 and what the chain's walks answer.
StanLancucha nowaKorekta(const KluczMagazynowy& nowy)
{
    StanLancucha s;
    const WynikPozycjiKorygowanych w = FunkcjeMagazynu::dodajPozycjeKorygowane(nowy, FA1, Data(2025, 2, 3));
    EXPECT_TRUE(w.udane) << w.blad;
    s.linie = zapisanePozycje(nowy.rok, "KFA", nowy.numer);
    for (const KluczMagazynowy& k : FunkcjeMagazynu::ustalDokumentyDlaKorekty(FA1))
        s.dokumenty.push_back(FunkcjeMagazynu::kluczDokumentu(k.rok, k.symbol, k.miesiac, k.numer));
    for (int p = 1; p <= 5; ++p)
        s.wczesniej.push_back(FunkcjeMagazynu::czyPozycjaBylaKorygowanaWWczesniejszychDokumentach(p, nowy));
    return s;
}

} // namespace

TEST(KorektySql, ChainsOfTwoAndThreeGiveTheLinesOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    for (bool druga : {false, true}) {
        SCOPED_TRACE(druga ? "three" : "two");
        const KluczMagazynowy nowy{2025, "KFA", 0, druga ? 2.0 : 1.0};
        StanLancucha zPlikow;
        {
            KorzenMagazynu k;
            lancuchKorekt(k, druga);
            zPlikow = nowaKorekta(nowy);
        }
        ASSERT_EQ(zPlikow.linie.size(), 4u);
        KorzenMagazynu k;
        lancuchKorekt(k, druga);
        TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        EXPECT_EQ(nowaKorekta(nowy), zPlikow);
    }
}

TEST(KorektySql, LongTextsAreReadFromTheServersRow)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    lancuchKorekt(k, false);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    SkryptowanyRozmowca rozmowca;
    ASSERT_EQ(serwer.przenies(), "");

    k.stanNa("OBROTYT", 2); // ID 102
    ASSERT_DOUBLE_EQ(biezacyObszar().pole("ID").jakoLiczba(), 102);
    EXPECT_EQ(ALLTRIM(FunkcjeMagazynu::NAZWA()), "Wiertło żółte");
    EXPECT_EQ(FunkcjeMagazynu::OPIS(), "Opis pozycji B: źdźbło");
    EXPECT_EQ(FunkcjeMagazynu::OPIS_RZ(), "Opis pozycji B: źdźbło");
    EXPECT_EQ(ALLTRIM(FunkcjeMagazynu::SWW_RZ()), "25.94");
    // A write goes through the row; the next read asks the server.
    ASSERT_TRUE(RECLOCK());
    EXPECT_EQ(FunkcjeMagazynu::NAZWA(std::string("Wiertło ćwiczebne")), "Wiertło ćwiczebne");
    RECUNLOCK();
    EXPECT_EQ(ALLTRIM(FunkcjeMagazynu::NAZWA()), "Wiertło ćwiczebne");

    // The correction reason is found by the header's key: every header has the same ID here.
    k.stanNa("OBROTYD", 2);
    ASSERT_TRUE(RECLOCK());
    FunkcjeMagazynu::POWOD_K(std::string("Błędna cena wiertła"));
    RECUNLOCK();
    EXPECT_EQ(FunkcjeMagazynu::POWOD_K(), "Błędna cena wiertła");
    biezacyObszar().idzDo(1);
    EXPECT_EQ(FunkcjeMagazynu::POWOD_K(), "");

    // The texts are those of the row the area read (as on files), never another row's found
    // again by its ID: deleted on the server by another workstation, it still reads its own.
    k.stanNa("OBROTYT", 3);
    EXPECT_EQ(ALLTRIM(FunkcjeMagazynu::NAZWA()), "Klucz dynamometryczny");
    ASSERT_TRUE(XQL("#DELETE FROM OBROTYT WHERE ID={1}", 103));
    EXPECT_EQ(ALLTRIM(FunkcjeMagazynu::NAZWA()), "Klucz dynamometryczny");
}

// A text is the row's the area read: a column the server lost meanwhile changes nothing, nothing
// is reported, no query is left open and the caller's area stays selected.
TEST(KorektySql, ATextIsTheAreasRowsWithoutAnotherServerRead)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    lancuchKorekt(k, false);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    SkryptowanyRozmowca rozmowca;
    ASSERT_EQ(serwer.przenies(), "");
    k.stanNa("OBROTYT", 2);
    PolaczenieSql::biezace().wykonaj("ALTER TABLE obrotyt DROP COLUMN opis_rz");

    const auto slad = k.korzen() / "slad.txt";
    Diagnostyka::wlacz(slad.string());
    const int obszar = SELECT();
    // The text is the row's the area read: no statement goes to the server for it.
    EXPECT_EQ(FunkcjeMagazynu::OPIS_RZ(), "Opis pozycji B: źdźbło");
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(biezacyObszar().numerRekordu(), 2u);
    // The next read of the same area works: nothing was left open over it.
    EXPECT_EQ(FunkcjeMagazynu::OPIS(), "Opis pozycji B: źdźbło");
    EXPECT_EQ(SELECT(), obszar);
    Diagnostyka::wlacz("");

    std::ifstream f(slad);
    int bledy = 0;
    for (std::string linia; std::getline(f, linia);)
        if (linia.find("Błąd:") != std::string::npos) ++bledy;
    EXPECT_EQ(bledy, 0);
}

// On the server the lines go in one transaction: a correction killed at any line, or at any
// moment, leaves none or all of them, with no marker, and made again it never writes beside
// another's lines. Each kill costs the child's and this process's new connection, so the
// kills are at each step once and at a few moments.
TEST(KorektySql, ACorrectionKilledAnywhereHoldsNoneOrAllOfItsLines)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k(2025);
    fakturaDoKorekty(k);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    // The children are other programs: this process's connection goes before each fork and
    // comes back when next needed; their engines keep their scratch files in the data root.
    const char* tmp = std::getenv("TMPDIR");
    const std::string bylTmp = tmp ? tmp : "";
    std::filesystem::create_directories(k.korzen() / "robocze");
    ::setenv("TMPDIR", (k.korzen() / "robocze").c_str(), 1);
    korektyZabite(
        [] {
            PULAZBIOROW().zamknijWszystkie();
            PolaczenieSql::biezace().rozlacz();
        },
        0, 8, true);
    bylTmp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp.c_str(), 1);
}

// A correction of eight lines killed in the files after `linii` of them, its marker left.
void korektaZabitaPoLiniach(int linii)
{
    ASSERT_EQ(korektaWDziecku(1 + 2 * linii), -1);
    ASSERT_TRUE(std::filesystem::exists(DopisanieWierszyDokumentu::plikZnacznika()));
    ASSERT_EQ(linieKorekty().size(), static_cast<std::size_t>(linii));
}

TEST(KorektySql, ACorrectionCutShortIsTakenBackBeforeItsTablesMoveToTheServer)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k(2025);
    fakturaDoKorekty(k);
    korektaZabitaPoLiniach(5);
    const std::string nazwa = FunkcjeMagazynu::pelenNumer(2025, "KFA", 0, 1);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia("Wycofano przerwane dopisywanie pozycji dokumentu " + nazwa +
                                      ": usunięto 5 z 8 pozycji.");
        ASSERT_EQ(serwer.przenies(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(DopisanieWierszyDokumentu::plikZnacznika()));
    EXPECT_TRUE(linieKorekty().empty());
    // The next correction is made on the server, whole.
    const WynikPozycjiKorygowanych w = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), FA1, dataKorekty());
    ASSERT_TRUE(w.udane) << w.blad;
    EXPECT_EQ(linieKorekty(), calaKorekta());
}

TEST(KorektySql, AMarkerWhoseTableMovedBeforeItWasSettledHoldsNothingUp)
{
    WYMAGA_SERWERA_SQL();
    // A marker that came to the server with its rows (moved by a program that did not settle
    // it first): the server cannot tell its rows, so nothing is deleted, the user is told which
    // document to check, and the next correction goes on.
    for (int linii : {5, 8, 0}) {
        SCOPED_TRACE("linii " + std::to_string(linii));
        KorzenMagazynu k(2025);
        fakturaDoKorekty(k);
        korektaZabitaPoLiniach(linii);
        const std::filesystem::path znacznik = DopisanieWierszyDokumentu::plikZnacznika();
        const std::filesystem::path obok = k.korzen() / "znacznik.zachowany";
        std::filesystem::rename(znacznik, obok);
        TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_EQ(serwer.przenies(), "");
        }
        std::filesystem::rename(obok, znacznik);
        {
            KomunikatyStartu komunikaty;
            EXPECT_TRUE(DopisanieWierszyDokumentu::dokonczPrzerwane());
            ASSERT_EQ(komunikaty.pokazane.size(), 1u);
            const std::string& t = komunikaty.pokazane.front().tekst;
            EXPECT_NE(t.find("KFA 1/2025"), std::string::npos) << t;
            EXPECT_NE(t.find("przeniesiono tymczasem na serwer SQL"), std::string::npos) << t;
            EXPECT_NE(t.find("ma tam " + std::to_string(linii) + " pozycji, przerwane dopisywanie miało ich dopisać 8"),
                      std::string::npos)
                << t;
            EXPECT_NE(t.find("Nic na jego podstawie nie zmieniono"), std::string::npos) << t;
        }
        EXPECT_FALSE(std::filesystem::exists(znacznik));
        EXPECT_EQ(linieKorekty().size(), static_cast<std::size_t>(linii));
        const KluczMagazynowy kolejna{2025, "KFA", 0, 2};
        const WynikPozycjiKorygowanych w = FunkcjeMagazynu::dodajPozycjeKorygowane(kolejna, FA1, dataKorekty());
        ASSERT_TRUE(w.udane) << w.blad;
        EXPECT_EQ(linieKorekty(kolejna).size(), static_cast<std::size_t>(kLinieFaktury));
    }
}

// Another workstation's program in the section of appends for `ile`, from now on.
pid_t innyDopisujePrzez(std::chrono::milliseconds ile)
{
    int potok[2];
    if (::pipe(potok) != 0) return -1;
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        ::close(potok[0]);
        const bool weszlo = SekcjaSieciowa::wejdz("Dopisywanie wierszy dokumentów");
        const char c = weszlo ? '1' : '0';
        (void)!::write(potok[1], &c, 1);
        std::this_thread::sleep_for(ile);
        ::_exit(0);
    }
    ::close(potok[1]);
    char c = 0;
    (void)!::read(potok[0], &c, 1);
    ::close(potok[0]);
    return c == '1' ? dziecko : -1;
}

TEST(KorektySql, ACorrectionWaitsForAnotherWorkstationsAppendWithinTheBound)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k(2025);
    fakturaDoKorekty(k);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
    }
    const auto bylo = DopisanieWierszyDokumentu::czekanieNaDopisywanie;
    const std::string nazwa = FunkcjeMagazynu::pelenNumer(2025, "KFA", 0, 1);
    // Still at work within the bound: waited for, then made whole.
    PolaczenieSql::biezace().rozlacz();
    pid_t inny = innyDopisujePrzez(std::chrono::milliseconds(1500));
    ASSERT_GT(inny, 0);
    DopisanieWierszyDokumentu::czekanieNaDopisywanie = std::chrono::seconds(60);
    WynikPozycjiKorygowanych w = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), FA1, dataKorekty());
    EXPECT_TRUE(w.udane) << w.blad;
    EXPECT_EQ(linieKorekty(), calaKorekta());
    ::waitpid(inny, nullptr, 0);
    // Past the bound: refused, naming who holds it and for how long it was waited for.
    usunLinieKorekty();
    PolaczenieSql::biezace().rozlacz();
    inny = innyDopisujePrzez(std::chrono::milliseconds(4000));
    ASSERT_GT(inny, 0);
    DopisanieWierszyDokumentu::czekanieNaDopisywanie = std::chrono::milliseconds(300);
    w = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), FA1, dataKorekty());
    EXPECT_FALSE(w.udane);
    EXPECT_NE(w.blad.find(nazwa), std::string::npos) << w.blad;
    EXPECT_NE(w.blad.find("program na innym stanowisku (operacja \"Dopisywanie wierszy dokumentów\")"),
              std::string::npos)
        << w.blad;
    EXPECT_TRUE(linieKorekty().empty());
    DopisanieWierszyDokumentu::czekanieNaDopisywanie = bylo;
    ::kill(inny, SIGKILL);
    ::waitpid(inny, nullptr, 0);
}

} // namespace testy_korekty_sql
