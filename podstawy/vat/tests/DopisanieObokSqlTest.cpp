// Two or three programs on one data root miss the same currency, or the same day's rate, at once
// (forked, released together by a barrier): each row is added once, in files and with the tables
// on the PostgreSQL test server. JX_DOPISANIE_RUNDY sets the rounds (150 by default).

#include "OdpowiedziKursow.h"
#include "ProgramyRazem.h"
#include "TabeleWalut.h"

#include "vat/Kursy.h"
#include "vat/KursyNBP.h"
#include "vat/Waluta.h"

#include "Komunikaty.h"
#include "PolaczenieSql.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "Tekst.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

namespace testy_dopisanie_obok {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Answers with one fixed rate whatever the currency and day, so the rounds need no network and
// competing programs get the same rate.
class ZrodloKursu : public KursyNBP {
public:
    OdpowiedzZrodla Pobierz(const std::string&, const Data&, OknoOczekiwania*) override
    {
        return OdpowiedzZrodla::zKursem(*Dziesietna::zTekstu("4.3021"), "001/A/NBP/2024");
    }
    TekstPobrany Url(const std::string&, const Data&, const std::string&) override
    {
        return TekstPobrany::blad("nieużywane");
    }
};

int rundy()
{
    const char* t = std::getenv("JX_DOPISANIE_RUNDY");
    // atoi gives 0 for text that is no number, so such a value, zero or a negative one falls back
    // to 150.
    return t != nullptr && std::atoi(t) > 0 ? std::atoi(t) : 150;
}

// Counts rows by the joined text of the given columns, for example "EUR|20240101|". Trimming makes
// padded and unpadded column values count as the same key.
std::map<std::string, int> policz(const std::string& tabela, const std::vector<std::string>& kolumny)
{
    std::map<std::string, int> n;
    for (const auto& w : wiersze(tabela, kolumny)) {
        std::string klucz;
        for (const Wartosc& v : w)
            klucz += (v.jestData() ? DTOS(v.jakoData()) : ALLTRIM(v.jakoTekst())) + "|";
        // A new key starts at 0, so a row added twice shows as 2.
        ++n[klucz];
    }
    return n;
}

class DopisanieObok : public WalutyTestowe {
protected:
    void SetUp() override
    {
        WalutyTestowe::SetUp();
        dopisz("WALUTA", {});
        dopisz("KURS", {});
        // The tables are closed before a test forks, so the programs do not inherit them open.
        PULAZBIOROW().zamknijWszystkie();
    }
    void naSerwer()
    {
        SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer_ = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer_));
        ASSERT_EQ(menedzer_->Connect(true), "");
        // Tables left by an earlier run would spoil the row counts, so they go before updateSQL
        // makes them anew.
        for (const char* t : {"WALUTA", "KURS"})
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
        ASSERT_TRUE(menedzer_->updateSQL(true, {"WALUTA", "KURS"})) << menedzer_->ostatniBlad;
        menedzer_->save();
        // Without this check the server test could pass while still working on files.
        ASSERT_TRUE(XDLISSQLTABLE("WALUTA"));
        ASSERT_TRUE(XDLISSQLTABLE("KURS"));
    }
    void TearDown() override
    {
        SekcjaSieciowa::ustawKatalog("");
        PULAZBIOROW().zamknijWszystkie();
        // The file test never sets menedzer_, so it drops nothing. The drop has to come before
        // rozlacz, as it needs the connection.
        if (menedzer_ && PolaczenieSql::biezace().polaczone())
            for (const char* t : {"WALUTA", "KURS"})
                PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql(t));
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
        WalutyTestowe::TearDown();
    }
    // Round after round, 2 or 3 programs at once add a new currency and a new day's rate.
    void rundyRazem()
    {
        const int n = rundy();
        // The programs have to share one directory for their network sections, here the data root;
        // TearDown clears it.
        SekcjaSieciowa::ustawKatalog(ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst());
        for (int r = 0; r < n; ++r) {
            // Round 0 gives QAA, round 27 QBB. The codes repeat after 26 x 26 = 676 rounds, so a
            // larger JX_DOPISANIE_RUNDY would break the count of currencies below.
            const std::string kod = std::string("Q") + static_cast<char>('A' + r / 26 % 26) + static_cast<char>('A' + r % 26);
            const Data dzien = Data(2024, 1, 1) + r;
            // Even rounds start two programs, odd ones three.
            const int ile = 2 + r % 2;
            EXPECT_EQ(programyRazem(ile,
                            [&] {
                                Waluta::musiIstniec(kod);
                                Kursy::pobierz("EUR", dzien, nullptr, 30, std::make_shared<ZrodloKursu>());
                            }),
                      "")
                << "runda " << r;
        }
        const auto waluty = policz("WALUTA", {"WALUTA"});
        const auto kursy = policz("KURS", {"WALUTA", "DATA"});
        // The sizes show that no round's row is missing; the loops below show that none was added
        // twice.
        EXPECT_EQ(waluty.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(kursy.size(), static_cast<std::size_t>(n));
        for (const auto& [k, ile] : waluty)
            EXPECT_EQ(ile, 1) << "waluta " << k;
        for (const auto& [k, ile] : kursy)
            EXPECT_EQ(ile, 1) << "kurs " << k;
    }
    // Null unless naSerwer has run.
    std::shared_ptr<SqlManager> menedzer_;
};

} // namespace

TEST_F(DopisanieObok, ProgramsMissingTheSameCurrencyAndRateAtOnceAddEachOnceInFiles)
{
    rundyRazem();
}

TEST_F(DopisanieObok, ProgramsMissingTheSameCurrencyAndRateAtOnceAddEachOnceOnTheServer)
{
    // Stands before naSerwer, which already connects to the server.
    WYMAGA_SERWERA_SQL();
    naSerwer();
    rundyRazem();
}

} // namespace testy_dopisanie_obok
