// The month in which an asset's depreciation ends: its liquidation month, the month the
// forward projection uses the value up in, or the month of its latest stored charge.
#include "assets/FunkcjeAmortyzacji.h"
#include "assets/Grosze.h"
#include "assets/WspolneAktywow.h"

#include "Sciezki.h"
#include "SilnikXql.h"

#include <map>

namespace jx::podstawy {

namespace {

void nastepny(int& rok, int& miesiac)
{
    if (++miesiac > 12) {
        miesiac = 1;
        ++rok;
    }
}

void poprzedni(int& rok, int& miesiac)
{
    if (--miesiac < 1) {
        miesiac = 12;
        --rok;
    }
}

// The suspension as the projection asks it: every year from its own months, the current
// year from the current company, another year from its own company (read once per year),
// and a year without data is not suspended. A suspension of the current December thus no
// longer stands for every projected year.
class ZawieszeniaProjekcji {
public:
    bool operator()(int rok, int miesiac)
    {
        using namespace aktywa;
        while (miesiac < 1) {
            --rok;
            miesiac += 12;
        }
        if (miesiac > 12) return false;
        auto it = lata_.find(rok);
        if (it == lata_.end()) it = lata_.emplace(rok, zawieszeniaRoku(rok)).first;
        return it->second && (*it->second)[static_cast<std::size_t>(miesiac)];
    }

private:
    std::map<int, std::optional<std::array<bool, 13>>> lata_;
};

// The change documents of the asset not settled yet (one dated in the last computed month, or
// entered after its month was computed): the month each will count in, as the charges will
// take it (an improvement from the month after its document, a change in its own month), and
// the initial value it adds.
std::vector<std::pair<int, double>> nierozliczoneDokumenty(const std::string& nrInwen, const Data& zakupu)
{
    using namespace aktywa;
    std::vector<std::pair<int, double>> wynik;
    if (ALLTRIM(nrInwen).empty()) return wynik;
    ZachowanieObszaru zachowanie;
    for (int rok = pierwszyRokDokumentow(zakupu); rok <= rokKsiegowy(); ++rok) {
        if (!XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", rok, nrInwen)) continue;
        while (XQLNEXT()) {
            const ObszarRoboczy& d = biezacyObszar();
            const Data data = pole(d, "DATA_DOK").jakoData();
            if (pole(d, "ROZLICZ").jakoLogiczna() || data.pusta()) continue;
            const std::string rodzaj = ALLTRIM(pole(d, "DOKUMENT").jakoTekst());
            int r = data.rok(), m = data.miesiac();
            if (rodzaj == "MT") {
                nastepny(r, m);
                wynik.emplace_back(r * 100 + m, pole(d, "WARTOSC").jakoLiczba());
            } else if (rodzaj == "PK") {
                wynik.emplace_back(r * 100 + m, pole(d, "ZM_WINWEN").jakoLiczba());
            }
        }
        XQLCLOSE();
    }
    return wynik;
}

} // namespace

std::string FunkcjeAmortyzacji::dataZakonczeniaAmortyzacji()
{
    using namespace aktywa;
    const int obszar = SELECT();
    ObszarRoboczy* o = PulaZbiorow::biezaca().obszar(obszar);
    if (!o) return {};

    // 1.
    const Data likwidacji = pole(*o, "DATA_LIK").jakoData();
    if (!likwidacji.pusta()) return tekstMiesiaca(likwidacji.rok(), likwidacji.miesiac());

    // 2. The last computed month.
    const int biezacy = rokKsiegowy();
    const Data naliczony = pole(*o, "DATA_OAM").jakoData();
    const std::string miesiacNaliczania = pole(*o, "MIES_NAMOR").jakoTekst();
    int rok = biezacy, miesiac = 1;
    if (!naliczony.pusta()) {
        rok = naliczony.rok();
        miesiac = naliczony.miesiac();
    } else if (static_cast<int>(VAL(miesiacNaliczania.substr(0, 4))) == biezacy) {
        miesiac = static_cast<int>(VAL(miesiacNaliczania.size() > 4 ? miesiacNaliczania.substr(4, 2) : ""));
    }

    // 3.
    const std::string nrInwen = pole(*o, "NR_INWEN").jakoTekst();
    Grosze pozostalo =
        naGrosze(WartoscInwentarzowa(nrInwen, pole(*o, "WART_POCZ").jakoLiczba(), pole(*o, "UMORZENIE").jakoLiczba(),
                                     pole(*o, "DATA_ZAK").jakoData()));
    DBSELECTAREA(obszar);

    // 4. Forward projection, its charges from the value they will be computed from: the
    // documents not settled yet count as the saving computation of their month will count them.
    if (pozostalo > 0) {
        if (pole(*o, "BRAK_AMO").jakoLogiczna()) return {};
        const auto nierozliczone = nierozliczoneDokumenty(nrInwen, pole(*o, "DATA_ZAK").jakoData());
        DBSELECTAREA(obszar);
        nastepny(rok, miesiac);
        int budzet = 120, zerowe = 0, zawieszone = 0;
        ZawieszeniaProjekcji zawieszenia;
        const Zawieszenie zawieszenie = [&zawieszenia](int r, int m) { return zawieszenia(r, m); };
        while (pozostalo > 0 && zerowe <= 13 && zawieszone <= 13 && budzet > 0) {
            Parametry p;
            p.rok = rok;
            p.miesiac = miesiac;
            p.doUmorzenia = naZlote(pozostalo);
            p.nierozliczone = nierozliczone;
            DBSELECTAREA(obszar);
            const Wynik w = przelicz(p, zawieszenie);
            const Grosze odpis = naGrosze(w.odpis);
            if (w.zawieszona) {
                ++zawieszone;
                zerowe = 0;
            } else {
                zawieszone = 0;
                zerowe = odpis == 0 ? zerowe + 1 : 0;
            }
            pozostalo -= odpis;
            if (pozostalo > 0) nastepny(rok, miesiac);
            --budzet;
        }
        DBSELECTAREA(obszar);
        if (zawieszone > 13) return {};
        // The month that uses the value up counts, also when it is the last of the budget.
        if (pozostalo > 0 && budzet <= 0) return "(więcej niż " + std::to_string(10) + " lat)";
        return tekstMiesiaca(rok, miesiac);
    }

    // 5. Backward search for the latest month with a charge.
    const Data przyjecia = pole(*o, "DATA_PRZ").jakoData();
    while (!przyjecia.pusta() && przyjecia < GOTOWADATA(rok, miesiac, 1)) {
        Grosze odpis = 0;
        if (XQL("FROM AMORTYZ WHERE ROK={1} AND MSC_AMO={2} AND NR_INWEN={3}", rok, miesiac, nrInwen)) {
            odpis = naGrosze(pole(biezacyObszar(), "WARTOSC").jakoLiczba());
            XQLCLOSE();
        }
        if (odpis != 0) break;
        poprzedni(rok, miesiac);
    }
    DBSELECTAREA(obszar);
    return tekstMiesiaca(rok, miesiac);
}

} // namespace jx::podstawy
