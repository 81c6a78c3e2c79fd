// Exchange rates: the conversions, the applied-rate note and the lookup over KURS with a
// source that answers what each test scripts.

#include "TabeleWalut.h"

#include "vat/Kursy.h"
#include "vat/KursyEBC.h"
#include "vat/KursyNBP.h"

#include "Diagnostyka.h"
#include "SilnikXql.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <map>

namespace testy_kursy {

using namespace jx;
using namespace jx::podstawy;
using namespace jx::testy;

namespace {

// Parses the number from its text, so expected values such as 4.0123 do not pass through a double.
// The result is dereferenced unchecked: t must be text that parses.
Dziesietna dKursow(const char* t)
{
    return *Dziesietna::zTekstu(t);
}

// A national-bank source answering from a script by day: a missing day has no rate.
template <class Baza> class ZrodloSkryptowane : public Baza {
public:
    // Keyed by day alone: the currency code is not looked at, so one entry answers for each
    // currency asked on that day.
    std::map<Data, OdpowiedzZrodla> odpowiedzi;
    // Requests in the order they came, which shows the days a search visited or that it did not
    // reach the source.
    std::vector<std::pair<std::string, Data>> pytania;

    // Records the request before looking up the answer, so days without a rate are counted too. A
    // day missing from the script yields brakKursu, after which the search may step back a day,
    // while a scripted blad ends it.
    OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania*) override
    {
        pytania.emplace_back(kod, data);
        const auto it = odpowiedzi.find(data);
        return it == odpowiedzi.end() ? OdpowiedzZrodla::brakKursu() : it->second;
    }
    TekstPobrany Url(const std::string&, const Data&, const std::string&) override
    {
        return TekstPobrany::blad("nieużywane");
    }
    // Keeps the days in the order asked, repeats included, so the path of a search compares as one
    // list.
    std::vector<Data> dni() const
    {
        std::vector<Data> w;
        for (const auto& p : pytania)
            w.push_back(p.second);
        return w;
    }
};
using ZrodloNBP = ZrodloSkryptowane<KursyNBP>;
using ZrodloEBC = ZrodloSkryptowane<KursyEBC>;

class KursyTestowe : public WalutyTestowe {
protected:
    void SetUp() override
    {
        WalutyTestowe::SetUp();
        // PRZELICZ is the number of units a rate is quoted for: at 1.5 per 100, 1000 HUF make 1000
        // * 1.5 / 100 = 15.
        dopisz("WALUTA", {{{"WALUTA", Wartosc("HUF")}, {"PRZELICZ", Wartosc(100)}}});
        dopisz("KURS", {}); // made by the maintenance run in the program
    }
    static void wylaczPobieranie() { ustaw("Aktualizacja", "Kursy", "Nie"); }
    static void zapiszKurs(const std::string& waluta, const Data& dzien, double kurs, const std::string& tabela)
    {
        dopisz("KURS", {{{"WALUTA", Wartosc(waluta)},
                         {"DATA", Wartosc(dzien)},
                         {"KURS", Wartosc(kurs)},
                         {"TABELA", Wartosc(tabela)}}});
    }
    // The column order fixes the indexes used by the tests: [1] is the date, [2] the rate, [3] the
    // table.
    static std::vector<std::vector<Wartosc>> kursy() { return wiersze("KURS", {"WALUTA", "DATA", "KURS", "TABELA"}); }
};

// A Saturday, a Friday and a Thursday well in the past.
const Data SOBOTA(2024, 3, 16);
const Data PIATEK(2024, 3, 15);
const Data CZWARTEK(2024, 3, 14);

} // namespace

