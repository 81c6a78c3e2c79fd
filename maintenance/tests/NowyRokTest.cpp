// The year roll-over over temporary data roots: a new company's empty year, a year built
// from a base year, a refused existing year, and a failure at every copy and creation.
#include "NowyRok.h"

#include "Aktywa.h"
#include "Aplikacja.h"
#include "BezZapisu.h"
#include "BladWykonania.h"
#include "Firma.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "KorzenDanych.h"
#include "NagrywajacaBaza.h"
#include "Place.h"
#include "PlikiTestow.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "SprzedazMieszana.h"
#include "TabelaDbf.h"
#include "TabeleDoKopii.h"
#include "TabeleRoku.h"
#include "UsunRok.h"
#include "WarstwaBazy.h"
#include "ZapisujacyRozmowca.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace testy_nowy_rok {

using namespace jx;
using testy::dopiszWiersze;
using testy::odczytaj;
namespace fs = std::filesystem;

namespace {

using Z = ZmiennePubliczne;

// The database layer as it is, with the roll-over's copies and creations written down and
// one of them made to fail when a test asks.
class WarstwaRoku : public WarstwaBazy {
public:
    explicit WarstwaRoku(std::vector<std::string>& dziennik) : dziennik_(dziennik) {}
    std::string zlaKopia;  // the copy to this file name fails
    std::string zlaTabela; // the creation of this table fails
    bool zlaKonserwacja = false; // the structure update of the new year's maintenance run fails
    std::string uwagaKonserwacji; // a failure the maintenance run tells before its structure update fails
    std::set<std::string> sql;
    // Called at every copy and creation: what the data root shows at that moment.
    std::function<void(const std::string& wywolanie)> podgladaj;

    void XDLSTRUCTUREUPDATE(const std::string& n, const Wartosc& drugi, bool trzeci) override
    {
        if (zlaKonserwacja) {
            if (!uwagaKonserwacji.empty()) NIEPOWODZENIE(uwagaKonserwacji);
            throw BladWykonania("nie można uaktualnić struktury tabeli");
        }
        WarstwaBazy::XDLSTRUCTUREUPDATE(n, drugi, trzeci);
    }

    bool XDLISSQLTABLE(const std::string& nazwa) override { return sql.count(nazwa) > 0; }
    void XDLCREATELAZY(const std::string& sciezka, const std::string& nazwa) override
    {
        const fs::path p = sciezkaZ(sciezka);
        dziennik_.push_back("XDLCREATELAZY " + p.parent_path().filename().string() + "/" + p.filename().string() +
                            " " + nazwa);
        if (podgladaj) podgladaj("XDLCREATELAZY " + nazwa);
        WarstwaBazy::XDLCREATELAZY(sciezka, nazwa);
    }
    bool XDLCREATE(const std::string& sciezka, const std::string& nazwa) override
    {
        if (podgladaj) podgladaj("XDLCREATE " + nazwa);
        if (nazwa == zlaTabela) return false;
        return WarstwaBazy::XDLCREATE(sciezka, nazwa);
    }
    bool COPYFILE(const std::string& skad, const std::string& dokad, bool zastap, std::string& powod) override
    {
        const std::string nazwa = sciezkaZ(dokad).filename().string();
        dziennik_.push_back("COPYFILE " + nazwa);
        if (podgladaj) podgladaj("COPYFILE " + nazwa);
        if (nazwa == zlaKopia) {
            powod = "brak uprawnień do pliku lub folderu";
            return false;
        }
        return WarstwaBazy::COPYFILE(skad, dokad, zastap, powod);
    }

private:
    std::vector<std::string>& dziennik_;
};

class NowyRokTest : public testy::KorzenDanych {
protected:
    void SetUp() override
    {
        KorzenDanych::SetUp();
        SekcjaSieciowa::ustawKatalog(korzen.string());
        Z::ustaw("RokKsiegowy", 2025);
        Z::ustaw("MiesiacKsiegowy", 7);
        Z::ustaw("KatalogDanych", folder(2025));
        aktywa::resetuj();
        Place::resetuj();
        SprzedazMieszana::resetuj();
        NowyRok::ustawEdytorFirmy([this](const std::string& tytul, long tryb) -> QWidget* {
            edytory.emplace_back(tytul, tryb);
            return nullptr;
        });
        warstwa = std::make_shared<WarstwaRoku>(baza.wywolania);
        ustawWarstweBazy(warstwa);
    }
    void TearDown() override
    {
        ustawWarstweBazy(nullptr);
        NowyRok::ustawEdytorFirmy({});
        PULAZBIOROW().zamknijWszystkie();
        XDLRESETLAZY();
        SekcjaSieciowa::ustawKatalog("");
        aktywa::resetuj();
        Place::resetuj();
        SprzedazMieszana::resetuj();
        Z::usun("MiesiacKsiegowy");
        for (const char* nazwa : {"oFirma", "oUstawieniaFirmy", "Firma", "FirmaPelna", "RodzajDzialalnosci", "Ryczalt",
                                  "WVat", "RejestryNVat", "Vat_Kw", "Vat_UE_Kw", "Ryczalt_KW"})
            Z::usun(nazwa);
        KorzenDanych::TearDown();
    }

    std::string folder(int rok) const { return (korzen / std::to_string(rok)).string() + "/"; }
    fs::path tabela(int rok, const std::string& t) const { return korzen / std::to_string(rok) / t; }
    bool jestTabela(int rok, const std::string& t) const
    {
        return fs::is_regular_file(plikTabeli(tabela(rok, t + ".DBF")));
    }
    static bool sekcjaWolna()
    {
        if (!SekcjaSieciowa::wejdz(NowyRok::SEKCJA)) return false;
        SekcjaSieciowa::opusc(NowyRok::SEKCJA);
        return true;
    }

