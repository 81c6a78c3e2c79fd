#pragma once
// A small disk that fills up: a tmpfs of a few pages mounted over a folder, in a mount namespace
// of the calling thread alone (made private first, so nothing of it reaches the rest of the
// machine), and unmounted again at the end. It needs root; where the mount cannot be made the
// reason is kept and the test is skipped with it.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace jx::testy {

class PelnyDysk {
public:
    // With `pliki`, the disk also holds no more than that many files and folders (its own folder
    // among them).
    PelnyDysk(const std::filesystem::path& folder, std::size_t bajty, std::size_t pliki = 0) : folder_(folder)
    {
        if (::geteuid() != 0) {
            powod = "a tmpfs can be mounted by root only";
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            powod = std::string("no mount namespace of its own: ") + std::strerror(errno);
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            powod = std::string("the mounts cannot be made private: ") + std::strerror(errno);
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string opcje = "size=" + std::to_string(bajty);
        if (pliki > 0) opcje += ",nr_inodes=" + std::to_string(pliki);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, opcje.c_str()) != 0) {
            powod = std::string("no tmpfs: ") + std::strerror(errno);
            return;
        }
        zamontowany_ = true;
    }
    ~PelnyDysk()
    {
        if (zamontowany_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    PelnyDysk(const PelnyDysk&) = delete;
    PelnyDysk& operator=(const PelnyDysk&) = delete;

    bool gotowy() const { return zamontowany_; }
    std::string powod;

private:
    std::filesystem::path folder_;
    bool zamontowany_ = false;
};

// Bytes no archive can make smaller.
inline std::string losoweBajty(std::size_t ile)
{
    std::mt19937 los(12345);
    std::string t(ile, '\0');
    for (auto& c : t)
        c = static_cast<char>(los() & 0xff);
    return t;
}

} // namespace jx::testy
