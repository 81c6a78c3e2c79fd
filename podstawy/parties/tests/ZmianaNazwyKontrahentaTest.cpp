// Renaming a counterparty to a special one over a data root of three years: tables kept
// once and per-year files (one year without the file), copies cleared or completed, names
// that only look alike, a row locked by another user, equal names, and each storage form.

#include "ZmianaNazwyKontrahenta.h"

#include "parties/KlasyKontrahentow.h"

#include "InneStanowisko.h"
#include "Komunikaty.h"
#include "SkryptowanyRozmowca.h"
#include "UszkodzeniaZnacznika.h"
#include "ZanikZasilania.h"
#include "ZnacznikZmiany.h"
#include "ZmiennePubliczne.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "OknoOczekiwania.h"
#include "RejestrKlas.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testy_zmiana_nazwy_kontrahenta {

using jx::FILL;
using jx::Wartosc;
using jx::podstawy::Kontrahent;
using jx::testy::InneStanowisko;
using jx::testy::polaZKopia;
using jx::testy::WierszTabeli;
using Forma = Kontrahent::FormaTabeli;

namespace {

const std::string kStary = FILL("ABC", 40);

class ZmianaNazwy : public jx::testy::TabeleZalezne {
protected:
    void SetUp() override
    {
        TabeleZalezne::SetUp();
        jx::testy::firmaZNipem(); // the company its journals prove
        kartoteka({{{"NAZWA_SKR", "ABC"},
                    {"NAZWA_PEL", "ABC Sp. z o.o."},
                    {"ADRES", "ul. Długa 1"},
                    {"KOD", "00-950"},
                    {"MIASTO", "Warszawa"},
                    {"KRAJ", "Polska"},
                    {"NIP_KOD", "PL"},
                    {"NIP", "5831902742"}},
                   {{"NAZWA_SKR", "XYZ"}, {"NAZWA_PEL", "XYZ S.A."}}});
        tabela("CENNIK", 0, {{"NAZWA_SKR", 'C', 40, 0}, {"MAGAZYN", 'C', 3, 0}},
               {{{"NAZWA_SKR", "ABC"}, {"MAGAZYN", "M1"}},
                {{"NAZWA_SKR", "ABCX"}, {"MAGAZYN", "M1"}},
                {{"NAZWA_SKR", "abc"}, {"MAGAZYN", "M2"}},
                {{"NAZWA_SKR", "ABC"}, {"MAGAZYN", "M3"}}});
        auto klientp = polaZKopia();
        klientp.push_back({"NAZWA_SKRF", 'C', 40, 0});
        tabela("KLIENTP", 0, klientp,
               {{{"NAZWA_SKRF", "ABC"}, {"NAZWA_SKR", "XYZ"}, {"NAZWA_PEL", "XYZ S.A."}},
                {{"NAZWA_SKRF", "XYZ"}, {"NAZWA_SKR", "ABC"}, {"NAZWA_PEL", "ABC jako podmiot"}, {"KOD", "11-111"}}});
        tabela("EKSPORT", 2025, polaZKopia("MIEJSCOWOS"),
               {{{"NAZWA_SKR", "ABC"}}, {{"NAZWA_SKR", "XYZ"}, {"NAZWA_PEL", "XYZ S.A."}}});
        auto dziennik = polaZKopia();
        dziennik.push_back({"NUMER_DOK", 'C', 20, 0});
        tabela("DZIENNIK", 2023, dziennik,
               {{{"NAZWA_SKR", "ABC"},
                 {"NUMER_DOK", "1/2023"},
                 {"NAZWA_PEL", "ABC dawna nazwa"},
                 {"ADRES", "ul. Stara 2"},
                 {"MIASTO", "Kraków"},
                 {"NIP_KOD", "PL"},
                 {"NIP", "5831902742"}},
                {{"NAZWA_SKR", "XYZ"}, {"NUMER_DOK", "2/2023"}, {"NAZWA_PEL", "XYZ S.A."}}});
        tabela("DZIENNIK", 2024, dziennik,
               {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2024"}, {"NAZWA_PEL", "ABC z faktury"}, {"KOD", "30-001"}},
                {{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "2/2024"}},
                {{"NAZWA_SKR", "ABCX"}, {"NUMER_DOK", "3/2024"}, {"NAZWA_PEL", "Inny"}}});
        tabela("DZIENNIK", 2025, dziennik, {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2025"}}});
        tabela("ZAPLATK", 2024, {{"NAZWA_SKR", 'C', 40, 0}, {"KWOTA", 'N', 10, 2}},
               {{{"NAZWA_SKR", "ABC"}, {"KWOTA", 100.0}}, {{"NAZWA_SKR", "XYZ"}, {"KWOTA", 50.0}}});
    }

    // One column of every row of a file.
    std::vector<std::string> kolumna(const std::string& tabela, int rok, const std::string& nazwa)
    {
        std::vector<std::string> wynik;
        for (const auto& w : wiersze(plik(tabela, rok)))
            wynik.push_back(w.at(nazwa));
        return wynik;
    }

    // Every file of the fixture, row by row.
    std::map<std::string, std::vector<std::map<std::string, std::string>>> wszystko()
    {
        std::map<std::string, std::vector<std::map<std::string, std::string>>> wynik;
        for (const auto& [t, r] : std::vector<std::pair<std::string, int>>{{"KLIENT", 0},
                                                                           {"CENNIK", 0},
                                                                           {"KLIENTP", 0},
                                                                           {"EKSPORT", 2025},
                                                                           {"DZIENNIK", 2023},
                                                                           {"DZIENNIK", 2024},
                                                                           {"DZIENNIK", 2025},
                                                                           {"ZAPLATK", 2024}})
            wynik[t + std::to_string(r)] = wiersze(plik(t, r));
        return wynik;
    }

    using Kolumny = std::vector<std::string>;
    struct Oczekiwanie {
        std::string tabela;
        int rok;
        std::string kolumna;
        Kolumny wartosci;
    };
    void sprawdz(const std::vector<Oczekiwanie>& oczekiwania)
    {
        for (const auto& o : oczekiwania)
            EXPECT_EQ(kolumna(o.tabela, o.rok, o.kolumna), o.wartosci) << o.tabela << " " << o.rok << " " << o.kolumna;
    }

    jx::testy::SkryptowanyRozmowca rozmowca_;
};

bool oknoPostepuWidoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<jx::OknoPostepu*>(w) && w->isVisible()) return true;
    return false;
}

} // namespace

