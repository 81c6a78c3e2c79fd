#pragma once
// The closing maintenance run of the data, created by the shutdown when diagnostics are off.
// Stand-in: the index removal and the end-of-work archive come with the maintenance run
// itself; here the run is only recorded.

namespace jx {

class Deindeksowanie {
public:
    // Deindeksowanie():new(): runs the whole closing run and returns.
    static void nowe();
    static int ileUruchomien();
    static void resetuj(); // for tests
};

} // namespace jx
