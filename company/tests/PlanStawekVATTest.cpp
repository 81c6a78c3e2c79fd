/*
 * Drives the VAT rate set editor and its list over an STVAT table in a data root made for the
 * test, and compares the screen, the stored rows and the answers of rate lookups. Each test builds
 * a Stanowisko, which writes the rows, loads them into StawkiVAT and opens the main window; its
 * destructor undoes the shared state, as the table pool and the loaded rates outlive a test. The
 * scripted partner needs its messages announced before the call that shows them. After a save or a
 * destroy, pending events are processed before the test looks at the window pointers or the table.
 */
#include "PlanStawekVAT.h"

#include "EdycjaStawekVAT.h"
#include "GlowneOkno.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "NazwyPol.h"
#include "ObszarRoboczy.h"
#include "OknoNormalne.h"
#include "PoleZlotowki.h"
#include "PomocTabel.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "Wyglad.h"
#include "Wyrazenie.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "vat/StawkiVAT.h"
#include "Przetwarzanie.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <typeinfo>

#include <gtest/gtest.h>

namespace testy_plan_stawek_v_a_t {

using namespace jx;
using podstawy::OpcjeStawek;
using podstawy::StawkiVAT;
using testy::InneStanowisko;

namespace {

// One stored set: date, rates A to E, transitional flag, the first rate's note.
struct Zestaw {
    // Not explicit, so that a test can write {D2011} for a whole set: 1 January 2011 with rates
    // 23, 8, 5, 3 and 0, no flag, no note, not deleted.
    Zestaw(Data d, std::array<double, 5> s = {23, 8, 5, 3, 0}, bool o = false, std::string u = {}, bool us = false)
        : data(d), stawki(s), okres(o), uwagaA(std::move(u)), usuniety(us)
    {
    }
    // The date identifies a set in these tests: the editor refuses a second live set of the same
    // date.
    Data data;
    std::array<double, 5> stawki;
    bool okres;
    std::string uwagaA;
    // Only tells Stanowisko to delete the row after writing it. Sets read back from the file leave
    // it false, so a set expected in a comparison must leave it false too.
    bool usuniety;
    bool operator==(const Zestaw&) const = default;
};

// Lets GoogleTest print a set readably when a comparison fails. The deletion mark is not printed,
// so two sets that differ only there look the same in the message.
std::ostream& operator<<(std::ostream& o, const Zestaw& z)
{
    o << DTOC(z.data) << (z.okres ? " P" : "");
    for (double s : z.stawki)
        o << ' ' << s;
    return o << " [" << z.uwagaA << "]";
}

// A data root of 2024 whose STVAT holds the given sets, and the main window with
// `okna` work windows open. The program's own start installs the table opener too.
class Stanowisko {
public:
    // The order matters: the opener must be installed before the table is opened by name, and the
    // rates are loaded only once all rows are written, or lookups would miss them. The rows are
    // appended in the given order, so the position in the list, counted from 1, is the record
    // number that the tests pass to the editor.
    explicit Stanowisko(const std::vector<Zestaw>& zestawy, int okna = 0) : korzen(2024)
    {
        zainstalujOtwieranieTabel();
        EXPECT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "STVAT").string(), "STVAT"));
        EXPECT_GT(OTWORZZBIOR("STVAT"), 0);
        for (const Zestaw& z : zestawy) {
            RECAPPEND();
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("DATA", Wartosc(z.data));
            const char* kolumny[] = {"PTU_A", "PTU_B", "PTU_C", "PTU_D", "PTU_E"};
            for (std::size_t i = 0; i < 5; ++i)
                o.ustawPole(kolumny[i], Wartosc(z.stawki[i]));
            o.ustawPole("OKRES_P", Wartosc(z.okres));
            o.ustawPole("PTU_A_N", Wartosc(z.uwagaA));
            RECUNLOCK();
            // The row is deleted after its fields are filled, so it keeps its date and its record
            // number: a deleted first set still leaves the second one as record 2.
            if (z.usuniety) USUNREKORD();
        }
        ZAMKNIJZBIOR();
        // Lookups answer from the sets loaded here and not from the file, so a row changed behind
        // the program's back has no effect on them until the next load.
        StawkiVAT::wczytaj();
        glowne = new GlowneOkno("MDI");
        glowne->resize(1000, 700);
        glowne->create();
        glowne->show();
        for (int i = 0; i < okna; ++i) {
            auto* o = new OknoNormalne;
            o->init({300, 200}, "Okno " + std::to_string(i + 1));
            o->pokaz();
            // Kept as QPointer, which turns null when the window is deleted; the test of opening
            // the list uses this to see that the windows were closed.
            otwarte.push_back(o);
        }
    }
    // Windows go first, while their tables are still open, then the pending events, the tables,
    // and at last the main window. A record set or window left over by a failed assertion is thus
    // cleaned up here as well.
    ~Stanowisko()
    {
        try {
            // A destructor is noexcept by default, so an exception leaving it would end the whole
            // test program; it is caught and reported as a failure of the current test.
            glowne->ZamknijOkna();
        } catch (const std::exception& b) {
            ADD_FAILURE() << typeid(b).name() << " [" << b.what() << "]";
        }
        przetworz();
        PULAZBIOROW().zamknijWszystkie();
        glowne->zakoncz();
        delete glowne;
        // The loaded sets are shared by the whole process. Without the reset the next test could
        // get the rates of this one.
        StawkiVAT::resetuj();
    }

    // The live sets of the file, in date order.
    std::vector<Zestaw> zestawy() const
    {
        // Reads through a context of its own while an editor or list may have the same table open.
        // A table that cannot be opened gives an empty result, which a comparison with expected
        // sets then shows as a difference.
        std::vector<Zestaw> v;
        KontekstZbioru k;
        if (!k.otworz("STVAT")) return v;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            // The continue still runs the step to the next row, because it stands in the loop
            // header.
            if (o.usuniety()) continue;
            Zestaw z{o.pole("DATA").jakoData()};
            const char* kolumny[] = {"PTU_A", "PTU_B", "PTU_C", "PTU_D", "PTU_E"};
            for (std::size_t i = 0; i < 5; ++i)
                z.stawki[i] = o.pole(kolumny[i]).jakoLiczba();
            z.okres = o.pole("OKRES_P").jakoLogiczna();
            // Character columns of a DBF table are padded with blanks to their full width; without
            // the trim a note "towary" would not equal the expected one.
            z.uwagaA = RTRIM(o.pole("PTU_A_N").jakoTekst());
            v.push_back(z);
        }
        // Sorting makes the comparison independent of the record order, so an expected list has to
        // be written in date order.
        std::sort(v.begin(), v.end(), [](const Zestaw& a, const Zestaw& b) { return a.data < b.data; });
        return v;
    }

    testy::TymczasowyKorzen korzen;
    GlowneOkno* glowne = nullptr;
    std::vector<QPointer<OknoNormalne>> otwarte;
};

