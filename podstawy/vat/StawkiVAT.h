#pragma once
// The VAT rate sets of the company (StawkiVAT). Each set applies from its effective date
// and ties the fixed register column codes (22, 7, 12, 3, 0, -1 exempt, -2 not subject,
// 81..84 the previous set's rates in a transitional period) to the percent and labels the
// code stands for in that set. Every rate question of the program goes through the set
// in force on the document's date: the two built-in sets until STVAT is read, then the
// table's sets, and for dates before the first of them the built-in sets of those dates.
// Documents of the one-stop-shop types take the member state's rates.

#include "vat/Dziesietna.h"

#include "Data.h"
#include "Wartosc.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx {
class ObszarRoboczy;
class PoleZwijane;
} // namespace jx

namespace jx::podstawy {

// One rate row of a set.
struct StawkaVATRekord {
    std::string litera;     // "A".."G", "A'" transitional, "X" member-state and technical rows
    int kod = 0;            // register column code
    std::string opis;       // label ("23%", "Zwolnione")
    Dziesietna procent;     // 23 for 23 %; 0 for the exempt and not-subject rows
    int rodzaj = 2;         // 2 taxed, 1 exempt, 0 not subject, -1 the technical 0 % row
    std::string opisKrotki; // short label printed on invoices ("23%", "ZW", "NP")

    bool operator==(const StawkaVATRekord&) const = default;
};

// A rate set: effective date, transitional flag and its rows.
struct ZestawStawekVAT {
    Data data;
    bool okresPrzejsciowy = false;
    std::vector<StawkaVATRekord> stawki;
};

// The arguments every rate question ends with.
struct OpcjeStawek {
    Data data;               // empty: today
    int przesuniecie = 0;    // -n: the last n sets take no part
    bool przejsciowe = true; // keep the transitional rows
    int typTransakcji = 0;   // TYP_FAKT of the document
    std::string kraj;        // member state (code or name) of a one-stop-shop document
};

// One part of a net amount split over two rates.
struct CzescStawki {
    Dziesietna netto;
    Dziesietna vat;
    Dziesietna procent;
};

// The arguments of a register row's totals. The currency asks for the row's totals
// converted: only rows of the one-stop-shop types, kept in the member state's currency,
// are converted, to euros for "EUR" and to the domestic currency for anything else.
struct OpcjeSumyRejestru {
    bool bezNieodliczonego = false;   // leave out BEZODL less VAT_NIEODA
    bool bezNiepodlegajacych = false; // leave out NETTO_NP
    bool bezZwolnionych = false;      // leave out NETTOZWOL
    std::string waluta = "   ";
};

class StawkiVAT {
public:
    // ---- rate sets ----
    // The two built-in sets (1 January 1992 and 1 January 2011).
    static std::vector<ZestawStawekVAT> StawkiPoczatkowe();
    // Label of rate A..E of the current STVAT row: the percent, "%", and its note.
    static std::string Nazwa(const ObszarRoboczy& obszar, const std::string& litera);
    // The percent with the fewest decimals that keep its value ("23", "5.5").
    static std::string StrTrim(Dziesietna procent);
    // A number text as the user reads it: the decimal comma in place of the point ("5,5").
    // Only for labels and messages; values kept or compared as codes keep their point.
    static std::string zPrzecinkiem(std::string liczba);
    // A copy of the rows that apply.
    static std::vector<StawkaVATRekord> Stawki(const OpcjeStawek& opcje = {});
    // A copy sorted for display: percent + 100 x kind, highest first.
    static std::vector<StawkaVATRekord> Sort(std::vector<StawkaVATRekord> stawki);
    // Rebuilds the sets from STVAT (the built-in sets when the table has no rows).
    static void wczytaj();
    // Every register column code: 22, 7, 12, 3, 0, -1, -2, 81, 82, 83, 84.
    static const std::vector<int>& wszystkieStawki();
    // The transitional flag of the set in force.
    static bool okresPrzejsciowy(const Data& data = {}, int przesuniecie = 0);
    // A copy of the sets as they stand (for the rate-set windows and tests).
    static std::vector<ZestawStawekVAT> zestawy();

    // ---- member-state rates ----
    // The rates of a member state (code or name; "" the domestic ones) in a year and month,
    // standard rate first as a rule; empty for a country without a row.
    static std::vector<Dziesietna> DlaKraju(const std::string& kraj, int rok, int miesiac = 1);
    static std::vector<Dziesietna> DlaKraju(const std::string& kraj, const Data& data);

