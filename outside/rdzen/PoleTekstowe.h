#pragma once
// A one-line text field with a maximum length in characters: a longer text stays as typed
// and is refused by the field's check (bladWartosci), never cut.

#include "PoleEdycyjne.h"

class QLineEdit;
class QString;

namespace jx {

// "1 znak", "22 znaki", "41 znaków": a count of characters as a message says it.
std::string liczbaZnakow(long long n);

// How an identifier is written, for its cleaning: a number in groups, the same with the country
// "PL" in front that the field keeps without, or an address (an e-mail) that has no groups.
enum class RodzajIdentyfikatora { Numer, NumerBezPL, Adres };

// The one cleaning of an identifier the user typed or pasted (an account number, a PESEL, a NIP, a
// REGON, an e-mail address, an insurance code), before the field judges it: look-alikes become the
// plain characters (no-break and wide blanks, Unicode dashes and minus signs, full-width digits and
// letters); the blanks before it go, and the blanks after it and, in a number, the blanks and
// dashes between its groups go where the field does not take them (a dash becomes a blank where
// the field takes blanks); klasa: the field's characters as a one-character class ("[0-9]"). A
// leading "PL" goes from a NumerBezPL. Any other character stays, for the field to refuse by name.
QString czystyIdentyfikator(const QString& tekst, const QString& klasa,
                            RodzajIdentyfikatora rodzaj = RodzajIdentyfikatora::Numer);

class PoleTekstowe : public PoleEdycyjne {
public:
    PoleTekstowe(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc = 0);

    // The text as shown; trailing blanks of a stored value are not shown.
    Wartosc pobierzDana() const override;
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;
    // A text longer than the field's length is refused, its length and the limit named; so is
    // a character the field does not take (dozwoloneZnaki) in a text the user typed or pasted.
    std::string bladWartosci(const std::string& nazwaPola) const override;
    // An identifier field: the characters it takes, as a one-character class ("[0-9A-Za-z -]").
    // What the user types or pastes is cleaned by czystyIdentyfikator; any other character stays
    // in the text, to be refused by name when the window saves. A stored value shows as stored.
    void dozwoloneZnaki(const QString& klasa, RodzajIdentyfikatora rodzaj = RodzajIdentyfikatora::Numer);

    std::string getData() const { return pobierzDana().jakoTekst(); }
    void setData(const std::string& tekst) { ustawDana(Wartosc(tekst)); }
    // Inserts the text at the cursor, as if typed (the change action runs).
    void WstawDana(const std::string& tekst);
    // Hides what is typed (passwords).
    void unReadable(bool ukryj = true);
    // The most characters the field's text may have.
    int bufferLength() const;

    QLineEdit* linia() const { return linia_; }

private:
    QLineEdit* linia_;
    int najdluzszy_;
    bool wpisany_ = false; // the text was typed or pasted since the value was last set
};

// An e-mail address field: an identifier field that takes no blanks.
class PoleEmail : public PoleTekstowe {
public:
    PoleEmail(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc = 0);
};

} // namespace jx
