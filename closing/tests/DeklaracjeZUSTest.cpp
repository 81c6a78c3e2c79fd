// The month's ZUS declarations in the period's documents: the payroll module's KEDU of the
// year with the DRA and RCA of one or two partners (full and preferential bases, from the
// contribution calculator), the DRA form when the month has no declaration, the employees'
// DRA, the identifiers and the settings that switch the documents off.

#include "ZakonczOkres.h"

#include "Cytat.h"
#include "Drukarka.h"
#include "EDeklaracje.h"
#include "Firma.h"
#include "FormularzBiezacy.h"
#include "Katalog.h"
#include "Kedu.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "PomocWydrukowOkresu.h"
#include "Opcje.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/Wspolnik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace testy_deklaracje_z_u_s {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;

constexpr int ROK = 2025;
constexpr int MIESIAC = 3;

// The company settings oUstawieniaFirmy: a member is set when the map holds it.
class UstawieniaFirmyZUS : public Obiekt {
public:
    std::map<std::string, Wartosc, std::less<>> wartosci;
    std::string nazwaKlasy() const override { return "UstawieniaFirmy"; }
    Wartosc wyslij(std::string_view m, Argumenty) override
    {
        const auto i = wartosci.find(m);
        return i == wartosci.end() ? Wartosc() : i->second;
    }
};

struct Osoba {
    const char* imie;
    const char* nazwisko;
    const char* pesel;
    const char* nip;
    const char* wariant; // "S" full base, "P" preferential
    const char* kodTytulu = "0510";
};

const Osoba ANNA{"Anna", "Nowak", "80010112345", "1234563218", "S"};
const Osoba JAN{"Jan", "Kowalski", "85020254321", "5260001246", "P"};
const Osoba WSPOLPRACUJACA{"Ewa", "Nowak", "90030312345", "", "S", "0511"};

