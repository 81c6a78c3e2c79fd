// The owner editor over a temporary data root: one at a time, the names and the PESEL
// required, the NIP checked, the row written to the year's WSPOLNIK column by column as the
// partner record keeps it.

#include "EdycjaWspolnikow.h"

#include "Firma.h"
#include "GrupaZakladek.h"
#include "NazwyPol.h"
#include "Katalog.h"
#include "OtwieranieZbiorow.h"
#include "PolaIdentyfikatorow.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Uklad.h"
#include "WspolnicyTestowe.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace testy_edycja_wspolnikow {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

// Gives a test a data root of its own, with an empty WSPOLNIK table and the public variables the
// editor reads. The directory stays "2026" even when a test sets another RokKsiegowy, because the
// table is found through KatalogDanych. A test that needs another year or company sets it before
// it opens the editor, since the editor builds its tabs and fields from those values.
class RokZWspolnikami : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Ends with a slash because table names are appended to it directly.
        rok = tmp.path().toStdString() + "/2026/";
        QDir().mkpath(QString::fromStdString(rok));
        Z::ustaw("KatalogKorzenia", tmp.path().toStdString() + "/");
        Z::ustaw("KatalogDanych", rok);
        Z::ustaw("RokKsiegowy", 2026);
        Z::ustaw("MiesiacKsiegowy", 3);
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        // Tables are opened through this opener from here on; TearDown replaces it with an empty
        // one.
        zainstalujOtwieranieTabel();
        // Drops the class state left by an earlier test. The tests of the instance counter expect
        // it to have no value before their first editor, not the 0 that remains after a closed
        // one.
        EdycjaWspolnikow::zapomnijKlase();
    }
    void TearDown() override
    {
        // A destroyed editor is deleted only when events are processed, so this comes first, while
        // the tables and public variables it may use still exist.
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        // The table files must be closed before the destructor of tmp, which runs after TearDown,
        // removes the directory.
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // A company of the given form of taxation (a FIRMA row's columns) in oFirma.
    void firma(const char* kolumnaFormy, int wspolnikow = 1, const char* formaPrawna = "F")
    {
        auto f = std::make_shared<Firma>();
        // Sets the named column to true and the other two to false. firma("RYCZALT") gives a
        // lump-sum company, while firma("") matches none of the three names and gives the tax-book
        // company.
        for (const char* k : {"RYCZALT", "KARTA_POD", "BEZ_F_OPD"})
            f->ustawPole(k, Wartosc(k == std::string(kolumnaFormy)));
        f->ustawPole("FORMA_PRAW", Wartosc(formaPrawna));
        // Both counts get the same number, so the company consists of natural persons only. With 1
        // the editor treats the person as the sole owner, with 2 as a partner.
        f->IloscWspolnikow = f->IloscOsobFizycznych = wspolnikow;
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }

    // A row of the year's table with the given columns; its record number.
    long dopiszWiersz(const std::vector<std::pair<std::string, Wartosc>>& kolumny)
    {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        for (const auto& [k, w] : kolumny)
            o.ustawPole(k, w);
        o.zapisz();
        // Read while the area is still open and stands on the appended row. The number is what a
        // test passes to EdycjaWspolnikow::nowe to open this row.
        const long numer = static_cast<long>(o.numerRekordu());
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        return numer;
    }

    // A sole owner's row as the program saves it: 100 % of the company all year.
    long dopiszWierszWlasciciela(std::vector<std::pair<std::string, Wartosc>> kolumny)
    {
        // STRZERO pads the month to two digits, so the names run from UDZIAL01 to UDZIAL12. The
        // vector is taken by value and can be extended without touching the caller's.
        for (int m = 1; m <= 12; ++m)
            kolumny.emplace_back("UDZIAL" + STRZERO(m, 2), Wartosc(100.0));
        return dopiszWiersz(kolumny);
    }

    // The rows of the year's table: the columns asked for, texts trimmed.
    std::vector<std::vector<Wartosc>> wiersze(std::initializer_list<const char*> kolumny = {"NAZWISKO", "IMIE", "PESEL",
                                                                                            "NIP"})
    {
        std::vector<std::vector<Wartosc>> w;
        if (OTWORZZBIOR("WSPOLNIK") <= 0) return w;
        // Reads the table itself, not the editor's fields, so a test sees what a save really
        // wrote, in record order.
        for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin(1)) {
            std::vector<Wartosc> wiersz;
            for (const char* k : kolumny) {
                const Wartosc v = biezacyObszar().pole(k);
                // Text columns of a DBF table are padded with spaces to their width, so without
                // the trim "Nowak" would not equal the literal in a test. Other types are passed
                // on unchanged.
                wiersz.push_back(v.jestTekstem() ? Wartosc(RTRIM(v.tekst())) : v);
            }
            w.push_back(wiersz);
        }
        ZAMKNIJZBIOR();
        return w;
    }

    // Removed together with the fixture object, so nothing written by one test reaches the next.
    QTemporaryDir tmp;
    std::string rok;
};

// A single owner's saved shares: 100 % in every month, as the share tab stores them.
std::vector<std::pair<std::string, Wartosc>> zUdzialamiWlasciciela(std::vector<std::pair<std::string, Wartosc>> kolumny)
{
    // The tests that expect SaZmiany to be false right after loading build their row with this
    // function or with dopiszWierszWlasciciela. The share field gives a single owner 100 from
    // January, so a row with other shares could count as changed before the user does anything.
    static const char* const miesiace[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (const char* m : miesiace)
        kolumny.emplace_back(std::string("UDZIAL") + m, Wartosc(100.0));
    return kolumny;
}

// Builds an expected row in the form wiersze returns, so that whole tables can be compared with
// one ==.
std::vector<Wartosc> teksty(std::initializer_list<const char*> t)
{
    std::vector<Wartosc> w;
    for (const char* s : t)
        w.emplace_back(s);
    return w;
}

} // namespace

