/*
 * Runs a small customer editor over a table in memory and checks what loading, saving, cancelling
 * and moving between records leave in the window and in the table. OknoEdycji calls the editor's
 * hooks: TworzPola puts the fields into numbered slots, WypelnijPola loads them from the current
 * row of WorkSpace, and a save passes PolaWypelnione before ZapiszZmiany writes back. A
 * SkryptowanyRozmowca plays the user, so the expected messages and their answers are queued before
 * the call that raises them. An editor deletes itself after closing, which is why the tests hold
 * it through QPointer and process events before looking. The last tests turn to the keyboard and
 * the sizes of ordinary and modal windows.
 */
#include "OknoEdycji.h"
#include "BladWykonania.h"
#include "DpiScale.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Napis.h"
#include "OtwieranieZbiorow.h"
#include "PoleDaty.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "ZbiorWPamieci.h"

#include "SkryptowanyRozmowca.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <memory>

namespace testy_okno_edycji {

using namespace jx;

namespace {

// Gives a new table on each call, so tests do not see each other's writes. Rows count from 1: row
// 1 has all its fields filled, row 2 has an empty date and no VAT. Texts are padded to the column
// width, as in a fixed-width table, so a test that reads the table compares through RTRIM or
// ALLTRIM, or with a padded value.
std::shared_ptr<ZbiorWPamieci> kontrahenci()
{
    auto z = std::make_shared<ZbiorWPamieci>(
        "KONTRAH", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWA", Wartosc(std::string(40, ' '))},
                                                       {"DATA", Wartosc(Data())},
                                                       {"WVAT", Wartosc(false)},
                                                       {"MIASTO", Wartosc(std::string(30, ' '))}});
    z->dodaj({{"NAZWA", PADR("Biuro Rachunkowe Sowa", 40)},
              {"DATA", GOTOWADATA(2024, 5, 1)},
              {"WVAT", true},
              {"MIASTO", PADR("Kraków", 30)}});
    z->dodaj({{"NAZWA", PADR("Piekarnia Łan", 40)}, {"DATA", Data()}, {"WVAT", false}, {"MIASTO", PADR("Łódź", 30)}});
    return z;
}

// A small editor as the program's editors are built: a tab group, fields in slots, the
// four hooks.
class EdycjaKontrahenta : public OknoEdycji {
public:
    GrupaZakladek* oGrupaZakladek = nullptr;
    int wypelnien = 0;

    void TworzPola() override
    {
        Rozmiar = {520, 300};
        // Room for ten slots although this editor fills 1 to 4: subclasses in the tests add slot 5
        // after calling this method.
        Pole.ustawRozmiar(10);
        oGrupaZakladek = new GrupaZakladek(drawingArea(), {5, 45}, {5, 5});
        QWidget* ogolne = oGrupaZakladek->dodaj("Informacje ogólne");
        QWidget* adres = oGrupaZakladek->dodaj("Adres siedziby");
        // The label's words matter beyond the screen: messages about a refused or conflicting
        // value call the field by its label, here "Nazwa", and not by the column name.
        new Napis(ogolne, {10, 190}, "Nazwa");
        Pole.ustaw(1, new PoleTekstowe(ogolne, {110, 190}, {300, 20}, 40))->wymagane();
        new Napis(ogolne, {10, 160}, "Data rozpoczęcia");
        // An empty date is a valid value here, and row 2 of the table has one; without this the
        // row could not be saved unchanged.
        Pole.ustaw(2, new PoleDaty(ogolne, {110, 160}))->mozeBycPuste();
        Pole.ustaw(3, new PoleZaznaczenia(ogolne, {10, 130}, "Firma w VAT"));
        new Napis(adres, {10, 190}, "Miejscowość");
        Pole.ustaw(4, new PoleTekstowe(adres, {110, 190}, {200, 20}, 30))->wymagane();
        // Called when the window changes size, so the tab group follows the window.
        bResize = [this] { oGrupaZakladek->dostosuj(); };
        // The slot that gets the focus once the window is opened.
        PierwszePole = 1;
    }
    // Reads the row on which the table stands, so the table has to be on the right record first.
    // The pairs of slot and column must match those in SaZmiany and ZapiszZmiany, or a value would
    // be compared with or stored in the wrong column.
    void WypelnijPola() override
    {
        ++wypelnien;
        Pole[1]->ustawDana(WorkSpace->pole("NAZWA"));
        Pole[2]->ustawDana(WorkSpace->pole("DATA"));
        Pole[3]->ustawDana(WorkSpace->pole("WVAT"));
        Pole[4]->ustawDana(WorkSpace->pole("MIASTO"));
    }
    bool SaZmiany() override
    {
        // Texts are trimmed on both sides because the table's are padded: "Kraków" in the field
        // and "Kraków" with 24 blanks in the row are the same town. Without it a record just
        // loaded would count as changed.
        return ALLTRIM(Pole[1]->pobierzDana().tekst()) != ALLTRIM(WorkSpace->pole("NAZWA").tekst()) ||
               !(Pole[2]->pobierzDana() == WorkSpace->pole("DATA")) ||
               !(Pole[3]->pobierzDana() == WorkSpace->pole("WVAT")) ||
               ALLTRIM(Pole[4]->pobierzDana().tekst()) != ALLTRIM(WorkSpace->pole("MIASTO").tekst());
    }
    // Stops at the first bad field in slot order, so the user gets one message at a time. The
    // number passed on is the slot to bring forward and focus; returning false ends the save
    // before anything is locked, appended or written.
    bool PolaWypelnione() override
    {
        if (Pole[1]->brakWartosci()) {
            NieprawidlowePole("Pole nazwy nie zostało wypełnione", 1);
            return false;
        }
        if (Pole[4]->brakWartosci()) {
            NieprawidlowePole("Pole miejscowości nie zostało wypełnione", 4);
            return false;
        }
        return true;
    }
    void ZapiszZmiany() override
    {
        // Texts are padded back to the column widths, 40 and 30, which are also the limits given
        // to the fields in TworzPola, so PADR does not cut off anything that was typed.
        WorkSpace->ustawPole("NAZWA", PADR(Pole[1]->pobierzDana().tekst(), 40));
        WorkSpace->ustawPole("DATA", Pole[2]->pobierzDana());
        WorkSpace->ustawPole("WVAT", Pole[3]->pobierzDana());
        WorkSpace->ustawPole("MIASTO", PADR(Pole[4]->pobierzDana().tekst(), 30));
    }
};

// The cast is unchecked, so n must be a slot that holds a PoleTekstowe: 1 or 4 in this editor.
QLineEdit* linia(OknoEdycji& e, int n)
{
    return static_cast<PoleTekstowe*>(e.Pole[n])->linia();
}

// Replaces the field's content by key presses, as a user would. The old text is deleted by a
// separate key, so an empty text clears the field instead of leaving it as it was.
void wpisz(OknoEdycji& e, int n, const char* tekst)
{
    linia(e, n)->selectAll();
    QTest::keyClick(linia(e, n), Qt::Key_Delete);
    testy::wpiszTekst(linia(e, n), tekst);
}

} // namespace

