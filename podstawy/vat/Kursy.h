#pragma once
// Exchange rates (Kursy): conversions between a foreign currency and the domestic one with
// a given rate, the note naming the rate applied to a document, and the rate of a currency
// on a day: from the store of downloaded rates (KURS) and from a rate source, stepping
// back day by day while a day has no rate.
//
// A rate is the domestic value of as many units of the currency as its unit multiplier
// says (Waluta::przelicznik): domestic amount = foreign amount x rate / multiplier.
//
// Kursy is also the base of the rate sources (KursyNBP, KursyEBC): a source answers the
// rate of one currency on one day through Pobierz.

#include "vat/Dziesietna.h"

#include "Data.h"
#include "Wartosc.h"

#include <memory>
#include <optional>
#include <string>

namespace jx {
class OknoOczekiwania;
}

namespace jx::podstawy {

// The result of a lookup: the rate (0 when none was found, 1 for the domestic currency),
// the number of the source's rate table (empty when none is known) and the day the rate
// belongs to (the day asked for, or the earlier day found by stepping back).
struct KursWDniu {
    Dziesietna kurs;
    std::string tabela;
    Data data;

    bool operator==(const KursWDniu&) const = default;
};

// What a source answers for one currency and day.
struct OdpowiedzZrodla {
    enum class Rodzaj {
        Blad,      // the download failed
        BrakKursu, // the source has no rate for that day
        Kurs,      // a rate, with the table number when the source gives one
    };
    Rodzaj rodzaj = Rodzaj::Blad;
    Dziesietna kurs;
    std::optional<std::string> tabela;

    static OdpowiedzZrodla blad() { return {}; }
    static OdpowiedzZrodla brakKursu() { return {Rodzaj::BrakKursu, {}, {}}; }
    static OdpowiedzZrodla zKursem(Dziesietna kurs, std::optional<std::string> tabela = std::nullopt)
    {
        return {Rodzaj::Kurs, kurs, std::move(tabela)};
    }
};

class Kursy : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Kursy"; }

    // The source's name in the text of its wait window.
    std::string cNazwa;

    // The rate of the currency on the day. The wait window may be null.
    virtual OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno) = 0;

    // ---- class methods ----
    // The default source, a KursyNBP kept for the whole run.
    static std::shared_ptr<Kursy> oKursy();

    // The rate of the currency on the day (empty: today). Every day not in the future is
    // asked of the source while downloads are on (AktualizujZInternetu); a rate found is
    // stored in KURS (national-bank sources only). A day without a rate steps back to the
    // day before, at most 7 days before the day asked for and at most `budzet` steps. A
    // failed download is told to the user and ends the lookup with the rate 0. The
    // caller's work area is selected again when it returns.
    static KursWDniu pobierz(const std::string& kod, const Data& data = {}, OknoOczekiwania* okno = nullptr,
                             int budzet = 30, std::shared_ptr<Kursy> zrodlo = nullptr);
    // False when the settings "Ustawienia" [Aktualizacja] Kursy begin with "Nie".
    static bool AktualizujZInternetu();

    // amount x rate / multiplier; the amount itself for the domestic currency.
    static Dziesietna przeliczBezZaokraglenia(Dziesietna kwota, Dziesietna kurs, const std::string& kod);
    static Dziesietna przelicz(Dziesietna kwota, Dziesietna kurs, const std::string& kod);    // to 2 places
    static Dziesietna przeliczCene(Dziesietna cena, Dziesietna kurs, const std::string& kod); // price places
    // amount / rate x multiplier; the amount itself for an empty rate.
    static Dziesietna przeliczOdwrotnieBezZaokraglenia(Dziesietna kwota, Dziesietna kurs, const std::string& kod);
    static Dziesietna przeliczOdwrotnie(Dziesietna kwota, Dziesietna kurs, const std::string& kod);
    static Dziesietna przeliczOdwrotnieCene(Dziesietna cena, Dziesietna kurs, const std::string& kod);
    // The decimals of prices: the public MagazynIMPP (at most the six places of a decimal).
    static int miejscaCeny();

    // "Zastosowano kurs 1 EUR = 4.3000 PLN", with " (Tabela <table> z dnia <date>)" when a
    // table number is given.
    static std::string zastosowanoKurs(Dziesietna kurs, const std::string& kod, const std::string& tabela,
                                       const Data& dataTabeli);

    // Kursy(), KursyNBP() and KursyEBC() in the class registry.
    static void zarejestrujKlasy();
};

} // namespace jx::podstawy
