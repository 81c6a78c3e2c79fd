// The database repair run over damaged temporary data roots: what each pass corrects, lists
// and deletes, the locks and the rights it meets, the findings window, and a kill part-way.

#include "Naprawianie.h"

#include "BladWykonania.h"
#include "Data.h"
#include "EdycjaKlienta.h"
#include "Firma.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "KorzenDanych.h"
#include "OknoNormalne.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"
#include "TabeleRoku.h"
#include "Uklad.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "parties/Kontrahent.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace jx {
inline void PrintTo(const Naprawianie::Ustalenie& u, std::ostream* os)
{
    *os << "{" << u.stan << ", " << u.opis << "}";
}
} // namespace jx

namespace testy_naprawianie {

using namespace jx;
using testy::dopiszWiersze;
using testy::odczytaj;
using testy::Wiersz;
using Z = ZmiennePubliczne;
namespace fs = std::filesystem;

namespace {

using U = Naprawianie::Ustalenie;

const char* const kTabele[] = {"WPISY", "DZIENNIK", "OBROTYD", "OBROTYT", "TOWAR", "FIRMA"};

class NaprawianieTest : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        Z::ustaw("MiesiacKsiegowy", 7);
        Z::ustaw("MagazynIMPP", 4);
        SekcjaSieciowa::ustawKatalog(korzen.string());
        for (int rok : {2023, 2024}) {
            for (const char* t : kTabele)
                XDLCREATE(tabela(rok, t).string(), t);
            dopiszWiersze(tabela(rok, "FIRMA"), "FIRMA", {{{"CENA_IMPP", 2}, {"WVAT", true}}});
        }
        XDLCREATE((korzen / "Tabele" / "KLIENT").string(), "KLIENT");
        Naprawianie::ustawKonserwacje([this] { ++konserwacje; });
        EdycjaKlienta::ustawZmianeNazwy([](const std::string& nowa, const std::string& stara) {
            return podstawy::Kontrahent::zmienNaSpecjalnego(stara, nowa, false, false);
        });
        EdycjaKlienta::wyczyscDaneAdresowe();
    }
    void TearDown() override
    {
        Naprawianie::ustawKonserwacje({});
        Naprawianie::ustawPunktKontrolny({});
        EdycjaKlienta::ustawZmianeNazwy({});
        Przegladarka::ustawDrukowanie({});
        KontrolaUzytkownikow::zakoncz();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<OknoModalne*>(w)) delete w;
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        for (const char* n : {"MiesiacKsiegowy", "MagazynIMPP", "WVat"})
            Z::usun(n);
        KorzenDanych::TearDown();
    }

    fs::path tabela(int rok, const std::string& t) const { return korzen / std::to_string(rok) / t; }
    fs::path klient() const { return korzen / "Tabele" / "KLIENT"; }

    static Wiersz dokument(const std::string& numer, double mies, double vat, double rejestr, const std::string& uid)
    {
        return {{"ROK", 2024},     {"NUMER_DOK", numer}, {"DATA", Data(2024, 3, 5)},
                {"MIES_KS", mies}, {"MIES_VAT", vat},    {"REJESTR", rejestr},
                {"UID", uid},      {"NAZWA_SKR", "ABC"}};
    }
    static Wiersz naglowek(int rok, const std::string& symbol, int miesiac, int numer, Wiersz reszta = {})
    {
        Wiersz w{
            {"ROK", rok}, {"SYMBOL", symbol}, {"MIESIAC", miesiac}, {"NUMER", numer}, {"DATA_DOK", Data(rok, 2, 1)}};
        w.insert(w.end(), reszta.begin(), reszta.end());
        return w;
    }
    static Wiersz pozycja(int rok, const std::string& symbol, int miesiac, int numer, Wiersz reszta = {})
    {
        Wiersz w{{"ROK", rok},     {"SYMBOL", symbol}, {"MIESIAC", miesiac},
                 {"NUMER", numer}, {"MAGAZYN", "M1"},  {"INDEX", "T1"},
                 {"ILOSC", 1},     {"CENA", 10},       {"DATA_DOK", Data(rok, 2, 1)}};
        w.insert(w.end(), reszta.begin(), reszta.end());
        return w;
    }
    static std::string data() { return DTOC(Data(2024, 3, 5)); }

    std::shared_ptr<Naprawianie> napraw()
    {
        auto n = std::make_shared<Naprawianie>();
        n->przebiegi();
        return n;
    }

    // Writes a text into a field of a record straight into the table file, right-aligned as
    // numbers are stored; gives the field's stored bytes.
    static std::string wpiszTekstPola(const fs::path& t, std::uint32_t rekord, const std::string& pole,
                                      const std::string& tekst)
    {
        std::size_t naglowekPliku = 0, dlugosc = 0, przesuniecie = 0, szerokosc = 0;
        {
            KontekstZbioru k;
            EXPECT_TRUE(k.otworz(t.string()));
            for (const auto& p : biezacyObszar().tabela().pola())
                if (p.nazwa == pole) przesuniecie = p.przesuniecie, szerokosc = static_cast<std::size_t>(p.dlugosc);
            dlugosc = biezacyObszar().tabela().dlugoscRekordu();
        }
        PULAZBIOROW().zamknijWszystkie();
        const fs::path plik = t.string() + ".DBF";
        {
            std::ifstream f(plik, std::ios::binary);
            unsigned char b[12];
            f.read(reinterpret_cast<char*>(b), 12);
            naglowekPliku = b[8] | (b[9] << 8);
        }
        const std::string bajty = std::string(szerokosc - tekst.size(), ' ') + tekst;
        std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(naglowekPliku + dlugosc * (rekord - 1) + przesuniecie));
        f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
        return bajty;
    }
    // The stored bytes of a field of a record, read straight from the table file.
    static std::string bajtyPola(const fs::path& t, std::uint32_t rekord, const std::string& pole)
    {
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz(t.string()));
        biezacyObszar().idzDo(rekord);
        const auto r = biezacyObszar().rekord();
        for (const auto& p : biezacyObszar().tabela().pola())
            if (p.nazwa == pole) return std::string(r.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
        return {};
    }

    // Every record's bytes (deleted ones included), read straight from the table file.
    static std::vector<std::string> rekordy(const fs::path& t)
    {
        PULAZBIOROW().zamknijWszystkie();
        const std::string b = testy::czytajPlik(t.string() + ".DBF");
        const auto u16 = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(b[i]) |
                                            (static_cast<unsigned char>(b[i + 1]) << 8));
        };
        const std::size_t liczba = u16(4) | (u16(6) << 16), naglowekPliku = u16(8), dlugosc = u16(10);
        std::vector<std::string> w;
        for (std::size_t i = 0; i < liczba && naglowekPliku + (i + 1) * dlugosc <= b.size(); ++i)
            w.push_back(b.substr(naglowekPliku + i * dlugosc, dlugosc));
        return w;
    }
    // Removes a year's table with its index files.
    void usunTabele(int rok, const std::string& t)
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& e : fs::directory_iterator(korzen / std::to_string(rok)))
            if (const std::string n = wielkieLitery(e.path().stem().string()); n == t || n.rfind(t + "_", 0) == 0)
                fs::remove(e.path());
    }

    // Removes a year's index files (built again at the next open of their tables).
    void usunIndeksy(int rok)
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& e : fs::directory_iterator(korzen / std::to_string(rok)))
            if (wielkieLitery(e.path().extension().string()) == ".NTX") fs::remove(e.path());
    }

    int konserwacje = 0;
};

