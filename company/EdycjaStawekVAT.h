#pragma once
// The editor of one VAT-rate set (a row of STVAT): its effective date, the five numbered
// rates with the notes of the first four, and the transitional flag. The exempt and
// not-subject rows are fixed in every set and only shown. A save makes the shared rate
// sets read the table again, so every rate lookup uses the new set at once.

#include "OknoEdycji.h"

namespace jx {

class EdycjaStawekVAT : public OknoEdycji {
public:
    static constexpr const char* TYTUL_NOWY = "Nowe stawki VAT";
    static constexpr const char* TYTUL_EDYCJI = "Edycja stawek VAT";
    static constexpr const char* TEKST_DNIA = "Zmiany stawek VAT można dokonać jedynie w pierwszym dniu miesiąca";
    static constexpr const char* TEKST_POWTORZENIA =
        "Wprowadzono przynajmniej dwie takie same stawki VAT, czy chcesz kontynuować?";
    static constexpr const char* TEKST_STAWKI = "Stawka VAT musi być liczbą od 0 do 99,99.";
    // A set of that date is already stored (followed by the date and TEKST_ISTNIEJE_KONIEC).
    static constexpr const char* TEKST_ISTNIEJE = "Stawki VAT obowiązujące od dnia ";
    static constexpr const char* TEKST_ISTNIEJE_KONIEC = " już istnieją. Zmiany nie zostały zapisane.";

    void TworzPola() override;
    void WypelnijPola() override;
    bool SaZmiany() override;
    bool PolaWypelnione() override;
    void ZapiszZmiany() override;
    std::string IstniejeKluczSQL() override;
    std::string kluczNowegoWiersza() override;
    bool istniejeNowyWiersz() override;
};

} // namespace jx