class DeklaracjeZUS : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each case of a table starts again in new folders.
        tmp = std::make_unique<QTemporaryDir>();
        pdf = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(tmp->isValid());
        Z::wyczysc();
        korzen = tmp->path().toStdString() + "/";
        std::filesystem::create_directories(korzen + "Tabele");
        std::filesystem::create_directories(korzen + std::to_string(ROK));
        Z::ustaw("KatalogKorzenia", Wartosc(korzen));
        Z::ustaw("KatalogDanych", Wartosc(korzen + std::to_string(ROK) + "/"));
        Z::ustaw("RokKsiegowy", Wartosc(ROK));
        Z::ustaw("MiesiacKsiegowy", Wartosc(MIESIAC));
        auto firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc("1234563218"));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ustawienia = std::make_shared<UstawieniaFirmyZUS>();
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        // The print-to-PDF protocol of the preparation.
        ASSERT_TRUE(pdf->isValid());
        Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
        Z::ustaw("cDrukPDFAutomatyczny", Wartosc(pdf->path().toStdString() + "/"));
        resetujFormularzBiezacy();

        ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPLAC"));
            for (const WierszDanych& wiersz : Katalog::tabela("WSPLAC")->dane) {
                ASSERT_TRUE(RECAPPEND());
                for (const auto& [pole, wartosc] : wiersz)
                    biezacyObszar().ustawPole(pole, wartosc);
                RECUNLOCK();
            }
        }
        ASSERT_TRUE(XDLCREATE(korzen + std::to_string(ROK) + "/WSPOLNIK", "WSPOLNIK"));
    }
    void TearDown() override
    {
        if (okno) okno->destroy();
        testy::przetworzZdarzenia();
        PULAZBIOROW().zamknijWszystkie();
        resetujFormularzBiezacy();
        Z::wyczysc();
    }

    void wspolnicy(std::initializer_list<Osoba> osoby)
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        for (const Osoba& o : osoby) {
            ZusWspolnika z;
            z.nRok = ROK;
            z.fromArray(z.wypelnijPodstawePelna(z.toArray(), 1, o.wariant, true, true, Data(), Data(), "", o.pesel));
            // Insured for health on the tax scale: the base is the user's to enter (without it
            // the month has no amount due).
            for (auto& m : z.miesiace)
                m.podstawaZdrowotna = 3499.50;
            z.fromArray(z.oblicz(z.toArray()));
            ASSERT_TRUE(RECAPPEND());
            ObszarRoboczy& w = biezacyObszar();
            w.ustawPole("IMIE", Wartosc(o.imie));
            w.ustawPole("NAZWISKO", Wartosc(o.nazwisko));
            w.ustawPole("PESEL", Wartosc(o.pesel));
            w.ustawPole("Z_PESEL", Wartosc(o.pesel));
            w.ustawPole("NIP", Wartosc(o.nip));
            w.ustawPole("KOD_T_UB", Wartosc(o.kodTytulu));
            w.ustawPole("ZUS_WSP", Wartosc(z.toXML()));
            RECUNLOCK();
        }
    }

    // The insured person of a WSPOLNIK record as the payroll module puts him in a declaration.
    static DeklaracjaKedu::Ubezpieczony ubezpieczony(long rekord, int miesiac = MIESIAC)
    {
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        biezacyObszar().idzDo(static_cast<std::uint32_t>(rekord));
        return Kedu::ubezpieczonyZWiersza(miesiac);
    }
    static DeklaracjaKedu::Ubezpieczony pracownik(const char* pesel, long long grosze)
    {
        DeklaracjaKedu::Ubezpieczony u;
        u.pesel = pesel;
        u.nazwisko = "Pracownik";
        u.emerytalna = grosze;
        return u;
    }
    static void dopisz(const char* nazwa, int miesiac, const char* id, std::vector<DeklaracjaKedu::Ubezpieczony> u,
                       const Osoba& platnik = ANNA, const char* nazwaSkrocona = "NOWAK SPÓŁKA")
    {
        DeklaracjaKedu d;
        d.cNazwa = nazwa;
        d.cNazwaSkrocona = nazwaSkrocona;
        d.cNIP = Wartosc(platnik.nip);
        d.cPESEL = Wartosc(platnik.pesel);
        d.ubezpieczeni = std::move(u);
        if (d.cNazwa == "ZUS RCA" && !d.ubezpieczeni.empty())
            d.cNazwaSkrocona = d.ubezpieczeni.front().nazwisko + " " + d.ubezpieczeni.front().imie;
        ASSERT_TRUE(Kedu::dopisz(ROK, miesiac, d, id));
    }

    // The month's contributions of a partner as the calculator computes them, in złoty.
    static double skladki(long rekord, int miesiac = MIESIAC)
    {
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        biezacyObszar().idzDo(static_cast<std::uint32_t>(rekord));
        ZusWspolnika z;
        z.fromDB();
        z.fromArray(z.oblicz(z.toArray()));
        const auto& m = z.miesiace[static_cast<std::size_t>(miesiac - 1)];
        return ZAOKRAGLIJ(m.emerytalna + m.rentowa + m.chorobowa + m.wypadkowa + m.funduszPracy + m.zdrowotna, 2);
    }

    std::vector<Wartosc> przygotuj()
    {
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        EXPECT_TRUE(okno);
        if (!okno) return {};
        // As the preparation starts: no rows.
        okno->oPrzegladarka->aArray->clear();
        okno->przygotujDeklaracjeZUS();
        return std::vector<Wartosc>(okno->oPrzegladarka->aArray->begin(), okno->oPrzegladarka->aArray->end());
    }

    static std::string el(const Wartosc& w, const char* nazwa) { return P::element(w, nazwa).jakoTekst(); }
    static std::string nazwaPliku(const Wartosc& w)
    {
        return QFileInfo(QString::fromStdString(el(w, "PLIK"))).fileName().toStdString();
    }

    std::unique_ptr<QTemporaryDir> tmp, pdf;
    std::string korzen;
    std::shared_ptr<UstawieniaFirmyZUS> ustawienia;
    QPointer<ZakonczOkres> okno;
};

