// Office mode on two and three computers at once: each computer is this test program run as a
// process of its own over a program folder of its own, with a host name of its own, driven line
// by line (its questions answered by the test). One office folder on a disk, or one on the
// FTPS server on 127.0.0.1.

#include "Biuro.h"
#include "BledyDysku.h"
#include "FtpsClient.h"
#include "KopiaRobocza.h"
#include "LockFile.h"
#include "OknoDanychLokalnych.h"
#include "PlikiTestow.h"
#include "TabelaFirmy.h"
#include "Ustawienia.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testy_biuro_komputery {

using namespace jx;
namespace fs = std::filesystem;
using jx::testy::tabelaFirmy;
using jx::testy::zapiszZFolderami;
using jx::testy::zawartoscFolderu;
using Z = ZmiennePubliczne;

namespace {

constexpr const char* KOMPUTER = "JX_KOMPUTER_BIURA";       // program folder|host
constexpr const char* KOMPUTER_CA = "JX_KOMPUTER_BIURA_CA"; // the FTPS server's certificate

std::string jednaLinia(std::string t)
{
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return t;
}

// The computer's side: every message printed, every question answered from the standard input.
class RozmowcaKomputera : public Rozmowca {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        const bool pytanie = k.rodzaj == RodzajKomunikatu::Pytanie || k.rodzaj == RodzajKomunikatu::PytanieNaCzas ||
                             k.rodzaj == RodzajKomunikatu::PytanieZAnulowaniem ||
                             k.rodzaj == RodzajKomunikatu::PytanieZMozliwosciaUkrycia ||
                             k.rodzaj == RodzajKomunikatu::PytanieZMozliwosciaZapamietania;
        std::printf("%s %s\n", pytanie ? "PYTANIE" : "KOMUNIKAT", jednaLinia(k.tekst).c_str());
        std::fflush(stdout);
        Odpowiedz o;
        if (pytanie) {
            std::string odp;
            std::getline(std::cin, odp);
            o.tak = odp == "tak";
        }
        return o;
    }
};

struct Koniec {
    int kod;
};

// Presses the buttons of the local-data window, one a showing ("S", "L", "W"); the last again
// on every later showing.
class PrzyciskOkna {
public:
    explicit PrzyciskOkna(const std::string& przyciski)
    {
        QObject::connect(&zegar_, &QTimer::timeout, [this, przyciski] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == OknoDanychLokalnych::NAZWA && w->isVisible()) {
                    const char c = przyciski.empty() ? 'W' : przyciski[std::min(ktory_, przyciski.size() - 1)];
                    ++ktory_;
                    const QString p = c == 'S' ? "Dane z serwera" : c == 'L' ? "Dane lokalne" : "Przerwij";
                    for (auto* b : w->findChildren<QPushButton*>())
                        if (b->text() == p) b->click();
                }
        });
        zegar_.start(10);
    }

private:
    QTimer zegar_;
    std::size_t ktory_ = 0;
};

// The company's data: tables, a year with the company's NIP.
std::map<std::string, std::string> danePoczatkoweFirmy()
{
    static const std::string firma = tabelaFirmy("Firma", "5260250274");
    return {{"Kontrola.dbf", "kontrola"}, {"Tabele/FIRMA.DBF", "firma"}, {"2026/FIRMA.DBF", firma}};
}

std::map<std::string, std::string> zawartoscArchiwumBiura(const fs::path& archiwum)
{
    QTemporaryDir tmp;
    const fs::path cel = fs::path(tmp.path().toStdString()) / "x";
    UNZIP(archiwum, cel);
    return zawartoscFolderu(cel);
}

// One computer: the test program in a process of its own.
class Komputer {
public:
    std::string host;
    std::vector<std::string> komunikaty; // what it showed since the last command
    std::vector<std::string> pytania;

    Komputer(const fs::path& program, const std::string& nazwa, const std::string& ca = {}) : host(nazwa)
    {
        auto srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert(KOMPUTER, QString::fromStdString(program.string() + "|" + nazwa));
        if (!ca.empty()) srodowisko.insert(KOMPUTER_CA, QString::fromStdString(ca));
        p_.setProcessEnvironment(srodowisko);
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BiuroKomputery.Komputer"});
        p_.waitForStarted(30000);
    }
    ~Komputer()
    {
        wyslij("KONIEC");
        p_.closeWriteChannel();
        if (!p_.waitForFinished(10000)) p_.kill();
        p_.waitForFinished(5000);
    }
    void wyslij(const std::string& linia)
    {
        komunikaty.clear();
        pytania.clear();
        p_.write(QByteArray::fromStdString(linia + "\n"));
        p_.waitForBytesWritten(5000);
    }
    void odpowiedz(bool tak)
    {
        p_.write(tak ? "tak\n" : "nie\n");
        p_.waitForBytesWritten(5000);
    }
    // The next line it printed ("" when it printed nothing for a minute).
    std::string linia()
    {
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(60000)) return {};
        return p_.readLine().trimmed().toStdString();
    }
    // Reads up to its next question; false when it finished the command first (the result is
    // then in `wynik`).
    bool doPytania()
    {
        for (;;) {
            const std::string l = linia();
            if (l.empty()) {
                wynik = "BRAK ODPOWIEDZI";
                return false;
            }
            if (l.rfind("PYTANIE ", 0) == 0) {
                pytania.push_back(l.substr(8));
                return true;
            }
            if (l.rfind("KOMUNIKAT ", 0) == 0) komunikaty.push_back(l.substr(10));
            if (l.rfind("WYNIK ", 0) == 0) {
                wynik = l.substr(6);
                return false;
            }
        }
    }
    // Reads to the end of the command, every question answered as given.
    std::string doKonca(const std::vector<bool>& odpowiedzi = {})
    {
        std::size_t i = 0;
        while (doPytania())
            odpowiedz(i < odpowiedzi.size() ? odpowiedzi[i++] : false);
        return wynik;
    }
    std::string wynik;

