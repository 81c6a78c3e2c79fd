// "Przygotuj" for a month of a tax-book company: the tax book, its sums, the VAT registers and
// the internal proofs come out as PDFs whose text holds the month's sums; the print publics
// are put back also when a kind fails; the period's folder is the user's own.

#include "PrzygotowanieDokumentow.h"

#include "DaneDokumentow.h"
#include "Firma.h"
#include "Opcje.h"
#include "PomocTabel.h"
#include "PomocWydrukowOkresu.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "WydrukPdf.h"
#include "WydrukiKsiag.h"
#include "ZakonczOkres.h"
#include "ZmiennePubliczne.h"

#include "BladWykonania.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace testy_przygotowanie_dokumentow {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;
using testy::przywrocTmp;
using testy::tekstPdf;
using testy::Wiersz;

double typ(const Wartosc& wiersz)
{
    return wiersz.jestTablica() && !wiersz.tablica()->empty() ? (*wiersz.tablica())[0].jakoLiczba() : 0;
}

unsigned tryb(const std::string& sciezka)
{
    struct stat st {};
    return ::stat(sciezka.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

Wiersz dokument(const char* numer, int miesiac, int dzien, int ksiega, const char* kolumna, double kwota, int rejestr,
                double netto, double vat)
{
    return {{"ROK", 2025},        {"NUMER_DOK", numer},    {"DATA", Data(2025, miesiac, dzien)},
            {"MIES_KS", miesiac}, {"DZIEN", dzien},        {"KSIEGA", ksiega},
            {kolumna, kwota},     {"REJESTR", rejestr},    {"NETTO22", netto},
            {"VAT22", vat},       {"BRUTTO", netto + vat}, {"NAZWA_PEL", "Kontrahent"}};
}

class Przygotowanie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The period's folder under a temporary folder of this test alone.
        poprzedniTmp =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
        qputenv("TMPDIR", tmp.path().toUtf8());
        Wiersz zakup = dokument("FZ 7/03", 3, 9, 13, "K_13", 200.5, 2, 200.5, 46.12);
        zakup.emplace_back("ZALACZNIK", true);
        korzen.tabela("DZIENNIK", 2025,
                      {dokument("FV 1/03", 3, 5, 7, "K_7", 1000, 1, 1000, 230), zakup,
                       dokument("FV 4/02", 2, 3, 7, "K_7", 500, 1, 500, 115),
                       dokument("DW 1/03/2025", 3, 10, 13, "K_13", 50, 0, 50, 0)});
        korzen.tabela("DW", 2025,
                      {{{"ROK", 2025}, {"MIESIAC", 3}, {"NUMER", 1}, {"DATA", Data(2025, 3, 10)}},
                       {{"ROK", 2025}, {"MIESIAC", 2}, {"NUMER", 1}, {"DATA", Data(2025, 2, 10)}}});
        Z::ustaw("MiesiacKsiegowy", Wartosc(3));
        firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc("123-456-32-18"));
        firma->ustawPole("WVAT", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        ustawienia = std::make_shared<UstawieniaFirmy>();
        ustawienia->zapisz("ZOKDW", Wartosc(true));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ZakonczOkres::ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
    }
    void TearDown() override
    {
        if (okno) okno->destroy();
        zamkniecie::ustawRodzaj("PKPIR", zamkniecie::rodzajKsiazki);
        zamkniecie::ustawRodzaj("DRA", {});
        ZakonczOkres::ustawPrzygotowanie({});
        testy::przetworzZdarzenia();
        przywrocTmp(poprzedniTmp);
    }

    // The window prepared; its rows.
    std::vector<Wartosc> przygotuj()
    {
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        EXPECT_TRUE(okno);
        if (!okno) return {};
        okno->przygotujDokumenty();
        return *okno->oPrzegladarka->aArray;
    }

    QTemporaryDir tmp;
    std::optional<QByteArray> poprzedniTmp;
    testy::KorzenDokumentow korzen{2025};
    std::shared_ptr<Firma> firma;
    std::shared_ptr<UstawieniaFirmy> ustawienia;
    QPointer<ZakonczOkres> okno;
};

TEST_F(Przygotowanie, TaxBookRegistersAndProofsComeOutAsPdfsWithTheirSums)
{
    const auto wiersze = przygotuj();
    struct Oczekiwany {
        const char* kod;
        const char* podkod;
        std::vector<std::string> teksty;
    };
    const std::vector<Oczekiwany> oczekiwane = {
        // The tax book of March: column 7 and column 13 (the purchase and the proof's cost).
        {"PIT", "PKPiR", {"Podatkowa księga przychodów i rozchodów 2025-03", "FV 1/03", "1 000,00", "250,50"}},
        // Its sums: the month and from January (February's sale counts there only).
        {"PIT", "", {"Przychód (kol. 7+8)", "1 000,00", "1 500,00", "Dochód", "749,50", "1 249,50"}},
        {"VAT", "", {"Ewidencja VAT sprzedaży 2025-03", "1 000,00", "230,00", "1 230,00"}},
        {"VAT", "", {"Ewidencja VAT zakupów 2025-03", "200,50", "46,12", "246,62"}},
        {"DW", "", {"Dowód wewnętrzny nr 1/03/2025", "DW 1/03/2025", "Suma dowodu", "50,00"}},
    };
    ASSERT_EQ(wiersze.size(), oczekiwane.size() + 1) << "and the row for all";
    for (std::size_t i = 0; i < oczekiwane.size(); ++i) {
        SCOPED_TRACE(i);
        const Wartosc& w = wiersze[i];
        EXPECT_EQ(P::element(w, "KOD").jakoTekst(), oczekiwane[i].kod);
        EXPECT_EQ(P::element(w, "PODKOD").jakoTekst(), oczekiwane[i].podkod);
        EXPECT_FALSE(P::element(w, "OSTRZEZENIE").logiczna());
        const std::string plik = P::element(w, "PLIK").jakoTekst();
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(plik))) << plik;
        const std::string tekst = tekstPdf(plik);
        for (const auto& t : oczekiwane[i].teksty)
            EXPECT_NE(tekst.find(t), std::string::npos) << t << " in\n" << tekst;
    }
    // The February proof is not printed.
    EXPECT_EQ(tekstPdf(P::element(wiersze[4], "PLIK").jakoTekst()).find("1/02/2025"), std::string::npos);
    EXPECT_EQ(P::element(wiersze[0], "ORIENTATION").jakoLiczba(), ORIENTACJA_POZIOMA);
    EXPECT_EQ(typ(wiersze.back()), 2);
}

