#pragma once
// Stands in for the counterparty editor's class methods of the counterparty-register library
// that the database repair calls: the rename of a short name in the dependent tables and the
// record of a counterparty's name and address data as of a date.

#include "Wartosc.h"

#include <functional>
#include <string>
#include <vector>

namespace jx {

class EdycjaKlienta {
public:
    // Every table that refers to the counterparty by its short name gets the new one; false
    // when the rename did not finish (the renaming code has told the user). The rename itself
    // belongs to the counterparty model, which the program's start installs here.
    static bool zmianaNazwySkroconejWZaleznychTabelach(const std::string& nowa, const std::string& stara);
    using ZmianaNazwy = std::function<bool(const std::string& nowa, const std::string& stara)>;
    static void ustawZmianeNazwy(ZmianaNazwy zmiana);

    // The counterparty's name and address data as of the date. The register keeps no
    // address history yet: the entries are kept for the process and can be read back.
    struct DaneAdresowe {
        std::string skrot;
        Data data;
        std::string nazwa, adres, kod, nip, nipKod, kraj, miasto;
    };
    static void zmianaDanychAdresowych(const DaneAdresowe& dane);
    static const std::vector<DaneAdresowe>& zapisaneDaneAdresowe();
    static void wyczyscDaneAdresowe();
};

} // namespace jx
