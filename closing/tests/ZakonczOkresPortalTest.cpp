// "Portal" of the period-closing window against the local fake portal: the company's settings,
// the ledger accounts of the year, the journal entries not sent yet and the ticked results go
// out; a refusal at each step is told, keeps what was not accepted and leaves the period open.

#include "ZakonczOkres.h"

#include "BladWykonania.h"
#include "Data.h"
#include "Firma.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "Opcje.h"
#include "PomocTabel.h"
#include "PortalTestowy.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace testy_zakoncz_okres_portal {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;
using Wiersz = std::map<std::string, Wartosc>;

void dopisz(const std::string& tabela, const std::vector<Wiersz>& wiersze)
{
    ASSERT_GT(OTWORZZBIOR(tabela), 0) << tabela;
    for (const auto& w : wiersze) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [k, v] : w)
            biezacyObszar().ustawPole(k, v);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

// UID_SYNC of each journal row, by UID.
std::map<std::string, int> stanyWysylki()
{
    std::map<std::string, int> w;
    if (OTWORZZBIOR("DZIENNIK") <= 0) return w;
    for (auto& o = biezacyObszar(); !o.eof(); o.pomin())
        w[ALLTRIM(o.pole("UID").jakoTekst())] = static_cast<int>(o.pole("UID_SYNC").jakoLiczba());
    ZAMKNIJZBIOR();
    return w;
}

class PortalZamkniecia : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* t : {"FIRMA", "KONTA", "DZIENNIK", "WSPOLNIK"})
            ASSERT_TRUE(XDLCREATE(korzen.korzen.string() + "/2025/" + t, t)) << t;
        Z::ustaw("MiesiacKsiegowy", Wartosc(3));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        dopisz("FIRMA", {{{"NAZWASKR", Wartosc("Kwiatek")},
                          {"NAZWAPELNA", Wartosc("Kwiaciarnia Kwiatek")},
                          {"KOD", Wartosc("  00-950 ")},
                          {"URZADSKARB", Wartosc(" 1435 ")},
                          {"RYCZALT", Wartosc(true)},
                          {"RYCZ_KW2", Wartosc(true)}}});
        WybierzTaFirme();
        dopisz("DZIENNIK", {{{"UID", Wartosc("U1")},
                             {"UID_SYNC", Wartosc(0.0)},
                             {"ROK", Wartosc(2025.0)},
                             {"NUMER_DOK", Wartosc("FV 1/2025")},
                             {"DATA", Wartosc(Data(2025, 3, 5))},
                             {"STORNO", Wartosc(true)},
                             {"BRUTTO", Wartosc(123.4)},
                             {"UWAGI", Wartosc("pierwsza\r\ndruga\rtrzecia\nkoniec")}},
                            {{"UID", Wartosc("U2")},
                             {"ROK", Wartosc(2025.0)},
                             {"UID_SYNC", Wartosc(1.0)},
                             {"NUMER_DOK", Wartosc("FV 2/2025")}},
                            {{"UID", Wartosc("U3")},
                             {"ROK", Wartosc(2025.0)},
                             {"UID_SYNC", Wartosc(2.0)},
                             {"NUMER_DOK", Wartosc("FV 3/2025")}},
                            {{"UID", Wartosc("U4")},
                             {"ROK", Wartosc(2025.0)},
                             {"UID_SYNC", Wartosc(0.0)},
                             {"NUMER_DOK", Wartosc("FV 4/2025")}}});
        portal = testy::PortalTestowy::zainstaluj();
    }
    void TearDown() override
    {
        if (okno) okno->destroy();
        testy::przetworzZdarzenia();
        KontekstZbioru::zamknijWszystkie();
        ZakonczOkres::ustawCzasBlokadyPortalu(std::chrono::milliseconds(10000));
        Z::wyczysc();
    }

    // The window of March prepared, with two ticked result rows and one unticked.
    void oknoPrzygotowane()
    {
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        ASSERT_TRUE(okno);
        ZakonczOkres::ustawPrzygotowanie([](ZakonczOkres& z) {
            z.oPrzegladarka->dodajPlik(Wartosc(true), Wartosc("PIT-5L-DLUGI"), Wartosc("WSPOLNIK-KOWALSKI"),
                                       Wartosc("/tmp/pit.pdf"));
            z.oPrzegladarka->dodajPlik(Wartosc(false), Wartosc("VAT7"), Wartosc(""), Wartosc("/tmp/vat.pdf"));
            z.oPrzegladarka->dodajInfo(Wartosc("Do zapłaty ZUS"), Wartosc("ZUS"), Wartosc(""), Wartosc(812.5));
            auto& w = *z.oPrzegladarka->aArray->back().tablica();
            w[P::ZALACZ - 1] = Wartosc(true);
        });
        okno->przygotujDokumenty();
        ZakonczOkres::ustawPrzygotowanie({});
    }

    testy::TymczasowyKorzen korzen{2025};
    testy::PrzywrocPortal przywroc;
    std::shared_ptr<testy::PortalTestowy> portal;
    QPointer<ZakonczOkres> okno;
};

