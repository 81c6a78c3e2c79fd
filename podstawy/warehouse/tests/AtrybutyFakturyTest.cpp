// The invoice print and list attributes over invoices of each kind: the original/copy caption,
// the promotion fund, the e-invoice settlement entries, the discount information, the GTU
// codes, the sales representative, final and simplified invoices and the list icon.

#include "warehouse/FunkcjeMagazynu.h"

#include "DokumentyMagazynu.h"

#include "BladWykonania.h"
#include "KSeF.h"
#include "Magazyn.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "TowaryWyroznione.h"
#include "WywolanieMagazynu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace testy_atrybuty_faktury {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Year and month are fixed at 2024 and 0, so the symbol and the number alone tell the documents of
// a test apart.
KluczMagazynowy klucz(const char* symbol, double numer)
{
    return {2024, symbol, 0, numer};
}

// MagDrukUstawieniaBiezace answering the given members.
void ustawieniaDruku(std::map<std::string, Wartosc> czlony)
{
    // A later call replaces the object set earlier, which lets a loop change the settings from
    // case to case.
    ZmiennePubliczne::ustaw("MagDrukUstawieniaBiezace",
                            Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::move(czlony)))));
}

// Removes the public variable when the test's scope ends, also when a failed assertion leaves it
// early, so the settings don't reach the next test.
struct UsunUstawieniaDruku {
    ~UsunUstawieniaDruku() { ZmiennePubliczne::usun("MagDrukUstawieniaBiezace"); }
};

} // namespace

TEST(AtrybutyFaktury, OriginalAndCopyCaption)
{
    KorzenMagazynu k;
    UsunUstawieniaDruku u;
    // tryb is what the settings object answers, numer the argument of the call and napis the
    // caption expected.
    struct Przypadek {
        Wartosc tryb;
        Wartosc numer;
        const char* napis;
    };
    // In mode 1 the number decides: 2 gives the original alone, 0 and 1 give both words. Modes 2,
    // 3 and 4 give the original, the copy and an empty caption. The mode may also be a text, as
    // "2" shows, and NIL for both gives the joint caption.
    const Przypadek przypadki[] = {{Wartosc(), Wartosc(), "Oryginał/Kopia"},   {Wartosc("2"), Wartosc(2), "Oryginał"},
                                   {Wartosc(1), Wartosc(1), "Oryginał/Kopia"}, {Wartosc(1), Wartosc(2), "Oryginał"},
                                   {Wartosc(1), Wartosc(0), "Oryginał/Kopia"}, {Wartosc(2), Wartosc(1), "Oryginał"},
                                   {Wartosc(3), Wartosc(1), "Kopia"},          {Wartosc(4), Wartosc(1), ""},
                                   {Wartosc(7), Wartosc(3), "Oryginał"}};
    for (const auto& p : przypadki) {
        ustawieniaDruku({{"DrukowanaFakturaOryginalKopia", p.tryb}});
        EXPECT_EQ(wywolaj("oryginalKopia", {p.numer}).jakoTekst(), p.napis)
            << p.tryb.jakoTekst() << " / " << p.numer.jakoTekst();
    }
    // With no settings object at all, and no argument either, the joint caption is still expected.
    // The guard above covers the case where the test does not get this far.
    ZmiennePubliczne::usun("MagDrukUstawieniaBiezace");
    EXPECT_EQ(FunkcjeMagazynu::oryginalKopia(), "Oryginał/Kopia");
}

