// Writes the document icons of the browsers into the program folder's icon library:
// jx_ikony_dokumentow <folder>.

#include "accounting/IkonyDokumentow.h"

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
    if (!jx::podstawy::zapiszIkonyDokumentow(argv[1])) {
        std::fprintf(stderr, "Nie można zapisać ikon w %s\n", argv[1]);
        return 1;
    }
    return 0;
}
