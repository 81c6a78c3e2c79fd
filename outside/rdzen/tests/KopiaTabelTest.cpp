// An archive of a folder holding tables a killed writer or a stuck program left unsettled: it
// carries every row whole, or it fails naming the table and no archive is made.

#include "Zip.h"

#include "PomocTabel.h"
#include "TabeleDoKopii.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace testy_kopia_tabel
