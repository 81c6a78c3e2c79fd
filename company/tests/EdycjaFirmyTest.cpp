/*
 * Opens the company editor on an in-memory FIRMA row and checks what the accounting year, the
 * opening mode and the handlers do to its numbered fields. Edytor, the helper most tests share,
 * publishes the year and month as global variables, opens the editor and takes it down again, so
 * those globals must be set before the window exists. Tests then either click a box, which runs
 * its action, or put a value by code and call the handler themselves. Later parts cover layout in
 * a real main window, the options button and the identifier fields on their own. Globals, fonts
 * and hooks changed on the way are put back at the end, because the tests run in one process.
 */
#include "EdycjaFirmy.h"

#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Katalog.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "ObrazyTestow.h"
#include "OknoEdycjiOpcji.h"
#include "Panel.h"
#include "NumerNip.h"
#include "PolaIdentyfikatorow.h"
#include "PoleKontaBankowego.h"
#include "PoleZaznaczenia.h"
#include "PomocTabel.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RamkaGrupujaca.h"
#include "Siec.h"
#include "SkryptowanyRozmowca.h"
#include "SzybkiStartTestowy.h"
#include "UscieteNapisy.h"
#include "Wyglad.h"
#include "ZbiorWPamieci.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/NRS.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace testy_edycja_firmy {

using namespace jx;

namespace {

// How the editor is opened: for an existing row, for a company being created, or for the next
// accounting year. rekordTrybu turns it into the record argument of EdycjaFirmy::nowe.
enum class Tryb { Edycja, NowaFirma, NowyRok };

// The mode travels to the editor as a record number: 0 means a new company, -2 a new year, and no
// value at all the plain edit. Zero is therefore a real answer here and must not be confused with
// the empty optional.
std::optional<long> rekordTrybu(Tryb t)
{
    if (t == Tryb::NowaFirma) return 0;
    if (t == Tryb::NowyRok) return -2;
    return std::nullopt;
}

// The editor for an accounting year over a FIRMA row kept in memory, never shown.
struct Edytor {
    // A guarded pointer: Qt sets it to null once the window is deleted, so a test can ask whether
    // the editor still exists and the destructor does not touch a dead one.
    QPointer<EdycjaFirmy> e;
    Edytor(int rok, Tryb tryb = Tryb::Edycja)
    {
        // The year and month have to stand before nowe is called, since the set of fields depends
        // on the year. Month 5 is the one the month tests count from: suspension starts at 5, and
        // VAT switched off leaves months 1 to 4.
        ZmiennePubliczne::ustaw("RokKsiegowy", rok);
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 5);
        // A fixed work area keeps positions and sizes independent of the screen the tests run on;
        // the destructor takes the setting back with an empty size.
        LayoutManager::ustawDostepnyObszar({1920, 1080});
        auto z = std::make_shared<ZbiorWPamieci>("FIRMA", std::vector<ZbiorWPamieci::Kolumna>{{"NAZWASKR", Wartosc("")}});
        if (tryb == Tryb::NowaFirma) testy::pominSzybkiStart();
        e = EdycjaFirmy::nowe(std::nullopt, z, rekordTrybu(tryb), nullptr, false);
    }
    ~Edytor()
    {
        // The pointer is empty when the editor refused to open or is already gone, and then just
        // the events and the work area are left to settle.
        if (e) {
            // The close handler is detached before destroy because in the new-year mode a close
            // merely tells the user to finish and keeps the window.
            e->close = nullptr;
            e->destroy();
        }
        QApplication::processEvents();
        // processEvents alone does not carry out deleteLater requests made at this loop level, so
        // they are delivered by hand. Without this the old window could live on into the next
        // test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LayoutManager::ustawDostepnyObszar({});
    }
    // The arrow reaches the editor and the dot reaches this helper: e->Pole is the editor's field
    // table, while e.pole(n) and e.e belong to Edytor.
    EdycjaFirmy* operator->() const { return e.data(); }
    // Gives null for a slot the year does not create, such as 229 in 2022, so tests that span
    // several years compare with nullptr before using the result.
    PoleEdycyjne* pole(int n) const { return e->Pole[n]; }
    bool zaznaczone(int n) const { return pole(n)->pobierzDana().jakoLogiczna(); }
    // A click of the user on a check box: its action runs.
    void kliknij(int n) const { e->Pole.jako<PoleZaznaczenia>(n)->pole()->click(); }
    // Visible within the form (the window itself is never shown).
    bool widoczne(int n) const { return pole(n)->isVisibleTo(e.data()); }
};

// Collects the numbers of the slots that hold a field. Numbering starts at 1, the same numbers as
// used with Pole everywhere in these tests.
std::set<int> slotyZajete(const EdycjaFirmy& e)
{
    std::set<int> s;
    for (int n = 1; n <= EdycjaFirmy::ILOSC_POL; ++n)
        if (e.Pole[n] != nullptr) s.insert(n);
    return s;
}

} // namespace

// Each accounting year creates the fields of its gates and leaves the other slots empty;
// the mode changes no field.
TEST(EdycjaFirmy, YearGatesDecideWhichSlotsExistInEveryMode)
{
    // The count pol catches a field added or lost outside the gates listed here. It is 63 fields
    // common to the years plus the gated ones: 2016 adds the four slots 132 to 135 and gives 67,
    // 2022 adds 226 and gives 64, 2025 adds 229, 230 and 231 and gives 66.
    struct Przypadek {
        int rok;
        std::size_t pol;
        bool ue, powrot, najem, kasowyPit, sme;
    };
    const Przypadek przypadki[] = {
        {2016, 67, true, false, false, false, false}, {2020, 63, false, false, false, false, false},
        {2022, 64, false, true, false, false, false}, {2023, 64, false, false, true, false, false},
        {2025, 66, false, false, true, true, true},
    };
    for (const auto& p : przypadki) {
        for (Tryb t : {Tryb::Edycja, Tryb::NowaFirma, Tryb::NowyRok}) {
            SCOPED_TRACE(::testing::Message() << p.rok << " tryb " << static_cast<int>(t));
            // A fresh editor for each pair of year and mode, because the fields are created when
            // the window opens.
            Edytor e(p.rok, t);
            ASSERT_TRUE(e.e);
            EXPECT_EQ(e->Pole.rozmiar(), 233u);
            const auto s = slotyZajete(*e.e);
            EXPECT_EQ(s.size(), p.pol);
            for (int n = 132; n <= 135; ++n) EXPECT_EQ(s.count(n) == 1, p.ue) << n;
            EXPECT_EQ(s.count(226) == 1, p.powrot);
            EXPECT_EQ(s.count(229) == 1, p.najem);
            EXPECT_EQ(s.count(230) == 1, p.kasowyPit);
            EXPECT_EQ(s.count(231) == 1, p.sme);
            for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 23, 27, 29, 39, 42, 80, 154, 157, 176, 187, 205, 218,
                          224, 225, 227, 228, 232, 233})
                EXPECT_EQ(s.count(n), 1u) << n;
        }
    }
}

