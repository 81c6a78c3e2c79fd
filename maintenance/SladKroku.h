#pragma once
// The trace lines of a maintenance step while diagnostics are on: "+ " and the step's name
// at its start, "- " and the name at its end, on every way out of the step.

#include "Diagnostyka.h"

#include <string>

namespace jx {

class SladKroku {
public:
    explicit SladKroku(std::string nazwa) : nazwa_(std::move(nazwa))
    {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("+ " + nazwa_);
    }
    ~SladKroku()
    {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("- " + nazwa_);
    }
    SladKroku(const SladKroku&) = delete;
    SladKroku& operator=(const SladKroku&) = delete;

private:
    std::string nazwa_;
};

} // namespace jx
