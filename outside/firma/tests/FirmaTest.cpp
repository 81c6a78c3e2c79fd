/*
 * Runs the company object, its settings and WybierzTaFirme against real files in a temporary
 * folder. Tests based on RokFirmy write table rows with dopisz, close the table, call
 * WybierzTaFirme and then read the result through members, wyslij and public variables. The other
 * tests fill a Firma by hand, or place a settings file under a data root and compare what one
 * UstawieniaFirmy saves with what a fresh one reads. The public variables are shared by the whole
 * process, so a test that sets them must take them away again, or the next one starts with its
 * folders.
 */
#include "Firma.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <functional>

namespace testy_firma {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

// Gives a test its own data root with 2026 as the current year. SetUp only names the year's folder
// and makes no table, so a test starts from a year without rows and must add what it needs before
// WybierzTaFirme.
class RokFirmy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An invalid QTemporaryDir has an empty path; korzen would then be "/" and the tables
        // would be made at the root of the file system.
        ASSERT_TRUE(tmp.isValid());
        Z::wyczysc();
        // The slash at the end is needed because paths are built by plain joining: korzen +
        // "2026/" + table name.
        korzen = tmp.path().toStdString() + "/";
        Z::ustaw("KatalogKorzenia", korzen);
        Z::ustaw("KatalogDanych", korzen + "2026/");
    }
    void TearDown() override
    {
        // Tables are closed while their folder still exists: tmp is a member, so it removes the
        // folder only after TearDown has returned.
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // Appends one row to the year's table with these values; the table is made from the catalogue.
    void dopisz(const std::string& tabela, const std::vector<std::pair<std::string, Wartosc>>& wartosci,
                bool usun = false)
    {
        // Called for each row, also when the table is already there. The rows added before must
        // survive this: the first test adds three WSPOLNIK rows in three calls and counts on the
        // earlier ones.
        XDLCREATE(korzen + "2026/" + tabela, tabela);
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs
        // on, without the row.
        ASSERT_GT(OTWORZZBIOR(tabela), 0);
        RECAPPEND();
        for (const auto& [pole, w] : wartosci)
            biezacyObszar().ustawPole(pole, w);
        RECUNLOCK();
        // The row is first written in full and then deleted while it is still the current record,
        // so it must happen before the table is closed.
        if (usun) USUNREKORD();
        ZAMKNIJZBIOR();
    }

    QTemporaryDir tmp;
    std::string korzen;
};

} // namespace

TEST_F(RokFirmy, ReadsTheYearsRowIntoTheCompanyAndItsVariables)
{
    dopisz("FIRMA", {{"NAZWASKR", "ABC"},
                     {"NAZWAPELNA", "ABC Spółka Jawna"},
                     {"FORMA_PRAW", "F"},
                     {"RODZAJ_DZ", "usługi"},
                     {"WVAT", false},
                     {"RYCZALT", true},
                     {"PNS2022", true},
                     {"RYCZALT_N", true},
                     {"VAT_KW2", true},
                     {"RYCZ_KW4", true}});
    dopisz("WSPOLNIK", {{"NAZWISKO", "Kowalski"}});
    dopisz("WSPOLNIK", {{"NAZWISKO", "Nowak"}}, true); // a deleted row is no owner
    dopisz("WSPOLNIK", {{"NAZWISKO", "Wiśniewska"}});

    // the caller's work area is selected again afterwards
    XDLCREATE(korzen + "2026/KLAWISZE", "KLAWISZE");
    // This table stays open and selected during the load, so that there is a caller's work area to
    // come back to.
    const int obszar = OTWORZZBIOR("KLAWISZE");
    ASSERT_GT(obszar, 0);

    ASSERT_TRUE(WybierzTaFirme());
    EXPECT_EQ(SELECT(), obszar);
    // The test put no object into oFirma, so a non-null pointer shows that the load made one
    // itself. The same holds for oUstawieniaFirmy below.
    const auto f = firma();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->nazwaSkrocona(), "ABC");
    EXPECT_EQ(f->formaPrawna(), "F");
    // Three rows were added and one of them deleted: 3 - 1 = 2.
    EXPECT_EQ(f->IloscWspolnikow, 2);
    EXPECT_EQ(f->wyslij("IloscOsobFizycznych", {}), Wartosc(2));
    EXPECT_EQ(f->wyslij("powrotNaPKPiR", {}), Wartosc(true)) << "a lump sum that went back to the tax book";
    EXPECT_EQ(f->wyslij("ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego", {}), Wartosc(true));
    EXPECT_EQ(f->wyslij("nazwaPelna", {}).tekst(), "ABC Spółka Jawna");
    EXPECT_EQ(Z::pobierz("Firma"), Wartosc("ABC"));
    EXPECT_EQ(Z::pobierz("FirmaPelna"), Wartosc("ABC Spółka Jawna"));
    EXPECT_EQ(Z::pobierz("RodzajDzialalnosci"), Wartosc("usługi"));
    // The blank value of WVat is true, as the next test shows, so false can only have come from
    // the row.
    EXPECT_EQ(Z::pobierz("WVat"), Wartosc(false));
    EXPECT_EQ(Z::pobierz("Ryczalt"), Wartosc(true));
    // The digit in the column's name is the index, counted from 1: VAT_KW2 sets element 2 and
    // RYCZ_KW4 element 4. VAT_KW1 was not filled in the row and gives false.
    EXPECT_EQ(Z::pobierz("Vat_Kw")[2], Wartosc(true));
    EXPECT_EQ(Z::pobierz("Vat_Kw")[1], Wartosc(false));
    EXPECT_EQ(Z::pobierz("Ryczalt_KW")[4], Wartosc(true));
    EXPECT_TRUE(ustawieniaFirmy());
    EXPECT_TRUE(ustawieniaFirmy()->pobierz("ARCH_EMAIL").jestNil()); // never set
}