TEST_F(PortalZamkniecia, AClosedMonthPushesTheYearsDataAndAdvancesTheMonth)
{
    dopisz("KONTA", {{{"ROK", Wartosc(2025.0)}, {"KONTO", Wartosc(100.0)}, {"NAZWA", Wartosc("Kasa")}},
                     {{"ROK", Wartosc(2024.0)}, {"KONTO", Wartosc(999.0)}, {"NAZWA", Wartosc("Zeszły rok")}}});
    oknoPrzygotowane();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(ZakonczOkres::PYTANIE_O_ZAMKNIECIE, true);
        okno->zakoncz();
    }
    testy::przetworzZdarzenia();

    const auto firmy = portal->zadaniaTypu("PatchCompanySetting");
    ASSERT_EQ(firmy.size(), 1u);
    EXPECT_EQ(firmy[0], "PatchCompanySetting|2025|[FIRMA@2025]\r\nKOD=00-950\r\nURZADSKARB=1435\r\nRYCZALT=1\r\n"
                        "RYCZ_KW1=0\r\nRYCZ_KW2=1\r\nRYCZ_KW3=0\r\nRYCZ_KW4=0\r\nRYCZALT_N=0\r\nKARTA_POD=0\r\n"
                        "BEZ_F_OPD=0\r\n");
    // Only this year's account.
    const auto konta = portal->zadaniaTypu("AddLedgerAccount");
    ASSERT_EQ(konta.size(), 1u);
    EXPECT_NE(konta[0].find("KONTO=100\r\n"), std::string::npos) << konta[0];
    EXPECT_TRUE(portal->zadaniaTypu("DeleteLedgerAccount").empty());

    // The rows due (0 or 1), never the one sent already; each says UID_SYNC=2.
    const auto wpisy = portal->zadaniaTypu("PatchLedgerEntry");
    ASSERT_EQ(wpisy.size(), 3u);
    EXPECT_EQ(wpisy[0].rfind("PatchLedgerEntry|U1 ", 0), 0u);
    EXPECT_EQ(wpisy[1].rfind("PatchLedgerEntry|U2 ", 0), 0u);
    EXPECT_EQ(wpisy[2].rfind("PatchLedgerEntry|U4 ", 0), 0u);
    const std::string& u1 = wpisy[0];
    // The table's own ROK column follows in its place, after UID_SYNC.
    for (const char* linia : {"|[DOKUMENT]\r\nROK=2025\r\n", "\r\nUID=U1", "\r\nUID_SYNC=2\r\nROK=2025\r\n",
                              "\r\nDATA=2025-03-05\r\n", "\r\nDATA_ZDAR=\r\n", "\r\nSTORNO=1\r\n",
                              "\r\nBRUTTO=123.40\r\n", "\r\nUWAGI=pierwsza drugatrzeciakoniec\r\n"})
        EXPECT_NE(u1.find(linia), std::string::npos) << linia << "\n" << u1;
    for (const char* brak : {"\r\nID=", "\r\nWST_UZYTK=", "\r\nZMI_DATA="})
        EXPECT_EQ(u1.find(brak), std::string::npos) << brak;
    EXPECT_EQ(stanyWysylki(), (std::map<std::string, int>{{"U1", 2}, {"U2", 2}, {"U3", 2}, {"U4", 2}}));

    // The month's results: deleted, then the ticked rows, codes cut to 6 and 10.
    EXPECT_EQ(portal->zadaniaTypu("DeleteLedgerResults"), (std::vector<std::string>{"DeleteLedgerResults|2025|3"}));
    ASSERT_EQ(portal->wyniki.size(), 2u);
    EXPECT_EQ(portal->wyniki[0].kod, "PIT-5L");
    EXPECT_EQ(portal->wyniki[0].podkod, "WSPOLNIK-K");
    EXPECT_EQ(portal->wyniki[0].pusty, "");
    EXPECT_EQ(portal->wyniki[0].plik, "/tmp/pit.pdf");
    EXPECT_FALSE(portal->wyniki[0].kwota.has_value());
    EXPECT_EQ(portal->wyniki[1].nazwa, "Do zapłaty ZUS");
    EXPECT_EQ(portal->wyniki[1].kwota, std::optional<double>(812.5));
    EXPECT_EQ(portal->wyniki[1].rok, 2025);
    EXPECT_EQ(portal->wyniki[1].miesiac, 3);

    // Closed: the closing date stored (and kept for the next run), the month advanced.
    EXPECT_FALSE(okno);
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 4);
    EXPECT_EQ(DTOS(ustawieniaFirmy()->pobierz("ZAMK_DATA").jakoData()), "20250331");
    ustawieniaFirmy()->wyczysc();
    WybierzTaFirme();
    EXPECT_EQ(DTOS(ustawieniaFirmy()->pobierz("ZAMK_DATA").jakoData()), "20250331");
}

