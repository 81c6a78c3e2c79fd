/*
 * Runs przeniesWspolnikow on a new year's WSPOLNIK table filled by hand, and checks the rows it
 * leaves behind. Each test appends partners as if they had been copied from 2024, carries them
 * into 2025 and reads the table again. The fixture points the program-wide year and folder at 2025
 * and clears the record of contribution fills, which tests read to see the arguments chosen for
 * each partner. Tables must be closed between the steps, because the carry-over is expected to
 * leave none open. The last tests use ZusWspolnika alone, for its conversions and its limits.
 */
#include "PrzeniesienieWspolnikow.h"

#include "Katalog.h"
#include "TabelaDbf.h"
#include "KorzenDanych.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
// The test target reaches the payroll layer only through the maintenance library.
#include "ZusWspolnika.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace testy_przeniesienie_wspolnikow {

using namespace jx;
namespace fs = std::filesystem;

namespace {

// The contribution tables given to the partners are of this year, and the carry-over receives it
// as an argument.
constexpr int ROK_BAZOWY = 2024;
// The carry-over learns the new year from RokKsiegowy, not from an argument.
constexpr int ROK = 2025;

// The 16 groups of monthly amounts of a partner's row, as the table names them.
std::vector<std::string> polaKwot()
{
    std::vector<std::string> pola;
    // These are 15 groups. The sixteenth is added below, because its names carry a letter after
    // the month: NAUDZ01E to NAUDZ12E.
    const char* grupy[] = {"C19",   "C20",  "NAUDZ", "NAPRZ", "NAKOS", "D1UDZ", "D1PRZ", "D1KOS",
                           "D1ZUS", "D1ZD", "D2UDZ", "D2PRZ", "D2KOS", "D2ZUS", "D2ZD"};
    for (const char* g : grupy)
        for (int m = 1; m <= 12; ++m)
            pola.push_back(std::string(g) + (m < 10 ? "0" : "") + std::to_string(m));
    for (int m = 1; m <= 12; ++m)
        pola.push_back("NAUDZ" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "E");
    return pola;
}

// Two digits are needed to match the field names: 3 gives "03", as in UDZIAL03.
std::string nr(int m)
{
    return (m < 10 ? "0" : "") + std::to_string(m);
}

// The contribution table of the base year with December's base (none when not given).
std::string tabelaBazowa(std::optional<double> podstawaGrudnia, bool chorobowe)
{
    // December alone is filled, since the carry-over takes its base and sickness insurance from
    // there. Its variant is "S" for every partner, so a result of "W", "P" or "U" must come from
    // elsewhere.
    ZusWspolnika z;
    z.nRok = ROK_BAZOWY;
    z.miesiace[11].wariant = "S";
    z.miesiace[11].podstawa = podstawaGrudnia;
    z.miesiace[11].chorobowe = chorobowe;
    return z.toXML();
}

// The root folder, the year variables and the list of fills are shared by the helpers below. Each
// helper opens and closes its table itself, so they can be called in any order around przenies.
class PrzeniesienieWspolnikowTest : public testy::KorzenDanych {
protected:
    // The base class comes first because korzen is needed for the paths. An empty WSPOLNIK is
    // created here, so a test that wants none or another layout has to delete it.
    void SetUp() override
    {
        KorzenDanych::SetUp();
        ZmiennePubliczne::ustaw("RokKsiegowy", ROK);
        ZmiennePubliczne::ustaw("KatalogDanych", (korzen / std::to_string(ROK)).string() + "/");
        fs::create_directories(korzen / std::to_string(ROK));
        fs::create_directories(korzen / "Tabele");
        ASSERT_TRUE(XDLCREATE((korzen / std::to_string(ROK) / "WSPOLNIK").string(), "WSPOLNIK"));
        // The fills are kept in static state. They are forgotten here so that index 0 is the first
        // partner of this test.
        ZusWspolnika::zapomnijWypelnienia();
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        ZusWspolnika::zapomnijWypelnienia();
        KorzenDanych::TearDown();
    }

    // Appends a partner's row with the given fields.
    void wspolnik(const std::map<std::string, Wartosc>& pola)
    {
        // The new record stays locked while its fields are written and is unlocked before closing.
        // Fields not named in the map keep what an appended record starts with.
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [nazwa, wartosc] : pola)
            biezacyObszar().ustawPole(nazwa, wartosc);
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }

