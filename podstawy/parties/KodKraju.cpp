/*
 * Turns country names into codes and codes into names, phrases and Union membership, and finds a
 * country inside free text. It works from fixed rows built in here and from a dictionary of
 * KrajRekord held through one shared pointer behind a mutex. Searches that need the dictionary
 * take their own pointer to it, or a copy, and load it first when it is empty, so a replacement
 * made meanwhile does not disturb them. The second half publishes the same static functions by
 * name in RejestrKlas, turning script values into text and the answers back into values.
 */
#include "parties/KodKraju.h"

#include "BladWykonania.h"
#include "PoleZwijane.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <mutex>
#include <optional>
#include <string_view>

namespace jx::podstawy {

namespace {

// Two blanks, which pusty() also counts as empty: kod() relies on that to treat "Poland" and
// "nothing found yet" alike.
const std::string kKodPolski = "  ";

// The member states' VAT prefixes that count for uniaEuropejska; Poland is excluded apart.
constexpr std::string_view kKodyUnii[] = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI",
                                          "FR", "EL", "ES", "NL", "IE", "LT", "LU", "LV", "MT",
                                          "DE", "PL", "PT", "RO", "SK", "SI", "SE", "HU", "IT"};

// Guards the pointer in slownikWspolny(). The mutex is not recursive, so code that holds it must
// not call aKraj, ustawAKraj or ensureKraj.
std::mutex& blokadaSlownika()
{
    static std::mutex blokada;
    return blokada;
}

// Hands out the pointer itself, so the caller must hold blokadaSlownika(). Null means "not
// loaded"; an empty vector is not stored here, because both writers turn it into null or skip it.
std::shared_ptr<const KodKraju::Slownik>& slownikWspolny()
{
    static std::shared_ptr<const KodKraju::Slownik> slownik;
    return slownik;
}

bool pusty(const std::string& t)
{
    return ALLTRIM(t).empty();
}

// The form in which names and codes are compared: " de " becomes "DE".
std::string wielkie(const std::string& t)
{
    return UPPER(ALLTRIM(t));
}

// A record names the text T (already trimmed and upper-cased) by a code or by a name.
bool pasuje(const KrajRekord& r, const std::string& t)
{
    // Blank fields are skipped, so an empty T matches no record. ALPHA3 and KRAJ are trimmed but
    // not upper-cased, so they match when the record stores them in capitals; the two names match
    // in any case.
    return (!pusty(r.ALPHA3) && ALLTRIM(r.ALPHA3) == t) || (!pusty(r.KRAJ) && ALLTRIM(r.KRAJ) == t) ||
           (!pusty(r.NAZWA) && wielkie(r.NAZWA) == t) || (!pusty(r.EN) && wielkie(r.EN) == t);
}

// The dictionary, loaded when empty.
std::shared_ptr<const KodKraju::Slownik> slownik()
{
    // The lock is released between the two calls. If another thread empties the dictionary in that
    // gap, aKraj() still gives an empty vector and not null, so callers may dereference the
    // result.
    KodKraju::ensureKraj();
    return KodKraju::aKraj();
}

// The dictionary's records followed by the aliases of the Czech Republic and the
// Netherlands, for the free-text searches.
KodKraju::Slownik kandydaci()
{
    // A full copy, because the shared vector is const and the aliases must not show up in aKraj.
    // They go last, so the dictionary's own records are tried first.
    KodKraju::Slownik lista = *slownik();
    lista.emplace_back("", "", "Republika Czeska", "Czechy");
    lista.emplace_back("", "", "Holandia", "Holandia (Niderlandy)");
    lista.emplace_back("", "", "Holandia", "Niderlandy");
    return lista;
}

// The row of a code in any case and with blanks around it, or null. The pointer leads into the
// static table and stays valid. A blank code trims to "" and matches no row, since the first row
// keeps its two blanks.
const KodKraju::Wiersz* wierszKodu(const std::string& kod)
{
    const std::string c = wielkie(kod);
    for (const auto& w : KodKraju::aKod())
        if (w.kod == c) return &w;
    return nullptr;
}

} // namespace

