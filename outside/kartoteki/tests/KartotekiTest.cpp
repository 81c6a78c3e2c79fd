#include "Kartoteki.h"
#include "KlientHttp.h"

#include "UslugaBIR.h"

#include "Diagnostyka.h"
#include "SerwerTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "SztucznyBIR.h"
#include "Tekst.h"
#include "Ustawienia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace testy_kartoteki {

using namespace jx;

namespace {

// The registers pointed at a local server through the settings, in a settings folder of
// the test's own.
class Rejestry {
public:
    explicit Rejestry(double sekund = 2)
    {
        katalog_ = std::filesystem::temp_directory_path() / ("jx-kartoteki-" + std::to_string(::getpid()));
        Ustawienia::ustawKatalog(katalog_.string());
        auto ini = Ustawienia::ini("Ustawienia");
        for (const char* k : {"AdresRegon", "AdresStatusuVAT", "AdresVIES"})
            ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, k, serwer.adres());
        ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrKartoteki::KLUCZ_CZASU, std::to_string(sekund));
    }
    // The user's key of the REGON register: with one the BIR service is asked.
    void kluczRegon(const std::string& klucz)
    {
        Ustawienia::ini("Ustawienia")
            ->update(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrRegon::KLUCZ_UZYTKOWNIKA, klucz);
    }
    ~Rejestry()
    {
        Ustawienia::ustawKatalog("");
        std::error_code e;
        std::filesystem::remove_all(katalog_, e);
    }
    testy::SerwerTestowy serwer;

private:
    std::filesystem::path katalog_;
};

const std::string kNip = "5261040828";

} // namespace

TEST(Kartoteki, RegonEntryCarriesNamesIdentifiersAddressAndLegalForm)
{
    struct Przypadek {
        const char* opis;
        std::string siedziba, adresDzialalnosci, krs;
        std::string adres, kod, miejscowosc, forma;
    };
    const Przypadek przypadki[] = {
        {"spółka z siedzibą", "UL. DŁUGA 5/12, 00-950 WARSZAWA", "", "0000012345", "UL. DŁUGA 5/12", "00-950",
         "WARSZAWA", "P"},
        {"osoba fizyczna", "", "RYNEK 3, 30-001 KRAKÓW", "", "RYNEK 3", "30-001", "KRAKÓW", "F"},
        {"adres bez kodu", "", "Kolonia Wielka", "", "Kolonia Wielka", "", "", "F"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        r.serwer.odpowiadaj(
            "/api/search/nip/" + kNip,
            {200, testy::odpowiedzWykazu(kNip, "PIEKARNIA ŁAN SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ", "Czynny",
                                         p.siedziba, p.adresDzialalnosci, "012345678", p.krs)});
        testy::SkryptowanyRozmowca rozmowca;
        auto w = RejestrRegon().pobierz("NIP", "PL 526-104-08-28");
        EXPECT_EQ(w->czlonek("Blad"), "");
        EXPECT_EQ(w->czlonek("nazwa"), "PIEKARNIA ŁAN SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ");
        EXPECT_EQ(w->czlonek("NIP"), kNip);
        EXPECT_EQ(w->czlonek("Regon"), "012345678");
        EXPECT_EQ(w->czlonek("Adres"), p.adres);
        EXPECT_EQ(w->czlonek("KodPocztowy"), p.kod);
        EXPECT_EQ(w->czlonek("Miejscowosc"), p.miejscowosc);
        EXPECT_EQ(w->czlonek("formaPrawna"), p.forma);
        // Members are read by name as the runtime reads them.
        EXPECT_EQ(w->wyslij("Regon", {}).jakoTekst(), "012345678");
        EXPECT_TRUE(w->wyslij("Email", {}).jestNil());
        ASSERT_EQ(r.serwer.zapytania().size(), 1u);
        EXPECT_EQ(r.serwer.zapytania()[0].rfind("GET /api/search/nip/5261040828?date=", 0), 0u);
    }
}

TEST(Kartoteki, NipTheRegisterDoesNotKnowIsToldAndLeavesAnError)
{
    Rejestry r;
    r.serwer.odpowiadaj("/api/search/nip/", {200, testy::odpowiedzWykazuBezPodmiotu()});
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie znaleziono w rejestrze REGON podmiotu o numerze NIP 5261040828.");
    auto w = RejestrRegon().cicheFaileTechniczne(true).pobierz("NIP", kNip);
    EXPECT_FALSE(w->czlonek("Blad").empty());
    EXPECT_EQ(w->czlonek("nazwa"), "");
}

TEST(Kartoteki, WrongNipIsRefusedBeforeAnythingIsSent)
{
    Rejestry r;
    for (const char* nip : {"526104082", "52610408281", "5261O40828", "DE5261040828", ""}) {
        SCOPED_TRACE(nip);
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(TEKST_ZLEGO_NIP);
        EXPECT_EQ(RejestrRegon().pobierz("NIP", nip)->czlonek("Blad"), TEKST_ZLEGO_NIP);
    }
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(TEKST_ZLEGO_NIP);
    EXPECT_FALSE(RejestrRegon().pobierz("REGON", "012345678")->czlonek("Blad").empty());
    EXPECT_TRUE(r.serwer.zapytania().empty());
}

// A register that does not answer, answers garbage or fails is reported (unless silenced),
// and the answer carries the reason so that the caller goes on.
TEST(Kartoteki, RegisterThatDoesNotAnswerIsReportedUnlessSilenced)
{
    enum class Awaria { Milczy, Zamkniety, Blad500, Smieci };
    struct Przypadek {
        Awaria awaria;
        std::string przyczyna;
    };
    const Przypadek przypadki[] = {
        {Awaria::Milczy, "usługa nie odpowiedziała w wyznaczonym czasie"},
        {Awaria::Zamkniety, "brak połączenia z usługą"},
        {Awaria::Blad500, "błąd usługi 500"},
        {Awaria::Smieci, "nieczytelna odpowiedź usługi"},
    };
    for (const auto& p : przypadki) {
        for (bool ciche : {false, true}) {
            for (bool bir : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << static_cast<int>(p.awaria) << " ciche " << ciche << " BIR " << bir);
                Rejestry r(0.5);
                if (bir) r.kluczRegon("abcde12345abcde12345");
                if (p.awaria == Awaria::Milczy) r.serwer.milcz(true);
                if (p.awaria == Awaria::Blad500) r.serwer.odpowiadaj("/", {500, "<html>"});
                if (p.awaria == Awaria::Smieci) r.serwer.odpowiadaj("/", {200, "<html>nie json</html>"});
                if (p.awaria == Awaria::Zamkniety) {
                    // A port where nothing listens any more.
                    std::string adres;
                    {
                        testy::SerwerTestowy chwilowy;
                        adres = chwilowy.adres();
                    }
                    for (const char* k : {"AdresRegon", "AdresStatusuVAT"})
                        Ustawienia::ini("Ustawienia")->update(RejestrKartoteki::SEKCJA_USTAWIEN, k, adres);
                }
                const std::string tekst = tekstBrakuPolaczenia("rejestru REGON", p.przyczyna);
                testy::SkryptowanyRozmowca rozmowca;
                if (!ciche) rozmowca.oczekujNiepowodzenia(tekst);
                auto w = RejestrRegon().cicheFaileTechniczne(ciche).pobierz("NIP", kNip);
                EXPECT_EQ(w->czlonek("Blad"), tekst);
            }
        }
    }
}