private:
    QProcess p_;
};

std::string wszystkie(const std::vector<std::string>& t)
{
    std::string w;
    for (const auto& l : t)
        w += l + "\n";
    return w;
}

} // namespace

// The computer itself, run by the tests below.
TEST(BiuroKomputery, Komputer)
{
    const char* opis = std::getenv(KOMPUTER);
    if (opis == nullptr) GTEST_SKIP() << "one computer of the tests below";
    const std::string t = opis;
    const auto kreska = t.find('|');
    const std::string program = t.substr(0, kreska), host = t.substr(kreska + 1);
    LockFile::ustawNazweKomputera(host);
    Ustawienia::ustawKatalog(program + "/Rdzen/JX/Ustawienia");
    Ustawienia::zapomnij();
    if (const char* ca = std::getenv(KOMPUTER_CA)) {
        auto ini = Ustawienia::ini("Ustawienia");
        ini->update(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CA, ca);
        ini->update(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CZASU, "30");
        ini->save();
    }
    RozmowcaKomputera rozmowca;
    ustawRozmowce(&rozmowca);
    ustawZakonczenieKrytyczne([](int kod) { throw Koniec{kod}; });
    const auto wynik = [](const std::string& w) {
        std::printf("WYNIK %s\n", w.c_str());
        std::fflush(stdout);
    };
    // The share's one failing call while a command runs (USTERKA).
    std::unique_ptr<jx::testy::BledyDysku> usterka;
    std::string linia;
    while (std::getline(std::cin, linia)) {
        std::istringstream s(linia);
        std::string polecenie;
        s >> polecenie;
        try {
            if (polecenie == "OTWORZ") {
                // OTWORZ <source> <buttons of the local-data window> <0|1: "-i">
                std::string zrodlo, przycisk;
                int i = 0;
                s >> zrodlo >> przycisk >> i;
                Biuro::resetuj();
                Z::wyczysc();
                Z::ustaw("KatalogProgramu", program);
                Z::ustaw("gFirma", "");
                Z::ustaw("lPominCheckInFirmy", false);
                PrzyciskOkna okno(przycisk);
                Biuro::checkOut(zrodlo, i != 0);
                wynik("MAM");
            } else if (polecenie == "ZAPISZ") {
                std::string plik, tresc;
                s >> plik >> tresc;
                zapiszZFolderami(fs::path(Z::pobierz("KatalogKorzenia").jakoTekst()) / plik, tresc);
                wynik("OK");
            } else if (polecenie == "ZAMKNIJ") {
                Biuro::checkIn();
                wynik("OK");
            } else if (polecenie == "PORZUC") {
                // As a killed run: the lock and the working copy stay where they are.
                Biuro::resetuj();
                wynik("OK");
            } else if (polecenie == "USTERKA") {
                // USTERKA <folder> <part of the names> <the call that fails, 0 none> <1: no hard links>
                std::string folder, czesc;
                int ktora = 0, bezDowiazan = 0;
                s >> folder >> czesc >> ktora >> bezDowiazan;
                usterka.reset();
                usterka = std::make_unique<jx::testy::BledyDysku>(folder, czesc, ktora, EIO, bezDowiazan != 0);
                wynik("OK");
            } else if (polecenie == "BEZ_USTERKI") {
                // The calls counted, and whether the failing one came.
                const std::string w = std::to_string(usterka ? usterka->wywolania() : 0) + " " +
                                      std::to_string(usterka && usterka->zawiodl() ? 1 : 0);
                usterka.reset();
                wynik(w);
            } else if (polecenie == "KONIEC") {
                break;
            }
        } catch (const Koniec&) {
            wynik("ODMOWA");
        } catch (const std::exception& e) {
            wynik(std::string("WYJATEK ") + jednaLinia(e.what()));
        }
    }
    usterka.reset();
    ustawRozmowce(nullptr);
    std::fflush(stdout);
    std::_Exit(0);
}

