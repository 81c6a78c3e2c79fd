// Tax regime and kind of a document over real DZIENNIK rows: the lump-sum register with the
// 2022 return to the tax book and private rental, the revenue and cost side under each book
// kind, the cash methods of VAT and income tax, and the same by name.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"
#include "accounting/KontoKsiegowe.h"

#include "DaneDokumentow.h"

#include "Firma.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

using Czlony = std::map<std::string, Wartosc>;

// The company library's own object, with FIRMA columns and members filled.
void ustawFirmeRodzaju(const Czlony& czlony)
{
    // A fresh object for every document: members that a case does not name keep the defaults of a
    // new Firma, and replacing oFirma drops whatever the case before had set.
    auto f = std::make_shared<jx::Firma>();
    for (const auto& [nazwa, wartosc] : czlony)
        f->ustawPole(nazwa, wartosc);
    ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(f)));
}

// A data root of the accounting year with one DZIENNIK row (of the year `rokTabeli`) to
// stand on, the KONTA rows of the accounting year, and the company.
struct DokumentRodzaju {
    // The accounting year names the tables, while ROK and ROK_KS of the row may say another year,
    // which the 2022 return cases rely on. A column listed in `bez` is missing from the table
    // itself, not merely blank in the row.
    DokumentRodzaju(const Wiersz& wiersz, const Czlony& firma, int rokKsiegowy = 2024,
             const std::vector<std::string>& bez = {}, const std::vector<Wiersz>& konta = {})
        : korzen(rokKsiegowy)
    {
        // With the default empty `konta` the table still exists, only without rows.
        korzen.tabela("KONTA", rokKsiegowy, konta);
        // The row's values of columns the table leaves out are left out too.
        Wiersz w;
        for (const auto& [kolumna, wartosc] : wiersz)
            if (std::find(bez.begin(), bez.end(), kolumna) == bez.end()) w.emplace_back(kolumna, wartosc);
        korzen.tabela("DZIENNIK", rokKsiegowy, {w}, bez);
        ustawFirmeRodzaju(firma);
        // Positioning comes last, once the tables and the company are in place: the tested
        // functions get no document argument and so judge the row that the current work area
        // stands on.
        korzen.stanNa("DZIENNIK", rokKsiegowy);
    }
    // Held as a member so that the data root lives as long as the document; each loop pass builds
    // and drops its own.
    KorzenDokumentow korzen;
};

// Takes the row by value, so the shared base row stays untouched. A column already present is
// overwritten in place and a new one appended, which keeps each column once: z(podstawa,
// {{"KSIEGA", 7}}) grows the row by one value, while z(dobry, {{"TP", true}}) only changes one.
Wiersz z(Wiersz w, const Wiersz& zmiany)
{
    for (const auto& [k, v] : zmiany) {
        auto it = std::find_if(w.begin(), w.end(), [&](const auto& p) { return p.first == k; });
        if (it != w.end())
            it->second = v;
        else
            w.emplace_back(k, v);
    }
    return w;
}

// Carries no KSIEGA, REJESTR, ROZL_TYP or tax number: a case adds just the columns its verdict
// should hang on. The booking month is May, which matters for the month flags below.
const Wiersz podstawa = {{"ROK", 2024}, {"ROK_KS", 2024}, {"DATA", Data(2024, 5, 10)}, {"DZIEN", 10}, {"MIES_KS", 5}};

} // namespace

TEST(RodzajDokumentu, TaxBookSideByTheStoredCodeUnderEveryBookKind)
{
    // A company that keeps the tax book and is no VAT payer: the side follows the stored
    // code alone, whatever column the kind prints it in (kind 4 prints code 8 as column 10
    // and code 9 as column 11).
    struct Przypadek {
        double kod;
        bool sprzedaz, zakup;
        const char* typ;
    };
    // Revenue is codes 7 and 8 and cost is 10 to 16; 0, 9 and 17 mark the gaps and the end of the
    // ranges, where neither side applies and the type is a single space, not an empty text.
    const Przypadek przypadki[] = {
        {0, false, false, " "}, {7, true, false, "P"},  {8, true, false, "P"},  {9, false, false, " "},
        {10, false, true, "K"}, {11, false, true, "K"}, {12, false, true, "K"}, {13, false, true, "K"},
        {14, false, true, "K"}, {15, false, true, "K"}, {16, false, true, "K"}, {17, false, false, " "},
    };
    // Every book kind gets the same expectations, 4 kinds by 12 codes, so a verdict that starts to
    // depend on the kind fails with both numbers in its message.
    for (int rodzaj = 1; rodzaj <= 4; ++rodzaj)
        for (const auto& p : przypadki) {
            DokumentRodzaju d(z(podstawa, {{"KSIEGA", p.kod}}), {{"WVAT", false}, {"PobierzRodzajPKPiR", rodzaj}});
            const std::string opis = "rodzaj " + std::to_string(rodzaj) + " kod " + std::to_string(p.kod);
            EXPECT_FALSE(FunkcjeKsiegowe::ryczalt()) << opis;
            EXPECT_EQ(FunkcjeKsiegowe::dokumentSprzedazowy(), p.sprzedaz) << opis;
            EXPECT_EQ(FunkcjeKsiegowe::dokumentZakupowy(), p.zakup) << opis;
            EXPECT_EQ(FunkcjeKsiegowe::typDokumentu(), p.typ) << opis;
        }
}

