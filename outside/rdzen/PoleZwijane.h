#pragma once
// A drop-down choice. Items may carry codes: the value is then the chosen item's code,
// otherwise its position (1 for the first item).
//
// A window places a drop-down 180 below its row with a height of 200 (room for the opened
// list); the closed box sits at the top of that rectangle, on the row.

#include "PoleEdycyjne.h"

#include <optional>
#include <vector>

class QComboBox;

namespace jx {

class PoleZwijane : public PoleEdycyjne {
public:
    PoleZwijane(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    void addItem(const std::string& tekst, std::optional<Wartosc> kod = std::nullopt);
    Wartosc pobierzDana() const override;
    // A code when the items have codes, else a position. A value that matches no item
    // leaves the choice as it was.
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;

    std::string pobierzZawartosc() const;          // the text shown
    void ustawZawartosc(const std::string& tekst); // chooses the item with that text
    int currentPos() const;                        // 1-based, 0 when nothing is chosen
    int iloscPozycji() const;
    void ustawMinimalnaSzerokoscListy(int szerokosc);

    // Runs when the user chose an item.
    std::function<void()> itemSelected;

    QComboBox* lista() const { return lista_; }

protected:
    void akcjaZmiany() override;

private:
    QComboBox* lista_;
    std::vector<std::optional<Wartosc>> kody_;
};

} // namespace jx
