#pragma once
// The register column codes of the lump-sum rate columns, as booking accounts hold them
// in KONTA.KSIEGA.

namespace jx::podstawy {

// Rate column 1 to 9 (or 10 for the list's tenth entry) -> the column code: 10 gives 5,
// other values from 5 up move one on (code 5 belongs to no rate column), lower ones stay.
double STAWKARYCZALTUCOMBODOBAZA(double pozycja);

} // namespace jx::podstawy
