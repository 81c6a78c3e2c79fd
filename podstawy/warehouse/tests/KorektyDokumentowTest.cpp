// Correction documents on the year files: the correction symbols and type texts, the twins
// of an uncorrected invoice kept in step, the walks over a chain that crosses a year end, the
// line data, and the lines of a new correcting document, which start from each position's
// state after every earlier correction and are written whole or not at all.

#include "warehouse/FunkcjeMagazynu.h"

#include "KorektaZabita.h"
#include "LancuchKorekt.h"
#include "ZapisaneKorekty.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "UszkodzeniaZnacznika.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

namespace testy_korekty_dokumentow {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

const KluczMagazynowy FA1{2024, "FA ", 0, 1};
const KluczMagazynowy KFA1_2024{2024, "KFA", 0, 1};
const KluczMagazynowy KFA1_2025{2025, "KFA", 0, 1};
const KluczMagazynowy KFA2_2025{2025, "KFA", 0, 2};

std::string tekstKlucza(const std::optional<KluczMagazynowy>& k)
{
    if (!k) return "brak";
    return FunkcjeMagazynu::kluczDokumentu(k->rok, k->symbol, k->miesiac, k->numer);
}

// The numbers of a written line that the chain decides.
struct Oczekiwana {
    const char* indeks;
    double iloscRz, cena, rabatRz, stawka;
};

void sprawdzLinie(double rok, const char* symbol, double numer, const std::vector<Oczekiwana>& oczekiwane,
                  const Data& data)
{
    ASSERT_TRUE(
        XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", rok, symbol, 0.0, numer));
    std::size_t n = 0;
    while (XQLNEXT()) {
        ASSERT_LT(n, oczekiwane.size());
        const Oczekiwana& o = oczekiwane[n++];
        SCOPED_TRACE(o.indeks);
        ObszarRoboczy& a = biezacyObszar();
        EXPECT_EQ(ALLTRIM(a.pole("INDEX").jakoTekst()), o.indeks);
        EXPECT_DOUBLE_EQ(a.pole("ILOSC_RZ").jakoLiczba(), o.iloscRz);
        EXPECT_DOUBLE_EQ(a.pole("ILOSC").jakoLiczba(), 0);
        EXPECT_DOUBLE_EQ(a.pole("CENA").jakoLiczba(), o.cena);
        EXPECT_DOUBLE_EQ(a.pole("CENA_RZ").jakoLiczba(), o.cena);
        EXPECT_DOUBLE_EQ(a.pole("RABAT").jakoLiczba(), 0);
        EXPECT_DOUBLE_EQ(a.pole("RABAT_RZ").jakoLiczba(), o.rabatRz);
        EXPECT_DOUBLE_EQ(a.pole("STAWKAVAT").jakoLiczba(), o.stawka);
        EXPECT_DOUBLE_EQ(a.pole("STAWKA_RZ").jakoLiczba(), o.stawka);
        EXPECT_EQ(a.pole("DATA_DOK").jakoData(), data);
        EXPECT_EQ(a.pole("NAZWA").jakoTekst(), a.pole("NAZWA_RZ").jakoTekst());
        EXPECT_EQ(ALLTRIM(a.pole("GTU").jakoTekst()), "GTU_06");
        EXPECT_EQ(a.pole("OPIS").jakoTekst(), std::string("Opis pozycji ") + o.indeks + ": źdźbło");
        EXPECT_EQ(a.pole("OPIS_RZ").jakoTekst(), a.pole("OPIS").jakoTekst());
        EXPECT_DOUBLE_EQ(a.pole("CENA_WAZ").jakoLiczba(), 7.5);
    }
    XQLCLOSE();
    EXPECT_EQ(n, oczekiwane.size());
}

} // namespace

TEST(KorektyDokumentow, SymbolsAndTypeTexts)
{
    KorzenMagazynu k;
    for (const char* s : {"KFA", "KWZ", "KPA"})
        EXPECT_TRUE(FunkcjeMagazynu::korekta(std::string(s))) << s;
    for (const char* s : {"FA ", "WZ+", ""})
        EXPECT_FALSE(FunkcjeMagazynu::korekta(std::string(s))) << s;
    const std::pair<double, const char*> typy[] = {
        {1, "Korekta skutkująca w dacie ujęcia faktury pierwotnej"},
        {2, "Korekta skutkująca w dacie wystawienia faktury korygującej"},
        {3, "Korekta skutkująca w dacie innej, w tym gdy dla różnych pozycji faktury korygującej daty te są różne"},
        {0, ""},
        {4, ""},
        {2.5, ""}};
    for (const auto& [typ, tekst] : typy)
        EXPECT_EQ(FunkcjeMagazynu::typKorekty(typ), tekst) << typ;

    // Without an argument: the current row's SYMBOL and TYP_K.
    lancuchKorekt(k, false);
    k.stanNa("OBROTYD", 2);
    EXPECT_TRUE(wywolaj("korekta").jakoLogiczna());
    EXPECT_EQ(wywolaj("typKorekty").jakoTekst(), "Korekta skutkująca w dacie wystawienia faktury korygującej");
    k.stanNa("OBROTYD", 1);
    EXPECT_FALSE(wywolaj("korekta").jakoLogiczna());
    EXPECT_EQ(wywolaj("typKorekty").jakoTekst(), "");
}

TEST(KorektyDokumentow, TwinsFollowAnUncorrectedInvoiceOnly)
{
    struct Przypadek {
        const char* symbol;
        bool skorygowany;
        bool zmienia;
    };
    const Przypadek przypadki[] = {
        {"FA ", false, true}, {"RA ", false, true}, {"FA ", true, false}, {"WZ ", false, false}, {"FZ ", false, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.symbol) + (p.skorygowany ? " skorygowany" : ""));
        KorzenMagazynu k;
        k.tabela(
            "OBROTYT",
            {liniaKorekty(2024, p.symbol, 7, 1,
                          {{"CENA", 10},
                           {"CENA_RZ", 8},
                           {"ILOSC", 3},
                           {"ILOSC_RZ", 2},
                           {"RABAT", 5},
                           {"RABAT_RZ", 0},
                           {"STAWKAVAT", 23},
                           {"STAWKA_RZ", 8}}),
             liniaKorekty(
                 2024, p.symbol, 7, 2,
                 {{"CENA", 4}, {"CENA_RZ", 4}, {"ILOSC", 1}, {"ILOSC_RZ", 1}, {"STAWKAVAT", 23}, {"STAWKA_RZ", 23}})});
        std::vector<Wiersz> naglowki = {naglowekKorekty(2024, p.symbol, 7)};
        if (p.skorygowany)
            naglowki.push_back(naglowekKorekty(
                2025, "KFA", 1, {{"KROK", 2024}, {"KSYMBOL", p.symbol}, {"KMIESIAC", 0}, {"KNUMER", 7}}));
        k.tabela("OBROTYD", {naglowki[0]});
        k.tabela("OBROTYD", std::vector<Wiersz>(naglowki.begin() + 1, naglowki.end()), 2025);

        // Called on the header row, the key taken from it; the header stays selected.
        k.stanNa("OBROTYD");
        const int naglowek = SELECT();
        wywolaj("sprawdzDokumentKorygujacy");
        EXPECT_EQ(SELECT(), naglowek);
        EXPECT_EQ(ALLTRIM(biezacyObszar().pole("SYMBOL").jakoTekst()), ALLTRIM(p.symbol));

        k.stanNa("OBROTYT");
        ObszarRoboczy& a = biezacyObszar();
        EXPECT_DOUBLE_EQ(a.pole("CENA_RZ").jakoLiczba(), p.zmienia ? 10 : 8);
        EXPECT_DOUBLE_EQ(a.pole("ILOSC_RZ").jakoLiczba(), p.zmienia ? 3 : 2);
        EXPECT_DOUBLE_EQ(a.pole("RABAT_RZ").jakoLiczba(), p.zmienia ? 5 : 0);
        EXPECT_DOUBLE_EQ(a.pole("STAWKA_RZ").jakoLiczba(), p.zmienia ? 23 : 8);
        ZAMKNIJZBIOR();
    }
}

