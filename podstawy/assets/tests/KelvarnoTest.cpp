// The bridge to the annual-settlement program against a stand-in program that only the
// tests build: the start hook hands it the argument list that the real program would get.

#include "assets/Kelvarno.h"
#include "assets/KlasyAktywow.h"

#include "Diagnostyka.h"
#include "Pliki.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "ZestawieniaTestowe.h"
#include "ZmiennePubliczne.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace testy_kelvarno {

using namespace jx;
using namespace jx::podstawy;
namespace fs = std::filesystem;

namespace {

// The record holds one argument per line, and "--" closes each call. The lines "-f", "/x", "--",
// "--" therefore give two calls: {"-f", "/x"} and an empty one. A file that does not exist gives
// no calls.
std::vector<std::vector<std::string>> wywolania(const fs::path& zapis)
{
    std::vector<std::vector<std::string>> wynik(1);
    std::ifstream we(zapis);
    for (std::string linia; std::getline(we, linia);) {
        if (linia == "--")
            wynik.emplace_back();
        else
            wynik.back().push_back(linia);
    }
    // Each "--" opens the next list in advance, so the last list belongs to no finished call. The
    // vector starts with one list, which keeps pop_back valid for an empty file too.
    wynik.pop_back();
    return wynik;
}

// A data root, a program folder and the stand-in behind the start hook.
struct Srodowisko {
    Srodowisko()
    {
        program = k.korzen / "Program";
        fs::create_directories(program);
        ZmiennePubliczne::ustaw("KatalogProgramu", program.string());
        // Settings written by the tests land under the temporary root, not among the user's own.
        // QSettings objects that already exist keep their old path, so this comes before the tests
        // create theirs.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(k.korzen.string()));
        Kelvarno::ustawUruchamianie([this](const std::string& p, const std::vector<std::string>& a, bool czekaj) {
            programy.push_back(p + (czekaj ? " (czeka)" : ""));
            QProcess proces;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The variables go into a copy of the environment given to the child, so the test
            // process keeps its own unchanged.
            env.insert("JX_ZASTEPCZY_ZAPIS", QString::fromStdString(zapis.string()));
            env.insert("JX_ZASTEPCZY_ROK", "2024");
            proces.setProcessEnvironment(env);
            QStringList lista;
            for (const auto& s : a)
                lista << QString::fromStdString(s);
            proces.start(JX_ZASTEPCZY_PROGRAM, lista);
            // ASSERT leaves only the lambda, not the test. A start that fails or runs past 30
            // seconds adds no entry to kody, though its path is already in programy.
            ASSERT_TRUE(proces.waitForFinished(30000));
            kody.push_back(proces.exitCode());
        });
    }
    // The hook points into this object, so it has to go before the object does. An empty hook
    // brings back the real start.
    ~Srodowisko() { Kelvarno::ustawUruchamianie({}); }
    std::string root() const { return k.korzen.string(); }
    fs::path pit(const std::string& nazwa) const { return k.korzen / "2024" / "Kelvarno" / nazwa; }

    // Must stay declared before zapis, whose initializer reads k.korzen; members are initialized
    // in the order of declaration.
    testy::TymczasowyKorzen k{2024};
    fs::path program;
    fs::path zapis = k.korzen / "wywolania.txt";
    std::vector<std::string> programy;
    std::vector<int> kody;
};

} // namespace

