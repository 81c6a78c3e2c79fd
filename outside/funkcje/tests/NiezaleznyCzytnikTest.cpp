// What this layer writes, an independent reader (Debian's python3-dbfread) reads the same, and
// tables that other programs stamped with their language bytes read as that reader reads them.

#include "BladWykonania.h"
#include "KodowanieZnakow.h"
#include "LiniaUstawien.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "SlowaPolskie.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace testy_niezalezny_czytnik {

using namespace jx;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

namespace {

// A UTF-8 text cut into its characters.
std::vector<std::string> znaki(const std::string& t)
{
    std::vector<std::string> w;
    for (std::size_t i = 0; i < t.size();) {
        std::size_t n = 1;
        while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80)
            ++n;
        w.push_back(t.substr(i, n));
        i += n;
    }
    return w;
}

std::string uruchom(const std::string& polecenie)
{
    std::string wynik;
    FILE* f = ::popen(polecenie.c_str(), "r");
    if (!f) return wynik;
    char bufor[4096];
    std::size_t n;
    while ((n = std::fread(bufor, 1, sizeof bufor, f)) > 0)
        wynik.append(bufor, n);
    ::pclose(f);
    return wynik;
}

} // namespace

TEST(NiezaleznyCzytnik, ReadsEveryTypePolishTextsAndMemosAsWritten)
{
    ASSERT_TRUE(fs::exists("/usr/bin/python3") &&
                uruchom("/usr/bin/python3 -c 'import dbfread; print(1)' 2>/dev/null") == "1\n")
        << "python3-dbfread (scripts/install-deps.sh) is needed";
    TymczasowyKorzen k;
    const fs::path p = k.korzen / "WSZYSTKO.DBF";
    TabelaDbf::utworz(p, testy::polaWszystkichTypow());
    struct Wiersz {
        std::string nazwa;
        double kwota;
        Data data;
        bool jest;
        std::string opis;
        int ile;
        double wsp;
        bool usuniety;
    };
    const Wiersz wiersze[] = {
        {"Zażółć gęślą jaźń", 1234.56, Data(2024, 12, 31), true, "Źdźbło\r\nłódź ĄĘÓŚŁŻŹĆŃ", 42, 0.125, false},
        {"usunięty", 1, Data(2020, 1, 1), false, "nie widać", 1, 0, true},
        {"", -0.01, Data(), false, "", -7, -3.5, false},
        {"Krótki", 0, Data(1999, 2, 28), true, std::string(2000, 'a') + "ż", 2147483647, 99.999, false},
    };
    {
        PulaZbiorow& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(p);
        ObszarRoboczy& o = *pula.obszar(n);
        for (const auto& w : wiersze) {
            o.dopisz();
            o.ustawPole("NAZWA", Wartosc(w.nazwa));
            o.ustawPole("KWOTA", Wartosc(w.kwota));
            o.ustawPole("DATA", Wartosc(w.data));
            o.ustawPole("JEST", Wartosc(w.jest));
            o.ustawPole("OPIS", Wartosc(w.opis));
            o.ustawPole("ILE", Wartosc(w.ile));
            o.ustawPole("WSP", Wartosc(w.wsp));
            if (w.usuniety) o.usun();
            o.odblokujRekordy();
        }
        pula.zamknij(n);
    }
    // One line per record: fields joined by '|', memo line ends shown as \r and \n.
    const std::string skrypt = "import dbfread, sys\n"
                               "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                               "print(t.encoding)\n"
                               "for r in t:\n"
                               "    v = []\n"
                               "    for k in ['NAZWA','KWOTA','DATA','JEST','OPIS','ILE','WSP']:\n"
                               "        x = r[k]\n"
                               "        if k == 'DATA': x = x.isoformat() if x else ''\n"
                               "        elif k in ('KWOTA','WSP'): x = '%.3f' % x\n"
                               "        elif k == 'OPIS': x = (x or '').replace('\\r','\\\\r').replace('\\n','\\\\n')\n"
                               "        v.append(str(x))\n"
                               "    print('|'.join(v))\n";
    testy::zapiszPlik(k.korzen / "czytaj.py", skrypt);
    const std::string wynik = uruchom("/usr/bin/python3 " + (k.korzen / "czytaj.py").string() + " " + p.string());

    std::ostringstream oczekiwany;
    oczekiwany << "cp852\n";
    for (const auto& w : wiersze) {
        if (w.usuniety) continue;
        std::string opis = w.opis;
        for (std::size_t i = 0; (i = opis.find_first_of("\r\n", i)) != std::string::npos; i += 2)
            opis.replace(i, 1, opis[i] == '\r' ? "\\r" : "\\n");
        char kwota[64], wsp[64];
        std::snprintf(kwota, sizeof kwota, "%.3f", w.kwota);
        std::snprintf(wsp, sizeof wsp, "%.3f", w.wsp);
        oczekiwany << w.nazwa << '|' << kwota << '|' << w.data.iso() << '|' << (w.jest ? "True" : "False") << '|'
                   << opis << '|' << w.ile << '|' << wsp << '\n';
    }
    EXPECT_EQ(wynik, oczekiwany.str());
}

