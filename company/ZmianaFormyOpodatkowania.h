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
//
// The change is whole once the caller has written the company row with the new form
// (zakoncz). Tables on the SQL server change in one transaction with it; where a table is in
// files a marker (ZnacznikZmiany "ZmianaFormyOpodatkowania") is written before the first row:
// it names every row cleared with its former value, and the next start keeps the change when
// the company row holds the new form, else puts back the values of the rows still cleared.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The same change with the question already answered "Tak" (zapytaj, asked with nothing
    // locked): nothing is asked, and why the change could not be made is kept (odmowy) for the
    // caller to tell once it has let its row go.
    struct Potwierdzona {};
    ZmianaFormyOpodatkowania(bool nowyRyczalt, Potwierdzona,
                             std::chrono::milliseconds czasNaBlokade = kCzasNaBlokade);
    // Without zakoncz the company row's changes not yet written are dropped and the server's
    // part rolled back: the marker left tells the next start to put the cleared rows back.
    ~ZmianaFormyOpodatkowania();
    ZmianaFormyOpodatkowania(const ZmianaFormyOpodatkowania&) = delete;
    ZmianaFormyOpodatkowania& operator=(const ZmianaFormyOpodatkowania&) = delete;

    // The caller has written the company row (with the new form): the change is committed
    // and its marker removed. Nothing when the change was not made.
    void zakoncz();

    // At the start: a change a killed run left is kept or taken back (see above) and the user
    // told; a marker that cannot be acted on is told and left. True when there was a marker.
    static bool dokonczPrzerwana();

    // The question put to the user, from the new form and what the year's tables hold.
    static std::string pytanie(bool nowyRyczalt, bool saDokumenty, bool saKonta);
    // Asks it, to be called with nothing locked; true for "Tak". A table that cannot be read is told.
    static bool zapytaj(bool nowyRyczalt);

    // Why a confirmed change was not made, not yet told; told by powiedzOdmowe.
    const std::vector<std::string>& odmowy() const { return odmowy_; }
    void powiedzOdmowe();

private:
    void wykonaj(bool nowyRyczalt, bool pytac, std::chrono::milliseconds czasNaBlokade);

    struct Stan;
    std::unique_ptr<Stan> stan_; // the change under way, until zakoncz
    std::vector<std::string> odmowy_;
};

} // namespace jx
