// The text templates in Szablony.xml: a missing, partial, damaged or Polish file, the
// trimming of a save, the folder of the file and the class reached by name.

#include "parties/Szablony.h"

#include "parties/KlasyKontrahentow.h"

#include "PomocTabel.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "XmlDocument.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using jx::Wartosc;
using jx::podstawy::Szablony;

namespace {

namespace fs = std::filesystem;

using Teksty = std::array<std::string, 7>;

// A text that was never set is reported as a failure and returned as "<brak>", so it cannot pass
// for an empty one in the comparison that follows.
Teksty teksty(const Szablony& s)
{
    // The order has to match nazwyTekstow(), which names the text in the failure message, and also
    // the order in ustaw and in every expected Teksty.
    const Szablony::Tekst* t[] = {&s.RWTytul,    &s.RWNaglowek, &s.RWStopka, &s.RNTytul,
                                  &s.RNNaglowek, &s.RNStopka,   &s.RPodpis};
    Teksty wynik;
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(t[i]->has_value()) << Szablony::nazwyTekstow()[i];
        wynik[i] = t[i]->value_or("<brak>");
    }
    return wynik;
}

// Gives all seven texts a value, even an empty one, so none is left unset.
void ustaw(Szablony& s, const Teksty& t)
{
    s.RWTytul = t[0];
    s.RWNaglowek = t[1];
    s.RWStopka = t[2];
    s.RNTytul = t[3];
    s.RNNaglowek = t[4];
    s.RNStopka = t[5];
    s.RPodpis = t[6];
}

// Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the end
// of the statement, so the file is complete before a load reads it.
void zapiszPlik(const fs::path& p, const std::string& tresc)
{
    std::ofstream(p, std::ios::binary) << tresc;
}

const Teksty kPuste = {"", "", "", "", "", "", ""};

// Every test gets its own data root and so starts without a Szablony.xml.
class SzablonyTest : public ::testing::Test {
protected:
    jx::testy::TymczasowyKorzen k_;
    fs::path plik() const { return k_.korzen / "Szablony.xml"; }
};

} // namespace

TEST_F(SzablonyTest, AMissingFileGivesSevenEmptyTextsOverWhatWasHeld)
{
    Szablony s;
    s.init();
    // Values set beforehand show that a load replaces what was held instead of only filling gaps.
    ustaw(s, {"a", "b", "c", "d", "e", "f", "g"});
    s.load();
    EXPECT_EQ(teksty(s), kPuste);
    EXPECT_FALSE(fs::exists(plik())) << "loading writes nothing";
}

TEST_F(SzablonyTest, ReadsWhatTheFileHolds)
{
    struct Przypadek {
        const char* opis;
        std::string tresc;
        Teksty wynik;
    };
    // A readable file gives the texts found directly under Szablony and leaves the others empty. A
    // file that cannot be parsed gives seven empty texts, so the "urwany" of the damaged case is
    // not kept. Blanks around a text survive loading; trimming belongs to the save.
    const Przypadek przypadki[] = {
        {"only the signature",
         "<Szablony><RPodpis>Jan Kowalski</RPodpis></Szablony>",
         {"", "", "", "", "", "", "Jan Kowalski"}},
        {"any order, blanks as stored",
         "<?xml version=\"1.0\"?><Szablony><RNStopka>  stopka RN </RNStopka><RWTytul>Tytuł RW</RWTytul>"
         "<RNTytul>Tytuł RN</RNTytul></Szablony>",
         {"Tytuł RW", "", "", "Tytuł RN", "", "  stopka RN ", ""}},
        {"the first of two elements counts",
         "<Szablony><RWStopka>pierwsza</RWStopka><RWStopka>druga</RWStopka></Szablony>",
         {"", "", "pierwsza", "", "", "", ""}},
        {"an element elsewhere is not found",
         "<Szablony><Inne><RWTytul>zagnieżdżony</RWTytul></Inne><RPodpis>P</RPodpis></Szablony>",
         {"", "", "", "", "", "", "P"}},
        {"another document element", "<Wzory><RWTytul>obcy</RWTytul></Wzory>", kPuste},
        {"damaged", "<Szablony><RWTytul>urwany", kPuste},
        {"not XML at all", "\x01\x02 to nie jest XML", kPuste},
        {"empty file", "", kPuste},
        {"Polish letters and escapes",
         "<Szablony><RWNaglowek>Zażółć gęślą jaźń &amp; &lt;ŁÓDŹ&gt;</RWNaglowek></Szablony>",
         {"", "Zażółć gęślą jaźń & <ŁÓDŹ>", "", "", "", "", ""}},
    };
    for (const auto& p : przypadki) {
        // Opening for writing truncates the file, so nothing of the previous case remains.
        zapiszPlik(plik(), p.tresc);
        Szablony s;
        s.init();
        // An "x" left in the result would mean that the load skipped a text instead of clearing
        // it.
        ustaw(s, {"x", "x", "x", "x", "x", "x", "x"});
        s.load();
        EXPECT_EQ(teksty(s), p.wynik) << p.opis;
    }
}