TEST_F(KursyTestowe, ConversionsForwardAndBack)
{
    // Prices are rounded to as many places as this variable says: with 4, 12.34567 becomes 12.3457
    // and 1.23456 * 4.3 = 5.308608 becomes 5.3086.
    ZmiennePubliczne::ustaw("MagazynIMPP", Wartosc(4));
    using F = Dziesietna (*)(Dziesietna, Dziesietna, const std::string&);
    struct Przypadek {
        const char* opis;
        F f;
        const char* kwota;
        const char* kurs;
        std::string kod;
        const char* wynik;
    };
    // The PLN rows differ by direction: forward the rate 9 is ignored, backward 10 is still
    // divided by 4. A zero rate gives 0 forward, while backward the amount comes back unchanged
    // instead of being divided by zero. Backward HUF multiplies by its 100 units: 15 / 1.5 * 100 =
    // 1000. The unrounded forms keep 1.11 * 4.3333 = 4.809963 whole and 1 / 3 to six places.
    const Przypadek przypadki[] = {
        {"przelicz EUR", &Kursy::przelicz, "100", "4.3", "EUR", "430"},
        {"przelicz HUF na 100 jednostek", &Kursy::przelicz, "1000", "1.5", "HUF", "15"},
        {"przelicz krajowej bez kursu", &Kursy::przelicz, "1234.56", "9", "PLN", "1234.56"},
        {"przelicz do grosza w górę od połowy", &Kursy::przelicz, "2.675", "1", "EUR", "2.68"},
        {"przelicz z zerowym kursem", &Kursy::przelicz, "100", "0", "EUR", "0"},
        {"przeliczOdwrotnie EUR", &Kursy::przeliczOdwrotnie, "430", "4.3", "EUR", "100"},
        {"przeliczOdwrotnie HUF", &Kursy::przeliczOdwrotnie, "15", "1.5", "HUF", "1000"},
        {"przeliczOdwrotnie bez kursu", &Kursy::przeliczOdwrotnie, "123.45", "0", "EUR", "123.45"},
        {"przeliczOdwrotnie krajowej", &Kursy::przeliczOdwrotnie, "10", "4", "PLN", "2.5"},
        {"przeliczCene krajowej", &Kursy::przeliczCene, "12.34567", "4.3", "PLN", "12.3457"},
        {"przeliczCene EUR", &Kursy::przeliczCene, "1.23456", "4.3", "EUR", "5.3086"},
        {"przeliczOdwrotnieCene HUF", &Kursy::przeliczOdwrotnieCene, "1", "1.5", "HUF", "66.6667"},
        {"przeliczBezZaokraglenia", &Kursy::przeliczBezZaokraglenia, "1.11", "4.3333", "EUR", "4.809963"},
        {"przeliczOdwrotnieBezZaokraglenia", &Kursy::przeliczOdwrotnieBezZaokraglenia, "1", "3", "EUR", "0.333333"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(p.f(dKursow(p.kwota), dKursow(p.kurs), p.kod), dKursow(p.wynik)) << p.opis;
}

TEST_F(KursyTestowe, PriceDecimalsFollowTheCompanySettingUntilTheRepairRunSetsThem)
{
    // With both variables absent, prices fall back to two places, so 12.34567 gives 12.35; once
    // MagazynIMPP is 3 it gives 12.346.
    ZmiennePubliczne::usun("MagazynIMPP");
    ZmiennePubliczne::usun("oFirma");
    EXPECT_EQ(Kursy::przeliczCene(dKursow("12.34567"), 1, "PLN"), dKursow("12.35"));
    ZmiennePubliczne::ustaw("MagazynIMPP", Wartosc(3));
    EXPECT_EQ(Kursy::przeliczCene(dKursow("12.34567"), 1, "PLN"), dKursow("12.346"));
    ZmiennePubliczne::usun("MagazynIMPP");
}

TEST_F(KursyTestowe, AppliedRateNote)
{
    struct Przypadek {
        const char* kurs;
        std::string kod, tabela;
        Data dataTabeli;
        std::string tekst;
    };
    // The rate is written with four places, so 1.23456 shows as 1.2346, and for HUF the note names
    // 100 units. Code and table number are trimmed; a table of blanks leaves out the whole bracket
    // even when a date is given.
    const Przypadek przypadki[] = {
        {"4.3", "EUR", "", {}, "Zastosowano kurs 1 EUR = 4.3000 PLN"},
        {"4.3", "EUR ", "   ", Data(2024, 1, 2), "Zastosowano kurs 1 EUR = 4.3000 PLN"},
        {"1.23456", "HUF", "", {}, "Zastosowano kurs 100 HUF = 1.2346 PLN"},
        {"4.2", "EUR", " 001/A/NBP/2024 ", Data(2024, 1, 2),
         "Zastosowano kurs 1 EUR = 4.2000 PLN (Tabela 001/A/NBP/2024 z dnia " + DTOC(Data(2024, 1, 2)) + ")"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Kursy::zastosowanoKurs(dKursow(p.kurs), p.kod, p.tabela, p.dataTabeli), p.tekst);
}

TEST_F(KursyTestowe, DomesticAndEuroAnswerWithoutAskingTheSource)
{
    auto nbp = std::make_shared<ZrodloNBP>();
    auto ebc = std::make_shared<ZrodloEBC>();
    // The home currency, by code or by its sign, is worth 1 on the day asked, with no table. For
    // the European source the same holds for EUR.
    EXPECT_EQ(Kursy::pobierz("PLN", PIATEK, nullptr, 30, nbp), (KursWDniu{1, "", PIATEK}));
    EXPECT_EQ(Kursy::pobierz("zł", PIATEK, nullptr, 30, nbp), (KursWDniu{1, "", PIATEK}));
    // No code at all is no currency: no rate.
    EXPECT_EQ(Kursy::pobierz("   ", PIATEK, nullptr, 30, nbp), (KursWDniu{0, "", PIATEK}));
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK, nullptr, 30, ebc), (KursWDniu{1, "", PIATEK}));
    EXPECT_TRUE(nbp->pytania.empty());
    EXPECT_TRUE(ebc->pytania.empty());
    EXPECT_TRUE(kursy().empty());
}

TEST_F(KursyTestowe, EuropeanRatesAreAskedForTheZlotyAndNeverStored)
{
    auto ebc = std::make_shared<ZrodloEBC>();
    ebc->odpowiedzi[PIATEK] = OdpowiedzZrodla::zKursem(dKursow("4.3"), "");
    // A row for the very day asked: if the look-up read KURS for the European source, it would
    // answer 9.99 here rather than Friday's downloaded 4.3.
    zapiszKurs("PLN", SOBOTA, 9.99, "NIE DLA EBC");
    EXPECT_EQ(Kursy::pobierz("PLN", SOBOTA, nullptr, 30, ebc), (KursWDniu{dKursow("4.3"), "", PIATEK}));
    ASSERT_EQ(ebc->pytania.size(), 2u);
    EXPECT_EQ(ebc->pytania[0].first, "PLN");
    EXPECT_EQ(kursy().size(), 1u); // only the row written above
}

TEST_F(KursyTestowe, StoredRateOnASaturdayStepsBackToFriday)
{
    zapiszKurs("EUR", PIATEK, 4.3, "053/A/NBP/2024");
    auto nbp = std::make_shared<ZrodloNBP>(); // no rate for any day
    // Friday is requested from the source although its rate is already in KURS; the stored row
    // serves because the source has nothing. The result carries Friday's date, not that of the
    // Saturday asked.
    EXPECT_EQ(Kursy::pobierz("EUR", SOBOTA, nullptr, 30, nbp), (KursWDniu{dKursow("4.3"), "053/A/NBP/2024", PIATEK}));
    EXPECT_EQ(nbp->dni(), (std::vector<Data>{SOBOTA, PIATEK}));
}

TEST_F(KursyTestowe, StoredRateKeepsItsTableWhenNothingIsDownloaded)
{
    wylaczPobieranie();
    EXPECT_FALSE(Kursy::AktualizujZInternetu());
    zapiszKurs("EUR", PIATEK, 4.3, "053/A/NBP/2024");
    auto nbp = std::make_shared<ZrodloNBP>();
    const KursWDniu k = Kursy::pobierz("EUR", PIATEK, nullptr, 30, nbp);
    EXPECT_EQ(k, (KursWDniu{dKursow("4.3"), "053/A/NBP/2024", PIATEK}));
    EXPECT_TRUE(nbp->pytania.empty());
    EXPECT_EQ(Kursy::zastosowanoKurs(k.kurs, "EUR", k.tabela, k.data),
              "Zastosowano kurs 1 EUR = 4.3000 PLN (Tabela 053/A/NBP/2024 z dnia " + DTOC(PIATEK) + ")");
}

TEST_F(KursyTestowe, WithoutAnyRateTheSearchEndsEightDaysBack)
{
    wylaczPobieranie();
    zapiszKurs("EUR", SOBOTA - 8, 4.1, ""); // one day too far
    // On reaching SOBOTA - 8, which is 8 March, the search stops without using the row planted
    // there. The answer is a rate of 0 with the day it stopped on, so a zero rate is the sign that
    // nothing was found.
    EXPECT_EQ(Kursy::pobierz("EUR", SOBOTA), (KursWDniu{0, "", SOBOTA - 8}));
    // A smaller budget ends sooner, at the day it ran out.
    EXPECT_EQ(Kursy::pobierz("EUR", SOBOTA, nullptr, 2), (KursWDniu{0, "", SOBOTA - 2}));
}

TEST_F(KursyTestowe, DownloadSettingIsOffOnlyForNie)
{
    struct Przypadek {
        const char* wartosc;
        bool wlaczone;
    };
    // The start of the value decides, and case matters: "Nie pobieraj" switches downloads off,
    // while "nie" and an empty value leave them on.
    const Przypadek przypadki[] = {{"Nie", false}, {"Nie pobieraj", false}, {"Tak", true}, {"", true}, {"nie", true}};
    for (const auto& p : przypadki) {
        ustaw("Aktualizacja", "Kursy", p.wartosc);
        EXPECT_EQ(Kursy::AktualizujZInternetu(), p.wlaczone) << p.wartosc;
    }
}

TEST_F(KursyTestowe, DownloadedRatesAreStoredWithTheirTable)
{
    // A row for the same currency and day, there to be replaced: the two downloads below must
    // leave two rows, not three.
    zapiszKurs("USD", PIATEK, 3.5, "STARA");
    auto nbp = std::make_shared<ZrodloNBP>();
    nbp->odpowiedzi[PIATEK] = OdpowiedzZrodla::zKursem(dKursow("3.9876"), "053/A/NBP/2024");
    nbp->odpowiedzi[CZWARTEK] = OdpowiedzZrodla::zKursem(dKursow("4.0123"));
    EXPECT_EQ(Kursy::pobierz("USD", PIATEK, nullptr, 30, nbp),
              (KursWDniu{dKursow("3.9876"), "053/A/NBP/2024", PIATEK}));
    EXPECT_EQ(Kursy::pobierz("USD", CZWARTEK, nullptr, 30, nbp), (KursWDniu{dKursow("4.0123"), "", CZWARTEK}));

    // Rows in key order: Thursday's first.
    const auto w = kursy();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0][1].data(), CZWARTEK);
    EXPECT_EQ(w[0][2].jakoLiczba(), 4.0123);
    EXPECT_EQ(ALLTRIM(w[0][3].jakoTekst()), "");
    EXPECT_EQ(w[1][1].data(), PIATEK);
    EXPECT_EQ(w[1][2].jakoLiczba(), 3.9876); // the day's row overwritten
    EXPECT_EQ(ALLTRIM(w[1][3].jakoTekst()), "053/A/NBP/2024");
}

