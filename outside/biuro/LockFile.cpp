#include "LockFile.h"

#include "KodowanieZnakow.h"
#include "Tekst.h"

#include "FtpsClient.h"
#include "OpisBledu.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jx {

namespace {

std::string& nazwaKomputera()
{
    static std::string n;
    return n;
}

// The lock's folder and its last name (a local path or an FTP location).
std::string folderBlokady(const std::string& sciezka)
{
    if (ISFTP(sciezka)) return folderFtp(sciezka);
    const auto poz = sciezka.find_last_of('/');
    return poz == std::string::npos ? std::string() : sciezka.substr(0, poz + 1);
}

std::string nazwaBlokady(const std::string& sciezka)
{
    if (ISFTP(sciezka)) return nazwaPlikuFtp(sciezka);
    const auto poz = sciezka.find_last_of('/');
    return poz == std::string::npos ? sciezka : sciezka.substr(poz + 1);
}

// A hidden name beside the lock for one run's step on it (a lock written whole before it takes
// its name, a lock claimed away to be looked at).
std::string obokBlokady(const std::string& sciezka, const std::string& uuid, const char* rodzaj)
{
    return "." + nazwaBlokady(sciezka) + "." + uuid + rodzaj;
}

// Two texts of a lock are the same lock: the first record whole, or, for a damaged lock that
// names no run, the very same bytes.
bool tenSamZamek(const std::string& a, const std::string& b)
{
    const auto la = LockFile::zTekstu(a), lb = LockFile::zTekstu(b);
    if (!la || !lb || la->uszkodzony() || lb->uszkodzony()) return a == b;
    return la->tekst() == lb->tekst();
}

// What a write of a whole file came to. Only a file this call created (an exclusive create) is
// its own, and only that file may it remove: a failed create made nothing, and what stands at
// the path then is another run's.
struct Zapis {
    bool utworzony = false; // the exclusive create made the file
    bool zapisany = false;  // and the text is in it, synced
    int blad = 0;           // errno of the step that failed
    dev_t urzadzenie = 0;   // the file made, as the system knows it
    ino_t wezel = 0;
};

Zapis zapiszCalyLokalnie(const std::string& plik, const std::string& tresc, int flagi)
{
    Zapis z;
    const int fd = ::open(plik.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flagi, 0644);
    if (fd < 0) {
        z.blad = errno;
        return z;
    }
    z.utworzony = (flagi & O_EXCL) != 0;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        z.urzadzenie = st.st_dev;
        z.wezel = st.st_ino;
    }
    std::size_t zapisane = 0;
    while (zapisane < tresc.size()) {
        const ssize_t n = ::write(fd, tresc.data() + zapisane, tresc.size() - zapisane);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            z.blad = n < 0 ? errno : EIO;
            break;
        }
        zapisane += static_cast<std::size_t>(n);
    }
    if (zapisane == tresc.size() && ::fsync(fd) != 0) z.blad = errno;
    if (::close(fd) != 0 && z.blad == 0) z.blad = errno;
    z.zapisany = zapisane == tresc.size() && z.blad == 0;
    return z;
}

// The text of a file on the disk, never through a link; nothing when no file stands there. A
// file that cannot be read gives "" and, in `powod`, why (a link at the path is read as nothing
// readable: it is no lock this program made).
std::optional<std::string> czytajLokalnie(const std::string& sciezka, std::string* powod)
{
    // A folder or a special file (a pipe would hold the read until someone writes into it) is no
    // lock at all: told for what it is, never waited on.
    const auto niePlik = [powod](mode_t tryb) {
        if (powod)
            *powod = S_ISDIR(tryb) ? "w miejscu pliku blokady jest folder"
                                   : "w miejscu pliku blokady jest plik specjalny (na przykład potok), a nie zwykły plik";
        return std::string();
    };
    struct stat st {};
    if (::lstat(sciezka.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return niePlik(st.st_mode);
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int blad = errno;
        if (blad == ENOENT) return std::nullopt;
        if (powod && blad != ELOOP) *powod = opisBleduSystemu(blad);
        return std::string();
    }
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return niePlik(st.st_mode);
    }
    std::string t;
    char bufor[4096];
    for (;;) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (powod) *powod = opisBleduSystemu(errno);
            t.clear();
            break;
        }
        if (n == 0) break;
        t.append(bufor, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return t;
}

