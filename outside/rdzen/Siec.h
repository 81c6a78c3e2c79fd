#pragma once
// The network version switch and the user-rights check that goes with it.

#include <functional>
#include <string>

namespace jx {

class Siec {
public:
    // True in the network version ("-n"); the single-user version is the default.
    static bool wersjaSieciowa();
    static void ustawWersjeSieciowa(bool sieciowa);
};

class KontrolaUzytkownikow {
public:
    using Sprawdzenie = std::function<bool(const std::string& prawo)>;
    // True when the logged-in user may do what the text names. In the single-user
    // version every right is granted; in the network version the login's check decides.
    static bool dostep(const std::string& prawo);
    static void ustawSprawdzenie(Sprawdzenie sprawdzenie);
    static void zakoncz();
};

} // namespace jx
