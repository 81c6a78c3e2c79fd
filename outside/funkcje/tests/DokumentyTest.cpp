// Dates read from the texts of outside services, and documents handed to the desktop's
// program: only an existing file, as one argument.

#include "Dokumenty.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testy_dokumenty {

using namespace jx;

TEST(Dokumenty, DatesOfTheRegistersFormats)
{
    struct Przypadek {
        const char* tekst;
        Data data;
    };
    const Przypadek przypadki[] = {
        {"2019-04-01", Data(2019, 4, 1)},
        {"2001-05-15T00:00:00", Data(2001, 5, 15)},
        {" 01.04.2019 ", Data(2019, 4, 1)},
        {"01-04-2019", Data(2019, 4, 1)},
        {"20190401", Data(2019, 4, 1)},
        {"", Data()},
        {"2019-02-30", Data()},
        {"1 kwietnia 2019", Data()},
        {"2019-04", Data()},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PARSUJDATE(p.tekst), p.data) << "\"" << p.tekst << "\"";
}

TEST(Dokumenty, OnlyAnExistingFileGoesToTheOpener)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const std::string plik = katalog.path().toStdString() + "/arkusz; rm -rf ~.pdf";
    std::ofstream(plik) << "%PDF-1.4";
    std::vector<std::string> otwarte;
    ustawOtwieranieDokumentow([&otwarte](const std::string& s) {
        otwarte.push_back(s);
        return true;
    });
    EXPECT_TRUE(OTWORZDOKUMENT(plik));
    EXPECT_FALSE(OTWORZDOKUMENT(katalog.path().toStdString() + "/brak.pdf"));
    EXPECT_FALSE(OTWORZDOKUMENT(katalog.path().toStdString()));
    EXPECT_FALSE(OTWORZDOKUMENT(""));
    ustawOtwieranieDokumentow({});
    EXPECT_EQ(otwarte, std::vector<std::string>{plik}) << "the path as one argument, untouched";
}

// An opener that learns later that its program showed nothing hands that to the caller's
// reaction; an opener of the simple kind set after it takes its place and never calls it.
TEST(Dokumenty, TheOpenersLaterFailureReachesTheCaller)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const std::string plik = katalog.path().toStdString() + "/wydruk.pdf";
    std::ofstream(plik) << "%PDF-1.4";
    std::vector<OdpowiedzPodgladu> pozniej;
    ustawPokazywanieDokumentow([&pozniej](const std::string&, OdpowiedzPodgladu odpowiedz) {
        pozniej.push_back(std::move(odpowiedz));
        return true;
    });
    int niePokazane = 0;
    const auto liczNiePokazane = [&](PodgladPliku p) { niePokazane += p == PodgladPliku::NiePokazany ? 1 : 0; };
    EXPECT_TRUE(OTWORZDOKUMENT(plik, liczNiePokazane));
    EXPECT_FALSE(OTWORZDOKUMENT(plik + ".brak", liczNiePokazane));
    ASSERT_EQ(pozniej.size(), 1u) << "a missing file never reaches the opener";
    EXPECT_EQ(niePokazane, 0);
    pozniej[0](PodgladPliku::NiePokazany);
    EXPECT_EQ(niePokazane, 1);

    ustawOtwieranieDokumentow([](const std::string&) { return true; });
    EXPECT_TRUE(OTWORZDOKUMENT(plik, liczNiePokazane));
    EXPECT_EQ(pozniej.size(), 1u);
    EXPECT_EQ(niePokazane, 1);
    ustawOtwieranieDokumentow({});
}

} // namespace testy_dokumenty
