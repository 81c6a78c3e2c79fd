// Tax-book columns: the column code stored in KSIEGA against the column printed in the
// book of the company's kind, both ways, and the positions of the column drop-down.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"

#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <vector>

namespace jx::podstawy {

namespace {

struct Para {
    int kod;
    int kolumna;
};

// The book kind; 0 (empty tables) when there is no company object or it gives no number.
int rodzajKsiazki(const Wartosc& a, const Wartosc& b)
{
    const Wartosc firma = ZmiennePubliczne::pobierz("oFirma");
    if (!firma.jestObiektem()) return 0;
    std::vector<Wartosc> argumenty;
    if (!a.jestNil() || !b.jestNil()) argumenty = {a, b};
    const Wartosc rodzaj = firma.obiekt()->wyslij("PobierzRodzajPKPiR", argumenty);
    return static_cast<int>(rodzaj.liczbaLubZero());
}

// Code to printed column, in the order of the book's rows. Kinds 2 to 4 have no column
// for code 12; kind 3 prints code 17 as column 16, kind 4 moves everything up.
std::vector<Para> tabelaKolumn(int rodzaj)
{
    switch (rodzaj) {
    case 1:
        return {{0, 0}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}};
    case 2:
        return {{0, 0}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 15}};
    case 3:
        return {{0, 0}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 15}, {17, 16}};
    case 4:
        return {{0, 0}, {7, 9}, {8, 10}, {9, 11}, {10, 12}, {11, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 18}};
    default:
        return {};
    }
}

// The codes that the document editor's column drop-down offers, position 1 first.
std::vector<int> listaKolumn(int rodzaj)
{
    switch (rodzaj) {
    case 1:
        return {0, 7, 8, 10, 11, 12, 13, 14, 16};
    case 2:
        return {0, 7, 8, 10, 11, 13, 14, 16};
    case 3:
    case 4:
        return {0, 7, 8, 10, 11, 13, 14, 16, 17};
    default:
        return {};
    }
}

} // namespace

int FunkcjeKsiegowe::kolumnaKsiazki(double kod, const Wartosc& a, const Wartosc& b)
{
    for (const Para& p : tabelaKolumn(rodzajKsiazki(a, b)))
        if (p.kod == kod) return p.kolumna;
    return 0;
}

int FunkcjeKsiegowe::kolumnaKsiazkiDoBd(double kolumna, const Wartosc& a, const Wartosc& b)
{
    for (const Para& p : tabelaKolumn(rodzajKsiazki(a, b)))
        if (p.kolumna == kolumna) return p.kod;
    return 0;
}

int FunkcjeKsiegowe::kolumnaKsiazkiBd2Pole(double kod, const Wartosc& a, const Wartosc& b)
{
    const std::vector<int> lista = listaKolumn(rodzajKsiazki(a, b));
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i] == kod) return static_cast<int>(i) + 1;
    return 1;
}

int FunkcjeKsiegowe::kolumnaKsiazkiPole2Bd(double pozycja, const Wartosc& a, const Wartosc& b)
{
    const std::vector<int> lista = listaKolumn(rodzajKsiazki(a, b));
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (static_cast<double>(i + 1) == pozycja) return lista[i];
    return 0;
}

std::string FunkcjeKsiegowe::kolumnaKsiazkiDlaDokumentuFormatuj()
{
    if (biezacyObszar().eof()) return "";
    const bool pkpir = wiersz::czlonFirmy("pkpir").jakoLogiczna();
    const bool powrot = wiersz::czlonFirmy("powrotNaPKPiR").jakoLogiczna();
    if (!pkpir && !(powrot && dataKsiegowania() >= DataPowrotuNaPKPiR())) return "";
    if (!wiersz::pole("NUMER_REJ").pusta()) return "";
    const double kod = wiersz::pole("KSIEGA").jakoLiczba();
    if (kod != 0) return STRTRIM(static_cast<double>(kolumnaKsiazki(kod)));
    return "";
}

} // namespace jx::podstawy