    // The statutory rows of the new year's contribution table: the same base and rates in every month.
    void parametrySkladek(double podstawa)
    {
        // The table lies in the shared Tabele folder and not in the year's, so its rows are told
        // apart by ROK.
        ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / "WSPLAC").string(), "WSPLAC"));
        ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
        // The reference is to the area just opened, which stays selected until the table is
        // closed. RECAPPEND moves that same area to the new record.
        ObszarRoboczy& o = biezacyObszar();
        while (!o.eof()) { // rows the catalogue built in are not wanted here
            USUNREKORD();
            o.pomin();
        }
        // Rates are in percent: a base of 5203.80 at 19.52 gives a pension contribution of
        // 1015.78.
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(RECAPPEND());
            o.ustawPole("ROK", Wartosc(ROK));
            o.ustawPole("MIESIAC", Wartosc(m));
            o.ustawPole("PODSTAWA_S", Wartosc(podstawa));
            o.ustawPole("EMERYTALNE", Wartosc(19.52));
            o.ustawPole("RENTOWE", Wartosc(8.0));
            o.ustawPole("CHOROBOWE", Wartosc(2.45));
            o.ustawPole("WYPADKOWE", Wartosc(1.67));
            o.ustawPole("FP", Wartosc(2.45));
            o.ustawPole("ZDROWOTNE", Wartosc(9.0));
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
    }

    // Every row of the new year's table, each as the values of the named fields.
    std::vector<std::map<std::string, Wartosc>> wiersze(const std::vector<std::string>& pola)
    {
        // An unopened table gives an empty list, which the callers turn into a failure by
        // asserting the number of rows before they index them.
        std::vector<std::map<std::string, Wartosc>> wynik;
        KontekstZbioru k;
        if (!k.otworz("WSPOLNIK")) return wynik;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            auto& w = wynik.emplace_back();
            for (const auto& p : pola)
                w[p] = o.pole(p);
        }
        return wynik;
    }

    // By default there is no start date and no month is marked as suspended. It expects success,
    // so tests of failures call przeniesWspolnikow directly.
    void przenies(const Data& dataRozpoczecia = {}, const std::string& zawieszona = std::string(12, ' '))
    {
        EXPECT_TRUE(przeniesWspolnikow(ROK_BAZOWY, dataRozpoczecia, zawieszona));
        EXPECT_TRUE(PULAZBIOROW().otwarte().empty()) << "the table stays open";
    }
};

// One share, the one in force on 31 December, goes to all twelve months, and the dated changes are
// cleared. Otherwise last year's changes would apply again.
TEST_F(PrzeniesienieWspolnikowTest, CarriesTheShareInForceAtTheEndOfTheBaseYearIntoEveryMonth)
{
    struct Przypadek {
        double udzial12;
        std::string zmiana12;
        double oczekiwany;
    };
    // A change is written as day=share. With 50 and "15=60;20=70" the share is 50 from the 1st, 60
    // from the 15th and 70 from the 20th, so 70 is carried. In "20=35;x;5" the last two pieces
    // have no equals sign, and 35 stays.
    const Przypadek przypadki[] = {
        {50, "15=60;20=70", 70}, // both December changes, in their written order
        {50, "", 50},            // no change: the December share
        {40, "31=45", 45},       // a change on the last day is in force at its end
        {30, "20=35;x;5", 35},   // pieces that are not day=share are skipped
    };
    for (const auto& p : przypadki) {
        std::map<std::string, Wartosc> pola{{"PESEL", Wartosc(std::string("80010112345"))},
                                            {"UDZIAL12", Wartosc(p.udzial12)},
                                            {"ZMIANA12", Wartosc(p.zmiana12)}};
        // The earlier months hold 10 with a change to 20, numbers that no case expects. Reading
        // any month but December would therefore show.
        for (int m = 1; m <= 11; ++m) {
            pola["UDZIAL" + nr(m)] = Wartosc(10.0);
            pola["ZMIANA" + nr(m)] = Wartosc(std::string("3=20"));
        }
        wspolnik(pola);
    }

    przenies();

    std::vector<std::string> pola;
    for (int m = 1; m <= 12; ++m) {
        pola.push_back("UDZIAL" + nr(m));
        pola.push_back("ZMIANA" + nr(m));
    }
    const auto w = wiersze(pola);
    ASSERT_EQ(w.size(), std::size(przypadki));
    // All rows have the same PESEL, so they are matched with their cases by the order of
    // appending.
    for (std::size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE("UDZIAL12 " + std::to_string(przypadki[i].udzial12) + ", ZMIANA12 \"" + przypadki[i].zmiana12 +
                     "\"");
        for (int m = 1; m <= 12; ++m) {
            EXPECT_DOUBLE_EQ(w[i].at("UDZIAL" + nr(m)).jakoLiczba(), przypadki[i].oczekiwany) << "month " << m;
            EXPECT_TRUE(w[i].at("ZMIANA" + nr(m)).pusta()) << "month " << m;
        }
    }
}

