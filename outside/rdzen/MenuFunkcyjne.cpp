/*
 * Fills a two-column tree with captions and shortcut keys from a nested description and runs the
 * callable behind an item. A rebuild stores the callables in one list, and each leaf item carries
 * the index of its own; groups carry none, which is how the other methods tell the two apart.
 * Activation, Enter, a shortcut and a run by path all end in the same run method. Items, shortcut
 * actions and callables refer to one another by pointer or index, so they are replaced together.
 */
#include "MenuFunkcyjne.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>

namespace jx {

namespace {

// Holds the item's index into dzialania_; an item with no value under this role is a group.
constexpr int ROLA_DZIALANIA = Qt::UserRole + 1;

std::string sciezkaPozycji(const QTreeWidgetItem* p)
{
    std::string s = p->text(0).toStdString();
    for (p = p->parent(); p != nullptr; p = p->parent())
        s = p->text(0).toStdString() + "/" + s;
    return s;
}

// An entry with children is judged by them alone: its own dzialanie is ignored, and it counts once
// one leaf at any depth has a callable.
bool maDzialania(const PozycjaMenuFunkcyjnego& p)
{
    if (p.pozycje.empty()) return static_cast<bool>(p.dzialanie);
    for (const auto& d : p.pozycje)
        if (maDzialania(d)) return true;
    return false;
}

} // namespace

MenuFunkcyjne::MenuFunkcyjne(QWidget* rodzic, QWidget* skrotyOkna) : QTreeWidget(rodzic), skrotyOkna_(skrotyOkna)
{
    setObjectName("MenuFunkcyjne");
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // Narrow steps leave the captions room beside their keys.
    setIndentation(12);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    // Left on, this would let the key column take the spare width that the caption column is meant
    // to stretch into.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* p, int) { uruchomPozycje(p); });
}

void MenuFunkcyjne::ustawPozycje(const std::vector<PozycjaMenuFunkcyjnego>& pozycje)
{
    // The actions' handlers hold raw pointers to the items deleted here, so the actions go in the
    // same call; the indices start again from 0 with the emptied list.
    clear();
    for (QAction* a : akcje_) {
        if (skrotyOkna_ != nullptr) skrotyOkna_->removeAction(a);
        delete a;
    }
    akcje_.clear();
    dzialania_.clear();

    const QColor szary = palette().color(QPalette::Disabled, QPalette::Text);
    std::function<void(const PozycjaMenuFunkcyjnego&, QTreeWidgetItem*)> dodaj = [&](const PozycjaMenuFunkcyjnego& p,
                                                                                     QTreeWidgetItem* rodzic) {
        if (!maDzialania(p)) return;
        auto* pozycja = rodzic != nullptr ? new QTreeWidgetItem(rodzic) : new QTreeWidgetItem(this);
        const QString podpis = QString::fromStdString(p.podpis);
        pozycja->setText(0, podpis);
        if (!p.pozycje.empty()) {
            QFont f = pozycja->font(0);
            f.setBold(rodzic == nullptr);
            pozycja->setFont(0, f);
            pozycja->setFlags(Qt::ItemIsEnabled);
            for (const auto& d : p.pozycje)
                dodaj(d, pozycja);
            pozycja->setExpanded(true);
            return;
        }
        const int numer = static_cast<int>(dzialania_.size());
        dzialania_.push_back(p.dzialanie);
        pozycja->setData(0, ROLA_DZIALANIA, numer);
        QString podpowiedz = podpis;
        if (!p.skrot.empty()) {
            const QKeySequence klawisze(QString::fromStdString(p.skrot));
            const QString tekst = klawisze.toString(QKeySequence::NativeText);
            pozycja->setText(1, tekst);
            pozycja->setForeground(1, szary);
            podpowiedz += " (" + tekst + ")";
            auto* akcja = new QAction(podpis, this);
            akcja->setShortcut(klawisze);
            akcja->setShortcutContext(Qt::WindowShortcut);
            connect(akcja, &QAction::triggered, this, [this, pozycja] { uruchomPozycje(pozycja); });
            if (skrotyOkna_ != nullptr) skrotyOkna_->addAction(akcja);
            akcje_.push_back(akcja);
        }
        pozycja->setToolTip(0, podpowiedz);
    };
    for (const auto& p : pozycje)
        dodaj(p, nullptr);
}

void MenuFunkcyjne::uruchomPozycje(QTreeWidgetItem* pozycja)
{
    if (pozycja == nullptr) return;
    const QVariant numer = pozycja->data(0, ROLA_DZIALANIA);
    if (!numer.isValid()) {
        // A group opens and closes as its items are wanted.
        pozycja->setExpanded(!pozycja->isExpanded());
        return;
    }
    // A run by shortcut or path moves the current item too, as a click would.
    setCurrentItem(pozycja);
    // A copy: the action may rebuild this menu (a change of the year) while it runs.
    const std::function<void()> dzialanie = dzialania_.at(static_cast<std::size_t>(numer.toInt()));
    if (dzialanie) dzialanie();
}

void MenuFunkcyjne::keyPressEvent(QKeyEvent* zdarzenie)
{
    // Enter is not passed to the base class, whose own handling can emit itemActivated and run the
    // item a second time. With no current item nothing runs, but the key is still consumed.
    if (zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) {
        uruchomPozycje(currentItem());
        zdarzenie->accept();
        return;
    }
    QTreeWidget::keyPressEvent(zdarzenie);
}

std::vector<std::string> MenuFunkcyjne::sciezki() const
{
    std::vector<std::string> wynik;
    for (QTreeWidgetItemIterator it(const_cast<MenuFunkcyjne*>(this)); *it != nullptr; ++it)
        if ((*it)->data(0, ROLA_DZIALANIA).isValid()) wynik.push_back(sciezkaPozycji(*it));
    return wynik;
}

// When two items share a path, the first in tree order is returned; a group's path finds nothing.
QTreeWidgetItem* MenuFunkcyjne::pozycjaSciezki(const std::string& sciezka) const
{
    for (QTreeWidgetItemIterator it(const_cast<MenuFunkcyjne*>(this)); *it != nullptr; ++it)
        if ((*it)->data(0, ROLA_DZIALANIA).isValid() && sciezkaPozycji(*it) == sciezka) return *it;
    return nullptr;
}

bool MenuFunkcyjne::uruchom(const std::string& sciezka)
{
    QTreeWidgetItem* p = pozycjaSciezki(sciezka);
    if (p == nullptr) return false;
    uruchomPozycje(p);
    return true;
}

std::string MenuFunkcyjne::skrot(const std::string& sciezka) const
{
    const QTreeWidgetItem* p = pozycjaSciezki(sciezka);
    // An unknown path and an item without a key both give an empty string.
    return p != nullptr ? p->text(1).toStdString() : std::string();
}

} // namespace jx
