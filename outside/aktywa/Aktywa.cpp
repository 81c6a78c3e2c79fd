#include "Aktywa.h"

#include "ZmiennePubliczne.h"

#include <mutex>

namespace jx {

namespace {

struct Stan {
    std::mutex blokada;
    std::vector<aktywa::WywolanieBilansu> wywolania;
    bool biblioteka = false; // set only by the tests of the callers
    bool wynik = false;
};

Stan& stan()
{
    static Stan s;
    return s;
}

} // namespace

bool BILANSOTWARCIASRODKOWTRWALYCH(bool argument)
{
    aktywa::WywolanieBilansu w;
    w.argument = argument;
    w.rokKsiegowy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    w.katalogDanych = ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst();
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.wywolania.push_back(std::move(w));
    return s.biblioteka && s.wynik;
}

bool jestBibliotekaSrodkowTrwalych()
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    return s.biblioteka;
}

namespace aktywa {

const std::vector<WywolanieBilansu>& wywolaniaBilansu() { return stan().wywolania; }

void ustawWynikBilansu(bool wynik)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.biblioteka = true;
    s.wynik = wynik;
}

void resetuj()
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.wywolania.clear();
    s.biblioteka = false;
    s.wynik = false;
}

} // namespace aktywa
} // namespace jx