// A document whose year, month or book column another program damaged is no document of any
// year or month: the tax book and its sums are not made without it (never short of its
// amount), the warning names the table, the field and the row, and the rest is prepared.
TEST_F(Przygotowanie, ADocumentWithADamagedYearOrMonthStopsTheBookNamingTheRow)
{
    for (const char* pole : {"ROK", "MIES_KS", "KSIEGA"})
        for (const std::string& zly : {std::string("x"), std::string(","), std::string("\xff", 1)}) {
            SCOPED_TRACE(std::string(pole) + " " + zly);
            PULAZBIOROW().zamknijWszystkie();
            const auto plik = korzen.plik("DZIENNIK", 2025);
            for (const auto& e : std::filesystem::directory_iterator(plik.parent_path()))
                if (e.path().extension() == ".NTX" || e.path().extension() == ".ntx") std::filesystem::remove(e.path());
            testy::zepsujPole(plik, 3, pole, zly); // FV 4/02: February's sale, in the sums from January
            const auto wiersze = przygotuj();
            const std::string miejsce = "„DZIENNIK.DBF”, pole „" + std::string(pole) + "”, wiersz 3";
            bool nazwany = false;
            for (const Wartosc& w : wiersze) {
                const std::string nazwa = P::element(w, "NAZWA").jakoTekst();
                if (P::element(w, "OSTRZEZENIE").jakoLogiczna() && nazwa.find(miejsce) != std::string::npos)
                    nazwany = true;
                if (P::element(w, "OSTRZEZENIE").jakoLogiczna() || P::element(w, "KOD").jakoTekst() != "PIT") continue;
                const std::string plikPdf = P::element(w, "PLIK").jakoTekst();
                if (plikPdf.empty()) continue;
                // No book or sums short of February's 500,00: from January the revenue is 1 500,00.
                const std::string tekst = tekstPdf(plikPdf);
                EXPECT_EQ(tekst.find("Przychód (kol. 7+8)"), std::string::npos) << tekst;
                EXPECT_EQ(tekst.find("Podatkowa księga przychodów i rozchodów"), std::string::npos) << tekst;
            }
            EXPECT_TRUE(nazwany) << miejsce;
            if (okno) okno->destroy();
            testy::przetworzZdarzenia();
            PULAZBIOROW().zamknijWszystkie();
            // Mended for the next case.
            const std::map<std::string, std::string> dobre = {{"ROK", "2025"}, {"MIES_KS", "2"}, {"KSIEGA", "7"}};
            testy::zepsujPole(plik, 3, pole, dobre.at(pole));
        }
}

