// The counterparty model over real KLIENT and DZIENNIK rows: every accessor from the row's
// copy and from the register, a document whose counterparty left the register, the
// special counterparties, the held counterparty, the name markers, and the caller's work
// area after each call.

#include "KartotekaKontrahentow.h"

#include "parties/KlasyKontrahentow.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <gtest/gtest.h>

#include <functional>

namespace testy_kontrahent {

using jx::BladWykonania;
using jx::FILL;
using jx::Wartosc;
using jx::podstawy::Kontrahent;
using Kartoteka = jx::testy::KartotekaKontrahentow;
using jx::testy::WierszTabeli;

namespace {

using Skrot = Kontrahent::Skrot;

// The document rows: 1 a full copy of ABC that differs from the register, 2 a copy of a
// counterparty deleted from the register, 3 the one-off counterparty, 4 ABC with only the
// country filled, 5 MUELLER with an empty copy.
const std::vector<WierszTabeli> kDokumenty = {
    {{"NAZWA_SKR", "ABC"},
     {"NAZWA_PEL", "ABC z dokumentu#"},
     {"ADRES", "ul. Dokumentowa 2"},
     {"MIASTO", "Kraków"},
     {"NIP_KOD", "PL"},
     {"NIP", "1111111111"},
     {"ID_WEW", "D-1"},
     {"TELEFON", "12 222 22 22"},
     {"EMAIL", "abc@dokument.pl"}},
    {{"NAZWA_SKR", "USUNIETY"},
     {"NAZWA_PEL", "Usunięty S.A."},
     {"ADRES", "ul. Stara 9"},
     {"KOD", "30-001"},
     {"MIASTO", "Kraków"},
     {"KRAJ", "Słowacja"},
     {"NIP_KOD", "SK"},
     {"NIP", "2020202020"}},
    {{"NAZWA_SKR", "#"}, {"NAZWA_PEL", "Jan Nowak"}, {"ADRES", "ul. Jednorazowa 1"}, {"KRAJ", "Litwa"}},
    {{"NAZWA_SKR", "ABC"}, {"KRAJ", "Polska"}},
    {{"NAZWA_SKR", "MUELLER"}},
};

struct Przypadek {
    const char* opis;
    std::function<Wartosc()> wywolanie;
    Wartosc wynik;
};

void sprawdz(const std::vector<Przypadek>& przypadki, int obszar)
{
    for (const auto& p : przypadki) {
        const Wartosc wynik = p.wywolanie();
        EXPECT_EQ(wynik, p.wynik) << p.opis << " gave [" << wynik.opis() << "]";
        // The caller's work area is selected again after every call.
        EXPECT_EQ(jx::SELECT(), obszar) << p.opis;
        EXPECT_FALSE(Kontrahent::trzymany().has_value()) << p.opis;
    }
}

} // namespace

TEST_F(Kartoteka, AccessorsOnTheCounterpartysOwnDocumentRow)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 1);
    const Skrot brak;
    const std::vector<Przypadek> przypadki = {
        {"nazwa", [&] { return Kontrahent::nazwa(brak); }, "ABC z dokumentu"},
        {"nazwa with markers", [&] { return Kontrahent::nazwa(brak, false, true); }, "ABC z dokumentu#"},
        {"nazwaPelna", [&] { return Kontrahent::nazwaPelna(brak); }, "ABC z dokumentu"},
        {"ulica", [&] { return Kontrahent::ulica(brak); }, "ul. Dokumentowa 2"},
        // The row's blank postal code and country are asked of the register.
        {"kod", [&] { return Kontrahent::kod(brak); }, "00-001"},
        {"kraj", [&] { return Kontrahent::kraj(brak); }, "Polska"},
        {"miejscowosc", [&] { return Kontrahent::miejscowosc(brak); }, "Kraków"},
        // The pair and the whole address take the row as it is.
        {"kodIMiejscowosc", [&] { return Kontrahent::kodIMiejscowosc(brak); }, "Kraków"},
        {"adres", [&] { return Kontrahent::adres(brak); }, "ul. Dokumentowa 2 Kraków"},
        {"nazwaIAdres", [&] { return Kontrahent::nazwaIAdres(brak); }, "ABC z dokumentu ul. Dokumentowa 2 Kraków"},
        {"NIPnazwaIAdres", [&] { return Kontrahent::NIPnazwaIAdres(brak); },
         "PL 1111111111 ABC z dokumentu ul. Dokumentowa 2 Kraków"},
        {"identyfikatorWewnetrzny", [&] { return Kontrahent::identyfikatorWewnetrzny(brak); }, "D-1"},
        {"nip", [&] { return Kontrahent::nip(brak); }, "PL 1111111111"},
        // Texts taken from the row as stored keep the column's trailing blanks.
        {"nipBezKodu", [&] { return Kontrahent::nipBezKodu(brak); }, FILL("1111111111", 20)},
        {"nipKod", [&] { return Kontrahent::nipKod(brak); }, "PL"},
        {"pesel", [&] { return Kontrahent::pesel(brak); }, FILL("", 11)},
        {"telefon", [&] { return Kontrahent::telefon(brak); }, FILL("12 222 22 22", 30)},
        {"email", [&] { return Kontrahent::email(brak); }, FILL("abc@dokument.pl", 40)},
        // Never from the row.
        {"iln", [&] { return Kontrahent::iln(brak); }, "5900000000001"},
        {"dln falls back to iln", [&] { return Kontrahent::dln(brak); }, "5900000000001"},
        {"powiazany", [&] { return Wartosc(Kontrahent::powiazany(brak)); }, true},
        {"nazwaSkrocona", [&] { return Kontrahent::nazwaSkrocona(brak); }, FILL("ABC", 40)},
        {"nazwaMozliwieKrotka", [&] { return Kontrahent::nazwaMozliwieKrotka(brak); }, FILL("ABC", 40)},
    };
    sprawdz(przypadki, obszar);
}

