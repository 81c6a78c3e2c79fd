// The database repair run over damaged temporary data roots: what each pass corrects, lists
// and deletes, the locks and the rights it meets, the findings window, and a kill part-way.

#include "Naprawianie.h"

#include "BladWykonania.h"
#include "Data.h"
#include "EdycjaKlienta.h"
#include "Firma.h"
#include "InneStanowisko.h"
#include "JakoNikt.h"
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
#include "UszkodzeniaPol.h"
#include "PlikiTestow.h"
#include "Uklad.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "parties/Kontrahent.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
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
using testy::rekordy;
using testy::uszkodzeniaPola;
using testy::Wiersz;
using testy::wpiszTekstPola;
using Z = ZmiennePubliczne;
namespace fs = std::filesystem;

namespace {

using U = Naprawianie::Ustalenie;

const char* const kTabele[] = {"WPISY", "DZIENNIK", "OBROTYD", "OBROTYT", "TOWAR", "FIRMA"};

// Said of a table of the passes whose count the run found disagreeing with its file.
const std::string kNastepnaNaprawa = " W tej naprawie nie sprawdzono tej tabeli ani niczego, co jest z niej obliczane; "
                                     "sprawdzi je ponowne uruchomienie naprawy bazy danych.";

// What a finding says of a field that no check may rest on.
std::string usterkaTekstu(const std::string& pole, const std::string& tekst)
{
    return "pole " + pole + " zawiera tekst \"" + tekst + "\", który nie jest liczbą";
}
std::string usterkaPustego(const std::string& pole)
{
    return "pole " + pole + " jest puste";
}
std::string usterkaMiesiaca(const std::string& tekst)
{
    return "pole MIESIAC zawiera " + tekst + " zamiast liczby całkowitej od 0 do 12";
}
std::string usterkaNumeru(const std::string& tekst)
{
    return "pole NUMER zawiera " + tekst + " zamiast liczby całkowitej większej od 0";
}
std::string usterkaRoku(const std::string& tekst, int rok)
{
    return "pole ROK zawiera " + tekst + " zamiast roku tabeli " + std::to_string(rok);
}
std::string usterkaSymbolu(const std::string& tekst)
{
    return "pole SYMBOL zawiera \"" + tekst + "\", który nie jest symbolem dokumentu magazynowego";
}
// The one finding of a row: its faults and, in the warehouse tables, the documents left for them
// (the row's own when its key reads, else every one it could belong to).
Naprawianie::Ustalenie wiersz(const std::string& t, int rok, std::uint32_t rekord,
                              const std::vector<std::string>& usterki, const std::string& dokument = "")
{
    std::string opis = "Tabela " + t + " roku " + std::to_string(rok) + ", rekord " + std::to_string(rekord) + ": ";
    for (std::size_t i = 0; i < usterki.size(); ++i)
        opis += (i ? "; " : "") + usterki[i];
    opis += ".";
    if (t == "OBROTYD" || t == "OBROTYT")
        opis += dokument.empty() ? " Dokumentów, do których może należeć ten rekord, nie sprawdzono ani nie poprawiono."
                                 : " Dokumentu " + dokument + " nie sprawdzono ani nie poprawiono.";
    return {"Nie poprawiono", opis};
}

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
    // Receipt PZ 1/02/2024 whose totals (1.00) are not its item's (2 at 10), the tables closed;
    // gives the items' file.
    fs::path przyjecieZBlednaWartoscia()
    {
        dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                      {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 1}, {"WARTOSC_F", 1}})});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 2}, {"CENA", 10}})});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        return tabela(2024, "OBROTYT").string() + ".DBF";
    }

    std::shared_ptr<Naprawianie> napraw()
    {
        auto n = std::make_shared<Naprawianie>();
        n->przebiegi();
        return n;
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

    // Removes a year's table with its index files.
    void usunTabele(int rok, const std::string& t)
    {
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& e : fs::directory_iterator(korzen / std::to_string(rok)))
            if (const std::string n = wielkieLitery(e.path().stem().string());
                n == t || n.rfind(t + "_", 0) == 0 || n.rfind(t + ".", 0) == 0)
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
    EXPECT_EQ(n->aBledy, (std::vector<U>{
                             {"Poprawiono", "Nieprawidłowy miesiąc księgowania w dokumencie D1" + d +
                                                ", było 0, jest 7. Sprawdź dokument."},
                             {"Poprawiono", "Nieprawidłowy miesiąc zaliczenia do VAT w dokumencie D1" + d +
                                                ", było 13, jest 7. Sprawdź dokument."},
                             {"Poprawiono", "Nieprawidłowy miesiąc zaliczenia do VAT w dokumencie D3" + d +
                                                ", było -1, jest 7. Sprawdź dokument."},
                             {"Nie poprawiono", "Nieprawidłowy rejestr VAT w dokumencie D3" + d},
                             {"Poprawiono", "Poprawiono identyfikator w dokumencie D3" + d + ", było (puste), jest " +
                                                ALLTRIM(wpisy[2][3].jakoTekst())},
                             {"Poprawiono", "Nieprawidłowy miesiąc księgowania w dokumencie D4" + d +
                                                ", było 13, jest 7. Sprawdź dokument."},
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

// Headers: 0/0 (whatever its symbol) and "20 " go without a question, a header without items
// goes on yes and stays on no, a booked header is looked up in the journal only in the
// accounting year; items of "20 " go and a missing date is copied from the header.
TEST_F(NaprawianieTest, WarehouseDocumentsBeyondRepairAreDeletedAndDatesCopied)
{
    const Wiersz zaksiegowany{{"STAN", 1}, {"NAZWA_SKR", "ABC"}};
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(0, "XX ", 0, 0), naglowek(2024, "20 ", 2, 7), naglowek(2024, "PZ ", 2, 1),
                   naglowek(2024, "PZ ", 2, 2),
                   naglowek(2024, "WZ ", 2, 3, {{"STAN", 1}, {"NAZWA_SKR", "ABC"}, {"FAKTURA", "F/1"}}),
                   naglowek(2024, "WZ ", 2, 4, {{"STAN", 1}, {"NAZWA_SKR", "ABC"}, {"FAKTURA", "F/9"}})});
    dopiszWiersze(tabela(2024, "DZIENNIK"), "DZIENNIK", {dokument("F/1", 2, 2, 1, "U1")});
    dopiszWiersze(tabela(2023, "OBROTYD"), "OBROTYD",
                  {naglowek(2023, "WZ ", 5, 1, {{"STAN", 1}, {"FAKTURA", "F/2"}, {"WARTOSC_F", 1}, {"WARTOSC_D", 1}})});
    dopiszWiersze(tabela(2023, "OBROTYT"), "OBROTYT", {pozycja(2023, "WZ ", 5, 1, {{"DATA_DOK", Data()}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "20 ", 2, 7), pozycja(2024, "WZ ", 2, 3), pozycja(2024, "WZ ", 2, 4),
                   pozycja(2024, "RW ", 1, 1, {{"DATA_DOK", Data()}})});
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
                  {"Poprawiono", "Brakująca data dokumentu w pozycji dokumentu WZ 1/05/2023, było (puste), jest " +
                                     DTOC(Data(2023, 2, 1))},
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
    EXPECT_EQ(n->aBledy, (std::vector<U>{{"Poprawiono", "Poprawiono dane kontrahenta ABC, było \" ABC\", jest \"ABC\""},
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

// A counterparty's short name is not trimmed while a table the rename would write is one the run
// leaves (its header's code page is not the program's): the names in it would be other letters.
// Nothing of the counterparty or of the table changes, and the finding says why.
TEST_F(NaprawianieTest, CounterpartyIsNotRenamedIntoATableTheRunLeaves)
{
    dopiszWiersze(klient(), "KLIENT", {{{"NAZWA_SKR", " ABC "}}});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"NAZWA_SKR", " ABC "}, {"WARTOSC_F", 1}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = tabela(2024, "OBROTYD").string() + ".DBF";
    std::string b = testy::czytajPlik(plik);
    b[29] = 0x03;
    testy::zapiszPlik(plik, b);
    const std::string klientPrzed = testy::czytajPlik(klient().string() + ".DBF");
    const auto n = napraw();
    EXPECT_TRUE(std::count(n->aBledy.begin(), n->aBledy.end(),
                           U{"Nie poprawiono", "Nie poprawiono dane kontrahenta ABC: zmiana nazwy zapisałaby zależne "
                                               "tabele, a tabela OBROTYD roku 2024 jest w tej naprawie pominięta (opis "
                                               "wyżej)."}) == 1)
        << ::testing::PrintToString(n->aBledy);
    for (const U& u : n->aBledy)
        EXPECT_EQ(u.stan, "Nie poprawiono") << u.opis;
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(testy::czytajPlik(plik), b);
    EXPECT_EQ(testy::czytajPlik(klient().string() + ".DBF"), klientPrzed);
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

// A byte the table's code page has no character for (0x81 in Windows Eastern European) is text
// the program never writes: the row is listed naming the field, and nothing of it is mended.
TEST_F(NaprawianieTest, TextWithAByteOfNoCharacterInTheCodePageIsListed)
{
    const fs::path t = tabela(2024, "WPISY");
    dopiszWiersze(t, "WPISY", {dokument("D1", 13, 3, 1, "U1")});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    {
        std::fstream f(t.string() + ".DBF", std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(29);
        f.put(static_cast<char>(0xC8));
    }
    wpiszTekstPola(t, 1, "NUMER_DOK", "D\x81");
    const std::string przed = testy::czytajPlik(t.string() + ".DBF");
    const auto n = napraw();
    ASSERT_EQ(n->aBledy.size(), 1u);
    EXPECT_EQ(n->aBledy[0].opis.rfind("Tabela WPISY roku 2024, rekord 1: pole NUMER_DOK zawiera bajt 0x81", 0), 0u)
        << n->aBledy[0].opis;
    EXPECT_EQ(testy::czytajPlik(t.string() + ".DBF"), przed) << "the month 13 is not mended in a row not sound";
}

// A row with a field listed as holding no number is left whole for the user: one finding, and
// no check of the run reads a field of it or writes one.
TEST_F(NaprawianieTest, AFieldListedAsNoNumberIsLeftForTheUser)
{
    dopiszWiersze(tabela(2024, "DZIENNIK"), "DZIENNIK", {dokument("D1", 3, 3, 1, "U1"), dokument("D2", 3, 3, 1, "U2")});
    const std::string miesiac = wpiszTekstPola(tabela(2024, "DZIENNIK"), 2, "MIES_KS", "x1");
    const std::string rejestr = wpiszTekstPola(tabela(2024, "DZIENNIK"), 2, "REJESTR", "9x");
    const auto n = napraw();
    EXPECT_EQ(n->aBledy, (std::vector<U>{wiersz("DZIENNIK", 2024, 2,
                                                {usterkaTekstu("MIES_KS", "x1"), usterkaTekstu("REJESTR", "9x")})}));
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "MIES_KS"), miesiac);
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "REJESTR"), rejestr);
    // Nothing else of a listed row is read or written: a month out of range in the same row stays.
    const std::string vat = wpiszTekstPola(tabela(2024, "DZIENNIK"), 2, "MIES_VAT", "13");
    const auto druga = napraw();
    EXPECT_EQ(druga->aBledy, n->aBledy);
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "MIES_KS"), miesiac);
    EXPECT_EQ(bajtyPola(tabela(2024, "DZIENNIK"), 2, "MIES_VAT"), vat);
}

// A document key holding text reads as some number: an item is never joined to a header
// through such a key, neither its own (2023: "1x") nor the header's (2024: the header's "x3",
// and the item's number 0 that no document has), so it keeps its empty date; each row is listed.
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
    EXPECT_EQ(n->aBledy, (std::vector<U>{wiersz("OBROTYD", 2023, 1, {usterkaTekstu("NUMER", "x3")}),
                                         wiersz("OBROTYD", 2024, 1, {usterkaTekstu("NUMER", "x3")}),
                                         wiersz("OBROTYT", 2023, 1, {usterkaTekstu("NUMER", "1x")}),
                                         wiersz("OBROTYT", 2024, 1, {usterkaNumeru("0")})}));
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
    EXPECT_EQ(n->aBledy, (std::vector<U>{wiersz("OBROTYT", 2024, 1, {usterkaTekstu("ILOSC", "4x")}, "PZ 1/02/2024")}));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D", "WARTOSC_F"}), sumy);
}

// A document that a row no check may rest on could belong to (a number field holding text, a
// key field blank, out of its range or another year's, a symbol the program does not know),
// is neither checked nor corrected from its other rows: its totals, its production values,
// its items' dates and its existence are left as they are, nothing is asked, and the row is
// listed once, naming its own document when its key reads. (The undamaged fixtures hold no
// fault: their totals are right.)
TEST_F(NaprawianieTest, DocumentAnUnsoundRowCouldBelongToGetsNoComputedFix)
{
    struct Uszkodzenie {
        const char* tabela;
        std::uint32_t rekord;
        const char* pole;
        const char* tekst; // "" leaves the field blank
    };
    struct Przypadek {
        const char* opis;
        std::vector<Wiersz> naglowki;
        std::vector<Wiersz> pozycje;
        std::vector<Uszkodzenie> uszkodzenia;
        std::vector<U> ustalenia;
    };
    const Wiersz brutto43{{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}};
    const std::vector<Wiersz> rw{naglowek(2024, "RW ", 1, 4, brutto43),
                                 naglowek(2024, "RW ", 1, 5, {{"CENA_BRT", true}, {"WARTOSC_D", 2}, {"WARTOSC_F", 2}})};
    const std::vector<Wiersz> pozycjeRw{
        pozycja(2024, "RW ", 1, 4, {{"CENA", 20}}), pozycja(2024, "RW ", 1, 4, {{"CENA", 3.5}}),
        pozycja(2024, "RW ", 1, 4, {{"CENA", 19.5}}), pozycja(2024, "RW ", 1, 5, {{"CENA", 2}})};
    const std::vector<Wiersz> wz{naglowek(2024, "WZ ", 1, 6, {{"WARTOSC_F", 1}})};
    const std::vector<Wiersz> pozycjeWz{pozycja(2024, "WZ ", 1, 6), pozycja(2024, "WZ ", 1, 6),
                                        pozycja(2024, "WZ ", 1, 6)};
    const Przypadek przypadki[] = {
        {"an item's month holding text: the totals stay",
         rw,
         pozycjeRw,
         {{"OBROTYT", 2, "MIESIAC", "3e"}},
         // The header whose items' question meets the damaged month is left as it is, named.
         {{"Nie poprawiono", "Tabela OBROTYD roku 2024, rekord 2: Zapisana wartość „3e” w tabeli „OBROTYT.DBF”, pole "
                             "„MIESIAC”, wiersz 2, nie jest liczbą (cyfry z kropką dziesiętną)."},
          wiersz("OBROTYT", 2024, 2, {usterkaTekstu("MIESIAC", "3e")})}},
        {"an item's month blank: the totals stay",
         rw,
         pozycjeRw,
         {{"OBROTYT", 2, "MIESIAC", ""}},
         {wiersz("OBROTYT", 2024, 2, {usterkaPustego("MIESIAC")})}},
        {"an item's month out of its range, and another's number 0",
         rw,
         pozycjeRw,
         {{"OBROTYT", 2, "MIESIAC", "13"}, {"OBROTYT", 3, "NUMER", "0"}},
         {wiersz("OBROTYT", 2024, 2, {usterkaMiesiaca("13")}), wiersz("OBROTYT", 2024, 3, {usterkaNumeru("0")})}},
        {"an item of another year",
         rw,
         pozycjeRw,
         {{"OBROTYT", 1, "ROK", "2023"}},
         {wiersz("OBROTYT", 2024, 1, {usterkaRoku("2023", 2024)})}},
        {"an item's symbol the program does not know",
         rw,
         pozycjeRw,
         {{"OBROTYT", 2, "SYMBOL", "R#W"}},
         {wiersz("OBROTYT", 2024, 2, {usterkaSymbolu("R#W")})}},
        {"an item's number holding text could belong to two documents: listed once, neither mended",
         {naglowek(2024, "RW ", 1, 4, brutto43),
          naglowek(2024, "RW ", 1, 5, {{"CENA_BRT", true}, {"WARTOSC_D", 9}, {"WARTOSC_F", 9}})},
         pozycjeRw,
         {{"OBROTYT", 2, "NUMER", "4x"}},
         {wiersz("OBROTYT", 2024, 2, {usterkaTekstu("NUMER", "4x")})}},
        {"every item's number holding text: the header is neither offered for deletion nor deleted",
         wz,
         pozycjeWz,
         {{"OBROTYT", 1, "NUMER", "6x"}, {"OBROTYT", 2, "NUMER", "6x"}, {"OBROTYT", 3, "NUMER", "6x"}},
         {wiersz("OBROTYT", 2024, 1, {usterkaTekstu("NUMER", "6x")}),
          wiersz("OBROTYT", 2024, 2, {usterkaTekstu("NUMER", "6x")}),
          wiersz("OBROTYT", 2024, 3, {usterkaTekstu("NUMER", "6x")})}},
        {"every item's number blank",
         wz,
         pozycjeWz,
         {{"OBROTYT", 1, "NUMER", ""}, {"OBROTYT", 2, "NUMER", ""}, {"OBROTYT", 3, "NUMER", ""}},
         {wiersz("OBROTYT", 2024, 1, {usterkaPustego("NUMER")}), wiersz("OBROTYT", 2024, 2, {usterkaPustego("NUMER")}),
          wiersz("OBROTYT", 2024, 3, {usterkaPustego("NUMER")})}},
        {"every item's symbol damaged (a Polish letter in the table's code page)",
         wz,
         pozycjeWz,
         {{"OBROTYT", 1, "SYMBOL", "W\xbd "}, {"OBROTYT", 2, "SYMBOL", "W\xbd "}, {"OBROTYT", 3, "SYMBOL", "W\xbd "}},
         {wiersz("OBROTYT", 2024, 1, {usterkaSymbolu("WŻ")}), wiersz("OBROTYT", 2024, 2, {usterkaSymbolu("WŻ")}),
          wiersz("OBROTYT", 2024, 3, {usterkaSymbolu("WŻ")})}},
        {"a header's number blank, its items whole: neither deleted nor offered",
         {naglowek(2024, "PZ ", 1, 1, {{"WARTOSC_F", 1}})},
         {pozycja(2024, "PZ ", 1, 1), pozycja(2024, "PZ ", 1, 1)},
         {{"OBROTYD", 1, "NUMER", ""}},
         {wiersz("OBROTYD", 2024, 1, {usterkaPustego("NUMER")})}},
        {"a header whose whole key is blank is no empty key: not deleted",
         {naglowek(2024, "WZ ", 1, 1, {{"WARTOSC_F", 1}})},
         {},
         {{"OBROTYD", 1, "ROK", ""}, {"OBROTYD", 1, "MIESIAC", ""}, {"OBROTYD", 1, "NUMER", ""}},
         {wiersz("OBROTYD", 2024, 1, {usterkaPustego("ROK"), usterkaPustego("MIESIAC"), usterkaPustego("NUMER")})}},
        {"a product line's year holding text: no production value compared",
         {naglowek(2024, "PR ", 3, 1, {{"WARTOSC_F", 1}})},
         {pozycja(2024, "PR ", 3, 1, {{"INDEX", "P1"}, {"ILOSC_RZ", 1}, {"CENA_RZ", 10}}),
          pozycja(2024, "PR ", 3, 1, {{"INDEX", "S1"}, {"ILOSC_RZ", -1}, {"CENA_RZ", 10}})},
         {{"OBROTYT", 1, "ROK", "2 0"}},
         {wiersz("OBROTYT", 2024, 1, {usterkaTekstu("ROK", "2 0")})}},
        {"an item's quantity of a \"20 \" document: nothing deleted",
         {naglowek(2024, "20 ", 2, 7)},
         {pozycja(2024, "20 ", 2, 7), pozycja(2024, "20 ", 2, 7)},
         {{"OBROTYT", 2, "ILOSC", "1,5"}},
         {wiersz("OBROTYT", 2024, 2, {usterkaTekstu("ILOSC", "1,5")}, "20 7/02/2024")}},
        {"an item's month blank in a \"20 \" document: nothing deleted",
         {naglowek(2024, "20 ", 2, 7)},
         {pozycja(2024, "20 ", 2, 7), pozycja(2024, "20 ", 2, 7)},
         {{"OBROTYT", 1, "MIESIAC", ""}},
         {wiersz("OBROTYT", 2024, 1, {usterkaPustego("MIESIAC")})}},
        {"the header's own total: its items get no date from it",
         {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 10}, {"WARTOSC_F", 10}})},
         {pozycja(2024, "PZ ", 2, 1, {{"DATA_DOK", Data()}})},
         {{"OBROTYD", 1, "WARTOSC_D", "**"}},
         {wiersz("OBROTYD", 2024, 1, {usterkaTekstu("WARTOSC_D", "**")}, "PZ 1/02/2024")}},
        {"another item's number: no date copied into the item without one",
         {naglowek(2024, "PZ ", 2, 1, {{"WARTOSC_F", 1}})},
         {pozycja(2024, "PZ ", 2, 1, {{"DATA_DOK", Data()}}), pozycja(2024, "PZ ", 2, 1)},
         {{"OBROTYT", 2, "NUMER", "-1"}},
         {wiersz("OBROTYT", 2024, 2, {usterkaNumeru("-1")})}},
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

