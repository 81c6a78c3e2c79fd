// The booking accounts follow the lump-sum rates: an account on the column of a rate that
// moved is repointed to the rate's new column.

#include "EdycjaStawekRyczaltu.h"

#include "PrzenoszenieKont.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "Zbiory.h"
#include "accounting/BiezacyWiersz.h"
#include "accounting/KolumnyRyczaltu.h"

#include <filesystem>

namespace jx {

namespace {

using Stawki = EdycjaStawekRyczaltu::Stawki;

std::optional<Stawki> zTablicy(const Wartosc& w)
{
    if (!w.jestTablica()) return std::nullopt;
    Stawki s{};
    const Tablica& t = *w.tablica();
    for (std::size_t k = 0; k < 9 && k < t.size(); ++k)
        s[k] = t[k].liczbaLubZero();
    return s;
}

Stawki stawkiObszaru(const ObszarRoboczy& o)
{
    Stawki s{};
    for (int k = 1; k <= 9; ++k)
        s[k - 1] = o.pole("STAWKAR" + std::to_string(k)).jakoLiczba();
    return s;
}

Wartosc naTablice(const Stawki& s)
{
    Tablica t;
    for (double v : s)
        t.emplace_back(v);
    return Wartosc(std::move(t));
}

// Step 1: arguments naming a year take the rates of that year's ROK row.
void stawkiLat(Wartosc& stare, Wartosc& nowe)
{
    if (!stare.jestLiczba() && !nowe.jestLiczba()) return;
    KontekstZbioru rok;
    if (!rok.otworz("ROK")) return;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
        const double r = o.pole("ROK_KS").liczbaLubZero();
        if (stare.jestLiczba() && r == stare.liczba())
            stare = naTablice(stawkiObszaru(o));
        else if (nowe.jestLiczba() && r == nowe.liczba())
            nowe = naTablice(stawkiObszaru(o));
    }
}

} // namespace

std::vector<EdycjaStawekRyczaltu::Para> EdycjaStawekRyczaltu::paryKolumn(const Stawki& stare, const Stawki& nowe)
{
    std::vector<Para> pary;
    for (int i = 0; i < 9; ++i) {
        if (stare[i] == 0 || stare[i] == nowe[i]) continue;
        for (int j = 0; j < 9; ++j)
            if (nowe[j] == stare[i]) {
                pary.emplace_back(i + 1, j + 1);
                break;
            }
    }
    return pary;
}

void EdycjaStawekRyczaltu::migracjaKontKsiegowych(const Wartosc& stareArg, const Wartosc& noweArg)
{
    ZachowanieObszaru zachowanie;
    Wartosc stare = stareArg;
    Wartosc nowe = noweArg;
    stawkiLat(stare, nowe);
    const Stawki s = zTablicy(stare).value_or(Stawki{});
    const Stawki n = zTablicy(nowe).value_or(Stawki{});

    // The accounts of the current year's folder (KatalogDanych: the year roll-over builds the
    // year in a folder of its own and puts it in place whole, so its move needs no marker).
    const int rok = podstawy::wiersz::rokKsiegowy();
    const std::filesystem::path konta = sciezkaTabeli("KONTA");
    PrzenoszenieKont::Wynik w;
    try {
        w = PrzenoszenieKont::przenies(konta, PrzenoszenieKont::zaplanuj(konta, rok, rok, s, n));
    } catch (const BladWykonania&) {
        return; // a table that cannot be opened keeps its accounts
    }
    if (w.przeniesione > 0) POWIADOMIENIE(TEKST_MIGRACJI);
}

} // namespace jx
