#pragma once
// The names a screen reader reads for the fields and buttons of a window, for the tests of
// windows: each text field (a line, a number, a list to pick from, a page of text) with its
// name, and what is wrong with them: a field or a list of rows without a name, a name with
// blanks around it, two fields of the window under one name.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

// The text fields of the window that are not hidden, not the line inside a list or a number
// field, with the name a screen reader reads for each.
inline std::vector<std::pair<QWidget*, std::string>> polaTekstowe(QWidget& okno)
{
    std::vector<std::pair<QWidget*, std::string>> wynik;
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        const bool tekst = qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
                           qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(w) != nullptr;
        if (!tekst || w->isHidden()) continue;
        QWidget* rodzic = w->parentWidget();
        if (qobject_cast<QLineEdit*>(w) != nullptr &&
            (qobject_cast<QComboBox*>(rodzic) != nullptr || qobject_cast<QAbstractSpinBox*>(rodzic) != nullptr))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QString nazwa = a != nullptr ? a->text(QAccessible::Name) : QString();
        // Qt reads a list field on this desktop by its item, whatever its name: its own name counts.
        if (qobject_cast<QComboBox*>(w) != nullptr) nazwa = w->accessibleName();
        wynik.emplace_back(w, nazwa.toStdString());
    }
    return wynik;
}

inline std::string opisPola(QWidget& okno, const QWidget* pole)
{
    const QPoint p = pole->mapTo(&okno, QPoint(0, 0));
    return std::string(pole->metaObject()->className()) + " " + pole->objectName().toStdString() + " " +
           std::to_string(p.x()) + "," + std::to_string(p.y());
}

// What a reader would get wrong in the window: every field named, each name trimmed and the
// window's own; every button's name trimmed.
inline std::vector<std::string> bledyNazw(QWidget& okno)
{
    std::vector<std::string> bledy;
    std::map<std::string, std::vector<std::string>> pola;
    for (const auto& [pole, nazwa] : polaTekstowe(okno)) {
        const QString q = QString::fromStdString(nazwa);
        if (q.trimmed().isEmpty())
            bledy.push_back("bez nazwy: " + opisPola(okno, pole));
        else if (q != q.trimmed())
            bledy.push_back("nazwa z odstępami: \"" + nazwa + "\"");
        else
            pola[nazwa].push_back(opisPola(okno, pole));
        // A reader here takes a list's caption from the label that takes the user to it.
        if (qobject_cast<QComboBox*>(pole) != nullptr && !q.trimmed().isEmpty()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(pole);
            if (a == nullptr || a->relations(QAccessible::Label).isEmpty())
                bledy.push_back("lista bez etykiety dla czytnika: \"" + nazwa + "\"");
        }
    }
    for (const auto& [nazwa, opisy] : pola)
        if (opisy.size() > 1) {
            std::string s = "wspólna nazwa \"" + nazwa + "\":";
            for (const auto& o : opisy)
                s += " [" + o + "]";
            bledy.push_back(s);
        }
    // Every list of rows (a table, a tree, a list) is read under a name; a table's header and the
    // list a list to pick from pops up are parts of their controls.
    for (QAbstractItemView* l : okno.findChildren<QAbstractItemView*>()) {
        if (l->isHidden() || qobject_cast<QHeaderView*>(l) != nullptr || l->window()->windowType() == Qt::Popup)
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty())
            bledy.push_back("lista bez nazwy: " + opisPola(okno, l));
    }
    for (QAbstractButton* b : okno.findChildren<QAbstractButton*>()) {
        if (b->isHidden()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        const QString nazwa = a != nullptr ? a->text(QAccessible::Name) : QString();
        if (nazwa != nazwa.trimmed()) bledy.push_back("przycisk z odstępami: \"" + nazwa.toStdString() + "\"");
    }
    return bledy;
}

// The name a reader reads for the field (for a list field its own name).
inline std::string nazwaPola(QWidget& okno, const QWidget* pole)
{
    for (const auto& [p, nazwa] : polaTekstowe(okno))
        if (p == pole || pole->isAncestorOf(p)) return nazwa;
    return {};
}

} // namespace jx::testy
