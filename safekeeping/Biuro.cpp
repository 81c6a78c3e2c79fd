#include "Biuro.h"
#include "TabeleSql.h"

#include "Diagnostyka.h"
#include "FirmaWBiurzeInfo.h"
#include "FirmaWKopii.h"
#include "FtpsClient.h"
#include "IniFile.h"
#include "KatalogiProgramu.h"
#include "Komunikaty.h"
#include "KopiaRobocza.h"
#include "OknoDanychLokalnych.h"
#include "OknoOczekiwania.h"
#include "OpisBledu.h"
#include "PowodBledu.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace jx {

namespace {

std::atomic<int> checkOutBiura_{0};
std::atomic<int> checkInBiura_{0};
std::atomic<int> informacje_{0};

struct Stan {
    std::optional<LockFile> lock;
    int uchwytBlokady = -1;
    std::string uzytkownik;
    // The archive could not be unpacked: the working copy is not the company's data, so it is
    // never packed back over the archive.
    bool rozpakowanieNieudane = false;
    // This run's hold on the working copy, and on its archive on this computer, for the whole run.
    std::optional<KopiaRobocza::Zajecie> zajecie;
    std::optional<KopiaRobocza::Zajecie> zajecieArchiwum;
};

Stan& stan()
{
    static Stan s;
    return s;
}

std::function<void()>& odswiezanie()
{
    static std::function<void()> f;
    return f;
}

std::string tekstBiura(const char* nazwa)
{
    return ZmiennePubliczne::pobierz(nazwa).jakoTekst();
}

bool konczySieSeparatorem(const std::string& t)
{
    return !t.empty() && (t.back() == '/' || t.back() == '\\');
}

std::string zSeparatorem(const std::string& t)
{
    return konczySieSeparatorem(t) ? t : t + "/";
}

bool jestZip(const std::string& zrodlo)
{
    if (zrodlo.size() < 4) return false;
    return QString::fromStdString(zrodlo.substr(zrodlo.size() - 4)).toLower() == ".zip";
}

bool maSeparator(const std::string& t)
{
    return t.find_first_of("/\\") != std::string::npos;
}

// The last part of a path (FILENAME of a folder or an archive).
std::string nazwaPliku(const std::string& sciezka)
{
    std::string t = sciezka;
    while (konczySieSeparatorem(t))
        t.pop_back();
    const auto poz = t.find_last_of("/\\");
    return poz == std::string::npos ? t : t.substr(poz + 1);
}

bool nazwaDozwolona(const std::string& nazwa)
{
    return !nazwa.empty() && nazwa != "." && nazwa != "..";
}

// The working copy of an archive whose company name another archive's copy holds already: the
// name and the short code of the archive's full path, as the archive folders are named.
std::string kopiaWlasnaArchiwum(const std::string& kopiaNazwy, const std::string& pelna)
{
    return kopiaNazwy + "-" + KatalogiProgramu::skrotZrodla(pelna);
}

bool istnieje(const std::string& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A copy (or a swap of it under way) is on the disk at that place.
bool kopiaNaDysku(const std::string& kopia)
{
    const fs::path k(kopia);
    return istnieje(kopia) || istnieje((k.parent_path() / ("." + k.filename().string() + ".zamiana")).string());
}

std::string sciezkaBlokady(const std::string& zrodlo)
{
    return zrodlo.substr(0, zrodlo.size() - 4) + ".lck";
}

// The record of the last check-in beside the archive: who wrote it, when, and the print of the
// archive it wrote (so it tells only about the archive that still stands there).
std::string sciezkaZapisu(const std::string& zrodlo)
{
    return zrodlo.substr(0, zrodlo.size() - 4) + ".zapis";
}

// The print of no archive at all (the SHA-256 of nothing): a copy started before its company's
// archive existed records it, so an archive another computer wrote meanwhile is told apart.
const std::string ODCISK_BRAKU = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The password of an FTP location never goes into the trace.
std::string bezHasla(const std::string& zrodlo)
{
    const auto schemat = zrodlo.find("://");
    if (schemat == std::string::npos) return zrodlo;
    const auto poczatek = schemat + 3;
    const auto malpa = zrodlo.rfind('@');
    if (malpa == std::string::npos || malpa < poczatek) return zrodlo;
    const auto dwukropek = zrodlo.find(':', poczatek);
    if (dwukropek == std::string::npos || dwukropek > malpa) return zrodlo;
    return zrodlo.substr(0, dwukropek + 1) + "***" + zrodlo.substr(malpa);
}

void sladBiura(const std::string& t)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(t);
}

// A time a computer wrote into its lock or its record of a check-in (by its own clock, which may
// go otherwise than this one's): in the program's date format, with whose clock it is.
std::string dataKomputera(const std::string& data)
{
    const QDateTime t = QDateTime::fromString(QString::fromStdString(data), "dd.MM.yyyy HH:mm:ss");
    return t.isValid() ? dataICzas(t) : data;
}

std::string zegarKomputera(const std::string& host)
{
    return "według zegara komputera \"" + host + "\"";
}

std::string czasKomputera(const std::string& data, const std::string& host)
{
    return dataKomputera(data) + " (" + zegarKomputera(host) + ")";
}

// A lock file that names no computer: empty (a power cut on a share, a write cut short) or
// holding something this program did not write.
// A link in its place is told for what it is (it is read as nothing, never followed).
std::string opisUszkodzonejBlokady(const std::string& nazwa, const std::string& tekst, const std::string& blokada = {})
{
    std::error_code ec;
    const bool dowiazanie = !blokada.empty() && !ISFTP(blokada) && fs::is_symlink(fs::symlink_status(blokada, ec));
    return "Plik blokady danych firmy \"" + nazwa + "\" jest " +
           (dowiazanie ? "dowiązaniem symbolicznym, a nie plikiem," : tekst.empty() ? "pusty" : "uszkodzony") +
           " i nie wskazuje komputera, na którym otwarto dane firmy. Mogło tak się stać po awarii zasilania lub "
           "błędzie zapisu na dysku sieciowym.";
}

void zwolnijBlokade()
{
    if (stan().uchwytBlokady >= 0) {
        ::flock(stan().uchwytBlokady, LOCK_UN);
        ::close(stan().uchwytBlokady);
        stan().uchwytBlokady = -1;
    }
}

std::string pytanieOZapis(const std::optional<LockFile>& znaleziony, const std::string& nazwa, const std::string& tekst)
{
    const std::string w = "Wersja danych została zmieniona w między czasie, lub ktoś może edytować dane. Twoje dane "
                          "mogą zostać utracone, lub możesz nadpisać dane. ";
    const std::string q = "Czy chcesz nadpisać dane na serwerze swoimi danymi?";
    const std::string t = "Tak - dane na serwerze zostaną nadpisane, ale inna osoba pracująca równolegle na tych "
                          "danych może je nadpisać.";
    const std::string n = "Nie - dane na serwerze nie zostaną nadpisane, dane zmienione lokalnie zostaną utracone.";
    const std::string srodek = !znaleziony ? "Nie można ustalić, która wersja została otwarta ostatnio na serwerze."
                               : znaleziony->uszkodzony() ? opisUszkodzonejBlokady(nazwa, tekst)
                                                          : "Dane na serwerze są teraz otwarte na komputerze " +
                                                                znaleziony->host + ".\r\nDane zostały pobrane " +
                                                                czasKomputera(znaleziony->date, znaleziony->host);
    return w + "\r\n" + srodek + "\r\n\r\n" + q + "\r\n\r\n" + t + "\r\n" + n;
}

// The office archive recorded beside a copy, named as pelnaSciezkaZrodla names archives now (so a
// record an earlier version wrote through a linked folder still names the same archive).
std::optional<std::string> zrodloKopii(const std::string& kopia)
{
    auto z = KopiaRobocza::zrodlo(kopia);
    if (z && !z->empty()) *z = KatalogiProgramu::pelnaSciezkaZrodla(*z);
    return z;
}

// A reason ending with a full stop, for a message that goes on after it.
std::string zKropka(std::string powod)
{
    if (!powod.empty() && powod.back() != '.') powod += '.';
    return powod;
}

// The progress window of a check-out or a check-in (none without a window system): what is being
// done and how far. "Anuluj" is offered only while nothing is replaced yet.
class PostepBiura {
public:
    explicit PostepBiura(const std::string& tekst) : anuluj_(nowySygnal())
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
        okno_ = new OknoPostepu(PELNY, tekst, "Proszę czekać");
        okno_->setObjectName(QString::fromUtf8(Biuro::OKNO_POSTEPU));
        okno_->show();
        QCoreApplication::processEvents();
    }
    ~PostepBiura()
    {
        if (okno_) okno_->destroy();
    }
    PostepBiura(const PostepBiura&) = delete;
    PostepBiura& operator=(const PostepBiura&) = delete;

