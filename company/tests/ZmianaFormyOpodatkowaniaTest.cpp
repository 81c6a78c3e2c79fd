#include "ZmianaFormyOpodatkowania.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"
#include "UszkodzeniaZnacznika.h"
#include "Zbiory.h"
#include "ZmianaFormyZabita.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace testy_zmiana_formy_opodatkowania {

using namespace jx;

namespace {

const std::string kNaRyczalt = "Zmiana formy opodatkowania z Podatkowej Księgi Przychodów i Rozchodów na "
                               "Ewidencję Przychodów podczas trwania roku księgowego ";
const std::string kNaKsiege = "Zmiana formy opodatkowania z Ewidencji Przychodów na Podatkową Księgę "
                              "Przychodów i Rozchodów podczas trwania roku księgowego ";
const std::string kDokumenty = "oznacza utratę informacji dotyczącej tej ewidencji w danym roku";
const std::string kIKonta = " oraz niektórych ustawień kont księgowych";
const std::string kKonta = "oznacza utratę niektórych ustawień kont księgowych";
const std::string kKoniec = ". Czy na pewno chcesz to zrobić?";

const char* const kTabele[] = {"DZIENNIK", "WPISY", "KONTA", "KONTAK2"};

// KSIEGA of each row of each table, in record order.
using StanKsiegi = std::map<std::string, std::vector<double>>;

// A data root of year 2024 with the four tables (rows given as {ROK, KSIEGA}; KONTAK2
// has no ROK) and the year's FIRMA row, current and locked as the editor's save holds it.
class Firma2024 {
public:
    explicit Firma2024(const std::map<std::string, std::vector<std::pair<int, int>>>& wiersze, bool ryczalt = false)
        : korzen_(2024)
    {
        zbuduj(wiersze, ryczalt);
    }
    ~Firma2024() { PULAZBIOROW().zamknijWszystkie(); }

    void zbuduj(const std::map<std::string, std::vector<std::pair<int, int>>>& wiersze, bool ryczalt)
    {
        for (const char* t : kTabele) {
            ASSERT_TRUE(XDLCREATE((korzen_.korzen / "2024" / t).string(), t));
            const auto it = wiersze.find(t);
            if (it == wiersze.end()) continue;
            ASSERT_GT(OTWORZZBIOR(t), 0);
            ObszarRoboczy& o = biezacyObszar();
            for (const auto& [rok, ksiega] : it->second) {
                RECAPPEND();
                if (o.maPole("ROK")) o.ustawPole("ROK", Wartosc(rok));
                o.ustawPole("KSIEGA", Wartosc(ksiega));
            }
            RECUNLOCK();
            ZAMKNIJZBIOR();
        }
        ASSERT_TRUE(XDLCREATE((korzen_.korzen / "2024" / "FIRMA").string(), "FIRMA"));
        obszarFirmy = OTWORZZBIOR("FIRMA");
        ASSERT_GT(obszarFirmy, 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWASKR", Wartosc("Piekarnia"));
        biezacyObszar().ustawPole("NIP", Wartosc(testy::kNipFirmy)); // the company its markers prove
        biezacyObszar().ustawPole("RYCZALT", Wartosc(ryczalt));
    }

    StanKsiegi stan() const
    {
        StanKsiegi s;
        for (const char* t : kTabele) {
            KontekstZbioru k;
            // Record order, so the rows compare in the order they were written whatever the
            // table's index tags.
            if (!k.otworz(t, Wartosc(0))) continue;
            auto& v = s[t];
            for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) v.push_back(o.pole("KSIEGA").jakoLiczba());
        }
        return s;
    }
    bool ryczalt() const { return PULAZBIOROW().obszar(obszarFirmy)->pole("RYCZALT").jakoLogiczna(); }

    int obszarFirmy = 0;

private:
    testy::TymczasowyKorzen korzen_;
};

} // namespace

TEST(ZmianaFormyOpodatkowania, QuestionNamesWhatTheYearsTablesWouldLose)
{
    struct Przypadek {
        bool ryczalt, dokumenty, konta;
        std::string pytanie;
    };
    const Przypadek przypadki[] = {
        {true, false, false, kNaRyczalt + kKoniec},
        {true, true, false, kNaRyczalt + kDokumenty + kKoniec},
        {true, true, true, kNaRyczalt + kDokumenty + kIKonta + kKoniec},
        {true, false, true, kNaRyczalt + kKonta + kKoniec},
        {false, false, false, kNaKsiege + kKoniec},
        {false, true, false, kNaKsiege + kDokumenty + kKoniec},
        {false, true, true, kNaKsiege + kDokumenty + kIKonta + kKoniec},
        {false, false, true, kNaKsiege + kKonta + kKoniec},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ZmianaFormyOpodatkowania::pytanie(p.ryczalt, p.dokumenty, p.konta), p.pytanie)
            << p.ryczalt << p.dokumenty << p.konta;
    // With nothing to lose the blank before the full stop stays.
    EXPECT_NE(ZmianaFormyOpodatkowania::pytanie(true, false, false).find("księgowego . Czy"), std::string::npos);
}

