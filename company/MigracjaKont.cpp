// The booking accounts follow the lump-sum rates: an account on the column of a rate that
// moved is repointed to the rate's new column.

#include "EdycjaStawekRyczaltu.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "Zbiory.h"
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
        s[k] = t[k].jakoLiczba();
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
        const double r = o.pole("ROK_KS").jakoLiczba();
        if (stare.jestLiczba() && r == stare.liczba())
            stare = naTablice(stawkiObszaru(o));
        else if (nowe.jestLiczba() && r == nowe.liczba())
            nowe = naTablice(stawkiObszaru(o));
    }
}

// The table lives on the SQL server or in a file of the current year's folder (KatalogDanych,
// also while the year roll-over builds the year in a folder of its own), whatever the case
// of its name: the database layer knows where.
bool istniejaKonta()
{
    if (XDLISSQLTABLE("KONTA")) return true;
    std::error_code e;
    return std::filesystem::exists(sciezkaTabeli("KONTA"), e);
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

    const auto pary = paryKolumn(s, n);
    if (pary.empty() || !istniejaKonta()) return;

    bool zmieniono = false;
    {
        KontekstZbioru konta;
        if (!konta.otworz("KONTA")) return;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            const double ksiega = o.pole("KSIEGA").jakoLiczba();
            for (const auto& [i, j] : pary) {
                if (podstawy::STAWKARYCZALTUCOMBODOBAZA(i) != ksiega) continue;
                // Each row changes once, so two rates that swap columns swap their accounts.
                if (o.zablokujRekord()) {
                    o.ustawPole("KSIEGA", Wartosc(podstawy::STAWKARYCZALTUCOMBODOBAZA(j)));
                    o.odblokujRekordy();
                    zmieniono = true;
                }
                break;
            }
        }
    }
    if (zmieniono) POWIADOMIENIE(TEKST_MIGRACJI);
}

} // namespace jx