// Many damaged copies of one small, faultless data root (seeded, so a failure repeats): one to
// three fields of the warehouse headers and items and of the accounting documents get a damage
// of each kind a file meets: a key blank, holding text, out of its range or another year's, a
// symbol the program does not know, a value holding text or left blank, a month or a register
// out of its range. Nothing is asked or deleted; each row no check may rest on is listed once,
// with its document when its key reads; no byte changes but the totals of a document no such
// row could belong to (computed again from its items, right by an independent sum) and a month
// put right, each listed with what the field was and is.
TEST_F(NaprawianieTest, RandomlyDamagedCopiesMendNothingAnUnsoundRowCouldBelongTo)
{
    // One year: each of the many runs walks only the tables it damages and their neighbours.
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    fs::remove_all(korzen / "2023");
    const std::vector<Wiersz> wpisy{dokument("D1", 3, 3, 1, "U1"), dokument("D2", 5, 0, 2, "U2")};
    const std::vector<Wiersz> naglowki{
        naglowek(2024, "RW ", 1, 4, {{"CENA_BRT", true}, {"WARTOSC_D", 43}, {"WARTOSC_F", 43}}),
        naglowek(2024, "RW ", 1, 5, {{"CENA_BRT", true}, {"WARTOSC_D", 2}, {"WARTOSC_F", 2}}),
        naglowek(2024, "WZ ", 1, 6, {{"WARTOSC_D", 30}, {"WARTOSC_F", 30}}),
        naglowek(2024, "PR ", 3, 1, {{"WARTOSC_F", 1}}),
        naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 10}, {"WARTOSC_F", 10}})};
    const std::vector<Wiersz> pozycje{pozycja(2024, "RW ", 1, 4, {{"CENA", 20}}),
                                      pozycja(2024, "RW ", 1, 4, {{"CENA", 3.5}}),
                                      pozycja(2024, "RW ", 1, 4, {{"CENA", 19.5}}),
                                      pozycja(2024, "RW ", 1, 5, {{"CENA", 2}}),
                                      pozycja(2024, "WZ ", 1, 6),
                                      pozycja(2024, "WZ ", 1, 6),
                                      pozycja(2024, "WZ ", 1, 6),
                                      pozycja(2024, "PR ", 3, 1, {{"INDEX", "P1"}, {"ILOSC_RZ", 1}, {"CENA_RZ", 10}}),
                                      pozycja(2024, "PR ", 3, 1, {{"INDEX", "S1"}, {"ILOSC_RZ", -1}, {"CENA_RZ", 10}}),
                                      pozycja(2024, "PZ ", 2, 1, {{"CENA", 10}})};
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", wpisy);
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", naglowki);
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", pozycje);
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_EQ(napraw()->aBledy, std::vector<U>{}) << "the undamaged root holds no fault";
    }
    // The kinds of damage: a key field or a value holding text, blank, out of its range; a symbol.
    enum class Rodzaj { Tekst, Puste, Zakres, Symbol };
    struct Pole {
        std::string tabela, nazwa;
        std::size_t przesuniecie = 0, szerokosc = 0;
        std::vector<std::string> spozaZakresu; // empty: no range of its own
    };
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>>> uszkadzane{
        {"OBROTYD",
         {{"ROK", {"2023", "0", "99", "1.5"}},
          {"SYMBOL", {}},
          {"MIESIAC", {"13", "-1", "1.5"}},
          {"NUMER", {"0", "-3", "2.5"}},
          {"STAN", {}},
          {"WARTOSC_D", {}},
          {"WARTOSC_F", {}}}},
        {"OBROTYT",
         {{"ROK", {"2023", "0", "99"}},
          {"SYMBOL", {}},
          {"MIESIAC", {"13", "-1"}},
          {"NUMER", {"0", "-3", "2.5"}},
          {"ILOSC", {}},
          {"CENA", {}},
          {"ILOSC_RZ", {}},
          {"CENA_RZ", {}}}},
        {"WPISY", {{"MIES_KS", {"13", "-1", "0"}}, {"MIES_VAT", {"13", "-1"}}, {"REJESTR", {"9", "-1"}}}},
    };
    const std::set<std::string> klucze{"ROK", "SYMBOL", "MIESIAC", "NUMER"};
    std::vector<Pole> pola;
    std::map<std::string, std::pair<std::size_t, std::size_t>> uklad; // header and record length
    std::map<std::string, std::map<std::string, std::pair<std::size_t, std::size_t>>> miejsca; // field bytes
    for (const auto& [t, nazwy] : uszkadzane) {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string()));
        const auto& tab = biezacyObszar().tabela();
        for (const auto& p : tab.pola())
            miejsca[t][p.nazwa] = {p.przesuniecie, static_cast<std::size_t>(p.dlugosc)};
        for (const auto& [nazwa, zakres] : nazwy)
            pola.push_back({t, nazwa, miejsca[t][nazwa].first, miejsca[t][nazwa].second, zakres});
        const std::string b = testy::czytajPlik(tabela(2024, t).string() + ".DBF");
        uklad[t] = {static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8), tab.dlugoscRekordu()};
    }
    const std::map<std::string, std::size_t> liczby{
        {"WPISY", wpisy.size()}, {"OBROTYD", naglowki.size()}, {"OBROTYT", pozycje.size()}};
    const auto wartoscWiersza = [](const Wiersz& w, const std::string& pole) {
        for (const auto& [p, v] : w)
            if (p == pole) return v;
        return Wartosc();
    };
    // The full number of a document as the findings give it.
    const auto numerDokumentu = [&](const Wiersz& w) {
        const int m = static_cast<int>(wartoscWiersza(w, "MIESIAC").jakoLiczba());
        return ALLTRIM(wartoscWiersza(w, "SYMBOL").jakoTekst()) + " " +
               std::to_string(static_cast<int>(wartoscWiersza(w, "NUMER").jakoLiczba())) + "/" +
               (m ? (m < 10 ? "0" : "") + std::to_string(m) + "/" : "") +
               std::to_string(static_cast<int>(wartoscWiersza(w, "ROK").jakoLiczba()));
    };
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    // "\xbe" and "\xa5\x86": Polish letters in the tables' code page.
    const std::vector<std::string> teksty{"1x", "x3", "4x", "1 2", "**", "\xbe", "\xa5\x86", "-", "1,5", "3e"};
    const std::vector<std::string> symbole{"R#W", "XX ", "W\xbd ", "wz ", ""};
    std::mt19937 los(124);
    for (int kopia = 0; kopia < 200; ++kopia) {
        // The damaged tables afresh, without their index files (the damage is written past
        // them: built again at the next open); the repair changes no other file.
        for (const auto& [t, nazwy] : uszkadzane) {
            usunTabele(2024, t);
            for (const auto& e : fs::directory_iterator(wzor / "2024"))
                if (wielkieLitery(e.path().stem().string()) == t &&
                    wielkieLitery(e.path().extension().string()) != ".NTX")
                    fs::copy_file(e.path(), korzen / "2024" / e.path().filename());
        }
        struct Uszkodzenie {
            const Pole* pole;
            std::uint32_t rekord;
            Rodzaj rodzaj;
            std::string tekst;
        };
        std::vector<Uszkodzenie> uszkodzenia;
        std::string opis = "copy " + std::to_string(kopia) + ":";
        const int ile = 1 + static_cast<int>(los() % 3);
        while (static_cast<int>(uszkodzenia.size()) < ile) {
            const Pole& p = pola[los() % pola.size()];
            const std::uint32_t rekord = 1 + static_cast<std::uint32_t>(los() % liczby.at(p.tabela));
            Rodzaj rodzaj = p.nazwa == "SYMBOL" ? Rodzaj::Symbol : static_cast<Rodzaj>(los() % 3);
            if (rodzaj == Rodzaj::Zakres && p.spozaZakresu.empty()) rodzaj = Rodzaj::Puste;
            const std::string t = rodzaj == Rodzaj::Tekst    ? teksty[los() % teksty.size()]
                                  : rodzaj == Rodzaj::Puste  ? std::string()
                                  : rodzaj == Rodzaj::Symbol ? symbole[los() % symbole.size()]
                                                             : p.spozaZakresu[los() % p.spozaZakresu.size()];
            if (t.size() > p.szerokosc) continue;
            if (std::any_of(uszkodzenia.begin(), uszkodzenia.end(),
                            [&](const Uszkodzenie& u) { return u.pole == &p && u.rekord == rekord; }))
                continue;
            uszkodzenia.push_back({&p, rekord, rodzaj, t});
            opis += " " + p.tabela + "#" + std::to_string(rekord) + "." + p.nazwa + "=\"" + t + "\"";
            const auto [naglowekPliku, dlugosc] = uklad[p.tabela];
            std::fstream f(tabela(2024, p.tabela).string() + ".DBF", std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(static_cast<std::streamoff>(naglowekPliku + dlugosc * (rekord - 1) + p.przesuniecie));
            const std::string bajty = p.nazwa == "SYMBOL" ? t + std::string(p.szerokosc - t.size(), ' ')
                                                          : std::string(p.szerokosc - t.size(), ' ') + t;
            f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
        }
        SCOPED_TRACE(opis);
        // The rows no check may rest on: a key damaged in any way, or a value holding text. Each
        // is a pattern of the documents it could belong to: its key with the damaged parts open.
        struct Niepewny {
            std::string tabela;
            std::uint32_t rekord;
            std::set<std::string> pola, otwarte;
        };
        std::map<std::pair<std::string, std::uint32_t>, Niepewny> niepewne;
        for (const auto& u : uszkodzenia) {
            const bool klucz = u.pole->tabela != "WPISY" && klucze.count(u.pole->nazwa);
            if (!klucz && u.rodzaj != Rodzaj::Tekst) continue;
            Niepewny& n = niepewne[{u.pole->tabela, u.rekord}];
            n.tabela = u.pole->tabela;
            n.rekord = u.rekord;
            n.pola.insert(u.pole->nazwa);
            if (klucz) n.otwarte.insert(u.pole->nazwa);
        }
        const auto wierszTabeli = [&](const std::string& t, std::uint32_t rekord) -> const Wiersz& {
            return t == "WPISY" ? wpisy[rekord - 1] : t == "OBROTYD" ? naglowki[rekord - 1] : pozycje[rekord - 1];
        };
        // Whether a row no check may rest on could belong to the document of this header.
        const auto chroniony = [&](const Wiersz& n) {
            for (const auto& [k, w] : niepewne) {
                if (w.tabela == "WPISY") continue;
                const Wiersz& r = wierszTabeli(w.tabela, w.rekord);
                bool zgodny = true;
                for (const std::string& pole : klucze)
                    zgodny = zgodny && (w.otwarte.count(pole) || wartoscWiersza(r, pole) == wartoscWiersza(n, pole));
                if (zgodny) return true;
            }
            return false;
        };
        std::map<std::string, std::vector<std::string>> przed;
        for (const auto& [t, nazwy] : uszkadzane)
            przed[t] = rekordy(tabela(2024, t));
        // The items' values as read, for the independent sums.
        const auto wartosciPozycji = odczytaj(tabela(2024, "OBROTYT"), {"ILOSC", "CENA"});
        std::shared_ptr<Naprawianie> n;
        {
            testy::SkryptowanyRozmowca r; // nothing asked, nothing told
            n = napraw();
        }
        std::vector<bool> wyjasnione(n->aBledy.size(), false);
        const auto znajdz = [&](const std::string& stan, const std::string& tekst) {
            int ile = 0;
            for (std::size_t i = 0; i < n->aBledy.size(); ++i)
                if (n->aBledy[i].stan == stan && n->aBledy[i].opis == tekst) ++ile, wyjasnione[i] = true;
            return ile;
        };
        // Each row no check may rest on: listed once, naming its damaged fields and what is left.
        for (const auto& [k, w] : niepewne) {
            const std::string poczatek = "Tabela " + w.tabela + " roku 2024, rekord " + std::to_string(w.rekord) + ": ";
            std::string koniec;
            if (w.tabela != "WPISY")
                koniec = w.otwarte.empty()
                             ? " Dokumentu " + numerDokumentu(wierszTabeli(w.tabela, w.rekord)) +
                                   " nie sprawdzono ani nie poprawiono."
                             : " Dokumentów, do których może należeć ten rekord, nie sprawdzono ani nie poprawiono.";
            int ile = 0;
            for (std::size_t i = 0; i < n->aBledy.size(); ++i) {
                const U& b = n->aBledy[i];
                if (b.opis.rfind(poczatek, 0) != 0) continue;
                ++ile;
                wyjasnione[i] = true;
                EXPECT_EQ(b.stan, "Nie poprawiono");
                EXPECT_TRUE(b.opis.size() >= koniec.size() &&
                            b.opis.compare(b.opis.size() - koniec.size(), koniec.size(), koniec) == 0)
                    << b.opis;
                for (const std::string& pole : w.pola)
                    EXPECT_NE(b.opis.find("pole " + pole + " "), std::string::npos) << b.opis;
            }
            EXPECT_EQ(ile, 1) << poczatek;
        }
        // The items: nothing deleted, no byte changed.
        EXPECT_EQ(rekordy(tabela(2024, "OBROTYT")), przed["OBROTYT"]);
        // The headers: only the totals of a document no such row could belong to change, each said
        // with what it was and is, and right by the sum of its items (no rate of VAT: net is gross).
        const auto poUsterkach = rekordy(tabela(2024, "OBROTYD"));
        ASSERT_EQ(poUsterkach.size(), naglowki.size());
        for (std::size_t i = 0; i < naglowki.size(); ++i) {
            const std::string &byl = przed["OBROTYD"][i], &jest = poUsterkach[i];
            if (byl == jest) continue;
            const Wiersz& h = naglowki[i];
            EXPECT_FALSE(niepewne.count({"OBROTYD", static_cast<std::uint32_t>(i + 1)})) << "header " << i + 1;
            EXPECT_FALSE(chroniony(h)) << "header " << i + 1;
            double suma = 0;
            for (std::size_t j = 0; j < pozycje.size(); ++j)
                if (!niepewne.count({"OBROTYT", static_cast<std::uint32_t>(j + 1)}) &&
                    std::all_of(klucze.begin(), klucze.end(), [&](const std::string& pole) {
                        return wartoscWiersza(pozycje[j], pole) == wartoscWiersza(h, pole);
                    }))
                    suma += wartosciPozycji[j][0].jakoLiczba() * wartosciPozycji[j][1].jakoLiczba();
            std::string reszta = jest;
            for (const char* pole : {"WARTOSC_D", "WARTOSC_F"}) {
                const auto [od, ile] = miejsca["OBROTYD"][pole];
                const std::string a = ALLTRIM(byl.substr(od, ile)), b = ALLTRIM(jest.substr(od, ile));
                reszta.replace(od, ile, byl.substr(od, ile));
                if (a == b) continue;
                char oczekiwana[32];
                std::snprintf(oczekiwana, sizeof oczekiwana, "%.2f", suma);
                EXPECT_EQ(b, oczekiwana) << pole;
                EXPECT_EQ(znajdz("Poprawiono", std::string("Poprawiono wartość ") +
                                                   (std::string(pole) == "WARTOSC_D" ? "netto" : "brutto") +
                                                   " dokumentu " + numerDokumentu(h) + ", było " +
                                                   (a.empty() ? "(puste)" : a) + ", jest " + b),
                          1)
                    << pole;
            }
            EXPECT_EQ(reszta, byl) << "header " << i + 1 << ": a byte besides its totals";
        }
        // The accounting documents: a month out of its range put right, said with what it was.
        const auto poWpisach = rekordy(tabela(2024, "WPISY"));
        ASSERT_EQ(poWpisach.size(), wpisy.size());
        for (std::size_t i = 0; i < wpisy.size(); ++i) {
            const std::string &byl = przed["WPISY"][i], &jest = poWpisach[i];
            std::string reszta = jest;
            for (const char* pole : {"MIES_KS", "MIES_VAT"}) {
                const auto [od, ile] = miejsca["WPISY"][pole];
                const std::string a = ALLTRIM(byl.substr(od, ile)), b = ALLTRIM(jest.substr(od, ile));
                reszta.replace(od, ile, byl.substr(od, ile));
                if (a == b) continue;
                EXPECT_EQ(b, "7") << pole;
                EXPECT_EQ(znajdz("Poprawiono",
                                 std::string("Nieprawidłowy miesiąc ") +
                                     (std::string(pole) == "MIES_KS" ? "księgowania" : "zaliczenia do VAT") +
                                     " w dokumencie " + wartoscWiersza(wpisy[i], "NUMER_DOK").jakoTekst() + " z dnia " +
                                     data() + ", było " + (a.empty() ? "(puste)" : a) + ", jest 7. Sprawdź dokument."),
                          1)
                    << pole;
            }
            EXPECT_EQ(reszta, byl) << "accounting document " << i + 1 << ": a byte besides its months";
        }
        // Nothing else is said to be mended or deleted; what else is listed only reports.
        for (std::size_t i = 0; i < n->aBledy.size(); ++i) {
            if (!wyjasnione[i]) {
                EXPECT_EQ(n->aBledy[i].stan, "Nie poprawiono") << n->aBledy[i].opis;
            }
        }
        if (HasFailure()) break; // one damaged copy tells the fault
    }
}

