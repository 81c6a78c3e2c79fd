// What a name, an address, an e-mail or a bank account of the company or a counterparty can
// hold: the one set of rules its editors and the register fills pass their values through.

#include "parties/KontrolaDanych.h"

#include "Tekst.h"

#include <gtest/gtest.h>

#include <map>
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
        {"zagraniczny spoza rejestru z cyframi kontrolnymi", konto, "US70 0210 0002 1123 4567 89", ""},
        {"zagraniczny spoza rejestru bez cyfr kontrolnych", konto, "US 021000021 123456789", kCyfryKontrolne},
        {"zagraniczny spoza rejestru z literami zamiast cyfr kontrolnych", konto, "CA ROYC 00012 123 4567",
         "zawiera nieprawidłowy numer rachunku bankowego: numer IBAN to kod kraju, dwie cyfry kontrolne i litery lub "
         "cyfry rachunku"},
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
    const std::vector<std::string> dobreDomeny = {"b.pl",
                                                  "x.ie",
                                                  "firma.com.pl",
                                                  "sub-domena.example.org",
                                                  "xn--80ak6aa92e.com",
                                                  "xn--w-uga1v8h.pl",
                                                  "a1.b2.info",
                                                  "example.co.uk",
                                                  "EXAMPLE.COM",
                                                  "poczta.onet.pl"};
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
    const std::vector<std::string> zleDomeny = {"", "b", "-", "b..pl", "b.pl.", ".b.pl", "b.pl?x=1", "b/c.pl", "-b.pl",
                                                "b-.pl", "b.p", "b.1", "[1.2.3.4]", "b_c.pl", "b pl",
                                                "b.pl\xe2\x80\xae", "b,c.pl", "b;pl", "xn--.com", "b.pl#",
                                                std::string(64, 'a') + ".pl", "b.pl\xc3", "b\xe2\x80\x8b.pl", "@b.pl",
                                                // Not ASCII: an international name goes encoded ("xn--").
                                                "żółw.pl",
                                                "f\xd1\x96rma.pl", // a Cyrillic "і"
                                                "firma.\xd1\x80\xd1\x84",
                                                "\xef\xbd\x86\xef\xbd\x89rma.pl", // full-width letters
                                                "firma\xc2\xb2.pl", "firma.p\xc5\x82", "\xd0\xb0.pl"};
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

// The IBAN registry's layout of each country's national number: runs of digits (n), capital
// letters (a) or either (c), for the vectors below.
const char* const kUkladyIBAN =
    "AD8n12c AE19n AL8n16c AT16n AZ4a20c BA16n BE12n BG4a6n8c BH4a14c BI23n BR23n1a1c BY4c4n16c CH5n12c CR18n "
    "CY8n16c CZ20n DE18n DJ23n DK14n DO4c20n EE16n EG25n ES20n FI14n FK2a12n FO14n FR10n11c2n GB4a14n GE2a16n "
    "GI4a15c GL14n GR7n16c GT24c HN4a20n HR17n HU24n IE4a14n IL19n IQ4a15n IS22n IT1a10n12c JO4a4n18c KW4a22c "
    "KZ3n13c LB4n20c LC4a24c LI5n12c LT16n LU3n13c LV4a13c LY21n MC10n11c2n MD20c ME18n MK3n10c2n MN16n MR23n "
    "MT4a5n18c MU4a19n3a NI4a20n NL4a10n NO11n OM3n16c PK4a16c PL24n PS4a21c PT21n QA4a21c RO4a16c RS18n RU14n15c "
    "SA2n18c SC4a20n3a SD14n SE20n SI15n SK20n SM1a10n12c SO19n ST21n SV4a20n TL19n TN20n TR5n1n16c UA6n19c VA18n "
    "VG4a16n XK16n YE4a4n18c";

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

// A layout's runs: how many characters of which kind.
std::vector<std::pair<std::size_t, char>> odcinki(const std::string& uklad)
{
    std::vector<std::pair<std::size_t, char>> w;
    std::size_t ile = 0;
    for (const char z : uklad) {
        if (z >= '0' && z <= '9') {
            ile = ile * 10 + static_cast<std::size_t>(z - '0');
        } else {
            w.push_back({ile, z});
            ile = 0;
        }
    }
    return w;
}

