#include "Komunikaty.h"
#include "PlikiDanych.h"
#include "SkryptowanyRozmowca.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testy_komunikaty {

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

// A remembered answer that cannot be saved (a folder stands at the file's name) is told, and kept
// for this run: the user knows the question comes back at the next start.
TEST(Komunikaty, ARememberedAnswerThatCannotBeSavedIsTold)
{
    const auto plik = std::filesystem::temp_directory_path() / ("jx_pamiec_folder_" + std::to_string(::getpid()));
    std::filesystem::remove_all(plik);
    std::filesystem::create_directories(plik / "zajete");
    ustawPlikPamieciKomunikatow(plik.string());
    {
        SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, "Usunąć dokument?", false, true);
        const std::string powod = zapiszPlikDanych(plik, "x"); // (the door's own words for it)
        ASSERT_FALSE(powod.empty());
        r.oczekujPowiadomienia("Nie można zapamiętać odpowiedzi na następne uruchomienia programu: " + powod +
                               ". Do końca tego uruchomienia pozostaje zapamiętana.");
        EXPECT_FALSE(PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun"));
    }
    {
        SkryptowanyRozmowca r; // kept for this run: not asked again
        EXPECT_FALSE(PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun"));
    }
    ustawPlikPamieciKomunikatow("");
    std::filesystem::remove_all(plik);
}

// A question switched off with "do not show again" is not asked again and answers no, also
// when the user answered yes the time it was switched off: its yes would do something
// (open a window, start work) at every later call without being asked.
TEST(Komunikaty, ASwitchedOffQuestionAnswersNoFromTheFileInAFolderStillToBeMade)
{
    const auto katalog = std::filesystem::temp_directory_path() / ("jx_odpowiedzi_" + std::to_string(::getpid()));
    std::filesystem::remove_all(katalog);
    const auto plik = katalog / "Ustawienia" / "Odpowiedzi.txt";
    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        ustawPlikPamieciKomunikatow(plik.string());
        zapomnijOdpowiedz("Czy chcesz zmienić ustawienia teraz?");
        {
            SkryptowanyRozmowca r;
            r.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaUkrycia, "Czy chcesz zmienić ustawienia teraz?", tak, true);
            EXPECT_EQ(PYTANIEZMOZLIWOSCIAUKRYCIA("Czy chcesz zmienić ustawienia teraz?"), tak);
        }
        EXPECT_TRUE(std::filesystem::exists(plik)) << "the settings folder is made for the file";
        ustawPlikPamieciKomunikatow(plik.string()); // a new start reads the file
        SkryptowanyRozmowca r;                     // nothing is shown
        EXPECT_FALSE(PYTANIEZMOZLIWOSCIAUKRYCIA("Czy chcesz zmienić ustawienia teraz?"));
    }
    ustawPlikPamieciKomunikatow("");
    std::filesystem::remove_all(katalog);
}

} // namespace testy_komunikaty