TEST_F(ZmianaNazwy, ARowLockedByAnotherProcessLeavesItsFileAsItWas)
{
    const auto przed = wszystko();
    InneStanowisko inne(plik("DZIENNIK", 2025), 1);
    ASSERT_TRUE(inne.zablokowal());
    rozmowca_.oczekujNiepowodzenia(
        "Nie można zmienić nazwy skróconej kontrahenta \"ABC\" na \"#\": wiersz tabeli DZIENNIK (2025) jest "
        "zablokowany przez innego użytkownika.\n"
        "Nazwę zmieniono w: CENNIK, EKSPORT (2025), DZIENNIK (2023), DZIENNIK (2024).\n"
        "Nazwy nie zmieniono w: DZIENNIK (2025), WPISY, OBROTYD, OBROTYP, ZAMOWD, KLIENTS, ZAPLATK, OFERTAD, SRODKI, "
        "KLIENTP.");
    EXPECT_FALSE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    EXPECT_EQ(wiersze(plik("DZIENNIK", 2025)), przed.at("DZIENNIK2025"));
    inne.zakoncz();
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    sprawdz({{"DZIENNIK", 2025, "NAZWA_SKR", {"#"}}, {"ZAPLATK", 2024, "NAZWA_SKR", {"#", "XYZ"}}});
}

TEST_F(ZmianaNazwy, RenamesExactlyTheRowsOfTheOldNameInEveryTableAndYearAndClearsTheCopies)
{
    const int obszar = otworzNa(plik("KLIENT").string(), 2);
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true));
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_EQ(jx::biezacyObszar().numerRekordu(), 2u);
    EXPECT_FALSE(oknoPostepuWidoczne());
    sprawdz({
        // Names that only look alike stay.
        {"CENNIK", 0, "NAZWA_SKR", {"#", "ABCX", "abc", "#"}},
        {"CENNIK", 0, "MAGAZYN", {"M1", "M1", "M2", "M3"}},
        // The further party is renamed, the row the counterparty owns is not.
        {"KLIENTP", 0, "NAZWA_SKR", {"XYZ", "#"}},
        {"KLIENTP", 0, "NAZWA_SKRF", {"ABC", "XYZ"}},
        {"KLIENTP", 0, "NAZWA_PEL", {"XYZ S.A.", ""}},
        {"KLIENTP", 0, "KOD", {"", ""}},
        {"EKSPORT", 2025, "NAZWA_SKR", {"#", "XYZ"}},
        {"EKSPORT", 2025, "NAZWA_PEL", {"", "XYZ S.A."}},
        {"DZIENNIK", 2023, "NAZWA_SKR", {"#", "XYZ"}},
        {"DZIENNIK", 2023, "NAZWA_PEL", {"", "XYZ S.A."}},
        {"DZIENNIK", 2023, "ADRES", {"", ""}},
        {"DZIENNIK", 2023, "MIASTO", {"", ""}},
        {"DZIENNIK", 2023, "NIP", {"", ""}},
        {"DZIENNIK", 2023, "NIP_KOD", {"", ""}},
        {"DZIENNIK", 2023, "NUMER_DOK", {"1/2023", "2/2023"}},
        {"DZIENNIK", 2024, "NAZWA_SKR", {"#", "#", "ABCX"}},
        {"DZIENNIK", 2024, "NAZWA_PEL", {"", "", "Inny"}},
        {"DZIENNIK", 2024, "KOD", {"", "", ""}},
        {"DZIENNIK", 2025, "NAZWA_SKR", {"#"}},
        // A table with the short name only keeps its other columns.
        {"ZAPLATK", 2024, "NAZWA_SKR", {"#", "XYZ"}},
        {"ZAPLATK", 2024, "KWOTA", {"100", "50"}},
        // The register row itself is the caller's business.
        {"KLIENT", 0, "NAZWA_SKR", {"ABC", "XYZ"}},
    });
}

