/*
 * Evaluates compiled expression trees: wykonaj builds a parameter frame (Ramka) linked to the
 * frames around it, and the root node then evaluates its children recursively. A node's oblicz
 * returns a reference either to the caller's bufor or to a value held elsewhere, so the result
 * lasts only while that place is unchanged. The variants obliczLiczbe, obliczTekst and
 * obliczDlugosc return nullptr when the bare number, text view or length was written to the out
 * parameter, and otherwise a pointer to an ordinary value, which lets nested nodes pass results
 * without building values. Fields come from DostepDoPol, through positions remembered per thread,
 * and other names from ZmiennePubliczne. Failures leave as BladWykonania.
 */
#include "WezlyWyrazenia.h"

#include "BladWykonania.h"
#include "Cytat.h"
#include "Operatory.h"
#include "RejestrKlas.h"
#include "TekstWidoku.h"
#include "ZmiennePubliczne.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace jx::wyrazenia {

namespace {

// These two objects must stay unique, because wymagajLogicznej recognises them by address. Nodes
// return references to them, never copies, so a chain of comparisons and logical operators passes
// its results without touching a buffer.
const Wartosc kPrawda(true);
const Wartosc kFalsz(false);

const Wartosc& logiczna(bool b)
{
    return b ? kPrawda : kFalsz;
}

// The slow path for a logical value that came from a variable, a field or a function. The text in
// gdzie names the operator or condition, so the message tells where the wrong type was met.
bool logicznaLubBlad(const Wartosc& w, const char* gdzie)
{
    if (!w.jestLogiczna())
        throw BladWykonania(std::string("Błąd typu: ") + gdzie + " wymaga wartości logicznej, otrzymano " +
                            typOtrzymany(w.typ()));
    return w.logiczna();
}

// Comparisons and logical nodes give one of the two values above: told apart by address.
inline bool wymagajLogicznej(const Wartosc& w, const char* gdzie)
{
    // A copy of either constant has another address and simply falls through to logicznaLubBlad,
    // which gives the same answer after checking the type.
    if (&w == &kPrawda) return true;
    if (&w == &kFalsz) return false;
    return logicznaLubBlad(w, gdzie);
}

// Recursion through blocks (a block that evaluates itself through a variable) would exhaust
// the stack; the depth is bounded by the stack used since the outermost evaluation.
constexpr std::uintptr_t kBudzetStosu = 1024 * 1024;
// Zero means that no evaluation is running on this thread. Each thread has its own stack, so the
// base cannot be shared between them.
thread_local std::uintptr_t gPodstawaStosu = 0;

// Made at the start of each wykonaj. The outermost guard records the address of a local variable
// as the base; nested ones measure their distance from it and throw past 1024 * 1024 bytes.
class StraznikStosu {
public:
    StraznikStosu()
    {
        char znacznik = 0;
        const auto tutaj = reinterpret_cast<std::uintptr_t>(&znacznik);
        if (gPodstawaStosu == 0) {
            gPodstawaStosu = tutaj;
            pierwszy_ = true;
            return;
        }
        // The difference is taken whichever way the stack grows; the subtraction is unsigned, so
        // the smaller address must be the one subtracted.
        const auto zuzyte = gPodstawaStosu > tutaj ? gPodstawaStosu - tutaj : tutaj - gPodstawaStosu;
        if (zuzyte > kBudzetStosu) throw BladWykonania("Zbyt głębokie zagnieżdżenie wywołań bloków kodu");
    }
    ~StraznikStosu()
    {
        // Only the guard that set the base clears it. If a nested one did, the rest of the outer
        // evaluation would start measuring from a new, deeper base and the limit would no longer
        // hold.
        if (pierwszy_) gPodstawaStosu = 0;
    }
    StraznikStosu(const StraznikStosu&) = delete;
    StraznikStosu& operator=(const StraznikStosu&) = delete;

private:
    bool pierwszy_ = false;
};

// The parameter frames around a block at the moment it was made, kept by the block.
struct Otoczenie {
    // Owns the copied values, innermost frame first. The entries of ramki point into these vectors
    // and at one another, so neither member may be resized once zachowaj has linked them, and a
    // copy of the struct would still point into its source.
    std::vector<std::vector<Wartosc>> poziomy;
    std::vector<Ramka> ramki;
};

// Copies the whole chain of frames, because the originals point at values on the stack of a
// wykonaj that may have returned before the block runs. Replacing a parameter in the original
// frame later is therefore not seen by the block. A null ramka gives an empty Otoczenie.
std::shared_ptr<Otoczenie> zachowaj(const Ramka* ramka)
{
    auto o = std::make_shared<Otoczenie>();
    for (const Ramka* r = ramka; r; r = r->wyzej)
        o->poziomy.emplace_back(r->wartosci, r->wartosci + r->ile);
    // Sized once, after every level has been copied, so that the addresses taken below stay valid.
    // With two levels, ramki[0] links to ramki[1], and ramki[1] ends the chain with nullptr.
    o->ramki.resize(o->poziomy.size());
    for (std::size_t k = 0; k < o->ramki.size(); ++k)
        o->ramki[k] =
            Ramka{o->poziomy[k].data(), o->poziomy[k].size(), k + 1 < o->ramki.size() ? &o->ramki[k + 1] : nullptr};
    return o;
}

// A block value that shares ownership of its body and its captured frames, so it can outlive both
// the tree it was made from and the evaluation that made it.
class BlokSkompilowany : public Blok {
public:
    BlokSkompilowany(WezelPtr cialo, std::size_t liczbaParametrow, std::shared_ptr<Otoczenie> otoczenie)
        : cialo_(std::move(cialo)), liczbaParametrow_(liczbaParametrow), otoczenie_(std::move(otoczenie))
    {
    }
    Wartosc wykonaj(Argumenty argumenty) const override
    {
        // Captured frames become the chain above the block's own parameters. They are the same
        // objects on each run, so a value assigned to a captured parameter is still there the next
        // time this block is called.
        const Ramka* wyzej = otoczenie_ && !otoczenie_->ramki.empty() ? otoczenie_->ramki.data() : nullptr;
        return wyrazenia::wykonaj(*cialo_, liczbaParametrow_, argumenty, wyzej);
    }

private:
    WezelPtr cialo_;
    std::size_t liczbaParametrow_;
    std::shared_ptr<Otoczenie> otoczenie_;
};

std::size_t numerElementu(const Wartosc& indeks)
{
    if (!indeks.jestLiczba())
        throw BladWykonania(std::string("Błąd typu: indeks tablicy musi być liczbą, otrzymano ") +
                            typOtrzymany(indeks.typ()));
    // Indices count from 1 and a fraction is cut off: 2.9 selects element 2, while 0.5 becomes 0
    // and is refused below.
    const double n = std::trunc(indeks.liczba());
    // The test is written as a negation so that NaN, for which every comparison is false, is
    // refused as well. Checking before the cast matters, since converting an out-of-range double
    // to an integer is undefined.
    if (!(n >= 1 && n <= 4294967295.0)) throw BladWykonania("Indeks tablicy poza zakresem: " + indeks.opis());
    return static_cast<std::size_t>(n);
}

} // namespace

