#pragma once
// Fixtures of the accounting-document tests: a temporary data root with DZIENNIK, WPISY and
// their neighbours made from the catalogue (or with columns left out), rows appended through
// the database layer, a row to stand on, and a company object with chosen members.

#include "PomocTabel.h"

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

using Wiersz = std::vector<std::pair<std::string, Wartosc>>;

// oFirma or oUstawieniaFirmy answering the given members (names ignore case), NIL otherwise.
class ObiektZCzlonami : public Obiekt {
public:
    explicit ObiektZCzlonami(std::map<std::string, Wartosc> czlony)
    {
        for (auto& [nazwa, wartosc] : czlony)
            czlony_[UPPER(nazwa)] = wartosc;
    }
    std::string nazwaKlasy() const override { return "ObiektZCzlonami"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const auto it = czlony_.find(UPPER(std::string(metoda)));
        return it == czlony_.end() ? Wartosc() : it->second;
    }

private:
    std::map<std::string, Wartosc> czlony_;
};

inline void ustawObiekt(const char* zmienna, std::map<std::string, Wartosc> czlony)
{
    ZmiennePubliczne::ustaw(zmienna, Wartosc(ObiektPtr(std::make_shared<ObiektZCzlonami>(std::move(czlony)))));
}

class KorzenDokumentow {
public:
    explicit KorzenDokumentow(int rok = 2024) : k_(rok) {}
    ~KorzenDokumentow()
    {
        PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::usun("oFirma");
        ZmiennePubliczne::usun("oUstawieniaFirmy");
    }

    const std::filesystem::path& korzen() const { return k_.korzen; }

    std::filesystem::path plik(const std::string& tabela, int rok) const
    {
        std::filesystem::create_directories(k_.korzen / std::to_string(rok));
        return k_.korzen / std::to_string(rok) / (tabela + ".DBF");
    }

    // The year's table with the catalogue's columns but the left-out ones; rows appended.
    void tabela(const std::string& nazwa, int rok, const std::vector<Wiersz>& wiersze,
                const std::vector<std::string>& bez = {})
    {
        const OpisTabeli* opis = Katalog::tabela(nazwa);
        ASSERT_NE(opis, nullptr) << nazwa;
        std::vector<PoleTabeli> pola;
        for (const PoleTabeli& p : opis->pola)
            if (std::find(bez.begin(), bez.end(), p.nazwa) == bez.end()) pola.push_back(p);
        tabela(nazwa, rok, pola, wiersze);
    }

    // The year's table with exactly these columns (a table of an outside module).
    void tabela(const std::string& nazwa, int rok, const std::vector<PoleTabeli>& pola,
                const std::vector<Wiersz>& wiersze)
    {
        const auto p = plik(nazwa, rok);
        TabelaDbf::utworz(p, pola);
        dopisz(p, wiersze);
    }

    static void dopisz(const std::filesystem::path& p, const std::vector<Wiersz>& wiersze)
    {
        const int poprzedni = SELECT();
        ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0) << p;
        for (const Wiersz& w : wiersze) {
            RECAPPEND();
            for (const auto& [kolumna, wartosc] : w)
                biezacyObszar().ustawPole(kolumna, wartosc);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }

    // Opens the year's table, selected and standing on record n.
    void stanNa(const std::string& nazwa, int rok, std::uint32_t n = 1)
    {
        ASSERT_GT(OTWORZZBIOR(plik(nazwa, rok).string(), Wartosc(0), false), 0);
        biezacyObszar().idzDo(n);
    }

private:
    TymczasowyKorzen k_;
};

} // namespace jx::testy
