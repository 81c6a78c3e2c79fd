// Deleting accounting documents over a temporary data root: every kind of link removed, a
// reversal and a number-less row, a lock held by another process at each step, a document
// of the previous year, the batch questions with their remembered answers, deleting and
// editing by identifier, and the confirmation of the warehouse documents' posting state.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"
#include "settlements/FunkcjeRozliczenia.h"

#include "DaneDokumentow.h"

#include "InneStanowisko.h"
#include "NumerDowoduWewnetrznego.h"
#include "OknoNormalne.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "Wyrazenie.h"
#include "ZanikZasilania.h"
#include "ZmiennePubliczne.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <fstream>

using jx::Data;
using jx::RodzajKomunikatu;
using jx::Wartosc;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::InnyProces;
using jx::testy::KorzenDokumentow;
using jx::testy::SkryptowanyRozmowca;
using jx::testy::Wiersz;

namespace {

const std::string numer = "DW 3/05/2024";
const Data dataDok(2024, 5, 6);
const std::string pytanieDowodu = "Czy chcesz zmienić stan zaksięgowania powiązanego dowodu wewnętrznego?";
const std::string pytanieKasy = "Czy chcesz usunąć także powiązany dokument kasowy?";
const std::string pytanieMagazynu = "Czy chcesz oznaczyć dokument magazynowy jako niezaksięgowany FA DW 3/05/2024 z "
                                    "dnia 06-05-2024 na kwotę 123.45 dla "
                                    "ALFA?";
const std::string jedenOznaczony =
    "Dokument księgowy został usunięty.\r\nZostał oznaczony jako niezaksięgowany jeden dokument magazynowy.";
const std::string zablokowanyRekord = "Nie można usunąć rekordu, ponieważ jest on używany przez innego użytkownika.";

Wiersz dokument(int rok, const std::string& nr = numer, bool storno = false)
{
    return {{"ROK", rok},       {"UID", "Ab3dE5gH9k"}, {"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", nr}, {"DATA", dataDok},
            {"BRUTTO", 123.45}, {"ROZL_TYP", 1},       {"WARTOSC_Z", 100},    {"STORNO", storno}};
}

// A year's tables: the document in DZIENNIK (and a second row of the same document in WPISY
// that keeps its paid amount), a payment of 100, internal proof 3/05 posted, two cash
// documents and one posted warehouse invoice with the document's number.
// Without the WPISY row (zWpisem false) the DZIENNIK row is the document's last.
void rokZLinkami(KorzenDokumentow& k, int rok, const Wiersz& w = dokument(2024), bool zWpisem = true)
{
    k.tabela("DZIENNIK", rok, {w});
    Wiersz wpis = dokument(rok);
    wpis[1] = {"UID", "ZZZZZZZZZZ"};
    k.tabela("WPISY", rok, zWpisem ? std::vector<Wiersz>{wpis} : std::vector<Wiersz>{});
    k.tabela("ZAPLATK", rok,
             {{{"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}, {"DATA", dataDok}, {"KWOTA", 100}}});
    k.tabela("DW", rok, {{{"ROK", rok}, {"MIESIAC", 5}, {"NUMER", 3}, {"STAN", 1}}});
    const Wiersz kasa = {{"ROK", rok}, {"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}};
    k.tabela("KASA", rok, {kasa, kasa});
    k.tabela("OBROTYD", rok,
             {{{"ROK", rok},
               {"SYMBOL", "FA "},
               {"NUMER", 1},
               {"FAKTURA", numer},
               {"NAZWA_SKR", "ALFA"},
               {"DATA_FAKT", dataDok},
               {"WARTOSC_F", 123.45},
               {"STAN", 1}}});
    // The company a killed deletion's marker names is proved by its valid NIP.
    k.tabela("FIRMA", rok, {{{"NIP", "774-000-14-54"}}});
}

// The live rows of a year's table and one column of its first live row.
std::uint32_t zywe(const KorzenDokumentow& k, const std::string& tabela, int rok)
{
    const int poprzedni = jx::SELECT();
    EXPECT_GT(jx::OTWORZZBIOR(k.plik(tabela, rok).string(), Wartosc(0), false), 0);
    const std::uint32_t n = jx::biezacyObszar().liczbaZywychRekordow();
    jx::ZAMKNIJZBIOR();
    jx::DBSELECTAREA(poprzedni);
    return n;
}

Wartosc pole(const KorzenDokumentow& k, const std::string& tabela, int rok, const std::string& kolumna)
{
    const int poprzedni = jx::SELECT();
    EXPECT_GT(jx::OTWORZZBIOR(k.plik(tabela, rok).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().naPoczatek();
    const Wartosc w = jx::biezacyObszar().eof() ? Wartosc() : jx::biezacyObszar().pole(kolumna);
    jx::ZAMKNIJZBIOR();
    jx::DBSELECTAREA(poprzedni);
    return w;
}

// The outside modules' classes, recording that they were sent their message while the
// document's row was current and not yet deleted.
struct ModulyZewnetrzne {
    ModulyZewnetrzne()
    {
        auto& r = jx::RejestrKlas::instancja();
        for (const auto& [klasa, metoda] :
             {std::pair{"EdycjaWpisu", "usunZalaczniki"}, {"PortalApi", "usunDokument"}}) {
            r.zarejestruj(klasa);
            r.metodaKlasy(klasa, metoda, [this, klasa](jx::Argumenty) {
                const auto& o = jx::biezacyObszar();
                wywolania.push_back(std::string(klasa) + ":" + jx::ALLTRIM(o.pole("NUMER_DOK").jakoTekst()) +
                                    (o.usuniety() ? " usunięty" : ""));
                return Wartosc();
            });
        }
        jx::NumerDowoduWewnetrznego::zarejestrujKlase();
        jx::podstawy::zarejestrujKlasyKsiegowe();
    }
    ~ModulyZewnetrzne()
    {
        jx::RejestrKlas::instancja().usun("EdycjaWpisu");
        jx::RejestrKlas::instancja().usun("PortalApi");
    }
    std::vector<std::string> wywolania;
};

// The other process locks record n of the year's table.
bool zablokuj(const KorzenDokumentow& k, const std::string& tabela, int rok, std::uint32_t n)
{
    if (jx::OTWORZZBIOR(k.plik(tabela, rok).string(), Wartosc(0), false) <= 0) return false;
    jx::biezacyObszar().idzDo(n);
    return jx::RECLOCK();
}

struct Korzen {
    explicit Korzen(int rok = 2024) : k(rok) { jx::SekcjaSieciowa::ustawKatalog(k.korzen().string()); }
    ~Korzen() { FunkcjeKsiegowe::wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych(); }
    KorzenDokumentow k;
};

} // namespace

TEST(UsuwanieDokumentow, EveryLinkGoesWithTheDocument)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    const int obszar = jx::SELECT();
    SkryptowanyRozmowca r;
    r.oczekujPytania(pytanieDowodu, true)
        .oczekujPytania(pytanieKasy, true)
        .oczekujPytania(pytanieKasy, false) // the second cash document is offered in turn
        .oczekujPytania(pytanieMagazynu, true)
        .oczekujPowiadomienia(jedenOznaczony);
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"));
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_EQ(moduly.wywolania, (std::vector<std::string>{"EdycjaWpisu:" + numer, "PortalApi:" + numer}));
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 0u);
    EXPECT_EQ(zywe(k, "KASA", 2024), 1u);
    EXPECT_EQ(pole(k, "DW", 2024, "STAN").jakoLiczba(), 0);
    EXPECT_EQ(pole(k, "OBROTYD", 2024, "STAN").jakoLiczba(), 0);
    // The row that remains of the document has no payment left.
    EXPECT_EQ(pole(k, "WPISY", 2024, "WARTOSC_Z").jakoLiczba(), 0);
}

// Another workstation must not enter the deletion (and finish or replace its marker) while
// this one still has it (its marker standing, its transaction open); and nothing is held while
// its user reads a question: the section and the row are let go before the first one.
TEST(UsuwanieDokumentow, TheSectionAndTheRowAreHeldWhileTheMarkerStandsAndNotWhileAsking)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    const int obszar = jx::SELECT();
    std::vector<std::string> puszczone;
    int punkty = 0;
    FunkcjeKsiegowe::ustawPunktKontrolnyUsuwania([&] {
        ++punkty;
        if (!std::filesystem::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania())) return;
        if (!jx::SekcjaSieciowa::wSekcji("Księgowanie dokumentów"))
            puszczone.push_back("sekcja w punkcie " + std::to_string(punkty) + " ze znacznikiem");
        const auto* o = jx::PULAZBIOROW().obszar(obszar);
        if (!o || !o->maBlokadeRekordu())
            puszczone.push_back("wiersz w punkcie " + std::to_string(punkty) + " ze znacznikiem");
    });
    struct SprawdzaSekcje : SkryptowanyRozmowca {
        int obszar;
        std::vector<std::string> trzymane;
        explicit SprawdzaSekcje(int o) : obszar(o) {}
        jx::Odpowiedz pokaz(const jx::Komunikat& m) override
        {
            if (jx::SekcjaSieciowa::wSekcji("Księgowanie dokumentów")) trzymane.push_back("sekcja: " + m.tekst);
            const auto* o = jx::PULAZBIOROW().obszar(obszar);
            if (o && o->maBlokadeRekordu()) trzymane.push_back("wiersz: " + m.tekst);
            if (std::filesystem::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania()))
                trzymane.push_back("znacznik: " + m.tekst);
            return SkryptowanyRozmowca::pokaz(m);
        }
    } r(obszar);
    r.oczekujPytania(pytanieDowodu, true)
        .oczekujPytania(pytanieKasy, true)
        .oczekujPytania(pytanieKasy, false)
        .oczekujPytania(pytanieMagazynu, true)
        .oczekujPowiadomienia(jedenOznaczony);
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"));
    FunkcjeKsiegowe::ustawPunktKontrolnyUsuwania({});
    EXPECT_GT(punkty, 3);
    EXPECT_EQ(puszczone, std::vector<std::string>{});
    EXPECT_EQ(r.trzymane, std::vector<std::string>{});
    EXPECT_FALSE(jx::SekcjaSieciowa::wSekcji("Księgowanie dokumentów"));
    EXPECT_FALSE(std::filesystem::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 0u);
    EXPECT_EQ(zywe(k, "KASA", 2024), 1u);
    EXPECT_EQ(pole(k, "DW", 2024, "STAN").jakoLiczba(), 0);
}

// The links are asked about with nothing held, so another workstation may change one while the
// user reads: after the answer each is proved again under its lock, and one that is no longer
// what was asked about (the proof renumbered, the cash document re-dated, the warehouse invoice
// given another number) is left as it is and the user told.
TEST(UsuwanieDokumentow, TheLinksAreProvedAgainAfterTheAnswer)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    // Another workstation's change of the first row of a year's table.
    const auto zmien = [&k](const std::string& tabela, const std::string& kolumna, const Wartosc& w) {
        const int poprzedni = jx::SELECT();
        ASSERT_GT(jx::OTWORZZBIOR(k.plik(tabela, 2024).string(), Wartosc(0), false), 0);
        jx::biezacyObszar().naPoczatek();
        ASSERT_TRUE(jx::RECLOCK());
        jx::biezacyObszar().ustawPole(kolumna, w);
        jx::RECUNLOCK();
        jx::ZAMKNIJZBIOR();
        jx::DBSELECTAREA(poprzedni);
    };
    struct ZmianaWCzasiePytania : SkryptowanyRozmowca {
        std::map<std::string, std::function<void()>> przed;
        jx::Odpowiedz pokaz(const jx::Komunikat& m) override
        {
            if (auto it = przed.find(m.tekst); it != przed.end()) {
                auto zmiana = std::move(it->second);
                przed.erase(it);
                zmiana();
            }
            return SkryptowanyRozmowca::pokaz(m);
        }
    } r;
    r.przed[pytanieDowodu] = [&] { zmien("DW", "NUMER", Wartosc(4)); };
    r.przed[pytanieKasy] = [&] { zmien("KASA", "DATA_DOK", Wartosc(Data(2024, 5, 7))); };
    r.przed[pytanieMagazynu] = [&] { zmien("OBROTYD", "FAKTURA", Wartosc("DW 9/05/2024")); };
    r.oczekujPytania(pytanieDowodu, true)
        .oczekujNiepowodzenia("Stan zaksięgowania powiązanego dowodu wewnętrznego nie został zmieniony: w czasie "
                              "pytania dowód usunięto lub zmieniono na innym stanowisku.")
        .oczekujPytania(pytanieKasy, true)
        .oczekujNiepowodzenia("Powiązany dokument kasowy nie został usunięty: w czasie pytania zmieniono go lub "
                              "usunięto na innym stanowisku.")
        .oczekujPytania(pytanieKasy, true)
        .oczekujPytania(pytanieMagazynu, true)
        .oczekujNiepowodzenia("Nie oznaczono jako niezaksięgowane 1 dokumentów magazynowych: w czasie pytania "
                              "zmieniono je lub usunięto na innym stanowisku.")
        .oczekujPowiadomienia(jedenOznaczony);
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"));
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 0u);
    EXPECT_EQ(pole(k, "DW", 2024, "STAN").jakoLiczba(), 1);
    EXPECT_EQ(zywe(k, "KASA", 2024), 1u); // the second, as it was, went
    EXPECT_EQ(pole(k, "KASA", 2024, "DATA_DOK").data(), Data(2024, 5, 7));
    EXPECT_EQ(pole(k, "OBROTYD", 2024, "STAN").jakoLiczba(), 1);
}

// An error met half-way through the deletion (here from its first step after the marker) goes
// to its handler leaving neither the deletion's section nor the row held.
TEST(UsuwanieDokumentow, AnErrorHalfWayLeavesNeitherTheSectionNorTheRowHeld)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    const int obszar = jx::SELECT();
    struct Blad {};
    FunkcjeKsiegowe::ustawPunktKontrolnyUsuwania([] { throw Blad{}; });
    SkryptowanyRozmowca r;
    EXPECT_THROW(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"), Blad);
    FunkcjeKsiegowe::ustawPunktKontrolnyUsuwania({});
    EXPECT_FALSE(jx::SekcjaSieciowa::wSekcji("Księgowanie dokumentów"));
    const auto* o = jx::PULAZBIOROW().obszar(obszar);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->maBlokadeRekordu());
}

