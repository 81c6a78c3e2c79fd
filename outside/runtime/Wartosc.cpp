/*
 * Implements the runtime's value: reading it by type, describing it, comparing it and sending
 * calls on to objects and code blocks. Two of the variant's kinds are hidden behind ordinary
 * types: a text kept inside the value counts as a text, and a damaged stored number as a number
 * that refuses to be read. Strict readers throw on another type, while most lenient ones give an
 * empty value. The comparison functions at the end work on views of the bytes, so both ways of
 * holding a text compare alike.
 */
#include "Wartosc.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "TekstWidoku.h"

#include <cmath>
#include <cstring>

namespace jx {

namespace {

const char* nazwaTypu(Wartosc::Typ t)
{
    switch (t) {
    case Wartosc::Typ::Nil: return "NIL";
    case Wartosc::Typ::Tekst: return "tekst";
    case Wartosc::Typ::Liczba: return "liczba";
    case Wartosc::Typ::Logiczna: return "wartość logiczna";
    case Wartosc::Typ::Data: return "data";
    case Wartosc::Typ::Tablica: return "tablica";
    case Wartosc::Typ::Obiekt: return "obiekt";
    case Wartosc::Typ::Blok: return "blok kodu";
    }
    return "?";
}

[[noreturn]] void zlyTyp(const Wartosc& w, Wartosc::Typ oczekiwany)
{
    throw BladWykonania(std::string("Błąd typu: oczekiwano typu ") + nazwaTypu(oczekiwany) + ", otrzymano " +
                        nazwaTypu(w.typ()));
}

} // namespace

// The cached string belongs to the old bytes, so it is dropped and made again on demand.
// References that tekst() gave out earlier for this value end here.
Wartosc::TekstWewnetrzny& Wartosc::TekstWewnetrzny::operator=(const TekstWewnetrzny& inny) noexcept
{
    if (this != &inny) {
        bajty_ = inny.bajty_;
        delete napis_.exchange(nullptr, std::memory_order_acq_rel);
    }
    return *this;
}

Wartosc::TekstWewnetrzny& Wartosc::TekstWewnetrzny::operator=(TekstWewnetrzny&& inny) noexcept
{
    if (this != &inny) {
        bajty_ = inny.bajty_;
        // The inner exchange takes the source's string and leaves null there, so the two values
        // never both own it; the outer one gives back this value's old string to be deleted. The
        // source keeps its bytes and can still be read.
        delete napis_.exchange(inny.napis_.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_acq_rel);
    }
    return *this;
}

const std::string& Wartosc::TekstWewnetrzny::napis() const
{
    if (const std::string* s = napis_.load(std::memory_order_acquire)) return *s;
    auto nowy = std::make_unique<std::string>(widok());
    std::string* oczekiwany = nullptr;
    // Threads may race to here with a string each. The one that finds null publishes its own and
    // releases ownership; for a loser the exchange stores the winner's pointer in oczekiwany, and
    // its own copy is freed by the unique_ptr.
    if (napis_.compare_exchange_strong(oczekiwany, nowy.get(), std::memory_order_acq_rel)) return *nowy.release();
    return *oczekiwany; // another thread made it first
}

const std::string& Wartosc::tekst() const
{
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    if (auto p = std::get_if<TekstWewnetrzny>(&v_)) return p->napis();
    zlyTyp(*this, Typ::Tekst);
}

std::string_view Wartosc::widokTekstu() const
{
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    if (auto p = std::get_if<TekstWewnetrzny>(&v_)) return p->widok();
    zlyTyp(*this, Typ::Tekst);
}

Wartosc Wartosc::uszkodzonaLiczba(std::string odmowa, std::string bajty)
{
    Wartosc w;
    // Copies of the value share this one constant record, so copying a damaged number does not
    // copy its texts.
    w.v_.emplace<LiczbaUszkodzona>(
        LiczbaUszkodzona{std::make_shared<const Uszkodzenie>(Uszkodzenie{std::move(odmowa), std::move(bajty)})});
    return w;
}

const std::string& Wartosc::odmowaLiczby() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string brak;
    if (auto p = std::get_if<LiczbaUszkodzona>(&v_)) return p->u->odmowa;
    return brak;
}

