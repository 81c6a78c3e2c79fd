#include "accounting/KsiegowanieAutomatyczne.h"

#include "accounting/BiezacyWiersz.h"

#include "Diagnostyka.h"
#include "IniFile.h"
#include "Katalog.h"
#include "KodowanieZnakow.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Wyrazenie.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace jx::podstawy {

namespace {

constexpr const char* klasaKsiegowania = "KsiegowanieAutomatyczne";
constexpr const char* odwolanie = "KLIENT:";
constexpr const char* sekcjaKont = "Księgowanie automatyczne";
constexpr const char* sekcjaRozrachunkow = "Rozrachunki automatyczne";
constexpr const char* sekcjaOpisow = "Opis zdarzenia gospodarczego";
constexpr const char* symboleMigracji[] = {"WZ", "WZ+", "KWZ", "PZ",  "KPZ", "FA",  "FA+", "KFA",
                                           "FW", "KFW", "FZ",  "KFZ", "PA",  "KPA", "RA",  "KRA"};

struct RegulaZWarunkiem {
    std::string warunek;
    KsiegowanieAutomatyczne::Regula regula;
};

// The document's counterparty as the value KLIENT of a condition: its columns named exactly
// as the catalogue spells them, text columns trimmed. Any other message is the runtime error.
class KlientWarunku : public Obiekt {
public:
    explicit KlientWarunku(std::map<std::string, Wartosc> kolumny) : kolumny_(std::move(kolumny)) {}
    std::string nazwaKlasy() const override { return "KLIENT"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const auto it = kolumny_.find(std::string(metoda));
        if (it == kolumny_.end()) throw BladWykonania("Nieznane pole kontrahenta: " + std::string(metoda));
        return it->second;
    }

private:
    std::map<std::string, Wartosc> kolumny_;
};

// The counterparty's columns; nothing when there is no such counterparty.
std::optional<ObiektPtr> klient(const std::string& skrot)
{
    const OpisTabeli* opis = Katalog::tabela("KLIENT");
    if (!opis || !XQL("FROM KLIENT WHERE NAZWA_SKR={1}", skrot)) return std::nullopt;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    const ObszarRoboczy& o = biezacyObszar();
    std::map<std::string, Wartosc> kolumny;
    for (const PoleTabeli& p : opis->pola) {
        if (!o.maPole(p.nazwa)) continue;
        Wartosc w = o.pole(p.nazwa);
        if (p.typ == 'C') w = ALLTRIM(w.jakoTekst());
        kolumny.emplace(p.nazwa, std::move(w));
    }
    return std::make_shared<KlientWarunku>(std::move(kolumny));
}

std::vector<RegulaZWarunkiem> regulySymbolu(const std::string& symbol)
{
    std::vector<RegulaZWarunkiem> reguly;
    if (!XQL("FROM REGKS WHERE SYMBOL={1}", symbol)) return reguly;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        // The column's padding is no part of the condition (nor of the message naming it).
        reguly.push_back({RTRIM(o.pole("WARUNEK").jakoTekst()),
                          {o.pole("KONTO").jakoLiczba(), o.pole("ROZRACH").jakoLiczba(), o.pole("OPIS").jakoTekst()}});
    }
    // Conditions in descending order: the blank, unconditional rule comes last.
    std::stable_sort(reguly.begin(), reguly.end(),
                     [](const RegulaZWarunkiem& a, const RegulaZWarunkiem& b) { return a.warunek > b.warunek; });
    return reguly;
}

// Whether the condition holds; a faulty one is reported and does not.
bool spelniony(const std::string& warunek, const std::optional<ObiektPtr>& kontrahent)
{
    if (ALLTRIM(warunek).empty()) return true;
    try {
        if (kontrahent) {
            const Wartosc argumenty[] = {Wartosc(*kontrahent)};
            const Wartosc w = Wyrazenie::kompiluj(warunek, {"KLIENT"})->oblicz(argumenty);
            return w.jestLogiczna() && w.logiczna();
        }
        const Wartosc w = Wyrazenie::kompiluj(warunek)->oblicz();
        return w.jestLogiczna() && w.logiczna();
    } catch (const BladWykonania& blad) {
        Diagnostyka::raportujBlad(blad);
        NIEPOWODZENIE("Błąd w trakcie wykonywania warunku " + warunek);
        return false;
    }
}