// A finding per fault of an accounting document, in the order of the checks; the month is
// put right, the register left, a missing UID made and listed. Both tables and every year.
TEST_F(NaprawianieTest, AccountingDocumentsGetMonthsAndUidAndListRegisters)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY",
                  {dokument("D1", 0, 13, 1, "U1"), dokument("D2", 1, 0, 7, "U2"), dokument("D3", 12, -1, 8, ""),
                   dokument("D4", 13, 12, -1, "U4")});
    dopiszWiersze(tabela(2023, "DZIENNIK"), "DZIENNIK", {dokument("K1", 5, 5, 0, "")});
    const auto n = napraw();
    const std::string d = " z dnia " + data();
    const auto wpisy = odczytaj(tabela(2024, "WPISY"), {"MIES_KS", "MIES_VAT", "REJESTR", "UID"});
    const auto dziennik = odczytaj(tabela(2023, "DZIENNIK"), {"UID"});
    ASSERT_EQ(wpisy.size(), 4u);
    ASSERT_EQ(dziennik.size(), 1u);
    EXPECT_EQ(n->aBledy,
              (std::vector<U>{
                  {"Poprawiono", "Nieprawidłowy miesiąc księgowania w dokumencie D1" + d + ". Sprawdź dokument."},
                  {"Poprawiono", "Nieprawidłowy miesiąc zaliczenia do VAT w dokumencie D1" + d + ". Sprawdź dokument."},
                  {"Poprawiono", "Nieprawidłowy miesiąc zaliczenia do VAT w dokumencie D3" + d + ". Sprawdź dokument."},
                  {"Nie poprawiono", "Nieprawidłowy rejestr VAT w dokumencie D3" + d},
                  {"Poprawiono", "Poprawiono identyfikator w dokumencie D3" + d + ", było (puste), jest " +
                                     ALLTRIM(wpisy[2][3].jakoTekst())},
                  {"Poprawiono", "Nieprawidłowy miesiąc księgowania w dokumencie D4" + d + ". Sprawdź dokument."},
                  {"Nie poprawiono", "Nieprawidłowy rejestr VAT w dokumencie D4" + d},
                  {"Poprawiono", "Poprawiono identyfikator w dokumencie K1" + d + ", było (puste), jest " +
                                     ALLTRIM(dziennik[0][0].jakoTekst())},
              }));
    ASSERT_EQ(wpisy.size(), 4u);
    EXPECT_EQ(wpisy[0], (std::vector<Wartosc>{Wartosc(7), Wartosc(7), Wartosc(1), Wartosc("U1        ")}));
    EXPECT_EQ(wpisy[1], (std::vector<Wartosc>{Wartosc(1), Wartosc(0), Wartosc(7), Wartosc("U2        ")}));
    EXPECT_EQ(wpisy[2][1], Wartosc(7));
    EXPECT_EQ(wpisy[2][2], Wartosc(8));
    EXPECT_EQ(ALLTRIM(wpisy[2][3].jakoTekst()).size(), 10u);
    EXPECT_EQ(wpisy[3][2], Wartosc(-1));
    EXPECT_EQ(ALLTRIM(dziennik[0][0].jakoTekst()).size(), 10u);
}

// A database without faults: one maintenance run, the information box, no window.
TEST_F(NaprawianieTest, CleanDatabaseEndsWithTheInformationBoxAfterOneMaintenanceRun)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 3, 3, 1, "U1")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"WARTOSC_D", 10}, {"WARTOSC_F", 12.3}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"STAWKAVAT", 23}})});
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 1}}});
    const auto przed = rekordy(tabela(2024, "OBROTYD"));
    testy::SkryptowanyRozmowca r;
    r.oczekuj(RodzajKomunikatu::Infobox, Naprawianie::BRAK_BLEDOW);
    const auto n = Naprawianie::nowe();
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->aBledy.empty());
    EXPECT_EQ(konserwacje, 1);
    EXPECT_FALSE(n->oOkno);
    EXPECT_EQ(rekordy(tabela(2024, "OBROTYD")), przed);
}

// Every stored value the repair changes is a finding with what the field held and holds now:
// a missing identifier, and totals computed again from the items (gross prices, or a gross
// total never stored), each total that differs.
TEST_F(NaprawianieTest, EveryValueTheRepairChangesIsListedWithWhatItWasAndIs)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 3, 3, 1, "")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1),
                   naglowek(2024, "PZ ", 2, 2, {{"CENA_BRT", true}, {"WARTOSC_D", 20}, {"WARTOSC_F", 7}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "PZ ", 2, 1), pozycja(2024, "PZ ", 2, 2, {{"CENA", 20}})});
    const auto n = napraw();
    ASSERT_EQ(n->aBledy.size(), 4u);
    const std::string uid = ALLTRIM(odczytaj(tabela(2024, "WPISY"), {"UID"})[0][0].jakoTekst());
    ASSERT_EQ(uid.size(), 10u);
    EXPECT_EQ(n->aBledy[0], (U{"Poprawiono", "Poprawiono identyfikator w dokumencie D1 z dnia " + data() +
                                                 ", było (puste), jest " + uid}));
    EXPECT_EQ(n->aBledy[1],
              (U{"Poprawiono", "Poprawiono wartość netto dokumentu PZ 1/02/2024, było (puste), jest 10.00"}));
    EXPECT_EQ(n->aBledy[2],
              (U{"Poprawiono", "Poprawiono wartość brutto dokumentu PZ 1/02/2024, było (puste), jest 10.00"}));
    EXPECT_EQ(n->aBledy[3],
              (U{"Poprawiono", "Poprawiono wartość brutto dokumentu PZ 2/02/2024, było 7.00, jest 20.00"}));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D", "WARTOSC_F"}),
              (std::vector<std::vector<Wartosc>>{{Wartosc(10), Wartosc(10)}, {Wartosc(20), Wartosc(20)}}));
    EXPECT_TRUE(napraw()->aBledy.empty()) << "put right once";
}

// Headers: 0/0 and "20 " go without a question, a header without items goes on yes and
// stays on no, a booked header is looked up in the journal only in the accounting year;
// items of "20 " go and a missing date is copied from the header.
TEST_F(NaprawianieTest, WarehouseDocumentsBeyondRepairAreDeletedAndDatesCopied)
{
    const Wiersz zaksiegowany{{"STAN", 1}, {"NAZWA_SKR", "ABC"}};
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(0, "WZ ", 0, 0), naglowek(2024, "20 ", 2, 7), naglowek(2024, "PZ ", 2, 1),
                   naglowek(2024, "PZ ", 2, 2),
                   naglowek(2024, "WZ ", 2, 3, {{"STAN", 1}, {"NAZWA_SKR", "ABC"}, {"FAKTURA", "F/1"}}),
                   naglowek(2024, "WZ ", 2, 4, {{"STAN", 1}, {"NAZWA_SKR", "ABC"}, {"FAKTURA", "F/9"}})});
    dopiszWiersze(tabela(2024, "DZIENNIK"), "DZIENNIK", {dokument("F/1", 2, 2, 1, "U1")});
    dopiszWiersze(tabela(2023, "OBROTYD"), "OBROTYD",
                  {naglowek(2023, "WZ ", 5, 1, {{"STAN", 1}, {"FAKTURA", "F/2"}, {"WARTOSC_F", 1}, {"WARTOSC_D", 1}})});
    dopiszWiersze(tabela(2023, "OBROTYT"), "OBROTYT", {pozycja(2023, "WZ ", 5, 1, {{"DATA_DOK", Data()}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "20 ", 2, 7), pozycja(2024, "WZ ", 2, 3), pozycja(2024, "WZ ", 2, 4),
                   pozycja(2024, "XX ", 1, 1, {{"DATA_DOK", Data()}})});
    testy::SkryptowanyRozmowca r;
    r.oczekujPytania("Dokument PZ 1/02/2024 jest najprawdopodobniej uszkodzony. Czy chcesz zatem go usunąć?", true);
    r.oczekujPytania("Dokument PZ 2/02/2024 jest najprawdopodobniej uszkodzony. Czy chcesz zatem go usunąć?", false);
    const auto n = napraw();
    EXPECT_EQ(n->aBledy,
              (std::vector<U>{
                  {"Usunięto", "Błędny dokument 0/0"},
                  {"Usunięto", "Błędny dokument 20 7/02/2024"},
                  {"Usunięto", "Dokument PZ 1/02/2024 nie posiadał żadnych pozycji"},
                  {"Nie poprawiono", "Dokument PZ 2/02/2024 nie posiadał żadnych pozycji"},
                  {"Poprawiono", "Poprawiono wartość netto dokumentu WZ 3/02/2024, było (puste), jest 10.00"},
                  {"Poprawiono", "Poprawiono wartość brutto dokumentu WZ 3/02/2024, było (puste), jest 10.00"},
                  {"Nie poprawiono", "Dokument WZ 4/02/2024 jest oznaczony jako zaksięgowany, ale nie znaleziono "
                                     "dokumentu F/9 w roku 2024"},
                  {"Poprawiono", "Poprawiono wartość netto dokumentu WZ 4/02/2024, było (puste), jest 10.00"},
                  {"Poprawiono", "Poprawiono wartość brutto dokumentu WZ 4/02/2024, było (puste), jest 10.00"},
                  {"Poprawiono", "Brakująca data dokumentu w pozycji dokumentu WZ 1/05/2023"},
                  {"Usunięto", "Błędna pozycja dokumentu 20 7/02/2024"},
              }));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"SYMBOL", "NUMER"}),
              (std::vector<std::vector<Wartosc>>{
                  {Wartosc("PZ "), Wartosc(2)}, {Wartosc("WZ "), Wartosc(3)}, {Wartosc("WZ "), Wartosc(4)}}));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"SYMBOL"}).size(), 3u);
    EXPECT_EQ(odczytaj(tabela(2023, "OBROTYT"), {"DATA_DOK"})[0][0], Wartosc(Data(2023, 2, 1)));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"DATA_DOK"})[2][0], Wartosc(Data())) << "no header: left alone";
    // A net-price header with a gross total keeps its stored totals, even wrong ones.
    EXPECT_EQ(odczytaj(tabela(2023, "OBROTYD"), {"WARTOSC_D"})[0][0], Wartosc(1));
}

