#pragma once
// The functional menu of the main window's side panel: the program's work grouped in a tree
// (groups, their sub-groups and the items), each item with its keyboard shortcut, which
// works wherever the main window has the focus. An item runs by a double click, Enter or
// its shortcut.

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;

namespace jx {

struct PozycjaMenuFunkcyjnego {
    std::string podpis;
    // The key sequence in the desktop's notation ("Ctrl+Shift+F"); empty: none.
    std::string skrot;
    std::function<void()> dzialanie;
    // A group holds items (and sub-groups) and has no action of its own.
    std::vector<PozycjaMenuFunkcyjnego> pozycje;
};

class MenuFunkcyjne : public QTreeWidget {
public:
    // The shortcuts are bound on skrotyOkna (the main window).
    MenuFunkcyjne(QWidget* rodzic, QWidget* skrotyOkna);

    // The whole menu anew: groups shown expanded, a group without items left out.
    void ustawPozycje(const std::vector<PozycjaMenuFunkcyjnego>& pozycje);

    // The items in the order shown, as "group/sub-group/item" paths, and the run of one by
    // its path (false when there is none); for the program's own checks.
    std::vector<std::string> sciezki() const;
    bool uruchom(const std::string& sciezka);
    // The shortcut bound to an item's path, in the desktop's notation ("" when none).
    std::string skrot(const std::string& sciezka) const;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    void uruchomPozycje(QTreeWidgetItem* pozycja);
    QTreeWidgetItem* pozycjaSciezki(const std::string& sciezka) const;

    QWidget* skrotyOkna_;
    std::vector<QAction*> akcje_;
    std::vector<std::function<void()>> dzialania_;
};

} // namespace jx
