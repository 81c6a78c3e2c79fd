/*
 * Judges number fields by the stored characters of the current row, sliced out by each field's
 * offset and length, without converting them.
 */
#include "PolaLiczbowe.h"

#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <cmath>
#include <cstdio>

namespace jx {

bool tekstLiczby(std::string_view t)
{
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return true;
    // Only outer blanks are dropped: in "- 5" the scan below meets the inner blank and refuses the
    // text.
    t = t.substr(a, t.find_last_not_of(' ') - a + 1);
    std::size_t i = 0;
    if (t[0] == '-' || t[0] == '+') ++i;
    bool cyfra = false, kropka = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            cyfra = true;
        else if (t[i] == '.' && !kropka)
            kropka = true;
        else
            return false;
    }
    // A lone "-" or "." passes the loop without a digit and is refused here, while "5." and ".5"
    // count as numbers.
    return cyfra;
}

std::vector<std::pair<std::string, std::string_view>> polaLiczboweZTekstem()
{
    std::vector<std::pair<std::string, std::string_view>> w;
    ObszarRoboczy& a = biezacyObszar();
    const auto rekord = a.rekord();
    for (const auto& p : a.tabela().pola()) {
        if (p.typ != 'N' && p.typ != 'F') continue;
        // A field reaching past the record's end is skipped, as its view would read outside the
        // row.
        if (p.przesuniecie + static_cast<std::size_t>(p.dlugosc) > rekord.size()) continue;
        const std::string_view t(rekord.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
        if (!tekstLiczby(t)) w.emplace_back(p.nazwa, t);
    }
    return w;
}

bool miesciSieWPolu(const PoleTabeli& pole, double wartosc)
{
    std::string tekst;
    // The formatted text is discarded; only the success of the formatting matters.
    return tekstPolaLiczbowego(pole, wartosc, tekst);
}

} // namespace jx
