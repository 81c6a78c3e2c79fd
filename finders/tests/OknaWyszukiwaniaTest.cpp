// The finder windows headless with a scripted user: the sales-document picker's filter
// texts and window, the warehouse document and goods finders with their pickers, and the
// register opened at the found record. The registers' browser windows belong to other
// modules; the tests stand in for them with list windows of the same class names.

#include "WyborDokumentuSprzedazy.h"
#include "WyszukajDokument.h"
#include "ZbiorZFiltrem.h"

#include "warehouse/KlasyMagazynu.h"

#include "GlowneOkno.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "Plan.h"
#include "PomocTabel.h"
#include "ProstaPrzegladarka.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkryptowanyRozmowca.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QPointer>

#include <map>

#include <gtest/gtest.h>

namespace testy_okna_wyszukiwania {

using namespace jx;
using jx::testy::SkryptowanyRozmowca;

namespace {

using Wiersz = std::vector<std::pair<std::string, Wartosc>>;

// The company object answering the given members, NIL otherwise.
class FirmaTestowa : public Obiekt {
public:
    explicit FirmaTestowa(std::map<std::string, Wartosc> c) : c_(std::move(c)) {}
    std::string nazwaKlasy() const override { return "FirmaTestowa"; }
    Wartosc wyslij(std::string_view m, Argumenty) override
    {
        const auto it = c_.find(std::string(m));
        // An unlisted member answers NIL, so leaving out "gospodarkaMagazynowa" is enough to play
        // a company without a warehouse.
        return it == c_.end() ? Wartosc() : it->second;
    }

private:
    std::map<std::string, Wartosc> c_;
};

// Replaces the public variable, so a test can change the company halfway: klasaRejestru fetches
// the object anew for each OBROTYD reference.
void firma(std::map<std::string, Wartosc> c)
{
    ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(std::make_shared<FirmaTestowa>(std::move(c)))));
}

// A list window of a register as the other modules make it: a browser over the table.
template <const char* Tabela> class Rejestr : public Plan {
public:
    // The widget parameter is unused; it is there for the member pointer given to utworzPlan.
    bool otworz(QWidget*)
    {
        if (!Init(nullptr, {600, 300}, Tabela)) return false;
        // Fills the member inherited from Plan, through which otworzNaRekordzie moves to the
        // record. Without it the window would open but stay on its first position.
        Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, Tabela);
        WorkSpace = Przegladarka->WorkSpace();
        Przegladarka->addColumn("ROK", 4, "Rok", 'N');
        Przegladarka->create();
        pokaz();
        return true;
    }
};

// Named arrays, because a string literal cannot be a template argument.
constexpr char kObrotyd[] = "OBROTYD";
constexpr char kTowar[] = "TOWAR";
// Two separate classes over one table, so that a test can tell by type which register was chosen.
class PlanDokumentowMagazynu : public Rejestr<kObrotyd> {};
class PlanFaktur : public Rejestr<kObrotyd> {};
class KartotekaTowarow : public Rejestr<kTowar> {};

template <class T> void rejestr(const char* nazwa)
{
    // The creator opens the window itself and returns null. That suits otworzNaRekordzie, which
    // finds the window among the main window's children.
    RejestrKlas::instancja().zarejestruj(nazwa, [](Argumenty) -> ObiektPtr {
        utworzPlan<T>(nullptr, &T::otworz);
        return nullptr;
    });
}