// The amounts in a declaration's XML file, per insured person: {PESEL, Razem}.
std::map<std::string, double> kwotyXml(const std::string& plik)
{
    QFile f(QString::fromStdString(plik));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik;
    QXmlStreamReader x(&f);
    std::map<std::string, double> wynik;
    std::string pesel;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("Ubezpieczony")) pesel = x.attributes().value("pesel").toString().toStdString();
        if (x.name() == QLatin1String("Razem")) wynik[pesel] = x.readElementText().toDouble();
    }
    return wynik;
}

std::string tekstTerminu()
{
    return DTOC(podstawy::FunkcjeKsiegowe::terminPodatku("DRA", ROK, MIESIAC));
}

} // namespace

// One partner, full or preferential base: his own DRA of the month (one insured person, his
// NIP and PESEL) is listed under him with the calculator's amount, the due date and his NRS,
// and its XML lies beside the PDF with the same amounts.
TEST_F(DeklaracjeZUS, APartnersOwnDraCarriesTheCalculatorsAmount)
{
    for (const Osoba& o : {ANNA, JAN}) {
        SCOPED_TRACE(o.wariant);
        TearDown();
        SetUp();
        wspolnicy({o});
        dopisz("ZUS DRA", MIESIAC - 1, "01022025", {ubezpieczony(1, MIESIAC - 1)}, o);
        dopisz("ZUS DRA", MIESIAC, "01032025", {ubezpieczony(1)}, o);
        const double kwota = skladki(1);
        ASSERT_GT(kwota, 0);

        const auto wiersze = przygotuj();
        ASSERT_EQ(wiersze.size(), 2u);
        const std::string nazwa = std::string("ZUS DRA 2025-03 01 - ") + o.imie + " " + o.nazwisko;
        EXPECT_EQ(nazwaPliku(wiersze[0]), nazwa + ".pdf");
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(el(wiersze[0], "PLIK"))));
        EXPECT_EQ(P::element(wiersze[0], "KOD"), Wartosc("ZUS"));
        EXPECT_DOUBLE_EQ(P::element(wiersze[0], "KWOTA").jakoLiczba(), kwota);
        EXPECT_EQ(P::element(wiersze[0], "TERMIN"),
                  Wartosc(podstawy::FunkcjeKsiegowe::terminPodatku("DRA", ROK, MIESIAC)));
        EXPECT_EQ(el(wiersze[0], "PESEL"), o.pesel);
        podstawy::Wspolnik w;
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
            w.wczytaj();
        }
        EXPECT_EQ(el(wiersze[0], "NR"), w.numerRachunkuSkladkowego);
        EXPECT_EQ(el(wiersze[0], "OPIS"), std::string("Składki ZUS i zdrowotne\r\nPłatnik: ") + o.imie + " " +
                                              o.nazwisko + "\r\nDo zapłaty: " + ZLOTY(kwota) + "\r\nTermin zapłaty: " +
                                              tekstTerminu() + "\r\nna NRS: " + w.numerRachunkuSkladkowego);
        EXPECT_EQ(nazwaPliku(wiersze[1]), nazwa + ".xml");
        const auto xml = kwotyXml(el(wiersze[1], "PLIK"));
        ASSERT_EQ(xml.size(), 1u);
        EXPECT_DOUBLE_EQ(xml.at(o.pesel), kwota) << "the XML's amount is the calculator's";
        // The partner's pass and the employees' pass each open the month's DRA; no DRA form.
        EXPECT_EQ(ileOtwartychFormularzy(), 2);
        EXPECT_EQ(formularzBiezacy(), nullptr);
    }
}

