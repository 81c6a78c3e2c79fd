#pragma once
// Automatic posting rules (REGKS): per document symbol, the booking account, the settlement
// account and the description of the business event, each rule under an optional condition
// that may read the document's counterparty as KLIENT:<column>. The first rule whose
// condition holds answers, conditional rules before the unconditional one, and only while
// the company has automatic posting (or settlements) switched on.
//
// A condition is compiled by the restricted expression compiler with the counterparty bound
// as the value KLIENT: its columns are read as values, never pasted into the text, so a
// name holding quotes can neither break a condition nor run anything. A condition that
// fails to compile or to evaluate shows "Błąd w trakcie wykonywania warunku " with its
// text and does not match.
//
// On the first use in a run, rules still kept in the data root's "Ustawienia.ini" move into
// REGKS. Reached by name as KsiegowanieAutomatyczne():ksiegowanie(symbol, short name) ...

#include <functional>
#include <optional>
#include <string>

namespace jx::podstawy {

class KsiegowanieAutomatyczne {
public:
    struct Regula {
        double konto = 0;
        double rozrachunki = 0;
        std::string opis;
    };

    // The booking account of the first matching rule; 0 when none, for an empty symbol or
    // while oFirma:ksiegowanieAutomatyczne is off.
    static double ksiegowanie(const std::string& symbol, const std::string& kontrahent);
    // The settlement account, under oFirma:rozrachunkiAutomatyczne.
    static double rozrachunki(const std::string& symbol, const std::string& kontrahent);
    // The description, while either switch is on; "" otherwise.
    static std::string opisZdarzenia(const std::string& symbol, const std::string& kontrahent);
    // The first matching rule of the symbol, or nothing.
    static std::optional<Regula> wyszukaj(const std::string& symbol, const std::string& kontrahent);

    // Moves the rules of the INI file into REGKS: one row per symbol with an account or a
    // settlement account, whose keys are then removed. Runs once per program run on the
    // first use of the class; callable again (a moved symbol has no keys left). A rule REGKS
    // already holds (the symbol, a blank condition, the same accounts and description) is not
    // added again, so a move stopped half-way and run again adds each rule once.
    static void initClass();
    // Called after each rule moved and after the INI file is saved (for tests that stop the
    // program there).
    static void ustawPunktKontrolnyMigracji(std::function<void()> punkt);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
