#pragma once
// From the row a user stands on to the related document or goods in its own browser window:
// WyszukajDokument:pokaz opens the register that a record reference names at the record;
// WyszukajDokumentMagazynowy goes from an accounting document to the warehouse documents
// booked into it, WyszukajTowar from a row with MAGAZYN and INDEX to its goods card. When
// several match, a picker lets the user choose. Class methods only; no instance is made.

#include <string>
#include <utility>
#include <vector>

namespace jx {

using OdwolanieRekordu = std::pair<std::string, double>; // {table, record number}

class WyszukajDokument {
public:
    // The register's browser class of a table ("" for a table without one).
    static std::string klasaRejestru(const std::string& tabela);
    // Opens the register's browser window and moves it to the record.
    static void pokaz(const OdwolanieRekordu& odwolanie);
};

class WyszukajDokumentMagazynowy : public WyszukajDokument {
public:
    static constexpr const char* TEKST_BRAKU = "Nie można odnaleźć powiązanego dokumentu magazynowego.";
    static constexpr const char* TYTUL = "Wybierz dokument magazynowy";
    // From the current row's NUMER_DOK: false (after the message) when nothing is found.
    static bool wyszukaj();
    // The picker over the documents; returns at once.
    static void wybierz(const std::vector<OdwolanieRekordu>& dokumenty);
};

class WyszukajTowar {
public:
    static constexpr const char* TEKST_BRAKU = "Nie można odnaleźć powiązanego towaru.";
    static constexpr const char* TYTUL = "Wybierz towar lub usługę";
    // A code or index not given is the current row's MAGAZYN / INDEX.
    static bool wyszukaj(const std::string* magazyn = nullptr, const std::string* indeks = nullptr);
    // Switches the default warehouse to the code and opens the goods catalogue at the record.
    static void pokaz(const std::string& magazyn, const OdwolanieRekordu& odwolanie);
    static void wybierz(const std::vector<OdwolanieRekordu>& towary);
};

// The three classes by name.
void zarejestrujOknaWyszukiwania();

} // namespace jx
