// Tab 3 of the owner editor, "ZUS i ubezpieczenie zdrowotne", over a temporary data root: which
// settings stand where for each kind of company and year, the button row and the browser
// under them, the revenue and suspension boxes, the company's start date and suspended months
// read from and written to the year's FIRMA row, the contribution account and the base typed
// in the browser.

#include "EdycjaWspolnikow.h"

#include "DpiScale.h"
#include "Firma.h"
#include "GrupaZakladek.h"
#include "Katalog.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OtwieranieZbiorow.h"
#include "PolaIdentyfikatorow.h"
#include "PolaUbezpieczen.h"
#include "PoleZaznaczenia.h"
#include "PoleZwijane.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "WspolnicyTestowe.h"
#include "Wyglad.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "years/NRS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace testy_zakladka_z_u_s {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

// Gives each test its own data root: a temporary folder with the year's subfolder, an empty
// WSPOLNIK table and the public variables that point to them. The helpers open a table, work on
// the current area and close it again, so a test can call them before or after the editor without
// a table left selected in between. A test fills in the company with firma() and the rows it needs
// first, and opens the editor afterwards.
class ZakladkaZUS : public ::testing::Test {
protected:
    // A failed ASSERT here keeps googletest from running the test's body, while TearDown still
    // runs, so TearDown has to cope with a half-built fixture.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Both paths end with a slash, because table and folder names are appended to them
        // directly: rok + "WSPOLNIK" gives ".../2026/WSPOLNIK".
        korzen = tmp.path().toStdString() + "/";
        rok = korzen + "2026/";
        QDir().mkpath(QString::fromStdString(rok));
        Z::ustaw("KatalogKorzenia", korzen);
        Z::ustaw("KatalogDanych", rok);
        Z::ustaw("RokKsiegowy", 2026);
        // March is the accounting month unless a test sets another. The suspension test relies on
        // it: ticking the box there marks the months from the third on.
        Z::ustaw("MiesiacKsiegowy", 3);
        ASSERT_TRUE(XDLCREATE(rok + "WSPOLNIK", "WSPOLNIK"));
        zainstalujOtwieranieTabel();
        // A static call: what it drops belongs to the class and not to one editor, so it would
        // otherwise pass from one test to the next within the same process.
        EdycjaWspolnikow::zapomnijKlase();
    }
    // The order matters. Pending events run first, while the tables and variables an editor being
    // closed may still use are there; then the tables are closed, and the variables are cleared
    // last. The temporary folder goes with the fixture object, after this method, so no table of
    // the pool is still open when its files are deleted.
    void TearDown() override
    {
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // Puts a new company in the variable oFirma, in place of the one before. The first argument
    // names the flag column that becomes true; an empty text matches none of the three, which
    // stands for the tax book. Call it before the editor is made, since the form's slots depend on
    // the company.
    void firma(const char* kolumnaFormy, int wspolnikow, bool powrot = false)
    {
        auto f = std::make_shared<Firma>();
        // All three flags are written, the unchosen ones as false: "RYCZALT" gives true, false,
        // false. The std::string makes the comparison one of text; two const char pointers would
        // be compared by address.
        for (const char* k : {"RYCZALT", "KARTA_POD", "BEZ_F_OPD"})
            f->ustawPole(k, Wartosc(k == std::string(kolumnaFormy)));
        // Matters in the cases of 2022 with the lump sum: with the flag set, June still shows the
        // lump sum's fields and July those of the tax book.
        f->ustawPole("PNS2022", Wartosc(powrot));
        f->ustawPole("FORMA_PRAW", Wartosc("F"));
        // Both counts get the same number, so the partners are natural persons throughout, in line
        // with the legal form set above.
        f->IloscWspolnikow = f->IloscOsobFizycznych = wspolnikow;
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }

    // The company row of a year, in that year's FIRMA.
    void wierszFirmy(int r, const Wartosc& start, const std::string& zawieszona)
    {
        // The full path picks the year. A bare "FIRMA" would not say which of the two years'
        // tables is meant, and the tests keep rows of 2025 and 2026 side by side to tell them
        // apart.
        const std::string plik = korzen + std::to_string(r) + "/FIRMA";
        QDir().mkpath(QString::fromStdString(korzen + std::to_string(r)));
        ASSERT_TRUE(XDLCREATE(plik, "FIRMA"));
        ASSERT_GT(OTWORZZBIOR(plik), 0);
        // The new row becomes the current record, so the two fields written next land in it; it is
        // unlocked before the table is closed. ZAWIESZONA holds one letter a month, January first:
        // "NNTTNNNNNNNN" suspends March and April.
        RECAPPEND();
        biezacyObszar().ustawPole("DATA_R_DZ", start);
        biezacyObszar().ustawPole("ZAWIESZONA", Wartosc(zawieszona));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    // Reads a column of the first row of that year's FIRMA. A table that cannot be opened gives an
    // empty Wartosc instead of a failure, so the caller's comparison is what reports it.
    Wartosc poleFirmy(int r, const char* kolumna)
    {
        const std::string plik = korzen + std::to_string(r) + "/FIRMA";
        if (OTWORZZBIOR(plik) <= 0) return {};
        biezacyObszar().naPoczatek();
        // The value is taken before the table closes, because the current area is no longer this
        // table afterwards.
        const Wartosc w = biezacyObszar().pole(kolumna);
        ZAMKNIJZBIOR();
        // Text loses its trailing blanks only. A cleared ZAWIESZONA therefore compares equal to
        // "", while leading blanks, which carry the position in a text with one character a month,
        // would stay.
        return w.jestTekstem() ? Wartosc(RTRIM(w.tekst())) : w;
    }

    // Appends a partner with the given columns and returns the record number, which the tests hand
    // to EdycjaWspolnikow::nowe to open that very row. Columns left out keep what a freshly
    // appended row holds.
    long dopiszWiersz(const std::vector<std::pair<std::string, Wartosc>>& kolumny)
    {
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a number.
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        for (const auto& [k, w] : kolumny)
            o.ustawPole(k, w);
        // Writes a share of 100 per cent into UDZIAL01 to UDZIAL12; STRZERO pads the month to two
        // digits. These writes come after the caller's columns, so a share passed in by the caller
        // would be overwritten.
        for (int m = 1; m <= 12; ++m)
            o.ustawPole("UDZIAL" + STRZERO(m, 2), Wartosc(100.0));
        o.zapisz();
        // The number has to be read while the new row is still the current record, that is before
        // the table is closed.
        const long numer = static_cast<long>(o.numerRekordu());
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        return numer;
    }
    // Reads from the first row of WSPOLNIK, so it suits a test with a single partner. Tests that
    // append several rows go to the record by its number instead.
    Wartosc poleWspolnika(const char* kolumna)
    {
        if (OTWORZZBIOR("WSPOLNIK") <= 0) return {};
        biezacyObszar().naPoczatek();
        const Wartosc w = biezacyObszar().pole(kolumna);
        ZAMKNIJZBIOR();
        return w.jestTekstem() ? Wartosc(RTRIM(w.tekst())) : w;
    }

    // The contribution rates of 2026, the same in every month.
    void stawki() { testy::stawki2026(korzen); }

    // A base of 5000,00 in every month, with the contributions the given holiday months and
    // business start give: the table as the editor saves it.
    static std::string tabelaZUS(const std::string& pesel, const std::string& wakacje, const Data& start)
    {
        // Builds the stored form of a table through the same class the editor keeps its
        // contributions in, so that the test can check that opening such a row is no change. The
        // rates must be in place first: the callers run stawki() before this.
        ZusWspolnika zus;
        zus.nRok = 2026;
        zus.cPESEL = pesel;
        for (auto& m : zus.miesiace) {
            m.wariant = "S";
            m.podstawa = 5000.0;
        }
        // The holidays and the business start are set before oblicz() is called, so the
        // calculation sees them. Set afterwards, they would leave the months computed as if there
        // were neither.
        zus.ustaw("wakacjeZUS", Wartosc(wakacje));
        zus.ustaw("dataRozpoczeciaDzialalnosci", Wartosc(start));
        // The calculation takes the table as an array and returns an array; fromArray puts the
        // result back into the object, without which toXML would write the bases with no
        // contributions worked out.
        zus.fromArray(zus.oblicz(zus.toArray()));
        return zus.toXML();
    }

    // A member, so googletest's new fixture object for each test brings a new folder, and the
    // destructor removes it with its tables.
    QTemporaryDir tmp;
    std::string korzen;
    std::string rok;
};

// The label of the tab with this text; nullptr when none.
Napis* etykieta(QWidget* strona, const std::string& tekst)
{
    // The caption must match in full and the first match wins. The layout test calls this before
    // dopasujNapisy(), on the captions as the tab was built with them.
    for (QWidget* k : strona->findChildren<QWidget*>())
        if (auto* n = dynamic_cast<Napis*>(k); n != nullptr && n->caption() == tekst) return n;
    return nullptr;
}

// The button that computes last year's revenue; nullptr when the tab has none.
PrzyciskGraficzny* przyciskPrzychodu(QWidget* strona)
{
    // Recognised by the beginning of its tool tip. If that wording changes, this returns nullptr
    // and the tests that expect the button fail, although the button is there.
    for (QWidget* k : strona->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<PrzyciskGraficzny*>(k);
            p != nullptr && p->toolTip().startsWith("Naciśnij jeśli chcesz wyliczyć kwotę przychodu"))
            return p;
    return nullptr;
}

// Finds a button by how its trimmed caption begins; rfind with position 0 looks at the start
// alone. Leading blanks in the caption therefore do no harm, but the text passed in must be enough
// to tell the tab's buttons apart.
PrzyciskZIkona* przyciskZakladki(QWidget* strona, const std::string& tekst)
{
    for (QWidget* k : strona->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<PrzyciskZIkona*>(k); p != nullptr && ALLTRIM(p->caption()).rfind(tekst, 0) == 0)
            return p;
    return nullptr;
}

// Clicks the inner check box, so the form reacts as it does to the user; a disabled box ignores
// the click. A null field or one of another kind is passed over in silence, so a test has to check
// the effect and not rely on the click.
void kliknij(PoleEdycyjne* pole)
{
    if (auto* z = dynamic_cast<PoleZaznaczenia*>(pole)) z->pole()->click();
}

// Where a slot's field stands: its column (1, 2), its row counted from the tab's first row,
// and whether it stands at the column's edge (check boxes) or 160 further (after a label).
struct Miejsce {
    // Counted from 1 to match xKolumny in the test, whose element 0 is a filler.
    int kolumna;
    // Row 0 is the top one and each further row stands 30 lower. Positions grow upwards, so with
    // the first row at 520, row 3 is at 520 - 90 = 430.
    int wiersz;
    bool naKrawedzi = false;
};

// One company in one month with the form it should give. The test compares both ways: a listed
// slot that is missing and an unlisted one that appears on the tab both fail.
struct Przypadek {
    const char* opis;
    int rokKsiegowy;
    int miesiac;
    // The flag column as firma() takes it, with "" for the tax book.
    const char* forma;
    bool powrot;
    int wspolnikow;
    std::map<int, Miejsce> sloty; // every tab-3 slot the form has, 314 aside
    bool zdrowotneAutomatycznie;  // slot 314 under the browser
    bool przyciskPrzychodu;       // the calculate button beside slot 309
    // May equal the last row of column 2. In that case the third button has no room beside the
    // others and moves under the browser.
    int wierszPrzyciskow;         // the button row, counted like the rows
};

// Slots 157 and 338 share a place here, as do 331 and 332 or 333 to 335, because some of them
// stand side by side or start hidden. When a row is added to a form, the rows below it and
// wierszPrzyciskow have to move as well: the tax book of 2022 gains slot 312 in row 2, so 163 goes
// from row 2 to 3 and the buttons from 3 to 4.
const std::vector<Przypadek>& przypadki()
{
    static const std::vector<Przypadek> p = {
        {"tax book 2021",
         2021,
         3,
         "",
         false,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {162, {1, 1}},
          {176, {2, 1}},
          {163, {1, 2}},
          {158, {2, 2}},
          {331, {2, 3, true}},
          {332, {2, 3}}},
         false,
         false,
         3},
        {"tax book 2022",
         2022,
         3,
         "",
         false,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {162, {1, 1}},
          {176, {2, 1}},
          {312, {1, 2}},
          {163, {1, 3}},
          {158, {2, 2}},
          {331, {2, 3, true}},
          {332, {2, 3}}},
         true,
         false,
         4},
        {"tax book 2024 with the holidays",
         2024,
         3,
         "",
         false,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {162, {1, 1}},
          {176, {2, 1}},
          {312, {1, 2}},
          {163, {1, 3}},
          {158, {2, 2}},
          {331, {2, 3, true}},
          {332, {2, 3}},
          {333, {2, 4, true}},
          {334, {2, 4}},
          {335, {2, 4}}},
         true,
         false,
         4},
        {"lump sum returning, June 2022: still the lump sum",
         2022,
         6,
         "RYCZALT",
         true,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {308, {1, 1, true}},
          {309, {2, 1}},
          {163, {1, 2}},
          {158, {2, 2}},
          {331, {2, 3, true}},
          {332, {2, 3}}},
         true,
         true,
         3},
        {"lump sum returning, July 2022: the tax book",
         2022,
         7,
         "RYCZALT",
         true,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {162, {1, 1}},
          {176, {2, 1}},
          {312, {1, 2}},
          {163, {1, 3}},
          {158, {2, 2}},
          {331, {2, 3, true}},
          {332, {2, 3}}},
         true,
         false,
         4},
        {"lump sum 2026: column 2 longer",
         2026,
         3,
         "RYCZALT",
         false,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {308, {1, 1, true}},
          {309, {2, 1}},
          {163, {1, 2}},
          {158, {2, 2}},
          {331, {2, 3, true}},
          {332, {2, 3}},
          {333, {2, 4, true}},
          {334, {2, 4}},
          {335, {2, 4}}},
         true,
         true,
         4},
        {"lump sum with two partners",
         2023,
         3,
         "RYCZALT",
         false,
         2,
         {{157, {1, 0}}, {338, {1, 0}}, {159, {2, 0}}, {308, {1, 1, true}}, {309, {2, 1}}, {163, {1, 2}}},
         true,
         false,
         3},
        {"tax book with three partners",
         2023,
         3,
         "",
         false,
         3,
         {{157, {1, 0}}, {338, {1, 0}}, {159, {2, 0}}, {162, {1, 1}}, {176, {2, 1}}, {312, {1, 2}}, {163, {1, 3}}},
         true,
         false,
         4},
        {"tax card 2024",
         2024,
         3,
         "KARTA_POD",
         false,
         1,
         {{157, {1, 0}},
          {338, {1, 0}},
          {159, {2, 0}},
          {163, {1, 1}},
          {158, {2, 1}},
          {331, {2, 2, true}},
          {332, {2, 2}},
          {333, {2, 3, true}},
          {334, {2, 3}},
          {335, {2, 3}}},
         false,
         false,
         3},
        {"no form of taxation 2024, two partners",
         2024,
         3,
         "BEZ_F_OPD",
         false,
         2,
         {{157, {1, 0}}, {338, {1, 0}}, {159, {2, 0}}, {163, {1, 1}}},
         false,
         false,
         2},
    };
    return p;
}