namespace {

// An office folder on this computer's disk, or on the FTPS server, with the company's archive.
class Biuro2 {
public:
    QTemporaryDir tmp;
    fs::path korzen;
    fs::path folderBiura; // where the archive lies on the disk
    std::string zrodlo;   // the source the computers open
    std::string ca;       // the server's certificate (FTPS)
    std::unique_ptr<QProcess> serwer;

    explicit Biuro2(bool ftps)
    {
        korzen = tmp.path().toStdString();
        folderBiura = korzen / "serwer/biuro";
        fs::create_directories(folderBiura);
        const fs::path zrodloDanych = korzen / "dane";
        for (const auto& [n, t] : danePoczatkoweFirmy())
            zapiszZFolderami(zrodloDanych / n, t);
        ZIP(folderBiura / "Firma.zip", zrodloDanych, FormatArchiwum::Zip);
        if (!ftps) {
            zrodlo = (folderBiura / "Firma.zip").string();
            return;
        }
        const fs::path cert = korzen / "cert";
        fs::create_directories(cert);
        serwer = std::make_unique<QProcess>();
        serwer->start("/usr/bin/python3", {JX_SERWER_FTPS, QString::fromStdString((korzen / "serwer").string()),
                                           QString::fromStdString(cert.string())});
        serwer->waitForStarted(10000);
        serwer->waitForReadyRead(20000);
        zrodlo = "ftp://biuro:tajne@127.0.0.1:" + serwer->readLine().trimmed().toStdString() + "/biuro/Firma.zip";
        ca = (cert / "serwer.pem").string();
    }
    ~Biuro2()
    {
        if (serwer) {
            serwer->closeWriteChannel();
            if (!serwer->waitForFinished(5000)) serwer->kill();
            serwer->waitForFinished(5000);
        }
    }
    std::unique_ptr<Komputer> komputer(const std::string& nazwa)
    {
        return std::make_unique<Komputer>(korzen / ("program-" + nazwa), nazwa, ca);
    }
    fs::path blokada() const { return folderBiura / "Firma.lck"; }
    std::map<std::string, std::string> archiwum() const { return zawartoscArchiwumBiura(folderBiura / "Firma.zip"); }
};

std::string pytanieOBlokadzieKomputera(const std::string& host)
{
    return "Dane firmy \"Firma\" zostały już otwarte na komputerze \"" + host +
           "\".  Dane wprowadzone na innym komputerze, a nie zatwierdzone mogą zostać utracone.  Czy mimo to chcesz "
           "otworzyć firmę?";
}

void obaOtwieraja(Komputer& a, Komputer& b, const std::string& zrodlo)
{
    // Both are waiting for their command: sent together, they take the lock at one moment.
    a.wyslij("OTWORZ " + zrodlo + " S 0");
    b.wyslij("OTWORZ " + zrodlo + " S 0");
}

void rundyOtwarcia(bool ftps, int rundy)
{
    Biuro2 biuro(ftps);
    auto a = biuro.komputer("kompA");
    auto b = biuro.komputer("kompB");
    for (int runda = 0; runda < rundy; ++runda) {
        SCOPED_TRACE(runda);
        obaOtwieraja(*a, *b, biuro.zrodlo);
        // Each is told about the other's lock by the question, and says no.
        const std::string wa = a->doKonca(), wb = b->doKonca();
        ASSERT_TRUE((wa == "MAM") != (wb == "MAM"))
            << wa << " / " << wb << "\n"
            << wszystkie(a->pytania) << wszystkie(a->komunikaty) << wszystkie(b->pytania) << wszystkie(b->komunikaty);
        Komputer& ma = wa == "MAM" ? *a : *b;
        Komputer& nie = wa == "MAM" ? *b : *a;
        EXPECT_EQ(nie.wynik, "ODMOWA");
        ASSERT_EQ(nie.pytania.size(), 1u) << wszystkie(nie.komunikaty);
        EXPECT_EQ(nie.pytania[0], pytanieOBlokadzieKomputera(ma.host));
        const auto l = LockFile::load(biuro.blokada().string());
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->host, ma.host);
        ma.wyslij("ZAMKNIJ");
        ASSERT_EQ(ma.doKonca(), "OK") << wszystkie(ma.komunikaty);
        ASSERT_FALSE(fs::exists(biuro.blokada()));
    }
}

} // namespace

TEST(BiuroKomputery, TwoComputersOpeningOneCompanyAtOneMomentOneGetsItTheOtherIsTold)
{
    rundyOtwarcia(false, 100);
}

TEST(BiuroKomputery, TwoComputersOpeningOneCompanyOnTheFtpsServerAtOneMomentOneGetsItTheOtherIsTold)
{
    // One server for every round: it serves some thousand connections of the two computers.
    rundyOtwarcia(true, 100);
}

