#pragma once
// A browser over an array: one line per element of aArray, columns given by blocks that
// get the element. PrzegladarkaEdytowalna lets the user change cells.

#include "Uklad.h"
#include "Wartosc.h"

#include <QTableView>

#include <functional>
#include <string>
#include <vector>

namespace jx {

class ModelTablicy;

class Przegladarka : public QTableView {
public:
    Przegladarka(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar);
    ~Przegladarka() override;

    // A column: the block gets the row's element; width in characters; typ C, N, D or L.
    void addColumn(std::function<Wartosc(const Wartosc& wiersz)> blok, int szerokosc, const std::string& naglowek,
                   char typ = 'C');
    // Shows the rows of aArray; the first row is current.
    void create();
    void refreshAll();

    // The rows; set it, then refreshAll.
    TablicaPtr aArray = std::make_shared<Tablica>();
    int nPos() const; // the current row, 1-based; 0 when empty
    int iloscWierszy() const;
    Wartosc wiersz() const; // the current element
    void idzDo(int n);      // makes row n current
    void idzDoPozycji(int n) { idzDo(n); }
    void down() { idzDo(nPos() + 1); }
    std::string tekst(int wiersz, int kolumna) const;

    // Runs on Enter or a double click; itemMarked when the current row changed.
    std::function<void()> itemSelected;
    std::function<void()> itemMarked;

    struct Kolumna;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    ModelTablicy* model_ = nullptr;
    std::vector<Kolumna> kolumny_;
};

// Cells edited in place: a column given a setter can be changed by the user; the setter
// gets the row's element and the new value, and answers whether it took it.
class PrzegladarkaEdytowalna : public Przegladarka {
public:
    PrzegladarkaEdytowalna(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar);

    void ustawZwrot(int kolumna, std::function<bool(Wartosc& wiersz, const Wartosc& nowa)> zwrot);
    // When set, the user may add a row past the last (the row pustyWiersz gives).
    bool lZmiennaIloscWierszy = false;
    std::function<Wartosc()> pustyWiersz;
    // Runs after a cell was changed by the user (row and column, 1-based).
    std::function<void(int, int)> edytuj;
    int colPos() const { return currentIndex().column() + 1; }

    // Sets a cell as the user would (tests, keyboard entry).
    bool zmienKomorke(int wiersz, int kolumna, const Wartosc& wartosc);
    void dodajWiersz();
};

} // namespace jx
