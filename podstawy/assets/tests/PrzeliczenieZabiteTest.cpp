// The monthly run on the files killed after each of its writes: a change document is never
// lost or taken twice, a value increase of a one-off asset counts once, and a charge the
// module had not stored yet is given again when the month is run again.
#include "PrzeliczenieZabite.h"
#include "SrodkiTestowe.h"

#include "Tekst.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace testy_przeliczenie_zabite {

using namespace jx;
using namespace jx::podstawy;
using F = FunkcjeAmortyzacji;
using testy::kZmiany;
using testy::kPiecdziesiat;
using testy::kSto;
using testy::Pola;
using testy::PrzypadekZabity;

namespace {

// The same charged quarterly: March sums the quarter's three months in one unit.
PrzypadekZabity kwartalnie()
{
    PrzypadekZabity p = kZmiany;
    p.opis = "zmiana i zwiększenie wartości, kwartalnie";
    p.srodek.emplace_back("CZEST_O", "K");
    p.zabiteMiesiace = {3};
    return p;
}
const PrzypadekZabity kKwartalnie = kwartalnie();

} // namespace

TEST(PrzeliczenieZabite, EveryMonthKilledAfterEachWriteEndsAsAnUnbrokenYear)
{
    for (const PrzypadekZabity* p : {&kZmiany, &kKwartalnie, &kSto, &kPiecdziesiat}) {
        SCOPED_TRACE(p->opis);
        std::unique_ptr<testy::SrodkiTestowe> t;
        testy::RokZabity r;
        r.przygotuj = [&] {
            t.reset();
            t = std::make_unique<testy::SrodkiTestowe>();
            t->limit(2024, 10000);
            t->srodek("ST/1", p->srodek);
            for (const Pola& d : p->dokumenty)
                t->dokument("ST/1", d);
        };
        r.zamknij = [&] { t->zamknij(); };
        r.miesiac = [&](int m, const std::function<void()>& poZapisie) { t->naliczMiesiac("ST/1", m, poZapisie); };
        r.stan = [&] { return testy::stanAmortyzacji(2024, "ST/1"); };
        testy::rokZabity(r, p->zabiteMiesiace);
    }
}

namespace {

namespace fs = std::filesystem;

// A record as the computation writes it: the asset's row before and after (DATA_OAM as a day
// number, UMORZENIE and WART_INWEN in grosze), the result and the documents settled.
std::string zapis(int rok, int miesiac, const std::string& nr, const std::string& przed, const std::string& po,
                  const std::vector<std::string>& dokumenty = {}, bool koniec = true)
{
    std::string t = "[PrzeliczenieAmortyzacji]\nrok=" + std::to_string(rok) + "\nmiesiac=" + std::to_string(miesiac) +
                    "\nnr=" + naHex(nr) + "\nprzed=" + przed + "\npo=" + po +
                    "\nodpis=10000\numorzenie=10000\nmetoda=1\nlimit=-\nzawieszona=0\n";
    for (const std::string& d : dokumenty)
        t += "dokument=" + d + "\n";
    return koniec ? t + "koniec=1\n" : t;
}

std::string dzien(int r, int m, int d)
{
    return std::to_string(Data(r, m, d).numerDnia());
}

// The change document of March as a record names it (record 1 of DOKUMENT).
const std::string kDokumentMarca = "1," + naHex("PK") + "," + naHex("00001/2024") + "," +
                                   std::to_string(Data(2024, 3, 10).numerDnia()) + ",0,50000,50000";

void zapiszPlik(const fs::path& p, const std::string& t)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << t;
}