TEST_F(PortalZamkniecia, ARefusedEntryIsToldKeepsItsStateAndLeavesThePeriodOpen)
{
    portal->odmowy = {"PatchLedgerEntry|U2"};
    oknoPrzygotowane();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(ZakonczOkres::NIE_ZSYNCHRONIZOWANO_DOKUMENTU);
        okno->zakoncz();
    }
    // The others went; the refused row is sent again by the next run.
    EXPECT_EQ(stanyWysylki(), (std::map<std::string, int>{{"U1", 2}, {"U2", 1}, {"U3", 2}, {"U4", 2}}));
    ASSERT_TRUE(okno);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 3);
    EXPECT_TRUE(ustawieniaFirmy()->pobierz("ZAMK_DATA").jakoData().pusta());

    portal->odmowy.clear();
    portal->zadania.clear();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(ZakonczOkres::PYTANIE_O_ZAMKNIECIE, false);
        okno->zakoncz();
    }
    testy::przetworzZdarzenia();
    EXPECT_EQ(portal->zadaniaTypu("PatchLedgerEntry").size(), 1u);
    EXPECT_EQ(stanyWysylki().at("U2"), 2);
    // "No" still advances the month and closes the window, the closing date untouched.
    EXPECT_FALSE(okno);
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 4);
    EXPECT_TRUE(ustawieniaFirmy()->pobierz("ZAMK_DATA").jakoData().pusta());
}

// Each step's refusal: what is told, whether the run goes on, and no closing offer.
TEST_F(PortalZamkniecia, EveryRefusalIsToldAndNoneClosesThePeriod)
{
    struct Przypadek {
        std::string odmowa, komunikat;
        bool dalej, wynikiWyslane;
    };
    dopisz("KONTA", {{{"ROK", Wartosc(2025.0)}, {"KONTO", Wartosc(100.0)}, {"NAZWA", Wartosc("Kasa")}}});
    for (const Przypadek& p : {Przypadek{"PatchCompanySetting", ZakonczOkres::NIE_ZSYNCHRONIZOWANO_FIRMY, false, false},
                               Przypadek{"AddLedgerAccount", ZakonczOkres::NIE_ZSYNCHRONIZOWANO_KONTA, true, true},
                               Przypadek{"DeleteLedgerResults", ZakonczOkres::NIE_USUNIETO_DOKUMENTOW, true, true},
                               Przypadek{"PostLedgerResult", ZakonczOkres::NIE_PRZESLANO_DOKUMENTU, true, true}}) {
        SCOPED_TRACE(p.odmowa);
        portal->odmowy = {p.odmowa};
        portal->zadania.clear();
        portal->wyniki.clear();
        oknoPrzygotowane();
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(p.komunikat);
        // The accounts' refusal is told and the run goes on to the closing offer.
        if (p.odmowa == "AddLedgerAccount") r.oczekujPytania(ZakonczOkres::PYTANIE_O_ZAMKNIECIE, false);
        okno->zakoncz();
        EXPECT_EQ(!portal->zadaniaTypu("DeleteLedgerResults").empty(), p.dalej);
        EXPECT_EQ(!portal->zadaniaTypu("PostLedgerResult").empty(), p.wynikiWyslane);
        testy::przetworzZdarzenia();
        if (p.odmowa == "AddLedgerAccount") {
            EXPECT_FALSE(okno);
            Z::ustaw("MiesiacKsiegowy", Wartosc(3));
            continue;
        }
        ASSERT_TRUE(okno);
        EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 3);
        okno->destroy();
        testy::przetworzZdarzenia();
    }
}

