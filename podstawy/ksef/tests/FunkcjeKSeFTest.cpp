// The e-invoice helpers: kinds and their descriptions on an entry form, the obligatory date,
// goods lookups by EAN, index and name, the goods-receipt test with normalised tax numbers,
// and the payment form of invoices of the public FA schema (codes, other payment, terms
// looked up in FZAPLATY, a VAT RR invoice, a damaged file).

#include "ksef/FunkcjeKSeF.h"

#include "DaneMagazynu.h"

#include "PoleTekstowe.h"
#include "RejestrKlas.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cctype>
#include <functional>
#include <memory>

namespace testy_funkcje_k_se_f {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// An invoice of the FA schema with the given Platnosc content.
std::string faktura(const std::string& platnosc, const char* element = "Fa")
{
    // The root has a default namespace while the paths of the helpers carry no prefix, so a test
    // has to call ignoreNameSpace after loading. The element name is a parameter because the same
    // content serves Fa and FakturaRR.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") +
           R"(<Faktura xmlns="http://crd.gov.pl/wzor/2023/06/29/12648/"><Naglowek><KodFormularza>FA</KodFormularza>)"
           R"(</Naglowek><Podmiot1><DaneIdentyfikacyjne><NIP>1234567890</NIP></DaneIdentyfikacyjne></Podmiot1><)" +
           element + "><KodWaluty>PLN</KodWaluty><P_1>2025-02-20</P_1><P_2>FV 1/2025</P_2><Platnosc>" + platnosc +
           "</Platnosc></" + element + "></Faktura>";
}

// Holds the warehouse test root for each test. The tests put settings and options into public
// variables, which outlive a test, so the destructor removes them and the next test starts without
// them.
class KSeFTest : public ::testing::Test {
protected:
    KorzenMagazynu k;
    ~KSeFTest() override
    {
        ZmiennePubliczne::usun("oUstawieniaFirmy");
        ZmiennePubliczne::usun("Opcje");
    }
};

} // namespace

TEST_F(KSeFTest, KindsSwitchAndTheObligatoryDate)
{
    // Nothing is set yet, and a missing setting counts as switched off.
    EXPECT_FALSE(FunkcjeKSeF::wlaczony());
    const Data d(2026, 2, 1);
    KorzenMagazynu::ustawienia({{"KSEF", "T"}});
    EXPECT_TRUE(FunkcjeKSeF::wlaczony());
    EXPECT_FALSE(FunkcjeKSeF::obowiazuje(d)); // KSEF alone is not the date
    KorzenMagazynu::ustawienia({{"KSEF_DATA", d}});
    EXPECT_TRUE(FunkcjeKSeF::obowiazuje(d));
    // The day before, 2026-01-31, is not covered, which together with the check above fixes the
    // limit as inclusive.
    EXPECT_FALSE(FunkcjeKSeF::obowiazuje(d - 1));
    KorzenMagazynu::ustawienia({{"KSEF_DATA", "2026-02-01"}}); // never saved as a date
    EXPECT_FALSE(FunkcjeKSeF::obowiazuje(d));

    EXPECT_EQ(FunkcjeKSeF::opisWedlugTypu("DI"), "Dowód inny niż faktura");
    EXPECT_EQ(FunkcjeKSeF::opisWedlugTypu("OFF"), "Faktura, o której mowa w art. 106nf ust 1. ustawy");
    // Lower case is not the code, so the answer is the empty text of an unknown kind.
    EXPECT_EQ(FunkcjeKSeF::opisWedlugTypu("off"), "");
    EXPECT_EQ(FunkcjeKSeF::ustalKSefTyp(true), "DI");
    EXPECT_EQ(FunkcjeKSeF::ustalKSefTyp(false), "BFK");
}

