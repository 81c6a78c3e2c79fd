#include "Komunikaty.h"
#include "PlikUstawien.h"
#include "PlikiDanych.h"
#include "JakoNikt.h"
#include "SkryptowanyRozmowca.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testy_komunikaty {

using namespace jx;
using jx::testy::SkryptowanyRozmowca;
using jx::testy::jakoInnyUzytkownik;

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
        const std::string powod = czytajPlikUstawien(plik).odmowa; // (the door's own words for it)
        ASSERT_FALSE(powod.empty());
        r.oczekujPowiadomienia("Nie można zapamiętać odpowiedzi na następne uruchomienia programu. " + powod +
                               " Do końca tego uruchomienia pozostaje zapamiętana.");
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

namespace {

// Answers every question "no" with its box ticked (remember, do not show again) and keeps what it
// was shown, one message a line.
class ZapamietujacyRozmowca : public Rozmowca {
public:
    ZapamietujacyRozmowca() { ustawRozmowce(this); }
    ~ZapamietujacyRozmowca() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        tekst += std::to_string(static_cast<int>(k.rodzaj)) + ":" + k.tekst + "\n";
        Odpowiedz o;
        o.ukryj = true;
        return o;
    }
    std::string tekst;
};

} // namespace

// The remembered answers' file that cannot be read (a link, a folder or a special file in its
// place, another user's file, zeros after a power cut) is never saved over by any of the writes
// that touch it: an answer remembered, a notice switched off, an answer forgotten. Each is told
// with the file and why, and holds for this run; the file stays as it was.
TEST(Komunikaty, TheRememberedAnswersFileThatCannotBeReadIsNeverSavedOver)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("jx_pamiec_nieczytelna_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all); // walked by the other user
    const fs::path plik = folder / "Odpowiedzi.txt";
    const fs::path obcy = folder / "obcy.txt";
    const std::string dobry = "usun=T\nWskazówka=U\n";
    struct Przypadek {
        const char* opis;
        std::function<void()> zrob;
        const char* powod;
        bool jakoInny = false;
    };
    const Przypadek przypadki[] = {
        {"a link in its place",
         [&] {
             std::ofstream(obcy) << dobry;
             fs::create_symlink(obcy, plik);
         },
         "dowiązanie symboliczne"},
        {"a folder in its place", [&] { fs::create_directories(plik / "zajete"); }, "jest folder"},
        {"a special file in its place", [&] { ASSERT_EQ(::mkfifo(plik.c_str(), 0600), 0); }, "plik specjalny"},
        {"another user's file of mode 0600",
         [&] {
             std::ofstream(plik) << dobry;
             // (Run by another user than root, the file is the test's own: it may not read it.)
             fs::permissions(plik, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
         },
         "", true},
        {"zeros after a power cut", [&] { std::ofstream(plik, std::ios::binary) << std::string(512, '\0'); },
         "bajty zerowe"},
    };
    const auto stan = [&] {
        struct stat st {};
        ::lstat(plik.c_str(), &st);
        std::string tresc;
        if (S_ISREG(st.st_mode)) {
            std::ifstream f(plik, std::ios::binary);
            tresc.assign(std::istreambuf_iterator<char>(f), {});
        }
        return std::to_string(st.st_mode) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_nsec) +
               ":" + tresc;
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        c.zrob();
        const std::string przed = stan();
        const auto praca = [&] {
            const std::string odmowa = czytajPlikUstawien(plik).odmowa;
            ustawPlikPamieciKomunikatow(plik.string());
            ZapamietujacyRozmowca r;
            const bool tak = PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun");
            POWIADOMIENIEZMOZLIWOSCIAUKRYCIA("Wskazówka");
            // Held for this run: neither is shown again.
            const bool jeszczeRaz = PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun");
            POWIADOMIENIEZMOZLIWOSCIAUKRYCIA("Wskazówka");
            zapomnijOdpowiedz("Wskazówka");
            ustawPlikPamieciKomunikatow("");
            return odmowa + "\n--\n" + (tak ? "T" : "N") + (jeszczeRaz ? "T" : "N") + "\n" + r.tekst;
        };
        const std::string wynik = c.jakoInny ? jakoInnyUzytkownik(praca) : praca();
        const std::string odmowa = wynik.substr(0, wynik.find("\n--\n"));
        EXPECT_NE(odmowa.find("\"" + plik.string() + "\""), std::string::npos) << wynik;
        EXPECT_NE(odmowa.find(c.powod), std::string::npos) << wynik;
        const auto pokazany = [](RodzajKomunikatu rodzaj, const std::string& tekst) {
            return std::to_string(static_cast<int>(rodzaj)) + ":" + tekst + "\n";
        };
        EXPECT_EQ(wynik, odmowa + "\n--\nNN\n" +
                             pokazany(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, "Usunąć dokument?") +
                             pokazany(RodzajKomunikatu::Powiadomienie,
                                      "Nie można zapamiętać odpowiedzi na następne uruchomienia programu. " + odmowa +
                                          " Do końca tego uruchomienia pozostaje zapamiętana.") +
                             pokazany(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, "Wskazówka") +
                             pokazany(RodzajKomunikatu::Powiadomienie,
                                      "Nie można zapamiętać odpowiedzi na następne uruchomienia programu. " + odmowa +
                                          " Do końca tego uruchomienia pozostaje zapamiętana.") +
                             pokazany(RodzajKomunikatu::Powiadomienie,
                                      "Nie można zapisać, że zapamiętana odpowiedź ma być zapomniana. " + odmowa +
                                          " W następnym uruchomieniu programu może obowiązywać nadal."));
        EXPECT_EQ(stan(), przed) << "the refused file was written";
        if (fs::exists(obcy)) {
            std::ifstream f(obcy);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), dobry) << "the link's file was written";
        }
        fs::remove_all(plik);
        fs::remove(obcy);
    }
    // Mended, the file is read and written again, each answer as it was kept.
    std::ofstream(plik, std::ios::binary) << "\xEF\xBB\xBFusun=T\r\nWskazówka=U\r\n"; // a BOM and CRLF
    ustawPlikPamieciKomunikatow(plik.string());
    {
        SkryptowanyRozmowca r; // nothing is shown
        EXPECT_TRUE(PYTANIEZMOZLIWOSCIAZAPAMIETANIA("Usunąć dokument?", "usun"));
        POWIADOMIENIEZMOZLIWOSCIAUKRYCIA("Wskazówka");
    }
    ustawPlikPamieciKomunikatow("");
    fs::remove_all(folder);
}

} // namespace testy_komunikaty
