#pragma once
// Stands in for the annual income computation of the tax-books library, as far as the
// year revenue asks it: new(year), przygotuj, and the year's revenue in nPrzychod, the
// two revenue columns (K_7 and K_8) of the year's posted documents booked in the book.

#include "Wartosc.h"

namespace jx {

class DochodRocznyObliczenia : public Obiekt {
public:
    explicit DochodRocznyObliczenia(int rok) : rok(rok) {}
    std::string nazwaKlasy() const override { return "DochodRocznyObliczenia"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    void przygotuj();

    int rok = 0;
    double nPrzychod = 0;

    // DochodRocznyObliczenia():new(year) by name.
    static void zarejestrujKlase();
};

} // namespace jx
