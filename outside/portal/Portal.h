#pragma once
// Stands in for the web portal library: the least that the program's start-up and shutdown
// call. It records each call so that the order of the start can be checked.

#include <string>

namespace jx {

class Portal {
public:
    // Sets up the portal's variables at start-up.
    static void inicjalizujZmienne();
    static int ileInicjalizujZmienne();

    // The backup notice of the portal API: a new daily archive told to the portal with the
    // contact address and telephone. No portal connection exists yet, so restart() answers
    // false and the notice is not sent; the calls are counted.
    static bool restart();
    static bool LoginWithLicence();
    static void AddBackupArchive(const std::string& sciezka, const std::string& email, const std::string& telefon);
    static void Logout();
    static int ileRestart();
    static int ileAddBackupArchive();
    static void resetuj(); // for tests
};

} // namespace jx
