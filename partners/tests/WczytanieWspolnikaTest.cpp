// Loading the partner editor and telling whether its form differs from the row: every cell
// of the company and year matrix over rows the editor saved itself, one change of each kind
// of comparison, the rows whose stored values the form shows otherwise; the REGON look-up,
// the copy to the ZUS payer data and the printed sheet.

#include "EdycjaWspolnikow.h"

#include "Druki.h"
#include "Firma.h"
#include "InneStanowisko.h"
#include "Kartoteki.h"
#include "Katalog.h"
#include "OtwieranieZbiorow.h"
#include "PlanWspolnikow.h"
#include "PolaIdentyfikatorow.h"
#include "PoleDaty.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PomocTabel.h"
#include "PrzedBlokadaRekordu.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SerwerTestowy.h"
#include "SilnikTabeli.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "SztucznyBIR.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "UszkodzonaWartosc.h"
#include "WspolnicyTestowe.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "years/MikroRachunek.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <map>
#include <set>
#include <sys/wait.h>
#include <typeinfo>

namespace testy_wczytanie_wspolnika {

using namespace jx;
using namespace jx::testy;

namespace {

using Z = ZmiennePubliczne;

const Data START_FIRMY(2016, 4, 1); // FIRMA.DATA_R_DZ of every year

class WczytanieWspolnika : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        korzen = tmp.path().toStdString() + "/";
        Z::ustaw("KatalogKorzenia", korzen);
        QDir().mkpath(QString::fromStdString(korzen + "Tabele"));
        zainstalujOtwieranieTabel();
        EdycjaWspolnikow::zapomnijKlase();
        rok(2026);
    }
    void TearDown() override
    {
        testy::przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        Z::wyczysc();
    }

    // The year's folder with its WSPOLNIK and its FIRMA row, made the first time, as the
    // current accounting year.
    void rok(int r)
    {
        const std::string katalog = korzen + std::to_string(r) + "/";
        Z::ustaw("KatalogDanych", katalog);
        Z::ustaw("RokKsiegowy", r);
        if (!lata_.insert(r).second) return;
        QDir().mkpath(QString::fromStdString(katalog));
        ASSERT_TRUE(XDLCREATE(katalog + "WSPOLNIK", "WSPOLNIK"));
        ASSERT_TRUE(XDLCREATE(katalog + "FIRMA", "FIRMA"));
        ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
        ASSERT_TRUE(RECAPPEND());
        ObszarRoboczy& f = biezacyObszar();
        f.ustawPole("NAZWASKR", Wartosc("Piekarnia Łan"));
        f.ustawPole("REGON", Wartosc("012345678"));
        f.ustawPole("NIP", Wartosc("1234563218"));
        f.ustawPole("NIP_KOD", Wartosc("PL"));
        f.ustawPole("URZADSKARB", Wartosc("Urząd Skarbowy Kraków-Krowodrza"));
        f.ustawPole("DATA_R_DZ", Wartosc(START_FIRMY));
        f.ustawPole("KRAJ", Wartosc("Polska"));
        f.ustawPole("MIEJSCOWOS", Wartosc("Kraków"));
        f.ustawPole("ULICA", Wartosc("Rynek Główny"));
        f.ustawPole("NRDOMU", Wartosc("3"));
        f.ustawPole("KOD", Wartosc("30-001"));
        f.ustawPole("POCZTA", Wartosc("Kraków"));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }

    // A company of the given form of taxation (a FIRMA column) in oFirma.
    void firma(const char* kolumnaFormy, int wspolnikow = 1, const char* formaPrawna = "F")
    {
        auto f = std::make_shared<Firma>();
        for (const char* k : {"RYCZALT", "KARTA_POD", "BEZ_F_OPD"})
            f->ustawPole(k, Wartosc(k == std::string(kolumnaFormy)));
        f->ustawPole("FORMA_PRAW", Wartosc(formaPrawna));
        f->ustawPole("NAZWASKR", Wartosc("Piekarnia Łan"));
        f->ustawPole("REGON", Wartosc("012345678"));
        f->IloscWspolnikow = f->IloscOsobFizycznych = wspolnikow;
        Z::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }

    long iloscWierszy()
    {
        if (OTWORZZBIOR("WSPOLNIK") <= 0) return 0;
        const long n = static_cast<long>(biezacyObszar().liczbaRekordow());
        ZAMKNIJZBIOR();
        return n;
    }

    // A row written straight into the year's table; its record number.
    long dopiszWiersz(const std::vector<std::pair<std::string, Wartosc>>& kolumny)
    {
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        EXPECT_TRUE(RECAPPEND());
        for (const auto& [k, w] : kolumny)
            biezacyObszar().ustawPole(k, w);
        const long numer = static_cast<long>(biezacyObszar().numerRekordu());
        RECUNLOCK();
        ZAMKNIJZBIOR();
        return numer;
    }

    // The row marked deleted, so that lists no longer show it.
    void usunWiersz(long numer)
    {
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
        ASSERT_TRUE(biezacyObszar().zablokujRekord());
        biezacyObszar().usun();
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }

    Wartosc kolumna(long numer, const char* nazwa)
    {
        Wartosc w;
        if (OTWORZZBIOR("WSPOLNIK") <= 0) return w;
        biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
        w = biezacyObszar().pole(nazwa);
        ZAMKNIJZBIOR();
        return w.jestTekstem() ? Wartosc(RTRIM(w.tekst())) : w;
    }

    // Every field the form has, given a value of its own that is not the one it starts
    // with, as a user fills a form; the names, the PESEL and the NIP as the checks want them.
    static void wypelnij(EdycjaWspolnikow& e, int rokKsiegowy)
    {
        for (int n = 1; n <= LICZBA_SLOTOW; ++n) {
            PoleEdycyjne* p = e.Pole[static_cast<std::size_t>(n)];
            if (p == nullptr || !p->isEnabled()) continue;
            if (n == EdycjaWspolnikow::NAZWISKO)
                p->ustawDana(Wartosc("Kowalska"));
            else if (n == EdycjaWspolnikow::IMIE)
                p->ustawDana(Wartosc("Anna"));
            else if (n == EdycjaWspolnikow::PESEL)
                p->ustawDana(Wartosc("44051401359"));
            else if (n == EdycjaWspolnikow::DATAURODZE)
                p->ustawDana(Wartosc(Data(1944, 5, 14)));
            else if (auto* nip = dynamic_cast<PoleNIPu*>(p))
                nip->ustawDana(Wartosc(n == EdycjaWspolnikow::NIP ? "1234563218" : ""), Wartosc(""));
            else if (n == 157)
                p->ustawDana(Wartosc("057000"));
            else if (n == 161)
                continue; // monthly advances, as the simplified advance ticked below needs
            else if (typeid(*p) == typeid(PoleTekstowe))
                p->ustawDana(Wartosc("T" + std::to_string(n)));
            else if (dynamic_cast<PoleZlotowki*>(p) != nullptr)
                p->ustawDana(Wartosc(25.0));
            else if (dynamic_cast<PoleZaznaczenia*>(p) != nullptr)
                p->ustawDana(Wartosc(!p->pobierzDana().jakoLogiczna()));
            else if (dynamic_cast<PoleDaty*>(p) != nullptr)
                p->ustawDana(Wartosc(Data(rokKsiegowy, 3, 15)));
            else if (auto* miesiace = dynamic_cast<PrzyciskMiesiecy*>(p))
                miesiace->ustawMiesiac(12, true);
            else if (dynamic_cast<PoleZwijane*>(p) != nullptr)
                if (auto* lista = p->findChild<QComboBox*>(); lista != nullptr && lista->count() > 1)
                    lista->setCurrentIndex(lista->count() - 1);
        }
        // A base in the ZUS table and an exemption period.
        if (e.oPrzegladarkaZUS != nullptr) e.oPrzegladarkaZUS->ustawPodstawe(3, Wartosc(2000.0));
        e.WprowadzOkresyZwolnienia({{"L4", Data(rokKsiegowy, 2, 1), Data(rokKsiegowy, 2, 10), 313}});
    }