// Every field of every table the repair reads, and the deleted flag, damaged as the program
// never writes it, once and twice (two fields of a row or of two rows) in a root the repair
// finds clean: nothing is asked, no byte of a table changes (no row or total written, deleted or
// computed from a damaged row), and each damaged row is listed once naming its damaged field.
// Likewise each table's header: its code-page byte and the type of each of its fields; such a
// table is named with the byte or the field.
TEST_F(NaprawianieTest, EveryFieldDamagedAsTheProgramNeverWritesItIsListedAndNothingWritten)
{
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    fs::remove_all(korzen / "2023");
    dopiszWiersze(tabela(2024, "WPISY"), "WPISY", {dokument("D1", 3, 3, 1, "U1"), dokument("D2", 5, 0, 2, "U2")});
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 35}, {"WARTOSC_F", 35}}),
                   naglowek(2024, "WZ ", 2, 2, {{"WARTOSC_D", 10}, {"WARTOSC_F", 10}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 2}, {"CENA", 10}}),
                   pozycja(2024, "PZ ", 2, 1, {{"INDEX", "T2"}, {"ILOSC", 1}, {"CENA", 15}}),
                   pozycja(2024, "WZ ", 2, 2, {{"ILOSC", 1}, {"CENA", 10}})});
    dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR",
                  {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 1}},
                   {{"MAGAZYN", "M1"}, {"INDEX", "T2"}, {"TOWAR", true}, {"STAN", 1}}});
    {
        testy::SkryptowanyRozmowca r;
        ASSERT_EQ(napraw()->aBledy, std::vector<U>{}) << "the undamaged root holds no fault";
    }
    const std::vector<std::string> tabele{"WPISY", "OBROTYD", "OBROTYT", "TOWAR"};
    using Uszkodzenie = testy::UszkodzenieBajtow;
    std::vector<Uszkodzenie> pojedyncze;
    for (const std::string& t : tabele) {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela(2024, t).string()));
        const auto& tab = biezacyObszar().tabela();
        const std::uint32_t liczba = biezacyObszar().liczbaRekordow();
        const std::string b = testy::czytajPlik(tabela(2024, t).string() + ".DBF");
        const std::size_t naglowekPliku = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
        const auto poczatek = [&](std::uint32_t r) { return naglowekPliku + tab.dlugoscRekordu() * (r - 1); };
        std::uint32_t kolejny = 0;
        for (const char* znak : {"X", "\0"})
            pojedyncze.push_back({t, "", 1 + kolejny++ % liczba, 0, std::string(znak, 1)});
        for (const auto& p : tab.pola()) {
            std::vector<std::string> u = uszkodzeniaPola(p);
            if (p.nazwa == "INDEX" && t != "OBROTYD") u.push_back(std::string(p.dlugosc, ' ')); // no goods named
            for (const std::string& x : u)
                pojedyncze.push_back({t, p.nazwa, 1 + kolejny++ % liczba, p.przesuniecie, x});
        }
        for (auto& u : pojedyncze)
            if (u.tabela == t) u.miejsce += poczatek(u.rekord);
        const auto naglowka = testy::uszkodzeniaNaglowka(t, tab.pola());
        pojedyncze.insert(pojedyncze.end(), naglowka.begin(), naglowka.end());
    }
    const auto przypadki = testy::pojedynczeIPary(pojedyncze, 400, 155);
    ASSERT_GE(przypadki.size(), 900u);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path wzor = program / "wzor";
    fs::copy(korzen, wzor, fs::copy_options::recursive);
    for (const auto& przypadek : przypadki) {
        std::string opis;
        for (const auto& t : tabele) {
            usunTabele(2024, t);
            for (const auto& e : fs::directory_iterator(wzor / "2024"))
                if (wielkieLitery(e.path().stem().string()) == t && wielkieLitery(e.path().extension().string()) != ".NTX")
                    fs::copy_file(e.path(), korzen / "2024" / e.path().filename());
        }
        for (const Uszkodzenie* u : przypadek) {
            opis += testy::wpiszUszkodzenie(tabela(2024, u->tabela).string() + ".DBF", *u);
        }
        SCOPED_TRACE(opis);
        std::map<std::string, std::string> przed;
        for (const auto& t : tabele)
            for (const char* r : {".DBF", ".DBT"})
                if (fs::exists(tabela(2024, t).string() + r)) przed[t + r] = testy::czytajPlik(tabela(2024, t).string() + r);
        std::shared_ptr<Naprawianie> n;
        {
            testy::SkryptowanyRozmowca r; // nothing asked, nothing told
            n = napraw();
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        for (const auto& [plik, bajty] : przed)
            EXPECT_TRUE(testy::czytajPlik(korzen / "2024" / plik) == bajty) << plik << " changed";
        // A table whose header is damaged (a code page the program never reads its tables in,
        // a field of another type) is named with the damage, and neither its rows nor those of
        // a table whose checks read it are looked at.
        std::set<std::string> pominiete;
        for (const Uszkodzenie* u : przypadek) {
            if (!u->naglowek || testy::czytanaJakPrzedtem(*u)) continue;
            pominiete.insert(u->tabela);
            const std::string plik = tabela(2024, u->tabela).string() + ".DBF";
            char bajt[8];
            std::snprintf(bajt, sizeof bajt, "0x%02X", static_cast<unsigned char>(u->bajty[0]));
            const std::string co = u->pole.empty() ? std::string(bajt) : u->pole + " "; // "pole X ", "pola X (..."
            int ile = 0;
            for (const U& b : n->aBledy)
                if ((b.opis.find(plik) != std::string::npos || b.opis.find("tabeli " + u->tabela + " ") != std::string::npos) &&
                    b.opis.find(co) != std::string::npos)
                    ++ile;
            std::string powiedziane;
            for (const U& b : n->aBledy)
                powiedziane += "\n" + b.opis;
            EXPECT_GE(ile, 1) << u->tabela << ": " << co << powiedziane;
        }
        const auto czyta = [&](const std::string& t) {
            return pominiete.count(t) || ((t == "OBROTYD" || t == "TOWAR") && pominiete.count("OBROTYT")) ||
                   (t == "OBROTYT" && pominiete.count("OBROTYD"));
        };
        for (const Uszkodzenie* u : przypadek) {
            if (u->naglowek || czyta(u->tabela)) continue;
            const std::string poczatek = "Tabela " + u->tabela + " roku 2024, rekord " + std::to_string(u->rekord) + ": ";
            const std::string pole = u->pole.empty() ? "znacznik usunięcia rekordu " : "pole " + u->pole + " ";
            int ile = 0;
            for (const U& b : n->aBledy)
                if (b.opis.rfind(poczatek, 0) == 0) {
                    ++ile;
                    EXPECT_EQ(b.stan, "Nie poprawiono");
                    EXPECT_NE(b.opis.find(pole), std::string::npos) << b.opis;
                }
            EXPECT_EQ(ile, 1) << poczatek;
        }
        for (const U& b : n->aBledy)
            EXPECT_EQ(b.stan, "Nie poprawiono") << b.opis;
        if (HasFailure()) break; // one damaged root tells the fault
    }
}

