// What an invoice's printout, a document list and the settlements ask of one document: the
// original/copy caption, the promotion fund, the e-invoice settlement entries, whether the
// discounts are printed, the GTU codes, the sales representative, whether an invoice is final
// (settles advances) or a receipt is a simplified invoice, and the list icon. Each only reads;
// every query opened is closed and the caller's area is selected again.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "BladWykonania.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Liczby.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include "warehouse/ZapytaniaObrotow.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace jx::podstawy {

namespace {

constexpr const char* kLinie = "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";

// A member of the warehouse module's current print settings; NIL without them.
Wartosc ustawienieDruku(const char* czlon)
{
    const Wartosc u = ZmiennePubliczne::pobierz("MagDrukUstawieniaBiezace");
    if (!u.jestObiektem() || !u.obiekt()) return {};
    return u.obiekt()->wyslij(czlon, {});
}

bool jestDokumentem(const KluczMagazynowy& k)
{
    using namespace magazyn;
    return kolumna("SYMBOL").has_value() && kolumna("NUMER").has_value() && KluczMagazynowy::zWiersza().tenSam(k);
}

// A GTU group as the code printed: 6 (or "6", "06", "GTU_06") gives "GTU_06"; none for an
// empty group or 0.
std::string kodGTU(const Wartosc& w)
{
    double grupa = 0;
    if (w.jestLiczba()) {
        grupa = w.liczba();
    } else if (w.jestTekstem()) {
        std::string t = UPPER(ALLTRIM(w.tekst()));
        if (STARTSWITH(t, "GTU_")) t = t.substr(4);
        // Through the one reading: a group of more digits than a code has is none.
        if (!t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
            grupa = czytajZapisana(t, 2, 0, {}).liczba.value_or(0);
    }
    if (!(grupa > 0 && grupa < 100)) return {};
    char kod[16];
    std::snprintf(kod, sizeof kod, "GTU_%02d", static_cast<int>(grupa));
    return kod;
}

// Whether every line of the document has discount 0 (also when it has none).
bool rabatyZerowe(const KluczMagazynowy& k)
{
    bool zerowe = true;
    if (XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) {
        while (zerowe && XQLNEXT())
            if (magazyn::liczba("RABAT") != 0) zerowe = false;
        XQLCLOSE();
    }
    return zerowe;
}

// An entry's exact amount in grosze: its third element, the reader's exact text ("-1234.50");
// without it (another reader) the runtime number's decimal. None for a text of another form.
std::optional<__int128> groszeWpisu(const Tablica& wpis)
{
    if (wpis.size() > 2 && wpis[2].jestTekstem()) {
        const std::string t = wpis[2].jakoTekst();
        std::size_t i = t.starts_with('-') ? 1 : 0;
        const std::size_t kropka = t.find('.');
        if (kropka == std::string::npos || kropka == i || t.size() - kropka != 3 || t.size() > 24) return std::nullopt;
        __int128 grosze = 0;
        for (; i < t.size(); ++i) {
            if (i == kropka) continue;
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            grosze = grosze * 10 + (t[i] - '0');
        }
        return t.starts_with('-') ? -grosze : grosze;
    }
    return static_cast<__int128>(Dziesietna::zLiczby(wpis[0].jakoLiczba()).zaokraglona(2).milionowe() / 10000);
}

// The entries of one e-invoice settlement node of the header's KSEF_EX through the e-invoice
// extension reader found by name, summed exactly in grosze; none without that reader. An entry
// the reader refuses (an amount not written as an amount) raises the reader's error.
__int128 sumaWezla(const char* wezel, const Wartosc& rozszerzenie)
{
    const auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy("KSeFEX", "forID")) return 0;
    const Wartosc id[] = {Wartosc(wezel)};
    const Wartosc czytnik = rejestr.wywolaj("KSeFEX", "forID", Argumenty(id));
    if (!czytnik.jestObiektem() || !czytnik.obiekt()) return 0;
    const Wartosc tekst[] = {rozszerzenie};
    const Wartosc wpisy = czytnik.obiekt()->wyslij("loadKSeFNode", Argumenty(tekst));
    __int128 suma = 0;
    if (!wpisy.jestTablica() || !wpisy.tablica()) return suma;
    for (const Wartosc& wpis : *wpisy.tablica())
        if (wpis.jestTablica() && wpis.tablica() && !wpis.tablica()->empty()) {
            const std::optional<__int128> grosze = groszeWpisu(*wpis.tablica());
            if (!grosze) throw BladWykonania(std::string("Nieprawidłowa kwota w ") + wezel + " danych e-faktury.");
            suma += *grosze;
        }
    return suma;
}

} // namespace

