#pragma once
// The closing maintenance run of the data: at the end of work the index files go and the
// end-of-work backup is made or offered. Created by the ordered shutdown while diagnostics
// are off, and forced by the restore hook before a backup is restored. The network
// version's closing run does nothing.

#include "Indeksowanie.h"

#include <memory>

namespace jx {

class Deindeksowanie : public Indeksowanie {
public:
    // Deindeksowanie():new(lWymus): runs the whole closing run and returns the object;
    // lWymus makes the automatic backup whatever the options say.
    static std::shared_ptr<Deindeksowanie> nowe(bool lWymus = false);
    static int ileUruchomien();
    static void resetuj(); // for tests

    std::string nazwaKlasy() const override { return "Deindeksowanie"; }
    void Init(bool lWymus);

    // Deindeksowanie():new(lWymus) by name in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx
