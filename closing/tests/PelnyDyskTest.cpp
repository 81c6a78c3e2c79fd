// "Przygotuj" on a full disk: a month of a VAT tax-book company with the owner's PIT-5 and DRA,
// a JPK_V7M with its receipt and a VAT-8 with its signed XML and receipt (10 PDFs, 5 XMLs),
// prepared with 0 to 300 KB left, with and without the period's password. No file under a
// document's own name is cut or empty, no temporary file is left, and every document refused
// is a warning row that names it and says "brak miejsca na dysku"; with room enough the rows
// are those of a normal run.
//
// The disk is full in two ways: the write(2) of this program made to fail past a byte budget
// (BrakMiejsca, always), and a small tmpfs of the test's own mount namespace filled up (where
// the system lets this process mount one; otherwise that test is skipped, saying why).

#include "OkresFormularzy.h"

#include "BladSynchronizacji.h"
#include "BrakMiejsca.h"
#include "Dokumenty.h"
#include "DrukujPliki.h"
#include "Kedu.h"
#include "Pliki.h"
#include "RodzajeRozliczenOkresu.h"
#include "SerwerSqlTestowy.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "WydrukPdf.h"
#include "ZabezpieczeniePdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <set>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace testy_formularze_okresu {

namespace {

constexpr const char* NIP_FIRMY = "1234563218";
constexpr const char* UPO = "<Potwierdzenie><NumerReferencyjny>ref-777</NumerReferencyjny></Potwierdzenie>";
constexpr const char* HASLO = "hasło okresu";

// Names that must reach every document as they are: the characters of XML and HTML, Polish
// letters and a name of 500 characters.
const std::string KONTRAHENT = "Kowalski & Syn <\"Łódź\"> 'Żółć' " + std::string(468, 'x');

// The month: March 2025 of the company of Okres, with every kind of document on.
void miesiacFirmy(Okres& o)
{
    ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    for (const char* n : {"ZOKNPKPR", "ZOKNPKPRS", "ZOKNEVS", "ZOKNEVZ"})
        o.ustawienia->zapisz(n, Wartosc(false));
    o.korzen.tabela("DZIENNIK", 2025,
                    {{{"ROK", 2025},
                      {"NUMER_DOK", "FV 1/03"},
                      {"DATA", Data(2025, 3, 5)},
                      {"MIES_KS", 3},
                      {"KSIEGA", 7},
                      {"K_7", 13095.13},
                      {"REJESTR", 1},
                      {"NETTO22", 13095.13},
                      {"VAT22", 2861.87},
                      {"NAZWA_PEL", KONTRAHENT}},
                     {{"ROK", 2025},
                      {"NUMER_DOK", "FZ 7/03"},
                      {"DATA", Data(2025, 3, 9)},
                      {"MIES_KS", 3},
                      {"KSIEGA", 13},
                      {"K_13", -980.34},
                      {"REJESTR", 2},
                      {"NETTO22", -980.34},
                      {"VAT22", -225.48},
                      {"NAZWA_PEL", "Dostawca \"Ąę\" <b>"}}});
    ZusWspolnika zus;
    zus.nRok = 2025;
    zus.fromArray(zus.wypelnijPodstawePelna(zus.toArray(), 1, "S", true, true, Data(), Data(), "", "80010112345"));
    Wiersz w = {{"IMIE", "Jan"},
                {"NAZWISKO", "Kowalski"},
                {"NIP", "5260001246"},
                {"PESEL", "80010112345"},
                {"Z_PESEL", "80010112345"},
                {"KOD_T_UB", "051000"},
                {"PIT5L", 1},
                {"POD_OKRES", 0},
                {"ZUS_WSP", zus.toXML()}};
    for (int m = 1; m <= 12; ++m)
        w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
    o.korzen.tabela("WSPOLNIK", 2025, {w});
    {
        KontekstZbioru wspolnik;
        ASSERT_TRUE(wspolnik.otworz("WSPOLNIK", {}, 2025));
        DeklaracjaKedu d;
        d.cNazwa = "ZUS DRA";
        d.cNazwaSkrocona = "Kowalski Jan";
        d.cNIP = Wartosc("5260001246");
        d.cPESEL = Wartosc("80010112345");
        d.ubezpieczeni = {Kedu::ubezpieczonyZWiersza(3)};
        ASSERT_TRUE(Kedu::dopisz(2025, 3, d, "01032025"));
    }
    o.korzen.tabela("JPK", 2025, polaJpk(),
                    {jpk("JPK_VAT", "JPK_V7M (2)", Data(2025, 3, 1), Data(2025, 3, 31),
                         jpkV7("JPK_V7M (2)", NIP_FIRMY, true, "<tns:P_51>1947</tns:P_51>",
                               "<tns:SprzedazWiersz><tns:NazwaKontrahenta>Kowalski &amp; Syn &lt;&quot;Łódź&quot;&gt;"
                               "</tns:NazwaKontrahenta></tns:SprzedazWiersz>"),
                         1947, 0, UPO)});
    o.korzen.tabela(
        "EDEK", 2025,
        {{"NAZWA", 'C', 60, 0}, {"XML_EDEK", 'M', 10, 0}, {"XML_SIG", 'M', 10, 0}, {"GS_UPO", 'M', 10, 0}},
        {edek("VAT-8 2025-03", deklaracja("VAT-8", "150.00", NIP_FIRMY, false),
              QByteArray("<Deklaracja><Podpis>&lt;podpis&gt; Łódź</Podpis></Deklaracja>").toBase64().toStdString(),
              "<UPO><NumerReferencyjny>abc123</NumerReferencyjny></UPO>")});
    zamkniecie::ustawRodzajeRozliczen();
    zamkniecie::ustawRodzaj("DRA", [](zamkniecie::Przygotowanie& p) { p.okno.przygotujDeklaracjeZUS(); });
}

// The kinds installed for the month, taken away again.
struct RodzajeMiesiaca {
    ~RodzajeMiesiaca()
    {
        zamkniecie::ustawRodzaj("DRA", {});
        zamkniecie::ustawRodzaj("YQ", {});
    }
};

void ustawHaslo(const std::string& haslo)
{
    const auto opcje = std::make_shared<Opcje>();
    opcje->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc(haslo));
    Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
}

std::string nazwaPliku(const std::string& sciezka)
{
    return QFileInfo(QString::fromStdString(sciezka)).fileName().toStdString();
}

bool ostrzezenie(const Wartosc& w)
{
    return P::element(w, "OSTRZEZENIE").logiczna();
}

// What a normal run gives: the rows' files by name, the XMLs' bytes, the warnings, the rows.
struct Przebieg {
    std::vector<std::string> pliki;
    std::map<std::string, std::string> xml;
    std::set<std::string> ostrzezenia;
    std::vector<std::string> skroty;
};

std::vector<std::string> skroty(const std::vector<Wartosc>& wiersze)
{
    std::vector<std::string> w;
    for (const Wartosc& r : wiersze)
        w.push_back((ostrzezenie(r) ? "!" + s(r, "NAZWA") : s(r, "KOD") + "/" + s(r, "PODKOD")) + " " +
                    nazwaPliku(s(r, "PLIK")));
    return w;
}

Przebieg przebieg(const std::vector<Wartosc>& wiersze)
{
    Przebieg p;
    p.skroty = skroty(wiersze);
    for (const Wartosc& w : wiersze) {
        if (ostrzezenie(w)) {
            p.ostrzezenia.insert(s(w, "NAZWA"));
            continue;
        }
        const std::string plik = s(w, "PLIK");
        if (plik.empty()) continue;
        p.pliki.push_back(nazwaPliku(plik));
        if (plik.ends_with(".xml")) p.xml[nazwaPliku(plik)] = czytajPlikCaly(plik, 1 << 20).value_or("<brak>");
    }
    return p;
}

