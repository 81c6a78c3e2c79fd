// The marker of a many-row change: a whole one reads back as written; one set aside takes the
// first free name beside it, a link or a folder renamed itself, never what a link leads to.

#include "ZnacznikZmiany.h"

#include "PomocTabel.h"
#include "UszkodzeniaZnacznika.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testy_znacznik_zmiany {

using namespace jx;
namespace fs = std::filesystem;

TEST(ZnacznikZmiany, AWholeMarkerReadsBackAsWrittenAndItsTextIsTheFiles)
{
    testy::TymczasowyKorzen k;
    testy::firmaZNipem();
    const ZnacznikZmiany z("Proba");
    const ZnacznikZmiany::Pola pola{{"nazwa", "ABC  "}, {"wiersz", "1"}, {"wiersz", "a=b\nc"}, {"pusty", ""}};
    ASSERT_TRUE(z.zapisz(2024, pola));
    EXPECT_EQ(testy::czytajPlik(z.plik()), z.tekst(2024, pola));
    for (const ZnacznikZmiany::Odczyt& o : {z.czytaj(), z.zTekstu(z.tekst(2024, pola))}) {
        EXPECT_EQ(o.powod, "");
        EXPECT_EQ(o.rok, 2024);
        EXPECT_EQ(o.pola, pola);
        EXPECT_EQ(o.pole("wiersz"), std::optional<std::string>("1"));
        EXPECT_EQ(o.pole("brak"), std::nullopt);
    }
    EXPECT_EQ(ZnacznikZmiany("Inna").zTekstu(z.tekst(2024, pola)).powod, "nie jest znacznikiem tej zmiany");
}

TEST(ZnacznikZmiany, AMarkerSetAsideTakesTheFirstFreeNameAndALinkOrAFolderGoesItself)
{
    testy::TymczasowyKorzen k;
    const ZnacznikZmiany z("Proba");
    const fs::path p = z.plik();
    const auto odlozony = [&](int n) { return k.korzen / ("Proba.odlozony-" + std::to_string(n) + ".jrn"); };
    const auto tekst = [&](int n, const std::string& powod) {
        return "Plik \"" + p.string() + "\" " + powod + ". Nic na jego podstawie nie zmieniono; plik odłożono jako \"" +
               odlozony(n).string() + "\".";
    };
    testy::zapiszPlik(p, "pierwszy");
    EXPECT_EQ(z.odloz("jest uszkodzony"), tekst(1, "jest uszkodzony"));
    EXPECT_EQ(tekst(1, "jest uszkodzony"), testy::tekstOdlozonego(p, "jest uszkodzony"));
    testy::zapiszPlik(p, "drugi");
    EXPECT_EQ(z.odloz("nie jest kompletny"), tekst(2, "nie jest kompletny"));
    EXPECT_EQ(testy::czytajPlik(odlozony(1)), "pierwszy") << "a marker set aside is never written over";
    EXPECT_EQ(testy::czytajPlik(odlozony(2)), "drugi");
    // A link goes itself; what it leads to stays where it is, as it was.
    testy::zapiszPlik(k.korzen / "cel.txt", "cel");
    fs::create_symlink(k.korzen / "cel.txt", p);
    EXPECT_EQ(z.odloz("powód"), tekst(3, "powód"));
    EXPECT_TRUE(fs::is_symlink(odlozony(3)));
    EXPECT_EQ(testy::czytajPlik(k.korzen / "cel.txt"), "cel");
    fs::create_directories(p / "w-srodku");
    EXPECT_EQ(z.odloz("powód"), tekst(4, "powód"));
    EXPECT_TRUE(fs::is_directory(odlozony(4) / "w-srodku"));
    EXPECT_FALSE(z.jest());
    // Nothing to set aside: it stays as it is, told so.
    EXPECT_EQ(z.odloz("powód"), "Plik \"" + p.string() + "\" powód. Plik pozostawiono bez zmian.");
}

