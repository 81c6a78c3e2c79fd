// The owner's contributions on both storage modes: the stored ZUS table written through the
// owners' table (WSPOLNIK) and read back by the DRA, the KEDU rows and the deductions of the
// tax advances, with the contribution table (WSPLAC) and the declarations (KEDU) in files or
// on the throw-away PostgreSQL server. Every amount is held to the model of the act, so files
// and server give the same ones.
#include "Firma.h"
#include "FormaDanych.h"
#include "FormularzBiezacy.h"
#include "Katalog.h"
#include "Kedu.h"
#include "Liczby.h"
#include "ModelUstawyZdrowotnej.h"
#include "ZdrowotneWTabeli.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "SkladkiZaplacone.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace testy_zus_wspolnika {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
constexpr const char* PESEL = "80010112345";

class SkladkiNaObuFormach : public ::testing::TestWithParam<testy::Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        korzen = katalog.korzen.string() + "/";
        std::filesystem::create_directories(korzen + "Tabele");
        ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
        ASSERT_NO_FATAL_FAILURE(testy::dopiszWierszeKatalogu("WSPLAC", "WSPLAC"));
        // One owner's row in every year.
        for (int rok = 2022; rok <= 2026; ++rok) {
            const std::string folder = korzen + std::to_string(rok) + "/";
            std::filesystem::create_directories(folder);
            ASSERT_TRUE(XDLCREATE(folder + "WSPOLNIK", "WSPOLNIK"));
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPOLNIK", {}, rok));
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("NAZWISKO", Wartosc("Kowalski"));
            biezacyObszar().ustawPole("IMIE", Wartosc("Jan"));
            biezacyObszar().ustawPole("PESEL", Wartosc(PESEL));
            for (int m = 1; m <= 12; ++m) // the sole owner's share of the register
                biezacyObszar().ustawPole(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m),
                                          Wartosc(100));
            RECUNLOCK();
        }
        ASSERT_TRUE(XDLCREATE(korzen + "2026/KEDU", "KEDU"));
        PULAZBIOROW().zamknijWszystkie();
        forma.przeniesNaSerwer({"WSPLAC", "WSPOLNIK", "KEDU"});
    }

    void TearDown() override
    {
        PULAZBIOROW().zamknijWszystkie();
        forma.zakoncz();
        for (const char* nazwa : {"oFirma", "RokKsiegowy", "KatalogDanych", "KatalogKorzenia"})
            Z::usun(nazwa);
    }

    // A company of this form of taxation as oFirma: "RYCZALT", "KARTA_POD" or none.
    static void firma(const std::string& kolumna)
    {
        auto f = std::make_shared<Firma>();
        f->ustawPole("NAZWASKR", Wartosc("Firma"));
        if (!kolumna.empty()) f->ustawPole(kolumna, Wartosc(true));
        Z::ustaw("oFirma", ObiektPtr(f));
    }

    void rok(int r) const
    {
        Z::ustaw("RokKsiegowy", r);
        Z::ustaw("KatalogDanych", korzen + std::to_string(r) + "/");
    }

    // The owner's row of the year as the editor saves it: the table, the return form, the
    // previous year's revenue the lump sum pays by, when the contributions are paid.
    void zapisz(int r, const std::string& xml, int pit5L, std::optional<double> przychod, bool wTymSamym = false)
    {
        rok(r);
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, r));
        ObszarRoboczy& o = biezacyObszar();
        o.naPoczatek();
        ASSERT_FALSE(o.eof());
        ASSERT_TRUE(o.zablokujRekord());
        o.ustawPole("ZUS_WSP", Wartosc(xml));
        o.ustawPole("PIT5L", Wartosc(pit5L));
        o.ustawPole("DRA_NPPZR", Wartosc(przychod.has_value()));
        o.ustawPole("DRA_PPR", Wartosc(przychod.value_or(0.0)));
        o.ustawPole("SKLADKI", Wartosc(wTymSamym));
        o.odblokujRekordy();
    }

    // Each month's DRA of the owner's row of the year, read back from where the table lives.
    struct Dra {
        std::array<DeklaracjaKedu::Ubezpieczony, 12> u{};
        std::array<std::string, 12> brak{};
    };
    Dra dra(int r, std::initializer_list<int> miesiace = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) const
    {
        rok(r);
        Dra d;
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("WSPOLNIK", {}, r));
        biezacyObszar().naPoczatek();
        for (const int m : miesiace)
            d.u[static_cast<std::size_t>(m - 1)] =
                Kedu::ubezpieczonyZWiersza(m, &d.brak[static_cast<std::size_t>(m - 1)]);
        return d;
    }

    testy::TymczasowyKorzen katalog{2026};
    testy::FormaDanych forma{GetParam()};
    std::string korzen;
};

} // namespace

