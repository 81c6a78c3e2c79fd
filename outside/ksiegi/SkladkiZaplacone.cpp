#include "SkladkiZaplacone.h"

#include "Firma.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "RokZapytan.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZusWspolnika.h"
#include "years/KluczeOsoby.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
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
// not of 11 characters counts as none), with the birth date. The company's own NIP typed in a
// partner's row says nothing of the person and counts as none.
struct Osoba {
    std::uint32_t rekord = 0;
    std::string pesel, nip, nazwa;
    std::string podpis;            // surname and first name as written, for the messages
    Data zapisana;                 // the stored birth date
    Data urodzenie;                // stored, else the PESEL's
    bool urodzenieZPeselem = true; // false: the stored date is not the one the row's PESEL holds
};

bool maKolumnyOsoby(const ObszarRoboczy& o)
{
    return o.maPole("PESEL") && o.maPole("NIP") && o.maPole("NAZWISKO") && o.maPole("IMIE");
}

std::string nipFirmyWsrodOsob()
{
    const auto f = firma();
    return f ? podstawy::kluczNipOsoby(f->pole("NIP").jakoTekst()) : std::string();
}

// Every person of the selected area's table; the area stands on its row again afterwards.
std::vector<Osoba> osoby(ObszarRoboczy& o)
{
    std::vector<Osoba> lista;
    const std::string firmy = nipFirmyWsrodOsob();
    const std::uint32_t wiersz = o.numerRekordu();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (o.usuniety()) continue;
        // Every key in its normal form. A number with a wrong check digit stays a key: as a
        // typo it may still deny a row that is another person's.
        const podstawy::Wspolnik::Identyfikator id = podstawy::Wspolnik::IdentyfikatorWspolnika();
        Osoba s{o.numerRekordu(), LEN(id[1]) == 11 ? id[1] : std::string(), id[0], ALLTRIM(id[2]), {}, {}, {}, true};
        s.podpis = ALLTRIM(ALLTRIM(o.pole("NAZWISKO").jakoTekst()) + " " + ALLTRIM(o.pole("IMIE").jakoTekst()));
        if (!firmy.empty() && s.nip == firmy) s.nip.clear();
        const Data zPeselu = s.pesel.empty() ? Data() : podstawy::PESEL::data(s.pesel);
        if (o.maPole("DATAURODZE") && o.pole("DATAURODZE").jestData()) s.zapisana = o.pole("DATAURODZE").data();
        s.urodzenie = s.zapisana.pusta() ? zPeselu : s.zapisana;
        s.urodzenieZPeselem = zPeselu.pusta() || s.urodzenie == zPeselu;
        lista.push_back(std::move(s));
    }
    o.idzDo(wiersz);
    return lista;
}

// The keys tried one after another; an empty key finds no one and denies nothing. The name is
// a key of its own as well, so that two rows of plainly different names are never one person
// whatever number they share.
struct Klucz {
    const char* opis;  // as the user reads it after "ma" ("ten sam numer PESEL")
    const char* przez; // after "z" ("tym samym numerem PESEL")
    const char* inny;  // after "ma" when the rows differ in it ("inny numer PESEL")
    std::string (*wartosc)(const Osoba&);
};
std::string tekstDaty(const Data& d)
{
    return d.pusta() ? std::string() : std::to_string(d.rok() * 10000 + d.miesiac() * 100 + d.dzien());
}

std::string dataUrodzenia(const Osoba& o)
{
    return tekstDaty(o.urodzenie);
}

constexpr std::array<Klucz, 5> KLUCZE = {{
    {"ten sam numer PESEL", "tym samym numerem PESEL", "inny numer PESEL", [](const Osoba& o) { return o.pesel; }},
    {"ten sam numer NIP", "tym samym numerem NIP", "inny numer NIP", [](const Osoba& o) { return o.nip; }},
    {"te same nazwisko, imię i data urodzenia", "tymi samymi nazwiskiem, imieniem i datą urodzenia",
     "inne nazwisko, imię lub datę urodzenia",
     [](const Osoba& o) {
         return o.nazwa.empty() || o.zapisana.pusta() ? std::string() : o.nazwa + "|" + tekstDaty(o.zapisana);
     }},
    {"te same nazwisko i imię", "tymi samymi nazwiskiem i imieniem", "inne nazwisko lub imię",
     [](const Osoba& o) { return o.nazwa; }},
    // Never finds a row by itself (the search stops before it), only denies: the stored date,
    // else the PESEL's, so that a PESEL's birth date counts as filled.
    {"tę samą datę urodzenia", "tą samą datą urodzenia", "inną datę urodzenia", dataUrodzenia},
}};
constexpr std::size_t KLUCZE_SZUKANIA = KLUCZE.size() - 1;
constexpr std::size_t KLUCZ_NAZWY = 3; // surname and first name alone

