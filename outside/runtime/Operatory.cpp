/*
 * Applies the runtime's arithmetic and text operators to pairs of dynamically typed values. An
 * operator tests the types of its operands, computes on the plain C++ values and wraps the result
 * in a new Wartosc. Pairs that fit no branch end in bladTypu, numeric results of two operands pass
 * through liczbowy, and shifted dates go through dodajDni, so failures surface as BladWykonania.
 * No state is shared between calls.
 */
#include "Operatory.h"

#include "BladWykonania.h"

#include <cmath>

namespace jx {

namespace {

using T = Wartosc::Typ;

// Being noreturn, it lets dodaj, odejmij and pomnoz end with this call instead of a return.
[[noreturn]] void bladTypu(const char* operacja, const Wartosc& a, const Wartosc& b)
{
    throw BladWykonania(std::string("Błąd typu: nie można wykonać operacji ") + operacja + " na wartościach typu " +
                        typOtrzymany(a.typ()) + " i " + typOtrzymany(b.typ()));
}

// Days added to a date: whole days, and the result must stay a calendar date.
Data dodajDni(const Data& d, double dni)
{
    // An empty date stays empty whatever the number, even one that would put a real date out of
    // range.
    if (d.pusta()) return d;
    static const std::int32_t najmniejszy = Data(1, 1, 1).numerDnia();
    static const std::int32_t najwiekszy = Data(9999, 12, 31).numerDnia();
    // The fraction is cut toward zero: 1.9 adds one day and -1.9 takes one away.
    const double cel = static_cast<double>(d.numerDnia()) + std::trunc(dni);
    // Tested as a double, before the cast, because converting an out-of-range double to int32 is
    // undefined. The negated form also catches NaN, which fails both comparisons.
    if (!(cel >= najmniejszy && cel <= najwiekszy)) throw BladWykonania("Data poza zakresem");
    return Data::zNumeruDnia(static_cast<std::int32_t>(cel));
}

// Stops infinity and NaN at the operation that produced them, before they can spread into later
// results.
double liczbowy(double wynik)
{
    if (!std::isfinite(wynik)) throw BladWykonania("Nieprawidłowy wynik działania (poza zakresem liczb)");
    return wynik;
}

} // namespace

const char* typOczekiwany(Wartosc::Typ typ)
{
    switch (typ) {
    case T::Nil:
        return "NIL";
    case T::Tekst:
        return "tekstu";
    case T::Liczba:
        return "liczby";
    case T::Logiczna:
        return "wartości logicznej";
    case T::Data:
        return "daty";
    case T::Tablica:
        return "tablicy";
    case T::Obiekt:
        return "obiektu";
    case T::Blok:
        return "bloku kodu";
    }
    return "?";
}

// Nominative names, which bladTypu puts after "typu"; typOczekiwany gives the genitive forms.
const char* typOtrzymany(Wartosc::Typ typ)
{
    switch (typ) {
    case T::Nil:
        return "NIL";
    case T::Tekst:
        return "tekst";
    case T::Liczba:
        return "liczba";
    case T::Logiczna:
        return "logiczna";
    case T::Data:
        return "data";
    case T::Tablica:
        return "tablica";
    case T::Obiekt:
        return "obiekt";
    case T::Blok:
        return "blok kodu";
    }
    return "?";
}

Wartosc dodaj(const Wartosc& a, const Wartosc& b)
{
    if (a.jestLiczba() && b.jestLiczba()) return liczbowy(a.liczba() + b.liczba());
    if (a.jestTekstem() && b.jestTekstem()) {
        // Through views: a field's text kept inside its value needs no string of its own.
        const std::string_view l = a.widokTekstu(), p = b.widokTekstu();
        std::string wynik;
        wynik.reserve(l.size() + p.size());
        wynik += l;
        wynik += p;
        return wynik;
    }
    if (a.jestData() && b.jestLiczba()) return dodajDni(a.data(), b.liczba());
    if (a.jestLiczba() && b.jestData()) return dodajDni(b.data(), a.liczba());
    bladTypu("+", a, b);
}

Wartosc odejmij(const Wartosc& a, const Wartosc& b)
{
    if (a.jestLiczba() && b.jestLiczba()) return liczbowy(a.liczba() - b.liczba());
    if (a.jestData() && b.jestLiczba()) return dodajDni(a.data(), -b.liczba());
    if (a.jestData() && b.jestData()) return static_cast<double>(a.data() - b.data());
    if (a.jestTekstem() && b.jestTekstem()) {
        const std::string_view l = a.widokTekstu(), p = b.widokTekstu();
        std::size_t koniec = l.size();
        // Trailing blanks of the left text move to the end of the result, so its length is still
        // the sum of both: "AB  " - "CD" gives "ABCD  ".
        while (koniec > 0 && l[koniec - 1] == ' ')
            --koniec;
        std::string wynik;
        wynik.reserve(l.size() + p.size());
        wynik.append(l.substr(0, koniec));
        wynik += p;
        wynik.append(l.size() - koniec, ' ');
        return wynik;
    }
    bladTypu("-", a, b);
}

Wartosc pomnoz(const Wartosc& a, const Wartosc& b)
{
    if (a.jestLiczba() && b.jestLiczba()) return liczbowy(a.liczba() * b.liczba());
    bladTypu("*", a, b);
}

Wartosc podziel(const Wartosc& a, const Wartosc& b)
{
    if (!a.jestLiczba() || !b.jestLiczba()) bladTypu("/", a, b);
    // Also true for -0.0. A tiny divisor passes, and liczbowy catches the overflow.
    if (b.liczba() == 0.0) throw BladWykonania("Dzielenie przez zero");
    return liczbowy(a.liczba() / b.liczba());
}

Wartosc reszta(const Wartosc& a, const Wartosc& b)
{
    if (!a.jestLiczba() || !b.jestLiczba()) bladTypu("%", a, b);
    if (b.liczba() == 0.0) throw BladWykonania("Dzielenie przez zero");
    // The result takes the sign of the dividend: -7 % 3 is -1.
    return liczbowy(std::fmod(a.liczba(), b.liczba()));
}

Wartosc potega(const Wartosc& a, const Wartosc& b)
{
    if (!a.jestLiczba() || !b.jestLiczba()) bladTypu("**", a, b);
    // 0 ** -1 gives infinity and a negative base with a fractional exponent gives NaN; both raise
    // the range error.
    return liczbowy(std::pow(a.liczba(), b.liczba()));
}

Wartosc zmienZnak(const Wartosc& a)
{
    if (a.jestLiczba()) return -a.liczba();
    throw BladWykonania(std::string("Błąd typu: nie można zmienić znaku wartości typu ") + typOtrzymany(a.typ()));
}

bool zawiera(const Wartosc& a, const Wartosc& b)
{
    if (!a.jestTekstem() || !b.jestTekstem()) bladTypu("$", a, b);
    return zawieraTekst(a.widokTekstu(), b.widokTekstu());
}

bool zawieraTekst(std::string_view a, std::string_view b)
{
    // Without this test find would return 0 for an empty text and report it as contained in
    // everything.
    if (a.empty()) return false;
    return b.find(a) != std::string_view::npos;
}

} // namespace jx