// A stored DRA whose amount was damaged outside the program (a word, an infinity, an exponent,
// a hexadecimal, 400 digits): the preparation goes on, names the amount by its declaration,
// element and insured person, and leaves it out of the declaration's sum.
TEST_F(DeklaracjeZUS, ADamagedAmountOfAStoredDraIsNamedAndLeftOut)
{
    for (const std::string& zly :
         {std::string("nan"), std::string("inf"), std::string("1e300"), std::string("-0x10"), std::string(400, '9')}) {
        SCOPED_TRACE(zly.substr(0, 12));
        TearDown();
        SetUp();
        wspolnicy({ANNA});
        const DeklaracjaKedu::Ubezpieczony anna = ubezpieczony(1);
        ASSERT_GT(anna.emerytalna, 0);
        dopisz("ZUS DRA", MIESIAC, "01032025", {anna}, ANNA);
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("KEDU", {}, ROK));
            ObszarRoboczy& o = biezacyObszar();
            o.naPoczatek();
            std::string dp = o.pole("DP").jakoTekst();
            const std::size_t od = dp.find("<Emerytalna>") + 12;
            ASSERT_NE(od, std::string::npos + 12);
            dp.replace(od, dp.find("</Emerytalna>") - od, zly);
            ASSERT_TRUE(o.zablokujRekord());
            o.ustawPole("DP", Wartosc(dp));
            o.odblokujRekordy();
        }
        const std::string opis = zly.size() > 24 ? ", ma za wiele cyfr przed kropką (400, najwyżej 13)"
                                                 : ", nie jest liczbą (cyfry z kropką dziesiętną)";
        const std::string komunikat = "Zapisana wartość „" + cytat(zly, 24) +
                                      "” w deklaracji ZUS DRA 01032025 (KEDU), pole „Emerytalna”, wiersz 1 (PESEL " +
                                      ANNA.pesel + ")" + opis + ".\nTe kwoty pominięto w sumach deklaracji.";
        testy::SkryptowanyRozmowca r;
        // The partner's pass and the employees' pass each read the month's DRA.
        r.oczekujPowiadomienia(komunikat).oczekujPowiadomienia(komunikat);
        okno = ZakonczOkres::nowe();
        ASSERT_TRUE(okno);
        okno->oPrzegladarka->aArray->clear();
        ASSERT_NO_THROW(okno->przygotujDeklaracjeZUS());
        const std::vector<Wartosc> wiersze(okno->oPrzegladarka->aArray->begin(), okno->oPrzegladarka->aArray->end());
        ASSERT_FALSE(wiersze.empty());
        EXPECT_DOUBLE_EQ(P::element(wiersze[0], "KWOTA").jakoLiczba(), zGroszy(anna.razem() - anna.emerytalna))
            << "the damaged amount left out, the others kept";
    }
}

// Two partners in one company DRA, each with his RCA: each RCA is listed under its partner
// without an amount, the DRA once as the company's with both partners' contributions and
// the account of the partner whose NIP it bears.
TEST_F(DeklaracjeZUS, TwoPartnersRcasLeadToOneCompanyDra)
{
    wspolnicy({ANNA, JAN});
    const auto anna = ubezpieczony(1), jan = ubezpieczony(2);
    dopisz("ZUS DRA", MIESIAC, "0103", {anna, jan}, JAN);
    dopisz("ZUS RCA", MIESIAC, "0103", {anna, jan});
    dopisz("ZUS RCA", MIESIAC, "0103", {jan, anna});
    const double kwotaAnny = skladki(1), kwotaJana = skladki(2);

    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 6u);
    EXPECT_EQ(nazwaPliku(wiersze[0]), "ZUS RCA 2025-01 03 - Nowak Anna.pdf");
    EXPECT_TRUE(P::element(wiersze[0], "KWOTA").jestNil());
    EXPECT_EQ(el(wiersze[0], "PESEL"), ANNA.pesel);
    EXPECT_EQ(el(wiersze[0], "OPIS"),
              "Składki ZUS i zdrowotne\r\nOsoba ubezpieczona: Nowak Anna\r\nKwota zawarta w DRA (" + ZLOTY(kwotaAnny) +
                  ")");
    EXPECT_EQ(nazwaPliku(wiersze[1]), "ZUS RCA 2025-01 03 - Nowak Anna.xml");

    EXPECT_EQ(nazwaPliku(wiersze[2]), "ZUS DRA 2025-01 03 - pracownicy.pdf");
    EXPECT_DOUBLE_EQ(P::element(wiersze[2], "KWOTA").jakoLiczba(), ZAOKRAGLIJ(kwotaAnny + kwotaJana, 2));
    EXPECT_EQ(el(wiersze[2], "PESEL"), "");
    podstawy::Wspolnik wJan;
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        biezacyObszar().idzDo(2);
        wJan.wczytaj();
    }
    EXPECT_EQ(el(wiersze[2], "NR"), wJan.numerRachunkuSkladkowego) << "the payer's NIP is Jan's";
    EXPECT_NE(el(wiersze[2], "OPIS").find("Nazwa skrócona: NOWAK SPÓŁKA"), std::string::npos);
    const auto xml = kwotyXml(el(wiersze[3], "PLIK"));
    ASSERT_EQ(xml.size(), 2u);
    EXPECT_DOUBLE_EQ(xml.at(ANNA.pesel), kwotaAnny);
    EXPECT_DOUBLE_EQ(xml.at(JAN.pesel), kwotaJana);

    EXPECT_EQ(nazwaPliku(wiersze[4]), "ZUS RCA 2025-01 03 - Kowalski Jan.pdf");
    EXPECT_EQ(el(wiersze[4], "PESEL"), JAN.pesel);
    EXPECT_NE(el(wiersze[4], "OPIS").find("(" + ZLOTY(kwotaJana) + ")"), std::string::npos);
}

