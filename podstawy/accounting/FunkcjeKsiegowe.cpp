#include "accounting/FunkcjeKsiegowe.h"

#include "Data.h"
#include "RejestrKlas.h"

#include <QTime>

#include <mutex>

namespace jx::podstawy {

namespace {

struct Znacznik {
    std::mutex blokada;
    std::string cDataOstatniejModyfikacji;
};

Znacznik& znacznik()
{
    static Znacznik z;
    return z;
}

std::string teraz()
{
    return DTOC(Data::dzis()) + " " + QTime::currentTime().toString("hh:mm:ss").toStdString();
}

} // namespace

void FunkcjeKsiegowe::zmianaWDokumentachKsiegowych(const std::string&)
{
    const std::string chwila = teraz();
    std::lock_guard lock(znacznik().blokada);
    znacznik().cDataOstatniejModyfikacji = chwila;
}

std::string FunkcjeKsiegowe::dataOstatniejModyfikacji()
{
    std::lock_guard lock(znacznik().blokada);
    auto& z = znacznik();
    if (z.cDataOstatniejModyfikacji.empty()) z.cDataOstatniejModyfikacji = teraz();
    return z.cDataOstatniejModyfikacji;
}

void FunkcjeKsiegowe::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("FunkcjeKsiegowe");
    r.metodaKlasy("FunkcjeKsiegowe", "zmianaWDokumentachKsiegowych", [](Argumenty a) {
        const Wartosc& t = argument(a, 0);
        zmianaWDokumentachKsiegowych(t.jestTekstem() ? t.jakoTekst() : "DZIENNIK");
        return Wartosc();
    });
    r.metodaKlasy("FunkcjeKsiegowe", "dataOstatniejModyfikacji",
                  [](Argumenty) { return Wartosc(dataOstatniejModyfikacji()); });
}

void FunkcjeKsiegowe::resetuj()
{
    std::lock_guard lock(znacznik().blokada);
    znacznik().cDataOstatniejModyfikacji.clear();
}

} // namespace jx::podstawy
