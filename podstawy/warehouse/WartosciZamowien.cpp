// Net and gross totals of orders, offers and invoice templates: their lines valued one by
// one into the per-rate accumulator and summed like a document's, without the corrections,
// margins, currencies or filters of the warehouse documents.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "parties/Kontrahent.h"

#include "BladWykonania.h"
#include "SilnikXql.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

// The placeholders are filled by position, so callers must pass year, symbol, month and number in
// exactly that order. A header and its lines share this key, while templates are keyed by name
// alone.
const char* const kZamowienie = "FROM ZAMOWD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
const char* const kPozycjeZamowienia = "FROM ZAMOWT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
const char* const kOferta = "FROM OFERTAD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
const char* const kPozycjeOferty = "FROM OFERTAT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
const char* const kSzablon = "FROM SZABLONF WHERE NAZWA_SZ={1}";
const char* const kPozycjeSzablonu = "FROM SZABLONT WHERE NAZWA_SZ={1}";

// stawkaVATwTabeli gives a one-based position for the rate code, hence the - 1: position 1 lands
// in element 0. Lines of the same rate add up in one element.
void dodajDoKwotZamowien(KwotyStawek& kwoty, double kod, Dziesietna kwota)
{
    Dziesietna& d = kwoty[static_cast<std::size_t>(FunkcjeMagazynu::stawkaVATwTabeli(kod) - 1)];
    d = d + kwota;
}

// R(ILOSC × R(cena × (1 − RABAT / 100), p), 2) of the current line.
Dziesietna kwotaPozycji(Dziesietna cena)
{
    // The discounted price is rounded before it is multiplied, so the order of the two roundings
    // matters. With two price places, 10 pieces at 1.99 less 10% give 1.791, then 1.79, then
    // 17.90; rounding only at the end would give 17.91.
    return magazyn::iloczyn(magazyn::dziesietna("ILOSC"),
                            magazyn::poRabacie(cena, magazyn::dziesietna("RABAT"), miejscaCenMagazynu()), 2);
}

// Every line of the query at its rate, at its own price.
template <typename... K> KwotyStawek pozycje(const char* zapytanie, const K&... klucz)
{
    KwotyStawek kwoty = FunkcjeMagazynu::tabela();
    // When the query finds nothing the fresh table goes back as it is, and XQLCLOSE is left out
    // because it pairs only with an XQL that succeeded.
    if (!XQL(zapytanie, klucz...)) return kwoty;
    while (XQLNEXT())
        dodajDoKwotZamowien(kwoty, magazyn::liczba("STAWKAVAT"), kwotaPozycji(magazyn::dziesietna("CENA")));
    XQLCLOSE();
    return kwoty;
}

// The summing of a header's lines: the header's date, transaction code and counterparty's
// country (all empty without a header); no symbol.
OpcjeSumyMagazynu opcjeNaglowka(const FlagiSumy& f, const char* zapytanie, double rok, const std::string& symbol,
                                double miesiac, double numer)
{
    OpcjeSumyMagazynu o;
    o.naBrutto = f.naBrutto;
    o.sumuj = f.sumuj;
    o.zBrutto = f.zBrutto;
    // With the symbol empty, the order's or offer's own symbol never reaches the purchase-invoice
    // exception in sumujWartosc. For a company outside VAT only the transaction code can then keep
    // the gross conversion.
    o.symbol.clear();
    if (XQL(zapytanie, rok, symbol, miesiac, numer)) {
        o.data = magazyn::kolumna("DATA_DOK").value_or(Wartosc()).jakoData();
        o.typ = FunkcjeMagazynu::typTransakcji(Wartosc());
        // The country is asked for whatever the transaction code, unlike in wartoscDokumentu, and
        // while the header is still open. Catching the error here lets XQLCLOSE below run, so the
        // header query is not left open.
        try {
            o.kraj = Kontrahent::kraj();
        } catch (const BladWykonania&) {
            o.kraj.clear(); // no counterparty to ask: no member state's rates
        }
        XQLCLOSE();
    }
    return o;
}