// After a run on a full disk: the period's folder holds only whole documents under their own
// names (a PDF that reads back, with the password when one is set; an XML byte for byte the
// normal run's), and no temporary file; each document of the normal run is there, or refused
// by a warning row naming it with "brak miejsca na dysku", or is the XML of a refused print.
// The documents written and the refusals of one run.
struct Zliczenie {
    std::size_t zapisane = 0;
    std::set<std::string> odmowy;
};
Zliczenie sprawdzPelnyDysk(const std::vector<Wartosc>& wiersze, const std::string& katalog, const Przebieg& normalny,
                           const std::string& haslo)
{
    const QDir folder(QString::fromStdString(katalog));
    for (const QString& n : folder.entryList(QDir::Files | QDir::Hidden)) {
        const std::string plik = folder.filePath(n).toStdString();
        SCOPED_TRACE(plik);
        if (n.endsWith(".pdf") && !n.startsWith('.')) {
            EXPECT_TRUE(plikPdfCaly(plik, haslo)) << "a whole PDF";
        } else if (n.endsWith(".xml")) {
            const auto wzor = normalny.xml.find(n.toStdString());
            if (wzor == normalny.xml.end())
                ADD_FAILURE() << "an XML the normal run has not";
            else
                EXPECT_EQ(czytajPlikCaly(plik, 1 << 20), wzor->second) << "the whole XML";
        } else {
            ADD_FAILURE() << "a file left behind";
        }
    }
    std::set<std::string> odmowy, zapisane;
    for (const Wartosc& w : wiersze) {
        if (ostrzezenie(w)) {
            const std::string nazwa = s(w, "NAZWA");
            if (normalny.ostrzezenia.count(nazwa)) continue;
            EXPECT_NE(nazwa.find("brak miejsca na dysku"), std::string::npos) << nazwa;
            odmowy.insert(nazwa);
        } else if (!s(w, "PLIK").empty()) {
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(s(w, "PLIK")))) << s(w, "PLIK");
            zapisane.insert(nazwaPliku(s(w, "PLIK")));
        }
    }
    auto odmowiono = [&](const std::string& plik) {
        for (const std::string& o : odmowy)
            if (o.find("\"" + plik + "\"") != std::string::npos) return true;
        return false;
    };
    for (const std::string& plik : normalny.pliki) {
        SCOPED_TRACE(plik);
        // An XML beside a print not written is named too.
        EXPECT_TRUE(zapisane.count(plik) || odmowiono(plik)) << "neither written nor refused with its reason";
    }
    return {zapisane.size(), odmowy};
}

// Every file under a document's name in the period's folder is one this run wrote (a row's
// file); the earlier run's files lie in the folder of the preparation before, whole.
void tylkoBiezacePliki(const std::vector<Wartosc>& wiersze, const std::string& katalog)
{
    std::set<std::string> wiersza;
    for (const Wartosc& w : wiersze)
        if (!s(w, "PLIK").empty()) wiersza.insert(nazwaPliku(s(w, "PLIK")));
    for (const QString& n : QDir(QString::fromStdString(katalog)).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(wiersza.count(n.toStdString())) << n.toStdString() << ": an earlier run's file shown as current";
    const QDir poprzednie(QString::fromStdString(katalog + "/poprzednie przygotowanie"));
    for (const QString& n : poprzednie.entryList({"*.pdf"}, QDir::Files))
        EXPECT_TRUE(plikPdfCaly(poprzednie.filePath(n).toStdString())) << n.toStdString();
}

// The month prepared once with room enough, read while its folder is there.
Przebieg normalnie(const std::string& haslo)
{
    Okres o(2025, 3);
    RodzajeMiesiaca rodzaje;
    EXPECT_NO_FATAL_FAILURE(miesiacFirmy(o));
    ustawHaslo(haslo);
    return przebieg(o.przygotuj());
}

const std::vector<long long> POZIOMY = {0, 1000, 20000, 45000, 70000, 110000, 150000, 220000, 300000};

// Over the levels of one kind of run: some level wrote some documents and refused others.
void sprawdzPoziomy(const std::vector<Zliczenie>& poziomy)
{
    bool czesciowo = false;
    for (const Zliczenie& z : poziomy)
        czesciowo = czesciowo || (z.zapisane > 0 && !z.odmowy.empty());
    EXPECT_TRUE(czesciowo) << "a level between all and nothing";
}

TEST(PelnyDysk, AWholeFileOrTheReasonWhyNot)
{
    QTemporaryDir d;
    const std::filesystem::path plik = d.filePath("Informacja.txt").toStdString();
    const std::string tresc(5000, 'x');
    {
        testy::BrakMiejsca pelny(d.path().toStdString(), 3000);
        EXPECT_EQ(zapiszPlikCalyZPowodem(plik, tresc), "brak miejsca na dysku");
    }
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing cut is left";
    EXPECT_EQ(zapiszPlikCalyZPowodem(plik, tresc), "");
    EXPECT_EQ(czytajPlikCaly(plik, 10000), tresc);
    {
        // An earlier file stays as it was.
        testy::BrakMiejsca pelny(d.path().toStdString(), 100);
        EXPECT_EQ(zapiszPlikCalyZPowodem(plik, "nowa treść " + tresc), "brak miejsca na dysku");
    }
    EXPECT_EQ(czytajPlikCaly(plik, 10000), tresc);
    EXPECT_EQ(zapiszPlikCalyZPowodem(d.filePath("Informacja.txt/x").toStdString(), "x"),
              "część ścieżki nie jest folderem");
}

// The password's encrypted copy and the joined printout of "Drukuj" refused by the disk: each
// says so, and the file protected stays as it was.
TEST(PelnyDysk, TheProtectionAndTheJoinedPrintSayTheDiskIsFull)
{
    QTemporaryDir d;
    const std::string katalog = d.path().toStdString();
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(katalog));
    const std::string plik = drukujDokumentPdf("Wydruk", "<p>Kowalski &amp; Syn</p>");
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(std::string()));
    ASSERT_FALSE(plik.empty());
    const auto przed = czytajPlikCaly(plik, 1 << 20);
    {
        testy::BrakMiejsca pelny(katalog, 100);
        const WynikZabezpieczenia z = zabezpieczPdfHaslem(plik, HASLO);
        EXPECT_FALSE(z);
        EXPECT_EQ(z.powod(), "brak miejsca na dysku");
    }
    EXPECT_EQ(czytajPlikCaly(plik, 1 << 20), przed);
    EXPECT_TRUE(plikPdfCaly(plik)) << "whole, and still without the password";
    const std::string polaczony = katalog + "/Dokumenty okresu.pdf";
    {
        testy::BrakMiejsca pelny(katalog, 100);
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(TEKST_BLEDU_DRUKU_PLIKOW + polaczony + " (brak miejsca na dysku)");
        EXPECT_EQ(DRUKUJPLIKI({{plik, ORIENTACJA_PIONOWA}}, "Dokumenty okresu", HASLO), "");
    }
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Wydruk.pdf"}));
}