TEST(RodzajDokumentu, VatRegisterSettlementAndLumpSumDecideTheSide)
{
    struct Przypadek {
        const char* opis;
        Czlony firma;
        Wiersz zmiany;
        bool ryczalt, sprzedaz, zakup;
        const char* typ;
    };
    // The four profiles with WVAT set outright differ in the book kept and in being a VAT payer;
    // the case of a payer by month alone spells its company out in the table.
    const Czlony ksiegaVat = {{"WVAT", true}, {"PobierzRodzajPKPiR", 4}};
    const Czlony ksiegaBezVat = {{"WVAT", false}, {"PobierzRodzajPKPiR", 4}};
    const Czlony ryczaltBezVat = {{"RYCZALT", true}, {"WVAT", false}};
    const Czlony ryczaltVat = {{"RYCZALT", true}, {"WVAT", true}};
    const Czlony karta = {{"KARTA_POD", true}, {"WVAT", false}};
    // Side and type are separate verdicts and may disagree. Register 1 with cost code 13 is a sale
    // by the register and also a purchase by the code, yet its type is P. Register 3 with ROZL_TYP
    // 1 stays K, so for a VAT payer the register outranks the settlement. In the WVAT12 case only
    // December is marked, and the register still decides for a document booked in May.
    const Przypadek przypadki[] = {
        {"VAT payer, sales register, cost code", ksiegaVat, {{"REJESTR", 1}, {"KSIEGA", 13}}, false, true, true, "P"},
        {"VAT payer, purchase register, receivable",
         ksiegaVat,
         {{"REJESTR", 3}, {"ROZL_TYP", 1}},
         false,
         false,
         true,
         "K"},
        {"VAT payer, register 8: cost side, no purchase", ksiegaVat, {{"REJESTR", 8}}, false, false, false, "K"},
        {"VAT payer by month only",
         {{"WVAT", false}, {"WVAT12", "NNNNNNNNNNNT"}},
         {{"REJESTR", 1}},
         false,
         true,
         false,
         "P"},
        {"no VAT payer: the register is not asked",
         ksiegaBezVat,
         {{"REJESTR", 1}, {"KSIEGA", 10}},
         false,
         false,
         true,
         "K"},
        {"no VAT payer, code 9, no settlement", ksiegaBezVat, {{"KSIEGA", 9}}, false, false, false, " "},
        {"receivable before the code", ksiegaBezVat, {{"KSIEGA", 13}, {"ROZL_TYP", 1}}, false, false, true, "P"},
        {"payable before the code", ksiegaBezVat, {{"KSIEGA", 7}, {"ROZL_TYP", 2}}, false, true, false, "K"},
        {"lump sum: any slot is revenue", ryczaltBezVat, {{"KSIEGA", 12}}, true, true, false, "P"},
        {"lump sum: no slot", ryczaltBezVat, {{"KSIEGA", 0}}, true, false, false, " "},
        {"lump sum VAT payer, purchase register", ryczaltVat, {{"REJESTR", 2}}, true, false, true, "K"},
        {"tax card: revenue code, neither book", karta, {{"KSIEGA", 7}}, false, true, false, " "},
    };
    for (const auto& p : przypadki) {
        // An initializer such as {{"KSIEGA", 9}} leaves the register and settlement out of the row
        // altogether, so these cases also cover a row where those values were never given.
        DokumentRodzaju d(z(podstawa, p.zmiany), p.firma);
        EXPECT_EQ(FunkcjeKsiegowe::ryczalt(), p.ryczalt) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::dokumentSprzedazowy(), p.sprzedaz) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::dokumentZakupowy(), p.zakup) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::typDokumentu(), p.typ) << p.opis;
    }
}

