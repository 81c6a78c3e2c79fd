#pragma once
// One value of the runtime: what a table field, a mixed array or an evaluated
// expression holds. Typed C++ is used wherever the type is known; this is for the rest.

#include "Data.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

    Wartosc(const Wartosc&) = default;
    Wartosc(Wartosc&&) noexcept = default;
    Wartosc& operator=(const Wartosc&) = default;
    // An empty value (the evaluator's buffers) takes another without a release first: its
    // variant is made anew in place, as nothing in it needs destroying.
    Wartosc& operator=(Wartosc&& inna) noexcept
    {
        static_assert(std::is_nothrow_move_constructible_v<decltype(v_)>);
        if (v_.index() == 0 && this != &inna)
            ::new (&v_) decltype(v_)(std::move(inna.v_));
        else
            v_ = std::move(inna.v_);
        return *this;
    }

    // The same value as Wartosc(std::string(t)), for the texts of table fields, which are
    // made by the million in a walk: one too long for the string's own buffer but of a
    // usual field's width is kept inside the value, so making and dropping it allocates
    // nothing. tekst() then makes its string once, at its first call.
    static Wartosc tekstPola(std::string_view t);
    // The same, written straight into the value: pisz(cel, pojemnosc) writes the text's
    // bytes, never past cel + pojemnosc, and gives their number, or more than pojemnosc
    // when the text does not fit; then calosc() gives the whole text as a string.
    template <class Pisz, class Calosc> static Wartosc tekstPola(Pisz&& pisz, Calosc&& calosc);

    // A stored number whose bytes are damaged (see uszkodzonaLiczba) is of the number type, so
    // that every reader of a number reaches it; only it refuses to give a number.
    Typ typ() const
    {
        const std::size_t i = v_.index();
        if (i >= kWewnetrzny) [[unlikely]]
            return i == kWewnetrzny ? Typ::Tekst : Typ::Liczba;
        return static_cast<Typ>(i);
    }
    bool jestNil() const { return typ() == Typ::Nil; }
    // The two asked for in every row of a walk: the usual kind compared first, without typ().
    bool jestTekstem() const
    {
        const std::size_t i = v_.index();
        return i == static_cast<std::size_t>(Typ::Tekst) || i == kWewnetrzny;
    }
    bool jestLiczba() const
    {
        const std::size_t i = v_.index();
        return i == static_cast<std::size_t>(Typ::Liczba) || i == kUszkodzona;
    }
    bool jestLogiczna() const { return typ() == Typ::Logiczna; }
    bool jestData() const { return typ() == Typ::Data; }
    bool jestTablica() const { return typ() == Typ::Tablica; }
    bool jestObiektem() const { return typ() == Typ::Obiekt; }
    bool jestBlokiem() const { return typ() == Typ::Blok; }

    // A number field whose stored bytes are no number: what the table layer gives for it. It is
    // no number: liczba() and jakoLiczba() raise the runtime error odmowa (naming the table, the
    // field, the row and what it holds), so no amount is ever computed from it. The few readers
    // that must see the damage (the repair, a row shown, a copy) ask for it by name.
    static Wartosc uszkodzonaLiczba(std::string odmowa, std::string bajty);
    bool jestUszkodzona() const { return v_.index() == kUszkodzona; }
    // Why it is no number ("" for any other value) and the bytes it holds as stored.
    const std::string& odmowaLiczby() const;
    std::string_view bajtyUszkodzone() const;
    // Asked by name where a damaged number must not stop the reader and takes part in no
    // amount (an index key's order, a row's number shown): 0 for it, else as jakoLiczba.
    double liczbaMimoUszkodzenia() const;

    // Strict accessors: a value of another type raises the runtime error.
    const std::string& tekst() const;
    // The same text without making a string of it.
    std::string_view widokTekstu() const;
    // Inline, as an expression over a walk reads a number for every field of every row; the
    // rest (a damaged number's refusal, another type's error) stays out of line.
    double liczba() const
    {
        if (auto p = std::get_if<double>(&v_)) [[likely]]
            return *p;
        nieLiczba();
    }
    bool logiczna() const;
    const jx::Data& data() const;
    const TablicaPtr& tablica() const;
    const ObiektPtr& obiekt() const;
    const BlokPtr& blok() const;

    // Lenient readers for table fields and options: the type's empty value when the
    // value is of another type (NIL reads as "", .F., empty date). A damaged stored number
    // is not of another type: jakoLiczba raises its refusal, as liczba does.
    std::string jakoTekst() const;
    // A number is never made up: NIL or a value of another type raises the runtime error
    // naming what it got, so no amount is computed from a value that is not there.
    double jakoLiczba() const;
    // Asked by name where none means 0 (a counter, an option with a default, an element not
    // filled in a non-money place): 0 for NIL or another type; a damaged number still refuses.
    double liczbaLubZero() const;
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
    // A text kept inside the value (see tekstPola). The string tekst() hands out is made at
    // its first call, possibly by several threads reading one shared value at once, so it
    // is published atomically; a copy of the value does not take it along.
    class TekstWewnetrzny {
    public:
        static constexpr std::size_t kPojemnosc = 63;
        explicit TekstWewnetrzny(std::string_view t);
        // Bytes still to be written (by tekstPola) and their number set.
        struct DoZapisu {};
        explicit TekstWewnetrzny(DoZapisu) {}
        char* doZapisu() { return reinterpret_cast<char*>(bajty_.znaki); }
        void ustawDlugosc(std::size_t n) { bajty_.dlugosc = static_cast<std::uint8_t>(n); }
        // Never throwing, as the value's other kinds: a vector of values then moves them
        // when it grows instead of copying. A move takes the string tekst() made along.
        TekstWewnetrzny(const TekstWewnetrzny& inny) noexcept : bajty_(inny.bajty_) {}
        TekstWewnetrzny(TekstWewnetrzny&& inny) noexcept
            : bajty_(inny.bajty_), napis_(inny.napis_.exchange(nullptr, std::memory_order_acq_rel))
        {
        }
        TekstWewnetrzny& operator=(const TekstWewnetrzny& inny) noexcept;
        TekstWewnetrzny& operator=(TekstWewnetrzny&& inny) noexcept;
        ~TekstWewnetrzny() { delete napis_.load(std::memory_order_acquire); }
        std::string_view widok() const { return {reinterpret_cast<const char*>(bajty_.znaki), bajty_.dlugosc}; }
        const std::string& napis() const;
        bool operator==(const TekstWewnetrzny& inny) const { return widok() == inny.widok(); }

    private:
        // One block of fixed size, copied whole (the unset bytes past the text with it,
        // which unsigned char may hold).
        struct Bajty {
            unsigned char znaki[kPojemnosc];
            std::uint8_t dlugosc;
        } bajty_;
        mutable std::atomic<std::string*> napis_{nullptr};
    };
    static constexpr std::size_t kWewnetrzny = 8; // the variant's index of TekstWewnetrzny
    explicit Wartosc(TekstWewnetrzny::DoZapisu d) : v_(std::in_place_index<kWewnetrzny>, d) {}

    // A damaged stored number: shared, as values are copied freely.
    struct Uszkodzenie {
        std::string odmowa, bajty;
    };
    struct LiczbaUszkodzona {
        std::shared_ptr<const Uszkodzenie> u;
        bool operator==(const LiczbaUszkodzona& inna) const { return u->bajty == inna.u->bajty; }
    };
    static constexpr std::size_t kUszkodzona = 9;
    // What liczba() raises for anything but a sound number.
    [[noreturn]] void nieLiczba() const;

    std::variant<std::monostate, std::string, double, bool, jx::Data, TablicaPtr, ObiektPtr, BlokPtr, TekstWewnetrzny,
                 LiczbaUszkodzona>
        v_;
};