    // A new step: its text, and whether the user may still stop it.
    void krok(const std::string& tekst, bool anulowalny)
    {
        if (!okno_) return;
        okno_->ustawOpis(tekst);
        okno_->ustawAnuluj(anulowalny ? anuluj_ : nullptr);
        QCoreApplication::processEvents();
    }
    // How far the step is (its share of the bar, 0..1).
    void ile(double czesc)
    {
        if (!okno_) return;
        const int cel = static_cast<int>(std::clamp(czesc, 0.0, 1.0) * PELNY);
        while (okno_->wykonane() < cel)
            okno_->zrob();
        QCoreApplication::processEvents();
    }
    bool anulowano() const { return anuluj_->load(); }

private:
    static constexpr int PELNY = 100;
    SygnalAnulowania anuluj_;
    OknoPostepu* okno_ = nullptr; // deletes itself once destroyed
};

// The user stopped the reading of the archive: nothing was replaced.
struct Anulowano {};

// The archive read once, whole, off its disk or share into a local file, its print taken on the
// way: what the window describes, the company read, the print and the unpack all come from that
// one reading (a share's every read costs the transfer). Throws with the reason, or Anulowano.
struct OdczytArchiwum {
    std::string plik;
    std::string odcisk;
};

// A descriptor closed when it goes out of scope.
struct Uchwyt {
    int fd = -1;
    ~Uchwyt()
    {
        if (fd >= 0) ::close(fd);
    }
};

OdczytArchiwum czytajArchiwum(const std::string& archiwum, const QTemporaryDir& tmp, PostepBiura* postep)
{
    if (!tmp.isValid()) throw std::runtime_error("Nie można utworzyć folderu tymczasowego.");
    const auto nieMoznaCzytac = [&](int blad) {
        return std::runtime_error("Nie można odczytać archiwum \"" + archiwum + "\": " + opisBleduSystemu(blad) + ".");
    };
    OdczytArchiwum o{tmp.filePath("archiwum.zip").toStdString(), {}};
    const auto nieMoznaPisac = [&](int blad) {
        return std::runtime_error("Nie można zapisać pliku tymczasowego \"" + o.plik + "\": " + opisBleduSystemu(blad) +
                                  ".");
    };
    Uchwyt z{::open(archiwum.c_str(), O_RDONLY | O_CLOEXEC)};
    if (z.fd < 0) throw nieMoznaCzytac(errno);
    Uchwyt cel{::open(o.plik.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)};
    if (cel.fd < 0) throw nieMoznaPisac(errno);
    struct stat st {};
    const double rozmiar = ::fstat(z.fd, &st) == 0 && st.st_size > 0 ? static_cast<double>(st.st_size) : 1.0;
    QCryptographicHash h(QCryptographicHash::Sha256);
    std::vector<char> bufor(1 << 20);
    double przeczytane = 0;
    for (;;) {
        if (postep && postep->anulowano()) throw Anulowano{};
        const ssize_t n = ::read(z.fd, bufor.data(), bufor.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw nieMoznaCzytac(errno);
        if (n == 0) break;
        h.addData(QByteArrayView(bufor.data(), n));
        for (ssize_t zapisane = 0; zapisane < n;) {
            const ssize_t w = ::write(cel.fd, bufor.data() + zapisane, static_cast<std::size_t>(n - zapisane));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) throw nieMoznaPisac(w < 0 ? errno : EIO);
            zapisane += w;
        }
        przeczytane += static_cast<double>(n);
        if (postep) postep->ile(przeczytane / rozmiar);
    }
    o.odcisk = h.result().toHex().toStdString();
    return o;
}

// The SHA-256 of an archive's bytes; empty when the file cannot be read.
std::string odciskArchiwum(const std::string& plik)
{
    QFile f(QString::fromStdString(plik));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result().toHex().toStdString();
}

// What the archive's bytes are asked for: the print the working copy recorded (none: nothing
// asked), compared only when the companies read leave the question open.
struct PytanieOOdcisk {
    std::string odciskKopii;
    std::function<bool(const FirmaDanych&)> potrzebny;
    bool tenSam = false;    // the archive still holds the bytes the copy was unpacked from
    std::string teraz = {}; // the print of the archive as it stands ("" unknown, ODCISK_BRAKU none)
};

// The company the office archive holds as it is now (fetched from the FTP server for an FTP
// location), and whether it holds a year's data; none when, on a disk, it is no file yet (the
// write says why when something else stands in its place). Throws with the reason when it cannot
// be read. The archive is hashed only when the company read leaves it to its bytes.
// With a progress window, a disk's archive is read once into a local file (its print taken on the
// way) and looked at there; the user's "Anuluj" throws Anulowano.
FirmaDanych firmaArchiwum(const std::string& archiwum, PytanieOOdcisk* pytanie = nullptr, PostepBiura* postep = nullptr)
{
    const auto zPliku = [&](const std::string& plik, const std::string& odcisk = {}) {
        if (pytanie) pytanie->teraz = odcisk.empty() ? odciskArchiwum(plik) : odcisk;
        auto firma = FirmaWKopii::zArchiwumZLatami(plik);
        if (pytanie && !pytanie->odciskKopii.empty() && pytanie->potrzebny(firma))
            pytanie->tenSam = pytanie->teraz == pytanie->odciskKopii;
        return firma;
    };
    if (!ISFTP(archiwum)) {
        std::error_code ec;
        if (!fs::is_regular_file(archiwum, ec)) {
            if (pytanie && !istnieje(archiwum)) pytanie->teraz = ODCISK_BRAKU;
            return {};
        }
        if (!postep) return zPliku(archiwum);
        QTemporaryDir tmp;
        const auto o = czytajArchiwum(archiwum, tmp, postep);
        return zPliku(o.plik, o.odcisk);
    }
    QTemporaryDir tmp;
    if (!tmp.isValid()) throw std::runtime_error("Nie można utworzyć folderu tymczasowego.");
    const std::string plik = tmp.filePath("dane.zip").toStdString();
    FtpsClient klient(folderFtp(archiwum));
    if (!klient.download(nazwaPlikuFtp(archiwum), plik))
        throw std::runtime_error("Nie można pobrać archiwum z serwera FTP: " + klient.blad() + ".");
    return zPliku(plik);
}

