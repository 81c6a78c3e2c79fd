// The audit files and the annual-settlement statements of "Przygotuj": rows and amounts come
// from the stored JPK rows of the month, the XML files are the stored texts, and a statement
// that the annual-settlement program did not print is a warning, never a row naming a file.

#include "OkresFormularzy.h"

#include "BladSynchronizacji.h"
#include "Cytat.h"

#include "DaneDokumentow.h"
#include "Firma.h"
#include "Opcje.h"
#include "PomocWydrukowOkresu.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeRozliczenOkresu.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "WydrukPdf.h"
#include "ZakonczOkres.h"
#include "ZestawieniaTestowe.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "assets/Kelvarno.h"
#include "years/IBAN.h"
#include "years/MikroRachunek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace testy_pliki_jpk_okresu {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;
using testy::tekstPdf;
using testy::Wiersz;
using testy_formularze_okresu::jpk;
using testy_formularze_okresu::jpkV7;
using testy_formularze_okresu::polaJpk;

constexpr const char* NIP_FIRMY = "1234563218";

std::string s(const Wartosc& w, const char* nazwa)
{
    return P::element(w, nazwa).jakoTekst();
}

std::string czytaj(const std::string& plik)
{
    QFile f(QString::fromStdString(plik));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<brak pliku>");
}

// One row as "!" for a warning, the code and sub-code, and the file's extension.
std::string skrot(const Wartosc& w)
{
    const std::string plik = s(w, "PLIK");
    return (P::element(w, "OSTRZEZENIE").logiczna() ? "!" + s(w, "NAZWA") : s(w, "KOD") + "/" + s(w, "PODKOD")) +
           (plik.size() > 4 ? " " + plik.substr(plik.size() - 3) : "");
}

class Okres {
public:
    explicit Okres(int rok, int miesiac) : korzen(rok), rok_(rok)
    {
        poprzedniTmp =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
        qputenv("TMPDIR", tmp.path().toUtf8());
        Z::ustaw("MiesiacKsiegowy", Wartosc(miesiac));
        firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc(NIP_FIRMY));
        firma->ustawPole("WVAT", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        ustawienia = std::make_shared<UstawieniaFirmy>();
        // Only the kinds of this file: the books and registers are switched off.
        for (const char* n : {"ZOKNPKPR", "ZOKNPKPRS", "ZOKNEVS", "ZOKNEVZ", "ZOKNEP", "ZOKNEPS", "ZOKNEUPV",
                              "ZOKNPIT5", "ZOKNPIT5L", "ZOKNPIT4", "ZOKNEDEK", "ZOKNDRA"})
            ustawienia->zapisz(n, Wartosc(true));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ZakonczOkres::ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
        zamkniecie::ustawRodzajeRozliczen();
    }
    ~Okres()
    {
        if (okno) okno->destroy();
        ZakonczOkres::ustawPrzygotowanie({});
        zamkniecie::ustawRodzaj("JPK", {});
        zamkniecie::ustawRodzaj("YQ", {});
        testy::przetworzZdarzenia();
        if (poprzedniTmp)
            qputenv("TMPDIR", *poprzedniTmp);
        else
            qunsetenv("TMPDIR");
    }
    void tabelaJpk(const std::vector<Wiersz>& wiersze) { korzen.tabela("JPK", rok_, polaJpk(), wiersze); }
    std::vector<Wartosc> przygotuj()
    {
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        if (!okno) return {};
        okno->przygotujDokumenty();
        return std::vector<Wartosc>(okno->oPrzegladarka->aArray->begin(), okno->oPrzegladarka->aArray->end() - 1);
    }
    std::vector<std::string> skroty(const std::vector<Wartosc>& w)
    {
        std::vector<std::string> wynik;
        for (const auto& x : w)
            wynik.push_back(skrot(x));
        return wynik;
    }
    std::string katalog() const { return zamkniecie::katalogOkresu(NIP_FIRMY); }

    QTemporaryDir tmp;
    std::optional<QByteArray> poprzedniTmp;
    testy::KorzenDokumentow korzen;
    std::shared_ptr<Firma> firma;
    std::shared_ptr<UstawieniaFirmy> ustawienia;
    QPointer<ZakonczOkres> okno;
    int rok_;
};

const std::string UPO = "<Potwierdzenie><NumerReferencyjny>ref-777</NumerReferencyjny></Potwierdzenie>";

