#include "WydrukPdf.h"

#include "ZabezpieczeniePdf.h"

#include "Dokumenty.h"
#include "Komunikaty.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextOption>

#include <filesystem>
#include <system_error>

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
        // Sizes in points: the headings, sized relative to the default font, then keep their
        // proportion to the body on a page of any resolution.
        QFont czcionka(QStringLiteral("sans-serif"));
        czcionka.setPointSizeF(10);
        dokument.setDefaultFont(czcionka);
        QTextOption opcje = dokument.defaultTextOption();
        opcje.setWrapMode(QTextOption::WordWrap);
        dokument.setDefaultTextOption(opcje);
        dokument.setHtml(QString::fromStdString(html));
        dokument.print(&pdf);
    }
    return QFileInfo(sciezka).size() > 0;
}

// A file of the period's folder under its final name: written (and protected) under a
// temporary name beside it first, then renamed over an earlier file of that name, so that a
// second preparation leaves one file per document and a failed one leaves the earlier file.
// The public cDrukPDFBlad says why no file was written, naming the document.
std::string zapiszWKatalogu(const std::string& katalog, const std::string& nazwa, const std::string& tytul,
                            const std::string& html, bool poziomo)
{
    const auto nieUtworzono = [&](const std::string& powod) {
        Z::ustaw("cDrukPDFBlad", Wartosc("Nie utworzono pliku \"" + nazwa + ".pdf\": " + powod + "."));
        return std::string();
    };
    // No folder means no file: nothing is ever written into the current directory.
    if (katalog.empty() || nazwa.empty() || !QFileInfo(QString::fromStdString(katalog)).isDir())
        return nieUtworzono("brak katalogu dokumentów okresu");
    const QDir folder(QString::fromStdString(katalog));
    const QString sciezka = folder.filePath(QString::fromStdString(nazwa + ".pdf"));
    QTemporaryFile tymczasowy(folder.filePath(QStringLiteral(".wydruk-XXXXXX.pdf")));
    tymczasowy.setAutoRemove(false);
    if (!tymczasowy.open()) return nieUtworzono("nie można utworzyć pliku w katalogu dokumentów okresu");
    const QString nowy = tymczasowy.fileName();
    tymczasowy.close();
    if (!zapisz(nowy, tytul, html, poziomo)) {
        QFile::remove(nowy);
        return nieUtworzono("nie udało się zapisać wydruku");
    }
    if (!zabezpieczPlikOkresu(nowy.toStdString())) {
        QFile::remove(nowy);
        return nieUtworzono("nie udało się zabezpieczyć go hasłem");
    }
    std::error_code blad;
    std::filesystem::rename(nowy.toStdString(), sciezka.toStdString(), blad);
    if (blad) {
        QFile::remove(nowy);
        return nieUtworzono("nie można zastąpić pliku wcześniejszego przygotowania");
    }
    Z::ustaw("cDrukPDFBlad", Wartosc(std::string()));
    return sciezka.toStdString();
}

// The silent way: the name of the file written, empty when none was.
std::string drukujAutomatycznie(const std::string& tytul, const std::string& html, bool poziomo)
{
    const Wartosc wymuszony = publiczna("WymusWydrukDoPlikuPDF");
    const std::string nazwa =
        nazwaPlikuZTytulu(wymuszony.jestTekstem() && !wymuszony.tekst().empty() ? wymuszony.tekst() : tytul);
    return zapiszWKatalogu(publiczna("cDrukPDFAutomatyczny").jakoTekst(), nazwa, tytul, html, poziomo);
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
    // No hook is the library's own protection again: a password is never left unapplied.
    zabezpieczenie() = z ? std::move(z) : ZabezpieczeniePdf(zabezpieczPdfHaslem);
}

bool zabezpieczPlikOkresu(const std::string& plik)
{
    const std::string haslo = publiczna("cDrukPDFHaslo").jakoTekst();
    if (haslo.empty()) return true;
    return zabezpieczenie()(plik, haslo);
}

std::string drukujDoPlikuOkresu(const std::string& nazwa, const std::string& tytul, const std::string& html,
                                bool poziomo)
{
    std::string plik;
    if (publiczna("lDrukPDFAutomatyczny").jestLogiczna() && publiczna("lDrukPDFAutomatyczny").logiczna())
        plik = zapiszWKatalogu(publiczna("cDrukPDFAutomatyczny").jakoTekst(), nazwa, tytul, html, poziomo);
    Z::ustaw("cDrukPDFNazwaPliku", Wartosc(plik));
    if (!plik.empty()) Z::ustaw("DrukarkaOrientacja", Wartosc(poziomo ? ORIENTACJA_POZIOMA : ORIENTACJA_PIONOWA));
    return plik;
}

std::string drukujDokumentPdf(const std::string& tytul, const std::string& html, bool poziomo)
{
    if (publiczna("lDrukPDFAutomatyczny").jestLogiczna() && publiczna("lDrukPDFAutomatyczny").logiczna()) {
        const std::string plik = drukujAutomatycznie(tytul, html, poziomo);
        Z::ustaw("cDrukPDFNazwaPliku", Wartosc(plik));
        Z::ustaw("DrukarkaOrientacja", Wartosc(poziomo ? ORIENTACJA_POZIOMA : ORIENTACJA_PIONOWA));
        return plik;
    }
    // A print the user asked for that cannot be made is said, never left as nothing happening.
    const auto nieUtworzono = [&](const std::string& powod) {
        NIEPOWODZENIE("Nie utworzono wydruku \"" + tytul + "\": " + powod + ".");
        return std::string();
    };
    // Qt names no folder for a TMPDIR that does not exist: the file would land at the root.
    const QString katalog = QDir::tempPath();
    if (katalog.isEmpty())
        return nieUtworzono("katalog tymczasowy systemu \"" + qEnvironmentVariable("TMPDIR").toStdString() +
                            "\" nie istnieje");
    QTemporaryFile plik(katalog + "/Jx-wydruk-XXXXXX.pdf");
    plik.setAutoRemove(false);
    if (!plik.open()) return nieUtworzono("nie można utworzyć pliku w katalogu tymczasowym");
    const QString sciezka = plik.fileName();
    plik.close();
    if (!zapisz(sciezka, tytul, html, poziomo)) {
        QFile::remove(sciezka);
        return nieUtworzono("nie udało się zapisać wydruku");
    }
    pokazWydruk(sciezka.toStdString());
    return sciezka.toStdString();
}

bool pokazWydruk(const std::string& plik)
{
    // Also when the viewer started says only later that it could not show the file, or says
    // nothing for a few seconds.
    const auto powiedz = [plik](PodgladPliku p) {
        POWIADOMIENIE((p == PodgladPliku::BezOdpowiedzi ? TEKST_PODGLADU_BEZ_ODPOWIEDZI : TEKST_BRAKU_PODGLADU) + plik);
    };
    if (OTWORZDOKUMENT(plik, powiedz)) return true;
    powiedz(PodgladPliku::NiePokazany);
    return false;
}

} // namespace jx
