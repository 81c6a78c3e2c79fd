// Copying and moving document rows between WPISY and DZIENNIK: the memo texts carried,
// the target left open or closed, the source deleted only after a good copy, and a target
// that cannot be opened or a source row another holds leaving everything as it was.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"
#include "PrzenoszenieZabite.h"
#include "UszkodzeniaZnacznika.h"
#include "ZnacznikZmiany.h"

#include "SkryptowanyRozmowca.h"
#include "Wyrazenie.h"

#include "TabelaDbf.h"
#include "ZanikZasilania.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using jx::Data;
using jx::Wartosc;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

const Wiersz& wpis = jx::testy::dokumentPrzenoszony();

// WPISY with the row and an empty DZIENNIK of 2024; standing on the WPISY row.
struct Tabele {
    explicit Tabele(const Wiersz& w = wpis)
    {
        korzen.tabela("WPISY", 2024, {w});
        korzen.tabela("DZIENNIK", 2024, std::vector<Wiersz>{});
        korzen.stanNa("WPISY", 2024);
    }
    // The rows of a table: live ones, and the values of the first live one.
    std::uint32_t zywe(const std::string& tabela)
    {
        const int poprzedni = jx::SELECT();
        EXPECT_GT(jx::OTWORZZBIOR(korzen.plik(tabela, 2024).string(), Wartosc(0), false), 0);
        const std::uint32_t n = jx::biezacyObszar().liczbaZywychRekordow();
        jx::ZAMKNIJZBIOR();
        jx::DBSELECTAREA(poprzedni);
        return n;
    }
    Wartosc pole(const std::string& tabela, const std::string& kolumna)
    {
        const int poprzedni = jx::SELECT();
        EXPECT_GT(jx::OTWORZZBIOR(korzen.plik(tabela, 2024).string(), Wartosc(0), false), 0);
        jx::biezacyObszar().naPoczatek();
        const Wartosc w = jx::biezacyObszar().eof() ? Wartosc() : jx::biezacyObszar().pole(kolumna);
        jx::ZAMKNIJZBIOR();
        jx::DBSELECTAREA(poprzedni);
        return w;
    }
    KorzenDokumentow korzen{2024};
};

} // namespace

TEST(KopiaDokumentu, CopyCarriesTheRowAndItsMemoTexts)
{
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        const char* notatki;
        const char* opisKdbr;
    };
    Wiersz bezMemo = wpis;
    bezMemo.resize(bezMemo.size() - 2);
    const Przypadek przypadki[] = {{"with memo texts", wpis, "Notatka ąę", "Opis źż"},
                                   {"without memo texts", bezMemo, "", ""}};
    for (const auto& p : przypadki) {
        Tabele t(p.wiersz);
        const int zrodlo = jx::SELECT();
        EXPECT_TRUE(FunkcjeKsiegowe::copyRecord("WPISY", "DZIENNIK")) << p.opis;
        EXPECT_EQ(jx::SELECT(), zrodlo) << p.opis;
        EXPECT_EQ(t.zywe("WPISY"), 1u) << p.opis;
        EXPECT_EQ(t.zywe("DZIENNIK"), 1u) << p.opis;
        EXPECT_EQ(jx::RTRIM(t.pole("DZIENNIK", "NUMER_DOK").jakoTekst()), "FV/7/2024") << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "UID"), Wartosc("Ab3dE5gH9k")) << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "BRUTTO"), Wartosc(123.45)) << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "NOTATKI").jakoTekst(), p.notatki) << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "OPIS_KDBR").jakoTekst(), p.opisKdbr) << p.opis;
    }
}

