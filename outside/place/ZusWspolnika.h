#pragma once
// The payroll library's calculator of a partner's own ZUS and health contributions: a year
// of twelve monthly rows (the variant of the base, the social-insurance base, the sickness
// and health flags, the contributions), kept as XML in WSPOLNIK.ZUS_WSP. The statutory
// bases, rates and the minimum wage of a month come from the contribution table WSPLAC; a
// month without its row there has no statutory base and no contributions. The partner
// editor hands it callbacks ("feeders") that it evaluates for the choices made on the form.

#include "Data.h"
#include "Wartosc.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jx {

class ObszarRoboczy;

class ZusWspolnika : public Obiekt {
public:
    // A month's row in the array form (toArray, wypelnijPodstawePelna, oblicz, fromArray):
    // positions, 0-based, of {month, variant, base or NIL, sickness, health, pension,
    // disability, sickness contribution, accident, how the health contribution is
    // calculated (a code of MapaZdrowotneLicz), Labour Fund, health base or NIL, health
    // contribution, insured days or NIL for the whole month, days of exemption, the health
    // base the program set or NIL (the mark of a base the program set: a base without it is the user's), the form of
    // taxation (a code of MapaZdrowotneLicz) the health base was set or computed for or 0}. Rows made before the later ones were kept read as none
    // of them: no Labour Fund, no health base, the whole month, no exemption, a base of no known origin. The
    // contributions of a month without its WSPLAC row are NIL (not computed).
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
        FUNDUSZ_PRACY,
        PODSTAWA_ZDROWOTNA,
        ZDROWOTNA,
        DNI,
        DNI_ZWOLNIENIA,
        ZDROWOTNA_PROGRAMU,
        FORMA_ZDROWOTNEJ,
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
        double funduszPracy = 0;
        std::optional<double> podstawaZdrowotna{};
        double zdrowotna = 0;
        // The days of the month the partner is insured; none for the whole month, 0 for a
        // month before the business starts or suspended.
        std::optional<int> dni{};
        // The insured days the partner spent in exemption periods (sick leave and others),
        // for which no social contributions are due: the base is cut in proportion.
        int dniZwolnienia = 0;
        // From 2022: the health base the program set for a month without one (the minimum of the
        // form of taxation, the lump sum's base of its revenue), kept beside it as its mark.
        // While the stored base is this one, it is the program's, not the user's, and is set
        // again at every computation by the form as it then is, when of the same kind; a base
        // typed over it (by whatever writer) is the user's, and so is any base without it.
        std::optional<double> zdrowotnaProgramu{};
        // From 2022: the form of taxation (SKALA..KARTA) the health base was set for; 0 for a
        // base of no known form (typed since, or kept before the form was kept with it).
        int formaZdrowotnej = 0;
        // The month has no row in WSPLAC: its contributions were not computed, and the array
        // form gives them as NIL, so no one reads them as 0 zł due. Not kept in the XML:
        // every computation finds it again.
        bool bezStawek = false;
        // The month's lump-sum health base follows the year's revenue to date, and a number of
        // the register that revenue takes in is damaged: its health contribution was not
        // computed (NIL in the array form, as the contributions of a month without rates), the
        // other contributions were. Found again at every computation, not kept in the XML.
        bool bezPrzychodu = false;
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
    std::string cNazwisko;
    std::string cKodTytuluUbezpieczen;
    // The return form of the partner's row (WSPOLNIK.PIT5L: 1 tax scale, 2 flat rate); the
    // callback pit5L, when set, gives the form's current choice instead.
    int nPIT5L = 0;
    // The refusal of a damaged stored return form (nPIT5L then 0 and never used); "" when sound.
    std::string cOdmowaPIT5L;
    // Whether the previous year's figures below have been taken for this partner: until
    // then the calculator reads them from the year's WSPOLNIK row of its PESEL.
    bool lPobranoOstatniRok = false;
    // The revenue that sets a lump-sum partner's health base (60 000 and 300 000 zł are the
    // thresholds); none: the lowest base, the least the statute allows. The callback
    // przychodRyczaltu, when it gives a number, gives the form's revenue instead; when it
    // gives .F., the partner pays by no revenue and this one is not used.
    std::optional<double> nPrzychodRyczaltu;
    // Why the revenue kept with the row cannot be taken (its stored number damaged, named): the
    // partner pays by it, so no month's lump-sum health base is known; "" when it can.
    std::string cOdmowaPrzychoduRyczaltu;
    // The partner's share (percent) of each month, from the row's UDZIAL01..12; none: the whole.
    std::optional<std::array<double, 12>> aUdzialy;
    // Why a month's share of the row cannot be taken (its stored number damaged, named): the
    // partner's part of the revenue to date of that month and the later ones is not known.
    std::array<std::string, 12> aOdmowyUdzialow{};
    // The lump-sum register's revenue of each month of the year (DZIENNIK's booked rate columns
    // K_7..K_16 but K_11, by MIES_KS), in grosze; zeros when the year's table cannot be read.
    // A document with a damaged number (a revenue, or its year, month or book) is taken in by no
    // month: the revenue to date of its month and every later one is not known (of every month
    // when its month cannot be told), and the first such document's damage is named.
    struct PrzychodyRejestru {
        std::array<long long, 12> grosze{};
        int nieznaneOd = 13; // the first month (1 to 12) whose revenue to date is not known
        std::string odmowa;  // why, naming the table, field and row; "" when every month's is known
    };
    static PrzychodyRejestru przychodyRejestruRyczaltu(int rok);
    // Why the lump-sum health contributions of year rok were last left uncomputed (the
    // register's damage, as przychodyRejestruRyczaltu named it); "" when they were not.
    static std::string odmowaPrzychoduRyczaltu(int rok);
    // The previous year's business income and its days of business, from which "Mały ZUS
    // plus" takes its base; without the income the variant's base is the user's to enter.
    std::optional<double> nDochodRokuPoprzedniego;
    std::optional<int> nDniRokuPoprzedniego;
    // The accident rate of the company in percent; none: the small payer's statutory rate.
    std::optional<double> nStopaWypadkowa;
    std::array<Miesiac, 12> miesiace{};

