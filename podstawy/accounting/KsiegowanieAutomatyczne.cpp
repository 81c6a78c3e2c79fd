#include "accounting/KsiegowanieAutomatyczne.h"

#include "accounting/BiezacyWiersz.h"

#include "Diagnostyka.h"
#include "Katalog.h"
#include "LiniaUstawien.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "PlikUstawien.h"
#include "Pliki.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Wyrazenie.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace jx::podstawy {

namespace {

constexpr const char* klasaKsiegowania = "KsiegowanieAutomatyczne";
constexpr const char* odwolanie = "KLIENT:";
constexpr const char* sekcjaKont = "Księgowanie automatyczne";
constexpr const char* sekcjaRozrachunkow = "Rozrachunki automatyczne";
constexpr const char* sekcjaOpisow = "Opis zdarzenia gospodarczego";
constexpr const char* symboleMigracji[] = {"WZ", "WZ+", "KWZ", "PZ",  "KPZ", "FA",  "FA+", "KFA",
                                           "FW", "KFW", "FZ",  "KFZ", "PA",  "KPA", "RA",  "KRA"};

struct RegulaZWarunkiem {
    std::string warunek;
    KsiegowanieAutomatyczne::Regula regula;
};

// The document's counterparty as the value KLIENT of a condition: its columns named exactly
// as the catalogue spells them, text columns trimmed. Any other message is the runtime error.
class KlientWarunku : public Obiekt {
public:
    explicit KlientWarunku(std::map<std::string, Wartosc> kolumny) : kolumny_(std::move(kolumny)) {}
    std::string nazwaKlasy() const override { return "KLIENT"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const auto it = kolumny_.find(std::string(metoda));
        if (it == kolumny_.end()) throw BladWykonania("Nieznane pole kontrahenta: " + std::string(metoda));
        return it->second;
    }

private:
    std::map<std::string, Wartosc> kolumny_;
};

// The counterparty's columns; nothing when there is no such counterparty.
std::optional<ObiektPtr> klient(const std::string& skrot)
{
    const OpisTabeli* opis = Katalog::tabela("KLIENT");
    if (!opis || !XQL("FROM KLIENT WHERE NAZWA_SKR={1}", skrot)) return std::nullopt;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    const ObszarRoboczy& o = biezacyObszar();
    std::map<std::string, Wartosc> kolumny;
    for (const PoleTabeli& p : opis->pola) {
        if (!o.maPole(p.nazwa)) continue;
        Wartosc w = o.pole(p.nazwa);
        if (p.typ == 'C') w = ALLTRIM(w.jakoTekst());
        kolumny.emplace(p.nazwa, std::move(w));
    }
    return std::make_shared<KlientWarunku>(std::move(kolumny));
}

std::vector<RegulaZWarunkiem> regulySymbolu(const std::string& symbol)
{
    std::vector<RegulaZWarunkiem> reguly;
    if (!XQL("FROM REGKS WHERE SYMBOL={1}", symbol)) return reguly;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        // The column's padding is no part of the condition (nor of the message naming it).
        reguly.push_back({RTRIM(o.pole("WARUNEK").jakoTekst()),
                          {o.pole("KONTO").jakoLiczba(), o.pole("ROZRACH").jakoLiczba(), o.pole("OPIS").jakoTekst()}});
    }
    // Conditions in descending order: the blank, unconditional rule comes last.
    std::stable_sort(reguly.begin(), reguly.end(),
                     [](const RegulaZWarunkiem& a, const RegulaZWarunkiem& b) { return a.warunek > b.warunek; });
    return reguly;
}

// Whether the condition holds; a faulty one is reported and does not.
bool spelniony(const std::string& warunek, const std::optional<ObiektPtr>& kontrahent)
{
    if (ALLTRIM(warunek).empty()) return true;
    try {
        if (kontrahent) {
            const Wartosc argumenty[] = {Wartosc(*kontrahent)};
            const Wartosc w = Wyrazenie::kompiluj(warunek, {"KLIENT"})->oblicz(argumenty);
            return w.jestLogiczna() && w.logiczna();
        }
        const Wartosc w = Wyrazenie::kompiluj(warunek)->oblicz();
        return w.jestLogiczna() && w.logiczna();
    } catch (const BladWykonania& blad) {
        Diagnostyka::raportujBlad(blad);
        NIEPOWODZENIE("Błąd w trakcie wykonywania warunku " + warunek);
        return false;
    }
}

bool przelacznik(const char* nazwa)
{
    return wiersz::czlonFirmy(nazwa).jakoLogiczna();
}

