#pragma once
// "Odnaleziono dane firmy": the choice between the server's data and a working copy left on
// this computer (office check-out and cloud check-out). Four header lines, three columns of
// text over their buttons "Dane z serwera" (F2, "S"), "Dane lokalne" (F5, "L") and "Przerwij"
// (the default button, with the focus, "W"); closed in any other way it answers "".

#include <string>
#include <vector>

class QDateTime;

namespace jx {

struct OpisDanychLokalnych {
    std::vector<std::string> naglowek;       // four lines
    std::vector<std::string> kolumny[3];     // the lines over each button
    bool niekompletne = false;               // 270 high instead of 230
    bool przyciskiWypelniajaKolumne = false; // office: the buttons fill their column
};

class OknoDanychLokalnych {
public:
    static constexpr const char* NAZWA = "OknoDanychLokalnych";
    static constexpr const char* TYTUL = "Odnaleziono dane firmy";
    // Shows the window and runs its loop until it closes; "S", "L", "W" or "".
    static std::string pokaz(const OpisDanychLokalnych& opis);
};

// The number of files of a working copy without index files, lock files and Kontrola.dbf
// (COUNTFILESINDIR with "*.ntx", "*.cdx", "*.lck", "Kontrola.dbf"), and the date and time of
// its newest file in the program's date format ("" when it holds no file).
int liczbaPlikowDanych(const std::string& katalog);
// A file's date in the program's date format, a blank and its time.
std::string dataICzas(const QDateTime& chwila);
std::string dataNajnowszegoPliku(const std::string& katalog);

} // namespace jx
