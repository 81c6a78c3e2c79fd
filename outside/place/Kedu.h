#pragma once
// Stands in for the payroll library's stored ZUS declarations: the table KEDU of a year
// (one declaration a row: NAZWA "ZUS DRA" or "ZUS RCA", MIESIAC, ID_RAPORT, WERSJA and DP),
// the declaration object of a stored row (ZestawienieKedu():podgladDP), the XML made from
// a row's WERSJA and DP (Kedu():fromDb) and the DRA form of a partner (URUCHOMDRA with
// PrzeczytajForm). A partner's contributions are those of the contribution calculator
// (ZusWspolnika) for his WSPOLNIK row.
//
// DP of WERSJA "1" is the declaration's own XML:
//   <Deklaracja nazwa="ZUS DRA" identyfikator=".." nazwaSkrocona=".." nip=".." pesel="..">
//     <Ubezpieczony pesel=".." nazwisko=".." imie="..">
//       <Emerytalna>916.35</Emerytalna> <Rentowa/> <Chorobowa/> <Wypadkowa/> <FunduszPracy/>
//       <Zdrowotna/> <Razem/>
//     </Ubezpieczony>...
//   </Deklaracja>
// amounts in złoty with two decimals; an attribute left out is no value. An RCA holds its
// own insured person first and then the other insured persons of the DRA it belongs to, so
// that it can tell how many partners and others that settlement covers.

#include "Wartosc.h"
#include "ZusWspolnika.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

namespace podstawy {
class Wspolnik;
}

class DeklaracjaKedu : public Obiekt {
public:
    struct Ubezpieczony {
        std::string pesel, nazwisko, imie;
        // Contributions in grosze.
        long long emerytalna = 0, rentowa = 0, chorobowa = 0, wypadkowa = 0, funduszPracy = 0, zdrowotna = 0;
        long long razem() const { return emerytalna + rentowa + chorobowa + wypadkowa + funduszPracy + zdrowotna; }
    };

    std::string cNazwa; // "ZUS DRA" or "ZUS RCA"
    std::string cIdentyfikatorRaportu;
    std::string cNazwaSkrocona;
    Wartosc cNIP, cPESEL; // texts, or no value
    std::vector<Ubezpieczony> ubezpieczeni;
    // The amounts of the stored text that were no amount, named by their place: read as none.
    std::vector<std::string> odrzucone;
    // The optional operations this declaration answers (the runtime's method test); a
    // declaration stored by an older payroll version answers fewer of them.
    std::set<std::string, std::less<>> metody{"doZaplaty", "liczbaUbezpieczonych", "liczbaWspolnikowINiewspolnikow",
                                              "ustawWspolnika"};
    bool odpowiada(std::string_view metoda) const { return metody.contains(metoda); }

    // The amount due in złoty: of an RCA, the partner's contributions (0 when he is not in
    // it), without a partner its own person's; of a DRA, the whole declaration's.
    double doZaplaty(const podstawy::Wspolnik* wspolnik) const;
    // The insured persons of the declaration (at least 1 as the payroll module stores it).
    Wartosc liczbaUbezpieczonych() const;
    // {insured persons among the partners, insured persons who are not partners}.
    std::array<int, 2>
    liczbaWspolnikowINiewspolnikow(const std::vector<std::shared_ptr<podstawy::Wspolnik>>& lista) const;
    // true when the report is the partner's: an RCA's own person, a DRA's insured person.
    bool ustawWspolnika(const podstawy::Wspolnik& wspolnik) const;

    std::string doXML() const;
    // nullptr when the text is no declaration. idWiersza names the declaration in the refusals
    // of its amounts when its text holds no identifier (the KEDU row's ID_RAPORT).
    static std::shared_ptr<DeklaracjaKedu> zXML(const std::string& xml, const std::string& idWiersza = {});

    std::string nazwaKlasy() const override { return "DeklaracjaKedu"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
};

class Kedu {
public:
    static constexpr const char* WERSJA = "1";
    // Kedu():fromDb(WERSJA, DP): the declaration's XML; "" for a version not known here.
    static std::string fromDb(const std::string& wersja, const std::string& dp);

    // The insured person of the current WSPOLNIK row with his contributions of the month as
    // the contribution calculator computes them.
    // With brak given, it gets why the month's amounts are none ("" when they are there): the
    // month has no contribution rates, or it is insured for health without a health base.
    static DeklaracjaKedu::Ubezpieczony ubezpieczonyZWiersza(int miesiac, std::string* brak = nullptr);
    // Why a month of the calculator (1 to 12 of rok) gives no amount due; "" when it does.
    static std::string brakKwotyMiesiaca(const ZusWspolnika::Miesiac& m, int rok, int miesiac);
    // Appends the declaration to KEDU of the year (the table made when missing) as the
    // payroll module stores it: NAZWA, MIESIAC, ID_RAPORT as given, WERSJA "1", DP its XML.
    // false when the table cannot be opened.
    static bool dopisz(int rok, int miesiac, const DeklaracjaKedu& deklaracja, const std::string& idRaportu);
};

class ZestawienieKedu {
public:
    // ZestawienieKedu():podgladDP(.T.): the declaration of the current row of the selected
    // work area (KEDU) as the current form (hidden while lHidden), and its object; nullptr
    // for a row whose declaration cannot be read (no form is then opened).
    static std::shared_ptr<DeklaracjaKedu> podgladDP(bool ukryty = true);
};

// URUCHOMDRA(GOkno): the DRA form, empty, as the current form.
void URUCHOMDRA();
// PrzeczytajForm for the DRA form: loads it with the month's contributions of the partner in
// that WSPOLNIK record (the transfer amount and the proposed print name "ZUS DRA yyyy-mm 01").
void przeczytajFormularzDRA(int rok, int miesiac, long rekordWspolnika);

} // namespace jx