// Opens a new partner's editor for each case and measures tab 3 twice: first by the layout's own
// units against computed places, then by the widgets' real rectangles, which must lie within the
// tab and not overlap.
TEST_F(ZakladkaZUS, EachSettingStandsWhereTheCompanyAndYearPutIt)
{
    // Fixes the available area, so that the window's size, and with it the column width, does not
    // depend on the screen of the machine that runs the test.
    LayoutManager::ustawDostepnyObszar({1366, 768});
    // The look the program starts with, put back afterwards for the other tests.
    const QFont czcionka = QApplication::font();
    // The name is kept and not the style object, because setStyle deletes the application's former
    // style. Both copies must be taken before ustawWygladProgramu() changes the look.
    const QString styl = QApplication::style()->name();
    ustawWygladProgramu();
    // Restores in a destructor, so it also runs when an ASSERT leaves the test early; otherwise
    // the font, the style and the fixed area would stay for the tests that follow in the process.
    struct Przywroc {
        QFont czcionka;
        QString styl;
        ~Przywroc()
        {
            QApplication::setFont(czcionka);
            QApplication::setStyle(styl);
            LayoutManager::ustawDostepnyObszar({});
        }
    } przywroc{czcionka, styl};
    QDir obrazy(tmp.path());
    for (const Przypadek& p : przypadki()) {
        SCOPED_TRACE(p.opis);
        Z::ustaw("RokKsiegowy", p.rokKsiegowy);
        Z::ustaw("MiesiacKsiegowy", p.miesiac);
        firma(p.forma, p.wspolnikow, p.powrot);
        // QPointer turns null by itself when the editor is deleted. Record number 0 opens a form
        // for a new partner, as opposed to the number of a stored row.
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        QWidget* strona = e->oGrupaZakladek->Zakladka(3);
        e->oGrupaZakladek->UstawAktywna(3);
        testy::przetworzZdarzenia();

        // The window and its columns.
        const int w = e->Rozmiar.szerokosc;
        EXPECT_LE(w, 1366);
        EXPECT_LE(e->Rozmiar.wysokosc, 768 - 60);
        // With a single owner the rows begin 30 higher, which is the height of one more row.
        const int y0 = p.wspolnikow <= 1 ? 500 : 470;
        // The 45 are the 10 before column 1, 10 between the columns and 25 after column 2. For a
        // window 1045 wide, c = 500: column 1 runs from 10 to 510 and column 2 from 520 to 1020,
        // which is 1045 - 25.
        const int c = (w - 45) / 2;
        const int xKolumny[] = {0, 10, 20 + c};
        auto yWiersza = [&](int wiersz) { return y0 + 20 - 30 * wiersz; };

        // Exactly the slots of the case, each on tab 3 where the rows put it.
        const FaktyFormy fakty = FaktyFormy::biezace();
        // The facts are read after firma() and the year were set, so slotIstnieje() judges the
        // same company as the case. The field's presence is compared with both the case's own list
        // and that rule, so the rule and the list cannot drift apart unnoticed.
        std::set<int> oczekiwane;
        for (const auto& [slot, m] : p.sloty)
            oczekiwane.insert(slot);
        if (p.zdrowotneAutomatycznie) oczekiwane.insert(314);
        for (const OpisSlotu& opis : slotyWspolnika()) {
            if (opis.zakladka != 3) continue;
            const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(opis.slot)];
            EXPECT_EQ(pole != nullptr, oczekiwane.count(opis.slot) == 1) << "slot " << opis.slot;
            EXPECT_EQ(pole != nullptr, slotIstnieje(opis.slot, fakty)) << "slot " << opis.slot;
            if (pole != nullptr) {
                EXPECT_TRUE(strona->isAncestorOf(pole)) << "slot " << opis.slot;
            }
        }
        for (const auto& [slot, m] : p.sloty) {
            const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(slot)];
            // A missing field was already reported by the loop above. The partner chooser follows
            // the end of the code field and not a column, so it is checked separately below.
            if (pole == nullptr || slot == 338) continue;
            Pozycja oczekiwana{xKolumny[m.kolumna] + (m.naKrawedzi ? 0 : 160), yWiersza(m.wiersz)};
            // Slot 335 shares its row with 334 and stands further right, 270 from the column's
            // edge instead of 160.
            if (slot == 335) oczekiwana.x = xKolumny[2] + 270;
            const Pozycja jest = Uklad::pozycja(pole);
            EXPECT_EQ(jest.x, oczekiwana.x) << "slot " << slot;
            EXPECT_EQ(jest.y, oczekiwana.y) << "slot " << slot;
        }
        // Each label stands at its field's row, 160 before it.
        for (const auto& [slot, tekst] : std::map<int, const char*>{{157, "Kod tytułu ubezpieczeń"},
                                                                    {159, "Numer rachunku składkowego"},
                                                                    {162, "Składki ZUS"},
                                                                    {176, "Składki FP"},
                                                                    {312, "Składki zdrowotne"},
                                                                    {309, "Przychód w poprzednim roku"},
                                                                    {163, "Składki zapłacone i odliczane"},
                                                                    {158, "Data rozpoczęcia działalności"}}) {
            const Napis* n = etykieta(strona, tekst);
            const auto m = p.sloty.find(slot);
            // A label must exist exactly when its field's slot is in the case. ASSERT is needed
            // because the lines below read m->second, which would be past the map's end if a label
            // stood there without a slot.
            ASSERT_EQ(n != nullptr, m != p.sloty.end()) << tekst;
            if (n == nullptr) continue;
            EXPECT_EQ(Uklad::pozycja(n).x, xKolumny[m->second.kolumna]) << tekst;
            EXPECT_EQ(Uklad::pozycja(n).y, yWiersza(m->second.wiersz)) << tekst;
        }
        // The column-wide fields end at the column's right edge.
        for (int slot : {159, 162, 176, 312, 163})
            if (const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(slot)]) {
                // The label takes the first 160 of the column, so a field that starts there and is
                // c - 160 wide ends where the column does.
                EXPECT_EQ(Uklad::rozmiar(pole).szerokosc, c - 160) << "slot " << slot;
            }
        // The partner chooser stands right after the code, hidden and disabled.
        const auto* wspolnik = e->Pole.jako<PrzyciskWspolnika>(338);
        ASSERT_NE(wspolnik, nullptr);
        EXPECT_EQ(Uklad::pozycja(wspolnik).x, LayoutManager::flowPos(e->Pole[157]).x);
        EXPECT_EQ(Uklad::pozycja(wspolnik).y, Uklad::pozycja(e->Pole[157]).y);
        EXPECT_TRUE(wspolnik->isHidden());
        EXPECT_FALSE(wspolnik->isEnabled());
        // A new partner has no stored row that the chooser would have to leave out, hence 0; for a
        // stored row this is its record number.
        EXPECT_EQ(wspolnik->nExceptXqlRecNo, 0);
        // What starts hidden or disabled.
        for (int slot : {332, 334, 335})
            if (const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(slot)]) {
                EXPECT_TRUE(pole->isHidden()) << "slot " << slot;
            }
        if (const PoleEdycyjne* przychod = e->Pole[309]) {
            EXPECT_FALSE(przychod->isEnabled());
        }
        if (const PoleEdycyjne* zdrowotne = e->Pole[314]) {
            // At column 2, or as far left as its caption needs to end at the browser's edge.
            const int szerokosc = DpiScale::DeScale(zdrowotne->sizeHint().width());
            // With w = 1045 column 2 starts at 520 and the browser ends at 1020. A box 400 wide
            // fits and stays at 520; one 600 wide has to start at 1020 - 600 = 420.
            EXPECT_EQ(Uklad::pozycja(zdrowotne).x, std::min(xKolumny[2], w - 25 - szerokosc));
            EXPECT_EQ(Uklad::pozycja(zdrowotne).y, 10);
            EXPECT_FALSE(zdrowotne->pobierzDana().jakoLogiczna());
        }
        auto* oblicz = przyciskPrzychodu(strona);
        EXPECT_EQ(oblicz != nullptr, p.przyciskPrzychodu);
        if (oblicz != nullptr) {
            EXPECT_EQ(Uklad::pozycja(oblicz).x, xKolumny[2] + 280);
            EXPECT_EQ(Uklad::pozycja(oblicz).y, yWiersza(1));
            EXPECT_FALSE(oblicz->isEnabled());
        }
        // Labels and check boxes show their whole text in the program's own font (the framework
        // takes a size smaller where the 160 pixels before a field are a little short).
        dopasujNapisy(e);
        for (QWidget* k : strona->findChildren<QWidget*>()) {
            auto* n = dynamic_cast<Napis*>(k);
            if (n == nullptr) continue;
            EXPECT_EQ(n->caption().find("…"), std::string::npos) << n->caption();
        }
        for (QWidget* k : strona->findChildren<QWidget*>()) {
            auto* z = dynamic_cast<PoleZaznaczenia*>(k);
            if (z == nullptr || z->pole() == nullptr) continue;
            EXPECT_EQ(z->pole()->text().indexOf(QStringLiteral("…")), -1) << z->pole()->text().toStdString();
        }

        // The button row under the lower column, the browser from 40 up to 10 below it.
        const int y = yWiersza(p.wierszPrzyciskow);
        // At most 150, less where column 1 is narrow, so that two buttons and their gap fit in it.
        // For c = 500 that is 150; for c = 300 it is 140, and 140 + 10 + 140 = 290.
        const int b = std::min(150, c / 2 - 10);
        int x = 10;
        for (const char* tekst : {"Wprowadź podstawę", "Okresy zwolnienia"}) {
            const PrzyciskZIkona* pr = przyciskZakladki(strona, tekst);
            ASSERT_NE(pr, nullptr) << tekst;
            EXPECT_EQ(Uklad::pozycja(pr).x, x) << tekst;
            EXPECT_EQ(Uklad::pozycja(pr).y, y - 2) << tekst;
            EXPECT_EQ(Uklad::rozmiar(pr).szerokosc, b) << tekst;
            // After the loop x stands at the third button's place, 10 + 2 * 160 = 330 for buttons
            // 150 wide, and is used below for "Składka zdrowotna".
            x += b + 10;
        }
        // "Składka zdrowotna" follows in the row, or, where column 2's last row shares the row,
        // stands under the browser.
        const PrzyciskZIkona* zdrowotna = przyciskZakladki(strona, "Składka zdrowotna");
        ASSERT_NE(zdrowotna, nullptr);
        // True where column 2 reaches down to the buttons' row. For the tax book of 2021 slot 331
        // is in row 3 and so are the buttons, so the row is shared; in 2022 the buttons are in row
        // 4 and it is not. In the cases that have slot 333, it stands in the buttons' row.
        const bool wspolnyRzad =
            p.sloty.count(333) == 1 || (p.sloty.count(331) == 1 && p.sloty.at(331).wiersz == p.wierszPrzyciskow);
        const Pozycja miejsceZdrowotnej = wspolnyRzad ? Pozycja{10, 8} : Pozycja{x, y - 2};
        EXPECT_EQ(Uklad::pozycja(zdrowotna).x, miejsceZdrowotnej.x);
        EXPECT_EQ(Uklad::pozycja(zdrowotna).y, miejsceZdrowotnej.y);

        // Nothing on the tab covers anything else, and all of it lies within the tab, also with
        // the month pickers and the holidays' choice shown.
        for (int slot : {332, 334, 335})
            if (PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(slot)]) pole->show();
        std::vector<std::pair<std::string, QRect>> prostokaty;
        for (QWidget* k : strona->findChildren<QWidget*>()) {
            // isHidden() asks whether the widget itself was hidden, so the outcome does not depend
            // on the window being on the screen, as it would with isVisible(). The partner chooser
            // is left out of the comparison even if it is not hidden.
            if (k->isHidden() || dynamic_cast<PrzyciskWspolnika*>(k) != nullptr) continue;
            QWidget* ksztalt = k;
            std::string nazwa = k->metaObject()->className();
            if (auto* n = dynamic_cast<Napis*>(k)) {
                nazwa = n->caption();
            } else if (auto* pr = dynamic_cast<PrzyciskZIkona*>(k)) {
                nazwa = pr->caption();
            } else if (auto* zw = dynamic_cast<PoleZwijane*>(k)) {
                ksztalt = zw->lista(); // the closed box: the rest is room for the opened list
            } else if (dynamic_cast<PoleEdycyjne*>(k) == nullptr && dynamic_cast<PrzyciskGraficzny*>(k) == nullptr &&
                       dynamic_cast<PrzegladarkaZUSWspolnika*>(k) != k) {
                // Containers and the inner parts of fields are passed over: they naturally overlap
                // the fields they hold or belong to and would be reported as collisions.
                continue;
            }
            // Slots are numbered from 1. A field's slot number replaces its class name in the
            // messages, so a failure says which field is meant.
            for (std::size_t s = 1; s <= e->Pole.rozmiar(); ++s)
                if (e->Pole[s] == k) nazwa = "slot " + std::to_string(s);
            // Rectangles are brought into the tab's coordinates, since widgets with different
            // parents could not be compared otherwise.
            QRect r(ksztalt->mapTo(strona, QPoint(0, 0)), ksztalt->size());
            // The box's widget may be wider than what it paints; only the width its tick and
            // caption need counts as taken.
            if (auto* z = dynamic_cast<PoleZaznaczenia*>(k)) r.setWidth(z->sizeHint().width());
            EXPECT_TRUE(strona->rect().contains(r)) << nazwa;
            prostokaty.emplace_back(nazwa, r);
        }
        // Compares each pair once. Rectangles that merely stand edge to edge do not intersect, so
        // touching neighbours pass.
        for (std::size_t i = 0; i < prostokaty.size(); ++i)
            for (std::size_t j = i + 1; j < prostokaty.size(); ++j)
                EXPECT_FALSE(prostokaty[i].second.intersects(prostokaty[j].second))
                    << prostokaty[i].first << " / " << prostokaty[j].first;
        EXPECT_EQ(przyciskZakladki(strona, "Wprowadź podstawę"), e->oPrzyciskWprowadzZUS);
        EXPECT_EQ(przyciskZakladki(strona, "Okresy zwolnienia"), e->oPrzyciskOkresyZwolnienia);
        ASSERT_NE(e->oPrzegladarkaZUS, nullptr);
        EXPECT_TRUE(strona->isAncestorOf(e->oPrzegladarkaZUS));
        EXPECT_EQ(Uklad::pozycja(e->oPrzegladarkaZUS).x, 10);
        EXPECT_EQ(Uklad::pozycja(e->oPrzegladarkaZUS).y, 40);
        EXPECT_EQ(Uklad::rozmiar(e->oPrzegladarkaZUS).szerokosc, w - 35);
        // The browser starts at 40 and ends 10 below the buttons' row line, so its height is y -
        // 10 - 40. With y = 400 it is 350.
        EXPECT_EQ(Uklad::rozmiar(e->oPrzegladarkaZUS).wysokosc, y - 50);
        EXPECT_EQ(e->oPrzegladarkaZUS->iloscWierszy(), 12);
        EXPECT_TRUE(e->oPrzegladarkaZUS->oZUS != nullptr);
        EXPECT_TRUE(e->oPrzegladarkaZUS->feeder("wakacjeZUS").jestBlokiem());

        // A picture of the form goes into the temporary folder and disappears with it. With
        // JX_ZRZUTY set to a folder, a copy named after the case is kept there. Neither save is
        // checked, so a picture that cannot be written does not fail the test.
        e->grab().save(obrazy.filePath(QString("zus_%1_%2_%3_%4.png")
                                           .arg(p.rokKsiegowy)
                                           .arg(p.miesiac)
                                           .arg(QString::fromUtf8(*p.forma ? p.forma : "PKPIR"))
                                           .arg(p.wspolnikow)));
        if (const char* katalog = std::getenv("JX_ZRZUTY"))
            e->grab().save(QDir(katalog).filePath(QString::fromUtf8(p.opis).replace(' ', '_') + ".png"));
        // The editor is closed and its events are run before the next case replaces the company
        // and the year it was built for.
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(ZakladkaZUS, TheRevenueBoxOpensTheRevenueAndTheSuspensionBoxShowsItsMonths)
{
    struct Przypadek {
        int wspolnikow;
        bool przycisk;
    };
    // The second case has no calculate button, which is why the button's own checks sit behind a
    // null test while the box and the amount are checked in both.
    for (const Przypadek& p : {Przypadek{1, true}, Przypadek{2, false}}) {
        SCOPED_TRACE(p.wspolnikow);
        firma("RYCZALT", p.wspolnikow);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        auto* oblicz = przyciskPrzychodu(e->oGrupaZakladek->Zakladka(3));
        ASSERT_EQ(oblicz != nullptr, p.przycisk);
        kliknij(e->Pole[308]);
        EXPECT_TRUE(e->Pole[309]->isEnabled());
        if (oblicz != nullptr) {
            EXPECT_TRUE(oblicz->isEnabled());
        }
        // An amount is entered while the field is open, so that the zero expected after unticking
        // proves a clearing and not just a field left empty.
        e->Pole[309]->ustawDana(Wartosc(120000.0));
        kliknij(e->Pole[308]);
        EXPECT_FALSE(e->Pole[309]->isEnabled());
        EXPECT_EQ(e->Pole[309]->pobierzDana().jakoLiczba(), 0.0) << "unticking clears the revenue";
        if (oblicz != nullptr) {
            EXPECT_FALSE(oblicz->isEnabled());
        }

        if (p.wspolnikow == 1) {
            // Suspension ticked in March: the months from March on are marked and shown.
            kliknij(e->Pole[331]);
            const auto* miesiace = e->Pole.jako<PrzyciskMiesiecy>(332);
            ASSERT_NE(miesiace, nullptr);
            EXPECT_FALSE(miesiace->isHidden());
            // One letter a month: the accounting month set in SetUp is 3, so January and February
            // stay N and the ten months from March to December become T.
            EXPECT_EQ(miesiace->pobierzDana("T", "N"), "NNTTTTTTTTTT");
            kliknij(e->Pole[331]);
            EXPECT_TRUE(miesiace->isHidden());
        }
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// The start date and the suspended months come from the current year's FIRMA row, not from
// another year's, and go back to it only when changed.
TEST_F(ZakladkaZUS, TheStartDateAndSuspensionComeFromAndGoToTheYearsCompanyRow)
{
    firma("", 1);
    // The row of 2025 differs from that of 2026 in both columns, so reading or writing the wrong
    // year would show in the checks.
    wierszFirmy(2025, Wartosc(Data(2010, 1, 4)), "TTTTTTTTTTTT");
    wierszFirmy(2026, Wartosc(Data(2020, 5, 4)), "NNTTNNNNNNNN");
    dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                  {"IMIE", Wartosc("Anna")},
                  {"PESEL", Wartosc("44051401359")},
                  {"KOD_T_UB", Wartosc("051000")}});
    // Record 1 is the partner appended just above, the first row of a fresh table. The editor is
    // opened twice this way, the second time to see what the first one saved.
    auto otworz = [&] { return QPointer<EdycjaWspolnikow>(EdycjaWspolnikow::nowe("Dane właściciela", nullptr, 1)); };
    {
        QPointer<EdycjaWspolnikow> e = otworz();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Pole[158]->pobierzDana().data(), Data(2020, 5, 4));
        EXPECT_TRUE(e->Pole[331]->pobierzDana().jakoLogiczna());
        const auto* miesiace = e->Pole.jako<PrzyciskMiesiecy>(332);
        EXPECT_FALSE(miesiace->isHidden());
        EXPECT_EQ(miesiace->pobierzDana("T", "N"), "NNTTNNNNNNNN");
        EXPECT_EQ(e->Pole.jako<PrzyciskWspolnika>(338)->nExceptXqlRecNo, 1);
        EXPECT_FALSE(e->SaZmiany()) << "as loaded";

        e->Pole[158]->ustawDana(Wartosc(Data(2021, 2, 1)));
        EXPECT_TRUE(e->SaZmiany()) << "a new start date is a change";
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();
    }
    EXPECT_EQ(poleFirmy(2026, "DATA_R_DZ").data(), Data(2021, 2, 1));
    // Saving the new date must not disturb the months, which were loaded but not touched.
    EXPECT_EQ(poleFirmy(2026, "ZAWIESZONA").jakoTekst(), "NNTTNNNNNNNN");
    EXPECT_EQ(poleFirmy(2025, "DATA_R_DZ").data(), Data(2010, 1, 4)) << "another year's row is left alone";
    {
        QPointer<EdycjaWspolnikow> e = otworz();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Pole[158]->pobierzDana().data(), Data(2021, 2, 1));
        kliknij(e->Pole[331]);
        EXPECT_TRUE(e->SaZmiany()) << "unticking stored months is a change";
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();
    }
    // Unticking the box and saving leaves no letters at all, not twelve times N.
    EXPECT_EQ(poleFirmy(2026, "ZAWIESZONA").jakoTekst(), "");
    EXPECT_EQ(poleFirmy(2025, "ZAWIESZONA").jakoTekst(), "TTTTTTTTTTTT");
}

