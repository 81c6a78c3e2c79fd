#include "SkladkiZaplacone.h"

#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "RokZapytan.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZusWspolnika.h"
#include "years/Wspolnik.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace jx {

namespace {

bool logiczneSkladek(const ObszarRoboczy& o, const char* nazwa)
{
    return o.maPole(nazwa) && o.pole(nazwa).jestLogiczna() && o.pole(nazwa).logiczna();
}

double spoleczneMiesiaca(const ZusWspolnika::Miesiac& m)
{
    return zGroszy(naGrosze(m.emerytalna) + naGrosze(m.rentowa) + naGrosze(m.chorobowa) + naGrosze(m.wypadkowa));
}

// The part of a month's health contribution that came off the tax up to 2021: the contribution
// paid, up to 7.75 % of its base (art. 27b ust. 1 pkt 1 of the income-tax act then in force).
double zdrowotnaOdPodatku(const ZusWspolnika::Miesiac& m)
{
    const std::int64_t skladka = naGrosze(m.zdrowotna);
    if (skladka <= 0 || !m.podstawaZdrowotna) return 0;
    const std::int64_t podstawa = naGrosze(*m.podstawaZdrowotna);
    const std::int64_t limit = (podstawa * 775 + 5000) / 10000;
    return zGroszy(std::min(skladka, limit));
}

// A month on no contribution variant and not insured for health is no insured month: nothing
// is paid for it, whatever the calculator set beside it.
bool ubezpieczony(const ZusWspolnika::Miesiac& m)
{
    return !ALLTRIM(m.wariant).empty() || m.zdrowotne;
}

// The keys of the person on a row of WSPOLNIK, as the partner identifier builds them (a PESEL
// not of 11 characters counts as none), with the birth date.
struct Osoba {
    std::uint32_t rekord = 0;
    std::string pesel, nip, nazwa;
    Data urodzenie;
};

bool maKolumnyOsoby(const ObszarRoboczy& o)
{
    return o.maPole("PESEL") && o.maPole("NIP") && o.maPole("NAZWISKO") && o.maPole("IMIE");
}

// Every person of the selected area's table; the area stands on its row again afterwards.
std::vector<Osoba> osoby(ObszarRoboczy& o)
{
    std::vector<Osoba> lista;
    const std::uint32_t wiersz = o.numerRekordu();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (o.usuniety()) continue;
        const podstawy::Wspolnik::Identyfikator id = podstawy::Wspolnik::IdentyfikatorWspolnika();
        Osoba s{o.numerRekordu(), LEN(id[1]) == 11 ? id[1] : std::string(), id[0], id[2], {}};
        if (o.maPole("DATAURODZE") && o.pole("DATAURODZE").jestData()) s.urodzenie = o.pole("DATAURODZE").data();
        lista.push_back(std::move(s));
    }
    o.idzDo(wiersz);
    return lista;
}

// The keys tried one after another; an empty key finds no one. Names alone are too common:
// they count only with the birth date.
struct Klucz {
    const char* opis; // as the user reads it after "ten sam" / "te same"
    std::string (*wartosc)(const Osoba&);
};
constexpr std::array<Klucz, 3> KLUCZE = {{
    {"ten sam numer PESEL", [](const Osoba& o) { return o.pesel; }},
    {"ten sam numer NIP", [](const Osoba& o) { return o.nip; }},
    {"te same nazwisko, imię i data urodzenia",
     [](const Osoba& o) {
         return o.nazwa.empty() || o.urodzenie.pusta()
                    ? std::string()
                    : o.nazwa + "|" +
                          std::to_string(o.urodzenie.rok() * 10000 + o.urodzenie.miesiac() * 100 + o.urodzenie.dzien());
     }},
}};

// The previous year's row of the person on row `ten` of this year: the one row whose key is
// the person's, when no other row of either year has that key; a key that fits several rows
// ends the search there, as it cannot tell whose row is whose. Rows paired by an earlier key
// are nobody else's: a person found by PESEL is not found again by NIP for another.
std::variant<std::uint32_t, std::string> tenSamWRoku(const std::vector<Osoba>& teraz, std::uint32_t ten,
                                                     const std::vector<Osoba>& wtedy)
{
    std::vector<bool> wolnyTeraz(teraz.size(), true), wolnyWtedy(wtedy.size(), true);
    for (const Klucz& k : KLUCZE) {
        std::vector<std::pair<std::size_t, std::size_t>> pary;
        for (std::size_t i = 0; i < teraz.size(); ++i) {
            const std::string wartosc = k.wartosc(teraz[i]);
            if (!wolnyTeraz[i] || wartosc.empty()) continue;
            std::vector<std::size_t> tam;
            for (std::size_t j = 0; j < wtedy.size(); ++j)
                if (wolnyWtedy[j] && k.wartosc(wtedy[j]) == wartosc) tam.push_back(j);
            std::size_t tu = 0;
            for (std::size_t n = 0; n < teraz.size(); ++n)
                if (wolnyTeraz[n] && k.wartosc(teraz[n]) == wartosc) ++tu;
            if (tam.size() == 1 && tu == 1)
                pary.emplace_back(i, tam.front());
            else if (!tam.empty() && teraz[i].rekord == ten)
                return std::string("więcej niż jeden wiersz wspólnika ma ") + k.opis +
                       ", więc nie wiadomo, czyje to składki";
        }
        for (const auto& [i, j] : pary) {
            if (teraz[i].rekord == ten) return wtedy[j].rekord;
            wolnyTeraz[i] = wolnyWtedy[j] = false;
        }
    }
    return std::string("nie znaleziono tego wspólnika po numerze PESEL, NIP ani po nazwisku, imieniu i dacie "
                       "urodzenia");
}

