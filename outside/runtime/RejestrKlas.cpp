/*
 * Keeps a table of classes by name and finds their factories and methods in it, going from a class
 * to its base until something matches. Registration fills the table under an exclusive lock;
 * questions and calls read it under a shared one. A call copies the function it found, lets the
 * lock go and only then runs it, so the function may use the registry itself. The class object
 * holds just a name and comes back to the registry for each call, so it sees later registrations.
 */
#include "RejestrKlas.h"

#include "BladWykonania.h"
#include "Cytat.h"

#include <mutex>

namespace jx {

namespace {

// Only the letters a to z change: "Okno" gives "OKNO", while the bytes of a letter such as ą stay,
// so ą and Ą make different keys. Names of classes and methods must pass through here both when
// stored and when looked up.
std::string kluczKlasy(std::string_view nazwa)
{
    std::string k(nazwa);
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return k;
}

// The object that Nazwa() gives: answers the class methods and new.
class ObiektKlasy : public Obiekt {
public:
    explicit ObiektKlasy(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    std::string nazwaKlasy() const override { return nazwa_; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        const auto& rejestr = RejestrKlas::instancja();
        // Registered methods come first, so a class can supply its own "new" or "className" in
        // place of the built-in answers below.
        if (rejestr.maMetodeKlasy(nazwa_, metoda)) return rejestr.wywolaj(nazwa_, metoda, argumenty);
        if (kluczKlasy(metoda) == "NEW") return rejestr.utworz(nazwa_, argumenty);
        if (kluczKlasy(metoda) == "CLASSNAME") return nazwa_;
        return rejestr.wywolaj(nazwa_, metoda, argumenty); // raises the error naming the method
    }
    // Nazwa():zmienna := wartosc assigns a class variable through the class method
    // "_zmienna", when the class has one.
    void ustaw(std::string_view pole, const Wartosc& wartosc) override
    {
        const auto& rejestr = RejestrKlas::instancja();
        const std::string metoda = "_" + std::string(pole);
        if (!rejestr.maMetodeKlasy(nazwa_, metoda)) return Obiekt::ustaw(pole, wartosc);
        // The array must live until the call returns. For the field "limit" the method "_limit"
        // gets the value as its single argument, and its result is dropped.
        const Wartosc argumenty[] = {wartosc};
        rejestr.wywolaj(nazwa_, metoda, argumenty);
    }

private:
    std::string nazwa_;
};

} // namespace

RejestrKlas& RejestrKlas::instancja()
{
    static RejestrKlas rejestr;
    return rejestr;
}

// Creates the entry when missing, so the caller must hold the exclusive lock. The first spelling
// stays as the shown name: after "Okno", a registration of "OKNO" extends the same class and keeps
// "Okno".
RejestrKlas::Klasa& RejestrKlas::wpis(std::string_view klasa)
{
    auto& k = klasy_[kluczKlasy(klasa)];
    if (k.nazwa.empty()) k.nazwa = std::string(klasa);
    return k;
}

// The caller must hold the lock for as long as it uses the pointer, since usun can erase the
// entry.
const RejestrKlas::Klasa* RejestrKlas::znajdz(std::string_view klasa) const
{
    const auto it = klasy_.find(kluczKlasy(klasa));
    return it == klasy_.end() ? nullptr : &it->second;
}

void RejestrKlas::zarejestruj(std::string_view klasa, Fabryka fabryka)
{
    std::unique_lock lock(blokada_);
    auto& k = wpis(klasa);
    // An empty factory leaves an earlier one in place, so a class can be registered again without
    // losing it.
    if (fabryka) k.fabryka = std::move(fabryka);
}

void RejestrKlas::metodaKlasy(std::string_view klasa, std::string_view metoda, MetodaKlasy m)
{
    std::unique_lock lock(blokada_);
    wpis(klasa).metodyKlasy[kluczKlasy(metoda)] = std::move(m);
}

void RejestrKlas::metoda(std::string_view klasa, std::string_view metoda, MetodaObiektu m)
{
    std::unique_lock lock(blokada_);
    wpis(klasa).metody[kluczKlasy(metoda)] = std::move(m);
}

void RejestrKlas::dziedziczy(std::string_view klasa, std::string_view bazowa)
{
    std::unique_lock lock(blokada_);
    // The base is kept as a key and may be registered later. Chains must not run in a circle: the
    // searches stop only at a match, at a class without a base or at an unregistered one.
    wpis(klasa).bazowa = kluczKlasy(bazowa);
}

bool RejestrKlas::istnieje(std::string_view klasa) const
{
    std::shared_lock lock(blokada_);
    return znajdz(klasa) != nullptr;
}

bool RejestrKlas::maMetodeKlasy(std::string_view klasa, std::string_view metoda) const
{
    std::shared_lock lock(blokada_);
    const std::string m = kluczKlasy(metoda);
    for (auto k = znajdz(klasa); k; k = k->bazowa.empty() ? nullptr : znajdz(k->bazowa))
        if (k->metodyKlasy.count(m)) return true;
    return false;
}

bool RejestrKlas::maMetode(std::string_view klasa, std::string_view metoda) const
{
    std::shared_lock lock(blokada_);
    const std::string m = kluczKlasy(metoda);
    for (auto k = znajdz(klasa); k; k = k->bazowa.empty() ? nullptr : znajdz(k->bazowa))
        if (k->metody.count(m)) return true;
    return false;
}

bool RejestrKlas::pochodziOd(std::string_view klasa, std::string_view bazowa) const
{
    std::shared_lock lock(blokada_);
    const std::string b = kluczKlasy(bazowa);
    // A class counts as derived from itself, even when it is not registered.
    if (kluczKlasy(klasa) == b) return true;
    for (auto k = znajdz(klasa); k && !k->bazowa.empty(); k = znajdz(k->bazowa))
        if (k->bazowa == b) return true;
    return false;
}

Wartosc RejestrKlas::klasa(std::string_view klasa) const
{
    std::shared_lock lock(blokada_);
    const auto k = znajdz(klasa);
    if (!k) throw BladWykonania("Nieznana klasa: " + cytat(klasa));
    return ObiektPtr(std::make_shared<ObiektKlasy>(k->nazwa));
}

ObiektPtr RejestrKlas::utworz(std::string_view klasa, Argumenty argumenty) const
{
    // A class without its own factory uses that of its nearest base. The copy outlives the lock,
    // which must be free before the factory runs, as a thread may not lock a shared_mutex it
    // already holds.
    Fabryka fabryka;
    {
        std::shared_lock lock(blokada_);
        for (auto k = znajdz(klasa); k; k = k->bazowa.empty() ? nullptr : znajdz(k->bazowa))
            if (k->fabryka) {
                fabryka = k->fabryka;
                break;
            }
        if (!znajdz(klasa)) throw BladWykonania("Nieznana klasa: " + cytat(klasa));
    }
    if (!fabryka) throw BladWykonania("Klasa " + std::string(klasa) + " nie tworzy obiektów");
    return fabryka(argumenty);
}

Wartosc RejestrKlas::wywolaj(std::string_view klasa, std::string_view metoda, Argumenty argumenty) const
{
    MetodaKlasy m;
    {
        std::shared_lock lock(blokada_);
        const auto start = znajdz(klasa);
        if (!start) throw BladWykonania("Nieznana klasa: " + cytat(klasa));
        const std::string km = kluczKlasy(metoda);
        for (auto k = start; k && !m; k = k->bazowa.empty() ? nullptr : znajdz(k->bazowa))
            if (auto it = k->metodyKlasy.find(km); it != k->metodyKlasy.end()) m = it->second;
        if (!m) throw BladWykonania("Nieznana metoda " + cytat(klasa) + ":" + cytat(metoda));
    }
    return m(argumenty);
}

Wartosc RejestrKlas::wyslij(Obiekt& obiekt, std::string_view metoda, Argumenty argumenty) const
{
    MetodaObiektu m;
    // Asked before locking, because nazwaKlasy is virtual and its code may call the registry. An
    // unregistered class raises no error of its own here: the search finds nothing and the
    // built-in className can still answer.
    const std::string klasa = obiekt.nazwaKlasy();
    {
        std::shared_lock lock(blokada_);
        const std::string km = kluczKlasy(metoda);
        for (auto k = znajdz(klasa); k && !m; k = k->bazowa.empty() ? nullptr : znajdz(k->bazowa))
            if (auto it = k->metody.find(km); it != k->metody.end()) m = it->second;
    }
    if (!m) {
        if (kluczKlasy(metoda) == "CLASSNAME") return klasa;
        throw BladWykonania("Nieznana metoda " + cytat(klasa) + ":" + cytat(metoda));
    }
    return m(obiekt, argumenty);
}

void RejestrKlas::usun(std::string_view klasa)
{
    std::unique_lock lock(blokada_);
    klasy_.erase(kluczKlasy(klasa));
}

} // namespace jx
