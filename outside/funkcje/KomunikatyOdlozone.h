#pragma once
// What a run inside a section (or under a lock) has to tell the user, kept until it has left it
// and then told in order: another workstation is never held up by a message waiting for OK.

#include "Komunikaty.h"

#include <string>
#include <utility>
#include <vector>

namespace jx {

class KomunikatyOdlozone {
public:
    void niepowodzenie(std::string tekst) { k_.emplace_back(true, std::move(tekst)); }
    void powiadomienie(std::string tekst) { k_.emplace_back(false, std::move(tekst)); }
    bool puste() const { return k_.empty(); }
    // Tells every kept message; called after the section is left.
    void powiedz()
    {
        auto k = std::move(k_);
        k_.clear();
        for (const auto& [blad, tekst] : k)
            blad ? NIEPOWODZENIE(tekst) : POWIADOMIENIE(tekst);
    }

private:
    std::vector<std::pair<bool, std::string>> k_;
};

} // namespace jx