namespace {

// Turns the three possible outcomes of a root node into an owned value: a bare number, a value in
// bufor, or a value held by the tree or a frame. The result has to be independent, because the
// frame disappears when wykonaj returns.
Wartosc obliczWRamce(const Wezel& korzen, const Ramka& ramka)
{
    try {
        // Asked for a number first: a tree that ends in one gives it without a value on the way.
        Wartosc bufor;
        double liczba = 0;
        const Wartosc* wynik = korzen.obliczLiczbe(&ramka, bufor, liczba);
        if (!wynik) return Wartosc(liczba);
        // Returning the local by name lets it be moved; going through the pointer, as in the next
        // line, makes a copy, which is needed for a value somebody else still owns.
        if (wynik == &bufor) return bufor;
        return *wynik;
    } catch (const BladWykonania&) {
        // Stands first so that an error already in the runtime's form keeps its message and is not
        // caught by the handlers below, whatever its base class is.
        throw;
    } catch (const std::bad_alloc&) {
        throw BladWykonania("Brak pamięci do obliczenia wyrażenia");
    } catch (const std::logic_error& e) {
        // A standard-library fault inside a registered function (a bad position, a length)
        // reaches the caller as the runtime error. Other exceptions, such as the end of the
        // program, pass unchanged.
        throw BladWykonania(e.what());
    }
}

} // namespace

// Fills one frame and evaluates the root in it. Missing arguments stay default values and surplus
// ones are ignored: with 3 parameters, 2 arguments leave the third empty, and 5 arguments use only
// the first three.
Wartosc wykonaj(const Wezel& korzen, std::size_t liczbaParametrow, Argumenty argumenty, const Ramka* wyzej)
{
    StraznikStosu straznik;
    // Without parameters no value array is constructed at all. The null pointer is never read,
    // because a count of 0 makes Parametr reject each index.
    if (liczbaParametrow == 0) return obliczWRamce(korzen, Ramka{nullptr, 0, wyzej});
    std::array<Wartosc, 4> male;
    std::vector<Wartosc> duze;
    Wartosc* wartosci = male.data();
    // Up to four parameters live in the array on the stack; the vector allocates only from the
    // fifth on. Both are declared in this scope, so wartosci stays valid until the evaluation
    // ends.
    if (liczbaParametrow > male.size()) {
        duze.resize(liczbaParametrow);
        wartosci = duze.data();
    }
    for (std::size_t i = 0; i < liczbaParametrow && i < argumenty.size(); ++i)
        wartosci[i] = argumenty[i];
    return obliczWRamce(korzen, Ramka{wartosci, liczbaParametrow, wyzej});
}

// The default for nodes with no shorter way: ask for the text and measure the view, without
// building a string. A value that is not a text is handed back as it is, with dlugosc untouched,
// and the caller decides what to do with it.
const Wartosc* Wezel::obliczDlugosc(const Ramka* ramka, Wartosc& bufor, std::size_t& dlugosc) const
{
    std::string_view t;
    if (const Wartosc* w = obliczTekst(ramka, bufor, t)) return w;
    dlugosc = dlugoscWidoku(t);
    return nullptr;
}

// The default for nodes that cannot stand on the left of an assignment; those that can override
// it.
void Wezel::przypisz(const Ramka*, const Wartosc&) const
{
    throw BladWykonania("Tej części wyrażenia nie można przypisać wartości");
}

// Parametr

const Ramka* Parametr::ramkaParametru(const Ramka* ramka) const
{
    // Walks outwards poziom_ times: 0 is the frame of the running block, 1 the one directly around
    // it. The result is null when the chain is shorter than that.
    for (int i = 0; i < poziom_ && ramka; ++i)
        ramka = ramka->wyzej;
    return ramka;
}

const Wartosc& Parametr::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    const Ramka* r = ramkaParametru(ramka);
    // A parameter with no slot reads as an empty value, not as an error.
    if (!r || indeks_ >= r->ile) {
        bufor = Wartosc();
        return bufor;
    }
    // Gives the slot itself and copies nothing. The reference shows any later assignment to the
    // parameter, which is why the binary nodes have kopiujLewy_ for a right side that may assign.
    return r->wartosci[indeks_];
}

void Parametr::przypisz(const Ramka* ramka, const Wartosc& wartosc) const
{
    const Ramka* r = ramkaParametru(ramka);
    if (r && indeks_ < r->ile) r->wartosci[indeks_] = wartosc;
}

// PamiecPola

namespace {

// A remembered position holds only for the same node, the same access object, the same area and
// the same generation of that area; a difference in any of them leads to a new search.
struct WpisPamieciPola {
    std::uint64_t numer; // the node's; 0 in an entry never written
    const DostepDoPol* dostep;
    std::uint64_t generacja;
    int obszar;
    int pozycja;
};

// This thread's remembered positions, one entry per node number modulo the table's size: the
// nodes of one text have consecutive numbers, so they do not push each other out.
constexpr std::size_t kWpisowPamieciPol = 256;
// Being constant-initialised, the table needs no check for first use on each access. Two nodes
// share an entry when their numbers differ by a multiple of 256, such as 5 and 261; they then
// overwrite each other, which costs a search but cannot give a wrong position.
constinit thread_local WpisPamieciPola tPamiecPol[kWpisowPamieciPol] = {};
std::atomic<std::uint64_t> gNumeryPamieciPol{0};

} // namespace

// The increment comes before the value is used, so the first node gets 1 and an entry still
// holding 0 matches no node. The counter is atomic because trees may be built on several threads.
PamiecPola::PamiecPola() : numer_(++gNumeryPamieciPol) {}

namespace {

// The search on a miss, kept out of line so that the inlined check in pozycja stays small. A
// negative result is stored too, so a name that is not a field of the area is not searched for
// again on each read.
[[gnu::noinline]] int zapamietajPozycje(WpisPamieciPola& w, std::uint64_t numer, const DostepDoPol& dostep,
                                        int obszar, std::uint64_t generacja, std::string_view nazwa)
{
    const int p = dostep.pozycjaPola(obszar, nazwa);
    w = WpisPamieciPola{numer, &dostep, generacja, obszar, p};
    return p;
}

} // namespace

// Inline: used only in this file, by every field read.
inline int PamiecPola::pozycja(const DostepDoPol& dostep, int obszar, std::string_view nazwa) const
{
    const std::uint64_t generacja = dostep.generacja(obszar);
    WpisPamieciPola& w = tPamiecPol[numer_ % kWpisowPamieciPol];
    if (w.numer == numer_ && w.dostep == &dostep && w.obszar == obszar && w.generacja == generacja) [[likely]]
        return w.pozycja;
    return zapamietajPozycje(w, numer_, dostep, obszar, generacja, nazwa);
}

// PoleLubZmienna

