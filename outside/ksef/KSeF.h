#pragma once
// Stands in for the e-invoice client library (KSeF): the least that the program's start-up and shutdown
// call. It records each call so that the order of the start can be checked.

namespace jx {

class KSeF {
public:
    // Sets up the library's variables at start-up.
    static void inicjalizujZmienne();
    static int ileInicjalizujZmienne();
    // Ends the library's work (connection) at shutdown.
    static void zakoncz();
    static int ileZakoncz();
    static void resetuj(); // for tests
};

} // namespace jx
