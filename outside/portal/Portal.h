#pragma once
// Stands in for the web portal library: the least that the program's start-up and shutdown
// call. It records each call so that the order of the start can be checked.

namespace jx {

class Portal {
public:
    // Sets up the portal's variables at start-up.
    static void inicjalizujZmienne();
    static int ileInicjalizujZmienne();
    static void resetuj(); // for tests
};

} // namespace jx
