// Goods: finding, the internet catalogue's change queue, pack sizes and prices per base unit.

#include "warehouse/Towar.h"

#include "Liczby.h"

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <array>
#include <memory>

namespace jx::podstawy {

namespace {

// The units the pack-size reader knows, in the order they are tried against the text after
// a number, with their base unit and how many of them make one base unit.
struct Jednostka {
    const char* nazwa;
    const char* glowna;
    double naGlowna;
};
constexpr std::array<Jednostka, 6> kJednostki = {
    {{"G", "kg", 1000}, {"KG", "kg", 1}, {"M", "m", 1}, {"CM", "m", 100}, {"ML", "l", 1000}, {"L", "l", 1}}};

const Jednostka* jednostka(const std::string& nazwa)
{
    for (const Jednostka& j : kJednostki)
        if (nazwa == j.nazwa) return &j;
    return nullptr;
}

// The value of a quantity typed into a name, a comma read as the decimal point, through the one
// reading of a stored number: none for an empty text or one that is no plain number (two points,
// far too many digits), so no pack is made from a part of it.
std::optional<double> wartoscLiczby(const std::string& t)
{
    return czytajZapisana(STRTRAN(t, ",", "."), 9, 6, {}).liczba;
}

std::optional<std::pair<std::string, std::string>> pierwszyTowar(const char* zapytanie, const std::string& wartosc)
{
    if (!XQL(zapytanie, wartosc)) return std::nullopt;
    std::pair<std::string, std::string> wynik{magazyn::tekst("MAGAZYN"), magazyn::tekst("INDEX")};
    XQLCLOSE();
    return wynik;
}

// The change queue of the internet catalogue, when the warehouse module has registered it.
void doKolejki(const char* metoda, Wartosc flaga, Wartosc wartosc, std::optional<Wartosc> stawka = std::nullopt)
{
    constexpr const char* kolejka = "KartotekaTowarowInternetowychZmien";
    const auto& r = RejestrKlas::instancja();
    if (!r.maMetodeKlasy(kolejka, metoda)) return;
    std::vector<Wartosc> argumenty{Wartosc(magazyn::tekst("MAGAZYN")), Wartosc(magazyn::tekst("INDEX")),
                                   Wartosc(magazyn::tekst("EAN13")), std::move(flaga), std::move(wartosc)};
    if (stawka) argumenty.push_back(*stawka);
    r.wywolaj(kolejka, metoda, argumenty);
}

bool ustawienieFirmy(const char* czlon)
{
    const Wartosc w = magazyn::czlonFirmy(czlon, "oUstawieniaFirmy");
    if (w.jestNil()) return false;
    if (w.jestLogiczna()) return w.jakoLogiczna();
    if (w.jestLiczba()) return w.liczba() != 0;
    if (w.jestTekstem()) return !ALLTRIM(w.tekst()).empty();
    return true;
}

void synchronizujPoziom(const char* flaga, const char* pole, const char* metoda)
{
    if (!ustawienieFirmy("KTISCN") || !magazyn::logiczna(flaga)) return;
    const double kod = magazyn::liczba("STAWKAVAT");
    const double cena = magazyn::liczba(pole);
    const bool brutto = ZmiennePubliczne::pobierz("CenyBrutto").jakoLogiczna();
    doKolejki(metoda, Wartosc(true), Wartosc(brutto ? cena : FunkcjeMagazynu::cenaBrutto(cena, kod)), Wartosc(kod));
}

} // namespace

std::optional<std::pair<std::string, std::string>> Towar::znajdz(const std::string& ean13, const std::string& indeks,
                                                                 const std::string& nazwa)
{
    if (!ean13.empty())
        if (auto t = pierwszyTowar("FROM TOWAR WHERE EAN13={1}", ean13)) return t;
    if (!indeks.empty())
        if (auto t = pierwszyTowar("FROM TOWAR WHERE INDEX={1}", indeks)) return t;
    if (!nazwa.empty())
        if (auto t = pierwszyTowar("FROM TOWAR WHERE NAZWA={1}", nazwa)) return t;
    return std::nullopt;
}

void Towar::synchronizujStan()
{
    if (!ustawienieFirmy("KTISST") || !magazyn::logiczna("SYNC_STAN")) return;
    const Dziesietna dostepny = magazyn::dziesietna("STAN") - magazyn::dziesietna("REZERWA");
    doKolejki("zmienStanAutomatycznie", Wartosc(true), Wartosc(dostepny.liczba()));
}

void Towar::synchronizujCene()
{
    synchronizujPoziom("SYNC_CENA", "CENA", "zmienCeneAutomatycznie");
}

void Towar::synchronizujCene2()
{
    synchronizujPoziom("SYNC_CENA2", "CENA2", "zmienCene2Automatycznie");
}

std::optional<IloscIJednostka> Towar::znajdzJednostekMiary(const std::string& nazwaTowaru)
{
    // A blank in front, so that a name beginning with its quantity reads like any other.
    const std::string nazwa = " " + nazwaTowaru;
    const std::string wielkie = UPPER(nazwa);
    const std::size_t dlugosc = nazwa.size();
    for (std::size_t i = 0; i < dlugosc; ++i) {
        if (nazwa[i] != ' ') continue;
        std::string liczba, jm;
        for (std::size_t j = i + 1; j < dlugosc; ++j) {
            const char c = nazwa[j];
            if (std::string_view("0123456789,.x").find(c) != std::string_view::npos) {
                liczba += c;
                continue;
            }
            if (c == ' ') {
                // Any word after the number and one blank is its unit.
                const std::size_t koniec = nazwa.find(' ', j + 1);
                jm = UPPER(nazwa.substr(j + 1, koniec == std::string::npos ? std::string::npos : koniec - j - 1));
                break;
            }
            // A unit written against the number: one of the known ones, then a blank or the end.
            for (const Jednostka& u : kJednostki) {
                const std::string_view n(u.nazwa);
                if (wielkie.compare(j, n.size(), n) != 0) continue;
                const std::size_t po = j + n.size();
                if (po == dlugosc || nazwa[po] == ' ') {
                    jm = u.nazwa;
                    break;
                }
            }
            break;
        }
        if (liczba.empty() || jm.empty()) continue;
        const std::size_t x = liczba.find('x');
        const std::optional<double> ilosc = wartoscLiczby(liczba.substr(0, x));
        const std::optional<double> razy =
            x == std::string::npos ? std::optional<double>(1) : wartoscLiczby(liczba.substr(x + 1));
        if (!ilosc || !razy) return std::nullopt;
        return IloscIJednostka{*ilosc * *razy, jm};
    }
    return std::nullopt;
}

std::optional<CenaJednostkowa> Towar::cenaZaJednostkeGlowna(std::optional<double> cena, std::optional<std::string> jm,
                                                            std::optional<std::string> nazwa)
{
    const double c = cena ? *cena : magazyn::liczba("CENA");
    const std::string unit = UPPER(ALLTRIM(jm ? *jm : magazyn::tekst("JM")));
    if (const Jednostka* j = jednostka(unit)) return CenaJednostkowa{c * j->naGlowna, j->glowna};
    const auto paczka = znajdzJednostekMiary(nazwa ? *nazwa : magazyn::tekst("NAZWA"));
    if (!paczka) return std::nullopt;
    const Jednostka* j = jednostka(paczka->jednostka);
    // A pack of nothing has no price per unit.
    if (!j || paczka->ilosc == 0) return std::nullopt;
    // The price times the units per base unit, then divided: 2.5 for 2,5 ML is 1000 a litre
    // exactly, where dividing by 0.0025 would not be.
    return CenaJednostkowa{c * j->naGlowna / paczka->ilosc, j->glowna};
}

namespace {

constexpr const char* KLASA_TOWARU = "Towar";

class ObiektTowaru : public Obiekt {
public:
    std::string nazwaKlasy() const override { return KLASA_TOWARU; }
};

std::string tekstArg(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestTekstem() ? w.tekst() : std::string();
}

} // namespace

void Towar::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(KLASA_TOWARU, [](Argumenty) { return std::make_shared<ObiektTowaru>(); });
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(KLASA_TOWARU, nazwa, std::move(m)); };
    metoda("initClass", [](Argumenty) { return RejestrKlas::instancja().klasa(KLASA_TOWARU); });
    metoda("znajdz", [](Argumenty a) {
        const auto t = znajdz(tekstArg(a, 0), tekstArg(a, 1), tekstArg(a, 2));
        return t ? Wartosc{Wartosc(t->first), Wartosc(t->second)} : Wartosc();
    });
    metoda("synchronizujStan", [](Argumenty) {
        synchronizujStan();
        return Wartosc();
    });
    metoda("synchronizujCene", [](Argumenty) {
        synchronizujCene();
        return Wartosc();
    });
    metoda("synchronizujCene2", [](Argumenty) {
        synchronizujCene2();
        return Wartosc();
    });
    metoda("znajdzJednostekMiary", [](Argumenty a) {
        const auto w = znajdzJednostekMiary(tekstArg(a, 0));
        return w ? Wartosc{Wartosc(w->ilosc), Wartosc(w->jednostka)} : Wartosc();
    });
    metoda("cenaZaJednostkeGlowna", [](Argumenty a) {
        const Wartosc& cena = argument(a, 0);
        const Wartosc& jm = argument(a, 1);
        const Wartosc& nazwa = argument(a, 2);
        const auto w =
            cenaZaJednostkeGlowna(cena.jestNil() ? std::nullopt : std::optional<double>(cena.jakoLiczba()),
                                  jm.jestNil() ? std::nullopt : std::optional<std::string>(jm.jakoTekst()),
                                  nazwa.jestNil() ? std::nullopt : std::optional<std::string>(nazwa.jakoTekst()));
        return w ? Wartosc{Wartosc(w->cena), Wartosc(w->jednostka)} : Wartosc();
    });
}

} // namespace jx::podstawy
