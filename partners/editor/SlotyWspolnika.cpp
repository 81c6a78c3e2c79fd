/*
 * Describes the fields of the partner form as data and answers which of them exist for a given
 * company and period. Two constant tables, one of single slots and one of month series, are
 * expanded once into a list sorted by slot number, and lookups by number search that list.
 * FaktyFormy::biezace() takes a snapshot of the company, its settings and the accounting period;
 * spelniony() then tests a slot's condition against that snapshot alone, so the same facts give
 * the same set of slots. The facts have to be gathered again after the company or the period
 * changes.
 */
#include "SlotyWspolnika.h"

#include "Firma.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"

#include <algorithm>
#include <cstdio>

namespace jx {

// Without a current company the form flags stay false and the partner count stays 0, so
// jedenWlasciciel() holds. The settings and the period are read separately and do not depend on
// the company being there.
FaktyFormy FaktyFormy::biezace()
{
    FaktyFormy f;
    if (const auto firma = jx::firma()) {
        f.pkpir = firma->pkpir();
        f.ryczalt = firma->ryczalt();
        f.powrotNaPKPiR = firma->powrotNaPKPiR();
        f.kartaPodatkowa = firma->kartaPodatkowa();
        f.ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego = firma->ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego();
        f.iloscWspolnikow = firma->IloscWspolnikow;
        f.iloscOsobFizycznych = firma->IloscOsobFizycznych;
        f.formaPrawna = firma->formaPrawna();
    }
    if (const auto ustawienia = ustawieniaFirmy()) f.pit5P = !ustawienia->pobierz("PIT5P").pusta();
    f.rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    const int miesiac = static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero());
    // A month outside 1 to 12 becomes 1, so 0 or 13 gives January and ksiegaPodatkowa() can ask
    // for the last day of a real month.
    f.miesiac = miesiac >= 1 && miesiac <= 12 ? miesiac : 1;
    return f;
}

bool FaktyFormy::ksiegaPodatkowa() const
{
    // Comparing the last day of the month makes the month of the return count as a whole: with a
    // return on 15 May, May passes (31 May is later) and April does not. The return date is asked
    // for only when the company has returned and does not already keep the book.
    return pkpir ||
           (powrotNaPKPiR && OSTATNIDZIENMIESIACA(rok, miesiac) >= podstawy::FunkcjeKsiegowe::DataPowrotuNaPKPiR());
}

bool FaktyFormy::ryczaltBezKsiegi() const
{
    return !ksiegaPodatkowa() && ryczalt;
}
bool FaktyFormy::stronaPIT5() const
{
    // Unlike ksiegaPodatkowa(), this ignores the date of the return. A lump-sum company returning
    // in May has, while the month is March, the lump-sum fields on the ZUS tab and already the
    // PIT-5 side on the tax tab.
    return pkpir || (ryczalt && powrotNaPKPiR);
}
bool FaktyFormy::stronaRyczaltu() const
{
    return !stronaPIT5() && ryczalt;
}
bool FaktyFormy::wakacjeSkladkowe() const
{
    return rok >= 2024 && (ryczalt || pkpir || kartaPodatkowa);
}

bool spelniony(Warunek warunek, const FaktyFormy& f)
{
    // There is no default label: a condition without a case falls through to the false at the end,
    // and its slots are then never created.
    switch (warunek) {
    case Warunek::Zawsze:
        return true;
    case Warunek::KsiegaPodatkowa:
        return f.ksiegaPodatkowa();
    case Warunek::KsiegaPodatkowaOd2022:
        return f.ksiegaPodatkowa() && f.rok >= 2022;
    case Warunek::ZdrowotneAutomatycznie:
        // Since ryczaltBezKsiegi() is the lump sum without the book, the bracket holds for any
        // company with the book or the lump sum; a tax card alone does not pass.
        return (f.ksiegaPodatkowa() || f.ryczaltBezKsiegi()) && f.rok >= 2022;
    case Warunek::RyczaltBezKsiegi:
        return f.ryczaltBezKsiegi();
    case Warunek::JedenWlasciciel:
        return f.jedenWlasciciel();
    case Warunek::WakacjeSkladkowe:
        return f.wakacjeSkladkowe();
    case Warunek::StronaPIT5:
        return f.stronaPIT5();
    case Warunek::StronaPIT5Bez2022Powrotu:
        // With a returned company excluded, the PIT-5 side can only come from the pkpir flag.
        return f.stronaPIT5() && f.rok == 2022 && !f.powrotNaPKPiR;
    case Warunek::StronaPIT5W2022:
        return f.stronaPIT5() && f.rok == 2022;
    case Warunek::UlgiOd2022:
        return (f.stronaPIT5() || f.stronaRyczaltu()) && f.rok >= 2022;
    case Warunek::StronaPIT5Do2022:
        return f.stronaPIT5() && f.rok <= 2022;
    case Warunek::StrataLatUbieglych:
        // The two sides exclude each other, so a company keeping the book that never returned to
        // it is the PIT-5 case left out here.
        return (f.stronaPIT5() && f.powrotNaPKPiR) || f.stronaRyczaltu();
    case Warunek::LimitNajmu:
        return f.rok >= 2023 &&
               ((f.stronaPIT5() && f.ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego) || f.stronaRyczaltu());
    case Warunek::StronaRyczaltuDo2021:
        return f.stronaRyczaltu() && f.rok <= 2021;
    case Warunek::Do2021:
        return f.rok <= 2021;
    case Warunek::Do2022:
        return f.rok <= 2022;
    }
    return false;
}

