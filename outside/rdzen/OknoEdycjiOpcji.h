#pragma once
// Stands in for the framework's options editor: the start-up notices and hints open it
// at a named page ("Uaktualnienie", "Archiwum", "Wygląd"). Until the editor itself comes,
// an opening is recorded and the user told that the editor is not available.

#include <string>

namespace jx {

class OknoEdycjiOpcji {
public:
    // OknoEdycjiOpcji():Stworz(page): opens the editor at the page and returns at once.
    static void Stworz(const std::string& strona);
    static constexpr const char* TEKST_NIEDOSTEPNOSCI =
        "Edycja opcji programu nie jest jeszcze dostępna w tej wersji programu.";

    static int ileOtwarc();
    static std::string ostatniaStrona();
    static void resetuj(); // for tests
};

} // namespace jx
