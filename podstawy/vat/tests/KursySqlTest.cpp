// The saved exchange rates with KURS kept on a real PostgreSQL server (the throw-away cluster
// of the SQL tests): a rate is fitted to the column before anything is written, and one the
// column cannot hold is refused with the row left as it was, as on the files.

#include "OdpowiedziKursow.h"
#include "TabeleWalut.h"

#include "vat/Kursy.h"
#include "vat/KursyEBC.h"
#include "vat/KursyNBP.h"
#include "vat/Waluta.h"

#include "PolaczenieSql.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "SqlManager.h"
#include "Tekst.h"

#include <filesystem>
#include <map>

namespace testy_kursy_sql {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

Dziesietna dSql(const char* t)
{
    return *Dziesietna::zTekstu(t);
}

const Data PIATEK_SQL(2024, 3, 15);

// A national-bank source answering one rate for every day it is asked.
class ZrodloJednegoKursu : public KursyNBP {
public:
    explicit ZrodloJednegoKursu(const char* kurs) : kurs_(dSql(kurs)) {}
    OdpowiedzZrodla Pobierz(const std::string&, const Data&, OknoOczekiwania*) override
    {
        return OdpowiedzZrodla::zKursem(kurs_, "001/A/NBP/2025");
    }
    TekstPobrany Url(const std::string&, const Data&, const std::string&) override
    {
        return TekstPobrany::blad("nieużywane");
    }

private:
    Dziesietna kurs_;
};

// The national bank's API answering `tekst` to every request: the answer read as the API's.
class ZrodloOdpowiedzi : public KursyNBP {
public:
    explicit ZrodloOdpowiedzi(std::string tekst) : tekst_(std::move(tekst)) {}
    TekstPobrany Url(const std::string&, const Data&, const std::string&) override
    {
        return TekstPobrany::zTekstem(tekst_);
    }

private:
    std::string tekst_;
};

// The European bank's service answering `tekst` to every request.
class ZrodloOdpowiedziEbc : public KursyEBC {
public:
    explicit ZrodloOdpowiedziEbc(std::string tekst) : tekst_(std::move(tekst)) {}
    TekstPobrany Url(const std::string&, const Data&, const std::string&) override
    {
        return TekstPobrany::zTekstem(tekst_);
    }

private:
    std::string tekst_;
};

// The options as far as a source reads them: the bank's table files chosen.
class OpcjePlikowNbp : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Opcje"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (UPPER(std::string(metoda)) == "AKTUALIZACJAKURSYZRODLO") return Wartosc(KursyNBP::adresPlikow());
        return {};
    }
};

class KursyNaSerwerze : public WalutyTestowe {
protected:
    void SetUp() override
    {
        WalutyTestowe::SetUp();
        WYMAGA_SERWERA_SQL();
        dopisz("WALUTA", {}); // the currencies' dictionary, in its file: the rates' units
        dopisz("KURS", {{{"WALUTA", Wartosc("EUR")},
                         {"DATA", Wartosc(PIATEK_SQL)},
                         {"KURS", Wartosc(4.2718)},
                         {"TABELA", Wartosc("OLD")}}});
        SerwerSqlTestowy::opcjeSerwera();
        zarejestrujSqlManager();
        menedzer_ = std::make_shared<SqlManager>();
        ZmiennePubliczne::ustaw("oSqlManager", ObiektPtr(menedzer_));
        ASSERT_EQ(menedzer_->Connect(true), "");
        PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql("KURS"));
        ASSERT_TRUE(menedzer_->updateSQL(true, {"KURS"})) << menedzer_->ostatniBlad;
        menedzer_->save();
        ASSERT_TRUE(XDLISSQLTABLE("KURS"));
    }
    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        if (menedzer_ && PolaczenieSql::biezace().polaczone())
            PolaczenieSql::biezace().wykonaj("DROP TABLE IF EXISTS " + identyfikatorSql("KURS"));
        PolaczenieSql::biezace().rozlacz();
        ustawWyborSilnika(nullptr);
        ZmiennePubliczne::usun("oSqlManager");
        ZmiennePubliczne::usun("Opcje");
        WalutyTestowe::TearDown();
    }
    static std::map<std::string, std::pair<double, std::string>> kursy()
    {
        std::map<std::string, std::pair<double, std::string>> w;
        for (const auto& r : wiersze("KURS", {"WALUTA", "KURS", "TABELA"}))
            w[ALLTRIM(r[0].jakoTekst())] = {r[1].jakoLiczba(), ALLTRIM(r[2].jakoTekst())};
        return w;
    }
    std::shared_ptr<SqlManager> menedzer_;
};

} // namespace