TEST_F(KSeFTest, KindAndDescriptionFieldsOfAnEntryForm)
{
    PoleTekstowe typ(nullptr, {0, 0}, {10, 1}), opis(nullptr, {0, 0}, {60, 1});
    // One row for each way through the field logic: a known description under a blank kind, a
    // known kind, the user's own text under a blank kind, and an unknown kind. The last three rows
    // show that an unknown kind is editable only when rodzaj "K" and the option come together.
    struct {
        const char* kod;
        const char* opisPrzed;
        const char* rodzaj;
        bool opcja;
        const char* opisPo;
        bool edytowalny;
    } const przypadki[] = {
        {"", "Dowód inny niż faktura", " ", false, "", true},
        {"DI", "", " ", false, "Dowód inny niż faktura", false},
        {"", "własny opis", " ", false, "własny opis", false}, // left as it was (disabled before)
        {"XYZ", "coś", "K", true, "", true},
        {"XYZ", "coś", "K", false, "", false},
        {"XYZ", "coś", " ", true, "", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.kod) + "/" + p.opisPrzed + "/" + p.rodzaj);
        // The option object is replaced for each row, so a row does not inherit the option of the
        // one before. An empty text stands for an option that is not set.
        ZmiennePubliczne::ustaw("Opcje",
                                Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::map<std::string, Wartosc>{
                                    {"KsiegowoscWprowadzanieDokumentowZmieniajKSeF", p.opcja ? "T" : ""}}))));
        typ.ustawDana(Wartosc(p.kod));
        opis.ustawDana(Wartosc(p.opisPrzed));
        // Starting disabled makes a true result proof that the call enabled the field. A false
        // result can also mean that the state was left alone, as in the row with the user's own
        // text.
        opis.disable();
        FunkcjeKSeF::zmianaTypuDokumentuKseFWPolach(&typ, &opis, p.rodzaj);
        EXPECT_EQ(ALLTRIM(opis.pobierzDana().jakoTekst()), p.opisPo);
        EXPECT_EQ(opis.isEnabled(), p.edytowalny);
    }
    opis.ustawDana(Wartosc("bez zmian"));
    // With one field missing nothing may be written to the other, so the text just set has to
    // survive.
    FunkcjeKSeF::zmianaTypuDokumentuKseFWPolach(nullptr, &opis);
    EXPECT_EQ(ALLTRIM(opis.pobierzDana().jakoTekst()), "bez zmian");
}

TEST_F(KSeFTest, GoodsOfAnInvoiceLine)
{
    // The second row has no EAN, so it can be reached by index or name only. MAGAZYN has a
    // trailing blank, which is why the lambda below trims both parts before they are compared.
    k.tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "AB12"}, {"NAZWA", "Śruba"}, {"EAN13", "5901234123457"}},
                       {{"MAGAZYN", "02 "}, {"INDEX", "CD-7"}, {"NAZWA", "Nakrętka"}}});
    using T = std::optional<std::pair<std::string, std::string>>;
    const auto t = [](const char* ean, const char* indeks, const char* nazwa) {
        const auto w = FunkcjeKSeF::znajdzTowar(ean, indeks, nazwa);
        return w ? T{{ALLTRIM(w->first), ALLTRIM(w->second)}} : T{};
    };
    const T sruba{{"01", "AB12"}}, nakretka{{"02", "CD-7"}};
    EXPECT_EQ(t("5901234123457", "", ""), sruba);
    // "AB 12" is not an index in the table; the second attempt, "AB12", finds the row.
    EXPECT_EQ(t("", "AB 12", ""), sruba);   // inner blank removed
    EXPECT_EQ(t("", "AB12--", ""), sruba);  // trailing dashes removed
    EXPECT_EQ(t("", "CD-7", ""), nakretka); // an inner dash stays
    EXPECT_EQ(t("", "XX", "Nakrętka"), nakretka);
    // All three lookups run and miss, which gives an empty result and not an error.
    EXPECT_EQ(t("000", "XX", "Nic"), T{});
    KorzenMagazynu::ustawienia({{"PZNWEAN", true}});
    // The code is in the table, but its lookup is switched off and the other two arguments are
    // blank, so nothing is left to try.
    EXPECT_EQ(t("5901234123457", "", ""), T{});
    EXPECT_EQ(t("5901234123457", "", "Śruba"), sruba); // by name while the EAN lookup is off
    KorzenMagazynu::ustawienia({{"PZNWIND", true}, {"PZNWNAZ", true}});
    // Index and name would both match the first row, so an empty result shows that both settings
    // are obeyed.
    EXPECT_EQ(t("", "AB12", "Śruba"), T{});
}