TEST(PlikiJpkOkresu, TheMonthsAuditFilesGiveTheirSummaryXmlAndReceiptsFromTheStoredRows)
{
    Okres o(2025, 3);
    const std::string v7m = jpkV7("JPK_V7M (2)", "PL 123-456-32-18", true, "<tns:P_51>1234.56</tns:P_51>",
                                  "<tns:SprzedazWiersz><tns:K_21>100</tns:K_21></tns:SprzedazWiersz>");
    ASSERT_NO_FATAL_FAILURE(o.tabelaJpk({
        jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 3, 1), Data(2025, 3, 31), v7m, 1234.56, 0, UPO),
        // From the 2nd: does not cover the whole month.
        jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 3, 2), Data(2025, 3, 31), v7m, 999),
        // The tax book's file of the quarter: its receipt only, under the income tax.
        jpk("JPK_PKPIR", "JPK_PKPIR (3)", Data(2025, 1, 1), Data(2025, 3, 31), "<JPK/>", 0, 0,
            "<Potwierdzenie><NumerReferencyjny>ref-pkpir</NumerReferencyjny></Potwierdzenie>"),
        jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 2, 1), Data(2025, 2, 28), v7m, 50, 0, UPO),
    }));
    const auto w = o.przygotuj();
    EXPECT_EQ(o.skroty(w), (std::vector<std::string>{"VAT/JPK_V7M pdf", "VAT/JPK_V7M xml", "VAT/UPO pdf", "VAT/UPO xml",
                                                     "PIT/UPO pdf", "PIT/UPO xml", "!BRAK DEKLARACJI VAT-UE"}));
    ASSERT_EQ(w.size(), 7u);
    // The amount is the stored KWOTA; the company's own NIP however written gives its account.
    EXPECT_EQ(P::element(w[0], "KWOTA"), Wartosc(1234.56));
    const Data termin = podstawy::FunkcjeKsiegowe::terminPodatku("VAT-7", 2025, 3);
    EXPECT_EQ(P::element(w[0], "TERMIN"), Wartosc(termin));
    const std::string rachunek = podstawy::IBAN::format(podstawy::MikroRachunek::generuj(NIP_FIRMY));
    EXPECT_EQ(s(w[0], "NR"), rachunek);
    EXPECT_EQ(s(w[0], "OPIS"),
              "Podatek VAT-7\r\nSymbol formularza: " + ZakonczOkres::wybierzOznaczenie("VAT", "VAT-7") +
                  "\r\nPodatnik: Firma & Syn\r\nNIP: PL 123-456-32-18\r\nDo zapłaty: 1 234,56 "
                  "zł\r\nTermin zapłaty: " +
                  DTOC(termin) + "\r\nna mikrorachunek: " + rachunek);
    const std::string pdf = tekstPdf(s(w[0], "PLIK"));
    EXPECT_NE(pdf.find("JPK_V7M"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("1 234,56"), std::string::npos) << pdf;
    // The XML files are the stored texts, each beside its print.
    EXPECT_EQ(czytaj(s(w[1], "PLIK")), v7m);
    EXPECT_EQ(QFileInfo(QString::fromStdString(s(w[1], "PLIK"))).completeBaseName(),
              QFileInfo(QString::fromStdString(s(w[0], "PLIK"))).completeBaseName());
    EXPECT_EQ(czytaj(s(w[3], "PLIK")), UPO);
    EXPECT_NE(tekstPdf(s(w[2], "PLIK")).find("ref-777"), std::string::npos);
    EXPECT_NE(tekstPdf(s(w[4], "PLIK")).find("ref-pkpir"), std::string::npos);
    // Receipts and XML carry no amount.
    EXPECT_TRUE(P::element(w[2], "KWOTA").jestNil());
}