TEST(OknoEdycji, LoadsTheRecordAndSeesTheUsersChanges)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Edycja kontrahenta", z, 1);
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Biuro Rachunkowe Sowa");
    EXPECT_EQ(e->Pole[2]->pobierzDana().data(), GOTOWADATA(2024, 5, 1));
    EXPECT_TRUE(e->Pole[3]->pobierzDana().logiczna());
    EXPECT_EQ(e->Pole[4]->pobierzDana().tekst(), "Kraków");
    EXPECT_EQ(e->Przycisk.size(), 2u);
    EXPECT_EQ(e->Przycisk[0]->caption(), "Zapisz");
    EXPECT_EQ(e->Przycisk[1]->caption(), "Anuluj");
    // linia() reaches the line inside the field, because it is the inner line and not the field
    // around it that holds the focus.
    EXPECT_EQ(e->focusWidget(), linia(*e, 1)) << "PierwszePole gets the focus";

    testy::SkryptowanyRozmowca r;
    // Asked right after loading: the padded texts of the row must not be taken for changes.
    EXPECT_FALSE(e->SaZmiany());
    wpisz(*e, 1, "Biuro Rachunkowe Sowa i Syn");
    EXPECT_TRUE(e->SaZmiany());

    // Cancelling with changes asks; "no" leaves the record as it was and closes.
    r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, false);
    // True means that the editor may close; it is still there until the events are processed.
    EXPECT_TRUE(e->anuluj());
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(z->iloscZapisow(), 0);
}

// "Anuluj" in the question about changes keeps the editor and its edits, whichever way it
// was asked: the cancel button, the close box, a move to another record.
TEST(OknoEdycji, CancelInTheQuestionAboutChangesKeepsTheEditorWithItsEdits)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Edycja kontrahenta", z, 1);
    testy::SkryptowanyRozmowca r;
    wpisz(*e, 4, "Zgierz");
    // The answer is an optional: nullopt is "Anuluj", true is "Tak" and false is "Nie". One queued
    // entry serves one question, so it is queued again before each attempt.
    r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, std::nullopt);
    EXPECT_FALSE(e->anuluj());
    r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, std::nullopt);
    // Closing the frame is what the window's close box does; it has to ask the same question as
    // the cancel button.
    EXPECT_FALSE(e->ramka()->close());
    r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, std::nullopt);
    EXPECT_FALSE(e->nastepny());
    testy::przetworzZdarzenia();
    ASSERT_FALSE(e.isNull());
    // A refused move must leave both the record number and the typed text; reloading the row would
    // bring back "Kraków".
    EXPECT_EQ(e->Rekord, 1);
    EXPECT_EQ(e->Pole[4]->pobierzDana().tekst(), "Zgierz");
    EXPECT_EQ(z->iloscZapisow(), 0);
    // "Tak" at the close box saves and closes.
    r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, true);
    EXPECT_TRUE(e->ramka()->close());
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(RTRIM(z->wartosc(1, "MIASTO").tekst()), "Zgierz");
}

TEST(OknoEdycji, BadFieldIsReportedAndGetsTheFocusOnItsTab)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Edycja kontrahenta", z, 1);
    wpisz(*e, 4, "");
    ASSERT_TRUE(e->Pole[4]->brakWartosci());
    // Puts the first tab in front, so that the bad field in slot 4 starts out of sight. Tabs count
    // from 1 here, while currentIndex(), used further down, counts from 0.
    e->oGrupaZakladek->UstawAktywna(1);

    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Pole miejscowości nie zostało wypełnione");
    EXPECT_FALSE(e->zapisz());
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->oGrupaZakladek->aktywna(), 2) << "the bad field's tab comes to the front";
    EXPECT_EQ(e->focusWidget(), linia(*e, 4));
    EXPECT_EQ(e->ostatnieNieprawidlowePole(), 4);
    EXPECT_EQ(z->iloscZapisow(), 0);
    // destroy() takes the window away without the question about changes, for which no answer is
    // queued here.
    e->destroy();
}

TEST(OknoEdycji, RefusedLockTellsTheUserKeepsTheEditsAndWritesNothing)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Edycja kontrahenta", z, 2);
    wpisz(*e, 1, "Piekarnia Łan Sp. J.");
    z->odmawiajBlokad(true); // another workstation holds the row

    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
    // The lock has to be won before the first column is written, so a refusal leaves the count of
    // writes at 0 and the user can simply try again.
    EXPECT_FALSE(e->zapisz());
    testy::przetworzZdarzenia();
    ASSERT_FALSE(e.isNull()) << "the editor stays open";
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Piekarnia Łan Sp. J.") << "the edits stay";
    EXPECT_EQ(z->iloscZapisow(), 0);
    EXPECT_EQ(RTRIM(z->wartosc(2, "NAZWA").tekst()), "Piekarnia Łan");

    // Once the other workstation lets go, the same edits save and the window closes.
    z->odmawiajBlokad(false);
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
    // Compared without trimming: the stored text must have the full 40 characters.
    EXPECT_EQ(z->wartosc(2, "NAZWA").tekst(), PADR("Piekarnia Łan Sp. J.", 40));
    EXPECT_EQ(RTRIM(z->wartosc(1, "NAZWA").tekst()), "Biuro Rachunkowe Sowa") << "only the edited row changes";
    EXPECT_FALSE(z->zablokowany()) << "the lock is released after the save";
}

// Another workstation's save of the row between the load and this editor's save: the write
// of a stored row made by the other (locked, written, released) as a second editor makes it.
void zapiszInaczej(ZbiorWPamieci& z, long rekord, const std::string& kolumna, const Wartosc& w)
{
    // ASSERT leaves this function alone and not the test that called it; it also needs a function
    // that returns void.
    ASSERT_TRUE(z.idzDo(rekord));
    ASSERT_TRUE(z.zablokujRekord());
    z.ustawPole(kolumna, w);
    // Released at once, so the editor's own save later finds the row free and meets a changed
    // value, not a refused lock.
    z.odblokujRekord();
}

std::string pytanieOZmianie(const std::string& pole, const std::string& inna, const std::string& wpisana)
{
    // Builds the part shared by such questions. Values are inserted as given, so the caller puts
    // the quotation marks around a text, and it adds what the other answers will do. The field is
    // named by its label.
    return "Pole „" + pole + "” zostało w tym czasie zmienione na innym stanowisku na " + inna +
           ". W tym oknie wpisano " + wpisana + ".\r\n\r\nCzy zapisać wartość wpisaną w tym oknie?";
}