    // A base year with its company, sub-registers, accounts, a partner, documents, trip
    // registers and stock, and two of the four company files.
    void rokBazowy(int r)
    {
        plik(std::to_string(r) + "/Logo.dat", "logo firmy");
        plik(std::to_string(r) + "/StopkaWZ.txt", "stopka WZ");
        dopiszWiersze(tabela(r, "FIRMA"), "FIRMA",
                      {{{"NAZWASKR", Wartosc("Piekarnia")},
                        {"DATA_R_DZ", Wartosc(Data(2019, 4, 1))},
                        {"M_KAS", Wartosc("NNNNNNNNNNNT")},
                        {"M_KASR", Wartosc("TTTTTTTTTTTN")},
                        {"ZAWIESZONA", Wartosc("")},
                        {"WVAT12", Wartosc("TTTTTTTTTTTT")},
                        {"WVAT", Wartosc(true)},
                        {"SP_ZWOL", Wartosc("T")},
                        {"WSP_SPVPPS", Wartosc("T")},
                        {"WSP_SPVATA", Wartosc(80)},
                        {"PODZWO_F", Wartosc("podstawa zwolnienia")}}});
        dopiszWiersze(tabela(r, "EWID"), "EWID",
                      {{{"NR_EWID", Wartosc(1)}, {"OPIS", Wartosc("Sklep")}},
                       {{"NR_EWID", Wartosc(2)}, {"OPIS", Wartosc("Hurtownia")}, {"DOMYSLNA", Wartosc(true)}}});
        dopiszWiersze(tabela(r, "KONTA"), "KONTA", {{{"KSIEGA", Wartosc(7)}}, {{"KSIEGA", Wartosc(8)}}});
        dopiszWiersze(tabela(r, "WSPOLNIK"), "WSPOLNIK", {{{"NAZWISKO", Wartosc("Kowalski")}}});
        dopiszWiersze(tabela(r, "DZIENNIK"), "DZIENNIK", {{{"ROK", Wartosc(r)}}, {{"ROK", Wartosc(r)}}});
        dopiszWiersze(tabela(r, "WPISY"), "WPISY", {{{"ROK", Wartosc(r)}}});
        dopiszWiersze(tabela(r, "KONTAK2"), "KONTAK2", {{{"KSIEGA", Wartosc(3)}}});
        dopiszWiersze(tabela(r, "PRZEJAZEW"), "PRZEJAZEW",
                      {{{"NR_EW", Wartosc(1)}, {"RODZAJ", Wartosc(1)}, {"LICZNIK_S", Wartosc(1000)}},
                       {{"NR_EW", Wartosc(2)}, {"RODZAJ", Wartosc(1)}, {"ZAKONCZ", Wartosc(Data(r, 5, 31))}}});
        dopiszWiersze(tabela(r, "PRZEJAZ"), "PRZEJAZ",
                      {{{"NR_EW", Wartosc(1)}, {"DATA", Wartosc(Data(r, 12, 20))}, {"LICZNIK_K", Wartosc(15300)}},
                       {{"NR_EW", Wartosc(1)}, {"DATA", Wartosc(Data(r, 3, 2))}, {"LICZNIK_K", Wartosc(12000)}}});
        std::vector<testy::Wiersz> inwent(13);
        inwent[12] = {{"WARTOSC", Wartosc(5000.5)}, {"PODLEGA", Wartosc(true)}};
        dopiszWiersze(tabela(r, "INWENT"), "INWENT", inwent);
    }

    // What the roll-over must leave when it fails: no year, the program in its own year, the
    // section free, no editor, the base year as it was.
    void niczegoNieZostawil(int rok, const std::string& kontekst)
    {
        SCOPED_TRACE(kontekst);
        EXPECT_FALSE(fs::exists(korzen / std::to_string(rok)));
        EXPECT_FALSE(fs::exists(sciezkaZ(NowyRok::folderTworzony(korzen.string() + "/", rok))));
        // no lazy registration is left to make the year's folder again at a later open
        for (const fs::path& f :
             {korzen / std::to_string(rok), sciezkaZ(NowyRok::folderTworzony(korzen.string() + "/", rok))})
            for (const char* t : {"FIRMA", "WSPOLNIK", "INWENT", "PRZEJAZEW", "EWID", "KONTA"})
                EXPECT_EQ(leniwaTabela(f / (std::string(t) + ".DBF")), nullptr) << (f / t).string();
        EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2025);
        EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 7);
        EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), folder(2025));
        EXPECT_TRUE(sekcjaWolna());
        EXPECT_TRUE(edytory.empty());
        EXPECT_TRUE(PULAZBIOROW().otwarte().empty());
    }

    std::vector<std::pair<std::string, long>> edytory;
    testy::NagrywajacaBaza baza; // only its list of calls
    std::shared_ptr<WarstwaRoku> warstwa;
};

using testy::Zapisujacy;

// The company object of the year the user worked in, with December the other way round
// than the base year's row: the new year must not follow it.
class FirmaInnegoRoku : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Firma"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const std::string m = UPPER(std::string(metoda));
        if (m == "METODAKASOWA") return Wartosc(Tablica(12, Wartosc("N")));
        if (m == "METODAKASOWANAPODSTAWIEROZRACHUNKOW" || m == "ZAWIESZONA") return Wartosc(Tablica(12, Wartosc("T")));
        return {};
    }
};

std::shared_ptr<NowyRok> nowyRok(int rok, std::optional<int> bazowy)
{
    auto n = NowyRok::nowe();
    n->rok = rok;
    n->rokPoprzedni = bazowy;
    return n;
}

} // namespace

// A first start, or a base year whose folder is gone: every year table of the catalogue,
// empty, and the editor of a new company.
TEST_F(NowyRokTest, WithoutBaseYearEveryCatalogueTableIsMadeEmpty)
{
    for (std::optional<int> bazowy : {std::optional<int>(), std::optional<int>(2019)}) {
        SCOPED_TRACE(bazowy.value_or(0));
        fs::remove_all(korzen / "2026");
        edytory.clear();
        Zapisujacy rozmowca;

        EXPECT_TRUE(nowyRok(2026, bazowy)->utworz());
        EXPECT_TRUE(rozmowca.niepowodzenia.empty());

        int tabele = 0;
        for (const auto& t : Katalog::tabele()) {
            if (t.tymczasowa || t.pojedyncza) {
                EXPECT_FALSE(jestTabela(2026, t.nazwa)) << t.nazwa;
                continue;
            }
            ++tabele;
            EXPECT_TRUE(jestTabela(2026, t.nazwa)) << t.nazwa;
            if (t.nazwa != "INWENT") {
                EXPECT_EQ(testy::liczbaRekordow(tabela(2026, t.nazwa)), 0u) << t.nazwa;
            }
        }
        EXPECT_GT(tabele, 10);
        // the opening stock has its record to be written into
        EXPECT_EQ(testy::liczbaRekordow(tabela(2026, "INWENT")), 13u);
        EXPECT_FALSE(fs::exists(korzen / "2026" / "Logo.dat"));
        ASSERT_EQ(edytory.size(), 1u);
        EXPECT_EQ(edytory[0].first, "Tworzenie nowej firmy");
        EXPECT_EQ(edytory[0].second, 0);
        EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2026);
        EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 1);
        EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), folder(2026));
        EXPECT_TRUE(sekcjaWolna());
        // the year's row of the tax parameters is there
        const auto rok = odczytaj(korzen / "Tabele" / "ROK", {"ROK_KS"});
        EXPECT_TRUE(std::any_of(rok.begin(), rok.end(), [](const auto& w) { return w[0].jakoLiczba() == 2026; }));
        EXPECT_TRUE(Place::wywolaniaUtworzNowyRok().empty());
        EXPECT_TRUE(aktywa::wywolaniaBilansu().empty());
        EXPECT_TRUE(fs::exists(program / "Rdzen" / "JX" / "Ustawienia" / "Opcje.ini"));
        Z::ustaw("RokKsiegowy", 2025);
        Z::ustaw("MiesiacKsiegowy", 7);
        Z::ustaw("KatalogDanych", folder(2025));
    }
}