TEST(PlikiJpkOkresu, TheSettlementLineFollowsTheSurplusAndItsBreakdown)
{
    const std::string zwrot = "Do zwrotu", poczet = "Na poczet przyszłych zobowiązań podatkowych",
                      przeniesienie = "Do przeniesienia na następny okres rozliczeniowy";
    struct Przypadek {
        const char* kodSys;
        int miesiac;
        double kwota, przeniesiona, zaliczona;
        std::string oczekiwane; // the lines after NIP
        bool termin;
    };
    const std::vector<Przypadek> przypadki = {
        {"JPK_V7M (2)", 3, -500, 0, 0, zwrot + ": 500,00 zł", false},
        {"JPK_V7M (2)", 3, -500, 500, 0, przeniesienie + ": 500,00 zł", false},
        {"JPK_V7M (2)", 3, -500, 0, 500, poczet + ": 500,00 zł", false},
        {"JPK_V7M (2)", 3, -500, 200, 100,
         "Nadwyżka: 500,00 zł\r\nW tym:\r\n  " + zwrot + ": 200,00 zł\r\n  " + poczet + ": 100,00 zł\r\n  " +
             przeniesienie + ": 200,00 zł",
         false},
        {"JPK_V7M (2)", 3, 0, 0, 0, "Do zapłaty: 0,00 zł", false},
        // The quarter's file in its second month: no settlement line, but the due date.
        {"JPK_V7K (2)", 2, 300, 0, 0,
         "Termin zapłaty: " + DTOC(podstawy::FunkcjeKsiegowe::terminPodatku("VAT-7", 2025, 2)), true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.kodSys) + " " + std::to_string(c.kwota));
        Okres o(2025, c.miesiac);
        o.firma->ustawPole("WVAT", Wartosc(false));
        const std::string pozycje =
            c.zaliczona != 0 ? "<tns:P_59>1</tns:P_59><tns:P_60>" + std::to_string(c.zaliczona) + "</tns:P_60>"
                             : std::string();
        // The taxpayer is nobody of the company: no account is found, none is generated.
        ASSERT_NO_FATAL_FAILURE(
            o.tabelaJpk({jpk("JPK_VAT", c.kodSys, Data(2025, c.miesiac, 1), OSTATNIDZIENMIESIACA(2025, c.miesiac),
                             jpkV7(c.kodSys, "5260001246", true, pozycje), c.kwota, c.przeniesiona)}));
        const auto w = o.przygotuj();
        ASSERT_EQ(o.skroty(w),
                  (std::vector<std::string>{std::string("VAT/") + (c.miesiac == 3 ? "JPK_V7M" : "JPK_V7K") + " pdf",
                                            std::string("VAT/") + (c.miesiac == 3 ? "JPK_V7M" : "JPK_V7K") + " xml"}));
        const std::string opis = s(w[0], "OPIS");
        const std::string poNip = opis.substr(opis.find("NIP: 5260001246\r\n") + 17);
        EXPECT_EQ(poNip, c.oczekiwane);
        EXPECT_EQ(opis.rfind(c.miesiac == 3 ? "Podatek VAT-7\r\n" : "Podatek VAT-7 (kwartalny)\r\n", 0), 0u) << opis;
        EXPECT_EQ(P::element(w[0], "KWOTA"), Wartosc(c.kwota));
        EXPECT_EQ(P::element(w[0], "TERMIN").jestNil(), !c.termin);
        EXPECT_TRUE(P::element(w[0], "NR").jestNil());
    }
}

// A stored audit file whose amounts were damaged outside the program (a word, an infinity, an
// exponent, a hexadecimal, 400 digits): the preparation goes on, each amount counts as none and
// is named as a warning by its file, element and row.
TEST(PlikiJpkOkresu, ADamagedAmountOfAStoredFileIsNamedAndCountsAsNone)
{
    for (const std::string& zly :
         {std::string("nan"), std::string("inf"), std::string("1e300"), std::string("-0x10"), std::string(400, '9')}) {
        SCOPED_TRACE(zly.substr(0, 12));
        Okres o(2025, 3);
        o.firma->ustawPole("WVAT", Wartosc(false));
        ASSERT_NO_FATAL_FAILURE(o.tabelaJpk(
            {jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 3, 1), Data(2025, 3, 31),
                 jpkV7("JPK_V7M (2)", "5260001246", true, "<tns:P_59>1</tns:P_59><tns:P_60>" + zly + "</tns:P_60>",
                       "<tns:SprzedazWiersz><tns:K_21>" + zly + "</tns:K_21></tns:SprzedazWiersz>"),
                 -500)}));
        std::vector<Wartosc> w;
        ASSERT_NO_THROW(w = o.przygotuj());
        const std::string powod = zly.size() > 24 ? ", ma za wiele cyfr przed kropką (400, najwyżej 16)"
                                                  : ", nie jest liczbą (cyfry z kropką dziesiętną)";
        const std::string wartosc = "Zapisana wartość „" + cytat(zly, 24) + "”";
        EXPECT_EQ(
            o.skroty(w),
            (std::vector<std::string>{
                "!" + wartosc + " w pliku JPK_V7M (2), pole „K_21”, wiersz sprzedaży 1" + powod + "; pominięto ją",
                "!" + wartosc + " w pliku JPK, pole „P_60”, wiersz deklaracji" + powod + "; pominięto ją",
                "VAT/JPK_V7M pdf", "VAT/JPK_V7M xml"}));
        ASSERT_GE(w.size(), 3u);
        const std::string opis = s(w[2], "OPIS");
        EXPECT_NE(opis.find("Do zwrotu: 500,00 zł"), std::string::npos) << "the surplus refunded whole: " << opis;
    }
}

