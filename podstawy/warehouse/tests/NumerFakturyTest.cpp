// Invoice and warehouse-document number formats: every token built and read back, the
// index and search key, the year's settings from FIRMA and their cache, the validation
// rules, the once-per-run change offer and the skipped-number warning.

#include "warehouse/NumerFaktury.h"
#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "BladWykonania.h"

#include "OknoEdycjiOpcji.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace testy_numer_faktury {

using namespace jx;
using namespace jx::podstawy;
using jx::testy::KorzenMagazynu;
using jx::testy::Wiersz;

namespace {

// Formats handed in as plain text: number with leading zeros, year, third member, and in the
// second also the month. With the first one, "00012/2024/MAG" reads as number 12, year 2024 and
// member "MAG".
const std::string roczny = "NNNNN/RRRR/CCCCCCCCC";
const std::string miesieczny = "NNNNN/MM/RRRR/CCCCCCCCC";

// Goes through the class registry by name instead of the C++ method, so a call also exercises the
// registration, the handling of left-out or NIL arguments and the wrapping of the result in a
// Wartosc.
Wartosc wywolajKlasy(const char* klasa, const char* metoda, std::vector<Wartosc> argumenty = {})
{
    return RejestrKlas::instancja().wywolaj(klasa, metoda, argumenty);
}

// The settings cache, the once-per-run mark of the change offer and the last page of the options
// window outlive a single test. They are cleared around each test so that none depends on what ran
// before it.
class NumeryFaktur : public ::testing::Test {
protected:
    void SetUp() override { NumerFaktury::resetuj(); }
    void TearDown() override
    {
        NumerFaktury::resetuj();
        OknoEdycjiOpcji::resetuj();
    }
    // The year's company row with these settings.
    void firma(int rok, Wiersz pola, KorzenMagazynu& k)
    {
        // The old file goes first, so the year has just the row given here. The cache is not
        // touched: a year already read keeps its old settings until odswiez or resetuj is called.
        std::filesystem::remove(k.plik("FIRMA", rok));
        k.tabela("FIRMA", {pola}, rok);
    }
};

} // namespace

