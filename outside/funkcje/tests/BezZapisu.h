#pragma once
// A folder (or a file) this process may not write into, as a user's read-only data or a locked
// disk: for root, whom file modes do not stop, the file system's immutable flag; for anyone
// else its mode. Given back on every path by the object's end.

#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace jx::testy {

class BezZapisu {
public:
    explicit BezZapisu(std::filesystem::path folder) : folder_(std::move(folder)) { zablokowany_ = ustaw(true); }
    ~BezZapisu() { zwolnij(); }
    BezZapisu(const BezZapisu&) = delete;
    BezZapisu& operator=(const BezZapisu&) = delete;

    // False when this file system or user cannot lock it (the case is then not tried).
    bool dziala() const { return zablokowany_; }
    void zwolnij()
    {
        if (zablokowany_) ustaw(false);
        zablokowany_ = false;
    }

private:
    bool ustaw(bool blokuj)
    {
        namespace fs = std::filesystem;
        if (::geteuid() != 0) {
            std::error_code e;
            fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            blokuj ? fs::perm_options::remove : fs::perm_options::add, e);
            return !e;
        }
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flagi = 0;
        bool dobrze = ::ioctl(fd, FS_IOC_GETFLAGS, &flagi) == 0;
        if (dobrze) {
            flagi = blokuj ? (flagi | FS_IMMUTABLE_FL) : (flagi & ~FS_IMMUTABLE_FL);
            dobrze = ::ioctl(fd, FS_IOC_SETFLAGS, &flagi) == 0;
        }
        ::close(fd);
        return dobrze;
    }

    std::filesystem::path folder_;
    bool zablokowany_ = false;
};

} // namespace jx::testy