TEST_F(Przygotowanie, KindsFollowTheCompanyAndItsSwitches)
{
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<const char*, Wartosc>> firmy;
        std::vector<const char*> przelaczniki;
        std::vector<std::string> kody; // KOD/PODKOD of the rows, the row for all left out
    };
    const std::vector<Przypadek> przypadki = {
        {"no VAT payer: the simplified register", {{"WVAT", false}}, {}, {"PIT/PKPiR", "PIT/", "VAT/", "DW/"}},
        {"flat tax: the book's rows carry PPL",
         {{"PIT5L", true}, {"PIT5", false}},
         {"ZOKNEVS", "ZOKNEVZ"},
         {"PPL/PKPiR", "PPL/", "DW/"}},
        {"all documents off", {}, {"ZOKNPKPR", "ZOKNPKPRS", "ZOKNEVS", "ZOKNEVZ", "ZOKNEUPV"}, {"DW/"}},
        // The purchase carries attachments: their list follows the book, under the forced title.
        {"attachments of the book",
         {},
         {"ZOKNGPKPRD", "ZOKNEVS", "ZOKNEVZ"},
         {"PIT/PKPiR", "PIT/PKPiR", "PIT/", "DW/"}},
        {"lump sum: no tax book", {{"RYCZALT", true}}, {"ZOKNEVS", "ZOKNEVZ", "ZOKNEPS"}, {"PPE/EP", "DW/"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::vector<Wartosc> bylo;
        for (const auto& [n, w] : p.firmy) {
            bylo.push_back(firma->pole(n));
            firma->ustawPole(n, w);
        }
        for (const char* s : p.przelaczniki)
            ustawienia->zapisz(s, Wartosc(true));
        const auto wiersze = przygotuj();
        EXPECT_TRUE(Z::pobierz("WymusWydrukDoPlikuPDF").jestNil());
        if (std::string(p.opis) == "attachments of the book" && wiersze.size() > 1) {
            EXPECT_EQ(QFileInfo(QString::fromStdString(P::element(wiersze[1], "PLIK").jakoTekst())).fileName(),
                      "Podatkowa Księga Przychodów i Rozchodów - załączniki.pdf");
        }
        std::vector<std::string> kody;
        for (const auto& w : wiersze)
            if (typ(w) == 1)
                kody.push_back(P::element(w, "KOD").jakoTekst() + "/" + P::element(w, "PODKOD").jakoTekst());
        EXPECT_EQ(kody, p.kody);
        okno->destroy();
        testy::przetworzZdarzenia();
        for (std::size_t i = 0; i < p.firmy.size(); ++i)
            firma->ustawPole(p.firmy[i].first, bylo[i]);
        for (const char* s : p.przelaczniki)
            ustawienia->zapisz(s, Wartosc());
    }
}

// An error inside a kind ends that kind alone: a warning row names it and says why, the kinds
// after it are made under their own titles, and the print publics are put back at the end.
TEST_F(Przygotowanie, PrintPublicsAreRestoredAlsoAfterAnErrorInAKind)
{
    Z::ustaw("DrukarkaWszystkie", Wartosc(false));
    Z::ustaw("DrukarkaNieparzyste", Wartosc(true));
    Z::ustaw("DrukarkaParzyste", Wartosc(false));
    Z::ustaw("DrukarkaStrony", Wartosc("2-3"));
    bool bylyUstawione = false;
    zamkniecie::ustawRodzaj("PKPIR", [&](zamkniecie::Przygotowanie&) {
        bylyUstawione = Z::pobierz("lDrukPDFAutomatyczny").logiczna() && Z::pobierz("DrukarkaWszystkie").logiczna() &&
                        Z::pobierz("DrukarkaStrony").jakoTekst().empty();
        Z::ustaw("WymusWydrukDoPlikuPDF", Wartosc("tytuł"));
        throw BladWykonania("błąd wstrzyknięty.");
    });
    Wartosc tytulPotem = Wartosc("nie sprawdzono");
    zamkniecie::ustawRodzaj("PKPIR-SUMY", [&](zamkniecie::Przygotowanie& p) {
        tytulPotem = Z::pobierz("WymusWydrukDoPlikuPDF");
        p.przegladarka.dodajInfo("Sumy", "PIT", "", 5.0);
    });
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    EXPECT_NO_THROW(okno->przygotujDokumenty());
    zamkniecie::ustawRodzaj("PKPIR", zamkniecie::rodzajKsiazki);
    zamkniecie::ustawRodzaj("PKPIR-SUMY", zamkniecie::rodzajSumKsiazki);
    EXPECT_TRUE(bylyUstawione);
    EXPECT_TRUE(tytulPotem.jestNil()) << "the next kind prints under its own title";
    const auto& wiersze = *okno->oPrzegladarka->aArray;
    ASSERT_GE(wiersze.size(), 2u);
    EXPECT_EQ(P::element(wiersze[0], "NAZWA"), Wartosc("Nie przygotowano dokumentów PKPIR: błąd wstrzyknięty."));
    EXPECT_EQ(P::element(wiersze[0], "OSTRZEZENIE"), Wartosc(true));
    EXPECT_EQ(P::element(wiersze[1], "NAZWA"), Wartosc("Sumy"));
    EXPECT_EQ(Z::pobierz("lDrukPDFAutomatyczny"), Wartosc(false));
    EXPECT_EQ(Z::pobierz("cDrukPDFAutomatyczny"), Wartosc(""));
    EXPECT_EQ(Z::pobierz("cDrukPDFHaslo"), Wartosc(""));
    EXPECT_TRUE(Z::pobierz("WymusWydrukDoPlikuPDF").jestNil());
    EXPECT_EQ(Z::pobierz("DrukarkaWszystkie"), Wartosc(false));
    EXPECT_EQ(Z::pobierz("DrukarkaNieparzyste"), Wartosc(true));
    EXPECT_EQ(Z::pobierz("DrukarkaParzyste"), Wartosc(false));
    EXPECT_EQ(Z::pobierz("DrukarkaStrony"), Wartosc("2-3"));
}

TEST_F(Przygotowanie, ThePeriodFolderIsTheUsersOwn)
{
    const std::string katalog = zamkniecie::katalogOkresu("PL 123-456-32-18");
    ASSERT_FALSE(katalog.empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(katalog)).fileName(), "PL1234563218");
    const std::string rodzic = QFileInfo(QString::fromStdString(katalog)).path().toStdString();
    EXPECT_EQ(tryb(katalog), 0700u);
    EXPECT_EQ(tryb(rodzic), 0700u);
    EXPECT_NE(rodzic, QDir::tempPath().toStdString());
    // A folder loosened by someone is made private again; an empty NIP is a subfolder too.
    ::chmod(katalog.c_str(), 0755);
    EXPECT_EQ(zamkniecie::katalogOkresu("1234563218x").empty(), false);
    EXPECT_EQ(zamkniecie::katalogOkresu("PL 123-456-32-18"), katalog);
    EXPECT_EQ(tryb(katalog), 0700u);
    const std::string bezNip = zamkniecie::katalogOkresu("");
    EXPECT_EQ(QFileInfo(QString::fromStdString(bezNip)).path().toStdString(), rodzic);
    EXPECT_EQ(tryb(bezNip), 0700u);
    // The prepared documents lie there.
    const auto wiersze = przygotuj();
    ASSERT_FALSE(wiersze.empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(P::element(wiersze[0], "PLIK").jakoTekst())).path().toStdString(),
              zamkniecie::katalogOkresu("123-456-32-18"));
}

// A print the user asked for (not the silent one) whose file cannot be made says so.
TEST_F(Przygotowanie, AnAskedForPrintThatCannotBeMadeIsSaid)
{
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    // No such folder: Qt names none, and the print must not land at the filesystem root.
    const QString brak = tmp.filePath("nie ma takiego");
    const QStringList wKorzeniu = QDir("/").entryList({"Jx-wydruk-*"}, QDir::Files);
    qputenv("TMPDIR", brak.toUtf8());
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie utworzono wydruku \"Wydruk\": katalog tymczasowy systemu \"" +
                               brak.toStdString() + "\" nie istnieje.");
        EXPECT_EQ(drukujDokumentPdf("Wydruk", "<p>1</p>"), "");
    }
    EXPECT_EQ(QDir("/").entryList({"Jx-wydruk-*"}, QDir::Files), wKorzeniu);
    // A folder without the right to write in it.
    const QString zamkniety = tmp.filePath("zamkniety");
    QDir().mkpath(zamkniety);
    QFile::setPermissions(zamkniety, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", zamkniety.toUtf8());
    if (::geteuid() != 0) {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(
            "Nie utworzono wydruku \"Wydruk\": nie można utworzyć pliku w katalogu tymczasowym.");
        EXPECT_EQ(drukujDokumentPdf("Wydruk", "<p>1</p>"), "");
    }
    qputenv("TMPDIR", tmp.path().toUtf8());
}

