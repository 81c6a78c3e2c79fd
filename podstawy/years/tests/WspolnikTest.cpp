// The partner record over a small data root with two years: the snapshot, the ZUS
// identity, the forms of other businesses, the partner across years, the December
// closing inventory switch and the number of partners.

#include "years/Wspolnik.h"
#include "years/KluczeOsoby.h"
#include "years/IBAN.h"
#include "years/KlasyLat.h"
#include "years/MikroRachunek.h"
#include "years/NRS.h"

#include "BiezacyRekord.h"
#include "PomocTabel.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <map>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::Wspolnik;
using jx::testy::BiezacyRekord;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

namespace {

using Wiersz = std::map<std::string, Wartosc>;

// oFirma with the members the partner record reads.
class FirmaTestowa : public jx::Obiekt {
public:
    explicit FirmaTestowa(std::map<std::string, Wartosc> czlony) : czlony_(std::move(czlony)) {}
    std::string nazwaKlasy() const override { return "FirmaTestowa"; }
    // An unknown member answers with an empty Wartosc instead of throwing, so a test lists just
    // the members its case depends on.
    Wartosc wyslij(std::string_view metoda, jx::Argumenty) override
    {
        const auto it = czlony_.find(jx::UPPER(std::string(metoda)));
        return it == czlony_.end() ? Wartosc() : it->second;
    }

private:
    // Keys must be upper case: wyslij upper-cases the message before the lookup but takes the keys
    // as they are, so a key "Pkpir" would not be found.
    std::map<std::string, Wartosc> czlony_;
};

// Replaces the public oFirma as a whole, so members given in an earlier call do not carry over.
// The variable outlives the test: the fixture removes it in TearDown, a plain TEST has to do so
// itself.
void ustawFirme(std::map<std::string, Wartosc> czlony)
{
    ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(std::make_shared<FirmaTestowa>(std::move(czlony)))));
}

// A data root with the years 2023 and 2024 (the current one), each with a WSPOLNIK table.
class DaneDwochLat : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(k_.korzen / "2023");
        // With no members given, oFirma exists and answers empty to every message; a test that
        // needs a member calls ustawFirme again.
        ustawFirme({});
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the tables are closed while
        // the root in k_ still exists. This also covers tests that leave an area open through
        // stanNa.
        jx::PULAZBIOROW().zamknijWszystkie();
        ZmiennePubliczne::usun("oFirma");
    }

    // The path has no extension; tests that touch the files themselves append ".DBF" or ".DBT".
    fs::path plik(int rok) const { return k_.korzen / std::to_string(rok) / "WSPOLNIK"; }

    void wspolnicy(int rok, const std::vector<Wiersz>& wiersze) { tabela(plik(rok), wiersze); }

    // Takes a path rather than a year, so a table can also be put outside the year folders. A
    // failed ASSERT here leaves this helper alone, and the calling test goes on.
    static void tabela(const fs::path& sciezka, const std::vector<Wiersz>& wiersze)
    {
        ASSERT_TRUE(jx::XDLCREATE(sciezka.string(), "WSPOLNIK"));
        // The area selected on entry is remembered and selected again at the end, so preparing a
        // table does not move the caller.
        const int poprzedni = jx::SELECT();
        const int obszar = jx::OTWORZZBIOR(sciezka.string(), Wartosc(0), false);
        ASSERT_GT(obszar, 0);
        for (const Wiersz& w : wiersze) {
            jx::RECAPPEND();
            // Only the columns named in the map are written; the others stay as RECAPPEND left
            // them.
            for (const auto& [nazwa, wartosc] : w)
                jx::biezacyObszar().ustawPole(nazwa, wartosc);
            // Each row is released before the next is appended, so that later code can lock it.
            jx::RECUNLOCK();
        }
        jx::ZAMKNIJZBIOR();
        jx::DBSELECTAREA(poprzedni);
    }

    // Opens the year's table and stands on record n.
    void stanNa(int rok, std::uint32_t n)
    {
        // The area stays open and selected after the return: the static methods of Wspolnik read
        // the current record. Closing it is left to the test or to TearDown. Records count from 1.
        ASSERT_GT(jx::OTWORZZBIOR(plik(rok).string()), 0);
        jx::biezacyObszar().idzDo(n);
    }

    TymczasowyKorzen k_{2024};
};

