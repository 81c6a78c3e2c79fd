#pragma once
// Dates kept as text in the framework's settings files. They are written in one fixed
// form, "YYYY-MM-DD", so that a change of the user's date separator cannot make them
// unreadable; texts written earlier in the day-month-year form read under any separator.

#include "Data.h"

#include <string>

namespace jx::shell {

// The empty date for an empty or unreadable text.
Data odczytajDateUstawien(const std::string& tekst);
// "" for the empty date.
std::string zapisDatyUstawien(const Data& data);

} // namespace jx::shell