TEST(PlikiJpkOkresu, APartnersFileSummariesOffAndTheWarningsOfAVatPayer)
{
    {
        // The file of a partner's NIP: the partner's micro-account.
        Okres o(2025, 3);
        ASSERT_NO_FATAL_FAILURE(o.korzen.tabela(
            "WSPOLNIK", 2025,
            {{{"NAZWISKO", "Nowak"}, {"NIP", "111-111-11-11"}},
             {{"NAZWISKO", "Kowalska"}, {"NIP", "526-000-12-46"}, {"MIKRO_R", "12345678901234567890123456"}}}));
        ASSERT_NO_FATAL_FAILURE(o.tabelaJpk({jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 3, 1), Data(2025, 3, 31),
                                                 jpkV7("JPK_V7M (2)", "5260001246", true), 70, 0, UPO)}));
        const auto w = o.przygotuj();
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(s(w[0], "NR"), podstawy::IBAN::format("12345678901234567890123456"));
    }
    {
        // Summaries off but VAT forced: one information row, no XML; a file without its
        // declaration part after one with it is left out with its receipt.
        Okres o(2025, 3);
        o.ustawienia->zapisz("ZOKNJV", Wartosc(true));
        o.ustawienia->zapisz("ZOKKVAT", Wartosc(true));
        ASSERT_NO_FATAL_FAILURE(o.tabelaJpk({
            jpk("JPK_VAT", "JPK_V7K (2)", Data(2025, 1, 1), Data(2025, 3, 31), jpkV7("JPK_V7K (2)", NIP_FIRMY, true),
                -80, 80, UPO),
            jpk("JPK_VAT", "JPK_V7K (2)", Data(2025, 3, 1), Data(2025, 3, 31), jpkV7("JPK_V7K (2)", NIP_FIRMY, false),
                0, 0, "<Potwierdzenie><x>drugi</x></Potwierdzenie>"),
        }));
        const auto w = o.przygotuj();
        EXPECT_EQ(o.skroty(w), (std::vector<std::string>{"VAT/JPK_V7K", "VAT/UPO pdf", "VAT/UPO xml"}));
        ASSERT_FALSE(w.empty());
        EXPECT_NE(s(w[0], "NAZWA").find("Podatek VAT"), std::string::npos);
        EXPECT_NE(s(w[0], "OPIS").find("Do przeniesienia na następny okres rozliczeniowy: 80,00 zł"),
                  std::string::npos);
    }
    {
        // A VAT payer without files: both warnings; a file that is no audit file does not count
        // and its stored text gives no row.
        Okres o(2025, 3);
        ASSERT_NO_FATAL_FAILURE(
            o.tabelaJpk({jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 3, 1), Data(2025, 3, 31), "to nie jest XML", 10)}));
        EXPECT_EQ(o.skroty(o.przygotuj()), (std::vector<std::string>{"!BRAK PLIKU JPK", "!BRAK PLIKU UPO DLA JPK"}));
    }
}

// The statements printed by the stand-in of the annual-settlement program, started through
// the bridge's start hook; the statement file named "bez-programu.pit" finds no program.
struct Rozliczenie {
    Rozliczenie()
    {
        podstawy::Kelvarno::ustawUruchamianie([](const std::string&, const std::vector<std::string>& a, bool) {
            if (!a.empty() && QFileInfo(QString::fromStdString(a.back())).fileName() == "bez-programu.pit") return;
            QStringList lista;
            for (const auto& x : a)
                lista << QString::fromStdString(x);
            QProcess proces;
            proces.start(JX_ZASTEPCZY_PROGRAM, lista);
            proces.waitForFinished(30000);
        });
    }
    ~Rozliczenie() { podstawy::Kelvarno::ustawUruchamianie({}); }
};