// The contribution account: a blank stored one shows the number derived from the NIP and
// follows a new NIP; the payer's own number stays whatever the NIP; opening either row is no
// change; a number typed with blanks is saved as its 26 digits.
TEST_F(ZakladkaZUS, TheContributionAccountFollowsTheNipOnlyWhileDerived)
{
    firma("", 1);
    // The same account as the one written with blanks below, without them: 26 digits. The check
    // with 94 in place of 93 shows that the first two digits are verified against the rest, and
    // the one cut after six digits that the length counts.
    const std::string wlasny = "93600000020260000000001234";
    ASSERT_TRUE(PoleNRS::poprawnyNumer("93 6000 0002 0260 0000 0000 1234"));
    EXPECT_FALSE(PoleNRS::poprawnyNumer("94 6000 0002 0260 0000 0000 1234"));
    EXPECT_FALSE(PoleNRS::poprawnyNumer("93 6000"));
    const std::string staryNip = "1234563218";
    const std::string nowyNip = "5260250274";
    struct Przypadek {
        std::string zapisany;
        std::string pokazany;     // as loaded
        std::string poZmianieNip; // after the NIP changed
    };
    // A blank stored number is expected to show the one generated from the NIP, first the old,
    // then the new. The payer's own number is expected to be the same before and after.
    for (const Przypadek& p : {Przypadek{"", podstawy::NRS::generuj(staryNip), podstawy::NRS::generuj(nowyNip)},
                               Przypadek{wlasny, wlasny, wlasny}}) {
        SCOPED_TRACE(p.zapisany);
        // The second pass adds a second row to the same table, so the editor must be opened by the
        // returned record number and not by 1.
        const long rekord = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                          {"IMIE", Wartosc("Anna")},
                                          {"PESEL", Wartosc("44051401359")},
                                          {"NIP", Wartosc(staryNip)},
                                          {"NRS", Wartosc(p.zapisany)},
                                          {"KOD_T_UB", Wartosc("051000")}});
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, rekord);
        ASSERT_TRUE(e);
        // Guards against an empty result of generuj(): the field would then equal it by showing
        // nothing, and the comparison would prove little.
        ASSERT_FALSE(p.pokazany.empty());
        EXPECT_EQ(e->Pole[159]->pobierzDana().jakoTekst(), p.pokazany);
        EXPECT_FALSE(e->SaZmiany()) << "as loaded";
        e->Pole[EdycjaWspolnikow::NIP]->ustawDana(Wartosc(nowyNip));
        // Setting the field's value from code is followed by the handler called by hand, so the
        // test does not depend on which widget event would trigger it.
        e->zmianaNIPu();
        EXPECT_EQ(e->Pole[159]->pobierzDana().jakoTekst(), p.poZmianieNip);
        // The account field learns the new NIP in both cases, also where the number shown stays
        // the payer's own.
        EXPECT_EQ(e->Pole.jako<PoleNRS>(159)->nip(), nowyNip);
        e->destroy();
        testy::przetworzZdarzenia();
    }
    const long rekord = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                      {"IMIE", Wartosc("Jan")},
                                      {"PESEL", Wartosc("44051401359")},
                                      {"KOD_T_UB", Wartosc("051000")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, rekord);
    ASSERT_TRUE(e);
    // The qualified call runs the base class's setter and goes round PoleNRS's own, so the text
    // stands in the field with its blanks, as typed. The save then has to reduce it to the digits.
    e->Pole.jako<PoleNRS>(159)->PoleTekstowe::ustawDana(Wartosc("93 6000 0002 0260 0000 0000 1234"));
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
    // This partner is the third row of the table, so the first row, which poleWspolnika() reads,
    // would be the wrong one.
    biezacyObszar().idzDo(static_cast<std::uint32_t>(rekord));
    EXPECT_EQ(ALLTRIM(biezacyObszar().pole("NRS").jakoTekst()), wlasny);
    ZAMKNIJZBIOR();
}

