// The values of an asset from its initial value and change documents, its charges of a
// year and up to a year, and the questions about the depreciation tables.
#include "assets/FunkcjeAmortyzacji.h"
#include "assets/Grosze.h"
#include "assets/JednostkaPrzeliczenia.h"
#include "assets/WspolneAktywow.h"

#include "Sciezki.h"
#include "SilnikXql.h"

#include <filesystem>

namespace jx::podstawy {

namespace {

enum class Rodzaj { Pelna, Biezaca, Rozliczona };

// A month's copy that a value is read from: its year's documents are those of its own table,
// and only documents dated up to the end of its month count.
struct Kopia {
    std::string dokumenty; // the copy's DOKUMENT, without extension
    int rok = 0;
    Data koniec;
};

// The contribution of one change document to the value.
Grosze wklad(Rodzaj rodzaj, const ObszarRoboczy& o)
{
    using namespace aktywa;
    const std::string dokument = ALLTRIM(pole(o, "DOKUMENT").jakoTekst());
    if (dokument == "MT") return naGrosze(pole(o, "WARTOSC").jakoLiczba());
    if (dokument == "PK") return naGrosze(pole(o, "ZM_WINWEN").jakoLiczba());
    if (dokument == "LT" && rodzaj == Rodzaj::Biezaca) return -naGrosze(pole(o, "WARTOSC").jakoLiczba());
    return 0;
}

bool poKopii(const Kopia* kopia, const ObszarRoboczy& o)
{
    if (!kopia) return false;
    const Data data = aktywa::pole(o, "DATA_DOK").jakoData();
    return !data.pusta() && data > kopia->koniec;
}

// The documents of the copy's own year, from the copy's table opened by its path.
Grosze zKopii(Rodzaj rodzaj, const std::string& nrInwen, const Kopia& kopia)
{
    using namespace aktywa;
    ZachowanieObszaru zachowanie;
    Grosze wynik = 0;
    // A copy kept without its documents has none to count.
    if (OTWORZZBIOR(kopia.dokumenty, Wartosc(), false) <= 0) return wynik;
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
        const ObszarRoboczy& o = biezacyObszar();
        if (RTRIM(pole(o, "NR_INWEN").jakoTekst()) != RTRIM(nrInwen)) continue;
        if (static_cast<int>(pole(o, "ROK").liczbaLubZero()) != kopia.rok || poKopii(&kopia, o)) continue;
        if (rodzaj == Rodzaj::Rozliczona && !pole(o, "ROZLICZ").jakoLogiczna()) continue;
        wynik += wklad(rodzaj, o);
    }
    ZAMKNIJZBIOR();
    return wynik;
}

// The initial value with the contributions of the asset's change documents, year by year
// from the year of purchase (2000 without one) up to the accounting year.
Grosze wartoscPoczatkowa(Rodzaj rodzaj, const std::string& nrInwen, double wartoscPoczatkowa, const Data& zakupu,
                         const Kopia* kopia = nullptr)
{
    using namespace aktywa;
    if (ALLTRIM(nrInwen).empty()) return 0;
    ZachowanieObszaru zachowanie;
    Grosze wynik = naGrosze(wartoscPoczatkowa);
    const int ostatni = rokKsiegowy();
    // A saving computation of the asset under way counts the documents it settles as settled.
    const JednostkaPrzeliczenia* j = biezacaJednostka();
    if (j && RTRIM(j->nrInwen) != RTRIM(nrInwen)) j = nullptr;
    for (int rok = pierwszyRokDokumentow(zakupu); rok <= ostatni; ++rok) {
        if (kopia && rok == kopia->rok) {
            wynik += zKopii(rodzaj, nrInwen, *kopia);
            continue;
        }
        if (!XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", rok, nrInwen)) continue;
        while (XQLNEXT()) {
            const ObszarRoboczy& o = biezacyObszar();
            // The settled value counts every settled document, whatever documents not yet
            // settled stand between them (an increase dated in the month computed waits).
            const bool rozliczony =
                pole(o, "ROZLICZ").jakoLogiczna() || (j && j->rozliczany(rok, static_cast<std::uint32_t>(XQLRECNO())));
            if ((rodzaj == Rodzaj::Rozliczona && !rozliczony) || poKopii(kopia, o)) continue;
            wynik += wklad(rodzaj, o);
        }
        XQLCLOSE();
    }
    return std::max<Grosze>(wynik, 0);
}

} // namespace

double FunkcjeAmortyzacji::WartoscPoczatkowaPelna(const std::string& nrInwen, double wartosc, const Data& zakupu)
{
    return naZlote(wartoscPoczatkowa(Rodzaj::Pelna, nrInwen, wartosc, zakupu));
}

double FunkcjeAmortyzacji::WartoscPoczatkowa(const std::string& nrInwen, double wartosc, const Data& zakupu)
{
    return naZlote(wartoscPoczatkowa(Rodzaj::Biezaca, nrInwen, wartosc, zakupu));
}

double FunkcjeAmortyzacji::WartoscPoczatkowaRozliczona(const std::string& nrInwen, double wartosc, const Data& zakupu)
{
    return naZlote(wartoscPoczatkowa(Rodzaj::Rozliczona, nrInwen, wartosc, zakupu));
}

double FunkcjeAmortyzacji::WartoscInwentarzowa(const std::string& nrInwen, double wartosc, double umorzenie,
                                               const Data& zakupu)
{
    const Grosze w = wartoscPoczatkowa(Rodzaj::Biezaca, nrInwen, wartosc, zakupu) - naGrosze(umorzenie);
    return naZlote(std::max<Grosze>(w, 0));
}

double FunkcjeAmortyzacji::WartoscInwentarzowaRozliczona(const std::string& nrInwen, double wartosc, double umorzenie,
                                                         const Data& zakupu)
{
    const Grosze w = wartoscPoczatkowa(Rodzaj::Rozliczona, nrInwen, wartosc, zakupu) - naGrosze(umorzenie);
    return naZlote(std::max<Grosze>(w, 0));
}

Wartosc FunkcjeAmortyzacji::WartoscInwentarzowaSrodkaTrwalego(const std::string& nrInwen, const std::string& klucz)
{
    using namespace aktywa;
    const int rok = static_cast<int>(VAL(klucz.substr(0, 4)));
    const int miesiac = static_cast<int>(VAL(klucz.size() > 4 ? klucz.substr(4, 2) : ""));
    const std::string folder = katalogKorzenia() + zZerami(rok, 4) + "\\ST-" + zZerami(miesiac, 2);
    std::error_code blad;
    if (!std::filesystem::exists(sciezkaZ(folder + "\\SRODKI." + DBCOMPONENTDATAEXT()), blad)) return {};

    // The year and its folder point at the copy while it is read.
    const Wartosc rokZapisany = ZmiennePubliczne::pobierz("RokKsiegowy");
    const Wartosc katalogZapisany = ZmiennePubliczne::pobierz("KatalogDanych");
    struct Przywrocenie {
        const Wartosc& rok;
        const Wartosc& katalog;
        ~Przywrocenie()
        {
            ZmiennePubliczne::ustaw("RokKsiegowy", rok);
            ZmiennePubliczne::ustaw("KatalogDanych", katalog);
        }
    } przywrocenie{rokZapisany, katalogZapisany};
    ZmiennePubliczne::ustaw("RokKsiegowy", rok);
    ZmiennePubliczne::ustaw("KatalogDanych", folder + "\\");

    Wartosc wynik;
    if (OTWORZZBIOR(folder + "\\SRODKI") <= 0) return wynik;
    const int obszar = SELECT();
    const std::string szukany = ALLTRIM(nrInwen);
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
        const ObszarRoboczy& o = biezacyObszar();
        if (ALLTRIM(pole(o, "NR_INWEN").jakoTekst()) != szukany) continue;
        const std::string nr = pole(o, "NR_INWEN").jakoTekst();
        const double poczatkowa = pole(o, "WART_POCZ").jakoLiczba();
        const double umorzenie = pole(o, "UMORZENIE").jakoLiczba();
        const Data zakupu = pole(o, "DATA_ZAK").jakoData();
        // The copy's own documents, as they stood in its month: never the live year's.
        const Kopia kopia{folder + "\\DOKUMENT", rok, OSTATNIDZIENMIESIACA(rok, miesiac)};
        const Grosze w = wartoscPoczatkowa(Rodzaj::Biezaca, nr, poczatkowa, zakupu, &kopia) - naGrosze(umorzenie);
        wynik = naZlote(std::max<Grosze>(w, 0));
        DBSELECTAREA(obszar);
    }
    DBSELECTAREA(obszar);
    ZAMKNIJZBIOR();
    return wynik;
}

