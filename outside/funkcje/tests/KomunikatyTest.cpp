#include "Komunikaty.h"
#include "SkryptowanyRozmowca.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace jx;
using jx::testy::SkryptowanyRozmowca;

TEST(Komunikaty, QuestionsGetTheScriptedAnswers)
{
    SkryptowanyRozmowca r;
    r.oczekujPytania("Czy zapisać zmiany?", true).oczekujPytania("Czy usunąć?", false);
    EXPECT_TRUE(PYTANIE("Czy zapisać zmiany?"));
    EXPECT_FALSE(PYTANIE("Czy usunąć?"));
}

TEST(Komunikaty, CriticalErrorEndsTheProgram)
{
    SkryptowanyRozmowca r;
    r.oczekuj(RodzajKomunikatu::BladKrytyczny, "Brak pliku");
    try {
        BLADKRYTYCZNY("Brak pliku");
    } catch (const testy::ZakonczenieProgramu& z) {
        EXPECT_EQ(z.kod, 1);
    }
}

TEST(Komunikaty, RememberedAnswersSurviveInTheFile)
{
    const auto plik = std::filesystem::temp_directory_path() / ("jx_pamiec_" + std::to_string(::getpid()));
    std::filesystem::remove(plik);
    ustawPlikPamieciKomunikatow(plik.string());
    {
        SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, "Usunąć dokument?", false, true);
        r.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, "Wskazówka", false, true);
        EXPECT_FALSE(PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun"));
        POWIADOMIENIEZMOZLIWOSCIAUKRYCIA("Wskazówka");
    }
    ustawPlikPamieciKomunikatow(plik.string()); // read back from the file
    {
        SkryptowanyRozmowca r; // nothing is shown again
        EXPECT_FALSE(PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun"));
        POWIADOMIENIEZMOZLIWOSCIAUKRYCIA("Wskazówka");
    }
    zapomnijOdpowiedz("usun");
    {
        SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, "Usunąć dokument?", true);
        EXPECT_TRUE(PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun"));
    }
    ustawPlikPamieciKomunikatow("");
    std::filesystem::remove(plik);
}
