#pragma once
// Working days: the Polish public holidays of any year and the move of a date to the next
// working day, and the day of the month that follows a given month (due dates of taxes).

#include "Data.h"

#include <vector>

namespace jx {

// Easter Sunday of the year (Gregorian calendar).
Data WIELKANOC(int rok);
// The public holidays (days free from work) of the year, in calendar order.
std::vector<Data> swietaPanstwowe(int rok);
bool jestSwietem(const Data& data);
// Neither a Saturday, a Sunday nor a public holiday.
bool jestDniemRoboczym(const Data& data);
// DZIENROBOCZY: the date itself when it is a working day, else the next working day after
// it. An empty date stays empty.
Data DZIENROBOCZY(const Data& data);
// NTYDZIENNASTEPNEGOMIESIACA: the given day of the month after the given year and month
// (December gives January of the next year). A day beyond that month's length gives its
// last day; a day below 1 the first.
Data NTYDZIENNASTEPNEGOMIESIACA(int rok, int miesiac, int dzien);

} // namespace jx
