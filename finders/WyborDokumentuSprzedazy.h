#pragma once
// "Wybierz dokument sprzedaży": a modal window in which the user picks one sales document
// (a row of OBROTYD) from a browser, by default invoices and warehouse issues that carry an
// invoice or receipt number. The caller's block runs with the browsed work area standing on
// the chosen row, then the window closes. The warehouse module creates it by name.

#include "OknoNormalne.h"
#include "Wartosc.h"

#include <memory>
#include <string>
#include <vector>

namespace jx {

class ProstaPrzegladarka;
class PrzyciskZIkona;
class ZbiorZFiltrem;

class WyborDokumentSprzedazy : public OknoModalne {
public:
    static constexpr const char* TYTUL = "Wybierz dokument sprzedaży";

    // new(block): builds and shows the window.
    explicit WyborDokumentSprzedazy(Wartosc blok);
    ~WyborDokumentSprzedazy() override;

    // The documents of these symbols (3 characters each; none: any) with an invoice or
    // receipt number, and the browser shown again.
    WyborDokumentSprzedazy& ustawFiltr(const std::vector<std::string>& symbole);
    // Runs the caller's block on the current row, then destroys the window.
    WyborDokumentSprzedazy& wybierz();

    // The filter texts of a symbol list: the work-area expression (its values written as
    // escaped literals) and the server's condition (its values as SQL literals).
    struct TekstyFiltru {
        std::string wyrazenie;
        std::string warunekSql;
    };
    static TekstyFiltru teksty(const std::vector<std::string>& symbole);

    Wartosc bWybrany;
    ProstaPrzegladarka* Przegladarka = nullptr;
    std::shared_ptr<ZbiorZFiltrem> Workspace;
    PrzyciskZIkona* przyciskWybierz = nullptr;
    PrzyciskZIkona* przyciskAnuluj = nullptr;
    // The server's condition of the current filter (empty while OBROTYD lives in files).
    std::string warunekSql;

    static void zarejestrujKlase();
};

} // namespace jx
