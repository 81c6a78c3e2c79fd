#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "SkryptowanyRozmowca.h"
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Tekst.h"
#include "Trwalosc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace testy_tabela_dbf {

using namespace jx;
using jx::testy::TymczasowyKorzen;
using jx::testy::Zamykanie;

namespace fs = std::filesystem;

namespace {

fs::path nowaTabela(const TymczasowyKorzen& k, const std::string& nazwa = "TEST.DBF",
                    const std::vector<PoleTabeli>& pola = testy::polaWszystkichTypow())
{
    const fs::path p = k.korzen / "2024" / nazwa;
    TabelaDbf::utworz(p, pola);
    return p;
}

} // namespace

TEST(TabelaDbf, ValuesOfEveryTypeSurviveWriteAndReopen)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    struct Przypadek {
        const char* pole;
        Wartosc zapisana;
        Wartosc odczytana;
    };
    const Przypadek przypadki[] = {
        {"NAZWA", Wartosc("Zażółć gęślą jaźń"), Wartosc("Zażółć gęślą jaźń   ")},
        {"NAZWA", Wartosc("ŁÓDŹ Śródmieście ąęćńóśźżł X"), Wartosc("ŁÓDŹ Śródmieście ąęć")}, // cut to 20 characters
        {"KWOTA", Wartosc(-1234.565), Wartosc(-1234.57)},
        {"KWOTA", Wartosc(0.0), Wartosc(0.0)},
        {"DATA", Wartosc(Data(2024, 2, 29)), Wartosc(Data(2024, 2, 29))},
        {"DATA", Wartosc(Data()), Wartosc(Data())},
        {"JEST", Wartosc(true), Wartosc(true)},
        {"OPIS", Wartosc("Pierwsza linia\r\nDruga: źdźbło"), Wartosc("Pierwsza linia\r\nDruga: źdźbło")},
        {"OPIS", Wartosc(std::string(1500, 'x') + "ą"), Wartosc(std::string(1500, 'x') + "ą")},
        {"ILE", Wartosc(-2147483648.0), Wartosc(-2147483648.0)},
        {"WSP", Wartosc(1.2345), Wartosc(1.235)},
    };
    for (const auto& c : przypadki) {
        const int n = PULAZBIOROW().otworz(p);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
        o.dopisz();
        o.ustawPole(c.pole, c.zapisana);
        o.odblokujRekordy();
        const std::uint32_t numer = o.numerRekordu();
        PULAZBIOROW().zamknij(n);

        const int m = PULAZBIOROW().otworz(p);
        ObszarRoboczy& r = *PULAZBIOROW().obszar(m);
        r.idzDo(numer);
        EXPECT_TRUE(rowne(r.pole(c.pole), c.odczytana, true)) << c.pole << ": " << r.pole(c.pole).opis();
        PULAZBIOROW().zamknij(m);
    }
}

// A character the table's code page cannot hold is refused naming it, the field and the table,
// never written as "?"; the record keeps what it had. A code page that has it takes it.
TEST(TabelaDbf, CharacterTheCodePageLacksIsRefusedNamingItAndTheField)
{
    TymczasowyKorzen k;
    Zamykanie z;
    struct Przypadek {
        const char* strona;
        std::uint8_t bajtJezyka;
        const char* pole;
        const char* tekst;
        const char* blad; // empty: written and read back as it was
    };
    const Przypadek przypadki[] = {
        {"CP852", 0x64, "NAZWA_PEL", "Firma 5€ sp. z o.o.",
         "Znak „€” nie może być zapisany w polu NAZWA_PEL tabeli ODBIORCA."},
        {"CP852", 0x64, "UWAGI", "Cena ☺", "Znak „☺” nie może być zapisany w polu UWAGI tabeli ODBIORCA."},
        {"CP852", 0x64, "NAZWA_PEL", "Firma\u202Eabc",
         "Znak „<U+202E>” nie może być zapisany w polu NAZWA_PEL tabeli ODBIORCA."},
        {"CP852", 0x64, "NAZWA_PEL", "Zażółć gęślą jaźń", ""},
        {"CP1250", 0xC8, "NAZWA_PEL", "Firma 5€ sp. z o.o.", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.strona) + " " + p.tekst);
        const fs::path plik = k.korzen / "ODBIORCA.DBF";
        std::error_code e;
        fs::remove(plik, e);
        fs::remove(k.korzen / "ODBIORCA.DBT", e);
        TabelaDbf::utworz(plik, {{"NAZWA_PEL", 'C', 40, 0}, {"UWAGI", 'M', 10, 0}},
                          *KodowanieZnakow::dlaBajtuJezyka(p.bajtJezyka));
        const int n = PULAZBIOROW().otworz(plik);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
        o.dopisz();
        o.ustawPole(p.pole, Wartosc("przed"));
        if (*p.blad) {
            try {
                o.ustawPole(p.pole, Wartosc(p.tekst));
                ADD_FAILURE() << "written";
            } catch (const BladWykonania& b) {
                EXPECT_EQ(b.tekst(), p.blad);
            }
            EXPECT_EQ(TRIM(o.pole(p.pole).tekst()), "przed");
        } else {
            o.ustawPole(p.pole, Wartosc(p.tekst));
            o.odblokujRekordy();
            o.pomin(0);
            EXPECT_EQ(TRIM(o.pole(p.pole).tekst()), p.tekst);
        }
        PULAZBIOROW().zamknij(n);
    }
}