// 2026 from 2025: the company files and the four copied tables, the carried registers and
// stock, the reset company row, the rest empty, the libraries called in the base year and
// the editor of a new year's data.
TEST_F(NowyRokTest, RollOverCarriesWhatTheYearKeepsAndEmptiesTheRest)
{
    rokBazowy(2025);
    SprzedazMieszana::ustawObliczenie([](int, bool) { return std::optional<double>(64); });
    Z::ustaw("oFirma", ObiektPtr(std::make_shared<FirmaInnegoRoku>()));
    aktywa::ustawWynikBilansu(true); // as a fixed-asset library that builds the balance
    Zapisujacy rozmowca;

    EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
    EXPECT_TRUE(rozmowca.niepowodzenia.empty());

    EXPECT_EQ(czytaj(korzen / "2026" / "Logo.dat"), "logo firmy");
    EXPECT_EQ(czytaj(korzen / "2026" / "StopkaWZ.txt"), "stopka WZ");
    EXPECT_FALSE(fs::exists(korzen / "2026" / "StopkaFaktury.txt"));
    EXPECT_FALSE(fs::exists(korzen / "2026" / "FakturaStopkaLogo.dat"));

    const auto firma = odczytaj(tabela(2026, "FIRMA"), {"NAZWASKR", "M_KAS", "M_KASR", "ZAWIESZONA", "WVAT12",
                                                        "PODZWO_F", "WSP_SPVATA", "WSP_SPVPPS", "DATA_R_DZ"});
    ASSERT_EQ(firma.size(), 1u);
    EXPECT_EQ(ALLTRIM(firma[0][0].jakoTekst()), "Piekarnia");
    EXPECT_EQ(firma[0][1].jakoTekst(), "TTTTTTTTTTTT");
    EXPECT_EQ(firma[0][2].jakoTekst(), "NNNNNNNNNNNN");
    EXPECT_EQ(firma[0][3].jakoTekst(), std::string(12, ' '));
    EXPECT_TRUE(firma[0][4].pusta());
    EXPECT_EQ(firma[0][5].jakoTekst(), "podstawa zwolnienia"); // the memo file came along
    EXPECT_EQ(firma[0][6].jakoLiczba(), 64);
    EXPECT_EQ(ALLTRIM(firma[0][7].jakoTekst()), "T");
    EXPECT_EQ(firma[0][8].jakoData(), Data(2019, 4, 1));

    EXPECT_EQ(odczytaj(tabela(2026, "EWID"), {"NR_EWID", "OPIS", "DOMYSLNA"}),
              odczytaj(tabela(2025, "EWID"), {"NR_EWID", "OPIS", "DOMYSLNA"}));
    EXPECT_EQ(odczytaj(tabela(2026, "KONTA"), {"KSIEGA"}).size(), 2u);
    const auto wspolnik = odczytaj(tabela(2026, "WSPOLNIK"), {"NAZWISKO"});
    ASSERT_EQ(wspolnik.size(), 1u);
    EXPECT_EQ(ALLTRIM(wspolnik[0][0].jakoTekst()), "Kowalski");

    const auto rejestry = odczytaj(tabela(2026, "PRZEJAZEW"), {"NR_EW", "LICZNIK_S"});
    ASSERT_EQ(rejestry.size(), 1u);
    EXPECT_EQ(rejestry[0][0].jakoLiczba(), 1);
    EXPECT_EQ(rejestry[0][1].jakoLiczba(), 15300);
    const auto inwent = odczytaj(tabela(2026, "INWENT"), {"WARTOSC", "PODLEGA", "MIESIAC", "PIERWSZA"});
    // Thirteen records and the one that records what was carried.
    ASSERT_EQ(inwent.size(), 14u);
    EXPECT_DOUBLE_EQ(inwent[0][0].jakoLiczba(), 5000.5);
    EXPECT_TRUE(inwent[0][1].jakoLogiczna());
    EXPECT_EQ(inwent[0][2].jakoLiczba(), 1);
    EXPECT_TRUE(inwent[0][3].jakoLogiczna());
    EXPECT_TRUE(inwent[12][0].pusta());
    EXPECT_DOUBLE_EQ(inwent[13][0].jakoLiczba(), 5000.5);
    EXPECT_TRUE(inwent[13][1].jakoLogiczna());
    EXPECT_TRUE(inwent[13][3].jakoLogiczna());

    for (const char* pusta : {"DZIENNIK", "WPISY", "KONTAK2", "PRZEJAZ"}) {
        EXPECT_TRUE(jestTabela(2026, pusta)) << pusta;
        EXPECT_EQ(testy::liczbaRekordow(tabela(2026, pusta)), 0u) << pusta;
    }

    const auto place = Place::wywolaniaUtworzNowyRok();
    ASSERT_EQ(place.size(), 1u);
    EXPECT_EQ(place[0].katalogBazowy, folder(2025));
    EXPECT_EQ(place[0].katalogNowy, NowyRok::folderTworzony(korzen.string() + "/", 2026)); // built there
    EXPECT_EQ(place[0].rok, 2026);
    const auto& bilans = aktywa::wywolaniaBilansu();
    ASSERT_EQ(bilans.size(), 1u);
    EXPECT_EQ(bilans[0].rokKsiegowy, 2025);
    EXPECT_EQ(bilans[0].katalogDanych, folder(2025));
    const auto vat = SprzedazMieszana::wywolania();
    ASSERT_EQ(vat.size(), 1u);
    EXPECT_EQ(vat[0].rok, 2025);
    EXPECT_TRUE(vat[0].flaga);

    ASSERT_EQ(edytory.size(), 1u);
    EXPECT_EQ(edytory[0].first, "Poprawianie danych firmy");
    EXPECT_EQ(edytory[0].second, -2);
    EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2026);
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 1);
    EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), folder(2026));
    EXPECT_TRUE(sekcjaWolna());

    // the base year is as it was
    const auto stara = odczytaj(tabela(2025, "FIRMA"), {"M_KAS", "WVAT12", "WSP_SPVATA"});
    ASSERT_EQ(stara.size(), 1u);
    EXPECT_EQ(stara[0][0].jakoTekst(), "NNNNNNNNNNNT");
    EXPECT_EQ(stara[0][1].jakoTekst(), "TTTTTTTTTTTT");
    EXPECT_EQ(stara[0][2].jakoLiczba(), 80);
    EXPECT_EQ(odczytaj(tabela(2025, "PRZEJAZEW"), {"NR_EW"}).size(), 2u);
}

