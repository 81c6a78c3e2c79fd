// NumerFaktury and NumerDokumentuMagazynowego in the class registry, and the invoice key of
// FunkcjeMagazynu. An argument left out (NIL) is the row's field or the accounting year
// where the method says so.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/NumerFaktury.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"

#include <memory>

namespace jx::podstawy {

namespace {

// Joins method names to C++ functions in RejestrKlas, so that a call by name with a list of
// arguments reaches them. Each stored lambda reads its arguments by position through the helpers
// below, calls the method and wraps the result in a Wartosc. The helpers differ in how they take a
// value of another type: liczba counts it as left out, tekst and logicznaNumerow convert it, and
// wymaganaLiczba throws. Objects created through the registry hold nothing but their class name,
// since the methods work without an instance.
class ObiektBezStanu : public Obiekt {
public:
    explicit ObiektBezStanu(std::string klasa) : klasa_(std::move(klasa)) {}
    std::string nazwaKlasy() const override { return klasa_; }

private:
    std::string klasa_;
};

// Anything that is not a number gives no value, not just NIL: a text "5" is not converted, and the
// method called sees the argument as left out.
std::optional<double> liczba(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

// Only NIL counts as left out here. An empty text is a given value and is passed on as such.
std::optional<std::string> tekst(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoTekst();
}

std::optional<bool> logicznaNumerow(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoLogiczna();
}

// zrob needs the year, month and number as numbers whatever the format holds.
double wymaganaLiczba(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    // The message counts from 1, so a bad argument at index 0 is reported as argument 1.
    if (!w.jestLiczba())
        throw BladWykonania("NumerFaktury:zrob: argument " + std::to_string(i + 1) + " powinien być liczbą.");
    return w.liczba();
}

} // namespace

std::string FunkcjeMagazynu::kluczFaktury(std::optional<double> rok, std::optional<double> miesiac,
                                          std::optional<double> numer)
{
    return NumerFaktury::indeks(rok, miesiac, numer);
}

void NumerFaktury::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    const char* klasa = "NumerFaktury";
    r.zarejestruj(klasa, [](Argumenty) { return std::make_shared<ObiektBezStanu>("NumerFaktury"); });
    // Captures r by reference, which is enough because metoda is used only until this function
    // returns. The lambdas stored in the registry capture nothing and so depend on no local.
    auto metoda = [&r, klasa](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(klasa, nazwa, std::move(m)); };
    metoda("initClass", [](Argumenty) { return Wartosc(); });
    metoda("format", [](Argumenty a) { return Wartosc(format(liczba(a, 0))); });
    metoda("preferowanaNumeracja", [](Argumenty a) { return Wartosc(preferowanaNumeracja(liczba(a, 0))); });
    metoda("formatZawieraMiesiac", [](Argumenty a) { return Wartosc(formatZawieraMiesiac(liczba(a, 0))); });
    // The fourth argument is converted to text whatever it holds, while a NIL fifth reaches zrob
    // as no value.
    metoda("zrob", [](Argumenty a) {
        return Wartosc(zrob(wymaganaLiczba(a, 0), wymaganaLiczba(a, 1), wymaganaLiczba(a, 2),
                            argument(a, 3).jakoTekst(), tekst(a, 4)));
    });
    metoda("numer", [](Argumenty a) { return Wartosc(numer(tekst(a, 0), tekst(a, 1))); });
    metoda("miesiac", [](Argumenty a) { return Wartosc(miesiac(tekst(a, 0), tekst(a, 1))); });
    metoda("rok", [](Argumenty a) { return Wartosc(rok(tekst(a, 0), tekst(a, 1))); });
    metoda("trzeciCzlon", [](Argumenty a) { return Wartosc(trzeciCzlon(tekst(a, 0), tekst(a, 1))); });
    metoda("indeks", [](Argumenty a) { return Wartosc(indeks(liczba(a, 0), liczba(a, 1), liczba(a, 2))); });
    metoda("doWyszukiwania", [](Argumenty a) { return Wartosc(doWyszukiwania(argument(a, 0).jakoTekst())); });
    metoda("odswiez", [](Argumenty) {
        odswiez();
        return Wartosc();
    });
    metoda("walidujFormat", [](Argumenty a) {
        return Wartosc(walidujFormat(argument(a, 0).jakoTekst(), argument(a, 1).liczbaLubZero()));
    });
    metoda("sprawdzCzyMoznaZmienic", [](Argumenty) { return Wartosc(sprawdzCzyMoznaZmienic()); });
    metoda("sprawdzCzyZachowanaCiaglosc", [](Argumenty a) {
        return Wartosc(
            sprawdzCzyZachowanaCiaglosc(tekst(a, 0), logicznaNumerow(a, 1), tekst(a, 2), logicznaNumerow(a, 3)));
    });

    // Registered directly, because metoda above is bound to the class NumerFaktury and this name
    // belongs to another class.
    RejestrKlas::instancja().metodaKlasy("FunkcjeMagazynu", "kluczFaktury", [](Argumenty a) {
        return Wartosc(FunkcjeMagazynu::kluczFaktury(liczba(a, 0), liczba(a, 1), liczba(a, 2)));
    });
}

void NumerDokumentuMagazynowego::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    const char* klasa = "NumerDokumentuMagazynowego";
    r.zarejestruj(klasa, [](Argumenty) { return std::make_shared<ObiektBezStanu>("NumerDokumentuMagazynowego"); });
    auto metoda = [&r, klasa](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(klasa, nazwa, std::move(m)); };
    metoda("initClass", [](Argumenty) { return Wartosc(); });
    metoda("format", [](Argumenty a) { return Wartosc(format(liczba(a, 0))); });
    metoda("preferowanaNumeracja", [](Argumenty a) { return Wartosc(preferowanaNumeracja(liczba(a, 0))); });
    // One name serves two functions: a text goes to formatZawieraMiesiac as it stands, anything
    // else to formatZawieraMiesiacRoku through liczba, so NIL arrives there as no value.
    metoda("formatZawieraMiesiac", [](Argumenty a) {
        const Wartosc& w = argument(a, 0);
        return Wartosc(w.jestTekstem() ? formatZawieraMiesiac(w.tekst()) : formatZawieraMiesiacRoku(liczba(a, 0)));
    });
    metoda("odswiez", [](Argumenty) {
        odswiez();
        return Wartosc();
    });
}

} // namespace jx::podstawy