// Whether REGKS holds the rule already: the symbol with a blank condition, the same accounts and
// the same description (as far as the column keeps it).
bool regulaJest(const char* symbol, double konto, double rozrachunki, const std::string& opis)
{
    if (!XQL("FROM REGKS WHERE SYMBOL={1}", symbol)) return false;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    const std::string szukany = RTRIM(opis);
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        const std::string zapisany = RTRIM(o.pole("OPIS").jakoTekst());
        const auto szerokosc =
            static_cast<std::size_t>(o.tabela().pola()[static_cast<std::size_t>(o.pozycjaPola("OPIS"))].dlugosc);
        // A longer description is kept cut to the column's width.
        const bool tenOpis =
            zapisany == szukany || (naZnaki(zapisany).size() == szerokosc && STARTSWITH(szukany, zapisany));
        if (ALLTRIM(o.pole("WARUNEK").jakoTekst()).empty() && o.pole("KONTO").jakoLiczba() == std::round(konto) &&
            o.pole("ROZRACH").jakoLiczba() == std::round(rozrachunki) && tenOpis)
            return true;
    }
    return false;
}

// Rows of REGKS on the server without a single value: what an earlier version's move left when
// a rule's field was refused after its row was appended blank. No rule is such a row (it names
// no symbol); each goes, named.
void usunPusteReguly()
{
    if (!XDLISSQLTABLE("REGKS")) return;
    const int poprzedni = SELECT();
    if (OTWORZZBIOR("REGKS", {}, false) <= 0) {
        DBSELECTAREA(poprzedni);
        return;
    }
    const std::vector<std::uint32_t> usuniete = usunPusteWiersze();
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    if (!usuniete.empty())
        POWIADOMIENIE("Usunięto puste wiersze tabeli reguł księgowania automatycznego REGKS (" +
                      std::to_string(usuniete.size()) + ") pozostawione przez przerwane przenoszenie reguł.");
}

std::function<void()>& punktMigracji()
{
    static std::function<void()> p;
    return p;
}

void migrujRaz()
{
    // Once per data root: a process that opens another one moves that one's rules too.
    static std::mutex blokada;
    static std::set<std::string> przeniesione;
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    {
        std::lock_guard lock(blokada);
        if (!przeniesione.insert(korzen).second) return;
    }
    KsiegowanieAutomatyczne::initClass();
}

// A line of the settings file: its bytes as they stand (with the line's end) and what they say.
struct LiniaUstawien {
    std::string bajty;
    std::optional<std::string> tekst;  // nullopt: no code page reads the line, or none decided
    bool nierozstrzygnieta = false;    // two pages read it equally well and the file tells not which
    std::optional<std::string> sekcja; // the section it stands in; nullopt: one that cannot be read
    std::string klucz;                 // the key of a "key=value" line, "" for any other line
    std::string wartosc;
};

std::string bezBialych(std::string_view t)
{
    const auto p = t.find_first_not_of(" \t\r\n");
    if (p == std::string_view::npos) return "";
    return std::string(t.substr(p, t.find_last_not_of(" \t\r\n") - p + 1));
}

// Where the line that starts at poczatek ends, its end included: LF, CRLF or a lone CR (a file
// from an old Mac editor, or damaged), each one end; szerokosc is the width of a character
// (2 in UTF-16), czytaj gives the character at a place.
template <typename Czytaj>
std::size_t koniecLinii(std::size_t poczatek, std::size_t rozmiar, std::size_t szerokosc, Czytaj czytaj)
{
    for (std::size_t i = poczatek; i + szerokosc <= rozmiar; i += szerokosc) {
        const char32_t z = czytaj(i);
        if (z == U'\n') return i + szerokosc;
        if (z == U'\r') return i + szerokosc + szerokosc <= rozmiar && czytaj(i + szerokosc) == U'\n'
                                   ? i + 2 * szerokosc
                                   : i + szerokosc;
    }
    return rozmiar;
}

// A UTF-16 line (its units, the end included) in UTF-8; nullopt for a unit that is no character
// (a half of a pair alone, an odd byte at the end).
std::optional<std::string> zUtf16(std::string_view bajty, bool malyKoniec)
{
    if (bajty.size() % 2 != 0) return std::nullopt;
    std::u32string znaki;
    auto jednostka = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bajty[i]), b = static_cast<unsigned char>(bajty[i + 1]);
        return static_cast<char32_t>(malyKoniec ? a | (b << 8) : (a << 8) | b);
    };
    for (std::size_t i = 0; i < bajty.size(); i += 2) {
        const char32_t u = jednostka(i);
        if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= bajty.size()) return std::nullopt;
            const char32_t d = jednostka(i + 2);
            if (d < 0xDC00 || d > 0xDFFF) return std::nullopt;
            znaki += 0x10000 + ((u - 0xD800) << 10) + (d - 0xDC00);
            i += 2;
        } else {
            znaki += u;
        }
    }
    return zZnakow(znaki);
}

