// January's lump-sum tax and advance with the partners' and the documents' tables on a real
// PostgreSQL server (the throw-away cluster of the SQL tests): last year's row of the same
// person is found, or refused with its reason, as on the files.

#include "InneDzialalnosci.h"
#include "OkresFormularzy.h"
#include "TozsamoscWspolnikow.h"

#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SerwerSqlTestowy.h"
#include "TabeleNaSerwerzeTestowym.h"

namespace testy_formularze_okresu {

namespace {

// Both years' WSPOLNIK and DZIENNIK moved to the server once the files are written.
PrzedPrzygotowaniem naSerwerze()
{
    return [] {
        auto tabele =
            std::make_shared<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{"WSPOLNIK", "DZIENNIK"});
        EXPECT_EQ(tabele->przenies(), "");
        return std::shared_ptr<void>(tabele);
    };
}

// The owner's DRA of the period made from the form (no declaration of the payroll module): its
// row, none when the form gave not exactly one, and the text of its PDF in one line.
std::pair<Wartosc, std::string> draZFormularza(Okres& o)
{
    QTemporaryDir wydruki;
    ZmiennePubliczne::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    ZmiennePubliczne::ustaw("cDrukPDFAutomatyczny", Wartosc(wydruki.path().toStdString() + "/"));
    {
        testy::SkryptowanyRozmowca r;
        o.okno->oPrzegladarka->aArray->clear();
        o.okno->przygotujDeklaracjeZUS();
    }
    EXPECT_EQ(o.okno->oPrzegladarka->aArray->size(), 1u);
    if (o.okno->oPrzegladarka->aArray->size() != 1) return {};
    const Wartosc dra = o.okno->oPrzegladarka->aArray->front();
    return {dra, testy::jednymWierszem(tekstPdf(s(dra, "PLIK")))};
}

// The amounts and reasons of the same cases on the files (FormularzeOkresuTest): 1 556 and
// 1 022 with December 2024 taken off, 1 700 and 1 200 without it.
TEST(FormularzeOkresuSql, JanuaryFindsLastYearsRowOfTheSamePersonOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    const Data urodzony(1980, 1, 1);
    struct Przypadek {
        const char* opis;
        std::vector<Tozsamosc> rok2024, rok2025;
        const char* powod;
    };
    const std::vector<Przypadek> przypadki = {
        {"no PESEL this year, the same NIP", {{}}, {{"Jan", "Kowalski", ""}}, nullptr},
        {"a PESEL corrected since last year, the same NIP",
         {{"Jan", "Kowalski", "80010112354"}},
         {{}},
         "wiersz wspólnika z tym samym numerem NIP ma inny numer PESEL"},
        {"last year's only row another person's with this PESEL",
         {{"Anna", "Nowak", "85030312345", "5260250274", Data(1990, 5, 5)}},
         {{"Jan", "Kowalski", "85030312345", "1234563218", Data(1985, 3, 3)}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko, imię lub datę urodzenia"},
        {"the company's NIP in both rows, another name",
         {{"Anna", "Nowak", "", "1234563218"}},
         {{"Jan", "Kowalski", "85030312345", "1234563218", Data(1985, 3, 3)}},
         "nie znaleziono tego wspólnika"},
        {"the same NIP, another name, neither PESEL nor birth date this year",
         {{"Anna", "Nowak", "", "5260001246"}},
         {{"Jan", "Kowalski", ""}},
         "wiersz wspólnika z tym samym numerem NIP ma inne nazwisko lub imię"},
        {"another person's row with the owner's NIP by a typo",
         {{"Anna", "Nowak", "85020254321", "5260001246", Data(1990, 5, 5)}},
         {{"Jan", "Kowalski", "80010112345", "5260001246", Data(1985, 3, 3)}},
         "wiersz wspólnika z tym samym numerem NIP ma inny numer PESEL"},
        {"another person's row with the owner's PESEL and no other key",
         {{"Anna", "Nowak", "80010112345", ""}},
         {{"Jan", "Kowalski", "80010112345", ""}},
         "wiersz wspólnika z tym samym numerem PESEL ma inne nazwisko lub imię"},
        {"another person's row with this PESEL beside the owner's own without one",
         {{"Anna", "Nowak", "85030312345", "5260250274", Data(1990, 5, 5)},
          {"Jan", "Kowalski", "", "1234563218", Data(1985, 3, 3)}},
         {{"Jan", "Kowalski", "85030312345", "1234563218", Data(1985, 3, 3)}},
         nullptr},
        {"two rows of the same name and birth date, neither PESEL nor NIP",
         {{"Jan", "Kowalski", "", "", urodzony}, {"Jan", "Kowalski", "", "", urodzony}},
         {{"Jan", "Kowalski", "", "", urodzony}},
         "więcej niż jeden wiersz wspólnika ma te same nazwisko, imię i data urodzenia"},
    };
    for (const auto& c : przypadki)
        for (const bool ryczalt : {true, false}) {
            SCOPED_TRACE(std::string(c.opis) + (ryczalt ? ", lump sum" : ", advance"));
            const Styczen w = styczen2025(ryczalt, c.rok2024, c.rok2025, {}, naSerwerze());
            EXPECT_EQ(P::element(w.wiersz, "KWOTA"),
                      Wartosc(ryczalt ? (c.powod ? 1700.0 : 1556.0) : (c.powod ? 1200.0 : 1022.0)));
            for (const std::string& t : {s(w.wiersz, "OPIS"), w.podsumowanie, w.pdf})
                EXPECT_EQ(t.find(c.powod ? c.powod : "Składki za grudzień 2024 nie zostały odliczone") !=
                              std::string::npos,
                          c.powod != nullptr)
                    << t;
        }
}

// The advance with the partner's other businesses, the partners' and documents' tables on the
// server.
TEST(FormularzeOkresuSql, TheAdvanceTakesThePartnersOtherBusinessesOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    zaliczkiZInnymiDzialalnosciami(naSerwerze());
}

// The generated pairs of rows with the partners' tables on the server.
TEST(FormularzeOkresuSql, GeneratedPairsOfRowsAreOnePersonOnlyByEveryKeyOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    parySprawdzone([] {
        auto tabele = std::make_shared<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{"WSPOLNIK"});
        EXPECT_EQ(tabele->przenies(), "");
        return std::shared_ptr<void>(tabele);
    });
}

// The father and son of one name with the partners' tables on the server.
TEST(FormularzeOkresuSql, AFatherAndSonOfOneNameNeverTakeEachOthersDecemberOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    ojciecISynSprawdzeni([] {
        auto tabele = std::make_shared<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{"WSPOLNIK"});
        EXPECT_EQ(tabele->przenies(), "");
        return std::shared_ptr<void>(tabele);
    });
}

// Blanks of every kind in last year's NIP on the server: the same number.
TEST(FormularzeOkresuSql, LastYearsNipWithBlanksOfEveryKindOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    for (const char* nip : {"526\u00A0000\u00A012\u00A046", "PL\u00A0526-000-12-46"}) {
        SCOPED_TRACE(nip);
        const Styczen w = styczen2025(true, {{"Jan", "Kowalski", "", nip}}, {{}}, {}, naSerwerze());
        EXPECT_EQ(P::element(w.wiersz, "KWOTA"), Wartosc(1556.0));
    }
}

// Two partners without a PESEL, or one person on two rows, keep their own lump-sum amounts with
// the tables on the server as on the files.
TEST(FormularzeOkresuSql, EveryPartnersLumpSumKeepsItsAmountOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    const std::pair<const char*, const char*> przypadki[] = {{"", ""}, {"80010112345", "80010112345"}};
    for (const auto& [pierwszy, drugi] : przypadki) {
        SCOPED_TRACE(std::string("PESELs \"") + pierwszy + "\", \"" + drugi + "\"");
        const std::vector<Wartosc> wiersze = ryczaltDwochWspolnikow(pierwszy, drugi, naSerwerze());
        ASSERT_EQ(wiersze.size(), 2u);
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(1275.0));
        EXPECT_EQ(P::element(wiersze[1], "KWOTA"), Wartosc(1115.0));
        for (const Wartosc& w : wiersze)
            EXPECT_NE(s(w, "OPIS").find("Do zapłaty: "), std::string::npos) << s(w, "OPIS");
    }
}

