#pragma once
// The calls of the maintenance steps into the database layer, gathered behind one
// interface so that the order and the arguments of a step's calls can be checked on their
// own. By default every call goes straight to the layer.

#include "Wartosc.h"

#include <memory>
#include <string>

namespace jx {

class WarstwaBazy {
public:
    virtual ~WarstwaBazy() = default;
    virtual Wartosc XDLTABLES();
    virtual bool XDLISSINGLETABLE(const std::string& nazwa);
    virtual bool XDLISSQLTABLE(const std::string& nazwa);
    virtual void XDLREGISTERCREATELAZY(const std::string& nazwaLubSciezka);
    virtual void XDLSTRUCTUREUPDATE(const std::string& nazwaLubSciezka, const Wartosc& drugi, bool trzeci);
    // False when the index files could not be built (told unless cicho).
    virtual bool XDLCREATEINDEXES(const std::string& sciezka, const Wartosc& wpis, bool pierwszyRok, bool cicho,
                                  bool piaty);
    virtual std::string DBESETDEFAULT();
    virtual std::string DBCOMPONENTDATAEXT(const std::string& silnik);
    // The runtime's file test; the name is found whatever its case.
    virtual bool FILE(const std::string& sciezka);
    // A native statement ("#...") for the SQL server; a runtime error when it cannot run.
    virtual void XQL(const std::string& tekst);
    virtual void XQLCLOSE();
    // The year roll-over's copies and creations, so that a failure can be put at any one.
    virtual void XDLCREATELAZY(const std::string& sciezka, const std::string& nazwa);
    virtual bool XDLCREATE(const std::string& sciezka, const std::string& nazwa);
    virtual std::string DBCOMPONENTMEMOEXT(const std::string& silnik);
    // A failed copy gives the system's reason in Polish in powod.
    virtual bool COPYFILE(const std::string& skad, const std::string& dokad, bool zastap, std::string& powod);
};

// The layer the steps call; ustawWarstweBazy(nullptr) goes back to the database layer itself.
WarstwaBazy& warstwaBazy();
void ustawWarstweBazy(std::shared_ptr<WarstwaBazy> warstwa);

} // namespace jx