// The NIP is stored with dashes on purpose: lookups and derived accounts have to reduce it to
// 1234563218.
const Wiersz kowalski = {{"NAZWISKO", "Kowalski"}, {"IMIE", "Jan"}, {"NIP", "123-456-32-18"}, {"PESEL", "44051401458"}};
// With no NIP and a PESEL of four characters, this person can be recognised by name alone.
const Wiersz zolc = {{"NAZWISKO", "Żółć"}, {"IMIE", "Łucja"}, {"NIP", ""}, {"PESEL", "1234"}};

// The keys of a person compare his numbers without their blanks and dashes of any kind: the
// no-break or thin ones a row typed before the paste cleaning or brought by an importer holds.
TEST(Wspolnik, APersonsKeysHoldNoBlankOfAnyKind)
{
    // The PESEL is split once and the NIP three times, so removing just the first separator would
    // fail: 725-180-11-26 has to give 7251801126. The escapes are the no-break, thin and narrow
    // no-break spaces and the en dash.
    for (const char* z : {" ", "-", "\u00A0", "\u2009", "\u202F", "\u2013"}) {
        EXPECT_EQ(jx::podstawy::kluczPeselOsoby(std::string("900515") + z + "12340"), "90051512340") << z;
        EXPECT_EQ(jx::podstawy::kluczNipOsoby(std::string("725") + z + "180" + z + "11" + z + "26"), "7251801126") << z;
    }
}

} // namespace

TEST_F(DaneDwochLat, SnapshotCopiesTheRowAndPrintsTheAccounts)
{
    Wiersz w = kowalski;
    // insert keeps a value already in the map, so a column repeated here would not replace the one
    // from kowalski. MIKRO_R is not set, which leaves that account to be derived from the NIP.
    w.insert({{"DATAURODZE", Data(1944, 5, 14)},
              {"KOD_T_UB", "051000"},
              {"Z_PESEL", "44051401458"},
              {"Z_RDOK", 1},
              {"Z_DOKUMENT", "ABC123456"},
              {"URZADSKARB", "US Kraków"},
              {"ULICA", "Długa"},
              {"NRDOMU", "5a"},
              {"NRLOKALU", "7"},
              {"KOD", "30-001"},
              {"MIEJSCOWOS", "Kraków"},
              {"ULGA_PEME", true},
              {"ULGA_R4P", false},
              {"ULGA_POW", true},
              {"POD_OKRES", 1},
              {"NRS", "68600000020260011234563218"}});
    // The second row has no NIP; it is read later into the same object to show that nothing of the
    // first row survives.
    wspolnicy(2024, {w, zolc});
    stanNa(2024, 1);

    Wspolnik wspolnik;
    wspolnik.init().wczytaj();
    EXPECT_EQ(jx::ALLTRIM(wspolnik.nazwisko), "Kowalski");
    EXPECT_EQ(jx::ALLTRIM(wspolnik.miejscowosc), "Kraków");
    EXPECT_EQ(wspolnik.dataUrodzenia, Data(1944, 5, 14));
    EXPECT_EQ(wspolnik.zusTypIdentyfikatora, 1);
    EXPECT_TRUE(wspolnik.lUlgaDlaPracujacychSeniorow);
    EXPECT_FALSE(wspolnik.lUlgaDlaRodzin4plus);
    EXPECT_TRUE(wspolnik.lUlgaNaPowrot);
    EXPECT_EQ(wspolnik.podOkres.jakoLiczba(), 1);
    using jx::podstawy::IBAN;
    // The expected account is generated from the bare digits although the row holds
    // "123-456-32-18", so the separators must go before the derivation.
    EXPECT_EQ(wspolnik.mikroRachunek, IBAN::format(jx::podstawy::MikroRachunek::generuj("1234563218")));
    // The column holds 26 digits in one run; the snapshot prints two digits and then groups of
    // four.
    EXPECT_EQ(wspolnik.numerRachunkuSkladkowego, "68 6000 0002 0260 0112 3456 3218");
    // With a PESEL the document is not the ZUS identifier.
    EXPECT_EQ(wspolnik.ZusTypIdentyfikatora(), "P");
    EXPECT_EQ(jx::ALLTRIM(wspolnik.ZusIdentyfikator()), "44051401458");

    // A NIP that gives no derived account leaves both accounts empty.
    jx::biezacyObszar().idzDo(2);
    // init comes first because the object is reused: accounts left over from row 1 would otherwise
    // pass for those of row 2.
    wspolnik.init().wczytaj();
    EXPECT_EQ(wspolnik.mikroRachunek, "");
    EXPECT_EQ(wspolnik.numerRachunkuSkladkowego, "");
    // init alone clears the object and does not read, although a record is still current; filling
    // it takes wczytaj.
    EXPECT_EQ(wspolnik.init().nazwisko, "");
}

