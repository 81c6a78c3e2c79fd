#include "Wyglad.h"

#include "DpiScale.h"
#include "Napis.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

namespace jx {

namespace {

constexpr int ROZMIAR_CZCIONKI = 12; // pixels at 100 %: the size the windows' layouts are drawn for
constexpr int NAJMNIEJSZA_CZCIONKA = 10;
constexpr int ODSTEP = 3;

// The nearest control to the right of the label that shares its line.
int wolneMiejsce(const QLabel* napis)
{
    const QRect r = napis->geometry();
    int prawa = -1;
    for (QObject* o : napis->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w == napis || w->isWindow() || !w->isVisibleTo(napis->parentWidget())) continue;
        if (dynamic_cast<const Napis*>(w) != nullptr) continue;
        const QRect g = w->geometry();
        const bool naLinii = g.top() < r.bottom() && g.bottom() > r.top();
        if (naLinii && g.left() > r.left() && (prawa < 0 || g.left() < prawa)) prawa = g.left();
    }
    return prawa < 0 ? -1 : prawa - r.left() - DpiScale::Scale(ODSTEP);
}

int szerokoscTekstu(const QLabel* napis, const QFont& czcionka)
{
    const QFontMetrics m(czcionka);
    int s = 0;
    for (const QString& linia : napis->text().split('\n'))
        s = std::max(s, m.horizontalAdvance(linia));
    return s + 2 * napis->margin() + 2;
}

} // namespace

void ustawWygladProgramu()
{
    if (QStyle* styl = QStyleFactory::create("Fusion")) QApplication::setStyle(styl);
    QFont czcionka;
    // A condensed face keeps the labels of the forms within the room they are given.
    const QStringList rodziny = QFontDatabase::families();
    if (rodziny.contains("DejaVu Sans Condensed"))
        czcionka.setFamily("DejaVu Sans Condensed");
    else
        czcionka.setFamily("DejaVu Sans");
    czcionka.setPixelSize(DpiScale::Scale(ROZMIAR_CZCIONKI));
    QApplication::setFont(czcionka);
}

void dopasujNapisy(QWidget* okno)
{
    for (Napis* n : okno->findChildren<Napis*>()) {
        if (n->property("jx_pelnyTekst").isValid()) continue; // fitted already
        const int miejsce = wolneMiejsce(n);
        if (miejsce <= 0 || szerokoscTekstu(n, n->font()) <= miejsce) continue;
        QFont f = n->font();
        int rozmiar = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
        while (rozmiar > DpiScale::Scale(NAJMNIEJSZA_CZCIONKA) && szerokoscTekstu(n, f) > miejsce) {
            f.setPixelSize(--rozmiar);
        }
        n->setFont(f);
        n->setProperty("jx_pelnyTekst", n->text());
        if (szerokoscTekstu(n, f) > miejsce) {
            QStringList linie;
            for (const QString& l : n->text().split('\n'))
                linie << QFontMetrics(f).elidedText(l, Qt::ElideRight, miejsce - 2 * n->margin() - 2);
            n->setToolTip(n->text());
            n->setText(linie.join('\n'));
        }
        n->resize(std::min(szerokoscTekstu(n, f), miejsce), n->height());
    }
}

} // namespace jx
