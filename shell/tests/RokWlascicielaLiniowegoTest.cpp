// A flat-tax owner's year as he meets it: "Nowa firma" on the tax book, the owner on the flat
// tax with his ZUS table set up in his editor, a year of income in the book, and each month's
// closing prepared in the closing window. Every month's health contribution, DRA and PIT-5L
// advance is checked against a model of the acts written here, apart from the program's own
// computation. The program runs in-process through its start function, headless, worked by a
// scripted user; messages are answered by a responder that fails on one it does not expect.

#include "EdycjaFirmy.h"
#include "EdycjaStawekRyczaltu.h"
#include "EdycjaWspolnikow.h"
#include "GrupaZakladek.h"
#include "KatalogProgramuTestowy.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Okno.h"
#include "OknoEdycji.h"
#include "OknoEdycjiOpcji.h"
#include "OknoNormalne.h"
#include "PierwszyStart.h"
#include "PoleZaznaczenia.h"
#include "PoleZwijane.h"
#include "Program.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "PrzyciskZIkona.h"
#include "SilnikXql.h"
#include "Start.h"
#include "Tekst.h"
#include "UstalonyDzien.h"
#include "ZakonczOkres.h"
#include "Zakonczenie.h"
#include "Zbiory.h"
#include "ZusWspolnika.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testy_rok_wlasciciela {

using namespace jx;
using namespace jx::shell;
using jx::testy::KatalogProgramuTestowy;

namespace {

// The year the program is held in: its contribution year and the model's figures.
constexpr int kRok = 2026;

const char* const NIP_FIRMY = "5260250274";
const char* const NIP_WLASCICIELA = "1234563218";
const char* const PESEL_WLASCICIELA = "80010112357";
const char* const PYTANIE_O_CHMURE = "Kopie bezpieczeństwa Twoich danych są zapisywane w chmurze automatycznie";
const char* const OSTRZEZENIE_ZDROWOTNEJ = "Zaznaczenie tej opcji spowoduje, że składka ubezpieczenia zdrowotnego";

// Answers the messages whose text begins with one of its rules, records every message, and
// fails on one that no rule expects.
class Rozmowca : public jx::Rozmowca {
public:
    void regula(std::string poczatek, Odpowiedz odpowiedz) { reguly_.push_back({std::move(poczatek), odpowiedz}); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k.tekst);
        if (najpierw)
            if (const auto o = najpierw(k)) return *o;
        for (const auto& [poczatek, odpowiedz] : reguly_)
            if (k.tekst.rfind(poczatek, 0) == 0) return odpowiedz;
        ADD_FAILURE() << "Nieoczekiwany komunikat: " << k.tekst;
        return {};
    }
    std::vector<std::string> pokazane;
    // Asked before the rules: an answer a test changes from one step to the next.
    std::function<std::optional<Odpowiedz>(const Komunikat&)> najpierw;

private:
    std::vector<std::pair<std::string, Odpowiedz>> reguly_;
};

// The scripted user: steps taken in order, each tried every few milliseconds until it reports
// that it is done. A step that can never be done fails the test and ends the process rather
// than leave the program waiting.
class Uzytkownik {
public:
    using Krok = std::function<bool()>;
    void potem(std::string opis, Krok krok) { kroki_.push_back({std::move(opis), std::move(krok)}); }
    bool skonczyl() const { return kroki_.empty(); }

    void rozpocznij()
    {
        zegar_.start();
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [this] {
            if (kroki_.empty()) {
                if (zegar_.elapsed() > 60000) {
                    ADD_FAILURE() << "Program nie zakończył się po ostatnim kroku użytkownika";
                    std::fflush(stdout);
                    std::_Exit(3);
                }
                return;
            }
            if (dziala_) return; // a step's own nested loop is running
            dziala_ = true;
            const bool gotowe = kroki_.front().second();
            dziala_ = false;
            if (gotowe) {
                kroki_.pop_front();
                zegar_.restart();
            } else if (zegar_.elapsed() > 60000) {
                ADD_FAILURE() << "Użytkownik nie doczekał się: " << kroki_.front().first;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible())
                        std::fprintf(stderr, "okno: %s %s\n", w->metaObject()->className(),
                                     w->windowTitle().toStdString().c_str());
                std::fflush(stdout);
                std::_Exit(3);
            }
        });
        timer->start();
    }

