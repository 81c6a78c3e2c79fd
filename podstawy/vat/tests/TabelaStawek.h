#pragma once
// Fixture of the VAT tests: a temporary data root whose STVAT holds a few rate sets, and
// the rate sets back to the built-in ones around each test.

#include "vat/StawkiVAT.h"

#include "Katalog.h"
#include "PomocTabel.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace jx::testy {

struct WierszSTVAT {
    Data data;
    std::array<double, 5> procenty; // PTU_A .. PTU_E
    bool okresPrzejsciowy = false;
    std::array<std::string, 4> uwagi = {}; // PTU_A_N .. PTU_D_N
};

// Appends rows to the data root's STVAT, making the table from the catalogue first.
inline void dopiszDoSTVAT(const std::vector<WierszSTVAT>& wiersze)
{
    const auto plik = sciezkaTabeli("STVAT");
    if (!std::filesystem::exists(plik)) {
        std::string bez = plik.string();
        bez.resize(bez.size() - 4); // without ".DBF"
        ASSERT_TRUE(XDLCREATE(bez, "STVAT"));
    }
    KontekstZbioru k;
    ASSERT_TRUE(k.otworz("STVAT"));
    auto& o = biezacyObszar();
    for (const auto& w : wiersze) {
        ASSERT_TRUE(RECAPPEND());
        o.ustawPole("DATA", Wartosc(w.data));
        const char* litery[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i)
            o.ustawPole(std::string("PTU_") + litery[i], Wartosc(w.procenty[static_cast<std::size_t>(i)]));
        for (int i = 0; i < 4; ++i)
            o.ustawPole(std::string("PTU_") + litery[i] + "_N", Wartosc(w.uwagi[static_cast<std::size_t>(i)]));
        o.ustawPole("OKRES_P", Wartosc(w.okresPrzejsciowy));
        RECUNLOCK();
    }
}

class StawkiVATTestowe : public ::testing::Test {
protected:
    void SetUp() override { podstawy::StawkiVAT::resetuj(); }
    void TearDown() override
    {
        KontekstZbioru::zamknijWszystkie();
        podstawy::StawkiVAT::resetuj();
    }
};

// The (code, percent) pairs of rows, percents as their exact text.
inline std::vector<std::pair<int, std::string>> kodyIProcenty(const std::vector<podstawy::StawkaVATRekord>& wiersze)
{
    std::vector<std::pair<int, std::string>> w;
    for (const auto& r : wiersze)
        w.emplace_back(r.kod, r.procent.tekst());
    return w;
}

inline podstawy::OpcjeStawek naDzien(const Data& d, bool przejsciowe = true, int przesuniecie = 0)
{
    podstawy::OpcjeStawek o;
    o.data = d;
    o.przejsciowe = przejsciowe;
    o.przesuniecie = przesuniecie;
    return o;
}

inline podstawy::OpcjeStawek oss(const Data& d, int typ, const std::string& kraj)
{
    podstawy::OpcjeStawek o;
    o.data = d;
    o.typTransakcji = typ;
    o.kraj = kraj;
    return o;
}

} // namespace jx::testy