// While a run asks it, the table layer itself refuses a table whose file or memo file is a
// symbolic link (a link made after the run looked at the folder), naming it; under the data root
// it refuses one outside a run as well.
TEST_F(NaprawianieTest, TheTableLayerRefusesALinkWhileARunAsksIt)
{
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    for (const char* rozszerzenie : {".DBF", ".DBT"}) {
        SCOPED_TRACE(rozszerzenie);
        const fs::path plik = tabela(2024, "OBROTYT").string() + rozszerzenie;
        const fs::path cel = testy::zamienNaDowiazanie(plik, program / "obce");
        const fs::path dbf = tabela(2024, "OBROTYT").string() + ".DBF";
        {
            TabelaDbf::BezDowiazan bezDowiazan;
            std::string blad;
            try {
                TabelaDbf::otworz(dbf, TrybOtwarcia::Wspolny);
            } catch (const BladWykonania& b) {
                blad = b.tekst();
            }
            EXPECT_EQ(blad, "Plik \"" + plik.string() + "\" jest dowiązaniem symbolicznym: tabela nie zostanie otwarta.");
        }
        // Outside a run too: a link under the data root is never opened, and it is named.
        std::string poza;
        try {
            TabelaDbf::otworz(dbf, TrybOtwarcia::Wspolny);
        } catch (const BladWykonania& b) {
            poza = b.tekst();
        }
        EXPECT_NE(poza.find("\"" + plik.string() + "\" jest dowiązaniem symbolicznym"), std::string::npos) << poza;
        TabelaDbf::zamknijNieuzywane();
        fs::remove(plik);
        fs::rename(cel, plik);
    }
}

