// The derived accounts read their left-out arguments from a real table's current record.

#include "years/MikroRachunek.h"
#include "years/NRS.h"

#include "BladWykonania.h"
#include "ObszarRoboczy.h"
#include "TabelaDbf.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testy_rachunek_z_tabeli {

using jx::BladWykonania;
using jx::PulaZbiorow;
using jx::TabelaDbf;
using jx::Wartosc;
using jx::ZachowanieObszaru;
using jx::podstawy::MikroRachunek;
using jx::podstawy::NRS;

namespace {

// Each test works on real DBF files in its own directory. The accounts are handed no table: they
// read whichever one is selected in the shared pool, so opening a table is part of the setup.
class RachunekZTabeli : public ::testing::Test {
protected:
    void SetUp() override
    {
        katalog_ = std::filesystem::temp_directory_path() /
                   ("jx-rachunek-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short can leave a directory of the same name, since the seed may
        // repeat.
        std::filesystem::remove_all(katalog_);
        std::filesystem::create_directories(katalog_);
    }
    void TearDown() override
    {
        // The pool outlives the fixture. Tables are closed before their files go, because Windows
        // refuses to delete an open file and the next test must not find this one's table
        // selected.
        PulaZbiorow::biezaca().zamknijWszystkie();
        std::filesystem::remove_all(katalog_);
    }

    // A partner table with the given rows of NIP, MIKRO_R and NRS; opened and selected.
    int wspolnicy(const std::vector<std::array<const char*, 3>>& wiersze)
    {
        const auto plik = katalog_ / "WSPOLNIK.DBF";
        TabelaDbf::utworz(plik, {{"NIP", 'C', 13}, {"MIKRO_R", 'C', 26}, {"NRS", 'C', 26}});
        auto& pula = PulaZbiorow::biezaca();
        const int numer = pula.otworz(plik);
        auto* obszar = pula.obszar(numer);
        for (const auto& [nip, mikro, nrs] : wiersze) {
            obszar->dopisz();
            obszar->ustawPole("NIP", Wartosc(nip));
            obszar->ustawPole("MIKRO_R", Wartosc(mikro));
            obszar->ustawPole("NRS", Wartosc(nrs));
            obszar->odblokujRekordy();
        }
        // Appending leaves the last row current, and the caller's first checks expect the first
        // row.
        obszar->naPoczatek();
        return numer;
    }

    std::filesystem::path katalog_;
};

} // namespace

TEST_F(RachunekZTabeli, LeftOutArgumentsComeFromTheCurrentRow)
{
    const int numer = wspolnicy({{"774-000-14-54", "", ""}, {"1234563218", "12 3456", "98765"}});
    auto* obszar = PulaZbiorow::biezaca().obszar(numer);

    // The blank column leads to a number derived from the row's NIP, with its dashes dropped:
    // 774-000-14-54 appears as 7740001454, before the final 00 here and at the very end of the NRS
    // number.
    EXPECT_EQ(MikroRachunek::pobierz(), "95101000712222774000145400");
    EXPECT_EQ(NRS::pobierz(), "38600000020260017740001454");
    // A number equal to the derived one is written as empty text, so the column holds only numbers
    // that differ.
    EXPECT_EQ(MikroRachunek::doZapisu("95101000712222774000145400"), "");
    // A blank column is kept blank, which still means the derived number.
    EXPECT_EQ(NRS::doZapisu(std::nullopt, "1234563218"), std::string(26, ' '));

    obszar->pomin();
    // Stored values come back as the column holds them, padded to its width.
    EXPECT_EQ(MikroRachunek::pobierz(), "12 3456" + std::string(19, ' '));
    // An empty string counts as given, unlike a left-out argument: the column's 98765 is passed
    // over and the number is built from this row's NIP.
    EXPECT_EQ(NRS::pobierz(""), "68600000020260011234563218");
    EXPECT_EQ(NRS::doZapisu("68600000020260011234563218"), "");
}

TEST_F(RachunekZTabeli, ATableWithoutTheColumnIsARuntimeError)
{
    const auto plik = katalog_ / "FIRMA.DBF";
    TabelaDbf::utworz(plik, {{"NIP", 'C', 13}});
    PulaZbiorow::biezaca().otworz(plik);
    EXPECT_THROW(MikroRachunek::pobierz(), BladWykonania);
    EXPECT_THROW(NRS::doZapisu(), BladWykonania);
    // With both arguments given no column is read, so the table that just threw does no harm.
    EXPECT_EQ(MikroRachunek::pobierz("", "7740001454"), "95101000712222774000145400");
}

} // namespace testy_rachunek_z_tabeli