TEST(AtrybutyFaktury, PromotionFundAndSettlementEntries)
{
    KorzenMagazynu k;
    KSeF::inicjalizujZmienne(); // the e-invoice library's classes, as at start-up
    const std::string rozszerzenie =
        "<KSeFEX><Rozliczenie>"
        "<RozliczenieObciazenia><Kwota>100.00</Kwota><Powod>Transport</Powod></RozliczenieObciazenia>"
        "<RozliczenieObciazenia><Kwota>20.50</Kwota><Powod>Ubezpieczenie</Powod></RozliczenieObciazenia>"
        "<RozliczenieOdliczenia><Kwota>30.00</Kwota><Powod>Rabat posprzedażny</Powod></RozliczenieOdliczenia>"
        "</Rozliczenie></KSeFEX>";
    // Both invoices have the same single line of 1234.56, so a difference in their fund can come
    // only from the description in their headers.
    k.tabela("OBROTYT", {linia("FA ", 1, pozycja("01 ", "A", 1, 1234.56, 0, 23)),
                         linia("FA ", 2, pozycja("01 ", "A", 1, 1234.56, 0, 23))});
    // The marker in FA 2 differs from that in FA 1 only by its capital F. FA 3 has an extension
    // without entries and FA 4 one that cannot be parsed.
    k.tabela("OBROTYD",
             {naglowek("FA ", 1, maj2024, {{"OPIS", "Sprzedaż %funduszPromocji% - źdźbło"}, {"KSEF_EX", rozszerzenie}}),
              naglowek("FA ", 2, maj2024, {{"OPIS", "Sprzedaż %FunduszPromocji%"}}),
              naglowek("FA ", 3, maj2024, {{"KSEF_EX", "<KSeFEX/>"}}),
              naglowek("FA ", 4, maj2024, {{"KSEF_EX", "nie jest to XML <"}})});
    // 1234.56 × 0.001 = 1.23456, rounded to 1.23; the rate of 0.002 given below makes it 2.46912,
    // so 2.47.
    EXPECT_DOUBLE_EQ(FunkcjeMagazynu::funduszPromocji(2024, std::string("FA "), 0, 1).liczba(), 1.23);
    EXPECT_DOUBLE_EQ(FunkcjeMagazynu::funduszPromocji(2024, std::string("FA "), 0, 1, std::nullopt, 0.002).liczba(),
                     2.47);
    // The marker is matched by case, so FA 2 has no fund of its own. A description passed in the
    // call takes the place of the stored one and brings the 1.23 back, while a document that does
    // not exist gives 0.
    EXPECT_DOUBLE_EQ(FunkcjeMagazynu::funduszPromocji(2024, std::string("FA "), 0, 2).liczba(), 0);
    EXPECT_DOUBLE_EQ(FunkcjeMagazynu::funduszPromocji(2024, std::string("FA "), 0, 2, "x %funduszPromocji%").liczba(),
                     1.23);
    EXPECT_DOUBLE_EQ(FunkcjeMagazynu::funduszPromocji(2024, std::string("FA "), 0, 9).liczba(), 0);

    // As the settlements ask: nothing but the current row's key.
    k.stanNa("OBROTYD", 1);
    // Remembered because both calls below look into other data: the selected area and its row must
    // be the same afterwards.
    const int wybrany = SELECT();
    EXPECT_DOUBLE_EQ(wywolaj("funduszPromocji").liczba(), 1.23);
    // Charges are added and deductions subtracted: 100.00 + 20.50 − 30.00 = 90.50.
    EXPECT_DOUBLE_EQ(wywolaj("wartoscZWezlaRozliczen").liczba(), 90.5);
    EXPECT_EQ(SELECT(), wybrany);
    EXPECT_DOUBLE_EQ(biezacyObszar().pole("NUMER").liczba(), 1);
    // An extension without entries (3) and a missing document (9) both give 0, unlike unreadable
    // data.
    for (double numer : {3.0, 9.0})
        EXPECT_DOUBLE_EQ(FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, numer).liczba(), 0)
            << numer;
    // Data that is no XML is no sum of 0: the document is named with what is wrong.
    try {
        FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, 4);
        // Reached only when the call returns normally, which would mean that the bad data passed
        // silently.
        ADD_FAILURE() << "an unreadable extension taken as no entries";
    } catch (const BladWykonania& b) {
        const std::string tekst = b.what();
        EXPECT_NE(tekst.find("dane e-faktury nie są poprawnym dokumentem XML"), std::string::npos) << tekst;
    }
}