// A missing FIRMA table and one without rows are the same to the caller: false and no exception.
// The object and the public variable start with the stale name "Stara", so a load that merely gave
// up early would be noticed.
TEST_F(RokFirmy, AYearWithoutACompanyRowLeavesTheCompanyEmpty)
{
    struct Przypadek {
        const char* opis;
        bool tabela;
    };
    // The missing file has to come first, because the second case creates the table in the same
    // folder.
    for (const auto& p : {Przypadek{"brak pliku FIRMA", false}, Przypadek{"pusta tabela FIRMA", true}}) {
        SCOPED_TRACE(p.opis);
        // The test keeps its own pointer to the object placed in oFirma. The check of wybrana()
        // therefore shows that this very object was emptied, which matters to code still holding
        // it.
        auto f = std::make_shared<Firma>();
        f->ustawPole("NAZWASKR", "Stara");
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
        Z::ustaw("Firma", "Stara");
        if (p.tabela) XDLCREATE(korzen + "2026/FIRMA", "FIRMA");
        EXPECT_FALSE(WybierzTaFirme());
        EXPECT_FALSE(f->wybrana());
        EXPECT_EQ(Z::pobierz("Firma"), Wartosc(""));
        // Blank does not mean false or NIL here: without a row WVat is true and Vat_Kw is still an
        // array of four quarters, so code can index it without asking first.
        EXPECT_EQ(Z::pobierz("WVat"), Wartosc(true));
        EXPECT_EQ(Z::pobierz("Vat_Kw").dlugosc(), 4u);
    }
}

// The return needs RYCZALT and PNS2022 together: {true, true} gives true, while PNS2022 without
// the lump sum is ignored.
TEST(Firma, OnlyALumpSumCompanyGoesBackToTheTaxBook)
{
    struct Przypadek {
        bool ryczalt;
        bool pns2022;
        bool powrot;
    };
    for (const auto& p : {Przypadek{true, true, true}, Przypadek{true, false, false}, Przypadek{false, true, false}}) {
        Firma f;
        f.ustawPole("RYCZALT", p.ryczalt);
        f.ustawPole("PNS2022", p.pns2022);
        EXPECT_EQ(f.powrotNaPKPiR(), p.powrot) << p.ryczalt << p.pns2022;
    }
}

TEST(UstawieniaFirmy, SettingsReadAsMembers)
{
    // No data root is set here, so the setting lives only in this object. The name is stored in
    // lower case and read in upper case, so letter case must not matter.
    UstawieniaFirmy u;
    EXPECT_TRUE(u.wyslij("ARCH_TEL", {}).jestNil());
    const Wartosc arg[] = {Wartosc("arch_tel"), Wartosc("500100200")};
    u.wyslij("zapisz", arg);
    EXPECT_EQ(u.wyslij("ARCH_TEL", {}).tekst(), "500100200");
}

