// The persons authorised to issue invoices over a small data root: the editor's checks and
// save, the list with its default mark, setting the default person into the accounting
// year's company row and oFirma, deleting, and record locks held by another process.

#include "EdycjaOsobyUprawnionejDoWystawianiaFaktur.h"
#include "PlanOsobUprawnionychDoWystawianiaFaktur.h"

#include "Firma.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "ObrazyTestow.h"
#include "OtwieranieZbiorow.h"
#include "PoleTekstowe.h"
#include "PomocTabel.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "Przetwarzanie.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace testy_osoby_uprawnione {

using namespace jx;
using Z = ZmiennePubliczne;
using testy::InneStanowisko;

namespace {

using Lista = PlanOsobUprawnionychDoWystawianiaFaktur;
using EdytorOsoby = EdycjaOsobyUprawnionejDoWystawianiaFaktur;

// A data root of 2024: OSOBYF with the given persons, FIRMA with the year's row, oFirma
// holding `domyslna` as its default person.
class Dane {
public:
    using Osoby = std::vector<std::pair<std::string, std::string>>;
    explicit Dane(const Osoby& osoby, const std::string& domyslna = "")
    {
        const auto rok = korzen.korzen / "2024";
        EXPECT_TRUE(XDLCREATE((rok / "OSOBYF").string(), "OSOBYF"));
        EXPECT_TRUE(XDLCREATE((rok / "FIRMA").string(), "FIRMA"));
        for (const auto& [nazwisko, imie] : osoby)
            testy::dopiszWiersz("OSOBYF", {{"NAZWISKO", Wartosc(nazwisko)}, {"IMIE", Wartosc(imie)}});
        testy::dopiszWiersz("FIRMA", {{"NAZWASKR", Wartosc("Piekarnia")}, {"OSOBA_FAKT", Wartosc(domyslna)}});
        WybierzTaFirme();
        Z::ustaw("XbpBitmapYes", Wartosc(Tablica{Wartosc(9), Wartosc(0.75)}));
        Z::ustaw("XbpBitmapNo", Wartosc(Tablica{}));
        zainstalujOtwieranieTabel();
    }
    ~Dane()
    {
        przetworz();
        PULAZBIOROW().zamknijWszystkie();
        ustawOtwieraczZbiorow({});
        Z::ustaw("oFirma", Wartosc());
    }
    // The live rows of a table, the named columns trimmed and joined by "|".
    static std::vector<std::string> wiersze(const std::string& tabela, const std::vector<std::string>& pola)
    {
        std::vector<std::string> w;
        KontekstZbioru k;
        if (!k.otworz(tabela)) return w;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            std::string t;
            for (const auto& p : pola) {
                const Wartosc v = o.pole(p);
                t += std::string(t.empty() ? "" : "|") +
                     (v.jestLiczba() ? std::to_string(static_cast<int>(v.liczba())) : ALLTRIM(v.jakoTekst()));
            }
            w.push_back(t);
        }
        return w;
    }
    static std::string domyslnaWTabeli() { return wiersze("FIRMA", {"OSOBA_FAKT"}).at(0); }
    static std::string domyslnaWFirmie() { return ALLTRIM(firma()->pole("OSOBA_FAKT").jakoTekst()); }

    testy::TymczasowyKorzen korzen{2024};
};

std::vector<std::string> znaczniki(ProstaPrzegladarka* p)
{
    std::vector<std::string> z;
    for (int i = 1; i <= p->iloscWierszy(); ++i)
        z.push_back(p->tekst(i, 1));
    return z;
}

} // namespace