// The first key filled on both rows in which they differ; KLUCZE.size() when every key filled on
// both agrees. Only such rows can be one person: a PESEL shared by a row of another NIP or
// another name and birth date proves nothing.
std::size_t niezgodnyKlucz(const Osoba& a, const Osoba& b)
{
    for (std::size_t k = 0; k < KLUCZE.size(); ++k) {
        const std::string x = KLUCZE[k].wartosc(a), y = KLUCZE[k].wartosc(b);
        if (!x.empty() && !y.empty() && x != y) return k;
    }
    return KLUCZE.size();
}

bool zgodne(const Osoba& a, const Osoba& b)
{
    return niezgodnyKlucz(a, b) == KLUCZE.size();
}

// The first key filled on both rows in which they agree; KLUCZE.size() when none.
std::size_t wspolnyKlucz(const Osoba& a, const Osoba& b)
{
    for (std::size_t k = 0; k < KLUCZE_SZUKANIA; ++k) {
        const std::string x = KLUCZE[k].wartosc(a);
        if (!x.empty() && x == KLUCZE[k].wartosc(b)) return k;
    }
    return KLUCZE.size();
}

// The row as the user finds it in the partners' list of its year.
std::string opisWiersza(const Osoba& o, int rok)
{
    return "wiersz " + std::to_string(o.rekord) + " roku " + std::to_string(rok) +
           (o.podpis.empty() ? std::string(" (bez nazwiska)") : " (" + o.podpis + ")");
}

constexpr const char* NIE_ZNALEZIONO_WSPOLNIKA = "nie znaleziono tego wspólnika po numerze PESEL, NIP ani po nazwisku i imieniu";