// Production: a product line after another product compares exactly, the last product only
// beyond 0.01.
TEST_F(NaprawianieTest, ProductionValuesAreComparedWithTheirComponents)
{
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(2024, "PR ", 3, 1, {{"WARTOSC_F", 1}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "PR ", 3, 1, {{"INDEX", "P1"}, {"ILOSC_RZ", 1}, {"CENA_RZ", 10}}),
                   pozycja(2024, "PR ", 3, 1, {{"INDEX", "S1"}, {"ILOSC_RZ", -2}, {"CENA_RZ", 4.995}}),
                   pozycja(2024, "PR ", 3, 1, {{"INDEX", "P2"}, {"ILOSC_RZ", 1}, {"CENA_RZ", 5}}),
                   pozycja(2024, "PR ", 3, 1, {{"INDEX", "S2"}, {"ILOSC_RZ", -1}, {"CENA_RZ", 5.01}})});
    const auto n = napraw();
    EXPECT_EQ(n->aBledy, (std::vector<U>{{"Nie poprawiono", "Dokument PR 1/03/2024 zawiera błędnie obliczoną wartość "
                                                            "produkcji towaru M1 P1 10 powinno być 9.99"}}))
        << "P2 differs by 0.01 only";
}

// Counterparties: a leading blank goes, in the register and the documents, with the address
// data as of 1 January; trailing blanks stay; a trimmed name another counterparty has is
// not taken (two counterparties would become one).
TEST_F(NaprawianieTest, CounterpartyShortNamesLoseTheirLeadingBlankUnlessTheNameIsTaken)
{
    dopiszWiersze(klient(), "KLIENT",
                  {{{"NAZWA_SKR", " ABC "}, {"NAZWA_PEL", "ABC sp. z o.o."}, {"MIASTO", "Kraków"}},
                   {{"NAZWA_SKR", "KOT  "}},
                   {{"NAZWA_SKR", "XYZ"}},
                   {{"NAZWA_SKR", " XYZ"}}});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"NAZWA_SKR", " ABC "}, {"WARTOSC_F", 1}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1)});
    const auto n = napraw();
    EXPECT_EQ(n->aBledy, (std::vector<U>{{"Poprawiono", "Poprawiono dane kontrahenta ABC"},
                                         {"Nie poprawiono", "Nie poprawiono dane kontrahenta XYZ: kontrahent o nazwie "
                                                            "skróconej XYZ już istnieje. Połącz lub zmień nazwy "
                                                            "kontrahentów ręcznie."}}));
    const auto k = odczytaj(klient(), {"NAZWA_SKR"});
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(ALLTRIM(k[0][0].jakoTekst()), "ABC");
    EXPECT_EQ(k[0][0].jakoTekst()[0], 'A');
    EXPECT_EQ(k[1][0].jakoTekst().substr(0, 5), "KOT  ");
    EXPECT_EQ(k[3][0].jakoTekst().substr(0, 4), " XYZ");
    EXPECT_EQ(ALLTRIM(odczytaj(tabela(2024, "OBROTYD"), {"NAZWA_SKR"})[0][0].jakoTekst()), "ABC");
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"NAZWA_SKR"})[0][0].jakoTekst()[0], 'A');
    ASSERT_EQ(EdycjaKlienta::zapisaneDaneAdresowe().size(), 1u);
    const auto& a = EdycjaKlienta::zapisaneDaneAdresowe()[0];
    EXPECT_EQ(a.skrot, "ABC");
    EXPECT_EQ(a.data, Data(2024, 1, 1));
    EXPECT_EQ(a.nazwa, "ABC sp. z o.o.");
    EXPECT_EQ(a.miasto, "Kraków");
}

// Goods: a stored stock the documents do not give is listed; services are skipped.
TEST_F(NaprawianieTest, GoodsWhoseStockDiffersFromTheDocumentsAreListed)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR",
                  {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 5}},
                   {{"MAGAZYN", "M1"}, {"INDEX", "T2"}, {"TOWAR", true}, {"STAN", 2}},
                   {{"MAGAZYN", "M1"}, {"INDEX", "U1"}, {"TOWAR", false}, {"STAN", 9}}});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"WARTOSC_F", 1}}), naglowek(2024, "WZ ", 2, 1, {{"WARTOSC_F", 1}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 7}}), pozycja(2024, "WZ ", 2, 1, {{"ILOSC", 2}}),
                   pozycja(2024, "PZ ", 2, 1, {{"INDEX", "T2"}, {"ILOSC", 2}})});
    const auto n = napraw();
    EXPECT_TRUE(n->aBledy.empty()) << "5 = 7 - 2 and 2 = 2";
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "WZ ", 2, 1, {{"INDEX", "T2"}, {"ILOSC", 0.5}})});
    EXPECT_EQ(napraw()->aBledy, (std::vector<U>{{"Nie poprawiono", "Dla towaru M1 T2 stan magazynowy 2 jest inny niż "
                                                                   "aktualny stan wynikający z dokumentów 1.5"}}));
}

// A number field whose stored text is no number is listed with its table, record and field.
TEST_F(NaprawianieTest, NumberFieldsHoldingTextAreListed)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 3, 3, 1, "U1"), dokument("D2", 3, 3, 1, "U2")});
    // The stored text of REJESTR in the second record is overwritten by hand.
    wpiszTekstPola(tabela(2024, "WPISY"), 2, "REJESTR", "1x");
    const auto n = napraw();
    ASSERT_FALSE(n->aBledy.empty());
    EXPECT_EQ(n->aBledy[0], (U{"Nie poprawiono", "Tabela WPISY roku 2024, rekord 2: pole REJESTR zawiera tekst \"1x\", "
                                                 "który nie jest liczbą."}));
}