TEST(Kartoteki, VatStatusAndViesAnswerWhetherTheTaxpayerIsActive)
{
    struct Przypadek {
        const char* opis;
        bool vies;
        testy::SerwerTestowy::Odpowiedz odpowiedz;
        std::string vatCzynny;
        bool blad;
    };
    const Przypadek przypadki[] = {
        {"czynny", false, {200, testy::odpowiedzWykazu(kNip, "A", "Czynny", "", "X 1, 00-001 Y", "1", "")}, "T", false},
        {"zwolniony", false, {200, testy::odpowiedzWykazu(kNip, "A", "Zwolniony", "", "", "1", "")}, "", false},
        {"nieznany", false, {200, testy::odpowiedzWykazuBezPodmiotu()}, "", false},
        {"wykaz odmawia", false, {400, R"({"code":"WL-113","message":"zły NIP"})"}, "", true},
        {"VIES ważny", true, {200, testy::odpowiedzVies(true)}, "T", false},
        {"VIES nieważny", true, {200, testy::odpowiedzVies(false)}, "", false},
        {"VIES kraj nie odpowiada", true, {200, testy::odpowiedzVies(false, "MS_UNAVAILABLE")}, "", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        r.serwer.odpowiadaj("/", p.odpowiedz);
        testy::SkryptowanyRozmowca rozmowca; // silenced: no message whatever happens
        std::shared_ptr<RejestrKartoteki> rejestr =
            p.vies ? std::shared_ptr<RejestrKartoteki>(std::make_shared<RejestrVIES>())
                   : RejestrKontrahentow::statusVAT();
        rejestr->cicheFaileTechniczne(true);
        auto w = rejestr->pobierz("NIP", kNip, p.vies ? "PL" : "");
        EXPECT_EQ(w->czlonek("Blad").empty(), !p.blad);
        if (!p.blad) {
            EXPECT_TRUE(w->maCzlonka("VatCzynny"));
            EXPECT_EQ(w->czlonek("VatCzynny"), p.vatCzynny);
        }
        ASSERT_EQ(r.serwer.zapytania().size(), 1u);
        if (p.vies) {
            EXPECT_EQ(r.serwer.zapytania()[0], "GET /rest-api/ms/PL/vat/5261040828 HTTP/1.1");
        }
    }
}

TEST(Kartoteki, AddressesAreHttpsExceptTheLoopbackAndDefaultToThePublicServices)
{
    struct Przypadek {
        const char* adres;
        bool dozwolony;
    };
    const Przypadek przypadki[] = {
        {"https://wl-api.mf.gov.pl/api", true}, {"http://127.0.0.1:8080/x", true},        {"http://127.0.0.1", true},
        {"http://wl-api.mf.gov.pl", false},     {"http://127.0.0.1.example.com/", false}, {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        // Another host behind the loopback's text as user and password, or with a query.
        {"http://127.0.0.1:8080@example.com/", false}, {"http://127.0.0.1@example.com/", false},
        {"http://127.0.0.1:@example.com", false},      {"http://127.0.0.1:/x", false},
        {"http://127.0.0.1?@example.com", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(adresDozwolony(p.adres), p.dozwolony) << p.adres;

    // Both ways of the REGON register: the taxpayer list without a key, BIR with one.
    for (const char* klucz : {"", "abcde12345abcde12345"}) {
        SCOPED_TRACE(klucz);
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(
            tekstBrakuPolaczenia("rejestru REGON", "niedozwolony adres usługi (wymagane połączenie szyfrowane https)"));
        Rejestry r;
        r.kluczRegon(klucz);
        for (const char* k : {"AdresRegon", "AdresStatusuVAT"})
            Ustawienia::ini("Ustawienia")->update(RejestrKartoteki::SEKCJA_USTAWIEN, k, "http://example.com");
        RejestrRegon().pobierz("NIP", kNip);
        for (const char* k : {"AdresRegon", "AdresStatusuVAT", "AdresVIES"})
            Ustawienia::ini("Ustawienia")->update(RejestrKartoteki::SEKCJA_USTAWIEN, k, "");
        EXPECT_EQ(RejestrRegon().adres(), "https://wyszukiwarkaregon.stat.gov.pl/wsBIR/UslugaBIRzewnPubl.svc");
        EXPECT_EQ(RejestrStatusuVAT().adres(), "https://wl-api.mf.gov.pl");
        EXPECT_EQ(RejestrVIES().adres(), RejestrVIES::ADRES_PUBLICZNY);
        EXPECT_TRUE(r.serwer.zapytania().empty());
    }
}

// A POST obeys the same rules, and a header line cannot carry a line of its own.
TEST(Kartoteki, PostIsRefusedOnPlainHttpAndOnAHeaderWithALineBreak)
{
    testy::SerwerTestowy serwer;
    serwer.odpowiadaj("/", {200, "ok", "text/plain"});
    const auto czas = std::chrono::milliseconds(2000);
    EXPECT_FALSE(wyslijHttp("http://example.com/", "x", {}, czas).odebrana());
    for (const char* naglowek : {"sid: a\r\nX-Inny: b", "sid: a\nb", "sid: a\rb"}) {
        const auto o = wyslijHttp(serwer.adres(), "x", {naglowek}, czas);
        EXPECT_EQ(o.blad, "nieprawidłowy nagłówek zapytania");
    }
    EXPECT_TRUE(serwer.zadania().empty());
    const auto o = wyslijHttp(serwer.adres() + "/usluga", "tresc zapytania", {"sid: abc"}, czas);
    ASSERT_TRUE(o.odebrana());
    EXPECT_EQ(o.kod, 200);
    EXPECT_EQ(o.tresc, "ok");
    EXPECT_EQ(o.typ, "text/plain");
    ASSERT_EQ(serwer.zadania().size(), 1u);
    EXPECT_EQ(serwer.zadania()[0].linia, "POST /usluga HTTP/1.1");
    EXPECT_EQ(serwer.zadania()[0].tresc, "tresc zapytania");
    EXPECT_EQ(serwer.zadania()[0].naglowek("sid"), "abc");
}

TEST(Kartoteki, RegisterAddressSplitsIntoStreetPostalCodeAndTown)
{
    struct Przypadek {
        std::string tekst, adres, kod, miejscowosc;
    };
    const Przypadek przypadki[] = {
        {"UL. DŁUGA 5/12, 00-950 WARSZAWA", "UL. DŁUGA 5/12", "00-950", "WARSZAWA"},
        {"ALEJA 3 MAJA 10, 31-100 NOWY SĄCZ", "ALEJA 3 MAJA 10", "31-100", "NOWY SĄCZ"},
        {"KOLONIA 7, WIEŚ, 11-222 GMINA", "KOLONIA 7, WIEŚ", "11-222", "GMINA"},
        {"RYNEK 1 KRAKÓW", "RYNEK 1 KRAKÓW", "", ""},
        {"", "", "", ""},
    };
    for (const auto& p : przypadki) {
        const auto a = podzielAdresRejestru(p.tekst);
        EXPECT_EQ(a.adres, p.adres) << p.tekst;
        EXPECT_EQ(a.kod, p.kod) << p.tekst;
        EXPECT_EQ(a.miejscowosc, p.miejscowosc) << p.tekst;
    }
}

namespace {

using Pola = std::map<std::string, std::string>;

// A natural person's business registered in CEIDG, with premises in the address.
Pola osobaFizycznaBIR()
{
    return {{"Regon", "012345678"},
            {"Nip", kNip},
            {"StatusNip", ""},
            {"Nazwa", "PIEKARNIA ŁAN JAN KOWALSKI"},
            {"Wojewodztwo", "MAŁOPOLSKIE"},
            {"Powiat", "Kraków"},
            {"Gmina", "Kraków-Śródmieście"},
            {"Miejscowosc", "Kraków"},
            {"KodPocztowy", "30-001"},
            {"Ulica", "ul. Rynek Główny"},
            {"NrNieruchomosci", "3"},
            {"NrLokalu", "12"},
            {"Typ", "F"},
            {"SilosID", "1"},
            {"DataZakonczeniaDzialalnosci", ""},
            {"MiejscowoscPoczty", "Kraków"}};
}

struct OczekiwanyWpis {
    std::string nazwa, nazwaSkrocona, regon, adres, kod, miejscowosc, wojewodztwo, powiat, gmina, data, email, telefon,
        forma;
};

void sprawdzWpis(const WpisKartoteki& w, const OczekiwanyWpis& o)
{
    EXPECT_EQ(w.czlonek("Blad"), "");
    EXPECT_EQ(w.czlonek("nazwa"), o.nazwa);
    EXPECT_EQ(w.czlonek("nazwaSkrocona"), o.nazwaSkrocona);
    EXPECT_EQ(w.czlonek("NIP"), kNip);
    EXPECT_EQ(w.czlonek("Regon"), o.regon);
    EXPECT_EQ(w.czlonek("Adres"), o.adres);
    EXPECT_EQ(w.czlonek("KodPocztowy"), o.kod);
    EXPECT_EQ(w.czlonek("Miejscowosc"), o.miejscowosc);
    EXPECT_EQ(w.czlonek("Kraj"), "Polska");
    EXPECT_EQ(w.czlonek("Wojewodztwo"), o.wojewodztwo);
    EXPECT_EQ(w.czlonek("Powiat"), o.powiat);
    EXPECT_EQ(w.czlonek("Gmina"), o.gmina);
    EXPECT_EQ(w.czlonek("DataRozpoczeciaDzialalnosci"), o.data);
    EXPECT_EQ(w.czlonek("Email"), o.email);
    EXPECT_EQ(w.czlonek("Telefon"), o.telefon);
    EXPECT_EQ(w.czlonek("formaPrawna"), o.forma);
}

const std::string kKlucz = "abcde12345abcde12345";

} // namespace

// With a key the REGON register is asked through BIR: login, search by NIP, the full report
// the entity's kind calls for, logout; every member is filled from the two answers.
TEST(KartotekiBIR, LoginSearchAndFullReportFillEveryMember)
{
    using testy::SztucznyBIR;
    struct Przypadek {
        const char* opis;
        std::vector<Pola> znalezione;
        std::string regon, raport;
        Pola polaRaportu;
        bool wieloczesciowe;
        OczekiwanyWpis wpis;
        Pola raportOsoby; // a natural person's general report: the names
        std::string nazwisko, imie;
    };
    Pola prawna = {{"Regon", "146097382"},
                   {"Nip", kNip},
                   {"Nazwa", "PIEKARNIA ŁAN SPÓŁKA Z O.O."},
                   {"Wojewodztwo", "MAZOWIECKIE"},
                   {"Powiat", "m. st. Warszawa"},
                   {"Gmina", "Śródmieście"},
                   {"Miejscowosc", "Warszawa"},
                   {"KodPocztowy", "00-950"},
                   {"Ulica", "ul. Długa"},
                   {"NrNieruchomosci", "5"},
                   {"NrLokalu", ""},
                   {"Typ", "P"},
                   {"SilosID", "6"}};
    Pola jednostkaLokalna = prawna;
    jednostkaLokalna["Regon"] = "14609738200027";
    jednostkaLokalna["Typ"] = "LP";
    jednostkaLokalna["Nazwa"] = "PIEKARNIA ŁAN ODDZIAŁ W RADOMIU";
    jednostkaLokalna["Miejscowosc"] = "Radom";
    Pola wies = osobaFizycznaBIR();
    wies["Ulica"] = "";
    wies["NrNieruchomosci"] = "7";
    wies["NrLokalu"] = "";
    wies["Miejscowosc"] = "Kolonia Wielka";
    wies["KodPocztowy"] = "11222";
    wies["SilosID"] = "2";
    const OczekiwanyWpis fizyczna = {"PIEKARNIA ŁAN JAN KOWALSKI",
                                     "PIEKARNIA ŁAN JAN KOWALSKI",
                                     "012345678",
                                     "ul. Rynek Główny 3/12",
                                     "30-001",
                                     "Kraków",
                                     "MAŁOPOLSKIE",
                                     "Kraków",
                                     "Kraków-Śródmieście",
                                     "2015-03-02",
                                     "biuro@piekarnia-lan.pl",
                                     "124567890",
                                     "F"};
    const Pola raportFizycznej = {{"fiz_regon9", "012345678"},        {"fiz_nazwa", "PIEKARNIA ŁAN JAN KOWALSKI"},
                                  {"fiz_nazwaSkrocona", ""},          {"fiz_dataRozpoczeciaDzialalnosci", "2015-03-02"},
                                  {"fiz_numerTelefonu", "124567890"}, {"fiz_adresEmail", "biuro@piekarnia-lan.pl"}};
    const Pola osoba = {{"fiz_regon9", "012345678"}, {"fiz_nazwisko", "KOWALSKI"}, {"fiz_imie1", "JAN"}};
    const Przypadek przypadki[] = {
        {"osoba fizyczna",
         {osobaFizycznaBIR()},
         "012345678",
         "BIR11OsFizycznaDzialalnoscCeidg",
         raportFizycznej,
         false,
         fizyczna,
         osoba,
         "KOWALSKI",
         "JAN"},
        {"osoba fizyczna, odpowiedzi XOP",
         {osobaFizycznaBIR()},
         "012345678",
         "BIR11OsFizycznaDzialalnoscCeidg",
         raportFizycznej,
         true,
         fizyczna,
         osoba,
         "KOWALSKI",
         "JAN"},
        {"osoba prawna z jednostką lokalną",
         {jednostkaLokalna, prawna},
         "146097382",
         "BIR11OsPrawna",
         {{"praw_regon9", "146097382"},
          {"praw_nazwaSkrocona", "PIEKARNIA ŁAN SP. Z O.O."},
          {"praw_dataRozpoczeciaDzialalnosci", "2010-01-04"},
          {"praw_numerTelefonu", "226543210"},
          {"praw_adresEmail", "sekretariat@lan.pl"}},
         false,
         {"PIEKARNIA ŁAN SPÓŁKA Z O.O.", "PIEKARNIA ŁAN SP. Z O.O.", "146097382", "ul. Długa 5", "00-950", "Warszawa",
          "MAZOWIECKIE", "m. st. Warszawa", "Śródmieście", "2010-01-04", "sekretariat@lan.pl", "226543210", "P"},
         {},
         "",
         ""},
        {"gospodarstwo we wsi bez ulic",
         {wies},
         "012345678",
         "BIR11OsFizycznaDzialalnoscRolnicza",
         {{"fiz_dataRozpoczeciaDzialalnosci", "2001-05-15T00:00:00"},
          {"fiz_numerTelefonu", ""},
          {"fiz_adresEmail", ""}},
         false,
         {"PIEKARNIA ŁAN JAN KOWALSKI", "PIEKARNIA ŁAN JAN KOWALSKI", "012345678", "Kolonia Wielka 7", "11-222",
          "Kolonia Wielka", "MAŁOPOLSKIE", "Kraków", "Kraków-Śródmieście", "2001-05-15", "", "", "F"},
         {},
         "",
         ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        r.kluczRegon(kKlucz);
        SztucznyBIR bir(r.serwer);
        bir.wieloczesciowe = p.wieloczesciowe;
        bir.podmioty[kNip] = SztucznyBIR::rekordy(p.znalezione);
        bir.raporty[p.regon + " " + p.raport] = SztucznyBIR::rekordy({p.polaRaportu});
        if (!p.raportOsoby.empty())
            bir.raporty[p.regon + " BIR11OsFizycznaDaneOgolne"] = SztucznyBIR::rekordy({p.raportOsoby});
        testy::SkryptowanyRozmowca rozmowca;
        auto w = RejestrRegon().pobierz("NIP", "PL 526-104-08-28");
        sprawdzWpis(*w, p.wpis);
        EXPECT_EQ(w->czlonek("Nazwisko"), p.nazwisko);
        EXPECT_EQ(w->czlonek("Imie"), p.imie);

        // A natural person's names come with a second report; a person without one still
        // gives the business's entry.
        std::vector<std::string> operacje = {"Zaloguj", "DaneSzukajPodmioty", "DanePobierzPelnyRaport"};
        if (p.wpis.forma == "F") operacje.push_back("DanePobierzPelnyRaport");
        operacje.push_back("Wyloguj");
        ASSERT_EQ(bir.operacje(), operacje);
        const auto wywolania = bir.wywolania();
        EXPECT_EQ(wywolania[0].sid, "");
        for (std::size_t i = 1; i < wywolania.size(); ++i)
            EXPECT_EQ(wywolania[i].sid, bir.sid) << wywolania[i].operacja;
        // SOAP 1.2 with the action in the content type and in the addressing header.
        EXPECT_NE(wywolania[1].typ.find("application/soap+xml"), std::string::npos);
        EXPECT_NE(wywolania[1].typ.find("action=\"http://CIS/BIR/PUBL/2014/07/IUslugaBIRzewnPubl/DaneSzukajPodmioty\""),
                  std::string::npos);
        EXPECT_NE(wywolania[1].tresc.find("<wsa:To>" + r.serwer.adres() + "</wsa:To>"), std::string::npos);
        EXPECT_NE(wywolania[1].tresc.find("<dat:Nip>5261040828</dat:Nip>"), std::string::npos);
        EXPECT_NE(wywolania[2].tresc.find("<ns:pNazwaRaportu>" + p.raport + "</ns:pNazwaRaportu>"), std::string::npos);
        if (p.wpis.forma == "F") {
            EXPECT_NE(wywolania[3].tresc.find("<ns:pNazwaRaportu>BIR11OsFizycznaDaneOgolne</ns:pNazwaRaportu>"),
                      std::string::npos);
        }
        EXPECT_NE(wywolania.back().tresc.find("<ns:pIdentyfikatorSesji>" + bir.sid + "</ns:pIdentyfikatorSesji>"),
                  std::string::npos);
    }
}

// A key the service refuses is the user's setting to mend: told even when failures are silent.
TEST(KartotekiBIR, RefusedKeyIsToldEvenWhenFailuresAreSilent)
{
    for (bool ciche : {false, true}) {
        Rejestry r;
        r.kluczRegon("zlyklucz0000000000000");
        testy::SztucznyBIR bir(r.serwer);
        bir.podmioty[kNip] = testy::SztucznyBIR::rekordy({osobaFizycznaBIR()});
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(TEKST_ODRZUCONEGO_KLUCZA);
        auto w = RejestrRegon().cicheFaileTechniczne(ciche).pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), TEKST_ODRZUCONEGO_KLUCZA);
        EXPECT_EQ(w->czlonek("nazwa"), "");
        EXPECT_EQ(bir.operacje(), std::vector<std::string>{"Zaloguj"});
    }
}

// "Nothing found" comes as error code 4 in the data, or as an empty answer that the
// diagnostic value KomunikatKod explains; either is the NIP the register does not know.
TEST(KartotekiBIR, EntityNotFoundIsTheNipTheRegisterDoesNotKnow)
{
    for (bool pustaOdpowiedz : {false, true}) {
        SCOPED_TRACE(pustaOdpowiedz);
        Rejestry r;
        r.kluczRegon(kKlucz);
        testy::SztucznyBIR bir(r.serwer);
        if (pustaOdpowiedz) {
            bir.zamiast["DaneSzukajPodmioty"] = {200, testy::SztucznyBIR::koperta("DaneSzukajPodmioty", ""),
                                                 "application/soap+xml; charset=utf-8"};
            bir.wartosci["KomunikatKod"] = "4";
        }
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(tekstNieznalezionego("rejestrze REGON", kNip));
        auto w = RejestrRegon().cicheFaileTechniczne(true).pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), tekstNieznalezionego("rejestrze REGON", kNip));
        EXPECT_EQ(w->czlonek("nazwa"), "");
        const auto op = bir.operacje();
        ASSERT_FALSE(op.empty());
        EXPECT_EQ(op[1], "DaneSzukajPodmioty");
        EXPECT_EQ(op.back(), "Wyloguj");
        EXPECT_EQ(std::count(op.begin(), op.end(), "DanePobierzPelnyRaport"), 0);
    }
}

// What the service reports as its error reaches Blad with the service's own words; the
// session opened is closed; nothing half-filled is handed on.
TEST(KartotekiBIR, ServiceErrorsAreReportedWithTheirReason)
{
    using testy::SztucznyBIR;
    const std::string typSoap = "application/soap+xml; charset=utf-8";
    struct Przypadek {
        const char* opis;
        std::function<void(SztucznyBIR&)> przygotuj;
        std::string przyczyna;
        bool wylogowany;
    };
    const Przypadek przypadki[] = {
        {"usterka SOAP przy logowaniu",
         [&](SztucznyBIR& b) {
             b.zamiast["Zaloguj"] = {500, SztucznyBIR::usterka("Usługa chwilowo niedostępna"), typSoap};
         },
         "usługa zgłosiła błąd: Usługa chwilowo niedostępna", false},
        {"identyfikator sesji z łamaniem wiersza",
         [&](SztucznyBIR& b) {
             b.zamiast["Zaloguj"] = {200, SztucznyBIR::koperta("Zaloguj", "abc\r\nX-Inny: 1"), typSoap};
         },
         "nieczytelna odpowiedź usługi", false},
        {"kod błędu w danych",
         [](SztucznyBIR& b) { b.podmioty[kNip] = SztucznyBIR::bladBIR("2", "Zbyt wiele identyfikatorów."); },
         "usługa zgłosiła błąd: Zbyt wiele identyfikatorów.", true},
        {"pusta odpowiedź, sesja wygasła",
         [&](SztucznyBIR& b) {
             b.zamiast["DaneSzukajPodmioty"] = {200, SztucznyBIR::koperta("DaneSzukajPodmioty", ""), typSoap};
             b.wartosci["KomunikatKod"] = "7";
             b.wartosci["KomunikatTresc"] =
                 "Brak sesji. Sesja wygasła lub przekazano nieprawidłową wartość nagłówka sid.";
         },
         "usługa zgłosiła błąd: Brak sesji. Sesja wygasła lub przekazano nieprawidłową wartość nagłówka sid.", true},
        {"pusta odpowiedź bez komunikatu",
         [&](SztucznyBIR& b) {
             b.zamiast["DaneSzukajPodmioty"] = {200, SztucznyBIR::koperta("DaneSzukajPodmioty", ""), typSoap};
         },
         "usługa nie podała danych", true},
        {"dane nie są XML", [](SztucznyBIR& b) { b.podmioty[kNip] = "<root><dane><Regon>1"; },
         "nieczytelna odpowiedź usługi", true},
        {"brak raportu", [](SztucznyBIR& b) { b.podmioty[kNip] = SztucznyBIR::rekordy({osobaFizycznaBIR()}); },
         "usługa nie podała raportu o podmiocie", true},
        {"REGON w odpowiedzi nie jest numerem",
         [](SztucznyBIR& b) {
             Pola p = osobaFizycznaBIR();
             p["Regon"] = "01234<5678";
             b.podmioty[kNip] = SztucznyBIR::rekordy({p});
         },
         "nieczytelna odpowiedź usługi", true},
    };
    for (const auto& p : przypadki) {
        for (bool ciche : {false, true}) {
            SCOPED_TRACE(::testing::Message() << p.opis << " ciche " << ciche);
            Rejestry r;
            r.kluczRegon(kKlucz);
            SztucznyBIR bir(r.serwer);
            p.przygotuj(bir);
            const std::string tekst = tekstBrakuPolaczenia("rejestru REGON", p.przyczyna);
            testy::SkryptowanyRozmowca rozmowca;
            if (!ciche) rozmowca.oczekujNiepowodzenia(tekst);
            auto w = RejestrRegon().cicheFaileTechniczne(ciche).pobierz("NIP", kNip);
            EXPECT_EQ(w->czlonek("Blad"), tekst);
            EXPECT_EQ(w->czlonek("nazwa"), "");
            EXPECT_EQ(bir.operacje().back() == "Wyloguj", p.wylogowany);
        }
    }
}

// The user key goes into the login's body alone: never into a header, a later call, a
// message, Blad or the diagnostics trace, even when the service quotes it back.
TEST(KartotekiBIR, KeyAppearsInNoMessageNorTrace)
{
    using testy::SztucznyBIR;
    const std::string klucz = "Tajny<Klucz>&9876543";
    const std::string kluczWXml = "Tajny&lt;Klucz&gt;&amp;9876543";
    const auto slad = std::filesystem::temp_directory_path() / ("jx-kartoteki-slad-" + std::to_string(::getpid()));
    struct Przypadek {
        const char* opis;
        std::function<void(SztucznyBIR&)> przygotuj;
        std::string przyczyna;
    };
    const Przypadek przypadki[] = {
        {"usterka cytuje klucz",
         [&](SztucznyBIR& b) {
             b.zamiast["Zaloguj"] = {500, SztucznyBIR::usterka("Nieprawidłowy klucz " + klucz + "."),
                                     "application/soap+xml"};
         },
         "usługa zgłosiła błąd: Nieprawidłowy klucz ***."},
        {"dane cytują klucz",
         [&](SztucznyBIR& b) {
             b.klucz = kluczWXml; // the key arrives escaped, and is accepted
             b.podmioty[kNip] = SztucznyBIR::bladBIR("2", "Klucz " + kluczWXml + " przekroczył limit.");
         },
         "usługa zgłosiła błąd: Klucz *** przekroczył limit."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::filesystem::remove(slad);
        Diagnostyka::wlacz(slad.string());
        std::string blad;
        std::vector<std::string> pokazane;
        std::vector<SztucznyBIR::Wywolanie> wywolania;
        std::vector<testy::SerwerTestowy::Zadanie> zadania;
        {
            Rejestry r;
            r.kluczRegon(klucz);
            SztucznyBIR bir(r.serwer);
            p.przygotuj(bir);
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(tekstBrakuPolaczenia("rejestru REGON", p.przyczyna));
            blad = RejestrRegon().pobierz("NIP", kNip)->czlonek("Blad");
            for (const auto& k : rozmowca.pokazane)
                pokazane.push_back(k.tekst);
            wywolania = bir.wywolania();
            zadania = r.serwer.zadania();
        }
        Diagnostyka::zakoncz();
        std::ifstream plik(slad);
        std::stringstream tekstSladu;
        tekstSladu << plik.rdbuf();
        std::filesystem::remove(slad);

        EXPECT_NE(blad.find("***"), std::string::npos) << blad;
        EXPECT_EQ(blad.find(klucz), std::string::npos) << blad;
        for (const auto& t : pokazane)
            EXPECT_EQ(t.find(klucz), std::string::npos) << t;
        EXPECT_FALSE(tekstSladu.str().empty());
        EXPECT_EQ(tekstSladu.str().find(klucz), std::string::npos);
        EXPECT_EQ(tekstSladu.str().find(kluczWXml), std::string::npos);
        ASSERT_FALSE(wywolania.empty());
        EXPECT_NE(wywolania[0].tresc.find("<ns:pKluczUzytkownika>" + kluczWXml + "</ns:pKluczUzytkownika>"),
                  std::string::npos);
        for (std::size_t i = 1; i < wywolania.size(); ++i)
            EXPECT_EQ(wywolania[i].tresc.find(kluczWXml), std::string::npos) << wywolania[i].operacja;
        for (const auto& z : zadania) {
            EXPECT_EQ(z.naglowki.find(klucz), std::string::npos);
            EXPECT_EQ(z.naglowki.find(kluczWXml), std::string::npos);
        }
    }
}

// Without a key (or with blanks only) the entry comes from the taxpayer list at the VAT
// source's address, as it did before BIR: no SOAP call, AdresRegon not asked.
TEST(KartotekiBIR, WithoutAKeyTheEntryComesFromTheTaxpayerList)
{
    for (const char* klucz : {"", "   "}) {
        SCOPED_TRACE(::testing::Message() << "'" << klucz << "'");
        Rejestry r;
        r.kluczRegon(klucz);
        Ustawienia::ini("Ustawienia")->update(RejestrKartoteki::SEKCJA_USTAWIEN, "AdresRegon", "https://127.0.0.2:1/x");
        r.serwer.odpowiadaj("/api/search/nip/" + kNip,
                            {200, testy::odpowiedzWykazu(kNip, "PIEKARNIA ŁAN", "Czynny", "", "RYNEK 3, 30-001 KRAKÓW",
                                                         "012345678", "")});
        testy::SkryptowanyRozmowca rozmowca;
        auto w = RejestrRegon().pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), "");
        EXPECT_EQ(w->czlonek("nazwa"), "PIEKARNIA ŁAN");
        EXPECT_EQ(w->czlonek("Adres"), "RYNEK 3");
        EXPECT_FALSE(w->maCzlonka("DataRozpoczeciaDzialalnosci"));
        ASSERT_EQ(r.serwer.zapytania().size(), 1u);
        EXPECT_EQ(r.serwer.zapytania()[0].rfind("GET /api/search/nip/5261040828?date=", 0), 0u);
    }
}