TEST(RodzajDokumentu, ReturnToTheTaxBookCountsFromJuly2022Only)
{
    struct Przypadek {
        const char* opis;
        int rok, miesiac, dzien;
        bool powrot;
        std::vector<std::string> bez;
        bool ryczalt;
    };
    // The boundary lies between 30 June and 1 July 2022, and both neighbours are tested. Where the
    // day or the month column is missing, the return cannot be established and the document stays
    // under the lump sum.
    const Przypadek przypadki[] = {
        {"30 June 2022", 2022, 6, 30, true, {}, true},
        {"1 July 2022", 2022, 7, 1, true, {}, false},
        {"December 2022", 2022, 12, 31, true, {}, false},
        {"2023: the return rule is bound to 2022", 2023, 1, 2, true, {}, true},
        {"no return", 2022, 7, 1, false, {}, true},
        {"a table without the booking day", 2022, 7, 1, true, {"DZIEN"}, true},
        {"a table without the booking month", 2022, 7, 1, true, {"MIES_KS"}, true},
    };
    for (const auto& p : przypadki) {
        // Built without the base row, whose values are fixed to 2024. The tables remain those of
        // 2024 in every case, so it is the year in the row that decides. Code 13 is a cost in the
        // tax book but plain revenue under the lump sum, which makes the regime visible in the
        // purchase verdict.
        DokumentRodzaju d({{"ROK", p.rok}, {"ROK_KS", p.rok}, {"DZIEN", p.dzien}, {"MIES_KS", p.miesiac}, {"KSIEGA", 13}},
                   {{"RYCZALT", true}, {"powrotNaPKPiR", p.powrot}}, 2024, p.bez);
        EXPECT_EQ(FunkcjeKsiegowe::ryczalt(), p.ryczalt) << p.opis;
        // Back in the tax book the cost code makes a purchase; typDokumentu asks the
        // company's lump-sum flag, not the document's regime.
        EXPECT_EQ(FunkcjeKsiegowe::dokumentZakupowy(), !p.ryczalt) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::typDokumentu(), "P") << p.opis;
    }
}

TEST(RodzajDokumentu, PrivateRentalIsLumpSumFrom2023OnAPrivateRentalAccount)
{
    // Account 501 carries the flag in 2022 as well, so that the case before 2023 is refused
    // because of its year and not because the account is missing.
    const std::vector<Wiersz> konta = {
        {{"ROK", 2023}, {"KONTO", 501}, {"NAZWA", "Najem prywatny"}, {"NAJEM_PRYW", true}},
        {{"ROK", 2023}, {"KONTO", 502}, {"NAZWA", "Najem"}, {"NAJEM_PRYW", false}},
        {{"ROK", 2022}, {"KONTO", 501}, {"NAZWA", "Najem prywatny"}, {"NAJEM_PRYW", true}}};
    struct Przypadek {
        const char* opis;
        bool flagaFirmy;
        double najemTyp, konto;
        int rokKsiegowy;
        bool najem;
    };
    // Each case after the first changes one condition of the accepted document, so a failure
    // points at the condition that is no longer checked.
    const Przypadek przypadki[] = {
        {"private rental", true, 1, 501, 2023, true},
        {"before 2023", true, 1, 501, 2022, false},
        {"company keeps no rental register", false, 1, 501, 2023, false},
        {"other rental kind", true, 2, 501, 2023, false},
        {"account without the flag", true, 1, 502, 2023, false},
        {"no such account", true, 1, 777, 2023, false},
    };
    for (const auto& p : przypadki) {
        std::vector<Wiersz> kontaRoku;
        // Only accounts of the case's year go into its KONTA table. The filter reads the first
        // value of the row, so ROK has to stay the first column of the `konta` rows above.
        for (const Wiersz& k : konta)
            if (k.front().second.jakoLiczba() == p.rokKsiegowy) kontaRoku.push_back(k);
        // The company is given no RYCZALT member, so a true lump-sum verdict below can come only
        // from the rental rule.
        DokumentRodzaju d({{"ROK", p.rokKsiegowy},
                    {"ROK_KS", p.rokKsiegowy},
                    {"DZIEN", 3},
                    {"MIES_KS", 3},
                    {"KSIEGA", 2},
                    {"NAJEM_TYP", p.najemTyp},
                    {"KONTO", p.konto}},
                   {{"ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego", p.flagaFirmy}}, p.rokKsiegowy, {}, kontaRoku);
        EXPECT_EQ(FunkcjeKsiegowe::ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego(), p.najem) << p.opis;
        // A tax-book company: its rental revenue in slot 2 counts as lump-sum revenue.
        EXPECT_EQ(FunkcjeKsiegowe::ryczalt(), p.najem) << p.opis;
        // For a refused rental the same slot 2 is no sale either, as the tax book counts 7 and 8
        // as revenue.
        EXPECT_EQ(FunkcjeKsiegowe::dokumentSprzedazowy(), p.najem) << p.opis;
    }
}