// Finds a window by its type among the main window's children and returns the first match, or
// nullptr. It is how the tests reach windows opened by a key or a macro, where no pointer is
// returned to them.
template <class T> T* okno(GlowneOkno& g)
{
    for (OknoNormalne* o : g.childList())
        if (auto* e = dynamic_cast<T*>(o)) return e;
    return nullptr;
}

// The editor over STVAT opened by name, on a record (0: a new set).
QPointer<EdycjaStawekVAT> edytor(long rekord, std::shared_ptr<ZbiorRekordow>& zbior)
{
    // The record set is handed back through the parameter, so the caller shares its ownership with
    // whatever the editor keeps. A second call with the same variable replaces the earlier set.
    zbior = ZbiorObszaru::otworz("STVAT");
    EXPECT_NE(zbior, nullptr);
    // A successful save deletes the editor, so the caller gets a QPointer and can test it for null
    // instead of holding a dangling pointer.
    QPointer<EdycjaStawekVAT> e = new EdycjaStawekVAT;
    e->init(rekord == 0 ? EdycjaStawekVAT::TYTUL_NOWY : EdycjaStawekVAT::TYTUL_EDYCJI, zbior, rekord);
    return e;
}

// A field may be made of several widgets, so focus on a widget inside it counts as well. Qt's
// focusWidget() names the child that last took the focus within the editor, which works even when
// the window is not the active one.
bool maFokus(const EdycjaStawekVAT& e, int pole)
{
    const QWidget* f = e.focusWidget();
    const QWidget* p = e.Pole[static_cast<std::size_t>(pole)];
    return f != nullptr && (f == p || p->isAncestorOf(f));
}

// Both dates are the first day of a month, which the editor demands; the refused 15 March in the
// validation cases is the counterexample.
const Data D2011(2011, 1, 1);
const Data D2024(2024, 4, 1);

// Asks for rate 22 on the given day and gets the text of the first rate of the set in force then,
// with its note: a first rate of 21.5 noted "towary" gives "21,5% towary".
std::string opisA(const Data& dzien)
{
    OpcjeStawek o;
    o.data = dzien;
    return StawkiVAT::opis(22, o);
}

} // namespace