bool tenSamPlik(const std::string& sciezka, const Zapis& z)
{
    struct stat st {};
    return ::lstat(sciezka.c_str(), &st) == 0 && st.st_dev == z.urzadzenie && st.st_ino == z.wezel;
}

bool odlozZPowrotem(const std::string& sciezka, const std::string& zabrany, const std::string& uuid);

// Removes the file this run made at the path, only while the path still names that very file:
// it is claimed away to a name of this run's own first, and another run's file found there
// instead is put back. What cannot be claimed stays as it stands (read by others as a damaged
// lock, asked about).
void usunWlasny(const std::string& sciezka, const Zapis& z, const std::string& uuid)
{
    const std::string zabrany = folderBlokady(sciezka) + obokBlokady(sciezka, uuid, ".nieudana");
    for (int proba = 0; proba < 3; ++proba) {
        if (::rename(sciezka.c_str(), zabrany.c_str()) != 0) {
            if (errno == ENOENT) return;
            continue;
        }
        if (tenSamPlik(zabrany, z)) {
            if (::unlink(zabrany.c_str()) != 0) ::unlink(zabrany.c_str());
        } else {
            odlozZPowrotem(sciezka, zabrany, uuid);
        }
        return;
    }
}

// A text put where no file stands: a whole file linked to the name (never seen half written);
// where the disk has no links, a file created exclusively and written. EEXIST in errno when a
// file stands there. Whatever fails, nothing this call made is left, and nothing it did not make
// is removed.
bool utworzWylacznie(const std::string& sciezka, const std::string& tresc, const std::string& uuid)
{
    const std::string nowy = folderBlokady(sciezka) + obokBlokady(sciezka, uuid, ".nowa");
    // A name of this run's own: what stands there is what this run left.
    ::unlink(nowy.c_str());
    const Zapis zNowy = zapiszCalyLokalnie(nowy, tresc, O_EXCL);
    if (zNowy.zapisany) {
        const int wynik = ::link(nowy.c_str(), sciezka.c_str());
        const int blad = errno;
        if (::unlink(nowy.c_str()) != 0) ::unlink(nowy.c_str());
        if (wynik == 0) return true;
        if (blad != EPERM && blad != ENOTSUP && blad != EOPNOTSUPP && blad != ENOSYS && blad != EXDEV &&
            blad != EMLINK) {
            errno = blad;
            return false;
        }
    } else if (zNowy.utworzony && ::unlink(nowy.c_str()) != 0) {
        ::unlink(nowy.c_str());
    }
    const Zapis z = zapiszCalyLokalnie(sciezka, tresc, O_EXCL);
    if (z.zapisany) return true;
    if (z.utworzony) usunWlasny(sciezka, z, uuid);
    errno = z.blad != 0 ? z.blad : EIO;
    return false;
}

// Puts a lock claimed away back at its path where no lock stands: the very file renamed without
// replacing anything (or, on a disk without that rename, its text made there exclusively). A lock
// made there meanwhile stays, and the claimed one goes. Where nothing can be put back, the
// claimed file stays under its hidden name. True when a lock stands at the path afterwards.
bool odlozZPowrotem(const std::string& sciezka, const std::string& zabrany, const std::string& uuid)
{
    for (int proba = 0; proba < 3; ++proba) {
        if (::renameat2(AT_FDCWD, zabrany.c_str(), AT_FDCWD, sciezka.c_str(), RENAME_NOREPLACE) == 0) return true;
        const int blad = errno;
        if (blad == EEXIST) {
            ::unlink(zabrany.c_str());
            return true;
        }
        if (blad != EINVAL && blad != ENOSYS && blad != ENOTSUP && blad != EOPNOTSUPP) continue;
        std::string powod;
        const auto t = czytajLokalnie(zabrany, &powod);
        if (!t) return false;
        if (!powod.empty()) continue;
        if (utworzWylacznie(sciezka, *t, uuid) || errno == EEXIST) {
            ::unlink(zabrany.c_str());
            return true;
        }
    }
    return false;
}