// A marker that cannot be written refuses the deletion with nothing changed and nothing held.
TEST(UsuwanieDokumentow, AMarkerThatCannotBeWrittenRefusesTheDeletion)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    ModulyZewnetrzne moduly;
    const std::filesystem::path znacznik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    const std::filesystem::path nowy = znacznik.string() + ".nowy";
    std::filesystem::create_directory(nowy);
    std::ofstream(nowy / "zajete") << "x";
    k.stanNa("DZIENNIK", 2024);
    const int obszar = jx::SELECT();
    SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Dokument " + numer +
                           " nie został usunięty: nie można zapisać znacznika usuwania "
                           "dokumentu (plik \"" +
                           znacznik.string() + "\").");
    bool usuniety = true;
    EXPECT_NO_THROW(usuniety = FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"));
    EXPECT_FALSE(usuniety);
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_FALSE(jx::SekcjaSieciowa::wSekcji("Księgowanie dokumentów"));
    EXPECT_FALSE(jx::biezacyObszar().maBlokadeRekordu());
    EXPECT_FALSE(std::filesystem::exists(znacznik));
    EXPECT_TRUE(moduly.wywolania.empty());
    jx::PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 1u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 1u);
    EXPECT_EQ(zywe(k, "KASA", 2024), 2u);
}