bool przelacznik(const char* nazwa)
{
    return wiersz::czlonFirmy(nazwa).jakoLogiczna();
}

// Whether REGKS holds the rule already: the symbol with a blank condition, the same accounts and
// the same description (as far as the column keeps it).
bool regulaJest(const char* symbol, double konto, double rozrachunki, const std::string& opis)
{
    if (!XQL("FROM REGKS WHERE SYMBOL={1}", symbol)) return false;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    const std::string szukany = RTRIM(opis);
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        const std::string zapisany = RTRIM(o.pole("OPIS").jakoTekst());
        const auto szerokosc =
            static_cast<std::size_t>(o.tabela().pola()[static_cast<std::size_t>(o.pozycjaPola("OPIS"))].dlugosc);
        // A longer description is kept cut to the column's width.
        const bool tenOpis =
            zapisany == szukany || (naZnaki(zapisany).size() == szerokosc && STARTSWITH(szukany, zapisany));
        if (ALLTRIM(o.pole("WARUNEK").jakoTekst()).empty() && o.pole("KONTO").jakoLiczba() == std::round(konto) &&
            o.pole("ROZRACH").jakoLiczba() == std::round(rozrachunki) && tenOpis)
            return true;
    }
    return false;
}

// Rows of REGKS on the server without a single value: what an earlier version's move left when
// a rule's field was refused after its row was appended blank. No rule is such a row (it names
// no symbol); each goes, named.
void usunPusteReguly()
{
    if (!XDLISSQLTABLE("REGKS")) return;
    const int poprzedni = SELECT();
    if (OTWORZZBIOR("REGKS", {}, false) <= 0) {
        DBSELECTAREA(poprzedni);
        return;
    }
    const std::vector<std::uint32_t> usuniete = usunPusteWiersze();
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    if (!usuniete.empty())
        POWIADOMIENIE("Usunięto puste wiersze tabeli reguł księgowania automatycznego REGKS (" +
                      std::to_string(usuniete.size()) + ") pozostawione przez przerwane przenoszenie reguł.");
}

std::function<void()>& punktMigracji()
{
    static std::function<void()> p;
    return p;
}

void migrujRaz()
{
    static std::once_flag raz;
    std::call_once(raz, [] { KsiegowanieAutomatyczne::initClass(); });
}

} // namespace

std::optional<KsiegowanieAutomatyczne::Regula> KsiegowanieAutomatyczne::wyszukaj(const std::string& symbol,
                                                                                 const std::string& kontrahent)
{
    migrujRaz();
    if (symbol.empty()) return std::nullopt;
    const std::vector<RegulaZWarunkiem> reguly = regulySymbolu(symbol);
    // The counterparty is read once per search, and only when a condition refers to it.
    std::optional<ObiektPtr> klientWarunkow;
    bool przeczytany = false;
    for (const RegulaZWarunkiem& r : reguly) {
        const bool zKlientem = !kontrahent.empty() && r.warunek.find(odwolanie) != std::string::npos;
        if (zKlientem && !przeczytany) {
            klientWarunkow = klient(kontrahent);
            przeczytany = true;
        }
        if (spelniony(r.warunek, zKlientem ? klientWarunkow : std::nullopt)) return r.regula;
    }
    return std::nullopt;
}

double KsiegowanieAutomatyczne::ksiegowanie(const std::string& symbol, const std::string& kontrahent)
{
    migrujRaz();
    if (!przelacznik("ksiegowanieAutomatyczne") || symbol.empty()) return 0;
    const auto r = wyszukaj(symbol, kontrahent);
    return r ? r->konto : 0;
}

double KsiegowanieAutomatyczne::rozrachunki(const std::string& symbol, const std::string& kontrahent)
{
    migrujRaz();
    if (!przelacznik("rozrachunkiAutomatyczne") || symbol.empty()) return 0;
    const auto r = wyszukaj(symbol, kontrahent);
    return r ? r->rozrachunki : 0;
}

std::string KsiegowanieAutomatyczne::opisZdarzenia(const std::string& symbol, const std::string& kontrahent)
{
    migrujRaz();
    if (!(przelacznik("ksiegowanieAutomatyczne") || przelacznik("rozrachunkiAutomatyczne")) || symbol.empty())
        return "";
    const auto r = wyszukaj(symbol, kontrahent);
    return r ? r->opis : "";
}