// What the editor refuses, in its order, with the field that gets the focus; what it
// accepts is appended, the same person a second time included.
TEST(OsobyUprawnione, EditorChecksBothNamesAndAppendsEvenASecondEqualPerson)
{
    Dane dane(Dane::Osoby{{"Nowak", "Anna"}});
    struct Przypadek {
        const char* nazwisko;
        const char* imie;
        const char* komunikat; // nullptr: saved
        int pole;
    };
    const Przypadek przypadki[] = {
        {"", "", EdytorOsoby::TEKST_NAZWISKA, EdytorOsoby::NAZWISKO},
        {"   ", "Jan", EdytorOsoby::TEKST_NAZWISKA, EdytorOsoby::NAZWISKO},
        {"Kowalski", "  ", EdytorOsoby::TEKST_IMIENIA, EdytorOsoby::IMIE},
        {"Nowak", "Anna", nullptr, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.nazwisko) + "/" + p.imie);
        QPointer<EdytorOsoby> e = new EdytorOsoby;
        e->init(Lista::TYTUL_NOWEJ, ZbiorObszaru::otworz("OSOBYF"), 0, nullptr, false);
        e->Pole[EdytorOsoby::NAZWISKO]->ustawDana(Wartosc(p.nazwisko));
        e->Pole[EdytorOsoby::IMIE]->ustawDana(Wartosc(p.imie));
        EXPECT_TRUE(e->SaZmiany() || std::string(p.nazwisko).empty());
        testy::SkryptowanyRozmowca r;
        if (p.komunikat) {
            r.oczekujNiepowodzenia(p.komunikat);
            EXPECT_FALSE(e->zapisz());
            EXPECT_EQ(e->ostatnieNieprawidlowePole(), p.pole);
            e->destroy();
        } else {
            EXPECT_TRUE(e->zapisz());
        }
        przetworz();
    }
    EXPECT_EQ(Dane::wiersze("OSOBYF", {"NAZWISKO", "IMIE"}), (std::vector<std::string>{"Nowak|Anna", "Nowak|Anna"}));
}

// An existing person: trailing blanks of the stored columns are no change, a new first name
// is, and the save writes that row only.
TEST(OsobyUprawnione, EditorComparesWithTheStoredRowAndRewritesIt)
{
    Dane dane(Dane::Osoby{{"Kowalski", "Jan"}, {"Nowak", "Anna"}});
    QPointer<EdytorOsoby> e = new EdytorOsoby;
    e->init(Lista::TYTUL_EDYCJI, ZbiorObszaru::otworz("OSOBYF"), 2, nullptr, false);
    EXPECT_EQ(e->Pole[EdytorOsoby::NAZWISKO]->pobierzDana().jakoTekst(), "Nowak");
    EXPECT_FALSE(e->SaZmiany()) << "the column's trailing blanks are no difference";
    e->Pole[EdytorOsoby::IMIE]->ustawDana(Wartosc("Anna Maria"));
    EXPECT_TRUE(e->SaZmiany());
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    przetworz();
    EXPECT_EQ(Dane::wiersze("OSOBYF", {"NAZWISKO", "IMIE"}),
              (std::vector<std::string>{"Kowalski|Jan", "Nowak|Anna Maria"}));
}

// A person's row locked by another process at the save: nothing is written, the user is
// told, the editor stays open with the edits; once the lock is gone the same save works.
TEST(OsobyUprawnione, EditorSaveUnderAnotherProcesssLockWritesNothingAndKeepsTheEdits)
{
    Dane dane(Dane::Osoby{{"Kowalski", "Jan"}});
    QPointer<EdytorOsoby> e = new EdytorOsoby;
    e->init(Lista::TYTUL_EDYCJI, ZbiorObszaru::otworz("OSOBYF"), 1, nullptr, false);
    e->Pole[EdytorOsoby::NAZWISKO]->ustawDana(Wartosc("Kowalska"));
    {
        InneStanowisko inne(dane.korzen.korzen / "2024" / "OSOBYF.DBF");
        ASSERT_TRUE(inne.zablokowal());
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(OknoEdycji::TEKST_BLOKADY);
        EXPECT_FALSE(e->zapisz());
        przetworz();
        ASSERT_FALSE(e.isNull());
        EXPECT_EQ(e->Pole[EdytorOsoby::NAZWISKO]->pobierzDana().jakoTekst(), "Kowalska");
        EXPECT_EQ(Dane::wiersze("OSOBYF", {"NAZWISKO"}), std::vector<std::string>{"Kowalski"});
    }
    testy::SkryptowanyRozmowca r;
    EXPECT_TRUE(e->zapisz());
    przetworz();
    EXPECT_EQ(Dane::wiersze("OSOBYF", {"NAZWISKO"}), std::vector<std::string>{"Kowalska"});
}

