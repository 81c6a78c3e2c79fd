/*
 * Holds the one installed opener of tables and turns both a missing opener and a null result into
 * BladWykonania, so callers of otworzZbior get a non-null table.
 */
#include "OtwieranieZbiorow.h"

#include "BladWykonania.h"

#include <mutex>

namespace jx {

namespace {
std::mutex blokada;
OtwieraczZbiorow otwieraczZbiorow;
} // namespace

void ustawOtwieraczZbiorow(OtwieraczZbiorow otwieracz)
{
    std::lock_guard lock(blokada);
    otwieraczZbiorow = std::move(otwieracz);
}

std::shared_ptr<ZbiorRekordow> otworzZbior(const std::string& tabela)
{
    OtwieraczZbiorow o;
    {
        // Only the copy is made under the lock; the opener runs outside it.
        std::lock_guard lock(blokada);
        o = otwieraczZbiorow;
    }
    std::shared_ptr<ZbiorRekordow> zbior = o ? o(tabela) : nullptr;
    if (!zbior) throw BladWykonania("Nie można otworzyć zbioru " + tabela);
    return zbior;
}

} // namespace jx
