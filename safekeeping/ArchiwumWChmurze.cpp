#include "ArchiwumWChmurze.h"

#include "ArchiwumWChmurzePierwszyStart.h"
#include "Diagnostyka.h"
#include "DziennikRekordow.h"
#include "Komunikaty.h"
#include "KopiaRobocza.h"
#include "OknoDanychLokalnych.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "Portal.h"
#include "PowodBledu.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "Zakonczenie.h"
#include "Zbiory.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace jx {

namespace {

std::atomic<int> checkOut_{0};
std::atomic<int> checkIn_{0};
std::atomic<bool> pobrane_{false};

using Z = ZmiennePubliczne;

void slad(const std::string& t)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(t);
}

// This run's hold on the working copy, for the whole run.
std::optional<KopiaRobocza::Zajecie>& zajecie()
{
    static std::optional<KopiaRobocza::Zajecie> z;
    return z;
}

std::string kopiaRobocza()
{
    return Z::pobierz("KatalogProgramu").jakoTekst() + "/DaneLokalne";
}

bool naLiscie(const std::string& rozszerzenie, const char* lista)
{
    const QStringList l = QString::fromLatin1(lista).split('|');
    return l.contains(QString::fromStdString(rozszerzenie), Qt::CaseInsensitive);
}

std::string wyborDanychLokalnych(const std::string& kopia)
{
    OpisDanychLokalnych opis;
    opis.naglowek = {"Na lokalnym komputerze odnaleziono dane,", "które nie zostały przesłane na serwer.",
                     "Mogło tak się stać jeżeli program nie został prawidłowo zamknięty,",
                     "lub wystąpił problem w trakcie przesyłania danych na serwer."};
    opis.kolumny[0] = {"Wgraj dane z serwera", "nadpisując dane lokalne"};
    opis.kolumny[1] = {"Pracuj na danych lokalnych", "i zignoruj dane z serwera",
                       "Liczba plików: " + std::to_string(liczbaPlikowDanych(kopia))};
    const std::string data = dataNajnowszegoPliku(kopia);
    if (!data.empty()) opis.kolumny[1].push_back("Dane z: " + data);
    opis.niekompletne = !QFileInfo(QString::fromStdString(kopia + "/Tabele")).isDir();
    if (opis.niekompletne) {
        opis.kolumny[1].push_back("Dane lokalne najprawdopodobniej");
        opis.kolumny[1].push_back("są niekompletne");
    }
    opis.kolumny[2] = {"Jeśli nie jesteś pewien", "skontaktuj się z administratorem", "lub pomocą techniczną"};
    return OknoDanychLokalnych::pokaz(opis);
}

constexpr const char* kBezLogowania =
    "Nie zalogowano się do portalu, więc nie można pobrać danych firmy z archiwum w chmurze. Program zostanie "
    "zamknięty.";
constexpr const char* kBezPrzyczyny =
    "Nie udało się pobrać danych firmy z archiwum w chmurze: portal nie podał przyczyny. Program zostanie zamknięty.";
constexpr const char* kBezDanych =
    "Nie wybrano danych firmy do pracy z archiwum w chmurze. Program zostanie zamknięty.";

// The portal holds no archive yet: the welcome window decides.
void pierwszyStart()
{
    const int wynik = ArchiwumWChmurzePierwszyStart::nowe()->showDialog();
    if (wynik == 1) {
        pobrane_ = true;
    } else if (wynik == 2) {
        auto& r = RejestrKlas::instancja();
        if (const ObiektPtr o = r.istnieje("BackDown") ? r.utworz("BackDown") : nullptr) {
            o->ustaw("lPytajCzyPrzedPrzywroceniemUtworzycKopie", false);
            o->ustaw("bAnuluj", blokZ([](Argumenty) {
                         NIEPOWODZENIE(std::string(kBezDanych));
                         APPQUIT(1);
                         return Wartosc();
                     }));
            o->wyslij("wykonaj", {});
        }
        pobrane_ = true;
    } else if (wynik == 3) {
        NIEPOWODZENIE(std::string(kBezDanych));
        APPQUIT(1);
    }
}

} // namespace