private:
    std::deque<std::pair<std::string, Krok>> kroki_;
    QElapsedTimer zegar_;
    bool dziala_ = false;
};

std::function<void()>& przyStarcie()
{
    static std::function<void()> f;
    return f;
}
void wywolajPrzyStarcie()
{
    if (auto& f = przyStarcie()) f();
}
const bool zarejestrowano = (qAddPreRoutine(wywolajPrzyStarcie), true);

template <class T> T* widoczne()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
    return nullptr;
}

PrzyciskZIkona* przycisk(QWidget* okno, const std::string& etykieta)
{
    for (auto* p : okno->findChildren<PrzyciskZIkona*>())
        if (p->caption() == etykieta && p->isVisible()) return p;
    return nullptr;
}

Okno* glowne()
{
    Okno* o = Okno::instancja();
    return o != nullptr && o->isVisible() ? o : nullptr;
}

void zamknijPowiadomienia()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != Okno::instancja() && w->isWindow() && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup)
            w->close();
}

// ---- The model of the acts --------------------------------------------------------------
// Amounts in grosze; a percentage of an amount rounded to the grosz, half up.

std::int64_t procent(std::int64_t grosze, std::int64_t setneProcenta)
{
    return (grosze * setneProcenta + 5000) / 10000;
}

// The statutory figures of a contribution year (the social insurance act art. 18 ust. 8, the
// health-care act art. 79 and 81, the PIT act art. 26 ust. 1 pkt 2 and 30c ust. 2), kept here
// apart from the program's tables.
struct FiguryRoku {
    int rok;
    std::int64_t minimalnaStyczen;  // January: the contribution year begun in the February before
    std::int64_t minimalnaOdLutego; // the minimum health base of the scale and the flat tax
    std::int64_t podstawaSpoleczna; // 60 % of the forecast average wage
    std::int64_t limitZdrowotnych;  // the flat tax's yearly deduction of the health contribution
};
// 2026: the minimum of January 75 % of 4 666 zł (the contribution year begun in February 2025),
// from February the minimum wage 4 806 zł; 60 % of 9 420 zł; the limit 14 100 zł.
constexpr FiguryRoku kFigury{2026, 349950, 480600, 565200, 1410000};

struct Miesiac {
    std::int64_t spoleczne = 0; // pension, disability, sickness, accident
    std::int64_t fundusz = 0;   // Labour Fund
    std::int64_t zdrowotna = 0;
    std::int64_t dra() const { return spoleczne + fundusz + zdrowotna; }
};

// The flat tax's health contribution: 4.9 % of the base, never below 9 % of the minimum base
// of the month; a month whose base the program set pays the minimum.
Miesiac miesiacModelu(const FiguryRoku& f, int miesiac, std::optional<std::int64_t> podstawaZdrowotna)
{
    Miesiac m;
    const std::int64_t s = f.podstawaSpoleczna;
    m.spoleczne = procent(s, 1952) + procent(s, 800) + procent(s, 245) + procent(s, 167);
    m.fundusz = procent(s, 245);
    const std::int64_t minimum = procent(miesiac == 1 ? f.minimalnaStyczen : f.minimalnaOdLutego, 900);
    m.zdrowotna = podstawaZdrowotna ? std::max(procent(*podstawaZdrowotna, 490), minimum) : minimum;
    return m;
}