// The fourth rate of the stored set is 4 while a new form proposes 3, so the two parts of the test
// cannot pass by showing each other's values.
TEST(EdycjaStawekVAT, NewAndStoredSetsShowTheirFields)
{
    Stanowisko s({{D2011, {23, 8, 5, 4, 0}, true, "towary"}});
    testy::SkryptowanyRozmowca r;
    std::shared_ptr<ZbiorRekordow> z;

    QPointer<EdycjaStawekVAT> nowy = edytor(0, z);
    ASSERT_FALSE(nowy.isNull());
    struct Oczekiwane {
        int pole;
        Wartosc wartosc;
        bool wlaczone;
    };
    // Fields 2 to 6 are the rates, 9 the transitional flag, and 10 and 13 the notes of the first
    // and the fourth rate. The fifth rate and the two texts after it are fixed, hence disabled.
    const Oczekiwane noweWartosci[] = {
        {1, Wartosc(Data()), true}, {9, Wartosc(false), true},        {2, Wartosc(23.0), true},
        {3, Wartosc(8.0), true},    {4, Wartosc(5.0), true},          {5, Wartosc(3.0), true},
        {6, Wartosc(0.0), false},   {7, Wartosc("Zwolnione"), false}, {8, Wartosc("Nie podlega"), false},
        {10, Wartosc(""), true},    {13, Wartosc(""), true},
    };
    for (const auto& o : noweWartosci) {
        EXPECT_EQ(nowy->Pole[o.pole]->pobierzDana(), o.wartosc) << "new set, field " << o.pole;
        EXPECT_EQ(nowy->Pole[o.pole]->isEnabled(), o.wlaczone) << "new set, field " << o.pole;
    }
    EXPECT_EQ(nowy->title(), "Nowe stawki VAT");
    nowy->destroy();
    przetworz();

    QPointer<EdycjaStawekVAT> stary = edytor(1, z);
    // The date of a stored set is disabled, unlike that of a new one: only its rates, flag and
    // notes can be edited.
    const Oczekiwane stareWartosci[] = {
        {1, Wartosc(D2011), false},         {9, Wartosc(true), true},
        {2, Wartosc(23.0), true},           {5, Wartosc(4.0), true},
        {6, Wartosc(0.0), false},           {7, Wartosc("Zwolnione"), false},
        {8, Wartosc("Nie podlega"), false}, {10, Wartosc("towary"), true},
    };
    for (const auto& o : stareWartosci) {
        EXPECT_EQ(stary->Pole[o.pole]->pobierzDana(), o.wartosc) << "stored set, field " << o.pole;
        EXPECT_EQ(stary->Pole[o.pole]->isEnabled(), o.wlaczone) << "stored set, field " << o.pole;
    }
    EXPECT_FALSE(stary->SaZmiany());
    stary->destroy();
    przetworz();
}

// A new set is compared with the blank form it opened with: left as it opened, Esc closes it
// without a question, whatever row the list stands on; anything typed is a change.
TEST(EdycjaStawekVAT, ANewSetLeftAsItOpenedAsksNothingOnEsc)
{
    // The stored row differs from the blank form in its date, fourth rate, flag and note, so a new
    // form compared by mistake with that row would report a change at once.
    Stanowisko s({{D2011, {23, 8, 5, 4, 0}, true, "towary"}});
    std::shared_ptr<ZbiorRekordow> z;
    struct Zmiana {
        const char* co;
        std::function<void(EdycjaStawekVAT&)> wpisz;
    };
    const Zmiana zmiany[] = {
        {"data", [](EdycjaStawekVAT& e) { e.Pole[1]->ustawDana(Wartosc(Data(2025, 1, 1))); }},
        {"stawka", [](EdycjaStawekVAT& e) { e.Pole[3]->ustawDana(Wartosc(7.0)); }},
        {"okres przejściowy", [](EdycjaStawekVAT& e) { e.Pole[9]->ustawDana(Wartosc(true)); }},
        {"uwagi", [](EdycjaStawekVAT& e) { e.Pole[10]->ustawDana(Wartosc("usługi")); }},
    };
    // Each change is typed into a fresh editor, so every field has to be noticed on its own and
    // not through a change made before it.
    for (const Zmiana& zm : zmiany) {
        SCOPED_TRACE(zm.co);
        QPointer<EdycjaStawekVAT> e = edytor(0, z);
        ASSERT_FALSE(e.isNull());
        EXPECT_FALSE(e->SaZmiany());
        zm.wpisz(*e);
        EXPECT_TRUE(e->SaZmiany());
        e->destroy();
        przetworz();
    }
    testy::SkryptowanyRozmowca r; // no message expected
    QPointer<EdycjaStawekVAT> e = edytor(0, z);
    ASSERT_FALSE(e.isNull());
    QTest::keyClick(e.data(), Qt::Key_Escape);
    przetworz();
    // Either outcome counts as closed: the editor is already deleted, or it is hidden and still
    // waiting for deletion.
    EXPECT_TRUE(e.isNull() || !e->isVisible());
}

// A screen reader names each field of the rate-set editor by its row: a rate by its label, the
// note beside it as that rate's note, never both under one name.
TEST(EdycjaStawekVAT, EveryFieldHasANameOfItsOwn)
{
    ustawWygladProgramu(); // as the program's start
    Stanowisko s({{D2011, {23, 8, 5, 4, 0}, true, "towary"}});
    testy::SkryptowanyRozmowca r;
    std::shared_ptr<ZbiorRekordow> z;
    QPointer<EdycjaStawekVAT> nowy = edytor(0, z);
    ASSERT_FALSE(nowy.isNull());
    przetworz();
    EXPECT_EQ(testy::bledyNazw(*nowy), std::vector<std::string>{});
    // The note of a rate has the rate's field number plus 8: the first rate is field 2 with its
    // note in 10, the fourth is 5 with its note in 13.
    const std::pair<int, std::string> nazwy[] = {
        {1, "Data"},           {2, "Stawka pierwsza"},         {10, "Stawka pierwsza – uwagi"},
        {5, "Stawka czwarta"}, {13, "Stawka czwarta – uwagi"}, {6, "Stawka piąta"},
        {8, "Stawka siódma"},
    };
    for (const auto& [pole, nazwa] : nazwy)
        EXPECT_EQ(testy::nazwaPola(*nowy, nowy->Pole[static_cast<std::size_t>(pole)]), nazwa) << pole;
    nowy->destroy();
    przetworz();
}

