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

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    std::string powod; // why the download failed, in Polish; may be empty
    // How many units of the currency the rate is for, when the source says it (the rate is then
    // stored only for the unit the currency's dictionary row gives, the row made from this one
    // when there is none).
    std::optional<int> jednostka;

    static OdpowiedzZrodla blad(std::string powod = {}) { return {Rodzaj::Blad, {}, {}, std::move(powod), {}}; }
    static OdpowiedzZrodla brakKursu() { return {Rodzaj::BrakKursu, {}, {}, {}, {}}; }
    static OdpowiedzZrodla zKursem(Dziesietna kurs, std::optional<std::string> tabela = std::nullopt,
                                   std::optional<int> jednostka = std::nullopt)
    {
        return {Rodzaj::Kurs, kurs, std::move(tabela), {}, jednostka};
    }
};

// What one download gave: a text (empty when the source knows the day has no data), a
// cancel by the user, or a failure with its Polish reason.
struct TekstPobrany {
    enum class Rodzaj { Tekst, Anulowano, Blad };
    Rodzaj rodzaj = Rodzaj::Blad;
    std::string tekst;
    std::string powod;

    static TekstPobrany zTekstem(std::string t) { return {Rodzaj::Tekst, std::move(t), {}}; }
    static TekstPobrany anulowano() { return {Rodzaj::Anulowano, {}, {}}; }
    static TekstPobrany blad(std::string powod) { return {Rodzaj::Blad, {}, std::move(powod)}; }
};

class Kursy : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Kursy"; }

    // The source's name in the text of its wait window.
    std::string cNazwa;

    // The rate of the currency on the day. The wait window may be null.
    virtual OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno) = 0;

    // Downloads the source's text for the currency and day in a worker thread while the
    // caller waits, showing the wait window with its "Anuluj" (on the windows' thread the
    // window stays usable meanwhile). A cancel ends the wait at once; the worker's late
    // answer goes to its own slot and is dropped. One download of a source runs at a time.
    // With the cache on, the last ten texts are kept by day and parameter.
    TekstPobrany pobierzHTML(const std::string& kod, const Data& data, OknoOczekiwania* okno,
                             const std::string& parametr, bool cache = true);
    // Worker threads of this source still running (a cancelled download finishes alone).
    int pracujaceWatki() const { return watki_->load(); }
    std::size_t rozmiarCache() const;

    // The wait text of a download.
    std::string tekstOczekiwania(const Data& data) const;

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

protected:
    // Builds the request and downloads it; runs in the worker thread and touches no table.
    virtual TekstPobrany Url(const std::string& kod, const Data& data, const std::string& parametr) = 0;

private:
    struct WpisCache {
        Data data;
        std::string parametr;
        std::string tekst;
    };
    std::mutex pobieranie_;
    std::atomic<std::thread::id> wlasciciel_{};
    mutable std::mutex blokadaCache_;
    std::vector<WpisCache> aCache_;
    std::shared_ptr<std::atomic<int>> watki_ = std::make_shared<std::atomic<int>>(0);
};

// The settings of the rate sources in "Ustawienia", section [Kursy]: the addresses of the
// services (public defaults) and the time limit of one request (CzasOczekiwania, seconds).
// A stored plain-http address is read as https, except for the loopback address.
std::string ustawienieKursow(const std::string& klucz, const std::string& domyslne);
std::string adresSzyfrowany(const std::string& adres);
std::chrono::milliseconds czasPobieraniaKursow();

} // namespace jx::podstawy
