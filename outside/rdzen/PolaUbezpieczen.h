#pragma once
// Fields of a person's social insurance: the insurance title code and the chooser of the
// partner a co-operating person belongs to.

#include "PoleEdycyjne.h"
#include "PoleTekstowe.h"

#include <string>
#include <vector>

class QToolButton;

namespace jx {

// The insurance title code: six digits, such as "051000" (the first four name the title,
// the last two stay with the person).
class PoleKoduTytuluUbezpieczenia : public PoleTekstowe {
public:
    static constexpr Rozmiar ROZMIAR{60, 20};
    PoleKoduTytuluUbezpieczenia(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar = ROZMIAR);
    static constexpr const char* TEKST_NIEPRAWIDLOWEGO =
        "Kod tytułu ubezpieczenia jest nieprawidłowy. Kod składa się z sześciu cyfr, np. 051000.";
    // Empty, or exactly six digits.
    bool poprawny() const;
    // The field's own check: false, told to the user, when the code is not acceptable.
    bool waliduj() const;
};

// Chooses another partner of the year's WSPOLNIK; its value is that partner's PESEL. The
// row whose record number is in nExceptXqlRecNo (the edited person) is not offered.
class PrzyciskWspolnika : public PoleEdycyjne {
public:
    static constexpr Rozmiar ROZMIAR{145, 20};
    PrzyciskWspolnika(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar = ROZMIAR);

    Wartosc pobierzDana() const override { return Wartosc(pesel_); }
    void ustawDana(const Wartosc& wartosc) override;

    long nExceptXqlRecNo = 0;

    struct Wspolnik {
        long rekord = 0;
        std::string pesel;
        std::string opis; // "NAZWISKO IMIĘ (PESEL)"
    };
    // The partners offered: every row of WSPOLNIK with a PESEL, but the excepted one.
    std::vector<Wspolnik> wspolnicy() const;
    // The user's choice of the partner with this PESEL (the menu's action; tests too).
    void wybierz(const std::string& pesel);
    std::string caption() const;

private:
    void odswiez();
    void pokazListe();

    QToolButton* przycisk_;
    std::string pesel_;
};

} // namespace jx