fs::path folderBezSeparatora(std::string t)
{
    while (konczySieSeparatorem(t) && t.size() > 1)
        t.pop_back();
    return t;
}

// The working copy holds no file at all (folders alone, or nothing); false when it cannot be told.
bool bezDanych(const std::string& korzen)
{
    std::error_code ec;
    const fs::path folder = folderBezSeparatora(korzen);
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return false;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory(ec) || it->is_symlink(ec)) return false;
    return !ec;
}

// Why the working copy may not go back into the office archive: the archive's company is not
// proved by its NIP to be the copy's (another NIP, a NIP missing on either side, a company table
// that names none on either side), or the archive cannot be read; nullopt when it may (the same
// NIP on both sides, no archive file yet, or an archive without a NIP that still has the very
// bytes the copy was unpacked from, by this run or a killed one: a company whose data entry was
// not finished yet has no NIP, and its own archive must still take its work back).
std::optional<std::string> innaFirmaArchiwum(const std::string& zrodlo, const std::string& pelna,
                                             const std::string& korzen, std::string& odciskTeraz, PostepBiura* postep)
{
    FirmaDanych wArchiwum;
    // Only an archive that names no company by its NIP is left to its bytes.
    PytanieOOdcisk pytanie{KopiaRobocza::odcisk(korzen),
                           [](const FirmaDanych& a) { return a.firma ? !a.firma->maNip() : a.saLata; }};
    try {
        wArchiwum = firmaArchiwum(zrodlo, &pytanie, postep);
        odciskTeraz = pytanie.teraz;
    } catch (const std::exception& e) {
        return "Nie można zapisać danych firmy na serwerze. Nie można odczytać archiwum \"" + pelna +
               "\", aby sprawdzić, której firmy dane zawiera: " + zKropka(powodPlikow(e)) +
               " Dane pozostaną na komputerze i zostaną zaproponowane przy następnym otwarciu firmy.";
    }
    // No year's data in the archive (no archive yet, or one a run left without any year): no
    // company's data are there to lose.
    const auto& archiwum = wArchiwum.firma;
    if (!archiwum && !wArchiwum.saLata) return std::nullopt;
    const auto kopii = FirmaWKopii::zDanych(korzen, tekstBiura("KatalogDanych")).firma;
    if (kopii && archiwum && kopii->taSama(*archiwum)) return std::nullopt;
    // An archive that names no company by its NIP (a company whose data entry was not finished)
    // takes back the copy made from it, while it still has the very bytes unpacked.
    if (pytanie.tenSam) return std::nullopt;
    const std::string folder = folderBezSeparatora(korzen).string();
    const std::string naKomputerze =
        kopii ? "Na tym komputerze w folderze \"" + folder + "\" są dane firmy " + kopii->opis()
              : "Nie można ustalić, której firmy dane są na tym komputerze w folderze \"" + folder + "\"";
    // An archive whose company cannot be read may hold any company's data: it is not written over.
    if (!archiwum)
        return naKomputerze + ", a nie można ustalić, której firmy dane zawiera archiwum \"" + pelna +
               "\", więc dane nie zostały w nim zapisane. Dane pozostaną na komputerze.";
    if (kopii && !kopii->inna(*archiwum))
        return naKomputerze + ", a archiwum \"" + pelna + "\" zawiera dane firmy " + archiwum->opis() +
               "; bez numerów NIP obu firm nie można potwierdzić, że to ta sama firma, więc dane nie zostały w "
               "nim zapisane. Dane pozostaną na komputerze.";
    return naKomputerze + ", a archiwum \"" + pelna + "\" zawiera dane firmy " + archiwum->opis() +
           ", więc dane nie zostały w nim zapisane. Dane pozostaną na komputerze.";
}

// Packs the data root back: to a local archive in place (written beside it, tested and
// renamed by ZIP), or through a tested temporary archive uploaded to the FTPS server. The reason
// of a failure (a full disk named as such), or nullopt when the archive was written.
std::optional<std::string> zapiszZPowrotem(const std::string& zrodlo, const std::string& korzen,
                                           std::string& odciskZapisanego)
{
    try {
        // Tables a working copy keeps on the server go back with the rows the program shows.
        if (std::string blad = tabeleSerweraDoPlikow(); !blad.empty()) return blad;
        if (!ISFTP(zrodlo)) {
            ZIP(zrodlo, korzen, FormatArchiwum::Zip);
            odciskZapisanego = odciskArchiwum(zrodlo);
            return std::nullopt;
        }
        QTemporaryDir tmp;
        if (!tmp.isValid()) return "Nie można utworzyć folderu tymczasowego.";
        const std::string archiwum = tmp.filePath("dane.zip").toStdString();
        ZIP(archiwum, korzen, FormatArchiwum::Zip);
        odciskZapisanego = odciskArchiwum(archiwum);
        FtpsClient klient(folderFtp(zrodlo));
        if (!klient.upload(nazwaPlikuFtp(zrodlo), archiwum)) return "Nie można przesłać archiwum na serwer FTP.";
        return std::nullopt;
    } catch (const std::exception& e) {
        return zKropka(powodPlikow(e));
    }
}

// Who wrote the archive that stands now, and when, as the record of the last check-in says while
// it names this very archive; otherwise another computer (or a hand outside the program), at the
// time the disk gives the archive.
struct Zapisujacy {
    std::string kto;   // "na komputerze "B"" or "na innym komputerze"
    std::string data;  // "" unknown; in the program's date format
    std::string zegar; // whose clock the time is by
    // The time as every office message tells it: with its clock named.
    std::string kiedy() const { return data.empty() ? std::string() : data + " (" + zegar + ")"; }
};

Zapisujacy ktoZapisal(const std::string& archiwum, const std::string& odciskTeraz)
{
    if (const auto zapis = LockFile::load(sciezkaZapisu(archiwum));
        zapis && !zapis->odcisk.empty() && zapis->odcisk == odciskTeraz && !zapis->host.empty())
        return {"na komputerze \"" + zapis->host + "\"", dataKomputera(zapis->date), zegarKomputera(zapis->host)};
    Zapisujacy z{"na innym komputerze", {}, "czas zapisu pliku archiwum"};
    if (!ISFTP(archiwum)) {
        const QFileInfo info(QString::fromStdString(archiwum));
        if (info.exists()) z.data = dataICzas(info.lastModified());
    }
    return z;
}

