// The counterparty data record between rows and windows, and the filling of a document
// row's copy from the register.

#include "KartotekaKontrahentow.h"

#include "parties/KlasyKontrahentow.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <gtest/gtest.h>

namespace testy_dane_kontrahenta {

using jx::BladWykonania;
using jx::FILL;
using jx::Wartosc;
using jx::podstawy::Kontrahent;
using Kartoteka = jx::testy::KartotekaKontrahentow;
using jx::testy::WierszTabeli;

namespace {

using Dane = Kontrahent::DaneKontrahenta;

// A window of another module that holds a counterparty's data.
class OknoTestowe : public jx::Obiekt {
public:
    Wartosc dane = Wartosc(jx::Tablica{"okno", "", "", "", "", "", "", ""});
    int odczyty = 0;
    std::string nazwaKlasy() const override { return "OknoTestowe"; }
    Wartosc wyslij(std::string_view metoda, jx::Argumenty a) override
    {
        if (metoda == "pobierzDaneKontrahenta") {
            ++odczyty;
            return dane;
        }
        if (metoda == "ustawDaneKontrahenta") {
            dane = jx::argument(a, 0);
            return Wartosc();
        }
        return Obiekt::wyslij(metoda, a);
    }
};

std::vector<std::string> tekstyDanych(const Dane& dane)
{
    std::vector<std::string> t;
    for (const Wartosc& w : dane)
        t.push_back(w.jakoTekst());
    return t;
}

std::vector<std::string> przyciete(const Dane& dane)
{
    std::vector<std::string> t;
    for (const Wartosc& w : dane)
        t.push_back(jx::ALLTRIM(w.jakoTekst()));
    return t;
}

// The copy columns of the current row, trimmed, in the record's order.
std::vector<std::string> kopiaWiersza()
{
    return przyciete(Kontrahent::kopiuj());
}

const std::vector<WierszTabeli> kDokumentyKontrahenta = {
    {{"NAZWA_SKR", "ABC"}, {"NAZWA_PEL", "stara"}, {"NIP_KOD", "XX"}, {"NIP", "999"}, {"ID_WEW", "stary"}},
    {{"NAZWA_SKR", "#"}, {"NAZWA_PEL", "stara"}},
    {{"NAZWA_SKR", "NIKT"},
     {"NAZWA_PEL", "stara"},
     {"ADRES", "stary"},
     {"KOD", "00-999"},
     {"MIASTO", "Stare"},
     {"KRAJ", "Stary"},
     {"NIP", "999"}},
    {{"NAZWA_SKR", "BEZNAZWY"}},
};

} // namespace

TEST_F(Kartoteka, TheEmptyRecordAndTheRegistersRecord)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const std::vector<std::string> puste(8, "");
    EXPECT_EQ(tekstyDanych(Kontrahent::pusteDane()), puste);
    const int obszar = otworzNa(dziennik(kDokumentyKontrahenta), 1);
    EXPECT_EQ(tekstyDanych(Kontrahent::kopiujZKartoteki("NIKT")), puste);
    EXPECT_EQ(tekstyDanych(Kontrahent::kopiujZKartoteki("  ")), puste);
    const Dane abc = Kontrahent::kopiujZKartoteki("ABC");
    EXPECT_EQ(jx::SELECT(), obszar);
    // Untrimmed, markers kept, in the record's order.
    EXPECT_EQ(abc[0], Wartosc(FILL("ABC Sp. z o.o.#Oddział#", 250)));
    EXPECT_EQ(przyciete(abc), (std::vector<std::string>{"ABC Sp. z o.o.#Oddział#", "ul. Kartotekowa 1", "00-001",
                                                        "Warszawa", "PL", "1234563218", "Polska", "K-1"}));
    EXPECT_FALSE(Kontrahent::trzymany().has_value());
}

TEST_F(Kartoteka, CopyAndPasteBetweenRowsReproducesTheColumns)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumentyKontrahenta), 4);
    // From the register's row, through a record, onto the document row.
    Dane dane;
    {
        jx::KontekstZbioru klient;
        ASSERT_TRUE(klient.otworz("KLIENT"));
        jx::biezacyObszar().idzDo(2);
        dane = Kontrahent::kopiuj();
    }
    ASSERT_EQ(jx::SELECT(), obszar);
    ASSERT_TRUE(jx::RECLOCK());
    Kontrahent::wklej(dane);
    jx::RECUNLOCK();
    EXPECT_EQ(kopiaWiersza(), (std::vector<std::string>{"Müller &amp;&hash; Söhne &hash;1", "Hauptstraße 5", "10115",
                                                        "Berlin", "DE", "123456789", "Niemcy", ""}));
    // Row to row of the same layout: every value exactly, trailing blanks included.
    jx::biezacyObszar().idzDo(1);
    const Dane pierwszy = Kontrahent::kopiuj();
    jx::biezacyObszar().idzDo(4);
    ASSERT_TRUE(jx::RECLOCK());
    Kontrahent::wklej(pierwszy);
    jx::RECUNLOCK();
    EXPECT_EQ(tekstyDanych(Kontrahent::kopiuj()), tekstyDanych(pierwszy));
}

