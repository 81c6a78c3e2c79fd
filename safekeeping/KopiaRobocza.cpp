#include "KopiaRobocza.h"

#include "BackDown.h"
#include "TabelaDbf.h"
#include "Zip.h"

#include <QString>

#include <cerrno>
#include <filesystem>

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

void KopiaRobocza::rozpakuj(const std::string& archiwum, const std::string& kopia)
{
    const fs::path cel = bezUkosnika(kopia);
    const fs::path obok = cel.parent_path() / ("." + cel.filename().string() + ".rozpakowanie");
    std::error_code e;
    TabelaDbf::zamknijNieuzywane(); // no descriptor keeps a file of the copy being replaced
    fs::remove_all(obok, e);
    UNZIP(archiwum, obok);
    fs::create_directories(cel);
    for (const auto& wpis : fs::directory_iterator(cel)) {
        if (QString::fromStdString(wpis.path().extension().string()).toLower() == ".lck") continue;
        fs::remove_all(wpis.path());
    }
    for (const auto& wpis : fs::directory_iterator(obok))
        fs::rename(wpis.path(), cel / wpis.path().filename());
    fs::remove_all(obok, e);
    // What a killed restore had moved aside or unpacked belongs to the local data just
    // replaced; left beside the copy, the next start would move it into the server's data.
    BackDown::porzucPrzerwane(cel);
}

} // namespace jx