    QTemporaryDir tmp;
    std::string korzen;

private:
    std::set<int> lata_;
};

// The registers pointed at a local server through a settings folder of the test's own.
class RejestryLokalne {
public:
    explicit RejestryLokalne(const std::string& klucz)
    {
        Ustawienia::ustawKatalog(katalog_.path().toStdString());
        auto ini = Ustawienia::ini("Ustawienia");
        for (const char* k : {"AdresRegon", "AdresStatusuVAT", "AdresVIES"})
            ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, k, serwer.adres());
        ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrKartoteki::KLUCZ_CZASU, "2");
        ini->update(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrRegon::KLUCZ_UZYTKOWNIKA, klucz);
    }
    ~RejestryLokalne() { Ustawienia::ustawKatalog(""); }
    testy::SerwerTestowy serwer;

private:
    QTemporaryDir katalog_;
};

// The search record of the REGON register for the company's NIP.
std::map<std::string, std::string> podmiotBIR(const char* typ, const char* regon)
{
    return {{"Regon", regon},
            {"Nip", "1234563218"},
            {"Nazwa", std::string(typ) == "F" ? "PIEKARNIA ANNA KOWALSKA" : "PIEKARNIA ŁAN SP. Z O.O."},
            {"Wojewodztwo", "MAŁOPOLSKIE"},
            {"Powiat", "Kraków"},
            {"Gmina", "Kraków-Śródmieście"},
            {"Miejscowosc", "Kraków"},
            {"KodPocztowy", "30-002"},
            {"Ulica", "ul. Długa"},
            {"NrNieruchomosci", "5"},
            {"NrLokalu", ""},
            {"Typ", typ},
            {"SilosID", std::string(typ) == "F" ? "1" : "6"}};
}

} // namespace

// Every cell of the company and year matrix: a partner filled on every field the form has
// there and saved by the editor is, opened again, the form's row: no change. Cells that
// build the same form (the same slots, locks, year, company kind and legal form; the month
// and the rental register matter only through the slots) are tried once.
TEST_F(WczytanieWspolnika, ARowTheEditorSavedOpensWithoutChangesInEveryCell)
{
    int komorek = 0;
    std::set<std::tuple<std::vector<int>, bool, int, int, bool, std::string, int>> formy;
    for (const Komorka& k : wszystkieKomorki()) {
        SCOPED_TRACE(k.opis());
        ++komorek;
        const FaktyFormy f = faktyKomorki(k);
        if (!formy
                 .emplace(istniejaceSloty(f), f.inneDzialalnosciZablokowane(), k.rok, static_cast<int>(k.rodzaj),
                          f.powrotNaPKPiR, k.formaPrawna, k.wspolnikow)
                 .second)
            continue;
        rok(k.rok);
        faktyKomorki(k);
        testy::SkryptowanyRozmowca rozmowca;
        QPointer<EdycjaWspolnikow> nowy = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(nowy);
        wypelnij(*nowy, k.rok);
        ASSERT_TRUE(nowy->zapisz());
        testy::przetworzZdarzenia();
        const long numer = iloscWierszy();
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "Kowalska");
        EXPECT_FALSE(e->SaZmiany());
        e->destroy();
        testy::przetworzZdarzenia();
    }
    EXPECT_EQ(komorek, 2048);
    EXPECT_EQ(formy.size(), 256u);
}

// One change of each kind of comparison is found, and changed back it is none: names and
// address compare trimmed, the ZUS payer's texts exactly, the others by value, negated
// check boxes and drop-downs stored as the item less one in their stored form; the ZUS
// table and the exemption periods as the save writes them.
TEST_F(WczytanieWspolnika, OneChangeOfEachKindIsFoundAndChangedBackIsNone)
{
    rok(2022);
    firma("");
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> nowy = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(nowy);
    wypelnij(*nowy, 2022);
    ASSERT_TRUE(nowy->zapisz());
    testy::przetworzZdarzenia();
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, iloscWierszy());
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->SaZmiany());

    auto tekst = [](const char* t) { return [t](const Wartosc&) { return Wartosc(t); }; };
    auto dopisz = [](const char* t) { return [t](const Wartosc& w) { return Wartosc(w.jakoTekst() + t); }; };
    struct Przypadek {
        const char* opis;
        int slot;
        std::function<Wartosc(const Wartosc&)> zmiana;
        bool zmienione;
    };
    const Przypadek przypadki[] = {
        {"first name with blanks around it (trimmed)", EdycjaWspolnikow::IMIE, tekst("  Anna "), false},
        {"another first name (trimmed)", EdycjaWspolnikow::IMIE, tekst("Anny"), true},
        {"street in other letters (trimmed)", 11, tekst("t11"), true},
        {"payer's surname with a blank after it (exact)", 171, dopisz(" "), true},
        {"payer's surname with a blank before it (exact)", 171,
         [](const Wartosc& w) { return Wartosc(" " + w.jakoTekst()); }, true},
        {"payer's document number (exact)", 170, tekst("ABC123456"), true},
        {"PESEL (by value)", EdycjaWspolnikow::PESEL, tekst("44051401360"), true},
        {"birth date (by value)", EdycjaWspolnikow::DATAURODZE,
         [](const Wartosc&) { return Wartosc(Data(1944, 5, 15)); }, true},
        {"December's share of the rental register (by value)", 151, [](const Wartosc&) { return Wartosc(30.0); }, true},
        {"January's increasing revenue (by value)", 41, [](const Wartosc&) { return Wartosc(1.0); }, true},
        {"tax-free amount (negated)", 174, [](const Wartosc& w) { return Wartosc(!w.jakoLogiczna()); }, true},
        {"middle-class relief (negated)", 87, [](const Wartosc& w) { return Wartosc(!w.jakoLogiczna()); }, true},
        {"advance payment period (item less one)", 161, [](const Wartosc& w) { return Wartosc(3 - w.jakoLiczba()); },
         true},
        {"payer's document kind (item less one)", 169, [](const Wartosc&) { return Wartosc(1); }, true},
        {"social contributions' posting (by value)", 162, [](const Wartosc& w) { return Wartosc(!w.jakoLogiczna()); },
         true},
        {"Labour Fund posting (negated)", 176, [](const Wartosc& w) { return Wartosc(!w.jakoLogiczna()); }, true},
        {"insurance title code (by value)", 157, tekst("057001"), true},
        {"the company's business start (as loaded)", 158, [](const Wartosc&) { return Wartosc(Data(2017, 1, 2)); },
         true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PoleEdycyjne* pole = e->Pole[static_cast<std::size_t>(p.slot)];
        ASSERT_NE(pole, nullptr);
        const Wartosc przed = pole->pobierzDana();
        // Text is typed, blanks and all; the other fields take the value.
        if (auto* tekstowe = dynamic_cast<PoleTekstowe*>(pole))
            tekstowe->linia()->setText(QString::fromStdString(p.zmiana(przed).jakoTekst()));
        else
            pole->ustawDana(p.zmiana(przed));
        EXPECT_EQ(e->SaZmiany(), p.zmienione);
        pole->ustawDana(przed);
        EXPECT_FALSE(e->SaZmiany()) << "changed back";
    }

    // A month's base typed into the ZUS table, with no column of the row touched.
    ASSERT_NE(e->oPrzegladarkaZUS, nullptr);
    const Wartosc podstawa = (*(*e->oPrzegladarkaZUS->getArray())[4].tablica())[ZusWspolnika::PODSTAWA];
    ASSERT_TRUE(e->oPrzegladarkaZUS->ustawPodstawe(5, Wartosc(1234.0)));
    EXPECT_TRUE(e->SaZmiany()) << "a month of the ZUS table";
    ASSERT_TRUE(e->oPrzegladarkaZUS->ustawPodstawe(5, podstawa));
    EXPECT_FALSE(e->SaZmiany());

    // An exemption period added, then taken away.
    const auto okresy = e->okresyZwolnienia();
    auto wiecej = okresy;
    wiecej.push_back({"Inny", Data(2022, 6, 1), Data(2022, 6, 3), 0});
    e->WprowadzOkresyZwolnienia(wiecej);
    EXPECT_TRUE(e->SaZmiany()) << "an exemption period";
    e->WprowadzOkresyZwolnienia(okresy);
    EXPECT_FALSE(e->SaZmiany());
    e->destroy();
}

