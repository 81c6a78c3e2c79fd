// Stock, FIFO batches and last prices with OBROTYD and OBROTYT kept on a real PostgreSQL
// server (the throw-away cluster of the SQL tests): every answer over three years of history
// equals the answer from the years' files.

#include "warehouse/FunkcjeMagazynu.h"

#include "WynikiStanow.h"

#include "SerwerSqlTestowy.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "SkryptowanyRozmowca.h"

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"

#include <gtest/gtest.h>

namespace testy_stany_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {


} // namespace

TEST(StanySql, ServerTablesGiveTheAnswersOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenMagazynu k;
    historiaTowaru(k);
    KorzenMagazynu::ustawienia({{"SWOCKL", Data::dzis().rok() - 2 - 2023}});
    const std::vector<std::string> zPlikow = wynikiStanow();
    // A few answers that show the data were read at all.
    ASSERT_GT(zPlikow.size(), 60u);
    EXPECT_NE(std::find(zPlikow.begin(), zPlikow.end(), "-3 10 20230201 1"), zPlikow.end());
    EXPECT_NE(std::find(zPlikow.begin(), zPlikow.end(), "35 T"), zPlikow.end());

    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        const std::vector<std::string> zSerwera = wynikiStanow();
        EXPECT_EQ(zSerwera, zPlikow);
        // The walk reads the server's rows: with every quantity there cleared nothing is
        // rolled back any more.
        PolaczenieSql::biezace().wykonaj("UPDATE " + identyfikatorSql("OBROTYT") + " SET " + identyfikatorSql("ILOSC") +
                                         " = 0");
        EXPECT_EQ(RejestrKlas::instancja()
                      .wywolaj("FunkcjeMagazynu", "stan", std::vector<Wartosc>{"01 ", "A", Data(2022, 1, 31)})
                      .liczba(),
                  12);
    }
}

// The round trips to the server that one goods item's stock questions cost while the
// table holds `inne` lines of another goods item (2024): read only when the question is not
// limited to its own item's lines.
std::uint64_t poleceniaPytanOStan(int inne)
{
    KorzenMagazynu k;
    historiaTowaru(k);
    std::vector<Wiersz> obce;
    for (int i = 0; i < inne; ++i) {
        Wiersz w = ruch(2024, i % 3 ? "WZ " : "PZ ", 100 + i, Data(2024, 6, 1) + i % 180,
                        {{"ILOSC", 1}, {"CENA", 5}, {"STAWKAVAT", 22}}, 1000 + i);
        w[5].second = Wartosc("Z");
        obce.push_back(std::move(w));
    }
    k.tabela("OBROTYT", obce, 2024);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT"});
    SkryptowanyRozmowca rozmowca;
    EXPECT_EQ(serwer.przenies(), "");
    auto& rejestr = RejestrKlas::instancja();
    const std::uint64_t przed = PolaczenieSql::biezace().liczbaPolecen();
    // No position: every stock-moving line of A is rolled back from the card's 12 units; at a
    // date only the later ones.
    EXPECT_EQ(rejestr.wywolaj("FunkcjeMagazynu", "stan", std::vector<Wartosc>{"01 ", "A", Wartosc()}).liczba(), 0);
    EXPECT_EQ(rejestr.wywolaj("FunkcjeMagazynu", "stan", std::vector<Wartosc>{"01 ", "A", Data(2023, 12, 31)}).liczba(),
              16);
    // Without a position nothing is left to cover; at a late date the card's 12 units are.
    EXPECT_TRUE(
        partie(rejestr.wywolaj("FunkcjeMagazynu", "stanFifo", std::vector<Wartosc>{"01 ", "A", Wartosc()})).empty());
    EXPECT_EQ(partie(rejestr.wywolaj("FunkcjeMagazynu", "stanFifo",
                                     std::vector<Wartosc>{"01 ", "A", Data(2099, 12, 31)})),
              (std::vector<std::string>{"3 48 20220601 3", "8 16.26 20230501 4", "-2 16.26 20240301 3",
                                        "3 13.5 20240401 4"}));
    EXPECT_EQ(rejestr.wywolaj("FunkcjeMagazynu", "dostepnyStan", std::vector<Wartosc>{"01 ", "A"}).liczba(), 10);
    return PolaczenieSql::biezace().liczbaPolecen() - przed;
}

TEST(StanySql, StockQuestionsReadOnlyTheGoodsItemsLinesWithOrWithoutAPosition)
{
    WYMAGA_SERWERA_SQL();
    // Another item's history, small or large, costs the questions about A nothing: the server
    // is asked for A's lines only, so the round trips (pages of a walk among them) stay equal.
    const std::uint64_t male = poleceniaPytanOStan(5);
    const std::uint64_t duze = poleceniaPytanOStan(3000);
    EXPECT_EQ(duze, male);
}

