/*
 * Builds document keys, decides whether fixed assets in other years block an operation, and looks
 * up the e-invoice data of a sale. Both guards read members of public objects through one helper,
 * test the company setting first and return true to mean "blocked", so a caller must stop on true.
 * The sale lookup instead scans the asset's documents for one year.
 */
#include "assets/FunkcjeSrodkowTrwalych.h"
#include "assets/NumerDokumentuSrodkaTrwalego.h"
#include "assets/WspolneAktywow.h"

#include "Komunikaty.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"

namespace jx::podstawy {

namespace {

// A variable that holds no object gives a default Wartosc, so no message is ever sent to a
// non-object.
Wartosc skladowa(const char* zmienna, const char* nazwa)
{
    const Wartosc o = ZmiennePubliczne::pobierz(zmienna);
    if (!o.jestObiektem()) return {};
    return o.obiekt()->wyslij(nazwa, {});
}

bool wylaczoneUstawieniem()
{
    return !skladowa("oUstawieniaFirmy", "ST_IIL").pusta();
}

const char* const kNowyWiersz = "\r\n";

} // namespace

std::string FunkcjeSrodkowTrwalych::kluczDokumentu(const Wartosc& rok, const std::string& przedrostek,
                                                   const Wartosc& miesiac, const Wartosc& numer)
{
    (void)miesiac; // numbered by year: the key's month is always 0
    // Without a numeric year the sequence number is ignored too, so the caller must have the right
    // DOKUMENT row current.
    if (!rok.jestLiczba()) return przedrostek + NumerDokumentuSrodkaTrwalego::indeks();
    // A fraction is cut towards zero (7.9 gives 7); a non-numeric value stays "no number" and does
    // not become 0.
    const std::optional<long long> n =
        numer.jestLiczba() ? std::optional<long long>(static_cast<long long>(numer.liczba())) : std::nullopt;
    return przedrostek + NumerDokumentuSrodkaTrwalego::indeks(static_cast<int>(rok.liczba()), n);
}

bool FunkcjeSrodkowTrwalych::istniejaSrodkiTrwaleWPoprzednichLatach(bool pokazKomunikat)
{
    if (wylaczoneUstawieniem()) return false;
    const Wartosc rok = skladowa("oFirma", "srodkiTrwaleWPoprzednichLatach");
    // A year alone does not block: a non-empty second member lifts the guard.
    if (rok.pusta() || !skladowa("oFirma", "srodkiTrwaleWOstatnimRokuWystepowaniaZlikwidowane").pusta()) return false;
    // The flag silences only the message; the result is still true.
    if (pokazKomunikat) {
        const std::string n2 = std::string(kNowyWiersz) + kNowyWiersz;
        NIEPOWODZENIE("Nie można skorzystać z tej funkcji, ponieważ w poprzednich latach wprowadzono środki trwałe: " +
                      n2 + "Ostatnim rokiem w którym znajdują się środki trwałe jest " + STRTRIM(rok) + "." + n2 +
                      "Przejdź do tego roku i utwórz bilans otwarcia na następny rok.");
    }
    return true;
}

bool FunkcjeSrodkowTrwalych::istniejaSrodkiTrwaleWNastepnychLatach()
{
    if (wylaczoneUstawieniem()) return false;
    const Wartosc rok = skladowa("oFirma", "srodkiTrwaleWNastepnychLatach");
    if (rok.pusta()) return false;
    const std::string n2 = std::string(kNowyWiersz) + kNowyWiersz;
    // Unlike the earlier-year guard, this one cannot be asked silently.
    NIEPOWODZENIE("Nie można skorzystać z tej funkcji, ponieważ w kolejnych latach wprowadzono środki trwałe." + n2 +
                  "Pierwszym rokiem, w którym znajdują się środki trwałe, jest " + STRTRIM(rok) + "." + n2 +
                  "Aby skorzystać z tej funkcji, przejdź do tego roku i wycofaj naliczone odpisy amortyzacyjne.");
    return true;
}

std::pair<std::string, std::string> FunkcjeSrodkowTrwalych::informacjeODokumencieSprzedazy(const std::string& nrInwen,
                                                                                           std::optional<int> rok)
{
    using namespace aktywa;
    ZachowanieObszaru zachowanie;
    std::pair<std::string, std::string> wynik;
    if (XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", rok.value_or(rokKsiegowy()), nrInwen)) {
        // The loop does not stop at a match: a later "LT" row replaces both texts, even with
        // blanks, so the pair comes from one row.
        while (XQLNEXT()) {
            const ObszarRoboczy& o = biezacyObszar();
            if (ALLTRIM(pole(o, "DOKUMENT").jakoTekst()) == "LT") {
                wynik.first = pole(o, "KSEF_TYP").jakoTekst();
                wynik.second = pole(o, "KSEF_REF").jakoTekst();
            }
        }
        XQLCLOSE();
    }
    return wynik;
}

} // namespace jx::podstawy
