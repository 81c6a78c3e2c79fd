#include "Pliki.h"

#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "TabelaDbf.h"
#include "Trwalosc.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

// The copy of z written as d: made afresh beside d and renamed into place (a link at d is
// replaced itself, never followed). trybZrodla: the copy takes z's mode; otherwise the mode a new
// file takes (0666 less the umask).
bool kopiujPlik(const fs::path& z, const fs::path& d, bool zastap, std::string* powod, bool trybZrodla)
{
    std::error_code e;
    // The system's reason, in Polish, for the caller that tells the user (a link under the data
    // root named).
    const auto nie = [powod](const fs::path& plik, int blad) {
        if (powod) *powod = powodOtwarciaPlikuDanych(plik, blad);
        return false;
    };
    // Both files through the door: nothing under the data root read or written through a link.
    int zrodlo = otworzPlikDanych(z, O_RDONLY | O_NONBLOCK);
    if (zrodlo < 0) return nie(z, errno);
    struct stat st {};
    if (::fstat(zrodlo, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int blad = S_ISDIR(st.st_mode) ? EISDIR : errno != 0 ? errno : ENOENT;
        ::close(zrodlo);
        return nie(z, blad);
    }
    if (fs::exists(fs::symlink_status(d, e)) && !zastap) {
        ::close(zrodlo);
        return nie(d, EEXIST);
    }
    const fs::path tymczasowy = d.parent_path() / (d.filename().string() + ".kopia.tmp");
    int blad = 0;
    // The copy's name made afresh: what a stopped copy left there (a link, a file of two names)
    // goes first, so nothing outside is written through it.
    usunPlikDanych(tymczasowy);
    const int cel = otworzPlikDanych(tymczasowy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (cel < 0) {
        blad = errno;
        ::close(zrodlo);
        return nie(tymczasowy, blad);
    }
    // A table is copied whole at one moment: read under its lock, no writer half-way through.
    std::optional<std::string> tabela;
    if (wielkieLitery(z.extension().string()) == ".DBF") {
        // Read through the table's own descriptor: closing another one of the file would drop
        // this process's locks on it.
        ::close(zrodlo);
        zrodlo = -1;
        try {
            if (TabelaDbf::KopiaTabeli k = TabelaDbf::odczytajDoKopii(z); k.tabela) tabela = std::move(k.dbf);
        } catch (const std::exception& w) {
            ::close(cel);
            usunPlikDanych(tymczasowy);
            if (powod) *powod = w.what();
            return false;
        }
        // A file no program reads as a table is copied as it is.
        if (!tabela && (zrodlo = otworzPlikDanych(z, O_RDONLY | O_NONBLOCK)) < 0) blad = errno;
    }
    if (tabela) {
        for (std::size_t zapisane = 0; zapisane < tabela->size() && blad == 0;) {
            const ssize_t w = ::write(cel, tabela->data() + zapisane, tabela->size() - zapisane);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) blad = w < 0 ? errno : EIO;
            else zapisane += static_cast<std::size_t>(w);
        }
    }
    // The copy's bytes on the disk before its name, and its name before the caller relies on it.
    std::vector<char> bufor(1 << 16);
    for (std::uint64_t gdzie = 0; blad == 0 && !tabela;) {
        const ssize_t n = ::pread(zrodlo, bufor.data(), bufor.size(), static_cast<off_t>(gdzie));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) blad = errno;
        if (n <= 0) break;
        for (ssize_t zapisane = 0; zapisane < n && blad == 0;) {
            const ssize_t w = ::write(cel, bufor.data() + zapisane, static_cast<std::size_t>(n - zapisane));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) blad = w < 0 ? errno : EIO;
            else zapisane += w;
        }
        gdzie += static_cast<std::uint64_t>(n);
    }
    if (blad == 0 && trybZrodla && ::fchmod(cel, st.st_mode & 07777) != 0) blad = errno;
    if (blad == 0 && ::fsync(cel) != 0) blad = errno;
    if (::close(cel) != 0 && blad == 0) blad = errno;
    if (zrodlo >= 0) ::close(zrodlo);
    if (blad == 0) {
        if (const std::string p = zmienNazwePlikuDanych(tymczasowy, d); !p.empty()) {
            usunPlikDanych(tymczasowy);
            if (powod) *powod = p;
            return false;
        }
    }
    if (blad != 0) {
        usunPlikDanych(tymczasowy);
        return nie(d, blad);
    }
    errno = 0;
    if (!utrwalFolder(d.parent_path())) return nie(d, errno != 0 ? errno : EIO);
    return true;
}

} // namespace

