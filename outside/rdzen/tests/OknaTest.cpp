/*
 * Drives the message boxes, the progress window, the main window, the file choosers and the guard
 * for a window closed under its dialog, as a user or a worker thread would. A modal call blocks
 * the test, so the click that ends it is queued beforehand on a timer and runs inside the dialog's
 * own event loop. Windows that should go away are watched through QPointer, which turns null on
 * deletion, and events are processed before that check because the deletion waits for them. The
 * message functions answer through one process-wide handler, so the tests that install the dialogs
 * take them out again with ustawRozmowce(nullptr).
 */
#include "GlowneOkno.h"
#include "OchronaOkna.h"
#include "OknoKomunikatu.h"
#include "OknoNormalne.h"
#include "OknoOczekiwania.h"
#include "SrodowiskoQt.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace testy_okna {

using namespace jx;

TEST(OknoKomunikatu, ShowsTheTextsAndButtonsOfEachKind)
{
    // A null text means that the kind must have no such control; the window reports a missing
    // button or tick box with a null pointer.
    struct Przypadek {
        RodzajKomunikatu rodzaj;
        const char* tytul;
        const char* tak;
        const char* nie;
        const char* ukrycie;
    };
    for (const auto& p : {
             Przypadek{RodzajKomunikatu::Niepowodzenie, "Błąd", nullptr, "OK", nullptr},
             Przypadek{RodzajKomunikatu::Powiadomienie, "Informacja", nullptr, "OK", nullptr},
             Przypadek{RodzajKomunikatu::Pytanie, "Pytanie", "Tak", "Nie", nullptr},
             Przypadek{RodzajKomunikatu::PytanieZMozliwosciaUkrycia, "Pytanie", "Tak", "Nie", "Nie pokazuj więcej"},
             Przypadek{RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, "Informacja", nullptr, "OK",
                       "Nie pokazuj więcej"},
             Przypadek{RodzajKomunikatu::PytanieZMozliwosciaZapamietania, "Pytanie", "Tak", "Nie",
                       "Zapamiętaj odpowiedź"},
             Przypadek{RodzajKomunikatu::BladKrytyczny, "Błąd krytyczny", nullptr, "OK", nullptr},
         }) {
        // The text goes in with CRLF line ends, and the label must show it with plain LF, as the
        // check of tresc() expects.
        OknoKomunikatu o({p.rodzaj, "Uwaga!\r\n\r\nWłączasz uwzględnianie dokumentów niezaksięgowanych.", "", 0});
        SCOPED_TRACE(p.tytul);
        EXPECT_EQ(o.windowTitle().toStdString(), p.tytul);
        EXPECT_EQ(o.tresc()->text().toStdString(), "Uwaga!\n\nWłączasz uwzględnianie dokumentów niezaksięgowanych.");
        // Comparing the two null tests covers both cases at once: a wanted button that is missing
        // and an unwanted one that is there. The text is read under a condition because the
        // pointer is null for a notice.
        EXPECT_EQ(o.przyciskTak() == nullptr, p.tak == nullptr);
        if (p.tak != nullptr) {
            EXPECT_EQ(o.przyciskTak()->text().toStdString(), p.tak);
        }
        // The "no" button is the one that exists for each kind listed here; in a notice or an
        // error it carries "OK", so no null check is needed.
        EXPECT_EQ(o.przyciskNie()->text().toStdString(), p.nie);
        EXPECT_EQ(o.ukrycie() == nullptr, p.ukrycie == nullptr);
        if (p.ukrycie != nullptr) {
            EXPECT_EQ(o.ukrycie()->text().toStdString(), p.ukrycie);
        }
    }
}