// What is no entry of one amount is refused with the document named: an extension that is no
// XML, an entry without its amount, an entry with two.
TEST(AtrybutyFaktury, SettlementEntriesWithoutOneAmountAreNamed)
{
    KorzenMagazynu k;
    KSeF::inicjalizujZmienne();
    struct Przypadek {
        const char* rozszerzenie;
        const char* powod;
    };
    // The second extension lacks its closing root tag. In the last one the two amounts are
    // separated by a reason, so a duplicate must be found even when it does not directly follow
    // the first.
    const Przypadek przypadki[] = {
        {"nie jest to XML <", "dane e-faktury nie są poprawnym dokumentem XML"},
        {"<KSeFEX><RozliczenieObciazenia><Kwota>10.00</Kwota></RozliczenieObciazenia>", "poprawnym dokumentem XML"},
        {"<KSeFEX><RozliczenieObciazenia><Powod>A</Powod></RozliczenieObciazenia></KSeFEX>",
         "Brak kwoty w RozliczenieObciazenia"},
        {"<KSeFEX><RozliczenieObciazenia><Kwota>10.00</Kwota><Kwota>5.00</Kwota></RozliczenieObciazenia></KSeFEX>",
         "Więcej niż jedna kwota w RozliczenieObciazenia"},
        {"<KSeFEX><RozliczenieObciazenia><Kwota>10.00</Kwota><Powod>A</Powod><Kwota>5.00</Kwota>"
         "</RozliczenieObciazenia></KSeFEX>",
         "Więcej niż jedna kwota w RozliczenieObciazenia"},
    };
    std::vector<Wiersz> naglowki;
    // Case i becomes document i + 1 with its own invoice number, so a message naming a
    // neighbouring document would fail the check below.
    for (std::size_t i = 0; i < std::size(przypadki); ++i)
        naglowki.push_back(naglowek(
            "FA ", static_cast<double>(i + 1), maj2024,
            {{"FAKTURA", std::to_string(i + 1) + "/2024"}, {"KSEF_EX", std::string(przypadki[i].rozszerzenie)}}));
    k.tabela("OBROTYD", naglowki);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        SCOPED_TRACE(przypadki[i].rozszerzenie);
        try {
            FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, static_cast<double>(i + 1));
            ADD_FAILURE() << "taken as a sum";
        } catch (const BladWykonania& b) {
            const std::string tekst = b.what();
            // The symbol keeps its trailing space, so the first case must name "FA 1/2024".
            EXPECT_NE(tekst.find("FA " + std::to_string(i + 1) + "/2024"), std::string::npos) << tekst;
            EXPECT_NE(tekst.find(przypadki[i].powod), std::string::npos) << tekst;
        }
    }
}