// sumujWartosc works on the result's own table. With sumuj set it leaves the per-rate amounts
// unconverted and returns the converted total; without it, it writes the converted amounts back
// and adds nothing to the total.
WynikWartosci zsumuj(KwotyStawek kwoty, const OpcjeSumyMagazynu& o)
{
    WynikWartosci w;
    w.kwoty = kwoty;
    w.suma = FunkcjeMagazynu::sumujWartosc(w.kwoty, o);
    return w;
}

// The price mode given, else the header's CENA_BRT; net when there is no header.
template <typename... K> bool cenyBrutto(std::optional<bool> podane, const char* zapytanie, const K&... klucz)
{
    // A mode given by the caller wins over the header, which is then not queried for it.
    if (podane) return *podane;
    bool brutto = false;
    if (XQL(zapytanie, klucz...)) {
        brutto = magazyn::logiczna("CENA_BRT");
        XQLCLOSE();
    }
    return brutto;
}

// Gross prices need their VAT taken out: 123.00 at a multiplier of 1.23 gives 100.00. Net prices
// set neither flag and are summed as they stand. Callers read only suma, so they depend on the
// default of sumuj in FlagiSumy.
FlagiSumy flagiNetto(bool brutto)
{
    FlagiSumy f;
    f.zBrutto = brutto;
    return f;
}

// The mirror of flagiNetto: only net prices are multiplied up, 100.00 at 1.23 giving 123.00. The
// two conversion flags must not be set together, as sumujWartosc lets zBrutto win.
FlagiSumy flagiBrutto(bool brutto)
{
    FlagiSumy f;
    f.naBrutto = !brutto;
    return f;
}

} // namespace

KwotyStawek FunkcjeMagazynu::wartoscZamowieniaKwoty(double rok, const std::string& symbol, double miesiac, double numer)
{
    return pozycje(kPozycjeZamowienia, rok, symbol, miesiac, numer);
}

WynikWartosci FunkcjeMagazynu::wartoscZamowienia(double rok, const std::string& symbol, double miesiac, double numer,
                                                 const FlagiSumy& flagi, std::optional<KwotyStawek> kwoty)
{
    const OpcjeSumyMagazynu o = opcjeNaglowka(flagi, kZamowienie, rok, symbol, miesiac, numer);
    // Amounts passed in replace reading the lines, and must be in the price mode that the flags
    // assume. The header is read either way, for the date and country.
    return zsumuj(kwoty ? *kwoty : wartoscZamowieniaKwoty(rok, symbol, miesiac, numer), o);
}

Dziesietna FunkcjeMagazynu::wartoscZamowieniaNetto(double rok, const std::string& symbol, double miesiac, double numer,
                                                   std::optional<bool> brutto)
{
    const bool b = cenyBrutto(brutto, kZamowienie, rok, symbol, miesiac, numer);
    return wartoscZamowienia(rok, symbol, miesiac, numer, flagiNetto(b)).suma;
}

Dziesietna FunkcjeMagazynu::wartoscZamowieniaBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                                    std::optional<bool> brutto)
{
    const bool b = cenyBrutto(brutto, kZamowienie, rok, symbol, miesiac, numer);
    return wartoscZamowienia(rok, symbol, miesiac, numer, flagiBrutto(b)).suma;
}

std::pair<Dziesietna, Dziesietna> FunkcjeMagazynu::wartoscZamowieniaNettoIBrutto(double rok, const std::string& symbol,
                                                                                 double miesiac, double numer,
                                                                                 std::optional<bool> brutto)
{
    // The mode is settled once for both totals, so one of them is always the plain sum of the
    // lines and the other the converted one.
    const bool b = cenyBrutto(brutto, kZamowienie, rok, symbol, miesiac, numer);
    // The lines are read once; each total sums its own copy.
    const KwotyStawek kwoty = wartoscZamowieniaKwoty(rok, symbol, miesiac, numer);
    return {wartoscZamowienia(rok, symbol, miesiac, numer, flagiNetto(b), kwoty).suma,
            wartoscZamowienia(rok, symbol, miesiac, numer, flagiBrutto(b), kwoty).suma};
}