TEST_F(Kartoteka, AccessorsFromTheRegister)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 1);
    // Register only, or a short name that is not the row's as stored (trailing blanks count).
    for (const auto& sposob : {std::pair<Skrot, bool>{Skrot(), true}, {Skrot("ABC"), false}}) {
        const Skrot skrot = sposob.first;
        const bool tylkoKartoteka = sposob.second;
        const std::vector<Przypadek> przypadki = {
            {"nazwa", [&] { return Kontrahent::nazwa(skrot, tylkoKartoteka); }, "ABC Sp. z o.o. Oddział"},
            {"nazwa with markers", [&] { return Kontrahent::nazwa(skrot, tylkoKartoteka, true); },
             "ABC Sp. z o.o.#Oddział#"},
            {"nazwaPelna", [&] { return Kontrahent::nazwaPelna(skrot, tylkoKartoteka); }, "ABC Sp. z o.o. Oddział"},
            {"ulica", [&] { return Kontrahent::ulica(skrot, tylkoKartoteka); }, "ul. Kartotekowa 1"},
            {"kod", [&] { return Kontrahent::kod(skrot, tylkoKartoteka); }, "00-001"},
            {"miejscowosc", [&] { return Kontrahent::miejscowosc(skrot, tylkoKartoteka); }, "Warszawa"},
            {"kodIMiejscowosc", [&] { return Kontrahent::kodIMiejscowosc(skrot, tylkoKartoteka); }, "00-001 Warszawa"},
            {"kraj", [&] { return Kontrahent::kraj(skrot, tylkoKartoteka); }, "Polska"},
            // Poland is not written into an address.
            {"adres", [&] { return Kontrahent::adres(skrot, tylkoKartoteka); }, "ul. Kartotekowa 1 00-001 Warszawa"},
            {"nazwaIAdres", [&] { return Kontrahent::nazwaIAdres(skrot, tylkoKartoteka); },
             "ABC Sp. z o.o. Oddział ul. Kartotekowa 1 00-001 Warszawa"},
            {"NIPnazwaIAdres", [&] { return Kontrahent::NIPnazwaIAdres(skrot, tylkoKartoteka); },
             "PL 1234563218 ABC Sp. z o.o. Oddział ul. Kartotekowa 1 00-001 Warszawa"},
            {"identyfikatorWewnetrzny", [&] { return Kontrahent::identyfikatorWewnetrzny(skrot, tylkoKartoteka); },
             "K-1"},
            {"nip", [&] { return Kontrahent::nip(skrot, tylkoKartoteka); }, "PL 1234563218"},
            // From the register these are trimmed.
            {"nipBezKodu", [&] { return Kontrahent::nipBezKodu(skrot, tylkoKartoteka); }, "1234563218"},
            {"nipKod", [&] { return Kontrahent::nipKod(skrot, tylkoKartoteka); }, "PL"},
            {"pesel", [&] { return Kontrahent::pesel(skrot, tylkoKartoteka); }, "85031512344"},
            {"telefon", [&] { return Kontrahent::telefon(skrot, tylkoKartoteka); }, "22 111 11 11"},
            {"email", [&] { return Kontrahent::email(skrot, tylkoKartoteka); }, "abc@kartoteka.pl"},
        };
        sprawdz(przypadki, obszar);
    }

    // A foreign country ends the address; markers and escapes of the full name resolved.
    const std::vector<Przypadek> mueller = {
        {"adres", [] { return Kontrahent::adres(Skrot("MUELLER")); }, "Hauptstraße 5 10115 Berlin Niemcy"},
        {"nazwa", [] { return Kontrahent::nazwa(Skrot("MUELLER")); }, "Müller &  Söhne #1"},
        {"dln", [] { return Kontrahent::dln(Skrot("MUELLER")); }, "4000000000002"},
        {"powiazany", [] { return Wartosc(Kontrahent::powiazany(Skrot("MUELLER"))); }, false},
        {"nazwa without a full name", [] { return Kontrahent::nazwa(Skrot("BEZNAZWY")); }, "BEZNAZWY"},
    };
    sprawdz(mueller, obszar);
}