TEST_F(ZmianaNazwy, KeptCopiesStayAndARowWithoutAnyTakesTheRegisters)
{
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", false, false));
    sprawdz({
        // Its own copies: unchanged, blank columns among them too.
        {"DZIENNIK", 2023, "NAZWA_PEL", {"ABC dawna nazwa", "XYZ S.A."}},
        {"DZIENNIK", 2023, "KOD", {"", ""}},
        {"DZIENNIK", 2023, "MIASTO", {"Kraków", ""}},
        {"DZIENNIK", 2024, "NAZWA_SKR", {"#", "#", "ABCX"}},
        {"DZIENNIK", 2024, "NAZWA_PEL", {"ABC z faktury", "ABC Sp. z o.o.", "Inny"}},
        {"DZIENNIK", 2024, "KOD", {"30-001", "00-950", ""}},
        {"DZIENNIK", 2024, "ADRES", {"", "ul. Długa 1", ""}},
        {"DZIENNIK", 2024, "MIASTO", {"", "Warszawa", ""}},
        {"DZIENNIK", 2024, "KRAJ", {"", "Polska", ""}},
        {"DZIENNIK", 2024, "NIP", {"", "5831902742", ""}},
        {"DZIENNIK", 2024, "NIP_KOD", {"", "PL", ""}},
        // The register's town goes into MIEJSCOWOS where the table has no MIASTO.
        {"EKSPORT", 2025, "MIEJSCOWOS", {"Warszawa", ""}},
        {"EKSPORT", 2025, "NAZWA_PEL", {"ABC Sp. z o.o.", "XYZ S.A."}},
        {"KLIENTP", 0, "NAZWA_PEL", {"XYZ S.A.", "ABC jako podmiot"}},
        {"KLIENTP", 0, "KOD", {"", "11-111"}},
    });
}

TEST_F(ZmianaNazwy, ACounterpartyMissingFromTheRegisterOrEqualNamesChangeNothing)
{
    const auto przed = wszystko();
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(FILL("BRAK", 40), "#", true, false));
    EXPECT_EQ(wszystko(), przed);

    for (const std::string& nowa : {kStary, std::string("ABC"), std::string("ABC  ")}) {
        rozmowca_.oczekujNiepowodzenia("Nowa nazwa skrócona kontrahenta jest taka sama jak dotychczasowa.");
        EXPECT_FALSE(Kontrahent::zmienNaSpecjalnego(kStary, nowa, true, false)) << "[" << nowa << "]";
        EXPECT_EQ(wszystko(), przed);
    }
}

// A new name a dependent table cannot hold (an en dash outside its code page) refuses the
// rename with the field named before any row or journal is written.
TEST_F(ZmianaNazwy, AValueATableCannotHoldRefusesTheRenameBeforeAnythingIsWritten)
{
    const auto przed = wszystko();
    struct Komunikaty : jx::Rozmowca {
        Komunikaty() { jx::ustawRozmowce(this); }
        ~Komunikaty() override { jx::ustawRozmowce(nullptr); }
        jx::Odpowiedz pokaz(const jx::Komunikat& k) override
        {
            teksty.push_back(k.tekst);
            return {};
        }
        std::vector<std::string> teksty;
    } komunikaty;
    bool wynik = true;
    EXPECT_NO_THROW(wynik = Kontrahent::zmienNaSpecjalnego(kStary, "Zakład – X", false, false));
    EXPECT_FALSE(wynik);
    ASSERT_EQ(komunikaty.teksty.size(), 1u);
    EXPECT_EQ(komunikaty.teksty[0].rfind("Nie można zmienić nazwy skróconej kontrahenta \"ABC\" na \"Zakład – X\": ", 0),
              0u)
        << komunikaty.teksty[0];
    EXPECT_NE(komunikaty.teksty[0].find("„–”"), std::string::npos) << komunikaty.teksty[0];
    jx::PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(wszystko(), przed);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Kontrahent::plikDziennikaZmianyNazwy())));
}

