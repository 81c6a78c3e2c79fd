#pragma once
// The nodes of a compiled expression tree. Internal to the runtime: the compiler builds
// them, Wyrazenie and compiled blocks evaluate them.

#include "DostepDoPol.h"
#include "FunkcjeWyrazen.h"
#include "Wartosc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jx::wyrazenia {

// The parameters of one block call (or of the expression itself), linked to the frames of
// the blocks around it.
struct Ramka {
    Wartosc* wartosci = nullptr;
    std::size_t ile = 0;
    const Ramka* wyzej = nullptr;
};

class Wezel;
using WezelPtr = std::shared_ptr<const Wezel>;

class Wezel {
public:
    virtual ~Wezel() = default;
    // The value, either held by the node (a literal, a parameter) or written into `bufor`.
    virtual const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const = 0;
    // The same evaluation, once, for a caller that works on numbers: nullptr with the number
    // in `liczba` when the node has one at hand, else the value as oblicz gives it (which may
    // be a number too). Arithmetic and comparisons pass numbers so, without a value per step.
    virtual const Wartosc* obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const
    {
        const Wartosc& w = oblicz(ramka, bufor);
        if (!w.jestLiczba()) return &w;
        liczba = w.liczba();
        return nullptr;
    }
    // The same for a caller that works on texts: nullptr with a view of the text in `tekst`
    // when the value is one, else the value as oblicz gives it. The view lies in `bufor`, in a
    // value the tree holds or in the parameter frame, and is read before anything else is
    // evaluated.
    virtual const Wartosc* obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const
    {
        const Wartosc& w = oblicz(ramka, bufor);
        if (!w.jestTekstem()) return &w;
        tekst = w.widokTekstu();
        return nullptr;
    }
    // The same for LEN: nullptr with the text's length in characters when the value is a
    // text, else the value as oblicz gives it.
    virtual const Wartosc* obliczDlugosc(const Ramka* ramka, Wartosc& bufor, std::size_t& dlugosc) const;
    // Whether the node's value is a text whenever it is not an error, so that a comparison
    // asks it for a view (obliczTekst) rather than a number.
    virtual bool dajeTekst() const { return false; }
    virtual bool przypisywalny() const { return false; }
    virtual void przypisz(const Ramka* ramka, const Wartosc& wartosc) const;
    virtual bool jestStala() const { return false; }
    virtual bool jestBlokiem() const { return false; }

    // Depth of the subtree; the compiler bounds it so that evaluation cannot exhaust the stack.
    int glebokosc() const { return glebokosc_; }

protected:
    void dziecko(const WezelPtr& w)
    {
        if (w && w->glebokosc_ + 1 > glebokosc_) glebokosc_ = w->glebokosc_ + 1;
    }

private:
    int glebokosc_ = 1;
};

class Stala : public Wezel {
public:
    explicit Stala(Wartosc w) : wartosc_(std::move(w)) {}
    const Wartosc& oblicz(const Ramka*, Wartosc&) const override { return wartosc_; }
    const Wartosc* obliczLiczbe(const Ramka*, Wartosc&, double& liczba) const override
    {
        if (!wartosc_.jestLiczba()) return &wartosc_;
        liczba = wartosc_.liczba();
        return nullptr;
    }
    const Wartosc* obliczTekst(const Ramka*, Wartosc&, std::string_view& tekst) const override
    {
        if (!wartosc_.jestTekstem()) return &wartosc_;
        tekst = wartosc_.widokTekstu();
        return nullptr;
    }
    bool dajeTekst() const override { return wartosc_.jestTekstem(); }
    bool jestStala() const override { return true; }
    const Wartosc& wartosc() const { return wartosc_; }

private:
    Wartosc wartosc_;
};

class Parametr : public Wezel {
public:
    Parametr(int poziom, std::size_t indeks) : poziom_(poziom), indeks_(indeks) {}
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    bool przypisywalny() const override { return true; }
    void przypisz(const Ramka* ramka, const Wartosc& wartosc) const override;

private:
    const Ramka* ramkaParametru(const Ramka* ramka) const;
    int poziom_;
    std::size_t indeks_;
};

