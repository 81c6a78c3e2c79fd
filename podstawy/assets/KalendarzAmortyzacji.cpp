// The calendar and tables of depreciation: table paths, month keys and words, the
// de-minimis limit, the company's suspension in a month and the words of a frequency.
#include "assets/FunkcjeAmortyzacji.h"
#include "assets/WspolneAktywow.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Firma.h"
#include "Sciezki.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"

#include <algorithm>
#include <filesystem>

namespace jx::podstawy {

namespace aktywa {

std::string nazwaMiesiaca(int miesiac)
{
    static const char* const kNazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                         "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    miesiac = std::clamp(miesiac, 1, 12);
    const Wartosc nazwy = ZmiennePubliczne::pobierz("MiesiacE");
    if (nazwy.jestTablica() && nazwy.dlugosc() >= static_cast<std::size_t>(miesiac))
        return nazwy[static_cast<std::size_t>(miesiac)].jakoTekst();
    return kNazwy[miesiac - 1];
}

} // namespace aktywa

std::string FunkcjeAmortyzacji::tabela(int rok, int miesiac, const std::string& nazwa)
{
    using namespace aktywa;
    if (nazwa != "SRODKI" && nazwa != "AMORTYZ" && nazwa != "DOKUMENT" && Diagnostyka::wlaczona())
        Diagnostyka::assertTrue(false, "Nieprawidłowa tabela " + nazwa);
    std::string sciezka = katalogKorzenia() + zZerami(rok, 4) + "\\";
    if (miesiac != 0) sciezka += "ST-" + zZerami(miesiac, 2) + "\\";
    return sciezka + nazwa;
}

std::string FunkcjeAmortyzacji::SlownyMiesiacAmortyzacji(const std::string& klucz)
{
    using namespace aktywa;
    const int miesiac = klucz.size() > 4 ? static_cast<int>(VAL(klucz.substr(4))) : 0;
    return nazwaMiesiaca(miesiac) + " " + ALLTRIM(klucz.substr(0, 4));
}

namespace {

// Year and month of the month argument: a date, a key text or a month number.
std::pair<int, int> rokIMiesiac(const Wartosc& miesiac, std::optional<int> rok)
{
    using namespace aktywa;
    int r = rok.value_or(rokKsiegowy());
    if (miesiac.jestData()) {
        const Data& d = miesiac.data();
        return {d.rok(), d.miesiac()};
    }
    if (miesiac.jestTekstem()) {
        const std::string& t = miesiac.tekst();
        return {static_cast<int>(VAL(t.substr(0, 4))), static_cast<int>(VAL(t.size() > 4 ? t.substr(4, 2) : ""))};
    }
    return {r, static_cast<int>(miesiac.liczbaLubZero())};
}

std::string kluczPoNormalizacji(int rok, int miesiac)
{
    using namespace aktywa;
    while (miesiac > 12) {
        ++rok;
        miesiac -= 12;
    }
    return kluczMiesiaca(rok, miesiac);
}

} // namespace

std::string FunkcjeAmortyzacji::NumerycznyMiesiacAmortyzacji(const Wartosc& miesiac, std::optional<int> rok)
{
    const auto [r, m] = rokIMiesiac(miesiac, rok);
    if (m <= 0) return {};
    return kluczPoNormalizacji(r, m);
}

std::string FunkcjeAmortyzacji::NastepnyNumerycznyMiesiacAmortyzacji(const Wartosc& miesiac, std::optional<int> rok)
{
    const auto [r, m] = rokIMiesiac(miesiac, rok);
    if (m <= 0) return {};
    return kluczPoNormalizacji(r, m + 1);
}

double FunkcjeAmortyzacji::limitDeMinimis(std::optional<int> rok)
{
    using namespace aktywa;
    const int r = rok.value_or(rokKsiegowy());
    ZachowanieObszaru zachowanie;
    double limit = 999999999.0;
    if (XQL("FROM WSST WHERE ROK={1}", r)) {
        // A damaged limit gives no charge: never one computed from the limit read as 0.
        const std::string odmowa = odmowaPolaLiczbowego(biezacyObszar(), "LIMITDM");
        limit = biezacyObszar().pole("LIMITDM").liczbaMimoUszkodzenia(); // refused below when damaged
        XQLCLOSE();
        if (!odmowa.empty())
            throw BladWykonania(odmowa + ". Limitu jednorazowej amortyzacji roku " + std::to_string(r) +
                                " nie można odczytać, więc odpis nie został obliczony.");
    }
    return limit;
}

namespace {

bool zawieszonaWFirmie(int miesiac)
{
    const Wartosc f = ZmiennePubliczne::pobierz("oFirma");
    if (!f.jestObiektem()) return false;
    const Wartosc a[] = {Wartosc(miesiac)};
    return f.obiekt()->wyslij("zawieszona", a).jakoLogiczna();
}

// Points the year at another folder for the time of one question, then gives the year,
// the folder and the current year's company back.
class InnyRok {
public:
    InnyRok(int rok, const std::string& folder)
        : rok_(ZmiennePubliczne::pobierz("RokKsiegowy")), katalog_(ZmiennePubliczne::pobierz("KatalogDanych"))
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", rok);
        ZmiennePubliczne::ustaw("KatalogDanych", folder);
    }
    ~InnyRok()
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", rok_);
        ZmiennePubliczne::ustaw("KatalogDanych", katalog_);
    }
    InnyRok(const InnyRok&) = delete;
    InnyRok& operator=(const InnyRok&) = delete;

private:
    Wartosc rok_, katalog_;
};

} // namespace