const Wartosc& PoleLubZmienna::oblicz(const Ramka*, Wartosc& bufor) const
{
    // A field of the current area hides a public variable of the same name. With no access object,
    // no area selected or no such field, the name is looked up among the variables.
    if (DostepDoPol* d = dostepDoPol()) {
        const int obszar = d->biezacyObszar();
        if (obszar > 0) {
            const int p = pamiec_.pozycja(*d, obszar, nazwa_);
            if (p >= 0) {
                bufor = d->wartoscPola(obszar, p);
                return bufor;
            }
        }
    }
    if (!ZmiennePubliczne::istnieje(nazwa_)) throw BladWykonania("Nieznana zmienna lub pole: " + cytat(nazwa_));
    bufor = ZmiennePubliczne::pobierz(nazwa_);
    return bufor;
}

// Same order of lookup as oblicz, but a numeric field is returned as a bare double. A field of
// another type is moved into bufor, so the field is not read a second time.
const Wartosc* PoleLubZmienna::obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const
{
    if (DostepDoPol* d = dostepDoPol()) {
        const int obszar = d->biezacyObszar();
        if (obszar > 0) {
            const int p = pamiec_.pozycja(*d, obszar, nazwa_);
            if (p >= 0) {
                // A number field's value goes on as a number, never stored in bufor.
                Wartosc w = d->wartoscPola(obszar, p);
                if (w.jestLiczba()) {
                    liczba = w.liczba();
                    return nullptr;
                }
                bufor = std::move(w);
                return &bufor;
            }
        }
    }
    // Reached when the name is not a field: oblicz then finds the variable or raises the error.
    // The variable's value comes back as a value even if it is a number.
    return &oblicz(ramka, bufor);
}

const Wartosc* PoleLubZmienna::obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const
{
    // The value always ends up in bufor here, so the view given out lasts as long as the caller
    // leaves bufor alone.
    const Wartosc& w = PoleLubZmienna::oblicz(ramka, bufor);
    if (!w.jestTekstem()) return &w;
    tekst = w.widokTekstu();
    return nullptr;
}

void PoleLubZmienna::przypisz(const Ramka*, const Wartosc& wartosc) const
{
    if (DostepDoPol* d = dostepDoPol()) {
        const int obszar = d->biezacyObszar();
        if (obszar > 0) {
            const int p = pamiec_.pozycja(*d, obszar, nazwa_);
            if (p >= 0) {
                d->zapiszPole(obszar, p, wartosc);
                return;
            }
        }
    }
    // Assigning through a plain name does not create a variable; it must already exist, unlike in
    // ZmiennaPamieci::przypisz, which sets it without asking.
    if (!ZmiennePubliczne::istnieje(nazwa_)) throw BladWykonania("Nieznana zmienna lub pole: " + cytat(nazwa_));
    ZmiennePubliczne::ustaw(nazwa_, wartosc);
}

// PoleObszaru

std::pair<int, int> PoleObszaru::znajdz(DostepDoPol*& dostep) const
{
    // The name for a message is made only when there is one to give: every read passes here.
    const auto opis = [&] { return cytat(alias_.empty() ? nazwa_ : alias_ + "->" + nazwa_); };
    dostep = dostepDoPol();
    if (!dostep) throw BladWykonania("Nieznane pole: " + opis());
    // An empty alias means the area current at this moment, so the same node may read different
    // areas on successive evaluations.
    const int obszar = alias_.empty() ? dostep->biezacyObszar() : dostep->obszarAliasu(alias_);
    if (obszar <= 0) {
        if (alias_.empty())
            throw BladWykonania("Nieznane pole: " + opis() + " (żaden obszar roboczy nie jest wybrany)");
        throw BladWykonania("Nieznany alias: " + cytat(alias_));
    }
    const int p = pamiec_.pozycja(*dostep, obszar, nazwa_);
    if (p < 0) throw BladWykonania("Nieznane pole: " + opis());
    return {obszar, p};
}

const Wartosc& PoleObszaru::oblicz(const Ramka*, Wartosc& bufor) const
{
    DostepDoPol* d = nullptr;
    const auto [obszar, p] = znajdz(d);
    bufor = d->wartoscPola(obszar, p);
    return bufor;
}

void PoleObszaru::przypisz(const Ramka*, const Wartosc& wartosc) const
{
    DostepDoPol* d = nullptr;
    const auto [obszar, p] = znajdz(d);
    d->zapiszPole(obszar, p, wartosc);
}

// ZmiennaPamieci

const Wartosc& ZmiennaPamieci::oblicz(const Ramka*, Wartosc& bufor) const
{
    if (!ZmiennePubliczne::istnieje(nazwa_)) throw BladWykonania("Nieznana zmienna: " + cytat(nazwa_));
    bufor = ZmiennePubliczne::pobierz(nazwa_);
    return bufor;
}

void ZmiennaPamieci::przypisz(const Ramka*, const Wartosc& wartosc) const
{
    ZmiennePubliczne::ustaw(nazwa_, wartosc);
}

// Lista

Lista::Lista(std::vector<WezelPtr> elementy) : elementy_(std::move(elementy))
{
    // Each child is registered through dziecko after it has been moved into the member, here and
    // in the other constructors; the constructor's parameter no longer holds it by then.
    for (const auto& e : elementy_)
        dziecko(e);
}

const Wartosc& Lista::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    for (std::size_t i = 0; i + 1 < elementy_.size(); ++i) {
        // Elements before the last are evaluated only for their effects, each into a buffer that
        // is dropped at once. The last one gives the result, so the list must have at least one
        // element.
        Wartosc pomijany;
        elementy_[i]->oblicz(ramka, pomijany);
    }
    return elementy_.back()->oblicz(ramka, bufor);
}

// Logiczne, Negacja

Logiczne::Logiczne(Rodzaj r, WezelPtr l, WezelPtr p) : rodzaj_(r), lewy_(std::move(l)), prawy_(std::move(p))
{
    dziecko(lewy_);
    dziecko(prawy_);
}

const Wartosc& Logiczne::oblicz(const Ramka* ramka, Wartosc&) const
{
    const char* nazwa = rodzaj_ == Rodzaj::I ? "operator .AND." : "operator .OR.";
    Wartosc b;
    const bool l = wymagajLogicznej(lewy_->oblicz(ramka, b), nazwa);
    // The left operand decides alone when it is false for .AND. or true for .OR.; the right one is
    // then neither evaluated nor checked for its type.
    if (rodzaj_ == Rodzaj::I ? !l : l) return logiczna(l);
    Wartosc c;
    return logiczna(wymagajLogicznej(prawy_->oblicz(ramka, c), nazwa));
}

Negacja::Negacja(WezelPtr w) : w_(std::move(w))
{
    dziecko(w_);
}

const Wartosc& Negacja::oblicz(const Ramka* ramka, Wartosc&) const
{
    Wartosc b;
    return logiczna(!wymagajLogicznej(w_->oblicz(ramka, b), "operator .NOT."));
}

// Porownanie

namespace {

// A number literal's number, read once when the node is made.
bool liczbaStalej(const WezelPtr& w, double& liczba)
{
    if (!w->jestStala()) return false;
    const Wartosc& s = static_cast<const Stala&>(*w).wartosc();
    if (!s.jestLiczba()) return false;
    liczba = s.liczba();
    return true;
}

} // namespace