namespace {

void martwaBlokadaDwaTak(bool ftps, bool naRaz)
{
    Biuro2 biuro(ftps);
    // A killed computer's lock beside the archive.
    {
        auto c = biuro.komputer("kompC");
        c->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
        ASSERT_EQ(c->doKonca(), "MAM");
        c->wyslij("PORZUC");
        ASSERT_EQ(c->doKonca(), "OK");
    }
    auto a = biuro.komputer("kompA");
    auto b = biuro.komputer("kompB");
    obaOtwieraja(*a, *b, biuro.zrodlo);
    // Both asked about kompC's lock before either answers.
    ASSERT_TRUE(a->doPytania()) << a->wynik;
    ASSERT_TRUE(b->doPytania()) << b->wynik;
    EXPECT_EQ(a->pytania.back(), pytanieOBlokadzieKomputera("kompC"));
    EXPECT_EQ(b->pytania.back(), pytanieOBlokadzieKomputera("kompC"));
    std::string wa, wb;
    if (naRaz) {
        a->odpowiedz(true);
        b->odpowiedz(true);
        wa = a->doKonca();
        wb = b->doKonca();
    } else {
        a->odpowiedz(true);
        wa = a->doKonca();
        b->odpowiedz(true);
        wb = b->doKonca();
    }
    ASSERT_TRUE((wa == "MAM") != (wb == "MAM")) << wa << " / " << wb;
    Komputer& ma = wa == "MAM" ? *a : *b;
    Komputer& nie = wa == "MAM" ? *b : *a;
    EXPECT_EQ(nie.wynik, "ODMOWA");
    ASSERT_FALSE(nie.komunikaty.empty());
    // The holder's time by the holder's clock, in the program's date format.
    const std::string& k = nie.komunikaty.back();
    const auto dnia = k.find(" dnia ");
    ASSERT_NE(dnia, std::string::npos) << k;
    EXPECT_EQ(k, "Dane firmy \"Firma\" zostały w międzyczasie otwarte na komputerze \"" + ma.host + "\" dnia " +
                     k.substr(dnia + 6, 19) + " (według zegara komputera \"" + ma.host + "\"). Program zatrzymany.");
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(k.substr(dnia + 6, 19)), "dd-MM-yyyy HH:mm:ss").isValid())
        << k;
    if (!naRaz) {
        EXPECT_EQ(ma.host, "kompA");
    }
    // The one that has it checks in with its lock: nothing asked.
    ma.wyslij("ZAPISZ Tabele/PRACA.TXT " + ma.host);
    ASSERT_EQ(ma.doKonca(), "OK");
    ma.wyslij("ZAMKNIJ");
    ASSERT_EQ(ma.doKonca(), "OK");
    EXPECT_TRUE(ma.pytania.empty()) << wszystkie(ma.pytania);
    EXPECT_EQ(biuro.archiwum().at("Tabele/PRACA.TXT"), ma.host);
}

} // namespace

TEST(BiuroKomputery, ADeadComputersLockAnsweredYesByTwoGoesToOne)
{
    for (const bool naRaz : {false, true}) {
        SCOPED_TRACE(naRaz);
        martwaBlokadaDwaTak(false, naRaz);
    }
}

TEST(BiuroKomputery, ADeadComputersLockOnTheFtpsServerAnsweredYesByTwoGoesToOne)
{
    for (const bool naRaz : {false, true}) {
        SCOPED_TRACE(naRaz);
        martwaBlokadaDwaTak(true, naRaz);
    }
}

