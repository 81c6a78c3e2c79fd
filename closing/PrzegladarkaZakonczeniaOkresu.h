#pragma once
// The list of the period's documents in the period-closing window: one row per document
// file, per amount due without a file of its own and per warning, then the row for all,
// which ticks or unticks a whole column. The user chooses there which files go out
// ("Załącz"), which information texts go into the summary ("do opisu") and, for a file,
// the name under which it is saved. Delivery and the portal push read the rows back.

#include "Przegladarka.h"
#include "Wartosc.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jx {

class PrzegladarkaZakonczeniaOkresu : public PrzegladarkaEdytowalna {
public:
    // The text a cell's tooltip shows: the whole name in the name column, else nothing.
    std::string podpowiedz(int wiersz, int kolumna) const;
    // The 14 elements of a row: the row type first (1 ordinary, 2 the row for all), then
    // the named values. Other code addresses them by name through kolumna().
    enum Element {
        TYP = 1,
        OSTRZEZENIE,
        ZALACZ,
        DOOPISU,
        KOD,
        PODKOD,
        NAZWA,
        KWOTA,
        PLIK,
        ORIENTATION,
        TERMIN,
        NR,
        OPIS,
        PESEL,
        ILOSC_ELEMENTOW = PESEL
    };
    // The browser's own columns, 1-based.
    enum Kolumna { K_ZALACZ = 1, K_KOD, K_NAZWA, K_KWOTA, K_DOOPISU, K_TERMIN, K_PLIK };

    PrzegladarkaZakonczeniaOkresu(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar);

    // The element number of a named value; an unknown name (letter case counts) raises
    // "Nieznana kolumna " and the name.
    static int kolumna(const std::string& nazwa);
    // One element of a row by name (NIL for a row that is not one).
    static Wartosc element(const Wartosc& wiersz, const std::string& nazwa);

    static Wartosc pustyWierszDokumentow(); // a new empty ordinary row
    static Wartosc wierszWszystkich();      // a new row for all
    static Tablica pustaTablica();          // one new empty row
    static bool pelnyWiersz() { return true; }

    // The four adders append one row; an argument given as NIL takes its default. None
    // refreshes the display.
    // The PDF just printed: its file and orientation are the print layer's publics
    // cDrukPDFNazwaPliku and DrukarkaOrientacja at the moment of the call, so it is called
    // right after that print. When the print wrote no file the row is a warning whose name is
    // the print layer's cDrukPDFBlad (the document and why).
    void dodajZalacznik(const Wartosc& zalacz = {}, const Wartosc& kod = {}, const Wartosc& podkod = {},
                        const Wartosc& kwota = {}, const Wartosc& termin = {}, const Wartosc& nr = {},
                        const Wartosc& opis = {}, const Wartosc& pesel = {});
    // An amount due, or another information, without a file.
    void dodajInfo(const Wartosc& tytul = {}, const Wartosc& kod = {}, const Wartosc& podkod = {},
                   const Wartosc& kwota = {}, const Wartosc& termin = {}, const Wartosc& nr = {},
                   const Wartosc& opis = {}, const Wartosc& pesel = {});
    // A file that exists already (an XML, a receipt); an empty path makes a warning row.
    void dodajPlik(const Wartosc& zalacz, const Wartosc& kod, const Wartosc& podkod, const Wartosc& plik);
    // A warning.
    void dodajBlad(const Wartosc& tekst);

    // While it lives, the rows added are those of one walk over the partners: each is its own
    // partner row's amount, so none of them supersedes another of the walk, whatever their
    // PESELs (two partners without one, one person on two rows).
    class WierszeWspolnikow {
    public:
        explicit WierszeWspolnikow(PrzegladarkaZakonczeniaOkresu& p);
        ~WierszeWspolnikow();
        WierszeWspolnikow(const WierszeWspolnikow&) = delete;
        WierszeWspolnikow& operator=(const WierszeWspolnikow&) = delete;

    private:
        PrzegladarkaZakonczeniaOkresu& p_;
        std::size_t poprzedni_;
    };

    // The ticked information texts, in order, two line breaks apart.
    std::string opis() const;
    // true for an ordinary row n (1-based), false for the row for all.
    bool czyWierszToWpis(int n) const;
    // Recomputes the row for all from the ordinary rows and shows the rows again.
    void uaktualnijWierszWszystkich();
    // Copies the row for all's element (ZALACZ or DOOPISU) into every ordinary row.
    void zmianaDlaWszystkich(int element);
    // The colours of a row: {NIL, background} for a warning and for the row for all.
    static Wartosc kolorWiersza(const Wartosc& wiersz);

    // Whether a cell (row and column, 1-based) can be edited: the two check columns and the
    // name of a row with a file.
    bool edytowalna(int wiersz, int kolumna) const;
    // The user's click on a check cell: flips its tick and keeps the row for all (or the
    // rows it stands for) in step. false when the cell is no check that can be changed.
    bool przelaczZaznaczenie(int wiersz, int kolumna);
    // The user selected a cell: the file picture opens the row's file.
    void wybierz();

    // The prefix of the saved file names, shown in front of every name.
    std::string cPrefiks;
    // Set by the owning window: runs after the row for all changed a whole column.
    std::function<void()> update;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* zdarzenie) override;
    // The whole name of a row under the pointer, for a name cut by its column.
    bool viewportEvent(QEvent* zdarzenie) override;

private:
    // Clears the amount of every earlier row that the new amount supersedes.
    void zastapKwoty(const Wartosc& kod, const Wartosc& podkod, const Wartosc& kwota, const Wartosc& pesel);
    // The first row of the walk over the partners under way; no walk: none.
    std::size_t wierszeWspolnikowOd_ = static_cast<std::size_t>(-1);
    // The rows of partners without a PESEL: no identity, so no later row takes their amount
    // over (an empty PESEL otherwise marks the company's own rows).
    std::vector<std::weak_ptr<Tablica>> wierszeBezTozsamosci_;
    bool bezTozsamosci(const Wartosc& wiersz) const;
    // Appends an ordinary row with an amount's PESEL, noting a partner's row without one.
    void dopiszWiersz(Wartosc wiersz, const Wartosc& pesel);
    void poZmianieZaznaczenia(int wiersz, int element);
    // Spreads the columns over the width; the name takes what the others leave.
    void rozlozKolumny();
};

} // namespace jx