TEST_F(NumeryFaktur, EveryTokenBuiltAndReadBack)
{
    KorzenMagazynu k;
    // The fields ending in Wynik are what reading the built text must give, which can differ from
    // what went in: month 3 comes back as 0 when the format has no month token, and the member " X
    // " comes back as "X".
    struct Przypadek {
        double miesiac, numer;
        std::string czlon, format, numerTekst;
        double numerWynik, miesiacWynik, rokWynik;
        std::string czlonWynik;
    };
    // An empty third member takes its separator with it at the end of the format ("00012/2024")
    // but leaves both separators standing in the middle ("00007//2024"). A two-digit year is read
    // back into the 2000s: "7/3/24" gives 2024.
    const Przypadek przypadki[] = {
        {3, 12, "", NumerFaktury::kDomyslnyRoczny, "00012/2024", 12, 0, 2024, ""},
        {3, 12, "MAG", NumerFaktury::kDomyslnyRoczny, "00012/2024/MAG", 12, 0, 2024, "MAG"},
        {3, 12, "", NumerFaktury::kDomyslnyMiesieczny, "00012/03/2024", 12, 3, 2024, ""},
        {3, 7, "", "nnnnn/mm/RR", "7/3/24", 7, 3, 2024, ""},
        {11, 7, "", "FV/nnnnn/RRRR", "FV/7/2024", 7, 0, 2024, ""},
        {3, 7, "", "RYYYY-nnnnn", "R2024-7", 7, 0, 2024, ""},
        {3, 7, "", "NNNNN/CCCCCCCCC/RRRR", "00007//2024", 7, 0, 2024, ""},
        {3, 12, "", "NNN/CCC/RR", "012//24", 12, 0, 2024, ""},
        {3, 12, "ABC", "NNN/CCC/RR", "012/ABC/24", 12, 0, 2024, "ABC"},
        {12, 345, "", "NNNN-MM-YY", "0345-12-24", 345, 12, 2024, ""},
        {1, 5, "", "NN/YYYY/mm", "05/2024/1", 5, 1, 2024, ""},
        {3, 5, " X ", "nnn/CCCC/RRRR", "5/X/2024", 5, 0, 2024, "X"},
        // A longer run loses its first part to a shorter token.
        {3, 7, "", "NNNNNN/RRRRR", "00007N/2024R", 7, 0, 2024, ""},
        // Letters alone are literals.
        {3, 7, "", "N-nnnnn/R/RRRR", "N-7/R/2024", 7, 0, 2024, ""},
    };
    // The readers get the text that zrob has just built, not the expected text, so one fault in
    // building can show up as several failures for the same format.
    for (const auto& p : przypadki) {
        const std::string zrobiony = NumerFaktury::zrob(2024, p.miesiac, p.numer, p.czlon, p.format);
        EXPECT_EQ(zrobiony, p.numerTekst) << p.format;
        EXPECT_EQ(NumerFaktury::numer(zrobiony, p.format), p.numerWynik) << p.format;
        EXPECT_EQ(NumerFaktury::miesiac(zrobiony, p.format), p.miesiacWynik) << p.format;
        EXPECT_EQ(NumerFaktury::rok(zrobiony, p.format), p.rokWynik) << p.format;
        EXPECT_EQ(NumerFaktury::trzeciCzlon(zrobiony, p.format), p.czlonWynik) << p.format;
    }
    // A stored number whose number part is damaged never stops the program and is never read
    // as a part of itself: too many digits for a document number, or digits standing where
    // the format has its separator (the number outgrew its token), read as no number (0).
    const std::string wiele(400, '9');
    // 400 nines are beyond the range of a double. In "123456/2024" the token takes five digits and
    // the 6 stands where "/" is due; the answer must be 0, not 12345. "0x10" must not be taken as
    // a hexadecimal 16.
    for (const auto& [tekst, format] : std::vector<std::pair<std::string, std::string>>{
             {wiele + "/2024", roczny},
             {"123456/2024", "nnnnn/RRRR"},
             {wiele + "/2024", std::string(400, 'N') + "/RRRR"},
             {"1234567890123/2024", std::string(20, 'n') + "/RRRR"},
             {"0x10/2024", roczny}}) {
        SCOPED_TRACE(tekst.substr(0, 20) + " " + format.substr(0, 12));
        // Starts at -1 so that a call that threw, and so assigned nothing, cannot pass for the
        // expected 0. For the year only the absence of an exception is required; its value is left
        // open.
        double numer = -1;
        EXPECT_NO_THROW(numer = NumerFaktury::numer(tekst, format));
        EXPECT_EQ(numer, 0);
        EXPECT_NO_THROW(NumerFaktury::rok(tekst, format));
    }
    // A "-" ends the third member; a number that does not fit reads what the walk collects.
    EXPECT_EQ(NumerFaktury::trzeciCzlon("00012/2024/AB-CD", roczny), "AB");
    // An empty text gives 0 for the number and the month but 2000 for the year, so a caller cannot
    // recognise a missing number by a year of 0.
    EXPECT_EQ(NumerFaktury::numer("", roczny), 0);
    EXPECT_EQ(NumerFaktury::miesiac("", miesieczny), 0);
    EXPECT_EQ(NumerFaktury::rok("", roczny), 2000);
    EXPECT_EQ(NumerFaktury::trzeciCzlon("", roczny), "");
    // By name: the year, month and number must be numbers.
    EXPECT_EQ(wywolajKlasy("NumerFaktury", "zrob", {2024, 3, 12, Wartosc(), "nn/RR"}).tekst(), "12/24");
    // A NIL month is refused with BladWykonania, while the NIL third member in the call above
    // counts as empty.
    EXPECT_THROW(wywolajKlasy("NumerFaktury", "zrob", {2024, Wartosc(), 12}), BladWykonania);
}