TEST(OknoEdycji, ASaveKeepsWhatAnotherWorkstationStoredInColumnsLeftAlone)
{
    // Two editors over one row, as two workstations (or two windows of one program) open it.
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> a = new EdycjaKontrahenta;
    // The last argument keeps the window from being shown; the fields are loaded all the same.
    // Both editors load row 2 here, before either of them saves.
    a->init("Edycja kontrahenta", z, 2, nullptr, false);
    QPointer<EdycjaKontrahenta> b = new EdycjaKontrahenta;
    b->init("Edycja kontrahenta", z, 2, nullptr, false);
    testy::SkryptowanyRozmowca r;
    b->Pole[4]->ustawDana(Wartosc(std::string("Zgierz")));
    b->Pole[3]->ustawDana(Wartosc(true));
    // zapiszRekord() saves and leaves the window open, unlike zapisz(), so A can be saved twice
    // below.
    ASSERT_TRUE(b->zapiszRekord());
    a->Pole[1]->ustawDana(Wartosc(std::string("Piekarnia Łan Sp. J.")));
    // A still holds "Łódź", which it loaded and did not touch, while ZapiszZmiany writes all four
    // columns. The save has to tell a column changed here from one merely loaded, or B's "Zgierz"
    // would turn back into "Łódź".
    ASSERT_TRUE(a->zapiszRekord());
    EXPECT_EQ(RTRIM(z->wartosc(2, "NAZWA").tekst()), "Piekarnia Łan Sp. J.");
    EXPECT_EQ(RTRIM(z->wartosc(2, "MIASTO").tekst()), "Zgierz") << "the other's change stays";
    EXPECT_TRUE(z->wartosc(2, "WVAT").jakoLogiczna());
    // The two editors changed different columns, so there was nothing to ask the user about.
    EXPECT_TRUE(r.pokazane.empty());

    // A's window still shows the old town; a second save from it does not take the change back.
    a->Pole[2]->ustawDana(Wartosc(GOTOWADATA(2025, 1, 2)));
    // The check repeats after A's first save: that save must not make the stale "Łódź" count as a
    // change made in this window.
    ASSERT_TRUE(a->zapiszRekord());
    EXPECT_EQ(RTRIM(z->wartosc(2, "MIASTO").tekst()), "Zgierz");
    EXPECT_EQ(z->wartosc(2, "DATA").jakoData(), GOTOWADATA(2025, 1, 2));
    EXPECT_FALSE(z->zablokowany());
    // These windows were not closed by a save or a cancel, so the test deletes them itself.
    delete a.data();
    delete b.data();
}