TEST(KopiaDokumentu, CopyWithoutClosingLeavesTheLockedCopyCurrent)
{
    Tabele t;
    const int zrodlo = jx::SELECT();
    ASSERT_TRUE(FunkcjeKsiegowe::copyRecord("WPISY", "DZIENNIK", false));
    EXPECT_NE(jx::SELECT(), zrodlo);
    EXPECT_EQ(jx::biezacyObszar().tabela().sciezka().filename(), "DZIENNIK.DBF");
    EXPECT_EQ(jx::biezacyObszar().pole("NOTATKI").jakoTekst(), "Notatka ąę");
    // Still locked: another area of the table is refused the row.
    const int cel = jx::SELECT();
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("DZIENNIK", 2024).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().idzDo(1);
    EXPECT_FALSE(jx::RECLOCK());
    jx::ZAMKNIJZBIOR();
    jx::DBSELECTAREA(cel);
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, MoveDeletesTheSourceAfterTheCopy)
{
    Tabele t;
    const int zrodlo = jx::SELECT();
    EXPECT_TRUE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    EXPECT_EQ(jx::SELECT(), zrodlo);
    EXPECT_TRUE(jx::biezacyObszar().usuniety());
    EXPECT_EQ(t.zywe("WPISY"), 0u);
    EXPECT_EQ(t.zywe("DZIENNIK"), 1u);
    EXPECT_EQ(t.pole("DZIENNIK", "OPIS_KDBR").jakoTekst(), "Opis źż");
    // The copy is unlocked and closed: another area may lock it.
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("DZIENNIK", 2024).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().idzDo(1);
    EXPECT_TRUE(jx::RECLOCK());
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, ATargetThatCannotBeOpenedLeavesTheSource)
{
    Tabele t;
    std::filesystem::remove(t.korzen.plik("DZIENNIK", 2024));
    // A folder where the table's file should be: it cannot be opened.
    std::filesystem::create_directories(t.korzen.plik("DZIENNIK", 2024));
    jx::testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie można otworzyć zbioru DZIENNIK. Dokument nie został skopiowany.");
    const int zrodlo = jx::SELECT();
    EXPECT_FALSE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    EXPECT_EQ(jx::SELECT(), zrodlo);
    EXPECT_FALSE(jx::biezacyObszar().usuniety());
    EXPECT_EQ(t.zywe("WPISY"), 1u);
    // Nor is the source left locked.
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("WPISY", 2024).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().idzDo(1);
    EXPECT_TRUE(jx::RECLOCK());
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, ASourceRowAnotherHoldsIsNotMoved)
{
    Tabele t;
    const int zrodlo = jx::SELECT();
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("WPISY", 2024).string(), Wartosc(0), false), 0);
    const int inny = jx::SELECT();
    jx::biezacyObszar().idzDo(1);
    ASSERT_TRUE(jx::RECLOCK());
    jx::DBSELECTAREA(zrodlo);
    jx::testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Dokument jest zablokowany przez innego użytkownika. Nie został przeniesiony.");
    EXPECT_FALSE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    EXPECT_EQ(t.zywe("DZIENNIK"), 0u);
    EXPECT_EQ(t.zywe("WPISY"), 1u);
    jx::DBSELECTAREA(inny);
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, ByName)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    Tabele t;
    EXPECT_TRUE(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():copyRecord('WPISY', 'DZIENNIK')")->oblicz().jestNil());
    EXPECT_TRUE(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():moveRecord('WPISY', 'DZIENNIK')")->oblicz().jestNil());
    EXPECT_EQ(t.zywe("DZIENNIK"), 2u);
    EXPECT_EQ(t.zywe("WPISY"), 0u);
}

namespace {

// The registers of the kill tests in a data root of their own.
struct Rejestry {
    Rejestry()
    {
        k.tabela("WPISY", 2024,
                 {jx::testy::sasiad("FV/1/2024"), jx::testy::dokumentPrzenoszony(), jx::testy::sasiad("FV/9/2024")});
        k.tabela("DZIENNIK", 2024, {jx::testy::sasiad("FV/5/2024")});
        k.tabela("FIRMA", 2024, {{{"NIP", jx::testy::kNipFirmy}}}); // the company the move's marker proves
    }
    KorzenDokumentow k{2024};
};

void zamknijTabele()
{
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::TabelaDbf::zamknijNieuzywane();
}

} // namespace

// A move killed after each of its steps (the marker written, the copy written, the source
// deleted, the marker removed): the next start keeps the copy alone, or the document moved
// again is moved once.
TEST(KopiaDokumentu, AMoveKilledAfterEachStepIsWholeAfterTheNextStart)
{
    std::unique_ptr<Rejestry> r;
    jx::testy::przeniesieniaZabite(
        [&] {
            r.reset();
            r = std::make_unique<Rejestry>();
        },
        zamknijTabele);
}

// The next start with another year open looks for the copy in the target of the moved
// document's year: not in the open year's (empty, missing, or holding a row equal to the
// document), which would keep the document twice or drop it.
TEST(KopiaDokumentu, AMoveKilledIsFinishedInItsOwnYearWhateverYearTheNextStartOpens)
{
    struct Przypadek {
        const char* opis;
        int rok;
        std::vector<Wiersz> dziennikRoku; // empty: the year has no DZIENNIK
    };
    const Przypadek przypadki[] = {
        {"rok następny, bez dziennika", 2025, {}},
        {"rok poprzedni, inny dokument", 2023, {jx::testy::sasiad("FV/5/2024")}},
        {"rok następny z takim samym wierszem", 2025, {jx::testy::dokumentPrzenoszony()}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<Rejestry> r;
        jx::testy::przeniesieniaZabite(
            [&] {
                r.reset();
                r = std::make_unique<Rejestry>();
                std::filesystem::create_directories(r->k.korzen() / std::to_string(p.rok));
                if (!p.dziennikRoku.empty()) r->k.tabela("DZIENNIK", p.rok, p.dziennikRoku);
            },
            zamknijTabele, p.rok);
    }
}

namespace {

// A whole marker of the move of the row at the file: this company's, of the document's year.
std::string znacznikPrzenoszenia(const std::filesystem::path& plik, const std::string& zrodlo, int rekord,
                                 const char* numer, int rok)
{
    return jx::ZnacznikZmiany(plik.stem().string())
        .tekst(rok, {{"zrodlo", zrodlo},
                     {"rok_dokumentu", std::to_string(rok)},
                     {"rekord", std::to_string(rekord)},
                     {"cel", "DZIENNIK"},
                     {"nazwa", "ALFA"},
                     {"numer", numer},
                     {"data", std::to_string(Data(2024, 5, 6).numerDnia())},
                     {"uid", "Ab3dE5gH9k"}});
}

} // namespace

// A marker the next start cannot trust changes nothing: it is set aside beside itself, the
// user told, and the next move of the document is made; one of a move whose source is gone, or
// of another row, goes quietly; one only read is used.
TEST(KopiaDokumentu, DamagedMarkersOfAMoveChangeNothing)
{
    namespace fs = std::filesystem;
    enum class Skutek { Odlozony, Znika, Konczy };
    struct Przypadek {
        const char* opis;
        std::function<std::string(const fs::path& plik, const fs::path& wpisy)> tresc; // empty: made by poloz
        std::function<void(const fs::path& plik)> poloz;
        Skutek skutek;
        std::string powod; // why it is set aside; the notice of a finished move
    };
    const auto whole = [](const fs::path& plik, const fs::path& wpisy) {
        return znacznikPrzenoszenia(plik, wpisy.string(), 2, "FV/7/2024", 2024);
    };
    const Przypadek przypadki[] = {
        {"pusty", [](const fs::path&, const fs::path&) { return std::string(); }, {}, Skutek::Odlozony,
         "nie jest znacznikiem tej zmiany"},
        {"tekst", [](const fs::path&, const fs::path&) { return std::string("To nie jest znacznik.\n"); }, {},
         Skutek::Odlozony, "nie jest znacznikiem tej zmiany"},
        {"urwany",
         [&](const fs::path& p, const fs::path& w) {
             const std::string t = whole(p, w);
             return t.substr(0, t.rfind("koniec=1"));
         },
         {}, Skutek::Odlozony, "nie jest kompletny"},
        {"dawny format",
         [](const fs::path&, const fs::path& w) {
             return "[PrzenoszenieDokumentu]\nzrodlo=" + jx::naHex(w.string()) + "\nrekord=2\ncel=" +
                    jx::naHex("DZIENNIK") + "\nrok=2024\nnazwa=" + jx::naHex("ALFA") + "\nnumer=" +
                    jx::naHex("FV/7/2024") + "\ndata=" + std::to_string(Data(2024, 5, 6).numerDnia()) +
                    "\nuid=" + jx::naHex("Ab3dE5gH9k") + "\nkoniec=1\n";
         },
         {}, Skutek::Odlozony, "nie jest znacznikiem tej zmiany"},
        {"innego wiersza pod tą nazwą",
         [](const fs::path&, const fs::path& w) {
             return znacznikPrzenoszenia(w.parent_path().parent_path() / "PrzenoszenieDokumentu-0.jrn", w.string(), 2,
                                         "FV/7/2024", 2024);
         },
         {}, Skutek::Odlozony, "nie jest znacznikiem tej zmiany"},
        {"tabeli innej firmy",
         [](const fs::path& p, const fs::path&) {
             return znacznikPrzenoszenia(p, "/inna/firma/2024/WPISY.DBF", 2, "FV/7/2024", 2024);
         },
         {}, Skutek::Odlozony, "dotyczy tabeli spoza folderu danych"},
        {"innej firmy (NIP)",
         [&](const fs::path& p, const fs::path& w) {
             std::string t = whole(p, w);
             const auto od = t.find("\nnip=") + 1;
             t.replace(od, t.find('\n', od) - od, "nip=" + jx::naHex("5831902742"));
             return t;
         },
         {}, Skutek::Odlozony, "dotyczy innej firmy"},
        {"innej firmy, obie bez NIP",
         [&](const fs::path& p, const fs::path& w) {
             jx::testy::ustawNipFirmy("");
             std::string t = whole(p, w);
             const auto od = t.find("\nnip=") + 1;
             t.replace(od, t.find('\n', od) - od, "nip=");
             return t;
         },
         {}, Skutek::Odlozony, jx::testy::kPowodBezNipu},
        {"roku bez danych",
         [](const fs::path& p, const fs::path& w) {
             return znacznikPrzenoszenia(p, (w.parent_path().parent_path() / "2023" / "WPISY.DBF").string(), 2,
                                         "FV/7/2024", 2023);
         },
         {}, Skutek::Odlozony, "dotyczy roku 2023, którego dane nie istnieją"},
        {"zepsuty numer rekordu",
         [](const fs::path& p, const fs::path& w) { return znacznikPrzenoszenia(p, w.string(), 0, "FV/7/2024", 2024); },
         {}, Skutek::Odlozony, "jest uszkodzony"},
        {"rok dokumentu inny niż znacznika",
         [&](const fs::path& p, const fs::path& w) {
             std::string t = whole(p, w);
             const std::string rok = "rok_dokumentu=" + jx::naHex("2024");
             t.replace(t.find(rok), rok.size(), "rok_dokumentu=" + jx::naHex("2025"));
             return t;
         },
         {}, Skutek::Odlozony, "jest uszkodzony"},
        {"innego wiersza",
         [](const fs::path& p, const fs::path& w) { return znacznikPrzenoszenia(p, w.string(), 1, "FV/7/2024", 2024); },
         {}, Skutek::Znika, ""},
        {"dowiązanie", {},
         [&](const fs::path& p) {
             const fs::path cel = p.parent_path() / "cel.txt";
             std::ofstream(cel) << "tekst";
             fs::create_symlink(cel, p);
         },
         Skutek::Odlozony, "nie jest plikiem znacznika, który można odczytać"},
        {"folder", {}, [](const fs::path& p) { fs::create_directories(p / "w-srodku"); }, Skutek::Odlozony,
         "nie jest plikiem znacznika, który można odczytać"},
        {"tylko do odczytu, kopia stoi", whole, {}, Skutek::Konczy,
         "Dokończono przerwane przenoszenie dokumentu FV/7/2024 (ALFA) do zbioru DZIENNIK."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        const fs::path wpisy = r.k.plik("WPISY", 2024);
        // The copy already standing in DZIENNIK, as a kill after it leaves it.
        if (p.skutek == Skutek::Konczy)
            KorzenDokumentow::dopisz(r.k.plik("DZIENNIK", 2024), {jx::testy::dokumentPrzenoszony()});
        const fs::path plik = FunkcjeKsiegowe::plikPrzerwanegoPrzenoszenia(wpisy.string(), 2);
        if (p.poloz) {
            p.poloz(plik);
        } else {
            std::ofstream(plik, std::ios::binary) << p.tresc(plik, wpisy);
            if (p.skutek == Skutek::Konczy) fs::permissions(plik, fs::perms::owner_read | fs::perms::group_read);
        }
        const auto wpisyPrzed = jx::testy::wierszeRejestru("WPISY");
        const auto dziennikPrzed = jx::testy::wierszeRejestru("DZIENNIK");
        zamknijTabele();
        {
            jx::testy::KomunikatyPrzenoszenia komunikaty;
            EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwanePrzenoszenie());
            std::vector<std::string> teksty;
            for (const auto& k : komunikaty.pokazane)
                teksty.push_back(k.tekst);
            if (p.skutek == Skutek::Odlozony)
                EXPECT_EQ(teksty, std::vector<std::string>{"Nie dokończono przerwanego przenoszenia dokumentu: " +
                                                           jx::testy::tekstOdlozonego(plik, p.powod)});
            else if (p.skutek == Skutek::Konczy)
                EXPECT_EQ(teksty, std::vector<std::string>{p.powod});
            else
                EXPECT_TRUE(teksty.empty());
        }
        EXPECT_EQ(jx::testy::wierszeRejestru("DZIENNIK"), dziennikPrzed);
        const std::vector<std::string> wpisyPo{"FV/1/2024|BETA|10||", "FV/9/2024|BETA|10||"};
        EXPECT_EQ(jx::testy::wierszeRejestru("WPISY"), p.skutek == Skutek::Konczy ? wpisyPo : wpisyPrzed);
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik)));
        EXPECT_EQ(fs::exists(fs::symlink_status(jx::testy::plikOdlozonego(plik))), p.skutek == Skutek::Odlozony);
        if (fs::is_symlink(jx::testy::plikOdlozonego(plik))) {
            EXPECT_EQ(jx::testy::czytajPlik(plik.parent_path() / "cel.txt"), "tekst");
        }
        if (p.skutek != Skutek::Odlozony) continue;
        EXPECT_FALSE(FunkcjeKsiegowe::dokonczPrzerwanePrzenoszenie()) << "a marker set aside is not read again";
        // Nothing waits on a marker set aside: the document is moved.
        jx::testy::KomunikatyPrzenoszenia komunikaty;
        ASSERT_TRUE(jx::testy::naPrzenoszonym());
        EXPECT_TRUE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
        zamknijTabele();
        EXPECT_TRUE(komunikaty.pokazane.empty());
        EXPECT_EQ(jx::testy::wierszeRejestru("WPISY"), wpisyPo);
        auto dziennikPo = dziennikPrzed;
        dziennikPo.push_back("FV/7/2024|ALFA|123.45|Notatka ąę|Opis źż");
        EXPECT_EQ(jx::testy::wierszeRejestru("DZIENNIK"), dziennikPo);
    }
}

