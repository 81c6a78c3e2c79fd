#pragma once
// A partner's own ZUS contributions by the month they are paid in, as the income-tax advance
// and the lump-sum tax take them off: the tax acts deduct the contributions paid in the
// period. The partner's "Składki zapłacone i odliczane" (WSPOLNIK.SKLADKI) says when that is:
// .T. "w tym samym miesiącu" (the contributions of a month are paid in that month), otherwise
// by the 20th (up to 2021 the 10th) of the next month. The setting of the year a month's
// contributions belong to decides when they are paid: December's of the previous year are
// paid in January when the previous year's row of the same person paid in the next month,
// whatever this year's row says, so a change of the setting at the turn of the year neither
// loses them nor takes them twice. They are computed from that row as this year's are from
// this one. The same person is the one row of the previous year with the same PESEL (where
// both rows have one), else the same NIP, else the same surname, first name and birth date,
// else the same surname and first name, whose other keys, where both rows have them, agree too
// (the name is compared whenever both rows have one; the company's own NIP typed in a
// partner's row is no key of the person); a key that fits no such row, or more
// than one (or more than one row of this year), or keys that point to different rows, find no
// one, and the table says that December's were not taken and why. A month without a contribution
// variant and without the health flag is not insured: nothing is paid for it. Contributions
// the row books into the tax book (PKPIR: the social ones, PKPIR_Z: the health one) are among
// its costs already and are left out here.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace jx {

struct SkladkiZaplacone {
    // Paid in each month of the year (index 0 January), zloty: the social contributions
    // (pension, disability, sickness, accident) and the health contribution.
    std::array<double, 12> spoleczne{};
    std::array<double, 12> zdrowotne{};
    // Of the health contributions paid in each month of a year up to 2021, what the income-tax
    // act then in force took off the tax: each contribution up to 7.75 % of its base. Empty
    // from 2022, when the contribution no longer came off the tax.
    std::array<double, 12> zdrowotneOdPodatku{};
    bool wTymSamymMiesiacu = false;
    // The insured months of the year (1 to 12) whose contributions were not computed for
    // want of their rates (WSPLAC).
    std::vector<int> bezStawek;
    // The previous December was insured, paid in January, but its rates are missing.
    bool grudzienBezStawek = false;
    // The same for the months whose health contribution was not computed for a damaged revenue
    // (the lump sum's health base follows the year's revenue), when it is taken off here.
    std::vector<int> bezPrzychodu;
    bool grudzienBezPrzychodu = false;
    // The insured months whose stored contribution table holds a damaged value (its row's,
    // or one outside every row's): their contributions are none, named by the refusal; and
    // the previous December's, when paid in January, the same.
    std::vector<std::pair<int, std::string>> uszkodzone;
    std::string grudzienUszkodzony;
    // The words that the contributions paid in the months up to the month were not computed
    // for a damaged stored value, naming the month and the value; empty when there are none.
    std::string uszkodzoneDo(int miesiac, int rok) const;
    // Why the previous December's contributions were not taken off in January, in a sentence
    // for the user; empty when they were, or when none were due then.
    std::string grudzienNieodliczony;
    // The month (1 to 13: 13 the next January) in which the contributions of month m are paid.
    int miesiacZaplaty(int m) const { return wTymSamymMiesiacu ? m : m + 1; }
    // The months without rates whose contributions are paid in the months up to the month, as
    // the user reads them ("12.2025, 01.2026, 02.2026"); empty when there are none.
    std::string bezStawekDo(int miesiac, int rok) const;
    // The words that the health contributions paid in the months up to the month were not
    // computed, naming the months and the damaged revenue; empty when there are none.
    std::string brakZdrowotnejDo(int miesiac, int rok) const;
};

// For the partner on the current row of the selected work area (WSPOLNIK of the accounting
// year rok): the contribution calculator's table of the row.
SkladkiZaplacone skladkiZaplaconeWspolnika(int rok);

} // namespace jx
