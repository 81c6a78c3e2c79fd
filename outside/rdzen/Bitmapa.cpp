#include "Bitmapa.h"

#include "Pliki.h"

#include <QBuffer>

#include <QPixmapCache>

#include <filesystem>
#include <mutex>

namespace jx {

namespace {
std::mutex blokada;
std::string katalogIkon = "Biblioteki/Grafika";
} // namespace

void Bitmapa::ustawKatalog(const std::string& katalog)
{
    std::lock_guard lock(blokada);
    katalogIkon = katalog;
}

std::string Bitmapa::katalog()
{
    std::lock_guard lock(blokada);
    return katalogIkon;
}

std::string Bitmapa::plik(int numer)
{
    return (std::filesystem::path(katalog()) / (std::to_string(numer) + ".png")).string();
}

QPixmap Bitmapa::wczytaj(int numer, double skala)
{
    if (numer <= 0) return {};
    QPixmap obraz(QString::fromStdString(plik(numer)));
    if (obraz.isNull() || skala == 1.0) return obraz;
    return obraz.scaled(obraz.size() * skala, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon Bitmapa::ikona(int numer)
{
    const QPixmap obraz = wczytaj(numer);
    return obraz.isNull() ? QIcon() : QIcon(obraz);
}

std::string Bitmapa::zapisz(const QImage& obraz, const std::string& plik)
{
    QByteArray bajty;
    QBuffer bufor(&bajty);
    if (!bufor.open(QIODevice::WriteOnly) || !obraz.save(&bufor, "PNG") || bajty.isEmpty())
        return "nie można zapisać obrazu w formacie PNG";
    return zapiszPlikCalyZPowodem(plik, std::string_view(bajty.constData(), static_cast<std::size_t>(bajty.size())));
}

} // namespace jx
