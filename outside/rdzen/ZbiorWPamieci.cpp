/*
 * Holds the rows in a vector where record n stands at index n - 1. Deleting only marks a row, so
 * record numbers stay valid, and an index equal to the row count means the end. Movement passes
 * over marked rows. One record at a time can be locked, with a copy of its fields for undoing;
 * ustawPole and usunRekord demand that lock on the current row.
 */
#include "ZbiorWPamieci.h"

#include "BladWykonania.h"
#include "Tekst.h"

namespace jx {

ZbiorWPamieci::ZbiorWPamieci(std::string nazwa, std::vector<Kolumna> kolumny)
    : nazwa_(std::move(nazwa)), kolumny_(std::move(kolumny))
{
    for (auto& k : kolumny_)
        k.nazwa = UPPER(k.nazwa);
}

// Turns a name in either case into a column index and throws for an unknown one, where maPole only
// answers false.
std::size_t ZbiorWPamieci::kolumna(const std::string& nazwa) const
{
    const std::string n = UPPER(nazwa);
    for (std::size_t i = 0; i < kolumny_.size(); ++i)
        if (kolumny_[i].nazwa == n) return i;
    throw BladWykonania("Nieznane pole " + nazwa + " w zbiorze " + nazwa_);
}

long ZbiorWPamieci::dodaj(const std::map<std::string, Wartosc>& wartosci)
{
    Wiersz w{static_cast<long>(wiersze_.size()) + 1, {}, false};
    // Each column gets its blank value first, so the later reads with at() find every field even
    // when the caller gave only some.
    for (const auto& k : kolumny_)
        w.pola[k.nazwa] = k.pusta;
    for (const auto& [n, v] : wartosci)
        w.pola[kolumny_[kolumna(n)].nazwa] = v;
    wiersze_.push_back(std::move(w));
    return wiersze_.back().numer;
}

void ZbiorWPamieci::usun(long rekord)
{
    // Needs no lock and ignores numbers out of range. The position stays, so a current row deleted
    // here remains current until the next move.
    if (rekord >= 1 && rekord <= static_cast<long>(wiersze_.size())) wiersze_[rekord - 1].usuniety = true;
}

long ZbiorWPamieci::numerRekordu() const
{
    return eof() ? 0 : wiersze_[biezacy_].numer;
}

bool ZbiorWPamieci::idzDo(long rekord)
{
    bof_ = false;
    if (rekord < 1 || rekord > static_cast<long>(wiersze_.size()) || wiersze_[rekord - 1].usuniety) {
        // A failed move leaves the area at the end, not on its former row.
        biezacy_ = wiersze_.size();
        return false;
    }
    biezacy_ = static_cast<std::size_t>(rekord - 1);
    return true;
}

// Going back past the first row sets bof and turns the search forward. With rows 1 and 2 both
// deleted, a start at index 1 goes to 0, turns, and runs on to 2, the end.
void ZbiorWPamieci::pominUsuniete(int kierunek)
{
    while (biezacy_ < wiersze_.size() && wiersze_[biezacy_].usuniety) {
        if (kierunek > 0)
            ++biezacy_;
        else if (biezacy_ == 0) {
            bof_ = true;
            kierunek = 1;
        } else
            --biezacy_;
    }
}

void ZbiorWPamieci::naPoczatek()
{
    bof_ = false;
    biezacy_ = 0;
    pominUsuniete(1);
}

void ZbiorWPamieci::naKoniec()
{
    bof_ = false;
    biezacy_ = wiersze_.empty() ? 0 : wiersze_.size() - 1;
    pominUsuniete(-1);
}

void ZbiorWPamieci::przeskocz(long ile)
{
    bof_ = false;
    // Each step counts one live row: with row 2 of 3 deleted, one step from row 1 reaches row 3.
    while (ile > 0 && !eof()) {
        ++biezacy_;
        pominUsuniete(1);
        --ile;
    }
    while (ile < 0) {
        // From the end the search starts at the row count, so a step of -1 lands on the last live
        // row.
        std::size_t i = biezacy_;
        bool znaleziony = false;
        while (i > 0) {
            --i;
            if (!wiersze_[i].usuniety) {
                znaleziony = true;
                break;
            }
        }
        if (!znaleziony) {
            bof_ = true;
            naPoczatek();
            // naPoczatek clears the flag, so it has to be set after that call.
            bof_ = true;
            return;
        }
        biezacy_ = i;
        ++ile;
    }
}

long ZbiorWPamieci::iloscRekordow() const
{
    long n = 0;
    for (const auto& w : wiersze_)
        if (!w.usuniety) ++n;
    return n;
}

std::vector<std::string> ZbiorWPamieci::nazwyPol() const
{
    std::vector<std::string> n;
    for (const auto& k : kolumny_)
        n.push_back(k.nazwa);
    return n;
}

bool ZbiorWPamieci::maPole(const std::string& nazwa) const
{
    const std::string n = UPPER(nazwa);
    for (const auto& k : kolumny_)
        if (k.nazwa == n) return true;
    return false;
}

Wartosc ZbiorWPamieci::pole(const std::string& nazwa) const
{
    // The column is looked up before the end is tested, so an unknown name throws even at the end,
    // where a known one gives its blank value.
    const auto& k = kolumny_[kolumna(nazwa)];
    if (eof()) return k.pusta;
    return wiersze_[biezacy_].pola.at(k.nazwa);
}

void ZbiorWPamieci::ustawPole(const std::string& nazwa, const Wartosc& wartosc)
{
    const auto& k = kolumny_[kolumna(nazwa)];
    if (eof()) throw BladWykonania("Zapis poza zbiorem " + nazwa_);
    // A write without the row's lock would overwrite another user's edit.
    if (zablokowany_ != wiersze_[biezacy_].numer) throw BladWykonania("Zapis bez blokady rekordu w zbiorze " + nazwa_);
    wiersze_[biezacy_].pola[k.nazwa] = wartosc;
    ++zapisy_;
}

bool ZbiorWPamieci::zablokujRekord()
{
    if (odmawiaj_ || eof()) return false;
    // Replaces a lock held on another row. Locking the same row again takes a new copy, so
    // porzucZmiany then goes back only to that moment.
    zablokowany_ = wiersze_[biezacy_].numer;
    przedZapisem_ = wiersze_[biezacy_].pola;
    return true;
}

void ZbiorWPamieci::porzucZmiany()
{
    // Finds the row by its locked number, so it works after the position has moved; the lock stays
    // held.
    for (Wiersz& w : wiersze_)
        if (zablokowany_ != 0 && w.numer == zablokowany_) w.pola = przedZapisem_;
}

void ZbiorWPamieci::odblokujRekord()
{
    zablokowany_ = 0;
}

bool ZbiorWPamieci::dopiszRekord()
{
    if (odmawiaj_) return false;
    const long n = dodaj({});
    idzDo(n);
    zablokowany_ = n;
    // The copy is the blank row, so porzucZmiany empties an appended row but does not remove it.
    przedZapisem_ = wiersze_[biezacy_].pola;
    return true;
}

Wartosc ZbiorWPamieci::wartosc(long rekord, const std::string& nazwa) const
{
    const auto& k = kolumny_[kolumna(nazwa)];
    // Unlike movement, this also reads deleted rows.
    if (rekord < 1 || rekord > static_cast<long>(wiersze_.size())) return k.pusta;
    return wiersze_[rekord - 1].pola.at(k.nazwa);
}

} // namespace jx

namespace jx {

void ZbiorWPamieci::usunRekord()
{
    if (eof()) return;
    if (zablokowany_ != wiersze_[biezacy_].numer)
        throw BladWykonania("Usunięcie bez blokady rekordu w zbiorze " + nazwa_);
    // The position and the lock stay on the deleted row; staNaZywymWierszu moves on to a live one.
    wiersze_[biezacy_].usuniety = true;
}

} // namespace jx