TEST(TabelaDbf, WritesNeedTheRecordLock)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    o.dopisz();
    o.ustawPole("NAZWA", Wartosc("pierwszy"));
    o.odblokujRekordy();
    EXPECT_THROW(o.ustawPole("NAZWA", Wartosc("bez blokady")), BladWykonania);
    ASSERT_TRUE(o.zablokujRekord());
    o.ustawPole("NAZWA", Wartosc("z blokadą"));
    o.odblokujRekordy();
    o.pomin(0);
    EXPECT_EQ(o.pole("NAZWA").tekst(), PADR("z blokadą", 20));
}

TEST(TabelaDbf, ValueThatDoesNotFitIsRefusedAndTheRecordKept)
{
    TymczasowyKorzen k;
    Zamykanie z;
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(nowaTabela(k)));
    o.dopisz();
    o.ustawPole("KWOTA", Wartosc(12.5));
    struct Przypadek {
        const char* pole;
        Wartosc wartosc;
    };
    const Przypadek zle[] = {
        {"KWOTA", Wartosc(1e12)},        // 13 digits with the decimals in 12 places
        {"KWOTA", Wartosc("12")},        // text into a number
        {"NAZWA", Wartosc(12.0)},        // number into a text
        {"ILE", Wartosc(4294967296.0)},  // past a 32-bit integer
        {"DATA", Wartosc("2024-01-01")}, // text into a date
        {"BRAK", Wartosc(1.0)},          // no such field
    };
    for (const auto& c : zle) {
        EXPECT_THROW(o.ustawPole(c.pole, c.wartosc), BladWykonania) << c.pole;
    }
    EXPECT_EQ(o.pole("KWOTA").liczba(), 12.5);
}

TEST(TabelaDbf, TheSystemsReasonIsToldInPolish)
{
    // A file where the year's folder should be: the user reads why in Polish words, never the
    // system library's English ("Not a directory").
    TymczasowyKorzen k;
    const fs::path plik = k.korzen / "2023";
    { std::ofstream(plik) << "x"; }
    try {
        TabelaDbf::utworz(plik / "TEST.DBF", testy::polaWszystkichTypow());
        ADD_FAILURE() << "utworzono tabelę pod plikiem";
    } catch (const BladWykonania& b) {
        EXPECT_NE(b.tekst().find("część ścieżki nie jest folderem"), std::string::npos) << b.tekst();
        EXPECT_EQ(b.tekst().find("directory"), std::string::npos) << b.tekst();
    }
}

