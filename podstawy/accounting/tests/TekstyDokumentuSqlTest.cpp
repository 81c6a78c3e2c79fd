// The memo texts of documents with their tables kept on a real PostgreSQL server holding two
// companies and two years: each row reads its own notes, remarks and description (rows
// without an ID, rows of another company or year with the same ID before them), and a copy
// carries its source's texts; the warehouse's texts likewise.

#include "accounting/FunkcjeKsiegowe.h"
#include "warehouse/FunkcjeMagazynu.h"

#include "DaneDokumentow.h"

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SilnikXql.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "TabeleSql.h"

#include <gtest/gtest.h>

namespace testy_teksty_dokumentu_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

Wiersz dokument(int rok, const char* numer, const std::string& tekst, int id = 0)
{
    return {{"ROK", rok},
            {"NUMER_DOK", numer},
            {"NAZWA_SKR", "ALFA"},
            {"ID", id},
            {"UWAGI", "uwagi " + tekst},
            {"NOTATKI", "notatka " + tekst},
            {"OPIS_KDBR", "opis " + tekst}};
}

// Another company's row of the year put on the server before this company's rows: the table
// moved again, so that this company's rows come after it.
void obcyWierszPrzed(const char* tabela, const std::string& kolumny, const std::string& wartosci)
{
    auto& p = PolaczenieSql::biezace();
    p.wykonaj("INSERT INTO " + identyfikatorSql(tabela) + " (" + kolumny + ", firma_id) VALUES (" + wartosci + ", 7)");
    std::string blad;
    ASSERT_TRUE(przeniesTabeleNaSerwer(*Katalog::tabela(tabela), blad)) << blad;
    ASSERT_EQ(p.wykonaj("SELECT count(*) FROM " + identyfikatorSql(tabela) + " WHERE firma_id = 7").tekst(0, 0), "1");
}

// Each live row of the selected area as its number and its three texts.
std::vector<std::string> tekstyWierszy(const std::string& tabela)
{
    std::vector<std::string> w;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        ArgumentyUwag a;
        a.tabela = tabela;
        w.push_back(RTRIM(o.pole("NUMER_DOK").jakoTekst()) + "|" + FunkcjeKsiegowe::UWAGI(a) + "|" +
                    FunkcjeKsiegowe::NOTATKI(std::nullopt, tabela) + "|" +
                    FunkcjeKsiegowe::OPIS_KDBR(std::nullopt, tabela));
    }
    return w;
}

} // namespace

TEST(TekstyDokumentuSql, EachJournalRowReadsItsOwnTextsAndACopyCarriesThem)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    k.tabela("DZIENNIK", 2023, {dokument(2023, "A/2023", "z 2023")});
    k.tabela("DZIENNIK", 2024, {dokument(2024, "A/1", "pierwsza"), dokument(2024, "A/2", "druga")});
    k.tabela("WPISY", 2024, std::vector<Wiersz>{});
    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY"});
    ASSERT_EQ(serwer.przenies(), "");
    obcyWierszPrzed("DZIENNIK", "rok, numer_dok, id, uwagi, notatki, opis_kdbr",
                    "2024, 'B/1', 0, 'uwagi firmy B', 'notatka firmy B', 'opis firmy B'");

    ASSERT_GT(OTWORZZBIOR("DZIENNIK", Wartosc(0), false), 0);
    EXPECT_EQ(tekstyWierszy("DZIENNIK"), (std::vector<std::string>{"A/1|uwagi pierwsza|notatka pierwsza|opis pierwsza",
                                                                   "A/2|uwagi druga|notatka druga|opis druga"}));
    // A copy into the register carries the source row's own texts.
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(2);
    ASSERT_EQ(RTRIM(o.pole("NUMER_DOK").jakoTekst()), "A/2");
    ASSERT_TRUE(FunkcjeKsiegowe::copyRecord("DZIENNIK", "WPISY", true));
    ZAMKNIJZBIOR();
    ASSERT_GT(OTWORZZBIOR("WPISY", Wartosc(0), false), 0);
    EXPECT_EQ(tekstyWierszy("WPISY"), (std::vector<std::string>{"A/2|uwagi druga|notatka druga|opis druga"}));
    ZAMKNIJZBIOR();
    // The other year's row reads its own, not the first row of the ID.
    ASSERT_GT(OTWORZZBIOR(k.plik("DZIENNIK", 2023).string(), Wartosc(0), false), 0);
    EXPECT_EQ(tekstyWierszy("DZIENNIK"), (std::vector<std::string>{"A/2023|uwagi z 2023|notatka z 2023|opis z 2023"}));
    ZAMKNIJZBIOR();
}

TEST(TekstyDokumentuSql, EachWarehouseLineReadsItsOwnTexts)
{
    WYMAGA_SERWERA_SQL();
    KorzenDokumentow k(2024);
    const auto linia = [](const char* nazwa, int id) {
        return Wiersz{{"ROK", 2024}, {"ID", id}, {"NAZWA", nazwa}, {"OPIS", std::string("opis ") + nazwa}};
    };
    k.tabela("OBROTYT", 2024, {linia("Gwozdzie", 5), linia("Sruby", 0), linia("Nity", 0)});
    TabeleNaSerwerzeTestowym serwer({"OBROTYT"});
    ASSERT_EQ(serwer.przenies(), "");
    obcyWierszPrzed("OBROTYT", "rok, id, nazwa, opis", "2024, 5, 'Towar firmy B', 'opis firmy B'");

    ASSERT_GT(OTWORZZBIOR("OBROTYT", Wartosc(0), false), 0);
    std::vector<std::string> w;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin())
        w.push_back(RTRIM(FunkcjeMagazynu::NAZWA()) + "|" + RTRIM(FunkcjeMagazynu::OPIS(std::nullopt, "OBROTYT")));
    ZAMKNIJZBIOR();
    EXPECT_EQ(w, (std::vector<std::string>{"Gwozdzie|opis Gwozdzie", "Sruby|opis Sruby", "Nity|opis Nity"}));
}

} // namespace testy_teksty_dokumentu_sql
