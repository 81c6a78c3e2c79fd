#pragma once
// Stands in for the payment class of the settlements library: the least that the data
// completion run calls. It records each call so that the run's order can be checked.

namespace jx {

class Zaplata {
public:
    // Zaplata():uzupelnijUID(): gives every payment without an identifier one.
    void uzupelnijUID();
    static int ileUzupelnijUID();
    static void resetuj(); // for tests
};

} // namespace jx