// The health tier of the year's revenue read from the documents' table on the server, as on
// the files (FormularzeOkresuTest): March's lump sum 1 952 zl, and month by month through
// both limits of the year.
TEST(FormularzeOkresuSql, TheLumpSumTakesTheHealthContributionOfTheYearsRevenueOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    const Wartosc w = ryczaltPoProguPrzychodu(naSerwerze());
    EXPECT_EQ(P::element(w, "KWOTA"), Wartosc(1952.0));
    for (const MiesiacProgu& m : miesiacePoProgach()) {
        SCOPED_TRACE(std::to_string(m.miesiac) + ": " + std::to_string(m.procent) + " %");
        const Wartosc r = ryczaltPoProguPrzychodu(naSerwerze(), m.miesiac, przychodyPoProgach(m.miesiac));
        EXPECT_EQ(P::element(r, "KWOTA"), Wartosc(m.podatek)) << s(r, "OPIS");
    }
}

// A month the program has no contribution rates for (the rates of March on are gone), the
// partner paying in the same month, on the files and with the partners' and documents' tables
// on the server: no row of the month says 0,00 zł is due; the lump sum and the partner's DRA
// give no amount and name the missing rates of 03.2025.
TEST(FormularzeOkresuSql, TheLumpSumAndDraOfAMonthWithoutContributionRatesAreNoneInBothModes)
{
    WYMAGA_SERWERA_SQL();
    for (const bool serwer : {false, true}) {
        SCOPED_TRACE(serwer ? "serwer" : "pliki");
        Okres o(2025, 3);
        ASSERT_NO_FATAL_FAILURE(okresRyczaltu(o, {{1, 25000}, {2, 25000}, {3, 25000}}));
        o.korzen.tabela("WSPOLNIK", 2025, {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 1, 100, true)});
        ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
        for (ObszarRoboczy& w = biezacyObszar(); !w.eof(); w.pomin())
            if (w.pole("ROK").jakoLiczba() == 2025 && w.pole("MIESIAC").jakoLiczba() >= 3) {
                ASSERT_TRUE(RECLOCK());
                w.ustawPole("ROK", Wartosc(1999));
                RECUNLOCK();
            }
        ZAMKNIJZBIOR();
        const std::shared_ptr<void> tabele = serwer ? naSerwerze()() : nullptr;
        bool ryczalt = false;
        for (const Wartosc& r : o.przygotuj()) {
            SCOPED_TRACE(s(r, "KOD") + " " + s(r, "NAZWA"));
            const std::string opis = s(r, "OPIS");
            const Wartosc kwota = P::element(r, "KWOTA");
            EXPECT_EQ(opis.find(" 0,00 zł"), std::string::npos) << opis;
            EXPECT_FALSE(kwota.jestLiczba() && kwota.jakoLiczba() == 0) << opis;
            if (s(r, "KOD") != "PPE") continue;
            ryczalt = true;
            EXPECT_TRUE(kwota.jestNil()) << opis;
            EXPECT_NE(opis.find("Brak stawek składek ZUS za miesiące: 03.2025"), std::string::npos) << opis;
            const std::string pdf = testy::jednymWierszem(tekstPdf(s(r, "PLIK")));
            EXPECT_NE(pdf.find("Brak stawek składek ZUS za miesiące: 03.2025"), std::string::npos) << pdf;
            EXPECT_EQ(pdf.find("Podatek ryczałtowy: 0,00"), std::string::npos) << pdf;
        }
        EXPECT_TRUE(ryczalt);
        // The month's DRA of the partner, from the form (no declaration of the payroll module).
        ASSERT_TRUE(o.okno);
        const auto [dra, pdf] = draZFormularza(o);
        ASSERT_FALSE(dra.jestNil());
        const std::string opis = s(dra, "OPIS");
        EXPECT_TRUE(P::element(dra, "KWOTA").jestNil()) << opis;
        EXPECT_EQ(opis.find("0,00"), std::string::npos) << opis;
        EXPECT_NE(opis.find("Brak stawek składek ZUS za miesiąc 03.2025"), std::string::npos) << opis;
        EXPECT_NE(pdf.find("Do zapłaty: brak kwoty"), std::string::npos) << pdf;
        EXPECT_EQ(pdf.find("0,00"), std::string::npos) << pdf;
    }
}