// A marker whose target of the document's year cannot be opened: whether the copy stands is
// not known, so the source and the marker stay, the user told, at the start and at a move.
TEST(KopiaDokumentu, AMarkerWhoseTargetCannotBeOpenedStays)
{
    namespace fs = std::filesystem;
    Rejestry r;
    const fs::path wpisy = r.k.plik("WPISY", 2024);
    const fs::path plik = FunkcjeKsiegowe::plikPrzerwanegoPrzenoszenia(wpisy.string(), 2);
    std::ofstream(plik, std::ios::binary) << znacznikPrzenoszenia(plik, "2024/WPISY.DBF", 2, "FV/7/2024", 2024);
    const auto wpisyPrzed = jx::testy::wierszeRejestru("WPISY");
    zamknijTabele();
    const fs::path dziennik = r.k.plik("DZIENNIK", 2024);
    fs::remove(dziennik);
    fs::create_directory(dziennik);
    const std::string komunikat = "Nie udało się dokończyć przerwanego przenoszenia dokumentu FV/7/2024 (ALFA): nie "
                                  "można otworzyć zbioru DZIENNIK roku 2024.";
    {
        jx::testy::KomunikatyPrzenoszenia komunikaty;
        EXPECT_TRUE(FunkcjeKsiegowe::dokonczPrzerwanePrzenoszenie());
        ASSERT_EQ(komunikaty.pokazane.size(), 1u);
        EXPECT_TRUE(jx::STARTSWITH(komunikaty.pokazane[0].tekst, komunikat)) << komunikaty.pokazane[0].tekst;
    }
    EXPECT_EQ(jx::testy::wierszeRejestru("WPISY"), wpisyPrzed);
    EXPECT_TRUE(fs::exists(plik));
    {
        jx::testy::KomunikatyPrzenoszenia komunikaty;
        ASSERT_TRUE(jx::testy::naPrzenoszonym());
        EXPECT_FALSE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
        zamknijTabele();
        ASSERT_FALSE(komunikaty.pokazane.empty());
        EXPECT_TRUE(jx::STARTSWITH(komunikaty.pokazane[0].tekst, komunikat)) << komunikaty.pokazane[0].tekst;
    }
    EXPECT_EQ(jx::testy::wierszeRejestru("WPISY"), wpisyPrzed);
    EXPECT_TRUE(fs::exists(plik));
}

