/*
 * Finds a code's description by scanning the pairs in order, passing over entries that are not
 * arrays of at least two elements.
 */
#include "Mapowanie.h"

namespace jx {

std::string Mapowanie::opis(const Wartosc& kod, const Wartosc& mapa)
{
    if (!mapa.jestTablica()) return {};
    for (const Wartosc& para : *mapa.tablica()) {
        if (!para.jestTablica() || para.tablica()->size() < 2) continue;
        const Wartosc& k = (*para.tablica())[0];
        // With a number on either side the types must match too, so text "1" does not find number
        // 1.
        const bool rowne = k.jestLiczba() || kod.jestLiczba()
                               ? k.liczbaLubZero() == kod.liczbaLubZero() && k.typ() == kod.typ()
                               : k.jakoTekst() == kod.jakoTekst();
        if (rowne) return (*para.tablica())[1].jakoTekst();
    }
    return {};
}

} // namespace jx