TEST(OknoEdycji, AColumnChangedHereAndOnAnotherWorkstationIsAskedAboutShowingTheOthersValue)
{
    struct Przypadek {
        // One answer for each round, with the name that the row must hold afterwards. The other
        // workstation's name stays for both "Anuluj" and "Nie"; the town tells these two apart.
        const char* opis;
        std::optional<bool> odpowiedz;
        const char* nazwaPo;
    };
    const Przypadek przypadki[] = {
        {"anuluj: nic nie zapisano, okno zostaje", std::nullopt, "Piekarnia Łan S.A."},
        {"nie: nazwa innego stanowiska zostaje, reszta zapisana", false, "Piekarnia Łan S.A."},
        {"tak: zapisano wartość z tego okna", true, "Piekarnia Łan Sp. J."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto z = kontrahenci();
        QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
        e->init("Edycja kontrahenta", z, 2, nullptr, false);
        // Written after the editor loaded the row, so there are three values of the name: the
        // loaded "Piekarnia Łan", the stored "S.A." and the typed "Sp. J.".
        zapiszInaczej(*z, 2, "NAZWA", Wartosc(PADR("Piekarnia Łan S.A.", 40)));
        e->Pole[1]->ustawDana(Wartosc(std::string("Piekarnia Łan Sp. J.")));
        // A second change, to a column that nobody else touched. It shows whether the rest of the
        // edits is saved when the name is given up.
        e->Pole[4]->ustawDana(Wartosc(std::string("Zgierz")));

        testy::SkryptowanyRozmowca r;
        r.oczekujPytaniaZAnulowaniem(
            pytanieOZmianie("Nazwa", "„Piekarnia Łan S.A.”", "„Piekarnia Łan Sp. J.”") +
                "\r\n\r\n„Nie” zachowa wartość zapisaną na innym stanowisku i zapisze pozostałe zmiany z tego okna. "
                "„Anuluj” nie zapisze niczego, zmiany pozostaną w oknie.",
            p.odpowiedz);
        // Comparing the optional with false is true only when it holds "Nie"; an empty one, which
        // is "Anuluj", is not equal to false. The notice about the field left out therefore
        // belongs to that single round.
        if (p.odpowiedz == false)
            r.oczekujPowiadomienia("Zapisano zmiany wprowadzone w tym oknie z wyjątkiem:\r\n– pole „Nazwa” zachowało "
                                   "wartość „Piekarnia Łan S.A.” zapisaną na innym stanowisku.");
        // Both "Tak" and "Nie" end in a save that closes the window; an empty answer saves
        // nothing.
        const bool zapisano = p.odpowiedz.has_value();
        EXPECT_EQ(e->zapisz(), zapisano);
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_FALSE(z->zablokowany()) << "no lock is held while the question waits, nor after";
        EXPECT_EQ(RTRIM(z->wartosc(2, "NAZWA").tekst()), p.nazwaPo);
        // The town goes from "Łódź" to "Zgierz" along with a save, even when the name was left to
        // the other workstation.
        EXPECT_EQ(RTRIM(z->wartosc(2, "MIASTO").tekst()), zapisano ? "Zgierz" : "Łódź");
        if (!zapisano) {
            ASSERT_FALSE(e.isNull());
            EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Piekarnia Łan Sp. J.") << "the edits stay";
            // After a cancelled save the window is still there and has to be deleted here; after
            // the other answers it goes by itself.
            delete e.data();
        }
        testy::przetworzZdarzenia();
    }
}

TEST(OknoEdycji, TheSameValueStoredOnBothWorkstationsIsNoConflict)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Edycja kontrahenta", z, 1, nullptr, false);
    // The same town is stored by the other side and set here. ZapiszZmiany pads it to 30
    // characters as well, so both values are equal and no question is due; none is queued.
    zapiszInaczej(*z, 1, "MIASTO", Wartosc(PADR("Zgierz", 30)));
    e->Pole[4]->ustawDana(Wartosc(std::string("Zgierz")));
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(RTRIM(z->wartosc(1, "MIASTO").tekst()), "Zgierz");
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, NewRecordIsAppendedLockedOnlyWhenSaved)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    z->naKoniec();
    z->przeskocz(1); // a new row starts from the end of the table: blank fields
    // Record 0 asks for a new row. The fields are filled from the table's blank position, and
    // nothing is appended yet: the count stays at 2 until a save succeeds.
    e->init("Nowy kontrahent", z, 0);
    EXPECT_TRUE(e->nowyRekord());
    EXPECT_EQ(z->iloscRekordow(), 2);

    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Pole nazwy nie zostało wypełnione");
    // The check of the fields comes before the append; in the other order each failed attempt
    // would leave an empty row behind.
    EXPECT_FALSE(e->zapisz());
    EXPECT_EQ(z->iloscRekordow(), 2) << "a refused check appends nothing";

    wpisz(*e, 1, "Apteka Pod Lipą");
    wpisz(*e, 4, "Gdańsk");
    EXPECT_TRUE(e->zapisz());
    // The new row is number 3, after the two from kontrahenci().
    EXPECT_EQ(z->iloscRekordow(), 3);
    EXPECT_EQ(RTRIM(z->wartosc(3, "NAZWA").tekst()), "Apteka Pod Lipą");
    EXPECT_EQ(RTRIM(z->wartosc(3, "MIASTO").tekst()), "Gdańsk");
    EXPECT_FALSE(z->zablokowany());
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, RefusedAppendOfANewRecordIsReported)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Nowy kontrahent", z, 0);
    wpisz(*e, 1, "Apteka Pod Lipą");
    wpisz(*e, 4, "Gdańsk");
    // The refusal covers appending too: the editor reports it with the same text as a refused lock
    // and the table keeps its 2 rows.
    z->odmawiajBlokad(true);
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
    EXPECT_FALSE(e->zapisz());
    EXPECT_EQ(z->iloscRekordow(), 2);
    ASSERT_FALSE(e.isNull());
    e->destroy();
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, MovesBetweenRecordsAskingAboutChangesFirst)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Edycja kontrahenta", z, 1);
    // Nothing was changed, so the move goes through without a question.
    EXPECT_TRUE(e->nastepny());
    EXPECT_EQ(e->Rekord, 2);
    EXPECT_EQ(e->Pole[4]->pobierzDana().tekst(), "Łódź");
    // At the last row the move returns false and the editor stays on the record it shows.
    EXPECT_FALSE(e->nastepny()) << "no row after the last";
    EXPECT_EQ(e->Rekord, 2);

    testy::SkryptowanyRozmowca r;
    wpisz(*e, 4, "Zgierz");
    r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, true); // yes: save, then move
    // The order matters: the typed "Zgierz" must be stored in row 2 before the table moves to row
    // 1 and the fields are loaded from there. The checks below look at both rows for that reason.
    EXPECT_TRUE(e->poprzedni());
    EXPECT_EQ(e->Rekord, 1);
    EXPECT_EQ(RTRIM(z->wartosc(2, "MIASTO").tekst()), "Zgierz");
    EXPECT_EQ(e->Pole[4]->pobierzDana().tekst(), "Kraków");

    e->wylaczPrzyciskiPoruszania();
    e->destroy();
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, OpensItsOwnTableByNameAndRefreshesTheBrowserAfterASave)
{
    auto z = kontrahenci();
    // Gives the table for its one known name and null for others. The shared pointer is captured
    // by value, so the opener keeps the table alive as long as it is installed.
    ustawOtwieraczZbiorow([z](const std::string& t) { return t == "KONTRAH" ? z : nullptr; });

    class EdycjaWlasna : public EdycjaKontrahenta {
    public:
        void TworzPola() override
        {
            // The table's name and the record are set while the fields are built, so init() has to
            // take them into account after this hook and before it fills the fields.
            EdycjaKontrahenta::TworzPola();
            WewnetrznyZbior = "KONTRAH";
            Rekord = 2;
        }
    };

    QWidget okno;
    okno.resize(600, 300);
    auto* p = new ProstaPrzegladarka(&okno, &okno, {5, 5}, {500, 200}, "KONTRAH");
    p->addColumn("NAZWA", 30, "Nazwa");
    p->create();
    QPointer<EdycjaWlasna> e = new EdycjaWlasna;
    // No table and record -1 mean that the caller gives neither; the editor's own "KONTRAH" and
    // row 2 are used. The last argument is the browser to bring up to date after a save.
    e->init("Edycja kontrahenta", nullptr, -1, p);
    EXPECT_EQ(e->WorkSpace, z);
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Piekarnia Łan");
    wpisz(*e, 1, "Piekarnia Kłos");
    EXPECT_TRUE(e->zapisz());
    // The browser was not told to refresh by the test, so the new name in row 2, column 1 comes
    // from the save itself.
    EXPECT_EQ(p->tekst(2, 1), "Piekarnia Kłos");
    EXPECT_EQ(p->biezacyRekord(), 2);
    testy::przetworzZdarzenia();
    // The opener is shared by the whole process; it is emptied so that later tests do not get this
    // table by name.
    ustawOtwieraczZbiorow({});
}