TEST_F(DaneDwochLat, TableWithoutStoredAccountsDerivesThemFromTheNip)
{
    // A copy of the catalogue's column list, so dropping columns below does not change the
    // catalogue for other tests. The tabela helper cannot serve here, since it creates the table
    // by its catalogue name with no say over the columns.
    std::vector<jx::PoleTabeli> pola = jx::Katalog::tabela("WSPOLNIK")->pola;
    std::erase_if(pola, [](const jx::PoleTabeli& p) { return p.nazwa == "MIKRO_R" || p.nazwa == "NRS"; });
    jx::TabelaDbf::utworz(plik(2024).string() + ".DBF", pola);
    ASSERT_GT(jx::OTWORZZBIOR("WSPOLNIK"), 0);
    jx::RECAPPEND();
    jx::biezacyObszar().ustawPole("NIP", Wartosc("1234563218"));
    jx::RECUNLOCK();
    Wspolnik wspolnik;
    wspolnik.wczytaj();
    // The same number as the stored one in the snapshot test, but built here: its last ten digits
    // are the NIP, 1234563218.
    EXPECT_EQ(wspolnik.numerRachunkuSkladkowego, "68 6000 0002 0260 0112 3456 3218");
    EXPECT_FALSE(wspolnik.mikroRachunek.empty());
}

TEST(Wspolnik, ZusIdentityFallsBackToThePersonOnlyWhenBothNamesAreEmpty)
{
    struct Przypadek {
        const char* zNazwisko;
        const char* zImie;
        const char* zPesel;
        int zRdok;
        const char* zDokument;
        // expected Z_NAZWISKO, Z_IMIE, Z_PESEL, Z_RDOK, Z_DOKUMENT
        std::array<const char*, 5> wynik;
    };
    // One filled Z_ name is enough to stop the fallback: "Nowak-Zus" with an empty Z_IMIE yields
    // an empty first name, not "Anna". Document type 1 or 2 counts only with an empty PESEL and a
    // filled document; otherwise the type is "P" and Z_DOKUMENT returns the PESEL, which may be
    // empty. So type 2 with "PA1234567" gives "2", but with the PESEL 99010112345 gives "P" and
    // that PESEL.
    const std::vector<Przypadek> przypadki = {
        {"", "", "", 0, "", {"Nowak", "Anna", "02070803628", "P", "02070803628"}},
        {"", "", "", 2, "PA1234567", {"Nowak", "Anna", "02070803628", "P", "02070803628"}}, // own PESEL wins
        {"Nowak-Zus", "", "", 0, "", {"Nowak-Zus", "", "", "P", ""}}, // the empty column, not the own name
        {"Nowak", "Anna", "", 2, "PA1234567", {"Nowak", "Anna", "", "2", "PA1234567"}},
        {"Nowak", "Anna", "", 1, "ABC123456", {"Nowak", "Anna", "", "1", "ABC123456"}},
        {"Nowak", "Anna", "", 2, "", {"Nowak", "Anna", "", "P", ""}},
        {"Nowak", "Anna", "", 3, "X", {"Nowak", "Anna", "", "P", ""}},
        {"Nowak", "Anna", "99010112345", 2, "PA1234567", {"Nowak", "Anna", "99010112345", "P", "99010112345"}},
    };
    for (const auto& p : przypadki) {
        // The variable is not used by name: building it supplies the current record that the
        // static calls below read, and it lasts for one pass of the loop.
        BiezacyRekord wiersz({{"NAZWISKO", Wartosc("Nowak")},
                              {"IMIE", Wartosc("Anna")},
                              {"PESEL", Wartosc("02070803628")},
                              {"Z_NAZWISKO", Wartosc(p.zNazwisko)},
                              {"Z_IMIE", Wartosc(p.zImie)},
                              {"Z_PESEL", Wartosc(p.zPesel)},
                              {"Z_RDOK", Wartosc(p.zRdok)},
                              {"Z_DOKUMENT", Wartosc(p.zDokument)}});
        const std::string opis = std::string(p.zNazwisko) + "/" + p.zImie + "/" + p.zPesel + "/" +
                                 std::to_string(p.zRdok) + "/" + p.zDokument;
        EXPECT_EQ(Wspolnik::Z_NAZWISKO(), p.wynik[0]) << opis;
        EXPECT_EQ(Wspolnik::Z_IMIE(), p.wynik[1]) << opis;
        EXPECT_EQ(Wspolnik::Z_PESEL(), p.wynik[2]) << opis;
        EXPECT_EQ(Wspolnik::Z_RDOK(), p.wynik[3]) << opis;
        EXPECT_EQ(Wspolnik::Z_DOKUMENT(), p.wynik[4]) << opis;
    }
}

