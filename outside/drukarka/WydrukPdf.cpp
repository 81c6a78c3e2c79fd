#include "WydrukPdf.h"

#include "StronaTabeli.h"
#include "ZabezpieczeniePdf.h"

#include "Dokumenty.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "Pliki.h"
#include "Trwalosc.h"
#include "ZmiennePubliczne.h"
#include "Data.h"

#include <QBuffer>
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

#include <cerrno>
#include <cstdio>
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

// What goes on the pages: drawn onto the writer; false when it could not be.
using Tresc = std::function<bool(QPdfWriter&)>;

// A rich-text page laid out by Qt's engine.
Tresc trescHtml(const std::string& html)
{
    return [&html](QPdfWriter& pdf) {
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
        return true;
    };
}

// A table page drawn row by row.
Tresc trescTabeli(const StronaTabeli& strona)
{
    return [&strona](QPdfWriter& pdf) { return rysujStroneTabeli(pdf, strona); };
}

// The pages as a whole PDF, made in memory: the writer reports no error of its own, so the
// document is read back; empty when it is no whole PDF.
std::string pdfStrony(const std::string& tytul, const Tresc& tresc, bool poziomo)
{
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bufor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setTitle(QString::fromStdString(tytul));
        pdf.setCreator(QStringLiteral("Jx"));
        if (!tresc(pdf)) return {};
    }
    std::string dane = bufor.data().toStdString();
    return pdfCaly(dane) ? dane : std::string();
}

// A new file of its own name in the folder, made empty; its name, or empty with why not.
QString nowyPlik(const QString& wzor, std::string& powod, const std::string& gdzie)
{
    QTemporaryFile plik(wzor);
    plik.setAutoRemove(false);
    errno = 0;
    if (!plik.open()) {
        const int blad = errno;
        powod = "nie można utworzyć pliku w " + gdzie + (blad ? " (" + opisBleduSystemu(blad) + ")" : std::string());
        return {};
    }
    const QString nazwa = plik.fileName();
    plik.close();
    return nazwa;
}

// A file of the period's folder under its final name: the whole PDF written (and protected)
// under a temporary name beside it first, then renamed over an earlier file of that name, so
// that a second preparation leaves one file per document and a failed one leaves the earlier
// file; a file cut short never takes the name. The public cDrukPDFBlad says why no file was
// written, naming the document.
std::string zapiszWKatalogu(const std::string& katalog, const std::string& nazwa, const std::string& tytul,
                            const Tresc& strony, bool poziomo)
{
    const QDir folder(QString::fromStdString(katalog));
    const QString sciezka = folder.filePath(QString::fromStdString(nazwa + ".pdf"));
    bool wFolderze = false;
    const auto nieUtworzono = [&](std::string powod) {
        // A file of that name is an earlier run's: it goes, so that nothing older stands as this
        // document; one that cannot go is said to be out of date.
        if (wFolderze && QFileInfo::exists(sciezka) && !QFile::remove(sciezka))
            powod += "; plik o tej nazwie z wcześniejszego przygotowania jest nieaktualny";
        Z::ustaw("cDrukPDFBlad", Wartosc(tekstNieutworzonegoPliku(nazwa + ".pdf", powod)));
        Z::ustaw("cDrukPDFNieutworzony", Wartosc(wFolderze ? sciezka.toStdString() : std::string()));
        Z::ustaw("cDrukPDFPowod", Wartosc(powod));
        return std::string();
    };
    // No folder means no file: nothing is ever written into the current directory.
    if (katalog.empty() || nazwa.empty() || !QFileInfo(QString::fromStdString(katalog)).isDir())
        return nieUtworzono("brak katalogu dokumentów okresu");
    wFolderze = true;
    const std::string tresc = pdfStrony(tytul, strony, poziomo);
    if (tresc.empty()) return nieUtworzono("nie udało się przygotować wydruku");
    std::string powod;
    const QString nowy =
        nowyPlik(folder.filePath(QStringLiteral(".wydruk-XXXXXX.pdf")), powod, "katalogu dokumentów okresu");
    if (nowy.isEmpty()) return nieUtworzono(powod);
    powod = zapiszPlikCalyZPowodem(nowy.toStdString(), tresc, TRYB_WYDRUKU);
    if (powod.empty())
        if (const WynikZabezpieczenia z = zabezpieczPlikOkresu(nowy.toStdString()); !z) powod = z.powod();
    if (!powod.empty()) {
        QFile::remove(nowy);
        return nieUtworzono(powod);
    }
    std::error_code blad;
    std::filesystem::rename(nowy.toStdString(), sciezka.toStdString(), blad);
    if (blad) {
        QFile::remove(nowy);
        return nieUtworzono("nie można zastąpić pliku wcześniejszego przygotowania");
    }
    // The name on the disk before the file is handed on.
    if (!utrwalFolder(katalog)) return nieUtworzono("nie można zapisać pliku na dysku");
    Z::ustaw("cDrukPDFBlad", Wartosc(std::string()));
    Z::ustaw("cDrukPDFNieutworzony", Wartosc(std::string()));
    Z::ustaw("cDrukPDFPowod", Wartosc(std::string()));
    return sciezka.toStdString();
}

