#pragma once
// A work area over rows held in memory: for windows that list computed rows, and for
// tests, which can also make it refuse its record locks as another workstation would.

#include "ZbiorRekordow.h"

#include <map>

namespace jx {

class ZbiorWPamieci : public ZbiorRekordow {
public:
    struct Kolumna {
        std::string nazwa;
        Wartosc pusta; // the value of a blank row
    };

    ZbiorWPamieci(std::string nazwa, std::vector<Kolumna> kolumny);

    // Adds a row outside any lock (fixtures); returns its record number.
    long dodaj(const std::map<std::string, Wartosc>& wartosci);
    void usun(long rekord);

    std::string nazwa() const override { return nazwa_; }
    long numerRekordu() const override;
    bool idzDo(long rekord) override;
    void naPoczatek() override;
    void naKoniec() override;
    void przeskocz(long ile = 1) override;
    bool eof() const override { return biezacy_ >= wiersze_.size(); }
    bool bof() const override { return bof_; }
    long iloscRekordow() const override;

    std::vector<std::string> nazwyPol() const override;
    bool maPole(const std::string& nazwa) const override;
    Wartosc pole(const std::string& nazwa) const override;
    void ustawPole(const std::string& nazwa, const Wartosc& wartosc) override;

    bool zablokujRekord() override;
    void odblokujRekord() override;
    void porzucZmiany() override;
    bool dopiszRekord() override;
    void usunRekord() override;

    // Another workstation holds every row: locks and appends are refused.
    void odmawiajBlokad(bool odmawiaj) { odmawiaj_ = odmawiaj; }
    bool zablokowany() const { return zablokowany_ != 0; }
    int iloscZapisow() const { return zapisy_; }
    // A field of a row by record number, wherever the area stands.
    Wartosc wartosc(long rekord, const std::string& nazwa) const;

private:
    struct Wiersz {
        long numer;
        std::map<std::string, Wartosc> pola;
        bool usuniety = false;
    };
    std::size_t kolumna(const std::string& nazwa) const;
    void pominUsuniete(int kierunek);

    std::string nazwa_;
    std::vector<Kolumna> kolumny_;
    std::vector<Wiersz> wiersze_;
    std::size_t biezacy_ = 0;
    bool bof_ = false;
    long zablokowany_ = 0;
    std::map<std::string, Wartosc> przedZapisem_; // the locked row as it was locked
    bool odmawiaj_ = false;
    int zapisy_ = 0;
};

} // namespace jx