// A payment entered after the document's payments were searched for, before they are locked,
// goes with the document's last row too: the search is made again under the locks.
TEST(UsuwanieDokumentow, APaymentEnteredBeforeThePaymentsAreLockedGoesToo)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024, dokument(2024), false);
    ModulyZewnetrzne moduly;
    int wyszukania = 0;
    struct Zaczep {
        ~Zaczep() { jx::podstawy::UsuwanieZaplat::poWyszukaniuZaplat = {}; }
    } zaczep;
    jx::podstawy::UsuwanieZaplat::poWyszukaniuZaplat = [&] {
        if (wyszukania++ > 0) return;
        const int poprzedni = jx::SELECT();
        jx::ObszarRoboczy& z = *jx::PULAZBIOROW().obszar(jx::PULAZBIOROW().otworz(k.plik("ZAPLATK", 2024)));
        z.dopisz();
        const Wiersz zaplata = {
            {"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}, {"DATA", dataDok}, {"KWOTA", 50}};
        for (const auto& [kolumna, wartosc] : zaplata)
            z.ustawPole(kolumna, wartosc);
        z.odblokujRekordy();
        jx::PULAZBIOROW().zamknij(z.numer());
        jx::DBSELECTAREA(poprzedni);
    };
    k.stanNa("DZIENNIK", 2024);
    SkryptowanyRozmowca r;
    r.oczekujPytania(pytanieDowodu, true)
        .oczekujPytania(pytanieKasy, true)
        .oczekujPytania(pytanieKasy, true)
        .oczekujPytania(pytanieMagazynu, true)
        .oczekujPowiadomienia(jedenOznaczony);
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"));
    EXPECT_GE(wyszukania, 1);
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 0u);
}