// The text of a number field is given in the finding as the user reads it: converted from
// the table's code page, whichever it is (the language byte of its header).
TEST_F(NaprawianieTest, TextOfANumberFieldIsGivenInTheTablesCodePage)
{
    struct Przypadek {
        unsigned char jezyk; // the header's language byte
        const char* bajty;   // the stored bytes
        const char* tekst;   // the finding's text
    };
    const Przypadek przypadki[] = {
        {0xC8, "1\xbf", "1ż"}, // Windows Eastern European
        {0x64, "1\xbe", "1ż"}, // DOS Eastern European
        {0xC8, "\xa3\x9f", "Łź"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tekst);
        const fs::path t = tabela(2024, "WPISY");
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove(t.string() + ".DBF");
        dopiszWiersze(t, "WPISY", {dokument("D1", 3, 3, 1, "U1")});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        {
            std::fstream f(t.string() + ".DBF", std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(29);
            f.put(static_cast<char>(c.jezyk));
        }
        wpiszTekstPola(t, 1, "REJESTR", c.bajty);
        const auto n = napraw();
        ASSERT_EQ(n->aBledy.size(), 1u);
        EXPECT_EQ(n->aBledy[0].opis, std::string("Tabela WPISY roku 2024, rekord 1: pole REJESTR zawiera tekst \"") +
                                         c.tekst + "\", który nie jest liczbą.");
        const QByteArray opis = QByteArray::fromStdString(n->aBledy[0].opis);
        EXPECT_TRUE(QString::fromUtf8(opis).toUtf8() == opis) << "valid UTF-8";
    }
}

// A field listed as holding no number is left for the user: one finding, and no later check
// of the run reads a month from it or writes it.
TEST_F(NaprawianieTest, AFieldListedAsNoNumberIsLeftForTheUser)
{
    dopiszWiersze(tabela(2024, "DZIENNIK"), "DZIENNIK", {dokument("D1", 3, 3, 1, "U1"), dokument("D2", 3, 3, 1, "U2")});
    const std::string miesiac = wpiszTekstPola(tabela(2024, "DZIENNIK"), 2, "MIES_KS", "x1");
    const std::string rejestr = wpiszTekstPola(tabela(2024, "DZIENNIK"), 2, "REJESTR", "9x");
    const auto n = napraw();
    const std::string r = "Tabela DZIENNIK roku 2024, rekord 2: pole ";
    EXPECT_EQ(n->aBledy,
              (std::vector<U>{{"Nie poprawiono", r + "MIES_KS zawiera tekst \"x1\", który nie jest liczbą."},
                              {"Nie poprawiono", r + "REJESTR zawiera tekst \"9x\", który nie jest liczbą."}}));
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "MIES_KS"), miesiac);
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "REJESTR"), rejestr);
    // The row's other fields are still checked: a month out of range in the same row is put right.
    wpiszTekstPola(tabela(2024, "DZIENNIK"), 2, "MIES_VAT", "13");
    const auto druga = napraw();
    ASSERT_EQ(druga->aBledy.size(), 3u);
    EXPECT_EQ(druga->aBledy[2].stan, "Poprawiono");
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "MIES_KS"), miesiac);
    EXPECT_EQ(odczytaj(tabela(2024, "DZIENNIK"), {"MIES_VAT"})[1][0], Wartosc(7));
}

// A document key holding text reads as some number: an item is never joined to a header
// through such a key, neither its own (2023: "1x") nor the header's (2024: the item's 0 and
// the header's "x3" read alike), so it keeps its empty date; the text findings list the rows.
TEST_F(NaprawianieTest, ItemAndHeaderWhoseKeyHoldsTextAreNeverJoined)
{
    for (int rok : {2023, 2024}) {
        dopiszWiersze(tabela(rok, "OBROTYD"), "OBROTYD",
                      {naglowek(rok, "PZ ", 1, 3, {{"DATA_DOK", Data(rok, 1, 13)}, {"WARTOSC_F", 1}})});
        dopiszWiersze(tabela(rok, "OBROTYT"), "OBROTYT",
                      {pozycja(rok, "PZ ", 1, rok == 2023 ? 6 : 0, {{"DATA_DOK", Data()}})});
        wpiszTekstPola(tabela(rok, "OBROTYD"), 1, "NUMER", "x3");
    }
    wpiszTekstPola(tabela(2023, "OBROTYT"), 1, "NUMER", "1x");
    const auto n = napraw();
    const auto tekst = [](const std::string& t, int rok, const char* bajty) {
        return U{"Nie poprawiono", "Tabela " + t + " roku " + std::to_string(rok) + ", rekord 1: pole NUMER zawiera " +
                                       "tekst \"" + bajty + "\", który nie jest liczbą."};
    };
    EXPECT_EQ(n->aBledy, (std::vector<U>{tekst("OBROTYD", 2023, "x3"), tekst("OBROTYD", 2024, "x3"),
                                         tekst("OBROTYT", 2023, "1x")}));
    for (int rok : {2023, 2024})
        EXPECT_EQ(odczytaj(tabela(rok, "OBROTYT"), {"DATA_DOK"})[0][0], Wartosc(Data())) << rok;
}

// A quantity holding text is listed once, and its document once: neither the goods' stock
// nor the document's totals are computed from it.
TEST_F(NaprawianieTest, QuantityHoldingTextIsListedOnceAndNoValueComputedFromIt)
{
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 4}}});
    // Gross prices: the totals are computed again at every run.
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 4}})});
    {
        // The totals are set from the item while its quantity is a number.
        const auto n = napraw();
        ASSERT_EQ(n->aBledy.size(), 2u);
        for (const auto& u : n->aBledy)
            EXPECT_EQ(u.opis.rfind("Poprawiono wartość ", 0), 0u) << u.opis;
    }
    const auto sumy = odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D", "WARTOSC_F"});
    ASSERT_EQ(sumy[0][0], Wartosc(40));
    wpiszTekstPola(tabela(2024, "OBROTYT"), 1, "ILOSC", "4x");
    const auto n = napraw();
    EXPECT_EQ(n->aBledy, (std::vector<U>{{"Nie poprawiono", "Dokument PZ 1/02/2024 nie został sprawdzony ani "
                                                            "poprawiony: rekord 1 tabeli OBROTYT roku 2024 zawiera "
                                                            "tekst w polu liczbowym."},
                                         {"Nie poprawiono", "Tabela OBROTYT roku 2024, rekord 1: pole ILOSC zawiera "
                                                            "tekst \"4x\", który nie jest liczbą."}}));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D", "WARTOSC_F"}), sumy);
}

// A document with a row holding text in a number field, whichever field and wherever the
// text makes its key read, is neither checked nor corrected from its other rows: its totals,
// its production values and its existence are left as they are, and it is listed once,
// naming the row. (The undamaged fixtures hold no fault: their totals are right.)
TEST_F(NaprawianieTest, DocumentWithARowHoldingTextGetsNoFixComputedFromItsOtherRows)
{
    struct Uszkodzenie {
        const char* tabela;
        std::uint32_t rekord;
        const char* pole;
        const char* tekst;
    };
    struct Przypadek {
        const char* opis;
        std::vector<Wiersz> naglowki;
        std::vector<Wiersz> pozycje;
        std::vector<Uszkodzenie> uszkodzenia;
        std::vector<U> ustalenia;
    };
    const auto tekst = [](const char* t, int rekord, const char* pole, const char* bajty) {
        return U{"Nie poprawiono", std::string("Tabela ") + t + " roku 2024, rekord " + std::to_string(rekord) +
                                       ": pole " + pole + " zawiera tekst \"" + bajty + "\", który nie jest liczbą."};
    };
    const auto dokument = [](const char* numer, const char* t, int rekord) {
        return U{"Nie poprawiono", std::string("Dokument ") + numer + " nie został sprawdzony ani poprawiony: rekord " +
                                       std::to_string(rekord) + " tabeli " + t +
                                       " roku 2024 zawiera tekst w polu liczbowym."};
    };
    const Przypadek przypadki[] = {
        {"an item's month: the totals stay",
         {naglowek(2024, "RW ", 1, 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}}),
          naglowek(2024, "RW ", 1, 5, {{"CENA_BRT", true}, {"WARTOSC_D", 2}, {"WARTOSC_F", 2}})},
         {pozycja(2024, "RW ", 1, 4, {{"CENA", 20}}), pozycja(2024, "RW ", 1, 4, {{"CENA", 3.5}}),
          pozycja(2024, "RW ", 1, 4, {{"CENA", 19.5}}), pozycja(2024, "RW ", 1, 5, {{"CENA", 2}})},
         {{"OBROTYT", 2, "MIESIAC", "3e"}},
         {dokument("RW 4/01/2024", "OBROTYT", 2), tekst("OBROTYT", 2, "MIESIAC", "3e")}},
        {"every item's number: the header is neither offered for deletion nor deleted",
         {naglowek(2024, "WZ ", 1, 6, {{"WARTOSC_F", 1}})},
         {pozycja(2024, "WZ ", 1, 6), pozycja(2024, "WZ ", 1, 6), pozycja(2024, "WZ ", 1, 6)},
         {{"OBROTYT", 1, "NUMER", "6x"}, {"OBROTYT", 2, "NUMER", "6x"}, {"OBROTYT", 3, "NUMER", "6x"}},
         {dokument("WZ 6/01/2024", "OBROTYT", 1), tekst("OBROTYT", 1, "NUMER", "6x"),
          tekst("OBROTYT", 2, "NUMER", "6x"), tekst("OBROTYT", 3, "NUMER", "6x")}},
        {"a product line's year: no production value compared",
         {naglowek(2024, "PR ", 3, 1, {{"WARTOSC_F", 1}})},
         {pozycja(2024, "PR ", 3, 1, {{"INDEX", "P1"}, {"ILOSC_RZ", 1}, {"CENA_RZ", 10}}),
          pozycja(2024, "PR ", 3, 1, {{"INDEX", "S1"}, {"ILOSC_RZ", -1}, {"CENA_RZ", 10}})},
         {{"OBROTYT", 1, "ROK", "2 0"}},
         {dokument("PR 1/03/2024", "OBROTYT", 1), tekst("OBROTYT", 1, "ROK", "2 0")}},
        {"an item's quantity of a \"20 \" document: nothing deleted",
         {naglowek(2024, "20 ", 2, 7)},
         {pozycja(2024, "20 ", 2, 7), pozycja(2024, "20 ", 2, 7)},
         {{"OBROTYT", 2, "ILOSC", "1,5"}},
         {dokument("20 7/02/2024", "OBROTYT", 2), tekst("OBROTYT", 2, "ILOSC", "1,5")}},
        {"the header's own total: listed by its own row",
         {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 10}, {"WARTOSC_F", 10}})},
         {pozycja(2024, "PZ ", 2, 1, {{"DATA_DOK", Data()}})},
         {{"OBROTYD", 1, "WARTOSC_D", "**"}},
         {tekst("OBROTYD", 1, "WARTOSC_D", "**"), dokument("PZ 1/02/2024", "OBROTYD", 1)}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        usunTabele(2024, "OBROTYD");
        usunTabele(2024, "OBROTYT");
        dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", c.naglowki);
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", c.pozycje);
        for (const auto& u : c.uszkodzenia)
            wpiszTekstPola(tabela(2024, u.tabela), u.rekord, u.pole, u.tekst);
        usunIndeksy(2024); // written past them: built again at the next open
        const auto naglowki = rekordy(tabela(2024, "OBROTYD"));
        const auto pozycje = rekordy(tabela(2024, "OBROTYT"));
        testy::SkryptowanyRozmowca r; // no question asked
        const auto n = napraw();
        EXPECT_EQ(n->aBledy, c.ustalenia);
        EXPECT_EQ(rekordy(tabela(2024, "OBROTYD")), naglowki);
        EXPECT_EQ(rekordy(tabela(2024, "OBROTYT")), pozycje);
    }
}

