#include "Firma.h"

#include "RejestrKlas.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

namespace jx {

namespace {

std::string klucz(std::string_view t)
{
    std::string w(t);
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
}

} // namespace

Wartosc Firma::pole(std::string_view nazwa) const
{
    const auto it = pola_.find(klucz(nazwa));
    return it == pola_.end() ? Wartosc() : it->second;
}

void Firma::ustawPole(std::string_view nazwa, const Wartosc& w) { pola_[klucz(nazwa)] = w; }

std::string Firma::formaPrawna() const { return ALLTRIM(pole("FORMA_PRAW").jakoTekst()); }
std::string Firma::nazwaSkrocona() const { return ALLTRIM(pole("NAZWASKR").jakoTekst()); }
std::string Firma::nazwaPelna() const { return ALLTRIM(pole("NAZWAPELNA").jakoTekst()); }

Wartosc Firma::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = klucz(metoda);
    if (m == "FORMAPRAWNA") return formaPrawna();
    if (m == "NAZWASKROCONA") return nazwaSkrocona();
    if (m == "NAZWAPELNA") return nazwaPelna();
    if (m == "ILOSCWSPOLNIKOW") return IloscWspolnikow;
    if (m == "NIP") return ALLTRIM(pole("NIP").jakoTekst());
    if (pola_.count(m)) return pola_.at(m);
    return Obiekt::wyslij(metoda, argumenty);
}

Wartosc UstawieniaFirmy::pobierz(std::string_view nazwa) const
{
    const auto it = wartosci_.find(klucz(nazwa));
    return it == wartosci_.end() ? Wartosc() : it->second;
}

void UstawieniaFirmy::zapisz(std::string_view nazwa, const Wartosc& w) { wartosci_[klucz(nazwa)] = w; }

Wartosc UstawieniaFirmy::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (klucz(metoda) == "ZAPISZ") {
        zapisz(argument(argumenty, 0).jakoTekst(), argument(argumenty, 1));
        return {};
    }
    // Settings are read as members: one never set is NIL.
    return pobierz(metoda);
}

std::shared_ptr<Firma> firma()
{
    const Wartosc w = ZmiennePubliczne::pobierz("oFirma");
    return w.jestObiektem() ? std::dynamic_pointer_cast<Firma>(w.obiekt()) : nullptr;
}

std::shared_ptr<UstawieniaFirmy> ustawieniaFirmy()
{
    const Wartosc w = ZmiennePubliczne::pobierz("oUstawieniaFirmy");
    return w.jestObiektem() ? std::dynamic_pointer_cast<UstawieniaFirmy>(w.obiekt()) : nullptr;
}

void zarejestrujFirme()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("Firma", [](Argumenty) -> ObiektPtr { return std::make_shared<Firma>(); });
    r.zarejestruj("UstawieniaFirmy", [](Argumenty) -> ObiektPtr { return std::make_shared<UstawieniaFirmy>(); });
}

} // namespace jx