TEST(Wspolnik, SnapshotZusIdentifierHasNoFallbackToTheOwnPesel)
{
    struct Przypadek {
        const char* zusPesel;
        double typ;
        const char* dokument;
        const char* typWynik;
        const char* identyfikator;
    };
    // The type holds only together with a document: 2 with "PA1234567" gives "2", 2 with no
    // document gives "P" and an empty identifier. A filled ZUS PESEL wins over both.
    const std::vector<Przypadek> przypadki = {
        {"", 0, "", "P", ""},
        {"", 1, "ABC123456", "1", "ABC123456"},
        {"", 2, "PA1234567", "2", "PA1234567"},
        {"", 2, "", "P", ""},
        {"02070803628", 2, "PA1234567", "P", "02070803628"},
    };
    for (const auto& p : przypadki) {
        Wspolnik w;
        // The own PESEL is filled in every case, so a fallback to it would show up as 44051401458
        // where an empty identifier is expected.
        w.pesel = "44051401458";
        w.zusPesel = p.zusPesel;
        w.zusTypIdentyfikatora = p.typ;
        w.zusIdentyfikator = p.dokument;
        EXPECT_EQ(w.ZusTypIdentyfikatora(), p.typWynik) << p.zusPesel << p.typ << p.dokument;
        EXPECT_EQ(w.ZusIdentyfikator(), p.identyfikator) << p.zusPesel << p.typ << p.dokument;
    }
}

TEST(Wspolnik, FormOfOtherBusinessesFromTheColumnOrTheCompany)
{
    struct Przypadek {
        const char* kolumna;
        bool karta;
        bool ryczalt;
        bool pkpir;
        int pit5l;
        const char* forma;
    };
    // The order of choice is the column, then KARTA, RYCZALT and the PIT forms; the first rows set
    // all flags at once so that only the order decides. PIT5L needs both PKPIR and the value 2:
    // with PKPIR off, 2 still gives PIT5. A column of blanks counts as empty.
    const std::vector<Przypadek> przypadki = {
        {"SP_KOM", true, true, true, 2, "SP_KOM"}, {"", true, true, true, 2, "KARTA"},
        {"", false, true, true, 2, "RYCZALT"},     {"", false, false, true, 0, "PIT5"},
        {"", false, false, true, 1, "PIT5"},       {"", false, false, true, 2, "PIT5L"},
        {"", false, false, false, 2, "PIT5"},      {"   ", false, false, false, 0, "PIT5"},
    };
    for (const auto& p : przypadki) {
        ustawFirme({{"KARTAPODATKOWA", p.karta}, {"RYCZALT", p.ryczalt}, {"PKPIR", p.pkpir}});
        BiezacyRekord wiersz(
            {{"D1FORMA", Wartosc(p.kolumna)}, {"D2FORMA", Wartosc(p.kolumna)}, {"PIT5L", Wartosc(p.pit5l)}});
        EXPECT_EQ(Wspolnik::D1FORMA(), p.forma) << p.kolumna << p.karta << p.ryczalt << p.pkpir << p.pit5l;
        EXPECT_EQ(Wspolnik::D2FORMA(), p.forma);
    }
    // There is no fixture here to clear oFirma, and the last case's company would otherwise stay
    // for the tests that follow.
    ZmiennePubliczne::usun("oFirma");
}