// Every form of taxation, year 2022-2026, a lump sum's revenue around 60 000 and 300 000 zl,
// the box ticked or not, a base typed around the minimum and the flat tax's floor, none, or one
// the program set for another form: the table the editor computes, saved into the owner's row
// and read back by the DRA of every month, charges the act's health contribution.
TEST_P(SkladkiNaObuFormach, TheDraOfTheSavedTableChargesTheActsHealthContribution)
{
    using namespace ustawa;
    for (const FormaFirmy& ff : kFormyFirmy) {
        firma(ff.firma);
        const std::vector<long long> przychody = ff.forma == RYCZALT
                                                     ? std::vector<long long>{6000000, 6000001, 30000000, 30000001}
                                                     : std::vector<long long>{0};
        for (int r = 2022; r <= 2026; ++r)
            for (const long long przychod : przychody)
                for (const bool automatycznie : {false, true})
                    for (const Zapisana zapisana : {WPISANA, PROGRAMU})
                        for (int rodzaj = 0; rodzaj < (zapisana == WPISANA ? kRodzajowWpisanych : 1); ++rodzaj) {
                            SCOPED_TRACE(std::string(ff.firma) + " PIT5L " + std::to_string(ff.pit5L) + " " +
                                         std::to_string(r) + " revenue " + std::to_string(przychod) +
                                         (automatycznie ? " box" : " no box") + " stored " + std::to_string(zapisana) +
                                         " base " + std::to_string(rodzaj));
                            rok(r);
                            ZusWspolnika z;
                            const auto dane = wypelnijZdrowotne(z, ff, r, przychod, automatycznie, zapisana, rodzaj);
                            z.fromArray(z.oblicz(z.toArray()));
                            zapisz(r, z.toXML(), ff.pit5L,
                                   ff.forma == RYCZALT ? std::optional(zGroszy(przychod)) : std::nullopt);
                            // The DRA of the months where the contribution year turns and of
                            // December; every month of the row as read back.
                            const Dra d = dra(r, {1, 2, 12});
                            ZusWspolnika wiersz;
                            {
                                KontekstZbioru k;
                                ASSERT_TRUE(k.otworz("WSPOLNIK", {}, r));
                                biezacyObszar().naPoczatek();
                                wiersz.fromDB();
                                ASSERT_TRUE(wiersz.odrzucone.empty());
                                wiersz.fromArray(wiersz.oblicz(wiersz.toArray()));
                            }
                            for (int m = 1; m <= 12; ++m) {
                                const auto i = static_cast<std::size_t>(m - 1);
                                // The lump sum's and the tax card's base is always filled (the
                                // model's own); a base the program set for another kind of form
                                // says nothing of this one: only the box fills it again.
                                const bool wypelnia = automatycznie;
                                const auto& mm = wiersz.miesiace[i];
                                EXPECT_EQ(naGrosze(mm.zdrowotna),
                                          zdrowotna(ff.forma, r, m, dane[i], przychod, wypelnia).skladka)
                                    << "month " << m << " of the row read back";
                                if (m != 1 && m != 2 && m != 12) continue;
                                const Zdrowotna oczekiwana = zdrowotna(ff.forma, r, m, dane[i], przychod, wypelnia);
                                if (!oczekiwana.podstawa) {
                                    EXPECT_EQ(d.u[i].zdrowotna, 0) << m;
                                    EXPECT_EQ(d.brak[i].rfind("Brak podstawy składki zdrowotnej za miesiąc", 0), 0u)
                                        << m << ": " << d.brak[i];
                                    continue;
                                }
                                ASSERT_EQ(d.brak[i], "") << m;
                                ASSERT_EQ(d.u[i].zdrowotna, oczekiwana.skladka) << "month " << m;
                                EXPECT_EQ(d.u[i].emerytalna, naGrosze(z.miesiace[i].emerytalna)) << m;
                            }
                        }
    }
}