Porownanie::Porownanie(Relacja r, WezelPtr l, WezelPtr p, bool kopiujLewy)
    : relacja_(r), lewy_(std::move(l)), prawy_(std::move(p)), kopiujLewy_(kopiujLewy)
{
    dziecko(lewy_);
    dziecko(prawy_);
    prawaStala_ = liczbaStalej(prawy_, prawa_);
    if (prawy_->jestStala() && prawy_->dajeTekst()) {
        prawyTekstStaly_ = true;
        // A view into the constant held by prawy_, which this node keeps alive, so it stays valid
        // as long as the comparison does.
        prawyTekst_ = static_cast<const Stala&>(*prawy_).wartosc().widokTekstu();
    }
    // The text path keeps only a view of the left operand while the right one is evaluated. If the
    // right side may change that value the view could dangle, so kopiujLewy_ rules this path out.
    tekstowe_ = !kopiujLewy_ && (lewy_->dajeTekst() || prawyTekstStaly_);
}

namespace {

// Two numbers compared as the runtime compares number values (rowne, porownaj).
bool porownajLiczby(Relacja r, double a, double b)
{
    switch (r) {
    case Relacja::Rowne:
    case Relacja::Dokladnie:
        return a == b;
    case Relacja::Rozne:
        return a != b;
    case Relacja::Mniejsze:
        return a < b;
    case Relacja::MniejszeRowne:
        return a <= b;
    case Relacja::Wieksze:
        return a > b;
    case Relacja::WiekszeRowne:
        return a >= b;
    case Relacja::Zawiera:
        // Containment has no meaning for two bare numbers; Porownanie::oblicz sends it to
        // porownajWartosci instead, which asks zawiera for the result.
        break;
    }
    return false;
}

} // namespace

namespace {

// A comparison of two operands, each a value or (nullptr) the number beside it.
const Wartosc& porownajWartosci(Relacja relacja, const Wartosc* l, double a, const Wartosc* p, double b)
{
    // A number given bare becomes a value again.
    const Wartosc la = l ? Wartosc() : Wartosc(a), pa = p ? Wartosc() : Wartosc(b);
    const Wartosc& lw = l ? *l : la;
    const Wartosc& pw = p ? *p : pa;
    switch (relacja) {
    case Relacja::Rowne:
        return logiczna(rowne(lw, pw, false));
    case Relacja::Dokladnie:
        return logiczna(rowne(lw, pw, true));
    case Relacja::Rozne:
        return logiczna(!rowne(lw, pw, false));
    case Relacja::Mniejsze:
        return logiczna(porownaj(lw, pw) < 0);
    case Relacja::MniejszeRowne:
        return logiczna(porownaj(lw, pw) <= 0);
    case Relacja::Wieksze:
        return logiczna(porownaj(lw, pw) > 0);
    case Relacja::WiekszeRowne:
        return logiczna(porownaj(lw, pw) >= 0);
    case Relacja::Zawiera:
        return logiczna(zawiera(lw, pw));
    }
    return kFalsz;
}

// Two texts compared as the runtime compares text values (rowne, porownaj, zawiera).
inline bool porownajTekstowo(Relacja r, std::string_view a, std::string_view b)
{
    switch (r) {
    case Relacja::Rowne:
        return rowneTeksty(a, b, false);
    case Relacja::Dokladnie:
        return a == b; // rowneTeksty(a, b, true)
    case Relacja::Rozne:
        return !rowneTeksty(a, b, false);
    case Relacja::Mniejsze:
        return porownajTeksty(a, b) < 0;
    case Relacja::MniejszeRowne:
        return porownajTeksty(a, b) <= 0;
    case Relacja::Wieksze:
        return porownajTeksty(a, b) > 0;
    case Relacja::WiekszeRowne:
        return porownajTeksty(a, b) >= 0;
    case Relacja::Zawiera:
        return zawieraTekst(a, b);
    }
    return false;
}

} // namespace

const Wartosc& Porownanie::porownajZTekstem(const Ramka* ramka, std::string_view lewy) const
{
    if (prawyTekstStaly_) return logiczna(porownajTekstowo(relacja_, lewy, prawyTekst_));
    // The right operand needs its own buffer, because the view in lewy may lie in the bufor of the
    // calling oblicz.
    Wartosc bp;
    std::string_view prawy;
    const Wartosc* p = prawy_->obliczTekst(ramka, bp, prawy);
    if (!p) return logiczna(porownajTekstowo(relacja_, lewy, prawy));
    // Not a text on the right: the values, for the result or the message they give.
    const Wartosc l(lewy);
    return porownajWartosci(relacja_, &l, 0, p, 0);
}

const Wartosc& Porownanie::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    // The result is one of the two logical values kept here, so bufor holds an operand: the
    // left one's value, or the right one's beside a left number.
    double a = 0, b = 0;
    const Wartosc* l = nullptr;
    if (tekstowe_) {
        std::string_view t;
        l = lewy_->obliczTekst(ramka, bufor, t);
        if (!l) return porownajZTekstem(ramka, t);
    } else {
        l = lewy_->obliczLiczbe(ramka, bufor, a);
    }
    // From here a null l means a left number in a. Nothing of the left operand is in bufor any
    // more, so the right one may use it.
    if (!l) {
        const Wartosc* p = nullptr;
        if (prawaStala_)
            b = prawa_;
        else
            p = prawy_->obliczLiczbe(ramka, bufor, b);
        if (!p && relacja_ != Relacja::Zawiera) return logiczna(porownajLiczby(relacja_, a, b));
        return porownajWartosci(relacja_, nullptr, a, p, b);
    }
    // A value held by a frame or the tree is copied before the right side runs. If x holds "a" and
    // the right side assigns "b" to x, the comparison must still see "a". A value already in bufor
    // is out of reach and needs no copy.
    if (kopiujLewy_ && l != &bufor) {
        bufor = *l;
        l = &bufor;
    }
    Wartosc bp;
    const Wartosc* p = prawy_->obliczLiczbe(ramka, bp, b);
    return porownajWartosci(relacja_, l, a, p, b);
}

// Dzialanie, ZnakJednoargumentowy

DzialanieLiczb dzialanieLiczb(OperatorDwuargumentowy op)
{
    if (op == &dodaj) return DzialanieLiczb::Dodaj;
    if (op == &odejmij) return DzialanieLiczb::Odejmij;
    if (op == &pomnoz) return DzialanieLiczb::Pomnoz;
    if (op == &podziel) return DzialanieLiczb::Podziel;
    return DzialanieLiczb::Inne;
}