bool COPYFILE(const std::string& skad, const std::string& dokad, bool zastap, std::string* powod)
{
    const fs::path z = sciezkaZ(skad);
    fs::path d = sciezkaZ(dokad);
    std::error_code e;
    // Into a folder under the file's own name; a link there is a name to replace, never a folder
    // to write into.
    if (fs::is_directory(fs::symlink_status(d, e))) d /= z.filename();
    return kopiujPlik(z, d, zastap, powod, true);
}

std::string zapiszKopieWFolderze(const std::string& plik, const std::string& folder, const std::string& nazwa)
{
    const fs::path n = fs::path(nazwa);
    if (nazwa.empty() || nazwa == "." || nazwa == ".." || nazwa.find('/') != std::string::npos || n.has_parent_path())
        return "jego nazwa wychodzi poza wybrany folder";
    const fs::path z = sciezkaZ(plik);
    const fs::path d = sciezkaZ(folder) / n;
    // Saved into the folder the document lies in: the document itself stays as it is.
    std::error_code e;
    if (fs::is_regular_file(fs::symlink_status(d, e)) && fs::equivalent(z, d, e)) return {};
    std::string powod;
    if (kopiujPlik(z, d, true, &powod, false)) return {};
    return powod.empty() ? std::string("nie udało się go skopiować") : powod;
}

namespace {

// zapiszPlikCaly with the first failing step's reason in the user's words.
bool zapiszCaly(const fs::path& plik, std::string_view tresc, unsigned tryb, std::string* powod)
{
    // A marker rewritten says that the tables' earlier changes are made: they are on the disk
    // first.
    try {
        utrwalZapisaneTabele();
    } catch (const std::exception& w) {
        if (powod) *powod = w.what();
        return false;
    }
    // Through the door: no link on the way under the data root, the new file made afresh.
    const std::string blad = zapiszPlikDanych(plik, tresc, static_cast<mode_t>(tryb), ".nowy");
    if (blad.empty()) return true;
    if (powod) *powod = blad;
    return false;
}

} // namespace

bool zapiszPlikCaly(const fs::path& plik, std::string_view tresc, unsigned tryb)
{
    return zapiszCaly(plik, tresc, tryb, nullptr);
}

std::string zapiszPlikCalyZPowodem(const fs::path& plik, std::string_view tresc, unsigned tryb)
{
    std::string powod;
    if (zapiszCaly(plik, tresc, tryb, &powod)) return {};
    return powod.empty() ? std::string("nie udało się zapisać całego pliku") : powod;
}

std::optional<std::string> czytajPlikCaly(const fs::path& plik, std::size_t najwiecej)
{
    const int fd = ::open(plik.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat s {};
    std::optional<std::string> w;
    if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && static_cast<std::uint64_t>(s.st_size) <= najwiecej) {
        std::string t;
        char bufor[8192];
        for (;;) {
            const ssize_t n = ::read(fd, bufor, sizeof bufor);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) w = std::move(t);
                break;
            }
            t.append(bufor, static_cast<std::size_t>(n));
            if (t.size() > najwiecej) break; // grew while read
        }
    }
    ::close(fd);
    return w;
}

bool pasujeDoMaski(const std::string& nazwa, const std::string& maska)
{
    // Iterative * and ? matching with back-tracking to the last star.
    std::size_t n = 0, m = 0, gwiazda = std::string::npos, powrot = 0;
    auto rowne = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (n < nazwa.size()) {
        if (m < maska.size() && (maska[m] == '?' || rowne(maska[m], nazwa[n]))) {
            ++n;
            ++m;
        } else if (m < maska.size() && maska[m] == '*') {
            gwiazda = m++;
            powrot = n;
        } else if (gwiazda != std::string::npos) {
            m = gwiazda + 1;
            n = ++powrot;
        } else {
            return false;
        }
    }
    while (m < maska.size() && maska[m] == '*')
        ++m;
    return m == maska.size();
}

