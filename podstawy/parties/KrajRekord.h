#pragma once
// One record of the country dictionary KRAJ: the three- and two-letter codes and the
// Polish and English names, held as read from the table (not trimmed).

#include "Wartosc.h"

#include <string>
#include <vector>

namespace jx::podstawy {

class KrajRekord : public Obiekt {
public:
    std::string ALPHA3; // three-letter code, upper case
    std::string KRAJ;   // two-letter code, upper case
    std::string NAZWA;  // Polish name
    std::string EN;     // English name

    KrajRekord() = default;
    KrajRekord(std::string alpha3, std::string kraj, std::string nazwa, std::string en)
        : ALPHA3(std::move(alpha3)), KRAJ(std::move(kraj)), NAZWA(std::move(nazwa)), EN(std::move(en))
    {
    }

    // All four members empty.
    KrajRekord& init();

    // One record per live row of KRAJ, in the table's record order. The caller's work area
    // stays selected; a table that cannot be opened gives no records.
    static std::vector<KrajRekord> inicjalizujRepozytorium();

    std::string nazwaKlasy() const override { return "KrajRekord"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    // KrajRekord():new(), its members and KrajRekord():inicjalizujRepozytorium() by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
