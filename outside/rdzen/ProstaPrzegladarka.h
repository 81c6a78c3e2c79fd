#pragma once
// A browser over a work area: one line per live row, columns given by blocks evaluated
// with the row current (field readers, BLOKPOLA expressions, computed texts).

#include "Uklad.h"
#include "Wartosc.h"
#include "ZbiorRekordow.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jx {

// A browser that an editor refreshes after a save and moves with its navigation.
class Odswiezalna {
public:
    virtual ~Odswiezalna() = default;
    virtual void RefreshAll() = 0;
    virtual void idzDoRekordu(long rekord) = 0;
};

// The text of a value as a browser cell shows it, and its alignment.
QString tekstKomorki(const Wartosc& w);
Qt::Alignment wyrownanieKomorki(const Wartosc& w, char typ);
// A column's width in pixels: its width in characters (digits, the widest usual ones)
// and never narrower than the lines of its caption.
int szerokoscKolumny(const QFontMetrics& czcionka, const QFontMetrics& naglowka, int znaki, const QString& naglowek);

class ModelZbioru;

class ProstaPrzegladarka : public QTableView, public Odswiezalna {
public:
    // Opens the table by name (OtwieranieZbiorow); without a size it fills its parent
    // from the position up.
    ProstaPrzegladarka(QWidget* rodzic, QWidget* wlasciciel, Pozycja pozycja, jx::Rozmiar rozmiar,
                       const std::string& tabela);
    ProstaPrzegladarka(QWidget* rodzic, QWidget* wlasciciel, Pozycja pozycja, jx::Rozmiar rozmiar,
                       std::shared_ptr<ZbiorRekordow> zbior);
    ~ProstaPrzegladarka() override;

    // A column: the block is evaluated with the row current; width in characters;
    // a carriage return in the caption starts its second line; typ C, N, D or L.
    void addColumn(std::function<Wartosc()> blok, int szerokosc, const std::string& naglowek, char typ = 'C');
    void addColumn(const BlokPtr& blok, int szerokosc, const std::string& naglowek, char typ = 'C');
    // A column from an expression text (the BLOKPOLA columns), compiled once; it reads the
    // fields of the browser's area. A syntax error raises the runtime error here.
    void addColumnWyrazenie(const std::string& wyrazenie, int szerokosc, const std::string& naglowek, char typ = 'C');
    // A column showing a field of the row.
    void addColumn(const std::string& pole, int szerokosc, const std::string& naglowek, char typ = 'C');
    void hideLastColumn();
    // Builds the view (after the columns); the first row is current.
    void create();
    void configure() { create(); }
    // Spreads the columns over the whole width in proportion to their widths.
    void przeskalujProporcjonalnie();

    // Reads the rows again, keeping the current record where it still exists.
    void RefreshAll() override;
    void idzDoRekordu(long rekord) override;
    void skoczNaKoniec();
    int iloscWierszy() const;
    long biezacyRekord() const;
    // The text of a cell (row and column from 1), as shown.
    std::string tekst(int wiersz, int kolumna) const;
    // The list as the print layer lays it out: an HTML page with the title over a table of
    // the column captions and every row as shown.
    std::string tekstWydruku(const std::string& tytul) const;

    ZbiorRekordow* zbior() const { return zbior_.get(); }
    std::shared_ptr<ZbiorRekordow> WorkSpace() const { return zbior_; }

    // Lines of the column headers.
    int Wiersze = 1;
    // Runs on Enter or a double click with the row current.
    std::function<void()> itemSelected;
    // Runs when the current row changed (the row is current).
    std::function<void()> itemMarked;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    void przygotuj(Pozycja pozycja, jx::Rozmiar rozmiar);

public:
    struct Kolumna;

private:
    std::shared_ptr<ZbiorRekordow> zbior_;
    std::vector<Kolumna> kolumny_;
    ModelZbioru* model_ = nullptr;
    bool wypelnia_ = false;
};

} // namespace jx