// The insurance title code picks the variant, but just when December had a base above zero. The
// test checks both the arguments of the fill and the table stored in the row.
TEST_F(PrzeniesienieWspolnikowTest, ChoosesTheBaseVariantByTheInsuranceTitleCodeAndDecembersBase)
{
    struct Przypadek {
        std::string kod;
        std::optional<double> podstawaGrudnia;
        bool chorobowe;
        std::string wariant;
        bool chorobowePrzeniesione;
    };
    // Code 051000 gives "S", 051100 gives "W", 057000 gives "P", and the other codes here, the
    // empty one included, give "U". Sickness insurance is carried along with them. Without a
    // December base, 051000 falls back to "U" and loses sickness insurance, and a base of 0.0 is
    // treated the same way.
    const Przypadek przypadki[] = {
        {"051000", 4694.40, true, "S", true},       {"051100", 4694.40, true, "W", true},
        {"057000", 4694.40, false, "P", false},     {"059000", 4694.40, true, "U", true},
        {"054000", 4694.40, true, "U", true},       {"", 4694.40, true, "U", true},
        {"051000", std::nullopt, true, "U", false}, // no December base: the user's base, no sickness insurance
        {"051100", 0.0, true, "U", false},
    };
    const Data urodzenie(1980, 1, 1);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        const auto& p = przypadki[i];
        // The case number is the last digit of the PESEL, which works for up to ten cases and
        // shows which partner a fill belongs to.
        wspolnik({{"PESEL", Wartosc("8001011234" + std::to_string(i))},
                  {"DATAURODZE", Wartosc(urodzenie)},
                  {"KOD_T_UB", Wartosc(p.kod)},
                  {"ZUS_WSP", Wartosc(tabelaBazowa(p.podstawaGrudnia, p.chorobowe))}});
    }
    const Data rozpoczecie(2019, 5, 6);
    // The seventh letter is T, so July is suspended.
    const std::string zawieszona = "NNNNNNTNNNNN";

    przenies(rozpoczecie, zawieszona);

    // One fill is expected for each partner, in the order of the rows.
    const auto& wywolania = ZusWspolnika::wypelnienia();
    ASSERT_EQ(wywolania.size(), std::size(przypadki));
    const auto w = wiersze({"ZUS_WSP"});
    ASSERT_EQ(w.size(), std::size(przypadki));
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        const auto& p = przypadki[i];
        SCOPED_TRACE("KOD_T_UB \"" + p.kod + "\"");
        EXPECT_EQ(wywolania[i].wariant, p.wariant);
        EXPECT_EQ(wywolania[i].chorobowe, p.chorobowePrzeniesione);
        // The fill starts from January and asks for health insurance for each partner, although
        // the base year's tables built here do not set it.
        EXPECT_EQ(wywolania[i].odMiesiaca, 1);
        EXPECT_TRUE(wywolania[i].zdrowotne);
        EXPECT_EQ(wywolania[i].dataUrodzenia, urodzenie);
        EXPECT_EQ(wywolania[i].dataRozpoczecia, rozpoczecie);
        EXPECT_EQ(wywolania[i].zawieszona, zawieszona);
        EXPECT_EQ(wywolania[i].pesel, "8001011234" + std::to_string(i));

        // The stored table is the new year's, for the partner, in the chosen variant.
        ZusWspolnika zapisany;
        // The text is read back through ZusWspolnika itself, so the check does not depend on how
        // the XML is laid out.
        zapisany.fromXML(w[i].at("ZUS_WSP").jakoTekst());
        EXPECT_EQ(zapisany.nRok, ROK);
        EXPECT_EQ(zapisany.cPESEL, "8001011234" + std::to_string(i));
        EXPECT_EQ(zapisany.miesiace[0].wariant, p.wariant);
        EXPECT_EQ(zapisany.miesiace[0].chorobowe, p.chorobowePrzeniesione);
        // Index 6 is July. The fill was asked for health insurance, yet the suspension takes it
        // away for that month.
        EXPECT_FALSE(zapisany.miesiace[6].zdrowotne) << "a suspended month is not insured";
    }
}

