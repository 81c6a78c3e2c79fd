// What a name, an address, an e-mail or a bank account of the company or a counterparty can
// hold: the one set of rules its editors and the register fills pass their values through.

#include "parties/KontrolaDanych.h"

#include "Tekst.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace testy_kontrola_danych {

using jx::podstawy::KontrolaDanych;
using jx::podstawy::OpisDanej;
using jx::podstawy::RodzajDanej;

namespace {

const std::string kSterujacy =
    "zawiera znak sterujący (na przykład znak nowego wiersza lub tabulacji), którego nie można zapisać";
const std::string kNieEmail = "zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)";
const std::string kCyfryKontrolne =
    "zawiera nieprawidłowy numer rachunku bankowego: cyfry kontrolne nie zgadzają się z resztą numeru";
const std::string kLitera =
    "zawiera nieprawidłowy numer rachunku bankowego: w polskim numerze rachunku mogą być tylko cyfry";
const std::string k26Cyfr = "zawiera nieprawidłowy numer rachunku bankowego: polski numer rachunku ma 26 cyfr";

} // namespace

TEST(KontrolaDanych, EachKindOfValueIsHeldToItsRule)
{
    const OpisDanej nazwa{"Nazwa skrócona", RodzajDanej::Tekst, 40};
    const OpisDanej opis{"Podstawa zwolnienia z VAT", RodzajDanej::TekstWielowierszowy, 0};
    const OpisDanej email{"E-mail", RodzajDanej::Email, 60};
    const OpisDanej konto{"Konto", RodzajDanej::Rachunek, 52};
    struct Przypadek {
        const char* opis;
        const OpisDanej& pole;
        std::string wartosc;
        std::string powod;
    };
    const Przypadek przypadki[] = {
        {"nazwa", nazwa, "Piekarnia Łan", ""},
        {"pusta", nazwa, "", ""},
        {"SOH i ESC", nazwa, "Piekarnia \x01\x1b[2J", kSterujacy},
        {"łamanie wiersza w nazwie", nazwa, "Piekarnia\r\nŁan", kSterujacy},
        {"40 liter z polskimi znakami", nazwa, jx::REPLICATE("ż", 40), ""},
        {"41 znaków", nazwa, std::string(41, 'a'), "ma 41 znaków, a można w nim zapisać najwyżej 40 znaków"},
        {"10000 znaków", nazwa, std::string(10000, 'a'), "ma 10000 znaków, a można w nim zapisać najwyżej 40 znaków"},
        {"odstępy na końcu nie liczą się", nazwa, "Piekarnia" + std::string(60, ' '), ""},
        {"opis w wierszach", opis, "art. 113\r\nust. 1\n pkt 2", ""},
        {"tabulator w opisie", opis, "art.\t113", kSterujacy},
        {"adres e-mail", email, "biuro@piekarnia.pl", ""},
        {"e-mail pusty", email, "", ""},
        {"e-mail, który nie jest adresem", email, "to nie jest adres", kNieEmail},
        {"dwie małpy", email, "biuro@@piekarnia.pl", kNieEmail},
        {"e-mail z dopisanym nagłówkiem", email, "biuro@x.pl\r\nBcc: all@evil.pl", kSterujacy},
        {"polski IBAN", konto, "PL61109010140000071219812874", ""},
        {"polski IBAN w grupach", konto, "PL61 1090 1014 0000 0712 1981 2874", ""},
        {"kod kraju małymi literami", konto, "pl61109010140000071219812874", ""},
        {"polski bez kodu kraju", konto, "61 1090 1014 0000 0712 1981 2874", ""},
        {"zła cyfra kontrolna", konto, "PL61109010140000071219812875", kCyfryKontrolne},
        {"zła cyfra kontrolna bez kodu", konto, "61109010140000071219812875", kCyfryKontrolne},
        {"litera w miejscu cyfry", konto, "PL6110901014000007121981287X", kLitera},
        {"litera bez kodu kraju", konto, "6110901014000007121981287X", kLitera},
        {"za krótki polski", konto, "PL611090101400000712198128", k26Cyfr},
        {"500 cyfr", konto, std::string(500, '1'), "ma 500 znaków, a można w nim zapisać najwyżej 52 znaki"},
        {"niemiecki IBAN", konto, "DE89 3704 0044 0532 0130 00", ""},
        {"niemiecki ze złą cyfrą", konto, "DE89370400440532013001", kCyfryKontrolne},
        {"brytyjski IBAN z literami", konto, "GB82WEST12345698765432", ""},
        {"zagraniczny bez reguły", konto, "US 021000021 123456789", ""},
        {"zagraniczny bez reguły z literami", konto, "CA ROYC 00012 123 4567", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(KontrolaDanych::powod(p.pole, p.wartosc), p.powod);
    }
}

TEST(KontrolaDanych, MessagesNameTheFieldAsTheWindowShowsIt)
{
    const OpisDanej pole{"Numer domu", RodzajDanej::Tekst, 1};
    EXPECT_EQ(KontrolaDanych::bladPola(pole, "12"),
              "Pole \"Numer domu\" ma 2 znaki, a można w nim zapisać najwyżej 1 znak.");
    EXPECT_EQ(KontrolaDanych::bladPola(pole, "1"), "");
    EXPECT_EQ(KontrolaDanych::bladZRejestru({"Nazwa pełna", RodzajDanej::Tekst, 200}, "A\x1b"),
              "Rejestr podał dane, których nie można wpisać: wartość dla pola \"Nazwa pełna\" " + kSterujacy +
                  ". Nie wypełniono żadnego pola.");
    EXPECT_EQ(KontrolaDanych::bladZRejestru({"Nazwa pełna", RodzajDanej::Tekst, 200}, "A"), "");
    // The columns' widths come from the table catalogue.
    EXPECT_EQ(KontrolaDanych::dlugoscKolumny("FIRMA", "NAZWASKR"), 40u);
    EXPECT_EQ(KontrolaDanych::dlugoscKolumny("FIRMA", "KONTO"), 52u);
    EXPECT_EQ(KontrolaDanych::dlugoscKolumny("FIRMA", "PODZWO_F"), 0u); // a memo
    EXPECT_EQ(KontrolaDanych::dlugoscKolumny("FIRMA", "BRAK"), 0u);
    EXPECT_EQ(KontrolaDanych::dlugoscKolumny("KLIENT", "EMAIL") > 0, true);
    EXPECT_EQ(KontrolaDanych::poczatek("Łódź i okolice", 4), "Łódź");
}

// The e-mail rule is the address form of RFC 5322 without comments, quoted local parts or literal
// domains: a dot-atom, "@", a host name with a dot; every pair of parts below is one vector.
TEST(KontrolaDanych, EMailVectorsFollowTheDotAtomRule)
{
    const OpisDanej email{"E-mail", RodzajDanej::Email, 0};
    const std::vector<std::string> dobreLokalne = {
        "a", "jan.kowalski", "o'brien", "x+tag", "a_b", "A-B", "1", "ab.cd.ef", "!#$%&'*+-/=?^_`{|}~", "J.Nowak"};
    const std::vector<std::string> dobreDomeny = {
        "b.pl",       "x.ie",          "firma.com.pl", "sub-domena.example.org", "xn--80ak6aa92e.com", "żółw.pl",
        "a1.b2.info", "example.co.uk", "EXAMPLE.COM",  "poczta.onet.pl"};
    const std::vector<std::string> zleLokalne = {"",
                                                 ".a",
                                                 "a.",
                                                 "a..b",
                                                 "a b",
                                                 "a\"b",
                                                 "a(b)",
                                                 "a,b",
                                                 "a;b",
                                                 "a:b",
                                                 "a<b",
                                                 "a>b",
                                                 "a[b]",
                                                 "a\\b",
                                                 "ą",
                                                 "\"cytat\"",
                                                 "a\xe2\x80\xae",
                                                 "a\xe2\x80\x8b",
                                                 "a\xc3",
                                                 std::string(65, 'a')};
    const std::vector<std::string> zleDomeny = {"",
                                                "b",
                                                "-",
                                                "b..pl",
                                                "b.pl.",
                                                ".b.pl",
                                                "b.pl?x=1",
                                                "b/c.pl",
                                                "-b.pl",
                                                "b-.pl",
                                                "b.p",
                                                "b.1",
                                                "[1.2.3.4]",
                                                "b_c.pl",
                                                "b pl",
                                                "b.pl\xe2\x80\xae",
                                                "b,c.pl",
                                                "b;pl",
                                                "xn--.com",
                                                "b.pl#",
                                                std::string(64, 'a') + ".pl",
                                                "b.pl\xc3",
                                                "b\xe2\x80\x8b.pl",
                                                "@b.pl"};
    const std::string zly = "zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)";
    int wektory = 0;
    const auto sprawdz = [&](const std::string& adres, bool dobry) {
        ++wektory;
        const std::string p = KontrolaDanych::powod(email, adres);
        if (dobry)
            EXPECT_EQ(p, "") << adres;
        else
            EXPECT_FALSE(p.empty()) << adres;
        // A refusal for the characters themselves may say so; any other is the address's.
        if (!dobry && p != zly) {
            EXPECT_NE(p.find("zawiera"), std::string::npos) << adres;
        }
    };
    for (const auto& l : dobreLokalne)
        for (const auto& d : dobreDomeny)
            sprawdz(l + "@" + d, true);
    for (const auto& l : zleLokalne)
        for (const auto& d : {"b.pl", "x.ie", "firma.com.pl"})
            sprawdz(l + "@" + d, false);
    for (const auto& l : {"a", "o'brien", "jan.kowalski"})
        for (const auto& d : zleDomeny)
            sprawdz(std::string(l) + "@" + d, false);
    for (const char* a : {"-@-", "a@b", "a@b..pl", ".a@b.pl", "a@b.pl?x=1", "a@b/c.pl", "a@b.pl,c@d.pl", "a@@b.pl",
                          "a@b.pl c@d.pl", "to nie jest adres", "@", "a@", "@b.pl", "a.b.pl"})
        sprawdz(a, false);
    sprawdz("o'brien@x.ie", true);
    sprawdz(std::string(64, 'a') + "@b.pl", true);
    EXPECT_GE(wektory, 200);
}

namespace {

// The IBAN registry's lengths, written as the registry lists them, for the vectors below.
const char* const kDlugosciIBAN =
    "AD24 AE23 AL28 AT20 AZ28 BA20 BE16 BG22 BH22 BI27 BR29 BY28 CH21 CR22 CY28 CZ24 DE22 DJ27 DK18 DO28 EE20 EG29 "
    "ES24 FI18 FK18 FO18 FR27 GB22 GE22 GI23 GL18 GR27 GT28 HN28 HR21 HU28 IE22 IL23 IQ23 IS26 IT27 JO30 KW30 KZ20 "
    "LB28 LC32 LI21 LT20 LU20 LV21 LY25 MC27 MD24 ME22 MK19 MN20 MR27 MT31 MU30 NI28 NL18 NO15 OM23 PK24 PL28 PS29 "
    "PT25 QA29 RO24 RS22 RU33 SA24 SC31 SD18 SE24 SI19 SK24 SM27 SO23 ST25 SV28 TL23 TN24 TR26 UA29 VA22 VG24 XK20 "
    "YE30";

// The check digits of a country's account number, by ISO 7064 MOD 97-10.
std::string cyfryKontrolne(const std::string& kraj, const std::string& rachunek)
{
    const std::string przestawiony = rachunek + kraj + "00";
    int reszta = 0;
    for (const char z : przestawiony) {
        const int w = z >= 'A' && z <= 'Z' ? z - 'A' + 10 : z - '0';
        reszta = w >= 10 ? (reszta * 100 + w) % 97 : (reszta * 10 + w) % 97;
    }
    const int k = 98 - reszta;
    return std::string(1, static_cast<char>('0' + k / 10)) + static_cast<char>('0' + k % 10);
}

std::string iban(const std::string& kraj, const std::string& rachunek)
{
    return kraj + cyfryKontrolne(kraj, rachunek) + rachunek;
}

// A national account number of the given length, letters among the digits where a country's
// numbers may hold them.
std::string rachunekDlugosci(std::size_t n, std::size_t ziarno, bool litery)
{
    std::string t;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (ziarno * 7 + i * 13) % 36;
        t += litery && i < 4 && k >= 10 ? static_cast<char>('A' + k - 10) : static_cast<char>('0' + k % 10);
    }
    return t;
}

} // namespace