TEST(KartotekiBIR, SoapEnvelopeIsTakenFromPlainAndMultipartAnswers)
{
    const std::string koperta = "<s:Envelope>x</s:Envelope>";
    struct Przypadek {
        const char* opis;
        std::string typ, tresc, koperta;
    };
    const Przypadek przypadki[] = {
        {"zwykła", "application/soap+xml; charset=utf-8", koperta, koperta},
        {"XOP",
         R"(multipart/related; type="application/xop+xml"; start="<http://tempuri.org/0>"; boundary="uuid:a+id=1")",
         "--uuid:a+id=1\r\nContent-ID: <http://tempuri.org/0>\r\nContent-Type: application/xop+xml\r\n\r\n" + koperta +
             "\r\n--uuid:a+id=1--\r\n",
         koperta},
        {"granica bez cudzysłowu, korzeń w drugiej części", "Multipart/Related; start=\"<b>\"; boundary=GR",
         "--GR\r\nContent-ID: <a>\r\n\r\nzalacznik\r\n--GR\r\nContent-ID: <b>\r\n\r\n" + koperta + "\r\n--GR--",
         koperta},
        {"same LF, granica z treści", "", "--GR\nContent-ID: <a>\n\n" + koperta + "\n--GR--\n", koperta},
        {"bez części", "multipart/related; boundary=GR", "nic", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(kopertaSoap(p.typ, p.tresc), p.koperta) << p.opis;
}

TEST(KartotekiBIR, ReportNameFollowsTheEntityKind)
{
    struct Przypadek {
        const char *typ, *silos, *raport;
    };
    const Przypadek przypadki[] = {
        {"F", "1", "BIR11OsFizycznaDzialalnoscCeidg"},
        {"F", "2", "BIR11OsFizycznaDzialalnoscRolnicza"},
        {"F", "3", "BIR11OsFizycznaDzialalnoscPozostala"},
        {"F", "4", "BIR11OsFizycznaDzialalnoscSkreslonaDo20141108"},
        {"F", "6", ""},
        {"P", "6", "BIR11OsPrawna"},
        {"LP", "6", "BIR11JednLokalnaOsPrawnej"},
        {"LF", "1", "BIR11JednLokalnaOsFizycznej"},
        {"X", "1", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(nazwaRaportuBIR(p.typ, p.silos), p.raport) << p.typ << " " << p.silos;
}

} // namespace testy_kartoteki

namespace testy_kartoteki {

namespace {

const std::string kInnyNip = "7740001454";

// An answer of the taxpayer list written out, with the subject's "nip" as given (null when
// the text is empty).
std::string wykazZNipem(const std::string& nip, const std::string& nazwa)
{
    const std::string n = nip.empty() ? std::string("null") : "\"" + nip + "\"";
    // JSON carries the control characters below 32 escaped.
    std::string nazwaJson;
    for (const char c : nazwa) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char kod[8];
            std::snprintf(kod, sizeof kod, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            nazwaJson += kod;
        } else {
            nazwaJson += c;
        }
    }
    return R"({"result":{"subject":{"name":")" + nazwaJson + R"(","nip":)" + n +
           R"(,"statusVat":"Czynny","regon":"012345678","krs":null,"residenceAddress":null,)"
           R"("workingAddress":"RYNEK 3, 30-001 KRAKÓW","accountNumbers":[]},"requestId":"x"}})";
}

// Nothing but the reason is handed on: no member a caller could fill a form from.
void niczegoNieWypelniono(const WpisKartoteki& w)
{
    for (const char* c : {"nazwa", "nazwaSkrocona", "NIP", "Regon", "Adres", "KodPocztowy", "Miejscowosc", "Email",
                          "Telefon", "formaPrawna", "VatCzynny", "Nazwisko", "Imie"})
        EXPECT_FALSE(w.maCzlonka(c)) << c;
}

} // namespace

// Asked about one NIP, a register that answers with another taxpayer's record (or one that
// does not say whose) is refused on both ways of the REGON register and in the VAT
// registers: nothing is handed on, and the user is told, also when failures are silenced.
TEST(KartotekiInnyPodatnik, AnswerAboutAnotherTaxpayerFillsNothingAndIsTold)
{
    using testy::SztucznyBIR;
    enum class Droga { Wykaz, BIR, StatusVAT, VIES };
    struct Przypadek {
        const char* opis;
        Droga droga;
        std::function<void(Rejestry&, std::optional<SztucznyBIR>&)> przygotuj;
        std::string komunikat;
    };
    const std::string innyNip = tekstInnegoPodatnika("rejestru REGON", "NIP", kNip, kInnyNip);
    auto bir = [](Rejestry& r, std::optional<SztucznyBIR>& b, const Pola& podmiot, const Pola& raport,
                  const Pola& osoba) {
        r.kluczRegon(kKlucz);
        b.emplace(r.serwer);
        b->podmioty[kNip] = SztucznyBIR::rekordy({podmiot});
        b->raporty["012345678 BIR11OsFizycznaDzialalnoscCeidg"] = SztucznyBIR::rekordy({raport});
        if (!osoba.empty()) b->raporty["012345678 BIR11OsFizycznaDaneOgolne"] = SztucznyBIR::rekordy({osoba});
    };
    Pola innyPodmiot = osobaFizycznaBIR();
    innyPodmiot["Nip"] = kInnyNip;
    Pola bezNipu = osobaFizycznaBIR();
    bezNipu.erase("Nip");
    const Przypadek przypadki[] = {
        {"wykaz podaje inny NIP", Droga::Wykaz,
         [](Rejestry& r, auto&) {
             r.serwer.odpowiadaj("/api/search/nip/", {200, wykazZNipem(kInnyNip, "INNA FIRMA")});
         },
         innyNip},
        {"wykaz nie podaje NIP", Droga::Wykaz,
         [](Rejestry& r, auto&) {
             r.serwer.odpowiadaj("/api/search/nip/", {200, wykazZNipem("", "INNA FIRMA")});
         },
         tekstInnegoPodatnika("rejestru REGON", "NIP", kNip, "")},
        {"BIR znajduje inny NIP", Droga::BIR,
         [&](Rejestry& r, auto& b) {
             bir(r, b, innyPodmiot, {{"fiz_regon9", "012345678"}}, {});
         },
         innyNip},
        {"BIR bez NIP", Droga::BIR,
         [&](Rejestry& r, auto& b) {
             bir(r, b, bezNipu, {{"fiz_regon9", "012345678"}}, {});
         },
         tekstInnegoPodatnika("rejestru REGON", "NIP", kNip, "")},
        {"raport BIR o innym REGON", Droga::BIR,
         [&](Rejestry& r, auto& b) {
             bir(r, b, osobaFizycznaBIR(), {{"fiz_regon9", "146097382"}}, {});
         },
         tekstInnegoPodatnika("rejestru REGON", "REGON", "012345678", "146097382")},
        {"dane osoby o innym REGON", Droga::BIR,
         [&](Rejestry& r, auto& b) {
             bir(r, b, osobaFizycznaBIR(), {{"fiz_regon9", "012345678"}},
                 {{"fiz_regon9", "146097382"}, {"fiz_nazwisko", "NOWAK"}});
         },
         tekstInnegoPodatnika("rejestru REGON", "REGON", "012345678", "146097382")},
        {"status VAT innego podatnika", Droga::StatusVAT,
         [](Rejestry& r, auto&) {
             r.serwer.odpowiadaj("/api/search/nip/", {200, wykazZNipem(kInnyNip, "INNA")});
         },
         tekstInnegoPodatnika("wykazu podatników VAT", "NIP", kNip, kInnyNip)},
        {"VIES o innym numerze", Droga::VIES,
         [](Rejestry& r, auto&) {
             r.serwer.odpowiadaj("/rest-api/", {200, R"({"isValid":true,"userError":"VALID","name":"INNA",)"
                                                     R"("vatNumber":"7740001454"})"});
         },
         tekstInnegoPodatnika("rejestru VIES", "NIP", kNip, kInnyNip)},
    };
    for (const auto& p : przypadki) {
        for (bool ciche : {false, true}) {
            SCOPED_TRACE(::testing::Message() << p.opis << " ciche " << ciche);
            Rejestry r;
            std::optional<SztucznyBIR> b;
            p.przygotuj(r, b);
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(p.komunikat);
            std::shared_ptr<RejestrKartoteki> rejestr;
            if (p.droga == Droga::VIES)
                rejestr = std::make_shared<RejestrVIES>();
            else if (p.droga == Droga::StatusVAT)
                rejestr = RejestrKontrahentow::statusVAT();
            else
                rejestr = std::make_shared<RejestrRegon>();
            rejestr->cicheFaileTechniczne(ciche);
            const auto w = rejestr->pobierz("NIP", kNip, p.droga == Droga::VIES ? "PL" : "");
            EXPECT_EQ(w->czlonek("Blad"), p.komunikat);
            niczegoNieWypelniono(*w);
            // The session opened is still closed.
            if (b) {
                EXPECT_EQ(b->operacje().back(), "Wyloguj");
            }
        }
    }
}

// The same NIP written with its prefix, blanks or dashes by the register is the one asked.
TEST(KartotekiInnyPodatnik, SameNipWrittenOtherwiseIsTaken)
{
    for (const char* zapis : {"5261040828", "PL5261040828", "526-104-08-28"}) {
        SCOPED_TRACE(zapis);
        Rejestry r;
        r.serwer.odpowiadaj("/api/search/nip/", {200, wykazZNipem(zapis, "PIEKARNIA")});
        testy::SkryptowanyRozmowca rozmowca;
        const auto w = RejestrRegon().pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), "");
        EXPECT_EQ(w->czlonek("nazwa"), "PIEKARNIA");
    }
}

// What no name, address or contact can hold: a control character anywhere in an answer
// (the escape sequence of a terminal, a line break before a mail header) refuses the whole
// answer with the datum named.
TEST(KartotekiInnyPodatnik, AnswerWithControlCharactersIsRefused)
{
    using testy::SztucznyBIR;
    struct Przypadek {
        const char* opis;
        bool bir;
        std::string nazwa, email;
        std::string dana;
    };
    const Przypadek przypadki[] = {
        {"wykaz: SOH i ESC w nazwie", false, "PIEKARNIA \x01\x1b[2J", "", "nazwa"},
        {"wykaz: tabulator w nazwie", false, "PIEKARNIA\tŁAN", "", "nazwa"},
        {"wykaz: DEL w nazwie", false, "PIEKARNIA\x7f", "", "nazwa"},
        {"wykaz: znak C1 w nazwie", false,
         "PIEKARNIA \xc2\x9b"
         "2J",
         "", "nazwa"},
        {"BIR: łamanie wiersza w e-mailu", true, "PIEKARNIA", "biuro@x.pl\r\nBcc: all@evil.pl", "e-mail"},
        {"BIR: ESC w nazwie", true, "PIEKARNIA \x1b[2J ŁAN", "", "nazwa"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        std::optional<SztucznyBIR> b;
        if (p.bir) {
            r.kluczRegon(kKlucz);
            b.emplace(r.serwer);
            Pola podmiot = osobaFizycznaBIR();
            podmiot["Nazwa"] = p.nazwa;
            b->podmioty[kNip] = SztucznyBIR::rekordy({podmiot});
            b->raporty["012345678 BIR11OsFizycznaDzialalnoscCeidg"] =
                SztucznyBIR::rekordy({{{"fiz_regon9", "012345678"}, {"fiz_adresEmail", p.email}}});
        } else {
            r.serwer.odpowiadaj("/api/search/nip/", {200, wykazZNipem(kNip, p.nazwa)});
        }
        const std::string tekst = tekstZnakuSterujacego("rejestru REGON", p.dana);
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(tekst);
        const auto w = RejestrRegon().cicheFaileTechniczne(true).pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), tekst);
        niczegoNieWypelniono(*w);
    }
}

