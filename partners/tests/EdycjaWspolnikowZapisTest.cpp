// Saving the owner editor over a temporary data root: every cell of the form's matrix
// saved and loaded back unchanged, the checks before saving each refusing, a row or a
// company row held by another process, the company row of the year among the rows of
// other years, the tax-office question, the buttons that save first, and the handlers.

#include "EdycjaWspolnikow.h"

#include "EdycjaFirmy.h"
#include "Firma.h"
#include "GrupaZakladek.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "KomorkiWspolnika.h"
#include "ObszarRoboczy.h"
#include "OtwieranieZbiorow.h"
#include "PolaIdentyfikatorow.h"
#include "PolaUbezpieczen.h"
#include "PoleDaty.h"
#include "PoleTekstowe.h"
#include "PoleUdzialuWspolnika.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "UszkodzeniaZnacznika.h"
#include "WspolnicyTestowe.h"
#include "ZapisWspolnikaZabity.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace testy_edycja_wspolnikow_zapis {

using namespace jx;

namespace {

using testy::InneStanowisko;
using Z = ZmiennePubliczne;
using Wiersz = std::vector<std::pair<std::string, Wartosc>>;

// Expected once the owner's row is already on disk: only the company half of the save is refused,
// so zapiszRekord() still returns true when this message is shown.
const char* const TEKST_BLOKADY_FIRMY =
    "Nie można zapisać zmian w danych firmy: wiersz firmy jest w tej chwili edytowany na innym stanowisku. "
    "Dane właściciela zostały zapisane, a dane firmy pozostały bez zmian.";
// Texts are compared in full, so a change of wording in the program has to be repeated here. The
// tests answer this question both ways: a no leaves the company row as it was, a yes writes the
// office into the row of the accounting year.
const char* const PYTANIE_O_URZAD =
    "Zmieniono urząd skarbowy. Czy chcesz zmienić urząd skarbowy również w danych firmy?";

// A value as text, for comparing what a field shows before a save and after loading.
std::string opis(const Wartosc& w)
{
    // The texts are chosen so that kinds of value stay apart: NIL, an empty text and an empty date
    // give NIL, "" and {} and never pass for each other in a comparison.
    if (w.jestNil()) return "NIL";
    // Only trailing blanks go, because a table column pads its text to the full width. Leading
    // blanks stay and count: month marks such as eleven blanks and a T come out with all eleven
    // blanks in front.
    if (w.jestTekstem()) return "\"" + RTRIM(w.tekst()) + "\"";
    if (w.jestLogiczna()) return w.logiczna() ? ".T." : ".F.";
    if (w.jestData()) return w.data().pusta() ? "{}" : w.data().iso();
    if (w.jestLiczba()) {
        // A whole number prints without a decimal part, so a stored 0 is expected as "0" and
        // 4694.40 as "4694.4".
        std::ostringstream o;
        o << w.liczba();
        return o.str();
    }
    if (w.jestTablica()) {
        // Elements are described recursively and each is followed by a comma, so an array of 1 and
        // 2 gives {1,2,}. Both sides of a comparison pass through here, so the last comma does no
        // harm.
        std::string t = "{";
        for (const Wartosc& e : *w.tablica())
            t += opis(e) + ",";
        return t + "}";
    }
    // A value of another kind, such as an object, is not looked into: two of them compare as
    // equal.
    return "?";
}

// Gives each test its own root folder and year 2026, and the helpers to build the year's WSPOLNIK
// and FIRMA files and read them back. The program finds its data through process-wide state
// (public variables, the table pool, the section folder), so SetUp points that state at the folder
// and TearDown undoes it before the folder disappears.
class ZapisWspolnika : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder of its own.
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash is part of the value: rok() and tabelaFirmy() build folder names by
        // plain concatenation, root and then year.
        korzen = tmp.path().toStdString() + "/";
        Z::ustaw("KatalogKorzenia", korzen);
        SekcjaSieciowa::ustawKatalog(korzen);
        zainstalujOtwieranieTabel();
        EdycjaWspolnikow::zapomnijKlase();
        // Comes last because it creates the year's folder and WSPOLNIK under the root set above.
        // Tests that need another year call rok() again.
        rok(2026);
    }
    void TearDown() override
    {
        // A destroyed editor goes away only when events are processed. That has to happen while
        // the tables and public variables it may still use are there, hence before the lines
        // below.
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        // The pool must let go of its files before the temporary folder is removed, which happens
        // later, when the member tmp is destroyed.
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        Z::wyczysc();
    }

    // The accounting year: its folder with WSPOLNIK, emptied when asked.
    void rok(int r, bool pustyWspolnik = false)
    {
        // Tables left open would still belong to the previous year's folder, and the files could
        // not be deleted and created anew below.
        PULAZBIOROW().zamknijWszystkie();
        const std::string katalog = korzen + std::to_string(r) + "/";
        QDir().mkpath(QString::fromStdString(katalog));
        // The deletion comes before the existence check, so an emptied year falls into the
        // creation branch below and its next row gets record number 1.
        if (pustyWspolnik) usunTabele("WSPOLNIK", r);
        Z::ustaw("KatalogDanych", katalog);
        Z::ustaw("RokKsiegowy", r);
        // The accounting month is set to March on each call, whatever a test had chosen before.
        // Code that needs another month has to set it after rok().
        Z::ustaw("MiesiacKsiegowy", 3);
        // An existing table is kept, so a second call for the same year, such as the one after the
        // FIRMA files are written, does not lose rows already added.
        if (!std::filesystem::exists(plik("WSPOLNIK", r))) {
            ASSERT_TRUE(XDLCREATE(katalog + "WSPOLNIK", "WSPOLNIK"));
        }
    }

    // Removes each file whose name without extension is the table's, so files kept beside the .DBF
    // go with it and a new table does not meet the old one's companions. The year's folder must
    // exist, since the directory iterator throws otherwise; both callers create it first.
    void usunTabele(const std::string& tabela, int r)
    {
        for (const auto& f : std::filesystem::directory_iterator(plik(tabela, r).parent_path()))
            if (f.path().stem() == tabela) std::filesystem::remove(f.path());
    }

    std::filesystem::path plik(const std::string& tabela, int r) const
    {
        // The path is root, year, table: for FIRMA of 2026 it ends in 2026/FIRMA.DBF. The year is
        // an argument, not the accounting year, so a test can look into other years' files.
        return std::filesystem::path(korzen) / std::to_string(r) / (tabela + ".DBF");
    }

    // A company of the given form of taxation in oFirma.
    void firma(const char* kolumnaFormy = "", int wspolnikow = 1, const char* formaPrawna = "F")
    {
        auto f = std::make_shared<Firma>();
        // At most one of the three flags becomes true, the one whose column name was passed. The
        // default empty name matches none, so the company has no special form of taxation.
        for (const char* k : {"RYCZALT", "KARTA_POD", "BEZ_F_OPD"})
            f->ustawPole(k, Wartosc(k == std::string(kolumnaFormy)));
        f->ustawPole("FORMA_PRAW", Wartosc(formaPrawna));
        // Both counts get the same number, so the partners all count as natural persons. One
        // partner gives the form its suspension fields and start date; two take them away.
        f->IloscWspolnikow = f->IloscOsobFizycznych = wspolnikow;
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }

    // The year's FIRMA file with the given rows; with a ROK column when asked, as a table
    // that holds the rows of several years has it.
    void tabelaFirmy(int r, const std::vector<Wiersz>& wiersze, bool zKolumnaRoku = false)
    {
        // The old FIRMA file is replaced below, so nothing in the pool may still hold it open.
        PULAZBIOROW().zamknijWszystkie();
        // The columns are copied from the program's own catalogue, so the test table follows the
        // catalogue when it changes; only ROK is added by hand, at the end.
        std::vector<PoleTabeli> pola = Katalog::tabela("FIRMA")->pola;
        if (zKolumnaRoku) pola.push_back({"ROK", 'N', 4, 0});
        QDir().mkpath(QString::fromStdString(korzen + std::to_string(r)));
        usunTabele("FIRMA", r);
        TabelaDbf::utworz(plik("FIRMA", r), pola);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik("FIRMA", r)));
        for (const Wiersz& w : wiersze) {
            o.dopisz();
            // Set before the caller's columns, so a row that names its own NIP overrides this one.
            o.ustawPole("NIP", Wartosc(testy::kNipFirmy)); // the company its markers prove
            for (const auto& [k, v] : w)
                o.ustawPole(k, v);
            o.zapisz();
            // The row is stored first and its lock released after, so nothing here still holds it
            // when a test lets another workstation lock it.
            o.odblokujRekordy();
        }
        // Closed again, so that the editor opens the new file itself and a later call can replace
        // it.
        PULAZBIOROW().zamknijWszystkie();
    }

    // A row of the year's WSPOLNIK; its record number.
    long dopiszWiersz(Wiersz kolumny, bool wlasciciel = true)
    {
        // An owner gets a 100 % share in each month, UDZIAL01 to UDZIAL12. These pairs are added
        // after the caller's and written in order, so they win over a share passed in the row.
        if (wlasciciel)
            for (int m = 1; m <= 12; ++m)
                kolumny.emplace_back("UDZIAL" + STRZERO(m, 2), Wartosc(100.0));
        // The table is opened by bare name, so the row goes to the accounting year set by the last
        // rok(). A failure here is recorded but does not stop the helper.
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        for (const auto& [k, w] : kolumny)
            o.ustawPole(k, w);
        o.zapisz();
        // Read while the new row is still current; after the table is closed there is no position
        // to ask. The number counts from 1 and is what the editor is opened with.
        const long numer = static_cast<long>(o.numerRekordu());
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        return numer;
    }

    // The columns of every row of a table file, texts trimmed.
    std::vector<std::vector<std::string>> kolumny(const std::filesystem::path& p, std::vector<std::string> nazwy)
    {
        std::vector<std::vector<std::string>> w;
        // Opens the file under a number of its own and closes just that one at the end, so a test
        // can look at the table while an editor is still open.
        const int numer = PULAZBIOROW().otworz(p);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(numer);
        // Rows are collected in file order from the first to the end, so the element at index i is
        // record i + 1. wierszWspolnika() relies on that to find a row by its number. A column the
        // table lacks gives "-", which differs from an empty one.
        for (o.naPoczatek(); !o.eof(); o.pomin(1)) {
            std::vector<std::string> wiersz;
            for (const std::string& k : nazwy)
                wiersz.push_back(o.maPole(k) ? opis(o.pole(k)) : "-");
            w.push_back(wiersz);
        }
        PULAZBIOROW().zamknij(numer);
        return w;
    }
    std::vector<std::string> wierszWspolnika(long numer, std::vector<std::string> nazwy)
    {
        // The file read is that of the current accounting year: after rok(2023) the same call
        // looks into the 2023 table.
        const auto w = kolumny(plik("WSPOLNIK", Z::pobierz("RokKsiegowy").jakoLiczba()), std::move(nazwy));
        // Record 1 is element 0. A number outside the table, such as the 0 of an unsaved partner,
        // gives an empty list, so the caller's comparison fails instead of reading past the end.
        return numer >= 1 && static_cast<std::size_t>(numer) <= w.size() ? w[static_cast<std::size_t>(numer - 1)]
                                                                         : std::vector<std::string>{};
    }

    // The fields the checks ask for, filled as a user would.
    static void wypelnijWymagane(EdycjaWspolnikow& e)
    {
        // These three are all that must be typed for a new form to pass the checks. The other
        // checked fields, such as the insurance title code, are left at what the form starts with,
        // and the cases below then spoil one thing at a time.
        e.Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
        e.Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
        e.Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("44051401359"));
    }

    // Deletes the folder and all the tables in it when the fixture is destroyed, after TearDown
    // has closed them.
    QTemporaryDir tmp;
    std::string korzen;
};