// The archive as it stands at check-out (fetched once from an FTP server, for the window, its
// print and the unpack alike).
struct ArchiwumTeraz {
    std::string odcisk; // "" unknown, ODCISK_BRAKU when there is none
    std::string plik;   // a local file of it ("" none)
    std::string blad;   // why it could not be read ("" read, or none there)
};

// Read once (a disk's or share's archive into a local file, an FTP server's fetched), in the
// progress window; the user's "Anuluj" throws Anulowano.
ArchiwumTeraz archiwumTeraz(const std::string& archiwum, const QTemporaryDir& tmp, PostepBiura& postep)
{
    ArchiwumTeraz a;
    if (!ISFTP(archiwum)) {
        std::error_code ec;
        if (fs::is_regular_file(archiwum, ec)) {
            try {
                const auto o = czytajArchiwum(archiwum, tmp, &postep);
                a.plik = o.plik;
                a.odcisk = o.odcisk;
            } catch (const std::runtime_error& e) {
                a.blad = e.what();
            }
        } else if (!istnieje(archiwum)) {
            a.odcisk = ODCISK_BRAKU;
        }
        return a;
    }
    if (!tmp.isValid()) return a;
    const std::string plik = tmp.filePath("dane.zip").toStdString();
    FtpsClient klient(folderFtp(archiwum));
    if (klient.download(nazwaPlikuFtp(archiwum), plik)) {
        a.plik = plik;
        a.odcisk = odciskArchiwum(plik);
    } else if (klient.brakPliku()) {
        a.odcisk = ODCISK_BRAKU;
    } else {
        a.blad = "Nie można pobrać danych z serwera FTP: " + zKropka(klient.blad());
    }
    return a;
}

// Another computer checked the company in since the copy was taken from the archive: the copy
// recorded the print of what it came from, and the archive that stands now is another (an
// archive gone since holds nobody's work).
bool nowszeArchiwum(const std::string& odciskKopii, const std::string& odciskTeraz)
{
    return !odciskKopii.empty() && !odciskTeraz.empty() && odciskTeraz != ODCISK_BRAKU && odciskTeraz != odciskKopii;
}