LockFile::Wziecie zajety(const std::string& tekst)
{
    LockFile::Wziecie w;
    w.wynik = LockFile::Wziecie::Wynik::Zajety;
    w.posiadacz = LockFile::zTekstu(tekst);
    w.tekst = tekst;
    return w;
}

LockFile::Wziecie blad(const std::string& powod)
{
    LockFile::Wziecie w;
    w.blad = powod;
    return w;
}

LockFile::Wziecie wziety()
{
    LockFile::Wziecie w;
    w.wynik = LockFile::Wziecie::Wynik::Wziety;
    return w;
}

// A lock file on the server: the text appended (APPE) to it; the first record in it is the lock.
bool dopiszNaSerwerze(const std::string& sciezka, const std::string& tresc, std::string* powod)
{
    QTemporaryDir tmp;
    const std::string lokalny = tmp.filePath("lock").toStdString();
    if (!tmp.isValid() || !zapiszCalyLokalnie(lokalny, tresc, O_TRUNC).zapisany) {
        if (powod) *powod = "nie można utworzyć pliku tymczasowego";
        return false;
    }
    FtpsClient klient(folderFtp(sciezka));
    if (klient.dopisz(nazwaPlikuFtp(sciezka), lokalny)) return true;
    if (powod) *powod = klient.blad();
    return false;
}

// A lock claimed away to be looked at is put back where no lock stands; a lock someone made
// meanwhile stays, and the claimed one goes. A claimed lock goes only once a lock stands at the
// path again: one that cannot be put back stays under its hidden name.
void przywroc(const std::string& sciezka, const std::string& zabrany, const std::string& tekst, const std::string& uuid)
{
    if (ISFTP(sciezka)) {
        FtpsClient klient(folderFtp(sciezka));
        if (dopiszNaSerwerze(sciezka, tekst, nullptr))
            klient.remove(nazwaPlikuFtp(zabrany));
        else
            klient.zmienNazwe(nazwaPlikuFtp(zabrany), nazwaPlikuFtp(sciezka));
        return;
    }
    odlozZPowrotem(sciezka, zabrany, uuid);
}

// Claims the lock at the path away to a name of this run's own (only one run can move one
// file away); its text, or nothing when no lock stood there. Throws with the reason when it
// cannot tell (a claimed lock that cannot be read is put back first).
std::optional<std::string> zabierz(const std::string& sciezka, const std::string& zabrany, const std::string& uuid)
{
    if (ISFTP(sciezka)) {
        FtpsClient klient(folderFtp(sciezka));
        if (!klient.zmienNazwe(nazwaPlikuFtp(sciezka), nazwaPlikuFtp(zabrany))) {
            std::string powod;
            if (!LockFile::czytaj(sciezka, &powod) && !powod.empty()) throw std::runtime_error(powod);
            return std::nullopt;
        }
        std::string powod;
        auto t = LockFile::czytaj(zabrany, &powod);
        if (!t || !powod.empty()) {
            klient.zmienNazwe(nazwaPlikuFtp(zabrany), nazwaPlikuFtp(sciezka));
            throw std::runtime_error(powod.empty() ? "plik blokady zniknął z serwera FTP" : powod);
        }
        return t;
    }
    if (::rename(sciezka.c_str(), zabrany.c_str()) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw std::runtime_error(opisBleduSystemu(errno));
    }
    std::string powod;
    auto t = czytajLokalnie(zabrany, &powod);
    if (!t || !powod.empty()) {
        odlozZPowrotem(sciezka, zabrany, uuid);
        throw std::runtime_error(powod.empty() ? "plik blokady zniknął" : powod);
    }
    return t;
}

} // namespace

void LockFile::ustawNazweKomputera(const std::string& nazwa)
{
    nazwaKomputera() = nazwa;
}

LockFile LockFile::nowy()
{
    LockFile l;
    l.host = nazwaKomputera().empty() ? QSysInfo::machineHostName().toStdString() : nazwaKomputera();
    l.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    l.date = QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm:ss").toStdString();
    return l;
}

std::string LockFile::tekst() const
{
    std::string t = "host=" + host + "\nuuid=" + uuid + "\ndate=" + date + "\n";
    if (!odcisk.empty()) t += "odcisk=" + odcisk + "\n";
    return t;
}