// One editor goes through all the cases. A refused save leaves it open for the next case, and the
// saving case has to stay last because it closes the editor.
TEST_F(RokZWspolnikami, OneEditorAtATimeAndItsNewRowIsWrittenOnlyWhenValid)
{
    const std::string tytul = "Ordavik \"Velmory\" dla firmy Piekarnia [Nowe dane właściciela]";
    // A QPointer turns null when the widget is deleted, which lets the test see that the editor is
    // really gone and not just hidden.
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe(tytul);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->title(), tytul);
    EXPECT_EQ(EdycjaWspolnikow::nowe("drugi"), nullptr) << "a second editor while one is open";
    EXPECT_EQ(EdycjaWspolnikow::iloscOtwartych(), 1);

    struct Przypadek {
        const char* nazwisko;
        const char* imie;
        const char* pesel;
        const char* nip;
        const char* blad; // nullptr: saved
    };
    const char* brakPeselu = "Pole PESELu nie zostało wypełnione. Pole to będzie używane do jednoznacznego "
                             "identyfikowania danych osoby. Jeżeli nie chcesz lub nie możesz podać numeru PESEL, "
                             "podaj unikatową dla tej osoby wartość.";
    // A refused case has one bad field and valid or allowed values in the others, so the expected
    // message can come only from that field's check; an empty NIP is allowed. The two similar NIPs
    // differ in their check digit: 6*1 + 5*2 + 7*3 + 2*4 + 3*5 + 4*6 + 5*3 + 6*2 + 7*1 = 118, and
    // 118 mod 11 is 8, so the number ending in 18 passes and the one ending in 19 fails. The long
    // surname has 5 + 1 + 12 + 1 + 23 = 42 characters, counted as characters and not as UTF-8
    // bytes.
    const Przypadek przypadki[] = {
        {"", "Jan", "44051401359", "", "Pole nazwiska nie zostało wypełnione"},
        {"Nowak", " ", "44051401359", "", "Pole pierwszego imienia nie zostało wypełnione"},
        {"Nowak", "Jan", "", "", brakPeselu},
        {"Nowak", "Jan", "44051401359", "123-456-32-19", "Numer NIP jest nieprawidłowy"},
        // A dash or the prefix alone is no number: refused, never saved as one.
        {"Nowak", "Jan", "44051401359", "-", "Numer NIP jest nieprawidłowy"},
        {"Nowak", "Jan", "44051401359", "PL-", "Numer NIP jest nieprawidłowy"},
        {"Nowak", "Jan", "44051401359", "\u00a0\u2013 ", "Numer NIP jest nieprawidłowy"},
        // A surname longer than its column is refused with the limit, never cut to it.
        {"Nowak-Wielkopolska-Brzęczyszczykiewiczówna", "Jan", "44051401359", "123-456-32-18",
         "Pole „Nazwisko” ma 42 znaki, a można w nim zapisać najwyżej 30 znaków."},
        {"Nowak", "Jan", "44051401359", "123-456-32-18", nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad ? p.blad : "zapis");
        // Stops the loop if an earlier case closed the editor, because the lines below use the
        // pointer.
        ASSERT_TRUE(e);
        e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc(p.nazwisko));
        e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc(p.imie));
        e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc(p.pesel));
        e->Pole[EdycjaWspolnikow::NIP]->ustawDana(Wartosc(p.nip));
        // Lives for one case, so an expected message cannot be met by the save of another case. It
        // has to exist before zapisz is called; the saving case scripts no message.
        testy::SkryptowanyRozmowca r;
        if (p.blad) r.oczekujNiepowodzenia(p.blad);
        EXPECT_EQ(e->zapisz(), p.blad == nullptr);
        if (p.blad) {
            // Checked after each refusal, so a partial write shows up in the case that caused it.
            EXPECT_TRUE(wiersze().empty()) << "nothing is written while a field is wrong";
        }
    }
    // The save only asks for the deletion; the object goes away while events are processed, and
    // only then can the QPointer be tested.
    testy::przetworzZdarzenia();
    EXPECT_FALSE(e) << "a saved editor closes";
    EXPECT_EQ(EdycjaWspolnikow::iloscOtwartych(), 0);
    // The NIP in its one form, as every comparison and the accounts read it.
    EXPECT_EQ(wiersze(), (std::vector<std::vector<Wartosc>>{teksty({"Nowak", "Jan", "44051401359", "1234563218"})}));
    QPointer<EdycjaWspolnikow> kolejny = EdycjaWspolnikow::nowe("kolejny");
    EXPECT_TRUE(kolejny) << "once closed, a new editor opens";
    // The open editor would block others from opening, so it is closed here. The test for null is
    // needed because the EXPECT above does not stop the test.
    if (kolejny) kolejny->destroy();
}

// Follows the instance counter through opening, a refused second editor, "Nowy" and the close box:
// no value, then 1, still 1, again 1, and at last 0. Once an editor has existed, the counter goes
// back to 0 and not to "no value".
TEST_F(RokZWspolnikami, TheCounterStartsAtTheFirstEditorAndNewReplacesTheOpenEditor)
{
    EXPECT_FALSE(EdycjaWspolnikow::nLiczbaInstancji().has_value()) << "no value before the first editor";
    // The saved owner's row, the one "Nowy" stands beside; opened unchanged it has no edits
    // to lose.
    const long numer = dopiszWierszWlasciciela(
        {{"NAZWISKO", Wartosc("Nowak")}, {"IMIE", Wartosc("Jan")}, {"PESEL", Wartosc("44051401359")}});
    QPointer<EdycjaWspolnikow> wlasciciel =
        EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer, nullptr, false);
    ASSERT_TRUE(wlasciciel);
    EXPECT_EQ(EdycjaWspolnikow::nLiczbaInstancji(), 1);
    EXPECT_FALSE(wlasciciel->lAllowAdd) << "opened from the company editor";

    // A partner asked for from the list while the owner editor is open: nothing opens.
    EXPECT_EQ(EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0), nullptr);
    // The refused call must leave the counter alone; had it been raised here, closing the only
    // editor would leave 1 and no editor could open again.
    EXPECT_EQ(EdycjaWspolnikow::nLiczbaInstancji(), 1);
    EXPECT_TRUE(wlasciciel);

    // The counter has to fall to 0 before the new editor is made, or the rule of one editor would
    // refuse it. The loaded row was not edited, so closing it raises no question about losing
    // changes.
    QPointer<EdycjaWspolnikow> nowy = wlasciciel->nowyWspolnik();
    ASSERT_TRUE(nowy) << "\"Nowy\" closes its editor first, so the new one may open";
    EXPECT_EQ(nowy->title(), "Nowy wspólnik");
    EXPECT_TRUE(nowy->lAllowAdd) << "no fifth argument counts as allowed";
    EXPECT_TRUE(nowy->nowyRekord());
    EXPECT_EQ(EdycjaWspolnikow::nLiczbaInstancji(), 1);
    // Until the events run, the closed owner editor can still exist as an object beside the new
    // one, although it no longer counts as open.
    testy::przetworzZdarzenia();
    EXPECT_FALSE(wlasciciel);

    // The close box (through the base, without destroy) lowers the counter too.
    nowy->ramka()->close();
    testy::przetworzZdarzenia();
    EXPECT_FALSE(nowy);
    EXPECT_EQ(EdycjaWspolnikow::nLiczbaInstancji(), 0);
}

// Takes the way of callers that know the class only by name. Where nowe returns a null pointer for
// a refused editor, creation through the registry still returns an object, so such a caller
// recognises the refusal by oGrupaZakladek being nil.
TEST_F(RokZWspolnikami, ByNameTheRefusedEditorIsAnObjectWithoutTabs)
{
    // The class has to be registered before the registry can call or create it by name.
    EdycjaWspolnikow::zarejestrujKlase();
    auto& r = RejestrKlas::instancja();
    // Nil is the by-name form of the empty optional that nLiczbaInstancji returns before the first
    // editor.
    EXPECT_TRUE(r.wywolaj("EdycjaWspolnikow", "nLiczbaInstancji").jestNil());
    // The arguments stand in the order nowe takes them: the title, three left nil, and false for
    // lAllowAdd.
    const Wartosc argumenty[] = {Wartosc("Nowe dane właściciela"), Wartosc(), Wartosc(), Wartosc(), Wartosc(false)};
    const ObiektPtr pierwszy = r.utworz("EdycjaWspolnikow", argumenty);
    ASSERT_TRUE(pierwszy);
    EXPECT_EQ(pierwszy->wyslij("title", {}).jakoTekst(), "Nowe dane właściciela");
    EXPECT_TRUE(pierwszy->wyslij("oGrupaZakladek", {}).jestObiektem());
    // Before the main window shows, the start finds the editor as a new visible window of its own.
    int widoczne = 0;
    // Counts by type and visibility, because the application may hold other top-level widgets. It
    // runs before the second creation, so the count concerns the first editor alone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<EdycjaWspolnikow*>(w) != nullptr && w->isVisible()) ++widoczne;
    EXPECT_EQ(widoczne, 1);
    EXPECT_EQ(r.wywolaj("EdycjaWspolnikow", "nLiczbaInstancji").jakoLiczba(), 1);

    const ObiektPtr drugi = r.utworz("EdycjaWspolnikow", argumenty);
    ASSERT_TRUE(drugi);
    EXPECT_TRUE(drugi->wyslij("oGrupaZakladek", {}).jestNil()) << "the caller tests this before acting on it";
    // The refused object must not be counted, or the destroy below would leave the counter at 1.
    EXPECT_EQ(r.wywolaj("EdycjaWspolnikow", "nLiczbaInstancji").jakoLiczba(), 1);

    // Only the first object is closed by message; the second one has no tabs and does not count as
    // open.
    pierwszy->wyslij("destroy", {});
    testy::przetworzZdarzenia();
    EXPECT_EQ(r.wywolaj("EdycjaWspolnikow", "nLiczbaInstancji").jakoLiczba(), 0);
}

