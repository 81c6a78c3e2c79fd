#pragma once
// The fixture of the depreciation tests: a data root with the year's fixed-asset tables, a
// company with its suspended months and settings, and the fixed-asset module's part of
// the monthly run (compute with saving, store the charge in AMORTYZ).

#include "assets/FunkcjeAmortyzacji.h"

#include "Firma.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

using Pola = std::vector<std::pair<std::string, Wartosc>>;

class SrodkiTestowe {
public:
    explicit SrodkiTestowe(int rok = 2024) : korzen(rok), rok_(rok)
    {
        for (const char* t : {"SRODKI", "AMORTYZ", "DOKUMENT"})
            EXPECT_TRUE(XDLCREATE(sciezka(rok, t), t));
        ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 1);
        firma->ustawPole("ZAWIESZONA", Wartosc("NNNNNNNNNNNN"));
    }
    ~SrodkiTestowe()
    {
        KontekstZbioru::zamknijWszystkie();
        ZmiennePubliczne::ustaw("oFirma", Wartosc());
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc());
    }

    std::string sciezka(int rok, const char* tabela) const
    {
        return (korzen.korzen / std::to_string(rok) / tabela).string();
    }

    // The WSST row of the year (the table kept once).
    void limit(int rok, double limitDM)
    {
        const std::string wsst = (korzen.korzen / "Tabele" / "WSST").string();
        if (!std::filesystem::exists(wsst + ".DBF")) {
            EXPECT_TRUE(XDLCREATE(wsst, "WSST"));
        }
        dopiszWiersz(wsst, {{"ROK", rok}, {"LIMITDM", limitDM}});
    }

    // An asset of the year; the defaults are a monthly asset under method 1 at coefficient 1.
    void srodek(const std::string& nr, Pola pola)
    {
        Pola w = {{"ROK", rok_}, {"NR_INWEN", nr}, {"AMORTYZ", 1}, {"WSKAZNIK", 1.0}, {"CZEST_O", "M"}};
        for (auto& p : pola)
            w.push_back(std::move(p));
        dopiszWiersz(sciezka(rok_, "SRODKI"), w);
    }
    void dokument(const std::string& nr, Pola pola, int rok = 0)
    {
        Pola w = {{"ROK", rok ? rok : rok_}, {"NR_INWEN", nr}};
        for (auto& p : pola)
            w.push_back(std::move(p));
        dopiszWiersz(sciezka(rok ? rok : rok_, "DOKUMENT"), w);
    }
    void odpis(const std::string& nr, int rok, int miesiac, double wartosc)
    {
        dopiszWiersz(sciezka(rok, "AMORTYZ"),
                     {{"ROK", rok}, {"MSC_AMO", miesiac}, {"NR_INWEN", nr}, {"WARTOSC", wartosc}});
    }

    // Opens SRODKI (kept open and selected) on the asset's row.
    void naSrodku(const std::string& nr)
    {
        if (obszar_ <= 0) obszar_ = OTWORZZBIOR(sciezka(rok_, "SRODKI"));
        ASSERT_GT(obszar_, 0);
        DBSELECTAREA(obszar_);
        auto& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (ALLTRIM(o.pole("NR_INWEN").jakoTekst()) == nr) return;
        FAIL() << "brak środka " << nr;
    }
    Wartosc pole(const char* nazwa) { return PulaZbiorow::biezaca().obszar(obszar_)->pole(nazwa); }

    // The fixed-asset module's monthly run: the row locked, the month computed with saving,
    // the charge stored. Gives the charge. poZapisie is called after each of the module's own
    // writes (the row let go, the charge stored).
    double naliczMiesiac(const std::string& nr, int miesiac, const std::function<void()>& poZapisie = {})
    {
        naSrodku(nr);
        FORCERECLOCK();
        podstawy::FunkcjeAmortyzacji::Parametry p;
        p.rok = rok_;
        p.miesiac = miesiac;
        p.zapisz = true;
        const auto w = podstawy::FunkcjeAmortyzacji::przelicz(p);
        DBSELECTAREA(obszar_);
        RECUNLOCK();
        if (poZapisie) poZapisie();
        if (w.odpis != 0) {
            odpis(nr, rok_, miesiac, w.odpis);
            if (poZapisie) poZapisie();
        }
        DBSELECTAREA(obszar_);
        return w.odpis;
    }
    // Every area closed (before another process writes the tables).
    void zamknij()
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        obszar_ = 0;
    }
    // The twelve months of the year run one after another; element m-1 is month m.
    std::vector<double> naliczRok(const std::string& nr)
    {
        std::vector<double> w;
        for (int m = 1; m <= 12; ++m)
            w.push_back(naliczMiesiac(nr, m));
        return w;
    }

    TymczasowyKorzen korzen;
    std::shared_ptr<Firma> firma = std::make_shared<Firma>();
    std::shared_ptr<UstawieniaFirmy> ustawienia = std::make_shared<UstawieniaFirmy>();

private:
    int rok_;
    int obszar_ = 0;
};

// A month's copy of the fixed-asset tables (in the files, as the copies always are): the
// asset's row and the documents as they stood.
inline void kopiaMiesiaca(const std::filesystem::path& korzen, int rok, int miesiac, const Pola& srodek,
                          const std::vector<Pola>& dokumenty)
{
    char nazwa[8];
    std::snprintf(nazwa, sizeof nazwa, "ST-%02d", miesiac);
    const auto kopia = korzen / std::to_string(rok) / nazwa;
    std::filesystem::create_directories(kopia);
    for (const char* t : {"SRODKI", "AMORTYZ", "DOKUMENT"})
        EXPECT_TRUE(XDLCREATE((kopia / t).string(), t));
    Pola w = {{"ROK", rok}};
    w.insert(w.end(), srodek.begin(), srodek.end());
    dopiszWiersz((kopia / "SRODKI").string(), w);
    for (const Pola& d : dokumenty)
        dopiszWiersz((kopia / "DOKUMENT").string(), d);
}

// Sum of charges in grosze (exact).
inline long long groszy(const std::vector<double>& odpisy)
{
    long long s = 0;
    for (double o : odpisy)
        s += std::llround(o * 100);
    return s;
}

} // namespace jx::testy
