/*
 * Compiles text into an immutable node tree and evaluates it through wykonaj with no enclosing
 * frame, either as a reusable expression or as a block.
 */
#include "Wyrazenie.h"

#include "WezlyWyrazenia.h"

namespace jx {

Wyrazenie::Wyrazenie(std::string tekst, std::shared_ptr<const wyrazenia::Wezel> korzen, std::size_t liczbaParametrow)
    : tekst_(std::move(tekst)), korzen_(std::move(korzen)), liczbaParametrow_(liczbaParametrow)
{
}

Wyrazenie::~Wyrazenie() = default;

std::shared_ptr<const Wyrazenie> Wyrazenie::kompiluj(const std::string& tekst,
                                                     const std::vector<std::string>& parametry)
{
    // A syntax error throws before any object exists; the count comes from the same list the names
    // were compiled against.
    return std::make_shared<const Wyrazenie>(tekst, wyrazenia::kompilujTekst(tekst, parametry), parametry.size());
}

Wartosc Wyrazenie::oblicz() const
{
    return wyrazenia::wykonaj(*korzen_, liczbaParametrow_, {}, nullptr);
}

Wartosc Wyrazenie::oblicz(Argumenty argumenty) const
{
    return wyrazenia::wykonaj(*korzen_, liczbaParametrow_, argumenty, nullptr);
}

BlokPtr kompilujBlok(const std::string& tekst)
{
    auto korzen = wyrazenia::kompilujTekst(tekst, {});
    // Evaluating a block literal such as {|a| a + 1} yields the block without running its body.
    if (korzen->jestBlokiem()) return wyrazenia::wykonaj(*korzen, 0, {}, nullptr).blok();
    // Any other expression becomes a block without parameters around it.
    return blokZ([korzen](Argumenty) { return wyrazenia::wykonaj(*korzen, 0, {}, nullptr); });
}

} // namespace jx