namespace {

using W = Warunek;
using K = Kodowanie;

KolumnaSlotu C(const char* nazwa, int dlugosc = 0)
{
    return {nazwa, 'C', dlugosc};
}
KolumnaSlotu N(const char* nazwa, int miejsca = -1)
{
    // The length is passed as 0 only to reach the decimals, which come fourth in KolumnaSlotu.
    // Zero decimals and the default -1 differ: ZAL_UPR asks for whole numbers, PIT5L states
    // nothing.
    return {nazwa, 'N', 0, miejsca};
}
KolumnaSlotu D(const char* nazwa)
{
    return {nazwa, 'D'};
}
KolumnaSlotu L(const char* nazwa)
{
    return {nazwa, 'L'};
}

// A slot of one or more columns.
struct Pojedynczy {
    int slot;
    int zakladka;
    Warunek warunek;
    std::vector<KolumnaSlotu> kolumny;
    // The last three members have defaults, so most table rows stop after the columns. They are
    // filled by position: a row that needs the table or the last flag must also spell out the
    // coding before it.
    Kodowanie kodowanie = K::Wprost;
    Tabela tabela = Tabela::Wspolnik;
    bool falszGdyBrak = false;
};

// Twelve consecutive slots over the months: column przedrostek + "01".."12" + przyrostek.
struct Miesieczny {
    int pierwszy;
    int zakladka;
    Warunek warunek;
    const char* przedrostek;
    const char* przyrostek;
    int miejsca; // decimals: 6 for shares, 2 for amounts
};

// Rows are grouped by tab, not by number; zbudujSloty() sorts them. A slot number must be unique
// across this table, the month series and slot 128, because a lookup returns just one description.
// Two slots may share a column, as 331 and 332 share ZAWIESZONA: one shows whether it is filled,
// the other the months. Numbers may have gaps, such as 2.
const Pojedynczy POJEDYNCZE[] = {
    // Identity and address.
    {1, 1, W::Zawsze, {C("URZADSKARB")}},
    {3, 1, W::Zawsze, {C("NAZWISKO", 30)}},
    {4, 1, W::Zawsze, {C("IMIE", 30)}},
    {5, 1, W::Zawsze, {D("DATAURODZE")}},
    {6, 1, W::Zawsze, {C("NIP"), C("NIP_KOD")}, K::NumerZKodemKraju},
    {7, 1, W::Zawsze, {C("KRAJ")}},
    {8, 1, W::Zawsze, {C("WOJEWODZTW")}},
    {9, 1, W::Zawsze, {C("POWIAT", 30)}},
    {10, 1, W::Zawsze, {C("GMINA", 30)}},
    {11, 1, W::Zawsze, {C("ULICA", 50)}},
    {12, 1, W::Zawsze, {C("NRDOMU", 7)}},
    {13, 1, W::Zawsze, {C("NRLOKALU", 7)}},
    {14, 1, W::Zawsze, {C("MIEJSCOWOS", 30)}},
    {15, 1, W::Zawsze, {C("KOD")}},
    {16, 1, W::Zawsze, {C("POCZTA", 30)}},
    {17, 1, W::Zawsze, {C("MIKRO_R")}, K::KontoZNipem},
    {125, 1, W::Zawsze, {C("BANK", 50)}},
    {126, 1, W::Zawsze, {C("KONTO", 52)}, K::BezKoncowychSpacji},
    {127, 1, W::Zawsze, {C("PESEL", 11)}},
    {160, 1, W::Zawsze, {C("DOWOD", 9)}},
    // ZUS and health insurance.
    {157, 3, W::Zawsze, {C("KOD_T_UB", 6)}},
    {338, 3, W::Zawsze, {C("WSP_PESEL")}},
    {159, 3, W::Zawsze, {C("NRS")}, K::KontoZNipem},
    {162, 3, W::KsiegaPodatkowa, {L("PKPIR")}, K::Wprost, Tabela::Wspolnik, true},
    {176, 3, W::KsiegaPodatkowa, {L("FP_PIT")}, K::Zanegowane},
    {312,
     3,
     W::KsiegaPodatkowaOd2022,
     {L("PKPIR_Z"), L("ZDRO_PIT")},
     K::WyborSkladekZdrowotnych,
     Tabela::Wspolnik,
     true},
    {314, 3, W::ZdrowotneAutomatycznie, {}, K::NieZapisywany, Tabela::Brak},
    {308, 3, W::RyczaltBezKsiegi, {L("DRA_NPPZR")}},
    {309, 3, W::RyczaltBezKsiegi, {N("DRA_PPR", 2)}},
    {163, 3, W::Zawsze, {L("SKLADKI")}},
    {158, 3, W::JedenWlasciciel, {D("DATA_R_DZ")}, K::Wprost, Tabela::Firma},
    {331, 3, W::JedenWlasciciel, {C("ZAWIESZONA", 12)}, K::ZaznaczonyGdyNiePusty, Tabela::Firma},
    {332, 3, W::JedenWlasciciel, {C("ZAWIESZONA", 12)}, K::MiesiaceTN, Tabela::Firma},
    {333, 3, W::WakacjeSkladkowe, {C("WAKACJEZUS", 12)}, K::ZaznaczonyGdyNiePusty},
    {334, 3, W::WakacjeSkladkowe, {C("WAKACJEZUS", 12)}, K::MiesiaceTSpacja},
    {335, 3, W::WakacjeSkladkowe, {C("WAKACJE_CH", 12)}, K::WyborJednegoMiesiaca},
    // Income tax.
    {88, 4, W::StronaPIT5, {N("PIT5L")}},
    {161, 4, W::StronaPIT5, {N("POD_OKRES")}, K::PozycjaMinusJeden},
    {336, 4, W::StronaPIT5, {N("ZAL_UPR", 0)}, K::ZaznaczonyGdyNiePusty},
    {337, 4, W::StronaPIT5, {N("ZAL_UPR", 0)}, K::KwotaZaznaczenia},
    {313, 4, W::StronaPIT5Bez2022Powrotu, {L("PNS2022")}},
    {174, 4, W::StronaPIT5, {L("ULGA")}, K::Zanegowane},
    {87, 4, W::StronaPIT5W2022, {L("N_ULGA_KS")}, K::Zanegowane},
    {315, 4, W::UlgiOd2022, {L("ULGA_POW")}},
    {307, 4, W::UlgiOd2022, {L("ULGA_R4P")}},
    {306, 4, W::UlgiOd2022, {L("ULGA_PEME")}},
    {175, 4, W::StronaPIT5, {L("INWENT12")}},
    {156, 4, W::StronaPIT5Do2022, {L("POD_LIN")}, K::Wprost, Tabela::Wspolnik, true},
    {311, 4, W::StrataLatUbieglych, {N("STRATA_LU", 2)}},
    {316, 4, W::LimitNajmu, {N("LIMIT_N")}},
    {339, 4, W::LimitNajmu, {L("BEZ_2_LIM")}, K::Zanegowane},
    {164, 4, W::StronaRyczaltuDo2021, {L("EP_MIES")}},
    // Other business activities: identification and form of taxation.
    {238, 5, W::Zawsze, {C("D1NIP")}},
    {239, 5, W::Zawsze, {C("D1REGON")}},
    {329, 5, W::Zawsze, {C("D1FORMA")}, K::FormaInnejDzialalnosci},
    {240, 5, W::Zawsze, {C("D1NAZWA", 200)}},
    {241, 5, W::Zawsze, {C("D1MIEJSCE", 60)}},
    {302, 5, W::Zawsze, {C("D2NIP")}},
    {303, 5, W::Zawsze, {C("D2REGON")}},
    {330, 5, W::Zawsze, {C("D2FORMA")}, K::FormaInnejDzialalnosci},
    {304, 5, W::Zawsze, {C("D2NAZWA", 200)}},
    {305, 5, W::Zawsze, {C("D2MIEJSCE", 60)}},
    // Rental: the block settled in the personal return, then the rental register.
    {310, 6, W::Do2022, {L("NAPRYW")}},
    {152, 6, W::Do2022, {C("NANIP", 60)}},
    {153, 6, W::Do2022, {C("NAMIEJSCE", 60)}},
    {154, 6, W::Zawsze, {C("NANIPE", 60)}},
    {155, 6, W::Zawsze, {C("NAMIEJSCEE", 60)}},
    // ZUS payer data.
    {165, 7, W::Zawsze, {C("Z_NAZWASKR", 31)}},
    {166, 7, W::Zawsze, {C("Z_NIP", 15)}},
    {167, 7, W::Zawsze, {C("Z_REGON", 14)}},
    {168, 7, W::Zawsze, {C("Z_PESEL", 11)}},
    {169, 7, W::Zawsze, {N("Z_RDOK")}, K::PozycjaMinusJeden},
    {170, 7, W::Zawsze, {C("Z_DOKUMENT", 9)}},
    {171, 7, W::Zawsze, {C("Z_NAZWISKO", 31)}},
    {172, 7, W::Zawsze, {C("Z_IMIE", 22)}},
    {173, 7, W::Zawsze, {D("Z_DATAUR")}},
};

// Each row claims twelve numbers from its first one, so a new row needs that whole range free: 317
// takes 317 to 328, and 329 is already a single slot. The suffix keeps two series with one prefix
// apart: NAUDZ01 and NAUDZ01E.
const Miesieczny MIESIECZNE[] = {
    {41, 4, W::StronaPIT5, "C19", "", 2}, {317, 4, W::StronaPIT5, "C20", "", 2}, {178, 5, W::Zawsze, "D1UDZ", "", 6},
    {190, 5, W::Zawsze, "D1PRZ", "", 2},  {202, 5, W::Zawsze, "D1KOS", "", 2},   {214, 5, W::Do2021, "D1ZUS", "", 2},
    {226, 5, W::Do2021, "D1ZD", "", 2},   {242, 5, W::Zawsze, "D2UDZ", "", 6},   {254, 5, W::Zawsze, "D2PRZ", "", 2},
    {266, 5, W::Zawsze, "D2KOS", "", 2},  {278, 5, W::Do2021, "D2ZUS", "", 2},   {290, 5, W::Do2021, "D2ZD", "", 2},
    {89, 6, W::Do2022, "NAUDZ", "", 6},   {101, 6, W::Do2022, "NAPRZ", "", 2},   {113, 6, W::Do2022, "NAKOS", "", 2},
    {140, 6, W::Zawsze, "NAUDZ", "E", 6},
};

std::string nazwaMiesieczna(const char* przedrostek, int miesiac, const char* przyrostek)
{
    // Room for two digits and the terminator, which is enough for the months 1 to 12 that the
    // callers pass.
    char numer[3];
    std::snprintf(numer, sizeof numer, "%02d", miesiac);
    return std::string(przedrostek) + numer + przyrostek;
}

// Merges both tables and the share field into one list of descriptions, ordered by slot.
std::vector<OpisSlotu> zbudujSloty()
{
    std::vector<OpisSlotu> sloty;
    // OpisSlotu has the table before the columns while Pojedynczy has it after the coding, so the
    // members are passed in a different order here.
    for (const Pojedynczy& p : POJEDYNCZE)
        sloty.push_back({p.slot, p.zakladka, p.warunek, p.tabela, p.kolumny, p.kodowanie, p.falszGdyBrak});
    // The month moves both the number and the column name: for the row starting at 41, March gives
    // slot 41 + 3 - 1 = 43 and column C1903. Coding and the last flag keep their defaults, so
    // these slots are stored directly.
    for (const Miesieczny& m : MIESIECZNE)
        for (int miesiac = 1; miesiac <= 12; ++miesiac)
            sloty.push_back({m.pierwszy + miesiac - 1,
                             m.zakladka,
                             m.warunek,
                             Tabela::Wspolnik,
                             {{nazwaMiesieczna(m.przedrostek, miesiac, m.przyrostek), 'N', 0, m.miejsca}}});
    // The share field: the first-day shares and the in-month changes of every month.
    OpisSlotu udzial{128, 2, W::Zawsze, Tabela::Wspolnik, {}, K::PoleUdzialu};
    // The twelve UDZIAL columns come first and the twelve ZMIANA columns after them, so March is
    // at positions 2 and 14 of the list.
    for (int miesiac = 1; miesiac <= 12; ++miesiac)
        udzial.kolumny.push_back({nazwaMiesieczna("UDZIAL", miesiac, ""), 'N'});
    for (int miesiac = 1; miesiac <= 12; ++miesiac)
        udzial.kolumny.push_back({nazwaMiesieczna("ZMIANA", miesiac, ""), 'C'});
    sloty.push_back(std::move(udzial));
    // opisSlotu() searches by halving and istniejaceSloty() promises slot order; both rest on this
    // sort.
    std::sort(sloty.begin(), sloty.end(), [](const OpisSlotu& a, const OpisSlotu& b) { return a.slot < b.slot; });
    return sloty;
}

} // namespace

