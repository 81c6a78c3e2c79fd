#pragma once
// The counterparty of a document: its name, address, identifiers and contact data, read
// from the copy that the current document row carries or from the register KLIENT by
// the short name. A caller that needs several answers about one counterparty holds it
// (wczytaj ... zakoncz), so that the register is queried once.
//
// Every operation selects the caller's work area again before it returns, also when a
// runtime error ends it.
//
// The data transfer moves one counterparty's data record (eight values: NAZWA_PEL, ADRES,
// KOD, MIASTO, NIP_KOD, NIP, KRAJ, ID_WEW) between rows and the windows of other modules,
// which answer pobierzDaneKontrahenta and ustawDaneKontrahenta.

#include "Wartosc.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jx::podstawy {

class Kontrahent : public Obiekt {
public:
    // ---- an instance is one address block; init gives empty texts. By name its members
    // are nazwa, adres, kod, miejscowosc, kraj and identyfikatorWewnetrzny ----
    struct Blok {
        std::string nazwa;
        std::string adres;
        std::string kod;
        std::string miejscowosc;
        std::string kraj;
        std::string identyfikatorWewnetrzny;
    };
    Blok blok;

    Kontrahent& init();

    // ---- accessors: short name (else the held one, else the row's NAZWA_SKR), register
    // only, keep the name's markers ----
    using Skrot = std::optional<std::string>;
    static std::string NIPnazwaIAdres(Skrot skrot = {}, bool tylkoKartoteka = false, bool zZnacznikami = false);
    static std::string nazwaIAdres(Skrot skrot = {}, bool tylkoKartoteka = false, bool zZnacznikami = false);
    static std::string nazwa(Skrot skrot = {}, bool tylkoKartoteka = false, bool zZnacznikami = false);
    static std::string iln(Skrot skrot = {});
    static std::string dln(Skrot skrot = {});
    static std::string nazwaSkrocona(Skrot skrot = {});
    static std::string nazwaPelna(Skrot skrot = {}, bool tylkoKartoteka = false, bool zZnacznikami = false);
    static std::string nazwaMozliwieKrotka(Skrot skrot = {}, bool tylkoKartoteka = false, bool zZnacznikami = false);
    static std::string adres(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string ulica(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string kodIMiejscowosc(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string kod(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string miejscowosc(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string kraj(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string identyfikatorWewnetrzny(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string nip(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string nipBezKodu(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string nipKod(Skrot skrot = {}, bool tylkoKartoteka = false);
    static bool powiazany(Skrot skrot = {});
    static std::string pesel(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string telefon(Skrot skrot = {}, bool tylkoKartoteka = false);
    static std::string email(Skrot skrot = {}, bool tylkoKartoteka = false);

    // ---- special counterparties: the short name equals the shell's marker, both trimmed ----
    static bool czyIncydentalny(const std::string& skrot);
    static bool czyAnonimowy(const std::string& skrot);
    static bool czyBrak(const std::string& skrot);

    // ---- the held counterparty ----
    static void wczytaj(const std::string& skrot);
    static void zakoncz();
    // The short name held, if any.
    static std::optional<std::string> trzymany();

    // "#" markers removed from a full name, the escapes "&hash;" and "&amp;&hash;" resolved.
    static std::string usunHashe(const std::string& tekst);

    // ---- the data transfer ----
    using DaneKontrahenta = std::array<Wartosc, 8>;
    static DaneKontrahenta pusteDane();
    // The current row's record (ID_WEW empty when the table lacks it).
    static DaneKontrahenta kopiuj();
    // A window's record: what its pobierzDaneKontrahenta answers.
    static Wartosc kopiuj(Obiekt& okno);
    static DaneKontrahenta kopiujZKartoteki(const std::string& skrot);
    // Into the current row (the caller holds its lock); ID_WEW only where the table has it.
    static void wklej(const DaneKontrahenta& dane);
    static void wklej(const Wartosc& dane, Obiekt& okno);
    // Fills the current row's copy from the register; the NIP columns only when asked
    // (by default for the one-off counterparty).
    static void wstawDane(Skrot skrot = {}, std::optional<bool> wypelnijNip = {});

    // ---- lookup, address building and parsing ----
    // A new instance with the name and address of the address set that the current row
    // selects (DANE_ADR, else KORESPOND), trimmed.
    static std::shared_ptr<Kontrahent> odczytaj();
    // NAZWA_SKR of the first KLIENT row found by ILN, NIP, NIP without its country code,
    // e-mail, then a scan by full name and dashless NIP; "" when none.
    static std::string znajdz(const std::string& nip = {}, const std::string& nazwaPelna = {},
                              const std::string& adresEmail = {}, const std::string& kodIln = {});
    // Street, house/flat, postal code, town and (unless Poland) country in one line.
    static std::string zbudujAdres(const std::string& ulicaDomu = {}, const std::string& numerDomu = {},
                                   const std::string& numerLokalu = {}, const std::string& kodPocztowy = {},
                                   const std::string& miasto = {}, const std::string& panstwo = {});
    // {street, house number, flat number} of a street line.
    static std::array<std::string, 3> parsujAdres(const std::string& linia);
    // The name without the phrases of legal or trade form, trimmed.
    static std::string uproscNazweSkrocona(const std::string& nazwaFirmy);
    // The legal-form phrases, in the order they are removed.
    static const std::array<std::string_view, 86>& formyPrawne();

    // ---- renaming a counterparty in the dependent tables ----
    // The sixteen dependent tables in the order they are processed, the eight where only
    // NAZWA_SKR is rewritten, and the eight that also carry name and address copies.
    static std::vector<std::string> tabele();
    static std::vector<std::string> tabeleTylkoNazwaSkr();
    static std::vector<std::string> tabeleNieTylkoNazwaSkr();

    // How a dependent table is stored, which decides how its rows are reached.
    enum class FormaTabeli {
        Sql,            // on the SQL server: its query in every year (once for a table kept once)
        Pojedyncza,     // one file for all years, in Tabele
        WarstwaZapytan, // served by the query layer: its query in every year's folder
        PlikiRoczne,    // one file per accounting year, scanned
    };
    static FormaTabeli formaTabeli(const std::string& tabela);
    using WyborFormy = std::function<FormaTabeli(const std::string&)>;

    // Gives the rows of the old short name the new one in every dependent table and year,
    // clearing the copies (wyczysc) or filling the ones a row lacks from the register. The
    // rows of a table (of a year) are all locked before any is written; a refused lock stops
    // the rename with a message naming what was and was not changed (false). Equal names
    // are refused. forma decides each table's storage (formaTabeli when empty).
    static bool zmienNaSpecjalnego(const std::string& stary, const std::string& nowy, bool wyczysc, bool postep = true,
                                   const WyborFormy& forma = {});
    // The rename keeps a journal in the data root (the names, the register's copies and the
    // tables and years left) from before its first row to its end; a rename cut short (the
    // program killed) is finished from it here, with a message. Called at start-up and before
    // a new rename; true when one was found.
    static bool dokonczPrzerwanaZmianeNazwy();
    // The journal's file.
    static std::string plikDziennikaZmianyNazwy();
    // Tests stop the rename at its n-th written row or finished table (by throwing from the
    // hook), as a killed run would.
    static void ustawPunktKontrolnyZmianyNazwy(std::function<void()> punkt);

    // ---- tax flags and further parties of warehouse documents ----
    // False for courts and public prosecutors, whose VAT status is not verified.
    static bool czySprawdzacCzyCzynnyPodatnikVAT(Skrot skrot = {});
    // The register's GRUPA_VAT / JST (25 blanks when none), cached per short name and data
    // root; wyczysc drops the cached value and gives nothing.
    static std::optional<std::string> grupaVAT(Skrot skrot = {}, bool wyczysc = false);
    static std::optional<std::string> jednostkaSamorzaduTerytorialnego(Skrot skrot = {}, bool wyczysc = false);
    // The document key of OBROTYD/OBROTYP rows.
    struct KluczDokumentu {
        int rok = 0;
        std::string symbol;
        int miesiac = 0;
        int numer = 0;
    };
    // Appends to the target document a copy of every further party of the source document.
    // Both append the parties all or none (DopisanieWierszyDokumentu); false, told, when none.
    static bool skopiujPodmiotyDoDokumentuMagazynowego(const KluczDokumentu& zrodlo, const KluczDokumentu& cel);
    // Appends to the document the further parties the register keeps for the counterparty
    // (KLIENTP); a missing argument is the current row's column.
    static bool wstawPodmiotyDoDokumentuMagazynowego(Skrot skrot = {}, std::optional<int> rok = {},
                                                     std::optional<std::string> symbol = {},
                                                     std::optional<int> miesiac = {}, std::optional<int> numer = {});

    // ---- the class's own steps, public for the data transfer and the tests ----
    static bool mozePobrac(std::initializer_list<std::string_view> kolumny);
    static bool jestPole(std::initializer_list<std::string_view> kolumny);
    static bool XqlOpen(const std::string& skrot);
    static void XqlClose();

    std::string nazwaKlasy() const override { return "Kontrahent"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    // Kontrahent():new(), its members and the public class methods by name.
    static void zarejestrujKlase();

private:
    static void zarejestrujWyszukiwanie();
    static void zarejestrujZmianeNazwy();
    static void zarejestrujPodmioty();
};

} // namespace jx::podstawy
