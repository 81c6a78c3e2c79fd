// Completion of the monthly ZUS and health contribution table WSPLAC from the built-in
// statutory rows: fixed corrections of amounts older data held wrongly, empty amounts of
// existing months filled, missing months appended, each change told to the user.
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

#include <array>
#include <cmath>
#include <exception>
#include <string>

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
    return static_cast<int>(std::lround(w.jakoLiczba()));
}

void korekty(ObszarRoboczy& wsplac)
{
    for (wsplac.naPoczatek(); !wsplac.eof(); wsplac.pomin()) {
        for (const Korekta& k : kKorekty) {
            if (liczbaCalkowita(wsplac.pole("ROK")) != k.rok) continue;
            if (k.miesiac != 0 && liczbaCalkowita(wsplac.pole("MIESIAC")) != k.miesiac) continue;
            if (!rownaKwota(wsplac.pole(k.kolumna), k.znaleziona)) continue;
            if (!RECLOCK()) continue; // held elsewhere: corrected at a later run
            wsplac.ustawPole(k.kolumna, k.wpisana);
            RECUNLOCK();
        }
    }
}

// The notice of a filled amount: the opening names what was filled. Amounts and rates are
// written with the two decimals their columns hold ("3210.60 zł", "1.80%").
std::string powiadomienieUzupelnienia(const char* poczatek, int miesiac, int rok, const Wartosc& kwota)
{
    return std::string(poczatek) + nazwaMiesiacaE(miesiac) + " " + std::to_string(rok) + "." + kCrLf + kCrLf +
           "Nowa kwota to " + STRTRIM(kwota, std::nullopt, 2) + " zł" + kCrLf + kCrLf + kSprawdz;
}

// Fills the empty amounts of an existing month; at most one notice for the month.
void wypelnijMiesiac(ObszarRoboczy& wsplac, const Wartosc& wbudowany, int rok, int miesiac)
{
    struct Wypelnienie {
        const char* kolumna;
        const char* poczatek;
    };
    static const Wypelnienie kWypelnienia[] = {
        {"PODSTAWA_Z", "Uzupełniono automatycznie podstawę składek ubezpieczenia zdrowotnego od miesiąca "},
        {"SWP", "Uzupełniono automatycznie przeciętne miesięczne wynagrodzenie w sektorze przedsiębiorstw za IV "
                "kwartał poprzedniego roku od miesiąca "},
        {"MAX_ODL_Z", "Uzupełniono automatycznie maksymalne odliczenie ubezpieczenia zdrowotnego od "
                      "dochodu/zaliczenia do kosztów od miesiąca "},
    };
    bool powiadomiono = false;
    for (const Wypelnienie& w : kWypelnienia) {
        const Wartosc obecna = wsplac.pole(w.kolumna);
        // The limit of 2023 once stood at last year's 8700: it counts as not filled.
        const bool pusta = obecna.pusta() || (std::string_view(w.kolumna) == "MAX_ODL_Z" &&
                                              liczbaCalkowita(wsplac.pole("ROK")) == 2023 && rownaKwota(obecna, 8700));
        if (!pusta) continue;
        for (const Wartosc& para : *wbudowany.tablica()) {
            if (!para.jestTablica() || para.tablica()->size() < 2) continue;
            if ((*para.tablica())[0].jakoTekst() != w.kolumna) continue;
            const Wartosc wartosc = (*para.tablica())[1];
            if (wartosc.jakoLiczba() == 0) continue;
            if (!RECLOCK()) continue;
            wsplac.ustawPole(w.kolumna, wartosc);
            RECUNLOCK();
            if (!powiadomiono) POWIADOMIENIE(powiadomienieUzupelnienia(w.poczatek, miesiac, rok, wartosc));
            powiadomiono = true;
        }
    }
}

// Appends the missing month. The company's own accident rate is carried over while the
// statutory reference rate it was set against has not changed.
void dopiszMiesiac(ObszarRoboczy& wsplac, const Wartosc& wbudowany, int rok, int miesiac, double wypadkowe,
                   double wypadkowew)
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
    POWIADOMIENIE(std::string("Uzupełniono automatycznie składki na ubezpieczenie społeczne, zdrowotne i fundusze "
                              "pozaubezpieczeniowe, koszty uzyskania przychodu i inne dla miesiąca ") +
                  kCrLf + kCrLf + nazwaMiesiacaE(miesiac) + " " + std::to_string(rok) + "." + kCrLf + kCrLf + kSprawdz +
                  "." + kCrLf + kCrLf + "Stawka na ubezpieczenie wypadkowe " + (zmieniona ? "" : "NIE ") +
                  "została zmieniona i wynosi " + STRTRIM(stawka, std::nullopt, 2) + "%.");
}

void uzupelnienie(ObszarRoboczy& wsplac)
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
                wypelnijMiesiac(wsplac, wiersz, rok, miesiac);
                break;
            }
            if (r < rok || (r == rok && m < miesiac)) {
                wypadkowe = wsplac.pole("WYPADKOWE").jakoLiczba();
                wypadkowew = wsplac.pole("WYPADKOWEW").jakoLiczba();
            }
        }
        if (!znaleziony) dopiszMiesiac(wsplac, wiersz, rok, miesiac, wypadkowe, wypadkowew);
    }
}

} // namespace

void Indeksowanie::UzupelnianieSkladekZUS()
{
    SladKroku slad("Indeksowanie:UzupelnianieSkladekZUS()");
    ZachowanieObszaru obszar;
    UstawOpis("Uzupełnianie składek na ubezpieczenie społeczne, zdrowotne i fundusze pozaubezpieczeniowe");
    if (OTWORZZBIOR("WSPLAC", Wartosc(), false) == -1) return;
    try {
        ObszarRoboczy& wsplac = biezacyObszar();
        // The months are scanned from the top of the file, whatever index the table has.
        wsplac.ustawPorzadek(nullptr);
        korekty(wsplac);
        uzupelnienie(wsplac);
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
    ZAMKNIJZBIOR(true);
}

} // namespace jx