// The PIT-5L advances of the year: the income from January, less the social contributions
// and the health contributions (up to the yearly limit) paid by the month, each paid in the
// month after its own; the base and the tax in whole złoty; each advance the tax to date less
// the advances before it.
std::array<std::int64_t, 12> zaliczkiModelu(const FiguryRoku& f, const std::array<std::int64_t, 12>& dochody,
                                            const std::array<Miesiac, 12>& skladki)
{
    std::array<std::int64_t, 12> zaliczki{};
    std::int64_t dochod = 0, spoleczne = 0, zdrowotne = 0, wczesniej = 0;
    for (int k = 0; k < 12; ++k) {
        dochod += dochody[k];
        if (k > 0) {
            spoleczne += skladki[k - 1].spoleczne;
            zdrowotne += skladki[k - 1].zdrowotna;
        }
        const std::int64_t spoleczneOdliczone = std::min(spoleczne, std::max<std::int64_t>(0, dochod));
        const std::int64_t zdrowotneOdliczone =
            std::min({zdrowotne, f.limitZdrowotnych, std::max<std::int64_t>(0, dochod) - spoleczneOdliczone});
        const std::int64_t podstawa = std::max<std::int64_t>(0, dochod - spoleczneOdliczone - zdrowotneOdliczone);
        const std::int64_t podstawaZl = (podstawa + 50) / 100;
        const std::int64_t podatekZl = (podstawaZl * 19 + 50) / 100;
        zaliczki[k] = std::max<std::int64_t>(0, podatekZl * 100 - wczesniej);
        wczesniej += zaliczki[k];
    }
    return zaliczki;
}

// An amount as the program prints it: "2 359,30" (a space between thousands, a decimal comma).
std::string kwota(std::int64_t grosze)
{
    std::string zl = std::to_string(grosze / 100);
    for (int i = static_cast<int>(zl.size()) - 3; i > 0; i -= 3)
        zl.insert(static_cast<std::size_t>(i), " ");
    const std::int64_t gr = grosze % 100;
    return zl + "," + (gr < 10 ? "0" : "") + std::to_string(gr);
}

// The text of a PDF as one line of single blanks.
std::string tekstWydruku(const std::string& plik)
{
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", "-layout", QString::fromStdString(plik), "-"});
    if (!p.waitForFinished(30000)) return {};
    std::string w;
    for (char z : p.readAllStandardOutput().toStdString()) {
        const bool bialy = std::isspace(static_cast<unsigned char>(z)) != 0;
        if (!bialy || (!w.empty() && w.back() != ' ')) w += bialy ? ' ' : z;
    }
    // A non-breaking space between thousands reads as a plain one.
    for (std::size_t i = w.find("\xC2\xA0"); i != std::string::npos; i = w.find("\xC2\xA0", i))
        w.replace(i, 2, " ");
    return w;
}

// The month's income in the book (revenue in column 7, costs in column 13), in grosze.
struct Dokument {
    std::int64_t przychod, koszty;
};
constexpr std::array<Dokument, 12> kDokumenty = {{
    {800000, 300000},    // 5 000,00
    {900000, 300000},    // 6 000,00
    {1534567, 300000},   // 12 345,67
    {8500000, 500000},   // 80 000,00
    {600000, 300000},    // 3 000,00
    {1200000, 300000},   // 9 000,00
    {13000000, 1000000}, // 120 000,00
    {2000000, 500000},   // 15 000,00
    {1000000, 300000},   // 7 000,00
    {7000000, 1000000},  // 60 000,00
    {700000, 300000},    // 4 000,00
    {1400000, 400000},   // 10 000,00
}};

// What the closing window prepared for a month: the DRA's amount, its printed health
// contribution and amount due, and the PIT-5L advance.
struct Zamkniecie {
    std::string draOpis, draWydruk, pitNazwa, pitOpis;
    Wartosc draKwota, pitKwota;
};

class RokWlascicielaLiniowego : public ::testing::Test {
protected:
    void SetUp() override
    {
        ustawKoniecProcesu([](int) {});
        przyStarcie() = [this] {
            ustawRozmowce(&rozmowca);
            uzytkownik.rozpocznij();
        };
        rozmowca.regula(EdycjaFirmy::PYTANIE_O_REGON, {true, false});
        rozmowca.regula(EdycjaFirmy::PYTANIE_O_URZAD, {true, false});
        rozmowca.regula(OknoEdycjiOpcji::TEKST_NIEDOSTEPNOSCI, {});
        rozmowca.regula(PYTANIE_O_CHMURE, {false, true});
        rozmowca.regula(OSTRZEZENIE_ZDROWOTNEJ, {});
        rozmowca.regula("Uzupełniono automatycznie", {});
        rozmowca.regula("Zmieniono nazwę pliku wykonywalnego", {});
    }
    void TearDown() override
    {
        przyStarcie() = {};
        ustawRozmowce(nullptr);
    }