TEST(PlikiJpkOkresu, StatementsOfThePreviousYearChangedInTheMonthArePrintedAndAFailedOneIsAWarning)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    Rozliczenie r;
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    const auto folder = o.korzen.korzen() / "2024" / "Kelvarno";
    testy::zapiszZestawienie(folder / "a.pit", {"K1", "PIT-36 Jan/Kowalski", "Jan", "Kowalski", "2025-03-14 10:20:30"});
    testy::zapiszZestawienie(folder / "b.pit", {"K2", "PIT-36 Jan/Kowalski", "Jan", "Kowalski", "2025-03-01 08:00:00"});
    testy::zapiszZestawienie(folder / "bez-programu.pit", {"K3", "PIT-37", "Anna", "Nowak", "2025-03-31 23:59:00"});
    testy::zapiszZestawienie(folder / "kwiecien.pit", {"K4", "PIT-28", "Jan", "Kowalski", "2025-04-01 00:00:01"});
    testy::zapiszZestawienie(o.korzen.korzen() / "2025" / "Kelvarno" / "biezacy.pit",
                             {"K5", "PIT-36L", "Jan", "Kowalski", "2025-03-10 10:00:00"});
    // PDFs of an earlier run: both go into the folder of the preparation before, so the failed
    // statement's never stands as this run's; the printed one is made anew.
    const std::string katalog = o.katalog();
    ASSERT_FALSE(katalog.empty());
    for (const char* n : {"PIT-37.pdf", "PIT-36 Jan-Kowalski.pdf"}) {
        QFile f(QDir(QString::fromStdString(katalog)).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    const auto w = o.przygotuj();
    EXPECT_EQ(o.skroty(w), (std::vector<std::string>{"YQ/ pdf", "YQ/ pdf",
                                                     "!Nie udało się wydrukować zestawienia rozliczenia rocznego "
                                                     "\"PIT-37\": program rozliczeń rocznych nie zapisał wydruku."}));
    ASSERT_EQ(w.size(), 3u);
    // Two statements whose descriptions give one file name: each its own file, the second's
    // name numbered.
    const std::string pdf = katalog + "/PIT-36 Jan-Kowalski.pdf", drugi = katalog + "/PIT-36 Jan-Kowalski (2).pdf";
    EXPECT_EQ(s(w[0], "PLIK"), pdf);
    EXPECT_EQ(s(w[1], "PLIK"), drugi);
    EXPECT_TRUE(P::element(w[0], "ZALACZ").logiczna());
    EXPECT_NE(czytaj(pdf).find("Zestawienie: PIT-36 Jan/Kowalski"), std::string::npos);
    EXPECT_NE(czytaj(drugi).find("Zestawienie: PIT-36 Jan/Kowalski"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(katalog + "/PIT-37.pdf")));
    EXPECT_EQ(czytaj(katalog + "/poprzednie przygotowanie/PIT-37.pdf"), "stary");
    // No temporary print is left behind.
    EXPECT_EQ(QDir(QString::fromStdString(katalog)).entryList({".zestawienie-*"}, QDir::Files | QDir::Hidden).size(),
              0);
}

// Statements whose descriptions give one file name, also one another kind of this run
// already wrote, or one in other letter case: every statement has its own file, none writes
// over another document.
TEST(PlikiJpkOkresu, TwoDocumentsNeverShareOneFileName)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    Rozliczenie r;
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    const auto folder = o.korzen.korzen() / "2024" / "Kelvarno";
    const char* opisy[] = {"PIT-36 A/B", "PIT-36 A:B", "pit-36 a-b", "PIT-36 A-B (2)", "PIT-36 A?B"};
    for (int i = 0; i < 5; ++i)
        testy::zapiszZestawienie(folder / ("z" + std::to_string(i) + ".pit"),
                                 {"K" + std::to_string(i), opisy[i], "Jan", "Kowalski",
                                  "2025-03-1" + std::to_string(i) + " 10:00:00"});
    const auto w = o.przygotuj();
    ASSERT_EQ(w.size(), 5u) << ::testing::PrintToString(o.skroty(w));
    std::set<std::string> pliki;
    for (const Wartosc& wiersz : w) {
        const std::string plik = s(wiersz, "PLIK");
        ASSERT_FALSE(plik.empty()) << ::testing::PrintToString(o.skroty(w));
        EXPECT_TRUE(pliki.insert(QString::fromStdString(plik).toLower().toStdString()).second)
            << plik << " named twice";
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(plik))) << plik;
    }
    // Each statement's own print stands in its file.
    std::set<std::string> tresci;
    for (const Wartosc& wiersz : w)
        tresci.insert(czytaj(s(wiersz, "PLIK")));
    EXPECT_EQ(tresci.size(), 5u);
}