std::string_view Wartosc::bajtyUszkodzone() const
{
    if (auto p = std::get_if<LiczbaUszkodzona>(&v_)) return p->u->bajty;
    return {};
}

namespace {
[[noreturn, gnu::noinline]] void odmowaUszkodzonej(const std::string& odmowa)
{
    // The refusal ends with a full stop whether or not the caller supplied one.
    throw BladWykonania(odmowa.ends_with('.') ? odmowa : odmowa + ".");
}

[[noreturn, gnu::noinline]] void brakLiczby(const Wartosc& w)
{
    if (w.jestNil()) throw BladWykonania("Brak liczby: wartość nie została podana (NIL), kwoty nie obliczono.");
    throw BladWykonania(std::string("Brak liczby: oczekiwano liczby, otrzymano ") + nazwaTypu(w.typ()) + " (" +
                        w.opis() + "), kwoty nie obliczono.");
}
} // namespace

// Does not throw: NIL, a text or any other kind without a sound number also gives 0.
double Wartosc::liczbaMimoUszkodzenia() const
{
    if (auto p = std::get_if<double>(&v_)) return *p;
    return 0.0;
}

// Reached from the inline liczba() once the value is known not to hold a double. A damaged number
// reports its own refusal, which tells more than a type error would.
void Wartosc::nieLiczba() const
{
    if (auto p = std::get_if<LiczbaUszkodzona>(&v_)) odmowaUszkodzonej(p->u->odmowa);
    zlyTyp(*this, Typ::Liczba);
}

bool Wartosc::logiczna() const
{
    if (auto p = std::get_if<bool>(&v_)) return *p;
    zlyTyp(*this, Typ::Logiczna);
}

const jx::Data& Wartosc::data() const
{
    if (auto p = std::get_if<jx::Data>(&v_)) return *p;
    zlyTyp(*this, Typ::Data);
}

const TablicaPtr& Wartosc::tablica() const
{
    if (auto p = std::get_if<TablicaPtr>(&v_)) return *p;
    zlyTyp(*this, Typ::Tablica);
}

const ObiektPtr& Wartosc::obiekt() const
{
    if (auto p = std::get_if<ObiektPtr>(&v_)) return *p;
    zlyTyp(*this, Typ::Obiekt);
}

const BlokPtr& Wartosc::blok() const
{
    if (auto p = std::get_if<BlokPtr>(&v_)) return *p;
    zlyTyp(*this, Typ::Blok);
}

std::string Wartosc::jakoTekst() const
{
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    // Copies straight from the view, so the cached string that tekst() would make is not created.
    if (auto p = std::get_if<TekstWewnetrzny>(&v_)) return std::string(p->widok());
    return {};
}

double Wartosc::jakoLiczba() const
{
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<LiczbaUszkodzona>(&v_)) odmowaUszkodzonej(p->u->odmowa);
    brakLiczby(*this);
}

double Wartosc::liczbaLubZero() const
{
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<LiczbaUszkodzona>(&v_)) odmowaUszkodzonej(p->u->odmowa);
    return 0.0;
}

bool Wartosc::jakoLogiczna() const
{
    if (auto p = std::get_if<bool>(&v_)) return *p;
    return false;
}

jx::Data Wartosc::jakoData() const
{
    if (auto p = std::get_if<jx::Data>(&v_)) return *p;
    return {};
}

bool Wartosc::pusta() const
{
    switch (typ()) {
    case Typ::Nil: return true;
    case Typ::Tekst: return widokTekstu().find_first_not_of(" \t\r\n") == std::string_view::npos;
    case Typ::Liczba:
        // A damaged number is not empty, so a test for blanks does not pass over it as if it were
        // 0.
        return !jestUszkodzona() && std::get<double>(v_) == 0.0;
    case Typ::Logiczna: return !std::get<bool>(v_);
    case Typ::Data: return std::get<jx::Data>(v_).pusta();
    case Typ::Tablica: return !std::get<TablicaPtr>(v_) || std::get<TablicaPtr>(v_)->empty();
    case Typ::Obiekt: return !std::get<ObiektPtr>(v_);
    case Typ::Blok: return !std::get<BlokPtr>(v_);
    }
    return true;
}