bool REMOVEDIR(const std::string& folder)
{
    const fs::path f = sciezkaZ(folder);
    // Tables kept open after their last use would keep the removed files alive.
    TabelaDbf::zamknijNieuzywane();
    std::error_code e;
    fs::remove_all(f, e);
    return !fs::exists(f, e);
}

namespace {

// Removes what the folder holds except kept files; true when the folder is left empty.
bool usunZawartosc(const fs::path& folder, const std::vector<std::string>& zachowaj)
{
    std::error_code e;
    bool pusty = true;
    std::vector<fs::path> wpisy;
    for (fs::directory_iterator it(folder, e), koniec; !e && it != koniec; it.increment(e))
        wpisy.push_back(it->path());
    for (const auto& p : wpisy) {
        const bool katalog = fs::is_directory(fs::symlink_status(p, e));
        if (katalog) {
            if (usunZawartosc(p, zachowaj))
                fs::remove(p, e);
            else
                pusty = false;
            continue;
        }
        const std::string nazwa = p.filename().string();
        const bool zachowany = std::any_of(zachowaj.begin(), zachowaj.end(),
                                           [&](const std::string& m) { return pasujeDoMaski(nazwa, m); });
        if (zachowany || !fs::remove(p, e)) pusty = false;
    }
    return pusty;
}

} // namespace

bool REMOVEDIR(const std::string& folder, const std::vector<std::string>& zachowaj)
{
    const fs::path f = sciezkaZ(folder);
    std::error_code e;
    if (!fs::is_directory(f, e)) return false;
    usunZawartosc(f, zachowaj);
    return true;
}

std::vector<std::string> GETFILESRECURSIVE(const std::string& folder)
{
    std::vector<std::string> pliki;
    std::error_code e;
    for (fs::recursive_directory_iterator it(sciezkaZ(folder), fs::directory_options::skip_permission_denied, e),
         koniec;
         !e && it != koniec; it.increment(e))
        if (it->is_regular_file(e)) pliki.push_back(it->path().string());
    std::sort(pliki.begin(), pliki.end());
    return pliki;
}

std::string EXTENSION(const std::string& sciezka)
{
    const std::string e = sciezkaZ(sciezka).extension().string();
    return e.empty() ? e : e.substr(1);
}

bool ISEXTENSION(const std::string& rozszerzenie, const std::string& lista)
{
    auto bezKropki = [](std::string s) {
        if (!s.empty() && s[0] == '.') s.erase(0, 1);
        return wielkieLitery(s);
    };
    const std::string szukane = bezKropki(rozszerzenie);
    std::size_t od = 0;
    for (;;) {
        const std::size_t do_ = lista.find('|', od);
        if (bezKropki(lista.substr(od, do_ - od)) == szukane) return true;
        if (do_ == std::string::npos) return false;
        od = do_ + 1;
    }
}

std::string FILENAMEWITHOUTEXTENSION(const std::string& sciezka)
{
    const std::size_t kropka = sciezka.rfind('.');
    const std::size_t separator = sciezka.find_last_of("/\\");
    if (kropka == std::string::npos || (separator != std::string::npos && kropka < separator)) return sciezka;
    return sciezka.substr(0, kropka);
}

std::string sciezkaUruchamianegoProgramu(const std::string& program)
{
    std::string p = sciezkaZ(program).string();
#ifndef _WIN32
    if (p.size() > 4 && wielkieLitery(p.substr(p.size() - 4)) == ".EXE") p.resize(p.size() - 4);
#endif
    return p;
}