// A marker proves its company only by a valid tax number on both sides, the same: an empty one
// tells no company from another (on files every company's server number is 0), so a marker of a
// company whose number is not entered yet, or one without a number, is acted on by nobody.
TEST(ZnacznikZmiany, OnlyAValidTaxNumberOnBothSidesProvesTheCompany)
{
    struct Przypadek {
        const char* opis;
        std::string nipFirmy;    // in the company row when the marker is read
        std::string nipZnacznika; // in the marker
        std::string powod;
    };
    const std::string bezNipu = "nie podaje NIP firmy, więc nie dowodzi, której firmy dotyczy";
    const std::string nieSprawdzony = "nie może zostać sprawdzony: firma nie ma w danych roku 2024 poprawnego NIP";
    const Przypadek przypadki[] = {
        {"the same number", "1234563218", "1234563218", ""},
        {"the same number written with dashes", "123-456-32-18", "1234563218", ""},
        {"another company's number", "1234563218", "5260250995", "dotyczy innej firmy"},
        {"both empty", "", "", bezNipu},
        {"both blank", "   ", "  ", bezNipu},
        {"the marker's empty", "1234563218", "", bezNipu},
        {"the company's empty", "", "1234563218", nieSprawdzony},
        {"the company's wrong", "1234563219", "1234563219", "podaje niepoprawny NIP firmy"},
        {"the company's not a number", "brak", "1234563218", nieSprawdzony},
        {"the marker's wrong", "1234563218", "1234563219", "podaje niepoprawny NIP firmy"},
        // placeholders a check digit cannot catch prove nothing even on both sides
        {"both ten zeros", "0000000000", "0000000000", "podaje niepoprawny NIP firmy"},
        {"both ten ones", "111-111-11-11", "1111111111", "podaje niepoprawny NIP firmy"},
        {"both ten nines", "9999999999", "9999999999", "podaje niepoprawny NIP firmy"},
        {"the same number with the country prefix", "PL 774-000-14-54", "7740001454", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::TymczasowyKorzen k;
        testy::firmaZNipem(p.nipFirmy);
        const ZnacznikZmiany z("Proba");
        ASSERT_TRUE(z.zapisz(2024, {{"wiersz", "1"}}));
        testy::zamienLinieZnacznika(z.plik(), "nip", "nip=" + naHex(p.nipZnacznika));
        const ZnacznikZmiany::Odczyt o = z.czytaj();
        EXPECT_EQ(o.powod, p.powod);
        EXPECT_EQ(o.pola.empty(), !p.powod.empty()) << "nothing of a marker that proves nothing";
        if (!p.powod.empty()) { EXPECT_EQ(z.odloz(o.powod), testy::tekstOdlozonego(z.plik(), p.powod)); }
    }
    // The same company number is needed too.
    EXPECT_EQ(ZnacznikZmiany::powodFirmy(7, "1234563218", 3, "1234563218", 2024), "dotyczy innej firmy");
    EXPECT_EQ(ZnacznikZmiany::powodFirmy(3, "1234563218", 3, "1234563218", 2024), "");
}

// A marker is whole only with every value it was written with: one that lost a line is not acted
// on, whatever its end line says.
TEST(ZnacznikZmiany, AMarkerThatLostALineIsNotWhole)
{
    testy::TymczasowyKorzen k;
    testy::firmaZNipem();
    const ZnacznikZmiany z("Proba");
    const std::string caly = z.tekst(2024, {{"tabela", "DZIENNIK"}, {"tabela", "CENNIK"}, {"stary", "A"}});
    ASSERT_EQ(z.zTekstu(caly).powod, "");
    for (const char* linia : {"tabela=", "stary=", "wartosci="}) {
        SCOPED_TRACE(linia);
        std::string t = caly;
        const auto od = t.find(std::string("\n") + linia) + 1;
        t.erase(od, t.find('\n', od) + 1 - od);
        EXPECT_EQ(z.zTekstu(t).powod, "nie jest kompletny");
    }
    std::string dodana = caly;
    dodana.insert(dodana.find("wartosci="), "tabela=" + naHex("WPISY") + "\n");
    EXPECT_EQ(z.zTekstu(dodana).powod, "nie jest kompletny");
}

// With every numbered name beside it taken, a marker that proves nothing is still set aside under
// a name of its own, so that it keeps no later change of its kind waiting.
TEST(ZnacznikZmiany, AMarkerIsSetAsideWhenEveryNumberedNameIsTaken)
{
    testy::TymczasowyKorzen k;
    const ZnacznikZmiany z("Proba");
    for (int n = 1; n <= 1000; ++n)
        testy::zapiszPlik(k.korzen / ("Proba.odlozony-" + std::to_string(n) + ".jrn"), std::to_string(n));
    testy::zapiszPlik(z.plik(), "śmieci");
    const std::string opis = z.odloz("nie jest znacznikiem tej zmiany");
    EXPECT_FALSE(z.jest()) << opis;
    const std::string poczatek = "Plik \"" + z.plik().string() +
                                 "\" nie jest znacznikiem tej zmiany. Nic na jego podstawie nie zmieniono; plik "
                                 "odłożono jako \"" +
                                 (k.korzen / "Proba.odlozony-").string();
    EXPECT_EQ(opis.rfind(poczatek, 0), 0u) << opis;
    int smieci = 0;
    for (const auto& e : fs::directory_iterator(k.korzen))
        if (e.is_regular_file() && testy::czytajPlik(e.path()) == "śmieci") ++smieci;
    EXPECT_EQ(smieci, 1) << "the marker set aside, nothing written over";
    EXPECT_EQ(testy::czytajPlik(k.korzen / "Proba.odlozony-1000.jrn"), "1000");
}

} // namespace testy_znacznik_zmiany