// A settlement entry's amount is taken only as the e-invoice schema writes an amount: an
// optional minus, digits, and a point with one or two decimals. Anything else is refused with
// a message naming the document, never read as some other number or as 0.
TEST(AtrybutyFaktury, SettlementAmountsOnlyInTheSchemasFormat)
{
    KorzenMagazynu k;
    KSeF::inicjalizujZmienne();
    // Puts the tested amount into a deduction beside a fixed charge of 10.00, so the expected sum
    // is 10.00 minus the amount: "2.50" gives 7.50 and "-2.5" gives 12.50. An amount wrongly read
    // as 0 would show as 10.00.
    const auto wpis = [](const std::string& kwota) {
        return "<KSeFEX><RozliczenieObciazenia><Kwota>10.00</Kwota><Powod>A</Powod></RozliczenieObciazenia>"
               "<RozliczenieOdliczenia><Kwota>" +
               kwota + "</Kwota><Powod>B</Powod></RozliczenieOdliczenia></KSeFEX>";
    };
    struct Przypadek {
        const char* kwota;
        std::optional<double> wynik; // none: refused
    };
    // Whitespace around the amount is dropped, but whitespace inside it is refused, a no-break
    // space included. Comments, CDATA and instructions merely split the text, so "12", a comment
    // and ".50" read as 12.50 and give −2.50. A child element makes the amount invalid even when
    // its own text would be a good one.
    const Przypadek przypadki[] = {
        {"2.50", 7.50},
        {"2", 8.00},
        {"-2.5", 12.50},
        {" 0.05 ", 9.95},
        {"0", 10.00},
        {"1000.00", -990.0},
        {"0x1A", {}},
        {"1e3", {}},
        {"12,50", {}},
        {"1 000.00", {}},
        {"nan", {}},
        {"inf", {}},
        {"-inf", {}},
        {"1.234", {}},
        {"12.", {}},
        {".5", {}},
        {"+5", {}},
        {"--5", {}},
        {"", {}},
        {"5 zł", {}},
        {"12345678901234567.00", {}},
        {"1\u00a0000.00", {}},
        // The element's whole text, as XML reads it: comments, CDATA and instructions.
        {"12<!-- x -->.50", -2.50},
        {"12<![CDATA[.50]]>", -2.50},
        {"12<?p?>.50", -2.50},
        {"<![CDATA[ 7.25 ]]>", 2.75},
        {"&#49;2.50", -2.50},
        {"1<!-- a -->2<!-- b -->.<!-- c -->50", -2.50},
        {"\n\t12.50\r\n", -2.50},
        {"12 <!-- x --> .50", {}},
        {"12<!-- a --> <!-- b -->.50", {}},
        {"12<b/>.50", {}},
        {"<b>12.50</b>", {}},
        // The schema's pattern: no leading zeros, at most 16 digits (30 never run past the count).
        {"012.50", {}},
        {"00", {}},
        {"-012", {}},
        {"00.5", {}},
        {"-0", 10.00},
        {"0.00", 10.00},
        {"1234567.89", -1234557.89},
        {"123456789012345678901234567890", {}},
    };
    std::vector<Wiersz> naglowki;
    for (std::size_t i = 0; i < std::size(przypadki); ++i)
        naglowki.push_back(
            naglowek("FA ", static_cast<double>(i + 1), maj2024,
                     {{"FAKTURA", std::to_string(i + 1) + "/2024"}, {"KSEF_EX", wpis(przypadki[i].kwota)}}));
    k.tabela("OBROTYD", naglowki);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        const Przypadek& p = przypadki[i];
        // Names the amount in each failure, since the cases share the same checks.
        SCOPED_TRACE(std::string("kwota \"") + p.kwota + "\"");
        const double numer = static_cast<double>(i + 1);
        // A case with a result is finished here; the code after it expects the call to throw.
        if (p.wynik) {
            EXPECT_DOUBLE_EQ(FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, numer).liczba(),
                             *p.wynik);
            continue;
        }
        try {
            FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, numer);
            ADD_FAILURE() << "taken as an amount";
        } catch (const BladWykonania& b) {
            const std::string tekst = b.what();
            EXPECT_NE(tekst.find("FA " + std::to_string(i + 1) + "/2024"), std::string::npos) << tekst;
            EXPECT_NE(tekst.find("Nieprawidłowa kwota"), std::string::npos) << tekst;
            // The charge of 10.00 is valid, so the message must name the deduction as the node at
            // fault.
            EXPECT_NE(tekst.find("RozliczenieOdliczenia"), std::string::npos) << tekst;
        }
    }
}