// Each year's file has its own code page: a new name one year's file cannot hold (a shade block
// of CP852 in a CP1250 file of 2023, all other files CP852) refuses the rename before anything
// is written, whichever year the current one is.
TEST_F(ZmianaNazwy, AValueAnotherYearsCodePageCannotHoldRefusesTheRenameBeforeAnythingIsWritten)
{
    auto dziennik = polaZKopia();
    dziennik.push_back({"NUMER_DOK", 'C', 20, 0});
    const jx::KodowanieZnakow* cp1250 = jx::KodowanieZnakow::dlaBajtuJezyka(0xC8);
    ASSERT_NE(cp1250, nullptr);
    tabela("DZIENNIK", 2023, dziennik, {{{"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "1/2023"}}}, *cp1250);
    const auto przed = wszystko();
    struct Komunikaty : jx::Rozmowca {
        Komunikaty() { jx::ustawRozmowce(this); }
        ~Komunikaty() override { jx::ustawRozmowce(nullptr); }
        jx::Odpowiedz pokaz(const jx::Komunikat& k) override
        {
            teksty.push_back(k.tekst);
            return {};
        }
        std::vector<std::string> teksty;
    } komunikaty;
    bool wynik = true;
    EXPECT_NO_THROW(wynik = Kontrahent::zmienNaSpecjalnego(kStary, "ABC ░", false, false));
    EXPECT_FALSE(wynik);
    ASSERT_EQ(komunikaty.teksty.size(), 1u);
    const std::string& tekst = komunikaty.teksty[0];
    EXPECT_EQ(tekst.rfind("Nie można zmienić nazwy skróconej kontrahenta \"ABC\" na \"ABC ░\": ", 0), 0u) << tekst;
    EXPECT_NE(tekst.find("Nazwy nie zmieniono w żadnej tabeli."), std::string::npos) << tekst;
    jx::PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(wszystko(), przed);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Kontrahent::plikDziennikaZmianyNazwy())));
}

TEST_F(ZmianaNazwy, ARowLockedByAnotherUserStopsTheRenameAndNamesWhatChangedAndWhatDidNot)
{
    // Another user edits the second document of 2024.
    const int obcy = otworzNa(plik("DZIENNIK", 2024).string(), 2);
    ASSERT_TRUE(jx::RECLOCK());
    const auto przed = wszystko();
    rozmowca_.oczekujNiepowodzenia(
        "Nie można zmienić nazwy skróconej kontrahenta \"ABC\" na \"#\": wiersz tabeli DZIENNIK (2024) jest "
        "zablokowany przez innego użytkownika.\n"
        "Nazwę zmieniono w: CENNIK, EKSPORT (2025), DZIENNIK (2023).\n"
        "Nazwy nie zmieniono w: DZIENNIK (2024), DZIENNIK (2025), WPISY, OBROTYD, OBROTYP, ZAMOWD, KLIENTS, "
        "ZAPLATK, OFERTAD, SRODKI, KLIENTP.");
    EXPECT_FALSE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    EXPECT_EQ(jx::SELECT(), obcy);
    EXPECT_TRUE(jx::biezacyObszar().maBlokadeRekordu()) << "the other user's lock is untouched";
    const auto po = wszystko();
    // The locked year's file: not one row changed, the free one before the locked one neither.
    for (const char* t : {"DZIENNIK2024", "DZIENNIK2025", "ZAPLATK2024", "KLIENTP0", "KLIENT0"})
        EXPECT_EQ(po.at(t), przed.at(t)) << t;
    sprawdz({{"CENNIK", 0, "NAZWA_SKR", {"#", "ABCX", "abc", "#"}}, {"DZIENNIK", 2023, "NAZWA_SKR", {"#", "XYZ"}}});

    // Once the row is free, the same rename finishes the rest.
    jx::RECUNLOCK();
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false));
    sprawdz({{"DZIENNIK", 2024, "NAZWA_SKR", {"#", "#", "ABCX"}},
             {"DZIENNIK", 2025, "NAZWA_SKR", {"#"}},
             {"ZAPLATK", 2024, "NAZWA_SKR", {"#", "XYZ"}},
             {"KLIENTP", 0, "NAZWA_SKR", {"XYZ", "#"}}});
}

struct FormaPrzypadek {
    const char* opis;
    Forma forma;
    bool wszystkieLata; // the form reaches every year
};

void PrintTo(const FormaPrzypadek& p, std::ostream* os)
{
    *os << p.opis;
}

class FormyPrzechowywania : public ZmianaNazwy, public ::testing::WithParamInterface<FormaPrzypadek> {};