// A change of the form of taxation with a base typed in any month, the rest the program's:
// after the change the DRA of every month of the saved table charges the new form's health
// contribution; the typed income stays an income's between the scale and the flat tax, as typed
// (6 000 zl under the flat tax's floor pays the floor, and 9 % of it under the scale), and is no
// lump sum's base; a lump sum's base says nothing of an income: the DRA names it missing.
TEST_P(SkladkiNaObuFormach, AChangeOfTheFormOfTaxationInAnyMonthLeavesNoBaseOfTheOldForm)
{
    using namespace ustawa;
    struct Zmiana {
        const char* opis;
        const char* firmaPrzed;
        int pit5LPrzed;
        const char* firmaPo;
        int pit5LPo;
        ustawa::Forma po;
        long long wpisana;                  // typed in one month under an income's form
        std::optional<long long> wpisanaPo; // the typed income after the change (none: not an income's)
    };
    const Zmiana zmiany[] = {
        {"scale to lump sum", "", 1, "RYCZALT", 0, RYCZALT, 1200000, {}},
        {"flat tax to lump sum", "", 2, "RYCZALT", 0, RYCZALT, 1200000, {}},
        {"lump sum to the flat tax", "RYCZALT", 0, "", 2, LINIOWY, 0, {}},
        {"scale to flat tax", "", 1, "", 2, LINIOWY, 1200000, 1200000},
        {"flat tax to scale", "", 2, "", 1, SKALA, 1200000, 1200000},
        {"flat tax under its floor to scale", "", 2, "", 1, SKALA, 600000, 600000},
        {"scale to flat tax under its floor", "", 1, "", 2, LINIOWY, 600000, 600000},
    };
    for (const Zmiana& z : zmiany)
        for (int wpisany = 1; wpisany <= 12; wpisany += 1) {
            SCOPED_TRACE(std::string(z.opis) + ", typed in month " + std::to_string(wpisany));
            firma(z.firmaPrzed);
            rok(2026);
            ZusWspolnika przed;
            przed.nRok = 2026;
            przed.nPIT5L = z.pit5LPrzed;
            przed.lPobranoOstatniRok = true;
            przed.nPrzychodRyczaltu = 0.0;
            przed.ustaw("nieObliczajZdrowotnego", Wartosc(false));
            for (auto& m : przed.miesiace)
                m.wariant = "S", m.zdrowotne = true;
            // A lump sum's base is the program's alone: an income is typed under the other forms.
            const bool zDochodu = std::string(z.firmaPrzed).empty();
            if (zDochodu) przed.miesiace[static_cast<std::size_t>(wpisany - 1)].podstawaZdrowotna = zGroszy(z.wpisana);
            przed.fromArray(przed.oblicz(przed.toArray()));
            if (zDochodu) {
                const auto& mp = przed.miesiace[static_cast<std::size_t>(wpisany - 1)];
                EXPECT_EQ(mp.podstawaZdrowotna, zGroszy(z.wpisana)) << "the income stays as typed";
            }

            firma(z.firmaPo);
            zapisz(2026, przed.toXML(), z.pit5LPo, z.po == RYCZALT ? std::optional(0.0) : std::nullopt);
            const Dra d = dra(2026);
            for (int m = 1; m <= 12; ++m) {
                const auto i = static_cast<std::size_t>(m - 1);
                const bool typed = zDochodu && m == wpisany && z.wpisanaPo;
                if (!zDochodu && z.po != RYCZALT && z.po != KARTA) {
                    EXPECT_EQ(d.u[i].zdrowotna, 0) << m;
                    EXPECT_EQ(d.brak[i].rfind("Brak podstawy składki zdrowotnej za miesiąc", 0), 0u)
                        << m << ": " << d.brak[i];
                    continue;
                }
                ASSERT_EQ(d.brak[i], "") << m;
                const Zdrowotna oczekiwana = zdrowotna(z.po, 2026, m, typed ? z.wpisanaPo : std::nullopt, 0, true);
                EXPECT_EQ(d.u[i].zdrowotna, oczekiwana.skladka) << m;
            }
        }
}