// The first row moves up with each gate so that the frames end at the same place; the
// last row of each frame sits 10 above its lower edge in every year.
TEST(EdycjaFirmy, RowsAndFramesSitWhereTheYearPutsThem)
{
    // Heights counted from the bottom of the form, y growing upwards. They must add up: 20 below
    // the VAT frame, the two frames, then 270 up to the first row. For 2025 that is 20 + 260 + 155
    // + 270 = 705, for 2020 it is 20 + 235 + 105 + 270 = 630. A change of one frame height
    // therefore moves y0 by the same amount.
    struct Przypadek {
        int rok;
        int y0, wysokoscRozliczenia, wysokoscVat, ostatniRyczaltu;
    };
    const Przypadek przypadki[] = {
        {2016, 655, 105, 260, 39}, {2020, 630, 105, 235, 39}, {2022, 630, 105, 235, 39},
        {2023, 655, 130, 235, 39}, {2024, 655, 130, 235, 39}, {2025, 705, 155, 260, 230},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rok);
        Edytor e(p.rok);
        EXPECT_EQ(EdycjaFirmy::pierwszyWiersz(p.rok), p.y0);
        EXPECT_EQ(e->Rozmiar.szerokosc, 690);
        EXPECT_EQ(e->Rozmiar.wysokosc, 770);
        auto poz = [&](int n) { return Uklad::pozycja(e.pole(n)); };
        EXPECT_EQ(poz(1).x, 110);
        EXPECT_EQ(poz(1).y, p.y0);
        EXPECT_EQ(poz(2).y, p.y0 - 30);
        EXPECT_EQ(poz(3).y, p.y0 - 60);
        EXPECT_EQ(poz(232).x, 520);
        EXPECT_EQ(poz(29).x, 530);
        EXPECT_EQ(poz(21).y, p.y0 - 240);
        EXPECT_EQ(poz(227).y, p.y0 - 270);
        EXPECT_EQ(Uklad::rozmiar(e.pole(2)).szerokosc, 530);

        const auto r = Uklad::pozycja(e->ramkaRozliczenia());
        EXPECT_EQ(Uklad::rozmiar(e->ramkaRozliczenia()).wysokosc, p.wysokoscRozliczenia);
        EXPECT_EQ(r.y + p.wysokoscRozliczenia, p.y0 - 270); // upper edge on row P10
        const auto v = Uklad::pozycja(e->ramkaVat());
        EXPECT_EQ(Uklad::rozmiar(e->ramkaVat()).wysokosc, p.wysokoscVat);
        // The upper edge of the VAT frame is the lower edge of the settlement frame, so the two
        // touch with no gap and no overlap whatever their heights.
        EXPECT_EQ(v.y + p.wysokoscVat, r.y);
        EXPECT_EQ(v.y, 20);
        // Positions from here on are relative to the frame the field sits in, not to the form: in
        // 2020 box 18 lies at 105 - 45 = 60 inside its frame, and the last row at 10.
        EXPECT_EQ(poz(18).y, p.wysokoscRozliczenia - 45);
        EXPECT_EQ(poz(p.ostatniRyczaltu).y, 10);
        EXPECT_EQ(poz(6).y, p.wysokoscVat - 45);
        EXPECT_EQ(poz(176).y, 10);
        EXPECT_EQ(poz(139).y, 10 + 50 + 30);
        if (p.rok == 2022) {
            EXPECT_EQ(poz(226).x, 200);
        }
        if (p.rok >= 2023) {
            EXPECT_EQ(poz(229).x, 20);
        }
        // The months buttons follow their boxes on the same line.
        EXPECT_GT(poz(225).x, poz(224).x);
        EXPECT_GT(poz(218).x, poz(225).x);
        EXPECT_EQ(poz(155).y, poz(154).y);
        EXPECT_GT(poz(80).x, poz(157).x);
        // Second tab: A1 at window height - 130, 30 apart.
        EXPECT_EQ(poz(8).y, 770 - 130);
        EXPECT_EQ(poz(8).x, 145);
        // Field 205 stands fourteen rows of 30 below field 8: 640 - 420 = 220.
        EXPECT_EQ(poz(205).y, 770 - 130 - 14 * 30);
        EXPECT_EQ(poz(16).x, 370);
        EXPECT_EQ(poz(14).x, 570);
    }
}

// The state right after opening, with no record loaded and no handler called by the test. It is
// the starting point the handler tests change, so a new default belongs here first.
TEST(EdycjaFirmy, InitialStatesBeforeAnyChoice)
{
    Edytor e(2025);
    EXPECT_FALSE(e.widoczne(27));
    EXPECT_FALSE(e.e->Pole[27]->oNapis->isVisibleTo(e.e.data()));
    // A single blank, not an empty text, is the value for no entity kind; zmianaFormyPrawnej puts
    // the same blank back when the form returns to "F".
    EXPECT_EQ(e.pole(27)->pobierzDana().jakoTekst(), " ");
    EXPECT_EQ(e.pole(23)->pobierzDana().jakoTekst(), "F");
    EXPECT_EQ(e.pole(187)->pobierzDana().jakoLiczba(), 1);
    EXPECT_FALSE(e.widoczne(228));
    EXPECT_TRUE(e.pole(127)->isEnabled());
    EXPECT_TRUE(e.pole(1)->czyWymagane());
    EXPECT_TRUE(e.pole(3)->czyWymagane());
    EXPECT_FALSE(e.pole(29)->czyWymagane());
    // VAT box unticked: the VAT dependants are closed, the box for the other returns open.
    EXPECT_FALSE(e.pole(20)->isEnabled());
    for (int n : {31, 32, 33, 34, 154}) EXPECT_FALSE(e.pole(n)->isEnabled()) << n;
    for (int n : {155, 156, 157, 80, 225}) EXPECT_FALSE(e.widoczne(n)) << n;
    // Box 218 goes the opposite way to the other VAT dependants: it is open while VAT is off and
    // hidden once VAT is on.
    EXPECT_TRUE(e.pole(218)->isEnabled());
    EXPECT_TRUE(e.widoczne(218));
    EXPECT_EQ(e->oGrupaZakladek->iloscZakladek(), 2);
    EXPECT_EQ(e->oPodstawaZwolnieniaZVAT->caption(), "Przykład");
}

