#include "vat/StawkiVAT.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <shared_mutex>

namespace jx::podstawy {

namespace {

// {transitional code, code of the previous set}, in the order the transitional rows take.
constexpr std::array<std::array<int, 2>, 4> aStawkaPrzejsciowa = {{{81, 22}, {82, 12}, {83, 7}, {84, 3}}};

bool kodPrzejsciowy(int kod)
{
    return std::any_of(aStawkaPrzejsciowa.begin(), aStawkaPrzejsciowa.end(),
                       [kod](const auto& p) { return p[0] == kod; });
}

StawkaVATRekord opodatkowana(const std::string& litera, int kod, const std::string& opis, Dziesietna procent)
{
    return {litera, kod, opis, procent, 2, opis};
}

StawkaVATRekord zwolniona(const std::string& litera = "F")
{
    return {litera, -1, "Zwolnione", 0, 1, "ZW"};
}
StawkaVATRekord niePodlega()
{
    return {"G", -2, "Nie podlega", 0, 0, "NP"};
}

// The sets of the program, replaced whole by wczytaj. Readers copy what they take, so a
// reading on another thread never sees a half-built list.
struct Stan {
    std::shared_mutex blokada;
    std::vector<ZestawStawekVAT> aStawki = StawkiVAT::StawkiPoczatkowe();
};

Stan& stan()
{
    static Stan s;
    return s;
}

Data dzienLubDzis(const Data& d)
{
    return d.pusta() ? Data::dzis() : d;
}

// The set in force: walking from the last set down, the probe at i looks at i + offset
// (probes that fall outside the list are skipped, so a positive offset can never read
// past the last set); the first whose date is not after the day wins; else the first set.
const ZestawStawekVAT& zestawWMocy(const std::vector<ZestawStawekVAT>& zestawy, const Data& dzien, int przesuniecie)
{
    const long n = static_cast<long>(zestawy.size());
    for (long i = n - 1; i >= 0; --i) {
        const long j = i + przesuniecie;
        if (j < 0 || j >= n) continue;
        if (zestawy[static_cast<std::size_t>(j)].data <= dzien) return zestawy[static_cast<std::size_t>(j)];
    }
    return zestawy.front();
}

// STVAT of this data root, when there is one: a root without the table has no sets of
// its own, and the built-in sets stay (the database layer makes a table registered for
// lazy creation when it is opened). A table kept on the SQL server is there whatever
// files the data root holds.
bool jestTabelaStawek()
{
    try {
        if (XDLISSQLTABLE("STVAT")) return true;
        const auto plik = sciezkaTabeli("STVAT");
        std::error_code e;
        return std::filesystem::exists(plik, e) || leniwaTabela(plik) != nullptr;
    } catch (const BladWykonania&) {
        return false; // no data folder known yet
    }
}

std::vector<StawkaVATRekord> wierszeZestawu(const ObszarRoboczy& o, const std::vector<StawkaVATRekord>* poprzednie)
{
    std::vector<StawkaVATRekord> wiersze;
    if (o.pole("OKRES_P").jakoLogiczna() && poprzednie) {
        for (const auto& [przejsciowy, dawny] : aStawkaPrzejsciowa)
            for (const auto& w : *poprzednie)
                if (w.kod == dawny) wiersze.push_back({"A'", przejsciowy, w.opis, w.procent, 2, w.opisKrotki});
    }
    const std::array<std::pair<const char*, int>, 5> kolumny = {{{"A", 22}, {"B", 7}, {"C", 12}, {"D", 3}, {"E", 0}}};
    for (const auto& [litera, kod] : kolumny) {
        const Dziesietna procent = Dziesietna::zLiczby(o.pole(std::string("PTU_") + litera).jakoLiczba());
        wiersze.push_back(opodatkowana(litera, kod, StawkiVAT::Nazwa(o, litera), procent));
    }
    wiersze.push_back(zwolniona());
    wiersze.push_back(niePodlega());
    return wiersze;
}

std::vector<ZestawStawekVAT> czytajTabele()
{
    std::vector<ZestawStawekVAT> zestawy;
    if (!jestTabelaStawek()) return zestawy;
    struct Powrot { // the caller's work area again, on every path
        int obszar = SELECT();
        ~Powrot() { DBSELECTAREA(obszar); }
    } powrot;
    const int obszar = OTWORZZBIOR("STVAT"); // rows in the order of its key, DATA ascending
    if (obszar <= 0) return zestawy;
    struct Zamkniecie {
        int obszar;
        ~Zamkniecie()
        {
            DBSELECTAREA(obszar);
            ZAMKNIJZBIOR();
        }
    } zamkniecie{obszar};
    ObszarRoboczy& o = biezacyObszar();
    for (; !o.eof(); o.pomin()) {
        const std::vector<StawkaVATRekord>* poprzednie = zestawy.empty() ? nullptr : &zestawy.back().stawki;
        ZestawStawekVAT z{o.pole("DATA").jakoData(), o.pole("OKRES_P").jakoLogiczna(), wierszeZestawu(o, poprzednie)};
        zestawy.push_back(std::move(z));
    }
    return zestawy;
}

} // namespace

std::vector<ZestawStawekVAT> StawkiVAT::StawkiPoczatkowe()
{
    auto zestaw = [](int rok, std::array<int, 4> procenty) {
        ZestawStawekVAT z{PIERWSZYDZIENROKU(rok), false, {}};
        const std::array<std::pair<const char*, int>, 4> kolumny = {{{"A", 22}, {"B", 7}, {"C", 12}, {"D", 3}}};
        for (std::size_t i = 0; i < kolumny.size(); ++i)
            z.stawki.push_back(
                opodatkowana(kolumny[i].first, kolumny[i].second, std::to_string(procenty[i]) + "%", procenty[i]));
        z.stawki.push_back(opodatkowana("E", 0, "0%", 0));
        z.stawki.push_back(zwolniona());
        z.stawki.push_back(niePodlega());
        return z;
    };
    // Until the company's STVAT is read: the rates in force before 2011, and those of the
    // VAT act after the amendment of 26 November 2010 (Dz.U. Nr 238, poz. 1578) from
    // 1 January 2011, in the register columns the codes name.
    return {zestaw(1992, {22, 7, 12, 3}), zestaw(2011, {23, 8, 4, 5})};
}

std::string StawkiVAT::Nazwa(const ObszarRoboczy& obszar, const std::string& litera)
{
    const std::string kolumna = "PTU_" + litera;
    std::string opis = zPrzecinkiem(StrTrim(Dziesietna::zLiczby(obszar.pole(kolumna).jakoLiczba()))) + "%";
    if (obszar.maPole(kolumna + "_N")) {
        const std::string uwaga = ALLTRIM(obszar.pole(kolumna + "_N").jakoTekst());
        if (!uwaga.empty()) opis += " " + uwaga;
    }
    return opis;
}

std::string StawkiVAT::StrTrim(Dziesietna procent)
{
    // The shortest exact text: no decimals, one decimal, or as many as the value has.
    return procent.tekst();
}

std::string StawkiVAT::zPrzecinkiem(std::string liczba)
{
    std::replace(liczba.begin(), liczba.end(), '.', ',');
    return liczba;
}

std::vector<StawkaVATRekord> StawkiVAT::Stawki(const OpcjeStawek& opcje)
{
    const Data dzien = dzienLubDzis(opcje.data);
    if (FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(opcje.typTransakcji)) {
        std::vector<StawkaVATRekord> wiersze;
        const auto procenty = DlaKraju(opcje.kraj, dzien);
        const auto& kody = wszystkieStawki();
        for (std::size_t i = 0; i < procenty.size() && i < kody.size(); ++i) {
            const std::string opis = zPrzecinkiem(STRTRIM(procenty[i].liczba())) + "%";
            wiersze.push_back({"X", kody[i], opis, procenty[i], 2, opis});
        }
        wiersze.push_back(zwolniona());
        return wiersze;
    }
    std::vector<StawkaVATRekord> wiersze;
    {
        std::shared_lock lock(stan().blokada);
        wiersze = zestawWMocy(stan().aStawki, dzien, opcje.przesuniecie).stawki;
    }
    if (!opcje.przejsciowe) std::erase_if(wiersze, [](const StawkaVATRekord& w) { return kodPrzejsciowy(w.kod); });
    return wiersze;
}

std::vector<StawkaVATRekord> StawkiVAT::Sort(std::vector<StawkaVATRekord> stawki)
{
    auto klucz = [](const StawkaVATRekord& w) { return w.procent + Dziesietna(100 * w.rodzaj); };
    std::stable_sort(stawki.begin(), stawki.end(), [&](const auto& a, const auto& b) { return klucz(a) > klucz(b); });
    return stawki;
}

void StawkiVAT::wczytaj()
{
    auto zestawy = czytajTabele();
    // Dates before the company's first own set keep the built-in sets in force then: a set
    // added for a later date does not change the rates of older documents.
    std::vector<ZestawStawekVAT> wbudowane;
    for (ZestawStawekVAT& z : StawkiPoczatkowe())
        if (zestawy.empty() || z.data < zestawy.front().data) wbudowane.push_back(std::move(z));
    zestawy.insert(zestawy.begin(), std::make_move_iterator(wbudowane.begin()),
                   std::make_move_iterator(wbudowane.end()));
    std::unique_lock lock(stan().blokada);
    stan().aStawki = std::move(zestawy);
}

const std::vector<int>& StawkiVAT::wszystkieStawki()
{
    static const std::vector<int> aWszystkieStawki = {22, 7, 12, 3, 0, -1, -2, 81, 82, 83, 84};
    return aWszystkieStawki;
}

bool StawkiVAT::okresPrzejsciowy(const Data& data, int przesuniecie)
{
    std::shared_lock lock(stan().blokada);
    return zestawWMocy(stan().aStawki, dzienLubDzis(data), przesuniecie).okresPrzejsciowy;
}

std::vector<ZestawStawekVAT> StawkiVAT::zestawy()
{
    std::shared_lock lock(stan().blokada);
    return stan().aStawki;
}

void StawkiVAT::resetuj()
{
    std::unique_lock lock(stan().blokada);
    stan().aStawki = StawkiPoczatkowe();
}

} // namespace jx::podstawy