TEST(OknoKomunikatu, AnswersWithTheButtonAndTheTick)
{
    OknoKomunikatu o({RodzajKomunikatu::PytanieZMozliwosciaUkrycia, "Czy zamknąć wszystkie okna?", "", 0});
    // Queued before exec(), which does not return until the dialog ends. The tick has to come
    // before the click, since the click closes the dialog and fixes the answer.
    QTimer::singleShot(0, &o, [&] {
        o.ukrycie()->setChecked(true);
        o.przyciskTak()->click();
    });
    o.exec();
    EXPECT_TRUE(o.odpowiedz().tak);
    EXPECT_TRUE(o.odpowiedz().ukryj);

    OknoKomunikatu n({RodzajKomunikatu::Pytanie, "Czy usunąć?", "", 0});
    QTimer::singleShot(0, &n, [&] { n.przyciskNie()->click(); });
    n.exec();
    EXPECT_FALSE(n.odpowiedz().tak);
}

// The question with a third answer: each button gives its own answer, and Esc cancels.
TEST(OknoKomunikatu, QuestionWithCancelAnswersYesNoOrCancelAndEscCancels)
{
    enum Akcja { TAK, NIE, ANULUJ, ESC };
    struct Przypadek {
        Akcja akcja;
        bool tak;
        bool anuluj;
    };
    for (const auto& p : {Przypadek{TAK, true, false}, Przypadek{NIE, false, false}, Przypadek{ANULUJ, false, true},
                          Przypadek{ESC, false, true}}) {
        // The trace prints the enum's number, so a failure marked 3 is the Esc case.
        SCOPED_TRACE(static_cast<int>(p.akcja));
        OknoKomunikatu o(
            {RodzajKomunikatu::PytanieZAnulowaniem, "Dane zostały zmienione. Czy chcesz zapisać zmiany?", "", 0});
        ASSERT_NE(o.przyciskAnuluj(), nullptr);
        EXPECT_EQ(o.przyciskAnuluj()->text().toStdString(), "Anuluj");
        EXPECT_EQ(o.przyciskTak()->text().toStdString(), "Tak");
        EXPECT_EQ(o.przyciskNie()->text().toStdString(), "Nie");
        QTimer::singleShot(0, &o, [&] {
            switch (p.akcja) {
            case TAK:
                o.przyciskTak()->click();
                break;
            case NIE:
                o.przyciskNie()->click();
                break;
            case ANULUJ:
                o.przyciskAnuluj()->click();
                break;
            case ESC:
                // The key is sent to the dialog and not to a button, so it is the dialog's own
                // handling of Esc that gives the answer.
                QTest::keyClick(&o, Qt::Key_Escape);
                break;
            }
        });
        o.exec();
        // "Nie" and "Anuluj" both leave tak false; anuluj is what tells them apart, so a caller
        // that reads tak alone would take a cancel for a no.
        EXPECT_EQ(o.odpowiedz().tak, p.tak);
        EXPECT_EQ(o.odpowiedz().anuluj, p.anuluj);
    }
    // An ordinary question has no third answer, and przyciskAnuluj() is then null.
    OknoKomunikatu zwykle({RodzajKomunikatu::Pytanie, "Czy usunąć?", "", 0});
    EXPECT_EQ(zwykle.przyciskAnuluj(), nullptr);
}

TEST(OknoKomunikatu, TimedQuestionCountsDownAndAnswersNo)
{
    // The last value is the number of seconds to wait: 3 shows at once as "Nie (3)" on the button.
    OknoKomunikatu o({RodzajKomunikatu::PytanieNaCzas, "Czy pobrać aktualizację?", "", 3});
    EXPECT_EQ(o.przyciskNie()->text().toStdString(), "Nie (3)");
    EXPECT_TRUE(o.przyciskNie()->isDefault()) << "Enter on an unattended question answers no";
    // focusWidget() names the child that will get the keyboard when the window becomes active, so
    // it can be checked before the dialog is shown.
    EXPECT_EQ(o.focusWidget(), o.przyciskNie());
    o.ustawSekunde(10);
    QElapsedTimer t;
    t.start();
    // No click is queued here: the countdown alone has to end the loop, leaving 0 seconds and the
    // answer no.
    o.exec();
    EXPECT_FALSE(o.odpowiedz().tak);
    EXPECT_EQ(o.pozostaloSekund(), 0);
}