TEST_F(Kartoteka, ARowWithoutTheColumnsOrNoTableAnswersFromTheRegister)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int przed = jx::SELECT();
    EXPECT_EQ(Kontrahent::nazwa(Skrot("ABC")), "ABC Sp. z o.o. Oddział"); // no table open
    EXPECT_EQ(jx::SELECT(), przed);
    // A document table without the town column: the row's other copy columns still serve.
    std::vector<jx::PoleTabeli> bezMiasta;
    for (const auto& p : jx::testy::kolumnyKopii())
        if (p.nazwa != "MIASTO") bezMiasta.push_back(p);
    const int obszar = otworzNa(dziennik(kDokumenty, bezMiasta), 1);
    const std::vector<Przypadek> przypadki = {
        {"miejscowosc", [] { return Kontrahent::miejscowosc(); }, "Warszawa"},
        {"kodIMiejscowosc", [] { return Kontrahent::kodIMiejscowosc(); }, "00-001 Warszawa"},
        {"ulica", [] { return Kontrahent::ulica(); }, "ul. Dokumentowa 2"},
        {"nazwaIAdres", [] { return Kontrahent::nazwaIAdres(); },
         "ABC Sp. z o.o. Oddział ul. Kartotekowa 1 00-001 Warszawa"},
    };
    sprawdz(przypadki, obszar);
}

TEST_F(Kartoteka, TheCompanySettingTrustsOnlyFilledCopies)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 4);
    // Setting empty: the row's blank full name is used and falls back to the short name.
    EXPECT_EQ(Kontrahent::nazwa(), "ABC");
    EXPECT_EQ(Kontrahent::adres(), "");
    ustawPNIDAKJN("T");
    EXPECT_EQ(Kontrahent::nazwa(), "ABC Sp. z o.o. Oddział");
    // One filled column of the four is enough for the row's copy.
    EXPECT_EQ(Kontrahent::adres(), "");
    jx::biezacyObszar().idzDo(5);
    EXPECT_EQ(Kontrahent::adres(), "Hauptstraße 5 10115 Berlin Niemcy");
    EXPECT_EQ(jx::SELECT(), obszar);

    jx::biezacyObszar().idzDo(4);
    EXPECT_FALSE(Kontrahent::mozePobrac({}));
    EXPECT_TRUE(Kontrahent::mozePobrac({"KRAJ", "ADRES"}));
    EXPECT_FALSE(Kontrahent::mozePobrac({"ADRES", "KOD"}));
    EXPECT_FALSE(Kontrahent::mozePobrac({"KRAJ", "NIEMA"}));
    EXPECT_TRUE(Kontrahent::jestPole({}));
    EXPECT_TRUE(Kontrahent::jestPole({"ADRES", "ID_WEW"}));
    EXPECT_FALSE(Kontrahent::jestPole({"ADRES", "NIEMA"}));
    ustawPNIDAKJN(Wartosc());
    EXPECT_TRUE(Kontrahent::mozePobrac({"ADRES", "KOD"}));
}

