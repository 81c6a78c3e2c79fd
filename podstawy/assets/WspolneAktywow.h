#pragma once
// Small helpers shared by the fixed-asset sources: the public variables they read and the
// fields of a work area's current row.

#include "Data.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Wartosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace jx::podstawy::aktywa {

inline int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}
inline int miesiacKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero());
}
inline std::string katalogKorzenia()
{
    return ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
}

// A number zero-padded to the width (more digits are kept whole).
inline std::string zZerami(long long n, int szerokosc)
{
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", szerokosc, n);
    return b;
}

// The month key "yyyymm".
inline std::string kluczMiesiaca(int rok, int miesiac)
{
    return zZerami(rok, 4) + zZerami(miesiac, 2);
}

// The first year whose change documents count for an asset: the year of its purchase, 2000
// without one.
inline int pierwszyRokDokumentow(const Data& zakupu)
{
    return zakupu.pusta() ? 2000 : zakupu.rok();
}

// A field of the area's current row; NIL when the table has no such column.
inline Wartosc pole(const ObszarRoboczy& o, const char* nazwa)
{
    return o.maPole(nazwa) ? o.pole(nazwa) : Wartosc();
}

// The selected work area, or nullptr when none is open there.
inline ObszarRoboczy* wybranyObszar()
{
    return PulaZbiorow::biezaca().wybrany();
}

// The twelve month names (MiesiacE), "Styczeń" first; the built-in names when the public is
// not set.
std::string nazwaMiesiaca(int miesiac);

// "Marzec 2024".
inline std::string tekstMiesiaca(int rok, int miesiac)
{
    return nazwaMiesiaca(miesiac) + " " + std::to_string(rok);
}

// The company's suspension flags of a year (index 1..12), its company loaded once for them
// when it is not the current year's; nullopt when the year has no folder.
std::optional<std::array<bool, 13>> zawieszeniaRoku(int rok);

} // namespace jx::podstawy::aktywa
