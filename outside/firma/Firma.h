#pragma once
// The company library: the current company (oFirma) and its settings (oUstawieniaFirmy),
// filled by WybierzTaFirme from the accounting year's FIRMA row.

#include "Wartosc.h"

#include <map>
#include <string>
#include <string_view>

namespace jx {

// oFirma: the columns of the year's FIRMA row read as members (NAZWASKR, FORMA_PRAW ...)
// and the derived members the program asks for (formaPrawna, nazwaSkrocona, IloscWspolnikow).
class Firma : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Firma"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    // A member that was never filled reads as NIL.
    Wartosc pole(std::string_view nazwa) const;
    void ustawPole(std::string_view nazwa, const Wartosc& w);
    void wyczysc() { pola_.clear(); }
    bool wybrana() const { return !pola_.empty(); }

    std::string formaPrawna() const;
    std::string nazwaSkrocona() const;
    std::string nazwaPelna() const;
    int IloscWspolnikow = 0;
    // The natural persons among the owner rows. Every WSPOLNIK row holds a person (surname,
    // first name and PESEL), so this is the number of live rows as well.
    int IloscOsobFizycznych = 0;

    // The form of taxation of the row: ryczalt (RYCZALT), kartaPodatkowa (KARTA_POD), and
    // pkpir, the tax book, kept exactly when neither of those nor BEZ_F_OPD is set.
    bool ryczalt() const;
    bool kartaPodatkowa() const;
    bool pkpir() const;
    // A lump-sum company that went back to the tax scale and the tax book during the year
    // (PNS2022, "Powrót na skalę podatkową"); a member of that name filled by name wins.
    bool powrotNaPKPiR() const;
    // The revenue register is kept for private rental (RYCZALT_N); likewise.
    bool ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego() const;
    // CzyWVAT([month]): the VAT status (WVAT); for a month of a year whose status is set
    // month by month (WVAT12 not blank), that month's letter "T". CzyWVATWogole(): a VAT
    // payer in any month of the year.
    bool czyWVAT(const Wartosc& miesiac = {}) const;
    bool czyWVATWogole() const;
    // aWspolnik: the partners of the company (WSPOLNIK rows of the year), objects answering
    // pesel, nazwisko and imie; an empty array until a company is selected.
    Wartosc aWspolnik;
    // Set by the warehouse library to a logical when the company keeps a warehouse;
    // NIL (no warehouse) until then. Not a column of FIRMA, so a reload keeps it. With no
    // such library installed, selecting a company whose year holds a warehouse document
    // sets it to .T. (WybierzTaFirme).
    Wartosc gospodarkaMagazynowa;

private:
    std::map<std::string, Wartosc> pola_;
};

// oUstawieniaFirmy: named settings of the company; a setting never set reads as NIL.
class UstawieniaFirmy : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "UstawieniaFirmy"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    // oUstawieniaFirmy:NAZWA := value stores the setting (zapisz).
    void ustaw(std::string_view pole, const Wartosc& wartosc) override { zapisz(pole, wartosc); }

    Wartosc pobierz(std::string_view nazwa) const;
    // Kept in the data root's Tabele/UstawieniaFirmy.txt as well (when a data root is chosen).
    void zapisz(std::string_view nazwa, const Wartosc& w);
    // The stored settings over those held (WybierzTaFirme reads them).
    void wczytaj();
    void wyczysc() { wartosci_.clear(); }
    // Why the last wczytaj could not read the file (empty when it could, or there is none).
    const std::string& odmowa() const { return odmowa_; }

private:
    std::map<std::string, Wartosc> wartosci_;
    std::string odmowa_;
};

// The objects held by the public variables oFirma and oUstawieniaFirmy (null when none).
std::shared_ptr<Firma> firma();
std::shared_ptr<UstawieniaFirmy> ustawieniaFirmy();

// WybierzTaFirme(): fills oFirma from the only row of FIRMA of the current accounting year
// (KatalogDanych), counts its owner rows, and sets the company's public variables (Firma,
// FirmaPelna, RodzajDzialalnosci, Ryczalt, WVat, RejestryNVat and the quarterly flags).
// false when the year has no company row; oFirma is then empty and the publics blank.
// The caller's work area is selected again on every path.
bool WybierzTaFirme();

// Registers Firma():new() and UstawieniaFirmy():new() in the class registry.
void zarejestrujFirme();

} // namespace jx
