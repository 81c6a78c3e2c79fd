// The bank accounts printed on an invoice: chosen from KONTAB by their flags and the invoice's
// currency, else the document's own account; each number once; the bank name and SWIFT code
// on the first element, or on every element when the print settings ask so.

#include "warehouse/FunkcjeMagazynu.h"

#include "DaneMagazynu.h"

#include "RejestrKlas.h"

#include <gtest/gtest.h>

namespace testy_konta_bankowe {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Makes one KONTAB row. DRUKZAW marks an account printed whatever the currency, DRUKWAL one
// printed when the invoice's currency matches its own.
Wiersz konto(const char* numer, const char* waluta, bool zawsze, bool wWalucie, const char* bank = "",
             const char* swift = "")
{
    return {{"KONTO", numer},      {"WALUTA", waluta}, {"DRUKZAW", zawsze},
            {"DRUKWAL", wWalucie}, {"BANK", bank},     {"SWIFT", swift}};
}

// The elements as texts: "number|bank|SWIFT" (as many parts as the element has).
std::vector<std::string> opis(const Tablica& lista)
{
    std::vector<std::string> w;
    for (const Wartosc& e : lista) {
        std::string t;
        // The bar is added once the text is no longer empty, so "99 9999|" shows a second part
        // that is present but empty. An empty first part leaves no bar, so an element with an
        // empty number cannot be told apart by its count of parts.
        for (const Wartosc& c : *e.tablica())
            t += (t.empty() ? "" : "|") + c.jakoTekst();
        w.push_back(t);
    }
    return w;
}

class KontaBankowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One row for each case: a blank currency standing for the domestic one, a foreign
        // currency, an account for every invoice, and one with neither flag, which the defaults
        // must pass over even for PLN.
        k.tabela("KONTAB", {konto("11 1111", "   ", false, true, "Bank Śląski ", "BSKAPLPX"),
                            konto("22 2222", "EUR", false, true, "Bank Euro", "EUROPLPX"),
                            konto("33 3333", "EUR", true, false, "Bank Wszystkich", "WSZYPLPX"),
                            konto("44 4444", "PLN", false, false, "Bank Zwykły", "ZWYKPLPX")});
    }
    // The public variable is not part of the fixture, so it would carry the print settings of one
    // test into the next.
    void TearDown() override { ZmiennePubliczne::usun("MagDrukUstawieniaBiezace"); }
    KorzenMagazynu k;
};

} // namespace

TEST_F(KontaBankowe, AccountsByCurrencyAndFlags)
{
    struct Przypadek {
        // Kept as a Wartosc and not a text, so that the table can also pass a number.
        Wartosc waluta;
        std::vector<std::string> lista;
    };
    // PLN, ZŁ and an empty text all select the account whose currency is blank. For USD no DRUKWAL
    // account matches, which leaves 33 3333, marked for every invoice.
    const Przypadek przypadki[] = {
        {"PLN", {"11 1111", "33 3333"}},
        {"ZŁ", {"11 1111", "33 3333"}},
        {"", {"11 1111", "33 3333"}},
        {"EUR", {"22 2222", "33 3333"}},
        {"USD", {"33 3333"}},
        {Wartosc(5), {}}, // no text: the defaults are skipped
    };
    for (const auto& p : przypadki) {
        Tablica lista;
        // No options are passed here, so the elements hold the number alone.
        FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(lista, p.waluta);
        EXPECT_EQ(opis(lista), p.lista) << p.waluta.jakoTekst();
    }
}

TEST_F(KontaBankowe, BankAndSwiftOnTheFirstElementOrOnEvery)
{
    struct Przypadek {
        const char* opcje;
        bool wszystkie;
        std::vector<std::string> lista;
    };
    // The letters B and S ask for the bank name and the SWIFT code. Their order does not matter:
    // "SB" still gives the bank before the code. With the setting off, the second element keeps
    // its number alone.
    const Przypadek przypadki[] = {
        {"BS", false, {"22 2222|Bank Euro|EUROPLPX", "33 3333"}},
        {"SB", false, {"22 2222|Bank Euro|EUROPLPX", "33 3333"}},
        {"S", false, {"22 2222|EUROPLPX", "33 3333"}},
        {"", false, {"22 2222", "33 3333"}},
        {"BS", true, {"22 2222|Bank Euro|EUROPLPX", "33 3333|Bank Wszystkich|WSZYPLPX"}},
    };
    for (const auto& p : przypadki) {
        // The setting is read from the object held in this public variable, so it has to be
        // replaced before each call; FirmaTestowa stands in for the print settings with this one
        // property.
        ZmiennePubliczne::ustaw("MagDrukUstawieniaBiezace",
                                Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::map<std::string, Wartosc>{
                                    {"lFakturaDrukujBankDlaWszystkichKontWNaglowku", p.wszystkie}}))));
        Tablica lista;
        FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(lista, Wartosc("EUR"), p.opcje);
        EXPECT_EQ(opis(lista), p.lista) << p.opcje << p.wszystkie;
    }
}

