#include "Cache.h"

namespace jx {

Wartosc ACLONE(const Wartosc& w)
{
    if (!w.jestTablica()) return w;
    Tablica kopia;
    kopia.reserve(w.tablica()->size());
    for (const auto& e : *w.tablica())
        kopia.push_back(ACLONE(e));
    return Wartosc(std::move(kopia));
}

Cache::Cache(int sekundy, Zegar zegar) : czas_(sekundy), zegar_(std::move(zegar)) {}

std::chrono::steady_clock::time_point Cache::teraz() const
{
    return zegar_ ? zegar_() : std::chrono::steady_clock::now();
}

Wartosc Cache::getItem(const std::string& klucz)
{
    std::lock_guard lock(blokada_);
    const auto it = wpisy_.find(klucz);
    if (it == wpisy_.end()) return {};
    if (teraz() >= it->second.wazneDo) {
        wpisy_.erase(it);
        return {};
    }
    return ACLONE(it->second.wartosc);
}

void Cache::setItem(const std::string& klucz, const Wartosc& wartosc)
{
    std::lock_guard lock(blokada_);
    wpisy_[klucz] = {ACLONE(wartosc), teraz() + czas_};
}

void Cache::clearItem(const std::string& klucz)
{
    std::lock_guard lock(blokada_);
    wpisy_.erase(klucz);
}

void Cache::clear()
{
    std::lock_guard lock(blokada_);
    wpisy_.clear();
}

} // namespace jx
