// The VAT audit-file markings of a register row (document type, GTU groups, procedures,
// the bad-debt correction, the cash-method flag) as one text for lists and prints.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"

#include "Tekst.h"

namespace jx::podstawy {

namespace {

bool logiczna(std::string_view kolumna)
{
    return wiersz::pole(kolumna).jakoLogiczna();
}

} // namespace

std::string FunkcjeKsiegowe::ov()
{
    std::vector<std::string> etykiety;
    if (const std::string ozn = ALLTRIM(wiersz::pole("OZN_VAT").jakoTekst()); !ozn.empty()) etykiety.push_back(ozn);
    // The number is padded to two digits because column and label both carry it that way: 1 reads
    // GTU_01 and gives "GTU-01", 13 reads GTU_13.
    for (int n = 1; n <= 13; ++n) {
        const std::string numer = (n < 10 ? "0" : "") + std::to_string(n);
        if (logiczna("GTU_" + numer)) etykiety.push_back("GTU-" + numer);
    }
    for (const char* pole : {"SW", "EE", "WSTO_EE", "IED", "TP", "TT_WNT", "TT_D", "MR_T", "MR_UZ", "I_42", "I_63",
                             "B_SPV", "B_SPV_DOST", "B_MPV_PROW"})
        if (logiczna(pole)) etykiety.push_back(pole);
    // The sign of the gross amount tells the two bad-debt corrections apart. Without a BRUTTO
    // column the sign is unknown, so the label names both paragraphs.
    if (logiczna("ZLY_DLUG")) {
        const auto brutto = wiersz::jesliJest("BRUTTO");
        if (!brutto)
            etykiety.push_back("korekta art. 89a ust.1/4");
        else if (Dziesietna::zLiczby(brutto->jakoLiczba()).zaokraglona(2) < Dziesietna())
            etykiety.push_back("korekta art. 89a ust.1");
        else
            etykiety.push_back("korekta art. 89a ust.4");
    }
    // Looked up as optional, so a row without this column simply gets no label.
    if (const auto kasVat = wiersz::jesliJest("KAS_VAT"); kasVat && kasVat->jakoLogiczna())
        etykiety.push_back("KAS_VAT");
    std::string tekst;
    for (const std::string& e : etykiety)
        tekst += (tekst.empty() ? "" : ", ") + e;
    return tekst;
}

} // namespace jx::podstawy
