// The fixed order of VAT rates in which every per-rate table of a document is held, net and
// gross unit prices, and the rate texts of screens and printed invoices.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "vat/StawkiVAT.h"

#include "BladWykonania.h"
#include "Tlumacz.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace jx::podstawy {

namespace {

// A register column code; a value that is no whole number is a code no row has.
int kodStawki(double kod)
{
    if (!std::isfinite(kod) || kod != std::floor(kod) || std::abs(kod) > 1e6) return std::numeric_limits<int>::min();
    return static_cast<int>(kod);
}

OpcjeStawek opcje(const Data& data, int typ, const std::string& kraj)
{
    OpcjeStawek o;
    o.data = data;
    o.typTransakcji = typ;
    o.kraj = kraj;
    return o;
}

// A numeric member of the invoice printing module's current settings; 0 while it has set
// none (no invoice is being printed).
double ustawienieDruku(const char* czlon)
{
    const Wartosc ustawienia = ZmiennePubliczne::pobierz("MagDrukUstawieniaBiezace");
    if (!ustawienia.jestObiektem() || !ustawienia.obiekt()) return 0;
    try {
        return ustawienia.obiekt()->wyslij(czlon, {}).liczbaLubZero();
    } catch (const BladWykonania&) {
        return 0;
    }
}

constexpr int kNiePodlega = -2;

} // namespace

const std::vector<int>& FunkcjeMagazynu::aStawkiVAT()
{
    // Taken once from the rate sets; edits of the sets change percents, never codes.
    static const std::vector<int> kody = StawkiVAT::wszystkieStawki();
    return kody;
}

KwotyStawek FunkcjeMagazynu::tabela()
{
    return {};
}

int FunkcjeMagazynu::stawkaVATwTabeli(double kod)
{
    const auto& kody = aStawkiVAT();
    for (std::size_t i = 0; i < kody.size(); ++i)
        if (kody[i] == kod) return static_cast<int>(i) + 1;
    return static_cast<int>(std::find(kody.begin(), kody.end(), kNiePodlega) - kody.begin()) + 1;
}

Dziesietna FunkcjeMagazynu::stawkaVATwartosc(double kod, const Data& data, int typ, const std::string& kraj)
{
    return StawkiVAT::wartosc(kodStawki(kod), opcje(data, typ, kraj));
}

double FunkcjeMagazynu::cenaNetto(double cena, double kod, const Data& data, int typ, const std::string& kraj)
{
    const Dziesietna r = stawkaVATwartosc(kod, data, typ, kraj);
    const Dziesietna c = Dziesietna::zLiczby(cena);
    if (r.zero()) return c.liczba();
    // The VAT part of a gross price: price × r / (100 + r), rounded to the price decimals.
    const Dziesietna vat =
        magazyn::zaokraglij(static_cast<__int128>(c.milionowe()) * r.milionowe(),
                            static_cast<__int128>(100) * Dziesietna::kSkala + r.milionowe(), miejscaCenMagazynu());
    return (c - vat).liczba();
}

double FunkcjeMagazynu::cenaBrutto(double cena, double kod, const Data& data, int typ, const std::string& kraj)
{
    const Dziesietna r = stawkaVATwartosc(kod, data, typ, kraj);
    const Dziesietna c = Dziesietna::zLiczby(cena);
    const Dziesietna vat = magazyn::zaokraglij(static_cast<__int128>(c.milionowe()) * r.milionowe(),
                                               static_cast<__int128>(100) * Dziesietna::kSkala, miejscaCenMagazynu());
    return (c + vat).liczba();
}

std::string FunkcjeMagazynu::stawkaVAT(double kod, const Data& data, int typ, const std::string& kraj)
{
    if (kod == kNiePodlega) {
        if (podatnikiemJestNabywca(typ)) return {};
        if (typ == 5 || typ == 10) return {};
    }
    return StawkiVAT::opis(kodStawki(kod), opcje(data, typ, kraj));
}

std::string FunkcjeMagazynu::stawkaVATdruk(double kod, const Data& data, int typ, const std::string& kraj)
{
    std::string tekst;
    if (kod == kNiePodlega) {
        // The codes of the invoice's transaction-type field are those of our own tests.
        if (podatnikiemJestNabywca(typ))
            tekst = ustawienieDruku("nFakturaPodatnikiemNabywcaDrukujStawkeNP") == 2 ? "OO" : "";
        else if (pozaTerytoriumKraju(typ))
            tekst = ustawienieDruku("nFakturaPozaTerytoriumKrajuDrukujStawkeNP") == 1 ? "" : "NP";
        else if (typ == 5 || typ == 10)
            tekst = "";
        else
            tekst = "NP";
    } else {
        tekst = StawkiVAT::opisKrotki(kodStawki(kod), opcje(data, typ, kraj));
    }
    if (!tekst.empty() && !std::isdigit(static_cast<unsigned char>(tekst[0]))) tekst = TXTTRANSLATE(tekst);
    return tekst;
}

} // namespace jx::podstawy