TEST_F(Kartoteka, ADocumentWhoseCounterpartyWasDeletedFromTheRegister)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 2);
    const std::vector<Przypadek> przypadki = {
        {"nazwa from the row", [] { return Kontrahent::nazwa(); }, "Usunięty S.A."},
        {"adres from the row", [] { return Kontrahent::adres(); }, "ul. Stara 9 30-001 Kraków Słowacja"},
        {"nazwa of the register", [] { return Kontrahent::nazwa({}, true); }, ""},
        {"nazwaIAdres by name", [] { return Kontrahent::nazwaIAdres(Skrot("USUNIETY"), true); }, "USUNIETY"},
        {"nazwaIAdres without", [] { return Kontrahent::nazwaIAdres({}, true); }, ""},
        {"nip of the register", [] { return Kontrahent::nip({}, true); }, ""},
        {"iln", [] { return Kontrahent::iln(); }, ""},
        {"dln", [] { return Kontrahent::dln(); }, ""},
        {"powiazany", [] { return Wartosc(Kontrahent::powiazany()); }, false},
        {"ulica of a blank name", [] { return Kontrahent::ulica(Skrot("   ")); }, ""},
    };
    sprawdz(przypadki, obszar);
}

TEST_F(Kartoteka, SpecialCounterparties)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 3);
    // With the start-up markers "#" is the one-off, the anonymous and the missing one at once.
    const std::vector<Przypadek> przypadki = {
        {"nazwa", [] { return Kontrahent::nazwa(); }, ""},
        {"nazwaMozliwieKrotka", [] { return Kontrahent::nazwaMozliwieKrotka(); }, ""},
        {"ulica", [] { return Kontrahent::ulica(); }, ""},
        {"adres", [] { return Kontrahent::adres(); }, ""},
        {"nazwaIAdres", [] { return Kontrahent::nazwaIAdres(); }, ""},
        // The others answer like for any counterparty.
        {"kraj", [] { return Kontrahent::kraj(); }, "Litwa"},
        {"kraj of the register", [] { return Kontrahent::kraj({}, true); }, "Czechy"},
        {"nip of the register", [] { return Kontrahent::nip({}, true); }, "CZ 12345678"},
    };
    sprawdz(przypadki, obszar);

    struct Test {
        const char* skrot;
        bool wynik;
    };
    for (const Test& t : {Test{"#", true}, Test{"#   ", true}, Test{"  #", true}, Test{"", false}, Test{"   ", false},
                          Test{"ABC", false}, Test{"##", false}}) {
        EXPECT_EQ(Kontrahent::czyIncydentalny(t.skrot), t.wynik) << t.skrot;
        EXPECT_EQ(Kontrahent::czyAnonimowy(t.skrot), t.wynik) << t.skrot;
        EXPECT_EQ(Kontrahent::czyBrak(t.skrot), t.wynik) << t.skrot;
    }
    // Each test reads its own marker at every call; a blank marker matches nothing.
    jx::ZmiennePubliczne::ustaw("cKontrahentBrak", "   ");
    jx::ZmiennePubliczne::ustaw("cKontrahentAnonimowy", "ANONIM");
    EXPECT_FALSE(Kontrahent::czyBrak("   "));
    EXPECT_FALSE(Kontrahent::czyBrak("#"));
    EXPECT_TRUE(Kontrahent::czyAnonimowy(" ANONIM "));
    EXPECT_FALSE(Kontrahent::czyAnonimowy("anonim"));
    EXPECT_TRUE(Kontrahent::czyIncydentalny("#"));
    // No longer the missing counterparty, the one-off gets its name from the row ...
    EXPECT_EQ(Kontrahent::nazwa(), "Jan Nowak");
    // ... and is the one counterparty whose possibly short name is its full name.
    EXPECT_EQ(Kontrahent::nazwaMozliwieKrotka(), "Jan Nowak");
    EXPECT_EQ(Kontrahent::nazwaMozliwieKrotka(Skrot("#"), true), "Klient jednorazowy");
}