namespace {

// A one-row table whose TEKST holds the bytes 0x80 to 0xFF and then "X", stamped with the
// given language byte, as another program would have written it.
fs::path tabelaZBajtemJezyka(const fs::path& katalog, std::uint8_t bajt)
{
    char nazwa[32];
    std::snprintf(nazwa, sizeof nazwa, "J%02X.DBF", bajt);
    const fs::path p = katalog / nazwa;
    TabelaDbf::utworz(p, {{"TEKST", 'C', 129, 0}});
    {
        PulaZbiorow& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(p);
        pula.obszar(n)->dopisz();
        pula.obszar(n)->ustawPole("TEKST", Wartosc(std::string("X")));
        pula.obszar(n)->odblokujRekordy();
        pula.zamknij(n);
    }
    std::string b = testy::czytajPlik(p);
    const std::size_t naglowek = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
    b[29] = static_cast<char>(bajt);
    for (int i = 0; i < 128; ++i)
        b[naglowek + 1 + static_cast<std::size_t>(i)] = static_cast<char>(0x80 + i);
    b[naglowek + 1 + 128] = 'X';
    testy::zapiszPlik(p, b);
    return p;
}

} // namespace

TEST(NiezaleznyCzytnik, TablesOfOtherProgramsReadWithTheCodePageOfTheirLanguageByte)
{
    ASSERT_TRUE(uruchom("/usr/bin/python3 -c 'import dbfread; print(1)' 2>/dev/null") == "1\n")
        << "python3-dbfread (scripts/install-deps.sh) is needed";
    TymczasowyKorzen k;
    // Every language byte the independent reader knows, with its code page.
    std::istringstream znane(uruchom("/usr/bin/python3 -c 'from dbfread.codepages import codepages as c\n"
                                     "for b in sorted(c):\n    print(b, c[b][0])'"));
    // Code pages this program knows but does not convert: those files are refused by name.
    const std::set<std::string> bezKonwersji = {"cp932", "cp936", "cp949", "cp950", "mac_greek"};
    const std::map<std::string, std::vector<int>> roznice = {
        {"mac_roman", {0xC6, 0xF0}}, // increment or Greek delta; the maker's logo (a private character)
        {"mac_cyrillic", {0xFF}},    // currency sign or euro
    };
    int bajt = 0, sprawdzone = 0;
    std::string kodowanie;
    std::vector<std::pair<fs::path, std::string>> pliki;
    while (znane >> bajt >> kodowanie) {
        if (bajt == 0) continue; // no code page recorded: the default, CP852
        pliki.emplace_back(tabelaZBajtemJezyka(k.korzen, static_cast<std::uint8_t>(bajt)), kodowanie);
    }
    ASSERT_GT(pliki.size(), 50u);
    const std::string skrypt = "import dbfread, sys\n"
                               "for p in sys.argv[1:]:\n"
                               "    try:\n"
                               "        print(next(iter(dbfread.DBF(p, char_decode_errors='replace')))['TEKST'])\n"
                               "    except Exception as e:\n"
                               "        print('!')\n";
    testy::zapiszPlik(k.korzen / "czytaj.py", skrypt);
    std::string polecenie = "PYTHONIOENCODING=utf-8 /usr/bin/python3 " + (k.korzen / "czytaj.py").string();
    for (const auto& [p, _] : pliki)
        polecenie += " " + p.string();
    std::istringstream teksty(uruchom(polecenie));
    for (const auto& [p, kod] : pliki) {
        SCOPED_TRACE(p.filename().string() + " " + kod);
        std::string oczekiwany;
        std::getline(teksty, oczekiwany);
        PulaZbiorow& pula = PulaZbiorow::biezaca();
        if (bezKonwersji.count(kod)) {
            try {
                pula.otworz(p);
                ADD_FAILURE() << "opened";
            } catch (const BladWykonania& b) {
                EXPECT_NE(b.tekst().find("której program nie obsługuje"), std::string::npos) << b.tekst();
            }
            continue;
        }
        // A byte the code page leaves undefined is "?" here and U+FFFD there.
        for (std::size_t i; (i = oczekiwany.find("\xEF\xBF\xBD")) != std::string::npos;)
            oczekiwany.replace(i, 3, "?");
        const int n = pula.otworz(p);
        pula.obszar(n)->naPoczatek();
        auto tekst = znaki(pula.obszar(n)->pole("TEKST").tekst());
        auto wzor = znaki(oczekiwany);
        ASSERT_EQ(tekst.size(), 129u);
        ASSERT_EQ(wzor.size(), 129u);
        // Bytes whose character the vendors' own tables changed over the years (iconv and
        // the reader follow different versions).
        if (const auto r = roznice.find(kod); r != roznice.end())
            for (int b : r->second)
                tekst[static_cast<std::size_t>(b - 0x80)] = wzor[static_cast<std::size_t>(b - 0x80)];
        EXPECT_EQ(tekst, wzor);
        pula.zamknij(n);
        ++sprawdzone;
    }
    EXPECT_GT(sprawdzone, 40);
}