// A stored ZUS table whose contributions the rates of the year give otherwise is shown
// recomputed: the row counts as changed as it opens; saved, it opens unchanged.
TEST_F(WczytanieWspolnika, AStoredZusTableTheRatesRecomputeIsAChangeUntilSaved)
{
    firma("");
    ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin())
        USUNREKORD();
    for (int m = 1; m <= 12; ++m) {
        ASSERT_TRUE(RECAPPEND());
        o.ustawPole("ROK", Wartosc(2026));
        o.ustawPole("MIESIAC", Wartosc(m));
        o.ustawPole("PODSTAWA_S", Wartosc(5000.0));
        o.ustawPole("EMERYTALNE", Wartosc(19.52));
        o.ustawPole("RENTOWE", Wartosc(8.0));
        o.ustawPole("CHOROBOWE", Wartosc(2.45));
        o.ustawPole("WYPADKOWE", Wartosc(1.67));
        o.ustawPole("FP", Wartosc(2.45));
        o.ustawPole("ZDROWOTNE", Wartosc(9.0));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    // January's base stored without its contributions.
    ZusWspolnika stara;
    stara.nRok = 2026;
    stara.miesiace[0].wariant = "S";
    stara.miesiace[0].podstawa = 1000.0;
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                     {"IMIE", Wartosc("Anna")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"UDZIAL01", Wartosc(100.0)},
                                     {"ZUS_WSP", Wartosc(stara.toXML())}});
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->SaZmiany()) << "the table shown is recomputed";
    ASSERT_TRUE(e->zapisz());
    testy::przetworzZdarzenia();
    ZusWspolnika zapisana;
    zapisana.fromXML(kolumna(numer, "ZUS_WSP").jakoTekst());
    EXPECT_DOUBLE_EQ(zapisana.miesiace[0].emerytalna, 195.2);
    EXPECT_DOUBLE_EQ(zapisana.miesiace[0].rentowa, 80.0);
    QPointer<EdycjaWspolnikow> ponownie = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
    ASSERT_TRUE(ponownie);
    EXPECT_FALSE(ponownie->SaZmiany());
    ponownie->destroy();
}

// "Wypełnij" fills the ZUS payer from the company and the identity tab, overwriting what
// the payer tab held; without an identity card the document kind is "Brak" with no number.
TEST_F(WczytanieWspolnika, FillCopiesTheCompanyAndThePersonToTheZusPayer)
{
    firma("");
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(e);
    e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalska"));
    e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Anna"));
    e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("44051401359"));
    e->Pole[EdycjaWspolnikow::DATAURODZE]->ustawDana(Wartosc(Data(1944, 5, 14)));
    e->Pole.jako<PoleNIPu>(EdycjaWspolnikow::NIP)->ustawDana(Wartosc("123-456-32-18"), Wartosc("PL"));
    struct Przypadek {
        const char* opis;
        const char* dowod;
        int rodzaj; // item before the copy
        const char* numer;
        int rodzajPo;
        const char* numerPo;
    };
    const Przypadek przypadki[] = {
        {"an identity card", "ABC123456", 1, "", 2, "ABC123456"},
        {"the same again", "ABC123456", 2, "ABC123456", 2, "ABC123456"},
        {"no identity card over a passport", "", 3, "EA1234567", 1, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        e->Pole[160]->ustawDana(Wartosc(p.dowod));
        e->Pole[169]->ustawDana(Wartosc(p.rodzaj));
        e->Pole[170]->ustawDana(Wartosc(p.numer));
        e->Pole[171]->ustawDana(Wartosc("wpisane wcześniej"));
        e->kopiujDoZusPlatnika();
        const std::map<int, Wartosc> oczekiwane = {
            {165, Wartosc("Piekarnia Łan")}, {166, Wartosc("1234563218")}, {167, Wartosc("012345678")},
            {168, Wartosc("44051401359")},   {169, Wartosc(p.rodzajPo)},   {170, Wartosc(p.numerPo)},
            {171, Wartosc("Kowalska")},      {172, Wartosc("Anna")},       {173, Wartosc(Data(1944, 5, 14))}};
        for (const auto& [slot, wartosc] : oczekiwane)
            EXPECT_EQ(e->Pole[static_cast<std::size_t>(slot)]->pobierzDana(), wartosc) << "slot " << slot;
    }
    e->destroy();
}

