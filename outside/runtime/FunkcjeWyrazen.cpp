/*
 * Holds the table of functions that expressions can call by name and adapts the runtime's text,
 * number, date and value functions to its one signature. An adapter reads its arguments through
 * typed readers, which throw BladWykonania on a wrong type, then passes them to the runtime
 * function and wraps the result as a Wartosc. The table fills itself on first use; later
 * registrations and lookups share it under a reader-writer lock, and both fold names to the same
 * key. A pointer found there can also be mapped back to a kind of text function, which lets the
 * compiler pick specialised nodes.
 */
#include "FunkcjeWyrazen.h"

#include "BladWykonania.h"
#include "Data.h"
#include "DniRobocze.h"
#include "Operatory.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "WezlyWyrazenia.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace jx {

namespace {

// Folds only the ASCII letters, independent of the locale, so "Left" and "LEFT" share one entry.
// Every insertion and lookup has to go through this key, or a name would be stored where no search
// finds it.
std::string klucz(std::string_view nazwa)
{
    std::string k(nazwa);
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return k;
}

// The index is 0-based in code but 1-based in the message: i = 0 is reported as argument 1.
// Because this never returns, callers can use the value right after their type check, or end
// without a return statement.
[[noreturn]] void zlyArgument(Argumenty a, std::size_t i, const char* funkcja, Wartosc::Typ oczekiwany)
{
    throw BladWykonania(std::string("Nieprawidłowy argument ") + std::to_string(i + 1) + " funkcji " + funkcja +
                        ": oczekiwano " + typOczekiwany(oczekiwany) + ", otrzymano " +
                        typOtrzymany(argument(a, i).typ()));
}

// Bounds only the upper side: 16777216 passes and 16777217 throws, while zero and negative lengths
// go on to the called function. A huge number such as 1e12 is first clamped to the int maximum and
// is therefore still refused here.
long dlugoscTekstu(Argumenty a, std::size_t i, const char* funkcja)
{
    const int n = argumentCalkowity(a, i, funkcja);
    if (n > kNajdluzszyTekst) throw BladWykonania(std::string("Zbyt długi tekst w funkcji ") + funkcja);
    return n;
}

// NIL becomes nullopt, which keeps an omitted length distinct from an explicit 0.
std::optional<long> opcjonalnaDlugosc(Argumenty a, std::size_t i, const char* funkcja)
{
    if (argument(a, i).jestNil()) return std::nullopt;
    return dlugoscTekstu(a, i, funkcja);
}

std::optional<int> opcjonalnaCalkowita(Argumenty a, std::size_t i, const char* funkcja)
{
    if (argument(a, i).jestNil()) return std::nullopt;
    return argumentCalkowity(a, i, funkcja);
}

// The result is a reference, either to the static space or into the argument itself, so it must
// not outlive the argument values. NIL and an empty text both select the space.
const std::string& znakWypelnienia(Argumenty a, std::size_t i, const char* funkcja)
{
    static const std::string spacja = " ";
    if (argument(a, i).jestNil()) return spacja;
    const std::string& z = argumentTekst(a, i, funkcja);
    return z.empty() ? spacja : z;
}

// PADR and its kin take numbers and dates too, as their plain text.
std::string tekstDoWyrownania(Argumenty a, const char* funkcja)
{
    const Wartosc& w = argument(a, 0);
    if (w.jestTekstem()) return w.tekst();
    if (w.jestLiczba()) return STRTRIM(w.liczba());
    if (w.jestData()) return DTOC(w.data());
    // Logical values, blocks and NIL end up here. No return follows because zlyArgument always
    // throws.
    zlyArgument(a, 0, funkcja, Wartosc::Typ::Tekst);
}

// A date argument, or year and month as numbers.
Data dataLubRokMiesiac(Argumenty a, const char* funkcja, bool poczatek)
{
    // With a date as first argument the second one is never looked at. a[0] is indexed directly
    // only after the check has found a date there.
    if (argument(a, 0).jestData())
        return poczatek ? PIERWSZYDZIENMIESIACA(a[0].data()) : OSTATNIDZIENMIESIACA(a[0].data());
    const int rok = argumentCalkowity(a, 0, funkcja);
    const int miesiac = argumentCalkowity(a, 1, funkcja);
    return poczatek ? PIERWSZYDZIENMIESIACA(rok, miesiac) : OSTATNIDZIENMIESIACA(rok, miesiac);
}

// Works like dataLubRokMiesiac, with a year alone as the alternative to a date; poczatek selects
// the first day, otherwise the last.
Data dataLubRok(Argumenty a, const char* funkcja, bool poczatek)
{
    if (argument(a, 0).jestData()) return poczatek ? PIERWSZYDZIENROKU(a[0].data()) : OSTATNIDZIENROKU(a[0].data());
    const int rok = argumentCalkowity(a, 0, funkcja);
    return poczatek ? PIERWSZYDZIENROKU(rok) : OSTATNIDZIENROKU(rok);
}

// MAX and MIN share this, told apart by najwieksza.
Wartosc skrajna(Argumenty a, const char* funkcja, bool najwieksza)
{
    const Wartosc& x = argument(a, 0);
    const Wartosc& y = argument(a, 1);
    // Checking x for number or date and then comparing the two types covers y as well; a number
    // against a date is refused.
    if (!(x.jestLiczba() || x.jestData()) || x.typ() != y.typ())
        throw BladWykonania(std::string("Nieprawidłowe argumenty funkcji ") + funkcja +
                            ": oczekiwano dwóch liczb albo dwóch dat, otrzymano " + typOtrzymany(x.typ()) + " i " +
                            typOtrzymany(y.typ()));
    const int p = porownaj(x, y);
    // For MAX(3, 7) the comparison is negative, so p >= 0 fails and y, the 7, is returned; MIN(3,
    // 7) returns x. On a tie both return the first argument.
    return (najwieksza ? p >= 0 : p <= 0) ? x : y;
}

// Keeps the order of the parts; an empty vector gives an empty array.
Wartosc tablicaTekstow(const std::vector<std::string>& czesci)
{
    Tablica t;
    t.reserve(czesci.size());
    for (const auto& c : czesci)
        t.emplace_back(c);
    return Wartosc(std::move(t));
}

// The one instance lives in rejestr(). Once it is constructed, blokada guards funkcje: shared for
// lookups, exclusive for changes.
struct Rejestr {
    std::shared_mutex blokada;
    std::map<std::string, FunkcjaWyrazenia> funkcje;

