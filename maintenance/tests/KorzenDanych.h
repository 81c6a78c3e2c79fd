#pragma once
// A temporary program folder for the maintenance tests: the program folder with its core
// folder and the data root "Dane/", the public variables pointed at them, an application
// object of a known version, fresh options, the single-user version and a trace file.

#include "Aplikacja.h"
#include "Diagnostyka.h"
#include "Opcje.h"
#include "PlikiTestow.h"
#include "Siec.h"
#include "ZmiennePubliczne.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace jx::testy {

class KorzenDanych : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        program = std::filesystem::path(tmp_.path().toStdString());
        korzen = program / "Dane";
        std::filesystem::create_directories(korzen);
        std::filesystem::create_directories(program / "Rdzen" / "JX" / "Ustawienia");
        ZmiennePubliczne::ustaw("KatalogProgramu", program.string());
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
        ZmiennePubliczne::ustaw("KatalogRdzenia", (program / "Rdzen" / "JX").string() + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen.string() + "/2024/");
        ustawAplikacje(std::make_shared<Aplikacja>("2024.2.1"));
        ZmiennePubliczne::ustaw("Opcje", ObiektPtr(std::make_shared<Opcje>()));
        Siec::ustawWersjeSieciowa(false);
        slad_ = (program / "slad.txt").string();
        Diagnostyka::wlacz(slad_);
    }

    void TearDown() override
    {
        Diagnostyka::wlacz("");
        Siec::ustawWersjeSieciowa(false);
        ustawAplikacje(nullptr);
        for (const char* nazwa : {"KatalogProgramu", "KatalogKorzenia", "KatalogRdzenia", "RokKsiegowy",
                                  "KatalogDanych", "Opcje", "oSqlManager"})
            ZmiennePubliczne::usun(nazwa);
    }

    // Writes a file (with its folders) under the data root; the path uses "/".
    std::filesystem::path plik(const std::string& sciezka, const std::string& tresc = "x")
    {
        return zapisz(korzen / sciezka, tresc);
    }
    static std::filesystem::path zapisz(const std::filesystem::path& p, const std::string& tresc)
    {
        zapiszZFolderami(p, tresc);
        return p;
    }
    static std::string czytaj(const std::filesystem::path& p) { return czytajPlik(p); }
    bool jest(const std::string& sciezka) const { return std::filesystem::exists(korzen / sciezka); }

    // The trace lines written so far, without their time stamps.
    std::vector<std::string> slad() const
    {
        std::vector<std::string> linie;
        std::ifstream f(slad_);
        for (std::string l; std::getline(f, l);) linie.push_back(l.size() > 24 ? l.substr(24) : l);
        return linie;
    }
    // The lines that open a step or announce a single completion, and the version check's.
    std::vector<std::string> kroki() const
    {
        std::vector<std::string> wynik;
        for (const auto& l : slad())
            if (l.rfind("+ ", 0) == 0 || l.rfind("* ", 0) == 0 || l == "Indeksowanie:sprawdzanieWersjiBazyDanych")
                wynik.push_back(l);
        return wynik;
    }
    void wyczyscSlad()
    {
        Diagnostyka::wlacz("");
        std::filesystem::remove(slad_);
        Diagnostyka::wlacz(slad_);
    }

    std::filesystem::path program;
    std::filesystem::path korzen;

private:
    QTemporaryDir tmp_;
    std::string slad_;
};

} // namespace jx::testy
