#pragma once
// Tables of a test's data root moved to the throw-away PostgreSQL server through the program's
// own switch (SqlManager::updateSQL), and everything put back when the object goes: the
// tables dropped, the connection closed, the engine chooser and the publics cleared.

#include "SerwerSqlTestowy.h"

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"

#include <QSettings>

#include <memory>
#include <string>
#include <vector>

namespace jx::testy {

class TabeleNaSerwerzeTestowym {
public:
    explicit TabeleNaSerwerzeTestowym(std::vector<std::string> tabele) : tabele_(std::move(tabele)) {}
    TabeleNaSerwerzeTestowym(const TabeleNaSerwerzeTestowym&) = delete;
    TabeleNaSerwerzeTestowym& operator=(const TabeleNaSerwerzeTestowym&) = delete;

    // Moves the tables; "" when every one of them is kept on the server, else why not.
    std::string przenies()
    {
        SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer_ = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer_));
        if (std::string blad = menedzer_->Connect(true); !blad.empty()) return blad;
        usun();
        // The tests write rows on the server as company 0's: their data root is given that number.
        if (const std::string k = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst(); !k.empty()) {
            QSettings s(QString::fromStdString(k + "/Sql.ini"), QSettings::IniFormat);
            if (!s.contains("Sql/FirmaId")) nadajNumerFirmyTestowej(k, 0);
        }
        if (!menedzer_->updateSQL(true, tabele_)) return menedzer_->ostatniBlad;
        menedzer_->save();
        for (const std::string& t : tabele_)
            if (!XDLISSQLTABLE(t)) return t + " is not kept on the server";
        return {};
    }

    ~TabeleNaSerwerzeTestowym()
    {
        PULAZBIOROW().zamknijWszystkie();
        if (menedzer_ && PolaczenieSql::biezace().polaczone()) usun();
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
    }

private:
    void usun()
    {
        for (const std::string& t : tabele_)
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
    }

    std::vector<std::string> tabele_;
    std::shared_ptr<SqlManager> menedzer_;
};

} // namespace jx::testy
