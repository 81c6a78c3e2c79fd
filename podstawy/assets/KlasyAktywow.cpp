// The by-name faces of the fixed-asset classes: arguments read as the runtime passes them
// (a left-out or NIL argument takes its default), results as runtime values.
#include "assets/KlasyAktywow.h"

#include "assets/FunkcjeAmortyzacji.h"
#include "assets/FunkcjeSrodkowTrwalych.h"
#include "assets/Kelvarno.h"
#include "assets/NumerDokumentuSrodkaTrwalego.h"

#include "ObszarRoboczy.h"
#include "RejestrKlas.h"

namespace jx::podstawy {

namespace {

// Empty when the argument is not a number, so the caller can either put 0 in its place or pass the
// gap on and let the called method choose. The cast drops the fraction: 2024.9 becomes 2024.
std::optional<int> liczbaCalkowita(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestLiczba()) return std::nullopt;
    return static_cast<int>(w.liczba());
}

// Like liczbaCalkowita but with the fraction kept, for amounts and for document numbers that may
// exceed an int.
std::optional<double> liczba(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

// Converts instead of testing the type, so the called method is not told whether a text was really
// passed. Where that difference matters, opcjonalnyTekst is used.
std::string tekst(Argumenty a, std::size_t i)
{
    return argument(a, i).jakoTekst();
}

Data data(Argumenty a, std::size_t i)
{
    return argument(a, i).jakoData();
}

// A runtime array carries no field names, so the order of these items is the contract with callers
// of przelicz.
Wartosc tablicaWyniku(const FunkcjeAmortyzacji::Wynik& w)
{
    return Wartosc(
        Tablica{Wartosc(w.odpis), Wartosc(w.umorzenie), Wartosc(w.metoda), w.wykorzystanyLimit, Wartosc(w.zawieszona)});
}

// Present only for a real text argument. An empty text counts as given: zrob with an empty format
// returns an empty text, while zrob without a format takes the one for the year.
std::optional<std::string> opcjonalnyTekst(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestTekstem()) return std::nullopt;
    return w.tekst();
}

} // namespace