namespace {

// The closing of March 2025 of a lump-sum owner insured from January, paying in the same month,
// whose health base follows the year's revenue (25 000 zl a month, documents R 1 to R 4 in rows
// 1 to 4), with one revenue damaged in row wiersz (0: none) on the files or, the tables moved
// to the server, as its NaN: the lump-sum row, the summary the mail takes and the partner's DRA
// made from the form, with the text of its PDF; the names and texts of all the rows.
struct ZamkniecieMarca {
    Wartosc ryczalt, dra;
    std::string wiersze; // the names and texts of the preparation's rows
    std::string podsumowanie, pdfDra;
};
// With poleWspolnika a number of the owner's row is damaged instead (row 1 of WSPOLNIK): a
// share, or last year's revenue kept with the row (100 000 zl), which the owner then pays by.
ZamkniecieMarca zamkniecieMarcaZUszkodzonym(bool serwer, std::uint32_t wiersz, const std::string& zly,
                                            const char* poleWspolnika = nullptr)
{
    const bool poprzedniRok = poleWspolnika && std::string(poleWspolnika) == "DRA_PPR";
    ZamkniecieMarca z;
    Okres o(2025, 3);
    EXPECT_NO_FATAL_FAILURE(okresRyczaltu(o, {{1, 25000}, {2, 25000}, {3, 25000}, {4, 25000}}));
    testy::Wiersz wspolnik = wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 1, 100, true);
    if (poprzedniRok) {
        wspolnik.emplace_back("DRA_NPPZR", true);
        wspolnik.emplace_back("DRA_PPR", 100000.0);
    }
    o.korzen.tabela("WSPOLNIK", 2025, {wspolnik});
    PULAZBIOROW().zamknijWszystkie();
    const std::shared_ptr<void> tabele = serwer ? naSerwerze()() : nullptr;
    const char* tabela = poleWspolnika ? "WSPOLNIK" : "DZIENNIK";
    const char* pole = poleWspolnika ? poleWspolnika : "K_7";
    if (wiersz != 0) {
        if (serwer)
            PolaczenieSql::biezace().wykonaj(std::string("UPDATE ") + tabela + " SET " + pole + " = 'NaN'" +
                                             (poleWspolnika ? std::string()
                                                           : " WHERE trim(numer_dok) = 'R " + std::to_string(wiersz) +
                                                                 "'"));
        else
            testy::zepsujPole(o.korzen.plik(tabela, 2025), wiersz, pole, zly);
    }
    for (const Wartosc& r : o.przygotuj()) {
        if (s(r, "KOD") == "PPE") z.ryczalt = r;
        z.wiersze += s(r, "NAZWA") + " " + s(r, "OPIS") + "\n";
    }
    if (!o.okno) return z;
    z.podsumowanie = o.okno->oPrzegladarka->opis();
    std::tie(z.dra, z.pdfDra) = draZFormularza(o);
    return z;
}

} // namespace

