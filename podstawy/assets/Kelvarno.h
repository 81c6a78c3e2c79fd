#pragma once
// The bridge to the separate annual-settlement program (one edition per tax year): whether
// a year's edition is installed, its start with the data root and an argument list, the
// statements it saved (exchange files, PlikWymianyRozliczenia.h) and the blocking print of a
// statement with its receipt into a PDF. Stateless; reached by name as Kelvarno():...
//
// The program is always started with a list of arguments, each switch and each value one
// element, never through a shell and never as one joined command text.
//
// A statement info is the runtime array of 11 items that period closing and the launcher
// work with: 1 kind (3), 2 name key (surname first), 3 first name and surname, 4 and 6 carried
// texts, 5 description, 7 path of the file, 8 statement key, 9 last change ("YYYY-MM-DD
// HH:MM:SS"), 10 first name, 11 surname.

#include "Data.h"
#include "Wartosc.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy {

class Kelvarno {
public:
    // Items of a statement info and of the launcher's entries (1-based, as the runtime counts).
    enum Pozycja : std::size_t {
        RODZAJ = 1,
        KLUCZ_NAZWISKA = 2,
        IMIE_NAZWISKO = 3,
        OPIS = 5,
        PLIK = 7,
        KLUCZ = 8,
        DATA_MODYFIKACJI = 9,
        IMIE = 10,
        NAZWISKO = 11
    };
    enum Rodzaj { PROGRAM = 1, WSPOLNIK = 2, ZESTAWIENIE = 3 };
    static constexpr int PIERWSZY_ROK_W_KATALOGU_PROGRAMU = 2018;
    static constexpr const char* ADRES_POBIERANIA = "https://www.velmory.pl/kelvarno/";

    // The installation folder of an edition before 2018 from the settings store that stands
    // for the registry ("Software\Kelvarno <year>", InstPath); "" when none. Without a year:
    // last calendar year.
    static std::string instPath(std::optional<int> rok = {});
    static void pobierz();
    // From 2018 the file Yq<year> in the program folder; before, Rok in the folder instPath gives.
    static bool jestZainstalowane(int rok);
    // The program file of the year as the program names it (KatalogProgramu/Yq<year>.exe, or
    // instPath/Rok.exe before 2018).
    static std::string programRoku(int rok);
    // The argument list of a start: "-d" while diagnostics are on, "-f" and the data root, then
    // per text one element, per pair {name, value} "-name" and the value. Anything else is
    // skipped (an assertion in the trace).
    static std::vector<std::string> argumentyUruchomienia(const Wartosc& lista);
    // Starts the year's edition and returns at once. Editions before 2018 get no arguments.
    static void uruchom(int rok, const Wartosc& lista = Wartosc());

    // The statement infos of the year's exchange files, sorted; one per statement key unless
    // all files are asked for. A file that gives no statement is left out; with nieczytelne
    // given, it is listed there with why (the launcher lists only what it can show).
    struct NieczytelneZestawienie {
        std::string plik;
        std::string powod;
    };
    static Tablica WczytajInformacjeOZestawieniach(int rok, bool wszystkie = false,
                                                   std::vector<NieczytelneZestawienie>* nieczytelne = nullptr);
    // The statement info of one file, or NIL (powod, when given, then says why).
    static Wartosc WczytajInformacjeOZestawieniu(const std::string& sciezka, std::string* powod = nullptr);
    static Data ZInfoZestawieniaDataModyfikacji(const Wartosc& info);
    static std::string ZInfoZestawieniaInformacja(const Wartosc& info);
    static std::string ZInfoZestawieniaPlik(const Wartosc& info);

    static std::vector<std::string> argumentyWydruku(const std::string& plik, const std::string& pdf);
    // Has the year's edition print the statement with its receipt into the PDF; returns when
    // the program has ended, or once it has been stopped after kCzasWydruku (a program that
    // hangs never holds the caller). Empty when it ended by itself; otherwise why not, in words
    // for the user. The PDF is not checked: the caller looks for it afterwards.
    static std::string DrukujZestawienieIUPODoPDF(int rok, const std::string& plik, const std::string& pdf);
    static constexpr std::chrono::milliseconds kCzasWydruku{std::chrono::minutes(3)};
    // The bound of a print's wait (tests shorten it); zero: kCzasWydruku again.
    static void ustawCzasWydruku(std::chrono::milliseconds czas);

    // The order of the launcher's entries and of statement infos: true when a goes before b.
    static bool SortPozycje(const Wartosc& a, const Wartosc& b);
    // A stable sort by SortPozycje that stays within the array whatever the comparison says.
    static void sortujPozycje(Tablica& pozycje);

    // How programs are started: (program file, arguments, wait for the end). By default
    // URUCHOM, or uruchomICzekaj (bounded by kCzasWydruku) when waiting. Tests put a stand-in
    // program in its place.
    using Uruchamianie = std::function<void(const std::string&, const std::vector<std::string>&, bool)>;
    static void ustawUruchamianie(Uruchamianie uruchamianie);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
