/*
 * Checks how VAT rate codes turn into what the user sees: long and short labels, positions in a
 * drop-down field, the list filled in for a document type, and percentages without needless zeros.
 * A code is an identifier, not a percentage, so its label and position depend on the day asked;
 * the tests use one day before and one day after a change of rates.
 */
#include "TabelaStawek.h"

#include "PoleZwijane.h"
#include "SrodowiskoQt.h"

#include <QComboBox>
#include <QWidget>

namespace testy_opisy_stawek_v_a_t {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

const Data R2011_OPISOW(2011, 3, 15);
const Data R2010_OPISOW(2010, 3, 15);

std::vector<std::string> pozycje(PoleZwijane& pole)
{
    std::vector<std::string> t;
    for (int i = 0; i < pole.lista()->count(); ++i)
        t.push_back(pole.lista()->itemText(i).toStdString());
    return t;
}

using L = std::vector<std::string>;

} // namespace

TEST_F(StawkiVATTestowe, LabelsAndShortLabelsOfCodes)
{
    struct Przypadek {
        int kod;
        Data dzien;
        const char* opis;
        const char* krotki;
    };
    // Code 22 reads 23% on the 2011 day and 22% on the 2010 day.
    const Przypadek przypadki[] = {
        {22, R2011_OPISOW, "23%", "23%"},        {7, R2011_OPISOW, "8%", "8%"},      {-1, R2011_OPISOW, "Zwolnione", "ZW"},
        {-2, R2010_OPISOW, "Nie podlega", "NP"}, {81, R2011_OPISOW, "Brak", "Brak"}, {22, R2010_OPISOW, "22%", "22%"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(StawkiVAT::opis(p.kod, naDzien(p.dzien)), p.opis) << p.kod;
        EXPECT_EQ(StawkiVAT::opisKrotki(p.kod, naDzien(p.dzien)), p.krotki) << p.kod;
    }
}

TEST_F(StawkiVATTestowe, PositionsInTheDropDownFollowTheDisplayOrder)
{
    // 2011: 23 % (22), 8 % (7), 5 % (3), 4 % (12), 0 % (0), exempt, not subject.
    const int kody2011[] = {22, 7, 3, 12, 0, -1, -2};
    // The order expected for the 2010 day: code 12 stands second here and fourth in 2011.
    const int kody1992[] = {22, 12, 7, 3, 0, -1, -2};
    for (int i = 0; i < 7; ++i) {
        // Positions count from 1, hence i + 1; this check and the next are each other's inverse.
        EXPECT_EQ(StawkiVAT::wPoluZwijanym(kody2011[i], naDzien(R2011_OPISOW)), i + 1);
        EXPECT_EQ(StawkiVAT::zPolaZwijanego(i + 1, naDzien(R2011_OPISOW)), kody2011[i]);
        EXPECT_EQ(StawkiVAT::zPolaZwijanego(i + 1, naDzien(R2010_OPISOW)), kody1992[i]);
    }
    EXPECT_EQ(StawkiVAT::zPolaZwijanego(4, naDzien(R2011_OPISOW)), 12);
    // Position 0 and an unknown code both fall back to the first rate, code 22 at position 1.
    EXPECT_EQ(StawkiVAT::zPolaZwijanego(0, naDzien(R2011_OPISOW)), 22);
    EXPECT_EQ(StawkiVAT::wPoluZwijanym(99, naDzien(R2011_OPISOW)), 1);
    // Positions the field does not have name no rate rather than a row beyond the list.
    EXPECT_EQ(StawkiVAT::zPolaZwijanego(8, naDzien(R2011_OPISOW)), std::nullopt);
    EXPECT_EQ(StawkiVAT::zPolaZwijanego(-1, naDzien(R2011_OPISOW)), std::nullopt);
}

TEST_F(StawkiVATTestowe, DropDownFieldListsTheRatesOfTheDocumentsType)
{
    struct Przypadek {
        int typ;
        bool techniczna;
        std::string kraj;
        L pozycje;
    };
    const L krajowe = {"23%", "8%", "5%", "4%", "0%", "Zwolnione"};
    // Appends to a copy, so krajowe stays the same for each case.
    auto z = [&](std::initializer_list<std::string> dalej) {
        L t = krajowe;
        t.insert(t.end(), dalej);
        return t;
    };
    // Types 2 and 9 offer reverse charge in place of not subject, and type 1 offers neither; a
    // country code swaps in that country's own rates. The technical 0% comes last when asked for.
    const Przypadek przypadki[] = {
        {0, false, "", z({"Nie podlega"})},
        {0, true, "", z({"Nie podlega", "0% techniczne"})},
        {2, false, "", z({"Odwrotne obciążenie"})},
        {9, true, "", z({"Odwrotne obciążenie", "0% techniczne"})},
        {4, false, "", z({"Nie podlega"})},
        {6, false, "", z({"Nie podlega"})},
        {26, false, "", z({"Nie podlega"})},
        {1, false, "", krajowe},
        {21, false, "DE", {"19%", "7%", "Zwolnione"}},
        {23, true, "FR", {"20%", "10%", "5,5%", "2,1%", "Zwolnione", "0% techniczne"}},
    };
    for (const auto& p : przypadki) {
        QWidget okno;
        auto* pole = new PoleZwijane(&okno, {10, 10}, {130, 200});
        StawkiVAT::wypelnijPole(*pole, R2011_OPISOW, true, p.typ, p.kraj, p.techniczna);
        EXPECT_EQ(pozycje(*pole), p.pozycje) << "typ " << p.typ;
    }
}

TEST(FormatString, TrimsTrailingDecimalZeros)
{
    struct Przypadek {
        const char* tekst;
        const char* wynik;
    };
    // Zeros go only after a separator, point or comma, and the separator goes too when nothing
    // follows it: 23.00 gives 23, while 100 stays.
    for (const auto& p :
         {Przypadek{"23.00", "23"}, Przypadek{"5.50", "5.5"}, Przypadek{"10.00", "10"}, Przypadek{"0.00", "0"},
          Przypadek{"12,50", "12,5"}, Przypadek{"100", "100"}, Przypadek{"8.25", "8.25"}})
        EXPECT_EQ(StawkiVAT::formatString(p.tekst), p.wynik) << p.tekst;
}

} // namespace testy_opisy_stawek_v_a_t