// A print of the period's folder whose name the disk does not keep (the folder's sync refused)
// is no file: the reason is kept as for any other file not written.
TEST(PelnyDysk, APrintWhoseNameTheDiskDoesNotKeepIsNoFile)
{
    QTemporaryDir d;
    const std::string katalog = d.path().toStdString();
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(katalog));
    // The folder is synced also for the new file beside the target: only its last sync, after
    // the rename, is refused.
    int syncow = 0;
    {
        testy::BladSynchronizacji liczy(katalog, {}, 1000);
        ASSERT_FALSE(drukujDokumentPdf("Wydruk", "<p>1</p>").empty());
        syncow = liczy.proby();
    }
    ASSERT_TRUE(QFile::remove(QString::fromStdString(katalog + "/Wydruk.pdf")));
    std::string plik;
    int odmowy = 0;
    {
        testy::BladSynchronizacji blad(katalog, {}, syncow - 1);
        plik = drukujDokumentPdf("Wydruk", "<p>1</p>");
        odmowy = blad.odmowy();
    }
    const std::string powod = Z::pobierz("cDrukPDFBlad").jakoTekst();
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(std::string()));
    EXPECT_EQ(odmowy, 1);
    EXPECT_EQ(plik, "");
    EXPECT_EQ(powod, tekstNieutworzonegoPliku("Wydruk.pdf", "nie można zapisać pliku na dysku"));
}

// Written whole, a print stays the user's alone to read: in the period's folder, protected,
// and asked for outside the closing, in the shared temporary folder.
TEST(PelnyDysk, APrintWrittenWholeIsTheUsersAloneToRead)
{
    auto tryb = [](const std::string& plik) {
        struct stat st {};
        return ::stat(plik.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    };
    QTemporaryDir d;
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(d.path().toStdString()));
    const std::string plik = drukujDokumentPdf("Wydruk", "<p>1</p>");
    Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
    Z::ustaw("cDrukPDFAutomatyczny", Wartosc(std::string()));
    EXPECT_EQ(tryb(plik), 0600u);
    ASSERT_TRUE(zabezpieczPdfHaslem(plik, HASLO));
    EXPECT_EQ(tryb(plik), 0600u);
    std::string otwarty;
    ustawOtwieranieDokumentow([&](const std::string& p) {
        otwarty = p;
        return true;
    });
    const auto poprzedniTmp =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", d.path().toUtf8());
    const std::string wydruk = drukujDokumentPdf("Wydruk", "<p>1</p>");
    przywrocTmp(poprzedniTmp);
    ustawOtwieranieDokumentow({});
    EXPECT_EQ(otwarty, wydruk);
    EXPECT_EQ(tryb(wydruk), 0600u);
}