TEST(ObszarRoboczy, MovementPassesOverDeletedRecords)
{
    TymczasowyKorzen k;
    Zamykanie z;
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(nowaTabela(k)));
    for (int i = 1; i <= 5; ++i) {
        o.dopisz();
        o.ustawPole("ILE", Wartosc(i));
        if (i == 1 || i == 3 || i == 5) o.usun();
        o.odblokujRekordy();
    }
    // Live: 2 and 4.
    o.naPoczatek();
    EXPECT_EQ(o.numerRekordu(), 2u);
    o.pomin();
    EXPECT_EQ(o.numerRekordu(), 4u);
    o.pomin();
    EXPECT_TRUE(o.eof());
    EXPECT_EQ(o.numerRekordu(), 6u);
    EXPECT_EQ(o.pole("ILE").liczba(), 0.0); // blank at EOF
    o.pomin(-1);
    EXPECT_EQ(o.numerRekordu(), 4u);
    o.pomin(-1);
    EXPECT_EQ(o.numerRekordu(), 2u);
    o.pomin(-1);
    EXPECT_TRUE(o.bof());
    EXPECT_EQ(o.numerRekordu(), 2u);
    o.naKoniec();
    EXPECT_EQ(o.numerRekordu(), 4u);
    o.idzDo(3); // GOTO reaches a deleted record
    EXPECT_TRUE(o.usuniety());
    o.idzDo(99);
    EXPECT_TRUE(o.eof());
    EXPECT_EQ(o.liczbaRekordow(), 5u);
    EXPECT_EQ(o.liczbaZywychRekordow(), 2u);
}

// A numeric field left blank (a new row never given the value, a row written with none, the
// blank row past the end) is 0 by the file format: the reader an amount uses reads it so.
TEST(ObszarRoboczy, ABlankNumericFieldIsReadAs0ByAnAmount)
{
    TymczasowyKorzen k;
    Zamykanie z;
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(nowaTabela(k)));
    o.dopisz(); // ILE never set
    o.odblokujRekordy();
    o.dopisz();
    o.ustawPole("ILE", Wartosc());
    o.odblokujRekordy();
    for (std::uint32_t r : {1u, 2u, 3u}) { // 3: past the end
        SCOPED_TRACE(r);
        o.idzDo(r);
        EXPECT_EQ(o.pole("ILE").jakoLiczba(), 0.0);
    }
}

TEST(ObszarRoboczy, EmptyTableIsAtEofAndBof)
{
    TymczasowyKorzen k;
    Zamykanie z;
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(nowaTabela(k)));
    o.naPoczatek();
    EXPECT_TRUE(o.eof());
    EXPECT_TRUE(o.bof());
    EXPECT_FALSE(o.zablokujRekord());
    EXPECT_EQ(o.pole("NAZWA").tekst(), std::string(20, ' '));
}

TEST(ObszarRoboczy, TwoAreasOfOneFileExcludeEachOthersLocks)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    ObszarRoboczy& a = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    a.dopisz();
    a.odblokujRekordy();
    ObszarRoboczy& b = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    b.naPoczatek();
    a.naPoczatek();
    ASSERT_TRUE(a.zablokujRekord());
    EXPECT_FALSE(b.zablokujRekord());
    EXPECT_FALSE(b.zablokujPlik(false));
    a.ustawPole("NAZWA", Wartosc("z obszaru A"));
    a.odblokujRekordy();
    ASSERT_TRUE(b.zablokujRekord()); // re-read under the lock: sees A's write
    EXPECT_EQ(RTRIM(b.pole("NAZWA").tekst()), "z obszaru A");
    b.odblokujRekordy();
}

// A look at a table file proves its rows unchanged only while no program changed one: the same
// look again when nothing was written, another after any write (this program's, none at all while
// it waits in the record journal; an append; another program's bytes in place).
TEST(TabelaDbf, ALookProvesTheRowsUnchangedOnlyWhileNoProgramWroteOne)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    const auto wiersz = [&](std::uint32_t numer, const char* nazwa) {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
        if (numer == 0)
            o.dopisz();
        else {
            o.idzDo(numer);
            ASSERT_TRUE(o.zablokujRekord());
        }
        o.ustawPole("NAZWA", Wartosc(nazwa));
        o.odblokujRekordy();
    };
    for (const char* n : {"a", "b", "c"})
        wiersz(0, n);
    PULAZBIOROW().zamknijWszystkie();
    const auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    // Past the file system's timestamp step since the last write.
    const auto spokojny = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return t->dowodOdczytu();
    };
    const auto d = spokojny();
    ASSERT_TRUE(d);
    EXPECT_EQ(t->dowodOdczytu(), d) << "nothing written";

    struct Przypadek {
        const char* opis;
        std::function<void()> zmiana;
    };
    const Przypadek przypadki[] = {
        {"this program's write",
         [&] {
             wiersz(2, "B");
             EXPECT_FALSE(t->dowodOdczytu()) << "while it waits in the journal";
             PULAZBIOROW().zamknijWszystkie();
             utrwalZapisaneTabele(); // the action's end: in place
         }},
        {"an append",
         [&] {
             wiersz(0, "d");
             PULAZBIOROW().zamknijWszystkie();
             utrwalZapisaneTabele();
         }},
        {"another program's bytes in place", [&] { testy::zepsujPole(p, 1, "NAZWA", "A"); }},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const auto przed = spokojny();
        ASSERT_TRUE(przed);
        ASSERT_NO_FATAL_FAILURE(c.zmiana());
        EXPECT_NE(t->dowodOdczytu(), przed);
        EXPECT_NE(spokojny(), przed);
    }
}