// Bytes that are no UTF-8 (a text read in another code page) are never stored as "?" without a
// word: the checked conversion refuses them, named by their values; a settings file's text is
// taken as UTF-8 when it is, else as CP1250.
TEST(KodowanieZnakow, BytesThatAreNoUtf8AreRefusedAndASettingsTextReadInItsCodePage)
{
    struct Przypadek {
        const char* opis;
        std::string tekst;
        bool zapisany;
        std::string brak;
    };
    const Przypadek przypadki[] = {
        {"Polish letters", "Sprzedaż towarów", true, ""},
        {"CP1250 bytes", "Sprzeda\xBF towar\xF3w", false, "\\xBF"},
        {"a cut sequence", "ab\xC5", false, "\\xC5"},
        {"a character the code page lacks", "w €", false, "€"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::string bajty, brak;
        EXPECT_EQ(KodowanieZnakow::cp852().zUtf8(p.tekst, bajty, brak), p.zapisany);
        EXPECT_EQ(brak, p.brak);
    }
    struct Ustawienia {
        std::string bajty;
        std::string tekst;
        bool cp1250;
    };
    const Ustawienia ustawienia[] = {
        {"FA=Sprzeda\xBF towar\xF3w", "FA=Sprzedaż towarów", true},
        {"FA=Sprzedaż towarów – €", "FA=Sprzedaż towarów – €", false},
        {"FA=1", "FA=1", false},
    };
    for (const auto& u : ustawienia) {
        bool cp1250 = !u.cp1250;
        EXPECT_EQ(KodowanieZnakow::tekstPlikuUstawien(u.bajty, cp1250), u.tekst);
        EXPECT_EQ(cp1250, u.cp1250) << u.tekst;
    }
}

// A line of a settings file is read in the code page whose reading gives words: CP1250 and CP852
// share the bytes of some Polish letters (0xA5 is "Ą" in one and "ą" in the other, 0x8F "Ź" and
// "Ć"), so the bytes alone never decide, nor does a byte that is a letter in both.
TEST(KodowanieZnakow, ASettingsLineIsReadInTheCodePageItsLettersMakeWordsIn)
{
    struct Przypadek {
        const char* tekst;
        const char* strona;
    };
    const Przypadek przypadki[] = {
        {"FA=Zwrot pieniądza", "CP852"},  {"FA=Ćwiartka", "CP852"},       {"FA=Bär", "CP1250"},
        {"FA=Źródło", "CP1250"},          {"FA=Źródło", "CP852"},         {"FA=Ćma", "CP1250"},
        {"FA=Zażółć gęślą jaźń", "CP852"}, {"FA=Zażółć gęślą jaźń", "CP1250"}, {"FA=ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "CP852"},
        {"FA=ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "CP1250"}, {"FA=Łódź", "CP852"},          {"FA=Müller Größe", "CP1250"},
        {"FA=Café", "CP852"},             {"FA=Café", "CP1250"},          {"FA=Kredyt — rata", "CP1250"},
        {"FA=Zakup paliwa – faktura", "CP1250"}, {"FA=Sprzedaż „detal” 5 € …", "CP1250"}, {"FA=Koń", "CP852"},
    };
    for (const auto& p : przypadki) {
        const auto& strona = std::string(p.strona) == "CP852" ? KodowanieZnakow::cp852() : KodowanieZnakow::cp1250();
        std::string bajty, brak;
        ASSERT_TRUE(strona.zUtf8(p.tekst, bajty, brak)) << p.tekst;
        EXPECT_EQ(jx::liniaPlikuUstawien(bajty), std::optional<std::string>(p.tekst)) << p.strona << " " << p.tekst;
    }
    // A lone letter reads equally in both: the page the rest of the file was written in decides,
    // and a file that tells no page leaves the line undecided.
    EXPECT_EQ(jx::liniaPlikuUstawien("FA=\xA5", jx::StronaKodowa::Cp852), std::optional<std::string>("FA=ą"));
    EXPECT_EQ(jx::liniaPlikuUstawien("FA=\xA5", jx::StronaKodowa::Cp1250), std::optional<std::string>("FA=Ą"));
    EXPECT_EQ(jx::liniaPlikuUstawien("FA=\xA5"), std::nullopt);
    EXPECT_TRUE(jx::odczytLiniiUstawien("FA=\xA5", std::nullopt).nierozstrzygnieta);
    EXPECT_EQ(jx::stronaLinii(KodowanieZnakow::cp852().zUtf8("Zwrot pieniądza")), jx::StronaKodowa::Cp852);
    EXPECT_EQ(jx::stronaLinii(KodowanieZnakow::cp1250().zUtf8("Sprzedaż")), jx::StronaKodowa::Cp1250);
    EXPECT_EQ(jx::stronaLinii("Sprzedaż"), jx::StronaKodowa::Utf8);
    EXPECT_EQ(jx::stronaLinii("FA=1"), std::nullopt);
    // A byte CP1250 has no character for and no Polish letter in CP852: read by neither.
    EXPECT_EQ(jx::liniaPlikuUstawien("FA=Sprzeda\x81"), std::nullopt);
}

// Polish words in small letters, with a capital and in capitals, written in CP1250, CP852 and
// UTF-8: a line's letters decide its page only where that page is the one it was written in
// (bytes that are valid UTF-8 too decide nothing), a line that reads equally in two takes its
// file's page, and one whose file tells none is left undecided, never read in a wrong page.
TEST(KodowanieZnakow, PolishWordsInEveryFormAreReadInThePageTheyWereWrittenIn)
{
    struct Strona {
        const char* nazwa;
        jx::StronaKodowa strona;
        const KodowanieZnakow* kodowanie;
    };
    const Strona strony[] = {{"UTF-8", jx::StronaKodowa::Utf8, nullptr},
                             {"CP1250", jx::StronaKodowa::Cp1250, &KodowanieZnakow::cp1250()},
                             {"CP852", jx::StronaKodowa::Cp852, &KodowanieZnakow::cp852()}};
    int nierozstrzygniete = 0, wszystkie = 0;
    for (const std::string& slowo : jx::testy::slowaPolskie())
        for (const std::string& forma : jx::testy::formySlowa(slowo))
            for (const Strona& s : strony) {
                const std::string tekst = "FA=" + forma;
                const std::string bajty = s.kodowanie ? s.kodowanie->zUtf8(tekst) : tekst;
                SCOPED_TRACE(std::string(s.nazwa) + " " + forma);
                ++wszystkie;
                const std::optional<jx::StronaKodowa> sama = jx::stronaLinii(bajty);
                if (sama) EXPECT_EQ(static_cast<int>(*sama), static_cast<int>(s.strona));
                const std::optional<std::string> bezPliku = jx::liniaPlikuUstawien(bajty);
                if (bezPliku) EXPECT_EQ(*bezPliku, tekst);
                nierozstrzygniete += !bezPliku;
                EXPECT_EQ(jx::liniaPlikuUstawien(bajty, s.strona), std::optional<std::string>(tekst));
            }
    // Only the few lines of letters both pages share are left to their file.
    EXPECT_LT(nierozstrzygniete * 10, wszystkie);
    // The cases as they were met: CP1250 capitals that are valid UTF-8, "DŹWIG" whose "Ź" is
    // CP852's "Ć", CP852 "Ę" alone that CP1250 reads as an accent.
    const std::pair<const KodowanieZnakow*, const char*> spotkane[] = {
        {&KodowanieZnakow::cp1250(), "SPÓŁKA"},      {&KodowanieZnakow::cp1250(), "RÓŻNICE KURSOWE"},
        {&KodowanieZnakow::cp1250(), "AUTOCZĘŚCI"},  {&KodowanieZnakow::cp1250(), "ZAKUP DŹWIGU"},
        {&KodowanieZnakow::cp1250(), "Dźwig"},       {&KodowanieZnakow::cp852(), "Ę"},
        {&KodowanieZnakow::cp852(), "ĆMA"},          {&KodowanieZnakow::cp1250(), "ŹLE"}};
    for (const auto& [kodowanie, tekst] : spotkane)
        EXPECT_EQ(jx::liniaPlikuUstawien(kodowanie->zUtf8(tekst)), std::optional<std::string>(tekst)) << tekst;
    // "CHOĆBY" in CP852 is "CHOŹBY" in CP1250, both Polish letters where words have them: its file
    // decides, and without one the line is not read.
    const std::string choc = KodowanieZnakow::cp852().zUtf8("CHOĆBY");
    EXPECT_EQ(jx::liniaPlikuUstawien(choc, jx::StronaKodowa::Cp852), std::optional<std::string>("CHOĆBY"));
    EXPECT_EQ(jx::liniaPlikuUstawien(choc), std::nullopt);
}

TEST(KodowanieZnakow, PolishTablesOfEveryLanguageByteAndNoneForAnUnknownByte)
{
    TymczasowyKorzen k;
    struct Przypadek {
        std::uint8_t bajt;
        std::string polskie; // UTF-8 of the Polish letters, in the code page's bytes below
        std::string bajty;
    };
    const std::string cp852 = "\xA5\xA4\x86\x8F\xA9\xA8\x88\x9D\xE4\xE3\xA2\xE0\x98\x97\xAB\x8D\xBE\xBD";
    const std::string litery = "ąĄćĆęĘłŁńŃóÓśŚźŹżŻ";
    const Przypadek przypadki[] = {
        {0x00, litery, cp852}, // no code page recorded
        {0x1F, litery, cp852}, // Czech DOS
        {0x22, litery, cp852}, // Hungarian DOS
        {0x23, litery, cp852}, // Polish DOS
        {0x40, litery, cp852}, // Romanian DOS
        {0x64, litery, cp852}, // Eastern European DOS
        {0x87, litery, cp852}, // Slovak DOS
        {0xC8, litery, "\xB9\xA5\xE6\xC6\xEA\xCA\xB3\xA3\xF1\xD1\xF3\xD3\x9C\x8C\x9F\x8F\xBF\xAF"}, // Windows
        {0x69, litery, "\x86\x8F\x8D\x95\x91\x90\x92\x9C\xA4\xA5\xA2\xA3\x9E\x98\xA6\xA0\xA7\xA1"}, // Mazovia
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(static_cast<int>(p.bajt));
        const KodowanieZnakow* kod = KodowanieZnakow::dlaBajtuJezyka(p.bajt);
        ASSERT_NE(kod, nullptr);
        EXPECT_EQ(kod->doUtf8(p.bajty), p.polskie);
        EXPECT_EQ(kod->zUtf8(p.polskie), p.bajty);
    }
    // Every CP852 byte reads with the one CP852 converter, whose byte new tables get.
    EXPECT_EQ(KodowanieZnakow::dlaBajtuJezyka(0x23), &KodowanieZnakow::cp852());
    const fs::path nowa = k.korzen / "NOWA.DBF";
    TabelaDbf::utworz(nowa, {{"TEKST", 'C', 10, 0}});
    EXPECT_EQ(static_cast<unsigned char>(testy::czytajPlik(nowa)[29]), 0x64);

    // A table of another program keeps its byte and gets its texts in its code page.
    const fs::path obca = tabelaZBajtemJezyka(k.korzen, 0x23);
    {
        PulaZbiorow& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(obca);
        ObszarRoboczy& o = *pula.obszar(n);
        o.naPoczatek();
        ASSERT_TRUE(o.zablokujRekord());
        o.ustawPole("TEKST", Wartosc(std::string("Łódź")));
        o.odblokujRekordy();
        pula.zamknij(n);
    }
    const std::string b = testy::czytajPlik(obca);
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0x23);
    const std::size_t naglowek = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
    EXPECT_EQ(b.substr(naglowek + 1, 4), "\x9D\xA2\x64\xAB");

    // A byte that names no code page is refused with the file's name.
    for (std::uint8_t nieznany : {0x05, 0x7F, 0xFF}) {
        EXPECT_EQ(KodowanieZnakow::dlaBajtuJezyka(nieznany), nullptr) << static_cast<int>(nieznany);
        const fs::path p = tabelaZBajtemJezyka(k.korzen, nieznany);
        try {
            PulaZbiorow::biezaca().otworz(p);
            ADD_FAILURE() << "opened";
        } catch (const BladWykonania& e) {
            EXPECT_NE(e.tekst().find("nieznaną stronę kodową"), std::string::npos) << e.tekst();
            EXPECT_NE(e.tekst().find(p.filename().string()), std::string::npos) << e.tekst();
        }
    }
}

} // namespace testy_niezalezny_czytnik
