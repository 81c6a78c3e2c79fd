// Kontrahent: giving the rows that name a counterparty another short name (a special
// counterparty's) in every dependent table, in whichever way each table is stored.
//
// The rows of one table (of one year's file) are collected once, all locked, and only then
// written, so a lock held by another workstation leaves that table as it was; the rename
// then stops and tells the user which tables have the new name and which still the old.

#include "parties/Kontrahent.h"

#include "years/DaneRoczne.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "Pliki.h"
#include "RejestrKlas.h"
#include "RokZapytan.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace jx::podstawy {

namespace {

const std::vector<std::string> kTabele = {"ABON",     "ABONH",   "CENNIK",  "EKSPORT", "BANK",   "KASA",
                                          "DZIENNIK", "WPISY",   "OBROTYD", "OBROTYP", "ZAMOWD", "KLIENTS",
                                          "ZAPLATK",  "OFERTAD", "SRODKI",  "KLIENTP"};
const std::vector<std::string> kTylkoNazwaSkr = {"ABON",    "ABONH", "CENNIK",  "BANK",
                                                 "ZAPLATK", "KASA",  "KLIENTS", "SRODKI"};
const std::vector<std::string> kNieTylkoNazwaSkr = {"EKSPORT", "DZIENNIK", "WPISY",   "OBROTYD",
                                                    "OBROTYP", "ZAMOWD",   "OFERTAD", "KLIENTP"};

// The copy columns and the register column each takes; both town columns take MIASTO.
constexpr std::pair<const char*, const char*> kKopie[] = {
    {"NAZWA_PEL", "NAZWA_PEL"}, {"ADRES", "ADRES"},   {"KRAJ", "KRAJ"},         {"KOD", "KOD"}, {"NIP", "NIP"},
    {"NIP_KOD", "NIP_KOD"},     {"MIASTO", "MIASTO"}, {"MIEJSCOWOS", "MIASTO"},
};

// The register's columns a rename copies into the rows.
constexpr const char* kKolumnyKartoteki[] = {"NAZWA_PEL", "ADRES", "KRAJ", "KOD", "MIASTO", "NIP", "NIP_KOD"};

struct Zmiana {
    std::string stary;
    std::string nowy;
    bool wyczysc = false;
    std::map<std::string, Wartosc> kartoteka; // the register row's copies
};

std::function<void()>& hakPunktu()
{
    static std::function<void()> h;
    return h;
}

void punktKontrolny()
{
    if (hakPunktu()) hakPunktu()();
}

// ---- one row ----

void obsluzKopie(ObszarRoboczy& o, const Zmiana& z)
{
    std::vector<std::pair<std::string, std::string>> kolumny;
    for (const auto& [kolumna, zrodlo] : kKopie)
        if (o.maPole(kolumna)) kolumny.emplace_back(kolumna, zrodlo);
    if (z.wyczysc) {
        for (const auto& k : kolumny)
            o.ustawPole(k.first, Wartosc(std::string()));
        return;
    }
    // A row that holds no copy at all named its party through the register alone: it takes
    // the register's copy, so that it still tells who the party was. Otherwise a column
    // keeps its value and only one without any (null on a server) is filled.
    bool bezKopii = true;
    for (const auto& k : kolumny)
        bezKopii = bezKopii && o.pole(k.first).pusta();
    for (const auto& [kolumna, zrodlo] : kolumny)
        if (bezKopii || o.pole(kolumna).jestNil()) o.ustawPole(kolumna, z.kartoteka.at(zrodlo));
}

// ---- the rows of one table (of one year) ----

using Pasuje = std::function<bool(ObszarRoboczy&)>;

// Locks every collected row of the selected area, then writes them; false, with nothing
// written, when a lock is refused. A row changed by another meanwhile is left alone.
bool przepiszWiersze(const std::vector<std::uint32_t>& rekordy, const Pasuje& pasuje, const Zmiana& z, bool tylkoNazwa,
                     std::size_t& zmienione)
{
    ObszarRoboczy& o = biezacyObszar();
    struct Zwolnienie { // the locks end on every path
        ~Zwolnienie()
        {
            try {
                RECUNLOCK();
            } catch (const std::exception&) {
                // The error that ended the writes is the one the caller sees.
            }
        }
    } zwolnienie;
    std::vector<std::uint32_t> doZmiany;
    for (std::uint32_t r : rekordy) {
        o.idzDo(r);
        if (o.eof()) continue;
        if (!RECLOCK()) return false;
        if (!o.usuniety() && pasuje(o)) doZmiany.push_back(r);
    }
    for (std::uint32_t r : doZmiany) {
        o.idzDo(r);
        o.ustawPole("NAZWA_SKR", Wartosc(z.nowy));
        if (!tylkoNazwa) obsluzKopie(o, z);
        punktKontrolny();
    }
    RECUNLOCK();
    zmienione = doZmiany.size();
    return true;
}

std::string skrotWiersza(const ObszarRoboczy& o)
{
    return o.pole("NAZWA_SKR").jakoTekst();
}

// A file is scanned in record order and compared exactly, trailing blanks included.
bool przepiszPlik(const std::string& tabelaLubSciezka, const Zmiana& z, bool tylkoNazwa, std::size_t& zmienione)
{
    KontekstZbioru plik;
    if (!plik.otworz(tabelaLubSciezka, Wartosc(0))) return true;
    std::vector<std::uint32_t> rekordy;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
        if (skrotWiersza(o) == z.stary) rekordy.push_back(o.numerRekordu());
    const Pasuje pasuje = [&z](ObszarRoboczy& o) { return skrotWiersza(o) == z.stary; };
    return przepiszWiersze(rekordy, pasuje, z, tylkoNazwa, zmienione);
}

// The rows of the query, compared as the query layer compares (trailing blanks aside).
bool przepiszZapytanie(const std::string& tabela, const Zmiana& z, bool tylkoNazwa, std::size_t& zmienione)
{
    if (!XQL("FROM " + tabela + " WHERE NAZWA_SKR={1}", z.stary)) return true;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    std::vector<std::uint32_t> rekordy;
    while (XQLNEXT())
        rekordy.push_back(static_cast<std::uint32_t>(XQLRECNO()));
    const Pasuje pasuje = [&z](ObszarRoboczy& o) { return RTRIM(skrotWiersza(o)) == RTRIM(z.stary); };
    return przepiszWiersze(rekordy, pasuje, z, tylkoNazwa, zmienione);
}


// The year's file of a table: the data root, the year's folder, the table's name.
std::filesystem::path plikRoku(const std::string& tabela, int rok)
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    return plikTabeli(sciezkaZ(korzen + std::to_string(rok) + "\\" + tabela + "." + DBCOMPONENTDATAEXT()));
}