// A statement file that gives no statement (damaged, empty, of an older edition, no file but
// a folder, no exchange file at all) is named with why, and the readable ones are printed.
TEST(PlikiJpkOkresu, AStatementFileThatCannotBeReadIsNamedWithWhy)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    Rozliczenie r;
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    const auto folder = o.korzen.korzen() / "2024" / "Kelvarno";
    testy::zapiszZestawienie(folder / "a.pit", {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-14 10:20:30"});
    testy::Zestawienie stare{"K2", "PIT-37", "Anna", "Nowak", "2025-03-14 10:20:30"};
    stare.wersja = 24;
    testy::zapiszZestawienie(folder / "b-stary.pit", stare);
    const auto zapisz = [&](const char* nazwa, const std::string& tresc) {
        QFile f(QString::fromStdString((folder / nazwa).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc.data(), static_cast<qint64>(tresc.size()));
    };
    zapisz("c-pusty.pit", "");
    zapisz("d-tekst.pit", "to nie jest zestawienie");
    {
        // A whole file cut in half.
        QFile caly(QString::fromStdString((folder / "a.pit").string()));
        ASSERT_TRUE(caly.open(QIODevice::ReadOnly));
        const QByteArray b = caly.readAll();
        zapisz("e-uciety.pit", b.left(b.size() / 2).toStdString());
    }
    ASSERT_TRUE(QDir(QString::fromStdString(folder.string())).mkpath("f-folder.pit"));
    const auto w = o.przygotuj();
    const std::string f = folder.string() + "/";
    EXPECT_EQ(o.skroty(w),
              (std::vector<std::string>{
                  "!Nie odczytano zestawienia rozliczenia rocznego z pliku \"" + f +
                      "b-stary.pit\": plik zapisała starsza wersja programu rozliczeń rocznych.",
                  "!Nie odczytano zestawienia rozliczenia rocznego z pliku \"" + f +
                      "c-pusty.pit\": nie można odczytać pliku lub jest uszkodzony.",
                  "!Nie odczytano zestawienia rozliczenia rocznego z pliku \"" + f +
                      "d-tekst.pit\": nie można odczytać pliku lub jest uszkodzony.",
                  "!Nie odczytano zestawienia rozliczenia rocznego z pliku \"" + f +
                      "e-uciety.pit\": nie można odczytać pliku lub jest uszkodzony.",
                  "!Nie odczytano zestawienia rozliczenia rocznego z pliku \"" + f +
                      "f-folder.pit\": nie jest zwykłym plikiem lub nie można go odczytać.",
                  "YQ/ pdf"}));
}

// The annual program that hangs is stopped after the print's bound: the statement is a warning
// row that says so, no process of it is left, and nothing of it stands as a document.
TEST(PlikiJpkOkresu, AnAnnualProgramThatHangsIsStoppedAndNamed)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    testy::zapiszZestawienie(o.korzen.korzen() / "2024" / "Kelvarno" / "a.pit",
                             {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-14 10:20:30"});
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const std::string pid = program.filePath("pid").toStdString();
    {
        // Writes into the PDF it was given, then hangs.
        QFile f(program.filePath("Yq2024"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho $$ > '" + pid +
                 "'\nwhile [ \"$1\" != -pdf ]; do shift; done\nprintf '%%PDF-1.4\\n' > \"$2\"\nexec sleep 600\n")
                    .c_str());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Z::ustaw("KatalogProgramu", Wartosc(program.path().toStdString()));
    podstawy::Kelvarno::ustawUruchamianie({});
    podstawy::Kelvarno::ustawCzasWydruku(std::chrono::milliseconds(1500));
    const auto w = o.przygotuj();
    podstawy::Kelvarno::ustawCzasWydruku({});
    EXPECT_EQ(o.skroty(w), (std::vector<std::string>{"!Nie udało się wydrukować zestawienia rozliczenia rocznego "
                                                     "\"PIT-36\": program rozliczeń rocznych nie zakończył pracy w "
                                                     "ciągu 1 s i został zatrzymany."}));
    const std::string numer = czytaj(pid);
    ASSERT_NE(numer, "<brak pliku>") << "the program was started";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString("/proc/" + std::to_string(std::stoi(numer)))))
        << "the program stopped and waited for";
    EXPECT_EQ(QDir(QString::fromStdString(o.katalog())).entryList({"*.pdf", ".zestawienie-*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST(PlikiJpkOkresu, StatementsAreLeftOutUnlessSwitchedOnAndUnticked)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    Rozliczenie r;
    testy::zapiszZestawienie(o.korzen.korzen() / "2024" / "Kelvarno" / "a.pit",
                             {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-14 10:20:30"});
    o.ustawienia->zapisz("ZOKNDYQ", Wartosc(true));
    EXPECT_TRUE(o.przygotuj().empty());
    o.okno->destroy();
    testy::przetworzZdarzenia();
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    const auto w = o.przygotuj();
    ASSERT_EQ(o.skroty(w), (std::vector<std::string>{"YQ/ pdf"}));
    EXPECT_FALSE(P::element(w[0], "ZALACZ").logiczna());
}

} // namespace

namespace {

// The statements are protected with the period's PDF password like every PDF of the period,
// before their file is named; one that cannot be protected is a warning row, and no readable
// file of it is left.
TEST(PlikiJpkOkresu, StatementsAreProtectedWithThePeriodsPassword)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    Rozliczenie r;
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    const auto opcje = std::make_shared<Opcje>();
    opcje->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc("hasło okresu"));
    Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
    testy::zapiszZestawienie(o.korzen.korzen() / "2024" / "Kelvarno" / "a.pit",
                             {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-14 10:20:30"});
    auto w = o.przygotuj();
    ASSERT_EQ(o.skroty(w), (std::vector<std::string>{"YQ/ pdf"}));
    QProcess qpdf;
    qpdf.start("qpdf", {"--requires-password", QString::fromStdString(s(w[0], "PLIK"))});
    qpdf.waitForFinished(30000);
    EXPECT_EQ(qpdf.exitCode(), 0) << "encrypted, opened only with the password";

    // The protection fails: a warning row; the earlier run's protected file is kept in the folder
    // of the preparation before, never as this run's, and the unprotected print is not left.
    o.okno->destroy();
    testy::przetworzZdarzenia();
    ustawZabezpieczeniePdf([](const std::string&, const std::string&) { return false; });
    w = o.przygotuj();
    ustawZabezpieczeniePdf({});
    EXPECT_EQ(o.skroty(w), (std::vector<std::string>{"!Nie udało się wydrukować zestawienia rozliczenia rocznego "
                                                     "\"PIT-36\": nie udało się zabezpieczyć go hasłem."}));
    EXPECT_EQ(
        QDir(QString::fromStdString(o.katalog())).entryList({"*.pdf", ".zestawienie-*"}, QDir::Files | QDir::Hidden),
        QStringList())
        << "nothing of either run under a document's name";
    EXPECT_EQ(QDir(QString::fromStdString(o.katalog() + "/poprzednie przygotowanie")).entryList({"*.pdf"}, QDir::Files),
              QStringList({"PIT-36.pdf"}))
        << "the first run's protected file, kept as the one before";
}

// A statement program that leaves something else than a whole PDF (another kind of file, a
// PDF cut short) is named as such, with and without the period's password: the file is handed
// to no one, and no file of it is left.
TEST(PlikiJpkOkresu, AStatementThatIsNoWholePdfIsNamedSo)
{
    struct Przypadek {
        const char* opis;
        std::string tresc; // what the program leaves in its PDF
    };
    std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const std::vector<Przypadek> przypadki = {
        {"a text file", "To nie jest plik PDF.\n"},
        {"a PDF cut short", pdf},
    };
    for (const auto& c : przypadki)
        for (const char* haslo : {"", "hasło okresu"}) {
            SCOPED_TRACE(std::string(c.opis) + (*haslo ? ", with the password" : ""));
            Okres o(2025, 3);
            o.firma->ustawPole("WVAT", Wartosc(false));
            o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
            const auto opcje = std::make_shared<Opcje>();
            opcje->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc(haslo));
            Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
            testy::zapiszZestawienie(o.korzen.korzen() / "2024" / "Kelvarno" / "a.pit",
                                     {"K1", "PIT-36", "Jan", "Kowalski", "2025-03-14 10:20:30"});
            podstawy::Kelvarno::ustawUruchamianie([&c](const std::string&, const std::vector<std::string>& a, bool) {
                for (std::size_t i = 0; i + 1 < a.size(); ++i)
                    if (a[i] == "-pdf") {
                        QFile f(QString::fromStdString(a[i + 1]));
                        if (f.open(QIODevice::WriteOnly)) f.write(c.tresc.data(), static_cast<qint64>(c.tresc.size()));
                    }
            });
            const auto w = o.przygotuj();
            podstawy::Kelvarno::ustawUruchamianie({});
            EXPECT_EQ(o.skroty(w), (std::vector<std::string>{
                                       "!Nie udało się wydrukować zestawienia rozliczenia rocznego \"PIT-36\": program "
                                       "rozliczeń rocznych nie zapisał całego pliku PDF."}));
            EXPECT_EQ(QDir(QString::fromStdString(o.katalog()))
                          .entryList({"*.pdf", ".zestawienie-*"}, QDir::Files | QDir::Hidden)
                          .size(),
                      0);
        }
}

// A statement whose PDF cannot take the place of the earlier one (a folder of that name
// stands there) names itself and why; the print is not left behind.
TEST(PlikiJpkOkresu, AStatementThatCannotReplaceTheEarlierFileSaysWhy)
{
    Okres o(2025, 3);
    o.firma->ustawPole("WVAT", Wartosc(false));
    Rozliczenie r;
    o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
    testy::zapiszZestawienie(o.korzen.korzen() / "2024" / "Kelvarno" / "a.pit",
                             {"K1", "PIT-28", "Jan", "Kowalski", "2025-03-14 10:20:30"});
    const std::string katalog = o.katalog();
    ASSERT_FALSE(katalog.empty());
    ASSERT_TRUE(QDir(QString::fromStdString(katalog)).mkpath("PIT-28.pdf/zajety"));
    const auto w = o.przygotuj();
    EXPECT_EQ(o.skroty(w), (std::vector<std::string>{"!Nie udało się wydrukować zestawienia rozliczenia rocznego "
                                                     "\"PIT-28\": nie można zastąpić pliku wcześniejszego "
                                                     "przygotowania."}));
    EXPECT_EQ(QDir(QString::fromStdString(katalog)).entryList({".zestawienie-*"}, QDir::Files | QDir::Hidden).size(),
              0);
}

// A statement whose print or whose name the disk refuses to keep (a sync refused) is a warning
// row, not a file: a print never synced by this program does not take the earlier file's
// place, and a name whose folder could not be synced is not handed on.
TEST(PlikiJpkOkresu, AStatementTheDiskDoesNotKeepIsAWarning)
{
    struct Przypadek {
        const char* opis;
        const char* czesc; // the files refused; empty: the folder
        bool wczesniejszyZostaje;
    };
    for (const Przypadek& c : {Przypadek{"the print's sync refused", ".zestawienie-", true},
                               Przypadek{"the folder's sync refused", "", false}}) {
        SCOPED_TRACE(c.opis);
        Okres o(2025, 3);
        o.firma->ustawPole("WVAT", Wartosc(false));
        Rozliczenie r;
        o.ustawienia->zapisz("ZOKYQ", Wartosc(true));
        testy::zapiszZestawienie(o.korzen.korzen() / "2024" / "Kelvarno" / "a.pit",
                                 {"K1", "PIT-28", "Jan", "Kowalski", "2025-03-14 10:20:30"});
        const std::string katalog = o.katalog();
        ASSERT_FALSE(katalog.empty());
        {
            QFile f(QDir(QString::fromStdString(katalog)).filePath("PIT-28.pdf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stary");
        }
        std::vector<std::string> w;
        {
            testy::BladSynchronizacji blad(katalog, c.czesc);
            w = o.skroty(o.przygotuj());
            EXPECT_GT(blad.odmowy(), 0) << "the sync was asked for";
        }
        EXPECT_EQ(w, (std::vector<std::string>{"!Nie udało się wydrukować zestawienia rozliczenia rocznego "
                                               "\"PIT-28\": nie można zapisać pliku na dysku."}));
        // The earlier file is kept as the preparation before's, never under the document's name.
        EXPECT_EQ(czytaj(katalog + "/poprzednie przygotowanie/PIT-28.pdf"), "stary");
        if (c.wczesniejszyZostaje) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(katalog + "/PIT-28.pdf")));
        }
        EXPECT_EQ(
            QDir(QString::fromStdString(katalog)).entryList({".zestawienie-*"}, QDir::Files | QDir::Hidden).size(), 0);
    }
}

} // namespace

} // namespace testy_pliki_jpk_okresu