    int uruchom()
    {
        std::string nazwa = "Jx";
        char* argv[] = {nazwa.data(), nullptr};
        int argc = 1;
        resetujProgram();
        ustawKoniecProcesu([](int) {});
        const int kod = start(argc, argv);
        EXPECT_TRUE(uzytkownik.skonczyl());
        return kod;
    }

    static void pasek(const KatalogProgramuTestowy& k)
    {
        k.utworzPlik("Rdzen/JX/Ustawienia/Pasek Narzedzi.ini",
                     "[Pasek Narzędzi]\nPrzycisk 1=Dane właściciela\nPrzycisk 2=Dane firmy\n");
    }

    void nacisnijNaPasku(const char* funkcja)
    {
        uzytkownik.potem(funkcja, [funkcja] {
            if (glowne() == nullptr || widoczne<EdycjaFirmy>() != nullptr || widoczne<EdycjaWspolnikow>() != nullptr)
                return false;
            zamknijPowiadomienia();
            auto* b = glowne()->oToolbar->findChild<QToolButton*>(funkcja);
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
    }

    // "Nowa firma" on the tax book, then the owner's editor: his person, the flat tax, the full
    // social base with sickness from January ("Wprowadź podstawę"), the automatic health box as
    // the case has it, and the health bases typed into the table. What the table showed before
    // the save is kept.
    void nowaFirmaIWlasciciel(bool automatycznie, const std::array<std::optional<std::int64_t>, 12>& wpisane)
    {
        uzytkownik.potem("okno pierwszego startu", [] {
            auto* okno = widoczne<PierwszyStart>();
            if (okno == nullptr || przycisk(okno, "Nowa firma") == nullptr) return false;
            przycisk(okno, "Nowa firma")->nacisnij();
            return true;
        });
        uzytkownik.potem("edytor nowej firmy", [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && nazwaKlasyOkna(*w) == "OknoModalne")
                    if (auto* pomin = przycisk(w, "Pomiń")) {
                        pomin->nacisnij();
                        return false;
                    }
            auto* e = widoczne<EdycjaFirmy>();
            if (e == nullptr) return false;
            e->Pole[1]->ustawDana(Wartosc("Kwiatek"));
            e->Pole[2]->ustawDana(Wartosc("Kwiaciarnia Kwiatek Jan Kowalski"));
            e->Pole[3]->ustawDana(Wartosc(NIP_FIRMY));
            EXPECT_TRUE(e->zapisz());
            return true;
        });
        uzytkownik.potem("dane właściciela", [] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr) return false;
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
            e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
            e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc(PESEL_WLASCICIELA));
            e->Pole[EdycjaWspolnikow::NIP]->ustawDana(Wartosc(NIP_WLASCICIELA));
            auto* forma = dynamic_cast<PoleZwijane*>(e->Pole[88]);
            EXPECT_NE(forma, nullptr);
            if (forma == nullptr) return true;
            const int i = forma->lista()->findText("PIT-5L");
            EXPECT_GE(i, 0);
            forma->lista()->setCurrentIndex(i);
            emit forma->lista()->activated(i);
            e->oGrupaZakladek->TabActivate(3);
            // The base's dialog waits in its own loop: pressed from the window's loop.
            QTimer::singleShot(0, e, [e] { e->oPrzyciskWprowadzZUS->nacisnij(); });
            return true;
        });
        uzytkownik.potem("Wprowadź podstawę", [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle().startsWith("Wprowadzanie podstawy"))
                    if (auto* ok = przycisk(w, "OK")) {
                        ok->nacisnij();
                        return true;
                    }
            return false;
        });
        uzytkownik.potem("tabela ZUS właściciela", [this, automatycznie, wpisane] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr || widoczne<OknoModalne>() != nullptr) return false;
            if (automatycznie) dynamic_cast<PoleZaznaczenia*>(e->Pole[314])->pole()->click();
            for (int m = 1; m <= 12; ++m)
                if (const auto& p = wpisane[static_cast<std::size_t>(m - 1)])
                    EXPECT_TRUE(e->oPrzegladarkaZUS->zmienKomorke(m, PrzegladarkaZUSWspolnika::K_PODSTAWA_ZDROWOTNA,
                                                                  Wartosc(static_cast<double>(*p) / 100)))
                        << m;
            for (int m = 1; m <= 12; ++m)
                pokazane[static_cast<std::size_t>(m - 1)] =
                    ALLTRIM(e->oPrzegladarkaZUS->tekst(m, PrzegladarkaZUSWspolnika::K_ZDROWOTNA));
            EXPECT_TRUE(e->zapisz());
            return true;
        });
        uzytkownik.potem("okno główne", [] { return glowne() != nullptr; });
    }

    // The documents of the months od..do in the book, as the document window stores them.
    void dokumentyRoku(int od = 1, int doMiesiaca = 12)
    {
        uzytkownik.potem("dokumenty roku", [od, doMiesiaca] {
            zamknijPowiadomienia();
            const int rok = kRok;
            KontekstZbioru dziennik;
            EXPECT_TRUE(dziennik.otworz("DZIENNIK")) << dziennik.blad();
            for (int m = od; m <= doMiesiaca; ++m) {
                const Dokument& d = kDokumenty[static_cast<std::size_t>(m - 1)];
                EXPECT_TRUE(RECAPPEND());
                ObszarRoboczy& o = biezacyObszar();
                o.ustawPole("ROK", Wartosc(rok));
                o.ustawPole("NUMER_DOK", Wartosc("FV " + std::to_string(m)));
                o.ustawPole("DATA", Wartosc(Data(rok, m, 10)));
                o.ustawPole("MIES_KS", Wartosc(m));
                o.ustawPole("DZIEN", Wartosc(10));
                o.ustawPole("KSIEGA", Wartosc(7));
                o.ustawPole("K_7", Wartosc(static_cast<double>(d.przychod) / 100));
                o.ustawPole("K_13", Wartosc(static_cast<double>(d.koszty) / 100));
                RECUNLOCK();
            }
            return true;
        });
    }

    // Each month's closing prepared in the closing window, its rows read, the window closed.
    void zamknieciaMiesiecy()
    {
        uzytkownik.potem("zamknięcia miesięcy", [this] {
            const int rok = kRok;
            for (int m = 1; m <= 12; ++m) {
                QPointer<ZakonczOkres> z = ZakonczOkres::nowe(Wartosc(rok), Wartosc(m));
                EXPECT_TRUE(z) << m;
                if (!z) continue;
                z->przygotujDokumenty();
                Zamkniecie& wynik = zamkniecia[static_cast<std::size_t>(m - 1)];
                for (const Wartosc& w : *z->oPrzegladarka->aArray) {
                    const auto el = [&w](const char* n) { return PrzegladarkaZakonczeniaOkresu::element(w, n); };
                    const std::string nazwa = el("NAZWA").jakoTekst();
                    if (nazwa.rfind("ZUS DRA ", 0) == 0) {
                        wynik.draOpis = el("OPIS").jakoTekst();
                        wynik.draKwota = el("KWOTA");
                        wynik.draWydruk = tekstWydruku(el("PLIK").jakoTekst());
                    } else if (nazwa.rfind("PIT-5L", 0) == 0) {
                        wynik.pitNazwa = nazwa;
                        wynik.pitOpis = el("OPIS").jakoTekst();
                        wynik.pitKwota = el("KWOTA");
                    }
                }
                z->destroy();
            }
            return true;
        });
    }

    // The owner's editor opened again from the toolbar: the table it shows, and "Anuluj"
    // closes it without a question (the responder fails on any).
    void ponownieWlasciciel()
    {
        uzytkownik.potem("Dane właściciela", [] {
            auto* b = glowne()->oToolbar->findChild<QToolButton*>("Dane właściciela");
            if (b == nullptr) return false;
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        });
        uzytkownik.potem("tabela po ponownym otwarciu", [this] {
            auto* e = widoczne<EdycjaWspolnikow>();
            if (e == nullptr) return false;
            e->oGrupaZakladek->TabActivate(3);
            for (int m = 1; m <= 12; ++m)
                pokazanePonownie[static_cast<std::size_t>(m - 1)] =
                    ALLTRIM(e->oPrzegladarkaZUS->tekst(m, PrzegladarkaZUSWspolnika::K_ZDROWOTNA));
            zmianyPoOtwarciu = e->SaZmiany();
            EXPECT_TRUE(e->anuluj());
            return true;
        });
    }

    void zakoncz()
    {
        uzytkownik.potem("Program/Zakończ", [] {
            if (widoczne<EdycjaWspolnikow>() != nullptr) return false;
            zamknijPowiadomienia();
            for (QAction* m : glowne()->MenuBar()->actions())
                if (m->text() == "&Program" && m->menu() != nullptr)
                    for (QAction* a : m->menu()->actions())
                        if (a->text().startsWith("&Zakończ")) {
                            a->trigger();
                            return true;
                        }
            return false;
        });
    }

    // The owner's stored table: each month's health contribution in grosze.
    static std::array<std::int64_t, 12> zapisaneZdrowotne(const KatalogProgramuTestowy& k)
    {
        const std::string rok = std::to_string(kRok);
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.sciezka("Dane/" + rok + "/WSPOLNIK.DBF")));
        o.naPoczatek();
        ZusWspolnika z;
        if (!o.eof()) z.fromXML(o.pole("ZUS_WSP").jakoTekst());
        PULAZBIOROW().zamknijWszystkie();
        std::array<std::int64_t, 12> w{};
        for (int m = 0; m < 12; ++m)
            w[static_cast<std::size_t>(m)] = std::llround(z.miesiace[static_cast<std::size_t>(m)].zdrowotna * 100);
        return w;
    }

    Rozmowca rozmowca;
    Uzytkownik uzytkownik;
    std::array<std::string, 12> pokazane, pokazanePonownie;
    std::array<Zamkniecie, 12> zamkniecia;
    bool zmianyPoOtwarciu = true;
};

