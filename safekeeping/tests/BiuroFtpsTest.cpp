// Office mode against an FTPS server on 127.0.0.1 started by the test (a Python FTPS server
// with a throw-away certificate): the round trip, another computer's lock, an upload cut off
// midway and a damaged archive.

#include "Biuro.h"
#include "FtpsClient.h"
#include "KatalogiProgramu.h"
#include "LockFile.h"
#include "PlikiTestow.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaFirmy.h"
#include "Ustawienia.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace testy_biuro_ftps {

using namespace jx;
namespace fs = std::filesystem;
using jx::testy::czytajPlik;
using jx::testy::tabelaFirmy;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;

namespace {

// The company table of a year: the check-in writes only over the archive of the company it names.
const std::string& firmaRoku()
{
    static const std::string t = tabelaFirmy("Firma", "5260250274");
    return t;
}

using Z = ZmiennePubliczne;
using testy::SkryptowanyRozmowca;
using testy::ZakonczenieProgramu;

std::map<std::string, std::string> zawartoscArchiwumFtps(const fs::path& archiwum)
{
    QTemporaryDir tmp;
    const fs::path cel = fs::path(tmp.path().toStdString()) / "x";
    UNZIP(archiwum, cel);
    return zawartoscFolderu(cel);
}

std::string duze()
{
    // Does not pack small, so a cut-off upload is cut well before its end.
    std::string t;
    unsigned x = 12345;
    for (int i = 0; i < 600 * 1024; ++i) {
        x = x * 1103515245u + 12345u;
        t.push_back(static_cast<char>(x >> 24));
    }
    return t;
}

// The server's folder holds the office folder "biuro"; the program folder is beside it.
class SerwerFtps : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path serwer, program;
    QProcess proces;
    std::string adres; // ftp://biuro:tajne@127.0.0.1:<port>/biuro/

    // opcje: the server's options (serwer_ftps.py).
    void uruchom(const QStringList& opcje = {})
    {
        serwer = fs::path(tmp.path().toStdString()) / "serwer";
        program = fs::path(tmp.path().toStdString()) / "program";
        const fs::path cert = fs::path(tmp.path().toStdString()) / "cert";
        fs::create_directories(serwer / "biuro");
        fs::create_directories(cert);
        fs::create_directories(program);
        QStringList argumenty{JX_SERWER_FTPS, QString::fromStdString(serwer.string()),
                              QString::fromStdString(cert.string())};
        argumenty << opcje;
        proces.setProcessChannelMode(QProcess::SeparateChannels);
        proces.start("/usr/bin/python3", argumenty);
        ASSERT_TRUE(proces.waitForStarted(10000));
        ASSERT_TRUE(proces.waitForReadyRead(20000)) << proces.readAllStandardError().toStdString();
        const QByteArray port = proces.readLine().trimmed();
        ASSERT_FALSE(port.isEmpty()) << proces.readAllStandardError().toStdString();
        adres = "ftp://biuro:tajne@127.0.0.1:" + port.toStdString() + "/biuro/";

        Z::wyczysc();
        Biuro::resetuj();
        Z::ustaw("KatalogProgramu", program.string());
        Z::ustaw("gFirma", "");
        Z::ustaw("lPominCheckInFirmy", false);
        Ustawienia::ustawKatalog((program / "Rdzen/JX/Ustawienia").string());
        Ustawienia::zapomnij();
        auto ini = Ustawienia::ini("Ustawienia");
        ini->update(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CA, (cert / "serwer.pem").string());
        // A loaded machine may answer slowly; a stall is still caught.
        ini->update(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CZASU, "30");
        ASSERT_TRUE(ini->save());
    }
    void TearDown() override
    {
        Biuro::resetuj();
        Z::wyczysc();
        Ustawienia::zapomnij();
        if (proces.state() != QProcess::NotRunning) {
            proces.closeWriteChannel();
            if (!proces.waitForFinished(5000)) proces.kill();
            proces.waitForFinished(5000);
        }
    }
    fs::path archiwum(const std::map<std::string, std::string>& pliki)
    {
        const fs::path zrodlo = fs::path(tmp.path().toStdString()) / "zrodlo";
        for (const auto& [n, t] : pliki)
            zapiszZFolderami(zrodlo / n, t);
        const fs::path a = serwer / "biuro/Firma.zip";
        ZIP(a, zrodlo, FormatArchiwum::Zip);
        fs::remove_all(zrodlo);
        return a;
    }
    fs::path kopia() const { return program / "BiuroLokalne/Firma"; }
};

} // namespace

