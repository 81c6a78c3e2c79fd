// The last purchase and sale prices of a goods item for a counterparty, the net/gross and
// currency conversions of a price, and the selling and purchase prices of a new line.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "vat/Kursy.h"
#include "vat/Waluta.h"

#include "EnumeratorRekordow.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "ParserXql.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"

#include <algorithm>
#include "warehouse/ZapytaniaObrotow.h"

namespace jx::podstawy {

namespace {

// Joins a line to its header by the full document key of year, month, symbol and number. TOP 1
// takes the newest document only because each query below adds its own ORDER BY. The text ends
// with a blank because the WHERE clause is appended directly.
const char* const kZlaczenie =
    "!SELECT TOP 1 OBROTYT.CENA, OBROTYD.CENA_BRT FROM OBROTYT JOIN OBROTYD ON OBROTYT.ROK = "
    "OBROTYD.ROK AND OBROTYT.MIESIAC = OBROTYD.MIESIAC AND OBROTYT.SYMBOL = OBROTYD.SYMBOL "
    "AND OBROTYT.NUMER = OBROTYD.NUMER ";
// Purchases have no limit on the year. Symbols are written padded to three characters, as in the
// lists given to wZbiorze.
const std::string kZakupSql = std::string(kZlaczenie) +
                              "WHERE OBROTYD.SYMBOL IN ('PZ ') AND OBROTYT.MAGAZYN={1} AND OBROTYT.[INDEX]={2} AND "
                              "OBROTYD.NAZWA_SKR={3} ORDER BY OBROTYD.DATA_DOK DESC";
// Both year bounds are inclusive. Among documents of the same date, the line with the highest ID
// wins.
const std::string kSprzedazSql = std::string(kZlaczenie) +
                                 "WHERE OBROTYD.SYMBOL IN ('WZ ', 'FA ', 'PA ', 'RA ') AND OBROTYT.MAGAZYN={1} AND "
                                 "OBROTYT.[INDEX]={2} AND OBROTYD.NAZWA_SKR={3} AND OBROTYT.ROK>={4} AND "
                                 "OBROTYT.ROK<={5} ORDER BY OBROTYD.DATA_DOK DESC, OBROTYT.ID DESC";

// The queries join both tables, so both have to be on the server; with only one of them there, the
// file route is taken.
bool naSerwerze()
{
    return XDLISSQLTABLE("OBROTYD") && XDLISSQLTABLE("OBROTYT");
}

// Gives no value when the query finds no row. The price and its mode are read before XQLCLOSE,
// while the query's row is still the current one.
std::optional<CenaZTrybem> zSerwera(const std::string& zapytanie, Argumenty wartosci)
{
    if (!XQL(zapytanie, wartosci)) return std::nullopt;
    const CenaZTrybem c{magazyn::dziesietna("CENA"), magazyn::logiczna("CENA_BRT")};
    XQLCLOSE();
    return c;
}

// The goods item's lines newest first, in the given years; the first line of one of the
// symbols whose header names the counterparty exactly gives the price and its mode.
// `brutto`: the mode until a header tells it.
std::optional<CenaZTrybem> zPlikow(const char* sql, const char* symbole, const std::string& kontrahent,
                                   const std::string& magazyn, const std::string& indeks, int odRoku, int doRoku,
                                   bool brutto)
{
    EnumeratorRekordow e("OBROTYT", 2, -1.0);
    // The enumerator gets the item both as a condition and as a search key, along with the range
    // of years it may visit.
    e.sql = XQLPARSE(sql, std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks)});
    e.seek = Wartosc(FunkcjeMagazynu::kluczTowaru(magazyn, indeks));
    e.odRoku = odRoku;
    e.doRoku = doRoku;
    e.Otworz();
    std::optional<CenaZTrybem> wynik;
    while (e.Nastepny()) {
        const std::string symbol = magazyn::tekst("SYMBOL");
        // The symbol and the item are checked first, so that the header query below runs only for
        // lines that can count.
        if (!FunkcjeMagazynu::wZbiorze(symbol, symbole)) continue;
        // Compared without the trailing blanks that come from the width of the fields.
        if (RTRIM(magazyn::tekst("MAGAZYN")) != RTRIM(magazyn) || RTRIM(magazyn::tekst("INDEX")) != RTRIM(indeks))
            continue;
        std::string nazwa;
        if (XQL(kNaglowekObrotow, magazyn::liczba("ROK"), symbol, magazyn::liczba("MIESIAC"), magazyn::liczba("NUMER"))) {
            nazwa = magazyn::tekst("NAZWA_SKR");
            brutto = magazyn::logiczna("CENA_BRT");
            // The header has to be closed before the price is read: magazyn::dziesietna takes its
            // column from the current row, which must be the line again, and the enumeration goes
            // on from there.
            XQLCLOSE();
        }
        if (kontrahent == nazwa) {
            wynik = CenaZTrybem{magazyn::dziesietna("CENA"), brutto};
            // Lines come newest first, so the first match is the last price and older ones needn't
            // be read.
            break;
        }
    }
    e.Zamknij();
    return wynik;
}

} // namespace