const std::array<KodKraju::Wiersz, 29>& KodKraju::aKod()
{
    // The order decides results: "Polska" stands in the first row under the blank code and again
    // under "PL", and a search by name stops at the first.
    static const std::array<Wiersz, 29> tabela{{
        {kKodPolski, "Polska", "w", "Polsce"},   {"AT", "Austria", "w", "Austrii"},
        {"BE", "Belgia", "w", "Belgii"},         {"BG", "Bułgaria", "w", "Bułgarii"},
        {"CY", "Cypr", "na", "Cyprze"},          {"CZ", "Czechy", "w", "Czechach"},
        {"DE", "Niemcy", "w", "Niemczech"},      {"DK", "Dania", "w", "Danii"},
        {"EE", "Estonia", "w", "Estonii"},       {"EL", "Grecja", "w", "Grecji"},
        {"ES", "Hiszpania", "w", "Hiszpanii"},   {"FI", "Finlandia", "w", "Finlandii"},
        {"FR", "Francja", "w", "Francji"},       {"GB", "Wielka Brytania", "w", "Wielkiej Brytanii"},
        {"HU", "Węgry", "na", "Węgrzech"},       {"HR", "Chorwacja", "w", "Chorwacji"},
        {"IE", "Irlandia", "w", "Irlandii"},     {"IT", "Włochy", "w", "Włoszech"},
        {"LT", "Litwa", "na", "Litwie"},         {"LU", "Luksemburg", "w", "Luksemburgu"},
        {"LV", "Łotwa", "na", "Łotwie"},         {"MT", "Malta", "na", "Malcie"},
        {"NL", "Holandia", "w", "Holandii"},     {"PL", "Polska", "w", "Polsce"},
        {"PT", "Portugalia", "w", "Portugalii"}, {"RO", "Rumunia", "w", "Rumunii"},
        {"SE", "Szwecja", "w", "Szwecji"},       {"SK", "Słowacja", "w", "Słowacji"},
        {"SI", "Słowenia", "w", "Słowenii"},
    }};
    return tabela;
}

std::shared_ptr<const KodKraju::Slownik> KodKraju::aKraj()
{
    // Copies the pointer under the lock. The caller's copy keeps those records alive even after
    // another dictionary is assigned.
    std::lock_guard blokada(blokadaSlownika());
    auto s = slownikWspolny();
    return s ? s : std::make_shared<const Slownik>();
}

void KodKraju::ustawAKraj(std::shared_ptr<const Slownik> slownik)
{
    std::lock_guard blokada(blokadaSlownika());
    // Null and an empty vector are stored alike as null, the state that makes ensureKraj read the
    // table. Readers that already took the old pointer go on using the old records.
    slownikWspolny() = (slownik && !slownik->empty()) ? std::move(slownik) : nullptr;
}

void KodKraju::ustawAKraj(Slownik slownik)
{
    // An empty vector also ends as null, through the pointer overload.
    ustawAKraj(std::make_shared<const Slownik>(std::move(slownik)));
}

void KodKraju::initClass()
{
    ustawAKraj(nullptr);
}

void KodKraju::ensureKraj()
{
    // Held for the read, so two threads that both find it empty read the table once.
    std::lock_guard blokada(blokadaSlownika());
    if (slownikWspolny()) return;
    // The table is read with the lock held, so inicjalizujRepozytorium must not come back to the
    // dictionary through this class; it would wait for its own lock.
    Slownik rekordy = KrajRekord::inicjalizujRepozytorium();
    // An empty table leaves the dictionary empty, so the next need reads it again.
    if (!rekordy.empty()) slownikWspolny() = std::make_shared<const Slownik>(std::move(rekordy));
}

// Tries the row table, then two fixed aliases, then the dictionary. Poland and an unknown name
// both leave the row search with a blank code, so both go on to the dictionary; if no record
// matches there, the answer is two blanks.
std::string KodKraju::kod(const std::string& cKraj)
{
    if (LEN(cKraj) == 2) return cKraj;
    const std::string t = wielkie(cKraj);
    std::string wynik = kKodPolski;
    for (const auto& w : aKod())
        if (UPPER(w.nazwa) == t) {
            wynik = w.kod;
            break;
        }
    // These return before the dictionary is consulted, so its records cannot change the code of
    // either country.
    if (t == "REPUBLIKA CZESKA" || t == "CZECHY") return "CZ";
    if (t == "HOLANDIA (NIDERLANDY)" || t == "NIDERLANDY") return "NL";
    if (pusty(wynik)) {
        // The owner is held for the loop: a range-for over *slownik() would walk a vector
        // freed with the temporary pointer (it may be the only owner).
        const auto s = slownik();
        // Every matching record sets the code, so the last one wins.
        for (const KrajRekord& r : *s)
            if (pasuje(r, t)) wynik = r.KRAJ;
    }
    return wynik;
}