static_assert(std::is_nothrow_move_constructible_v<Wartosc> && std::is_nothrow_move_assignable_v<Wartosc>);

// Inline, as a walk makes millions of these.
inline Wartosc::TekstWewnetrzny::TekstWewnetrzny(std::string_view t)
{
    char* znaki = doZapisu();
    bajty_.dlugosc = static_cast<std::uint8_t>(t.size());
    // 16 to 63 bytes (what tekstPola keeps here) as two overlapping blocks of fixed size,
    // which the compiler copies in registers.
    const char* z = t.data();
    const std::size_t n = t.size();
    if (n >= 32) {
        std::memcpy(znaki, z, 32);
        std::memcpy(znaki + n - 32, z + n - 32, 32);
    } else if (n >= 16) {
        std::memcpy(znaki, z, 16);
        std::memcpy(znaki + n - 16, z + n - 16, 16);
    } else {
        std::memcpy(znaki, z, n);
    }
}

inline Wartosc Wartosc::tekstPola(std::string_view t)
{
    Wartosc w;
    // Up to the string's own buffer a string costs nothing and tekst() stays a plain read.
    if (t.size() > 15 && t.size() <= TekstWewnetrzny::kPojemnosc)
        w.v_.emplace<TekstWewnetrzny>(t);
    else
        w.v_.emplace<std::string>(t);
    return w;
}

template <class Pisz, class Calosc> Wartosc Wartosc::tekstPola(Pisz&& pisz, Calosc&& calosc)
{
    Wartosc w{TekstWewnetrzny::DoZapisu{}};
    auto& t = *std::get_if<kWewnetrzny>(&w.v_);
    const std::size_t n = pisz(t.doZapisu(), TekstWewnetrzny::kPojemnosc);
    if (n > TekstWewnetrzny::kPojemnosc) {
        w.v_.template emplace<std::string>(calosc());
    } else if (n <= 15) {
        // A string holds it without allocating, and tekst() stays a plain read.
        std::string s(t.doZapisu(), n);
        w.v_.template emplace<std::string>(std::move(s));
    } else {
        t.ustawDlugosc(n);
    }
    return w;
}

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
// rowne and porownaj of two texts, on their bytes where they lie.
bool rowneTeksty(std::string_view a, std::string_view b, bool dokladnie);
int porownajTeksty(std::string_view a, std::string_view b);

} // namespace jx