TEST_P(FormyPrzechowywania, RenameTheSameRowsAndRespectLocks)
{
    const FormaPrzypadek& p = GetParam();
    const Kontrahent::WyborFormy forma = [&p](const std::string& t) {
        return t == "DZIENNIK" ? p.forma : Kontrahent::formaTabeli(t);
    };
    const auto przed = wszystko();
    // A locked row: the table (of that year) stays as it was.
    otworzNa(plik("DZIENNIK", 2024).string(), 1);
    ASSERT_TRUE(jx::RECLOCK());
    rozmowca_.oczekujNiepowodzenia(
        std::string("Nie można zmienić nazwy skróconej kontrahenta \"ABC\" na \"#\": wiersz tabeli ") +
        (p.wszystkieLata ? "DZIENNIK (2024)" : "DZIENNIK") +
        " jest zablokowany przez innego użytkownika.\nNazwę zmieniono w: CENNIK, EKSPORT (2025)" +
        (p.wszystkieLata ? ", DZIENNIK (2023)" : "") +
        ".\nNazwy nie zmieniono w: " + (p.wszystkieLata ? "DZIENNIK (2024), DZIENNIK (2025)" : "DZIENNIK") +
        ", WPISY, OBROTYD, OBROTYP, ZAMOWD, KLIENTS, ZAPLATK, OFERTAD, SRODKI, KLIENTP.");
    EXPECT_FALSE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false, forma));
    EXPECT_EQ(wiersze(plik("DZIENNIK", 2024)), przed.at("DZIENNIK2024"));
    jx::RECUNLOCK();

    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, "#", true, false, forma));
    sprawdz({{"DZIENNIK", 2024, "NAZWA_SKR", {"#", "#", "ABCX"}},
             {"DZIENNIK", 2024, "NAZWA_PEL", {"", "", "Inny"}},
             {"DZIENNIK", 2023, "NAZWA_SKR", {p.wszystkieLata ? "#" : "ABC", "XYZ"}},
             {"DZIENNIK", 2025, "NAZWA_SKR", {p.wszystkieLata ? "#" : "ABC"}}});
}

INSTANTIATE_TEST_SUITE_P(Formy, FormyPrzechowywania,
                         ::testing::Values(FormaPrzypadek{"PlikiRoczne", Forma::PlikiRoczne, true},
                                           FormaPrzypadek{"WarstwaZapytan", Forma::WarstwaZapytan, true},
                                           FormaPrzypadek{"Sql", Forma::Sql, true}),
                         [](const auto& info) { return std::string(info.param.opis); });

TEST_F(ZmianaNazwy, TheDefaultFormsOfTheStorage)
{
    EXPECT_EQ(Kontrahent::formaTabeli("CENNIK"), Forma::Pojedyncza);
    EXPECT_EQ(Kontrahent::formaTabeli("KLIENTP"), Forma::Pojedyncza);
    // The query layer reads one year's file per query: it is asked in every year's folder.
    EXPECT_EQ(Kontrahent::formaTabeli("DZIENNIK"), Forma::WarstwaZapytan);
    EXPECT_EQ(Kontrahent::formaTabeli("ZAPLATK"), Forma::WarstwaZapytan);
}

TEST(TabeleZaleznych, ListsAndCatalogue)
{
    const std::vector<std::string> wszystkie = {"ABON",     "ABONH",   "CENNIK",  "EKSPORT", "BANK",   "KASA",
                                                "DZIENNIK", "WPISY",   "OBROTYD", "OBROTYP", "ZAMOWD", "KLIENTS",
                                                "ZAPLATK",  "OFERTAD", "SRODKI",  "KLIENTP"};
    EXPECT_EQ(Kontrahent::tabele(), wszystkie);
    EXPECT_EQ(Kontrahent::tabeleTylkoNazwaSkr(),
              (std::vector<std::string>{"ABON", "ABONH", "CENNIK", "BANK", "ZAPLATK", "KASA", "KLIENTS", "SRODKI"}));
    EXPECT_EQ(Kontrahent::tabeleNieTylkoNazwaSkr(),
              (std::vector<std::string>{"EKSPORT", "DZIENNIK", "WPISY", "OBROTYD", "OBROTYP", "ZAMOWD", "OFERTAD",
                                        "KLIENTP"}));
    // The catalogue's short-name columns are as wide as the register's key, and the tables
    // with copies carry them.
    const int szerokosc = [] {
        for (const auto& p : jx::Katalog::tabela("KLIENT")->pola)
            if (p.nazwa == "NAZWA_SKR") return p.dlugosc;
        return 0;
    }();
    const auto nieTylko = Kontrahent::tabeleNieTylkoNazwaSkr();
    for (const char* t : {"ABON", "ABONH", "CENNIK", "EKSPORT", "BANK", "OBROTYD", "OBROTYP", "ZAMOWD", "KLIENTS",
                          "ZAPLATK", "OFERTAD", "SRODKI", "KLIENTP"}) {
        const auto* opis = jx::Katalog::tabela(t);
        ASSERT_NE(opis, nullptr) << t;
        std::map<std::string, int> pola;
        for (const auto& p : opis->pola)
            pola[p.nazwa] = p.dlugosc;
        EXPECT_EQ(pola["NAZWA_SKR"], szerokosc) << t;
        if (std::find(nieTylko.begin(), nieTylko.end(), t) == nieTylko.end()) continue;
        for (const char* k : {"NAZWA_PEL", "ADRES", "KRAJ", "KOD", "NIP", "NIP_KOD"})
            EXPECT_GT(pola[k], 0) << t << "." << k;
        EXPECT_TRUE(pola.count("MIASTO") || pola.count("MIEJSCOWOS")) << t;
    }
}

