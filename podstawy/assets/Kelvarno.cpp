/*
 * Starts the yearly settlement program, as an interactive run or a waited print to PDF, and reads
 * the statement files kept for a year. Runs go through uruchomProgram, which uses two settings
 * shared by the whole process: a replaceable starter and the time a print may take. A statement
 * file becomes an info row, a plain array with 1-based columns; the listing reads each file of the
 * year's folder, sorts the rows, then thins them to one per key, and the ZInfo methods take values
 * back out of a row. The registration at the end offers the same static methods under their names
 * to the class registry.
 */
#include "assets/Kelvarno.h"

#include "assets/PlikWymianyRozliczenia.h"

#include "Diagnostyka.h"
#include "Dokumenty.h"
#include "OpisBledu.h"
#include "OtwieranieStron.h"
#include "Pliki.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace jx::podstawy {

namespace fs = std::filesystem;

namespace {

constexpr const char* ZNACZNIK_WERSJI = "Wersja";
constexpr double NAJNIZSZA_WERSJA = 25;

// Returned by reference so that ustawUruchamianie can replace it. It starts empty, and while it is
// empty uruchomProgram launches real processes.
Kelvarno::Uruchamianie& uruchamianie()
{
    static Kelvarno::Uruchamianie u;
    return u;
}

std::chrono::milliseconds& czasWydruku()
{
    static std::chrono::milliseconds czas = Kelvarno::kCzasWydruku;
    return czas;
}

// The bound in words: whole minutes, else seconds.
std::string opisCzasu(std::chrono::milliseconds czas)
{
    // Whole seconds, rounded down: 120000 ms gives "2 min", 90000 ms gives "90 s", and 400 ms,
    // which rounds to 0, is raised to "1 s".
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(czas).count();
    if (s >= 60 && s % 60 == 0) return std::to_string(s / 60) + " min";
    return std::to_string(std::max<long long>(s, 1)) + " s";
}

// Starts the program; when waiting, answers why it did not end by itself ("" when it did).
std::string uruchomProgram(const std::string& program, const std::vector<std::string>& argumenty, bool czekaj)
{
    // A starter that was set takes over the whole call, waiting or not, and the run then counts as
    // ended by itself.
    if (const auto& u = uruchamianie()) {
        u(program, argumenty, czekaj);
        return {};
    }
    // Without waiting, the result of the launch is dropped, so the empty answer here says nothing
    // about whether the program started.
    if (!czekaj) {
        (void)URUCHOM(program, argumenty);
        return {};
    }
    const WynikProgramu w = uruchomICzekaj(program, argumenty, czasWydruku());
    switch (w.stan) {
    case WynikProgramu::Zakonczony:
        return {};
    case WynikProgramu::NieUruchomiono:
        return "nie można uruchomić programu rozliczeń rocznych (" + sciezkaUruchamianegoProgramu(program) + ")";
    case WynikProgramu::Przerwany:
        return "program rozliczeń rocznych zakończył się awaryjnie";
    case WynikProgramu::Zatrzymany:
        return "program rozliczeń rocznych nie zakończył pracy w ciągu " + opisCzasu(czasWydruku()) +
               " i został zatrzymany";
    }
    // Reached only with a state outside the four cases; it is answered like a normal end.
    return {};
}

std::string rokTekst(int rok)
{
    return std::to_string(rok);
}

std::string katalogProgramu()
{
    return ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst();
}

std::string korzenDanych()
{
    return NORMALIZEDIR(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst());
}

// The index is 1-based, as the column constants are. Anything that is not an array, index 0 and an
// index past the end all give the one static empty value, so short or foreign rows need no check
// by the callers. The reference otherwise points into the row and lives no longer than the row's
// array.
const Wartosc& element(const Wartosc& w, std::size_t i)
{
    static const Wartosc nil;
    return w.jestTablica() && i >= 1 && i <= w.tablica()->size() ? (*w.tablica())[i - 1] : nil;
}

std::string tekstElementu(const Wartosc& w, std::size_t i)
{
    return element(w, i).jakoTekst();
}

int rodzaj(const Wartosc& w)
{
    return static_cast<int>(element(w, Kelvarno::RODZAJ).liczbaLubZero());
}

} // namespace