char Wartosc::valtype() const
{
    // Indexed by the variant's own index, not by Typ, so the order must follow the variant's
    // alternatives. The last C and N stand for the text kept inside the value and the damaged
    // number.
    static constexpr char litery[] = {'U', 'C', 'N', 'L', 'D', 'A', 'O', 'B', 'C', 'N'};
    return litery[v_.index()];
}

std::string Wartosc::opis() const
{
    switch (typ()) {
    case Typ::Nil: return "NIL";
    case Typ::Tekst: return "\"" + std::string(widokTekstu()) + "\"";
    case Typ::Liczba:
        if (jestUszkodzona()) return "uszkodzona liczba „" + std::string(bajtyUszkodzone()) + "”";
        return STRTRIM(std::get<double>(v_));
    case Typ::Logiczna: return std::get<bool>(v_) ? ".T." : ".F.";
    case Typ::Data: return std::get<jx::Data>(v_).pusta() ? "{ / / }" : DTOC(std::get<jx::Data>(v_));
    // The elements are not visited, so an array that contains itself cannot cause endless
    // recursion.
    case Typ::Tablica: return "{...}";
    case Typ::Obiekt: return std::get<ObiektPtr>(v_) ? std::get<ObiektPtr>(v_)->nazwaKlasy() : "NIL";
    case Typ::Blok: return "{||...}";
    }
    return "?";
}

bool Wartosc::operator==(const Wartosc& inna) const
{
    if (typ() != inna.typ()) return false;
    // A text may be held either way; equal texts are equal however they are held.
    if (typ() == Typ::Tekst) return widokTekstu() == inna.widokTekstu();
    // Arrays, objects and blocks compare as shared pointers: two arrays with equal elements are
    // unequal unless they are the same array. A damaged number differs from every sound one, and
    // two damaged ones are equal when their stored bytes are.
    return v_ == inna.v_;
}

const Wartosc& Wartosc::operator[](std::size_t i) const
{
    const auto& a = tablica();
    // A null array pointer is refused with the same error as an index of 0 or one past the end.
    if (!a || i < 1 || i > a->size())
        throw BladWykonania("Indeks tablicy poza zakresem: " + std::to_string(i));
    return (*a)[i - 1];
}

Wartosc& Wartosc::operator[](std::size_t i)
{
    const auto& a = tablica();
    if (!a || i < 1 || i > a->size())
        throw BladWykonania("Indeks tablicy poza zakresem: " + std::to_string(i));
    // The element lies in the shared array, so a write through this reference shows in every copy
    // of the value.
    return (*a)[i - 1];
}

std::size_t Wartosc::dlugosc() const
{
    switch (typ()) {
    // Counts characters, not bytes: "Łódź" gives 4 though it takes 7 bytes.
    case Typ::Tekst: return dlugoscWidoku(widokTekstu());
    case Typ::Tablica: return std::get<TablicaPtr>(v_) ? std::get<TablicaPtr>(v_)->size() : 0;
    case Typ::Nil: return 0;
    default: throw BladWykonania(std::string("LEN: nieprawidłowy typ argumentu: ") + nazwaTypu(typ()));
    }
}

Wartosc Obiekt::wyslij(std::string_view metoda, Argumenty argumenty)
{
    return RejestrKlas::instancja().wyslij(*this, metoda, argumenty);
}

void Obiekt::ustaw(std::string_view pole, const Wartosc&)
{
    throw BladWykonania("Klasa " + nazwaKlasy() + " nie pozwala zmienić pola " + std::string(pole));
}