// An income typed equal to a statutory base of some form, saved as the one who types it leaves
// it (no mark of the program's beside it), is the user's: the DRA charges the act's contribution
// of it, wherever the table lives.
TEST_P(SkladkiNaObuFormach, AnIncomeTypedEqualToAStatutoryBaseIsTheUsers)
{
    struct Przypadek {
        int pit5L;
        int rok, miesiac;
        double wpisana;
        long long zdrowotna;
    };
    const Przypadek przypadki[] = {
        {1, 2026, 2, 5537.18, 49835}, // the lump sum's 60 % base of 2026
        {1, 2026, 1, 4806.00, 43254}, // the tax card's of 2026, in January of the scale's 3 499,50
        {1, 2025, 6, 8549.18, 76943}, // the lump sum's 100 % base of 2025
        {2, 2026, 5, 9228.64, 45220}, // the flat tax: 4.9 %, above its floor
        {1, 2026, 3, 3499.50, 43254}, // under the minimum: the minimum's contribution, the income kept
    };
    firma("");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.wpisana) + " typed for " + std::to_string(p.miesiac) + "." +
                     std::to_string(p.rok));
        ZusWspolnika z;
        z.nRok = p.rok;
        for (auto& m : z.miesiace)
            m.wariant = "S", m.zdrowotne = true;
        z.miesiace[static_cast<std::size_t>(p.miesiac - 1)].podstawaZdrowotna = p.wpisana;
        zapisz(p.rok, z.toXML(), p.pit5L, std::nullopt);
        const Dra d = dra(p.rok, {p.miesiac});
        const auto i = static_cast<std::size_t>(p.miesiac - 1);
        ASSERT_EQ(d.brak[i], "");
        EXPECT_EQ(d.u[i].zdrowotna, p.zdrowotna);
    }
}