// A base typed in the browser: a wrong one is told and changes nothing, a right one goes into
// the editor's table and is saved with the row.
TEST_F(ZakladkaZUS, ABaseTypedInTheBrowserIsCheckedAndSaved)
{
    firma("", 1);
    dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                  {"IMIE", Wartosc("Anna")},
                  {"PESEL", Wartosc("44051401359")},
                  {"KOD_T_UB", Wartosc("051000")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, 1);
    ASSERT_TRUE(e);
    PrzegladarkaZUSWspolnika* zus = e->oPrzegladarkaZUS;
    ASSERT_NE(zus, nullptr);
    // The two must be the same table and not equal copies: a base set through the browser is read
    // back through the editor below.
    EXPECT_EQ(zus->getArray(), e->aTabelaZUS) << "the browser shows the editor's table";
    // Looks the value up anew on each call, so it shows the table's present state. Months count
    // from 1 and rows from 0, hence m - 1.
    auto podstawa = [&](int m) {
        return (*(*e->aTabelaZUS)[static_cast<std::size_t>(m - 1)].tablica())[ZusWspolnika::PODSTAWA];
    };
    struct Zly {
        Wartosc wartosc;
        const char* komunikat;
    };
    for (const Zly& z : {Zly{Wartosc("abc"), "Kolumna „Podstawa” w wierszu 3 zawiera znak „a”, którego nie może być w "
                                             "liczbie (wpisz cyfry, ewentualnie przecinek i minus). Podstawa wymiaru "
                                             "składek musi być kwotą, np. 4694,40."},
                         Zly{Wartosc(-5.0), "Podstawa wymiaru składek nie może być ujemna."}}) {
        // A new scripted conversation for each value expects that value's message, so the refusals
        // cannot stand in for one another.
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(z.komunikat);
        EXPECT_FALSE(zus->ustawPodstawe(3, z.wartosc));
        EXPECT_TRUE(podstawa(3).jestNil());
    }
    EXPECT_FALSE(e->SaZmiany());
    // The blank between thousands and the decimal comma are accepted: "4 694,40" becomes 4694.40.
    EXPECT_TRUE(zus->ustawPodstawe(3, Wartosc("4 694,40")));
    EXPECT_DOUBLE_EQ(podstawa(3).jakoLiczba(), 4694.40);
    const std::string pokazana = zus->tekst(3, PrzegladarkaZUSWspolnika::K_PODSTAWA);
    EXPECT_TRUE(pokazana.find("4694") != std::string::npos || pokazana.find("4 694") != std::string::npos) << pokazana;
    EXPECT_TRUE(e->SaZmiany());
    EXPECT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    // Reads the saved row from the table and not from the editor, which proves that the base went
    // through the XML column and back.
    ZusWspolnika zapisany;
    zapisany.fromXML(poleWspolnika("ZUS_WSP").jakoTekst());
    // The ASSERT comes before the value is dereferenced, as an empty optional must not be.
    ASSERT_TRUE(zapisany.podstawaUbezpieczeniaSpolecznegoPelna(3).has_value());
    EXPECT_DOUBLE_EQ(*zapisany.podstawaUbezpieczeniaSpolecznegoPelna(3), 4694.40);
}