// The file cut into its lines, each decoded on its own: one line in another code page (or one
// byte that is no character) changes how no other line reads. A file of UTF-16 (told by its
// mark) is cut by its characters; the mark of any file is a line of its own, never moved.
std::vector<LiniaUstawien> linieUstawien(const std::string& bajty)
{
    std::vector<LiniaUstawien> linie;
    std::size_t poczatek = 0;
    std::optional<bool> utf16; // its little-endian order; nullopt: a file of bytes
    if (bajty.starts_with("\xFF\xFE"))
        utf16 = true;
    else if (bajty.starts_with("\xFE\xFF"))
        utf16 = false;
    const std::size_t znacznik = utf16 ? 2 : bajty.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (znacznik > 0) {
        LiniaUstawien l;
        l.bajty = bajty.substr(0, znacznik);
        l.tekst = std::string();
        l.sekcja = std::string();
        linie.push_back(std::move(l));
        poczatek = znacznik;
    }
    // Lines of bytes: the code page of each decided by the line's letters, a line that reads
    // equally in both by the page the file's other lines tell.
    std::vector<std::pair<std::size_t, std::size_t>> zakresy;
    for (std::size_t p = poczatek; p < bajty.size();) {
        const std::size_t k = utf16 ? koniecLinii(p, bajty.size(), 2,
                                                  [&](std::size_t i) {
                                                      const auto a = static_cast<unsigned char>(bajty[i]);
                                                      const auto b = static_cast<unsigned char>(bajty[i + 1]);
                                                      return static_cast<char32_t>(*utf16 ? a | (b << 8)
                                                                                          : (a << 8) | b);
                                                  })
                                    : koniecLinii(p, bajty.size(), 1, [&](std::size_t i) {
                                          return static_cast<char32_t>(static_cast<unsigned char>(bajty[i]));
                                      });
        // An odd byte at the end of UTF-16 is a line of its own, read by nothing.
        zakresy.emplace_back(p, std::max(k, p + 1));
        p = std::max(k, p + 1);
    }
    std::optional<StronaKodowa> strona;
    if (!utf16) {
        std::vector<std::string_view> linieBajtow;
        for (const auto& [p, k] : zakresy)
            linieBajtow.push_back(std::string_view(bajty).substr(p, k - p));
        strona = stronaPliku(linieBajtow);
    }
    std::optional<std::string> sekcja = std::string();
    for (const auto& [p, k] : zakresy) {
        LiniaUstawien l;
        l.bajty = bajty.substr(p, k - p);
        if (utf16) {
            l.tekst = zUtf16(l.bajty, *utf16);
        } else {
            const OdczytLiniiUstawien odczyt = odczytLiniiUstawien(l.bajty, strona);
            l.tekst = odczyt.tekst;
            l.nierozstrzygnieta = odczyt.nierozstrzygnieta;
        }
        // A key is plain letters, so even a line of bytes that cannot be read names its key; its
        // section, its value and a section's name need the line read.
        const std::string surowa = bezBialych(utf16 ? l.tekst.value_or(std::string()) : l.bajty);
        if (!surowa.empty() && surowa.front() == '[') {
            sekcja = l.tekst ? std::optional(bezBialych(bezBialych(*l.tekst).substr(1, bezBialych(*l.tekst).size() - 2)))
                             : std::nullopt;
        } else if (const auto rowna = surowa.find('=');
                   rowna != std::string::npos && surowa.front() != ';' && surowa.front() != '#') {
            l.klucz = UPPER(bezBialych(surowa.substr(0, rowna)));
            if (l.tekst) l.wartosc = bezBialych(l.tekst->substr(l.tekst->find('=') + 1));
        }
        l.sekcja = sekcja;
        linie.push_back(std::move(l));
    }
    return linie;
}

// A symbol's key in one of the rules' sections: its value (the last line's, as a settings file
// is read), the lines that hold it, and why it cannot be read ("" when it can).
struct KluczReguly {
    std::string wartosc;
    std::vector<std::size_t> linie;
    std::string nieczytelny;
};

