// The income-tax advance forms and the e-declarations of "Przygotuj": the advance of a
// tax-book partner computed by the forms layer and shown in the row, and the stored
// declarations with their signed XML and receipts.

#include "PrzygotowanieDokumentow.h"

#include "DaneDokumentow.h"
#include "Drukarka.h"
#include "Firma.h"
#include "Opcje.h"
#include "PomocWydrukowOkresu.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "ZakonczOkres.h"
#include "ZmiennePubliczne.h"
#include "years/IBAN.h"
#include "years/MikroRachunek.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;
using testy::Wiersz;
using testy::przywrocTmp;
using testy::tekstPdf;

std::string s(const Wartosc& w, const char* nazwa)
{
    return P::element(w, nazwa).jakoTekst();
}

class Okres {
public:
    explicit Okres(int rok, int miesiac) : korzen(rok)
    {
        // The period's folder under a temporary folder of this test alone.
        poprzedniTmp =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
        qputenv("TMPDIR", tmp.path().toUtf8());
        Z::ustaw("MiesiacKsiegowy", Wartosc(miesiac));
        firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc("1234563218"));
        firma->ustawPole("WVAT", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        ustawienia = std::make_shared<UstawieniaFirmy>();
        for (const char* n : {"ZOKNPKPR", "ZOKNPKPRS", "ZOKNEVS", "ZOKNEVZ"})
            ustawienia->zapisz(n, Wartosc(true));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ZakonczOkres::ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
    }
    ~Okres()
    {
        if (okno) okno->destroy();
        ZakonczOkres::ustawPrzygotowanie({});
        zamkniecie::ustawRodzaj("JPK", {});
        testy::przetworzZdarzenia();
        przywrocTmp(poprzedniTmp);
    }
    std::vector<Wartosc> przygotuj()
    {
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        if (!okno) return {};
        okno->przygotujDokumenty();
        std::vector<Wartosc> w(okno->oPrzegladarka->aArray->begin(), okno->oPrzegladarka->aArray->end() - 1);
        return w;
    }

    QTemporaryDir tmp;
    std::optional<QByteArray> poprzedniTmp;
    testy::KorzenDokumentow korzen;
    std::shared_ptr<Firma> firma;
    std::shared_ptr<UstawieniaFirmy> ustawienia;
    QPointer<ZakonczOkres> okno;
};

TEST(FormularzeOkresu, TheAdvanceOfATaxBookPartnerIsComputedAndShownInTheRow)
{
    struct Przypadek {
        const char* opis;
        int rok, miesiac;
        std::vector<std::pair<int, double>> przychody; // month, revenue (column 7)
        double pit5, pit5l;
        bool terminPit5;
    };
    const std::vector<Przypadek> przypadki = {
        // 60 000 to March, 20 000 to February: 12 % less 3 600 on the scale; 19 % flat.
        {"2025 March", 2025, 3, {{2, 20000}, {3, 40000}}, 3600, 7600, true},
        // The scale's first rate of 2022 falls to 12 % (reducing amount 3 600) from the June
        // advance: 7 200 - 3 600 less May's 17 % (8 500 - 5 100).
        {"2022 June", 2022, 6, {{1, 50000}, {6, 10000}}, 200, 1900, true},
        {"2022 July", 2022, 7, {{1, 60000}, {7, 10000}}, 1200, 1900, true},
        // Below the reducing amount: 0 due, so no due date and no account on the scale.
        {"2025 February", 2025, 2, {{2, 20000}}, 0, 3800, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Okres o(c.rok, c.miesiac);
        // Advances deduct the tax-reducing amount.
        Z::ustaw("CzyOdliczacKwoteWolna", Wartosc(true));
        std::vector<Wiersz> dokumenty;
        for (const auto& [m, kwota] : c.przychody)
            dokumenty.push_back({{"ROK", c.rok},
                                 {"NUMER_DOK", "FV " + std::to_string(m)},
                                 {"DATA", Data(c.rok, m, 1)},
                                 {"MIES_KS", m},
                                 {"KSIEGA", 7},
                                 {"K_7", kwota}});
        o.korzen.tabela("DZIENNIK", c.rok, dokumenty);
        Wiersz wspolnik = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                           {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 0},
                           {"POD_OKRES", 0}};
        for (int m = 1; m <= 12; ++m)
            wspolnik.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
        o.korzen.tabela("WSPOLNIK", c.rok, {wspolnik});
        const auto wiersze = o.przygotuj();
        ASSERT_EQ(wiersze.size(), 2u) << "PIT-5 and PIT-5L";
        const Wartosc& pit5 = wiersze[0];
        const Wartosc& pit5l = wiersze[1];
        EXPECT_EQ(s(pit5, "KOD") + "/" + s(pit5, "PODKOD"), "PIT/PIT-5");
        EXPECT_EQ(s(pit5l, "KOD") + "/" + s(pit5l, "PODKOD"), "PPL/PIT-5L");
        EXPECT_EQ(P::element(pit5, "KWOTA"), Wartosc(c.pit5));
        EXPECT_EQ(P::element(pit5l, "KWOTA"), Wartosc(c.pit5l));
        EXPECT_EQ(s(pit5, "PESEL"), "80010112345");
        const std::string mikro = podstawy::IBAN::format(podstawy::MikroRachunek::generuj("5260001246"));
        EXPECT_EQ(s(pit5l, "NR"), mikro);
        EXPECT_NE(s(pit5l, "OPIS")
                      .find("Podatek dochodowy liniowy\r\nSymbol formularza: PPL\r\nPodatnik: Jan "
                            "Kowalski\r\nNIP: 5260001246\r\nDo zapłaty: "),
                  std::string::npos)
            << s(pit5l, "OPIS");
        EXPECT_EQ(P::element(pit5, "TERMIN").jestNil(), !c.terminPit5);
        EXPECT_EQ(s(pit5, "OPIS").find("Termin zapłaty") != std::string::npos, c.terminPit5);
        const std::string pdf = tekstPdf(s(pit5, "PLIK"));
        EXPECT_NE(pdf.find("PIT-5"), std::string::npos);
        EXPECT_NE(pdf.find("Jan Kowalski"), std::string::npos);
        EXPECT_NE(pdf.find(KWOTA(c.pit5)), std::string::npos) << pdf;
    }
}