Wartosc EVAL(const Wartosc& blok, Argumenty argumenty)
{
    const auto& b = blok.blok();
    // blok() checks the type only; a block value may still hold a null pointer.
    if (!b) throw BladWykonania("EVAL: pusty blok kodu");
    return b->wykonaj(argumenty);
}

namespace {

// porownajTekst over views: field texts kept inside their values compare without strings.
int porownajWidoki(std::string_view a, std::string_view b, bool dokladnie)
{
    const std::size_t min = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < min; ++i) {
        // Compared as unsigned, since a signed char would make UTF-8 bytes above 127 negative and
        // sort "ą" before "a".
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // Here the order of the arguments matters: "Kowalski" against "Kow" gives 0, but "Kow" against
    // "Kowalski" gives -1.
    if (!dokladnie) return a.size() > b.size() ? 0 : -1;
    // Exact: the longer side wins unless its tail is only blanks.
    const std::string_view& dluzszy = a.size() > b.size() ? a : b;
    // The shorter side counts as if padded with blanks, so the first other byte of the tail
    // decides: "abc" is greater than "ab", but "ab" followed by a tab is less, as a tab sorts
    // below a blank.
    for (std::size_t i = min; i < dluzszy.size(); ++i)
        if (dluzszy[i] != ' ') {
            const bool wiekszy = static_cast<unsigned char>(dluzszy[i]) > ' ';
            // dluzszy refers to a or b itself, so comparing addresses tells which side is longer.
            return (&dluzszy == &a) == wiekszy ? 1 : -1;
        }
    return 0;
}

} // namespace

int porownajTekst(const std::string& a, const std::string& b, bool dokladnie)
{
    return porownajWidoki(a, b, dokladnie);
}

bool rowneTeksty(std::string_view a, std::string_view b, bool dokladnie)
{
    // The exact case does not use porownajWidoki, which would ignore trailing blanks: "ab " and
    // "ab" are unequal here.
    return dokladnie ? a == b : porownajWidoki(a, b, false) == 0;
}

int porownajTeksty(std::string_view a, std::string_view b)
{
    return porownajWidoki(a, b, false);
}

bool rowne(const Wartosc& a, const Wartosc& b, bool dokladnie)
{
    using T = Wartosc::Typ;
    // NIL may be compared with any type and equals only NIL; other mixed types throw below.
    if (a.jestNil() || b.jestNil()) return a.jestNil() && b.jestNil();
    if (a.typ() != b.typ())
        throw BladWykonania("Nie można porównać wartości typu " + std::string(1, a.valtype()) + " z typem " +
                            std::string(1, b.valtype()));
    switch (a.typ()) {
    case T::Tekst: return rowneTeksty(a.widokTekstu(), b.widokTekstu(), dokladnie);
    // Read through liczba(), so a damaged number throws here, whereas operator== compares it
    // quietly.
    case T::Liczba: return a.liczba() == b.liczba();
    default: return a == b;
    }
}

int porownaj(const Wartosc& a, const Wartosc& b)
{
    using T = Wartosc::Typ;
    // Unlike in rowne, NIL is refused even against NIL, as it has no order.
    if (a.typ() != b.typ() || a.jestNil())
        throw BladWykonania("Nie można porównać wartości typu " + std::string(1, a.valtype()) + " z typem " +
                            std::string(1, b.valtype()));
    switch (a.typ()) {
    // A left text that begins with the right one gives 0, so it is neither less nor greater.
    case T::Tekst: return porownajTeksty(a.widokTekstu(), b.widokTekstu());
    case T::Liczba: return a.liczba() < b.liczba() ? -1 : (a.liczba() > b.liczba() ? 1 : 0);
    case T::Data: {
        const auto x = a.data().numerDnia(), y = b.data().numerDnia();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // .F. comes before .T.: the difference is -1, 0 or 1.
    case T::Logiczna: return static_cast<int>(a.logiczna()) - static_cast<int>(b.logiczna());
    default:
        throw BladWykonania("Nie można porównać wartości typu " + std::string(1, a.valtype()));
    }
}

} // namespace jx