TEST_F(SzablonyTest, ASaveIsReadBackTrimmedWithItsPolishLettersAndLines)
{
    Szablony s;
    s.init();
    // Only the ends are trimmed: "  środek  zostaje  " comes back as "środek  zostaje", with its
    // inner double blank, and the line break in the heading stays.
    ustaw(s, {"  Rozchód wewnętrzny  ", "Nagłówek\nw dwóch liniach", "Stopka & <znaki>", "Tytuł RN",
              "  środek  zostaje  ", "", "Łukasz Żółć"});
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(fs::exists(k_.korzen / "Szablony.xml.tmp")) << "nothing half-written stays behind";

    Szablony odczytane;
    odczytane.init();
    odczytane.load();
    // The outer parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    EXPECT_EQ(teksty(odczytane), (Teksty{"Rozchód wewnętrzny", "Nagłówek\nw dwóch liniach", "Stopka & <znaki>",
                                         "Tytuł RN", "środek  zostaje", "", "Łukasz Żółć"}));

    // The file holds the document element and the seven elements in their order.
    jx::XmlDocument dokument;
    ASSERT_TRUE(dokument.load(plik().string()));
    const auto korzen = dokument.getRootElement();
    ASSERT_TRUE(korzen);
    EXPECT_EQ(korzen->getName(), "Szablony");
    const auto dzieci = korzen->getChildList();
    // Asserted, not just expected, because the loop below indexes seven children.
    ASSERT_EQ(dzieci.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(dzieci[i]->getName(), Szablony::nazwyTekstow()[i]);
}

TEST_F(SzablonyTest, AllEmptyAndNeverSetTextsSaveAsEmptyElements)
{
    Szablony s;
    s.init();
    // The other six texts have no value at all at this point; the save has to write them as empty
    // and not fail.
    s.RPodpis = "tylko podpis";
    ASSERT_TRUE(s.save());
    Szablony odczytane;
    odczytane.init();
    odczytane.load();
    EXPECT_EQ(teksty(odczytane), (Teksty{"", "", "", "", "", "", "tylko podpis"}));

    ustaw(odczytane, kPuste);
    ASSERT_TRUE(odczytane.save());
    jx::XmlDocument dokument;
    ASSERT_TRUE(dokument.load(plik().string()));
    // Empty texts are written as empty elements, not left out. Reading back alone could not tell,
    // since a missing element also loads as empty.
    EXPECT_EQ(dokument.getRootElement()->getChildList().size(), 7u);
    odczytane.RPodpis = "zmieniony";
    odczytane.load();
    EXPECT_EQ(teksty(odczytane), kPuste);
}

TEST_F(SzablonyTest, TheFileLiesInTheFolderGivenElseInTheDataRoot)
{
    const fs::path inny = k_.korzen / "Inny";
    fs::create_directories(inny);
    struct Przypadek {
        std::optional<std::string> katalog;
        fs::path plik;
    };
    // No folder means the data root. A folder is accepted with or without a trailing separator,
    // and both forms lead to the same file.
    const Przypadek przypadki[] = {
        {std::nullopt, k_.korzen / "Szablony.xml"},
        {inny.string() + "/", inny / "Szablony.xml"},
        {inny.string(), inny / "Szablony.xml"},
    };
    for (const auto& p : przypadki) {
        Szablony s;
        s.init(p.katalog);
        s.load();
        // The text is the expected path itself, so reading it back shows that the save and the
        // load used the same file.
        s.RWTytul = p.plik.string();
        ASSERT_TRUE(s.save());
        EXPECT_TRUE(fs::exists(p.plik)) << p.plik;
        Szablony odczytane;
        odczytane.init(p.katalog);
        odczytane.load();
        EXPECT_EQ(odczytane.RWTytul, p.plik.string());
        // The last two cases share one path; without the removal the third could pass on the file
        // written by the second. The check after the loop also needs the folder empty.
        fs::remove(p.plik);
    }
    // An iterator over an empty folder equals the end iterator.
    EXPECT_EQ(fs::directory_iterator(inny), fs::directory_iterator()) << "no other file was written";
}

TEST_F(SzablonyTest, ASaveIntoAMissingFolderFailsAndLeavesNothing)
{
    Szablony s;
    // Joining an empty component adds a trailing separator, so the folder is given in its full
    // form and only its absence can stop the save.
    s.init((k_.korzen / "brak" / "").string());
    s.load();
    EXPECT_FALSE(s.save());
    // The save does not create the folder it was given.
    EXPECT_FALSE(fs::exists(k_.korzen / "brak"));
}

