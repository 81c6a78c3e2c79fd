// Two or three programs on one data root start together (forked, released by a barrier) and
// complete the statutory tables from their built-in rows: in files and with the tables on the
// PostgreSQL test server, over empty tables and over tables that lack only their latest rows.
// Every key ends up in its table once, and the contributions' notice is told by one program.
// JX_DOPISANIE_RUNDY sets the rounds per case (20 by default).

#include "FormaDanych.h"
#include "Indeksowanie.h"
#include "KorzenDanych.h"
#include "PolaczenieSql.h"
#include "ProgramObok.h"
#include "ProgramyRazem.h"
#include "PrzedBlokadaRekordu.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "WierszeWbudowane.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testy_uzupelnianie_razem {

using namespace jx;
using jx::testy::Forma;
namespace fs = std::filesystem;

namespace {

int rundy()
{
    const char* t = std::getenv("JX_DOPISANIE_RUNDY");
    return t != nullptr && std::atoi(t) > 0 ? std::atoi(t) : 20;
}

// A completed table and the columns that make its key.
struct Tabela {
    const char* nazwa;
    std::vector<const char*> klucz;
};
const Tabela kTabele[] = {
    {"WSPLAC", {"ROK", "MIESIAC"}},
    {"WSST", {"ROK"}},
    {"STAWKI", {"DATA"}},
    {"KRAJ", {"ALPHA3"}},
};

std::string tekstKlucza(const Wartosc& v)
{
    if (v.jestData()) return DTOS(v.jakoData());
    if (v.jestLiczba()) return std::to_string(static_cast<long long>(v.jakoLiczba()));
    return ALLTRIM(v.jakoTekst());
}

const char* const kPowiadomienie = "[Uzupełniono automatycznie dane składek";

class UzupelnianieRazem : public testy::KorzenDanych, public ::testing::WithParamInterface<Forma> {
protected:
    void SetUp() override
    {
        // TMPDIR as it was, put back at the end.
        const char* tmp = std::getenv("TMPDIR");
        bylTmp_ = tmp ? tmp : "";
        KorzenDanych::SetUp();
        FORMA_WYMAGA_SERWERA(GetParam());
        fs::create_directories(korzen / "Tabele");
        SekcjaSieciowa::ustawKatalog(korzen.string() + "/");
        // Each program's scratch copies of server tables in the data root, gone with it.
        fs::create_directories(korzen / "robocze");
        ::setenv("TMPDIR", (korzen / "robocze").c_str(), 1);
    }
    void TearDown() override
    {
        SekcjaSieciowa::ustawKatalog("");
        forma.zakoncz();
        bylTmp_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp_.c_str(), 1);
        KorzenDanych::TearDown();
    }

    // Every completed table made again: empty, or holding all its built-in rows but the last
    // `bezOstatnich` (the months, years, dates and countries an update of the program adds).
    void tabele(std::size_t bezOstatnich, bool puste)
    {
        // The last round's server tables dropped: the files are made and filled as files.
        forma.zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        std::vector<std::string> nazwy;
        for (const Tabela& t : kTabele) {
            nazwy.emplace_back(t.nazwa);
            for (const auto& plik : fs::directory_iterator(korzen / "Tabele"))
                if (UPPER(plik.path().stem().string()) == t.nazwa) fs::remove(plik.path());
            ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / t.nazwa).string(), t.nazwa));
            if (puste) continue;
            ASSERT_NE(OTWORZZBIOR(t.nazwa, {}, false), -1);
            const Wartosc wbudowane = XDLDATA(t.nazwa);
            const auto& w = *wbudowane.tablica();
            ASSERT_GT(w.size(), bezOstatnich);
            for (std::size_t i = 0; i + bezOstatnich < w.size(); ++i) {
                ASSERT_TRUE(RECAPPEND(true));
                zapiszPary(biezacyObszar(), w[i]);
                RECUNLOCK();
            }
            ZAMKNIJZBIOR(true);
        }
        forma.przeniesNaSerwer(nazwy);
        PULAZBIOROW().zamknijWszystkie();
    }

    // How many rows each key of the table has.
    static std::map<std::string, int> klucze(const Tabela& t)
    {
        std::map<std::string, int> n;
        if (OTWORZZBIOR(t.nazwa, {}, false) == -1) return n;
        ObszarRoboczy& o = biezacyObszar();
        o.ustawPorzadek(nullptr);
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            if (o.usuniety()) continue;
            std::string k;
            for (const char* kolumna : t.klucz)
                k += tekstKlucza(o.pole(kolumna)) + "|";
            ++n[k];
        }
        ZAMKNIJZBIOR(true);
        return n;
    }
    // The keys the completion brings: every built-in row's (WSPLAC's from the year before the
    // accounting year on).
    static std::map<std::string, int> oczekiwane(const Tabela& t)
    {
        std::map<std::string, int> n;
        const Wartosc wbudowane = XDLDATA(t.nazwa);
        for (const Wartosc& w : *wbudowane.tablica()) {
            if (std::string(t.nazwa) == "WSPLAC" && wymaganaPara(w, "ROK").jakoLiczba() < 2023) continue;
            std::string k;
            for (const char* kolumna : t.klucz)
                k += tekstKlucza(wymaganaPara(w, kolumna)) + "|";
            n[k] = 1;
        }
        return n;
    }

    // Round after round the tables are made as `bezOstatnich` says and 2 or 3 programs (in turn)
    // run the completion at once; every key is then there once.
    void rundyRazem(std::size_t bezOstatnich, bool puste)
    {
        for (int r = 0; r < rundy(); ++r) {
            const int ile = 2 + r % 2;
            SCOPED_TRACE("runda " + std::to_string(r) + ", programów " + std::to_string(ile));
            tabele(bezOstatnich, puste);
            if (HasFatalFailure()) return;
            std::string wynik = testy::programyRazem(ile, [] {
                Indeksowanie run;
                run.UzupelnianieSkladekZUS();
                run.UzupelnianieSkladekSrodkowTrwalych();
                run.UzupelnianieStawekZa1Km();
                run.UzupelnianieSlownikaKrajow();
            });
            // The months appended are told by the one program that appended them.
            const std::size_t od = wynik.find(kPowiadomienie);
            ASSERT_NE(od, std::string::npos) << wynik;
            const std::size_t koniec = wynik.find(']', od);
            wynik.erase(od, koniec == std::string::npos ? std::string::npos : koniec - od + 1);
            EXPECT_EQ(wynik, "");
            bool dobrze = true;
            for (const Tabela& t : kTabele) {
                const auto sa = klucze(t);
                for (const auto& [klucz, n] : oczekiwane(t)) {
                    const auto it = sa.find(klucz);
                    EXPECT_NE(it, sa.end()) << t.nazwa << " " << klucz << " missing";
                    dobrze = dobrze && it != sa.end();
                }
                for (const auto& [klucz, n] : sa) {
                    EXPECT_EQ(n, 1) << t.nazwa << " " << klucz;
                    dobrze = dobrze && n == 1;
                }
            }
            if (!dobrze) return;
        }
    }

    testy::FormaDanych forma{GetParam()};
    std::string bylTmp_;
};

} // namespace