std::string czytaj(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace

// A record that is not the asset's own, or cannot be read, changes nothing and stays as it
// is: the month is not computed and the user is told which file; one that names the asset
// and has nothing it could finish (another company's copy) is passed over; one only read is
// used as any other. A record that cannot be written leaves the asset as it was.
TEST(PrzeliczenieZabite, DamagedRecordsChangeNothingTheyCannotProve)
{
    enum class Skutek { Odmowa, Normalnie };
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path& plik)> poloz;
        Skutek skutek;
        const char* komunikat; // the beginning of the refusal
    };
    const std::string styczen = dzien(2024, 1, 31) + ",10000,1190000", luty = dzien(2024, 2, 29) + ",20000,1180000";
    const Przypadek przypadki[] = {
        {"pusty", [](const fs::path& p) { zapiszPlik(p, ""); }, Skutek::Odmowa, "Nie można odczytać zapisu"},
        {"tekst", [](const fs::path& p) { zapiszPlik(p, "To nie jest zapis.\n"); }, Skutek::Odmowa,
         "Nie można odczytać zapisu"},
        {"ucięty", [&](const fs::path& p) { zapiszPlik(p, zapis(2024, 2, "ST/1", styczen, luty, {}, false)); },
         Skutek::Odmowa, "Nie można odczytać zapisu"},
        {"inny rok", [&](const fs::path& p) { zapiszPlik(p, zapis(2023, 2, "ST/1", styczen, luty)); }, Skutek::Odmowa,
         "Zapis przeliczenia amortyzacji w pliku"},
        {"inny środek", [&](const fs::path& p) { zapiszPlik(p, zapis(2024, 2, "ST/2", styczen, luty)); },
         Skutek::Odmowa, "Zapis przeliczenia amortyzacji w pliku"},
        {"innej firmy, bez niczego do dokończenia",
         [&](const fs::path& p) {
             zapiszPlik(p, zapis(2024, 5, "ST/1", "-,0,0", dzien(2024, 5, 31) + ",77700,500000",
                                 {"7," + naHex("PK") + "," + naHex("9") + ",-,0,1,1"}));
         },
         Skutek::Normalnie, nullptr},
        {"innej firmy, z dokumentem tego środka",
         [&](const fs::path& p) {
             zapiszPlik(p, zapis(2024, 3, "ST/1", "-,0,0", dzien(2024, 3, 31) + ",77700,500000", {kDokumentMarca}));
         },
         Skutek::Odmowa, "Nie można dokończyć przerwanego przeliczenia"},
        {"dowiązanie",
         [&](const fs::path& p) {
             const fs::path cel = p.parent_path().parent_path() / "cel.jrn";
             zapiszPlik(cel, zapis(2024, 2, "ST/1", styczen, luty));
             fs::remove(p);
             fs::create_symlink(cel, p);
         },
         Skutek::Odmowa, "Nie można odczytać zapisu"},
        {"folder zapisów jako dowiązanie",
         [](const fs::path& p) {
             const fs::path folder = p.parent_path(), inny = folder.parent_path() / "inny";
             fs::rename(folder, inny);
             fs::create_directory_symlink(inny, folder);
         },
         Skutek::Odmowa, "Nie można odczytać zapisu"},
        {"folder",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         Skutek::Odmowa, "Nie można odczytać zapisu"},
        {"tylko do odczytu",
         [](const fs::path& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         Skutek::Normalnie, nullptr},
        {"nie można zapisać",
         [](const fs::path& p) {
             fs::remove_all(p.parent_path());
             zapiszPlik(p.parent_path(), "plik w miejscu folderu");
         },
         Skutek::Odmowa, "Nie można zapisać przeliczenia"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::SrodkiTestowe t;
        t.srodek("ST/1", kZmiany.srodek);
        for (const Pola& d : kZmiany.dokumenty)
            t.dokument("ST/1", d);
        t.naliczMiesiac("ST/1", 1);
        t.naliczMiesiac("ST/1", 2);
        const testy::StanAmortyzacji poLutym = testy::stanAmortyzacji(2024, "ST/1");
        const fs::path plik = F::plikPrzeliczenia(2024, "ST/1");
        ASSERT_TRUE(fs::exists(plik)); // February's, kept until its charge is seen stored
        p.poloz(plik);
        const bool dowiazanie = fs::is_symlink(plik);
        const std::string tresc = fs::is_regular_file(plik) ? czytaj(plik) : std::string();
        testy::KomunikatyPrzeliczenia komunikaty;
        const double marzec = t.naliczMiesiac("ST/1", 3);
        if (p.skutek == Skutek::Odmowa) {
            EXPECT_EQ(marzec, 0.0);
            EXPECT_EQ(testy::stanAmortyzacji(2024, "ST/1"), poLutym);
            ASSERT_EQ(komunikaty.pokazane.size(), 1u);
            EXPECT_EQ(komunikaty.pokazane[0].rodzaj, RodzajKomunikatu::Niepowodzenie);
            EXPECT_TRUE(STARTSWITH(komunikaty.pokazane[0].tekst, p.komunikat)) << komunikaty.pokazane[0].tekst;
            // Left as it was.
            EXPECT_EQ(fs::is_symlink(plik), dowiazanie);
            if (fs::is_regular_file(fs::symlink_status(plik))) {
                EXPECT_EQ(czytaj(plik), tresc);
            }
        } else {
            EXPECT_EQ(marzec, 600.00);
            EXPECT_TRUE(komunikaty.pokazane.empty());
            // March's own record in its place.
            EXPECT_NE(czytaj(plik).find("\nmiesiac=3\n"), std::string::npos);
        }
        if (dowiazanie) {
            EXPECT_EQ(czytaj(plik.parent_path().parent_path() / "cel.jrn"), zapis(2024, 2, "ST/1", styczen, luty));
        }
        // Once the record is out of the way the month computes as ever.
        std::error_code e;
        fs::remove_all(plik.parent_path(), e);
        fs::remove(plik.parent_path(), e);
        t.zamknij();
        komunikaty.pokazane.clear();
        if (p.skutek == Skutek::Odmowa) {
            EXPECT_EQ(t.naliczMiesiac("ST/1", 3), 600.00);
        }
        EXPECT_TRUE(komunikaty.pokazane.empty());
    }
}

// A month stored whose charge the module never stored (a stop between the two): the month run
// again gives its charge again, and no later month is computed before that.
TEST(PrzeliczenieZabite, AChargeNotStoredIsGivenAgainBeforeTheNextMonth)
{
    testy::SrodkiTestowe t;
    t.srodek("ST/1", kZmiany.srodek);
    for (const Pola& d : kZmiany.dokumenty)
        t.dokument("ST/1", d);
    t.naliczMiesiac("ST/1", 1);
    t.naliczMiesiac("ST/1", 2);
    // March computed and stored, its charge not.
    t.naSrodku("ST/1");
    FORCERECLOCK();
    F::Parametry p;
    p.rok = 2024;
    p.miesiac = 3;
    p.zapisz = true;
    EXPECT_DOUBLE_EQ(F::przelicz(p).odpis, 600.00);
    RECUNLOCK();
    {
        testy::KomunikatyPrzeliczenia komunikaty;
        EXPECT_EQ(t.naliczMiesiac("ST/1", 4), 0.0);
        ASSERT_EQ(komunikaty.pokazane.size(), 1u);
        EXPECT_EQ(komunikaty.pokazane[0].tekst,
                  "Odpis amortyzacyjny środka trwałego ST/1 za 03/2024 (600.00) nie został zapisany, bo przeliczenie "
                  "tego miesiąca przerwano. Przelicz ponownie 03/2024; środka nie przeliczono za 04/2024.");
    }
    // Run again: March gives its charge again (stored now), then April goes on.
    EXPECT_DOUBLE_EQ(t.naliczMiesiac("ST/1", 3), 600.00);
    EXPECT_DOUBLE_EQ(t.naliczMiesiac("ST/1", 3), 0.00);
    EXPECT_DOUBLE_EQ(t.naliczMiesiac("ST/1", 4), 100.00);
    const testy::StanAmortyzacji s = testy::stanAmortyzacji(2024, "ST/1");
    EXPECT_EQ(s.odpisy, (std::vector<long long>{10000, 10000, 60000, 10000, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.umorzenie, 90000); // four months and the document's 500.00
    EXPECT_EQ(s.rozliczone, (std::vector<bool>{true, false}));
}

} // namespace testy_przeliczenie_zabite