TEST(OknoEdycji, NewRowWhoseKeyExistsOnTheSqlServerIsRefused)
{
    // A table kept on the SQL server answers the key test; this one knows one key.
    class ZbiorSql : public ZbiorWPamieci {
    public:
        using ZbiorWPamieci::ZbiorWPamieci;
        // Keeps each condition asked about, so the test can count the questions sent to the
        // server.
        std::vector<std::string> pytania;
        bool istniejeWiersz(const std::string& warunek) override
        {
            pytania.push_back(warunek);
            return warunek == "NAZWA = 'Piekarnia Łan'";
        }
    };
    class EdycjaKlucza : public EdycjaKontrahenta {
    public:
        // Gives the condition that finds a row with the same key, built from what is typed and not
        // from the table, as the new row is not stored yet.
        std::string IstniejeKluczSQL() override { return "NAZWA = '" + Pole[1]->pobierzDana().tekst() + "'"; }
    };

    auto z = std::make_shared<ZbiorSql>("KONTRAH", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWA", Wartosc("")},
                                                                                       {"DATA", Wartosc(Data())},
                                                                                       {"WVAT", Wartosc(false)},
                                                                                       {"MIASTO", Wartosc("")}});
    QPointer<EdycjaKlucza> e = new EdycjaKlucza;
    e->init("Nowy kontrahent", z, 0);
    wpisz(*e, 1, "Piekarnia Łan");
    wpisz(*e, 4, "Łódź");
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(OknoEdycji::TEKST_KLUCZA);
        EXPECT_FALSE(e->zapisz());
    }
    // The key is tested before the append, so a refused row leaves the table empty.
    EXPECT_EQ(z->iloscRekordow(), 0);

    wpisz(*e, 1, "Piekarnia Kłos");
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(z->iloscRekordow(), 1);
    // One question for each of the two saves, the refused one and the accepted one.
    EXPECT_EQ(z->pytania.size(), 2u);

    // A repeating key is allowed where the editor says so: no question is asked.
    QPointer<EdycjaKlucza> drugi = new EdycjaKlucza;
    // Set before the save. The key "Piekarnia Łan" would be refused again if it were tested; the
    // save succeeds and the count of questions stays at 2.
    drugi->KluczPowtarzalny = true;
    drugi->init("Nowy kontrahent", z, 0);
    wpisz(*drugi, 1, "Piekarnia Łan");
    wpisz(*drugi, 4, "Łódź");
    EXPECT_TRUE(drugi->zapisz());
    EXPECT_EQ(z->pytania.size(), 2u);
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, FailedWriteOfANewRowLeavesNoBlankRowAndKeepsTheEditor)
{
    class EdycjaZBledem : public EdycjaKontrahenta {
    public:
        void ZapiszZmiany() override
        {
            // One column is written before the failure, so the save breaks off with the row
            // already appended and partly filled.
            WorkSpace->ustawPole("NAZWA", Pole[1]->pobierzDana());
            throw BladWykonania("Nie można zapisać pliku KONTRAH.DBF");
        }
    };
    auto z = kontrahenci();
    QPointer<EdycjaZBledem> e = new EdycjaZBledem;
    e->init("Nowy kontrahent", z, 0);
    wpisz(*e, 1, "Apteka Pod Lipą");
    wpisz(*e, 4, "Gdańsk");
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Nie można zapisać pliku KONTRAH.DBF");
    EXPECT_FALSE(e->zapisz());
    // The count goes from 2 to 3 with the append and back to 2 when the write fails. The text of
    // the exception is what the user is shown.
    EXPECT_EQ(z->iloscRekordow(), 2) << "the appended row is taken back";
    EXPECT_FALSE(z->zablokowany());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Apteka Pod Lipą");
    e->destroy();
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, AFailedWriteOfAStoredRowTakesBackWhatWasWrittenOfIt)
{
    class EdycjaZBledem : public EdycjaKontrahenta {
    public:
        void ZapiszZmiany() override
        {
            // Here the row existed before: the name is already overwritten when the error comes,
            // so the old value has to be put back, not the row removed.
            WorkSpace->ustawPole("NAZWA", PADR(Pole[1]->pobierzDana().tekst(), 40));
            throw BladWykonania("Wartość nie mieści się w polu MIASTO");
        }
    };
    auto z = kontrahenci();
    QPointer<EdycjaZBledem> e = new EdycjaZBledem;
    e->init("Edycja kontrahenta", z, 1);
    wpisz(*e, 1, "Apteka Pod Lipą");
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Wartość nie mieści się w polu MIASTO");
    EXPECT_FALSE(e->zapisz());
    EXPECT_EQ(ALLTRIM(z->wartosc(1, "NAZWA").tekst()), "Biuro Rachunkowe Sowa") << "nothing of the row is written";
    EXPECT_FALSE(z->zablokowany());
    ASSERT_FALSE(e.isNull());
    // Undoing concerns the table alone; the typed text stays in the field, so the user can correct
    // it and save again.
    EXPECT_EQ(e->Pole[1]->pobierzDana().tekst(), "Apteka Pod Lipą");
    e->destroy();
    testy::przetworzZdarzenia();
}

