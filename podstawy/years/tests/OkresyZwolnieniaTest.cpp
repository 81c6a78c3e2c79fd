// Exemption periods of a partner: the XML text of OKR_ZWOL written and read back, and
// the texts earlier versions stored.

#include "years/KlasyLat.h"
#include "years/Wspolnik.h"

#include "Data.h"
#include "RejestrKlas.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::podstawy::Wspolnik;
using Okres = Wspolnik::OkresZwolnienia;
using Okresy = std::vector<Okres>;

namespace {

// The date format of the user, restored when the test ends.
class SeparatorDaty {
public:
    explicit SeparatorDaty(const std::string& s) : poprzedni_(jx::separatorDaty()) { jx::ustawSeparatorDaty(s); }
    ~SeparatorDaty() { jx::ustawSeparatorDaty(poprzedni_); }

private:
    std::string poprzedni_;
};

bool poprawnyDokument(const std::string& xml)
{
    pugi::xml_document d;
    return d.load_string(xml.c_str()) && std::distance(d.children().begin(), d.children().end()) == 1;
}

const Okres l4{"L4", Data(2024, 3, 1), Data(2024, 3, 10), 123};
const Okres inny{"Inny", Data(2024, 5, 6), Data(2024, 5, 6), 0};

} // namespace

TEST(OkresyZwolnienia, RoundTripKeepsEveryPeriodInOrder)
{
    const std::vector<Okresy> przypadki = {
        {l4},
        {inny},
        {l4, inny},
        {inny, l4, Okres{"Urlop", Data(2024, 7, 1), Data(2024, 7, 31), 0}}, // another reason kept as it is
        {Okres{"L4", Data(), Data(), 7}},                                   // empty days
        {Okres{"L4 <&\"'>", Data(2024, 1, 1), Data(2024, 1, 2), 2.5}},
    };
    for (const auto& okresy : przypadki) {
        const std::string xml = Wspolnik::okresyZwolnieniaDoXML(okresy);
        EXPECT_TRUE(poprawnyDokument(xml)) << xml; // one root element, also for several periods
        EXPECT_EQ(Wspolnik::okresyZwolnieniaZXML(xml), okresy) << xml;
        EXPECT_EQ(Wspolnik::okresyZwolnieniaDoXML(okresy), xml); // the same list, the same text
    }
}

TEST(OkresyZwolnienia, EmptyListIsAnEmptyText)
{
    EXPECT_EQ(Wspolnik::okresyZwolnieniaDoXML({}), "");
    EXPECT_TRUE(Wspolnik::okresyZwolnieniaZXML("").empty());
    EXPECT_TRUE(Wspolnik::okresyZwolnieniaZXML("          ").empty()); // a blank memo
    EXPECT_TRUE(Wspolnik::okresyZwolnieniaZXML("<okresyZwolnienia/>").empty());
}

TEST(OkresyZwolnienia, WritesFixedDatesAndTheCodeOnlyWhenThereIsOne)
{
    SeparatorDaty kropka("/");
    const std::string xml = Wspolnik::okresyZwolnieniaDoXML({l4, inny});
    EXPECT_EQ(xml, "<okresyZwolnienia>"
                   "<okresZwolnienia powod=\"L4\" od=\"2024-03-01\" do=\"2024-03-10\" kod=\"123\"/>"
                   "<okresZwolnienia powod=\"Inny\" od=\"2024-05-06\" do=\"2024-05-06\"/>"
                   "</okresyZwolnienia>");
    // Read back under another date format, the days stay the same.
    SeparatorDaty myslnik("-");
    EXPECT_EQ(Wspolnik::okresyZwolnieniaZXML(xml), (Okresy{l4, inny}));
}

TEST(OkresyZwolnienia, ReadsTheTextsOfEarlierVersions)
{
    SeparatorDaty kropka(".");
    struct Przypadek {
        std::string xml;
        Okresy okresy;
    };
    const std::vector<Przypadek> przypadki = {
        // One period: the element was the whole document.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<okresZwolnienia powod=\"L4\" od=\"01.03.2024\" do=\"10.03.2024\" kod=\"123\"/>\n",
         {l4}},
        // Several periods side by side without a root element.
        {"<?xml version=\"1.0\"?>\n"
         "<okresZwolnienia powod=\"L4\" od=\"01.03.2024\" do=\"10.03.2024\" kod=\"123\"/>\n"
         "<okresZwolnienia powod=\"Inny\" od=\"06.05.2024\" do=\"06.05.2024\"/>\n",
         {l4, inny}},
        // Dates written under another separator than the one in force now.
        {"<okresZwolnienia powod=\"Inny\" od=\"06-05-2024\" do=\"06/05/2024\"/>", {inny}},
        // An empty date of the user's format.
        {"<okresZwolnienia powod=\"L4\" od=\"  .  .    \" do=\"\" kod=\"7\"/>", {Okres{"L4", Data(), Data(), 7}}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Wspolnik::okresyZwolnieniaZXML(p.xml), p.okresy) << p.xml;
}