namespace {

// The operator on two numbers, with the checks and messages of its function (Operatory.cpp).
inline double policz(DzialanieLiczb d, double a, double b)
{
    double w = 0;
    switch (d) {
    case DzialanieLiczb::Dodaj:
        w = a + b;
        break;
    case DzialanieLiczb::Odejmij:
        w = a - b;
        break;
    case DzialanieLiczb::Pomnoz:
        w = a * b;
        break;
    case DzialanieLiczb::Podziel:
        // Tested before dividing, so that division by zero gets its own message; the check for a
        // finite result would otherwise report it as out of range.
        if (b == 0.0) throw BladWykonania("Dzielenie przez zero");
        w = a / b;
        break;
    case DzialanieLiczb::Inne:
        break;
    }
    // Catches overflow, such as 1e308 * 10 giving infinity, as well as NaN. An infinite number
    // therefore never goes on into the next step.
    if (!std::isfinite(w)) throw BladWykonania("Nieprawidłowy wynik działania (poza zakresem liczb)");
    return w;
}

// One step of arithmetic: l op p, each operand either a value or (nullptr) the number beside
// it. Gives nullptr with the number in `liczba`, or the value written into bufor.
const Wartosc* krokDzialania(OperatorDwuargumentowy op, DzialanieLiczb d, const Wartosc* l, double a,
                             const Wartosc* p, double b, Wartosc& bufor, double& liczba)
{
    if (!l && !p && d != DzialanieLiczb::Inne) {
        liczba = policz(d, a, b);
        return nullptr;
    }
    // The mixed case: a bare number is wrapped as a value, and the operator's own function decides
    // about the types. The operator has finished before bufor is overwritten, so l may point into
    // bufor.
    const Wartosc la = l ? Wartosc() : Wartosc(a), pa = p ? Wartosc() : Wartosc(b);
    bufor = op(l ? *l : la, p ? *p : pa);
    return &bufor;
}

} // namespace

Dzialanie::Dzialanie(OperatorDwuargumentowy op, WezelPtr l, WezelPtr p, bool kopiujLewy)
    : op_(op), liczbowe_(dzialanieLiczb(op)), lewy_(std::move(l)), prawy_(std::move(p)), kopiujLewy_(kopiujLewy)
{
    dziecko(lewy_);
    dziecko(prawy_);
    prawaStala_ = liczbaStalej(prawy_, prawa_);
}

const Wartosc& Dzialanie::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    double liczba = 0;
    if (const Wartosc* w = obliczLiczbe(ramka, bufor, liczba)) return *w;
    // obliczLiczbe does all the work, and only a caller that needs a value pays for making one
    // from the number.
    bufor = liczba;
    return bufor;
}

const Wartosc* Dzialanie::obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const
{
    double a = 0, b = 0;
    const Wartosc* l = lewy_->obliczLiczbe(ramka, bufor, a);
    if (l) return zWartosciaZLewej(ramka, l, bufor, liczba);
    // The left operand is a number: the right one's value, when it has one, goes to bufor.
    const Wartosc* p = nullptr;
    if (prawaStala_)
        b = prawa_;
    else
        p = prawy_->obliczLiczbe(ramka, bufor, b);
    // The shortest path, two numbers and a known operator: no value is created. With 2 * 3 as the
    // left child of an addition, the 6 arrives as a plain double.
    if (!p && liczbowe_ != DzialanieLiczb::Inne) {
        liczba = policz(liczbowe_, a, b);
        return nullptr;
    }
    return krokDzialania(op_, liczbowe_, nullptr, a, p, b, bufor, liczba);
}

// The case of a left operand that is not a bare number, split off from obliczLiczbe. As in
// Porownanie, the copy protects it from assignments made by the right side.
const Wartosc* Dzialanie::zWartosciaZLewej(const Ramka* ramka, const Wartosc* l, Wartosc& bufor, double& liczba) const
{
    // The left value stays where its node left it (bufor, or a value the tree holds), unless
    // the right side may change it; the right operand gets a buffer of its own.
    if (kopiujLewy_ && l != &bufor) {
        bufor = *l;
        l = &bufor;
    }
    Wartosc bp;
    double b = 0;
    const Wartosc* p = prawy_->obliczLiczbe(ramka, bp, b);
    return krokDzialania(op_, liczbowe_, l, 0, p, b, bufor, liczba);
}

// A flattened run of left-associative operators, evaluated in a loop and not by recursion, so a
// long sum does not deepen the stack.
LancuchDzialan::LancuchDzialan(WezelPtr pierwszy, std::vector<Krok> kroki)
    : pierwszy_(std::move(pierwszy)), kroki_(std::move(kroki))
{
    dziecko(pierwszy_);
    for (auto& k : kroki_) {
        dziecko(k.prawy);
        // Derived here from op for each step, so whatever the caller left in liczbowe does not
        // matter.
        k.liczbowe = dzialanieLiczb(k.op);
    }
}

const Wartosc& LancuchDzialan::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    double liczba = 0;
    if (const Wartosc* w = obliczLiczbe(ramka, bufor, liczba)) return *w;
    bufor = liczba;
    return bufor;
}

const Wartosc* LancuchDzialan::obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const
{
    // The first operand gets a buffer of its own, while bufor is kept for the results of steps. A
    // value in either of the two cannot be changed by evaluating a right operand, hence the two
    // address tests before the copy.
    Wartosc bl;
    double a = 0;
    const Wartosc* l = pierwszy_->obliczLiczbe(ramka, bl, a);
    for (const auto& k : kroki_) {
        if (l && k.kopiujLewy && l != &bl && l != &bufor) {
            bl = *l;
            l = &bl;
        }
        Wartosc bp;
        double b = 0;
        const Wartosc* p = k.prawy->obliczLiczbe(ramka, bp, b);
        // A step that is not on two numbers leaves its value in bufor (the next step reads it
        // there before it writes its own).
        l = krokDzialania(k.op, k.liczbowe, l, a, p, b, bufor, a);
    }
    if (!l) {
        liczba = a;
        return nullptr;
    }
    if (l != &bufor) bufor = *l; // a chain has steps: not reached
    return &bufor;
}

LancuchLogiczny::LancuchLogiczny(Logiczne::Rodzaj r, std::vector<WezelPtr> skladniki)
    : rodzaj_(r), skladniki_(std::move(skladniki))
{
    for (const auto& s : skladniki_)
        dziecko(s);
}

const Wartosc& LancuchLogiczny::oblicz(const Ramka* ramka, Wartosc&) const
{
    const bool i = rodzaj_ == Logiczne::Rodzaj::I;
    const char* nazwa = i ? "operator .AND." : "operator .OR.";
    // Starts with the value that does not end the chain, true for .AND. and false for .OR., which
    // is also the result for an empty list.
    bool w = i;
    for (const auto& s : skladniki_) {
        Wartosc b;
        w = wymagajLogicznej(s->oblicz(ramka, b), nazwa);
        if (w != i) break; // false ends .AND., true ends .OR.
    }
    return logiczna(w);
}

ZnakJednoargumentowy::ZnakJednoargumentowy(bool minus, WezelPtr w) : minus_(minus), w_(std::move(w))
{
    dziecko(w_);
}

const Wartosc& ZnakJednoargumentowy::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    const Wartosc& w = w_->oblicz(ramka, bufor);
    if (minus_) {
        // The operand may lie in bufor, so the negated value is completed before bufor is
        // replaced.
        Wartosc wynik = zmienZnak(w);
        bufor = std::move(wynik);
        return bufor;
    }
    if (!w.jestLiczba())
        throw BladWykonania(std::string("Błąd typu: nie można użyć znaku + przed wartością typu ") +
                            typOtrzymany(w.typ()));
    // Unary plus only checks the type and passes the operand's own reference on, with nothing
    // copied.
    return w;
}

