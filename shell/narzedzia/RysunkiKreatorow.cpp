// Writes the pictures of the wizard-style windows into the program folder's icon library:
// jx_rysunki_kreatorow <folder>.

#include "ikony/RysunkiKreatorow.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "użycie: %s <katalog>\n", argv[0]);
        return 2;
    }
    // Drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplikacja(argc, argv);
    if (!jx::shell::zapiszRysunkiKreatorow(argv[1])) {
        std::fprintf(stderr, "Nie można zapisać rysunków w %s\n", argv[1]);
        return 1;
    }
    return 0;
}
