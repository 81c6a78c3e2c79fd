// Every way a user enters text: one reading of a typed number for fields and cells, no text cut
// in silence, a cell's error told with the window kept.

#include "OcenaLiczby.h"
#include "PolaIdentyfikatorow.h"
#include "PolaUbezpieczen.h"
#include "PoleDaty.h"
#include "PoleTekstowe.h"
#include "Przegladarka.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace testy_wpisywania {

using namespace jx;

// Only ASCII digits, one separator and a sign make a number; a blank, a no-break or a thin space
// only between groups of three before the separator. Everything else a program's own number
// reading takes (exponents, hexadecimal, nan, inf, other digit scripts) is refused with why.
TEST(OcenaLiczby, OnlyDigitsInGroupsOfThreeMakeANumber)
{
    struct Przypadek {
        const char* tekst;
        std::optional<double> wartosc; // nullopt: refused
        const char* powod;             // the start of the reason
    };
    const char* const odstep = "ma odstęp w innym miejscu niż między grupami po trzy cyfry";
    const char* const znak = "zawiera znak";
    const Przypadek przypadki[] = {
        {"1 234,50", 1234.5, ""},
        {"12 345 678", 12345678.0, ""},
        {"1\u00a0234", 1234.0, ""},
        {"1\u202f234,5", 1234.5, ""},
        {"1\u2009234", 1234.0, ""},
        {"-1 234", -1234.0, ""},
        {" 100 ", 100.0, ""},
        {"100\n", 100.0, ""},
        {"12 34", std::nullopt, odstep},
        {"1234 567", std::nullopt, odstep},
        {"1  234", std::nullopt, odstep},
        {"1 234 5", std::nullopt, odstep},
        {"1 ,5", std::nullopt, odstep},
        {"1,234 5", std::nullopt, odstep},
        {"- 5", std::nullopt, odstep},
        {"100\t200", std::nullopt, "zawiera znak o kodzie U+0009"},
        {"300\n400", std::nullopt, "zawiera znak o kodzie U+000A"},
        {"300\r\n400", std::nullopt, "zawiera znak o kodzie U+000D"},
        {"nan", std::nullopt, "zawiera znak „n”"},
        {"-inf", std::nullopt, "zawiera znak „i”"},
        {"infinity", std::nullopt, znak},
        {"1e300", std::nullopt, "zawiera znak „e”"},
        {"1E4", std::nullopt, "zawiera znak „E”"},
        {"0x10", std::nullopt, "zawiera znak „x”"},
        {"\u0661\u0662", std::nullopt, "zawiera znak „\u0661”"},
        {"\uff11\uff12", std::nullopt, "zawiera znak „\uff11”"},
        {"\u0967", std::nullopt, "zawiera znak „\u0967”"},
        {"1\u200f234", std::nullopt, "zawiera znak o kodzie U+200F"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        const OcenaLiczby o = ocenLiczbe(QString::fromUtf8(p.tekst), 13, 2, true);
        if (p.wartosc) {
            EXPECT_EQ(o.powod, "");
            ASSERT_TRUE(o.wartosc.has_value());
            EXPECT_EQ(*o.wartosc, *p.wartosc);
        } else {
            EXPECT_EQ(o.powod.rfind(p.powod, 0), 0u) << o.powod;
        }
    }
}

// A text field keeps every character typed or pasted, and a text longer than its column is
// refused with the field's name and the limit, never cut.
TEST(PoleTekstowe, ALongerTextStaysWholeAndIsRefusedWithTheLimit)
{
    struct Przypadek {
        int dlugosc;
        QString tekst;
        std::string blad;
    };
    const Przypadek przypadki[] = {
        {30, QString(30, 'a'), ""},
        {30, QString(41, 'a'), "Pole „Nazwisko” ma 41 znaków, a można w nim zapisać najwyżej 30 znaków."},
        {22, QString(22, QChar(0x0141)), ""},
        {22, QString(23, QChar(0x0141)), "Pole „Nazwisko” ma 23 znaki, a można w nim zapisać najwyżej 22 znaki."},
        {1, QStringLiteral("ab"), "Pole „Nazwisko” ma 2 znaki, a można w nim zapisać najwyżej 1 znak."},
        {0, QString(40000, 'x'), ""},
    };
    QWidget okno;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst.size());
        auto* pole = new PoleTekstowe(&okno, {10, 10}, {200, 20}, p.dlugosc);
        if (p.tekst.size() < 100)
            testy::wpiszTekst(pole->linia(), p.tekst.toStdString());
        else
            pole->linia()->insert(p.tekst); // as a paste does
        EXPECT_EQ(pole->linia()->text(), p.tekst) << "nothing typed or pasted is cut";
        EXPECT_EQ(pole->bladWartosci("Nazwisko"), p.blad);
        if (p.dlugosc > 0) { EXPECT_EQ(pole->bufferLength(), p.dlugosc); }
        // A value set from code that is longer than the column is shown whole as well.
        pole->ustawDana(Wartosc(p.tekst.toStdString()));
        EXPECT_EQ(pole->linia()->text(), p.tekst);
        delete pole;
    }
}