TEST(RodzajDokumentu, CashMethodsOfVatAndIncomeTax)
{
    struct Przypadek {
        const char* opis;
        Czlony firma;
        bool fakturaMp;
        Data data;
        bool kasowa, rozrachunki;
    };
    // One letter for each month, January first: the T in third place marks March. M_KAS serves the
    // VAT method and M_KASR the settlement one, and they are read independently.
    const Czlony marzecKasowy = {{"WVAT", true}, {"M_KAS", "FFTFFFFFFFFF"}, {"M_KASR", "FFTFFFFFFFFF"}};
    // An empty date makes the VAT method fall back on the document's FAKTURA_MP, even for a
    // company that pays no VAT, while the settlement method gives false. A given date overrides
    // the flag: in April the document has it on and the answer is still false.
    const Przypadek przypadki[] = {
        {"no date: the document's flag", marzecKasowy, true, {}, true, false},
        {"no date, no VAT payer: still the flag", {{"WVAT", false}}, true, {}, true, false},
        {"no date, flag off", marzecKasowy, false, {}, false, false},
        {"March: the third month flag", marzecKasowy, false, Data(2024, 3, 15), true, true},
        {"April: not marked", marzecKasowy, true, Data(2024, 4, 1), false, false},
        {"no VAT payer: no cash VAT, settlement flags still read",
         {{"WVAT", false}, {"M_KAS", "FFTFFFFFFFFF"}, {"M_KASR", "FFTFFFFFFFFF"}},
         false,
         Data(2024, 3, 15),
         false,
         true},
        {"no flags stored", {{"WVAT", true}}, false, Data(2024, 3, 15), false, false},
    };
    for (const auto& p : przypadki) {
        // The row itself is dated and booked in May, which the flags leave unmarked, so a true
        // answer for March proves that the date passed in was used.
        DokumentRodzaju d(z(podstawa, {{"FAKTURA_MP", p.fakturaMp}}), p.firma);
        EXPECT_EQ(FunkcjeKsiegowe::MetodaKasowa(p.data), p.kasowa) << p.opis;
        EXPECT_EQ(FunkcjeKsiegowe::MetodaKasowaNaPodstawieRozrachunkow(p.data), p.rozrachunki) << p.opis;
    }
}

TEST(RodzajDokumentu, CashIncomeTaxNeedsAnUnrelatedPartyWithANumberAndTheDocumentsChoice)
{
    struct Przypadek {
        const char* opis;
        Wiersz zmiany;
        std::vector<std::string> bez;
        bool mozna;
    };
    // Meets all three conditions; the cases below spoil one at a time.
    const Wiersz dobry = {{"NIP", "5260250274"}, {"KAS_PIT", true}, {"TP", false}};
    // A tax number of spaces counts as none, and a table lacking KAS_PIT gives the same answer as
    // a choice not made.
    const Przypadek przypadki[] = {
        {"chosen", dobry, {}, true},
        {"related party", z(dobry, {{"TP", true}}), {}, false},
        {"no tax number", z(dobry, {{"NIP", "   "}}), {}, false},
        {"not chosen", z(dobry, {{"KAS_PIT", false}}), {}, false},
        {"a table without KAS_PIT", dobry, {"KAS_PIT"}, false},
    };
    for (const auto& p : przypadki) {
        // The company object is left with no members filled, so the verdict rests on the document
        // alone.
        DokumentRodzaju d(z(podstawa, p.zmiany), {}, 2024, p.bez);
        EXPECT_EQ(FunkcjeKsiegowe::MoznaZastosowacKasowyPIT(), p.mozna) << p.opis;
    }
}

TEST(RodzajDokumentu, ByName)
{
    // Registration has to come before the first expression, which reaches the class by its name.
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The company pays VAT but the row gives no REJESTR, so the type P expected below comes from
    // code 8.
    DokumentRodzaju d(z(podstawa, {{"KSIEGA", 8}, {"FAKTURA_MP", false}}),
               {{"WVAT", true}, {"M_KAS", "FFTFFFFFFFFF"}, {"PobierzRodzajPKPiR", 4}});
    const auto oblicz = [](const std::string& tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():typDokumentu()"), Wartosc("P"));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():dokumentSprzedazowy()"), Wartosc(true));
    // Written with a capital D, unlike the C++ method: the lookup by name ignores case.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():DokumentZakupowy()"), Wartosc(false));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():ryczalt()"), Wartosc(false));
    // Without an argument the document's flag is asked, and it is off, although M_KAS marks March.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():MetodaKasowa()"), Wartosc(false));
    // The third letter of M_KAS is T, so 20 March gives true.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():MetodaKasowa(STOD('20240320'))"), Wartosc(true));
    // False for the same day because M_KASR was not given to this company; the VAT flags do not
    // stand in for it.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():MetodaKasowaNaPodstawieRozrachunkow(STOD('20240320'))"), Wartosc(false));
    // The row has neither a tax number nor KAS_PIT.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():MoznaZastosowacKasowyPIT()"), Wartosc(false));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego()"), Wartosc(false));
}