TEST(KorektyDokumentow, ALineAnotherHoldsKeepsItsTwins)
{
    KorzenMagazynu k;
    k.tabela("OBROTYT", {liniaKorekty(2024, "FA ", 7, 1, {{"CENA", 10}, {"CENA_RZ", 8}}),
                         liniaKorekty(2024, "FA ", 7, 2, {{"CENA", 6}, {"CENA_RZ", 5}})});
    k.stanNa("OBROTYT", 1);
    ASSERT_TRUE(RECLOCK()); // this area holds line 1
    FunkcjeMagazynu::sprawdzDokumentKorygujacy(2024, std::string("FA "), 0, 7);
    RECUNLOCK();
    k.stanNa("OBROTYT", 1);
    EXPECT_DOUBLE_EQ(biezacyObszar().pole("CENA_RZ").jakoLiczba(), 8);
    biezacyObszar().idzDo(2);
    EXPECT_DOUBLE_EQ(biezacyObszar().pole("CENA_RZ").jakoLiczba(), 6);
}

TEST(KorektyDokumentow, ChainWalksCrossTheYearEnd)
{
    KorzenMagazynu k;
    lancuchKorekt(k, true);
    EXPECT_TRUE(FunkcjeMagazynu::czyDokumentBylKorygowany(FA1));
    EXPECT_FALSE(FunkcjeMagazynu::czyDokumentBylKorygowany(KFA1_2024));
    const auto lancuch = FunkcjeMagazynu::ustalDokumentyDlaKorekty(FA1);
    ASSERT_EQ(lancuch.size(), 3u);
    EXPECT_EQ(tekstKlucza(lancuch[1]), tekstKlucza(KFA1_2024));
    EXPECT_EQ(tekstKlucza(lancuch[2]), tekstKlucza(KFA1_2025));
    EXPECT_EQ(FunkcjeMagazynu::ustalDokumentyDlaKorekty(KFA1_2025).size(), 1u);

    // Without the next year's folder its correction is not seen.
    std::filesystem::remove_all(k.korzen() / "2025");
    EXPECT_EQ(FunkcjeMagazynu::ustalDokumentyDlaKorekty(FA1).size(), 2u);

    // By name: a key of four values, the parts left out taken from the current row.
    k.stanNa("OBROTYD", 1);
    const Wartosc w = wywolaj("ustalDokumentyDlaKorekty");
    ASSERT_TRUE(w.jestTablica());
    ASSERT_EQ(w.tablica()->size(), 2u);
    const Tablica& drugi = *(*w.tablica())[1].tablica();
    EXPECT_DOUBLE_EQ(drugi[0].liczba(), 2024);
    EXPECT_EQ(drugi[1].jakoTekst(), "KFA");
    EXPECT_TRUE(wywolaj("czyDokumentBylKorygowany").jakoLogiczna());
}

