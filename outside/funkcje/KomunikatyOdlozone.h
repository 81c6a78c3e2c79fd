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
    // The kept texts, each followed by an empty line, and forgotten: for a refusal thrown before
    // the caller lets its lock go, told with it as one message.
    std::string zabierzTekst()
    {
        std::string t;
        for (const auto& [blad, tekst] : k_)
            t += tekst + "\r\n\r\n";
        k_.clear();
        return t;
    }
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