// A table of a month folder that is a symbolic link is listed and never opened: its count is
// neither looked at nor set, the target keeps every byte.
TEST_F(NaprawianieTest, ATableOfAMonthFolderThatIsALinkIsListedAndNotOpened)
{
    fs::create_directories(korzen / "2024" / "ST-03");
    const fs::path t = korzen / "2024" / "ST-03" / "SRODKI";
    ASSERT_TRUE(XDLCREATE(t.string(), "SRODKI"));
    dopiszWiersze(t, "SRODKI", {{{"ROK", 2024}}, {{"ROK", 2024}}});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = t.string() + ".DBF";
    const fs::path cel = testy::zamienNaDowiazanie(plik, program / "obce");
    std::string b = testy::czytajPlik(cel);
    b.resize(b.size() - 10); // cut short: a repair that opened it would set its count
    testy::zapiszPlik(cel, b);
    testy::SkryptowanyRozmowca r;
    const auto n = napraw();
    EXPECT_EQ(n->aBledy, (std::vector<U>{{"Nie poprawiono", "Nie sprawdzono liczby rekordów pliku \"" + plik.string() +
                                                              "\": plik \"" + plik.string() +
                                                              "\" jest dowiązaniem symbolicznym do \"" + cel.string() +
                                                              "\"."}}));
    EXPECT_EQ(testy::czytajPlik(cel), b);
    EXPECT_EQ(std::distance(fs::directory_iterator(program / "obce"), fs::directory_iterator()), 1);
}