std::optional<CenaZTrybem> FunkcjeMagazynu::ostatniaCenaZakupu(const std::string& kontrahent,
                                                               const std::string& magazyn, const std::string& indeks)
{
    const int obszar = SELECT();
    std::optional<CenaZTrybem> wynik;
    if (naSerwerze()) {
        wynik = zSerwera(kZakupSql, std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks), Wartosc(kontrahent)});
    } else {
        // Every year kept, as the server's one table answers.
        const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
        const std::vector<int> lata = DaneRoczne::dostepneLata();
        // The range runs from the first to the last year kept, widened to take in the accounting
        // year: with 2019 to 2023 kept and 2024 current, it is 2019 to 2024. This relies on the
        // list of years being in ascending order.
        const int od = lata.empty() ? biezacy : std::min(lata.front(), biezacy);
        const int do_ = lata.empty() ? biezacy : std::max(lata.back(), biezacy);
        wynik = zPlikow("SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} ORDER BY DATA_DOK DESC", "PZ ",
                        kontrahent, magazyn, indeks, od, do_, false);
    }
    // The search may have left another area selected, so the caller's is restored before the goods
    // record is asked.
    DBSELECTAREA(obszar);
    // With no purchase from this counterparty, the purchase price of the goods record serves, as a
    // net price. The result is empty only if the item has no record either.
    if (!wynik && XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazyn, indeks)) {
        wynik = CenaZTrybem{magazyn::dziesietna("CENA_ZAK"), false};
        XQLCLOSE();
    }
    return wynik;
}

std::optional<CenaZTrybem> FunkcjeMagazynu::ostatniaCenaSprzedazy(const std::string& kontrahent,
                                                                  const std::string& magazyn, const std::string& indeks)
{
    const bool cenyBrutto = ZmiennePubliczne::pobierz("CenyBrutto").jakoLogiczna();
    const int doRoku = Data::dzis().rok();
    // The window covers the current year and two years back, plus as many more as the company
    // setting says; a setting without a number counts as 0. In 2024 a setting of 0 gives 2022 to
    // 2024, and 3 gives 2019 to 2024.
    const int odRoku =
        doRoku - (2 + static_cast<int>(magazyn::czlonFirmy("SWOCKL", "oUstawieniaFirmy").liczbaLubZero()));
    const int obszar = SELECT();
    std::optional<CenaZTrybem> wynik;
    if (naSerwerze()) {
        wynik = zSerwera(kSprzedazSql, std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks), Wartosc(kontrahent),
                                                            Wartosc(odRoku), Wartosc(doRoku)});
    } else {
        wynik = zPlikow("SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} ORDER BY DATA_DOK DESC, ID DESC",
                        "WZ |FA |PA |RA ", kontrahent, magazyn, indeks, odRoku, doRoku, cenyBrutto);
    }
    DBSELECTAREA(obszar);
    // Unlike the purchase price, this has no fallback to the goods record. An empty result lets
    // cenaSprzedazy turn to the preferred price.
    return wynik;
}

Dziesietna FunkcjeMagazynu::konwertujCeneNettoBrutto(Dziesietna cena, bool zBrutto, bool naBrutto, double kod,
                                                     const Data& data)
{
    // With the same mode on both sides the price is returned as it is, not even rounded to the
    // warehouse's price places.
    if (zBrutto == naBrutto) return cena;
    const Dziesietna r = stawkaVATwartosc(kod, data);
    // At a rate of 23 this is 100,000,000 + 23,000,000 = 123,000,000, that is 123 in millionths.
    const __int128 mnoznik = 100 * Dziesietna::kSkala + r.milionowe(); // (1 + r / 100) in hundredths
    // Multiplying before the single division means only one rounding. Gross 123.00 is 123,000,000
    // millionths; times 100,000,000 and divided by 123,000,000, it gives 100.00 net. The product
    // needs 128 bits: in 64 it would overflow from a price of about 92 thousand.
    if (zBrutto)
        return magazyn::zaokraglij(static_cast<__int128>(cena.milionowe()) * 100 * Dziesietna::kSkala, mnoznik,
                                   miejscaCenMagazynu());
    // The same fraction turned over: net 100.00 times 123,000,000, divided by 100,000,000, gives
    // 123.00 gross.
    return magazyn::zaokraglij(static_cast<__int128>(cena.milionowe()) * mnoznik, 100 * Dziesietna::kSkala,
                               miejscaCenMagazynu());
}