void przetworz()
{
    // Several rounds, since handling one event can post further ones.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The surroundings of one test: temporary tables, a company and a main window, all removed again
// by the destructor. The members are constructed before the constructor's body runs, so tabela can
// already use korzen there.
class Stanowisko {
public:
    Stanowisko()
    {
        zainstalujOtwieranieTabel();
        podstawy::zarejestrujKlasyMagazynu();
        zarejestrujOknaWyszukiwania();
        // The default company has a warehouse, so OBROTYD references lead to
        // PlanDokumentowMagazynu until a test replaces it.
        firma({{"CzyWVAT", true}, {"gospodarkaMagazynowa", true}});
        // Record numbers follow this order, from 1 to 6, and the tests rely on them. F/1/2024
        // stands on records 1 and 6, F/2/2024 on record 2 alone, and record 3 has no invoice
        // number. Record 5 holds both kinds of quotes in its symbol and its name.
        tabela("OBROTYD", {
                              dokument("FA ", 1, "F/1/2024", "ALFA", 123.45),
                              dokument("WZ ", 2, "F/2/2024", "BETA", 10),
                              dokument("WZ ", 3, "", "GAMMA", 20),
                              dokument("PA ", 4, "P/4/2024", "DELTA", 30),
                              dokument("\"'X", 5, "Q/5/2024", "ŻÓŁW \"'", 40),
                              dokument("PZ ", 6, "F/1/2024", "EPSILON", 50),
                          });
        // MLEKO is in both warehouses and SER only in "02 ", at record 3.
        tabela("TOWAR", {{{"MAGAZYN", "01 "}, {"INDEX", "MLEKO"}, {"NAZWA", "MLEKO 1 L"}},
                         {{"MAGAZYN", "02 "}, {"INDEX", "MLEKO"}, {"NAZWA", "MLEKO 2 L"}},
                         {{"MAGAZYN", "02 "}, {"INDEX", "SER"}, {"NAZWA", "SER"}}});
        tabela("MAGAZYN", {{{"MAGAZYN", "01 "}, {"OPIS", "Główny "}, {"TYP", 1}},
                           {{"MAGAZYN", "02 "}, {"OPIS", "Hurtownia"}, {"TYP", 2}}});
        // One row for each outcome of the document search: record 1 finds two documents, record 2
        // finds one and record 3 finds none.
        tabela("DZIENNIK", {{{"ROK", 2024}, {"NUMER_DOK", "F/1/2024"}},
                            {{"ROK", 2024}, {"NUMER_DOK", "F/2/2024"}},
                            {{"ROK", 2024}, {"NUMER_DOK", "BRAK 1/2024"}}});
        // Needed before any register opens: without a main window otworzNaRekordzie has no child
        // list to search.
        glowne = new GlowneOkno("MDI");
        glowne->resize(1200, 800);
        glowne->create();
        glowne->show();
    }
    ~Stanowisko()
    {
        // Windows go before tables, so no browser is left over a closed area; the events in
        // between let the closing finish. The main window goes last, because its child windows are
        // closed through it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoModalne*>(w)) o->destroy();
        glowne->ZamknijOkna();
        przetworz();
        PULAZBIOROW().zamknijWszystkie();
        glowne->zakoncz();
        delete glowne;
        // The registry and the public variables are shared by the whole process, so anything left
        // here would be seen by the next test.
        for (const char* k : {"PlanDokumentowMagazynu", "PlanFaktur", "KartotekaTowarow"})
            RejestrKlas::instancja().usun(k);
        for (const char* z : {"oFirma", "cDomyslnyMagazyn", "cDomyslnyMagazynNazwa", "nDomyslnyMagazynTyp"})
            ZmiennePubliczne::usun(z);
    }

    // Year, month and date are the same for all documents. With SYMBOL "PZ ", NUMER 6 and ROK 2024
    // the picker shows "PZ 6/2024".
    static Wiersz dokument(const char* symbol, double numer, const char* faktura, const char* nazwa, double wartosc)
    {
        return {{"ROK", 2024},        {"SYMBOL", symbol},   {"MIESIAC", 0},         {"NUMER", numer},
                {"FAKTURA", faktura}, {"NAZWA_SKR", nazwa}, {"WARTOSC_F", wartosc}, {"DATA_FAKT", Data(2024, 5, 2)}};
    }

    void tabela(const std::string& nazwa, const std::vector<Wiersz>& wiersze)
    {
        const OpisTabeli* opis = Katalog::tabela(nazwa);
        // The assertions stand in a void function because a fatal one returns from the function it
        // is in. It leaves only tabela; the constructor carries on.
        ASSERT_NE(opis, nullptr);
        const auto p = korzen.korzen / "2024" / (nazwa + ".DBF");
        TabelaDbf::utworz(p, opis->pola);
        // Remembered so that filling a table does not change the area selected before.
        const int poprzedni = SELECT();
        ASSERT_GT(OTWORZZBIOR(p.string(), Wartosc(0), false), 0);
        for (const Wiersz& w : wiersze) {
            ASSERT_TRUE(RECAPPEND());
            for (const auto& [k, v] : w)
                biezacyObszar().ustawPole(k, v);
            RECUNLOCK();
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }

    // The first open child window of the type, or null, which the tests also use as proof that
    // nothing was opened.
    template <class T> T* okno()
    {
        for (OknoNormalne* o : glowne->childList())
            if (auto* t = dynamic_cast<T*>(o)) return t;
        return nullptr;
    }

    testy::TymczasowyKorzen korzen;
    GlowneOkno* glowne = nullptr;
};

template <class T = OknoModalne> T* modalne(const char* nazwa)
{
    // Modal windows are looked up among the top-level widgets, not among the main window's
    // children. The visibility check skips one that is closed but not yet deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nazwa && w->isVisible())
            if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

std::vector<std::string> kolumna(const ProstaPrzegladarka& p, int k)
{
    std::vector<std::string> w;
    // Rows count from 1, and so do the columns passed as k.
    for (int i = 1; i <= p.iloscWierszy(); ++i)
        w.push_back(ALLTRIM(p.tekst(i, k)));
    return w;
}

} // namespace

TEST(OknaWyszukiwania, FilterTextsOfTheSalesDocumentPicker)
{
    using W = WyborDokumentSprzedazy;
    const auto dwa = W::teksty({"FA ", "WZ "});
    // The symbols are joined by .OR. inside parentheses, because .AND. binds tighter; without them
    // the invoice number would be required of the last symbol only.
    EXPECT_EQ(dwa.wyrazenie, " (FIELD->SYMBOL==\"FA \".OR. FIELD->SYMBOL==\"WZ \").AND. .NOT.Empty(FAKTURA)");
    EXPECT_EQ(dwa.warunekSql, " AND (SYMBOL='FA ' OR SYMBOL='WZ ')AND FAKTURA<>''");
    const auto zaden = W::teksty({});
    // With no symbols the whole bracket is left out and just the invoice number condition remains.
    EXPECT_EQ(zaden.wyrazenie, " .NOT.Empty(FAKTURA)");
    EXPECT_EQ(zaden.warunekSql, "AND FAKTURA<>''");
    EXPECT_EQ(W::teksty({"PA "}).wyrazenie, " (FIELD->SYMBOL==\"PA \").AND. .NOT.Empty(FAKTURA)");
    // Mend: a symbol holding quotes stays one literal in both texts.
    const auto cudzyslowy = W::teksty({"\"'Ż"});
    // A double quote cannot stand inside a literal bounded by double quotes, so it is joined on as
    // '"' between two pieces. The SQL text keeps it and doubles the apostrophe instead.
    EXPECT_EQ(cudzyslowy.wyrazenie, " (FIELD->SYMBOL==\"\"+'\"'+\"'Ż\").AND. .NOT.Empty(FAKTURA)");
    EXPECT_EQ(cudzyslowy.warunekSql, " AND (SYMBOL='\"''Ż')AND FAKTURA<>''");
    const auto wstrzykniecie = W::teksty({"\") .OR. .T. .OR. (\""});
    // A null set is enough here, because ustawFiltr only compiles the text and does not touch the
    // wrapped set.
    ZbiorZFiltrem z(nullptr);
    EXPECT_NO_THROW(z.ustawFiltr(wstrzykniecie.wyrazenie));
}

TEST(OknaWyszukiwania, SalesDocumentPickerFiltersAndHandsTheChosenRowToTheBlock)
{
    Stanowisko s;
    SkryptowanyRozmowca r;
    std::vector<std::string> wybrane;
    // Reads the field from the selected area, so the recorded value shows which row was current
    // when the block ran.
    const BlokPtr blok = blokZ([&](Argumenty) {
        wybrane.push_back(ALLTRIM(biezacyObszar().pole("FAKTURA").jakoTekst()));
        return Wartosc();
    });
    const ObiektPtr obiekt = RejestrKlas::instancja().utworz("WyborDokumentSprzedazy", std::vector<Wartosc>{blok});
    ASSERT_NE(obiekt, nullptr);
    przetworz();
    auto* okno = modalne<WyborDokumentSprzedazy>("WyborDokumentSprzedazy");
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->title(), "Wybierz dokument sprzedaży");
    ProstaPrzegladarka& p = *okno->Przegladarka;
    // Invoices and issues with a number: the issue without one is not listed.
    EXPECT_EQ(kolumna(p, 5), (std::vector<std::string>{"F/1/2024", "F/2/2024"}));
    // A VAT payer's two value columns, the hidden tax number not counted among the shown.
    EXPECT_EQ(kolumna(p, 3), (std::vector<std::string>{"ALFA", "BETA"}));

    // Any symbol, one symbol, and a symbol holding quotes and a Polish letter.
    obiekt->wyslij("ustawFiltr", std::vector<Wartosc>{Wartosc(Tablica{})});
    // Five of the six documents, since the one without an invoice number stays hidden even when
    // any symbol is allowed.
    EXPECT_EQ(kolumna(p, 5).size(), 5u);
    obiekt->wyslij("ustawFiltr", std::vector<Wartosc>{Wartosc{Wartosc("PA ")}});
    EXPECT_EQ(kolumna(p, 5), (std::vector<std::string>{"P/4/2024"}));
    okno->ustawFiltr({"\"'X"});
    EXPECT_EQ(kolumna(p, 3), (std::vector<std::string>{"ŻÓŁW \"'"}));
    okno->ustawFiltr({"\") .OR. .T. .OR. (\""});
    // The whole text is compared as one symbol, which no document has. Had it ended the literal
    // early, its .T. would have let rows through.
    EXPECT_EQ(p.iloscWierszy(), 0);

    // "Wybierz": the block on the current row, then the window goes.
    okno->ustawFiltr({"FA ", "WZ "});
    p.idzDoRekordu(2);
    // The click may delete the window, so it is watched through a QPointer; deleted and hidden
    // both count as closed below.
    QPointer<WyborDokumentSprzedazy> o = okno;
    okno->przyciskWybierz->nacisnij();
    przetworz();
    EXPECT_EQ(wybrane, (std::vector<std::string>{"F/2/2024"}));
    EXPECT_TRUE(!o || !o->isVisible());
}

TEST(OknaWyszukiwania, SalesDocumentPickerCancelsWithoutTheBlock)
{
    Stanowisko s;
    // Set before the window is made, because the columns are read from it straight after
    // construction.
    firma({{"CzyWVAT", false}});
    SkryptowanyRozmowca r;
    bool wywolany = false;
    auto* okno = new WyborDokumentSprzedazy(Wartosc(blokZ([&](Argumenty) {
        wywolany = true;
        return Wartosc();
    })));
    // Not a VAT payer: one value column "Wartość", the currency right after it.
    const auto* model = okno->Przegladarka->model();
    std::vector<std::string> naglowki;
    for (int i = 0; i < model->columnCount(); ++i)
        naglowki.push_back(model->headerData(i, Qt::Horizontal).toString().toStdString());
    // Checked from the end, so the test does not depend on how many columns come before these two.
    EXPECT_EQ(naglowki.back(), "Waluta");
    EXPECT_EQ(naglowki[naglowki.size() - 2], "Wartość");
    QPointer<WyborDokumentSprzedazy> o = okno;
    okno->przyciskAnuluj->nacisnij();
    przetworz();
    // Checked after the events have run, so a delayed call of the block would show up too.
    EXPECT_FALSE(wywolany);
    EXPECT_TRUE(!o || !o->isVisible());
}

TEST(OknaWyszukiwania, WarehouseDocumentFinderOpensOneOrPicks)
{
    Stanowisko s;
    rejestr<PlanDokumentowMagazynu>("PlanDokumentowMagazynu");
    // Registered along with the warehouse register, so the first searches also show that the
    // company object picks the right one of the two.
    rejestr<PlanFaktur>("PlanFaktur");
    SkryptowanyRozmowca r;
    // Stays open and selected for the whole test: the finder takes NUMER_DOK from this area, and
    // each idzDo below chooses another outcome.
    ASSERT_GT(OTWORZZBIOR("DZIENNIK", Wartosc(0)), 0);

    // One document: the warehouse register opens at it, without a picker.
    biezacyObszar().idzDo(2);
    // DZIENNIK record 2 holds F/2/2024, which only OBROTYD record 2 carries. Calling by name also
    // covers the registration.
    EXPECT_TRUE(RejestrKlas::instancja().wywolaj("WyszukajDokumentMagazynowy", "wyszukaj").jakoLogiczna());
    przetworz();
    auto* plan = s.okno<PlanDokumentowMagazynu>();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->Przegladarka->biezacyRekord(), 2);
    // Closed at once, because the later checks for null and for record 6 would otherwise meet this
    // window.
    plan->destroy();
    przetworz();

    // Nothing: the message and false.
    biezacyObszar().idzDo(3);
    // The expected message is announced before the call that shows it.
    r.oczekujNiepowodzenia(WyszukajDokumentMagazynowy::TEKST_BRAKU);
    EXPECT_FALSE(WyszukajDokumentMagazynowy::wyszukaj());

    // Two: the picker lists them in the finder's order; "OK" on the second opens it only.
    biezacyObszar().idzDo(1);
    EXPECT_TRUE(WyszukajDokumentMagazynowy::wyszukaj());
    przetworz();
    auto* picker = modalne("WyszukajDokumentMagazynowy");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "Wybierz dokument magazynowy");
    auto* lista = picker->findChild<Przegladarka*>("lista");
    ASSERT_EQ(lista->iloscWierszy(), 2);
    EXPECT_EQ(ALLTRIM(lista->tekst(1, 1)), "ALFA");
    EXPECT_EQ(ALLTRIM(lista->tekst(2, 1)), "EPSILON");
    EXPECT_EQ(ALLTRIM(lista->tekst(2, 2)), "PZ 6/2024");
    // The search has already returned true, yet no register opens while the choice is still to be
    // made.
    EXPECT_EQ(s.okno<PlanDokumentowMagazynu>(), nullptr);
    lista->idzDo(2);
    picker->findChild<PrzyciskZIkona*>("przyciskOK")->nacisnij();
    przetworz();
    plan = s.okno<PlanDokumentowMagazynu>();
    ASSERT_NE(plan, nullptr);
    // Position 2 in the list leads to record 6, so the register follows the reference and not the
    // position.
    EXPECT_EQ(plan->Przegladarka->biezacyRekord(), 6);
    plan->destroy();
    przetworz();

    // "Anuluj" opens nothing; a company without a warehouse gets the invoices' register.
    EXPECT_TRUE(WyszukajDokumentMagazynowy::wyszukaj());
    przetworz();
    modalne("WyszukajDokumentMagazynowy")->findChild<PrzyciskZIkona*>("przyciskAnuluj")->nacisnij();
    przetworz();
    EXPECT_EQ(s.okno<PlanDokumentowMagazynu>(), nullptr);
    // No answer about the warehouse now, so the same table leads to PlanFaktur.
    firma({{"CzyWVAT", true}});
    WyszukajDokument::pokaz({"OBROTYD", 4});
    przetworz();
    ASSERT_NE(s.okno<PlanFaktur>(), nullptr);
    EXPECT_EQ(s.okno<PlanFaktur>()->Przegladarka->biezacyRekord(), 4);
    // A register not in this version says so; another table opens nothing.
    r.oczekujPowiadomienia("Funkcja \"Dokumenty zaksięgowane\" nie jest jeszcze dostępna w tej wersji programu.");
    // PlanDziennika is not registered in this test, which brings up the notice. KLIENT has no
    // register class at all, so the next call ends without one.
    WyszukajDokument::pokaz({"DZIENNIK", 1});
    WyszukajDokument::pokaz({"KLIENT", 1});
    ZAMKNIJZBIOR();
}