// The company settings file as an editor on another system leaves it is read as written: with a
// byte-order mark the first setting is kept, with CRLF a logical setting is true and a text has no
// CR at its end, a DOS end-of-file byte ends it, a bank's name in CP1250 keeps its letters. A
// setting then saved keeps the others.
TEST(UstawieniaFirmy, AFileEditedByHandIsReadAsWritten)
{
    QTemporaryDir tmp;
    const std::string dane = tmp.path().toStdString() + "/Dane/";
    // An ofstream makes no folders. Without Tabele the writes below would fail silently and the
    // test would read no settings at all.
    std::filesystem::create_directories(dane + "Tabele");
    ZmiennePubliczne::ustaw("KatalogKorzenia", dane);
    const std::string plik = dane + "Tabele/UstawieniaFirmy.txt";
    struct Przypadek {
        const char* opis;
        std::string tresc;
    };
    // A line is NAME=type:value, with C for text, L for logical and N for number. The cases hold
    // the same three settings in different encodings and line ends, so one set of expected values
    // serves them all. A \x escape runs on through any hexadecimal digits; it ends correctly here
    // because the next letters are R, l and s. A new text with a letter from a to f at such a
    // place needs its literal split.
    const Przypadek przypadki[] = {
        {"LF", "RACHUNEK=C:12 1020 0000\nVAT=L:T\nBANK=C:Bank \xC5\x9Al\xC4\x85ski\n"},
        {"a byte-order mark", "\xEF\xBB\xBFRACHUNEK=C:12 1020 0000\nVAT=L:T\nBANK=C:Bank \xC5\x9Al\xC4\x85ski\n"},
        {"CRLF", "RACHUNEK=C:12 1020 0000\r\nVAT=L:T\r\nBANK=C:Bank \xC5\x9Al\xC4\x85ski\r\n"},
        {"a DOS end-of-file byte",
         "\xEF\xBB\xBFRACHUNEK=C:12 1020 0000\r\nVAT=L:T\r\nBANK=C:Bank \xC5\x9Al\xC4\x85ski\r\n\x1A\x1A"},
        {"CP1250", "RACHUNEK=C:12 1020 0000\r\nVAT=L:T\r\nBANK=C:Bank \x8Cl\xB9ski\r\n"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Binary mode keeps the line ends exactly as given on any platform. The unnamed stream is
        // destroyed at the end of the statement, so the file is flushed and closed before wczytaj
        // opens it.
        std::ofstream(plik, std::ios::binary | std::ios::trunc) << p.tresc;
        UstawieniaFirmy u;
        ASSERT_NO_THROW(u.wczytaj());
        EXPECT_EQ(u.pobierz("RACHUNEK"), Wartosc(std::string("12 1020 0000")));
        EXPECT_EQ(u.pobierz("VAT"), Wartosc(true));
        // In the CP1250 case the single bytes \x8C and \xB9 must come out as the same two-byte
        // UTF-8 letters that the other cases already hold.
        EXPECT_EQ(u.pobierz("BANK"), Wartosc(std::string("Bank \xC5\x9Al\xC4\x85ski")));
        const Wartosc arg[] = {Wartosc("TELEFON"), Wartosc("500100200")};
        u.wyslij("zapisz", arg);
        // A second object is used because u still holds the values in memory; only a fresh one
        // proves that the save kept them in the file.
        UstawieniaFirmy po;
        ASSERT_NO_THROW(po.wczytaj());
        EXPECT_EQ(po.pobierz("RACHUNEK"), Wartosc(std::string("12 1020 0000")));
        EXPECT_EQ(po.pobierz("VAT"), Wartosc(true));
        EXPECT_EQ(po.pobierz("BANK"), Wartosc(std::string("Bank \xC5\x9Al\xC4\x85ski")));
        EXPECT_EQ(po.pobierz("TELEFON"), Wartosc(std::string("500100200")));
    }
    ZmiennePubliczne::usun("KatalogKorzenia");
}

// A number of the company settings file that is no finite number in range (a word, an
// infinity, an exponent, a hexadecimal, 400 digits, a number with more after it, bytes) is no
// setting: the default applies and the value is named once, by a notice that holds nothing up;
// the program's own numbers (tiny and large ones too, written without an exponent) read back.
TEST(UstawieniaFirmy, ANumberThatIsNoneInRangeIsNoSettingAndIsNamedOnce)
{
    QTemporaryDir tmp;
    const std::string dane = tmp.path().toStdString() + "/Dane/";
    std::filesystem::create_directories(dane + "Tabele");
    ZmiennePubliczne::ustaw("KatalogKorzenia", dane);
    TabelaDbf::powiadomONiezgodnosciach(); // what earlier tests left to be told
    // Some are refused for their form and some for their size. J would be an ordinary 1000000 if
    // written out, and K uses a comma where a point is expected; M is written correctly, but 10^15
    // is out of range.
    const std::vector<std::pair<std::string, std::string>> zle = {
        {"A", "nan"},   {"B", "inf"},   {"C", "1e300"}, {"D", "-0x10"},    {"E", std::string(400, '9')},
        {"F", "12abc"}, {"J", "1e+06"}, {"K", "1,5"},   {"L", "\x01\xff"}, {"M", "1000000000000000"}};
    {
        std::ofstream f(dane + "Tabele/UstawieniaFirmy.txt");
        for (const auto& [k, v] : zle)
            f << k << "=N:" << v << "\n";
        f << "G=N:\nH=N:1234.5\nI=N:-0.25\n";
    }
    {
        // Takes the place of the user's dialogue and keeps the notices, so that they can be
        // counted and their text checked. The empty answer lets the program continue.
        struct Zapis : Rozmowca {
            std::vector<Komunikat> pokazane;
            Odpowiedz pokaz(const Komunikat& k) override
            {
                pokazane.push_back(k);
                return {};
            }
        } r;
        ustawRozmowce(&r);
        // r is a local object, and a failed ASSERT returns from the test at once. Being declared
        // after r, this guard is destroyed before it, so no pointer to a dead object stays
        // registered on any path.
        struct Odlacz {
            ~Odlacz() { ustawRozmowce(nullptr); }
        } odlacz;
        // The second round reads the same file with a new object. Still only ten notices may come,
        // not twenty, so what has already been told must be remembered outside the object.
        for (int raz = 0; raz < 2; ++raz) {
            UstawieniaFirmy u;
            ASSERT_NO_THROW(u.wczytaj());
            for (const auto& [k, v] : zle)
                EXPECT_TRUE(u.pobierz(k).jestNil()) << k;
            EXPECT_TRUE(u.pobierz("G").jestNil());
            EXPECT_EQ(u.pobierz("H"), Wartosc(1234.5));
            EXPECT_EQ(u.pobierz("I"), Wartosc(-0.25));
            // Reading only gathers the notices; this call shows them to the registered object.
            TabelaDbf::powiadomONiezgodnosciach();
        }
        // Must be an ASSERT: the loop below indexes pokazane by the positions of zle. It also
        // relies on the notices coming in the order of the lines in the file.
        ASSERT_EQ(r.pokazane.size(), zle.size()) << "each named once";
        for (std::size_t i = 0; i < zle.size(); ++i) {
            EXPECT_NE(r.pokazane[i].tekst.find("UstawieniaFirmy.txt, pole „" + zle[i].first + "”"), std::string::npos)
                << r.pokazane[i].tekst;
            EXPECT_NE(r.pokazane[i].tekst.find("Przyjęto wartość domyślną"), std::string::npos) << r.pokazane[i].tekst;
        }
    }
    // The program's own numbers, written and read back exactly.
    {
        UstawieniaFirmy u;
        // Values that a careless format would spoil. 0.00001 and 1e-9 tend to be printed with an
        // exponent, which the reader refuses just as it refuses J above, and 123456789012.25 loses
        // digits at the usual precision of six.
        const double liczby[] = {0.1, 1234.56, 0.00001, 123456789012.25, -7, 1e-9};
        for (std::size_t i = 0; i < std::size(liczby); ++i)
            u.zapisz("N" + std::to_string(i), Wartosc(liczby[i]));
        UstawieniaFirmy ponownie;
        ponownie.wczytaj();
        for (std::size_t i = 0; i < std::size(liczby); ++i)
            EXPECT_EQ(ponownie.pobierz("N" + std::to_string(i)), Wartosc(liczby[i])) << liczby[i];
    }
    ZmiennePubliczne::wyczysc();
}

// The company settings file (Tabele/UstawieniaFirmy.txt) is written through the door: a linked
// Tabele refuses the setting, named, and a link at its temporary name is never written through.
// The file the links lead to stays as it was.
TEST(UstawieniaFirmy, ASettingIsNeverWrittenThroughALink)
{
    namespace fs = std::filesystem;
    // The second pass makes Tabele itself a link to the outside folder. The first has a real
    // Tabele, with a link to moje.txt waiting at the settings file's name plus ".tmp".
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "Tabele a link" : "the temporary name a link");
        QTemporaryDir tmp;
        const fs::path k = tmp.path().toStdString();
        const fs::path dane = k / "Dane", zewnatrz = k / "Zewnatrz";
        fs::create_directories(zewnatrz);
        {
            // The outside folder holds exactly this one file with a known text, which lets the end
            // of the loop detect both a changed file and an added one.
            std::ofstream(zewnatrz / "moje.txt") << "dane";
        }
        fs::create_directories(dane);
        ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
        const fs::path plik = dane / "Tabele" / "UstawieniaFirmy.txt";
        if (folder) {
            fs::create_directory_symlink(zewnatrz, dane / "Tabele");
        } else {
            fs::create_directories(plik.parent_path());
            // Simply opening this name for writing would follow the link and replace the text of
            // moje.txt.
            fs::create_symlink(zewnatrz / "moje.txt", plik.string() + ".tmp");
        }
        UstawieniaFirmy u;
        if (folder) {
            // The refusal must be an exception that names the linked folder in quotes, not the
            // file in it. ADD_FAILURE marks the test as failed if zapisz returns normally.
            try {
                u.zapisz("X", Wartosc("1"));
                ADD_FAILURE() << "a setting was written through a linked folder";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("\"" + (dane / "Tabele").string() + "\""), std::string::npos)
                    << e.what();
            }
            EXPECT_TRUE(u.pobierz("X").jestNil()) << "a setting not stored is not held";
        } else {
            u.zapisz("X", Wartosc("1"));
            // The save succeeds here, but had the link been moved into place, the settings file
            // would itself be a link to the outside. symlink_status looks at the entry itself and
            // does not follow it.
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(plik)));
            UstawieniaFirmy w;
            w.wczytaj();
            EXPECT_EQ(w.pobierz("X").tekst(), "1");
        }
        std::ifstream we(zewnatrz / "moje.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(we), {}), "dane");
        // Counts the entries as well, since a settings file or a temporary one written through the
        // linked folder would leave moje.txt untouched.
        EXPECT_EQ(std::distance(fs::directory_iterator(zewnatrz), fs::directory_iterator()), 1);
        ZmiennePubliczne::wyczysc();
    }
}