    // ---- values and arithmetic ----
    static Dziesietna wartosc(int kod, const OpcjeStawek& opcje = {});
    static std::optional<int> StawkaWBazieDanych(Dziesietna procent, const OpcjeStawek& opcje = {});
    static std::vector<int> StawkiWBazieDanych(Dziesietna procent, const OpcjeStawek& opcje = {});
    static Dziesietna wartoscBrutto(int kod, const OpcjeStawek& opcje = {});
    static Dziesietna wartoscVAT(int kod, const OpcjeStawek& opcje = {});
    // The code with the same percent in the set of the target date; -2 with a notice when
    // that set has no such percent.
    static int wDacie(int kod, const Data& dataKodu, const Data& dataDocelowa);
    // The percent of the taxed row whose VAT on the net lies nearest the VAT given, within
    // the tolerance; 0 for an empty VAT; nullopt when no row qualifies.
    static std::optional<Dziesietna> naPodstawieNettoIBrutto(Dziesietna netto, Dziesietna vat,
                                                             const OpcjeStawek& opcje = {},
                                                             Dziesietna tolerancja = Dziesietna::zMilionowych(50'000));
    // The net split over the set's first two rows that reproduces the VAT to the grosz.
    static std::optional<std::array<CzescStawki, 2>> jakoKombinacjaStawek(Dziesietna netto, Dziesietna vat,
                                                                          const OpcjeStawek& opcje = {});

    // ---- labels and drop-down fields ----
    static std::string opis(int kod, const OpcjeStawek& opcje = {});
    static std::string opisKrotki(int kod, const OpcjeStawek& opcje = {});
    // Position (from 1) of the code among the rows in display order; 1 when none.
    static int wPoluZwijanym(int kod, const OpcjeStawek& opcje = {});
    // Code of the row at the position in display order; 22 for an empty position (0);
    // nullopt for a position outside the rows.
    static std::optional<int> zPolaZwijanego(int pozycja, const OpcjeStawek& opcje = {});
    // The texts a rate drop-down field lists, in display order.
    static std::vector<std::string> pozycjePola(const Data& data, bool przejsciowe = true, int typTransakcji = 0,
                                                const std::string& kraj = {}, bool techniczna = false);
    // Appends those texts to a field through its addItem.
    static void wypelnijPole(const std::function<void(const std::string&)>& addItem, const Data& data,
                             bool przejsciowe = true, int typTransakcji = 0, const std::string& kraj = {},
                             bool techniczna = false);
    static void wypelnijPole(PoleZwijane& pole, const Data& data, bool przejsciowe = true, int typTransakcji = 0,
                             const std::string& kraj = {}, bool techniczna = false);
    // A number written as text without trailing decimal zeros ("23.00" -> "23").
    static std::string formatString(const std::string& tekst);

    // ---- register columns of the current row (a document row of DZIENNIK or WPISY) ----
    // The name of a code's column: "NETTO" or "VAT" and the code in two digits ("NETTO07",
    // "VAT81"); code 0 is "NETTO0" / "VAT0".
    static std::string nazwaKolumny(const std::string& przedrostek, int kod);
    // REJESTR 0: the stored BRUTTO; any other register: FieldTotalNetto.
    static Dziesietna FieldTotal(const OpcjeSumyRejestru& opcje = {});
    static Dziesietna FieldTotalNetto(const OpcjeSumyRejestru& opcje = {});
    static Dziesietna FieldTotalVat(const std::string& waluta = "   ");
    // The stored BRUTTO, unless the row is of a one-stop-shop type or the company setting
    // REJVBRT asks every register row's gross to be its net plus its VAT.
    static Dziesietna FieldTotalBrutto(const OpcjeSumyRejestru& opcje = {});
    // The sum of the columns of the rates with that percent in the set in force at the date.
    static Dziesietna FieldNetto(Dziesietna procent, const Data& data = {});
    static Dziesietna FieldVAT(Dziesietna procent, const Data& data = {});
    // The column of the first rate with that percent; "" when none.
    static std::string FieldNettoNazwa(Dziesietna procent, const Data& data = {});
    static std::string FieldVATNazwa(Dziesietna procent, const Data& data = {});
    // The column of a register column code (-1 NETTOZWOL and -2 NETTO_NP on the net side):
    // without a value its content, with one the value written there (the caller holds the
    // lock). NIL, or the value passed, when the set in force has no row of that code or the
    // table no such column.
    static Wartosc FieldNettoSBD(int kod, const Data& data = {}, const Wartosc& wartosc = {});
    static Wartosc FieldVATSBD(int kod, const Data& data = {}, const Wartosc& wartosc = {});

    // StawkiVAT() and its exported methods in the class registry.
    static void zarejestrujKlase();
    // For tests: the built-in sets again.
    static void resetuj();
};

} // namespace jx::podstawy
