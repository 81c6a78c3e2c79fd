// Correction documents: which symbols correct, the texts of the correction types, the
// before-correction twins of an invoice kept in step until its first correction, the walks
// over a correction chain (the corrected document and the documents that name it in KROK,
// KSYMBOL, KMIESIAC, KNUMER, in the years kept from its year on, each year's in the query's
// order), the line data and the filling of a new correcting document.
//
// Positions: the n-th line of a document in the line query's order; position n of a
// correcting document corrects position n of the corrected one.

#include "warehouse/DopisanieWierszyDokumentu.h"
#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "years/DaneRoczne.h"

#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "warehouse/ZapytaniaObrotow.h"

namespace jx::podstawy {

namespace {

constexpr const char* kLinie = "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
constexpr const char* kKorygujace =
    "FROM OBROTYD WHERE ROK={1} AND KROK={2} AND KSYMBOL={3} AND KMIESIAC={4} AND KNUMER={5}";
constexpr const char* kKorygowalne = "WZ |WZ+|PZ |FA |FA+|FZ |RR |FP |RA ";

KluczMagazynowy kluczWiersza()
{
    return KluczMagazynowy::zWiersza();
}

KluczMagazynowy kluczKorygowanego()
{
    using namespace magazyn;
    return {liczba("KROK"), tekst("KSYMBOL"), liczba("KMIESIAC"), liczba("KNUMER")};
}

std::vector<int> lataOd(const KluczMagazynowy& k)
{
    return DaneRoczne::dostepneLataOdRoku(static_cast<int>(k.rok));
}

bool korygujace(int rok, const KluczMagazynowy& k)
{
    return XQL(kKorygujace, rok, k.rok, k.symbol, k.miesiac, k.numer);
}

// Whether the document has a line at the position (from 1).
bool maPozycje(int pozycja, const KluczMagazynowy& k)
{
    if (pozycja < 1 || !XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) return false;
    bool jest = true;
    for (int i = 0; i < pozycja && jest; ++i)
        jest = XQLNEXT();
    jest = jest && kluczWiersza().tenSam(k);
    XQLCLOSE();
    return jest;
}

// The value of a field that a server row may leave without one, else the other field's.
std::string tekstLubInny(std::string_view pole, std::string_view inne)
{
    using namespace magazyn;
    const auto w = kolumna(pole);
    return w && !w->jestNil() ? w->jakoTekst() : tekst(inne);
}

// The discount in force after the current line, as its value counts it: a correcting line's
// RABAT_RZ + RABAT (percentage points), any other line's RABAT.
Dziesietna rabatPoPozycji()
{
    using namespace magazyn;
    if (FunkcjeMagazynu::korekta(tekst("SYMBOL"))) return dziesietna("RABAT_RZ") + dziesietna("RABAT");
    return dziesietna("RABAT");
}

// The current line's data as it stands, with the discount in force after it.
DanePozycjiKorekty stanPozycji()
{
    DanePozycjiKorekty d = FunkcjeMagazynu::danePozycjiDoKorekty(false);
    d.rabat = rabatPoPozycji();
    return d;
}

void scal(DanePozycjiKorekty& pozycja, const DanePozycjiKorekty& l)
{
    pozycja.nazwa = l.nazwa;
    pozycja.jm = l.jm;
    pozycja.stawka = l.stawka;
    pozycja.cena = l.cena;
    pozycja.ilosc = pozycja.ilosc + l.ilosc;
    pozycja.rabat = l.rabat;
    pozycja.opis = l.opis;
    pozycja.sww = l.sww;
    pozycja.gtu = l.gtu;
}

// Every position of the chain of k, each in its state after the last correction.
std::vector<DanePozycjiKorekty> pozycjeLancucha(const KluczMagazynowy& k)
{
    std::vector<DanePozycjiKorekty> pozycje;
    if (XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) {
        while (XQLNEXT())
            pozycje.push_back(stanPozycji());
        XQLCLOSE();
    }
    for (int rok : lataOd(k)) {
        if (!korygujace(rok, k)) continue;
        while (XQLNEXT()) {
            const KluczMagazynowy c = kluczWiersza();
            if (!XQL(kLinie, c.rok, c.symbol, c.miesiac, c.numer)) continue;
            std::size_t n = 0;
            while (XQLNEXT()) {
                ++n;
                if (n > pozycje.size())
                    pozycje.push_back(stanPozycji());
                else
                    scal(pozycje[n - 1], stanPozycji());
            }
            XQLCLOSE();
        }
        XQLCLOSE();
    }
    return pozycje;
}

// A new line of the correcting document: the position's state before this correction, a
// quantity change and a discount of 0 (the key columns come with the document).
WierszDokumentu liniaKorekty(const DanePozycjiKorekty& p, const Data& data)
{
    return {{"MAGAZYN", Wartosc(p.magazyn)},
            {"INDEX", Wartosc(p.indeks)},
            {"NAZWA", Wartosc(p.nazwa)},
            {"NAZWA_RZ", Wartosc(p.nazwa)},
            {"JM", Wartosc(p.jm)},
            {"STAWKAVAT", Wartosc(p.stawka)},
            {"STAWKA_RZ", Wartosc(p.stawka)},
            {"CENA", Wartosc(p.cena.liczba())},
            {"CENA_RZ", Wartosc(p.cena.liczba())},
            {"ILOSC", Wartosc(0.0)},
            {"ILOSC_RZ", Wartosc(p.ilosc.liczba())},
            {"CENA_WAZ", Wartosc(p.cenaWaz.liczba())},
            {"DATA_DOK", Wartosc(data)},
            {"RABAT", Wartosc(0.0)},
            {"RABAT_RZ", Wartosc(p.rabat.liczba())},
            {"OPIS", Wartosc(p.opis)},
            {"OPIS_RZ", Wartosc(p.opis)},
            {"SWW", Wartosc(p.sww)},
            {"SWW_RZ", Wartosc(p.sww)},
            {"GTU", Wartosc(p.gtu)},
            {"GTU_RZ", Wartosc(p.gtu)}};
}

} // namespace

KluczMagazynowy KluczMagazynowy::zWiersza(std::optional<double> rok, std::optional<std::string> symbol,
                                          std::optional<double> miesiac, std::optional<double> numer)
{
    using namespace magazyn;
    return {rok ? *rok : liczba("ROK"), symbol ? *symbol : tekst("SYMBOL"), miesiac ? *miesiac : liczba("MIESIAC"),
            numer ? *numer : liczba("NUMER")};
}

bool KluczMagazynowy::tenSam(const KluczMagazynowy& inny) const
{
    return FunkcjeMagazynu::kluczDokumentu(rok, symbol, miesiac, numer) ==
           FunkcjeMagazynu::kluczDokumentu(inny.rok, inny.symbol, inny.miesiac, inny.numer);
}

bool FunkcjeMagazynu::korekta(const std::optional<std::string>& symbol)
{
    using namespace magazyn;
    return STARTSWITH(symbol ? *symbol : tekst("SYMBOL"), "K");
}

std::string FunkcjeMagazynu::typKorekty(std::optional<double> typ)
{
    using namespace magazyn;
    const double t = typ ? *typ : liczba("TYP_K");
    if (t == 1) return "Korekta skutkująca w dacie ujęcia faktury pierwotnej";
    if (t == 2) return "Korekta skutkująca w dacie wystawienia faktury korygującej";
    if (t == 3)
        return "Korekta skutkująca w dacie innej, w tym gdy dla różnych pozycji faktury korygującej daty te są różne";
    return {};
}

void FunkcjeMagazynu::sprawdzDokumentKorygujacy(std::optional<double> rok, std::optional<std::string> symbol,
                                                std::optional<double> miesiac, std::optional<double> numer)
{
    using namespace magazyn;
    const int wybrany = SELECT();
    const KluczMagazynowy k = KluczMagazynowy::zWiersza(rok, symbol, miesiac, numer);
    if (k.symbol != "FA " && k.symbol != "RA ") return;
    if (wZbiorze(k.symbol, kKorygowalne) && czyDokumentBylKorygowany(k)) {
        DBSELECTAREA(wybrany);
        return;
    }
    if (XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) {
        while (XQLNEXT()) {
            if (liczba("CENA") == liczba("CENA_RZ") && liczba("ILOSC") == liczba("ILOSC_RZ") &&
                liczba("RABAT") == liczba("RABAT_RZ") && liczba("STAWKAVAT") == liczba("STAWKA_RZ"))
                continue;
            if (!RECLOCK()) continue;
            ObszarRoboczy& o = biezacyObszar();
            o.ustawPole("CENA_RZ", o.pole("CENA"));
            o.ustawPole("ILOSC_RZ", o.pole("ILOSC"));
            o.ustawPole("RABAT_RZ", o.pole("RABAT"));
            o.ustawPole("STAWKA_RZ", o.pole("STAWKAVAT"));
            RECUNLOCK();
        }
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
}

bool FunkcjeMagazynu::czyDokumentBylKorygowany(const KluczMagazynowy& k)
{
    const int wybrany = SELECT();
    bool wynik = false;
    for (int rok : lataOd(k)) {
        if (korygujace(rok, k)) {
            wynik = true;
            XQLCLOSE();
        }
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

std::vector<KluczMagazynowy> FunkcjeMagazynu::ustalDokumentyDlaKorekty(const KluczMagazynowy& k)
{
    const int wybrany = SELECT();
    std::vector<KluczMagazynowy> wynik{k};
    // Every correcting document of a year, not only the first the query finds.
    for (int rok : lataOd(k)) {
        if (!korygujace(rok, k)) continue;
        while (XQLNEXT())
            wynik.push_back(kluczWiersza());
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

std::optional<KluczMagazynowy> FunkcjeMagazynu::ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu(
    int pozycja, const KluczMagazynowy& k, const std::optional<KluczMagazynowy>& pominiety, bool bezInnychDokumentow)
{
    const int wybrany = SELECT();
    std::optional<KluczMagazynowy> wynik;
    if (maPozycje(pozycja, k)) {
        wynik = k;
    } else if (!bezInnychDokumentow) {
        for (int rok : lataOd(k)) {
            if (!korygujace(rok, k)) continue;
            while (!wynik && XQLNEXT()) {
                const KluczMagazynowy c = kluczWiersza();
                // The rows after the document passed over in its year are not looked at.
                if (pominiety && pominiety->rok != 0 && c.tenSam(*pominiety)) break;
                if (maPozycje(pozycja, c)) wynik = c;
            }
            XQLCLOSE();
            if (wynik) break;
        }
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

std::optional<KluczMagazynowy>
FunkcjeMagazynu::ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie(int pozycja,
                                                                          const KluczMagazynowy& korygujacy)
{
    const int wybrany = SELECT();
    std::optional<KluczMagazynowy> wynik;
    if (XQL(kNaglowekObrotow, korygujacy.rok, korygujacy.symbol, korygujacy.miesiac, korygujacy.numer)) {
        const KluczMagazynowy korygowany = kluczKorygowanego();
        wynik = ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu(pozycja, korygowany, korygujacy,
                                                                                        true);
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

bool FunkcjeMagazynu::czyPozycjaBylaKorygowanaWWczesniejszychDokumentach(int pozycja, const KluczMagazynowy& korygujacy)
{
    const int wybrany = SELECT();
    bool wynik = false;
    if (XQL(kNaglowekObrotow, korygujacy.rok, korygujacy.symbol, korygujacy.miesiac, korygujacy.numer)) {
        const KluczMagazynowy korygowany = kluczKorygowanego();
        wynik = ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu(pozycja, korygowany, korygujacy)
                    .has_value();
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

DanePozycjiKorekty FunkcjeMagazynu::danePozycjiDoKorekty(bool przed)
{
    using namespace magazyn;
    DanePozycjiKorekty d;
    d.magazyn = tekst("MAGAZYN");
    d.indeks = tekst("INDEX");
    d.jm = tekst("JM");
    d.cenaWaz = dziesietna("CENA_WAZ");
    d.rabat = dziesietna("RABAT_RZ");
    if (przed) {
        d.nazwa = tekstLubInny("NAZWA_RZ", "NAZWA");
        d.stawka = liczba("STAWKA_RZ");
        d.cena = dziesietna("CENA_RZ");
        d.ilosc = dziesietna("ILOSC_RZ");
        d.opis = OPIS_RZ();
        d.sww = tekstLubInny("SWW_RZ", "SWW");
        d.gtu = tekstLubInny("GTU_RZ", "GTU");
    } else {
        d.nazwa = tekst("NAZWA");
        d.stawka = liczba("STAWKAVAT");
        d.cena = dziesietna("CENA");
        d.ilosc = dziesietna("ILOSC");
        d.opis = OPIS();
        d.sww = tekst("SWW");
        d.gtu = tekst("GTU");
    }
    return d;
}

WynikPozycjiKorygowanych FunkcjeMagazynu::dodajPozycjeKorygowane(const KluczMagazynowy& nowy, const KluczMagazynowy& k,
                                                                 const Data& data)
{
    const int wybrany = SELECT();
    WynikPozycjiKorygowanych wynik;
    std::vector<DanePozycjiKorekty>& pozycje = wynik.pozycje;
    // The chain is read once a correction cut short before is settled, and its lines go to
    // the table of the new document's year, all of them or none, never beside lines the
    // document already has.
    const WynikDopisania dopisanie = DopisanieWierszyDokumentu::dopisz(
        "OBROTYT", nowy,
        [&] {
            pozycje = pozycjeLancucha(k);
            std::vector<WierszDokumentu> linie;
            for (const DanePozycjiKorekty& p : pozycje)
                linie.push_back(liniaKorekty(p, data));
            return linie;
        },
        true);
    if (!dopisanie.udane) {
        wynik.udane = false;
        wynik.blad = dopisanie.blad;
        pozycje.clear();
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

} // namespace jx::podstawy
