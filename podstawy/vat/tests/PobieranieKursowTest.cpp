// The rate sources against a small HTTP server on 127.0.0.1 with answers in the public
// formats: the national bank's API (JSON and XML) and its table files found through the
// yearly listings, and the European central bank's SDMX data.

#include "OdpowiedziKursow.h"
#include "TabeleWalut.h"

#include "vat/Kursy.h"
#include "vat/KursyEBC.h"
#include "vat/KursyNBP.h"

#include "Komunikaty.h"
#include "OknoOczekiwania.h"
#include "SerwerTestowy.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <QPushButton>
#include <QTimer>

#include <map>
#include <thread>

namespace testy_pobieranie_kursow {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// The result of zTekstu is dereferenced unchecked, so the text must be a decimal number with a
// point. Expected rates are built from text this way so that they are compared as exact decimals
// and not through a binary double.
Dziesietna dPobierania(const char* t)
{
    return *Dziesietna::zTekstu(t);
}

// The 16th of March 2024 is a Saturday, for which LISTING has no line, and the 15th is the Friday
// whose table is number 53. Tests of stepping back ask for the first and expect the second.
const Data SOBOTA_POBIERANIA(2024, 3, 16);
const Data PIATEK_POBIERANIA(2024, 3, 15);

// The options object as far as the source reads it.
class OpcjeKursow : public Obiekt {
public:
    explicit OpcjeKursow(std::string zrodlo) : zrodlo_(std::move(zrodlo)) {}
    std::string nazwaKlasy() const override { return "Opcje"; }
    // The name is compared in upper case, so the caller's spelling does not matter. Any other
    // message gets an empty value instead of an error.
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (UPPER(std::string(metoda)) == "AKTUALIZACJAKURSYZRODLO") return Wartosc(zrodlo_);
        return {};
    }

private:
    // Set once in the constructor: another source means publishing another object, which is what
    // the fixture's zrodlo does.
    std::string zrodlo_;
};

// Every message shown, answered "no".
class Zapis : public Rozmowca {
public:
    // The object receives messages from its construction to its destruction, and the destructor
    // sets the receiver to null rather than to the one before. Keep one alive at a time: a nested
    // one would leave the outer deaf after it ends.
    Zapis() { ustawRozmowce(this); }
    ~Zapis() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        teksty.push_back(k.tekst);
        return {};
    }
    // In the order shown. Tests check for exactly one entry, which proves both that the user was
    // told and that he was not told twice.
    std::vector<std::string> teksty;
};

// One rate in the three notations a test needs. For the forint the API gives 0.010923 for one
// unit, the file 1,0923 for 100 units, and the stored rate is 0.010923 * 100 = 1.0923, since its
// dictionary row says 100.
struct Waluta4 {
    const char* kod;
    const char* mid;         // the API's rate of one unit
    const char* przelicznik; // the table file's units
    const char* kursPliku;   // the table file's rate of those units, decimal comma
    const char* zapisany;    // the stored rate: per the dictionary's multiplier
};
// The order matters: tests take the euro as WALUTY[0] and the forint as WALUTY[2], and plikTabeli
// writes the rows in this order, so the first unit count of 1 in the file belongs to the euro.
const Waluta4 WALUTY[] = {
    {"EUR", "4.3012", "1", "4,3012", "4.3012"},
    {"USD", "3.9512", "1", "3,9512", "3.9512"},
    {"HUF", "0.010923", "100", "1,0923", "1.0923"},
    {"JPY", "0.026543", "100", "2,6543", "2.6543"},
};

// The rate goes in without quotes, so it is a JSON number. The table number and the day are fixed,
// so this body suits a request for the 15th of March 2024 and no other day.
std::string json(const Waluta4& w)
{
    return std::string(R"({"table":"A","currency":"waluta","code":")") + w.kod +
           R"(","rates":[{"no":"053/A/NBP/2024","effectiveDate":"2024-03-15","mid":)" + w.mid + "}]}";
}

// The same content as json gives, under the XML element names. Tests make faulty answers by
// searching this text for "</Mid>", "</Rates>" or the rate, so a change of its spelling must be
// carried over to them.
std::string xmlApi(const Waluta4& w)
{
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?><ExchangeRatesSeries )"
                       R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema"><Table>A</Table><Currency>waluta</Currency>)"
                       "<Code>") +
           w.kod + "</Code><Rates><Rate><No>053/A/NBP/2024</No><EffectiveDate>2024-03-15</EffectiveDate><Mid>" + w.mid +
           "</Mid></Rate></Rates></ExchangeRatesSeries>";
}

// The table file as the bank publishes it: declared ISO-8859-2, names in that code page.
std::string plikTabeli(const std::string& dzien = "2024-03-15")
{
    // The day is a parameter so that a file can be served for other days too; the table number
    // stays 053/A/NBP/2024 whatever the day, which shows in the tests that expect that number for
    // a January table.
    std::string t = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<tabela_kursow typ=\"A\" uid=\"24a053\">"
                    "<numer_tabeli>053/A/NBP/2024</numer_tabeli><data_publikacji>" +
                    dzien + "</data_publikacji>";
    // Each row has the same currency name, so a row can be told from the others just by its code.
    // The byte EA is "ę" in ISO-8859-2 and is not valid UTF-8 before "g"; the escape ends there
    // because "g" is not a hexadecimal digit.
    for (const auto& w : WALUTY)
        t += std::string("<pozycja><nazwa_waluty>forint (W\xEAgry)</nazwa_waluty><przelicznik>") + w.przelicznik +
             "</przelicznik><kod_waluty>" + w.kod + "</kod_waluty><kurs_sredni>" + w.kursPliku +
             "</kurs_sredni></pozycja>";
    return t + "</tabela_kursow>";
}

// Names of eleven characters: the table's letter, a three-digit number, "z" and the day as yymmdd.
// The c, h and a lines share number 053 and the day 240315, so the letter must be compared as well
// as the day to reach a053z240315.
const char* LISTING = "a052z240314\r\nb011z240313\r\nc053z240315\r\nh053z240315\r\na053z240315\r\n";

