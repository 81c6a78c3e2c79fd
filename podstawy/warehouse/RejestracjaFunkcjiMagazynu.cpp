// FunkcjeMagazynu in the class registry: FunkcjeMagazynu() and its public class methods,
// with the runtime's arguments turned into the typed ones. An argument left out (NIL) is the
// current row's field where the method says so; missing data never raises an error, so a
// value of another type reads as that type's empty value.

#include "warehouse/FunkcjeMagazynu.h"

#include "parties/Pole.h"

#include "RejestrKlas.h"

#include <memory>

namespace jx::podstawy {

namespace {

constexpr const char* KLASA = "FunkcjeMagazynu";

// FunkcjeMagazynu():new(): an object with nothing in it, as INIT leaves it.
class ObiektFunkcjiMagazynu : public Obiekt {
public:
    std::string nazwaKlasy() const override { return KLASA; }
};

double n(Argumenty a, std::size_t i)
{
    return argument(a, i).jakoLiczba();
}

std::string t(Argumenty a, std::size_t i)
{
    return argument(a, i).jakoTekst();
}

std::optional<double> nOpc(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoLiczba();
}

std::optional<std::string> tOpc(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoTekst();
}

// A transaction type passed to the rate methods: a missing one counts as 0.
int typ(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestLiczba() ? FunkcjeMagazynu::typTransakcji(w) : 0;
}

} // namespace

void FunkcjeMagazynu::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(KLASA, [](Argumenty) { return std::make_shared<ObiektFunkcjiMagazynu>(); });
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
    metoda("numerDokumentu", [](Argumenty a) {
        return Wartosc(numerDokumentu(nOpc(a, 0), tOpc(a, 1), nOpc(a, 2), nOpc(a, 3), tOpc(a, 4)));
    });
    metoda("numerDokumentuDoSortowania", [](Argumenty) { return Wartosc(numerDokumentuDoSortowania()); });
    metoda("numerZamowienia", [](Argumenty a) { return Wartosc(numerZamowienia(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("numerOferty", [](Argumenty a) { return Wartosc(numerOferty(n(a, 0), t(a, 1), n(a, 2), n(a, 3))); });
    metoda("uproszczonyNumer", [](Argumenty a) { return Wartosc(uproszczonyNumer(n(a, 0), n(a, 1), n(a, 2))); });
    metoda("nazwaTowaru", [](Argumenty a) { return Wartosc(nazwaTowaru(argument(a, 0), argument(a, 1))); });
    metoda("parsujNumerZamowienia", [](Argumenty a) {
        const auto [numer, data] = parsujNumerZamowienia(t(a, 0));
        return Wartosc{Wartosc(numer), Wartosc(data)};
    });

    // ---- transaction-type tests: a code or register that is no number is the row's ----
    auto test = [&metoda](const char* nazwa, bool (*f)(int)) {
        metoda(nazwa, [f](Argumenty a) { return Wartosc(f(typTransakcji(argument(a, 0)))); });
    };
    auto testRejestru = [&metoda](const char* nazwa, bool (*f)(int, double)) {
        metoda(nazwa, [f](Argumenty a) {
            // The code first, then the register, as the row is read.
            const int kod = typTransakcji(argument(a, 0));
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
    metoda("cenaNetto", [](Argumenty a) {
        return Wartosc(cenaNetto(n(a, 0), n(a, 1), argument(a, 2).jakoData(), typ(a, 3), t(a, 4)));
    });
    metoda("cenaBrutto", [](Argumenty a) {
        return Wartosc(cenaBrutto(n(a, 0), n(a, 1), argument(a, 2).jakoData(), typ(a, 3), t(a, 4)));
    });

    // ---- document periphery ----
    metoda("wyszukajDokumentMagazynowy", [](Argumenty a) {
        Tablica wynik;
        for (const auto& [tabela, rekord] : wyszukajDokumentMagazynowy(t(a, 0)))
            wynik.push_back(Wartosc{Wartosc(tabela), Wartosc(rekord)});
        return Wartosc(std::move(wynik));
    });
}

} // namespace jx::podstawy