// A revenue of the register damaged in February's document, on the files and on the server: the
// health contribution of February and March is none, so March's DRA gives no amount and names
// the month and the damaged table, field and row (never 0,00 zl, never a lower health tier); no
// lump sum is given, and a row names the damage; damaged in April's document, March's DRA keeps
// the amount of the undamaged register (the months before the document are not touched).
TEST(FormularzeOkresuSql, TheDraAndLumpSumOfAMonthAfterADamagedRevenueAreNoneAndNamedInBothModes)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        bool serwer;
        std::string zly;
    };
    const std::vector<std::string> zle = testy::uszkodzoneLiczby(14);
    const Przypadek przypadki[] = {{false, zle[0]}, {false, zle[1]}, {false, zle[2]}, {false, zle[6]}, {true, "NaN"}};
    for (const bool serwer : {false, true}) {
        SCOPED_TRACE(serwer ? "serwer" : "pliki");
        const ZamkniecieMarca cale = zamkniecieMarcaZUszkodzonym(serwer, 0, "");
        const Wartosc kwota = P::element(cale.dra, "KWOTA");
        ASSERT_TRUE(kwota.jestLiczba() && kwota.liczba() > 0) << s(cale.dra, "OPIS");
        const ZamkniecieMarca poMarcu = zamkniecieMarcaZUszkodzonym(serwer, 4, serwer ? "NaN" : zle[0]);
        EXPECT_EQ(P::element(poMarcu.dra, "KWOTA"), kwota) << s(poMarcu.dra, "OPIS");
    }
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.serwer ? "serwer " : "pliki ") + p.zly);
        const ZamkniecieMarca z = zamkniecieMarcaZUszkodzonym(p.serwer, 2, p.zly);
        const std::string miejsce = "w tabeli „DZIENNIK.DBF”, pole „K_7”, wiersz 2";
        const std::string opisDra = s(z.dra, "OPIS");
        EXPECT_TRUE(P::element(z.dra, "KWOTA").jestNil()) << opisDra;
        EXPECT_EQ(opisDra.find("0,00"), std::string::npos) << opisDra;
        EXPECT_NE(opisDra.find("Brak składki zdrowotnej za miesiąc 03.2025"), std::string::npos) << opisDra;
        EXPECT_NE(opisDra.find(miejsce), std::string::npos) << opisDra;
        EXPECT_NE(z.pdfDra.find("Do zapłaty: brak kwoty"), std::string::npos) << z.pdfDra;
        EXPECT_NE(z.pdfDra.find(miejsce), std::string::npos) << z.pdfDra;
        EXPECT_EQ(z.pdfDra.find("0,00"), std::string::npos) << z.pdfDra;
        // The lump sum, which reads the whole register itself, is not made, and says why.
        EXPECT_TRUE(P::element(z.ryczalt, "KWOTA").jestNil()) << z.wiersze;
        EXPECT_NE(z.wiersze.find(miejsce), std::string::npos) << z.wiersze;
        EXPECT_EQ(z.wiersze.find(" 0,00 zł"), std::string::npos) << z.wiersze;
        EXPECT_EQ(z.podsumowanie.find(" 0,00 zł"), std::string::npos) << z.podsumowanie;
    }
    // The owner's share of February (the revenue to date of March takes it in) or last year's
    // revenue the health base follows, damaged in the owner's row: March's health contribution
    // is none and its DRA names the field (never the lowest base of a number read as 0).
    for (const bool serwer : {false, true})
        for (const char* pole : {"UDZIAL02", "DRA_PPR"}) {
            SCOPED_TRACE(std::string(serwer ? "serwer " : "pliki ") + pole);
            const ZamkniecieMarca cale = zamkniecieMarcaZUszkodzonym(serwer, 0, "", pole);
            EXPECT_TRUE(P::element(cale.dra, "KWOTA").jestLiczba()) << s(cale.dra, "OPIS");
            const ZamkniecieMarca z = zamkniecieMarcaZUszkodzonym(serwer, 1, "nan", pole);
            const std::string opisDra = s(z.dra, "OPIS");
            EXPECT_TRUE(P::element(z.dra, "KWOTA").jestNil()) << opisDra;
            EXPECT_EQ(opisDra.find("0,00"), std::string::npos) << opisDra;
            EXPECT_NE(opisDra.find("Brak składki zdrowotnej za miesiąc 03.2025"), std::string::npos) << opisDra;
            EXPECT_NE(opisDra.find(std::string("w tabeli „WSPOLNIK.DBF”, pole „") + pole + "”, wiersz 1"),
                      std::string::npos)
                << opisDra;
            EXPECT_TRUE(P::element(z.ryczalt, "KWOTA").jestNil()) << z.wiersze;
            EXPECT_EQ(z.wiersze.find(" 0,00 zł"), std::string::npos) << z.wiersze;
        }
}

