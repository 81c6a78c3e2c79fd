#pragma once
// The tree field: items with a caption and a runtime value as their data, groups of items
// under a parent. Marking an item (the cursor) and choosing it (double click, Enter) each
// run a block of the window.

#include "Uklad.h"
#include "Wartosc.h"

#include <QTreeWidget>

#include <functional>
#include <string>

namespace jx {

class PoleRozgalezioneItem : public QTreeWidgetItem {
public:
    explicit PoleRozgalezioneItem(const std::string& podpis, Wartosc dane = Wartosc());
    std::string podpis() const { return text(0).toStdString(); }
    Wartosc xDane;
};

class PoleRozgalezione : public QTreeWidget {
public:
    PoleRozgalezione(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // Adds the item under the parent (at the top level without one) and gives it back; with
    // lAutoRozwin the parent opens to show it.
    PoleRozgalezioneItem* addItem(PoleRozgalezioneItem* rodzic, PoleRozgalezioneItem* nowy);
    // The marked item, or none.
    PoleRozgalezioneItem* getData() const;
    void SelectFirstItem();
    // Every item's caption in the order shown, a child indented by two blanks per level.
    std::vector<std::string> podpisy() const;
    // Marks the item with this caption (searched at every level); false when there is none.
    bool zaznacz(const std::string& podpis);
    // Chooses the marked item as a double click would.
    void wybierz();

    std::function<void()> bOnMarked;
    std::function<void()> bOnSelected;
    bool lAutoRozwin = false;
};

} // namespace jx