// The company settings file that is there and cannot be read (a link at its name, a folder in its
// place, damaged bytes) is named when read and never saved over: its settings (the bank account,
// the numbering) stay in it. A file that can be read keeps every setting a save did not change,
// also those this object never read.
TEST(UstawieniaFirmy, AFileThatCannotBeReadIsNamedAndNeverSavedOver)
{
    namespace fs = std::filesystem;
    const std::string tresc = "RACHUNEK=C:12 1020 0000\nNUMERACJA=C:FV/{N}/{R}\n";
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path& plik, const fs::path& obcy)> zrob;
    };
    // In these cases something stands at the file's name, which is not the same as no file: a
    // missing file may be created by a save, these must be left alone. In the last one a single
    // zero byte after good text makes the whole file unreadable, not just its end.
    const Przypadek przypadki[] = {
        {"a link at its name",
         [&](const fs::path& plik, const fs::path& obcy) {
             std::ofstream(obcy) << tresc;
             fs::create_symlink(obcy, plik);
         }},
        {"a folder in its place", [](const fs::path& plik, const fs::path&) { fs::create_directory(plik); }},
        {"zero bytes in it",
         [&](const fs::path& plik, const fs::path&) { std::ofstream(plik, std::ios::binary) << tresc << '\0'; }},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        QTemporaryDir tmp;
        const fs::path dane = fs::path(tmp.path().toStdString()) / "Dane",
                       obcy = fs::path(tmp.path().toStdString()) / "obcy.txt";
        fs::create_directories(dane / "Tabele");
        ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
        const fs::path plik = dane / "Tabele" / "UstawieniaFirmy.txt";
        c.zrob(plik, obcy);
        UstawieniaFirmy u;
        // A read that fails does not throw; the reason, with the quoted path, is kept in odmowa().
        // Only the later save throws.
        u.wczytaj();
        EXPECT_NE(u.odmowa().find("\"" + plik.string() + "\""), std::string::npos) << u.odmowa();
        // Shows any waiting notice now, so that it does not turn up in a later test that counts
        // notices.
        TabelaDbf::powiadomONiezgodnosciach();
        try {
            u.zapisz("X", Wartosc("1"));
            ADD_FAILURE() << "a setting was saved over a file that cannot be read";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + plik.string() + "\""), std::string::npos) << e.what();
        }
        EXPECT_TRUE(u.pobierz("X").jestNil()) << "a setting not stored is not held";
        // A refused save may not swap the link for a regular file, nor the other way round: only
        // the first case may have a link here.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(plik)), std::string(c.opis) == "a link at its name");
        // True only for the file with the zero byte, since the link and the folder are not regular
        // files when the entry itself is examined. Its content must match to the byte, the final
        // zero included.
        if (fs::is_regular_file(fs::symlink_status(plik))) {
            std::ifstream f(plik, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), tresc + '\0');
        }
        // The outside file exists only in the link case, and must still hold its original text.
        if (fs::exists(obcy)) {
            std::ifstream f(obcy);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), tresc);
        }
        ZmiennePubliczne::wyczysc();
    }
    // Another workstation's settings written after this object read the file stay.
    QTemporaryDir tmp;
    const fs::path dane = fs::path(tmp.path().toStdString()) / "Dane";
    fs::create_directories(dane / "Tabele");
    ZmiennePubliczne::ustaw("KatalogKorzenia", dane.string() + "/");
    UstawieniaFirmy u;
    // There is no file at this moment, so u holds nothing and cannot know the two settings written
    // next.
    u.wczytaj();
    std::ofstream(dane / "Tabele" / "UstawieniaFirmy.txt") << tresc;
    // The save must join X with what the file holds now, not with what u read earlier. Writing
    // only u's own settings would lose RACHUNEK and NUMERACJA.
    u.zapisz("X", Wartosc("1"));
    UstawieniaFirmy w;
    w.wczytaj();
    EXPECT_EQ(w.pobierz("RACHUNEK").tekst(), "12 1020 0000");
    EXPECT_EQ(w.pobierz("NUMERACJA").tekst(), "FV/{N}/{R}");
    EXPECT_EQ(w.pobierz("X").tekst(), "1");
    ZmiennePubliczne::wyczysc();
}