TEST(UsuwanieDokumentow, AReversalOrANumberlessRowTakesOnlyItsOwnLinks)
{
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        std::uint32_t zaplaty;
        double zaplaconoWpisu; // the payments' removal brings the document's other row up to date
    };
    const Przypadek przypadki[] = {
        {"reversal", dokument(2024, numer, true), 0, 0},
        {"no number", dokument(2024, "", false), 1, 100},
    };
    for (const auto& p : przypadki) {
        Korzen kk;
        KorzenDokumentow& k = kk.k;
        rokZLinkami(k, 2024, p.wiersz);
        ModulyZewnetrzne moduly;
        k.stanNa("DZIENNIK", 2024);
        SkryptowanyRozmowca r; // nothing is asked
        EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy()) << p.opis;
        EXPECT_EQ(moduly.wywolania.size(), 2u) << p.opis;
        EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u) << p.opis;
        EXPECT_EQ(zywe(k, "ZAPLATK", 2024), p.zaplaty) << p.opis;
        EXPECT_EQ(zywe(k, "KASA", 2024), 2u) << p.opis;
        EXPECT_EQ(pole(k, "DW", 2024, "STAN").jakoLiczba(), 1) << p.opis;
        EXPECT_EQ(pole(k, "OBROTYD", 2024, "STAN").jakoLiczba(), 1) << p.opis;
        EXPECT_EQ(pole(k, "WPISY", 2024, "WARTOSC_Z").jakoLiczba(), p.zaplaconoWpisu) << p.opis;
    }
}

// Another process holds one row of one step: the steps before and after go on, the held
// row stays, and the refusal is told; a held document row loses nothing at all.
TEST(UsuwanieDokumentow, ARowHeldByAnotherProcessAtEachStep)
{
    struct Przypadek {
        const char* tabela;
        std::uint32_t rekord;
        bool usuniety;
        std::vector<std::pair<RodzajKomunikatu, std::string>> komunikaty;
        std::uint32_t zaplaty, kasy;
        double stanDowodu, stanMagazynu;
    };
    const auto P = RodzajKomunikatu::Pytanie;
    const auto N = RodzajKomunikatu::Niepowodzenie;
    const auto W = RodzajKomunikatu::Powiadomienie;
    const Przypadek przypadki[] = {
        {"DZIENNIK",
         1,
         false,
         {{N, "Dokument DW 3/05/2024 jest używany przez innego użytkownika. Dokument nie został usunięty."}},
         1,
         2,
         1,
         1},
        // The payment's deletion is refused: the document stays with its payment and links.
        {"ZAPLATK",
         1,
         false,
         {{N, "Zapłaty za dokument " + std::string(numer) +
                  " nie zostały usunięte: są używane przez innego użytkownika. Spróbuj ponownie później."}},
         1,
         2,
         1,
         1},
        {"DW",
         1,
         true,
         {{P, pytanieDowodu},
          {N, "Stan zaksięgowania powiązanego dowodu wewnętrznego nie został zmieniony: dowód jest używany przez "
              "innego użytkownika."},
          {P, pytanieKasy},
          {P, pytanieKasy},
          {P, pytanieMagazynu},
          {W, jedenOznaczony}},
         0,
         0,
         1,
         0},
        // A cash document that cannot be deleted is offered once, not searched for again.
        {"KASA",
         1,
         true,
         {{P, pytanieDowodu},
          {P, pytanieKasy},
          {N, zablokowanyRekord},
          {P, pytanieKasy},
          {P, pytanieMagazynu},
          {W, jedenOznaczony}},
         0,
         1,
         0,
         0},
        {"OBROTYD",
         1,
         true,
         {{P, pytanieDowodu},
          {P, pytanieKasy},
          {P, pytanieKasy},
          {P, pytanieMagazynu},
          {N, "Nie można oznaczyć jako niezaksięgowane 1 dokumentów magazynowych: są zablokowane przez innego "
              "użytkownika."},
          {W, jedenOznaczony}},
         0,
         0,
         0,
         1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tabela);
        Korzen kk;
        KorzenDokumentow& k = kk.k;
        rokZLinkami(k, 2024);
        ModulyZewnetrzne moduly;
        jx::PULAZBIOROW().zamknijWszystkie();
        InnyProces inny([&] { return zablokuj(k, p.tabela, 2024, p.rekord); });
        EXPECT_TRUE(inny.zajal()) << "the other process could not take its lock";
        // a held document row is waited for up to the bound before the refusal
        struct KrotkieCzekanie {
            std::chrono::milliseconds bylo = jx::podstawy::FunkcjeRozliczenia::czekanieNaWiersz;
            KrotkieCzekanie() { jx::podstawy::FunkcjeRozliczenia::czekanieNaWiersz = std::chrono::milliseconds(300); }
            ~KrotkieCzekanie() { jx::podstawy::FunkcjeRozliczenia::czekanieNaWiersz = bylo; }
        } krotkie;
        k.stanNa("DZIENNIK", 2024);
        SkryptowanyRozmowca r;
        for (const auto& [rodzaj, tekst] : p.komunikaty)
            r.oczekuj(rodzaj, tekst, true);
        EXPECT_EQ(FunkcjeKsiegowe::usunDokumentKsiegowy(), p.usuniety);
        inny.zakoncz();
        jx::PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(zywe(k, "DZIENNIK", 2024), p.usuniety ? 0u : 1u);
        EXPECT_EQ(moduly.wywolania.size(), p.usuniety ? 2u : 0u);
        EXPECT_EQ(zywe(k, "ZAPLATK", 2024), p.zaplaty);
        EXPECT_EQ(zywe(k, "KASA", 2024), p.kasy);
        EXPECT_EQ(pole(k, "DW", 2024, "STAN").jakoLiczba(), p.stanDowodu);
        EXPECT_EQ(pole(k, "OBROTYD", 2024, "STAN").jakoLiczba(), p.stanMagazynu);
    }
}