// Loads a full row, changes only the surname and saves, so a difference in the other columns comes
// from the form and its rules. The cases vary the form of taxation and the year, which decide
// which slots exist.
TEST_F(RokZWspolnikami, AnExistingRowIsLoadedComparedAndSavedKeepingTheColumnsTheFormDoesNotShow)
{
    struct Przypadek {
        const char* opis;
        const char* forma; // the FIRMA column of the form of taxation
        int rokKsiegowy;
        bool pkpir; // PKPIR after the save
        bool podLin;
        // True where the stored POD_LIN has to be written as false, so for such a row SaZmiany
        // reports a change before the user touches a field.
        bool zmianyPoZaladowaniu; // a stored POD_LIN that the form cannot show is a change
    };
    // PKPIR, PKPIR_Z, ZDRO_PIT and POD_LIN are cleared where their slots do not exist; a slot
    // that exists keeps its column until its field is on the form. Rental only in PIT-5 is
    // saved as "no" where the form does not offer it, so a stored "yes" is a change at once.
    const Przypadek przypadki[] = {
        {"tax book 2022: the tax-book slots exist", "", 2022, true, true, false},
        {"tax card 2022: no tax book", "KARTA_POD", 2022, false, false, true},
        {"tax book 2023: no rental in PIT-5", "", 2023, true, false, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The table is recreated for each case. The pool must release the file before it is
        // removed, and the fresh table lets the check below expect exactly one row.
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_TRUE(QFile::remove(QString::fromStdString(rok + "WSPOLNIK.DBF")));
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        Z::ustaw("RokKsiegowy", p.rokKsiegowy);
        // Company and year are set before the editor opens, because the slots are chosen from
        // them.
        firma(p.forma);
        const long numer = dopiszWierszWlasciciela({{"NAZWISKO", Wartosc("Kowalska")},
                                                    {"IMIE", Wartosc("Anna")},
                                                    {"PESEL", Wartosc("44051401359")},
                                                    {"NIP", Wartosc("1234563218")},
                                                    {"NIP_KOD", Wartosc("PL")},
                                                    {"URZADSKARB", Wartosc("Urząd Skarbowy Kraków-Krowodrza")},
                                                    {"PKPIR", Wartosc(true)},
                                                    {"PKPIR_Z", Wartosc(true)},
                                                    {"ZDRO_PIT", Wartosc(true)},
                                                    {"POD_LIN", Wartosc(true)},
                                                    {"ULGA", Wartosc(true)},
                                                    {"PNS2022", Wartosc(true)}});

        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        // A null editor would end the test here, before its fields are read.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "Kowalska");
        EXPECT_EQ(e->Pole[EdycjaWspolnikow::URZADSKARB]->pobierzDana().jakoTekst(), "Urząd Skarbowy Kraków-Krowodrza");
        const auto* nip = e->Pole.jako<PoleNIPu>(EdycjaWspolnikow::NIP);
        ASSERT_NE(nip, nullptr);
        EXPECT_EQ(nip->pobierzKod(), "PL");
        EXPECT_EQ(e->SaZmiany(), p.zmianyPoZaladowaniu) << "as loaded";
        // Makes sure that in the first case, which loads without a change, there is something to
        // save as well.
        e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalska-Nowak"));
        EXPECT_TRUE(e->SaZmiany());
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();

        const auto zapisane =
            wiersze({"NAZWISKO", "NIP_KOD", "PKPIR", "PKPIR_Z", "ZDRO_PIT", "POD_LIN", "ULGA", "PNS2022"});
        ASSERT_EQ(zapisane.size(), 1u);
        // The indices follow the column list above. The last one, PNS2022, is expected false only
        // in the first case, where pkpir is true and the year is 2022. The tax card has pkpir
        // false and the third case has the year 2023, so both keep the stored true.
        const auto& w = zapisane.front();
        EXPECT_EQ(w[0].jakoTekst(), "Kowalska-Nowak");
        EXPECT_EQ(w[1].jakoTekst(), "PL");
        EXPECT_EQ(w[2].jakoLogiczna(), p.pkpir);
        // "Składki zdrowotne" shows a stored pair of both as booked into the tax book, and
        // the save writes what it shows.
        EXPECT_EQ(w[3].jakoLogiczna(), p.pkpir);
        // Stored as true and cleared in all three cases, whatever the year and the form of
        // taxation.
        EXPECT_FALSE(w[4].jakoLogiczna());
        EXPECT_EQ(w[5].jakoLogiczna(), p.podLin);
        EXPECT_TRUE(w[6].jakoLogiczna()) << "a column whose field is not on the form keeps its value";
        // The return to the scale is open only under PIT-5L: under PIT-5 (the row's 0 in 2022)
        // it stands unticked and is saved so; without its field the column is kept.
        EXPECT_EQ(w[7].jakoLogiczna(), !(p.pkpir && p.rokKsiegowy == 2022));
    }
}

// The seven tabs exist for every kind of company in the table; what changes is which of them are
// shown and the title of the fourth. The expected tabs depend on the form of taxation, the number
// of partners, the legal form and the year together.
TEST_F(RokZWspolnikami, TheTabsFollowTheCompany)
{
    struct Przypadek {
        const char* forma;
        int wspolnikow;
        const char* formaPrawna;
        int rokKsiegowy;
        const char* tytulPodatku;
        // Tab numbers counted from 1, as widoczna takes them.
        std::vector<int> ukryte;
    };
    // The second and third cases differ only in the legal form: "F" hides tabs 2 and 6, "P" shows
    // them. The first and second differ only in the year, which adds tab 6 to the hidden ones.
    const Przypadek przypadki[] = {
        {"", 1, "F", 2022, "PIT-5/PIT-5L", {2}},
        {"", 1, "F", 2023, "PIT-5/PIT-5L", {2, 6}},
        {"", 1, "P", 2023, "PIT-5/PIT-5L", {}},
        {"RYCZALT", 2, "F", 2023, "Podatek ryczałtowy", {}},
        {"KARTA_POD", 2, "F", 2022, "Karta podatkowa/brak formy opodatkowania", {4, 6}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.tytulPodatku) + " " + p.formaPrawna + " " + std::to_string(p.rokKsiegowy));
        Z::ustaw("RokKsiegowy", p.rokKsiegowy);
        firma(p.forma, p.wspolnikow, p.formaPrawna);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        ASSERT_NE(e->oGrupaZakladek, nullptr);
        ASSERT_EQ(e->oGrupaZakladek->iloscZakladek(), 7);
        // tabText is Qt's and counts from 0, so index 3 is the tab that widoczna calls 4. With the
        // tax card that tab is hidden and still has its title.
        EXPECT_EQ(e->oGrupaZakladek->tabText(3).toStdString(), p.tytulPodatku);
        // A tab is expected to be visible exactly when its number is not listed: {2, 6} means that
        // 1, 3, 4, 5 and 7 are shown.
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(e->oGrupaZakladek->widoczna(n), std::find(p.ukryte.begin(), p.ukryte.end(), n) == p.ukryte.end())
                << "tab " << n;
        // Needed before the next case, since nowe refuses a second editor while this one is open.
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// The steps build on each other. The first fills the date, the third makes it differ from the
// PESEL and leaves it so, and the last needs that difference for its question. Both refusals must
// leave the fields as they were.
TEST_F(RokZWspolnikami, ABirthDateComesFromThePeselOnlyWhenTheUserAgrees)
{
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik");
    ASSERT_TRUE(e);
    auto* pesel = e->Pole[EdycjaWspolnikow::PESEL];
    auto* urodzenie = e->Pole[EdycjaWspolnikow::DATAURODZE];
    {
        // The block limits the scripted answer to this step; the next step starts with a script of
        // its own.
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania("Czy chcesz wprowadzić datę urodzenia na podstawie numeru PESEL?", true);
        // The digits 44 05 14 at the start of the number stand for 14 May 1944. The handler is
        // called by hand, because the test sets the value from code and does not leave the field
        // as a user would.
        pesel->ustawDana(Wartosc("44051401359"));
        e->zmianaPESELu();
    }
    EXPECT_EQ(urodzenie->pobierzDana().data(), Data(1944, 5, 14));
    {
        // The same date: nothing to ask.
        testy::SkryptowanyRozmowca r;
        e->zmianaPESELu();
    }
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania("Wprowadzona data urodzenia różni się od tej wynikającej z PESEL. Czy wyczyścić pole PESEL?",
                         false);
        // One day later than the PESEL says, which is enough for the two to disagree.
        urodzenie->ustawDana(Wartosc(Data(1944, 5, 15)));
        e->zmianaDatyUrodzenia();
    }
    EXPECT_EQ(pesel->pobierzDana().jakoTekst(), "44051401359") << "answered no";
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(
            "Wprowadzony PESEL różni się od wcześniej wprowadzonej daty urodzenia, czy chcesz zmienić datę "
            "urodzenia na podstawie numeru PESEL?",
            false);
        // The same handler as in the first step asks another question here, because the date is
        // already filled and differs.
        e->zmianaPESELu();
    }
    EXPECT_EQ(urodzenie->pobierzDana().data(), Data(1944, 5, 15)) << "answered no";
    e->destroy();
}

