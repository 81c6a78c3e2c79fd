// Which tax rules a document falls under: the lump-sum register or the tax book, private
// rental, the cash methods of VAT and income tax, and the revenue or cost side.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "accounting/KontoKsiegowe.h"

#include "Tekst.h"

namespace jx::podstawy {

namespace {

bool flagaFirmy(std::string_view nazwa)
{
    return wiersz::czlonFirmy(nazwa).jakoLogiczna();
}

bool wVATWogole()
{
    return flagaFirmy("CzyWVATWogole");
}

double liczbaRodzaju(std::string_view kolumna)
{
    return wiersz::pole(kolumna).jakoLiczba();
}

// The month's letter of a company's twelve month flags is "T".
bool miesiacOznaczony(std::string_view czlon, int miesiac)
{
    if (miesiac < 1 || miesiac > 12) return false;
    const std::string flagi = wiersz::czlonFirmy(czlon).jakoTekst();
    return static_cast<std::size_t>(miesiac) <= flagi.size() && flagi[static_cast<std::size_t>(miesiac) - 1] == 'T';
}

// Column codes of the revenue and of the cost side of the tax book. The stored code is
// compared, not the column the company's book kind prints it in: under kind 4 the revenue
// code 8 prints as column 10, which must not make it a cost.
bool kodPrzychodu(double kod)
{
    return kod == 7 || kod == 8;
}

bool kodKosztu(double kod)
{
    return kod >= 10 && kod <= 16;
}

} // namespace

bool FunkcjeKsiegowe::ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego()
{
    if (!flagaFirmy("ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego")) return false;
    if (liczbaRodzaju("NAJEM_TYP") != 1) return false;
    if (wiersz::rokKsiegowy() < 2023) return false;
    return KontoKsiegowe::najemPrywatny(liczbaRodzaju("KONTO")).value_or(false);
}

bool FunkcjeKsiegowe::ryczalt()
{
    if (ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego()) return true;
    const bool ryczaltFirmy = flagaFirmy("ryczalt");
    // A company that left the register in mid-2022 books its documents from the day of the
    // return on in the tax book; a table without the booking-day columns is judged by the
    // company alone.
    if (ryczaltFirmy && flagaFirmy("powrotNaPKPiR") && wiersz::ma("MIES_KS") && wiersz::ma("DZIEN")) {
        const Data ksiegowania = dataKsiegowania();
        if (ksiegowania.rok() == 2022 && ksiegowania >= DataPowrotuNaPKPiR()) return false;
    }
    return ryczaltFirmy;
}

bool FunkcjeKsiegowe::MetodaKasowa(const Data& data)
{
    if (data.pusta()) return wiersz::pole("FAKTURA_MP").jakoLogiczna();
    return flagaFirmy("CzyWVAT") && miesiacOznaczony("MetodaKasowa", data.miesiac());
}

bool FunkcjeKsiegowe::MetodaKasowaNaPodstawieRozrachunkow(const Data& data)
{
    return !data.pusta() && miesiacOznaczony("MetodaKasowaNaPodstawieRozrachunkow", data.miesiac());
}

bool FunkcjeKsiegowe::MoznaZastosowacKasowyPIT()
{
    if (wiersz::pole("TP").jakoLogiczna()) return false;
    if (ALLTRIM(wiersz::pole("NIP").jakoTekst()).empty()) return false;
    const auto kasPit = wiersz::jesliJest("KAS_PIT");
    return kasPit && kasPit->jakoLogiczna();
}

bool FunkcjeKsiegowe::dokumentSprzedazowy()
{
    if (wVATWogole() && liczbaRodzaju("REJESTR") == 1) return true;
    const double kod = liczbaRodzaju("KSIEGA");
    if (ryczalt()) return kod != 0;
    return kodPrzychodu(kod);
}

bool FunkcjeKsiegowe::dokumentZakupowy()
{
    const double rejestr = liczbaRodzaju("REJESTR");
    if (wVATWogole() && rejestr >= 2 && rejestr <= 7) return true;
    return !ryczalt() && kodKosztu(liczbaRodzaju("KSIEGA"));
}

std::string FunkcjeKsiegowe::typDokumentu()
{
    if (wVATWogole()) {
        const double rejestr = liczbaRodzaju("REJESTR");
        if (rejestr == 1) return "P";
        if (rejestr > 1) return "K";
    }
    const double rozliczenie = liczbaRodzaju("ROZL_TYP");
    if (rozliczenie == 1) return "P";
    if (rozliczenie == 2) return "K";
    const double kod = liczbaRodzaju("KSIEGA");
    if (flagaFirmy("ryczalt") && kod > 0) return "P";
    if (flagaFirmy("pkpir")) {
        if (kodKosztu(kod)) return "K";
        if (kodPrzychodu(kod)) return "P";
    }
    return " ";
}

} // namespace jx::podstawy