// ---- the matrix: save, then load, is the identity ----

// A value for the field of slot n other than what a new row starts with, that the checks
// accept.
void ustawInnaWartosc(EdycjaWspolnikow& e, int n)
{
    // The slot must exist, as the pointer is used without a check. A fixed value is looked up
    // first; failing that, the kind of field decides. A field of none of the listed kinds is left
    // alone.
    PoleEdycyjne* p = e.Pole[static_cast<std::size_t>(n)];
    // Slots whose content is checked or depends on another slot need chosen values. The date in
    // slot 5, 14 May 1944, is the one the PESEL 44051401359 encodes in 44 05 14. Slot 336 ticks
    // the simplified advance, so 337 needs an amount above zero and 161 must be 1, monthly. The
    // code 057000 is a business owner's and has six digits, so it raises no question.
    static const std::map<int, Wartosc> stale = {
        {1, Wartosc("1435")},
        {3, Wartosc("Nowak")},
        {4, Wartosc("Jan")},
        {5, Wartosc(Data(1944, 5, 14))},
        {6, Wartosc("1234563218")},
        {7, Wartosc("PL")},
        {8, Wartosc("MAZOWIECKIE")},
        {15, Wartosc("00-950")},
        {17, Wartosc("15101000712222123456321800")},
        {127, Wartosc("44051401359")},
        {157, Wartosc("057000")},
        {159, Wartosc("88600000020260011234563218")},
        {161, Wartosc(1)},
        {238, Wartosc("5260250274")},
        {302, Wartosc("7740001454")},
        {336, Wartosc(true)},
        {337, Wartosc(1234.0)},
        {333, Wartosc(true)},
        {331, Wartosc(true)},
        {166, Wartosc("1234563218")},
        {168, Wartosc("44051401359")},
    };
    // A fixed value wins over the rule for the field's kind, for instance for slot 337, which
    // needs a known amount, and for 331 and 333, which must end up ticked.
    if (const auto s = stale.find(n); s != stale.end()) {
        p->ustawDana(s->second);
        return;
    }
    if (auto* miesiace = dynamic_cast<PrzyciskMiesiecy*>(p)) {
        // Holidays in December alone (allowed in every year from 2024); suspension in spring.
        if (n == 334) {
            miesiace->ustawMiesiac(12, true);
        } else {
            // Suspended months bring up a question only where the ZUS table has a base for them. A
            // new form saved by the matrix test has none, so March and April pass without one.
            miesiace->ustawMiesiac(3, true);
            miesiace->ustawMiesiac(4, true);
        }
    } else if (auto* lista = dynamic_cast<PoleZwijane*>(p)) {
        // The last position is picked as the one least likely to be the starting choice. A list
        // without positions is left as it is, since there would be no item to read.
        if (lista->iloscPozycji() > 0)
            lista->ustawZawartosc(lista->lista()->itemText(lista->iloscPozycji() - 1).toStdString());
        // The user's pick of a return form opens and closes its reliefs.
        if (n == 88) e.zmianaRozliczeniaPodatkuDochodowego();
    } else if (auto* zaznaczenie = dynamic_cast<PoleZaznaczenia*>(p)) {
        // A relief the return form closes cannot be ticked by the user.
        if ((n == 313 || n == 174 || n == 87) && !zaznaczenie->isEnabled()) return;
        // Inverting the current state gives a change whichever way the form starts, which a fixed
        // value would not.
        zaznaczenie->ustawDana(Wartosc(!zaznaczenie->pobierzDana().jakoLogiczna()));
    } else if (dynamic_cast<PoleZlotowki*>(p) != nullptr) {
        // Shares stay within 100 %.
        p->ustawDana(Wartosc(10 + n % 80 + 0.5));
    } else if (dynamic_cast<PoleDaty*>(p) != nullptr) {
        // The remainders keep the month in 1 to 12 and the day in 1 to 28, so the date is valid
        // for any slot. Slot 158 gives month 1 + 2 and day 1 + 18, so 19 March 2020.
        p->ustawDana(Wartosc(Data(2020, 1 + n % 12, 1 + n % 28)));
    } else if (dynamic_cast<PoleTekstowe*>(p) != nullptr) {
        // The slot number is part of the text, T171 in slot 171, so two fields whose columns were
        // swapped would show up as a difference.
        p->ustawDana(Wartosc("T" + std::to_string(n)));
    }
}

std::map<int, std::string> pokazane(const EdycjaWspolnikow& e)
{
    // Reads what the fields show, not what the table holds. A slot the form does not have gets no
    // entry, so the keys also tell which slots exist.
    std::map<int, std::string> w;
    for (int n = 1; n <= LICZBA_SLOTOW; ++n)
        if (const PoleEdycyjne* p = e.Pole[static_cast<std::size_t>(n)]) w[n] = opis(p->pobierzDana());
    return w;
}

} // namespace

// For each distinct form a new partner is filled in, saved and closed, then opened again by record
// number in a second editor. What the first showed before the save must be what the second shows
// after loading.
TEST_F(ZapisWspolnika, EveryCellOfTheFormSavedAndLoadedBackShowsTheSameAndHasNoChanges)
{
    // The form reads a cell only through its facts: the slots that exist and are locked,
    // the year, the legal form, the partners and the forms of taxation. Cells whose facts
    // build the same form (a month that changes no slot, PIT-5P from 2022 ...) share one
    // round trip.
    std::set<std::string> formy;
    // Counts the cells met, including those skipped as repeats, so the total at the end proves the
    // whole matrix was walked.
    int komorek = 0;
    for (const testy::Komorka& k : testy::wszystkieKomorki()) {
        SCOPED_TRACE(k.opis());
        ++komorek;
        {
            // The key spells out the facts the form is built from: year, legal form, partners, one
            // letter for each form of taxation, then the slots, with z after a locked one. A sole
            // owner on PKPiR in 2026 starts 2026F1K: if the legal form is F. Two cells with the
            // same key would build the same form.
            const FaktyFormy f = testy::faktyKomorki(k);
            std::string klucz = std::to_string(f.rok) + f.formaPrawna + std::to_string(f.iloscWspolnikow) +
                                (f.pkpir ? "K" : "") + (f.ryczalt ? "R" : "") + (f.kartaPodatkowa ? "C" : "") +
                                (f.powrotNaPKPiR ? "P" : "") + ":";
            for (int n : istniejaceSloty(f))
                klucz += std::to_string(n) + (slotZablokowany(n, f) ? "z," : ",");
            // insert() reports false for a key already present; that form has had its round trip,
            // so the loop goes to the next cell.
            if (!formy.insert(klucz).second) continue;
        }
        // The year's WSPOLNIK is emptied, so the row saved below is the table's only one.
        rok(k.rok, true);
        // The company row of the year holds the tax office the form gets: no question.
        tabelaFirmy(k.rok, {{{"URZADSKARB", Wartosc("1435")}}});
        // Taken again after rok(), which has just set the year and put the month at March, and
        // before the editor opens, so the form is built from this cell.
        const FaktyFormy fakty = testy::faktyKomorki(k);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        // Slots are filled in ascending order, which matters for the reliefs 174 and 313: by then
        // slot 88 has been chosen and its handler has opened or closed them, so their isEnabled()
        // is up to date.
        for (int n = 1; n <= LICZBA_SLOTOW; ++n)
            // The automatic health computation is a switch of the open form, never stored.
            if (e->Pole[static_cast<std::size_t>(n)] != nullptr && !slotZablokowany(n, fakty) && n != 314)
                ustawInnaWartosc(*e, n);
        // Taken after the last field is set, since a handler run for one slot can change others
        // that were filled earlier.
        const auto przedZapisem = pokazane(*e);
        {
            // No question or failure is scripted: with these values the save is expected to go
            // through without showing anything.
            testy::SkryptowanyRozmowca r;
            ASSERT_TRUE(e->zapiszRekord());
        }
        // The save gives the new row its number. It is copied now because the editor is destroyed
        // next, and it is all that the second editor gets from the first.
        const long numer = e->Rekord;
        EXPECT_GT(numer, 0);
        e->destroy();
        testy::przetworzZdarzenia();

        // Called for what it sets up, not for its result: the second editor must be opened for the
        // same cell as the first.
        testy::faktyKomorki(k);
        QPointer<EdycjaWspolnikow> wczytany = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
        ASSERT_TRUE(wczytany);
        const auto poWczytaniu = pokazane(*wczytany);
        // Driven by the slots shown before the save. A slot missing after loading makes at()
        // throw, so a form that came back with fewer fields cannot pass unnoticed.
        for (const auto& [n, wartosc] : przedZapisem)
            EXPECT_EQ(poWczytaniu.at(n), wartosc) << "slot " << n;
        // A freshly loaded editor must compare equal with its own row; otherwise closing it
        // untouched would ask about dropping changes.
        EXPECT_FALSE(wczytany->SaZmiany());
        wczytany->destroy();
        testy::przetworzZdarzenia();
    }
    // The product is 2048, the number of combinations along the axes of the matrix. An added or
    // lost value on one axis changes it, and this line has to follow.
    EXPECT_EQ(komorek, 4 * 2 * 2 * 2 * 8 * 2 * 2 * 2);
    // Guards the skipping itself: if the key lost most of its parts, nearly every cell would count
    // as a repeat and the test would pass having tried very little.
    EXPECT_GT(formy.size(), 100u);
}

// ---- the checks before saving ----

