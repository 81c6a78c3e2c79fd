#pragma once
// A current record for tests: one selected work area with a few named fields, installed
// as this thread's field access for as long as the object lives.

#include "DostepDoPol.h"

#include <map>
#include <string>
#include <vector>

namespace jx::testy {

class BiezacyRekord : public DostepDoPol {
public:
    explicit BiezacyRekord(std::vector<std::pair<std::string, Wartosc>> pola) : pola_(std::move(pola))
    {
        poprzedni_ = dostepDoPol();
        ustawDostepDoPol(this);
    }
    ~BiezacyRekord() override { ustawDostepDoPol(poprzedni_); }
    BiezacyRekord(const BiezacyRekord&) = delete;
    BiezacyRekord& operator=(const BiezacyRekord&) = delete;

    int biezacyObszar() const override { return 1; }
    int obszarAliasu(std::string_view) const override { return 0; }
    std::uint64_t generacja(int) const override { return 1; }
    int pozycjaPola(int, std::string_view pole) const override
    {
        for (std::size_t i = 0; i < pola_.size(); ++i)
            if (pola_[i].first == pole) return static_cast<int>(i);
        return -1;
    }
    Wartosc wartoscPola(int, int pozycja) const override { return pola_.at(static_cast<std::size_t>(pozycja)).second; }
    void zapiszPole(int, int pozycja, const Wartosc& wartosc) override
    {
        pola_.at(static_cast<std::size_t>(pozycja)).second = wartosc;
    }

private:
    std::vector<std::pair<std::string, Wartosc>> pola_;
    DostepDoPol* poprzedni_ = nullptr;
};

} // namespace jx::testy
