// The VAT rates of the member states of the European Union by period, for documents of
// the one-stop-shop (OSS) and import one-stop-shop (IOSS) schemes, which began on
// 1 July 2021: the earliest period therefore serves July 2021 to December 2022.
//
// Sources of the figures, period by period (each column of the table below):
// - every period: European Commission, DG TAXUD, "VAT rates applied in the Member States
//   of the European Union" (situation at 1 January of each year) and the Commission's
//   Taxes in Europe Database (TEDB); the key of two blanks and "PL" are the Polish rates
//   of art. 41 and 146ef of the VAT act of 11 March 2004 (23 %, 8 %, 5 %).
// - 2023: Luxembourg's temporary rates 16 %, 13 %, 7 %, 3 % for 2023 (law of 26 October
//   2022); Estonia 20 %.
// - 2024: Czechia 21 % and 12 % (act 349/2023 Sb., from 1 January 2024); Estonia 22 %
//   (from 1 January 2024); Finland 25.5 % from 1 September 2024 (beside 24 % for the
//   months before); Luxembourg back to 17 %, 14 %, 8 %, 3 %; Malta's 12 % (Legal Notice
//   231 of 2023, from 1 January 2024).
// - 2025, months 1 to 6: Slovakia 23 %, 19 %, 5 % (act 278/2024 Z.z., from 1 January
//   2025); Finland's 14 % rate taking supplies from 10 % (from 1 January 2025).
// - 2025, month 7: Estonia 24 % (from 1 July 2025).
// - 2025, months 8 to 12: Romania 21 % and 11 % (law 141/2025, from 1 August 2025).
// - from 2026: Lithuania's 9 % rate replaced by 12 % (law XV-287, from 1 January 2026);
//   Finland's 14 % rate lowered to 13.5 % (from 1 January 2026).
// - the Azores (XA): 16 %, 9 %, 4 % from 1 July 2021 (Regional Legislative Decree
//   15-A/2021/A and the order of the Secretary of State for Tax Affairs 194/2021-XXII),
//   so in every period the schemes cover.
// - the Greek islands of the reduced regime (XG; art. 26 of the Greek VAT code): the
//   mainland's 24 %, 13 %, 6 % lowered by 30 % to 17 %, 9 %, 4 %.
// Rates in force that the lists leave out (kept so, since a list's order decides which
// register column each rate takes): Cyprus's 3 % before 2025 (in force from 21 July
// 2023), Luxembourg's 14 % up to 2022, Estonia's 5 % up to 2024 and 13 % from 2025; the
// Greek islands' rates are listed only from 2025. Each list names a country's rates with
// the standard rate first as a rule.

#include "vat/StawkiVAT.h"

#include "parties/KodKraju.h"

#include "Tekst.h"

#include <array>
#include <initializer_list>