TEST_F(ZmianaNazwy, ByName)
{
    jx::podstawy::zarejestrujKlasyKontrahentow();
    auto& rejestr = jx::RejestrKlas::instancja();
    EXPECT_EQ(rejestr.wywolaj("Kontrahent", "tabele").dlugosc(), 16u);
    EXPECT_EQ(rejestr.wywolaj("Kontrahent", "tabeleTylkoNazwaSkr")[1], Wartosc("ABON"));
    EXPECT_EQ(rejestr.wywolaj("Kontrahent", "tabeleNieTylkoNazwaSkr")[8], Wartosc("KLIENTP"));
    // No progress flag: a progress window, gone at the end.
    const Wartosc argumenty[] = {Wartosc(kStary), Wartosc("#"), Wartosc(false)};
    EXPECT_EQ(rejestr.wywolaj("Kontrahent", "zmienNaSpecjalnego", argumenty), Wartosc());
    EXPECT_FALSE(oknoPostepuWidoczne());
    sprawdz({{"DZIENNIK", 2025, "NAZWA_SKR", {"#"}}});
    const Wartosc zle[] = {Wartosc(12), Wartosc("#")};
    EXPECT_THROW(rejestr.wywolaj("Kontrahent", "zmienNaSpecjalnego", zle), jx::BladWykonania);
}

namespace {

// The data root as it stands, put back whole by odtworz (every table closed first) as often as
// a test kills a run over it.
class KopiaKorzenia {
public:
    explicit KopiaKorzenia(std::filesystem::path korzen)
        : korzen_(std::move(korzen)), kopia_(korzen_.parent_path() / (korzen_.filename().string() + "-przed"))
    {
        jx::PULAZBIOROW().zamknijWszystkie();
        std::filesystem::copy(korzen_, kopia_, std::filesystem::copy_options::recursive);
    }
    ~KopiaKorzenia()
    {
        std::error_code e;
        std::filesystem::remove_all(kopia_, e);
    }
    KopiaKorzenia(const KopiaKorzenia&) = delete;
    KopiaKorzenia& operator=(const KopiaKorzenia&) = delete;
    void odtworz() const
    {
        jx::PULAZBIOROW().zamknijWszystkie();
        std::filesystem::remove_all(korzen_);
        std::filesystem::copy(kopia_, korzen_, std::filesystem::copy_options::recursive);
    }

private:
    std::filesystem::path korzen_, kopia_;
};

} // namespace

// A rename killed at any written row or finished table: the journal it leaves lets the next
// start finish it, and every row ends as an uninterrupted rename leaves it.
TEST_F(ZmianaNazwy, ARenameKilledAnywhereIsFinishedAtTheNextStart)
{
    namespace fs = std::filesystem;
    struct Zabity {}; // no std::exception: nothing of the rename catches it, as nothing survives a kill
    const std::string nowy = FILL("INCYDENTALNY", 40);
    const fs::path dziennik = Kontrahent::plikDziennikaZmianyNazwy();
    const KopiaKorzenia kopia(k_.korzen);
    const auto odtworz = [&] { kopia.odtworz(); };
    for (const bool wyczysc : {false, true}) {
        SCOPED_TRACE(wyczysc ? "copies cleared" : "copies kept");
        odtworz();
        int punkty = 0;
        Kontrahent::ustawPunktKontrolnyZmianyNazwy([&] { ++punkty; });
        ASSERT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, nowy, wyczysc, false));
        Kontrahent::ustawPunktKontrolnyZmianyNazwy({});
        EXPECT_FALSE(fs::exists(dziennik));
        const auto oczekiwane = wszystko();
        ASSERT_GT(punkty, 16);
        for (int n = 1; n <= punkty; ++n) {
            SCOPED_TRACE(n);
            odtworz();
            int licznik = 0;
            Kontrahent::ustawPunktKontrolnyZmianyNazwy([&] {
                if (++licznik == n) throw Zabity{};
            });
            EXPECT_THROW(Kontrahent::zmienNaSpecjalnego(kStary, nowy, wyczysc, false), Zabity);
            Kontrahent::ustawPunktKontrolnyZmianyNazwy({});
            ASSERT_TRUE(fs::exists(dziennik));
            // The next run: nothing of the killed one stays open.
            jx::PULAZBIOROW().zamknijWszystkie();
            rozmowca_.oczekujPowiadomienia(
                "Dokończono przerwaną zmianę nazwy skróconej kontrahenta \"ABC\" na \"INCYDENTALNY\" w zależnych "
                "tabelach.");
            EXPECT_TRUE(Kontrahent::dokonczPrzerwanaZmianeNazwy());
            EXPECT_FALSE(fs::exists(dziennik));
            EXPECT_EQ(wszystko(), oczekiwane);
            EXPECT_FALSE(Kontrahent::dokonczPrzerwanaZmianeNazwy());
        }
    }
}

