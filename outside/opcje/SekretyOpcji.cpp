#include "SekretyOpcji.h"

#include "PlikiDanych.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string plik = plikSekretu(nazwa);
    if (plik.empty()) return false;
    // Through the door: a link at the secret's name (or at the name it is written under beside
    // it) is removed or replaced itself, never what it leads to.
    if (wartosc.empty()) {
        struct stat st {};
        if (::lstat(plik.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return true; // none kept
        return usunPlikDanych(plik).empty();
    }
    const std::filesystem::path folder = std::filesystem::path(plik).parent_path();
    // The settings folder as any other; only the secrets' own folder closed to others.
    if (utworzFolderDanych(folder.parent_path(), 0777, true) != 0 || utworzFolderDanych(folder, 0700) != 0)
        return false;
    // The folder closed to others (the folder itself: a link in its place is not followed).
    const int fd = otworzPlikDanych(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool zamkniety = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!zamkniety) return false;
    // Made afresh with only the owner's rights, before the secret is written into it.
    return zapiszPlikDanych(plik, wartosc, 0600).empty();
}

} // namespace jx
