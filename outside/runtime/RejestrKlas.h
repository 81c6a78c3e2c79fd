#pragma once
// Classes reached by name: windows opened from a class-name text, Nazwa():metoda() in
// stored expressions, outside libraries that call us by name. Names ignore case.
//
// Libraries register their classes from an explicit function called at start-up
// (static initialisers in static libraries would be dropped by the linker).

#include "Wartosc.h"

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace jx {

using MetodaKlasy = std::function<Wartosc(Argumenty)>;
using MetodaObiektu = std::function<Wartosc(Obiekt&, Argumenty)>;
using Fabryka = std::function<ObiektPtr(Argumenty)>;

class RejestrKlas {
public:
    static RejestrKlas& instancja();

    // Registers (or extends) a class. A factory answers Nazwa():new(args).
    void zarejestruj(std::string_view klasa, Fabryka fabryka = {});
    // Nazwa():metoda(args): a class method. Adding to a class registered by another module is allowed.
    void metodaKlasy(std::string_view klasa, std::string_view metoda, MetodaKlasy m);
    // obj:metoda(args) on an object of the class.
    void metoda(std::string_view klasa, std::string_view metoda, MetodaObiektu m);
    // A class derived from another: methods not found are looked up in the base.
    void dziedziczy(std::string_view klasa, std::string_view bazowa);

    bool istnieje(std::string_view klasa) const;
    bool maMetodeKlasy(std::string_view klasa, std::string_view metoda) const;
    bool maMetode(std::string_view klasa, std::string_view metoda) const;
    bool pochodziOd(std::string_view klasa, std::string_view bazowa) const;

    // Nazwa(): the class object, itself an object that answers class methods and new.
    Wartosc klasa(std::string_view klasa) const;
    ObiektPtr utworz(std::string_view klasa, Argumenty argumenty = {}) const;
    Wartosc wywolaj(std::string_view klasa, std::string_view metoda, Argumenty argumenty = {}) const;
    // Dispatch of obj:metoda(args) for registered objects.
    Wartosc wyslij(Obiekt& obiekt, std::string_view metoda, Argumenty argumenty) const;

    // For tests: forget a class.
    void usun(std::string_view klasa);

private:
    struct Klasa {
        std::string nazwa;
        std::string bazowa;
        Fabryka fabryka;
        std::map<std::string, MetodaKlasy> metodyKlasy;
        std::map<std::string, MetodaObiektu> metody;
    };
    const Klasa* znajdz(std::string_view klasa) const;
    Klasa& wpis(std::string_view klasa);

    mutable std::shared_mutex blokada_;
    std::map<std::string, Klasa> klasy_;
};

// Helpers for argument lists: the i-th argument (0-based) or NIL when absent.
inline const Wartosc& argument(Argumenty a, std::size_t i)
{
    static const Wartosc nil;
    return i < a.size() ? a[i] : nil;
}

} // namespace jx