TEST_F(RokFirmy, FormOfTaxationMembersFollowTheRow)
{
    dopisz("FIRMA", {{"NAZWASKR", "ABC"}});
    struct Przypadek {
        bool ryczalt, karta, bezFormy;
        bool pkpir;
    };
    // The tax book is what remains when no flag is set: any one of the three is enough to make
    // pkpir false, and so are all of them together.
    const Przypadek przypadki[] = {{false, false, false, true},
                                   {true, false, false, false},
                                   {false, true, false, false},
                                   {false, false, true, false},
                                   {true, true, true, false}};
    auto f = std::make_shared<Firma>();
    f->gospodarkaMagazynowa = Wartosc(false); // the warehouse library's answer outlives a reload
    // The same object is loaded again in each round, so a flag that was true must also be turned
    // back: RYCZALT is true in the second round and false in the third.
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.ryczalt) + std::to_string(p.karta) + std::to_string(p.bezFormy));
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        // The table has a single row, which is current after opening, so it is changed in place
        // under a lock. Appending instead would give the year a second company row.
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("RYCZALT", p.ryczalt);
        biezacyObszar().ustawPole("KARTA_POD", p.karta);
        biezacyObszar().ustawPole("BEZ_F_OPD", p.bezFormy);
        RECUNLOCK();
        ZAMKNIJZBIOR();
        ASSERT_TRUE(WybierzTaFirme());
        EXPECT_EQ(f->wyslij("ryczalt", {}), Wartosc(p.ryczalt));
        EXPECT_EQ(f->wyslij("kartaPodatkowa", {}), Wartosc(p.karta));
        EXPECT_EQ(f->wyslij("pkpir", {}), Wartosc(p.pkpir));
        EXPECT_EQ(f->wyslij("gospodarkaMagazynowa", {}), Wartosc(false));
    }
}

