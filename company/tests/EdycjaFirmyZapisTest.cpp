// The company editor over a small data root: load, change detection, validation, save and
// its consequences, the quick start and the register fill against a local server.

#include "EdycjaFirmy.h"
#include "EdycjaStawekRyczaltu.h"
#include "FirmaTestowa.h"

#include "Firma.h"
#include "GrupaZakladek.h"
#include "InneStanowisko.h"
#include "Kartoteki.h"
#include "Katalog.h"
#include "LayoutManager.h"
#include "PolaIdentyfikatorow.h"
#include "PoleKontaBankowego.h"
#include "PoleZaznaczenia.h"
#include "PomocTabel.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SerwerTestowy.h"
#include "SkryptowanyRozmowca.h"
#include "SztucznyBIR.h"
#include "SzybkiStartTestowy.h"
#include "Tekst.h"
#include "Uklad.h"
#include "Ustawienia.h"
#include "ZbiorObszaru.h"
#include "ZbiorWPamieci.h"
#include "Zbiory.h"
#include "ZmianaFormyOpodatkowania.h"
#include "ZmiennePubliczne.h"
#include "years/MikroRachunek.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace testy_edycja_firmy_zapis {

using namespace jx;
using namespace testy_firmy;
using testy::InneStanowisko;

// A row of every kind loads into a form that SaZmiany finds unchanged; the year roll-over's
// month strings and a stored currency count as unchanged too.
TEST(EdycjaFirmyZapis, LoadedRowOfEveryKindIsUnchanged)
{
    struct Przypadek {
        const char* opis;
        int rok;
        Wiersz zmiany;
    };
    const Przypadek przypadki[] = {
        {"osoba fizyczna z księgą", 2025, {}},
        {"spółka z o.o.",
         2025,
         {{"FORMA_PRAW", Wartosc("P")}, {"RODZ_PODM", Wartosc("O")}, {"KRS", Wartosc("0000012345")}}},
        {"VAT co miesiąc i metoda kasowa",
         2025,
         {{"WVAT", Wartosc(true)},
          {"WVAT12", Wartosc("NNNNTTTTTTTT")},
          {"KONTO_VAT", Wartosc("11109010140000071219812874")},
          {"VAT_KW1", Wartosc(true)},
          {"VAT_KW3", Wartosc(true)},
          {"M_KAS", Wartosc("TTTTTTFFFFFF")},
          {"M_KASR", Wartosc("FFTTTTFFFFFF")},
          {"M_KASS", Wartosc(true)},
          {"SME", Wartosc(true)}}},
        {"ryczałt kwartalny z kasowym PIT",
         2025,
         {{"RYCZALT", Wartosc(true)},
          {"RYCZ_KW1", Wartosc(true)},
          {"RYCZ_KW4", Wartosc(true)},
          {"KAS_PIT", Wartosc(true)}}},
        {"karta podatkowa", 2025, {{"KARTA_POD", Wartosc(true)}}},
        {"bez formy, zawieszona, poza VAT",
         2025,
         {{"BEZ_F_OPD", Wartosc(true)}, {"ZAWIESZONA", Wartosc("NNNNTTTTTTTT")}, {"REJ_NVAT", Wartosc(true)}}},
        {"po zmianie roku",
         2025,
         {{"ZAWIESZONA", Wartosc("            ")},
          {"M_KAS", Wartosc("NNNNNNNNNNNN")},
          {"M_KASR", Wartosc("NNNNNNNNNNNN")},
          {"WVAT12", Wartosc("")}}},
        {"po zmianie roku z grudniem",
         2025,
         {{"WVAT", Wartosc(true)}, {"M_KAS", Wartosc("TTTTTTTTTTTT")}, {"ZAWIESZONA", Wartosc("TTTTTTTTTTTT")}}},
        // The first start and the roll-over keep the micro-account only where it differs
        // from the one derived from the NIP: a blank column shows the derived number.
        {"mikrorachunek pochodny, niezapisany", 2025, {{"MIKRO_R", Wartosc("")}}},
        {"konto w euro", 2025, {{"WALUTA", Wartosc("EUR")}}},
        {"konto bez waluty", 2025, {{"WALUTA", Wartosc("")}}},
        {"dane adresowe i zwolnienie",
         2025,
         {{"STATUS_POD", Wartosc("L")},
          {"PODZWO_T", Wartosc(2)},
          {"PODZWO_F", Wartosc("art. 113 ust. 1")},
          {"DATA_R_DZ", Wartosc(Data(2019, 4, 1))},
          {"EMAIL", Wartosc("biuro@piekarnia.pl")},
          {"ADRES_KOR", Wartosc("skr. poczt. 12")},
          {"NIP_KOD", Wartosc("PL")},
          {"TELEFON", Wartosc("22 123 45 67")}}},
        {"rok 2016 z VAT-UE", 2016, {{"WVAT", Wartosc(true)}, {"VAT_UE_KW2", Wartosc(true)}}},
        {"rok 2022 z powrotem na skalę",
         2022,
         {{"RYCZALT", Wartosc(true)},
          {"PNS2022", Wartosc(true)},
          {"RYCZ_KW1", Wartosc(true)},
          {"RYCZ_KW2", Wartosc(true)}}},
        {"rok 2023 z najmem prywatnym", 2023, {{"RYCZALT_N", Wartosc(true)}, {"RYCZ_KW2", Wartosc(true)}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane(p.rok);
        dane.firma(z(osobaFizyczna(), p.zmiany));
        testy::SkryptowanyRozmowca rozmowca;
        Otwarty e;
        ASSERT_TRUE(e.e);
        EXPECT_FALSE(e->SaZmiany());
        EXPECT_EQ(e.tekst(1), "Piekarnia");
        EXPECT_EQ(e.tekst(21), podstawy::MikroRachunek::generuj(kNip));
        if (p.zmiany.count("FORMA_PRAW")) {
            // The entity kind shows for a company of legal form "P".
            EXPECT_TRUE(e.widoczne(27));
            EXPECT_EQ(e.tekst(27), "O");
            EXPECT_TRUE(e.pole(127)->isEnabled());
            EXPECT_EQ(e->przyciskWlasciciela(), nullptr);
        } else {
            EXPECT_FALSE(e.widoczne(27));
            ASSERT_NE(e->przyciskWlasciciela(), nullptr);
        }
        if (p.zmiany.count("WALUTA")) {
            EXPECT_EQ(e->Pole.jako<PoleKontaBankowego>(19)->cWaluta,
                      p.zmiany.at("WALUTA").jakoTekst().empty() ? "PLN" : "EUR");
        }
        // A change the user makes is seen; blanks around a name are not a change.
        e.ustaw(1, Wartosc("  Piekarnia "));
        EXPECT_FALSE(e->SaZmiany());
        e.ustaw(1, Wartosc("PIEKARNIA"));
        EXPECT_TRUE(e->SaZmiany());
        // Another micro-account typed in is a change, whether or not one was stored.
        e.ustaw(1, Wartosc("Piekarnia"));
        e.ustaw(21, Wartosc("12345678901234567890123456"));
        EXPECT_TRUE(e->SaZmiany());
    }
}

TEST(EdycjaFirmyZapis, EmptyInvoiceFormatGetsItsDefaultOnce)
{
    struct Przypadek {
        double typ;
        std::string format;
    };
    for (const auto& p : {Przypadek{0, "    NNNNN/RRRR/CCCCCCCCC"}, Przypadek{1, " NNNNN/MM/RRRR/CCCCCCCCC"}}) {
        DaneFirmy dane;
        dane.firma(z(osobaFizyczna(), {{"FORMAT_FA", Wartosc("")}, {"TYP_NUMER", Wartosc(p.typ)}}));
        {
            Otwarty e;
            EXPECT_FALSE(e->SaZmiany());
        }
        EXPECT_EQ(dane.tekst("FORMAT_FA"), p.format + "      ");
    }
    // A new company loads nothing, so its format stays empty until the first opening.
    DaneFirmy dane;
    dane.firma(z(osobaFizyczna(), {{"FORMAT_FA", Wartosc("")}}));
    testy::pominSzybkiStart();
    Otwarty e(0);
    EXPECT_EQ(e.tekst(1), "");
    e.zamknij();
    EXPECT_EQ(ALLTRIM(dane.tekst("FORMAT_FA")), "");
}

// The invoice format is filled under the row's lock: a lock held elsewhere leaves it empty
// without a word and the form loads all the same; a fill that got the lock lets it go.
TEST(EdycjaFirmyZapis, InvoiceFormatWaitsForTheRowLockAndReleasesIt)
{
    DaneFirmy dane;
    dane.firma(z(osobaFizyczna(), {{"FORMAT_FA", Wartosc("")}}));
    const auto plik = dane.korzen.korzen / "2025" / "FIRMA.DBF";
    testy::SkryptowanyRozmowca rozmowca;
    {
        InneStanowisko inne(plik);
        ASSERT_TRUE(inne.zablokowal());
        Otwarty e;
        EXPECT_EQ(e.tekst(1), "Piekarnia");
        EXPECT_EQ(ALLTRIM(dane.tekst("FORMAT_FA")), "");
    }
    Otwarty e;
    EXPECT_EQ(dane.tekst("FORMAT_FA"), "    NNNNN/RRRR/CCCCCCCCC      ");
    // The write ends with the action, once the window waits for the user: the row's lock then goes.
    bool wolny = false;
    for (int proba = 0; proba < 100 && !wolny; ++proba) {
        QEventLoop petla;
        QTimer::singleShot(20, &petla, &QEventLoop::quit);
        petla.exec();
        wolny = InneStanowisko(plik, 1, InneStanowisko::Blokady::TylkoSprawdza).zablokowal();
    }
    EXPECT_TRUE(wolny);
}

// A numbering kind another program damaged: "Dane firmy" opens all the same, names the field
// once, makes no invoice format from it (the format stays blank, the damaged bytes as they are)
// and leaves the company row free for another workstation.
TEST(EdycjaFirmyZapis, ADamagedNumberingKindOpensTheEditorAndLeavesTheRowFree)
{
    for (const std::string& zly : {std::string("x"), std::string("\xff", 1)}) {
        SCOPED_TRACE(zly);
        DaneFirmy dane;
        dane.firma(z(osobaFizyczna(), {{"FORMAT_FA", Wartosc("")}}));
        PULAZBIOROW().zamknijWszystkie();
        const auto plik = dane.korzen.korzen / "2025" / "FIRMA.DBF";
        testy::zepsujPole(plik, 1, "TYP_NUMER", zly);
        std::string odmowa;
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("FIRMA"));
            odmowa = odmowaPolaLiczbowego(biezacyObszar(), "TYP_NUMER");
        }
        ASSERT_NE(odmowa.find("pole „TYP_NUMER”, wiersz 1"), std::string::npos) << odmowa;
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia(odmowa +
                                      ". Wpisz właściwe wartości i zapisz; do tego czasu nie liczy się z nich żadnej kwoty.");
        {
            Otwarty e;
            ASSERT_TRUE(e.e);
            QApplication::processEvents();
            EXPECT_EQ(e.tekst(1), "Piekarnia");
            EXPECT_TRUE(InneStanowisko(plik, 1, InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
        }
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        EXPECT_EQ(ALLTRIM(dane.tekst("FORMAT_FA")), "");
        EXPECT_TRUE(dane.kolumna("FIRMA", "TYP_NUMER").jestUszkodzona());
        EXPECT_TRUE(InneStanowisko(plik, 1, InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
    }
}

TEST(EdycjaFirmyZapis, EditSaveAndReloadGivesTheEdits)
{
    DaneFirmy dane;
    dane.firma(osobaFizyczna());
    Sasiedzi sasiedzi;
    {
        testy::SkryptowanyRozmowca rozmowca;
        Otwarty e;
        e.ustaw(1, Wartosc("Piekarnia Nowa"));
        e.ustaw(2, Wartosc("Piekarnia Nowa spółka jawna"));
        e->Pole.jako<PoleNIPu>(3)->ustawDana(Wartosc(kNip), Wartosc("PL"));
        e.ustaw(23, Wartosc("P"));
        e->zmianaFormyPrawnej();
        e.ustaw(27, Wartosc("J"));
        e.ustaw(127, Wartosc("0000099999"));
        e.kliknij(6);
        e.kliknij(224);
        e.miesiace(225)->ustawMiesiac(1, false);
        e.kliknij(154);
        e.miesiace(155)->ustawMiesiac(2, false);
        e.kliknij(31);
        e.kliknij(227);
        e->Pole.jako<PoleKontaBankowego>(19)->ustawKonto("PL27114020040000300201355387", "EUR");
        e.ustaw(20, Wartosc("61109010140000071219812874"));
        e.ustaw(29, Wartosc(Data(2024, 3, 1)));
        e.ustaw(187, Wartosc(3));
        e.ustaw(233, Wartosc("U"));
        e.ustaw(176, Wartosc("art. 113 ust. 1 i 9"));
        e.ustaw(12, Wartosc("Krótka"));
        e.ustaw(205, Wartosc("skr. poczt. 7"));
        EXPECT_TRUE(e->SaZmiany());
        EXPECT_TRUE(e->zapisz());
    }
    EXPECT_EQ(sasiedzi.informacjiBiura, 1);
    // The main window's title follows the saved name.
    EXPECT_EQ(sasiedzi.glowne->odswiezenia, std::vector<std::string>{"Piekarnia Nowa spółka jawna"});
    ASSERT_EQ(sasiedzi.konta.size(), 1u);
    EXPECT_EQ(sasiedzi.konta[0].first, "PL61109010140000071219812874");
    EXPECT_EQ(sasiedzi.konta[0].second, "PL27114020040000300201355387");
    // The company object was reloaded from the saved row.
    EXPECT_EQ(firma()->nazwaSkrocona(), "Piekarnia Nowa");
    EXPECT_EQ(firma()->formaPrawna(), "P");

    const std::pair<const char*, std::string> zapisane[] = {
        {"WVAT12", "NTTTTTTTTTTT"}, {"M_KAS", "TFTTTTTTTTTT"},
        {"M_KASR", "FFFFFFFFFFFF"}, {"ZAWIESZONA", "NNNNTTTTTTTT"},
        {"WALUTA", "EUR"},          {"NIP_KOD", "PL"},
        {"FORMA_PRAW", "P"},        {"RODZ_PODM", "J"},
        {"STATUS_POD", "U"},
    };
    for (const auto& [kolumna, wartosc] : zapisane)
        EXPECT_EQ(dane.tekst(kolumna), wartosc) << kolumna;
    EXPECT_EQ(dane.kolumna("FIRMA", "PODZWO_T").jakoLiczba(), 2);
    EXPECT_EQ(dane.kolumna("FIRMA", "DATA_R_DZ").jakoData(), Data(2024, 3, 1));
    EXPECT_TRUE(dane.kolumna("FIRMA", "VAT_KW1").jakoLogiczna());
    EXPECT_FALSE(dane.kolumna("FIRMA", "SME").jakoLogiczna());
    EXPECT_EQ(dane.wierszy("FIRMA"), 1);

    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e;
    EXPECT_FALSE(e->SaZmiany());
    EXPECT_EQ(e.tekst(1), "Piekarnia Nowa");
    EXPECT_EQ(e->Pole.jako<PoleNIPu>(3)->pobierzKod(), "PL");
    EXPECT_EQ(e.tekst(27), "J");
    EXPECT_TRUE(e.widoczne(27));
    EXPECT_TRUE(e.zaznaczone(6));
    EXPECT_TRUE(e.zaznaczone(224));
    EXPECT_FALSE(e.miesiace(225)->miesiac(1));
    EXPECT_TRUE(e.miesiace(225)->miesiac(2));
    EXPECT_TRUE(e.zaznaczone(227));
    EXPECT_TRUE(e.widoczne(228));
    EXPECT_EQ(e.pole(187)->pobierzDana().jakoLiczba(), 3);
    EXPECT_EQ(e.tekst(176), "art. 113 ust. 1 i 9");
    EXPECT_EQ(e->Pole.jako<PoleKontaBankowego>(19)->cWaluta, "EUR");
}

// A NIP typed in any form ("PL", blanks and dashes of any kind) is one number: stored in its one
// form, with the micro-account derived from it as for the plain digits.
TEST(EdycjaFirmyZapis, ANipInEveryFormIsStoredAsItsDigitsWithItsMicroAccount)
{
    const std::string mikro = podstawy::MikroRachunek::generuj("7740001454");
    ASSERT_EQ(mikro.size(), 26u);
    for (const char* nip : {"7740001454", "PL7740001454", "PL 774-000-14-54", "pl 7740001454",
                            "PL\u00a0774\u2013000\u202f14\u201454", "774\u2212000\u200914 54"}) {
        SCOPED_TRACE(nip);
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        Sasiedzi sasiedzi;
        {
            testy::SkryptowanyRozmowca rozmowca;
            Otwarty e;
            e.ustaw(3, Wartosc(nip));
            e.ustaw(21, Wartosc(std::string()));
            e->zmianaNIPu();
            EXPECT_EQ(e.tekst(21), mikro);
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_EQ(ALLTRIM(dane.tekst("NIP")), "7740001454");
        EXPECT_EQ(ALLTRIM(dane.tekst("MIKRO_R")), mikro);
    }
}

// Each validation message for its bad input, in the order of the checks.
TEST(EdycjaFirmyZapis, ValidationTellsTheFirstMissingOrWrongField)
{
    using K = RodzajKomunikatu;
    struct Komunikat {
        K rodzaj;
        std::string tekst;
        bool tak;
    };
    struct Przypadek {
        const char* opis;
        std::map<int, std::string> wartosci;
        std::vector<Komunikat> komunikaty;
        bool wynik;
        int pole; // the field that failed: reported or focused; 0 when none
    };
    const Komunikat bladNazwy{K::Niepowodzenie, EdycjaFirmy::BRAK_NAZWY_SKROCONEJ, false};
    const Przypadek przypadki[] = {
        {"bez nazwy skróconej", {{1, ""}, {2, ""}, {4, ""}}, {bladNazwy}, false, 1},
        {"bez nazwy pełnej", {{2, ""}, {3, ""}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NAZWY_PELNEJ, false}}, false, 2},
        {"bez NIP", {{3, ""}, {4, ""}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"bez REGON, nie", {{4, ""}}, {{K::Pytanie, EdycjaFirmy::PYTANIE_O_REGON, false}}, false, 4},
        {"bez REGON i urzędu, tak i nie",
         {{4, ""}, {5, ""}},
         {{K::Pytanie, EdycjaFirmy::PYTANIE_O_REGON, true}, {K::Pytanie, EdycjaFirmy::PYTANIE_O_URZAD, false}},
         false,
         5},
        {"bez REGON i urzędu, tak i tak",
         {{4, ""}, {5, ""}},
         {{K::Pytanie, EdycjaFirmy::PYTANIE_O_REGON, true}, {K::Pytanie, EdycjaFirmy::PYTANIE_O_URZAD, true}},
         true,
         0},
        {"zły REGON bez pytania",
         {{4, "123456789"}, {5, ""}},
         {{K::Niepowodzenie, PoleREGONu::TEKST_NIEPRAWIDLOWEGO, false}},
         false,
         4},
        {"REGON czternastocyfrowy", {{4, "12345678512347"}}, {}, true, 0},
        {"zła cyfra kontrolna NIP",
         {{3, "526-104-08-29"}, {4, ""}},
         {{K::Niepowodzenie, PoleNIPu::TEKST_NIEPRAWIDLOWEGO, false}},
         false,
         3},
        {"NIP z prefiksem PL", {{3, "PL5261040828"}}, {}, true, 0},
        {"NIP z prefiksem pl", {{3, "pl 526-104-08-28"}}, {}, true, 0},
        {"zła cyfra kontrolna z prefiksem PL",
         {{3, "PL5261040829"}},
         {{K::Niepowodzenie, PoleNIPu::TEKST_NIEPRAWIDLOWEGO, false}},
         false,
         3},
        // The company's own number is a Polish one: a foreign-looking text and the placeholders
        // a check digit cannot catch are no company's NIP.
        {"tekst zaczynający się literą",
         {{3, "DE123456789"}},
         {{K::Niepowodzenie, PoleNIPu::TEKST_NIEPRAWIDLOWEGO, false}},
         false,
         3},
        {"same zera", {{3, "0000000000"}}, {{K::Niepowodzenie, PoleNIPu::TEKST_NIEPRAWIDLOWEGO, false}}, false, 3},
        {"dziesięć jedynek z kreskami",
         {{3, "111-111-11-11"}},
         {{K::Niepowodzenie, PoleNIPu::TEKST_NIEPRAWIDLOWEGO, false}},
         false,
         3},
        {"NIP z prefiksem, spacjami i kreskami", {{3, "PL 774-000-14-54"}}, {}, true, 0},
        {"NIP z twardymi spacjami i półpauzami", {{3, "PL\u00a0774\u2013000\u202f14\u201454"}}, {}, true, 0},
        // Separators and the prefix alone hold no number: the NIP is missing.
        {"sama kreska", {{3, "-"}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"sam prefiks", {{3, "PL"}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"prefiks i kreska", {{3, "PL-"}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"kreska w spacjach", {{3, " - "}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"mały prefiks", {{3, "pl"}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"dwie kreski", {{3, "--"}}, {{K::Niepowodzenie, EdycjaFirmy::BRAK_NIP, false}}, false, 3},
        {"wszystko wypełnione", {}, {}, true, 0},
    };
    DaneFirmy dane;
    dane.firma(osobaFizyczna());
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Otwarty e;
        e->UstawZakladke(EdycjaFirmy::ZAKLADKA_2);
        for (const auto& [n, w] : p.wartosci)
            e.ustaw(n, Wartosc(w));
        testy::SkryptowanyRozmowca rozmowca;
        for (const auto& k : p.komunikaty)
            rozmowca.oczekuj(k.rodzaj, k.tekst, k.tak);
        EXPECT_EQ(e->PolaWypelnione(), p.wynik);
        if (p.pole >= 1 && p.pole <= 3) {
            EXPECT_EQ(e->ostatnieNieprawidlowePole(), p.pole);
        }
        if (p.pole == 4 || p.pole == 5) {
            EXPECT_EQ(e->oGrupaZakladek->aktywna(), 1);
            EXPECT_EQ(e->ostatnieNieprawidlowePole(), 0);
        }
    }
}

// A new company's first save appends the row and writes the lump sum directly, with no
// question about a change of the form of taxation.
TEST(EdycjaFirmyZapis, NewCompanyFirstSaveAppendsTheRow)
{
    DaneFirmy dane;
    Sasiedzi sasiedzi;
    testy::pominSzybkiStart();
    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e(0);
    e.ustaw(1, Wartosc("Nowa"));
    e.ustaw(2, Wartosc("Nowa Firma"));
    e.ustaw(3, Wartosc(kNip));
    e.ustaw(4, Wartosc("123456785"));
    e.ustaw(5, Wartosc(kUrzad));
    e.kliknij(7);
    EXPECT_TRUE(e->zapisz());
    EXPECT_EQ(dane.wierszy("FIRMA"), 1);
    EXPECT_TRUE(dane.kolumna("FIRMA", "RYCZALT").jakoLogiczna());
    EXPECT_EQ(dane.tekst("KRAJ"), "Polska" + std::string(34, ' '));
    EXPECT_EQ(dane.tekst("M_KAS"), "FFFFFFFFFFFF");
    EXPECT_EQ(dane.tekst("WVAT12"), std::string(12, ' '));
    EXPECT_EQ(sasiedzi.informacjiBiura, 1);
}

// A record lock held by another workstation: nothing is written, the user is told, the
// editor stays open with the edits; once the lock is gone the same save succeeds and
// writes the year's row rather than a second one.
TEST(EdycjaFirmyZapis, RefusedLockWritesNothingAndKeepsTheEdits)
{
    for (std::optional<long> rekord : {std::optional<long>(), std::optional<long>(-2)}) {
        SCOPED_TRACE(rekord ? "nowy rok" : "edycja");
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        Sasiedzi sasiedzi;
        const auto plik = dane.korzen.korzen / "2025" / "FIRMA.DBF";
        InneStanowisko inne(plik);
        ASSERT_TRUE(inne.zablokowal());
        {
            Otwarty e(rekord);
            e.ustaw(1, Wartosc("Piekarnia Nowa"));
            {
                testy::SkryptowanyRozmowca rozmowca;
                rozmowca.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
                EXPECT_FALSE(e->zapisz());
            }
            EXPECT_TRUE(e.e);
            EXPECT_EQ(e.tekst(1), "Piekarnia Nowa");
            EXPECT_EQ(ALLTRIM(dane.tekst("NAZWASKR")), "Piekarnia");
            EXPECT_EQ(sasiedzi.konta.size(), 0u);

            inne.zakoncz();
            testy::SkryptowanyRozmowca rozmowca;
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_EQ(ALLTRIM(dane.tekst("NAZWASKR")), "Piekarnia Nowa");
        EXPECT_EQ(dane.wierszy("FIRMA"), 1);
    }
}

// The user refuses the switch of the form of taxation: every box of the form of taxation
// goes back to the stored form, so the row never holds two forms; the rest is saved.
TEST(EdycjaFirmyZapis, RefusedChangeOfTaxationKeepsTheStoredForm)
{
    struct Przypadek {
        const char* opis;
        Wiersz zapisany;
        int klikniety;
        bool zgoda;
        bool ryczalt, karta, bez;
    };
    const Wiersz ryczaltowy{{"RYCZALT", Wartosc(true)}, {"RYCZ_KW2", Wartosc(true)}};
    const Przypadek przypadki[] = {
        {"ryczałt na kartę, odmowa", ryczaltowy, 24, false, true, false, false},
        {"ryczałt na kartę, zgoda", ryczaltowy, 24, true, false, true, false},
        {"karta na ryczałt, odmowa", {{"KARTA_POD", Wartosc(true)}}, 7, false, false, true, false},
        {"księga na ryczałt, odmowa", {}, 7, false, false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        dane.firma(z(osobaFizyczna(), p.zapisany));
        testy::SkryptowanyRozmowca rozmowca;
        Otwarty e;
        e.kliknij(p.klikniety);
        e.ustaw(1, Wartosc("Piekarnia Nowa"));
        rozmowca.oczekujPytania(ZmianaFormyOpodatkowania::pytanie(p.klikniety == 7, false, false), p.zgoda);
        EXPECT_TRUE(e->zapisz());
        EXPECT_EQ(dane.kolumna("FIRMA", "RYCZALT").jakoLogiczna(), p.ryczalt);
        EXPECT_EQ(dane.kolumna("FIRMA", "KARTA_POD").jakoLogiczna(), p.karta);
        EXPECT_EQ(dane.kolumna("FIRMA", "BEZ_F_OPD").jakoLogiczna(), p.bez);
        if (!p.zgoda) {
            EXPECT_EQ(dane.kolumna("FIRMA", "RYCZ_KW2").jakoLogiczna(), p.zapisany.count("RYCZ_KW2") == 1);
        }
        EXPECT_EQ(ALLTRIM(dane.tekst("NAZWASKR")), "Piekarnia Nowa");
    }
}

// The lump-sum rates editor as the user meets it after saving: what it showed, confirmed at once
// or (with zmien) after the first rate was changed to 9 %.
class EdytorStawek {
public:
    explicit EdytorStawek(bool zmien = false)
    {
        QObject::connect(&zegar_, &QTimer::timeout, [this, zmien] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* e = dynamic_cast<EdycjaStawekRyczaltu*>(w);
                if (e == nullptr || !e->isVisible() || e->Przycisk.empty() || e == ostatni_) continue;
                ostatni_ = e;
                ++pokazany;
                tytul = e->title();
                pokazane = e->Typ;
                if (zmien && !e->Typ.empty()) e->Typ.front().wartosc = 9;
                e->Przycisk[0]->nacisnij();
            }
        });
        zegar_.start(5);
    }
    int pokazany = 0;
    std::string tytul;
    std::vector<EdycjaStawekRyczaltu::Kolumna> pokazane;

private:
    QTimer zegar_;
    QWidget* ostatni_ = nullptr;
};

// A company that becomes a lump-sum one, new at "Nowa firma" or by a change of the form, is
// shown its year's rates to confirm: a year row made with the tax scale alone shows and stores
// the built-in ones, a row with rates of the company's own shows those, and what the user
// changes there is what the year keeps. A company that stays on the tax book is not asked.
TEST(EdycjaFirmyZapis, BecomingALumpSumCompanyShowsTheYearsRatesToConfirm)
{
    struct Przypadek {
        const char* opis;
        bool nowa;     // "Nowa firma" rather than the change of an existing company's form
        bool ryczalt;  // the lump sum chosen
        double wlasna; // the row's first rate before; 0: none
        bool zmien;    // the user changes the first rate shown to 9 %
        int pokazany;
        double pierwszaPokazana, stawkar1, stawkar9;
    };
    const Przypadek przypadki[] = {
        {"change, the scale alone", false, true, 0, false, 1, 17, 17, 3},
        {"change, a rate of its own", false, true, 8.5, false, 1, 8.5, 8.5, 0},
        {"change, the user's own rate typed", false, true, 0, true, 1, 17, 9, 3},
        {"new company, the scale alone", true, true, 0, false, 1, 17, 17, 3},
        {"new company, a rate of its own", true, true, 8.5, false, 1, 8.5, 8.5, 0},
        {"new company on the tax book", true, false, 0, false, 0, 0, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        Sasiedzi sasiedzi;
        std::filesystem::create_directories(dane.korzen.korzen / "Tabele");
        ASSERT_TRUE(XDLCREATE((dane.korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
        Wiersz rok{{"ROK_KS", Wartosc(2025)}, {"PROG_POD1", Wartosc(120000.0)}};
        if (p.wlasna != 0) rok["STAWKAR1"] = Wartosc(p.wlasna);
        dane.dopisz("ROK", rok);
        testy::SkryptowanyRozmowca rozmowca;
        EdytorStawek uzytkownik(p.zmien);
        if (p.nowa) {
            testy::pominSzybkiStart();
            Otwarty e(0);
            e.ustaw(1, Wartosc("Nowa"));
            e.ustaw(2, Wartosc("Nowa Firma"));
            e.ustaw(3, Wartosc(kNip));
            e.ustaw(4, Wartosc("123456785"));
            e.ustaw(5, Wartosc(kUrzad));
            if (p.ryczalt) e.kliknij(7);
            EXPECT_TRUE(e->zapisz());
        } else {
            dane.firma(z(osobaFizyczna(), {}));
            Otwarty e;
            e.kliknij(7);
            rozmowca.oczekujPytania(ZmianaFormyOpodatkowania::pytanie(true, false, false), true);
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_EQ(dane.kolumna("FIRMA", "RYCZALT").jakoLogiczna(), p.ryczalt);
        EXPECT_EQ(uzytkownik.pokazany, p.pokazany);
        if (p.pokazany > 0) {
            EXPECT_EQ(uzytkownik.tytul, "Edycja stawek ryczałtu");
            ASSERT_FALSE(uzytkownik.pokazane.empty());
            EXPECT_EQ(uzytkownik.pokazane.front().wartosc, p.pierwszaPokazana);
        }
        EXPECT_EQ(dane.kolumna("ROK", "STAWKAR1").jakoLiczba(), p.stawkar1);
        EXPECT_EQ(dane.kolumna("ROK", "STAWKAR9").jakoLiczba(), p.stawkar9);
        EXPECT_EQ(dane.kolumna("ROK", "PROG_POD1").jakoLiczba(), 120000.0);
        EXPECT_EQ(dane.wierszy("ROK"), 1);
    }
}

TEST(EdycjaFirmyZapis, ChangedTaxOfficeIsOfferedToTheOwners)
{
    const std::string nowy = "Urząd Skarbowy Warszawa-Wola";
    const std::string pesel = "80010112344";
    struct Przypadek {
        const char* opis;
        std::string forma;
        std::vector<std::pair<std::string, std::string>> wspolnicy; // PESEL, office
        bool pytanie, zgoda;
        std::vector<std::string> potem;
    };
    const Przypadek przypadki[] = {
        {"inny urząd właściciela, tak", "F", {{pesel, kUrzad}, {"", kUrzad}}, true, true, {nowy, nowy}},
        {"inny urząd właściciela, nie", "F", {{pesel, kUrzad}}, true, false, {kUrzad}},
        {"właściciel z PESEL ma już nowy", "F", {{pesel, nowy}, {"", kUrzad}}, false, false, {nowy, kUrzad}},
        {"spółka nie pyta", "P", {{pesel, kUrzad}}, false, false, {kUrzad}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        for (const auto& [numer, urzad] : p.wspolnicy)
            dane.dopisz("WSPOLNIK", {{"PESEL", Wartosc(numer)}, {"URZADSKARB", Wartosc(urzad)}});
        dane.firma(z(osobaFizyczna(), {{"FORMA_PRAW", Wartosc(p.forma)}}));
        testy::SkryptowanyRozmowca rozmowca;
        Otwarty e;
        e.ustaw(5, Wartosc(nowy));
        if (p.pytanie) rozmowca.oczekujPytania(EdycjaFirmy::PYTANIE_O_URZAD_WLASCICIELI, p.zgoda);
        EXPECT_TRUE(e->zapisz());
        EXPECT_EQ(ALLTRIM(dane.tekst("URZADSKARB")), nowy);
        for (std::size_t i = 0; i < p.potem.size(); ++i)
            EXPECT_EQ(ALLTRIM(dane.kolumna("WSPOLNIK", "URZADSKARB", static_cast<long>(i + 1)).jakoTekst()), p.potem[i])
                << i;
    }
}

TEST(EdycjaFirmyZapis, ChangedAccountIsCarriedIntoDocumentsButACurrencyAloneIsNot)
{
    struct Przypadek {
        const char* opis;
        std::string konto, waluta;
        std::size_t przeniesien;
    };
    const Przypadek przypadki[] = {
        {"nowy numer", "PL27114020040000300201355387", "PLN", 1},
        {"tylko waluta", "PL61109010140000071219812874", "USD", 0},
        {"nic", "PL61109010140000071219812874", "PLN", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        Sasiedzi sasiedzi;
        testy::SkryptowanyRozmowca rozmowca;
        Otwarty e;
        e->Pole.jako<PoleKontaBankowego>(19)->ustawKonto(p.konto, p.waluta);
        EXPECT_TRUE(e->zapisz());
        EXPECT_EQ(sasiedzi.konta.size(), p.przeniesien);
        EXPECT_EQ(dane.tekst("WALUTA"), p.waluta);
        EXPECT_EQ(ALLTRIM(dane.tekst("KONTO")), p.konto);
    }
}

TEST(EdycjaFirmyZapis, OwnerDataButtonOpensTheOwnerListForANaturalPerson)
{
    DaneFirmy dane;
    dane.firma(osobaFizyczna());
    Sasiedzi sasiedzi;
    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e;
    PrzyciskZIkona* p = e->przyciskWlasciciela();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caption(), "     Dane właściciela");
    EXPECT_EQ(e->Przycisk.back(), p);
    p->nacisnij();
    ASSERT_EQ(sasiedzi.planyWlasciciela.size(), 1u);
    ASSERT_EQ(sasiedzi.planyWlasciciela[0].size(), 2u);
    EXPECT_TRUE(sasiedzi.planyWlasciciela[0][0].jestNil());
    EXPECT_FALSE(sasiedzi.planyWlasciciela[0][1].jakoLogiczna());
    EXPECT_TRUE(sasiedzi.planyWlasciciela[0][1].jestLogiczna());
    EXPECT_TRUE(rozmowca.pokazane.empty());

    // Without the owner list in the program the button says so: a button that does nothing
    // leaves the user guessing.
    RejestrKlas::instancja().usun("PlanWlasciciela");
    rozmowca.oczekujPowiadomienia("Funkcja \"Dane właściciela\" nie jest jeszcze dostępna w tej wersji programu.");
    p->nacisnij();
    EXPECT_EQ(sasiedzi.planyWlasciciela.size(), 1u);
    EXPECT_TRUE(rozmowca.wszystkiePokazane());
}

namespace {

std::shared_ptr<WpisKartoteki> wpis(const std::map<std::string, std::string>& czlonkowie)
{
    auto w = std::make_shared<WpisKartoteki>();
    for (const auto& [k, v] : czlonkowie)
        w->ustawCzlonek(k, v);
    return w;
}

// The registers pointed at a local server through the settings of a folder of the test's own.
class RejestryLokalne {
public:
    explicit RejestryLokalne(double sekund = 2)
    {
        katalog_ = std::filesystem::temp_directory_path() / ("jx-rejestry-" + std::to_string(::getpid()));
        Ustawienia::ustawKatalog(katalog_.string());
        auto ini = Ustawienia::ini("Ustawienia");
        for (const char* k : {"AdresRegon", "AdresStatusuVAT", "AdresVIES"})
            ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, k, serwer.adres());
        ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrKartoteki::KLUCZ_CZASU, std::to_string(sekund));
    }
    // The user's key of the REGON register: with one the BIR service is asked.
    void kluczRegon(const std::string& klucz)
    {
        Ustawienia::ini("Ustawienia")
            ->update(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrRegon::KLUCZ_UZYTKOWNIKA, klucz);
    }
    ~RejestryLokalne()
    {
        Ustawienia::ustawKatalog("");
        std::error_code e;
        std::filesystem::remove_all(katalog_, e);
    }
    void firma(const std::string& statusVat, bool vies)
    {
        serwer.odpowiadaj(
            "/api/search/nip/",
            {200, testy::odpowiedzWykazu(kNip, "PIEKARNIA ŁAN SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ W WARSZAWIE",
                                         statusVat, "UL. DŁUGA 5/12, 00-950 WARSZAWA", "", "012345678", "0000012345")});
        serwer.odpowiadaj("/rest-api/", {200, testy::odpowiedzVies(vies)});
    }
    testy::SerwerTestowy serwer;

private:
    std::filesystem::path katalog_;
};

// Answers the quick start with the NIP and "OK", then with "Pomiń" when the window stayed
// open; the flag says whether it did, once the editor has opened.
std::shared_ptr<bool> okIPominNaSzybkimStarcie(const std::string& nip)
{
    auto otwarte = std::make_shared<bool>(false);
    testy::naSzybkimStarcie([otwarte, nip](OknoModalne& o) {
        testy::dzieckoOkna<PoleNIPu>(o)->WstawDana(nip);
        QPointer<OknoModalne> pilnowane(&o);
        testy::przyciskOkna(o, "OK")->nacisnij();
        *otwarte = pilnowane && pilnowane->isVisible();
        if (pilnowane) testy::przyciskOkna(o, "Pomiń")->nacisnij();
    });
    return otwarte;
}

} // namespace

TEST(EdycjaFirmyRejestry, AddressSplitsIntoStreetHouseAndPremises)
{
    struct Przypadek {
        std::string adres, ulica, dom, lokal;
    };
    const Przypadek przypadki[] = {
        {"ul. Długa 5/12", "Długa", "5", "12"},
        {"UL.Kwiatowa 3", "Kwiatowa", "3", ""},
        {"Aleja Lipowa 12A/3", "Aleja Lipowa", "12A", "3"},
        {"Rynek", "Rynek", "", ""},
        {"Osiedle Słoneczne B", "Osiedle Słoneczne B", "", ""},
        {"3 Maja 10", "3 Maja", "10", ""},
    };
    for (const auto& p : przypadki) {
        const auto c = EdycjaFirmy::podzielAdres(p.adres);
        EXPECT_EQ(c.ulica, p.ulica) << p.adres;
        EXPECT_EQ(c.nrDomu, p.dom) << p.adres;
        EXPECT_EQ(c.nrLokalu, p.lokal) << p.adres;
    }
}

// The register overwrites names, identifiers, address and start date; what the user typed
// as short name, e-mail and telephone stays; the legal form brings its entity kind.
TEST(EdycjaFirmyRejestry, RegisterEntryFillsTheForm)
{
    DaneFirmy dane;
    PoleKodu::urzadSkarbowyDlaKodu = [](const std::string& kod) {
        return kod == "00-950" ? std::string("Urząd Skarbowy Warszawa-Śródmieście") : std::string();
    };
    testy::pominSzybkiStart();
    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e(0);
    e.ustaw(43, Wartosc("moj@adres.pl"));
    e.ustaw(29, Wartosc(Data(2020, 1, 1)));
    const std::string dluga = "Piekarnia Łan spółka z ograniczoną odpowiedzialnością w Warszawie";
    e->wypelnijZRejestruKontrahentow(Wartosc(ObiektPtr(wpis({{"nazwa", dluga},
                                                             {"nazwaSkrocona", dluga},
                                                             {"NIP", kNip},
                                                             {"Regon", "012345678"},
                                                             {"Adres", "ul. Długa 5/12"},
                                                             {"KodPocztowy", "00-950"},
                                                             {"Miejscowosc", "Warszawa"},
                                                             {"Wojewodztwo", "mazowieckie"},
                                                             {"Email", "biuro@lan.pl"},
                                                             {"Telefon", "22 111 22 33"},
                                                             {"formaPrawna", "P"}}))));
    EXPECT_EQ(QString::fromStdString(e.tekst(1)), QString::fromStdString(dluga).left(40));
    EXPECT_EQ(e.tekst(2), dluga);
    EXPECT_EQ(e.tekst(3), kNip);
    EXPECT_EQ(e.tekst(21), podstawy::MikroRachunek::generuj(kNip));
    EXPECT_EQ(e.tekst(4), "012345678");
    EXPECT_EQ(e.tekst(12), "Długa");
    EXPECT_EQ(e.tekst(13), "5");
    EXPECT_EQ(e.tekst(14), "12");
    EXPECT_EQ(e.tekst(16), "00-950");
    EXPECT_EQ(e.tekst(5), "Urząd Skarbowy Warszawa-Śródmieście");
    EXPECT_EQ(e.tekst(15), "Warszawa");
    EXPECT_EQ(e.tekst(17), "Warszawa");
    EXPECT_EQ(e.tekst(8), "Polska"); // the entry has no country: the preset stays
    EXPECT_EQ(e.tekst(9), "mazowieckie");
    EXPECT_TRUE(e.pole(29)->pobierzDana().jakoData().pusta());
    EXPECT_EQ(e.tekst(43), "moj@adres.pl");
    EXPECT_EQ(e.tekst(30), "22 111 22 33");
    EXPECT_EQ(e.tekst(23), "P");
    EXPECT_TRUE(e.widoczne(27));

    // A second entry: the short name typed now stays, the start date is read, "F" hides
    // the entity kind again; empty members clear nothing.
    e->wypelnijZRejestruKontrahentow(Wartosc(ObiektPtr(wpis({{"nazwa", "Jan Kowalski"},
                                                             {"nazwaSkrocona", "Kowalski"},
                                                             {"DataRozpoczeciaDzialalnosci", "2019-04-01"},
                                                             {"Regon", ""},
                                                             {"formaPrawna", "F"}}))));
    EXPECT_EQ(e.tekst(2), "Jan Kowalski");
    EXPECT_EQ(QString::fromStdString(e.tekst(1)), QString::fromStdString(dluga).left(40));
    EXPECT_EQ(e.tekst(4), "012345678");
    EXPECT_EQ(e.pole(29)->pobierzDana().jakoData(), Data(2019, 4, 1));
    EXPECT_FALSE(e.widoczne(27));
    PoleKodu::urzadSkarbowyDlaKodu = nullptr;
}

// The start date of an entry in each way a register writes it; a text that is no date
// leaves the field empty.
TEST(EdycjaFirmyRejestry, RegisterStartDateIsReadInEachWrittenForm)
{
    struct Przypadek {
        const char* tekst;
        Data data;
    };
    const Przypadek przypadki[] = {
        {"2019-04-01", Data(2019, 4, 1)}, {"20190401", Data(2019, 4, 1)}, {"01.04.2019", Data(2019, 4, 1)},
        {"01-04-2019", Data(2019, 4, 1)}, {"31.12.2020", Data(2020, 12, 31)}, {"kwiecień", Data()},
    };
    DaneFirmy dane;
    testy::pominSzybkiStart();
    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e(0);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        e.ustaw(29, Wartosc(Data(2000, 1, 1)));
        e->wypelnijZRejestruKontrahentow(Wartosc(ObiektPtr(wpis({{"DataRozpoczeciaDzialalnosci", p.tekst}}))));
        EXPECT_EQ(e.pole(29)->pobierzDana().jakoData(), p.data);
    }
}

TEST(EdycjaFirmyRejestry, QuickStartFillsTheNewCompanyFromTheRegisters)
{
    DaneFirmy dane;
    RejestryLokalne rejestry;
    rejestry.firma("Czynny", true);
    testy::SkryptowanyRozmowca rozmowca;
    testy::naSzybkimStarcie([](OknoModalne& o) {
        EXPECT_EQ(Uklad::rozmiar(&o).szerokosc, 300);
        auto* nip = testy::dzieckoOkna<PoleNIPu>(o);
        ASSERT_NE(nip, nullptr);
        nip->WstawDana("526-104-08-28");
        testy::przyciskOkna(o, "OK")->nacisnij();
    });
    Otwarty e(0);
    ASSERT_TRUE(e.e);
    EXPECT_EQ(e.tekst(2), "PIEKARNIA ŁAN SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ W WARSZAWIE");
    EXPECT_EQ(QString::fromStdString(e.tekst(1)).size(), 40);
    EXPECT_EQ(e.tekst(3), kNip);
    EXPECT_EQ(e->Pole.jako<PoleNIPu>(3)->pobierzKod(), "PL");
    EXPECT_EQ(e.tekst(12), "DŁUGA");
    EXPECT_EQ(e.tekst(13), "5");
    EXPECT_EQ(e.tekst(14), "12");
    EXPECT_EQ(e.tekst(16), "00-950");
    EXPECT_EQ(e.tekst(15), "WARSZAWA");
    EXPECT_EQ(e.tekst(23), "P");
    EXPECT_TRUE(e.widoczne(27));
    EXPECT_TRUE(e.zaznaczone(6));
    EXPECT_TRUE(e.pole(20)->isEnabled());
    const auto zapytania = rejestry.serwer.zapytania();
    ASSERT_EQ(zapytania.size(), 3u); // REGON, VAT status, VIES
    EXPECT_EQ(zapytania[2], "GET /rest-api/ms/PL/vat/5261040828 HTTP/1.1");
}

// The REGON register does not know the NIP or does not answer: the user is told, the
// window stays for a correction or a skip, and "Pomiń" leaves the editor's defaults for
// the user to type the data in.
TEST(EdycjaFirmyRejestry, QuickStartStaysOpenWhenTheRegisterGivesNothing)
{
    struct Przypadek {
        const char* opis;
        bool milczy;
        std::string komunikat;
        std::string nip = kNip;
        std::size_t zapytan = 1;
    };
    const Przypadek przypadki[] = {
        {"nieznany NIP", false, tekstNieznalezionego("rejestrze REGON", kNip)},
        {"rejestr nie odpowiada", true,
         tekstBrakuPolaczenia("rejestru REGON", "usługa nie odpowiedziała w wyznaczonym czasie")},
        // A wrong check digit is told before any register is asked: the data of another
        // company, or a micro-account of a number that does not exist, would follow.
        {"zła cyfra kontrolna", false, PoleNIPu::TEKST_NIEPRAWIDLOWEGO, "526-104-08-29", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        RejestryLokalne rejestry(0.5);
        rejestry.serwer.odpowiadaj("/api/search/nip/", {200, testy::odpowiedzWykazuBezPodmiotu()});
        rejestry.serwer.milcz(p.milczy);
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(p.komunikat);
        const auto otwartePoOK = okIPominNaSzybkimStarcie(p.nip);
        Otwarty e(0);
        EXPECT_TRUE(*otwartePoOK);
        EXPECT_EQ(e.tekst(2), "");
        EXPECT_EQ(e.tekst(3), "");
        EXPECT_EQ(e.tekst(8), "Polska");
        EXPECT_TRUE(e.zaznaczone(18));
        EXPECT_EQ(e.tekst(21), "");
        EXPECT_EQ(rejestry.serwer.zapytania().size(), p.zapytan); // no VAT check after a failed lookup
    }
}

TEST(EdycjaFirmyRejestry, VatCheckTicksOnlyOnAPositiveAnswer)
{
    struct Przypadek {
        const char* opis;
        testy::SerwerTestowy::Odpowiedz status, vies;
        std::string kodPrzed;
        bool vat;
        std::string kodPo;
    };
    const std::string czynny = testy::odpowiedzWykazu(kNip, "A", "Czynny", "", "", "1", "");
    const Przypadek przypadki[] = {
        {"czynny i w VIES", {200, czynny}, {200, testy::odpowiedzVies(true)}, "", true, "PL"},
        {"zwolniony, w VIES",
         {200, testy::odpowiedzWykazu(kNip, "A", "Zwolniony", "", "", "1", "")},
         {200, testy::odpowiedzVies(true)},
         "",
         false,
         "PL"},
        {"wykaz z błędem", {500, "{}"}, {200, testy::odpowiedzVies(false)}, "", false, ""},
        {"VIES niedostępny", {200, czynny}, {200, testy::odpowiedzVies(false, "MS_UNAVAILABLE")}, "", true, ""},
        {"kod kraju zostaje", {200, czynny}, {200, testy::odpowiedzVies(true)}, "DE", true, "DE"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        RejestryLokalne rejestry;
        rejestry.serwer.odpowiadaj("/api/search/nip/", p.status);
        rejestry.serwer.odpowiadaj("/rest-api/", p.vies);
        testy::SkryptowanyRozmowca rozmowca; // the checks are silent
        Otwarty e;
        e->Pole.jako<PoleNIPu>(3)->ustawDana(Wartosc(kNip), Wartosc(p.kodPrzed));
        e->sprawdzWVat(kNip);
        EXPECT_EQ(e.zaznaczone(6), p.vat);
        EXPECT_EQ(e.pole(20)->isEnabled(), p.vat);
        EXPECT_EQ(e->Pole.jako<PoleNIPu>(3)->pobierzKod(), p.kodPo);
        EXPECT_EQ(e.tekst(21), podstawy::MikroRachunek::generuj(kNip));
    }
}

// The editor's own NIP field asks the REGON register at the user's request and fills the form.
TEST(EdycjaFirmyRejestry, EditorsNipFieldFillsTheFormFromTheRegister)
{
    DaneFirmy dane;
    dane.firma(osobaFizyczna());
    RejestryLokalne rejestry;
    rejestry.firma("Czynny", true);
    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e;
    // The button at the end of the NIP field.
    auto* nip = e->Pole.jako<PoleNIPu>(3);
    ASSERT_EQ(nip->linia()->actions().size(), 1);
    nip->linia()->actions()[0]->trigger();
    EXPECT_EQ(e.tekst(2), "PIEKARNIA ŁAN SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ W WARSZAWIE");
    EXPECT_EQ(e.tekst(1), "Piekarnia"); // the short name already there stays
    EXPECT_EQ(e.tekst(12), "DŁUGA");
    EXPECT_TRUE(e.widoczne(27));
    EXPECT_TRUE(e->SaZmiany());
}

// Columns of fields the year does not have keep what is stored, except SME, which is false
// without its field; the options are saved and the company object reloaded after a save.
TEST(EdycjaFirmyZapis, YearGatedColumnsStayAsStoredAndOptionsAreSaved)
{
    class OpcjeTestowe : public Obiekt {
    public:
        int zapisow = 0;
        std::string nazwaKlasy() const override { return "Opcje"; }
        Wartosc wyslij(std::string_view metoda, Argumenty) override
        {
            if (metoda == "zapisz") ++zapisow;
            return Wartosc();
        }
    };
    struct Przypadek {
        int rok;
        bool pns; // 2022 has the box, and a tax-book company clears it
    };
    const Przypadek przypadki[] = {{2016, true}, {2020, true}, {2022, false}, {2023, true}, {2025, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rok);
        DaneFirmy dane(p.rok);
        // Stored flags that the form of this year would otherwise clear or could not show.
        dane.firma(z(osobaFizyczna(), {{"PNS2022", Wartosc(true)},
                                       {"RYCZALT_N", Wartosc(true)},
                                       {"KAS_PIT", Wartosc(true)},
                                       {"VAT_UE_KW1", Wartosc(true)},
                                       {"SME", Wartosc(true)}}));
        auto opcje = std::make_shared<OpcjeTestowe>();
        ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        testy::SkryptowanyRozmowca rozmowca;
        {
            Otwarty e;
            e.ustaw(1, Wartosc("Piekarnia Nowa"));
            EXPECT_TRUE(e->zapisz());
        }
        ZmiennePubliczne::usun("Opcje");
        EXPECT_EQ(opcje->zapisow, 1);
        EXPECT_EQ(firma()->nazwaSkrocona(), "Piekarnia Nowa");
        // Where the year has the field, the form wrote back what it loaded.
        EXPECT_EQ(dane.kolumna("FIRMA", "PNS2022").jakoLogiczna(), p.pns);
        for (const char* k : {"RYCZALT_N", "KAS_PIT", "VAT_UE_KW1"})
            EXPECT_TRUE(dane.kolumna("FIRMA", k).jakoLogiczna()) << k;
        EXPECT_EQ(dane.kolumna("FIRMA", "SME").jakoLogiczna(), p.rok >= 2025);
    }
}

// A refused save that would have changed the form of taxation changes nothing (files).
TEST(EdycjaFirmyDane, ARefusedSaveWithAChangeOfTheFormChangesNothing)
{
    DaneFirmy dane;
    dane.firma(osobaFizyczna());
    Sasiedzi sasiedzi;
    odmowaZapisuZeZmianaFormy(dane);
}

// Each hostile text is refused at the save with the field named; the row keeps every
// column as stored, and the account is carried nowhere.
TEST(EdycjaFirmyDane, HostileTextIsRefusedAndTheRowStaysAsStored)
{
    for (const WrogiTekst& p : wrogieTeksty()) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        const auto przed = wierszFirmy(dane);
        Sasiedzi sasiedzi;
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujNiepowodzenia(p.komunikat);
        {
            Otwarty e;
            ustawWartosc(e, p.slot, p.wartosc);
            // The field holds the whole text: nothing is cut before the check.
            if (e->Pole.jako<PoleKontaBankowego>(p.slot) == nullptr) {
                EXPECT_EQ(e.tekst(p.slot), p.wartosc);
            }
            EXPECT_FALSE(e->zapisz());
        }
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        EXPECT_EQ(wierszFirmy(dane), przed);
        EXPECT_TRUE(sasiedzi.konta.empty());
        EXPECT_EQ(sasiedzi.informacjiBiura, 0);
    }
}

// A row that already holds such values (an older program, an import) opens and shows them
// as stored; only a save asks for them to be mended, field by field, and then goes through.
TEST(EdycjaFirmyDane, StoredValuesOpenAsTheyAreAndOnlyTheSaveAsksToMendThem)
{
    DaneFirmy dane;
    const std::string nazwa = "Piekarnia\x1b[2J";
    dane.firma(z(osobaFizyczna(), {{"NAZWASKR", Wartosc(nazwa)},
                                   {"KONTO", Wartosc("PL61109010140000071219812875")},
                                   {"EMAIL", Wartosc("to nie jest adres")}}));
    Sasiedzi sasiedzi;
    testy::SkryptowanyRozmowca rozmowca;
    Otwarty e;
    EXPECT_EQ(e.tekst(1), nazwa);
    EXPECT_EQ(e->Pole.jako<PoleKontaBankowego>(19)->cKonto(), "PL61109010140000071219812875");
    EXPECT_EQ(e.tekst(43), "to nie jest adres");
    EXPECT_FALSE(e->SaZmiany());

    rozmowca.oczekujNiepowodzenia("Pole \"Nazwa skrócona\" " + kSterujacy + ".");
    EXPECT_FALSE(e->zapisz());
    e.ustaw(1, Wartosc("Piekarnia"));
    rozmowca.oczekujNiepowodzenia("Pole \"Konto\" " + kZlyRachunek +
                                  "cyfry kontrolne nie zgadzają się z resztą numeru.");
    EXPECT_FALSE(e->zapisz());
    e->Pole.jako<PoleKontaBankowego>(19)->ustawKonto("PL61109010140000071219812874", "PLN");
    rozmowca.oczekujNiepowodzenia(
        "Pole \"E-mail\" zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl).");
    EXPECT_FALSE(e->zapisz());
    EXPECT_EQ(RTRIM(dane.tekst("NAZWASKR")), nazwa);
    e.ustaw(43, Wartosc("biuro@piekarnia.pl"));
    EXPECT_TRUE(e->zapisz());
    EXPECT_TRUE(rozmowca.wszystkiePokazane());
    EXPECT_EQ(RTRIM(dane.tekst("NAZWASKR")), "Piekarnia");
    EXPECT_EQ(RTRIM(dane.tekst("KONTO")), "PL61109010140000071219812874");
    EXPECT_EQ(RTRIM(dane.tekst("EMAIL")), "biuro@piekarnia.pl");
    ASSERT_EQ(sasiedzi.konta.size(), 1u);
    EXPECT_EQ(sasiedzi.konta[0].second, "PL61109010140000071219812874");
}

// What is a name, an address or an account is saved whole: a Polish account with or
// without its country code, an IBAN of another country, a foreign account that has no
// check rule, and texts exactly as long as their columns.
TEST(EdycjaFirmyDane, AccountsAndTextsThatCanBeStoredAreSavedWhole)
{
    struct Przypadek {
        const char* opis;
        int slot;
        const char* kolumna;
        std::string wartosc;
    };
    const Przypadek przypadki[] = {
        {"polski IBAN", 19, "KONTO", "PL27114020040000300201355387"},
        {"polski w grupach, bez kodu kraju", 19, "KONTO", "27 1140 2004 0000 3002 0135 5387"},
        {"niemiecki IBAN", 19, "KONTO", "DE89370400440532013000"},
        {"brytyjski IBAN z literami", 19, "KONTO", "GB82WEST12345698765432"},
        {"konto VAT", 20, "KONTO_VAT", "61109010140000071219812874"},
        {"nazwa pełna na 200 znaków", 2, "NAZWAPELNA", std::string(200, 'N')},
        {"nazwa skrócona na 40 polskich liter", 1, "NAZWASKR", REPLICATE("Ż", 40)},
        {"opis zwolnienia w dwóch wierszach", 176, "PODZWO_F", "art. 113 ust. 1\r\ni ust. 9"},
        {"adres e-mail", 43, "EMAIL", "biuro@piekarnia-lan.pl"},
        {"adres e-mail z nazwą międzynarodową w postaci xn--", 43, "EMAIL", "biuro@xn--piekarnia-an-l3b.pl"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        dane.firma(osobaFizyczna());
        Sasiedzi sasiedzi;
        testy::SkryptowanyRozmowca rozmowca;
        {
            Otwarty e;
            ustawWartosc(e, p.slot, p.wartosc);
            EXPECT_TRUE(e->zapisz());
        }
        EXPECT_TRUE(rozmowca.pokazane.empty());
        EXPECT_EQ(RTRIM(dane.tekst(p.kolumna)), p.wartosc);
    }
}

// A register's value that its field cannot store fills nothing: the form stays as it was
// and the user is told which field it was meant for.
TEST(EdycjaFirmyDane, RegisterEntryWithAValueNoFieldCanHoldFillsNothing)
{
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> wpis;
        std::string komunikat;
    };
    const std::string poczatek = "Rejestr podał dane, których nie można wpisać: wartość dla pola ";
    const std::string koniec = ". Nie wypełniono żadnego pola.";
    const Przypadek przypadki[] = {
        {"znaki sterujące w nazwie",
         {{"nazwa", "PIEKARNIA \x01\x1b[2J"}, {"nazwaSkrocona", "PIEKARNIA"}, {"NIP", kNip}},
         poczatek + "\"Nazwa pełna\" " + kSterujacy + koniec},
        {"e-mail z nagłówkiem",
         {{"nazwa", "PIEKARNIA"}, {"Email", "biuro@x.pl\nBcc: all@evil.pl"}},
         poczatek + "\"E-mail\" " + kSterujacy + koniec},
        {"e-mail, który nie jest adresem",
         {{"nazwa", "PIEKARNIA"}, {"Email", "to nie jest adres"}},
         poczatek + "\"E-mail\" zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)" + koniec},
        {"nazwa dłuższa niż kolumna",
         {{"nazwa", std::string(250, 'N')}, {"nazwaSkrocona", "N"}},
         poczatek + "\"Nazwa pełna\" ma 250 znaków, a można w nim zapisać najwyżej 200 znaków" + koniec},
        {"ulica dłuższa niż kolumna",
         {{"Adres", std::string(60, 'U') + " 5/12"}},
         poczatek + "\"Ulica\" ma 60 znaków, a można w nim zapisać najwyżej 50 znaków" + koniec},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneFirmy dane;
        testy::pominSzybkiStart();
        testy::SkryptowanyRozmowca rozmowca;
        Otwarty e(0);
        rozmowca.oczekujNiepowodzenia(p.komunikat);
        EXPECT_FALSE(e->wypelnijZRejestruKontrahentow(Wartosc(ObiektPtr(wpis(p.wpis)))));
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        for (int n : {1, 2, 3, 12, 13, 14, 43})
            EXPECT_EQ(e.tekst(n), "") << n;
        EXPECT_EQ(e.tekst(21), "");
    }
}

// Asked about the company's NIP, a register that answers with another taxpayer's record
// fills nothing, on both ways of the REGON register: the quick start says so and stays
// open, and so does the editor's own NIP field.
TEST(EdycjaFirmyDane, RegisterAnswerAboutAnotherTaxpayerFillsNothing)
{
    const std::string innyNip = "7740001454";
    for (bool bir : {false, true}) {
        for (bool szybkiStart : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "BIR " << bir << " szybki start " << szybkiStart);
            DaneFirmy dane;
            if (!szybkiStart) dane.firma(osobaFizyczna());
            RejestryLokalne rejestry;
            std::optional<testy::SztucznyBIR> usluga;
            if (bir) {
                rejestry.kluczRegon("abcde12345abcde12345");
                usluga.emplace(rejestry.serwer);
                usluga->podmioty[kNip] = testy::SztucznyBIR::rekordy({{{"Regon", "012345678"},
                                                                       {"Nip", innyNip},
                                                                       {"Nazwa", "INNA FIRMA S.A."},
                                                                       {"Miejscowosc", "Gdańsk"},
                                                                       {"Ulica", "ul. Obca"},
                                                                       {"NrNieruchomosci", "1"},
                                                                       {"Typ", "P"},
                                                                       {"SilosID", "6"}}});
                usluga->raporty["012345678 BIR11OsPrawna"] =
                    testy::SztucznyBIR::rekordy({{{"praw_regon9", "012345678"}}});
            } else {
                rejestry.serwer.odpowiadaj(
                    "/api/search/nip/",
                    {200, testy::odpowiedzWykazu(innyNip, "INNA FIRMA S.A.", "Czynny", "UL. OBCA 1, 80-001 GDAŃSK", "",
                                                 "012345678", "0000099999")});
            }
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(tekstInnegoPodatnika("rejestru REGON", "NIP", kNip, innyNip));
            if (szybkiStart) {
                const auto otwartePoOK = okIPominNaSzybkimStarcie(kNip);
                Otwarty e(0);
                EXPECT_TRUE(*otwartePoOK);
                EXPECT_EQ(e.tekst(2), "");
                EXPECT_EQ(e.tekst(3), "");
                EXPECT_EQ(e.tekst(12), "");
                EXPECT_FALSE(e.zaznaczone(6));
            } else {
                Otwarty e;
                auto* nip = e->Pole.jako<PoleNIPu>(3);
                EXPECT_FALSE(nip->pobierzZRejestruKontrahentow());
                EXPECT_EQ(e.tekst(2), "Piekarnia Jan Kowalski");
                EXPECT_EQ(e.tekst(3), kNip);
                EXPECT_EQ(e.tekst(12), "Długa");
                EXPECT_FALSE(e->SaZmiany());
            }
            EXPECT_TRUE(rozmowca.wszystkiePokazane());
            // No VAT check follows an entry that was not taken.
            const auto zapytania = rejestry.serwer.zapytania();
            auto ile = [&zapytania](const std::string& poczatek) {
                return std::count_if(zapytania.begin(), zapytania.end(),
                                     [&poczatek](const std::string& z) { return z.rfind(poczatek, 0) == 0; });
            };
            EXPECT_EQ(ile("GET /api/search/nip/"), bir ? 0 : 1);
            EXPECT_EQ(ile("GET /rest-api/"), 0);
        }
    }
}

// An entry the editor refuses keeps the quick-start window open, as one the register did
// not find: the user can correct the NIP or skip, and no VAT check is made.
TEST(EdycjaFirmyDane, QuickStartStaysOpenWhenTheEditorRefusesTheEntry)
{
    DaneFirmy dane;
    RejestryLokalne rejestry;
    rejestry.serwer.odpowiadaj("/api/search/nip/",
                               {200, testy::odpowiedzWykazu(kNip, std::string(250, 'N'), "Czynny",
                                                            "UL. DŁUGA 5, 00-950 WARSZAWA", "", "012345678", "")});
    testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia(
        "Rejestr podał dane, których nie można wpisać: wartość dla pola \"Nazwa pełna\" ma "
        "250 znaków, a można w nim zapisać najwyżej 200 znaków. Nie wypełniono żadnego pola.");
    const auto otwartePoOK = okIPominNaSzybkimStarcie(kNip);
    Otwarty e(0);
    EXPECT_TRUE(*otwartePoOK);
    EXPECT_EQ(e.tekst(2), "");
    EXPECT_EQ(e.tekst(3), "");
    EXPECT_EQ(rejestry.serwer.zapytania().size(), 1u);
}

} // namespace testy_edycja_firmy_zapis