// Runs each case through one save of a new set and checks the messages, the focus and the file. A
// refusal must leave the rows as they were; an accepted set must add exactly one.
TEST(EdycjaStawekVAT, ValidationRefusesOrAsksBeforeANewSetIsStored)
{
    enum class Wynik { Zapisany, Odmowa };
    struct Przypadek {
        const char* opis;
        Data data;
        std::array<double, 4> stawki;
        std::vector<std::pair<bool, std::string>> komunikaty; // {question?, text}, answered no
        bool odpowiedzTak;
        Wynik wynik;
        int fokus; // the field focused after a refusal
    };
    // The refusal names the date in the middle of the sentence, so the expected text is put
    // together from the two halves and the date as day, month, year.
    const std::string istnieje =
        std::string(EdycjaStawekVAT::TEKST_ISTNIEJE) + "01-01-2011" + EdycjaStawekVAT::TEKST_ISTNIEJE_KONIEC;
    // Rate i, counted from 0, goes into field 2 + i, which gives the expected focus: {23, 8, 23,
    // 3} repeats the first rate at i = 2, so field 4. With {8, 8, 5, 5} the first repetition is at
    // i = 1, so field 3, and the second pair raises no further question.
    const Przypadek przypadki[] = {
        {"15 March", Data(2024, 3, 15), {23, 8, 5, 3}, {{false, EdycjaStawekVAT::TEKST_DNIA}}, false, Wynik::Odmowa, 1},
        {"no date", Data(), {23, 8, 5, 3}, {{false, EdycjaStawekVAT::TEKST_DNIA}}, false, Wynik::Odmowa, 1},
        {"date of a stored set", D2011, {23, 8, 5, 3}, {{false, istnieje}}, false, Wynik::Odmowa, 1},
        {"rate of three digits",
         D2024,
         {23, 8, 100, 3},
         {{false, EdycjaStawekVAT::TEKST_STAWKI}},
         false,
         Wynik::Odmowa,
         4},
        {"third repeats the first, no",
         D2024,
         {23, 8, 23, 3},
         {{true, EdycjaStawekVAT::TEKST_POWTORZENIA}},
         false,
         Wynik::Odmowa,
         4},
        {"third repeats the first, yes",
         D2024,
         {23, 8, 23, 3},
         {{true, EdycjaStawekVAT::TEKST_POWTORZENIA}},
         true,
         Wynik::Zapisany,
         0},
        // The fixed fifth rate cannot take the focus: the fourth rate that repeats it does.
        {"fourth repeats the fixed fifth",
         D2024,
         {23, 8, 5, 0},
         {{true, EdycjaStawekVAT::TEKST_POWTORZENIA}},
         false,
         Wynik::Odmowa,
         5},
        {"two equal pairs ask once",
         D2024,
         {8, 8, 5, 5},
         {{true, EdycjaStawekVAT::TEKST_POWTORZENIA}},
         false,
         Wynik::Odmowa,
         3},
        {"all different", D2024, {23, 8, 5, 3}, {}, false, Wynik::Zapisany, 0},
    };
    // Every case has its own table and window, so a set stored by one case cannot make the date of
    // the next one a duplicate.
    for (const auto& p : przypadki) {
        // A deleted row of the new date is no set and does not block it.
        Stanowisko s({{D2011}, {D2024, {22, 7, 3, 0, 0}, false, "", true}});
        const auto przed = s.zestawy();
        testy::SkryptowanyRozmowca r;
        // Questions take the scripted answer, plain refusals have none. They are announced before
        // the save because the messages come up while it runs.
        for (const auto& [pytanie, tekst] : p.komunikaty)
            pytanie ? r.oczekujPytania(tekst, p.odpowiedzTak) : r.oczekujNiepowodzenia(tekst);
        std::shared_ptr<ZbiorRekordow> z;
        QPointer<EdycjaStawekVAT> e = edytor(0, z);
        e->Pole[1]->ustawDana(Wartosc(p.data));
        // Only four rates are typed in. The fifth field is fixed at 0, which is why the expected
        // stored set below ends with 0.
        for (int i = 0; i < 4; ++i)
            e->Pole[2 + i]->ustawDana(Wartosc(p.stawki[static_cast<std::size_t>(i)]));

        const bool zapisano = e->zapisz();
        przetworz();
        // Checks that every announced message really came up; otherwise a save refused without a
        // word would look the same as one refused with its message.
        EXPECT_TRUE(r.wszystkiePokazane()) << p.opis;
        if (p.wynik == Wynik::Odmowa) {
            EXPECT_FALSE(zapisano) << p.opis;
            // An ASSERT, because the lines after it use the editor and would dereference null if
            // it had been closed.
            ASSERT_FALSE(e.isNull()) << p.opis << ": the editor stays open";
            EXPECT_TRUE(maFokus(*e, p.fokus)) << p.opis << ": focus on field " << p.fokus;
            EXPECT_EQ(s.zestawy(), przed) << p.opis << ": nothing is stored";
            e->destroy();
            przetworz();
        } else {
            EXPECT_TRUE(zapisano) << p.opis;
            EXPECT_TRUE(e.isNull()) << p.opis;
            // The new set can simply be appended to the expected list: 1 April 2024 is later than
            // the stored 2011 set, so the list stays in date order.
            auto po = przed;
            po.push_back({p.data, {p.stawki[0], p.stawki[1], p.stawki[2], p.stawki[3], 0}});
            EXPECT_EQ(s.zestawy(), po) << p.opis;
        }
        z.reset();
    }
}