KluczReguly kluczReguly(const std::vector<LiniaUstawien>& linie, const char* sekcja, const char* symbol)
{
    KluczReguly k;
    for (std::size_t i = 0; i < linie.size(); ++i) {
        const LiniaUstawien& l = linie[i];
        if (l.klucz != symbol) continue;
        if (!l.sekcja) {
            k.nieczytelny = "nie można odczytać nazwy sekcji nad wierszem " + std::to_string(i + 1);
            continue;
        }
        if (UPPER(*l.sekcja) != UPPER(sekcja)) continue;
        if (!l.tekst)
            k.nieczytelny = "nie można odczytać wiersza " + std::to_string(i + 1) +
                            (l.nierozstrzygnieta ? " (jego litery czyta się równie dobrze w dwóch stronach kodowych, "
                                                   "a reszta pliku nie rozstrzyga, w której go zapisano)"
                                                 : " (nie jest zapisany w UTF-8, CP1250 ani CP852)");
        k.wartosc = l.wartosc;
        k.linie.push_back(i);
    }
    return k;
}

// The typographic signs a description may hold, in the plain signs of a table whose code page
// has no place for them; the letters stay as they are.
std::string zwyklaInterpunkcja(const std::string& opis)
{
    static const std::pair<std::string_view, std::string_view> zamiany[] = {
        {"\u2013", "-"},  {"\u2014", "-"},   {"\u2012", "-"},  {"\u2010", "-"}, {"\u2011", "-"},
        {"\u2212", "-"},  {"\u201E", "\""}, {"\u201D", "\""}, {"\u201C", "\""}, {"\u00AB", "\""},
        {"\u00BB", "\""}, {"\u201A", "'"},   {"\u2018", "'"},  {"\u2019", "'"}, {"\u2026", "..."},
        {"\u20AC", "EUR"}, {"\u00A0", " "},   {"\u202F", " "},  {"\u2009", " "},
    };
    std::string wynik = opis;
    for (const auto& [znak, zwykly] : zamiany)
        wynik = STRTRAN(wynik, std::string(znak), std::string(zwykly));
    return wynik;
}

// The rule as it goes into REGKS: its description as written where the table holds its signs,
// else with the typographic ones plain (a description is never refused for a dash or a quote).
ObszarRoboczy::WartosciWiersza reguleDoTabeli(const char* symbol, double konto, double rozrachunki,
                                             const std::string& opis)
{
    auto wiersz = [&](const std::string& tekst) {
        return ObszarRoboczy::WartosciWiersza{{"SYMBOL", Wartosc(std::string(symbol))},
                                              {"WARUNEK", Wartosc(std::string())},
                                              {"KONTO", Wartosc(konto)},
                                              {"ROZRACH", Wartosc(rozrachunki)},
                                              {"OPIS", Wartosc(tekst)}};
    };
    const ObszarRoboczy::WartosciWiersza jakNapisano = wiersz(opis);
    if (!biezacyObszar().sprawdzWartosci(jakNapisano)) return jakNapisano;
    return wiersz(zwyklaInterpunkcja(opis));
}

// What REGKS holds for a symbol without a condition: nothing, that very rule, or another one.
enum class RegulaWTabeli { Brak, Ta, Inna };

RegulaWTabeli regulaWTabeli(const char* symbol, double konto, double rozrachunki, const std::string& opis)
{
    if (regulaJest(symbol, konto, rozrachunki, opis) || regulaJest(symbol, konto, rozrachunki, zwyklaInterpunkcja(opis)))
        return RegulaWTabeli::Ta;
    if (!XQL("FROM REGKS WHERE SYMBOL={1}", symbol)) return RegulaWTabeli::Brak;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    while (XQLNEXT())
        if (ALLTRIM(biezacyObszar().pole("WARUNEK").jakoTekst()).empty()) return RegulaWTabeli::Inna;
    return RegulaWTabeli::Brak;
}

// What the user is told of rules left in the file: each symbol's line with why.
std::string nieprzeniesione(const std::filesystem::path& plik, const std::string& symbole)
{
    return "Nie przeniesiono do tabeli reguł księgowania automatycznego reguł tych symboli z pliku \"" + plik.string() +
           "\":" + symbole + "\nPozostawiono je w tym pliku bez zmian.";
}