// The reader gives every amount the schema allows exactly (its text beside the runtime's number),
// up to 16 digits of zloty; a sum past the range of the VAT arithmetic is refused with the
// document named, never rounded to another amount.
TEST(AtrybutyFaktury, SettlementAmountsOfUpTo18DigitsAreReadExactly)
{
    KorzenMagazynu k;
    KSeF::inicjalizujZmienne();
    struct Przypadek {
        const char* kwota;
        const char* dokladna;    // the exact amount the reader gives
        std::optional<double> suma; // the document's sum less 10.00 of the other node; none: refused
    };
    // The reader and the sum have different ranges: the first five amounts are read exactly, yet
    // their sums are refused. 99999999999.99 is the large one that still fits, with 10.00 −
    // 99999999999.99 = −99999999989.99. Short forms are brought to two decimals, and "-0" loses
    // its sign.
    const Przypadek przypadki[] = {
        {"123456789012345.67", "123456789012345.67", {}},
        {"9999999999999999.99", "9999999999999999.99", {}},
        {"-9999999999999999.99", "-9999999999999999.99", {}},
        {"1000000000000000", "1000000000000000.00", {}},
        {"9223372036854775.8", "9223372036854775.80", {}},
        {"99999999999.99", "99999999999.99", -99999999989.99},
        {"0.1", "0.10", 9.90},
        {"-0", "0.00", 10.00},
    };
    const auto wpis = [](const std::string& kwota) {
        return "<KSeFEX><RozliczenieObciazenia><Kwota>10.00</Kwota><Powod>A</Powod></RozliczenieObciazenia>"
               "<RozliczenieOdliczenia><Kwota>" +
               kwota + "</Kwota><Powod>B</Powod></RozliczenieOdliczenia></KSeFEX>";
    };
    std::vector<Wiersz> naglowki;
    for (std::size_t i = 0; i < std::size(przypadki); ++i)
        naglowki.push_back(
            naglowek("FA ", static_cast<double>(i + 1), maj2024,
                     {{"FAKTURA", std::to_string(i + 1) + "/2024"}, {"KSEF_EX", wpis(przypadki[i].kwota)}}));
    k.tabela("OBROTYD", naglowki);
    const Wartosc id[] = {Wartosc("RozliczenieOdliczenia")};
    // Asks the reader class directly, so that the reading of an amount is checked apart from the
    // summing done by wartoscZWezlaRozliczen.
    const Wartosc czytnik = RejestrKlas::instancja().wywolaj("KSeFEX", "forID", Argumenty(id));
    ASSERT_TRUE(czytnik.jestObiektem());
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        const Przypadek& p = przypadki[i];
        SCOPED_TRACE(std::string("kwota \"") + p.kwota + "\"");
        const Wartosc tekst[] = {Wartosc(wpis(p.kwota))};
        const Wartosc wpisy = czytnik.obiekt()->wyslij("loadKSeFNode", Argumenty(tekst));
        ASSERT_TRUE(wpisy.jestTablica());
        // The text also holds the charge, but the reader was made for the deduction node and must
        // give that one entry only.
        ASSERT_EQ(wpisy.tablica()->size(), 1u);
        const Tablica& w = *(*wpisy.tablica())[0].tablica();
        ASSERT_EQ(w.size(), 3u);
        // The text is the exact amount; the number beside it is only the nearest double. For
        // 9999999999999999.99 that double is 10000000000000000, so a sum taken from the number
        // would be wrong.
        EXPECT_EQ(w[2].jakoTekst(), p.dokladna);
        EXPECT_EQ(w[0].jakoLiczba(), std::strtod(p.dokladna, nullptr));
        const double numer = static_cast<double>(i + 1);
        if (p.suma) {
            // Compared as decimal text, so the sums must agree in every digit and no
            // floating-point tolerance applies.
            EXPECT_EQ(FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, numer).tekst(),
                      Dziesietna::zLiczby(*p.suma).tekst());
            continue;
        }
        try {
            // The result is kept so that a failure can show which amount was produced instead of
            // the refusal.
            const Dziesietna d = FunkcjeMagazynu::wartoscZWezlaRozliczen(2024, std::string("FA "), 0, numer);
            ADD_FAILURE() << "taken as " << d.tekst();
        } catch (const BladWykonania& b) {
            const std::string t = b.what();
            EXPECT_NE(t.find("FA " + std::to_string(i + 1) + "/2024"), std::string::npos) << t;
            EXPECT_NE(t.find("Liczba poza zakresem obliczeń VAT"), std::string::npos) << t;
        }
    }
}

TEST(AtrybutyFaktury, DiscountInformationFollowsTheDiscountsOfTheChain)
{
    KorzenMagazynu k;
    k.tabela("OBROTYT",
             {linia("FA ", 1, pozycja("01 ", "A", 1, 10, 0, 23)), linia("FA ", 2, pozycja("01 ", "A", 1, 10, 5, 23)),
              linia("KFA", 3, pozycja("01 ", "A", 0, 10, 0, 23)), linia("KFA", 4, pozycja("01 ", "A", 0, 10, 0, 23))});
    // KFA 3 points to the discounted FA 2 and KFA 4 to FA 1, which has no discount. Both
    // corrections have lines with discount 0, so only the document they correct can make their
    // answers differ. FA 5 has a header but no lines.
    k.tabela("OBROTYD",
             {naglowek("FA ", 1, maj2024), naglowek("FA ", 2, maj2024),
              naglowek("KFA", 3, maj2024, {{"KROK", 2024}, {"KSYMBOL", "FA "}, {"KMIESIAC", 0}, {"KNUMER", 2}}),
              naglowek("KFA", 4, maj2024, {{"KROK", 2024}, {"KSYMBOL", "FA "}, {"KMIESIAC", 0}, {"KNUMER", 1}}),
              naglowek("FA ", 5, maj2024)});
    // The settings and the result are general values, not bools, because NIL and a number are
    // among the cases.
    struct Przypadek {
        Wartosc drukuj, niezerowy;
        const char* symbol;
        double numer;
        Wartosc wynik;
    };
    const Przypadek przypadki[] = {
        {true, true, "FA ", 1, false}, // every discount 0
        {true, true, "FA ", 2, true},  // a discount
        {true, true, "KFA", 3, true},  // the corrected invoice has one
        {true, true, "KFA", 4, false}, // neither has one
        {true, true, "FA ", 5, false}, // no lines
        {true, true, "FA ", 9, false}, // no such document
        {true, false, "FA ", 1, true}, // all printed
        {false, false, "FA ", 2, false},
        {true, Wartosc(1), "FA ", 1, true}, // not a logical: no test
        {Wartosc(), false, "FA ", 1, Wartosc()},
    };
    for (const auto& p : przypadki) {
        KorzenMagazynu::firma({{"drukujRabat", p.drukuj}, {"drukujRabatNiezerowy", p.niezerowy}});
        const Wartosc w = FunkcjeMagazynu::drukujInformacjeORabacie(klucz(p.symbol, p.numer));
        // Checked apart from the logical value, so that a plain false cannot pass where NIL is
        // expected, as in the last case.
        EXPECT_EQ(w.jestNil(), p.wynik.jestNil()) << p.symbol << p.numer;
        if (!p.wynik.jestNil()) {
            EXPECT_EQ(w.jakoLogiczna(), p.wynik.jakoLogiczna()) << p.symbol << p.numer;
        }
    }
}