// The plain edit has three buttons and no presets. A new company gets a name, the country and the
// tax book, and has one button. A new year has one button, no presets, and cannot be closed by its
// close box.
TEST(EdycjaFirmy, ModesDecideButtonsCloseAndPresets)
{
    ZmiennePubliczne::ustaw("gFirma", std::string("C:\\Biuro\\Kowalski"));
    {
        Edytor e(2025, Tryb::Edycja);
        ASSERT_EQ(e->Przycisk.size(), 3u);
        EXPECT_EQ(e->Przycisk[2]->caption(), EdycjaFirmy::WIECEJ_OPCJI);
        EXPECT_EQ(e->Przycisk[2], e->przyciskOpcji());
        EXPECT_EQ(e.pole(1)->pobierzDana().jakoTekst(), "");
        EXPECT_EQ(e.pole(8)->pobierzDana().jakoTekst(), "");
        EXPECT_FALSE(e.zaznaczone(18));
        EXPECT_EQ(e->title(), EdycjaFirmy::TYTUL);
    }
    struct Przypadek {
        std::string gFirma;
        std::string nazwa;
    };
    // The preset name is what follows the last backslash of gFirma. A forward slash does not
    // separate: "ftp/biuro/Nowak" is kept whole, while "a/b\Firma" gives "Firma". Without a
    // backslash the text is taken as it stands.
    const Przypadek nazwy[] = {{"C:\\Biuro\\Kowalski", "Kowalski"}, {"ftp/biuro/Nowak", "ftp/biuro/Nowak"},
                               {"a/b\\Firma", "Firma"}, {"Zwykla", "Zwykla"}};
    for (const auto& p : nazwy) {
        ZmiennePubliczne::ustaw("gFirma", p.gFirma);
        Edytor e(2025, Tryb::NowaFirma);
        EXPECT_EQ(e.pole(1)->pobierzDana().jakoTekst(), p.nazwa);
        EXPECT_EQ(e.pole(8)->pobierzDana().jakoTekst(), "Polska");
        EXPECT_TRUE(e.zaznaczone(18));
        EXPECT_TRUE(e->nowaFirma());
        ASSERT_EQ(e->Przycisk.size(), 1u);
        EXPECT_EQ(e->przyciskOpcji(), nullptr);
    }
    {
        Edytor e(2025, Tryb::NowyRok);
        EXPECT_TRUE(e->nowyRok());
        EXPECT_EQ(e.pole(1)->pobierzDana().jakoTekst(), "");
        EXPECT_FALSE(e.zaznaczone(18));
        ASSERT_EQ(e->Przycisk.size(), 1u);
        // The close box only tells the user to finish; the window stays.
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(EdycjaFirmy::TEKST_ZAMKNIECIA);
        // The window has to be on screen first, as the test ends by checking that it is still
        // visible after the refused close.
        e->show();
        // The qualified name is required: the editor has a member called close, the handler
        // cleared in ~Edytor, and it hides the function of QWidget.
        EXPECT_FALSE(e->QWidget::close());
        EXPECT_TRUE(e.e);
        EXPECT_TRUE(e->isVisible());
    }
    ZmiennePubliczne::usun("gFirma");
}

namespace {

// The main window as the editor sees it: a count of child windows and their closing.
class OknoGlowne : public Obiekt {
public:
    int okien = 2;
    int zamkniec = 0;
    std::string nazwaKlasy() const override { return "Okno"; }
    // The editor talks to the main window by message name. Closing sets the count to zero, so a
    // later IloscOkien reports that no window is left, and zamkniec tells how often closing was
    // asked for. Other messages get an empty value.
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (metoda == "IloscOkien") return Wartosc(okien);
        if (metoda == "ZamknijOkna") {
            ++zamkniec;
            okien = 0;
            return Wartosc(true);
        }
        return Wartosc();
    }
};

} // namespace

// The ways through the door in turn: a missing right refuses the editor, then the question about
// open windows answered with no, then with yes. The right is tried before GOkno is published, so
// the question about windows cannot be what stops the first opening.
TEST(EdycjaFirmy, OpensOnlyWithTheRightAndNoOtherWindows)
{
    ZmiennePubliczne::ustaw("RokKsiegowy", 2025);
    {
        // The network version is switched on for the check of rights and back off right after,
        // together with the check itself, so that later tests open the editor without being asked
        // for one.
        Siec::ustawWersjeSieciowa(true);
        KontrolaUzytkownikow::ustawSprawdzenie([](const std::string& prawo) {
            EXPECT_EQ(prawo, "Otworzenie okna \"Firma\"");
            return false;
        });
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Nie posiadasz wystarczających uprawnień aby skorzystać z opcji:\rOtworzenie okna "
                               "\"Firma\"");
        EXPECT_EQ(EdycjaFirmy::nowe(std::nullopt, nullptr, std::nullopt, nullptr, false), nullptr);
        KontrolaUzytkownikow::ustawSprawdzenie({});
        Siec::ustawWersjeSieciowa(false);
    }
    auto okno = std::make_shared<OknoGlowne>();
    ZmiennePubliczne::ustaw("GOkno", Wartosc(std::static_pointer_cast<Obiekt>(okno)));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(EdycjaFirmy::PYTANIE_O_OKNA, false);
        // A refusal gives a null pointer and leaves the other windows as they were: nothing
        // closed, still two open.
        EXPECT_EQ(EdycjaFirmy::nowe(std::nullopt, nullptr, std::nullopt, nullptr, false), nullptr);
        EXPECT_EQ(okno->zamkniec, 0);
        EXPECT_EQ(okno->okien, 2);
    }
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPytania(EdycjaFirmy::PYTANIE_O_OKNA, true);
        // The question is asked while the editor is being opened, so its answer has to be scripted
        // before this line.
        Edytor e(2025, Tryb::NowyRok);
        EXPECT_TRUE(e.e);
        EXPECT_EQ(okno->zamkniec, 1);
        EXPECT_EQ(e->title(), EdycjaFirmy::TYTUL);
    }
    ZmiennePubliczne::usun("GOkno");
}

// Ticking a box fills the months button next to it. Suspension fills from the accounting month on,
// monthly VAT fills the whole year, and switching VAT off clears from the accounting month on, so
// that months already past keep their setting.
TEST(EdycjaFirmy, SuspensionAndMonthlyVatBoxesSetTheirMonths)
{
    Edytor e(2025);
    auto* zawieszenie = e->Pole.jako<PrzyciskMiesiecy>(228);
    e.kliknij(227);
    EXPECT_TRUE(e.widoczne(228));
    // With the accounting month 5 set by Edytor, months 5 to 12 are on and 1 to 4 are off.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(zawieszenie->miesiac(m), m >= 5) << m;
    e.kliknij(227);
    EXPECT_FALSE(e.widoczne(228));
    EXPECT_TRUE(zawieszenie->miesiac(12)); // the months stay as they were

    auto* vat = e->Pole.jako<PrzyciskMiesiecy>(225);
    e.kliknij(6); // VAT on, monthly off: the months button is left alone
    EXPECT_FALSE(vat->miesiac(1));
    e.kliknij(224); // monthly on: every month takes the VAT box
    EXPECT_TRUE(e.widoczne(225));
    for (int m = 1; m <= 12; ++m) EXPECT_TRUE(vat->miesiac(m)) << m;
    e.kliknij(6); // VAT off from the accounting month on only
    // Months 1 to 4 stay on and 5 to 12 go off.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(vat->miesiac(m), m < 5) << m;
}