// The move itself, in its section: what the user is told (the rules that could not be moved,
// each with why, or why the file cannot be read), empty when everything moved.
std::string przeniesReguly(const std::filesystem::path& plik)
{
    // Through the door to settings files: a file that cannot be read is named and never
    // rewritten; its rules stay where they are until it can be.
    const PlikUstawien bajty = czytajBajtyPlikuUstawien(plik);
    if (bajty.odmowiony())
        return "Nie przeniesiono do tabeli reguł księgowania automatycznego reguł z pliku ustawień danych. " +
               bajty.odmowa;
    if (!bajty.jest) return {};
    const std::vector<LiniaUstawien> linie = linieUstawien(bajty.tresc);
    std::vector<bool> przeniesiona(linie.size(), false);
    bool zmieniony = false;
    std::string niePrzeniesione; // the rules left in the file, each with what its table refused
    for (const char* symbol : symboleMigracji) {
        const KluczReguly kont = kluczReguly(linie, sekcjaKont, symbol);
        const KluczReguly rozrach = kluczReguly(linie, sekcjaRozrachunkow, symbol);
        const KluczReguly opisu = kluczReguly(linie, sekcjaOpisow, symbol);
        // A line that cannot be read might hold the rule's account or its letters: the rule
        // stays whole in the file rather than move in part.
        std::string nieczytelny;
        for (const KluczReguly* k : {&kont, &rozrach, &opisu})
            if (nieczytelny.empty()) nieczytelny = k->nieczytelny;
        // The account numbers through the one stored-number reading: a value that is no number
        // (an exponent, hexadecimal, digits past a number's room) keeps its rule in the file.
        const auto numerKonta = [&nieczytelny](const std::string& wartosc) {
            const WartoscZapisana w = czytajZapisana(wartosc, 15, 15, {});
            if (nieczytelny.empty() && !w.odmowa.empty()) nieczytelny = w.odmowa;
            return w.liczba.value_or(0);
        };
        const double konto = numerKonta(kont.wartosc);
        const double rozrachunki = numerKonta(rozrach.wartosc);
        if (nieczytelny.empty() && konto == 0 && rozrachunki == 0) continue;
        if (!nieczytelny.empty()) {
            niePrzeniesione += std::string("\n") + symbol + ": " + nieczytelny + ".";
            continue;
        }
        const std::string& opis = opisu.wartosc;
        const int poprzedni = SELECT();
        // A table that cannot be opened keeps the symbol's keys for a later run.
        if (OTWORZZBIOR("REGKS", {}, false) <= 0) {
            DBSELECTAREA(poprzedni);
            continue;
        }
        // A rule moved by a run stopped before the file was saved stays the only one; a symbol
        // whose rule the table holds otherwise (entered or changed there) keeps the table's, and
        // the file's stays where it is. A rule is checked against the table's columns before it
        // is appended, and goes in whole: one that does not fit stays in the file, named.
        const RegulaWTabeli wTabeli = regulaWTabeli(symbol, konto, rozrachunki, opis);
        if (wTabeli == RegulaWTabeli::Inna) {
            niePrzeniesione += std::string("\n") + symbol +
                               ": tabela zawiera już inną regułę tego symbolu bez warunku.";
            ZAMKNIJZBIOR();
            DBSELECTAREA(poprzedni);
            continue;
        }
        if (wTabeli == RegulaWTabeli::Brak) {
            ObszarRoboczy::WartosciWiersza regula = reguleDoTabeli(symbol, konto, rozrachunki, opis);
            if (const auto odmowa = biezacyObszar().sprawdzWartosci(regula)) {
                niePrzeniesione += std::string("\n") + symbol + ": " + *odmowa;
                ZAMKNIJZBIOR();
                DBSELECTAREA(poprzedni);
                continue;
            }
            biezacyObszar().dopiszZWartosciami(regula);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
        if (punktMigracji()) punktMigracji()();
        for (const KluczReguly* k : {&kont, &rozrach, &opisu})
            for (const std::size_t i : k->linie)
                przeniesiona[i] = true;
        zmieniony = true;
    }
    // Whole, and only once the rules it no longer holds are on the disk; every line but the
    // moved ones keeps its bytes (its code page, comments, order and line ends).
    std::string reszta;
    for (std::size_t i = 0; i < linie.size(); ++i)
        if (!przeniesiona[i]) reszta += linie[i].bajty;
    if (zmieniony) {
        // Not saved: the moved rules stay in the file too, and the next start finds them in the
        // table and removes them then.
        if (const std::string blad = zapiszPlikCalyZPowodem(plik, reszta); !blad.empty())
            niePrzeniesione += "\nNie można zapisać pliku bez przeniesionych reguł: " + blad + ".";
        else if (punktMigracji())
            punktMigracji()();
    }
    return niePrzeniesione.empty() ? std::string() : nieprzeniesione(plik, niePrzeniesione);
}

} // namespace