TEST_F(SerwerFtps, CheckOutWorkCheckInRoundTripsByteForByte)
{
    uruchom();
    auto dane = std::map<std::string, std::string>{
        {"Tabele/FIRMA.DBF", "firma"}, {"2026/FIRMA.DBF", firmaRoku()}, {"2026/DANE.DBF", duze()}};
    const fs::path a = archiwum(dane);
    Biuro::checkOut(adres + "Firma.zip", false);
    EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), "Firma");
    EXPECT_EQ(zawartoscFolderu(kopia()), dane);
    // The lock lies beside the archive on the server; no local handle is held for it.
    ASSERT_TRUE(fs::exists(serwer / "biuro/Firma.lck"));
    EXPECT_EQ(LockFile::load((serwer / "biuro/Firma.lck").string())->uuid, Biuro::oLockFile()->uuid);
    EXPECT_FALSE(Biuro::trzymaBlokade());

    dane["Tabele/FIRMA.DBF"] = "po pracy";
    zapiszZFolderami(kopia() / "Tabele/FIRMA.DBF", dane["Tabele/FIRMA.DBF"]);
    Biuro::checkIn();
    EXPECT_EQ(zawartoscArchiwumFtps(a), dane);
    EXPECT_FALSE(fs::exists(kopia()));
    EXPECT_FALSE(fs::exists(serwer / "biuro/Firma.lck"));
    // No temporary upload is left on the server: the archive, and the record of who wrote it.
    for (const auto& e : fs::directory_iterator(serwer / "biuro"))
        EXPECT_TRUE(e.path().filename() == "Firma.zip" || e.path().filename() == "Firma.zapis") << e.path();
    const auto zapis = LockFile::load((serwer / "biuro/Firma.zapis").string());
    ASSERT_TRUE(zapis.has_value());
    EXPECT_EQ(zapis->uuid, Biuro::oLockFile()->uuid);
    EXPECT_EQ(zapis->odcisk.size(), 64u);
}

TEST_F(SerwerFtps, AnotherComputersLockOnTheServerIsKept)
{
    uruchom();
    const auto dane = std::map<std::string, std::string>{{"Tabele/FIRMA.DBF", "firma"}};
    archiwum(dane);
    LockFile obca;
    obca.host = "inny-komputer";
    obca.uuid = "obcy-uuid";
    obca.date = "01.12.2026 08:00:00";
    ASSERT_TRUE(obca.save(adres + "Firma.lck")); // through the server, as the other computer did
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::PytanieNaCzas,
                         "Dane firmy \"Firma\" zostały już otwarte na komputerze \"inny-komputer\".\r\nDane "
                         "wprowadzone na innym komputerze, a nie zatwierdzone mogą zostać utracone.\r\nCzy mimo to "
                         "chcesz otworzyć firmę?",
                         false);
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
        EXPECT_THROW(Biuro::checkOut(adres + "Firma.zip", false), ZakonczenieProgramu);
    }
    EXPECT_EQ(LockFile::load((serwer / "biuro/Firma.lck").string())->uuid, "obcy-uuid");
    EXPECT_FALSE(fs::exists(kopia()));
}

TEST_F(SerwerFtps, AnUploadCutOffMidwayLeavesTheServersArchiveIntact)
{
    uruchom({"--przerwij-po", QString::number(64 * 1024)});
    const fs::path a =
        archiwum({{"Tabele/FIRMA.DBF", "firma"}, {"2026/FIRMA.DBF", firmaRoku()}, {"2026/DANE.DBF", duze()}});
    const std::string przed = czytajPlik(a);
    Biuro::checkOut(adres + "Firma.zip", false);
    zapiszZFolderami(kopia() / "2026/DANE.DBF", duze() + "po pracy");
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie można zapisać danych firmy na serwerze. Nie można przesłać archiwum na serwer "
                                  "FTP. Dane pozostaną na komputerze i zostaną zaproponowane przy następnym otwarciu "
                                  "firmy.");
    Biuro::checkIn();
    EXPECT_EQ(czytajPlik(a), przed);
    EXPECT_TRUE(fs::exists(kopia() / "2026/DANE.DBF"));
    EXPECT_TRUE(fs::exists(serwer / "biuro/Firma.lck")); // the lock stays with the working copy
}

// A server that has sent on the data connection what the client never reads there (a TLS 1.3
// session ticket) and reads the upload late, as a loaded one does: closing the connection at
// once would reset it and throw away the part the server had not read yet.
TEST_F(SerwerFtps, AnUploadToALoadedServerArrivesWhole)
{
    uruchom({"--zwlekaj"});
    const std::string dane = duze();
    zapiszZFolderami(program / "Firma.zip", dane);
    FtpsClient klient(adres);
    ASSERT_TRUE(klient.upload("Firma.zip", (program / "Firma.zip").string())) << klient.blad();
    EXPECT_EQ(czytajPlik(serwer / "biuro/Firma.zip"), dane);
}