// zmianaVAT: the state of every dependant by the VAT box and the cash-method boxes.
TEST(EdycjaFirmyHandlery, VatStatusDrivesItsDependants)
{
    // The first three flags are the ticks put in, the rest the expected states. The boxes form a
    // chain: VAT opens the cash method (154), that shows 155 and 156, and a ticked 156 shows 157
    // and 80. The last case has both lower ticks set with VAT off, and nothing below VAT opens: a
    // tick further down does not count while its parent is off.
    struct Przypadek {
        bool vat, kasowa, rozrachunki;
        bool konto, kwartaly, naPotrzebyWidoczne, kasowaWlaczona;
        bool m155, p156, m157, p80;
    };
    const Przypadek przypadki[] = {
        {false, false, false, false, false, true, false, false, false, false, false},
        {true, false, false, true, true, false, true, false, false, false, false},
        {true, true, false, true, true, false, true, true, true, false, false},
        {true, true, true, true, true, false, true, true, true, true, true},
        {false, true, true, false, false, true, false, false, false, false, false},
    };
    for (int rok : {2016, 2025}) {
        for (const auto& p : przypadki) {
            SCOPED_TRACE(::testing::Message() << rok << " vat " << p.vat << " kasowa " << p.kasowa << " rozr "
                                              << p.rozrachunki);
            Edytor e(rok);
            // Values as a load leaves them, then the handler.
            e.pole(20)->ustawDana(Wartosc("12 3456"));
            // The dependants are filled in beforehand, so that clearing them is seen as well as
            // disabling them; empty fields would pass the checks below even if the handler forgot
            // to clear.
            for (int n : {31, 32, 33, 34}) e.pole(n)->ustawDana(Wartosc(true));
            e.pole(218)->ustawDana(Wartosc(true));
            e.pole(6)->ustawDana(Wartosc(p.vat));
            e.pole(154)->ustawDana(Wartosc(p.kasowa));
            e.pole(156)->ustawDana(Wartosc(p.rozrachunki));
            e.pole(155)->ustawDana(Wartosc(true));
            e.pole(157)->ustawDana(Wartosc(true));
            e.pole(80)->ustawDana(Wartosc(true));
            e->zmianaVAT();

            EXPECT_EQ(e.pole(20)->isEnabled(), p.konto);
            // A closed field is also emptied, so a VAT account or a quarter tick cannot be saved
            // from a field the user no longer has open.
            EXPECT_EQ(e.pole(20)->pobierzDana().jakoTekst().empty(), !p.konto);
            for (int n : {31, 32, 33, 34}) {
                EXPECT_EQ(e.pole(n)->isEnabled(), p.kwartaly) << n;
                EXPECT_EQ(e.zaznaczone(n), p.kwartaly) << n;
            }
            EXPECT_EQ(e.widoczne(218), p.naPotrzebyWidoczne);
            EXPECT_EQ(e.pole(218)->isEnabled(), p.naPotrzebyWidoczne);
            EXPECT_TRUE(e.zaznaczone(218)); // its tick is never touched
            EXPECT_EQ(e.pole(154)->isEnabled(), p.kasowaWlaczona);
            EXPECT_EQ(e.widoczne(155), p.m155);
            EXPECT_EQ(e->Pole.jako<PrzyciskMiesiecy>(155)->miesiac(1), p.m155);
            EXPECT_EQ(e.widoczne(156), p.p156);
            EXPECT_EQ(e.pole(156)->isEnabled(), p.p156);
            // The tick of 156 survives where the box is shown and is dropped where it is hidden;
            // the handler does not tick it by itself.
            EXPECT_EQ(e.zaznaczone(156), p.p156 && p.rozrachunki);
            EXPECT_EQ(e.widoczne(157), p.m157);
            EXPECT_EQ(e->Pole.jako<PrzyciskMiesiecy>(157)->miesiac(1), p.m157);
            EXPECT_EQ(e.widoczne(80), p.p80);
            EXPECT_EQ(e.zaznaczone(80), p.p80);
            for (int n : {139, 140, 141}) EXPECT_TRUE(e.pole(n)->isEnabled());
            // The four EU slots exist in 2016 and not in 2025, and asking for them in the later
            // year would give null pointers.
            if (rok == 2016) {
                for (int n = 132; n <= 135; ++n) EXPECT_TRUE(e.pole(n)->isEnabled()) << n;
            }
        }
    }
}