Wiersz edek(const std::string& nazwa, const std::string& xml, const std::string& podpis, const std::string& upo)
{
    return {{"NAZWA", nazwa}, {"XML_EDEK", xml}, {"XML_SIG", podpis}, {"GS_UPO", upo}};
}

std::string deklaracja(const char* forma, const char* kwota, const char* nip, bool osoba)
{
    return std::string("<deklaracja formularz=\"") + forma + "\" kwota=\"" + kwota + "\"><podatnik osobaFizyczna=\"" +
           (osoba ? "T" : "N") + "\" imie=\"Anna\" nazwisko=\"Nowak\" pelnaNazwa=\"Firma Sp. z o.o.\" nip=\"" + nip +
           "\"/><pole nazwa=\"P_10\">1000</pole></deklaracja>";
}

TEST(FormularzeOkresu, EDeclarationsOfTheMonthWithTheirXmlAndReceipts)
{
    Okres o(2025, 3);
    ASSERT_NO_FATAL_FAILURE(o.korzen.tabela(
        "EDEK", 2025,
        {{"NAZWA", 'C', 60, 0}, {"XML_EDEK", 'M', 10, 0}, {"XML_SIG", 'M', 10, 0}, {"GS_UPO", 'M', 10, 0}},
        {edek("VAT-8 2025-03", deklaracja("VAT-8", "150.00", "1234563218", false), "PHNpZy8+",
              "<UPO><NumerReferencyjny>abc123</NumerReferencyjny></UPO>"),
         edek("VAT-9M 2025-03", deklaracja("VAT-9M", "80", "526-000-12-46", true), "", ""),
         edek("VAT-9M 2025-03 korekta", deklaracja("VAT-9M", "40", "PL 123-456-32-18", false), "", "<UPO><a>"),
         edek("IFT-2R 2025-03", deklaracja("IFT-2R", "abc", "1234563218", false), "", "<UPO><b>1</b></UPO>"),
         edek("VAT-UE 2025-03", "nie XML", "", ""),
         edek("VAT-7 2025-02", deklaracja("VAT-7", "10", "1234563218", false), "", "")}));
    bool vatUe = false;
    zamkniecie::ustawRodzaj("JPK", [&](zamkniecie::Przygotowanie& p) { vatUe = p.vatUe; });
    const auto wiersze = o.przygotuj();
    std::vector<std::string> opis;
    for (const auto& w : wiersze)
        opis.push_back((P::element(w, "OSTRZEZENIE").logiczna() ? "!" : "") + s(w, "KOD") + "/" + s(w, "PODKOD") +
                       (s(w, "PLIK").size() > 4 ? " " + s(w, "PLIK").substr(s(w, "PLIK").size() - 3) : ""));
    const std::vector<std::string> oczekiwane = {"VAT/VAT-8 pdf",
                                                 "VAT/VAT-8 xml",
                                                 "VAT/UPO pdf",
                                                 "VAT/UPO xml", // the whole set
                                                 "VAT/VAT-9M pdf",
                                                 "!/", // the receipt missing
                                                 "VAT/VAT-9M pdf",
                                                 "!/", // the receipt damaged
                                                 "PIT/IFT-2R pdf",
                                                 "PIT/UPO pdf",
                                                 "PIT/UPO xml", // no signed XML stored
                                                 "!/"};         // VAT-UE unreadable: no receipt
    EXPECT_EQ(opis, oczekiwane);
    ASSERT_EQ(wiersze.size(), oczekiwane.size());
    EXPECT_TRUE(vatUe);
    // The signed XML decoded beside its print; the receipt's XML as stored.
    QFile sig(QString::fromStdString(s(wiersze[1], "PLIK")));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    EXPECT_EQ(sig.readAll().toStdString(), "<sig/>");
    EXPECT_EQ(QFileInfo(sig).completeBaseName(),
              QFileInfo(QString::fromStdString(s(wiersze[0], "PLIK"))).completeBaseName());
    EXPECT_NE(tekstPdf(s(wiersze[2], "PLIK")).find("abc123"), std::string::npos);
    // Amounts: the company's micro-account for its own NIP however written, a generated one for
    // another taxpayer; the two taxpayers' VAT-9M keep their amounts; no number is no amount.
    const std::string firmowy = podstawy::IBAN::format(podstawy::MikroRachunek::generuj("1234563218"));
    EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(150.0));
    EXPECT_EQ(s(wiersze[0], "NR"), firmowy);
    EXPECT_NE(s(wiersze[0], "OPIS")
                  .find("Podatek VAT-8\r\nPodatnik: Firma Sp. z o.o.\r\nNIP: 1234563218\r\nDo "
                        "zapłaty: 150,00 zł\r\nTermin zapłaty: "),
              std::string::npos)
        << s(wiersze[0], "OPIS");
    EXPECT_EQ(P::element(wiersze[4], "KWOTA"), Wartosc(80.0));
    EXPECT_EQ(s(wiersze[4], "NR"), podstawy::MikroRachunek::generuj("526-000-12-46"));
    EXPECT_NE(s(wiersze[4], "OPIS").find("Podatnik: Anna Nowak"), std::string::npos);
    EXPECT_EQ(P::element(wiersze[6], "KWOTA"), Wartosc(40.0));
    EXPECT_EQ(s(wiersze[6], "NR"), firmowy);
    EXPECT_TRUE(P::element(wiersze[8], "KWOTA").jestNil());
    EXPECT_EQ(s(wiersze[8], "OPIS"), "");
    EXPECT_NE(s(wiersze[5], "NAZWA").find("Brak potwierdzenia odbioru (UPO) deklaracji VAT-9M 2025-03"),
              std::string::npos);
    EXPECT_NE(s(wiersze[7], "NAZWA").find("Uszkodzone potwierdzenie"), std::string::npos);
}

