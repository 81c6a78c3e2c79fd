// The period documents browser: its rows as the four adders make them, amounts superseded by
// a later row of the same tax and person (or taxpayer), the summary text, the row for all
// with its two columns, the cells, the editable cells and the colours.

#include "PrzegladarkaZakonczeniaOkresu.h"

#include "BladWykonania.h"
#include "Opcje.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "ZmiennePubliczne.h"

#include <QTableView>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

#include <memory>

namespace testy_przegladarka_zakonczenia_okresu {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;

// The fixture gives a test an empty browser in a 900 by 400 parent and reads its rows back through
// e(). Tests count rows and columns from 1, as the K_ constants do, while aArray and the Qt model
// count from 0, hence the "- 1" wherever a test goes to either of them directly.
class Przegladarka : public ::testing::Test {
protected:
    void SetUp() override
    {
        rodzic = std::make_unique<QWidget>();
        rodzic->resize(900, 400);
        // The fixture keeps a plain pointer and does not delete the browser itself; rodzic is
        // handed over as its parent and has to outlive its use.
        p = new P(rodzic.get(), {10, 10}, {880, 380});
        // Emptied so that the first row a test adds is row 1, whatever the constructor left in the
        // array.
        p->aArray->clear();
    }
    // The publics are shared by the whole process, so a file name, error text or options object
    // left here would reach the next test. The widgets go later, with the fixture's members.
    void TearDown() override { Z::wyczysc(); }

    // The print layer has just written this PDF.
    void wydrukowano(const std::string& plik, int orientacja = 0)
    {
        // dodajZalacznik takes no path: the file and the orientation of its row come from these
        // two publics, so they must be set before the call. An empty name stands for a print that
        // made no file.
        Z::ustaw("cDrukPDFNazwaPliku", Wartosc(plik));
        Z::ustaw("DrukarkaOrientacja", Wartosc(orientacja));
    }
    Wartosc e(int wiersz, const char* nazwa) const { return P::element((*p->aArray)[wiersz - 1], nazwa); }
    // Ends the rows as a finished preparation does. Call it after the last adder: the row for all
    // has to be the last one, and its ticks are worked out from the rows above it.
    void zakonczPrzygotowanie()
    {
        // An empty array gets a blank document row, so the table still has one row; otherwise the
        // row for all is appended.
        p->aArray->push_back(p->aArray->empty() ? P::pustyWierszDokumentow() : P::wierszWszystkich());
        // Must follow the push_back, since it fills in the row just appended. With three files, of
        // which one is unticked, that row's ZALACZ becomes false.
        p->uaktualnijWierszWszystkich();
    }