TEST_F(PortalZamkniecia, NotLoggedInPushesNothingAndOffersTheClosingAtOnce)
{
    portal->zalogowany = false;
    Z::ustaw("MiesiacKsiegowy", Wartosc(12));
    oknoPrzygotowane();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(ZakonczOkres::PYTANIE_O_ZAMKNIECIE, true);
        okno->zakoncz();
    }
    EXPECT_TRUE(portal->zadania.empty());
    // December stays December; the closing date is its last day.
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 12);
    EXPECT_EQ(DTOS(ustawieniaFirmy()->pobierz("ZAMK_DATA").jakoData()), "20251231");
}

TEST_F(PortalZamkniecia, ALoginLostOnTheWaySkipsTheRestButStillOffersTheClosing)
{
    portal->wylogujPo = "PatchLedgerEntry|U1";
    oknoPrzygotowane();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(ZakonczOkres::PYTANIE_O_ZAMKNIECIE, false);
        okno->zakoncz();
    }
    EXPECT_EQ(portal->zadaniaTypu("PatchLedgerEntry").size(), 1u);
    EXPECT_TRUE(portal->zadaniaTypu("DeleteLedgerResults").empty());
    EXPECT_EQ(stanyWysylki(), (std::map<std::string, int>{{"U1", 2}, {"U2", 1}, {"U3", 2}, {"U4", 0}}));
}

// A row locked by another workstation is not waited for without end: the run says so, the row
// keeps its state and the period stays open.
TEST_F(PortalZamkniecia, ARowLockedElsewhereTimesOutWithAMessage)
{
    const std::string dziennik = sciezkaTabeli("DZIENNIK").string();
    PULAZBIOROW().zamknijWszystkie();
    testy::InnyProces inny([&] {
        if (OTWORZZBIOR(dziennik, Wartosc(0), false) <= 0) return false;
        biezacyObszar().idzDo(1); // U1
        return RECLOCK();
    });
    ASSERT_TRUE(inny.zajal());
    ZakonczOkres::ustawCzasBlokadyPortalu(std::chrono::milliseconds(200));
    oknoPrzygotowane();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można zablokować dokumentu FV 1/2025 w dzienniku. Dokument zostanie przesłany "
                               "ponownie przy następnym przesyłaniu do portalu.");
        okno->zakoncz();
    }
    inny.zakoncz();
    EXPECT_EQ(stanyWysylki(), (std::map<std::string, int>{{"U1", 0}, {"U2", 2}, {"U3", 2}, {"U4", 2}}));
    ASSERT_TRUE(okno);
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 3);
}