TEST(ObszarRoboczy, PendingWriteReachesTheFileWhenTheAreaCloses)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    ASSERT_GT(OTWORZZBIOR(p.string()), 0);
    RECAPPEND(true);
    biezacyObszar().ustawPole("NAZWA", Wartosc("bez RECUNLOCK"));
    ZAMKNIJZBIOR(); // closing ends the new row's lock and keeps its values
    ASSERT_GT(OTWORZZBIOR(p.string()), 0);
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA").tekst()), "bez RECUNLOCK");
    EXPECT_TRUE(RECLOCK()); // the lock really ended
    ZAMKNIJZBIOR();
}

// A change refused half-way is dropped whole: the record reads and is written as it was before
// the first field was set, and a record without changes is left as it is.
TEST(ObszarRoboczy, DroppedChangesAreNeverWritten)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    ASSERT_GT(OTWORZZBIOR(p.string()), 0);
    RECAPPEND(true);
    biezacyObszar().ustawPole("NAZWA", Wartosc("przed"));
    biezacyObszar().ustawPole("KWOTA", Wartosc(12.5));
    RECUNLOCK();
    biezacyObszar().porzucZmiany(); // nothing pending
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA").tekst()), "przed");

    FORCERECLOCK();
    biezacyObszar().ustawPole("NAZWA", Wartosc("w polowie"));
    EXPECT_THROW(biezacyObszar().ustawPole("KWOTA", Wartosc(1e12)), BladWykonania);
    biezacyObszar().porzucZmiany();
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA").tekst()), "przed");
    RECUNLOCK();
    ZAMKNIJZBIOR();
    ASSERT_GT(OTWORZZBIOR(p.string()), 0);
    EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWA").tekst()), "przed");
    EXPECT_EQ(biezacyObszar().pole("KWOTA").liczba(), 12.5);
    ZAMKNIJZBIOR();
}

TEST(Zbiory, OpenFailureGivesMinusOneAndSelectsNothing)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    const int a = OTWORZZBIOR(p.string());
    ASSERT_GT(a, 0);
    EXPECT_EQ(OTWORZZBIOR("NIEMA", Wartosc(), false), -1);
    EXPECT_EQ(SELECT(), 0);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można otworzyć zbioru NIEMA.\nNie odnaleziono pliku bazy danych \"" +
                               (k.korzen / "2024" / "NIEMA.DBF").string() + "\".");
        EXPECT_EQ(OTWORZZBIOR("NIEMA"), -1);
    }
    EXPECT_EQ(PULAZBIOROW().obszar(a)->alias(), "TEST");
}

TEST(Zbiory, TableByNameIsFoundWhateverTheCaseAndPath)
{
    TymczasowyKorzen k;
    Zamykanie z;
    nowaTabela(k, "firma.dbf");
    struct Przypadek {
        std::string tekst;
    };
    const Przypadek przypadki[] = {
        {"FIRMA"}, {"firma"}, {k.korzen.string() + "\\2024\\FIRMA"}, {k.korzen.string() + "/2024//Firma.DBF"}};
    for (const auto& c : przypadki) {
        const int n = OTWORZZBIOR(c.tekst, Wartosc(), false);
        EXPECT_GT(n, 0) << c.tekst;
        ZAMKNIJZBIOR();
    }
}