TEST_F(Przygotowanie, APrintWithoutAFileMakesAWarningRowAndWritesNothingElsewhere)
{
    const QString biezacy = QDir::currentPath();
    const auto przed = QDir(biezacy).entryList({"*.pdf"});
    // No folder: the silent print writes nothing and leaves no name.
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
    Z::ustaw("cDrukPDFNazwaPliku", Wartosc("/stary/plik.pdf"));
    EXPECT_EQ(drukujDokumentPdf("Wydruk", "<p>1</p>"), "");
    EXPECT_EQ(Z::pobierz("cDrukPDFNazwaPliku"), Wartosc(""));
    EXPECT_EQ(QDir(biezacy).entryList({"*.pdf"}), przed);
    // A protection that fails removes the file: it never stays readable.
    QTemporaryDir folder;
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder.path().toStdString()));
    Z::ustaw("cDrukPDFHaslo", Wartosc("tajne"));
    std::string podany, haslo;
    ustawZabezpieczeniePdf([&](const std::string& p, const std::string& h) {
        podany = p;
        haslo = h;
        return false;
    });
    EXPECT_EQ(drukujDokumentPdf("Wydruk", "<p>1</p>"), "");
    EXPECT_EQ(haslo, "tajne");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(podany)));
    ustawZabezpieczeniePdf({});
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFHaslo", Wartosc(""));

    // In the walk: a stale name from an earlier print never stands for a print that wrote
    // nothing (the internal proofs of a month with a proof but an unreadable folder).
    zamkniecie::ustawRodzaj("PKPIR", [](zamkniecie::Przygotowanie& p) {
        Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
        zamkniecie::rodzajKsiazki(p);
    });
    const auto wiersze = przygotuj();
    ASSERT_FALSE(wiersze.empty());
    EXPECT_TRUE(P::element(wiersze[0], "OSTRZEZENIE").logiczna());
    EXPECT_EQ(P::element(wiersze[0], "PLIK").jakoTekst(), "");
    EXPECT_EQ(QDir(biezacy).entryList({"*.pdf"}), przed);
}

// The owner's forms and his DRA as the program walks them (the DRA from its form, as no
// KEDU is kept here).
void zWlascicielem(testy::KorzenDokumentow& korzen)
{
    Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 0},
                {"POD_OKRES", 0}};
    for (int m = 1; m <= 12; ++m)
        w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
    korzen.tabela("WSPOLNIK", 2025, {w});
    zamkniecie::ustawRodzaj("DRA", [](zamkniecie::Przygotowanie& p) { p.okno.przygotujDeklaracjeZUS(); });
}

// 0: the file opens only with a password; 2: not encrypted (qpdf --requires-password).
int wymagaHasla(const std::string& plik)
{
    QProcess p;
    p.start("qpdf", {"--requires-password", QString::fromStdString(plik)});
    p.waitForFinished(30000);
    return p.exitCode();
}

std::vector<std::string> plikiPdf(const std::vector<Wartosc>& wiersze)
{
    std::vector<std::string> pliki;
    for (const Wartosc& w : wiersze) {
        const std::string plik = P::element(w, "PLIK").jakoTekst();
        if (plik.size() > 4 && plik.ends_with(".pdf")) pliki.push_back(plik);
    }
    return pliki;
}

// A period folder that cannot be used: one message naming it and why; no kind runs, so no
// PDF or XML (the owner's declaration with his PESEL) is written anywhere, and no row names
// a file.
TEST_F(Przygotowanie, AnUnusablePeriodFolderIsOneMessageAndWritesNothing)
{
    zWlascicielem(korzen);
    const std::string uzytkownika =
        tmp.path().toStdString() + "/jx-zamkniecie-" + std::to_string(static_cast<unsigned long>(::getuid()));
    {
        QFile zajety(QString::fromStdString(uzytkownika));
        ASSERT_TRUE(zajety.open(QIODevice::WriteOnly));
    }
    const QString biezacy = QDir::currentPath();
    const auto wBiezacym = QDir(biezacy).entryList(QDir::Files | QDir::Hidden);
    const auto wTmp = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia("Nie można użyć katalogu dokumentów okresu \"" + uzytkownika +
                           "\": w jego miejscu jest plik, a nie katalog.");
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    okno->przygotujDokumenty();
    for (const Wartosc& w : *okno->oPrzegladarka->aArray)
        EXPECT_EQ(P::element(w, "PLIK").jakoTekst(), "");
    EXPECT_EQ(QDir(biezacy).entryList(QDir::Files | QDir::Hidden), wBiezacym);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), wTmp);
    // A declaration row met without a printed PDF writes no XML beside nothing.
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
    const std::size_t wierszy = okno->oPrzegladarka->aArray->size();
    okno->dodajDokumentZUSDoPrzegladarki(nullptr, {}, "ZUS DRA 2025-03 01 - pracownicy", "", Wartosc(10.0), Wartosc(),
                                         "", "<Deklaracja/>");
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    EXPECT_EQ(okno->oPrzegladarka->aArray->size(), wierszy + 1) << "the warning row of the print alone";
    EXPECT_EQ(QDir(biezacy).entryList(QDir::Files | QDir::Hidden), wBiezacym);
}

