#include "LockFile.h"

#include "FtpsClient.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <sstream>

namespace jx {

LockFile LockFile::nowy()
{
    LockFile l;
    l.host = QSysInfo::machineHostName().toStdString();
    l.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    l.date = QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm:ss").toStdString();
    return l;
}

std::string LockFile::tekst() const
{
    return "host=" + host + "\nuuid=" + uuid + "\ndate=" + date + "\n";
}

std::optional<LockFile> LockFile::zTekstu(const std::string& tekst)
{
    LockFile l;
    std::istringstream s(tekst);
    std::string wiersz;
    while (std::getline(s, wiersz)) {
        if (!wiersz.empty() && wiersz.back() == '\r') wiersz.pop_back();
        const auto poz = wiersz.find('=');
        if (poz == std::string::npos) continue;
        const std::string klucz = wiersz.substr(0, poz), wartosc = wiersz.substr(poz + 1);
        if (klucz == "host")
            l.host = wartosc;
        else if (klucz == "uuid")
            l.uuid = wartosc;
        else if (klucz == "date")
            l.date = wartosc;
    }
    // Any lock file found counts as a lock, even one whose text cannot be read: someone took
    // the company out.
    return l;
}

std::optional<LockFile> LockFile::load(const std::string& sciezka)
{
    if (ISFTP(sciezka)) {
        QTemporaryDir tmp;
        const std::string lokalny = tmp.filePath("lock").toStdString();
        FtpsClient klient(folderFtp(sciezka));
        if (!klient.exists(nazwaPlikuFtp(sciezka)) || !klient.download(nazwaPlikuFtp(sciezka), lokalny))
            return std::nullopt;
        QFile f(QString::fromStdString(lokalny));
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        return zTekstu(f.readAll().toStdString());
    }
    QFile f(QString::fromStdString(sciezka));
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) return LockFile{};
    return zTekstu(f.readAll().toStdString());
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

} // namespace jx
