/*
 * Checks how document keys are built, when assets held in other years block a function, and which
 * sale document's e-invoice data is found for an asset. The tests work on tables in a temporary
 * root or on a company object published through public variables, because the functions under test
 * are static and take their surroundings from there. Messages to the user are scripted in advance,
 * so a guard is checked both for its answer and for what it says. The last test also makes its
 * call through the class registry, which needs the asset classes registered first.
 */
#include "assets/FunkcjeSrodkowTrwalych.h"
#include "assets/KlasyAktywow.h"
#include "assets/NumerDokumentuSrodkaTrwalego.h"

#include "Firma.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

namespace testy_funkcje_srodkow_trwalych {

using namespace jx;
using namespace jx::podstawy;
using S = FunkcjeSrodkowTrwalych;

namespace {

// A company object of its own with its settings, given back at the end.
struct FirmaTestowa {
    // Both members are already built when this body runs, although they are declared below it, so
    // the public variables receive finished objects.
    FirmaTestowa()
    {
        ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
    }
    // The variables are left empty, not set back to what they held before, so a second object
    // nested inside the first would leave the outer one without its company.
    ~FirmaTestowa()
    {
        ZmiennePubliczne::ustaw("oFirma", Wartosc());
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc());
    }
    std::shared_ptr<Firma> firma = std::make_shared<Firma>();
    std::shared_ptr<UstawieniaFirmy> ustawienia = std::make_shared<UstawieniaFirmy>();
};

const std::string kPoprzednie2022 =
    "Nie można skorzystać z tej funkcji, ponieważ w poprzednich latach wprowadzono środki trwałe: \r\n\r\n"
    "Ostatnim rokiem w którym znajdują się środki trwałe jest 2022.\r\n\r\n"
    "Przejdź do tego roku i utwórz bilans otwarcia na następny rok.";
const std::string kNastepne2026 =
    "Nie można skorzystać z tej funkcji, ponieważ w kolejnych latach wprowadzono środki trwałe.\r\n\r\n"
    "Pierwszym rokiem, w którym znajdują się środki trwałe, jest 2026.\r\n\r\n"
    "Aby skorzystać z tej funkcji, przejdź do tego roku i wycofaj naliczone odpisy amortyzacyjne.";

} // namespace

TEST(FunkcjeSrodkowTrwalych, DocumentKeys)
{
    testy::TymczasowyKorzen korzen(2024);
    // The two calls differ only in the month and expect the same key: the prefix, the year and the
    // number padded to seven digits, 2024 and 7 giving 20240000007.
    EXPECT_EQ(S::kluczDokumentu(2024, "AB", 5, 7), "AB" + NumerDokumentuSrodkaTrwalego::indeks(2024, 7));
    EXPECT_EQ(S::kluczDokumentu(2024, "AB", 11, 7), "AB20240000007"); // the month does not count
    EXPECT_EQ(S::kluczDokumentu(2024, "AB", Wartosc(), Wartosc()), "AB202400");
    EXPECT_EQ(S::kluczDokumentu(2024, " X ", 1, 7), " X 20240000007"); // the prefix as given
    // Without a year: the current DOKUMENT row.
    const std::string dokument = (korzen.korzen / "2024" / "DOKUMENT").string();
    ASSERT_TRUE(XDLCREATE(dokument, "DOKUMENT"));
    testy::dopiszWiersz(dokument, {{"NUMER_DOK", "3/2023"}, {"DATA_DOK", Data(2024, 2, 1)}});
    ASSERT_GT(OTWORZZBIOR("DOKUMENT"), 0);
    // The row's number 3/2023 supplies both parts, 3 padded to 0000003 and the year 2023; the 2024
    // of DATA_DOK is not used. In the next call the text "2024" counts as no year, and the 7 given
    // with it is ignored too.
    EXPECT_EQ(S::kluczDokumentu(Wartosc(), "P", Wartosc(), Wartosc()), "P20230000003");
    EXPECT_EQ(S::kluczDokumentu("2024", "P", 1, 7), "P20230000003"); // a year that is not a number
    ZAMKNIJZBIOR();
}