// A system temporary folder that is missing or no folder: the closing names it and says why,
// and nothing is written anywhere else (never a period folder at the filesystem root).
TEST_F(Przygotowanie, AnUnusableSystemTemporaryFolderIsOneMessageAndWritesNothing)
{
    zWlascicielem(korzen);
    const QString plik = tmp.filePath("plik");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Przypadek {
        QString tmpdir;
        std::string powod;
    };
    const std::vector<Przypadek> przypadki = {
        {tmp.filePath("nie-ma/jeszcze"), "katalog nie istnieje"},
        {plik, "w jego miejscu jest plik, a nie katalog"},
    };
    const std::string wKorzeniu = "/jx-zamkniecie-" + std::to_string(static_cast<unsigned long>(::getuid()));
    const bool byl = QFileInfo::exists(QString::fromStdString(wKorzeniu));
    const QString biezacy = QDir::currentPath();
    const auto wBiezacym = QDir(biezacy).entryList(QDir::Files | QDir::Hidden);
    const auto wTmp = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tmpdir.toStdString());
        qputenv("TMPDIR", c.tmpdir.toUtf8());
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można użyć katalogu tymczasowego systemu \"" + c.tmpdir.toStdString() +
                               "\": " + c.powod + ".");
        okno = ZakonczOkres::nowe();
        ASSERT_TRUE(okno);
        okno->przygotujDokumenty();
        for (const Wartosc& w : *okno->oPrzegladarka->aArray)
            EXPECT_EQ(P::element(w, "PLIK").jakoTekst(), "");
        okno->destroy();
        testy::przetworzZdarzenia();
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(wKorzeniu)), byl);
        EXPECT_EQ(QDir(biezacy).entryList(QDir::Files | QDir::Hidden), wBiezacym);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), wTmp);
    }
    if (!byl) QDir(QString::fromStdString(wKorzeniu)).removeRecursively();
    qputenv("TMPDIR", tmp.path().toUtf8());
}

// With a PDF password every PDF of the period opens only with it: the books, the registers,
// the internal proofs, the owner's income-tax forms and his DRA.
TEST_F(Przygotowanie, EveryPdfOfAPasswordRunIsProtected)
{
    zWlascicielem(korzen);
    const auto o = std::make_shared<Opcje>();
    o->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc("hasło okresu"));
    Z::ustaw("Opcje", Wartosc(ObiektPtr(o)));
    const auto pliki = plikiPdf(przygotuj());
    std::set<std::string> rodzaje;
    for (const std::string& plik : pliki) {
        SCOPED_TRACE(plik);
        EXPECT_EQ(wymagaHasla(plik), 0);
        rodzaje.insert(QFileInfo(QString::fromStdString(plik)).fileName().left(6).toStdString());
    }
    EXPECT_EQ(rodzaje, (std::set<std::string>{"Dowody", "Ewiden", "PIT-5 ", "PIT-5L", "Podatk", "ZUS DR"}));
    // Without the password they open freely.
    Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
    okno->destroy();
    testy::przetworzZdarzenia();
    for (const std::string& plik : plikiPdf(przygotuj()))
        EXPECT_EQ(wymagaHasla(plik), 2) << plik;
}

// A PDF that cannot be protected is not kept; its warning row names the document and why.
TEST_F(Przygotowanie, APdfThatCannotBeProtectedIsAWarningNamingTheDocumentAndWhy)
{
    zWlascicielem(korzen);
    const auto o = std::make_shared<Opcje>();
    o->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc("hasło okresu"));
    Z::ustaw("Opcje", Wartosc(ObiektPtr(o)));
    // Every second PDF cannot be protected.
    int wywolania = 0;
    ustawZabezpieczeniePdf([&](const std::string&, const std::string&) { return ++wywolania % 2 == 1; });
    struct Przywrocenie {
        ~Przywrocenie() { ustawZabezpieczeniePdf({}); }
    } przywrocenie;
    const auto wiersze = przygotuj();
    std::vector<std::string> ostrzezenia, pliki;
    for (const Wartosc& w : wiersze) {
        if (typ(w) != 1) continue;
        if (P::element(w, "OSTRZEZENIE").logiczna()) {
            EXPECT_EQ(P::element(w, "PLIK").jakoTekst(), "");
            ostrzezenia.push_back(P::element(w, "NAZWA").jakoTekst());
        } else {
            pliki.push_back(P::element(w, "NAZWA").jakoTekst());
        }
    }
    // The rows alternate, in the order of the kinds: the form of the scale, the flat tax's,
    // the tax book, its sums, the registers, the proofs, the DRA.
    const std::string powod = "\": nie udało się zabezpieczyć go hasłem.";
    EXPECT_EQ(pliki,
              (std::vector<std::string>{"PIT-5 2025-03 Jan Kowalski 80010112345.pdf",
                                        "Podatkowa księga przychodów i rozchodów 2025-03.pdf",
                                        "Ewidencja VAT sprzedaży 2025-03.pdf", "Dowody wewnętrzne 03-2025.pdf"}));
    EXPECT_EQ(ostrzezenia,
              (std::vector<std::string>{
                  "Nie utworzono pliku \"PIT-5L 2025-03 Jan Kowalski 80010112345.pdf" + powod,
                  "Nie utworzono pliku \"Podatkowa księga przychodów i rozchodów - sumy 2025-03.pdf" + powod,
                  "Nie utworzono pliku \"Ewidencja VAT zakupów 2025-03.pdf" + powod,
                  "Nie utworzono pliku \"ZUS DRA 2025-03 01 - Jan Kowalski.pdf" + powod,
              }));
}