// Points the bank addresses in the settings at one local server, so a test picks its source
// through zrodlo and its answers through serwer_.odpowiadaj. The tables come from the base
// fixture; KURS starts empty and the dictionary knows the forint and the yen per 100 units.
class PobieranieKursow : public WalutyTestowe {
protected:
    void SetUp() override
    {
        WalutyTestowe::SetUp();
        // This cache belongs to the class and not to an object, so without clearing it a rate read
        // in one test would be answered in the next without a request.
        KursyEBC::wyczyscCache();
        // These rows decide the stored rates: with 100 the yen's 0.026543 for one unit is kept as
        // 2.6543.
        dopisz("WALUTA", {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(100)}},
                          {{"WALUTA", Wartosc("JPY")}, {"PRZELICZ", Wartosc(100)}}});
        dopisz("KURS", {});
        ustaw("Kursy", "AdresApiNBP", serwer_.adres() + "/api-nbp");
        ustaw("Kursy", "AdresPlikowNBP", serwer_.adres() + "/static");
        ustaw("Kursy", "AdresStronyNBP", serwer_.adres() + "/www");
        ustaw("Kursy", "AdresEBC", serwer_.adres() + "/ebc/service/");
        // Kept short because some cases have the server stay silent and must wait until this time
        // runs out.
        ustaw("Kursy", "CzasOczekiwania", "1");
        zrodlo("");
    }
    void TearDown() override
    {
        // The options object is published globally, so it is taken back before the base fixture is
        // torn down; otherwise the next user of the variable would find this test's source.
        ZmiennePubliczne::usun("Opcje");
        KursyEBC::wyczyscCache();
        WalutyTestowe::TearDown();
    }
    void zrodlo(const std::string& adres)
    {
        // A new object takes the place of the one before. Tests that change the source call this
        // before they make the KursyNBP they ask, and a new test should keep that order.
        ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<OpcjeKursow>(adres))));
    }
    // Reads the whole table as pairs of code and rate. The rate is a double, as the table's value
    // gives it, so tests compare it with a double literal or turn it back into a decimal first.
    std::vector<std::pair<std::string, double>> kursy()
    {
        std::vector<std::pair<std::string, double>> w;
        for (const auto& r : wiersze("KURS", {"WALUTA", "KURS"}))
            w.emplace_back(r[0].jakoTekst(), r[1].jakoLiczba());
        return w;
    }
    static void czekajNaWatki(const Kursy& k)
    {
        // A worker may outlive the download that started it, for example after a timeout. The wait
        // is at most 100 * 50 ms = 5 s, then the check fails without ending the test. Without it a
        // late worker could reach the server while the next case is being prepared.
        for (int i = 0; i < 100 && k.pracujaceWatki() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(k.pracujaceWatki(), 0);
    }
    // The file source, whose table quotes the euro (its first position) per `przelicznik` units.
    void plikZPrzelicznikiem(const std::string& przelicznik)
    {
        zrodlo(serwer_.adres() + "/static");
        serwer_.odpowiadaj("/static/dane/kursy/xml/dir2024.txt", {200, LISTING, "text/plain"});
        // The first "<przelicznik>1</przelicznik>" is the euro's; a count of 100 does not match
        // because the closing tag is part of the search. The argument is put in as it stands, so a
        // caller may pass markup too and open further elements inside the row.
        std::string plik = plikTabeli();
        const std::string jeden = "<przelicznik>1</przelicznik>";
        plik.replace(plik.find(jeden), jeden.size(), "<przelicznik>" + przelicznik + "</przelicznik>");
        serwer_.odpowiadaj("/static/dane/kursy/xml/a053z240315.xml", {200, plik, "text/xml"});
    }
    // The file source, whose table has `na` in place of the first `co`.
    void plikZZamiana(const std::string& co, const std::string& na)
    {
        // Called for the source and the listing it sets up. The table it serves is replaced below,
        // since a later answer for the same path takes the place of the earlier one.
        plikZPrzelicznikiem("1");
        std::string plik = plikTabeli();
        // The text searched for must occur in plikTabeli exactly as written. If it did not, find
        // would give npos and replace would throw std::out_of_range, ending the test before any
        // download.
        plik.replace(plik.find(co), co.size(), na);
        serwer_.odpowiadaj("/static/dane/kursy/xml/a053z240315.xml", {200, plik, "text/xml"});
    }
    // One server for the whole test: its answers stay until replaced, and the list of requests
    // keeps growing across the cases of a loop.
    SerwerTestowy serwer_;
};

} // namespace

// Runs the same four currencies through each way of getting them and expects an identical rate,
// table number and day, so a difference in units or number notation between the formats would show
// up.
TEST_F(PobieranieKursow, EverySourceAndFormatStoresTheSameRate)
{
    struct Rodzaj {
        const char* opis;
        std::string zrodlo;
        bool plik;
        bool jsonApi;
    };
    // The third row names an address that is none of the configured ones and is expected to end up
    // at the API. The last one has a slash at its end, which must not keep it from being
    // recognised as the configured site.
    const Rodzaj rodzaje[] = {
        {"API, JSON", serwer_.adres() + "/api-nbp", false, true},
        {"API, XML", serwer_.adres() + "/api-nbp", false, false},
        {"inna opcja: API", "https://gdzie.indziej", false, true},
        {"pliki z serwera plików", serwer_.adres() + "/static", true, false},
        {"pliki ze strony", serwer_.adres() + "/www/", true, false},
    };
    for (const auto& r : rodzaje) {
        zrodlo(r.zrodlo);
        // For the API rows this falls to /static, whose files are then served but not needed. For
        // the file rows the API answers as well, so equal rates alone do not show which source was
        // read; the count of file requests at the end does.
        const std::string baza = r.plik && r.zrodlo.find("/www") != std::string::npos ? "/www" : "/static";
        serwer_.odpowiadaj(baza + "/dane/kursy/xml/dir2024.txt", {200, LISTING, "text/plain"});
        serwer_.odpowiadaj(baza + "/dane/kursy/xml/a053z240315.xml", {200, plikTabeli(), "text/xml"});
        // The code stands in lower case in the request path, while the dictionary and the answers
        // have it in upper case.
        for (const auto& w : WALUTY) {
            serwer_.odpowiadaj(std::string("/api-nbp/api/exchangerates/rates/a/") + LOWER(w.kod) + "/2024-03-15",
                               r.jsonApi ? SerwerTestowy::Odpowiedz{200, json(w), "application/json"}
                                         : SerwerTestowy::Odpowiedz{200, xmlApi(w), "application/xml"});
        }
        // One object for all four currencies, so that the text of a table file can be kept between
        // them; a new one for each source starts with no texts.
        auto nbp = std::make_shared<KursyNBP>();
        for (const auto& w : WALUTY)
            EXPECT_EQ(Kursy::pobierz(w.kod, PIATEK_POBIERANIA, nullptr, 30, nbp),
                      (KursWDniu{dPobierania(w.zapisany), "053/A/NBP/2024", PIATEK_POBIERANIA}))
                << r.opis << " " << w.kod;
        // Keyed by code, so the order of rows does not matter and the size of 4 says that each
        // currency has a row. The doubles are turned back into decimals to be compared exactly.
        std::map<std::string, Dziesietna> zapisane;
        for (const auto& [kod, kurs] : kursy())
            zapisane[kod] = Dziesietna::zLiczby(kurs);
        ASSERT_EQ(zapisane.size(), 4u) << r.opis;
        for (const auto& w : WALUTY)
            EXPECT_EQ(zapisane[w.kod], dPobierania(w.zapisany)) << r.opis << " " << w.kod;
    }
    // The file sources read the listing and the table file once for all four currencies.
    int pliki = 0;
    for (const auto& z : serwer_.zapytania())
        if (z.find("a053z240315.xml") != std::string::npos) ++pliki;
    // Two of the five sources read files and each fetches the table once, which makes 2. Fetching
    // it for each currency would make 8.
    EXPECT_EQ(pliki, 2);
}

TEST_F(PobieranieKursow, ADayWithoutATableStepsBack)
{
    // This 404 for a Saturday means there is no table that day, so the Friday is asked next. The
    // failure cases below expect a message instead when a Friday's request gets a 404 with a plain
    // "Not Found".
    serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/eur/2024-03-16",
                       {404, "404 NotFound - Not Found - Brak danych", "text/plain"});
    serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/eur/2024-03-15", {200, json(WALUTY[0])});
    // The result carries the day of the table found, the Friday, and not the Saturday asked for.
    EXPECT_EQ(Kursy::pobierz("EUR", SOBOTA_POBIERANIA, nullptr, 30, std::make_shared<KursyNBP>()),
              (KursWDniu{dPobierania("4.3012"), "053/A/NBP/2024", PIATEK_POBIERANIA}));

    // Saturday's lines of another table and of twelve characters are not Saturday's table.
    zrodlo(serwer_.adres() + "/static");
    // No file is served for either added line, so taking one of them for the Saturday's table
    // would end in a failed request and not in the expected rate.
    serwer_.odpowiadaj("/static/dane/kursy/xml/dir2024.txt",
                       {200, std::string(LISTING) + "b054z240316\r\na054z2403160\r\n", "text/plain"});
    serwer_.odpowiadaj("/static/dane/kursy/xml/a053z240315.xml", {200, plikTabeli(), "text/xml"});
    EXPECT_EQ(Kursy::pobierz("USD", SOBOTA_POBIERANIA, nullptr, 30, std::make_shared<KursyNBP>()),
              (KursWDniu{dPobierania("3.9512"), "053/A/NBP/2024", PIATEK_POBIERANIA}));
    // One row for each of the two downloads: the euro from the API and the dollar from the file.
    EXPECT_EQ(kursy().size(), 2u);
}

