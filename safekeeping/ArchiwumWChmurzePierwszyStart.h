#pragma once
// The welcome window of the cloud check-out when the portal holds no archive of the company
// yet: "Nowa firma" (1) starts a new company in the working copy, "Mam archiwum" (2)
// restores a backup; closing it in any other way ends the program with exit code 1.

#include "OknoKreatoraModalne.h"

#include <memory>
#include <string>

namespace jx {

class ArchiwumWChmurzePierwszyStart : public OknoKreatoraModalne {
public:
    // ArchiwumWChmurzePierwszyStart():new(): builds and shows the window.
    static ArchiwumWChmurzePierwszyStart* nowe();

    // Runs the window and answers 1 or 2; closed without a choice it ends the program
    // through APPQUIT(1) (3 comes back only where the end does not end the process).
    int showDialog();
    void zamknij() override;

    static std::string tekstPowitania();
    // ArchiwumWChmurzePierwszyStart():new():showDialog() by name in the class registry.
    static void zarejestrujKlase();

    // 1 "Nowa firma", 2 "Mam archiwum", 3 closed without a choice.
    int dialogResult = 3;

protected:
    void content() override;

private:
    ArchiwumWChmurzePierwszyStart() = default;
    void ustawWynik(int wynik);
    // The answer outlives the window, which deletes itself once it is closed.
    std::shared_ptr<int> wynik_;
};

} // namespace jx
