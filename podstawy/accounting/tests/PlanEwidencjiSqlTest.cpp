// The sub-register plan's rows on both forms of storage: added, changed and removed, each
// refusal said and nothing written, one default kept, the program's choice following.

#include "accounting/Ewidencje.h"

#include "DaneDokumentow.h"
#include "FormaDanych.h"
#include "OknoNormalne.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"

#include "PlanEwidencjiKsiegowych.h"

#include <gtest/gtest.h>

#include <functional>

namespace testy_plan_ewidencji {

using namespace jx;
using namespace jx::testy;
using jx::podstawy::Ewidencje;
using Plan = jx::PlanEwidencjiKsiegowych;

namespace {

Wiersz ewidencja(int numer, const char* opis, bool domyslna = false)
{
    return {{"NR_EWID", numer}, {"OPIS", opis}, {"DOMYSLNA", domyslna}};
}

std::vector<Plan::Wiersz> wierszePlanu()
{
    return Plan::wiersze();
}

class PlanEwidencjiWFormie : public ::testing::TestWithParam<Forma> {};

} // namespace

// The plan's rows: each refusal says why and writes nothing; a new default takes the mark
// from the old one; the program's choice follows a changed number and goes to none with a
// removed one.
TEST_P(PlanEwidencjiWFormie, RowsAddedChangedAndRemovedWithTheirChecks)
{
    FORMA_WYMAGA_SERWERA(GetParam());
    KorzenDokumentow korzen(2024);
    korzen.tabela("EWID", 2024, {ewidencja(2, "Hurtownia"), ewidencja(1, "Sklep", true)});
    FormaDanych forma(GetParam());
    forma.przeniesNaSerwer({"EWID"});
    Ewidencje::InitClass();
    struct Koniec {
        ~Koniec() { Ewidencje::InitClass(); }
    } koniec;
    const std::vector<Plan::Wiersz> poczatek{{1, "Sklep", true}, {2, "Hurtownia", false}};
    ASSERT_EQ(wierszePlanu(), poczatek);

    struct Odmowa {
        const char* co;
        std::function<std::string()> zmiana;
        std::string powod;
    };
    const Odmowa odmowy[] = {
        {"numer 0", [] { return Plan::dodaj({0, "Zero"}); }, Plan::TEKST_NUMERU},
        {"numer 1000", [] { return Plan::dodaj({1000, "Za duży"}); }, Plan::TEKST_NUMERU},
        {"pusty opis", [] { return Plan::dodaj({3, "   "}); }, Plan::TEKST_OPISU},
        {"zajęty przy dodaniu", [] { return Plan::dodaj({2, "Inna"}); }, std::string(Plan::TEKST_ZAJETY) + "2 - Hurtownia."},
        {"zajęty przy zmianie", [] { return Plan::zmien(2, {1, "Inna"}); }, std::string(Plan::TEKST_ZAJETY) + "1 - Sklep."},
        {"zmiana brakującej", [] { return Plan::zmien(7, {7, "Siódma"}); }, Plan::TEKST_BRAK_WIERSZA},
        {"usunięcie brakującej", [] { return Plan::usun(7); }, Plan::TEKST_BRAK_WIERSZA},
    };
    for (const auto& o : odmowy) {
        SCOPED_TRACE(o.co);
        EXPECT_EQ(o.zmiana(), o.powod);
        EXPECT_EQ(wierszePlanu(), poczatek);
    }

    EXPECT_EQ(Plan::dodaj({3, "  Oddział ", true}), "");
    EXPECT_EQ(wierszePlanu(), (std::vector<Plan::Wiersz>{{1, "Sklep", false}, {2, "Hurtownia", false}, {3, "Oddział", true}}));
    EXPECT_EQ(Ewidencje::DomyslnaEwidencja(), 3);

    Ewidencje::NumerEwidencji = 2;
    Ewidencje::OpisEwidencji = "Hurtownia";
    Ewidencje::PokazNumerEwidencji = Wartosc(2);
    EXPECT_EQ(Plan::zmien(2, {5, "Hurtownia Gdańsk", true}), "");
    EXPECT_EQ(wierszePlanu(),
              (std::vector<Plan::Wiersz>{{1, "Sklep", false}, {3, "Oddział", false}, {5, "Hurtownia Gdańsk", true}}));
    EXPECT_EQ(Ewidencje::NumerEwidencji, 5);
    EXPECT_EQ(Ewidencje::OpisEwidencji, "Hurtownia Gdańsk");
    EXPECT_EQ(Ewidencje::PokazNumerEwidencji.jakoLiczba(), 5);
    EXPECT_TRUE(Plan::wybrana(5));
    EXPECT_FALSE(Plan::wybrana(3));

    EXPECT_EQ(Plan::usun(5), "");
    EXPECT_EQ(wierszePlanu(), (std::vector<Plan::Wiersz>{{1, "Sklep", false}, {3, "Oddział", false}}));
    EXPECT_EQ(Ewidencje::NumerEwidencji, 0);
    EXPECT_EQ(Ewidencje::OpisEwidencji, Ewidencje::TEKST_BRAK);
    EXPECT_EQ(Ewidencje::PokazNumerEwidencji.jakoLiczba(), 0);
    EXPECT_EQ(Ewidencje::DomyslnaEwidencja(), 0);
    EXPECT_EQ(Ewidencje::PelenNumer(Wartosc(5)), "5 - <Nieznana ewidencja>");
}

// A row whose number another program damaged is in no list and taken for no number; the
// plan's window tells it every time it opens.
TEST(PlanEwidencjiKsiegowych, ARowWithADamagedNumberIsToldEachTime)
{
    KorzenDokumentow korzen(2024);
    korzen.tabela("EWID", 2024, {ewidencja(1, "Sklep"), ewidencja(2, "Hurtownia")});
    PULAZBIOROW().zamknijWszystkie();
    zepsujPole(korzen.plik("EWID", 2024), 2, "NR_EWID", "1x");
    EXPECT_EQ(wierszePlanu(), (std::vector<Plan::Wiersz>{{1, "Sklep", false}}));
    const std::string odmowa = Plan::odmowy();
    ASSERT_NE(odmowa, "");
    EXPECT_NE(odmowa.find("NR_EWID"), std::string::npos) << odmowa;
    // Its number is not free for the taking by a damaged reading either.
    EXPECT_EQ(Plan::usun(2), Plan::TEKST_BRAK_WIERSZA);
    SkryptowanyRozmowca rozmowca;
    for (int raz = 0; raz < 2; ++raz) {
        rozmowca.oczekujNiepowodzenia(odmowa);
        auto* okno = Plan::otworz();
        okno->destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Formy, PlanEwidencjiWFormie, ::testing::Values(Forma::Pliki, Forma::Serwer), nazwaFormy);

} // namespace testy_plan_ewidencji