namespace jx::podstawy {

namespace {

// A percent with at most one decimal: P(25, 5) is 25.5 %.
constexpr Dziesietna P(int calosc, int dziesiate = 0)
{
    return Dziesietna::zMilionowych(calosc * Dziesietna::kSkala + dziesiate * (Dziesietna::kSkala / 10));
}

using Lista = std::vector<Dziesietna>;

// The periods, newest first, in the order the choice tests them.
enum Okres { od2026, r2025m8, r2025m7, r2025, r2024, r2023, do2022, liczbaOkresow };

struct WierszKraju {
    const char* klucz;
    std::array<Lista, liczbaOkresow> stawki; // an empty list: the period has no row for the key
};

const std::vector<WierszKraju>& tabela()
{
    const Lista PLN = {P(23), P(8), P(5)};
    static const std::vector<WierszKraju> t = {
        // key   from 2026 / 2025 m8-12 / 2025 m7 / 2025 m1-6 / 2024 / 2023 / up to 2022
        {"  ", {PLN, PLN, PLN, PLN, PLN, PLN, PLN}},
        {"AT",
         {Lista{P(20), P(13), P(10)},
          {P(20), P(13), P(10)},
          {P(20), P(13), P(10)},
          {P(20), P(13), P(10)},
          {P(20), P(13), P(10)},
          {P(20), P(13), P(10)},
          {P(20), P(13), P(10)}}},
        {"BE",
         {Lista{P(21), P(12), P(6)},
          {P(21), P(12), P(6)},
          {P(21), P(12), P(6)},
          {P(21), P(12), P(6)},
          {P(21), P(12), P(6)},
          {P(21), P(12), P(6)},
          {P(21), P(12), P(6)}}},
        {"BG",
         {Lista{P(20), P(9)},
          {P(20), P(9)},
          {P(20), P(9)},
          {P(20), P(9)},
          {P(20), P(9)},
          {P(20), P(9)},
          {P(20), P(9)}}},
        {"HR",
         {Lista{P(25), P(13), P(5)},
          {P(25), P(13), P(5)},
          {P(25), P(13), P(5)},
          {P(25), P(13), P(5)},
          {P(25), P(13), P(5)},
          {P(25), P(13), P(5)},
          {P(25), P(13), P(5)}}},
        {"CY",
         {Lista{P(19), P(9), P(5), P(3)},
          {P(19), P(9), P(5), P(3)},
          {P(19), P(9), P(5), P(3)},
          {P(19), P(9), P(5), P(3)},
          {P(19), P(9), P(5)},
          {P(19), P(9), P(5)},
          {P(19), P(9), P(5)}}},
        {"CZ",
         {Lista{P(21), P(12)},
          {P(21), P(12)},
          {P(21), P(12)},
          {P(21), P(12)},
          {P(21), P(12)},
          {P(21), P(15), P(10)},
          {P(21), P(15), P(10)}}},
        {"DK", {Lista{P(25)}, {P(25)}, {P(25)}, {P(25)}, {P(25)}, {P(25)}, {P(25)}}},
        {"EE",
         {Lista{P(24), P(9)},
          {P(24), P(9)},
          {P(24), P(9)},
          {P(22), P(9)},
          {P(22), P(9)},
          {P(20), P(9)},
          {P(20), P(9)}}},
        {"FI",
         {Lista{P(25, 5), P(13, 5), P(10)},
          {P(25, 5), P(14), P(10)},
          {P(25, 5), P(14), P(10)},
          {P(25, 5), P(14), P(10)},
          {P(24), P(14), P(10), P(25, 5)},
          {P(24), P(14), P(10)},
          {P(24), P(14), P(10)}}},
        {"FR",
         {Lista{P(20), P(10), P(5, 5), P(2, 1)},
          {P(20), P(10), P(5, 5), P(2, 1)},
          {P(20), P(10), P(5, 5), P(2, 1)},
          {P(20), P(10), P(5, 5), P(2, 1)},
          {P(20), P(10), P(5, 5), P(2, 1)},
          {P(20), P(10), P(5, 5), P(2, 1)},
          {P(20), P(10), P(5, 5), P(2, 1)}}},
        {"EL",
         {Lista{P(24), P(13), P(6)},
          {P(24), P(13), P(6)},
          {P(24), P(13), P(6)},
          {P(24), P(13), P(6)},
          {P(24), P(13), P(6)},
          {P(24), P(13), P(6)},
          {P(24), P(13), P(6)}}},
        {"XG", {Lista{P(17), P(9), P(4)}, {P(17), P(9), P(4)}, {P(17), P(9), P(4)}, {P(17), P(9), P(4)}, {}, {}, {}}},
        {"ES",
         {Lista{P(21), P(10), P(4)},
          {P(21), P(10), P(4)},
          {P(21), P(10), P(4)},
          {P(21), P(10), P(4)},
          {P(21), P(10), P(4)},
          {P(21), P(10), P(4)},
          {P(21), P(10), P(4)}}},
        {"NL",
         {Lista{P(21), P(9)},
          {P(21), P(9)},
          {P(21), P(9)},
          {P(21), P(9)},
          {P(21), P(9)},
          {P(21), P(9)},
          {P(21), P(9)}}},
        {"IE",
         {Lista{P(23), P(13, 5), P(9), P(4, 8)},
          {P(23), P(13, 5), P(9), P(4, 8)},
          {P(23), P(13, 5), P(9), P(4, 8)},
          {P(23), P(13, 5), P(9), P(4, 8)},
          {P(23), P(13, 5), P(9), P(4, 8)},
          {P(23), P(13, 5), P(9), P(4, 8)},
          {P(23), P(13, 5), P(9), P(4, 8)}}},
        {"LT",
         {Lista{P(21), P(12), P(5)},
          {P(21), P(9), P(5)},
          {P(21), P(9), P(5)},
          {P(21), P(9), P(5)},
          {P(21), P(9), P(5)},
          {P(21), P(9), P(5)},
          {P(21), P(9), P(5)}}},
        {"LU",
         {Lista{P(17), P(14), P(8), P(3)},
          {P(17), P(14), P(8), P(3)},
          {P(17), P(14), P(8), P(3)},
          {P(17), P(14), P(8), P(3)},
          {P(17), P(14), P(8), P(3)},
          {P(16), P(13), P(7), P(3)},
          {P(17), P(8), P(3)}}},
        {"LV",
         {Lista{P(21), P(12), P(5)},
          {P(21), P(12), P(5)},
          {P(21), P(12), P(5)},
          {P(21), P(12), P(5)},
          {P(21), P(12), P(5)},
          {P(21), P(12), P(5)},
          {P(21), P(12), P(5)}}},
        {"MT",
         {Lista{P(18), P(12), P(7), P(5)},
          {P(18), P(12), P(7), P(5)},
          {P(18), P(12), P(7), P(5)},
          {P(18), P(12), P(7), P(5)},
          {P(18), P(12), P(7), P(5)},
          {P(18), P(7), P(5)},
          {P(18), P(7), P(5)}}},
        {"DE",
         {Lista{P(19), P(7)},
          {P(19), P(7)},
          {P(19), P(7)},
          {P(19), P(7)},
          {P(19), P(7)},
          {P(19), P(7)},
          {P(19), P(7)}}},
        {"PL", {PLN, PLN, PLN, PLN, PLN, PLN, PLN}},
        {"PT",
         {Lista{P(23), P(13), P(6)},
          {P(23), P(13), P(6)},
          {P(23), P(13), P(6)},
          {P(23), P(13), P(6)},
          {P(23), P(13), P(6)},
          {P(23), P(13), P(6)},
          {P(23), P(13), P(6)}}},
        {"XM",
         {Lista{P(22), P(12), P(5)},
          {P(22), P(12), P(5)},
          {P(22), P(12), P(5)},
          {P(22), P(12), P(5)},
          {P(22), P(12), P(5)},
          {P(22), P(12), P(5)},
          {P(22), P(12), P(5)}}},
        {"XA",
         {Lista{P(16), P(9), P(4)},
          {P(16), P(9), P(4)},
          {P(16), P(9), P(4)},
          {P(16), P(9), P(4)},
          {P(16), P(9), P(4)},
          {P(16), P(9), P(4)},
          {P(16), P(9), P(4)}}},
        {"RO",
         {Lista{P(21), P(11)},
          {P(21), P(11)},
          {P(19), P(9), P(5)},
          {P(19), P(9), P(5)},
          {P(19), P(9), P(5)},
          {P(19), P(9), P(5)},
          {P(19), P(9), P(5)}}},
        {"SK",
         {Lista{P(23), P(19), P(5)},
          {P(23), P(19), P(5)},
          {P(23), P(19), P(5)},
          {P(23), P(19), P(5)},
          {P(20), P(10)},
          {P(20), P(10)},
          {P(20), P(10)}}},
        {"SI",
         {Lista{P(22), P(9, 5), P(5)},
          {P(22), P(9, 5), P(5)},
          {P(22), P(9, 5), P(5)},
          {P(22), P(9, 5), P(5)},
          {P(22), P(9, 5), P(5)},
          {P(22), P(9, 5), P(5)},
          {P(22), P(9, 5), P(5)}}},
        {"SE",
         {Lista{P(25), P(12), P(6)},
          {P(25), P(12), P(6)},
          {P(25), P(12), P(6)},
          {P(25), P(12), P(6)},
          {P(25), P(12), P(6)},
          {P(25), P(12), P(6)},
          {P(25), P(12), P(6)}}},
        {"HU",
         {Lista{P(27), P(18), P(5)},
          {P(27), P(18), P(5)},
          {P(27), P(18), P(5)},
          {P(27), P(18), P(5)},
          {P(27), P(18), P(5)},
          {P(27), P(18), P(5)},
          {P(27), P(18), P(5)}}},
        {"GB", {Lista{}, {}, {}, {}, {}, {}, {P(20), P(5)}}},
        {"IT",
         {Lista{P(22), P(10), P(5), P(4)},
          {P(22), P(10), P(5), P(4)},
          {P(22), P(10), P(5), P(4)},
          {P(22), P(10), P(5), P(4)},
          {P(22), P(10), P(5), P(4)},
          {P(22), P(10), P(5), P(4)},
          {P(22), P(10), P(5), P(4)}}},
        {"XI",
         {Lista{P(20), P(5)},
          {P(20), P(5)},
          {P(20), P(5)},
          {P(20), P(5)},
          {P(20), P(5)},
          {P(20), P(5)},
          {P(20), P(5)}}},
    };
    return t;
}

Okres okres(int rok, int miesiac)
{
    if (rok >= 2026) return od2026;
    if (rok >= 2025 && miesiac >= 8) return r2025m8;
    if (rok >= 2025 && miesiac >= 7) return r2025m7;
    if (rok >= 2025) return r2025;
    if (rok >= 2024) return r2024;
    if (rok >= 2023) return r2023;
    return do2022;
}

std::string klucz(const std::string& kraj)
{
    const std::string t = ALLTRIM(kraj);
    if (t.empty()) return "  ";
    if (LEN(t) == 2) return t;
    return KodKraju::kod(t); // "  " for a name it does not know
}

} // namespace

std::vector<Dziesietna> StawkiVAT::DlaKraju(const std::string& kraj, int rok, int miesiac)
{
    const std::string k = klucz(kraj);
    const Okres o = okres(rok, miesiac);
    for (const auto& w : tabela())
        if (k == w.klucz) return w.stawki[o]; // exact: same length, same letters, same case
    return {};
}

std::vector<Dziesietna> StawkiVAT::DlaKraju(const std::string& kraj, const Data& data)
{
    return DlaKraju(kraj, data.rok(), data.miesiac());
}

} // namespace jx::podstawy