TEST(Wspolnik, IdentifierIgnoresSeparatorsPolishLettersAndCase)
{
    struct Przypadek {
        const char* nip;
        const char* pesel;
        const char* nazwisko;
        const char* imie;
        Wspolnik::Identyfikator klucz;
    };
    // The key is NIP, PESEL and "SURNAME NAME". Runs of blanks, tabs and no-break or thin spaces
    // become one space, and a trailing zero-width space disappears. Letters written with combining
    // marks match the composed ones, so both spellings give "ZOLC LUCJA". With no names the third
    // part is empty, not a lone space. "Jann" stays different from "Jan": spelling is normalised,
    // not guessed.
    const std::vector<Przypadek> przypadki = {
        {"123-456-32-18", "44051401458 ", "Kowalski", "Jan", {"1234563218", "44051401458", "KOWALSKI JAN"}},
        {" 123 456 32 18 ", "", "  kowalski ", " jan", {"1234563218", "", "KOWALSKI JAN"}},
        {"", "", "Żółć", "Łucja", {"", "", "ZOLC LUCJA"}},
        {"", "", "ŻÓŁĆ", "łucja", {"", "", "ZOLC LUCJA"}},
        {"", "", "", "", {"", "", ""}},
        // one name however its blanks, composed letters and the NIP's prefix are written
        {"PL 123-456-32-18", "440514 01458", "Kowalska  Nowak", "Jan\u00A0Maria",
         {"1234563218", "44051401458", "KOWALSKA NOWAK JAN MARIA"}},
        {"pl1234563218", "", "Kowalska\u2009Nowak\u200B", "Jan\tMaria", {"1234563218", "", "KOWALSKA NOWAK JAN MARIA"}},
        {"", "", "Z\u0307o\u0301\u0142c\u0301", "\u0141ucja", {"", "", "ZOLC LUCJA"}},
        {"", "", "Żółć", "Jann", {"", "", "ZOLC JANN"}},
    };
    for (const auto& p : przypadki) {
        BiezacyRekord wiersz({{"NIP", Wartosc(p.nip)},
                              {"PESEL", Wartosc(p.pesel)},
                              {"NAZWISKO", Wartosc(p.nazwisko)},
                              {"IMIE", Wartosc(p.imie)}});
        EXPECT_EQ(Wspolnik::IdentyfikatorWspolnika(), p.klucz) << p.nip << "|" << p.nazwisko;
    }
}

