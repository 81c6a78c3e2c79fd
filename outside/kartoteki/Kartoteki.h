#pragma once
// Stands in for the counterparty-register library: the public registers asked by NIP.
//  - RejestrRegon: the register entry of a company (names, identifiers, registered
//    address, start date, contacts, legal form) from the statistics office's REGON
//    register (BIR service) when the user has set a key for it, else the part of it the
//    Ministry of Finance's public list of taxpayers gives;
//  - RejestrKontrahentow::statusVAT(): the VAT-payer status from the same list;
//  - RejestrVIES: the European Commission's VIES register of intra-community VAT numbers.
// Each register's address is a setting (file "Ustawienia", section "Kartoteki") whose
// default is the public service; the time limit is a setting too. A register that cannot
// be reached is reported to the user (unless told to stay silent) and answers with Blad
// set, so the caller goes on and the user types the data in.

#include "Tekst.h"
#include "Wartosc.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace jx {

// One answer of a register. Members by name: nazwa, nazwaSkrocona, NIP, Regon, Adres,
// KodPocztowy, Miejscowosc, Kraj, Wojewodztwo, Powiat, Gmina, DataRozpoczeciaDzialalnosci,
// Nazwisko and Imie (a natural person in the REGON register, with the user's key),
// Email, Telefon, formaPrawna; Blad (empty when the query succeeded); VatCzynny (from the
// VAT registers only: not empty for an active VAT payer). A member never set reads NIL.
class WpisKartoteki : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "WpisKartoteki"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    bool maCzlonka(std::string_view nazwa) const;
    std::string czlonek(std::string_view nazwa) const;
    void ustawCzlonek(std::string_view nazwa, std::string wartosc);
    const std::map<std::string, std::string, std::less<>>& czlonkowie() const { return czlonkowie_; }

private:
    std::map<std::string, std::string, std::less<>> czlonkowie_;
};

class RejestrKartoteki : public Obiekt {
public:
    static constexpr const char* SEKCJA_USTAWIEN = "Kartoteki";
    static constexpr const char* KLUCZ_CZASU = "CzasOczekiwania"; // seconds
    static constexpr std::chrono::seconds kCzasDomyslny{15};

    // Technical failures (no connection, no answer in time, an answer that cannot be
    // read) are then not reported by the library; the answer still carries Blad.
    RejestrKartoteki& cicheFaileTechniczne(bool ciche)
    {
        ciche_ = ciche;
        return *this;
    }
    // pobierz("NIP", nip[, country]): never null. A NIP may carry blanks, dashes and the
    // prefix "PL"; anything else than ten digits is refused before anything is sent.
    // An answer is taken only when it is about the NIP asked (and its report about the
    // REGON found) and holds no control character; otherwise the entry carries nothing but
    // Blad, and the user is told even when technical failures are silent: it is the data
    // that is wrong, not the connection.
    std::shared_ptr<WpisKartoteki> pobierz(const std::string& rodzaj, const std::string& wartosc,
                                           const std::string& kraj = "");

    // pobierz and cicheFaileTechniczne by name.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    // The register's address from the settings, else the public one.
    std::string adres() const;
    // The NIP's ten digits, or empty when it is not a NIP.
    static std::string cyfryNIP(const std::string& nip);

protected:
    // Asks the register for a NIP of ten digits and fills the entry. Returns the reason
    // of a technical failure, "" when the register answered; an answer that is no
    // technical failure (a NIP the register does not know ...) sets Blad and is reported
    // there. By default the GET of zapytanie at adres(), read by odczytaj.
    virtual std::string zapytaj(const std::string& nip, const std::string& kraj, WpisKartoteki& wpis);
    // The GET of zapytanie at the given address, read by odczytaj.
    std::string zapytajPod(const std::string& adresUslugi, const std::string& nip, const std::string& kraj,
                           WpisKartoteki& wpis) const;
    // Name of the register in messages ("rejestru REGON" ...).
    virtual std::string opis() const = 0;
    virtual std::string kluczAdresu() const = 0;
    virtual std::string adresPubliczny() const = 0;
    // The address of the query for a NIP of ten digits.
    virtual std::string zapytanie(const std::string& nip, const std::string& kraj) const = 0;
    // Reads the body into the entry. Returns false when the body is not the register's
    // answer (a technical failure); a NIP the register does not know is not one.
    virtual bool odczytaj(long kodHttp, const std::string& tresc, const std::string& nip,
                          WpisKartoteki& wpis) const = 0;

private:
    bool ciche_ = false;
};