// "Przygotuj" again for the same month replaces the files of the first run: one file per
// document, no temporary file left.
TEST_F(Przygotowanie, ASecondPreparationLeavesOneFilePerDocument)
{
    zWlascicielem(korzen);
    const auto pierwsze = plikiPdf(przygotuj());
    ASSERT_FALSE(pierwsze.empty());
    okno->destroy();
    testy::przetworzZdarzenia();
    const auto drugie = plikiPdf(przygotuj());
    EXPECT_EQ(drugie, pierwsze);
    const QDir katalog(QString::fromStdString(zamkniecie::katalogOkresu("123-456-32-18")));
    const auto wszystkie = katalog.entryList(QDir::Files | QDir::Hidden);
    std::set<std::string> nazwy;
    for (const std::string& p : pierwsze)
        nazwy.insert(QFileInfo(QString::fromStdString(p)).fileName().toStdString());
    EXPECT_EQ(static_cast<std::size_t>(wszystkie.size()), nazwy.size()) << wszystkie.join(", ").toStdString();
    EXPECT_TRUE(katalog.exists("ZUS DRA 2025-03 01 - Jan Kowalski.pdf")) << wszystkie.join(", ").toStdString();
}

// The tax book's totals columns: 9 is 7 + 8, 14 is 12 + 13, whatever the rows hold.
TEST_F(Przygotowanie, TheTaxBookComputesItsTotalsColumns)
{
    Wiersz w = dokument("FV 9/03", 3, 20, 7, "K_7", 1000, 1, 0, 0);
    for (const auto& [k, v] : std::vector<std::pair<std::string, double>>{{"K_8", 250}, {"K_12", 300}, {"K_13", 45.5}})
        w.emplace_back(k, v);
    PULAZBIOROW().zamknijWszystkie();
    std::filesystem::remove(korzen.plik("DZIENNIK", 2025));
    korzen.tabela("DZIENNIK", 2025, {w});
    const auto suma = PodatkowaKsiegaSumy(3).sumy(false);
    EXPECT_EQ(suma[9 - 7], 125000);
    EXPECT_EQ(suma[14 - 7], 34550);
    QTemporaryDir folder;
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder.path().toStdString()));
    PlanKsiazki k;
    k.filtruj(3);
    const std::string ksiazka = tekstPdf(k.drukuj());
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
    EXPECT_NE(ksiazka.find("1 250,00"), std::string::npos) << ksiazka;
    EXPECT_NE(ksiazka.find("345,50"), std::string::npos) << ksiazka;
}

// The tax book and the VAT registers are kept in the order of the entries' dates, numbered in
// that order, whatever order the documents were entered in and however the table's index
// sorts them (by contractor first); entries of one day keep the order they were entered in.
TEST_F(Przygotowanie, TheTaxBookAndTheVatRegistersAreInDateOrder)
{
    struct Wpis {
        const char* kontrahent;
        int dzien;
    };
    // As entered: neither by date nor by name. BETA, entered last, shares OMEGA's day.
    const std::vector<Wpis> wpisy = {{"WEGA", 5}, {"ALFA", 23}, {"ZETA", 2}, {"DELTA", 16}, {"OMEGA", 9}, {"BETA", 9}};
    std::vector<Wiersz> dokumenty;
    for (std::size_t i = 0; i < wpisy.size(); ++i) {
        Wiersz w = dokument(("FV " + std::to_string(i + 1) + "/03").c_str(), 3, wpisy[i].dzien, 7, "K_7",
                            100.0 * (i + 1), 1, 100.0 * (i + 1), 23.0 * (i + 1));
        for (auto& [pole, wartosc] : w)
            if (pole == "NAZWA_PEL") wartosc = Wartosc(wpisy[i].kontrahent);
        w.emplace_back("NAZWA_SKR", wpisy[i].kontrahent);
        dokumenty.push_back(std::move(w));
    }
    PULAZBIOROW().zamknijWszystkie();
    std::filesystem::remove(korzen.plik("DZIENNIK", 2025));
    korzen.tabela("DZIENNIK", 2025, dokumenty);
    const std::vector<std::string> kolejnosc = {"ZETA", "WEGA", "OMEGA", "BETA", "DELTA", "ALFA"};
    auto kontrahenci = [](const std::vector<PozycjaWydruku>& lista) {
        std::vector<std::string> k;
        for (const auto& p : lista)
            k.push_back(p.kontrahent);
        return k;
    };
    PlanKsiazki ksiazka;
    ksiazka.filtruj(3);
    PlanEwidencjiVat sprzedaz(true);
    sprzedaz.filtruj(3);
    EXPECT_EQ(kontrahenci(ksiazka.pozycje()), kolejnosc);
    EXPECT_EQ(kontrahenci(sprzedaz.pozycje()), kolejnosc);
    QTemporaryDir folder;
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder.path().toStdString()));
    const std::string wydrukKsiazki = tekstPdf(ksiazka.drukuj());
    const std::string wydrukVat = tekstPdf(sprzedaz.drukuj());
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
    for (const std::string* wydruk : {&wydrukKsiazki, &wydrukVat}) {
        // Lp. 1 to 6 down the page in date order; the sums stay those of all six.
        std::size_t od = 0;
        for (std::size_t n = 0; n < kolejnosc.size(); ++n) {
            const std::size_t nazwa = wydruk->find(kolejnosc[n], od);
            ASSERT_NE(nazwa, std::string::npos) << kolejnosc[n] << " in\n" << *wydruk;
            const std::size_t wiersz = wydruk->rfind('\n', nazwa) + 1;
            EXPECT_EQ(ALLTRIM(wydruk->substr(wiersz, nazwa - wiersz)).substr(0, 2), std::to_string(n + 1) + " ")
                << *wydruk;
            od = nazwa;
        }
        EXPECT_NE(wydruk->find("2 100,00"), std::string::npos) << *wydruk;
    }
}

