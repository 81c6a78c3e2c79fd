#pragma once
// Two workstations editing one row: an editor remembers the row as it loaded it, and its save,
// made over the row locked (and so read) again, writes only the columns the editor changed.
// A column another workstation changed since the load keeps that value unless the editor
// changed it too; then the save stops before anything is written and the user is asked,
// shown the other's value. Nobody's saved change is undone in silence.

#include "BladWykonania.h"
#include "Wartosc.h"
#include "ZbiorRekordow.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jx {

// The values of one row as a window read it.
class WierszWczytany {
public:
    // Remembers the current row of z (nothing at the end of the table).
    void zapamietaj(const ZbiorRekordow& z);
    void zapomnij() { wartosci_.clear(), ustapione_.clear(), rekord_ = 0; }
    bool dotyczy(const ZbiorRekordow& z) const { return rekord_ > 0 && z.numerRekordu() == rekord_; }
    long rekord() const { return rekord_; }
    const Wartosc* wartosc(const std::string& kolumna) const;
    // The value the user has seen and accepted (another's, after a question).
    void ustaw(const std::string& kolumna, const Wartosc& wartosc) { wartosci_[kolumna] = wartosc; }
    // The user chose to keep another's value of the column: the next write of the row leaves
    // the column as stored, whatever the window holds.
    void ustap(const std::string& kolumna, const Wartosc& inna) { ustaw(kolumna, inna), ustapione_.insert(kolumna); }
    bool ustapiona(const std::string& kolumna) const { return ustapione_.count(kolumna) != 0; }

private:
    long rekord_ = 0;
    std::map<std::string, Wartosc> wartosci_;
    std::set<std::string> ustapione_;
};

// A column that the window and another workstation both changed since the load, to different values.
struct ZmianaNaInnymStanowisku {
    std::string kolumna;
    Wartosc inna;    // stored by the other workstation
    Wartosc wpisana; // as the window would store it
};

// Stops a save before anything of it is written; the caller drops the row's copy and its lock
// and then asks the user.
class KonfliktZapisu : public BladWykonania {
public:
    explicit KonfliktZapisu(ZmianaNaInnymStanowisku zmiana);
    const ZmianaNaInnymStanowisku& zmiana() const { return zmiana_; }

private:
    ZmianaNaInnymStanowisku zmiana_;
};

// The locked row as the window's save writes it: every call goes to the row beneath; a column
// the window left as loaded keeps what another workstation stored meanwhile, and a column both
// changed to different values throws KonfliktZapisu.
class WierszPorownywany : public ZbiorRekordow {
public:
    // wiersz: the row, locked and read again; wczytany: the same row as the window loaded it.
    WierszPorownywany(ZbiorRekordow& wiersz, const WierszWczytany& wczytany);

    // The row as the window now holds it (after a save): stored values, except the columns that
    // kept another's value while the window still shows its own.
    WierszWczytany poZapisie() const;
    bool zachowanoInne() const { return !okno_.empty(); }

    std::string nazwa() const override { return w_.nazwa(); }
    void wybierz() override { w_.wybierz(); }
    int wybierzNaChwile() override { return w_.wybierzNaChwile(); }
    void przywrocWybor(int poprzedni) override { w_.przywrocWybor(poprzedni); }
    long numerRekordu() const override { return w_.numerRekordu(); }
    bool idzDo(long rekord) override { return w_.idzDo(rekord); }
    void naPoczatek() override { w_.naPoczatek(); }
    void naKoniec() override { w_.naKoniec(); }
    void przeskocz(long ile = 1) override { w_.przeskocz(ile); }
    bool eof() const override { return w_.eof(); }
    bool bof() const override { return w_.bof(); }
    long iloscRekordow() const override { return w_.iloscRekordow(); }
    std::vector<std::string> nazwyPol() const override { return w_.nazwyPol(); }
    bool maPole(const std::string& nazwa) const override { return w_.maPole(nazwa); }
    Wartosc pole(const std::string& nazwa) const override { return w_.pole(nazwa); }
    void ustawPole(const std::string& nazwa, const Wartosc& wartosc) override;
    bool zablokujRekord() override { return w_.zablokujRekord(); }
    void odblokujRekord() override { w_.odblokujRekord(); }
    void porzucZmiany() override;
    bool dopiszRekord() override { return w_.dopiszRekord(); }
    void usunRekord() override { w_.usunRekord(); }
    bool istniejeWiersz(const std::string& warunek) override { return w_.istniejeWiersz(warunek); }

private:
    ZbiorRekordow& w_;
    const WierszWczytany& wczytany_;
    WierszWczytany przed_;                // as stored when the save locked it
    std::map<std::string, Wartosc> okno_; // the window's value of a column that kept another's
};

// A value as the user reads it in a message.
std::string wartoscDlaUzytkownika(const Wartosc& w);

// Asks whether the window's value goes over the other workstation's; nazwaPola as the window
// labels the column. True: write the window's value.
bool zapytajOZmianeNaInnymStanowisku(const ZmianaNaInnymStanowisku& zmiana, const std::string& nazwaPola);

// The same question for a save that may go on without the column: true writes the window's value,
// false keeps the other's and saves the window's other edits, nullopt ("Anuluj") saves nothing.
std::optional<bool> zapytajOZmianeZPozostalymi(const ZmianaNaInnymStanowisku& zmiana, const std::string& nazwaPola);
// What the user is told after a save that kept the other workstation's values (label, value).
std::string tekstZachowanychZmian(const std::vector<std::pair<std::string, Wartosc>>& zachowane);

} // namespace jx