TEST(Zbiory, ScopeGuardAndContextSelectTheAreaAgain)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k, "WSPOLNIK.DBF");
    nowaTabela(k, "FIRMA.DBF");
    const int a = OTWORZZBIOR("WSPOLNIK");
    try {
        ZachowanieObszaru zachowanie;
        OTWORZZBIOR("FIRMA");
        EXPECT_NE(SELECT(), a);
        throw BladWykonania("przerwanie");
    } catch (const BladWykonania&) {
    }
    EXPECT_EQ(SELECT(), a);
    {
        KontekstZbioru kontekst;
        ASSERT_TRUE(kontekst.otworz("FIRMA", Wartosc(1), 2024));
        EXPECT_NE(SELECT(), a);
    }
    EXPECT_EQ(SELECT(), a);
    KontekstZbioru kontekst;
    EXPECT_FALSE(kontekst.otworz("BRAKTABELI"));
    EXPECT_EQ(SELECT(), a);
}

TEST(Zbiory, CopyRecordAppendsALockedCopyWithoutTheExcludedFields)
{
    TymczasowyKorzen k;
    Zamykanie z;
    nowaTabela(k, "ZRODLO.DBF");
    nowaTabela(k, "CEL.DBF", {{"NAZWA", 'C', 30, 0}, {"KWOTA", 'N', 8, 2}, {"OPIS", 'M', 10, 0}, {"INNE", 'C', 3, 0}});
    const int zrodlo = OTWORZZBIOR("ZRODLO");
    RECAPPEND(true);
    biezacyObszar().ustawPole("NAZWA", Wartosc("Wpis źródłowy"));
    biezacyObszar().ustawPole("KWOTA", Wartosc(12.34));
    biezacyObszar().ustawPole("OPIS", Wartosc("notatka"));
    RECUNLOCK();
    const int cel = OTWORZZBIOR("CEL");
    DBSELECTAREA(zrodlo);
    ASSERT_TRUE(COPYRECORD(zrodlo, cel, Wartosc(), {"OPIS"}, false));
    EXPECT_EQ(SELECT(), zrodlo);
    ObszarRoboczy& c = *PULAZBIOROW().obszar(cel);
    EXPECT_EQ(c.numerRekordu(), 1u);
    EXPECT_TRUE(c.maBlokadeRekordu());
    EXPECT_EQ(RTRIM(c.pole("NAZWA").tekst()), "Wpis źródłowy");
    EXPECT_EQ(c.pole("KWOTA").liczba(), 12.34);
    EXPECT_EQ(c.pole("OPIS").tekst(), "");
    XDLCOPYRECORD(zrodlo, cel); // into the current (locked) row
    EXPECT_EQ(c.pole("OPIS").tekst(), "notatka");
}

TEST(Zbiory, DeleteTakesTheLockItselfAndRefusesARowLockedElsewhere)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k);
    const int a = OTWORZZBIOR("TEST");
    RECAPPEND();
    RECAPPEND(); // row 2 stays locked in area a
    const int b = OTWORZZBIOR("TEST");
    biezacyObszar().idzDo(1);
    EXPECT_TRUE(USUNREKORD());
    EXPECT_TRUE(RECLOCK()); // the delete released the lock it took
    RECUNLOCK();
    biezacyObszar().idzDo(2);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można usunąć rekordu, ponieważ jest on używany przez innego użytkownika.");
        EXPECT_FALSE(USUNREKORD());
    }
    DBSELECTAREA(a);
    EXPECT_TRUE(USUNREKORD()); // the holder deletes its own locked row
    DBSELECTAREA(b);
    biezacyObszar().naPoczatek();
    EXPECT_TRUE(biezacyObszar().eof());
}

TEST(Zbiory, SingleTablesOpenFromTabeleAndYearTablesFromTheYear)
{
    TymczasowyKorzen k;
    Zamykanie z;
    XDLREGISTERCREATELAZY("KONTROLA"); // any catalogue entry; single ones go to Tabele
    const OpisTabeli* rok = nullptr;
    for (const auto& t : Katalog::tabele())
        if (t.pojedyncza) rok = &t;
    if (!rok) GTEST_SKIP() << "no single table in the catalogue";
    TabelaDbf::utworz(k.korzen / "Tabele" / (rok->nazwa + ".DBF"), rok->pola);
    EXPECT_GT(OTWORZZBIOR(rok->nazwa), 0);
    EXPECT_EQ(sciezkaTabeli("FIRMA", 2023), k.korzen / "2023" / "FIRMA.DBF");
    EXPECT_EQ(sciezkaTabeli(rok->nazwa, 2023), k.korzen / "Tabele" / (rok->nazwa + ".DBF"));
}