// The previous year's row of the person on row `ten` of this year: the one row that a key of the
// person finds and whose other keys, where both rows have them, agree too. A key that fits several
// such rows (or several rows of this year) ends the search there, as it cannot tell whose row is
// whose; rows paired by an earlier key are nobody else's (a person found by PESEL is not found
// again by NIP for another). The person's row is not told when another row that no one else has
// fits a key of the person as well: the keys point to different rows.
std::variant<std::uint32_t, std::string> tenSamWRoku(const std::vector<Osoba>& teraz, std::uint32_t ten,
                                                     const std::vector<Osoba>& wtedy, int rok)
{
    const auto obaWiersze = [&](const Osoba& tu, const Osoba& tam) {
        return " (" + opisWiersza(tu, rok) + ", " + opisWiersza(tam, rok - 1) + ")";
    };
    std::vector<bool> wolnyTeraz(teraz.size(), true), wolnyWtedy(wtedy.size(), true);
    std::size_t osoba = teraz.size();
    for (std::size_t i = 0; i < teraz.size(); ++i)
        if (teraz[i].rekord == ten) osoba = i;
    std::optional<std::pair<std::size_t, std::size_t>> znaleziony; // the row of last year and its key
    // For each row of last year, the first key it lends nothing by (KLUCZE.size(): none).
    std::vector<std::size_t> zablokowanyOd(wtedy.size(), KLUCZE.size());
    for (std::size_t k = 0; k < KLUCZE_SZUKANIA; ++k) {
        const Klucz& klucz = KLUCZE[k];
        // A row that a key finds and this key denies stands in the way of this key's other
        // matches, on both sides, unless its birth date says it is another person: the son
        // whose PESEL finds last year's row of another spelling is not then found by his name
        // in his father's row (nor is that row found by its name for anyone else).
        const auto wDrodze = [&](const Osoba& a, const Osoba& b) {
            const std::string x = klucz.wartosc(a), y = klucz.wartosc(b);
            const std::string da = dataUrodzenia(a), db = dataUrodzenia(b);
            return !x.empty() && !y.empty() && x != y && wspolnyKlucz(a, b) != KLUCZE.size() &&
                   (da.empty() || db.empty() || da == db);
        };
        // Two rows that a stronger key found and another key denies are one person mistyped or two
        // persons: neither lends its money to anyone by this weaker key, in either year (the son
        // whose corrected NIP denies his own row of last year never takes his father's row by the
        // name, nor the father the son's).
        // Rows of another name and another birth date are two persons whatever number they share.
        const auto zaprzeczony = [&](const Osoba& a, const Osoba& b) {
            const std::string na = KLUCZE[KLUCZ_NAZWY].wartosc(a), nb = KLUCZE[KLUCZ_NAZWY].wartosc(b);
            const std::string da = dataUrodzenia(a), db = dataUrodzenia(b);
            const bool innaOsoba = !na.empty() && !nb.empty() && na != nb && !da.empty() && !db.empty() && da != db;
            return !innaOsoba && wspolnyKlucz(a, b) < k && niezgodnyKlucz(a, b) != KLUCZE.size();
        };
        std::vector<bool> zablokowanyTeraz(teraz.size(), false), zablokowanyWtedy(wtedy.size(), false);
        for (std::size_t i = 0; i < teraz.size(); ++i)
            for (std::size_t j = 0; j < wtedy.size(); ++j)
                if (wolnyTeraz[i] && wolnyWtedy[j] &&
                    (wDrodze(teraz[i], wtedy[j]) || zaprzeczony(teraz[i], wtedy[j]))) {
                    zablokowanyTeraz[i] = zablokowanyWtedy[j] = true;
                    if (zaprzeczony(teraz[i], wtedy[j])) zablokowanyOd[j] = std::min(zablokowanyOd[j], k);
                }
        std::vector<std::pair<std::size_t, std::size_t>> pary;
        for (std::size_t i = 0; i < teraz.size(); ++i) {
            const std::string wartosc = klucz.wartosc(teraz[i]);
            if (!wolnyTeraz[i] || wartosc.empty() || zablokowanyTeraz[i]) continue;
            std::vector<std::size_t> tam;
            for (std::size_t j = 0; j < wtedy.size(); ++j)
                if (wolnyWtedy[j] && !zablokowanyWtedy[j] && klucz.wartosc(wtedy[j]) == wartosc &&
                    zgodne(teraz[i], wtedy[j]))
                    tam.push_back(j);
            std::size_t tu = 0;
            for (std::size_t n = 0; n < teraz.size(); ++n)
                if (wolnyTeraz[n] && !zablokowanyTeraz[n] && klucz.wartosc(teraz[n]) == wartosc &&
                    (tam.size() != 1 || zgodne(teraz[n], wtedy[tam.front()])))
                    ++tu;
            if (tam.size() == 1 && tu == 1)
                pary.emplace_back(i, tam.front());
            else if (!tam.empty() && i == osoba)
                return std::string("więcej niż jeden wiersz wspólnika ma ") + klucz.opis +
                       ", więc nie wiadomo, czyje to składki";
        }
        for (const auto& [i, j] : pary) {
            if (i == osoba) znaleziony = std::pair{j, k};
            wolnyTeraz[i] = wolnyWtedy[j] = false;
        }
    }
    if (osoba == teraz.size())
        return std::string(NIE_ZNALEZIONO_WSPOLNIKA);
    const Osoba& o = teraz[osoba];
    if (znaleziony) {
        const auto [j, k] = *znaleziony;
        if (!o.urodzenieZPeselem)
            return std::string("data urodzenia wiersza wspólnika nie zgadza się z jego numerem PESEL, więc nie "
                               "wiadomo, czy to ta sama osoba");
        if (!wtedy[j].urodzenieZPeselem)
            return std::string("data urodzenia wiersza wspólnika z ") + KLUCZE[k].przez +
                   " w poprzednim roku nie zgadza się z jego numerem PESEL, więc nie wiadomo, czy to ta sama osoba" +
                   obaWiersze(o, wtedy[j]);
        for (std::size_t n = 0; n < wtedy.size(); ++n) {
            if (n == j || !wolnyWtedy[n] || !zgodne(o, wtedy[n])) continue;
            const std::size_t inny = wspolnyKlucz(o, wtedy[n]);
            // (a row another key of someone denies lends nothing by a weaker key)
            if (inny == KLUCZE.size() || inny >= zablokowanyOd[n]) continue;
            return std::string("jeden wiersz wspólnika ma ") + KLUCZE[k].opis + ", a inny " + KLUCZE[inny].opis +
                   ", więc nie wiadomo, czyje to składki (" + opisWiersza(wtedy[j], rok - 1) + ", " +
                   opisWiersza(wtedy[n], rok - 1) + ")";
        }
        return wtedy[j].rekord;
    }
    // A row that a key finds but another key of it denies: said, as the user may have typed a
    // number wrong on either row; both rows named.
    for (const Osoba& w : wtedy) {
        const std::size_t wspolny = wspolnyKlucz(o, w);
        const std::size_t rozny = niezgodnyKlucz(o, w);
        if (wspolny != KLUCZE.size() && rozny != KLUCZE.size())
            return std::string("wiersz wspólnika z ") + KLUCZE[wspolny].przez + " ma " + KLUCZE[rozny].inny +
                   ", więc nie wiadomo, czy to ta sama osoba" + obaWiersze(o, w);
    }
    return std::string(NIE_ZNALEZIONO_WSPOLNIKA);
}