TEST(OknoKomunikatu, AQuestionThatCannotBeUndoneOffersNoFirst)
{
    Komunikat k{RodzajKomunikatu::Pytanie, "Czy na pewno zastąpić dane?"};
    // Set after construction, as the short initializer leaves the remaining fields at their
    // defaults.
    k.domyslnieNie = true;
    OknoKomunikatu o(k);
    EXPECT_TRUE(o.przyciskNie()->isDefault());
    EXPECT_FALSE(o.przyciskTak()->isDefault());
    EXPECT_EQ(o.focusWidget(), o.przyciskNie());
    // Enter gives the default answer.
    QTimer::singleShot(0, [&o] { QTest::keyClick(&o, Qt::Key_Return); });
    o.exec();
    EXPECT_FALSE(o.odpowiedz().tak);
    // An ordinary question keeps "Tak" first.
    OknoKomunikatu zwykle({RodzajKomunikatu::Pytanie, "Czy zapisać zmiany?", "", 0});
    EXPECT_TRUE(zwykle.przyciskTak()->isDefault());
}

TEST(OknoKomunikatu, InstalledDialogsAnswerTheMessageFunctions)
{
    zainstalujOknaKomunikatow();
    // PYTANIE makes its window itself and hands out no pointer, so the click looks for a visible
    // message window among the top-level ones once the question's loop is running.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoKomunikatu*>(w); o != nullptr && o->isVisible()) o->przyciskTak()->click();
    });
    EXPECT_TRUE(PYTANIE("Czy zapisać zmiany?"));
    ustawRozmowce(nullptr);
}

TEST(OknoPostepu, StepsAndTextsFromAWorkerAndCancel)
{
    auto anuluj = nowySygnal();
    auto* o = new OknoPostepu(4, "Przeliczanie", "Zamknięcie roku", anuluj);
    o->show();
    // The texts are set from outside the GUI thread, as real work does it. The join makes sure
    // that both calls were made, and the events processed after it let the window catch up before
    // it is read.
    std::thread pracownik([o] {
        o->UstawOpis("Krok 1", true);
        o->UstawOpis("Krok 2", true);
    });
    pracownik.join();
    testy::przetworzZdarzenia();
    // Two calls with true count as two steps out of 4, and the last text given is the one that
    // stays.
    EXPECT_EQ(o->wykonane(), 2);
    EXPECT_EQ(o->opis(), "Krok 2");
    EXPECT_EQ(o->windowTitle().toStdString(), "Zamknięcie roku");

    // The button does no more than raise the shared signal; the work is expected to see it, stop,
    // and then call destroy().
    o->przyciskAnuluj()->click();
    EXPECT_TRUE(anuluj->load());
    EXPECT_TRUE(o->isVisible()) << "the work closes the window once it has stopped";
    o->destroy();
    testy::przetworzZdarzenia();

    OknoOczekiwania czekaj("Trwa wysyłanie");
    // The window is never shown here, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the button would appear together with its window.
    EXPECT_FALSE(czekaj.przyciskAnuluj()->isVisibleTo(&czekaj)) << "no cancel without a signal";
}

