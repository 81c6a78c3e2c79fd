#pragma once
// The browser of a partner's monthly ZUS table: twelve rows of the calculator's array form
// (month, variant, base, sickness and health insurance, the four social contributions, the
// Labour Fund, the health base and contribution). The user types a month's base or health
// base in place; the table is then recomputed by the calculator held in oZUS. The form that
// owns the browser stores its feeder blocks on it by name.

#include "Przegladarka.h"
#include "Wartosc.h"
#include "ZusWspolnika.h"

#include <map>
#include <memory>
#include <string>

namespace jx {

class PrzegladarkaZUSWspolnika : public PrzegladarkaEdytowalna, public Obiekt {
public:
    // The columns, 1-based, as the browser shows them.
    enum Kolumna {
        K_MIESIAC = 1,
        K_WARIANT,
        K_PODSTAWA,
        K_CHOROBOWE,
        K_ZDROWOTNE,
        K_EMERYTALNA,
        K_RENTOWA,
        K_CHOROBOWA,
        K_WYPADKOWA,
        K_FUNDUSZ_PRACY,
        K_PODSTAWA_ZDROWOTNA,
        K_ZDROWOTNA
    };

    PrzegladarkaZUSWspolnika(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar);

    // The calculator that recomputes the table; the form's loader sets it.
    std::shared_ptr<ZusWspolnika> oZUS;

    // The table shown (the same array as aArray).
    TablicaPtr getArray() const { return aArray; }
    // Shows aArray again.
    void refreshAll() { Przegladarka::refreshAll(); }

    // The user's base of a month (1 to 12): a number of at least 0, or none. A wrong value is
    // told to the user and changes nothing.
    bool ustawPodstawe(int miesiac, const Wartosc& wartosc);
    // Recomputes aArray in place with oZUS (nothing without a calculator).
    void przelicz();

    // Runs after the user changed a month's base and the table was recomputed.
    std::function<void()> zmienionoPodstawe;

    // The stored feeder blocks, by member name (upper case); NIL when not stored.
    Wartosc feeder(const std::string& nazwa) const;

    std::string nazwaKlasy() const override { return "PrzegladarkaZUSWspolnika"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

private:
    // Writes a typed base into the row's element (the social or the health base).
    bool zwrotPodstawy(Wartosc& wiersz, const Wartosc& nowa, std::size_t element);
    std::map<std::string, Wartosc> feedery_;
};

} // namespace jx
