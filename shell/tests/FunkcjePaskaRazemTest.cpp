// Two or three programs on one data root build their first toolbar of a year at once (forked,
// released together by a barrier) and fill the year's FUNKCJE with the installation's functions:
// in files and with the table on the PostgreSQL test server, from an empty table and from one
// that lacks only the latest functions, 2 and 3 programs in turn. Each function is there once.
// JX_DOPISANIE_RUNDY sets the rounds per case (20 by default).

#include "PasekNarzedzi.h"

#include "FormaDanych.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "ProgramyRazem.h"
#include "SekcjaSieciowa.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace testy_funkcje_paska_razem {

using namespace jx;
using shell::uzupelnijFunkcjeInstalacji;
using testy::Forma;
namespace fs = std::filesystem;

namespace {

int rundy()
{
    const char* t = std::getenv("JX_DOPISANIE_RUNDY");
    return t != nullptr && std::atoi(t) > 0 ? std::atoi(t) : 20;
}

std::string kluczFunkcji(const WierszDanych& w)
{
    for (const auto& [pole, wartosc] : w)
        if (pole == "FUNKCJA") return UPPER(ALLTRIM(wartosc.jakoTekst()));
    return {};
}

class FunkcjePaskaRazem : public ::testing::TestWithParam<Forma> {
protected:
    void SetUp() override
    {
        // TMPDIR as it was, put back at the end.
        const char* tmp = std::getenv("TMPDIR");
        bylTmp_ = tmp ? tmp : "";
        FORMA_WYMAGA_SERWERA(GetParam());
        korzen_.emplace(2026);
        zainstalujOtwieranieTabel();
        SekcjaSieciowa::ustawKatalog(korzen_->korzen.string() + "/");
        // Each program's scratch copies of server tables in the data root, gone with it.
        fs::create_directories(korzen_->korzen / "robocze");
        ::setenv("TMPDIR", (korzen_->korzen / "robocze").c_str(), 1);
    }
    void TearDown() override
    {
        SekcjaSieciowa::ustawKatalog("");
        forma_.zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        bylTmp_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp_.c_str(), 1);
        korzen_.reset();
    }

    // The year's FUNKCJE made again: empty, or with every installation function but the last
    // `bezOstatnich`.
    void funkcje(std::size_t bezOstatnich, bool pusta)
    {
        // The last round's server table dropped: the file is made and filled as a file.
        forma_.zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        const fs::path rok = korzen_->korzen / "2026";
        for (const auto& plik : fs::directory_iterator(rok))
            if (UPPER(plik.path().stem().string()) == "FUNKCJE") fs::remove(plik.path());
        ASSERT_TRUE(XDLCREATE((rok / "FUNKCJE").string(), "FUNKCJE"));
        if (!pusta) {
            const auto& dane = Katalog::tabela("FUNKCJE")->dane;
            ASSERT_GT(dane.size(), bezOstatnich);
            for (std::size_t i = 0; i + bezOstatnich < dane.size(); ++i) {
                std::vector<std::pair<std::string, Wartosc>> pola(dane[i].begin(), dane[i].end());
                testy::dopiszWiersz("FUNKCJE", pola);
            }
        }
        forma_.przeniesNaSerwer({"FUNKCJE"});
        PULAZBIOROW().zamknijWszystkie();
    }

    static std::map<std::string, int> klucze()
    {
        std::map<std::string, int> n;
        KontekstZbioru k;
        if (!k.otworz("FUNKCJE")) return n;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            if (!o.usuniety()) ++n[UPPER(ALLTRIM(o.pole("FUNKCJA").jakoTekst()))];
        return n;
    }

    void rundyRazem(std::size_t bezOstatnich, bool pusta)
    {
        std::map<std::string, int> oczekiwane;
        for (const WierszDanych& w : Katalog::tabela("FUNKCJE")->dane)
            oczekiwane[kluczFunkcji(w)] = 1;
        for (int r = 0; r < rundy(); ++r) {
            const int ile = 2 + r % 2;
            SCOPED_TRACE("runda " + std::to_string(r) + ", programów " + std::to_string(ile));
            funkcje(bezOstatnich, pusta);
            if (HasFatalFailure()) return;
            EXPECT_EQ(testy::programyRazem(ile, [] { uzupelnijFunkcjeInstalacji(); }), "");
            const auto sa = klucze();
            EXPECT_EQ(sa, oczekiwane);
            if (sa != oczekiwane) return;
        }
    }

    std::optional<testy::TymczasowyKorzen> korzen_;
    testy::FormaDanych forma_{GetParam()};
    std::string bylTmp_;
};

} // namespace

TEST_P(FunkcjePaskaRazem, ProgramsBuildingTheirFirstToolbarAtOnceAddEachFunctionOnce)
{
    rundyRazem(0, true);
}

TEST_P(FunkcjePaskaRazem, ProgramsBuildingTheirToolbarAtOnceAddTheLatestFunctionsOnce)
{
    rundyRazem(2, false);
}

INSTANTIATE_TEST_SUITE_P(Formy, FunkcjePaskaRazem, ::testing::Values(Forma::Pliki, Forma::Serwer),
                         testy::nazwaFormy);

} // namespace testy_funkcje_paska_razem