TEST(GlowneOkno, OpensChildWindowsAsMdiWindowsOrTabsAndClosesThemAll)
{
    // The same steps run for both interfaces, which differ in the kind of widget that
    // drawingArea() returns.
    for (const std::string interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        auto* glowne = new GlowneOkno(interfejs);
        glowne->resize(1000, 700);
        glowne->create();
        glowne->show();
        EXPECT_EQ(GlowneOkno::instancja(), glowne);
        if (interfejs == "MDI")
            EXPECT_NE(dynamic_cast<QMdiArea*>(glowne->drawingArea()), nullptr);
        else
            EXPECT_NE(dynamic_cast<QTabWidget*>(glowne->drawingArea()), nullptr);

        auto* a = new OknoNormalne;
        a->init({300, 200}, "Wspólnicy");
        a->pokaz();
        auto* b = new OknoNormalne;
        b->init({300, 200}, "Stawki VAT");
        // The hook decides about closing: false keeps the window open, and an empty hook raises no
        // objection.
        b->close = [] { return false; }; // this one refuses
        b->pokaz();
        EXPECT_EQ(glowne->IloscOkien(), 2);
        auto* powiadomienie = new OknoNormalne;
        powiadomienie->init({300, 200}, "Historia zmian");
        powiadomienie->pokaz();
        EXPECT_EQ(glowne->IloscOkien(), 2) << "a notice is not counted";
        // The third window differs from the others in its title, and it is still a child: 2
        // windows are counted while the list holds 3.
        EXPECT_EQ(glowne->childList().size(), 3u);

        // One refusal makes the whole call return false, yet the window that agreed is closed all
        // the same, so the count falls from 2 to 1.
        EXPECT_FALSE(glowne->ZamknijOkna());
        testy::przetworzZdarzenia();
        EXPECT_EQ(glowne->IloscOkien(), 1);
        b->close = nullptr;
        EXPECT_TRUE(glowne->ZamknijOkna());
        testy::przetworzZdarzenia();
        EXPECT_EQ(glowne->IloscOkien(), 0);

        glowne->HidePanel();
        EXPECT_FALSE(glowne->oPanel()->isVisible());
        glowne->ShowPanel();
        EXPECT_TRUE(glowne->oPanel()->isVisible());
        glowne->zakoncz();
        delete glowne;
        // The pointer has to be cleared with the window, because the next round of the loop makes
        // a main window of its own and expects to find that one here.
        EXPECT_EQ(GlowneOkno::instancja(), nullptr);
    }
}

// Closing the main window asks the open windows in the order they were opened, as their own
// close would; one that stays open stops the end and the rest are not asked.
TEST(GlowneOkno, ClosingItAsksTheOpenWindowsInTheirOrderAndOneThatStaysStopsTheEnd)
{
    for (const std::string interfejs : {"MDI", "TDI"}) {
        SCOPED_TRACE(interfejs);
        auto* glowne = new GlowneOkno(interfejs);
        glowne->resize(1000, 700);
        glowne->create();
        glowne->show();
        std::vector<std::string> zapytane;
        bool zostan = true;
        QPointer<OknoNormalne> okna[3];
        const char* const tytuly[] = {"Wspólnicy", "Edycja danych właściciela", "Stawki VAT"};
        for (int i = 0; i < 3; ++i) {
            okna[i] = new OknoNormalne;
            okna[i]->init({300, 200}, tytuly[i]);
            const std::string tytul = tytuly[i];
            // The title is captured by value because the loop's variable ends before the hook
            // runs. The log and the flag are captured by reference, so the second close can start
            // with an empty log and no refusal.
            okna[i]->close = [&zapytane, &zostan, tytul] {
                zapytane.push_back(tytul);
                return !(zostan && tytul == "Edycja danych właściciela");
            };
            okna[i]->pokaz();
        }
        // Brings the first window to the front, so that the stacking order (second, third, first)
        // is no longer the order of opening; the questions must follow the latter.
        glowne->aktywuj(okna[0]);
        glowne->close();
        testy::przetworzZdarzenia();
        // The first window agrees and goes, the second refuses, and the third is left without a
        // question.
        EXPECT_EQ(zapytane, (std::vector<std::string>{"Wspólnicy", "Edycja danych właściciela"}));
        EXPECT_FALSE(glowne->zakonczone()) << "the window that stayed open stops the end";
        EXPECT_TRUE(glowne->isVisible());
        EXPECT_TRUE(okna[0].isNull());
        ASSERT_FALSE(okna[1].isNull());
        EXPECT_FALSE(okna[2].isNull());

        zapytane.clear();
        zostan = false;
        glowne->close();
        testy::przetworzZdarzenia();
        // The second attempt asks the two windows that are left, starting with the one that
        // refused before.
        EXPECT_EQ(zapytane, (std::vector<std::string>{"Edycja danych właściciela", "Stawki VAT"}));
        EXPECT_TRUE(glowne->zakonczone()) << "every window closed: the end event came";
        EXPECT_TRUE(okna[1].isNull());
        EXPECT_TRUE(okna[2].isNull());
        delete glowne;
    }
}