namespace aktywa {

// The twelve suspension flags of a year's company (index 1..12), with one loading of that
// year's company; nullopt when the year has no folder.
std::optional<std::array<bool, 13>> zawieszeniaRoku(int rok)
{
    std::array<bool, 13> wynik{};
    if (rok == rokKsiegowy()) {
        for (int m = 1; m <= 12; ++m)
            wynik[m] = zawieszonaWFirmie(m);
        return wynik;
    }
    const std::string folder = katalogKorzenia() + std::to_string(rok) + "\\";
    std::error_code blad;
    if (!std::filesystem::is_directory(sciezkaZ(folder), blad)) return std::nullopt;
    {
        InnyRok inny(rok, folder);
        WybierzTaFirme();
        for (int m = 1; m <= 12; ++m)
            wynik[m] = zawieszonaWFirmie(m);
    }
    WybierzTaFirme();
    return wynik;
}

} // namespace aktywa

bool FunkcjeAmortyzacji::CzyFirmaZawieszona(int rok, int miesiac)
{
    using namespace aktywa;
    while (miesiac < 1) {
        --rok;
        miesiac += 12;
    }
    const int biezacy = rokKsiegowy();
    if (rok == biezacy) return zawieszonaWFirmie(miesiac);
    const std::string folder = katalogKorzenia() + std::to_string(rok) + "\\";
    std::error_code blad;
    if (!std::filesystem::is_directory(sciezkaZ(folder), blad)) return zawieszonaWFirmie(rok > biezacy ? 12 : 1);
    bool wynik = false;
    {
        InnyRok inny(rok, folder);
        WybierzTaFirme();
        wynik = zawieszonaWFirmie(miesiac);
    }
    WybierzTaFirme();
    return wynik;
}

std::string FunkcjeAmortyzacji::CzestotliwoscOdpisu(const Wartosc& kod)
{
    using namespace aktywa;
    std::string k = kod.jakoTekst();
    if (k.empty()) {
        const ObszarRoboczy* o = wybranyObszar();
        k = o ? pole(*o, "CZEST_O").jakoTekst() : std::string();
    }
    // A column that holds nothing is the blank code, which is monthly.
    if (k.empty()) k = " ";
    if (k == "M" || k == " ") return "miesięczna";
    if (k == "K") return "kwartalna";
    if (k == "R") return "roczna";
    return k;
}

} // namespace jx::podstawy
