// FunkcjeMagazynu in the class registry: FunkcjeMagazynu() and its public class methods,
// with the runtime's arguments turned into the typed ones. An argument left out (NIL) is the
// current row's field where the method says so; missing data never raises an error, so a
// value of another type reads as that type's empty value.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/PowiazaniaDokumentow.h"

#include "parties/Pole.h"

#include "RejestrKlas.h"

#include <algorithm>
#include <memory>

namespace jx::podstawy {

namespace {

// Registered methods are small lambdas that read their arguments by zero-based position, call a
// typed static method of FunkcjeMagazynu and wrap the answer in a Wartosc. The helpers in front of
// them differ mainly in how they treat NIL and a value of the wrong type, so the choice of helper
// is part of a method's contract. Numbers are copied out of array arguments by kwoty and ceny,
// while wynik and wpisz put results back into the caller's own array. Nothing is remembered here
// between calls; the stored lambdas capture at most a function pointer.
constexpr const char* KLASA = "FunkcjeMagazynu";

// FunkcjeMagazynu():new(): an object with nothing in it, as INIT leaves it.
class ObiektFunkcjiMagazynu : public Obiekt {
public:
    // The same constant is used to register the class and its methods, so an object reports
    // exactly the name its methods are filed under.
    std::string nazwaKlasy() const override { return KLASA; }
};

// NIL is not told apart from a given value here. It suits methods that take their key from the
// call alone; where the current row may fill a gap, nOpc is needed.
double n(Argumenty a, std::size_t i)
{
    return argument(a, i).jakoLiczba();
}

// Converts whatever was given, whereas tekstTylko below treats a value that is no text as not
// given.
std::string t(Argumenty a, std::size_t i)
{
    return argument(a, i).jakoTekst();
}

// NIL has to stay distinct from 0, because kluczZWiersza fills each missing part separately. For
// example, kaucja called with NIL, "FA ", 3, 17 takes ROK from the row and the other three parts
// from the call, while a year given as 0 is looked up as 0.
std::optional<double> nOpc(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoLiczba();
}

// An empty text is a given value, not a missing one: numerParagonu called with "" does not read
// PARAGON but goes straight on to its LPARA test.
std::optional<std::string> tOpc(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoTekst();
}

// A transaction type passed to the rate methods: a missing one counts as 0.
int typ(Argumenty a, std::size_t i)
{
    // Only a number may reach typTransakcji from here. The transaction-type tests hand it the raw
    // value because there anything else means the row's code; the rate methods must not pick up
    // the row that way, so the type is checked first.
    const Wartosc& w = argument(a, i);
    return w.jestLiczba() ? FunkcjeMagazynu::typTransakcji(w) : 0;
}

// A logical argument; NIL is the default.
bool l(Argumenty a, std::size_t i, bool domyslna)
{
    // The default covers NIL alone. A value of another type goes through jakoLogiczna, even where
    // the default is true.
    const Wartosc& w = argument(a, i);
    return w.jestNil() ? domyslna : w.jakoLogiczna();
}

// Builds a new array, in the order of KwotyStawek, so no array of the caller is touched.
Wartosc tablica(const KwotyStawek& kwoty)
{
    Tablica t;
    for (const Dziesietna& d : kwoty)
        t.emplace_back(d.liczba());
    return Wartosc(std::move(t));
}

// An accumulator passed by name: an array of eleven numbers (missing elements are 0).
std::optional<KwotyStawek> kwoty(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    // A value that is no array means no accumulator at all, but an empty array is one made of
    // zeros. In ceny an empty array counts as nothing given.
    if (!w.jestTablica() || !w.tablica()) return std::nullopt;
    KwotyStawek k{};
    // Both limits are needed: a short array leaves the remaining amounts at zero and elements past
    // the last rate are ignored. {100, 23} gives 100, 23 and then nine zeros.
    for (std::size_t n = 0; n < k.size() && n < w.tablica()->size(); ++n)
        k[n] = Dziesietna::zLiczby((*w.tablica())[n].jakoLiczba());
    return k;
}

// A total, or the converted per-rate amounts (written back into an array the caller gave).
Wartosc wynik(const WynikWartosci& w, bool sumuj, const Wartosc& podane = {})
{
    // When a total is wanted the caller's array is left as it was, even if one was passed.
    if (sumuj) return Wartosc(w.suma.liczba());
    if (podane.jestTablica() && podane.tablica()) {
        Tablica& t = *podane.tablica();
        // The array may grow but never shrinks. One of 3 elements becomes 11 long, while one of 13
        // keeps its last two elements unchanged behind the amounts.
        t.resize(std::max(t.size(), w.kwoty.size()));
        for (std::size_t n = 0; n < w.kwoty.size(); ++n)
            t[n] = Wartosc(w.kwoty[n].liczba());
        // The answer is the caller's own array, so the variable it passed and the value it
        // receives show the same amounts.
        return podane;
    }
    return tablica(w.kwoty);
}

// A value of the wrong type counts as not given, unlike tOpc, which would convert it and pass it
// on as a real choice.
std::optional<std::string> tekstTylko(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestTekstem()) return std::nullopt;
    return w.tekst();
}

// A text such as "5" counts as not given here, where nOpc would pass some number on.
std::optional<double> liczbaTylko(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

// Only NIL counts as not given. Unlike tekstTylko and liczbaTylko, a value of another type is
// converted and passed on, so it overrides what the method would otherwise choose for itself.
std::optional<bool> logicznaTylko(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoLogiczna();
}

// Prices become decimals before any arithmetic and turn back into plain numbers only when the
// answer is wrapped.
Dziesietna d(Argumenty a, std::size_t i)
{
    return Dziesietna::zLiczby(n(a, i));
}

// A rate of exchange left out is no rate (0): a price is then not converted by it.
Dziesietna kursLubBrak(Argumenty a, std::size_t i)
{
    return Dziesietna::zLiczby(argument(a, i).liczbaLubZero());
}

// A purchase price: NIL is the current row's CENA_ZAK.
std::optional<Dziesietna> dOpc(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return Dziesietna::zLiczby(w.jakoLiczba());
}

// An empty date still counts as given: dataParagonu then skips DATA_PARA and goes on to its LPARA
// test, while NIL makes it read DATA_PARA first.
std::optional<Data> dataOpc(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoData();
}

// No result becomes NIL rather than 0, so a caller can tell a margin that could not be worked out
// from a margin of zero.
Wartosc liczbaLubNil(const std::optional<Dziesietna>& w)
{
    return w ? Wartosc(w->liczba()) : Wartosc();
}

// Reads three neighbouring positions starting at od. Orders pass 4 and use positions 4 to 6,
// leaving 7 for the accumulator; templates pass 1 and use 1 to 3. Only sumuj is true when left
// out, so a plain call gives a total.
FlagiSumy flagi(Argumenty a, std::size_t od)
{
    FlagiSumy f;
    f.naBrutto = l(a, od, false);
    f.sumuj = l(a, od + 1, true);
    f.zBrutto = l(a, od + 2, false);
    return f;
}

// Four prices of an array argument (missing elements 0); none for anything else or an empty
// array.
std::optional<CenyPoziomow> ceny(const Wartosc& w)
{
    // Because an empty array means no starting prices, preferowanaCena then answers with a new
    // array and leaves the empty one alone.
    if (!w.jestTablica() || !w.tablica() || w.tablica()->empty()) return std::nullopt;
    CenyPoziomow c{};
    for (std::size_t i = 0; i < c.size() && i < w.tablica()->size(); ++i)
        c[i] = Dziesietna::zLiczby((*w.tablica())[i].jakoLiczba());
    return c;
}

// The prices written back into the caller's array, which is the answer.
Wartosc wpisz(const Wartosc& tablica, const CenyPoziomow& c)
{
    // The value must already hold an array, as it is dereferenced without a test. Callers see to
    // that by testing it themselves, by having z.ceny set, or by passing a new Tablica.
    Tablica& t = *tablica.tablica();
    // Elements past the fourth survive, so an array of six keeps its last two. The type is spelled
    // out because the literal 4 is an int and std::max needs both arguments of one type.
    t.resize(std::max<std::size_t>(t.size(), 4));
    for (std::size_t i = 0; i < 4; ++i)
        t[i] = Wartosc(c[i].liczba());
    return tablica;
}

// The seven arguments of the preferred price.
ZapytanieCeny zapytanieCeny(Argumenty a)
{
    ZapytanieCeny z;
    z.kontrahent = tekstTylko(a, 0);
    const double poziom = n(a, 1);
    // The range is tested before the cast, so a number too large for an int is never cast. A
    // fraction inside the range is cut off: 2.7 becomes level 2, but 4.5 is already above 4 and
    // becomes 0, as does anything below 1.
    z.poziom = poziom >= 1 && poziom <= 4 ? static_cast<int>(poziom) : 0;
    z.magazyn = t(a, 2);
    z.indeks = t(a, 3);
    z.wszystkie = l(a, 4, false);
    z.bezIndywidualnego = l(a, 5, false);
    // This is a copy of the numbers. To change the caller's array the price methods have to fetch
    // argument 6 again.
    z.ceny = ceny(argument(a, 6));
    return z;
}

// A date: the end of that day; {date, record number}: one line; anything else: no point.
PozycjaMagazynu pozycja(const Wartosc& w)
{
    if (w.jestData()) return PozycjaMagazynu::dzien(w.data());
    // A line needs both a date and a record number, so an array with a date alone falls through to
    // no point. Elements after the second are ignored.
    if (w.jestTablica() && w.tablica() && w.tablica()->size() >= 2)
        return PozycjaMagazynu::wiersz((*w.tablica())[0].jakoData(), (*w.tablica())[1].jakoLiczba());
    return {};
}

Wartosc cenaZTrybem(const std::optional<CenaZTrybem>& c)
{
    // With no last price the answer is NIL instead of a pair, so callers must test it before
    // taking the price or the gross flag out of it.
    if (!c) return {};
    return Wartosc{Wartosc(c->cena.liczba()), Wartosc(c->brutto)};
}

} // namespace

// The positions read in these lambdas are the signatures that callers rely on. A new argument
// belongs at the end, since one put in the middle would shift the meaning of those after it in
// existing calls.
void FunkcjeMagazynu::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(KLASA, [](Argumenty) { return std::make_shared<ObiektFunkcjiMagazynu>(); });
    // The reference to r is used only while this function runs. The registered lambdas outlive it,
    // which is why the local helpers below capture their function pointer by value and never a
    // local by reference.
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(KLASA, nazwa, std::move(m)); };

    metoda("initClass", [](Argumenty) { return Wartosc(); });

    // ---- keys and printable numbers ----
    metoda("kluczSzablonu", [](Argumenty a) { return Wartosc(kluczSzablonu(t(a, 0))); });
    metoda("kluczDokumentu", [](Argumenty a) { return Wartosc(kluczDokumentu(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("indeksDokumentu", [](Argumenty a) { return Wartosc(indeksDokumentu(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("kluczZamowienia", [](Argumenty a) { return Wartosc(kluczZamowienia(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("kluczOferty", [](Argumenty a) { return Wartosc(kluczOferty(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("kluczTowaru", [](Argumenty a) { return Wartosc(kluczTowaru(t(a, 0), t(a, 1))); });
    metoda("kluczProdukcji", [](Argumenty a) { return Wartosc(kluczProdukcji(t(a, 0), t(a, 1))); });
    metoda("kluczNormProdukcji",
           [](Argumenty a) { return Wartosc(kluczNormProdukcji(t(a, 0), t(a, 1), t(a, 2), t(a, 3))); });
    metoda("pelenNumer", [](Argumenty a) { return Wartosc(pelenNumer(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    // Unlike pelenNumer just above, a part left out stays recognisable as missing instead of
    // turning into an ordinary value.
    metoda("numerDokumentu", [](Argumenty a) {
        return Wartosc(numerDokumentu(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3), tOpc(a, 4)));
    });
    metoda("numerDokumentuDoSortowania", [](Argumenty) { return Wartosc(numerDokumentuDoSortowania()); });
    metoda("numerZamowienia", [](Argumenty a) { return Wartosc(numerZamowienia(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("numerOferty", [](Argumenty a) { return Wartosc(numerOferty(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("uproszczonyNumer", [](Argumenty a) { return Wartosc(uproszczonyNumer(n(a, 0), n(a, 1), n(a, 2))); });
    // Both values go through unconverted, which leaves the handling of their types to nazwaTowaru.
    metoda("nazwaTowaru", [](Argumenty a) { return Wartosc(nazwaTowaru(argument(a, 0), argument(a, 1))); });
    metoda("parsujNumerZamowienia", [](Argumenty a) {
        const auto [numer, data] = parsujNumerZamowienia(t(a, 0));
        return Wartosc{Wartosc(numer), Wartosc(data)};
    });

    // ---- transaction-type tests: a code or register that is no number is the row's ----
    auto test = [&metoda](const char* nazwa, bool (*f)(int)) {
        // The code is worked out at each call, not at registration, because the current row
        // differs from call to call.
        metoda(nazwa, [f](Argumenty a) { return Wartosc(f(typTransakcji(argument(a, 0)))); });
    };
    auto testRejestru = [&metoda](const char* nazwa, bool (*f)(int, double)) {
        metoda(nazwa, [f](Argumenty a) {
            // The code first, then the register, as the row is read.
            const int kod = typTransakcji(argument(a, 0));
            // The code needs a statement of its own: C++ does not fix the order in which function
            // arguments are evaluated, so with both reads inside this call the register could be
            // read first.
            return Wartosc(f(kod, rejestr(argument(a, 1))));
        });
    };
    metoda("samofakturowanie", [](Argumenty) { return Wartosc(samofakturowanie()); });
    test("importUslug", importUslug);
    testRejestru("importTowarow", importTowarow);
    test("importTowarow33a", importTowarow33a);
    test("odwrotneObciazenie", odwrotneObciazenie);
    test("mechanizmPodzielonejPlatnosci", mechanizmPodzielonejPlatnosci);
    testRejestru("eksportTowarow", eksportTowarow);
    testRejestru("wewnatrzwspolnotowaDostawaTowarow", wewnatrzwspolnotowaDostawaTowarow);
    testRejestru("wewnatrzwspolnotoweNabycieTowarow", wewnatrzwspolnotoweNabycieTowarow);
    testRejestru("wewnatrzwspolnotoweNabycieSrodkaTransportu", wewnatrzwspolnotoweNabycieSrodkaTransportu);
    testRejestru("wewnatrzwspolnotoweNabyciePaliwSilnikowych", wewnatrzwspolnotoweNabyciePaliwSilnikowych);
    test("podatnikiemJestNabywca", podatnikiemJestNabywca);
    test("pozaTerytoriumKraju", pozaTerytoriumKraju);
    test("pozaTerytoriumKrajuBezOdwrotnegoObciazenia", pozaTerytoriumKrajuBezOdwrotnegoObciazenia);
    test("pozaTerytoriumKrajuArt100", pozaTerytoriumKrajuArt100);
    test("podatekNaleznySpisZNatury", podatekNaleznySpisZNatury);
    testRejestru("doWyliczeniaProporcji", doWyliczeniaProporcji);
    test("OneStopShopLubImportOneStopShop", OneStopShopLubImportOneStopShop);
    test("wewnatrzwspolnotowaSprzedazTowarowNaOdleglosc", wewnatrzwspolnotowaSprzedazTowarowNaOdleglosc);
    test("wewnatrzwspolnotoweSwiadczenieUslugNaOdleglosc", wewnatrzwspolnotoweSwiadczenieUslugNaOdleglosc);
    test("OSS", OSS);
    test("IOSS", IOSS);
    test("sprzedazNaOdlegloscTowarowImportowanych", sprzedazNaOdlegloscTowarowImportowanych);
    test("ktorakolwiekKrajowa", ktorakolwiekKrajowa);
    test("wartosciDokumentuZapisaneWWalucieObcej", wartosciDokumentuZapisaneWWalucieObcej);
    metoda("wymaganyKodPL", [](Argumenty a) {
        const Wartosc& kod = argument(a, 0);
        // The code is passed on as it stands, without typTransakcji. Anything that is no number,
        // NIL included, is replaced by Pole::TYP_FAKT().
        return Wartosc(wymaganyKodPL(kod.jestLiczba() ? kod.liczba() : Pole::TYP_FAKT()));
    });

    // ---- VAT-rate texts, net and gross prices (tabela and stawkaVATwTabeli stay inside) ----
    metoda("stawkaVAT",
           [](Argumenty a) { return Wartosc(stawkaVAT(n(a, 0), argument(a, 1).jakoData(), typ(a, 2), t(a, 3))); });
    metoda("stawkaVATdruk",
           [](Argumenty a) { return Wartosc(stawkaVATdruk(n(a, 0), argument(a, 1).jakoData(), typ(a, 2), t(a, 3))); });
    metoda("stawkaVATwartosc", [](Argumenty a) {
        return Wartosc(stawkaVATwartosc(n(a, 0), argument(a, 1).jakoData(), typ(a, 2), t(a, 3)).liczba());
    });
    // A second number stands before the date, so the date, type and text sit one position further
    // along than in stawkaVAT.
    metoda("cenaNetto", [](Argumenty a) {
        return Wartosc(cenaNetto(n(a, 0), n(a, 1), argument(a, 2).jakoData(), typ(a, 3), t(a, 4)));
    });
    metoda("cenaBrutto", [](Argumenty a) {
        return Wartosc(cenaBrutto(n(a, 0), n(a, 1), argument(a, 2).jakoData(), typ(a, 3), t(a, 4)));
    });

    // ---- booking schemes and lump-sum rates ----
    metoda("schematKsiegowaniaTowaru", [](Argumenty a) { return Wartosc(schematKsiegowaniaTowaru(t(a, 0), t(a, 1))); });
    metoda("schematKsiegowaniaMagazynu", [](Argumenty a) { return Wartosc(schematKsiegowaniaMagazynu(t(a, 0))); });
    // A document without schemes gives an empty array, not NIL, so a caller can loop over the
    // answer without a test.
    metoda("schematyKsiegowaniaDokumentu", [](Argumenty a) {
        Tablica wynik;
        for (const std::string& s : schematyKsiegowaniaDokumentu(n(a, 0), t(a, 1), n(a, 2), n(a, 3)))
            wynik.emplace_back(s);
        return Wartosc(std::move(wynik));
    });
    metoda("stawkaRyczaltuTowaru", [](Argumenty a) { return Wartosc(stawkaRyczaltuTowaru(t(a, 0), t(a, 1))); });
    metoda("stawkaRyczaltuMagazynu", [](Argumenty a) { return Wartosc(stawkaRyczaltuMagazynu(t(a, 0))); });

    // ---- document totals ----
    metoda("wartoscDokumentuKwoty", [](Argumenty a) {
        return tablica(
            wartoscDokumentuKwoty(n(a, 0), t(a, 1), n(a, 2), n(a, 3), t(a, 4), tekstTylko(a, 5), liczbaTylko(a, 6)));
    });
    metoda("fakturaMarza", [](Argumenty) { return Wartosc(fakturaMarza()); });
    metoda("wartoscDokumentu", [](Argumenty a) {
        OpcjeWartosciDokumentu o;
        o.naBrutto = l(a, 4, false);
        o.sumuj = l(a, 5, true);
        o.zBrutto = l(a, 6, false);
        o.tryb = t(a, 7);
        o.schemat = tekstTylko(a, 8);
        o.kodStawki = liczbaTylko(a, 9);
        // Argument 10 serves twice: its numbers are copied here before the calculation, and wynik
        // overwrites the array afterwards if sumuj is false. With sumuj left out, and so true, the
        // array is only read.
        o.kwoty = kwoty(a, 10);
        o.stawkaRyczaltu = liczbaTylko(a, 11);
        return wynik(wartoscDokumentu(n(a, 0), t(a, 1), n(a, 2), n(a, 3), o), o.sumuj, argument(a, 10));
    });
    metoda("wartoscDokumentuNetto", [](Argumenty a) {
        // The flag is read once because the calculation and the wrapping must agree on whether a
        // total or the amounts per rate are wanted. No array is passed to wynik, so the amounts
        // come back in a new one.
        const bool sumuj = l(a, 6, true);
        return wynik(wartoscDokumentuNetto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4), liczbaTylko(a, 5),
                                           sumuj, t(a, 7), liczbaTylko(a, 8)),
                     sumuj);
    });
    metoda("wartoscDokumentuBrutto", [](Argumenty a) {
        const bool sumuj = l(a, 6, true);
        return wynik(wartoscDokumentuBrutto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4), liczbaTylko(a, 5),
                                            sumuj, t(a, 7), liczbaTylko(a, 8)),
                     sumuj);
    });
    metoda("wartoscDokumentuNettoIBrutto", [](Argumenty a) {
        // There is no numeric filter at position 5 here, so the flag moves up one place from where
        // the separate net and gross methods have it.
        const bool sumuj = l(a, 5, true);
        const auto [netto, brutto] =
            wartoscDokumentuNettoIBrutto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4), sumuj);
        return Wartosc{wynik(netto, sumuj), wynik(brutto, sumuj)};
    });
    metoda("wartoscDokumentuUstawZakres", [](Argumenty a) {
        wartoscDokumentuUstawZakres(t(a, 0), t(a, 1));
        return Wartosc();
    });

    // ---- line values: a symbol that is given but no text gives 0 ----
    auto wartoscLinii = [&metoda](const char* nazwa, double (*f)(const std::optional<std::string>&, bool)) {
        metoda(nazwa, [f](Argumenty a) {
            const Wartosc& s = argument(a, 0);
            // This test must come before tOpc, which would turn a number such as 5 into text and
            // pass it on as a symbol. NIL goes through as no symbol, and a text goes through as
            // given.
            if (!s.jestNil() && !s.jestTekstem()) return Wartosc(0);
            return Wartosc(f(tOpc(a, 0), l(a, 1, true)));
        });
    };
    wartoscLinii("cenaJednostkowa", cenaJednostkowa);
    wartoscLinii("wartosc", wartosc);
    // The flag stays at position 1 as in wartoscLinii, so both families are called alike; position
    // 0 is not read.
    auto przedPo = [&metoda](const char* nazwa, double (*f)(bool)) {
        metoda(nazwa, [f](Argumenty a) { return Wartosc(f(l(a, 1, true))); });
    };
    przedPo("cenaJednostkowaPrzedKorekta", cenaJednostkowaPrzedKorekta);
    przedPo("cenaJednostkowaPoKorekcie", cenaJednostkowaPoKorekcie);
    przedPo("wartoscPrzedKorekta", wartoscPrzedKorekta);
    przedPo("wartoscPoKorekcie", wartoscPoKorekcie);

    // ---- invoice and receipt numbers, document type, deposit ----
    metoda("numerFaktury",
           [](Argumenty a) { return Wartosc(numerFaktury(tOpc(a, 0), tOpc(a, 1), logicznaTylko(a, 2))); });
    metoda("numerFakturyKSeF", [](Argumenty a) { return Wartosc(numerFakturyKSeF(tOpc(a, 0))); });
    metoda("numerFakturyKorygowanej", [](Argumenty a) {
        return Wartosc(numerFakturyKorygowanej(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3)));
    });
    metoda("dataFakturyKorygowanej",
           [](Argumenty a) { return Wartosc(dataFakturyKorygowanej(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3))); });
    metoda("numerDokumentuKorygowanego", [](Argumenty) { return Wartosc(numerDokumentuKorygowanego()); });
    metoda("numerParagonu", [](Argumenty a) { return Wartosc(numerParagonu(tOpc(a, 0))); });
    metoda("dataParagonu", [](Argumenty a) { return Wartosc(dataParagonu(dataOpc(a, 0))); });
    metoda("typDokumentu", [](Argumenty) { return Wartosc(typDokumentu()); });
    metoda("kaucja",
           [](Argumenty a) { return Wartosc(kaucja(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3)).liczba()); });

    // ---- totals of orders, offers and templates ----
    metoda("wartoscZamowieniaKwoty",
           [](Argumenty a) { return tablica(wartoscZamowieniaKwoty(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("wartoscZamowienia", [](Argumenty a) {
        const FlagiSumy f = flagi(a, 4);
        // The accumulator follows the three flags at position 7. It is read before the calculation
        // and written back only when amounts per rate are asked for.
        return wynik(wartoscZamowienia(n(a, 0), t(a, 1), n(a, 2), n(a, 3), f, kwoty(a, 7)), f.sumuj, argument(a, 7));
    });
    metoda("wartoscZamowieniaNetto", [](Argumenty a) {
        return Wartosc(wartoscZamowieniaNetto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4)).liczba());
    });
    metoda("wartoscZamowieniaBrutto", [](Argumenty a) {
        return Wartosc(wartoscZamowieniaBrutto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4)).liczba());
    });
    metoda("wartoscZamowieniaNettoIBrutto", [](Argumenty a) {
        const auto [netto, brutto] =
            wartoscZamowieniaNettoIBrutto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4));
        return Wartosc{Wartosc(netto.liczba()), Wartosc(brutto.liczba())};
    });
    metoda("wartoscOferty", [](Argumenty a) {
        const FlagiSumy f = flagi(a, 4);
        // Offers take no accumulator, so amounts per rate always come back in a new array.
        return wynik(wartoscOferty(n(a, 0), t(a, 1), n(a, 2), n(a, 3), f), f.sumuj);
    });
    metoda("wartoscOfertyNetto", [](Argumenty a) {
        return Wartosc(wartoscOfertyNetto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4)).liczba());
    });
    metoda("wartoscOfertyBrutto", [](Argumenty a) {
        return Wartosc(wartoscOfertyBrutto(n(a, 0), t(a, 1), n(a, 2), n(a, 3), logicznaTylko(a, 4)).liczba());
    });
    metoda("wartoscSzablonu", [](Argumenty a) {
        // A template is named by a single text instead of four key parts, so the flags already
        // start at position 1 and the last text is at 4.
        const FlagiSumy f = flagi(a, 1);
        return wynik(wartoscSzablonu(t(a, 0), f, t(a, 4)), f.sumuj);
    });
    metoda("wartoscSzablonuNetto",
           [](Argumenty a) { return Wartosc(wartoscSzablonuNetto(t(a, 0), logicznaTylko(a, 1)).liczba()); });
    metoda("wartoscSzablonuBrutto",
           [](Argumenty a) { return Wartosc(wartoscSzablonuBrutto(t(a, 0), logicznaTylko(a, 1)).liczba()); });

    // ---- margins, mark-up and price colour ----
    metoda("marza", [](Argumenty a) { return liczbaLubNil(marza(d(a, 0), dOpc(a, 1))); });
    metoda("marzaPLN", [](Argumenty a) { return liczbaLubNil(marzaPLN(d(a, 0), dOpc(a, 1))); });
    metoda("narzut", [](Argumenty a) {
        const auto w = narzut(d(a, 0), dOpc(a, 1));
        // The mark-up is already a plain number, not a decimal, so liczbaLubNil does not fit and
        // the NIL case is spelled out.
        return w ? Wartosc(*w) : Wartosc();
    });
    metoda("marzaOdwrotna", [](Argumenty a) { return Wartosc(marzaOdwrotna(d(a, 0), dOpc(a, 1))); });
    metoda("kolorCeny", [](Argumenty a) {
        const auto k = kolorCeny(d(a, 0), dOpc(a, 1), tOpc(a, 2), kursLubBrak(a, 3));
        if (!k) return Wartosc();
        // The colour is the second element of the pair and the first stays NIL. Without a colour
        // the whole answer is NIL, as returned above.
        return Wartosc{Wartosc(), Wartosc{Wartosc(k->r), Wartosc(k->g), Wartosc(k->b)}};
    });

    // ---- preferred selling price and price lists ----
    metoda("uwzglednijCennik", [](Argumenty a) {
        const Wartosc& tablicaCen = argument(a, 0);
        // Missing or empty starting prices begin as four zeros; the same goes for the list values
        // on the next line.
        CenyPoziomow c = ceny(tablicaCen).value_or(CenyPoziomow{});
        const CenyPoziomow wartosci = ceny(argument(a, 1)).value_or(CenyPoziomow{});
        std::array<std::string, 4> typy;
        const Wartosc& tt = argument(a, 2);
        // The array tests sit in the loop condition, so anything that is no array leaves all four
        // types as empty text, and a short array leaves the rest empty.
        for (std::size_t i = 0; tt.jestTablica() && tt.tablica() && i < 4 && i < tt.tablica()->size(); ++i)
            typy[i] = (*tt.tablica())[i].jakoTekst();
        uwzglednijCennik(c, wartosci, typy);
        // An empty array is still the caller's own and is filled to four elements in place; only a
        // value that is no array gets a new one.
        if (tablicaCen.jestTablica() && tablicaCen.tablica()) return wpisz(tablicaCen, c);
        return wpisz(Wartosc(Tablica{}), c);
    });
    metoda("preferowanaCena", [](Argumenty a) {
        const ZapytanieCeny z = zapytanieCeny(a);
        const WynikCeny w = preferowanaCena(z);
        // Starting prices given: that very array is adjusted (and is the answer of all four).
        const Wartosc cztery = z.ceny ? wpisz(argument(a, 6), w.ceny) : wpisz(Wartosc(Tablica{}), w.ceny);
        // The caller's starting prices have been adjusted by this point even if only the single
        // price is returned.
        return z.wszystkie ? cztery : Wartosc(w.cena.liczba());
    });
    metoda("preferowanaCenaCached", [](Argumenty a) {
        const ZapytanieCeny z = zapytanieCeny(a);
        // The price method reports through this flag whether its answer came from the cache, which
        // decides below if the caller's array may be written.
        bool zPamieci = false;
        const Wartosc w = preferowanaCenaCached(z, &zPamieci);
        // A computed answer adjusts the caller's own starting prices, as the uncached one does;
        // the cache keeps its copy.
        if (!zPamieci && z.wszystkie && z.ceny && w.jestTablica())
            return wpisz(argument(a, 6), ceny(w).value_or(CenyPoziomow{}));
        // Single prices, cached answers and calls without starting prices end here, with the
        // caller's array left unwritten.
        return w;
    });

    // ---- stock ----
    metoda("dostepnyStan", [](Argumenty a) { return Wartosc(dostepnyStan(t(a, 0), t(a, 1))); });
    metoda("stan", [](Argumenty a) {
        return Wartosc(stan(t(a, 0), t(a, 1), pozycja(argument(a, 2)), dOpc(a, 3), l(a, 4, true)).liczba());
    });
    // There is no price argument, so the flag is at position 3, not 4 as in stan. Each batch
    // becomes a row of quantity, price, date and record number; no batches give an empty array.
    metoda("stanFifo", [](Argumenty a) {
        Tablica wynik;
        for (const PartiaFifo& p : stanFifo(t(a, 0), t(a, 1), pozycja(argument(a, 2)), l(a, 3, true)))
            wynik.push_back(
                Wartosc{Wartosc(p.ilosc.liczba()), Wartosc(p.cena.liczba()), Wartosc(p.data), Wartosc(p.rekord)});
        return Wartosc(std::move(wynik));
    });

    // ---- last prices, conversions, prices of a new line ----
    metoda("ostatniaCenaZakupu",
           [](Argumenty a) { return cenaZTrybem(ostatniaCenaZakupu(t(a, 0), t(a, 1), t(a, 2))); });
    metoda("ostatniaCenaSprzedazy",
           [](Argumenty a) { return cenaZTrybem(ostatniaCenaSprzedazy(t(a, 0), t(a, 1), t(a, 2))); });
    metoda("konwertujCeneNettoBrutto", [](Argumenty a) {
        return Wartosc(
            konwertujCeneNettoBrutto(d(a, 0), l(a, 1, false), l(a, 2, false), n(a, 3), argument(a, 4).jakoData())
                .liczba());
    });
    metoda("konwertujCene", [](Argumenty a) {
        // On either side a currency that is no text counts as PLN, so a call with just a price
        // converts from PLN to PLN with both rates 0. An empty text is passed on as given.
        const Wartosc& z = argument(a, 1);
        const Wartosc& na = argument(a, 3);
        // Called without a price it converts nothing and answers 0, as its callers expect.
        return Wartosc(konwertujCene(Dziesietna::zLiczby(argument(a, 0).liczbaLubZero()),
                                     z.jestTekstem() ? z.tekst() : "PLN", kursLubBrak(a, 2),
                                     na.jestTekstem() ? na.tekst() : "PLN", kursLubBrak(a, 4))
                           .liczba());
    });
    metoda("cenaSprzedazy", [](Argumenty a) {
        return Wartosc(cenaSprzedazy(tekstTylko(a, 0), tekstTylko(a, 1), tekstTylko(a, 2), liczbaTylko(a, 3),
                                     l(a, 4, false), argument(a, 5).jakoData())
                           .liczba());
    });
    // Position 0 is not read; the remaining arguments keep the positions they have in
    // cenaSprzedazy, so both can be called with the same list.
    metoda("cenaZakupu", [](Argumenty a) {
        return Wartosc(cenaZakupu(t(a, 1), t(a, 2), n(a, 3), l(a, 4, false), argument(a, 5).jakoData()).liczba());
    });

    // ---- document periphery ----
    // The cross-links of the journal, the warehouse and the goods.
    zarejestrujPowiazaniaDokumentow();
    metoda("funduszPromocji", [](Argumenty a) {
        // The default of 0.001 replaces anything that is no number, while a rate given as 0 stays
        // 0.
        const Wartosc& stawka = argument(a, 5);
        return Wartosc(funduszPromocji(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3), tOpc(a, 4),
                                       stawka.jestLiczba() ? stawka.liczba() : 0.001)
                           .liczba());
    });
    metoda("wartoscZWezlaRozliczen", [](Argumenty a) {
        return Wartosc(wartoscZWezlaRozliczen(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3)).liczba());
    });
    zarejestrujPeryferieMagazynu();
}

} // namespace jx::podstawy