// A register's address into street, house and flat number, as the person's fields get it.
TEST(AdresZRejestru, SplitsIntoStreetHouseAndFlat)
{
    struct Przypadek {
        const char* adres;
        const char* ulica;
        std::optional<std::string> dom, lokal;
    };
    const Przypadek przypadki[] = {
        {"ul. Długa 5/3", "Długa", "5", "3"},
        {"UL. Polna 12", "Polna", "12", std::nullopt},
        {"Rynek", "Rynek", std::nullopt, std::nullopt},
        {"Aleja 3 Maja 7/12", "Aleja 3 Maja", "7", "12"},
        // The blank before the slash stays with the street: no digit follows the last blank.
        {"Długa 5 / 3", "Długa 5 ", std::nullopt, " 3"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.adres);
        const auto c = EdycjaWspolnikow::podzielAdres(p.adres);
        EXPECT_EQ(c.ulica, p.ulica);
        EXPECT_EQ(c.nrDomu, p.dom);
        EXPECT_EQ(c.nrLokalu, p.lokal);
    }
}

// An entry fills the fields of the members it has; an empty member leaves its field.
TEST_F(WczytanieWspolnika, ARegisterEntryFillsOnlyWhatItHas)
{
    firma("", 1);
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(e);
    for (int n : {11, 12, 13, 14, 16})
        e->Pole[static_cast<std::size_t>(n)]->ustawDana(Wartosc("było " + std::to_string(n)));
    auto wpis = std::make_shared<WpisKartoteki>();
    for (const auto& [k, w] : std::map<std::string, std::string>{{"Nazwisko", "KOWALSKA"},
                                                                 {"Imie", "ANNA"},
                                                                 {"NIP", "1234563218"},
                                                                 {"Adres", "UL. Polna 12"},
                                                                 {"KodPocztowy", "30-001"},
                                                                 {"Miejscowosc", ""},
                                                                 {"Wojewodztwo", "MAŁOPOLSKIE"}})
        wpis->ustawCzlonek(k, w);
    ASSERT_NE(e->Pole[158], nullptr);
    e->Pole[158]->ustawDana(Wartosc(Data()));
    wpis->ustawCzlonek("DataRozpoczeciaDzialalnosci", "2019-04-01");
    e->wypelnijZRejestruKontrahentow(Wartosc(ObiektPtr(wpis)));
    EXPECT_EQ(e->Pole[158]->pobierzDana(), Wartosc(Data(2019, 4, 1))) << "the register's start fills an empty date";
    const std::map<int, std::string> oczekiwane = {{3, "KOWALSKA"}, {4, "ANNA"},    {6, "1234563218"},
                                                   {11, "Polna"},   {12, "12"},     {13, "było 13"},
                                                   {14, "było 14"}, {15, "30-001"}, {16, "było 16"}};
    for (const auto& [slot, tekst] : oczekiwane)
        EXPECT_EQ(e->Pole[static_cast<std::size_t>(slot)]->pobierzDana().jakoTekst(), tekst) << "slot " << slot;
    EXPECT_EQ(e->Pole[8]->pobierzDana().jakoTekst(), "MAŁOPOLSKIE");
    e->destroy();
}