TEST_F(ZapisWspolnika, EachCheckRefusesWithItsMessageOnItsFieldAndWritesNothing)
{
    // A message the check shows: a question with its answer, or a failure.
    struct Komunikat {
        // Decides which of the two expectations is scripted. For a failure there is nothing to
        // answer, so tak is then ignored.
        bool pytanie;
        bool tak;
        std::string tekst;
    };
    auto nie = [](std::string t) { return Komunikat{true, false, std::move(t)}; };
    auto tak = [](std::string t) { return Komunikat{true, true, std::move(t)}; };
    auto blad = [](std::string t) { return Komunikat{false, false, std::move(t)}; };
    auto pytanieOKodzie = [](const std::string& kod) {
        return "Pole kodu tytułu ubezpieczenia ma wartość " + kod +
               ". Proszę sprawdzić czy wartość jest wpisana prawidłowo. Powinien zostać użyty kod osoby prowadzącej "
               "działalność gospodarczą np. 0510, 0570, 0590.";
    };
    // The year 2026 is part of the text, so this message fits only cases run in 2026.
    auto zawieszenie = [](const std::string& miesiac, const char* skladka) {
        return "Działalność jest zawieszona w miesiącu " + miesiac + " 2026 i naliczono podstawę składki " + skladka +
               ". Czy mimo to chcesz kontynuować?";
    };
    // The ZUS table with bases in March (social and health) and May (health only).
    auto tabelaZPodstawami = [](EdycjaWspolnikow& e) {
        // The array of months counts from 0: index 2 is March and index 4 is May. March has both
        // bases and can bring up two questions, May only the one about health.
        ZusWspolnika zus;
        zus.miesiace[2].podstawa = 4694.40;
        zus.miesiace[2].podstawaZdrowotna = 5129.51;
        zus.miesiace[4].podstawaZdrowotna = 5129.51;
        const TablicaPtr tabela = zus.toArray().tablica();
        // The contents are replaced inside the editor's own array instead of giving it a new one,
        // so other holders of the same array see the bases too.
        e.aTabelaZUS->assign(tabela->begin(), tabela->end());
    };
    // A slot that is missing or is not a month button fails here. The assertion leaves only this
    // lambda, so the case itself runs on without the months chosen.
    auto miesiace = [](EdycjaWspolnikow& e, int slot, std::initializer_list<int> m) {
        auto* przycisk = e.Pole.jako<PrzyciskMiesiecy>(static_cast<std::size_t>(slot));
        ASSERT_NE(przycisk, nullptr);
        for (int n : m)
            przycisk->ustawMiesiac(n, true);
    };
    // One thing typed wrong and what must follow from it: the messages in the order the checks
    // raise them, the field reported and the tab shown. Each case starts from a form that would
    // otherwise save.
    struct Przypadek {
        const char* opis;
        int rok;
        std::function<void(EdycjaWspolnikow&)> zmiana; // what the user typed wrong
        std::vector<Komunikat> komunikaty;
        int pole;     // the field the report names; 0 for a question or the field's own report
        int zakladka; // the tab brought to the front; 0: left as it was
    };
    const Przypadek przypadki[] = {
        {"a share above 100 % in the share field",
         2026,
         [](EdycjaWspolnikow& e) {
             // The share of 120 % holds from 1 January, so January is the first month over the
             // limit and the one the message names.
             e.oPoleUdzialu->ustawListe({{Data(2026, 1, 1), 120.0}});
         },
         {blad("Wielkość udziału wspólnika w miesiącu styczeń nie może przekraczać 100%")},
         0,
         0},
        {"a rental share above 100 %, the first such month",
         2022,
         [](EdycjaWspolnikow& e) {
             // The rental shares start at slot 89 for January, so 91 is March and 93 is May.
             // January at exactly 100 passes, March at 100.01 is the first above the limit, and
             // the larger 120 in May is not reached.
             e.Pole[89]->ustawDana(Wartosc(100.0));
             e.Pole[91]->ustawDana(Wartosc(100.01));
             e.Pole[93]->ustawDana(Wartosc(120.0));
         },
         {blad("Wielkość udziału w najmie w miesiącu marzec nie może przekraczać 100%")},
         91,
         6},
        {"no surname (and no PESEL either: the surname comes first)",
         2026,
         [](EdycjaWspolnikow& e) {
             // A surname of blanks counts as empty. The PESEL is emptied too, to show that the
             // checks stop at the first fault and report only the surname.
             e.Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("  "));
             e.Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc(""));
         },
         {blad("Pole nazwiska nie zostało wypełnione")},
         EdycjaWspolnikow::NAZWISKO,
         1},
        {"no first name",
         2026,
         [](EdycjaWspolnikow& e) { e.Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("")); },
         {blad("Pole pierwszego imienia nie zostało wypełnione")},
         EdycjaWspolnikow::IMIE,
         1},
        {"no PESEL",
         2026,
         [](EdycjaWspolnikow& e) { e.Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("")); },
         {blad("Pole PESELu nie zostało wypełnione. Pole to będzie używane do jednoznacznego identyfikowania danych "
               "osoby. Jeżeli nie chcesz lub nie możesz podać numeru PESEL, podaj unikatową dla tej osoby wartość.")},
         EdycjaWspolnikow::PESEL,
         1},
        {"no insurance title code",
         2026,
         [](EdycjaWspolnikow& e) { e.Pole[157]->ustawDana(Wartosc("")); },
         {blad("Pole kodu tytułu ubezpieczenia nie zostało wypełnione.")},
         157,
         3},
        {"a code not of a business owner, answered no",
         2026,
         [](EdycjaWspolnikow& e) { e.Pole[157]->ustawDana(Wartosc("011000")); },
         {nie(pytanieOKodzie("011000"))},
         0,
         3},
        {"a code answered yes goes on to the field's own check",
         2026,
         [](EdycjaWspolnikow& e) { e.Pole[157]->ustawDana(Wartosc("0110")); },
         {tak(pytanieOKodzie("0110")), blad(PoleKoduTytuluUbezpieczenia::TEKST_NIEPRAWIDLOWEGO)},
         0,
         3},
        {"a business owner's code the field does not accept",
         2026,
         [](EdycjaWspolnikow& e) { e.Pole[157]->ustawDana(Wartosc("0510")); },
         {blad(PoleKoduTytuluUbezpieczenia::TEKST_NIEPRAWIDLOWEGO)},
         0,
         3},
        {"suspended months with bases: social then health in March, health in May answered no",
         2026,
         [&](EdycjaWspolnikow& e) {
             // The suspended months are March, May and July. March asks about the social and then
             // the health base, May about health alone, and July, with no base, would ask nothing.
             // The two yes answers let the checks go on; the no at May ends the save.
             tabelaZPodstawami(e);
             e.Pole[331]->ustawDana(Wartosc(true));
             miesiace(e, 332, {3, 5, 7});
         },
         {tak(zawieszenie("marzec", "społecznej")), tak(zawieszenie("marzec", "zdrowotnej")),
          nie(zawieszenie("maj", "zdrowotnej"))},
         0,
         3},
        {"holidays in two months, in any year before the 2024 rule",
         2024,
         [&](EdycjaWspolnikow& e) {
             // June and July 2024 break both holiday rules, more than one month and before
             // December. The expected message shows that the number of months is checked first.
             e.Pole[333]->ustawDana(Wartosc(true));
             miesiace(e, 334, {6, 7});
         },
         {blad("Wakacje składkowe mogą przysługiwać tylko jeden raz w trakcie roku")},
         334,
         3},
        {"holidays of 2024 before December",
         2024,
         [&](EdycjaWspolnikow& e) {
             // A single month satisfies the first rule, so this case reaches the second: in 2024
             // June comes before the first month allowed.
             e.Pole[333]->ustawDana(Wartosc(true));
             miesiace(e, 334, {6});
         },
         {blad("Wakacje składkowe przysługują od grudnia 2024 roku")},
         334,
         3},
        {"the simplified advance ticked without its amount, even when quarterly",
         2026,
         [](EdycjaWspolnikow& e) {
             // Both faults of the simplified advance are present, no amount and quarterly advances
             // (161 set to 2). The missing amount is the one reported, so it is checked before the
             // period.
             e.Pole[336]->ustawDana(Wartosc(true));
             e.Pole[337]->ustawDana(Wartosc(0.0));
             e.Pole[161]->ustawDana(Wartosc(2));
         },
         {blad("Proszę wprowadzić kwotę zaliczki uproszczonej")},
         337,
         4},
        {"the simplified advance with quarterly advances",
         2026,
         [](EdycjaWspolnikow& e) {
             // With an amount of 500 the previous check is satisfied and only the quarterly period
             // is left to refuse.
             e.Pole[336]->ustawDana(Wartosc(true));
             e.Pole[337]->ustawDana(Wartosc(500.0));
             e.Pole[161]->ustawDana(Wartosc(2));
         },
         {blad("Zaliczka uproszczona dostępna jest tylko w rozliczaniu miesięcznym")},
         336,
         4},
    };
    // Each case gets an emptied table and a new editor, so neither a row nor a setting from the
    // previous one can decide its result.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        rok(p.rok, true);
        firma();
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        wypelnijWymagane(*e);
        // Tab 7 is brought to the front first, and no case expects a jump to it. A check that
        // switches tabs is therefore visible, and a case with 0 must find tab 7 still in front.
        e->oGrupaZakladek->UstawAktywna(7);
        p.zmiana(*e);
        {
            // The expectations are queued before the save in the order of the case's list, since
            // the answers have to be ready when the checks ask.
            testy::SkryptowanyRozmowca r;
            for (const Komunikat& k : p.komunikaty) {
                if (k.pytanie)
                    r.oczekujPytania(k.tekst, k.tak);
                else
                    r.oczekujNiepowodzenia(k.tekst);
            }
            EXPECT_FALSE(e->zapisz());
        }
        // The table was emptied for this case, so no rows at all means the refused save did not
        // even add an empty one.
        EXPECT_TRUE(kolumny(plik("WSPOLNIK", p.rok), {"NAZWISKO"}).empty()) << "nothing is written";
        ASSERT_TRUE(e) << "the editor stays open";
        EXPECT_EQ(e->ostatnieNieprawidlowePole(), p.pole);
        // A zakladka of 0 stands for the tab selected above, so it is replaced by 7 before the
        // comparison.
        EXPECT_EQ(e->oGrupaZakladek->currentWidget(), e->oGrupaZakladek->Zakladka(p.zakladka == 0 ? 7 : p.zakladka));
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(ZapisWspolnika, WhatTheChecksLetThrough)
{
    // Each case saves: questions answered yes, or nothing asked at all.
    struct Przypadek {
        // The counterpart of the refusals: values just inside a limit, or settings that look wrong
        // but belong to something unticked. The only messages allowed are the listed questions.
        const char* opis;
        int rok;
        int wspolnikow;
        std::function<void(EdycjaWspolnikow&)> zmiana;
        std::vector<std::string> pytania; // each answered yes
    };
    auto miesiace = [](EdycjaWspolnikow& e, int slot, std::initializer_list<int> m) {
        for (int n : m)
            e.Pole.jako<PrzyciskMiesiecy>(static_cast<std::size_t>(slot))->ustawMiesiac(n, true);
    };
    auto zBazami = [](EdycjaWspolnikow& e) {
        ZusWspolnika zus;
        // All twelve months get both bases, so a question about suspension would come up for any
        // month if the tick or the month choice were ignored.
        for (auto& m : zus.miesiace) {
            m.podstawa = 4694.40;
            m.podstawaZdrowotna = 5129.51;
        }
        const TablicaPtr tabela = zus.toArray().tablica();
        e.aTabelaZUS->assign(tabela->begin(), tabela->end());
    };
    const Przypadek przypadki[] = {
        {"rental shares of exactly 100 %",
         2022,
         1,
         [](EdycjaWspolnikow& e) {
             // Slot 88 + m is month m, so this fills 89 to 100 with the limit itself, which must
             // still be accepted.
             for (int m = 1; m <= 12; ++m)
                 e.Pole[static_cast<std::size_t>(88 + m)]->ustawDana(Wartosc(100.0));
         },
         {}},
        {"the business owner's code",
         2026,
         1,
         [](EdycjaWspolnikow& e) { e.Pole[157]->ustawDana(Wartosc("051000")); },
         {}},
        {"another code answered yes and six digits",
         2026,
         1,
         [](EdycjaWspolnikow& e) { e.Pole[157]->ustawDana(Wartosc("011000")); },
         {"Pole kodu tytułu ubezpieczenia ma wartość 011000. Proszę sprawdzić czy wartość jest wpisana prawidłowo. "
          "Powinien zostać użyty kod osoby prowadzącej działalność gospodarczą np. 0510, 0570, 0590."}},
        {"suspension ticked without a month: no question",
         2026,
         1,
         [&](EdycjaWspolnikow& e) {
             // The box is ticked but no month is chosen, so there is no suspended month to compare
             // the bases with.
             zBazami(e);
             e.Pole[331]->ustawDana(Wartosc(true));
         },
         {}},
        {"bases in every month, suspension unticked: no question",
         2026,
         1,
         [&](EdycjaWspolnikow& e) {
             // The reverse of the case above: March is chosen under a box left unticked, so the
             // choice must not count.
             zBazami(e);
             miesiace(e, 332, {3});
         },
         {}},
        {"holidays of 2025 in June alone",
         2025,
         1,
         [&](EdycjaWspolnikow& e) {
             // The same single month that is refused for 2024 passes here, because the start in
             // December binds only 2024.
             e.Pole[333]->ustawDana(Wartosc(true));
             miesiace(e, 334, {6});
         },
         {}},
        {"holidays of 2024 in December alone",
         2024,
         1,
         [&](EdycjaWspolnikow& e) {
             e.Pole[333]->ustawDana(Wartosc(true));
             miesiace(e, 334, {12});
         },
         {}},
        {"holiday months left chosen under an unticked box",
         2024,
         1,
         [&](EdycjaWspolnikow& e) {
             // Two months, both before December, would break both holiday rules of 2024; with slot
             // 333 unticked neither is checked.
             miesiace(e, 334, {3, 4});
         },
         {}},
        {"two partners: no suspension fields, so no question",
         2026,
         2,
         [&](EdycjaWspolnikow& e) {
             zBazami(e);
             e.oPoleUdzialu->ustawListe({{Data(2026, 1, 1), 50.0}});
         },
         {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        rok(p.rok, true);
        // A company row is provided with no tax office filled in, so it holds nothing that differs
        // from the untouched office of the new form.
        tabelaFirmy(p.rok, {{{"FORMA_PRAW", Wartosc("F")}}});
        firma("", p.wspolnikow);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        wypelnijWymagane(*e);
        // The suspension slot exists for a sole owner only, which is why the case with two
        // partners can have bases and no question.
        EXPECT_EQ(e->Pole[331] == nullptr, p.wspolnikow > 1);
        p.zmiana(*e);
        {
            testy::SkryptowanyRozmowca r;
            for (const std::string& pytanie : p.pytania)
                r.oczekujPytania(pytanie, true);
            // After a successful zapisz() the editor is not destroyed by hand, as it is after a
            // refusal. From here on the case looks only at the file.
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_EQ(kolumny(plik("WSPOLNIK", p.rok), {"NAZWISKO"}).size(), 1u);
        testy::przetworzZdarzenia();
    }
}

TEST_F(ZapisWspolnika, TheSimplifiedAdvanceUntickedIsNotCheckedAndStoresZero)
{
    firma();
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(e);
    wypelnijWymagane(*e);
    // With the box unticked, both the amount and the quarterly period, which would be refused next
    // to a tick, must be let through.
    e->Pole[336]->ustawDana(Wartosc(false));
    e->Pole[337]->ustawDana(Wartosc(800.0));
    e->Pole[161]->ustawDana(Wartosc(2));
    e->Pole[169]->ustawDana(Wartosc(3));
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
    }
    // The amount of 800 is not kept: the column gets 0. The other two show how a list choice is
    // stored, as one less than its position, so 2 becomes 1 and 3 becomes 2.
    EXPECT_EQ(kolumny(plik("WSPOLNIK", 2026), {"ZAL_UPR", "POD_OKRES", "Z_RDOK"}),
              (std::vector<std::vector<std::string>>{{"0", "1", "2"}}))
        << "Kwartalne is stored as 1, Paszport as 2";
}

// ---- locks ----

TEST_F(ZapisWspolnika, ARowHeldByAnotherWorkstationIsNotWrittenTheUserIsToldAndPrintAndPostingStop)
{
    // Runs the same edited form twice: while the row is locked elsewhere, when saving, printing
    // and posting must all stop, and after the lock is gone, when the same edits must go through
    // without being typed again.
    firma();
    tabelaFirmy(2026, {{{"URZADSKARB", Wartosc("1435")}}});
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                     {"IMIE", Wartosc("Jan")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"URZADSKARB", Wartosc("1435")}});
    // The posting of the tax-book library, reached by name: here it only counts its calls.
    static int ksiegowan = 0;
    // The registered function has no captures and can stay in the registry after this test, so
    // what it reports goes into static variables. They are reset at once, as a repeated run in the
    // same process would find the old values.
    static PrzyciskZIkona* nacisniety = nullptr;
    static std::string wspolnik;
    ksiegowan = 0;
    nacisniety = nullptr;
    wspolnik.clear();
    RejestrKlas::instancja().zarejestruj("KsiegowanieZUS", [](Argumenty a) -> ObiektPtr {
        ++ksiegowan;
        // The first argument is expected to be an object that wraps the pressed button; anything
        // else leaves nacisniety null and fails the comparison below.
        if (!a.empty() && a[0].jestObiektem())
            if (auto o = std::dynamic_pointer_cast<ObiektPrzycisku>(a[0].obiekt())) nacisniety = o->przycisk();
        // It posts for the partner of the selected area's current row: the saved one.
        if (SELECT() != 0 && !biezacyObszar().eof() && biezacyObszar().maPole("NAZWISKO"))
            wspolnik = RTRIM(biezacyObszar().pole("NAZWISKO").jakoTekst());
        return nullptr;
    });
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    // The buttons are reached by position: 2 is Nowy, 3 prints, 4 posts. The count and caption are
    // checked first, so a changed row of buttons stops the test here and not with a puzzling
    // failure further down.
    ASSERT_EQ(e->Przycisk.size(), 5u);
    ASSERT_EQ(e->Przycisk[4]->caption(), "   Księguj ZUS");
    // Two edits of different reach: the surname concerns the owner's row alone, the tax office
    // would also bring up the question about the company.
    e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
    e->Pole[EdycjaWspolnikow::URZADSKARB]->ustawDana(Wartosc("1471"));
    {
        InneStanowisko inne(plik("WSPOLNIK", 2026), static_cast<std::uint32_t>(numer));
        // The lock lasts until the end of this block, when inne is destroyed; the three attempts
        // have to stay inside it.
        ASSERT_TRUE(inne.zablokowal());
        testy::SkryptowanyRozmowca r;
        // The save, "Drukuj" and "Księguj ZUS": each told, none asks about the tax office,
        // none prints or posts.
        for (int i = 0; i < 3; ++i)
            r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
        testy::PrzechwyconeWydruki wydruki;
        EXPECT_FALSE(e->zapisz());
        e->Przycisk[3]->nacisnij();
        e->Przycisk[4]->nacisnij();
        EXPECT_TRUE(wydruki.otwarte.empty());
    }
    EXPECT_EQ(ksiegowan, 0);
    ASSERT_TRUE(e) << "the editor stays open";
    EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "Kowalski") << "with the edits";
    // Neither edit reached the table: a refused save must not write part of the row.
    EXPECT_EQ(wierszWspolnika(numer, {"NAZWISKO", "URZADSKARB"}), (std::vector<std::string>{"\"Nowak\"", "\"1435\""}));
    EXPECT_EQ(kolumny(plik("FIRMA", 2026), {"URZADSKARB"}), (std::vector<std::vector<std::string>>{{"\"1435\""}}));

    // The other workstation let go: "Księguj ZUS" saves, asks about the office, then posts.
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PYTANIE_O_URZAD, false);
        // Moves the selection away from the partner's table, so the posting can see Kowalski only
        // if the editor itself selects the saved row before calling it.
        DBSELECTAREA(0);
        e->Przycisk[4]->nacisnij();
    }
    EXPECT_EQ(ksiegowan, 1);
    EXPECT_EQ(wspolnik, "Kowalski");
    EXPECT_EQ(nacisniety, e->Przycisk[4]) << "the posting gets the pressed button";
    EXPECT_EQ(wierszWspolnika(numer, {"NAZWISKO", "URZADSKARB"}),
              (std::vector<std::string>{"\"Kowalski\"", "\"1471\""}));
    EXPECT_FALSE(e->SaZmiany()) << "saved before posting: closing asks nothing";

    // A base typed into the monthly table is stored by the save before printing, and the
    // editor left open has nothing more to save.
    (*e->oPrzegladarkaZUS->getArray())[2] = ZusWspolnika::nowe()->toArray().tablica()->at(2);
    (*(*e->oPrzegladarkaZUS->getArray())[2].tablica())[ZusWspolnika::PODSTAWA] = Wartosc(4694.4);
    // The base was written straight into the array, at index 2 for March, so the editor has to be
    // told of it the way a change in the table would tell it.
    e->oPrzegladarkaZUS->zmienionoPodstawe();
    EXPECT_TRUE(e->SaZmiany());
    {
        testy::PrzechwyconeWydruki wydruki;
        // No tax-office question is scripted: the owner's row already holds 1471 from the previous
        // save, so the office is no longer a change, although the company row still has 1435.
        testy::SkryptowanyRozmowca r;
        e->Przycisk[3]->nacisnij();
        EXPECT_EQ(wydruki.otwarte.size(), 1u) << "the sheet is shown";
    }
    EXPECT_FALSE(e->SaZmiany());
    // The table is stored as XML in one column. Reading it back through the class gives the base
    // of month 3, counted from 1 here, while the array above counts from 0.
    ZusWspolnika zapisana;
    const std::string xml = wierszWspolnika(numer, {"ZUS_WSP"}).at(0);
    zapisana.fromXML(xml.substr(1, xml.size() - 2)); // without the quotes of the description
    EXPECT_EQ(zapisana.podstawaUbezpieczeniaSpolecznego(3), 4694.4);
    EXPECT_EQ(kolumny(plik("FIRMA", 2026), {"URZADSKARB"}), (std::vector<std::vector<std::string>>{{"\"1435\""}}));
    e->destroy();
}

