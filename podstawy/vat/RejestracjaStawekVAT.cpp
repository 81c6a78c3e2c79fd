// StawkiVAT in the class registry: StawkiVAT() and the exported class methods, with the
// runtime's arguments turned into the typed ones. Percents and amounts go in and come out
// as runtime numbers; inside they are exact decimals.

#include "vat/StawkiVAT.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "ZmiennePubliczne.h"

#include <cmath>
#include <limits>

namespace jx::podstawy {

namespace {

constexpr const char* KLASA = "StawkiVAT";

// Takes the index from 0 and prints it from 1, so i = 1 reads "argument 2". As it never returns,
// callers go straight on to read the value as the right type.
[[noreturn]] void bladTypu(const char* metoda, std::size_t i, const char* oczekiwany)
{
    throw BladWykonania(std::string("StawkiVAT:") + metoda + ": argument " + std::to_string(i + 1) + " powinien być " +
                        oczekiwany + ".");
}

// A register column code; a value that is no whole number is a code no row has.
int kod(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    // There is no default here, so an argument not given is an error too; callers with an optional
    // code must test for NIL first.
    if (!w.jestLiczba()) bladTypu(metoda, i, "liczbą");
    const double n = w.liczba();
    // The range test also protects the cast below, since converting a double that does not fit an
    // int is undefined. For example 22.0 passes as 22, while 22.5 gives the smallest int.
    if (!std::isfinite(n) || n != std::floor(n) || std::abs(n) > 1e6) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// The default stands in only for an argument not given; a value of another type still throws.
Dziesietna liczba(Argumenty a, std::size_t i, const char* metoda, Dziesietna domyslna = 0)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return domyslna;
    if (!w.jestLiczba()) bladTypu(metoda, i, "liczbą");
    return Dziesietna::zLiczby(w.liczba());
}

Data data(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestData()) bladTypu(metoda, i, "datą");
    return w.data();
}

bool logiczna(Argumenty a, std::size_t i, const char* metoda, bool domyslna)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return domyslna;
    if (!w.jestLogiczna()) bladTypu(metoda, i, "wartością logiczną");
    return w.logiczna();
}

int calkowita(Argumenty a, std::size_t i, const char* metoda, int domyslna)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return domyslna;
    // Only NIL takes the default. A fraction such as 1.5 goes through kod and becomes the smallest
    // int, not domyslna.
    return kod(a, i, metoda);
}

std::string tekst(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestTekstem()) bladTypu(metoda, i, "tekstem");
    return w.tekst();
}

// The common tail: date, offset, transitional choice, transaction type, country.
OpcjeStawek ogon(Argumenty a, std::size_t od, const char* metoda)
{
    // Reads five arguments in a row starting at od, so a method with arguments of its own after
    // the tail finds them from od + 5. All five may be omitted; the transitional choice then
    // counts as true.
    OpcjeStawek o;
    o.data = data(a, od, metoda);
    o.przesuniecie = calkowita(a, od + 1, metoda, 0);
    o.przejsciowe = logiczna(a, od + 2, metoda, true);
    o.typTransakcji = calkowita(a, od + 3, metoda, 0);
    o.kraj = tekst(a, od + 4, metoda);
    return o;
}

Wartosc tablicaKodow(const std::vector<int>& kody)
{
    Tablica t;
    for (int k : kody)
        t.emplace_back(k);
    return Wartosc(std::move(t));
}

Wartosc tablicaProcentow(const std::vector<Dziesietna>& procenty)
{
    Tablica t;
    for (const auto& p : procenty)
        t.emplace_back(p.liczba());
    return Wartosc(std::move(t));
}

// Falls back to the current calendar year when the public variable holds no number.
int rokKsiegowy()
{
    const Wartosc rok = ZmiennePubliczne::pobierz("RokKsiegowy");
    return rok.jestLiczba() ? static_cast<int>(rok.liczba()) : Data::dzis().rok();
}

// The second argument selects the form: a filled date asks for the rates of that day, a number is
// taken as a year with the third argument beside it (1 if omitted), and anything else but NIL or
// an empty date throws.
Wartosc dlaKraju(Argumenty a)
{
    const std::string kraj = tekst(a, 0, "DlaKraju");
    const Wartosc& okres = argument(a, 1);
    if (okres.jestData() && !okres.data().pusta()) return tablicaProcentow(StawkiVAT::DlaKraju(kraj, okres.data()));
    // Filled dates have returned above, so a date reaching this line is empty and counts as not
    // given. The accounting year is used with a fixed 1, and the third argument is not read.
    if (okres.jestNil() || okres.jestData()) return tablicaProcentow(StawkiVAT::DlaKraju(kraj, rokKsiegowy(), 1));
    if (!okres.jestLiczba()) bladTypu("DlaKraju", 1, "datą albo rokiem");
    return tablicaProcentow(StawkiVAT::DlaKraju(kraj, kod(a, 1, "DlaKraju"), calkowita(a, 2, "DlaKraju", 1)));
}

