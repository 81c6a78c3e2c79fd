// Completion of the monthly ZUS and health contribution table WSPLAC from the built-in
// statutory rows: fixed corrections of amounts older data held wrongly, empty amounts of
// existing months filled, missing months appended, and what was written told in one notice.
#include "Indeksowanie.h"

#include "Diagnostyka.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "MiesiacE.h"
#include "SladKroku.h"
#include "Tekst.h"
#include "WierszeWbudowane.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnajdzLubDopisz.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jx {

namespace {

const char* const kCrLf = "\r\n";
const char* const kSprawdz =
    "Sprawdź ustawienia w Kartoteki i ustawienia\\Firma\\Składki na ubezpieczenie społeczne, zdrowotne i fundusze "
    "pozaubezpieczeniowe";

// Amounts of the table are compared as the grosze they hold.
bool rownaKwota(const Wartosc& w, double kwota)
{
    return wJednostkach(w.jakoLiczba(), 2) == wJednostkach(kwota, 2);
}

struct Korekta {
    int rok;
    int miesiac; // 0: any month
    const char* kolumna;
    double znaleziona;
    double wpisana;
};

// Amounts that earlier data held wrongly, corrected wherever they still stand.
constexpr std::array<Korekta, 7> kKorekty = {{
    {2018, 0, "PODSTAWA_Z", 3554.00, 3554.93},
    {2023, 0, "PODSTAWA_Z", 5224.45, 5224.46},
    {2024, 1, "PODSTAWA_P", 1273.00, 1272.60},
    {2024, 7, "PODSTAWA_P", 1273.00, 1290.00},
    {2024, 0, "MAX_ODL_Z", 10200.00, 11600.00},
    {2025, 0, "MAX_ODL_Z", 11600.00, 12900.00},
    {2026, 0, "MAX_ODL_Z", 12900.00, 14100.00},
}};

int liczbaCalkowita(const Wartosc& w)
{
    return static_cast<int>(std::lround(w.liczbaLubZero()));
}

bool doKorekty(const ObszarRoboczy& wsplac, const Korekta& k)
{
    if (wsplac.eof() || wsplac.usuniety()) return false;
    if (liczbaCalkowita(wsplac.pole("ROK")) != k.rok) return false;
    if (k.miesiac != 0 && liczbaCalkowita(wsplac.pole("MIESIAC")) != k.miesiac) return false;
    return rownaKwota(wsplac.pole(k.kolumna), k.znaleziona);
}

void korekty(ObszarRoboczy& wsplac)
{
    for (wsplac.naPoczatek(); !wsplac.eof(); wsplac.pomin()) {
        for (const Korekta& k : kKorekty) {
            if (!doKorekty(wsplac, k)) continue;
            if (!RECLOCK()) continue; // held elsewhere: corrected at a later run
            // The lock reads the row again: what another workstation corrected or changed
            // meanwhile is not written over.
            if (doKorekty(wsplac, k)) wsplac.ustawPole(k.kolumna, k.wpisana);
            RECUNLOCK();
        }
    }
}

// What one run filled and appended, told to the user in one notice at its end: a first
// start or an update that brings many months would otherwise ask for a click per month.
struct Raport {
    struct Wypelnienie {
        int rok, miesiac;
        const char* opis;
        Wartosc kwota;
    };
    struct Dopisanie {
        int rok, miesiac;
        Wartosc stawka;
        bool zmieniona;
    };
    std::vector<Wypelnienie> wypelnienia;
    std::vector<Dopisanie> dopisania;
};

// Amounts and rates as the user reads them: two decimals after a comma.
std::string liczbaTekstem(const Wartosc& w)
{
    std::string t = STRTRIM(w, std::nullopt, 2);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string miesiacTekstem(int miesiac, int rok)
{
    return nazwaMiesiacaE(miesiac) + " " + std::to_string(rok);
}

bool nastepny(const Raport::Dopisanie& a, const Raport::Dopisanie& b)
{
    return (a.miesiac == 12 ? b.rok == a.rok + 1 && b.miesiac == 1 : b.rok == a.rok && b.miesiac == a.miesiac + 1);
}

std::string tekstUzupelnieniaSkladek(const Raport& r)
{
    std::string t = "Uzupełniono automatycznie dane składek na ubezpieczenie społeczne, zdrowotne i fundusze "
                    "pozaubezpieczeniowe.";
    if (!r.dopisania.empty()) {
        t += std::string(kCrLf) + kCrLf + "Dodano składki, koszty uzyskania przychodu i inne dla miesięcy:";
        // Following months whose rate was carried on unchanged share one line with the month
        // that set it.
        for (std::size_t i = 0; i < r.dopisania.size();) {
            std::size_t j = i;
            while (j + 1 < r.dopisania.size() && nastepny(r.dopisania[j], r.dopisania[j + 1]) &&
                   !r.dopisania[j + 1].zmieniona &&
                   liczbaTekstem(r.dopisania[j + 1].stawka) == liczbaTekstem(r.dopisania[i].stawka))
                ++j;
            const auto& a = r.dopisania[i];
            const auto& b = r.dopisania[j];
            t += std::string(kCrLf) + miesiacTekstem(a.miesiac, a.rok);
            if (j > i) t += " – " + miesiacTekstem(b.miesiac, b.rok);
            t += std::string(": stawka na ubezpieczenie wypadkowe ") + (a.zmieniona ? "" : "NIE ") +
                 "została zmieniona i wynosi " + liczbaTekstem(a.stawka) + "%";
            i = j + 1;
        }
    }
    if (!r.wypelnienia.empty()) {
        t += std::string(kCrLf) + kCrLf + "Uzupełniono kwoty:";
        for (const auto& w : r.wypelnienia)
            t += std::string(kCrLf) + miesiacTekstem(w.miesiac, w.rok) + ": " + w.opis + " – " +
                 liczbaTekstem(w.kwota) + " zł";
    }
    return t + kCrLf + kCrLf + kSprawdz + ".";
}

// Fills the empty amounts of an existing month.
void wypelnijMiesiac(ObszarRoboczy& wsplac, const Wartosc& wbudowany, int rok, int miesiac, Raport& raport)
{
    struct Wypelnienie {
        const char* kolumna;
        const char* opis;
    };
    static const Wypelnienie kWypelnienia[] = {
        {"PODSTAWA_Z", "podstawa składek ubezpieczenia zdrowotnego"},
        {"SWP", "przeciętne miesięczne wynagrodzenie w sektorze przedsiębiorstw za IV kwartał poprzedniego roku"},
        {"MAX_ODL_Z", "maksymalne odliczenie ubezpieczenia zdrowotnego od dochodu/zaliczenia do kosztów"},
    };
    // The limit of 2023 once stood at last year's 8700: it counts as not filled.
    const auto pusta = [&wsplac](const char* kolumna) {
        if (wsplac.eof() || wsplac.usuniety()) return false;
        const Wartosc obecna = wsplac.pole(kolumna);
        return obecna.pusta() || (std::string_view(kolumna) == "MAX_ODL_Z" &&
                                  liczbaCalkowita(wsplac.pole("ROK")) == 2023 && rownaKwota(obecna, 8700));
    };
    for (const Wypelnienie& w : kWypelnienia) {
        if (!pusta(w.kolumna)) continue;
        for (const Wartosc& para : *wbudowany.tablica()) {
            if (!para.jestTablica() || para.tablica()->size() < 2) continue;
            if ((*para.tablica())[0].jakoTekst() != w.kolumna) continue;
            const Wartosc wartosc = (*para.tablica())[1];
            if (wartosc.jakoLiczba() == 0) continue;
            if (!RECLOCK()) continue;
            // Filled only while still empty under the lock: two workstations starting together
            // fill it once, and only the one that did tells it.
            const bool wypelnic = pusta(w.kolumna);
            if (wypelnic) wsplac.ustawPole(w.kolumna, wartosc);
            RECUNLOCK();
            if (wypelnic) raport.wypelnienia.push_back({rok, miesiac, w.opis, wartosc});
        }
    }
}

// Appends the missing month. The company's own accident rate is carried over while the
// statutory reference rate it was set against has not changed.
void dopiszMiesiac(ObszarRoboczy& wsplac, const Wartosc& wbudowany, int rok, int miesiac, double wypadkowe,
                   double wypadkowew, Raport& raport)
{
    // A row that cannot be appended is not written anywhere: the month waits for a later run.
    if (!RECAPPEND(true)) return;
    bool zmieniona = true;
    for (const Wartosc& para : *wbudowany.tablica()) {
        if (!para.jestTablica() || para.tablica()->size() < 2) continue;
        const std::string nazwa = (*para.tablica())[0].jakoTekst();
        if (!wsplac.maPole(nazwa)) continue;
        Wartosc wartosc = (*para.tablica())[1];
        if (nazwa == "WYPADKOWE") {
            zmieniona = true;
            const Wartosc wzorcowa = wartoscPary(wbudowany, "WYPADKOWEW");
            if (wypadkowew != -1 && !wzorcowa.jestNil() && rownaKwota(wzorcowa, wypadkowew)) {
                wartosc = Wartosc(wypadkowe);
                zmieniona = false;
            }
        }
        wsplac.ustawPole(nazwa, wartosc);
    }
    const Wartosc stawka = wsplac.maPole("WYPADKOWE") ? wsplac.pole("WYPADKOWE") : Wartosc(0);
    RECUNLOCK();
    raport.dopisania.push_back({rok, miesiac, stawka, zmieniona});
}

void uzupelnienie(ObszarRoboczy& wsplac, Raport& raport)
{
    const int rokKsiegowy = liczbaCalkowita(ZmiennePubliczne::pobierz("RokKsiegowy"));
    const Wartosc wbudowane = XDLDATA("WSPLAC");
    for (const Wartosc& wiersz : *wbudowane.tablica()) {
        const int rok = liczbaCalkowita(wymaganaPara(wiersz, "ROK"));
        if (rok < rokKsiegowy - 1) continue;
        const int miesiac = liczbaCalkowita(wymaganaPara(wiersz, "MIESIAC"));

        bool znaleziony = false;
        double wypadkowe = -1, wypadkowew = -1;
        for (wsplac.naPoczatek(); !wsplac.eof(); wsplac.pomin()) {
            const int r = liczbaCalkowita(wsplac.pole("ROK"));
            const int m = liczbaCalkowita(wsplac.pole("MIESIAC"));
            if (r == rok && m == miesiac) {
                znaleziony = true;
                wypelnijMiesiac(wsplac, wiersz, rok, miesiac, raport);
                break;
            }
            if (r < rok || (r == rok && m < miesiac)) {
                wypadkowe = wsplac.pole("WYPADKOWE").jakoLiczba();
                wypadkowew = wsplac.pole("WYPADKOWEW").jakoLiczba();
            }
        }
        if (!znaleziony) dopiszMiesiac(wsplac, wiersz, rok, miesiac, wypadkowe, wypadkowew, raport);
    }
}

} // namespace

void Indeksowanie::UzupelnianieSkladekZUS()
{
    SladKroku slad("Indeksowanie:UzupelnianieSkladekZUS()");
    ZachowanieObszaru obszar;
    UstawOpis("Uzupełnianie składek na ubezpieczenie społeczne, zdrowotne i fundusze pozaubezpieczeniowe");
    if (OTWORZZBIOR("WSPLAC", Wartosc(), false) == -1) return;
    Raport raport;
    try {
        ObszarRoboczy& wsplac = biezacyObszar();
        // The months are scanned from the top of the file, whatever index the table has.
        wsplac.ustawPorzadek(nullptr);
        korekty(wsplac);
        // A missing month is appended through the one look-up that appends: workstations
        // starting together look again inside the table's section, so each month comes once.
        // With every month there, only what is empty is filled.
        const auto wszystkieMiesiace = [&] {
            const int rokKsiegowy = liczbaCalkowita(ZmiennePubliczne::pobierz("RokKsiegowy"));
            std::set<std::pair<int, int>> sa;
            for (wsplac.naPoczatek(); !wsplac.eof(); wsplac.pomin())
                sa.emplace(liczbaCalkowita(wsplac.pole("ROK")), liczbaCalkowita(wsplac.pole("MIESIAC")));
            const Wartosc wbudowane = XDLDATA("WSPLAC");
            for (const Wartosc& wiersz : *wbudowane.tablica()) {
                const int rok = liczbaCalkowita(wymaganaPara(wiersz, "ROK"));
                if (rok >= rokKsiegowy - 1 && !sa.count({rok, liczbaCalkowita(wymaganaPara(wiersz, "MIESIAC"))}))
                    return false;
            }
            return true;
        };
        if (znajdzLubDopisz("WBUDOWANE WSPLAC", wszystkieMiesiace, [&] {
                uzupelnienie(wsplac, raport);
                return true;
            }) == WynikZnajdzLubDopisz::Znaleziony)
            uzupelnienie(wsplac, raport);
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
    ZAMKNIJZBIOR(true);
    // What was written before an error is told as well.
    if (!raport.dopisania.empty() || !raport.wypelnienia.empty()) POWIADOMIENIE(tekstUzupelnieniaSkladek(raport));
}

} // namespace jx
