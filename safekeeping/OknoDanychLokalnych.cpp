/*
 * Asks the user to choose between two sets of data, and supplies figures that help describe a
 * folder. The two folder scans walk the whole tree, hidden files included, and share no state with
 * the window. The window only lays out the lines its caller has prepared, blocks in its own event
 * loop and returns the letter of the button clicked.
 */
#include "OknoDanychLokalnych.h"

#include "Data.h"

#include <QDateTime>
#include <QDialog>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace jx {

namespace {

bool pomijany(const QFileInfo& f)
{
    // Lower-cased first, so KONTROLA.DBF and X.NTX are left out as well.
    const QString n = f.fileName().toLower();
    return n.endsWith(".ntx") || n.endsWith(".cdx") || n.endsWith(".lck") || n == "kontrola.dbf";
}

} // namespace

std::string dataICzas(const QDateTime& chwila)
{
    const QDate d = chwila.date();
    return DTOC(Data(d.year(), d.month(), d.day())) + " " + chwila.time().toString("HH:mm:ss").toStdString();
}

int liczbaPlikowDanych(const std::string& katalog)
{
    int ile = 0;
    QDirIterator it(QString::fromStdString(katalog), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!pomijany(it.fileInfo())) ++ile;
    }
    return ile;
}

// Unlike the count, this skips no file: an index or lock file written last sets the date.
std::string dataNajnowszegoPliku(const std::string& katalog)
{
    QDateTime najnowszy;
    QDirIterator it(QString::fromStdString(katalog), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QDateTime t = it.fileInfo().lastModified();
        if (!najnowszy.isValid() || t > najnowszy) najnowszy = t;
    }
    if (!najnowszy.isValid()) return "";
    return dataICzas(najnowszy);
}

std::string OknoDanychLokalnych::pokaz(const OpisDanychLokalnych& opis)
{
    const int szerokosc = 550;
    const int wysokosc = opis.niekompletne ? 270 : 230;
    QDialog okno;
    okno.setObjectName(NAZWA);
    okno.setWindowTitle(QString::fromUtf8(TYTUL));
    okno.setModal(true);
    okno.setFixedSize(szerokosc, wysokosc);
    // Stays empty unless a button is clicked, so Esc or closing the window yields "".
    auto wynik = std::make_shared<std::string>();

    auto napis = [&](int x, int gora, const std::string& t) {
        auto* l = new QLabel(QString::fromStdString(t), &okno);
        l->setGeometry(x, gora, szerokosc - x - 10, 20);
    };
    int y = 25;
    for (const auto& w : opis.naglowek) {
        napis(50, y - 15, w);
        y += 20;
    }
    y += 10;
    const int x[3] = {10, 190, 370};
    const char* etykiety[3] = {"Dane z serwera", "Dane lokalne", "Przerwij"};
    const char* wyniki[3] = {"S", "L", "W"};
    const int klawisze[3] = {Qt::Key_F2, Qt::Key_F5, 0};
    QPushButton* przerwij = nullptr;
    for (int k = 0; k < 3; ++k) {
        int g = y;
        for (const auto& w : opis.kolumny[k]) {
            napis(x[k], g - 15, w);
            g += 20;
        }
        // With four header lines y is 115; three column lines bring g to 175, so a filling button
        // starts at 165 and is 230 - 10 - 165 = 55 high. Otherwise it starts at 185 and is 35
        // high.
        const int gornaKrawedz = opis.przyciskiWypelniajaKolumne ? g - 10 : wysokosc - 45;
        auto* b = new QPushButton(QString::fromUtf8(etykiety[k]), &okno);
        b->setGeometry(x[k], gornaKrawedz, 170, std::max(35, wysokosc - 10 - gornaKrawedz));
        if (klawisze[k] != 0) b->setShortcut(QKeySequence(klawisze[k]));
        const std::string w = wyniki[k];
        QObject::connect(b, &QPushButton::clicked, &okno, [&okno, wynik, w] {
            *wynik = w;
            okno.accept();
        });
        if (k == 2) przerwij = b;
    }
    // Enter pressed at once therefore answers "W" and picks neither set of data.
    przerwij->setDefault(true);
    przerwij->setFocus();
    okno.exec();
    return *wynik;
}

} // namespace jx
