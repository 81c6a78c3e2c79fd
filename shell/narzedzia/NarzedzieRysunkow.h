#pragma once
// The build tools that draw pictures into the program folder's icon library:
// <tool> <folder>, drawn without a screen.

#include <QGuiApplication>

#include <cstdio>
#include <string>

namespace jx::shell {

inline int uruchomNarzedzieRysunkow(int argc, char* argv[], bool (*zapisz)(const std::string&), const char* co)
{
    if (argc != 2) {
        std::fprintf(stderr, "użycie: %s <katalog>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplikacja(argc, argv);
    if (!zapisz(argv[1])) {
        std::fprintf(stderr, "Nie można zapisać %s w %s\n", co, argv[1]);
        return 1;
    }
    return 0;
}

} // namespace jx::shell