// A table file whose fields are not the program's (a price with one decimal place less): every
// number would read ten times what was written. The repair names the field and the table and
// runs no pass that reads it.
TEST_F(NaprawianieTest, ATableWhoseFieldsAreNotTheProgramsIsNamedAndLeft)
{
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 1}, {"WARTOSC_F", 1}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 2}, {"CENA", 10}})});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
    std::string b = testy::czytajPlik(plik);
    const std::size_t pole = b.find(std::string("CENA\0", 5), 32);
    ASSERT_NE(pole, std::string::npos);
    ASSERT_EQ(b[pole + 11], 'N');
    const int miejsca = b[pole + 17];
    ASSERT_GT(miejsca, 0);
    b[pole + 17] = static_cast<char>(miejsca - 1);
    testy::zapiszPlik(plik, b);
    for (const auto& e : fs::directory_iterator(korzen / "2024"))
        if (wielkieLitery(e.path().extension().string()) == ".NTX") fs::remove(e.path());
    const std::string naglowkiPrzed = testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF");
    testy::SkryptowanyRozmowca r;
    const auto n = napraw();
    ASSERT_FALSE(n->aBledy.empty());
    EXPECT_EQ(n->aBledy[0].stan, "Nie poprawiono");
    EXPECT_EQ(n->aBledy[0].opis.rfind("Plik tabeli \"" + plik.string() + "\" ma pola inne niż tabela OBROTYT programu: "
                                      "pole CENA ma układ N,",
                                      0),
              0u)
        << n->aBledy[0].opis;
    for (const U& u : n->aBledy)
        EXPECT_EQ(u.stan, "Nie poprawiono") << u.opis;
    EXPECT_EQ(testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF"), naglowkiPrzed) << "the totals";
    EXPECT_EQ(testy::czytajPlik(plik), b);
}

// A table file whose header's code-page byte names a page the program reads no table of its in
// (the items' texts, written in 852, would read as other letters): the repair names the file, the
// table and the byte and runs no pass that reads it; the totals its headers would get from the
// items stay. 852's other bytes and the system's 1250 read as before: the pass finds the header's
// totals to mend.
TEST_F(NaprawianieTest, ATableWhoseCodePageIsNotTheProgramsIsNamedAndLeft)
{
    struct Przypadek {
        unsigned char bajt;
        bool odrzucona;
    };
    for (const Przypadek& c : {Przypadek{0x03, true}, Przypadek{0x69, true}, Przypadek{0x7F, true},
                               Przypadek{0x00, false}, Przypadek{0x87, false}, Przypadek{0xC8, false}}) {
        SCOPED_TRACE(static_cast<int>(c.bajt));
        for (const char* t : {"OBROTYD", "OBROTYT"})
            usunTabele(2024, t);
        const fs::path plik = przyjecieZBlednaWartoscia();
        std::string b = testy::czytajPlik(plik);
        b[29] = static_cast<char>(c.bajt);
        testy::zapiszPlik(plik, b);
        const std::string naglowkiPrzed = testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF");
        testy::SkryptowanyRozmowca r; // nothing asked
        const auto n = napraw();
        if (c.odrzucona) {
            char bajt[8];
            std::snprintf(bajt, sizeof bajt, "0x%02X", c.bajt);
            ASSERT_FALSE(n->aBledy.empty());
            EXPECT_EQ(n->aBledy[0],
                      (U{"Nie poprawiono", "Plik tabeli \"" + plik.string() +
                                               "\" (tabela OBROTYT programu) ma w nagłówku bajt strony kodowej " + bajt +
                                               " zamiast 0x64 (strony kodowej 852, w której program zapisuje tabele): "
                                               "jej teksty czytane byłyby jako inne litery, niż zapisano. Tabeli ani jej "
                                               "tekstów nie sprawdzono ani nie poprawiono."}));
            for (const U& u : n->aBledy)
                EXPECT_EQ(u.stan, "Nie poprawiono") << u.opis;
            PULAZBIOROW().zamknijWszystkie();
            TabelaDbf::zamknijNieuzywane();
            EXPECT_EQ(testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF"), naglowkiPrzed) << "the totals";
        } else {
            EXPECT_TRUE(std::any_of(n->aBledy.begin(), n->aBledy.end(), [](const U& u) {
                return u.stan == "Poprawiono" && u.opis.rfind("Poprawiono wartość netto dokumentu PZ 1/02/2024", 0) == 0;
            })) << ::testing::PrintToString(n->aBledy);
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        EXPECT_EQ(testy::czytajPlik(plik), b) << "the items";
    }
}

// A table whose file is a symbolic link to a file outside the data root (the documents' headers,
// their items, the goods): the repair names the link and its target and never opens the table,
// nor computes from it: the target keeps every byte and no file is made beside the link or the
// target; a document whose totals it would otherwise put right from its items keeps them while
// its headers or items are the link (the goods are not read for them).
TEST_F(NaprawianieTest, ATableThatIsALinkIsNamedAndNeverOpened)
{
    for (const char* link : {"OBROTYD", "OBROTYT", "TOWAR"}) {
        SCOPED_TRACE(link);
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            usunTabele(2024, t);
        dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                      {naglowek(2024, "PZ ", 2, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 1}, {"WARTOSC_F", 1}})});
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 2}, {"CENA", 10}})});
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 5}}});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path obcy = program / "obce";
        const fs::path plik = tabela(2024, link).string() + ".DBF", cel = testy::zamienNaDowiazanie(plik, obcy);
        const std::string celPrzed = testy::czytajPlik(cel);
        std::set<fs::path> przed;
        for (const auto& e : fs::directory_iterator(korzen / "2024"))
            przed.insert(e.path());
        const bool dokumenty = link != std::string("TOWAR");
        const std::string naglowkiPrzed =
            link == std::string("OBROTYT") ? testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF") : "";

        testy::SkryptowanyRozmowca r; // nothing asked
        const auto n = napraw();
        ASSERT_FALSE(n->aBledy.empty());
        EXPECT_EQ(n->aBledy[0], (U{"Nie poprawiono", "Tabela " + std::string(link) + " roku 2024: plik \"" +
                                                         plik.string() + "\" jest dowiązaniem symbolicznym do \"" +
                                                         cel.string() +
                                                         "\". Tabeli nie sprawdzono ani nie poprawiono."}));
        if (dokumenty) {
            for (const U& u : n->aBledy)
                EXPECT_EQ(u.stan, "Nie poprawiono") << u.opis;
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        EXPECT_EQ(testy::czytajPlik(cel), celPrzed) << "the target";
        EXPECT_EQ(std::distance(fs::directory_iterator(obcy), fs::directory_iterator()), 1) << "a file beside the target";
        for (const auto& e : fs::directory_iterator(korzen / "2024")) {
            if (wielkieLitery(e.path().stem().string()).rfind(link, 0) == 0) {
                EXPECT_TRUE(przed.count(e.path())) << e.path() << " made beside the link";
            }
        }
        if (!naglowkiPrzed.empty()) {
            EXPECT_EQ(testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF"), naglowkiPrzed) << "the totals";
        }
        fs::remove(plik);
        fs::rename(cel, plik);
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
    EXPECT_EQ(n->aBledy[0],
              (U{"Poprawiono",
                 "Plik tabeli OBROTYT roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów w "
                 "nagłówku: 5, pełnych rekordów w pliku: 4). Bajty niepełnego rekordu zachowano w pliku \"" +
                     reszta.string() +
                     "\". Usunięto je z pliku tabeli. Poprawiono liczbę rekordów w nagłówku, było 5, jest 4." +
                     kNastepnaNaprawa}));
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

// Bytes past the records the header counts are no records: every read leaves them out and the
// next append keeps them beside the table and cuts them, and so does the repair. Two whole
// records past the count (read first, the user told once), and a garbage record with a copy of
// a document's item: listed once, kept whole in one file beside the table and cut from it; the
// count, the document's totals and every record stay; nothing is found in the garbage; no later
// open or repair finds anything. Records that an append of this program stopped half-way wrote
// past the count (its change stamp odd) are taken in, as every open of the table does.
TEST_F(NaprawianieTest, BytesPastTheHeadersCountAreKeptBesideTheTableAndCutNeverTakenIn)
{
    struct Przypadek {
        const char* opis;
        int pozycji;     // the items the header counts
        int zaPozycjami; // items of other documents written past them
        bool kopia;      // then a copy of the first item
        bool smieci;     // then a garbage record
        bool przerwane;  // an append stopped half-way (odd change stamp)
    };
    const Przypadek przypadki[] = {
        {"two whole records past the count", 5, 2, false, false, false},
        {"a copy of the first item and a garbage record", 2, 0, true, true, false},
        {"an append stopped half-way", 5, 2, false, false, true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        usunTabele(2024, "OBROTYD");
        usunTabele(2024, "OBROTYT");
        // Gross prices: the totals are computed from the items at every run.
        dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                      {naglowek(2024, "PZ ", 1, 1, {{"CENA_BRT", true}, {"WARTOSC_D", 16.5}, {"WARTOSC_F", 16.5}})});
        std::vector<Wiersz> pozycje{pozycja(2024, "PZ ", 1, 1, {{"CENA", 10}}),
                                    pozycja(2024, "PZ ", 1, 1, {{"CENA", 6.5}})};
        for (int n = 3; n <= c.pozycji + c.zaPozycjami; ++n)
            pozycje.push_back(pozycja(2024, "PZ ", 2, n));
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", pozycje);
        if (c.kopia) dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 1, 1, {{"CENA", 10}})});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
        std::string bajty = testy::czytajPlik(plik);
        const std::size_t dlugosc =
            (static_cast<unsigned char>(bajty[10]) | (static_cast<unsigned char>(bajty[11]) << 8));
        const std::size_t naglowekPliku =
            static_cast<unsigned char>(bajty[8]) | (static_cast<unsigned char>(bajty[9]) << 8);
        const int wszystkie = static_cast<int>((bajty.size() - naglowekPliku) / dlugosc);
        if (c.smieci) bajty.insert(naglowekPliku + wszystkie * dlugosc, std::string(dlugosc, 'q'));
        bajty[4] = static_cast<char>(c.pozycji);
        testy::zapiszPlik(plik, bajty);
        const int wPliku = wszystkie + (c.smieci ? 1 : 0);
        if (c.przerwane) { // the change counter in the header's bytes 16 to 23, odd
            bajty.replace(16, 8, std::string("\x03\0\0\0\0\0\0\0", 8));
            testy::zapiszPlik(plik, bajty);
        }
        const fs::path reszta = plik.string() + ".reszta-" + std::to_string(c.pozycji + 1);
        const std::string opis = "Plik tabeli OBROTYT roku 2024 jest dłuższy, niż podaje jego nagłówek (liczba "
                                 "rekordów w nagłówku: " +
                                 std::to_string(c.pozycji) + ", pełnych rekordów w pliku: " + std::to_string(wPliku) +
                                 "). Bajty za ostatnim rekordem podanym w nagłówku zachowano w pliku \"" +
                                 reszta.string() + "\".";
        if (!c.przerwane) {
            testy::SkryptowanyRozmowca r;
            r.oczekujPowiadomienia(opis + " Plik tabeli pozostaje bez zmian do naprawy bazy danych (Administracja, "
                                          "Naprawa bazy danych) albo do najbliższego dopisania rekordu, które usunie "
                                          "te bajty z pliku tabeli.");
            EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), static_cast<std::size_t>(c.pozycji));
        }
        testy::SkryptowanyRozmowca r; // the repair lists, tells nothing
        const auto n = napraw();
        if (c.przerwane) {
            EXPECT_EQ(n->aBledy, std::vector<U>{});
            EXPECT_FALSE(fs::exists(reszta));
            EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), static_cast<std::size_t>(wPliku));
            continue;
        }
        EXPECT_EQ(n->aBledy,
                  (std::vector<U>{{"Poprawiono", opis + " Usunięto je z pliku tabeli." + kNastepnaNaprawa}}));
        EXPECT_EQ(testy::czytajPlik(reszta),
                  bajty.substr(naglowekPliku + c.pozycji * dlugosc, (wPliku - c.pozycji) * dlugosc));
        const std::string po = testy::czytajPlik(plik);
        EXPECT_EQ(static_cast<unsigned char>(po[4]), c.pozycji);
        EXPECT_EQ(po.substr(naglowekPliku), bajty.substr(naglowekPliku, c.pozycji * dlugosc) + '\x1a')
            << "the records the header counts, unchanged, and the end-of-file byte";
        EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), static_cast<std::size_t>(c.pozycji));
        EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D", "WARTOSC_F"}),
                  (std::vector<std::vector<Wartosc>>{{Wartosc(16.5), Wartosc(16.5)}}));
        EXPECT_EQ(napraw()->aBledy, std::vector<U>{}) << "settled once";
    }
}

