// FunkcjeKsiegowe():metoda(...) by name: adapters from the runtime's values to the typed
// methods. A left-out or NIL argument takes the method's default; the context argument of
// the date methods is an object whose member Rok holds the year.

#include "accounting/FunkcjeKsiegowe.h"

#include "FunkcjeWyrazen.h"
#include "RejestrKlas.h"

namespace jx::podstawy {

namespace {

constexpr const char* klasa = "FunkcjeKsiegowe";

FunkcjeKsiegowe::Kontekst kontekst(const Wartosc& w)
{
    if (!w.jestObiektem()) return std::nullopt;
    const Wartosc rok = w.obiekt()->wyslij("Rok", {});
    if (!rok.jestLiczba()) return std::nullopt;
    return static_cast<int>(rok.liczba());
}

std::optional<double> liczba(const Wartosc& w)
{
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

Wartosc dataLubNil(const std::optional<Data>& d)
{
    return d ? Wartosc(*d) : Wartosc();
}

void metoda(std::string_view nazwa, MetodaKlasy m)
{
    RejestrKlas::instancja().metodaKlasy(klasa, nazwa, std::move(m));
}

// The date methods that take the context argument.
void metodaDaty(std::string_view nazwa, Data (*f)(FunkcjeKsiegowe::Kontekst))
{
    metoda(nazwa, [f](Argumenty a) { return Wartosc(f(kontekst(argument(a, 0)))); });
}

void metodaLiczby(std::string_view nazwa, int (*f)(FunkcjeKsiegowe::Kontekst))
{
    metoda(nazwa, [f](Argumenty a) { return Wartosc(f(kontekst(argument(a, 0)))); });
}

void zarejestrujRekord()
{
    using F = FunkcjeKsiegowe;
    metoda("KluczDokumentu", [](Argumenty a) { return Wartosc(F::KluczDokumentu(argument(a, 0).jakoTekst())); });
    metoda("newUID", [](Argumenty) { return Wartosc(F::newUID()); });
    metoda("uzupelnijUIDJesliBrakuje", [](Argumenty) {
        F::uzupelnijUIDJesliBrakuje();
        return Wartosc();
    });
    metoda("istniejeUID", [](Argumenty a) { return Wartosc(F::istniejeUID(argument(a, 0).jakoTekst())); });
    metoda("istniejeKsef", [](Argumenty a) {
        const Wartosc& tablica = argument(a, 1);
        std::vector<std::string> miejsca;
        if (tablica.jestTablica())
            for (const Wartosc& w : *tablica.tablica())
                if (w.jestTekstem()) miejsca.push_back(w.tekst());
        const std::size_t bylo = miejsca.size();
        const bool jest = F::istniejeKsef(argument(a, 0).jakoTekst(), tablica.jestTablica() ? &miejsca : nullptr);
        // The caller's array receives what was added (AADDUNIQUE).
        for (std::size_t i = bylo; i < miejsca.size(); ++i)
            tablica.tablica()->push_back(Wartosc(miejsca[i]));
        return Wartosc(jest);
    });
    metoda("warunekFP", [](Argumenty) { return Wartosc(F::warunekFP()); });
    metoda("uwzgledniajWEwidencjiVATSprzedazy",
           [](Argumenty) { return Wartosc(F::uwzgledniajWEwidencjiVATSprzedazy()); });
    metoda("krajOpodatkowaniaPozaPolska", [](Argumenty a) {
        return Wartosc(F::krajOpodatkowaniaPozaPolska(liczba(argument(a, 0)), liczba(argument(a, 1))));
    });
}

void zarejestrujDaty()
{
    using F = FunkcjeKsiegowe;
    metodaDaty("dataKsiegowania", &F::dataKsiegowania);
    metodaLiczby("dzienKsiegowania", &F::dzienKsiegowania);
    metodaLiczby("miesiacKsiegowania", &F::miesiacKsiegowania);
    metodaLiczby("rokKsiegowania", &F::rokKsiegowania);
    metodaDaty("dataKsiegowaniaWprowadzona", &F::dataKsiegowaniaWprowadzona);
    metodaDaty("dataZdarzeniaGospodarczego", &F::dataZdarzeniaGospodarczego);
    metodaDaty("dataUzyskaniaPrzychodu", &F::dataUzyskaniaPrzychodu);
    metoda("dataSprzedazy", [](Argumenty) { return Wartosc(F::dataSprzedazy()); });
    metoda("dataSprzedazyDlaEwidencjiSprzedazyVAT", [](Argumenty a) {
        return dataLubNil(F::dataSprzedazyDlaEwidencjiSprzedazyVAT(argument(a, 0).jakoLogiczna()));
    });
    metoda("dataSprzedazyDlaIndeksowania",
           [](Argumenty a) { return Wartosc(F::dataSprzedazyDlaIndeksowania(argument(a, 0).jakoLogiczna())); });
    metoda("dataObowiazkuPodatkowego", [](Argumenty) { return Wartosc(F::dataObowiazkuPodatkowego()); });
    metoda("dataOtrzymania", [](Argumenty) { return Wartosc(F::dataOtrzymania()); });
    metoda("dataWplywu", [](Argumenty) { return Wartosc(F::dataWplywu()); });
    metoda("dataOtrzymaniaDlaEwidencjiSprzedazyVAT",
           [](Argumenty) { return dataLubNil(F::dataOtrzymaniaDlaEwidencjiSprzedazyVAT()); });
    metoda("zmianaWDokumentachKsiegowych", [](Argumenty a) {
        const Wartosc& t = argument(a, 0);
        F::zmianaWDokumentachKsiegowych(t.jestTekstem() ? t.tekst() : "DZIENNIK");
        return Wartosc();
    });
    metoda("dataOstatniejModyfikacji", [](Argumenty) { return Wartosc(F::dataOstatniejModyfikacji()); });
    metoda("migracjaWpisu", [](Argumenty) {
        F::migracjaWpisu();
        return Wartosc();
    });
}

void zarejestrujNumery()
{
    using F = FunkcjeKsiegowe;
    metoda("KluczDowoduWewnetrznego", [](Argumenty a) {
        return Wartosc(F::KluczDowoduWewnetrznego(argument(a, 0).jakoLiczba(), argument(a, 1).jakoLiczba()));
    });
    metoda("KluczNotyKsiegowej", [](Argumenty a) {
        return Wartosc(F::KluczNotyKsiegowej(argument(a, 0).jakoLiczba(), argument(a, 1).jakoLiczba()));
    });
    metoda("pelenNumerDowoduWewnetrznego", [](Argumenty a) {
        return Wartosc(F::pelenNumerDowoduWewnetrznego(liczba(argument(a, 0)), liczba(argument(a, 1)),
                                                       liczba(argument(a, 2)), argument(a, 3).jakoLogiczna()));
    });
    metoda("pelenNumerNotyKsiegowej", [](Argumenty a) {
        return Wartosc(
            F::pelenNumerNotyKsiegowej(liczba(argument(a, 0)), liczba(argument(a, 1)), liczba(argument(a, 2))));
    });
}

void zarejestrujKolumny()
{
    using F = FunkcjeKsiegowe;
    using Tlumaczenie = int (*)(double, const Wartosc&, const Wartosc&);
    const auto tlumaczenie = [](std::string_view nazwa, Tlumaczenie f) {
        metoda(nazwa, [f](Argumenty a) {
            return Wartosc(f(argument(a, 0).jakoLiczba(), argument(a, 1), argument(a, 2)));
        });
    };
    tlumaczenie("kolumnaKsiazki", &F::kolumnaKsiazki);
    tlumaczenie("kolumnaKsiazkiDoBd", &F::kolumnaKsiazkiDoBd);
    tlumaczenie("kolumnaKsiazkiBd2Pole", &F::kolumnaKsiazkiBd2Pole);
    tlumaczenie("kolumnaKsiazkiPole2Bd", &F::kolumnaKsiazkiPole2Bd);
    metoda("kolumnaKsiazkiDlaDokumentuFormatuj",
           [](Argumenty) { return Wartosc(F::kolumnaKsiazkiDlaDokumentuFormatuj()); });
}

void zarejestrujRok()
{
    using F = FunkcjeKsiegowe;
    // Both flags default to .T.; only a logical passed changes one.
    const auto flaga = [](const Wartosc& w) { return w.jestLogiczna() ? w.logiczna() : true; };
    metoda("przychodRoku", [flaga](Argumenty a) {
        const std::optional<double> przychod = F::przychodRoku(static_cast<int>(argument(a, 0).jakoLiczba()),
                                                               flaga(argument(a, 1)), flaga(argument(a, 2)));
        return przychod ? Wartosc(*przychod) : Wartosc();
    });
    metoda("DataPowrotuNaPKPiR", [](Argumenty) { return Wartosc(F::DataPowrotuNaPKPiR()); });
}

Wartosc xqlDokumentKsiegowy(Argumenty a)
{
    return Wartosc(XQLDOKUMENTKSIEGOWY(argument(a, 0).jakoLiczba(), argument(a, 1).jakoTekst(),
                                       argument(a, 2).jakoTekst(), argument(a, 3).jakoData()));
}

} // namespace

void FunkcjeKsiegowe::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasa);
    metoda("initClass", [](Argumenty) { return RejestrKlas::instancja().klasa(klasa); });
    zarejestrujRekord();
    zarejestrujDaty();
    zarejestrujNumery();
    zarejestrujKolumny();
    zarejestrujRok();
    metoda("ikona", [](Argumenty) { return FunkcjeKsiegowe::ikona(); });
    metoda("terminPodatku", [](Argumenty a) {
        return Wartosc(FunkcjeKsiegowe::terminPodatku(argument(a, 0).jakoTekst(), static_cast<int>(argument(a, 1).jakoLiczba()),
                                        static_cast<int>(argument(a, 2).jakoLiczba())));
    });
    zarejestrujFunkcje("XQLDOKUMENTKSIEGOWY", &xqlDokumentKsiegowy);
}

} // namespace jx::podstawy
