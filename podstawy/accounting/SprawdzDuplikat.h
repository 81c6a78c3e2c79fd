#pragma once
// Whether an accounting document seems to be in the data already: one document, stored or
// being entered, against the posted and entered documents (DZIENNIK, WPISY) of its year and
// of the year before. Which attributes must agree is chosen per company by the switches
// DUPL_* of oUstawieniaFirmy (a switch is on when not empty). The result is the list of the
// duplicates' descriptions (at most ten and the line "i więcej...") and the identifiers of
// the documents involved.
//
// Made by name (SprawdzDuplikat():new()); its members are read and written by name.

#include "Data.h"
#include "Wartosc.h"

#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

class SprawdzDuplikat : public Obiekt {
public:
    // A document: year, table, record number, UID.
    struct Identyfikator {
        double rok = 0;
        std::string tabela;
        double rekord = 0;
        std::string uid;
        bool operator==(const Identyfikator&) const = default;
    };

    SprawdzDuplikat();

    // The examined document from the current row; year, table and record number given or
    // the accounting year, "DZIENNIK" and the row's record number.
    SprawdzDuplikat& uzpelnijZDB(std::optional<double> rok = std::nullopt, const std::string& tabela = "DZIENNIK",
                                 std::optional<double> rekord = std::nullopt);
    // Empties both lists and searches DZIENNIK, WPISY of nRok, then of the year before.
    const std::vector<std::string>& sprawdz();

    static Identyfikator identyfikatorDuplikatu(double rok, const std::string& tabela, double rekord,
                                                const std::string& uid);

    double nRok = 0;
    std::string cTabela;
    double nRekord = 0;
    std::string cUID;
    std::string cNumerDokumentu;
    std::string cNumerKSeF;
    Data dDataDokumentu;
    std::string cKontrahent;
    std::string cKontrahentNazwaPelna;
    std::string cNIP;
    std::string cNIPKod;
    double nRazem = 0;
    std::vector<std::string> aPowtorzony;
    std::vector<Identyfikator> aDuplikaty;

    std::string nazwaKlasy() const override { return "SprawdzDuplikat"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    static void zarejestrujKlase();

private:
    struct Przelaczniki;
    void szukaj(int rok, const std::string& tabela, const Przelaczniki& p);
    // Walks the open query's rows; porownuj false takes every row found.
    void przejdz(int rok, const std::string& tabela, const Przelaczniki& p, bool porownuj);
    bool zgodny(const Przelaczniki& p) const;
    // Records the current row as a duplicate; false when the list is full.
    bool zapisz(int rok, const std::string& tabela, double rekord);
};

} // namespace jx::podstawy