// ---- the whole run ----

struct Przebieg {
    Zmiana zmiana;
    std::vector<int> lata;
    std::map<std::string, std::vector<int>> lataTabel;        // a finished journal's years left, per table
    std::function<void(const std::string&, int)> poJednostce; // a table (of a year; 0: none) done
    std::vector<std::string> zmienione;                       // where rows now carry the new name
    std::vector<std::string> niezmienione;                    // what the stop left with the old name
    std::string zablokowana;                                  // where the lock was refused
};

std::string etykieta(const std::string& tabela, std::optional<int> rok)
{
    return rok ? tabela + " (" + std::to_string(*rok) + ")" : tabela;
}

// One table in its storage form; false when a lock stopped it (the rest of the table
// then goes into niezmienione).
bool przetworzTabele(const std::string& tabela, Kontrahent::FormaTabeli forma, bool tylkoNazwa, Przebieg& p)
{
    using F = Kontrahent::FormaTabeli;
    const auto jednostka = [&](std::optional<int> rok, const std::function<bool(std::size_t&)>& przepisz) {
        std::size_t ile = 0;
        if (!przepisz(ile)) {
            p.zablokowana = etykieta(tabela, rok);
            p.niezmienione.push_back(p.zablokowana);
            return false;
        }
        if (ile > 0) p.zmienione.push_back(etykieta(tabela, rok));
        if (p.poJednostce) p.poJednostce(tabela, rok.value_or(0));
        return true;
    };
    if (forma == F::Pojedyncza)
        return jednostka({}, [&](std::size_t& ile) { return przepiszPlik(tabela, p.zmiana, tylkoNazwa, ile); });
    // A table kept once has no years: on the server one query gives all its rows.
    if (forma == F::Sql && XDLISSINGLETABLE(tabela))
        return jednostka({}, [&](std::size_t& ile) { return przepiszZapytanie(tabela, p.zmiana, tylkoNazwa, ile); });
    const auto wpis = p.lataTabel.find(tabela);
    const std::vector<int>& lata = wpis == p.lataTabel.end() ? p.lata : wpis->second;
    for (std::size_t i = 0; i < lata.size(); ++i) {
        const int rok = lata[i];
        const auto plik = plikRoku(tabela, rok);
        std::error_code blad;
        if (!std::filesystem::exists(plik, blad)) {
            if (p.poJednostce) p.poJednostce(tabela, rok);
            continue;
        }
        const bool dalej = jednostka(rok, [&](std::size_t& ile) {
            if (forma == F::PlikiRoczne) return przepiszPlik(plik.string(), p.zmiana, tylkoNazwa, ile);
            // The query layer reads the current year's rows (its file, or on the server the
            // rows of that year): each year's query reads its own.
            RokZapytan rokZapytan(rok);
            return przepiszZapytanie(tabela, p.zmiana, tylkoNazwa, ile);
        });
        if (!dalej) {
            for (std::size_t j = i + 1; j < lata.size(); ++j)
                if (std::filesystem::exists(plikRoku(tabela, lata[j]), blad))
                    p.niezmienione.push_back(etykieta(tabela, lata[j]));
            return false;
        }
    }
    return true;
}