// zmianaFormyOpodatkowania and zmianaRyczaltu: the state table by the chosen form.
TEST(EdycjaFirmyHandlery, FormOfTaxationDrivesQuartersRentalReturnAndCashPit)
{
    // The expected columns follow from the chosen box. Box 7 opens the quarters, box 18 opens them
    // just when private rental is ticked, and 24 and 25 close them. Rental is open under 18 alone,
    // and the cash PIT of 2025 under 7 and 18. A column for a box the year lacks is false and is
    // skipped by the null checks below.
    struct Przypadek {
        int rok;
        int wybrana;
        bool najem; // private-rental box ticked before the click
        bool kwartaly, najemWlaczony, powrotWlaczony, kasowyPitWlaczony;
    };
    const Przypadek przypadki[] = {
        {2022, 7, false, true, false, true, false},   {2022, 18, false, false, false, false, false},
        {2022, 24, false, false, false, false, false}, {2025, 7, true, true, false, false, true},
        {2025, 18, true, true, true, false, true},     {2025, 18, false, false, true, false, true},
        {2025, 24, true, false, false, false, false},  {2025, 25, false, false, false, false, false},
        {2023, 18, true, true, true, false, false},    {2020, 18, false, false, false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(::testing::Message() << p.rok << " box " << p.wybrana << " najem " << p.najem);
        Edytor e(p.rok);
        for (int n : {39, 40, 41, 42}) e.pole(n)->ustawDana(Wartosc(true));
        if (e.pole(229) != nullptr) {
            // The tax book is ticked first because the rental box belongs to it; the rental tick
            // then has the form of taxation under which it is open.
            e.pole(18)->ustawDana(Wartosc(true));
            e.pole(229)->ustawDana(Wartosc(p.najem));
        }
        if (e.pole(226) != nullptr) e.pole(226)->ustawDana(Wartosc(true));
        if (e.pole(230) != nullptr) e.pole(230)->ustawDana(Wartosc(true));
        // Clicking the chosen box twice: the second click unticks it, the handler ticks it again.
        e.kliknij(p.wybrana);
        e.kliknij(p.wybrana);
        for (int n : {7, 18, 24, 25}) EXPECT_EQ(e.zaznaczone(n), n == p.wybrana) << n;
        for (int n : {39, 40}) {
            EXPECT_EQ(e.pole(n)->isEnabled(), p.kwartaly) << n;
            EXPECT_EQ(e.zaznaczone(n), p.kwartaly) << n;
        }
        if (e.pole(229) != nullptr) {
            EXPECT_EQ(e.pole(229)->isEnabled(), p.najemWlaczony);
            // A rental tick set before the click survives while the box stays open and is cleared
            // when it closes: in 2025 it is kept with box 18 and lost with 7 or 24.
            EXPECT_EQ(e.zaznaczone(229), p.najemWlaczony && p.najem);
        }
        if (e.pole(226) != nullptr) {
            EXPECT_EQ(e.pole(226)->isEnabled(), p.powrotWlaczony);
            // The tick is checked just where the box is closed; where it stays open, this test
            // makes no claim about it.
            if (!p.powrotWlaczony) {
                EXPECT_FALSE(e.zaznaczone(226));
            }
        }
        if (e.pole(230) != nullptr) {
            EXPECT_EQ(e.pole(230)->isEnabled(), p.kasowyPitWlaczony);
            EXPECT_EQ(e.zaznaczone(230), p.kasowyPitWlaczony);
        }
    }
}

// A new company starts on the tax book; a form of taxation ticked by code (a loaded row, a
// preset) unticks the others as a click does, so two forms are never shown ticked at once.
TEST(EdycjaFirmyHandlery, OneFormOfTaxationIsTickedWhoeverTicksIt)
{
    for (const int rok : {2022, 2025}) {
        SCOPED_TRACE(rok);
        Edytor e(rok, Tryb::NowaFirma);
        for (int n : {7, 18, 24, 25}) EXPECT_EQ(e.zaznaczone(n), n == 18) << n;
        // The list ends with 18 on purpose: the step after the loop unticks that box, and the form
        // left with no choice shows that unticking by code does not pick a substitute.
        for (const int wybrana : {7, 24, 25, 18}) {
            e.pole(wybrana)->ustawDana(Wartosc(true));
            for (int n : {7, 18, 24, 25}) EXPECT_EQ(e.zaznaczone(n), n == wybrana) << wybrana << " " << n;
        }
        // Unticking one by code ticks no other.
        e.pole(18)->ustawDana(Wartosc(false));
        for (int n : {7, 18, 24, 25}) EXPECT_FALSE(e.zaznaczone(n)) << n;
    }
}

// The quarters follow the rental box while the tax book is chosen: opened by a tick, closed and
// emptied when it goes.
TEST(EdycjaFirmyHandlery, PrivateRentalBoxOpensAndClosesTheQuarters)
{
    Edytor e(2024);
    e.kliknij(18);
    e.kliknij(229);
    for (int n = 39; n <= 42; ++n) EXPECT_TRUE(e.pole(n)->isEnabled()) << n;
    // One quarter is ticked so that the second click on the rental box has something to clear.
    e.pole(40)->ustawDana(Wartosc(true));
    e.kliknij(229);
    for (int n = 39; n <= 42; ++n) {
        EXPECT_FALSE(e.pole(n)->isEnabled()) << n;
        EXPECT_FALSE(e.zaznaczone(n)) << n;
    }
    e.kliknij(229);
    e.kliknij(7); // the lump-sum register clears and closes the rental box
    EXPECT_FALSE(e.zaznaczone(229));
    EXPECT_FALSE(e.pole(229)->isEnabled());
}

// In 2022 the return to the tax scale closes quarters III and IV (41 and 42) and leaves II (40)
// untouched. Taking the tick back reopens them in the state of field 40, not unconditionally,
// which the second half of the test shows.
TEST(EdycjaFirmyHandlery, ReturnToTaxScaleClosesTheSecondHalfOf2022)
{
    Edytor e(2022);
    e.kliknij(7);
    for (int n = 39; n <= 42; ++n) e.pole(n)->ustawDana(Wartosc(true));
    e.kliknij(226);
    EXPECT_TRUE(e.pole(40)->isEnabled());
    EXPECT_TRUE(e.zaznaczone(40));
    for (int n : {41, 42}) {
        EXPECT_FALSE(e.pole(n)->isEnabled()) << n;
        EXPECT_FALSE(e.zaznaczone(n)) << n;
    }
    e.kliknij(226);
    for (int n : {41, 42}) EXPECT_TRUE(e.pole(n)->isEnabled()) << n;
    // With the II quarter closed, unticking the return leaves III and IV closed.
    e.kliknij(226);
    // The second quarter is closed by hand while the return is ticked, to reach a state in which
    // unticking must not open the later ones.
    e.pole(40)->disable();
    e.kliknij(226);
    for (int n : {41, 42}) EXPECT_FALSE(e.pole(n)->isEnabled()) << n;

    Edytor inny(2021); // no return box: the handler does nothing
    // The two fields are given opposite states, so a handler that wrote the same state to both
    // would be noticed.
    inny.pole(40)->enable();
    inny.pole(41)->disable();
    inny.pole(42)->enable();
    inny->zmianaPowrotuNaSkale();
    EXPECT_FALSE(inny.pole(41)->isEnabled());
    EXPECT_TRUE(inny.pole(42)->isEnabled());
}

// The steps run on one editor, so each starts from what the previous one left: the last "P" checks
// that everything closed by "F" opens again.
TEST(EdycjaFirmyHandlery, LegalFormShowsEntityKindAndOpensKrs)
{
    // "X" is no legal form but a marker in this table: it leaves field 23 alone and puts "J" in
    // field 27, to show that a chosen kind changes neither the layout nor KRS. The name field
    // shrinks from 530 to 300 while the kind is visible next to it.
    struct Krok {
        std::string forma;
        bool rodzajWidoczny;
        int szerokoscNazwy;
        bool krs;
    };
    const Krok kroki[] = {{"P", true, 300, true}, {"X", true, 300, true}, {"F", false, 530, false}, {"P", true, 300, true}};
    Edytor e(2025);
    // A number is entered up front because the step to "F" must empty the field as well as close
    // it.
    e.pole(127)->ustawDana(Wartosc("0000123456"));
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.forma);
        if (k.forma == "X") {
            e.pole(27)->ustawDana(Wartosc("J"));
        } else {
            e.pole(23)->ustawDana(Wartosc(k.forma));
        }
        e->zmianaFormyPrawnej();
        EXPECT_EQ(e.widoczne(27), k.rodzajWidoczny);
        EXPECT_EQ(Uklad::rozmiar(e.pole(2)).szerokosc, k.szerokoscNazwy);
        EXPECT_EQ(e.pole(127)->isEnabled(), k.krs);
        if (k.forma == "F") {
            EXPECT_EQ(e.pole(27)->pobierzDana().jakoTekst(), " ");
            EXPECT_EQ(e.pole(127)->pobierzDana().jakoTekst(), "");
        }
    }
}