    // Fills the calculator from the current row of the selected work area (WSPOLNIK) with all
    // the partner editor loads for its table: ZUS_WSP, the person (PESEL, surname, title
    // code), the return form and, where the year's company shows them on the editor, the
    // previous-year revenue of a lump sum, the exemption periods (OKR_ZWOL), the contribution
    // holidays (WAKACJEZUS, WAKACJE_CH), the business start date of a single owner (the
    // year's FIRMA row) and the automatic health box as a loaded editor has it. A stored row
    // so gives one table wherever it is computed; the editor then replaces the feeders by
    // its form's.
    void fromDB();
    // The same from a row given by its columns: kolumna answers none for a column the row
    // does not have (the editor's record set, which need not be the selected area).
    void wczytajWiersz(const std::function<std::optional<Wartosc>(const std::string&)>& kolumna);
    // The month's (1 to 12) full social-insurance base; none when the month has none.
    std::optional<double> podstawaUbezpieczeniaSpolecznegoPelna(int miesiac) const;
    bool ubezpieczenieChorobowe(int miesiac) const;
    // The month's social and health bases; 0 when the month has none.
    double podstawaUbezpieczeniaSpolecznego(int miesiac) const;
    double podstawaUbezpieczeniaZdrowotnego(int miesiac) const;

    Wartosc toArray() const;
    void fromArray(const Wartosc& tablica);
    // "" for a table with no month filled.
    std::string toXML() const;
    // A stored value that is not a number in range is taken as empty, and its refusal
    // (naming the table, the field and the month) is kept in odrzucone until the next reading.
    void fromXML(const std::string& xml);
    std::vector<std::string> odrzucone;
    // Why the stored table gives no contributions of month miesiac (1 to 12): the first refusal
    // of a value of that month's row, or of one outside every month's row (then no month's
    // row can be trusted); "" when none. Kept, as odrzucone, until the next reading, so the
    // doors that compute from a stored table (the DRA, the KEDU rows, the deductions) leave
    // that month's amounts none and say which value it was.
    std::string odmowaMiesiaca(int miesiac) const;