    // Takes no lock, as it is called only while the constructor runs. A repeated name would
    // overwrite the earlier entry.
    void dodaj(const char* nazwa, FunkcjaWyrazenia f) { funkcje[klucz(nazwa)] = f; }
    Rejestr();
};

// The text functions the evaluator also works out itself on a text's bytes (funkcjaTekstowa).
Wartosc funkcjaLen(Argumenty a)
{
    // There is no type check here; dlugosc() of the value decides what a length means. The count
    // becomes a double, the number type of expressions.
    return static_cast<double>(argument(a, 0).dlugosc());
}
Wartosc funkcjaAlltrim(Argumenty a)
{
    return ALLTRIM(argumentTekst(a, 0, "ALLTRIM"));
}
Wartosc funkcjaRtrim(Argumenty a)
{
    return RTRIM(argumentTekst(a, 0, "RTRIM"));
}
// Kept apart from funkcjaRtrim so that an error names the function the expression actually called;
// funkcjaTekstowa treats the two as the same kind.
Wartosc funkcjaTrim(Argumenty a)
{
    return TRIM(argumentTekst(a, 0, "TRIM"));
}
Wartosc funkcjaLtrim(Argumenty a)
{
    return LTRIM(argumentTekst(a, 0, "LTRIM"));
}
Wartosc funkcjaLeft(Argumenty a)
{
    return LEFT(argumentTekst(a, 0, "LEFT"), argumentCalkowity(a, 1, "LEFT"));
}
Wartosc funkcjaRight(Argumenty a)
{
    return RIGHT(argumentTekst(a, 0, "RIGHT"), argumentCalkowity(a, 1, "RIGHT"));
}
Wartosc funkcjaSubstr(Argumenty a)
{
    return SUBSTR(argumentTekst(a, 0, "SUBSTR"), argumentCalkowity(a, 1, "SUBSTR"), opcjonalnaDlugosc(a, 2, "SUBSTR"));
}
Wartosc funkcjaUpper(Argumenty a)
{
    return UPPER(argumentTekst(a, 0, "UPPER"));
}
Wartosc funkcjaLower(Argumenty a)
{
    return LOWER(argumentTekst(a, 0, "LOWER"));
}

// The function-local static is built on the first call, and the language makes concurrent first
// calls wait. A library registering during static initialisation therefore finds the standard
// functions already in place.
Rejestr& rejestr()
{
    static Rejestr r;
    return r;
}

// Runs inside the static initialisation of rejestr(), before another thread can reach the table,
// hence no lock. It must not call rejestr() or zarejestrujFunkcje, which would re-enter that
// initialisation. The lambdas capture nothing, since only such lambdas convert to a plain function
// pointer.
Rejestr::Rejestr()
{
    // Texts
    dodaj("LEN", &funkcjaLen);
    // The functions added by address rather than as lambdas are those funkcjaTekstowa must
    // recognise: it compares addresses, and a lambda written here would have no name to compare
    // with.
    dodaj("LEFT", &funkcjaLeft);
    dodaj("RIGHT", &funkcjaRight);
    dodaj("SUBSTR", &funkcjaSubstr);
    dodaj("AT", [](Argumenty a) -> Wartosc {
        return static_cast<double>(AT(argumentTekst(a, 0, "AT"), argumentTekst(a, 1, "AT")));
    });
    dodaj("RAT", [](Argumenty a) -> Wartosc {
        return static_cast<double>(RAT(argumentTekst(a, 0, "RAT"), argumentTekst(a, 1, "RAT")));
    });
    dodaj("STRTRAN", [](Argumenty a) -> Wartosc {
        // A NIL replacement stands for an empty text.
        const std::string zamiana = argument(a, 2).jestNil() ? std::string() : argumentTekst(a, 2, "STRTRAN");
        return STRTRAN(argumentTekst(a, 0, "STRTRAN"), argumentTekst(a, 1, "STRTRAN"), zamiana);
    });
    dodaj("REPLICATE", [](Argumenty a) -> Wartosc {
        const std::string& t = argumentTekst(a, 0, "REPLICATE");
        const long ile = argumentCalkowity(a, 1, "REPLICATE");
        // The product is taken in double because an integer product could wrap round and slip
        // under the limit. A text of 1048576 bytes repeated 20 times gives 20971520, above
        // 16777216, and is refused before any memory is allocated. Counts of zero or less skip the
        // test.
        if (ile > 0 && static_cast<double>(t.size()) * static_cast<double>(ile) > kNajdluzszyTekst)
            throw BladWykonania("Zbyt długi tekst w funkcji REPLICATE");
        return REPLICATE(t, ile);
    });
    dodaj("SPACE", [](Argumenty a) -> Wartosc { return SPACE(dlugoscTekstu(a, 0, "SPACE")); });
    dodaj("ALLTRIM", &funkcjaAlltrim);
    dodaj("RTRIM", &funkcjaRtrim);
    dodaj("TRIM", &funkcjaTrim);
    dodaj("LTRIM", &funkcjaLtrim);
    dodaj("PADR", [](Argumenty a) -> Wartosc {
        return PADR(tekstDoWyrownania(a, "PADR"), dlugoscTekstu(a, 1, "PADR"), znakWypelnienia(a, 2, "PADR"));
    });
    dodaj("PADL", [](Argumenty a) -> Wartosc {
        return PADL(tekstDoWyrownania(a, "PADL"), dlugoscTekstu(a, 1, "PADL"), znakWypelnienia(a, 2, "PADL"));
    });
    dodaj("PADC", [](Argumenty a) -> Wartosc {
        return PADC(tekstDoWyrownania(a, "PADC"), dlugoscTekstu(a, 1, "PADC"), znakWypelnienia(a, 2, "PADC"));
    });
    dodaj("FILL",
          [](Argumenty a) -> Wartosc { return FILL(argumentTekst(a, 0, "FILL"), dlugoscTekstu(a, 1, "FILL")); });
    dodaj("UPPER", &funkcjaUpper);
    dodaj("LOWER", &funkcjaLower);
    dodaj("BEZPOLSKICHZNAKOW",
          [](Argumenty a) -> Wartosc { return BEZPOLSKICHZNAKOW(argumentTekst(a, 0, "BEZPOLSKICHZNAKOW")); });
    dodaj("STARTSWITH", [](Argumenty a) -> Wartosc {
        return STARTSWITH(argumentTekst(a, 0, "STARTSWITH"), argumentTekst(a, 1, "STARTSWITH"));
    });
    dodaj("ENDSWITH", [](Argumenty a) -> Wartosc {
        return ENDSWITH(argumentTekst(a, 0, "ENDSWITH"), argumentTekst(a, 1, "ENDSWITH"));
    });
    dodaj("ASPLIT", [](Argumenty a) -> Wartosc {
        return tablicaTekstow(ASPLIT(argumentTekst(a, 0, "ASPLIT"), argumentTekst(a, 1, "ASPLIT")));
    });
    dodaj("DIGITCOUNT",
          [](Argumenty a) -> Wartosc { return static_cast<double>(DIGITCOUNT(argumentTekst(a, 0, "DIGITCOUNT"))); });
    dodaj("COUNTIN", [](Argumenty a) -> Wartosc {
        return static_cast<double>(COUNTIN(argumentTekst(a, 0, "COUNTIN"), argumentTekst(a, 1, "COUNTIN")));
    });
    dodaj("TRANSFORM", [](Argumenty a) -> Wartosc {
        // A NIL picture is passed as an empty one, which asks for the plain text.
        const std::string obrazek = argument(a, 1).jestNil() ? std::string() : argumentTekst(a, 1, "TRANSFORM");
        return TRANSFORM(argument(a, 0), obrazek);
    });

    // Numbers
    dodaj("ZAOKRAGLIJ", [](Argumenty a) -> Wartosc {
        // Two decimal places apply when the second argument is NIL; ROUND below has no such
        // default and throws on NIL.
        const int miejsca = argument(a, 1).jestNil() ? 2 : argumentCalkowity(a, 1, "ZAOKRAGLIJ");
        return ZAOKRAGLIJ(argumentLiczba(a, 0, "ZAOKRAGLIJ"), miejsca);
    });
    dodaj("ROUND", [](Argumenty a) -> Wartosc {
        return ZAOKRAGLIJ(argumentLiczba(a, 0, "ROUND"), argumentCalkowity(a, 1, "ROUND"));
    });
    // Truncates towards zero, so -2.7 gives -2. The result stays a double and is not confined to
    // the range of int.
    dodaj("INT", [](Argumenty a) -> Wartosc { return std::trunc(argumentLiczba(a, 0, "INT")); });
    dodaj("ABS", [](Argumenty a) -> Wartosc { return std::fabs(argumentLiczba(a, 0, "ABS")); });
    dodaj("MAX", [](Argumenty a) -> Wartosc { return skrajna(a, "MAX", true); });
    dodaj("MIN", [](Argumenty a) -> Wartosc { return skrajna(a, "MIN", false); });
    // MOD, unlike %, gives the remainder the sign of the divisor.
    dodaj("MOD", [](Argumenty a) -> Wartosc {
        const double x = argumentLiczba(a, 0, "MOD");
        const double y = argumentLiczba(a, 1, "MOD");
        // Needed before fmod, which would return NaN for a zero divisor instead of an error.
        if (y == 0.0) throw BladWykonania("Dzielenie przez zero");
        double r = std::fmod(x, y);
        // MOD(-7, 3): fmod gives -1, the signs differ, and adding 3 gives 2. MOD(7, -3): 1 becomes
        // -2. A zero remainder is left alone, otherwise MOD(6, -3) would return -3.
        if (r != 0.0 && ((r < 0) != (y < 0))) r += y;
        return r;
    });
    dodaj("STR", [](Argumenty a) -> Wartosc {
        // Defaults are a width of 10 and no decimals. The cast to int loses nothing because
        // dlugoscTekstu has already bounded the value.
        const int dlugosc = argument(a, 1).jestNil() ? 10 : static_cast<int>(dlugoscTekstu(a, 1, "STR"));
        const int miejsca = argument(a, 2).jestNil() ? 0 : argumentCalkowity(a, 2, "STR");
        return STR(argumentLiczba(a, 0, "STR"), dlugosc, miejsca);
    });
    dodaj("STRZERO", [](Argumenty a) -> Wartosc {
        const int dlugosc = argument(a, 1).jestNil() ? 10 : static_cast<int>(dlugoscTekstu(a, 1, "STRZERO"));
        const int miejsca = argument(a, 2).jestNil() ? 0 : argumentCalkowity(a, 2, "STRZERO");
        return STRZERO(argumentLiczba(a, 0, "STRZERO"), dlugosc, miejsca);
    });
    dodaj("STRTRIM", [](Argumenty a) -> Wartosc {
        const auto dlugosc = opcjonalnaDlugosc(a, 1, "STRTRIM");
        // The first argument is handed over unread, whatever its type, and omitted sizes travel as
        // nullopt instead of a default chosen here.
        return STRTRIM(argument(a, 0), dlugosc ? std::optional<int>(static_cast<int>(*dlugosc)) : std::nullopt,
                       opcjonalnaCalkowita(a, 2, "STRTRIM"));
    });
    dodaj("VAL", [](Argumenty a) -> Wartosc { return VAL(argumentTekst(a, 0, "VAL")); });

    // Dates
    dodaj("DATE", [](Argumenty) -> Wartosc { return Data::dzis(); });
    dodaj("YEAR", [](Argumenty a) -> Wartosc { return argumentData(a, 0, "YEAR").rok(); });
    dodaj("MONTH", [](Argumenty a) -> Wartosc { return argumentData(a, 0, "MONTH").miesiac(); });
    dodaj("DAY", [](Argumenty a) -> Wartosc { return argumentData(a, 0, "DAY").dzien(); });
    dodaj("DOW", [](Argumenty a) -> Wartosc { return DOW(argumentData(a, 0, "DOW")); });
    dodaj("DTOC", [](Argumenty a) -> Wartosc { return DTOC(argumentData(a, 0, "DTOC")); });
    dodaj("CTOD", [](Argumenty a) -> Wartosc { return CTOD(argumentTekst(a, 0, "CTOD")); });
    dodaj("DTOS", [](Argumenty a) -> Wartosc { return DTOS(argumentData(a, 0, "DTOS")); });
    dodaj("STOD", [](Argumenty a) -> Wartosc { return STOD(argumentTekst(a, 0, "STOD")); });
    dodaj("GOTOWADATA", [](Argumenty a) -> Wartosc {
        return GOTOWADATA(argumentCalkowity(a, 0, "GOTOWADATA"), argumentCalkowity(a, 1, "GOTOWADATA"),
                          argumentCalkowity(a, 2, "GOTOWADATA"));
    });
    dodaj("PIERWSZYDZIENMIESIACA",
          [](Argumenty a) -> Wartosc { return dataLubRokMiesiac(a, "PIERWSZYDZIENMIESIACA", true); });
    dodaj("OSTATNIDZIENMIESIACA",
          [](Argumenty a) -> Wartosc { return dataLubRokMiesiac(a, "OSTATNIDZIENMIESIACA", false); });
    dodaj("PIERWSZYDZIENROKU", [](Argumenty a) -> Wartosc { return dataLubRok(a, "PIERWSZYDZIENROKU", true); });
    dodaj("OSTATNIDZIENROKU", [](Argumenty a) -> Wartosc { return dataLubRok(a, "OSTATNIDZIENROKU", false); });
    dodaj("DZIENROBOCZY", [](Argumenty a) -> Wartosc { return DZIENROBOCZY(argumentData(a, 0, "DZIENROBOCZY")); });
    dodaj("NTYDZIENNASTEPNEGOMIESIACA", [](Argumenty a) -> Wartosc {
        return NTYDZIENNASTEPNEGOMIESIACA(argumentCalkowity(a, 0, "NTYDZIENNASTEPNEGOMIESIACA"),
                                          argumentCalkowity(a, 1, "NTYDZIENNASTEPNEGOMIESIACA"),
                                          argumentCalkowity(a, 2, "NTYDZIENNASTEPNEGOMIESIACA"));
    });

    // Values
    dodaj("EMPTY", [](Argumenty a) -> Wartosc { return argument(a, 0).pusta(); });
    dodaj("VALTYPE", [](Argumenty a) -> Wartosc { return std::string(1, argument(a, 0).valtype()); });
    // Both arguments are already evaluated when this runs, so an assignment in the second happens
    // even if the first is returned.
    dodaj("NVL", [](Argumenty a) -> Wartosc { return NVL(argument(a, 0), argument(a, 1)); });
    dodaj("EVAL", [](Argumenty a) -> Wartosc {
        if (!argument(a, 0).jestBlokiem()) zlyArgument(a, 0, "EVAL", Wartosc::Typ::Blok);
        // The block itself is cut off and the rest become its arguments. The check above has
        // established that a[0] exists, which subspan(1) requires.
        return EVAL(a[0], a.subspan(1));
    });
}

} // namespace