// A base year that is not the year before: no fixed-asset balance and no VAT proportion,
// everything else carried.
TEST_F(NowyRokTest, DistantBaseYearCarriesWithoutBalanceAndProportion)
{
    struct Przypadek {
        int bazowy;
        int rok;
    };
    for (const Przypadek p : {Przypadek{2023, 2026}, Przypadek{2027, 2026}}) {
        SCOPED_TRACE(std::to_string(p.bazowy) + " -> " + std::to_string(p.rok));
        fs::remove_all(korzen / std::to_string(p.bazowy));
        fs::remove_all(korzen / std::to_string(p.rok));
        aktywa::resetuj();
        Place::resetuj();
        SprzedazMieszana::resetuj();
        SprzedazMieszana::ustawObliczenie([](int, bool) { return std::optional<double>(64); });
        edytory.clear();
        rokBazowy(p.bazowy);
        Zapisujacy rozmowca;

        EXPECT_TRUE(nowyRok(p.rok, p.bazowy)->utworz());
        EXPECT_TRUE(rozmowca.niepowodzenia.empty());

        EXPECT_TRUE(aktywa::wywolaniaBilansu().empty());
        EXPECT_TRUE(SprzedazMieszana::wywolania().empty());
        ASSERT_EQ(Place::wywolaniaUtworzNowyRok().size(), 1u);
        EXPECT_EQ(Place::wywolaniaUtworzNowyRok()[0].katalogBazowy, folder(p.bazowy));
        const auto firma = odczytaj(tabela(p.rok, "FIRMA"), {"M_KAS", "WSP_SPVATA"});
        ASSERT_EQ(firma.size(), 1u);
        EXPECT_EQ(firma[0][0].jakoTekst(), "TTTTTTTTTTTT");
        EXPECT_EQ(firma[0][1].jakoLiczba(), 80);
        EXPECT_EQ(odczytaj(tabela(p.rok, "PRZEJAZEW"), {"LICZNIK_S"}).size(), 1u);
        EXPECT_TRUE(odczytaj(tabela(p.rok, "INWENT"), {"PODLEGA"})[0][0].jakoLogiczna());
        ASSERT_EQ(edytory.size(), 1u);
        EXPECT_EQ(edytory[0].second, -2);
        Z::ustaw("RokKsiegowy", 2025);
        Z::ustaw("MiesiacKsiegowy", 7);
        Z::ustaw("KatalogDanych", folder(2025));
    }
}

// A data root after its first start holds Wersja.xml; the new year comes with the index files of
// every one of its tables that has any, there as in a root that does not hold it yet.
TEST_F(NowyRokTest, TheNewYearComesWithItsIndexFilesInEveryDataRoot)
{
    rokBazowy(2025);
    for (const bool zWersja : {true, false}) {
        SCOPED_TRACE(zWersja ? "z Wersja.xml" : "bez Wersja.xml");
        fs::remove_all(korzen / "2026");
        fs::remove(korzen / "Wersja.xml");
        if (zWersja) zapisz(korzen / "Wersja.xml", "<?xml version=\"1.0\"?>\n<Wersja wersja=\"2024.2.1\"/>\n");
        {
            Zapisujacy rozmowca;
            EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
            EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        }
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        int zTagami = 0;
        for (const auto& t : Katalog::tabele()) {
            if (t.tymczasowa || t.pojedyncza) continue;
            const auto tagi = tagiTabeli(t.nazwa);
            if (!tagi.empty()) ++zTagami;
            for (const auto& tag : tagi)
                EXPECT_TRUE(fs::exists(plikIndeksu(tabela(2026, t.nazwa + ".DBF"), tag.tag))) << t.nazwa << " " << tag.tag;
        }
        EXPECT_GT(zTagami, 5);
        Z::ustaw("RokKsiegowy", 2025);
        Z::ustaw("MiesiacKsiegowy", 7);
        Z::ustaw("KatalogDanych", folder(2025));
    }
}

// A year that exists is refused with nothing written; the program then works in it.
TEST_F(NowyRokTest, ExistingYearIsRefusedAndLeftUntouched)
{
    rokBazowy(2025);
    dopiszWiersze(tabela(2026, "FIRMA"), "FIRMA", {{{"NAZWASKR", Wartosc("Istniejąca")}, {"M_KAS", Wartosc("NNNNNNNNNNNT")}}});
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Dane dla roku 2026 już istnieją");

    EXPECT_FALSE(nowyRok(2026, 2025)->utworz());

    const auto firma = odczytaj(tabela(2026, "FIRMA"), {"NAZWASKR", "M_KAS"});
    ASSERT_EQ(firma.size(), 1u);
    EXPECT_EQ(ALLTRIM(firma[0][0].jakoTekst()), "Istniejąca");
    EXPECT_EQ(firma[0][1].jakoTekst(), "NNNNNNNNNNNT");
    EXPECT_FALSE(jestTabela(2026, "DZIENNIK"));
    EXPECT_FALSE(fs::exists(korzen / "2026" / "Logo.dat"));
    EXPECT_TRUE(edytory.empty());
    EXPECT_TRUE(Place::wywolaniaUtworzNowyRok().empty());
    EXPECT_TRUE(sekcjaWolna());
    EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2026);
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 1);
    EXPECT_EQ(Z::pobierz("KatalogDanych").jakoTekst(), folder(2026));
    // the company of the year the program now works in is selected
    ASSERT_NE(jx::firma(), nullptr);
    EXPECT_EQ(jx::firma()->nazwaSkrocona(), "Istniejąca");
    EXPECT_EQ(Z::pobierz("Firma").jakoTekst(), "Istniejąca");
}

