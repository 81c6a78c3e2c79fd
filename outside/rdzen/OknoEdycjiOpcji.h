#pragma once
// Stands in for the framework's options editor: the start-up notices and hints open it
// at a named page ("Uaktualnienie", "Archiwum", "Wygląd"). Until the editor itself comes,
// an opening is only recorded.

#include <string>

namespace jx {

class OknoEdycjiOpcji {
public:
    // OknoEdycjiOpcji():Stworz(page): opens the editor at the page and returns at once.
    static void Stworz(const std::string& strona);

    static int ileOtwarc();
    static std::string ostatniaStrona();
    static void resetuj(); // for tests
};

} // namespace jx