void KsiegowanieAutomatyczne::initClass()
{
    usunPusteReguly();
    const std::filesystem::path plik =
        std::filesystem::path(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst()) / "Ustawienia.ini";
    // Read in its own code page: UTF-8, else CP1250, as a settings file written on Windows is.
    const std::optional<std::string> bajty = czytajPlikCaly(plik, std::size_t{16} << 20);
    if (!bajty) return;
    bool wCp1250 = false;
    IniFile ini;
    ini.load("", KodowanieZnakow::tekstPlikuUstawien(*bajty, wCp1250));
    bool zmieniony = false;
    std::string niePrzeniesione; // the rules left in the file, each with what its table refused
    for (const char* symbol : symboleMigracji) {
        const double konto = VAL(ini.get(sekcjaKont, symbol));
        const double rozrachunki = VAL(ini.get(sekcjaRozrachunkow, symbol));
        if (konto == 0 && rozrachunki == 0) continue;
        const std::string opis = ini.get(sekcjaOpisow, symbol);
        const int poprzedni = SELECT();
        // A table that cannot be opened keeps the symbol's keys for a later run.
        if (OTWORZZBIOR("REGKS", {}, false) <= 0) {
            DBSELECTAREA(poprzedni);
            continue;
        }
        // A rule moved by a run stopped before the file was saved (or entered by hand) stays
        // the only one. A rule is checked against the table's columns before it is appended,
        // and goes in whole: one that does not fit (a character the table cannot store, an
        // account too long) stays in the file, named, and the others move.
        if (!regulaJest(symbol, konto, rozrachunki, opis)) {
            const ObszarRoboczy::WartosciWiersza regula{{"SYMBOL", Wartosc(std::string(symbol))},
                                                        {"WARUNEK", Wartosc(std::string())},
                                                        {"KONTO", Wartosc(konto)},
                                                        {"ROZRACH", Wartosc(rozrachunki)},
                                                        {"OPIS", Wartosc(opis)}};
            if (const auto odmowa = biezacyObszar().sprawdzWartosci(regula)) {
                niePrzeniesione += std::string("\n") + symbol + ": " + *odmowa;
                ZAMKNIJZBIOR();
                DBSELECTAREA(poprzedni);
                continue;
            }
            biezacyObszar().dopiszZWartosciami(regula);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
        if (punktMigracji()) punktMigracji()();
        for (const char* sekcja : {sekcjaKont, sekcjaRozrachunkow, sekcjaOpisow})
            ini.usun(sekcja, symbol);
        zmieniony = true;
    }
    // Whole, and only once the rules it no longer holds are on the disk.
    // Written back in the code page it was read in: every character of it came from there.
    if (zmieniony && zapiszPlikCaly(plik, wCp1250 ? KodowanieZnakow::cp1250().zUtf8(ini.tekst()) : ini.tekst()) &&
        punktMigracji())
        punktMigracji()();
    if (!niePrzeniesione.empty())
        NIEPOWODZENIE("Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku \"" +
                      plik.string() + "\":" + niePrzeniesione + "\nPozostawiono je w tym pliku bez zmian.");
}

void KsiegowanieAutomatyczne::ustawPunktKontrolnyMigracji(std::function<void()> punkt)
{
    punktMigracji() = std::move(punkt);
}

void KsiegowanieAutomatyczne::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasaKsiegowania);
    const auto tekst = [](Argumenty a, std::size_t i) {
        const Wartosc& w = argument(a, i);
        return w.jestTekstem() ? w.tekst() : std::string();
    };
    r.metodaKlasy(klasaKsiegowania, "ksiegowanie",
                  [tekst](Argumenty a) { return Wartosc(ksiegowanie(tekst(a, 0), tekst(a, 1))); });
    r.metodaKlasy(klasaKsiegowania, "rozrachunki",
                  [tekst](Argumenty a) { return Wartosc(rozrachunki(tekst(a, 0), tekst(a, 1))); });
    r.metodaKlasy(klasaKsiegowania, "opisZdarzenia",
                  [tekst](Argumenty a) { return Wartosc(opisZdarzenia(tekst(a, 0), tekst(a, 1))); });
    r.metodaKlasy(klasaKsiegowania, "initClass", [](Argumenty) {
        migrujRaz();
        return RejestrKlas::instancja().klasa(klasaKsiegowania);
    });
}

} // namespace jx::podstawy
