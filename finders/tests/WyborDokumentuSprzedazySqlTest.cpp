// The sales-document picker with OBROTYD on the PostgreSQL test server: the same rows as from
// the year's file for each symbol list, a symbol holding quotes among them, and the server's
// condition built with its values as escaped literals.

#include "WyborDokumentuSprzedazy.h"

#include "warehouse/KlasyMagazynu.h"

#include "Katalog.h"
#include "PomocTabel.h"
#include "ProstaPrzegladarka.h"
#include "SerwerSqlTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace testy_wybor_dokumentu_sprzedazy_sql {

using namespace jx;
using namespace jx::testy;

namespace {

std::vector<std::vector<std::string>> listy(WyborDokumentSprzedazy& okno)
{
    std::vector<std::vector<std::string>> wynik;
    const std::vector<std::vector<std::string>> filtry = {{"FA ", "WZ "}, {}, {"PA "}, {"\"'X"}, {"') OR 1=1 --"}};
    for (const auto& f : filtry) {
        okno.ustawFiltr(f);
        std::vector<std::string> w;
        for (int i = 1; i <= okno.Przegladarka->iloscWierszy(); ++i)
            w.push_back(ALLTRIM(okno.Przegladarka->tekst(i, 5)));
        std::sort(w.begin(), w.end());
        wynik.push_back(w);
    }
    return wynik;
}

} // namespace

TEST(WyborDokumentuSprzedazySql, ServerRowsAreThoseOfTheFile)
{
    WYMAGA_SERWERA_SQL();
    TymczasowyKorzen korzen;
    zainstalujOtwieranieTabel();
    podstawy::zarejestrujKlasyMagazynu();
    const auto p = korzen.korzen / "2024" / "OBROTYD.DBF";
    TabelaDbf::utworz(p, Katalog::tabela("OBROTYD")->pola);
    ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0);
    const std::vector<std::pair<const char*, const char*>> wiersze = {
        {"FA ", "F/1/2024"}, {"WZ ", "F/2/2024"}, {"WZ ", ""}, {"PA ", "P/4/2024"}, {"\"'X", "Q/5/2024"}};
    double numer = 0;
    for (const auto& [symbol, faktura] : wiersze) {
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(2024));
        biezacyObszar().ustawPole("SYMBOL", Wartosc(symbol));
        biezacyObszar().ustawPole("NUMER", Wartosc(++numer));
        biezacyObszar().ustawPole("FAKTURA", Wartosc(faktura));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();

    std::vector<std::vector<std::string>> zPliku;
    {
        QPointer<WyborDokumentSprzedazy> okno =
            new WyborDokumentSprzedazy(Wartosc(blokZ([](Argumenty) { return Wartosc(); })));
        zPliku = listy(*okno);
        EXPECT_EQ(okno->warunekSql, "");
        okno->destroy();
        QApplication::processEvents();
    }
    EXPECT_EQ(zPliku, (std::vector<std::vector<std::string>>{{"F/1/2024", "F/2/2024"},
                                                             {"F/1/2024", "F/2/2024", "P/4/2024", "Q/5/2024"},
                                                             {"P/4/2024"},
                                                             {"Q/5/2024"},
                                                             {}}));
    PULAZBIOROW().zamknijWszystkie();

    TabeleNaSerwerzeTestowym serwer({"OBROTYD"});
    SkryptowanyRozmowca rozmowca;
    ASSERT_EQ(serwer.przenies(), "");
    QPointer<WyborDokumentSprzedazy> okno =
        new WyborDokumentSprzedazy(Wartosc(blokZ([](Argumenty) { return Wartosc(); })));
    EXPECT_EQ(listy(*okno), zPliku);
    okno->ustawFiltr({"\"'X"});
    EXPECT_EQ(okno->warunekSql, " AND (SYMBOL='\"''X')AND FAKTURA<>''");
    okno->destroy();
    QApplication::processEvents();
}

} // namespace testy_wybor_dokumentu_sprzedazy_sql