TEST(PelnyDysk, NoDocumentIsLeftCutAndEachRefusalSaysWhy)
{
    for (const std::string haslo : {"", HASLO}) {
        SCOPED_TRACE(haslo.empty() ? "without a password" : "with a password");
        const Przebieg normalny = normalnie(haslo);
        ASSERT_EQ(normalny.pliki.size(), 15u) << ::testing::PrintToString(normalny.skroty);
        std::vector<Zliczenie> poziomy;
        for (const long long wolne : POZIOMY) {
            SCOPED_TRACE("free: " + std::to_string(wolne));
            Okres o(2025, 3);
            RodzajeMiesiaca rodzaje;
            ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
            ustawHaslo(haslo);
            const std::string katalog = zamkniecie::katalogOkresu(NIP_FIRMY);
            ASSERT_FALSE(katalog.empty());
            std::vector<Wartosc> wiersze;
            {
                testy::BrakMiejsca pelny(katalog, wolne);
                wiersze = o.przygotuj();
            }
            poziomy.push_back(sprawdzPelnyDysk(wiersze, katalog, normalny, haslo));
        }
        sprawdzPoziomy(poziomy);
        {
            // Room for the prints but none for the XMLs written beside them: each XML is
            // refused with its own warning.
            Okres o(2025, 3);
            RodzajeMiesiaca rodzaje;
            ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
            ustawHaslo(haslo);
            const std::string katalog = zamkniecie::katalogOkresu(NIP_FIRMY);
            std::vector<Wartosc> wiersze;
            {
                testy::BrakMiejsca pelny(katalog, 0, ".xml");
                wiersze = o.przygotuj();
            }
            const Zliczenie z = sprawdzPelnyDysk(wiersze, katalog, normalny, haslo);
            EXPECT_EQ(z.zapisane, 10u);
            EXPECT_EQ(z.odmowy.size(), 5u) << ::testing::PrintToString(z.odmowy);
            for (const std::string& odmowa : z.odmowy)
                EXPECT_NE(odmowa.find(".xml\": brak miejsca na dysku."), std::string::npos) << odmowa;
        }
        // With room enough the run is the normal one.
        Okres o(2025, 3);
        RodzajeMiesiaca rodzaje;
        ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
        ustawHaslo(haslo);
        testy::BrakMiejsca duzo(zamkniecie::katalogOkresu(NIP_FIRMY), 64 << 20);
        EXPECT_EQ(skroty(o.przygotuj()), normalny.skroty);
    }
}

// The month's tables on the server (DZIENNIK and WSPOLNIK, whose memo fields are read too), the
// whole temporary folder on the full disk. At every level of a second preparation each document
// is made or refused by a warning that names its file and says why, as on the files (reading the
// tables needs no room on the disk), no message names a scratch file, the walk goes on to its
// last kind (the DRA) whatever failed before it, and no file of the first preparation stands
// under a document's name.
TEST(PelnyDysk, OnTheServerEveryKindGoesOnAndNoMessageNamesAScratchFile)
{
    WYMAGA_SERWERA_SQL();
    const auto naSerwerze = [] {
        auto t = std::make_unique<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{"DZIENNIK", "WSPOLNIK"});
        EXPECT_EQ(t->przenies(), "");
        return t;
    };
    Przebieg normalny;
    {
        Okres o(2025, 3);
        RodzajeMiesiaca rodzaje;
        ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
        ustawHaslo("");
        const auto tabele = naSerwerze();
        normalny = przebieg(o.przygotuj());
    }
    ASSERT_EQ(normalny.pliki.size(), 15u) << ::testing::PrintToString(normalny.skroty);
    bool czesciowo = false;
    for (const long long wolne :
         {0LL, 3000LL, 20000LL, 70000LL, 150000LL, 300000LL, 1000000LL, 2000000LL, 64LL << 20}) {
        SCOPED_TRACE("free: " + std::to_string(wolne));
        Okres o(2025, 3);
        RodzajeMiesiaca rodzaje;
        ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
        ustawHaslo("");
        const std::string katalog = zamkniecie::katalogOkresu(NIP_FIRMY);
        ASSERT_FALSE(katalog.empty());
        const auto tabele = naSerwerze();
        // A first preparation with room, then the second on the full disk.
        ASSERT_EQ(przebieg(o.przygotuj()).pliki.size(), 15u);
        o.okno->destroy();
        testy::przetworzZdarzenia();
        std::vector<Wartosc> wiersze;
        {
            // The whole temporary folder: the period's folder and the scratch copies.
            testy::BrakMiejsca pelny(o.tmp.path().toStdString(), wolne, {}, true);
            wiersze = o.przygotuj();
        }
        tylkoBiezacePliki(wiersze, katalog);
        sprawdzPelnyDysk(wiersze, katalog, normalny, "");
        std::size_t zapisane = 0, odmowy = 0;
        bool dra = false;
        for (const Wartosc& w : wiersze) {
            const std::string nazwa = s(w, "NAZWA");
            if (s(w, "KOD") == "ZUS" || nazwa.find("DRA") != std::string::npos) dra = true;
            if (!ostrzezenie(w)) {
                if (!s(w, "PLIK").empty()) ++zapisane;
                continue;
            }
            if (normalny.ostrzezenia.count(nazwa)) continue;
            ++odmowy;
            EXPECT_NE(nazwa.find("brak miejsca na dysku"), std::string::npos) << nazwa;
            EXPECT_EQ(nazwa.find("jx-sql-"), std::string::npos) << nazwa;
            EXPECT_EQ(nazwa.find(".DBF"), std::string::npos) << nazwa;
            EXPECT_EQ(nazwa.find(o.tmp.path().toStdString()), std::string::npos) << nazwa;
        }
        EXPECT_TRUE(dra) << "the walk reached the DRA: " << ::testing::PrintToString(skroty(wiersze));
        // With room enough the run is the normal one.
        if (wolne == 64LL << 20) {
            EXPECT_EQ(skroty(wiersze), normalny.skroty);
        }
        czesciowo = czesciowo || (zapisane > 0 && odmowy > 0);
        // What stands in the period's folder is whole.
        const QDir folder(QString::fromStdString(katalog));
        for (const QString& n : folder.entryList(QDir::Files | QDir::Hidden)) {
            SCOPED_TRACE(n.toStdString());
            EXPECT_FALSE(n.startsWith('.')) << "a file left behind";
            if (n.endsWith(".pdf")) {
                EXPECT_TRUE(plikPdfCaly(folder.filePath(n).toStdString(), ""));
            }
        }
    }
    EXPECT_TRUE(czesciowo) << "a level between all and nothing";
}