TEST_F(PobieranieKursow, TheYearsFirstTableIsFoundWithOrWithoutAByteOrderMark)
{
    // Had the mark stayed on the first line, the 2nd of January would step back to the last
    // table of the year before.
    zrodlo(serwer_.adres() + "/static");
    // The tables of the year before are really served, so a wrong step back would find a rate
    // instead of failing. The check at the end that dir2023 was not asked for is what catches it.
    serwer_.odpowiadaj("/static/dane/kursy/xml/dir2023.txt", {200, "a251z231228\r\na252z231229\r\n", "text/plain"});
    serwer_.odpowiadaj("/static/dane/kursy/xml/a252z231229.xml", {200, plikTabeli(), "text/xml"});
    serwer_.odpowiadaj("/static/dane/kursy/xml/a001z240102.xml", {200, plikTabeli("2024-01-02"), "text/xml"});
    const Data drugiStycznia(2024, 1, 2);
    // The number is both the flag for the trace and the index of the currency, so the run without
    // a mark asks for the euro and the one with it for the dollar. The rate saved by the first run
    // therefore cannot stand in for the second.
    const std::pair<const char*, std::size_t> listingi[] = {{"", 0}, {"\xEF\xBB\xBF", 1}};
    for (const auto& [znak, i] : listingi) {
        SCOPED_TRACE(i ? "with a mark" : "without");
        serwer_.odpowiadaj("/static/dane/kursy/xml/dir2024.txt",
                           {200, std::string(znak) + "a001z240102\r\na002z240103\r\n", "text/plain"});
        const auto& w = WALUTY[i];
        // A new source object each time, so the changed listing is downloaded and not taken from a
        // text kept earlier. The table number expected is the one inside the file, not the 001 of
        // its name.
        EXPECT_EQ(Kursy::pobierz(w.kod, drugiStycznia, nullptr, 30, std::make_shared<KursyNBP>()),
                  (KursWDniu{dPobierania(w.zapisany), "053/A/NBP/2024", drugiStycznia}));
    }
    for (const auto& z : serwer_.zapytania())
        EXPECT_EQ(z.find("dir2023"), std::string::npos) << z;
}