// An identifier pasted from a web page or a PDF: its look-alike dashes and spaces become the
// plain ones; a character the field does not take stays in it and is refused by name, never
// dropped in silence, nor does the paste vanish whole.
TEST(PolaIdentyfikatorow, LookAlikesAreMadePlainAndOtherCharactersAreRefusedByName)
{
    struct Przypadek {
        int rodzaj; // 0 NIP, 1 REGON, 2 micro-account, 3 e-mail, 4 insurance title code
        const char* wklejone;
        const char* pokazane;
        const char* blad;
    };
    const Przypadek przypadki[] = {
        {0, "526\u2010025\u201002\u201074", "526-025-02-74", ""},
        {0, "526\u2013025\u221202\uff0d74", "526-025-02-74", ""},
        {0, "PL\u00a05260250274", "PL 5260250274", ""},
        {0, "\uff15\uff12\uff16\uff10250274", "5260250274", ""},
        {0, "526/025/02/74", "526/025/02/74", "Pole „NIP” zawiera znak „/”, którego nie może w nim być."},
        {0, "5260250274\u200b", "5260250274\u200b",
         "Pole „NIP” zawiera znak o kodzie U+200B, którego nie może w nim być."},
        {0, " 526-025-02-74\u00a0", "526-025-02-74 ", ""},
        {1, "123\u00a0456\u00a0785", "123456785", ""},
        {1, "123-456-785 ", "123456785", ""},
        {1, "\uff11\uff12\uff13\u3000456785\n", "123456785", ""},
        {1, "12345678O", "12345678O", "Pole „NIP” zawiera znak „O”, którego nie może w nim być."},
        {1, "PL123456785", "PL123456785", "Pole „NIP” zawiera znak „P”, którego nie może w nim być."},
        {2, "12\u20091234\u202f5678", "12 1234 5678", ""},
        {2, "PL61 1090-1014", "61 1090 1014", ""},
        {2, "PL61\u20131090\u2013\uff11\uff10\uff11\uff14", "61 1090 1014", ""},
        {3, " biuro@firma.pl\t", "biuro@firma.pl", ""},
        {3, "\u00a0biuro\uff20firma.pl", "biuro@firma.pl", ""},
        {3, "jan kowalski@firma.pl", "jan kowalski@firma.pl",
         "Pole „NIP” zawiera znak o kodzie U+0020, którego nie może w nim być."},
        {3, "jan-kowalski@firma.pl", "jan-kowalski@firma.pl", ""},
        {4, "05 70 00", "057000", ""},
        {4, "05\u201370\u201300 ", "057000", ""},
        {4, "05.700", "05.700", "Pole „NIP” zawiera znak „.”, którego nie może w nim być."},
        {4, "0570001", "0570001", "Pole „NIP” ma 7 znaków, a można w nim zapisać najwyżej 6 znaków."},
    };
    QWidget okno;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wklejone);
        PoleTekstowe* pole =
            p.rodzaj == 0   ? static_cast<PoleTekstowe*>(new PoleNIPu(&okno, {10, 10}))
            : p.rodzaj == 1 ? static_cast<PoleTekstowe*>(new PoleREGONu(&okno, {10, 10}, {150, 20}))
            : p.rodzaj == 2 ? static_cast<PoleTekstowe*>(new PoleMikrorachunku(&okno, {10, 10}, {300, 20}))
            : p.rodzaj == 3 ? static_cast<PoleTekstowe*>(new PoleEmail(&okno, {10, 10}, {300, 20}, 60))
                            : static_cast<PoleTekstowe*>(new PoleKoduTytuluUbezpieczenia(&okno, {10, 10}));
        pole->ustawDana(Wartosc("stary"));
        pole->linia()->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(p.wklejone));
        pole->linia()->paste();
        EXPECT_EQ(pole->linia()->text(), QString::fromUtf8(p.pokazane));
        EXPECT_EQ(pole->bladWartosci("NIP"), p.blad);
        delete pole;
    }
    // A key outside the field's characters stays where it was typed, for the save to name it.
    auto* regon = new PoleREGONu(&okno, {10, 10}, {150, 20});
    QTest::keyClicks(regon->linia(), "12a4");
    EXPECT_EQ(regon->linia()->text(), "12a4");
    EXPECT_EQ(regon->bladWartosci("REGON"), "Pole „REGON” zawiera znak „a”, którego nie może w nim być.");
    // A stored value is shown and kept as it is: only what the user typed is judged and cleaned.
    regon->ustawDana(Wartosc("T239"));
    EXPECT_EQ(regon->bladWartosci("REGON"), "");
    regon->ustawDana(Wartosc("123 456-785"));
    EXPECT_EQ(regon->linia()->text(), "123 456-785");
    // Blanks typed between the groups go as they come, the cursor staying after the last key.
    regon->ustawDana(Wartosc());
    QTest::keyClicks(regon->linia(), "123 456 785");
    EXPECT_EQ(regon->linia()->text(), "123456785");
    EXPECT_EQ(regon->linia()->cursorPosition(), 9);
    // A blank typed between the groups of an account stays: it is one of the account's characters.
    auto* mikro = new PoleMikrorachunku(&okno, {10, 10}, {300, 20});
    QTest::keyClicks(mikro->linia(), "12 3456 ");
    EXPECT_EQ(mikro->linia()->text(), "12 3456 ");
}