// The month's income of the book, in grosze.
std::array<std::int64_t, 12> dochodyMiesiecy()
{
    std::array<std::int64_t, 12> d{};
    for (std::size_t i = 0; i < 12; ++i)
        d[i] = kDokumenty[i].przychod - kDokumenty[i].koszty;
    return d;
}

// The owner types as each month's health base the income of the month before (January: none
// in a business begun in January, 0 zł). With the automatic box ticked he types only the
// bases of 10 000 zł and more and leaves the others to the program; unticked, every one of
// them, below the minimum too (5 000 zł in February: 245,00 zł by the rate, 432,54 zł due).
// With the bases typed, the health contributions paid from January to November (16 566,06 zł)
// pass the yearly limit: December's advance deducts 14 100 zł of them.
TEST_F(RokWlascicielaLiniowego, EveryMonthsHealthDraAndAdvanceFollowTheActsWithTheBoxTickedOrNot)
{
    // The program's today in mid-December of the year, the year's months all behind it.
    ustalDzis(Data(kRok, 12, 15));
    static_assert(kFigury.rok == kRok);
    const auto dochody = dochodyMiesiecy();
    for (const bool automatycznie : {true, false}) {
        SCOPED_TRACE(automatycznie ? "the automatic box ticked" : "the bases typed, the box unticked");
        std::array<std::optional<std::int64_t>, 12> wpisane{};
        for (std::size_t i = 0; i < 12; ++i) {
            const std::int64_t podstawa = i == 0 ? 0 : dochody[i - 1];
            if (!automatycznie || podstawa >= 1000000) wpisane[i] = podstawa;
        }
        std::array<Miesiac, 12> model{};
        for (int m = 1; m <= 12; ++m)
            model[static_cast<std::size_t>(m - 1)] =
                miesiacModelu(kFigury, m, wpisane[static_cast<std::size_t>(m - 1)]);
        const auto zaliczki = zaliczkiModelu(kFigury, dochody, model);

        KatalogProgramuTestowy k;
        pasek(k);
        pokazane = pokazanePonownie = {};
        zamkniecia = {};
        zmianyPoOtwarciu = true;
        nowaFirmaIWlasciciel(automatycznie, wpisane);
        dokumentyRoku();
        zamknieciaMiesiecy();
        ponownieWlasciciel();
        zakoncz();
        EXPECT_EQ(uruchom(), 0);

        const auto zapisane = zapisaneZdrowotne(k);
        for (int m = 1; m <= 12; ++m) {
            const auto i = static_cast<std::size_t>(m - 1);
            SCOPED_TRACE("miesiąc " + std::to_string(m));
            const Miesiac& o = model[i];
            EXPECT_EQ(pokazane[i], kwota(o.zdrowotna)) << "the table shown before the save";
            EXPECT_EQ(pokazanePonownie[i], kwota(o.zdrowotna)) << "the table shown at the next opening";
            EXPECT_EQ(zapisane[i], o.zdrowotna) << "the table stored";
            const Zamkniecie& z = zamkniecia[i];
            EXPECT_NE(z.draWydruk.find("Składka zdrowotna: " + kwota(o.zdrowotna) + " zł"), std::string::npos)
                << z.draWydruk;
            EXPECT_NE(z.draWydruk.find("Do zapłaty: " + kwota(o.dra()) + " zł"), std::string::npos) << z.draWydruk;
            EXPECT_NE(z.draOpis.find("Do zapłaty: " + kwota(o.dra()) + " zł"), std::string::npos) << z.draOpis;
            ASSERT_TRUE(z.pitKwota.jestLiczba()) << z.pitNazwa << ": " << z.pitOpis;
            EXPECT_EQ(std::llround(z.pitKwota.jakoLiczba() * 100), zaliczki[i]) << z.pitNazwa << ": " << z.pitOpis;
        }
        EXPECT_FALSE(zmianyPoOtwarciu) << "the editor opened again holds no change of the user's";
    }
}

