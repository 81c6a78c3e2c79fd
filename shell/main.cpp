// The program entry of Jx. Until the start-up sequence is in place it opens the main window.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>

namespace {

bool jestEkran()
{
    if (std::getenv("QT_QPA_PLATFORM")) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!jestEkran()) {
        std::fprintf(stderr,
                     "Jx: brak ekranu graficznego (zmienne DISPLAY i WAYLAND_DISPLAY są puste).\n"
                     "Uruchom program w sesji graficznej albo przez serwer wirtualny, np.:\n"
                     "  xvfb-run -a %s\n",
                     argv[0]);
        return 2;
    }
    QApplication aplikacja(argc, argv);
    QDir(QCoreApplication::applicationDirPath()).mkpath("Dane");

    QMainWindow okno;
    okno.setWindowTitle("Jx");
    okno.resize(1024, 700);
    okno.statusBar()->showMessage("Gotowy");
    okno.show();
    return aplikacja.exec();
}