TEST(AtrybutyFaktury, GtuCodesOfTheLinesOrOfTheirGoods)
{
    KorzenMagazynu k;
    // Goods B have group 6 and goods D have none, so a blank code on a line can end either way.
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "B"}, {"GTU", 6}}, {{"MAGAZYN", "01 "}, {"INDEX", "D"}}});
    const auto gtu = [](const char* kod) { return Wiersz{{"GTU", kod}}; };
    auto l = [&](double numer, const char* indeks, const char* kod) {
        Wiersz w = pozycja("01 ", indeks, 1, 10, 0, 23);
        for (auto& p : gtu(kod))
            w.push_back(p);
        return linia("FA ", numer, w);
    };
    // Document 1 names group 6 three times: as "6", through goods B and as "06". The codes must
    // come out once each, in the two-digit form. In document 2 neither the goods without a group
    // nor the code "0" gives anything.
    k.tabela("OBROTYT", {l(1, "A", "6"), l(1, "B", ""), l(1, "C", "GTU_12"), l(1, "D", ""), l(1, "E", "06"),
                         l(2, "D", ""), l(2, "X", "0")});
    k.tabela("OBROTYD", {naglowek("FA ", 1, maj2024), naglowek("FA ", 2, maj2024)});
    EXPECT_EQ(FunkcjeMagazynu::GTU(klucz("FA ", 1)), (std::vector<std::string>{"GTU_06", "GTU_12"}));
    EXPECT_TRUE(FunkcjeMagazynu::GTU(klucz("FA ", 2)).empty());
    EXPECT_TRUE(FunkcjeMagazynu::GTU(klucz("FA ", 9)).empty());
    // A stored group of more digits than a group has is no group (never an int out of range).
    k.tabela("OBROTYT", {l(4, "A", "9999999999"), l(4, "C", "GTU_123"), l(4, "E", "13")});
    k.tabela("OBROTYD", {naglowek("FA ", 4, maj2024)});
    // "9999999999" and "GTU_123" are dropped without an error, and the valid "13" on another line
    // is still found.
    EXPECT_EQ(FunkcjeMagazynu::GTU(klucz("FA ", 4)), (std::vector<std::string>{"GTU_13"}));
    // Only the goods give the code.
    k.tabela("OBROTYT", {l(3, "B", "")});
    k.stanNa("OBROTYD");
    // The single line of document 3 has a blank code, so GTU_06 can come only from goods B in
    // TOWAR.
    const Wartosc w = wywolaj("GTU", {2024, "FA ", 0, 3});
    ASSERT_TRUE(w.jestTablica());
    ASSERT_EQ(w.tablica()->size(), 1u);
    EXPECT_EQ((*w.tablica())[0].jakoTekst(), "GTU_06");
    EXPECT_DOUBLE_EQ(biezacyObszar().pole("NUMER").liczba(), 1); // the caller's row
}