// This process's scratch folder of the server tables in the memory file system (the one whose
// lock file it holds open); empty when it has none.
std::string folderPamieciProcesu()
{
    std::error_code e;
    for (const auto& f : std::filesystem::directory_iterator("/proc/self/fd", e)) {
        const std::filesystem::path cel = std::filesystem::read_symlink(f.path(), e);
        if (!e && cel.filename() == "blokada" && cel.parent_path().parent_path() == "/dev/shm")
            return cel.parent_path().string();
    }
    return {};
}

// On the server with the memory file system full or small (nothing, or room for the scratch
// files but not for every memo text read): the scratch copies go to the disk, and every document
// is made as with room, none named missing.
TEST(PelnyDysk, OnTheServerAFullMemoryMakesEveryDocumentFromTheDisk)
{
    WYMAGA_SERWERA_SQL();
    const auto naSerwerze = [] {
        auto t = std::make_unique<testy::TabeleNaSerwerzeTestowym>(std::vector<std::string>{"DZIENNIK", "WSPOLNIK"});
        EXPECT_EQ(t->przenies(), "");
        return t;
    };
    Przebieg normalny;
    {
        Okres o(2025, 3);
        RodzajeMiesiaca rodzaje;
        ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
        ustawHaslo("");
        const auto tabele = naSerwerze();
        normalny = przebieg(o.przygotuj());
    }
    ASSERT_EQ(normalny.pliki.size(), 15u) << ::testing::PrintToString(normalny.skroty);
    const std::string pamiec = folderPamieciProcesu();
    if (pamiec.empty()) GTEST_SKIP() << "no memory file system to write in";
    for (const long long wolne : {0LL, 2000LL, 20000LL, 200000LL}) {
        SCOPED_TRACE("free in memory: " + std::to_string(wolne));
        Okres o(2025, 3);
        RodzajeMiesiaca rodzaje;
        ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
        ustawHaslo("");
        const auto tabele = naSerwerze();
        std::vector<Wartosc> wiersze;
        {
            testy::BrakMiejsca pelna(pamiec, wolne, {}, true);
            wiersze = o.przygotuj();
        }
        EXPECT_EQ(skroty(wiersze), normalny.skroty);
        EXPECT_EQ(przebieg(wiersze).pliki.size(), 15u);
    }
}