// Without a year the last full calendar year is meant: called during 2021 it looks up 2020. Each
// year has its own registry key.
std::string Kelvarno::instPath(std::optional<int> rok)
{
    const int r = rok.value_or(Data::dzis().rok() - 1);
    return QUERYREGISTRY(2147483649.0, "Software\\Kelvarno " + rokTekst(r), "InstPath");
}

void Kelvarno::pobierz()
{
    (void)OPENWEB(ADRES_POBIERANIA);
}

// From PIERWSZY_ROK_W_KATALOGU_PROGRAMU on, the year is part of the file name in the program
// folder; earlier years are found through the registry. An empty answer means that no install path
// is known for such an earlier year.
std::string Kelvarno::programRoku(int rok)
{
    if (rok >= PIERWSZY_ROK_W_KATALOGU_PROGRAMU) return katalogProgramu() + "/Yq" + rokTekst(rok) + ".exe";
    const std::string folder = instPath(rok);
    return folder.empty() ? std::string() : folder + "/Rok.exe";
}

bool Kelvarno::jestZainstalowane(int rok)
{
    const std::string program = programRoku(rok);
    if (program.empty()) return false;
    std::error_code e;
    // The path is translated the same way as in the message about a failed start. The error-code
    // overload makes a path that cannot be examined count as not installed instead of throwing.
    return fs::is_regular_file(sciezkaUruchamianegoProgramu(program), e);
}

// The switches come first, then the caller's items in their order. A text is passed as it is and a
// pair becomes a switch and its value: the list "a", {"x", "1"} adds a, -x, 1. The value of a pair
// may be empty, its name may not.
std::vector<std::string> Kelvarno::argumentyUruchomienia(const Wartosc& lista)
{
    std::vector<std::string> argumenty;
    if (Diagnostyka::wlaczona()) argumenty.push_back("-d");
    argumenty.push_back("-f");
    argumenty.push_back(korzenDanych());
    if (!lista.jestTablica()) return argumenty;
    for (const Wartosc& a : *lista.tablica()) {
        if (a.jestTekstem()) {
            argumenty.push_back(a.tekst());
            continue;
        }
        const bool para = a.jestTablica() && a.tablica()->size() == 2 && (*a.tablica())[0].jestTekstem() &&
                          !(*a.tablica())[0].tekst().empty() && (*a.tablica())[1].jestTekstem();
        if (!para) {
            // A malformed item is reported and left out; the items after it are still passed.
            Diagnostyka::assertTrue(false, "Kelvarno:uruchom - argument nie jest tekstem ani parą nazwa-wartość");
            continue;
        }
        argumenty.push_back("-" + (*a.tablica())[0].tekst());
        argumenty.push_back((*a.tablica())[1].tekst());
    }
    return argumenty;
}

void Kelvarno::uruchom(int rok, const Wartosc& lista)
{
    // Built before the year is looked at, so a malformed item is reported for the earlier years
    // too, although their program gets no arguments.
    const std::vector<std::string> argumenty = argumentyUruchomienia(lista);
    if (rok >= PIERWSZY_ROK_W_KATALOGU_PROGRAMU) {
        (void)uruchomProgram(programRoku(rok), argumenty, false);
        return;
    }
    // The editions before 2018 take no command line.
    (void)uruchomProgram(instPath(rok) + "/Rok.exe", {}, false);
}

