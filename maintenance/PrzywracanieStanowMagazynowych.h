#pragma once
// The warehouse stock rebuild: for every goods item of the year's TOWAR, the stock STAN and
// the weighted average price CENA_WAZ are built again from the year's document items, and
// on the way the weighted price in force is written into the items of issues and of their
// corrections (0 into invoices that do not move the stock). The functional menu calls it
// by name: PRZYWRACANIESTANOWMAGAZYNOWYCH().

#include "Wartosc.h"

#include <filesystem>
#include <string>

namespace jx {

inline constexpr const char* TYTUL_PRZYWRACANIA_STANOW = "Przywracanie stanów magazynowych na podstawie dokumentów";

// True when the rebuild ran to its end; false when the right was refused, the user said no
// or (network version) another workstation holds the section of the title.
bool PRZYWRACANIESTANOWMAGAZYNOWYCH();

// Writes an item's weighted price CENA_WAZ into the current row under the forced lock; a failed
// write is told to the user naming the goods.
void PrzywracanieStanowMagazynowychReplace(const std::string& magazyn, const std::string& indeks, double cena);

// At the start: a rebuild a killed run left half-way (with a table in files each goods is
// written under the marker "PrzywracanieStanow.jrn") has the goods it was writing taken back
// where each row proves it, and the user is told what was taken back and that the run is to be
// made again; a marker it cannot act on is told and set aside. True when there was a marker.
bool dokonczPrzerwanePrzywracanieStanow();
std::filesystem::path plikZnacznikaPrzywracaniaStanow();

// Before TOWAR or OBROTYT moves between its files and the server: a rebuild a killed run left
// is taken back first (in the rebuild's section); "" when nothing of it waits, else why the
// move is refused (the marker stays, named). Registered with the moves by the registration below.
std::string przedPrzeniesieniemTabeliStanow(const std::string& tabela);

void zarejestrujPrzywracanieStanowMagazynowych();

} // namespace jx