namespace {

// A works and is killed; B takes the company over, works and checks in; A starts again.
struct PoZabiciu {
    std::unique_ptr<Komputer> a, b;
};

PoZabiciu zabityIZapisany(Biuro2& biuro)
{
    PoZabiciu p{biuro.komputer("kompA"), biuro.komputer("kompB")};
    p.a->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
    EXPECT_EQ(p.a->doKonca(), "MAM");
    p.a->wyslij("ZAPISZ Tabele/A.TXT pracaA");
    EXPECT_EQ(p.a->doKonca(), "OK");
    p.a->wyslij("PORZUC");
    EXPECT_EQ(p.a->doKonca(), "OK");
    p.b->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
    EXPECT_EQ(p.b->doKonca({true}), "MAM");
    EXPECT_EQ(wszystkie(p.b->pytania), pytanieOBlokadzieKomputera("kompA") + "\n");
    p.b->wyslij("ZAPISZ Tabele/B.TXT pracaB");
    EXPECT_EQ(p.b->doKonca(), "OK");
    p.b->wyslij("ZAMKNIJ");
    EXPECT_EQ(p.b->doKonca(), "OK");
    EXPECT_EQ(biuro.archiwum().count("Tabele/B.TXT"), 1u);
    return p;
}

std::string pytanieODanychLokalnych()
{
    return "Dane firmy \"Firma\" na serwerze zapisano na komputerze \"kompB\" dnia ";
}

void poZabiciuDaneLokalne(bool ftps)
{
    for (const bool zI : {false, true}) {
        for (const bool tak : {false, true}) {
            SCOPED_TRACE(std::string(zI ? "-i" : "Dane lokalne") + (tak ? ", tak" : ", nie"));
            Biuro2 biuro(ftps);
            auto p = zabityIZapisany(biuro);
            // "Dane lokalne" (or "-i") meets the question naming B's check-in; "Nie" goes back to the
            // window, whose "Przerwij" stops with nothing changed.
            p.a->wyslij("OTWORZ " + biuro.zrodlo + (zI ? " W 1" : " LW 0"));
            const std::string w = p.a->doKonca({tak});
            ASSERT_EQ(p.a->pytania.size(), 1u) << wszystkie(p.a->komunikaty);
            EXPECT_EQ(p.a->pytania[0].rfind(pytanieODanychLokalnych(), 0), 0u) << p.a->pytania[0];
            EXPECT_NE(p.a->pytania[0].find("zmiany zapisane na komputerze \"kompB\" zostaną utracone"),
                      std::string::npos);
            if (!tak) {
                EXPECT_EQ(w, "ODMOWA");
                EXPECT_EQ(biuro.archiwum().count("Tabele/A.TXT"), 0u);
                EXPECT_EQ(biuro.archiwum().count("Tabele/B.TXT"), 1u);
                EXPECT_TRUE(fs::exists(biuro.korzen / "program-kompA/BiuroLokalne/Firma/Tabele/A.TXT"));
                continue;
            }
            ASSERT_EQ(w, "MAM");
            p.a->wyslij("ZAMKNIJ");
            ASSERT_EQ(p.a->doKonca(), "OK");
            EXPECT_TRUE(p.a->pytania.empty()) << wszystkie(p.a->pytania);
            const auto arch = biuro.archiwum();
            EXPECT_EQ(arch.count("Tabele/A.TXT"), 1u);
            EXPECT_EQ(arch.count("Tabele/B.TXT"), 0u);
        }
    }
}

} // namespace

TEST(BiuroKomputery, AKilledComputersLocalDataNeverReplaceALaterCheckInUnasked)
{
    // "Dane z serwera" after a newer check-in: B's work opens, A's is kept beside.
    for (const bool ftps : {false, true}) {
        SCOPED_TRACE(ftps);
        Biuro2 biuro(ftps);
        auto p = zabityIZapisany(biuro);
        p.a->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
        ASSERT_EQ(p.a->doKonca(), "MAM") << wszystkie(p.a->komunikaty);
        ASSERT_EQ(p.a->komunikaty.size(), 1u) << wszystkie(p.a->komunikaty);
        const std::string& k = p.a->komunikaty[0];
        const std::string poczatek =
            "Dane firmy \"Firma\", które były na tym komputerze, zostały zachowane w folderze \"";
        ASSERT_EQ(k.rfind(poczatek, 0), 0u) << k;
        const fs::path zachowane = k.substr(poczatek.size(), k.size() - poczatek.size() - 2);
        EXPECT_EQ(jx::testy::czytajPlik(zachowane / "Tabele/A.TXT"), "pracaA");
        p.a->wyslij("ZAMKNIJ");
        ASSERT_EQ(p.a->doKonca(), "OK");
        EXPECT_EQ(biuro.archiwum().count("Tabele/B.TXT"), 1u);
        EXPECT_EQ(biuro.archiwum().count("Tabele/A.TXT"), 0u);
    }
}

TEST(BiuroKomputery, AKilledComputersLocalDataOrDashIAskBeforeReplacingALaterCheckIn)
{
    poZabiciuDaneLokalne(false);
}

TEST(BiuroKomputery, AKilledComputersLocalDataOrDashIAskBeforeReplacingALaterCheckInOnTheFtpsServer)
{
    poZabiciuDaneLokalne(true);
}

TEST(BiuroKomputery, ACheckInAfterAnotherComputersCheckInAsksAndKeepsTheLocalWork)
{
    // A works; B takes the live company over ("Tak"), works and checks in; A checks in after.
    for (const bool ftps : {false, true}) {
        for (const bool tak : {false, true}) {
            SCOPED_TRACE(std::to_string(ftps) + (tak ? " tak" : " nie"));
            Biuro2 biuro(ftps);
            auto a = biuro.komputer("kompA");
            auto b = biuro.komputer("kompB");
            a->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
            ASSERT_EQ(a->doKonca(), "MAM");
            a->wyslij("ZAPISZ Tabele/A.TXT pracaA");
            ASSERT_EQ(a->doKonca(), "OK");
            b->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
            ASSERT_EQ(b->doKonca({true}), "MAM");
            b->wyslij("ZAPISZ Tabele/B.TXT pracaB");
            ASSERT_EQ(b->doKonca(), "OK");
            b->wyslij("ZAMKNIJ");
            ASSERT_EQ(b->doKonca(), "OK");
            a->wyslij("ZAMKNIJ");
            ASSERT_EQ(a->doKonca({tak}), "OK");
            ASSERT_EQ(a->pytania.size(), 1u) << wszystkie(a->komunikaty);
            EXPECT_EQ(a->pytania[0].rfind(pytanieODanychLokalnych(), 0), 0u) << a->pytania[0];
            const auto arch = biuro.archiwum();
            EXPECT_EQ(arch.count("Tabele/A.TXT"), tak ? 1u : 0u);
            EXPECT_EQ(arch.count("Tabele/B.TXT"), tak ? 0u : 1u);
            // Kept on A's computer when not written: offered at the next start.
            EXPECT_EQ(fs::exists(biuro.korzen / "program-kompA/BiuroLokalne/Firma/Tabele/A.TXT"), !tak);
            EXPECT_FALSE(fs::exists(biuro.blokada()));
        }
    }
}