TEST_F(KSeFTest, GoodsReceiptOnlyForAnotherPartyWithWarehouseManagement)
{
    // The first five numbers are the company's own in different spellings and have to be refused.
    // "12345678901234" is cut to 1234567890 before it is compared. An empty number is refused as
    // well, since it names no other party.
    struct {
        const char* nip;
        bool wynik;
    } const przypadki[] = {
        {"1234567890", false},       {"PL1234567890", false},   {"123-456-78-90", false},
        {"PL 123-456-78-90", false}, {"12345678901234", false}, // only the first ten digits count
        {"9876543210", true},        {"PL9876543210", true},    {"", false},
    };
    // The company's number is written with dashes, so the rows also check that this side is
    // normalised and not just the argument.
    KorzenMagazynu::firma({{"gospodarkaMagazynowa", true}, {"nip", "123-456-78-90"}});
    for (const auto& p : przypadki)
        EXPECT_EQ(FunkcjeKSeF::moznaWystawicPZ(p.nip), p.wynik) << p.nip;
    // This company has no gospodarkaMagazynowa, so even another party's number is refused.
    KorzenMagazynu::firma({{"nip", "1234567890"}});
    EXPECT_FALSE(FunkcjeKSeF::moznaWystawicPZ("9876543210"));
}

TEST_F(KSeFTest, PaymentFormFromTheInvoiceXml)
{
    // The two rows match different spellings of the term: "przelew 14 dni" is the second name
    // tried and "karta 7", without the unit, the third. No row starts with "kredyt", so that case
    // keeps the plain name.
    k.tabela("FZAPLATY", {{{"NAZWA", "przelew 14 dni"}}, {{"NAZWA", "karta 7"}}});
    const std::string termin14 =
        "<TerminPlatnosci><Termin>2025-03-06</Termin><TerminOpis><Ilosc>14</Ilosc><Jednostka>dni</Jednostka>"
        "<ZdarzeniePoczatkowe>wystawienie</ZdarzeniePoczatkowe></TerminOpis></TerminPlatnosci>";
    // The codes cover both ends of the named range, 1 and 7, and 9 outside it. The code 9 comes
    // back as it is, or gives way to the description when another payment is marked. Another
    // payment without a code gives an empty form. On RR invoices code 1 means "przelew" and code 6
    // has no name. The damaged file is cut after 200 characters, before the invoice element
    // begins.
    struct {
        const char* opis;
        std::string xml;
        bool rr;
        std::string forma;
    } const przypadki[] = {
        {"gotówka", faktura("<FormaPlatnosci>1</FormaPlatnosci>"), false, "gotówka"},
        {"mobilna", faktura("<FormaPlatnosci>7</FormaPlatnosci>"), false, "mobilna"},
        {"przelew z terminem", faktura(termin14 + "<FormaPlatnosci>6</FormaPlatnosci>"), false, "przelew 14 dni"},
        {"karta z terminem",
         faktura("<TerminPlatnosci><TerminOpis><Ilosc>7</Ilosc><Jednostka>dni</Jednostka></TerminOpis>"
                 "</TerminPlatnosci><FormaPlatnosci>2</FormaPlatnosci>"),
         false, "karta 7"},
        {"kredyt, terminu brak w słowniku", faktura(termin14 + "<FormaPlatnosci>5</FormaPlatnosci>"), false, "kredyt"},
        {"kod spoza schematu", faktura("<FormaPlatnosci>9</FormaPlatnosci>"), false, "9"},
        {"kod spoza schematu i inna płatność",
         faktura("<FormaPlatnosci>9</FormaPlatnosci><PlatnoscInna>1</PlatnoscInna><OpisPlatnosci>barter"
                 "</OpisPlatnosci>"),
         false, "barter"},
        {"tylko inna płatność", faktura("<PlatnoscInna>1</PlatnoscInna><OpisPlatnosci>barter</OpisPlatnosci>"), false,
         ""},
        {"bez płatności", faktura(""), false, ""},
        {"RR: kod 1", faktura("<FormaPlatnosci>1</FormaPlatnosci>", "FakturaRR"), true, "przelew"},
        {"RR: kod 6", faktura("<FormaPlatnosci>6</FormaPlatnosci>", "FakturaRR"), true, "6"},
        {"uszkodzony plik", faktura("<FormaPlatnosci>6</FormaPlatnosci>").substr(0, 200), false, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // WezelXml made from this document keeps just its address, so the document has to live
        // until both readings below are done.
        XmlDocument dokument;
        const bool wczytany = dokument.load("", p.xml);
        // The damaged file must fail to load, and the reading is still made afterwards: it has to
        // give an empty form and not an error.
        EXPECT_EQ(wczytany, std::string(p.opis) != "uszkodzony plik");
        // Needed before any path is asked, because the elements lie in the default namespace of
        // the root and the paths name them without one.
        dokument.ignoreNameSpace();
        const std::string forma =
            p.rr ? FunkcjeKSeF::ustalFormePlatnosciFakturyRR(FunkcjeKSeF::elementFakturaRR(WezelXml(dokument)))
                 : FunkcjeKSeF::ustalFormePlatnosci(WezelXml(dokument));
        EXPECT_EQ(ALLTRIM(forma), p.forma);
        // the invoice element alone answers the same
        if (wczytany && !p.rr) {
            // An RR invoice has no Fa and a damaged file has no elements to find, so both are left
            // out of this second reading.
            const XmlObjectPtr fa = dokument.selectSingleNode("/Faktura/Fa");
            ASSERT_TRUE(fa);
            EXPECT_EQ(ALLTRIM(FunkcjeKSeF::ustalFormePlatnosci(WezelXml(fa))), p.forma);
        }
    }
}

TEST_F(KSeFTest, ByName)
{
    // The class has to be registered before its methods can be called by name.
    FunkcjeKSeF::zarejestrujKlase();
    auto& r = RejestrKlas::instancja();
    EXPECT_EQ(r.wywolaj("FunkcjeKSeF", "opisWedlugTypu", std::vector<Wartosc>{Wartosc("BFK")}),
              Wartosc("Faktura elektroniczna lub w postaci papierowej"));
    EXPECT_EQ(r.wywolaj("FunkcjeKSeF", "ustalKSefTyp", std::vector<Wartosc>{Wartosc(true)}), Wartosc("DI"));
    // Where the C++ method gives an empty optional, the call by name gives nil.
    EXPECT_TRUE(r.wywolaj("FunkcjeKSeF", "znajdzTowar", std::vector<Wartosc>{Wartosc(""), Wartosc("X"), Wartosc("")})
                    .jestNil());
}

namespace {

// A field of an outside module's entry form, reached only through the field protocol.
class PoleObce : public Obiekt {
public:
    explicit PoleObce(Wartosc d) : dana(std::move(d)) {}
    std::string nazwaKlasy() const override { return "PoleObce"; }
    // Compares the names exactly as written, so the adapter on the other side has to send them in
    // this spelling. Any other message goes to the base class.
    Wartosc wyslij(std::string_view m, Argumenty a) override
    {
        if (m == "pobierzDana") return dana;
        if (m == "ustawDana")
            dana = argument(a, 0);
        else if (m == "enable")
            edytowalne = true;
        else if (m == "disable")
            edytowalne = false;
        else
            return Obiekt::wyslij(m, a);
        return {};
    }
    // Open to the test, which reads the text and the editable state directly after a call.
    Wartosc dana;
    bool edytowalne = false;
};

// An outside module's XML object: answers selectSingleNode and selectValue (here by asking
// ours), and its elements are its own objects again.
class XmlObcy : public Obiekt {
public:
    // The value has to hold an object, since every message is passed on to it without a check.
    explicit XmlObcy(Wartosc w) : w_(std::move(w)) {}
    std::string nazwaKlasy() const override { return "XmlObcy"; }
    Wartosc wyslij(std::string_view m, Argumenty a) override
    {
        const Wartosc odp = w_.obiekt()->wyslij(m, a);
        // Wrapping the found element again keeps it foreign. If our own object were handed out
        // here, zWartosci would open it and the later readings would no longer go through
        // messages.
        if (m == "selectSingleNode" && odp.jestObiektem()) return Wartosc(ObiektPtr(std::make_shared<XmlObcy>(odp)));
        return odp;
    }

private:
    Wartosc w_;
};

} // namespace

// Every method of the class answers by name, the XML and the entry-form fields being objects
// of the runtime: ours, or an outside module's that answer the same messages.
TEST_F(KSeFTest, EveryMethodAnswersByName)
{
    FunkcjeKSeF::zarejestrujKlase();
    k.tabela("FZAPLATY", {{{"NAZWA", "przelew 14 dni"}}});
    KorzenMagazynu::ustawienia({{"KSEF", "T"}, {"KSEF_DATA", Data(2026, 2, 1)}});
    const auto wczytaj = [](const std::string& tekst) {
        // Loaded and freed of its namespace while still changeable, then handed over as a shared
        // const document. The runtime object shares ownership, so the document lives on after this
        // lambda returns.
        auto d = std::make_shared<XmlDocument>();
        EXPECT_TRUE(d->load("", tekst));
        d->ignoreNameSpace();
        return obiektXml(std::shared_ptr<const XmlDocument>(d));
    };
    const Wartosc fa = wczytaj(faktura("<TerminPlatnosci><TerminOpis><Ilosc>14</Ilosc><Jednostka>dni</Jednostka>"
                                       "</TerminOpis></TerminPlatnosci><FormaPlatnosci>6</FormaPlatnosci>"));
    const Wartosc rr = wczytaj(faktura("<FormaPlatnosci>1</FormaPlatnosci>", "FakturaRR"));
    // The same invoice behind a foreign object. Its rows expect the same answers as those for fa,
    // which shows that both ways of reading agree.
    const Wartosc obcy(ObiektPtr(std::make_shared<XmlObcy>(fa)));
    auto& r = RejestrKlas::instancja();
    // Taken beforehand because the RR payment form is read from the element, not from the
    // document; the table below checks both.
    const Wartosc rrElement = r.wywolaj("FunkcjeKSeF", "elementFakturaRR", std::vector<Wartosc>{rr});
    auto typ = std::make_shared<PoleObce>(Wartosc("DI"));
    auto opis = std::make_shared<PoleObce>(Wartosc(""));
    // Starts editable, so the row that expects the description without "(edytowalny)" proves that
    // the call locked the field.
    opis->edytowalne = true;

    const auto tekst = [](const Wartosc& w) { return TRIM(w.jakoTekst()); };
    // Reads the payment code out of a returned element by message, so it works for our objects and
    // foreign ones. An answer that is no object gives a text that no row expects.
    const auto forma = [](const Wartosc& w) {
        const Wartosc sciezka("/Platnosc/FormaPlatnosci");
        return w.jestObiektem() ? w.obiekt()->wyslij("selectValue", Argumenty(&sciezka, 1)).jakoTekst()
                                : std::string("(nie obiekt)");
    };
    // One call by name: its arguments, a function that turns the answer into text, and the text
    // expected. Turning the answer into text lets one loop check logical values, nil, elements and
    // side effects on the fields.
    struct Przypadek {
        const char* nazwa;
        std::vector<Wartosc> argumenty;
        std::function<std::string(const Wartosc&)> odpowiedz;
        std::string oczekiwana;
    };
    // Used where the kind of value matters: comparing descriptions of the values covers logical
    // answers and nil, which have no text of interest.
    const auto opisWartosci = [](const Wartosc& w) { return w.opis(); };
    // The row with nil as XML expects an empty form and no error. The row for the entry-form
    // fields leaves out rodzaj, so the wrapper puts in " ", and its check looks at the description
    // field because the method itself answers nil.
    const std::vector<Przypadek> przypadki = {
        {"wlaczony", {}, opisWartosci, Wartosc(true).opis()},
        {"obowiazuje", {Wartosc(Data(2026, 2, 1))}, opisWartosci, Wartosc(true).opis()},
        {"opisWedlugTypu", {Wartosc("DI")}, tekst, "Dowód inny niż faktura"},
        {"ustalKSefTyp", {Wartosc(false)}, tekst, "BFK"},
        {"znajdzTowar", {Wartosc(""), Wartosc("X"), Wartosc("")}, opisWartosci, Wartosc().opis()},
        {"moznaWystawicPZ", {Wartosc("")}, opisWartosci, Wartosc(false).opis()},
        {"ustalFormePlatnosci", {fa}, tekst, "przelew 14 dni"},
        {"ustalFormePlatnosci", {obcy}, tekst, "przelew 14 dni"},
        {"ustalFormePlatnosci", {Wartosc()}, tekst, ""},
        // the VAT RR invoice element, not the whole document (which has no invoice element Fa)
        {"ustalFormePlatnosciFakturyRR", {rrElement}, tekst, "przelew"},
        {"ustalFormePlatnosciFakturyRR", {rr}, tekst, ""},
        {"elementFA", {fa}, forma, "6"},
        {"elementFA", {obcy}, forma, "6"},
        // no such element: the argument itself
        {"elementFakturaRR",
         {fa},
         [&](const Wartosc& w) { return std::string(w == fa ? "ten sam" : "inny"); },
         "ten sam"},
        {"elementFakturaRR", {rr}, forma, "1"},
        {"zmianaTypuDokumentuKseFWPolach",
         {Wartosc(ObiektPtr(typ)), Wartosc(ObiektPtr(opis))},
         [&](const Wartosc&) { return tekst(opis->dana) + (opis->edytowalne ? " (edytowalny)" : ""); },
         "Dowód inny niż faktura"},
        {"INIT", {}, [](const Wartosc& w) { return w.obiekt()->nazwaKlasy(); }, "FunkcjeKSeF"},
        {"INITCLASS", {}, [](const Wartosc& w) { return w.obiekt()->nazwaKlasy(); }, "FunkcjeKSeF"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::string nazwa = p.nazwa;
        // The names are sent in upper case, while the class registers most of them in mixed case,
        // so the calls have to be found whatever the case of the letters.
        for (char& c : nazwa)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Wartosc odpowiedz;
        ASSERT_NO_THROW(odpowiedz = r.wywolaj("FunkcjeKSeF", nazwa, p.argumenty));
        EXPECT_EQ(p.odpowiedz(odpowiedz), p.oczekiwana);
    }
    // the fields of an entry form, from an empty kind: the description cleared and editable
    typ->dana = Wartosc("");
    // The description still holds the text written by the table above, which is what makes it
    // recognised and cleared. Locking the field first shows that the call is what enables it.
    opis->edytowalne = false;
    r.wywolaj("FunkcjeKSeF", "zmianaTypuDokumentuKseFWPolach",
              std::vector<Wartosc>{Wartosc(ObiektPtr(typ)), Wartosc(ObiektPtr(opis))});
    EXPECT_EQ(tekst(opis->dana), "");
    EXPECT_TRUE(opis->edytowalne);
}

} // namespace testy_funkcje_k_se_f
