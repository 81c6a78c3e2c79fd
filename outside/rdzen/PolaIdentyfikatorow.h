#pragma once
// Fields for the identifiers and address parts of a firm: NIP, REGON, EORI, micro-account,
// tax office, country, province, postal code, location number and delivery address.
// Each is a one-line text field that takes only the characters its identifier can hold;
// the checks that need the identifier rules (NIP check digit, micro-account derivation)
// are given by the library that owns those rules, through the hooks below, so the
// framework keeps no second copy of them.

#include "PoleTekstowe.h"

#include <functional>
#include <string>
#include <vector>

class QAction;

namespace jx {

class PoleNIPu : public PoleTekstowe {
public:
    static constexpr Rozmiar ROZMIAR{130, 20};
    // Without a size the field takes the framework's size for a NIP.
    PoleNIPu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar = ROZMIAR);

    // Offers a look-up in the register of counterparties; the code gets the chosen entry.
    void rejestrKontrahentow(std::function<void(const Wartosc&)> kod) { rejestrKontrahentow(std::move(kod), {}); }
    // Runs the register code with an entry (the look-up window calls it; tests too).
    void wybierzZRejestru(const Wartosc& wpis);
    bool maRejestrKontrahentow() const { return static_cast<bool>(wybranoZRejestru_); }

    static constexpr const char* TEKST_NIEPRAWIDLOWEGO = "Wprowadzony numer NIP jest nieprawidłowy.";
    // A foreign number: its country code other than "PL" (nipZagraniczny); letters the number
    // begins with make it a Polish number the check refuses.
    bool zagraniczny() const;
    // True when the field is empty, holds a foreign number (not checked as a Polish one) or
    // its number passes the check digit test; false for separators and a prefix with no digits.
    bool poprawny() const;
    // A text of blanks, dashes and the "PL" prefix alone holds no number: the field is missing.
    bool brakWartosci() const override;
    // The number as it is stored, compared and derived from: a Polish one in its one normal form
    // (nipNormalny: no prefix, blanks or dashes of any kind), a foreign one as typed, trimmed.
    std::string numer() const;
    // poprawny(); with komunikat a wrong number is also reported to the user.
    bool waliduj(bool komunikat = false) const;
    // The check of a NIP, installed by the identifiers library; none: every number passes.
    static std::function<bool(const std::string&)> sprawdzenie;

    // The country prefix held with the number ("" for none).
    std::string pobierzKod() const { return kod_; }
    using PoleTekstowe::ustawDana;
    // ustawDana(nip, code): the number and its country prefix together.
    void ustawDana(const Wartosc& nip, const Wartosc& kod);
    // The register code together with the registers to ask: objects that answer
    // pobierz("NIP", nip) with an entry whose Blad is empty when it was found.
    void rejestrKontrahentow(std::function<void(const Wartosc&)> kod, std::vector<Wartosc> rejestry);
    // Asks the registers in order for the field's NIP and hands the first entry found to
    // the register code; true when it did. The registers tell the user of their failures.
    // A Polish number with a wrong check digit is reported and no register is asked: an
    // entry filled from it would carry a wrong number (and a micro-account derived from it).
    bool pobierzZRejestruKontrahentow();
    // The same look-up in the registers given, handing the entry found to kod instead of the
    // field's register code (a caller that asks by itself, such as a form being filled).
    bool rejestrKontrahentowWybierz(const std::function<void(const Wartosc&)>& kod,
                                    const std::vector<Wartosc>& rejestry);
    // The registers of a field given none, installed by the program.
    static std::function<std::vector<Wartosc>()> domyslneRejestry;

private:
    // The first entry the registers find for the field's NIP; NIL when none does.
    Wartosc szukajWRejestrach(const std::vector<Wartosc>& rejestry) const;

    std::function<void(const Wartosc&)> wybranoZRejestru_;
    std::string kod_;
    std::vector<Wartosc> rejestry_;
    QAction* akcjaRejestru_ = nullptr;
};

