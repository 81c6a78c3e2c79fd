#pragma once
// A one-line text field with a maximum length in characters: a longer text stays as typed
// and is refused by the field's check (bladWartosci), never cut.

#include "PoleEdycyjne.h"

class QLineEdit;
class QString;

namespace jx {

// "1 znak", "22 znaki", "41 znaków": a count of characters as a message says it.
std::string liczbaZnakow(long long n);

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
    // The characters the field takes, as a one-character class ("[0-9A-Za-z -]"). Pasted
    // look-alikes (Unicode dashes and spaces, full-width letters) become the plain ones; any
    // other character stays in the text, to be refused by name when the window saves.
    void dozwoloneZnaki(const QString& klasa);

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

// An e-mail address field: a text field that takes no blanks.
class PoleEmail : public PoleTekstowe {
public:
    PoleEmail(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc = 0);
};

} // namespace jx