// A month without a DRA in KEDU (only other months, or no KEDU at all): each partner's DRA
// comes from the DRA form, with the calculator's amount and no XML; a co-operating person
// has no pass of his own.
// A month the contribution table has no rates for (the table ends before it, as in the first
// January after a roll-over the program carries no rates for): the partner's DRA gives no
// amount, never 0,00 zl, and its row names the month and where its rates come from.
TEST_F(DeklaracjeZUS, ADraOfAMonthWithoutContributionRatesGivesNoAmount)
{
    wspolnicy({ANNA});
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPLAC"));
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            if (o.pole("ROK").jakoLiczba() == ROK && o.pole("MIESIAC").jakoLiczba() >= MIESIAC) {
                ASSERT_TRUE(RECLOCK());
                o.ustawPole("ROK", Wartosc(1999));
                RECUNLOCK();
            }
    }
    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 1u);
    EXPECT_TRUE(P::element(wiersze[0], "KWOTA").jestNil());
    const std::string opis = el(wiersze[0], "OPIS");
    EXPECT_EQ(opis.find("Do zapłaty:"), std::string::npos) << opis;
    EXPECT_EQ(opis.find("0,00"), std::string::npos) << opis;
    EXPECT_NE(opis.find("Brak stawek składek ZUS za miesiąc 03.2025: składek tego miesiąca nie obliczono"),
              std::string::npos)
        << opis;
    EXPECT_NE(opis.find("aktualizacja programu"), std::string::npos) << opis;
    // The printed form says the same: no amount, the missing rates named.
    const std::string pdf = testy::jednymWierszem(testy::tekstPdf(el(wiersze[0], "PLIK")));
    EXPECT_NE(pdf.find("Do zapłaty: brak kwoty"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("Brak stawek składek ZUS za miesiąc 03.2025"), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("0,00"), std::string::npos) << pdf;
}

// A tax-scale owner insured for health in the month whose health base was never typed: his DRA
// gives no amount, names the missing base and where it is entered, and prints no health
// contribution of 0,00 zł.
TEST_F(DeklaracjeZUS, ADraOfAMonthInsuredForHealthWithoutItsBaseGivesNoAmount)
{
    wspolnicy({ANNA});
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        ZusWspolnika z;
        z.nRok = ROK;
        z.fromDB();
        z.miesiace[MIESIAC - 1].podstawaZdrowotna.reset();
        z.fromArray(z.oblicz(z.toArray()));
        ASSERT_TRUE(z.miesiace[MIESIAC - 1].zdrowotne);
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("ZUS_WSP", Wartosc(z.toXML()));
        RECUNLOCK();
    }
    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 1u);
    EXPECT_TRUE(P::element(wiersze[0], "KWOTA").jestNil());
    const std::string opis = el(wiersze[0], "OPIS");
    const std::string brak = "Brak podstawy składki zdrowotnej za miesiąc 03.2025";
    EXPECT_EQ(opis.find("0,00"), std::string::npos) << opis;
    EXPECT_NE(opis.find(brak), std::string::npos) << opis;
    EXPECT_NE(opis.find("zakładka \"ZUS i ubezpieczenie zdrowotne\""), std::string::npos) << opis;
    const std::string pdf = testy::jednymWierszem(testy::tekstPdf(el(wiersze[0], "PLIK")));
    EXPECT_NE(pdf.find("Do zapłaty: brak kwoty"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find(brak), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("Składka zdrowotna: 0,00"), std::string::npos) << pdf;
}

