// Labels of rate codes and the rate drop-down fields of document windows.

#include "vat/StawkiVAT.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "PoleZwijane.h"

namespace jx::podstawy {

namespace {

// Returns a pointer into the caller's vector, so that vector must outlive every use of the result.
// The first row with the code wins if there are duplicates; no match gives nullptr.
const StawkaVATRekord* wiersz(const std::vector<StawkaVATRekord>& wiersze, int kod)
{
    for (const auto& w : wiersze)
        if (w.kod == kod) return &w;
    return nullptr;
}

} // namespace

std::string StawkiVAT::opis(int kod, const OpcjeStawek& opcje)
{
    // The list is kept in a local because w points into it; the text is copied out before the list
    // dies.
    const auto wiersze = Stawki(opcje);
    const auto* w = wiersz(wiersze, kod);
    return w ? w->opis : "Brak";
}

std::string StawkiVAT::opisKrotki(int kod, const OpcjeStawek& opcje)
{
    const auto wiersze = Stawki(opcje);
    const auto* w = wiersz(wiersze, kod);
    return w ? w->opisKrotki : "Brak";
}

// Positions count from 1: a code in the third sorted row gives 3. A code with no row gives 1, the
// same answer as the first row, so the result cannot tell the two apart.
int StawkiVAT::wPoluZwijanym(int kod, const OpcjeStawek& opcje)
{
    const auto wiersze = Sort(Stawki(opcje));
    for (std::size_t i = 0; i < wiersze.size(); ++i)
        if (wiersze[i].kod == kod) return static_cast<int>(i) + 1;
    return 1;
}

std::optional<int> StawkiVAT::zPolaZwijanego(int pozycja, const OpcjeStawek& opcje)
{
    // Position 0 is answered with code 22 before the list is read, whatever the options say.
    if (pozycja == 0) return 22;
    const auto wiersze = Sort(Stawki(opcje));
    // A position the field does not have names no rate.
    if (pozycja < 1 || pozycja > static_cast<int>(wiersze.size())) return std::nullopt;
    // Undoes the 1-based count of wPoluZwijanym: with three rows, position 3 reads index 2, while
    // position 4 has already returned nullopt.
    return wiersze[static_cast<std::size_t>(pozycja) - 1].kod;
}

std::vector<std::string> StawkiVAT::pozycjePola(const Data& data, bool przejsciowe, int typTransakcji,
                                                const std::string& kraj, bool techniczna)
{
    OpcjeStawek opcje;
    opcje.data = data;
    opcje.przejsciowe = przejsciowe;
    opcje.typTransakcji = typTransakcji;
    opcje.kraj = kraj;
    auto wiersze = Stawki(opcje);
    // The technical row is added before sorting, so it takes its sorted place instead of simply
    // ending the list.
    if (techniczna) wiersze.push_back({"X", 99, "0% techniczne", 0, -1, "0%"});
    std::vector<std::string> pozycje;
    for (const auto& w : Sort(std::move(wiersze))) {
        // Code -2 depends on the transaction type. Where the buyer is the taxpayer it gets the
        // fixed reverse charge label; for type 0 or a sale outside the country it keeps its own
        // description; otherwise it is left out.
        if (w.kod == -2) {
            if (FunkcjeMagazynu::podatnikiemJestNabywca(typTransakcji)) {
                pozycje.push_back("Odwrotne obciążenie");
                continue;
            }
            if (typTransakcji != 0 && !FunkcjeMagazynu::pozaTerytoriumKraju(typTransakcji)) continue;
        }
        pozycje.push_back(w.opis);
    }
    return pozycje;
}

void StawkiVAT::wypelnijPole(const std::function<void(const std::string&)>& addItem, const Data& data, bool przejsciowe,
                             int typTransakcji, const std::string& kraj, bool techniczna)
{
    for (const auto& tekst : pozycjePola(data, przejsciowe, typTransakcji, kraj, techniczna))
        addItem(tekst);
}

void StawkiVAT::wypelnijPole(PoleZwijane& pole, const Data& data, bool przejsciowe, int typTransakcji,
                             const std::string& kraj, bool techniczna)
{
    wypelnijPole([&pole](const std::string& t) { pole.addItem(t); }, data, przejsciowe, typTransakcji, kraj,
                 techniczna);
}

// Cuts trailing zeros after the first dot or comma, then a separator left bare: "23.00" becomes
// "23" and "5,50" becomes "5,5". Text without a separator returns unchanged, so "100" keeps its
// zeros.
std::string StawkiVAT::formatString(const std::string& tekst)
{
    const auto separator = tekst.find_first_of(".,");
    if (separator == std::string::npos) return tekst;
    std::string t = tekst;
    while (t.size() > separator + 1 && t.back() == '0')
        t.pop_back();
    if (t.size() == separator + 1) t.pop_back();
    return t;
}

} // namespace jx::podstawy
