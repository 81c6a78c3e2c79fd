#pragma once
// One value of the runtime: what a table field, a mixed array or an evaluated
// expression holds. Typed C++ is used wherever the type is known; this is for the rest.

#include "Data.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jx {

class Wartosc;
class Obiekt;
class Blok;

// Arrays and objects are shared by reference, as in the runtime: a copy of the value
// names the same array.
using Tablica = std::vector<Wartosc>;
using TablicaPtr = std::shared_ptr<Tablica>;
using ObiektPtr = std::shared_ptr<Obiekt>;
using BlokPtr = std::shared_ptr<Blok>;
using Argumenty = std::span<const Wartosc>;

class Wartosc {
public:
    enum class Typ { Nil, Tekst, Liczba, Logiczna, Data, Tablica, Obiekt, Blok };

    Wartosc() = default;
    Wartosc(std::nullptr_t) {}
    Wartosc(const char* t) : v_(std::string(t)) {}
    Wartosc(std::string t) : v_(std::move(t)) {}
    Wartosc(std::string_view t) : v_(std::string(t)) {}
    Wartosc(double n) : v_(n) {}
    Wartosc(int n) : v_(static_cast<double>(n)) {}
    Wartosc(long n) : v_(static_cast<double>(n)) {}
    Wartosc(long long n) : v_(static_cast<double>(n)) {}
    Wartosc(unsigned n) : v_(static_cast<double>(n)) {}
    Wartosc(bool l) : v_(l) {}
    Wartosc(const jx::Data& d) : v_(d) {}
    Wartosc(TablicaPtr a) : v_(std::move(a)) {}
    Wartosc(Tablica a) : v_(std::make_shared<jx::Tablica>(std::move(a))) {}
    Wartosc(std::initializer_list<Wartosc> a) : v_(std::make_shared<jx::Tablica>(a)) {}
    Wartosc(ObiektPtr o) : v_(std::move(o)) {}
    Wartosc(BlokPtr b) : v_(std::move(b)) {}

    Typ typ() const { return static_cast<Typ>(v_.index()); }
    bool jestNil() const { return typ() == Typ::Nil; }
    bool jestTekstem() const { return typ() == Typ::Tekst; }
    bool jestLiczba() const { return typ() == Typ::Liczba; }
    bool jestLogiczna() const { return typ() == Typ::Logiczna; }
    bool jestData() const { return typ() == Typ::Data; }
    bool jestTablica() const { return typ() == Typ::Tablica; }
    bool jestObiektem() const { return typ() == Typ::Obiekt; }
    bool jestBlokiem() const { return typ() == Typ::Blok; }

    // Strict accessors: a value of another type raises the runtime error.
    const std::string& tekst() const;
    double liczba() const;
    bool logiczna() const;
    const jx::Data& data() const;
    const TablicaPtr& tablica() const;
    const ObiektPtr& obiekt() const;
    const BlokPtr& blok() const;

    // Lenient readers for table fields and options: the type's empty value when the
    // value is of another type (NIL reads as "", 0, .F., empty date).
    std::string jakoTekst() const;
    double jakoLiczba() const;
    bool jakoLogiczna() const;
    jx::Data jakoData() const;

    // EMPTY of the runtime: "" or blanks, 0, .F., empty date, empty array, NIL.
    bool pusta() const;
    // VALTYPE letter: U C N L D A O B.
    char valtype() const;
    // A short text for messages and traces.
    std::string opis() const;

    // Equality of the same type, exact for texts (the runtime's ==).
    bool operator==(const Wartosc& inna) const;

    // Element i (1-based, as the runtime counts) of an array value.
    const Wartosc& operator[](std::size_t i) const;
    Wartosc& operator[](std::size_t i);
    std::size_t dlugosc() const; // LEN of a text (characters) or an array

private:
    std::variant<std::monostate, std::string, double, bool, jx::Data, TablicaPtr, ObiektPtr, BlokPtr> v_;
};

// An object of the runtime: answers messages by name. Classes registered in the
// class registry get their methods dispatched by the default implementation.
class Obiekt : public std::enable_shared_from_this<Obiekt> {
public:
    virtual ~Obiekt() = default;
    virtual std::string nazwaKlasy() const = 0;
    // obj:metoda(args) and obj:pole. The default looks the method up in the registry.
    virtual Wartosc wyslij(std::string_view metoda, Argumenty argumenty);
    // obj:pole := wartosc. The default raises the runtime error.
    virtual void ustaw(std::string_view pole, const Wartosc& wartosc);
};

// A code block: {|a, b| ...} compiled from text, or a C++ callable.
class Blok {
public:
    virtual ~Blok() = default;
    virtual Wartosc wykonaj(Argumenty argumenty) const = 0;
    Wartosc operator()(Argumenty argumenty) const { return wykonaj(argumenty); }
};

template <class F>
BlokPtr blokZ(F f)
{
    struct BlokFunkcji : Blok {
        explicit BlokFunkcji(F fn) : fn_(std::move(fn)) {}
        Wartosc wykonaj(Argumenty a) const override { return fn_(a); }
        F fn_;
    };
    return std::make_shared<BlokFunkcji>(std::move(f));
}

// EVAL of a code block value with arguments.
Wartosc EVAL(const Wartosc& blok, Argumenty argumenty = {});

// NVL: the second value when the first is NIL.
inline Wartosc NVL(const Wartosc& a, const Wartosc& b) { return a.jestNil() ? b : a; }

// The runtime's comparisons. porownajTekst gives <0, 0, >0.
// "=" with dokladnie=false compares only up to the length of the right side (an empty
// right side equals anything) and ignores nothing else; "==" (dokladnie=true) is exact.
int porownajTekst(const std::string& a, const std::string& b, bool dokladnie);
// Raises the runtime error for values that cannot be compared (different types).
bool rowne(const Wartosc& a, const Wartosc& b, bool dokladnie);
int porownaj(const Wartosc& a, const Wartosc& b); // <, <=, >, >= of the runtime

} // namespace jx
