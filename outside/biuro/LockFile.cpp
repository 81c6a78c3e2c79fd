#include "LockFile.h"

#include "FtpsClient.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include <fcntl.h>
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

// The lock as it is compared: the first record whole.
std::string rdzen(const std::string& tekst)
{
    const auto l = LockFile::zTekstu(tekst);
    return l ? l->tekst() : std::string();
}

bool zapiszCalyLokalnie(const std::string& plik, const std::string& tresc, int flagi)
{
    const int fd = ::open(plik.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flagi, 0644);
    if (fd < 0) return false;
    std::size_t zapisane = 0;
    while (zapisane < tresc.size()) {
        const ssize_t n = ::write(fd, tresc.data() + zapisane, tresc.size() - zapisane);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        zapisane += static_cast<std::size_t>(n);
    }
    const bool ok = zapisane == tresc.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// A text put where no file stands: a whole file linked to the name (never seen half written);
// where the disk has no links, a file created exclusively and written. EEXIST in errno when a
// file stands there.
bool utworzWylacznie(const std::string& sciezka, const std::string& tresc, const std::string& uuid)
{
    const std::string nowy = folderBlokady(sciezka) + obokBlokady(sciezka, uuid, ".nowa");
    ::unlink(nowy.c_str());
    if (zapiszCalyLokalnie(nowy, tresc, O_EXCL)) {
        const int wynik = ::link(nowy.c_str(), sciezka.c_str());
        const int blad = errno;
        ::unlink(nowy.c_str());
        if (wynik == 0) return true;
        if (blad != EPERM && blad != ENOTSUP && blad != EOPNOTSUPP && blad != ENOSYS && blad != EXDEV &&
            blad != EMLINK) {
            errno = blad;
            return false;
        }
    }
    if (zapiszCalyLokalnie(sciezka, tresc, O_EXCL)) return true;
    const int blad = errno;
    if (blad != EEXIST) ::unlink(sciezka.c_str());
    errno = blad;
    return false;
}

std::string opisBledu(int blad)
{
    switch (blad) {
    case ENOSPC:
        return "brak miejsca na dysku";
    case EACCES:
    case EPERM:
    case EROFS:
        return "brak uprawnień do pliku lub folderu";
    case ENOENT:
    case ENOTDIR:
        return "nie ma takiego folderu";
    default:
        return std::strerror(blad);
    }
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
    if (!tmp.isValid() || !zapiszCalyLokalnie(lokalny, tresc, O_TRUNC)) {
        if (powod) *powod = "nie można utworzyć pliku tymczasowego";
        return false;
    }
    FtpsClient klient(folderFtp(sciezka));
    if (klient.dopisz(nazwaPlikuFtp(sciezka), lokalny)) return true;
    if (powod) *powod = klient.blad();
    return false;
}

// A lock claimed away to be looked at is put back where no lock stands; a lock someone made
// meanwhile stays, and the claimed one goes.
void przywroc(const std::string& sciezka, const std::string& zabrany, const std::string& tekst,
              const std::string& uuid)
{
    if (ISFTP(sciezka)) {
        dopiszNaSerwerze(sciezka, tekst, nullptr);
        FtpsClient(folderFtp(sciezka)).remove(nazwaPlikuFtp(zabrany));
        return;
    }
    utworzWylacznie(sciezka, tekst, uuid);
    ::unlink(zabrany.c_str());
}

// Claims the lock at the path away to a name of this run's own (only one run can move one
// file away); its text, or nothing when no lock stood there. Throws with the reason when the
// server cannot tell.
std::optional<std::string> zabierz(const std::string& sciezka, const std::string& zabrany)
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
        if (!t) throw std::runtime_error(powod.empty() ? "plik blokady zniknął z serwera FTP" : powod);
        return t;
    }
    if (::rename(sciezka.c_str(), zabrany.c_str()) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw std::runtime_error(opisBledu(errno));
    }
    auto t = LockFile::czytaj(zabrany);
    return t ? *t : std::string();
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
        bool* juz = klucz == "host" ? &host : klucz == "uuid" ? &uuid : klucz == "date" ? &date
                                           : klucz == "odcisk" ? &odcisk : nullptr;
        if (juz == nullptr) continue;
        if (*juz) break;
        *juz = true;
        if (klucz == "host")
            l.host = wartosc;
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
    QFile f(QString::fromStdString(sciezka));
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) return std::string();
    return f.readAll().toStdString();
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
    QSaveFile f(QString::fromStdString(sciezka));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QByteArray::fromStdString(tekst()));
    return f.commit();
}

bool LockFile::usun(const std::string& sciezka)
{
    if (ISFTP(sciezka)) return FtpsClient(folderFtp(sciezka)).remove(nazwaPlikuFtp(sciezka));
    QFile f(QString::fromStdString(sciezka));
    return !f.exists() || f.remove();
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
            if (t->empty()) continue;
            const auto l = zTekstu(*t);
            if (l && l->uuid == uuid && !uuid.empty()) return wziety();
            return zajety(*t);
        }
        if (utworzWylacznie(sciezka, tekst(), uuid)) return wziety();
        if (errno != EEXIST) return blad(opisBledu(errno));
        const auto t = czytaj(sciezka);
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
        tam = zabierz(sciezka, zabrany);
    } catch (const std::exception& e) {
        return blad(e.what());
    }
    // The lock asked about is gone (its run gave it back, or another run took it over): the
    // company goes to whichever run makes the next lock.
    if (!tam) return wez(sciezka);
    if (rdzen(*tam) != rdzen(widziany)) {
        // Another run's lock stands there by now: it stays, and so does that run's company.
        przywroc(sciezka, zabrany, *tam, uuid);
        const auto teraz = czytaj(sciezka);
        return zajety(teraz ? *teraz : *tam);
    }
    if (ISFTP(sciezka)) {
        if (!FtpsClient(folderFtp(sciezka)).remove(nazwaPlikuFtp(zabrany))) return blad("nie można usunąć blokady");
    } else {
        ::unlink(zabrany.c_str());
    }
    return wez(sciezka);
}

bool LockFile::oddaj(const std::string& sciezka) const
{
    const std::string zabrany = folderBlokady(sciezka) + obokBlokady(sciezka, uuid, ".oddawana");
    std::optional<std::string> tam;
    try {
        tam = zabierz(sciezka, zabrany);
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
    return ::unlink(zabrany.c_str()) == 0;
}

bool LockFile::obowiazuje(const std::string& sciezka) const
{
    const auto l = load(sciezka);
    return l && !uuid.empty() && l->uuid == uuid;
}

} // namespace jx
