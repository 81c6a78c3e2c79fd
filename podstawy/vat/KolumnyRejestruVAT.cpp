// The VAT-register columns of the current row: one net and one VAT column per register
// column code, the exempt, not-subject and not-deductible columns, and the row's totals.
// The rate a column stands for comes from the set in force; the columns never change.

#include "vat/Kursy.h"
#include "vat/StawkiVAT.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <cstdio>

namespace jx::podstawy {

namespace {

constexpr int kKodyNetto[] = {22, 12, 7, 3, 81, 82, 83, 84, 0};
constexpr int kKodyVat[] = {22, 12, 7, 3, 81, 82, 83, 84};

struct Wiersz {
    DostepDoPol* dostep = dostepDoPol();
    int obszar = dostep ? dostep->biezacyObszar() : 0;

    int pozycja(const std::string& kolumna) const { return obszar ? dostep->pozycjaPola(obszar, kolumna) : -1; }
    bool ma(const std::string& kolumna) const { return pozycja(kolumna) >= 0; }
    // A column the row must have: the runtime error names it when the table lacks it.
    Wartosc wartosc(const std::string& kolumna) const
    {
        const int p = pozycja(kolumna);
        if (p < 0) throw BladWykonania("Bieżący zbiór nie ma pola " + kolumna);
        return dostep->wartoscPola(obszar, p);
    }
    Dziesietna liczba(const std::string& kolumna) const { return Dziesietna::zLiczby(wartosc(kolumna).jakoLiczba()); }
    std::string tekst(const std::string& kolumna) const { return wartosc(kolumna).jakoTekst(); }
};

std::vector<StawkaVATRekord> stawkiWDniu(const Data& data)
{
    OpcjeStawek o;
    o.data = data;
    return StawkiVAT::Stawki(o);
}

// The currency step of the totals: only rows kept in the member state's currency.
Dziesietna wWalucie(const Wiersz& w, Dziesietna suma, const std::string& waluta)
{
    const int typ = static_cast<int>(w.liczba("TYP_FAKT").liczba());
    if (!FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(typ)) return suma;
    if (waluta == "EUR") {
        if (ALLTRIM(w.tekst("WALUTA")) == "EUR") return suma;
        return Kursy::przeliczOdwrotnie(suma, w.liczba("KURS_EUR"), "EUR");
    }
    return Kursy::przelicz(suma, w.liczba("KURS"), w.tekst("WALUTA"));
}

bool oss(const Wiersz& w)
{
    return FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(static_cast<int>(w.liczba("TYP_FAKT").liczba()));
}

// The company setting REJVBRT; 0 when there are no settings or it was never set.
double rejvbrt()
{
    const Wartosc u = ZmiennePubliczne::pobierz("oUstawieniaFirmy");
    if (!u.jestObiektem() || !u.obiekt()) return 0;
    return u.obiekt()->wyslij("REJVBRT", {}).liczbaLubZero();
}

// The column of a code in the ...SBD operations; "" when the code has none.
std::string kolumnaSBD(const std::string& przedrostek, int kod)
{
    if (kod >= 0) return StawkiVAT::nazwaKolumny(przedrostek, kod);
    if (przedrostek == "NETTO" && kod == -1) return "NETTOZWOL";
    if (przedrostek == "NETTO" && kod == -2) return "NETTO_NP";
    return {};
}

Wartosc sbd(const std::string& przedrostek, int kod, const Data& data, const Wartosc& wartosc)
{
    const Wiersz w;
    Wartosc wynik = wartosc;
    for (const auto& s : stawkiWDniu(data)) {
        if (s.kod != kod) continue;
        const std::string kolumna = kolumnaSBD(przedrostek, kod);
        const int p = kolumna.empty() ? -1 : w.pozycja(kolumna);
        if (p < 0) continue;
        if (wartosc.jestNil())
            wynik = w.dostep->wartoscPola(w.obszar, p);
        else
            w.dostep->zapiszPole(w.obszar, p, wartosc);
    }
    return wynik;
}

Dziesietna suma(const std::string& przedrostek, Dziesietna procent, const Data& data)
{
    const Wiersz w;
    Dziesietna wynik;
    for (const auto& s : stawkiWDniu(data)) {
        if (s.procent != procent || s.kod < 0) continue;
        const std::string kolumna = StawkiVAT::nazwaKolumny(przedrostek, s.kod);
        // A register keeps no VAT column for the 0 % rate: its VAT is nothing.
        if (kolumna == "VAT0" && !w.ma(kolumna)) continue;
        wynik = wynik + w.liczba(kolumna);
    }
    return wynik;
}

std::string nazwa(const std::string& przedrostek, Dziesietna procent, const Data& data)
{
    for (const auto& s : stawkiWDniu(data))
        if (s.procent == procent && s.kod >= 0) return StawkiVAT::nazwaKolumny(przedrostek, s.kod);
    return {};
}

} // namespace

std::string StawkiVAT::nazwaKolumny(const std::string& przedrostek, int kod)
{
    if (kod == 0) return przedrostek + "0";
    char cyfry[16];
    std::snprintf(cyfry, sizeof cyfry, "%02d", kod);
    return przedrostek + cyfry;
}

Dziesietna StawkiVAT::FieldTotalNetto(const OpcjeSumyRejestru& opcje)
{
    const Wiersz w;
    Dziesietna s;
    for (int kod : kKodyNetto)
        s = s + w.liczba(nazwaKolumny("NETTO", kod));
    if (!opcje.bezZwolnionych) s = s + w.liczba("NETTOZWOL");
    if (!opcje.bezNieodliczonego) {
        s = s + w.liczba("BEZODL");
        if (w.ma("VAT_NIEODA")) s = s - w.liczba("VAT_NIEODA");
    }
    if (!opcje.bezNiepodlegajacych) s = s + w.liczba("NETTO_NP");
    return wWalucie(w, s, opcje.waluta);
}

Dziesietna StawkiVAT::FieldTotalVat(const std::string& waluta)
{
    const Wiersz w;
    Dziesietna s;
    for (int kod : kKodyVat)
        s = s + w.liczba(nazwaKolumny("VAT", kod));
    // The conversions round to the grosz already.
    return wWalucie(w, s, waluta);
}

Dziesietna StawkiVAT::FieldTotalBrutto(const OpcjeSumyRejestru& opcje)
{
    const Wiersz w;
    const bool zapisane = w.liczba("REJESTR").zero() || rejvbrt() == 0;
    if (zapisane && !oss(w)) return w.liczba("BRUTTO");
    return FieldTotalNetto(opcje) + FieldTotalVat(opcje.waluta);
}

Dziesietna StawkiVAT::FieldTotal(const OpcjeSumyRejestru& opcje)
{
    const Wiersz w;
    if (w.liczba("REJESTR").zero()) return w.liczba("BRUTTO");
    return FieldTotalNetto(opcje);
}

Dziesietna StawkiVAT::FieldNetto(Dziesietna procent, const Data& data)
{
    return suma("NETTO", procent, data);
}

Dziesietna StawkiVAT::FieldVAT(Dziesietna procent, const Data& data)
{
    return suma("VAT", procent, data);
}

std::string StawkiVAT::FieldNettoNazwa(Dziesietna procent, const Data& data)
{
    return nazwa("NETTO", procent, data);
}

std::string StawkiVAT::FieldVATNazwa(Dziesietna procent, const Data& data)
{
    return nazwa("VAT", procent, data);
}

Wartosc StawkiVAT::FieldNettoSBD(int kod, const Data& data, const Wartosc& wartosc)
{
    return sbd("NETTO", kod, data, wartosc);
}

Wartosc StawkiVAT::FieldVATSBD(int kod, const Data& data, const Wartosc& wartosc)
{
    return sbd("VAT", kod, data, wartosc);
}

} // namespace jx::podstawy