TEST_F(PobieranieKursow, FailuresAreToldWithTheirReasonAndWriteNothing)
{
    // A case sets up just its own deviation, on top of the state the loop below restores. The
    // reason is compared from its start only, since some messages go on with details such as the
    // address or the system's error text.
    struct Przypadek {
        const char* opis;
        std::function<void()> przygotuj;
        std::string powod; // the start of the reason
    };
    const std::string api = "/api-nbp/api/exchangerates/rates/a/eur/2024-03-15";
    // The order matters for the file cases: answers stay on the server, so the case without a
    // listing has to come before the first one that serves dir2024.txt. The lambdas hold
    // references to locals of this test and run within it.
    const Przypadek przypadki[] = {
        {"nikt nie słucha", [&] { ustaw("Kursy", "AdresApiNBP", "http://127.0.0.1:1"); },
         "Serwis kursów walut nie odpowiada: "},
        {"404",
         [&] {
             serwer_.odpowiadaj(api, {404, "Not Found", "text/plain"});
         },
         "Serwis kursów walut odpowiedział kodem 404."},
        {"śmieci",
         [&] {
             serwer_.odpowiadaj(api, {200, "<html><body>awaria</body></html>", "text/html"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna"},
        {"JSON bez kursów",
         [&] {
             serwer_.odpowiadaj(api, {200, R"({"rates":[]})"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna"},
        {"za wolno", [&] { serwer_.milcz(true); }, "Serwis kursów walut nie odpowiada: "},
        {"brak spisu tabel", [&] { zrodlo(serwer_.adres() + "/static"); },
         "Serwis kursów walut odpowiedział kodem 404."},
        {"spis bez nazw tabel",
         [&] {
             // A page sent with code 200 in place of the listing, even with a byte-order mark,
             // must be told as a bad listing. Read as a list without the day, it would send the
             // search back through the days.
             zrodlo(serwer_.adres() + "/static");
             serwer_.odpowiadaj("/static/dane/kursy/xml/dir2024.txt",
                                {200, "\xEF\xBB\xBF<html><body>Przerwa techniczna</body></html>\r\n", "text/html"});
         },
         "Spis tabel kursów średnich NBP pobrany z adresu "},
        {"kurs za duży dla kolumny",
         [&] {
             // A column N 12,4 is twelve characters wide with the point and four decimals, which
             // leaves 12 - 1 - 4 = 7 digits before the point; 12345678.5 has eight.
             serwer_.odpowiadaj(
                 api,
                 {200,
                  R"({"table":"A","code":"EUR","rates":[{"no":"001/A/NBP/2025","effectiveDate":"2024-03-15","mid":12345678.5}]})"});
         },
         "Kurs 12345678.5 podany przez serwis nie mieści się w polu KURS (N 12,4) tabeli kursów."},
        // The unit count of a table file is a whole number or the file is unreadable: "1e2"
        // read as 1 would save the rate of a hundred units as the rate of one.
        {"przelicznik 1e2", [&] { plikZPrzelicznikiem("1e2"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (przelicznik 1e2)."},
        {"przelicznik 100abc", [&] { plikZPrzelicznikiem("100abc"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (przelicznik 100abc)."},
        {"przelicznik pusty", [&] { plikZPrzelicznikiem(""); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (przelicznik )."},
        {"przelicznik 0", [&] { plikZPrzelicznikiem("0"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (przelicznik 0)."},
        // A field given twice could be read either way: the answer is refused, never the last
        // one taken.
        {"JSON z dwoma kursami",
         [&] {
             // The second value of the pair is far from the first, so whichever of the two a
             // reader took, the result would be a plausible number and not an error; the refusal
             // has to come from noticing the repetition.
             serwer_.odpowiadaj(api, {200, R"({"rates":[{"no":"053/A/NBP/2024","mid":4.2718,"mid":400.0}]})"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole mid powtórzone)."},
        {"JSON z dwoma numerami tabeli",
         [&] {
             serwer_.odpowiadaj(api, {200, R"({"rates":[{"no":"053/A/NBP/2024","no":"054/A/NBP/2024","mid":4.27}]})"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole no powtórzone)."},
        {"JSON z dwoma pozycjami",
         [&] {
             // A request for one day has one position to give. Here each object is well formed in
             // itself, so the array's length has to be checked, and the message names the array's
             // field.
             serwer_.odpowiadaj(api, {200, R"({"rates":[{"no":"053/A/NBP/2024","mid":4.2718},)"
                                           R"({"no":"053/A/NBP/2024","mid":400.0}]})"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole rates powtórzone)."},
        {"JSON z powtórzonym polem rates",
         [&] {
             // The key is repeated one level up. A JSON parser that builds an object commonly
             // keeps one of two equal keys, which would hide the repetition from any check made
             // afterwards.
             serwer_.odpowiadaj(api, {200, R"({"rates":[{"no":"053/A/NBP/2024","mid":4.2718}],)"
                                           R"("rates":[{"no":"053/A/NBP/2024","mid":400.0}]})"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole rates powtórzone)."},
        {"XML z dwoma kursami",
         [&] {
             std::string x = xmlApi(WALUTY[0]);
             // The 6 is the length of "</Mid>". The result is a rate of 4.3012 followed by a
             // second element with 400.0 in the same position.
             x.replace(x.find("</Mid>"), 6, "</Mid><Mid>400.0</Mid>");
             serwer_.odpowiadaj(api, {200, x, "application/xml"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole Mid powtórzone)."},
        {"XML z dwoma pozycjami",
         [&] {
             std::string x = xmlApi(WALUTY[0]);
             // The 8 is the length of "</Rates>"; the second position goes in just before the list
             // closes.
             x.replace(x.find("</Rates>"), 8, "<Rate><No>053/A/NBP/2024</No><Mid>400.0</Mid></Rate></Rates>");
             serwer_.odpowiadaj(api, {200, x, "application/xml"});
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole Rate powtórzone)."},
        {"plik z dwoma kursami euro",
         [&] {
             // The second euro row is put at the very end, after the other currencies, so the
             // repetition is found only if the search goes on past the first matching row.
             plikZZamiana("</tabela_kursow>", "<pozycja><przelicznik>1</przelicznik><kod_waluty>EUR</kod_waluty>"
                                              "<kurs_sredni>400,0</kurs_sredni></pozycja></tabela_kursow>");
         },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (waluta EUR powtórzona)."},
        {"plik z dwoma kursami w pozycji",
         [&] { plikZPrzelicznikiem("1</przelicznik><kurs_sredni>400,0</kurs_sredni><przelicznik>1"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole przelicznik powtórzone)."},
        {"plik z elementem w kursie",
         [&] { plikZZamiana("<kurs_sredni>4,3012</kurs_sredni>", "<kurs_sredni>3,9114<x>1</x></kurs_sredni>"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole kurs_sredni zawiera element zamiast samego tekstu)."},
        {"plik z elementem w kodzie waluty",
         [&] { plikZZamiana("<kod_waluty>EUR</kod_waluty>", "<kod_waluty>E<b/>UR</kod_waluty>"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole kod_waluty zawiera element zamiast samego tekstu)."},
        {"plik z dwoma numerami tabeli",
         [&] { plikZZamiana("<data_publikacji>", "<numer_tabeli>054/A/NBP/2024</numer_tabeli><data_publikacji>"); },
         "Odpowiedź serwisu kursów NBP jest nieczytelna (pole numer_tabeli powtórzone)."},
        // A rate that is no rate at the six places kept is refused with why, never taken as
        // "no rate that day" (which would let the stored rate stand without a word).
        {"kurs 1e-7",
         [&] {
             // At six places 0.0000001 becomes 0.000000. The message shows the number as 1e-07,
             // because JSON hands over a number and not its text, while the file case below is
             // quoted just as the file has it.
             serwer_.odpowiadaj(
                 api,
                 {200,
                  R"({"table":"A","code":"EUR","rates":[{"no":"053/A/NBP/2024","effectiveDate":"2024-03-15","mid":1e-7}]})"});
         },
         "Kurs 1e-07 podany przez serwis po zaokrągleniu do 6 miejsc po przecinku wynosi zero."},
        {"kurs 0",
         [&] {
             serwer_.odpowiadaj(
                 api,
                 {200,
                  R"({"table":"A","code":"EUR","rates":[{"no":"053/A/NBP/2024","effectiveDate":"2024-03-15","mid":0}]})"});
         },
         "Kurs 0 podany przez serwis nie jest dodatni."},
        {"kurs ujemny",
         [&] {
             std::string x = xmlApi(WALUTY[0]);
             // Puts a minus before the rate; the 6 is the length of "4.3012". The message must
             // show the sign, and the positive amount must not be used.
             x.replace(x.find("4.3012"), 6, "-4.3012");
             serwer_.odpowiadaj(api, {200, x, "application/xml"});
         },
         "Kurs -4.3012 podany przez serwis nie jest dodatni."},
        {"kurs w pliku 0,0000001", [&] { plikZZamiana("4,3012", "0,0000001"); },
         "Kurs 0,0000001 podany przez serwis po zaokrągleniu do 6 miejsc po przecinku wynosi zero."},
    };
    for (const auto& p : przypadki) {
        // The source, the API address and the silence are put back before each case, since the one
        // before may have changed them. The answers served are not cleared.
        zrodlo("");
        ustaw("Kursy", "AdresApiNBP", serwer_.adres() + "/api-nbp");
        serwer_.milcz(false);
        p.przygotuj();
        // A new source for each case, so no text kept from the case before can answer in place of
        // the server.
        auto nbp = std::make_shared<KursyNBP>();
        Zapis zapis;
        // A failure gives a rate of 0 and no table number, with the day still the one asked for:
        // the search does not step back as it does on a day without a table.
        EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, nbp), (KursWDniu{0, "", PIATEK_POBIERANIA}))
            << p.opis;
        // Fatal, because the first message is read right after it and an empty list would be read
        // out of bounds.
        ASSERT_EQ(zapis.teksty.size(), 1u) << p.opis;
        const std::string poczatek =
            "Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_POBIERANIA) + "\n" + p.powod;
        EXPECT_EQ(zapis.teksty[0].substr(0, poczatek.size()), poczatek) << p.opis << ": " << zapis.teksty[0];
        EXPECT_TRUE(kursy().empty()) << p.opis;
        czekajNaWatki(*nbp);
    }
    serwer_.milcz(false);
}

// The unit count is a required part of a table file's row: a row without it, or with it only
// in another namespace, is refused with the row named and the saved rate kept; units of 1, 100
// and 10 000 give the same exact rate per the dictionary's 100.
TEST_F(PobieranieKursow, ATableFilesRowWithoutItsUnitIsRefusedAndTheSavedRateKept)
{
    // Must match the forint's row of plikTabeli character for character, since plikZZamiana looks
    // for it there.
    const std::string wiersz =
        "<przelicznik>100</przelicznik><kod_waluty>HUF</kod_waluty><kurs_sredni>1,0923</kurs_sredni>";
    struct Przypadek {
        const char* opis;
        std::string wiersz;
        const char* kurs; // nullptr: refused
    };
    // The accepted rows all lead to the same rate per 100 units: 0,010923 * 100 / 1, 1,0923 * 100
    // / 100 and 109,23 * 100 / 10000 are each 1.0923. The refused rows have rates found nowhere
    // else in the test, so a wrongly saved one could be recognised.
    const Przypadek przypadki[] = {
        {"bez przelicznika", "<kod_waluty>HUF</kod_waluty><kurs_sredni>1,0515</kurs_sredni>", nullptr},
        {"przelicznik w obcej przestrzeni nazw",
         "<x:przelicznik xmlns:x=\"urn:inna\">100</x:przelicznik><kod_waluty>HUF</kod_waluty>"
         "<kurs_sredni>1,0517</kurs_sredni>",
         nullptr},
        {"przelicznik 1", "<przelicznik>1</przelicznik><kod_waluty>HUF</kod_waluty><kurs_sredni>0,010923</kurs_sredni>",
         "1.0923"},
        {"przelicznik 100", wiersz, "1.0923"},
        {"przelicznik 10000",
         "<przelicznik>10000</przelicznik><kod_waluty>HUF</kod_waluty><kurs_sredni>109,23</kurs_sredni>", "1.0923"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Open tables are closed before their files are deleted, as Windows does not normally let
        // an open file be removed.
        KontekstZbioru::zamknijWszystkie();
        const auto plik = sciezkaTabeli("KURS");
        // Files are matched by name without extension and in any letter case, so whatever belongs
        // to KURS beside the table itself goes too.
        for (const auto& e : std::filesystem::directory_iterator(plik.parent_path()))
            if (UPPER(e.path().stem().string()) == "KURS") std::filesystem::remove(e.path());
        // An accepted case starts from an empty table, so the row found later can only come from
        // the download. A refused one starts with a saved 4.2718, so that it can be seen to stay.
        if (p.kurs)
            dopisz("KURS", {});
        else
            dopisz("KURS", {{{"WALUTA", Wartosc("HUF")},
                             {"DATA", Wartosc(PIATEK_POBIERANIA)},
                             {"KURS", Wartosc(4.2718)},
                             {"TABELA", Wartosc("053/A/NBP/2024")}}});
        plikZZamiana(wiersz, p.wiersz);
        auto nbp = std::make_shared<KursyNBP>();
        Zapis zapis;
        const KursWDniu k = Kursy::pobierz("HUF", PIATEK_POBIERANIA, nullptr, 30, nbp);
        if (p.kurs) {
            EXPECT_EQ(k.kurs, dPobierania(p.kurs));
            EXPECT_TRUE(zapis.teksty.empty());
            EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{"HUF", 1.0923}}));
        } else {
            ASSERT_EQ(zapis.teksty.size(), 1u);
            EXPECT_EQ(zapis.teksty[0], "Nie można pobrać kursu walut HUF z dnia " + DTOC(PIATEK_POBIERANIA) +
                                           "\nOdpowiedź serwisu kursów NBP jest nieczytelna (pozycja waluty HUF bez "
                                           "przelicznika).");
            EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{"HUF", 4.2718}}));
        }
        czekajNaWatki(*nbp);
    }
}

// An answer is taken only for the day and the currency asked, and one that gives any field
// twice is refused, in JSON and in XML: the rate saved for that day stays, the user is told why.
TEST_F(PobieranieKursow, AnAnswerAboutAnotherDayOrCurrencyOrWithAFieldTwiceIsRefused)
{
    // The rate saved beforehand differs from the usual 4.3012, so the check after each answer can
    // tell a kept row from a rewritten one.
    dopisz("KURS", {{{"WALUTA", Wartosc("EUR")},
                     {"DATA", Wartosc(PIATEK_POBIERANIA)},
                     {"KURS", Wartosc(4.2718)},
                     {"TABELA", Wartosc("053/A/NBP/2024")}}});
    for (const OdpowiedzKursu& o : obceOdpowiedziKursu()) {
        SCOPED_TRACE(o.opis);
        // The content type follows the text's first character: a brace means JSON, anything else
        // is served as XML.
        serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/eur/2024-03-15",
                           {200, o.tekst, o.tekst[0] == '{' ? "application/json" : "application/xml"});
        auto nbp = std::make_shared<KursyNBP>();
        Zapis zapis;
        // The result is not looked at here; the case is judged by the one message, compared whole,
        // and by the unchanged table.
        Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, nbp);
        ASSERT_EQ(zapis.teksty.size(), 1u);
        EXPECT_EQ(zapis.teksty[0],
                  "Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_POBIERANIA) + "\n" + o.powod);
        EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{"EUR", 4.2718}}));
        czekajNaWatki(*nbp);
    }
}

// A rate element split by a comment or CDATA is read whole, in the API's XML and in the table
// file, and an API answer beginning with a byte-order mark is read in its own format.
TEST_F(PobieranieKursow, ARateElementIsReadWhole)
{
    struct Przypadek {
        std::string opis;
        std::function<void()> przygotuj;
        const char* kurs;
    };
    std::vector<Przypadek> przypadki;
    // Each lambda holds its own copy of the answer, because it runs in the later loop, when the
    // loop variable it was made from is gone.
    for (const OdpowiedzCzytanaCalo& o : odpowiedziCzytaneCalo())
        przypadki.push_back({o.opis,
                             [&, tekst = o.tekst] {
                                 zrodlo("");
                                 // This content type says nothing about the format, so JSON and
                                 // XML must be told apart by the text itself, a byte-order mark at
                                 // its start included.
                                 serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/eur/2024-03-15",
                                                    {200, tekst, "application/octet-stream"});
                             },
                             o.kurs});
    // The parser sees two pieces of text, "3," and "9107", with the comment between them; reading
    // just the first would give 3 instead of 3,9107.
    przypadki.push_back({"plik z komentarzem w kursie",
                         [&] { plikZZamiana("<kurs_sredni>4,3012", "<kurs_sredni>3,<!-- c -->9107"); }, "3.9107"});
    // Here the pieces are "3" and the CDATA section ",9108", so reading the first alone would give
    // a whole, believable rate of 3.
    przypadki.push_back({"plik z kursem w CDATA",
                         [&] { plikZZamiana("<kurs_sredni>4,3012", "<kurs_sredni>3<![CDATA[,9108]]>"); }, "3.9108"});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // a table of no rates for each case: a rate saved by the one before would be answered
        KontekstZbioru::zamknijWszystkie();
        const auto plik = sciezkaTabeli("KURS");
        for (const auto& e : std::filesystem::directory_iterator(plik.parent_path()))
            if (UPPER(e.path().stem().string()) == "KURS") std::filesystem::remove(e.path());
        dopisz("KURS", {});
        ustaw("Kursy", "AdresApiNBP", serwer_.adres() + "/api-nbp");
        p.przygotuj();
        auto nbp = std::make_shared<KursyNBP>();
        Zapis zapis;
        EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, nbp).kurs, dPobierania(p.kurs));
        EXPECT_TRUE(zapis.teksty.empty()) << (zapis.teksty.empty() ? "" : zapis.teksty[0]);
        // The expected decimal is turned into a double, as the table's value is one.
        EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{"EUR", dPobierania(p.kurs).liczba()}}));
        czekajNaWatki(*nbp);
    }
}

TEST_F(PobieranieKursow, ACancelledDownloadWritesNothingAndItsLateAnswerIsDropped)
{
    // With the server silent no answer can arrive before the button is clicked, so each wait ends
    // by the cancelling.
    serwer_.milcz(true);
    ustaw("Kursy", "CzasOczekiwania", "2");
    auto nbp = std::make_shared<KursyNBP>();
    OknoOczekiwania okno("");
    QTimer anuluj;
    QObject::connect(&anuluj, &QTimer::timeout, &okno, [&okno] { okno.przyciskAnuluj()->click(); });
    // The timer repeats every 50 ms, and must: a cancelled day leads to the day before it being
    // asked, which needs a click of its own. The clicks arrive because events are handled while
    // the download is waited for.
    anuluj.start(50);
    // Every day asked is cancelled: no rate, no message, no row.
    Zapis zapis;
    // Eight days are asked, from the 15th back to the 8th of March, and the result carries the
    // next one, the 7th, which is 15 - 8. The window's last text, checked below, is therefore that
    // of the 8th, or 15 - 7.
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, &okno, 30, nbp), (KursWDniu{0, "", PIATEK_POBIERANIA - 8}));
    anuluj.stop();
    EXPECT_TRUE(zapis.teksty.empty());
    EXPECT_TRUE(kursy().empty());
    EXPECT_EQ(okno.opis(), nbp->tekstOczekiwania(PIATEK_POBIERANIA - 7));

    // The next download of the same source gets its own answer, not a cancelled one's.
    serwer_.milcz(false);
    serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/eur/2024-03-15", {200, json(WALUTY[0])});
    // The same source object is used again on purpose: workers of the cancelled days may still be
    // running, and an answer of theirs must not be taken for this one.
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, nbp),
              (KursWDniu{dPobierania("4.3012"), "053/A/NBP/2024", PIATEK_POBIERANIA}));
    // The rows are counted after the workers have ended, so that one written late by a cancelled
    // download would be seen.
    czekajNaWatki(*nbp);
    ASSERT_EQ(kursy().size(), 1u);
}

// An exception leaving a thread's function would end the whole program through std::terminate.
// Here it has to come back to the caller as an ordinary failure, with the exception's text in the
// message.
TEST_F(PobieranieKursow, TheWorkerAnswersAlsoWhenTheRequestThrows)
{
    class Wadliwe : public KursyNBP {
    protected:
        TekstPobrany Url(const std::string&, const Data&, const std::string&) override
        {
            throw std::runtime_error("zepsute");
        }
    };
    Zapis zapis;
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, std::make_shared<Wadliwe>()),
              (KursWDniu{0, "", PIATEK_POBIERANIA}));
    ASSERT_EQ(zapis.teksty.size(), 1u);
    EXPECT_EQ(zapis.teksty[0],
              "Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_POBIERANIA) + "\nBłąd pobierania: zepsute");
}

TEST_F(PobieranieKursow, TheTextCacheKeepsTenTexts)
{
    zrodlo(serwer_.adres() + "/static");
    std::string listing;
    // Eleven tables, with the number equal to the day: a001z240301 to a011z240311. This listing
    // ends its lines with a bare line feed, unlike the others with CR LF, and is expected to be
    // read as well.
    for (int dzien = 1; dzien <= 11; ++dzien) {
        const std::string dd = (dzien < 10 ? "0" : "") + std::to_string(dzien);
        listing += "a0" + dd + "z2403" + dd + "\n";
        serwer_.odpowiadaj("/static/dane/kursy/xml/a0" + dd + "z2403" + dd + ".xml",
                           {200, plikTabeli("2024-03-" + dd), "text/xml"});
    }
    serwer_.odpowiadaj("/static/dane/kursy/xml/dir2024.txt", {200, listing, "text/plain"});
    auto nbp = std::make_shared<KursyNBP>();
    // Ten days give ten kept texts, so the listing is not counted among them. The source is asked
    // directly here, without Kursy between.
    for (int dzien = 1; dzien <= 10; ++dzien)
        EXPECT_EQ(nbp->Pobierz("EUR", Data(2024, 3, dzien), nullptr).rodzaj, OdpowiedzZrodla::Rodzaj::Kurs);
    EXPECT_EQ(nbp->rozmiarCache(), 10u);
    nbp->Pobierz("USD", Data(2024, 3, 10), nullptr); // from the cache
    EXPECT_EQ(nbp->rozmiarCache(), 10u);
    // The eleventh text does not push out the oldest one: the full store is emptied and starts
    // again with this text, hence the size of 1.
    nbp->Pobierz("EUR", Data(2024, 3, 11), nullptr);
    EXPECT_EQ(nbp->rozmiarCache(), 1u);
    // The API keeps no texts.
    zrodlo("");
    serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/eur/2024-03-15", {200, json(WALUTY[0])});
    // Even the same day asked twice leaves nothing behind, as an API answer concerns one currency
    // and one day.
    auto api = std::make_shared<KursyNBP>();
    api->Pobierz("EUR", PIATEK_POBIERANIA, nullptr);
    api->Pobierz("EUR", PIATEK_POBIERANIA, nullptr);
    EXPECT_EQ(api->rozmiarCache(), 0u);
}

TEST_F(PobieranieKursow, EuropeanRatesLookBackWithinTheMonthAndAreCached)
{
    // The answer is registered under the path alone; the period that follows the question mark in
    // the request does not take part in the match.
    serwer_.odpowiadaj(
        "/ebc/service/data/EXR/D.PLN.EUR.SP00.A",
        {200, sdmxSerii("PLN", {{"2024-03-14", "4.2950"}, {"2024-03-15", "4.3013"}}), "application/xml"});
    serwer_.odpowiadaj("/ebc/service/data/EXR/D.USD.EUR.SP00.A", {200, sdmxSerii("USD", {}), "application/xml"});
    auto ebc = std::make_shared<KursyEBC>();
    // The zloty against the euro, asked for a Saturday: Friday's value, as read.
    EXPECT_EQ(Kursy::pobierz("zł", SOBOTA_POBIERANIA, nullptr, 30, ebc),
              (KursWDniu{dPobierania("4.3013"), "", SOBOTA_POBIERANIA}));
    const auto z = serwer_.zapytania();
    ASSERT_EQ(z.size(), 1u);
    // The period runs from the first of the asked day's month to a week after that day: 16 + 7 =
    // 23.
    EXPECT_NE(z[0].find("D.PLN.EUR.SP00.A?startPeriod=2024-03-01&endPeriod=2024-03-23"), std::string::npos);
    // Again: from the class cache, also for another object.
    EXPECT_EQ(std::make_shared<KursyEBC>()->Pobierz("pln", SOBOTA_POBIERANIA, nullptr).kurs, dPobierania("4.3013"));
    EXPECT_EQ(serwer_.zapytania().size(), 1u);
    // A series without observations has no rate: nothing is stored, and no message is shown.
    EXPECT_EQ(ebc->Pobierz("usd", PIATEK_POBIERANIA, nullptr).rodzaj, OdpowiedzZrodla::Rodzaj::BrakKursu);
    // The table is empty even though the złoty's rate was fetched above through Kursy::pobierz:
    // that rate is returned and not written.
    EXPECT_TRUE(kursy().empty());
    // The period never runs past today.
    EXPECT_EQ(KursyEBC::zapytanie("USD", Data::dzis()),
              "data/EXR/D.USD.EUR.SP00.A?startPeriod=" + Data(Data::dzis().rok(), Data::dzis().miesiac(), 1).iso() +
                  "&endPeriod=" + Data::dzis().iso());
}

// A day observed twice, or an observation with two values, could be read either way: the
// European answer is refused with why, nothing cached or stored.
TEST_F(PobieranieKursow, EuropeanAnswersWithARepeatedFieldAreRefused)
{
    struct Przypadek {
        const char* opis;
        std::string tekst;
        std::string powod;
    };
    std::string dwieWartosci = sdmxSerii("USD", {{"2024-03-15", "4.3013"}});
    // A replaced length of 0 makes this an insertion, which puts a second ObsValue into the
    // observation just before its attributes. The text searched for must occur in what sdmxSerii
    // builds, or replace throws.
    dwieWartosci.replace(dwieWartosci.find("<generic:Attributes><generic:Value id=\"OBS"), 0,
                         R"(<generic:ObsValue value="400.0"/>)");
    const Przypadek przypadki[] = {
        {"dzień dwa razy", sdmxSerii("USD", {{"2024-03-15", "4.3013"}, {"2024-03-15", "400.0"}}),
         "Odpowiedź serwisu kursów EBC jest nieczytelna (obserwacja z dnia 2024-03-15 powtórzona)."},
        {"dwie wartości", dwieWartosci, "Odpowiedź serwisu kursów EBC jest nieczytelna (pole ObsValue powtórzone)."},
    };
    for (const auto& p : przypadki) {
        // The cases ask for the same currency and day, so the cache is cleared to make sure that
        // each one's answer is really requested.
        KursyEBC::wyczyscCache();
        serwer_.odpowiadaj("/ebc/service/data/EXR/D.USD.EUR.SP00.A", {200, p.tekst, "application/xml"});
        Zapis zapis;
        EXPECT_EQ(Kursy::pobierz("USD", PIATEK_POBIERANIA, nullptr, 30, std::make_shared<KursyEBC>()),
                  (KursWDniu{0, "", PIATEK_POBIERANIA}))
            << p.opis;
        ASSERT_EQ(zapis.teksty.size(), 1u) << p.opis;
        EXPECT_EQ(zapis.teksty[0],
                  "Nie można pobrać kursu walut USD z dnia " + DTOC(PIATEK_POBIERANIA) + "\n" + p.powod);
        EXPECT_TRUE(kursy().empty());
    }
}

// The table files are read by the same rule as the API: a field given twice under any prefix of
// its namespace, or a table of another day or letter, is refused with why and the saved rate stays.
TEST_F(PobieranieKursow, ATableFileGivingAFieldTwiceOrAboutAnotherDayIsRefused)
{
    dopisz("KURS", {{{"WALUTA", Wartosc("EUR")},
                     {"DATA", Wartosc(PIATEK_POBIERANIA)},
                     {"KURS", Wartosc(4.2718)},
                     {"TABELA", Wartosc("053/A/NBP/2024")}}});
    zrodlo(serwer_.adres() + "/static");
    serwer_.odpowiadaj("/static/dane/kursy/xml/dir2024.txt", {200, LISTING, "text/plain"});
    // The source and the listing are set once above and hold for the whole loop; just the table
    // file changes. A new KursyNBP for each case keeps an earlier file's text from being used.
    for (const OdpowiedzKursu& o : obcePlikiTabeli()) {
        SCOPED_TRACE(o.opis);
        serwer_.odpowiadaj("/static/dane/kursy/xml/a053z240315.xml", {200, o.tekst, "text/xml"});
        auto nbp = std::make_shared<KursyNBP>();
        Zapis zapis;
        EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, nbp), (KursWDniu{0, "", PIATEK_POBIERANIA}));
        ASSERT_EQ(zapis.teksty.size(), 1u);
        EXPECT_EQ(zapis.teksty[0],
                  "Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK_POBIERANIA) + "\n" + o.powod);
        EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{"EUR", 4.2718}}));
        czekajNaWatki(*nbp);
    }
    // The table as published is read, its rate in place of the saved one.
    serwer_.odpowiadaj("/static/dane/kursy/xml/a053z240315.xml", {200, plikTabeliEuro(), "text/xml"});
    Zapis zapis;
    // The saved 4.2718 gives way to 4.3001, which shows that it was the refusals above that kept
    // the row, and not its mere presence.
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK_POBIERANIA, nullptr, 30, std::make_shared<KursyNBP>()),
              (KursWDniu{dPobierania("4.3001"), "053/A/NBP/2024", PIATEK_POBIERANIA}));
    EXPECT_TRUE(zapis.teksty.empty());
}

// A European answer about another series, with an attribute twice or with its value only in a
// foreign namespace is refused with why; nothing is cached, so the next answer is read anew.
TEST_F(PobieranieKursow, AEuropeanAnswerAboutAnotherSeriesOrReadableTwoWaysIsRefused)
{
    for (const OdpowiedzKursu& o : obceOdpowiedziEbc()) {
        SCOPED_TRACE(o.opis);
        KursyEBC::wyczyscCache();
        serwer_.odpowiadaj("/ebc/service/data/EXR/D.USD.EUR.SP00.A", {200, o.tekst, "application/xml"});
        Zapis zapis;
        EXPECT_EQ(Kursy::pobierz("USD", PIATEK_POBIERANIA, nullptr, 30, std::make_shared<KursyEBC>()),
                  (KursWDniu{0, "", PIATEK_POBIERANIA}));
        ASSERT_EQ(zapis.teksty.size(), 1u);
        EXPECT_EQ(zapis.teksty[0],
                  "Nie można pobrać kursu walut USD z dnia " + DTOC(PIATEK_POBIERANIA) + "\n" + o.powod);
        // The cache is deliberately not cleared before this second answer: had the refused one
        // left anything there, 1.0903 would not be read.
        serwer_.odpowiadaj("/ebc/service/data/EXR/D.USD.EUR.SP00.A",
                           {200, sdmxSerii("USD", {{"2024-03-15", "1.0903"}}), "application/xml"});
        EXPECT_EQ(std::make_shared<KursyEBC>()->Pobierz("USD", PIATEK_POBIERANIA, nullptr).kurs, dPobierania("1.0903"));
    }
    // The good answers were asked of the source directly, and Pobierz returns a rate without
    // writing it, so the table must be empty after them too.
    EXPECT_TRUE(kursy().empty());
}

TEST(AdresyKursow, TableOfACurrency)
{
    struct Przypadek {
        const char* kod;
        const char* tabela;
    };
    // Letter case does not matter, and a code that is not recognised, or an empty one, falls to
    // table A.
    const Przypadek przypadki[] = {{"usd", "A"}, {"EUR", "A"}, {"AOA", "B"}, {"vnd", "B"}, {"XYZ", "A"}, {"", "A"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(KursyNBP::tabela(p.kod), p.tabela) << p.kod;
}

TEST_F(PobieranieKursow, RatesInTheApiFormatsReadExactly)
{
    // The API's rate of one unit as JSON writes it, small ones with an exponent.
    dopisz("WALUTA", {{{"WALUTA", Wartosc("IDR")}, {"PRZELICZ", Wartosc(10000)}}});
    serwer_.odpowiadaj(
        "/api-nbp/api/exchangerates/rates/a/idr/2024-03-15",
        {200,
         R"({"table":"A","code":"IDR","rates":[{"no":"053/A/NBP/2024","effectiveDate":"2024-03-15","mid":2.5473e-04}]})"});
    EXPECT_EQ(Kursy::pobierz("IDR", PIATEK_POBIERANIA, nullptr, 30, std::make_shared<KursyNBP>()).kurs,
              dPobierania("2.5473"));
}

// A rate of a currency of 1, 100 and 10 000 units, from the API (which quotes one unit) and from
// a table file (which quotes its own units), fetched before the currency's dictionary row exists
// and after: the row is made with the unit the rate is stored for, the rate is stored exactly, and
// a million units convert to what the bank's rate gives, also once the row is asked for again.
TEST_F(PobieranieKursow, ARateIsStoredForTheUnitItsDictionaryRowGives)
{
    struct Przypadek {
        Waluta4 waluta;
        int jednostka;      // the bank's units, the row's
        const char* milion; // a million units in złoty
    };
    // The amounts follow from rate and unit: 1000000 / 100 * 1.0540 = 10540 and 1000000 / 10000 *
    // 2.5341 = 253.41. A unit wrongly taken as 1 would make the forint's amount a hundred times
    // too large.
    const Przypadek przypadki[] = {
        {{"USD", "3.9512", "1", "3,9512", "3.9512"}, 1, "3951200"},
        {{"HUF", "0.010540", "100", "1,0540", "1.0540"}, 100, "10540"},
        {{"IDR", "0.00025341", "10000", "2,5341", "2.5341"}, 10000, "253.41"},
    };
    // Replaces a table with one holding the given rows. Files whose name merely begins with the
    // table's name are deleted too, and the units remembered by Waluta are dropped, since they may
    // come from the old rows.
    const auto nowaTabela = [&](const char* nazwa, std::vector<WierszTabeli> wiersze) {
        KontekstZbioru::zamknijWszystkie();
        const auto plik = sciezkaTabeli(nazwa);
        for (const auto& e : std::filesystem::directory_iterator(plik.parent_path()))
            if (UPPER(e.path().stem().string()).rfind(nazwa, 0) == 0) std::filesystem::remove(e.path());
        dopisz(nazwa, wiersze);
        Waluta::resetCache();
    };
    // Source, presence of the row and currency make 2 * 2 * 3 = 12 runs, each with fresh tables.
    for (const bool plik : {false, true})
        for (const bool wiersz : {false, true})
            for (const Przypadek& p : przypadki) {
                const Waluta4& w = p.waluta;
                SCOPED_TRACE(std::string(w.kod) + (plik ? ", table file" : ", API") +
                             (wiersz ? ", its row there" : ", no row of it"));
                nowaTabela("WALUTA", wiersz ? std::vector<WierszTabeli>{{{"WALUTA", Wartosc(w.kod)},
                                                                         {"PRZELICZ", Wartosc(p.jednostka)}}}
                                            : std::vector<WierszTabeli>{});
                nowaTabela("KURS", {});
                // A conversion asked before the row exists must not keep the unit it found then.
                EXPECT_EQ(Waluta::przelicznik(w.kod), Dziesietna(wiersz ? p.jednostka : 1));
                if (plik) {
                    // The currency's own row of the table file (the forint's for one it lacks) gives this rate.
                    const auto wiersz = [](const Waluta4& x) {
                        return std::string("<przelicznik>") + x.przelicznik + "</przelicznik><kod_waluty>" + x.kod +
                               "</kod_waluty><kurs_sredni>" + x.kursPliku + "</kurs_sredni>";
                    };
                    // The rupiah has no row in WALUTY, so the forint's is overwritten with it. The
                    // dollar and the forint replace their own rows, the forint's changing from
                    // 1,0923 to 1,0540.
                    const Waluta4* w0 = &WALUTY[2];
                    for (const auto& x : WALUTY)
                        if (std::string(x.kod) == w.kod) w0 = &x;
                    plikZZamiana(wiersz(*w0), wiersz(w));
                } else {
                    zrodlo("");
                    serwer_.odpowiadaj(std::string("/api-nbp/api/exchangerates/rates/a/") + LOWER(w.kod) +
                                           "/2024-03-15",
                                       {200, json(w), "application/json"});
                }
                auto nbp = std::make_shared<KursyNBP>();
                Zapis zapis;
                const KursWDniu k = Kursy::pobierz(w.kod, PIATEK_POBIERANIA, nullptr, 30, nbp);
                EXPECT_TRUE(zapis.teksty.empty()) << (zapis.teksty.empty() ? "" : zapis.teksty[0]);
                EXPECT_EQ(k.kurs, dPobierania(w.zapisany));
                // In the runs without a row the download has to create it. The API's answer names
                // no unit, yet the row must get 100 for the forint and 10000 for the rupiah.
                EXPECT_EQ(Waluta::jednostkaZeSlownika(w.kod), p.jednostka);
                EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{w.kod, k.kurs.liczba()}}));
                EXPECT_EQ(Kursy::przelicz(Dziesietna(1'000'000), k.kurs, w.kod), dPobierania(p.milion));
                // Asking for a row that now exists must not change its unit. The cache is dropped
                // afterwards so that the second conversion reads the unit from the table again.
                Waluta::musiIstniec(w.kod);
                Waluta::resetCache();
                EXPECT_EQ(Kursy::przelicz(Dziesietna(1'000'000), k.kurs, w.kod), dPobierania(p.milion)) << "again";
                czekajNaWatki(*nbp);
            }
}

// A rate whose unit is not known (the dictionary's row gives none) or that needs more places than
// the rate column keeps is refused, naming the currency or the rate, and the saved rate stays.
TEST_F(PobieranieKursow, ARateOfAnUnknownUnitOrTooManyPlacesIsRefused)
{
    struct Przypadek {
        const char* opis;
        std::vector<WierszTabeli> walutaHuf;
        const char* mid;
        const char* powod;
    };
    // In the last two cases 0.0105401 * 100 = 1.05401 has five decimals where the column keeps
    // four. The same number is expected without a dictionary row, so the unit of 100 is applied
    // there as well.
    const Przypadek przypadki[] = {
        {"przelicznik 0",
         {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(0)}}},
         "0.010923",
         "Słownik walut nie podaje, za ile jednostek waluty HUF jest kurs (przelicznik nie jest dodatnią liczbą "
         "całkowitą)."},
        {"przelicznik pusty",
         {{{"WALUTA", Wartosc("HUF")}}},
         "0.010923",
         "Słownik walut nie podaje, za ile jednostek waluty HUF jest kurs (przelicznik nie jest dodatnią liczbą "
         "całkowitą)."},
        {"za wiele miejsc",
         {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(100)}}},
         "0.0105401",
         "Kurs 1.05401 podany przez serwis ma więcej miejsc po przecinku, niż mieści pole KURS (N 12,4) tabeli "
         "kursów; nie zaokrąglono go."},
        {"za wiele miejsc bez wiersza",
         {},
         "0.0105401",
         "Kurs 1.05401 podany przez serwis ma więcej miejsc po przecinku, niż mieści pole KURS (N 12,4) tabeli "
         "kursów; nie zaokrąglono go."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KontekstZbioru::zamknijWszystkie();
        // Both tables are made anew for each case: the dictionary because its row is what varies,
        // the rates so that the saved 4.2718 is there to be kept.
        for (const char* nazwa : {"WALUTA", "KURS"}) {
            const auto plik = sciezkaTabeli(nazwa);
            for (const auto& e : std::filesystem::directory_iterator(plik.parent_path()))
                if (UPPER(e.path().stem().string()).rfind(nazwa, 0) == 0) std::filesystem::remove(e.path());
        }
        dopisz("WALUTA", p.walutaHuf);
        dopisz("KURS", {{{"WALUTA", Wartosc("HUF")},
                         {"DATA", Wartosc(PIATEK_POBIERANIA)},
                         {"KURS", Wartosc(4.2718)},
                         {"TABELA", Wartosc("053/A/NBP/2024")}}});
        Waluta::resetCache();
        zrodlo("");
        // The fields for the table file stay empty because json uses just the code and the rate.
        const Waluta4 huf{"HUF", p.mid, "100", "", ""};
        serwer_.odpowiadaj("/api-nbp/api/exchangerates/rates/a/huf/2024-03-15", {200, json(huf), "application/json"});
        auto nbp = std::make_shared<KursyNBP>();
        Zapis zapis;
        Kursy::pobierz("HUF", PIATEK_POBIERANIA, nullptr, 30, nbp);
        ASSERT_EQ(zapis.teksty.size(), 1u);
        EXPECT_EQ(zapis.teksty[0],
                  "Nie można pobrać kursu walut HUF z dnia " + DTOC(PIATEK_POBIERANIA) + "\n" + p.powod);
        EXPECT_EQ(kursy(), (std::vector<std::pair<std::string, double>>{{"HUF", 4.2718}}));
        czekajNaWatki(*nbp);
    }
}

// The exception for the loopback is what lets the other tests talk to their plain HTTP server.
// Spaces around an address are cut off, and one already given as https is otherwise left as it is.
TEST(AdresyKursow, PlainHttpIsReadAsHttpsExceptOnTheLoopback)
{
    EXPECT_EQ(adresSzyfrowany("http://api.nbp.pl"), "https://api.nbp.pl");
    EXPECT_EQ(adresSzyfrowany(" https://static.nbp.pl "), "https://static.nbp.pl");
    EXPECT_EQ(adresSzyfrowany("http://127.0.0.1:8080/x"), "http://127.0.0.1:8080/x");
}

} // namespace testy_pobieranie_kursow
