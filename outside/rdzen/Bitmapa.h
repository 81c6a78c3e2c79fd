#pragma once
// Numbered icons: PNG files by number under the program folder's Biblioteki/Grafika.

#include <QIcon>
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
};

} // namespace jx
