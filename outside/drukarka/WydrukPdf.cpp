#include "WydrukPdf.h"

#include "ZabezpieczeniePdf.h"

#include "Dokumenty.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextOption>

namespace jx {

namespace {

using Z = ZmiennePubliczne;

// The password of the period's PDF files is put on with qpdf; tests may put another in.
ZabezpieczeniePdf& zabezpieczenie()
{
    static ZabezpieczeniePdf z = zabezpieczPdfHaslem;
    return z;
}

Wartosc publiczna(const char* nazwa)
{
    return Z::istnieje(nazwa) ? Z::pobierz(nazwa) : Wartosc();
}

bool zapisz(const QString& sciezka, const std::string& tytul, const std::string& html, bool poziomo)
{
    {
        QPdfWriter pdf(sciezka);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setTitle(QString::fromStdString(tytul));
        pdf.setCreator(QStringLiteral("Jx"));
        QTextDocument dokument;
        QTextOption opcje = dokument.defaultTextOption();
        opcje.setWrapMode(QTextOption::WordWrap);
        dokument.setDefaultTextOption(opcje);
        dokument.setHtml(QString::fromStdString(html));
        dokument.print(&pdf);
    }
    return QFileInfo(sciezka).size() > 0;
}

// The silent way: the name of the file written, empty when none was.
std::string drukujAutomatycznie(const std::string& tytul, const std::string& html, bool poziomo)
{
    const std::string katalog = publiczna("cDrukPDFAutomatyczny").jakoTekst();
    // No folder means no file: nothing is ever written into the current directory.
    if (katalog.empty() || !QFileInfo(QString::fromStdString(katalog)).isDir()) return {};
    const Wartosc wymuszony = publiczna("WymusWydrukDoPlikuPDF");
    const std::string nazwa =
        nazwaPlikuZTytulu(wymuszony.jestTekstem() && !wymuszony.tekst().empty() ? wymuszony.tekst() : tytul);
    if (nazwa.empty()) return {};
    const QString sciezka = QDir(QString::fromStdString(katalog)).filePath(QString::fromStdString(nazwa + ".pdf"));
    // A file of an earlier closing under the same name is written over.
    QFile::remove(sciezka);
    if (!zapisz(sciezka, tytul, html, poziomo)) {
        QFile::remove(sciezka);
        return {};
    }
    const std::string plik = sciezka.toStdString();
    const std::string haslo = publiczna("cDrukPDFHaslo").jakoTekst();
    if (!haslo.empty() && zabezpieczenie() && !zabezpieczenie()(plik, haslo)) {
        QFile::remove(sciezka);
        return {};
    }
    return plik;
}

} // namespace

std::string PRZYGOTUJNAZWEPLIKU(const std::string& tekst)
{
    return nazwaPlikuZTytulu(tekst);
}

std::string nazwaPlikuZTytulu(const std::string& tytul)
{
    std::string n;
    for (char c : tytul)
        n += (std::string("/\\:*?\"<>|").find(c) != std::string::npos || static_cast<unsigned char>(c) < 32) ? '-' : c;
    const auto p = n.find_first_not_of(" .");
    const auto k = n.find_last_not_of(" .");
    return p == std::string::npos ? std::string() : n.substr(p, k - p + 1);
}

void ustawZabezpieczeniePdf(ZabezpieczeniePdf z)
{
    zabezpieczenie() = std::move(z);
}

std::string drukujDokumentPdf(const std::string& tytul, const std::string& html, bool poziomo)
{
    if (publiczna("lDrukPDFAutomatyczny").jestLogiczna() && publiczna("lDrukPDFAutomatyczny").logiczna()) {
        const std::string plik = drukujAutomatycznie(tytul, html, poziomo);
        Z::ustaw("cDrukPDFNazwaPliku", Wartosc(plik));
        Z::ustaw("DrukarkaOrientacja", Wartosc(poziomo ? ORIENTACJA_POZIOMA : ORIENTACJA_PIONOWA));
        return plik;
    }
    QTemporaryFile plik(QDir::tempPath() + "/Jx-wydruk-XXXXXX.pdf");
    plik.setAutoRemove(false);
    if (!plik.open()) return {};
    const QString sciezka = plik.fileName();
    plik.close();
    if (!zapisz(sciezka, tytul, html, poziomo)) {
        QFile::remove(sciezka);
        return {};
    }
    OTWORZDOKUMENT(sciezka.toStdString());
    return sciezka.toStdString();
}

} // namespace jx