// Another workstation in the section: nothing starts.
TEST_F(NowyRokTest, HeldSectionRefusesWithoutChangingTheYear)
{
    ASSERT_TRUE(SekcjaSieciowa::wejdz(NowyRok::SEKCJA));
    {
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia("Operacja \"Zmiana roku księgowego\" jest w tej chwili wykonywana na innym "
                                      "stanowisku. Spróbuj ponownie później.");
        EXPECT_FALSE(nowyRok(2026, std::nullopt)->utworz());
    }
    SekcjaSieciowa::opusc(NowyRok::SEKCJA);
    niczegoNieZostawil(2026, "sekcja zajęta");
}

// A data root this user may not write into: the roll-over and the deletion of a year each say
// so once, with the system's reason, whether it stops them at their section's lock file or,
// when that file is there from before, at their first write; nothing is written or removed and
// the program stays in its year.
TEST_F(NowyRokTest, AnUnwritableDataRootIsToldWithItsReason)
{
    rokBazowy(2025);
    Aplikacja::ustawPonowneUruchomienie([](const std::vector<std::string>&) { ADD_FAILURE() << "restart"; });
    const std::string sekcja = "Nie można rozpocząć operacji \"Zmiana roku księgowego\": nie można utworzyć pliku " +
                               SekcjaSieciowa::plikBlokady(NowyRok::SEKCJA) + " (brak uprawnień do pliku lub folderu).";
    struct Przypadek {
        const char* opis;
        bool plikSekcji; // the section's lock file made before
        std::string nowyRok;
        std::string usuniecie;
    };
    const Przypadek przypadki[] = {
        {"without the section's file", false, sekcja, sekcja},
        {"with the section's file", true,
         "Nie można utworzyć danych dla roku 2026: Nie można utworzyć folderu \"" + (korzen / "Tabele").string() +
             "\": brak uprawnień do pliku lub folderu.",
         "Nie udało się usunąć danych roku 2025: folderu " + (korzen / "2025").string() +
             " nie można przenieść (brak uprawnień do pliku lub folderu). Żadne dane nie zostały usunięte.\nZamknij "
             "programy, które mogą używać tych plików, i spróbuj ponownie."},
    };
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    const auto przed = testy::zawartoscFolderu(korzen);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.plikSekcji) testy::zapiszPlik(SekcjaSieciowa::plikBlokady(NowyRok::SEKCJA), "");
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        testy::BezZapisu blokada(korzen);
        if (!blokada.dziala()) GTEST_SKIP() << "this file system cannot lock a folder";
        {
            Zapisujacy rozmowca;
            EXPECT_FALSE(nowyRok(2026, 2025)->utworz());
            EXPECT_EQ(rozmowca.niepowodzenia, std::vector<std::string>{p.nowyRok});
        }
        {
            Zapisujacy rozmowca;
            EXPECT_FALSE(UsunRok::nowe()->usun());
            EXPECT_EQ(rozmowca.niepowodzenia, std::vector<std::string>{p.usuniecie});
        }
        blokada.zwolnij();
        auto po = testy::zawartoscFolderu(korzen);
        po.erase("Sekcja Zmiana roku księgowego.lck");
        EXPECT_EQ(po, przed);
        EXPECT_EQ(Z::pobierz("RokKsiegowy").jakoLiczba(), 2025);
        EXPECT_TRUE(sekcjaWolna());
    }
    Aplikacja::ustawPonowneUruchomienie({});
}

