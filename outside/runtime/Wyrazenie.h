#pragma once
// Conditions, macros, column blocks and index keys kept as text are compiled once into a
// tree and evaluated many times. The language reaches only values, fields of the work
// areas (through DostepDoPol), public variables, the registered functions and the
// registered classes; values are bound as parameters, never pasted into the text.

#include "BladWykonania.h"
#include "Wartosc.h"

#include <memory>
#include <string>
#include <vector>

namespace jx {

namespace wyrazenia {
class Wezel;
}

// A text that does not parse: the position (in characters, from 1) and the token there.
class BladSkladni : public BladWykonania {
public:
    BladSkladni(const std::string& tekst, std::size_t pozycja, std::string token)
        : BladWykonania(tekst), pozycja_(pozycja), token_(std::move(token))
    {
    }
    std::size_t pozycja() const { return pozycja_; }
    const std::string& token() const { return token_; }

private:
    std::size_t pozycja_;
    std::string token_;
};

class Wyrazenie {
public:
    // Parses the text; names in `parametry` are bound by position to the arguments of
    // oblicz(argumenty) and are looked up before fields and variables.
    // A syntax error throws BladSkladni.
    static std::shared_ptr<const Wyrazenie> kompiluj(const std::string& tekst,
                                                     const std::vector<std::string>& parametry = {});

    // A text that is itself a block literal gives a block value.
    Wartosc oblicz() const;
    Wartosc oblicz(Argumenty argumenty) const;

    const std::string& tekst() const { return tekst_; }

    Wyrazenie(std::string tekst, std::shared_ptr<const wyrazenia::Wezel> korzen, std::size_t liczbaParametrow);
    ~Wyrazenie();

private:
    std::string tekst_;
    std::shared_ptr<const wyrazenia::Wezel> korzen_;
    std::size_t liczbaParametrow_;
};

using WyrazeniePtr = std::shared_ptr<const Wyrazenie>;

// A code block from text: "{|a, b| ...}" gives that block; any other expression gives a
// block without parameters that evaluates it. A syntax error throws BladSkladni.
BlokPtr kompilujBlok(const std::string& tekst);

} // namespace jx