// A NIP put into the field is passed on to the micro-account at once: its ten digits appear in the
// 26-character account without the dashes, and emptying the NIP empties the account.
TEST(EdycjaFirmyHandlery, NipChangeDerivesTheMicroAccount)
{
    Edytor e(2025);
    auto* nip = e->Pole.jako<PoleNIPu>(3);
    nip->WstawDana("526-104-08-28");
    const std::string mikro = e.pole(21)->pobierzDana().jakoTekst();
    EXPECT_EQ(mikro.size(), 26u);
    EXPECT_NE(mikro.find("5261040828"), std::string::npos);
    EXPECT_TRUE(nip->poprawny());
    nip->linia()->clear();
    nip->WstawDana("");
    EXPECT_EQ(e.pole(21)->pobierzDana().jakoTekst(), "");
    // The last digit of a NIP is the weighted sum of the first nine modulo 11. For 526104082 the
    // sum is 162, and 162 mod 11 = 8, so the number ending in 8 passes and this one ending in 9
    // does not.
    nip->ustawDana(Wartosc("5261040829"));
    EXPECT_FALSE(nip->poprawny());
}

// The menu shows shortened captions but writes the full text: the third one has 116 characters and
// its caption 83, which is 80 of the text and three dots. A semicolon becomes a blank in a
// caption.
TEST(EdycjaFirmyHandlery, ExemptionBasisMenuShortensCaptionsAndPutsTheWholeText)
{
    const auto& teksty = EdycjaFirmy::tekstyPodstawyZwolnienia();
    ASSERT_EQ(teksty.size(), 3u);
    // Lengths are taken from QString because std::string counts UTF-8 bytes, and a Polish letter
    // takes two of them.
    EXPECT_EQ(QString::fromStdString(teksty[2]).size(), 116);
    EXPECT_EQ(EdycjaFirmy::podpisPodstawyZwolnienia(teksty[0]), teksty[0]);
    const std::string trzeci = EdycjaFirmy::podpisPodstawyZwolnienia(teksty[2]);
    EXPECT_EQ(QString::fromStdString(trzeci).size(), 83);
    EXPECT_TRUE(trzeci.ends_with("w ubiegłym r..."));
    EXPECT_EQ(EdycjaFirmy::podpisPodstawyZwolnienia("a;b"), "a b");

    Edytor e(2025);
    // The kind is moved off its initial 1, so a menu action that reset it would be seen.
    e.pole(187)->ustawDana(Wartosc(2.0));
    QMenu* menu = e->menuPodstawyZwolnienia(e->oPodstawaZwolnieniaZVAT);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[2]->text().toStdString(), trzeci);
    menu->actions()[2]->trigger();
    EXPECT_EQ(e.pole(176)->pobierzDana().jakoTekst(), teksty[2]);
    EXPECT_EQ(e.pole(187)->pobierzDana().jakoLiczba(), 2); // the kind stays
    delete menu;
}

namespace {
// Closes the open tables when the scope ends, also when a failed ASSERT leaves the test early.
struct ZamykanieEdycji {
    ~ZamykanieEdycji() { PULAZBIOROW().zamknijWszystkie(); }
};
} // namespace

// The owner editor's write of the start date shows on the next focus, once.
TEST(EdycjaFirmy, FocusReloadsTheStartDateOncePerRequest)
{
    testy::TymczasowyKorzen korzen(2025);
    // The order of the declarations matters: locals are destroyed in reverse, so the editor goes
    // first, then the tables are closed, and the temporary root goes last, when no file in it is
    // open.
    ZamykanieEdycji z;
    ASSERT_TRUE(XDLCREATE((korzen.korzen / "2025" / "FIRMA").string(), "FIRMA"));
    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    RECAPPEND();
    biezacyObszar().ustawPole("DATA_R_DZ", Wartosc(Data(2020, 3, 1)));
    RECUNLOCK();
    // The row is written, unlocked and the table closed before the editor starts, so the reload on
    // focus has to open FIRMA itself and finds the row free.
    ZAMKNIJZBIOR();

    Edytor e(2025);
    EXPECT_TRUE(e.pole(29)->pobierzDana().jakoData().pusta());
    // The flag is static, shared by all editors: whoever changes the date raises it, and the next
    // focus reads the file and lowers it again.
    EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci = true;
    e->setInputFocus();
    EXPECT_FALSE(EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci);
    EXPECT_EQ(e.pole(29)->pobierzDana().jakoData(), Data(2020, 3, 1));
    // A date different from the stored one makes a second reload visible: with the flag down,
    // focus must leave the user's value alone.
    e.pole(29)->ustawDana(Wartosc(Data(2021, 1, 1)));
    e->setInputFocus();
    EXPECT_EQ(e.pole(29)->pobierzDana().jakoData(), Data(2021, 1, 1));
}

// Both tabs of 2025 rendered for a look, in the program's own font.
TEST(EdycjaFirmy, RendersBothTabsFor2025)
{
    // The program's look is set for the whole application, so the former font is kept and restored
    // at the end of the test.
    const QFont czcionka = QApplication::font();
    ustawWygladProgramu();
    Edytor e(2025);
    e->show();
    QApplication::processEvents();
    e->UstawZakladke(EdycjaFirmy::ZAKLADKA_1);
    EXPECT_EQ(e->oGrupaZakladek->aktywna(), 1);
    EXPECT_TRUE(e->grab().save(testy::plikObrazu("jx-edycja-firmy-2025-1.png")));
    EXPECT_TRUE(e->panel()->obszarKontrolek()->grab().save(testy::plikObrazu("jx-edycja-firmy-2025-1-panel.png")));
    e->UstawZakladke(EdycjaFirmy::ZAKLADKA_2);
    EXPECT_EQ(e->oGrupaZakladek->aktywna(), 2);
    QApplication::processEvents();
    EXPECT_TRUE(e->grab().save(testy::plikObrazu("jx-edycja-firmy-2025-2.png")));
    // The widest lines: every months button of the VAT frame shown.
    e->UstawZakladke(EdycjaFirmy::ZAKLADKA_1);
    // The order counts, since a click on a disabled button does nothing in Qt: VAT (6) has to come
    // before the cash method (154), and that before 156, whose tick brings up 157 and 80.
    for (int n : {6, 224, 154, 156, 227}) e.kliknij(n);
    e->Pole[23]->ustawDana(Wartosc("P"));
    e->zmianaFormyPrawnej();
    QApplication::processEvents();
    for (int n : {225, 155, 156, 157, 80, 228, 27}) EXPECT_TRUE(e.widoczne(n)) << n;
    EXPECT_TRUE(e->panel()->obszarKontrolek()->grab().save(testy::plikObrazu("jx-edycja-firmy-2025-1-wszystko.png")));
    QApplication::setFont(czcionka);
}

