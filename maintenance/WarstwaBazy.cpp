/*
 * Passes the database calls of the maintenance steps on to the free functions of the same names,
 * through one replaceable object. Callers get that object from warstwaBazy(), and because the
 * methods are virtual, a derived layer put in place by ustawWarstweBazy() takes over the calls it
 * overrides. The current layer is shared by the whole process.
 */
#include "WarstwaBazy.h"

#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Pliki.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "Zbiory.h"

#include <filesystem>

namespace jx {

namespace {

// Returned by reference so that ustawWarstweBazy() can replace the pointer itself. The static is
// built at the first call.
std::shared_ptr<WarstwaBazy>& biezaca()
{
    static std::shared_ptr<WarstwaBazy> warstwa = std::make_shared<WarstwaBazy>();
    return warstwa;
}

} // namespace

// The jx:: prefix is needed here and below: without it the name would find the method itself,
// which would call itself without end.
Wartosc WarstwaBazy::XDLTABLES() { return jx::XDLTABLES(); }
bool WarstwaBazy::XDLISSINGLETABLE(const std::string& nazwa) { return jx::XDLISSINGLETABLE(nazwa); }
bool WarstwaBazy::XDLISSQLTABLE(const std::string& nazwa) { return jx::XDLISSQLTABLE(nazwa); }
void WarstwaBazy::XDLREGISTERCREATELAZY(const std::string& n) { jx::XDLREGISTERCREATELAZY(n); }
void WarstwaBazy::XDLSTRUCTUREUPDATE(const std::string& n, const Wartosc& drugi, bool trzeci)
{
    jx::XDLSTRUCTUREUPDATE(n, drugi, trzeci);
}
bool WarstwaBazy::XDLCREATEINDEXES(const std::string& sciezka, const Wartosc& wpis, bool pierwszyRok, bool cicho,
                                   bool piaty)
{
    return jx::XDLCREATEINDEXES(sciezka, wpis, pierwszyRok, cicho, piaty);
}
std::string WarstwaBazy::DBESETDEFAULT() { return jx::DBESETDEFAULT(); }
std::string WarstwaBazy::DBCOMPONENTDATAEXT(const std::string& silnik) { return jx::DBCOMPONENTDATAEXT(silnik); }
bool WarstwaBazy::FILE(const std::string& sciezka)
{
    std::error_code blad;
    // With the error code given, a failed file query yields false instead of throwing; a directory
    // gives false too.
    return std::filesystem::is_regular_file(plikTabeli(sciezkaZ(sciezka)), blad);
}
void WarstwaBazy::XQL(const std::string& tekst) { jx::XQL(tekst, Argumenty{}); }
void WarstwaBazy::XQLCLOSE() { jx::XQLCLOSE(); }
void WarstwaBazy::XDLCREATELAZY(const std::string& sciezka, const std::string& nazwa)
{
    jx::XDLCREATELAZY(sciezka, nazwa);
}
bool WarstwaBazy::XDLCREATE(const std::string& sciezka, const std::string& nazwa) { return jx::XDLCREATE(sciezka, nazwa); }
std::string WarstwaBazy::DBCOMPONENTMEMOEXT(const std::string& silnik) { return jx::DBCOMPONENTMEMOEXT(silnik); }
bool WarstwaBazy::COPYFILE(const std::string& skad, const std::string& dokad, bool zastap, std::string& powod)
{
    return jx::COPYFILE(skad, dokad, zastap, &powod);
}

// The reference does not keep the layer alive: after a replacement, fetch it again.
WarstwaBazy& warstwaBazy() { return *biezaca(); }

void ustawWarstweBazy(std::shared_ptr<WarstwaBazy> warstwa)
{
    // Null becomes a fresh default layer, so the pointer warstwaBazy() dereferences is never
    // empty.
    biezaca() = warstwa ? std::move(warstwa) : std::make_shared<WarstwaBazy>();
}

} // namespace jx
