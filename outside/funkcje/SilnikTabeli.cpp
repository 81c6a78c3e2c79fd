#include "SilnikTabeli.h"

#include "TabelaDbf.h"

#include <mutex>

namespace jx {

namespace {
std::mutex tWyborBlokada;
WyborSilnika& wyborSilnika()
{
    static WyborSilnika w;
    return w;
}
} // namespace

void ustawWyborSilnika(WyborSilnika wybor)
{
    std::lock_guard l(tWyborBlokada);
    wyborSilnika() = std::move(wybor);
}

std::shared_ptr<SilnikTabeli> otworzSilnikTabeli(const std::filesystem::path& plikDbf, TrybOtwarcia tryb)
{
    WyborSilnika wybor;
    {
        std::lock_guard l(tWyborBlokada);
        wybor = wyborSilnika();
    }
    if (wybor)
        if (auto s = wybor(plikDbf, tryb)) return s;
    auto tabela = TabelaDbf::otworz(plikDbf, tryb);
    TabelaDbf::powiadomONiezgodnosciach();
    return tabela;
}

} // namespace jx