// At 1366 x 768, and in a smaller work area, the editor fits the main window: "Zapisz" stays
// in sight and the form scrolls. No caption is cut short, at the program's font or at the
// platform's default font (the program runs with that until it sets its own).
TEST(EdycjaFirmy, FitsTheWorkAreaAndShowsEveryCaptionWhole)
{
    const QFont czcionka = QApplication::font();
    // A font with the action that installs it. It is applied before the windows are built, so
    // their captions are measured with it from the start.
    struct Czcionka {
        const char* opis;
        std::function<void()> ustaw;
    };
    const Czcionka czcionki[] = {
        {"czcionka programu", [] { ustawWygladProgramu(); }},
        {"domyślna czcionka platformy",
         [] { QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont)); }},
        {"domyślna czcionka 10 pt",
         [] {
             QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
             f.setPointSize(10);
             QApplication::setFont(f);
         }},
    };
    // The main window's height: the screen less the window manager's title, and a smaller one.
    for (int wysokosc : {738, 500}) {
        for (const auto& c : czcionki) {
            SCOPED_TRACE(std::string(c.opis) + ", " + std::to_string(wysokosc));
            c.ustaw();
            GlowneOkno glowne("MDI");
            glowne.create();
            glowne.resize(1366, wysokosc);
            glowne.show();
            QApplication::processEvents();
            ZmiennePubliczne::ustaw("RokKsiegowy", 2025);
            ZmiennePubliczne::ustaw("MiesiacKsiegowy", 5);
            LayoutManager::ustawDostepnyObszar({1366, 768});
            auto z = std::make_shared<ZbiorWPamieci>("FIRMA",
                                                     std::vector<ZbiorWPamieci::Kolumna>{{"NAZWASKR", Wartosc("")}});
            // Opened directly and shown, not through Edytor, because here the editor must sit
            // inside the real main window for its size to be judged.
            QPointer<EdycjaFirmy> e = EdycjaFirmy::nowe(std::nullopt, z, std::nullopt, nullptr, true);
            ASSERT_TRUE(e);
            QApplication::processEvents();

            QWidget* obszar = e->ramka()->parentWidget();
            ASSERT_NE(obszar, nullptr);
            EXPECT_TRUE(obszar->rect().contains(e->ramka()->geometry()));
            PrzyciskZIkona* zapisz = e->Przycisk[0];
            EXPECT_EQ(zapisz->caption(), "Zapisz");
            // A widget's own position is relative to its parent, so the button's corner is mapped
            // into the main window's area before the two rectangles are compared.
            EXPECT_TRUE(obszar->rect().contains(QRect(zapisz->mapTo(obszar, QPoint(0, 0)), zapisz->size())));
            // The form is reached by scrolling: the panel starts inside its tab.
            EXPECT_GE(e->panel()->geometry().top(), 0);
            EXPECT_LE(e->panel()->geometry().bottom(), e->panel()->parentWidget()->height());

            for (const char* zakladka : {EdycjaFirmy::ZAKLADKA_1, EdycjaFirmy::ZAKLADKA_2}) {
                e->UstawZakladke(zakladka);
                QApplication::processEvents();
                // Comparing with an empty list instead of a count makes a failure print the
                // captions that were cut.
                EXPECT_EQ(testy::uscieteNapisy(*e), std::vector<std::string>{}) << zakladka;
            }
            // In the program's font the captions of the form are drawn in one size: none had to
            // be made smaller to fit.
            std::map<int, std::vector<std::string>> rozmiary;
            for (QLabel* n : e->findChildren<QLabel*>())
                if (dynamic_cast<Napis*>(n) != nullptr && !n->font().bold())
                    rozmiary[n->fontInfo().pixelSize()].push_back(n->text().toStdString());
            if (std::string(c.opis) == "czcionka programu") {
                // The text streamed into a failed expectation is built just on failure, so the
                // lambda costs nothing when the test passes. Each group has at least one caption,
                // which makes front and back valid.
                EXPECT_EQ(rozmiary.size(), 1u) << [&] {
                    std::string t;
                    for (const auto& [rozmiar, napisy] : rozmiary)
                        t += std::to_string(rozmiar) + " px: " + napisy.front() + " / " + napisy.back() + " (" +
                             std::to_string(napisy.size()) + ")\n";
                    return t;
                }();
            }
            // The captions the users found cut short, by name.
            std::set<std::string> znalezione;
            // A label may show something other than its full caption and then keeps the whole one
            // in the property jx_pelnyTekst; that one is preferred, so the search below works on
            // complete texts.
            for (QLabel* n : e->findChildren<QLabel*>())
                znalezione.insert(n->property("jx_pelnyTekst").isValid()
                                      ? n->property("jx_pelnyTekst").toString().toStdString()
                                      : n->text().toStdString());
            for (QWidget* w : e->findChildren<QWidget*>())
                if (auto* p = dynamic_cast<PoleZaznaczenia*>(w)) znalezione.insert(p->pole()->text().toStdString());
            for (const char* napis : {"Data rozpoczęcia", "działalności", "E-mail do kontaktu", "z Urzędem Skarbowym",
                                      "VAT na potrzeby VAT-9M/VAT-8/OSS"})
                EXPECT_EQ(znalezione.count(napis), 1u) << napis;

            // The same order of taking down as in ~Edytor, with the main window ended last, after
            // its child has really been deleted.
            e->close = nullptr;
            e->destroy();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            LayoutManager::ustawDostepnyObszar({});
            glowne.zakoncz();
        }
    }
    QApplication::setFont(czcionka);
}

TEST(EdycjaFirmy, MoreOptionsButtonOpensTheOptionsEditorAndOptionsAreReloaded)
{
    // Stands in for the program's options object and counts how often it is told to load itself.
    class OpcjeTestowe : public Obiekt {
    public:
        int wczytan = 0;
        std::string nazwaKlasy() const override { return "Opcje"; }
        Wartosc wyslij(std::string_view metoda, Argumenty) override
        {
            if (metoda == "wczytaj") ++wczytan;
            return Wartosc();
        }
    };
    auto opcje = std::make_shared<OpcjeTestowe>();
    ZmiennePubliczne::ustaw("Opcje", Wartosc(std::static_pointer_cast<Obiekt>(opcje)));
    {
        Edytor e(2023);
        // Opening the editor has already sent the message once, before the button is touched.
        EXPECT_EQ(opcje->wczytan, 1);
        // The counter covers the whole process, so the test compares with the value before the
        // press and not with 1.
        const int przed = OknoEdycjiOpcji::ileOtwarc();
        e->przyciskOpcji()->nacisnij();
        EXPECT_EQ(OknoEdycjiOpcji::ileOtwarc(), przed + 1);
        ASSERT_NE(OknoEdycjiOpcji::otwarte(), nullptr) << "the options editor itself opens";
        OknoEdycjiOpcji::otwarte()->close();
    }
    ZmiennePubliczne::usun("Opcje");
}

