#include "SrodowiskoQt.h"

#include "Wyglad.h"
#include "Zdarzenia.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace jx::testy {

namespace {

class SrodowiskoQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nazwa[] = "rdzen_testy";
        static char* argv[] = {nazwa, nullptr};
        app_ = new QApplication(argc, argv);
        // Qt's pooled threads (image conversions) stay until the end: one ending while a test
        // forks another workstation could leave the child waiting for ever on a lock of the
        // sanitizers' allocator, which this runtime does not take around fork.
        QThreadPool::globalInstance()->setExpiryTimeout(-1);
        ustawWygladProgramu();
        zainstalujZdarzenia();
    }
    void TearDown() override
    {
        przetworzZdarzenia();
        delete app_;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const srodowisko = ::testing::AddGlobalTestEnvironment(new SrodowiskoQt);

} // namespace

std::string tymczasowyKatalog(const std::string& nazwa)
{
    namespace fs = std::filesystem;
    const fs::path k = fs::temp_directory_path() / ("jx_rdzen_" + std::to_string(::getpid()) + "_" + nazwa);
    fs::remove_all(k);
    fs::create_directories(k);
    return k.string();
}

void przetworzZdarzenia()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void wpiszTekst(QWidget* w, const std::string& tekst)
{
    for (const QChar znak : QString::fromStdString(tekst)) {
        QKeyEvent wcisniecie(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(znak));
        QApplication::sendEvent(w, &wcisniecie);
        QKeyEvent puszczenie(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(znak));
        QApplication::sendEvent(w, &puszczenie);
    }
}

} // namespace jx::testy
