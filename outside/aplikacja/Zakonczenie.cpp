#include "Zakonczenie.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "TabelaDbf.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace jx {

namespace {

struct Stan {
    std::recursive_mutex blokada;
    int poziom = 0;
    bool zakonczenie = false;
    std::vector<std::function<void()>> procedury;
    std::function<void(int)> koniec;
    std::vector<std::string> silniki;
    std::string domyslny;
    bool systemBledow = false;
};

Stan& stan()
{
    static Stan s;
    return s;
}

} // namespace

int poziomBledu()
{
    std::lock_guard lock(stan().blokada);
    return stan().poziom;
}

void ustawPoziomBledu(int kod)
{
    std::lock_guard lock(stan().blokada);
    stan().poziom = kod;
}

void dodajProcedureWyjscia(std::function<void()> procedura)
{
    std::lock_guard lock(stan().blokada);
    stan().procedury.push_back(std::move(procedura));
}

bool trwaZakonczenie()
{
    std::lock_guard lock(stan().blokada);
    return stan().zakonczenie;
}

void APPQUIT(int kod)
{
    std::vector<std::function<void()>> procedury;
    std::function<void(int)> koniec;
    {
        std::lock_guard lock(stan().blokada);
        if (stan().zakonczenie) return;
        stan().zakonczenie = true;
        stan().poziom = kod;
        procedury = stan().procedury;
        koniec = stan().koniec;
    }
    // Each procedure guards its own steps; one that still throws must not keep the
    // others from running nor the process from ending.
    for (auto& p : procedury) {
        try {
            p();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Jx: błąd przy zakończeniu programu: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Jx: nieznany błąd przy zakończeniu programu\n");
        }
    }
    if (koniec) {
        koniec(kod);
        return;
    }
    std::fflush(nullptr);
    std::exit(kod);
}

void ustawKoniecProcesu(std::function<void(int)> koniec)
{
    std::lock_guard lock(stan().blokada);
    stan().koniec = std::move(koniec);
}

void resetujZakonczenie()
{
    std::lock_guard lock(stan().blokada);
    auto& s = stan();
    s.poziom = 0;
    s.zakonczenie = false;
    s.procedury.clear();
    s.koniec = {};
    s.silniki.clear();
    s.domyslny.clear();
    s.systemBledow = false;
}

void APPDBESYS(bool lSql)
{
    std::lock_guard lock(stan().blokada);
    auto& s = stan();
    // The file engines are ours and always there; SQL tables are reached through the
    // database layer's SQL manager, so lSql adds no engine of its own.
    (void)lSql;
    s.silniki = {"DBFNTX", "DBFCDX", "FOXCDX"};
    s.domyslny = "DBFNTX";
}

void APPERRORSYS()
{
    std::lock_guard lock(stan().blokada);
    stan().systemBledow = true;
}

void APPAPPSYS() {}

void APPAPPEXIT() { std::fflush(nullptr); }

std::vector<std::string> zaladowaneSilniki()
{
    std::lock_guard lock(stan().blokada);
    return stan().silniki;
}

std::string domyslnySilnik()
{
    std::lock_guard lock(stan().blokada);
    return stan().domyslny;
}

void ustawDomyslnySilnik(const std::string& nazwa)
{
    std::lock_guard lock(stan().blokada);
    stan().domyslny = nazwa;
}

bool systemBledowZainstalowany()
{
    std::lock_guard lock(stan().blokada);
    return stan().systemBledow;
}

void obsluzNieprzechwyconyBlad(const std::string& opis)
{
    if (systemBledowZainstalowany() && !trwaZakonczenie())
        NIEPOWODZENIE("Wystąpił błąd programu:\r\n" + opis);
    else
        std::fprintf(stderr, "Jx: błąd programu: %s\n", opis.c_str());
    APPQUIT(1);
}

void obsluzOdmoweZdarzenia(const std::string& opis)
{
    if (!systemBledowZainstalowany() || trwaZakonczenie()) return obsluzNieprzechwyconyBlad(opis);
    NIEPOWODZENIE("Nie wykonano tej czynności:\r\n" + opis);
}

bool obsluzZdarzenie(const std::function<bool()>& obsluga)
{
    // Every lock the event takes and still holds when it is refused is given back before the
    // user is told, so another workstation is never kept from a row by a refused action.
    const std::uint64_t poprzednia = TabelaDbf::zacznijCzynnosc();
    const auto oddaj = [&] { TabelaDbf::zakonczCzynnosc(poprzednia, true); };
    try {
        const bool wynik = obsluga();
        TabelaDbf::zakonczCzynnosc(poprzednia, false);
        return wynik;
    } catch (const BladWykonania& b) {
        oddaj();
        obsluzOdmoweZdarzenia(b.tekst());
    } catch (const std::exception& e) {
        oddaj();
        obsluzNieprzechwyconyBlad(e.what());
    } catch (...) {
        oddaj();
        obsluzNieprzechwyconyBlad("nieznany błąd");
    }
    return false;
}

void SPRAWDZWERSJEPRZYURUCHOMIENIU()
{
    // The check against the update server comes with the update reminder; the start goes on.
}

} // namespace jx
