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
        // A country the IBAN registry does not list has no IBAN, whatever its check digits.
        {"zagraniczny spoza rejestru z cyframi kontrolnymi", konto, "US70 0210 0002 1123 4567 89",
         "zawiera nieprawidłowy numer rachunku bankowego: kraj o kodzie US nie nadaje numerów IBAN"},
        {"kod ZZ z cyframi kontrolnymi", konto, "ZZ68 0210 0002 1123 4567 89",
         "zawiera nieprawidłowy numer rachunku bankowego: kraj o kodzie ZZ nie nadaje numerów IBAN"},
        {"zagraniczny spoza rejestru bez cyfr kontrolnych", konto, "US 021000021 123456789",
         "zawiera nieprawidłowy numer rachunku bankowego: kraj o kodzie US nie nadaje numerów IBAN"},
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

// The IBAN registry's rows, as the registry prints them: the country code, the IBAN's length and
// the national account number's layout (runs of an exact length of digits n, capital letters a or
// either c). Written out here apart from the program's own table, so that a layout mistyped there
// shows as a vector the registry and the program disagree on.
const char* const kRejestrIBAN =
    "AD 24 4!n4!n12!c; AE 23 3!n16!n; AL 28 8!n16!c; AT 20 5!n11!n; AZ 28 4!a20!c; BA 20 3!n3!n8!n2!n;"
    "BE 16 3!n7!n2!n; BG 22 4!a4!n2!n8!c; BH 22 4!a14!c; BI 27 5!n5!n11!n2!n; BR 29 8!n5!n10!n1!a1!c;"
    "BY 28 4!c4!n16!c; CH 21 5!n12!c; CR 22 4!n14!n; CY 28 3!n5!n16!c; CZ 24 4!n6!n10!n; DE 22 8!n10!n;"
    "DJ 27 5!n5!n11!n2!n; DK 18 4!n9!n1!n; DO 28 4!c20!n; EE 20 2!n2!n11!n1!n; EG 29 4!n4!n17!n;"
    "ES 24 4!n4!n1!n1!n10!n; FI 18 3!n11!n; FK 18 2!a12!n; FO 18 4!n9!n1!n; FR 27 5!n5!n11!c2!n; GB 22 4!a6!n8!n;"
    "GE 22 2!a16!n; GI 23 4!a15!c; GL 18 4!n9!n1!n; GR 27 3!n4!n16!c; GT 28 4!c20!c; HN 28 4!a20!n; HR 21 7!n10!n;"
    "HU 28 3!n4!n1!n15!n1!n; IE 22 4!a6!n8!n; IL 23 3!n3!n13!n; IQ 23 4!a3!n12!n; IS 26 4!n2!n6!n10!n;"
    "IT 27 1!a5!n5!n12!c; JO 30 4!a4!n18!c; KW 30 4!a22!c; KZ 20 3!n13!c; LB 28 4!n20!c; LC 32 4!a24!c;"
    "LI 21 5!n12!c; LT 20 5!n11!n; LU 20 3!n13!c; LV 21 4!a13!c; LY 25 3!n3!n15!n; MC 27 5!n5!n11!c2!n;"
    "MD 24 2!c18!c; ME 22 3!n13!n2!n; MK 19 3!n10!c2!n; MN 20 4!n12!n; MR 27 5!n5!n11!n2!n; MT 31 4!a5!n18!c;"
    "MU 30 4!a2!n2!n12!n3!n3!a; NI 28 4!a20!n; NL 18 4!a10!n; NO 15 4!n6!n1!n; OM 23 3!n16!c; PK 24 4!a16!c;"
    "PL 28 8!n16!n; PS 29 4!a21!c; PT 25 4!n4!n11!n2!n; QA 29 4!a21!c; RO 24 4!a16!c; RS 22 3!n13!n2!n;"
    "RU 33 9!n5!n15!c; SA 24 2!n18!c; SC 31 4!a2!n2!n16!n3!a; SD 18 2!n12!n; SE 24 3!n16!n1!n; SI 19 5!n8!n2!n;"
    "SK 24 4!n6!n10!n; SM 27 1!a5!n5!n12!c; SO 23 4!n3!n12!n; ST 25 4!n4!n11!n2!n; SV 28 4!a20!n; TL 23 3!n14!n2!n;"
    "TN 24 2!n3!n13!n2!n; TR 26 5!n1!n16!c; UA 29 6!n19!c; VA 22 3!n15!n; VG 24 4!a16!n; XK 20 4!n10!n2!n;"
    "YE 30 4!a4!n18!c;";