// A flat-tax owner's saved table: the DRA form, the KEDU rows written and read back, and the
// health contributions the PIT-5L advances deduct, every month 9 % of the minimum (314,96 zl in
// January, 432,54 zl from February 2026), wherever the tables live.
TEST_P(SkladkiNaObuFormach, AFlatTaxOwnersDraKeduRowsAndAdvancesChargeTheMinimum)
{
    firma("");
    rok(2026);
    ZusWspolnika z;
    z.nRok = 2026;
    z.nPIT5L = 2;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, false, Data(), Data(), "", PESEL));
    z.fromArray(z.oblicz(z.toArray()));
    zapisz(2026, z.toXML(), 2, std::nullopt, true);
    const Dra d = dra(2026);
    for (int m = 1; m <= 12; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        ASSERT_EQ(d.brak[i], "") << m;
        EXPECT_EQ(d.u[i].zdrowotna, m == 1 ? 31496 : 43254) << m;
        DeklaracjaKedu dek;
        dek.cNazwa = "ZUS DRA";
        dek.cIdentyfikatorRaportu = "01";
        dek.cNazwaSkrocona = "Firma";
        dek.ubezpieczeni.push_back(d.u[i]);
        ASSERT_TRUE(Kedu::dopisz(2026, m, dek, "01"));
    }
    URUCHOMDRA();
    przeczytajFormularzDRA(2026, 2, 1);
    const auto f = formularzBiezacy();
    ASSERT_TRUE(f);
    EXPECT_NE(std::find(f->linie.begin(), f->linie.end(), "Składka zdrowotna: 432,54 zł"), f->linie.end());
    ASSERT_TRUE(f->kwotaPrzelewu);
    EXPECT_EQ(naGrosze(*f->kwotaPrzelewu), d.u[1].razem());
    zamknijFormularzBiezacy();
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("KEDU", {}, 2026));
        int wierszy = 0;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            const int m = static_cast<int>(o.pole("MIESIAC").jakoLiczba());
            const auto dek =
                DeklaracjaKedu::zXML(Kedu::fromDb(RTRIM(o.pole("WERSJA").jakoTekst()), o.pole("DP").jakoTekst()));
            ASSERT_TRUE(dek) << m;
            ASSERT_EQ(dek->ubezpieczeni.size(), 1u);
            EXPECT_EQ(dek->ubezpieczeni[0].zdrowotna, m == 1 ? 31496 : 43254) << m;
            EXPECT_TRUE(dek->odrzucone.empty());
            ++wierszy;
        }
        EXPECT_EQ(wierszy, 12);
    }
    // The advances take the contributions paid in the month (the row pays in its month).
    KontekstZbioru k;
    ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2026));
    biezacyObszar().naPoczatek();
    const SkladkiZaplacone s = skladkiZaplaconeWspolnika(2026);
    for (int m = 1; m <= 12; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        EXPECT_EQ(naGrosze(s.zdrowotne[i]), m == 1 ? 31496 : 43254) << m;
        EXPECT_EQ(naGrosze(s.spoleczne[i]), d.u[i].emerytalna + d.u[i].rentowa + d.u[i].wypadkowa) << m;
    }
    EXPECT_TRUE(s.uszkodzone.empty());
}

// A damaged value of the saved table gives no amount of its month at the DRA and the
// deductions, naming it, wherever the table lives; a damaged base leaves the later months of
// the yearly cap without amount too.
TEST_P(SkladkiNaObuFormach, ADamagedSavedValueGivesNoAmountOfItsMonth)
{
    firma("");
    rok(2026);
    ZusWspolnika dobra;
    dobra.nRok = 2026;
    dobra.lPobranoOstatniRok = true;
    dobra.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    dobra.fromArray(
        dobra.oblicz(dobra.wypelnijPodstawePelna(dobra.toArray(), 1, "S", true, false, Data(), Data(), "", PESEL)));
    const std::string xml = dobra.toXML();
    auto zepsuj = [&xml](const std::string& atrybut, const std::string& wartosc) {
        std::size_t od = 0;
        for (int i = 0; i < 3; ++i)
            od = xml.find("<miesiac ", od + 1);
        const std::string poczatek = " " + atrybut + "=\"";
        const std::size_t a = xml.find(poczatek, od) + poczatek.size();
        std::string z = xml;
        return z.replace(a, z.find('"', a) - a, wartosc);
    };
    struct Przypadek {
        const char* atrybut;
        const char* wartosc;
        int ostatni; // the last month without amount
    };
    const Przypadek przypadki[] = {{"podstawa", "nan", 12}, {"zdrowotnaProgramu", "1e3", 3}, {"emerytalna", "0x10", 3}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.atrybut) + "=" + p.wartosc);
        zapisz(2026, zepsuj(p.atrybut, p.wartosc), 1, std::nullopt, true);
        const Dra d = dra(2026);
        for (int m = 1; m <= 12; ++m) {
            const auto i = static_cast<std::size_t>(m - 1);
            if (m >= 3 && m <= p.ostatni) {
                EXPECT_EQ(d.u[i].razem(), 0) << m;
                EXPECT_NE(d.brak[i].find("pole „" + std::string(p.atrybut) + "”"), std::string::npos) << d.brak[i];
            } else {
                EXPECT_EQ(d.brak[i], "") << m;
                EXPECT_EQ(d.u[i].emerytalna, naGrosze(dobra.miesiace[i].emerytalna)) << m;
            }
        }
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, 2026));
        biezacyObszar().naPoczatek();
        const SkladkiZaplacone s = skladkiZaplaconeWspolnika(2026);
        EXPECT_EQ(s.uszkodzone.size(), static_cast<std::size_t>(p.ostatni - 2));
        EXPECT_EQ(s.spoleczne[2], 0.0);
        EXPECT_NE(s.uszkodzoneDo(3, 2026).find("pole „" + std::string(p.atrybut) + "”"), std::string::npos);
    }
}