// Another workstation edits an entry while it is on its way to the portal: the entry read before
// is not what the row now holds, so it is not marked sent under the lock; it stays to be sent
// again, the user is told, and the period stays open. The others are marked.
TEST_F(PortalZamkniecia, AnEntryEditedElsewhereWhileSentStaysToBeSentAgain)
{
    bool zmieniony = false;
    portal->poZadaniu = [&zmieniony](const std::string& z) {
        if (zmieniony || z.rfind("PatchLedgerEntry|U1", 0) != 0) return;
        zmieniony = true;
        const int obszar = SELECT();
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("DZIENNIK"));
            ObszarRoboczy& o = biezacyObszar();
            o.idzDo(1); // U1
            ASSERT_TRUE(o.zablokujRekord());
            o.ustawPole("BRUTTO", Wartosc(200.0));
            o.odblokujRekordy();
        }
        DBSELECTAREA(obszar);
    };
    oknoPrzygotowane();
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Dokument FV 1/2025 w dzienniku został zmieniony na innym stanowisku w czasie "
                               "przesyłania. Dokument zostanie przesłany ponownie przy następnym przesyłaniu do "
                               "portalu.");
        okno->zakoncz();
    }
    portal->poZadaniu = nullptr;
    EXPECT_TRUE(zmieniony);
    EXPECT_EQ(stanyWysylki(), (std::map<std::string, int>{{"U1", 0}, {"U2", 2}, {"U3", 2}, {"U4", 2}}));
    ASSERT_TRUE(okno);
    EXPECT_EQ(Z::pobierz("MiesiacKsiegowy").jakoLiczba(), 3) << "okres zamknięty mimo niewysłanej zmiany";
}

TEST_F(PortalZamkniecia, TheAccountsOfTheYearAreReconciledWithThePortal)
{
    dopisz("KONTA", {{{"ROK", Wartosc(2025.0)}, {"KONTO", Wartosc(100.0)}, {"NAZWA", Wartosc("Kasa")}},
                     {{"ROK", Wartosc(2025.0)}, {"KONTO", Wartosc(200.0)}, {"NAZWA", Wartosc("Bank nowy")}},
                     {{"ROK", Wartosc(2025.0)}, {"KONTO", Wartosc(300.0)}, {"NAZWA", Wartosc("Towary")}},
                     {{"ROK", Wartosc(2024.0)}, {"KONTO", Wartosc(400.0)}, {"NAZWA", Wartosc("Zeszły rok")}}});
    // The portal's own form of an account: its content as the program sends it.
    std::string naPortalu;
    ASSERT_GT(OTWORZZBIOR("KONTA"), 0);
    auto& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        const std::string konto = STRTRIM(o.pole("KONTO").jakoLiczba());
        if (konto != "200" && konto != "300") continue;
        std::string t = "[" + konto + "]\r\n";
        for (const auto& p : o.tabela().pola()) {
            std::string v = ALLTRIM(o.pole(p.nazwa).jakoTekst());
            if (p.typ == 'N') v = STRTRIM(o.pole(p.nazwa).jakoLiczba(), std::nullopt, p.dziesietne);
            if (p.nazwa == "NAZWA" && konto == "200") v = "Bank";
            if (p.typ == 'L') v = o.pole(p.nazwa).jakoLogiczna() ? "1" : "0";
            t += p.nazwa + "=" + v + "\r\n";
        }
        naPortalu += t;
    }
    ZAMKNIJZBIOR();
    naPortalu += "[900]\r\nROK=2025\r\nKONTO=900\r\nNAZWA=Tylko na portalu\r\n";
    portal->kontaPortalu[2025] = naPortalu;

    const int obszar = SELECT();
    EXPECT_TRUE(ZakonczOkres::synchronizujKonto());
    EXPECT_EQ(SELECT(), obszar);
    std::vector<std::string> zadania;
    for (const auto& z : portal->zadania)
        zadania.push_back(z.substr(0, z.find("|[")));
    EXPECT_EQ(zadania, (std::vector<std::string>{"GetLedgerAccounts|2025", "AddLedgerAccount|2025",
                                                 "PatchLedgerAccount|2025|200", "DeleteLedgerAccount|2025|900"}));

    // A refused addition: told, nothing after it sent, KONTA closed again.
    portal->zadania.clear();
    portal->odmowy = {"AddLedgerAccount"};
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(ZakonczOkres::NIE_ZSYNCHRONIZOWANO_KONTA);
        EXPECT_FALSE(ZakonczOkres::synchronizujKonto());
    }
    EXPECT_EQ(portal->zadania.size(), 2u);
    EXPECT_EQ(SELECT(), obszar);
}