TEST_F(KursyTestowe, HolidayWithoutARateTakesTheDayBeforeAndStoresOnlyThatDay)
{
    auto nbp = std::make_shared<ZrodloNBP>();
    nbp->odpowiedzi[CZWARTEK] = OdpowiedzZrodla::zKursem(dKursow("4.31"), "052/A/NBP/2024");
    // Friday has no answer, so Thursday's rate is returned and saved under Thursday's date, and no
    // row is made for Friday.
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK, nullptr, 30, nbp),
              (KursWDniu{dKursow("4.31"), "052/A/NBP/2024", CZWARTEK}));
    const auto w = kursy();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][1].data(), CZWARTEK);
}

TEST_F(KursyTestowe, FailedDownloadIsToldOnceAndStopsTheSearch)
{
    // A usable rate one day earlier: if a failure were treated like a day without a rate, the
    // search would step back and answer 4.3.
    zapiszKurs("EUR", CZWARTEK, 4.3, "");
    auto nbp = std::make_shared<ZrodloNBP>();
    nbp->odpowiedzi[PIATEK] = OdpowiedzZrodla::blad();
    // Another table becomes the current work area, to check that pobierz leaves the caller's
    // selection as it found it even when the download fails.
    const auto inna = korzen_.korzen / "2024" / "INNA.DBF";
    TabelaDbf::utworz(inna, {{"NAZWA", 'C', 10, 0}});
    const int obszar = OTWORZZBIOR(inna.string());
    {
        SkryptowanyRozmowca r;
        // The message names the trimmed code, although the look-up is given EUR with a trailing
        // blank.
        r.oczekujNiepowodzenia("Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK));
        EXPECT_EQ(Kursy::pobierz("EUR ", PIATEK, nullptr, 30, nbp), (KursWDniu{0, "", PIATEK}));
    }
    EXPECT_EQ(nbp->dni(), (std::vector<Data>{PIATEK}));
    EXPECT_EQ(SELECT(), obszar);
    EXPECT_EQ(kursy().size(), 1u);
}

TEST_F(KursyTestowe, FutureDaysAreNotDownloadedButStepBackToToday)
{
    const Data dzis = Data::dzis();
    auto nbp = std::make_shared<ZrodloNBP>();
    nbp->odpowiedzi[dzis] = OdpowiedzZrodla::zKursem(dKursow("4.25"), "T");
    // Three days ahead: the future days are passed over without a request, and the first day asked
    // is today.
    EXPECT_EQ(Kursy::pobierz("EUR", dzis + 3, nullptr, 30, nbp), (KursWDniu{dKursow("4.25"), "T", dzis}));
    EXPECT_EQ(nbp->dni(), (std::vector<Data>{dzis}));
}

TEST_F(KursyTestowe, LockedRowKeepsItsValuesAndTheDownloadedRateIsAnswered)
{
    zapiszKurs("EUR", PIATEK, 4.1, "STARA");
    KontekstZbioru inny;
    // A second opening of KURS holds the lock on its only row, so the look-up cannot overwrite it;
    // the downloaded 4.2 is still answered.
    ASSERT_TRUE(inny.otworz("KURS"));
    ASSERT_TRUE(RECLOCK());
    auto nbp = std::make_shared<ZrodloNBP>();
    nbp->odpowiedzi[PIATEK] = OdpowiedzZrodla::zKursem(dKursow("4.2"), "NOWA");
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK, nullptr, 30, nbp), (KursWDniu{dKursow("4.2"), "NOWA", PIATEK}));
    inny.zamknij();
    const auto w = kursy();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][2].jakoLiczba(), 4.1);
    EXPECT_EQ(ALLTRIM(w[0][3].jakoTekst()), "STARA");
}