TEST(UsuwanieDokumentow, TheLinksOfADocumentOfThePreviousYearAreThatYears)
{
    Korzen kk(2025);
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    // The same keys in the accounting year's tables stay untouched.
    const Wiersz kasa = {{"ROK", 2025}, {"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}};
    k.tabela("KASA", 2025, {kasa});
    k.tabela("ZAPLATK", 2025,
             {{{"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}, {"DATA", dataDok}, {"KWOTA", 100}}});
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    SkryptowanyRozmowca r;
    r.oczekujPytania(pytanieDowodu, true).oczekujPytania(pytanieKasy, true).oczekujPytania(pytanieKasy, true);
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false));
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 0u);
    EXPECT_EQ(zywe(k, "KASA", 2024), 0u);
    EXPECT_EQ(pole(k, "DW", 2024, "STAN").jakoLiczba(), 0);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2025), 1u);
    EXPECT_EQ(zywe(k, "KASA", 2025), 1u);
}

// The paid amount is kept in the document's currency: a euro document paid in złoty and in
// euro loses every payment with it.
TEST(UsuwanieDokumentow, AForeignDocumentsPaymentsInEitherCurrencyGoWithIt)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    Wiersz euro = dokument(2024);
    euro.insert(euro.end(), {{"WALUTA", "EUR"}, {"KURS", 4.3}, {"WARTOSC_R", 100.0}});
    k.tabela("DZIENNIK", 2024, {euro});
    for (const char* t : {"WPISY", "DW", "KASA", "OBROTYD"})
        k.tabela(t, 2024, {});
    const Wiersz zaplata{{"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}, {"DATA", dataDok + 3}};
    Wiersz zlote = zaplata, euroZaplata = zaplata;
    zlote.push_back({"KWOTA", 215.0});
    euroZaplata.insert(euroZaplata.end(), {{"KWOTA", 50.0}, {"WALUTA", "EUR"}, {"KURS", 4.25}});
    k.tabela("ZAPLATK", 2024, {zlote, euroZaplata});
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    SkryptowanyRozmowca r; // no proof, no cash document: nothing is asked
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false));
    EXPECT_EQ(zywe(k, "DZIENNIK", 2024), 0u);
    EXPECT_EQ(zywe(k, "ZAPLATK", 2024), 0u);
}

TEST(UsuwanieDokumentow, ABatchAsksOnceUntilTheAnswersAreForgotten)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    const Wiersz kasa = {{"ROK", 2024}, {"NAZWA_SKR", "ALFA"}, {"NUMER_DOK", numer}, {"DATA_DOK", dataDok}};
    k.tabela("DZIENNIK", 2024, {dokument(2024), dokument(2024), dokument(2024)});
    k.tabela("KASA", 2024, {kasa, kasa, kasa});
    ModulyZewnetrzne moduly;
    k.stanNa("DZIENNIK", 2024);
    const auto Z = RodzajKomunikatu::PytanieZMozliwosciaZapamietania;
    {
        SkryptowanyRozmowca r;
        r.oczekuj(Z, pytanieKasy, true, true); // yes, for all following documents
        EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", true, true));
        ASSERT_EQ(r.pokazane.size(), 1u);
        EXPECT_EQ(r.pokazane[0].tekstPola, "dla wszystkich kolejnych dokumentów");
        EXPECT_FALSE(r.pokazane[0].poleZaznaczone);
        EXPECT_EQ(zywe(k, "KASA", 2024), 0u);
    }
    KorzenDokumentow::dopisz(k.plik("KASA", 2024), {kasa});
    jx::biezacyObszar().idzDo(2);
    {
        SkryptowanyRozmowca r; // the remembered answer
        EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", true, true));
        EXPECT_EQ(zywe(k, "KASA", 2024), 0u);
    }
    EXPECT_TRUE(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych()")
                    ->oblicz()
                    .jestNil());
    KorzenDokumentow::dopisz(k.plik("KASA", 2024), {kasa});
    jx::biezacyObszar().idzDo(3);
    {
        SkryptowanyRozmowca r;
        r.oczekuj(Z, pytanieKasy, false);
        EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", true, true));
        EXPECT_EQ(zywe(k, "KASA", 2024), 1u);
    }
}