std::string FunkcjeMagazynu::oryginalKopia(std::optional<double> numer)
{
    const Wartosc tryb = ustawienieDruku("DrukowanaFakturaOryginalKopia");
    const double t = tryb.jestLiczba() ? tryb.liczba() : 1;
    const double n = numer.value_or(1);
    if (t == 2) return "Oryginał";
    if (t == 3) return "Kopia";
    if (t == 4) return "";
    return n <= 1 ? "Oryginał/Kopia" : "Oryginał";
}

Dziesietna FunkcjeMagazynu::funduszPromocji(std::optional<double> rok, std::optional<std::string> symbol,
                                            std::optional<double> miesiac, std::optional<double> numer,
                                            std::optional<std::string> opis, double stawka)
{
    using namespace magazyn;
    const KluczMagazynowy k = KluczMagazynowy::zWiersza(rok, symbol, miesiac, numer);
    if (!opis) {
        // The document's description: the caller's row when it is the document, else its
        // header found by the key (a key of another document never reads the caller's row).
        if (jestDokumentem(k)) {
            opis = OPIS(std::nullopt, "OBROTYD");
        } else {
            const int wybrany = SELECT();
            opis = std::string();
            if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
                opis = OPIS(std::nullopt, "OBROTYD");
                XQLCLOSE();
            }
            DBSELECTAREA(wybrany);
        }
    }
    if (opis->find("%funduszPromocji%") == std::string::npos) return {};
    const Dziesietna netto = wartoscDokumentuNetto(k.rok, k.symbol, k.miesiac, k.numer).suma;
    return iloczyn(netto, Dziesietna::zLiczby(stawka), 2);
}

Dziesietna FunkcjeMagazynu::wartoscZWezlaRozliczen(std::optional<double> rok, std::optional<std::string> symbol,
                                                   std::optional<double> miesiac, std::optional<double> numer)
{
    using namespace magazyn;
    const KluczMagazynowy k = KluczMagazynowy::zWiersza(rok, symbol, miesiac, numer);
    const int wybrany = SELECT();
    Dziesietna kwota;
    if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
        // Closed, with the caller's area selected, also when an entry is refused.
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        const Wartosc rozszerzenie = kolumna("KSEF_EX").value_or(Wartosc());
        // Whatever refuses the sum, an entry or an amount past the range of the VAT arithmetic,
        // names the document.
        try {
            const __int128 grosze =
                sumaWezla("RozliczenieObciazenia", rozszerzenie) - sumaWezla("RozliczenieOdliczenia", rozszerzenie);
            kwota = Dziesietna::zMilionowychWZakresie(grosze * (Dziesietna::kSkala / 100));
        } catch (const BladWykonania& blad) {
            throw BladWykonania("Nie można odczytać rozliczenia e-faktury dokumentu " +
                                FunkcjeMagazynu::numerDokumentu(k.rok, k.symbol, k.miesiac, k.numer) + ": " +
                                blad.what());
        }
    }
    DBSELECTAREA(wybrany);
    return kwota;
}

Wartosc FunkcjeMagazynu::drukujInformacjeORabacie(const KluczMagazynowy& k)
{
    using namespace magazyn;
    Wartosc wynik = czlonFirmy("drukujRabat");
    const Wartosc niezerowy = czlonFirmy("drukujRabatNiezerowy");
    if (!niezerowy.jestLogiczna() || !niezerowy.logiczna()) return wynik;
    const int wybrany = SELECT();
    bool zerowe = rabatyZerowe(k);
    if (zerowe && korekta(k.symbol) && XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
        const KluczMagazynowy korygowany{liczba("KROK"), tekst("KSYMBOL"), liczba("KMIESIAC"), liczba("KNUMER")};
        XQLCLOSE();
        zerowe = rabatyZerowe(korygowany);
    }
    DBSELECTAREA(wybrany);
    if (zerowe) wynik = Wartosc(false);
    return wynik;
}

