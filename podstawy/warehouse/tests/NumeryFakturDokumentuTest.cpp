// Invoice and receipt numbers of documents as booked, the corrected invoice's number and
// date, the number of a corrected warehouse document, the type text of a header and the
// deposit of a document's lines.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_numery_faktur_dokumentu {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

const Data marzec5(2024, 3, 5);

Wiersz dokument(const char* symbol, double miesiac, double numer, Wiersz pola = {})
{
    Wiersz w{{"ROK", 2024}, {"SYMBOL", symbol}, {"MIESIAC", miesiac}, {"NUMER", numer}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

Wiersz korekta(const char* symbol, double numer, const char* ksymbol, double kmiesiac, double knumer)
{
    return dokument(symbol, 0, numer,
                    {{"KROK", 2024}, {"KSYMBOL", ksymbol}, {"KMIESIAC", kmiesiac}, {"KNUMER", knumer}});
}

// Records: 1 FA 1, 2 KFA 2 (of FA 1), 3 PZ 17/03, 4 KPZ 5 (of PZ 17/03), 5 KFA 6 (of a
// deleted FA 99), 6 PA 7 (a receipt numbered in FAKTURA), 7 KFA 8 (of KFA 2).
void dokumentyNumerow(KorzenMagazynu& k)
{
    k.tabela("OBROTYD",
             {dokument("FA ", 0, 1, {{"FAKTURA", "12/2024"}, {"DATA_FAKT", marzec5}}), korekta("KFA", 2, "FA ", 0, 1),
              dokument("PZ ", 3, 17), korekta("KPZ", 5, "PZ ", 3, 17), korekta("KFA", 6, "FA ", 0, 99),
              dokument("PA ", 0, 7, {{"LPARA", true}, {"FAKTURA", "17"}, {"DATA_FAKT", marzec5}}),
              korekta("KFA", 8, "KFA", 0, 2)});
}

} // namespace

TEST(NumeryFakturDokumentu, BookedInvoiceNumberInEachMode)
{
    KorzenMagazynu k;
    struct Przypadek {
        Wartosc sposob;
        const char* symbol;
        bool samNumer;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {0, "FA ", false, "12/2024"},
        {1, "FA ", false, "FA 12/2024"},
        {2, "FA ", false, "FA12/2024"},
        {5, "FA ", false, "12/2024"},
        {Wartosc(), "FA ", false, "12/2024"},
        {1, "KPA", false, "KPA 12/2024"},
        {2, "FA+", false, "FA+12/2024"},
        // Not an invoice symbol, or the number standing alone: the blank stays in front.
        {1, "WZ ", false, " 12/2024"},
        {1, "FA ", true, " 12/2024"},
        {2, "WZ ", false, "12/2024"},
    };
    for (const auto& p : przypadki) {
        KorzenMagazynu::firma({{"nSposobKsiegowaniaFakturyZMagazynu", p.sposob}});
        EXPECT_EQ(wywolaj("numerFaktury", {"12/2024", p.symbol, p.samNumer}).tekst(), p.wynik)
            << p.sposob.jakoLiczba() << " " << p.symbol;
    }
    // The number is never trimmed (mode 2 still set).
    EXPECT_EQ(wywolaj("numerFaktury", {" 12 ", "FA ", false}).tekst(), "FA 12 ");
    EXPECT_EQ(wywolaj("numerFakturyKSeF", {"1234567890-20240305-ABCDEF-01"}).tekst(), "1234567890-20240305-ABCDEF-01");
}

TEST(NumeryFakturDokumentu, CorrectedInvoiceNumberAndDate)
{
    KorzenMagazynu k;
    KorzenMagazynu::firma({{"nSposobKsiegowaniaFakturyZMagazynu", 1}});
    dokumentyNumerow(k);
    struct Przypadek {
        std::uint32_t rekord;
        const char* numer;
        Data data;
        const char* numerKorygowanego;
    };
    const Przypadek przypadki[] = {
        {2, "FA 12/2024", marzec5, "FA 12/2024"},
        // The corrected invoice has been deleted.
        {5, "", Data(), ""},
        // A warehouse document: its full number; no invoice number of its own.
        {4, " ", Data(), "PZ 17/03/2024"},
        // A correction of a correction: the booked number of KFA 2, which has no number.
        {7, "KFA", Data(), "KFA"},
    };
    for (const auto& p : przypadki) {
        k.stanNa("OBROTYD", p.rekord);
        EXPECT_EQ(RTRIM(wywolaj("numerFakturyKorygowanej").tekst()), RTRIM(p.numer)) << p.rekord;
        EXPECT_EQ(wywolaj("dataFakturyKorygowanej").jakoData(), p.data) << p.rekord;
        EXPECT_EQ(RTRIM(wywolaj("numerDokumentuKorygowanego").tekst()), RTRIM(p.numerKorygowanego)) << p.rekord;
        // The caller's row is current again.
        EXPECT_EQ(biezacyObszar().pole("SYMBOL").jakoTekst().substr(0, 1), "K") << p.rekord;
        ZAMKNIJZBIOR();
    }
    // By key, while another row is current: the header is looked up.
    k.stanNa("OBROTYD", 3);
    EXPECT_EQ(RTRIM(wywolaj("numerFakturyKorygowanej", {2024, "KFA", 0, 2}).tekst()), "FA 12/2024");
    EXPECT_EQ(wywolaj("dataFakturyKorygowanej", {2024, "KFA", 0, 2}).jakoData(), marzec5);
    EXPECT_EQ(wywolaj("numerFakturyKorygowanej", {2024, "KFA", 0, 77}).tekst(), "");
    EXPECT_EQ(biezacyObszar().pole("NUMER").jakoLiczba(), 17);
    ZAMKNIJZBIOR();
}

TEST(NumeryFakturDokumentu, ReceiptNumberAndDate)
{
    KorzenMagazynu k;
    dokumentyNumerow(k);
    k.stanNa("OBROTYD", 6);
    // A receipt keeps its number in FAKTURA, handed out as stored.
    EXPECT_EQ(RTRIM(wywolaj("numerParagonu").tekst()), "17");
    EXPECT_GT(wywolaj("numerParagonu").tekst().size(), 2u);
    EXPECT_EQ(wywolaj("numerParagonu", {" 5 "}).tekst(), "5");
    EXPECT_EQ(wywolaj("dataParagonu").jakoData(), marzec5);
    EXPECT_EQ(wywolaj("dataParagonu", {Data(2024, 4, 1)}).jakoData(), Data(2024, 4, 1));
    ZAMKNIJZBIOR();
    // Not a receipt: nothing taken from the invoice fields.
    k.stanNa("OBROTYD", 1);
    EXPECT_EQ(wywolaj("numerParagonu").tekst(), "");
    EXPECT_TRUE(wywolaj("dataParagonu").jakoData().pusta());
    ZAMKNIJZBIOR();
}

TEST(NumeryFakturDokumentu, TypeTextOfTheHeader)
{
    KorzenMagazynu k;
    struct Przypadek {
        const char* symbol;
        Wiersz flagi;
        const char* typ;
    };
    const std::vector<Przypadek> przypadki = {
        {"WZ ", {{"ZREALIZ", true}, {"LFAKT", true}}, "WZ-"},
        {"FA ", {{"FAKTURAT", "procedura marży"}, {"LFAKT", true}, {"LPARA", true}}, "FA Marża"},
        {"FA ", {{"LFAKT", true}, {"LPARA", true}}, "FA"},
        {"PA ", {{"LPARA", true}, {"LFISK", true}}, "PF"},
        {"PA ", {{"LPARA", true}}, "PA"},
        {"FZ ", {{"LFAKT_SF", true}}, "SF"},
        {"WZ ", {}, "WZ"},
        {"WZ+", {{"ZREALIZ", true}}, "WZ+"},
    };
    std::vector<Wiersz> wiersze;
    for (std::size_t i = 0; i < przypadki.size(); ++i)
        wiersze.push_back(dokument(przypadki[i].symbol, 0, static_cast<double>(i + 1), przypadki[i].flagi));
    k.tabela("OBROTYD", wiersze);
    for (std::size_t i = 0; i < przypadki.size(); ++i) {
        k.stanNa("OBROTYD", static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(wywolaj("typDokumentu").tekst(), przypadki[i].typ) << i + 1;
        ZAMKNIJZBIOR();
    }
}

TEST(NumeryFakturDokumentu, DepositOfTheLines)
{
    KorzenMagazynu k;
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "A"}, {"KAUCJA", 0.5}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"KAUCJA", 0.5}},
                       {{"MAGAZYN", "01 "}, {"INDEX", "C"}, {"KAUCJA", 0.33}}});
    auto linia = [](const char* symbol, double numer, const char* indeks, double ilosc) {
        return Wiersz{{"ROK", 2024},      {"SYMBOL", symbol}, {"MIESIAC", 0},  {"NUMER", numer},
                      {"MAGAZYN", "01 "}, {"INDEX", indeks},  {"ILOSC", ilosc}};
    };
    k.tabela("OBROTYT", {linia("FA ", 1, "A", 3), linia("FA ", 1, "B", 1.5), linia("FA ", 1, "X", 4),
                         linia("PZ ", 1, "A", 3), linia("KFA", 2, "A", -2), linia("WZ ", 3, "C", 1.5)});
    k.tabela("OBROTYD", {dokument("PZ ", 0, 40)});
    struct Przypadek {
        const char* symbol;
        double numer;
        double kaucja;
    };
    // 3 x 0.50 + 1.5 x 0.50, a line without a card gives none; a purchase receipt none; a
    // correction's returned packaging back; 1.5 x 0.33 = 0.495 rounds to 0.50.
    const Przypadek przypadki[] = {{"FA ", 1, 2.25}, {"PZ ", 1, 0}, {"KFA", 2, -1}, {"WZ ", 3, 0.5}, {"FA ", 9, 0}};
    k.stanNa("OBROTYD", 1);
    for (const auto& p : przypadki)
        EXPECT_EQ(wywolaj("kaucja", {2024, p.symbol, 0, p.numer}).liczba(), 0) << p.symbol << " no setting";
    KorzenMagazynu::ustawienia({{"KAUCJA", "T"}});
    for (const auto& p : przypadki)
        EXPECT_NEAR(wywolaj("kaucja", {2024, p.symbol, 0, p.numer}).liczba(), p.kaucja, 1e-9) << p.symbol;
    // The caller's row is current again.
    EXPECT_EQ(biezacyObszar().pole("NUMER").jakoLiczba(), 40);
    ZAMKNIJZBIOR();
}

} // namespace testy_numery_faktur_dokumentu