// The account rule: every country of the IBAN registry at its length with right check digits,
// and nothing else, whatever the check digits; a Polish number of 26 digits.
TEST(KontrolaDanych, AccountVectorsFollowTheIbanRegistry)
{
    const OpisDanej konto{"Konto", RodzajDanej::Rachunek, 0};
    struct Wektor {
        std::string numer;
        bool dobry;
    };
    std::vector<Wektor> wektory;
    std::istringstream kraje(kDlugosciIBAN);
    std::size_t ziarno = 0;
    for (std::string k; kraje >> k; ++ziarno) {
        const std::string kraj = k.substr(0, 2);
        const std::size_t dlugosc = std::stoul(k.substr(2));
        const bool litery = kraj != "PL";
        const std::string rachunek = rachunekDlugosci(dlugosc - 4, ziarno, litery);
        const std::string dobry = iban(kraj, rachunek);
        ASSERT_EQ(dobry.size(), dlugosc);
        std::string wGrupach;
        for (std::size_t i = 0; i < dobry.size(); ++i)
            wGrupach += (i && i % 4 == 0 ? " " : "") + std::string(1, dobry[i]);
        std::string zlaCyfra = dobry;
        zlaCyfra[3] = zlaCyfra[3] == '9' ? '0' : static_cast<char>(zlaCyfra[3] + 1);
        wektory.push_back({dobry, true});
        wektory.push_back({wGrupach, true});
        wektory.push_back({zlaCyfra, false});
        // One character more or less, with the check digits made right for it.
        wektory.push_back({iban(kraj, rachunek + "7"), false});
        wektory.push_back({iban(kraj, rachunek.substr(0, rachunek.size() - 1)), false});
        wektory.push_back({iban(kraj, rachunek + "00"), false});
    }
    for (const auto& [numer, dobry] : std::vector<Wektor>{
             {"PL61109010140000071219812874", true},
             {"61109010140000071219812874", true},
             {"61 1090 1014 0000 0712 1981 2874", true},
             {"PL61109010140000071219812875", false},
             {"6110901014000007121981287", false},
             {"!!!", false},
             {"_PL61109010140000071219812874", false},
             {"#61109010140000071219812874", false},
             {"P", false},
             {"DE89370400440532013000", true},
             {"DE8937040044053201300", false},
             {"GB82WEST12345698765432", true},
             {"US 021000021 123456789", true}, // a country without IBAN: no rule
             {"US02100002!123456789", false},
         })
        wektory.push_back({numer, dobry});
    for (const auto& w : wektory) {
        const std::string p = KontrolaDanych::powod(konto, w.numer);
        if (w.dobry)
            EXPECT_EQ(p, "") << w.numer;
        else
            EXPECT_EQ(p.rfind("zawiera nieprawidłowy numer rachunku bankowego: ", 0), 0u) << w.numer << ": " << p;
    }
    EXPECT_GE(wektory.size(), 300u);
    EXPECT_EQ(
        KontrolaDanych::powod(konto, "DE893704004405320130001"),
        "zawiera nieprawidłowy numer rachunku bankowego: numer IBAN kraju DE ma 22 znaki, a podany numer ma 23 znaki");
}