// A lump sum's revenue for the health tier is the revenue less the social contributions paid
// in the year, by when they are paid: the previous December's, paid in January when last
// year's row pays in the next month, come off from January, and this year's December's do not.
// 3 x 21 500 zl by March less January's and February's 1 649,82 zl each is 61 200,36 zl, the
// 100 % base; less the previous December's 1 500 zl too, 59 700,36 zl, the 60 % one. The
// previous-year box counts the same contributions paid in its year.
TEST_P(SkladkiNaObuFormach, TheLumpSumTierDeductsTheContributionsPaidInTheYear)
{
    using namespace ustawa;
    firma("RYCZALT");
    rok(2026);
    ASSERT_NO_FATAL_FAILURE(przychodyRyczaltu2026(korzen, 21500.0));
    PULAZBIOROW().zamknijWszystkie();
    forma.przeniesNaSerwer({"DZIENNIK"});
    ZusWspolnika grudzien;
    grudzien.nRok = 2025;
    grudzien.miesiace[11].wariant = "S";
    grudzien.miesiace[11].emerytalna = 1000.00;
    grudzien.miesiace[11].rentowa = 400.00;
    grudzien.miesiace[11].wypadkowa = 100.00;
    grudzien.miesiace[11].funduszPracy = 90.00; // no social insurance contribution
    struct Przypadek {
        const char* opis;
        bool zeszlyWTymSamym; // last year's row paid December in December
        long long grudzienWStyczniu;
    };
    const Przypadek przypadki[] = {{"last December paid in January", false, 150000},
                                   {"last December paid in December", true, 0}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        zapisz(2025, grudzien.toXML(), 0, std::nullopt, p.zeszlyWTymSamym);
        rok(2026);
        ZusWspolnika z;
        z.nRok = 2026;
        z.lPobranoOstatniRok = true;
        z.ustaw("nieObliczajZdrowotnego", Wartosc(true));
        z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, true, Data(), Data(), "", PESEL));
        z.fromArray(z.oblicz(z.toArray()));
        zapisz(2026, z.toXML(), 0, std::nullopt, false);
        const Dra d = dra(2026, {1, 2, 3, 4});
        long long placone = p.grudzienWStyczniu;
        for (int m = 1; m <= 4; ++m) {
            const auto i = static_cast<std::size_t>(m - 1);
            if (m >= 2) placone += d.u[i - 1].emerytalna + d.u[i - 1].rentowa + d.u[i - 1].wypadkowa;
            const long long przychod = std::max(0LL, m * 2150000LL - placone);
            ASSERT_EQ(d.brak[i], "") << m;
            EXPECT_EQ(d.u[i].zdrowotna, czesc(minimum(RYCZALT, 2026, m, przychod), 900))
                << "month " << m << ", revenue " << przychod;
        }
        EXPECT_EQ(d.u[2].zdrowotna, p.grudzienWStyczniu ? 49835 : 83058);
        // The box of the year after: this year's contributions paid in it, January to
        // November's, and the previous December's.
        long long rokuPlacone = p.grudzienWStyczniu;
        for (int m = 1; m <= 11; ++m)
            rokuPlacone += naGrosze(z.miesiace[static_cast<std::size_t>(m - 1)].emerytalna) +
                           naGrosze(z.miesiace[static_cast<std::size_t>(m - 1)].rentowa) +
                           naGrosze(z.miesiace[static_cast<std::size_t>(m - 1)].wypadkowa);
        std::string odmowa;
        const auto wRoku = ZusWspolnika::skladkiSpoleczneZaplaconeWRoku(PESEL, 2026, &odmowa);
        ASSERT_TRUE(wRoku) << odmowa;
        EXPECT_EQ(naGrosze(*wRoku), rokuPlacone);
    }
    // Last December's stored amount damaged: no revenue of the year is known, nor its base.
    std::string zepsuty = grudzien.toXML();
    const std::size_t a = zepsuty.find(" emerytalna=\"1000") + 13;
    zepsuty.replace(a, 4, "nan ");
    zapisz(2025, zepsuty, 0, std::nullopt, false);
    const Dra d = dra(2026, {1, 3});
    for (const std::size_t i : {0u, 2u}) {
        EXPECT_EQ(d.u[i].zdrowotna, 0);
        EXPECT_NE(d.brak[i].find("grudzień 2025"), std::string::npos) << d.brak[i];
        EXPECT_NE(d.brak[i].find("pole „emerytalna”"), std::string::npos) << d.brak[i];
    }
    std::string odmowa;
    EXPECT_FALSE(ZusWspolnika::skladkiSpoleczneZaplaconeWRoku(PESEL, 2026, &odmowa));
    EXPECT_NE(odmowa.find("pole „emerytalna”"), std::string::npos) << odmowa;
}

