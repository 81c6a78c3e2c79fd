/*
 * Checks that an address is http or https with a host, then hands it to the installed opener, or
 * to the platform's own when none is installed.
 */
#include "OtwieranieStron.h"

#include "Pliki.h"

#include <QUrl>

#include <mutex>

namespace jx {

namespace {

std::mutex blokada;
std::function<bool(const std::string&)>& otwieranie()
{
    static std::function<bool(const std::string&)> o;
    return o;
}

bool adresSieciowy(const std::string& adres)
{
    const QUrl url(QString::fromStdString(adres), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString schemat = url.scheme().toLower();
    return schemat == "http" || schemat == "https";
}

} // namespace

bool OPENWEB(const std::string& adres)
{
    if (!adresSieciowy(adres)) return false;
    // Copied under the lock and called after its release: an opener that installs another one
    // would otherwise lock the same mutex twice.
    std::function<bool(const std::string&)> o;
    {
        std::lock_guard lock(blokada);
        o = otwieranie();
    }
    if (o) return o(adres);
#ifdef _WIN32
    return URUCHOM("explorer", {adres});
#else
    return URUCHOM("xdg-open", {adres});
#endif
}

void ustawOtwieranieStron(std::function<bool(const std::string&)> o)
{
    std::lock_guard lock(blokada);
    otwieranie() = std::move(o);
}

} // namespace jx
