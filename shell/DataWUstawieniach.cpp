#include "DataWUstawieniach.h"

#include "Tekst.h"

namespace jx::shell {

Data odczytajDateUstawien(const std::string& tekst)
{
    const std::string t = ALLTRIM(tekst);
    if (t.empty()) return {};
    if (const Data iso = Data::zIso(t); !iso.pusta()) return iso;
    // CTOD takes any non-digit between day, month and year.
    return CTOD(t);
}

std::string zapisDatyUstawien(const Data& data)
{
    return data.iso();
}

} // namespace jx::shell