// A value the table refuses (a character its code page lacks, a number wider than its column) is
// told by the label of the field that holds it, the field brought forward; a refusal no field
// explains keeps the table's words.
TEST(OknoEdycji, AValueTheTableRefusesIsToldByTheLabelOfItsField)
{
    class EdycjaZKwota : public EdycjaKontrahenta {
    public:
        void TworzPola() override
        {
            EdycjaKontrahenta::TworzPola();
            QWidget* adres = oGrupaZakladek->Zakladka(2);
            new Napis(adres, {10, 100}, "Limit kredytu kupieckiego");
            // Slot 5 goes on the second tab, so bringing it forward can be seen in the index of
            // the tab.
            Pole.ustaw(5, new PoleZlotowki(adres, {200, 100}, {120, 20}));
        }
        // As the table's write refuses: the text in the column's words, for the trace.
        void ZapiszZmiany() override
        {
            const std::string nazwa = Pole[1]->pobierzDana().tekst();
            // The error carries the table's own message, the column, an ending that fits after a
            // field's label, and the refused character or number. The editor looks for the field
            // by that refused value: if exactly one field holds it, the message becomes the label
            // followed by the ending.
            if (const auto z = nazwa.find("Ф"); z != std::string::npos)
                throw BladWartosciPola("Znak „Ф” nie może być zapisany w polu NAZWA tabeli KONTRAH.", "NAZWA",
                                       "zawiera znak „Ф”, którego nie można zapisać", "Ф", std::nullopt);
            const double limit = Pole[5]->pobierzDana().liczba();
            // The column N 9,2 has 9 places; the decimal sign and 2 decimals leave 6 for whole
            // digits. So 999999.99 still fits and 1234567 does not.
            if (limit > 999999.99)
                throw BladWartosciPola("Wartość nie mieści się w polu LIMIT (N 9,2) tabeli \"KONTRAH.DBF\".", "LIMIT",
                                       "zawiera liczbę, której nie można w nim zapisać: mieści najwyżej 6 cyfr przed "
                                       "przecinkiem",
                                       "", limit);
            // Reports a number, -12345, that no field holds: the field has -5. With no field to
            // name, the message stays in the table's words.
            if (limit < 0)
                throw BladWartosciPola("Wartość nie mieści się w polu INNE tabeli \"KONTRAH.DBF\".", "INNE", "x", "",
                                       -12345.0);
            EdycjaKontrahenta::ZapiszZmiany();
        }
    };
    struct Przypadek {
        const char* nazwa;
        const char* limit;
        std::string komunikat;
        // Index of the tab expected in front, counted from 0; -1 means that no field can be named,
        // and the tab is then not checked.
        int zakladka;
        const char* miasto = nullptr; // nullptr: the row's own
    };
    const Przypadek przypadki[] = {
        {"Фирма", "0", "Pole „Nazwa” zawiera znak „Ф”, którego nie można zapisać.", 0},
        {"Piekarnia", "1234567",
         "Pole „Limit kredytu kupieckiego” zawiera liczbę, której nie można w nim zapisać: "
         "mieści najwyżej 6 cyfr przed przecinkiem.",
         1},
        {"Piekarnia", "-5", "Wartość nie mieści się w polu INNE tabeli \"KONTRAH.DBF\".", -1},
        // Two fields hold the refused character: which of them the table meant cannot be told.
        {"Фирма", "0", "Znak „Ф” nie może być zapisany w polu NAZWA tabeli KONTRAH.", -1, "Фастів"},
    };
    // One table serves all rounds, so a round that wrote something would spoil the start of the
    // next one; the check of the name after the save guards this.
    auto z = kontrahenci();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        QPointer<EdycjaZKwota> e = new EdycjaZKwota;
        e->init("Edycja kontrahenta", z, 1);
        e->Pole[5]->setFocus();
        static_cast<PoleZlotowki*>(e->Pole[5])->linia()->setText(p.limit);
        linia(*e, 1)->setText(QString::fromStdString(p.nazwa));
        if (p.miasto != nullptr) linia(*e, 4)->setText(QString::fromUtf8(p.miasto));
        // Starts on the other tab than the one expected: for 0 it opens tab 1, for 1 it opens tab
        // 0. Otherwise the check would pass without the editor doing anything.
        e->oGrupaZakladek->setCurrentIndex(p.zakladka == 0 ? 1 : 0);
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia(p.komunikat);
            EXPECT_FALSE(e->zapisz());
        }
        ASSERT_FALSE(e.isNull());
        if (p.zakladka >= 0) {
            EXPECT_EQ(e->oGrupaZakladek->currentIndex(), p.zakladka) << "the field's tab is brought forward";
        }
        EXPECT_EQ(ALLTRIM(z->wartosc(1, "NAZWA").tekst()), "Biuro Rachunkowe Sowa") << "nothing is written";
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// An amount field that takes no negative amount keeps the typed minus; the save refuses it,
// naming the field by its label, when the editor's own checks have not (other bad amounts
// the same), and nothing of the row is written.
TEST(OknoEdycji, AnAmountTheFieldDoesNotTakeIsRefusedByItsLabelAndNothingIsWritten)
{
    class EdycjaZKwota : public EdycjaKontrahenta {
    public:
        void TworzPola() override
        {
            EdycjaKontrahenta::TworzPola();
            // On the second tab: the first is in front while the user saves.
            QWidget* adres = oGrupaZakladek->Zakladka(2);
            new Napis(adres, {10, 100}, "Limit kredytu kupieckiego");
            // The 2 is the number of decimals, and the false refuses negative amounts; the
            // messages expected below follow from both.
            Pole.ustaw(5, new PoleZlotowki(adres, {200, 100}, {120, 20}))->ustaw(0, 2, false);
        }
        void ZapiszZmiany() override
        {
            EdycjaKontrahenta::ZapiszZmiany();
            // Adds the one column that the base editor does not know; without it the amount would
            // stay in the window and never reach the table.
            WorkSpace->ustawPole("LIMIT", Pole[5]->pobierzDana());
        }
    };
    auto z = std::make_shared<ZbiorWPamieci>(
        "KONTRAH", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWA", Wartosc(std::string(40, ' '))},
                                                       {"DATA", Wartosc(Data())},
                                                       {"WVAT", Wartosc(false)},
                                                       {"MIASTO", Wartosc(std::string(30, ' '))},
                                                       {"LIMIT", Wartosc(0.0)}});
    // The date and the VAT mark are not given, so they take the blank values of their columns.
    const long rekord =
        z->dodaj({{"NAZWA", PADR("Piekarnia Łan", 40)}, {"MIASTO", PADR("Łódź", 30)}, {"LIMIT", 500.0}});
    // Every character typed stays: a text the field does not take is refused as a whole, named
    // by the field's label and the reason, never stored as another number or an empty date.
    struct Przypadek {
        int pole; // 5: the amount, 2: the date
        std::string tekst;
        std::string komunikat;
    };
    const std::string limit = "Pole „Limit kredytu kupieckiego” ";
    const std::string data = "Pole „Data rozpoczęcia” ";
    // The date messages show the separator in use, so it is taken from the setting instead of
    // being written into the expected texts.
    const std::string sep = separatorDaty().substr(0, 1);
    // Both the comma and the point count as a decimal sign, so "1.234,5" has two of them and is
    // refused rather than read as 1234.5. "12,345" has one, and then 3 decimals where 2 fit. In
    // the dates, "31022026" is read as day 31, month 02, year 2026.
    const std::vector<Przypadek> przypadki = {
        {5, "-5", limit + "nie może zawierać liczby ujemnej."},
        {5, "-100,50", limit + "nie może zawierać liczby ujemnej."},
        {5, "-", limit + "musi zawierać liczbę."},
        {5, "12,345.67",
         limit + "zawiera więcej niż jeden znak dziesiętny (przecinek lub kropkę); grup cyfr nie "
                 "oddziela się przecinkiem ani kropką."},
        {5, "1.234,5",
         limit + "zawiera więcej niż jeden znak dziesiętny (przecinek lub kropkę); grup cyfr nie "
                 "oddziela się przecinkiem ani kropką."},
        {5, "1e4",
         limit + "zawiera znak „e”, którego nie może być w liczbie (wpisz cyfry, ewentualnie przecinek i minus)."},
        {5, "1e400",
         limit + "zawiera znak „e”, którego nie może być w liczbie (wpisz cyfry, ewentualnie przecinek i minus)."},
        {5, "12,345", limit + "ma 3 cyfry po przecinku, a można w nim zapisać najwyżej 2 cyfry."},
        {5, "5-", limit + "ma znak „-” w innym miejscu niż na początku liczby."},
        {5, std::string(400, '9'), limit + "ma 400 cyfr przed przecinkiem, a można w nim zapisać najwyżej 13 cyfr."},
        {2, "31022026", data + "zawiera datę 31" + sep + "02" + sep + "2026, której nie ma w kalendarzu."},
        {2, "00002026", data + "zawiera datę 00" + sep + "00" + sep + "2026, której nie ma w kalendarzu."},
        {2, "1203", data + "zawiera niepełną datę: wpisz dzień, miesiąc i rok."},
    };
    for (const Przypadek& p : przypadki) {
        // Cut to 20 characters, because one of the texts is 400 digits long.
        SCOPED_TRACE(p.tekst.substr(0, 20));
        QPointer<EdycjaZKwota> e = new EdycjaZKwota;
        e->init("Edycja kontrahenta", z, rekord);
        e->Pole[5]->ustawDana(Wartosc(500.0));
        auto* pole = static_cast<QLineEdit*>(e->Pole[p.pole]->edytor());
        pole->selectAll();
        pole->setCursorPosition(0);
        // An amount is typed over the whole old text. A date is typed from the first place with
        // nothing selected, so its digits fill the places between the separators.
        if (p.pole == 5) pole->selectAll();
        QTest::keyClicks(pole, QString::fromStdString(p.tekst));
        // Kept as the field shows it: a date has its separators in the text, so it differs from
        // the keys typed. Later checks compare with this copy, and for an amount with the typed
        // keys as well.
        const QString wpisane = pole->text();
        // Leaving the field neither throws nor changes what the user typed.
        emit pole->editingFinished();
        // A second, valid change. The count of writes must stay at 0, so the good name may not be
        // stored while another field is refused.
        wpisz(*e, 1, "Piekarnia Kłos");
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujNiepowodzenia(p.komunikat);
            EXPECT_FALSE(e->zapisz());
        }
        EXPECT_EQ(z->iloscZapisow(), 0);
        ASSERT_FALSE(e.isNull());
        EXPECT_EQ(e->oGrupaZakladek->currentIndex(), p.pole == 5 ? 1 : 0) << "the field's tab is brought forward";
        EXPECT_EQ(pole->text(), wpisane) << "what was typed stays";
        if (p.pole == 5) {
            EXPECT_EQ(pole->text().toStdString(), p.tekst) << "nothing typed is dropped";
        }
        e->destroy();
        testy::przetworzZdarzenia();
    }
    // An amount of 0 or more is stored as typed.
    QPointer<EdycjaZKwota> e = new EdycjaZKwota;
    e->init("Edycja kontrahenta", z, rekord);
    auto* kwota = static_cast<PoleZlotowki*>(e->Pole[5]);
    kwota->linia()->selectAll();
    QTest::keyClicks(kwota->linia(), "750,25");
    EXPECT_TRUE(e->zapisz());
    // 750.25 is exact in binary (a quarter is a power of two), so comparing the numbers with == is
    // reliable here.
    EXPECT_EQ(z->wartosc(rekord, "LIMIT").liczba(), 750.25);
    testy::przetworzZdarzenia();
}

