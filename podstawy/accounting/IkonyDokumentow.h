#pragma once
// The pictures that document browsers show in front of an accounting-document row, as
// numbered icons of the program's icon library: the e-invoice (140), the offline e-invoice
// (142), the paper clip of attachments (166) and the e-invoice with a paper clip (186).
// The build writes them into the program folder's Biblioteki/Grafika.

#include <QImage>

#include <array>
#include <string>

namespace jx::podstawy {

inline constexpr std::array<int, 4> NUMERY_IKON_DOKUMENTOW = {140, 142, 166, 186};

// The picture of that number; a null image for a number that is no document icon.
QImage rysunekIkonyDokumentu(int numer);
// Writes every document icon as "<number>.png" into the folder (made when missing);
// false when one cannot be written.
bool zapiszIkonyDokumentow(const std::string& katalog);

} // namespace jx::podstawy
