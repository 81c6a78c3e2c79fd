/*
 * Checks how posted events, work handed over by another thread and window closings reach the GUI
 * thread. Tests of delivery install an ObslugaTestowa, act, let czekajNa turn the loop until the
 * expected records are there, and then compare them. The two tests at the end leave the turning to
 * EVENTLOOP, so the closing has to come from timers started beforehand.
 */
#include "Zdarzenia.h"
#include "GlowneOkno.h"
#include "OknoNormalne.h"
#include "SrodowiskoQt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace testy_zdarzenia {

using namespace jx;

namespace {

// Runs the GUI thread's loop until the condition holds (or a generous limit passes).
template <class W> bool czekajNa(W warunek)
{
    QElapsedTimer t;
    t.start();
    // A pass handles events for at most 20 ms and returns early when none are pending. After ten
    // seconds the loop gives up, and the final check of the condition decides the result.
    while (!warunek() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return warunek();
}

// Records the accepted events in parallel vectors: index i in each of them describes the same
// event.
struct ObslugaTestowa {
    std::vector<int> numery;
    std::vector<double> mp1;
    std::vector<bool> wWatkuOkien;
    std::vector<QObject*> cele;

    ObslugaTestowa(std::initializer_list<int> przejmowane)
    {
        // The handler outlives this constructor call, but the array behind the initializer_list
        // need not, so the handler keeps its own copy.
        std::vector<int> p(przejmowane);
        ustawObslugeZdarzen([this, p](const ZdarzenieUzytkownika& z, QObject* cel) {
            // Returning false leaves an unlisted number unclaimed and unrecorded.
            if (std::find(p.begin(), p.end(), z.numer()) == p.end()) return false;
            numery.push_back(z.numer());
            mp1.push_back(z.mp1().liczbaLubZero());
            wWatkuOkien.push_back(QThread::currentThread() == qApp->thread());
            cele.push_back(cel);
            return true;
        });
    }
    // The installed handler points to this object, so it must be removed before the vectors go
    // away.
    ~ObslugaTestowa() { ustawObslugeZdarzen({}); }
};

} // namespace

TEST(Zdarzenia, EventsPostedFromAnotherThreadArriveOnTheGuiThreadInOrder)
{
    ObslugaTestowa obsluga{5};
    constexpr int ILE = 500;
    std::thread pracownik([] {
        for (int i = 1; i <= ILE; ++i)
            POSTAPPEVENT(5, Wartosc(i));
    });
    // The worker ends before the loop turns. An event handled directly on the worker would be
    // recorded with a false wWatkuOkien.
    pracownik.join();
    ASSERT_TRUE(czekajNa([&] { return obsluga.numery.size() == ILE; }));
    for (int i = 0; i < ILE; ++i) {
        EXPECT_EQ(obsluga.mp1[i], i + 1);
        EXPECT_TRUE(obsluga.wWatkuOkien[i]);
        EXPECT_EQ(obsluga.cele[i], nullptr);
    }
}

TEST(Zdarzenia, UserEventCodeIsTheRuntimeBasePlusItsNumber)
{
    ZdarzenieUzytkownika z(7, Wartosc(), Wartosc());
    EXPECT_EQ(z.kod(), 134217728 + 7);
    EXPECT_EQ(z.type(), ZdarzenieUzytkownika::typ());
}

TEST(Zdarzenia, WorkFromAnotherThreadRunsOnTheGuiThread)
{
    std::vector<int> kolejnosc;
    std::vector<bool> wWatkuOkien;
    std::thread pracownik([&] {
        for (int i = 0; i < 3; ++i)
            wykonajWWatkuGUI([&, i] {
                kolejnosc.push_back(i);
                wWatkuOkien.push_back(QThread::currentThread() == qApp->thread());
            });
    });
    pracownik.join();
    ASSERT_TRUE(czekajNa([&] { return kolejnosc.size() == 3; }));
    EXPECT_EQ(kolejnosc, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(wWatkuOkien, (std::vector<bool>{true, true, true}));
}

TEST(Zdarzenia, EventWithATargetReachesTheProgramWithThatTarget)
{
    ObslugaTestowa obsluga{3};
    QObject cel;
    POSTAPPEVENT(3, Wartosc(1), Wartosc(), &cel);
    ASSERT_TRUE(czekajNa([&] { return obsluga.numery.size() == 1; }));
    EXPECT_EQ(obsluga.cele[0], &cel);
}

TEST(GlowneOkno, ClosingItPostsEventFourThatEndsTheMainLoop)
{
    ObslugaTestowa obsluga{4};
    GlowneOkno okno;
    okno.create();
    okno.show();
    // The recorder claims event 4 and closes nothing, so the window stays visible until zakoncz().
    okno.close();
    EXPECT_TRUE(okno.isVisible()) << "the loop ends the program, not the close itself";
    ASSERT_TRUE(czekajNa([&] { return obsluga.numery.size() == 1; }));
    EXPECT_EQ(obsluga.cele[0], &okno);
    okno.zakoncz();
    EXPECT_FALSE(okno.isVisible());
}

TEST(GlowneOkno, WithoutAMainLoopEventFourClosesTheWindow)
{
    // No recorder is installed here, so no handler of this test claims the event.
    GlowneOkno okno;
    okno.create();
    okno.show();
    okno.close();
    ASSERT_TRUE(czekajNa([&] { return !okno.isVisible(); }));
}

TEST(Zdarzenia, EventLoopReturnsWhenTheWindowCloses)
{
    auto* okno = new OknoNormalne;
    okno->init({300, 200}, "Kopia bezpieczeństwa");
    okno->pokaz();
    // Must be set before EVENTLOOP, which blocks. With okno as its context, the timer is dropped
    // if the window is destroyed first.
    QTimer::singleShot(50, okno, [okno] { okno->ramka()->close(); });
    QPointer<OknoNormalne> pilnowane(okno);
    EVENTLOOP(okno);
    testy::przetworzZdarzenia();
    EXPECT_TRUE(pilnowane.isNull());
}

TEST(Zdarzenia, EventLoopWaitsWhileTheWindowRefusesToClose)
{
    auto* okno = new OknoNormalne;
    okno->init({300, 200}, "Firma");
    int pytania = 0;
    // The first call compares 1 > 1 and refuses; the second compares 2 > 1 and agrees, so the loop
    // should end at the 80 ms timer.
    okno->close = [&] { return ++pytania > 1; }; // the first close is refused
    okno->pokaz();
    QTimer::singleShot(30, okno, [okno] { okno->ramka()->close(); });
    QTimer::singleShot(80, okno, [okno] { okno->ramka()->close(); });
    EVENTLOOP(okno);
    EXPECT_EQ(pytania, 2);
    testy::przetworzZdarzenia();
}

} // namespace testy_zdarzenia
