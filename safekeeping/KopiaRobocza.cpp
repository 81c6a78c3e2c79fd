#include "KopiaRobocza.h"

#include "BackDown.h"
#include "Pliki.h"
#include "TabeleSql.h"
#include "TabelaDbf.h"
#include "Trwalosc.h"
#include "Zip.h"

#include <QString>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace jx {

namespace {

fs::path bezUkosnika(std::string k)
{
    while (k.size() > 1 && (k.back() == '/' || k.back() == '\\'))
        k.pop_back();
    return fs::path(k);
}

// The folders and the marker a check-out makes beside the copy ".<copy><rodzaj>".
fs::path obokKopiiRoboczej(const fs::path& kopia, const char* rodzaj)
{
    return kopia.parent_path() / ("." + kopia.filename().string() + rodzaj);
}

std::function<void(const std::string&)>& punktyKopiiRoboczej()
{
    static std::function<void(const std::string&)> p;
    return p;
}

void punktKopiiRoboczej(const std::string& nazwa)
{
    if (punktyKopiiRoboczej()) punktyKopiiRoboczej()(nazwa);
}

bool istniejeObokKopii(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The copy's own lock files go into the unpacked data, where those have none of the name.
void przeniesBlokadyKopii(const fs::path& kopia, const fs::path& nowa)
{
    std::error_code ec;
    std::vector<fs::path> blokady;
    for (const auto& wpis : fs::directory_iterator(kopia, ec))
        if (QString::fromStdString(wpis.path().extension().string()).toLower() == ".lck" &&
            fs::is_regular_file(fs::symlink_status(wpis.path(), ec)))
            blokady.push_back(wpis.path());
    for (const auto& p : blokady) {
        if (istniejeObokKopii(nowa / p.filename())) continue;
        fs::rename(p, nowa / p.filename());
        punktKopiiRoboczej("blokada");
    }
}

// A print of an archive's bytes: the 64 hex digits of its SHA-256.
bool jestOdciskiem(const std::string& t)
{
    return t.size() == 64 && t.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct ZapisZrodla {
    std::string zrodlo;
    std::string odcisk; // "" none
};

// The record beside the copy: its archive on the first line, the print of the archive bytes the
// copy was unpacked from on the second when known. It is read as a file of its own, never through
// a link, and only as long as a path can be: anything else is no record.
std::optional<ZapisZrodla> zapisZrodla(const fs::path& kopia)
{
    auto t = czytajPlikCaly(obokKopiiRoboczej(kopia, ".zrodlo"), 16 * 1024);
    if (!t) return std::nullopt;
    while (!t->empty() && (t->back() == '\n' || t->back() == '\r'))
        t->pop_back();
    ZapisZrodla z;
    const auto koniecWiersza = t->find('\n');
    z.zrodlo = t->substr(0, koniecWiersza);
    if (koniecWiersza != std::string::npos) {
        z.odcisk = t->substr(koniecWiersza + 1);
        if (!jestOdciskiem(z.odcisk)) return std::nullopt;
    }
    if (z.zrodlo.empty() || z.zrodlo.find_first_of(std::string("\0\n\r", 3)) != std::string::npos) return std::nullopt;
    return z;
}

// The print in the marker of a swap ("odcisk=" line), "" when it has none.
std::string odciskZeZnacznika(const fs::path& znacznik)
{
    const auto t = czytajPlikCaly(znacznik, 4096);
    if (!t) return {};
    const std::string klucz = "\nodcisk=";
    const auto poz = t->find(klucz);
    if (poz == std::string::npos) return {};
    const std::string odcisk = t->substr(poz + klucz.size(), 64);
    return jestOdciskiem(odcisk) ? odcisk : std::string();
}

} // namespace

KopiaRobocza::Zajecie& KopiaRobocza::Zajecie::operator=(Zajecie&& inne) noexcept
{
    if (this != &inne) {
        if (uchwyt_ >= 0) ::close(uchwyt_);
        uchwyt_ = inne.uchwyt_;
        inne.uchwyt_ = -1;
    }
    return *this;
}

KopiaRobocza::Zajecie::~Zajecie()
{
    if (uchwyt_ >= 0) ::close(uchwyt_); // the lock goes with the descriptor
}

std::optional<KopiaRobocza::Zajecie> KopiaRobocza::zajmij(const std::string& kopia)
{
    const fs::path k = bezUkosnika(kopia);
    std::error_code ec;
    fs::create_directories(k.parent_path(), ec);
    // The file stays when the run ends: removing a lock file lets two runs lock two files.
    const fs::path plik = k.parent_path() / ("." + k.filename().string() + ".uzywana");
    const int fd = ::open(plik.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Zajecie();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool zajete = errno == EWOULDBLOCK;
        ::close(fd);
        if (zajete) return std::nullopt;
        return Zajecie();
    }
    return Zajecie(fd);
}

bool KopiaRobocza::zajeta(const std::string& kopia)
{
    const int fd = ::open(kopia.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool zajeta = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return zajeta;
}

bool KopiaRobocza::dokonczZamiane(const std::string& kopiaRobocza)
{
    const fs::path kopia = bezUkosnika(kopiaRobocza);
    const fs::path nowa = obokKopiiRoboczej(kopia, ".rozpakowanie");
    const fs::path stara = obokKopiiRoboczej(kopia, ".poprzednia");
    const fs::path znacznik = obokKopiiRoboczej(kopia, ".zamiana");
    std::error_code ec;
    // A copy a killed check-in was removing had been moved aside whole first.
    fs::remove_all(obokKopiiRoboczej(kopia, ".usuwana"), ec);
    // Or it was being removed in place, marked first: what is left of it is no data anyone takes,
    // and its removal is completed. A copy that still cannot be removed stops the check-out.
    const fs::path niekompletna = obokKopiiRoboczej(kopia, ".niekompletna");
    if (istniejeObokKopii(niekompletna)) {
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(kopia, ec);
        if (ec || istniejeObokKopii(kopia))
            throw BladArchiwum("Nie można usunąć niekompletnych danych z folderu " + kopia.string() + ".");
        fs::remove(obokKopiiRoboczej(kopia, ".zrodlo"), ec);
        fs::remove(obokKopiiRoboczej(kopia, ".zrodlo.nowy"), ec);
        fs::remove(plikArchiwumKorzeniaSql(kopia), ec);
        fs::remove(niekompletna, ec);
    }
    if (!istniejeObokKopii(znacznik)) {
        // An unpack that never reached its marker: the copy was not touched.
        fs::remove_all(nowa, ec);
        return false;
    }
    // The unpack was whole when the marker was written: the swap is completed.
    TabelaDbf::zamknijNieuzywane();
    std::string odcisk = odciskZeZnacznika(znacznik);
    if (istniejeObokKopii(nowa)) {
        if (istniejeObokKopii(kopia)) {
            if (istniejeObokKopii(stara))
                throw BladArchiwum("Nie rozpoznano stanu przerwanej wymiany danych w folderze " + kopia.string() + ".");
            przeniesBlokadyKopii(kopia, nowa);
            fs::rename(kopia, stara);
            punktKopiiRoboczej("odlozona");
        }
        fs::rename(nowa, kopia);
        punktKopiiRoboczej("wprowadzona");
    } else if (!istniejeObokKopii(kopia) && istniejeObokKopii(stara)) {
        // Neither the new data nor the copy: the old data are all there is.
        fs::rename(stara, kopia);
        odcisk.clear();
    }
    // The copy's record takes the print of the bytes it now holds (none known: none recorded)
    // before the marker goes, so no record names bytes the copy does not hold.
    if (const auto z = zapisZrodla(kopia); z && z->odcisk != odcisk) zapiszZrodlo(kopia.string(), z->zrodlo, odcisk);
    // The renames on the disk before the old data and the marker go.
    if (!utrwalFolder(kopia.parent_path()))
        throw BladArchiwum("Nie można zapisać na dysku zmian folderu " + kopia.parent_path().string() + ".");
    fs::remove_all(stara);
    punktKopiiRoboczej("usunieta");
    usunPlikTrwale(znacznik);
    return true;
}

void KopiaRobocza::usun(const std::string& kopiaRobocza)
{
    const fs::path kopia = bezUkosnika(kopiaRobocza);
    const fs::path usuwana = obokKopiiRoboczej(kopia, ".usuwana");
    std::error_code ec;
    fs::remove_all(usuwana, ec);
    punktKopiiRoboczej("odsuwanie");
    // Moved aside whole first: a removal cut short leaves nothing of the copy where the next
    // start would take it for the company's data.
    fs::rename(kopia, usuwana, ec);
    if (ec) {
        // Removed in place, marked first: a removal cut short leaves a copy the next start knows
        // to be incomplete, and removes.
        const fs::path niekompletna = obokKopiiRoboczej(kopia, ".niekompletna");
        {
            std::ofstream f(niekompletna, std::ios::binary | std::ios::trunc);
            f << "[Usuwanie]\n";
            f.close();
            // Unmarked (or the mark not on the disk), the copy is left whole rather than half removed.
            if (!f || !utrwalPlik(niekompletna) || !utrwalFolder(niekompletna.parent_path())) {
                fs::remove(niekompletna, ec);
                return;
            }
        }
        punktKopiiRoboczej("oznaczona");
        fs::remove_all(kopia, ec);
        if (ec) return; // still marked: the next start completes the removal
        fs::remove(obokKopiiRoboczej(kopia, ".zrodlo"), ec);
        fs::remove(obokKopiiRoboczej(kopia, ".zrodlo.nowy"), ec);
        fs::remove(plikArchiwumKorzeniaSql(kopia), ec);
        fs::remove(niekompletna, ec);
        return;
    }
    punktKopiiRoboczej("odsunieta");
    // Its record goes with it (a record being written when a run was killed too): the place is
    // free for any archive of the company's name.
    fs::remove(obokKopiiRoboczej(kopia, ".zrodlo"), ec);
    fs::remove(obokKopiiRoboczej(kopia, ".zrodlo.nowy"), ec);
    fs::remove(plikArchiwumKorzeniaSql(kopia), ec);
    fs::remove_all(usuwana, ec);
}

void KopiaRobocza::odloz(const std::string& kopiaRobocza, const std::string& cel)
{
    const fs::path kopia = bezUkosnika(kopiaRobocza);
    const fs::path doCelu = bezUkosnika(cel);
    std::error_code ec;
    fs::create_directories(doCelu.parent_path(), ec);
    if (istniejeObokKopii(doCelu)) throw BladArchiwum("Folder " + doCelu.string() + " już istnieje.");
    TabelaDbf::zamknijNieuzywane(); // no descriptor keeps a file of the copy being moved
    fs::rename(kopia, doCelu, ec);
    if (ec) throw BladArchiwum("Nie można przenieść danych z folderu " + kopia.string() + " do folderu " +
                               doCelu.string() + ".");
    if (!utrwalFolder(kopia.parent_path()) || !utrwalFolder(doCelu.parent_path()))
        throw BladArchiwum("Nie można zapisać na dysku zmian folderu " + doCelu.parent_path().string() + ".");
}

std::optional<std::string> KopiaRobocza::zrodlo(const std::string& kopiaRobocza)
{
    const auto z = zapisZrodla(bezUkosnika(kopiaRobocza));
    if (!z) return std::nullopt;
    return z->zrodlo;
}

std::string KopiaRobocza::odcisk(const std::string& kopiaRobocza)
{
    const auto z = zapisZrodla(bezUkosnika(kopiaRobocza));
    return z ? z->odcisk : std::string();
}

void KopiaRobocza::zapiszZrodlo(const std::string& kopiaRobocza, const std::string& zrodlo)
{
    const auto z = zapisZrodla(bezUkosnika(kopiaRobocza));
    zapiszZrodlo(kopiaRobocza, zrodlo, z && z->zrodlo == zrodlo ? z->odcisk : std::string());
}

void KopiaRobocza::zapiszZrodlo(const std::string& kopiaRobocza, const std::string& zrodlo, const std::string& odcisk)
{
    const fs::path kopia = bezUkosnika(kopiaRobocza);
    const fs::path plik = obokKopiiRoboczej(kopia, ".zrodlo");
    std::error_code ec;
    if (zrodlo.empty()) {
        fs::remove(plik, ec);
        return;
    }
    fs::create_directories(kopia.parent_path(), ec);
    // Written whole beside and renamed over, never through a link: the record is the old one or
    // the new one.
    if (!zapiszPlikCaly(plik, zrodlo + "\n" + (jestOdciskiem(odcisk) ? odcisk + "\n" : std::string())))
        throw BladArchiwum("Nie można zapisać pliku " + plik.string() + ".");
}

bool KopiaRobocza::cala(const std::string& kopia)
{
    const fs::path k = bezUkosnika(kopia);
    return !istniejeObokKopii(obokKopiiRoboczej(k, ".zamiana")) &&
           !istniejeObokKopii(obokKopiiRoboczej(k, ".niekompletna"));
}

void KopiaRobocza::ustawPunktKontrolny(std::function<void(const std::string&)> punkt)
{
    punktyKopiiRoboczej() = std::move(punkt);
}

void KopiaRobocza::rozpakuj(const std::string& archiwum, const std::string& kopiaRobocza, const std::string& odcisk)
{
    const fs::path kopia = bezUkosnika(kopiaRobocza);
    dokonczZamiane(kopia.string());
    const fs::path nowa = obokKopiiRoboczej(kopia, ".rozpakowanie");
    std::error_code e;
    TabelaDbf::zamknijNieuzywane(); // no descriptor keeps a file of the copy being replaced
    fs::remove_all(nowa, e);
    fs::create_directories(kopia.parent_path(), e);
    UNZIP(archiwum, nowa);
    // A month archive inside that the start-up cannot unpack is no reason to refuse: the start-up
    // keeps it as it is and names it, the check-in carried it so, and the start that follows this
    // unpack names it again.
    punktKopiiRoboczej("rozpakowana");
    // From the marker on, the next start completes the swap: the copy is the old data or the
    // new, each whole, and never a mix of both.
    const fs::path znacznik = obokKopiiRoboczej(kopia, ".zamiana");
    {
        // The unpacked data whole on the disk before the marker says so, the marker before the swap.
        std::ofstream f(znacznik, std::ios::binary | std::ios::trunc);
        f << "[Zamiana]\n";
        if (jestOdciskiem(odcisk)) f << "odcisk=" << odcisk << "\n";
        f.close();
        if (!f || !utrwalDrzewo(nowa) || !utrwalPlik(znacznik) || !utrwalFolder(znacznik.parent_path())) {
            fs::remove(znacznik, e);
            fs::remove_all(nowa, e);
            throw BladArchiwum("Nie można zapisać pliku " + znacznik.string() + ".");
        }
    }
    punktKopiiRoboczej("znacznik");
    dokonczZamiane(kopia.string());
    // What a killed restore had moved aside or unpacked belongs to the local data just
    // replaced; left beside the copy, the next start would move it into the server's data.
    BackDown::porzucPrzerwane(kopia);
}

} // namespace jx