TEST(ObszarRoboczy, FailedLastWriteIsReportedWhenAllTablesClose)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k, "PELNY.DBF", {{"NR", 'N', 5, 0}});
    const int pierwszy = PULAZBIOROW().otworz(p);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(pierwszy);
    o.dopisz();
    o.ustawPole("NR", Wartosc(7));
    PULAZBIOROW().otworz(p);
    // A pending write whose lock is gone cannot reach the file: closing must say so.
    o.tabela().odblokujWszystko(&o);
    EXPECT_THROW(PULAZBIOROW().zamknijWszystkie(), BladWykonania);
    EXPECT_TRUE(PULAZBIOROW().otwarte().empty()); // every area is closed all the same
}

namespace {

// An order that walks the records backwards, as an index could.
class OdKonca : public PorzadekRekordow {
public:
    std::uint32_t pierwszy(ObszarRoboczy& o) override { return o.tabela().liczbaRekordow(); }
    std::uint32_t ostatni(ObszarRoboczy&) override { return 1; }
    std::uint32_t nastepny(ObszarRoboczy&, std::uint32_t n) override { return n - 1; }
    std::uint32_t poprzedni(ObszarRoboczy& o, std::uint32_t n) override
    {
        return n < o.tabela().liczbaRekordow() ? n + 1 : 0;
    }
};

struct Zapis {
    std::uint32_t numer;
    std::string przed, po;
};

class Dziennik : public ObserwatorObszaru {
public:
    void poZapisieRekordu(ObszarRoboczy&, std::uint32_t numer, std::span<const char> przed,
                          std::span<const char> po) override
    {
        zapisy.push_back({numer, std::string(przed.begin(), przed.end()), std::string(po.begin(), po.end())});
    }
    void przedZamknieciem(ObszarRoboczy&) override { ++zamkniecia; }
    std::vector<Zapis> zapisy;
    int zamkniecia = 0;
};

} // namespace

TEST(ObszarRoboczy, MovementFollowsAnInstalledOrderAndPassesOverDeletedRecords)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k, "PORZADEK.DBF", {{"NR", 'N', 5, 0}});
    ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(p));
    for (int i = 1; i <= 4; ++i) {
        o.dopisz();
        o.ustawPole("NR", Wartosc(i));
        if (i == 3) o.usun();
    }
    o.odblokujRekordy();
    o.ustawPorzadek(std::make_unique<OdKonca>());
    std::vector<int> kolejnosc;
    for (o.naPoczatek(); !o.eof(); o.pomin())
        kolejnosc.push_back(static_cast<int>(o.pole("NR").liczba()));
    EXPECT_EQ(kolejnosc, (std::vector<int>{4, 2, 1}));
    o.naKoniec();
    EXPECT_EQ(o.pole("NR").liczba(), 1);
    o.pomin(-1);
    EXPECT_EQ(o.pole("NR").liczba(), 2);
    o.ustawPorzadek(nullptr);
    o.naPoczatek();
    EXPECT_EQ(o.pole("NR").liczba(), 1);
}

TEST(ObszarRoboczy, ObserversSeeEachWriteWithTheBytesBeforeAndAfter)
{
    TymczasowyKorzen k;
    Zamykanie z;
    const fs::path p = nowaTabela(k, "OBSERW.DBF", {{"NR", 'N', 3, 0}});
    const int n = PULAZBIOROW().otworz(p);
    ObszarRoboczy& o = *PULAZBIOROW().obszar(n);
    auto dziennik = std::make_shared<Dziennik>();
    o.dodajObserwatora(dziennik);
    o.dopisz();                    // a new record: nothing before, and deleted until its fields come
    o.ustawPole("NR", Wartosc(5)); // held in the area ...
    EXPECT_EQ(dziennik->zapisy.size(), 1u);
    o.odblokujRekordy(); // ... until written
    ASSERT_EQ(dziennik->zapisy.size(), 2u);
    EXPECT_EQ(dziennik->zapisy[0].numer, 1u);
    EXPECT_TRUE(dziennik->zapisy[0].przed.empty());
    EXPECT_EQ(dziennik->zapisy[0].po, "*   ");
    EXPECT_EQ(dziennik->zapisy[1].przed, "*   ");
    EXPECT_EQ(dziennik->zapisy[1].po, "   5");
    ASSERT_TRUE(o.zablokujRekord());
    o.usun();
    ASSERT_EQ(dziennik->zapisy.size(), 3u);
    EXPECT_EQ(dziennik->zapisy[2].po, "*  5");
    PULAZBIOROW().zamknij(n);
    EXPECT_EQ(dziennik->zamkniecia, 1);
}

