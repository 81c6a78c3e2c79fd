// Sub-registers: the start values, the texts and tests of sub-register values, the list
// read from the year's EWID, the choice field in both modes and the dialog that stores
// the choice.

#include "accounting/Ewidencje.h"
#include "accounting/KlasyKsiegowe.h"
#include "accounting/PoleNumeruEwidencji.h"

#include "DaneDokumentow.h"
#include "NazwyPol.h"
#include "ObrazyTestow.h"
#include "SkryptowanyRozmowca.h"

#include "OknoEdycjiOpcji.h"
#include "OknoNormalne.h"
#include "PlanEwidencjiKsiegowych.h"
#include "PoleLiczby.h"
#include "PoleTekstowe.h"
#include "PrzyciskZIkona.h"
#include "Wyrazenie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include <functional>

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::Ewidencje;
using jx::podstawy::PoleNumeruEwidencji;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

Wiersz ewidencja(int numer, const char* opis, bool domyslna = false)
{
    return {{"NR_EWID", numer}, {"OPIS", opis}, {"DOMYSLNA", domyslna}};
}

// A year whose EWID holds the rows given (written in that order).
class KorzenEwidencji : public KorzenDokumentow {
public:
    // The base creates the data root first, then EWID is written and the class variables are set
    // to their start values.
    explicit KorzenEwidencji(const std::vector<Wiersz>& wiersze) : KorzenDokumentow(2024)
    {
        tabela("EWID", 2024, wiersze);
        Ewidencje::InitClass();
    }
    // The class variables are static and outlive the fixture. Resetting them here keeps a test
    // that changes the number or switches sub-registers off from affecting the next one.
    ~KorzenEwidencji() { Ewidencje::InitClass(); }
};

std::vector<std::string> opisy(const std::vector<Ewidencje::Wiersz>& lista)
{
    std::vector<std::string> wynik;
    // Trailing blanks are cut because a character field of the table is padded to its full width.
    for (const auto& w : lista)
        wynik.push_back(jx::RTRIM(w.opis));
    return wynik;
}

std::vector<std::string> pozycje(const PoleNumeruEwidencji& pole)
{
    std::vector<std::string> wynik;
    for (int i = 0; i < pole.lista()->count(); ++i)
        wynik.push_back(pole.lista()->itemText(i).toStdString());
    return wynik;
}

Wartosc oblicz(const std::string& wyrazenie)
{
    return jx::Wyrazenie::kompiluj(wyrazenie)->oblicz();
}

// GOkno that counts its refreshes.
class OknoGlowne : public jx::Obiekt {
public:
    std::string nazwaKlasy() const override { return "Okno"; }
    jx::Wartosc wyslij(std::string_view metoda, jx::Argumenty) override
    {
        // Counts the refresh message in any letter case; other messages are accepted and answered
        // with NIL.
        if (jx::UPPER(std::string(metoda)) == "AKTUALIZUJ") ++odswiezenia;
        return {};
    }
    int odswiezenia = 0;
};

} // namespace

