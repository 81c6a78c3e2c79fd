#pragma once
// A walk over the records of a table across a window of accounting years: each year's
// file of a per-year table in turn (a table kept once is one file), forwards or
// backwards, every live record once, the record current in the selected work area while
// the walk stands on it.
//
// With an index number and `seek` the walk covers the records whose key begins with the
// sought value. With `sql` (the text the SQL server would get) the rows and their order
// are that SELECT's, read from each file; a text the file cannot answer (a column it lacks)
// leaves the walk to the index and `seek`, and the caller tests each record anyway.

#include "Wartosc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jx {

class ObszarRoboczy;

class EnumeratorRekordow {
public:
    // kierunek < 0: from the last year and the last record backwards.
    explicit EnumeratorRekordow(std::string tabela, int indeks = 0, double kierunek = 1.0);
    ~EnumeratorRekordow();
    EnumeratorRekordow(const EnumeratorRekordow&) = delete;
    EnumeratorRekordow& operator=(const EnumeratorRekordow&) = delete;

    std::string sql;
    Wartosc seek;
    int odRoku = 0; // 0 and 0: the current accounting year only
    int doRoku = 0;
    // A walk that only reads, by its sql text: a year's table file is read in record order for
    // the text's rows, and its index files are neither looked at nor built (after a start, when
    // the maintenance run removed them, a year whose rows the text leaves out costs one read of
    // its file). A file the text cannot be answered from is walked by its index as ever.
    bool tylkoOdczyt = false;

    // A signal checked before every step; once it answers true the walk ends.
    void ustawAnuluj(std::function<bool()> anuluj) { anuluj_ = std::move(anuluj); }

    // Remembers the selected work area; the walk starts with the first Nastepny.
    bool Otworz(bool = true);
    // True while a record is current (in the selected work area).
    bool Nastepny();
    // The year of the current record.
    int Rok() const { return rok_; }
    // Closes the walk's table and selects the remembered area again.
    void Zamknij();

private:
    bool otworzNastepnyPlik();
    bool naWierszu(ObszarRoboczy& o);
    void zamknijPlik();

    std::string tabela_;
    int indeks_;
    bool wstecz_;
    std::function<bool()> anuluj_;
    bool otwarty_ = false;
    int poprzedni_ = 0;
    std::vector<int> lata_;
    std::size_t nastepnyRok_ = 0;
    int obszar_ = 0;
    int rok_ = 0;
    int rokPliku_ = 0;    // 0: the table kept once
    bool zListy_ = false; // rows of the sql text, or a walk of the index
    std::vector<std::uint32_t> wiersze_;
    std::size_t pozycja_ = 0;
    // The list's rows read ahead up to here, and the next page's length.
    static constexpr std::size_t kPierwszaStrona = 64;
    static constexpr std::size_t kNajwiekszaStrona = 4096;
    std::size_t naprzod_ = 0;
    std::size_t strona_ = kPierwszaStrona;
    bool pierwszyKrok_ = true;
};

} // namespace jx