// A header's count lowered below the records the file holds: the run settles the table (the
// records past the count kept beside it and cut) and names it, but computes nothing from the
// items it has just cut away: no header is offered for deletion or deleted for want of items,
// no total or production value is recomputed, no stock compared. The next run works on the
// settled table.
TEST_F(NaprawianieTest, TableWhoseCountTheRunSettledIsNeitherDeletedFromNorComputedFrom)
{
    for (const int liczba : {0, 9, 11}) {
        SCOPED_TRACE(liczba);
        for (const char* t : {"OBROTYD", "OBROTYT", "TOWAR"})
            usunTabele(2024, t);
        std::vector<Wiersz> naglowki, pozycje;
        for (int n = 1; n <= 6; ++n) {
            const std::string symbol = n == 6 ? "PR " : "PZ ";
            naglowki.push_back(naglowek(2024, symbol, 2, n, {{"CENA_BRT", true}, {"WARTOSC_D", 16.5}, {"WARTOSC_F", 16.5}}));
            pozycje.push_back(pozycja(2024, symbol, 2, n, {{"CENA", 10}, {"ILOSC_RZ", 1}, {"CENA_RZ", 10}}));
            pozycje.push_back(pozycja(2024, symbol, 2, n, {{"CENA", 6.5}, {"ILOSC_RZ", -1}, {"CENA_RZ", 10}}));
        }
        dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD", naglowki);
        dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", pozycje);
        dopiszWiersze(tabela(2024, "TOWAR"), "TOWAR", {{{"MAGAZYN", "M1"}, {"INDEX", "T1"}, {"TOWAR", true}, {"STAN", 12}}});
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
        std::string bajty = testy::czytajPlik(plik);
        bajty[4] = static_cast<char>(liczba);
        testy::zapiszPlik(plik, bajty);
        const std::string naglowkiPrzed = testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF");

        testy::SkryptowanyRozmowca r; // no question: nothing is offered for deletion
        const auto n = napraw();
        ASSERT_EQ(n->aBledy.size(), 1u) << n->aBledy.back().opis;
        EXPECT_EQ(n->aBledy[0].stan, "Poprawiono");
        EXPECT_NE(n->aBledy[0].opis.find("Plik tabeli OBROTYT roku 2024 jest dłuższy"), std::string::npos);
        EXPECT_NE(n->aBledy[0].opis.find(kNastepnaNaprawa), std::string::npos)
            << n->aBledy[0].opis;
        EXPECT_EQ(testy::czytajPlik(tabela(2024, "OBROTYD").string() + ".DBF"), naglowkiPrzed)
            << "no header deleted or rewritten";
        EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"NUMER"}).size(), static_cast<std::size_t>(liczba));
    }
}

