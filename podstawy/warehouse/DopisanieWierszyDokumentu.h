#pragma once
// Rows of one warehouse document (the lines of a new correcting document in OBROTYT, the
// further parties in OBROTYP) appended whole or not at all.
//
// A table on the SQL server takes them in one transaction. A table in files takes them under
// a marker written first (ZnacznikZmiany, kind "DopisywaniePozycji"): the table, the
// document, the table's record count before the first row and, for each row, a print of its
// bytes outside the long texts. The next start, or the next append, finds the marker and
// looks only at the records past that count: when every row stands under the document it
// keeps them, else it takes back the rows whose print it finds (and the blank record of an
// append cut short) and says so. One append at a time on all workstations (a network
// section), so one marker serves them all.

#include "warehouse/KorektyMagazynu.h"

#include "Wartosc.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace jx::podstawy {

// The columns of one row (the document's key columns are written from its key).
using WierszDokumentu = std::vector<std::pair<std::string, Wartosc>>;

struct WynikDopisania {
    bool udane = true;
    std::string blad; // why nothing was written
};

class DopisanieWierszyDokumentu {
public:
    // The rows appended to `tabela` ("OBROTYT" or "OBROTYP") of the key's year, each under the
    // key. The rows are made by `wiersze` once an append cut short before is settled, so what
    // it reads holds no row of it. With tylkoDoPustego a document that already has rows there
    // gets none (the answer names it). Shows no message of its own (but for what it takes back
    // of an append cut short).
    static WynikDopisania dopisz(const std::string& tabela, const KluczMagazynowy& klucz,
                                 const std::function<std::vector<WierszDokumentu>()>& wiersze, bool tylkoDoPustego);

    // At the start: finishes or takes back an append a killed run left and tells the user what
    // it changed; a marker it cannot act on is told and left. True when there was a marker.
    static bool dokonczPrzerwane();

    static std::filesystem::path plikZnacznika();

    // How long an append waits for another workstation's append of many rows (a long
    // correction on a busy server) before it names that program and gives up.
    static inline std::chrono::milliseconds czekanieNaDopisywanie{std::chrono::minutes(2)};

    // Makes a move of OBROTYT or OBROTYP between its files and the server settle a waiting
    // append first (SqlManager), so that its marker never names rows the files no longer hold.
    static void zarejestruj();
};

} // namespace jx::podstawy