TEST_F(ZapisWspolnika, PrintAndPostingSaveThroughTheChecksAndStopWhenTheyFail)
{
    firma();
    // The row has no PESEL, so its editor cannot pass the checks until one is typed. That tells a
    // button that saves through the checks from one that writes the row directly.
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")}, {"IMIE", Wartosc("Jan")}});
    static int ksiegowan = 0;
    ksiegowan = 0;
    RejestrKlas::instancja().zarejestruj("KsiegowanieZUS", [](Argumenty) -> ObiektPtr {
        ++ksiegowan;
        return nullptr;
    });
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
    {
        // The row has no PESEL: neither button writes it.
        testy::SkryptowanyRozmowca r;
        const std::string brakPeselu =
            "Pole PESELu nie zostało wypełnione. Pole to będzie używane do jednoznacznego identyfikowania danych "
            "osoby. Jeżeli nie chcesz lub nie możesz podać numeru PESEL, podaj unikatową dla tej osoby wartość.";
        // Scripted twice, once for each button: both must run the checks afresh, and neither may
        // go on to print or post.
        r.oczekujNiepowodzenia(brakPeselu);
        r.oczekujNiepowodzenia(brakPeselu);
        e->Przycisk[3]->nacisnij();
        e->Przycisk[4]->nacisnij();
    }
    EXPECT_EQ(ksiegowan, 0);
    EXPECT_EQ(wierszWspolnika(numer, {"NAZWISKO"}), (std::vector<std::string>{"\"Nowak\""}));
    // Filling the one missing field is enough: the surname typed before the refusals is still in
    // the form and is saved together with it.
    e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("44051401359"));
    {
        testy::PrzechwyconeWydruki wydruki;
        testy::SkryptowanyRozmowca r;
        e->Przycisk[3]->nacisnij();
        EXPECT_EQ(wydruki.otwarte.size(), 1u) << "saved, then shown";
    }
    EXPECT_EQ(wierszWspolnika(numer, {"NAZWISKO", "PESEL"}),
              (std::vector<std::string>{"\"Kowalski\"", "\"44051401359\""}));
    e->destroy();
}