// The first value the rename would write that a dependent table cannot hold (the new name, or a
// copy its code page refuses), as the table's write words it; nothing when all fit. Every file of
// a table that opens is asked (its only file, or the current year's and each year's): each year's
// file has its own code page.
std::optional<std::string> odmowaWartosci(const Zmiana& z, const std::vector<int>& lata)
{
    for (const std::string& tabela : kTabele) {
        // A table kept once (in one file or on the server) is asked once, from the first
        // place that opens.
        const bool jednaTabela = XDLISSQLTABLE(tabela) || XDLISSINGLETABLE(tabela);
        std::vector<int> rokiPlikow{0};
        rokiPlikow.insert(rokiPlikow.end(), lata.begin(), lata.end());
        std::set<std::string> sprawdzone;
        for (const int rok : rokiPlikow) {
            KontekstZbioru k;
            if (!k.otworz(tabela, Wartosc(0), rok)) continue;
            const ObszarRoboczy& o = biezacyObszar();
            std::error_code blad;
            const auto plik = std::filesystem::weakly_canonical(o.tabela().sciezka(), blad);
            if (!sprawdzone.insert(blad ? o.tabela().sciezka().string() : plik.string()).second) continue;
            ObszarRoboczy::WartosciWiersza wartosci{{"NAZWA_SKR", Wartosc(z.nowy)}};
            if (std::find(kTylkoNazwaSkr.begin(), kTylkoNazwaSkr.end(), tabela) == kTylkoNazwaSkr.end())
                for (const auto& [kolumna, zrodlo] : kKopie)
                    if (o.maPole(kolumna))
                        wartosci.emplace_back(kolumna, z.wyczysc ? Wartosc(std::string()) : z.kartoteka.at(zrodlo));
            if (auto odmowa = o.sprawdzWartosci(wartosci)) return odmowa;
            if (jednaTabela) break;
        }
    }
    return std::nullopt;
}