// December of the previous year as the row of the same person in that year's data gives it
// (computed as this year's months are), when that row paid it in the next month.
struct GrudzienPoprzedni {
    double spoleczne = 0, zdrowotne = 0, zdrowotneOdPodatku = 0;
    bool bezStawek = false;
    bool bezPrzychodu = false;
    std::string uszkodzony;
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
    const auto wiersz = tenSamWRoku(teraz, ten, wtedy, rok);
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
    // A damaged value of the stored December gives no contribution of it.
    g.uszkodzony = z.odmowaMiesiaca(12);
    if (!g.uszkodzony.empty()) return g;
    g.bezStawek = grudzien.bezStawek;
    g.bezPrzychodu = grudzien.bezPrzychodu;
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

std::string SkladkiZaplacone::brakZdrowotnejDo(int miesiac, int rok) const
{
    std::string tekst;
    if (grudzienBezPrzychodu && miesiac >= 1)
        tekst = ZusWspolnika::komunikatBrakuZdrowotnej("12." + std::to_string(rok - 1), rok - 1);
    std::string lista;
    for (int m : bezPrzychodu)
        if (miesiacZaplaty(m) <= miesiac)
            lista += (lista.empty() ? "" : ", ") + std::string(m < 10 ? "0" : "") + std::to_string(m) + "." +
                     std::to_string(rok);
    if (!lista.empty()) tekst += (tekst.empty() ? "" : " ") + ZusWspolnika::komunikatBrakuZdrowotnej(lista, rok);
    return tekst;
}

std::string SkladkiZaplacone::uszkodzoneDo(int miesiac, int rok) const
{
    auto zdanie = [](const std::string& okres, const std::string& odmowa) {
        return "Składek za miesiąc " + okres + " nie obliczono, bo tabela ZUS wspólnika zawiera uszkodzoną wartość: " +
               (odmowa.ends_with('.') ? odmowa.substr(0, odmowa.size() - 1) : odmowa) +
               ". Popraw ją w danych wspólnika (Kartoteki i ustawienia → Firma → Wspólnicy, zakładka \"ZUS i "
               "ubezpieczenie zdrowotne\").";
    };
    std::string tekst;
    if (!grudzienUszkodzony.empty() && miesiac >= 1)
        tekst = zdanie("12." + std::to_string(rok - 1), grudzienUszkodzony);
    for (const auto& [m, odmowa] : uszkodzone)
        if (miesiacZaplaty(m) <= miesiac)
            tekst += (tekst.empty() ? "" : " ") +
                     zdanie(std::string(m < 10 ? "0" : "") + std::to_string(m) + "." + std::to_string(rok), odmowa);
    return tekst;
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
        if (const auto& z = zus.miesiace[static_cast<std::size_t>(m - 1)]; !zus.odmowaMiesiaca(m).empty())
            s.uszkodzone.emplace_back(m, zus.odmowaMiesiaca(m));
        else if (z.bezStawek && ubezpieczony(z))
            s.bezStawek.push_back(m);
        else if (z.bezPrzychodu && ubezpieczony(z) && !zdrowotneWKsiedze)
            s.bezPrzychodu.push_back(m);
    for (int m = 1; m <= 12; ++m) {
        const int zaplata = s.miesiacZaplaty(m);
        const ZusWspolnika::Miesiac& z = zus.miesiace[static_cast<std::size_t>(m - 1)];
        if (zaplata > 12 || !ubezpieczony(z) || !zus.odmowaMiesiaca(m).empty()) continue;
        const auto i = static_cast<std::size_t>(zaplata - 1);
        if (!spoleczneWKsiedze) s.spoleczne[i] = spoleczneMiesiaca(z);
        if (!zdrowotneWKsiedze) s.zdrowotne[i] = z.zdrowotna;
        if (!zdrowotneWKsiedze && rok < 2022) s.zdrowotneOdPodatku[i] = zdrowotnaOdPodatku(z);
    }
    // December's contributions of the previous year follow that year's setting, whatever this
    // year's says: paid in January, they come off here with January's own.
    const GrudzienPoprzedni grudzien = grudzienDoZaplatyWStyczniu(o, rok);
    s.grudzienBezStawek = grudzien.bezStawek;
    s.grudzienUszkodzony = grudzien.uszkodzony;
    s.grudzienBezPrzychodu = grudzien.bezPrzychodu && !zdrowotneWKsiedze;
    s.grudzienNieodliczony = grudzien.nieodliczony;
    if (!spoleczneWKsiedze) s.spoleczne[0] = zGroszy(naGrosze(s.spoleczne[0]) + naGrosze(grudzien.spoleczne));
    if (!zdrowotneWKsiedze) s.zdrowotne[0] = zGroszy(naGrosze(s.zdrowotne[0]) + naGrosze(grudzien.zdrowotne));
    if (!zdrowotneWKsiedze && rok < 2022)
        s.zdrowotneOdPodatku[0] = zGroszy(naGrosze(s.zdrowotneOdPodatku[0]) + naGrosze(grudzien.zdrowotneOdPodatku));
    return s;
}

} // namespace jx
