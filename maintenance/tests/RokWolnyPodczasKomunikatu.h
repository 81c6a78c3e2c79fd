#pragma once
// A responder that keeps the messages as Zapisujacy does and, while each one is shown, lets
// another program (a process of its own) try to start a roll-over: to take the section of the
// year's change, as the roll-over does first. A start that tells its user something from inside
// that section would have the other's roll-over refused for as long as the message stays open.

#include "InneStanowisko.h"
#include "NowyRok.h"
#include "SekcjaSieciowa.h"
#include "ZapisujacyRozmowca.h"

#include <string>
#include <vector>

namespace jx::testy {

class RokWolnyPodczasKomunikatu : public Zapisujacy {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        InnyProces inny([] {
            std::string powod;
            return SekcjaSieciowa::wejdz(NowyRok::SEKCJA, powod);
        });
        rokWolny.push_back(inny.zajal());
        inny.zakoncz();
        return Zapisujacy::pokaz(k);
    }
    // For each message in order: whether the other program got the section while it was shown.
    std::vector<bool> rokWolny;
};

} // namespace jx::testy