// A register's value that the person's field cannot store fills nothing: the form stays as it
// was and the user is told which field it was meant for, by the rules of a typed value.
TEST_F(WczytanieWspolnika, ARegisterEntryWithAValueNoFieldCanHoldFillsNothing)
{
    firma("", 1);
    const std::string poczatek = "Rejestr podał dane, których nie można wpisać: wartość dla pola ";
    const std::string koniec = ". Nie wypełniono żadnego pola.";
    const std::string formatu = "zawiera niewidoczny znak formatowania lub zmiany kierunku tekstu (na przykład spację "
                                "o zerowej szerokości), którego nie można zapisać";
    struct Przypadek {
        const char* opis;
        std::map<std::string, std::string> wpis;
        std::string komunikat;
    };
    const Przypadek przypadki[] = {
        {"U+202E w nazwisku",
         {{"Nazwisko", "KOWALSKA\xe2\x80\xae"}, {"Imie", "ANNA"}},
         poczatek + "\"Nazwisko\" " + formatu + koniec},
        {"U+200B w gminie", {{"Nazwisko", "KOWALSKA"}, {"Gmina", "KRA\xe2\x80\x8bKÓW"}},
         poczatek + "\"Gmina\" " + formatu + koniec},
        {"nazwisko dłuższe niż kolumna", {{"Nazwisko", std::string(31, 'K')}},
         poczatek + "\"Nazwisko\" ma 31 znaków, a można w nim zapisać najwyżej 30 znaków" + koniec},
        {"ulica dłuższa niż kolumna", {{"Nazwisko", "KOWALSKA"}, {"Adres", std::string(60, 'U') + " 5/12"}},
         poczatek + "\"Ulica\" ma 60 znaków, a można w nim zapisać najwyżej 50 znaków" + koniec},
        {"numer domu dłuższy niż kolumna", {{"Nazwisko", "KOWALSKA"}, {"Adres", "Polna 123456789"}},
         poczatek + "\"Numer domu\" ma 9 znaków, a można w nim zapisać najwyżej 7 znaków" + koniec},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        testy::SkryptowanyRozmowca rozmowca;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
        ASSERT_TRUE(e);
        auto wpis = std::make_shared<WpisKartoteki>();
        for (const auto& [k, w] : p.wpis)
            wpis->ustawCzlonek(k, w);
        std::map<int, std::string> przed;
        for (int n : {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            przed[n] = e->Pole[static_cast<std::size_t>(n)]->pobierzDana().jakoTekst();
        rozmowca.oczekujNiepowodzenia(p.komunikat);
        e->wypelnijZRejestruKontrahentow(Wartosc(ObiektPtr(wpis)));
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        for (const auto& [n, t] : przed)
            EXPECT_EQ(e->Pole[static_cast<std::size_t>(n)]->pobierzDana().jakoTekst(), t) << "slot " << n;
        e->destroy();
    }
}

// "Drukuj" saves the form and shows the partner's sheet from the saved row: a PDF in the
// temporary folder, handed to the desktop's program, with the name and the PESEL.
TEST_F(WczytanieWspolnika, PrintSavesThenShowsTheSheetAsPdf)
{
    firma("");
    // The year's contribution rates, so that the sheet's table holds amounts.
    testy::stawki2026(korzen);
    // January at the full base, stored as a table that names no person.
    ZusWspolnika zapisana;
    zapisana.nRok = 2026;
    zapisana.miesiace[0].wariant = "S";
    zapisana.miesiace[0].podstawa = 5652.0;
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                     {"IMIE", Wartosc("Anna")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"UDZIAL01", Wartosc(100.0)},
                                     {"ZUS_WSP", Wartosc(zapisana.toXML())}});
    testy::PrzechwyconeWydruki wydruki;
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
    ASSERT_TRUE(e);
    e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalska-Nowak"));
    e->Drukuj();
    EXPECT_EQ(kolumna(numer, "NAZWISKO").jakoTekst(), "Kowalska-Nowak") << "saved first";
    ASSERT_EQ(wydruki.otwarte.size(), 1u);
    const std::string pdf = wydruki.otwarte.front();
    EXPECT_EQ(pdf.rfind(wydruki.katalog(), 0), 0u) << pdf;
    const std::string tekst = tekstPdf(pdf);
    EXPECT_NE(tekst.find("Kowalska-Nowak"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("44051401359"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("Dane wspólnika"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("5 652,00"), std::string::npos) << "amounts as Polish money: " << tekst;
    {
        // The sheet's table is worked out for the saved row's person: the pension is 19,52%
        // of the base, and a man born in 1944 pays no Labour Fund (2,45% of 5 652,00 would be
        // 138,47; no sickness insurance here).
        QProcess p;
        p.start("pdftotext", {"-layout", "-enc", "UTF-8", QString::fromStdString(pdf), "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        std::string styczen;
        for (const QString& linia : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
            // The columns' spacing follows the table's width on the page: one blank stands for it.
            if (linia.trimmed().startsWith(QStringLiteral("Styczeń"))) styczen = linia.simplified().toStdString();
        EXPECT_NE(styczen.find("5 652,00 1 103,27"), std::string::npos) << styczen;
        EXPECT_EQ(styczen.find("138,47"), std::string::npos) << styczen;
    }
    EXPECT_FALSE(e->SaZmiany()) << "the form is what was saved";

    // A new partner is saved as a new row, checked, then printed; the editor then edits it.
    e->destroy();
    testy::przetworzZdarzenia();
    QPointer<EdycjaWspolnikow> nowy = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(nowy);
    nowy->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
    nowy->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
    nowy->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("80010112345"));
    nowy->Drukuj();
    EXPECT_EQ(iloscWierszy(), 2);
    EXPECT_EQ(kolumna(2, "NAZWISKO").jakoTekst(), "Nowak");
    EXPECT_FALSE(nowy->nowyRekord());
    ASSERT_EQ(wydruki.otwarte.size(), 2u);
    EXPECT_NE(tekstPdf(wydruki.otwarte.back()).find("80010112345"), std::string::npos);
    nowy->Drukuj();
    EXPECT_EQ(iloscWierszy(), 2) << "printed again, the same row";
    nowy->destroy();
}

// A new owner of a company without partner rows is looked up in the REGON register under
// the company's NIP: an entry that names the person fills the names and keeps the NIP; an
// entry of a firm names nobody, so the NIP goes and the address gaps come from the company.
TEST_F(WczytanieWspolnika, ANewOwnerIsLookedUpUnderTheCompanysNip)
{
    struct Przypadek {
        const char* opis;
        const char* klucz; // "": the taxpayer list answers for the register
        const char* typ;
        const char *nazwisko, *imie, *nip, *ulica, *dom, *lokal, *poczta;
        std::string start; // the register's business start; "" none
        Data startPo;
    };
    const Przypadek przypadki[] = {
        // A register answer without a start date keeps the company's date on the form.
        {"a natural person in the register", "abcde12345abcde12345", "F", "KOWALSKA", "ANNA", "1234563218", "Długa",
         "5", "", "Kraków", "", START_FIRMY},
        {"a company in the register", "abcde12345abcde12345", "P", "", "", "", "Długa", "5", "", "Kraków", "2010-01-04",
         Data(2010, 1, 4)},
        {"the taxpayer list, which names no person", "", "F", "", "", "", "Długa", "5", "12", "Kraków", "",
         START_FIRMY},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        firma("", 0);
        RejestryLokalne rejestry(p.klucz);
        const std::string regon = std::string(p.typ) == "F" ? "012345678" : "146097382";
        std::optional<testy::SztucznyBIR> bir;
        if (std::string(p.klucz).empty()) {
            rejestry.serwer.odpowiadaj(
                "/api/search/nip/", {200, testy::odpowiedzWykazu("1234563218", "PIEKARNIA ANNA KOWALSKA", "Czynny", "",
                                                                 "UL. DŁUGA 5/12, 30-002 KRAKÓW", "012345678", "")});
        } else {
            bir.emplace(rejestry.serwer);
            bir->podmioty["1234563218"] = testy::SztucznyBIR::rekordy({podmiotBIR(p.typ, regon.c_str())});
            const std::string przedrostek = std::string(p.typ) == "F" ? "fiz_" : "praw_";
            bir->raporty[regon + (std::string(p.typ) == "F" ? " BIR11OsFizycznaDzialalnoscCeidg" : " BIR11OsPrawna")] =
                testy::SztucznyBIR::rekordy(
                    {{{przedrostek + "regon9", regon}, {przedrostek + "dataRozpoczeciaDzialalnosci", p.start}}});
            bir->raporty[regon + " BIR11OsFizycznaDaneOgolne"] =
                testy::SztucznyBIR::rekordy({{{"fiz_nazwisko", "KOWALSKA"}, {"fiz_imie1", "ANNA"}}});
        }
        testy::SkryptowanyRozmowca rozmowca;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowe dane właściciela");
        ASSERT_TRUE(e);
        auto tekst = [&e](int n) { return e->Pole[static_cast<std::size_t>(n)]->pobierzDana().jakoTekst(); };
        EXPECT_EQ(tekst(EdycjaWspolnikow::URZADSKARB), "Urząd Skarbowy Kraków-Krowodrza");
        EXPECT_EQ(tekst(EdycjaWspolnikow::NAZWISKO), p.nazwisko);
        EXPECT_EQ(tekst(EdycjaWspolnikow::IMIE), p.imie);
        EXPECT_EQ(tekst(EdycjaWspolnikow::NIP), p.nip);
        // The micro-account follows the NIP that stays, and goes with one that goes.
        EXPECT_EQ(tekst(17), std::string(p.nip).empty() ? "" : podstawy::MikroRachunek::generuj(p.nip));
        EXPECT_EQ(UPPER(tekst(11)), UPPER(p.ulica));
        EXPECT_EQ(tekst(12), p.dom);
        EXPECT_EQ(tekst(13), p.lokal);
        EXPECT_EQ(UPPER(tekst(16)), UPPER(p.poczta));
        ASSERT_NE(e->Pole[158], nullptr);
        EXPECT_EQ(e->Pole[158]->pobierzDana(), Wartosc(p.startPo));
        EXPECT_FALSE(e->SaZmiany()) << "a new row as loaded";
        e->destroy();
        testy::przetworzZdarzenia();
    }

    // A company that has partners already gives a new partner no NIP, so nothing is asked.
    firma("", 1);
    RejestryLokalne rejestry("abcde12345abcde12345");
    testy::SztucznyBIR bir(rejestry.serwer);
    testy::SkryptowanyRozmowca rozmowca;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Nowy wspólnik", nullptr, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Pole[EdycjaWspolnikow::NIP]->pobierzDana().jakoTekst(), "");
    EXPECT_TRUE(bir.operacje().empty());

    // The button at the end of the NIP field asks the register for the number typed.
    auto* nip = e->Pole.jako<PoleNIPu>(EdycjaWspolnikow::NIP);
    ASSERT_NE(nip, nullptr);
    EXPECT_TRUE(nip->maRejestrKontrahentow());
    bir.podmioty["1234563218"] = testy::SztucznyBIR::rekordy({podmiotBIR("F", "012345678")});
    bir.raporty["012345678 BIR11OsFizycznaDzialalnoscCeidg"] =
        testy::SztucznyBIR::rekordy({{{"fiz_dataRozpoczeciaDzialalnosci", "2019-04-01"}}});
    bir.raporty["012345678 BIR11OsFizycznaDaneOgolne"] =
        testy::SztucznyBIR::rekordy({{{"fiz_nazwisko", "KOWALSKA"}, {"fiz_imie1", "ANNA"}}});
    nip->ustawDana(Wartosc("123-456-32-18"));
    EXPECT_TRUE(nip->pobierzZRejestruKontrahentow());
    EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "KOWALSKA");
    EXPECT_EQ(e->Pole[EdycjaWspolnikow::IMIE]->pobierzDana().jakoTekst(), "ANNA");
    EXPECT_EQ(e->Pole[12]->pobierzDana().jakoTekst(), "5");
    EXPECT_EQ(e->Pole[158]->pobierzDana(), Wartosc(Data(2019, 4, 1)));
    e->destroy();
}

// A row another workstation holds is not written by "Drukuj": the user is told, nothing is
// printed, and the edits stay in the form.
TEST_F(WczytanieWspolnika, PrintOfARowHeldElsewhereTellsAndPrintsNothing)
{
    firma("");
    const long numer = dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                                     {"IMIE", Wartosc("Anna")},
                                     {"PESEL", Wartosc("44051401359")},
                                     {"UDZIAL01", Wartosc(100.0)}});
    testy::InneStanowisko inne(korzen + "2026/WSPOLNIK.DBF", {static_cast<std::uint32_t>(numer)});
    ASSERT_TRUE(inne.zajal());
    {
        testy::PrzechwyconeWydruki wydruki;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
        ASSERT_TRUE(e);
        e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalska-Nowak"));
        {
            testy::SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
            e->Drukuj();
        }
        EXPECT_TRUE(wydruki.otwarte.empty());
        EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "Kowalska-Nowak");
        EXPECT_TRUE(e->SaZmiany());
        e->destroy();
    }
    inne.zakoncz();
    EXPECT_EQ(kolumna(numer, "NAZWISKO").jakoTekst(), "Kowalska");
}

// The partners list's "Drukuj dane wspólnika" reaches the same sheet by name, as the program
// registers it at start-up, for the partner under the cursor.
TEST_F(WczytanieWspolnika, TheListPrintsThePartnerUnderTheCursorByName)
{
    firma("", 2);
    dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")}, {"IMIE", Wartosc("Anna")}, {"PESEL", Wartosc("44051401359")}});
    Druki::zarejestrujKlase();
    {
        testy::PrzechwyconeWydruki wydruki;
        testy::SkryptowanyRozmowca rozmowca;
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        plan->Drukuj(2);
        ASSERT_EQ(wydruki.otwarte.size(), 1u);
        const std::string tekst = tekstPdf(wydruki.otwarte.front());
        EXPECT_NE(tekst.find("Kowalska"), std::string::npos) << tekst;
        EXPECT_NE(tekst.find("44051401359"), std::string::npos) << tekst;
        plan->destroy();
    }
    RejestrKlas::instancja().usun("Druki");
}

// A damaged value of the partner's stored ZUS table prints empty from the list, told by its
// field and month; the list and the program stay.
TEST_F(WczytanieWspolnika, TheListPrintsAPartnerWithADamagedStoredZusValueAndNamesIt)
{
    firma("", 2);
    ZusWspolnika zapisana;
    zapisana.nRok = 2026;
    zapisana.miesiace[1].wariant = "S";
    zapisana.miesiace[1].podstawa = 5000.0;
    std::string xml = zapisana.toXML();
    const std::string dobra = "podstawa=\"5000.00\"";
    ASSERT_NE(xml.find(dobra), std::string::npos) << xml;
    xml.replace(xml.find(dobra), dobra.size(), "podstawa=\"1e300\"");
    dopiszWiersz({{"NAZWISKO", Wartosc("Kowalska")},
                  {"IMIE", Wartosc("Anna")},
                  {"PESEL", Wartosc("44051401359")},
                  {"ZUS_WSP", Wartosc(xml)}});
    Druki::zarejestrujKlase();
    {
        testy::PrzechwyconeWydruki wydruki;
        testy::SkryptowanyRozmowca rozmowca;
        rozmowca.oczekujPowiadomienia("Zapisana wartość „1e300” w tabeli ZUS (WSPOLNIK.ZUS_WSP), pole „podstawa”, "
                                      "wiersz 2, nie jest liczbą (cyfry z kropką dziesiętną).\nTakie wartości "
                                      "wydrukowano jako puste; popraw je w danych wspólnika.");
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        ASSERT_NO_THROW(plan->Drukuj(2));
        ASSERT_EQ(wydruki.otwarte.size(), 1u);
        const std::string tekst = tekstPdf(wydruki.otwarte.front());
        EXPECT_NE(tekst.find("Kowalska"), std::string::npos) << tekst;
        EXPECT_EQ(tekst.find("e+300"), std::string::npos) << tekst;
        plan->destroy();
    }
    RejestrKlas::instancja().usun("Druki");
}

// A share of the row damaged in its file by another program (nan, hex, an exponent, bytes): the
// owner's editor and the partners' list open, and each names the field (its table, field and
// row) by a notice that holds nothing up, at every open until a good value is saved.
TEST_F(WczytanieWspolnika, ADamagedShareOpensTheEditorAndTheListAndIsNamedAtEveryOpen)
{
    firma("", 2);
    int szerokosc = 0;
    for (const PoleTabeli& p : Katalog::tabela("WSPOLNIK")->pola)
        if (p.nazwa == "UDZIAL03") szerokosc = p.dlugosc;
    for (const std::string& zly : testy::uszkodzoneLiczby(szerokosc)) {
        SCOPED_TRACE(zly);
        std::vector<std::pair<std::string, Wartosc>> kolumny = {
            {"NAZWISKO", Wartosc("Kowalska")}, {"IMIE", Wartosc("Anna")}, {"PESEL", Wartosc("44051401359")}};
        for (int m = 1; m <= 12; ++m)
            kolumny.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), Wartosc(50.0));
        const long numer = dopiszWiersz(kolumny);
        PULAZBIOROW().zamknijWszystkie();
        testy::zepsujPole(korzen + "2026/WSPOLNIK.DBF", static_cast<std::uint32_t>(numer), "UDZIAL03", zly);
        for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
            testy::SkryptowanyRozmowca rozmowca;
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
            biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
            const std::string odmowa = odmowaPolaLiczbowego(biezacyObszar(), "UDZIAL03");
            ZAMKNIJZBIOR();
            ASSERT_NE(odmowa.find("w tabeli „WSPOLNIK.DBF”, pole „UDZIAL03”, wiersz " + std::to_string(numer)),
                      std::string::npos)
                << odmowa;
            // The editor, then the list.
            for (int okno = 0; okno < 2; ++okno)
                rozmowca.oczekujPowiadomienia(odmowa + ". Wpisz właściwe wartości i zapisz; do tego czasu nie liczy "
                                                       "się z nich żadnej kwoty.");
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
            ASSERT_TRUE(e);
            testy::przetworzZdarzenia();
            e->destroy();
            testy::przetworzZdarzenia();
            QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
            ASSERT_TRUE(plan);
            plan->destroy();
            testy::przetworzZdarzenia();
            EXPECT_TRUE(rozmowca.wszystkiePokazane());
        }
        // The next damage in a row of its own, this one no longer listed.
        usunWiersz(numer);
    }
}

