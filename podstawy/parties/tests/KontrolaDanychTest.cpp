// What a name, an address, an e-mail or a bank account of the company or a counterparty can
// hold: the one set of rules its editors and the register fills pass their values through.

#include "parties/KontrolaDanych.h"

#include "Tekst.h"

#include <gtest/gtest.h>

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

} // namespace testy_kontrola_danych
