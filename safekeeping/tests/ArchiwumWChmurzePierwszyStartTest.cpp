// The cloud check-out's welcome window, run as the check-out runs it: by its class name.

#include "ArchiwumWChmurzePierwszyStart.h"
#include "InstrukcjaTestowa.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SrodowiskoQt.h"
#include "Zakonczenie.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace testy_archiwum_w_chmurze_pierwszy_start {

using namespace jx;

namespace {

// Runs the welcome window through the class registry and checks its answer for each way of leaving
// it. Each case queues a zero-delay timer and then calls showDialog. The timer fires inside the
// dialog's event loop, where it finds the visible window, reads its text and presses the listed
// buttons. Exit codes and manual showings are recorded outside the window and compared after
// showDialog returns.
ArchiwumWChmurzePierwszyStart* widoczne()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ArchiwumWChmurzePierwszyStart*>(w); d != nullptr && d->isVisible()) return d;
    return nullptr;
}

// Compares the whole caption, leading spaces included, and returns null when no button matches.
PrzyciskZIkona* przycisk(QWidget* okno, const std::string& etykieta)
{
    for (QWidget* w : okno->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<PrzyciskZIkona*>(w); p != nullptr && p->caption() == etykieta) return p;
    return nullptr;
}

} // namespace

TEST(ArchiwumWChmurzePierwszyStart, AnswersTheChoiceAndEndsTheProgramWhenClosedWithoutOne)
{
    ArchiwumWChmurzePierwszyStart::zarejestrujKlase();
    auto instrukcja = std::make_shared<testy::InstrukcjaTestowa>();
    // The test keeps its own pointer to the shared object, so it can read how often the manual was
    // shown.
    ZmiennePubliczne::ustaw("oInstrukcja", Wartosc(ObiektPtr(instrukcja)));
    ZmiennePubliczne::ustaw("NazwaProgramu", "Jx");
    struct Przypadek {
        std::vector<std::string> przyciski; // "[x]": the window's close box
        int wynik;
        std::vector<int> kody; // exit codes asked for
        int pokazaniaInstrukcji;
    };
    for (const auto& p : {
             // Pressing Instrukcja leaves the window open: Instrukcja then [x] gives one showing,
             // result 3 and exit code 1.
             Przypadek{{"Nowa firma"}, 1, {}, 0},
             Przypadek{{"   Mam archiwum"}, 2, {}, 0},
             Przypadek{{"Instrukcja", "Instrukcja", "Nowa firma"}, 1, {}, 2},
             Przypadek{{"Zamknij"}, 3, {1}, 0},
             Przypadek{{"Instrukcja", "[x]"}, 3, {1}, 1},
         }) {
        SCOPED_TRACE(p.przyciski.back() + " " + std::to_string(p.przyciski.size()));
        resetujZakonczenie();
        std::vector<int> kody;
        // The hook refers to this pass's kody, so each pass must install its own.
        ustawKoniecProcesu([&](int kod) { kody.push_back(kod); });
        instrukcja->pokazania = 0;
        std::string tekst;
        // Must be queued before showDialog, which blocks until a button or the close box ends it.
        QTimer::singleShot(0, [&] {
            auto* d = widoczne();
            ASSERT_NE(d, nullptr);
            for (QWidget* w : d->findChildren<QWidget*>())
                if (auto* pole = dynamic_cast<PoleOpisu*>(w)) tekst = pole->pobierzDana().jakoTekst();
            for (const auto& e : p.przyciski) {
                if (e == "[x]")
                    d->QWidget::close();
                else
                    przycisk(d, e)->nacisnij();
            }
        });
        const ObiektPtr o = RejestrKlas::instancja().utworz("ArchiwumWChmurzePierwszyStart");
        ASSERT_TRUE(o);
        EXPECT_EQ(o->wyslij("showDialog", {}), Wartosc(p.wynik));
        EXPECT_EQ(kody, p.kody);
        EXPECT_EQ(instrukcja->pokazania, p.pokazaniaInstrukcji);
        // Searching backwards from position 0 makes this a prefix test; text never captured fails
        // it too.
        EXPECT_EQ(tekst.rfind("Witamy w programie Jx!\r\n\r\n", 0), 0u);
        testy::przetworzZdarzenia();
    }
    resetujZakonczenie();
    ZmiennePubliczne::ustaw("oInstrukcja", Wartosc());
    RejestrKlas::instancja().usun("ArchiwumWChmurzePierwszyStart");
}

} // namespace testy_archiwum_w_chmurze_pierwszy_start