// A return form another program damaged: the editor opens on it, the field shows the stored bytes
// and nothing is computed from it; the editor closed without a choice writes nothing, and a form
// chosen and saved mends the row. Either way the row is free for another workstation after.
TEST_F(WczytanieWspolnika, ADamagedReturnFormIsShownAndOnlyAChosenFormIsWritten)
{
    firma("", 1);
    enum class Koniec { Zamkniety, Zapisany, Wybrany };
    for (const std::string& zly : testy::uszkodzoneLiczby(1))
        for (const Koniec koniec : {Koniec::Zamkniety, Koniec::Zapisany, Koniec::Wybrany}) {
            const bool wybor = koniec == Koniec::Wybrany;
            SCOPED_TRACE(testing::Message() << "„" << zly << "”, koniec " << static_cast<int>(koniec));
            std::vector<std::pair<std::string, Wartosc>> kolumny = {{"NAZWISKO", Wartosc("Kowalska")},
                                                                    {"IMIE", Wartosc("Anna")},
                                                                    {"PESEL", Wartosc("44051401359")},
                                                                    {"PIT5L", Wartosc(2)}};
            for (int m = 1; m <= 12; ++m)
                kolumny.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), Wartosc(100.0));
            const long numer = dopiszWiersz(kolumny);
            PULAZBIOROW().zamknijWszystkie();
            const std::string plik = korzen + "2026/WSPOLNIK.DBF";
            testy::zepsujPole(plik, static_cast<std::uint32_t>(numer), "PIT5L", zly);
            {
                ZapisOdmow r;
                QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
                ASSERT_TRUE(e);
                testy::przetworzZdarzenia();
                auto* forma = dynamic_cast<PoleZwijane*>(e->Pole[88]);
                ASSERT_NE(forma, nullptr);
                EXPECT_EQ(forma->pobierzZawartosc(),
                          "uszkodzona wartość „" +
                              QString::fromLatin1(zly.data(), static_cast<qsizetype>(zly.size())).toStdString() + "”");
                EXPECT_TRUE(forma->pobierzDana().jestUszkodzona());
                if (wybor) {
                    const int pit5 = forma->lista()->findText("PIT-5", Qt::MatchExactly);
                    ASSERT_GE(pit5, 0);
                    forma->lista()->setCurrentIndex(pit5);
                    emit forma->lista()->activated(pit5);
                    EXPECT_TRUE(e->zapisz());
                    EXPECT_TRUE(r.odmowy.empty());
                    testy::przetworzZdarzenia();
                }
                if (koniec == Koniec::Zapisany) {
                    // Saved with the damaged form left (another field corrected): the form's
                    // stored bytes stay as they were.
                    ASSERT_NE(e->Pole[3], nullptr);
                    e->Pole[3]->ustawDana(Wartosc("Nowak"));
                    EXPECT_TRUE(e->zapisz());
                    EXPECT_TRUE(r.odmowy.empty()) << r.odmowy[0];
                    testy::przetworzZdarzenia();
                }
                if (e) e->destroy();
                testy::przetworzZdarzenia();
            }
            EXPECT_EQ(kolumna(numer, "NAZWISKO").jakoTekst(), koniec == Koniec::Zapisany ? "Nowak" : "Kowalska");
            const Wartosc w = kolumna(numer, "PIT5L");
            if (wybor) {
                EXPECT_FALSE(w.jestUszkodzona());
                EXPECT_EQ(w.liczbaLubZero(), 1);
            } else {
                ASSERT_TRUE(w.jestUszkodzona());
                EXPECT_EQ(w.bajtyUszkodzone(), zly);
            }
            EXPECT_TRUE(InneStanowisko(plik, static_cast<std::uint32_t>(numer), InneStanowisko::Blokady::TylkoSprawdza)
                            .zablokowal());
            usunWiersz(numer);
        }
}