TEST(Kelvarno, InstalledEditionsAreFilesInTheProgramFolderOrBehindTheSetting)
{
    Srodowisko s;
    EXPECT_FALSE(Kelvarno::jestZainstalowane(2018));
    // Off Windows the program file is the name without ".exe", as URUCHOM starts it.
    testy::zapiszPlik(sciezkaUruchamianegoProgramu((s.program / "Yq2018.exe").string()), "");
    EXPECT_TRUE(Kelvarno::jestZainstalowane(2018));
    EXPECT_FALSE(Kelvarno::jestZainstalowane(2019));
    // The path is composed without looking at the disk: no file for 2024 was created, and ".exe"
    // stays in the name on every platform.
    EXPECT_EQ(Kelvarno::programRoku(2024), s.program.string() + "/Yq2024.exe");

    // Before 2018: the folder that the setting standing for the registry names.
    EXPECT_EQ(Kelvarno::instPath(2017), "");
    EXPECT_FALSE(Kelvarno::jestZainstalowane(2017));
    const fs::path stary = s.k.korzen / "Stary 2017";
    fs::create_directories(stary);
    {
        // The year is part of the settings name, so each old edition has a store of its own. The
        // values are written out at the latest when the objects leave this block.
        QSettings u(QSettings::NativeFormat, QSettings::UserScope, "Kelvarno 2017");
        u.setValue("InstPath", QString::fromStdString(stary.string()));
        QSettings z(QSettings::NativeFormat, QSettings::UserScope,
                    "Kelvarno " + QString::number(QDate::currentDate().year() - 1));
        // This folder does not exist, yet instPath() returns it below: the setting is passed on as
        // it stands, and only jestZainstalowane looks for the program file.
        z.setValue("InstPath", "/ostatni/rok");
    }
    EXPECT_EQ(Kelvarno::instPath(2017), stary.string());
    EXPECT_EQ(Kelvarno::instPath(), "/ostatni/rok"); // without a year: last calendar year
    EXPECT_FALSE(Kelvarno::jestZainstalowane(2017)); // the folder without its program
    testy::zapiszPlik(sciezkaUruchamianegoProgramu((stary / "Rok.exe").string()), "");
    EXPECT_TRUE(Kelvarno::jestZainstalowane(2017));
    EXPECT_FALSE(Kelvarno::jestZainstalowane(2016));
}

TEST(Kelvarno, EverySwitchAndValueIsOneArgumentOfTheStart)
{
    Srodowisko s;
    EXPECT_EQ(Kelvarno::argumentyUruchomienia(Wartosc()), (std::vector<std::string>{"-f", s.root()}));
    // Quotes, blanks and a shell's separators stay inside their own argument.
    const std::string zlosliwe = "Kowalski\" -pdf \"/tmp/x; rm -rf ~";
    // A plain text becomes an argument as it is, and a pair becomes "-name" followed by its value.
    // The number 12 and the one-element array fit neither form and are left out, so five items
    // give four arguments from three of them, after "-f" and the root.
    const Wartosc lista(Tablica{Wartosc("/dane/a b.pit"), Wartosc(Tablica{Wartosc("imie"), Wartosc("Jan")}),
                                Wartosc(12), Wartosc(Tablica{Wartosc("jxwnazwisko"), Wartosc(zlosliwe)}),
                                Wartosc(Tablica{Wartosc("niepelna")})});
    const std::vector<std::string> oczekiwane = {"-f",  s.root(),       "/dane/a b.pit", "-imie",
                                                 "Jan", "-jxwnazwisko", zlosliwe};
    EXPECT_EQ(Kelvarno::argumentyUruchomienia(lista), oczekiwane);

    Kelvarno::uruchom(2024, lista);
    // Before 2018 the edition takes no command line at all.
    {
        QSettings u(QSettings::NativeFormat, QSettings::UserScope, "Kelvarno 2017");
        // No program exists here or in the program folder, but both starts still reach the hook:
        // uruchom does not check first whether the edition is installed.
        u.setValue("InstPath", "/opt/rok2017");
    }
    Kelvarno::uruchom(2017, lista);
    EXPECT_EQ(s.programy, (std::vector<std::string>{s.program.string() + "/Yq2024.exe", "/opt/rok2017/Rok.exe"}));
    const auto w = wywolania(s.zapis);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], oczekiwane);
    EXPECT_TRUE(w[1].empty());

    // With diagnostics on, "-d" comes first.
    Diagnostyka::wlacz((s.k.korzen / "slad.txt").string());
    EXPECT_EQ(Kelvarno::argumentyUruchomienia(Wartosc(Tablica{})), (std::vector<std::string>{"-d", "-f", s.root()}));
    EXPECT_EQ(Kelvarno::argumentyWydruku("a.pit", "a.pdf"),
              (std::vector<std::string>{"-d", "-f", s.root(), "-pdf", "a.pdf", "a.pit"}));
    Diagnostyka::wlacz("");
}

