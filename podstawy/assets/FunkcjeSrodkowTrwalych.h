#pragma once
// Small services of fixed-asset documents (FunkcjeSrodkowTrwalych): a change document's
// key, the guards that refuse a function while fixed assets exist in other accounting
// years, and the e-invoice data of the document by which an asset was sold.

#include "Wartosc.h"

#include <optional>
#include <string>
#include <utility>

namespace jx::podstawy {

class FunkcjeSrodkowTrwalych {
public:
    // The prefix followed by the number key of year and sequence number (the month does not
    // count: these documents are numbered by year); with no sequence number the year's
    // 6-character prefix; with no year the key of the current DOKUMENT row.
    static std::string kluczDokumentu(const Wartosc& rok, const std::string& przedrostek, const Wartosc& miesiac,
                                      const Wartosc& numer);
    // True (after the message, when asked to show it) when fixed assets of an earlier year
    // were not liquidated there; always false with the company setting ST_IIL.
    static bool istniejaSrodkiTrwaleWPoprzednichLatach(bool pokazKomunikat = true);
    // True (after the message) when a later year holds fixed assets; false with ST_IIL.
    static bool istniejaSrodkiTrwaleWNastepnychLatach();
    // {KSEF_TYP, KSEF_REF} of the asset's last "LT" document of the year (RokKsiegowy when
    // none); two empty texts when there is none.
    static std::pair<std::string, std::string> informacjeODokumencieSprzedazy(const std::string& nrInwen,
                                                                              std::optional<int> rok = {});

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