// Many damaged copies of one small, faultless data root (seeded, so a failure repeats): one
// to three number fields of the warehouse headers and items and of the accounting documents
// get texts such as "1x", "1 2", "**", Polish letters, "-", "1,5" or "3e". The repair writes
// nothing: every row, damaged or not, keeps its bytes; each damaged field is listed exactly
// once; nothing is said to be mended or deleted, and nothing is asked.
TEST_F(NaprawianieTest, RandomlyDamagedCopiesKeepEveryRowByteForByte)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 3, 3, 1, "U1"), dokument("D2", 5, 0, 2, "U2")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "RW ", 1, 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}}),
                   naglowek(2024, "RW ", 1, 5, {{"CENA_BRT", true}, {"WARTOSC_D", 2}, {"WARTOSC_F", 2}}),
                   naglowek(2024, "WZ ", 1, 6, {{"WARTOSC_F", 1}}), naglowek(2024, "PR ", 3, 1, {{"WARTOSC_F", 1}}),
                   naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 10}, {"WARTOSC_F", 10}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "RW ", 1, 4, {{"CENA", 20}}), pozycja(2024, "RW ", 1, 4, {{"CENA", 3.5}}),
                   pozycja(2024, "RW ", 1, 4, {{"CENA", 19.5}}), pozycja(2024, "RW ", 1, 5, {{"CENA", 2}}),
                   pozycja(2024, "WZ ", 1, 6), pozycja(2024, "WZ ", 1, 6), pozycja(2024, "WZ ", 1, 6),
                   pozycja(2024, "PR ", 3, 1, {{"INDEX", "P1"}, {"ILOSC_RZ", 1}, {"CENA_RZ", 10}}),
                   pozycja(2024, "PR ", 3, 1, {{"INDEX", "S1"}, {"ILOSC_RZ", -1}, {"CENA_RZ", 10}}),
                   pozycja(2024, "PZ ", 2, 1, {{"CENA", 10}})});
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_EQ(napraw()->aBledy, std::vector<U>{}) << "the undamaged root holds no fault";
    }
    struct Pole {
        std::string tabela, nazwa;
        std::size_t przesuniecie = 0, szerokosc = 0;
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> uszkadzane{
        {"OBROTYD", {"ROK", "MIESIAC", "NUMER", "STAN", "WARTOSC_D", "WARTOSC_F"}},
        {"OBROTYT", {"ROK", "MIESIAC", "NUMER", "ILOSC", "CENA", "ILOSC_RZ", "CENA_RZ"}},
        {"WPISY", {"MIES_KS", "MIES_VAT", "REJESTR"}},
    };
    std::vector<Pole> pola;
    std::map<std::string, std::pair<std::size_t, std::size_t>> uklad; // header and record length
    std::map<std::string, std::uint32_t> liczby;
    for (const auto& [t, nazwy] : uszkadzane) {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string()));
        const auto& tab = biezacyObszar().tabela();
        liczby[t] = biezacyObszar().liczbaRekordow();
        for (const auto& p : tab.pola())
            if (std::find(nazwy.begin(), nazwy.end(), p.nazwa) != nazwy.end())
                pola.push_back({t, p.nazwa, p.przesuniecie, static_cast<std::size_t>(p.dlugosc)});
        const std::string b = testy::czytajPlik(tabela(2024, t).string() + ".DBF");
        uklad[t] = {static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8), tab.dlugoscRekordu()};
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    // "\xbe" and "\xa5\x86": Polish letters in the tables' code page.
    const std::vector<std::string> teksty{"1x", "x3", "4x", "1 2", "**", "\xbe", "\xa5\x86", "-", "1,5", "3e"};
    std::mt19937 los(124);
    for (int kopia = 0; kopia < 200; ++kopia) {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        fs::remove_all(korzen);
        fs::copy(wzor, korzen, fs::copy_options::recursive);
        struct Uszkodzenie {
            const Pole* pole;
            std::uint32_t rekord;
            std::string tekst;
        };
        std::vector<Uszkodzenie> uszkodzenia;
        std::string opis = "copy " + std::to_string(kopia) + ":";
        const int ile = 1 + static_cast<int>(los() % 3);
        while (static_cast<int>(uszkodzenia.size()) < ile) {
            const Pole& p = pola[los() % pola.size()];
            const std::uint32_t rekord = 1 + static_cast<std::uint32_t>(los() % liczby[p.tabela]);
            const std::string& t = teksty[los() % teksty.size()];
            if (t.size() > p.szerokosc) continue;
            if (std::any_of(uszkodzenia.begin(), uszkodzenia.end(),
                            [&](const Uszkodzenie& u) { return u.pole == &p && u.rekord == rekord; }))
                continue;
            uszkodzenia.push_back({&p, rekord, t});
            opis += " " + p.tabela + "#" + std::to_string(rekord) + "." + p.nazwa + "=\"" + t + "\"";
            const auto [naglowekPliku, dlugosc] = uklad[p.tabela];
            std::fstream f(tabela(2024, p.tabela).string() + ".DBF", std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(static_cast<std::streamoff>(naglowekPliku + dlugosc * (rekord - 1) + p.przesuniecie));
            const std::string bajty = std::string(p.szerokosc - t.size(), ' ') + t;
            f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
        }
        SCOPED_TRACE(opis);
        usunIndeksy(2024);
        std::map<std::string, std::vector<std::string>> przed;
        for (const auto& [t, nazwy] : uszkadzane)
            przed[t] = rekordy(tabela(2024, t));
        std::shared_ptr<Naprawianie> n;
        {
            testy::SkryptowanyRozmowca r; // nothing asked, nothing told
            n = napraw();
        }
        for (const auto& [t, wiersze] : przed)
            EXPECT_EQ(rekordy(tabela(2024, t)), wiersze) << t;
        for (const auto& u : uszkodzenia) {
            const std::string poczatek = "Tabela " + u.pole->tabela + " roku 2024, rekord " + std::to_string(u.rekord) +
                                         ": pole " + u.pole->nazwa + " zawiera tekst ";
            EXPECT_EQ(std::count_if(n->aBledy.begin(), n->aBledy.end(),
                                    [&](const U& b) { return b.opis.rfind(poczatek, 0) == 0; }),
                      1)
                << poczatek;
        }
        for (const auto& b : n->aBledy)
            EXPECT_EQ(b.stan, "Nie poprawiono") << b.opis;
        if (HasFailure()) break; // one damaged copy tells the fault
    }
}

