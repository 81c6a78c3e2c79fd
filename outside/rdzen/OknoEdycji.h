#pragma once
// The record editor: owns the window, its buttons and the record. A subclass builds its
// fields in TworzPola and fills the hooks; the base drives loading, the save with its
// record lock, cancelling with the question about changes, and moving between records.
//
// All of it runs without the window being shown, so the logic is testable headless.

#include "OknoNormalne.h"
#include "PoleEdycyjne.h"
#include "WierszWczytany.h"
#include "ZbiorRekordow.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace jx {

class BladWykonania;
class BladWartosciPola;
class PrzyciskZIkona;

// Pole[n]: field slot n (1-based); an empty slot holds nullptr.
class TablicaPol {
public:
    void ustawRozmiar(std::size_t n) { pola_.assign(n, nullptr); }
    std::size_t rozmiar() const { return pola_.size(); }
    PoleEdycyjne* operator[](std::size_t n) const
    {
        return n >= 1 && n <= pola_.size() ? pola_[n - 1].data() : nullptr;
    }
    // Puts a field into slot n, growing the array when needed; returns the field.
    template <class T> T* ustaw(std::size_t n, T* pole)
    {
        if (n > pola_.size()) pola_.resize(n);
        pola_[n - 1] = pole;
        return pole;
    }
    template <class T> T* jako(std::size_t n) const { return dynamic_cast<T*>((*this)[n]); }

private:
    std::vector<QPointer<PoleEdycyjne>> pola_;
};

class OknoEdycji : public OknoNormalne {
public:
    static constexpr const char* TEKST_BLOKADY =
        "Nie można zapisać zmian: rekord jest w tej chwili edytowany na innym stanowisku. "
        "Wprowadzone dane pozostają w oknie, spróbuj zapisać ponownie za chwilę.";
    static constexpr const char* TEKST_KLUCZA = "Rekord o takim kluczu już istnieje. Zmiany nie zostały zapisane.";
    static constexpr const char* TEKST_USUNIETEGO =
        "Nie można zapisać zmian: ten rekord został w tym czasie usunięty na innym stanowisku. "
        "Zmiany nie zostały zapisane.";
    static constexpr const char* TEKST_ZMIAN = "Dane zostały zmienione. Czy chcesz zapisać zmiany?";

    OknoEdycji();
    ~OknoEdycji() override;

    // new(title, area, record, browser): record 0 or less edits a new row, which is
    // appended (locked) when it is saved. Without an area the base opens WewnetrznyZbior.
    // Builds the window (TworzPola), loads the record (WypelnijPola) and shows it.
    void init(const std::string& tytul, std::shared_ptr<ZbiorRekordow> obszar = nullptr, long rekord = -1,
              QWidget* przegladarka = nullptr, bool pokazOkno = true);

    // The save button: validation, record lock, ZapiszZmiany, then the window closes.
    // False when the editor stays open (bad field, refused lock, failed write).
    bool zapisz();
    // Saves without closing (navigation and buttons that save first).
    bool zapiszRekord();
    // The cancel button: asks about unsaved changes.
    bool anuluj();
    // Moves to the next or previous record, asking about unsaved changes first.
    bool nastepny();
    bool poprzedni();

    // Reports a bad field and puts the focus on it (bringing its tab to the front).
    void NieprawidlowePole(const std::string& komunikat, int numerPola);
    void wylaczPrzyciskiPoruszania();
    void organizujPrzyciski();
    void invalidateRect() { update(); }
    virtual void setInputFocus();
    bool nowyRekord() const { return Rekord <= 0; }
    int ostatnieNieprawidlowePole() const { return nieprawidlowe_; }

    // Members the subclass sets in TworzPola.
    TablicaPol Pole;
    jx::Rozmiar Rozmiar{600, 400};
    long Rekord = -1;
    std::shared_ptr<ZbiorRekordow> WorkSpace;
    std::string WewnetrznyZbior;
    std::vector<PrzyciskZIkona*> Przycisk; // 1: save, 2: cancel, then the subclass's
    bool KluczPowtarzalny = false;
    bool Poruszanie = true;
    int PierwszePole = 0;
    std::function<void()> bResize; // runs after the window changes size (to place buttons again)