Wartosc FunkcjeAmortyzacji::OstatniMiesiacAmortyzacji()
{
    ZachowanieObszaru zachowanie;
    if (OTWORZZBIOR("AMORTYZ", 1) <= 0) return {};
    biezacyObszar().naKoniec();
    const Wartosc wynik = biezacyObszar().eof() ? Wartosc() : biezacyObszar().pole("MSC_AMO");
    ZAMKNIJZBIOR();
    return wynik;
}

bool FunkcjeAmortyzacji::BylaAmortyzacja()
{
    using namespace aktywa;
    ZachowanieObszaru zachowanie;
    if (OTWORZZBIOR("SRODKI") <= 0) return false;
    bool byla = false;
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof() && !byla; biezacyObszar().pomin())
        byla = !pole(biezacyObszar(), "DATA_OAM").jakoData().pusta();
    ZAMKNIJZBIOR();
    return byla;
}

bool FunkcjeAmortyzacji::BylaAmortyzacjaDlaSrodka(const std::string& nrInwen)
{
    using namespace aktywa;
    ZachowanieObszaru zachowanie;
    if (!XQL("FROM AMORTYZ WHERE ROK={1} AND NR_INWEN={2}", rokKsiegowy(), nrInwen)) return false;
    XQLCLOSE();
    return true;
}