// A table file cut short is listed before the passes with the place of its partial row's
// bytes, and its count is set to the whole records it holds; a second run finds it whole.
TEST_F(NaprawianieTest, TableFileCutShortIsListedItsBytesKeptAndItsCountSet)
{
    std::vector<Wiersz> pozycje;
    for (int n = 1; n <= 5; ++n)
        pozycje.push_back(pozycja(2024, "PZ ", 2, n));
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", pozycje);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
    std::string bajty = testy::czytajPlik(plik);
    const std::size_t dlugosc = (static_cast<unsigned char>(bajty[10]) | (static_cast<unsigned char>(bajty[11]) << 8));
    const std::size_t naglowek = bajty.size() - 5 * dlugosc - 1;
    bajty.resize(bajty.size() - 50);
    testy::zapiszPlik(plik, bajty);

    testy::SkryptowanyRozmowca rozmowca; // listed, not told besides
    const auto n = napraw();
    const fs::path reszta = plik.string() + ".reszta-5";
    ASSERT_FALSE(n->aBledy.empty());
    EXPECT_EQ(
        n->aBledy[0],
        (U{"Poprawiono", "Plik tabeli OBROTYT roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów w "
                         "nagłówku: 5, pełnych rekordów w pliku: 4). Bajty niepełnego rekordu zachowano w pliku \"" +
                             reszta.string() + "\". Ustawiono liczbę rekordów na 4."}));
    EXPECT_EQ(testy::czytajPlik(reszta), bajty.substr(naglowek + 4 * dlugosc));
    const std::string po = testy::czytajPlik(plik);
    EXPECT_EQ(static_cast<unsigned char>(po[4]), 4);
    // The partial row's bytes, kept beside the table, are cut away; no record byte is changed.
    EXPECT_EQ(po.substr(naglowek), bajty.substr(naglowek, 4 * dlugosc) + '\x1a');
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), 4u);
    const auto druga = napraw(); // held: a loop over a temporary's member would read freed memory
    for (const auto& u : druga->aBledy)
        EXPECT_EQ(u.opis.find("Plik tabeli"), std::string::npos) << u.opis;
}

// A table two records longer than its header, read first (the user told once): the repair
// lists it once, both records kept whole in the one file beside it, and takes them in; no later
// open or repair finds anything.
TEST_F(NaprawianieTest, TableLongerThanItsHeaderIsListedOnceAndSettled)
{
    std::vector<Wiersz> pozycje;
    for (int n = 1; n <= 7; ++n)
        pozycje.push_back(pozycja(2024, "PZ ", 2, n));
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(2024, "PZ ", 2, 1, {{"WARTOSC_F", 1}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", pozycje);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
    std::string bajty = testy::czytajPlik(plik);
    const std::size_t dlugosc = (static_cast<unsigned char>(bajty[10]) | (static_cast<unsigned char>(bajty[11]) << 8));
    const std::size_t naglowekPliku = bajty.size() - 7 * dlugosc - 1;
    bajty[4] = 5;
    testy::zapiszPlik(plik, bajty);
    const fs::path reszta = plik.string() + ".reszta-6";
    const std::string opis = "Plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba rekordów w "
                             "nagłówku: 5, pełnych rekordów w pliku: 7). Bajty za ostatnim rekordem podanym w "
                             "nagłówku zachowano w pliku \"" +
                             reszta.string() + "\".";
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(opis + " Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, "
                                      "Naprawa bazy danych) albo do najbliższego dopisania rekordu, które usunie te "
                                      "bajty z pliku tabeli.");
        EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), 5u);
    }
    testy::SkryptowanyRozmowca r; // the repair lists, tells nothing
    const auto n = napraw();
    ASSERT_FALSE(n->aBledy.empty());
    EXPECT_EQ(n->aBledy[0], (U{"Poprawiono", opis + " Ustawiono liczbę rekordów na 7."}));
    EXPECT_EQ(std::count_if(n->aBledy.begin(), n->aBledy.end(),
                            [](const U& u) { return u.opis.find("Plik tabeli") != std::string::npos; }),
              1);
    EXPECT_EQ(testy::czytajPlik(reszta), bajty.substr(naglowekPliku + 5 * dlugosc, 2 * dlugosc));
    EXPECT_EQ(testy::czytajPlik(plik).substr(naglowekPliku), bajty.substr(naglowekPliku));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), 7u);
    const auto druga = napraw();
    for (const auto& u : druga->aBledy)
        EXPECT_EQ(u.opis.find("Plik tabeli"), std::string::npos) << u.opis;
}

// The month folders of a year hold copies of its fixed-asset tables: a cut one is found and
// its count set like any table of the year.
TEST_F(NaprawianieTest, TableCutShortInAMonthFolderIsFoundAndItsCountSet)
{
    fs::create_directories(korzen / "2024" / "ST-03");
    const fs::path t = korzen / "2024" / "ST-03" / "SRODKI";
    ASSERT_TRUE(XDLCREATE(t.string(), "SRODKI"));
    dopiszWiersze(t, "SRODKI", {{{"ROK", 2024}}, {{"ROK", 2024}}, {{"ROK", 2024}}});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = t.string() + ".DBF";
    std::string bajty = testy::czytajPlik(plik);
    bajty.resize(bajty.size() - 10);
    testy::zapiszPlik(plik, bajty);

    testy::SkryptowanyRozmowca rozmowca;
    const auto n = napraw();
    ASSERT_FALSE(n->aBledy.empty());
    EXPECT_EQ(n->aBledy[0],
              (U{"Poprawiono", "Plik tabeli SRODKI roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów w "
                               "nagłówku: 3, pełnych rekordów w pliku: 2). Bajty niepełnego rekordu zachowano w pliku \"" +
                                   plik.string() + ".reszta-3\". Ustawiono liczbę rekordów na 2."}));
    EXPECT_EQ(static_cast<unsigned char>(testy::czytajPlik(plik)[4]), 2);
    EXPECT_EQ(odczytaj(t, {"ROK"}).size(), 2u);
}

// Every rewrite tests its lock: a row another workstation holds stays and is listed.
TEST_F(NaprawianieTest, RowsHeldByAnotherWorkstationStayAndAreListed)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 0, 3, 1, "U1"), dokument("D2", 3, 3, 1, "")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(0, "WZ ", 0, 0)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"DATA_DOK", Data()}})});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(2024, "PZ ", 2, 1, {{"WARTOSC_F", 1}})});
    dopiszWiersze(klient(), "KLIENT", {{{"NAZWA_SKR", " ABC"}}});
    PULAZBIOROW().zamknijWszystkie();
    testy::InneStanowisko wpisy(tabela(2024, "WPISY").string() + ".DBF", std::vector<std::uint32_t>{1, 2});
    testy::InneStanowisko obrotyd(tabela(2024, "OBROTYD").string() + ".DBF", 1);
    testy::InneStanowisko obrotyt(tabela(2024, "OBROTYT").string() + ".DBF", 1);
    testy::InneStanowisko klienci(klient().string() + ".DBF", 1);
    ASSERT_TRUE(wpisy.zablokowal() && obrotyd.zablokowal() && obrotyt.zablokowal() && klienci.zablokowal());
    const auto n = napraw();
    const std::string z = " Rekord jest zablokowany przez innego użytkownika.";
    EXPECT_EQ(n->aBledy, (std::vector<U>{
                             {"Nie poprawiono", "Nieprawidłowy miesiąc księgowania w dokumencie D1 z dnia " + data() +
                                                    ". Sprawdź dokument." + z},
                             {"Nie poprawiono", "Brak identyfikatora w dokumencie D2 z dnia " + data() + "." + z},
                             {"Nie poprawiono", "Błędny dokument 0/0" + z},
                             {"Nie poprawiono", "Brakująca data dokumentu w pozycji dokumentu PZ 1/02/2024." + z},
                             {"Nie poprawiono", "Nie poprawiono dane kontrahenta ABC"},
                         }));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"NUMER"}).size(), 2u);
    EXPECT_EQ(odczytaj(tabela(2024, "WPISY"), {"MIES_KS"})[0][0], Wartosc(0));
}