// Checks the limit from both sides: 100.5 is refused and exactly 100 passes.
TEST_F(RokZWspolnikami, ARentalShareAboveAHundredIsRefusedWithItsMonth)
{
    Z::ustaw("RokKsiegowy", 2022);
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik");
    ASSERT_TRUE(e);
    // Surname, first name and PESEL are required, so they are filled to let the rental share be
    // the only reason for a refusal.
    e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
    e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
    e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("44051401359"));
    // The rental block's share of May, as the rental tab holds it in 2022.
    auto* maj = e->Pole.ustaw(93, new PoleZlotowki(e->drawingArea(), {10, 10}, {60, 20}, "%"));
    struct Przypadek {
        double udzial;
        bool zapisany;
    };
    // The refused value comes first, so the second pass also shows that a corrected field is
    // accepted by the same editor.
    for (const Przypadek& p : {Przypadek{100.5, false}, Przypadek{100, true}}) {
        SCOPED_TRACE(p.udzial);
        maj->ustawDana(Wartosc(p.udzial));
        testy::SkryptowanyRozmowca r;
        if (!p.zapisany) r.oczekujNiepowodzenia("Wielkość udziału w najmie w miesiącu maj nie może przekraczać 100%");
        // Runs the checks without saving, so the editor stays open and can serve both cases.
        EXPECT_EQ(e->PolaWypelnione(), p.zapisany);
        if (!p.zapisany) {
            // The refusal also records the slot of the field at fault; 93 is the slot the test
            // filled above.
            EXPECT_EQ(e->ostatnieNieprawidlowePole(), 93);
        }
    }
    e->destroy();
}

// A locked field shows 0 while the row holds 500. That difference must neither count as a change
// nor be written; without the lock the typed 700 is both.
TEST_F(RokZWspolnikami, OtherActivitiesLockedByPit5PKeepTheirStoredColumns)
{
    struct Przypadek {
        bool pit5P;
        double zapisane; // D1PRZ01 after the save
        bool zmiany;     // what SaZmiany says of the field's value
    };
    for (const Przypadek& p : {Przypadek{true, 500, false}, Przypadek{false, 700, true}}) {
        SCOPED_TRACE(p.pit5P ? "PIT-5P in 2021" : "no PIT-5P");
        // Starts the case with an empty table, so the single row read at the end belongs to this
        // case.
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_TRUE(QFile::remove(QString::fromStdString(rok + "WSPOLNIK.DBF")));
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        Z::ustaw("RokKsiegowy", 2021);
        firma("");
        // A new settings object is installed in both cases, so the PIT5P set in the first does not
        // carry over to the second. It must be in place before the editor opens, because the lock
        // is decided from it.
        auto ustawienia = std::make_shared<UstawieniaFirmy>();
        if (p.pit5P) ustawienia->zapisz("PIT5P", Wartosc("T"));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        const long numer = dopiszWierszWlasciciela({{"NAZWISKO", Wartosc("Kowalska")},
                                                    {"IMIE", Wartosc("Anna")},
                                                    {"PESEL", Wartosc("44051401359")},
                                                    {"D1PRZ01", Wartosc(500.0)}});
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        ASSERT_TRUE(e);
        // January's revenue of the first other activity, as the other-activities tab holds it:
        // cleared where PIT-5P locks it, the user's amount otherwise.
        auto* przychod = e->Pole.ustaw(190, new PoleZlotowki(e->drawingArea(), {10, 10}, {60, 20}, ""));
        // Puts into the field what the form would hold: 0 under the lock, although the row has
        // 500, and 700 where the user may type.
        przychod->ustawDana(Wartosc(p.pit5P ? 0.0 : 700.0));
        EXPECT_EQ(e->SaZmiany(), p.zmiany);
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();
        const auto zapisane = wiersze({"D1PRZ01"});
        ASSERT_EQ(zapisane.size(), 1u);
        // With PIT-5P the stored 500 survives the 0 in the field; without it 700 replaces the 500.
        EXPECT_EQ(zapisane.front()[0].jakoLiczba(), p.zapisane);
    }
}

