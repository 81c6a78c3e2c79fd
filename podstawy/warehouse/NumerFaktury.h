#pragma once
// Invoice numbers (NumerFaktury) and warehouse-document numbers (NumerDokumentuMagazynowego):
// the company's numbering format of each accounting year, the build of a number from it and
// the reading of a number back, the sortable index and the search key of an invoice number,
// the check of a format typed by the user, the once-per-run offer to change the numbering
// and the warning about skipped numbers.
//
// The format grammar: "NNNNN".."NN" the number zero-padded to 5..2 digits, "nnnnn".."nn" the
// number without leading zeros, "MM"/"mm" the month with/without its leading zero,
// "RRRR"/"YYYY" the year, "RR"/"YY" its last two digits, 9 to 3 "C" the third member; every
// other character is written as it stands, "/" and "-" also separate the fields when a
// number is read back.
//
// Each year's settings are read once from the year's FIRMA row and kept for the process,
// under the data root they came from, so that another company never answers from them.

#include <optional>
#include <string>

namespace jx::podstawy {

class NumerFaktury {
public:
    static constexpr const char* kDomyslnyRoczny = "    NNNNN/RRRR/CCCCCCCCC";
    static constexpr const char* kDomyslnyMiesieczny = " NNNNN/MM/RRRR/CCCCCCCCC";
    // What the letters of a format stand for, as the numbering question and the options page
    // explain them.
    static constexpr const char* OPIS_FORMATU = "Gdzie:\r\n"
                                                "NNNNN - Numer faktury z zerami wiodącymi\r\n"
                                                "nnnnn - Numer faktury bez zer wiodących\r\n"
                                                "MM - Miesiąc faktury z formacie dwucyfrowym\r\n"
                                                "mm - Miesiąc faktury\r\n"
                                                "RRRR - Rok faktury w formacie czterocyfrowym\r\n"
                                                "RR - Rok faktury w formacie dwucyfrowym\r\n"
                                                "CCCCCCCCC - Trzeci człon faktury";

    // The year's format as stored (the defaults with their leading blanks); no year:
    // RokKsiegowy.
    static std::string format(std::optional<double> rok = std::nullopt);
    // The year's preferred numbering: 0 yearly, 1 monthly, any other stored value as read.
    static double preferowanaNumeracja(std::optional<double> rok = std::nullopt);
    // "MM" or "mm" occurs in the year's format.
    static bool formatZawieraMiesiac(std::optional<double> rok = std::nullopt);

    // The number text: the tokens of the format (the year's when none is given) replaced,
    // blanks trimmed and trailing "/" removed.
    static std::string zrob(double rok, double miesiac, double numer, const std::string& trzeciCzlon = {},
                            const std::optional<std::string>& format = std::nullopt);

    // The fields read back from a number text. Without a text: the current row's FAKTURA
    // (read with the format of its ROK); without a format: that of the row's ROK, else of
    // RokKsiegowy.
    static double numer(const std::optional<std::string>& tekst = std::nullopt,
                        const std::optional<std::string>& format = std::nullopt);
    static double miesiac(const std::optional<std::string>& tekst = std::nullopt,
                          const std::optional<std::string>& format = std::nullopt);
    // A year read as 0 to 99 is 20xx.
    static double rok(const std::optional<std::string>& tekst = std::nullopt,
                      const std::optional<std::string>& format = std::nullopt);
    static std::string trzeciCzlon(const std::optional<std::string>& tekst = std::nullopt,
                                   const std::optional<std::string>& format = std::nullopt);

    // The 11-digit sortable index: year, month ("00" under yearly numbering) and number.
    // Without a year: the current row's FAKTURA and ROK ("00000000000" when either is empty);
    // a year without a number gives the year and month alone.
    static std::string indeks(std::optional<double> rok = std::nullopt, std::optional<double> miesiac = std::nullopt,
                              std::optional<double> numer = std::nullopt);
    // The number trimmed and padded to 45 characters.
    static std::string doWyszukiwania(const std::string& tekst);

    // Forgets every year's settings, the year made current last included.
    static void odswiez();

    // Whether a format may be used; the first rule it breaks is told as a failure message.
    static bool walidujFormat(const std::string& format, double preferowanaNumeracja);
    // The first rule the format breaks, in walidujFormat's words; empty when it may be used.
    // For a check as the user types, without a message.
    static std::string bladFormatu(const std::string& format, double preferowanaNumeracja);
    // Once per run, while the accounting year has no document: shows the numbering and offers
    // to change it in the options. True when the user agreed and the options were opened.
    static bool sprawdzCzyMoznaZmienic();
    // Whether the document's number or one of the three below it is still free in its series
    // (a warning and false when one is). Each part not given is the row's FAKTURA,
    // FAKTURA_DN, SYMBOL, LPARA.
    static bool sprawdzCzyZachowanaCiaglosc(const std::optional<std::string>& numer = std::nullopt,
                                            std::optional<bool> fakturaBezSymbolu = std::nullopt,
                                            const std::optional<std::string>& symbol = std::nullopt,
                                            std::optional<bool> paragon = std::nullopt);

    static void zarejestrujKlase();
    // For tests and a new run: the change offer armed again, the settings forgotten.
    static void resetuj();
};

class NumerDokumentuMagazynowego {
public:
    static constexpr const char* kDomyslnyRoczny = "nnnnn/RRRR";
    static constexpr const char* kDomyslnyMiesieczny = "nnnnn/MM/RRRR";

    // The year's FORMAT_DM with its TYP_NUM_DM; while FORMAT_DM is empty, TYP_NUMER decides
    // both (0 yearly, 1 monthly).
    static std::string format(std::optional<double> rok = std::nullopt);
    static double preferowanaNumeracja(std::optional<double> rok = std::nullopt);
    // "MM" or "mm" in the text given, or in the year's format.
    static bool formatZawieraMiesiac(const std::string& format);
    static bool formatZawieraMiesiacRoku(std::optional<double> rok = std::nullopt);
    static void odswiez();

    static void zarejestrujKlase();
};

// Both numberings forgotten: the company or its year has changed, or its settings were saved.
void odswiezNumeracje();

} // namespace jx::podstawy