// ---- the company row of the year ----

TEST_F(ZapisWspolnika, OnlyTheCompanyRowOfTheYearTakesTheTaxOfficeAndAHeldOneIsTold)
{
    // Three years of company rows: the year's own files of 2024 and 2025, and this year's
    // table holding the rows of all three years, this year's not first.
    auto wierszRoku = [](int r) {
        // The three years' rows differ in ROK alone, so a row picked without looking at the year
        // would not stand out by its contents, only by its position in the results below.
        return Wiersz{{"ROK", Wartosc(r)}, {"URZADSKARB", Wartosc("1401")}, {"FORMA_PRAW", Wartosc("F")}};
    };
    for (int r : {2024, 2025})
        tabelaFirmy(r, {wierszRoku(r)}, true);
    // This year's row is the second of three. Code that took the first or the last row would
    // change 2025 or 2024 and be caught.
    tabelaFirmy(2026, {wierszRoku(2025), wierszRoku(2026), wierszRoku(2024)}, true);
    rok(2026);
    firma();
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                     {"IMIE", Wartosc("Jan")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"URZADSKARB", Wartosc("1401")}});
    auto urzedy = [&](int r) { return kolumny(plik("FIRMA", r), {"ROK", "URZADSKARB"}); };
    // A copy of the other years' files as they are before any save, compared with their state at
    // the end.
    const auto inneLata = std::make_pair(urzedy(2024), urzedy(2025));

    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    e->Pole[EdycjaWspolnikow::URZADSKARB]->ustawDana(Wartosc("1435"));
    {
        // Another workstation holds the year's company row: the owner is saved, the user told.
        InneStanowisko inne(plik("FIRMA", 2026), 2);
        // Record 2 of the file is the row of 2026. Locking just that one shows that the save goes
        // for the year's row, since the rows around it are free.
        ASSERT_TRUE(inne.zablokowal());
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PYTANIE_O_URZAD, true);
        r.oczekujNiepowodzenia(TEKST_BLOKADY_FIRMY);
        // The save counts as done because the owner's row was written. Only the company half was
        // given up, and the user has been told.
        EXPECT_TRUE(e->zapiszRekord());
    }
    EXPECT_EQ(wierszWspolnika(numer, {"URZADSKARB"}), (std::vector<std::string>{"\"1435\""}));
    EXPECT_EQ(urzedy(2026), (std::vector<std::vector<std::string>>{
                                {"2025", "\"1401\""}, {"2026", "\"1401\""}, {"2024", "\"1401\""}}));

    // Back to the company's office and again to the new one: the row already holds it, so
    // nothing is asked; a third office is asked about and goes into this year's row only.
    e->Pole[EdycjaWspolnikow::URZADSKARB]->ustawDana(Wartosc("  1435 "));
    {
        // Blanks around 1435 are not a change against the owner's stored office, so no question
        // may come up.
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapiszRekord());
    }
    e->Pole[EdycjaWspolnikow::URZADSKARB]->ustawDana(Wartosc("1471"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(PYTANIE_O_URZAD, true);
        EXPECT_TRUE(e->zapisz());
    }
    // Answered yes, the new office 1471 lands in the middle row only; the rows of 2025 and 2024 in
    // the same table keep 1401.
    EXPECT_EQ(urzedy(2026), (std::vector<std::vector<std::string>>{
                                {"2025", "\"1401\""}, {"2026", "\"1471\""}, {"2024", "\"1401\""}}));
    EXPECT_EQ(std::make_pair(urzedy(2024), urzedy(2025)), inneLata) << "other years' files are not touched";
}

TEST_F(ZapisWspolnika, TheTaxOfficeQuestionComesOnlyForAChangedOfficeOfANaturalPerson)
{
    // Two things decide: the office typed must differ from the company's, and the legal form must
    // be F, a natural person. Each case but the second misses one of them.
    struct Przypadek {
        const char* opis;
        const char* formaPrawna;
        const char* urzadFirmy;
        const char* urzad; // typed into the new partner's form
        bool pytanie;
    };
    const Przypadek przypadki[] = {
        {"the company's own office", "F", "1435", "1435", false},
        {"another office, natural person", "F", "1435", "1471", true},
        {"another office, another legal form", "P", "1435", "1471", false},
        {"the company's office with blanks around it", "F", "1435", " 1435  ", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        rok(2026, true);
        tabelaFirmy(2026, {{{"URZADSKARB", Wartosc(p.urzadFirmy)}}});
        firma("", 2, p.formaPrawna);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        wypelnijWymagane(*e);
        // With two partners the share is typed in, and 100 % is within the limit, so the share
        // check does not get in the way.
        e->oPoleUdzialu->ustawListe({{Data(2026, 1, 1), 100.0}});
        e->Pole[EdycjaWspolnikow::URZADSKARB]->ustawDana(Wartosc(p.urzad));
        {
            testy::SkryptowanyRozmowca r;
            if (p.pytanie) r.oczekujPytania(PYTANIE_O_URZAD, false);
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_EQ(kolumny(plik("FIRMA", 2026), {"URZADSKARB"}),
                  (std::vector<std::vector<std::string>>{{opis(Wartosc(p.urzadFirmy))}}))
            << "answered no or not asked";
        // The partner's row takes the office as the field holds it.
        EXPECT_EQ(wierszWspolnika(e->Rekord, {"URZADSKARB"}),
                  (std::vector<std::string>{opis(Wartosc(RTRIM(p.urzad)))}));
        // Asked before events are processed, while the editor that has just saved can still be
        // reached. The office typed with blanks around it must not look unsaved either.
        EXPECT_FALSE(e->SaZmiany()) << "the saved office is no change";
        testy::przetworzZdarzenia();
    }
}

// ---- "Nowy" and the handlers ----

TEST_F(ZapisWspolnika, NewAsksBeforeDroppingEditsAndKeepsTheEditorOnNo)
{
    firma();
    const long numer =
        dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")}, {"IMIE", Wartosc("Jan")}, {"PESEL", Wartosc("44051401359")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->Przycisk[2]->caption(), "Nowy");
    // Gives the editor something to lose; without an edit there would be nothing to ask about.
    e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania("Czy chcesz porzucić zmiany?", false);
        e->Przycisk[2]->nacisnij();
    }
    testy::przetworzZdarzenia();
    ASSERT_TRUE(e) << "answered no: the editor stays";
    EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "Kowalski");
    // After a no there must be just the editor there was before, with no new one opened beside it.
    EXPECT_EQ(EdycjaWspolnikow::iloscOtwartych(), 1);
    QPointer<EdycjaWspolnikow> nowy;
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania("Czy chcesz porzucić zmiany?", true);
        // The same action, called directly this time, because the call returns the new editor and
        // the button does not.
        nowy = e->nowyWspolnik();
    }
    testy::przetworzZdarzenia();
    // The old editor disappears once events have run, and the pointer turns null by itself. The
    // new one must be open by then, so the count is still one.
    EXPECT_FALSE(e);
    ASSERT_TRUE(nowy);
    EXPECT_TRUE(nowy->nowyRekord());
    EXPECT_EQ(EdycjaWspolnikow::iloscOtwartych(), 1);
    EXPECT_EQ(wierszWspolnika(numer, {"NAZWISKO"}), (std::vector<std::string>{"\"Nowak\""})) << "dropped, not saved";
    nowy->destroy();
}