TEST_F(PortalZamkniecia, TheSoleOwnersDataGoOnlyForOneOwnerRow)
{
    // None: nothing sent, true.
    EXPECT_TRUE(ZakonczOkres::synchronizujDaneWlasciciela());
    EXPECT_TRUE(portal->zadania.empty());

    dopisz("WSPOLNIK",
           {{{"IMIE", Wartosc(" Jan ")}, {"NAZWISKO", Wartosc("Kowalski")}, {"ZUS_WSP", Wartosc("<zus/>")}}});
    EXPECT_TRUE(ZakonczOkres::synchronizujDaneWlasciciela());
    ASSERT_EQ(portal->zadania.size(), 2u);
    const std::string& dane = portal->zadania[0];
    EXPECT_EQ(dane.rfind("PatchNaturalPerson|2025|[WSPOLNIK@2025]\r\nIMIE=Jan\r\nNAZWISKO=Kowalski\r\n", 0), 0u)
        << dane;
    // Nineteen lines after the section; an owner without a birth date sends the empty date's text.
    EXPECT_EQ(std::count(dane.begin(), dane.end(), '\n'), 20);
    EXPECT_NE(dane.find("\r\nDATAURODZE=" + DTOC(Data()) + "\r\n"), std::string::npos) << dane;
    EXPECT_EQ(portal->zadania[1], "PatchNaturalPersonSocialInsurance|2025|<zus/>");

    // A refused owner push sends no contribution table.
    portal->zadania.clear();
    portal->odmowy = {"PatchNaturalPerson|"};
    EXPECT_FALSE(ZakonczOkres::synchronizujDaneWlasciciela());
    EXPECT_EQ(portal->zadania.size(), 1u);

    // Two rows (a partnership): nothing, true.
    portal->zadania.clear();
    portal->odmowy.clear();
    dopisz("WSPOLNIK", {{{"IMIE", Wartosc("Anna")}}});
    EXPECT_TRUE(ZakonczOkres::synchronizujDaneWlasciciela());
    EXPECT_TRUE(portal->zadania.empty());
}

// A company table of an older structure lacks a column the settings' text reads: the error
// names it and reaches the caller's handler (the text is built with an area selected and a
// table open on the way), the caller's area is selected again, and the next call fails alike.
TEST(PortalZamknieciaStaraTabela, AMissingColumnOfTheCompanyTableIsAnErrorTheCallerCatches)
{
    const std::vector<PoleTabeli> wszystkie = {{"KOD", 'C', 6, 0},      {"URZADSKARB", 'C', 4, 0},
                                               {"RYCZALT", 'L', 1, 0},  {"RYCZ_KW1", 'L', 1, 0},
                                               {"RYCZ_KW2", 'L', 1, 0}, {"RYCZ_KW3", 'L', 1, 0},
                                               {"RYCZ_KW4", 'L', 1, 0}, {"RYCZALT_N", 'L', 1, 0},
                                               {"KARTA_POD", 'L', 1, 0}, {"BEZ_F_OPD", 'L', 1, 0}};
    for (const char* brak : {"BEZ_F_OPD", "KOD", "RYCZ_KW3"}) {
        testy::TymczasowyKorzen korzen{2025};
        std::vector<PoleTabeli> pola;
        for (const auto& p : wszystkie)
            if (p.nazwa != brak) pola.push_back(p);
        TabelaDbf::utworz(korzen.korzen / "2025" / "FIRMA.DBF", pola);
        testy::dopiszWiersz("FIRMA", {{"RYCZALT", Wartosc(true)}});
        const int obszar = SELECT();
        for (int raz = 1; raz <= 2; ++raz) {
            std::string zlapany = "(bez błędu)";
            try {
                ZakonczOkres::tekstUstawienFirmy();
            } catch (const BladWykonania& b) {
                zlapany = b.tekst();
            }
            EXPECT_EQ(zlapany, "Tabela FIRMA nie ma pola " + std::string(brak) + ".") << brak << ", raz " << raz;
            EXPECT_EQ(SELECT(), obszar) << brak;
        }
        KontekstZbioru::zamknijWszystkie();
        Z::wyczysc();
    }
}

} // namespace

} // namespace testy_zakoncz_okres_portal
