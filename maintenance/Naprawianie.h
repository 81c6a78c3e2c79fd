#pragma once
// The database repair run: six passes over every row of the accounting documents (WPISY,
// DZIENNIK), the warehouse document headers and items (OBROTYD, OBROTYT), the counterparties
// (KLIENT) and the goods (TOWAR) of every year; what can be corrected on the spot is
// corrected, warehouse documents beyond repair are deleted, and the findings are shown in a
// summary window (or the user is told that the database holds no errors). The functional
// menu reaches it by name: Naprawianie():new().

#include "OknoOczekiwania.h"
#include "Wartosc.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace jx {

class OknoModalne;
class Przegladarka;
class PrzyciskZIkona;

class DokumentyKsiegoweRoku;

class Naprawianie : public Obiekt {
public:
    static constexpr const char* PYTANIE_OKNA =
        "Przed rozpoczęciem naprawiania bazy danych należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?";
    static constexpr const char* BRAK_BLEDOW = "Baza danych nie zawiera żadnych błędów.";
    static constexpr const char* TYTUL_PODSUMOWANIA = "Podsumowanie naprawiania bazy danych";
    static constexpr const char* POPRAWIONO = "Poprawiono";
    static constexpr const char* NIE_POPRAWIONO = "Nie poprawiono";
    static constexpr const char* USUNIETO = "Usunięto";
    // In the network version a deletion made without a question needs this right of the
    // user and is made inside this network section, so that two workstations never delete
    // at the same time.
    static constexpr const char* SEKCJA = "Naprawa bazy danych";
    static std::string prawoUsuwania();

    struct Ustalenie {
        std::string stan;
        std::string opis;
        friend bool operator==(const Ustalenie&, const Ustalenie&) = default;
    };

    // Naprawianie():new(): the whole run, to its end; nothing when the user keeps the open
    // windows. The object keeps the findings and the summary window.
    static std::shared_ptr<Naprawianie> nowe();
    std::string nazwaKlasy() const override { return "Naprawianie"; }

    std::vector<Ustalenie> aBledy;
    SygnalAnulowania oAnuluj;
    QPointer<OknoModalne> oOkno;
    QPointer<Przegladarka> oPrzegladarka;
    std::array<QPointer<PrzyciskZIkona>, 3> aPrzyciski;

    // The passes, each over every row of its table in every year; public for the tests.
    void przebiegi();
    void pokazPodsumowanie();

    // Called with "wiersz <TABELA>" before each row's checks and "zapis <TABELA>" after each
    // write or deletion: tests stop the run there (a cancel, a killed process).
    using PunktKontrolny = std::function<void(Naprawianie&, const std::string& zdarzenie)>;
    static void ustawPunktKontrolny(PunktKontrolny punkt);
    // What runs the maintenance run before and after the passes (Indeksowanie():new()).
    using Konserwacja = std::function<void()>;
    static void ustawKonserwacje(Konserwacja konserwacja);

