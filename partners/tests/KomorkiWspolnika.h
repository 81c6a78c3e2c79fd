#pragma once
// The cells of the partner form's matrix for the tests: the company's form of taxation, its
// return to the tax book, the private-rental register, the legal form, the year and month,
// the number of partners and the PIT-5P setting, put into the public variables as the
// program has them when a partner form is built.

#include "Firma.h"
#include "SlotyWspolnika.h"
#include "ZmiennePubliczne.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace jx::testy {

enum class Rodzaj { Ksiega, Ryczalt, Karta, Brak };

// One cell of the matrix, given as the company row and settings a user would have.
struct Komorka {
    Rodzaj rodzaj;
    bool pns2022;       // FIRMA.PNS2022: the lump sum went back to the tax book in the year
    bool najemPrywatny; // FIRMA.RYCZALT_N
    const char* formaPrawna;
    int rok;
    int miesiac;
    int wspolnikow;
    bool pit5P;

    std::string opis() const
    {
        const char* rodzaje[] = {"księga", "ryczałt", "karta", "brak formy"};
        std::ostringstream o;
        o << rodzaje[static_cast<int>(rodzaj)] << (pns2022 ? " PNS2022" : "") << (najemPrywatny ? " najem" : "")
          << " forma " << formaPrawna << " " << rok << "/" << miesiac << " wspólników " << wspolnikow
          << (pit5P ? " PIT5P" : "");
        return o.str();
    }
};

// Every cell: four forms of taxation, with and without the return and the rental register,
// two legal forms, the years 2019 to 2026, June and July, one and two partners, with and
// without PIT-5P.
inline std::vector<Komorka> wszystkieKomorki()
{
    std::vector<Komorka> k;
    for (Rodzaj rodzaj : {Rodzaj::Ksiega, Rodzaj::Ryczalt, Rodzaj::Karta, Rodzaj::Brak})
        for (bool pns2022 : {false, true})
            for (bool najem : {false, true})
                for (const char* forma : {"F", "P"})
                    for (int rok = 2019; rok <= 2026; ++rok)
                        for (int miesiac : {6, 7})
                            for (int wspolnikow : {1, 2})
                                for (bool pit5P : {false, true})
                                    k.push_back({rodzaj, pns2022, najem, forma, rok, miesiac, wspolnikow, pit5P});
    return k;
}

// Puts the cell into oFirma, oUstawieniaFirmy, RokKsiegowy and MiesiacKsiegowy.
inline FaktyFormy faktyKomorki(const Komorka& k)
{
    auto firma = std::make_shared<Firma>();
    firma->ustawPole("RYCZALT", Wartosc(k.rodzaj == Rodzaj::Ryczalt));
    firma->ustawPole("KARTA_POD", Wartosc(k.rodzaj == Rodzaj::Karta));
    firma->ustawPole("BEZ_F_OPD", Wartosc(k.rodzaj == Rodzaj::Brak));
    firma->ustawPole("PNS2022", Wartosc(k.pns2022));
    firma->ustawPole("RYCZALT_N", Wartosc(k.najemPrywatny));
    firma->ustawPole("FORMA_PRAW", Wartosc(k.formaPrawna));
    firma->IloscWspolnikow = k.wspolnikow;
    firma->IloscOsobFizycznych = k.wspolnikow;
    auto ustawienia = std::make_shared<UstawieniaFirmy>();
    if (k.pit5P) ustawienia->zapisz("PIT5P", Wartosc("T"));
    ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
    ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
    ZmiennePubliczne::ustaw("RokKsiegowy", k.rok);
    ZmiennePubliczne::ustaw("MiesiacKsiegowy", k.miesiac);
    return FaktyFormy::biezace();
}

} // namespace jx::testy
