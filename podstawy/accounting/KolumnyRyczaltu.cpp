#include "accounting/KolumnyRyczaltu.h"

namespace jx::podstawy {

double STAWKARYCZALTUCOMBODOBAZA(double pozycja)
{
    if (pozycja == 10) return 5;
    if (pozycja >= 5) return pozycja + 1;
    return pozycja;
}

} // namespace jx::podstawy