WynikWartosci FunkcjeMagazynu::wartoscOferty(double rok, const std::string& symbol, double miesiac, double numer,
                                             const FlagiSumy& flagi)
{
    const OpcjeSumyMagazynu o = opcjeNaglowka(flagi, kOferta, rok, symbol, miesiac, numer);
    // Offers take no ready amounts, so asking for net and gross separately reads the lines twice.
    return zsumuj(pozycje(kPozycjeOferty, rok, symbol, miesiac, numer), o);
}

Dziesietna FunkcjeMagazynu::wartoscOfertyNetto(double rok, const std::string& symbol, double miesiac, double numer,
                                               std::optional<bool> brutto)
{
    const bool b = cenyBrutto(brutto, kOferta, rok, symbol, miesiac, numer);
    return wartoscOferty(rok, symbol, miesiac, numer, flagiNetto(b)).suma;
}

Dziesietna FunkcjeMagazynu::wartoscOfertyBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                                std::optional<bool> brutto)
{
    const bool b = cenyBrutto(brutto, kOferta, rok, symbol, miesiac, numer);
    return wartoscOferty(rok, symbol, miesiac, numer, flagiBrutto(b)).suma;
}

WynikWartosci FunkcjeMagazynu::wartoscSzablonu(const std::string& nazwa, const FlagiSumy& flagi,
                                               const std::string& kontrahent)
{
    KwotyStawek kwoty = tabela();
    // Counterparty prices need both a counterparty and a filled NOCWSZ setting; otherwise each
    // line keeps its own CENA.
    const bool cenyKontrahenta = !kontrahent.empty() && !magazyn::czlonFirmy("NOCWSZ", "oUstawieniaFirmy").pusta();
    // A counterparty's price comes in the goods catalogue's price mode; the caller's flags are
    // those of the template's own mode, so such a price is brought to the template's mode.
    const bool szablonBrutto = cenyKontrahenta && cenyBrutto(std::nullopt, kSzablon, nazwa);
    const bool katalogBrutto = ZmiennePubliczne::pobierz("CenyBrutto").jakoLogiczna();
    if (XQL(kPozycjeSzablonu, nazwa)) {
        while (XQLNEXT()) {
            const double kod = magazyn::liczba("STAWKAVAT");
            Dziesietna cena = magazyn::dziesietna("CENA");
            if (cenyKontrahenta) {
                ZapytanieCeny z;
                z.kontrahent = kontrahent;
                z.magazyn = magazyn::tekst("MAGAZYN");
                z.indeks = magazyn::tekst("INDEX");
                cena = preferowanaCena(z).cena;
                // Equal modes need no conversion. Otherwise the unit price is converted at the
                // line's rate, before discount and quantity are applied.
                if (katalogBrutto && !szablonBrutto)
                    cena = Dziesietna::zLiczby(cenaNetto(cena.liczba(), kod));
                else if (!katalogBrutto && szablonBrutto)
                    cena = Dziesietna::zLiczby(cenaBrutto(cena.liczba(), kod));
            }
            // The template line's RABAT is taken off a counterparty's price too, since
            // kwotaPozycji reads it from the current line.
            dodajDoKwotZamowien(kwoty, kod, kwotaPozycji(cena));
        }
        XQLCLOSE();
    }
    // No header feeds these options, so date, transaction code and country keep their defaults
    // when the rates are chosen.
    OpcjeSumyMagazynu o;
    o.naBrutto = flagi.naBrutto;
    o.sumuj = flagi.sumuj;
    o.zBrutto = flagi.zBrutto;
    o.symbol.clear();
    return zsumuj(kwoty, o);
}

Dziesietna FunkcjeMagazynu::wartoscSzablonuNetto(const std::string& nazwa, std::optional<bool> brutto)
{
    // The price mode is read and its query closed before the template's lines are opened. No
    // counterparty is passed here.
    return wartoscSzablonu(nazwa, flagiNetto(cenyBrutto(brutto, kSzablon, nazwa))).suma;
}

Dziesietna FunkcjeMagazynu::wartoscSzablonuBrutto(const std::string& nazwa, std::optional<bool> brutto)
{
    return wartoscSzablonu(nazwa, flagiBrutto(cenyBrutto(brutto, kSzablon, nazwa))).suma;
}

} // namespace jx::podstawy