void ArchiwumWChmurze::checkOut()
{
    ++checkOut_;
    slad("ArchiwumWChmurze():checkOut()");
    // Taken out already in this run (the network start asks again after the login).
    if (pobrane_) return;
    const std::string kopia = kopiaRobocza();
    auto teraz = KopiaRobocza::zajmij(kopia);
    if (!teraz || KopiaRobocza::zajeta(kopia)) BLADKRYTYCZNY("Program jest już otwarty dla wybranej firmy");
    zajecie() = std::move(teraz);
    // A check-out killed while swapping in the portal's data is completed first.
    try {
        KopiaRobocza::dokonczZamiane(kopia);
    } catch (const std::exception& blad) {
        BLADKRYTYCZNY("Nie można dokończyć przerwanego pobierania danych z chmury. " + powodPlikow(blad));
    }
    if (const auto o = opcje()) o->wczytaj();
    // Every way out with an error code tells the user why.
    if (!PortalLogowanie::jestZalogowany()) {
        NIEPOWODZENIE(std::string(kBezLogowania));
        APPQUIT(1);
        return;
    }

    if (QFileInfo(QString::fromStdString(kopia)).isDir()) {
        const std::string wybor = wyborDanychLokalnych(kopia);
        if (wybor == "L") {
            pobrane_ = true;
            return;
        }
        if (wybor != "S") BLADKRYTYCZNY("Program zatrzymany");
    }

    QTemporaryDir tmp;
    const std::string zip = tmp.filePath("archiwum.zip").toStdString();
    std::string odpowiedz(256, ' ');
    if (tmp.isValid() && PortalApi::companyArchiveCheckout(zip, odpowiedz)) {
        try {
            KopiaRobocza::rozpakuj(zip, kopia);
        } catch (const std::exception& blad) {
            // Not checked out: nothing of this copy goes back over the portal's archive.
            BLADKRYTYCZNY("Nie można rozpakować danych pobranych z chmury. " + powodPlikow(blad));
        }
        pobrane_ = true;
        return;
    }
    const std::string powod = QString::fromStdString(odpowiedz).trimmed().toStdString();
    if (powod == "notFound") {
        pierwszyStart();
        return;
    }
    if (powod == "locked") {
        NIEPOWODZENIE("Archiwum jest zablokowane. Program może być uruchomiony na innym komputerze lub został "
                      "uruchomiony i nieprawidłowo zamknięty.\r\n\r\nJeżeli nikt nie korzysta z programu możesz "
                      "odblokować archiwum na stronie " +
                      uslugaPortalu().adresStronyArchiwum() + " w Ustawienia\\Archiwum w chmurze i spróbuj ponownie.");
    } else if (powod == "notReady") {
        NIEPOWODZENIE("Archiwum nie jest jeszcze gotowe, spróbuj ponownie później.");
    } else if (powod == "unknown") {
        NIEPOWODZENIE("Niespodziewany rezultat");
    } else if (!powod.empty()) {
        NIEPOWODZENIE("Niespodziewany rezultat +" + powod);
    } else {
        NIEPOWODZENIE(std::string(kBezPrzyczyny));
    }
    APPQUIT(1);
}