TEST(Ewidencje, StartValuesTextsAndTestsOfValues)
{
    // Blanks on both sides of the description, so that the expected "4 - Sklep firmowy" proves
    // both ends are trimmed.
    KorzenEwidencji korzen({ewidencja(4, "  Sklep firmowy  ")});
    EXPECT_TRUE(Ewidencje::EwidencjeAktywne);
    EXPECT_EQ(Ewidencje::NumerEwidencji, 0);
    // The shown number tells apart what the plain number cannot: NIL stands for all sub-registers
    // and 0 for none, while NumerEwidencji is 0 in both cases.
    EXPECT_TRUE(Ewidencje::PokazNumerEwidencji.jestNil());
    EXPECT_EQ(Ewidencje::OpisEwidencji, "<Wszystkie ewidencje>");

    struct Tekst {
        Wartosc wartosc;
        const char* krotki;
        const char* pelen;
    };
    // The short text pads the number to three digits, so 4 becomes 004. The text "4" is not a
    // number and is treated like NIL. 12 has no row in EWID, yet it keeps its number and only the
    // description says it is unknown.
    const Tekst teksty[] = {
        {Wartosc(), "", "<Wszystkie ewidencje>"},          {Wartosc("4"), "", "<Wszystkie ewidencje>"},
        {Wartosc(0), "000", "<Brak ewidencji>"},           {Wartosc(4), "004", "4 - Sklep firmowy"},
        {Wartosc(12), "012", "12 - <Nieznana ewidencja>"},
    };
    for (const auto& t : teksty) {
        SCOPED_TRACE(t.pelen);
        EXPECT_EQ(Ewidencje::KrotkiNumer(t.wartosc), t.krotki);
        EXPECT_EQ(Ewidencje::PelenNumer(t.wartosc), t.pelen);
    }
    // The current sub-register's text comes from the class variables, not from EWID.
    Ewidencje::NumerEwidencji = 4;
    Ewidencje::OpisEwidencji = " Hurtownia ";
    EXPECT_EQ(Ewidencje::PelenNumer(Wartosc(4)), "4 - Hurtownia");
    // Without an argument the current number is returned; a negative one is turned into 0.
    EXPECT_EQ(Ewidencje::FaktycznyNumerEwidencji(), 4);
    EXPECT_EQ(Ewidencje::FaktycznyNumerEwidencji(Wartosc(-2)), 0);
    EXPECT_EQ(Ewidencje::FaktycznyNumerEwidencji(Wartosc(7)), 7);
    // 0 is a number to be shown, NIL is not.
    EXPECT_TRUE(Ewidencje::CzyPowinienPokazacNumer(Wartosc(0)));
    EXPECT_FALSE(Ewidencje::CzyPowinienPokazacNumer(Wartosc()));

    struct Filtr {
        Wartosc filtr;
        Wartosc numer;
        bool zgodny;
    };
    // A NIL filter lets every number through. Any other filter needs the same number, and 0 is no
    // exception: it matches only entries without a sub-register.
    const Filtr filtry[] = {
        {Wartosc(), Wartosc(3), true},  {Wartosc(0), Wartosc(0), true},  {Wartosc(0), Wartosc(3), false},
        {Wartosc(3), Wartosc(3), true}, {Wartosc(3), Wartosc(0), false},
    };
    for (const auto& f : filtry)
        EXPECT_EQ(Ewidencje::CzyZgadzaSieEwidencja(f.filtr, f.numer), f.zgodny)
            << f.filtr.jakoTekst() << " " << f.numer.jakoTekst();
    EXPECT_TRUE(Ewidencje::CzyEwidencja(Wartosc(2)));
    EXPECT_FALSE(Ewidencje::CzyEwidencja(Wartosc(0)));
    EXPECT_TRUE(Ewidencje::CzyBrakEwidencji(Wartosc(0)));
    // NIL is not "none": only the number 0 passes this test.
    EXPECT_FALSE(Ewidencje::CzyBrakEwidencji(Wartosc()));
    EXPECT_TRUE(Ewidencje::CzyWszystkieEwidencje(Wartosc()));

    // Switched off: no short number at all.
    Ewidencje::EwidencjeAktywne = false;
    for (const auto& t : teksty)
        EXPECT_EQ(Ewidencje::KrotkiNumer(t.wartosc), "");
}