    static void zarejestrujKlase();

private:
    void dodaj(const char* stan, std::string opis);
    void punkt(const std::string& zdarzenie);
    void przejdz(const std::string& tabela, const std::function<void(int rok)>& wiersz,
                 const std::function<void(int rok, const std::string& blad)>& blad);
    void przebieg(const std::string& tabela, const std::function<void(int rok)>& sprawdz);
    void sprawdzPlikiTabel();
    // Lists the current row once when a check may not rest on it (a number field holding text;
    // in the warehouse tables a document key field blank, out of its range or another year's,
    // or a symbol the program does not know), and notes its faults for the row's checks.
    void sprawdzWiersz(const std::string& tabela, int rok);
    // Whether the checks of the pass over this table read a table whose count of records
    // disagreed with its file at this run (settled or not): they rest on none of its rows.
    bool oparteNaNiezgodnej(const std::string& tabela, int rok) const;
    void sprawdzDokumentKsiegowy(int rok);
    void sprawdzNaglowek(int rok);
    const DokumentyKsiegoweRoku& ksiegoweRoku();
    // Whether OBROTYT holds an item of the document: the keys of a year's items are read once a
    // run; a document they lack is asked about again by its key, so what is acted on is proved.
    bool maPozycje(double rok, const std::string& symbol, double miesiac, double numer);
    void sprawdzProdukcje();
    void sprawdzPozycje(int rok);
    void sprawdzKontrahenta();
    void sprawdzTowar(int rok);
    // Before the passes: every row of the warehouse headers and items, in record order, that no
    // check may rest on, with the parts of its document key that read soundly.
    struct WierszNiepewny {
        int rok = 0; // of the table
        std::optional<double> r, m, n; // ROK, MIESIAC, NUMER when sound
        std::optional<std::string> symbol;
    };
    void oznaczWierszeNiepewne();
    // Whether such a row could belong to the document of this key in the year's tables: each
    // sound part of its key matches (a part that is not sound matches any document).
    bool dokumentNiepewny(int rok, double r, const std::string& symbol, double m, double n) const;
    // Whether the user may write the current area's table: its file and the journal the table
    // layer keeps beside it (a table on the SQL server: yes, the server answers each write).
    bool zapisywalna();
    // Whether the rename of a counterparty's short name may write what it needs: the journal
    // in the data root and every dependent table of every year, with the folders they lie in.
    bool zapisywalneTabeleKontrahenta();
    // Why the rename may not write its dependent tables although the user may: one of them is
    // a table this run names and leaves, or its file's code page is not one the program reads
    // its tables in (the names in it would be other letters). Empty when none is.
    std::string pominietaTabelaKontrahenta();
    // Locks the current row for a write; else lists opis with why it was not mended (no right
    // to write, or the row held by another workstation) and answers false.
    bool zablokuj(const std::string& opis);
    bool usunBezPytania(const std::string& tabela, const std::string& opis);
    bool usunBiezacy(const std::string& tabela, const std::string& opis);

    std::string tabela_;              // the table of the pass
    bool niepewny_ = false;           // the current warehouse row is one no check may rest on
    // Goods (year, warehouse, index) of an item no check may rest on: their stock is not
    // compared with the documents.
    // A part not sound (nullopt) matches any goods.
    struct TowarNiepewny {
        int rok = 0;
        std::optional<std::string> magazyn, indeks;
    };
    std::vector<TowarNiepewny> towaryNiepewne_;
    std::set<std::string> wadliwe_; // the current row's fields that are not sound
    std::vector<WierszNiepewny> wierszeNiepewne_;
    std::set<int> nieoznaczoneLata_;          // years whose warehouse rows could not all be walked
    // Tables (name, year; 0: every year) whose count disagreed with their file at this run.
    std::set<std::pair<std::string, int>> niezgodne_;
    // Tables (name, year; 0: every year) a file of which is a symbolic link: never opened.
    std::set<std::pair<std::string, int>> dowiazania_;
    std::map<std::string, bool> zapisywalne_; // per table file
    std::optional<bool> zapisywalneTabeleKontrahenta_;
    std::optional<std::string> pominietaTabelaKontrahenta_;
    int rokKsiegowy_ = 0;
    // The journal documents of a year's folder (by KatalogDanych), read once a run.
    std::map<std::string, std::shared_ptr<DokumentyKsiegoweRoku>> ksiegowe_;
    // The document keys (symbol, month, number) of the items of a year (by ROK), read once a run.
    std::map<double, std::set<std::tuple<std::string, double, double>>> pozycjeRoku_;
    int miesiacKsiegowy_ = 1;
    int rokFirmy_ = 0;                          // the year whose FIRMA settings were loaded last in the header pass
    std::optional<std::string> odmowaUsuwania_; // network version: why deletions are refused
    bool wSekcji_ = false;
    QPointer<OknoPostepu> postep_;
};

} // namespace jx
