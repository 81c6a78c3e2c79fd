#pragma once
// A one-line text field with a maximum length in characters.

#include "PoleEdycyjne.h"

class QLineEdit;

namespace jx {

class PoleTekstowe : public PoleEdycyjne {
public:
    PoleTekstowe(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc = 0);

    // The text as shown; trailing blanks of a stored value are not shown.
    Wartosc pobierzDana() const override;
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;

    std::string getData() const { return pobierzDana().jakoTekst(); }
    void setData(const std::string& tekst) { ustawDana(Wartosc(tekst)); }
    // Inserts the text at the cursor, as if typed (the change action runs).
    void WstawDana(const std::string& tekst);
    // Hides what is typed (passwords).
    void unReadable(bool ukryj = true);
    int bufferLength() const;

    QLineEdit* linia() const { return linia_; }

private:
    QLineEdit* linia_;
};

// An e-mail address field: a text field that takes no blanks.
class PoleEmail : public PoleTekstowe {
public:
    PoleEmail(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc = 0);
};

} // namespace jx