// Looks in the row table alone, so a code known just to the dictionary gives an empty text.
std::string KodKraju::kraj(const std::string& cKod)
{
    if (pusty(cKod)) return {};
    const Wiersz* w = wierszKodu(cKod);
    return w ? w->nazwa : std::string();
}

// Joins preposition and locative: "CY" gives "na Cyprze", "DE" gives "w Niemczech". An unknown
// code gives an empty text, without a stray blank.
std::string KodKraju::wKraju(const std::string& cKod)
{
    const Wiersz* w = wierszKodu(cKod);
    return w ? w->przyimek + " " + w->miejscownik : std::string();
}

std::string KodKraju::kraju(const std::string& cKod)
{
    const Wiersz* w = wierszKodu(cKod);
    return w ? w->miejscownik : std::string();
}

// The codes in table order, so the blank code comes first and "PL" appears as well.
std::vector<std::string> KodKraju::pobierz()
{
    std::vector<std::string> kody;
    for (const auto& w : aKod())
        kody.push_back(w.kod);
    return kody;
}

PoleZwijane& KodKraju::dodajDoPolaZwijanego(PoleZwijane& pole)
{
    for (const auto& w : aKod())
        pole.addItem(w.kod);
    // The value is set after the codes are in. The same field is returned, so calls can be
    // chained.
    pole.ustawDana(Wartosc(1));
    return pole;
}

bool KodKraju::uniaEuropejska(const std::string& kodLubNazwa)
{
    if (pusty(kodLubNazwa)) return false;
    // Quotes go first, because the length decides the path: "DE" inside quotes has four characters
    // and would be looked up as a country name.
    std::string wartosc = STRTRAN(kodLubNazwa, "\"");
    if (LEN(wartosc) != 2) wartosc = kod(wartosc);
    const std::string u = wielkie(wartosc);
    // Empty here means that kod() answered with the two blanks, for Poland or for an unknown name.
    // "GB" passes this test but is not in kKodyUnii, so it gives false in the loop.
    if (u.empty() || u == "PL") return false;
    // Compared with whole codes: a part of the list ("D", "E", "T|B") is no member state.
    for (std::string_view k : kKodyUnii)
        if (u == k) return true;
    return false;
}

// The dictionary's name of a three-letter code. "POL" is answered without loading the dictionary.
// The text is not upper-cased here, unlike in the other lookups.
std::string KodKraju::Alpha3Nazwa(const std::string& alpha3)
{
    if (pusty(alpha3)) return {};
    if (ALLTRIM(alpha3) == "POL") return "Polska";
    const std::string a = FILL(ALLTRIM(alpha3), 3);
    if (LEN(a) == 3) {
        const auto s = slownik();
        for (const KrajRekord& r : *s)
            if (!pusty(r.ALPHA3) && r.ALPHA3 == a) return r.NAZWA;
    }
    // A code without a record is its own answer, so the caller shows the code instead of a blank.
    return a;
}

// Poland and the aliases are settled before the dictionary, so those answers do not depend on its
// contents. Here the first matching record wins, while in kod() the last one does.
std::string KodKraju::NormalizujNazweKraju(const std::string& nazwa)
{
    if (pusty(nazwa)) return {};
    const std::string t = wielkie(nazwa);
    if (t == "PL" || t == "POLSKA" || t == "POLAND") return "Polska";
    if (t == "CZECHY") return "Republika Czeska";
    if (t == "HOLANDIA (NIDERLANDY)" || t == "NIDERLANDY") return "Holandia";
    const auto s = slownik();
    for (const KrajRekord& r : *s)
        if (pasuje(r, t)) return r.NAZWA;
    // An unknown name comes back trimmed and in capitals: "Atlantyda" gives "ATLANTYDA".
    return t;
}

// A blank country counts as Poland; Kontrahent::adres relies on this to leave it out of an
// address. The comparison needs the exact spelling "Polska" that NormalizujNazweKraju returns.
bool KodKraju::toPolska(const std::string& nazwa)
{
    return pusty(nazwa) || NormalizujNazweKraju(nazwa) == "Polska";
}