// Each copy, creation and carry-over that fails stops the roll-over with its name, and
// takes the half-made year back; what the new year's maintenance run told before it failed is
// said with it.
TEST_F(NowyRokTest, FailureAtEachStepLeavesNoHalfMadeYear)
{
    struct Przypadek {
        const char* opis;
        bool zBazy;
        std::string zlaKopia;
        std::string zlaTabela;
        std::string uszkodzony; // a base-year file that cannot be read
        bool placeZle;
        bool bilansZly;
        std::string komunikat;
        bool zlaKonserwacja = false; // the new year's maintenance run, after the folder took its name
        std::string uwagaKonserwacji = {}; // told by that run before it fails
    };
    const std::string n = "Nie można utworzyć danych dla roku 2026: ";
    const auto uszkodzona = [&](const std::string& plik) {
        return "Plik bazy danych \"" + (korzen / "2025" / plik).string() +
               "\" jest uszkodzony: plik jest krótszy niż nagłówek";
    };
    const Przypadek przypadki[] = {
        {"logo", true, "Logo.dat", "", "", false, false,
         n + "nie udało się skopiować pliku Logo.dat z roku 2025: brak uprawnień do pliku lub folderu."},
        {"stopka WZ", true, "StopkaWZ.txt", "", "", false, false,
         n + "nie udało się skopiować pliku StopkaWZ.txt z roku 2025: brak uprawnień do pliku lub folderu."},
        {"FIRMA", true, "FIRMA.DBF", "", "", false, false,
         n + "nie udało się skopiować pliku FIRMA.DBF z roku 2025: brak uprawnień do pliku lub folderu."},
        {"FIRMA memo", true, "FIRMA.DBT", "", "", false, false,
         n + "nie udało się skopiować pliku FIRMA.DBT z roku 2025: brak uprawnień do pliku lub folderu."},
        {"EWID", true, "EWID.DBF", "", "", false, false,
         n + "nie udało się skopiować pliku EWID.DBF z roku 2025: brak uprawnień do pliku lub folderu."},
        {"KONTA", true, "KONTA.DBF", "", "", false, false,
         n + "nie udało się skopiować pliku KONTA.DBF z roku 2025: brak uprawnień do pliku lub folderu."},
        {"WSPOLNIK", true, "WSPOLNIK.DBF", "", "", false, false,
         n + "nie udało się skopiować pliku WSPOLNIK.DBF z roku 2025: brak uprawnień do pliku lub folderu."},
        {"WSPOLNIK memo", true, "WSPOLNIK.DBT", "", "", false, false,
         n + "nie udało się skopiować pliku WSPOLNIK.DBT z roku 2025: brak uprawnień do pliku lub folderu."},
        {"rejestry przejazdów", true, "", "", "PRZEJAZEW.DBF", false, false,
         n + "nie udało się otworzyć ewidencji przebiegu pojazdów roku bazowego: " + uszkodzona("PRZEJAZEW.DBF") + "."},
        {"przejazdy", true, "", "", "PRZEJAZ.DBF", false, false,
         n + "nie udało się otworzyć przejazdów roku bazowego: " + uszkodzona("PRZEJAZ.DBF") + "."},
        {"spis z natury", true, "", "", "INWENT.DBF", false, false,
         n + "nie udało się otworzyć spisu z natury roku bazowego: " + uszkodzona("INWENT.DBF") + "."},
        {"bilans otwarcia", true, "", "", "", false, true,
         n + "nie udało się utworzyć bilansu otwarcia środków trwałych z roku 2025."},
        {"płace", true, "", "", "", true, false, n + "nie udało się utworzyć danych płacowych roku 2026."},
        {"tabela pusta", true, "", "DZIENNIK", "", false, false, n + "nie udało się utworzyć tabeli DZIENNIK."},
        {"spis nowego roku", true, "", "INWENT", "", false, false, n + "nie udało się utworzyć tabeli INWENT."},
        {"nowa firma", false, "", "FIRMA", "", false, false, n + "nie udało się utworzyć tabeli FIRMA."},
        {"nowa firma, tabela wspólników", false, "", "WSPOLNIK", "", false, false,
         n + "nie udało się utworzyć tabeli WSPOLNIK."},
        {"konserwacja nowego roku", true, "", "", "", false, false, n + "nie można uaktualnić struktury tabeli.", true},
        {"konserwacja nowej firmy", false, "", "", "", false, false, n + "nie można uaktualnić struktury tabeli.",
         true},
        {"konserwacja, która zgłosiła niepowodzenie", true, "", "", "", false, false,
         n + "nie można uaktualnić struktury tabeli.\nNie udało się uzupełnić danych tabeli KONTA.", true,
         "Nie udało się uzupełnić danych tabeli KONTA."},
    };
    for (const auto& p : przypadki) {
        fs::remove_all(korzen / "2025");
        rokBazowy(2025);
        if (!p.uszkodzony.empty()) zapisz(korzen / "2025" / p.uszkodzony, "to nie jest tabela");
        warstwa->zlaKopia = p.zlaKopia;
        warstwa->zlaTabela = p.zlaTabela;
        warstwa->zlaKonserwacja = p.zlaKonserwacja;
        warstwa->uwagaKonserwacji = p.uwagaKonserwacji;
        Place::ustawWynikUtworzNowyRok(!p.placeZle);
        aktywa::ustawWynikBilansu(!p.bilansZly);
        {
            Zapisujacy rozmowca;
            EXPECT_FALSE(nowyRok(2026, p.zBazy ? std::optional<int>(2025) : std::nullopt)->utworz()) << p.opis;
            EXPECT_EQ(rozmowca.niepowodzenia, std::vector<std::string>{p.komunikat}) << p.opis;
        }
        niczegoNieZostawil(2026, p.opis);
        EXPECT_FALSE(fs::exists(program / "Rdzen" / "JX" / "Ustawienia" / "Opcje.ini")) << p.opis;
        const auto stara = odczytaj(tabela(2025, "FIRMA"), {"M_KAS"});
        ASSERT_EQ(stara.size(), 1u) << p.opis;
        EXPECT_EQ(stara[0][0].jakoTekst(), "NNNNNNNNNNNT") << p.opis;
    }

    // and once nothing fails, the same year is made
    warstwa->zlaKopia.clear();
    warstwa->zlaTabela.clear();
    warstwa->zlaKonserwacja = false;
    warstwa->uwagaKonserwacji.clear();
    Place::ustawWynikUtworzNowyRok(true);
    aktywa::ustawWynikBilansu(true);
    fs::remove_all(korzen / "2025");
    rokBazowy(2025);
    Zapisujacy rozmowca;
    EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
    EXPECT_TRUE(rozmowca.niepowodzenia.empty());
    EXPECT_TRUE(jestTabela(2026, "DZIENNIK"));
}

// Tables kept on the SQL server: the files are brought up to date from the server before
// each copy (the partners' too), and the stock table before its carry-over. The copies go to
// the server with the rest of the year once it is whole (tried on a real server elsewhere).
TEST_F(NowyRokTest, SqlTablesAreBroughtUpToDateAroundTheirCopies)
{
    rokBazowy(2025);
    warstwa->sql = {"FIRMA", "WSPOLNIK", "INWENT"};
    auto menedzer = std::make_shared<testy::NagrywajacyMenedzerSql>(baza);
    Z::ustaw("oSqlManager", ObiektPtr(menedzer));
    Zapisujacy rozmowca;

    EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
    EXPECT_TRUE(rozmowca.niepowodzenia.empty());

    const std::vector<std::string> oczekiwane = {
        "COPYFILE Logo.dat",
        "COPYFILE StopkaWZ.txt",
        "XDLCREATELAZY 2026.nowy/FIRMA FIRMA",
        "oSqlManager:updateDBF(.T.,{FIRMA})",
        "COPYFILE FIRMA.DBF",
        "COPYFILE FIRMA.DBT",
        "COPYFILE EWID.DBF",
        "COPYFILE KONTA.DBF",
        "XDLCREATELAZY 2026.nowy/WSPOLNIK WSPOLNIK",
        "oSqlManager:updateDBF(.T.,{WSPOLNIK})",
        "COPYFILE WSPOLNIK.DBF",
        "COPYFILE WSPOLNIK.DBT",
        "XDLCREATELAZY 2026.nowy/INWENT INWENT",
        "oSqlManager:updateDBF(.T.,{INWENT})",
        "XDLCREATELAZY 2026.nowy/PRZEJAZEW PRZEJAZEW",
    };
    std::vector<std::string> wywolania;
    for (const auto& w : baza.wywolania)
        if (w.rfind("COPYFILE", 0) == 0 || w.rfind("XDLCREATELAZY", 0) == 0 || w.rfind("oSqlManager:update", 0) == 0)
            wywolania.push_back(w);
    EXPECT_EQ(wywolania, oczekiwane);
}