TEST_F(ZapisWspolnika, APeselWithoutAValidDateNeverEmptiesTheBirthDate)
{
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik");
    ASSERT_TRUE(e);
    auto* pesel = e->Pole[EdycjaWspolnikow::PESEL];
    auto* urodzenie = e->Pole[EdycjaWspolnikow::DATAURODZE];
    // A date is needed for the question to concern a change of it, and it is the value that must
    // survive.
    urodzenie->ustawDana(Wartosc(Data(1980, 1, 1)));
    // Day 32 of May: eleven digits, no date.
    pesel->ustawDana(Wartosc("44053201359"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania("Wprowadzony PESEL różni się od wcześniej wprowadzonej daty urodzenia, czy chcesz zmienić "
                         "datę urodzenia na podstawie numeru PESEL?",
                         true);
        e->zmianaPESELu();
    }
    // The question comes up and is answered yes, yet day 32 gives no date to put in, so the old
    // one stays instead of being emptied.
    EXPECT_EQ(urodzenie->pobierzDana().data(), Data(1980, 1, 1));
    // Ten digits: nothing asked; the eleventh offers the date it encodes.
    pesel->ustawDana(Wartosc("4405140135"));
    {
        testy::SkryptowanyRozmowca r;
        e->zmianaPESELu();
    }
    pesel->ustawDana(Wartosc("44051401359"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania("Wprowadzony PESEL różni się od wcześniej wprowadzonej daty urodzenia, czy chcesz zmienić "
                         "datę urodzenia na podstawie numeru PESEL?",
                         true);
        e->zmianaPESELu();
    }
    // The full number splits into year 44, month 05 and day 14, and this time the yes is carried
    // out.
    EXPECT_EQ(urodzenie->pobierzDana().data(), Data(1944, 5, 14));
    e->destroy();
}

TEST_F(ZapisWspolnika, TheFormOfTaxationOfAnotherActivityKeepsOnlyItsColumns)
{
    // Revenue, costs, ZUS and health of each month: enabled (true) or zeroed and disabled.
    struct Przypadek {
        const char* forma;
        // The four flags follow the order of the field blocks on the form: revenue, costs, ZUS,
        // health. The share is not among them, as it stays open for each form of taxation.
        bool kolumny[4];
    };
    const Przypadek przypadki[] = {
        {"PIT5", {true, true, true, true}},       {"PIT5L", {true, true, true, true}},
        {"RYCZALT", {true, false, false, false}}, {"KARTA", {false, false, false, false}},
        {"BEZ", {false, false, false, false}},    {"SP_KOM", {false, false, false, false}},
        {"SP_ZOO", {false, false, false, false}},
    };
    // The two years stand on either side of a change in the form: 2021 still has the ZUS and
    // health fields, 2022 does not.
    for (int r : {2021, 2022})
        for (int dzialalnosc : {1, 2})
            for (const Przypadek& p : przypadki) {
                SCOPED_TRACE(std::to_string(r) + " " + std::to_string(dzialalnosc) + " " + p.forma);
                rok(r);
                firma();
                QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
                ASSERT_TRUE(e);
                // Each activity owns 60 slots after its base, in five blocks of twelve months:
                // shares, revenue, costs, ZUS, health. Costs of June are base + 24 + 6, so 201 for
                // the first activity and 271 for the second.
                const int baza = dzialalnosc == 1 ? 177 : 241;
                // The same non-zero value goes everywhere, so a zeroed field can be told from an
                // untouched one. Slots the year does not have are null and are passed over.
                for (int n = baza + 1; n <= baza + 60; ++n)
                    if (PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(n)]) pole->ustawDana(Wartosc(7.5));
                e->Pole[dzialalnosc == 1 ? 329u : 330u]->ustawDana(Wartosc(p.forma));
                // Setting the list's value from code is followed by the handler called by hand,
                // which does the closing and zeroing checked below.
                e->zmianaFormyOpodatkowaniaInnejDzialalnosci(dzialalnosc);
                for (int m = 1; m <= 12; ++m) {
                    const PoleEdycyjne* udzial = e->Pole[static_cast<std::size_t>(baza + m)];
                    EXPECT_TRUE(udzial->isEnabled());
                    EXPECT_EQ(udzial->pobierzDana().jakoLiczba(), 7.5) << "the share is never touched";
                    for (int i = 0; i < 4; ++i) {
                        // The block of column i begins after the shares, hence i + 1: for the
                        // first activity health in January is 177 + 48 + 1 = 226.
                        const PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(baza + 12 * (i + 1) + m)];
                        if (r >= 2022 && i >= 2) {
                            EXPECT_EQ(pole, nullptr) << "no contributions from 2022";
                            continue;
                        }
                        ASSERT_NE(pole, nullptr);
                        EXPECT_EQ(pole->isEnabled(), p.kolumny[i]) << "month " << m << " column " << i;
                        EXPECT_EQ(pole->pobierzDana().jakoLiczba(), p.kolumny[i] ? 7.5 : 0.0);
                    }
                }
                // Going back to PIT-5 enables every column and restores nothing.
                e->Pole[dzialalnosc == 1 ? 329u : 330u]->ustawDana(Wartosc("PIT5"));
                e->zmianaFormyOpodatkowaniaInnejDzialalnosci(dzialalnosc);
                // June's costs stand for the column. After PIT5 or PIT5L they are still 7.5; after
                // the other forms they had been zeroed and stay 0 though the field is open again.
                const PoleEdycyjne* koszty = e->Pole[static_cast<std::size_t>(baza + 24 + 6)];
                EXPECT_TRUE(koszty->isEnabled());
                EXPECT_EQ(koszty->pobierzDana().jakoLiczba(), p.kolumny[1] ? 7.5 : 0.0);
                // Another argument changes nothing.
                e->zmianaFormyOpodatkowaniaInnejDzialalnosci(3);
                e->destroy();
                testy::przetworzZdarzenia();
            }
}

TEST_F(ZapisWspolnika, TheStartDateAndSuspensionGoIntoTheYearsCompanyRowOnlyWhenChanged)
{
    // The editor writes to two tables: the owner's row and, for a sole owner, the start date and
    // suspended months in the company row. The test follows the second through four saves: nothing
    // changed, only months, date and months, and two partners.
    auto wierszRoku = [](int r) {
        return Wiersz{{"ROK", Wartosc(r)},
                      {"FORMA_PRAW", Wartosc("F")},
                      {"DATA_R_DZ", Wartosc(Data(2010, 4, 1))},
                      {"ZAWIESZONA", Wartosc("")}};
    };
    for (int r : {2024, 2025})
        tabelaFirmy(r, {wierszRoku(r)}, true);
    tabelaFirmy(2026, {wierszRoku(2025), wierszRoku(2026), wierszRoku(2024)}, true);
    rok(2026);
    auto firmy = [&](int r) { return kolumny(plik("FIRMA", r), {"ROK", "DATA_R_DZ", "ZAWIESZONA"}); };
    const auto inneLata = std::make_pair(firmy(2024), firmy(2025));
    const auto przed = firmy(2026);
    auto tenRok = [&](const char* data, const char* zawieszona) {
        auto w = przed;
        // Builds the expected table from the original one with only the second row, that of 2026,
        // replaced, so each comparison also proves the other rows untouched.
        w[1] = {"2026", data, zawieszona};
        return w;
    };
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                     {"IMIE", Wartosc("Jan")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"KOD_T_UB", Wartosc("051000")}});
    // The number of partners is set just before opening, because the form is built from it: with
    // two it has neither the start date nor the suspension.
    auto otworz = [&](int wspolnikow) {
        firma("", wspolnikow);
        return QPointer<EdycjaWspolnikow>(EdycjaWspolnikow::nowe("Edycja", nullptr, numer));
    };

    // Nothing of the company changed: its table is not touched, nor is the refresh asked for.
    EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci = false;
    // The flag is static and another test may have left it raised, so it is lowered above before
    // the editor opens.
    QPointer<EdycjaWspolnikow> e = otworz(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Pole[158]->pobierzDana().data(), Data(2010, 4, 1)) << "this year's row, not the first";
    e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Janusz"));
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
    }
    // Lets the editor that has just saved finish closing before the variable is given the next
    // one.
    testy::przetworzZdarzenia();
    EXPECT_EQ(firmy(2026), przed);
    EXPECT_FALSE(EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci);

    // Only the suspension: both columns of this year's row, the date as it was.
    e = otworz(1);
    ASSERT_TRUE(e);
    e->Pole[331]->ustawDana(Wartosc(true));
    e->Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(2, true);
    e->Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(3, true);
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapiszRekord());
    }
    // One letter stands for each month, T where the activity is suspended: February and March give
    // NTT and nine N.
    EXPECT_EQ(firmy(2026), tenRok("2010-04-01", "\"NTTNNNNNNNNN\""));
    EXPECT_TRUE(EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci);
    EXPECT_FALSE(e->SaZmiany()) << "the editor left open compares with what it stored";

    // The start date moved and the suspension unticked: the date and an empty text.
    e->Pole[158]->ustawDana(Wartosc(Data(2026, 2, 1)));
    // The months chosen earlier stay in their button; the unticked box alone must make the stored
    // text empty.
    e->Pole[331]->ustawDana(Wartosc(false));
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    EXPECT_EQ(firmy(2026), tenRok("2026-02-01", "\"\""));
    EXPECT_EQ(std::make_pair(firmy(2024), firmy(2025)), inneLata) << "other years' files are not touched";

    // Two partners: the form has neither field and the company row is never written.
    const auto poZapisie = firmy(2026);
    e = otworz(2);
    ASSERT_TRUE(e);
    // The fields do not exist, so there is nothing to read a new value from; the save must leave
    // the stored date and months alone and not blank them.
    EXPECT_EQ(e->Pole[158], nullptr);
    e->oPoleUdzialu->ustawListe({{Data(2026, 1, 1), 50.0}});
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
    }
    EXPECT_EQ(firmy(2026), poZapisie);
}