// A user who may only read the data (files 0444, folders 0555; run as root, the repair runs as
// "nobody" in a child process) gets every finding the repair would have mended, each "Nie
// poprawiono: brak uprawnień do zapisu.", no question, and the run returns; no byte changes.
// A year's table that cannot be walked is listed and the pass goes on with the next year.
TEST_F(NaprawianieTest, UserWhoMayOnlyReadGetsEveryFindingAndTheRunReturns)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 0, 3, 1, "U1"), dokument("D2", 3, 3, 1, "")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(0, "WZ ", 0, 0), naglowek(2024, "PZ ", 2, 1),
                   naglowek(2024, "PZ ", 2, 2, {{"WARTOSC_F", 1}}), naglowek(2024, "20 ", 2, 7)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"DATA_DOK", Data()}})});
    dopiszWiersze(klient(), "KLIENT", {{{"NAZWA_SKR", " ABC"}}});
    dopiszWiersze(tabela(2023, "OBROTYT"), "OBROTYT",
                  {pozycja(2023, "WZ ", 1, 1), pozycja(2023, "WZ ", 1, 1), pozycja(2023, "WZ ", 1, 1)});
    dopiszWiersze(tabela(2023, "OBROTYD"), "OBROTYD", {naglowek(2023, "WZ ", 1, 1, {{"WARTOSC_F", 1}})});
    // Every table opened once as the maintenance run leaves them: with their index files; but
    // 2023's WPISY has none, and this user may not build them: it is read with its rows ordered
    // in memory.
    for (int rok : {2023, 2024})
        for (const char* t : kTabele) {
            if (rok == 2023 && std::string(t) == "WPISY") continue;
            KontekstZbioru k;
            EXPECT_TRUE(k.otworz(tabela(rok, t).string()));
        }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path cieta = tabela(2023, "OBROTYT").string() + ".DBF";
    {
        std::string b = testy::czytajPlik(cieta);
        b.resize(b.size() - 30);
        testy::zapiszPlik(cieta, b);
    }
    std::map<fs::path, std::string> przed;
    const auto ustawPrawa = [&](bool zapis) {
        for (const auto& e : fs::recursive_directory_iterator(program)) {
            if (e.is_directory())
                fs::permissions(e.path(), zapis ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec
                                                : fs::perms::owner_read | fs::perms::owner_exec |
                                                      fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec);
            else if (e.path().string().find("/Dane/") != std::string::npos)
                fs::permissions(e.path(), zapis
                                              ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                    fs::perms::others_read
                                              : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        fs::permissions(program, zapis ? fs::perms::owner_all
                                       : fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    };
    for (const auto& e : fs::recursive_directory_iterator(korzen))
        if (e.is_regular_file()) przed[e.path()] = testy::czytajPlik(e.path());
    ustawPrawa(false);

    int rura[2];
    ASSERT_EQ(::pipe(rura), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(rura[0]);
        std::string wynik;
        struct Rozmowa : Rozmowca {
            std::string* wynik;
            Odpowiedz pokaz(const Komunikat& k) override
            {
                *wynik += "komunikat: " + k.tekst + "\n";
                return {};
            }
        } rozmowa;
        rozmowa.wynik = &wynik;
        ustawRozmowce(&rozmowa);
        try {
            // Root writes every file: the repair runs as a user the modes apply to.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) throw std::runtime_error("setuid");
            Naprawianie n;
            n.przebiegi();
            for (const auto& u : n.aBledy)
                wynik += u.stan + "|" + u.opis + "\n";
        } catch (const std::exception& e) {
            wynik += std::string("błąd: ") + e.what() + "\n";
        }
        ustawRozmowce(nullptr);
        (void)!::write(rura[1], wynik.data(), wynik.size());
        ::_exit(0);
    }
    ::close(rura[1]);
    std::string wynik;
    char bufor[4096];
    for (ssize_t r; (r = ::read(rura[0], bufor, sizeof bufor)) > 0;)
        wynik.append(bufor, static_cast<std::size_t>(r));
    ::close(rura[0]);
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    ustawPrawa(true);
    EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);

    const std::string b = " Nie poprawiono: brak uprawnień do zapisu.";
    const std::string d = " z dnia " + data();
    // WPISY of 2023 has no index files: a user who may only read reads it all the same, its rows
    // ordered in memory, told once.
    const std::string oczekiwane =
        std::string("komunikat: Pliki indeksów tabeli WPISY nie są zgodne z tabelą, a ten program może ją tylko "
                    "czytać: wiersze są porządkowane w pamięci programu. Pliki indeksów odbuduje najbliższe otwarcie "
                    "tabeli przez program, który może ją zapisywać.\n") +
        "Nie poprawiono|Plik tabeli OBROTYT roku 2023 jest krótszy, niż podaje jego nagłówek (liczba rekordów w "
        "nagłówku: 3, pełnych rekordów w pliku: 2)." +
        b + "\n" +
        "Nie poprawiono|Nieprawidłowy miesiąc księgowania w dokumencie D1" + d + ". Sprawdź dokument." + b + "\n" +
        "Nie poprawiono|Brak identyfikatora w dokumencie D2" + d + "." + b + "\n" +
        "Nie poprawiono|Błędny dokument 0/0" + b + "\n" +
        "Nie poprawiono|Nieprawidłowa wartość dokumentu PZ 1/02/2024." + b + "\n" +
        "Nie poprawiono|Dokument PZ 2/02/2024 nie posiadał żadnych pozycji." + b + "\n" +
        "Nie poprawiono|Błędny dokument 20 7/02/2024" + b + "\n" +
        "Nie poprawiono|Brakująca data dokumentu w pozycji dokumentu PZ 1/02/2024." + b + "\n" +
        "Nie poprawiono|Nie poprawiono dane kontrahenta ABC." + b + "\n";
    EXPECT_EQ(wynik, oczekiwane);
    for (const auto& [plik, tresc] : przed)
        EXPECT_TRUE(testy::czytajPlik(plik) == tresc) << plik;
}

// An error met while a row is mended (here the rename of a short name in the documents fails
// to write) is listed with the row; the row stays as it was and unlocked, and the passes go on.
TEST_F(NaprawianieTest, ErrorWhileARowIsMendedIsListedAndThePassesGoOn)
{
    dopiszWiersze(klient(), "KLIENT", {{{"NAZWA_SKR", " ABC"}}, {{"NAZWA_SKR", " KOT"}}});
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 3}}});
    const std::string blad = "Błąd zapisu pliku bazy danych \"OBROTYD.DBF\": brak miejsca na dysku.";
    EdycjaKlienta::ustawZmianeNazwy([&](const std::string& nowa, const std::string& stara) -> bool {
        if (nowa == "ABC") throw BladWykonania(blad);
        return podstawy::Kontrahent::zmienNaSpecjalnego(stara, nowa, false, false);
    });
    const auto n = napraw();
    EXPECT_EQ(n->aBledy,
              (std::vector<U>{{"Nie poprawiono", "Tabela KLIENT, rekord 1: " + blad},
                              {"Poprawiono", "Poprawiono dane kontrahenta KOT"},
                              {"Nie poprawiono", "Dla towaru M1 T1 stan magazynowy 3 jest inny niż aktualny stan "
                                                 "wynikający z dokumentów 0"}}));
    EXPECT_EQ(odczytaj(klient(), {"NAZWA_SKR"})[0][0].jakoTekst().substr(0, 4), " ABC");
    testy::InneStanowisko inne(klient().string() + ".DBF", 1);
    EXPECT_TRUE(inne.zablokowal()) << "the row was let go";
}