TEST_F(DeklaracjeZUS, WithoutTheMonthsDraThePartnerTakesTheForm)
{
    for (const bool bezKedu : {true, false}) {
        SCOPED_TRACE(bezKedu ? "no KEDU" : "KEDU of another month");
        TearDown();
        SetUp();
        wspolnicy({ANNA, WSPOLPRACUJACA, JAN});
        if (!bezKedu) dopisz("ZUS DRA", MIESIAC + 1, "01042025", {ubezpieczony(1, MIESIAC + 1)});
        const double kwoty[] = {skladki(1), skladki(3)};
        const auto wiersze = przygotuj();
        ASSERT_EQ(wiersze.size(), 2u);
        const Osoba osoby[] = {ANNA, JAN};
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(nazwaPliku(wiersze[i]),
                      std::string("ZUS DRA 2025-03 01 - ") + osoby[i].imie + " " + osoby[i].nazwisko + ".pdf");
            EXPECT_DOUBLE_EQ(P::element(wiersze[i], "KWOTA").jakoLiczba(), kwoty[i]);
            EXPECT_EQ(el(wiersze[i], "PESEL"), osoby[i].pesel);
            EXPECT_NE(el(wiersze[i], "OPIS").find("Termin zapłaty: " + tekstTerminu()), std::string::npos);
        }
        EXPECT_EQ(ileOtwartychFormularzy(), 2);
        EXPECT_FALSE(OknoFormularzaUkryte::lHidden);
        EXPECT_EQ(formularzBiezacy(), nullptr) << "every form closed";
    }
}

// An RCA is paired only with the DRA of its own month: a DRA of another month stored between
// them is passed over. The DRA also covers an employee, so the employees' pass is skipped.
TEST_F(DeklaracjeZUS, AnRcaPairsOnlyWithTheDraOfItsMonth)
{
    wspolnicy({ANNA});
    const auto anna = ubezpieczony(1);
    dopisz("ZUS DRA", MIESIAC, "01032025", {anna, pracownik("70010100000", 10000)});
    dopisz("ZUS DRA", MIESIAC - 1, "01022025", {ubezpieczony(1, MIESIAC - 1), pracownik("70010100000", 20000)});
    dopisz("ZUS RCA", MIESIAC, "01032025", {anna, pracownik("70010100000", 10000)});

    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 4u);
    EXPECT_EQ(nazwaPliku(wiersze[0]), "ZUS RCA 2025-03 01 - Nowak Anna.pdf");
    EXPECT_EQ(nazwaPliku(wiersze[2]), "ZUS DRA 2025-03 01 - pracownicy.pdf");
    EXPECT_DOUBLE_EQ(P::element(wiersze[2], "KWOTA").jakoLiczba(), ZAOKRAGLIJ(skladki(1) + 100.0, 2));
}

// The employees' pass lists the DRA of an RCA that covers no partner, as the company's, with
// no account when its payer's NIP is no partner's.
TEST_F(DeklaracjeZUS, TheEmployeesDraIsListedOnce)
{
    wspolnicy({ANNA});
    const Osoba firma{"", "", "", "9999999999", "S"};
    const std::vector<DeklaracjaKedu::Ubezpieczony> pracownicy{
        pracownik("70010100001", 10000), pracownik("70010100002", 20000), pracownik("70010100003", 30000)};
    dopisz("ZUS DRA", MIESIAC, "0203", pracownicy, firma, "FIRMA");
    dopisz("ZUS RCA", MIESIAC, "0203", pracownicy, firma);
    dopisz("ZUS DRA", MIESIAC, "0103", {ubezpieczony(1)});

    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 4u);
    EXPECT_EQ(nazwaPliku(wiersze[0]), "ZUS DRA 2025-01 03 - Anna Nowak.pdf");
    EXPECT_EQ(nazwaPliku(wiersze[2]), "ZUS DRA 2025-02 03 - pracownicy.pdf");
    EXPECT_DOUBLE_EQ(P::element(wiersze[2], "KWOTA").jakoLiczba(), 600.0);
    EXPECT_TRUE(P::element(wiersze[2], "NR").pusta());
    EXPECT_EQ(el(wiersze[2], "OPIS"), "Składki ZUS i zdrowotne\r\nNazwa skrócona: FIRMA\r\nDo zapłaty: " + ZLOTY(600) +
                                          "\r\nTermin zapłaty: " + tekstTerminu());
}