// The owner's company goes over to the lump-sum register in July, in the company's window: "Nie"
// to the program's question keeps the tax book and the flat tax's minimum; "Tak" makes it a
// lump-sum company, and every month from July pays the health contribution by the lump sum's
// tier of the year's revenue (9 % of 60 % of the average wage of the fourth quarter, 9 228,64 zł,
// up to 60 000 zł; of 100 % above it), whatever base the flat tax left in the table, the
// program's or one the owner typed.
TEST_F(RokWlascicielaLiniowego, AChangeToTheLumpSumInJulyRecomputesTheMonthsAfterItByTheTier)
{
    ustalDzis(Data(kRok, 12, 15));
    const char* const PYTANIE_O_FORME = "Zmiana formy opodatkowania z Podatkowej Księgi Przychodów i Rozchodów na "
                                        "Ewidencję Przychodów";
    std::vector<bool> odpowiedzi = {false, true};
    int pytania = 0;
    rozmowca.najpierw = [&](const Komunikat& kom) -> std::optional<Odpowiedz> {
        if (kom.tekst.rfind(PYTANIE_O_FORME, 0) != 0) return std::nullopt;
        const bool tak = pytania < static_cast<int>(odpowiedzi.size()) && odpowiedzi[static_cast<std::size_t>(pytania)];
        ++pytania;
        return Odpowiedz{tak, false, false};
    };
    std::array<std::optional<std::int64_t>, 12> wpisane{};
    wpisane[7] = 2000000; // August: 20 000 zł typed while on the flat tax
    KatalogProgramuTestowy k;
    pasek(k);
    nowaFirmaIWlasciciel(true, wpisane);
    dokumentyRoku(1, 6);
    std::array<bool, 2> ryczaltPoOdpowiedzi{};
    for (int n = 0; n < 2; ++n) {
        nacisnijNaPasku("Dane firmy");
        uzytkownik.potem("ryczałt w danych firmy", [] {
            auto* e = widoczne<EdycjaFirmy>();
            if (e == nullptr) return false;
            e->Pole.jako<PoleZaznaczenia>(7)->pole()->click();
            // A lump-sum company's save shows the year's rates and waits in that window.
            QTimer::singleShot(0, e, [e] { EXPECT_TRUE(e->zapisz()); });
            return true;
        });
        if (n == 1)
            uzytkownik.potem("stawki ryczałtu", [] {
                auto* e = widoczne<EdycjaStawekRyczaltu>();
                if (e == nullptr || e->Przycisk.empty()) return false;
                e->Przycisk[0]->nacisnij();
                return true;
            });
        uzytkownik.potem("forma firmy", [&ryczaltPoOdpowiedzi, n] {
            if (widoczne<EdycjaFirmy>() != nullptr || widoczne<EdycjaStawekRyczaltu>() != nullptr) return false;
            XQL("FROM FIRMA WHERE ROK={1}", kRok);
            ryczaltPoOdpowiedzi[static_cast<std::size_t>(n)] = biezacyObszar().pole("RYCZALT").jakoLogiczna();
            XQLCLOSE();
            return true;
        });
    }
    // The register's revenue from July at 3 %: 125 000 zł to the end of November, above 60 000 zł
    // however the social contributions come off it, 25 000 zł to the end of October, below.
    const std::array<std::int64_t, 6> przychody = {500000, 500000, 500000, 1000000, 10000000, 500000};
    uzytkownik.potem("przychody od lipca", [&przychody] {
        KontekstZbioru dziennik;
        EXPECT_TRUE(dziennik.otworz("DZIENNIK")) << dziennik.blad();
        for (int m = 7; m <= 12; ++m) {
            EXPECT_TRUE(RECAPPEND());
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("ROK", Wartosc(kRok));
            o.ustawPole("NUMER_DOK", Wartosc("R " + std::to_string(m)));
            o.ustawPole("DATA", Wartosc(Data(kRok, m, 10)));
            o.ustawPole("MIES_KS", Wartosc(m));
            o.ustawPole("DZIEN", Wartosc(10));
            o.ustawPole("KSIEGA", Wartosc(1));
            o.ustawPole("K_16", Wartosc(static_cast<double>(przychody[static_cast<std::size_t>(m - 7)]) / 100));
            RECUNLOCK();
        }
        return true;
    });
    zamknieciaMiesiecy();
    ponownieWlasciciel();
    zakoncz();
    EXPECT_EQ(uruchom(), 0);
    EXPECT_EQ(pytania, 2);
    EXPECT_FALSE(ryczaltPoOdpowiedzi[0]) << "\"Nie\" keeps the tax book";
    EXPECT_TRUE(ryczaltPoOdpowiedzi[1]) << "\"Tak\" makes the company lump-sum";
    const Miesiac spoleczne = miesiacModelu(kFigury, 7, std::nullopt);
    for (int m = 7; m <= 12; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        SCOPED_TRACE("miesiąc " + std::to_string(m));
        // 60 % of 9 228,64 zł is 5 537,18 zł, 9 % of it 498,35 zł; 100 %: 830,58 zł.
        const std::int64_t zdrowotna = procent(m >= 11 ? 922864 : procent(922864, 6000), 900);
        const std::int64_t dra = spoleczne.spoleczne + spoleczne.fundusz + zdrowotna;
        EXPECT_EQ(pokazanePonownie[i], kwota(zdrowotna)) << "the table shown at the next opening";
        const Zamkniecie& z = zamkniecia[i];
        EXPECT_NE(z.draWydruk.find("Składka zdrowotna: " + kwota(zdrowotna) + " zł"), std::string::npos) << z.draWydruk;
        EXPECT_NE(z.draOpis.find("Do zapłaty: " + kwota(dra) + " zł"), std::string::npos) << z.draOpis;
    }
    EXPECT_FALSE(zmianyPoOtwarciu);
}

} // namespace

} // namespace testy_rok_wlasciciela