TEST(KorektyDokumentow, PositionsAreFoundAlongTheChain)
{
    KorzenMagazynu k;
    lancuchKorekt(k, true);
    // A second correction of 2024 that adds a fifth line, after KFA 1/2024 in the year's order.
    std::vector<Wiersz> linie;
    for (double id = 131; const char* i : {"A", "B", "C", "D"})
        linie.push_back(liniaKorekty(2024, "KFA", 2, id++, zmiana(i, "x", 1, 1, 0, 23, 0, 1, 0, 23)));
    linie.push_back(liniaKorekty(2024, "KFA", 2, 135, zmiana("E", "Nowa", 0, 0, 0, 23, 1, 5, 0, 23)));
    k.tabela("OBROTYT", linie);
    k.tabela("OBROTYD", {naglowekKorekty(2024, "KFA", 2, korygujeFA1())});
    const KluczMagazynowy KFA2_2024{2024, "KFA", 0, 2};

    struct Przypadek {
        int pozycja;
        std::optional<KluczMagazynowy> pominiety;
        bool bezInnych;
        std::optional<KluczMagazynowy> wynik;
    };
    const Przypadek przypadki[] = {
        {2, std::nullopt, false, FA1},
        {3, std::nullopt, false, FA1},
        {4, std::nullopt, false, KFA1_2024},
        {5, std::nullopt, false, KFA2_2024},
        {6, std::nullopt, false, std::nullopt},
        {4, std::nullopt, true, std::nullopt},
        {0, std::nullopt, false, std::nullopt},
        // Passing over KFA 1/2024 skips the rest of 2024 (KFA 2) and goes on with 2025.
        {4, KFA1_2024, false, KFA1_2025},
        {5, KFA1_2024, false, std::nullopt},
        // Passing over KFA 2/2024: KFA 1/2024 came before it.
        {4, KFA2_2024, false, KFA1_2024},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.pozycja) + " / " + tekstKlucza(p.pominiety));
        EXPECT_EQ(tekstKlucza(FunkcjeMagazynu::ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu(
                      p.pozycja, FA1, p.pominiety, p.bezInnych)),
                  tekstKlucza(p.wynik));
    }

    // Asked for a line of a correcting document.
    EXPECT_EQ(tekstKlucza(FunkcjeMagazynu::ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie(3, KFA1_2025)),
              tekstKlucza(FA1));
    EXPECT_FALSE(FunkcjeMagazynu::ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie(4, KFA1_2025));
    EXPECT_FALSE(FunkcjeMagazynu::ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie(1, {2024, "KFA", 0, 9}));
    struct Wczesniej {
        int pozycja;
        KluczMagazynowy korygujacy;
        bool wynik;
    };
    const Wczesniej wczesniej[] = {{1, KFA1_2025, true},           {3, KFA1_2024, true},
                                   {4, KFA1_2025, true},  // KFA 1/2024 has it
                                   {4, KFA1_2024, true},  // KFA 1/2025 has it
                                   {5, KFA2_2024, false}, // only itself
                                   {5, KFA1_2024, false}, // KFA 2/2024, after it in 2024, is not looked at
                                   {1, {2024, "KFA", 0, 9}, false}};
    for (const auto& w : wczesniej)
        EXPECT_EQ(FunkcjeMagazynu::czyPozycjaBylaKorygowanaWWczesniejszychDokumentach(w.pozycja, w.korygujacy), w.wynik)
            << w.pozycja << " " << tekstKlucza(w.korygujacy);

    // By name: position, the corrected key, the key passed over, the flag.
    EXPECT_EQ(wywolaj("ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu",
                      {4, 2024, "FA ", 0, 1, 2024, "KFA", 0, 1})
                  .tablica()
                  ->at(0)
                  .liczba(),
              2025);
    EXPECT_TRUE(wywolaj("ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu",
                        {4, 2024, "FA ", 0, 1, Wartosc(), Wartosc(), Wartosc(), Wartosc(), true})
                    .jestNil());
    EXPECT_TRUE(wywolaj("czyPozycjaBylaKorygowanaWWczesniejszychDokumentach", {4, 2025, "KFA", 0, 1}).jakoLogiczna());
}