// The registry's own example of each country's IBAN, in its electronic form.
const char* const kPrzykladyIBAN =
    "AD1200012030200359100100 AE070331234567890123456 AL47212110090000000235698741 AT611904300234573201 "
    "AZ21NABZ00000000137010001944 BA391290079401028494 BE68539007547034 BG80BNBG96611020345678 "
    "BH67BMAG00001299123456 BI4210000100010000332045181 BR1800360305000010009795493C1 BY13NBRB3600900000002Z00AB00 "
    "CH9300762011623852957 CR05015202001026284066 CY17002001280000001200527600 CZ6508000000192000145399 "
    "DE89370400440532013000 DJ2100010000000154000100186 DK5000400440116243 DO28BAGR00000001212453611324 "
    "EE382200221020145685 EG380019000500000000263180002 ES9121000418450200051332 FI2112345600000785 "
    "FK88SC123456789012 FO6264600001631634 FR1420041010050500013M02606 GB29NWBK60161331926819 GE29NB0000000101904917 "
    "GI75NWBK000000007099453 GL8964710001000206 GR1601101250000000012300695 GT82TRAJ01020000001210029690 "
    "HN88CABF00000000000250005469 HR1210010051863000160 HU42117730161111101800000000 IE29AIBK93115212345678 "
    "IL620108000000099999999 IQ98NBIQ850123456789012 IS140159260076545510730339 IT60X0542811101000000123456 "
    "JO94CBJO0010000000000131000302 KW81CBKU0000000000001234560101 KZ86125KZT5004100100 LB62099900000001001901229114 "
    "LC55HEMM000100010012001200023015 LI21088100002324013AA LT121000011101001000 LU280019400644750000 "
    "LV80BANK0000435195001 LY83002048000020100120361 MC5811222000010123456789030 MD24AG000225100013104168 "
    "ME25505000012345678951 MK07250120000058984 MN121234123456789123 MR1300020001010000123456753 "
    "MT84MALT011000012345MTLCAST001S MU17BOMM0101101030300200000MUR NI45BAPR00000013000003558124 NL91ABNA0417164300 "
    "NO9386011117947 OM810180000001299123456 PK36SCBL0000001123456702 PL61109010140000071219812874 "
    "PS92PALS000000000400123456702 PT50000201231234567890154 QA58DOHB00001234567890ABCDEFG RO49AAAA1B31007593840000 "
    "RS35260005601001611379 RU0304452522540817810538091310419 SA0380000000608010167519 "
    "SC18SSCB11010000000000001497USD SD2129010501234001 SE4550000000058398257466 SI56263300012039086 "
    "SK3112000000198742637541 SM86U0322509800000000270100 SO211000001001000100141 ST23000100010051845310146 "
    "SV62CENR00000000000000700025 TL380080012345678910157 TN5910006035183598478831 TR330006100519786457841326 "
    "UA213223130000026007233566001 VA59001123000012345678 VG96VPVG0000012345678901 XK051212012345678906 "
    "YE15CBYE0001018861234567891234";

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

struct KrajRejestru {
    std::string kod;
    std::size_t dlugosc = 0;
    std::string rodzaje; // the kind of each position of the national number: 'n', 'a' or 'c'
};