TEST_F(DaneDwochLat, FindsTheSamePartnerInAnotherYear)
{
    Wiersz kowalski2023 = kowalski;
    // Blanks here and dashes in 2024 both reduce to 1234563218, so the two years agree on the key
    // though the texts differ.
    kowalski2023["NIP"] = "123 456 32 18";
    kowalski2023["NAZWISKO"] = "KOWALSKI";
    Wiersz zolc2023 = zolc;
    zolc2023["PESEL"] = "99999"; // a short PESEL counts as none on both sides
    // The order differs from 2024: kowalski is record 3 here and record 1 there, so a result of 3
    // cannot come from the caller's own table.
    wspolnicy(2023, {{{"NAZWISKO", "Nowak"}, {"IMIE", "Anna"}}, zolc2023, kowalski2023});
    wspolnicy(2024, {kowalski, zolc, {{"NAZWISKO", "Inny"}, {"PESEL", "02070803628"}}});

    stanNa(2024, 1);
    const int wlasny = jx::SELECT();
    const auto idKowalski = Wspolnik::IdentyfikatorWspolnika();
    jx::biezacyObszar().idzDo(2);
    const auto idZolc = Wspolnik::IdentyfikatorWspolnika();
    jx::biezacyObszar().idzDo(3);
    const auto idInny = Wspolnik::IdentyfikatorWspolnika();
    // Baseline for the checks below: each search has to leave the count of open areas and the
    // selected area as they were, found or not.
    const auto otwarte = jx::PULAZBIOROW().otwarte().size();

    struct Przypadek {
        std::string folder;
        int rok;
        Wspolnik::Identyfikator id;
        bool jedyny;
        std::optional<std::uint32_t> numer;
    };
    // An empty folder means the current data root, as the case naming the root explicitly gives
    // the same 3. A missing folder or year is "not found", not an error. The last case searches
    // the year that the caller already has open.
    const std::vector<Przypadek> przypadki = {
        {"", 2023, idKowalski, false, 3},
        {"", 2023, idZolc, false, 2},
        {"", 2023, idInny, false, std::nullopt},
        {"", 2023, idInny, true, std::nullopt},      // three rows: the flag does not help
        {"", 2022, idKowalski, false, std::nullopt}, // no such year
        {k_.korzen.string(), 2023, idKowalski, false, 3},
        {k_.korzen.string() + "/brak", 2023, idKowalski, false, std::nullopt},
        {"", 2024, idZolc, false, 2},
    };
    for (const auto& p : przypadki) {
        const std::string opis = p.folder + " " + std::to_string(p.rok) + " " + p.id[2];
        EXPECT_EQ(Wspolnik::znajdzNumerWspolnikaPoIdentyfikatorze(p.folder, p.rok, p.id, p.jedyny), p.numer) << opis;
        EXPECT_EQ(jx::SELECT(), wlasny) << opis;
        EXPECT_EQ(jx::PULAZBIOROW().otwarte().size(), otwarte) << opis;
    }

    // Found: the table stays open, selected and on the row, for the caller to read and close.
    ASSERT_TRUE(Wspolnik::otworzZbiorWspolnikaPoIdentyfikatorze("", 2023, idKowalski));
    EXPECT_NE(jx::SELECT(), wlasny);
    EXPECT_EQ(jx::ALLTRIM(jx::biezacyObszar().pole("NAZWISKO").tekst()), "KOWALSKI");
    jx::ZAMKNIJZBIOR();
    jx::DBSELECTAREA(wlasny);

    // When nothing is found the method closes what it opened and selects the caller's area again,
    // so the caller has nothing to clean up.
    ASSERT_FALSE(Wspolnik::otworzZbiorWspolnikaPoIdentyfikatorze("", 2023, idInny));
    EXPECT_EQ(jx::SELECT(), wlasny);
    EXPECT_EQ(jx::PULAZBIOROW().otwarte().size(), otwarte);
}

TEST_F(DaneDwochLat, TheOnlyRowIsTakenOnlyWithTheFlag)
{
    wspolnicy(2023, {{{"NAZWISKO", "Kowalska"}, {"IMIE", "Janina"}, {"PESEL", "44051401458"}}});
    // The PESEL equals the one in the row, yet the name differs and the row has no NIP: without
    // the flag this is no match.
    const Wspolnik::Identyfikator id{"1234563218", "44051401458", "KOWALSKI JAN"};
    EXPECT_EQ(Wspolnik::znajdzNumerWspolnikaPoIdentyfikatorze("", 2023, id, false), std::nullopt);
    EXPECT_EQ(Wspolnik::znajdzNumerWspolnikaPoIdentyfikatorze("", 2023, id, true), 1u);
}