// The copied accounts follow the lump-sum rates that moved between the base year and the
// new one; the base year's accounts stay where they were.
TEST_F(NowyRokTest, CopiedAccountsFollowTheMovedLumpSumRates)
{
    rokBazowy(2025);
    fs::remove(korzen / "2025" / "KONTA.DBF");
    dopiszWiersze(tabela(2025, "KONTA"), "KONTA", {{{"KSIEGA", Wartosc(1)}}, {{"KSIEGA", Wartosc(2)}}, {{"KSIEGA", Wartosc(3)}}});
    fs::create_directories(korzen / "Tabele");
    dopiszWiersze(korzen / "Tabele" / "ROK", "ROK",
                  {{{"ROK_KS", Wartosc(2025)}, {"STAWKAR1", Wartosc(17)}, {"STAWKAR2", Wartosc(8.5)}, {"STAWKAR3", Wartosc(3)}},
                   {{"ROK_KS", Wartosc(2026)}, {"STAWKAR1", Wartosc(8.5)}, {"STAWKAR2", Wartosc(17)}, {"STAWKAR3", Wartosc(3)}}});
    Zapisujacy rozmowca;

    EXPECT_TRUE(nowyRok(2026, 2025)->utworz());

    const auto nowe = odczytaj(tabela(2026, "KONTA"), {"KSIEGA"});
    ASSERT_EQ(nowe.size(), 3u);
    EXPECT_EQ(nowe[0][0].jakoLiczba(), 2);
    EXPECT_EQ(nowe[1][0].jakoLiczba(), 1);
    EXPECT_EQ(nowe[2][0].jakoLiczba(), 3);
    const auto stare = odczytaj(tabela(2025, "KONTA"), {"KSIEGA"});
    ASSERT_EQ(stare.size(), 3u);
    EXPECT_EQ(stare[0][0].jakoLiczba(), 1);
    EXPECT_EQ(stare[1][0].jakoLiczba(), 2);
}

// Partners that cannot be carried (a base table without the partner's PESEL) stop the
// roll-over like any other failed step: no year is left with partners half carried.
TEST_F(NowyRokTest, PartnersThatCannotBeCarriedLeaveNoHalfMadeYear)
{
    rokBazowy(2025);
    fs::remove(tabela(2025, "WSPOLNIK.DBF"));
    fs::remove(tabela(2025, "WSPOLNIK.DBT"));
    TabelaDbf::utworz(tabela(2025, "WSPOLNIK.DBF"), {{"NAZWISKO", 'C', 30, 0}, {"UDZIAL12", 'N', 6, 2}});
    testy::dopiszWiersze(tabela(2025, "WSPOLNIK"), "WSPOLNIK", {{{"NAZWISKO", Wartosc("Kowalski")}}});
    {
        Zapisujacy rozmowca;
        EXPECT_FALSE(nowyRok(2026, 2025)->utworz());
        EXPECT_EQ(rozmowca.niepowodzenia,
                  std::vector<std::string>{
                      "Nie można utworzyć danych dla roku 2026: nie udało się przenieść danych wspólników: Tabela "
                      "WSPOLNIK nie ma pola DATAURODZE."});
    }
    niczegoNieZostawil(2026, "wspólnicy");
}

// A transfer that the SQL manager reports failed stops the roll-over like a failed copy.
TEST_F(NowyRokTest, FailedSqlTransferLeavesNoHalfMadeYear)
{
    // Answers false to one call, nothing to the others.
    class Menedzer : public testy::NagrywajacyMenedzerSql {
    public:
        Menedzer(testy::NagrywajacaBaza& b, std::string zle) : NagrywajacyMenedzerSql(b), zle_(std::move(zle)) {}
        Wartosc wyslij(std::string_view metoda, Argumenty a) override
        {
            const Wartosc w = NagrywajacyMenedzerSql::wyslij(metoda, a);
            if (a.size() > 1 && a[1].jestTablica() &&
                std::string(metoda) + " " + (*a[1].tablica())[0].jakoTekst() == zle_)
                return false;
            return w;
        }

    private:
        std::string zle_;
    };
    struct Przypadek {
        const char* wywolanie;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"updateDBF FIRMA", "nie udało się pobrać tabeli FIRMA z serwera SQL"},
        {"updateDBF WSPOLNIK", "nie udało się pobrać tabeli WSPOLNIK z serwera SQL"},
        {"updateDBF INWENT", "nie udało się pobrać tabeli INWENT z serwera SQL"},
    };
    rokBazowy(2025);
    warstwa->sql = {"FIRMA", "WSPOLNIK", "INWENT"};
    for (const auto& p : przypadki) {
        Z::ustaw("oSqlManager", ObiektPtr(std::make_shared<Menedzer>(baza, p.wywolanie)));
        {
            Zapisujacy rozmowca;
            EXPECT_FALSE(nowyRok(2026, 2025)->utworz()) << p.wywolanie;
            EXPECT_EQ(rozmowca.niepowodzenia,
                      std::vector<std::string>{"Nie można utworzyć danych dla roku 2026: " + std::string(p.komunikat) + "."});
        }
        niczegoNieZostawil(2026, p.wywolanie);
    }
}

// While the year is being built no folder of that year exists: a roll-over killed at any of
// its copies and creations leaves no year that the program would open as a real one. The
// folder it builds in has a name that no year list takes.
TEST_F(NowyRokTest, YearFolderAppearsOnlyWhenItsDataIsWhole)
{
    for (std::optional<int> bazowy : {std::optional<int>(2025), std::optional<int>()}) {
        SCOPED_TRACE(bazowy.value_or(0));
        fs::remove_all(korzen / "2025");
        fs::remove_all(korzen / "2026");
        rokBazowy(2025);
        Z::ustaw("RokKsiegowy", 2025);
        Z::ustaw("MiesiacKsiegowy", 7);
        Z::ustaw("KatalogDanych", folder(2025));
        std::vector<std::string> widoczny;
        int wywolan = 0;
        warstwa->podgladaj = [&](const std::string& wywolanie) {
            ++wywolan;
            const auto lata = podstawy::DaneRoczne::dostepneLata();
            if (fs::exists(korzen / "2026") || std::find(lata.begin(), lata.end(), 2026) != lata.end())
                widoczny.push_back(wywolanie);
            EXPECT_EQ(lata, std::vector<int>{2025}) << wywolanie;
        };
        Zapisujacy rozmowca;
        EXPECT_TRUE(nowyRok(2026, bazowy)->utworz());
        warstwa->podgladaj = {};
        EXPECT_GT(wywolan, 10);
        EXPECT_EQ(widoczny, std::vector<std::string>{});
        EXPECT_TRUE(jestTabela(2026, "DZIENNIK"));
        EXPECT_FALSE(fs::exists(sciezkaZ(NowyRok::folderTworzony(korzen.string() + "/", 2026))));
    }
}