TEST_F(RokFirmy, AYearHoldingWarehouseDocumentsKeepsAWarehouse)
{
    // No warehouse library here to say so: a company whose year holds a warehouse document
    // keeps a warehouse, so the warehouse entries are offered to it; a deleted document does
    // not count, and an answer already given (by that library) is kept.
    dopisz("FIRMA", {{"NAZWASKR", "ABC"}});
    auto f = std::make_shared<Firma>();
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    // First stage: the year has no OBROTYD table at all, and the answer stays NIL. The deleted WZ
    // then gives a table without live rows, with the same result, and only the PZ row turns the
    // answer to true.
    ASSERT_TRUE(WybierzTaFirme());
    EXPECT_TRUE(f->wyslij("gospodarkaMagazynowa", {}).jestNil());
    dopisz("OBROTYD", {{"SYMBOL", "WZ "}}, true);
    ASSERT_TRUE(WybierzTaFirme());
    EXPECT_TRUE(f->wyslij("gospodarkaMagazynowa", {}).jestNil());
    dopisz("OBROTYD", {{"SYMBOL", "PZ "}});
    ASSERT_TRUE(WybierzTaFirme());
    EXPECT_EQ(f->wyslij("gospodarkaMagazynowa", {}), Wartosc(true));

    // The live PZ document is still in the table, so this false would be overwritten if the load
    // looked at documents even when an answer is already there.
    f->gospodarkaMagazynowa = Wartosc(false);
    ASSERT_TRUE(WybierzTaFirme());
    EXPECT_EQ(f->wyslij("gospodarkaMagazynowa", {}), Wartosc(false));
}

// Unfilled columns give each member an answer of its own type instead of an error. pkpir is true
// because neither of the other forms nor BEZ_F_OPD is set, and the legal form is an empty text,
// not NIL.
TEST(Firma, MembersOfACompanyWithoutARowAnswerWithoutError)
{
    Firma f;
    EXPECT_EQ(f.wyslij("ryczalt", {}), Wartosc(false));
    EXPECT_EQ(f.wyslij("kartaPodatkowa", {}), Wartosc(false));
    EXPECT_EQ(f.wyslij("pkpir", {}), Wartosc(true));
    EXPECT_TRUE(f.wyslij("gospodarkaMagazynowa", {}).jestNil());
    EXPECT_EQ(f.wyslij("formaPrawna", {}), Wartosc(""));
    UstawieniaFirmy u;
    for (const char* nazwa : {"ARCH_EMAIL", "ARCH_TEL", "PNIDAKJN"})
        EXPECT_TRUE(u.wyslij(nazwa, {}).pusta()) << nazwa;
}