TEST_F(SerwerFtps, ADamagedArchiveOnTheServerIsRefusedAndNeverOverwritten)
{
    uruchom();
    const fs::path a =
        archiwum({{"Tabele/FIRMA.DBF", "firma"}, {"2026/FIRMA.DBF", firmaRoku()}, {"2026/DANE.DBF", duze()}});
    std::string uszkodzone = czytajPlik(a);
    uszkodzone.resize(uszkodzone.size() - 30);
    zapiszZFolderami(a, uszkodzone);
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(
            RodzajKomunikatu::BladKrytyczny,
            "Nie można rozpakować danych firmy \"Firma\". Archiwum jest uszkodzone: brak zakończenia archiwum zip.");
        EXPECT_THROW(Biuro::checkOut(adres + "Firma.zip", false), ZakonczenieProgramu);
    }
    Biuro::checkIn();
    EXPECT_EQ(czytajPlik(a), uszkodzone);
}

// The check-in fetches the server's archive to read whose data it holds: another company's stays
// as it was, and the copy and the lock stay with the user told why; the same company's takes the
// copy.
TEST_F(SerwerFtps, ACheckInWritesOnlyOverTheSameCompanysArchiveOnTheServer)
{
    uruchom();
    const std::string kowalskiB = tabelaFirmy("Kowalski B", "5261040828");
    for (const bool taSama : {false, true}) {
        SCOPED_TRACE(taSama ? "the same company" : "another company");
        Biuro::resetuj();
        Z::ustaw("gFirma", "");
        const fs::path a = archiwum({{"2026/FIRMA.DBF", kowalskiB}, {"2026/DANE.DBF", "serwer"}});
        const std::string przed = czytajPlik(a);
        Biuro::checkOut(adres + "Firma.zip", false);
        zapiszZFolderami(kopia() / "2026/FIRMA.DBF", taSama ? tabelaFirmy("Kowalski B po zmianie", "5261040828")
                                                            : tabelaFirmy("Kowalski A", "7740001454"));
        zapiszZFolderami(kopia() / "2026/DANE.DBF", "praca");
        {
            SkryptowanyRozmowca rozmowca;
            if (!taSama)
                rozmowca.oczekujNiepowodzenia(
                    "Na tym komputerze w folderze \"" + kopia().string() +
                    "\" są dane firmy Kowalski A, NIP 7740001454, a archiwum \"" +
                    KatalogiProgramu::pelnaSciezkaZrodla(adres + "Firma.zip") +
                    "\" zawiera dane firmy Kowalski B, NIP 5261040828, więc dane nie zostały w nim zapisane. Dane "
                    "pozostaną na komputerze.");
            Biuro::checkIn();
        }
        if (taSama) {
            EXPECT_EQ(zawartoscArchiwumFtps(a).at("2026/DANE.DBF"), "praca");
            EXPECT_FALSE(fs::exists(kopia()));
            EXPECT_FALSE(fs::exists(serwer / "biuro/Firma.lck"));
        } else {
            EXPECT_EQ(czytajPlik(a), przed);
            EXPECT_EQ(czytajPlik(kopia() / "2026/DANE.DBF"), "praca");
            EXPECT_TRUE(fs::exists(serwer / "biuro/Firma.lck"));
            // The copy waits for its own company's archive; the next run here starts afresh.
            fs::remove_all(kopia());
            fs::remove(serwer / "biuro/Firma.lck");
        }
    }

    // An archive that cannot be fetched to be read takes nothing either.
    Biuro::resetuj();
    Z::ustaw("gFirma", "");
    const fs::path a = archiwum({{"2026/FIRMA.DBF", kowalskiB}, {"2026/DANE.DBF", "serwer"}});
    Biuro::checkOut(adres + "Firma.zip", false);
    zapiszZFolderami(kopia() / "2026/DANE.DBF", "praca");
    fs::remove(a);
    FtpsClient klient(adres);
    ASSERT_FALSE(klient.download("Firma.zip", (program / "x.zip").string()));
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Nie można zapisać danych firmy na serwerze. Nie można odczytać archiwum \"" +
                                      KatalogiProgramu::pelnaSciezkaZrodla(adres + "Firma.zip") +
                                      "\", aby sprawdzić, której firmy dane zawiera: Nie można pobrać archiwum z "
                                      "serwera FTP: " +
                                      klient.blad() +
                                      ". Dane pozostaną na komputerze i zostaną zaproponowane przy następnym "
                                      "otwarciu firmy.");
        Biuro::checkIn();
    }
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(czytajPlik(kopia() / "2026/DANE.DBF"), "praca");
}