Dziesietna FunkcjeMagazynu::konwertujCene(Dziesietna cena, const std::string& walutaZ, Dziesietna kursZ,
                                          const std::string& walutaNa, Dziesietna kursNa)
{
    // A rate of 0 means not given. With neither rate there is nothing to convert by, so the price
    // stays as it was.
    if (cena.zero() || (kursZ.zero() && kursNa.zero())) return cena;
    // Every spelling of the domestic currency becomes blank, so from here on a code that trims to
    // nothing means domestic.
    const std::string z = Waluta::krajowa(walutaZ) ? "   " : walutaZ;
    const std::string na = Waluta::krajowa(walutaNa) ? "   " : walutaNa;
    if (ALLTRIM(z).empty() && ALLTRIM(na).empty()) return cena;
    // Foreign codes are compared without the blanks around them, so "EUR" and "EUR " need no
    // conversion, but letter case still counts.
    if (ALLTRIM(z) == ALLTRIM(na)) return cena;
    // When one side is domestic, only the foreign side's rate is needed; if that one is missing,
    // the price comes back unchanged.
    if (ALLTRIM(z).empty()) return kursNa.zero() ? cena : Kursy::przeliczOdwrotnieCene(cena, kursNa, na);
    if (ALLTRIM(na).empty()) return kursZ.zero() ? cena : Kursy::przeliczCene(cena, kursZ, z);
    if (kursZ.zero() || kursNa.zero()) return cena;
    // Between two foreign currencies the price goes through the domestic one: first out of the
    // source currency at its rate, then into the target at its own. That is why the line above
    // asks for both rates.
    return Kursy::przeliczOdwrotnieCene(Kursy::przeliczCene(cena, kursZ, z), kursNa, na);
}

Dziesietna FunkcjeMagazynu::cenaSprzedazy(const std::optional<std::string>& kontrahent,
                                          std::optional<std::string> magazyn, std::optional<std::string> indeks,
                                          std::optional<double> kod, bool naBrutto, const Data& data)
{
    // Arguments not given are taken from the caller's current row. They have to be read here,
    // before the price searches below open queries of their own.
    const std::string m = magazyn ? *magazyn : magazyn::tekst("MAGAZYN");
    const std::string i = indeks ? *indeks : magazyn::tekst("INDEX");
    const double k = kod ? *kod : magazyn::liczba("STAWKAVAT");
    std::optional<CenaZTrybem> cena;
    // The last price is tried only when the company has chosen it. It comes with the net or gross
    // mode of the document it was found on, which may differ from the general setting.
    if (magazyn::czlonFirmy("SprzedazWedlugOstatniejCenyKontrahenta").jakoLogiczna())
        cena = ostatniaCenaSprzedazy(kontrahent.value_or(std::string()), m, i);
    if (!cena) {
        ZapytanieCeny z;
        z.kontrahent = kontrahent;
        z.magazyn = m;
        z.indeks = i;
        // A preferred price carries no mode of its own, so the general CenyBrutto setting tells
        // whether it is gross.
        cena = CenaZTrybem{preferowanaCena(z).cena, ZmiennePubliczne::pobierz("CenyBrutto").jakoLogiczna()};
    }
    return konwertujCeneNettoBrutto(cena->cena, cena->brutto, naBrutto, k, data);
}

Dziesietna FunkcjeMagazynu::cenaZakupu(const std::string& magazyn, const std::string& indeks, double kod, bool naBrutto,
                                       const Data& data)
{
    Dziesietna cena;
    // If the current row has a CENA_ZAK column, its value is taken without comparing the item, so
    // the caller must stand on the wanted item's row or in an area without that column.
    if (const auto w = magazyn::kolumna("CENA_ZAK")) {
        cena = Dziesietna::zLiczby(w->jakoLiczba());
    } else if (XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazyn, indeks)) {
        cena = magazyn::dziesietna("CENA_ZAK");
        XQLCLOSE();
    }
    // Purchase prices are kept net, hence the fixed false. An item that isn't found goes through
    // with a price of 0.
    return konwertujCeneNettoBrutto(cena, false, naBrutto, kod, data);
}

} // namespace jx::podstawy