TEST(Kelvarno, TheStandInSavesANewStatementThatTheListingThenFinds)
{
    Srodowisko s;
    EXPECT_TRUE(Kelvarno::WczytajInformacjeOZestawieniach(2024).empty()); // no folder yet
    // The value joins a name and a number. The listing and the file name below carry the number
    // alone.
    const Wartosc para = Wartosc(Tablica{Wartosc("jxuid"), Wartosc("Anna Nowak 2025031410203012345")});
    Kelvarno::uruchom(2024, Wartosc(Tablica{para, Wartosc(Tablica{Wartosc("jxwimie"), Wartosc("Anna")}),
                                            Wartosc(Tablica{Wartosc("jxwnazwisko"), Wartosc("Nowak")})}));
    ASSERT_EQ(s.kody, std::vector<int>{0});
    const Tablica lista = Kelvarno::WczytajInformacjeOZestawieniach(2024);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(Kelvarno::ZInfoZestawieniaInformacja(lista[0]), "PIT-36 2024");
    // lista is a Tablica and counts from 0, but lista[0] is a Wartosc and counts from 1, so this
    // is the eighth field. The date of the last change, set as info[8] on a Tablica in a later
    // test, is the ninth.
    EXPECT_EQ(lista[0][8].tekst(), "2025031410203012345");
    EXPECT_EQ(lista[0][2].tekst(), "Nowak Anna");
    EXPECT_EQ(Kelvarno::ZInfoZestawieniaPlik(lista[0]), s.pit("2025031410203012345.pit").string());
    EXPECT_EQ(Kelvarno::ZInfoZestawieniaDataModyfikacji(lista[0]), Data::dzis());
}

TEST(Kelvarno, ListingSkipsWhatItCannotReadSortsAndKeepsOneFilePerStatement)
{
    Srodowisko s;
    testy::zapiszZestawienie(s.pit("b.pit"), {"K2", "PIT-37", "Jan", "Kowalski", "2025-02-01 09:00:00"});
    testy::zapiszZestawienie(s.pit("a.pit"), {"K2", "PIT-37 kopia", "Jan", "Kowalski", "2025-03-01 09:00:00"});
    testy::zapiszZestawienie(s.pit("c.pit"), {"K1", "PIT-36", "Anna", "Nowak", "2025-01-01 09:00:00"});
    testy::zapiszZestawienie(s.pit("d.pit"), {"K0", "PIT-28", "Jan", "Kowalski", "2025-01-05 09:00:00"});
    // The only statement here with a sixth value, 24; it is absent from both lists below, as are
    // the file with another extension, the broken one and the empty one.
    testy::zapiszZestawienie(s.pit("stara.pit"), {"K9", "stara", "Jan", "Kowalski", "2025-01-01 09:00:00", 24});
    testy::zapiszZestawienie(s.pit("inny.txt"), {"K8", "nie .pit"});
    testy::zapiszPlik(s.pit("zepsuty.pit"), "JXWARTOSC 1\nA2\nR3:Obi 0\n");
    testy::zapiszPlik(s.pit("pusty.PIT"), "");

    auto opisy = [](const Tablica& t) {
        std::vector<std::string> o;
        for (const auto& w : t)
            o.push_back(Kelvarno::ZInfoZestawieniaInformacja(w));
        return o;
    };
    // By name key (surname first), then statement key; copies: greater last change first.
    EXPECT_EQ(opisy(Kelvarno::WczytajInformacjeOZestawieniach(2024, true)),
              (std::vector<std::string>{"PIT-28", "PIT-37 kopia", "PIT-37", "PIT-36"}));
    // Without the flag, one file per statement key remains: of the two K2 files, the one changed
    // on 2025-03-01 stays and the one of 2025-02-01 goes.
    EXPECT_EQ(opisy(Kelvarno::WczytajInformacjeOZestawieniach(2024)),
              (std::vector<std::string>{"PIT-28", "PIT-37 kopia", "PIT-36"}));

    // Copies under paths of different lengths: the file changed last comes first.
    testy::zapiszZestawienie(s.pit("dluzsza-nazwa.pit"),
                             {"K1", "PIT-36 nowsza", "Anna", "Nowak", "2024-01-01 00:00:00"});
    // The date inside the longer-named file, 2024-01-01, is older than the 2025-01-01 in c.pit.
    // Making c.pit an hour older on disk shows that the file's own time decides here, not the date
    // stored in it.
    fs::last_write_time(s.pit("c.pit"), fs::last_write_time(s.pit("dluzsza-nazwa.pit")) - std::chrono::hours(1));
    EXPECT_EQ(opisy(Kelvarno::WczytajInformacjeOZestawieniach(2024)),
              (std::vector<std::string>{"PIT-28", "PIT-37 kopia", "PIT-36 nowsza"}));
    fs::last_write_time(s.pit("c.pit"), fs::last_write_time(s.pit("dluzsza-nazwa.pit")));
    EXPECT_EQ(opisy(Kelvarno::WczytajInformacjeOZestawieniach(2024)),
              (std::vector<std::string>{"PIT-28", "PIT-37 kopia", "PIT-36"})); // equal times: the shorter path

    // By name, as period closing calls it.
    zarejestrujKlasyAktywow();
    const Wartosc argumenty[] = {Wartosc(2024)};
    const Wartosc lista = RejestrKlas::instancja().wywolaj("Kelvarno", "WczytajInformacjeOZestawieniach", argumenty);
    ASSERT_EQ(lista.dlugosc(), 3u);
    const Wartosc info[] = {lista[2]}; // the runtime counts from 1
    // The second entry is "PIT-37 kopia", last changed on 2025-03-01.
    EXPECT_EQ(RejestrKlas::instancja().wywolaj("Kelvarno", "ZInfoZestawieniaDataModyfikacji", info).data(),
              Data(2025, 3, 1));
}