// A rate of the contribution table left blank (no number in the file, NULL on the server) is
// no 0 % rate wherever the table lives: its month's DRA gives no amount and names the field.
TEST_P(SkladkiNaObuFormach, ABlankRateGivesNoAmountOfItsMonth)
{
    firma("");
    rok(2026);
    ZusWspolnika z;
    z.nRok = 2026;
    z.lPobranoOstatniRok = true;
    z.ustaw("nieObliczajZdrowotnego", Wartosc(false));
    z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, "S", false, true, Data(), Data(), "", PESEL));
    z.fromArray(z.oblicz(z.toArray()));
    zapisz(2026, z.toXML(), 1, std::nullopt, true);
    for (const char* pole : {"ZDROWOTNE", "EMERYTALNE"}) {
        SCOPED_TRACE(pole);
        PULAZBIOROW().zamknijWszystkie();
        if (forma.naSerwerze()) {
            PolaczenieSql::biezace().wykonaj(std::string("UPDATE wsplac SET ") + pole +
                                             " = NULL WHERE rok = 2026 AND miesiac = 3");
        } else {
            std::uint32_t numer = 0;
            {
                KontekstZbioru k;
                ASSERT_TRUE(k.otworz("WSPLAC"));
                for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
                    if (o.pole("ROK").jakoLiczba() == 2026 && o.pole("MIESIAC").jakoLiczba() == 3)
                        numer = o.numerRekordu();
            }
            ASSERT_GT(numer, 0u);
            PULAZBIOROW().zamknijWszystkie();
            testy::zepsujPole(korzen + "Tabele/WSPLAC.DBF", numer, pole, "");
        }
        const Dra d = dra(2026, {2, 3});
        EXPECT_EQ(d.brak[1], "");
        EXPECT_EQ(d.u[1].zdrowotna, 43254);
        EXPECT_EQ(d.u[2].razem(), 0);
        EXPECT_NE(d.brak[2].find("„" + std::string(pole) + "”"), std::string::npos) << d.brak[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Formy, SkladkiNaObuFormach, ::testing::Values(testy::Forma::Pliki, testy::Forma::Serwer),
                         testy::nazwaFormy);

} // namespace testy_zus_wspolnika
