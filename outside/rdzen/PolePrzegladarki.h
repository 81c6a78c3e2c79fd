#pragma once
// A lookup field: offers the rows of a table and remembers the chosen one. The settings
// (plik, pola, opis, dlugosc) are assigned before create(); Rekord holds the values of
// `pola` of the chosen row and follows the name shown, also when ustawDana shows one.
//
// The offered rows are the table's rows and the rows the catalogue brings for that table
// that the file lacks (by the first column), each kept when the filter lets it through.

#include "PoleEdycyjne.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;

namespace jx {

class PolePrzegladarki : public PoleEdycyjne {
public:
    PolePrzegladarki(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    std::string plik;
    std::vector<std::string> pola;
    std::vector<std::string> opis;
    std::vector<int> dlugosc;
    // Values of `pola` of the chosen row; an empty name and 0 until one is chosen.
    Tablica Rekord{Wartosc(""), Wartosc(0)};
    // Rows the field may offer (all when not set).
    std::function<bool(const Tablica& wiersz)> filtr;

    // Reads the offered rows; the first column's text names a row.
    void create(const Wartosc& podpowiedz = {});

    // The first column of the chosen row (its name), "" when none is chosen.
    Wartosc pobierzDana() const override;
    // Shows the row of that name and takes its values into Rekord; a name that is not
    // offered is shown as it is, with the other values of Rekord empty (NIL).
    void ustawDana(const Wartosc& wartosc) override;
    // Shows a row given whole (a stored row whose name the table no longer offers).
    void ustawRekord(const Tablica& wiersz);
    bool brakWartosci() const override;

    // The offered rows, in the order shown.
    const std::vector<Tablica>& wiersze() const { return wiersze_; }
    // Chooses the offered row with that position (from 0), as the user's choice does.
    void wybierz(int pozycja);
    QComboBox* lista() const { return lista_; }

private:
    void wczytajWiersze();
    void pokaz(int pozycja);

    QComboBox* lista_;
    std::vector<Tablica> wiersze_;
};

} // namespace jx