TEST_F(KursyNaSerwerze, ARateTheColumnCannotHoldIsRefusedAndWritesNothing)
{
    for (const char* kod : {"EUR", "USD"}) { // a saved row, and none
        SCOPED_TRACE(kod);
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(
            std::string("Nie można pobrać kursu walut ") + kod + " z dnia " + DTOC(PIATEK_SQL) +
            "\nKurs 12345678.5 podany przez serwis nie mieści się w polu KURS (N 12,4) tabeli kursów.");
        EXPECT_EQ(Kursy::pobierz(kod, PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloJednegoKursu>("12345678.5")),
                  (KursWDniu{0, "", PIATEK_SQL}));
        EXPECT_TRUE(r.wszystkiePokazane());
        const auto w = kursy();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w.at("EUR"), (std::pair<double, std::string>{4.2718, "OLD"}));
    }
}

TEST_F(KursyNaSerwerze, TheRateUsedIsTheRateSaved)
{
    {
        // More places than the column keeps: refused, never rounded; the saved rate stays.
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_SQL) +
                               "\nKurs 4.27185 podany przez serwis ma więcej miejsc po przecinku, niż mieści pole "
                               "KURS (N 12,4) tabeli kursów; nie zaokrąglono go.");
        EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloJednegoKursu>("4.27185")),
                  (KursWDniu{0, "", PIATEK_SQL}));
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kursy().at("EUR"), (std::pair<double, std::string>{4.2718, "OLD"}));
    }
    const KursWDniu teraz =
        Kursy::pobierz("EUR", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloJednegoKursu>("4.2719"));
    EXPECT_EQ(teraz, (KursWDniu{dSql("4.2719"), "001/A/NBP/2025", PIATEK_SQL}));
    EXPECT_EQ(kursy().at("EUR"), (std::pair<double, std::string>{4.2719, "001/A/NBP/2025"}));
    ustaw("Aktualizacja", "Kursy", "Nie");
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_SQL).kurs, teraz.kurs);
}

// On the server too, an answer about another day or currency, or with a field twice, is
// refused and the rate saved for the day stays.
TEST_F(KursyNaSerwerze, AnAnswerAboutAnotherDayOrCurrencyOrWithAFieldTwiceIsRefused)
{
    for (const OdpowiedzKursu& o : obceOdpowiedziKursu()) {
        SCOPED_TRACE(o.opis);
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_SQL) + "\n" + o.powod);
        Kursy::pobierz("EUR", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloOdpowiedzi>(o.tekst));
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kursy(), (std::map<std::string, std::pair<double, std::string>>{{"EUR", {4.2718, "OLD"}}}));
    }
}

// On the server too, a table file giving a field twice or about another day or table is refused
// and the saved rate stays; the table as published is read.
TEST_F(KursyNaSerwerze, ATableFileGivingAFieldTwiceOrAboutAnotherDayIsRefused)
{
    ustaw("Kursy", "AdresPlikowNBP", "http://127.0.0.1:2/");
    ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<OpcjePlikowNbp>())));
    ASSERT_EQ(KursyNBP().rodzaj(), KursyNBP::Rodzaj::Pliki);
    for (const OdpowiedzKursu& o : obcePlikiTabeli()) {
        SCOPED_TRACE(o.opis);
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_SQL) + "\n" + o.powod);
        Kursy::pobierz("EUR", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloOdpowiedzi>(o.tekst));
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kursy(), (std::map<std::string, std::pair<double, std::string>>{{"EUR", {4.2718, "OLD"}}}));
    }
    SkryptowanyRozmowca r;
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloOdpowiedzi>(plikTabeliEuro())),
              (KursWDniu{dSql("4.3001"), "053/A/NBP/2024", PIATEK_SQL}));
    EXPECT_EQ(kursy(), (std::map<std::string, std::pair<double, std::string>>{{"EUR", {4.3001, "053/A/NBP/2024"}}}));
}