TEST(ZmianaFormyOpodatkowania, AnswerDecidesWhatIsClearedInTheYearsTables)
{
    using Wiersze = std::map<std::string, std::vector<std::pair<int, int>>>;
    struct Przypadek {
        const char* opis;
        Wiersze wiersze;
        bool byloRyczalt;
        bool odpowiedz;
        std::string pytanie;
        StanKsiegi po;
        bool ryczaltPo;
    };
    const Przypadek przypadki[] = {
        {"cztery puste tabele, tak", {}, false, true, kNaRyczalt + kKoniec,
         {{"DZIENNIK", {}}, {"WPISY", {}}, {"KONTA", {}}, {"KONTAK2", {}}}, true},
        {"tylko WPISY, tak",
         {{"WPISY", {{2024, 7}, {2024, 12}}}, {"KONTA", {}}},
         false, true, kNaRyczalt + kDokumenty + kKoniec,
         {{"DZIENNIK", {}}, {"WPISY", {0, 0}}, {"KONTA", {}}, {"KONTAK2", {}}}, true},
        {"tylko KONTAK2, tak: dokumenty nietknięte",
         {{"KONTA", {}}, {"KONTAK2", {{0, 3}, {0, 9}}}},
         false, true, kNaRyczalt + kKonta + kKoniec,
         {{"DZIENNIK", {}}, {"WPISY", {}}, {"KONTA", {}}, {"KONTAK2", {0, 0}}}, true},
        {"wszystko, z ryczałtu na księgę, tak",
         {{"DZIENNIK", {{2024, 3}}}, {"WPISY", {{2024, 5}}}, {"KONTA", {{2024, 2}}}, {"KONTAK2", {{0, 4}}}},
         true, true, kNaKsiege + kDokumenty + kIKonta + kKoniec,
         {{"DZIENNIK", {0}}, {"WPISY", {0}}, {"KONTA", {0}}, {"KONTAK2", {0}}}, false},
        {"wszystko, nie",
         {{"DZIENNIK", {{2024, 3}}}, {"WPISY", {{2024, 5}}}, {"KONTA", {{2024, 2}}}, {"KONTAK2", {{0, 4}}}},
         false, false, kNaRyczalt + kDokumenty + kIKonta + kKoniec,
         {{"DZIENNIK", {3}}, {"WPISY", {5}}, {"KONTA", {2}}, {"KONTAK2", {4}}}, false},
        {"tylko konta, dokumenty innego roku zostają",
         {{"DZIENNIK", {{2023, 11}}}, {"KONTA", {{2024, 8}}}},
         false, true, kNaRyczalt + kKonta + kKoniec,
         {{"DZIENNIK", {11}}, {"WPISY", {}}, {"KONTA", {0}}, {"KONTAK2", {}}}, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Firma2024 f(p.wiersze, p.byloRyczalt);
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(p.pytanie, p.odpowiedz);
        ZmianaFormyOpodatkowania zmiana(!p.byloRyczalt, std::chrono::milliseconds(0));
        EXPECT_EQ(SELECT(), f.obszarFirmy);
        EXPECT_EQ(f.ryczalt(), p.ryczaltPo);
        EXPECT_EQ(f.stan(), p.po);
    }
}

// A table that holds several years loses the book column of the accounting year's rows
// only, and is passed under one lock like any other.
TEST(ZmianaFormyOpodatkowania, OnlyTheAccountingYearsRowsAreCleared)
{
    Firma2024 f({{"DZIENNIK", {{2023, 7}, {2024, 8}, {2025, 9}, {2024, 10}}}, {"KONTA", {{2023, 5}, {2024, 6}}}});
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania(kNaRyczalt + kDokumenty + kIKonta + kKoniec, true);
    ZmianaFormyOpodatkowania zmiana(true, std::chrono::milliseconds(0));
    const StanKsiegi po = f.stan();
    EXPECT_EQ(po.at("DZIENNIK"), (std::vector<double>{7, 0, 9, 0}));
    EXPECT_EQ(po.at("KONTA"), (std::vector<double>{5, 0}));
    EXPECT_TRUE(f.ryczalt());
}

TEST(ZmianaFormyOpodatkowania, RefusedTableLockChangesNothingAndTellsTheUser)
{
    Firma2024 f({{"DZIENNIK", {{2024, 7}}}, {"WPISY", {{2024, 8}, {2024, 9}}}, {"KONTA", {{2024, 2}}}});
    // Another user edits a document of WPISY: its row is locked.
    const int inny = PULAZBIOROW().otworz(sciezkaTabeli("WPISY"));
    ObszarRoboczy& wpisy = *PULAZBIOROW().obszar(inny);
    wpisy.idzDo(2);
    ASSERT_TRUE(wpisy.zablokujRekord());
    DBSELECTAREA(f.obszarFirmy);

    const StanKsiegi przed = f.stan();
    {
        // While the user reads the refusal no table of the change may stay locked.
        struct Sprawdzajacy : testy::SkryptowanyRozmowca {
            Odpowiedz pokaz(const Komunikat& k) override
            {
                if (k.rodzaj == RodzajKomunikatu::Niepowodzenie) {
                    ObszarRoboczy& d = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(sciezkaTabeli("DZIENNIK")));
                    dziennikWolny = d.zablokujPlik(false);
                    PULAZBIOROW().zamknij(d.numer());
                }
                return SkryptowanyRozmowca::pokaz(k);
            }
            bool dziennikWolny = false;
        } r;
        r.oczekujPytania(kNaRyczalt + kDokumenty + kIKonta + kKoniec, true);
        r.oczekujNiepowodzenia("Nie można zmienić formy opodatkowania, ponieważ zbiór WPISY jest używany przez "
                               "innego użytkownika. Forma opodatkowania nie została zmieniona.");
        ZmianaFormyOpodatkowania zmiana(true, std::chrono::milliseconds(0));
        EXPECT_TRUE(r.dziennikWolny);
    }
    // DZIENNIK was locked first, yet it keeps its column: nothing is half-changed.
    EXPECT_EQ(f.stan(), przed);
    EXPECT_FALSE(f.ryczalt());
    EXPECT_EQ(SELECT(), f.obszarFirmy);

    // Once the other user is done, the same change goes through, locks and all.
    wpisy.odblokujRekordy();
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania(kNaRyczalt + kDokumenty + kIKonta + kKoniec, true);
    ZmianaFormyOpodatkowania zmiana(true, std::chrono::milliseconds(0));
    EXPECT_EQ(f.stan().at("WPISY"), (std::vector<double>{0, 0}));
    EXPECT_TRUE(f.ryczalt());
}