std::optional<KsiegowanieAutomatyczne::Regula> KsiegowanieAutomatyczne::wyszukaj(const std::string& symbol,
                                                                                 const std::string& kontrahent)
{
    migrujRaz();
    if (symbol.empty()) return std::nullopt;
    const std::vector<RegulaZWarunkiem> reguly = regulySymbolu(symbol);
    // The counterparty is read once per search, and only when a condition refers to it.
    std::optional<ObiektPtr> klientWarunkow;
    bool przeczytany = false;
    for (const RegulaZWarunkiem& r : reguly) {
        const bool zKlientem = !kontrahent.empty() && r.warunek.find(odwolanie) != std::string::npos;
        if (zKlientem && !przeczytany) {
            klientWarunkow = klient(kontrahent);
            przeczytany = true;
        }
        if (spelniony(r.warunek, zKlientem ? klientWarunkow : std::nullopt)) return r.regula;
    }
    return std::nullopt;
}

double KsiegowanieAutomatyczne::ksiegowanie(const std::string& symbol, const std::string& kontrahent)
{
    migrujRaz();
    if (!przelacznik("ksiegowanieAutomatyczne") || symbol.empty()) return 0;
    const auto r = wyszukaj(symbol, kontrahent);
    return r ? r->konto : 0;
}

double KsiegowanieAutomatyczne::rozrachunki(const std::string& symbol, const std::string& kontrahent)
{
    migrujRaz();
    if (!przelacznik("rozrachunkiAutomatyczne") || symbol.empty()) return 0;
    const auto r = wyszukaj(symbol, kontrahent);
    return r ? r->rozrachunki : 0;
}

std::string KsiegowanieAutomatyczne::opisZdarzenia(const std::string& symbol, const std::string& kontrahent)
{
    migrujRaz();
    if (!(przelacznik("ksiegowanieAutomatyczne") || przelacznik("rozrachunkiAutomatyczne")) || symbol.empty())
        return "";
    const auto r = wyszukaj(symbol, kontrahent);
    return r ? r->opis : "";
}

void KsiegowanieAutomatyczne::initClass()
{
    usunPusteReguly();
    const std::filesystem::path plik =
        std::filesystem::path(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst()) / "Ustawienia.ini";
    // Anything in the file's place (a link leading nowhere too) is for the door to read or refuse.
    std::error_code e;
    if (!std::filesystem::exists(std::filesystem::symlink_status(plik, e))) return;
    std::string komunikat;
    {
        // Programs starting together: one moves, the others find the rules moved when they enter.
        WSekcjiSieciowej sekcja("Przenoszenie reguł księgowania automatycznego", std::chrono::seconds(30));
        if (sekcja.weszla()) komunikat = przeniesReguly(plik);
        else if (!sekcja.powod().empty())
            komunikat = nieprzeniesione(plik, "\nwszystkie: " + sekcja.powod() + ".");
    }
    // Told once the section is left, so that no other program waits on the answer.
    if (!komunikat.empty()) NIEPOWODZENIE(komunikat);
}

void KsiegowanieAutomatyczne::ustawPunktKontrolnyMigracji(std::function<void()> punkt)
{
    punktMigracji() = std::move(punkt);
}

void KsiegowanieAutomatyczne::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasaKsiegowania);
    const auto tekst = [](Argumenty a, std::size_t i) {
        const Wartosc& w = argument(a, i);
        return w.jestTekstem() ? w.tekst() : std::string();
    };
    r.metodaKlasy(klasaKsiegowania, "ksiegowanie",
                  [tekst](Argumenty a) { return Wartosc(ksiegowanie(tekst(a, 0), tekst(a, 1))); });
    r.metodaKlasy(klasaKsiegowania, "rozrachunki",
                  [tekst](Argumenty a) { return Wartosc(rozrachunki(tekst(a, 0), tekst(a, 1))); });
    r.metodaKlasy(klasaKsiegowania, "opisZdarzenia",
                  [tekst](Argumenty a) { return Wartosc(opisZdarzenia(tekst(a, 0), tekst(a, 1))); });
    r.metodaKlasy(klasaKsiegowania, "initClass", [](Argumenty) {
        migrujRaz();
        return RejestrKlas::instancja().klasa(klasaKsiegowania);
    });
}

} // namespace jx::podstawy
