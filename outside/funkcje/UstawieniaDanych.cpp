#include "UstawieniaDanych.h"

#include "KodowanieZnakow.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jx {

namespace {

// What a settings file may hold at most (anything longer is no settings file of this program).
constexpr std::size_t kNajwiecej = std::size_t{4} << 20;

// The file's bytes in a private folder of the system's temporary folder, where the settings
// store may open, lock and rewrite it by name.
class KopiaUstawien {
public:
    explicit KopiaUstawien(const std::string& tresc)
    {
        if (!folder_.isValid()) return;
        sciezka_ = folder_.filePath(QStringLiteral("ustawienia.ini"));
        QFile f(sciezka_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        gotowa_ = f.write(tresc.data(), static_cast<qint64>(tresc.size())) == static_cast<qint64>(tresc.size());
    }
    bool gotowa() const { return gotowa_; }
    const QString& sciezka() const { return sciezka_; }
    std::string tresc() const
    {
        QFile f(sciezka_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }

private:
    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/jx-ustawienia-XXXXXX")};
    QString sciezka_;
    bool gotowa_ = false;
};

} // namespace

namespace {

std::atomic<std::uint64_t> gOdczyty{0};

// The bytes of a settings file as any editor of an office leaves them, in the one form the readers
// parse: no byte-order mark, "\n" line ends, UTF-8 (a file in CP1250 or CP852 read line by line
// in its code page).
std::string tekstUstawien(std::string bajty)
{
    if (bajty.rfind("\xEF\xBB\xBF", 0) == 0) bajty.erase(0, 3);
    bool wCp1250 = false;
    const std::string utf8 = KodowanieZnakow::tekstPlikuUstawien(bajty, wCp1250);
    std::string tekst;
    tekst.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // CR LF and a lone CR (an old editor's line end) alike end a line.
        if (utf8[i] == '\r') {
            tekst += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            continue;
        }
        tekst += utf8[i];
    }
    return tekst;
}

// The text as the settings store parses it: a "#" comment, which the store does not know, made
// a ";" one.
std::string dlaMagazynuUstawien(const std::string& tekst)
{
    std::string wynik = tekst;
    for (std::size_t p = 0; p < wynik.size();) {
        const auto poczatek = wynik.find_first_not_of(" \t", p);
        if (poczatek != std::string::npos && wynik[poczatek] == '#') wynik[poczatek] = ';';
        const auto k = wynik.find('\n', p);
        if (k == std::string::npos) break;
        p = k + 1;
    }
    return wynik;
}


// The file's values parsed from its bytes, without memory; przeczytany tells whether the file was
// read whole (what failed to be read, lacking a descriptor, say, is not what the file holds).
// tresc, when given, gets the bytes the values come from.
UstawieniaPliku czytajZPliku(const std::filesystem::path& plik, bool& przeczytany, std::string* tresc = nullptr)
{
    przeczytany = false;
    UstawieniaPliku w;
    PlikUstawien bajty = czytajPlikUstawien(plik);
    w.jest = bajty.jest;
    w.odmowa = bajty.odmowa;
    if (w.odmowiony()) return w;
    if (const std::string postac = bladPostaciUstawien(bajty.tresc); !postac.empty()) {
        w.odmowa = odmowaPlikuUstawien(plik, "jest uszkodzony: " + postac);
        return w;
    }
    bajty.tresc = dlaMagazynuUstawien(bajty.tresc);
    if (tresc) *tresc = bajty.tresc;
    bool uszkodzony = false;
    const auto wczytaj = [&w, &uszkodzony](const QString& sciezka) {
        const QSettings s(sciezka, QSettings::IniFormat);
        for (const QString& k : s.allKeys())
            w.wartosci.insert(k, s.value(k));
        uszkodzony = s.status() != QSettings::NoError;
    };
    const auto sprawdz = [&] {
        if (!uszkodzony) return;
        w.wartosci.clear();
        w.odmowa = odmowaPlikuUstawien(plik, "jest uszkodzony: nie ma postaci pliku ustawień");
    };
    if (bajty.tresc.empty()) {
        przeczytany = true;
        return w;
    }
    ++gOdczyty;
    // Read from an anonymous file in memory: a full temporary folder must not make the settings
    // look empty (Sql.ini read as empty would take the server's tables for the files' tables).
    const int fd = ::memfd_create("jx-ustawienia", MFD_CLOEXEC);
    if (fd >= 0) {
        const bool zapisane =
            ::write(fd, bajty.tresc.data(), bajty.tresc.size()) == static_cast<ssize_t>(bajty.tresc.size());
        // The settings store keeps what it parsed by the file's name and reads it again only when
        // the size or the modification time (in ms) differs; the descriptor's number, and so the
        // name, is used again by the next read. A time of its own for each read: another file of
        // the same size is never taken for this one's parse.
        static std::atomic<std::int64_t> odczyt{0};
        const timespec czas[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(1'000'000'000 + ++odczyt), 0}};
        const bool oznaczone = zapisane && ::futimens(fd, czas) == 0;
        if (oznaczone) wczytaj(QStringLiteral("/proc/self/fd/") + QString::number(fd));
        ::close(fd);
        if (oznaczone) {
            przeczytany = true;
            sprawdz();
            return w;
        }
    }
    const KopiaUstawien kopia(bajty.tresc);
    if (!kopia.gotowa()) {
        w.odmowa = odmowaPlikuUstawien(plik, "nie można go przygotować do odczytu w folderze tymczasowym");
        return w;
    }
    wczytaj(kopia.sciezka());
    przeczytany = true;
    sprawdz();
    return w;
}

// A file written by hand may name a section or a key in another letter case than the program
// ("[sql]", "FIRMAID"); it is read so, and a change keeps one name for each: the program's. The
// file's keys of a section the change wrote to go under the section's name as the change wrote
// it, and a key the change wrote replaces the file's one of the same name in another case.
void pogodzWielkoscLiter(QSettings& s, const QVariantMap& przed)
{
    const auto sekcja = [](const QString& k) { return k.contains('/') ? k.section('/', 0, 0) : QString(); };
    QStringList zapisane;
    QMap<QString, QString> sekcje; // by the lower-case name, as the change wrote it
    for (const QString& k : s.allKeys())
        if (!przed.contains(k) || przed.value(k) != s.value(k)) {
            zapisane.push_back(k);
            if (const QString n = sekcja(k); !n.isEmpty()) sekcje.insert(n.toLower(), n);
        }
    for (auto it = przed.cbegin(); it != przed.cend(); ++it) {
        const QString& k = it.key();
        if (!s.contains(k) || zapisane.contains(k)) continue;
        QString nowy = k;
        if (const QString n = sekcja(k); !n.isEmpty() && sekcje.contains(n.toLower()))
            nowy = sekcje.value(n.toLower()) + k.mid(n.size());
        const bool zastapiony = std::any_of(zapisane.cbegin(), zapisane.cend(), [&](const QString& z) {
            return z.compare(nowy, Qt::CaseInsensitive) == 0;
        });
        if (!zastapiony && nowy == k) continue;
        const QVariant wartosc = s.value(k);
        s.remove(k);
        if (!zastapiony) s.setValue(nowy, wartosc);
    }
}

// What tells one state of a file from another without reading it: a change in place moves its
// times (the change time even when the modification time is set back), a file put in its place
// has another inode (or, reusing a freed one, other times).
struct Tozsamosc {
    dev_t urzadzenie = 0;
    ino_t wezel = 0;
    mode_t tryb = 0;
    off_t rozmiar = 0;
    std::int64_t zmieniony = 0, zmienionyStan = 0; // st_mtim, st_ctim in ns
    bool operator==(const Tozsamosc&) const = default;
};

std::int64_t wNs(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Zapamietane {
    Tozsamosc tozsamosc;
    UstawieniaPliku wartosci;
};

std::mutex gBlokadaPamieci;
std::unordered_map<std::string, Zapamietane> gPamiec;

void zapomnij(const std::filesystem::path& plik)
{
    std::lock_guard l(gBlokadaPamieci);
    gPamiec.erase(plik.string());
}

} // namespace

std::uint64_t liczbaOdczytowUstawien()
{
    return gOdczyty.load();
}

namespace {

// The file's bytes as they stand, or why they cannot be read (the refusals every settings file
// shares: a link, a folder or a special file in its place, no right to read it, a failed read,
// too long).
PlikUstawien czytajBajty(const std::filesystem::path& plik)
{
    PlikUstawien w;
    const auto odmow = [&](const std::string& powod) {
        w.odmowa = odmowaPlikuUstawien(plik, powod);
        w.tresc.clear();
        return w;
    };
    // The file itself, not what a link in its place leads to: a link is another file.
    struct stat st {};
    if (::lstat(plik.c_str(), &st) != 0) {
        const int blad = errno;
        if (blad == ENOENT) return w; // no such file: nothing to read
        w.jest = true;
        return odmow(opisBleduSystemu(blad));
    }
    w.jest = true;
    if (S_ISLNK(st.st_mode)) return odmow("w miejscu pliku jest dowiązanie symboliczne");
    if (S_ISDIR(st.st_mode)) return odmow("w miejscu pliku jest folder");
    if (!S_ISREG(st.st_mode)) return odmow("w miejscu pliku jest plik specjalny");
    const int fd = otworzPlikDanych(plik, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        const int blad = errno;
        return odmow(powodOtwarciaPlikuDanych(plik, blad));
    }
    struct stat otwarty {};
    if (::fstat(fd, &otwarty) != 0 || !S_ISREG(otwarty.st_mode)) {
        ::close(fd);
        return odmow("w miejscu pliku nie ma zwykłego pliku");
    }
    // One byte more than a settings file may hold tells one that is too long from one that fits.
    w.tresc.resize(kNajwiecej + 1);
    std::size_t ile = 0;
    int blad = 0;
    while (ile < w.tresc.size()) {
        const ssize_t n = ::pread(fd, w.tresc.data() + ile, w.tresc.size() - ile, static_cast<off_t>(ile));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) blad = errno;
        if (n <= 0) break;
        ile += static_cast<std::size_t>(n);
    }
    ::close(fd);
    w.tresc.resize(ile);
    if (blad != 0) return odmow(opisBleduSystemu(blad));
    if (ile > kNajwiecej) return odmow("jest uszkodzony: za długi jak na plik ustawień");
    return w;
}

} // namespace

PlikUstawien czytajPlikUstawien(const std::filesystem::path& plik)
{
    PlikUstawien w = czytajBajty(plik);
    if (w.odmowiony()) return w;
    // A DOS end-of-file byte ends the text, as it did for the editors that wrote it.
    if (const auto koniec = w.tresc.find('\x1A'); koniec != std::string::npos) w.tresc.resize(koniec);
    if (w.tresc.find('\0') != std::string::npos) {
        w.odmowa = odmowaPlikuUstawien(plik, "jest uszkodzony: zawiera bajty zerowe");
        w.tresc.clear();
        return w;
    }
    w.tresc = tekstUstawien(w.tresc);
    return w;
}

PlikUstawien czytajBajtyPlikuUstawien(const std::filesystem::path& plik)
{
    PlikUstawien w = czytajBajty(plik);
    if (w.odmowiony()) return w;
    // Text in UTF-16 (told by its mark) holds a zero byte in every other place; any other file
    // holding one is no text (a power cut leaves a file of zeros).
    const bool utf16 = w.tresc.starts_with("\xFF\xFE") || w.tresc.starts_with("\xFE\xFF");
    if (!utf16 && w.tresc.find('\0') != std::string::npos) {
        w.odmowa = odmowaPlikuUstawien(plik, "jest uszkodzony: zawiera bajty zerowe");
        w.tresc.clear();
    }
    return w;
}

std::string odmowaPlikuUstawien(const std::filesystem::path& plik, const std::string& powod)
{
    return "Nie można odczytać pliku ustawień \"" + plik.string() + "\" (" + powod +
           "). Nie przyjęto z niego żadnego ustawienia i nic nie zostanie w nim zapisane, dopóki nie będzie można "
           "go odczytać.";
}

std::string bladPostaciUstawien(const std::string& tekst)
{
    std::size_t numer = 0;
    for (std::size_t p = 0; p < tekst.size();) {
        std::size_t k = tekst.find('\n', p);
        if (k == std::string::npos) k = tekst.size();
        ++numer;
        const std::string linia = tekst.substr(p, k - p);
        p = k + 1;
        const auto poczatek = linia.find_first_not_of(" \t");
        if (poczatek == std::string::npos) continue;
        const auto koniec = linia.find_last_not_of(" \t");
        const char c = linia[poczatek];
        if (c == ';' || c == '#') continue;
        if (c == '[' && linia[koniec] == ']' && koniec > poczatek + 1) continue;
        if (c != '[' && c != '=' && linia.find('=', poczatek) != std::string::npos) continue;
        // The line shown as it stands, cut short: a stray half of a binary file must not fill the message.
        std::string pokazana = linia.substr(poczatek, koniec - poczatek + 1);
        if (pokazana.size() > 60) {
            pokazana.resize(60);
            while (!pokazana.empty() && (static_cast<unsigned char>(pokazana.back()) & 0xC0) == 0x80) pokazana.pop_back();
            if (!pokazana.empty() && (static_cast<unsigned char>(pokazana.back()) & 0x80) != 0) pokazana.pop_back();
            pokazana += "…";
        }
        return "nie ma postaci pliku ustawień: wiersz " + std::to_string(numer) + " („" + pokazana +
               "”) nie jest ani nagłówkiem sekcji w nawiasach kwadratowych, ani wpisem nazwa=wartość, ani "
               "komentarzem zaczynającym się od „;” lub „#”. Popraw lub usuń ten wiersz w edytorze tekstu";
    }
    return {};
}

UstawieniaPliku czytajUstawieniaPliku(const std::filesystem::path& plik)
{
    struct stat st {};
    if (::lstat(plik.c_str(), &st) != 0) {
        zapomnij(plik);
        bool przeczytany = false;
        return czytajZPliku(plik, przeczytany);
    }
    const Tozsamosc t{st.st_dev, st.st_ino, st.st_mode, st.st_size, wNs(st.st_mtim), wNs(st.st_ctim)};
    const std::string klucz = plik.string();
    {
        std::lock_guard l(gBlokadaPamieci);
        if (const auto it = gPamiec.find(klucz); it != gPamiec.end() && it->second.tozsamosc == t)
            return it->second.wartosci;
    }
    // Taken before the bytes are read: a change after the read that keeps the file's times can
    // only come within the timestamp's granularity of them.
    timespec teraz{};
    ::clock_gettime(CLOCK_REALTIME, &teraz);
    bool przeczytany = false;
    UstawieniaPliku w = czytajZPliku(plik, przeczytany);
    const std::int64_t niepewny = std::chrono::nanoseconds(kNiepewnyZnacznikCzasu).count();
    std::lock_guard l(gBlokadaPamieci);
    // A refusal is never kept: the file is read again once it may be mended.
    if (przeczytany && !w.odmowiony() && wNs(teraz) - std::max(t.zmieniony, t.zmienionyStan) > niepewny) {
        if (gPamiec.size() >= 64) gPamiec.clear(); // a handful of files: memory never grows with use
        gPamiec[klucz] = Zapamietane{t, w};
    } else {
        gPamiec.erase(klucz);
    }
    return w;
}

std::string zmienUstawieniaPliku(const std::filesystem::path& plik, const std::function<void(QSettings&)>& zmien)
{
    // The file as it stands, read through the door afresh: a file that cannot be read is not
    // started from empty (the save would leave only its own keys).
    bool przeczytany = false;
    std::string tresc;
    const UstawieniaPliku stan = czytajZPliku(plik, przeczytany, &tresc);
    if (stan.odmowiony()) return stan.odmowa;
    const KopiaUstawien kopia(tresc);
    if (!kopia.gotowa()) return "nie można przygotować ustawień w folderze tymczasowym";
    {
        QSettings s(kopia.sciezka(), QSettings::IniFormat);
        QVariantMap przed;
        for (const QString& k : s.allKeys())
            przed.insert(k, s.value(k));
        zmien(s);
        pogodzWielkoscLiter(s, przed);
        s.sync();
        if (s.status() != QSettings::NoError) return "nie można przygotować ustawień w folderze tymczasowym";
    }
    const std::string blad = zapiszPlikDanych(plik, kopia.tresc());
    zapomnij(plik);
    return blad;
}

} // namespace jx