TEST_F(DaneDwochLat, CurrentYearIsOpenedByNameWhereTheDatabaseLayerKeepsIt)
{
    // KatalogDanych elsewhere than the data root's folder of the year: the name wins.
    const fs::path inny = k_.korzen / "robocze";
    fs::create_directories(inny);
    tabela(inny / "WSPOLNIK", {kowalski});
    ZmiennePubliczne::ustaw("KatalogDanych", inny.string() + "/");
    const Wspolnik::Identyfikator id{"1234563218", "44051401458", "KOWALSKI JAN"};
    // No year is passed, and the 2024 folder has no WSPOLNIK table in this test, so record 1 can
    // come only from the "robocze" folder.
    EXPECT_EQ(Wspolnik::znajdzNumerWspolnikaPoIdentyfikatorze("", std::nullopt, id), 1u);
}

TEST_F(DaneDwochLat, DecemberInventoryIsStoredOnlyForASinglePartner)
{
    wspolnicy(2024, {kowalski});
    // A count of exactly 1 is what makes the switch available; the next test shows 0 and 2
    // refused.
    ustawFirme({{"ILOSCWSPOLNIKOW", 1}});
    const int przedtem = jx::SELECT();
    EXPECT_TRUE(Wspolnik::wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudniaDostepne());
    EXPECT_FALSE(Wspolnik::wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudnia());
    const auto ustawione = Wspolnik::inwentaryzacjaKoncowaGrudnia(true);
    EXPECT_TRUE(ustawione.uwzgledniaj);
    EXPECT_TRUE(ustawione.zapisano);
    EXPECT_TRUE(Wspolnik::wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudnia());
    EXPECT_EQ(jx::SELECT(), przedtem); // the caller's area selected again
    // No table was open before the calls, so the methods must have closed the one they opened
    // themselves.
    EXPECT_TRUE(jx::PULAZBIOROW().otwarte().empty());

    // Another user holds the row: nothing is written, and the caller is told so.
    stanNa(2024, 1);
    // The lock belongs to this area, and the method works through another one, which is how a
    // second user is imitated within one process.
    ASSERT_TRUE(jx::RECLOCK());
    const int trzymajacy = jx::SELECT();
    const auto odmowa = Wspolnik::inwentaryzacjaKoncowaGrudnia(false);
    EXPECT_FALSE(odmowa.zapisano);
    // The result reports the value still stored, true, and not the false that was asked for.
    EXPECT_TRUE(odmowa.uwzgledniaj);
    EXPECT_EQ(jx::SELECT(), trzymajacy);
    jx::RECUNLOCK();
    // Releasing the lock does not bring the refused write back: the stored value is still true.
    EXPECT_TRUE(Wspolnik::wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudnia());
}

TEST_F(DaneDwochLat, DecemberInventoryOfSeveralPartnersIsReadOnly)
{
    wspolnicy(2024, {kowalski, zolc});
    struct Przypadek {
        int ilosc;
        bool pierwszy;
        bool drugi;
        bool wynik;
    };
    // One partner with the switch on is enough for true, whichever row holds it. A count of 0 is
    // treated like several partners: read, not written.
    for (const Przypadek& p : std::vector<Przypadek>{
             {2, false, false, false}, {2, false, true, true}, {2, true, false, true}, {0, false, true, true}}) {
        stanNa(2024, 1);
        ASSERT_TRUE(jx::RECLOCK());
        jx::biezacyObszar().ustawPole("INWENT12", p.pierwszy);
        jx::biezacyObszar().idzDo(2);
        // Moving to another record calls for a lock of its own before the write. Closing the table
        // below ends the preparation, so the method finds no area holding the rows.
        ASSERT_TRUE(jx::RECLOCK());
        jx::biezacyObszar().ustawPole("INWENT12", p.drugi);
        jx::ZAMKNIJZBIOR();

        ustawFirme({{"ILOSCWSPOLNIKOW", p.ilosc}});
        EXPECT_FALSE(Wspolnik::wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudniaDostepne());
        // The opposite of the expected value is passed, so a write that slipped through would
        // change the answer of the second call.
        const auto wynik = Wspolnik::inwentaryzacjaKoncowaGrudnia(!p.wynik);
        EXPECT_EQ(wynik.uwzgledniaj, p.wynik);
        EXPECT_FALSE(wynik.zapisano);
        EXPECT_EQ(Wspolnik::inwentaryzacjaKoncowaGrudnia().uwzgledniaj, p.wynik); // the argument wrote nothing
    }
}

