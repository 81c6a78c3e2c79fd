// Due dates of declarations and the icon of a document row.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/IkonyDokumentow.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Bitmapa.h"
#include "Wyrazenie.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::FunkcjeKsiegowe;

TEST(TerminPodatku, TwentiethOrTwentyFifthMovedToAWorkingDay)
{
    struct Przypadek {
        const char* deklaracja;
        int rok, miesiac;
        Data termin;
    };
    const Przypadek przypadki[] = {
        {"VAT-7K", 2024, 3, Data(2024, 4, 25)},  // Thursday, unchanged
        {"DRA", 2024, 12, Data(2025, 1, 20)},    // Monday of the next year
        {"VAT-7", 2011, 3, Data(2011, 4, 26)},   // 25 April 2011 is Easter Monday
        {"VAT-7", 2025, 11, Data(2025, 12, 29)}, // Christmas Eve, Christmas and a weekend
        {"PIT-5", 2024, 9, Data(2024, 10, 21)},  // Sunday 20 October
        {"VAT-7", 2024, 4, Data(2024, 5, 27)},   // Saturday 25 May
        {"VAT-UE", 2024, 3, Data(2024, 4, 25)},  // any VAT name: the 25th
        {"VAT-8", 2024, 3, Data(2024, 4, 25)},   {"VAT-9M", 2024, 3, Data(2024, 4, 25)},
        {"PIT-4R", 2024, 3, Data(2024, 4, 22)}, // any other: the 20th (a Saturday)
        {"PPE", 2024, 3, Data(2024, 4, 22)},     {"PIT-5L", 2024, 1, Data(2024, 2, 20)},
        {"PPL", 2024, 1, Data(2024, 2, 20)},     {"PIT", 2024, 1, Data(2024, 2, 20)},
        {"vat-7", 2024, 1, Data(2024, 2, 20)}, // names are compared as written
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FunkcjeKsiegowe::terminPodatku(p.deklaracja, p.rok, p.miesiac), p.termin)
            << p.deklaracja << " " << p.rok << "/" << p.miesiac;

    jx::podstawy::zarejestrujKlasyKsiegowe();
    EXPECT_EQ(jx::Wyrazenie::kompiluj("DTOS(FunkcjeKsiegowe():terminPodatku('DRA', 2024, 12))")->oblicz().jakoTekst(),
              "20250120");
}

TEST(IkonaDokumentu, TheSharedBitmapOfTheRow)
{
    jx::testy::KorzenDokumentow korzen(2024);
    const char* const bitmapy[] = {"XbpBitmapKsefPaperClip", "XbpBitmapKsef", "XbpBitmapKsefOffline",
                                   "XbpBitmapPaperClip", "XbpBitmapNo"};
    for (const char* b : bitmapy)
        ZmiennePubliczne::ustaw(b, Wartosc(jx::Tablica{Wartosc(b)}));

    struct Przypadek {
        const char* referencja;
        const char* typ;
        bool zalacznik;
        const char* bitmapa;
    };
    const Przypadek przypadki[] = {
        {"1234567890-20240101-ABCDEF-12", "", true, "XbpBitmapKsefPaperClip"},
        {"1234567890-20240101-ABCDEF-12", "", false, "XbpBitmapKsef"},
        {"", "OFF", false, "XbpBitmapKsefOffline"},
        {"1234567890-20240101-ABCDEF-12", "OFF", true, "XbpBitmapKsefOffline"},
        {"", " OF", true, "XbpBitmapPaperClip"}, // not "OFF" once trimmed
        {"1234567890-20240101-ABCDEF-12", "ZAK", true, "XbpBitmapPaperClip"},
        {"1234567890-20240101-ABCDEF-12", "ZAK", false, "XbpBitmapNo"},
        {"", "", true, "XbpBitmapPaperClip"},
        {"", "", false, "XbpBitmapNo"},
    };
    std::vector<jx::testy::Wiersz> wiersze;
    for (const auto& p : przypadki)
        wiersze.push_back({{"ROK", 2024}, {"KSEF_REF", p.referencja}, {"KSEF_TYP", p.typ}, {"ZALACZNIK", p.zalacznik}});
    korzen.tabela("DZIENNIK", 2024, wiersze);
    for (std::uint32_t i = 0; i < std::size(przypadki); ++i) {
        SCOPED_TRACE(przypadki[i].bitmapa);
        korzen.stanNa("DZIENNIK", 2024, i + 1);
        const Wartosc ikona = FunkcjeKsiegowe::ikona();
        // The public's object itself, not a copy.
        EXPECT_EQ(ikona.tablica(), ZmiennePubliczne::pobierz(przypadki[i].bitmapa).tablica());
        jx::ZAMKNIJZBIOR();
    }
    for (const char* b : bitmapy)
        ZmiennePubliczne::usun(b);
}

