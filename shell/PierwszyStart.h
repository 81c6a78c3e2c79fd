#pragma once
// The modal dialog that greets a user whose data root holds no accounting year yet:
// "Nowa firma" (1) or "Mam archiwum" (2); closing it ends the program with exit code 1.

#include "OknoKreatoraModalne.h"

#include <memory>
#include <string>

namespace jx::shell {

class PierwszyStart : public OknoKreatoraModalne {
public:
    // PierwszyStart():new(): builds and shows the dialog.
    static PierwszyStart* nowe();

    // Runs the dialog and answers 1 or 2; a dialog closed without a choice ends the
    // program through APPQUIT(1) (3 comes back only where the end does not end the process).
    int showDialog();
    void zamknij() override;

    // PierwszyStart():new() by name in the class registry (the main loop and the main flow reach it so).
    static void zarejestrujKlase();
    static std::string tekstPowitania();

    // 1 "Nowa firma", 2 "Mam archiwum", 3 closed without a choice.
    int dialogResult = 3;

protected:
    void content() override;

private:
    PierwszyStart() = default;
    void ustawWynik(int wynik);
    // The answer outlives the window, which deletes itself once it is closed.
    std::shared_ptr<int> wynik_;
};

} // namespace jx::shell
