#pragma once
// Stands in for the payroll library's calculator of a partner's own ZUS contributions: a
// year of twelve monthly rows (the variant of the base, the social-insurance base, the
// sickness and health flags, the contributions), kept as XML in WSPOLNIK.ZUS_WSP. It holds
// the least that the year roll-over calls. The statutory base and rates of a month come
// from the contribution table WSPLAC; a month without them has no base.

#include "Data.h"
#include "Wartosc.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jx {

class ZusWspolnika : public Obiekt {
public:
    // A month's row in the array form (toArray, wypelnijPodstawePelna, oblicz, fromArray):
    // positions, 0-based, of {month, variant, base or NIL, sickness, health, pension,
    // disability, sickness contribution, accident, how the health contribution is
    // calculated (a code of MapaZdrowotneLicz), the health contribution's base}.
    enum Kolumna {
        MIESIAC,
        WARIANT,
        PODSTAWA,
        CHOROBOWE,
        ZDROWOTNE,
        EMERYTALNA,
        RENTOWA,
        CHOROBOWA,
        WYPADKOWA,
        ZDROWOTNE_LICZ,
        PODSTAWA_ZDROWOTNA,
        KOLUMN
    };

    struct Miesiac {
        std::string wariant;
        std::optional<double> podstawa;
        bool chorobowe = false;
        bool zdrowotne = false;
        double emerytalna = 0;
        double rentowa = 0;
        double chorobowa = 0;
        double wypadkowa = 0;
        int zdrowotneLicz = 0;
        double podstawaZdrowotna = 0;
        bool operator==(const Miesiac&) const = default;
    };

    // ZusWspolnika():new(): the year is RokKsiegowy, the months empty.
    static std::shared_ptr<ZusWspolnika> nowe();
    ZusWspolnika();
    std::string nazwaKlasy() const override { return "ZusWspolnika"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    int nRok = 0;
    std::string cPESEL;
    // The blocks the calculator evaluates while it computes: the partner's return form
    // (pit5L) and the feeders of the partner editor (ksiegowanieSkladekZUSDoPKPiR, ...),
    // by their names in capitals. A block not given is not asked.
    std::map<std::string, Wartosc> bloki;
    std::array<Miesiac, 12> miesiace{};

    // Loads ZUS_WSP of the current row of the selected work area (WSPOLNIK).
    void fromDB();
    // The month's (1 to 12) full social-insurance base; none when the month has none.
    std::optional<double> podstawaUbezpieczeniaSpolecznegoPelna(int miesiac) const;
    bool ubezpieczenieChorobowe(int miesiac) const;
    // The month's social-insurance and health-insurance contribution bases; 0 when none was
    // computed (or the month is out of 1..12).
    double podstawaUbezpieczeniaSpolecznego(int miesiac) const;
    double podstawaUbezpieczeniaZdrowotnego(int miesiac) const;

    Wartosc toArray() const;
    void fromArray(const Wartosc& tablica);
    std::string toXML() const;
    void fromXML(const std::string& xml);

    // The table with every month from odMiesiaca on set to the variant and the flags, and
    // the statutory full base where the variant takes it ("S", "W"; the others are the
    // user's to enter). A month before the business start or suspended ("T" at its place
    // in zawieszona) is not insured. NIL for a month out of 1..12 or an empty variant.
    Wartosc wypelnijPodstawePelna(const Wartosc& tablica, int odMiesiaca, const std::string& wariant, bool chorobowe,
                                  bool zdrowotne, const Data& dataUrodzenia, const Data& dataRozpoczecia,
                                  const std::string& zawieszona, const std::string& pesel) const;
    // The table with the contributions of every month that has a base.
    Wartosc oblicz(const Wartosc& tablica) const;

    // Recomputes and stores the tables of every partner of the current year's WSPOLNIK.
    static void przeliczWszystko();

    // The arguments of every wypelnijPodstawePelna so far, for the checks of its callers.
    struct Wypelnienie {
        int odMiesiaca = 0;
        std::string wariant;
        bool chorobowe = false;
        bool zdrowotne = false;
        Data dataUrodzenia;
        Data dataRozpoczecia;
        std::string zawieszona;
        std::string pesel;
    };
    static const std::vector<Wypelnienie>& wypelnienia();
    static void zapomnijWypelnienia();

    // The choices of how a month's health contribution is calculated: {code, description}
    // pairs, the codes running from 0; and the row element (1-based) that holds the code.
    static Wartosc MapaZdrowotneLicz();
    static int KolumnaZdrowotneLicz() { return ZDROWOTNE_LICZ + 1; }

    static void zarejestrujKlase();
};

} // namespace jx