TEST(ZmianaFormyOpodatkowania, WithoutTheCompanyRowsLockNothingIsAskedOrWritten)
{
    Firma2024 f({{"WPISY", {{2024, 8}}}});
    RECUNLOCK();
    testy::SkryptowanyRozmowca r; // no message expected
    EXPECT_THROW(ZmianaFormyOpodatkowania(true, std::chrono::milliseconds(0)), BladWykonania);
    EXPECT_EQ(f.stan().at("WPISY"), (std::vector<double>{8}));
    EXPECT_EQ(SELECT(), f.obszarFirmy);
}

TEST(ZmianaFormyOpodatkowania, TableThatCannotBeOpenedStopsBeforeTheQuestion)
{
    Firma2024 f({{"DZIENNIK", {{2024, 7}}}});
    // A damaged KONTA file: the survey cannot tell whether accounts would be lost.
    testy::zapiszPlik(sciezkaTabeli("KONTA"), "to nie jest tabela");
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Nie można zmienić formy opodatkowania, ponieważ zbiór KONTA nie może zostać otwarty. "
                           "Forma opodatkowania nie została zmieniona.");
    ZmianaFormyOpodatkowania zmiana(true, std::chrono::milliseconds(0));
    EXPECT_EQ(f.stan().at("DZIENNIK"), (std::vector<double>{7}));
    EXPECT_FALSE(f.ryczalt());
    EXPECT_EQ(SELECT(), f.obszarFirmy);
}

// The change killed at any row it clears, between the rows and the company row, or at any
// moment: after the next start the year's rows keep their book column with the old form, or
// lose it with the new one.
TEST(ZmianaFormyOpodatkowania, AChangeKilledAnywhereLeavesTheColumnsAndTheFormTogether)
{
    testy::RokZmianyFormy rok;
    testy::zmianyZabite([] { PULAZBIOROW().zamknijWszystkie(); }, 20, 20);
}