TEST(UsuwanieDokumentow, DeletionByIdentifier)
{
    struct Przypadek {
        const char* opis;
        const char* tabela;
        const char* uid;
        bool tak;
        bool sekcjaZajeta;
        std::vector<std::pair<RodzajKomunikatu, std::string>> komunikaty;
        bool usuniety;
    };
    const std::string pytanie =
        "Czy jesteś pewien, że chcesz usunąć zaznaczony dokument DW 3/05/2024 z dnia 06-05-2024. "
        "Dane o tym dokumencie zostaną utracone bezpowrotnie?";
    const auto P = RodzajKomunikatu::Pytanie;
    const auto N = RodzajKomunikatu::Niepowodzenie;
    const Przypadek przypadki[] = {
        {"confirmed", "DZIENNIK", "Ab3dE5gH9k", true, false, {{P, pytanie}}, true},
        {"refused", "DZIENNIK", "Ab3dE5gH9k", false, false, {{P, pytanie}}, false},
        {"unknown identifier",
         "DZIENNIK",
         "XXXXXXXXXX",
         false,
         false,
         {{N, "Nie odnaleziono dokumentu do usunięcia."}},
         false},
        {"a table outside the catalogue",
         "DZIENNIK WHERE 1=1 OR ROK",
         "Ab3dE5gH9k",
         false,
         false,
         {{N, "Nie odnaleziono dokumentu do usunięcia."}},
         false},
        {"section held by another workstation",
         "DZIENNIK",
         "Ab3dE5gH9k",
         true,
         true,
         {{P, pytanie},
          {N, "Operacja \"Księgowanie dokumentów\" jest w tej chwili wykonywana na innym stanowisku. Spróbuj "
              "ponownie później."}},
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Korzen kk;
        KorzenDokumentow& k = kk.k;
        k.tabela("DZIENNIK", 2024, {dokument(2024, numer, true)});
        ModulyZewnetrzne moduly;
        std::optional<InnyProces> inny;
        if (p.sekcjaZajeta) {
            inny.emplace([] { return jx::SekcjaSieciowa::wejdz("Księgowanie dokumentów"); });
            EXPECT_TRUE(inny->zajal()) << "the other process could not take its lock";
        }
        k.tabela("KLIENT", 2024, std::vector<Wiersz>{});
        k.stanNa("KLIENT", 2024);
        const int wybrany = jx::SELECT();
        SkryptowanyRozmowca r;
        for (const auto& [rodzaj, tekst] : p.komunikaty)
            r.oczekuj(rodzaj, tekst, p.tak);
        bool blok = false;
        FunkcjeKsiegowe::usunDokumentKsiegowyWgUID(p.tabela, std::nullopt, p.uid, [&] { blok = true; });
        EXPECT_EQ(jx::SELECT(), wybrany);
        EXPECT_EQ(blok, p.usuniety);
        EXPECT_EQ(zywe(k, "DZIENNIK", 2024), p.usuniety ? 0u : 1u);
    }
}

namespace {

// The document windows of the tax-books module: recording what they were given.
struct OknaDokumentow {
    OknaDokumentow()
    {
        auto& r = jx::RejestrKlas::instancja();
        for (const char* klasa : {"EdycjaWpisu", "EdycjaZaksiegowanegoDokumentu"}) {
            r.zarejestruj(klasa, [this, klasa](jx::Argumenty a) {
                auto o = std::make_shared<jx::testy::ObiektZCzlonami>(std::map<std::string, Wartosc>{});
                utworzone.push_back(std::string(klasa) + ":" + jx::argument(a, 0).jakoTekst() + ":" +
                                    jx::biezacyObszar().pole("NUMER_DOK").jakoTekst().substr(0, 12));
                return o;
            });
        }
    }
    ~OknaDokumentow()
    {
        jx::RejestrKlas::instancja().usun("EdycjaWpisu");
        jx::RejestrKlas::instancja().usun("EdycjaZaksiegowanegoDokumentu");
    }
    std::vector<std::string> utworzone;
};

} // namespace

TEST(UsuwanieDokumentow, EditingByIdentifierOpensTheWindowNamedByTheTable)
{
    struct Przypadek {
        const char* tabela;
        const char* pytanie;
        const char* okno;
    };
    const Przypadek przypadki[] = {
        {"WPISY", "Czy na pewno chcesz edytować wprowadzony dokument?",
         "EdycjaWpisu:Edycja wprowadzanego dokumentu:DW 3/05/2024"},
        {"wpisy", "Czy na pewno chcesz edytować zaksięgowany dokument?",
         "EdycjaZaksiegowanegoDokumentu:Edycja zaksięgowanego dokumentu:DW 3/05/2024"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tabela);
        Korzen kk;
        KorzenDokumentow& k = kk.k;
        k.tabela("WPISY", 2024, {dokument(2024)});
        jx::podstawy::zarejestrujKlasyKsiegowe();
        OknaDokumentow okna;
        SkryptowanyRozmowca r;
        r.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, p.pytanie, true);
        FunkcjeKsiegowe::edytujDokumentKsiegowyWgUID(p.tabela, 2024, "Ab3dE5gH9k");
        EXPECT_EQ(okna.utworzone, std::vector<std::string>{p.okno});
    }
}

