#pragma once
// A group of tab pages fitted to its parent: its lower-left corner at the position given,
// its right and top edges kept at the margins given.

#include "Uklad.h"

#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

namespace jx {

class GrupaZakladek : public QTabWidget {
public:
    // marginesy: the distance kept from the parent's right edge and from its top edge.
    GrupaZakladek(QWidget* rodzic, Pozycja pozycja, Rozmiar marginesy);

    // Adds a tab page and returns it; fields take the page as their parent.
    QWidget* dodaj(const std::string& tytul);
    // Tab page n (1 for the first).
    QWidget* Zakladka(int n) const;
    int iloscZakladek() const { return static_cast<int>(strony_.size()); }
    // Hides tab n; its fields stay.
    void ukryj(int n);
    bool widoczna(int n) const;
    // Makes a tab active: by its number or its caption.
    void UstawAktywna(int n);
    void UstawAktywna(const std::string& tytul);
    int aktywna() const { return currentIndex() + 1; }
    // Fits the group to its parent again (after a resize).
    void dostosuj();

    // Runs when the user brought a tab to the front, with its number.
    std::function<void(int)> TabActivate;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    Pozycja pozycja_;
    Rozmiar marginesy_;
    std::vector<QWidget*> strony_;
};

} // namespace jx