// Expressions compiled earlier keep the pointer they were bound to; a replacement reaches only
// those compiled afterwards.
void zarejestrujFunkcje(std::string_view nazwa, FunkcjaWyrazenia funkcja)
{
    auto& r = rejestr();
    std::unique_lock lock(r.blokada);
    r.funkcje[klucz(nazwa)] = funkcja;
}

namespace wyrazenia {

// Compares addresses, not names. If a library replaces LEFT, its function falls through to Inna,
// and the compiler then builds an ordinary call instead of evaluating the built-in meaning.
FunkcjaTekstowa funkcjaTekstowa(FunkcjaWyrazenia f)
{
    if (f == &funkcjaLen) return FunkcjaTekstowa::Len;
    if (f == &funkcjaAlltrim) return FunkcjaTekstowa::Alltrim;
    if (f == &funkcjaRtrim || f == &funkcjaTrim) return FunkcjaTekstowa::Rtrim;
    if (f == &funkcjaLtrim) return FunkcjaTekstowa::Ltrim;
    if (f == &funkcjaUpper) return FunkcjaTekstowa::Upper;
    if (f == &funkcjaLower) return FunkcjaTekstowa::Lower;
    if (f == &funkcjaLeft) return FunkcjaTekstowa::Left;
    if (f == &funkcjaRight) return FunkcjaTekstowa::Right;
    if (f == &funkcjaSubstr) return FunkcjaTekstowa::Substr;
    return FunkcjaTekstowa::Inna;
}

} // namespace wyrazenia

