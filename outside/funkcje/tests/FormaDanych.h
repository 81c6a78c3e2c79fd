#pragma once
// One test over both forms of storage: its tables made as files in a temporary data root and
// used there, or taken over by the throw-away PostgreSQL server as the maintenance run takes a
// table over (its files' rows moved to the server). A test parameterised by Forma calls
// przeniesNaSerwer once its tables are made; in files that changes nothing.

#include "Katalog.h"
#include "PolaczenieSql.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SqlManager.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace jx::testy {

enum class Forma { Pliki, Serwer };

inline std::string nazwaFormy(const ::testing::TestParamInfo<Forma>& info)
{
    return info.param == Forma::Pliki ? "Pliki" : "Serwer";
}

class FormaDanych {
public:
    explicit FormaDanych(Forma forma) : forma_(forma) {}
    FormaDanych(const FormaDanych&) = delete;
    FormaDanych& operator=(const FormaDanych&) = delete;
    ~FormaDanych() { zakoncz(); }

    Forma forma() const { return forma_; }
    bool naSerwerze() const { return forma_ == Forma::Serwer; }

    // The tables (made as files in the data root) kept on the server from now on; their old
    // server tables are dropped first. Fails the test when the server refuses them.
    void przeniesNaSerwer(const std::vector<std::string>& tabele)
    {
        if (!naSerwerze()) return;
        PULAZBIOROW().zamknijWszystkie();
        SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        if (!menedzer_) {
            menedzer_ = std::make_shared<SqlManager>();
            ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer_));
            ASSERT_EQ(menedzer_->Connect(true), "");
        }
        for (const std::string& t : tabele) {
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
            tabele_.push_back(t);
        }
        ASSERT_TRUE(menedzer_->updateSQL(true, tabele)) << menedzer_->ostatniBlad;
        menedzer_->save();
        for (const std::string& t : tabele)
            ASSERT_TRUE(XDLISSQLTABLE(t)) << t;
    }

    // Another process of the test (a child the test runs) joins the server the tables were
    // moved to: the data root's settings name them.
    void dolacz()
    {
        if (!naSerwerze() || menedzer_) return;
        SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer_ = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer_));
        EXPECT_EQ(menedzer_->Connect(true), "");
    }

    // Everything given back: the server's tables dropped, the connection closed.
    void zakoncz()
    {
        if (!menedzer_) return;
        PULAZBIOROW().zamknijWszystkie();
        if (PolaczenieSql::biezace().polaczone())
            for (const std::string& t : tabele_)
                PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
        menedzer_.reset();
        tabele_.clear();
    }

private:
    Forma forma_;
    std::shared_ptr<SqlManager> menedzer_;
    std::vector<std::string> tabele_;
};

} // namespace jx::testy

// In the server's form the test needs the server (skipped without one, except under CI).
#define FORMA_WYMAGA_SERWERA(forma)                                                                                    \
    do {                                                                                                               \
        if ((forma) == ::jx::testy::Forma::Serwer) WYMAGA_SERWERA_SQL();                                               \
    } while (0)