// The identifier fields take only the characters of their numbers: a paste with another one
// stays whole and is refused by name, a longer one by its length, never cut or dropped; the
// micro-account keeps a given account and derives one from the NIP only when none is given.
TEST(PolaIdentyfikatorow, TakeTheirCharactersAndDeriveTheMicroAccount)
{
    // The fields created with new below are children of this widget, which deletes them when it
    // goes out of scope.
    QWidget rodzic;
    rodzic.resize(700, 200);
    struct Przypadek {
        PoleTekstowe* pole;
        std::string wpisane;
        std::string blad;
    };
    const Przypadek przypadki[] = {
        {new PoleREGONu(&rodzic, {10, 10}, {130, 20}), "12a345",
         "Pole „Numer” zawiera znak „a”, którego nie może w nim być."},
        {new PoleREGONu(&rodzic, {10, 10}, {130, 20}), "123456785", ""},
        {new PoleILN(&rodzic, {10, 40}, {130, 20}), "59012345678901",
         "Pole „Numer” ma 14 znaków, a można w nim zapisać najwyżej 13 znaków."},
        {new PoleEORI(&rodzic, {10, 70}, {130, 20}), "PL/123",
         "Pole „Numer” zawiera znak „/”, którego nie może w nim być."},
        {new PoleNIPu(&rodzic, {10, 100}), "PL 526-104", ""},
        {new PoleKodu(&rodzic, {10, 130}), "00-950", ""},
    };
    for (const auto& p : przypadki) {
        p.pole->linia()->setFocus();
        p.pole->WstawDana(p.wpisane);
        EXPECT_EQ(p.pole->getData(), p.wpisane) << "nothing dropped or cut";
        // The message carries the name given here and tells which rule was broken: a foreign
        // character is quoted, while 14 digits against a limit of 13 are told by their length. An
        // empty text means the value is accepted.
        EXPECT_EQ(p.pole->bladWartosci("Numer"), p.blad) << p.wpisane;
    }
    // The generator is a static hook. This replacement puts "M" before the NIP, so a derived
    // account can be told from a given one at a glance; it is taken off again below, before other
    // tests can use it.
    PoleMikrorachunku::generowanie = [](const std::string& nip) { return "M" + nip; };
    auto* mikro = new PoleMikrorachunku(&rodzic, {10, 160}, {300, 20});
    // A given account wins over the NIP and loses just its outer blanks. With no account the NIP
    // gives one, and when both are blank the field stays empty instead of showing a bare "M".
    mikro->ustawDana(Wartosc("  12 3456  "), Wartosc("5261040828"));
    EXPECT_EQ(mikro->getData(), "12 3456");
    mikro->ustawDana(Wartosc(), Wartosc("5261040828"));
    EXPECT_EQ(mikro->getData(), "M5261040828");
    mikro->ustawDana(Wartosc(""), Wartosc("  "));
    EXPECT_EQ(mikro->getData(), "");
    PoleMikrorachunku::generowanie = nullptr;

    auto* konto = new PoleKontaBankowego(&rodzic, {10, 10}, {300, 20});
    EXPECT_EQ(konto->cWaluta, "PLN");
    konto->ustawKonto("PL61 1090 1014 0000 0712 1981 2874", "EUR");
    EXPECT_EQ(konto->cKonto(), "PL61 1090 1014 0000 0712 1981 2874");
    EXPECT_EQ(konto->cWaluta, "EUR");
    // A blank currency falls back to PLN even though EUR was set before, so the old currency does
    // not stick to a new account.
    konto->ustawKonto("", " ");
    EXPECT_EQ(konto->cWaluta, "PLN");
    EXPECT_EQ(konto->cKonto(), "");
}

// One reading of a NIP: the field (a Polish number under no foreign code), the check, the
// comparison, the library's class and both accounts derived from a NIP give one answer for every
// form a number is typed or pasted in; an account is derived from a valid number only.
TEST(PolaIdentyfikatorow, EveryReaderOfANipGivesOneAnswer)
{
    QWidget rodzic;
    // The refused forms cover different reasons: a doubled prefix, another country's prefix, a
    // word before the number, letters O for zeros, a wrong last digit, nine digits. Ten zeros and
    // ten ones pass the check sum (0 mod 11 = 0, and 45 mod 11 = 1) and are still refused, so the
    // sum alone is not the whole test.
    struct Przypadek {
        const char* nip;
        const char* cyfry; // the number it is; "" for none
    };
    const Przypadek przypadki[] = {
        {"1234563218", "1234563218"},
        {"PL1234563218", "1234563218"},
        {"pl 123-456-32-18", "1234563218"},
        {"P L 123 456 32 18", "1234563218"},
        {"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF13\uFF12\uFF11\uFF18", "1234563218"},
        {"\uFF30\uFF2C\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF13\uFF12\uFF11\uFF18", "1234563218"},
        {"\uFF50\uFF4C 774-000-14-54", "7740001454"},
        {"PL\u00a0774\u2013000\u202f14\u201454", "7740001454"},
        {"PLPL7740001454", ""},
        {"DE7740001454", ""},
        {"NIP: 7740001454", ""},
        {"774OOO1454", ""},
        {"7740001455", ""},
        {"0000000000", ""},
        {"1111111111", ""},
        {"774000145", ""},
        {"PL", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nip);
        const bool poprawny = *p.cyfry != '\0';
        auto* pole = new PoleNIPu(&rodzic, {10, 10});
        // The empty second value is the country code: the number is read as a Polish one.
        pole->ustawDana(Wartosc(std::string(p.nip)), Wartosc(std::string()));
        EXPECT_EQ(poprawnyNip(p.nip), poprawny);
        EXPECT_EQ(podstawy::NIP::crc(p.nip), poprawny);
        EXPECT_EQ(pole->poprawny(), poprawny);
        // This holds for "DE7740001454" too: letters typed into the number do not make it foreign,
        // and it is refused as a bad Polish one.
        EXPECT_FALSE(pole->zagraniczny());
        EXPECT_EQ(tenSamNip(p.nip, p.cyfry), poprawny);
        const std::string mikro = podstawy::MikroRachunek::generuj(p.nip);
        const std::string nrs = podstawy::NRS::generuj(p.nip);
        if (poprawny) {
            EXPECT_EQ(pole->numer(), p.cyfry);
            EXPECT_EQ(podstawy::NIP::normalizuj(p.nip, true), p.cyfry);
            // The account from the typed form must equal the one from the bare digits, so a
            // prefix, dashes or full-width digits leave no trace in it.
            EXPECT_EQ(mikro, podstawy::MikroRachunek::generuj(p.cyfry));
            EXPECT_EQ(nrs, podstawy::NRS::generuj(p.cyfry));
            EXPECT_EQ(mikro.size(), 26u);
            EXPECT_EQ(nrs.size(), 26u);
        } else {
            // A number that fails the check gives an empty text instead of an account, so no
            // payment details can come from a mistyped NIP.
            EXPECT_EQ(mikro, "");
            EXPECT_EQ(nrs, "");
        }
    }
    // A foreign number is one by its country code alone, and is not checked as a Polish one.
    auto* pole = new PoleNIPu(&rodzic, {10, 10});
    // Nine digits would be too short for a Polish NIP; with the code "DE" the same text passes and
    // is returned unchanged.
    pole->ustawDana(Wartosc(std::string("123456789")), Wartosc(std::string("DE")));
    EXPECT_TRUE(pole->zagraniczny());
    EXPECT_TRUE(pole->poprawny());
    EXPECT_EQ(pole->numer(), "123456789");
}

} // namespace testy_edycja_firmy