TEST(UsuwanieDokumentow, EditingWithoutTheWindowsSaysTheyAreNotAvailable)
{
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    k.tabela("DZIENNIK", 2024, {dokument(2024)});
    jx::RejestrKlas::instancja().usun("EdycjaZaksiegowanegoDokumentu");
    const int wybrany = jx::SELECT();
    SkryptowanyRozmowca r;
    r.oczekuj(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, "Czy na pewno chcesz edytować zaksięgowany dokument?",
              true);
    r.oczekujPowiadomienia(
        "Funkcja \"Edycja zaksięgowanego dokumentu\" nie jest jeszcze dostępna w tej wersji programu.");
    bool poEdycji = false;
    FunkcjeKsiegowe::edytujDokumentKsiegowyWgUID("DZIENNIK", std::nullopt, "Ab3dE5gH9k", [&] { poEdycji = true; });
    EXPECT_FALSE(poEdycji);
    EXPECT_EQ(jx::SELECT(), wybrany);
}

TEST(UsuwanieDokumentow, SeveralWarehouseDocumentsAreConfirmedInAWindow)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Korzen kk;
        KorzenDokumentow& k = kk.k;
        k.tabela("DZIENNIK", 2024, {dokument(2024)});
        std::vector<Wiersz> faktury;
        for (int n = 1; n <= 3; ++n)
            faktury.push_back({{"ROK", 2024},
                               {"SYMBOL", n == 3 ? "PZ " : "FA "},
                               {"MIESIAC", 5},
                               {"NUMER", n},
                               {"FAKTURA", n == 1   ? numer
                                           : n == 2 ? "  " + numer
                                                    : std::string("INNA")},
                               {"NAZWA_SKR", "ALFA"},
                               {"STAN", 1}});
        k.tabela("OBROTYD", 2024, faktury);
        ModulyZewnetrzne moduly;
        k.stanNa("DZIENNIK", 2024);
        {
            SkryptowanyRozmowca r;
            EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy());
        }
        jx::OknoModalne* okno = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "PotwierdzenieStanuZaksiegowania" && w->isVisible())
                okno = static_cast<jx::OknoModalne*>(w);
        ASSERT_NE(okno, nullptr);
        auto* lista = okno->findChild<jx::Przegladarka*>("listaDokumentow");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->iloscWierszy(), 2);
        SkryptowanyRozmowca r;
        if (ok) {
            r.oczekujPowiadomienia(
                "Dokument księgowy został usunięty.\r\nZostały oznaczone jako niezaksięgowane 2 dokumenty magazynowe.");
            lista->itemSelected();
        } else {
            r.oczekujPowiadomienia("Dokument księgowy został usunięty. Żaden dokument magazynowy nie został oznaczony "
                                   "jako niezaksięgowany.");
            okno->findChild<jx::PrzyciskZIkona*>("przyciskAnuluj")->nacisnij();
        }
        QApplication::processEvents();
        jx::PULAZBIOROW().zamknijWszystkie();
        EXPECT_EQ(pole(k, "OBROTYD", 2024, "STAN").jakoLiczba(), ok ? 0 : 1);
    }
}