TEST(OknoEdycji, AReplacedCloseKeepsTheWindowWithoutAskingAboutChanges)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    e->init("Tworzenie nowej firmy", z, 1);
    // The replaced hook takes the place of the editor's own closing, so the question about changes
    // does not come, although the name was changed; the notice is the one message queued.
    e->close = [] {
        POWIADOMIENIE("Należy zakończyć wprowadzanie danych firmy");
        return false;
    };
    wpisz(*e, 1, "Nowa nazwa");
    testy::SkryptowanyRozmowca r;
    r.oczekujPowiadomienia("Należy zakończyć wprowadzanie danych firmy");
    EXPECT_FALSE(e->ramka()->close());
    testy::przetworzZdarzenia();
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e->isVisible());
    // A successful save closes the window without asking the hook, which would still answer false.
    EXPECT_TRUE(e->zapisz()) << "the save is the way out";
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
}

TEST(OknoEdycji, WholeLogicRunsWithoutTheWindowEverShown)
{
    auto z = kontrahenci();
    QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
    // With the last argument false the window is loaded but not shown, so checks, saving and the
    // closing must not depend on visibility.
    e->init("Edycja kontrahenta", z, 2, nullptr, false);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->Pole[4]->pobierzDana().tekst(), "Łódź");
    // The VAT mark in row 2 is false, so this is a real change, and one that SaZmiany must find
    // without any key being pressed.
    e->Pole[3]->ustawDana(Wartosc(true));
    EXPECT_TRUE(e->SaZmiany());
    EXPECT_TRUE(e->zapisz());
    EXPECT_TRUE(z->wartosc(2, "WVAT").logiczna());
    testy::przetworzZdarzenia();
    EXPECT_TRUE(e.isNull());
}

// The desktop's keys in every window: Esc closes an editor through its close (so the question
// about changes comes, in the main window as well), Enter presses the focused button, and in a
// dialog the confirming button when the focus is in a field.
TEST(OknoEdycji, EscClosesThroughTheCloseAndEnterPressesTheFocusedOrTheDefaultButton)
{
    for (const bool wGlownym : {false, true}) {
        SCOPED_TRACE(wGlownym ? "w oknie głównym" : "okno osobne");
        std::unique_ptr<GlowneOkno> glowne;
        if (wGlownym) {
            // With a main window in place the editor opens inside it; in the other round it is a
            // window of its own. Esc has to work the same way in both.
            glowne = std::make_unique<GlowneOkno>("MDI");
            glowne->resize(1000, 700);
            glowne->create();
            glowne->show();
        }
        auto z = kontrahenci();
        QPointer<EdycjaKontrahenta> e = new EdycjaKontrahenta;
        e->init("Edycja kontrahenta", z, 1);
        testy::SkryptowanyRozmowca r;
        wpisz(*e, 1, "Biuro Rachunkowe Sowa i Syn");
        r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, std::nullopt);
        // The key goes to the line that has the text, not to the window, so it has to pass from
        // the field up to the editor.
        QTest::keyClick(linia(*e, 1), Qt::Key_Escape);
        testy::przetworzZdarzenia();
        ASSERT_FALSE(e.isNull()) << "\"Anuluj\" keeps the editor";
        // The second Esc is answered with "Nie": the editor closes and the table has no writes.
        r.oczekujPytaniaZAnulowaniem(OknoEdycji::TEKST_ZMIAN, false);
        QTest::keyClick(linia(*e, 1), Qt::Key_Escape);
        testy::przetworzZdarzenia();
        EXPECT_TRUE(e.isNull());
        EXPECT_EQ(z->iloscZapisow(), 0);
        if (glowne) glowne->zakoncz();
    }

    // A window with a focused "Zamknij": Enter presses it.
    QPointer<OknoNormalne> okno = new OknoNormalne;
    okno->init({300, 100}, "O nowościach");
    auto* zamknij = new PrzyciskZIkona(okno, Pozycja{100, 10}, {100, 25}, "Zamknij");
    // The window does not close on Enter by itself; it goes because the key pressed the button and
    // the button's handler ran.
    zamknij->activate = [&](PrzyciskZIkona&) { okno->destroy(); };
    okno->pokaz();
    zamknij->setFocus();
    QTest::keyClick(zamknij, Qt::Key_Return);
    testy::przetworzZdarzenia();
    EXPECT_TRUE(okno.isNull());

    // A dialog: its "OK" is the default, Enter in its field presses it; Esc closes it.
    for (const bool esc : {false, true}) {
        QPointer<OknoModalne> dialog = new OknoModalne;
        dialog->init({220, 100}, "Edycja udziału");
        auto* pole = new PoleTekstowe(dialog, {10, 70}, {100, 20}, 10);
        auto* ok = new PrzyciskZIkona(dialog, Pozycja{10, 10}, {100, 25}, "OK");
        new PrzyciskZIkona(dialog, Pozycja{110, 10}, {100, 25}, "Anuluj");
        int nacisniete = 0;
        // The handler counts and does not close, so after Enter the dialog is still open and is
        // destroyed at the end of the round.
        ok->activate = [&](PrzyciskZIkona&) { ++nacisniete; };
        dialog->pokaz();
        // The test marks no button as the default; the dialog has to choose "OK" over "Anuluj" on
        // its own when it is shown.
        EXPECT_EQ(dialog->przyciskDomyslny(), ok);
        EXPECT_TRUE(ok->isDefault());
        pole->linia()->setFocus();
        // Key_Enter is the key on the number pad, while Key_Return is the main one; other checks
        // here use the latter, so both are covered.
        QTest::keyClick(pole->linia(), esc ? Qt::Key_Escape : Qt::Key_Enter);
        testy::przetworzZdarzenia();
        // Enter gives one press and an open dialog; Esc gives no press and a closed one.
        EXPECT_EQ(nacisniete, esc ? 0 : 1);
        EXPECT_EQ(dialog.isNull(), esc);
        if (dialog) dialog->destroy();
        testy::przetworzZdarzenia();
    }
}

