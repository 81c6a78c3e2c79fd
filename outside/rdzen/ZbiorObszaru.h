#pragma once
// The windows' view of a work area of the database layer: a browser or an editor over a
// DBF table opened by name, or over an area the caller opened.

#include "ZbiorRekordow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace jx {

class ObszarRoboczy;

class ZbiorObszaru : public ZbiorRekordow {
public:
    // Over an area the caller opened (and closes); only the table it holds now is used.
    explicit ZbiorObszaru(int numerObszaru);
    // Opens the table by name in an area of its own, closed again with this object;
    // nullptr (the user told why) when it cannot be opened. The caller's area stays selected.
    static std::shared_ptr<ZbiorObszaru> otworz(const std::string& tabela);
    ~ZbiorObszaru() override;

    int numerObszaru() const { return numer_; }

    std::string nazwa() const override;
    void wybierz() override;
    int wybierzNaChwile() override;
    void przywrocWybor(int poprzedni) override;
    long numerRekordu() const override;
    bool idzDo(long rekord) override;
    void naPoczatek() override;
    void naKoniec() override;
    void przeskocz(long ile = 1) override;
    bool eof() const override;
    bool bof() const override;
    long iloscRekordow() const override;
    std::vector<std::string> nazwyPol() const override;
    bool maPole(const std::string& nazwa) const override;
    Wartosc pole(const std::string& nazwa) const override;
    std::string odmowaPola(const std::string& nazwa) const override;
    void ustawPole(const std::string& nazwa, const Wartosc& wartosc) override;
    bool zablokujRekord() override;
    void odblokujRekord() override;
    void porzucZmiany() override;
    bool dopiszRekord() override;
    void usunRekord() override;

private:
    // Throws when the area no longer holds the table this object was made for.
    void sprawdzOtwarty() const;
    ObszarRoboczy& obszar() const;

    int numer_;
    bool wlasny_ = false;
    std::uint64_t generacja_ = 0; // of the area's table when this object was made over it
};

// Makes the windows open tables by name through the database layer.
void zainstalujOtwieranieTabel();

} // namespace jx