TEST(Ewidencje, ListInNumberOrderWithTheSpecialRowsFirst)
{
    // Written out of order; two rows marked default.
    KorzenEwidencji korzen({ewidencja(2, "Hurtownia", true), ewidencja(1, "Sklep", true)});
    // The caller's area stays selected.
    korzen.stanNa("EWID", 2024, 1);
    // Reading the list opens EWID by itself, so the caller's area and record are noted to be
    // compared afterwards.
    const int wybrany = jx::SELECT();

    struct Przypadek {
        bool zBrakiem, zWszystkimi;
        std::vector<std::string> opisy;
    };
    // The second flag counts only together with the first: asking for the "all" row alone gives
    // just the table's rows.
    const Przypadek przypadki[] = {
        {true, true, {"<Brak ewidencji>", "<Wszystkie ewidencje>", "Sklep", "Hurtownia"}},
        {true, false, {"<Brak ewidencji>", "Sklep", "Hurtownia"}},
        {false, false, {"Sklep", "Hurtownia"}},
        {false, true, {"Sklep", "Hurtownia"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(opisy(Ewidencje::OdczytajEwidencje(p.zBrakiem, p.zWszystkimi)), p.opisy);
    const auto lista = Ewidencje::OdczytajEwidencje(true, true);
    // Both special rows carry number 0. Only the shown number separates them, 0 for none and NIL
    // for all, so code that looks at the plain number alone cannot tell them apart.
    EXPECT_EQ(lista[0].numer, 0);
    EXPECT_EQ(lista[0].pokazNumer.jakoLiczba(), 0);
    EXPECT_EQ(lista[1].numer, 0);
    EXPECT_TRUE(lista[1].pokazNumer.jestNil());
    EXPECT_EQ(lista[2].numer, 1);
    EXPECT_EQ(lista[2].pokazNumer.jakoLiczba(), 1);
    EXPECT_TRUE(lista[2].domyslna);
    // The first default row in number order.
    EXPECT_EQ(Ewidencje::DomyslnaEwidencja(), 1);
    EXPECT_EQ(jx::SELECT(), wybrany);
    EXPECT_EQ(jx::biezacyObszar().numerRekordu(), 1u);

    // Switched off, one combined row replaces the whole list, even with both flags set and rows in
    // the table.
    Ewidencje::EwidencjeAktywne = false;
    EXPECT_EQ(opisy(Ewidencje::OdczytajEwidencje(true, true)),
              std::vector<std::string>{"<Brak ewidencji/Wszystkie ewidencje>"});
}

TEST(Ewidencje, EmptyOrMissingTableHasNoSubRegisters)
{
    KorzenEwidencji korzen({});
    // Read quietly: a year without the table shows no error message.
    jx::testy::SkryptowanyRozmowca rozmowca;
    // An empty table still gives the special row that was asked for.
    EXPECT_EQ(opisy(Ewidencje::OdczytajEwidencje(true)), std::vector<std::string>{"<Brak ewidencji>"});
    EXPECT_EQ(Ewidencje::DomyslnaEwidencja(), 0);
    std::filesystem::remove(korzen.plik("EWID", 2024));
    // Without flags nothing is added, so a missing table gives an empty list and not an error.
    EXPECT_TRUE(Ewidencje::OdczytajEwidencje().empty());
    EXPECT_EQ(Ewidencje::PelenNumer(Wartosc(3)), "3 - <Nieznana ewidencja>");
}

TEST(PoleNumeruEwidencji, ItemsAndValuesInBothModes)
{
    KorzenEwidencji korzen({ewidencja(1, "Sklep  ", false), ewidencja(2, "Hurtownia", true)});
    QWidget okno;
    // Position and size are named variables because the constructor changes them through
    // references.
    jx::Pozycja pozycja{100, 50};
    jx::Rozmiar rozmiar{210, 20};
    PoleNumeruEwidencji pokazywana(&okno, pozycja, rozmiar, true);
    // The caller's frame is extended below for the opened list.
    EXPECT_EQ(pozycja.y, -130);
    EXPECT_EQ(pozycja.x, 100);
    EXPECT_EQ(rozmiar.wysokosc, 200);
    EXPECT_EQ(rozmiar.szerokosc, 210);
    // The items are loaded here; a field that was only constructed has none.
    pokazywana.create();
    EXPECT_EQ(pozycje(pokazywana),
              (std::vector<std::string>{"<Brak ewidencji>", "<Wszystkie ewidencje>", "1 - Sklep", "2 - Hurtownia"}));

    pokazywana.ustawDana(Wartosc());
    // Positions count from 1, so "<Wszystkie ewidencje>", the second item, is position 2.
    EXPECT_EQ(pokazywana.currentPos(), 2);
    EXPECT_TRUE(pokazywana.pobierzDana().jestNil());
    // The plain number of "all" is 0, the same as for "none"; callers that need the difference
    // have to read the shown number.
    EXPECT_EQ(pokazywana.pobierzNumerEwidencji(), 0);
    EXPECT_TRUE(pokazywana.pobierzPokazNumerEwidencji().jestNil());
    EXPECT_EQ(pokazywana.opis(), "<Wszystkie ewidencje>");
    pokazywana.ustawDana(Wartosc(0));
    EXPECT_EQ(pokazywana.currentPos(), 1);
    EXPECT_EQ(pokazywana.pobierzDana().jakoLiczba(), 0);
    pokazywana.ustawDana(Wartosc(2));
    EXPECT_EQ(pokazywana.pobierzDana().jakoLiczba(), 2);
    EXPECT_TRUE(pokazywana.domyslna());

    // A fresh pair, since the first field has already altered the other one.
    jx::Pozycja p2{100, 50};
    jx::Rozmiar r2{210, 20};
    // The last argument is left out, which selects the entry mode: it has no "<Wszystkie
    // ewidencje>" item, so Hurtownia moves from position 4 to 3.
    PoleNumeruEwidencji wpisy(&okno, p2, r2);
    wpisy.create();
    EXPECT_EQ(pozycje(wpisy), (std::vector<std::string>{"<Brak ewidencji>", "1 - Sklep", "2 - Hurtownia"}));
    wpisy.ustawDana(Wartosc(2));
    EXPECT_EQ(wpisy.currentPos(), 3);
    // No row 7: the choice stays; NIL is no value of the entry mode.
    wpisy.ustawDana(Wartosc(7));
    EXPECT_EQ(wpisy.currentPos(), 3);
    wpisy.ustawDana(Wartosc());
    EXPECT_EQ(wpisy.currentPos(), 3);
    // Gives the description alone, without the number that the item's text carries.
    EXPECT_EQ(jx::RTRIM(wpisy.opis()), "Hurtownia");
    EXPECT_TRUE(wpisy.domyslna());
    wpisy.ustawDana(Wartosc(0));
    EXPECT_EQ(wpisy.pobierzDana().jakoLiczba(), 0);
    EXPECT_EQ(wpisy.opis(), "<Brak ewidencji>");
}

TEST(PoleNumeruEwidencji, SwitchedOffOrEmptyField)
{
    KorzenEwidencji korzen({ewidencja(1, "Sklep")});
    // Must come before create(), which builds the items according to this switch.
    Ewidencje::EwidencjeAktywne = false;
    QWidget okno;
    jx::Pozycja pozycja{100, 50};
    jx::Rozmiar rozmiar{210, 20};
    PoleNumeruEwidencji pole(&okno, pozycja, rozmiar);
    pole.create();
    EXPECT_EQ(pozycje(pole), std::vector<std::string>{"<Brak ewidencji/Wszystkie ewidencje>"});
    pole.ustawDana(Wartosc(0));
    // The single combined item answers to 0, but reads back as number 0 with a NIL shown number,
    // that is, as all sub-registers.
    EXPECT_EQ(pole.currentPos(), 1);
    EXPECT_EQ(pole.pobierzNumerEwidencji(), 0);
    EXPECT_TRUE(pole.pobierzPokazNumerEwidencji().jestNil());
    EXPECT_FALSE(pole.domyslna());
    EXPECT_EQ(pole.opis(), "<Brak ewidencji/Wszystkie ewidencje>");

    // Not created: no item is chosen and the readers give their fallbacks.
    jx::Pozycja p2{0, 0};
    jx::Rozmiar r2{210, 20};
    // Even in the mode that knows NIL, a field without a chosen item gives 0 for the value and for
    // the shown number, and an empty description.
    PoleNumeruEwidencji puste(&okno, p2, r2, true);
    EXPECT_EQ(puste.pobierzDana().jakoLiczba(), 0);
    EXPECT_EQ(puste.pobierzNumerEwidencji(), 0);
    EXPECT_EQ(puste.pobierzPokazNumerEwidencji().jakoLiczba(), 0);
    EXPECT_FALSE(puste.domyslna());
    EXPECT_EQ(puste.opis(), "");
}

// The dialog: OK stores both numbers and the description of the chosen row and refreshes
// the main window; "Anuluj" stores nothing.
TEST(Ewidencje, DialogStoresTheChosenRow)
{
    KorzenEwidencji korzen({ewidencja(1, "Sklep"), ewidencja(2, "Hurtownia")});
    // Kept as a shared pointer to the concrete type, so that the counter can be read after the
    // object is handed over as GOkno.
    auto glowne = std::make_shared<OknoGlowne>();
    ZmiennePubliczne::ustaw("GOkno", Wartosc(jx::ObiektPtr(glowne)));

    struct Przypadek {
        const char* wybor;
        int numer;
        Wartosc pokaz;
        const char* opis;
        const char* pasek;
    };
    // The last column is the short number, which is empty for all sub-registers. The order matters
    // for the end of the test: the last case leaves the current number at 0, the value that
    // cancelling must preserve.
    const Przypadek przypadki[] = {
        {"2 - Hurtownia", 2, Wartosc(2), "Hurtownia", "002"},
        {"<Brak ewidencji>", 0, Wartosc(0), "<Brak ewidencji>", "000"},
        {"<Wszystkie ewidencje>", 0, Wartosc(), "<Wszystkie ewidencje>", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wybor);
        // The callback only stores the choice and does not touch GOkno, so the refreshes counted
        // below come from the dialog's own OK handling. Each round opens with the choice stored by
        // the round before.
        auto* okno = Ewidencje::Wybierz(Ewidencje::PokazNumerEwidencji, true,
                                        [](int n, const Wartosc& pokaz, const std::string& opis) {
                                            Ewidencje::NumerEwidencji = n;
                                            Ewidencje::PokazNumerEwidencji = pokaz;
                                            Ewidencje::OpisEwidencji = opis;
                                        });
        ASSERT_NE(okno, nullptr);
        EXPECT_EQ(okno->title(), "Zmień ewidencję");
        auto* pole = okno->findChild<PoleNumeruEwidencji*>("poleEwidencji");
        ASSERT_NE(pole, nullptr);
        // Picks the item by its full text, number included.
        pole->ustawZawartosc(p.wybor);
        okno->grab().save(jx::testy::plikObrazu("jx_zmiana_ewidencji.png"));
        okno->findChild<jx::PrzyciskZIkona*>("przyciskOK")->nacisnij();
        EXPECT_EQ(Ewidencje::NumerEwidencji, p.numer);
        // NIL is accepted through a check of its own, so the result does not depend on how two NIL
        // values compare.
        EXPECT_TRUE(Ewidencje::PokazNumerEwidencji == p.pokaz ||
                    (p.pokaz.jestNil() && Ewidencje::PokazNumerEwidencji.jestNil()));
        EXPECT_EQ(jx::RTRIM(Ewidencje::OpisEwidencji), p.opis);
        EXPECT_EQ(Ewidencje::KrotkiNumer(Ewidencje::PokazNumerEwidencji), p.pasek);
        // Lets the events left by closing the dialog run before the next one opens.
        QApplication::processEvents();
    }
    // One refresh for each of the three OK presses.
    EXPECT_EQ(glowne->odswiezenia, 3);

    // Cancel: nothing stored, no refresh.
    Ewidencje::Zmien(false);
    jx::OknoModalne* znalezione = nullptr;
    // This time the dialog is looked up by object name; the visibility check skips those closed
    // earlier.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ZmianaEwidencji" && w->isVisible()) znalezione = static_cast<jx::OknoModalne*>(w);
    ASSERT_NE(znalezione, nullptr);
    auto* pole = znalezione->findChild<PoleNumeruEwidencji*>("poleEwidencji");
    // The current sub-register's mode offers no "<Wszystkie ewidencje>" and preselects 0.
    EXPECT_EQ(pole->lista()->count(), 3);
    EXPECT_EQ(pole->currentPos(), 1);
    // A different row is chosen first, so that an unchanged number proves the cancel and not
    // merely an untouched field.
    pole->ustawZawartosc("1 - Sklep");
    znalezione->findChild<jx::PrzyciskZIkona*>("przyciskAnuluj")->nacisnij();
    EXPECT_EQ(Ewidencje::NumerEwidencji, 0);
    EXPECT_EQ(glowne->odswiezenia, 3);
    QApplication::processEvents();
    // The fixture does not remove this variable, so it is done here.
    ZmiennePubliczne::usun("GOkno");
}

TEST(Ewidencje, SwitchedOffTheDialogOffersToSwitchThemOn)
{
    KorzenEwidencji korzen({ewidencja(1, "Sklep")});
    Ewidencje::EwidencjeAktywne = false;
    jx::OknoEdycjiOpcji::resetuj();
    jx::testy::SkryptowanyRozmowca rozmowca;
    // The answers are scripted in order. Refusing belongs to the first call, which then gives no
    // window and opens no options. Accepting belongs to the second, which opens the options at the
    // "Ewidencje" page and brings the notice.
    rozmowca.oczekuj(jx::RodzajKomunikatu::Pytanie, Ewidencje::TEKST_AKTYWACJI, false);
    rozmowca.oczekuj(jx::RodzajKomunikatu::Pytanie, Ewidencje::TEKST_AKTYWACJI, true);
    rozmowca.oczekujPowiadomienia(jx::OknoEdycjiOpcji::TEKST_NIEDOSTEPNOSCI);
    // An empty callback is enough, as no dialog comes up to call it.
    EXPECT_EQ(Ewidencje::Wybierz(Wartosc(), true, {}), nullptr);
    EXPECT_EQ(jx::OknoEdycjiOpcji::ileOtwarc(), 0);
    Ewidencje::ZmienPokazywana();
    EXPECT_EQ(jx::OknoEdycjiOpcji::ileOtwarc(), 1);
    EXPECT_EQ(jx::OknoEdycjiOpcji::ostatniaStrona(), "Ewidencje");
    jx::OknoEdycjiOpcji::resetuj();
}

// Other modules read and assign the class variables and call the methods by name.
TEST(Ewidencje, ReachedByName)
{
    KorzenEwidencji korzen({ewidencja(3, "Oddział")});
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // Assigning by name writes the same static variables that the C++ code reads, as the check of
    // NumerEwidencji below shows.
    oblicz("Ewidencje():NumerEwidencji := 3");
    oblicz("Ewidencje():OpisEwidencji := 'Oddział'");
    oblicz("Ewidencje():PokazNumerEwidencji := 3");
    EXPECT_EQ(Ewidencje::NumerEwidencji, 3);
    EXPECT_EQ(oblicz("Ewidencje():KrotkiNumer(Ewidencje():PokazNumerEwidencji)").jakoTekst(), "003");
    EXPECT_EQ(oblicz("Ewidencje():PelenNumer(3)").jakoTekst(), "3 - Oddział");
    // Two special rows and the one row of the table.
    EXPECT_EQ(oblicz("LEN(Ewidencje():OdczytajEwidencje(.T., .T.))").jakoLiczba(), 3);
    // Indexes in expressions start at 1: the second row is "<Wszystkie ewidencje>" and its second
    // column the shown number, hence NIL.
    EXPECT_TRUE(oblicz("Ewidencje():OdczytajEwidencje(.T., .T.)[2][2]").jestNil());
    EXPECT_TRUE(oblicz("Ewidencje():CzyZgadzaSieEwidencja(Ewidencje():WszystkieEwidencje(), 3)").jakoLogiczna());
    // The only row is not marked default, so the answer is 0.
    EXPECT_EQ(oblicz("Ewidencje():DomyslnaEwidencja()").jakoLiczba(), 0);
    oblicz("Ewidencje():PokazNumerEwidencji := NIL");
    EXPECT_TRUE(Ewidencje::PokazNumerEwidencji.jestNil());
    oblicz("Ewidencje():EwidencjeAktywne := .F.");
    EXPECT_FALSE(Ewidencje::EwidencjeAktywne);
}

namespace {

using Plan = jx::PlanEwidencjiKsiegowych;

} // namespace

// The dialog's plan button opens the plan over the dialog, which stays open and lists the
// plan's rows once it closes; removing the chosen sub-register asks first and says so.
TEST(PlanEwidencjiKsiegowych, PlanOpensOverTheDialogWhichListsItsRowsAfterwards)
{
    KorzenEwidencji korzen({ewidencja(1, "Sklep"), ewidencja(2, "Hurtownia")});
    Plan::zarejestrujKlase();
    // Makes number 2 the shown sub-register, which is why the questions about removing it end with
    // the extra sentence.
    Ewidencje::PokazNumerEwidencji = Wartosc(2);
    jx::testy::SkryptowanyRozmowca rozmowca;
    // Declared before the dialog because the callback writes to it by reference.
    Wartosc wybrana;
    auto* dialog = Ewidencje::Wybierz(Ewidencje::PokazNumerEwidencji, true,
                                      [&wybrana](int, const Wartosc& pokaz, const std::string&) { wybrana = pokaz; });
    ASSERT_NE(dialog, nullptr);
    // Becomes null if the dialog is destroyed, so it can be tested before the plain pointer is
    // used again.
    QPointer<jx::OknoModalne> d = dialog;
    auto* przycisk = dialog->findChild<jx::PrzyciskGraficzny*>("przyciskPlanu");
    ASSERT_NE(przycisk, nullptr);
    przycisk->click();
    QApplication::processEvents();
    ASSERT_TRUE(d);
    EXPECT_TRUE(dialog->isVisible());

    jx::OknoModalne* plan = nullptr;
    // Searches all widgets, not just top-level ones, so the plan is found whether or not it is a
    // child of the dialog.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "PlanEwidencjiKsiegowych" && w->isVisible()) plan = static_cast<jx::OknoModalne*>(w);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->title(), Plan::TYTUL);
    auto* tabela = plan->findChild<QTableWidget*>("tabelaEwidencji");
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->rowCount(), 2);
    // Every control of the plan has a name.
    EXPECT_EQ(jx::testy::bledyNazw(*plan), std::vector<std::string>{});

    auto* numer = plan->findChild<jx::PoleLiczby*>("poleNumeru");
    auto* opis = plan->findChild<jx::PoleTekstowe*>("poleOpisu");
    ASSERT_NE(numer, nullptr);
    ASSERT_NE(opis, nullptr);
    // A slip in the number is told and writes nothing.
    numer->linia()->setText("4x");
    opis->ustawDana(Wartosc("Magazyn"));
    rozmowca.oczekujNiepowodzenia(Plan::TEKST_NUMERU);
    plan->findChild<jx::PrzyciskZIkona*>("przyciskDodaj")->nacisnij();
    EXPECT_EQ(tabela->rowCount(), 2);
    // Only the number is corrected. The description typed before is still in its field and goes
    // into the new row.
    numer->linia()->setText("4");
    plan->findChild<jx::PrzyciskZIkona*>("przyciskDodaj")->nacisnij();
    ASSERT_EQ(tabela->rowCount(), 3);
    EXPECT_EQ(tabela->item(2, 1)->text().toStdString(), "Magazyn");

    // The second row, the shown sub-register, removed after the question that says so.
    tabela->selectRow(1);
    // Selecting a row copies its description into the field.
    EXPECT_EQ(opis->pobierzDana().jakoTekst(), "Hurtownia");
    // Answered with no first: the row count must stay at 3.
    rozmowca.oczekujPytania(std::string(Plan::PYTANIE_USUNIECIA) + "\"2 - Hurtownia\"?\r\n\r\n" + Plan::TEKST_WYBRANEJ, false);
    plan->findChild<jx::PrzyciskZIkona*>("przyciskUsun")->nacisnij();
    EXPECT_EQ(tabela->rowCount(), 3);
    // The same question again, now accepted, takes the count from 3 to 2.
    rozmowca.oczekujPytania(std::string(Plan::PYTANIE_USUNIECIA) + "\"2 - Hurtownia\"?\r\n\r\n" + Plan::TEKST_WYBRANEJ, true);
    plan->findChild<jx::PrzyciskZIkona*>("przyciskUsun")->nacisnij();
    EXPECT_EQ(tabela->rowCount(), 2);

    plan->findChild<jx::PrzyciskZIkona*>("przyciskZamknij")->nacisnij();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // processEvents() does not carry out deletions requested with deleteLater() here, so they are
    // sent explicitly. After that the pointer check shows that closing the plan did not take the
    // dialog with it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(d);
    auto* pole = dialog->findChild<PoleNumeruEwidencji*>("poleEwidencji");
    ASSERT_NE(pole, nullptr);
    // The field has read the table again: 2 is gone and 4 has been added, without the dialog being
    // reopened.
    EXPECT_EQ(pozycje(*pole), (std::vector<std::string>{"<Brak ewidencji>", "<Wszystkie ewidencje>", "1 - Sklep",
                                                        "4 - Magazyn"}));
    pole->ustawZawartosc("4 - Magazyn");
    dialog->findChild<jx::PrzyciskZIkona*>("przyciskOK")->nacisnij();
    // The callback receives the number of a row that did not exist when the dialog was opened.
    EXPECT_EQ(wybrana.jakoLiczba(), 4);
    QApplication::processEvents();
}