TEST(FormularzeOkresu, DeclarationsSwitchedOffGiveInformationRowsForTheForcedTaxOnly)
{
    Okres o(2025, 3);
    o.korzen.tabela("EDEK", 2025,
                    {{"NAZWA", 'C', 60, 0}, {"XML_EDEK", 'M', 10, 0}, {"XML_SIG", 'M', 10, 0}, {"GS_UPO", 'M', 10, 0}},
                    {edek("VAT-8 2025-03", deklaracja("VAT-8", "0", "1234563218", false), "PHNpZy8+", "<UPO/>"),
                     edek("IFT-1 2025-03", deklaracja("IFT-1", "5", "1234563218", false), "", "<UPO/>"),
                     edek("VAT-7 2025-03", deklaracja("VAT-7", "12", "1234563218", false), "", "<UPO/>")});
    o.ustawienia->zapisz("ZOKNEDEK", Wartosc(true));
    o.ustawienia->zapisz("ZOKKVAT", Wartosc(true));
    o.ustawienia->zapisz("ZOKNEUPV", Wartosc(true));
    const auto wiersze = o.przygotuj();
    ASSERT_EQ(wiersze.size(), 2u);
    EXPECT_EQ(s(wiersze[0], "NAZWA"), "Do zapłaty z VAT");
    EXPECT_EQ(s(wiersze[0], "PLIK"), "");
    // An amount of 0: "Do zapłaty" without a due date or an account.
    EXPECT_EQ(s(wiersze[0], "OPIS"), "Podatek VAT-8\r\nPodatnik: Firma Sp. z o.o.\r\nNIP: 1234563218\r\nDo zapłaty: "
                                     "0,00 zł");
    // An unmatched name: its first ten characters are the code.
    EXPECT_EQ(s(wiersze[1], "NAZWA"), "Do zapłaty z VAT-7 2025");
    EXPECT_EQ(s(wiersze[1], "KOD"), "VAT-7 2025");
}

} // namespace
