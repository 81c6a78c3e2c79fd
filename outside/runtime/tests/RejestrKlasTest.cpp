/*
 * Exercises the class registry from registration to dispatch: class methods, object methods,
 * construction, inheritance and assignment to class variables. The registry is one shared
 * instance, so what a test registers is visible to the tests after it. The tests that need the
 * sample classes therefore register them again at their start and do not depend on the order of
 * running.
 */
#include "BladWykonania.h"
#include "RejestrKlas.h"

#include <gtest/gtest.h>

namespace testy_rejestr_klas {

using namespace jx;

namespace {

class Licznik : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Licznik"; }
    double stan = 0;
};

void zarejestrujLicznik()
{
    auto& r = RejestrKlas::instancja();
    // The factory receives the arguments of "new" or utworz, and the first becomes the starting
    // state.
    r.zarejestruj("Licznik", [](Argumenty a) {
        auto o = std::make_shared<Licznik>();
        o->stan = argument(a, 0).jakoLiczba();
        return o;
    });
    r.metodaKlasy("Licznik", "podwoj", [](Argumenty a) { return Wartosc(a[0].liczba() * 2); });
    r.metoda("Licznik", "dodaj", [](Obiekt& o, Argumenty a) {
        // The cast is unchecked; it holds because the factory above makes a Licznik, also when the
        // derived class is asked for.
        auto& l = static_cast<Licznik&>(o);
        l.stan += argument(a, 0).jakoLiczba();
        return Wartosc(l.stan);
    });
    // Registered with no factory of its own, so creating it has to fall back on that of its base.
    r.zarejestruj("LicznikPodwojny");
    r.dziedziczy("LicznikPodwojny", "Licznik");
}

} // namespace

TEST(RejestrKlas, ClassMethodsObjectsAndCaseinsensitiveNames)
{
    zarejestrujLicznik();
    auto& r = RejestrKlas::instancja();
    EXPECT_TRUE(r.istnieje("LICZNIK"));
    EXPECT_TRUE(r.istnieje("licznik"));
    const Wartosc arg[] = {Wartosc(4)};
    EXPECT_EQ(r.wywolaj("licznik", "PODWOJ", arg).liczba(), 8);

    Wartosc klasa = r.klasa("Licznik");
    Wartosc obiekt = klasa.obiekt()->wyslij("new", arg);
    ASSERT_TRUE(obiekt.jestObiektem());
    // The object starts at 4 from "new", and adding 4 gives 8.
    EXPECT_EQ(obiekt.obiekt()->wyslij("Dodaj", arg).liczba(), 8);
    EXPECT_EQ(obiekt.obiekt()->wyslij("classname", {}).tekst(), "Licznik");
    // Also 8, but from the class method, 4 * 2, which leaves the object's state alone.
    EXPECT_EQ(klasa.obiekt()->wyslij("Podwoj", arg).liczba(), 8);
}

TEST(RejestrKlas, UnknownNamesAreClearRuntimeErrors)
{
    zarejestrujLicznik();
    auto& r = RejestrKlas::instancja();
    try {
        r.wywolaj("BrakTakiej", "x");
        FAIL();
    } catch (const BladWykonania& b) {
        EXPECT_EQ(b.tekst(), "Nieznana klasa: BrakTakiej");
    }
    try {
        r.wywolaj("Licznik", "brak");
        FAIL();
    } catch (const BladWykonania& b) {
        EXPECT_EQ(b.tekst(), "Nieznana metoda Licznik:brak");
    }
    Licznik l;
    EXPECT_THROW(l.wyslij("nieMa", {}), BladWykonania);
    EXPECT_THROW(r.klasa("Nic"), BladWykonania);
}

TEST(RejestrKlas, DerivedClassesFindTheMethodsOfTheirBase)
{
    zarejestrujLicznik();
    auto& r = RejestrKlas::instancja();
    EXPECT_TRUE(r.pochodziOd("LicznikPodwojny", "licznik"));
    // Descent runs one way only: a base does not come from its derived class.
    EXPECT_FALSE(r.pochodziOd("Licznik", "LicznikPodwojny"));
    const Wartosc arg[] = {Wartosc(3)};
    EXPECT_EQ(r.wywolaj("LicznikPodwojny", "podwoj", arg).liczba(), 6);
    auto o = r.utworz("LicznikPodwojny", arg);
    EXPECT_EQ(static_cast<Licznik&>(*o).stan, 3);
}

TEST(RejestrKlas, AClassVariableIsAssignedThroughItsUnderscoreMethod)
{
    auto& r = RejestrKlas::instancja();
    // Static, so the lambda kept by the registry can reach it without a capture and it outlives
    // the test body.
    static Wartosc zmienna;
    r.zarejestruj("ZeZmienna");
    r.metodaKlasy("ZeZmienna", "_wartosc", [](Argumenty a) { return zmienna = argument(a, 0); });
    const Wartosc klasa = r.klasa("zezmienna");
    // Setting "Wartosc" ends in the method "_wartosc": the underscore is put in front and case is
    // ignored.
    klasa.obiekt()->ustaw("Wartosc", Wartosc(7));
    EXPECT_EQ(zmienna, Wartosc(7));
    // A variable without such a method stays the runtime error.
    EXPECT_THROW(klasa.obiekt()->ustaw("inna", Wartosc(1)), BladWykonania);
    // Takes the class out of the shared registry, so later tests do not meet it.
    r.usun("ZeZmienna");
}

} // namespace testy_rejestr_klas