// On success the answer is an info row and powod is left untouched; on failure it is an empty
// value, with the reason in powod when the caller gave one.
Wartosc Kelvarno::WczytajInformacjeOZestawieniu(const std::string& sciezka, std::string* powod)
{
    const auto brak = [&](const std::string& dlaczego) {
        if (powod) *powod = dlaczego;
        return Wartosc();
    };
    // Whatever goes wrong while reading, the file only yields no statement (and says why).
    try {
        std::error_code e;
        const fs::path plik = sciezkaZ(sciezka);
        if (!fs::is_regular_file(plik, e)) return brak("nie jest zwykłym plikiem lub nie można go odczytać");
        // The size is checked before the file is read, so an oversized file is never loaded.
        if (fs::file_size(plik, e) > NAJWIEKSZY_PLIK_WYMIANY) return brak("plik jest za duży");
        if (::access(plik.c_str(), R_OK) != 0) return brak("nie można odczytać pliku: " + opisBleduSystemu(errno));
        const std::optional<Wartosc> v = czytajPlikWymiany(plik);
        if (!v) return brak("nie można odczytać pliku lub jest uszkodzony");
        if (!v->jestTablica()) return brak("plik nie zawiera zestawienia");
        const Tablica& calosc = *v->tablica();
        YQBinEksport dane;
        // The first element is the header object and the second holds the fields, which are read
        // strictly in sequence. Each read moves to the next field, so the reads whose result is
        // dropped must stay, or every later column would get its neighbour's value.
        if (calosc.size() >= 2) dane.Dane(calosc[1]);
        if (dane.CzytajC() != ZNACZNIK_WERSJI) return brak("plik nie zawiera zestawienia");
        const double wersja = dane.CzytajN();
        (void)dane.CzytajC();
        // The lowest accepted version is itself allowed: 25 passes, 24.9 is refused.
        if (wersja < NAJNIZSZA_WERSJA) return brak("plik zapisała starsza wersja programu rozliczeń rocznych");
        // The header must be the record: an info without its date would stop its readers.
        const auto* naglowek =
            calosc[0].jestObiektem() ? dynamic_cast<const YQZestawFormularzy*>(calosc[0].obiekt().get()) : nullptr;
        if (naglowek == nullptr) return brak("plik nie zawiera nagłówka zestawienia");
        // The column constants are 1-based and the array is 0-based, hence the - 1; the indexes 3
        // and 5 are written directly as 0-based positions. The assignments follow the order of the
        // fields in the file and cannot be rearranged.
        Tablica info(11);
        info[RODZAJ - 1] = Wartosc(static_cast<int>(ZESTAWIENIE));
        info[PLIK - 1] = Wartosc(sciezka);
        info[DATA_MODYFIKACJI - 1] = Wartosc(naglowek->dataModyfikacji);
        info[KLUCZ - 1] = Wartosc(dane.CzytajC());
        info[3] = Wartosc(dane.CzytajC());
        info[OPIS - 1] = Wartosc(dane.CzytajC());
        info[5] = Wartosc(dane.CzytajC());
        (void)dane.CzytajC();
        // The first name comes before the surname in the file. Both are kept in variables because
        // two further columns join them: surname first for sorting, first name first for display.
        const std::string imie = dane.CzytajC();
        const std::string nazwisko = dane.CzytajC();
        info[IMIE - 1] = Wartosc(imie);
        info[NAZWISKO - 1] = Wartosc(nazwisko);
        info[KLUCZ_NAZWISKA - 1] = Wartosc(nazwisko + " " + imie);
        info[IMIE_NAZWISKO - 1] = Wartosc(imie + " " + nazwisko);
        return Wartosc(std::move(info));
    } catch (const std::exception&) {
        return brak("nie można odczytać pliku lub jest uszkodzony");
    }
}

Tablica Kelvarno::WczytajInformacjeOZestawieniach(int rok, bool wszystkie,
                                                  std::vector<NieczytelneZestawienie>* nieczytelne)
{
    // The year is appended directly to the root, so the root must already end with a separator.
    const std::string folder = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + rokTekst(rok) + "/Kelvarno";
    std::vector<std::string> nazwy;
    std::error_code e;
    // A missing folder gives an empty list, not an exception. An error in the middle of the
    // listing ends the loop and keeps the names found so far.
    for (fs::directory_iterator it(sciezkaZ(folder), e), koniec; !e && it != koniec; it.increment(e)) {
        const std::string nazwa = it->path().filename().string();
        if (pasujeDoMaski(nazwa, "*.pit")) nazwy.push_back(nazwa);
    }
    // The listing's own order differs between file systems; ties of the sort keep this one.
    std::sort(nazwy.begin(), nazwy.end());
    Tablica wynik;
    for (const std::string& nazwa : nazwy) {
        std::string powod;
        Wartosc info = WczytajInformacjeOZestawieniu(folder + "/" + nazwa, &powod);
        if (!info.pusta())
            wynik.push_back(std::move(info));
        else if (nieczytelne)
            nieczytelne->push_back({folder + "/" + nazwa, powod});
    }
    sortujPozycje(wynik);
    // Keeps the first row of each key, so the order set by SortPozycje decides which one stays:
    // rows K1 (newer), K1 (older), K2 become K1 (newer), K2. Thinning before the sort would keep
    // whichever file name came first.
    if (!wszystkie) {
        Tablica jedna;
        for (const Wartosc& w : wynik) {
            const std::string klucz = tekstElementu(w, KLUCZ);
            const bool jest = std::any_of(jedna.begin(), jedna.end(),
                                          [&](const Wartosc& j) { return tekstElementu(j, KLUCZ) == klucz; });
            if (!jest) jedna.push_back(w);
        }
        wynik = std::move(jedna);
    }
    return wynik;
}