// The tax book and both VAT registers write a document's date alike, whatever separator the
// screen's dates use: an office comparing the prints reads one form.
TEST_F(Przygotowanie, EveryRegisterPrintsItsDatesInOneForm)
{
    const std::string poprzedni = separatorDaty();
    QTemporaryDir folder;
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder.path().toStdString()));
    for (const char* separator : {"-", "/", "."}) {
        SCOPED_TRACE(separator);
        ustawSeparatorDaty(separator);
        PlanKsiazki ksiazka;
        ksiazka.filtruj(3);
        PlanEwidencjiVat sprzedaz(true);
        sprzedaz.filtruj(3);
        PlanEwidencjiVat zakupy(false);
        zakupy.filtruj(3);
        const struct {
            const char* nazwa;
            std::string wydruk;
            const char* data;
        } wydruki[] = {{"książka", tekstPdf(ksiazka.drukuj()), "05.03.2025"},
                       {"sprzedaż", tekstPdf(sprzedaz.drukuj()), "05.03.2025"},
                       {"zakupy", tekstPdf(zakupy.drukuj()), "09.03.2025"}};
        for (const auto& w : wydruki) {
            EXPECT_NE(w.wydruk.find(w.data), std::string::npos) << w.nazwa << "\n" << w.wydruk;
            for (const char* inna : {"05-03-2025", "05/03/2025", "09-03-2025", "09/03/2025"})
                EXPECT_EQ(w.wydruk.find(inna), std::string::npos) << w.nazwa << "\n" << w.wydruk;
        }
    }
    ustawSeparatorDaty(poprzedni);
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
}

// A register of many pages: every entry once and in order, the column headings at the top of
// every page, the sums row once after the last entry, and the Polish letters of the names.
TEST_F(Przygotowanie, AManyPageRegisterHasEveryEntryTheHeadingsOnEachPageAndItsSumOnce)
{
    constexpr int N = 150;
    std::vector<Wiersz> dokumenty;
    for (int n = 1; n <= N; ++n) {
        const std::string numer = "FV " + std::to_string(n) + "/03";
        Wiersz w = dokument(numer.c_str(), 3, 1 + (n - 1) * 28 / N, 7, "K_7", 100 + n, 1, 100 + n, 23);
        for (auto& [pole, wartosc] : w)
            if (pole == "NAZWA_PEL") wartosc = Wartosc("Spółka Żółć " + std::to_string(n % 9));
        dokumenty.push_back(std::move(w));
    }
    PULAZBIOROW().zamknijWszystkie();
    std::filesystem::remove(korzen.plik("DZIENNIK", 2025));
    korzen.tabela("DZIENNIK", 2025, dokumenty);
    QTemporaryDir folder;
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder.path().toStdString()));
    PlanKsiazki ksiazka;
    ksiazka.filtruj(3);
    PlanEwidencjiVat sprzedaz(true);
    sprzedaz.filtruj(3);
    const struct {
        const char* nazwa;
        std::string wydruk;
        std::vector<std::string> naglowki;
        std::vector<std::string> pod; // under the sums row
    } wydruki[] = {
        {"książka",
         tekstPdf(ksiazka.drukuj()),
         {"Lp.", "Data", "Numer dowodu", "Kontrahent", "Kol. 7", "Kol. 8", "Kol. 9", "Kol. 10", "Kol. 11", "Kol. 12",
          "Kol. 13", "Kol. 14", "Kol. 15", "Kol. 16"},
         {"Przychód (kol. 7+8): 26 325,00", "Koszty (kol. 10-13): 0,00"}},
        {"sprzedaż",
         tekstPdf(sprzedaz.drukuj()),
         {"Lp.", "Data", "Numer", "Kontrahent", "NIP", "Netto", "VAT", "Brutto"},
         {}},
    };
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(""));
    const auto ile = [](const std::string& tekst, const std::string& czego) {
        std::size_t n = 0;
        for (auto p = tekst.find(czego); p != std::string::npos; p = tekst.find(czego, p + 1))
            ++n;
        return n;
    };
    for (const auto& w : wydruki) {
        SCOPED_TRACE(w.nazwa);
        std::vector<std::string> strony;
        std::size_t od = 0;
        for (auto f = w.wydruk.find('\f'); f != std::string::npos; od = f + 1, f = w.wydruk.find('\f', od))
            strony.push_back(testy::jednymWierszem(w.wydruk.substr(od, f - od)));
        ASSERT_GE(strony.size(), 3u) << w.wydruk;
        std::string calosc;
        for (std::size_t s = 0; s < strony.size(); ++s) {
            SCOPED_TRACE(s + 1);
            std::size_t naglowek = 0;
            for (const auto& n : w.naglowki) {
                naglowek = strony[s].find(n, naglowek);
                ASSERT_NE(naglowek, std::string::npos) << n << " in\n" << strony[s];
            }
            EXPECT_LT(naglowek, strony[s].find("FV ")) << strony[s];
            calosc += strony[s] + " ";
        }
        // Each entry once, numbered in date order, with its counterparty's letters.
        std::size_t poprzedni = 0;
        for (int n = 1; n <= N; ++n) {
            const std::string numer = " FV " + std::to_string(n) + "/03 ";
            ASSERT_EQ(ile(calosc, numer), 1u) << numer;
            const std::size_t gdzie = calosc.find(numer);
            EXPECT_GT(gdzie, poprzedni) << numer;
            poprzedni = gdzie;
        }
        EXPECT_EQ(ile(calosc, "Spółka Żółć "), static_cast<std::size_t>(N));
        EXPECT_EQ(ile(calosc, "Razem"), 1u);
        EXPECT_NE(strony.back().find("Razem"), std::string::npos);
        EXPECT_GT(calosc.find("Razem"), poprzedni);
        EXPECT_NE(strony.back().find("Razem 26 325,00"), std::string::npos) << strony.back();
        for (const auto& t : w.pod) {
            EXPECT_EQ(ile(calosc, t), 1u) << t;
            EXPECT_GT(calosc.find(t), calosc.find("Razem")) << t;
        }
    }
}

} // namespace