// The new year's base comes from WSPLAC and not from the old table. Each month is then reduced, or
// left without a base, by the start date and the suspended months.
TEST_F(PrzeniesienieWspolnikowTest, NewTableTakesTheStatutoryBaseAndComputesTheContributions)
{
    // The statutory base differs from the 4694.40 in the old tables, so a copied base would be
    // noticed.
    parametrySkladek(5203.80);
    wspolnik({{"PESEL", Wartosc(std::string("80010112345"))},
              {"KOD_T_UB", Wartosc(std::string("051000"))},
              {"ZUS_WSP", Wartosc(tabelaBazowa(4694.40, true))}});
    wspolnik({{"PESEL", Wartosc(std::string("80010112346"))},
              {"KOD_T_UB", Wartosc(std::string("051100"))},
              {"ZUS_WSP", Wartosc(tabelaBazowa(4694.40, false))}});

    // The fifth letter is T, so May is suspended. The business starts on 10 March, which leaves 22
    // days of that month, from the 10th to the 31st.
    przenies(Data(2025, 3, 10), "NNNNTNNNNNNN");

    const auto w = wiersze({"ZUS_WSP"});
    ASSERT_EQ(w.size(), 2u);
    ZusWspolnika bezChorobowego;
    bezChorobowego.fromXML(w[1].at("ZUS_WSP").jakoTekst());
    // The second partner had no sickness insurance in December. The pension contribution is still
    // due in full, while the sickness one is 0.
    EXPECT_EQ(bezChorobowego.miesiace[11].wariant, "W");
    ASSERT_TRUE(bezChorobowego.miesiace[11].podstawa);
    EXPECT_DOUBLE_EQ(bezChorobowego.miesiace[11].emerytalna, 1015.78);
    EXPECT_EQ(bezChorobowego.miesiace[11].chorobowa, 0) << "no sickness insurance, no sickness contribution";

    ZusWspolnika z;
    z.fromXML(w[0].at("ZUS_WSP").jakoTekst());
    EXPECT_FALSE(z.miesiace[0].podstawa) << "January is before the business started";
    EXPECT_FALSE(z.miesiace[1].podstawa) << "February is before the business started";
    EXPECT_FALSE(z.miesiace[4].podstawa) << "May is suspended";
    // The business starts on 10 March: March is insured for 22 days, and its base is the
    // month's base over 30, times 22.
    ASSERT_TRUE(z.miesiace[2].podstawa);
    // 5203.80 divided by 30 is 173.46, and 22 times that is 3816.12. The contributions below are
    // rounded from this reduced base: 19.52 percent of it is 744.906, so 744.91.
    EXPECT_DOUBLE_EQ(*z.miesiace[2].podstawa, 3816.12);
    EXPECT_DOUBLE_EQ(z.miesiace[2].emerytalna, 744.91);
    EXPECT_DOUBLE_EQ(z.miesiace[2].rentowa, 305.29);
    EXPECT_DOUBLE_EQ(z.miesiace[2].chorobowa, 93.49);
    EXPECT_DOUBLE_EQ(z.miesiace[2].wypadkowa, 63.73);
    // April and June lie beside the suspended May, and December is the last month. All three must
    // have the full base: 8 percent of 5203.80 gives 416.30, 2.45 percent gives 127.49 and 1.67
    // percent gives 86.90.
    for (std::size_t m : {3u, 5u, 11u}) {
        SCOPED_TRACE("month " + std::to_string(m + 1));
        ASSERT_TRUE(z.miesiace[m].podstawa);
        EXPECT_DOUBLE_EQ(*z.miesiace[m].podstawa, 5203.80);
        EXPECT_DOUBLE_EQ(z.miesiace[m].emerytalna, 1015.78);
        EXPECT_DOUBLE_EQ(z.miesiace[m].rentowa, 416.30);
        EXPECT_DOUBLE_EQ(z.miesiace[m].chorobowa, 127.49);
        EXPECT_DOUBLE_EQ(z.miesiace[m].wypadkowa, 86.90);
    }
}