// Iif

Iif::Iif(WezelPtr warunek, WezelPtr tak, WezelPtr nie)
    : warunek_(std::move(warunek)), tak_(std::move(tak)), nie_(std::move(nie))
{
    dziecko(warunek_);
    dziecko(tak_);
    dziecko(nie_);
}

// The condition is evaluated into bufor, which the branch then takes over.
const Wartosc& Iif::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    const bool w = wymagajLogicznej(warunek_->oblicz(ramka, bufor), "warunek IIF");
    // Only the chosen branch is evaluated. By now the condition has been reduced to a bool, so
    // reusing bufor loses nothing.
    return (w ? tak_ : nie_)->oblicz(ramka, bufor);
}

const Wartosc* Iif::obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const
{
    const bool w = wymagajLogicznej(warunek_->oblicz(ramka, bufor), "warunek IIF");
    // Passes the request for a number down to the branch, so an IIF inside arithmetic does not
    // force its result into a value.
    return (w ? tak_ : nie_)->obliczLiczbe(ramka, bufor, liczba);
}

// Calls

Argumentowy::Argumentowy(std::vector<WezelPtr> argumenty) : argumenty_(std::move(argumenty))
{
    for (const auto& a : argumenty_)
        dziecko(a);
}

namespace {

// Room for the arguments of one call: on the stack for the usual few, constructing only as
// many values as there are arguments.
class BuforArgumentow {
public:
    explicit BuforArgumentow(std::size_t n) : n_(n)
    {
        if (n_ <= kNaStosie) {
            a_ = reinterpret_cast<Wartosc*>(miejsce_);
            for (std::size_t i = 0; i < n_; ++i)
                new (a_ + i) Wartosc();
        } else {
            duze_.resize(n_);
            a_ = duze_.data();
        }
    }
    ~BuforArgumentow()
    {
        // Values made by placement new must be destroyed by hand; those in the vector are
        // destroyed by the vector. The condition must match the one in the constructor.
        if (n_ <= kNaStosie)
            for (std::size_t i = 0; i < n_; ++i)
                a_[i].~Wartosc();
    }
    // Not copyable, since the copy's a_ would point into the other object's storage and the same
    // values would be destroyed twice.
    BuforArgumentow(const BuforArgumentow&) = delete;
    BuforArgumentow& operator=(const BuforArgumentow&) = delete;

    Wartosc& operator[](std::size_t i) { return a_[i]; }
    Argumenty argumenty() const { return Argumenty(a_, n_); }

private:
    static constexpr std::size_t kNaStosie = 4;
    alignas(Wartosc) unsigned char miejsce_[kNaStosie * sizeof(Wartosc)];
    std::vector<Wartosc> duze_;
    Wartosc* a_ = nullptr;
    std::size_t n_;
};

} // namespace

// Evaluates the arguments from left to right and calls f with them. The argument range is valid
// only during that call, so f must return a result that does not refer to it.
template <class F> Wartosc Argumentowy::zArgumentami(const Ramka* ramka, F&& f) const
{
    if (argumenty_.size() == 1) {
        // One argument (LEN, ALLTRIM, UPPER ...): the function reads it where its node left
        // it, a value the node holds included, so nothing is copied.
        Wartosc a;
        const Wartosc& w = argumenty_[0]->oblicz(ramka, a);
        return f(Argumenty(&w, 1));
    }
    BuforArgumentow a(argumenty_.size());
    for (std::size_t i = 0; i < argumenty_.size(); ++i) {
        const Wartosc& w = argumenty_[i]->oblicz(ramka, a[i]);
        // A node may return a reference to a value it holds, but Argumenty needs all values side
        // by side. Copying at once also fixes the argument before a later one can assign to the
        // same variable.
        if (&w != &a[i]) a[i] = w;
    }
    return f(a.argumenty());
}

Wywolanie::Wywolanie(FunkcjaWyrazenia f, std::vector<WezelPtr> argumenty) : Argumentowy(std::move(argumenty)), f_(f) {}

const Wartosc& Wywolanie::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    // The function's result is complete before bufor is assigned, and the arguments never lie in
    // bufor, as zArgumentami has its own storage.
    bufor = zArgumentami(ramka, f_);
    return bufor;
}

// FunkcjaTekstu

namespace {

// A function's result given to a caller that works on texts, or on their lengths.
const Wartosc* jakoTekst(const Wartosc* w, std::string_view& tekst)
{
    if (!w->jestTekstem()) return w;
    tekst = w->widokTekstu();
    return nullptr;
}

const Wartosc* jakoDlugosc(const Wartosc* w, std::size_t& dlugosc)
{
    if (!w->jestTekstem()) return w;
    dlugosc = dlugoscWidoku(w->widokTekstu());
    return nullptr;
}

} // namespace

// Tells whether this node can stand for the call. It handles exactly one argument, so any other
// count has to be built as an ordinary call, which passes the arguments on to the function.
bool FunkcjaTekstu::pasuje(FunkcjaTekstowa rodzaj, std::size_t argumentow)
{
    switch (rodzaj) {
    case FunkcjaTekstowa::Len:
    case FunkcjaTekstowa::Alltrim:
    case FunkcjaTekstowa::Rtrim:
    case FunkcjaTekstowa::Ltrim:
    case FunkcjaTekstowa::Upper:
    case FunkcjaTekstowa::Lower:
        return argumentow == 1;
    case FunkcjaTekstowa::Left:
    case FunkcjaTekstowa::Right:
    case FunkcjaTekstowa::Substr:
    case FunkcjaTekstowa::Inna:
        break;
    }
    return false;
}

FunkcjaTekstu::FunkcjaTekstu(FunkcjaTekstowa rodzaj, FunkcjaWyrazenia f, WezelPtr argument)
    : rodzaj_(rodzaj), f_(f), argument_(std::move(argument))
{
    dziecko(argument_);
}

// The way back to the registered function when the argument turns out not to be a text. The
// function then gives whatever result or error message it has for that type, so the shortcuts need
// no rules of their own.
const Wartosc* FunkcjaTekstu::wywolaj(const Wartosc& argument, Wartosc& bufor) const
{
    // The argument may lie in bufor: the result is made before it is replaced.
    Wartosc wynik = f_(Argumenty(&argument, 1));
    bufor = std::move(wynik);
    return &bufor;
}

const Wartosc& FunkcjaTekstu::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    if (rodzaj_ == FunkcjaTekstowa::Len) {
        double n = 0;
        if (const Wartosc* w = obliczLiczbe(ramka, bufor, n)) return *w;
        bufor = n;
        return bufor;
    }
    std::string_view t;
    if (const Wartosc* w = obliczTekst(ramka, bufor, t)) return *w;
    // UPPER and LOWER leave their text in bufor; a trimmed one is a part of the argument's,
    // which may lie in bufor, so it is copied out first.
    if (rodzaj_ == FunkcjaTekstowa::Upper || rodzaj_ == FunkcjaTekstowa::Lower) return bufor;
    // Trimmed text is a view that may point into bufor itself, and assigning straight from it
    // would read memory being replaced.
    std::string wynik(t);
    bufor = std::move(wynik);
    return bufor;
}