TEST(OknaWyszukiwania, GoodsFinderSwitchesTheDefaultWarehouseAndOpensTheCard)
{
    Stanowisko s;
    rejestr<KartotekaTowarow>("KartotekaTowarow");
    SkryptowanyRozmowca r;
    // A default other than the goods' warehouse, so that pokaz has something to switch.
    ZmiennePubliczne::ustaw("cDomyslnyMagazyn", "01 ");
    ZmiennePubliczne::ustaw("cDomyslnyMagazynNazwa", "Główny");
    ZmiennePubliczne::ustaw("nDomyslnyMagazynTyp", 1);

    // One goods item of another warehouse: the default warehouse follows it.
    EXPECT_TRUE(RejestrKlas::instancja()
                    .wywolaj("WyszukajTowar", "wyszukaj", std::vector<Wartosc>{"02 ", "SER"})
                    .jakoLogiczna());
    przetworz();
    // The code keeps its trailing space as stored in MAGAZYN, while the name is trimmed.
    EXPECT_EQ(ZmiennePubliczne::pobierz("cDomyslnyMagazyn").jakoTekst(), "02 ");
    EXPECT_EQ(ZmiennePubliczne::pobierz("cDomyslnyMagazynNazwa").jakoTekst(), "Hurtownia");
    EXPECT_EQ(ZmiennePubliczne::pobierz("nDomyslnyMagazynTyp").jakoLiczba(), 2);
    ASSERT_NE(s.okno<KartotekaTowarow>(), nullptr);
    EXPECT_EQ(s.okno<KartotekaTowarow>()->Przegladarka->biezacyRekord(), 3);
    s.okno<KartotekaTowarow>()->destroy();
    przetworz();

    // Nothing, even with quotes in the index.
    r.oczekujNiepowodzenia(WyszukajTowar::TEKST_BRAKU);
    // The quotes stay part of the value searched for; if they became part of the condition, MLEKO
    // rows would be found.
    const std::string m = "01 ", i = "MLEKO' OR '1'='1";
    EXPECT_FALSE(WyszukajTowar::wyszukaj(&m, &i));

    // From the current row; a warehouse that is not in MAGAZYN leaves the default as it is.
    ASSERT_GT(OTWORZZBIOR("TOWAR", Wartosc(0)), 0);
    biezacyObszar().idzDo(1);
    ASSERT_TRUE(RECLOCK());
    // The row now names a warehouse that MAGAZYN lacks. The search still finds this row by its own
    // two fields and opens record 1, while the default stays "02 " from the first step. The record
    // is locked for the write and released before the search.
    biezacyObszar().ustawPole("MAGAZYN", Wartosc("09 "));
    RECUNLOCK();
    EXPECT_TRUE(WyszukajTowar::wyszukaj());
    przetworz();
    EXPECT_EQ(ZmiennePubliczne::pobierz("cDomyslnyMagazyn").jakoTekst(), "02 ");
    ASSERT_NE(s.okno<KartotekaTowarow>(), nullptr);
    EXPECT_EQ(s.okno<KartotekaTowarow>()->Przegladarka->biezacyRekord(), 1);
    s.okno<KartotekaTowarow>()->destroy();
    przetworz();
    ZAMKNIJZBIOR();
}