// The pointer is copied out while the shared lock is held, so a later registration cannot affect
// the caller's copy. Lookups do not block each other.
FunkcjaWyrazenia znajdzFunkcje(std::string_view nazwa)
{
    auto& r = rejestr();
    std::shared_lock lock(r.blokada);
    const auto it = r.funkcje.find(klucz(nazwa));
    return it == r.funkcje.end() ? nullptr : it->second;
}

// Returns a reference into the argument, valid only as long as the argument values live. Numbers
// are not converted to text.
const std::string& argumentTekst(Argumenty a, std::size_t i, const char* funkcja)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestTekstem()) zlyArgument(a, i, funkcja, Wartosc::Typ::Tekst);
    return w.tekst();
}

double argumentLiczba(Argumenty a, std::size_t i, const char* funkcja)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestLiczba()) zlyArgument(a, i, funkcja, Wartosc::Typ::Liczba);
    return w.liczba();
}

// 3.9 gives 3 and -3.9 gives -3; a value that is not a number throws under the caller's function
// name.
int argumentCalkowity(Argumenty a, std::size_t i, const char* funkcja)
{
    return calkowitaZLiczby(argumentLiczba(a, i, funkcja));
}

int calkowitaZLiczby(double liczba)
{
    const double n = std::trunc(liczba);
    // NaN has to be caught first: clamp would let it through, and converting it to int is
    // undefined behaviour.
    if (std::isnan(n)) return 0;
    constexpr double najwieksza = std::numeric_limits<int>::max();
    // Infinities and large values end at the limits, so 3e9 becomes 2147483647. The lower limit is
    // -2147483647, not the smallest int, which means the result can be negated without overflow.
    return static_cast<int>(std::clamp(n, -najwieksza, najwieksza));
}

const Data& argumentData(Argumenty a, std::size_t i, const char* funkcja)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestData()) zlyArgument(a, i, funkcja, Wartosc::Typ::Data);
    return w.data();
}

// Only a logical value passes; numbers and texts are not read as true or false.
bool argumentLogiczny(Argumenty a, std::size_t i, const char* funkcja)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestLogiczna()) zlyArgument(a, i, funkcja, Wartosc::Typ::Logiczna);
    return w.logiczna();
}

} // namespace jx