// The list: the default mark follows the trimmed person text exactly; "Ustaw" and the row
// choice both make the row the default, in FIRMA and in oFirma, and say so.
TEST(OsobyUprawnione, ListMarksTheDefaultAndSetsItByButtonOrRowChoice)
{
    Dane dane(Dane::Osoby{{" Nowak ", "  Anna"}, {"Kowalski", "Jan"}, {"Nowak", "Anna"}, {"nowak", "Anna"}},
              "  Anna Nowak ");
    QPointer<Lista> plan = Lista::nowe();
    ASSERT_NE(plan, nullptr);
    ProstaPrzegladarka* p = plan->Przegladarka;
    ASSERT_EQ(p->iloscWierszy(), 4);
    // A bitmap without its picture shows a tick; the empty one nothing.
    EXPECT_EQ(znaczniki(p), (std::vector<std::string>{"✔", "", "✔", ""}));
    EXPECT_EQ(p->tekst(1, 2), " Nowak");

    plan->grab().save(testy::plikObrazu("jx_osoby_uprawnione.png"));
    p->idzDoRekordu(2);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Jan Kowalski" + std::string(Lista::TEKST_USTAWIENIA));
        plan->Ramka->przycisk(1501)->nacisnij();
    }
    EXPECT_EQ(Dane::domyslnaWTabeli(), "Jan Kowalski");
    EXPECT_EQ(Dane::domyslnaWFirmie(), "Jan Kowalski");
    EXPECT_EQ(znaczniki(p), (std::vector<std::string>{"", "✔", "", ""}));

    // The row choice: blanks around the names are left out of the text.
    p->idzDoRekordu(1);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Anna Nowak" + std::string(Lista::TEKST_USTAWIENIA));
        ASSERT_TRUE(p->itemSelected);
        p->itemSelected();
    }
    EXPECT_EQ(Dane::domyslnaWTabeli(), "Anna Nowak");
    EXPECT_EQ(Dane::domyslnaWFirmie(), "Anna Nowak");
    plan->destroy();
}

// "Drukuj" prints the list of persons as a PDF page shown for the user; without a program
// that shows it the user is told where it was written.
TEST(OsobyUprawnione, PrintShowsAPageOfTheListOrSaysWhereItIs)
{
    Dane dane(Dane::Osoby{{"Nowak", "Anna"}, {"Kowalski", "Jan"}}, "Anna Nowak");
    QPointer<Lista> plan = Lista::nowe();
    ASSERT_NE(plan, nullptr);
    const std::string html = plan->Przegladarka->tekstWydruku(plan->title());
    for (const char* tekst : {"Osoby uprawnione do wystawiania faktur", "Nowak", "Kowalski", "Jan"})
        EXPECT_NE(html.find(tekst), std::string::npos) << tekst;
    for (const bool pokazano : {true, false}) {
        const QByteArray wydruk = wydrukListy(*plan, pokazano);
        EXPECT_TRUE(wydruk.startsWith("%PDF")) << pokazano;
        EXPECT_TRUE(wydruk.contains("/Type /Page")) << pokazano;
    }
    plan->destroy();
}

// The default person goes into the accounting year's row of a table that holds several
// years (ROK), whichever row the opened table stands on first.
TEST(OsobyUprawnione, DefaultPersonIsWrittenIntoTheAccountingYearsRowOnly)
{
    testy::TymczasowyKorzen korzen(2024);
    const auto plik = korzen.korzen / "2024" / "FIRMA.DBF";
    TabelaDbf::utworz(plik, {{"ROK", 'N', 4, 0}, {"OSOBA_FAKT", 'C', 60, 0}});
    for (int rok : {2023, 2024, 2025})
        testy::dopiszWiersz("FIRMA", {{"ROK", Wartosc(rok)}, {"OSOBA_FAKT", Wartosc("Ewa Lis")}});
    {
        testy::SkryptowanyRozmowca r;
        EXPECT_TRUE(Lista::zapiszDomyslnaOsobe("Jan Kowalski"));
    }
    EXPECT_EQ(Dane::wiersze("FIRMA", {"ROK", "OSOBA_FAKT"}),
              (std::vector<std::string>{"2023|Ewa Lis", "2024|Jan Kowalski", "2025|Ewa Lis"}));

    // A year without its row: nothing written, the user told.
    Z::ustaw("RokKsiegowy", 2026);
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(Lista::tekstBrakuFirmy(2026));
        EXPECT_FALSE(Lista::zapiszDomyslnaOsobe("Anna Nowak"));
    }
    EXPECT_EQ(Dane::wiersze("FIRMA", {"OSOBA_FAKT"}), (std::vector<std::string>{"Ewa Lis", "Jan Kowalski", "Ewa Lis"}));
    PULAZBIOROW().zamknijWszystkie();
}