// The month folders of a year hold copies of its fixed-asset tables: a cut one is found and
// its count set like any table of the year; one that cannot be opened (here without its memo
// file) is listed, not passed over.
TEST_F(NaprawianieTest, TablesOfAMonthFolderAreCheckedAndOneThatDoesNotOpenIsListed)
{
    fs::create_directories(korzen / "2024" / "ST-03");
    const fs::path t = korzen / "2024" / "ST-03" / "SRODKI";
    ASSERT_TRUE(XDLCREATE(t.string(), "SRODKI"));
    dopiszWiersze(t, "SRODKI", {{{"ROK", 2024}}, {{"ROK", 2024}}, {{"ROK", 2024}}});
    const fs::path bezMemo = korzen / "2024" / "ST-03" / "OBROTYT";
    dopiszWiersze(bezMemo, "OBROTYT", {pozycja(2024, "PZ ", 2, 1)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    for (const auto& e : fs::directory_iterator(bezMemo.parent_path()))
        if (wielkieLitery(e.path().filename().string()) != "OBROTYT.DBF" &&
            wielkieLitery(e.path().stem().string()) == "OBROTYT")
            fs::remove(e.path());
    std::string blad;
    try {
        TabelaDbf::otworz(bezMemo.string() + ".DBF", TrybOtwarcia::Wspolny);
    } catch (const BladWykonania& b) {
        blad = b.tekst();
    }
    ASSERT_FALSE(blad.empty()) << "the table opens without its memo file";
    const fs::path plik = t.string() + ".DBF";
    std::string bajty = testy::czytajPlik(plik);
    bajty.resize(bajty.size() - 10);
    testy::zapiszPlik(plik, bajty);

    testy::SkryptowanyRozmowca rozmowca;
    const auto n = napraw();
    EXPECT_EQ(n->aBledy,
              (std::vector<U>{
                  {"Nie poprawiono", "Nie sprawdzono liczby rekordów pliku \"" + bezMemo.string() + ".DBF\": " + blad},
                  {"Poprawiono", "Plik tabeli SRODKI roku 2024 jest krótszy, niż podaje jego nagłówek (liczba rekordów "
                                 "w nagłówku: 3, pełnych rekordów w pliku: 2). Bajty niepełnego rekordu zachowano w "
                                 "pliku \"" +
                                     plik.string() +
                                     ".reszta-3\". Usunięto je z pliku tabeli. Poprawiono liczbę rekordów w "
                                     "nagłówku, było 3, jest 2."}}));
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

// A user who may only read the data (files 0444, folders 0555), and one who may write the files
// but not the year folders that the journal beside each table, the file beside a cut table and
// the rename of a counterparty in the years' documents need (run as root, the repair runs as
// "nobody" in a child process), gets every finding the repair would have mended, each "Nie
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
    for (const auto& e : fs::recursive_directory_iterator(korzen))
        if (e.is_regular_file()) przed[e.path()] = testy::czytajPlik(e.path());
    const auto p = [](int tryb) { return static_cast<fs::perms>(tryb); };
    struct Przypadek {
        const char* opis;
        fs::perms pliki, foldery, folderyLat;
        // The table layer tells, as at any open, that the bytes of the cut table cannot be kept
        // beside it (the file it may write, not the folder).
        bool bezReszty;
    };
    const Przypadek przypadki[] = {
        {"files and folders read-only", p(0444), p(0555), p(0555), false},
        {"year folders read-only, every file and other folder writable", p(0666), p(0777), p(0555), true},
    };
    // Back to the modes the fixture made them with.
    const auto przywrocPrawa = [&] {
        for (const auto& e : fs::recursive_directory_iterator(program))
            fs::permissions(e.path(), e.is_directory() ? p(0755) : p(0644));
        fs::permissions(program, p(0700));
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        for (const auto& e : fs::recursive_directory_iterator(program)) {
            const bool rok = e.path().parent_path() == korzen && e.path().filename() != "Tabele";
            if (e.is_directory())
                fs::permissions(e.path(), rok ? c.folderyLat : c.foldery);
            else if (e.path().string().find("/Dane/") != std::string::npos)
                fs::permissions(e.path(), c.pliki);
        }
        fs::permissions(program, c.foldery);

        // Root writes every file: the repair runs as a user the modes apply to.
        const std::string wynik = testy::wDzieckuJakoNikt([] {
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
            Naprawianie n;
            n.przebiegi();
            ustawRozmowce(nullptr);
            for (const auto& u : n.aBledy)
                wynik += u.stan + "|" + u.opis + "\n";
            return wynik;
        });
        przywrocPrawa();

        const std::string b = " Nie poprawiono: brak uprawnień do zapisu.";
        const std::string d = " z dnia " + data();
        // WPISY of 2023 has no index files: a user who may only read reads it all the same, its rows
        // ordered in memory, told once.
        const std::string oczekiwane =
            (c.bezReszty
                 ? "komunikat: Plik tabeli OBROTYT roku 2023 jest krótszy, niż podaje jego nagłówek (liczba "
                   "rekordów w nagłówku: 3, pełnych rekordów w pliku: 2). Bajty niepełnego rekordu nie zostały "
                   "zachowane: nie można utworzyć pliku \"" +
                       cieta.string() +
                       ".reszta-3\" (brak uprawnień do pliku lub folderu). Plik tabeli pozostaje bez zmian i do "
                       "czasu ich zachowania nie można do niej dopisać rekordu.\n"
                 : std::string()) +
            std::string(
                "komunikat: Pliki indeksów tabeli WPISY nie są zgodne z tabelą, a ten program może ją tylko "
                "czytać: wiersze są porządkowane w pamięci programu. Pliki indeksów odbuduje najbliższe otwarcie "
                "tabeli przez program, który może ją zapisywać.\n") +
            "Nie poprawiono|Plik tabeli OBROTYT roku 2023 jest krótszy, niż podaje jego nagłówek (liczba rekordów w "
            "nagłówku: 3, pełnych rekordów w pliku: 2)." +
            b + "\n" + "Nie poprawiono|Nieprawidłowy miesiąc księgowania w dokumencie D1" + d + ". Sprawdź dokument." +
            b + "\n" + "Nie poprawiono|Brak identyfikatora w dokumencie D2" + d + "." + b + "\n" +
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
                              {"Poprawiono", "Poprawiono dane kontrahenta KOT, było \" KOT\", jest \"KOT\""},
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
    TabelaDbf::zamknijNieuzywane();
    {
        // A garbage record past the items the header counts: kept beside the table and cut.
        const fs::path plik = tabela(2024, "OBROTYT").string() + ".DBF";
        std::string b = testy::czytajPlik(plik);
        const std::size_t dlugosc = static_cast<unsigned char>(b[10]) | (static_cast<unsigned char>(b[11]) << 8);
        b.insert(b.size() - 1, std::string(dlugosc, 'q'));
        testy::zapiszPlik(plik, b);
    }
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
        EXPECT_LE(t.size(), 2u) << "the garbage is never a record";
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


// A header dated outside its table's year is not sound: its date is never copied into an item
// without one, its totals are not computed, and the header is named; an item dated outside its
// year is named and its document left the same way.
TEST_F(NaprawianieTest, ADateOutsideTheTablesYearIsNeverCopied)
{
    struct Przypadek {
        Data data;
        const char* tekst;
    };
    const Przypadek przypadki[] = {
        {Data(2023, 12, 31), "31-12-2023"},
        {Data(2025, 1, 1), "01-01-2025"},
        {Data(1900, 1, 1), "01-01-1900"},
        {Data(2999, 12, 31), "31-12-2999"},
    };
    for (const auto& c : przypadki) {
        for (const bool wNaglowku : {true, false}) {
            SCOPED_TRACE(std::string(c.tekst) + (wNaglowku ? " in the header" : " in the item"));
            PULAZBIOROW().zamknijWszystkie();
            for (const char* t : {"OBROTYD", "OBROTYT"}) {
                fs::remove(tabela(2024, t).string() + ".DBF");
                XDLCREATE(tabela(2024, t).string(), t);
            }
            const std::string usterka =
                "pole DATA_DOK zawiera " + std::string(c.tekst) + ", datę spoza roku tabeli 2024";
            dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                          {naglowek(2024, "PZ ", 1, 5,
                                    {{"DATA_DOK", wNaglowku ? c.data : Data(2024, 1, 5)}, {"WARTOSC_D", 1},
                                     {"WARTOSC_F", 1}})});
            dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                          {pozycja(2024, "PZ ", 1, 5, {{"DATA_DOK", wNaglowku ? Data() : c.data}})});
            const auto n = napraw();
            EXPECT_EQ(n->aBledy, (std::vector<U>{wiersz(wNaglowku ? "OBROTYD" : "OBROTYT", 2024, 1, {usterka},
                                                        "PZ 5/01/2024")}));
            EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"DATA_DOK"})[0][0], Wartosc(wNaglowku ? Data() : c.data));
            EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D"})[0][0], Wartosc(1)) << "no total computed";
        }
    }
}

// Two headers holding one document key (one damaged month makes such a pair): nobody can tell
// whose the items are, so neither document's totals are computed from them nor any item's date
// copied; both headers are named once.
TEST_F(NaprawianieTest, TwoHeadersWithOneKeyAreNamedAndTheirTotalsLeft)
{
    dopiszWiersze(tabela(2024, "OBROTYD"), "OBROTYD",
                  {naglowek(2024, "PZ ", 2, 1, {{"WARTOSC_D", 1}, {"WARTOSC_F", 1}}), naglowek(2024, "PZ ", 2, 2),
                   naglowek(2024, "PZ ", 2, 1, {{"DATA_DOK", Data(2024, 2, 9)}, {"WARTOSC_D", 2}, {"WARTOSC_F", 2}})});
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT",
                  {pozycja(2024, "PZ ", 2, 1, {{"ILOSC", 3}, {"CENA", 11.5}, {"DATA_DOK", Data()}}),
                   pozycja(2024, "PZ ", 2, 2, {{"ILOSC", 1}, {"CENA", 4}})});
    const auto n = napraw();
    EXPECT_EQ(n->aBledy,
              (std::vector<U>{
                  {"Nie poprawiono", "Tabela OBROTYD roku 2024, rekordy 1, 3: ten sam klucz dokumentu PZ 1/02/2024 ma "
                                     "2 nagłówki, więc nie wiadomo, do którego należą jego pozycje. Dokumentu nie "
                                     "sprawdzono ani nie poprawiono."},
                  {"Poprawiono", "Poprawiono wartość netto dokumentu PZ 2/02/2024, było (puste), jest 4.00"},
                  {"Poprawiono", "Poprawiono wartość brutto dokumentu PZ 2/02/2024, było (puste), jest 4.00"},
              }));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYD"), {"WARTOSC_D"}),
              (std::vector<std::vector<Wartosc>>{{Wartosc(1)}, {Wartosc(4)}, {Wartosc(2)}}));
    EXPECT_EQ(odczytaj(tabela(2024, "OBROTYT"), {"DATA_DOK"})[0][0], Wartosc(Data())) << "no date copied";
}

// The year's folder a symbolic link to a folder outside the data root: the repair names it and
// writes nothing there (a table cut short keeps its bytes, no journal or rest is made beside it).
TEST_F(NaprawianieTest, AYearFolderThatIsALinkIsNamedAndNothingIsWrittenThere)
{
    dopiszWiersze(tabela(2024, "OBROTYT"), "OBROTYT", {pozycja(2024, "PZ ", 2, 1)});
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const fs::path rok = korzen / "2024";
    const fs::path cel = testy::zamienNaDowiazanie(rok, program / "obce");
    std::string b = testy::czytajPlik(cel / "OBROTYT.DBF");
    b.resize(b.size() - 10); // cut short: a repair that opened it would set its count
    testy::zapiszPlik(cel / "OBROTYT.DBF", b);
    const auto przed = testy::zawartoscFolderu(cel);
    {
        testy::SkryptowanyRozmowca r;
        const auto n = napraw();
        bool nazwany = false;
        for (const U& u : n->aBledy)
            nazwany = nazwany || u.opis.find("\"" + rok.string() + "\" jest dowiązaniem symbolicznym") != std::string::npos;
        EXPECT_TRUE(nazwany);
    }
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    EXPECT_EQ(testy::zawartoscFolderu(cel), przed);
    fs::remove(rok);
    fs::rename(cel, rok);
}

} // namespace

} // namespace testy_naprawianie