// The format and the preference work together: an empty FORMAT_FA is replaced by the monthly
// default when TYP_NUMER is 1 and by the yearly one when it is 0. A format that is filled in is
// used whatever the preference.
TEST_F(NumeryFaktur, YearsSettingsComeFromItsCompanyRowOnce)
{
    KorzenMagazynu k;
    firma(2024, {{"FORMAT_FA", ""}, {"TYP_NUMER", 1}}, k);
    firma(2023, {{"FORMAT_FA", "FV/nnnnn/RRRR"}, {"TYP_NUMER", 0}}, k);
    firma(2022, {{"FORMAT_FA", ""}, {"TYP_NUMER", 7}}, k);
    // Without an argument the year is the current one, 2024 here, whose row has an empty format
    // and preference 1.
    EXPECT_EQ(NumerFaktury::format(), NumerFaktury::kDomyslnyMiesieczny);
    EXPECT_EQ(NumerFaktury::preferowanaNumeracja(), 1);
    EXPECT_TRUE(NumerFaktury::formatZawieraMiesiac());
    EXPECT_EQ(RTRIM(NumerFaktury::format(2023)), "FV/nnnnn/RRRR");
    EXPECT_FALSE(NumerFaktury::formatZawieraMiesiac(2023));
    // An empty format with a preference other than 0 or 1 stays empty.
    EXPECT_EQ(ALLTRIM(NumerFaktury::format(2022)), "");
    // The preference is handed out as stored, even when it selects no default format.
    EXPECT_EQ(NumerFaktury::preferowanaNumeracja(2022), 7);
    // No folder, no company table file: the yearly default.
    EXPECT_EQ(NumerFaktury::format(2019), NumerFaktury::kDomyslnyRoczny);
    EXPECT_EQ(NumerFaktury::preferowanaNumeracja(2019), 0);
    // Now the year's folder exists but holds no FIRMA file, which must end in the same default as
    // a missing folder.
    std::filesystem::create_directories(k.korzen() / "2018");
    EXPECT_EQ(NumerFaktury::format(2018), NumerFaktury::kDomyslnyRoczny);

    // Read once: a change of the row is not seen until the settings are refreshed.
    firma(2023, {{"FORMAT_FA", "nn/RR"}, {"TYP_NUMER", 0}}, k);
    // 2023 is asked, then 2024, then 2023 again: moving to another year and back must not cause a
    // second read of the row.
    EXPECT_EQ(RTRIM(NumerFaktury::format(2023)), "FV/nnnnn/RRRR");
    EXPECT_EQ(NumerFaktury::format(2024), NumerFaktury::kDomyslnyMiesieczny);
    EXPECT_EQ(RTRIM(NumerFaktury::format(2023)), "FV/nnnnn/RRRR");
    wywolajKlasy("NumerFaktury", "odswiez");
    // The year made current last is forgotten too.
    EXPECT_EQ(RTRIM(NumerFaktury::format(2023)), "nn/RR");
    EXPECT_EQ(RTRIM(wywolajKlasy("NumerFaktury", "format", {2023}).tekst()), "nn/RR");
}