TEST_F(Kartoteka, TheHeldCounterparty)
{
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 5); // MUELLER's row
    Kontrahent::wczytaj("ABC");
    EXPECT_EQ(Kontrahent::nazwa(), "ABC Sp. z o.o. Oddział");
    EXPECT_EQ(Kontrahent::ulica(), "ul. Kartotekowa 1");
    EXPECT_EQ(Kontrahent::nip(), "PL 1234563218");
    EXPECT_EQ(jx::SELECT(), obszar);
    ASSERT_EQ(Kontrahent::trzymany(), std::optional<std::string>("ABC"));

    // The caller moved to another area: each answer still selects it again, and the end of
    // the hold selects the area of the first query, where the caller stood then.
    const std::string inny = (k_.korzen / "2024" / "INNY").string();
    jx::TabelaDbf::utworz(inny + ".DBF", {{"X", 'C', 1, 0}});
    const int drugi = jx::OTWORZZBIOR(inny);
    EXPECT_EQ(Kontrahent::kod(), "00-001");
    EXPECT_EQ(jx::SELECT(), drugi);
    Kontrahent::zakoncz();
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_FALSE(Kontrahent::trzymany().has_value());
    // Without a hold the row's own counterparty answers (its blank copy gives the short name).
    EXPECT_EQ(Kontrahent::nazwa(), "MUELLER");
}

TEST_F(Kartoteka, AnotherShortNameReleasesTheHeldCounterparty)
{
    kartoteka(jx::testy::wierszeKartoteki());
    otworzNa(dziennik(kDokumenty), 5);
    Kontrahent::wczytaj("ABC");
    EXPECT_EQ(Kontrahent::kod(), "00-001");
    EXPECT_EQ(Kontrahent::kod(Skrot("BEZNAZWY"), true), "");
    EXPECT_FALSE(Kontrahent::trzymany().has_value());
    EXPECT_EQ(Kontrahent::kod(), "10115"); // the row's MUELLER

    // A held counterparty that the register lacks stays held and answers the defaults.
    Kontrahent::wczytaj("NIKT");
    EXPECT_EQ(Kontrahent::nazwa(), "");
    EXPECT_EQ(Kontrahent::nazwaIAdres(), "");
    EXPECT_FALSE(Kontrahent::powiazany());
    EXPECT_EQ(Kontrahent::trzymany(), std::optional<std::string>("NIKT"));
}

TEST_F(Kartoteka, ShortNameWithTheRowsLocalGovernmentAndVatGroupMarks)
{
    const std::string plik = (k_.korzen / "2024" / "NAGLOWEK.DBF").string();
    jx::TabelaDbf::utworz(plik, {{"NAZWA_SKR", 'C', 20, 0}, {"JST", 'C', 1, 0}, {"GV", 'C', 1, 0}});
    otworzNa(plik, 1);
    ASSERT_TRUE(jx::RECAPPEND());
    jx::biezacyObszar().ustawPole("NAZWA_SKR", Wartosc("GMINA"));
    struct Znaki {
        const char* jst;
        const char* gv;
        std::string wynik;
    };
    for (const Znaki& z : {Znaki{"T", "T", "GMINA [JST]"}, Znaki{"", "T", "GMINA [GRUPA VAT]"},
                           Znaki{"T", "", "GMINA [JST]"}, Znaki{"", "", FILL("GMINA", 20)}}) {
        jx::biezacyObszar().ustawPole("JST", Wartosc(z.jst));
        jx::biezacyObszar().ustawPole("GV", Wartosc(z.gv));
        EXPECT_EQ(Kontrahent::nazwaSkrocona(), z.wynik) << z.jst << z.gv;
    }
    jx::RECUNLOCK();
    // With both marks blank a given short name comes back as given.
    EXPECT_EQ(Kontrahent::nazwaSkrocona(Skrot("X  ")), "X  ");
}

TEST(Kontrahent, MarkersAndEscapesOfTheFullName)
{
    struct Przypadek {
        const char* tekst;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"Kowalski#Jan", "Kowalski Jan"},
        {"#Firma Handlowa#", "Firma Handlowa"},
        {"  #Firma#  ", "Firma"},
        {"Sklep &hash;1", "Sklep #1"},
        {"A&amp;&hash;B", "A& B"},
        {"Bez znaczników", "Bez znaczników"},
        {"   ", "   "},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Kontrahent::usunHashe(p.tekst), p.wynik) << p.tekst;
}