// A save refused after the editor took the owner's row (the return form damaged otherwise by another
// program in the moment before the lock, the question about it answered "Anuluj") leaves the row
// free for another workstation and writes nothing of the editor's.
TEST_F(WczytanieWspolnika, ASaveRefusedUnderTheRowsLockLeavesTheOwnersRowFree)
{
    firma("", 1);
    std::vector<std::pair<std::string, Wartosc>> kolumny = {
        {"NAZWISKO", Wartosc("Kowalska")}, {"IMIE", Wartosc("Anna")}, {"PESEL", Wartosc("44051401359")}};
    for (int m = 1; m <= 12; ++m)
        kolumny.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), Wartosc(100.0));
    const long numer = dopiszWiersz(kolumny);
    PULAZBIOROW().zamknijWszystkie();
    const std::string plik = korzen + "2026/WSPOLNIK.DBF";
    testy::zepsujPole(plik, static_cast<std::uint32_t>(numer), "PIT5L", "x");
    AnulujacyRozmowca anuluj;
    QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
    ASSERT_TRUE(e);
    testy::przetworzZdarzenia();
    auto* forma = dynamic_cast<PoleZwijane*>(e->Pole[88]);
    ASSERT_NE(forma, nullptr);
    const int pit5 = forma->lista()->findText("PIT-5", Qt::MatchExactly);
    ASSERT_GE(pit5, 0);
    forma->lista()->setCurrentIndex(pit5);
    emit forma->lista()->activated(pit5);
    bool zepsuty = false;
    przedBlokadaRekordu() = [&](ObszarRoboczy& o) {
        if (zepsuty || o.tabela().pozycjaPola("PIT5L") < 0) return;
        zepsuty = true;
        // Written by another process: a descriptor of the file closed here would drop this
        // program's locks of it.
        const PoleTabeli& p = o.tabela().pola()[static_cast<std::size_t>(o.tabela().pozycjaPola("PIT5L"))];
        const std::size_t wRekordzie =
            static_cast<std::size_t>(numer - 1) * o.tabela().dlugoscRekordu() + p.przesuniecie;
        testy::zapiszZInnegoProcesu(plik, wRekordzie, "\xff");
    };
    EXPECT_FALSE(e->zapisz());
    testy::przetworzZdarzenia();
    przedBlokadaRekordu() = nullptr;
    EXPECT_TRUE(zepsuty);
    EXPECT_TRUE(std::find(anuluj.rodzaje.begin(), anuluj.rodzaje.end(), RodzajKomunikatu::PytanieZAnulowaniem) !=
                anuluj.rodzaje.end());
    EXPECT_TRUE(
        InneStanowisko(plik, static_cast<std::uint32_t>(numer), InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
    const Wartosc w = kolumna(numer, "PIT5L");
    ASSERT_TRUE(w.jestUszkodzona());
    EXPECT_EQ(w.bajtyUszkodzone(), std::string("\xff", 1));
    if (e) e->destroy();
    testy::przetworzZdarzenia();
}

// The list opened alone names a damaged share in the editor's words (the editor opened after it
// names it again, as every window showing it does), and its "Udział" column shows the share as
// damaged, never as a share read as 0.
TEST_F(WczytanieWspolnika, ADamagedShareIsNamedByTheListOpenedAloneAndShownAsDamaged)
{
    firma("", 2);
    // Another month's share than the editor's test: a notice is named once in a run.
    int szerokosc = 0;
    for (const PoleTabeli& p : Katalog::tabela("WSPOLNIK")->pola)
        if (p.nazwa == "UDZIAL05") szerokosc = p.dlugosc;
    std::vector<std::string> zle = testy::uszkodzoneLiczby(szerokosc);
    zle = {zle[0], zle[2], zle[6]};
    for (const std::string& zly : zle) {
        SCOPED_TRACE(zly);
        std::vector<std::pair<std::string, Wartosc>> kolumny = {
            {"NAZWISKO", Wartosc("Kowalska")}, {"IMIE", Wartosc("Anna")}, {"PESEL", Wartosc("44051401359")}};
        for (int m = 1; m <= 12; ++m)
            kolumny.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), Wartosc(50.0));
        const long numer = dopiszWiersz(kolumny);
        PULAZBIOROW().zamknijWszystkie();
        testy::zepsujPole(korzen + "2026/WSPOLNIK.DBF", static_cast<std::uint32_t>(numer), "UDZIAL05", zly);
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
        const std::string odmowa = odmowaPolaLiczbowego(biezacyObszar(), "UDZIAL05");
        ZAMKNIJZBIOR();
        ASSERT_FALSE(odmowa.empty());
        for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
            testy::SkryptowanyRozmowca rozmowca;
            // The list, then the editor.
            for (int okno = 0; okno < 2; ++okno)
                rozmowca.oczekujPowiadomienia(odmowa + ". Wpisz właściwe wartości i zapisz; do tego czasu nie liczy "
                                                       "się z nich żadnej kwoty.");
            QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
            ASSERT_TRUE(plan);
            testy::przetworzZdarzenia();
            ASSERT_TRUE(plan->WorkSpace);
            ASSERT_TRUE(plan->WorkSpace->idzDo(numer));
            EXPECT_EQ(plan->Udzial(), "uszkodzony udział (UDZIAL05)");
            plan->destroy();
            testy::przetworzZdarzenia();
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja", nullptr, numer);
            ASSERT_TRUE(e);
            testy::przetworzZdarzenia();
            e->destroy();
            testy::przetworzZdarzenia();
            EXPECT_TRUE(rozmowca.wszystkiePokazane());
        }
        usunWiersz(numer);
    }
}

