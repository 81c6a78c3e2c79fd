// Booking accounts: name and structure, whether an account suits a document, the rental
// test of the year, and the kept rental and article answers.

#include "accounting/KontoKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "SilnikXql.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::KontoKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

// An account row of 2024, the year the fixture opens. The columns in reszta follow the three fixed
// ones, so a test names only what it is about.
Wiersz konto(double numer, const char* nazwa, std::vector<std::pair<std::string, Wartosc>> reszta = {})
{
    Wiersz w = {{"ROK", 2024}, {"KONTO", numer}, {"NAZWA", nazwa}};
    w.insert(w.end(), reszta.begin(), reszta.end());
    return w;
}

class KorzenKont : public KorzenDokumentow {
public:
    // The columns named in bez are left out of the table itself, which stands for a data set that
    // lacks them.
    explicit KorzenKont(const std::vector<Wiersz>& konta, const std::vector<std::string>& bez = {})
        : KorzenDokumentow(2024)
    {
        tabela("KONTA", 2024, konta, bez);
        // Book kind 4 prints code 7 as column 9, a shift that lets the tests tell a code from a
        // printed column.
        jx::testy::ustawObiekt("oFirma", {{"PobierzRodzajPKPiR", 4}});
    }
    ~KorzenKont() { ZmiennePubliczne::ustaw("Ryczalt", false); }
};

} // namespace

// A missing account is an ordinary answer, an empty name and false, not an error. Without an
// argument the number comes from the row the work area stands on, here record 2, account 8.
TEST(KontoKsiegowe, NameAndStructureOfAnAccountAndOfAMissingOne)
{
    KorzenKont korzen({konto(7, "Sprzedaż towarów", {{"STRUKTURA", true}}), konto(8, "Usługi")});
    // The name as the column holds it, padded to its width.
    EXPECT_EQ(jx::RTRIM(KontoKsiegowe::nazwa(7)), "Sprzedaż towarów");
    EXPECT_TRUE(KontoKsiegowe::struktura(7));
    EXPECT_FALSE(KontoKsiegowe::struktura(8));
    EXPECT_EQ(KontoKsiegowe::nazwa(9), "");
    EXPECT_FALSE(KontoKsiegowe::struktura(9));
    // Left out: the current row's KONTO.
    korzen.stanNa("KONTA", 2024, 2);
    EXPECT_EQ(jx::RTRIM(KontoKsiegowe::nazwa()), "Usługi");
}

TEST(KontoKsiegowe, SuitsADocumentOfColumnRegisterAndType)
{
    // Account rows: KSIEGA 7 (printed as column 9 in book kind 4), register 2, type 1;
    // and KSIEGA 0.
    KorzenKont korzen({konto(1, "Przychody", {{"KSIEGA", 7}, {"REJESTR", 2}, {"TYP_FAKT", 1}}),
                       konto(2, "Bez kolumny", {{"KSIEGA", 0}, {"REJESTR", 2}, {"TYP_FAKT", 1}})});
    struct Przypadek {
        bool ryczalt;
        std::uint32_t rekord;
        // A value of -1 means the condition is not tested. 0 is a real column: it suits account 2,
        // whose KSIEGA is 0, and refuses account 1.
        double kolumna, rejestr, typ;
        bool odpowiada;
    };
    const Przypadek przypadki[] = {
        {false, 1, -1, -1, -1, true},
        {false, 1, 9, 2, 1, true},
        {false, 1, 7, 2, 1, false}, // the code, not the printed column
        {false, 1, 0, -1, -1, false},
        {false, 2, 0, 2, 1, true},
        {false, 2, 0, 3, 1, false},
        {false, 2, 0, 2, 4, false},
        {false, 2, 9, -1, -1, false},
        // Under the lump-sum register KSIEGA is a rate slot: the column is not tested.
        {true, 1, 0, 2, 1, true},
        {true, 2, 13, -1, -1, true},
        {true, 1, 5, 3, -1, false},
    };
    for (const auto& p : przypadki) {
        ZmiennePubliczne::ustaw("Ryczalt", p.ryczalt);
        // The account is not passed as an argument: odpowiada reads the current row of KONTA, so
        // the record must be chosen before the call. It also depends on Ryczalt, set just above.
        korzen.stanNa("KONTA", 2024, p.rekord);
        EXPECT_EQ(KontoKsiegowe::odpowiada(p.kolumna, p.rejestr, p.typ), p.odpowiada)
            << p.ryczalt << " " << p.rekord << " " << p.kolumna << " " << p.rejestr << " " << p.typ;
        // Closed on each pass, so that the next case opens and positions the table afresh.
        jx::ZAMKNIJZBIOR();
    }
}

