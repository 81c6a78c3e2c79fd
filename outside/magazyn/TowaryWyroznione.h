#pragma once
// Stands in for the warehouse module's catalogue of special goods items: the goods item
// (warehouse code, index) that stands for a kind of entry such as an advance payment
// ("Zaliczka"), as the module's own settings define it; none defined: both empty.
//
// By name: KartotekaTowarowSpecjalnych():pobierz(kind, flag) -> {warehouse, index}.

#include <string>
#include <utility>

namespace jx {

class KartotekaTowarowSpecjalnych {
public:
    static std::pair<std::string, std::string> pobierz(const std::string& rodzaj);
    // Defines the item of a kind (empty texts: none).
    static void ustaw(const std::string& rodzaj, const std::string& magazyn, const std::string& indeks);
    static void zarejestrujKlase();
};

} // namespace jx
