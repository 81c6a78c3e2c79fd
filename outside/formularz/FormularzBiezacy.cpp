#include "FormularzBiezacy.h"

#include "WydrukPdf.h"
#include "ZmiennePubliczne.h"

#include <QString>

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
    // A print that writes nothing leaves no name behind: no earlier file stands for it.
    ZmiennePubliczne::ustaw("cDrukPDFNazwaPliku", Wartosc(std::string()));
    if (!f || !publiczna("lDrukPDFAutomatyczny").jakoLogiczna()) return false;
    QString html = QStringLiteral("<h2>") + QString::fromStdString(f->tytul).toHtmlEscaped() + QStringLiteral("</h2>");
    for (const std::string& l : f->linie)
        html += QString::fromStdString(l).toHtmlEscaped() + QStringLiteral("<br>");
    // The name of the document is its file's: an earlier preparation's file of that name is
    // replaced, and the period's password protects it (drukujDoPlikuOkresu).
    return !drukujDoPlikuOkresu(nazwaPliku(nazwa).toStdString(), f->tytul, html.toStdString(), f->orientacja == 2)
                .empty();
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
