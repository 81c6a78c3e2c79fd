#pragma once
// Numbered icons: PNG files by number under the program folder's Biblioteki/Grafika.

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string>

namespace jx {

class Bitmapa {
public:
    static void ustawKatalog(const std::string& katalog);
    static std::string katalog();
    static std::string plik(int numer);
    // The icon scaled by skala (1.0 = as stored); a null pixmap when there is no such file.
    static QPixmap wczytaj(int numer, double skala = 1.0);
    static QIcon ikona(int numer);
    // The picture written as a PNG file whole: made in memory, then written beside the file under
    // another name, synced, every write's answer checked, and renamed into place (a file-size
    // limit or a full disk leaves no cut picture under the name). "" when it was written, else why.
    static std::string zapisz(const QImage& obraz, const std::string& plik);
};

} // namespace jx