namespace {

// A opens; B answers "Tak" about A's lock and takes the company over; A checks in, asked whether
// to write over B's open company. Whatever A answers, B's lock stays: C is asked about B's.
void cudzaBlokadaZostaje(bool ftps)
{
    for (const bool zapisac : {false, true}) {
        SCOPED_TRACE(zapisac ? "A writes" : "A does not write");
        Biuro2 biuro(ftps);
        auto a = biuro.komputer("kompA");
        auto b = biuro.komputer("kompB");
        auto c = biuro.komputer("kompC");
        a->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
        ASSERT_EQ(a->doKonca(), "MAM");
        b->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
        ASSERT_EQ(b->doKonca({true}), "MAM");
        a->wyslij("ZAMKNIJ");
        ASSERT_EQ(a->doKonca({zapisac}), "OK") << wszystkie(a->komunikaty);
        ASSERT_EQ(a->pytania.size(), 1u) << wszystkie(a->komunikaty);
        const auto l = LockFile::load(biuro.blokada().string());
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->host, "kompB");
        c->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
        EXPECT_EQ(c->doKonca(), "ODMOWA");
        ASSERT_EQ(c->pytania.size(), 1u) << wszystkie(c->komunikaty);
        EXPECT_EQ(c->pytania[0], pytanieOBlokadzieKomputera("kompB"));
        // B gives its own lock back at its check-in.
        b->wyslij("ZAMKNIJ");
        ASSERT_EQ(b->doKonca({true}), "OK") << wszystkie(b->komunikaty);
        EXPECT_FALSE(fs::exists(biuro.blokada()));
    }
}

} // namespace

TEST(BiuroKomputery, ACheckInNeverRemovesALockItDoesNotOwn)
{
    cudzaBlokadaZostaje(false);
}

TEST(BiuroKomputery, ACheckInNeverRemovesALockItDoesNotOwnOnTheFtpsServer)
{
    cudzaBlokadaZostaje(true);
}

namespace {

// Two office folders on this computer's disk or on the FTPS server, each with an archive
// "Firma.zip" of a company of its own (two NIPs), and one program folder run twice: two copies of
// the program on one computer.
struct DwaBiura {
    QTemporaryDir tmp;
    fs::path korzen = tmp.path().toStdString();
    std::string ftp; // "ftp://.../" on the FTPS server, "" on the disk
    std::string ca;
    std::unique_ptr<QProcess> serwer;
    fs::path archiwum(int i) const { return korzen / "serwer" / ("biuro" + std::to_string(i)) / "Firma.zip"; }
    std::string zrodlo(int i) const
    {
        return ftp.empty() ? archiwum(i).string() : ftp + "biuro" + std::to_string(i) + "/Firma.zip";
    }
    explicit DwaBiura(bool ftps)
    {
        const char* nipy[] = {"5260250274", "1234563218"};
        for (int i = 1; i <= 2; ++i) {
            const fs::path dane = korzen / ("dane" + std::to_string(i));
            zapiszZFolderami(dane / "Kontrola.dbf", "kontrola");
            zapiszZFolderami(dane / "Tabele/FIRMA.DBF", "firma" + std::to_string(i));
            zapiszZFolderami(dane / "2026/FIRMA.DBF", tabelaFirmy("Firma", nipy[i - 1]));
            fs::create_directories(archiwum(i).parent_path());
            ZIP(archiwum(i), dane, FormatArchiwum::Zip);
        }
        if (!ftps) return;
        const fs::path cert = korzen / "cert";
        fs::create_directories(cert);
        serwer = std::make_unique<QProcess>();
        serwer->start("/usr/bin/python3", {JX_SERWER_FTPS, QString::fromStdString((korzen / "serwer").string()),
                                           QString::fromStdString(cert.string())});
        serwer->waitForStarted(10000);
        serwer->waitForReadyRead(20000);
        ftp = "ftp://biuro:tajne@127.0.0.1:" + serwer->readLine().trimmed().toStdString() + "/";
        ca = (cert / "serwer.pem").string();
    }
    ~DwaBiura()
    {
        if (serwer) {
            serwer->closeWriteChannel();
            if (!serwer->waitForFinished(5000)) serwer->kill();
            serwer->waitForFinished(5000);
        }
    }
    std::unique_ptr<Komputer> kopiaProgramu() { return std::make_unique<Komputer>(korzen / "program", "kompA", ca); }
};

} // namespace