// With the user's key (`KluczRegon`) the BIR service at `AdresRegon` is asked; without
// one the Ministry of Finance's list at the address of the VAT-status source
// (`AdresStatusuVAT`), which needs no key but gives no start date, contacts or regions.
class RejestrRegon : public RejestrKartoteki {
public:
    static constexpr const char* ADRES_PUBLICZNY = "https://wyszukiwarkaregon.stat.gov.pl/wsBIR/UslugaBIRzewnPubl.svc";
    static constexpr const char* KLUCZ_UZYTKOWNIKA = "KluczRegon";
    std::string nazwaKlasy() const override { return "RejestrRegon"; }

protected:
    std::string zapytaj(const std::string& nip, const std::string& kraj, WpisKartoteki& wpis) override;
    std::string opis() const override { return "rejestru REGON"; }
    std::string kluczAdresu() const override { return "AdresRegon"; }
    std::string adresPubliczny() const override { return ADRES_PUBLICZNY; }
    std::string zapytanie(const std::string& nip, const std::string& kraj) const override;
    bool odczytaj(long kodHttp, const std::string& tresc, const std::string& nip, WpisKartoteki& wpis) const override;
};

// The VAT-payer status source of the counterparty register.
class RejestrStatusuVAT : public RejestrKartoteki {
public:
    static constexpr const char* ADRES_PUBLICZNY = "https://wl-api.mf.gov.pl";
    std::string nazwaKlasy() const override { return "RejestrStatusuVAT"; }

protected:
    std::string opis() const override { return "wykazu podatników VAT"; }
    std::string kluczAdresu() const override { return "AdresStatusuVAT"; }
    std::string adresPubliczny() const override { return ADRES_PUBLICZNY; }
    std::string zapytanie(const std::string& nip, const std::string& kraj) const override;
    bool odczytaj(long kodHttp, const std::string& tresc, const std::string& nip, WpisKartoteki& wpis) const override;
};

class RejestrKontrahentow {
public:
    // RejestrKontrahentow():statusVAT():new(): a new instance of the VAT-status source.
    static std::shared_ptr<RejestrStatusuVAT> statusVAT() { return std::make_shared<RejestrStatusuVAT>(); }
};

class RejestrVIES : public RejestrKartoteki {
public:
    static constexpr const char* ADRES_PUBLICZNY = "https://ec.europa.eu/taxation_customs/vies";
    std::string nazwaKlasy() const override { return "RejestrVIES"; }

protected:
    std::string opis() const override { return "rejestru VIES"; }
    std::string kluczAdresu() const override { return "AdresVIES"; }
    std::string adresPubliczny() const override { return ADRES_PUBLICZNY; }
    std::string zapytanie(const std::string& nip, const std::string& kraj) const override;
    bool odczytaj(long kodHttp, const std::string& tresc, const std::string& nip, WpisKartoteki& wpis) const override;
};

// The messages of the library.
std::string tekstBrakuPolaczenia(const std::string& opisRejestru, const std::string& przyczyna);
std::string tekstNieznalezionego(const std::string& wRejestrze, const std::string& nip);
// An answer about another taxpayer than the one asked for: rodzaj "NIP" or "REGON", podany
// empty when the answer names no number.
std::string tekstInnegoPodatnika(const std::string& opisRejestru, const std::string& rodzaj, const std::string& pytany,
                                 const std::string& podany);
// An answer holding a control character in one of its data, named in Polish ("nazwa" ...).
std::string tekstZnakuSterujacego(const std::string& opisRejestru, const std::string& dana);
// Whether a text holds a character no name, address, number or contact can hold: the C0
// codes, DEL, the C1 codes and the Unicode line and paragraph separators. A text of several
// lines keeps its line breaks (CR, LF). The one rule of the program: the checks of the
// company's and the counterparties' data use it too.
bool maZnakSterujacy(std::string_view tekst, bool wieleWierszy = false);
// Whether a text holds a character that shows nothing or turns the order of what follows it:
// the format characters of Unicode (zero width spaces and joiners, the soft hyphen, the byte order
// mark, invisible operators, tags, the bidirectional marks, embeddings, overrides and isolates,
// the Arabic number signs). Two texts
// that differ by one look alike. The one rule of the program, as maZnakSterujacy.
bool maZnakFormatu(std::string_view tekst);
// How a message names a key a register's answer gave twice: "pole <key>" when the key is a plain
// word of at most 40 letters, digits and underscores, else "jedno pole".
std::string nazwaKlucza(const std::string& klucz);
// An answer holding a datum no field may hold, with the reason as the rest of the sentence.
std::string tekstZlejDanej(const std::string& opisRejestru, const std::string& dana, const std::string& powod);
// The longest text a register's datum may be: no name or address of a register is longer.
inline constexpr std::size_t NAJDLUZSZA_DANA_REJESTRU = 500;
inline constexpr const char* TEKST_ZLEGO_NIP = "Numer NIP musi składać się z 10 cyfr.";
inline constexpr const char* TEKST_ODRZUCONEGO_KLUCZA =
    "Rejestr REGON odrzucił klucz użytkownika. Sprawdź klucz rejestru REGON w ustawieniach programu albo wprowadź "
    "dane ręcznie.";

// Splits a register's address "UL. DŁUGA 5/12, 00-950 WARSZAWA" into the street part,
// the postal code and the town; a text without a postal code is all street.
struct AdresRejestru {
    std::string adres, kod, miejscowosc;
};
AdresRejestru podzielAdresRejestru(const std::string& tekst);

} // namespace jx
