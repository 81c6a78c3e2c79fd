// The parts of a warehouse document's settlement value that lie outside its totals: the
// promotion fund, the e-invoice settlement node and the deposit on its goods.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "SilnikXql.h"
#include "Zbiory.h"

namespace jx::podstawy {

using namespace magazyn;

namespace {

constexpr const char* zapytanieDokumentu = "FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";

struct Klucz {
    double rok;
    std::string symbol;
    double miesiac;
    double numer;
};

Klucz klucz(std::optional<double> rok, std::optional<std::string> symbol, std::optional<double> miesiac,
            std::optional<double> numer)
{
    return {rok.value_or(liczba("ROK")), symbol.value_or(tekst("SYMBOL")), miesiac.value_or(liczba("MIESIAC")),
            numer.value_or(liczba("NUMER"))};
}

bool biezacyWiersz(const Klucz& k)
{
    return kolumna("SYMBOL").has_value() && liczba("ROK") == k.rok && tekst("SYMBOL") == k.symbol &&
           liczba("MIESIAC") == k.miesiac && liczba("NUMER") == k.numer;
}

} // namespace

Dziesietna FunkcjeMagazynu::funduszPromocji(std::optional<double> rok, std::optional<std::string> symbol,
                                            std::optional<double> miesiac, std::optional<double> numer,
                                            std::optional<std::string> opis, double stawka)
{
    const Klucz k = klucz(rok, symbol, miesiac, numer);
    if (!opis) {
        // The document's own description; the caller's row is read when it is the document.
        if (biezacyWiersz(k)) {
            opis = tekst("OPIS");
        } else {
            const int wybrany = SELECT();
            opis = std::string();
            if (XQL(zapytanieDokumentu, k.rok, k.symbol, k.miesiac, k.numer)) {
                if (XQLNEXT()) opis = tekst("OPIS");
                XQLCLOSE();
            }
            DBSELECTAREA(wybrany);
        }
    }
    if (opis->find("funduszPromocji") == std::string::npos) return {};
    const Dziesietna netto = wartoscDokumentuNetto(k.rok, k.symbol, k.miesiac, k.numer).suma;
    return iloczyn(netto, Dziesietna::zLiczby(stawka), 2);
}

Dziesietna FunkcjeMagazynu::wartoscZWezlaRozliczen(std::optional<double>, std::optional<std::string>,
                                                   std::optional<double>, std::optional<double>)
{
    // No document keeps e-invoice settlement data yet: no node, nothing to add.
    return {};
}

} // namespace jx::podstawy