// A save must reach both places: the sets in memory, asked right after it, and the table, asked
// after a reset and a new load.
TEST(EdycjaStawekVAT, SavedSetAnswersRateLookupsAtOnceAndAfterARestart)
{
    Stanowisko s({Zestaw(D2011)});
    testy::SkryptowanyRozmowca r;
    std::shared_ptr<ZbiorRekordow> z;
    QPointer<EdycjaStawekVAT> e = edytor(0, z);
    e->Pole[1]->ustawDana(Wartosc(D2024));
    e->Pole[2]->ustawDana(Wartosc(21.5));
    e->Pole[10]->ustawDana(Wartosc("towary"));
    e->Pole[9]->ustawDana(Wartosc(true));
    ASSERT_TRUE(e->zapisz());
    przetworz();

    // A set is in force from its own date on: 31 March 2024 still gets 23% from the 2011 set, 1
    // April gets the new 21.5%.
    EXPECT_EQ(opisA(Data(2024, 3, 31)), "23%");
    EXPECT_EQ(opisA(Data(2024, 4, 1)), "21,5% towary");
    EXPECT_TRUE(StawkiVAT::okresPrzejsciowy(Data(2024, 4, 1)));

    // A restart reads the sets from the table.
    StawkiVAT::resetuj();
    EXPECT_EQ(opisA(Data(2024, 4, 1)), "23%") << "the built-in sets after the reset";
    StawkiVAT::wczytaj();
    EXPECT_EQ(opisA(Data(2024, 4, 1)), "21,5% towary");
}

// Rates and date stay untouched here, so a comparison that looked only at them would find nothing
// to save and lose the note or the flag.
TEST(EdycjaStawekVAT, ANoteOrTheTransitionalFlagAloneIsAChangeThatIsStored)
{
    struct Przypadek {
        int pole;
        Wartosc wartosc;
        Zestaw po;
    };
    const Przypadek przypadki[] = {
        {10, Wartosc("usługi"), {D2011, {23, 8, 5, 3, 0}, false, "usługi"}},
        {9, Wartosc(true), {D2011, {23, 8, 5, 3, 0}, true, ""}},
    };
    for (const auto& p : przypadki) {
        Stanowisko s({Zestaw(D2011)});
        testy::SkryptowanyRozmowca r;
        std::shared_ptr<ZbiorRekordow> z;
        QPointer<EdycjaStawekVAT> e = edytor(1, z);
        EXPECT_FALSE(e->SaZmiany());
        e->Pole[p.pole]->ustawDana(p.wartosc);
        EXPECT_TRUE(e->SaZmiany()) << "field " << p.pole;
        ASSERT_TRUE(e->zapisz());
        przetworz();
        // One set is expected, not two: editing record 1 rewrites that row and appends nothing.
        EXPECT_EQ(s.zestawy(), std::vector<Zestaw>{p.po});
    }
}

TEST(EdycjaStawekVAT, SqlKeyTestNamesTheDateAsALiteral)
{
    Stanowisko s({Zestaw(D2011)});
    std::shared_ptr<ZbiorRekordow> z;
    QPointer<EdycjaStawekVAT> e = edytor(0, z);
    e->Pole[1]->ustawDana(Wartosc(D2024));
    // The date stands in quotes as year, month, day without separators, so 1 April 2024 becomes
    // '20240401'.
    EXPECT_EQ(e->IstniejeKluczSQL(), "DATA = '20240401'");
    e->destroy();
    przetworz();
}

// Covers a save refused because of a lock and its repetition in the same editor: the refusal must
// leave file, lookups and edits alone, so that the user need not type anything again.
TEST(EdycjaStawekVAT, ARowLockedElsewhereWritesNothingAndKeepsTheEdits)
{
    Stanowisko s({{D2011}, {D2024}});
    testy::SkryptowanyRozmowca r;
    std::shared_ptr<ZbiorRekordow> z;
    QPointer<EdycjaStawekVAT> e = edytor(2, z);
    e->Pole[2]->ustawDana(Wartosc(21.0));

    // Record 2 is the one the editor has open; the lock has to be on that row for the save to meet
    // it.
    InneStanowisko inne(sciezkaTabeli("STVAT"), 2);
    ASSERT_TRUE(inne.zablokowal());
    r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
    EXPECT_FALSE(e->zapisz());
    przetworz();
    ASSERT_FALSE(e.isNull()) << "the editor stays open";
    EXPECT_EQ(e->Pole[2]->pobierzDana(), Wartosc(21.0)) << "with the user's edit";
    EXPECT_EQ(s.zestawy(), (std::vector<Zestaw>{{D2011}, {D2024}})) << "nothing is written";
    // The loaded rates must not run ahead of the file: after the refused save the 2024 set still
    // answers with 23% and not with the 21% typed in.
    EXPECT_EQ(opisA(D2024), "23%");

    // Once the other workstation lets go, the same edit is stored and in force.
    inne.zakoncz();
    EXPECT_TRUE(e->zapisz());
    przetworz();
    EXPECT_EQ(s.zestawy(), (std::vector<Zestaw>{{D2011}, {D2024, {21, 8, 5, 3, 0}}}));
    EXPECT_EQ(opisA(D2024), "21%");
}