// A character that shows nothing or turns the text around is refused in every kind of field,
// with the field's caption.
TEST(KontrolaDanych, FormatAndBidirectionalCharactersAreRefusedWithTheFieldsCaption)
{
    const std::string powod = "zawiera niewidoczny znak formatowania lub zmiany kierunku tekstu (na przykład spację o "
                              "zerowej szerokości), którego nie można zapisać";
    for (const char* znak : {"\xe2\x80\x8b", "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad",
                             "\xe2\x80\xae", "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9",
                             "\xef\xbb\xbf", "\xe2\x80\x8f", "\xe2\x81\xa0"}) {
        for (const auto& [pole, wartosc] : std::vector<std::pair<OpisDanej, std::string>>{
                 {{"Nazwa skrócona", RodzajDanej::Tekst, 40}, std::string("Firma") + znak},
                 {{"Podstawa zwolnienia z VAT", RodzajDanej::TekstWielowierszowy, 0}, std::string(znak) + "art. 113"},
                 {{"E-mail", RodzajDanej::Email, 60}, std::string("a@b.pl") + znak},
                 {{"Konto", RodzajDanej::Rachunek, 52}, std::string("PL61109010140000071219812874") + znak}}) {
            SCOPED_TRACE(pole.podpis + " " + jx::naHex(znak));
            EXPECT_EQ(KontrolaDanych::bladPola(pole, wartosc), "Pole \"" + pole.podpis + "\" " + powod + ".");
        }
    }
    EXPECT_EQ(KontrolaDanych::bladPola({"Miejscowość", RodzajDanej::Tekst, 40}, "Łód\xc5"),
              "Pole \"Miejscowość\" zawiera bajty, które nie są tekstem.");
}

} // namespace testy_kontrola_danych