WynikProgramu uruchomICzekaj(const std::string& program, const std::vector<std::string>& argumenty,
                             std::chrono::milliseconds limit)
{
    QStringList lista;
    for (const auto& a : argumenty)
        lista << QString::fromStdString(a);
    QProcess proces;
    proces.setProcessChannelMode(QProcess::SeparateChannels);
    proces.setStandardInputFile(QProcess::nullDevice());
    WynikProgramu wynik;
    proces.start(QString::fromStdString(sciezkaUruchamianegoProgramu(program)), lista);
    if (!proces.waitForStarted(static_cast<int>(std::min<std::int64_t>(limit.count(), 30'000)))) {
        wynik.stan = WynikProgramu::NieUruchomiono;
        // Never left running, if it started after all.
        proces.kill();
        proces.waitForFinished(5000);
        return wynik;
    }
    // Its output is read as it comes, so a program writing much never waits for the pipe.
    const auto koniec = std::chrono::steady_clock::now() + limit;
    while (proces.state() != QProcess::NotRunning) {
        const auto zostalo =
            std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now());
        if (zostalo.count() <= 0) break;
        proces.waitForFinished(static_cast<int>(std::min<std::int64_t>(zostalo.count(), 1000)));
        wynik.wyjscie += proces.readAllStandardOutput().toStdString();
    }
    if (proces.state() != QProcess::NotRunning) {
        // Past the bound: stopped, and waited for, so that no process of it is left behind.
        wynik.stan = WynikProgramu::Zatrzymany;
        proces.kill();
        proces.waitForFinished(5000);
        wynik.wyjscie += proces.readAllStandardOutput().toStdString();
        return wynik;
    }
    wynik.wyjscie += proces.readAllStandardOutput().toStdString();
    wynik.stan = proces.exitStatus() == QProcess::CrashExit ? WynikProgramu::Przerwany : WynikProgramu::Zakonczony;
    wynik.kod = proces.exitCode();
    return wynik;
}

std::string URUCHOMSTDOUT(const std::string& program, const std::vector<std::string>& argumenty)
{
    return uruchomICzekaj(program, argumenty, kNajdluzszeUruchomienie).wyjscie;
}

std::string NORMALIZEDIR(const std::string& sciezka)
{
    if (sciezka.empty()) return {};
    std::string p = sciezkaZ(sciezka).lexically_normal().string();
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\'))
        p.pop_back();
    return p;
}

long long GETDATEANDTIMEOFFILE(const std::string& sciezka)
{
    std::error_code e;
    const auto czas = fs::last_write_time(sciezkaZ(sciezka), e);
    if (e) return 0;
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(czas.time_since_epoch()).count());
}

bool URUCHOM(const std::string& program, const std::vector<std::string>& argumenty)
{
    const std::string p = sciezkaUruchamianegoProgramu(program);
    QStringList lista;
    for (const auto& a : argumenty)
        lista << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(p), lista);
}

std::string QUERYREGISTRY(double korzen, const std::string& klucz, const std::string& nazwa)
{
    const bool maszyna = static_cast<long long>(korzen) == 2147483650LL;
#ifdef _WIN32
    const QString rdzen = maszyna ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\";
    QSettings s(rdzen + QString::fromStdString(klucz), QSettings::NativeFormat);
    return s.value(QString::fromStdString(nazwa)).toString().toStdString();
#else
    // "Software\Maker\Product\" is the file of Maker, group Product.
    std::vector<std::string> czesci;
    std::string biezaca;
    for (char c : klucz + "\\") {
        if (c == '\\' || c == '/') {
            if (!biezaca.empty()) czesci.push_back(biezaca);
            biezaca.clear();
        } else {
            biezaca.push_back(c);
        }
    }
    if (!czesci.empty() && wielkieLitery(czesci.front()) == "SOFTWARE") czesci.erase(czesci.begin());
    if (czesci.empty()) return {};
    QSettings s(QSettings::NativeFormat, maszyna ? QSettings::SystemScope : QSettings::UserScope,
                QString::fromStdString(czesci.front()));
    QString sciezka;
    for (std::size_t i = 1; i < czesci.size(); ++i)
        sciezka += QString::fromStdString(czesci[i]) + "/";
    return s.value(sciezka + QString::fromStdString(nazwa)).toString().toStdString();
#endif
}

void KontrolerPlikowTymczasowych::dodaj(const std::string& sciezka)
{
    std::lock_guard l(blokada_);
    pliki_.insert(sciezka);
}

void KontrolerPlikowTymczasowych::zwolnij(const std::string& sciezka)
{
    {
        std::lock_guard l(blokada_);
        if (!pliki_.erase(sciezka)) return;
    }
    std::error_code e;
    fs::remove(sciezkaZ(sciezka), e);
}

std::size_t KontrolerPlikowTymczasowych::ilosc() const
{
    std::lock_guard l(blokada_);
    return pliki_.size();
}

KontrolerPlikowTymczasowych& KONTROLERPLIKOWTYMCZASOWYCH()
{
    static KontrolerPlikowTymczasowych k;
    return k;
}

} // namespace jx