// A change killed after three rows leaves its marker; damaged in every way a marker can be,
// it is set aside at the start, told, the rows left as they are; met by the next change itself
// (no start between) it is set aside there, told, and the change goes on. One the start can
// still act on (read-only) is taken back.
TEST(ZmianaFormyOpodatkowania, AMarkerThatCannotBeActedOnIsSetAsideToldAndTheNextChangeGoesOn)
{
    namespace fs = std::filesystem;
    for (const testy::UszkodzenieZnacznika& u : testy::uszkodzeniaZnacznika()) {
        SCOPED_TRACE(u.opis);
        testy::RokZmianyFormy rok;
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_EQ(testy::zmianaWDziecku(1 + 3), -1);
        const testy::StanFormy poZabiciu = testy::RokZmianyFormy::stan();
        ASSERT_NE(poZabiciu, testy::RokZmianyFormy::przed());
        const fs::path plik = ZnacznikZmiany("ZmianaFormyOpodatkowania").plik();
        u.uszkodz(plik);
        {
            testy::SkryptowanyRozmowca r;
            if (*u.powod)
                r.oczekujNiepowodzenia(testy::tekstOdlozonego(plik, u.powod));
            else
                r.oczekujPowiadomienia("Wycofano przerwaną zmianę formy opodatkowania roku 2024: przywrócono kolumnę "
                                       "księgi w 3 wierszach. Forma opodatkowania nie została zmieniona.");
            EXPECT_TRUE(ZmianaFormyOpodatkowania::dokonczPrzerwana());
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
        if (!*u.powod) {
            EXPECT_EQ(testy::RokZmianyFormy::stan(), testy::RokZmianyFormy::przed());
            continue;
        }
        EXPECT_EQ(testy::RokZmianyFormy::stan(), poZabiciu);
        EXPECT_TRUE(fs::exists(fs::symlink_status(testy::plikOdlozonego(plik))));
        EXPECT_FALSE(ZmianaFormyOpodatkowania::dokonczPrzerwana()) << "nothing waits on a marker set aside";
        // The damaged marker met by the next change: set aside, told, and the change made whole.
        testy::przywrocOdlozony(plik);
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        ASSERT_TRUE(RECLOCK());
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPytania(kNaRyczalt + kDokumenty + kIKonta + kKoniec, true);
            r.oczekujNiepowodzenia(testy::tekstOdlozonego(plik, u.powod));
            ZmianaFormyOpodatkowania zmiana(true, std::chrono::milliseconds(0));
            zmiana.zakoncz();
        }
        RECUNLOCK();
        PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(testy::RokZmianyFormy::stan(), testy::RokZmianyFormy::po());
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
    }
}

// The start's take-back killed at each of its steps (each row put back, the marker removed)
// is finished by the start after it.
TEST(ZmianaFormyOpodatkowania, ATakeBackKilledAtEachStepIsFinishedByTheNextStart)
{
    testy::RokZmianyFormy rok;
    int zabitych = 0;
    for (int krok = 1;; ++krok) {
        SCOPED_TRACE("start zabity w kroku " + std::to_string(krok));
        testy::RokZmianyFormy::przywroc();
        PULAZBIOROW().zamknijWszystkie();
        // every row cleared, the company row not yet written
        ASSERT_EQ(testy::zmianaWDziecku(1 + 8), -1);
        const pid_t dziecko = ::fork();
        if (dziecko == 0) {
            int kroki = 0;
            ZnacznikZmiany::ustawPunktKontrolny([&] {
                if (++kroki == krok) ::kill(::getpid(), SIGKILL);
            });
            testy::TakNaZmiane tak;
            ZmianaFormyOpodatkowania::dokonczPrzerwana();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(dziecko, &status, 0);
        if (!WIFSIGNALED(status)) break;
        ++zabitych;
        {
            testy::TakNaZmiane cicho;
            ZmianaFormyOpodatkowania::dokonczPrzerwana();
        }
        EXPECT_EQ(testy::RokZmianyFormy::stan(), testy::RokZmianyFormy::przed());
        EXPECT_FALSE(ZnacznikZmiany("ZmianaFormyOpodatkowania").jest());
    }
    // eight rows put back and the marker removed
    EXPECT_EQ(zabitych, 9);
}

} // namespace testy_zmiana_formy_opodatkowania