std::optional<LockFile> LockFile::zTekstu(const std::string& tekst)
{
    LockFile l;
    std::istringstream s(tekst);
    std::string wiersz;
    bool host = false, uuid = false, date = false, odcisk = false;
    while (std::getline(s, wiersz)) {
        if (!wiersz.empty() && wiersz.back() == '\r') wiersz.pop_back();
        const auto poz = wiersz.find('=');
        if (poz == std::string::npos) continue;
        const std::string klucz = wiersz.substr(0, poz), wartosc = wiersz.substr(poz + 1);
        // A key met again starts the record a later run appended: the first record is the lock.
        bool* juz = klucz == "host"     ? &host
                    : klucz == "uuid"   ? &uuid
                    : klucz == "date"   ? &date
                    : klucz == "odcisk" ? &odcisk
                                        : nullptr;
        if (juz == nullptr) continue;
        if (*juz) break;
        *juz = true;
        // A computer's name written by a system in its ANSI code page, not UTF-8: read as CP1250.
        if (klucz == "host")
            l.host = poprawnyUtf8(wartosc) ? wartosc : KodowanieZnakow::cp1250().doUtf8(wartosc);
        else if (klucz == "uuid")
            l.uuid = wartosc;
        else if (klucz == "date")
            l.date = wartosc;
        else
            l.odcisk = wartosc;
    }
    // Any lock file found counts as a lock, even one whose text cannot be read: someone took
    // the company out.
    return l;
}

std::optional<std::string> LockFile::czytaj(const std::string& sciezka, std::string* powod)
{
    if (powod) powod->clear();
    if (ISFTP(sciezka)) {
        QTemporaryDir tmp;
        const std::string lokalny = tmp.filePath("lock").toStdString();
        FtpsClient klient(folderFtp(sciezka));
        // Asked first whether it is there: a transfer of a file that is not there leaves the server
        // a data connection it has to give up on.
        if (!klient.exists(nazwaPlikuFtp(sciezka))) {
            if (powod && !klient.brakPliku()) *powod = klient.blad();
            return std::nullopt;
        }
        if (!tmp.isValid() || !klient.download(nazwaPlikuFtp(sciezka), lokalny)) {
            if (powod && !klient.brakPliku()) *powod = tmp.isValid() ? klient.blad() : "brak folderu tymczasowego";
            return std::nullopt;
        }
        QFile f(QString::fromStdString(lokalny));
        if (!f.open(QIODevice::ReadOnly)) {
            if (powod) *powod = "nie można odczytać pobranego pliku";
            return std::nullopt;
        }
        return f.readAll().toStdString();
    }
    return czytajLokalnie(sciezka, powod);
}

std::optional<LockFile> LockFile::load(const std::string& sciezka)
{
    const auto t = czytaj(sciezka);
    if (!t) return std::nullopt;
    return zTekstu(*t);
}

bool LockFile::save(const std::string& sciezka) const
{
    if (ISFTP(sciezka)) {
        QTemporaryDir tmp;
        const QString lokalny = tmp.filePath("lock");
        QFile f(lokalny);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::fromStdString(tekst())) < 0) return false;
        f.close();
        return FtpsClient(folderFtp(sciezka)).upload(nazwaPlikuFtp(sciezka), lokalny.toStdString());
    }
    // Written whole under a name of its own and renamed over the path: a link standing at the path
    // is refused, never written through (a rename would replace a link made meanwhile, not follow it).
    struct stat st {};
    if (::lstat(sciezka.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const std::string nowy =
        folderBlokady(sciezka) +
        obokBlokady(sciezka, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), ".zapisywana");
    const Zapis z = zapiszCalyLokalnie(nowy, tekst(), O_EXCL);
    if (z.zapisany && ::rename(nowy.c_str(), sciezka.c_str()) == 0) return true;
    if (z.utworzony) ::unlink(nowy.c_str());
    return false;
}

bool LockFile::usun(const std::string& sciezka)
{
    if (ISFTP(sciezka)) return FtpsClient(folderFtp(sciezka)).remove(nazwaPlikuFtp(sciezka));
    return ::unlink(sciezka.c_str()) == 0 || errno == ENOENT;
}