namespace {

// The lump-sum register's sums: one print and one row per partner with the partner's tax, or,
// with the sums switched off and the income tax forced, information rows told apart by name.
TEST(PrzygotowanieRyczaltu, EachPartnerGetsTheSumsAndTheLumpSumTax)
{
    QTemporaryDir tmp;
    const auto poprzedniTmp =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", tmp.path().toUtf8());
    {
        testy::KorzenDokumentow korzen(2025);
        const auto rok = korzen.korzen() / "Tabele" / "ROK.DBF";
        TabelaDbf::utworz(rok, {{"ROK_KS", 'N', 4, 0}, {"STAWKAR1", 'N', 5, 1}, {"STAWKAR2", 'N', 5, 1}});
        testy::KorzenDokumentow::dopisz(rok, {{{"ROK_KS", 2025}, {"STAWKAR1", 8.5}, {"STAWKAR2", 12}}});
        korzen.tabela(
            "DZIENNIK", 2025,
            {{{"ROK", 2025}, {"NUMER_DOK", "R 1"}, {"MIES_KS", 3}, {"KSIEGA", 1}, {"K_7", 10000}, {"K_8", 1000}},
             {{"ROK", 2025}, {"NUMER_DOK", "R 2"}, {"MIES_KS", 2}, {"KSIEGA", 1}, {"K_7", 5000}}});
        auto wspolnik = [](const char* imie, const char* nazwisko, const char* pesel, const char* kod, double udzial) {
            Wiersz w = {
                {"IMIE", imie}, {"NAZWISKO", nazwisko}, {"PESEL", pesel}, {"NIP", "5260001246"}, {"KOD_T_UB", kod}};
            for (int m = 1; m <= 12; ++m)
                w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), udzial);
            return w;
        };
        korzen.tabela("WSPOLNIK", 2025,
                      {wspolnik("Jan", "Kowalski", "80010112345", "051000", 60),
                       wspolnik("Ewa", "Kowalska", "82020212345", "051100", 0),
                       wspolnik("Anna", "Nowak", "85030312345", "051000", 40)});
        auto firma = std::make_shared<Firma>();
        firma->ustawPole("RYCZALT", Wartosc(true));
        firma->ustawPole("WVAT", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        auto ustawienia = std::make_shared<UstawieniaFirmy>();
        for (const char* n : {"ZOKNEP", "ZOKNEVS", "ZOKNEVZ"})
            ustawienia->zapisz(n, Wartosc(true));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ZakonczOkres::ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
        auto przygotuj = [](int miesiac) {
            Z::ustaw("MiesiacKsiegowy", Wartosc(miesiac));
            testy::SkryptowanyRozmowca r;
            QPointer<ZakonczOkres> okno = ZakonczOkres::nowe();
            okno->przygotujDokumenty();
            std::vector<Wartosc> w(okno->oPrzegladarka->aArray->begin(), okno->oPrzegladarka->aArray->end() - 1);
            okno->destroy();
            testy::przetworzZdarzenia();
            return w;
        };

        // March: (10 000 x 8.5 % + 1 000 x 12 %) x the share; the co-operating person is left out.
        auto wiersze = przygotuj(3);
        ASSERT_EQ(wiersze.size(), 2u);
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(582.0));
        EXPECT_EQ(P::element(wiersze[1], "KWOTA"), Wartosc(388.0));
        EXPECT_EQ(P::element(wiersze[1], "PESEL").jakoTekst(), "85030312345");
        EXPECT_EQ(P::element(wiersze[0], "OPIS")
                      .jakoTekst()
                      .find("Podatek ryczałtowy\r\nSymbol formularza: "
                            "PPE\r\nPodatnik: Jan Kowalski\r\nNIP: "
                            "5260001246\r\nDo zapłaty: 582,00 zł\r\nTermin"),
                  0u);
        const std::string pdf = tekstPdf(P::element(wiersze[0], "PLIK").jakoTekst());
        EXPECT_NE(pdf.find("582,00"), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("Jan Kowalski"), std::string::npos);
        EXPECT_NE(P::element(wiersze[0], "PLIK"), P::element(wiersze[1], "PLIK"));

        // Quarterly lump sum in February: the rows carry no amount and no text; sums switched
        // off with the income tax forced: information rows titled with the partner.
        Z::ustaw("Ryczalt_KW", Wartosc(Tablica{Wartosc(true), Wartosc(false), Wartosc(false), Wartosc(false)}));
        ustawienia->zapisz("ZOKNEPS", Wartosc(true));
        ustawienia->zapisz("ZOKKPIT", Wartosc(true));
        wiersze = przygotuj(2);
        ASSERT_EQ(wiersze.size(), 2u);
        EXPECT_EQ(P::element(wiersze[0], "NAZWA").jakoTekst(), "Podatek ryczałtowy (Jan Kowalski)");
        EXPECT_EQ(P::element(wiersze[1], "NAZWA").jakoTekst(), "Podatek ryczałtowy (Anna Nowak)");
        EXPECT_TRUE(P::element(wiersze[0], "KWOTA").jestNil());
        EXPECT_EQ(P::element(wiersze[0], "PLIK").jakoTekst(), "");
        // March ends the quarter: the quarter's tax (February's 5 000 x 8.5 % too).
        wiersze = przygotuj(3);
        ASSERT_EQ(wiersze.size(), 2u);
        EXPECT_EQ(P::element(wiersze[0], "KWOTA"), Wartosc(837.0));
        EXPECT_EQ(P::element(wiersze[0], "OPIS").jakoTekst().find("Podatek ryczałtowy (kwartalny)\r\n"), 0u);
        ZakonczOkres::ustawPrzygotowanie({});
        Z::usun("Ryczalt_KW");
    }
    przywrocTmp(poprzedniTmp);
}

} // namespace

} // namespace testy_przygotowanie_dokumentow