// Amounts booked in the base year must not count in the new one. Two rows are used, so clearing
// just the first would fail.
TEST_F(PrzeniesienieWspolnikowTest, ClearsEveryMonthlyAmountOfEveryRow)
{
    const auto pola = polaKwot();
    // The list must be complete, since a name left out would be neither filled nor checked and the
    // test would still pass.
    ASSERT_EQ(pola.size(), 16u * 12u);
    for (int wiersz = 0; wiersz < 2; ++wiersz) {
        std::map<std::string, Wartosc> wartosci{{"PESEL", Wartosc(std::string("8001011234") + std::to_string(wiersz))}};
        // The amounts run from 1 to 192, so none is 0 beforehand and a field that was not cleared
        // shows by its own number.
        double kwota = 1;
        for (const auto& p : pola)
            wartosci[p] = Wartosc(kwota++);
        wspolnik(wartosci);
    }

    przenies();

    const auto w = wiersze(pola);
    ASSERT_EQ(w.size(), 2u);
    for (const auto& wiersz : w)
        for (const auto& p : pola)
            EXPECT_EQ(wiersz.at(p).jakoLiczba(), 0) << p;
}

// Holidays from contributions, exemption periods and the DRA settings belong to one year and are
// cleared for everybody. The PIT5L form is reset just for a partner who had PNS2022.
TEST_F(PrzeniesienieWspolnikowTest, ResetsTheYearBoundSettings)
{
    wspolnik({{"PESEL", Wartosc(std::string("80010112345"))},
              {"PNS2022", Wartosc(true)},
              {"PIT5L", Wartosc(3)},
              {"WAKACJEZUS", Wartosc(std::string("NNNTNNNNNNNN"))},
              {"WAKACJE_CH", Wartosc(std::string("NNNTNNNNNNNN"))},
              {"OKR_ZWOL", Wartosc(std::string("<Okresy/>"))},
              {"DRA_NPPZR", Wartosc(true)},
              {"DRA_PPR", Wartosc(120000.0)}});
    // The second partner has the same PIT5L of 3 but not the flag, so the 3 must stay, while the
    // first partner's becomes 1.
    wspolnik({{"PESEL", Wartosc(std::string("80010112346"))}, {"PNS2022", Wartosc(false)}, {"PIT5L", Wartosc(3)}});

    przenies();

    const auto w = wiersze({"PNS2022", "PIT5L", "WAKACJEZUS", "WAKACJE_CH", "OKR_ZWOL", "DRA_NPPZR", "DRA_PPR"});
    ASSERT_EQ(w.size(), 2u);
    EXPECT_FALSE(w[0].at("PNS2022").jakoLogiczna());
    EXPECT_EQ(w[0].at("PIT5L").jakoLiczba(), 1);
    EXPECT_EQ(w[1].at("PIT5L").jakoLiczba(), 3) << "a partner without the flag keeps the form";
    for (const auto& wiersz : w) {
        // The month texts are cleared to twelve spaces, one for each month, while the periods
        // become an empty text.
        EXPECT_EQ(wiersz.at("WAKACJEZUS").jakoTekst(), std::string(12, ' '));
        EXPECT_EQ(wiersz.at("WAKACJE_CH").jakoTekst(), std::string(12, ' '));
        EXPECT_EQ(wiersz.at("OKR_ZWOL").jakoTekst(), "");
        EXPECT_FALSE(wiersz.at("DRA_NPPZR").jakoLogiczna());
        EXPECT_EQ(wiersz.at("DRA_PPR").jakoLiczba(), 0);
    }
}

TEST_F(PrzeniesienieWspolnikowTest, WithoutThePartnerTableNothingHappensAndTheFailureIsTold)
{
    // The memo file is removed too, so nothing of the table that SetUp created is left.
    fs::remove(korzen / std::to_string(ROK) / "WSPOLNIK.DBF");
    fs::remove(korzen / std::to_string(ROK) / "WSPOLNIK.DBT");
    EXPECT_FALSE(przeniesWspolnikow(ROK_BAZOWY, Data(), std::string(12, ' ')));
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty());
    // No fill may be recorded, which shows that the function stops before any partner is handled.
    EXPECT_TRUE(ZusWspolnika::wypelnienia().empty());

    // the caller's work area is selected again also then
    ASSERT_TRUE(XDLCREATE((korzen / std::to_string(ROK) / "FIRMA").string(), "FIRMA"));
    // FIRMA is opened to give the caller a work area of its own. A failed opening of WSPOLNIK must
    // not leave another area selected.
    const int firma = OTWORZZBIOR("FIRMA");
    ASSERT_GT(firma, 0);
    EXPECT_FALSE(przeniesWspolnikow(ROK_BAZOWY, Data(), std::string(12, ' ')));
    EXPECT_EQ(SELECT(), firma);
}

