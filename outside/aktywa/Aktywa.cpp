#include "Aktywa.h"

#include "ZmiennePubliczne.h"

#include <mutex>

namespace jx {

namespace {

struct Stan {
    std::mutex blokada;
    std::vector<aktywa::WywolanieBilansu> wywolania;
    bool wynik = true;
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
    return s.wynik;
}

namespace aktywa {

const std::vector<WywolanieBilansu>& wywolaniaBilansu() { return stan().wywolania; }

void ustawWynikBilansu(bool wynik)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.wynik = wynik;
}

void resetuj()
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.wywolania.clear();
    s.wynik = true;
}

} // namespace aktywa
} // namespace jx