// "Drukuj zestawienie" prints every partner of the year that is not deleted, each with the
// share the list's "Udział" column shows (a decimal comma on paper), and leaves the list's
// cursor on the row it stood on.
TEST_F(WczytanieWspolnika, TheListPrintsThePartnersSummaryByName)
{
    firma("", 2);
    auto udzialy = [](double udzial, const char* marzec) {
        std::vector<std::pair<std::string, Wartosc>> k;
        for (int m = 1; m <= 12; ++m)
            k.emplace_back("UDZIAL" + std::string(m < 10 ? "0" : "") + std::to_string(m), Wartosc(udzial));
        k.emplace_back("ZMIANA03", Wartosc(marzec));
        return k;
    };
    struct Wiersz {
        const char* nazwisko;
        const char* imie;
        const char* pesel;
        const char* nip;
        double udzial;
        const char* marzec;
        const char* udzialNaWydruku; // empty: the row is deleted and left off
    };
    const Wiersz wiersze[] = {
        {"Kowalska", "Anna", "44051401359", "1234563218", 50, "", "50%"},
        {"Usunięty", "Piotr", "02070803628", "", 10, "", ""},
        {"Nowak", "Jan", "80010112345", "", 50, "15=37.5",
         "50% od stycznia do 14 marca, 37,5% od 15 marca do marca, 50% od kwietnia do grudnia"},
    };
    for (const Wiersz& w : wiersze) {
        auto k = udzialy(w.udzial, w.marzec);
        k.insert(k.end(), {{"NAZWISKO", Wartosc(w.nazwisko)},
                           {"IMIE", Wartosc(w.imie)},
                           {"PESEL", Wartosc(w.pesel)},
                           {"NIP", Wartosc(w.nip)}});
        const long numer = dopiszWiersz(k);
        if (*w.udzialNaWydruku) continue;
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
        ASSERT_TRUE(biezacyObszar().zablokujRekord());
        biezacyObszar().usun();
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    PlanWspolnikow::zarejestrujKlase();
    Druki::zarejestrujKlase();
    {
        testy::PrzechwyconeWydruki wydruki;
        testy::SkryptowanyRozmowca rozmowca;
        QPointer<PlanWspolnikow> plan = PlanWspolnikow::nowe();
        ASSERT_TRUE(plan);
        plan->WorkSpace->naKoniec();
        const std::uint32_t kursor = plan->WorkSpace->numerRekordu();
        plan->Drukuj(1);
        ASSERT_EQ(wydruki.otwarte.size(), 1u);
        EXPECT_EQ(plan->WorkSpace->numerRekordu(), kursor);
        // pdftotext breaks the long share text over the table cell's lines.
        QString tekst = QString::fromStdString(tekstPdf(wydruki.otwarte.front())).simplified();
        EXPECT_TRUE(tekst.contains("Zestawienie wspólników")) << tekst.toStdString();
        for (const Wiersz& w : wiersze) {
            SCOPED_TRACE(w.nazwisko);
            const bool drukowany = *w.udzialNaWydruku != '\0';
            for (const char* t : {w.nazwisko, w.pesel})
                EXPECT_EQ(tekst.contains(QString::fromUtf8(t)), drukowany) << tekst.toStdString();
            if (drukowany) {
                EXPECT_TRUE(tekst.contains(QString::fromUtf8(w.udzialNaWydruku))) << tekst.toStdString();
            }
        }
        EXPECT_TRUE(tekst.contains("1234563218")) << tekst.toStdString();
        plan->destroy();
    }
    RejestrKlas::instancja().usun("Druki");
}

} // namespace testy_wczytanie_wspolnika
