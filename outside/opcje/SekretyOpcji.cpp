#include "SekretyOpcji.h"

#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace jx {

const std::vector<std::string>& opcjeSekretne()
{
    static const std::vector<std::string> nazwy{"cZakonczOkresKsiegowyHaslo", "cPocztaHaslo"};
    return nazwy;
}

std::string plikSekretu(const std::string& nazwa)
{
    const std::string rdzen =
        ZmiennePubliczne::istnieje("KatalogRdzenia") ? ZmiennePubliczne::pobierz("KatalogRdzenia").jakoTekst() : "";
    if (rdzen.empty() || nazwa.empty()) return {};
    return QDir(QString::fromStdString(rdzen))
        .filePath(QString::fromStdString("Ustawienia/Sekrety/" + nazwa))
        .toStdString();
}

std::string wczytajSekret(const std::string& nazwa)
{
    QFile f(QString::fromStdString(plikSekretu(nazwa)));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

bool zapiszSekret(const std::string& nazwa, const std::string& wartosc)
{
    const QString plik = QString::fromStdString(plikSekretu(nazwa));
    if (plik.isEmpty()) return false;
    if (wartosc.empty()) return !QFileInfo::exists(plik) || QFile::remove(plik);
    const QString folder = QFileInfo(plik).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Closed to others before the secret is written into it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(wartosc.data(), static_cast<qint64>(wartosc.size()));
    if (!f.commit()) return false;
    return QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace jx