    // The table with every month from odMiesiaca on set to the variant and the flags, and
    // the statutory base of the variant: 60% of the forecast wage ("S", "W"), 30% of the
    // minimum wage ("P"), "M+" from the previous year's income within those two, none for
    // "Ulga na start" and "Brak" (" "); "M" is the user's to enter. With the health flag the
    // health base is the flat base of the years before 2022. A month before the business
    // start or suspended ("T" at its place in zawieszona) is not insured; the month the
    // business starts in is insured from its start day, and its base is cut in proportion.
    // NIL for a month out of 1..12 or an empty variant. A PESEL given becomes the
    // calculator's person (cPESEL): the contributions computed of the filled table follow
    // that person's age (the Labour Fund), as the declaration of the saved row does.
    Wartosc wypelnijPodstawePelna(const Wartosc& tablica, int odMiesiaca, const std::string& wariant, bool chorobowe,
                                  bool zdrowotne, const Data& dataUrodzenia, const Data& dataRozpoczecia,
                                  const std::string& zawieszona, const std::string& pesel);
    // The table with the contributions of every month: the social ones from the month's
    // base (cut in proportion to the days of the exemption periods of the feeder
    // okresyZwolnienia), the health one by the law of the month's form of taxation, whatever
    // the automatic box: from February 2022 the scale pays 9 % of its income but no less than
    // 9 % of the minimum, the flat tax 4.9 % of it but no less than 9 % of the minimum, the lump
    // sum and the tax card 9 % of the act's base (the lump sum's by its year's revenue); January
    // 2022 and the years before 9 % of the flat base or of a higher one typed. A typed income
    // stays as typed: the minimum raises the contribution, never the income. The box (the
    // feeder nieObliczajZdrowotnego false) only has the program fill a month's base the user
    // has not entered; a base the program set (marked) is set again by the form as it now is,
    // and a lump-sum or tax-card month insured for health takes its base box or no box. A
    // month whose minimum is unknown has none computed.
    Wartosc oblicz(const Wartosc& tablica);

    // The social contributions of the partner (by PESEL) in year rok, from that year's
    // WSPOLNIK row: booked into the tax book when the row books them (PKPIR), otherwise
    // deducted from income. 0 when there is no such year, row or table; 0 too when a stored
    // amount of the row's table cannot be read, and then odmowa (when given) names it: the
    // sum is not known.
    static double skladkiSpoleczneZaliczoneDoPKPiR(const std::string& pesel, int rok, std::string* odmowa = nullptr);
    static double skladkiSpoleczneOdliczoneWRoku(const std::string& pesel, int rok, std::string* odmowa = nullptr);
    // The revenue by which a lump sum's health base is set (art. 81 ust. 2h of the health-care
    // act): the revenue less the social contributions deducted from it, never below 0. The one
    // reading of that figure, for the months of the year and the previous year's box alike.
    static double przychodDoPodstawyZdrowotnej(double przychod, double odliczoneSkladki);
    // The social contributions (pension, disability, sickness, accident) paid from 1 January
    // to the end of month miesiac, in grosze, that a lump sum's revenue is reduced by: each
    // month's of the year (miesiace) in the month it is paid in (its own when wTymSamymMiesiacu,
    // else the next), and the previous December's paid in January (grudzienWStyczniu). The one
    // count for the months of the year and the previous year's box alike.
    static long long spoleczneZaplaconeDoMiesiaca(const std::array<long long, 12>& miesiace, bool wTymSamymMiesiacu,
                                                  long long grudzienWStyczniu, int miesiac);
    // The previous December's social contributions of the partner (by PESEL) paid in January of
    // rok, in grosze: those of the stored table of rok - 1's row when that row pays them in the
    // next month; 0 without such a row, or when it paid them in December. None when a stored
    // amount of that table cannot be read: odmowa (when given) names it.
    static std::optional<long long> spoleczneGrudniaWStyczniu(const std::string& pesel, int rok,
                                                              std::string* odmowa = nullptr);
    // The social contributions of the partner (by PESEL) paid in year rok, by the stored tables
    // of that year's row and of the year before's December; 0 without the row; none when a
    // stored amount cannot be read, and then odmowa (when given) names it.
    static std::optional<double> skladkiSpoleczneZaplaconeWRoku(const std::string& pesel, int rok,
                                                                std::string* odmowa = nullptr);