// The registry's rows with each layout spelled out position by position ("2!a3!n" is "aannn").
std::vector<KrajRejestru> rejestr()
{
    std::vector<KrajRejestru> w;
    std::istringstream wiersze(kRejestrIBAN);
    for (std::string wiersz; std::getline(wiersze, wiersz, ';');) {
        std::istringstream pola(wiersz);
        KrajRejestru k;
        std::string uklad;
        pola >> k.kod >> k.dlugosc >> uklad;
        std::size_t ile = 0;
        for (const char z : uklad) {
            if (z >= '0' && z <= '9')
                ile = ile * 10 + static_cast<std::size_t>(z - '0');
            else if (z != '!') {
                k.rodzaje.append(ile, z);
                ile = 0;
            }
        }
        if (!k.kod.empty()) w.push_back(k);
    }
    return w;
}

// A national account number of the given kinds: digits where a digit stands, letters where a
// letter does, and where either may stand, digits, letters or both in turn as `c` asks ('n', 'a',
// or anything else for both).
std::string rachunekUkladu(const std::string& rodzaje, std::size_t ziarno, char c)
{
    std::string t;
    for (const char rodzaj : rodzaje) {
        const std::size_t k = ziarno * 7 + t.size() * 13;
        const bool cyfra = rodzaj == 'n' || (rodzaj == 'c' && (c == 'n' || (c != 'a' && t.size() % 2 == 0)));
        t += cyfra ? static_cast<char>('0' + k % 10) : static_cast<char>('A' + k % 26);
    }
    return t;
}

const std::string kZlyRachunek = "zawiera nieprawidłowy numer rachunku bankowego: ";

} // namespace