// Network version: a deletion without a question needs the right and the repair's section;
// without either the document stays and is listed.
TEST_F(NaprawianieTest, NetworkDeletionsWithoutAQuestionNeedTheRightAndTheSection)
{
    Siec::ustawWersjeSieciowa(true);
    const std::string prawo = "Wywołanie w oknie \"Naprawa bazy danych\" funkcji \"Usuń\"";
    EXPECT_EQ(Naprawianie::prawoUsuwania(), prawo);
    std::vector<std::string> pytane;
    KontrolaUzytkownikow::ustawSprawdzenie([&](const std::string& p) {
        pytane.push_back(p);
        return false;
    });
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(0, "WZ ", 0, 0), naglowek(2024, "20 ", 1, 1)});
    EXPECT_EQ(napraw()->aBledy,
              (std::vector<U>{
                  {"Nie poprawiono", "Błędny dokument 0/0 Nie usunięto: brak uprawnienia " + prawo + "."},
                  {"Nie poprawiono", "Błędny dokument 20 1/01/2024 Nie usunięto: brak uprawnienia " + prawo + "."}}));
    EXPECT_EQ(pytane, std::vector<std::string>{prawo}) << "asked once";
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"NUMER"}).size(), 2u);

    KontrolaUzytkownikow::ustawSprawdzenie([](const std::string&) { return true; });
    {
        testy::InnyProces inny([] { return SekcjaSieciowa::wejdz(Naprawianie::SEKCJA); });
        ASSERT_TRUE(inny.zajal());
        EXPECT_EQ(
            napraw()->aBledy[0],
            (U{"Nie poprawiono", "Błędny dokument 0/0 Nie usunięto: naprawę bazy danych wykonuje inne stanowisko."}));
        EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"NUMER"}).size(), 2u);
    }
    EXPECT_EQ(napraw()->aBledy.size(), 2u);
    EXPECT_TRUE(odczytaj(tabela(2024, "OBROTYD"), {"NUMER"}).empty());
    EXPECT_FALSE(SekcjaSieciowa::wSekcji(Naprawianie::SEKCJA)) << "left at the end of the passes";
    Siec::ustawWersjeSieciowa(false);
}

// With findings: the maintenance run twice, the summary window with the findings in order,
// its buttons centred at the bottom and following the window's size; "Drukuj" prints them.
TEST_F(NaprawianieTest, FindingsOpenTheSummaryWindowAfterASecondMaintenanceRun)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 0, 3, 1, "U1")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(0, "WZ ", 0, 0)});
    const auto n = Naprawianie::nowe();
    ASSERT_TRUE(n);
    EXPECT_EQ(konserwacje, 2);
    ASSERT_TRUE(n->oOkno);
    EXPECT_EQ(n->oOkno->title(), "Podsumowanie naprawiania bazy danych");
    ASSERT_TRUE(n->oPrzegladarka);
    EXPECT_EQ(n->oPrzegladarka->iloscWierszy(), 2);
    EXPECT_EQ(n->oPrzegladarka->tekst(1, 1), "Poprawiono");
    EXPECT_EQ(n->oPrzegladarka->tekst(2, 1), "Usunięto");
    EXPECT_EQ(n->oPrzegladarka->tekst(2, 2), "Błędny dokument 0/0");
    const int szer = n->oOkno->drawingAreaCurrentSize().szerokosc;
    const char* podpisy[] = {"OK", "Drukuj", "Pomoc techniczna"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(n->aPrzyciski[static_cast<std::size_t>(i)]);
        EXPECT_EQ(n->aPrzyciski[static_cast<std::size_t>(i)]->caption(), podpisy[i]);
        EXPECT_EQ(Uklad::pozycja(n->aPrzyciski[static_cast<std::size_t>(i)]).x, (szer - 320) / 2 + i * 110);
        EXPECT_EQ(Uklad::pozycja(n->aPrzyciski[static_cast<std::size_t>(i)]).y, 10);
    }
    std::string wydruk;
    Przegladarka::ustawDrukowanie([&](const std::string& html) { wydruk = html; });
    n->aPrzyciski[1]->nacisnij();
    EXPECT_NE(wydruk.find("Błędny dokument 0/0"), std::string::npos);
    EXPECT_NE(wydruk.find("Opis błędu"), std::string::npos);
    n->aPrzyciski[0]->nacisnij();
    QApplication::processEvents();
    EXPECT_TRUE(!n->oOkno || !n->oOkno->isVisible());
}

// A cancel stops the pass it meets and every later one; what was found before is shown.
TEST_F(NaprawianieTest, CancelShowsTheFindingsMadeBeforeIt)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 0, 3, 1, "U1"), dokument("D2", 0, 3, 1, "U2")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", {naglowek(0, "WZ ", 0, 0)});
    Naprawianie::ustawPunktKontrolny([](Naprawianie& n, const std::string& z) {
        if (z == "zapis WPISY") n.oAnuluj->store(true);
    });
    const auto n = Naprawianie::nowe();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->aBledy.size(), 1u);
    EXPECT_TRUE(n->oOkno);
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"NUMER"}).size(), 1u);
}

// A repair killed at any of its writes loses no row beyond those it deletes on purpose, and
// every table still opens.
TEST_F(NaprawianieTest, KillDuringTheRepairLosesNoRowBeyondTheDeliberateDeletions)
{
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 0, 13, 1, ""), dokument("D2", 3, 3, 1, "U2")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(0, "WZ ", 0, 0), naglowek(2024, "PZ ", 2, 1), naglowek(2024, "20 ", 1, 1)});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "PZ ", 2, 1, {{"DATA_DOK", Data()}}), pozycja(2024, "20 ", 1, 1)});
    dopiszWiersze(klient(), "KLIENT", {{{"NAZWA_SKR", " ABC"}}, {{"NAZWA_SKR", "KOT"}}});
    PULAZBIOROW().zamknijWszystkie();
    const fs::path kopia = program / "kopia";
    fs::copy(korzen, kopia, fs::copy_options::recursive);
    for (int zabij = 1;; ++zabij) {
        SCOPED_TRACE(zabij);
        fs::remove_all(korzen);
        fs::copy(kopia, korzen, fs::copy_options::recursive);
        const pid_t pid = ::fork();
        if (pid == 0) {
            int zapisy = 0;
            Naprawianie::ustawPunktKontrolny([&](Naprawianie&, const std::string& z) {
                if (z.rfind("zapis ", 0) == 0 && ++zapisy == zabij) ::raise(SIGKILL);
            });
            Naprawianie n;
            n.przebiegi();
            ::_exit(0);
        }
        int stan = 0;
        ::waitpid(pid, &stan, 0);
        const bool zabity = WIFSIGNALED(stan);
        // Live rows: every row that was there, less the deliberate deletions made so far.
        const auto wpisy = odczytaj(tabela(2024, "WPISY"), {"NUMER_DOK"});
        EXPECT_EQ(wpisy.size(), 2u);
        const auto d = odczytaj(tabela(2024, "OBROTYD"), {"SYMBOL", "NUMER"});
        EXPECT_LE(d.size(), 3u);
        EXPECT_TRUE(std::find(d.begin(), d.end(), std::vector<Wartosc>{Wartosc("PZ "), Wartosc(1)}) != d.end());
        const auto t = odczytaj(tabela(2024, "OBROTYT"), {"SYMBOL"});
        EXPECT_GE(t.size(), 1u);
        EXPECT_EQ(t[0][0], Wartosc("PZ "));
        const auto k = odczytaj(klient(), {"NAZWA_SKR"});
        ASSERT_EQ(k.size(), 2u);
        EXPECT_EQ(ALLTRIM(k[0][0].jakoTekst()), "ABC");
        if (!zabity) {
            EXPECT_EQ(WEXITSTATUS(stan), 0);
            EXPECT_GT(zabij, 3);
            break;
        }
        ASSERT_LT(zabij, 50);
    }
}

} // namespace

} // namespace testy_naprawianie
