#include "FormularzePit.h"

#include "FormularzBiezacy.h"

#include "Drukarka.h"
#include "EDeklaracje.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "WydrukiKsiag.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/PodatekDochodowy.h"

#include <QString>

#include <algorithm>

namespace jx {

bool OknoFormularza::lHidden = false;

namespace {

enum class Rodzaj { brak, pit5, pit5l, pit4 };

struct Formularz {
    Rodzaj rodzaj = Rodzaj::brak;
    bool wczytany = false;
    int rok = 0;
    int miesiac = 0;
    std::string podatnik, nip, pesel;
    bool kwartalnie = false;
    double udzial = 0;
    ZaliczkaPit zaliczka;
};

Formularz& biezacy()
{
    static Formularz f;
    return f;
}

int rokKsiegowy()
{
    return ZmiennePubliczne::istnieje("RokKsiegowy")
               ? static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba())
               : 0;
}

void otworz(Rodzaj r)
{
    biezacy() = Formularz{};
    biezacy().rodzaj = r;
}

// The income of the tax book from January to the month, in zloty (revenue less costs).
double dochodKsiazki(int miesiac)
{
    if (miesiac < 1) return 0;
    const auto s = PodatkowaKsiegaSumy(miesiac).sumy(true);
    const std::int64_t przychod = s[0] + s[1];
    const std::int64_t koszty = s[3] + s[4] + s[5] + s[6];
    return zGroszy(przychod - koszty);
}

std::string h(const std::string& t)
{
    return QString::fromStdString(t).toHtmlEscaped().toStdString();
}

} // namespace

ZaliczkaPit obliczZaliczke(bool liniowy, int rok, int miesiac, double udzial, bool kwartalnie)
{
    auto podatekDo = [&](int m, double& dochod) {
        if (m < 1) {
            dochod = 0;
            return 0.0;
        }
        dochod = ZAOKRAGLIJ(std::max(0.0, dochodKsiazki(m) * udzial / 100), 0);
        const double t = liniowy ? podstawy::PodatekDochodowy::obliczPodatekLiniowy(dochod)
                                 : podstawy::PodatekDochodowy::obliczPodatek(dochod, rok, m);
        return ZAOKRAGLIJ(t, 0);
    };
    ZaliczkaPit z;
    double poprzedni = 0;
    z.podatek = podatekDo(miesiac, z.dochod);
    z.wczesniej = podatekDo(miesiac - (kwartalnie ? 3 : 1), poprzedni);
    z.doZaplaty = std::max(0.0, z.podatek - z.wczesniej);
    return z;
}

void URUCHOMPIT5(const Wartosc&)
{
    otworz(Rodzaj::pit5);
}
void URUCHOMPIT5L(const Wartosc&)
{
    otworz(Rodzaj::pit5l);
}
void URUCHOMPIT4(const Wartosc&)
{
    otworz(Rodzaj::pit4);
}

void PrzeczytajForm(int miesiac, std::optional<long> rekord)
{
    Formularz& f = biezacy();
    if (f.rodzaj == Rodzaj::brak) return;
    const Rodzaj r = f.rodzaj;
    f = Formularz{};
    f.rodzaj = r;
    f.rok = rokKsiegowy();
    f.miesiac = miesiac;
    if (r == Rodzaj::pit4) {
        f.wczytany = true;
        return;
    }
    if (!rekord) return;
    const int poprzedni = SELECT();
    if (OTWORZZBIOR("WSPOLNIK", Wartosc(), false) > 0) {
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(static_cast<std::uint32_t>(*rekord));
        if (!o.eof()) {
            auto t = [&](const char* n) { return o.maPole(n) ? ALLTRIM(o.pole(n).jakoTekst()) : std::string(); };
            auto l = [&](const std::string& n) { return o.maPole(n) ? o.pole(n).jakoLiczba() : 0.0; };
            f.podatnik = ALLTRIM(t("IMIE") + " " + t("NAZWISKO"));
            f.nip = t("NIP");
            f.pesel = t("PESEL");
            f.kwartalnie = l("POD_OKRES") == 1;
            f.udzial = l(std::string("UDZIAL") + (miesiac < 10 ? "0" : "") + std::to_string(miesiac));
            f.zaliczka = obliczZaliczke(r == Rodzaj::pit5l, f.rok, miesiac, f.udzial, f.kwartalnie);
            f.wczytany = true;
        }
        ZAMKNIJZBIOR();
    }
    DBSELECTAREA(poprzedni);
}

std::string DRUKUJFORMULARZ(bool)
{
    if (jestBiezacaEDeklaracja()) return drukujBiezacaEDeklaracje();
    const Formularz& f = biezacy();
    if (f.rodzaj == Rodzaj::brak || !f.wczytany) {
        ZmiennePubliczne::ustaw("cDrukPDFNazwaPliku", Wartosc(std::string()));
        return {};
    }
    const std::string okres = std::to_string(f.rok) + "-" + (f.miesiac < 10 ? "0" : "") + std::to_string(f.miesiac);
    std::string symbol = f.rodzaj == Rodzaj::pit5 ? "PIT-5" : f.rodzaj == Rodzaj::pit5l ? "PIT-5L" : "PIT-4";
    std::string s = "<html><body style=\"font-family:sans-serif; font-size:10pt\"><h2>" + symbol +
                    "</h2><p>Okres: " + okres + "</p>";
    if (f.rodzaj == Rodzaj::pit4) {
        s += "<p>Zaliczki pobrane od pracowników: brak danych płacowych w programie.</p>";
    } else {
        s += "<p>Podatnik: " + h(f.podatnik) + "<br>NIP: " + h(f.nip) + "<br>Udział: " + tekstStaly(f.udzial, 2) + "%" +
             (f.kwartalnie ? "<br>Zaliczki kwartalne" : "") +
             "</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
             "<tr><td>Dochód od początku roku</td><td>" +
             KWOTA(f.zaliczka.dochod) + "</td></tr><tr><td>Podatek od początku roku</td><td>" +
             KWOTA(f.zaliczka.podatek) + "</td></tr><tr><td>Podatek za okresy poprzednie</td><td>" +
             KWOTA(f.zaliczka.wczesniej) + "</td></tr><tr><td><b>Do zapłaty</b></td><td><b>" +
             KWOTA(f.zaliczka.doZaplaty) + "</b></td></tr></table>";
    }
    s += "</body></html>";
    std::string tytul = symbol + " " + okres;
    if (!f.podatnik.empty()) tytul += " " + f.podatnik;
    if (!f.pesel.empty()) tytul += " " + f.pesel;
    return drukujDokumentPdf(tytul, s);
}

void ZAMKNIJFORMULARZJAKJEST()
{
    zamknijBiezacaEDeklaracje();
    zamknijFormularzBiezacy();
    biezacy() = Formularz{};
}

BlokPrzelewu FormPrzyciskPrzelew()
{
    const Formularz f = biezacy();
    // Another form than an income-tax one (the contribution declaration) answers for itself.
    if (!f.wczytany)
        if (const BlokPtr inny = przyciskPrzelewuBiezacego())
            return [inny] { return (*inny)({}); };
    // PIT-4 has no payroll data here: no transfer, so no amount is claimed.
    if (!f.wczytany || f.rodzaj == Rodzaj::pit4 || f.rodzaj == Rodzaj::brak) return {};
    return [f] { return Wartosc{Wartosc(f.zaliczka.doZaplaty), Wartosc(f.nip)}; };
}

} // namespace jx
