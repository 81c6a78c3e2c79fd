// The VAT-status exemption of courts and prosecutors, the register marks with their cache
// per data root, and the further parties of warehouse documents copied between documents
// or taken from the register's further parties.

#include "ZmianaNazwyKontrahenta.h"

#include "parties/KlasyKontrahentow.h"
#include "warehouse/DopisanieWierszyDokumentu.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "ZnacznikZmiany.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testy_podmioty_kontrahenta {

using jx::FILL;
using jx::SPACE;
using jx::Wartosc;
using jx::podstawy::Kontrahent;
using jx::testy::WierszTabeli;

namespace {

// Fixture for the tests that work on table files. The year defaults to 0 for tables used here
// without one, such as KLIENTP; OBROTYP and OBROTYD are made per year.
class Podmioty : public jx::testy::TabeleZalezne {
protected:
    // The table's file made from the catalogue.
    bool utworz(const std::string& tabela, int rok = 0)
    {
        // The path is rebuilt from the file's directory and the bare table name, so XDLCREATE is
        // given no file extension. Callers wrap the result in ASSERT_TRUE, because the rows
        // appended next need the file.
        return jx::XDLCREATE((plik(tabela, rok).parent_path() / tabela).string(), tabela);
    }
};

} // namespace

// Uses the overload that takes the short name as an argument, so no fixture and no table is
// needed.
TEST(CzynnyPodatnikVAT, CourtsAndProsecutorsAreNotVerified)
{
    struct Przypadek {
        std::string skrot;
        bool sprawdzac;
    };
    // False means exempt. Letter case does not matter, Polish letters included, but the word must
    // be followed by a blank: "Sądecka" and "Prokuratoria" merely start alike and are checked. So
    // is a bare "Sąd", while the same word padded to 40 characters, as a table field holds it, is
    // exempt.
    const Przypadek przypadki[] = {
        {"Sąd Rejonowy", false},
        {"SĄD OKRĘGOWY", false},
        {"sąd najwyższy", false},
        {"Prokuratura Krajowa", false},
        {"Prokurator Generalny", false},
        {"Prokuratoria", true},
        {"Sądecka Spółdzielnia", true},
        {FILL("Sąd", 40), false},
        {"Sąd", true},
        {"PROKURATURA", true},
        {"Firma ABC", true},
        {"", true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Kontrahent::czySprawdzacCzyCzynnyPodatnikVAT(p.skrot), p.sprawdzac) << "[" << p.skrot << "]";
}

TEST_F(Podmioty, TheExemptionTestReadsTheCurrentRowsShortName)
{
    kartoteka({{{"NAZWA_SKR", "Sąd Rejonowy"}}, {{"NAZWA_SKR", "ABC"}}});
    otworzNa(plik("KLIENT").string(), 1);
    EXPECT_FALSE(Kontrahent::czySprawdzacCzyCzynnyPodatnikVAT());
    // Only the record pointer moves here, so the changed answer shows that the short name is read
    // from the current row at each call.
    jx::biezacyObszar().idzDo(2);
    EXPECT_TRUE(Kontrahent::czySprawdzacCzyCzynnyPodatnikVAT());
}

TEST_F(Podmioty, RegisterMarksAreCachedPerDataRootUntilCleared)
{
    kartoteka({{{"NAZWA_SKR", "ABC"}, {"GRUPA_VAT", "T"}, {"JST", ""}}, {{"NAZWA_SKR", "GMINA"}, {"JST", "T"}}});
    // The area stands on row 2, GMINA, which was given no GRUPA_VAT. The "T" expected for ABC can
    // therefore come only from a lookup by name, not from the current row.
    const int obszar = otworzNa(plik("KLIENT").string(), 2);
    EXPECT_EQ(Kontrahent::grupaVAT(std::string("ABC")), "T");
    // A row that exists with an empty mark gives a single blank, which differs from the 25 blanks
    // given below for a name that is not found.
    EXPECT_EQ(Kontrahent::jednostkaSamorzaduTerytorialnego(std::string("ABC")), " ");
    // Without a short name: the current row's.
    EXPECT_EQ(Kontrahent::jednostkaSamorzaduTerytorialnego(), "T");
    // The lookups must leave the caller's work area selected.
    EXPECT_EQ(jx::SELECT(), obszar);
    // The miss is cached too, which is what the next step relies on.
    EXPECT_EQ(Kontrahent::grupaVAT(std::string("BRAK")), SPACE(25));

    // The register changes: the cache answers until the entry is cleared.
    dopiszDo(plik("KLIENT"), {{{"NAZWA_SKR", "BRAK"}, {"GRUPA_VAT", "T"}}});
    EXPECT_EQ(Kontrahent::grupaVAT(std::string("BRAK")), SPACE(25));
    // With true as the second argument the call drops the entry and returns no value at all; the
    // register is read again only by the call after it.
    EXPECT_EQ(Kontrahent::grupaVAT(std::string("BRAK"), true), std::nullopt);
    EXPECT_EQ(Kontrahent::grupaVAT(std::string("BRAK")), "T");
    // Each mark has a cache of its own.
    EXPECT_EQ(Kontrahent::jednostkaSamorzaduTerytorialnego(std::string("BRAK")), " ");

    // Another company's data root: another register, another answer.
    const std::string korzen = jx::ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    // Both variables are kept so that the first root can be made current again while the second
    // one still exists.
    const std::string dane = jx::ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst();
    {
        jx::testy::TymczasowyKorzen inny(2024);
        // An older register without the mark columns.
        jx::TabelaDbf::utworz(inny.korzen / "Tabele" / "KLIENT.DBF", {{"NAZWA_SKR", 'C', 40, 0}});
        // The same short name as in the first register, where "T" is already cached. The 25 blanks
        // expected next show that the cached answer is not carried over to another root, and that
        // a missing column reads like a missing row.
        dopiszDo(inny.korzen / "Tabele" / "KLIENT.DBF", {{{"NAZWA_SKR", "ABC"}}});
        EXPECT_EQ(Kontrahent::grupaVAT(std::string("ABC")), SPACE(25));
        // Put back inside the block, before the temporary root is destroyed, so the last question
        // is asked under the first root with the second one's answer also cached.
        jx::ZmiennePubliczne::ustaw("KatalogKorzenia", korzen);
        jx::ZmiennePubliczne::ustaw("KatalogDanych", dane);
        EXPECT_EQ(Kontrahent::grupaVAT(std::string("ABC")), "T");
    }
}

TEST_F(Podmioty, CopiesThePartiesOfOneDocumentToAnother)
{
    // Source and target documents lie in different yearly tables, so the copy has to work with two
    // OBROTYP files.
    for (int rok : {2024, 2025})
        ASSERT_TRUE(utworz("OBROTYP", rok));
    const jx::Data dzien = jx::Data::zIso("2024-03-05");
    const auto party = [&](const char* skrot, const char* rola, double udzial) {
        return WierszTabeli{{"ROK", 2024},        {"SYMBOL", "FV "},    {"MIESIAC", 3},     {"NUMER", 7},
                            {"NAZWA_SKR", skrot}, {"ROLA", rola},       {"UDZIAL", udzial}, {"DATA_DOK", dzien},
                            {"NAZWA_PEL", skrot}, {"ADRES", "ul. A 1"}, {"KOD", "00-950"},  {"MIASTO", "Warszawa"},
                            {"NIP_KOD", "PL"},    {"NIP", "123"},       {"KRAJ", "Polska"}, {"ID_WEW", "W-1"}};
    };
    // The fourth row differs from the others only by document number 8, so it must stay behind
    // when document 7 is copied.
    dopiszDo(plik("OBROTYP", 2024),
             {party("A", "Odbiorca", 50),
              party("B", "Płatnik", 30),
              party("C", "Inny", 20),
              {{"ROK", 2024}, {"SYMBOL", "FV "}, {"MIESIAC", 3}, {"NUMER", 8}, {"NAZWA_SKR", "D"}}});
    const int obszar = otworzNa(plik("OBROTYP", 2024).string(), 4);

    // Each key is year, symbol, month and number. The symbol is passed as "FV" although the rows
    // were written with "FV ", so the match must not depend on the trailing blank.
    EXPECT_TRUE(Kontrahent::skopiujPodmiotyDoDokumentuMagazynowego({2024, "FV", 3, 7}, {2025, "FS", 1, 2}));
    EXPECT_EQ(jx::SELECT(), obszar);
    const auto wiersze2025 = wiersze(plik("OBROTYP", 2025));
    ASSERT_EQ(wiersze2025.size(), 3u);
    const char* skroty[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& w = wiersze2025[i];
        EXPECT_EQ(w.at("ROK"), "2025");
        EXPECT_EQ(w.at("SYMBOL"), "FS");
        EXPECT_EQ(w.at("MIESIAC"), "1");
        EXPECT_EQ(w.at("NUMER"), "2");
        EXPECT_EQ(w.at("NAZWA_SKR"), skroty[i]);
        EXPECT_EQ(w.at("NAZWA_PEL"), skroty[i]);
        // The date stays that of the source row; only the four key fields are replaced by the
        // target's.
        EXPECT_EQ(w.at("DATA_DOK"), Wartosc(dzien).opis());
        EXPECT_EQ(w.at("MIASTO"), "Warszawa");
        EXPECT_EQ(w.at("ID_WEW"), "") << "the internal identifier is not copied";
    }
    EXPECT_EQ(wiersze2025[1].at("ROLA"), "Płatnik");
    EXPECT_EQ(wiersze2025[1].at("UDZIAL"), "30");

    // A document without parties adds nothing; nor does copying change the source.
    EXPECT_TRUE(Kontrahent::skopiujPodmiotyDoDokumentuMagazynowego({2024, "FV", 3, 99}, {2025, "FS", 1, 3}));
    EXPECT_EQ(wiersze(plik("OBROTYP", 2025)).size(), 3u);
    EXPECT_EQ(wiersze(plik("OBROTYP", 2024)).size(), 4u);
    // Copying onto the same document appends each party once.
    EXPECT_TRUE(Kontrahent::skopiujPodmiotyDoDokumentuMagazynowego({2024, "FV", 3, 7}, {2024, "FV", 3, 7}));
    // Four rows plus three copies make seven. The copies carry the very key being searched for, so
    // reading the table while appending to it must not pick them up again.
    EXPECT_EQ(wiersze(plik("OBROTYP", 2024)).size(), 7u);
}

// Parties copied by a run killed at any step (the marker, each party appended, each written)
// are all taken back by the next start, which says how many; copied again they stand once each.
TEST_F(Podmioty, PartiesCopiedByAKilledRunAreTakenBackWholeByTheNextStart)
{
    for (int rok : {2024, 2025}) {
        ASSERT_TRUE(utworz("OBROTYP", rok));
        // The company the copy's marker proves.
        ASSERT_TRUE(utworz("FIRMA", rok));
        dopiszDo(plik("FIRMA", rok), {{{"NIP", "1234563218"}}});
    }
    std::vector<WierszTabeli> strony;
    for (const char* skrot : {"A", "B", "C"})
        strony.push_back({{"ROK", 2024}, {"SYMBOL", "FV "}, {"MIESIAC", 3}, {"NUMER", 7}, {"NAZWA_SKR", skrot}});
    dopiszDo(plik("OBROTYP", 2024), strony);
    jx::SekcjaSieciowa::ustawKatalog(plik("OBROTYP", 2024).parent_path().parent_path().string());
    // A failed ASSERT returns from the test at once; the destructor resets the section's directory
    // on that path as well, so later tests do not inherit it.
    struct Powrot {
        ~Powrot() { jx::SekcjaSieciowa::ustawKatalog(""); }
    } powrot;
    const Kontrahent::KluczDokumentu zrodlo{2024, "FV", 3, 7}, cel{2025, "FS", 1, 2};
    // Installs itself as the conversation partner for as long as it lives and keeps the text of
    // each message. One is made per pass of the loop, after the child has ended, so each pass
    // starts with an empty list.
    struct Nagrywacz : jx::Rozmowca {
        Nagrywacz() { jx::ustawRozmowce(this); }
        ~Nagrywacz() override { jx::ustawRozmowce(nullptr); }
        jx::Odpowiedz pokaz(const jx::Komunikat& k) override
        {
            teksty.push_back(k.tekst);
            return {};
        }
        std::vector<std::string> teksty;
    };
    // Killed before its last party was written: all taken back; killed after it, before the
    // marker went: the parties stand whole.
    for (int zabij = 1; zabij <= 1 + 2 * 3; ++zabij) {
        SCOPED_TRACE("zabity w kroku " + std::to_string(zabij));
        // A forked child shares the parent's open file descriptors. With the pool closed first,
        // the child opens the tables itself and the parent later reads them afresh from disk.
        jx::PULAZBIOROW().zamknijWszystkie();
        const pid_t dziecko = ::fork();
        if (dziecko == 0) {
            int kroki = 0;
            // Set in the child only, so the counter and the kill never act in the test's own
            // process.
            jx::ZnacznikZmiany::ustawPunktKontrolny([&] {
                // SIGKILL cannot be caught: no destructor or exit handler runs, which leaves the
                // files as a sudden end of the program would.
                if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
            });
            try { // an error ends the child here, never in the test's own code
                Kontrahent::skopiujPodmiotyDoDokumentuMagazynowego(zrodlo, cel);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(dziecko, &status, 0);
        // A child that finishes the copy or meets an error leaves through _exit and fails here, so
        // the loop also proves that the copy passes at least seven checkpoints.
        ASSERT_TRUE(WIFSIGNALED(status));
        Nagrywacz start;
        // Plays the part of the next program start, in the parent process.
        EXPECT_TRUE(jx::podstawy::DopisanieWierszyDokumentu::dokonczPrzerwane());
        // The table's own word on a row appended but never committed (cut at its open) is the
        // table layer's; the parties' take-back is told apart.
        std::erase_if(start.teksty, [](const std::string& t) {
            return t.rfind("Tabela \"OBROTYP.DBF\": wiersz", 0) == 0 && t.find("przed przerwaniem pracy") != std::string::npos;
        });
        // Each party written is taken back; one appended blank stands deleted already.
        const int dopisanych = (zabij - 1) / 2;
        // The division gives 0 for steps 1 and 2, 1 for steps 3 and 4, and 2 for steps 5 and 6. At
        // step 7 all three parties are written, so nothing is reported and they stay; exactly
        // three rows also means that the earlier passes left none behind.
        if (zabij == 1 + 2 * 3) {
            EXPECT_TRUE(start.teksty.empty());
            EXPECT_EQ(wiersze(plik("OBROTYP", 2025)).size(), 3u);
            break;
        }
        if (dopisanych == 0) {
            EXPECT_TRUE(start.teksty.empty()) << (start.teksty.empty() ? "" : start.teksty[0]);
        } else {
            ASSERT_EQ(start.teksty.size(), 1u);
            EXPECT_EQ(start.teksty[0].rfind("Wycofano przerwane dopisywanie dalszych podmiotów dokumentu FS ", 0), 0u);
            EXPECT_NE(start.teksty[0].find(": usunięto " + std::to_string(dopisanych) + " z 3 dalszych podmiotów."),
                      std::string::npos)
                << start.teksty[0];
        }
        // The table must show no rows after each take-back, since the next pass copies the same
        // document into it again.
        EXPECT_TRUE(wiersze(plik("OBROTYP", 2025)).empty());
    }
}

TEST_F(Podmioty, InsertsTheRegistersFurtherPartiesIntoTheCurrentDocument)
{
    ASSERT_TRUE(utworz("OBROTYP", 2024));
    ASSERT_TRUE(utworz("KLIENTP"));
    // NAZWA_SKRF names the counterparty the row belongs to and NAZWA_SKR the further party itself.
    // The row of INNY lies between the two of ABC, so the selection has to skip it and go on.
    dopiszDo(plik("KLIENTP"), {{{"NAZWA_SKRF", "ABC"},
                                {"NAZWA_SKR", "XYZ"},
                                {"ROLA", "Odbiorca"},
                                {"UDZIAL", 60.0},
                                {"NAZWA_PEL", "XYZ S.A."},
                                {"KRAJ", "Niemcy"},
                                {"NIP_KOD", "DE"},
                                {"NIP", "987"},
                                {"ID_WEW", "K-7"}},
                               {{"NAZWA_SKRF", "INNY"}, {"NAZWA_SKR", "QQQ"}},
                               {{"NAZWA_SKRF", "ABC"}, {"NAZWA_SKR", "QWE"}, {"ROLA", "Płatnik"}, {"UDZIAL", 40.0}}});
    ASSERT_TRUE(utworz("OBROTYD", 2024));
    dopiszDo(plik("OBROTYD", 2024),
             {{{"ROK", 2024}, {"SYMBOL", "FV "}, {"MIESIAC", 3}, {"NUMER", 12}, {"NAZWA_SKR", "ABC"}}});
    const int obszar = otworzNa(plik("OBROTYD", 2024).string(), 1);

    // Without arguments both the document key and the counterparty ABC come from the current
    // OBROTYD row; the area and the record must be the same afterwards.
    EXPECT_TRUE(Kontrahent::wstawPodmiotyDoDokumentuMagazynowego());
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_EQ(jx::biezacyObszar().numerRekordu(), 1u);
    auto w = wiersze(plik("OBROTYP", 2024));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].at("SYMBOL"), "FV");
    EXPECT_EQ(w[0].at("NUMER"), "12");
    EXPECT_EQ(w[0].at("NAZWA_SKR"), "XYZ");
    EXPECT_EQ(w[0].at("ROLA"), "Odbiorca");
    EXPECT_EQ(w[0].at("UDZIAL"), "60");
    EXPECT_EQ(w[0].at("NAZWA_PEL"), "XYZ S.A.");
    EXPECT_EQ(w[0].at("NIP_KOD"), "DE");
    // Here the internal identifier is carried over from the register, unlike in a copy between
    // documents.
    EXPECT_EQ(w[0].at("ID_WEW"), "K-7");
    // Neither the document row nor the register rows were given a date, and an empty one is
    // expected.
    EXPECT_EQ(w[0].at("DATA_DOK"), Wartosc(jx::Data()).opis());
    EXPECT_EQ(w[1].at("NAZWA_SKR"), "QWE");

    // Given arguments win over the row; a counterparty without further parties adds none.
    EXPECT_TRUE(Kontrahent::wstawPodmiotyDoDokumentuMagazynowego(std::string("ABC"), 2024, std::string("PA "), 4, 1));
    EXPECT_TRUE(Kontrahent::wstawPodmiotyDoDokumentuMagazynowego(std::string("BRAK")));
    w = wiersze(plik("OBROTYP", 2024));
    // Two rows from the first call, two for the PA document and none for BRAK. Index 3 is thus the
    // second party of the PA document.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[3].at("SYMBOL"), "PA");
    EXPECT_EQ(w[3].at("MIESIAC"), "4");
}

TEST_F(Podmioty, AFailedOpenOfThePartyTableIsReported)
{
    ASSERT_TRUE(utworz("KLIENTP"));
    // With a party waiting to be appended, the false result comes from the table that cannot be
    // opened; an empty selection returns true, as BRAK does in the test above.
    dopiszDo(plik("KLIENTP"), {{{"NAZWA_SKRF", "ABC"}, {"NAZWA_SKR", "XYZ"}}});
    jx::testy::SkryptowanyRozmowca rozmowca;
    // The expected message is scripted before the call. No OBROTYP was made for 2030, so opening
    // it fails.
    rozmowca.oczekujNiepowodzenia(
        "Nie można dopisać dalszych podmiotów dokumentu: nie udało się otworzyć tabeli OBROTYP roku 2030.");
    EXPECT_FALSE(Kontrahent::wstawPodmiotyDoDokumentuMagazynowego(std::string("ABC"), 2030, std::string("FV "), 1, 1));
}

TEST_F(Podmioty, ByName)
{
    // The registry finds the class by name only after this registration.
    jx::podstawy::zarejestrujKlasyKontrahentow();
    kartoteka({{{"NAZWA_SKR", "ABC"}, {"GRUPA_VAT", "T"}}});
    auto& rejestr = jx::RejestrKlas::instancja();
    const auto wywolaj = [&](const char* metoda, std::vector<Wartosc> argumenty) {
        return rejestr.wywolaj("Kontrahent", metoda, argumenty);
    };
    EXPECT_EQ(wywolaj("czySprawdzacCzyCzynnyPodatnikVAT", {"Sąd Okręgowy"}), Wartosc(false));
    EXPECT_EQ(wywolaj("grupaVAT", {"ABC"}), Wartosc("T"));
    // The absent value returned on clearing arrives as an empty Wartosc.
    EXPECT_EQ(wywolaj("grupaVAT", {"ABC", true}), Wartosc());
    EXPECT_EQ(wywolaj("jednostkaSamorzaduTerytorialnego", {"ABC"}), Wartosc(" "));
    ASSERT_TRUE(utworz("OBROTYP", 2024));
    // The key fields are passed flat, four for the source and four for the target. By name the
    // copy gives an empty value rather than its bool, while the insertion below gives an object.
    EXPECT_EQ(wywolaj("skopiujPodmiotyDoDokumentuMagazynowego", {2024, "FV ", 1, 1, 2024, "FS ", 1, 2}), Wartosc());
    EXPECT_TRUE(wywolaj("wstawPodmiotyDoDokumentuMagazynowego", {"ABC", 2024, "FV ", 1, 1}).jestObiektem());
    // The number 5 stands where the source symbol should be a text, and the call by name must
    // throw rather than convert it.
    EXPECT_THROW(wywolaj("skopiujPodmiotyDoDokumentuMagazynowego", {2024, 5, 1, 1, 2024, "FS ", 1, 2}),
                 jx::BladWykonania);
}

} // namespace testy_podmioty_kontrahenta
