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

} // namespace testy_znacznik_zmiany
