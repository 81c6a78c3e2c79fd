#include "Rozpakowanie.h"

#include "PlikiDanych.h"
#include "Zip.h"

#include <QString>

#include <string>
#include <system_error>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

// Where the archive is unpacked before its files go into the month folder: beside it, hidden,
// and the unpack's alone (what a killed run left there is removed first).
fs::path folderPrywatny(const fs::path& folder)
{
    return folder.parent_path() / ("." + folder.filename().string() + ".rozpakowywany");
}

// The entry of the folder named as `nazwa` is, its case aside (the data came from a system that
// ignores case); the name itself when there is none.
fs::path miejsceWFolderze(const fs::path& folder, const fs::path& nazwa)
{
    std::error_code ec;
    const QString szukana = QString::fromStdString(nazwa.string());
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (QString::fromStdString(e.path().filename().string()).compare(szukana, Qt::CaseInsensitive) == 0)
            return e.path();
    return folder / nazwa;
}

struct Przeniesienie {
    fs::path z;
    fs::path na;
};

// Where each unpacked file goes, every place checked before anything moves: a folder, a link or
// anything but a plain file in the way stops the whole archive.
void zaplanuj(const fs::path& zrodlo, const fs::path& cel, std::vector<Przeniesienie>& plan)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(zrodlo, ec)) {
        const fs::path na = miejsceWFolderze(cel, e.path().filename());
        const auto stan = fs::symlink_status(na, ec);
        if (fs::is_directory(e.symlink_status(ec))) {
            if (fs::exists(stan) && !fs::is_directory(stan))
                throw BladArchiwum("w miejscu folderu " + na.string() + " jest plik");
            zaplanuj(e.path(), na, plan);
        } else {
            if (fs::exists(stan) && !fs::is_regular_file(stan))
                throw BladArchiwum("w miejscu pliku " + na.string() + " jest folder lub dowiązanie");
            plan.push_back({e.path(), na});
        }
    }
    if (ec) throw BladArchiwum("nie można odczytać folderu " + zrodlo.string());
}

} // namespace

void rozpakujArchiwumMiesiaca(const fs::path& archiwum, const fs::path& folder)
{
    const fs::path prywatny = folderPrywatny(folder);
    // A linked folder on the way (the year's, or the month's itself) would take the unpacked
    // files out of the data: refused, the link named, nothing unpacked.
    if (const fs::path d = dowiazanieNaSciezce(folder); !d.empty())
        throw BladArchiwum(opisDowiazaniaNaSciezce(folder, d));
    std::error_code ec;
    // Removed through the door: a link in its place goes as a name, a link inside it is not followed.
    usunFolderDanych(prywatny);
    UNZIP(archiwum, prywatny);
    try {
        const auto stan = fs::symlink_status(folder, ec);
        if (!fs::exists(stan)) {
            // No month folder yet: the unpacked folder takes its place in one step, never over
            // one that came meanwhile.
            if (const std::string powod = zmienNazwePlikuDanychBezZastepowania(prywatny, folder); !powod.empty())
                throw BladArchiwum("nie można utworzyć folderu " + folder.string() + ": " + powod);
            return;
        }
        if (!fs::is_directory(stan)) throw BladArchiwum("w miejscu folderu " + folder.string() + " jest plik");
        std::vector<Przeniesienie> plan;
        zaplanuj(prywatny, folder, plan);
        for (const auto& p : plan) {
            fs::create_directories(p.na.parent_path(), ec);
            if (const std::string powod = zmienNazwePlikuDanych(p.z, p.na); !powod.empty())
                throw BladArchiwum("nie można zapisać pliku " + p.na.string() + ": " + powod);
        }
    } catch (...) {
        usunFolderDanych(prywatny);
        throw;
    }
    usunFolderDanych(prywatny);
}

} // namespace jx