namespace {

void dwieFirmyJednejNazwy(bool ftps)
{
    // The first copy of the program is open, waits at the question about a lock left in its office
    // folder, or at the question whether a copy that records no archive is its company's data;
    // the second opens the other office folder's company of the same name meanwhile.
    enum class Gdzie { Otwarta, PrzyBlokadzie, PrzyNieznanejKopii };
    for (const Gdzie gdzie : {Gdzie::Otwarta, Gdzie::PrzyBlokadzie, Gdzie::PrzyNieznanejKopii}) {
        SCOPED_TRACE(std::to_string(ftps) + " " + std::to_string(static_cast<int>(gdzie)));
        DwaBiura b(ftps);
        if (gdzie == Gdzie::PrzyBlokadzie) {
            LockFile obca = LockFile::nowy();
            obca.host = "kompC";
            ASSERT_TRUE(obca.save((b.archiwum(1).parent_path() / "Firma.lck").string()));
        }
        if (gdzie == Gdzie::PrzyNieznanejKopii) {
            zapiszZFolderami(b.korzen / "program/BiuroLokalne/Firma/Tabele/FIRMA.DBF", "nieznana");
            zapiszZFolderami(b.korzen / "program/BiuroLokalne/Firma/2026/FIRMA.DBF",
                             tabelaFirmy("Firma", "5260250274"));
        }
        auto pierwsza = b.kopiaProgramu();
        auto druga = b.kopiaProgramu();
        pierwsza->wyslij("OTWORZ " + b.zrodlo(1) + " S 0");
        if (gdzie == Gdzie::Otwarta) {
            ASSERT_EQ(pierwsza->doKonca(), "MAM") << wszystkie(pierwsza->komunikaty);
        } else {
            ASSERT_TRUE(pierwsza->doPytania()) << pierwsza->wynik << wszystkie(pierwsza->komunikaty);
        }
        druga->wyslij("OTWORZ " + b.zrodlo(2) + " S 0");
        ASSERT_EQ(druga->doKonca(), "MAM") << wszystkie(druga->pytania) << wszystkie(druga->komunikaty);
        if (gdzie != Gdzie::Otwarta) {
            pierwsza->odpowiedz(true);
            ASSERT_EQ(pierwsza->doKonca({true}), "MAM") << wszystkie(pierwsza->komunikaty);
        }
        // Each works on its own company and writes it into its own archive only.
        pierwsza->wyslij("ZAPISZ Tabele/PRACA.TXT pierwsza");
        ASSERT_EQ(pierwsza->doKonca(), "OK");
        druga->wyslij("ZAPISZ Tabele/PRACA.TXT druga");
        ASSERT_EQ(druga->doKonca(), "OK");
        druga->wyslij("ZAMKNIJ");
        ASSERT_EQ(druga->doKonca(), "OK") << wszystkie(druga->komunikaty);
        pierwsza->wyslij("ZAMKNIJ");
        ASSERT_EQ(pierwsza->doKonca(), "OK") << wszystkie(pierwsza->komunikaty);
        EXPECT_EQ(zawartoscArchiwumBiura(b.archiwum(1)).at("Tabele/PRACA.TXT"), "pierwsza");
        EXPECT_EQ(zawartoscArchiwumBiura(b.archiwum(2)).at("Tabele/PRACA.TXT"), "druga");
        EXPECT_EQ(zawartoscArchiwumBiura(b.archiwum(2)).at("Tabele/FIRMA.DBF"), "firma2");
    }
    // One archive opened twice on one computer is still refused, with the message that says so.
    DwaBiura b(ftps);
    auto pierwsza = b.kopiaProgramu();
    auto druga = b.kopiaProgramu();
    pierwsza->wyslij("OTWORZ " + b.zrodlo(1) + " S 0");
    ASSERT_EQ(pierwsza->doKonca(), "MAM");
    druga->wyslij("OTWORZ " + b.zrodlo(1) + " S 0");
    EXPECT_EQ(druga->doKonca(), "ODMOWA");
    EXPECT_TRUE(druga->pytania.empty()) << wszystkie(druga->pytania);
    EXPECT_EQ(wszystkie(druga->komunikaty), "Program jest już otwarty dla wybranej firmy\n");
}

} // namespace

TEST(BiuroKomputery, TwoCompaniesOfOneNameFromTwoOfficeFoldersOpenAtOnceOnOneComputer)
{
    dwieFirmyJednejNazwy(false);
}

TEST(BiuroKomputery, TwoCompaniesOfOneNameFromTwoFoldersOnTheFtpsServerOpenAtOnceOnOneComputer)
{
    dwieFirmyJednejNazwy(true);
}