std::string lista(const std::vector<std::string>& nazwy)
{
    if (nazwy.empty()) return "żadnej tabeli";
    std::string wynik;
    for (const auto& n : nazwy)
        wynik += (wynik.empty() ? "" : ", ") + n;
    return wynik;
}

std::string tekstPrzerwania(const Przebieg& p)
{
    return "Nie można zmienić nazwy skróconej kontrahenta \"" + ALLTRIM(p.zmiana.stary) + "\" na \"" +
           ALLTRIM(p.zmiana.nowy) + "\": wiersz tabeli " + p.zablokowana +
           " jest zablokowany przez innego użytkownika.\nNazwę zmieniono w: " + lista(p.zmienione) +
           ".\nNazwy nie zmieniono w: " + lista(p.niezmienione) + ".";
}

// The progress window, where there is a screen and this is its thread.
class Postep {
public:
    Postep(bool pokaz, int kroki, const char* tekst)
    {
        if (!pokaz || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
        okno_ = std::make_unique<OknoPostepu>(kroki, tekst);
        okno_->show();
    }
    ~Postep() { zamknij(); }
    Postep(const Postep&) = delete;
    Postep& operator=(const Postep&) = delete;
    void zrob()
    {
        if (okno_) okno_->zrob();
    }
    void zamknij()
    {
        if (okno_) okno_->hide();
        okno_.reset();
    }

private:
    std::unique_ptr<OknoPostepu> okno_;
};

bool czytajKartoteke(Zmiana& z)
{
    if (!XQL("FROM KLIENT WHERE NAZWA_SKR={1}", z.stary)) return false;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    for (const char* k : kKolumnyKartoteki)
        z.kartoteka[k] = biezacyObszar().pole(k);
    return true;
}

// ---- the journal of a rename ----
//
// A marker of the change (ZnacznikZmiany: this company's, of the current year, whole), written
// anew before the first row and after each table (of a year), so that a run killed anywhere
// leaves the names, the register's copies and every table and year that may still hold the
// old name. A table done again changes only the rows that still carry the old name.

struct Dziennik {
    std::string stary, nowy;
    bool wyczysc = false;
    std::map<std::string, Wartosc> kartoteka;
    std::vector<std::pair<std::string, std::vector<int>>> tabele; // year 0: a table without years
};

const ZnacznikZmiany& znacznikDziennika()
{
    static const ZnacznikZmiany z("ZmianaNazwyKontrahenta");
    return z;
}

// Empty without a data root: no journal is then written or looked for (never in the working folder).
std::filesystem::path sciezkaDziennika()
{
    return znacznikDziennika().plik();
}

// The year the journal names: the one the program works in (the first one with data when none
// is chosen), whose company row tells this company's journal from another's.
int rokDziennika()
{
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    if (rok > 0) return rok;
    const std::vector<int> lata = DaneRoczne::dostepneLata();
    return lata.empty() ? 0 : lata.front();
}

void zapiszDziennik(const Dziennik& d)
{
    ZnacznikZmiany::Pola pola{{"stary", d.stary}, {"nowy", d.nowy}, {"wyczysc", d.wyczysc ? "1" : "0"}};
    // A copy without a value (null on a server) is kept as its column's name alone.
    for (const auto& [kolumna, w] : d.kartoteka)
        pola.emplace_back("kopia", w.jestNil() ? kolumna : kolumna + "=" + w.jakoTekst());
    for (const auto& [tabela, lata] : d.tabele) {
        std::string t = tabela + ":";
        for (std::size_t i = 0; i < lata.size(); ++i)
            t += (i ? "," : "") + std::to_string(lata[i]);
        pola.emplace_back("tabela", t);
    }
    if (sciezkaDziennika().empty()) return;
    if (!znacznikDziennika().zapisz(rokDziennika(), pola))
        throw BladWykonania("Nie można zapisać dziennika zmiany nazwy kontrahenta " + sciezkaDziennika().string() + ".");
}

std::optional<std::vector<int>> lataZTekstu(const std::string& t)
{
    std::vector<int> lata;
    std::istringstream l(t);
    for (std::string r; std::getline(l, r, ',');) {
        if (r.empty() || r.size() > 4 || !std::all_of(r.begin(), r.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        lata.push_back(std::stoi(r));
    }
    if (!t.empty() && t.back() == ',') return std::nullopt;
    return lata;
}

// The journal's content; nullopt when a value is not one a rename writes (then nothing of it
// is acted on).
std::optional<Dziennik> dziennikZPol(const ZnacznikZmiany::Pola& pola)
{
    Dziennik d;
    int stary = 0, nowy = 0, wyczysc = 0;
    for (const auto& [nazwa, wartosc] : pola) {
        if (nazwa == "stary" || nazwa == "nowy") {
            (nazwa == "stary" ? d.stary : d.nowy) = wartosc;
            ++(nazwa == "stary" ? stary : nowy);
        } else if (nazwa == "wyczysc") {
            if (wartosc != "0" && wartosc != "1") return std::nullopt;
            d.wyczysc = wartosc == "1";
            ++wyczysc;
        } else if (nazwa == "kopia") {
            const auto rowna = wartosc.find('=');
            const std::string kolumna = wartosc.substr(0, rowna);
            if (std::find(std::begin(kKolumnyKartoteki), std::end(kKolumnyKartoteki), kolumna) ==
                    std::end(kKolumnyKartoteki) ||
                d.kartoteka.count(kolumna))
                return std::nullopt;
            d.kartoteka[kolumna] = rowna == std::string::npos ? Wartosc() : Wartosc(wartosc.substr(rowna + 1));
        } else if (nazwa == "tabela") {
            const auto dw = wartosc.find(':');
            if (dw == std::string::npos) return std::nullopt;
            const std::string tabela = wartosc.substr(0, dw);
            const auto lata = lataZTekstu(wartosc.substr(dw + 1));
            if (!lata || std::find(kTabele.begin(), kTabele.end(), tabela) == kTabele.end()) return std::nullopt;
            for (const auto& t : d.tabele)
                if (t.first == tabela) return std::nullopt;
            d.tabele.emplace_back(tabela, *lata);
        } else {
            return std::nullopt;
        }
    }
    // A rename copies every register column: a journal without one of them would blank it.
    if (stary != 1 || nowy != 1 || wyczysc != 1 || RTRIM(d.stary).empty() ||
        d.kartoteka.size() != std::size(kKolumnyKartoteki))
        return std::nullopt;
    return d;
}

// The tables the rename wrote reach the disk before the journal that protects them goes.
void usunDziennik()
{
    if (!sciezkaDziennika().empty() && !znacznikDziennika().usun())
        Diagnostyka::trace("Nie usunięto pliku " + sciezkaDziennika().string());
}

// After each table (of a year) the journal loses it.
void odnotujJednostke(Dziennik& d, const std::string& tabela, int rok)
{
    for (auto it = d.tabele.begin(); it != d.tabele.end(); ++it) {
        if (it->first != tabela) continue;
        std::erase(it->second, rok);
        if (it->second.empty()) d.tabele.erase(it);
        break;
    }
    zapiszDziennik(d);
    punktKontrolny();
}

bool tylkoNazwaSkr(const std::string& t)
{
    return std::find(kTylkoNazwaSkr.begin(), kTylkoNazwaSkr.end(), t) != kTylkoNazwaSkr.end();
}

} // namespace

std::string Kontrahent::plikDziennikaZmianyNazwy()
{
    return sciezkaDziennika().string();
}

void Kontrahent::ustawPunktKontrolnyZmianyNazwy(std::function<void()> punkt)
{
    hakPunktu() = std::move(punkt);
}

bool Kontrahent::dokonczPrzerwanaZmianeNazwy()
{
    const ZnacznikZmiany& znacznik = znacznikDziennika();
    if (!znacznik.jest()) return false;
    const ZnacznikZmiany::Odczyt z = znacznik.czytaj();
    const auto odczytany = z.powod.empty() ? dziennikZPol(z.pola) : std::nullopt;
    if (!odczytany) {
        // Nothing of a journal that is not this rename's own, whole, is acted on: it is set
        // aside, so that the next rename is not kept waiting on it.
        NIEPOWODZENIE("Nie dokończono przerwanej zmiany nazwy skróconej kontrahenta: " +
                      znacznik.odloz(z.powod.empty() ? "jest uszkodzony" : z.powod) +
                      " Proszę sprawdzić nazwy kontrahentów w dokumentach.");
        return true;
    }
    Dziennik d = *odczytany;
    ZachowanieObszaru obszar;
    Przebieg p;
    p.zmiana.stary = d.stary;
    p.zmiana.nowy = d.nowy;
    p.zmiana.wyczysc = d.wyczysc;
    p.zmiana.kartoteka = d.kartoteka;
    for (const auto& [tabela, lata] : d.tabele)
        p.lataTabel[tabela] = lata;
    p.poJednostce = [&d](const std::string& tabela, int rok) { odnotujJednostke(d, tabela, rok); };
    const std::string nazwy = "\"" + ALLTRIM(d.stary) + "\" na \"" + ALLTRIM(d.nowy) + "\"";
    for (std::size_t i = 0; i < kTabele.size(); ++i) {
        const std::string& tabela = kTabele[i];
        if (!p.lataTabel.count(tabela)) continue;
        if (!przetworzTabele(tabela, formaTabeli(tabela), tylkoNazwaSkr(tabela), p)) {
            for (std::size_t j = i + 1; j < kTabele.size(); ++j)
                if (p.lataTabel.count(kTabele[j])) p.niezmienione.push_back(kTabele[j]);
            // The journal stays: the next start tries the tables left once more.
            NIEPOWODZENIE(tekstPrzerwania(p) + "\nZmiana zostanie dokończona przy następnym uruchomieniu programu.");
            return true;
        }
    }
    usunDziennik();
    POWIADOMIENIE("Dokończono przerwaną zmianę nazwy skróconej kontrahenta " + nazwy + " w zależnych tabelach.");
    return true;
}

std::vector<std::string> Kontrahent::tabele()
{
    return kTabele;
}
std::vector<std::string> Kontrahent::tabeleTylkoNazwaSkr()
{
    return kTylkoNazwaSkr;
}
std::vector<std::string> Kontrahent::tabeleNieTylkoNazwaSkr()
{
    return kNieTylkoNazwaSkr;
}

Kontrahent::FormaTabeli Kontrahent::formaTabeli(const std::string& tabela)
{
    if (XDLISSQLTABLE(tabela)) return FormaTabeli::Sql;
    if (XDLISSINGLETABLE(tabela)) return FormaTabeli::Pojedyncza;
    if (XQLISKNOWN("FROM " + tabela + " WHERE NAZWA_SKR={1}")) return FormaTabeli::WarstwaZapytan;
    return FormaTabeli::PlikiRoczne;
}

bool Kontrahent::zmienNaSpecjalnego(const std::string& stary, const std::string& nowy, bool wyczysc, bool postep,
                                    const WyborFormy& forma)
{
    ZachowanieObszaru obszar;
    // Equal names would change nothing (and a query that looks for the old name would find
    // the renamed row again).
    if (RTRIM(stary) == RTRIM(nowy)) {
        NIEPOWODZENIE("Nowa nazwa skrócona kontrahenta jest taka sama jak dotychczasowa.");
        return false;
    }
    Przebieg p;
    p.lata = DaneRoczne::dostepneLata();
    p.zmiana.stary = stary;
    p.zmiana.nowy = nowy;
    p.zmiana.wyczysc = wyczysc;
    // A rename cut short before is finished first, so two never mix in the journal.
    dokonczPrzerwanaZmianeNazwy();
    Postep okno(postep, static_cast<int>(kTabele.size()),
                "Trwa zmiana nazwy skróconej kontrahenta w zależnych tabelach.");
    if (!czytajKartoteke(p.zmiana)) return true;

    // A value a table cannot hold refuses the whole rename before the journal or any row.
    if (const auto odmowa = odmowaWartosci(p.zmiana, p.lata)) {
        okno.zamknij();
        NIEPOWODZENIE("Nie można zmienić nazwy skróconej kontrahenta \"" + ALLTRIM(stary) + "\" na \"" +
                      ALLTRIM(nowy) + "\": " + *odmowa + " Nazwy nie zmieniono w żadnej tabeli.");
        return false;
    }
    std::vector<FormaTabeli> formy;
    Dziennik d{stary, nowy, wyczysc, p.zmiana.kartoteka, {}};
    for (const std::string& tabela : kTabele) {
        formy.push_back(forma ? forma(tabela) : formaTabeli(tabela));
        const bool bezLat =
            formy.back() == FormaTabeli::Pojedyncza || (formy.back() == FormaTabeli::Sql && XDLISSINGLETABLE(tabela));
        d.tabele.emplace_back(tabela, bezLat ? std::vector<int>{0} : p.lata);
    }
    zapiszDziennik(d);
    p.poJednostce = [&d](const std::string& tabela, int rok) { odnotujJednostke(d, tabela, rok); };
    for (std::size_t i = 0; i < kTabele.size(); ++i) {
        const std::string& tabela = kTabele[i];
        if (!przetworzTabele(tabela, formy[i], tylkoNazwaSkr(tabela), p)) {
            for (std::size_t j = i + 1; j < kTabele.size(); ++j)
                p.niezmienione.push_back(kTabele[j]);
            // The user is told what was left; the rename is theirs to repeat.
            usunDziennik();
            okno.zamknij();
            NIEPOWODZENIE(tekstPrzerwania(p));
            return false;
        }
        okno.zrob();
    }
    usunDziennik();
    return true;
}

// ---- by name ----

namespace {

Wartosc tablicaNazw(const std::vector<std::string>& nazwy)
{
    return Wartosc(Tablica(nazwy.begin(), nazwy.end()));
}

std::string tekstArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestTekstem()) throw BladWykonania("Kontrahent:zmienNaSpecjalnego: nazwa skrócona nie jest tekstem");
    return w.tekst();
}

} // namespace

void Kontrahent::zarejestrujZmianeNazwy()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.metodaKlasy("Kontrahent", "tabele", [](Argumenty) { return tablicaNazw(tabele()); });
    rejestr.metodaKlasy("Kontrahent", "tabeleTylkoNazwaSkr",
                        [](Argumenty) { return tablicaNazw(tabeleTylkoNazwaSkr()); });
    rejestr.metodaKlasy("Kontrahent", "tabeleNieTylkoNazwaSkr",
                        [](Argumenty) { return tablicaNazw(tabeleNieTylkoNazwaSkr()); });
    rejestr.metodaKlasy("Kontrahent", "zmienNaSpecjalnego", [](Argumenty a) {
        const Wartosc& wyczysc = argument(a, 2);
        const Wartosc& postep = argument(a, 3);
        zmienNaSpecjalnego(tekstArgumentu(a, 0), tekstArgumentu(a, 1), !wyczysc.jestNil() && wyczysc.logiczna(),
                           postep.jestNil() || postep.logiczna());
        return Wartosc();
    });
}

} // namespace jx::podstawy