TEST_F(Kartoteka, ARuntimeErrorInARegisterReadStillRestoresTheCallersArea)
{
    // A register of an older layout without the columns TP and DLN.
    kartotekaZKolumnami({{"NAZWA_SKR", 'C', 20, 0}, {"NAZWA_PEL", 'C', 60, 0}, {"ILN", 'C', 13, 0}},
                        {{{"NAZWA_SKR", "ABC"}, {"NAZWA_PEL", "ABC stara"}, {"ILN", "590"}}});
    const int obszar = otworzNa(dziennik(kDokumenty), 5);
    EXPECT_THROW(Kontrahent::powiazany(Skrot("ABC")), BladWykonania);
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_THROW(Kontrahent::dln(Skrot("ABC")), BladWykonania);
    EXPECT_EQ(jx::SELECT(), obszar);
    // No query was left behind: the next lookup and the row path work as before.
    EXPECT_EQ(Kontrahent::nazwa(Skrot("ABC")), "ABC stara");
    EXPECT_EQ(Kontrahent::kraj(), "");

    // While a counterparty is held the error ends the call in the caller's area as well,
    // and the hold's query still answers.
    Kontrahent::wczytaj("ABC");
    EXPECT_EQ(Kontrahent::iln(), "590");
    EXPECT_THROW(Kontrahent::powiazany(), BladWykonania);
    EXPECT_EQ(jx::SELECT(), obszar);
    EXPECT_EQ(Kontrahent::nazwa(), "ABC stara");
    Kontrahent::zakoncz();
    EXPECT_EQ(jx::SELECT(), obszar);
}

TEST_F(Kartoteka, ByName)
{
    jx::podstawy::zarejestrujKlasyKontrahentow();
    kartoteka(jx::testy::wierszeKartoteki());
    const int obszar = otworzNa(dziennik(kDokumenty), 1);
    auto& rejestr = jx::RejestrKlas::instancja();
    const auto wywolaj = [&](const char* metoda, std::vector<Wartosc> argumenty) {
        return rejestr.wywolaj("KONTRAHENT", metoda, argumenty);
    };
    struct Wywolanie {
        const char* metoda;
        std::vector<Wartosc> argumenty;
        Wartosc wynik;
    };
    const Wywolanie wywolania[] = {
        {"nazwa", {}, "ABC z dokumentu"},
        {"nazwa", {Wartosc(), true, true}, "ABC Sp. z o.o.#Oddział#"},
        {"nazwaIAdres", {"NIKT"}, "NIKT"},
        {"powiazany", {"ABC"}, true},
        {"dln", {"MUELLER"}, "4000000000002"},
        {"kraj", {"#", true}, "Czechy"},
        {"czyBrak", {"# "}, true},
        {"usunHashe", {"#A#"}, "A"},
        {"usunHashe", {Wartosc()}, Wartosc()},
    };
    for (const auto& w : wywolania) {
        EXPECT_EQ(wywolaj(w.metoda, w.argumenty), w.wynik) << w.metoda;
        EXPECT_EQ(jx::SELECT(), obszar) << w.metoda;
    }
    EXPECT_THROW(wywolaj("nazwa", {12}), BladWykonania);

    wywolaj("wczytaj", {"MUELLER"});
    EXPECT_EQ(wywolaj("miejscowosc", {}), Wartosc("Berlin"));
    wywolaj("zakoncz", {});
    EXPECT_FALSE(Kontrahent::trzymany().has_value());

    const jx::ObiektPtr blok = rejestr.utworz("Kontrahent");
    EXPECT_EQ(blok->wyslij("identyfikatorWewnetrzny", {}), Wartosc(""));
    blok->ustaw("miejscowosc", Wartosc("Opole"));
    EXPECT_EQ(blok->wyslij("MIEJSCOWOSC", {}), Wartosc("Opole"));
    EXPECT_THROW(blok->ustaw("kod", Wartosc(45)), BladWykonania);
}

} // namespace testy_kontrahent