// Another workstation saves the business start date while the owner editor is open here: a save
// of the suspended months alone keeps the other's date; a date typed here too is not written over
// the other's, the user told both.
TEST_F(ZapisWspolnika, TheCompanyRowKeepsTheStartDateAnotherWorkstationSaved)
{
    // Each part compares three values: what the editor loaded, what the table holds by the time of
    // the save, and what was typed here. A field not typed in must not bring back the loaded
    // value.
    tabelaFirmy(2026,
                {{{"ROK", Wartosc(2026)},
                  {"FORMA_PRAW", Wartosc("F")},
                  {"DATA_R_DZ", Wartosc(Data(2019, 4, 1))},
                  {"ZAWIESZONA", Wartosc("")}}},
                true);
    rok(2026);
    auto firmy = [&] { return kolumny(plik("FIRMA", 2026), {"DATA_R_DZ", "ZAWIESZONA"}); };
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                     {"IMIE", Wartosc("Jan")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"KOD_T_UB", Wartosc("051000")}});
    auto otworz = [&] {
        firma("", 1);
        return QPointer<EdycjaWspolnikow>(EdycjaWspolnikow::nowe("Edycja", nullptr, numer));
    };
    const auto innyZapisuje = [&](const Data& d) {
        // The change is made through this process's own pool, so the selected area is remembered
        // and restored; the open editor must not find another one selected.
        const int wybrany = SELECT();
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(plik("FIRMA", 2026)));
        o.idzDo(1);
        // The row has to be free while the editor is open: an editor that kept the company row
        // locked would fail here.
        ASSERT_TRUE(o.zablokujRekord());
        o.ustawPole("DATA_R_DZ", Wartosc(d));
        o.odblokujRekordy();
        PULAZBIOROW().zamknij(o.numer());
        DBSELECTAREA(wybrany);
    };

    QPointer<EdycjaWspolnikow> e = otworz();
    ASSERT_TRUE(e);
    // Comes after the editor has opened, so the form still shows 1 April 2019 while the table
    // already has 1 June 2021.
    innyZapisuje(Data(2021, 6, 1));
    e->Pole[331]->ustawDana(Wartosc(true));
    e->Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(2, true);
    {
        testy::SkryptowanyRozmowca nicNiePokazano;
        EXPECT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    auto w = firmy();
    ASSERT_EQ(w.size(), 1u);
    // The two changes meet in one row: the date from the other workstation and the suspended
    // February from here.
    EXPECT_EQ(w[0][0], "2021-06-01") << "the other workstation's start date undone";
    EXPECT_EQ(w[0][1], "\"NTNNNNNNNNNN\"");

    e = otworz();
    ASSERT_TRUE(e);
    innyZapisuje(Data(2022, 7, 1));
    // Now all three values differ: loaded 1 June 2021, stored 1 July 2022, typed 1 March 2023.
    // Neither side can be taken silently, so the stored one stays and the message names both.
    e->Pole[158]->ustawDana(Wartosc(Data(2023, 3, 1)));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Pole „Data rozpoczęcia działalności” zostało w tym czasie zmienione na innym "
                               "stanowisku na „" +
                               DTOC(Data(2022, 7, 1)) + "”. W tym oknie wpisano „" + DTOC(Data(2023, 3, 1)) +
                               "”. Dane właściciela zostały zapisane, a w danych firmy pozostawiono wartość "
                               "zapisaną na innym stanowisku.");
        // Still a success: the owner's row is saved, and only the disputed start date is held
        // back.
        EXPECT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    w = firmy();
    EXPECT_EQ(w[0][0], "2022-07-01") << "the other workstation's start date overwritten unasked";
}

TEST_F(ZapisWspolnika, HolidaysUntickedStoreBlanksAndAYearWithoutThemKeepsTheColumns)
{
    tabelaFirmy(2026, {{{"FORMA_PRAW", Wartosc("F")}}});
    firma();
    // Holiday months are kept as twelve characters, one for each month: eleven blanks and a mark
    // mean December. The second column holds a letter at the same position.
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                     {"IMIE", Wartosc("Jan")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"WAKACJEZUS", Wartosc("           T")},
                                     {"WAKACJE_CH", Wartosc("           N")}});
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
    ASSERT_TRUE(e);
    // The box is ticked because a month is marked, and slot 335 shows the letter found at
    // December. Loading must not count either as an edit.
    EXPECT_TRUE(e->Pole[333]->pobierzDana().jakoLogiczna());
    EXPECT_EQ(e->Pole[335]->pobierzDana().jakoTekst(), "N");
    EXPECT_FALSE(e->SaZmiany());
    e->Pole[335]->ustawDana(Wartosc("T"));
    EXPECT_TRUE(e->SaZmiany());
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapiszRekord());
    }
    // The new letter goes back to the twelfth position; only trailing blanks are trimmed in the
    // comparison, so a letter stored at another month would show.
    EXPECT_EQ(wierszWspolnika(numer, {"WAKACJEZUS", "WAKACJE_CH"}),
              (std::vector<std::string>{"\"           T\"", "\"           T\""}));
    // Unticking must clear both columns, the marked month and its letter, since either one left
    // behind would be loaded again.
    e->Pole[333]->ustawDana(Wartosc(false));
    EXPECT_TRUE(e->SaZmiany());
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
    }
    testy::przetworzZdarzenia();
    // Twelve blanks, as the table gives them back.
    EXPECT_EQ(wierszWspolnika(numer, {"WAKACJEZUS", "WAKACJE_CH"}), (std::vector<std::string>{"\"\"", "\"\""}));

    // 2023 has no holiday fields: the stored months stay.
    rok(2023, true);
    tabelaFirmy(2023, {{{"FORMA_PRAW", Wartosc("F")}}});
    firma();
    // The mark is in the sixth place, June. The trailing blanks of the value are trimmed when it
    // is read back, hence the shorter text expected at the end.
    const long stary = dopiszWiersz({{"NAZWISKO", Wartosc("Nowak")},
                                     {"IMIE", Wartosc("Jan")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"WAKACJEZUS", Wartosc("     T      ")},
                                     {"WAKACJE_CH", Wartosc("     T      ")}});
    e = EdycjaWspolnikow::nowe("Edycja", nullptr, stary);
    ASSERT_TRUE(e);
    // Without the field the save has no holiday value of its own, so writing the columns anyway
    // would wipe the stored June.
    EXPECT_EQ(e->Pole[333], nullptr);
    e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Janusz"));
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(e->zapisz());
    }
    // The first name proves that the row was really written, so the two kept columns are not just
    // the sign of a save that did nothing.
    EXPECT_EQ(wierszWspolnika(stary, {"IMIE", "WAKACJEZUS", "WAKACJE_CH"}),
              (std::vector<std::string>{"\"Janusz\"", "\"     T\"", "\"     T\""}));
}

TEST_F(ZapisWspolnika, ThePeselAndTheBirthDateQuestionEachOtherOnlyWhenTheyDisagree)
{
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik");
    ASSERT_TRUE(e);
    auto* pesel = e->Pole[EdycjaWspolnikow::PESEL];
    auto* urodzenie = e->Pole[EdycjaWspolnikow::DATAURODZE];
    // A PESEL of today's date: offered, and a yes still leaves the date empty.
    const Data dzis = Data::dzis();
    // A PESEL writes the month plus 20 for births in 2000 to 2099. For 5 March 2026 this gives 26,
    // 23 and 05, followed by five zeros to reach eleven digits.
    const std::string dzisiejszy =
        STRZERO(dzis.rok() % 100, 2) + STRZERO(dzis.miesiac() + 20, 2) + STRZERO(dzis.dzien(), 2) + "00000";
    pesel->ustawDana(Wartosc(dzisiejszy));
    {
        testy::SkryptowanyRozmowca r;
        // The wording differs from the question asked when a date is already there: with an empty
        // field it offers to enter one, not to change it.
        r.oczekujPytania("Czy chcesz wprowadzić datę urodzenia na podstawie numeru PESEL?", true);
        e->zmianaPESELu();
    }
    EXPECT_TRUE(urodzenie->pobierzDana().jakoData().pusta());

    const char* const wyczyscic =
        "Wprowadzona data urodzenia różni się od tej wynikającej z PESEL. Czy wyczyścić pole PESEL?";
    struct Przypadek {
        const char* pesel;
        Data data;
        bool pytanie; // asked, and answered yes: the PESEL is emptied
    };
    // The check runs in the other direction here, from the date to the PESEL. It asks only when
    // both are filled and the number does not yield that date; an empty field on either side means
    // there is nothing to compare.
    const Przypadek przypadki[] = {
        {"44051401359", Data(1944, 5, 14), false}, // the PESEL's own date
        {"44051401359", Data(1944, 5, 15), true},
        {"4405", Data(1944, 5, 14), true}, // too short for a date: always disagrees
        {"", Data(1944, 5, 15), false},    // no PESEL
        {"44051401359", Data(), false},    // no date
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.pesel) + " " + p.data.iso());
        pesel->ustawDana(Wartosc(p.pesel));
        urodzenie->ustawDana(Wartosc(p.data));
        // Created for each case after both values are set, so a case without a question also
        // proves that none comes from the handler.
        testy::SkryptowanyRozmowca r;
        if (p.pytanie) r.oczekujPytania(wyczyscic, true);
        e->zmianaDatyUrodzenia();
        // A yes empties the PESEL whole, also when it was only the four digits 4405; with no
        // question the text must stay as typed.
        EXPECT_EQ(pesel->pobierzDana().jakoTekst(), p.pytanie ? "" : p.pesel);
        EXPECT_EQ(urodzenie->pobierzDana().jakoData(), p.data) << "the date is never touched";
    }
    e->destroy();
}

TEST_F(ZapisWspolnika, ThePayerDocumentNumberFollowsOnlyTheDocumentKind)
{
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik");
    ASSERT_TRUE(e);
    auto* rodzaj = e->Pole.jako<PoleZwijane>(169);
    auto* numer = e->Pole[170];
    // Filled beforehand, so that the handler has a number to clear when the kind becomes Brak.
    numer->ustawDana(Wartosc("EA1234567"));
    // Disabled by hand, so that finding them enabled below can only be the handler's work.
    for (std::size_t n : {171u, 172u, 173u})
        e->Pole[n]->disable();
    rodzaj->ustawZawartosc("Brak");
    e->zmianaRodzajuDokumentuZUS();
    EXPECT_EQ(ALLTRIM(numer->pobierzDana().jakoTekst()), "");
    EXPECT_FALSE(numer->isEnabled());
    for (std::size_t n : {171u, 172u, 173u})
        EXPECT_TRUE(e->Pole[n]->isEnabled()) << n;
    // The surname typed on the payer tab runs the same handler: the number stays closed.
    e->Pole.jako<PoleTekstowe>(171)->ustawDana(Wartosc("Nowak"));
    // Goes through the field's own change callback, to show that the handler hung on the surname
    // does not reopen the number while the kind is still Brak.
    ASSERT_TRUE(e->Pole[171]->bZmiana);
    e->Pole[171]->bZmiana();
    EXPECT_FALSE(numer->isEnabled());
    rodzaj->ustawZawartosc("Paszport");
    // Signals the pick as the list itself does, so the connection from list to handler is tried as
    // well, not only the handler called directly.
    rodzaj->itemSelected();
    EXPECT_TRUE(numer->isEnabled());
    EXPECT_EQ(ALLTRIM(numer->pobierzDana().jakoTekst()), "") << "enabled again, still empty";
    e->destroy();
}