// A value filled under the member's own name goes before the default or the derived value:
// powrotNaPKPiR answers true here although RYCZALT and PNS2022 are not set.
TEST(Firma, AccountingOptionsWithoutAColumnAnswerTheirDefaultsUntilFilled)
{
    Firma f;
    struct Przypadek {
        const char* czlon;
        Wartosc domyslna, ustawiona;
    };
    // One object serves the whole list, so the first member is already true when the second, whose
    // name begins the same, is asked for its default. Names must be compared whole.
    const Przypadek przypadki[] = {{"KPiRwedlugDatyDokumentu", false, true},
                                   {"KPiRwedlugDatyDokumentuWczesniej", false, true},
                                   {"dataUzyskaniaPrzychodu", 0, 2},
                                   {"dataSprzedazy", 0, 1},
                                   {"powrotNaPKPiR", false, true},
                                   {"ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego", false, true},
                                   {"PobierzRodzajPKPiR", 1, 4}};
    for (const auto& p : przypadki) {
        EXPECT_EQ(f.wyslij(p.czlon, {}), p.domyslna) << p.czlon;
        f.ustawPole(p.czlon, p.ustawiona);
        EXPECT_EQ(f.wyslij(p.czlon, {}), p.ustawiona) << p.czlon;
    }
}

TEST(Firma, VatStatusByYearAndByMonthAndTheCashMethodFlags)
{
    struct Przypadek {
        const char* opis;
        bool wvat;
        const char* wvat12;
        bool ogolem, bezMiesiaca, marzec, kwiecien;
    };
    // Letter n of WVAT12 is month n. With "NNNTTTTTTTTT" March is N and April T, so the answers
    // are false and true; without a month the yearly WVAT answers, and one T anywhere makes
    // CzyWVATWogole true. In "TT" March lies past the end and counts as not a payer, while a text
    // of blanks falls back to WVAT.
    const Przypadek przypadki[] = {
        {"payer all year", true, "", true, true, true, true},
        {"no payer", false, "", false, false, false, false},
        {"blank month string: the year's status", true, "            ", true, true, true, true},
        // Status set month by month: from April on a payer.
        {"payer from April", false, "NNNTTTTTTTTT", true, false, false, true},
        {"payer until March", true, "TTTNNNNNNNNN", true, true, true, false},
        {"short string", false, "TT", true, false, false, false},
    };
    for (const auto& p : przypadki) {
        Firma f;
        f.ustawPole("WVAT", p.wvat);
        f.ustawPole("WVAT12", p.wvat12);
        EXPECT_EQ(f.wyslij("CzyWVATWogole", {}), Wartosc(p.ogolem)) << p.opis;
        EXPECT_EQ(f.wyslij("CzyWVAT", {}), Wartosc(p.bezMiesiaca)) << p.opis;
        const Wartosc marzec[] = {3}, kwiecien[] = {4};
        EXPECT_EQ(f.wyslij("czywvat", marzec), Wartosc(p.marzec)) << p.opis;
        EXPECT_EQ(f.wyslij("CzyWVAT", kwiecien), Wartosc(p.kwiecien)) << p.opis;
    }
    Firma f;
    // The two cash method members return the monthly letters of M_KAS and M_KASR unchanged, and an
    // empty text while the column is not filled.
    EXPECT_EQ(f.wyslij("MetodaKasowa", {}), Wartosc(""));
    f.ustawPole("M_KAS", "TTFFFFFFFFFF");
    f.ustawPole("M_KASR", "FFFFFFFFFFFT");
    EXPECT_EQ(f.wyslij("MetodaKasowa", {}), Wartosc("TTFFFFFFFFFF"));
    EXPECT_EQ(f.wyslij("MetodaKasowaNaPodstawieRozrachunkow", {}), Wartosc("FFFFFFFFFFFT"));
}

TEST(Firma, SuspendedMonthsAsTextAndByMonth)
{
    Firma f;
    EXPECT_TRUE(f.wyslij("ZAWIESZONA", {}).pusta());
    // With a month the answer is a logical, without one the whole text. Month 2 of "NTNNNNNNNNNN"
    // is T, so true; month 3 is N, so false. Month 13 is past the end and gives false, not an
    // error, as does any month before the column is filled.
    const Wartosc luty[] = {2}, marzec[] = {3}, trzynasty[] = {13};
    EXPECT_EQ(f.wyslij("ZAWIESZONA", marzec), Wartosc(false));
    f.ustawPole("ZAWIESZONA", "NTNNNNNNNNNN");
    EXPECT_EQ(f.wyslij("zawieszona", {}), Wartosc("NTNNNNNNNNNN"));
    EXPECT_EQ(f.wyslij("ZAWIESZONA", luty), Wartosc(true));
    EXPECT_EQ(f.wyslij("ZAWIESZONA", marzec), Wartosc(false));
    EXPECT_EQ(f.wyslij("ZAWIESZONA", trzynasty), Wartosc(false));
}

