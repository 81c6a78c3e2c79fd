// Book values of a document: what the current row contributes to the tax book or the
// lump-sum register, as a whole, in one column or at one rate slot, with the excluded
// percentage of expenses, by article letter, and at one lump-sum rate.
//
// Amounts are exact decimals. Where a rule asks whether an amount is empty, the amount is
// compared rounded to the grosz, so a stored binary fraction never decides a branch.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "accounting/KolumnyRyczaltu.h"
#include "accounting/KontoKsiegowe.h"
#include "parties/Pole.h"
#include "vat/StawkiVAT.h"

#include "ObszarRoboczy.h"
#include "Zbiory.h"

#include <string>

namespace jx::podstawy {

namespace {

// The codes whose amount field a column value reads unchanged.
constexpr int kodyBezposrednie[] = {7, 8, 10, 11, 13, 14, 16};

Dziesietna kwota(std::string_view kolumna)
{
    return Dziesietna::zLiczby(wiersz::pole(kolumna).jakoLiczba());
}

bool pusta(Dziesietna d)
{
    return d.zaokraglona(2).zero();
}

std::string poleKodu(int kod, const char* przyrostek = "")
{
    return "K_" + std::to_string(kod) + przyrostek;
}

bool bezposredni(double kolumna)
{
    for (int kod : kodyBezposrednie)
        if (kolumna == kod) return true;
    return false;
}

// At least one of the directly read amount fields holds an amount.
bool wypelnioneBezposrednie()
{
    for (int kod : kodyBezposrednie)
        if (!pusta(kwota(poleKodu(kod)))) return true;
    return false;
}

// At least one of the ten lump-sum amounts K_7 .. K_16 (with the suffix: the second set).
bool wypelnioneRyczaltu(const char* przyrostek)
{
    for (int kod = 7; kod <= 16; ++kod)
        if (!pusta(kwota(poleKodu(kod, przyrostek)))) return true;
    return false;
}

Dziesietna sumaKodow(int od, int doKodu, const char* przyrostek = "")
{
    Dziesietna s;
    for (int kod = od; kod <= doKodu; ++kod)
        s = s + kwota(poleKodu(kod, przyrostek));
    return s;
}

// KSIEGA when the table has it (a table without it books nothing in a column).
std::optional<double> kodWiersza()
{
    const auto k = wiersz::jesliJest("KSIEGA");
    if (!k) return std::nullopt;
    return k->jakoLiczba();
}

// KURSV is filled and differs from KURS: the amount fields are summed instead of the
// register totals.
bool osobnyKursVAT()
{
    if (!wiersz::ma("KURSV")) return false;
    return Dziesietna::zLiczby(wiersz::pole("KURS").jakoLiczba()) != Dziesietna::zLiczby(Pole::KURSV().jakoLiczba());
}

// The amount field of a lump-sum rate slot: position n gives the field of code 6 + n.
std::optional<Dziesietna> kwotaSlotu(double slot, const char* przyrostek)
{
    const double pozycja = STAWKARYCZALTUBAZADOCOMBO(slot);
    if (pozycja < 1 || pozycja > 10) return std::nullopt;
    return kwota(poleKodu(6 + static_cast<int>(pozycja), przyrostek));
}

} // namespace

Dziesietna FunkcjeKsiegowe::bazaWartosciKolumnCala(const Pominiecia& pominiecia)
{
    const Dziesietna brutto = kwota("BRUTTO");
    if (wiersz::pole("REJESTR").jakoLiczba() == 0) return brutto;
    OpcjeSumyRejestru opcje;
    opcje.bezNieodliczonego = pominiecia.nieodliczone;
    opcje.bezNiepodlegajacych = pominiecia.niepodlegajace;
    opcje.bezZwolnionych = pominiecia.zwolnione;
    const Dziesietna netto = StawkiVAT::FieldTotalNetto(opcje);
    const Dziesietna vat = StawkiVAT::FieldTotalVat();
    if (pusta(netto) && pusta(vat)) return brutto;
    return netto;
}

Dziesietna FunkcjeKsiegowe::wartoscKsiegowaCalkowita(double kolumna, const Pominiecia& pominiecia, bool bez16)
{
    const bool wRyczalcie = ryczalt();
    const bool calyDokument = kolumna == 0;
    if (calyDokument && osobnyKursVAT()) {
        if (wRyczalcie) return sumaKodow(7, 16);
        const double kod = kodWiersza().value_or(0);
        if (kod == 7 || kod == 8) return kwota("K_7") + kwota("K_8");
        Dziesietna koszty = sumaKodow(10, 14);
        if (!bez16) koszty = koszty + kwota("K_16");
        return koszty;
    }
    if (!calyDokument && !wRyczalcie) {
        if (wiersz::ma("K_7") && bezposredni(kolumna) && wypelnioneBezposrednie()) {
            if (bez16 && kolumna == 16) return {};
            return kwota(poleKodu(static_cast<int>(kolumna)));
        }
        if (const auto kod = kodWiersza(); kod && *kod != kolumna) return {};
    }
    if (!calyDokument && wRyczalcie) {
        if (wypelnioneRyczaltu(""))
            if (const auto k = kwotaSlotu(kolumna, "")) return *k;
        if (wiersz::ma("K_7_WSP") && wypelnioneRyczaltu("_WSP"))
            if (const auto k = kwotaSlotu(kolumna, "_WSP")) return *k;
        if (const auto kod = kodWiersza(); kod && *kod != kolumna) return {};
    }
    Dziesietna wartosc = bazaWartosciKolumnCala(pominiecia);
    if (!wRyczalcie && wiersz::ma("K_7")) {
        // Column 16 is kept in its own field: taken off the base whatever bez16 says.
        if (wypelnioneBezposrednie())
            wartosc = wartosc - kwota("K_16");
        else if (bez16 && kodWiersza().value_or(0) == 16)
            return {};
    }
    return wartosc;
}

Dziesietna FunkcjeKsiegowe::wartoscKsiegowa(double kolumna, const Pominiecia& pominiecia, bool bez16)
{
    const Dziesietna wartosc = wartoscKsiegowaCalkowita(kolumna, pominiecia, bez16);
    const auto przychodowy = [](double kod) { return kod == 7 || kod == 8; };
    const bool przychod =
        !ryczalt() && ((kolumna != 0 && przychodowy(kolumna)) || przychodowy(kodWiersza().value_or(0)));
    if (przychod) return wartosc;
    const auto procent = wiersz::jesliJest("BEZKUP_P");
    if (!procent) return wartosc;
    const Dziesietna p = Dziesietna::zLiczby(procent->jakoLiczba());
    if (pusta(p)) return wartosc;
    // value × (100 − p) / 100, one exact quotient rounded to the grosz.
    const __int128 licznik = static_cast<__int128>(wartosc.milionowe()) * (100 * Dziesietna::kSkala - p.milionowe());
    const __int128 mianownik = static_cast<__int128>(Dziesietna::kSkala) * Dziesietna::kSkala * 100;
    return Dziesietna::zUlamka(licznik, mianownik, 2);
}

Dziesietna FunkcjeKsiegowe::WartoscKsiegowaKgw(double kolumna, const std::string& litera)
{
    if (kolumna == 10) {
        Dziesietna s;
        for (double kod : {10, 11, 13, 14})
            s = s + wartoscKsiegowa(kod);
        return s;
    }
    if (kolumna == 16) return wartoscKsiegowa(16, {}, false);
    if (kolumna == 7 && !litera.empty()) {
        if (litera == "a-d") {
            Dziesietna s;
            for (const char* l : {"a", "b", "c", "d"})
                s = s + WartoscKsiegowaKgw(7, l);
            return s;
        }
        const double konto = wiersz::pole("KONTO").jakoLiczba();
        if (KontoKsiegowe::przychodyOKtorychMowaWArt24Ust1Pkt1Lit(konto, litera).value_or(false))
            return wartoscKsiegowa(7);
        return {};
    }
    return wartoscKsiegowa(kolumna);
}

std::string FunkcjeKsiegowe::stawkaRyczaltuDlaDokumentuFormatuj(std::vector<double> stawki)
{
    if (biezacyObszar().eof()) return "";
    if (!wiersz::czlonFirmy("ryczalt").jakoLogiczna()) return "";
    if (wiersz::czlonFirmy("powrotNaPKPiR").jakoLogiczna() && dataKsiegowania() >= DataPowrotuNaPKPiR()) return "";
    if (!wiersz::pole("NUMER_REJ").pusta()) return "";
    const double slot = wiersz::pole("KSIEGA").jakoLiczba();
    if (slot > 0 && slot != 5) return STAWKARYCZALTUFORMATUJ(slot, &stawki);
    return "";
}

Dziesietna KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(Dziesietna stawka)
{
    const auto struktura = POBIERZSTRUKTURERYCZALTU();
    std::vector<double> stawki;
    POBIERZSTAWKI(stawki);
    for (const auto& [nazwa, wartosc] : struktura) {
        if (wartosc == 0 || nazwa.size() < 2) continue;
        const char ostatni = nazwa.back();
        if (ostatni < '1' || ostatni > '9') continue;
        const std::size_t n = static_cast<std::size_t>(ostatni - '0');
        // Only the rate columns; the sum columns SUMAR1 .. SUMAR9 never match.
        if (nazwa.substr(0, nazwa.size() - 1) != "STAWKAR" || n > stawki.size()) continue;
        if (Dziesietna::zLiczby(stawki[n - 1]) == stawka)
            return FunkcjeKsiegowe::wartoscKsiegowa(STAWKARYCZALTUCOMBODOBAZA(static_cast<double>(n)));
    }
    return {};
}

} // namespace jx::podstawy