// With a record named "Niemcy", "Berlin, Niemcy" splits like this: the last 6 characters are the
// country, the first 8 are "Berlin, ", and trimming and dropping one comma leave "Berlin". The
// order of the list decides when several names end the line.
std::array<std::string, 2> KodKraju::parsujKraj(const std::string& linia)
{
    const Slownik lista = kandydaci();
    const std::string l = ALLTRIM(linia);
    const std::string u = UPPER(l);
    for (const KrajRekord& r : lista)
        for (const std::string* nazwa : {&r.NAZWA, &r.EN}) {
            const std::string n = ALLTRIM(*nazwa);
            if (n.empty()) continue;
            const std::string m = UPPER(n);
            // A blank or a comma must stand before the name, so "Opolska" is no "Polska".
            if (!ENDSWITH(u, " " + m) && !ENDSWITH(u, "," + m) && u != m) continue;
            const long dlugoscNazwy = static_cast<long>(LEN(n));
            // Cut from l and not from u, so the rest of the line keeps its own capitals and small
            // letters.
            const std::string kraj = RIGHT(l, dlugoscNazwy);
            std::string reszta = ALLTRIM(LEFT(l, static_cast<long>(LEN(l)) - dlugoscNazwy));
            if (ENDSWITH(reszta, ",")) reszta = ALLTRIM(LEFT(reszta, static_cast<long>(LEN(reszta)) - 1));
            return {reszta, NormalizujNazweKraju(kraj)};
        }
    return {l, ""};
}

// Looks for a name anywhere in the text, with Polish letters and case levelled on both sides. No
// word boundary is asked for, unlike in parsujKraj. The answer is the name that matched, Polish or
// English, and is not normalised.
std::string KodKraju::znajdzKraj(const std::string& tekst)
{
    const Slownik lista = kandydaci();
    const std::string x = UPPER(BEZPOLSKICHZNAKOW(ALLTRIM(tekst)));
    for (const KrajRekord& r : lista)
        for (const std::string* nazwa : {&r.NAZWA, &r.EN}) {
            const std::string n = ALLTRIM(*nazwa);
            // An empty name would be found at position 0 of whatever text is searched.
            if (n.empty()) continue;
            if (x.find(UPPER(BEZPOLSKICHZNAKOW(n))) != std::string::npos) return n;
        }
    return {};
}

// The comparison is exact, so "xg" or "XG " comes back unchanged.
std::string KodKraju::prawdziwyKodKraju(const std::string& kod)
{
    if (kod == "XA" || kod == "XM") return "PT";
    if (kod == "XG") return "EL";
    return kod;
}

// The tables here know Greece as "EL"; this changes it to "GR" and leaves other codes alone.
std::string KodKraju::kodKrajuDlaPIT(const std::string& kod)
{
    return kod == "EL" ? "GR" : kod;
}

} // namespace jx::podstawy

// ---- by name ----