TEST(OknoKomunikatu, QuestionFromAWorkerIsAskedOnTheGuiThreadAndWaitsForTheAnswer)
{
    zainstalujOknaKomunikatow();
    // The timer repeats because the moment at which the worker's question appears is not known; a
    // single shot could fire before the window exists.
    QTimer odpowiadajacy;
    bool pokazanoWWatkuOkien = false;
    QObject::connect(&odpowiadajacy, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoKomunikatu*>(w); o != nullptr && o->isVisible()) {
                pokazanoWWatkuOkien = QThread::currentThread() == qApp->thread();
                o->przyciskNie()->click();
            }
    });
    odpowiadajacy.start(10);

    // -1 means that there is no answer yet; the worker then stores 1 for yes or 0 for no.
    std::atomic<int> wynik{-1};
    std::thread pracownik([&] { wynik = PYTANIE("Czy przerwać wysyłanie?") ? 1 : 0; });
    QElapsedTimer t;
    t.start();
    // This is the GUI thread, and the worker waits for a window that must be run here. Joining at
    // once would leave both threads waiting for each other, so events are processed until the
    // answer is in.
    while (wynik.load() < 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    pracownik.join();
    ustawRozmowce(nullptr);
    EXPECT_EQ(wynik.load(), 0);
    EXPECT_TRUE(pokazanoWWatkuOkien);
}

// A window that deletes itself on close, in an MDI frame that does the same, closed while a
// dialog it opened runs: both stay until the dialog has returned and the handler is left,
// then go. A guard inside another keeps them until the outer one ends.
TEST(OchronaOkna, AWindowClosedUnderItsDialogGoesOnlyAfterTheDialogReturned)
{
    QMdiArea obszar;
    obszar.resize(600, 400);
    auto* okno = new QWidget;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    // addSubWindow() wraps the widget in a frame, and closing that frame is what closes the
    // widget. Both can delete themselves, so each has its own pointer.
    QPointer<QWidget> ramka(obszar.addSubWindow(okno));
    QPointer<QWidget> pilnowane(okno);
    ASSERT_TRUE(ramka->testAttribute(Qt::WA_DeleteOnClose));
    obszar.show();
    ramka->show();
    testy::przetworzZdarzenia();
    {
        OchronaOkna zewnetrzna(okno);
        QDialog dialog(okno);
        // The close comes first, while the dialog is still running; reject() then lets
        // wykonajDialog() return to a window that must still exist.
        QTimer::singleShot(0, &dialog, [&] {
            ramka->close();
            dialog.reject();
        });
        EXPECT_EQ(wykonajDialog(dialog), QDialog::Rejected);
        ASSERT_FALSE(pilnowane.isNull());
        ASSERT_FALSE(ramka.isNull());
        EXPECT_FALSE(ramka->isVisible());
        testy::przetworzZdarzenia();
        EXPECT_FALSE(pilnowane.isNull()) << "the outer guard still stands";
    }
    // The end of the outer guard must not delete the window on the spot; that is left for the
    // events processed next.
    EXPECT_FALSE(pilnowane.isNull()) << "the handler is left before the window goes";
    testy::przetworzZdarzenia();
    EXPECT_TRUE(pilnowane.isNull());
    EXPECT_TRUE(ramka.isNull());
}

