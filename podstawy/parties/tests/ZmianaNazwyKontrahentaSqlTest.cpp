// Renaming a counterparty whose documents are kept on a real PostgreSQL server (the throw-away
// cluster of the SQL tests): the rows of every year take the new name, and a row of another
// year locked by another workstation stops the rename at that year, as the message says.

#include "ZmianaNazwyKontrahenta.h"

#include "InneStanowisko.h"
#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testy_zmiana_nazwy_kontrahenta_sql {

using jx::FILL;
using jx::PolaczenieSql;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::Kontrahent;
using jx::testy::polaZKopia;

namespace {

const std::string kStary = FILL("ABC", 40);

// Rows of a server table: their columns joined with "|", in the order they were written.
using Wiersze = std::vector<std::string>;

class ZmianaNazwyNaSerwerze : public jx::testy::TabeleZalezne {
protected:
    void SetUp() override
    {
        TabeleZalezne::SetUp();
        WYMAGA_SERWERA_SQL();
        kartoteka({{{"NAZWA_SKR", "ABC"}, {"NAZWA_PEL", "ABC Sp. z o.o."}, {"MIASTO", "Warszawa"}}});
        tabela("CENNIK", 0, {}, {{{"NAZWA_SKR", "ABC"}}, {{"NAZWA_SKR", "ABCX"}}, {{"NAZWA_SKR", "ABC"}}});
        tabela("DZIENNIK", 2023, {},
               {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2023"}, {"NAZWA_PEL", "ABC dawna nazwa"}},
                {{"NAZWA_SKR", "XYZ"}, {"NUMER_DOK", "2/2023"}, {"NAZWA_PEL", "XYZ S.A."}}});
        tabela("DZIENNIK", 2024, {},
               {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2024"}, {"NAZWA_PEL", "ABC z faktury"}},
                {{"NAZWA_SKR", "ABCX"}, {"NUMER_DOK", "2/2024"}, {"NAZWA_PEL", "Inny"}}});
        tabela("DZIENNIK", 2025, {},
               {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2025"}, {"NAZWA_PEL", "ABC nowa"}},
                {{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "2/2025"}, {"NAZWA_PEL", "ABC nowa"}}});
        tabela("ZAPLATK", 2024, {}, {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2024"}}});

        // CENNIK and DZIENNIK switched over to the server, as the maintenance run does.
        jx::testy::SerwerSqlTestowy::opcjeSerwera();
        jx::zarejestrujSqlManager(); // as the program's start-up does
        menedzer_ = std::make_shared<jx::SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", jx::ObiektPtr(menedzer_));
        ASSERT_EQ(menedzer_->Connect(true), "");
        usunTabeleSerwera();
        ASSERT_TRUE(menedzer_->updateSQL(true, {"CENNIK", "DZIENNIK"})) << menedzer_->ostatniBlad;
        menedzer_->save();
        ASSERT_EQ(Kontrahent::formaTabeli("DZIENNIK"), Kontrahent::FormaTabeli::Sql);
        ASSERT_EQ(Kontrahent::formaTabeli("CENNIK"), Kontrahent::FormaTabeli::Sql);
        // Another company's document of the same short name shares the server table.
        PolaczenieSql::biezace().wykonaj("INSERT INTO dziennik (nazwa_skr, numer_dok, nazwa_pel, rok, firma_id) VALUES "
                                         "('ABC', 'obcy', 'Obcy', 2023, 7)");
    }

    void TearDown() override
    {
        jx::PULAZBIOROW().zamknijWszystkie();
        if (menedzer_ && PolaczenieSql::biezace().polaczone()) usunTabeleSerwera();
        PolaczenieSql::biezace().rozlacz();
        jx::ustawWyborSilnika(nullptr);
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
        TabeleZalezne::TearDown();
    }

    static void usunTabeleSerwera()
    {
        for (const char* t : {"CENNIK", "DZIENNIK"})
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + jx::identyfikatorSql(t));
        // A database without companies: the data root is given 0, as the expected rows say.
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS jx_firmy");
    }

    // The server's rows: year, company, number, short name and full name.
    static Wiersze dziennik()
    {
        const jx::WynikSql w = PolaczenieSql::biezace().wykonaj(
            "SELECT rok::int, coalesce(firma_id, 0)::int, numer_dok, nazwa_skr, nazwa_pel FROM dziennik "
            "ORDER BY jx_recno");
        Wiersze wynik;
        for (int r = 0; r < w.wiersze(); ++r) {
            std::string wiersz;
            for (int k = 0; k < w.kolumny(); ++k)
                wiersz += (k ? "|" : "") + (w.pusta(r, k) ? std::string() : w.tekst(r, k));
            wynik.push_back(wiersz);
        }
        return wynik;
    }
    static Wiersze cennik()
    {
        const jx::WynikSql w = PolaczenieSql::biezace().wykonaj("SELECT nazwa_skr FROM cennik ORDER BY jx_recno");
        Wiersze wynik;
        for (int r = 0; r < w.wiersze(); ++r)
            wynik.push_back(w.tekst(r, 0));
        return wynik;
    }

    // The year the query layer reads: the data folder and the accounting year.
    static std::pair<std::string, double> rokZapytan()
    {
        return {ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst(),
                ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba()};
    }

    std::shared_ptr<jx::SqlManager> menedzer_;
    jx::testy::SkryptowanyRozmowca rozmowca_;
};

TEST_F(ZmianaNazwyNaSerwerze, EveryYearsRowsTakeTheNewName)
{
    // The user has the current year's documents open.
    const int obszar = otworzNa("DZIENNIK", 1);
    const auto rok = rokZapytan();
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    EXPECT_EQ(rokZapytan(), rok);
    EXPECT_EQ(jx::SELECT(), obszar);
    jx::biezacyObszar().idzDo(1); // read again, as the window does when it is next drawn
    EXPECT_EQ(jx::RTRIM(jx::biezacyObszar().pole("NAZWA_SKR").jakoTekst()), "#") << "the open year's rows are current";

    EXPECT_EQ(dziennik(),
              (Wiersze{"2023|0|1/2023|#|", "2023|0|2/2023|XYZ|XYZ S.A.", "2024|0|1/2024|#|", "2024|0|2/2024|ABCX|Inny",
                       "2025|0|1/2025|#|", "2025|0|2/2025|#|", "2023|7|obcy|ABC|Obcy"}));
    EXPECT_EQ(cennik(), (Wiersze{"#", "ABCX", "#"})) << "a table kept once, on the server";
}

TEST_F(ZmianaNazwyNaSerwerze, ARowOfAnotherYearLockedByAnotherWorkstationStopsTheRenameAtThatYear)
{
    const auto przed = dziennik();
    // The other workstation has its own connection: this process's goes before the fork and
    // comes back when next needed. Its engine's scratch folder goes into the data root.
    jx::PULAZBIOROW().zamknijWszystkie();
    PolaczenieSql::biezace().rozlacz();
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    std::filesystem::create_directories(k_.korzen / "robocze");
    ::setenv("TMPDIR", (k_.korzen / "robocze").c_str(), 1);
    jx::testy::InneStanowisko inne(plik("DZIENNIK", 2025), 2);
    tmp.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", tmp.c_str(), 1);
    ASSERT_TRUE(inne.zablokowal());

    const auto rok = rokZapytan();
    rozmowca_.oczekujNiepowodzenia(
        "Nie można zmienić nazwy skróconej kontrahenta \"ABC\" na \"#\": wiersz tabeli DZIENNIK (2025) jest "
        "zablokowany przez innego użytkownika.\n"
        "Nazwę zmieniono w: CENNIK, DZIENNIK (2023), DZIENNIK (2024).\n"
        "Nazwy nie zmieniono w: DZIENNIK (2025), WPISY, OBROTYD, OBROTYP, ZAMOWD, KLIENTS, ZAPLATK, OFERTAD, SRODKI, "
        "KLIENTP.");
    EXPECT_FALSE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    EXPECT_EQ(rokZapytan(), rok) << "the stop gives the query layer its year back";
    // The free row of 2025 is not written either: the year stays whole.
    auto oczekiwane = przed;
    oczekiwane[0] = "2023|0|1/2023|#|";
    oczekiwane[2] = "2024|0|1/2024|#|";
    EXPECT_EQ(dziennik(), oczekiwane);
    EXPECT_EQ(wiersze(plik("ZAPLATK", 2024)).at(0).at("NAZWA_SKR"), "ABC");

    // Once the other workstation lets go, the same rename finishes the rest.
    inne.zakoncz();
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    oczekiwane[4] = "2025|0|1/2025|#|";
    oczekiwane[5] = "2025|0|2/2025|#|";
    EXPECT_EQ(dziennik(), oczekiwane);
    EXPECT_EQ(wiersze(plik("ZAPLATK", 2024)).at(0).at("NAZWA_SKR"), "#");
}

} // namespace

} // namespace testy_zmiana_nazwy_kontrahenta_sql
