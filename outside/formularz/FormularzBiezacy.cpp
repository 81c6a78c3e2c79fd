#include "FormularzBiezacy.h"

#include "ZabezpieczeniePdf.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace jx {

bool OknoFormularzaUkryte::lHidden = false;

namespace {

using Z = ZmiennePubliczne;

std::shared_ptr<FormularzBiezacy>& biezacy()
{
    static std::shared_ptr<FormularzBiezacy> f;
    return f;
}

int& otwarte()
{
    static int n = 0;
    return n;
}

Wartosc publiczna(const char* nazwa)
{
    return Z::istnieje(nazwa) ? Z::pobierz(nazwa) : Wartosc();
}

// A document name as a file name: the characters a file system refuses become "_".
QString nazwaPliku(const std::string& nazwa)
{
    QString n = QString::fromStdString(nazwa).trimmed();
    for (QChar& c : n)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return n.isEmpty() ? QStringLiteral("formularz") : n;
}

} // namespace

void otworzFormularzBiezacy(std::shared_ptr<FormularzBiezacy> formularz)
{
    if (formularz) {
        formularz->ukryty = OknoFormularzaUkryte::lHidden;
        ++otwarte();
    }
    biezacy() = std::move(formularz);
}

std::shared_ptr<FormularzBiezacy> formularzBiezacy()
{
    return biezacy();
}

bool DRUKUJFORMULARZ(bool dialog, const std::string& nazwa)
{
    (void)dialog;
    const auto f = biezacy();
    if (!f || !publiczna("lDrukPDFAutomatyczny").jakoLogiczna()) return false;
    const QString folder = QString::fromStdString(publiczna("cDrukPDFAutomatyczny").jakoTekst());
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    const QString podstawa = QDir(folder).filePath(nazwaPliku(nazwa));
    QString sciezka = podstawa + QStringLiteral(".pdf");
    for (int i = 2; QFileInfo::exists(sciezka); ++i)
        sciezka = podstawa + QStringLiteral(" (%1).pdf").arg(i);
    {
        QPdfWriter pdf(sciezka);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(f->orientacja == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setTitle(QString::fromStdString(f->tytul));
        pdf.setCreator(QStringLiteral("Jx"));
        QString html =
            QStringLiteral("<h2>") + QString::fromStdString(f->tytul).toHtmlEscaped() + QStringLiteral("</h2>");
        for (const std::string& l : f->linie)
            html += QString::fromStdString(l).toHtmlEscaped() + QStringLiteral("<br>");
        QTextDocument dokument;
        dokument.setHtml(html);
        dokument.print(&pdf);
    }
    // The period's password (cDrukPDFHaslo); a file that could not be protected is not
    // handed on unprotected.
    const std::string haslo = publiczna("cDrukPDFHaslo").jakoTekst();
    if (QFileInfo(sciezka).size() == 0 || !zabezpieczPdfHaslem(sciezka.toStdString(), haslo)) {
        QFile::remove(sciezka);
        return false;
    }
    Z::ustaw("cDrukPDFNazwaPliku", Wartosc(sciezka.toStdString()));
    Z::ustaw("DrukarkaOrientacja", Wartosc(f->orientacja));
    return true;
}

void zamknijFormularzBiezacy()
{
    biezacy().reset();
}

std::string USTALPROPONOWANANAZWEWYDRUKU()
{
    return biezacy() ? biezacy()->proponowanaNazwa : std::string();
}

BlokPtr przyciskPrzelewuBiezacego()
{
    const auto f = biezacy();
    if (!f || !f->kwotaPrzelewu) return nullptr;
    const double kwota = *f->kwotaPrzelewu;
    return blokZ([kwota](Argumenty) { return Wartosc(Tablica{Wartosc(kwota)}); });
}

int ileOtwartychFormularzy()
{
    return otwarte();
}

void resetujFormularzBiezacy()
{
    biezacy().reset();
    otwarte() = 0;
    OknoFormularzaUkryte::lHidden = false;
}

} // namespace jx