// Another workstation deletes the set this editor has open: the save is refused in plain words,
// the editor stays with the edit, and no set is written anywhere.
TEST(EdycjaStawekVAT, ASetDeletedElsewhereIsNotSavedToNowhere)
{
    Stanowisko s({{D2011}, {D2024}});
    std::shared_ptr<ZbiorRekordow> z;
    QPointer<EdycjaStawekVAT> e = edytor(2, z);
    e->Pole[2]->ustawDana(Wartosc(21.0));
    {
        // The function runs on behalf of the other workstation and reports whether it got the lock
        // and deleted the row. It also releases the lock, and the block ends before the save, so
        // the refusal below comes from the deletion and not from a lock.
        testy::InnyProces inny([] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(sciezkaTabeli("STVAT")));
            o.idzDo(2);
            if (!o.zablokujRekord()) return false;
            o.usun();
            o.odblokujRekordy();
            return true;
        });
        ASSERT_TRUE(inny.zajal());
    }
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia(OknoEdycji::TEKST_USUNIETEGO);
    EXPECT_FALSE(e->zapisz());
    przetworz();
    ASSERT_FALSE(e.isNull()) << "the editor stays open";
    EXPECT_EQ(e->Pole[2]->pobierzDana(), Wartosc(21.0));
    // Only the 2011 set is live: the save neither revived the deleted row nor appended the edit as
    // a new one.
    EXPECT_EQ(s.zestawy(), (std::vector<Zestaw>{{D2011}}));
}