// A partner whose row holds no ZUS PESEL is declared to ZUS under his PESEL: his own DRA is
// found by that number, as KEDU finds him, and listed with its XML.
TEST_F(DeklaracjeZUS, APartnersDraIsFoundByHisPeselWithoutAZusPesel)
{
    wspolnicy({ANNA});
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        ASSERT_TRUE(RECLOCK());
        biezacyObszar().ustawPole("Z_PESEL", Wartosc(""));
        RECUNLOCK();
    }
    dopisz("ZUS DRA", MIESIAC, "01032025", {ubezpieczony(1)}, ANNA);
    const double kwota = skladki(1);
    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 2u);
    EXPECT_EQ(nazwaPliku(wiersze[0]), "ZUS DRA 2025-03 01 - Anna Nowak.pdf");
    EXPECT_DOUBLE_EQ(P::element(wiersze[0], "KWOTA").jakoLiczba(), kwota);
    EXPECT_EQ(nazwaPliku(wiersze[1]), "ZUS DRA 2025-03 01 - Anna Nowak.xml");
    EXPECT_EQ(ileOtwartychFormularzy(), 2);
}

// Two partners registered with ZUS under their PESELs but without one on their rows: each keeps
// his own DRA's amount, as an empty PESEL is no one's identity.
TEST_F(DeklaracjeZUS, PartnersDrasWithoutAPeselKeepTheirAmounts)
{
    wspolnicy({ANNA, JAN});
    dopisz("ZUS DRA", MIESIAC, "0103", {ubezpieczony(1)}, ANNA);
    dopisz("ZUS DRA", MIESIAC, "0203", {ubezpieczony(2)}, JAN);
    const double anna = skladki(1), jan = skladki(2);
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", {}, ROK));
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            ASSERT_TRUE(RECLOCK());
            o.ustawPole("PESEL", Wartosc(""));
            RECUNLOCK();
        }
    }
    const auto wiersze = przygotuj();
    ASSERT_EQ(wiersze.size(), 4u);
    EXPECT_EQ(nazwaPliku(wiersze[0]), "ZUS DRA 2025-01 03 - Anna Nowak.pdf");
    EXPECT_DOUBLE_EQ(P::element(wiersze[0], "KWOTA").jakoLiczba(), anna);
    EXPECT_NE(el(wiersze[0], "OPIS").find("Do zapłaty: " + ZLOTY(anna)), std::string::npos);
    EXPECT_EQ(nazwaPliku(wiersze[2]), "ZUS DRA 2025-02 03 - Jan Kowalski.pdf");
    EXPECT_DOUBLE_EQ(P::element(wiersze[2], "KWOTA").jakoLiczba(), jan);
}