TEST(Kelvarno, ModificationDateAndTheProgramEntryFirst)
{
    // Here the fields are reached through a Tablica, counted from 0, so info[8] is the ninth of
    // eleven. The date is read with or without a time after it.
    Tablica info(11, Wartosc(""));
    info[8] = Wartosc("2025-04-30 12:00:00");
    EXPECT_EQ(Kelvarno::ZInfoZestawieniaDataModyfikacji(Wartosc(info)), Data(2025, 4, 30));
    info[8] = Wartosc("2025-05-02");
    EXPECT_EQ(Kelvarno::ZInfoZestawieniaDataModyfikacji(Wartosc(info)), Data(2025, 5, 2));

    // The first field tells the kind of entry: 1 is the program, 2 a person's new statement, 3 an
    // existing statement. The order does not follow these numbers, as 3 goes before 2 for the same
    // person.
    const Wartosc program(Tablica{Wartosc(1)});
    const Wartosc wspolnik(Tablica{Wartosc(2), Wartosc("Kowalski Jan")});
    Tablica zestawienie(11, Wartosc(""));
    zestawienie[0] = Wartosc(3);
    zestawienie[1] = Wartosc("Kowalski Jan");
    const Wartosc zest(zestawienie);
    EXPECT_TRUE(Kelvarno::SortPozycje(program, wspolnik));
    EXPECT_FALSE(Kelvarno::SortPozycje(wspolnik, program));
    EXPECT_TRUE(Kelvarno::SortPozycje(zest, wspolnik)); // statements before the person's new-statement entry
    // An entry does not precede itself, which standard sorting requires of a comparison.
    EXPECT_FALSE(Kelvarno::SortPozycje(wspolnik, wspolnik));
}

TEST(Kelvarno, ThePrintWaitsForTheProgramThatWritesThePdf)
{
    Srodowisko s;
    testy::zapiszZestawienie(s.pit("a.pit"), {"K1", "PIT-36 Anna Nowak"});
    const std::string pdf = (s.k.korzen / "wydruk.pdf").string();
    Kelvarno::DrukujZestawienieIUPODoPDF(2016, s.pit("a.pit").string(), pdf);
    // Always the edition in the program folder, also for years before 2018.
    EXPECT_EQ(s.programy, std::vector<std::string>{s.program.string() + "/Yq2016.exe (czeka)"});
    // at(0) throws when no call was recorded, so a start that did not happen fails the test
    // instead of reading past the end.
    EXPECT_EQ(wywolania(s.zapis).at(0),
              (std::vector<std::string>{"-f", s.root(), "-pdf", pdf, s.pit("a.pit").string()}));
    // The stand-in writes a one-page PDF named after the statement it was given.
    const std::string tresc = testy::czytajPlik(pdf);
    EXPECT_TRUE(tresc.starts_with("%PDF-1.4\n% Zestawienie: PIT-36 Anna Nowak\n")) << tresc;
    EXPECT_TRUE(tresc.ends_with("%%EOF\n")) << tresc;

    // The real start waits as well: the stand-in's PDF is there when the call returns.
    Kelvarno::ustawUruchamianie({});
    const std::string pdf2 = (s.k.korzen / "drugi.pdf").string();
    EXPECT_EQ(URUCHOMSTDOUT(JX_ZASTEPCZY_PROGRAM, {"-f", s.root(), "-pdf", pdf2, s.pit("a.pit").string()}), "OK\n");
    EXPECT_TRUE(fs::exists(pdf2));
    EXPECT_EQ(URUCHOMSTDOUT((s.k.korzen / "nie-ma").string(), {}), "");
}