// The company row held by another process: "Ustaw" waits a moment, then writes nothing,
// neither in FIRMA nor in oFirma, and tells the user.
TEST(OsobyUprawnione, CompanyRowLockedElsewhereLeavesTheDefaultAsItWas)
{
    Dane dane(Dane::Osoby{{"Kowalski", "Jan"}}, "Anna Nowak");
    InneStanowisko inne(dane.korzen.korzen / "2024" / "FIRMA.DBF");
    ASSERT_TRUE(inne.zablokowal());
    testy::SkryptowanyRozmowca r;
    r.oczekujNiepowodzenia(Lista::TEKST_BLOKADY_FIRMY);
    EXPECT_FALSE(Lista::zapiszDomyslnaOsobe("Jan Kowalski", std::chrono::milliseconds(200)));
    EXPECT_EQ(Dane::domyslnaWTabeli(), "Anna Nowak");
    EXPECT_EQ(Dane::domyslnaWFirmie(), "Anna Nowak");
}

// "Usuń" asks first; the default person's text stays in FIRMA after its row is gone. On an
// empty list "Ustaw" and "Usuń" do nothing.
TEST(OsobyUprawnione, DeleteAsksAndKeepsTheStoredDefaultAndEmptyListDoesNothing)
{
    Dane dane(Dane::Osoby{{"Kowalski", "Jan"}, {"Nowak", "Anna"}}, "Jan Kowalski");
    QPointer<Lista> plan = Lista::nowe();
    ASSERT_NE(plan, nullptr);
    plan->Przegladarka->idzDoRekordu(1);
    const std::string pytanie =
        "Czy jesteś pewien, że chcesz usunąć Jan Kowalski z listy osób uprawnionych do wystawiania faktur?";
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(pytanie, false);
        plan->usun();
    }
    EXPECT_EQ(Dane::wiersze("OSOBYF", {"NAZWISKO"}).size(), 2u);
    for (int i = 0; i < 2; ++i) {
        plan->Przegladarka->idzDoRekordu(i == 0 ? 1 : 2);
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(i == 0 ? pytanie
                                : "Czy jesteś pewien, że chcesz usunąć Anna Nowak z listy osób uprawnionych do "
                                  "wystawiania faktur?",
                         true);
        plan->usun();
    }
    EXPECT_TRUE(Dane::wiersze("OSOBYF", {"NAZWISKO"}).empty());
    EXPECT_EQ(plan->Przegladarka->iloscWierszy(), 0);
    EXPECT_EQ(Dane::domyslnaWTabeli(), "Jan Kowalski");
    {
        testy::SkryptowanyRozmowca r; // nothing shown
        plan->ustaw();
        plan->usun();
    }
    EXPECT_EQ(Dane::domyslnaWTabeli(), "Jan Kowalski");
    plan->destroy();
}

// "Nowy" and "Edytuj" open the editor with their titles; the editor's picture to look at.
TEST(OsobyUprawnione, NewAndEditOpenTheEditor)
{
    Dane dane(Dane::Osoby{{"Kowalski", "Jan"}});
    QPointer<Lista> plan = Lista::nowe();
    ASSERT_NE(plan, nullptr);
    QPointer<OknoEdycji> nowy = plan->nowy();
    ASSERT_NE(nowy, nullptr);
    EXPECT_EQ(nowy->title(), Lista::TYTUL_NOWEJ);
    EXPECT_EQ(nowy->Pole[1]->pobierzDana().jakoTekst(), "");
    nowy->destroy();
    plan->Przegladarka->idzDoRekordu(1);
    QPointer<OknoEdycji> e = plan->edytuj();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->title(), Lista::TYTUL_EDYCJI);
    EXPECT_EQ(e->Pole[1]->pobierzDana().jakoTekst(), "Kowalski");
    e->grab().save(testy::plikObrazu("jx_osoba_uprawniona.png"));
    e->destroy();
    plan->destroy();
}

} // namespace testy_osoby_uprawnione