// Saves a loaded row without editing it and compares the table before and after, so a column that
// the form reformats, cuts or forgets is reported by its name.
TEST_F(RokZWspolnikami, TheIdentityAndPayerColumnsRoundTripUnchanged)
{
    // Every column of the identity, address and ZUS payer tabs, as a user would have saved them.
    const std::vector<std::pair<std::string, Wartosc>> kolumny = zUdzialamiWlasciciela({
        {"NAZWISKO", Wartosc("Kowalska")},
        {"IMIE", Wartosc("Anna")},
        {"PESEL", Wartosc("44051401359")},
        {"NIP", Wartosc("1234563218")},
        {"NIP_KOD", Wartosc("PL")},
        {"URZADSKARB", Wartosc("Urząd Skarbowy Kraków-Krowodrza")},
        {"DATAURODZE", Wartosc(Data(1944, 5, 14))},
        {"MIKRO_R", Wartosc("12345678901234567890123456")},
        {"DOWOD", Wartosc("ABC123456")},
        {"KRAJ", Wartosc("Polska")},
        {"WOJEWODZTW", Wartosc("małopolskie")},
        {"POWIAT", Wartosc("krakowski")},
        {"GMINA", Wartosc("Zielonki")},
        {"ULICA", Wartosc("Krakowska")},
        {"NRDOMU", Wartosc("12a")},
        {"NRLOKALU", Wartosc("3")},
        {"MIEJSCOWOS", Wartosc("Bibice")},
        {"KOD", Wartosc("32-087")},
        {"POCZTA", Wartosc("Zielonki")},
        {"BANK", Wartosc("Bank Spółdzielczy")},
        {"KONTO", Wartosc("12 1020 2892 0000 5102 0123 4567")},
        {"Z_NAZWASKR", Wartosc("Kowalska Anna")},
        {"Z_NIP", Wartosc("1234563218")},
        {"Z_REGON", Wartosc("123456785")},
        {"Z_PESEL", Wartosc("44051401359")},
        {"Z_RDOK", Wartosc(2)},
        {"Z_DOKUMENT", Wartosc("EA1234567")},
        {"Z_NAZWISKO", Wartosc("Kowalska")},
        {"Z_IMIE", Wartosc("Anna")},
        {"Z_DATAUR", Wartosc(Data(1944, 5, 14))},
    });
    // The pointers refer to the strings inside kolumny, which is const and lives until the end of
    // the test, so they stay valid.
    std::vector<const char*> nazwy;
    for (const auto& [k, w] : kolumny)
        nazwy.push_back(k.c_str());
    // Reads the first record, the only one here, in the order of nazwy. If the table does not open
    // the result is empty, and the comparison of sizes below ends the test.
    auto odczytaj = [&] {
        std::vector<Wartosc> w;
        if (OTWORZZBIOR("WSPOLNIK") <= 0) return w;
        biezacyObszar().naPoczatek();
        for (const char* k : nazwy) {
            const Wartosc v = biezacyObszar().pole(k);
            w.push_back(v.jestTekstem() ? Wartosc(RTRIM(v.tekst())) : v);
        }
        ZAMKNIJZBIOR();
        return w;
    };
    const long numer = dopiszWiersz(kolumny);
    // The row is read back from the table and not taken from the literals, so both sides of the
    // comparison have been through the same column widths and types.
    const std::vector<Wartosc> przed = odczytaj();
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    struct Pokazane {
        int slot;
        const char* tekst;
    };
    // Spot checks that the values reach the form at all; a form that ignored these columns and
    // left them alone would pass the comparison of the table.
    for (const Pokazane& p :
         {Pokazane{17, "12345678901234567890123456"}, Pokazane{8, "małopolskie"}, Pokazane{15, "32-087"},
          Pokazane{126, "12 1020 2892 0000 5102 0123 4567"}, Pokazane{170, "EA1234567"}})
        EXPECT_EQ(ALLTRIM(e->Pole[static_cast<std::size_t>(p.slot)]->pobierzDana().jakoTekst()), p.tekst)
            << "slot " << p.slot;
    // The column counts the document kinds from 0 and the list field counts its items from 1, so a
    // stored 2 is shown as 3.
    EXPECT_EQ(e->Pole[169]->pobierzDana().jakoLiczba(), 3) << "Z_RDOK 2 is the third item, \"Paszport\"";
    EXPECT_FALSE(e->SaZmiany()) << "as loaded";
    // Saving succeeds even though nothing was changed.
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    const std::vector<Wartosc> po = odczytaj();
    // An ASSERT, because the loop below indexes both vectors.
    ASSERT_EQ(po.size(), przed.size());
    for (std::size_t i = 0; i < po.size(); ++i)
        EXPECT_EQ(po[i], przed[i]) << nazwy[i];
}