    // The minimum health base of a month from 2022 on by form of taxation (a code of
    // MapaZdrowotneLicz 1 to 4) and, for the lump sum, the revenue; none without the
    // month's figures in WSPLAC.
    static std::optional<double> minimalnaPodstawaZdrowotna(int rok, int miesiac, int forma,
                                                            std::optional<double> przychod = std::nullopt);

    // Whether a health base is one of month's statutory ones, of any form of taxation: such a
    // base of a table kept before the program marked its own bases may have been the program's,
    // and is named when read as the user's.
    static bool podstawaUstawowa(int rok, int miesiac, double podstawa);

    // Recomputes and stores the tables of every partner of the current year's WSPOLNIK; a table
    // with a value its reading refuses is left as stored.
    static void przeliczWszystko();

    // The months (1 to 12) of a table (the array form) whose contributions were not computed
    // for want of their WSPLAC row; and the words that tell the user so, and of the months
    // whose health contribution was not computed for a damaged revenue, "" when none.
    static std::vector<int> miesiaceBezStawek(const Wartosc& tablica);
    static std::vector<int> miesiaceBezPrzychodu(const Wartosc& tablica);
    static std::string komunikatBrakuStawek(const Wartosc& tablica, int rok);
    // Why the month's row of WSPLAC was last refused (a damaged or blank number, a column the
    // table lacks), naming the field; "" when it was not (or the row is simply missing).
    static std::string odmowaStawek(int rok, int miesiac);
    // The words naming the months of rok whose health base, kept before the program marked its
    // own bases, equals a statutory one and was read by the last computation as the user's; ""
    // when none. A computation of the table it marked says nothing more: said once.
    static std::string uwagaPodstawZdrowotnych(int rok);
    // Whether that refusal is of a value stored damaged (a rate, a base, the row's year or
    // month): no update of the program mends it, the user does, where the words say.
    static bool stawkiUszkodzone(int rok, int miesiac);
    // "Nie obliczono składki zdrowotnej za miesiące: <miesiace>: <the damage of rok>."
    static std::string komunikatBrakuZdrowotnej(const std::string& miesiace, int rok);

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
    enum FormaZdrowotnego { WEDLUG_GLOWNEJ = 0, SKALA = 1, LINIOWY = 2, RYCZALT = 3, KARTA = 4 };

    static void zarejestrujKlase();

private:
    // The months (1 to 12) of a table (the array form) whose month carries the mark znak.
    static std::vector<int> miesiaceZ(const Wartosc& tablica, bool Miesiac::*znak);
    // A feeder's answer: its block evaluated, or the value set; NIL when none was set.
    Wartosc feeder(const std::string& nazwa) const;
    int formaGlowna() const;
    bool zwolnionyZFunduszuPracy(int miesiac) const;
    void pobierzOstatniRok();
    void przychodRyczaltuZWiersza(const ObszarRoboczy& o);
    std::map<std::string, Wartosc> feedery_;
    std::array<std::string, 12> odrzuconeMiesiecy_{};
    std::string odrzuconaTabela_;
    // The months whose stored social base (or insured days) could not be read, and the later
    // months the last computation left without an amount for the yearly cap they depend on.
    std::array<bool, 12> podstawaNieznana_{};
    std::array<std::string, 12> odmowyLimitu_{};
};

} // namespace jx