const Wartosc* FunkcjaTekstu::obliczLiczbe(const Ramka* ramka, Wartosc& bufor, double& liczba) const
{
    if (rodzaj_ != FunkcjaTekstowa::Len) return Wezel::obliczLiczbe(ramka, bufor, liczba);
    std::size_t n = 0;
    // For LEN(ALLTRIM(x)) the inner node has no length of its own, so the default obliczDlugosc
    // takes its trimmed view and measures it; no string is made on the way. An argument that is
    // not a text comes back in w and goes to the function.
    if (const Wartosc* w = argument_->obliczDlugosc(ramka, bufor, n)) {
        w = wywolaj(*w, bufor);
        if (!w->jestLiczba()) return w;
        liczba = w->liczba();
        return nullptr;
    }
    liczba = static_cast<double>(n);
    return nullptr;
}

const Wartosc* FunkcjaTekstu::obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const
{
    switch (rodzaj_) {
    case FunkcjaTekstowa::Alltrim:
    case FunkcjaTekstowa::Rtrim:
    case FunkcjaTekstowa::Ltrim: {
        std::string_view t;
        if (const Wartosc* w = argument_->obliczTekst(ramka, bufor, t)) return jakoTekst(wywolaj(*w, bufor), tekst);
        // Both conditions hold for Alltrim, so it is trimmed at both ends; Rtrim passes only this
        // test and Ltrim only the next one. Only the view shrinks, the text itself stays where the
        // argument left it.
        if (rodzaj_ != FunkcjaTekstowa::Ltrim) t = rtrimWidoku(t);
        if (rodzaj_ != FunkcjaTekstowa::Rtrim) t = ltrimWidoku(t);
        tekst = t;
        return nullptr;
    }
    case FunkcjaTekstowa::Upper:
    case FunkcjaTekstowa::Lower: {
        // The argument gets a separate buffer, since the changed text is to be stored in bufor
        // while t may still be a view of the argument.
        Wartosc b;
        std::string_view t;
        if (const Wartosc* w = argument_->obliczTekst(ramka, b, t)) return jakoTekst(wywolaj(*w, bufor), tekst);
        std::string wynik = rodzaj_ == FunkcjaTekstowa::Upper ? upperWidoku(t) : lowerWidoku(t);
        bufor = std::move(wynik);
        // The view is taken after the move, from the string's final place. A view of wynik could
        // be left pointing at a dead local, as short strings are kept inside the string object.
        tekst = bufor.widokTekstu();
        return nullptr;
    }
    case FunkcjaTekstowa::Len:
    case FunkcjaTekstowa::Left:
    case FunkcjaTekstowa::Right:
    case FunkcjaTekstowa::Substr:
    case FunkcjaTekstowa::Inna:
        break;
    }
    return Wezel::obliczTekst(ramka, bufor, tekst);
}

const Wartosc* FunkcjaTekstu::obliczDlugosc(const Ramka* ramka, Wartosc& bufor, std::size_t& dlugosc) const
{
    if (rodzaj_ == FunkcjaTekstowa::Upper || rodzaj_ == FunkcjaTekstowa::Lower) {
        // Each character stays one character: the length is the argument's, and the
        // letters need not be changed to count them.
        if (const Wartosc* w = argument_->obliczDlugosc(ramka, bufor, dlugosc))
            return jakoDlugosc(wywolaj(*w, bufor), dlugosc);
        return nullptr;
    }
    return Wezel::obliczDlugosc(ramka, bufor, dlugosc);
}

// CzescTekstu

bool CzescTekstu::pasuje(FunkcjaTekstowa rodzaj, std::size_t argumentow)
{
    switch (rodzaj) {
    case FunkcjaTekstowa::Left:
    case FunkcjaTekstowa::Right:
        return argumentow == 2;
    case FunkcjaTekstowa::Substr:
        return argumentow == 2 || argumentow == 3;
    default:
        break;
    }
    return false;
}

// The first argument is the text and the others are numbers; the list must not be empty. When all
// the numbers are literals, stale_ lets obliczTekst skip evaluating and converting them on each
// call.
CzescTekstu::CzescTekstu(FunkcjaTekstowa rodzaj, FunkcjaWyrazenia f, std::vector<WezelPtr> argumenty)
    : rodzaj_(rodzaj), f_(f), tekst_(std::move(argumenty.front()))
{
    dziecko(tekst_);
    stale_ = true;
    for (std::size_t i = 1; i < argumenty.size(); ++i) {
        Liczba l{std::move(argumenty[i])};
        dziecko(l.wezel);
        l.stala = liczbaStalej(l.wezel, l.wartosc);
        stale_ = stale_ && l.stala;
        liczby_.push_back(std::move(l));
    }
    for (std::size_t i = 0; i < liczby_.size(); ++i)
        stalych_[i] = calkowitaZLiczby(liczby_[i].wartosc);
    // A length of SUBSTR too long for a text is the function's error, raised by it.
    if (stale_ && liczby_.size() > 1 && stalych_[1] > kNajdluzszyTekst) stale_ = false;
}

std::string_view CzescTekstu::czesc(std::string_view t, const int* n) const
{
    switch (rodzaj_) {
    case FunkcjaTekstowa::Left:
        return leftWidoku(t, n[0]);
    case FunkcjaTekstowa::Right:
        return rightWidoku(t, n[0]);
    default:
        // Without a third argument SUBSTR passes no length at all, which is kept distinct from a
        // length of 0.
        return substrWidoku(t, n[0], liczby_.size() < 2 ? std::nullopt : std::optional<long>(n[1]));
    }
}

const Wartosc& CzescTekstu::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    std::string_view t;
    if (const Wartosc* w = obliczTekst(ramka, bufor, t)) return *w;
    // The result may lie in bufor: copied out first, a string as the function gives it.
    std::string wynik(t);
    bufor = std::move(wynik);
    return bufor;
}