TEST(Zbiory, WithoutADataFolderATableByNameIsNotLookedForAnywhere)
{
    Zamykanie z;
    ZmiennePubliczne::ustaw("KatalogDanych", "");
    ZmiennePubliczne::ustaw("KatalogKorzenia", "");
    XDLREGISTERCREATELAZY("/FIRMA"); // would create /FIRMA.DBF if the empty folder were taken as "/"
    EXPECT_EQ(OTWORZZBIOR("FIRMA", Wartosc(), false), -1);
    KontekstZbioru kontekst;
    EXPECT_FALSE(kontekst.otworz("FIRMA"));
    EXPECT_FALSE(fs::exists("/FIRMA.DBF"));
    XDLRESETLAZY();
}

TEST(TabelaDbf, CreationRefusesWrongFieldDescriptions)
{
    TymczasowyKorzen k;
    struct Przypadek {
        const char* opis;
        std::vector<PoleTabeli> pola;
    };
    std::vector<PoleTabeli> zaDuzo;
    for (int i = 0; i < 2100; ++i)
        zaDuzo.push_back({"P" + std::to_string(i), 'L', 1, 0});
    const Przypadek zle[] = {
        {"no fields", {}},
        {"long name", {{"NAZWAZADLUGA", 'C', 5, 0}}},
        {"lower case", {{"nazwa", 'C', 5, 0}}},
        {"unknown type", {{"A", 'X', 5, 0}}},
        {"text too long", {{"A", 'C', 255, 0}}},
        {"number too long", {{"A", 'N', 21, 0}}},
        {"decimals leave no digit", {{"A", 'N', 3, 2}}},
        {"date length", {{"A", 'D', 10, 0}}},
        {"twice", {{"A", 'C', 5, 0}, {"A", 'N', 5, 0}}},
        {"header too long", zaDuzo},
    };
    for (const auto& c : zle) {
        const fs::path p = k.korzen / "ZLA.DBF";
        EXPECT_THROW(TabelaDbf::utworz(p, c.pola), BladWykonania) << c.opis;
        EXPECT_FALSE(fs::exists(p)) << c.opis;
    }
    TabelaDbf::utworz(k.korzen / "JEST.DBF", {{"A", 'C', 5, 0}});
    EXPECT_THROW(TabelaDbf::utworz(k.korzen / "JEST.DBF", {{"A", 'C', 5, 0}}), BladWykonania); // never over a table
}

// A table read often is read through a mapping of its file. Another program cutting the file
// short meanwhile (within the last page, and by whole pages) makes a record past the new end
// the same error as before, never a crash or a record of zeros; records before it still read.
TEST(TabelaDbf, FileCutShortByAnotherProgramWhileMappedGivesTheReadErrorNotACrash)
{
    TymczasowyKorzen k;
    const fs::path p = nowaTabela(k, "CIETA.DBF", {{"NAZWA", 'C', 40, 0}, {"ILE", 'N', 8, 0}});
    auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    std::vector<char> r = t->pustyRekord();
    const int pisarz = 0;
    for (int i = 1; i <= 2000; ++i) {
        t->ustawWartosc(r.data(), 0, "Wiersz " + std::to_string(i));
        t->ustawWartosc(r.data(), 1, i);
        t->dopiszRekord(r.data(), &pisarz);
    }
    t->odblokujWszystko(&pisarz);
    const auto przeczytaj = [&](std::uint32_t n) {
        t->czytajRekord(n, r.data());
        return static_cast<int>(t->wartosc(r.data(), 1).liczba());
    };
    for (int runda = 0; runda < 3; ++runda) // often enough for the table to be mapped
        for (std::uint32_t n = 1; n <= 2000; n += 7)
            ASSERT_EQ(przeczytaj(n), static_cast<int>(n));

    const std::size_t naglowek = static_cast<std::size_t>(fs::file_size(p)) - 2000 * t->dlugoscRekordu() - 1;
    for (const std::uint32_t zostaje : {1990u, 30u}) {
        SCOPED_TRACE(zostaje);
        fs::resize_file(p, naglowek + zostaje * t->dlugoscRekordu());
        EXPECT_EQ(przeczytaj(zostaje), static_cast<int>(zostaje));
        EXPECT_THROW(t->czytajRekord(zostaje + 1, r.data()), BladWykonania);
        EXPECT_THROW(t->czytajRekord(1999, r.data()), BladWykonania);
        std::vector<char> piec(5 * t->dlugoscRekordu());
        EXPECT_EQ(t->czytajRekordy(zostaje - 1, 5, piec.data()), 2u);
    }
}