Data Kelvarno::ZInfoZestawieniaDataModyfikacji(const Wartosc& info)
{
    std::string t = tekstElementu(info, DATA_MODYFIKACJI);
    // Only the part before the first space is parsed; a text without a space is parsed whole, and
    // a row without this column gives an empty text.
    if (const std::size_t spacja = t.find(' '); spacja != std::string::npos) t.resize(spacja);
    return PARSUJDATE(t);
}

std::string Kelvarno::ZInfoZestawieniaInformacja(const Wartosc& info)
{
    return tekstElementu(info, OPIS);
}

std::string Kelvarno::ZInfoZestawieniaPlik(const Wartosc& info)
{
    return tekstElementu(info, PLIK);
}

// The target follows its switch and the statement file comes last without one, so the order is the
// reverse of the parameters.
std::vector<std::string> Kelvarno::argumentyWydruku(const std::string& plik, const std::string& pdf)
{
    std::vector<std::string> argumenty;
    if (Diagnostyka::wlaczona()) argumenty.push_back("-d");
    argumenty.insert(argumenty.end(), {"-f", korzenDanych(), "-pdf", pdf, plik});
    return argumenty;
}

// Waits for the program for at most the set time. An empty answer means that it ended by itself,
// or that a replacement starter took the call; otherwise the text says why it did not.
std::string Kelvarno::DrukujZestawienieIUPODoPDF(int rok, const std::string& plik, const std::string& pdf)
{
    // Always the edition in the program folder, also for the years before 2018.
    return uruchomProgram(katalogProgramu() + "/Yq" + rokTekst(rok) + ".exe", argumentyWydruku(plik, pdf), true);
}

void Kelvarno::ustawCzasWydruku(std::chrono::milliseconds czas)
{
    // Zero or a negative time brings the default bound back.
    czasWydruku() = czas.count() > 0 ? czas : kCzasWydruku;
}

// Answers whether a goes strictly before b. When either row is a PROGRAM, the kind numbers alone
// decide and the names are not read. Otherwise the surname key ascends, and under the same name
// the higher kind number goes first.
bool Kelvarno::SortPozycje(const Wartosc& a, const Wartosc& b)
{
    const int ra = rodzaj(a);
    const int rb = rodzaj(b);
    if (ra == PROGRAM || rb == PROGRAM) return ra < rb;
    const std::string na = tekstElementu(a, KLUCZ_NAZWISKA);
    const std::string nb = tekstElementu(b, KLUCZ_NAZWISKA);
    if (na != nb) return na < nb;
    if (ra != rb) return ra > rb;
    if (ra == ZESTAWIENIE) {
        const std::string ka = tekstElementu(a, KLUCZ);
        const std::string kb = tekstElementu(b, KLUCZ);
        if (ka != kb) return ka < kb;
        const std::string pa = tekstElementu(a, PLIK);
        const std::string pb = tekstElementu(b, PLIK);
        // For two statements of one person and key, paths of different length are ordered by file
        // time, newest first, and by the shorter path when the times are equal. Paths of equal
        // length are ordered by the modification text from the header, the greater text first.
        if (pa.size() != pb.size()) {
            const long long ca = GETDATEANDTIMEOFFILE(NORMALIZEDIR(pa));
            const long long cb = GETDATEANDTIMEOFFILE(NORMALIZEDIR(pb));
            if (ca == cb) return pa.size() < pb.size();
            return ca > cb;
        }
        return tekstElementu(a, DATA_MODYFIKACJI) > tekstElementu(b, DATA_MODYFIKACJI);
    }
    Diagnostyka::assertTrue(false, "KelvarnoLauncher:SortPozycje - dwie pozycje wspólników o tym samym nazwisku i "
                                   "imieniu; ten przypadek nie powinien wystąpić");
    return false;
}

