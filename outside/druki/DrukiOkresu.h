#pragma once
// Stands in for the printed documents of the period closing: the internal proofs of a month
// and an official receipt (UPO). Both print through the print layer (drukujDokumentPdf), so
// while the print-to-PDF publics are set they go silently into the period's folder.

#include "Wartosc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jx {

// DRUKUJDOWODWEWNETRZNY(window, record numbers): the internal proofs of the selected work
// area (DW) with those record numbers, each with the posted documents (DZIENNIK of the
// accounting year) that carry its number ("DW 7/03/2025" or "Dowód wewnętrzny nr
// 7/03/2025"), their amounts and the proof's sum. The DW area's position is kept. The full
// name of the PDF written; empty when none was.
std::string DRUKUJDOWODWEWNETRZNY(const Wartosc& okno, const std::vector<std::uint32_t>& rekordy);

// The number of a proof as the documents carry it: "7/03/2025", "7/2025" when numbered yearly.
std::string numerDowoduWewnetrznego(int rok, int miesiac, int numer);

// DRUKUJUPO(receipt XML, document name): the official receipt with its reference number, the
// date of receipt and the rest of its elements. A text that is no receipt XML prints nothing
// (empty name).
std::string DRUKUJUPO(const std::string& xml, const std::string& nazwaDokumentu);

} // namespace jx
