#pragma once
// Stands in for the tax-books library's tax-scale field: the progressive scale of one
// ROK row (brackets, thresholds, rates, the brackets without a tax-reducing amount, the
// relief amount and the tax-reducing amount), loaded from and written to a row, checked
// before it is stored, and replaced by the built-in scale of a year on request.

#include "PoleEdycyjne.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx {

class PoleLiczby;
class PoleZlotowki;
class PoleZaznaczenia;
class ZbiorRekordow;

class PoleSkaliPodatkowej : public PoleEdycyjne {
public:
    static constexpr const char* TEKST_LICZBY_PROGOW = "Liczba przedziałów skali podatkowej musi wynosić od 1 do 4.";

    // The scale columns of one ROK row.
    struct Skala {
        std::array<double, 3> progi{};  // PROG_POD1..PROG_POD3
        std::array<double, 4> stawki{}; // STAWKA1..STAWKA4
        std::array<bool, 4> bezKwoty{}; // PROG_RUP1..PROG_RUP4 not empty
        int iloscPr = 0;                // ILOSC_PR: brackets in use minus 3
        double ulga = 0;                // ULGA_POD
        double kwotaZmniejszajaca = 0;  // KW_ZM_POD
        bool operator==(const Skala&) const = default;

        static Skala zWiersza(const ZbiorRekordow& wiersz);
        // A built-in row of {name, value} pairs; columns it does not carry stay 0.
        static Skala zPar(const Wartosc& pary);
        void zapisz(ZbiorRekordow& wiersz) const;
    };

    PoleSkaliPodatkowej(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);

    // The year whose built-in scale pobierz loads.
    std::function<Wartosc()> bRok;

    // The scale of the row (its current record) into the field.
    void wypelnijPola(const ZbiorRekordow& wiersz);
    bool saZmiany(const ZbiorRekordow& wiersz) const;
    // Checks the shown scale; a problem is told to the user and answers false.
    bool polaWypelnione();
    // Writes the scale columns into the row; the caller holds the row's lock.
    void zapiszZmiany(ZbiorRekordow& wiersz) const;
    // Shows the built-in scale of the year bRok gives (the newest earlier year's when
    // that year has none); nothing is stored. False, told to the user, when there is none.
    bool pobierz();

    // The built-in scale of a year: that year's row, else the newest earlier one.
    static std::optional<Skala> skalaDomyslna(int rok);

    Skala skala() const;
    void ustawSkale(const Skala& s);

    // The scale's own fields: the threshold of bracket 1..3, the rate of bracket 1..4, the
    // relief and the tax-reducing amount.
    PoleZlotowki* poleProgu(int przedzial) const { return progi_.at(static_cast<std::size_t>(przedzial - 1)); }
    PoleZlotowki* poleStawki(int przedzial) const { return stawki_.at(static_cast<std::size_t>(przedzial - 1)); }
    PoleZlotowki* poleUlgi() const { return ulga_; }
    PoleZlotowki* poleKwoty() const { return kwota_; }

    // The array of {name, value} pairs of the scale columns.
    Wartosc pobierzDana() const override;
    void ustawDana(const Wartosc& wartosc) override;
    bool brakWartosci() const override { return false; }

private:
    // Each number field with its ROK column, its name in messages and what the field adds to the
    // stored number (the count of brackets is stored less 3).
    struct PoleKolumny {
        PoleEdycyjne* pole;
        std::string kolumna;
        std::string etykieta;
        int przesuniecie;
    };
    std::vector<PoleKolumny> polaKolumn() const;

    PoleLiczby* liczbaPrzedzialow_;
    std::array<PoleZlotowki*, 3> progi_{};
    std::array<PoleZlotowki*, 4> stawki_{};
    std::array<PoleZaznaczenia*, 4> bezKwoty_{};
    PoleZlotowki* ulga_;
    PoleZlotowki* kwota_;
};

} // namespace jx