// A base typed or pasted into a cell is read as every typed amount is: nan, infinities,
// exponents, hexadecimal, other digit scripts and blanks that are no thousands' groups are
// refused with the column and the row named, nothing is stored, and the editor stays open.
TEST_F(ZakladkaZUS, AHostileBaseInACellIsRefusedByColumnAndRowAndTheEditorStays)
{
    firma("", 1);
    dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                  {"IMIE", Wartosc("Anna")},
                  {"PESEL", Wartosc("44051401359")},
                  {"KOD_T_UB", Wartosc("051000")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, 1);
    ASSERT_TRUE(e);
    PrzegladarkaZUSWspolnika* zus = e->oPrzegladarkaZUS;
    ASSERT_NE(zus, nullptr);
    // Reads one element of a month's row: m counts from 1, k is the element's index as the
    // ZusWspolnika constants give it.
    auto element = [&](int m, std::size_t k) { return (*(*e->aTabelaZUS)[static_cast<std::size_t>(m - 1)].tablica())[k]; };
    // March holds a base already: a text typed over a number is judged the same way.
    ASSERT_TRUE(zus->ustawPodstawe(3, Wartosc(4694.40)));
    struct Przypadek {
        const char* wpisane;
        const char* powod;
    };
    // The expected messages are put together from parts: the column and row, the reason, then this
    // ending. For "nan" the reason names „n”, the first character that cannot stand in a number;
    // for "-inf" it names „i”, because the minus is allowed.
    const std::string reszta = ", którego nie może być w liczbie (wpisz cyfry, ewentualnie przecinek i minus)";
    const std::string znak = "”" + reszta;
    const std::string odstep = "ma odstęp w innym miejscu niż między grupami po trzy cyfry przed przecinkiem (np. 1 234 567,89)";
    const Przypadek przypadki[] = {
        {"nan", "zawiera znak „n"},      {"inf", "zawiera znak „i"},      {"-inf", "zawiera znak „i"},
        {"1e300", "zawiera znak „e"},    {"0x10", "zawiera znak „x"},     {"1e4", "zawiera znak „e"},
        {"\u0661\u0660", "zawiera znak „\u0661"},
    };
    // Month 1 starts without a base and month 3 holds 4694.40, so a refusal is tried over an empty
    // cell and over a number.
    for (const int miesiac : {1, 3})
        for (const auto& [kolumna, element_, naglowek] :
             {std::tuple{PrzegladarkaZUSWspolnika::K_PODSTAWA, ZusWspolnika::PODSTAWA, "Podstawa"},
              std::tuple{PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA, ZusWspolnika::PODSTAWA_ZDROWOTNA,
                         "Podstawa zdrowotna"}}) {
            const Wartosc przed = element(miesiac, element_);
            // Model rows and columns count from 0, while months and the K_ constants count from 1.
            const QModelIndex komorka = zus->model()->index(miesiac - 1, kolumna - 1);
            // Enters a text through the model with EditRole, the way an edited cell hands over its
            // text, and expects one message, a false result and the element as it was. An element
            // that held a number must hold the same number, not merely some number.
            auto sprawdz = [&](const std::string& wpisane, const std::string& powod) {
                SCOPED_TRACE(wpisane + " " + naglowek + " " + std::to_string(miesiac));
                testy::SkryptowanyRozmowca r;
                r.oczekujPowiadomienia("Kolumna „" + std::string(naglowek) + "” w wierszu " + std::to_string(miesiac) +
                                       " " + powod + ". Podstawa wymiaru składek musi być kwotą, np. 4694,40.");
                EXPECT_FALSE(zus->model()->setData(komorka, QString::fromStdString(wpisane), Qt::EditRole));
                EXPECT_EQ(element(miesiac, element_).jestNil(), przed.jestNil());
                if (przed.jestLiczba()) { EXPECT_EQ(element(miesiac, element_).liczba(), przed.liczba()); }
            };
            for (const Przypadek& p : przypadki)
                sprawdz(p.wpisane, p.powod + znak);
            for (const char* zly : {"100\t200", "300\n400"})
                sprawdz(zly, std::string("zawiera znak o kodzie U+000") + (zly[3] == '\t' ? "9" : "A") + reszta);
            // The first sample has a group of two digits after the blank, the second four digits
            // before it. In a proper grouping only the first group may be shorter than three and
            // none is longer.
            for (const char* zly : {"12 34", "1234 567"})
                sprawdz(zly, odstep);
            sprawdz("12,345", "ma 3 cyfry po przecinku, a można w nim zapisać najwyżej 2 cyfry");
            sprawdz("99999999999999", "ma 14 cyfr przed przecinkiem, a można w nim zapisać najwyżej 13 cyfr");
        }
    EXPECT_TRUE(e) << "the editor stays";
    // A right one with its thousands apart, a no-break space among them, is taken.
    EXPECT_TRUE(zus->model()->setData(zus->model()->index(0, PrzegladarkaZUSWspolnika::K_PODSTAWA - 1),
                                      QString::fromUtf8("5\u00a0000,50"), Qt::EditRole));
    // The no-break space separates 5 from 000, and the comma the decimals, which gives 5000.50.
    EXPECT_EQ(element(1, ZusWspolnika::PODSTAWA).jakoLiczba(), 5000.50);
}

} // namespace