    // The subclass's hooks; callers (buttons that save first) may call them as well.
    virtual void TworzPola() = 0;
    virtual void WypelnijPola() = 0;
    virtual bool SaZmiany() = 0;
    virtual bool PolaWypelnione() { return true; }
    virtual void ZapiszZmiany() = 0;
    // A condition for the SQL key test of a new row; empty: no test.
    virtual std::string IstniejeKluczSQL() { return ""; }
    // Runs before the row is locked, nothing held: what the save must ask the user about its own
    // changes is asked here. False: nothing is saved (the user has been told or said no); a
    // BladWykonania thrown is told as a refused write is.
    virtual bool przedBlokada() { return true; }
    // The key of a new row, for the one look-up that appends ("STVAT 20240401"): two workstations
    // saving the same new row add it once. Empty: the row has no key to check.
    virtual std::string kluczNowegoWiersza() { return ""; }
    // True when the row of that key is there (looked up again inside the key's section).
    virtual bool istniejeNowyWiersz() { return false; }

protected:
    // The save without the window's own checks (a guided entry storing what it was given): the
    // row locked, compared with the row as loaded and written as zapiszRekord writes it, a column
    // another workstation changed too asked about. False when nothing was saved (told).
    bool zapiszBezSprawdzenPol();
    // The label of the field that writes the column, for a message about it; by default the only
    // field that holds the value, else the column's name.
    virtual std::string nazwaPolaKolumny(const std::string& kolumna, const Wartosc& wpisana);
    // The row as loaded (after WypelnijPola); a subclass that reloads the fields calls it again.
    void zapamietajWiersz();
    // Names the damaged numbers of the row once, by a notice that holds nothing up.
    static void zglosUszkodzoneLiczby(const ZbiorRekordow& z);
    // A column's value as the window loaded it (or as the user has since accepted another's);
    // nullptr for a new row or a column the row lacks.
    const Wartosc* wartoscWczytana(const std::string& kolumna) const
    {
        return wczytany_.rekord() > 0 ? wczytany_.wartosc(kolumna) : nullptr;
    }
    // A write the table refused for a value of one of the window's fields is told by that field's
    // label and the field focused; false (nothing told) when no field holds the value.
    bool pokazBladPola(const BladWykonania& blad);
    bool moznaZamknac() override;
    void resizeEvent(QResizeEvent* zdarzenie) override;
    bool event(QEvent* zdarzenie) override;

private:
    // One try of the save: nullopt (nothing written, no lock held) when the user must decide
    // about a column another workstation changed too; it is given in zmiana.
    std::optional<bool> zapiszRaz(std::optional<ZmianaNaInnymStanowisku>& zmiana);
    // The row locked (or appended) and written; a failure to tell is left in powiedz.
    std::optional<bool> zapiszWiersz(std::optional<ZmianaNaInnymStanowisku>& zmiana, std::function<void()>& powiedz);
    bool zapytajOZmiany();
    // False, the user told and the field focused, when a field holds a text that is no value
    // it takes (an amount, a number, a date).
    bool kwotyPoprawne();
    PoleEdycyjne* poleZWartoscia(const BladWartosciPola& blad);
    // The field told of as refused: remembered as the last invalid one, brought forward and focused.
    void wskazPole(PoleEdycyjne* pole);
    bool przejdz(long kierunek);
    void odswiezPrzegladarke();

    QPointer<QWidget> przegladarka_;
    PrzyciskZIkona* poprzedni_ = nullptr;
    PrzyciskZIkona* nastepny_ = nullptr;
    bool zapisano_ = false;
    int nieprawidlowe_ = 0;
    WierszWczytany wczytany_;
};

} // namespace jx