// A rename killed halfway (the price list renamed, the documents not) leaves its journal; each
// kind of damage to it (cut, blank, garbage, another company's, a year without data, a link, a
// folder, the earlier format, a value no rename writes) is named at the next start, the journal
// set aside beside itself, not a row changed; and the next rename finishes the job. One the
// start can still act on (read-only) finishes the rename.
TEST_F(ZmianaNazwy, AJournalThatIsNotThisRenamesOwnAndWholeIsSetAsideAndChangesNothing)
{
    namespace fs = std::filesystem;
    struct Zabity {};
    const std::string nowy = FILL("#", 40);
    const fs::path dziennik = Kontrahent::plikDziennikaZmianyNazwy();
    const fs::path odlozony = jx::testy::plikOdlozonego(dziennik);
    const KopiaKorzenia kopia(k_.korzen);
    const auto odtworz = [&] { kopia.odtworz(); };
    ASSERT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, nowy, false, false));
    const auto oczekiwane = wszystko();

    // The journal in the format of the earlier versions: no company, no year, no end line.
    const auto hex = [](const std::string& t) { return jx::naHex(t); };
    const std::string dawny = "[ZmianaNazwyKontrahenta]\nstary=" + hex(kStary) + "\nnowy=" + hex(nowy) +
                              "\nwyczysc=0\nkopia=NAZWA_PEL:" + hex("ABC Sp. z o.o.") +
                              "\ntabela=DZIENNIK:2023,2024,2025\n";
    std::vector<jx::testy::UszkodzenieZnacznika> uszkodzenia = jx::testy::uszkodzeniaZnacznika();
    uszkodzenia.push_back({"dawny format", [&](const fs::path& p) { jx::testy::zapiszPlik(p, dawny); },
                           "jest uszkodzony"});
    uszkodzenia.push_back({"innej firmy, obie bez NIP", jx::testy::obieFirmyBezNipu, jx::testy::kPowodBezNipu});
    uszkodzenia.push_back({"bez kopii kartoteki",
                           [&](const fs::path&) {
                               jx::ZnacznikZmiany("ZmianaNazwyKontrahenta")
                                   .zapisz(2024, {{"stary", kStary},
                                                  {"nowy", nowy},
                                                  {"wyczysc", "0"},
                                                  {"tabela", "DZIENNIK:2023,2024,2025"}});
                           },
                           "jest uszkodzony"});
    uszkodzenia.push_back({"nieznana tabela",
                           [&](const fs::path& p) {
                               const std::string t = jx::testy::czytajPlik(p);
                               ASSERT_NE(t.find("\ntabela="), std::string::npos);
                               jx::testy::zapiszPlik(p, jx::testy::zDodanaLinia(t, "tabela=" + hex("FIRMA:2024")));
                           },
                           "jest uszkodzony"});
    for (const auto& u : uszkodzenia) {
        SCOPED_TRACE(u.opis);
        odtworz();
        int licznik = 0;
        Kontrahent::ustawPunktKontrolnyZmianyNazwy([&] {
            if (++licznik == 4) throw Zabity{};
        });
        EXPECT_THROW(Kontrahent::zmienNaSpecjalnego(kStary, nowy, false, false), Zabity);
        Kontrahent::ustawPunktKontrolnyZmianyNazwy({});
        jx::PULAZBIOROW().zamknijWszystkie();
        const auto poZabiciu = wszystko();
        ASSERT_EQ(kolumna("CENNIK", 0, "NAZWA_SKR"), (Kolumny{"#", "ABCX", "abc", "#"}));
        ASSERT_EQ(kolumna("DZIENNIK", 2025, "NAZWA_SKR"), Kolumny{"ABC"});
        u.uszkodz(dziennik);
        if (*u.powod) {
            rozmowca_.oczekujNiepowodzenia("Nie dokończono przerwanej zmiany nazwy skróconej kontrahenta: " +
                                           jx::testy::tekstOdlozonego(dziennik, u.powod) +
                                           " Proszę sprawdzić nazwy kontrahentów w dokumentach.");
            EXPECT_TRUE(Kontrahent::dokonczPrzerwanaZmianeNazwy());
            jx::PULAZBIOROW().zamknijWszystkie();
            EXPECT_EQ(wszystko(), poZabiciu);
            EXPECT_FALSE(fs::exists(fs::symlink_status(dziennik)));
            EXPECT_TRUE(fs::exists(fs::symlink_status(odlozony)));
            EXPECT_FALSE(Kontrahent::dokonczPrzerwanaZmianeNazwy()) << "nothing waits on a journal set aside";
            // The next rename is not kept waiting and finishes what the killed one began.
            EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, nowy, false, false));
        } else {
            rozmowca_.oczekujPowiadomienia(
                "Dokończono przerwaną zmianę nazwy skróconej kontrahenta \"ABC\" na \"#\" w zależnych tabelach.");
            EXPECT_TRUE(Kontrahent::dokonczPrzerwanaZmianeNazwy());
        }
        jx::PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(wszystko(), oczekiwane);
        EXPECT_FALSE(fs::exists(fs::symlink_status(dziennik)));
    }
}