// With the rates on the server, the European answers are read by the same rule.
TEST_F(KursyNaSerwerze, AEuropeanAnswerAboutAnotherSeriesOrReadableTwoWaysIsRefused)
{
    for (const OdpowiedzKursu& o : obceOdpowiedziEbc()) {
        SCOPED_TRACE(o.opis);
        KursyEBC::wyczyscCache();
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można pobrać kursu walut USD z dnia " + DTOC(PIATEK_SQL) + "\n" + o.powod);
        EXPECT_EQ(Kursy::pobierz("USD", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloOdpowiedziEbc>(o.tekst)),
                  (KursWDniu{0, "", PIATEK_SQL}));
        EXPECT_TRUE(r.wszystkiePokazane());
    }
    KursyEBC::wyczyscCache();
    EXPECT_EQ(std::make_shared<ZrodloOdpowiedziEbc>(sdmxSerii("USD", {{"2024-03-15", "1.0903"}}))
                  ->Pobierz("USD", PIATEK_SQL, nullptr)
                  .kurs,
              dSql("1.0903"));
    KursyEBC::wyczyscCache();
    EXPECT_EQ(kursy(), (std::map<std::string, std::pair<double, std::string>>{{"EUR", {4.2718, "OLD"}}}));
}

// On the server too, a rate split by a comment or CDATA, or an answer beginning with a byte-order
// mark, is read whole and stored exactly.
TEST_F(KursyNaSerwerze, ARateElementIsReadWhole)
{
    for (const OdpowiedzCzytanaCalo& o : odpowiedziCzytaneCalo()) {
        SCOPED_TRACE(o.opis);
        PolaczenieSql::biezace().wykonaj("DELETE FROM " + identyfikatorSql("KURS"));
        SkryptowanyRozmowca r;
        EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloOdpowiedzi>(o.tekst)).kurs,
                  dSql(o.kurs));
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kursy(), (std::map<std::string, std::pair<double, std::string>>{
                               {"EUR", {dSql(o.kurs).liczba(), "052/A/NBP/2024"}}}));
    }
}

// With KURS on the server too: a rate of a currency of 1, 100 and 10 000 units from the API (the
// rate of one unit) before the currency's dictionary row exists and after: the row gets the unit
// the rate is saved for, and a million units convert to what the bank's rate gives.
TEST_F(KursyNaSerwerze, ARateIsSavedForTheUnitItsDictionaryRowGives)
{
    struct Przypadek {
        const char* kod;
        const char* mid;
        int jednostka;
        const char* zapisany;
        const char* milion;
    };
    const Przypadek przypadki[] = {
        {"USD", "3.9512", 1, "3.9512", "3951200"},
        {"HUF", "0.010540", 100, "1.054", "10540"},
        {"IDR", "0.00025341", 10000, "2.5341", "253.41"},
    };
    for (const bool wiersz : {false, true})
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.kod) + (wiersz ? ", its row there" : ", no row of it"));
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            const auto plik = sciezkaTabeli("WALUTA");
            for (const auto& e : std::filesystem::directory_iterator(plik.parent_path()))
                if (UPPER(e.path().stem().string()).rfind("WALUTA", 0) == 0) std::filesystem::remove(e.path());
            dopisz("WALUTA",
                   wiersz ? std::vector<WierszTabeli>{{{"WALUTA", Wartosc(p.kod)}, {"PRZELICZ", Wartosc(p.jednostka)}}}
                          : std::vector<WierszTabeli>{});
            Waluta::resetCache();
            PolaczenieSql::biezace().wykonaj("DELETE FROM " + identyfikatorSql("KURS"));
            const std::string json = std::string(R"({"table":"A","code":")") + p.kod +
                                     R"(","rates":[{"no":"053/A/NBP/2024","effectiveDate":"2024-03-15","mid":)" +
                                     p.mid + "}]}";
            SkryptowanyRozmowca r;
            const KursWDniu k =
                Kursy::pobierz(p.kod, PIATEK_SQL, nullptr, 30, std::make_shared<ZrodloOdpowiedzi>(json));
            EXPECT_TRUE(r.wszystkiePokazane());
            EXPECT_EQ(k.kurs, dSql(p.zapisany));
            EXPECT_EQ(Waluta::jednostkaZeSlownika(p.kod), p.jednostka);
            EXPECT_EQ(kursy(), (std::map<std::string, std::pair<double, std::string>>{
                                   {p.kod, {dSql(p.zapisany).liczba(), "053/A/NBP/2024"}}}));
            Waluta::musiIstniec(p.kod);
            Waluta::resetCache();
            EXPECT_EQ(Kursy::przelicz(Dziesietna(1'000'000), k.kurs, p.kod), dSql(p.milion));
        }
}

} // namespace testy_kursy_sql
