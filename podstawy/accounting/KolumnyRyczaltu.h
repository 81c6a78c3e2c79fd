#pragma once
// The lump-sum rates of a year (ROK: STAWKAR1..9 and their sum columns SUMAR1..9) and the
// two numbers that stand for a rate: the slot stored on records (KSIEGA of documents and
// accounts, 1 to 10, 5 being none of the nine rates) and the position in the drop-down
// fields (1 to 9 the rate columns, 10 the place after them that stands for slot 5).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx::podstawy {

// Fills stawki with nine rates (zeros first) of the year's ROK row (another table's current
// record when tabela names one, through KONTEKSTZBIORU) and gives the count of rates that
// are not 0. A company without the lump-sum register (Ryczalt, nor the register kept for
// private rental) gets nine zeros and 0. The caller's work area stays selected.
int POBIERZSTAWKI(std::vector<double>& stawki, const std::string& tabela = "", std::optional<int> rok = std::nullopt);

// {STAWKAR1, value}, {SUMAR1, value} ... {SUMAR9, value} of the accounting year's ROK row;
// empty when the year has none. Read whatever the form of taxation.
std::vector<std::pair<std::string, double>> POBIERZSTRUKTURERYCZALTU();

// Slot -> position: 1 to 4 stay, 6 to 10 give 5 to 9, slot 5 and slots outside 1 to 10
// give 10.
double STAWKARYCZALTUBAZADOCOMBO(double slot);
// Position -> slot: 10 gives 5, other values from 5 up move one on, lower ones stay.
double STAWKARYCZALTUCOMBODOBAZA(double pozycja);

// The rate of a slot with one decimal and "%" ("8.5%"); "" for slot 5 and positions beyond
// the rates. An empty (or missing) rates array is filled with POBIERZSTAWKI first, so a
// caller formatting many rows hands in its own and ROK is read once.
std::string STAWKARYCZALTUFORMATUJ(double slot, std::vector<double>* stawki = nullptr);
// The position of the first rate column holding the rate; 5 when none does. The rates
// array is filled as above.
int OKRESLSTAWKERYCZALTUCOMBO(double stawka, std::vector<double>* stawki = nullptr);

// The six functions by name, for stored expressions and other modules. An array passed
// as the rates argument is filled in place, as the caller's variable would be.
void zarejestrujFunkcjeRyczaltu();

} // namespace jx::podstawy