// Both companies have a row for the same year, so a cache keyed by the year alone would give the
// first company's format to the second. The warehouse-document settings are checked along with the
// invoice ones.
TEST_F(NumeryFaktur, AnotherCompanyNeverAnswersFromTheCache)
{
    KorzenMagazynu pierwsza;
    firma(2024, {{"FORMAT_FA", "A/nnnnn/RRRR"}}, pierwsza);
    EXPECT_EQ(RTRIM(NumerFaktury::format(2024)), "A/nnnnn/RRRR");
    EXPECT_EQ(NumerDokumentuMagazynowego::format(2024), NumerDokumentuMagazynowego::kDomyslnyRoczny);
    {
        KorzenMagazynu druga; // another data root: another company
        // Each value differs from the first company's or from the default it fell back on, so an
        // answer left over from the first company would be noticed.
        firma(2024, {{"FORMAT_FA", "B/nnnnn/MM/RRRR"}, {"TYP_NUMER", 1}, {"FORMAT_DM", "D/nnnnn/RRRR"}}, druga);
        EXPECT_EQ(RTRIM(NumerFaktury::format(2024)), "B/nnnnn/MM/RRRR");
        EXPECT_EQ(NumerFaktury::preferowanaNumeracja(2024), 1);
        EXPECT_EQ(RTRIM(NumerDokumentuMagazynowego::format(2024)), "D/nnnnn/RRRR");
    }
    // The end of druga's scope does not make the first company current, so both folder variables
    // are pointed back to it by hand. They have to agree: the root, and the 2024 folder below it.
    ZmiennePubliczne::ustaw("KatalogKorzenia", pierwsza.korzen().string() + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", (pierwsza.korzen() / "2024").string() + "/");
    EXPECT_EQ(RTRIM(NumerFaktury::format(2024)), "A/nnnnn/RRRR");
    // The first company's row sets no TYP_NUMER, which counts as 0; a 1 here would be left over
    // from the second company.
    EXPECT_EQ(NumerFaktury::preferowanaNumeracja(2024), 0);
}

// The index is four digits of year, two of month and five of number, so it sorts as text: 2024,
// 03, 00012. Under yearly numbering the month is written as 00, since the numbers run on through
// the year and the month must not affect their order.
TEST_F(NumeryFaktur, SortableIndexAndSearchKey)
{
    KorzenMagazynu k;
    firma(2024, {{"TYP_NUMER", 1}}, k);
    firma(2023, {{"TYP_NUMER", 0}}, k);
    EXPECT_EQ(NumerFaktury::indeks(2024, 3, 12), "20240300012");
    EXPECT_EQ(NumerFaktury::indeks(2023, 3, 12), "20230000012");
    // Without a number the index stops after the month, which leaves a prefix common to the whole
    // month.
    EXPECT_EQ(NumerFaktury::indeks(2024, 3), "202403");
    EXPECT_EQ(wywolajKlasy("FunkcjeMagazynu", "kluczFaktury", {2023, 3, 12}).tekst(), "20230000012");
    // The search key is trimmed on both sides and then padded to 45 characters: 10 of text and 35
    // blanks.
    EXPECT_EQ(NumerFaktury::doWyszukiwania(" 00012/2024 "), "00012/2024" + std::string(35, ' '));

    // The first two rows are read with the default format of their own year: monthly for 2024,
    // yearly for 2023. A row with no invoice number and a row with no year both give eleven zeros
    // instead of a partial key.
    k.tabela("OBROTYD", {{{"ROK", 2024}, {"SYMBOL", "FA "}, {"FAKTURA", "00012/03/2024"}},
                         {{"ROK", 2023}, {"SYMBOL", "FA "}, {"FAKTURA", "00007/2023"}},
                         {{"ROK", 2024}, {"SYMBOL", "FA "}, {"FAKTURA", ""}},
                         {{"SYMBOL", "FA "}, {"FAKTURA", "00012/03/2024"}}});
    const char* oczekiwane[] = {"20240300012", "20230000007", "00000000000", "00000000000"};
    // Record numbers start at 1 and the array at 0, hence n - 1. The area is closed on each pass
    // because stanNa is called anew for the next record.
    for (std::uint32_t n = 1; n <= 4; ++n) {
        k.stanNa("OBROTYD", n);
        EXPECT_EQ(wywolajKlasy("FunkcjeMagazynu", "kluczFaktury").tekst(), oczekiwane[n - 1]) << n;
        ZAMKNIJZBIOR();
    }
    // Without a text: the row's FAKTURA with the format of its year.
    k.stanNa("OBROTYD", 1);
    EXPECT_EQ(wywolajKlasy("NumerFaktury", "miesiac").liczba(), 3);
    EXPECT_EQ(wywolajKlasy("NumerFaktury", "numer", {""}).liczba(), 0); // an empty text passed stays empty
    ZAMKNIJZBIOR();
}

// The rules are tried in a fixed order and the first one broken gives the message. The empty
// format lacks both number and year but is refused for the number; "MM/NNNNN/RRRR" gets the
// monthly-numbering message with preference 1 and the general month message with 0.
TEST_F(NumeryFaktur, ValidationRefusesByTheFirstBrokenRule)
{
    KorzenMagazynu k;
    const std::string r1 =
        "Pole formatu numeru faktury musi zawierać numer faktury (od 2 do 5 znaków \"N\" lub \"n\" pod rząd).";
    const std::string r2 = "Pole formatu numeru faktury musi zawierać przynajmniej rok w formacie \"RR\" lub \"RRRR\".";
    const std::string r3 =
        "Pole formatu numeru faktury nie może zawierać \"RRRRR\", jeżeli chcesz użyć litery \"R\" w numerze faktury "
        "przy roku użyj liter \"YYYY\" aby wskazać w których miejscach ma być umieszczony rok np. \"RYYYY\" lub "
        "\"YYYYR\".";
    const std::string r4 = "Ponieważ wybrana została preferowana numeracja faktur odrębna dla każdego miesiąca to pole "
                           "formatu numeru faktury musi zawierać miesiąc \"MM\" lub \"mm\" przed rokiem lub po roku i "
                           "być rozdzielony znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".";
    const std::string r5 = "Jeżeli użyty jest miesiąc \"MM\" lub \"mm\" musi on występować przed rokiem lub po roku i "
                           "być rozdzielony znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".";
    struct Przypadek {
        const char* format;
        double preferencja;
        std::string blad; // empty: valid
    };
    // "Nn" is no run of two, as upper and lower case do not mix, while six N pass because a run of
    // five is inside them. "MMRRRR" and "RRRRMM" pass without a separator, but "mmRR" is refused.
    const Przypadek przypadki[] = {
        {"NNNNN/RRRR/CCCCCCCCC", 0, ""},
        {"NNNNN/RRRR/CCCCCCCCC", 1, r4},
        {"NNNNN/MM/RRRR/CCCCCCCCC", 1, ""},
        {"N/RRRR", 0, r1},
        {"Nn/RRRR", 0, r1},
        {"NNNNNN/RRRR", 0, ""},
        {"NNNNN", 0, r2},
        {"NNNNN/RRRRR", 0, r3},
        {"MM/NNNNN/RRRR", 0, r5},
        {"MM/NNNNN/RRRR", 1, r4},
        {"NNNNN/RRRRMM", 1, ""},
        {"NNNNN/MMRRRR", 0, ""},
        {"NNNNN/mmRR", 0, r5},
        {"nn/YY-mm", 1, ""},
        {"nn/YY-mm", 2, ""},
        {"", 0, r1},
    };
    for (const auto& p : przypadki) {
        // A fresh scripted partner for each format, so an expected message cannot carry over to
        // the next. For a valid format no message is scripted and the call must return true.
        testy::SkryptowanyRozmowca rozmowca;
        if (!p.blad.empty()) rozmowca.oczekujNiepowodzenia(p.blad);
        EXPECT_EQ(wywolajKlasy("NumerFaktury", "walidujFormat", {p.format, p.preferencja}).logiczna(), p.blad.empty())
            << p.format;
    }
}

// The method returns true when the user accepts and the options page is opened. It returns false
// when the user declines, when the year already has a document and when the check has been made
// before in this run.
TEST_F(NumeryFaktur, ChangeOfferIsMadeOncePerRunWhileTheYearHasNoDocument)
{
    KorzenMagazynu k(2025);
    // The invoice table exists but is empty, which is what makes the offer possible. The example
    // number in the question takes its year from the working year 2025.
    k.tabela("OBROTYD", {});
    const std::string pytanie = "Obecna numeracja faktur ustawiona jest jako:\r\n"
                                "NNNNN/RRRR/CCCCCCCCC\r\n"
                                "\r\n"
                                "Gdzie:\r\n"
                                "NNNNN - Numer faktury z zerami wiodącymi\r\n"
                                "nnnnn - Numer faktury bez zer wiodących\r\n"
                                "MM - Miesiąc faktury z formacie dwucyfrowym\r\n"
                                "mm - Miesiąc faktury\r\n"
                                "RRRR - Rok faktury w formacie czterocyfrowym\r\n"
                                "RR - Rok faktury w formacie dwucyfrowym\r\n"
                                "CCCCCCCCC - Trzeci człon faktury\r\n"
                                "\r\n"
                                "Przykład:\r\n"
                                "00012/2025\r\n"
                                "\r\n"
                                "Ponieważ w tym roku nie wystawiono jeszcze żadnych faktur możesz zmienić numerację "
                                "faktur.\r\n"
                                "Dopóki nie wystawisz dokumentu będziesz mógł zmienić numerację faktur w danych "
                                "firmy.\r\n"
                                "\r\n"
                                "Czy chcesz teraz zmienić numerację?";
    k.tabela("ROK", {}); // a table standing selected before the offer
    // An ASSERT, since comparing the selected area later means nothing unless this table was
    // really opened. The offer has to look into OBROTYD and must still leave the caller's area
    // selected.
    ASSERT_GT(OTWORZZBIOR(k.plik("ROK").string(), Wartosc(0), false), 0);
    const int obszar = SELECT();
    {
        testy::SkryptowanyRozmowca rozmowca;
        // Answering yes leads on to the options window, which here only shows its notice of being
        // unavailable. The page it was asked to open is still recorded and is checked below.
        rozmowca.oczekujPytania(pytanie, true).oczekujPowiadomienia(OknoEdycjiOpcji::TEKST_NIEDOSTEPNOSCI);
        EXPECT_TRUE(wywolajKlasy("NumerFaktury", "sprawdzCzyMoznaZmienic").logiczna());
        EXPECT_EQ(OknoEdycjiOpcji::ostatniaStrona(), "Numeracja faktur oraz dokumentów magazynowych");
        EXPECT_EQ(SELECT(), obszar);
        // Once per run: no second question.
        EXPECT_FALSE(NumerFaktury::sprawdzCzyMoznaZmienic());
    }
    {
        // Clears the once-per-run mark; without this the question would not be asked again and the
        // "no" answer could not be tested.
        NumerFaktury::resetuj();
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPytania(pytanie, false);
        EXPECT_FALSE(NumerFaktury::sprawdzCzyMoznaZmienic());
    }
    {
        // A year with a document: nothing asked, and nothing later either.
        NumerFaktury::resetuj();
        k.tabela("OBROTYD", {{{"ROK", 2025}, {"SYMBOL", "FA "}, {"NUMER", 1}}});
        testy::SkryptowanyRozmowca rozmowca;
        EXPECT_FALSE(NumerFaktury::sprawdzCzyMoznaZmienic());
        // With the documents gone, a second look at the year would no longer find the one that
        // stopped the offer. The answer stays false because the first check counts as made even
        // though nothing was asked.
        std::filesystem::remove(k.plik("OBROTYD"));
        EXPECT_FALSE(NumerFaktury::sprawdzCzyMoznaZmienic());
        EXPECT_EQ(SELECT(), obszar);
    }
    ZAMKNIJZBIOR();
}

namespace {

// A number series of the warehouse module: the numbers it holds as free, and every call.
struct Seria {
    std::set<double> wolne;
    std::vector<std::vector<Wartosc>> wywolania;
};

// The entry is created on first use. A std::map does not move its elements, so a reference to one
// series stays valid while others are added, but zarejestrujSerie empties the contents behind it.
Seria& seria(const std::string& nazwa)
{
    static std::map<std::string, Seria> serie;
    return serie[nazwa];
}

void zarejestrujSerie()
{
    for (const char* nazwa : {"NumeracjaFaktur", "NumeracjaFakturRR", "NumeracjaParagonow", "NumeracjaRachunkow"}) {
        seria(nazwa) = {};
        RejestrKlas::instancja().zarejestruj(nazwa);
        RejestrKlas::instancja().metodaKlasy(nazwa, "wolny", [nazwa](Argumenty a) {
            seria(nazwa).wywolania.emplace_back(a.begin(), a.end());
            // The arguments are year, symbol, month, number and third member, so index 3 is the
            // number being asked about.
            return Wartosc(seria(nazwa).wolne.count(argument(a, 3).liczba()) > 0);
        });
    }
}

} // namespace

// The text is split by the year's format, the symbol and the receipt flag pick the series, and
// that series is asked about the number and up to three below it. A free number means a gap: the
// user is warned and the result is false.
TEST_F(NumeryFaktur, SkippedNumberIsWarnedOnceInItsSeries)
{
    KorzenMagazynu k;
    firma(2024, {{"FORMAT_FA", "nnnnn/MM/RRRR/CCC"}, {"TYP_NUMER", 1}}, k);
    zarejestrujSerie();
    const std::string ogon = ". Proszę sprawdzić wprowadzaną numerację.\r\n\r\nOstrzeżenie to można wyłączyć w opcjach "
                             "programu dotyczących numeracji faktur.";

    // The number itself and three below it are asked, highest first; the first free one is told.
    seria("NumeracjaFaktur").wolne = {10, 9};
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Pominięto fakturę 10/03/2024/MAG" + ogon);
        // Asks about 12, 11 and 10 and stops there, so 9 is never reported although it is free
        // too. The warning builds 10 with the same month, year and member as the number checked:
        // "10/03/2024/MAG".
        EXPECT_FALSE(NumerFaktury::sprawdzCzyZachowanaCiaglosc("12/03/2024/MAG", false, "FA ", false));
        ASSERT_EQ(rozmowca.pokazane.size(), 1u);
        EXPECT_EQ(rozmowca.pokazane[0].tytul, "Ostrzeżenie");
    }
    const auto& w = seria("NumeracjaFaktur").wywolania;
    // Must hold before the elements are read, as w[2] would otherwise be out of range.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0][0].liczba(), 2024);
    EXPECT_EQ(w[0][1].tekst(), "FA ");
    EXPECT_EQ(w[0][2].liczba(), 3);
    EXPECT_EQ(w[0][3].liczba(), 12);
    EXPECT_EQ(w[0][4].tekst(), "MAG");
    EXPECT_EQ(w[2][3].liczba(), 10);

    struct Przypadek {
        const char* numer;
        bool bezSymbolu;
        const char* symbol;
        bool paragon;
        const char* seria;
        std::vector<double> zapytane;
    };
    // The search stops at 1, so number 2 asks twice and number 0 not at all. The receipt flag
    // moves "FA " to the receipts, but "RR " keeps its own series despite the flag; KPA goes to
    // the receipts without it. The switch bezSymbolu and the symbol "PZ " each skip the check.
    const Przypadek przypadki[] = {
        {"12/03/2024", false, "WZ ", false, "NumeracjaFaktur", {12, 11, 10, 9}},
        {"2/03/2024", false, "KFA", false, "NumeracjaFaktur", {2, 1}},
        {"1/03/2024", false, "FA ", false, "NumeracjaFaktur", {1}},
        {"0/03/2024", false, "FA ", false, "NumeracjaFaktur", {}},
        {"5/03/2024", false, "FA ", true, "NumeracjaParagonow", {5, 4, 3, 2}},
        {"5/03/2024", false, "KPA", false, "NumeracjaParagonow", {5, 4, 3, 2}},
        {"5/03/2024", false, "RR ", true, "NumeracjaFakturRR", {5, 4, 3, 2}},
        {"5/03/2024", false, "KRA", false, "NumeracjaRachunkow", {5, 4, 3, 2}},
        {"5/03/2024", true, "FA ", false, "NumeracjaFaktur", {}},
        {"5/03/2024", false, "PZ ", false, "NumeracjaFaktur", {}},
    };
    for (const auto& p : przypadki) {
        // Starts each case with no free numbers and no recorded calls. With nothing free the
        // result is true and no warning is scripted.
        zarejestrujSerie();
        testy::SkryptowanyRozmowca rozmowca;
        EXPECT_TRUE(NumerFaktury::sprawdzCzyZachowanaCiaglosc(p.numer, p.bezSymbolu, p.symbol, p.paragon)) << p.numer;
        std::vector<double> zapytane;
        for (const auto& a : seria(p.seria).wywolania)
            zapytane.push_back(a[3].liczba());
        EXPECT_EQ(zapytane, p.zapytane) << p.numer << " " << p.symbol;
    }

    // The parts left out are the row's; the series named in the warning is the receipts'.
    zarejestrujSerie();
    // The row's own number is the free one, so the very first question already leads to the
    // warning, which says "paragon" where the invoice series says "fakturę".
    seria("NumeracjaParagonow").wolne = {7};
    k.tabela("OBROTYD", {{{"ROK", 2024}, {"SYMBOL", "PA "}, {"FAKTURA", "7/01/2024"}, {"LPARA", true}}});
    k.stanNa("OBROTYD");
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Pominięto paragon 7/01/2024" + ogon);
        EXPECT_FALSE(wywolajKlasy("NumerFaktury", "sprawdzCzyZachowanaCiaglosc").logiczna());
    }
    ZAMKNIJZBIOR();
    for (const char* nazwa : {"NumeracjaFaktur", "NumeracjaFakturRR", "NumeracjaParagonow", "NumeracjaRachunkow"})
        RejestrKlas::instancja().usun(nazwa);
}