// The sums over the documents' table with a number the server holds as NaN (no file can hold
// it): the lists reading it are not made and the warning names the table and field, as on the
// files (FormularzeOkresuTest).
TEST(FormularzeOkresuSql, ASumOverADamagedDocumentNumberIsNoneAndNamesItOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        const char* pole;
        const char* numer;
        std::set<std::string> nieudane;
    };
    const Przypadek przypadki[] = {
        {"K_7", "FV 1/03", {"PKPIR", "PKPIR-SUMY"}},
        {"K_7", "FV 4/02", {"PKPIR-SUMY"}},
        {"KSIEGA", "FZ 2/03", {"PKPIR", "PKPIR-SUMY"}},
        {"NETTO22", "FV 1/03", {"EWIDENCJA-VAT-SPRZEDAŻY"}},
        {"VAT22", "FZ 2/03", {"EWIDENCJA-VAT-ZAKUPÓW"}},
    };
    const PrzedPrzygotowaniem dziennikNaSerwerze = [] {
        auto tabele = std::make_shared<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{"DZIENNIK"});
        EXPECT_EQ(tabele->przenies(), "");
        return std::shared_ptr<void>(tabele);
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::string(c.pole) + " " + c.numer);
        const auto wiersze = ksiegiMarca(
            [&](Okres&) {
                PolaczenieSql::biezace().wykonaj(std::string("UPDATE dziennik SET ") + c.pole +
                                                 " = 'NaN' WHERE trim(numer_dok) = '" + c.numer + "'");
            },
            dziennikNaSerwerze);
        // A field too narrow for "NaN" shows its damage as the record holds it.
        sprawdzKsiegiMarca(wiersze, c.nieudane, std::string("w tabeli „DZIENNIK.DBF”, pole „") + c.pole + "”");
    }
}