namespace {

// The partner of a co-operating person: every other partner of the year with a PESEL is
// offered, the edited row is not; the choice is the partner's PESEL. The insurance title code
// takes six digits only.
TEST_F(ZakladkaZUS, ThePartnerChooserLeavesOutTheEditedRowAndTheCodeTakesSixDigits)
{
    firma("", 3);
    const long kowalska =
        dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")}, {"IMIE", Wartosc("Anna")}, {"PESEL", Wartosc("44051401359")}});
    dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")}, {"IMIE", Wartosc("Jan")}, {"PESEL", Wartosc("02070803628")}});
    // A partner without a PESEL has nothing the choice could store, so it must be missing from the
    // list: of three rows one is the edited one, one is this, and one remains.
    dopiszWiersz({{"NAZWISKO", Wartosc("Bez")}, {"IMIE", Wartosc("Peselu")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane wspólnika", nullptr, kowalska);
    ASSERT_TRUE(e);
    auto* wspolnik = e->Pole.jako<PrzyciskWspolnika>(338);
    ASSERT_NE(wspolnik, nullptr);
    EXPECT_EQ(wspolnik->nExceptXqlRecNo, kowalska);
    const auto lista = wspolnik->wspolnicy();
    // ASSERT, because the next lines read the first element.
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].pesel, "02070803628");
    EXPECT_EQ(lista[0].opis, "Nowak Jan (02070803628)");
    int zmiany = 0;
    // Counts the notifications, so that a choice reported twice would fail as well as one not
    // reported.
    wspolnik->bZmiana = [&] { ++zmiany; };
    wspolnik->wybierz("02070803628");
    EXPECT_EQ(wspolnik->pobierzDana().jakoTekst(), "02070803628");
    EXPECT_EQ(wspolnik->caption(), "Nowak Jan (02070803628)");
    EXPECT_EQ(zmiany, 1);

    auto* kod = e->Pole.jako<PoleKoduTytuluUbezpieczenia>(157);
    ASSERT_NE(kod, nullptr);
    EXPECT_EQ(kod->pobierzDana().jakoTekst(), "051000") << "a blank stored code starts as 051000";
    // What is typed, what the field then holds, whether that is a complete code, and the message
    // given. The last two differ for "05101": five digits are no valid code, yet bladWartosci()
    // has no objection to it.
    struct Wpis {
        const char* klawisze;
        const char* tekst;
        bool poprawny;
        std::string blad; // the field's own refusal at the save
    };
    const std::string znakA = "Pole „Kod” zawiera znak „a”, którego nie może w nim być.";
    for (const Wpis& w :
         {Wpis{"0570a10", "0570a10", false, "Pole „Kod” ma 7 znaków, a można w nim zapisać najwyżej 6 znaków."},
          Wpis{"057a10", "057a10", false, znakA}, Wpis{"05101", "05101", false, ""},
          Wpis{"05 70 10", "057010", true, ""}, Wpis{"05-70-10 ", "057010", true, ""},
          Wpis{"12345678", "12345678", false, "Pole „Kod” ma 8 znaków, a można w nim zapisać najwyżej 6 znaków."}}) {
        SCOPED_TRACE(w.klawisze);
        // Each sample starts from an empty line, since the keys are inserted at the cursor one by
        // one.
        kod->linia()->clear();
        // Each key as typed: the blanks and dashes between the groups go, any other key stays to be
        // refused by name, never dropped in silence.
        for (const QChar z : QString::fromUtf8(w.klawisze))
            kod->linia()->insert(z);
        EXPECT_EQ(kod->linia()->text().toStdString(), w.tekst);
        EXPECT_EQ(kod->poprawny(), w.poprawny);
        EXPECT_EQ(kod->bladWartosci("Kod"), w.blad);
    }
    e->destroy();
    testy::przetworzZdarzenia();
}

} // namespace

namespace {

// A lump-sum owner's stored revenue box: ticked, the revenue opens with its amount; unticked,
// a stored amount is still shown, closed; opening either row is no change.
TEST_F(ZakladkaZUS, AStoredRevenueBoxOpensItsAmountAsLoaded)
{
    firma("RYCZALT", 1);
    struct Przypadek {
        bool zaznaczony;
        double przychod;
    };
    // Both cases store an amount other than 0, so the second one shows that loading an unticked
    // box does not clear it, unlike unticking the box by hand.
    for (const Przypadek& p : {Przypadek{true, 50000.0}, Przypadek{false, 1000.0}}) {
        SCOPED_TRACE(p.zaznaczony);
        const long rekord = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                          {"IMIE", Wartosc("Anna")},
                                          {"PESEL", Wartosc("44051401359")},
                                          {"KOD_T_UB", Wartosc("051000")},
                                          {"DRA_NPPZR", Wartosc(p.zaznaczony)},
                                          {"DRA_PPR", Wartosc(p.przychod)}});
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, rekord);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Pole[308]->pobierzDana().jakoLogiczna(), p.zaznaczony);
        EXPECT_EQ(e->Pole[309]->isEnabled(), p.zaznaczony);
        EXPECT_EQ(e->Pole[309]->pobierzDana().jakoLiczba(), p.przychod);
        // Used without a null check because a lump-sum company with one owner has this button.
        EXPECT_EQ(przyciskPrzychodu(e->oGrupaZakladek->Zakladka(3))->isEnabled(), p.zaznaczony);
        EXPECT_FALSE(e->SaZmiany()) << "as loaded";
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

} // namespace