// The position of a field in a work area, remembered per (thread, field access, area,
// generation): a hit costs the comparisons, a miss asks the database layer once. Each thread
// keeps its own entries (a small table indexed by the node's number, which no other node
// gets), because each thread's areas count their generations apart; so nothing is shared
// between threads evaluating one compiled text.
class PamiecPola {
public:
    PamiecPola();
    int pozycja(const DostepDoPol& dostep, int obszar, std::string_view nazwa) const;

private:
    std::uint64_t numer_;
};

// A bare name: a field of the current work area, else a public variable.
class PoleLubZmienna : public Wezel {
public:
    explicit PoleLubZmienna(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    const Wartosc* obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const override;
    const Wartosc* obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const override;
    bool przypisywalny() const override { return true; }
    void przypisz(const Ramka* ramka, const Wartosc& wartosc) const override;

private:
    std::string nazwa_;
    PamiecPola pamiec_;
};

// FIELD->X (empty alias: the current work area) and ALIAS->X.
class PoleObszaru : public Wezel {
public:
    PoleObszaru(std::string alias, std::string nazwa) : alias_(std::move(alias)), nazwa_(std::move(nazwa)) {}
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    bool przypisywalny() const override { return true; }
    void przypisz(const Ramka* ramka, const Wartosc& wartosc) const override;

private:
    // The area and the field's position; raises the runtime error when either is missing.
    std::pair<int, int> znajdz(DostepDoPol*& dostep) const;
    std::string alias_;
    std::string nazwa_;
    PamiecPola pamiec_;
};

// M->x and MEMVAR->x: a public variable.
class ZmiennaPamieci : public Wezel {
public:
    explicit ZmiennaPamieci(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    bool przypisywalny() const override { return true; }
    void przypisz(const Ramka* ramka, const Wartosc& wartosc) const override;

private:
    std::string nazwa_;
};

// a, b, c: each in turn, the value of the last.
class Lista : public Wezel {
public:
    explicit Lista(std::vector<WezelPtr> elementy);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    std::vector<WezelPtr> elementy_;
};

class Logiczne : public Wezel {
public:
    enum class Rodzaj { I, Lub };
    Logiczne(Rodzaj r, WezelPtr l, WezelPtr p);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    Rodzaj rodzaj_;
    WezelPtr lewy_, prawy_;
};

class Negacja : public Wezel {
public:
    explicit Negacja(WezelPtr w);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    WezelPtr w_;
};

enum class Relacja { Rowne, Dokladnie, Rozne, Mniejsze, MniejszeRowne, Wieksze, WiekszeRowne, Zawiera };

class Porownanie : public Wezel {
public:
    Porownanie(Relacja r, WezelPtr l, WezelPtr p, bool kopiujLewy);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    const Wartosc& porownajZTekstem(const Ramka* ramka, std::string_view lewy) const;
    Relacja relacja_;
    WezelPtr lewy_, prawy_;
    bool kopiujLewy_;
    bool prawaStala_ = false; // as in Dzialanie
    double prawa_ = 0;
    // A text on one side (the left one gives texts, or the right one is a text literal): the
    // left side is asked for a view, and two texts are compared where they lie.
    bool tekstowe_ = false;
    // A text literal on the right, its view read once here (the node holds the literal).
    bool prawyTekstStaly_ = false;
    std::string_view prawyTekst_;
};

using OperatorDwuargumentowy = Wartosc (*)(const Wartosc&, const Wartosc&);

// The operators worked out on two numbers without values: + - * / (the others go through
// their function whatever the operands).
enum class DzialanieLiczb { Dodaj, Odejmij, Pomnoz, Podziel, Inne };
DzialanieLiczb dzialanieLiczb(OperatorDwuargumentowy op);

class Dzialanie : public Wezel {
public:
    // kopiujLewy: the right side assigns to a parameter, so the left value must be taken first.
    Dzialanie(OperatorDwuargumentowy op, WezelPtr l, WezelPtr p, bool kopiujLewy);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    const Wartosc* obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const override;

private:
    const Wartosc* zWartosciaZLewej(const Ramka* ramka, const Wartosc* l, Wartosc& bufor, double& liczba) const;
    OperatorDwuargumentowy op_;
    DzialanieLiczb liczbowe_;
    WezelPtr lewy_, prawy_;
    bool kopiujLewy_;
    // A right operand that is a number literal, read once here (x * 2, y - 10).
    bool prawaStala_ = false;
    double prawa_ = 0;
};

// A chain of arithmetic of one level, a op b op c ..., evaluated left to right in a loop:
// the same values as nested nodes, with no recursion per operator.
class LancuchDzialan : public Wezel {
public:
    struct Krok {
        OperatorDwuargumentowy op;
        WezelPtr prawy;
        bool kopiujLewy; // as in Dzialanie
        DzialanieLiczb liczbowe = DzialanieLiczb::Inne;
    };
    LancuchDzialan(WezelPtr pierwszy, std::vector<Krok> kroki);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    const Wartosc* obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const override;

private:
    WezelPtr pierwszy_;
    std::vector<Krok> kroki_;
};

// a .AND. b .AND. c ... (or .OR.): evaluated left to right until one operand decides.
class LancuchLogiczny : public Wezel {
public:
    LancuchLogiczny(Logiczne::Rodzaj r, std::vector<WezelPtr> skladniki);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    Logiczne::Rodzaj rodzaj_;
    std::vector<WezelPtr> skladniki_;
};

class ZnakJednoargumentowy : public Wezel {
public:
    ZnakJednoargumentowy(bool minus, WezelPtr w);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    bool minus_;
    WezelPtr w_;
};

class Iif : public Wezel {
public:
    Iif(WezelPtr warunek, WezelPtr tak, WezelPtr nie);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    const Wartosc* obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const override;

private:
    WezelPtr warunek_, tak_, nie_;
};

// Arguments are evaluated into one contiguous run, as the called function reads them.
class Argumentowy : public Wezel {
protected:
    explicit Argumentowy(std::vector<WezelPtr> argumenty);
    template <class F> Wartosc zArgumentami(const Ramka* ramka, F&& f) const;
    std::vector<WezelPtr> argumenty_;
};

class Wywolanie : public Argumentowy {
public:
    Wywolanie(FunkcjaWyrazenia f, std::vector<WezelPtr> argumenty);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    FunkcjaWyrazenia f_;
};

// The functions of the registry that the evaluator also works out on a text where it lies,
// when the name still has its own function (one registered over it is called as any other).
enum class FunkcjaTekstowa { Inna, Len, Alltrim, Rtrim, Ltrim, Upper, Lower, Left, Right, Substr };
FunkcjaTekstowa funkcjaTekstowa(FunkcjaWyrazenia f);

// LEN, ALLTRIM, RTRIM, TRIM, LTRIM, UPPER and LOWER of one argument: a text argument is
// worked on as a view of its bytes, passed on to the node above as a view or a number, with
// no value made between them; any other argument goes to the function itself, which gives
// its result or its message.
class FunkcjaTekstu : public Wezel {
public:
    static bool pasuje(FunkcjaTekstowa rodzaj, std::size_t argumentow);
    FunkcjaTekstu(FunkcjaTekstowa rodzaj, FunkcjaWyrazenia f, WezelPtr argument);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    const Wartosc* obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const override;
    const Wartosc* obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const override;
    const Wartosc* obliczDlugosc(const Ramka* ramka, Wartosc& bufor, std::size_t& dlugosc) const override;
    bool dajeTekst() const override { return rodzaj_ != FunkcjaTekstowa::Len; }

private:
    // The function itself on the argument's value, its result in bufor.
    const Wartosc* wywolaj(const Wartosc& argument, Wartosc& bufor) const;
    FunkcjaTekstowa rodzaj_;
    FunkcjaWyrazenia f_;
    WezelPtr argument_;
};

// LEFT(t, n), RIGHT(t, n) and SUBSTR(t, start[, n]): of a text and numbers, a part of the
// text's bytes, passed on to the node above as a view; anything else goes to the function
// itself with the values, which gives its result or its message. Made only where no argument
// assigns to a parameter, whose text the view may lie in.
class CzescTekstu : public Wezel {
public:
    static bool pasuje(FunkcjaTekstowa rodzaj, std::size_t argumentow);
    CzescTekstu(FunkcjaTekstowa rodzaj, FunkcjaWyrazenia f, std::vector<WezelPtr> argumenty);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    const Wartosc* obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const override;
    bool dajeTekst() const override { return true; }

private:
    struct Liczba {
        WezelPtr wezel;
        bool stala = false; // a number literal, read once here
        double wartosc = 0;
    };
    // What the function gives of t for the numbers after it (one for LEFT and RIGHT, one or
    // two for SUBSTR).
    std::string_view czesc(std::string_view t, const int* n) const;
    FunkcjaTekstowa rodzaj_;
    FunkcjaWyrazenia f_;
    WezelPtr tekst_;
    std::vector<Liczba> liczby_;
    bool stale_ = false; // every number a literal within the bounds, their whole numbers here
    std::array<int, 2> stalych_{};
};

// A name not registered as a function when compiled: a function registered later, else
// the class object of a registered class, else the runtime error.
class WywolanieNazwy : public Argumentowy {
public:
    WywolanieNazwy(std::string nazwa, std::vector<WezelPtr> argumenty);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    std::string nazwa_;
};

// obj:metoda(args) and obj:pole; obj:pole := x sets the member.
class Komunikat : public Argumentowy {
public:
    Komunikat(WezelPtr obiekt, std::string nazwa, std::vector<WezelPtr> argumenty, bool wywolanie);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    bool przypisywalny() const override { return !wywolanie_; }
    void przypisz(const Ramka* ramka, const Wartosc& wartosc) const override;

private:
    Obiekt& odbiorca(const Wartosc& w) const;
    WezelPtr obiekt_;
    std::string nazwa_;
    bool wywolanie_;
};

class Indeks : public Wezel {
public:
    Indeks(WezelPtr tablica, WezelPtr indeks);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    bool przypisywalny() const override { return true; }
    void przypisz(const Ramka* ramka, const Wartosc& wartosc) const override;

private:
    Wartosc& element(const Ramka* ramka, Wartosc& tablica) const;
    WezelPtr tablica_, indeks_;
};

class TablicaLiteral : public Argumentowy {
public:
    explicit TablicaLiteral(std::vector<WezelPtr> elementy);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
};

// {|a, b| ...}: evaluates to a block value; `przechwytuje` when the body reads the
// parameters of the blocks around it, which the block then keeps.
class BlokLiteral : public Wezel {
public:
    BlokLiteral(WezelPtr cialo, std::size_t liczbaParametrow, bool przechwytuje);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;
    bool jestBlokiem() const override { return true; }

private:
    WezelPtr cialo_;
    std::size_t liczbaParametrow_;
    bool przechwytuje_;
};

class Przypisanie : public Wezel {
public:
    Przypisanie(WezelPtr cel, WezelPtr wartosc);
    const Wartosc& oblicz(const Ramka* ramka, Wartosc& bufor) const override;

private:
    WezelPtr cel_, wartosc_;
};

// Evaluates a tree with its own parameter frame; shared by Wyrazenie and compiled blocks.
// `wyzej` is the frame chain kept by a block, nullptr for a top-level expression.
Wartosc wykonaj(const Wezel& korzen, std::size_t liczbaParametrow, Argumenty argumenty, const Ramka* wyzej);

// The compiler: text to tree. Throws BladSkladni.
WezelPtr kompilujTekst(const std::string& tekst, const std::vector<std::string>& parametry);

} // namespace jx::wyrazenia
