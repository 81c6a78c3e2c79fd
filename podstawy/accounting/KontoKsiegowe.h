#pragma once
// Booking accounts of the accounting year (KONTA: one row per account and year): name,
// structure flag, whether an account suits a document, and the rental and article tests.
// Where an account number is left out, KONTO of the current row is used (a document row
// or an account row).
//
// The rental and article tests are asked per document, often for the same few accounts:
// each keeps its answers for 60 seconds, keyed by year, account (and letter) and data
// root, so another year or company never gets an old answer.

#include <optional>
#include <string>

namespace jx::podstawy {

class KontoKsiegowe {
public:
    using Konto = std::optional<double>;

    // STRUKTURA of the account; false when the year has no such account.
    static bool struktura(Konto konto = std::nullopt);
    // NAZWA of the account; "" when the year has no such account.
    static std::string nazwa(Konto konto = std::nullopt);
    // Whether the current KONTA row suits a document printed in that tax-book column (0 =
    // none), of that register and document type; a negative argument is not tested, and
    // the column is not tested under the lump-sum register (KSIEGA then holds a rate slot).
    static bool odpowiada(double kolumna, double rejestr, double typ);
    // Whether any account of the year is a rental account.
    static bool czyWystepujeNajem();

    // The account is a rental account (NAJEM_TYP not empty). With wyczysc the kept answer
    // is forgotten and nothing is answered.
    static std::optional<bool> najem(Konto konto = std::nullopt, bool wyczysc = false);
    // NAJEM_PRYW of the account (false where the table lacks the column).
    static std::optional<bool> najemPrywatny(Konto konto = std::nullopt, bool wyczysc = false);
    // The account's name cites "art. 24 ust. 1 pkt 1 lit. " with the letter (case ignored).
    static std::optional<bool> przychodyOKtorychMowaWArt24Ust1Pkt1Lit(Konto konto = std::nullopt,
                                                                      const std::string& litera = "a",
                                                                      bool wyczysc = false);

    // The key of a kept answer: the year in four digits, the whole account number (at least
    // four digits), the letter, ":" and the data root.
    static std::string kluczPamieci(double konto, const std::string& litera = "");

    // KontoKsiegowe():metoda(...) by name.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