// A national account number that follows the layout: digits, letters, and both in turn where
// either may stand.
std::string rachunekUkladu(const std::string& uklad, std::size_t ziarno)
{
    std::string t;
    for (const auto& [ile, rodzaj] : odcinki(uklad))
        for (std::size_t i = 0; i < ile; ++i) {
            const std::size_t k = ziarno * 7 + t.size() * 13;
            t += rodzaj == 'n' || (rodzaj == 'c' && t.size() % 2 == 0) ? static_cast<char>('0' + k % 10)
                                                                       : static_cast<char>('A' + k % 26);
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
    std::map<std::string, std::size_t> dlugosci;
    std::istringstream dl(kDlugosciIBAN);
    for (std::string k; dl >> k;)
        dlugosci[k.substr(0, 2)] = std::stoul(k.substr(2));
    std::istringstream kraje(kUkladyIBAN);
    std::size_t ziarno = 0;
    for (std::string k; kraje >> k; ++ziarno) {
        const std::string kraj = k.substr(0, 2);
        const std::string uklad = k.substr(2);
        ASSERT_EQ(dlugosci.count(kraj), 1u) << kraj;
        const std::size_t dlugosc = dlugosci[kraj];
        const std::string rachunek = rachunekUkladu(uklad, ziarno);
        const std::string dobry = iban(kraj, rachunek);
        ASSERT_EQ(dobry.size(), dlugosc) << kraj;
        // A letter where the layout has a digit, a digit where it has a letter, at every such
        // position, each with the check digits made right for it.
        std::size_t od = 0;
        for (const auto& [ile, rodzaj] : odcinki(uklad)) {
            if (rodzaj != 'c')
                for (std::size_t i = od; i < od + ile; ++i) {
                    std::string inny = rachunek;
                    inny[i] = rodzaj == 'n' ? 'K' : '7';
                    wektory.push_back({iban(kraj, inny), false});
                }
            od += ile;
        }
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
             // Bank codes of letters only, a reserved digit.
             {iban("GE", "NB0000000101904917"), true},
             {iban("GE", "N10000000101904917"), false},
             {iban("IE", "AIBK93115212345678"), true},
             {iban("IE", "A1BK93115212345678"), false},
             {iban("PK", "SCBL0000001123456702"), true},
             {iban("PK", "SCB10000001123456702"), false},
             {iban("PS", "PALS000000000400123456702"), true},
             {iban("PS", "1ALS000000000400123456702"), false},
             {iban("VG", "VPVG0000012345678901"), true},
             {iban("VG", "VPV00000012345678901"), false},
             {iban("TR", "0006100519786457841326"), true},
             {iban("TR", "00061A0519786457841326"), false},
             {iban("TR", "00061005ABCDEFGHIJKLMN"), true},
             // A country the registry lacks: the check digits every IBAN has, at most 34 characters.
             {"US 021000021 123456789", false},
             {iban("US", "021000021123456789"), true},
             {iban("US", "0210000211234567890123456789012"), false},
             {"US00021000021123456789", false},
             {"XX00", false},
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
    EXPECT_GE(wektory.size(), 500u);
    EXPECT_EQ(KontrolaDanych::powod(konto, iban("DE", "37040044053201300K")),
              "zawiera nieprawidłowy numer rachunku bankowego: na pozycji 22 numeru IBAN kraju DE musi być cyfra");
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

namespace testy_kontrola_danych {

using jx::podstawy::KontrolaDanych;
using jx::podstawy::OpisDanej;
using jx::podstawy::RodzajDanej;

namespace {

// A PESEL of the first ten digits with its right check digit.
std::string zCyfraKontrolna(const std::string& dziesiec)
{
    static constexpr int wagi[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (std::size_t i = 0; i < 10; ++i)
        suma += (dziesiec[i] - '0') * wagi[i] % 10;
    return dziesiec + static_cast<char>('0' + (10 - suma % 10) % 10);
}

} // namespace

// A PESEL is held to its birth date (the century folded into the month) and its check digit:
// a month of 13 or 33 with a right check digit is no PESEL.
TEST(KontrolaDanych, PeselVectorsFollowTheirDateAndCheckDigit)
{
    const OpisDanej pesel{"PESEL", RodzajDanej::Pesel, 0};
    const std::string zly = "zawiera nieprawidłowy numer PESEL: ";
    struct Wektor {
        std::string numer;
        std::string powod; // "" right
    };
    std::vector<Wektor> wektory{
        {"44051401359", ""},
        {" 44051401359 ", ""},
        {"", ""},
        {"44051401358", zly + "cyfra kontrolna nie zgadza się z resztą numeru"},
        {"4405140135", zly + "numer PESEL ma 11 cyfr"},
        {"440514013591", zly + "numer PESEL ma 11 cyfr"},
        {"4405140135A", zly + "numer PESEL ma 11 cyfr"},
        {"440514-01359", zly + "numer PESEL ma 11 cyfr"},
    };
    // Every month of every century, the days each may have and one beyond.
    const int przesuniecia[] = {80, 0, 20, 40, 60};
    const int lata[] = {1800, 1900, 2000, 2100, 2200};
    for (std::size_t c = 0; c < 5; ++c)
        for (int rr : {0, 4, 23, 99})
            for (int m = 0; m <= 20; ++m) {
                const int rok = lata[c] + rr;
                const bool przestepny = (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
                const int dni[] = {31, przestepny ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                const int ostatni = m >= 1 && m <= 12 ? dni[m - 1] : 0;
                // A month field of 13 to 20 (with the offset: 33, 53 ...) is no month of any century.
                if (m > 12 && c != 1 && m + przesuniecia[c] > 92) continue;
                for (int d : {1, 15, 28, 29, 30, 31, 32, 0}) {
                    char t[11];
                    std::snprintf(t, sizeof t, "%02d%02d%02d%04d", rr, (m + przesuniecia[c]) % 100, d,
                                  (rr * 31 + m * 7 + d) % 10000);
                    const bool data = m >= 1 && m <= 12 && d >= 1 && d <= ostatni;
                    wektory.push_back({zCyfraKontrolna(std::string(t, 10)),
                                       data ? "" : zly + "pierwsze sześć cyfr nie jest datą urodzenia"});
                }
            }
    for (const auto& w : wektory) {
        SCOPED_TRACE(w.numer);
        EXPECT_EQ(KontrolaDanych::powod(pesel, w.numer), w.powod);
    }
    EXPECT_GE(wektory.size(), 500u);
    EXPECT_EQ(KontrolaDanych::bladPola(pesel, zCyfraKontrolna("8013010001")),
              "Pole \"PESEL\" zawiera nieprawidłowy numer PESEL: pierwsze sześć cyfr nie jest datą urodzenia.");
    EXPECT_EQ(KontrolaDanych::bladPola(pesel, zCyfraKontrolna("0133010001")),
              "Pole \"PESEL\" zawiera nieprawidłowy numer PESEL: pierwsze sześć cyfr nie jest datą urodzenia.");
}

} // namespace testy_kontrola_danych