TEST(KorektyDokumentow, LineDataBeforeAndAfter)
{
    KorzenMagazynu k;
    lancuchKorekt(k, false);
    k.stanNa("OBROTYT", 5); // KFA 1/2024, line B: price 20 -> 18, discount 10 + 5
    const int obszar = SELECT();
    const DanePozycjiKorekty przed = FunkcjeMagazynu::danePozycjiDoKorekty();
    EXPECT_EQ(przed.cena, Dziesietna(20));
    EXPECT_EQ(przed.ilosc, Dziesietna(5));
    EXPECT_EQ(przed.rabat, Dziesietna(10));
    EXPECT_EQ(ALLTRIM(przed.nazwa), "Wiertło żółte");
    EXPECT_EQ(przed.opis, "Opis pozycji B: źdźbło");
    const DanePozycjiKorekty po = FunkcjeMagazynu::danePozycjiDoKorekty(false);
    EXPECT_EQ(po.cena, Dziesietna(18));
    EXPECT_EQ(po.ilosc, Dziesietna(0));
    EXPECT_EQ(po.rabat, Dziesietna(10)); // element 9 is RABAT_RZ in both modes
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(biezacyObszar().numerRekordu(), 5u);

    const Wartosc w = wywolaj("danePozycjiDoKorekty", {false});
    ASSERT_TRUE(w.jestTablica());
    ASSERT_EQ(w.tablica()->size(), 12u);
    EXPECT_EQ(ALLTRIM((*w.tablica())[1].jakoTekst()), "B");
    EXPECT_DOUBLE_EQ((*w.tablica())[5].liczba(), 18);
    EXPECT_DOUBLE_EQ((*w.tablica())[8].liczba(), 10);
    EXPECT_EQ((*w.tablica())[9].jakoTekst(), "Opis pozycji B: źdźbło");
    EXPECT_EQ(ALLTRIM((*w.tablica())[11].jakoTekst()), "GTU_06");
}