TEST(KontoKsiegowe, RentalInTheYear)
{
    {
        // One account with a NAJEM_TYP other than 0 is enough, and it need not be the first row.
        // Each block ends the life of its root before the next one is built.
        KorzenKont korzen({konto(1, "A"), konto(2, "B", {{"NAJEM_TYP", 2}})});
        EXPECT_TRUE(KontoKsiegowe::czyWystepujeNajem());
    }
    {
        KorzenKont korzen({konto(1, "A")});
        EXPECT_FALSE(KontoKsiegowe::czyWystepujeNajem());
    }
    {
        KorzenKont korzen({});
        EXPECT_FALSE(KontoKsiegowe::czyWystepujeNajem());
    }
}

TEST(KontoKsiegowe, RentalAndArticleTests)
{
    KorzenKont korzen({konto(1, "Najem lokalu", {{"NAJEM_TYP", 1}, {"NAJEM_PRYW", true}}),
                       konto(2, "Przychody, o których mowa w ART. 24 UST. 1 PKT 1 LIT. B"),
                       konto(3, "art. 24 ust. 1 pkt 1 lit. a"), konto(4, "art. 24 ust. 1 pkt 1 lit.  c")});
    // The answer is an optional, and an empty optional equals neither true nor false, so these
    // checks also prove that a value was returned, even for account 99, which does not exist.
    EXPECT_EQ(KontoKsiegowe::najem(1), true);
    EXPECT_EQ(KontoKsiegowe::najem(2), false);
    EXPECT_EQ(KontoKsiegowe::najem(99), false);
    EXPECT_EQ(KontoKsiegowe::najemPrywatny(1), true);
    EXPECT_EQ(KontoKsiegowe::najemPrywatny(2), false);
    struct Przypadek {
        double konto;
        const char* litera;
        bool cytuje;
    };
    // The citation is looked for inside the name, without regard to case in either the name or the
    // letter: account 2 is written in capitals and matches both "b" and "B".
    const Przypadek przypadki[] = {
        {2, "b", true},   {2, "B", true},  {2, "a", false},
        {3, "a", true},   {3, "d", false}, {4, "c", false}, // a blank between "lit." and the letter is another text
        {99, "a", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KontoKsiegowe::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(p.konto, p.litera), p.cytuje)
            << p.konto << p.litera;
    // Without a letter: "a".
    EXPECT_EQ(KontoKsiegowe::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(3), true);
}

TEST(KontoKsiegowe, PrivateRentalIsFalseWithoutItsColumn)
{
    // The table lacks NAJEM_PRYW altogether. The private-rental test must answer false instead of
    // failing, while the plain rental test, which needs only NAJEM_TYP, still finds the rental.
    KorzenKont korzen({konto(1, "Najem", {{"NAJEM_TYP", 1}})}, {"NAJEM_PRYW"});
    EXPECT_EQ(KontoKsiegowe::najemPrywatny(1), false);
    EXPECT_EQ(KontoKsiegowe::najem(1), true);
}

TEST(KontoKsiegowe, KeptAnswersAreClearedOnRequest)
{
    KorzenKont korzen({konto(5, "Najem", {{"NAJEM_TYP", 1}})});
    // This first call reads the table and keeps the answer that the later calls are compared with.
    EXPECT_EQ(KontoKsiegowe::najem(5), true);
    // The account changes: the kept answer stands until it is cleared.
    jx::XQL("FROM KONTA WHERE ROK={1} AND KONTO={2}", 2024, 5);
    jx::RECLOCK();
    // The field is written straight into the work area, past KontoKsiegowe, so nothing tells the
    // class that its kept answer is out of date.
    jx::biezacyObszar().ustawPole("NAJEM_TYP", 0);
    jx::RECUNLOCK();
    jx::XQLCLOSE();
    EXPECT_EQ(KontoKsiegowe::najem(5), true);
    // With true as the second argument the call only clears and returns no value. The call after
    // it reads the row again and sees the 0.
    EXPECT_EQ(KontoKsiegowe::najem(5, true), std::nullopt);
    EXPECT_EQ(KontoKsiegowe::najem(5), false);
}

TEST(KontoKsiegowe, AccountsOfFiveDigitsAreKeptApart)
{
    KorzenKont korzen({konto(10000, "Najem", {{"NAJEM_TYP", 1}, {"NAJEM_PRYW", true}}),
                       konto(20000, "Sprzedaż art. 24 ust. 1 pkt 1 lit. b")});
    // The two accounts are asked in turn with opposite answers, so a key that cut or lost the
    // fifth digit would hand the second account the first one's answer.
    EXPECT_EQ(KontoKsiegowe::najem(10000), true);
    EXPECT_EQ(KontoKsiegowe::najem(20000), false);
    EXPECT_EQ(KontoKsiegowe::najemPrywatny(10000), true);
    EXPECT_EQ(KontoKsiegowe::najemPrywatny(20000), false);
    EXPECT_EQ(KontoKsiegowe::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(20000, "b"), true);
    EXPECT_EQ(KontoKsiegowe::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(10000, "b"), false);
    const std::string korzenDanych = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    // The key is the year, the account padded with zeros to at least four digits, the letter, a
    // colon and the data root: 2024, 0007, b. Account 10000 is longer than the padding and is
    // written whole.
    EXPECT_EQ(KontoKsiegowe::kluczPamieci(7, "b"), "20240007b:" + korzenDanych);
    EXPECT_EQ(KontoKsiegowe::kluczPamieci(10000), "202410000:" + korzenDanych);
}

TEST(KontoKsiegowe, AnotherYearOrDataRootIsNeverServedAKeptAnswer)
{
    {
        KorzenKont korzen({konto(3, "Najem", {{"NAJEM_TYP", 1}})});
        EXPECT_EQ(KontoKsiegowe::najem(3), true);
    }
    // Same year and same account number as above, and nothing was cleared in between. Only the
    // data root in the key differs, so a key without it would return the true kept from the first
    // root.
    KorzenKont inny({konto(3, "Sprzedaż")});
    EXPECT_EQ(KontoKsiegowe::najem(3), false);
}

TEST(KontoKsiegowe, MethodsByName)
{
    KorzenKont korzen({konto(12000, "Najem art. 24 ust. 1 pkt 1 lit. d", {{"NAJEM_TYP", 1}})});
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // Each text is compiled and evaluated anew, so the calls share nothing but the answers the
    // class keeps.
    const auto oblicz = [](const char* tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_EQ(oblicz("KontoKsiegowe():nazwa(12000)").jakoTekst().substr(0, 5), "Najem");
    EXPECT_TRUE(oblicz("KontoKsiegowe():najem(12000)").logiczna());
    EXPECT_TRUE(oblicz("KontoKsiegowe():przychodyOKtorychMowaWArt24Ust1Pkt1Lit(12000, 'd')").logiczna());
    // The empty optional of a clearing call reaches an expression as NIL, not as .F., so a caller
    // can tell clearing from a negative answer.
    EXPECT_TRUE(oblicz("KontoKsiegowe():najem(12000, .T.)").jestNil());
    EXPECT_TRUE(oblicz("KontoKsiegowe():czyWystepujeNajem()").logiczna());
}
