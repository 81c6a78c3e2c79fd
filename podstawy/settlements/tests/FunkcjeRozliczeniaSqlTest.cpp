// The settlement sums with the accounting, payment and warehouse tables kept on a real
// PostgreSQL server (the throw-away cluster of the SQL tests): the same documents give the
// same values, payments and correction chains as from the years' files.

#include "settlements/FunkcjeRozliczenia.h"

#include "DaneRozliczen.h"
#include "DaneTerminarza.h"

#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"

#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"

#include <gtest/gtest.h>

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

std::vector<double> wyniki()
{
    std::vector<double> w;
    for (const auto& [skrot, numer] : std::vector<std::pair<const char*, const char*>>{
             {"ABC", "FV 1"}, {"EUROX", "FV 2"}, {"HUNG", "FV 3"}, {"BRAK", "FV 4"}, {"WNT", "FV 5"}}) {
        const KluczRozliczenia k = klucz(skrot, numer);
        std::optional<std::string> waluta;
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(k, &waluta).liczba());
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuWWalucie(k).liczba());
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuDokumentuTylkoZaksiegowana(k).liczba());
        w.push_back(FunkcjeRozliczenia::zaplaconoZaDokument(k).liczba());
        w.push_back(FunkcjeRozliczenia::zaplaconoZaDokumentWWalucie(k).liczba());
        w.push_back(FunkcjeRozliczenia::doZaplatyDokument(k).liczba());
        w.push_back(FunkcjeRozliczenia::typRozliczeniaDokumentu(k));
        w.push_back(FunkcjeRozliczenia::walutaDokumentu(k).size());
        const auto [netto, brutto] = FunkcjeRozliczenia::wartoscNettoBruttoDokumentuWWalucie(k);
        w.push_back(netto.liczba());
        w.push_back(brutto.liczba());
    }
    for (const auto& [rok, numer] : std::vector<std::pair<int, double>>{{2024, 11}, {2024, 12}, {2025, 1}, {2025, 2}}) {
        w.push_back(FunkcjeRozliczenia::wartoscRozrachunkuZPoprzednichFaktur(rok, "KFA", 0, numer).liczba());
        w.push_back(FunkcjeRozliczenia::zaplaconoZPoprzednichFaktur(rok, "KFA", 0, numer).liczba());
    }
    return w;
}

} // namespace

TEST(FunkcjeRozliczeniaSql, ServerTablesGiveTheSumsOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyRozliczen(k);
    lancuchKorekt(k);
    const std::vector<double> zPlikow = wyniki();
    // the hand-worked figures of the file tests hold here too
    ASSERT_EQ(zPlikow[10], 300);
    ASSERT_EQ(zPlikow[13], 172);

    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        EXPECT_EQ(wyniki(), zPlikow);
    }
}

namespace {

std::vector<std::vector<std::string>> terminarze()
{
    KorzenMagazynu::firma({{"iloscPrzedstawicieli", 2}});
    const Data lut29(2024, 2, 29), mar31(2024, 3, 31);
    std::vector<std::vector<std::string>> t;
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", lut29)));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("", mar31)));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci()));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci("DOST")));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("", mar31)));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci("KLI")));
    t.push_back(opisTerminarza(FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci()));
    return t;
}

} // namespace

// A schedule as of a past date keeps a document paid since then on the server too, and the
// representative is found by invoice number, counterparty and year there as in the files.
TEST(FunkcjeRozliczeniaSql, SchedulesOnTheServerEqualThoseOfTheFiles)
{
    WYMAGA_SERWERA_SQL();
    KorzenRozliczen k;
    dokumentyTerminarza(k);
    const auto zPlikow = terminarze();
    ASSERT_EQ(zPlikow[0].size(), 4u);
    ASSERT_EQ(zPlikow[0][2], "FZ 2|200|0|0|0/1/0|KL"); // open on 29 February, paid on 5 March
    ASSERT_EQ(zPlikow[3].back(), "FZ 9|300|0|300|0/0/1|WH");

    TabeleNaSerwerzeTestowym serwer({"DZIENNIK", "WPISY", "ZAPLATK", "OBROTYD"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer.przenies(), "");
        EXPECT_EQ(terminarze(), zPlikow);
    }
}