// December of the previous year as the row of the same person in that year's data gives it
// (computed as this year's months are), when that row paid it in the next month.
struct GrudzienPoprzedni {
    double spoleczne = 0, zdrowotne = 0, zdrowotneOdPodatku = 0;
    bool bezStawek = false;
    std::string nieodliczony;
};

GrudzienPoprzedni grudzienDoZaplatyWStyczniu(ObszarRoboczy& biezacy, int rok)
{
    GrudzienPoprzedni g;
    if (!maKolumnyOsoby(biezacy)) return g;
    const std::uint32_t ten = biezacy.numerRekordu();
    const std::vector<Osoba> teraz = osoby(biezacy);
    const int poprzedni = rok - 1;
    // The calculator reads that year's company and contribution rows as it does its own year's.
    RokZapytan wRoku(poprzedni);
    KontekstZbioru wspolnik;
    if (!wspolnik.otworz("WSPOLNIK", {}, poprzedni)) return g;
    ObszarRoboczy& o = biezacyObszar();
    if (!maKolumnyOsoby(o) || !o.maPole("ZUS_WSP")) return g;
    // A year without partners has nothing to take: no one was looked for.
    const std::vector<Osoba> wtedy = osoby(o);
    if (wtedy.empty()) return g;
    const auto wiersz = tenSamWRoku(teraz, ten, wtedy);
    if (const auto* powod = std::get_if<std::string>(&wiersz)) {
        g.nieodliczony = "Składki za grudzień " + std::to_string(poprzedni) + " nie zostały odliczone: w danych roku " +
                         std::to_string(poprzedni) + " " + *powod + ".";
        return g;
    }
    o.idzDo(std::get<std::uint32_t>(wiersz));
    if (logiczneSkladek(o, "SKLADKI")) return g; // paid in December itself
    ZusWspolnika z;
    z.nRok = poprzedni;
    z.fromDB();
    z.fromArray(z.oblicz(z.toArray()));
    const ZusWspolnika::Miesiac& grudzien = z.miesiace[11];
    if (!ubezpieczony(grudzien)) return g;
    g.bezStawek = grudzien.bezStawek;
    if (!g.bezStawek) {
        g.spoleczne = spoleczneMiesiaca(grudzien);
        g.zdrowotne = grudzien.zdrowotna;
        g.zdrowotneOdPodatku = zdrowotnaOdPodatku(grudzien);
    }
    return g;
}

} // namespace

std::string SkladkiZaplacone::bezStawekDo(int miesiac, int rok) const
{
    // The previous December's are paid in January, within every period of the year.
    std::string lista = grudzienBezStawek && miesiac >= 1 ? "12." + std::to_string(rok - 1) : std::string();
    for (int m : bezStawek)
        if (miesiacZaplaty(m) <= miesiac)
            lista += (lista.empty() ? "" : ", ") + std::string(m < 10 ? "0" : "") + std::to_string(m) + "." +
                     std::to_string(rok);
    return lista;
}

SkladkiZaplacone skladkiZaplaconeWspolnika(int rok)
{
    SkladkiZaplacone s;
    ObszarRoboczy& o = biezacyObszar();
    s.wTymSamymMiesiacu = logiczneSkladek(o, "SKLADKI");
    const bool spoleczneWKsiedze = logiczneSkladek(o, "PKPIR");
    const bool zdrowotneWKsiedze = logiczneSkladek(o, "PKPIR_Z");
    if (spoleczneWKsiedze && zdrowotneWKsiedze) return s;

    ZusWspolnika zus;
    zus.nRok = rok;
    zus.fromDB();
    const Wartosc tabela = zus.oblicz(zus.toArray());
    zus.fromArray(tabela);
    for (int m = 1; m <= 12; ++m)
        if (const auto& z = zus.miesiace[static_cast<std::size_t>(m - 1)]; z.bezStawek && ubezpieczony(z))
            s.bezStawek.push_back(m);
    for (int m = 1; m <= 12; ++m) {
        const int zaplata = s.miesiacZaplaty(m);
        const ZusWspolnika::Miesiac& z = zus.miesiace[static_cast<std::size_t>(m - 1)];
        if (zaplata > 12 || !ubezpieczony(z)) continue;
        const auto i = static_cast<std::size_t>(zaplata - 1);
        if (!spoleczneWKsiedze) s.spoleczne[i] = spoleczneMiesiaca(z);
        if (!zdrowotneWKsiedze) s.zdrowotne[i] = z.zdrowotna;
        if (!zdrowotneWKsiedze && rok < 2022) s.zdrowotneOdPodatku[i] = zdrowotnaOdPodatku(z);
    }
    // December's contributions of the previous year follow that year's setting, whatever this
    // year's says: paid in January, they come off here with January's own.
    const GrudzienPoprzedni grudzien = grudzienDoZaplatyWStyczniu(o, rok);
    s.grudzienBezStawek = grudzien.bezStawek;
    s.grudzienNieodliczony = grudzien.nieodliczony;
    if (!spoleczneWKsiedze) s.spoleczne[0] = zGroszy(naGrosze(s.spoleczne[0]) + naGrosze(grudzien.spoleczne));
    if (!zdrowotneWKsiedze) s.zdrowotne[0] = zGroszy(naGrosze(s.zdrowotne[0]) + naGrosze(grudzien.zdrowotne));
    if (!zdrowotneWKsiedze && rok < 2022)
        s.zdrowotneOdPodatku[0] = zGroszy(naGrosze(s.zdrowotneOdPodatku[0]) + naGrosze(grudzien.zdrowotneOdPodatku));
    return s;
}

} // namespace jx
