#pragma once
// The switch between the tax book and the lump-sum revenue register during an accounting
// year: tells the user what the switch loses, asks, and on a yes clears the book column
// KSIEGA of the year's documents (DZIENNIK, WPISY) and booking accounts (KONTA, KONTAK2)
// and stores the new form in the caller's FIRMA row.
//
// All the table locks are taken before anything is written: when one is refused the user
// is told and nothing changes, so the documents never lose their columns while the form
// of taxation stays as it was. Only the rows of the current accounting year are touched,
// also in a table that holds several years.

#include <chrono>
#include <string>

namespace jx {

class ZmianaFormyOpodatkowania {
public:
    // How long a table lock held by another workstation is waited for before giving up.
    static constexpr std::chrono::milliseconds kCzasNaBlokade{3000};

    // The whole change, run at creation. Precondition: the current work area is FIRMA on
    // the year's row and the caller holds that row's record lock (the runtime error
    // otherwise, before anything is read or written). The current work area is the same
    // after the call, whatever the answer.
    explicit ZmianaFormyOpodatkowania(bool nowyRyczalt, std::chrono::milliseconds czasNaBlokade = kCzasNaBlokade);

    // The question put to the user, from the new form and what the year's tables hold.
    static std::string pytanie(bool nowyRyczalt, bool saDokumenty, bool saKonta);
};

} // namespace jx