TEST_F(KursyTestowe, ARateTheColumnCannotHoldIsRefusedAndWritesNothing)
{
    // KURS keeps N 12,4: eight digits before the point do not fit, and a rate of more than four
    // places is never rounded to fit (to nothing, or to another rate). A saved row keeps its rate
    // and its table; without one no row is added.
    struct Przypadek {
        const char* opis;
        const char* kurs;
        // Whether a saved row exists before the look-up, so that both a row kept and a row not
        // added are covered.
        bool zapisany;
        const char* powod;
    };
    // N 12,4 is twelve characters including the point and four decimals, which leaves seven digits
    // before it: 12345678.5000 would need thirteen. 0.00004 would become 0.0000, and 4.27185 would
    // have to become another rate.
    const Przypadek przypadki[] = {
        {"za duży, z zapisanym", "12345678.5", true,
         "Kurs 12345678.5 podany przez serwis nie mieści się w polu KURS (N 12,4) tabeli kursów."},
        {"za duży, bez zapisanego", "12345678.5", false,
         "Kurs 12345678.5 podany przez serwis nie mieści się w polu KURS (N 12,4) tabeli kursów."},
        {"zero po zaokrągleniu", "0.00004", false,
         "Kurs 0.00004 podany przez serwis ma więcej miejsc po przecinku, niż mieści pole KURS (N 12,4) tabeli "
         "kursów; nie zaokrąglono go."},
        {"pięć miejsc, z zapisanym", "4.27185", true,
         "Kurs 4.27185 podany przez serwis ma więcej miejsc po przecinku, niż mieści pole KURS (N 12,4) tabeli "
         "kursów; nie zaokrąglono go."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        {
            // The cases share one fixture, so the row left by the case before is deleted first;
            // each row is locked for its deletion.
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("KURS"));
            for (auto& o = biezacyObszar(); !o.eof(); o.pomin()) {
                ASSERT_TRUE(RECLOCK());
                o.usun();
                RECUNLOCK();
            }
        }
        // The table OLD shows an overwrite even if the fifth decimal of 4.27185 were merely cut
        // off and the rate stayed 4.2718.
        if (p.zapisany) zapiszKurs("EUR", PIATEK, 4.2718, "OLD");
        const auto przed = kursy();
        auto nbp = std::make_shared<ZrodloNBP>();
        nbp->odpowiedzi[PIATEK] = OdpowiedzZrodla::zKursem(dKursow(p.kurs), "001/A/NBP/2025");
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie można pobrać kursu walut EUR z dnia " + DTOC(PIATEK) + "\n" + p.powod);
        EXPECT_EQ(Kursy::pobierz("EUR", PIATEK, nullptr, 30, nbp), (KursWDniu{0, "", PIATEK}));
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(nbp->dni(), (std::vector<Data>{PIATEK})); // refused, not stepped back over
        const auto po = kursy();
        ASSERT_EQ(po.size(), przed.size());
        for (std::size_t i = 0; i < po.size(); ++i) {
            EXPECT_EQ(po[i][2].jakoLiczba(), przed[i][2].jakoLiczba());
            EXPECT_EQ(ALLTRIM(po[i][3].jakoTekst()), ALLTRIM(przed[i][3].jakoTekst()));
        }
    }
}