// The one cleaning every identifier field uses, as a function: what goes and what stays.
TEST(PolaIdentyfikatorow, OneCleaningForEveryIdentifier)
{
    using R = RodzajIdentyfikatora;
    struct Przypadek {
        const char* tekst;
        const char* klasa;
        R rodzaj;
        const char* czysty;
    };
    const Przypadek przypadki[] = {
        {"\u00a044051401359\u2009", "[0-9]", R::Numer, "44051401359"},
        {"\uff14\uff14\uff10\uff15\uff11\uff14\uff10\uff11\uff13\uff15\uff19", "[0-9]", R::Numer, "44051401359"},
        {"05 70 00", "[0-9]", R::Numer, "057000"},
        {"PL 526-104-08-28", "[0-9A-Za-z -]", R::Numer, "PL 526-104-08-28"},
        {"pl61\u00a01090", "[0-9 ]", R::NumerBezPL, "61 1090"},
        {"PL61 1090", "[0-9]", R::Numer, "PL611090"},
        {"PL61-1090\u2012", "[0-9A-Z ]", R::Numer, "PL61 1090 "},
        {"\u0420L61", "[0-9 ]", R::NumerBezPL, "\u0420L61"},
        {" a b@c.pl\u202f", "[^\\s]", R::Adres, "a b@c.pl"},
        {"a\u2010b@c.pl", "[^\\s]", R::Adres, "a-b@c.pl"},
        {"12\u200b34", "[0-9]", R::Numer, "12\u200b34"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(czystyIdentyfikator(QString::fromUtf8(p.tekst), QString::fromUtf8(p.klasa), p.rodzaj),
                  QString::fromUtf8(p.czysty));
    }
}

// A date typed in another script's digits (the mask takes them) is read by what they stand for,
// not refused as a day the calendar lacks.
TEST(PoleDaty, DigitsOfAnotherScriptReadAsTheDateTheyWrite)
{
    QWidget okno;
    auto* data = new PoleDaty(&okno, {10, 10});
    struct Przypadek {
        const char* wpisane;
        Data data;
        std::string blad;
    };
    const std::string sep = separatorDaty().substr(0, 1);
    const Przypadek przypadki[] = {
        {"\u0661\u0662\u0660\u0663\u0662\u0660\u0662\u0666", GOTOWADATA(2026, 3, 12), ""},
        {"\u0967\u0968\u0966\u0969\u0968\u0966\u0968\u096c", GOTOWADATA(2026, 3, 12), ""},
        {"\u0663\u0661\u0660\u0662\u0662\u0660\u0662\u0666", Data(),
         "Pole „Data” zawiera datę 31" + sep + "02" + sep + "2026, której nie ma w kalendarzu."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wpisane);
        data->UstawPustaDana();
        data->linia()->setCursorPosition(0);
        data->linia()->insert(QString::fromUtf8(p.wpisane));
        EXPECT_EQ(data->bladWartosci("Data"), p.blad);
        EXPECT_EQ(data->pobierzDana().data(), p.data);
    }
}

namespace {

struct SiatkaLiczb {
    QWidget okno;
    PrzegladarkaEdytowalna* p = nullptr;
    std::vector<Wartosc> podane;

    SiatkaLiczb()
    {
        okno.resize(500, 300);
        p = new PrzegladarkaEdytowalna(&okno, {5, 5}, {450, 250});
        p->aArray = std::make_shared<Tablica>(Tablica{Wartosc(Tablica{Wartosc("Styczeń"), Wartosc(100.0)}),
                                                      Wartosc(Tablica{Wartosc("Luty"), Wartosc(200.0)})});
        p->addColumn([](const Wartosc& w) { return w[1]; }, 20, "Miesiąc");
        p->addColumn([](const Wartosc& w) { return w[2]; }, 10, "Podstawa", 'K');
        p->ustawZwrot(2, [this](Wartosc& w, const Wartosc& nowa) {
            podane.push_back(nowa);
            if (!nowa.jestLiczba()) return false;
            w[2] = nowa;
            return true;
        });
        p->create();
    }
    bool wpisz(int wiersz, const char* tekst)
    {
        return p->model()->setData(p->model()->index(wiersz - 1, 1), QString::fromUtf8(tekst), Qt::EditRole);
    }
};

} // namespace

// A number typed over a number is read as the fields read it: what they refuse reaches the
// setter as the text typed, never as a number that strtod or toDouble would make of it.
TEST(PrzegladarkaEdytowalna, ACellReadsATypedNumberAsTheFieldsDo)
{
    SiatkaLiczb s;
    struct Przypadek {
        const char* wpisane;
        std::optional<double> liczba; // nullopt: reaches the setter as text
    };
    for (const Przypadek& c : {Przypadek{"1 234,5", 1234.5}, Przypadek{"nan", std::nullopt},
                               Przypadek{"inf", std::nullopt}, Przypadek{"1e300", std::nullopt},
                               Przypadek{"0x10", std::nullopt}, Przypadek{"1e4", std::nullopt},
                               Przypadek{"100\t200", std::nullopt}, Przypadek{"12 34", std::nullopt},
                               Przypadek{"300\n400", std::nullopt}, Przypadek{"12,345", std::nullopt},
                               Przypadek{"\u0661", std::nullopt}}) {
        SCOPED_TRACE(c.wpisane);
        s.podane.clear();
        (*s.p->aArray)[0][2] = Wartosc(100.0);
        EXPECT_EQ(s.wpisz(1, c.wpisane), c.liczba.has_value());
        ASSERT_EQ(s.podane.size(), 1u);
        EXPECT_EQ(s.podane[0].jestLiczba(), c.liczba.has_value());
        if (c.liczba) {
            EXPECT_EQ(s.podane[0].liczba(), *c.liczba);
        }
        EXPECT_EQ((*s.p->aArray)[0][2].liczba(), c.liczba.value_or(100.0)) << "nothing else is stored";
    }
}

// An error thrown by the setter or by what runs after the edit is told, naming the cell; the
// rows are as they were and the window goes on.
TEST(PrzegladarkaEdytowalna, AnErrorAfterAnEditPutsTheRowsBackAndIsTold)
{
    SiatkaLiczb s;
    bool rzuc = true;
    s.p->edytuj = [&](int, int) {
        // The recalculation changes the other row before it fails.
        (*s.p->aArray)[1][2] = Wartosc(999.0);
        if (rzuc) throw std::runtime_error("Kwota poza zakresem obliczeń.");
    };
    for (const auto& [wiersz, tekst] :
         {std::pair<int, const char*>{1, "5000"}, std::pair<int, const char*>{2, "7 000,00"}}) {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Kolumna „Podstawa” w wierszu " + std::to_string(wiersz) +
                               " nie została zmieniona:\r\nKwota poza zakresem obliczeń.");
        EXPECT_FALSE(s.wpisz(wiersz, tekst));
        EXPECT_EQ((*s.p->aArray)[0][2].liczba(), 100.0);
        EXPECT_EQ((*s.p->aArray)[1][2].liczba(), 200.0);
        EXPECT_EQ(s.p->tekst(wiersz, 2), wiersz == 1 ? "100,00" : "200,00");
    }
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Kolumna „Podstawa” w wierszu 2 nie została zmieniona:\r\nKwota poza zakresem obliczeń.");
        EXPECT_FALSE(s.p->zmienKomorke(2, 2, Wartosc(1e300)));
        EXPECT_EQ((*s.p->aArray)[1][2].liczba(), 200.0);
    }
    rzuc = false;
    EXPECT_TRUE(s.wpisz(1, "5000"));
    EXPECT_EQ((*s.p->aArray)[0][2].liczba(), 5000.0);
}

} // namespace testy_wpisywania