// The buttons depend on whether the row exists, on the number of partners, on lAllowAdd and on the
// form of taxation. Only an existing sole owner gets more than "Drukuj": "Nowy" if adding is
// allowed, and "Księguj ZUS" in the tax-book cases.
TEST_F(RokZWspolnikami, TheButtonRowFollowsTheRowAndTheCompany)
{
    struct Przypadek {
        const char* opis;
        const char* forma;
        int wspolnikow;
        bool zapisany;                      // an existing row
        bool dodawanie;                     // lAllowAdd
        std::vector<std::string> przyciski; // after save and cancel
        // Expected true for a new row and for a company with two partners, false for an existing
        // sole owner.
        bool poruszanie;
    };
    const Przypadek przypadki[] = {
        {"new row, one owner", "", 1, false, true, {"Drukuj"}, true},
        {"existing row, two partners", "", 2, true, true, {"Drukuj"}, true},
        {"existing owner of a tax-book company", "", 1, true, true, {"Nowy", "Drukuj", "   Księguj ZUS"}, false},
        {"existing owner, adding not allowed", "", 1, true, false, {"Drukuj", "   Księguj ZUS"}, false},
        {"existing owner of a lump-sum company", "RYCZALT", 1, true, true, {"Nowy", "Drukuj"}, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        firma(p.forma, p.wspolnikow);
        // The table is not emptied between cases, so rows pile up; the returned record number
        // makes the editor open the right one. A new row is asked for with 0.
        const long numer = p.zapisany ? dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")}}) : 0;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer, nullptr, p.dodawanie);
        ASSERT_TRUE(e);
        std::vector<std::string> przyciski;
        // Buttons 0 and 1 are save and cancel, so the comparison starts at 2.
        for (std::size_t i = 2; i < e->Przycisk.size(); ++i)
            przyciski.push_back(e->Przycisk[i]->caption());
        EXPECT_EQ(przyciski, p.przyciski);
        EXPECT_EQ(e->Poruszanie, p.poruszanie);
        {
            // "Drukuj" saves the row, then shows the sheet. The row is saved through the checks,
            // so the form holds what they ask for.
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
            e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
            e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("44051401359"));
            // Has to exist before the button is pressed, because it collects the sheets that
            // printing opens.
            testy::PrzechwyconeWydruki wydruki;
            testy::SkryptowanyRozmowca r;
            // "Drukuj" is button 3 where "Nowy" stands before it, that is for an existing sole
            // owner with adding allowed, and button 2 otherwise. A change in the order of the
            // buttons has to be followed here.
            e->Przycisk[p.zapisany && p.dodawanie && p.wspolnikow == 1 ? 3 : 2]->nacisnij();
            // One sheet also shows that the save before it was accepted, as a refused save would
            // stop the printing.
            EXPECT_EQ(wydruki.otwarte.size(), 1u);
        }
        // Closes the editor and lets it be deleted, so that the next case may open its own.
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// The kind of document controls the number beside it: "Brak" empties and disables the field,
// another kind enables it again.
TEST_F(RokZWspolnikami, ThePayerDocumentKindSwitchesItsNumber)
{
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik");
    ASSERT_TRUE(e);
    // jako gives a null pointer if the slot holds another type of field, hence the check before
    // its first use.
    auto* rodzaj = e->Pole.jako<PoleZwijane>(169);
    ASSERT_NE(rodzaj, nullptr);
    EXPECT_EQ(rodzaj->pobierzZawartosc(), "Brak") << "a new row starts with no document";
    auto* numer = e->Pole[170];
    // Typed first, so that the clearing by "Brak" has something to remove.
    numer->ustawDana(Wartosc("EA1234567"));
    rodzaj->ustawZawartosc("Brak");
    // The handler is attached by the editor. It is checked before the call, because calling an
    // empty handler would break off the test with an exception.
    ASSERT_TRUE(rodzaj->itemSelected);
    // Setting the content from code is not a user's choice, so the test calls the handler itself
    // after each change.
    rodzaj->itemSelected();
    EXPECT_EQ(ALLTRIM(numer->pobierzDana().jakoTekst()), "");
    EXPECT_FALSE(numer->isEnabled());
    rodzaj->ustawZawartosc("Dowód osobisty");
    rodzaj->itemSelected();
    // Only the enabling is checked here; the number cleared before is not expected to come back.
    EXPECT_TRUE(numer->isEnabled());
    e->destroy();
}

// Compares the built form with the record's table in both directions, so a field built without an
// entry fails just as an entry without its field does. The four cases vary the year and the form
// of taxation, on which slotIstnieje depends.
TEST_F(RokZWspolnikami, TheBuiltTabsHoldExactlyTheSlotsTheRecordGivesThem)
{
    // The identity, income-tax, other-activities, rental and payer tabs against the record's table: a
    // slot has a field exactly when the table says it exists, and the field stands on its tab.
    struct Przypadek {
        int rokKsiegowy;
        const char* forma;
    };
    for (const Przypadek& p :
         {Przypadek{2021, ""}, Przypadek{2022, "RYCZALT"}, Przypadek{2023, ""}, Przypadek{2026, "KARTA_POD"}}) {
        SCOPED_TRACE(p.rokKsiegowy);
        Z::ustaw("RokKsiegowy", p.rokKsiegowy);
        firma(p.forma, 2);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        // Taken after the year and the company are set, so the table is asked about the same facts
        // from which the editor was built.
        const FaktyFormy fakty = FaktyFormy::biezace();
        for (const OpisSlotu& opis : slotyWspolnika()) {
            // Slots of tabs 2 and 3 are left out of this comparison.
            if (opis.zakladka == 2 || opis.zakladka == 3) continue;
            const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(opis.slot)];
            // Pole gives a null pointer for a slot without a field, so presence can be tested
            // without knowing the type of the field.
            EXPECT_EQ(pole != nullptr, slotIstnieje(opis.slot, fakty)) << "slot " << opis.slot;
            if (pole != nullptr) {
                // A field may sit deeper inside the tab, in a group or a panel, so the test looks
                // for any ancestor and not only the direct parent.
                EXPECT_TRUE(e->oGrupaZakladek->Zakladka(opis.zakladka)->isAncestorOf(pole)) << "slot " << opis.slot;
            }
        }
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// First checks that loading shows the stored values and reports no change, then chooses the tax
// card for the first activity. After the save the table must differ from the loaded row only in
// the three places named at the end. The second activity's stored cost of -15.25 beside its own
// KARTA must come back unchanged.
TEST_F(RokZWspolnikami, OtherActivitiesAndRentalRoundTripAndFollowTheFormOfTaxation)
{
    Z::ustaw("RokKsiegowy", 2021);
    firma("RYCZALT");
    // D1FORMA left blank: the form shows the one derived from the lump-sum company.
    const std::vector<std::pair<std::string, Wartosc>> kolumny = zUdzialamiWlasciciela({
        {"NAZWISKO", Wartosc("Kowalska")},
        {"IMIE", Wartosc("Anna")},
        {"PESEL", Wartosc("44051401359")},
        {"D1NIP", Wartosc("1234563218")},
        {"D1NAZWA", Wartosc("Sklep")},
        {"D1UDZ03", Wartosc(50.0)},
        {"D1PRZ03", Wartosc(1200.5)},
        {"D1ZUS12", Wartosc(300.0)},
        {"D2FORMA", Wartosc("KARTA")},
        {"D2KOS01", Wartosc(-15.25)},
        {"NAPRYW", Wartosc(true)},
        {"NANIP", Wartosc("Mieszkanie")},
        {"NAUDZ02", Wartosc(33.333333)},
        {"NAPRZ02", Wartosc(2000.0)},
        {"NAUDZ12E", Wartosc(100.0)},
        {"NAMIEJSCEE", Wartosc("Kraków")},
    });
    // D1FORMA is put in front, so the columns of kolumny stand one place further in nazwy: D1PRZ03
    // is the seventh entry of kolumny and has index 7 here.
    std::vector<const char*> nazwy = {"D1FORMA"};
    for (const auto& [k, w] : kolumny)
        nazwy.push_back(k.c_str());
    auto odczytaj = [&] {
        std::vector<Wartosc> w;
        if (OTWORZZBIOR("WSPOLNIK") <= 0) return w;
        biezacyObszar().naPoczatek();
        for (const char* k : nazwy) {
            const Wartosc v = biezacyObszar().pole(k);
            w.push_back(v.jestTekstem() ? Wartosc(RTRIM(v.tekst())) : v);
        }
        ZAMKNIJZBIOR();
        return w;
    };
    const long numer = dopiszWiersz(kolumny);
    // Starts as the row read from the table and is adjusted below where the choice of the tax card
    // has to show.
    std::vector<Wartosc> oczekiwane = odczytaj();
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Pole[329]->pobierzDana().jakoTekst(), "RYCZALT");
    EXPECT_EQ(e->Pole[330]->pobierzDana().jakoTekst(), "KARTA");
    // The bases are the January slots, so a month is the base plus its number less one: 190 + 2 is
    // March, 101 + 1 February and 140 + 11 December.
    EXPECT_EQ(e->Pole[190 + 2]->pobierzDana().jakoLiczba(), 1200.5);
    EXPECT_EQ(e->Pole[101 + 1]->pobierzDana().jakoLiczba(), 2000.0);
    EXPECT_EQ(e->Pole[140 + 11]->pobierzDana().jakoLiczba(), 100.0);
    EXPECT_FALSE(e->SaZmiany()) << "as loaded, the derived form included";

    // Choosing the tax card for the first activity zeroes and locks its monthly amounts
    // but not its shares.
    auto* forma = e->Pole.jako<PoleZwijane>(329);
    // Sets the value and then calls the handler, because the clearing and locking hang on the
    // user's choice and not on the value being set.
    forma->ustawDana(Wartosc("KARTA"));
    forma->itemSelected();
    // Slot 192 is the revenue of March, which held 1200.5 after loading.
    EXPECT_EQ(e->Pole[192]->pobierzDana().jakoLiczba(), 0.0);
    EXPECT_FALSE(e->Pole[192]->isEnabled());
    // 237 is 225 + 12, December in the last amount column of the first activity, so the lock
    // reaches the end of the grid.
    EXPECT_FALSE(e->Pole[237]->isEnabled());
    // 180 is 177 + 3, the share of March, which stays open under the tax card.
    EXPECT_TRUE(e->Pole[180]->isEnabled());
    EXPECT_TRUE(e->SaZmiany());
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    // These indices depend on the order of nazwy. A column added before D1ZUS12 in the list above
    // moves them.
    oczekiwane[0] = Wartosc("KARTA"); // D1FORMA
    oczekiwane[7] = Wartosc(0.0);     // D1PRZ03
    oczekiwane[8] = Wartosc(0.0);     // D1ZUS12
    const std::vector<Wartosc> po = odczytaj();
    ASSERT_EQ(po.size(), oczekiwane.size());
    for (std::size_t i = 0; i < po.size(); ++i)
        EXPECT_EQ(po[i], oczekiwane[i]) << nazwy[i];
}

// Under the lock the fields are disabled and read empty or 0, yet the row's own values must
// survive a save. Both combo boxes with the form of taxation stay open, and using them must not
// lift the lock.
TEST_F(RokZWspolnikami, APit5PSettingBefore2022LocksTheOtherActivitiesButNotTheirForms)
{
    Z::ustaw("RokKsiegowy", 2021);
    firma("");
    auto ustawienia = std::make_shared<UstawieniaFirmy>();
    // The setting has to be stored before the editor opens; RokKsiegowy is 2021 because the lock
    // applies to years before 2022.
    ustawienia->zapisz("PIT5P", Wartosc("T"));
    Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                     {"IMIE", Wartosc("Anna")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"D1NAZWA", Wartosc("Sklep")},
                                     {"D2PRZ05", Wartosc(800.0)}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    // In 2021 the two activities fill this range without a gap, so a null field is an error here.
    // In later years fewer columns exist and the loop would not hold.
    for (int slot = 178; slot <= 305; ++slot) {
        const PoleEdycyjne* p = e->Pole[static_cast<std::size_t>(slot)];
        ASSERT_NE(p, nullptr) << "slot " << slot;
        EXPECT_FALSE(p->isEnabled()) << "slot " << slot;
        // The range mixes text fields and amounts, so a cleared field may show either an empty
        // text or 0.
        EXPECT_TRUE(p->pobierzDana().jakoTekst().empty() || p->pobierzDana().jakoLiczba() == 0.0) << "slot " << slot;
    }
    EXPECT_TRUE(e->Pole[329]->isEnabled());
    EXPECT_TRUE(e->Pole[330]->isEnabled());
    // A form of taxation chosen on a locked activity leaves its amounts locked: the save
    // would not keep what the user typed there.
    for (const auto& [slot, kod] : {std::pair{329, "PIT5"}, std::pair{330, "PIT5L"}, std::pair{330, "RYCZALT"}}) {
        // Slots 329 and 330 hold the form of taxation of the first and the second activity.
        auto* forma = e->Pole.jako<PoleZwijane>(static_cast<std::size_t>(slot));
        ASSERT_NE(forma, nullptr);
        forma->ustawDana(Wartosc(kod));
        forma->itemSelected();
        // All slots are checked after each choice, not just those of the activity whose form was
        // changed, because the handler must not open the other activity either.
        for (int n = 178; n <= 305; ++n)
            EXPECT_FALSE(e->Pole[static_cast<std::size_t>(n)]->isEnabled()) << kod << " slot " << n;
    }
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    const auto zapisane = wiersze({"D1NAZWA", "D2PRZ05"});
    ASSERT_EQ(zapisane.size(), 1u);
    // The fields showed nothing for these columns, so the values can only be there because the
    // save left locked columns alone.
    EXPECT_EQ(zapisane.front()[0].jakoTekst(), "Sklep");
    EXPECT_EQ(zapisane.front()[1].jakoLiczba(), 800.0);
}

// The month grid of both other activities: the columns of each block and, in every month
// row, each field ending before the next one starts.
TEST_F(RokZWspolnikami, TheOtherActivitiesMonthGridsKeepTheirColumnsApart)
{
    struct Przypadek {
        int rok;
        // The base is the slot before January, so month m stands at base + m: 177 + 1 is January's
        // share. The second activity uses the numbers of the first plus 64, as 177 + 64 = 241 and
        // 238 + 64 = 302. In 2022 the two rightmost columns of each block are not there.
        std::vector<std::pair<int, int>> kolumny[2]; // {first slot of the column, x} per activity
    };
    const Przypadek przypadki[] = {
        // The share is wide enough for its six decimals: the month's amounts stand right of it.
        {2021,
         {{{177, 70}, {189, 150}, {201, 212}, {213, 275}, {225, 330}},
          {{241, 460}, {253, 540}, {265, 602}, {277, 665}, {289, 720}}}},
        {2022, {{{177, 70}, {189, 165}, {201, 275}}, {{241, 460}, {253, 555}, {265, 665}}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rok);
        Z::ustaw("RokKsiegowy", p.rok);
        firma("");
        const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")}, {"PESEL", Wartosc("44051401359")}});
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        ASSERT_TRUE(e);
        // Index 0 is the left block, for the first activity, and 1 the right one.
        for (int d = 0; d < 2; ++d) {
            // The identification fields keep their column.
            for (int slot : {d == 0 ? 238 : 302, d == 0 ? 240 : 304})
                EXPECT_EQ(Uklad::pozycja(e->Pole[static_cast<std::size_t>(slot)]).x, d == 0 ? 145 : 535) << slot;
            for (int m = 1; m <= 12; ++m) {
                // Starts anew in each month, because the first column of a row has no left
                // neighbour inside its block.
                const PoleEdycyjne* poprzednie = nullptr;
                for (const auto& [podstawa, x] : p.kolumny[d]) {
                    const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(podstawa + m)];
                    ASSERT_NE(pole, nullptr) << podstawa + m;
                    EXPECT_EQ(Uklad::pozycja(pole).x, x) << "slot " << podstawa + m;
                    if (poprzednie != nullptr) {
                        // Compares the right edge of the left field with the start of the next. In
                        // 2021 the share starts at 70 and the next column at 150, so it may be at
                        // most 80 wide; in 2022 the limit is 165 - 70 = 95.
                        EXPECT_LE(Uklad::pozycja(poprzednie).x + Uklad::rozmiar(poprzednie).szerokosc,
                                  Uklad::pozycja(pole).x)
                            << "slot " << podstawa + m << " overlaps its left neighbour";
                    }
                    poprzednie = pole;
                }
            }
        }
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// A reader reads each field of the other activities by its month and its column, and tells the
// two activities apart (November's share is no "Październik", the right block no second left).
TEST_F(RokZWspolnikami, TheOtherActivitiesFieldsAreReadByTheirActivityMonthAndColumn)
{
    // The year in which the slot is checked. ZUS and "Ub. zd." are looked up only in 2021, as
    // their columns do not exist in 2022.
    struct Przypadek {
        int rok;
        int slot;
        const char* nazwa;
    };
    const Przypadek przypadki[] = {
        {2022, 177 + 11, "Listopad – Udział – działalność 1"},
        {2022, 177 + 12, "Grudzień – Udział – działalność 1"},
        {2022, 241 + 6, "Czerwiec – Udział – działalność 2"},
        {2022, 253 + 6, "Czerwiec – Przychód – działalność 2"},
        {2022, 265 + 12, "Grudzień – Koszty – działalność 2"},
        {2022, 302, "NIP – działalność 2"},
        {2022, 240, "Nazwa pełna – działalność 1"},
        {2021, 213 + 10, "Październik – ZUS – działalność 1"},
        {2021, 289 + 1, "Styczeń – Ub. zd. – działalność 2"},
    };
    // The editor is opened once for each year and then answers all the cases of that year.
    for (int rok : {2022, 2021}) {
        SCOPED_TRACE(rok);
        Z::ustaw("RokKsiegowy", rok);
        firma("");
        const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")}, {"PESEL", Wartosc("44051401359")}});
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        ASSERT_TRUE(e);
        // Counted from 0, so this is the fifth tab. It is brought to the front and the events are
        // processed before the names are read, so they are taken from a tab that is laid out and
        // shown.
        e->oGrupaZakladek->setCurrentIndex(4);
        testy::przetworzZdarzenia();
        for (const Przypadek& p : przypadki) {
            // The table holds both years mixed, so the cases of the other year are passed over.
            if (p.rok != rok) continue;
            const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(p.slot)];
            ASSERT_NE(pole, nullptr) << p.slot;
            EXPECT_EQ(testy::nazwaPola(*e, pole), p.nazwa) << p.slot;
        }
        // Looks at the names of the whole window, beyond the cases listed, and reports each fault
        // as a failure of its own.
        for (const std::string& b : testy::bledyNazw(*e))
            ADD_FAILURE() << b;
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// The tax page's amounts that increase revenue and costs are read by their month and column,
// and a refusal names the field as the window shows it.
TEST_F(RokZWspolnikami, TheTaxPagesAmountsAreReadByMonthAndColumn)
{
    // The year stays at the fixture's 2026 and the company keeps a tax book, which gives the tax
    // page its revenue and cost columns.
    firma("");
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                     {"IMIE", Wartosc("Anna")},
                                     {"PESEL", Wartosc("44051401359")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    // Index 3 is the fourth tab, the one whose title follows the form of taxation.
    e->oGrupaZakladek->setCurrentIndex(3);
    testy::przetworzZdarzenia();
    struct Przypadek {
        int slot;
        const char* nazwa;
    };
    // Revenue of month m is slot 40 + m and costs are 316 + m, so December's costs end at 328,
    // just before the form of taxation of the first activity in 329.
    for (const Przypadek& p : {Przypadek{40 + 1, "Styczeń – Przychód"}, Przypadek{40 + 12, "Grudzień – Przychód"},
                               Przypadek{316 + 1, "Styczeń – Koszty"}, Przypadek{316 + 7, "Lipiec – Koszty"}}) {
        const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(p.slot)];
        ASSERT_NE(pole, nullptr) << p.slot;
        EXPECT_EQ(testy::nazwaPola(*e, pole), p.nazwa) << p.slot;
    }
    for (const std::string& b : testy::bledyNazw(*e))
        ADD_FAILURE() << b;
    auto* koszty = e->Pole.jako<PoleZlotowki>(316 + 1);
    ASSERT_NE(koszty, nullptr);
    // Written into the line edit itself, because ustawDana takes a finished value and could not
    // carry such a text. A general number parser would read "1e4" as 10000, so the field has to
    // refuse the letter itself.
    koszty->linia()->setText("1e4");
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Pole „Styczeń – Koszty” zawiera znak „e”, którego nie może być w liczbie (wpisz "
                               "cyfry, ewentualnie przecinek i minus).");
        // The row has its required names and PESEL, so the bad amount is the only thing that can
        // stop the save.
        EXPECT_FALSE(e->zapisz());
    }
    // After a refusal the user's input must still be there to correct; the ASSERT also protects
    // the destroy below.
    ASSERT_TRUE(e) << "the editor stays open";
    e->destroy();
    testy::przetworzZdarzenia();
}

// A loaded row's return form decides which reliefs and options are open; the stored values
// stay as they are (a relief the user unticked under the tax scale is not ticked again),
// except that a disabled relief reads unticked. Opening the row is no change.
TEST_F(RokZWspolnikami, TheLoadedReturnFormOpensItsReliefsWithoutChangingThem)
{
    // The year is 2022, for which the cases describe the options of both return forms.
    Z::ustaw("RokKsiegowy", 2022);
    firma("");
    struct Przypadek {
        const char* opis;
        // The stored number of the return form: 2 is the flat rate and 1 the tax scale in the
        // cases below.
        int pit5L;
        bool pns2022, bezUlgi, bezUlgiKS, podLin;
        // 313, 174, 87, 156: enabled and ticked after loading
        bool wlaczone[4];
        // The four places follow the order of sloty, as in wlaczone. In the second case slot 174
        // is enabled and yet unticked: this is the user's own choice, which the loading must not
        // turn back.
        bool zaznaczone[4];
    };
    const Przypadek przypadki[] = {
        {"flat rate", 2, true, true, true, true, {true, false, false, true}, {true, false, false, true}},
        {"tax scale, the tax-free amount unticked",
         1,
         false,
         true,
         false,
         false,
         {false, true, true, false},
         {false, false, true, false}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Rows of both cases stay in the table, and the record number picks the one just added.
        const long numer = dopiszWiersz(zUdzialamiWlasciciela({{"NAZWISKO", Wartosc("Kowalska")},
                                                               {"IMIE", Wartosc("Anna")},
                                                               {"PESEL", Wartosc("44051401359")},
                                                               {"PIT5L", Wartosc(p.pit5L)},
                                                               {"PNS2022", Wartosc(p.pns2022)},
                                                               {"ULGA", Wartosc(p.bezUlgi)},
                                                               {"N_ULGA_KS", Wartosc(p.bezUlgiKS)},
                                                               {"POD_LIN", Wartosc(p.podLin)}}));
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        ASSERT_TRUE(e);
        // The order must match the two arrays of expected states above.
        const int sloty[4] = {313, 174, 87, 156};
        for (int i = 0; i < 4; ++i) {
            const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(sloty[i])];
            ASSERT_NE(pole, nullptr) << sloty[i];
            EXPECT_EQ(pole->isEnabled(), p.wlaczone[i]) << "slot " << sloty[i];
            EXPECT_EQ(pole->pobierzDana().jakoLogiczna(), p.zaznaczone[i]) << "slot " << sloty[i];
        }
        // In the flat-rate case slots 174 and 87 are disabled and read unticked whatever the row
        // holds, and this must not count as an edit.
        EXPECT_FALSE(e->SaZmiany());
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// Each case loads one state of the tick box and then switches to the other, so that showing,
// hiding and both ways of saving are covered.
TEST_F(RokZWspolnikami, TheSimplifiedAdvanceShowsItsAmountOnlyWhenTicked)
{
    Z::ustaw("RokKsiegowy", 2022);
    firma("");
    struct Przypadek {
        double zapisana; // ZAL_UPR in the row
        bool zaznaczony;
    };
    for (const Przypadek& p : {Przypadek{0, false}, Przypadek{15000, true}}) {
        SCOPED_TRACE(p.zapisana);
        // The last check expects a single row, so the table is made anew for each case.
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_TRUE(QFile::remove(QString::fromStdString(rok + "WSPOLNIK.DBF")));
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        const long numer = dopiszWiersz(zUdzialamiWlasciciela({{"NAZWISKO", Wartosc("Kowalska")},
                                                               {"IMIE", Wartosc("Anna")},
                                                               {"PESEL", Wartosc("44051401359")},
                                                               {"ZAL_UPR", Wartosc(p.zapisana)},
                                                               {"C1903", Wartosc(250.0)}}));
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        ASSERT_TRUE(e);
        // Slot 336 is the tick box and 337 the amount belonging to it. The tick has no column
        // among those stored here; it is seen to follow from whether ZAL_UPR is 0.
        auto* zaliczka = e->Pole.jako<PoleZaznaczenia>(336);
        ASSERT_NE(zaliczka, nullptr);
        auto* kwota = e->Pole[337];
        EXPECT_EQ(zaliczka->pobierzDana().jakoLogiczna(), p.zaznaczony);
        // isHidden tells whether the field itself was hidden. isVisible would also be false while
        // its tab is not the current one.
        EXPECT_EQ(!kwota->isHidden(), p.zaznaczony);
        EXPECT_EQ(kwota->pobierzDana().jakoLiczba(), p.zapisana);
        // 43 is 40 + 3, the March revenue, held in C1903. It is stored to show that switching the
        // advance leaves the other amounts of the page alone.
        EXPECT_EQ(e->Pole[43]->pobierzDana().jakoLiczba(), 250.0);
        EXPECT_FALSE(e->SaZmiany()) << "as loaded";
        // Unticked, the amount is hidden and saved as 0; ticked, the amount typed is saved.
        zaliczka->ustawDana(Wartosc(!p.zaznaczony));
        // The box calls this handler when the user clicks it. Setting its value from code does not
        // replace the click, so the handler is checked and then called with the new state.
        ASSERT_TRUE(zaliczka->selected);
        zaliczka->selected(!p.zaznaczony);
        EXPECT_EQ(!kwota->isHidden(), !p.zaznaczony);
        // Set in both cases, also where the field has just been hidden, so the save must decide by
        // the tick and not by what the field holds.
        kwota->ustawDana(Wartosc(9000.0));
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();
        const auto zapisane = wiersze({"ZAL_UPR", "C1903"});
        ASSERT_EQ(zapisane.size(), 1u);
        // A stored 0 is ticked on and saves the typed 9000; a stored 15000 is ticked off and saves
        // 0, although the hidden field holds 9000.
        EXPECT_EQ(zapisane.front()[0].jakoLiczba(), p.zaznaczony ? 0.0 : 9000.0);
        EXPECT_EQ(zapisane.front()[1].jakoLiczba(), 250.0);
    }
}

// A new row has no stored values, so what the fields show are the starting choices of the form
// itself, and the loading of an empty record must not wipe them.
TEST_F(RokZWspolnikami, ANewRowKeepsTheChoicesTheFormStartsWith)
{
    Z::ustaw("RokKsiegowy", 2023);
    firma("RYCZALT");
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(e);
    struct Przypadek {
        int slot;
        // Held as a Wartosc because the slots compared are of different types: a logical value,
        // numbers and a text.
        Wartosc wartosc;
    };
    // Slot 329 starts as PIT5 even though the company is taxed by lump sum, unlike an existing row
    // with a blank D1FORMA, which shows the company's RYCZALT. The 1 in slot 169 is the first item
    // of the document list, "Brak".
    for (const Przypadek& p : {Przypadek{339, Wartosc(true)}, Przypadek{316, Wartosc(100000)},
                               Przypadek{329, Wartosc("PIT5")}, Przypadek{169, Wartosc(1)}})
        EXPECT_EQ(e->Pole[static_cast<std::size_t>(p.slot)]->pobierzDana(), p.wartosc) << "slot " << p.slot;
    e->destroy();
}

} // namespace testy_edycja_wspolnikow
