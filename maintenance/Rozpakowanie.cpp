#include "Rozpakowanie.h"

#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "Zip.h"

#include <QString>

#include <algorithm>
#include <optional>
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

// Where the month folder's files that the archive replaces wait until all of its files are in
// place: put back when one of them cannot take its place, removed once all did. What a killed run
// left there goes at the next run, which unpacks the kept archive whole again.
fs::path folderOdlozonych(const fs::path& folder)
{
    return folder.parent_path() / ("." + folder.filename().string() + ".zastepowany");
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
    // In the order of their names, so that a run goes the same way every time.
    std::vector<fs::directory_entry> wpisy;
    std::error_code blad;
    for (auto it = fs::directory_iterator(zrodlo, blad); !blad && it != fs::directory_iterator(); it.increment(blad))
        wpisy.push_back(*it);
    if (blad) throw BladArchiwum("nie można odczytać folderu " + zrodlo.string());
    std::sort(wpisy.begin(), wpisy.end());
    std::error_code ec;
    for (const auto& e : wpisy) {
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
}

// Every unpacked file into its place, or none: a file of the month folder that one replaces is
// first set aside, and when any file cannot take its place, what was moved goes back (the set-aside
// files into their places, the folders made for the archive removed again). Throws with the reason;
// when something could not be put back, the reason also says where it waits.
void przeniesWszystkieAlboZadne(const std::vector<Przeniesienie>& plan, const fs::path& odlozone)
{
    if (const std::string powod = usunFolderDanych(odlozone); !powod.empty())
        throw BladArchiwum("nie można usunąć folderu " + odlozone.string() + ": " + powod);
    std::error_code ec;
    if (utworzFolderDanych(odlozone) != 0 && (ec = std::error_code(errno, std::generic_category())))
        throw BladArchiwum("nie można utworzyć folderu " + odlozone.string() +
                           (ec ? ": " + opisBleduSystemu(ec) : std::string()));
    std::vector<Przeniesienie> wykonane;    // in their order, undone backwards
    std::vector<fs::path> utworzoneFoldery; // made for the archive, the deepest last
    const auto przenies = [&](const fs::path& z, const fs::path& na) {
        if (const std::string powod = zmienNazwePlikuDanych(z, na); !powod.empty())
            throw BladArchiwum("nie można zapisać pliku " + na.string() + ": " + powod);
        wykonane.push_back({z, na});
    };
    try {
        std::size_t n = 0;
        for (const auto& p : plan) {
            std::vector<fs::path> brakujace;
            for (fs::path f = p.na.parent_path(); !f.empty() && !fs::exists(fs::symlink_status(f, ec));
                 f = f.parent_path())
                brakujace.insert(brakujace.begin(), f);
            for (const auto& f : brakujace) {
                if (utworzFolderDanych(f) != 0 && (ec = std::error_code(errno, std::generic_category())))
                    throw BladArchiwum("nie można utworzyć folderu " + f.string() +
                                       (ec ? ": " + opisBleduSystemu(ec) : std::string()));
                utworzoneFoldery.push_back(f);
            }
            if (fs::exists(fs::symlink_status(p.na, ec))) przenies(p.na, odlozone / std::to_string(++n));
            przenies(p.z, p.na);
        }
    } catch (const BladArchiwum& e) {
        std::string nieCofniete;
        for (auto i = wykonane.rbegin(); i != wykonane.rend(); ++i)
            if (const std::string powod = zmienNazwePlikuDanych(i->na, i->z); !powod.empty())
                nieCofniete += " " + i->na.string() + " (" + powod + ");";
        for (auto i = utworzoneFoldery.rbegin(); i != utworzoneFoldery.rend(); ++i)
            usunFolderDanych(*i, true);
        if (nieCofniete.empty()) {
            usunFolderDanych(odlozone);
            throw;
        }
        // The set-aside files stay where they wait, and the user is told which could not go back.
        nieCofniete.back() = '.';
        throw BladArchiwum(std::string(e.what()) + "; nie można przywrócić poprzedniego stanu plików:" + nieCofniete +
                           " Zastąpione pliki folderu miesiąca znajdują się w folderze " + odlozone.string() + ".");
    }
    usunFolderDanych(odlozone);
}

} // namespace

namespace {

// The archive unpacked whole into the month folder's private folder, as every archive of the
// program is; the private folder returned. Refused (nothing unpacked) for a link on the way.
fs::path rozpakujDoPrywatnego(const fs::path& archiwum, const fs::path& folder)
{
    const fs::path prywatny = folderPrywatny(folder);
    // A linked folder on the way (the year's, or the month's itself) would take the unpacked
    // files out of the data: refused, the link named, nothing unpacked.
    if (const fs::path d = dowiazanieNaSciezce(folder); !d.empty())
        throw BladArchiwum(opisDowiazaniaNaSciezce(folder, d));
    // Nor is an archive read through a link (one planted in its place would bring in data from
    // anywhere).
    if (const fs::path d = dowiazanieNaSciezce(archiwum); !d.empty())
        throw BladArchiwum(opisDowiazaniaNaSciezce(archiwum, d));
    // Removed through the door: a link in its place goes as a name, a link inside it is not followed.
    usunFolderDanych(prywatny);
    UNZIP(archiwum, prywatny);
    return prywatny;
}

// Where each unpacked file goes in the month folder, each place checked; nullopt when there is no
// month folder yet and the private folder takes its place whole.
std::optional<std::vector<Przeniesienie>> planMiesiaca(const fs::path& prywatny, const fs::path& folder)
{
    std::error_code ec;
    const auto stan = fs::symlink_status(folder, ec);
    if (!fs::exists(stan)) return std::nullopt;
    if (!fs::is_directory(stan)) throw BladArchiwum("w miejscu folderu " + folder.string() + " jest plik");
    std::vector<Przeniesienie> plan;
    zaplanuj(prywatny, folder, plan);
    return plan;
}

} // namespace

void rozpakujArchiwumMiesiaca(const fs::path& archiwum, const fs::path& folder)
{
    const fs::path prywatny = rozpakujDoPrywatnego(archiwum, folder);
    try {
        const std::optional<std::vector<Przeniesienie>> plan = planMiesiaca(prywatny, folder);
        if (!plan) {
            // No month folder yet: the unpacked folder takes its place in one step, never over
            // one that came meanwhile.
            if (const std::string powod = zmienNazwePlikuDanychBezZastepowania(prywatny, folder); !powod.empty())
                throw BladArchiwum("nie można utworzyć folderu " + folder.string() + ": " + powod);
            return;
        }
        przeniesWszystkieAlboZadne(*plan, folderOdlozonych(folder));
    } catch (...) {
        usunFolderDanych(prywatny);
        throw;
    }
    usunFolderDanych(prywatny);
}

void sprobujRozpakowacArchiwumMiesiaca(const fs::path& archiwum, const fs::path& folder)
{
    // The very unpacking and planning, short of moving anything into the month folder: what the
    // start-up would refuse is refused here, by the same rules.
    const auto usun = [&folder] {
        const fs::path prywatny = folderPrywatny(folder);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(prywatny, ec))) return;
        if (const std::string powod = usunFolderDanych(prywatny); !powod.empty())
            throw BladPorzadkowRozpakowania("nie można usunąć folderu " + prywatny.string() + ": " + powod);
    };
    try {
        planMiesiaca(rozpakujDoPrywatnego(archiwum, folder), folder);
    } catch (...) {
        usun();
        throw;
    }
    usun();
}

} // namespace jx