TEST_F(DaneDwochLat, CountsThePartnersOfTheCurrentYear)
{
    // A missing table counts as zero partners and is not an error.
    EXPECT_EQ(Wspolnik::liczbaWspolnikow(), 0); // no table at all
    wspolnicy(2024, {});
    EXPECT_EQ(Wspolnik::liczbaWspolnikow(), 0);
    // The table must be closed before its files are removed, and both files go so that the next
    // creation starts afresh.
    jx::PULAZBIOROW().zamknijWszystkie();
    fs::remove(plik(2024).string() + ".DBF");
    fs::remove(plik(2024).string() + ".DBT");
    wspolnicy(2024, {kowalski, zolc});
    // A row in the other year must not be counted: the answer is 2, not 3.
    wspolnicy(2023, {kowalski});
    EXPECT_EQ(Wspolnik::liczbaWspolnikow(), 2);
}

TEST_F(DaneDwochLat, ObjectAndClassAnswerByName)
{
    // Registration has to come first, since the registry below creates the object and calls the
    // class methods by name.
    jx::podstawy::zarejestrujKlasyLat();
    wspolnicy(2024, {kowalski});
    stanNa(2024, 1);
    auto& r = jx::RejestrKlas::instancja();
    const jx::ObiektPtr obiekt = r.utworz("WSPOLNIK");
    // Standing on a record is not enough: the new object is empty until wczytaj, which returns an
    // object and so can be chained.
    EXPECT_EQ(obiekt->wyslij("nazwisko", {}).tekst(), "");
    const Wartosc wczytany = obiekt->wyslij("wczytaj", {});
    ASSERT_TRUE(wczytany.jestObiektem());
    EXPECT_EQ(jx::ALLTRIM(wczytany.obiekt()->wyslij("NAZWISKO", {}).tekst()), "Kowalski");
    // Names are matched without regard to case, so the field zusTypIdentyfikatora and the method
    // ZusTypIdentyfikatora would collide; the underscore selects the method.
    EXPECT_EQ(obiekt->wyslij("_ZusTypIdentyfikatora", {}).tekst(), "P");
    obiekt->ustaw("podOkres", Wartosc(1));
    EXPECT_EQ(obiekt->wyslij("PODOKRES", {}).liczba(), 1);
    EXPECT_THROW(obiekt->wyslij("brakTakiego", {}), jx::BladWykonania);

    const Wartosc id = r.wywolaj("Wspolnik", "IdentyfikatorWspolnika");
    ASSERT_EQ(id.dlugosc(), 3u);
    // The array counts from 1, so index 3 is the name, the last of the three parts.
    EXPECT_EQ(id[3].tekst(), "KOWALSKI JAN");
    const int wlasny = jx::SELECT();
    // Called by name, the fourth argument is the value returned when nobody is found, here "brak";
    // the 2023 folder holds no table in this test.
    const std::vector<Wartosc> szukaj{Wartosc(), Wartosc(2023), id, Wartosc("brak")};
    EXPECT_EQ(r.wywolaj("Wspolnik", "znajdzNumerWspolnikaPoIdentyfikatorze", szukaj).tekst(), "brak");
    EXPECT_EQ(jx::SELECT(), wlasny);
    EXPECT_EQ(r.wywolaj("Wspolnik", "liczbaWspolnikow").liczba(), 1);
    const std::vector<Wartosc> dzien{Wartosc(Data(2024, 3, 15)), Wartosc("10=30"), Wartosc(50)};
    EXPECT_EQ(r.wywolaj("Wspolnik", "udzialNaDzien", dzien).liczba(), 30);
    EXPECT_EQ(r.wywolaj("Wspolnik", "przeczytajZmianyZDBDoTablicy").dlugosc(), 12u);
}