// The new correcting document starts every position from its state after the earlier
// corrections; a discount granted by a correction stays granted (B: 10 + 5 = 15 %), so each
// new line's value before the correction is the value after the last one.
TEST(KorektyDokumentow, NewCorrectionStartsFromTheChainsLastState)
{
    struct Przypadek {
        bool drugaKorekta;
        KluczMagazynowy nowy;
        std::vector<Oczekiwana> linie;
        std::vector<double> przed;
    };
    const Przypadek przypadki[] = {
        {false,
         KFA1_2025,
         {{"A", 8, 10, 0, 23}, {"B", 5, 18, 15, 23}, {"C", 2, 100, 0, 8}, {"D", 3, 7, 0, 23}},
         {80, 76.5, 200, 21}},
        {true,
         KFA2_2025,
         {{"A", 9, 10, 0, 23}, {"B", 5, 18, 15, 23}, {"C", 2, 100, 0, 8}, {"D", 3, 7, 0, 23}},
         {90, 76.5, 200, 21}},
    };
    const Data data(2025, 2, 3);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.drugaKorekta ? "two corrections before" : "one correction before");
        KorzenMagazynu k;
        lancuchKorekt(k, p.drugaKorekta);
        // The value after the last correction of line B, from that correction's own line.
        k.stanNa("OBROTYT", 5);
        EXPECT_DOUBLE_EQ(FunkcjeMagazynu::wartoscPoKorekcie(), 76.5);
        const int wybrany = SELECT();

        const WynikPozycjiKorygowanych w = FunkcjeMagazynu::dodajPozycjeKorygowane(p.nowy, FA1, data);
        ASSERT_TRUE(w.udane) << w.blad;
        ASSERT_EQ(w.pozycje.size(), 4u);
        EXPECT_EQ(w.pozycje[1].rabat, Dziesietna(15));
        EXPECT_EQ(w.pozycje[0].ilosc, Dziesietna(p.drugaKorekta ? 9 : 8));
        EXPECT_EQ(SELECT(), wybrany);
        sprawdzLinie(p.nowy.rok, "KFA", p.nowy.numer, p.linie, data);
        std::vector<double> przed;
        for (const ZapisanaPozycja& z : zapisanePozycje(p.nowy.rok, "KFA", p.nowy.numer))
            przed.push_back(z.przed);
        EXPECT_EQ(przed, p.przed);
    }
}

TEST(KorektyDokumentow, ByNameTheLinesComeBackAsLineData)
{
    KorzenMagazynu k;
    lancuchKorekt(k, true);
    const Wartosc w = wywolaj("dodajPozycjeKorygowane", {2025, "KFA", 0, 2, 2024, "FA ", 0, 1, Data(2025, 2, 3)});
    ASSERT_TRUE(w.jestTablica());
    ASSERT_EQ(w.tablica()->size(), 4u);
    const Tablica& b = *(*w.tablica())[1].tablica();
    EXPECT_DOUBLE_EQ(b[5].liczba(), 18);
    EXPECT_DOUBLE_EQ(b[8].liczba(), 15);
    EXPECT_EQ(zapisanePozycje(2025, "KFA", 2).size(), 4u);

    // A document without lines and corrections: nothing written, an empty array.
    const Wartosc pusty = wywolaj("dodajPozycjeKorygowane", {2025, "KFA", 0, 3, 2024, "FA ", 0, 99, Data(2025, 2, 3)});
    ASSERT_TRUE(pusty.jestTablica());
    EXPECT_TRUE(pusty.tablica()->empty());
    EXPECT_TRUE(zapisanePozycje(2025, "KFA", 3).empty());
}

