#pragma once
// The captions of a window as the user reads them, for the tests of window layouts: each
// label of plain text and each check box whose text is not whole, does not fit its widget or
// runs off the window's right edge, with the widths.

#include "PoleZaznaczenia.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <QVariant>

#include <algorithm>
#include <string>
#include <vector>

namespace jx::testy {

inline std::vector<std::string> uscieteNapisy(QWidget& okno)
{
    std::vector<std::string> usciete;
    // Off the window's right edge; what lies in a scrolled area is reached by scrolling.
    auto poza = [&okno](const QWidget* w) {
        for (const QWidget* r = w->parentWidget(); r != nullptr && r != &okno; r = r->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(r) != nullptr) return false;
        return w->mapTo(&okno, QPoint(w->width(), 0)).x() > okno.width();
    };
    for (QLabel* n : okno.findChildren<QLabel*>()) {
        if (n->text().isEmpty() || Qt::mightBeRichText(n->text()) || !n->isVisibleTo(&okno)) continue;
        if (dynamic_cast<const PoleEdycyjne*>(n->parentWidget()) != nullptr) continue; // a part of a field
        const QString pelny =
            n->property("jx_pelnyTekst").isValid() ? n->property("jx_pelnyTekst").toString() : n->text();
        int szerokosc = 0;
        for (const QString& linia : n->text().split('\n'))
            szerokosc = std::max(szerokosc, QFontMetrics(n->font()).horizontalAdvance(linia));
        if (n->text() != pelny || szerokosc > n->width() || poza(n))
            usciete.push_back(pelny.toStdString() + " (" + std::to_string(szerokosc) + " > " +
                              std::to_string(n->width()) + ")");
    }
    for (QWidget* w : okno.findChildren<QWidget*>())
        if (auto* p = dynamic_cast<PoleZaznaczenia*>(w); p != nullptr && p->isVisibleTo(&okno)) {
            const int potrzebna = p->pole()->sizeHint().width();
            if (potrzebna > p->width() || potrzebna > p->pole()->width() || poza(p))
                usciete.push_back(p->pole()->text().toStdString() + " (" + std::to_string(potrzebna) + " > " +
                                  std::to_string(p->width()) + ")");
        }
    return usciete;
}

} // namespace jx::testy