class PoleREGONu : public PoleTekstowe {
public:
    static constexpr const char* TEKST_NIEPRAWIDLOWEGO = "Wprowadzony numer REGON jest nieprawidłowy.";
    PoleREGONu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // True when the field is empty or its number passes the check digit test; with
    // komunikat a wrong number is also reported to the user.
    bool waliduj(bool komunikat = false) const;
    // The check of a REGON, installed by the library that owns the rule; none: every
    // number passes.
    static std::function<bool(const std::string&)> sprawdzenie;
};

class PoleEORI : public PoleTekstowe {
public:
    PoleEORI(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

// The individual tax micro-account: derived from the NIP when no account is given.
class PoleMikrorachunku : public PoleTekstowe {
public:
    PoleMikrorachunku(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    using PoleTekstowe::ustawDana;
    // ustawDana(account, NIP): an empty account derives the micro-account from the NIP
    // (nothing when the NIP is empty or the derivation gives nothing).
    virtual void ustawDana(const Wartosc& konto, const Wartosc& nip);
    // The text that ustawDana(account, NIP) shows: a stored row with a blank account
    // stands for the derived number.
    static std::string tekstDla(const Wartosc& konto, const Wartosc& nip);
    // The same for this field's kind of account (a contribution account derives nothing).
    virtual std::string tekstPola(const Wartosc& konto, const Wartosc& nip) const { return tekstDla(konto, nip); }
    // The derivation, installed by the identifiers library.
    static std::function<std::string(const std::string&)> generowanie;
};

// The ZUS contribution account (NRS) of a payer: 26 digits of a Polish bank account, by
// default derived from the payer's NIP. The field keeps the NIP it belongs to and gives its
// number without blanks (as the column keeps it).
class PoleNRS : public PoleMikrorachunku {
public:
    PoleNRS(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    Wartosc pobierzDana() const override;
    // ustawDana(account, NIP): an empty account derives the number from the NIP. A NIL account
    // hands over a new NIP alone: a blank number, or the one derived from the NIP the field
    // knew, follows it; a number of the payer's own stays.
    void ustawDana(const Wartosc& konto, const Wartosc& nip) override;
    std::string tekstPola(const Wartosc& konto, const Wartosc& nip) const override;
    std::string nip() const { return nip_; }
    // Empty, or 26 digits (blanks aside) whose check digits are right.
    bool poprawny() const;
    static bool poprawnyNumer(const std::string& numer);
    // The derivation from a NIP, installed by the identifiers library; none: nothing derived.
    static std::function<std::string(const std::string&)> wyprowadzenie;

private:
    std::string nip_;
};

class PoleUrzeduSkarbowego : public PoleTekstowe {
public:
    PoleUrzeduSkarbowego(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

class PoleKraju : public PoleTekstowe {
public:
    PoleKraju(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

class PoleWojewodztwa : public PoleTekstowe {
public:
    PoleWojewodztwa(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

// A postal code: digits, letters, blanks and dashes (foreign codes too).
class PoleKodu : public PoleTekstowe {
public:
    static constexpr Rozmiar ROZMIAR{60, 20};
    PoleKodu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar = ROZMIAR);

    // Sets the tax-office field from the postal code now in the field; nothing when the
    // code names no office.
    void aktualizujUrzadSkarbowy(PoleEdycyjne* urzad) const;
    // The tax office of a postal code, installed by the program; none: no office is known.
    static std::function<std::string(const std::string&)> urzadSkarbowyDlaKodu;
};

// A global location number (ILN/GLN): 13 digits.
class PoleILN : public PoleTekstowe {
public:
    PoleILN(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

// An electronic delivery address (Endpoint).
class PoleEndpoint : public PoleTekstowe {
public:
    PoleEndpoint(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
};

} // namespace jx
