// Waluta's neighbours in the class registry: Kursy() with its class methods, and the two
// rate sources KursyNBP() and KursyEBC(), whose objects a caller passes to pobierz.
// Amounts and rates go in and come out as runtime numbers; inside they are exact decimals.

#include "vat/KursyEBC.h"
#include "vat/KursyNBP.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"

namespace jx::podstawy {

namespace {

[[noreturn]] void bladTypu(const char* metoda, std::size_t i, const char* oczekiwany)
{
    throw BladWykonania(std::string("Kursy:") + metoda + ": argument " + std::to_string(i + 1) + " powinien być " +
                        oczekiwany + ".");
}

// An amount or a rate of a conversion: one not given is no 0, so nothing is converted from it.
Dziesietna liczba(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) bladTypu(metoda, i, "liczbą, a nie został podany");
    if (!w.jestLiczba()) bladTypu(metoda, i, "liczbą");
    return Dziesietna::zLiczby(w.liczba());
}

// The rate a description names; one not given is described as an empty rate, as before.
Dziesietna kursOpisu(Argumenty a, std::size_t i, const char* metoda)
{
    if (argument(a, i).jestNil()) return 0;
    return liczba(a, i, metoda);
}

std::string tekst(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestTekstem()) bladTypu(metoda, i, "tekstem");
    return w.tekst();
}

Data data(Argumenty a, std::size_t i, const char* metoda)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestData()) bladTypu(metoda, i, "datą");
    return w.data();
}

using Przeliczenie = Dziesietna (*)(Dziesietna, Dziesietna, const std::string&);

MetodaKlasy przeliczenie(Przeliczenie f, const char* nazwa)
{
    return [f, nazwa](Argumenty a) {
        return Wartosc(f(liczba(a, 0, nazwa), liczba(a, 1, nazwa), tekst(a, 2, nazwa)).liczba());
    };
}

// pobierz(code, date, wait window, step budget, source) -> {rate, table, date}. A wait
// window passed by name is not one of the framework's windows here: the lookup makes its own.
Wartosc pobierzPrzezNazwe(Argumenty a)
{
    const Wartosc& b = argument(a, 3);
    if (!b.jestNil() && !b.jestLiczba()) bladTypu("pobierz", 3, "liczbą");
    const int budzet = b.jestNil() ? 30 : static_cast<int>(b.liczba());
    std::shared_ptr<Kursy> zrodlo;
    const Wartosc& z = argument(a, 4);
    if (!z.jestNil()) {
        zrodlo = z.jestObiektem() ? std::dynamic_pointer_cast<Kursy>(z.obiekt()) : nullptr;
        if (!zrodlo) bladTypu("pobierz", 4, "źródłem kursów");
    }
    const KursWDniu k = Kursy::pobierz(tekst(a, 0, "pobierz"), data(a, 1, "pobierz"), nullptr, budzet, zrodlo);
    return Wartosc{Wartosc(k.kurs.liczba()), Wartosc(k.tabela), Wartosc(k.data)};
}

// A source's answer as the runtime has it: NIL, -1, the rate, or {rate, table}.
Wartosc odpowiedz(const OdpowiedzZrodla& o)
{
    switch (o.rodzaj) {
    case OdpowiedzZrodla::Rodzaj::Blad:
        return {};
    case OdpowiedzZrodla::Rodzaj::BrakKursu:
        return Wartosc(-1);
    case OdpowiedzZrodla::Rodzaj::Kurs:
        break;
    }
    if (!o.tabela) return Wartosc(o.kurs.liczba());
    return Wartosc{Wartosc(o.kurs.liczba()), Wartosc(*o.tabela)};
}

} // namespace

void Kursy::zarejestrujKlasy()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("Kursy");
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy("Kursy", nazwa, std::move(m)); };

    metoda("pobierz", pobierzPrzezNazwe);
    metoda("AktualizujZInternetu", [](Argumenty) { return Wartosc(AktualizujZInternetu()); });
    metoda("przeliczBezZaokraglenia", przeliczenie(&przeliczBezZaokraglenia, "przeliczBezZaokraglenia"));
    metoda("przelicz", przeliczenie(&przelicz, "przelicz"));
    metoda("przeliczCene", przeliczenie(&przeliczCene, "przeliczCene"));
    metoda("przeliczOdwrotnieBezZaokraglenia",
           przeliczenie(&przeliczOdwrotnieBezZaokraglenia, "przeliczOdwrotnieBezZaokraglenia"));
    metoda("przeliczOdwrotnie", przeliczenie(&przeliczOdwrotnie, "przeliczOdwrotnie"));
    metoda("przeliczOdwrotnieCene", przeliczenie(&przeliczOdwrotnieCene, "przeliczOdwrotnieCene"));
    metoda("zastosowanoKurs", [](Argumenty a) {
        return Wartosc(zastosowanoKurs(kursOpisu(a, 0, "zastosowanoKurs"), tekst(a, 1, "zastosowanoKurs"),
                                       tekst(a, 2, "zastosowanoKurs"), data(a, 3, "zastosowanoKurs")));
    });

    // Every source answers Pobierz(code, date) and its name; the wait window is its own.
    r.metoda("Kursy", "Pobierz", [](Obiekt& o, Argumenty a) {
        auto& zrodlo = dynamic_cast<Kursy&>(o);
        return odpowiedz(zrodlo.Pobierz(tekst(a, 0, "Pobierz"), data(a, 1, "Pobierz"), nullptr));
    });
    r.metoda("Kursy", "cNazwa", [](Obiekt& o, Argumenty) { return Wartosc(dynamic_cast<Kursy&>(o).cNazwa); });

    r.zarejestruj("KursyNBP", [](Argumenty) -> ObiektPtr { return std::make_shared<KursyNBP>(); });
    r.dziedziczy("KursyNBP", "Kursy");
    r.zarejestruj("KursyEBC", [](Argumenty) -> ObiektPtr { return std::make_shared<KursyEBC>(); });
    r.dziedziczy("KursyEBC", "Kursy");
}

} // namespace jx::podstawy