LockFile::Wziecie LockFile::wez(const std::string& sciezka) const
{
    // A lock that goes while it is looked at is tried again; a lock whose file stands empty is
    // being written by a run that has just created it.
    for (int proba = 0; proba < 50; ++proba) {
        if (proba > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ISFTP(sciezka)) {
            std::string powod;
            auto t = czytaj(sciezka, &powod);
            if (!t && !powod.empty()) return blad(powod);
            if (!t) {
                // The first record appended to the file is the lock: of two runs appending at
                // once, the one that came second reads the first one's lock.
                if (!dopiszNaSerwerze(sciezka, tekst(), &powod)) return blad(powod);
                t = czytaj(sciezka, &powod);
                if (!t && !powod.empty()) return blad(powod);
                if (!t) continue;
            }
            if (t->empty() && proba < 49) continue;
            const auto l = zTekstu(*t);
            if (l && l->uuid == uuid && !uuid.empty()) return wziety();
            return zajety(*t);
        }
        if (utworzWylacznie(sciezka, tekst(), uuid)) return wziety();
        if (errno != EEXIST) return blad(opisBleduSystemu(errno));
        std::string powod;
        const auto t = czytaj(sciezka, &powod);
        // A lock that stands but cannot be read is no lock to be asked about: nothing is decided.
        if (!powod.empty()) return blad(powod);
        if (!t || (t->empty() && proba < 49)) continue;
        return zajety(*t);
    }
    return blad("plik blokady zmienia się bez przerwy");
}

LockFile::Wziecie LockFile::zastap(const std::string& sciezka, const std::string& widziany) const
{
    const std::string zabrany = folderBlokady(sciezka) + obokBlokady(sciezka, uuid, ".zabierana");
    std::optional<std::string> tam;
    try {
        tam = zabierz(sciezka, zabrany, uuid);
    } catch (const std::exception& e) {
        return blad(e.what());
    }
    // The lock asked about is gone (its run gave it back, or another run took it over): the
    // company goes to whichever run makes the next lock.
    if (!tam) return wez(sciezka);
    if (!tenSamZamek(*tam, widziany)) {
        // Another run's lock stands there by now: it stays, and so does that run's company.
        przywroc(sciezka, zabrany, *tam, uuid);
        std::string powod;
        const auto teraz = czytaj(sciezka, &powod);
        return zajety(teraz && powod.empty() ? *teraz : *tam);
    }
    // The lock asked about goes only once this run's stands in its place: a take that fails puts
    // it back, so the company is never left with no lock at all.
    auto w = wez(sciezka);
    if (w.wynik == Wziecie::Wynik::Blad) {
        przywroc(sciezka, zabrany, *tam, uuid);
        return w;
    }
    if (ISFTP(sciezka)) {
        FtpsClient(folderFtp(sciezka)).remove(nazwaPlikuFtp(zabrany));
    } else if (::unlink(zabrany.c_str()) != 0) {
        ::unlink(zabrany.c_str());
    }
    return w;
}

bool LockFile::oddaj(const std::string& sciezka) const
{
    const std::string zabrany = folderBlokady(sciezka) + obokBlokady(sciezka, uuid, ".oddawana");
    std::optional<std::string> tam;
    try {
        tam = zabierz(sciezka, zabrany, uuid);
    } catch (const std::exception&) {
        return false;
    }
    if (!tam) return false;
    const auto l = zTekstu(*tam);
    if (!l || l->uuid != uuid || uuid.empty()) {
        przywroc(sciezka, zabrany, *tam, uuid);
        return false;
    }
    if (ISFTP(sciezka)) return FtpsClient(folderFtp(sciezka)).remove(nazwaPlikuFtp(zabrany));
    // The name is free already; the claimed file is this run's and goes too.
    if (::unlink(zabrany.c_str()) != 0) ::unlink(zabrany.c_str());
    return true;
}

bool LockFile::obowiazuje(const std::string& sciezka) const
{
    const auto l = load(sciezka);
    return l && !uuid.empty() && l->uuid == uuid;
}

} // namespace jx
