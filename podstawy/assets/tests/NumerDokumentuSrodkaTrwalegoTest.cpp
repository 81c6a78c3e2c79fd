/*
 * Checks how fixed-asset document numbers are built from year, month, sequence and a free third
 * member, how they are read back into those parts, how sort and search keys come out of them, and
 * which formats are accepted. Most tests are tables of inputs and expected results run through one
 * loop, with std::nullopt passed where the class's own format nnnnn/RRRR should apply. The key
 * test also opens a DOKUMENT table, because the key without arguments is taken from its current
 * row. The last test repeats a few calls through the class register, so both ways of calling must
 * agree.
 */
#include "assets/NumerDokumentuSrodkaTrwalego.h"
#include "assets/KlasyAktywow.h"

#include "Katalog.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

namespace testy_numer_dokumentu_srodka_trwalego {

using namespace jx;
using namespace jx::podstawy;
using N = NumerDokumentuSrodkaTrwalego;

TEST(NumerDokumentuSrodkaTrwalego, FixedYearlyFormat)
{
    testy::TymczasowyKorzen korzen;
    // The answer must not depend on the year. The numbering 0 is the value that, in FormatRules,
    // lets a format do without a month, which fits a format that has none.
    for (int rok : {2019, 2024, 2030}) {
        EXPECT_EQ(N::format(rok), "nnnnn/RRRR");
        EXPECT_FALSE(N::formatZawieraMiesiac(rok));
        EXPECT_EQ(N::preferowanaNumeracja(rok), 0);
    }
    EXPECT_EQ(N::format(), "nnnnn/RRRR");
}

TEST(NumerDokumentuSrodkaTrwalego, BuildingEveryToken)
{
    testy::TymczasowyKorzen korzen;
    struct Przypadek {
        const char* format;
        int rok, miesiac;
        long long numer;
        const char* trzeci;
        const char* wynik;
    };
    // Upper-case N and MM pad with zeros to the width of the token, while lower-case n and mm
    // write the bare number: 7 gives 00007 under NNNNN and 7 under nnnnn, March gives 03 or 3. RR
    // and YY take the last two digits of the year, so 2005 gives 05 and not 5.
    const Przypadek przypadki[] = {
        {nullptr, 2024, 3, 7, "", "7/2024"}, // the class's format
        {"NNNNN/MM/RR", 2024, 3, 7, "", "00007/03/24"},
        {"NNNN/RRRR", 2024, 3, 7, "", "0007/2024"},
        {"NNN-YYYY", 2024, 3, 7, "", "007-2024"},
        {"NN/YY", 2024, 3, 7, "", "07/24"},
        {"nnnn/nnn/nn", 2024, 3, 1234, "", "1234/1234/1234"},
        {"nnnnn/mm/RRRR", 2024, 3, 12, "", "12/3/2024"},
        {"nnnnn/MM/YYYY", 2009, 11, 12, "", "12/11/2009"},
        {"nnnnn/RR", 2005, 1, 1, "", "1/05"},
        {"NN/RRRR", 2024, 1, 123, "", "123/2024"},          // more digits than the token: all kept
        {"nnnnn/RRRR/CCCCCCCCC", 2024, 3, 7, "", "7/2024"}, // member and trailing slash removed
        {"nnnnn/RRRR/CCCCCCCCC", 2024, 3, 7, "  ", "7/2024"},
        {"nnnnn/CCCCCCCCC/RRRR", 2024, 3, 7, " AB ", "7/AB/2024"},
        {"nnnnn-RRRR-CCCCCCCCC", 2024, 3, 7, "", "7-2024-"}, // a trailing "-" stays
        {"nnnnn/RYYYY", 2024, 3, 7, "", "7/R2024"},          // the lone R is a letter
        {"nnnnn/RRRRR", 2024, 3, 7, "", "7/2024R"},          // longest token from the left
        {"FV nnnnn/RRRR", 2024, 3, 7, "", "FV 7/2024"},
        {"nnnnn/RRRR//", 2024, 3, 7, "", "7/2024"},
    };
    for (const auto& p : przypadki) {
        // A null pointer in the table becomes nullopt, which is what makes the call fall back to
        // the class's format.
        const auto f = p.format ? std::optional<std::string>(p.format) : std::nullopt;
        EXPECT_EQ(N::zrob(p.rok, p.miesiac, p.numer, p.trzeci, f), p.wynik) << (p.format ? p.format : "(klasy)");
    }
}

TEST(NumerDokumentuSrodkaTrwalego, ReadingThePartsBack)
{
    struct Przypadek {
        const char* tekst;
        const char* format;
        long long numer;
        int miesiac, rok;
        const char* trzeci;
    };
    // A part that cannot be read has a fixed default: number 0, month 0, year 2000, empty third
    // member. A two-digit year is put in the 2000s, so 24 reads as 2024. In "123456/2024" six
    // digits stand where the token has five places, and both the number and the year fall to their
    // defaults; in "0x10/2024" only the number does.
    const Przypadek przypadki[] = {
        {"7/2024", nullptr, 7, 0, 2024, ""},
        {" 7/2024 ", nullptr, 7, 0, 2024, ""},
        {"00012/2024", nullptr, 12, 0, 2024, ""},
        {"15", nullptr, 15, 0, 2000, ""}, // no year part
        {"", nullptr, 0, 0, 2000, ""},
        {"7/24", "nnnnn/RR", 7, 0, 2024, ""},
        {"7/R2024", "nnnnn/RYYYY", 7, 0, 2024, ""},
        {"12/03/2024", "nnnnn/MM/RRRR", 12, 3, 2024, ""}, // re-aligned at each slash
        {"00007/03/24", "NNNNN/MM/RR", 7, 3, 2024, ""},
        {"3-2024-00007", "mm-RRRR-NNNNN", 7, 3, 2024, ""},
        {"7/2024/ABCDEFGHIJKL", "nnnnn/RRRR/CCCCCCCCC", 7, 0, 2024, "ABCDEFGHI"}, // cut to the token
        {"7/2024/AB", "nnnnn/RRRR/CCCCCCCCC", 7, 0, 2024, "AB"},
        {"7/AB/2024", "nnnnn/CCCCCCCCC/RRRR", 7, 0, 2024, "AB"},
        {"7/1999", nullptr, 7, 0, 1999, ""},
        // A damaged number part is no number: never a part of itself, never a stopped program.
        {"123456/2024", "nnnnn/RRRR", 0, 0, 2000, ""},
        {"0x10/2024", nullptr, 0, 0, 2024, ""},
    };
    for (const auto& p : przypadki) {
        const auto f = p.format ? std::optional<std::string>(p.format) : std::nullopt;
        EXPECT_EQ(N::numer(p.tekst, f), p.numer) << p.tekst;
        EXPECT_EQ(N::miesiac(p.tekst, f), p.miesiac) << p.tekst;
        EXPECT_EQ(N::rok(p.tekst, f), p.rok) << p.tekst;
        EXPECT_EQ(N::trzeciCzlon(p.tekst, f), p.trzeci) << p.tekst;
    }
    // The number token is made as wide as the digits, so the width fits and only the value is too
    // large: a signed 64-bit integer holds at most 19 digits, and these have 400 and 20. Such a
    // number must read as 0 without an exception.
    for (const auto& [tekst, format] : std::vector<std::pair<std::string, std::string>>{
             {std::string(400, '9') + "/2024", std::string(400, 'N') + "/RRRR"},
             {"12345678901234567890/2024", std::string(20, 'N') + "/RRRR"}}) {
        SCOPED_TRACE(tekst.substr(0, 20));
        // Starting from -1 makes sure that the 0 expected below was returned by the call and is
        // not left over from the initial value.
        long long numer = -1;
        EXPECT_NO_THROW(numer = N::numer(tekst, format));
        EXPECT_EQ(numer, 0);
    }
}

TEST(NumerDokumentuSrodkaTrwalego, KeysAndSearchForm)
{
    testy::TymczasowyKorzen korzen(2025);
    // The key is the four-digit year followed by the sequence padded to seven digits: 2024 and 7
    // give 2024 + 0000007. Without a sequence the year is followed by just two zeros.
    EXPECT_EQ(N::indeks(2024, 7), "20240000007");
    EXPECT_EQ(N::indeks(2024, std::nullopt), "202400");
    EXPECT_EQ(N::indeks(2024, 12345), "20240012345");
    // These compare as text, so the order rests on the padding. Unpadded, "202499" would sort
    // after "2024100".
    EXPECT_LT(N::indeks(2024, 99), N::indeks(2024, 100)); // sorted by year, then sequence
    EXPECT_LT(N::indeks(2023, 500), N::indeks(2024, 1));
    // The search form is trimmed first and then filled with spaces to 30 characters: 6 from the
    // number and 24 blanks.
    EXPECT_EQ(N::doWyszukiwania(" 7/2024 "), "7/2024" + std::string(24, ' '));
    EXPECT_EQ(N::doWyszukiwania("7/2024").size(), 30u);

    // The key of the current DOKUMENT row: the year written in the number counts.
    const std::string dokument = (korzen.korzen / "2025" / "DOKUMENT").string();
    ASSERT_TRUE(XDLCREATE(dokument, "DOKUMENT"));
    // The date lies in 2025 while the number says 2024, so the key expected below shows which of
    // the two years is used.
    testy::dopiszWiersz(dokument, {{"NUMER_DOK", "7/2024"}, {"DATA_DOK", Data(2025, 1, 3)}});
    testy::dopiszWiersz(dokument, {{"NUMER_DOK", ""}});
    testy::dopiszWiersz(dokument, {{"NUMER_DOK", "15"}, {"DATA_DOK", Data(2025, 1, 3)}});
    ASSERT_GT(OTWORZZBIOR("DOKUMENT"), 0);
    // Without arguments the key comes from the current row, and pomin() steps to the next one, so
    // the three expectations must follow the order in which the rows were added.
    EXPECT_EQ(N::indeks(), N::indeks(2024, 7));
    biezacyObszar().pomin();
    // An empty number gives eleven zeros, not a key starting with the default year 2000.
    EXPECT_EQ(N::indeks(), "00000000000");
    biezacyObszar().pomin();
    // "15" has no year part, so the year falls to 2000 even though DATA_DOK holds a date in 2025.
    EXPECT_EQ(N::indeks(), "20000000015");
    ZAMKNIJZBIOR();
}

TEST(NumerDokumentuSrodkaTrwalego, FormatRules)
{
    const std::string r1 = "Pole formatu numeru faktury musi zawierać numer faktury (od 2 do 5 znaków \"N\" lub \"n\" "
                           "pod rząd).";
    const std::string r2 = "Pole formatu numeru faktury musi zawierać przynajmniej rok w formacie \"RR\" lub \"RRRR\".";
    const std::string r3 =
        "Pole formatu numeru faktury nie może zawierać \"RRRRR\", jeżeli chcesz użyć litery \"R\" w numerze faktury "
        "przy roku użyj liter \"YYYY\" aby wskazać w których miejscach ma być umieszczony rok np. \"RYYYY\" lub "
        "\"YYYYR\".";
    const std::string r4 =
        "Ponieważ wybrana została preferowana numeracja faktur odrębna dla każdego miesiąca to pole formatu numeru "
        "faktury musi zawierać miesiąc \"MM\" lub \"mm\" przed rokiem lub po roku i być rozdzielony znakiem \"/\" lub "
        "\"-\" np. \"mm/RRRR\" lub \"RR/MM\".";
    const std::string r5 = "Jeżeli użyty jest miesiąc \"MM\" lub \"mm\" musi on występować przed rokiem lub po roku i "
                           "być rozdzielony znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".";
    struct Przypadek {
        const char* format;
        int preferowana;
        const std::string* komunikat; // nullptr: accepted
    };
    // Numbering 1 makes the month obligatory, which is why "nnnnn/RRRR" passes with 0 and fails
    // with 1. The month may stand on either side of the year, with "/" or "-" between them, but
    // "MMRRRR" and "mm RRRR" lack that separator.
    const Przypadek przypadki[] = {
        {"nnnnn/RRRR", 0, nullptr},
        {"nnnnn/RRRR", 1, &r4},
        {"NNNNN/MM/RRRR", 0, nullptr},
        {"NNNNN/MM/RRRR", 1, nullptr},
        {"N/RRRR", 0, &r1},
        {"nnnnn", 0, &r2},
        {"nnnnn/RRRRR", 0, &r3},
        {"nnnnn/MMRRRR", 0, &r5},
        {"nnnnn/MMRRRR", 1, &r4}, // rule 4 comes before rule 5
        {"NN/YY-mm", 1, nullptr},
        {"nn/mm-YYYY", 0, nullptr},
        {"nn/RR/MM", 1, nullptr},
        {"nn/YYYY", 0, nullptr},
        {"nn/RYYYY", 0, nullptr},
        {"NnNnN/RRRR", 0, &r1}, // case-sensitive: no run of one letter
        {"nnnnn/rrrr", 0, &r2},
        {"nnnnn/mm RRRR", 0, &r5},
    };
    for (const auto& p : przypadki) {
        // A new partner for each case keeps an expected message from carrying over to the next
        // format. The message has to be announced before walidujFormat runs, since that call is
        // what reports it.
        testy::SkryptowanyRozmowca rozmowca;
        if (p.komunikat) rozmowca.oczekujNiepowodzenia(*p.komunikat);
        EXPECT_EQ(N::walidujFormat(p.format, p.preferowana), p.komunikat == nullptr) << p.format;
    }
}

TEST(NumerDokumentuSrodkaTrwalego, ReachedByName)
{
    testy::TymczasowyKorzen korzen(2024);
    // The class must be registered before the calls below can find it by its name.
    zarejestrujKlasyAktywow();
    auto wywolaj = [](const char* metoda, std::initializer_list<Wartosc> argumenty) {
        const std::vector<Wartosc> a(argumenty);
        return RejestrKlas::instancja().wywolaj("NumerDokumentuSrodkaTrwalego", metoda, a);
    };
    EXPECT_EQ(wywolaj("zrob", {2024, 3, 7}).tekst(), "7/2024");
    // The empty Wartosc() holds the place of the third member so that a format can follow it.
    EXPECT_EQ(wywolaj("zrob", {2024, 3, 7, Wartosc(), "NNNNN/MM/RR"}).tekst(), "00007/03/24");
    EXPECT_EQ(wywolaj("rok", {"7/24", "nnnnn/RR"}).liczba(), 2024);
    EXPECT_EQ(wywolaj("numer", {"00012/2024"}).liczba(), 12);
    // Called by name with three arguments, the key takes the year from the first and the sequence
    // from the last; the 5 between them leaves no trace in the result.
    EXPECT_EQ(wywolaj("indeks", {2024, 5, 7}).tekst(), "20240000007");
    EXPECT_EQ(wywolaj("indeks", {2024}).tekst(), "202400");
    EXPECT_EQ(wywolaj("doWyszukiwania", {"7/2024"}).tekst().size(), 30u);
    EXPECT_TRUE(wywolaj("walidujFormat", {"nnnnn/RRRR", 0}).logiczna());
}

} // namespace testy_numer_dokumentu_srodka_trwalego
