#pragma once
// The framework's settings files ("Ustawienia", "Pasek Narzedzi" ...) in the settings
// folder of the program's core folder. One object per file name, shared by all callers.

#include "IniFile.h"

#include <memory>
#include <string>

namespace jx {

class Ustawienia {
public:
    // The settings folder (KatalogRdzenia + "Ustawienia"), set at start-up.
    static void ustawKatalog(const std::string& katalog);
    static const std::string& katalog();

    // The path of the named file; the name is a file name, never a path.
    static std::string plik(const std::string& nazwa, bool utworzKatalog = true);
    // The named settings file, read on first use through the door to settings files; an absent
    // file reads as empty. One that cannot be read holds nothing, names why in odmowa(), is read
    // again at the next call and is never saved over.
    static std::shared_ptr<IniFile> ini(const std::string& nazwa, bool utworzKatalog = true);
    // For tests and a change of the settings folder: forget the files read.
    static void zapomnij();
};

} // namespace jx