namespace {

// Goods 01/D with `linii` lines of 2024 (a receipt "PZ " of 3 units, its own document, then two
// issues "WZ " of 1; every third receipt in EUR at 4.5, every fifth priced gross) and every
// tenth line another item's; the card's stock is what the lines leave.
struct DlugaHistoria {
    KorzenMagazynu k;
    std::vector<std::string> odpowiedzi;
    std::uint64_t polecenia = 0;

    explicit DlugaHistoria(int linii)
    {
        std::vector<Wiersz> linie, naglowki;
        double stan = 0;
        int numer = 0;
        for (int i = 0; i < linii; ++i) {
            const Data data = Data(2024, 1, 1) + i * 365 / linii;
            ++numer;
            if (i % 10 == 9) {
                Wiersz w = ruch(2024, "WZ ", numer, data, {{"ILOSC", 1}, {"CENA", 5}, {"STAWKAVAT", 22}}, i + 1);
                w[5].second = Wartosc("Z");
                linie.push_back(std::move(w));
                continue;
            }
            const bool przychod = i % 3 == 0;
            linie.push_back(ruch(2024, przychod ? "PZ " : "WZ ", numer, data,
                                 {{"ILOSC", przychod ? 3 : 1}, {"CENA", 10 + i % 7}, {"STAWKAVAT", 22}}, i + 1));
            linie.back()[5].second = Wartosc("D");
            stan += przychod ? 3 : -1;
            if (przychod) {
                Wiersz n = naglowekRuchu(2024, "PZ ", numer, data, {{"NAZWA_SKR", "K1"}});
                if (i % 9 == 0) n.insert(n.end(), {{"WALUTA", "EUR"}, {"KURS", 4.5}});
                if (i % 5 == 0) n.push_back({"CENA_BRT", true});
                naglowki.push_back(std::move(n));
            }
        }
        k.tabela("OBROTYT", linie, 2024);
        k.tabela("OBROTYD", naglowki, 2024);
        k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "D"}, {"TOWAR", true}, {"STAN", stan}, {"CENA_ZAK", 9}}});
    }

    // Stock at 2 January, in the middle of the year, at a line and at the year's end, and FIFO
    // at 2 January and 31 December: the answers, and the round trips they cost.
    void pytaj(int linii, bool serwer)
    {
        auto wywolaj = [](const char* m, std::vector<Wartosc> a) {
            return RejestrKlas::instancja().wywolaj("FunkcjeMagazynu", m, a);
        };
        const Wartosc wiersz{Wartosc(Data(2024, 1, 1) + (linii / 2) * 365 / linii), Wartosc(linii / 2 + 1.0)};
        const std::uint64_t przed = serwer ? PolaczenieSql::biezace().liczbaPolecen() : 0;
        odpowiedzi.clear();
        for (const Wartosc& p : {Wartosc(Data(2024, 1, 2)), Wartosc(Data(2024, 7, 1)), wiersz, Wartosc(Data(2024, 12, 31))})
            odpowiedzi.push_back(STRTRIM(wywolaj("stan", {"01 ", "D", p}).liczba()));
        for (const Data& d : {Data(2024, 1, 2), Data(2024, 12, 31)})
            for (const std::string& b : partie(wywolaj("stanFifo", {"01 ", "D", d})))
                odpowiedzi.push_back(b);
        polecenia = serwer ? PolaczenieSql::biezace().liczbaPolecen() - przed : 0;
    }
};

// The answers from the files and from the server, and the server's round trips.
std::pair<bool, std::uint64_t> naSerwerzeJakZPlikow(int linii)
{
    DlugaHistoria h(linii);
    h.pytaj(linii, false);
    const std::vector<std::string> zPlikow = h.odpowiedzi;
    EXPECT_GT(zPlikow.size(), 10u);
    TabeleNaSerwerzeTestowym serwer({"OBROTYD", "OBROTYT", "TOWAR"});
    SkryptowanyRozmowca rozmowca;
    EXPECT_EQ(serwer.przenies(), "");
    h.pytaj(linii, true);
    EXPECT_EQ(h.odpowiedzi, zPlikow) << linii << " linii";
    return {h.odpowiedzi == zPlikow, h.polecenia};
}

} // namespace

TEST(StanySql, APositionedQuestionAndFifoReadTheLinesByPagesNotOneByOne)
{
    WYMAGA_SERWERA_SQL();
    // Ten times the lines cost a few more pages of them (and of the receipts' headers), not a
    // round trip for every line or receipt.
    const auto [rowneMale, male] = naSerwerzeJakZPlikow(300);
    const auto [rowneDuze, duze] = naSerwerzeJakZPlikow(3000);
    EXPECT_TRUE(rowneMale && rowneDuze);
    EXPECT_LE(duze, male + 12) << "przy 300 liniach: " << male << ", przy 3000: " << duze;
}

} // namespace testy_stany_sql
