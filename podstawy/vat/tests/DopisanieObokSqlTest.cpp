// Two or three programs on one data root miss the same currency, or the same day's rate, at once
// (forked, released together by a barrier): each row is added once. JX_DOPISANIE_RUNDY sets the
// rounds (a few dozen by default). The look-up's lock is a section in the data root, the same in
// both storage modes; forked children cannot play programs over server tables the parent opened
// (they would share its scratch folder), so the rounds run over the files.

#include "OdpowiedziKursow.h"
#include "TabeleWalut.h"

#include "vat/Kursy.h"
#include "vat/KursyNBP.h"
#include "vat/Waluta.h"

#include "Komunikaty.h"
#include "PolaczenieSql.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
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

// A child program tells nobody: a message it would show ends it with code 3.
class Cichy : public Rozmowca {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
    std::vector<std::string> teksty;
};

int rundy()
{
    const char* t = std::getenv("JX_DOPISANIE_RUNDY");
    return t != nullptr && std::atoi(t) > 0 ? std::atoi(t) : 24;
}

// `ile` programs, forked with no table open and no connection, released together, each doing
// `praca`; gives what they were told or what they threw ("" when nothing).
std::string razem(int ile, const std::function<void()>& praca)
{
    PULAZBIOROW().zamknijWszystkie();
    PolaczenieSql::biezace().rozlacz();
    int p[2], z[2];
    if (::pipe(p) != 0 || ::pipe(z) != 0) return "[pipe]";
    std::vector<pid_t> dzieci;
    for (int i = 0; i < ile; ++i) {
        const pid_t d = ::fork();
        if (d == 0) {
            ::close(p[1]);
            ::close(z[0]);
            char c = 0;
            if (::read(p[0], &c, 1) != 1) ::_exit(2);
            Cichy cichy;
            ustawRozmowce(&cichy);
            std::string t;
            try {
                praca();
                for (const std::string& k : cichy.teksty)
                    t += "[" + k + "]";
            } catch (const std::exception& e) {
                t = std::string("[wyjątek: ") + e.what() + "]";
            }
            (void)!::write(z[1], t.data(), t.size());
            ::_exit(t.empty() ? 0 : 1);
        }
        dzieci.push_back(d);
    }
    ::close(p[0]);
    ::close(z[1]);
    const std::string bajty(static_cast<std::size_t>(ile), 'x');
    (void)!::write(p[1], bajty.data(), bajty.size());
    ::close(p[1]);
    std::string wynik;
    char b[4096];
    for (ssize_t n; (n = ::read(z[0], b, sizeof b)) > 0;)
        wynik.append(b, static_cast<std::size_t>(n));
    ::close(z[0]);
    for (pid_t d : dzieci) {
        int stan = 0;
        ::waitpid(d, &stan, 0);
        if (!WIFEXITED(stan)) wynik += "[zakończony nieprawidłowo]";
    }
    return wynik;
}

std::map<std::string, int> policz(const std::string& tabela, const std::vector<std::string>& kolumny)
{
    std::map<std::string, int> n;
    for (const auto& w : wiersze(tabela, kolumny)) {
        std::string klucz;
        for (const Wartosc& v : w)
            klucz += (v.jestData() ? DTOS(v.jakoData()) : ALLTRIM(v.jakoTekst())) + "|";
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
        PULAZBIOROW().zamknijWszystkie();
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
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
        for (int r = 0; r < n; ++r) {
            const std::string kod = std::string("Q") + static_cast<char>('A' + r / 26 % 26) + static_cast<char>('A' + r % 26);
            const Data dzien = Data(2024, 1, 1) + r;
            const int ile = 2 + r % 2;
            EXPECT_EQ(razem(ile,
                            [&] {
                                Waluta::musiIstniec(kod);
                                Kursy::pobierz("EUR", dzien, nullptr, 30, std::make_shared<ZrodloKursu>());
                            }),
                      "")
                << "runda " << r;
        }
        const auto waluty = policz("WALUTA", {"WALUTA"});
        const auto kursy = policz("KURS", {"WALUTA", "DATA"});
        EXPECT_EQ(waluty.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(kursy.size(), static_cast<std::size_t>(n));
        for (const auto& [k, ile] : waluty)
            EXPECT_EQ(ile, 1) << "waluta " << k;
        for (const auto& [k, ile] : kursy)
            EXPECT_EQ(ile, 1) << "kurs " << k;
    }
    std::shared_ptr<SqlManager> menedzer_;
};

} // namespace

TEST_F(DopisanieObok, ProgramsMissingTheSameCurrencyAndRateAtOnceAddEachOnceInFiles)
{
    rundyRazem();
}

} // namespace testy_dopisanie_obok
