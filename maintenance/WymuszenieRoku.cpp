#include "WymuszenieRoku.h"
#include "PlikiDanych.h"

#include "BladWykonania.h"
#include "OpisBledu.h"

#include "EdycjaRoku.h"
#include "EdycjaStawekRyczaltu.h"
#include "FunkcjeWyrazen.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <filesystem>

namespace jx {

namespace {

constexpr const char* ZAPYTANIE = "FROM ROK WHERE ROK_KS={1}";

// Selects the caller's area again on every way out, an error included.
struct PowrotObszaru {
    int obszar;
    ~PowrotObszaru() { DBSELECTAREA(obszar); }
};

// Closes an area this call opened (a table or a query) when an error leaves it open.
struct ZamkniecieObszaru {
    int obszar = 0;
    bool zapytanie = false;
    void zamknij()
    {
        if (obszar <= 0) return;
        const int o = obszar;
        obszar = 0;
        if (PULAZBIOROW().obszar(o) == nullptr) return;
        DBSELECTAREA(o);
        if (zapytanie)
            XQLCLOSE();
        else
            ZAMKNIJZBIOR();
    }
    ~ZamkniecieObszaru() { zamknij(); }
};

} // namespace

void WYMUSROK(const Wartosc& rokW)
{
    const int rok = static_cast<int>(rokW.liczbaLubZero());
    const Wartosc wartoscRoku(rok);
    PowrotObszaru powrot{SELECT()};

    namespace fs = std::filesystem;
    const fs::path plik = sciezkaTabeli("ROK");
    std::error_code e;
    if (!fs::exists(plik, e)) {
        // A folder that cannot be made is the reason to tell, not the table missing in it.
        if (utworzFolderDanych(plik.parent_path(), 0777, true) != 0 &&
            (e = std::error_code(errno, std::generic_category())))
            throw BladWykonania("Nie można utworzyć folderu \"" + plik.parent_path().string() +
                                "\": " + opisBleduSystemu(e) + ".");
        const std::string bezRozszerzenia = (plik.parent_path() / plik.stem()).string();
        XDLCREATE(bezRozszerzenia, "ROK");
        XDLCREATEINDEXES(bezRozszerzenia, Wartosc("ROK"));
    }

    if (XQL(ZAPYTANIE, wartoscRoku)) {
        XQLCLOSE();
        return;
    }

    {
        ZamkniecieObszaru tabela{OTWORZZBIOR("ROK"), false};
        if (tabela.obszar > 0 && EdycjaRoku::otworz(rok, true)) {
            // The year's lump-sum rates come with its row, whatever the form of taxation now: a
            // company that takes the lump sum later (or keeps the rental register) finds them.
            DBSELECTAREA(tabela.obszar);
            EdycjaStawekRyczaltu::uzupelnijPusteStawki(rok);
        }
        tabela.zamknij();
    }

    if (const Wartosc r = ZmiennePubliczne::pobierz("Ryczalt"); !r.jestLogiczna() || !r.jakoLogiczna()) return;
    // Creating the row may have failed: then there is nothing to confirm.
    if (!XQL(ZAPYTANIE, wartoscRoku)) return;
    ZamkniecieObszaru zapytanie{SELECT(), true};
    EdycjaStawekRyczaltu::otworz(rok);
    zapytanie.zamknij();
}

void zarejestrujWymusRok()
{
    zarejestrujFunkcje("WYMUSROK", [](Argumenty a) -> Wartosc {
        WYMUSROK(argument(a, 0));
        return Wartosc();
    });
}

} // namespace jx