TEST_P(UzupelnianieRazem, ProgramsStartingTogetherFillEmptyStatutoryTablesWithEachKeyOnce)
{
    rundyRazem(0, true);
}

TEST_P(UzupelnianieRazem, ProgramsStartingTogetherAddTheLatestRowsOnce)
{
    rundyRazem(1, false);
}

// Another program writes a month's amount between this program's look at the row and its lock:
// the completion reads the row again under the lock and writes over neither an amount filled nor
// one corrected meanwhile, and tells nothing it did not write.
TEST_P(UzupelnianieRazem, AnAmountAnotherProgramWritesBeforeTheLockIsKeptAndNotTold)
{
    struct Przypadek {
        const char* opis;
        int rok; // the row: the last of this year; 0 the last of the table
        const char* kolumna;
        double przed;  // as the completion finds it
        double innego; // as the other program writes it
    };
    const Przypadek przypadki[] = {
        {"puste pole uzupełniane", 0, "PODSTAWA_Z", 0.0, 1234.56},
        {"błędna kwota poprawiana", 2025, "MAX_ODL_Z", 11600.0, 13000.0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        tabele(0, false);
        if (HasFatalFailure()) return;
        std::uint32_t rekord = 0;
        {
            ASSERT_NE(OTWORZZBIOR("WSPLAC", {}, false), -1);
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPorzadek(nullptr);
            for (o.naPoczatek(); !o.eof(); o.pomin())
                if (p.rok == 0 || static_cast<int>(o.pole("ROK").jakoLiczba()) == p.rok) rekord = o.numerRekordu();
            ASSERT_GT(rekord, 0u);
            o.idzDo(rekord);
            ASSERT_TRUE(RECLOCK());
            o.ustawPole(p.kolumna, Wartosc(p.przed));
            RECUNLOCK();
            ZAMKNIJZBIOR(true);
        }
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
        testy::ProgramObok inny([rekord, p] {
            if (OTWORZZBIOR("WSPLAC", {}, false) == -1) throw std::runtime_error("brak WSPLAC");
            biezacyObszar().idzDo(rekord);
            if (!RECLOCK()) throw std::runtime_error("wiersz zablokowany");
            biezacyObszar().ustawPole(p.kolumna, Wartosc(p.innego));
            RECUNLOCK();
            ZAMKNIJZBIOR(true);
        });
        bool zapisal = false;
        przedBlokadaRekordu() = [&](ObszarRoboczy& o) {
            if (zapisal || UPPER(o.alias()) != "WSPLAC" || o.numerRekordu() != rekord) return;
            zapisal = true;
            inny.start();
            EXPECT_EQ(inny.zakoncz(), "");
        };
        {
            testy::SkryptowanyRozmowca nicNiePokazano;
            Indeksowanie run;
            run.UzupelnianieSkladekZUS();
        }
        przedBlokadaRekordu() = nullptr;
        EXPECT_TRUE(zapisal);
        ASSERT_NE(OTWORZZBIOR("WSPLAC", {}, false), -1);
        biezacyObszar().idzDo(rekord);
        EXPECT_DOUBLE_EQ(biezacyObszar().pole(p.kolumna).jakoLiczba(), p.innego) << "kwota innego programu nadpisana";
        ZAMKNIJZBIOR(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Formy, UzupelnianieRazem, ::testing::Values(Forma::Pliki, Forma::Serwer), testy::nazwaFormy);

} // namespace testy_uzupelnianie_razem