// The number of files an archive holds (folder entries are those that other entries lie under);
// -1 when it cannot be read.
int plikiWArchiwum(const std::string& archiwum)
{
    try {
        const auto wpisy = TESTZIP(archiwum);
        int ile = 0;
        for (const auto& w : wpisy) {
            std::string folder = w;
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            folder += '/';
            const bool jestFolderem = std::any_of(wpisy.begin(), wpisy.end(), [&](const std::string& inny) {
                return inny.size() > folder.size() && inny.compare(0, folder.size(), folder) == 0;
            });
            if (!jestFolderem && !w.empty() && w.back() != '/') ++ile;
        }
        return ile;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

std::string Biuro::plikUstawienBiura(const std::string& katalogProgramu)
{
    return QDir(QString::fromStdString(katalogProgramu))
        .filePath("Rdzen/Biuro/Ustawienia/Ustawienia.ini")
        .toStdString();
}

void Biuro::odswiezSciezki()
{
    const std::string program = tekstBiura("KatalogProgramu");
    const std::string zrodlo = tekstBiura("gFirmaZrodlo");
    if (!jestZip(zrodlo)) {
        const std::string korzen = maSeparator(zrodlo) ? zrodlo : program + "/Biuro/" + zrodlo;
        ZmiennePubliczne::ustaw("KatalogKorzenia", zSeparatorem(korzen));
    }

    // The office settings are looked up with the core folder pointed at Rdzen/Biuro; the
    // core folder itself does not change.
    const Wartosc rdzen = ZmiennePubliczne::pobierz("KatalogRdzenia");
    ZmiennePubliczne::ustaw("KatalogRdzenia", program + "/Rdzen/Biuro/");
    std::string biuro = program + "/Biuro";
    bool lokalnaKopia = false;
    const std::string plik = plikUstawienBiura(program);
    IniFile ustawienia(plik);
    // Read through the door to settings files, whatever it is (a folder in its place too): one
    // that cannot be read is no office left at its defaults. The office folder it names is not
    // known, and the program's own folder is not taken for it.
    if (!ustawienia.load(plik) && !ustawienia.odmowa().empty()) {
        ZmiennePubliczne::ustaw("KatalogRdzenia", rdzen);
        BLADKRYTYCZNY(ustawienia.odmowa() +
                      "\r\n\r\nNie wiadomo, w którym folderze biuro przechowuje dane firm, więc żadna firma nie "
                      "zostanie otwarta. Popraw ten plik albo przywróć go z kopii i uruchom program ponownie. "
                      "Program zatrzymany.");
    }
    {
        const std::string zdalny = ustawienia.get("Inne", "ZdalnyKatalogDanych");
        if (ustawienia.get("Inne", "UzywajZdalnegoKatalogu") == "tak" && !zdalny.empty()) biuro = zdalny;
        lokalnaKopia = ustawienia.get("Inne", "PracujNaLokalnejKopiiDanych") == "tak";
    }
    ZmiennePubliczne::ustaw("KatalogRdzenia", rdzen);
    ZmiennePubliczne::ustaw("KatalogBiura", biuro);
    ZmiennePubliczne::ustaw("BiuroNaLokalnejKopiiDanych", lokalnaKopia);
}

void Biuro::checkOut(const std::string& zrodloTekst, bool mozeBycIstniejacaLokalna)
{
    ++checkOutBiura_;
    sladBiura("+Biuro():checkOut(\"" + bezHasla(zrodloTekst) + "\")");

    std::string zrodlo;
    for (char c : zrodloTekst)
        if (c != '"') zrodlo += c;
    const bool ftp = ISFTP(zrodlo);
    if (!ftp) {
        const auto malpa = zrodlo.find('@');
        if (malpa != std::string::npos) {
            stan().uzytkownik = zrodlo.substr(0, malpa);
            zrodlo = zrodlo.substr(malpa + 1);
            sladBiura("Użytkownik " + stan().uzytkownik);
        }
    }
    odswiezSciezki();
    const std::string program = tekstBiura("KatalogProgramu");
    const std::string biuro = tekstBiura("KatalogBiura");

    if (!jestZip(zrodlo)) {
        // A folder on a server cannot be worked on in place.
        const std::string nazwa = nazwaPliku(zrodlo);
        if (ftp || !nazwaDozwolona(nazwa)) BLADKRYTYCZNY("Program zatrzymany");
        const std::string folder = maSeparator(zrodlo) ? zrodlo : biuro + "/" + zrodlo;
        if (!QFileInfo(QString::fromStdString(folder)).isDir()) BLADKRYTYCZNY("Program zatrzymany");
        ZmiennePubliczne::ustaw("gFirmaZrodlo", folder);
        ZmiennePubliczne::ustaw("KatalogKorzenia", zSeparatorem(folder));
        ZmiennePubliczne::ustaw("gFirma", nazwa);
        if (odswiezanie()) odswiezanie()();
        return;
    }

    // The office folder the settings name, not reached (a network disk not connected, a name
    // mistyped): told with the folder and the file that names it, before anything is looked for
    // in it or a new company started there.
    if (!ftp && !maSeparator(zrodlo) && biuro != program + "/Biuro") {
        std::error_code ec;
        if (!fs::is_directory(biuro, ec))
            BLADKRYTYCZNY("Nie można otworzyć folderu biura \"" + biuro + "\" wskazanego w pliku ustawień \"" +
                          plikUstawienBiura(program) + "\"" +
                          (ec ? " (" + opisBleduSystemu(ec) + ")" : std::string(" (nie ma takiego folderu)")) +
                          ". Sprawdź, czy dysk z danymi biura jest dostępny, albo popraw folder w ustawieniach biura. "
                          "Program zatrzymany.");
    }
    const std::string plik = ftp ? nazwaPlikuFtp(zrodlo) : nazwaPliku(zrodlo);
    const std::string nazwa = plik.substr(0, plik.size() - 4);
    if (!nazwaDozwolona(nazwa) || nazwa.find_first_of("/\\") != std::string::npos) BLADKRYTYCZNY("Program zatrzymany");
    const std::string archiwum = maSeparator(zrodlo) ? zrodlo : biuro + "/" + zrodlo;
    const std::string pelna = KatalogiProgramu::pelnaSciezkaZrodla(archiwum);
    // The working copy is named by the company; a copy of that name that holds another office
    // archive's data (two clients of one name in two office folders) stays where it is, and this
    // archive gets a copy of its own, named also by the archive's path.
    const std::string kopiaNazwy = program + "/BiuroLokalne/" + nazwa;
    const std::string kopiaWlasna = kopiaWlasnaArchiwum(kopiaNazwy, pelna);
    std::string kopia = kopiaNazwy;
    // One copy of the program per archive on this computer, the archive known by its full path
    // (its office folder and name), never by the company's name alone: held before the lock file
    // is looked at, a second copy opening this archive while this one still checks out stops here
    // rather than at the question about this run's own lock, and one opening another office
    // folder's company of the same name goes on.
    auto zajecieArchiwum = KopiaRobocza::zajmij(kopiaWlasna);
    if (!zajecieArchiwum || KopiaRobocza::zajeta(kopiaWlasna))
        BLADKRYTYCZNY("Program jest już otwarty dla wybranej firmy");
    // The copy named by the company alone is held too while it is this archive's.
    auto zajecie = KopiaRobocza::zajmij(kopiaNazwy);
    const auto zapisane = zrodloKopii(kopiaNazwy);
    const bool wolne = zajecie && !KopiaRobocza::zajeta(kopiaNazwy);
    // A copy this archive got beside another's stays its copy, wherever the other has gone since.
    const bool wlasnaObok = zrodloKopii(kopiaWlasna) == pelna && kopiaNaDysku(kopiaWlasna);
    bool obok = false; // this archive's copy is not the one named by the company alone
    // The user hears whose copy stays, and that it waits for its own archive.
    const auto powiedzOObcej = [&] {
        POWIADOMIENIE("Na tym komputerze są dane firmy \"" + nazwa + "\" z archiwum \"" + *zapisane +
                      "\", które nie zostały w nim zapisane. Firma z archiwum \"" + pelna +
                      "\" zostanie otwarta z danych tego archiwum, a tamte dane zostaną zaproponowane przy "
                      "otwarciu firmy z archiwum \"" +
                      *zapisane + "\".");
    };
    if (wlasnaObok && !(zapisane && *zapisane == pelna && kopiaNaDysku(kopiaNazwy))) {
        obok = true;
        if (zapisane && *zapisane != pelna && kopiaNaDysku(kopiaNazwy)) powiedzOObcej();
    } else if (zapisane && *zapisane == pelna) {
        if (!wolne) BLADKRYTYCZNY("Program jest już otwarty dla wybranej firmy");
    } else if (zapisane) {
        // Another archive's copy (or the record a run of it left without a copy, which any
        // archive of the name may take over once no run holds it).
        if (!wolne || kopiaNaDysku(kopiaNazwy)) {
            obok = true;
            if (kopiaNaDysku(kopiaNazwy)) powiedzOObcej();
        }
    } else if (!wolne) {
        // Held by a run that has not recorded its archive yet: another archive's (a run of this
        // one would hold this archive's hold), so this archive gets a copy of its own.
        obok = true;
    } else if (kopiaNaDysku(kopiaNazwy)) {
        // A copy that records no archive: whose data it holds is the user's to say.
        std::string znane = "liczba plików: " + std::to_string(liczbaPlikowDanych(kopiaNazwy));
        const std::string data = dataNajnowszegoPliku(kopiaNazwy);
        if (!data.empty()) znane += ", dane z: " + data;
        obok = !PYTANIEDOMYSLNIENIE(
            "Na tym komputerze odnaleziono dane firmy \"" + nazwa + "\" w folderze \"" + kopiaNazwy + "\" (" + znane +
            "), ale nie wiadomo, z którego archiwum pochodzą.\r\nCzy są to dane firmy z archiwum \"" + pelna +
            "\"?\r\n\r\nTak - dane zostaną użyte dla tego archiwum.\r\nNie - dane pozostaną na komputerze bez zmian, a "
            "firma zostanie otwarta z danych archiwum.");
    }
    if (obok) {
        // The archive's own copy: its hold is the archive's, held above.
        zajecie = std::move(zajecieArchiwum);
        zajecieArchiwum.reset();
        kopia = kopiaWlasna;
        if (const auto jej = zrodloKopii(kopia); jej && *jej != pelna)
            BLADKRYTYCZNY("Dane firmy \"" + nazwa + "\" na tym komputerze w folderze \"" + kopia +
                          "\" pochodzą z archiwum \"" + *jej + "\". Program zatrzymany.");
    }
    stan().zajecie = std::move(zajecie);
    stan().zajecieArchiwum = std::move(zajecieArchiwum);
    // A check-out killed while swapping in the server's data is completed before the copy is
    // looked at: it is then the new data, whole.
    try {
        KopiaRobocza::dokonczZamiane(kopia);
    } catch (const std::exception& blad) {
        stan().rozpakowanieNieudane = true;
        BLADKRYTYCZNY("Nie można dokończyć przerwanego pobierania danych firmy \"" + nazwa + "\". " +
                      powodPlikow(blad));
    }
    // A copy kept on this computer goes on as this archive's data, or is replaced by them, only
    // while it holds this archive's company (two names alike prove none; the NIP of both does):
    // neither company's data are ever lost to the other's.
    // (A server's archive is read at check-in, before anything goes back; one that cannot be read
    // is told when it is unpacked.)
    // Short of a NIP on either side, an archive that still holds the very bytes the copy was
    // unpacked from is the copy's own (a company whose data entry is not finished has none yet).
    if (!ftp && QFileInfo(QString::fromStdString(kopia)).isDir()) {
        const auto wKopii = FirmaWKopii::zDanych(kopia, {}).firma;
        std::optional<FirmaWKopii> wArchiwum;
        PytanieOOdcisk pytanie{zrodloKopii(kopia) == pelna ? KopiaRobocza::odcisk(kopia) : std::string(),
                               [&](const FirmaDanych& a) {
                                   return wKopii && a.firma && !wKopii->taSama(*a.firma) && !wKopii->inna(*a.firma);
                               }};
        try {
            wArchiwum = firmaArchiwum(archiwum, &pytanie).firma;
        } catch (const std::exception&) {
        }
        if (wArchiwum && wKopii && !wKopii->taSama(*wArchiwum) && !pytanie.tenSam)
            BLADKRYTYCZNY("Na tym komputerze w folderze \"" + kopia + "\" są dane firmy " + wKopii->opis() +
                          ", a archiwum \"" + pelna + "\" zawiera dane firmy " + wArchiwum->opis() +
                          ". Dane pozostaną bez zmian. Program zatrzymany.");
    }
    // From here on the copy is this archive's, whatever the run does with it.
    try {
        KopiaRobocza::zapiszZrodlo(kopia, pelna);
    } catch (const std::exception& blad) {
        BLADKRYTYCZNY(powodPlikow(blad) + " Program zatrzymany.");
    }

    const std::string blokada = sciezkaBlokady(archiwum);

    // The lock is taken only where none stands; one that stands is asked about, and replaced only
    // while it is still the lock asked about: of two computers opening the company at once, or
    // both answering "Tak" about one left lock, exactly one gets it.
    LockFile nasz = LockFile::nowy();
    auto wziecie = nasz.wez(blokada);
    if (wziecie.wynik == LockFile::Wziecie::Wynik::Zajety) {
        stan().lock = wziecie.posiadacz;
        // A lock that names no computer is named as damaged, and taken over only with the same answer.
        const std::string pytanie =
            (wziecie.posiadacz->uszkodzony()
                 ? opisUszkodzonejBlokady(nazwa, wziecie.tekst, blokada) +
                       "\r\nJeżeli dane firmy są otwarte na innym komputerze, dane tam wprowadzone, a nie "
                       "zatwierdzone mogą zostać utracone."
                 : "Dane firmy \"" + nazwa + "\" zostały już otwarte na komputerze \"" + wziecie.posiadacz->host +
                       "\".\r\nDane wprowadzone na innym komputerze, a nie zatwierdzone mogą zostać utracone.") +
            "\r\nCzy mimo to chcesz otworzyć firmę?";
        // Unanswered, the question says no: the company stays with the computer that has it.
        if (!PYTANIENACZAS(pytanie, CZAS_PYTANIA_O_BLOKADE)) BLADKRYTYCZNY("Program zatrzymany");
        wziecie = nasz.zastap(blokada, wziecie.tekst);
        if (wziecie.wynik == LockFile::Wziecie::Wynik::Zajety) {
            const auto& jej = *wziecie.posiadacz;
            if (jej.uszkodzony())
                BLADKRYTYCZNY("Plik blokady danych firmy \"" + nazwa + "\" został w międzyczasie zmieniony. " +
                              opisUszkodzonejBlokady(nazwa, wziecie.tekst, blokada) + " Program zatrzymany.");
            BLADKRYTYCZNY("Dane firmy \"" + nazwa + "\" zostały w międzyczasie otwarte na komputerze \"" + jej.host +
                          "\" dnia " + czasKomputera(jej.date, jej.host) + ". Program zatrzymany.");
        }
    }
    if (wziecie.wynik != LockFile::Wziecie::Wynik::Wziety)
        BLADKRYTYCZNY("Nie można oznaczyć danych firmy \"" + nazwa +
                      "\" jako otwartych na tym komputerze: " + zKropka(wziecie.blad) + " Program zatrzymany.");
    stan().lock = nasz;
    // From here on a check-out refused for an error gives its lock back first: the company is not
    // open on this computer, and nobody, this computer included, is to be told it is.
    const auto przerwij = [&blokada](const std::string& tekst) {
        zwolnijBlokade();
        if (stan().lock && stan().lock->obowiazuje(blokada)) stan().lock->oddaj(blokada);
        BLADKRYTYCZNY(tekst);
    };
    // The company is this run's now: the temporary archive a check-in killed while it packed
    // left beside the archive goes (one a live writer holds stays).
    if (!ftp) usunPorzuconyZapis(archiwum);
    zwolnijBlokade();
    if (!ftp) {
        const int fd = ::open(blokada.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            stan().uchwytBlokady = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    ZmiennePubliczne::ustaw("gFirmaZrodlo", archiwum);

    bool rozpakowac = true;
    // The archive as it stands under this run's lock, read once: what the copy is compared with,
    // what the window describes, what is unpacked. Until it is unpacked nothing is replaced, so
    // the user may stop the reading; the lock this run took then goes with it.
    QTemporaryDir pobrane;
    std::optional<ArchiwumTeraz> teraz;
    {
        PostepBiura postep("Odczytywanie danych firmy \"" + nazwa + "\" z serwera");
        postep.krok("Odczytywanie danych firmy \"" + nazwa + "\" z serwera", !ftp);
        try {
            teraz = archiwumTeraz(archiwum, pobrane, postep);
        } catch (const Anulowano&) {
            przerwij("Odczytywanie danych firmy \"" + nazwa +
                     "\" zostało przerwane. Dane na tym komputerze pozostały bez zmian. Program zatrzymany.");
        }
    }
    // The local work that the server's newer data replace is kept in this folder.
    std::string odlozona;
    if (QFileInfo(QString::fromStdString(kopia)).isDir()) {
        // Another computer checked in since the copy was taken: its work is in the archive only.
        const bool nowsze = nowszeArchiwum(KopiaRobocza::odcisk(kopia), teraz->odcisk);
        const Zapisujacy kto = nowsze ? ktoZapisal(archiwum, teraz->odcisk) : Zapisujacy{};
        // With "-i" the copy is used without asking only while nobody wrote the archive since.
        std::string wybor = "L";
        bool okno = !mozeBycIstniejacaLokalna;
        for (;;) {
            if (okno) {
                OpisDanychLokalnych opis;
                opis.przyciskiWypelniajaKolumne = true;
                opis.naglowek = {"Na lokalnym komputerze odnaleziono dane firmy \"" + nazwa + "\",",
                                 "które nie zostały przesłane na serwer. ",
                                 "Mogło tak się stać jeżeli program nie został prawidłowo zamknięty,",
                                 "lub wystąpił problem w trakcie przesyłania danych na serwer."};
                if (nowsze) {
                    opis.naglowek[2] = "Od ich pobrania dane na serwerze zapisano " + kto.kto + ",";
                    opis.naglowek[3] = (kto.data.empty() ? std::string() : "dnia " + kto.kiedy() + ", ") +
                                       "a dane lokalne nie zawierają tych zmian.";
                }
                opis.kolumny[0] = {"Wgraj dane z serwera", "nadpisując dane lokalne"};
                // The server's side as it stands (an FTP server's archive was fetched above).
                if (!teraz->plik.empty()) {
                    if (const int ile = plikiWArchiwum(teraz->plik); ile >= 0)
                        opis.kolumny[0].push_back("Liczba plików: " + std::to_string(ile));
                    // One time of the server's data in the whole window: the one the header names, by
                    // the clock that wrote it.
                    const Zapisujacy z = nowsze ? kto : ktoZapisal(archiwum, teraz->odcisk);
                    if (!z.data.empty()) {
                        opis.kolumny[0].push_back("Dane z: " + z.data);
                        opis.kolumny[0].push_back("(" + z.zegar + ")");
                    }
                }
                opis.kolumny[1] = {"Pracuj na danych lokalnych", "i zignoruj dane z serwera",
                                   "Liczba plików: " + std::to_string(liczbaPlikowDanych(kopia))};
                const std::string data = dataNajnowszegoPliku(kopia);
                if (!data.empty()) opis.kolumny[1].push_back("Dane z: " + data);
                opis.niekompletne = !QFileInfo(QString::fromStdString(kopia + "/Tabele")).isDir();
                if (opis.niekompletne) {
                    opis.kolumny[1].push_back("Dane lokalne najprawdopodobniej");
                    opis.kolumny[1].push_back("są niekompletne");
                }
                opis.kolumny[2] = {"Jeśli nie jesteś pewien", "skontaktuj się z administratorem",
                                   "lub pomocą techniczną"};
                wybor = OknoDanychLokalnych::pokaz(opis);
            }
            okno = true;
            if (wybor == "S") {
                // The local work that is not in the archive is kept beside, never lost unasked.
                if (nowsze)
                    odlozona = program + "/BiuroZachowane/" + nazwa + " " +
                               QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss").toStdString();
                break;
            }
            // Stopped by the user with local data here that are not in the archive: this run's lock
            // stays, so that the next start, here or elsewhere, asks about it.
            if (wybor != "L") BLADKRYTYCZNY("Program zatrzymany");
            if (nowsze) {
                // The newer archive goes only by an explicit choice that names what is lost.
                const std::string kiedy = kto.data.empty() ? std::string() : " dnia " + kto.kiedy();
                if (!PYTANIEDOMYSLNIENIE(
                        "Dane firmy \"" + nazwa + "\" na serwerze zapisano " + kto.kto + kiedy +
                        ", po pobraniu danych lokalnych na ten komputer.\r\nDane lokalne nie zawierają tych zmian: "
                        "przy zamknięciu programu zastąpią one dane na serwerze, a zmiany zapisane " +
                        kto.kto +
                        " zostaną utracone.\r\n\r\nCzy mimo to chcesz pracować na danych lokalnych?\r\n\r\n"
                        "Tak - praca na danych lokalnych, zmiany zapisane " +
                        kto.kto + " zostaną utracone.\r\nNie - powrót do wyboru danych."))
                    continue;
                // Chosen: the copy now goes back over the archive as it stands.
                try {
                    KopiaRobocza::zapiszZrodlo(kopia, pelna, teraz->odcisk);
                } catch (const std::exception& blad) {
                    przerwij(powodPlikow(blad) + " Program zatrzymany.");
                }
            }
            rozpakowac = false;
            break;
        }
    }

    if (rozpakowac) {
        if (ftp && teraz->plik.empty()) przerwij("Nie można pobrać danych z serwera FTP");
        if (!odlozona.empty()) {
            try {
                KopiaRobocza::odloz(kopia, odlozona);
            } catch (const std::exception& blad) {
                przerwij("Nie można zachować danych lokalnych firmy \"" + nazwa + "\". " + powodPlikow(blad) +
                         " Dane pozostaną bez zmian. Program zatrzymany.");
            }
        }
        // A company whose archive does not exist yet starts in an empty working copy; its
        // archive is made at check-in.
        const bool brakArchiwum = !ftp && teraz->odcisk == ODCISK_BRAKU;
        // The copy folder is made only here or by a whole unpack: a run killed on the way leaves
        // no empty copy that a later run could take for the company's data.
        std::error_code e;
        if (brakArchiwum) fs::create_directories(kopia, e);
        PostepBiura postep("Rozpakowywanie danych firmy \"" + nazwa + "\"");
        try {
            if (!brakArchiwum) {
                if (teraz->plik.empty())
                    throw std::runtime_error(teraz->blad.empty() ? "Archiwum \"" + archiwum + "\" nie jest plikiem."
                                                                 : teraz->blad);
                // The very bytes read above, with the print taken as they were read.
                KopiaRobocza::rozpakuj(teraz->plik, kopia, teraz->odcisk);
            } else {
                // It came from no archive: one another computer writes meanwhile is newer.
                KopiaRobocza::zapiszZrodlo(kopia, pelna, ODCISK_BRAKU);
            }
            // Under the office's lock: this folder is the archive's own data root, so a company
            // kept on an SQL server is the same company at every check-out of its archive.
            zapiszArchiwumKorzeniaSql(kopia, pelna);
        } catch (const std::exception& blad) {
            // The working copy is not the company's data: nothing is packed back at the end.
            stan().rozpakowanieNieudane = true;
            przerwij("Nie można rozpakować danych firmy \"" + nazwa + "\". " + powodPlikow(blad));
        }
        if (!odlozona.empty())
            POWIADOMIENIE("Dane firmy \"" + nazwa +
                          "\", które były na tym komputerze, zostały zachowane w folderze \"" + odlozona + "\".");
    }
    ZmiennePubliczne::ustaw("KatalogKorzenia", zSeparatorem(kopia));
    ZmiennePubliczne::ustaw("gFirma", nazwa);
    if (odswiezanie()) odswiezanie()();
}

void Biuro::checkIn()
{
    if (ZmiennePubliczne::pobierz("lPominCheckInFirmy").jakoLogiczna()) return;
    ++checkInBiura_;
    const std::string zrodlo = tekstBiura("gFirmaZrodlo");
    if (zrodlo.empty() || !jestZip(zrodlo) || stan().rozpakowanieNieudane) return;
    // A copy is written only into the archive whose data it holds.
    const std::string pelna = KatalogiProgramu::pelnaSciezkaZrodla(zrodlo);
    const auto zapisane = zrodloKopii(tekstBiura("KatalogKorzenia"));
    if (!zapisane) {
        NIEPOWODZENIE("Nie wiadomo, z którego archiwum pochodzą dane firmy na tym komputerze, więc nie zostały "
                      "zapisane w archiwum \"" +
                      pelna + "\". Dane pozostaną na komputerze.");
        return;
    }
    if (*zapisane != pelna) {
        NIEPOWODZENIE("Dane firmy na tym komputerze pochodzą z archiwum \"" + *zapisane +
                      "\", więc nie zostały zapisane w archiwum \"" + pelna + "\". Dane pozostaną na komputerze.");
        return;
    }
    // A copy whose swap is under way holds no one version of the data to write back.
    if (!KopiaRobocza::cala(tekstBiura("KatalogKorzenia"))) {
        NIEPOWODZENIE("Dane firmy na tym komputerze nie są kompletne, więc nie zostały zapisane na serwerze. Dane "
                      "pozostaną na komputerze.");
        return;
    }

    // A new company left as it started holds nothing to keep: an archive of nothing is no archive
    // a check-out could read. None is made; the next start begins the company again.
    if (bezDanych(tekstBiura("KatalogKorzenia"))) {
        const std::string korzen = tekstBiura("KatalogKorzenia");
        zwolnijBlokade();
        TabelaDbf::zamknijNieuzywane();
        KopiaRobocza::usun(korzen);
        const std::string blokada = sciezkaBlokady(zrodlo);
        if (stan().lock && stan().lock->obowiazuje(blokada)) stan().lock->oddaj(blokada);
        POWIADOMIENIE("Firma \"" + tekstBiura("gFirma") + "\" nie zawiera jeszcze żadnych danych, więc nie utworzono jej "
                      "archiwum \"" + pelna + "\". Przy następnym otwarciu firma zostanie rozpoczęta od nowa.");
        return;
    }

    // Each step in the window; the user may stop while the archive is only read.
    std::optional<PostepBiura> postep;
    postep.emplace("Trwa przesyłanie danych na serwer");
    postep->krok("Trwa przesyłanie danych na serwer\nSprawdzanie danych firmy na serwerze", true);
    // The record beside the copy names the archive; whose data each holds is read from the data.
    const std::string korzen = tekstBiura("KatalogKorzenia");
    const std::string folderKopii = folderBezSeparatora(korzen).string();
    std::string odciskTeraz;
    try {
        if (const auto powod = innaFirmaArchiwum(zrodlo, pelna, korzen, odciskTeraz, &*postep)) {
            postep.reset();
            NIEPOWODZENIE(*powod);
            return;
        }
    } catch (const Anulowano&) {
        postep.reset();
        NIEPOWODZENIE("Przesyłanie danych firmy na serwer zostało przerwane; dane na serwerze pozostały bez zmian. "
                      "Dane pozostaną na komputerze w folderze \"" +
                      folderKopii + "\" i zostaną zaproponowane przy następnym otwarciu firmy.");
        return;
    }
    postep->krok("Trwa przesyłanie danych na serwer", false);
    zwolnijBlokade();

    const std::string blokada = sciezkaBlokady(zrodlo);
    const std::string nazwa = tekstBiura("gFirma");
    const std::string folder = folderBezSeparatora(korzen).string();
    bool zapisac = false;
    if (nowszeArchiwum(KopiaRobocza::odcisk(korzen), odciskTeraz)) {
        // Another computer checked in since this copy was taken: its work would be lost, so the
        // copy goes over it only by a choice that says so, and otherwise stays on this computer.
        const Zapisujacy kto = ktoZapisal(zrodlo, odciskTeraz);
        zapisac = PYTANIEDOMYSLNIENIE(
            "Dane firmy \"" + nazwa + "\" na serwerze zapisano " + kto.kto +
            (kto.data.empty() ? std::string() : " dnia " + kto.kiedy()) +
            ", po pobraniu ich na ten komputer, więc dane z tego komputera nie zawierają tych zmian.\r\n\r\nCzy "
            "chcesz nadpisać dane na serwerze swoimi danymi?\r\n\r\nTak - dane na serwerze zostaną zastąpione "
            "danymi z tego komputera, a zmiany zapisane " +
            kto.kto +
            " zostaną utracone.\r\nNie - dane na serwerze pozostaną bez zmian, a dane z tego komputera "
            "pozostaną w folderze \"" +
            folder + "\" i zostaną zaproponowane przy następnym otwarciu firmy.");
        if (!zapisac) {
            if (stan().lock && stan().lock->obowiazuje(blokada)) stan().lock->oddaj(blokada);
            postep.reset();
            return;
        }
    } else {
        // The lock is read right before the archive is written: only this run's own lock lets it
        // write without asking.
        const auto tekstBlokady = LockFile::czytaj(blokada);
        const std::optional<LockFile> znaleziony =
            tekstBlokady ? LockFile::zTekstu(*tekstBlokady) : std::optional<LockFile>();
        const bool nasz =
            znaleziony && stan().lock && !znaleziony->uszkodzony() && znaleziony->uuid == stan().lock->uuid;
        zapisac = nasz || PYTANIE(pytanieOZapis(znaleziony, nazwa, tekstBlokady.value_or("")));
    }

    std::string odciskZapisanego;
    if (const auto powod = zapisac ? zapiszZPowrotem(zrodlo, korzen, odciskZapisanego) : std::nullopt) {
        postep.reset();
        NIEPOWODZENIE("Nie można zapisać danych firmy na serwerze. " + *powod +
                      " Dane pozostaną na komputerze i zostaną zaproponowane przy następnym otwarciu firmy.");
        return;
    }
    if (zapisac && !odciskZapisanego.empty()) {
        // Who wrote the archive, for a computer whose older copy meets it later; and the copy,
        // should this run be killed before it is removed, knows the archive for its own.
        LockFile zapis = stan().lock ? *stan().lock : LockFile::nowy();
        zapis.date = QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm:ss").toStdString();
        zapis.odcisk = odciskZapisanego;
        zapis.save(sciezkaZapisu(zrodlo));
        try {
            KopiaRobocza::zapiszZrodlo(korzen, pelna, odciskZapisanego);
        } catch (const std::exception&) {
        }
    }
    TabelaDbf::zamknijNieuzywane();
    KopiaRobocza::usun(korzen);
    // Only this run's own lock is given back, as it stands when it goes: another computer's lock
    // belongs to the run that holds the company now.
    if (stan().lock && stan().lock->obowiazuje(blokada)) stan().lock->oddaj(blokada);
    postep.reset();
}

void Biuro::zachowajInformacje()
{
    if (tekstBiura("gFirma").empty()) return;
    ++informacje_;
    const std::string zrodlo = tekstBiura("gFirmaZrodlo");
    if (ISFTP(zrodlo)) return;
    FirmaWBiurzeInfo info(zrodlo);
    info.przeczytajZKatalogu();
    info.zapisz();
}

void Biuro::ustawOdswiezanieSciezek(std::function<void()> odswiez)
{
    odswiezanie() = std::move(odswiez);
}

const std::optional<LockFile>& Biuro::oLockFile()
{
    return stan().lock;
}
bool Biuro::trzymaBlokade()
{
    return stan().uchwytBlokady >= 0;
}
const std::string& Biuro::uzytkownik()
{
    return stan().uzytkownik;
}

int Biuro::ileCheckOut()
{
    return checkOutBiura_;
}
int Biuro::ileCheckIn()
{
    return checkInBiura_;
}
int Biuro::ileZachowanInformacji()
{
    return informacje_;
}

void Biuro::resetuj()
{
    checkOutBiura_ = 0;
    checkInBiura_ = 0;
    informacje_ = 0;
    zwolnijBlokade();
    stan() = Stan{};
}

} // namespace jx