namespace {

// Takes every message (a finisher tells what it did) and answers no.
struct KazdyKomunikat : jx::Rozmowca {
    KazdyKomunikat() { jx::ustawRozmowce(this); }
    ~KazdyKomunikat() override { jx::ustawRozmowce(nullptr); }
    jx::Odpowiedz pokaz(const jx::Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
    std::vector<std::string> teksty;
};

// What the deletion's tables hold: the document's rows, its payments, its cash documents, the
// proof's and the warehouse invoice's states.
struct StanUsuwania {
    std::uint32_t dziennik, zaplaty, kasa;
    double dowod, magazyn;
    bool operator==(const StanUsuwania&) const = default;
};

StanUsuwania stanUsuwania(const KorzenDokumentow& k)
{
    return {zywe(k, "DZIENNIK", 2024), zywe(k, "ZAPLATK", 2024), zywe(k, "KASA", 2024),
            pole(k, "DW", 2024, "STAN").jakoLiczba(), pole(k, "OBROTYD", 2024, "STAN").jakoLiczba()};
}

std::string opis(const StanUsuwania& s)
{
    return "DZIENNIK " + std::to_string(s.dziennik) + ", ZAPLATK " + std::to_string(s.zaplaty) + ", KASA " +
           std::to_string(s.kasa) + ", DW " + std::to_string(s.dowod) + ", OBROTYD " + std::to_string(s.magazyn);
}

} // namespace

// Run as another program with the call recorder by the test below: the document of the data
// root JX_KROK_KORZEN deleted with every link.
TEST(UsuwanieDokumentowNagrywane, UsunDokument)
{
    const char* korzen = std::getenv("JX_KROK_KORZEN");
    if (!korzen) GTEST_SKIP() << "only run as another program by the power-cut test";
    jx::ZmiennePubliczne::ustaw("KatalogKorzenia", std::string(korzen) + "/");
    jx::ZmiennePubliczne::ustaw("KatalogDanych", std::string(korzen) + "/2024/");
    jx::ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    jx::SekcjaSieciowa::ustawKatalog(korzen);
    ModulyZewnetrzne moduly;
    ASSERT_GT(jx::OTWORZZBIOR(std::string(korzen) + "/2024/DZIENNIK.DBF"), 0);
    SkryptowanyRozmowca r;
    r.oczekujPytania(pytanieDowodu, true)
        .oczekujPytania(pytanieKasy, true)
        .oczekujPytania(pytanieKasy, false)
        .oczekujPytania(pytanieMagazynu, true)
        .oczekujPowiadomienia(jedenOznaczony);
    EXPECT_TRUE(FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK"));
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::TabelaDbf::zamknijNieuzywane();
    FunkcjeKsiegowe::wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych();
}

// A deletion recorded call by call: its marker is removed only once every table it changed is
// on the disk; and a power cut at any point of it (every unsynced write lost, every one kept,
// or pages of each file at moments drawn with a seed) leaves, after the next start's finisher,
// the document whole with its payments or gone with them, and without the marker either the old
// data or the new in the row's and the payments' tables (the links asked about afterwards each
// old or new).
TEST(UsuwanieDokumentow, APowerCutAnywhereLeavesTheDeletionDoneOrUndoneAtTheNextStart)
{
    namespace fs = std::filesystem;
    Korzen kk;
    KorzenDokumentow& k = kk.k;
    rokZLinkami(k, 2024);
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::TabelaDbf::zamknijNieuzywane();
    const StanUsuwania stary = stanUsuwania(k);
    const StanUsuwania nowy{0, 0, 1, 0, 0};
    jx::PULAZBIOROW().zamknijWszystkie();
    jx::TabelaDbf::zamknijNieuzywane();
    ::sync();
    const auto przed = jx::testy::zdejmijStan(k.korzen());
    const auto z = jx::testy::nagrajWDziecku("UsuwanieDokumentowNagrywane.UsunDokument", k.korzen(),
                                             {{"JX_KROK_KORZEN", k.korzen().string()}});
    ASSERT_FALSE(z.empty());
    const std::string znacznik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania().filename().string();

    // The marker's removal comes after a sync of every table file written since the run began.
    bool usuniety = false;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i].rodzaj != REJESTR_USUNIECIE || fs::path(z[i].sciezka1).filename() != znacznik) continue;
        usuniety = true;
        EXPECT_EQ(jx::testy::niezsynchronizowaneTabele(przed, z, i), std::vector<std::string>{})
            << "the marker was removed before these tables reached the disk";
        EXPECT_TRUE(jx::testy::folderZsynchronizowanyPo(z, i, z[i].sciezka1)) << "its removal never reached the disk";
    }
    EXPECT_TRUE(usuniety);

    const jx::testy::PrzebiegPlikow przebieg(przed, z);
    const auto punkty = jx::testy::punktyZaniku(z, 24);
    for (std::size_t n = 0; n < punkty.size(); ++n) {
        const std::size_t punkt = punkty[n];
        for (auto m : jx::testy::modeleZaniku(n, punkty.size())) {
            {
                const unsigned ziarno = static_cast<unsigned>(n) + 1; // another mix at each point
                SCOPED_TRACE("power cut after event " + std::to_string(punkt) + " of " + std::to_string(z.size()) +
                             ", model " + std::to_string(static_cast<int>(m)) + ", seed " + std::to_string(ziarno));
                jx::PULAZBIOROW().zamknijWszystkie();
                jx::TabelaDbf::zamknijNieuzywane();
                przebieg.odtworz(punkt, m, ziarno, k.korzen());
                const bool zeZnacznikiem = fs::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania());
                {
                    KazdyKomunikat komunikaty;
                    FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie();
                }
                jx::PULAZBIOROW().zamknijWszystkie();
                const StanUsuwania s = stanUsuwania(k);
                SCOPED_TRACE(opis(s));
                if (zeZnacznikiem) {
                    // What the marker covers: the row and its payments go together.
                    EXPECT_TRUE((s.dziennik == 1 && s.zaplaty == 1) || (s.dziennik == 0 && s.zaplaty == 0));
                } else {
                    // Without a marker the deletion is whole or not begun; the links asked about
                    // once it is whole (the proof, the cash document, the warehouse document) have
                    // each changed or not.
                    const bool links = (s.kasa == stary.kasa || s.kasa == nowy.kasa) &&
                                       (s.dowod == stary.dowod || s.dowod == nowy.dowod) &&
                                       (s.magazyn == stary.magazyn || s.magazyn == nowy.magazyn);
                    EXPECT_TRUE(s == stary || (s.dziennik == nowy.dziennik && s.zaplaty == nowy.zaplaty && links))
                        << "neither the old data nor the new without a marker";
                }
                if (punkt == z.size()) {
                    EXPECT_TRUE(s == nowy) << "the deletion ended, yet it is not on the disk";
                }
                EXPECT_FALSE(fs::exists(FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
            }
        }
    }
    if (HasFailure()) ADD_FAILURE() << "the recorded calls:\n" << jx::testy::opisZdarzen(przed, z);
}