// Besides captions and cell texts this checks the toolbar: the order of the buttons, their numbers
// and their keys.
TEST(PlanStawekVAT, ListShowsEverySetWithTwoLineCaptionsAndStandsOnTheLast)
{
    Stanowisko s({{D2011, {23, 8, 5, 3, 0}, false, "towary"}, {D2024, {22.5, 8, 5, 3, 0}, true}});
    testy::SkryptowanyRozmowca r;
    QPointer<PlanStawekVAT> plan = PlanStawekVAT::nowe();
    ASSERT_FALSE(plan.isNull());
    EXPECT_EQ(plan->title(), "Stawki VAT");
    ProstaPrzegladarka* p = plan->Przegladarka;
    ASSERT_EQ(p->iloscWierszy(), 2);

    const char* naglowki[] = {"Data\nobowiązywania", "Okres\nprzejściowy", "Stawka\npierwsza",
                              "Stawka\ndruga",       "Stawka\ntrzeci",     "Stawka\nczwarta",
                              "Stawka\npiąta",       "Stawka\nszósta",     "Stawka\nsiódma"};
    ASSERT_EQ(p->model()->columnCount(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(p->model()->headerData(k, Qt::Horizontal).toString().toStdString(), naglowki[k]) << k;
    // A whole rate is shown without decimals and a fractional one with two and a comma, so 23
    // stays "23" and 22.5 becomes "22,50". The last two columns hold the same fixed text for every
    // set.
    const std::vector<std::vector<std::string>> wiersze = {
        {"01-01-2011", "Nie", "23", "8", "5", "3", "0", "Zwolnione", "Nie podlega"},
        {"01-04-2024", "Tak", "22,50", "8", "5", "3", "0", "Zwolnione", "Nie podlega"},
    };
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(p->tekst(w + 1, k + 1), wiersze[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)])
                << w << "," << k;
    EXPECT_EQ(plan->WorkSpace->numerRekordu(), 2) << "the list opens on its last line";

    struct Przycisk {
        int numer;
        const char* podpis;
        int klawisz;
    };
    const Przycisk przyciski[] = {
        {1751, "Nowy", 65649}, {1752, "Edytuj", 65651}, {1753, "Drukuj", 65653}, {1754, "Usuń", 65655}};
    // An ASSERT, because the loop below indexes the four buttons directly.
    ASSERT_EQ(plan->Ramka->childList().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const PrzyciskZIkona* b = plan->Ramka->childList()[i];
        EXPECT_EQ(b->caption(), przyciski[i].podpis);
        EXPECT_EQ(b, plan->Ramka->przycisk(przyciski[i].numer));
        EXPECT_EQ(b->skrotKlawiszowy(), przyciski[i].klawisz);
    }
    plan->destroy();
    przetworz();
}

// "Drukuj" prints the list: a PDF page of every set, shown for the user to print; without a
// program that shows it the user is told where it was written.
TEST(PlanStawekVAT, PrintShowsAPageOfTheListOrSaysWhereItIs)
{
    Stanowisko s({{D2011, {23, 8, 5, 3, 0}, false, "towary"}, {D2024, {22.5, 8, 5, 3, 0}, true}});
    QPointer<PlanStawekVAT> plan = PlanStawekVAT::nowe();
    ASSERT_FALSE(plan.isNull());
    // The line break inside a column caption has to arrive in the printout as <br>, which is why
    // the caption is looked for in that form.
    const std::string html = plan->Przegladarka->tekstWydruku(plan->title());
    for (const char* tekst : {"Stawki VAT", "Data<br>obowiązywania", "01-01-2011", "01-04-2024", "22,50"})
        EXPECT_NE(html.find(tekst), std::string::npos) << tekst;
    for (const bool pokazano : {true, false}) {
        const QByteArray wydruk = wydrukListy(*plan, pokazano);
        EXPECT_TRUE(wydruk.startsWith("%PDF")) << pokazano;
        EXPECT_TRUE(wydruk.contains("/Type /Page")) << pokazano;
    }
    plan->destroy();
    przetworz();
}

// Opening the list closes the other windows and all tables, so it asks first if windows are open.
// A "no" must leave both windows and tables as they were.
TEST(PlanStawekVAT, OpeningClosesEveryTableAndAsksOnlyWhenWindowsAreOpen)
{
    struct Przypadek {
        int okna;
        bool tak;
        bool otwarte;
    };
    // The cases are: no window, so no question and the list opens; one window and "no", so it does
    // not; two windows and "yes", so both close and the list opens.
    const Przypadek przypadki[] = {{0, false, true}, {1, false, false}, {2, true, true}};
    for (const auto& p : przypadki) {
        const std::string opis = std::to_string(p.okna) + (p.tak ? " windows, yes" : " windows, no");
        Stanowisko s({Zestaw(D2011)}, p.okna);
        KontekstZbioru inny;
        ASSERT_TRUE(inny.otworz("STVAT"));
        // The number of the work area is remembered, so that the test can later ask the pool
        // whether this very table was closed.
        const int obszarInny = SELECT();
        testy::SkryptowanyRozmowca r;
        if (p.okna > 0) r.oczekujPytania(PlanStawekVAT::PYTANIE_OKNA, p.tak);
        QPointer<PlanStawekVAT> plan = PlanStawekVAT::nowe();
        przetworz();
        EXPECT_EQ(!plan.isNull(), p.otwarte) << opis;
        if (!p.otwarte) {
            EXPECT_EQ(s.glowne->IloscOkien(), p.okna) << opis;
            EXPECT_NE(PULAZBIOROW().obszar(obszarInny), nullptr) << opis << ": no table was closed";
            // Nothing was opened in this case, so the checks on the list itself are skipped;
            // Stanowisko still cleans up at the end of the pass.
            continue;
        }
        for (const auto& o : s.otwarte)
            EXPECT_TRUE(o.isNull()) << opis;
        EXPECT_EQ(s.glowne->IloscOkien(), 1) << opis;
        EXPECT_EQ(okno<PlanStawekVAT>(*s.glowne), plan.data()) << opis;
        // The area may have been taken again by the list's own table, and by nothing else.
        const auto* wlasny = dynamic_cast<const ZbiorObszaru*>(plan->WorkSpace.get());
        ASSERT_NE(wlasny, nullptr) << opis;
        EXPECT_TRUE(PULAZBIOROW().obszar(obszarInny) == nullptr || wlasny->numerObszaru() == obszarInny)
            << opis << ": every table was closed";
        EXPECT_EQ(PULAZBIOROW().otwarte().size(), 1u) << opis << ": only the list's table is open";
        plan->destroy();
        przetworz();
    }
}

// The four ways to open the editor must lead to the right title and record, so the editor is
// looked up in the main window instead of being taken from a call.
TEST(PlanStawekVAT, KeysAndTheBrowserOpenTheEditorWithItsTitle)
{
    enum class Sposob { F2, F4, Enter, DwukrotneKlikniecie };
    struct Przypadek {
        Sposob sposob;
        const char* tytul;
        long rekord;
    };
    // The list opens on its last line, so F4 and Enter edit record 2. The double click is sent for
    // the first line and must edit record 1, and F2 starts a new set, record 0.
    const Przypadek przypadki[] = {{Sposob::F2, "Nowe stawki VAT", 0},
                                   {Sposob::F4, "Edycja stawek VAT", 2},
                                   {Sposob::Enter, "Edycja stawek VAT", 2},
                                   {Sposob::DwukrotneKlikniecie, "Edycja stawek VAT", 1}};
    for (const auto& p : przypadki) {
        Stanowisko s({{D2011}, {D2024}});
        testy::SkryptowanyRozmowca r;
        QPointer<PlanStawekVAT> plan = PlanStawekVAT::nowe();
        ASSERT_FALSE(plan.isNull());
        ProstaPrzegladarka* b = plan->Przegladarka;
        switch (p.sposob) {
        case Sposob::F2:
        case Sposob::F4:
            // Qt delivers keyboard shortcuts only in an active window, so the test waits for the
            // activation before it sends F2 or F4.
            QApplication::setActiveWindow(s.glowne);
            ASSERT_TRUE(QTest::qWaitForWindowActive(s.glowne));
            QTest::keyClick(b, p.sposob == Sposob::F2 ? Qt::Key_F2 : Qt::Key_F4);
            break;
        case Sposob::Enter:
            QTest::keyClick(b, Qt::Key_Return);
            break;
        case Sposob::DwukrotneKlikniecie:
            // The signal is emitted directly for row 0, column 0 of the model, which spares the
            // test any reckoning of mouse positions.
            emit b->doubleClicked(b->model()->index(0, 0));
            break;
        }
        przetworz();
        EdycjaStawekVAT* e = okno<EdycjaStawekVAT>(*s.glowne);
        ASSERT_NE(e, nullptr) << p.tytul;
        EXPECT_EQ(e->title(), p.tytul);
        EXPECT_EQ(e->Rekord, p.rekord) << p.tytul;
        e->destroy();
        przetworz();
    }
}

TEST(PlanStawekVAT, DeletionAsksWithTheDateKeepsTheLastSetAndTakesEffectAtOnce)
{
    // Two live sets: "no" keeps both, "yes" deletes the current one and its rates stop at once.
    {
        Stanowisko s({{D2011}, {D2024, {21, 8, 5, 3, 0}}});
        testy::SkryptowanyRozmowca r;
        QPointer<PlanStawekVAT> plan = PlanStawekVAT::nowe();
        ASSERT_FALSE(plan.isNull());
        EXPECT_EQ(opisA(D2024), "21%");
        const std::string pytanie = std::string(PlanStawekVAT::PYTANIE_USUNIECIA) + "01-04-2024?";
        // Each announced question serves one deletion, so the same text is announced again before
        // the second call, this time with "yes".
        r.oczekujPytania(pytanie, false);
        plan->Usun();
        EXPECT_EQ(s.zestawy().size(), 2u);
        r.oczekujPytania(pytanie, true);
        plan->Usun();
        EXPECT_EQ(s.zestawy(), std::vector<Zestaw>{{D2011}});
        EXPECT_EQ(plan->Przegladarka->iloscWierszy(), 1) << "the list shows the deletion";
        // With the 2024 set gone, the same day falls back to the 2011 set: the answer changes from
        // 21% to 23% without a new load by the test.
        EXPECT_EQ(opisA(D2024), "23%") << "the deleted set is no longer in force";

        // The one set left stays, whatever the file still holds of deleted rows.
        plan->Przegladarka->skoczNaKoniec();
        r.oczekujNiepowodzenia(PlanStawekVAT::TEKST_OSTATNICH);
        plan->Usun();
        EXPECT_EQ(s.zestawy(), std::vector<Zestaw>{{D2011}});
        plan->destroy();
        przetworz();
    }
    // A single set in a file with deleted rows beside it.
    {
        // The file has two rows but only record 2 is live. A check that counted all rows would
        // find two sets and allow the last one to be deleted.
        Stanowisko s({{Data(2010, 1, 1), {22, 7, 3, 0, 0}, false, "", true}, {D2011}});
        testy::SkryptowanyRozmowca r;
        QPointer<PlanStawekVAT> plan = PlanStawekVAT::nowe();
        ASSERT_FALSE(plan.isNull());
        r.oczekujNiepowodzenia(PlanStawekVAT::TEKST_OSTATNICH);
        plan->Usun();
        EXPECT_EQ(s.zestawy(), std::vector<Zestaw>{{D2011}});
        plan->destroy();
        przetworz();
    }
}

// Follows the path of the toolbar: the macro text is taken from the FUNKCJE table of the
// catalogue, compiled and run, and the list must then stand in the main window.
TEST(PlanStawekVAT, TheToolbarRowOpensTheListByItsClassName)
{
    Stanowisko s({Zestaw(D2011)});
    testy::SkryptowanyRozmowca r;
    // The macro names the class as text, so the class has to be registered before the macro is
    // evaluated.
    zarejestrujStawkiVAT();
    std::string makro;
    for (const WierszDanych& w : Katalog::tabela("FUNKCJE")->dane) {
        std::map<std::string, std::string> kolumny;
        // The row is copied into a map by column name, and a column it lacks then reads as an
        // empty string instead of failing.
        for (const auto& [pole, wartosc] : w)
            kolumny[pole] = wartosc.jakoTekst();
        if (kolumny["FUNKCJA"] == "Stawki VAT") makro = kolumny["MAKRO"];
    }
    // Stops the test if the row was not found, when the text is still empty, or if it holds
    // another macro, so that nothing unexpected is compiled and run.
    ASSERT_EQ(makro, "PlanStawekVAT():new()");
    Wyrazenie::kompiluj(makro)->oblicz();
    przetworz();
    PlanStawekVAT* plan = okno<PlanStawekVAT>(*s.glowne);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->Przegladarka->iloscWierszy(), 1);
    plan->destroy();
    przetworz();
}

} // namespace testy_plan_stawek_v_a_t