// The lump sum from a rate, a share or a revenue the server holds as NaN: no tax, the field
// named, as on the files (FormularzeOkresuTest).
TEST(FormularzeOkresuSql, ALumpSumFromADamagedRateShareOrRevenueIsNotGivenOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        const char* tabela;
        const char* pole;
        const char* gdzie;
    };
    const Przypadek przypadki[] = {
        {"ROK", "STAWKAR1", ""}, {"WSPOLNIK", "UDZIAL03", ""}, {"DZIENNIK", "K_7", " WHERE trim(numer_dok) = 'R 2'"}};
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.pole);
        ryczaltZUszkodzonym(
            [&](Okres&) {
                PolaczenieSql::biezace().wykonaj(std::string("UPDATE ") + c.tabela + " SET " + c.pole + " = 'NaN'" +
                                                 c.gdzie);
            },
            std::string("w tabeli „") + c.tabela + ".DBF”, pole „" + c.pole + "”",
            [&] {
                auto tabele = std::make_shared<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{c.tabela});
                EXPECT_EQ(tabele->przenies(), "");
                return std::shared_ptr<void>(tabele);
            });
    }
}

// The advance from a share, the year's scale or a revenue the server holds as NaN: no advance,
// the field named, as on the files (FormularzeOkresuTest).
TEST(FormularzeOkresuSql, AnAdvanceFromADamagedShareOrScaleIsNotGivenOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    const std::pair<const char*, const char*> przypadki[] = {
        {"WSPOLNIK", "UDZIAL02"}, {"WSPOLNIK", "POD_OKRES"}, {"ROK", "STAWKA1"}, {"ROK", "PROG_POD1"},
        {"DZIENNIK", "K_7"}};
    for (const auto& [tabela, pole] : przypadki) {
        SCOPED_TRACE(pole);
        zaliczkaZUszkodzonym(
            tabela,
            [&](Okres&) {
                PolaczenieSql::biezace().wykonaj(std::string("UPDATE ") + tabela + " SET " + pole + " = 'NaN'");
            },
            std::string("w tabeli „") + tabela + ".DBF”, pole „" + pole + "”",
            [&] {
                auto tabele = std::make_shared<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{tabela});
                EXPECT_EQ(tabele->przenies(), "");
                return std::shared_ptr<void>(tabele);
            });
    }
}

} // namespace

} // namespace testy_formularze_okresu