// wypelnijPole(field, date, transitional choice, transaction type, country, technical row):
// the field is any object answering addItem(text).
Wartosc wypelnijPoleZwijane(Argumenty a)
{
    const Wartosc& pole = argument(a, 0);
    // An object value may still hold a null pointer, which must be stopped here because the
    // callback below dereferences it.
    if (!pole.jestObiektem() || !pole.obiekt()) bladTypu("wypelnijPole", 0, "polem zwijanym");
    // All arguments are converted before the call starts, so a wrong type throws before the field
    // receives its first item. Capturing pole by reference is enough, as the callback is used only
    // while this call runs.
    StawkiVAT::wypelnijPole(
        [&pole](const std::string& t) {
            const Wartosc x[] = {Wartosc(t)};
            pole.obiekt()->wyslij("addItem", x);
        },
        data(a, 1, "wypelnijPole"), logiczna(a, 2, "wypelnijPole", true), calkowita(a, 3, "wypelnijPole", 0),
        tekst(a, 4, "wypelnijPole"), logiczna(a, 5, "wypelnijPole", false));
    return {};
}

// Each part becomes a {net, VAT, percent} triple. No combination found comes back as NIL, which a
// caller must tell apart from an array.
Wartosc kombinacja(Argumenty a)
{
    const auto wynik = StawkiVAT::jakoKombinacjaStawek(
        liczba(a, 0, "jakoKombinacjaStawek"), liczba(a, 1, "jakoKombinacjaStawek"), ogon(a, 2, "jakoKombinacjaStawek"));
    if (!wynik) return {};
    Tablica czesci;
    for (const auto& c : *wynik)
        czesci.emplace_back(Wartosc{c.netto.liczba(), c.vat.liczba(), c.procent.liczba()});
    return Wartosc(std::move(czesci));
}

// The four arguments of the totals: three flags and the currency (three blanks by default).
OpcjeSumyRejestru opcjeSumy(Argumenty a, const char* metoda)
{
    OpcjeSumyRejestru o;
    o.bezNieodliczonego = logiczna(a, 0, metoda, false);
    o.bezNiepodlegajacych = logiczna(a, 1, metoda, false);
    o.bezZwolnionych = logiczna(a, 2, metoda, false);
    // The currency is overwritten only when given, so an omitted one keeps the default of
    // OpcjeSumyRejestru, while an empty text is passed on as empty.
    if (!argument(a, 3).jestNil()) o.waluta = tekst(a, 3, metoda);
    return o;
}

// For a total whose only option is the currency: NIL becomes three blanks, but an empty text stays
// empty.
std::string waluta(Argumenty a, std::size_t i, const char* metoda)
{
    return argument(a, i).jestNil() ? std::string("   ") : tekst(a, i, metoda);
}

} // namespace