// A second preparation on a full disk: the first run's 15 files never stand under their names
// beside the second's warnings; they are kept whole as the preparation before's.
TEST(PelnyDysk, ASecondPreparationShowsNoEarlierFileAsCurrent)
{
    for (const long long wolne : {0LL, 45000LL, 150000LL}) {
        SCOPED_TRACE("free: " + std::to_string(wolne));
        Okres o(2025, 3);
        RodzajeMiesiaca rodzaje;
        ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
        ustawHaslo("");
        const std::string katalog = zamkniecie::katalogOkresu(NIP_FIRMY);
        ASSERT_EQ(przebieg(o.przygotuj()).pliki.size(), 15u);
        o.okno->destroy();
        testy::przetworzZdarzenia();
        std::vector<Wartosc> wiersze;
        {
            testy::BrakMiejsca pelny(katalog, wolne);
            wiersze = o.przygotuj();
        }
        tylkoBiezacePliki(wiersze, katalog);
        EXPECT_EQ(QDir(QString::fromStdString(katalog + "/poprzednie przygotowanie")).entryList(QDir::Files).size(),
                  15);
    }
}

// Each document's latest copy: the period's folder's over the earlier preparation's.
std::map<std::string, QByteArray> najnowszeKopie(const std::string& katalog)
{
    std::map<std::string, QByteArray> kopie;
    for (const std::string& folder : {katalog + "/poprzednie przygotowanie", katalog}) {
        const QDir d(QString::fromStdString(folder));
        for (const QString& n : d.entryList(QDir::Files)) {
            QFile f(d.filePath(n));
            if (f.open(QIODevice::ReadOnly)) kopie[n.toStdString()] = f.readAll();
        }
    }
    return kopie;
}

// After a run: every document of an earlier run is this run's (a row's file under its name) or
// lies among the earlier preparation's byte for byte as its latest copy was.
void wczesniejszeZachowane(const std::map<std::string, QByteArray>& przed, const std::vector<Wartosc>& wiersze,
                           const std::string& katalog)
{
    std::set<std::string> zrobione;
    for (const Wartosc& w : wiersze)
        if (!s(w, "PLIK").empty()) zrobione.insert(nazwaPliku(s(w, "PLIK")));
    tylkoBiezacePliki(wiersze, katalog);
    for (const auto& [nazwa, tresc] : przed) {
        SCOPED_TRACE(nazwa);
        if (zrobione.count(nazwa)) continue;
        QFile f(QString::fromStdString(katalog + "/poprzednie przygotowanie/" + nazwa));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the earlier document is gone before it was made again";
        EXPECT_TRUE(f.readAll() == tresc) << "the earlier document is not its latest copy";
    }
}

// A preparation with room, then two on a full disk, then one with room again, on the files and
// with the tables on the server: no earlier document goes before this run has made it again.
void wczesniejszeDoZastapienia(bool serwer)
{
    {
        // A level of room, or no room at all for the XMLs alone (the prints written).
        struct Poziom {
            long long wolne;
            const char* tylko;
        };
        const std::vector<Poziom> poziomy = serwer ? std::vector<Poziom>{{0, ""}, {128 << 10, ""}, {1000000, ""}, {0, ".xml"}}
                                                   : std::vector<Poziom>{{0, ""}, {45000, ""}, {150000, ""}, {0, ".xml"}};
        for (const auto& [wolne, tylko] : poziomy) {
            SCOPED_TRACE(std::string(serwer ? "server" : "files") + ", free: " + std::to_string(wolne) + " " + tylko);
            Okres o(2025, 3);
            RodzajeMiesiaca rodzaje;
            ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
            ustawHaslo("");
            const std::string katalog = zamkniecie::katalogOkresu(NIP_FIRMY);
            ASSERT_FALSE(katalog.empty());
            std::unique_ptr<testy::TabeleNaSerwerzeTestowym> tabele;
            if (serwer) {
                tabele = std::make_unique<testy::TabeleNaSerwerzeTestowym>(
                    std::vector<std::string>{"DZIENNIK", "WSPOLNIK"});
                ASSERT_EQ(tabele->przenies(), "");
            }
            const auto nowyRaz = [&] {
                o.okno->destroy();
                testy::przetworzZdarzenia();
            };
            ASSERT_EQ(przebieg(o.przygotuj()).pliki.size(), 15u);
            for (int raz = 0; raz < 2; ++raz) {
                SCOPED_TRACE("full disk, run " + std::to_string(raz + 1));
                nowyRaz();
                const auto przed = najnowszeKopie(katalog);
                ASSERT_EQ(przed.size(), 15u);
                std::vector<Wartosc> wiersze;
                {
                    // The earlier preparation's folder stands on the same disk, and on the server the
                    // scratch copies of the tables too.
                    testy::BrakMiejsca pelny(serwer ? o.tmp.path().toStdString() : katalog, wolne, tylko, true);
                    wiersze = o.przygotuj();
                }
                ASSERT_NO_FATAL_FAILURE(wczesniejszeZachowane(przed, wiersze, katalog));
            }
            nowyRaz();
            EXPECT_EQ(przebieg(o.przygotuj()).pliki.size(), 15u);
            EXPECT_EQ(QDir(QString::fromStdString(katalog)).entryList(QDir::Files).size(), 15);
        }
    }
}

