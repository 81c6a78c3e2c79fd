// Document totals: the lines summed per VAT rate (corrections, margin invoices, a goods
// range, a booking scheme or a lump-sum rate), the per-rate conversion between net and
// gross, and the net and gross totals of a document named by its key.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "parties/Kontrahent.h"
#include "vat/Kursy.h"
#include "vat/StawkiVAT.h"
#include "vat/Waluta.h"

#include "BladWykonania.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <mutex>
#include "warehouse/ZapytaniaObrotow.h"

namespace jx::podstawy {

namespace {

const char* const kPozycje = "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
const char* const kTrybMarzy = "Księgowanie faktury marża";

// The goods range of every valuation of the process.
struct Zakres {
    std::mutex blokada;
    std::string magazyn;
    std::string indeks;
};

Zakres& zakres()
{
    static Zakres z;
    return z;
}

std::pair<std::string, std::string> biezacyZakres()
{
    Zakres& z = zakres();
    std::lock_guard<std::mutex> l(z.blokada);
    return {z.magazyn, z.indeks};
}

// The line's amount added to the element of its code.
void dodaj(KwotyStawek& kwoty, double kod, Dziesietna kwota)
{
    Dziesietna& d = kwoty[static_cast<std::size_t>(FunkcjeMagazynu::stawkaVATwTabeli(kod) - 1)];
    d = d + kwota;
}

} // namespace

bool FunkcjeMagazynu::fakturaMarza()
{
    const auto w = magazyn::kolumna("FAKTURAT");
    return w && !w->pusta();
}

void FunkcjeMagazynu::wartoscDokumentuUstawZakres(const std::string& magazyn, const std::string& indeks)
{
    Zakres& z = zakres();
    std::lock_guard<std::mutex> l(z.blokada);
    z.magazyn = magazyn;
    z.indeks = indeks;
}

double FunkcjeMagazynu::UwzgledniajRabat(bool uwzglednij)
{
    return uwzglednij ? magazyn::liczba("RABAT") / 100 : 0.0;
}

double FunkcjeMagazynu::UwzgledniajRabatRz(bool uwzglednij)
{
    return uwzglednij ? magazyn::liczba("RABAT_RZ") / 100 : 0.0;
}

KwotyStawek FunkcjeMagazynu::wartoscDokumentuKwoty(double rok, const std::string& symbol, double miesiac, double numer,
                                                   const std::string& tryb, const std::optional<std::string>& schemat,
                                                   std::optional<double> stawkaRyczaltu)
{
    KwotyStawek kwoty = tabela();
    std::string waluta;
    Dziesietna kurs = 1;
    const bool trybMarzy = tryb == kTrybMarzy;
    bool marza = trybMarzy;
    if (!marza && XQL(kNaglowekObrotow, rok, symbol, miesiac, numer)) {
        marza = fakturaMarza();
        XQLCLOSE();
    }
    if (marza && XQL(kNaglowekObrotow, rok, symbol, miesiac, numer)) {
        waluta = magazyn::tekst("WALUTA");
        kurs = magazyn::dziesietna("KURS");
        XQLCLOSE();
    }

    if (!XQL(kPozycje, rok, symbol, miesiac, numer)) return kwoty;
    const auto [zakresMagazynu, zakresIndeksu] = biezacyZakres();
    const bool zakresUstawiony = !zakresMagazynu.empty() || !zakresIndeksu.empty();
    const bool wedlugSchematu = schemat && magazyn::czlonFirmy("KsiegujPrzyUzyciuSchematowKsiegowych").jakoLogiczna();
    const bool wedlugRyczaltu = stawkaRyczaltu && ZmiennePubliczne::pobierz("Ryczalt").jakoLogiczna();
    const bool korekta = wZbiorze(symbol, SymboleMagazynu::kKorekty);
    const int p = miejscaCenMagazynu();
    const double kodNP = aStawkiVAT()[6];

    while (XQLNEXT()) {
        const std::string magazynPozycji = magazyn::tekst("MAGAZYN");
        const std::string indeksPozycji = magazyn::tekst("INDEX");
        // The range compares the fields' padded forms: an empty half never matches a filled field.
        if (zakresUstawiony && (magazynPozycji != FILL(zakresMagazynu, 3) || indeksPozycji != FILL(zakresIndeksu, 30)))
            continue;
        if (wedlugSchematu && RTRIM(schematKsiegowaniaTowaru(magazynPozycji, indeksPozycji)) != RTRIM(*schemat))
            continue;
        if (wedlugRyczaltu && Dziesietna::zLiczby(stawkaRyczaltuTowaru(magazynPozycji, indeksPozycji)) !=
                                  Dziesietna::zLiczby(*stawkaRyczaltu))
            continue;

        const double kod = magazyn::liczba("STAWKAVAT");
        const Dziesietna ilosc = magazyn::dziesietna("ILOSC");
        const Dziesietna cena = magazyn::dziesietna("CENA");
        const Dziesietna rabat = magazyn::dziesietna("RABAT");
        if (korekta) {
            // What the correction really changes: the line's value after it under its rate
            // after, less its value before under its rate before. A line the correction adds
            // has nothing before; a rate change moves the value between two elements.
            const magazyn::WartosciKorekty w = magazyn::wartosciKorekty(true);
            dodaj(kwoty, kod, w.po);
            dodaj(kwoty, magazyn::liczba("STAWKA_RZ"), -w.przed);
        } else if (marza) {
            // The margin under the line's rate, the purchase cost as not subject to VAT.
            Dziesietna zakup = magazyn::dziesietna("CENA_ZAK");
            Dziesietna sprzedaz = cena;
            if (trybMarzy) {
                if (!Waluta::krajowa(waluta)) sprzedaz = Kursy::przelicz(cena, kurs, waluta);
            } else {
                zakup = Kursy::przeliczOdwrotnieCene(zakup, kurs, waluta);
            }
            const Dziesietna cenaPoRabacie = magazyn::poRabacie(sprzedaz, rabat, p);
            dodaj(kwoty, kod, magazyn::iloczyn(ilosc, cenaPoRabacie - zakup, 2));
            dodaj(kwoty, kodNP, magazyn::iloczyn(ilosc, zakup, 2));
        } else {
            dodaj(kwoty, kod, magazyn::iloczyn(ilosc, magazyn::poRabacie(cena, rabat, p), 2));
        }
    }
    XQLCLOSE();
    return kwoty;
}

Dziesietna FunkcjeMagazynu::sumujWartosc(KwotyStawek& kwoty, const OpcjeSumyMagazynu& o)
{
    const bool przejsciowe = StawkiVAT::okresPrzejsciowy(o.data);
    bool naBrutto = o.naBrutto;
    // The gross value of a document of a company outside VAT is its net value, except for
    // the purchase invoices that keep their VAT and the one-stop-shop sales.
    if (!magazyn::czlonFirmy("CzyWVAT").jakoLogiczna() && !wZbiorze(o.symbol, SymboleMagazynu::kZakupuVAT) &&
        !OSS(o.typ))
        naBrutto = false;

    OpcjeStawek opcje;
    opcje.data = o.data;
    opcje.przejsciowe = przejsciowe;
    opcje.typTransakcji = o.typ;
    opcje.kraj = o.kraj;

    const auto& kody = aStawkiVAT();
    Dziesietna suma;
    for (std::size_t i = 0; i < kody.size(); ++i) {
        if (o.kodStawki && *o.kodStawki != kody[i]) continue;
        const Dziesietna a = kwoty[i];
        Dziesietna wynik = a;
        if (o.zBrutto || naBrutto) {
            const Dziesietna m = StawkiVAT::wartoscBrutto(kody[i], opcje);
            if (o.zBrutto) {
                // a − Z(a × (1 − 1 / m), 2): the VAT part taken out of a gross amount.
                const Dziesietna vat = magazyn::zaokraglij(
                    static_cast<__int128>(a.milionowe()) * (m.milionowe() - Dziesietna::kSkala), m.milionowe(), 2);
                wynik = magazyn::zaokraglij(a - vat, 2);
            } else {
                wynik = magazyn::iloczyn(a, m, 2);
            }
        }
        if (o.sumuj)
            suma = suma + wynik;
        else
            kwoty[i] = wynik;
    }
    return suma;
}

WynikWartosci FunkcjeMagazynu::wartoscDokumentu(double rok, const std::string& symbol, double miesiac, double numer,
                                                const OpcjeWartosciDokumentu& opcje)
{
    OpcjeSumyMagazynu s;
    s.naBrutto = opcje.naBrutto;
    s.sumuj = opcje.sumuj;
    s.zBrutto = opcje.zBrutto;
    s.kodStawki = opcje.kodStawki;
    s.symbol = symbol;
    if (XQL(kNaglowekObrotow, rok, symbol, miesiac, numer)) {
        s.data = magazyn::kolumna("DATA_DOK").value_or(Wartosc()).jakoData();
        const double krok = magazyn::liczba("KROK");
        const std::string ksymbol = magazyn::tekst("KSYMBOL");
        const double kmiesiac = magazyn::liczba("KMIESIAC");
        const double knumer = magazyn::liczba("KNUMER");
        s.typ = typTransakcji(Wartosc());
        // The counterparty's country chooses the rates of a one-stop-shop document only.
        if (OneStopShopLubImportOneStopShop(s.typ)) {
            try {
                s.kraj = Kontrahent::kraj();
            } catch (const BladWykonania&) {
                s.kraj.clear(); // no counterparty to ask: no member state's rates
            }
        }
        XQLCLOSE();
        // A correction is valued with the rates of the date of the document it corrects.
        if (wZbiorze(symbol, SymboleMagazynu::kKorekty) && XQL(kNaglowekObrotow, krok, ksymbol, kmiesiac, knumer)) {
            s.data = magazyn::kolumna("DATA_DOK").value_or(Wartosc()).jakoData();
            XQLCLOSE();
        }
    }
    WynikWartosci wynik;
    wynik.kwoty = opcje.kwoty ? *opcje.kwoty
                              : wartoscDokumentuKwoty(rok, symbol, miesiac, numer, opcje.tryb, opcje.schemat,
                                                      opcje.stawkaRyczaltu);
    wynik.suma = sumujWartosc(wynik.kwoty, s);
    return wynik;
}

namespace {

bool cenyBruttoDokumentu(std::optional<bool> cenyBrutto, double rok, const std::string& symbol, double miesiac,
                         double numer)
{
    if (cenyBrutto) return *cenyBrutto;
    bool brutto = false;
    if (XQL(kNaglowekObrotow, rok, symbol, miesiac, numer)) {
        brutto = magazyn::logiczna("CENA_BRT");
        XQLCLOSE();
    }
    return brutto;
}

} // namespace

WynikWartosci FunkcjeMagazynu::wartoscDokumentuNetto(double rok, const std::string& symbol, double miesiac,
                                                     double numer, std::optional<bool> cenyBrutto,
                                                     std::optional<double> kodStawki, bool sumuj,
                                                     const std::string& tryb, std::optional<double> stawkaRyczaltu)
{
    OpcjeWartosciDokumentu o;
    o.zBrutto = cenyBruttoDokumentu(cenyBrutto, rok, symbol, miesiac, numer);
    o.sumuj = sumuj;
    o.tryb = tryb;
    o.kodStawki = kodStawki;
    o.stawkaRyczaltu = stawkaRyczaltu;
    return wartoscDokumentu(rok, symbol, miesiac, numer, o);
}

WynikWartosci FunkcjeMagazynu::wartoscDokumentuBrutto(double rok, const std::string& symbol, double miesiac,
                                                      double numer, std::optional<bool> cenyBrutto,
                                                      std::optional<double> kodStawki, bool sumuj,
                                                      const std::string& tryb, std::optional<double> stawkaRyczaltu)
{
    OpcjeWartosciDokumentu o;
    o.naBrutto = !cenyBruttoDokumentu(cenyBrutto, rok, symbol, miesiac, numer);
    o.sumuj = sumuj;
    o.tryb = tryb;
    o.kodStawki = kodStawki;
    o.stawkaRyczaltu = stawkaRyczaltu;
    return wartoscDokumentu(rok, symbol, miesiac, numer, o);
}

std::pair<WynikWartosci, WynikWartosci>
FunkcjeMagazynu::wartoscDokumentuNettoIBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                              std::optional<bool> cenyBrutto, bool sumuj)
{
    const bool brutto = cenyBruttoDokumentu(cenyBrutto, rok, symbol, miesiac, numer);
    // The lines are read once; each total converts its own copy.
    const KwotyStawek kwoty = wartoscDokumentuKwoty(rok, symbol, miesiac, numer);
    OpcjeWartosciDokumentu netto;
    netto.sumuj = sumuj;
    netto.zBrutto = brutto;
    netto.kwoty = kwoty;
    OpcjeWartosciDokumentu wBrutto;
    wBrutto.sumuj = sumuj;
    wBrutto.naBrutto = !brutto;
    wBrutto.kwoty = kwoty;
    return {wartoscDokumentu(rok, symbol, miesiac, numer, netto),
            wartoscDokumentu(rok, symbol, miesiac, numer, wBrutto)};
}

} // namespace jx::podstawy