TEST_F(RokFirmy, PartnersOfTheYearAreTheCompanysAWspolnik)
{
    auto f = std::make_shared<Firma>();
    Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    // Already an array before the first load, so code can loop over the partners without a check
    // for NIL.
    EXPECT_EQ(f->wyslij("aWspolnik", {}).dlugosc(), 0u);
    dopisz("FIRMA", {{"NAZWASKR", "ABC"}});
    dopisz("WSPOLNIK", {{"NAZWISKO", "Kowalski"}, {"IMIE", "Jan"}, {"PESEL", "80010112345"}});
    ASSERT_TRUE(WybierzTaFirme());
    const Wartosc lista = f->wyslij("aWspolnik", {});
    ASSERT_EQ(lista.dlugosc(), 1u);
    // tablica() gives the underlying container, indexed from 0, unlike the quarterly arrays above,
    // which are read through Wartosc itself and count from 1.
    const ObiektPtr w = (*lista.tablica())[0].obiekt();
    // Text columns of a DBF table have a fixed width and are padded with blanks, so the values are
    // trimmed before comparing.
    EXPECT_EQ(ALLTRIM(w->wyslij("nazwisko", {}).jakoTekst()), "Kowalski");
    EXPECT_EQ(ALLTRIM(w->wyslij("IMIE", {}).jakoTekst()), "Jan");
    EXPECT_EQ(ALLTRIM(w->wyslij("pesel", {}).jakoTekst()), "80010112345");
    // A deleted row is no partner.
    dopisz("WSPOLNIK", {{"NAZWISKO", "Nowak"}}, true);
    ASSERT_TRUE(WybierzTaFirme());
    const Wartosc poUsunieciu = f->wyslij("aWspolnik", {});
    ASSERT_EQ(poUsunieciu.dlugosc(), 1u);
    EXPECT_EQ(ALLTRIM((*poUsunieciu.tablica())[0].obiekt()->wyslij("nazwisko", {}).jakoTekst()), "Kowalski");
}

namespace {

// A year's SRODKI with rows liquidated on these dates (an empty date: not liquidated).
void srodkiRoku(const std::string& korzen, int rok, std::initializer_list<Data> likwidacje)
{
    const std::string folder = korzen + std::to_string(rok) + "/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(XDLCREATE(folder + "SRODKI", "SRODKI"));
    // Opened by its full path, because these tables belong to years other than the one
    // KatalogDanych points to.
    ASSERT_GT(OTWORZZBIOR(folder + "SRODKI"), 0);
    // An empty list leaves a table with its structure but no rows, which is a case of its own
    // below.
    for (const Data& d : likwidacje) {
        RECAPPEND();
        biezacyObszar().ustawPole("ROK", rok);
        biezacyObszar().ustawPole("DATA_LIK", d);
    }
    RECUNLOCK();
    ZAMKNIJZBIOR();
}

} // namespace

// The fixed-asset guards ask the company for the years that hold fixed assets.
TEST_F(RokFirmy, YearsHoldingFixedAssets)
{
    // The years before and after are counted from this variable, not from the folder in
    // KatalogDanych.
    Z::ustaw("RokKsiegowy", 2026);
    Firma f;
    auto czlon = [&f](const char* nazwa) { return f.wyslij(nazwa, {}); };
    EXPECT_TRUE(czlon("srodkiTrwaleWPoprzednichLatach").jestNil());
    EXPECT_TRUE(czlon("srodkiTrwaleWNastepnychLatach").jestNil());

    srodkiRoku(korzen, 2022, {Data()});
    srodkiRoku(korzen, 2024, {Data(2024, 5, 1), Data(2024, 9, 30)}); // all liquidated in 2024
    srodkiRoku(korzen, 2025, {});                                    // a table without rows
    srodkiRoku(korzen, 2028, {Data()});
    std::filesystem::create_directories(korzen + "2027");
    // The nearest earlier year with rows: 2025 has only an empty table, so 2024 answers before
    // 2022. In the other direction 2027 is a folder without a table, so 2028 answers.
    EXPECT_EQ(czlon("srodkiTrwaleWPoprzednichLatach").liczba(), 2024);
    EXPECT_TRUE(czlon("srodkiTrwaleWOstatnimRokuWystepowaniaZlikwidowane").jakoLogiczna());
    EXPECT_EQ(czlon("srodkiTrwaleWNastepnychLatach").liczba(), 2028);

    // The same object answers differently once the accounting year changes, with no load in
    // between, so these members look at the folders when asked. From 2023 the neighbours are 2022
    // and 2024, the nearer of the two later years.
    Z::ustaw("RokKsiegowy", 2023);
    EXPECT_EQ(czlon("srodkiTrwaleWPoprzednichLatach").liczba(), 2022);
    EXPECT_TRUE(czlon("srodkiTrwaleWOstatnimRokuWystepowaniaZlikwidowane").jestNil()); // one still in use
    EXPECT_EQ(czlon("srodkiTrwaleWNastepnychLatach").liczba(), 2024);

    // A member filled by the module wins.
    f.ustawPole("srodkiTrwaleWNastepnychLatach", Wartosc());
    // There is no 2019 folder, so this answer can only be the filled value.
    f.ustawPole("srodkiTrwaleWPoprzednichLatach", 2019);
    EXPECT_EQ(czlon("srodkiTrwaleWPoprzednichLatach").liczba(), 2019);
}

} // namespace testy_firma