// A roll-over killed half-way leaves its folder under a name that is no year: the program
// does not list it, and the next roll-over of that year starts afresh without its files.
TEST_F(NowyRokTest, FolderOfAKilledRollOverIsNoYearAndGoesAtTheNextOne)
{
    rokBazowy(2025);
    const fs::path pozostaly = sciezkaZ(NowyRok::folderTworzony(korzen.string() + "/", 2026));
    zapisz(pozostaly / "FIRMA.DBF", "przerwany zapis");
    zapisz(pozostaly / "OBCY.TXT", "x");
    EXPECT_EQ(podstawy::DaneRoczne::dostepneLata(), std::vector<int>{2025});
    EXPECT_FALSE(podstawy::DaneRoczne::istnieje(2026));

    Zapisujacy rozmowca;
    EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
    EXPECT_TRUE(rozmowca.niepowodzenia.empty());
    EXPECT_FALSE(fs::exists(pozostaly));
    EXPECT_FALSE(fs::exists(korzen / "2026" / "OBCY.TXT"));
    ASSERT_EQ(odczytaj(tabela(2026, "FIRMA"), {"NAZWASKR"}).size(), 1u);
    EXPECT_EQ(podstawy::DaneRoczne::dostepneLata(), (std::vector<int>{2025, 2026}));
}

// What a killed roll-over left in the name it builds in may be a link, or hold one: the link goes as
// a name and the folder it leads to, outside the data root, keeps every file.
TEST_F(NowyRokTest, ALinkLeftWhereTheYearIsBuiltGoesWithoutTouchingWhatItLeadsTo)
{
    rokBazowy(2025);
    fs::path pozostaly = sciezkaZ(NowyRok::folderTworzony(korzen.string() + "/", 2026));
    if (!pozostaly.has_filename()) pozostaly = pozostaly.parent_path(); // the folder's own name, a link planted on it
    const fs::path obcy = program / "Obcy";
    for (const bool wSrodku : {false, true}) {
        SCOPED_TRACE(wSrodku ? "a link inside the folder left" : "the folder left a link");
        fs::remove_all(korzen / "2026");
        fs::remove_all(obcy);
        zapisz(obcy / "FIRMA.DBF", "cudza firma");
        zapisz(obcy / "Pod" / "WAZNY.TXT", "ważny");
        const auto przed = testy::zawartoscFolderu(obcy);
        if (wSrodku) {
            zapisz(pozostaly / "FIRMA.DBF", "przerwany zapis");
            fs::create_directory_symlink(obcy, pozostaly / "Pod");
            fs::create_symlink(obcy / "FIRMA.DBF", pozostaly / "WSPOLNIK.DBF");
        } else {
            fs::create_directory_symlink(obcy, pozostaly);
        }
        Zapisujacy rozmowca;
        EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
        EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
        EXPECT_EQ(testy::zawartoscFolderu(obcy), przed) << "nothing outside the data root changes";
        EXPECT_FALSE(fs::exists(fs::symlink_status(pozostaly)));
        EXPECT_FALSE(fs::is_symlink(korzen / "2026"));
        ASSERT_EQ(odczytaj(tabela(2026, "FIRMA"), {"NAZWASKR"}).size(), 1u);
        PULAZBIOROW().zamknijWszystkie();
    }
}

// The base year's tables are settled before their copy: a record a killed writer tore goes into
// the new year whole, as the base year's own open shows it; a count of appended rows that waits in
// a table's journal while another program keeps the count lock stops the roll-over, naming the
// table, and leaves no year; once the lock is free the new year has every row.
TEST_F(NowyRokTest, TablesAreSettledBeforeTheirCopyOrTheRollOverStopsNamingThem)
{
    rokBazowy(2025);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    testy::zabijPiszacego(plikTabeli(tabela(2025, "EWID.DBF")), 2, [](ObszarRoboczy& o) {
        o.ustawPole("NR_EWID", Wartosc(9));
        o.ustawPole("OPIS", Wartosc("Magazyn centralny po przebudowie"));
        o.ustawPole("DOMYSLNA", Wartosc(false));
    });
    const fs::path konta = plikTabeli(tabela(2025, "KONTA.DBF"));
    {
        testy::InnyProces blokujacy([&] { return testy::zajmijBlokadeLiczby(konta); });
        ASSERT_TRUE(blokujacy.zajal());
        testy::dopiszZCzekajacaLiczba(konta, 1, false);
        Zapisujacy rozmowca;
        EXPECT_FALSE(nowyRok(2026, 2025)->utworz());
        ASSERT_EQ(rozmowca.niepowodzenia.size(), 1u);
        EXPECT_NE(rozmowca.niepowodzenia[0].find("nie udało się skopiować tabeli KONTA z roku 2025"), std::string::npos)
            << rozmowca.niepowodzenia[0];
        PULAZBIOROW().zamknijWszystkie();
        TabelaDbf::zamknijNieuzywane();
        niczegoNieZostawil(2026, "a count waiting");
    }
    Zapisujacy rozmowca;
    EXPECT_TRUE(nowyRok(2026, 2025)->utworz());
    EXPECT_TRUE(rozmowca.niepowodzenia.empty()) << rozmowca.niepowodzenia.front();
    EXPECT_EQ(odczytaj(tabela(2026, "EWID"), {"NR_EWID", "OPIS", "DOMYSLNA"}),
              odczytaj(tabela(2025, "EWID"), {"NR_EWID", "OPIS", "DOMYSLNA"}));
    EXPECT_EQ(odczytaj(tabela(2026, "KONTA"), {"KSIEGA"}).size(), 3u);
}

} // namespace testy_nowy_rok