namespace {

// Pension and Labour Fund of each month of the table the editor shows.
void sprawdzTabele(const EdycjaWspolnikow& e, const std::string& wakacje, int pierwszyMiesiac)
{
    // An ASSERT here leaves just this function, and the caller goes on. wakacje must be twelve
    // characters long, one a month.
    ASSERT_TRUE(e.aTabelaZUS);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        const Tablica& wiersz = *(*e.aTabelaZUS)[static_cast<std::size_t>(m - 1)].tablica();
        // A month pays when it is not before the first month given and is not marked T. With start
        // 5 and the T in August, January to April and August expect 0, the other seven months the
        // full amounts.
        const bool placi = m >= pierwszyMiesiac && wakacje[static_cast<std::size_t>(m - 1)] != 'T';
        // From the base of 5000,00 in tabelaZUS() and the rates of stawki(): 19,52 per cent for
        // the pension gives 976,00 and 2,45 per cent for the Labour Fund gives 122,50. Changing
        // the base or the rates means changing these numbers.
        EXPECT_DOUBLE_EQ(wiersz[ZusWspolnika::EMERYTALNA].jakoLiczba(), placi ? 976.0 : 0.0);
        EXPECT_DOUBLE_EQ(wiersz[ZusWspolnika::FUNDUSZ_PRACY].jakoLiczba(), placi ? 122.5 : 0.0);
    }
}

