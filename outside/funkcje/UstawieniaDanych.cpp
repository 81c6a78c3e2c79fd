#include "UstawieniaDanych.h"

#include "PlikiDanych.h"

#include <atomic>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jx {

namespace {

// What a settings file may hold at most (anything longer is no settings file of this program).
constexpr std::size_t kNajwiecej = std::size_t{4} << 20;

// The file's bytes in a private folder of the system's temporary folder, where the settings
// store may open, lock and rewrite it by name.
class KopiaUstawien {
public:
    explicit KopiaUstawien(const std::filesystem::path& plik)
    {
        if (!folder_.isValid()) return;
        sciezka_ = folder_.filePath(QStringLiteral("ustawienia.ini"));
        // Only a regular file is read (a folder or a special file in its place holds no settings).
        struct stat st {};
        const bool jest = ::stat(plik.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        const std::string tresc = jest ? czytajPlikDanych(plik, kNajwiecej) : std::string();
        QFile f(sciezka_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        gotowa_ = f.write(tresc.data(), static_cast<qint64>(tresc.size())) == static_cast<qint64>(tresc.size());
    }
    bool gotowa() const { return gotowa_; }
    const QString& sciezka() const { return sciezka_; }
    std::string tresc() const
    {
        QFile f(sciezka_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }

private:
    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/jx-ustawienia-XXXXXX")};
    QString sciezka_;
    bool gotowa_ = false;
};

} // namespace

QVariantMap czytajUstawieniaPliku(const std::filesystem::path& plik)
{
    QVariantMap w;
    const auto wczytaj = [&w](const QString& sciezka) {
        const QSettings s(sciezka, QSettings::IniFormat);
        for (const QString& k : s.allKeys())
            w.insert(k, s.value(k));
    };
    // Read from an anonymous file in memory: a full temporary folder must not make the settings
    // look empty (Sql.ini read as empty would take the server's tables for the files' tables).
    struct stat st {};
    const bool jest = ::stat(plik.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const std::string tresc = jest ? czytajPlikDanych(plik, kNajwiecej) : std::string();
    if (tresc.empty()) return w;
    const int fd = ::memfd_create("jx-ustawienia", MFD_CLOEXEC);
    if (fd >= 0) {
        bool zapisane = ::write(fd, tresc.data(), tresc.size()) == static_cast<ssize_t>(tresc.size());
        // The next read gets the same name (/proc/self/fd/N) and may hold as many bytes: Qt keeps
        // a file's values by its name, size and time, so each read gets a time of its own, else
        // it would be given the values of the read before.
        static std::atomic<long> odczyt{0};
        const timespec czasy[2] = {{0, UTIME_OMIT}, {1'000'000'000L + ++odczyt, 0}};
        zapisane = zapisane && ::futimens(fd, czasy) == 0;
        if (zapisane) wczytaj(QStringLiteral("/proc/self/fd/") + QString::number(fd));
        ::close(fd);
        if (zapisane) return w;
    }
    const KopiaUstawien kopia(plik);
    if (!kopia.gotowa()) return w;
    wczytaj(kopia.sciezka());
    return w;
}

std::string zmienUstawieniaPliku(const std::filesystem::path& plik, const std::function<void(QSettings&)>& zmien)
{
    const KopiaUstawien kopia(plik);
    if (!kopia.gotowa()) return "nie można przygotować ustawień w folderze tymczasowym";
    {
        QSettings s(kopia.sciezka(), QSettings::IniFormat);
        zmien(s);
        s.sync();
        if (s.status() != QSettings::NoError) return "nie można przygotować ustawień w folderze tymczasowym";
    }
    return zapiszPlikDanych(plik, kopia.tresc());
}

} // namespace jx
