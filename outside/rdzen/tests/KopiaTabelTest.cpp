// An archive of a folder holding tables a killed writer or a stuck program left unsettled: it
// carries every row whole, or it fails naming the table and no archive is made.

#include "Zip.h"

#include "Komunikaty.h"
#include "PlikiTestow.h"
#include "TabelaDbf.h"

#include "PomocTabel.h"
#include "TabeleDoKopii.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testy_kopia_tabel {

using namespace jx;
namespace fs = std::filesystem;

TEST(KopiaTabel, AnArchiveCarriesEveryRowWholeOrFailsNamingTheTable)
{
    struct Przypadek {
        const char* opis;
        bool czekajacaLiczba; // rows appended while another program keeps the count lock
        long wierszy;         // rows the restore must hold
    };
    const Przypadek przypadki[] = {
        {"a writer killed a third of the way through record 5", false, 10},
        {"rows 11-12 whose count waits in the journal", true, 12},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::TymczasowyKorzen k;
        testy::Zamykanie z;
        const fs::path tabela = k.korzen / "2024" / "WERSJE.DBF";
        const fs::path archiwum = k.korzen.parent_path() / (k.korzen.filename().string() + ".zip");
        const fs::path odtworzone = k.korzen.parent_path() / (k.korzen.filename().string() + "-odtworzone");
        testy::tabelaDoKopii(tabela, 10);
        testy::zabijPiszacego(tabela, 5);
        if (p.czekajacaLiczba) {
            testy::InnyProces blokujacy([&] { return testy::zajmijBlokadeLiczby(tabela); });
            ASSERT_TRUE(blokujacy.zajal());
            testy::dopiszZCzekajacaLiczba(tabela, 2);
            ASSERT_EQ(testy::liczbaWNaglowkuPliku(tabela), 10u);
            try {
                ZIP(archiwum, k.korzen, FormatArchiwum::Zip);
                ADD_FAILURE() << "an archive without rows 11-12 was made";
            } catch (const BladArchiwum& e) {
                EXPECT_NE(std::string(e.what()).find(tabela.string()), std::string::npos) << e.what();
            }
            EXPECT_FALSE(fs::exists(archiwum));
        }
        // With nothing in the way, the archive settles the table and carries it whole.
        ZIP(archiwum, k.korzen, FormatArchiwum::Zip);
        UNZIP(archiwum, odtworzone);
        EXPECT_EQ(testy::wierszeCale(odtworzone / "2024" / "WERSJE.DBF"), p.wierszy);
        EXPECT_EQ(testy::liczbaWNaglowkuPliku(odtworzone / "2024" / "WERSJE.DBF"), static_cast<std::uint32_t>(p.wierszy));
        std::error_code e;
        fs::remove(archiwum, e);
        fs::remove_all(odtworzone, e);
    }
}

// Every notice the table layer has waiting for the user, told now.
struct Notatki : Rozmowca {
    std::vector<std::string> teksty;
    Notatki() { ustawRozmowce(this); }
    ~Notatki() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
};

std::vector<std::string> powiadomienia()
{
    Notatki n;
    TabelaDbf::powiadomONiezgodnosciach();
    return n.teksty;
}

// A link in the folder packed (a year's folder or a table kept elsewhere) is neither followed nor
// packed, and the user is told which is missing from the archive, the link named; one of the
// temporary folder (Temp, which holds no data) goes unsaid.
TEST(KopiaTabel, AnArchiveNamesEveryLinkItLeftOut)
{
    struct Przypadek {
        const char* opis;
        const char* dowiazanie; // from the data root; "" none
        bool folderem;
        bool zgloszone;
    };
    const Przypadek przypadki[] = {
        {"a year's folder linked to a folder outside", "2025", true, true},
        {"a table linked to a file outside", "2024/FIRMA.DBF", false, true},
        {"the temporary folder linked outside", "Temp", true, false},
        {"no link", "", false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::TymczasowyKorzen k;
        const fs::path zewnatrz = k.korzen.parent_path() / (k.korzen.filename().string() + "-zewnatrz");
        const fs::path archiwum = k.korzen.parent_path() / (k.korzen.filename().string() + ".zip");
        const fs::path odtworzone = k.korzen.parent_path() / (k.korzen.filename().string() + "-odtworzone");
        fs::create_directories(k.korzen / "2024");
        fs::create_directories(zewnatrz);
        testy::zapiszPlik(k.korzen / "2024" / "A.TXT", "a");
        testy::zapiszPlik(zewnatrz / "B.TXT", "b");
        const std::string nazwa = p.dowiazanie;
        if (!nazwa.empty()) {
            if (p.folderem)
                fs::create_directory_symlink(zewnatrz, k.korzen / nazwa);
            else
                fs::create_symlink(zewnatrz / "B.TXT", k.korzen / nazwa);
        }
        powiadomienia(); // (none left from before)

        ZIP(archiwum, k.korzen, FormatArchiwum::Zip);
        const auto teksty = powiadomienia();
        UNZIP(archiwum, odtworzone);
        EXPECT_EQ(testy::czytajPlik(odtworzone / "2024" / "A.TXT"), "a");
        if (!nazwa.empty()) { EXPECT_FALSE(fs::exists(fs::symlink_status(odtworzone / nazwa))) << "a link is not packed"; }
        if (p.zgloszone) {
            ASSERT_EQ(teksty.size(), 1u);
            EXPECT_NE(teksty[0].find("\"" + (k.korzen / nazwa).string() + "\""), std::string::npos) << teksty[0];
            EXPECT_NE(teksty[0].find("\"" + archiwum.string() + "\""), std::string::npos) << teksty[0];
            EXPECT_NE(teksty[0].find("dowiązanie symboliczne"), std::string::npos) << teksty[0];
        } else {
            EXPECT_TRUE(teksty.empty()) << teksty.front();
        }
        std::error_code e;
        fs::remove(archiwum, e);
        fs::remove_all(odtworzone, e);
        fs::remove_all(zewnatrz, e);
    }
}

} // namespace testy_kopia_tabel