// A read of a few fields of many records gives each record's deleted flag and those fields as a
// whole read gives them: over more records than one read takes, with writes still pending in the
// table's journal (deleting and changing rows), and with rows appended after the file was mapped.
TEST(TabelaDbf, AReadOfSomeFieldsGivesThemAsAWholeReadDoes)
{
    TymczasowyKorzen k;
    const fs::path p = nowaTabela(k, "ZAKRESY.DBF", {{"NAZWA", 'C', 40, 0}, {"ILE", 'N', 8, 0}, {"KOD", 'N', 4, 0}});
    auto t = TabelaDbf::otworz(p, TrybOtwarcia::Wspolny);
    std::vector<char> r = t->pustyRekord();
    const int pisarz = 0;
    const auto dopisz = [&](int od, int doWiersza) {
        for (int i = od; i <= doWiersza; ++i) {
            t->ustawWartosc(r.data(), 0, "Wiersz " + std::to_string(i));
            t->ustawWartosc(r.data(), 1, i);
            t->ustawWartosc(r.data(), 2, i % 97);
            t->dopiszRekord(r.data(), &pisarz);
        }
        t->odblokujWszystko(&pisarz);
    };
    dopisz(1, 700);
    const std::vector<std::pair<std::size_t, std::size_t>> zakresy = {
        {t->pola()[1].przesuniecie, static_cast<std::size_t>(t->pola()[1].dlugosc)},
        {t->pola()[2].przesuniecie, static_cast<std::size_t>(t->pola()[2].dlugosc)}};
    const auto porownaj = [&](std::uint32_t od, std::uint32_t ile) {
        SCOPED_TRACE(std::to_string(od) + " " + std::to_string(ile));
        const std::size_t dl = t->dlugoscRekordu();
        std::vector<char> cale(ile * dl), czesci(ile * dl, '?');
        const std::uint32_t n = t->czytajRekordy(od, ile, cale.data());
        ASSERT_EQ(t->czytajZakresyRekordow(od, ile, zakresy, czesci.data()), n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* a = cale.data() + i * dl;
            const char* b = czesci.data() + i * dl;
            ASSERT_EQ(a[0], b[0]) << od + i;
            for (const auto& [z, dlugosc] : zakresy)
                ASSERT_EQ(std::string(a + z, dlugosc), std::string(b + z, dlugosc)) << od + i;
        }
    };
    for (std::uint32_t od = 1; od <= 700; od += 256)
        porownaj(od, 256);
    // Deleted and changed under the journal, not yet synced.
    for (std::uint32_t n : {1u, 255u, 256u, 257u, 500u, 700u}) {
        ASSERT_TRUE(t->zablokujRekord(n, &pisarz, true));
        t->czytajRekord(n, r.data());
        if (n % 2) {
            r[0] = '*';
        } else {
            t->ustawWartosc(r.data(), 1, -static_cast<double>(n));
            t->ustawWartosc(r.data(), 2, 9999);
        }
        t->zapiszRekord(n, r.data());
    }
    for (std::uint32_t od = 1; od <= 700; od += 256)
        porownaj(od, 256);
    porownaj(250, 10);
    // Past the mapping made so far.
    dopisz(701, 1000);
    t->odswiezLiczbeRekordow();
    for (std::uint32_t od = 1; od <= 1000; od += 128)
        porownaj(od, 128);
    porownaj(990, 20); // beyond the last record: as many as there are
    t->odblokujWszystko(&pisarz);
}

} // namespace testy_tabela_dbf