// Enters the class name first, then one lambda per method that unpacks the arguments by zero-based
// position. The names are plain strings, so renaming a C++ method does not change what callers by
// name must write.
void FunkcjeAmortyzacji::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    // The INIT and INITCLASS lambdas keep a copy of this pointer and run after this function has
    // returned. That works because a string literal lives as long as the program.
    const char* const K = "FunkcjeAmortyzacji";
    r.zarejestruj(K);
    // Holding the registry by reference is enough here, as the helper itself is used only while
    // this function runs.
    auto metoda = [&r, K](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(K, nazwa, std::move(m)); };
    using F = FunkcjeAmortyzacji;

    metoda("tabela", [](Argumenty a) {
        return Wartosc(F::tabela(liczbaCalkowita(a, 0).value_or(0), liczbaCalkowita(a, 1).value_or(0), tekst(a, 2)));
    });
    metoda("SlownyMiesiacAmortyzacji", [](Argumenty a) { return Wartosc(F::SlownyMiesiacAmortyzacji(tekst(a, 0))); });
    // The first argument goes on unconverted, so the method sees its runtime type. A missing
    // second one arrives as an empty optional, not as 0.
    metoda("NumerycznyMiesiacAmortyzacji",
           [](Argumenty a) { return Wartosc(F::NumerycznyMiesiacAmortyzacji(argument(a, 0), liczbaCalkowita(a, 1))); });
    metoda("NastepnyNumerycznyMiesiacAmortyzacji", [](Argumenty a) {
        return Wartosc(F::NastepnyNumerycznyMiesiacAmortyzacji(argument(a, 0), liczbaCalkowita(a, 1)));
    });
    metoda("limitDeMinimis", [](Argumenty a) { return Wartosc(F::limitDeMinimis(liczbaCalkowita(a, 0))); });
    // Here a missing year or month becomes 0, unlike in limitDeMinimis, which is handed the gap
    // itself.
    metoda("CzyFirmaZawieszona", [](Argumenty a) {
        return Wartosc(F::CzyFirmaZawieszona(liczbaCalkowita(a, 0).value_or(0), liczbaCalkowita(a, 1).value_or(0)));
    });
    metoda("CzestotliwoscOdpisu", [](Argumenty a) { return Wartosc(F::CzestotliwoscOdpisu(argument(a, 0))); });

    // Values and yearly charges: (cNrInwen, nWartoscPoczatkowa[, nUmorzenie], dZakupu).
    metoda("WartoscPoczatkowaPelna", [](Argumenty a) {
        return Wartosc(F::WartoscPoczatkowaPelna(tekst(a, 0), liczba(a, 1).value_or(0), data(a, 2)));
    });
    metoda("WartoscPoczatkowa", [](Argumenty a) {
        return Wartosc(F::WartoscPoczatkowa(tekst(a, 0), liczba(a, 1).value_or(0), data(a, 2)));
    });
    metoda("WartoscPoczatkowaRozliczona", [](Argumenty a) {
        return Wartosc(F::WartoscPoczatkowaRozliczona(tekst(a, 0), liczba(a, 1).value_or(0), data(a, 2)));
    });
    // The accumulated depreciation takes index 2 here and moves the date to index 3; in the
    // WartoscPoczatkowa group the date stands at index 2.
    metoda("WartoscInwentarzowa", [](Argumenty a) {
        return Wartosc(
            F::WartoscInwentarzowa(tekst(a, 0), liczba(a, 1).value_or(0), liczba(a, 2).value_or(0), data(a, 3)));
    });
    metoda("WartoscInwentarzowaRozliczona", [](Argumenty a) {
        return Wartosc(F::WartoscInwentarzowaRozliczona(tekst(a, 0), liczba(a, 1).value_or(0), liczba(a, 2).value_or(0),
                                                        data(a, 3)));
    });
    metoda("WartoscInwentarzowaSrodkaTrwalego",
           [](Argumenty a) { return F::WartoscInwentarzowaSrodkaTrwalego(tekst(a, 0), tekst(a, 1)); });
    metoda("OstatniMiesiacAmortyzacji", [](Argumenty) { return F::OstatniMiesiacAmortyzacji(); });
    metoda("BylaAmortyzacja", [](Argumenty) { return Wartosc(F::BylaAmortyzacja()); });
    metoda("BylaAmortyzacjaDlaSrodka", [](Argumenty a) { return Wartosc(F::BylaAmortyzacjaDlaSrodka(tekst(a, 0))); });
    metoda("WartoscOdpisowAmortyzacyjnychWRoku", [](Argumenty a) {
        return Wartosc(
            F::WartoscOdpisowAmortyzacyjnychWRoku(tekst(a, 0), liczbaCalkowita(a, 1), argument(a, 2).jakoLogiczna()));
    });
    metoda("WartoscOdpisowAmortyzacyjnychDoRokuWlacznie", [](Argumenty a) {
        return Wartosc(F::WartoscOdpisowAmortyzacyjnychDoRokuWlacznie(tekst(a, 0), liczbaCalkowita(a, 1),
                                                                      argument(a, 2).jakoLogiczna()));
    });
    metoda("liczbaMiesiecy", [](Argumenty) { return Wartosc(F::liczbaMiesiecy()); });

    // przelicz(nRok, nMiesiac, lZapisz, nDoUmorzenia, nWykorzystanyLimit, lWedlugCzestotliwosci,
    // dLikwidacji) -> {charge, accumulated depreciation, method, used limit, suspended}.
    metoda("przelicz", [](Argumenty a) {
        // Year, month, amount and limit are passed on without a substitute, so przelicz can tell
        // "not given" from 0.
        F::Parametry p;
        p.rok = liczbaCalkowita(a, 0);
        p.miesiac = liczbaCalkowita(a, 1);
        p.zapisz = argument(a, 2).jakoLogiczna();
        p.doUmorzenia = liczba(a, 3);
        p.wykorzystanyLimit = liczba(a, 4);
        // True unless a logical value was passed. Converting with jakoLogiczna, as for zapisz,
        // would not tell a left-out argument from any other.
        p.wedlugCzestotliwosci = argument(a, 5).jestLogiczna() ? argument(a, 5).logiczna() : true;
        // An empty date is treated like no date: likwidacji is set only from a date that has a
        // value.
        if (argument(a, 6).jestData() && !argument(a, 6).data().pusta()) p.likwidacji = argument(a, 6).data();
        return tablicaWyniku(F::przelicz(p));
    });
    metoda("dataZakonczeniaAmortyzacji", [](Argumenty) { return Wartosc(F::dataZakonczeniaAmortyzacji()); });
    // INIT and INITCLASS answer alike, with the registry's entry looked up at the time of the
    // call. No object is built here, as the methods above are called without one.
    metoda("INIT", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
    metoda("INITCLASS", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
}

void NumerDokumentuSrodkaTrwalego::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    const char* const K = "NumerDokumentuSrodkaTrwalego";
    r.zarejestruj(K);
    auto metoda = [&r, K](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(K, nazwa, std::move(m)); };
    using N = NumerDokumentuSrodkaTrwalego;

    metoda("format", [](Argumenty a) { return Wartosc(N::format(liczbaCalkowita(a, 0))); });
    metoda("formatZawieraMiesiac", [](Argumenty a) { return Wartosc(N::formatZawieraMiesiac(liczbaCalkowita(a, 0))); });
    metoda("preferowanaNumeracja", [](Argumenty a) { return Wartosc(N::preferowanaNumeracja(liczbaCalkowita(a, 0))); });
    // The number is cast from double to long long, which leaves room beyond the int used for year
    // and month.
    metoda("zrob", [](Argumenty a) {
        return Wartosc(N::zrob(liczbaCalkowita(a, 0).value_or(0), liczbaCalkowita(a, 1).value_or(0),
                               static_cast<long long>(liczba(a, 2).value_or(0)), tekst(a, 3), opcjonalnyTekst(a, 4)));
    });
    // Without a number text the parts are read from the current row's NUMER_DOK, the column
    // in which these documents keep their numbers.
    auto numerTekstu = [](Argumenty a) {
        // A text passed explicitly wins even when it is empty; the current row is consulted only
        // when the argument is not a text.
        if (const auto t = opcjonalnyTekst(a, 0)) return *t;
        const ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany();
        // With no selected area, or one that lacks the column, the text is empty and numer gives
        // 0.
        return o && o->maPole("NUMER_DOK") ? o->pole("NUMER_DOK").jakoTekst() : std::string();
    };
    // Runtime numbers are doubles. A document number is read from at most nine digits, so the
    // conversion loses nothing.
    metoda("numer", [numerTekstu](Argumenty a) {
        return Wartosc(static_cast<double>(N::numer(numerTekstu(a), opcjonalnyTekst(a, 1))));
    });
    metoda("miesiac",
           [numerTekstu](Argumenty a) { return Wartosc(N::miesiac(numerTekstu(a), opcjonalnyTekst(a, 1))); });
    metoda("rok", [numerTekstu](Argumenty a) { return Wartosc(N::rok(numerTekstu(a), opcjonalnyTekst(a, 1))); });
    metoda("trzeciCzlon",
           [numerTekstu](Argumenty a) { return Wartosc(N::trzeciCzlon(numerTekstu(a), opcjonalnyTekst(a, 1))); });
    metoda("indeks", [](Argumenty a) {
        const auto rok = liczbaCalkowita(a, 0);
        // Without a year the key comes from the current row, and a number passed alone is not
        // looked at.
        if (!rok) return Wartosc(N::indeks());
        const auto numer = liczba(a, 2);
        // The number is the third argument; the second is not read, as the month part of the key
        // is fixed. Year 2024 and number 17 give 20240000017, year 2024 alone gives the leading
        // part 202400.
        return Wartosc(
            N::indeks(*rok, numer ? std::optional<long long>(static_cast<long long>(*numer)) : std::nullopt));
    });
    metoda("doWyszukiwania", [](Argumenty a) { return Wartosc(N::doWyszukiwania(tekst(a, 0))); });
    // A missing second argument counts as 0, which skips the rule meant for 1 alone; the other
    // format rules still run.
    metoda("walidujFormat",
           [](Argumenty a) { return Wartosc(N::walidujFormat(tekst(a, 0), liczbaCalkowita(a, 1).value_or(0))); });
    metoda("INIT", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
    metoda("INITCLASS", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
}

void FunkcjeSrodkowTrwalych::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    const char* const K = "FunkcjeSrodkowTrwalych";
    r.zarejestruj(K);
    auto metoda = [&r, K](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(K, nazwa, std::move(m)); };
    using S = FunkcjeSrodkowTrwalych;

    // Only the second argument is converted to text; the other three keep their runtime type for
    // the method to judge.
    metoda("kluczDokumentu", [](Argumenty a) {
        return Wartosc(S::kluczDokumentu(argument(a, 0), tekst(a, 1), argument(a, 2), argument(a, 3)));
    });
    metoda("istniejaSrodkiTrwaleWPoprzednichLatach", [](Argumenty a) {
        // Anything but a logical value means true, so a caller has to pass false explicitly.
        const Wartosc& pokaz = argument(a, 0);
        return Wartosc(S::istniejaSrodkiTrwaleWPoprzednichLatach(pokaz.jestLogiczna() ? pokaz.logiczna() : true));
    });
    metoda("istniejaSrodkiTrwaleWNastepnychLatach",
           [](Argumenty) { return Wartosc(S::istniejaSrodkiTrwaleWNastepnychLatach()); });
    metoda("informacjeODokumencieSprzedazy", [](Argumenty a) {
        // The pair becomes a two-item array, since a runtime value cannot carry a C++ pair: typ
        // comes first, then ref.
        const auto [typ, ref] = S::informacjeODokumencieSprzedazy(tekst(a, 0), liczbaCalkowita(a, 1));
        return Wartosc(Tablica{Wartosc(typ), Wartosc(ref)});
    });
    metoda("INIT", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
    metoda("INITCLASS", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
}

void zarejestrujKlasyAktywow()
{
    // One line per class.
    FunkcjeAmortyzacji::zarejestrujKlase();
    NumerDokumentuSrodkaTrwalego::zarejestrujKlase();
    FunkcjeSrodkowTrwalych::zarejestrujKlase();
    Kelvarno::zarejestrujKlase();
}

} // namespace jx::podstawy