// Bank codes the registry gives as letters (Georgia, Ireland, Pakistan, Palestine, the British
// Virgin Islands) refuse a digit, and Turkey's reserved digit refuses a letter, with the check
// digits right for the number as given, and the position named.
TEST(KontrolaDanych, BankCodesOfLettersAndTheReservedDigitFollowTheIbanRegistry)
{
    const OpisDanej konto{"Konto", RodzajDanej::Rachunek, 0};
    const struct {
        std::string numer;
        std::string powod;
    } przypadki[] = {
        {iban("GE", "NB0000000101904917"), ""},
        {iban("GE", "N10000000101904917"), "na pozycji 6 numeru IBAN kraju GE musi być litera"},
        {iban("GE", "0B0000000101904917"), "na pozycji 5 numeru IBAN kraju GE musi być litera"},
        {iban("IE", "AIBK93115212345678"), ""},
        {iban("IE", "A1BK93115212345678"), "na pozycji 6 numeru IBAN kraju IE musi być litera"},
        {iban("IE", "1234931152123456789"), "numer IBAN kraju IE ma 22 znaki, a podany numer ma 23 znaki"},
        {iban("PK", "SCBL0000001123456702"), ""},
        {iban("PK", "SCB10000001123456702"), "na pozycji 8 numeru IBAN kraju PK musi być litera"},
        {iban("PS", "PALS000000000400123456702"), ""},
        {iban("PS", "1ALS000000000400123456702"), "na pozycji 5 numeru IBAN kraju PS musi być litera"},
        {iban("VG", "VPVG0000012345678901"), ""},
        {iban("VG", "VPV00000012345678901"), "na pozycji 8 numeru IBAN kraju VG musi być litera"},
        {iban("TR", "0006100519786457841326"), ""},
        {iban("TR", "00061005ABCDEFGHIJKLMN"), ""},
        {iban("TR", "00061A0519786457841326"), "na pozycji 10 numeru IBAN kraju TR musi być cyfra"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KontrolaDanych::powod(konto, p.numer), p.powod.empty() ? "" : kZlyRachunek + p.powod) << p.numer;
}

// The account rule against the registry: every country's example, and for every country a number
// made from its layout at its length with right check digits, its either-kind positions held by
// digits, by letters and by both; refused with right check digits: a letter where the layout has a
// digit and a digit where it has a letter, at every such position, one character more or less, a
// wrong check digit. A country the registry lacks is held only to the check digits and 34
// characters, so a code the program lays out that the registry does not is caught too. A Polish
// number of 26 digits with or without its country code.
TEST(KontrolaDanych, AccountVectorsFollowTheIbanRegistry)
{
    const OpisDanej konto{"Konto", RodzajDanej::Rachunek, 0};
    struct Wektor {
        std::string numer;
        bool dobry;
    };
    std::vector<Wektor> wektory;
    const std::vector<KrajRejestru> kraje = rejestr();
    ASSERT_EQ(kraje.size(), 89u);
    std::map<std::string, const KrajRejestru*> wedlugKodu;
    for (const KrajRejestru& k : kraje)
        wedlugKodu[k.kod] = &k;
    ASSERT_EQ(wedlugKodu.size(), kraje.size());
    std::istringstream przyklady(kPrzykladyIBAN);
    std::size_t ilePrzykladow = 0;
    for (std::string p; przyklady >> p; ++ilePrzykladow) {
        ASSERT_EQ(wedlugKodu.count(p.substr(0, 2)), 1u) << p;
        EXPECT_EQ(p.size(), wedlugKodu[p.substr(0, 2)]->dlugosc) << p;
        wektory.push_back({p, true});
    }
    EXPECT_EQ(ilePrzykladow, kraje.size());
    std::size_t ziarno = 0;
    for (const KrajRejestru& k : kraje) {
        ++ziarno;
        ASSERT_EQ(k.rodzaje.size() + 4, k.dlugosc) << k.kod;
        for (const char c : {'n', 'a', 'x'}) {
            const std::string rachunek = rachunekUkladu(k.rodzaje, ziarno, c);
            wektory.push_back({iban(k.kod, rachunek), true});
        }
        const std::string rachunek = rachunekUkladu(k.rodzaje, ziarno, 'x');
        const std::string dobry = iban(k.kod, rachunek);
        for (std::size_t i = 0; i < k.rodzaje.size(); ++i) {
            if (k.rodzaje[i] == 'c') continue;
            std::string inny = rachunek;
            inny[i] = k.rodzaje[i] == 'n' ? 'K' : '7';
            wektory.push_back({iban(k.kod, inny), false});
        }
        std::string wGrupach;
        for (std::size_t i = 0; i < dobry.size(); ++i)
            wGrupach += (i && i % 4 == 0 ? " " : "") + std::string(1, dobry[i]);
        std::string zlaCyfra = dobry;
        zlaCyfra[3] = zlaCyfra[3] == '9' ? '0' : static_cast<char>(zlaCyfra[3] + 1);
        wektory.push_back({wGrupach, true});
        wektory.push_back({zlaCyfra, false});
        wektory.push_back({iban(k.kod, rachunek + "7"), false});
        wektory.push_back({iban(k.kod, rachunek.substr(0, rachunek.size() - 1)), false});
        wektory.push_back({iban(k.kod, rachunek + "00"), false});
    }
    // Every other code is no country of the registry: refused even with right check digits.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) {
            const std::string kod{a, b};
            if (kod != "PL" && wedlugKodu.count(kod) == 0)
                wektory.push_back({iban(kod, "012345678901234567890123456789"), false});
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
             // A country the registry lacks has no IBAN, even with its check digits right.
             {"US 021000021 123456789", false},
             {iban("US", "021000021123456789"), false},
             {iban("CA", "0001212345671234"), false},
             {iban("JP", "0001212345671234"), false},
             {iban("ZZ", "0001212345671234"), false},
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
            EXPECT_EQ(p.rfind(kZlyRachunek, 0), 0u) << w.numer << ": " << p;
    }
    EXPECT_GE(wektory.size(), 1500u);
    EXPECT_EQ(KontrolaDanych::powod(konto, iban("DE", "37040044053201300K")),
              kZlyRachunek + "na pozycji 22 numeru IBAN kraju DE musi być cyfra");
    EXPECT_EQ(KontrolaDanych::powod(konto, "DE893704004405320130001"),
              kZlyRachunek + "numer IBAN kraju DE ma 22 znaki, a podany numer ma 23 znaki");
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
                    char t[32]; // (room the compiler can prove; the fields are ten digits)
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
