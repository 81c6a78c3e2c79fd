#pragma once
// A browser over an array: one line per element of aArray, columns given by blocks that
// get the element. PrzegladarkaEdytowalna lets the user change cells.

#include "OcenaLiczby.h"
#include "Uklad.h"
#include "Wartosc.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jx {

class ModelTablicy;
class KomorkaZwijana;

class Przegladarka : public QTableView {
public:
    Przegladarka(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar);
    ~Przegladarka() override;

    // A column: the block gets the row's element; width in characters; typ C, N, D or L,
    // K for money (two decimals, thousands apart), or B for a picture: the block gives a
    // shared bitmap ({number, scale}, as the XbpBitmap... publics hold them) or nothing.
    void addColumn(std::function<Wartosc(const Wartosc& wiersz)> blok, int szerokosc, const std::string& naglowek,
                   char typ = 'C');
    // The value that editing a cell of the column starts from, when it is not the text shown.
    void ustawWartoscEdycji(int kolumna, std::function<Wartosc(const Wartosc& wiersz)> blok);
    // Shows the rows of aArray; the first row is current.
    void create();
    void refreshAll();
    // Spreads the columns over the whole visible width in proportion to their widths.
    void przeskaluj();

    // Lines of the column headers; set before create.
    int nWiersze = 1;
    // The colours of a row: {text colour, background colour}, each a colour number (red in
    // the low byte) or NIL for the default; NIL for the default colours of the row.
    std::function<Wartosc(const Wartosc& wiersz)> colorBlock;

    // The rows; set it, then refreshAll.
    TablicaPtr aArray = std::make_shared<Tablica>();
    int nPos() const; // the current row, 1-based; 0 when empty
    int iloscWierszy() const;
    Wartosc wiersz() const; // the current element
    void idzDo(int n);      // makes row n current
    void idzDoPozycji(int n) { idzDo(n); }
    void down() { idzDo(nPos() + 1); }
    std::string tekst(int wiersz, int kolumna) const;
    // Prints the rows as they are shown: one table with the column captions, handed to the
    // printing in force (the desktop's print dialog unless another is set).
    void drukuj();
    // The table as HTML, the text that drukuj prints.
    std::string tekstWydruku() const;
    using Drukowanie = std::function<void(const std::string& html)>;
    static void ustawDrukowanie(Drukowanie drukowanie);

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
    // Asked for a column with a setter: whether that cell of that row (1-based) can be
    // edited; every cell of the column can when it is not set.
    std::function<bool(int wiersz, int kolumna)> czyEdytowalna;

    // Sets a cell as the user would (tests, keyboard entry).
    bool zmienKomorke(int wiersz, int kolumna, const Wartosc& wartosc);
    void dodajWiersz();

    // Asked for the editor of a cell (row and column, 1-based) when the user starts
    // editing it: a drop-down cell, or nullptr when the cell cannot be edited that way.
    std::function<std::shared_ptr<KomorkaZwijana>(int wiersz, int kolumna)> edytorKomorki;
    // What editing a cell starts: the drop-down cell that edytorKomorki gives (tests
    // choose in it as the user would).
    std::shared_ptr<KomorkaZwijana> otworzKomorke(int wiersz, int kolumna);
    // Shows the rows again after a cell editor wrote into them.
    void poEdycjiKomorki(int wiersz, int kolumna);

    // The cell as a message names it: its column's header and its row (1-based).
    std::string nazwaKomorki(int wiersz, int kolumna) const;
    // Runs a change of a cell, then edytuj; an error of either puts the rows back as they were
    // and is told, the window staying open.
    bool zmienChroniac(int wiersz, int kolumna, const std::function<bool()>& zmiana);
};

// A number typed into a cell of a column of type typ ('K' money), read as the fields read it.
OcenaLiczby ocenKomorki(const QString& tekst, char typ);

// A drop-down cell of an editable browser: its items, the value it starts on, and the
// row element that a choice is written into. Item i stands for the value i + nShift.
class KomorkaZwijana {
public:
    KomorkaZwijana(PrzegladarkaEdytowalna& przegladarka, int wiersz, int kolumna);

    int nShift = 0;
    void create(int = 0) {}
    void addItem(const std::string& tekst) { pozycje_.push_back(tekst); }
    // The choice is written into element nElement of row nWiersz (both 1-based) of the
    // browser's array.
    void ustawZwrot(int nWiersz, int nElement);
    // Chooses the item whose value this is.
    void ustawDana(const Wartosc& wartosc);
    Wartosc pobierzDana() const;

    const std::vector<std::string>& pozycje() const { return pozycje_; }
    int wybrana() const { return wybrana_; } // 1-based, 0 when none
    // The user's choice of item n: the value goes to the row element, the browser shows it.
    bool wybierz(int n);

private:
    PrzegladarkaEdytowalna& przegladarka_;
    int wiersz_;
    int kolumna_;
    std::vector<std::string> pozycje_;
    int wybrana_ = 0;
    int zwrotWiersz_ = 0;
    int zwrotElement_ = 0;
};

} // namespace jx