TEST_F(KontaBankowe, TheDocumentsAccountWhenNoneIsMarked)
{
    // In USD only the account for every invoice is marked; the document's is then not wanted.
    Tablica lista;
    // The defaults are added first and the document's account is considered after them: 33 3333
    // already fills the list, so 44 4444 stays out.
    FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(lista, Wartosc("USD"), "B", "44 4444");
    EXPECT_EQ(opis(lista), (std::vector<std::string>{"33 3333|Bank Wszystkich"}));

    // A list still empty takes the document's account, with its bank from KONTAB ...
    Tablica pusta;
    // A nil currency is no text, so the defaults are skipped and the list is still empty when the
    // document's account is considered. The flags do not count for it: 44 4444 has neither, yet
    // its bank and SWIFT code are found.
    FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(pusta, Wartosc(), "BS", "44 4444");
    EXPECT_EQ(opis(pusta), (std::vector<std::string>{"44 4444|Bank Zwykły|ZWYKPLPX"}));
    // ... or alone when KONTAB does not hold it.
    Tablica obce;
    // The bank part was asked for, so it is still added, as an empty text.
    FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(obce, Wartosc(), "B", "99 9999");
    EXPECT_EQ(opis(obce), (std::vector<std::string>{"99 9999|"}));
}

TEST_F(KontaBankowe, EachAccountOnce)
{
    Tablica lista;
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(lista, "B", "11 1111");
    // Outer spaces are dropped before the comparison, so this call adds nothing; spaces inside the
    // number do count.
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(lista, "B", "  11 1111 ");
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(lista, "B", "11 11 11"); // grouped otherwise: another
    // The three calls without a number leave two empty elements, so the rule of one element for
    // each account does not merge empty numbers. Their bank names do not show, since the list
    // already has its first element.
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(lista, "BS", "", std::string("Bank bez konta"));
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(lista, "BS", "", std::string("Drugi bank"));
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(lista, "BS", "", std::string(""), std::string(""));
    EXPECT_EQ(opis(lista), (std::vector<std::string>{"11 1111|Bank Śląski", "11 11 11", "", ""}));
    EXPECT_TRUE(FunkcjeMagazynu::SprawdzCzyKontoBankoweDodaneDlaFaktury(lista, " 11 1111"));
    EXPECT_FALSE(FunkcjeMagazynu::SprawdzCzyKontoBankoweDodaneDlaFaktury(lista, "22 2222"));
    EXPECT_FALSE(FunkcjeMagazynu::SprawdzCzyKontoBankoweDodaneDlaFaktury({}, "22 2222"));

    // A bank name passed wins over KONTAB's.
    Tablica inna;
    // The SWIFT code was not passed, so it still comes from KONTAB: each of the two is replaced on
    // its own.
    FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(inna, "BS", "22 2222", std::string("Mój bank"));
    EXPECT_EQ(opis(inna), (std::vector<std::string>{"22 2222|Mój bank|EUROPLPX"}));
}

TEST_F(KontaBankowe, ByNameTheCallersArrayIsFilled)
{
    auto& r = RejestrKlas::instancja();
    const Wartosc lista = Wartosc(Tablica{});
    // The argument shares its array with lista, so elements added by the method are seen here
    // without a returned value.
    const Wartosc a[] = {lista, Wartosc("EUR"), Wartosc("B")};
    r.wywolaj("FunkcjeMagazynu", "DodajDomyslneKontaBankoweDlaFaktury", Argumenty(a));
    EXPECT_EQ(opis(*lista.tablica()), (std::vector<std::string>{"22 2222|Bank Euro", "33 3333"}));
    // With empty options an account unknown to KONTAB is added too, making the third element.
    const Wartosc b[] = {lista, Wartosc(""), Wartosc("55 5555")};
    r.wywolaj("FunkcjeMagazynu", "DodajKontoBankoweDlaFaktury", Argumenty(b));
    EXPECT_EQ(lista.tablica()->size(), 3u);
    const Wartosc c[] = {lista, Wartosc("33 3333")};
    EXPECT_TRUE(r.wywolaj("FunkcjeMagazynu", "SprawdzCzyKontoBankoweDodaneDlaFaktury", Argumenty(c)).jakoLogiczna());
    // The shorter name must not be registered; callers by name use the one ending in DlaFaktury.
    EXPECT_FALSE(r.maMetodeKlasy("FunkcjeMagazynu", "DodajKontoBankowe"));
}

} // namespace testy_konta_bankowe
