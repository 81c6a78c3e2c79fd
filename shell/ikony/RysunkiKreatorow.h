#pragma once
// The pictures of the wizard-style windows' panels and the wizards' heading (first start,
// news, change history and update notice, backup reminder, year wizards), drawn by the
// program and written by a build tool as numbered PNG files into the program folder's
// Biblioteki/Grafika, where the windows take them from.

#include <QImage>

#include <string>
#include <vector>

namespace jx::shell {

// The picture numbers the wizard windows show.
const std::vector<int>& numeryRysunkowKreatorow();
// The picture of that number, 32 pixels square on a transparent ground; a null image for a
// number that is not a wizard's.
QImage rysunekKreatora(int numer);
// Writes every picture into the folder (made when missing); false when one cannot be written.
bool zapiszRysunkiKreatorow(const std::string& folder);

} // namespace jx::shell