void ArchiwumWChmurze::checkIn(bool ostateczne)
{
    ++checkIn_;
    if (!ostateczne) {
        const Wartosc glowne = Z::pobierz("GOkno");
        if (glowne.jestObiektem() && glowne.obiekt() && glowne.obiekt()->wyslij("IloscOkien", {}).jakoLiczba() > 0) {
            if (!PYTANIE(PRZED_PRZESLANIEM)) return;
            glowne.obiekt()->wyslij("ZamknijOkna", {});
            KontekstZbioru::zamknijWszystkie();
        }
    }
    slad("ArchiwumWChmurze():checkIn()");
    if (!pobrane_) return;
    // A copy whose swap is under way holds no one version of the data to upload.
    if (!KopiaRobocza::cala(kopiaRobocza())) {
        NIEPOWODZENIE("Dane firmy na tym komputerze nie są kompletne, więc nie zostały przesłane do chmury. Dane "
                      "pozostaną na komputerze.");
        pobrane_ = false;
        return;
    }

    OknoOczekiwania* oczekiwanie = nullptr; // deletes itself once destroyed
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        oczekiwanie = new OknoOczekiwania("Trwa przesyłanie danych do chmury");
        oczekiwanie->show();
    }
    std::string korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) korzen = kopiaRobocza();

    std::vector<fs::path> pliki;
    std::error_code e;
    for (auto it = fs::recursive_directory_iterator(korzen, e); !e && it != fs::recursive_directory_iterator();
         it.increment(e))
        if (it->is_regular_file()) pliki.push_back(it->path());
    std::sort(pliki.begin(), pliki.end());

    bool pasuja = true;
    for (const auto& plik : pliki) {
        if (!pasuja) break;
        std::string rozszerzenie = plik.extension().string();
        if (!rozszerzenie.empty()) rozszerzenie.erase(0, 1);
        if (plikDziennikaRekordow(plik) || plikSekcjiSieciowej(plik)) {
            // The record journal of a table open now (the lock file's), a section's lock file:
            // neither data nor unknown, and the archive leaves them out.
        } else if (naLiscie(rozszerzenie, "PDF|JPG|JPEG|PNG|HEIC")) {
            pasuja = PlikHash::zamienPlikNaPlikHash(plik.string());
        } else if (naLiscie(rozszerzenie, "DBF|DBT|XML|INI|DAT|NTX|HASH|TXT|PIT|CRT|KEY|JSON")) {
        } else if (naLiscie(rozszerzenie, "TMP|BAK|BAK_EMPTY|")) {
            fs::remove(plik, e);
        } else if (naLiscie(rozszerzenie, "EXE|DLL")) {
            NIEPOWODZENIE("W katalogu danych wykryto plik wykonywalny " + plik.string() +
                          ". Dane pozostaną na komputerze.");
            pasuja = false;
        } else {
            NIEPOWODZENIE("Wykryto nieznany typ pliku " + plik.string() +
                          ". Dane pozostaną na komputerze. Usuń plik z katalogu danych lub skontaktuj się z pomocą "
                          "techniczną.");
            pasuja = false;
        }
    }

    if (!pasuja) {
        ostateczne = false;
    } else {
        QTemporaryDir tmp;
        const std::string zip = tmp.filePath("archiwum.zip").toStdString();
        bool spakowane = tmp.isValid();
        try {
            // Written beside, read back whole and renamed: only a good archive is uploaded.
            if (spakowane) ZIP(zip, korzen, FormatArchiwum::Zip);
        } catch (const std::exception&) {
            spakowane = false;
        }
        if (!spakowane) {
            ostateczne = false;
            NIEPOWODZENIE("Nie można utworzyć archiwum. Dane pozostaną na komputerze.");
        } else {
            const std::string referencja = PortalApi::postBinaryData(zip);
            if (referencja.empty() || !PortalApi::companyArchiveCheckin(referencja, ostateczne)) {
                ostateczne = false;
                NIEPOWODZENIE("Nie można przesłać danych do chmury. Dane pozostaną na komputerze.");
            }
        }
    }
    if (ostateczne) {
        TabelaDbf::zamknijNieuzywane();
        KopiaRobocza::usun(korzen);
    }
    if (oczekiwanie) oczekiwanie->destroy();
    pobrane_ = false;
}

bool ArchiwumWChmurze::lCheckedOut()
{
    return pobrane_;
}
void ArchiwumWChmurze::ustawLCheckedOut(bool wartosc)
{
    pobrane_ = wartosc;
}
int ArchiwumWChmurze::ileCheckOut()
{
    return checkOut_;
}
int ArchiwumWChmurze::ileCheckIn()
{
    return checkIn_;
}

void ArchiwumWChmurze::resetuj()
{
    checkOut_ = 0;
    checkIn_ = 0;
    pobrane_ = false;
    zajecie().reset();
}

} // namespace jx