// Binds script names to the static methods. Inside these lambdas an unqualified name is looked up
// in StawkiVAT first, so a new member called kod, data or liczba would hide the argument helper of
// that name.
void StawkiVAT::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(KLASA);
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(KLASA, nazwa, std::move(m)); };

    metoda("wczytaj", [](Argumenty) {
        wczytaj();
        return Wartosc();
    });
    // The same array on every call, as the warehouse core keeps it.
    metoda("wszystkieStawki", [](Argumenty) {
        // Built at the first call and kept for the life of the program; a later wczytaj does not
        // rebuild it.
        static const Wartosc kody = tablicaKodow(wszystkieStawki());
        return kody;
    });
    metoda("okresPrzejsciowy", [](Argumenty a) {
        return Wartosc(okresPrzejsciowy(data(a, 0, "okresPrzejsciowy"), calkowita(a, 1, "okresPrzejsciowy", 0)));
    });
    metoda("DlaKraju", dlaKraju);

    metoda("wartosc",
           [](Argumenty a) { return Wartosc(wartosc(kod(a, 0, "wartosc"), ogon(a, 1, "wartosc")).liczba()); });
    metoda("StawkaWBazieDanych", [](Argumenty a) {
        // No matching code is returned as NIL, not as 0 or another number that could be taken for
        // a code.
        const auto k = StawkaWBazieDanych(liczba(a, 0, "StawkaWBazieDanych"), ogon(a, 1, "StawkaWBazieDanych"));
        return k ? Wartosc(*k) : Wartosc();
    });
    metoda("StawkiWBazieDanych", [](Argumenty a) {
        return tablicaKodow(StawkiWBazieDanych(liczba(a, 0, "StawkiWBazieDanych"), ogon(a, 1, "StawkiWBazieDanych")));
    });
    metoda("wartoscBrutto", [](Argumenty a) {
        return Wartosc(wartoscBrutto(kod(a, 0, "wartoscBrutto"), ogon(a, 1, "wartoscBrutto")).liczba());
    });
    metoda("wartoscVAT",
           [](Argumenty a) { return Wartosc(wartoscVAT(kod(a, 0, "wartoscVAT"), ogon(a, 1, "wartoscVAT")).liczba()); });
    metoda("wDacie", [](Argumenty a) {
        return Wartosc(wDacie(kod(a, 0, "wDacie"), data(a, 1, "wDacie"), data(a, 2, "wDacie")));
    });
    metoda("naPodstawieNettoIBrutto", [](Argumenty a) {
        const char* m = "naPodstawieNettoIBrutto";
        // The tail fills arguments 2 to 6, which puts the last value at index 7; when omitted it
        // is 50,000 millionths, that is 0.05.
        const auto p = naPodstawieNettoIBrutto(liczba(a, 0, m), liczba(a, 1, m), ogon(a, 2, m),
                                               liczba(a, 7, m, Dziesietna::zMilionowych(50'000)));
        return p ? Wartosc(p->liczba()) : Wartosc();
    });
    metoda("jakoKombinacjaStawek", kombinacja);

    metoda("opis", [](Argumenty a) { return Wartosc(opis(kod(a, 0, "opis"), ogon(a, 1, "opis"))); });
    metoda("opisKrotki",
           [](Argumenty a) { return Wartosc(opisKrotki(kod(a, 0, "opisKrotki"), ogon(a, 1, "opisKrotki"))); });
    metoda("wPoluZwijanym",
           [](Argumenty a) { return Wartosc(wPoluZwijanym(kod(a, 0, "wPoluZwijanym"), ogon(a, 1, "wPoluZwijanym"))); });
    metoda("zPolaZwijanego", [](Argumenty a) {
        // An empty position (0 or nothing) is the first rate.
        const int pozycja = argument(a, 0).jestNil() ? 0 : kod(a, 0, "zPolaZwijanego");
        const auto k = zPolaZwijanego(pozycja, ogon(a, 1, "zPolaZwijanego"));
        return k ? Wartosc(*k) : Wartosc();
    });
    metoda("wypelnijPole", wypelnijPoleZwijane);

    metoda("FieldTotal", [](Argumenty a) { return Wartosc(FieldTotal(opcjeSumy(a, "FieldTotal")).liczba()); });
    metoda("FieldTotalNetto",
           [](Argumenty a) { return Wartosc(FieldTotalNetto(opcjeSumy(a, "FieldTotalNetto")).liczba()); });
    // Takes the currency as its first argument, whereas the other totals take three flags before
    // it.
    metoda("FieldTotalVat", [](Argumenty a) { return Wartosc(FieldTotalVat(waluta(a, 0, "FieldTotalVat")).liczba()); });
    metoda("FieldTotalBrutto",
           [](Argumenty a) { return Wartosc(FieldTotalBrutto(opcjeSumy(a, "FieldTotalBrutto")).liczba()); });
    metoda("FieldNetto", [](Argumenty a) {
        // An omitted percent is read as 0, so the call asks for the 0 percent field instead of
        // failing; the same holds for the three methods below.
        return Wartosc(FieldNetto(liczba(a, 0, "FieldNetto"), data(a, 1, "FieldNetto")).liczba());
    });
    metoda("FieldVAT",
           [](Argumenty a) { return Wartosc(FieldVAT(liczba(a, 0, "FieldVAT"), data(a, 1, "FieldVAT")).liczba()); });
    metoda("FieldNettoNazwa", [](Argumenty a) {
        return Wartosc(FieldNettoNazwa(liczba(a, 0, "FieldNettoNazwa"), data(a, 1, "FieldNettoNazwa")));
    });
    metoda("FieldVATNazwa", [](Argumenty a) {
        return Wartosc(FieldVATNazwa(liczba(a, 0, "FieldVATNazwa"), data(a, 1, "FieldVATNazwa")));
    });
    metoda("FieldNettoSBD", [](Argumenty a) {
        // Looks up by rate code, not by percent, so the first argument is required. The third is
        // handed over as the raw runtime value, and the result goes back without conversion.
        return FieldNettoSBD(kod(a, 0, "FieldNettoSBD"), data(a, 1, "FieldNettoSBD"), argument(a, 2));
    });
    metoda("FieldVATSBD", [](Argumenty a) {
        return FieldVATSBD(kod(a, 0, "FieldVATSBD"), data(a, 1, "FieldVATSBD"), argument(a, 2));
    });
}

} // namespace jx::podstawy