TEST_F(KursyTestowe, TheRateUsedIsTheRateSaved)
{
    // The rate answered at once is the one a later look-up reads back from KURS (one of more
    // places than the column keeps is refused: see above).
    auto nbp = std::make_shared<ZrodloNBP>();
    nbp->odpowiedzi[PIATEK] = OdpowiedzZrodla::zKursem(dKursow("4.2719"), "053/A/NBP/2024");
    nbp->odpowiedzi[CZWARTEK] = OdpowiedzZrodla::zKursem(dKursow("3.9876"), "052/A/NBP/2024");
    const KursWDniu teraz = Kursy::pobierz("EUR", PIATEK, nullptr, 30, nbp);
    EXPECT_EQ(teraz, (KursWDniu{dKursow("4.2719"), "053/A/NBP/2024", PIATEK}));
    EXPECT_EQ(Kursy::pobierz("USD", CZWARTEK, nullptr, 30, nbp).kurs, dKursow("3.9876"));
    // From here on the same calls must be answered from the rows saved above, and 4.2719 has to
    // come back from the numeric column exactly.
    wylaczPobieranie();
    EXPECT_EQ(Kursy::pobierz("EUR", PIATEK, nullptr, 30, nbp).kurs, teraz.kurs);
    EXPECT_EQ(Kursy::pobierz("USD", CZWARTEK, nullptr, 30, nbp).kurs, dKursow("3.9876"));
}

TEST_F(KursyTestowe, DefaultSourceIsTheNationalBank)
{
    // Keeps the default source, a real one, from being contacted; the last look-up passes no
    // source and relies on the stored row.
    wylaczPobieranie();
    zapiszKurs("EUR", PIATEK, 4.3, "053/A/NBP/2024");
    EXPECT_NE(dynamic_cast<KursyNBP*>(Kursy::oKursy().get()), nullptr);
    EXPECT_EQ(Kursy::oKursy()->cNazwa, "średnich NBP");
    EXPECT_EQ(Kursy::pobierz("EUR", SOBOTA), (KursWDniu{dKursow("4.3"), "053/A/NBP/2024", PIATEK}));
}

} // namespace testy_kursy