TEST(PelnyDysk, EveryEarlierDocumentIsKeptUntilItIsMadeAgain)
{
    wczesniejszeDoZastapienia(false);
}

TEST(PelnyDysk, EveryEarlierDocumentIsKeptUntilItIsMadeAgainOnTheServer)
{
    WYMAGA_SERWERA_SQL();
    wczesniejszeDoZastapienia(true);
}

// A tmpfs of `rozmiar` bytes at the folder, in a mount namespace of this process (so nothing
// outside the test sees it, and it goes with the process at the latest).
class MalyDysk {
public:
    MalyDysk(const std::string& gdzie, long long rozmiar) : gdzie_(gdzie)
    {
        static const std::string przestrzen = [] {
            if (::unshare(CLONE_NEWNS) != 0) return "unshare(CLONE_NEWNS): " + std::string(std::strerror(errno));
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return "mount --make-rprivate /: " + std::string(std::strerror(errno));
            return std::string();
        }();
        powod_ = przestrzen;
        if (!powod_.empty()) return;
        const std::string opcje = "size=" + std::to_string(rozmiar) + ",mode=0700";
        if (::mount("tmpfs", gdzie.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opcje.c_str()) != 0)
            powod_ = "mount -t tmpfs: " + std::string(std::strerror(errno));
    }
    ~MalyDysk()
    {
        if (powod_.empty()) ::umount2(gdzie_.c_str(), MNT_DETACH);
    }
    MalyDysk(const MalyDysk&) = delete;
    MalyDysk& operator=(const MalyDysk&) = delete;
    const std::string& powod() const { return powod_; }

    // Fills the disk with a file beside the folder it is for, so that `wolne` bytes are left.
    void zostaw(long long wolne) const
    {
        struct statvfs s {};
        ASSERT_EQ(::statvfs(gdzie_.c_str(), &s), 0);
        const long long jest = static_cast<long long>(s.f_bavail) * static_cast<long long>(s.f_frsize);
        ASSERT_GE(jest, wolne);
        QFile wypelnienie(QString::fromStdString(gdzie_ + "/wypelnienie"));
        ASSERT_TRUE(wypelnienie.open(QIODevice::WriteOnly));
        const QByteArray blok(64 << 10, '\0');
        for (long long zostalo = jest - wolne; zostalo > 0; zostalo -= blok.size())
            ASSERT_GT(wypelnienie.write(blok.constData(), std::min<qint64>(blok.size(), zostalo)), 0);
        wypelnienie.close();
    }

private:
    std::string gdzie_;
    std::string powod_;
};

TEST(PelnyDysk, OnASmallFileSystemFilledUp)
{
    QTemporaryDir punkt;
    {
        MalyDysk proba(punkt.path().toStdString(), 1 << 20);
        if (!proba.powod().empty())
            GTEST_SKIP() << "this process may not mount a file system of its own (" << proba.powod()
                         << "); the budget of the program's writes stands in for it in the test above";
    }
    for (const std::string haslo : {"", HASLO}) {
        SCOPED_TRACE(haslo.empty() ? "without a password" : "with a password");
        const Przebieg normalny = normalnie(haslo);
        for (const long long wolne : {0LL, 25000LL, 150000LL, 300000LL}) {
            SCOPED_TRACE("free: " + std::to_string(wolne));
            Okres o(2025, 3);
            RodzajeMiesiaca rodzaje;
            ASSERT_NO_FATAL_FAILURE(miesiacFirmy(o));
            ustawHaslo(haslo);
            QTemporaryDir miejsce;
            MalyDysk dysk(miejsce.path().toStdString(), 8 << 20);
            ASSERT_EQ(dysk.powod(), "");
            // The period's folder on the small disk, made before it is filled.
            qputenv("TMPDIR", miejsce.path().toUtf8());
            const std::string katalog = zamkniecie::katalogOkresu(NIP_FIRMY);
            ASSERT_FALSE(katalog.empty());
            ASSERT_NO_FATAL_FAILURE(dysk.zostaw(wolne));
            const std::vector<Wartosc> wiersze = o.przygotuj();
            sprawdzPelnyDysk(wiersze, katalog, normalny, haslo);
        }
    }
}

} // namespace

} // namespace testy_formularze_okresu
