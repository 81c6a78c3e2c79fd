#pragma once
// Settlements (FunkcjeRozliczenia): what a document is worth for settlement, how much of it
// has been paid, what is still due and whether it is settled, for the current row of the
// caller's work area (an accounting row of DZIENNIK or WPISY, a warehouse header of OBROTYD,
// or any row with KWOTA or BRUTTO), for a whole accounting document named by its key, and
// across the correction chain of a warehouse document; and the upkeep of the payments
// (ZAPLATK) of accounting documents.
//
// Amounts are exact decimals rounded to the grosz through ZAOKRAGLIJ; by name they go back
// as numbers. Answers are in złoty unless the method or its flag asks for the document's
// currency. A foreign-currency payment is converted with its own rate, else its document's,
// with the currency's unit multiplier; one with no rate anywhere is written to the
// diagnostic log and not counted. Settled, under- and overpaid compare grosze.

#include "vat/Dziesietna.h"

#include "Data.h"

#include <optional>
#include <string>
#include <utility>

namespace jx::podstawy {

// The key of an accounting document.
struct KluczRozliczenia {
    std::string nazwaSkr;
    std::string numerDok;
    Data data;
    int rok = 0;
};

class FunkcjeRozliczenia {
public:
    // ---- the current row ----
    static Dziesietna wartoscRozrachunku(bool wWalucie = false);
    static Dziesietna wartoscRozrachunkuWWalucie() { return wartoscRozrachunku(true); }
    // The VAT within the settlement value; 0 when the VAT is settled apart.
    static Dziesietna vatRozrachunku(bool wWalucie = false);
    // WARTOSC_Z; with a cut-off date the payments made by then, in złoty, from ZAPLATK of
    // the year given.
    static Dziesietna zaplacono(bool wWalucie = false, const Data& naDzien = {}, int rok = 0);
    static Dziesietna zaplaconoWWalucie() { return zaplacono(true); }
    static Dziesietna doZaplaty();
    static Dziesietna doZaplatyWWalucie();
    static bool niedoplata(const Data& naDzien = {}, int rok = 0);
    static bool nadplata(const Data& naDzien = {}, int rok = 0);
    static bool rozliczony(const Data& naDzien = {}, int rok = 0);
    static bool nieRozliczony(const Data& naDzien = {}, int rok = 0) { return !rozliczony(naDzien, rok); }
    // The sales representative of the counterparty, "   " when KLIENT does not hold it.
    static std::string PrzedstawicielHandlowy(const std::string& nazwaSkr);

    // ---- an accounting document by its key ----
    static Dziesietna doZaplatyDokument(const KluczRozliczenia& k);
    // The sum over the settlement rows of WPISY, then DZIENNIK; `waluta` gets the WALUTA of
    // the last such row and is left alone when there is none.
    static Dziesietna wartoscRozrachunkuDokumentu(const KluczRozliczenia& k,
                                                  std::optional<std::string>* waluta = nullptr);
    static Dziesietna wartoscRozrachunkuDokumentuWWalucie(const KluczRozliczenia& k);
    static Dziesietna wartoscRozrachunkuDokumentuTylkoZaksiegowana(const KluczRozliczenia& k,
                                                                   std::optional<std::string>* waluta = nullptr);
    static Dziesietna wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie(const KluczRozliczenia& k);
    // {net, gross} in the document's currency.
    static std::pair<Dziesietna, Dziesietna> wartoscNettoBruttoDokumentuWWalucie(const KluczRozliczenia& k);
    static Dziesietna zaplaconoZaDokument(const KluczRozliczenia& k);
    static Dziesietna zaplaconoZaDokumentWWalucie(const KluczRozliczenia& k);
    static std::string walutaDokumentu(const KluczRozliczenia& k);
    static int typRozliczeniaDokumentu(const KluczRozliczenia& k);

    // ---- a warehouse document ----
    // Its settlement value in its own currency, 0 when OBROTYD does not hold it.
    static Dziesietna wartoscRozrachunkuDokumentuMagazynowego(int rok, const std::string& symbol, double miesiac,
                                                              double numer);
    // The currency of a company account (KONTAB), "" when it is not registered.
    static std::string walutaKonta(const std::string& konto);

    // ---- correction chains ----
    // For a correction: the values (paid amounts), in the document's currency, of the
    // document it corrects and of the corrections of that document issued no later and met
    // before it, over the years from the corrected document's on; 0 when it is not found.
    static Dziesietna wartoscRozrachunkuZPoprzednichFaktur(int rok, const std::string& symbol, double miesiac,
                                                           double numer);
    static Dziesietna zaplaconoZPoprzednichFaktur(int rok, const std::string& symbol, double miesiac, double numer);

    // ---- payments ----
    // Removes from ZAPLATK of the year (default RokKsiegowy) the payments recorded against the
    // document in the current row, up to its paid amount WARTOSC_Z: first one payment of the
    // whole amount dated on the document date, then one payment per pass (at most 25), a
    // larger one reduced by what remains. Then the paid amounts are brought up to date. The
    // caller's work area is selected again.
    static void usunZaplateDoDokumentu(std::optional<int> rok = std::nullopt);
    // Sums KWOTA of the document's payments and spreads the sum over the document's rows of
    // DZIENNIK, then WPISY, that take part in settlement (ROZL_TYP not empty), each up to its
    // settlement value; an overpayment lands on the first such row.
    static void aktualizujZaplacono(const std::string& nazwaSkr, const std::string& numer, const Data& data, int rok);

    // FunkcjeRozliczenia() and its methods by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