TEST(OkresyZwolnienia, SkipsOtherElementsAndUnreadableTexts)
{
    const std::string xml = "<okresyZwolnienia>"
                            "<OkresZwolnienia powod=\"L4\" od=\"2024-01-01\" do=\"2024-01-02\"/>"
                            "<inny/>"
                            "<okresZwolnienia powod=\"Inny\" od=\"2024-05-06\" do=\"2024-05-06\" kod=\"abc\"/>"
                            "</okresyZwolnienia>";
    EXPECT_EQ(Wspolnik::okresyZwolnieniaZXML(xml), Okresy{inny});
    EXPECT_EQ(Wspolnik::okresyZwolnieniaZXML("<okresZwolnienia powod="), Okresy{});
    // A missing reason reads as an empty one.
    EXPECT_EQ(Wspolnik::okresyZwolnieniaZXML("<okresZwolnienia od=\"2024-05-06\" do=\"2024-05-06\"/>"),
              (Okresy{Okres{"", Data(2024, 5, 6), Data(2024, 5, 6), 0}}));
}

// A code another program damaged (an exponent, hexadecimal, a word, 400 digits, digits with
// letters after them) is no code, never a number made of part of it, and never ends the read.
TEST(OkresyZwolnienia, ADamagedCodeIsNoCode)
{
    for (const std::string& kod : {std::string("1e3"), std::string("0x10"), std::string("nan"), std::string(400, '9'),
                                   std::string("12abc"), std::string("-inf")}) {
        SCOPED_TRACE(kod);
        const std::string xml = "<okresZwolnienia powod=\"Inny\" od=\"2024-05-06\" do=\"2024-05-06\" kod=\"" + kod + "\"/>";
        Okresy okresy;
        ASSERT_NO_THROW(okresy = Wspolnik::okresyZwolnieniaZXML(xml));
        EXPECT_EQ(okresy, Okresy{inny});
    }
}

TEST(OkresyZwolnienia, FullNamesOfTheReasons)
{
    EXPECT_EQ(Wspolnik::powodOkresuZwolnieniaPelen("L4"), "L4");
    EXPECT_EQ(Wspolnik::powodOkresuZwolnieniaPelen("Inny"), "Inny powód");
    EXPECT_EQ(Wspolnik::powodOkresuZwolnieniaPelen("l4"), "Inny powód");
    EXPECT_EQ(Wspolnik::powodOkresuZwolnieniaPelen(""), "Inny powód");
}

TEST(OkresyZwolnienia, ArraysByName)
{
    jx::podstawy::zarejestrujKlasyLat();
    auto& r = jx::RejestrKlas::instancja();
    const Wartosc okresy{Wartosc{Wartosc("L4"), Wartosc(Data(2024, 3, 1)), Wartosc(Data(2024, 3, 10)), Wartosc(123)},
                         Wartosc{Wartosc("Inny"), Wartosc(Data(2024, 5, 6)), Wartosc(Data(2024, 5, 6)), Wartosc()}};
    const std::vector<Wartosc> doXml{okresy};
    const Wartosc xml = r.wywolaj("Wspolnik", "okresyZwolnieniaDoXML", doXml);
    const std::vector<Wartosc> zXml{xml};
    const Wartosc wynik = r.wywolaj("WSPOLNIK", "okresyZwolnieniaZXML", zXml);
    ASSERT_EQ(wynik.dlugosc(), 2u);
    EXPECT_EQ(wynik[1][1].tekst(), "L4");
    EXPECT_EQ(wynik[1][3].data(), Data(2024, 3, 10));
    EXPECT_EQ(wynik[1][4].liczba(), 123);
    EXPECT_EQ(wynik[2][4].liczba(), 0);
    const std::vector<Wartosc> pusty{Wartosc("")};
    EXPECT_EQ(r.wywolaj("Wspolnik", "okresyZwolnieniaZXML", pusty).dlugosc(), 0u);
}
