// An archive of a folder holding tables a killed writer or a stuck program left unsettled: it
// carries every row whole, or it fails naming the table and no archive is made.

#include "Zip.h"

#include "Komunikaty.h"
#include "PlikiTestow.h"
#include "TabelaDbf.h"

#include "PomocTabel.h"
#include "TabeleDoKopii.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testy_kopia_tabel {

using namespace jx;
namespace fs = std::filesystem;

// A data root with its table WERSJE of 2024, where its archive is made beside it and unpacked; the
// archive and the unpacked folder go with it.
struct KorzenKopii {
    testy::TymczasowyKorzen k;
    testy::Zamykanie z;
    fs::path tabela = k.korzen / "2024" / "WERSJE.DBF";
    fs::path archiwum = k.korzen.parent_path() / (k.korzen.filename().string() + ".zip");
    fs::path odtworzone = k.korzen.parent_path() / (k.korzen.filename().string() + "-odtworzone");
    ~KorzenKopii()
    {
        std::error_code e;
        fs::remove(archiwum, e);
        fs::remove_all(odtworzone, e);
    }
};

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
        const KorzenKopii korzen;
        const testy::TymczasowyKorzen& k = korzen.k;
        const fs::path &tabela = korzen.tabela, &archiwum = korzen.archiwum, &odtworzone = korzen.odtworzone;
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
    }
}

// An archive made by the user "nobody", who may write the table but not its record journal
// (another user's, 0644), while rows 11-12 are counted only in that journal. In a folder the user
// may write the journal is set aside and the archive carries every row; in one it may not, the
// archive is refused naming the table, and none is made.
TEST(KopiaTabel, AnArchiveByAUserWhoMayNotWriteTheJournalCarriesEveryRowOrFailsNamingTheTable)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives files away";
    for (const bool folderPisany : {true, false}) {
        SCOPED_TRACE(folderPisany ? "the table's folder writable" : "the table's folder not writable");
        const KorzenKopii korzen;
        const testy::TymczasowyKorzen& k = korzen.k;
        const fs::path &tabela = korzen.tabela, &archiwum = korzen.archiwum, &odtworzone = korzen.odtworzone;
        testy::tabelaDoKopii(tabela, 10);
        // An appender killed after its rows, before the sync that writes their count.
        const pid_t dopisujacy = testy::wDziecku([&] {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(tabela));
            for (int i = 11; i <= 12; ++i) {
                o.dopiszZWartosciami({{"NR", Wartosc(i)}, {"TEKST", Wartosc(testy::tekstWiersza(i, 'a'))}});
                o.odblokujRekordy();
            }
            ::raise(SIGKILL);
        });
        int stan = 0;
        ASSERT_EQ(::waitpid(dopisujacy, &stan, 0), dopisujacy);
        ASSERT_TRUE(WIFSIGNALED(stan));
        ASSERT_EQ(testy::liczbaWNaglowkuPliku(tabela), 10u);
        fs::path dziennik = tabela;
        dziennik.replace_extension(".JXR");
        ASSERT_TRUE(fs::exists(dziennik));
        ASSERT_EQ(::chmod(dziennik.c_str(), 0644), 0);
        ASSERT_EQ(::chmod(tabela.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(k.korzen.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(tabela.parent_path().c_str(), folderPisany ? 0777 : 0755), 0);
        const std::string w = testy::tekstZDziecka([&] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return std::string("setuid");
            ZIP(archiwum, k.korzen, FormatArchiwum::Zip);
            return std::string("spakowano");
        });
        SCOPED_TRACE(w);
        if (folderPisany) {
            ASSERT_EQ(w, "spakowano");
            UNZIP(archiwum, odtworzone);
            EXPECT_EQ(testy::liczbaWNaglowkuPliku(odtworzone / "2024" / "WERSJE.DBF"), 12u);
            EXPECT_EQ(testy::wierszeCale(odtworzone / "2024" / "WERSJE.DBF"), 12);
        } else {
            EXPECT_NE(w.find("nie może zostać skopiowana ani spakowana"), std::string::npos);
            EXPECT_NE(w.find(tabela.string()), std::string::npos) << "the table is not named";
            EXPECT_FALSE(fs::exists(archiwum));
        }
        // The writers' next open still counts every row.
        EXPECT_EQ(testy::wierszeCale(tabela), 12);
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