// The silent way: the name of the file written, empty when none was.
std::string drukujAutomatycznie(const std::string& tytul, const Tresc& strony, bool poziomo)
{
    const Wartosc wymuszony = publiczna("WymusWydrukDoPlikuPDF");
    const std::string nazwa =
        nazwaPlikuZTytulu(wymuszony.jestTekstem() && !wymuszony.tekst().empty() ? wymuszony.tekst() : tytul);
    return zapiszWKatalogu(publiczna("cDrukPDFAutomatyczny").jakoTekst(), nazwa, tytul, strony, poziomo);
}

// The silent way or a file for the user to look at; the full name of the PDF written, or empty.
std::string drukujPdf(const std::string& tytul, const Tresc& strony, bool poziomo);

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

WynikZabezpieczenia zabezpieczPlikOkresu(const std::string& plik)
{
    const std::string haslo = publiczna("cDrukPDFHaslo").jakoTekst();
    if (haslo.empty()) return true;
    return zabezpieczenie()(plik, haslo);
}

std::string tekstNieutworzonegoPliku(const std::string& nazwa, const std::string& powod)
{
    return "Nie utworzono pliku \"" + nazwa + "\": " + powod + ".";
}

std::string drukujDoPlikuOkresu(const std::string& nazwa, const std::string& tytul, const std::string& html,
                                bool poziomo)
{
    std::string plik;
    if (publiczna("lDrukPDFAutomatyczny").jestLogiczna() && publiczna("lDrukPDFAutomatyczny").logiczna())
        plik = zapiszWKatalogu(publiczna("cDrukPDFAutomatyczny").jakoTekst(), nazwa, tytul, trescHtml(html), poziomo);
    Z::ustaw("cDrukPDFNazwaPliku", Wartosc(plik));
    if (!plik.empty()) Z::ustaw("DrukarkaOrientacja", Wartosc(poziomo ? ORIENTACJA_POZIOMA : ORIENTACJA_PIONOWA));
    return plik;
}

std::string tekstDatyWydruku(const Data& data)
{
    if (data.pusta()) return {};
    char tekst[16];
    std::snprintf(tekst, sizeof tekst, "%02d.%02d.%04d", data.dzien(), data.miesiac(), data.rok());
    return tekst;
}

std::string drukujDokumentPdf(const std::string& tytul, const std::string& html, bool poziomo)
{
    return drukujPdf(tytul, trescHtml(html), poziomo);
}

std::string drukujTabelePdf(const std::string& tytul, const StronaTabeli& strona, bool poziomo)
{
    return drukujPdf(tytul, trescTabeli(strona), poziomo);
}

namespace {

std::string drukujPdf(const std::string& tytul, const Tresc& strony, bool poziomo)
{
    if (publiczna("lDrukPDFAutomatyczny").jestLogiczna() && publiczna("lDrukPDFAutomatyczny").logiczna()) {
        const std::string plik = drukujAutomatycznie(tytul, strony, poziomo);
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
    const std::string tresc = pdfStrony(tytul, strony, poziomo);
    if (tresc.empty()) return nieUtworzono("nie udało się przygotować wydruku");
    std::string powod;
    const QString sciezka = nowyPlik(katalog + "/Jx-wydruk-XXXXXX.pdf", powod, "katalogu tymczasowym");
    if (sciezka.isEmpty()) return nieUtworzono(powod);
    powod = zapiszPlikCalyZPowodem(sciezka.toStdString(), tresc, TRYB_WYDRUKU);
    if (!powod.empty()) {
        QFile::remove(sciezka);
        return nieUtworzono(powod);
    }
    pokazWydruk(sciezka.toStdString());
    return sciezka.toStdString();
}

} // namespace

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
