// The data completion of a full maintenance run: the statutory tables brought up to the
// built-in rows, payment identifiers, and the columns that older SQL data left NULL.
#include "Indeksowanie.h"

#include "Diagnostyka.h"
#include "EdycjaStawekRyczaltu.h"
#include "Katalog.h"
#include "SladKroku.h"
#include "WarstwaBazy.h"
#include "WierszeWbudowane.h"
#include "Zaplata.h"
#include "Zbiory.h"
#include "ZnajdzLubDopisz.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

namespace {

// The key of a built-in row matched to the first row of the table that carries it.
bool znajdzKlucz(ObszarRoboczy& tabela, const std::string& kolumna, const Wartosc& klucz)
{
    for (tabela.naPoczatek(); !tabela.eof(); tabela.pomin())
        if (rowne(tabela.pole(kolumna), klucz, true)) return true;
    return false;
}

enum class Akcja { DopiszBrakujacy, WypelnijPustaSkale };

// The built-in rows whose key the table lacks.
std::vector<const Wartosc*> brakujaceWiersze(ObszarRoboczy& tabela, const std::string& klucz, const Wartosc& wbudowane)
{
    std::vector<const Wartosc*> w;
    for (const Wartosc& wiersz : *wbudowane.tablica())
        if (!znajdzKlucz(tabela, klucz, wymaganaPara(wiersz, klucz))) w.push_back(&wiersz);
    return w;
}

// Appends the built-in rows the table (the selected area) lacks through the one look-up that
// appends: workstations starting together look them up again inside the table's section, so
// each row is added once.
void dopiszBrakujace(ObszarRoboczy& tabela, const std::string& nazwa, const std::string& klucz,
                     const Wartosc& wbudowane)
{
    znajdzLubDopisz(
        "WBUDOWANE " + nazwa, [&] { return brakujaceWiersze(tabela, klucz, wbudowane).empty(); },
        [&] {
            for (const Wartosc* wiersz : brakujaceWiersze(tabela, klucz, wbudowane)) {
                // An append that fails writes the row nowhere.
                if (!RECAPPEND(true)) continue;
                zapiszPary(tabela, *wiersz);
                RECUNLOCK();
            }
            return true;
        });
}

// The scale of a year counts as empty while none of these holds a value.
constexpr std::string_view kKolumnySkali[] = {"PROG_POD1", "PROG_POD2", "PROG_POD3", "STAWKA1",   "STAWKA2",
                                              "STAWKA3",   "STAWKA4",   "PROG_RUP1", "PROG_RUP2", "PROG_RUP3",
                                              "PROG_RUP4", "ULGA_POD",  "ILOSC_PR"};

bool pustaSkala(const ObszarRoboczy& rok)
{
    for (std::string_view kolumna : kKolumnySkali)
        if (rok.maPole(kolumna) && !rok.pole(kolumna).pusta()) return false;
    return true;
}

// The lump-sum rate and total columns (STAWKAR1..9, SUMAR1..9).
bool kolumnaRyczaltu(std::string_view nazwa)
{
    for (std::string_view rdzen : {std::string_view("STAWKAR"), std::string_view("SUMAR")})
        if (nazwa.size() == rdzen.size() + 1 && nazwa.substr(0, rdzen.size()) == rdzen && nazwa.back() >= '1' &&
            nazwa.back() <= '9')
            return true;
    return false;
}

// A year whose row holds any lump-sum rate or total has the company's own layout: the
// booking accounts point at its columns.
bool wlasnyRyczalt(const ObszarRoboczy& rok)
{
    for (const char* rdzen : {"STAWKAR", "SUMAR"})
        for (int k = 1; k <= 9; ++k) {
            const std::string kolumna = rdzen + std::to_string(k);
            if (rok.maPole(kolumna) && !rok.pole(kolumna).pusta()) return true;
        }
    return false;
}

// The built-in row of a year without the lump-sum columns: what fills an empty scale of a
// year that has its own lump-sum layout.
Wartosc bezRyczaltu(const Wartosc& wiersz)
{
    Tablica pary;
    for (const Wartosc& para : *wiersz.tablica())
        if (!para.jestTablica() || para.tablica()->empty() || !kolumnaRyczaltu(para.tablica()->at(0).jakoTekst()))
            pary.push_back(para);
    return Wartosc(std::move(pary));
}

// One member of the family: the built-in rows whose key is missing appended, or each built-in
// row written over the empty tax scale of the row that carries its key.
void uzupelnijTabele(Indeksowanie& run, const char* opis, const std::string& nazwa, const std::string& klucz,
                     Akcja akcja)
{
    ZachowanieObszaru obszar;
    run.UstawOpis(opis);
    if (OTWORZZBIOR(nazwa, Wartosc(), false) == -1) return;
    try {
        ObszarRoboczy& tabela = biezacyObszar();
        // The rows are scanned from the top of the file, whatever index the table has.
        tabela.ustawPorzadek(nullptr);
        const Wartosc wbudowane = XDLDATA(nazwa);
        if (akcja == Akcja::DopiszBrakujacy) {
            dopiszBrakujace(tabela, nazwa, klucz, wbudowane);
        } else {
            for (const Wartosc& wiersz : *wbudowane.tablica()) {
                if (!znajdzKlucz(tabela, klucz, wymaganaPara(wiersz, klucz)) || !pustaSkala(tabela)) continue;
                // A year held by another workstation is filled at a later run.
                if (!RECLOCK()) continue;
                // Only what is empty is filled, as the row stands under the lock (which read
                // it again): a lump-sum layout of the company's own (the lump-sum editor stores
                // it without the scale) stays, with the columns its accounts point at.
                if (pustaSkala(tabela)) zapiszPary(tabela, wlasnyRyczalt(tabela) ? bezRyczaltu(wiersz) : wiersz);
                RECUNLOCK();
            }
        }
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
    ZAMKNIJZBIOR(true);
}

// Table names come from the SQL manager and go into the statement as written; a name that
// is not a plain identifier could change what the statement does and is never sent.
// A table the fix-ups may name: a table of the catalogue kept for good (not a temporary
// one), its name a plain identifier. A stored list cannot bring any other text into them.
bool tabelaKatalogu(const std::string& nazwa)
{
    for (unsigned char z : nazwa)
        if (!((z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z') || (z >= '0' && z <= '9') || z == '_')) return false;
    const OpisTabeli* t = nazwa.empty() ? nullptr : Katalog::tabela(nazwa);
    return t && !t->tymczasowa;
}

void sladPoprawek(const std::string& tekst)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace("UzupelnianieSQL przerwane: " + tekst);
}

// The NULL columns that older SQL data left: the first statement that fails ends the
// batch without a message (its reason goes to the trace), so a server without one of the
// columns stops nothing else.
void poprawkiSql()
{
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    if (!m.jestObiektem()) return;
    const ObiektPtr sql = m.obiekt();
    if (!sql->wyslij("isSqlConfigured", {}).jakoLogiczna()) return;

    std::vector<std::string> polecenia;
    const Wartosc tabele = sql->wyslij("aTable", {});
    if (tabele.jestTablica())
        for (const Wartosc& t : *tabele.tablica())
            polecenia.push_back(t.jakoTekst());
    WarstwaBazy& baza = warstwaBazy();
    try {
        for (const std::string& nazwa : polecenia) {
            if (!tabelaKatalogu(nazwa)) {
                sladPoprawek("tabela spoza katalogu: " + nazwa.substr(0, 200));
                return;
            }
            baza.XQL("#UPDATE " + nazwa + " SET FIRMA_ID = 0 WHERE FIRMA_ID IS NULL");
            baza.XQLCLOSE();
        }
        // Logical columns (boolean on the server), and only where the server keeps OBROTYD.
        if (std::find(polecenia.begin(), polecenia.end(), "OBROTYD") != polecenia.end())
            for (const char* kolumna : {"LPARA", "LFAKT", "LFISK"}) {
                baza.XQL(std::string("#UPDATE OBROTYD SET ") + kolumna + " = FALSE WHERE " + kolumna + " IS NULL");
                baza.XQLCLOSE();
            }
    } catch (const std::exception& e) {
        sladPoprawek(e.what());
        baza.XQLCLOSE();
    }
}

} // namespace

void Indeksowanie::UzupelnienieDanych()
{
    SladKroku slad("Indeksowanie:UzupelnienieDanych()");
    ZachowanieObszaru obszar;
    const std::pair<const char*, void (Indeksowanie::*)()> uzupelnienia[] = {
        {"UzupelnianieSkladekZUS", &Indeksowanie::UzupelnianieSkladekZUS},
        {"UzupelnianieSkladekSrodkowTrwalych", &Indeksowanie::UzupelnianieSkladekSrodkowTrwalych},
        {"UzupelnianieStawekZa1Km", &Indeksowanie::UzupelnianieStawekZa1Km},
        {"UzupelnianieSkaliPodatkowej", &Indeksowanie::UzupelnianieSkaliPodatkowej},
        {"UzupelnianieUIDZaplat", &Indeksowanie::UzupelnianieUIDZaplat},
        {"UzupelnianieSlownikaKrajow", &Indeksowanie::UzupelnianieSlownikaKrajow},
    };
    for (const auto& [nazwa, krok] : uzupelnienia) {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace(std::string("* ") + nazwa);
        (this->*krok)();
    }
    // The fix-ups walk every company's rows of the server's tables; a new year's rows were just
    // written by this program, complete, so its run leaves them to the start's.
    if (lNowyRok) return;
    if (Diagnostyka::wlaczona()) Diagnostyka::trace("* UzupelnianieSQL");
    poprawkiSql();
}

void Indeksowanie::UzupelnianieSkladekSrodkowTrwalych()
{
    SladKroku slad("Indeksowanie:UzupelnianieSkladekSrodkowTrwalych()");
    uzupelnijTabele(*this, "Uzupełnianie składek środków trwałych", "WSST", "ROK", Akcja::DopiszBrakujacy);
}

void Indeksowanie::UzupelnianieStawekZa1Km()
{
    SladKroku slad("Indeksowanie:UzupelnianieStawekZa1Km()");
    uzupelnijTabele(*this, "Uzupełnianie stawek za przejazd 1 km", "STAWKI", "DATA", Akcja::DopiszBrakujacy);
}

void Indeksowanie::UzupelnianieSkaliPodatkowej()
{
    SladKroku slad("Indeksowanie:UzupelnianieSkaliPodatkowej()");
    uzupelnijTabele(*this, "Uzupełnianie skali podatkowej", "ROK", "ROK_KS", Akcja::WypelnijPustaSkale);
    // A year whose lump-sum rates are all blank (a row made with the tax scale alone) gets the
    // year's built-in ones; a company's own rates stay.
    ZachowanieObszaru obszar;
    if (OTWORZZBIOR("ROK", Wartosc(), false) == -1) return;
    try {
        EdycjaStawekRyczaltu::uzupelnijPusteStawki();
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
    ZAMKNIJZBIOR(true);
}

void Indeksowanie::UzupelnianieUIDZaplat()
{
    SladKroku slad("Indeksowanie:UzupelnianieUIDZaplat()");
    UstawOpis("Uzupełnianie identyfikatorów zapłat");
    Zaplata().uzupelnijUID();
}

void Indeksowanie::UzupelnianieSlownikaKrajow()
{
    SladKroku slad("Indeksowanie:UzupelnianieSlownikaKrajow()");
    ZachowanieObszaru obszar;
    UstawOpis("Uzupełnianie słownika krajów");
    if (OTWORZZBIOR("KRAJ", Wartosc(), false) == -1) return;
    try {
        ObszarRoboczy& tabela = biezacyObszar();
        tabela.ustawPorzadek(nullptr);
        // The codes the table holds, read once a look: a country of the catalogue is appended
        // only when missing, and a row the user changed stays as it is. Workstations starting
        // together look again inside the table's section (the one look-up that appends).
        const Wartosc wbudowane = XDLDATA("KRAJ");
        const auto brakujace = [&] {
            std::set<std::string> kody;
            for (tabela.naPoczatek(); !tabela.eof(); tabela.pomin())
                kody.insert(tabela.pole("ALPHA3").jakoTekst());
            std::vector<const Wartosc*> w;
            for (const Wartosc& wiersz : *wbudowane.tablica())
                if (kody.insert(wymaganaPara(wiersz, "ALPHA3").jakoTekst()).second) w.push_back(&wiersz);
            return w;
        };
        znajdzLubDopisz(
            "WBUDOWANE KRAJ", [&] { return brakujace().empty(); },
            [&] {
                for (const Wartosc* wiersz : brakujace()) {
                    if (!RECAPPEND(true)) continue;
                    zapiszPary(tabela, *wiersz);
                    RECUNLOCK();
                }
                return true;
            });
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
    ZAMKNIJZBIOR(true);
}

} // namespace jx
