#pragma once
// Fixtures of the warehouse core's tests: a temporary data root whose year holds the
// catalogue's OBROTYD, OBROTYT, TOWAR and MAGAZYN with a few rows, the public decimal
// counts of the run, and the company object with chosen members.

#include "warehouse/KlasyMagazynu.h"

#include "PomocTabel.h"

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "SekcjaSieciowa.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

using Wiersz = std::vector<std::pair<std::string, Wartosc>>;

// oFirma answering the given members (names ignore case), NIL otherwise.
class FirmaTestowa : public Obiekt {
public:
    explicit FirmaTestowa(std::map<std::string, Wartosc> czlony)
    {
        for (auto& [nazwa, wartosc] : czlony)
            czlony_[UPPER(nazwa)] = wartosc;
    }
    std::string nazwaKlasy() const override { return "FirmaTestowa"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const auto it = czlony_.find(UPPER(std::string(metoda)));
        return it == czlony_.end() ? Wartosc() : it->second;
    }

private:
    std::map<std::string, Wartosc> czlony_;
};

class KorzenMagazynu {
public:
    explicit KorzenMagazynu(int rok = 2024, int miejscaCen = 2) : rok_(rok), k_(rok)
    {
        // The sections of the warehouse's many-row changes live in the data root.
        SekcjaSieciowa::ustawKatalog(k_.korzen.string());
        ZmiennePubliczne::ustaw("MagazynIMPP", miejscaCen);
        firma({{"CzyWVAT", true}});
        podstawy::zarejestrujKlasyMagazynu();
    }
    ~KorzenMagazynu()
    {
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        ZmiennePubliczne::usun("MagazynIMPP");
        ZmiennePubliczne::usun("oFirma");
        for (const char* z : {"Ryczalt", "oUstawieniaFirmy", "CenyBrutto", "MarzaIMPP", "IloscIMPP", "Opcje"})
            ZmiennePubliczne::usun(z);
    }

    static void firma(std::map<std::string, Wartosc> czlony)
    {
        ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::move(czlony)))));
    }

    // The company settings oUstawieniaFirmy answering the given members.
    static void ustawienia(std::map<std::string, Wartosc> czlony)
    {
        ZmiennePubliczne::ustaw("oUstawieniaFirmy",
                                Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::move(czlony)))));
    }

    // A table kept once lives in "Tabele", any other in the year's folder.
    std::filesystem::path plik(const std::string& tabela, int rok = 0) const
    {
        const OpisTabeli* opis = Katalog::tabela(tabela);
        const auto folder =
            opis && opis->pojedyncza ? k_.korzen / "Tabele" : k_.korzen / std::to_string(rok ? rok : rok_);
        std::filesystem::create_directories(folder);
        return folder / (tabela + ".DBF");
    }

    // The year's table with the catalogue's columns, the rows appended.
    void tabela(const std::string& nazwa, const std::vector<Wiersz>& wiersze, int rok = 0)
    {
        const OpisTabeli* opis = Katalog::tabela(nazwa);
        ASSERT_NE(opis, nullptr) << nazwa;
        const auto p = plik(nazwa, rok);
        if (!std::filesystem::exists(p)) TabelaDbf::utworz(p, opis->pola);
        const int poprzedni = SELECT();
        ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0) << p;
        for (const Wiersz& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [kolumna, wartosc] : w)
                biezacyObszar().ustawPole(kolumna, wartosc);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }

    // Opens the year's table, selected and standing on record n.
    void stanNa(const std::string& nazwa, std::uint32_t n = 1)
    {
        ASSERT_GT(OTWORZZBIOR(plik(nazwa).string(), Wartosc(0), false), 0);
        biezacyObszar().idzDo(n);
    }

    const std::filesystem::path& korzen() const { return k_.korzen; }

private:
    int rok_;
    TymczasowyKorzen k_;
};

} // namespace jx::testy