// The settings: documents off with the contributions still asked for gives information rows
// without files; documents off alone runs nothing; the attach switches untick the rows.
TEST_F(DeklaracjeZUS, SettingsSwitchDocumentsAndTicks)
{
    struct Przypadek {
        const char* opis;
        std::vector<const char*> ustawione;
        std::size_t wierszy;
        bool pliki, zalaczPdf, zalaczXml;
    };
    const Przypadek przypadki[] = {
        {"all on", {}, 2, true, true, true},
        {"no XML", {"ZOKNXML"}, 1, true, true, false},
        {"XML not attached", {"ZOKNDXML"}, 2, true, true, false},
        {"PDF not attached", {"ZOKNDDRA"}, 2, true, false, true},
        {"information only", {"ZOKNDRA", "ZOKKZUS"}, 1, false, false, false},
        {"nothing", {"ZOKNDRA"}, 0, false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TearDown();
        SetUp();
        for (const char* u : p.ustawione)
            ustawienia->wartosci[u] = Wartosc("T");
        wspolnicy({ANNA});
        dopisz("ZUS DRA", MIESIAC, "01032025", {ubezpieczony(1)});
        const auto wiersze = przygotuj();
        ASSERT_EQ(wiersze.size(), p.wierszy);
        if (p.wierszy == 0) {
            EXPECT_EQ(ileOtwartychFormularzy(), 0);
            continue;
        }
        EXPECT_EQ(!el(wiersze[0], "PLIK").empty(), p.pliki);
        if (!p.pliki) {
            EXPECT_EQ(el(wiersze[0], "NAZWA"), "ZUS ") << "one partner: no label";
            EXPECT_DOUBLE_EQ(P::element(wiersze[0], "KWOTA").jakoLiczba(), skladki(1));
            EXPECT_TRUE(QDir(pdf->path()).isEmpty());
            continue;
        }
        EXPECT_EQ(P::element(wiersze[0], "ZALACZ").jakoLogiczna(), p.zalaczPdf);
        if (p.wierszy > 1) {
            EXPECT_EQ(P::element(wiersze[1], "ZALACZ").jakoLogiczna(), p.zalaczXml);
        }
    }
}

// The report identifier in a document's name, from the declaration or from KEDU's ID_RAPORT.
TEST_F(DeklaracjeZUS, ReportIdentifiers)
{
    struct Przypadek {
        const char* idRaportu;
        const char* podany;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"0103", "", "2025-01 03"}, {"01032025", "", "2025-03 01"},       {"ABCDEF", "", "ABCDEF"},
        {"", "", "2025-03"},        {"0103", "2024-12 07", "2024-12 07"},
    };
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.idRaportu);
        dopisz("ZUS DRA", MIESIAC, p.idRaportu, {});
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("KEDU", {}, ROK));
        biezacyObszar().naKoniec();
        EXPECT_EQ(okno->ustalIdentyfikatorRaportuDlaPlikuZUS(p.podany), p.wynik);
    }
    EXPECT_EQ(okno->ustalIdentyfikatorRaportuDlaPlikuZUS(), "2025-03") << "no table selected";
}

} // namespace testy_deklaracje_z_u_s

namespace testy_deklaracje_z_u_s {

// A stored e-declaration's amount is read as every stored number is: one that is no plain
// decimal (nan, hex, an exponent, 400 digits, inf) is handed on as the text it is, never as a
// number the form would print or add up.
TEST(EDeklaracjaZapisana, AnAmountThatIsNoPlainDecimalIsHandedOnAsItsText)
{
    struct Przypadek {
        std::string kwota;
        std::optional<double> liczba;
    };
    std::vector<Przypadek> przypadki = {{"1234.50", 1234.5}, {"-7", -7.0}, {"0.00", 0.0}};
    for (const std::string zla : {"nan", "0x10", "1e300", "-inf", "1,5", "12.3.4"})
        przypadki.push_back({zla, std::nullopt});
    przypadki.push_back({std::string(400, '9'), std::nullopt});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kwota.substr(0, 20));
        const auto f = XmlSerializator::DeserializujMemo("<deklaracja formularz=\"PIT-5\" kwota=\"" + p.kwota + "\"/>");
        ASSERT_TRUE(f);
        PlanEDeklaracji::ObejrzyjFormularzKonkretny(f);
        const Wartosc w = ZmiennePubliczne::pobierz("FormEdeklaracjaKwota");
        if (p.liczba) {
            ASSERT_TRUE(w.jestLiczba());
            EXPECT_EQ(w.liczba(), *p.liczba);
        } else {
            ASSERT_TRUE(w.jestTekstem());
            EXPECT_EQ(w.tekst(), p.kwota);
        }
        zamknijBiezacaEDeklaracje();
    }
    ZmiennePubliczne::wyczysc();
}

} // namespace testy_deklaracje_z_u_s