const std::vector<OpisSlotu>& slotyWspolnika()
{
    // Built on the first call and unchanged afterwards, so references to the list and pointers
    // into it stay valid until the program ends.
    static const std::vector<OpisSlotu> sloty = zbudujSloty();
    return sloty;
}

const OpisSlotu* opisSlotu(int slot)
{
    const auto& sloty = slotyWspolnika();
    const auto it =
        std::lower_bound(sloty.begin(), sloty.end(), slot, [](const OpisSlotu& o, int n) { return o.slot < n; });
    // The search stops at the first slot not below the one asked for, hence the equality test:
    // asking for 2 lands on 3 and gives nullptr, and asking for 340 reaches the end.
    return it != sloty.end() && it->slot == slot ? &*it : nullptr;
}

bool slotIstnieje(int slot, const FaktyFormy& fakty)
{
    const OpisSlotu* opis = opisSlotu(slot);
    // The null test has to come first, as a number in a gap has no condition to read.
    return opis != nullptr && spelniony(opis->warunek, fakty);
}

bool slotZablokowany(int slot, const FaktyFormy& fakty)
{
    // A slot in the range that the form does not create is not reported as locked.
    return slot >= 178 && slot <= 305 && fakty.inneDzialalnosciZablokowane() && slotIstnieje(slot, fakty);
}

