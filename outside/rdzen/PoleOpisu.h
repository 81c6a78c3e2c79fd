#pragma once
// A multi-line text field. Its three flags: read-only, line wrapping, vertical scroll bar.

#include "PoleEdycyjne.h"

class QPlainTextEdit;

namespace jx {

class PoleOpisu : public PoleEdycyjne {
public:
    PoleOpisu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, bool tylkoDoOdczytu = false, bool zawijanie = true,
              bool przewijanie = true);

    Wartosc pobierzDana() const override;
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override;

    QPlainTextEdit* tekst() const { return tekst_; }

private:
    QPlainTextEdit* tekst_;
};

} // namespace jx