// A window taller than the main window's work area, in windows and in tabs: it takes the
// area's size with its row of buttons whole in sight and the keyboard in it; its fields scroll
// above the buttons; Enter in a field presses its "Zapisz", a multi-line field keeps its Enter.
// A larger area gives the window its design size back.
TEST(OknoNormalne, AWindowTallerThanTheWorkAreaScrollsAboveItsButtonsAndEnterSaves)
{
    for (const char* interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        GlowneOkno glowne(interfejs);
        glowne.create();
        // 500 is less than the 800 that the window is designed for, so it cannot fit in the work
        // area at any scale of 100% or more.
        glowne.resize(1300, 500);
        glowne.show();
        testy::przetworzZdarzenia();
        QPointer<OknoNormalne> okno = new OknoNormalne;
        okno->init({700, 800}, "Edycja danych właściciela");
        // Positions count from the bottom edge: 760 of 800 is near the top of the window, and the
        // buttons at 10 form its lowest row.
        auto* nazwisko = new PoleTekstowe(okno, {10, 760}, {200, 20}, 30);
        auto* opis = new QPlainTextEdit(okno);
        Uklad::umiesc(opis, {10, 400}, {300, 100});
        auto* zapisz = new PrzyciskZIkona(okno, Pozycja{480, 10}, {100, 25}, "Zapisz");
        auto* anuluj = new PrzyciskZIkona(okno, Pozycja{590, 10}, {100, 25}, "Anuluj");
        int zapisano = 0;
        zapisz->activate = [&](PrzyciskZIkona&) { ++zapisano; };
        okno->pokaz();
        testy::przetworzZdarzenia();

        QWidget* obszar = glowne.drawingArea();
        // Finds the area that the user really sees: the viewport of the MDI area, or the page of
        // the current tab. Measuring the outer widget would count its borders or the row of tabs
        // too.
        if (auto* mdi = qobject_cast<QMdiArea*>(obszar)) obszar = mdi->viewport();
        if (auto* z = qobject_cast<QTabWidget*>(obszar)) obszar = z->currentWidget();
        ASSERT_NE(obszar, nullptr);
        EXPECT_LE(okno->ramka()->height(), obszar->height());
        // The button's rectangle is moved into the area's coordinates; contains() then fails if
        // even a part of it is cut off.
        for (PrzyciskZIkona* b : {zapisz, anuluj})
            EXPECT_TRUE(obszar->rect().contains(QRect(b->mapTo(obszar, QPoint(0, 0)), b->size()))) << b->caption();
        bool przewijane = false;
        // The field was made directly in the window, so a scroll area found on the way up from it
        // shows that the window moved its fields into one.
        for (QWidget* w = nazwisko->parentWidget(); w != nullptr && w != okno; w = w->parentWidget())
            if (qobject_cast<QScrollArea*>(w) != nullptr) przewijane = true;
        EXPECT_TRUE(przewijane) << "the fields scroll inside the window";
        EXPECT_TRUE(okno->isAncestorOf(QApplication::focusWidget()));

        nazwisko->linia()->setFocus();
        // Enter in a one-line field reaches "Zapisz" although neither the focus nor the key was on
        // it.
        QTest::keyClick(nazwisko->linia(), Qt::Key_Return);
        EXPECT_EQ(zapisano, 1);
        opis->setFocus();
        // Here Enter is part of the text, so the count stays at 1 and the field holds one line
        // break.
        QTest::keyClick(opis, Qt::Key_Return);
        EXPECT_EQ(zapisano, 1) << "Enter belongs to the multi-line field";
        EXPECT_EQ(opis->toPlainText(), "\n");

        // 1100 leaves room for the design height again; the window has to grow by itself, without
        // being opened anew.
        glowne.resize(1300, 1100);
        testy::przetworzZdarzenia();
        EXPECT_GE(okno->height(), DpiScale::Scale(800)) << "the design size comes back";
        // The child window goes before the main window ends, and its deletion is carried out by
        // the events between them.
        okno->destroy();
        testy::przetworzZdarzenia();
        glowne.zakoncz();
    }
}

// A window narrower than its title grows to show it whole.
TEST(OknoNormalne, AWindowNarrowerThanItsTitleGrowsToHoldIt)
{
    QPointer<OknoModalne> dialog = new OknoModalne;
    dialog->init({220, 165}, "Edycja okresu zwolnienia");
    const int potrzebna = OknoNormalne::szerokoscTytulu("Edycja okresu zwolnienia");
    // Checks the test's own ground first: the title must need more than 220, otherwise the width
    // below would prove nothing.
    EXPECT_GT(potrzebna, DpiScale::Scale(220));
    EXPECT_GE(dialog->width(), potrzebna);
    // The drawing area is measured in design units, so the needed width in pixels is scaled back
    // before the comparison; the fields can then use the added width.
    EXPECT_GE(dialog->drawingAreaCurrentSize().szerokosc, DpiScale::DeScale(potrzebna));
    QPointer<OknoModalne> szeroki = new OknoModalne;
    // The short title fits in 600, so the width is compared exactly: the rule may widen a window
    // but not change one that is wide enough.
    szeroki->init({600, 165}, "OK");
    EXPECT_EQ(szeroki->width(), DpiScale::Scale(600)) << "a wide window keeps its size";
    delete dialog.data();
    delete szeroki.data();
}

} // namespace testy_okno_edycji