// A line that cannot be written (here a quantity wider than the field once the corrections
// are added up) takes back the lines written before it: the caller learns of the failure and
// finds no half-filled document.
TEST(KorektyDokumentow, AFailedLineLeavesNoLineWritten)
{
    KorzenMagazynu k;
    k.tabela("OBROTYT",
             {liniaKorekty(2024, "FA ", 1, 1, pozycjaLancucha("A", "Pierwsza", 1, 10, 0, 23)),
              liniaKorekty(2024, "FA ", 1, 2, pozycjaLancucha("B", "Druga", 600000000, 1, 0, 23)),
              liniaKorekty(2024, "FA ", 1, 3, pozycjaLancucha("C", "Trzecia", 1, 10, 0, 23)),
              liniaKorekty(2024, "KFA", 1, 4, zmiana("A", "Pierwsza", 1, 10, 0, 23, 0, 10, 0, 23)),
              liniaKorekty(2024, "KFA", 1, 5, zmiana("B", "Druga", 600000000, 1, 0, 23, 600000000, 1, 0, 23))});
    k.tabela("OBROTYD", {naglowekKorekty(2024, "FA ", 1), naglowekKorekty(2024, "KFA", 1, korygujeFA1())});
    k.tabela("OBROTYT", {}, 2025);

    const WynikPozycjiKorygowanych w = FunkcjeMagazynu::dodajPozycjeKorygowane(KFA1_2025, FA1, Data(2025, 1, 2));
    EXPECT_FALSE(w.udane);
    EXPECT_TRUE(w.pozycje.empty());
    EXPECT_NE(w.blad.find("ILOSC_RZ"), std::string::npos) << w.blad;
    EXPECT_TRUE(zapisanePozycje(2025, "KFA", 1).empty());
    EXPECT_FALSE(
        wywolaj("dodajPozycjeKorygowane", {2025, "KFA", 0, 1, 2024, "FA ", 0, 1, Data(2025, 1, 2)}).jakoLogiczna());
    EXPECT_TRUE(zapisanePozycje(2025, "KFA", 1).empty());
}

// A line to be corrected whose number field holds a damaged form: the correction writes no line
// with a number read from it (no "ILOSC_RZ" of 0 made well-formed); it is refused, naming the
// table, the field and what it holds, and the document is left without lines.
TEST(KorektyDokumentow, ADamagedLineIsNeverCorrectedIntoANumber)
{
    const std::pair<const char*, std::string> przypadki[] = {{"ILOSC", "2x"},
                                                             {"CENA", "8.0.0"},
                                                             {"RABAT", "1e3"},
                                                             {"STAWKAVAT", std::string("\x01\x02", 2)},
                                                             {"ILOSC", "2 0"}};
    for (const auto& [pole, forma] : przypadki) {
        SCOPED_TRACE(std::string(pole) + " \"" + forma + "\"");
        KorzenMagazynu k;
        std::size_t szerokosc = 0;
        for (const PoleTabeli& p : Katalog::tabela("OBROTYT")->pola)
            if (p.nazwa == pole) szerokosc = static_cast<std::size_t>(p.dlugosc);
        Wiersz zla = liniaKorekty(2024, "FA ", 1, 2, pozycjaLancucha("B", "Druga", 2, 10, 0, 23));
        for (auto& [nazwa, wartosc] : zla)
            if (nazwa == pole)
                wartosc = Wartosc::uszkodzonaLiczba("", std::string(szerokosc - forma.size(), ' ') + forma);
        k.tabela("OBROTYT", {liniaKorekty(2024, "FA ", 1, 1, pozycjaLancucha("A", "Pierwsza", 1, 10, 0, 23)), zla});
        k.tabela("OBROTYD", {naglowekKorekty(2024, "FA ", 1)});
        k.tabela("OBROTYT", {}, 2025);
        const std::string widoczne = forma[0] == '\x01' ? "<01><02>" : forma;
        const std::string nazwane = "„" + widoczne + "” w tabeli „OBROTYT.DBF”, pole „" + pole + "”";
        try {
            const WynikPozycjiKorygowanych w =
                FunkcjeMagazynu::dodajPozycjeKorygowane(KFA1_2025, FA1, Data(2025, 1, 2));
            EXPECT_FALSE(w.udane);
            EXPECT_NE(w.blad.find(nazwane), std::string::npos) << w.blad;
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find(nazwane), std::string::npos) << b.tekst();
        }
        EXPECT_TRUE(zapisanePozycje(2025, "KFA", 1).empty());
    }
}