TEST_F(SzablonyTest, ByName)
{
    jx::podstawy::zarejestrujKlasyKontrahentow();
    auto& rejestr = jx::RejestrKlas::instancja();
    const jx::ObiektPtr s = rejestr.utworz("Szablony");
    // NIL stands for a text that was never set; after the load the same field is empty text.
    EXPECT_EQ(s->wyslij("RPodpis", {}), Wartosc()) << "no value before a load";
    s->wyslij("load", {});
    EXPECT_EQ(s->wyslij("RPodpis", {}), Wartosc(""));
    // Field names ignore case here too. The blanks are there to be trimmed by the save and are
    // gone when t reads the text below.
    s->ustaw("rpodpis", Wartosc(" Podpis "));
    EXPECT_THROW(s->ustaw("RWTytul", Wartosc(12)), jx::BladWykonania);
    // Called by name, save returns NIL, so a caller learns nothing of the outcome from it, unlike
    // the bool of the C++ method.
    EXPECT_EQ(s->wyslij("save", {}), Wartosc());

    const Wartosc katalog[] = {Wartosc(k_.korzen.string() + "/")};
    // The constructor argument is the folder. Naming the data root explicitly finds the file that
    // s saved without one, so both lead to the same place.
    const jx::ObiektPtr t = rejestr.utworz("Szablony", katalog);
    t->wyslij("load", {});
    EXPECT_EQ(t->wyslij("RPodpis", {}), Wartosc("Podpis"));
    EXPECT_TRUE(rejestr.wywolaj("Szablony", "initClass").jestObiektem());
}

// Links on the way of the file (its temporary name, the file itself, the folder given): nothing
// outside the data root is written, and a save that cannot be made names the link.
TEST_F(SzablonyTest, ASaveNeverWritesThroughALinkAndNamesTheOneThatStopsIt)
{
    // A sibling of the data root, so anything written there has left the root. Its name is built
    // from the root's own, and the test removes it itself.
    const fs::path obcy = k_.korzen.parent_path() / (k_.korzen.filename().string() + "-obcy");
    struct Przypadek {
        const char* opis;
        fs::path dowiazanie; // planted, leading to obcy or a file in it
        bool doFolderu;
        std::optional<std::string> katalog;
        bool zapisany;
    };
    // A link in place of the temporary name or of the file does not stop the save, and its target
    // stays untouched. A link in place of the folder does stop it, and the reason has to name that
    // link.
    const Przypadek przypadki[] = {
        {"the temporary name a link to a file", k_.korzen / "Szablony.xml.tmp", false, std::nullopt, true},
        {"the file itself a link to a file", k_.korzen / "Szablony.xml", false, std::nullopt, true},
        {"the folder given a link", k_.korzen / "Inny", true, (k_.korzen / "Inny").string(), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(obcy);
        fs::create_directories(obcy);
        zapiszPlik(obcy / "cudzy.txt", "cudzy plik");
        // The standard library has separate calls because some platforms distinguish links to
        // folders from links to files.
        if (p.doFolderu)
            fs::create_directory_symlink(obcy, p.dowiazanie);
        else
            fs::create_symlink(obcy / "cudzy.txt", p.dowiazanie);
        Szablony s;
        s.init(p.katalog);
        ustaw(s, {"a", "b", "c", "d", "e", "f", "g"});
        // zapisz returns the reason for a failure, and an empty text means that the file was
        // saved.
        const std::string powod = s.zapisz();
        EXPECT_EQ(powod.empty(), p.zapisany) << powod;
        if (!p.zapisany) {
            EXPECT_NE(powod.find("\"" + p.dowiazanie.string() + "\""), std::string::npos) << powod;
        } else {
            // The saved file has to be a file of its own, even in the case where a link stood
            // under its name.
            EXPECT_FALSE(fs::is_symlink(k_.korzen / "Szablony.xml"));
            Szablony odczytane;
            odczytane.init();
            odczytane.load();
            EXPECT_EQ(odczytane.RPodpis, std::optional<std::string>("g"));
        }
        // One entry means that only cudzy.txt is there; the check after it shows that its content
        // was not changed either.
        EXPECT_EQ(std::distance(fs::directory_iterator(obcy), fs::directory_iterator()), 1) << "nothing written beside";
        std::ifstream f(obcy / "cudzy.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "cudzy plik");
        // Removing a link leaves its target alone. A name that no longer exists is no error for
        // fs::remove, which matters where the link was the file itself or where nothing was saved.
        fs::remove(p.dowiazanie);
        fs::remove(k_.korzen / "Szablony.xml");
        fs::remove_all(obcy);
    }
}
