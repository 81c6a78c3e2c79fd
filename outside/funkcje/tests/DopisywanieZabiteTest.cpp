// An append (RECAPPEND, the fields, RECUNLOCK) killed before each of its writes in turn, on a
// table with index files, with and without a memo field, alone and under the table's file
// lock: the next open finds the rows before it, and the new row whole or not at all; never a
// blank live row nobody saved, in record order or in the index order.

#include "IndeksyTabel.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "Tekst.h"
#include "ZabicieWZapisie.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testy_dopisywanie_zabite {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::Zamykanie;
namespace fs = std::filesystem;

namespace {

struct Przypadek {
    const char* nazwa;
    bool memo;
    bool blokadaPliku; // the append inside a run of changes under the table's file lock
};

// The table's live rows as "NAZWA/KWOTA/OPIS", in record order and in the index's order.
std::pair<std::vector<std::string>, std::vector<std::string>> wiersze(bool memo)
{
    std::vector<std::string> wRekordach, wIndeksie;
    const auto wiersz = [&] {
        ObszarRoboczy& o = biezacyObszar();
        std::string w = RTRIM(o.pole("NAZWA").tekst()) + "/" + std::to_string(o.pole("KWOTA").liczba());
        if (memo) w += "/" + o.pole("OPIS").tekst();
        return w;
    };
    EXPECT_GT(OTWORZZBIOR("TOWARY", Wartosc(0)), 0);
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
        wRekordach.push_back(wiersz());
    ZAMKNIJZBIOR();
    EXPECT_GT(OTWORZZBIOR("TOWARY", Wartosc("NAZWA")), 0);
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin())
        wIndeksie.push_back(wiersz());
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    return {wRekordach, wIndeksie};
}

void dopiszTowar(const char* nazwa, double kwota, bool memo)
{
    ASSERT_TRUE(RECAPPEND());
    biezacyObszar().ustawPole("NAZWA", Wartosc(nazwa));
    biezacyObszar().ustawPole("KWOTA", Wartosc(kwota));
    if (memo) biezacyObszar().ustawPole("OPIS", Wartosc(std::string("opis ") + nazwa));
    RECUNLOCK();
}

// Three rows written before the append.
void przygotuj(const TymczasowyKorzen& k, bool memo)
{
    std::vector<PoleTabeli> pola{{"NAZWA", 'C', 20, 0}, {"KWOTA", 'N', 12, 2}};
    if (memo) pola.push_back({"OPIS", 'M', 10, 0});
    TabelaDbf::utworz(k.korzen / "2024" / "TOWARY.DBF", pola);
    ASSERT_GT(OTWORZZBIOR("TOWARY"), 0);
    for (const char* n : {"chleb", "masło", "ser"})
        dopiszTowar(n, 2.5, memo);
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
}

} // namespace

TEST(DopisywanieZabite, AnAppendKilledAtEachWriteLeavesTheRowWholeOrNone)
{
    const Przypadek przypadki[] = {
        {"no memo field", false, false},
        {"a memo field", true, false},
        {"no memo field, under the file lock", false, true},
        {"a memo field, under the file lock", true, true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        ustawTagiTabeli("TOWARY", {{"NAZWA", "NAZWA"}});
        const auto dopisanie = [&c] {
            if (OTWORZZBIOR("TOWARY") <= 0) throw 1;
            if (c.blokadaPliku) FORCEFILELOCK();
            testy::oznaczZapisy(testy::kPoczatekZapisow);
            dopiszTowar("mleko", 3.75, c.memo);
            if (c.blokadaPliku) FILEUNLOCK();
            testy::oznaczZapisy(testy::kKoniecZapisow);
        };
        std::vector<std::string> przed, calosc;
        int zapisow = 0;
        {
            TymczasowyKorzen k;
            Zamykanie z;
            przygotuj(k, c.memo);
            przed = wiersze(c.memo).first;
            const testy::PrzebiegZapisow w = testy::zabijPrzedZapisem(dopisanie, 0);
            if (!w.sledzony) GTEST_SKIP() << "the system does not let a test trace its child";
            ASSERT_EQ(w.kod, 0);
            zapisow = w.zapisow;
            calosc = wiersze(c.memo).first;
            ASSERT_EQ(calosc.size(), przed.size() + 1);
        }
        ASSERT_GE(zapisow, 3) << "the record, the count and the fields are written";
        for (int zabij = 1; zabij <= zapisow; ++zabij) {
            SCOPED_TRACE("killed before write " + std::to_string(zabij) + " of " + std::to_string(zapisow));
            TymczasowyKorzen k;
            Zamykanie z;
            przygotuj(k, c.memo);
            // (A run of changes under load may write its index pages at another moment: a child
            // that made fewer writes ends by itself, and its row must then be whole too.)
            const testy::PrzebiegZapisow w = testy::zabijPrzedZapisem(dopisanie, zabij);
            if (!w.zabity) {
                EXPECT_EQ(w.kod, 0);
            }
            const auto [wRekordach, wIndeksie] = wiersze(c.memo);
            EXPECT_TRUE(wRekordach == przed || wRekordach == calosc) << testing::PrintToString(wRekordach);
            std::vector<std::string> posortowane = wRekordach;
            std::sort(posortowane.begin(), posortowane.end());
            EXPECT_EQ(wIndeksie, posortowane) << "the index lists the live rows";
            // The next append goes on from there.
            ASSERT_GT(OTWORZZBIOR("TOWARY"), 0);
            dopiszTowar("jaja", 1.25, c.memo);
            ZAMKNIJZBIOR();
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            EXPECT_EQ(wiersze(c.memo).first.size(), wRekordach.size() + 1);
        }
    }
}

} // namespace testy_dopisywanie_zabite