std::vector<int> istniejaceSloty(const FaktyFormy& fakty)
{
    std::vector<int> wynik;
    // Walking the sorted table gives the numbers in ascending order without sorting the result.
    for (const OpisSlotu& o : slotyWspolnika())
        if (spelniony(o.warunek, fakty)) wynik.push_back(o.slot);
    return wynik;
}

const std::vector<KolumnaFirmy>& kolumnyFirmy()
{
    static const std::vector<KolumnaFirmy> kolumny = [] {
        std::vector<KolumnaFirmy> k = {
            {"DATA_R_DZ", {158}, "data rozpoczęcia działalności; zapisywana z powrotem po zmianie"},
            {"ZAWIESZONA", {331, 332}, "miesiące zawieszenia; zapisywane z powrotem po zmianie"},
            {"URZADSKARB", {1}, "urząd skarbowy nowego wiersza; zmieniony urząd może wrócić do firmy"},
            {"NIP", {6}, "NIP nowego wiersza, póki firma nie ma wspólników"},
            {"NIP_KOD", {6}, "kod kraju NIP-u nowego wiersza"},
        };
        // The address of a new row when the register found no person: slots 7 to 16.
        const char* adres[] = {"KRAJ",   "WOJEWODZTW", "POWIAT",     "GMINA", "ULICA",
                               "NRDOMU", "NRLOKALU",   "MIEJSCOWOS", "KOD",   "POCZTA"};
        // The position in adres gives the slot, from KRAJ at 7 + 0 to POCZTA at 7 + 9 = 16, so the
        // names must keep the order those slots have in POJEDYNCZE.
        for (int i = 0; i < 10; ++i)
            k.push_back({adres[i], {7 + i}, "adres nowego wiersza bez osoby w rejestrze"});
        return k;
    }();
    return kolumny;
}

std::string tytulZakladkiPodatku(const FaktyFormy& f)
{
    // This test precedes the pkpir one, so a returned lump-sum company keeps the combined caption
    // even if both flags are set. The first two cases together match stronaPIT5(), the third
    // stronaRyczaltu().
    if (f.ryczalt && f.powrotNaPKPiR) return "Podatek ryczałtowy/PIT-5";
    if (f.pkpir) return "PIT-5/PIT-5L";
    if (f.ryczalt) return "Podatek ryczałtowy";
    return "Karta podatkowa/brak formy opodatkowania";
}

} // namespace jx