std::vector<std::string> FunkcjeMagazynu::GTU(const KluczMagazynowy& k)
{
    using namespace magazyn;
    const int wybrany = SELECT();
    std::vector<std::string> kody;
    if (XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) {
        while (XQLNEXT()) {
            std::string kod = kodGTU(kolumna("GTU").value_or(Wartosc()));
            if (kod.empty() && XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", tekst("MAGAZYN"), tekst("INDEX"))) {
                kod = kodGTU(kolumna("GTU").value_or(Wartosc()));
                XQLCLOSE();
            }
            if (!kod.empty() && std::find(kody.begin(), kody.end(), kod) == kody.end()) kody.push_back(kod);
        }
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return kody;
}

std::string FunkcjeMagazynu::przedstawicielHandlowy(const std::optional<std::string>& kod)
{
    using namespace magazyn;
    const std::string k = kod ? *kod : tekst("PRZED_HAND");
    const int wybrany = SELECT();
    std::string wynik = k;
    if (XQL("FROM PRZEDHAN WHERE PRZED_HAND={1}", k)) {
        wynik = ALLTRIM(tekst("NAZWISKO")) + " " + ALLTRIM(tekst("IMIE"));
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

bool FunkcjeMagazynu::fakturaKoncowa(const KluczMagazynowy& k)
{
    using namespace magazyn;
    if (wZbiorze(k.symbol, "FZ |KFZ")) return false;
    const int wybrany = SELECT();
    bool wynik = false;
    if (czlonFirmy("kartotekaTowarow").jakoLogiczna()) {
        // The special goods item that stands for an advance payment, asked of the warehouse
        // module's catalogue by name.
        std::string magazyn, indeks;
        const auto& rejestr = RejestrKlas::instancja();
        if (rejestr.maMetodeKlasy("KartotekaTowarowSpecjalnych", "pobierz")) {
            const Wartosc arg[] = {Wartosc("Zaliczka"), Wartosc(false)};
            const Wartosc t = rejestr.wywolaj("KartotekaTowarowSpecjalnych", "pobierz", Argumenty(arg));
            if (t.jestTablica() && t.tablica() && t.tablica()->size() >= 2) {
                magazyn = (*t.tablica())[0].jakoTekst();
                indeks = (*t.tablica())[1].jakoTekst();
            }
        }
        if (!magazyn.empty() && !indeks.empty() && XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) {
            while (!wynik && XQLNEXT())
                // Compared without the trailing blanks of the fields' width (the server keeps none).
                wynik = RTRIM(tekst("MAGAZYN")) == RTRIM(magazyn) && RTRIM(tekst("INDEX")) == RTRIM(indeks);
            XQLCLOSE();
        }
    } else if (XQL(kLinie, k.rok, k.symbol, k.miesiac, k.numer)) {
        while (!wynik && XQLNEXT())
            wynik = UPPER(tekst("NAZWA")).find("ZALICZK") != std::string::npos && wartosc() < 0;
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return wynik;
}

bool FunkcjeMagazynu::fakturaUproszczona(const KluczMagazynowy& k)
{
    using namespace magazyn;
    const int wybrany = SELECT();
    std::string nip;
    bool paragon = false, fiskalny = false;
    Data data = Data::dzis();
    Dziesietna wartoscFaktury;
    double typ = 0;
    if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
        nip = tekst("NIP");
        paragon = logiczna("LPARA");
        fiskalny = logiczna("LFISK");
        data = kolumna("DATA_FAKT").value_or(Wartosc()).jakoData();
        wartoscFaktury = dziesietna("WARTOSC_F");
        typ = liczba("TYP_FAKT");
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    return paragon && fiskalny && !ALLTRIM(nip).empty() && !data.pusta() && wartoscFaktury <= Dziesietna(450) &&
           typ == 0;
}

Wartosc FunkcjeMagazynu::ikona()
{
    using namespace magazyn;
    const char* bitmapa = "XbpBitmapNo";
    if (!kolumna("KSEF_REF"))
        bitmapa = "XbpBitmapNo";
    else if (!ALLTRIM(tekst("KSEF_REF")).empty())
        bitmapa = "XbpBitmapKsef";
    else if (ALLTRIM(tekst("KSEF_TYP")) == "OFF")
        bitmapa = "XbpBitmapKsefOffline";
    else if (logiczna("ZALACZNIK"))
        bitmapa = "XbpBitmapPaperClip";
    return ZmiennePubliczne::pobierz(bitmapa);
}

} // namespace jx::podstawy