namespace {

std::set<std::string> nazwyWFolderze(const fs::path& folder)
{
    std::set<std::string> n;
    for (const auto& p : fs::directory_iterator(folder))
        n.insert(p.path().filename().string());
    return n;
}

// A opens the company with one I/O error at the call numbered `ktora` of its lock's files (0: none),
// answering `tak` to a question about a lock; the calls counted and the result.
struct Otwarcie {
    int wywolania = 0;
    bool zawiodl = false;
    std::string wynik;
};

Otwarcie otworzZUsterka(Komputer& a, const Biuro2& biuro, int ktora, bool bezDowiazan, bool tak)
{
    a.wyslij("USTERKA " + biuro.folderBiura.string() + " Firma.lck " + std::to_string(ktora) + " " +
             (bezDowiazan ? "1" : "0"));
    EXPECT_EQ(a.doKonca(), "OK");
    a.wyslij("OTWORZ " + biuro.zrodlo + " S 0");
    Otwarcie o;
    o.wynik = a.doKonca({tak});
    const auto komunikaty = a.komunikaty;
    const auto pytania = a.pytania;
    a.wyslij("BEZ_USTERKI");
    std::istringstream w(a.doKonca());
    int zawiodl = 0;
    w >> o.wywolania >> zawiodl;
    o.zawiodl = zawiodl != 0;
    a.komunikaty = komunikaty;
    a.pytania = pytania;
    return o;
}

} // namespace

// One I/O error on the share at each call of A's take of the lock, on a share with hard links and
// one without: while B holds the company, B's lock stays byte for byte and C, opening next, is
// asked about B's lock; with nobody holding it, A has the company or nothing of its take is left
// beside the archive. A refusal names its reason in Polish.
TEST(BiuroKomputery, AnIoErrorAtAnyStepOfATakeNeverLosesTheHoldersLock)
{
    for (const bool bezDowiazan : {false, true}) {
        for (const bool bTrzyma : {true, false}) {
            SCOPED_TRACE(std::string(bezDowiazan ? "no hard links" : "hard links") +
                         (bTrzyma ? ", B holds the company" : ", nobody holds it"));
            Biuro2 biuro(false);
            auto a = biuro.komputer("kompA");
            auto b = biuro.komputer("kompB");
            auto c = biuro.komputer("kompC");
            std::string lockB;
            if (bTrzyma) {
                b->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
                ASSERT_EQ(b->doKonca(), "MAM");
                lockB = jx::testy::czytajPlik(biuro.blokada());
            }
            const int ile = otworzZUsterka(*a, biuro, 0, bezDowiazan, false).wywolania;
            ASSERT_GT(ile, 0);
            a->wyslij("PORZUC");
            ASSERT_EQ(a->doKonca(), "OK");
            if (!bTrzyma) fs::remove(biuro.blokada());
            for (int ktora = 1; ktora <= ile; ++ktora) {
                SCOPED_TRACE(ktora);
                const Otwarcie o = otworzZUsterka(*a, biuro, ktora, bezDowiazan, false);
                for (const auto& k : a->komunikaty) {
                    EXPECT_EQ(k.find("error"), std::string::npos) << k;
                    EXPECT_EQ(k.find("Input/output"), std::string::npos) << k;
                }
                if (bTrzyma) {
                    // A was refused (asked, or told why); B's lock is as B made it.
                    EXPECT_EQ(o.wynik, "ODMOWA");
                    ASSERT_TRUE(fs::exists(biuro.blokada()));
                    EXPECT_EQ(jx::testy::czytajPlik(biuro.blokada()), lockB);
                    EXPECT_EQ(nazwyWFolderze(biuro.folderBiura), (std::set<std::string>{"Firma.lck", "Firma.zip"}));
                    c->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
                    EXPECT_EQ(c->doKonca(), "ODMOWA");
                    EXPECT_EQ(wszystkie(c->pytania), pytanieOBlokadzieKomputera("kompB") + "\n");
                } else if (o.wynik == "MAM") {
                    // A has it: its lock whole, and C is asked about A.
                    const auto l = LockFile::load(biuro.blokada().string());
                    ASSERT_TRUE(l.has_value());
                    EXPECT_EQ(l->host, "kompA");
                    EXPECT_FALSE(l->uszkodzony());
                    c->wyslij("OTWORZ " + biuro.zrodlo + " S 0");
                    EXPECT_EQ(c->doKonca(), "ODMOWA");
                    EXPECT_EQ(wszystkie(c->pytania), pytanieOBlokadzieKomputera("kompA") + "\n");
                    fs::remove(biuro.blokada());
                } else {
                    // Refused with the reason in Polish; nothing of its take beside the archive.
                    EXPECT_EQ(o.wynik, "ODMOWA");
                    EXPECT_TRUE(o.zawiodl);
                    ASSERT_FALSE(a->komunikaty.empty());
                    EXPECT_NE(a->komunikaty.back().find("błąd odczytu lub zapisu nośnika"), std::string::npos)
                        << a->komunikaty.back();
                    EXPECT_EQ(nazwyWFolderze(biuro.folderBiura), (std::set<std::string>{"Firma.zip"}));
                }
                a->wyslij("PORZUC");
                ASSERT_EQ(a->doKonca(), "OK");
            }
        }
    }
}

} // namespace testy_biuro_komputery
