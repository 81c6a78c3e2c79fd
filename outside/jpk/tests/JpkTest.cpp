// The audit file read back from its stored text: an amount that is no decimal amount (a word,
// an exponent, a hexadecimal, a number beyond any amount) is none, named by its place, and
// never read as the C library would read it.

#include "Jpk.h"

#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace testy_jpk {

using namespace jx;

namespace {

// K_21 stands in the second sales row, so that the row number in a refusal can be told from a
// fixed 1. P_59 is 1 throughout, since P_60 is not read otherwise.
std::string plik(const std::string& k21, const std::string& p60)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tns:JPK xmlns:tns=\"http://crd.gov.pl/wzor/\">"
           "<tns:Naglowek><tns:KodFormularza kodSystemowy=\"JPK_V7M (2)\">JPK_VAT</tns:KodFormularza></tns:Naglowek>"
           "<tns:Podmiot1><tns:OsobaNiefizyczna><tns:NIP>5260001246</tns:NIP><tns:PelnaNazwa>Firma</tns:PelnaNazwa>"
           "</tns:OsobaNiefizyczna></tns:Podmiot1><tns:Deklaracja><tns:PozycjeSzczegolowe><tns:P_59>1</tns:P_59>"
           "<tns:P_60>" +
           p60 +
           "</tns:P_60></tns:PozycjeSzczegolowe></tns:Deklaracja><tns:Ewidencja>"
           "<tns:SprzedazWiersz><tns:K_19>10.00</tns:K_19></tns:SprzedazWiersz>"
           "<tns:SprzedazWiersz><tns:K_21>" +
           k21 + "</tns:K_21></tns:SprzedazWiersz></tns:Ewidencja></tns:JPK>";
}

double naPoczet(const std::string& xml, std::vector<std::string>* odrzucone)
{
    XmlDocument d;
    EXPECT_TRUE(d.load("", xml));
    d.getRootElement();
    d.ignoreNameSpace(true);
    return PlikJpk::kwotaNaPoczetPrzyszlychZobowiazanPodatkowych(d, odrzucone);
}

} // namespace

TEST(Jpk, AnAmountThatIsNoDecimalIsNoneAndNamedByItsPlace)
{
    const auto dobry = PlikJpk::wczytaj(plik("100.00", "250.50"));
    ASSERT_TRUE(dobry);
    EXPECT_TRUE(dobry->wymagaVATUE);
    EXPECT_TRUE(dobry->odrzucone.empty());
    // The amount is asked for on a separately loaded document, because wczytaj keeps the refusals
    // of P_60 but not its value.
    EXPECT_EQ(naPoczet(plik("100.00", "250.50"), nullptr), 250.5);

    for (const std::string& zly : {std::string("nan"), std::string("inf"), std::string("1e300"), std::string("-0x10"),
                                  std::string("0x10"), std::string(400, '9')}) {
        // The trace is cut to 20 characters to keep the 400-digit case readable.
        SCOPED_TRACE(zly.substr(0, 20));
        const std::string xml = plik(zly, zly);
        std::shared_ptr<PlikJpk> p;
        ASSERT_NO_THROW(p = PlikJpk::wczytaj(xml));
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->wymagaVATUE) << "a refused amount is none, not a supply";
        // The order is fixed by wczytaj, which goes through the sales rows before the declaration:
        // K_21 comes first, P_60 second.
        ASSERT_EQ(p->odrzucone.size(), 2u);
        EXPECT_NE(p->odrzucone[0].find("w pliku JPK_V7M (2), pole „K_21”, wiersz sprzedaży 2"), std::string::npos)
            << p->odrzucone[0];
        EXPECT_NE(p->odrzucone[1].find("pole „P_60”"), std::string::npos) << p->odrzucone[1];
        EXPECT_EQ(p->odrzucone[0].rfind("Zapisana wartość „", 0), 0u) << p->odrzucone[0];
        std::vector<std::string> odrzucone;
        EXPECT_EQ(naPoczet(xml, &odrzucone), 0.0);
        EXPECT_EQ(odrzucone.size(), 1u);
        // The older layout is used on purpose: there anything above 0 is a correction, so "0x10"
        // taken as 16 or "inf" as infinity would show up here. Under JPK_V7 only 2 counts and
        // those would pass unnoticed.
        EXPECT_FALSE(CelZlozeniaKorekta(Wartosc(zly), "JPK_VAT (3)"));
    }
}

} // namespace testy_jpk