// The document icons written as numbered PNG files are found by the icon library.
TEST(IkonaDokumentu, PicturesWrittenByNumberAndReadBack)
{
    jx::testy::KorzenDokumentow korzen(2024);
    const std::string katalog = (korzen.korzen() / "Biblioteki" / "Grafika").string();
    ASSERT_TRUE(jx::podstawy::zapiszIkonyDokumentow(katalog));
    const std::string poprzedni = jx::Bitmapa::katalog();
    jx::Bitmapa::ustawKatalog(katalog);
    std::vector<QImage> obrazy;
    for (int numer : jx::podstawy::NUMERY_IKON_DOKUMENTOW) {
        SCOPED_TRACE(numer);
        const QPixmap obraz = jx::Bitmapa::wczytaj(numer);
        ASSERT_FALSE(obraz.isNull());
        EXPECT_EQ(obraz.width(), obraz.height());
        EXPECT_GE(obraz.width(), 24);
        const QImage i = obraz.toImage();
        // Something is drawn, and the corner stays transparent for the row's colour.
        EXPECT_EQ(qAlpha(i.pixel(0, i.height() - 1)), 0);
        bool narysowane = false;
        for (int y = 0; y < i.height() && !narysowane; ++y)
            for (int x = 0; x < i.width() && !narysowane; ++x)
                narysowane = qAlpha(i.pixel(x, y)) > 0;
        EXPECT_TRUE(narysowane);
        for (const QImage& inny : obrazy)
            EXPECT_NE(inny, i) << "each icon is its own picture";
        obrazy.push_back(i);
    }
    jx::Bitmapa::ustawKatalog(poprzedni);
    EXPECT_TRUE(jx::podstawy::rysunekIkonyDokumentu(141).isNull());
}

// Under a file-size limit (the signal ignored, as the program does) the icons are written whole
// or the writing fails: no picture is left cut short under its name, nothing under another name.
TEST(IkonaDokumentu, AFileSizeLimitFailsTheWriteAndLeavesNoCutPicture)
{
    jx::testy::KorzenDokumentow korzen(2024);
    const std::filesystem::path katalog = korzen.korzen() / "Ikony";
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit granica{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &granica);
        ::_exit(jx::podstawy::zapiszIkonyDokumentow(katalog.string()) ? 0 : 3);
    }
    int stan = 0;
    ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    ASSERT_TRUE(WIFEXITED(stan));
    EXPECT_EQ(WEXITSTATUS(stan), 3) << "a write the limit cut is a failure";
    for (const auto& p : std::filesystem::directory_iterator(katalog)) {
        SCOPED_TRACE(p.path().string());
        EXPECT_EQ(p.path().extension(), ".png");
        QImage obraz;
        EXPECT_TRUE(obraz.load(QString::fromStdString(p.path().string()), "PNG")) << "a picture left is whole";
    }
    // Without the limit every picture is written.
    ASSERT_TRUE(jx::podstawy::zapiszIkonyDokumentow(katalog.string()));
    for (int numer : jx::podstawy::NUMERY_IKON_DOKUMENTOW)
        EXPECT_TRUE(QImage(QString::fromStdString((katalog / (std::to_string(numer) + ".png")).string())).width() > 0);
}