const char* const PESEL_KOWALSKIEJ = "85031512344";
// Twelve characters, one a month: seven blanks, a T in the eighth place for August, four blanks.
const std::string WAKACJE_W_SIERPNIU = "       T    ";
const std::string BEZ_WAKACJI(12, ' ');

// An owner's table is worked out as it opens from the row's contribution holidays and the
// year's business start: a holiday month pays no pension and no Labour Fund, a month before
// the start pays nothing. A stored table that holds just that is no change.
TEST_F(ZakladkaZUS, TheOpenedTableFollowsTheRowsHolidaysAndTheBusinessStart)
{
    firma("", 1);
    // Has to come before tabelaZUS() below, so that the stored table and the one the editor works
    // out rest on the same rates.
    stawki();
    const Data start(2026, 5, 1);
    wierszFirmy(2026, Wartosc(start), "");
    const long rekord = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                      {"IMIE", Wartosc("Anna")},
                                      {"PESEL", Wartosc(PESEL_KOWALSKIEJ)},
                                      {"KOD_T_UB", Wartosc("051000")},
                                      {"WAKACJEZUS", Wartosc(WAKACJE_W_SIERPNIU)},
                                      {"ZUS_WSP", Wartosc(tabelaZUS(PESEL_KOWALSKIEJ, WAKACJE_W_SIERPNIU, start))}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, rekord);
    ASSERT_TRUE(e);
    // The start date and the holidays reach the calculation in this test, so their fields must be
    // on the form; without them the check of the table would fail with no hint why.
    ASSERT_NE(e->Pole[158], nullptr);
    ASSERT_NE(e->Pole[334], nullptr);
    sprawdzTabele(*e, WAKACJE_W_SIERPNIU, 5);
    EXPECT_FALSE(e->SaZmiany()) << "the stored table is the one shown";
    e->destroy();
}

// Walking from partner to partner, each one's table follows its own holidays, not those of
// the partner shown before.
TEST_F(ZakladkaZUS, TheNextPartnersTableFollowsItsOwnHolidays)
{
    firma("", 2);
    stawki();
    const std::string pesele[] = {PESEL_KOWALSKIEJ, "85072012342"};
    const std::string wakacje[] = {WAKACJE_W_SIERPNIU, BEZ_WAKACJI};
    // Written out here because dopiszWiersz() sets shares of 100 per cent after the given columns,
    // and two partners need 50 each.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        o.ustawPole("NAZWISKO", Wartosc(i == 0 ? "Kowalska" : "Nowak"));
        o.ustawPole("IMIE", Wartosc(i == 0 ? "Anna" : "Jan"));
        o.ustawPole("PESEL", Wartosc(pesele[i]));
        o.ustawPole("KOD_T_UB", Wartosc("051000"));
        o.ustawPole("WAKACJEZUS", Wartosc(wakacje[i]));
        // The empty date stands for no business start, so no month is left out at the beginning of
        // the year.
        o.ustawPole("ZUS_WSP", Wartosc(tabelaZUS(pesele[i], wakacje[i], Data())));
        for (int m = 1; m <= 12; ++m)
            o.ustawPole("UDZIAL" + STRZERO(m, 2), Wartosc(50.0));
        o.zapisz();
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
    }
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane wspólnika", nullptr, 1);
    ASSERT_TRUE(e);
    ASSERT_NE(e->Pole[334], nullptr);
    // A step of the walk and the index of the partner who should be shown after it, in pesele and
    // wakacje alike.
    struct Krok {
        const char* opis;
        std::function<bool(EdycjaWspolnikow&)> przejdz;
        int wiersz;
    };
    // Going back matters as much as going on: the first partner's August must be free again after
    // the second one, who has no holidays, was shown.
    const Krok kroki[] = {
        {"opened", [](EdycjaWspolnikow&) { return true; }, 0},
        {"next", [](EdycjaWspolnikow& w) { return w.nastepny(); }, 1},
        {"back", [](EdycjaWspolnikow& w) { return w.poprzedni(); }, 0},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.opis);
        // A step that fails ends the test, as the checks below would otherwise compare the wrong
        // partner's table.
        ASSERT_TRUE(k.przejdz(*e));
        EXPECT_EQ(e->Pole[EdycjaWspolnikow::PESEL]->pobierzDana().jakoTekst(), pesele[k.wiersz]);
        sprawdzTabele(*e, wakacje[k.wiersz], 1);
        EXPECT_FALSE(e->SaZmiany());
    }
    e->destroy();
}

// The partner a co-operating person belongs to is loaded after the title code has shown or
// hidden its button: the stored choice is held whatever the code, shown only for a
// co-operating person's code, and a save without changes keeps it.
TEST_F(ZakladkaZUS, AStoredPartnerOfACooperatingPersonIsKept)
{
    firma("", 1);
    struct Przypadek {
        const char* kod;
        bool widoczny;
    };
    // Both rows store the same partner's PESEL and differ in the code, so a choice dropped along
    // with hiding the button would show in the second case.
    for (const Przypadek& p : {Przypadek{"051100", true}, Przypadek{"051000", false}}) {
        SCOPED_TRACE(p.kod);
        const long rekord = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                          {"IMIE", Wartosc("Anna")},
                                          {"PESEL", Wartosc(PESEL_KOWALSKIEJ)},
                                          {"KOD_T_UB", Wartosc(p.kod)},
                                          {"WSP_PESEL", Wartosc("02070803628")}});
        testy::SkryptowanyRozmowca rozmowca;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, rekord);
        ASSERT_TRUE(e);
        PoleEdycyjne* wspolnik = e->Pole[338];
        ASSERT_NE(wspolnik, nullptr);
        EXPECT_EQ(wspolnik->pobierzDana().jakoTekst(), "02070803628");
        EXPECT_EQ(wspolnik->isHidden(), !p.widoczny);
        EXPECT_EQ(wspolnik->isEnabled(), p.widoczny);
        EXPECT_FALSE(e->SaZmiany());
        // Nothing was changed, yet the save must still write the partner back, also from a field
        // that is hidden and disabled.
        EXPECT_TRUE(e->zapisz());
        testy::przetworzZdarzenia();
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        // The second pass works on the second row, so the record is found by its number.
        biezacyObszar().idzDo(static_cast<std::uint32_t>(rekord));
        EXPECT_EQ(ALLTRIM(biezacyObszar().pole("WSP_PESEL").jakoTekst()), "02070803628");
        ZAMKNIJZBIOR();
    }
}

} // namespace

} // namespace testy_zakladka_z_u_s
