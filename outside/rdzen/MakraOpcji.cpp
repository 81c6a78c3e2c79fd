/*
 * Reads and writes option switches named by text macros, each resolved afresh to a member of an
 * object held in a public variable. Reading and storing share the same parsing and lookup, so both
 * treat negation alike.
 */
#include "MakraOpcji.h"

#include "ZmiennePubliczne.h"

namespace jx {

namespace {

struct Makro {
    bool odwrotne = false;
    std::string obiekt;
    std::string pole;
};

Makro rozbierz(std::string makro)
{
    Makro m;
    if (!makro.empty() && makro.front() == '!') {
        m.odwrotne = true;
        makro.erase(0, 1);
    }
    const auto dwukropek = makro.find(':');
    // Without a colon both names stay empty, and the lookup then finds no object.
    if (dwukropek == std::string::npos) return m;
    m.obiekt = makro.substr(0, dwukropek);
    m.pole = makro.substr(dwukropek + 1);
    return m;
}

ObiektPtr obiekt(const Makro& m)
{
    if (m.obiekt.empty() || m.pole.empty() || !ZmiennePubliczne::istnieje(m.obiekt)) return nullptr;
    const Wartosc w = ZmiennePubliczne::pobierz(m.obiekt);
    return w.jestObiektem() ? w.obiekt() : nullptr;
}

} // namespace

Wartosc MakraOpcji::getValueFromMacro(const std::string& makro)
{
    const Makro m = rozbierz(makro);
    const ObiektPtr o = obiekt(m);
    const bool ustawione = o && !o->wyslij(m.pole, {}).pusta();
    // Inequality of two logicals flips the state when negated: a set switch read through "!" gives
    // false.
    return Wartosc(ustawione != m.odwrotne);
}

void MakraOpcji::materializeMacroValue(const std::string& makro, const Wartosc& wartosc)
{
    const Makro m = rozbierz(makro);
    const ObiektPtr o = obiekt(m);
    if (!o) return;
    const bool ustawic = wartosc.jakoLogiczna() != m.odwrotne;
    // Compares emptiness, not values, so a switch holding some other non-empty value is not
    // overwritten when it should be set.
    if (!o->wyslij(m.pole, {}).pusta() == ustawic) return;
    o->ustaw(m.pole, Wartosc(ustawic));
}

std::string MakraOpcji::getScopeFromMacro(const std::string& makro)
{
    return rozbierz(makro).obiekt == "oUstawieniaFirmy" ? "FIRMA" : "STATIC";
}

bool MakraOpcji::dostepne(const std::string& makro)
{
    return obiekt(rozbierz(makro)) != nullptr;
}

} // namespace jx