// An own FORMAT_DM brings its own preference, TYP_NUM_DM, with it. When it is empty, both the
// format and the preference follow the invoices' TYP_NUMER and TYP_NUM_DM is ignored.
TEST_F(NumeryFaktur, WarehouseDocumentFormatFallsBackOnTheInvoiceNumbering)
{
    KorzenMagazynu k;
    struct Przypadek {
        Wiersz firma;
        std::string format;
        double preferencja;
    };
    // In the first two cases the two preferences contradict each other, which shows the one that
    // counts: TYP_NUM_DM 1 with TYP_NUMER 0 gives the yearly format and 0. In the last two, with a
    // format filled in, TYP_NUM_DM is returned.
    const Przypadek przypadki[] = {
        {{{"FORMAT_DM", ""}, {"TYP_NUM_DM", 1}, {"TYP_NUMER", 0}}, "nnnnn/RRRR", 0},
        {{{"FORMAT_DM", ""}, {"TYP_NUM_DM", 0}, {"TYP_NUMER", 1}}, "nnnnn/MM/RRRR", 1},
        {{{"FORMAT_DM", "WZ/nnnnn/RRRR"}, {"TYP_NUM_DM", 1}, {"TYP_NUMER", 0}}, "WZ/nnnnn/RRRR", 1},
        {{{"FORMAT_DM", "nnnnn/MM/RRRR"}, {"TYP_NUM_DM", 0}, {"TYP_NUMER", 1}}, "nnnnn/MM/RRRR", 0},
    };
    for (const auto& p : przypadki) {
        firma(2024, p.firma, k);
        // All cases use the same year, so without a refresh the second would still be answered
        // from the first one's settings.
        wywolajKlasy("NumerDokumentuMagazynowego", "odswiez");
        EXPECT_EQ(RTRIM(wywolajKlasy("NumerDokumentuMagazynowego", "format").tekst()), p.format);
        EXPECT_EQ(wywolajKlasy("NumerDokumentuMagazynowego", "preferowanaNumeracja", {2024}).liczba(), p.preferencja);
    }
    // No company table file of the year.
    EXPECT_EQ(NumerDokumentuMagazynowego::format(2020), "nnnnn/RRRR");
    EXPECT_EQ(NumerDokumentuMagazynowego::preferowanaNumeracja(2020), 0);
    // The argument's type decides its meaning: a text is the format itself, a number is a year
    // whose format is looked up, and no argument means the current year. The last check below
    // therefore depends on the row left by the final case of the loop.
    EXPECT_TRUE(wywolajKlasy("NumerDokumentuMagazynowego", "formatZawieraMiesiac", {"nnnnn/MM/RRRR"}).logiczna());
    EXPECT_FALSE(wywolajKlasy("NumerDokumentuMagazynowego", "formatZawieraMiesiac", {"nnnnn/RRRR"}).logiczna());
    EXPECT_FALSE(wywolajKlasy("NumerDokumentuMagazynowego", "formatZawieraMiesiac", {2020}).logiczna());
    EXPECT_TRUE(wywolajKlasy("NumerDokumentuMagazynowego", "formatZawieraMiesiac").logiczna()); // 2024: nnnnn/MM/RRRR

    // Built and read back with the invoice grammar.
    const std::string roczny = NumerDokumentuMagazynowego::kDomyslnyRoczny;
    // These two local names hide the invoice formats of the same name at the top, so the checks
    // below use the warehouse-document defaults. Those have no third member and write the number
    // without leading zeros: 7 gives "7/2024" or "7/03/2024".
    const std::string miesieczny = NumerDokumentuMagazynowego::kDomyslnyMiesieczny;
    EXPECT_EQ(NumerFaktury::zrob(2024, 3, 7, "", roczny), "7/2024");
    EXPECT_EQ(NumerFaktury::zrob(2024, 3, 7, "", miesieczny), "7/03/2024");
    EXPECT_EQ(NumerFaktury::rok("7/2024", roczny), 2024);
    EXPECT_EQ(NumerFaktury::numer("7/2024", roczny), 7);
    EXPECT_EQ(NumerFaktury::rok("7/03/2024", miesieczny), 2024);
    EXPECT_EQ(NumerFaktury::numer("7/03/2024", miesieczny), 7);
    EXPECT_EQ(NumerFaktury::miesiac("7/03/2024", miesieczny), 3);
}

} // namespace testy_numer_faktury