// A row that cannot be carried (here a table without the partner's PESEL) is a failure, and
// the table is closed with its lock released.
TEST_F(PrzeniesienieWspolnikowTest, ARowThatCannotBeCarriedIsAFailure)
{
    const fs::path plik = korzen / std::to_string(ROK) / "WSPOLNIK.DBF";
    fs::remove(plik);
    fs::remove(korzen / std::to_string(ROK) / "WSPOLNIK.DBT");
    // The table is built directly with two fields in place of the catalogue's layout. It opens
    // normally, so the failure comes while a row is being carried and not at the opening.
    TabelaDbf::utworz(plik, {{"NAZWISKO", 'C', 30, 0}, {"UDZIAL12", 'N', 6, 2}});
    wspolnik({{"NAZWISKO", Wartosc("Kowalski")}, {"UDZIAL12", Wartosc(50)}});
    // The function answers false rather than letting an exception out, and the pool must be empty
    // even though a record was being worked on.
    EXPECT_FALSE(przeniesWspolnikow(ROK_BAZOWY, Data(), std::string(12, ' ')));
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty());
}

} // namespace

namespace {

// The table must come through both stored forms unchanged, including the difference between no
// base and a base of 0.
TEST(ZusWspolnika, KeepsItsTableThroughArrayAndXml)
{
    ZusWspolnika z;
    z.nRok = 2025;
    z.cPESEL = "80010112345";
    // Three kinds of month are set: a full one with its contributions, one without a base, and one
    // with a base of 0. The other nine keep their defaults.
    z.miesiace[0] = {"S", 5203.80, true, true, 1015.78, 416.30, 127.49, 86.90};
    z.miesiace[6] = {"U", std::nullopt, false, true, 0, 0, 0, 0};
    z.miesiace[11] = {"P", 0.0, false, false, 0, 0, 0, 0}; // a base of 0 is a base, not none

    ZusWspolnika zXml;
    zXml.fromXML(z.toXML());
    EXPECT_EQ(zXml.nRok, 2025);
    EXPECT_EQ(zXml.cPESEL, "80010112345");
    EXPECT_EQ(zXml.miesiace, z.miesiace);

    ZusWspolnika zTablicy;
    // The array form is the one that wypelnijPodstawePelna takes and returns. Its months are
    // compared as a whole with the source.
    zTablicy.fromArray(z.toArray());
    EXPECT_EQ(zTablicy.miesiace, z.miesiace);
    // These methods count months from 1, while miesiace counts from 0: month 7 reads index 6,
    // which has no base. Month 13 gives no value instead of reading past the array.
    EXPECT_EQ(z.podstawaUbezpieczeniaSpolecznegoPelna(1), 5203.80);
    EXPECT_FALSE(z.podstawaUbezpieczeniaSpolecznegoPelna(7));
    EXPECT_FALSE(z.podstawaUbezpieczeniaSpolecznegoPelna(13));
    EXPECT_TRUE(z.ubezpieczenieChorobowe(1));
    EXPECT_FALSE(z.ubezpieczenieChorobowe(12));

    ZusWspolnika pusty;
    // Text that is not XML raises no exception and leaves all twelve months at their defaults.
    pusty.fromXML("to nie jest XML");
    EXPECT_EQ(pusty.miesiace, (std::array<ZusWspolnika::Miesiac, 12>{}));
}

// A refused fill is told by a result that is not an array, so a caller has to test jestTablica
// before using it.
TEST(ZusWspolnika, FillingGivesNothingForAMonthOutOfTheYearOrWithoutAVariant)
{
    struct Przypadek {
        int odMiesiaca;
        std::string wariant;
        bool wynik;
    };
    // 0 and 13 lie just outside the year, and 12 is the last month accepted. An empty variant is
    // refused even from January.
    const Przypadek przypadki[] = {{0, "S", false}, {13, "S", false}, {1, "", false}, {12, "U", true}};
    ZusWspolnika z;
    for (const auto& p : przypadki) {
        const Wartosc t = z.wypelnijPodstawePelna(z.toArray(), p.odMiesiaca, p.wariant, true, true, Data(), Data(),
                                                  std::string(12, 'N'), "80010112345");
        EXPECT_EQ(t.jestTablica(), p.wynik) << p.odMiesiaca << " " << p.wariant;
    }
}

} // namespace

} // namespace testy_przeniesienie_wspolnikow