TEST_F(Kartoteka, ATableWithoutTheInternalIdentifier)
{
    std::vector<jx::PoleTabeli> bezId;
    for (const auto& p : jx::testy::kolumnyKopii())
        if (p.nazwa != "ID_WEW") bezId.push_back(p);
    otworzNa(dziennik(kDokumentyKontrahenta, bezId), 1);
    EXPECT_EQ(Kontrahent::kopiuj()[7], Wartosc(""));
    Dane dane = Kontrahent::pusteDane();
    for (std::size_t i = 0; i < 8; ++i)
        dane[i] = Wartosc("W" + std::to_string(i + 1));
    ASSERT_TRUE(jx::RECLOCK());
    Kontrahent::wklej(dane);
    jx::RECUNLOCK();
    EXPECT_EQ(kopiaWiersza(), (std::vector<std::string>{"W1", "W2", "W3", "W4", "W5", "W6", "W7", ""}));
}

TEST_F(Kartoteka, WindowsTakePartByTheirMessages)
{
    jx::podstawy::zarejestrujKlasyKontrahentow();
    auto okno = std::make_shared<OknoTestowe>();
    otworzNa(dziennik(kDokumentyKontrahenta), 1);
    const Wartosc oknoWartosc(jx::ObiektPtr{okno});
    auto& rejestr = jx::RejestrKlas::instancja();

    const Wartosc zOkna = rejestr.wywolaj("Kontrahent", "kopiuj", std::vector<Wartosc>{oknoWartosc});
    EXPECT_EQ(zOkna, okno->dane); // the window's own array, returned unchanged
    EXPECT_EQ(okno->odczyty, 1);

    const Wartosc zWiersza = rejestr.wywolaj("Kontrahent", "kopiuj");
    ASSERT_EQ(zWiersza.dlugosc(), 8u);
    EXPECT_EQ(jx::ALLTRIM(zWiersza[1].tekst()), "stara");
    rejestr.wywolaj("Kontrahent", "wklej", std::vector<Wartosc>{zWiersza, oknoWartosc});
    EXPECT_EQ(okno->dane, zWiersza);
    // The row is untouched by a paste into a window.
    EXPECT_EQ(kopiaWiersza()[0], "stara");

    // By name a record must be eight values; a row is written only under its lock.
    EXPECT_THROW(rejestr.wywolaj("Kontrahent", "wklej", std::vector<Wartosc>{Wartosc(jx::Tablica{"a"})}),
                 BladWykonania);
    ASSERT_TRUE(jx::RECLOCK());
    rejestr.wywolaj("Kontrahent", "wklej", std::vector<Wartosc>{rejestr.wywolaj("Kontrahent", "pusteDane")});
    jx::RECUNLOCK();
    EXPECT_EQ(kopiaWiersza(), std::vector<std::string>(8, ""));
}

TEST_F(Kartoteka, FillingADocumentRowFromTheRegister)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumentyKontrahenta), 1);
    struct Przypadek {
        std::uint32_t wiersz;
        Kontrahent::Skrot skrot;
        std::optional<bool> nip;
        std::vector<std::string> kopia;
    };
    const Przypadek przypadki[] = {
        // An ordinary counterparty: the NIP columns stay as they were unless asked for.
        {1,
         {},
         {},
         {"ABC Sp. z o.o.#Oddział#", "ul. Kartotekowa 1", "00-001", "Warszawa", "XX", "999", "Polska", "K-1"}},
        {1,
         {},
         true,
         {"ABC Sp. z o.o.#Oddział#", "ul. Kartotekowa 1", "00-001", "Warszawa", "PL", "1234563218", "Polska", "K-1"}},
        // Another counterparty named for the row.
        {4,
         std::string("MUELLER"),
         false,
         {"Müller &amp;&hash; Söhne &hash;1", "Hauptstraße 5", "10115", "Berlin", "", "", "Niemcy", ""}},
        // The one-off counterparty (also the missing one): its NIP by default, but no name or address.
        {2, {}, {}, {"", "", "", "", "CZ", "12345678", "Czechy", "J-1"}},
        // A counterparty the register lacks empties the copy; the NIP columns stay.
        {3, {}, {}, {"", "", "", "", "", "999", "", ""}},
        // The short name stands in for a blank full name.
        {4, {}, {}, {"BEZNAZWY", "ul. Pusta 3", "", "Gdańsk", "", "", "", ""}},
    };
    for (const auto& p : przypadki) {
        jx::biezacyObszar().idzDo(p.wiersz);
        ASSERT_TRUE(jx::RECLOCK());
        Kontrahent::wstawDane(p.skrot, p.nip);
        jx::RECUNLOCK();
        EXPECT_EQ(kopiaWiersza(), p.kopia) << p.wiersz;
        EXPECT_EQ(jx::SELECT(), obszar);
        EXPECT_FALSE(Kontrahent::trzymany().has_value());
    }
}

TEST_F(Kartoteka, AFailedFillReleasesTheCounterpartyAndTheCallersArea)
{
    kartoteka(jx::testy::wierszeKartoteki());
    // A document table without the country column.
    std::vector<jx::PoleTabeli> bezKraju;
    for (const auto& p : jx::testy::kolumnyKopii())
        if (p.nazwa != "KRAJ") bezKraju.push_back(p);
    const int obszar = otworzNa(dziennik(kDokumentyKontrahenta, bezKraju), 1);
    ASSERT_TRUE(jx::RECLOCK());
    EXPECT_THROW(Kontrahent::wstawDane(), BladWykonania);
    jx::RECUNLOCK();
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_FALSE(Kontrahent::trzymany().has_value());
    // The next single lookup finds no query of the failed fill in its way.
    EXPECT_EQ(Kontrahent::miejscowosc(std::string("MUELLER")), "Berlin");
    EXPECT_EQ(jx::SELECT(), obszar);
}

} // namespace testy_dane_kontrahenta