// The print's wait is bounded: a program that ends by itself (whatever its code) is waited
// for; one that crashes, cannot be started or hangs past the bound is told, and a hanging one
// is stopped, so no process of it is left.
TEST(Kelvarno, ThePrintsWaitIsBoundedAndEveryWayItEndsIsTold)
{
    Srodowisko s;
    // Removes the hook set by Srodowisko, so the scripts written below are really started as the
    // year's program.
    Kelvarno::ustawUruchamianie({});
    // The messages give the bound in whole seconds, so 1200 ms appears as "1 s".
    Kelvarno::ustawCzasWydruku(std::chrono::milliseconds(1200));
    struct Przypadek {
        const char* opis;
        const char* skrypt; // nullptr: no program
        std::string powod;
    };
    const std::string pid = (s.k.korzen / "pid").string();
    const std::string program = s.program.string() + "/Yq2024";
    // The exec in "hangs" keeps sleep under the shell's process number, so the check at the end of
    // the loop covers it. The endless echo tests that a program which keeps producing output is
    // stopped at the bound as well.
    for (const Przypadek& c :
         {Przypadek{"ends", "exit 0", ""}, Przypadek{"ends with an error code", "exit 3", ""},
          Przypadek{"crashes", "kill -SEGV $$", "program rozliczeń rocznych zakończył się awaryjnie"},
          Przypadek{"missing", nullptr, "nie można uruchomić programu rozliczeń rocznych (" + program + ")"},
          Przypadek{"hangs", "exec sleep 600",
                    "program rozliczeń rocznych nie zakończył pracy w ciągu 1 s i został zatrzymany"},
          Przypadek{"hangs writing much", "while :; do echo xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx; done",
                    "program rozliczeń rocznych nie zakończył pracy w ciągu 1 s i został zatrzymany"}}) {
        SCOPED_TRACE(c.opis);
        std::error_code e;
        // Both files may remain from the previous case. An old program would be started in the
        // "missing" case, and an old number could pass for that of the present process.
        fs::remove(program, e);
        fs::remove(pid, e);
        if (c.skrypt) {
            // The script records its process number before doing anything else, so the number is
            // known even when the script crashes or is stopped.
            testy::zapiszPlik(program, "#!/bin/sh\necho $$ > '" + pid + "'\n" + c.skrypt + "\n");
            // The system starts a script only when its execute permission is set.
            fs::permissions(program, fs::perms::owner_all);
        }
        // Neither the statement nor the folder of the PDF exists. The scripts ignore their
        // arguments, so the returned text depends only on how the program ended; an empty text
        // means there is nothing to tell.
        EXPECT_EQ(Kelvarno::DrukujZestawienieIUPODoPDF(2024, s.pit("a.pit").string(), "/nie/ma.pdf"), c.powod);
        if (c.skrypt) {
            const std::string numer = testy::czytajPlik(pid);
            ASSERT_FALSE(numer.empty());
            // An ended child keeps its /proc entry until its parent has collected it, so this
            // checks that the process was both stopped and waited for. stoi drops the line break
            // after the number.
            EXPECT_FALSE(fs::exists("/proc/" + std::to_string(std::stoi(numer)))) << "a process left behind";
        }
    }
    // The bound is held by the class, not by the fixture, so the short one must not outlast this
    // test.
    Kelvarno::ustawCzasWydruku({});
}

} // namespace testy_kelvarno