namespace jx::podstawy {

namespace {

// The text argument of a method called by name: NIL is the empty text (left out); a value
// of another type is input no table knows and gets the operation's empty answer.
std::optional<std::string> tekstArgumentu(Argumenty a)
{
    const Wartosc& w = argument(a, 0);
    if (w.jestNil()) return std::string();
    if (w.jestTekstem()) return w.tekst();
    return std::nullopt;
}

// Registers a one-text method. The lambda outlives this call, so it holds puste and f by value.
// NIL still reaches f as an empty text: toPolska gives true for NIL but its puste, false, for a
// number.
template <class F> void metodaTekstu(std::string_view metoda, Wartosc puste, F f)
{
    RejestrKlas::instancja().metodaKlasy("KodKraju", metoda, [puste, f](Argumenty a) {
        const auto t = tekstArgumentu(a);
        return t ? Wartosc(f(*t)) : puste;
    });
}

Wartosc tablicaTekstow(const std::vector<std::string>& teksty)
{
    Tablica tablica;
    for (const std::string& t : teksty)
        tablica.push_back(Wartosc(t));
    return Wartosc(std::move(tablica));
}

// aKraj := value: NIL or an empty array makes the next need read the table again; an
// array of KrajRekord objects replaces the table's records.
void przypiszAKraj(const Wartosc& w)
{
    if (w.jestNil()) return KodKraju::ustawAKraj(nullptr);
    if (!w.jestTablica()) throw BladWykonania("KodKraju:aKraj: oczekiwano tablicy obiektów KrajRekord");
    KodKraju::Slownik slownik;
    for (const Wartosc& e : *w.tablica()) {
        // An object holding a null pointer fails the cast too and ends in the same error as a
        // foreign class.
        const auto* r = e.jestObiektem() ? dynamic_cast<const KrajRekord*>(e.obiekt().get()) : nullptr;
        if (!r) throw BladWykonania("KodKraju:aKraj: element nie jest obiektem KrajRekord");
        // Copies the record, so later changes to the script's object do not reach the dictionary.
        // The dictionary is replaced after the loop, so a bad element leaves the old one in place.
        slownik.push_back(*r);
    }
    KodKraju::ustawAKraj(std::move(slownik));
}

} // namespace

void KodKraju::zarejestrujKlase()
{
    KrajRekord::zarejestrujKlase();
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("KodKraju");
    const Wartosc pustyTekst{std::string()};
    metodaTekstu("kod", Wartosc(kKodPolski), [](const std::string& t) { return kod(t); });
    metodaTekstu("kraj", pustyTekst, [](const std::string& t) { return kraj(t); });
    metodaTekstu("wKraju", pustyTekst, [](const std::string& t) { return wKraju(t); });
    metodaTekstu("kraju", pustyTekst, [](const std::string& t) { return kraju(t); });
    metodaTekstu("uniaEuropejska", Wartosc(false), [](const std::string& t) { return uniaEuropejska(t); });
    metodaTekstu("Alpha3Nazwa", pustyTekst, [](const std::string& t) { return Alpha3Nazwa(t); });
    metodaTekstu("NormalizujNazweKraju", pustyTekst, [](const std::string& t) { return NormalizujNazweKraju(t); });
    metodaTekstu("toPolska", Wartosc(false), [](const std::string& t) { return toPolska(t); });
    metodaTekstu("znajdzKraj", pustyTekst, [](const std::string& t) { return znajdzKraj(t); });
    // The empty answer has two elements like the real one, so a caller can index both without a
    // test.
    metodaTekstu("parsujKraj", Wartosc(Tablica{pustyTekst, pustyTekst}), [](const std::string& t) {
        const auto [reszta, kraj] = parsujKraj(t);
        return Tablica{Wartosc(reszta), Wartosc(kraj)};
    });
    // Any other argument comes back unchanged, whatever its type.
    rejestr.metodaKlasy("KodKraju", "prawdziwyKodKraju", [](Argumenty a) {
        const Wartosc& w = argument(a, 0);
        return w.jestTekstem() ? Wartosc(prawdziwyKodKraju(w.tekst())) : w;
    });
    rejestr.metodaKlasy("KodKraju", "kodKrajuDlaPIT", [](Argumenty a) {
        const Wartosc& w = argument(a, 0);
        return w.jestTekstem() ? Wartosc(kodKrajuDlaPIT(w.tekst())) : w;
    });
    rejestr.metodaKlasy("KodKraju", "pobierz", [](Argumenty) { return tablicaTekstow(pobierz()); });
    rejestr.metodaKlasy("KodKraju", "initClass", [](Argumenty) {
        initClass();
        return Wartosc();
    });
    rejestr.metodaKlasy("KodKraju", "ensureKraj", [](Argumenty) {
        ensureKraj();
        return Wartosc();
    });
    // The class variables: fresh copies, so that a caller's change to its array changes
    // neither table; aKraj is assigned through _aKraj.
    rejestr.metodaKlasy("KodKraju", "aKod", [](Argumenty) {
        Tablica tablica;
        for (const Wiersz& w : aKod())
            tablica.push_back(Wartosc{Wartosc(w.kod), Wartosc(w.nazwa), Wartosc(w.przyimek), Wartosc(w.miejscownik)});
        return Wartosc(std::move(tablica));
    });
    rejestr.metodaKlasy("KodKraju", "aKraj", [](Argumenty) {
        // Reading the variable does not load the table: the script sees NIL until a lookup,
        // ensureKraj or an assignment fills it.
        const auto slownik = aKraj();
        if (slownik->empty()) return Wartosc();
        Tablica tablica;
        for (const KrajRekord& r : *slownik)
            tablica.push_back(Wartosc(ObiektPtr(std::make_shared<KrajRekord>(r))));
        return Wartosc(std::move(tablica));
    });
    // The assigned value is also the result, as in an assignment expression.
    rejestr.metodaKlasy("KodKraju", "_aKraj", [](Argumenty a) {
        przypiszAKraj(argument(a, 0));
        return argument(a, 0);
    });
}

} // namespace jx::podstawy