void Kelvarno::sortujPozycje(Tablica& pozycje)
{
    // Insertion: each entry moves before those it goes before. Whatever the comparison
    // answers (its file times may change between two calls), nothing leaves the array.
    for (std::size_t i = 1; i < pozycje.size(); ++i) {
        // A copy is needed because the shifting below overwrites this slot. Since a row moves only
        // past rows it goes strictly before, equal rows keep the order they came in.
        Wartosc biezaca = pozycje[i];
        std::size_t j = i;
        while (j > 0 && SortPozycje(biezaca, pozycje[j - 1])) {
            pozycje[j] = pozycje[j - 1];
            --j;
        }
        pozycje[j] = std::move(biezaca);
    }
}

// An empty starter brings real launches back.
void Kelvarno::ustawUruchamianie(Uruchamianie u)
{
    uruchamianie() = std::move(u);
}

void Kelvarno::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    // The lambdas for INIT and INITCLASS are stored in the registry and outlive this call; the
    // pointer they copy stays valid because it refers to a string literal.
    const char* const K = "Kelvarno";
    r.zarejestruj(K);
    auto metoda = [&r, K](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(K, nazwa, std::move(m)); };
    auto rok = [](Argumenty a, std::size_t i) { return static_cast<int>(argument(a, i).liczbaLubZero()); };

    metoda("instPath", [](Argumenty a) {
        const Wartosc& r = argument(a, 0);
        // Only a number counts as a year here. The rok helper would turn a missing argument into a
        // year number, and instPath could no longer choose last year.
        return Wartosc(instPath(r.jestLiczba() ? std::optional<int>(static_cast<int>(r.liczba())) : std::nullopt));
    });
    metoda("pobierz", [](Argumenty) {
        pobierz();
        return Wartosc();
    });
    metoda("jestZainstalowane", [rok](Argumenty a) { return Wartosc(jestZainstalowane(rok(a, 0))); });
    metoda("uruchom", [rok](Argumenty a) {
        uruchom(rok(a, 0), argument(a, 1));
        return Wartosc();
    });
    // No list for unreadable files is passed, so callers through the registry get only the
    // readable statements.
    metoda("WczytajInformacjeOZestawieniach", [rok](Argumenty a) {
        return Wartosc(WczytajInformacjeOZestawieniach(rok(a, 0), argument(a, 1).jakoLogiczna()));
    });
    metoda("WczytajInformacjeOZestawieniu",
           [](Argumenty a) { return WczytajInformacjeOZestawieniu(argument(a, 0).jakoTekst()); });
    metoda("ZInfoZestawieniaDataModyfikacji",
           [](Argumenty a) { return Wartosc(ZInfoZestawieniaDataModyfikacji(argument(a, 0))); });
    metoda("ZInfoZestawieniaInformacja",
           [](Argumenty a) { return Wartosc(ZInfoZestawieniaInformacja(argument(a, 0))); });
    metoda("ZInfoZestawieniaPlik", [](Argumenty a) { return Wartosc(ZInfoZestawieniaPlik(argument(a, 0))); });
    // The reason for a failed print is dropped here; callers through the registry always get an
    // empty value.
    metoda("DrukujZestawienieIUPODoPDF", [rok](Argumenty a) {
        (void)DrukujZestawienieIUPODoPDF(rok(a, 0), argument(a, 1).jakoTekst(), argument(a, 2).jakoTekst());
        return Wartosc();
    });
    metoda("INIT", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
    metoda("INITCLASS", [K](Argumenty) { return RejestrKlas::instancja().klasa(K); });
    zarejestrujKlasyWymiany();
}

} // namespace jx::podstawy
