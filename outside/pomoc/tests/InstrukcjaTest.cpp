// The manual over a window that keeps the program waiting: it takes the keys itself, so Esc
// closes the manual and leaves the window behind it open; beside ordinary windows it stays
// an ordinary window.
#include "Instrukcja.h"

#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace testy_instrukcji {

using jx::Instrukcja;
using jx::Wartosc;
using jx::ZmiennePubliczne;

namespace {

QWidget* oknoInstrukcji()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "OknoInstrukcji" && w->isVisible()) return w;
    return nullptr;
}

void esc(QWidget* w)
{
    QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &wcisniety);
    QApplication::processEvents();
}

class InstrukcjaNadOknem : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        const std::string folder = katalog.path().toStdString();
        ZmiennePubliczne::ustaw("KatalogProgramu", Wartosc(folder + "/"));
        QDir(katalog.path()).mkpath("Instrukcja");
        std::ofstream(folder + "/Instrukcja/Instrukcja.txt") << "== Notatki\nNotatki firmy.\n== Inne\nInne.\n";
    }
    void TearDown() override
    {
        Instrukcja::resetuj();
        ZmiennePubliczne::usun("KatalogProgramu");
    }
    QTemporaryDir katalog;
};

} // namespace

TEST_F(InstrukcjaNadOknem, EscClosesTheManualNotTheModalWindowBehindIt)
{
    QPointer<QWidget> dialog = new QWidget;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog.data());

    Instrukcja::otworz("Notatki");
    QWidget* instrukcja = oknoInstrukcji();
    ASSERT_NE(instrukcja, nullptr);
    EXPECT_EQ(Instrukcja::pokazanaStrona(), "Notatki");
    // The manual takes the keys: the modal window is not the one that gets them.
    EXPECT_EQ(QApplication::activeModalWidget(), instrukcja);
    esc(QApplication::activeModalWidget());
    EXPECT_EQ(oknoInstrukcji(), nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    dialog->close();
    QApplication::processEvents();

    // Without a modal window the manual is an ordinary window again.
    Instrukcja::otworz("Inne");
    instrukcja = oknoInstrukcji();
    ASSERT_NE(instrukcja, nullptr);
    EXPECT_FALSE(instrukcja->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    esc(instrukcja);
    EXPECT_EQ(oknoInstrukcji(), nullptr);
}

} // namespace testy_instrukcji