namespace {

// Takes every message (a finisher tells what it did) and answers no.
struct KazdyKomunikat : jx::Rozmowca {
    KazdyKomunikat() { jx::ustawRozmowce(this); }
    ~KazdyKomunikat() override { jx::ustawRozmowce(nullptr); }
    jx::Odpowiedz pokaz(const jx::Komunikat&) override { return {}; }
};

} // namespace

// Run as another program with the call recorder by the test below: the rename over the data
// root JX_KROK_KORZEN (this fixture's own root stays unused).
TEST_F(ZmianaNazwy, NagrywanaZmianaNazwy)
{
    const char* korzen = std::getenv("JX_KROK_KORZEN");
    if (!korzen) GTEST_SKIP() << "only run as another program by the power-cut test";
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::ZmiennePubliczne::ustaw("KatalogKorzenia", std::string(korzen) + "/");
    jx::ZmiennePubliczne::ustaw("KatalogDanych", std::string(korzen) + "/2024/");
    EXPECT_TRUE(Kontrahent::zmienNaSpecjalnego(kStary, FILL("INCYDENTALNY", 40), false, false));
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::TabelaDbf::zamknijNieuzywane();
}

// A rename recorded call by call: its journal is rewritten without a table, or removed, only
// once every table written is on the disk; and a power cut at any point of it (every unsynced
// write lost, every one kept, or pages of each file at moments drawn with a seed) leaves,
// after the next start's finisher, every table renamed, or none when the rename had not begun.
TEST_F(ZmianaNazwy, APowerCutAnywhereLeavesTheRenameDoneOrNotBegunAtTheNextStart)
{
    namespace fs = std::filesystem;
    const auto stary = wszystko();
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::TabelaDbf::zamknijNieuzywane();
    ::sync();
    const auto przed = jx::testy::zdejmijStan(k_.korzen);
    const auto z = jx::testy::nagrajWDziecku("ZmianaNazwy.NagrywanaZmianaNazwy", k_.korzen,
                                             {{"JX_KROK_KORZEN", k_.korzen.string()}});
    ASSERT_FALSE(z.empty());
    const std::string dziennik = fs::path(Kontrahent::plikDziennikaZmianyNazwy()).filename().string();

    // Each rewrite of the journal (its new file renamed over it) and its removal come after a
    // sync of every table file written before.
    int zmiany = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const bool zmiana = z[i].rodzaj == REJESTR_ZMIANA_NAZWY && fs::path(z[i].sciezka2).filename() == dziennik;
        const bool usuniecie = z[i].rodzaj == REJESTR_USUNIECIE && fs::path(z[i].sciezka1).filename() == dziennik;
        if (!zmiana && !usuniecie) continue;
        ++zmiany;
        EXPECT_EQ(jx::testy::niezsynchronizowaneTabele(przed, z, i), std::vector<std::string>{})
            << "event " << i << ": the journal changed before these tables reached the disk";
        EXPECT_TRUE(jx::testy::folderZsynchronizowanyPo(z, i, usuniecie ? z[i].sciezka1 : z[i].sciezka2));
    }
    EXPECT_GT(zmiany, 8);

    // The data as an uninterrupted rename leaves them.
    const auto przebieg = std::make_unique<jx::testy::PrzebiegPlikow>(przed, z);
    przebieg->odtworz(z.size(), jx::testy::ModelZaniku::Zachowane, 1, k_.korzen);
    const auto nowy = wszystko();
    ASSERT_NE(nowy, stary);
    const auto punkty = jx::testy::punktyZaniku(z, 16);
    for (std::size_t n = 0; n < punkty.size(); ++n) {
        const std::size_t punkt = punkty[n];
        for (auto m : jx::testy::modeleZaniku(n, punkty.size())) {
            {
                const unsigned ziarno = static_cast<unsigned>(n) + 1; // another mix at each point
                SCOPED_TRACE("power cut after event " + std::to_string(punkt) + " of " + std::to_string(z.size()) +
                             ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                jx::PULAZBIOROW().zamknijWszystkie();
                jx::TabelaDbf::zamknijNieuzywane();
                przebieg->odtworz(punkt, m, ziarno, k_.korzen);
                {
                    KazdyKomunikat komunikaty;
                    Kontrahent::dokonczPrzerwanaZmianeNazwy();
                }
                jx::PULAZBIOROW().zamknijWszystkie();
                const auto teraz = wszystko();
                EXPECT_TRUE(teraz == stary || teraz == nowy) << "the counterparty's rows are split between two names";
                if (punkt == z.size()) {
                    EXPECT_TRUE(teraz == nowy);
                }
                EXPECT_FALSE(fs::exists(Kontrahent::plikDziennikaZmianyNazwy()));
            }
        }
    }
    if (HasFailure()) ADD_FAILURE() << "the recorded calls:\n" << jx::testy::opisZdarzen(przed, z);
}

} // namespace testy_zmiana_nazwy_kontrahenta