TEST(OknaWyszukiwania, GoodsPickerOpensTheChosenGoodsOnly)
{
    Stanowisko s;
    rejestr<KartotekaTowarow>("KartotekaTowarow");
    SkryptowanyRozmowca r;
    ZmiennePubliczne::ustaw("cDomyslnyMagazyn", "01 ");
    // Calls the picker directly with two references, so the test does not depend on the search.
    WyszukajTowar::wybierz({{"TOWAR", 1}, {"TOWAR", 2}});
    przetworz();
    auto* picker = modalne("WyszukajTowar");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "Wybierz towar lub usługę");
    auto* lista = picker->findChild<Przegladarka*>("lista");
    ASSERT_EQ(lista->iloscWierszy(), 2);
    EXPECT_EQ(ALLTRIM(lista->tekst(2, 3)), "MLEKO 2 L");
    lista->idzDo(2);
    // Choosing a row is the "OK" action.
    lista->itemSelected();
    przetworz();
    // The code comes from the first column of row 2, which shows that the default follows the
    // chosen row and not the first one.
    EXPECT_EQ(ZmiennePubliczne::pobierz("cDomyslnyMagazyn").jakoTekst(), "02 ");
    ASSERT_NE(s.okno<KartotekaTowarow>(), nullptr);
    // The second reference names record 2, so the register stands on the goods picked in the list.
    EXPECT_EQ(s.okno<KartotekaTowarow>()->Przegladarka->biezacyRekord(), 2);
}

} // namespace testy_okna_wyszukiwania