// The file and folder choosers show a file's date in Polish whatever the system's language
// (under C Qt's own chooser wrote "14 Dec 2025"); its size stays as the chooser writes it.
TEST(OchronaOkna, TheChoosersShowDatesInPolish)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString plik = katalog.filePath("archiwum.zip");
    const QString folder = katalog.filePath("kopie");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK");
    }
    ASSERT_TRUE(QDir().mkdir(folder));
    // Local noon goes through seconds since 1970 to the file clock, the type that
    // last_write_time() takes.
    const auto grudzien = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
        std::chrono::seconds(QDateTime(QDate(2025, 12, 14), QTime(12, 0)).toSecsSinceEpoch())));
    for (const QString& p : {plik, folder})
        std::filesystem::last_write_time(p.toStdString(), grudzien);
    for (const bool katalogu : {false, true}) {
        SCOPED_TRACE(katalogu ? "wybór folderu" : "wybór pliku");
        const QString sciezka = katalogu ? folder : plik;
        QString data;
        QTimer::singleShot(0, [&] {
            QElapsedTimer czas;
            czas.start();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d != nullptr && d->isVisible()) {
                    auto* pliki = d->findChild<QFileSystemModel*>();
                    while (pliki != nullptr && data.isEmpty() && czas.elapsed() < 10000) {
                        // The chooser reads the folder in the background.
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                        // Column 3 of QFileSystemModel is the date of modification.
                        const QModelIndex zrodlo = pliki->index(sciezka, 3);
                        // The text is taken through the proxy when the chooser has one, because
                        // the view shows the proxy's data and not the model's own.
                        const QModelIndex i =
                            d->proxyModel() != nullptr ? d->proxyModel()->mapFromSource(zrodlo) : zrodlo;
                        if (pliki->lastModified(zrodlo).isValid()) data = i.data().toString();
                    }
                    // Outside the waiting loop, so the chooser ends even when no date came; the
                    // text is then empty and the check after the call fails instead of hanging.
                    d->reject();
                }
        });
        if (katalogu)
            EXPECT_FALSE(wybierzKatalog(nullptr, "Folder", katalog.path()));
        else
            EXPECT_FALSE(wybierzPlik(nullptr, "Plik", katalog.path(), "Archiwa (*.zip)"));
        EXPECT_TRUE(data.startsWith("14.12.2025")) << data.toStdString();
    }
}

// A window left open after its dialog keeps deleting itself when closed later.
TEST(OchronaOkna, AWindowLeftOpenDeletesItselfOnCloseAgain)
{
    auto* okno = new QWidget;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> pilnowane(okno);
    okno->show();
    {
        OchronaOkna ochrona(okno);
        // The guard takes the attribute off while it stands and gives it back at its end, since
        // the window was not closed in the meantime.
        EXPECT_FALSE(okno->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(ochrona.otwarte());
    }
    EXPECT_TRUE(okno->testAttribute(Qt::WA_DeleteOnClose));
    okno->close();
    testy::przetworzZdarzenia();
    EXPECT_TRUE(pilnowane.isNull());
}

// The program's message windows stand over the window the user acts in, which a screen
// reader can close under a question: the window goes once the question is answered.
TEST(OchronaOkna, AWindowClosedUnderItsQuestionGoesAfterTheAnswer)
{
    zainstalujOknaKomunikatow();
    auto* okno = new QWidget;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> pilnowane(okno);
    okno->show();
    QApplication::setActiveWindow(okno);
    testy::przetworzZdarzenia();
    QTimer odpowiadajacy;
    QObject::connect(&odpowiadajacy, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OknoKomunikatu*>(w); o != nullptr && o->isVisible()) {
                // The window is closed while its question is still open, and then the question is
                // answered; the window has to outlive both steps.
                if (pilnowane) pilnowane->close();
                o->przyciskTak()->click();
            }
    });
    odpowiadajacy.start(10);
    EXPECT_TRUE(PYTANIE("Czy zapisać zmiany?"));
    // Stopped before the events are processed again, so the handler does not run once more during
    // the checks.
    odpowiadajacy.stop();
    ustawRozmowce(nullptr);
    ASSERT_FALSE(pilnowane.isNull());
    EXPECT_FALSE(pilnowane->isVisible());
    testy::przetworzZdarzenia();
    EXPECT_TRUE(pilnowane.isNull());
}

} // namespace testy_okna