// A correction killed at any line it writes, or at any moment, leaves its document with none or
// all of its lines after the next start, and made again it never writes beside another's lines.
TEST(KorektyDokumentow, ACorrectionKilledAnywhereHoldsNoneOrAllOfItsLines)
{
    KorzenMagazynu k(2025);
    fakturaDoKorekty(k);
    korektyZabite([] { PULAZBIOROW().zamknijWszystkie(); }, 45, 20, false);
}

// A correction killed after its fifth line leaves its marker; damaged in every way a marker
// can be, it is set aside at the start and told, the lines it names left as they are, and the
// next correction no longer waits on it; one the start can still act on (read-only) is taken
// back.
TEST(KorektyDokumentow, AMarkerThatCannotBeActedOnIsSetAsideWithTheLinesItNamesAsTheyAre)
{
    namespace fs = std::filesystem;
    for (const UszkodzenieZnacznika& u : uszkodzeniaZnacznika()) {
        SCOPED_TRACE(u.opis);
        KorzenMagazynu k(2025);
        fakturaDoKorekty(k);
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_EQ(korektaWDziecku(1 + 2 * 5), -1);
        const fs::path plik = DopisanieWierszyDokumentu::plikZnacznika();
        const std::vector<std::string> cala = calaKorekta();
        const std::vector<std::string> piec(cala.begin(), cala.begin() + 5);
        ASSERT_EQ(linieKorekty(), piec);
        u.uszkodz(plik);
        const std::string tresc = fs::is_regular_file(plik) ? czytajPlik(plik) : std::string();
        {
            KomunikatyStartu komunikaty;
            EXPECT_TRUE(DopisanieWierszyDokumentu::dokonczPrzerwane());
            ASSERT_EQ(komunikaty.pokazane.size(), 1u);
            const Komunikat& m = komunikaty.pokazane[0];
            if (*u.powod) {
                EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie));
                EXPECT_EQ(m.tekst, tekstOdlozonego(plik, u.powod));
            } else {
                EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie));
                EXPECT_EQ(m.tekst,
                          "Wycofano przerwane dopisywanie pozycji dokumentu KFA 1/2025: usunięto 5 z 8 pozycji.");
            }
        }
        if (*u.powod) {
            // Set aside whole, the lines it names left as they are (nothing proves them).
            EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
            const fs::path odlozony = plikOdlozonego(plik);
            EXPECT_TRUE(fs::exists(fs::symlink_status(odlozony)));
            if (!tresc.empty()) {
                EXPECT_EQ(czytajPlik(odlozony), tresc);
            }
            EXPECT_EQ(linieKorekty(), piec);
            // Met by the next append itself (no start between): set aside there and told; the
            // append no longer waits on it.
            przywrocOdlozony(plik);
            KomunikatyStartu komunikaty;
            const auto znowu = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), fakturaFA1(), dataKorekty());
            ASSERT_FALSE(komunikaty.pokazane.empty());
            EXPECT_EQ(komunikaty.pokazane[0].tekst, tekstOdlozonego(plik, u.powod));
            EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
            EXPECT_EQ(znowu.blad.find(plik.string()), std::string::npos) << znowu.blad;
            EXPECT_EQ(linieKorekty(), piec);
            continue;
        }
        const auto znowu = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), fakturaFA1(), dataKorekty());
        {
            EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
            EXPECT_TRUE(znowu.udane) << znowu.blad;
            EXPECT_EQ(linieKorekty(), calaKorekta());
        }
    }
}

