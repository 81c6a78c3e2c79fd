#pragma once
// Currencies (Waluta): whether a code means the domestic currency, how many units of a
// foreign currency one quoted rate refers to (the unit multiplier: domestic amount =
// foreign amount x rate / multiplier), that a foreign code has its row in the WALUTA
// dictionary, and the company's default bank account of a currency (KONTAB).
//
// The multipliers and the known dictionary codes are cached for 60 seconds under the data
// root and the code as passed, so that a change of company never answers from the other
// company's dictionary.

#include "vat/Dziesietna.h"

#include <functional>
#include <optional>
#include <string>

namespace jx {
class PoleEdycyjne;
}

namespace jx::podstawy {

class Waluta {
public:
    // The code means the domestic currency: empty, "PLN" or "ZŁ" once trimmed and upper-cased
    // ("pln", " PLN ", "zł" and "Zł" too). Without a code: the WALUTA column of the current
    // row, or the empty text when the selected table has no such column (or none is selected).
    static bool krajowa(const std::optional<std::string>& kod = std::nullopt);
    static bool obca(const std::optional<std::string>& kod = std::nullopt) { return !krajowa(kod); }
    // "PLN" for a domestic code, else the code unchanged.
    static std::string faktycznaWaluta(const std::string& kod);
    // Both domestic, or exactly equal as passed ("EUR" is not "EUR " nor "eur").
    static bool taSama(const std::string& kod1, const std::string& kod2);
    // The unit multiplier: 1 for the domestic currency and for a code without a dictionary
    // row; a stored PRZELICZ below 1 reads as 1.
    static Dziesietna przelicznik(const std::string& kod);
    // Makes sure a foreign code has its WALUTA row, appending one with the required
    // multiplier when it is missing. The caller's work area stays selected.
    static void musiIstniec(const std::string& kod);
    // The multiplier a new dictionary row gets: 10000, 100 or 1, by the code exactly as passed.
    static int wymaganyPrzelicznik(const std::string& kod);
    // The unit a stored rate of the currency is given for, as its dictionary row holds it, read
    // from the table (never the caches): nullopt without a row (or without a dictionary); 0 for
    // a row whose PRZELICZ is no whole number of units from 1 up (an unknown unit).
    static std::optional<int> jednostkaZeSlownika(const std::string& kod);
    // The dictionary's unit of the currency, its row made first with the unit the rate's source
    // gave when it has none (a rate is stored only for the unit a later conversion reads).
    // nullopt when the dictionary cannot be read or its row cannot be written; 0 as above.
    static std::optional<int> jednostkaDlaKursu(const std::string& kod, int jednostkaZrodla);
    // Hands the account of every KONTAB row that is the default (DOMWALUTA) for exactly this
    // code to ustawDana, in table order (so the last one stands); none: nothing is called.
    static void ustawDomysleKontoWedlugWaluty(const std::function<void(const std::string&)>& ustawDana,
                                              const std::string& kod);
    static void ustawDomysleKontoWedlugWaluty(PoleEdycyjne& pole, const std::string& kod);
    // Drops both caches.
    static void resetCache();

    // Waluta() and its class methods in the class registry.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