const Wartosc* CzescTekstu::obliczTekst(const Ramka* ramka, Wartosc& bufor, std::string_view& tekst) const
{
    // Every argument is evaluated once, in order, as for any call.
    std::string_view t;
    const Wartosc* w = tekst_->obliczTekst(ramka, bufor, t);
    // If the text argument gave a value of another type, even literal numbers go the long way,
    // because the function must see all its arguments to give its result or error.
    if (stale_ && !w) {
        tekst = czesc(t, stalych_.data());
        return nullptr;
    }
    std::array<double, 2> n{};
    // Each number argument has its own buffer, and none of them is bufor, where the text viewed by
    // t may lie.
    std::array<Wartosc, 2> bufory;
    std::array<const Wartosc*, 2> wartosci{};
    bool liczby = true;
    for (std::size_t i = 0; i < liczby_.size(); ++i) {
        const Liczba& l = liczby_[i];
        if (l.stala)
            n[i] = l.wartosc;
        else
            wartosci[i] = l.wezel->obliczLiczbe(ramka, bufory[i], n[i]);
        // One argument that is not a bare number is enough to leave the shortcut, but the loop
        // goes on, so the remaining arguments are still evaluated.
        liczby = liczby && !wartosci[i];
    }
    const std::array<int, 2> calkowite = {calkowitaZLiczby(n[0]), calkowitaZLiczby(n[1])};
    // A second number too large for a text is left to the function here as well, when it is known
    // only at run time.
    if (!w && liczby && (liczby_.size() < 2 || calkowite[1] <= kNajdluzszyTekst)) {
        tekst = czesc(t, calkowite.data());
        return nullptr;
    }
    // The function itself with the arguments' values.
    std::array<Wartosc, 3> a;
    a[0] = w ? *w : Wartosc(t);
    for (std::size_t i = 0; i < liczby_.size(); ++i)
        a[i + 1] = wartosci[i] ? *wartosci[i] : Wartosc(n[i]);
    Wartosc wynik = f_(Argumenty(a.data(), liczby_.size() + 1));
    bufor = std::move(wynik);
    return jakoTekst(&bufor, tekst);
}

WywolanieNazwy::WywolanieNazwy(std::string nazwa, std::vector<WezelPtr> argumenty)
    : Argumentowy(std::move(argumenty)), nazwa_(std::move(nazwa))
{
}

const Wartosc& WywolanieNazwy::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    // The name is looked up on each evaluation, not when the node is built. A function comes
    // before a class of the same name, and for a class the result is the class value itself, with
    // the arguments not evaluated.
    if (const FunkcjaWyrazenia f = znajdzFunkcje(nazwa_)) {
        bufor = zArgumentami(ramka, f);
        return bufor;
    }
    const auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.istnieje(nazwa_)) throw BladWykonania("Nieznana funkcja: " + cytat(nazwa_) + "()");
    bufor = rejestr.klasa(nazwa_);
    return bufor;
}

Komunikat::Komunikat(WezelPtr obiekt, std::string nazwa, std::vector<WezelPtr> argumenty, bool wywolanie)
    : Argumentowy(std::move(argumenty)), obiekt_(std::move(obiekt)), nazwa_(std::move(nazwa)), wywolanie_(wywolanie)
{
    dziecko(obiekt_);
}

Obiekt& Komunikat::odbiorca(const Wartosc& w) const
{
    // Rejects both a value of another type and an object value holding a null pointer, so the
    // reference returned is always to an existing object.
    if (!w.jestObiektem() || !w.obiekt())
        throw BladWykonania("Błąd typu: komunikat " + cytat(nazwa_) + " wysłany do wartości typu " +
                            typOtrzymany(w.typ()) + ", a nie do obiektu");
    return *w.obiekt();
}

const Wartosc& Komunikat::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    Wartosc o;
    const Wartosc& w = obiekt_->oblicz(ramka, o);
    odbiorca(w);
    // Evaluating the arguments, or the method itself, may replace the variable that w refers to.
    // The extra owner keeps the receiver from being destroyed while it is still running.
    const ObiektPtr trzymany = w.obiekt(); // kept alive through the call
    bufor = zArgumentami(ramka, [&](Argumenty a) { return trzymany->wyslij(nazwa_, a); });
    return bufor;
}

void Komunikat::przypisz(const Ramka* ramka, const Wartosc& wartosc) const
{
    Wartosc o;
    // The value to store has already been evaluated by Przypisanie, so the receiver expression
    // runs after it.
    const Wartosc& w = obiekt_->oblicz(ramka, o);
    odbiorca(w);
    const ObiektPtr trzymany = w.obiekt();
    trzymany->ustaw(nazwa_, wartosc);
}

// Indeks

Indeks::Indeks(WezelPtr tablica, WezelPtr indeks) : tablica_(std::move(tablica)), indeks_(std::move(indeks))
{
    dziecko(tablica_);
    dziecko(indeks_);
}

// Returns a reference into the array held by the caller's tablica, which must live as long as the
// reference is used. The array is evaluated before the index.
Wartosc& Indeks::element(const Ramka* ramka, Wartosc& tablica) const
{
    const Wartosc& t = tablica_->oblicz(ramka, tablica);
    // Held in the caller's own value, so an index expression that assigns to the array's variable
    // does not change which array is being indexed.
    if (&t != &tablica) tablica = t;
    if (!tablica.jestTablica())
        throw BladWykonania(std::string("Błąd typu: indeks użyty dla wartości typu ") + typOtrzymany(tablica.typ()) +
                            ", a nie dla tablicy");
    Wartosc bi;
    return tablica[numerElementu(indeks_->oblicz(ramka, bi))];
}

const Wartosc& Indeks::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    Wartosc tablica;
    bufor = element(ramka, tablica);
    return bufor;
}

void Indeks::przypisz(const Ramka* ramka, const Wartosc& wartosc) const
{
    Wartosc tablica;
    element(ramka, tablica) = wartosc;
}

// TablicaLiteral, BlokLiteral, Przypisanie

TablicaLiteral::TablicaLiteral(std::vector<WezelPtr> elementy) : Argumentowy(std::move(elementy)) {}

const Wartosc& TablicaLiteral::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    // The elements are copied into a new array, since the storage behind the arguments ends with
    // the call. Each evaluation therefore gives a separate array.
    bufor = zArgumentami(ramka, [](Argumenty a) { return Wartosc(Tablica(a.begin(), a.end())); });
    return bufor;
}

BlokLiteral::BlokLiteral(WezelPtr cialo, std::size_t liczbaParametrow, bool przechwytuje)
    : cialo_(std::move(cialo)), liczbaParametrow_(liczbaParametrow), przechwytuje_(przechwytuje)
{
    dziecko(cialo_);
}

const Wartosc& BlokLiteral::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    // The body is not evaluated here. Frames are copied only when przechwytuje_ is set; without it
    // the block runs with no outer frame, and a reference to an outer parameter would find none.
    auto otoczenie = przechwytuje_ ? zachowaj(ramka) : nullptr;
    bufor = BlokPtr(std::make_shared<BlokSkompilowany>(cialo_, liczbaParametrow_, std::move(otoczenie)));
    return bufor;
}

Przypisanie::Przypisanie(WezelPtr cel, WezelPtr wartosc) : cel_(std::move(cel)), wartosc_(std::move(wartosc))
{
    dziecko(cel_);
    dziecko(wartosc_);
}

// The value is evaluated before any part of the target, such as a receiver or an index. It is also
// the result of the node, so an assignment can itself be the value of another one.
const Wartosc& Przypisanie::oblicz(const Ramka* ramka, Wartosc& bufor) const
{
    const Wartosc& w = wartosc_->oblicz(ramka, bufor);
    // The copy separates the value from its source, which storing into the target might change;
    // the result returned is then still the value that was assigned.
    if (&w != &bufor) bufor = w;
    cel_->przypisz(ramka, bufor);
    return bufor;
}

} // namespace jx::wyrazenia