// A correction of another year than the accounting year's is taken back in its own year's
// table; a marker that cannot be written leaves the correction unwritten.
TEST(KorektyDokumentow, AMarkerOfAnotherYearIsActedOnInThatYearAndOneNotWrittenWritesNothing)
{
    namespace fs = std::filesystem;
    KorzenMagazynu k(2025);
    fakturaDoKorekty(k);
    const KluczMagazynowy kfa2024{2024, "KFA", 0, 2};
    PULAZBIOROW().zamknijWszystkie();
    ASSERT_EQ(korektaWDziecku(1 + 2 * 3, std::nullopt, kfa2024), -1);
    ASSERT_EQ(linieKorekty(kfa2024).size(), 3u);
    {
        KomunikatyStartu komunikaty;
        EXPECT_TRUE(DopisanieWierszyDokumentu::dokonczPrzerwane());
        ASSERT_EQ(komunikaty.pokazane.size(), 1u);
        EXPECT_EQ(komunikaty.pokazane[0].tekst,
                  "Wycofano przerwane dopisywanie pozycji dokumentu KFA 2/2024: usunięto 3 z 8 pozycji.");
    }
    EXPECT_TRUE(linieKorekty(kfa2024).empty());
    EXPECT_FALSE(fs::exists(DopisanieWierszyDokumentu::plikZnacznika()));

    // The marker's file cannot be made (a folder stands where it is written first).
    const fs::path nowy = DopisanieWierszyDokumentu::plikZnacznika().string() + ".nowy";
    fs::create_directories(nowy / "w-srodku");
    const auto w = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), fakturaFA1(), dataKorekty());
    EXPECT_FALSE(w.udane);
    EXPECT_TRUE(w.pozycje.empty());
    EXPECT_EQ(w.blad, "Nie dopisano pozycji dokumentu KFA 1/2025: nie można zapisać pliku \"" +
                          DopisanieWierszyDokumentu::plikZnacznika().string() + "\".");
    EXPECT_TRUE(linieKorekty().empty());
    fs::remove_all(nowy);
    EXPECT_TRUE(FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), fakturaFA1(), dataKorekty()).udane);
    EXPECT_EQ(linieKorekty(), calaKorekta());
}

// The start's take-back killed at each of its steps (each line taken back, the marker
// removed) is finished by the start after it: the correction ends with none of its lines.
TEST(KorektyDokumentow, ATakeBackKilledAtEachStepIsFinishedByTheNextStart)
{
    KorzenMagazynu k(2025);
    fakturaDoKorekty(k);
    int zabitych = 0;
    for (int krok = 1;; ++krok) {
        SCOPED_TRACE("start zabity w kroku " + std::to_string(krok));
        usunLinieKorekty();
        PULAZBIOROW().zamknijWszystkie();
        // Five lines written, the sixth appended blank.
        ASSERT_EQ(korektaWDziecku(1 + 2 * 5 + 1), -1);
        ASSERT_EQ(linieKorekty().size(), 5u);
        PULAZBIOROW().zamknijWszystkie();
        if (startWDziecku(krok) != -1) break;
        ++zabitych;
        KomunikatyStartu komunikaty;
        DopisanieWierszyDokumentu::dokonczPrzerwane();
        for (const Komunikat& m : komunikaty.pokazane)
            EXPECT_EQ(m.tekst.rfind("Wycofano przerwane dopisywanie pozycji dokumentu KFA 1/2025: usunięto ", 0), 0u)
                << m.tekst;
        EXPECT_TRUE(linieKorekty().empty());
        EXPECT_FALSE(std::filesystem::exists(DopisanieWierszyDokumentu::plikZnacznika()));
        // No blank record is left past the invoice's lines either: the next correction is whole.
        const auto w = FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), fakturaFA1(), dataKorekty());
        EXPECT_TRUE(w.udane) << w.blad;
        EXPECT_EQ(linieKorekty(), calaKorekta());
    }
    // five lines taken back and the marker removed (the sixth, appended blank, stands deleted)
    EXPECT_EQ(zabitych, 6);
}

} // namespace testy_korekty_dokumentow