TEST(KartotekiInnyPodatnik, ControlCharactersAreTheOnesNoFieldCanHold)
{
    struct Przypadek {
        std::string tekst;
        bool wieleWierszy;
        bool sterujacy;
    };
    const Przypadek przypadki[] = {
        {"Piekarnia Łan sp. z o.o.", false, false},
        {"", false, false},
        {"a\x01", false, true},
        {"\x1b[2J", false, true},
        {"a\tb", false, true},
        {"a\r\nb", false, true},
        {"a\r\nb", true, false},
        {"a\nb", true, false},
        {"a\tb", true, true},
        {"a\x7f", false, true},
        {"a\xc2\x85"
         "b",
         false, true}, // NEL
        {"a\xe2\x80\xa8"
         "b",
         false, true}, // line separator
        {"a\xe2\x80\xa8"
         "b",
         true, true},                          // not a line break a stored text keeps
        {"zażółć gęślą jaźń €", false, false}, // letters and signs beyond ASCII stay
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(maZnakSterujacy(p.tekst, p.wieleWierszy), p.sterujacy) << naHex(p.tekst) << " " << p.wieleWierszy;
}

} // namespace testy_kartoteki

namespace testy_kartoteki {

// A register answer that gives a field twice names no one value of it (which of two NIPs, or
// two names, is the taxpayer's?): the whole answer is refused in both formats, nothing filled.
TEST(KartotekiPowtorzonePola, AnAnswerGivingAFieldTwiceFillsNothing)
{
    using testy::SztucznyBIR;
    const std::string typSoap = "application/soap+xml; charset=utf-8";
    // A BIR record with one field written twice, after the other fields.
    const auto birZPowtorzonym = [](const std::string& pole, const std::string& drugi) {
        std::string t = SztucznyBIR::rekordy({osobaFizycznaBIR()});
        const auto koniec = t.find("</dane>");
        return t.insert(koniec, "<" + pole + ">" + drugi + "</" + pole + ">");
    };
    struct Przypadek {
        const char* opis;
        bool bir;
        std::string odpowiedz; // the search's records (BIR) or the list's JSON
        std::string przyczyna;
    };
    const Przypadek przypadki[] = {
        {"BIR: another taxpayer's NIP after the one asked", true, birZPowtorzonym("Nip", "7740001454"),
         "usługa podała kilka razy pole Nip tego samego podmiotu"},
        {"BIR: the same NIP twice", true, birZPowtorzonym("Nip", kNip),
         "usługa podała kilka razy pole Nip tego samego podmiotu"},
        {"BIR: a name twice", true, birZPowtorzonym("Nazwa", "INNA FIRMA"),
         "usługa podała kilka razy pole Nazwa tego samego podmiotu"},
        {"list: the NIP twice, the same", false,
         R"({"result":{"subject":{"name":"PIEKARNIA","nip":"5261040828","nip":"5261040828"}}})",
         "usługa podała kilka razy pole nip w jednej odpowiedzi"},
        {"list: another NIP after the one asked", false,
         R"({"result":{"subject":{"nip":"5261040828","name":"PIEKARNIA","nip":"7740001454"}}})",
         "usługa podała kilka razy pole nip w jednej odpowiedzi"},
        {"list: the name twice", false,
         R"({"result":{"subject":{"name":"PIEKARNIA","nip":"5261040828","name":"INNA FIRMA"}}})",
         "usługa podała kilka razy pole name w jednej odpowiedzi"},
        {"list: the subject twice", false,
         R"({"result":{"subject":{"name":"PIEKARNIA","nip":"5261040828"},"subject":{"name":"INNA","nip":"5261040828"}}})",
         "usługa podała kilka razy pole subject w jednej odpowiedzi"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        std::optional<SztucznyBIR> b;
        if (p.bir) {
            r.kluczRegon(kKlucz);
            b.emplace(r.serwer);
            b->podmioty[kNip] = p.odpowiedz;
        } else {
            r.serwer.odpowiadaj("/api/search/nip/", {200, p.odpowiedz});
        }
        const std::string tekst = tekstBrakuPolaczenia("rejestru REGON", p.przyczyna);
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(tekst);
        const auto w = RejestrRegon().pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), tekst);
        niczegoNieWypelniono(*w);
    }
    // The VAT status is not taken from such an answer either.
    Rejestry r;
    r.serwer.odpowiadaj(
        "/api/search/nip/",
        {200, R"({"result":{"subject":{"statusVat":"Czynny","nip":"5261040828","statusVat":"Zwolniony"}}})"});
    const auto w = RejestrStatusuVAT().cicheFaileTechniczne(true).pobierz("NIP", kNip);
    EXPECT_FALSE(w->czlonek("Blad").empty());
    EXPECT_FALSE(w->maCzlonka("VatCzynny"));
}

