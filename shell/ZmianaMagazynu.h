#pragma once
// The toolbar's "Zmiana domyślnego magazynu": ZmienMagazyn() lets the user choose the default
// warehouse among the company's warehouses (table MAGAZYN of the year); the choice sets
// cDomyslnyMagazyn, cDomyslnyMagazynNazwa and nDomyslnyMagazynTyp and the toolbar shows it.

#include "OknoNormalne.h"

#include <string>
#include <vector>

class QListWidget;

namespace jx {
class PrzyciskZIkona;
} // namespace jx

namespace jx::shell {

struct MagazynFirmy {
    std::string symbol; // MAGAZYN, as stored (with its blanks)
    std::string opis;
    Wartosc typ;
};

// The warehouses of the year, by their symbol.
std::vector<MagazynFirmy> magazynyFirmy();
// Makes the warehouse the default one and refreshes the main window's toolbar.
void ustawDomyslnyMagazyn(const MagazynFirmy& magazyn);

class ZmianaMagazynu : public OknoModalne {
public:
    // ZmienMagazyn(): the window, or nullptr when there is nothing to choose (said to the user).
    static ZmianaMagazynu* otworz();
    static void zarejestruj();

    void wybierz();

    QListWidget* oMagazyny = nullptr;
    PrzyciskZIkona* oPrzyciskOK = nullptr;
    PrzyciskZIkona* oPrzyciskAnuluj = nullptr;

private:
    explicit ZmianaMagazynu(std::vector<MagazynFirmy> magazyny) : magazyny_(std::move(magazyny)) {}
    void zbuduj();
    std::vector<MagazynFirmy> magazyny_;
};

} // namespace jx::shell