// The move as another program, recorded (run only by the test below).
TEST(KrokPrzenoszenia, Wykonaj)
{
    const char* korzen = std::getenv("JX_KROK_KORZEN");
    if (!korzen) GTEST_SKIP() << "only run as another program by the move tests";
    jx::ZmiennePubliczne::ustaw("KatalogKorzenia", std::string(korzen) + "/");
    jx::ZmiennePubliczne::ustaw("KatalogDanych", std::string(korzen) + "/2024/");
    jx::ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    jx::testy::KomunikatyPrzenoszenia komunikaty;
    ASSERT_TRUE(jx::testy::naPrzenoszonym());
    ASSERT_TRUE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    jx::PULAZBIOROW().zamknijWszystkie();
}

// A move killed at each of its write calls (the data root as the kill after that call leaves
// it): the next start and the move again leave the document in DZIENNIK once and not in
// WPISY, and no blank row beside it.
TEST(KopiaDokumentu, AMoveKilledAtEachWriteIsWholeAfterTheNextStart)
{
    namespace fs = std::filesystem;
    Rejestry r;
    zamknijTabele();
    ::sync();
    const fs::path korzen = r.k.korzen();
    const jx::testy::StanKorzenia przed = jx::testy::zdejmijStan(korzen);
    const auto z = jx::testy::nagrajWDziecku("KrokPrzenoszenia.Wykonaj", korzen, {{"JX_KROK_KORZEN", korzen.string()}});
    ASSERT_FALSE(z.empty());
    const jx::testy::PrzebiegPlikow przebieg(przed, z);
    const fs::path kopia = korzen.parent_path() / (korzen.filename().string() + ".zabity");
    const std::vector<std::string> wpisyPo = {"FV/1/2024|BETA|10||", "FV/9/2024|BETA|10||"};
    const std::vector<std::string> dziennikPo = {"FV/5/2024|BETA|10||", "FV/7/2024|ALFA|123.45|Notatka ąę|Opis źż"};
    int zapisow = 0;
    for (std::size_t k = 0; k <= z.size(); ++k) {
        if (k < z.size() && z[k].rodzaj != REJESTR_ZAPIS && z[k].rodzaj != REJESTR_OBCIECIE &&
            z[k].rodzaj != REJESTR_ZMIANA_NAZWY && z[k].rodzaj != REJESTR_USUNIECIE)
            continue;
        ++zapisow;
        SCOPED_TRACE("zabity przed wywołaniem " + std::to_string(k) + " z " + std::to_string(z.size()));
        zamknijTabele();
        przebieg.odtworz(k, jx::testy::ModelZaniku::Zachowane, 1, kopia);
        jx::ZmiennePubliczne::ustaw("KatalogKorzenia", kopia.string() + "/");
        jx::ZmiennePubliczne::ustaw("KatalogDanych", (kopia / "2024").string() + "/");
        jx::testy::nastepnyStartIPrzeniesienie();
        EXPECT_EQ(jx::testy::wierszeRejestru("WPISY"), wpisyPo);
        EXPECT_EQ(jx::testy::wierszeRejestru("DZIENNIK"), dziennikPo);
        EXPECT_TRUE(fs::is_empty(kopia) ||
                    std::none_of(fs::directory_iterator(kopia), fs::directory_iterator(),
                                 [](const fs::directory_entry& e) { return e.path().extension() == ".jrn"; }))
            << "a marker left";
    }
    EXPECT_GT(zapisow, 5);
    zamknijTabele();
    fs::remove_all(kopia);
    jx::ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
    jx::ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
}