std::optional<double> FunkcjeAmortyzacji::PrzygotujKUP(const std::string& nrInwen, std::optional<int> rok)
{
    using namespace aktywa;
    ZachowanieObszaru zachowanie;
    if (!XQL("FROM SRODKI WHERE ROK={1} AND NR_INWEN={2}", rok.value_or(rokKsiegowy()), nrInwen)) return std::nullopt;
    const ObszarRoboczy& o = biezacyObszar();
    const double procent = pole(o, "KUP").jakoLogiczna() ? pole(o, "KUP_PROC").jakoLiczba() : 100.0;
    XQLCLOSE();
    return procent;
}

namespace {

// A charge's deductible part, each charge rounded by itself.
Grosze czescKosztowa(double wartosc, std::optional<double> procent)
{
    if (!procent || *procent >= 100.0) return naGrosze(wartosc);
    return naGrosze(ZAOKRAGLIJ(wartosc * *procent / 100.0, 2));
}

Grosze odpisyWRoku(const std::string& nrInwen, int rok, bool kup)
{
    using namespace aktywa;
    // Without a row of the asset in the year the whole charge counts.
    const std::optional<double> procent = kup ? FunkcjeAmortyzacji::PrzygotujKUP(nrInwen, rok) : std::nullopt;
    ZachowanieObszaru zachowanie;
    Grosze suma = 0;
    if (XQL("FROM AMORTYZ WHERE ROK={1} AND NR_INWEN={2}", rok, nrInwen)) {
        while (XQLNEXT())
            suma += czescKosztowa(pole(biezacyObszar(), "WARTOSC").jakoLiczba(), procent);
        XQLCLOSE();
    }
    return suma;
}

} // namespace

double FunkcjeAmortyzacji::WartoscOdpisowAmortyzacyjnychWRoku(const std::string& nrInwen, std::optional<int> rok,
                                                              bool kup)
{
    using namespace aktywa;
    return naZlote(odpisyWRoku(nrInwen, rok.value_or(rokKsiegowy()), kup));
}

double FunkcjeAmortyzacji::WartoscOdpisowAmortyzacyjnychDoRokuWlacznie(const std::string& nrInwen,
                                                                       std::optional<int> rokArg, bool kup)
{
    using namespace aktywa;
    const int rok = rokArg.value_or(rokKsiegowy());
    ZachowanieObszaru zachowanie;
    int pierwszy = rok;
    if (XQL("FROM SRODKI WHERE ROK={1} AND NR_INWEN={2}", rok, nrInwen)) {
        const Data przyjecia = pole(biezacyObszar(), "DATA_PRZ").jakoData();
        if (!przyjecia.pusta()) pierwszy = przyjecia.rok();
        XQLCLOSE();
    }
    Grosze suma = 0;
    Grosze umorzenieOtwarcia = 0;
    // Walked downwards, so the opening document of the earliest year that has one decides.
    for (int y = rok; y >= pierwszy; --y) {
        suma += odpisyWRoku(nrInwen, y, kup);
        const std::optional<double> procent = kup ? PrzygotujKUP(nrInwen, y) : std::nullopt;
        if (!XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", y, nrInwen)) continue;
        while (XQLNEXT()) {
            const ObszarRoboczy& o = biezacyObszar();
            const std::string dokument = ALLTRIM(pole(o, "DOKUMENT").jakoTekst());
            if (dokument == "OT")
                umorzenieOtwarcia = 0;
            else if (dokument == "BO")
                umorzenieOtwarcia = czescKosztowa(pole(o, "UMORZENIE").jakoLiczba(), procent);
        }
        XQLCLOSE();
    }
    return naZlote(suma + umorzenieOtwarcia);
}

int FunkcjeAmortyzacji::liczbaMiesiecy()
{
    using namespace aktywa;
    const ObszarRoboczy* o = wybranyObszar();
    if (!o || pole(*o, "SEZONR").jakoLogiczna()) return 12;
    const std::string sezon = pole(*o, "SEZON").jakoTekst();
    int n = 0;
    for (std::size_t i = 0; i < 12 && i < sezon.size(); ++i)
        if (sezon[i] == 'T') ++n;
    return n == 0 ? 12 : n;
}

} // namespace jx::podstawy