TEST(AtrybutyFaktury, SalesRepresentativeByCode)
{
    KorzenMagazynu k;
    // The names are stored with stray spaces, so the expected "Kowalczyk Łucja" shows that each
    // part is trimmed before the two are joined by one space.
    k.tabela("PRZEDHAN", {{{"PRZED_HAND", "JK"}, {"NAZWISKO", "Kowalczyk  "}, {"IMIE", " Łucja"}}});
    k.tabela("OBROTYD", {naglowek("FA ", 1, maj2024, {{"PRZED_HAND", "JK"}}),
                         naglowek("FA ", 2, maj2024, {{"PRZED_HAND", "ZZ"}})});
    EXPECT_EQ(FunkcjeMagazynu::przedstawicielHandlowy(std::string("JK")), "Kowalczyk Łucja");
    // A code without a row in PRZEDHAN is given back itself, so the print still shows something.
    EXPECT_EQ(FunkcjeMagazynu::przedstawicielHandlowy(std::string("NIEMA")), "NIEMA");
    k.stanNa("OBROTYD", 1);
    // Without an argument the code is the PRZED_HAND of the current OBROTYD row; moving to row 2
    // therefore changes the answer to its unknown code ZZ.
    EXPECT_EQ(wywolaj("przedstawicielHandlowy").jakoTekst(), "Kowalczyk Łucja");
    biezacyObszar().idzDo(2);
    EXPECT_EQ(ALLTRIM(wywolaj("przedstawicielHandlowy").jakoTekst()), "ZZ");
}

TEST(AtrybutyFaktury, FinalInvoiceSettlesAnAdvance)
{
    KorzenMagazynu k;
    Magazyn::inicjalizujZmienne(); // the warehouse module's classes, as at start-up
    auto z = [](const char* symbol, double numer, const char* indeks, const char* nazwa, double ilosc) {
        Wiersz w = pozycja("01 ", indeks, ilosc, 100, 0, 23);
        w.push_back({"NAZWA", nazwa});
        return linia(symbol, numer, w);
    };
    // FA 1 settles an advance with a negative line, FA 2 has an advance line of positive value, FZ
    // 3 a negative one on a purchase invoice, and FA 4 no advance at all.
    k.tabela("OBROTYT",
             {z("FA ", 1, "T", "Towar", 1), z("FA ", 1, "ZAL", "Rozliczenie zaliczki nr 3", -1),
              z("FA ", 2, "ZAL", "Zaliczka", 1), z("FZ ", 3, "ZAL", "Zaliczka", -1), z("FA ", 4, "T", "Towar", 1)});
    struct Przypadek {
        bool kartoteka;
        const char* magazyn;
        const char* symbol;
        double numer;
        bool wynik;
    };
    // Without the goods catalogue an advance is known by its name and a negative value. With the
    // catalogue the special item decides: FA 2 becomes final despite its positive value, while FA
    // 1 does not when no item is defined. The purchase invoice is not final either way.
    const Przypadek przypadki[] = {
        {false, "", "FA ", 1, true},   // a negative advance line
        {false, "", "FA ", 2, false},  // the same name, a positive value
        {false, "", "FZ ", 3, false},  // a purchase invoice
        {false, "", "FA ", 4, false},  // no advance
        {false, "", "FA ", 9, false},  // no lines
        {true, "01 ", "FA ", 2, true}, // the catalogue's advance item, whatever its value
        {true, "01 ", "FA ", 4, false}, {true, "01 ", "FZ ", 3, false},
        {true, "", "FA ", 1, false},    // no advance item defined
        {true, "02 ", "FA ", 2, false}, // another warehouse
    };
    for (const auto& p : przypadki) {
        KorzenMagazynu::firma({{"kartotekaTowarow", p.kartoteka}});
        // An empty warehouse also gives an empty index, which leaves the advance item undefined
        // for that case.
        KartotekaTowarowSpecjalnych::ustaw("Zaliczka", p.magazyn, *p.magazyn ? "ZAL" : "");
        EXPECT_EQ(wywolaj("fakturaKoncowa", {2024, p.symbol, 0, p.numer}).jakoLogiczna(), p.wynik)
            << p.kartoteka << " " << p.symbol << p.numer;
    }
    // The special item is set outside the fixture's tables, so it is cleared here for the tests
    // that follow.
    KartotekaTowarowSpecjalnych::ustaw("Zaliczka", "", "");
}