TEST(FunkcjeSrodkowTrwalych, YearGuards)
{
    testy::TymczasowyKorzen korzen(2024);
    FirmaTestowa f;
    {
        testy::SkryptowanyRozmowca rozmowca; // nothing held anywhere: no message
        EXPECT_FALSE(S::istniejaSrodkiTrwaleWPoprzednichLatach());
        EXPECT_FALSE(S::istniejaSrodkiTrwaleWNastepnychLatach());
    }
    // The years are put straight on the company object, so no folders with assets are needed. They
    // must match the years written in the two expected messages.
    f.firma->ustawPole("srodkiTrwaleWPoprzednichLatach", 2022);
    f.firma->ustawPole("srodkiTrwaleWNastepnychLatach", 2026);
    {
        testy::SkryptowanyRozmowca rozmowca;
        // The messages are expected in the order of the two calls below.
        rozmowca.oczekujNiepowodzenia(kPoprzednie2022).oczekujNiepowodzenia(kNastepne2026);
        EXPECT_TRUE(S::istniejaSrodkiTrwaleWPoprzednichLatach());
        EXPECT_TRUE(S::istniejaSrodkiTrwaleWNastepnychLatach());
    }
    {
        testy::SkryptowanyRozmowca rozmowca; // asked not to show it: silent, still true
        EXPECT_TRUE(S::istniejaSrodkiTrwaleWPoprzednichLatach(false));
    }
    // The assets of 2022 were liquidated in 2022: nothing to carry.
    f.firma->ustawPole("srodkiTrwaleWOstatnimRokuWystepowaniaZlikwidowane", true);
    {
        // 2022 is still set here; the liquidated flag alone turns the answer to false, and without
        // a message.
        testy::SkryptowanyRozmowca rozmowca;
        EXPECT_FALSE(S::istniejaSrodkiTrwaleWPoprzednichLatach());
    }
    // The setting switches both guards off, whatever the company says.
    f.firma->ustawPole("srodkiTrwaleWOstatnimRokuWystepowaniaZlikwidowane", Wartosc());
    // With the flag emptied again, 2022 and 2026 would both block, so the false answers below can
    // come only from this setting.
    f.ustawienia->zapisz("ST_IIL", true);
    {
        testy::SkryptowanyRozmowca rozmowca;
        EXPECT_FALSE(S::istniejaSrodkiTrwaleWPoprzednichLatach());
        EXPECT_FALSE(S::istniejaSrodkiTrwaleWNastepnychLatach());
    }
}

TEST(FunkcjeSrodkowTrwalych, SaleDocumentEInvoiceData)
{
    testy::TymczasowyKorzen korzen(2024);
    std::filesystem::create_directories(korzen.korzen / "2023");
    for (const char* rok : {"2023", "2024"})
        ASSERT_TRUE(XDLCREATE((korzen.korzen / rok / "DOKUMENT").string(), "DOKUMENT"));
    const std::string d2024 = (korzen.korzen / "2024" / "DOKUMENT").string();
    const std::string d2023 = (korzen.korzen / "2023" / "DOKUMENT").string();
    using W = std::vector<std::pair<std::string, Wartosc>>;
    // The first row is another kind of document and the third belongs to another asset, so a
    // search missing either condition would pick up a wrong reference. ST/1 has two "LT" rows to
    // show which of them wins.
    testy::dopiszWiersz(d2024, W{{"ROK", 2024}, {"NR_INWEN", "ST/1"}, {"DOKUMENT", "MT"}, {"KSEF_REF", "MT-REF"}});
    testy::dopiszWiersz(
        d2024, W{{"ROK", 2024}, {"NR_INWEN", "ST/1"}, {"DOKUMENT", "LT"}, {"KSEF_TYP", "A"}, {"KSEF_REF", "REF-1"}});
    testy::dopiszWiersz(d2024, W{{"ROK", 2024}, {"NR_INWEN", "ST/2"}, {"DOKUMENT", "LT"}, {"KSEF_REF", "REF-X"}});
    testy::dopiszWiersz(
        d2024, W{{"ROK", 2024}, {"NR_INWEN", "ST/1"}, {"DOKUMENT", "LT"}, {"KSEF_TYP", "OFF"}, {"KSEF_REF", "REF-2"}});
    // The same asset also has a sale in 2023, so the calls with and without a year must give
    // different references.
    testy::dopiszWiersz(d2023, W{{"ROK", 2023}, {"NR_INWEN", "ST/1"}, {"DOKUMENT", "LT"}, {"KSEF_REF", "REF-2023"}});

    // The work area selected before stays selected.
    ASSERT_GT(OTWORZZBIOR(d2024), 0);
    // The area is compared again after the searches, including the one for 2021, where there is no
    // table to open.
    const int obszar = SELECT();
    auto [typ, ref] = S::informacjeODokumencieSprzedazy("ST/1");
    EXPECT_EQ(ALLTRIM(typ), "OFF"); // the last "LT" the query gives
    EXPECT_EQ(ALLTRIM(ref), "REF-2");
    EXPECT_EQ(SELECT(), obszar);
    std::tie(typ, ref) = S::informacjeODokumencieSprzedazy("ST/1", 2023);
    EXPECT_EQ(ALLTRIM(ref), "REF-2023");
    std::tie(typ, ref) = S::informacjeODokumencieSprzedazy("ST/3");
    EXPECT_EQ(typ, "");
    EXPECT_EQ(ref, "");
    std::tie(typ, ref) = S::informacjeODokumencieSprzedazy("ST/1", 2021); // no file of that year
    EXPECT_EQ(ref, "");
    EXPECT_EQ(SELECT(), obszar);
    ZAMKNIJZBIOR();

    zarejestrujKlasyAktywow();
    const Wartosc a[] = {Wartosc("ST/2")};
    const Wartosc w = RejestrKlas::instancja().wywolaj("FunkcjeSrodkowTrwalych", "informacjeODokumencieSprzedazy", a);
    ASSERT_TRUE(w.jestTablica());
    // Called by name, the pair comes back as an array, and element 2 is the reference.
    EXPECT_EQ(ALLTRIM(w[2].tekst()), "REF-X");
}

} // namespace testy_funkcje_srodkow_trwalych