// Every datum of an answer passes the rules of a value the user types before anything fills a
// form: text that is no UTF-8, a format or bidirectional character, a length no field holds, an
// e-mail that is not one address.
TEST(KartotekiPowtorzonePola, AnAnswerWithADatumNoFieldMayHoldFillsNothing)
{
    using testy::SztucznyBIR;
    struct Przypadek {
        const char* opis;
        bool bir;
        std::string nazwa, email;
        std::string dana, powod;
    };
    const std::string formatu = "niewidoczny znak formatowania lub zmiany kierunku tekstu, którego nie można zapisać";
    const std::string adresu = "tekst, który nie jest jednym adresem e-mail";
    const Przypadek przypadki[] = {
        {"list: U+202E in the name", false,
         "PIEKARNIA \xe2\x80\xae"
         "NAL",
         "", "nazwa", formatu},
        {"list: U+200B in the name", false, "PIEKAR\xe2\x80\x8bNIA", "", "nazwa", formatu},
        {"list: U+FEFF in the name", false, "\xef\xbb\xbfPIEKARNIA", "", "nazwa", formatu},
        {"list: U+2066 in the name", false, "PIEKARNIA \xe2\x81\xa6X", "", "nazwa", formatu},
        {"list: a name of 5000 characters", false, std::string(5000, 'A'), "", "nazwa",
         "tekst dłuższy niż 500 znaków, którego nie można zapisać"},
        {"BIR: invalid UTF-8 in the name", true, "PIEKARNIA \xc3", "", "nazwa", "bajty, które nie są tekstem"},
        {"BIR: U+202A in the name", true, "\xe2\x80\xaaPIEKARNIA", "", "nazwa", formatu},
        {"BIR: an e-mail that is no address", true, "PIEKARNIA", "to nie jest adres", "e-mail", adresu},
        {"BIR: two addresses", true, "PIEKARNIA", "a@b.pl,c@d.pl", "e-mail", adresu},
        {"BIR: an address without a dot in its domain", true, "PIEKARNIA", "a@b", "e-mail", adresu},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rejestry r;
        std::optional<SztucznyBIR> b;
        if (p.bir) {
            r.kluczRegon(kKlucz);
            b.emplace(r.serwer);
            Pola podmiot = osobaFizycznaBIR();
            podmiot["Nazwa"] = p.nazwa;
            b->podmioty[kNip] = SztucznyBIR::rekordy({podmiot});
            b->raporty["012345678 BIR11OsFizycznaDzialalnoscCeidg"] =
                SztucznyBIR::rekordy({{{"fiz_regon9", "012345678"}, {"fiz_adresEmail", p.email}}});
        } else {
            r.serwer.odpowiadaj("/api/search/nip/", {200, wykazZNipem(kNip, p.nazwa)});
        }
        const std::string tekst = tekstZlejDanej("rejestru REGON", p.dana, p.powod);
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(tekst);
        const auto w = RejestrRegon().cicheFaileTechniczne(true).pobierz("NIP", kNip);
        EXPECT_EQ(w->czlonek("Blad"), tekst);
        niczegoNieWypelniono(*w);
    }
}

TEST(KartotekiPowtorzonePola, FormatCharactersAndUtf8AreTold)
{
    for (const char* t :
         {"\xe2\x80\x8b", "\xe2\x80\x8c", "\xe2\x80\x8d", "\xe2\x80\x8e", "\xe2\x80\x8f", "\xe2\x80\xaa",
          "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae", "\xe2\x81\xa0", "\xe2\x81\xa6",
          "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9", "\xef\xbb\xbf", "\xd8\x9c", "\xf3\xa0\x80\x81",
          // the soft hyphen, Arabic number signs
          "\xc2\xad", "\xd8\x80", "\xd8\x85"})
        EXPECT_TRUE(maZnakFormatu(std::string("a") + t + "b")) << naHex(t);
    for (const char* t : {"Piekarnia Łan", "zażółć gęślą jaźń €", "a-b", "\xc2\xa0", ""})
        EXPECT_FALSE(maZnakFormatu(t)) << naHex(t);
    for (const char* t : {"\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "a\x80"})
        EXPECT_FALSE(poprawnyUtf8(t)) << naHex(t);
    for (const char* t : {"", "abc", "zażółć", "€", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(poprawnyUtf8(t)) << naHex(t);
}

} // namespace testy_kartoteki