    std::unique_ptr<QWidget> rodzic;
    P* p = nullptr;
};

// Names map to one-based positions 2 to 14; position 1 has no name in this table and holds the
// kind of the row. The lookup is case-sensitive and throws on an unknown name instead of returning
// a number.
TEST_F(Przegladarka, ElementsAreNamedExactly)
{
    const std::pair<const char*, int> przypadki[] = {
        {"OSTRZEZENIE", 2}, {"ZALACZ", 3},       {"DOOPISU", 4}, {"KOD", 5}, {"PODKOD", 6}, {"NAZWA", 7}, {"KWOTA", 8},
        {"PLIK", 9},        {"ORIENTATION", 10}, {"TERMIN", 11}, {"NR", 12}, {"OPIS", 13},  {"PESEL", 14}};
    for (const auto& [nazwa, numer] : przypadki)
        EXPECT_EQ(P::kolumna(nazwa), numer) << nazwa;
    // Caught by hand rather than with EXPECT_THROW, because the message must also name the column
    // asked for.
    try {
        P::kolumna("pesel");
        FAIL() << "a lower-case name is no column";
    } catch (const BladWykonania& b) {
        EXPECT_EQ(std::string(b.what()), "Nieznana kolumna pesel");
    }
    const Wartosc pusty = P::pustyWierszDokumentow();
    // An assertion that stops the test, as the next line indexes into the array. The 14 elements
    // match PESEL, the last column, at 14.
    ASSERT_EQ(pusty.tablica()->size(), 14u);
    // The first element tells the kinds apart: 1 for a document row, 2 for the row for all.
    EXPECT_EQ((*pusty.tablica())[0], Wartosc(1));
    EXPECT_EQ((*P::wierszWszystkich().tablica())[0], Wartosc(2));
    // No amount is nil, not zero. The difference matters later: a zero amount supersedes an
    // earlier one and a nil amount does not.
    EXPECT_TRUE(P::element(pusty, "KWOTA").jestNil());
    EXPECT_EQ(P::element(pusty, "OPIS"), Wartosc(""));
}

// Seven rows are added first and checked afterwards by number, so the order of the adder calls
// decides which row each expectation reads.
TEST_F(Przegladarka, TheFourAddersFillTheirRows)
{
    wydrukowano("/tmp/zamkniecie/KPiR 03.pdf", 2);
    // The nil first argument leaves the tick to the adder, which sets ZALACZ to true for a printed
    // file. With a text and an amount of 100 the row is ticked for the summary as well.
    p->dodajZalacznik(Wartosc(), "PIT", "PIT-5", 100.0, Wartosc(Data(2025, 4, 20)), "PL61 1090", "Do zapłaty",
                      "85010112345");
    p->dodajInfo("VAT do zapłaty", "VAT", "", 50.0);
    p->dodajPlik(false, "VAT", "UPO", "/tmp/zamkniecie/upo.xml");
    // The path is empty, so row 4 becomes a warning even though it was added by the same method as
    // row 3.
    p->dodajPlik(true, "JPK", "", "");
    p->dodajBlad("Brak pliku JPK");
    wydrukowano("");
    // Row 6: no file and no reason given, so the row carries the general message.
    p->dodajZalacznik();
    wydrukowano("");
    // Set after the empty file name and before the adder, so row 7 shows this reason in place of
    // the general message.
    Z::ustaw("cDrukPDFBlad", Wartosc("Nie utworzono pliku \"PIT-5 03.pdf\": nie udało się zabezpieczyć go hasłem."));
    p->dodajZalacznik(Wartosc(), "PIT", "PIT-5");

    // The name shown is the last part of the path; PLIK keeps the path whole.
    EXPECT_EQ(e(1, "NAZWA"), Wartosc("KPiR 03.pdf"));
    EXPECT_EQ(e(1, "PLIK"), Wartosc("/tmp/zamkniecie/KPiR 03.pdf"));
    EXPECT_EQ(e(1, "ORIENTATION"), Wartosc(2));
    EXPECT_EQ(e(1, "ZALACZ"), Wartosc(true));
    EXPECT_EQ(e(1, "DOOPISU"), Wartosc(true));
    EXPECT_EQ(e(1, "OSTRZEZENIE"), Wartosc(false));
    EXPECT_EQ(e(1, "PESEL"), Wartosc("85010112345"));

    EXPECT_EQ(e(2, "NAZWA"), Wartosc("VAT do zapłaty"));
    EXPECT_EQ(e(2, "PLIK"), Wartosc(""));
    EXPECT_EQ(e(2, "ZALACZ"), Wartosc(false));
    EXPECT_EQ(e(2, "DOOPISU"), Wartosc(false)) << "no text, nothing for the summary";

    EXPECT_EQ(e(3, "NAZWA"), Wartosc("upo.xml"));
    EXPECT_EQ(e(3, "ZALACZ"), Wartosc(false));
    EXPECT_EQ(e(3, "OSTRZEZENIE"), Wartosc(false));
    EXPECT_EQ(e(4, "OSTRZEZENIE"), Wartosc(true)) << "a file row without its file warns";
    EXPECT_EQ(e(5, "OSTRZEZENIE"), Wartosc(true));
    EXPECT_EQ(e(5, "NAZWA"), Wartosc("Brak pliku JPK"));
    EXPECT_EQ(e(6, "OSTRZEZENIE"), Wartosc(true)) << "a print that made no file warns";
    EXPECT_EQ(e(6, "NAZWA"), Wartosc("Nie utworzono pliku dokumentu."));
    // The print layer said which document and why.
    EXPECT_EQ(e(7, "OSTRZEZENIE"), Wartosc(true));
    EXPECT_EQ(e(7, "NAZWA"), Wartosc("Nie utworzono pliku \"PIT-5 03.pdf\": nie udało się zabezpieczyć go hasłem."));
    EXPECT_EQ(e(7, "PLIK"), Wartosc(""));
}

// A later row with an amount of the same code, sub-code and person takes the amount over.
TEST_F(Przegladarka, ALaterAmountSupersedesTheEarlierOne)
{
    struct Przypadek {
        const char* opis;
        // A Wartosc rather than a double, so that a case can pass nil, which is not the same as
        // 0.0.
        Wartosc kwotaDrugiego;
        const char* peselDrugiego;
        bool pierwszyTraci;
    };
    const Przypadek przypadki[] = {
        {"same tax and person", 100.0, "85010112345", true},
        {"the second row has no amount", Wartosc(), "85010112345", false},
        {"another person", 100.0, "90020254321", false},
        {"a zero amount still supersedes", 0.0, "85010112345", true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Without this the rows of the previous case, which have the same code and sub-code, could
        // lose their amounts to the new ones, and the row numbers would no longer be 1 and 2.
        p->aArray->clear();
        wydrukowano("/tmp/pit5.pdf");
        p->dodajZalacznik(true, "PIT", "PIT-5", 100.0, Wartosc(Data(2025, 4, 20)), "NR", "Tekst", "85010112345");
        p->dodajInfo("PIT-5", "PIT", "PIT-5", c.kwotaDrugiego, Wartosc(Data(2025, 4, 20)), "NR2", "Tekst 2",
                     c.peselDrugiego);
        if (c.pierwszyTraci) {
            // The amount goes together with its term, text and account number, so the summary
            // cannot repeat a payment that a later row has replaced.
            EXPECT_TRUE(e(1, "KWOTA").jestNil());
            EXPECT_TRUE(e(1, "TERMIN").jestNil());
            EXPECT_TRUE(e(1, "OPIS").jestNil());
            EXPECT_TRUE(e(1, "NR").jestNil());
        } else {
            EXPECT_EQ(e(1, "KWOTA"), Wartosc(100.0));
            EXPECT_EQ(e(1, "OPIS"), Wartosc("Tekst"));
        }
        EXPECT_EQ(e(1, "NAZWA"), Wartosc("pit5.pdf")) << "the row keeps its name, file and ticks";
        EXPECT_EQ(e(1, "ZALACZ"), Wartosc(true));
        // The later row keeps what it was given, including nil in the case without an amount.
        EXPECT_EQ(e(2, "KWOTA"), c.kwotaDrugiego);
    }
}

// A partner's row without a PESEL is no one's but its own, and the rows of one walk over the
// partners are each their own partner row's amount: neither takes an earlier amount over nor
// loses its own. Rows without a PESEL outside a walk are the company's, one amount as before.
TEST_F(Przegladarka, NoAmountIsSupersededByOneWithoutTheSameIdentity)
{
    // "oba" puts both rows in one walk, "pierwszy" and "drugi" put one row in a walk and the other
    // outside it, and "zadne" opens no walk.
    enum Przejscie { zadne, oba, pierwszy, drugi }; // which rows are added in a walk over the partners
    struct Przypadek {
        const char* opis;
        const char* peselPierwszego;
        const char* peselDrugiego;
        Przejscie przejscie;
        bool pierwszyTraci;
    };
    const Przypadek przypadki[] = {
        {"the company's rows", "", "", zadne, true},
        {"the first row has none", "", "85010112345", zadne, false},
        {"the second row has none", "85010112345", "", zadne, false},
        {"one walk, neither with a PESEL", "", "", oba, false},
        {"one walk, blanks for a PESEL", " ", "  ", oba, false},
        {"one walk, one person on two rows", "85010112345", "85010112345", oba, false},
        {"a partner without a PESEL, then the company's row", "", "", pierwszy, false},
        {"the company's row, then a partner without a PESEL", "", "", drugi, false},
        {"the same PESEL in two walks", "85010112345", "85010112345", zadne, true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        p->aArray->clear();
        {
            // A walk lasts as long as this object lives. The optional lets the loop open it before
            // either row and close it between the two.
            std::optional<PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow> przejscie;
            if (c.przejscie == oba || c.przejscie == pierwszy) przejscie.emplace(*p);
            p->dodajInfo("PPE", "PPE", "", 100.0, Wartosc(Data(2025, 4, 20)), "NR", "Tekst", c.peselPierwszego);
            // Ends the walk before the second row, which is then added as the company's own.
            if (c.przejscie == pierwszy) przejscie.reset();
            // Opened after the first row, so just the second one belongs to a partner.
            if (c.przejscie == drugi) przejscie.emplace(*p);
            p->dodajInfo("PPE", "PPE", "", 80.0, Wartosc(Data(2025, 4, 20)), "NR2", "Tekst 2", c.peselDrugiego);
        }
        EXPECT_EQ(e(1, "KWOTA").jestNil(), c.pierwszyTraci);
        EXPECT_EQ(e(1, "OPIS").jestNil(), c.pierwszyTraci);
        // The second row keeps its 80 in each case; what differs is whether the first still has
        // its 100.
        EXPECT_EQ(e(2, "KWOTA"), Wartosc(80.0));
    }
    // After the walk a later amount of the same person takes the last one over again.
    p->aArray->clear();
    {
        PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow przejscie(*p);
        p->dodajInfo("PIT", "PIT", "PIT-5", 100.0, Wartosc(), Wartosc(), "A", "85010112345");
    }
    p->dodajInfo("PIT", "PIT", "PIT-5", 90.0, Wartosc(), Wartosc(), "B", "85010112345");
    EXPECT_TRUE(e(1, "KWOTA").jestNil());
    EXPECT_EQ(e(2, "KWOTA"), Wartosc(90.0));
}

// Two taxpayers' declarations of one kind stand side by side; one taxpayer's NIP written
// otherwise is still that taxpayer.
TEST_F(Przegladarka, DeclarationAmountsAreKeyedByTheTaxpayersNip)
{
    // The last argument, a PESEL in the other tests, holds the taxpayer's NIP here. Code and
    // sub-code are equal in the three rows, so the NIP alone decides what is superseded.
    p->dodajInfo("VAT-9M", "VAT", "VAT-9M", 120.0, Wartosc(), Wartosc(), "A", "1234563218");
    p->dodajInfo("VAT-9M", "VAT", "VAT-9M", 80.0, Wartosc(), Wartosc(), "B", "5260250274");
    EXPECT_EQ(e(1, "KWOTA"), Wartosc(120.0));
    EXPECT_EQ(e(2, "KWOTA"), Wartosc(80.0));
    // Without the prefix, blank and dashes this is 1234563218, the NIP of row 1, so the 130
    // replaces the 120 and leaves row 2 with its 80.
    p->dodajInfo("VAT-9M", "VAT", "VAT-9M", 130.0, Wartosc(), Wartosc(), "A2", "PL 123-456-32-18");
    EXPECT_TRUE(e(1, "KWOTA").jestNil()) << "the same taxpayer written with its prefix and dashes";
    EXPECT_EQ(e(2, "KWOTA"), Wartosc(80.0));
    EXPECT_EQ(e(3, "KWOTA"), Wartosc(130.0));
}

// A row starts ticked for the summary when it has a text and its amount is not zero; a nil amount
// does not count as zero.
TEST_F(Przegladarka, TheSummaryTakesTheTickedTexts)
{
    struct Przypadek {
        const char* opis;
        Wartosc kwota;
        Wartosc tekst;
        bool zaznaczony;
    };
    const Przypadek przypadki[] = {
        {"a text and an amount", 10.0, "A", true},
        {"a text and no amount at all", Wartosc(), "B", true},
        {"a text and a zero amount", 0.0, "C", false},
        {"no text", 10.0, Wartosc(), false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        p->aArray->clear();
        p->dodajInfo("T", "K", "", c.kwota, Wartosc(), Wartosc(), c.tekst);
        EXPECT_EQ(e(1, "DOOPISU"), Wartosc(c.zaznaczony));
    }
    p->aArray->clear();
    // Three different codes, so that none of these amounts supersedes another and the texts stay
    // in their rows.
    p->dodajInfo("1", "K1", "", 1.0, Wartosc(), Wartosc(), "A");
    p->dodajInfo("2", "K2", "", 0.0, Wartosc(), Wartosc(), "nie");
    p->dodajInfo("3", "K3", "", 1.0, Wartosc(), Wartosc(), "B");
    zakonczPrzygotowanie();
    // The texts are joined by one empty line with CR LF ends, with nothing after the last; the
    // unticked "nie" leaves no gap.
    EXPECT_EQ(p->opis(), "A\r\n\r\nB");
    // The user ticks the unticked text: it joins in its place.
    ASSERT_TRUE(p->przelaczZaznaczenie(2, P::K_DOOPISU));
    EXPECT_EQ(p->opis(), "A\r\n\r\nnie\r\n\r\nB");
}

TEST_F(Przegladarka, TheRowForAllFollowsAndTicksItsColumns)
{
    for (const char* plik : {"/tmp/a.pdf", "/tmp/b.pdf", "/tmp/c.pdf"}) {
        wydrukowano(plik);
        // The middle file is added unticked, which is enough to leave the row for all unticked.
        p->dodajZalacznik(std::string(plik) != "/tmp/b.pdf");
    }
    p->dodajInfo("Info", "VAT", "", 5.0, Wartosc(), Wartosc(), "tekst");
    zakonczPrzygotowanie();
    // Three files and one information row come first, so the row for all is the fifth.
    const int wszystkie = 5;
    EXPECT_FALSE(p->czyWierszToWpis(wszystkie));
    EXPECT_TRUE(p->czyWierszToWpis(1));
    EXPECT_EQ(e(wszystkie, "ZALACZ"), Wartosc(false)) << "one file row unticked";
    // Ticked although the three files came without a text: rows with nothing to add to the summary
    // do not hold this tick back.
    EXPECT_EQ(e(wszystkie, "DOOPISU"), Wartosc(true));
    EXPECT_EQ(e(wszystkie, "NAZWA"), Wartosc("<dla wszystkich>"));

    // The user ticks the row for all: every row, the information row too, is ticked.
    ASSERT_TRUE(p->przelaczZaznaczenie(wszystkie, P::K_ZALACZ));
    for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(e(w, "ZALACZ"), Wartosc(true)) << w;
    EXPECT_EQ(p->tekst(4, P::K_ZALACZ), "") << "an information row shows no check";
    // Unticking one file row unticks the row for all again.
    ASSERT_TRUE(p->przelaczZaznaczenie(2, P::K_ZALACZ));
    EXPECT_EQ(e(wszystkie, "ZALACZ"), Wartosc(false));
    // An information row's "Załącz" cannot be changed.
    EXPECT_FALSE(p->przelaczZaznaczenie(4, P::K_ZALACZ));
}

// With no file and no text there is nothing for either column to act on, so both ticks of the last
// row are nil rather than false, and its name is empty.
TEST_F(Przegladarka, ARowForAllWithNothingToTickShowsNoChecks)
{
    p->dodajInfo("Bez tekstu", "VAT", "", 5.0);
    zakonczPrzygotowanie();
    EXPECT_TRUE(e(2, "ZALACZ").jestNil());
    EXPECT_TRUE(e(2, "DOOPISU").jestNil());
    EXPECT_EQ(e(2, "NAZWA"), Wartosc(""));
    EXPECT_FALSE(p->edytowalna(2, P::K_ZALACZ));
    EXPECT_FALSE(p->edytowalna(2, P::K_DOOPISU));
    EXPECT_FALSE(P::kolorWiersza((*p->aArray)[1]).jestNil()) << "only its colour marks it";
}

TEST_F(Przegladarka, CellsShowPrefixCodeAndPictures)
{
    wydrukowano("/tmp/KPiR.pdf");
    p->dodajZalacznik(true, "PIT", "PIT-5", 1234.5);
    p->dodajInfo("VAT", "VAT", "");
    zakonczPrzygotowanie();
    p->refreshAll();
    EXPECT_EQ(p->tekst(1, P::K_KOD), "PIT (PIT-5)");
    // An empty sub-code leaves the code alone, without brackets.
    EXPECT_EQ(p->tekst(2, P::K_KOD), "VAT");
    EXPECT_EQ(p->tekst(1, P::K_NAZWA), "KPiR.pdf");
    EXPECT_EQ(p->tekst(1, P::K_KWOTA), "1 234,50");
    // The prefix belongs to what is shown, and the row for all gets it too. The table has to be
    // refreshed before it is read again.
    p->cPrefiks = "P";
    p->refreshAll();
    EXPECT_EQ(p->tekst(1, P::K_NAZWA), "P KPiR.pdf");
    EXPECT_EQ(p->tekst(3, P::K_NAZWA), "P <dla wszystkich>");
    const QModelIndex obraz = p->model()->index(0, P::K_PLIK - 1);
    EXPECT_FALSE(p->model()->data(obraz, Qt::DecorationRole).isNull()) << "the file picture";
    EXPECT_TRUE(p->model()->data(p->model()->index(1, P::K_PLIK - 1), Qt::DecorationRole).isNull());
    // The tick is drawn as a picture under DecorationRole, so the tests look there for it and not
    // at a check state.
    EXPECT_FALSE(p->model()->data(p->model()->index(0, P::K_ZALACZ - 1), Qt::DecorationRole).isNull());
}

// Two long names that differ only at their end read apart: the name column takes most of
// the width, and the whole name is the tooltip of its cell.
TEST_F(Przegladarka, LongNamesReadWholeInTheNameColumn)
{
    const std::string ksiega = "Podatkowa księga przychodów i rozchodów 2025-03.pdf";
    const std::string sumy = "Podatkowa księga przychodów i rozchodów - sumy 2025-03.pdf";
    for (const std::string& n : {ksiega, sumy}) {
        wydrukowano("/tmp/" + n);
        p->dodajZalacznik(true, "PIT", "PIT-5L");
    }
    zakonczPrzygotowanie();
    p->refreshAll();
    // The widths of the other columns are added up, so the name has to be wider than the rest
    // together, not just wider than the next widest.
    int inne = 0;
    for (int k = 0; k < p->model()->columnCount(); ++k)
        if (k != P::K_NAZWA - 1) inne += p->columnWidth(k);
    EXPECT_GT(p->columnWidth(P::K_NAZWA - 1), inne) << "the name is the widest column";
    EXPECT_GE(p->columnWidth(P::K_KOD - 1), p->fontMetrics().horizontalAdvance("PIT (PIT-5L)"));
    EXPECT_EQ(p->podpowiedz(1, P::K_NAZWA), ksiega);
    EXPECT_EQ(p->podpowiedz(2, P::K_NAZWA), sumy);
    EXPECT_EQ(p->podpowiedz(1, P::K_KOD), "");
}

// The name is edited bare and only in a row with a file; the space bar and a click tick.
TEST_F(Przegladarka, TheUserRenamesAFileAndTicksWithTheMouse)
{
    // Shown so that the cells are laid out and the click further down has a real place to land on.
    rodzic->show();
    wydrukowano("/tmp/KPiR.pdf");
    p->dodajZalacznik(true, "PIT", "PIT-5");
    p->dodajInfo("Info", "VAT", "", 1.0, Wartosc(), Wartosc(), "tekst");
    zakonczPrzygotowanie();
    p->cPrefiks = "P";
    p->refreshAll();
    // The prefix is set by now, yet the editor gets the name without it; otherwise the prefix
    // would be saved into the name.
    EXPECT_EQ(p->model()->data(p->model()->index(0, P::K_NAZWA - 1), Qt::EditRole).toString(), "KPiR.pdf");
    EXPECT_TRUE(p->model()->flags(p->model()->index(0, P::K_NAZWA - 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(p->model()->flags(p->model()->index(1, P::K_NAZWA - 1)) & Qt::ItemIsEditable);
    // A name longer than the cell holds is refused with the cell and the limit, never cut.
    {
        testy::SkryptowanyRozmowca r;
        // 307 is the 7 characters of "Księga " with its blank, plus 300. Characters are counted,
        // not bytes: "ę" takes two bytes in UTF-8.
        r.oczekujPowiadomienia("Kolumna „Nazwa” w wierszu 1 ma 307 znaków, a można w niej zapisać najwyżej 255 znaków.");
        EXPECT_FALSE(p->zmienKomorke(1, P::K_NAZWA, Wartosc("Księga " + std::string(300, 'x'))));
    }
    EXPECT_EQ(e(1, "NAZWA").jakoTekst(), "KPiR.pdf");
    // 7 + 248 = 255, exactly the limit, so this one is accepted; it would be 256 if bytes were
    // counted.
    EXPECT_TRUE(p->zmienKomorke(1, P::K_NAZWA, Wartosc("Księga " + std::string(248, 'x'))));
    EXPECT_EQ(QString::fromStdString(e(1, "NAZWA").jakoTekst()).size(), 255);
    // Row 2 has no file, so the change is refused in the method as well, not just by the cell's
    // flags.
    EXPECT_FALSE(p->zmienKomorke(2, P::K_NAZWA, Wartosc("nowa")));

    QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(p->model()->index(0, P::K_ZALACZ - 1)).center());
    EXPECT_EQ(e(1, "ZALACZ"), Wartosc(false));
    // Row 3 is the row for all: unticking the one file unticks it too.
    EXPECT_EQ(e(3, "ZALACZ"), Wartosc(false));
    p->setCurrentIndex(p->model()->index(2, P::K_ZALACZ - 1));
    QTest::keyClick(p, Qt::Key_Space);
    EXPECT_EQ(e(1, "ZALACZ"), Wartosc(true)) << "the row for all ticked by the space bar";
    // Selecting the file picture of a row without a file does nothing.
    p->setCurrentIndex(p->model()->index(1, P::K_PLIK - 1));
    // No expectation follows; the call just has to return without failing.
    p->wybierz();
}

TEST_F(Przegladarka, WarningsAreRedAndTheRowForAllBlueInBothModes)
{
    // The test keeps its own pointer to the options, so it can switch darkMode later on the same
    // object the browser reads.
    auto o = std::make_shared<Opcje>();
    Z::ustaw("Opcje", Wartosc(ObiektPtr(o)));
    p->dodajBlad("Uwaga");
    p->dodajInfo("Info", "VAT");
    zakonczPrzygotowanie();
    p->refreshAll();
    auto tlo = [&](int wiersz) {
        return p->model()->data(p->model()->index(wiersz - 1, 1), Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(tlo(1), QColor(217, 83, 79));
    EXPECT_EQ(tlo(3), QColor(91, 192, 222));
    // An ordinary row sets no colour at all, so the view's own background shows.
    EXPECT_FALSE(p->model()->data(p->model()->index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(p->tekst(1, P::K_ZALACZ), "");
    EXPECT_TRUE(p->model()->data(p->model()->index(0, P::K_ZALACZ - 1), Qt::DecorationRole).isNull());
    EXPECT_TRUE(p->model()->data(p->model()->index(0, P::K_DOOPISU - 1), Qt::DecorationRole).isNull());
    // There is no refreshAll after this, so the new colours have to show the next time the model
    // is asked.
    o->ustawWartosc("darkMode", Wartosc(true));
    EXPECT_EQ(tlo(1), QColor(142, 38, 29));
    EXPECT_EQ(tlo(3), QColor(32, 82, 149));
}

} // namespace

} // namespace testy_przegladarka_zakonczenia_okresu