TEST_F(SerwerFtps, AMissingArchiveOrAnUntrustedServerStopsTheCheckOut)
{
    uruchom();
    {
        SkryptowanyRozmowca rozmowca;
        rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Nie można pobrać danych z serwera FTP");
        EXPECT_THROW(Biuro::checkOut(adres + "Brak.zip", false), ZakonczenieProgramu);
    }
    // Without the throw-away certificate among the trusted ones nothing is fetched.
    archiwum({{"Tabele/FIRMA.DBF", "firma"}});
    Biuro::resetuj();
    auto ini = Ustawienia::ini("Ustawienia");
    ini->update(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CA, "");
    ASSERT_TRUE(ini->save());
    FtpsClient klient(adres);
    // A name that would start an FTP command of its own or leave the folder is never sent.
    zapiszZFolderami(program / "x.txt", "x");
    for (const char* nazwa : {"a\r\nDELE Firma.zip", "../Firma.zip", ".."})
        EXPECT_FALSE(klient.upload(nazwa, (program / "x.txt").string())) << nazwa;
    EXPECT_TRUE(fs::exists(serwer / "biuro/Firma.zip"));
    EXPECT_FALSE(klient.download("Firma.zip", (program / "x.zip").string()));
    EXPECT_FALSE(klient.blad().empty());
    EXPECT_FALSE(fs::exists(program / "x.zip"));
}

// The program's settings file, which names the certificates the server is trusted by, cannot be
// read (a folder, a link or zeros in its place): every request is refused naming the file, and
// none reaches the server (its log is unchanged), so the system's authorities are never taken
// in its stead. Mended, the same client reaches the server again.
TEST_F(SerwerFtps, ASettingsFileThatCannotBeReadRefusesEveryConnectionNamingIt)
{
    uruchom();
    archiwum({{"Tabele/FIRMA.DBF", "firma"}});
    const fs::path ini = program / "Rdzen/JX/Ustawienia/Ustawienia.ini";
    const std::string dobry = czytajPlik(ini);
    const fs::path log = fs::path(tmp.path().toStdString()) / "cert/serwer.log";
    const fs::path lokalny = program / "pobrane.zip";
    zapiszZFolderami(program / "x.txt", "x");
    const std::pair<const char*, std::function<void()>> przypadki[] = {
        {"a folder in its place", [&] { fs::create_directory(ini); }},
        {"a link in its place", [&] { fs::create_symlink(program / "x.txt", ini); }},
        {"zeros after a power cut", [&] { zapiszZFolderami(ini, std::string(256, '\0')); }},
    };
    for (const auto& [opis, zrob] : przypadki) {
        SCOPED_TRACE(opis);
        fs::remove_all(ini);
        zrob();
        Ustawienia::zapomnij();
        const auto rozmiarLogu = fs::file_size(log);
        FtpsClient klient(adres);
        const auto sprawdz = [&](bool wynik, const char* co) {
            EXPECT_FALSE(wynik) << co;
            EXPECT_NE(klient.blad().find("\"" + ini.string() + "\""), std::string::npos) << co << ": " << klient.blad();
            EXPECT_FALSE(klient.brakPliku()) << co;
        };
        sprawdz(klient.download("Firma.zip", lokalny.string()), "download");
        EXPECT_FALSE(fs::exists(lokalny));
        sprawdz(klient.exists("Firma.zip"), "exists");
        sprawdz(klient.upload("Nowy.zip", (program / "x.txt").string()), "upload");
        sprawdz(klient.dopisz("Nowy.txt", (program / "x.txt").string()), "dopisz");
        sprawdz(klient.zmienNazwe("Firma.zip", "Inna.zip"), "zmienNazwe");
        sprawdz(klient.remove("Firma.zip"), "remove");
        EXPECT_EQ(fs::file_size(log), rozmiarLogu) << "the server was reached";
        EXPECT_EQ(zawartoscArchiwumFtps(serwer / "biuro/Firma.zip"),
                  (std::map<std::string, std::string>{{"Tabele/FIRMA.DBF", "firma"}}));
        EXPECT_FALSE(fs::exists(serwer / "biuro/Nowy.zip"));
        EXPECT_FALSE(fs::exists(serwer / "biuro/Nowy.txt"));
        EXPECT_EQ(czytajPlik(program / "x.txt"), "x") << "the link's file was written";
    }
    fs::remove_all(ini);
    zapiszZFolderami(ini, dobry);
    Ustawienia::zapomnij();
    FtpsClient klient(adres);
    EXPECT_TRUE(klient.download("Firma.zip", lokalny.string())) << klient.blad();
    EXPECT_GT(fs::file_size(log), 0u);
}

} // namespace testy_biuro_ftps