TEST(AtrybutyFaktury, SimplifiedInvoiceIsASmallFiscalisedReceiptWithNip)
{
    KorzenMagazynu k;
    struct Przypadek {
        const char* opis;
        Wiersz pola;
        bool wynik;
    };
    // A receipt that meets every condition, with its value exactly at the limit of 450. Each case
    // below changes one field of it, so a wrong answer points to one condition.
    const Wiersz paragon = {{"LPARA", true},        {"LFISK", true},    {"NIP", "7251801126"},
                            {"DATA_FAKT", maj2024}, {"WARTOSC_F", 450}, {"TYP_FAKT", 0}};
    // Only fields already present in the base row are replaced; a change to a field missing there
    // would be silently lost, so TYP_FAKT is listed in the base with 0.
    auto z = [&](Wiersz zmiany) {
        Wiersz w = paragon;
        for (auto& [pole, wartosc] : zmiany)
            for (auto& p : w)
                if (p.first == pole) p.second = wartosc;
        return w;
    };
    const Przypadek przypadki[] = {
        {"450.00", paragon, true},
        {"450.01", z({{"WARTOSC_F", 450.01}}), false},
        {"type 20", z({{"TYP_FAKT", 20}}), false},
        {"not fiscalised", z({{"LFISK", false}}), false},
        {"not a receipt", z({{"LPARA", false}}), false},
        {"no NIP", z({{"NIP", "   "}}), false},
        {"no invoice date", z({{"DATA_FAKT", Data()}}), false},
    };
    std::vector<Wiersz> naglowki;
    double n = 0;
    for (const auto& p : przypadki)
        naglowki.push_back(naglowek("PA ", ++n, maj2024, p.pola));
    k.tabela("OBROTYD", naglowki);
    // Starts the numbering again: both loops must count in step for each case to ask about its own
    // document.
    n = 0;
    for (const auto& p : przypadki)
        EXPECT_EQ(FunkcjeMagazynu::fakturaUproszczona(klucz("PA ", ++n)), p.wynik) << p.opis;
    // A key without a document gives false, not an error.
    EXPECT_FALSE(FunkcjeMagazynu::fakturaUproszczona(klucz("PA ", 99)));
    k.stanNa("OBROTYD", 1);
    EXPECT_TRUE(wywolaj("fakturaUproszczona").jakoLogiczna());
}

TEST(AtrybutyFaktury, ListIcon)
{
    KorzenMagazynu k;
    // Each variable holds its own name as its value, so the icon returned can be compared as text.
    for (const char* b : {"XbpBitmapNo", "XbpBitmapKsef", "XbpBitmapKsefOffline", "XbpBitmapPaperClip"})
        ZmiennePubliczne::ustaw(b, b);
    // The rows show the precedence: an e-invoice reference or the offline type wins over the
    // attachment that the same row also has. The paper clip appears only in row 3, which has
    // nothing but the attachment, and row 4 has none of these.
    k.tabela("OBROTYD", {naglowek("FA ", 1, maj2024, {{"KSEF_REF", "1234-ABC"}, {"ZALACZNIK", true}}),
                         naglowek("FA ", 2, maj2024, {{"KSEF_TYP", "OFF"}, {"ZALACZNIK", true}}),
                         naglowek("FA ", 3, maj2024, {{"ZALACZNIK", true}}), naglowek("FA ", 4, maj2024)});
    const char* oczekiwane[] = {"XbpBitmapKsef", "XbpBitmapKsefOffline", "XbpBitmapPaperClip", "XbpBitmapNo"};
    k.stanNa("OBROTYD");
    // Record numbers start at 1 and the array of expected names at 0, hence n − 1.
    for (std::uint32_t n = 1; n <= 4; ++n) {
        biezacyObszar().idzDo(n);
        EXPECT_EQ(wywolaj("ikona").jakoTekst(), oczekiwane[n - 1]) << n;
    }
    // A table without the e-invoice fields.
    k.tabela("OBROTYT", {linia("FA ", 1, {})});
    k.stanNa("OBROTYT");
    EXPECT_EQ(FunkcjeMagazynu::ikona().jakoTekst(), "XbpBitmapNo");
    // Public variables outlive the test body, so each one set above is removed again.
    for (const char* b : {"XbpBitmapNo", "XbpBitmapKsef", "XbpBitmapKsefOffline", "XbpBitmapPaperClip"})
        ZmiennePubliczne::usun(b);
}

} // namespace testy_atrybuty_faktury
