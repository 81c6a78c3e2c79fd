#include "Portal.h"

#include <atomic>

namespace jx {

namespace {
std::atomic<int> inicjalizujZmienne_{0};
std::atomic<int> restart_{0};
std::atomic<int> dodaneArchiwa_{0};
} // namespace

void Portal::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Portal::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

bool Portal::restart()
{
    ++restart_;
    return false;
}
bool Portal::LoginWithLicence() { return false; }
void Portal::AddBackupArchive(const std::string&, const std::string&, const std::string&) { ++dodaneArchiwa_; }
void Portal::Logout() {}
int Portal::ileRestart() { return restart_; }
int Portal::ileAddBackupArchive() { return dodaneArchiwa_; }

void Portal::resetuj()
{
    inicjalizujZmienne_ = 0;
    restart_ = 0;
    dodaneArchiwa_ = 0;
}

} // namespace jx