// ---- killed ----

namespace {

// Every field of the form changed, the company's start date and suspended months among them.
void zmienWszystko(EdycjaWspolnikow& e)
{
    // The same filling as in the matrix test, but the locked slots come from the facts of the open
    // editor. Changing the start date and suspended months matters here: without them the save
    // would have no company row to write.
    for (int n = 1; n <= LICZBA_SLOTOW; ++n)
        if (e.Pole[static_cast<std::size_t>(n)] != nullptr && !slotZablokowany(n, e.fakty()) && n != 314)
            ustawInnaWartosc(e, n);
}

} // namespace

// The owner's save killed between the owner's row and the company's row, or at any moment
// of it: after the next start both rows are as they were, or both as the save writes them.
TEST(ZapisWspolnikaZabity, BothRowsAreOldOrBothNewAfterTheNextStart)
{
    // These tests use a root of their own instead of the fixture above, with one owner and one
    // company row that a save changes together.
    testy::KorzenWlasciciela k;
    testy::zapisyZabite(
        k, zmienWszystko, [] { PULAZBIOROW().zamknijWszystkie(); }, 12, 28);
}

namespace {

// The owner's row and the company row, each as text.
std::pair<testy::KorzenWlasciciela::Obraz, testy::KorzenWlasciciela::Obraz> wiersze(const testy::KorzenWlasciciela& k)
{
    // The owner's row comes first and the company's second; the tests below read .second when only
    // the company matters. The images come from the files, so they can be compared across a killed
    // process.
    return {testy::KorzenWlasciciela::obraz("WSPOLNIK", k.numer), testy::KorzenWlasciciela::obraz("FIRMA", 1)};
}

} // namespace

// A save killed once the owner's row was written leaves its marker; damaged in every way a
// marker can be, it is set aside at the start and told, the company row as it was; met by the
// next save that changes the company data, it is set aside there and the save made; one the
// start can still act on (read-only) is finished.
TEST(ZapisWspolnikaZabity, AMarkerThatCannotBeActedOnIsSetAsideWithTheCompanyRowAsItWas)
{
    namespace fs = std::filesystem;
    for (const testy::UszkodzenieZnacznika& u : testy::uszkodzeniaZnacznika()) {
        SCOPED_TRACE(u.opis);
        // A fresh root for each kind of damage: a marker set aside or a row completed in one round
        // must not be there in the next.
        testy::KorzenWlasciciela k;
        const auto firmaPrzed = testy::KorzenWlasciciela::obraz("FIRMA", 1);
        // The save runs in a child process, so this one lets go of the tables first.
        PULAZBIOROW().zamknijWszystkie();
        // killed between the owner's row and the company's
        ASSERT_EQ(testy::zapisWDziecku(k.numer, zmienWszystko, 2), -1);
        const auto poZabiciu = wiersze(k);
        // Makes sure the kill came at the intended moment: the company row is still the old one,
        // so there is something left for the marker to finish.
        ASSERT_EQ(poZabiciu.second, firmaPrzed);
        const fs::path plik = ZnacznikZmiany("ZapisWspolnika").plik();
        u.uszkodz(plik);
        {
            testy::KomunikatyPoZapisie komunikaty;
            EXPECT_TRUE(EdycjaWspolnikow::dokonczPrzerwanyZapis());
            ASSERT_EQ(komunikaty.pokazane.size(), 1u);
            const Komunikat& m = komunikaty.pokazane[0];
            // An empty reason means the damage does not prevent the marker from being used. Then a
            // notice of completion is expected; otherwise a failure that names the file and the
            // reason.
            if (*u.powod) {
                EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie));
                EXPECT_EQ(m.tekst, testy::tekstOdlozonego(plik, u.powod));
            } else {
                EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie));
                // rfind() with position 0 matches only at the start of the text, so the rest of
                // the message may vary.
                EXPECT_EQ(m.tekst.rfind("Dokończono przerwany zapis danych właściciela Nowak Jan: ", 0), 0u) << m.tekst;
            }
        }
        if (!*u.powod) {
            EXPECT_NE(wiersze(k).second, firmaPrzed) << "the company row completed";
            // symlink_status() looks at the entry itself, so even a link that leads nowhere would
            // still count as a marker left in place.
            EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
            continue;
        }
        // Both rows are compared with their state after the kill, not before the save: the owner's
        // new row stays, and the company row is not guessed from a damaged marker.
        EXPECT_EQ(wiersze(k), poZabiciu);
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
        // Met by the next save of the company data itself (no start between): set aside there,
        // told, and the save made.
        testy::przywrocOdlozony(plik);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, k.numer);
        ASSERT_TRUE(e);
        // The start date belongs to the company row; a change of the owner's fields alone would
        // not reach the marker.
        e->Pole[158]->ustawDana(Wartosc(Data(2021, 6, 1)));
        {
            testy::KomunikatyPoZapisie komunikaty;
            EXPECT_TRUE(e->zapiszRekord());
            ASSERT_FALSE(komunikaty.pokazane.empty());
            EXPECT_EQ(komunikaty.pokazane[0].tekst, testy::tekstOdlozonego(plik, u.powod));
            // A message shown inside the section would keep other workstations waiting until the
            // user closed it.
            EXPECT_FALSE(komunikaty.wSekcji[0]) << "told once the section is let go";
        }
        // The marker in the way must not cost the user the save: at least one of the two rows now
        // differs from its state after the kill.
        EXPECT_NE(wiersze(k), poZabiciu);
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
        e->destroy();
        testy::przetworzZdarzenia();
    }
}

// The start's completion killed at each of its steps (the company row written, the marker
// removed) is finished by the start after it: both rows as the save wrote them.
TEST(ZapisWspolnikaZabity, ACompletionKilledAtEachStepIsFinishedByTheNextStart)
{
    testy::KorzenWlasciciela k;
    // The raw values of both rows are kept so that each round can put them back and begin from the
    // same state.
    const auto wspolnikPrzed = testy::KorzenWlasciciela::wartosci("WSPOLNIK", k.numer);
    const auto firmaPrzed = testy::KorzenWlasciciela::wartosci("FIRMA", 1);
    PULAZBIOROW().zamknijWszystkie();
    // One save runs to its end without being killed. The rows it leaves are the pattern that each
    // interrupted and completed save must match.
    ASSERT_GT(testy::zapisWDziecku(k.numer, zmienWszystko, 0), 0);
    const auto nowe = wiersze(k);
    int zabitych = 0;
    // The loop has no fixed end. It kills the start at step 1, 2 and so on, until a start gets
    // through with no such step left, which a result other than -1 tells.
    for (int krok = 1;; ++krok) {
        SCOPED_TRACE("start zabity w kroku " + std::to_string(krok));
        // Undoes the previous round completely before a new killed save leaves its marker;
        // otherwise the start might find the company row already written.
        testy::KorzenWlasciciela::przywroc("WSPOLNIK", k.numer, wspolnikPrzed);
        testy::KorzenWlasciciela::przywroc("FIRMA", 1, firmaPrzed);
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_EQ(testy::zapisWDziecku(k.numer, zmienWszystko, 2), -1);
        PULAZBIOROW().zamknijWszystkie();
        if (testy::startWDziecku(krok) != -1) break;
        ++zabitych;
        testy::KomunikatyPoZapisie komunikaty;
        // The second start, run in this process. It finds either the company row written with the
        // marker still there, or the marker already gone, and both must end in the same rows.
        EdycjaWspolnikow::dokonczPrzerwanyZapis();
        EXPECT_EQ(wiersze(k), nowe);
        EXPECT_FALSE(ZnacznikZmiany("ZapisWspolnika").jest());
    }
    // Only two steps can be interrupted, so the third start ran to its end. A step added to the
    // completion changes this number.
    EXPECT_EQ(zabitych, 2);

    // A row changed by someone else before the start: the start changes neither row.
    struct Przypadek {
        const char* tabela;
        const char* kolumna;
        Wartosc wartosc;
        const char* komunikat; // "" none
    };
    // The completion belongs to the state the killed save left. If the owner's row has changed
    // since, it is dropped without a word; if the company row has, the user is told which fields
    // to look at.
    const Przypadek przypadki[] = {
        {"WSPOLNIK", "IMIE", Wartosc("Józef"), ""},
        {"FIRMA", "DATA_R_DZ", Wartosc(Data(2022, 1, 1)),
         "Nie dokończono przerwanego zapisu danych właściciela Nowak Jan: dane firmy zmieniono po jego przerwaniu, "
         "więc pozostawiono je bez zmian. Sprawdź datę rozpoczęcia działalności i miesiące zawieszenia "
         "działalności."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kolumna);
        testy::KorzenWlasciciela::przywroc("WSPOLNIK", k.numer, wspolnikPrzed);
        testy::KorzenWlasciciela::przywroc("FIRMA", 1, firmaPrzed);
        PULAZBIOROW().zamknijWszystkie();
        ASSERT_EQ(testy::zapisWDziecku(k.numer, zmienWszystko, 2), -1);
        // The whole row is read after the killed save, so the change below is the only difference
        // from what that save left.
        auto zmieniony = testy::KorzenWlasciciela::wartosci(p.tabela, p.tabela == std::string("FIRMA") ? 1 : k.numer);
        const auto& pola = Katalog::tabela(p.tabela)->pola;
        const auto pole =
            std::find_if(pola.begin(), pola.end(), [&](const PoleTabeli& x) { return x.nazwa == p.kolumna; });
        // The values are in the order of the catalogue's columns, so the distance of the found
        // column from the first is its index among them.
        zmieniony[static_cast<std::size_t>(pole - pola.begin())] = p.wartosc;
        testy::KorzenWlasciciela::przywroc(p.tabela, p.tabela == std::string("FIRMA") ? 1 : k.numer, zmieniony);
        const auto przedStartem = wiersze(k);
        testy::KomunikatyPoZapisie komunikaty;
        // True here means that the matter is settled, not that the company row was completed: the
        // marker is gone and both rows stay as found.
        EXPECT_TRUE(EdycjaWspolnikow::dokonczPrzerwanyZapis());
        EXPECT_EQ(wiersze(k), przedStartem);
        EXPECT_FALSE(ZnacznikZmiany("ZapisWspolnika").jest());
        // An empty text in the case stands for no message at all, which its first character being
        // the terminating zero tells.
        ASSERT_EQ(komunikaty.pokazane.size(), *p.komunikat ? 1u : 0u);
        if (*p.komunikat) {
            EXPECT_EQ(komunikaty.pokazane[0].tekst, p.komunikat);
        }
    }
}

} // namespace testy_edycja_wspolnikow_zapis
