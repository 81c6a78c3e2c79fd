#pragma once
// The warehouse and invoicing core (FunkcjeMagazynu): a class of class methods without
// instance state over the document tables OBROTYD (headers), OBROTYT (lines) and OBROTYP
// (further parties). Keys and printable numbers of documents and goods, the tests of a
// document's transaction type (TYP_FAKT with its register REJESTR), the per-rate table of a
// document and net/gross unit prices, document totals per VAT rate, line values before and
// after a correction, and the booking schemes and lump-sum rates of goods.
//
// Most methods read the current row of the caller's work area; an argument left out (NIL by
// name, std::nullopt in C++) is the current row's field of the same meaning. Every query
// they open is closed again and the caller's work area is selected again.

#include "vat/Dziesietna.h"
#include "warehouse/KorektyMagazynu.h"

#include "Data.h"
#include "Wartosc.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx::podstawy {

// The per-rate accumulator: one amount per register column code, in the order of
// FunkcjeMagazynu::aStawkiVAT (22, 7, 12, 3, 0, -1, -2, 81, 82, 83, 84).
using KwotyStawek = std::array<Dziesietna, 11>;

// The symbol sets the core tests a symbol against (substring of the set, as stored with
// its blanks).
namespace SymboleMagazynu {
// Documents known by their invoice number FAKTURA rather than by their key.
inline constexpr const char* kFaktury = "FA |KFA|FP |KFP|FW |KFW|RR |KRR|FZ |KFZ|PA |KPA|RA |KRA";
// Correction documents valued as the difference after less before the correction.
inline constexpr const char* kKorekty = "KPZ|KWZ|KFA|KRR|KFW|KFZ";
// Documents whose VAT stays in the totals of a company that is not a VAT payer.
inline constexpr const char* kZakupuVAT = "FW |KFW";
} // namespace SymboleMagazynu

// How an accumulator is turned into a total.
struct OpcjeSumyMagazynu {
    bool naBrutto = false;           // net amounts to gross
    bool sumuj = true;               // a total; otherwise the amounts are converted in place
    bool zBrutto = false;            // gross amounts to net (wins over naBrutto)
    Data data;                       // the rate set in force
    std::optional<double> kodStawki; // only the rate of this code
    std::string symbol = "   ";
    int typ = 0;
    std::string kraj;
};

// How a document is valued.
struct OpcjeWartosciDokumentu {
    bool naBrutto = false;
    bool sumuj = true;
    bool zBrutto = false;
    std::string tryb;
    std::optional<std::string> schemat;
    std::optional<double> kodStawki;
    std::optional<KwotyStawek> kwoty; // given: used instead of summing the lines again
    std::optional<double> stawkaRyczaltu;
};

// The three flags of a summing, as the caller gives them to a total of an order, offer or
// template.
struct FlagiSumy {
    bool naBrutto = false;
    bool sumuj = true;
    bool zBrutto = false;
};

// The four selling prices of a goods card (levels 1 to 4).
using CenyPoziomow = std::array<Dziesietna, 4>;

// What a preferred price is asked for.
struct ZapytanieCeny {
    std::optional<std::string> kontrahent; // a short name; none: no counterparty
    int poziom = 0;                        // 1..4; 0: the counterparty's preferred level, else 1
    std::string magazyn;
    std::string indeks;
    bool wszystkie = false;           // all four prices rather than one level's
    bool bezIndywidualnego = false;   // leave the counterparty's own price list out
    std::optional<CenyPoziomow> ceny; // prices to start from instead of the goods card's
};

struct WynikCeny {
    Dziesietna cena; // the price of the level
    int poziom = 1;
    CenyPoziomow ceny{};
};

// A background colour of a list row (red, green, blue); the foreground stays the list's own.
struct KolorTla {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const KolorTla&, const KolorTla&) = default;
};

// A point in a goods item's history: the end of a day, or one document line (its DATA_DOK
// and its record number; lines of one day are ordered by record number); none: no point.
struct PozycjaMagazynu {
    enum class Rodzaj { Brak, Dzien, Wiersz };
    Rodzaj rodzaj = Rodzaj::Brak;
    Data data;
    double rekord = 0;
    static PozycjaMagazynu dzien(const Data& d) { return {Rodzaj::Dzien, d, 0}; }
    static PozycjaMagazynu wiersz(const Data& d, double rekord) { return {Rodzaj::Wiersz, d, rekord}; }
};

// A FIFO batch: the quantity (negative for the withdrawn part of a price correction), the
// net domestic unit price, its date and the receipt line's record number (0: the remainder
// no receipt covers).
struct PartiaFifo {
    Dziesietna ilosc;
    Dziesietna cena;
    Data data;
    double rekord = 0;
    friend bool operator==(const PartiaFifo&, const PartiaFifo&) = default;
};

// A price with its mode.
struct CenaZTrybem {
    Dziesietna cena;
    bool brutto = false;
};

// The key of a warehouse document, as the finders give it.
struct KluczDokumentuMagazynowego {
    double rok = 0;
    std::string symbol;
    double miesiac = 0;
    double numer = 0;
    friend bool operator==(const KluczDokumentuMagazynowego&, const KluczDokumentuMagazynowego&) = default;
};

// The total (sumuj), or the converted per-rate amounts.
struct WynikWartosci {
    Dziesietna suma;
    KwotyStawek kwoty{};
};

class FunkcjeMagazynu {
public:
    // ---- symbols ----
    // The runtime's "$": a non-empty symbol, as given, is a substring of the set.
    static bool wZbiorze(const std::string& symbol, const std::string& zbior);

    // ---- keys (never read the record) ----
    static std::string kluczDokumentu(double rok, const std::string& symbol, double miesiac, double numer);
    // The document key with every "+" of the symbol a blank ("MM+" gives "MM ").
    static std::string indeksDokumentu(double rok, const std::string& symbol, double miesiac, double numer);
    // The symbol exactly as given (not padded).
    static std::string kluczZamowienia(double rok, const std::string& symbol, double miesiac, double numer);
    static std::string kluczOferty(double rok, const std::string& symbol, double miesiac, double numer);
    static std::string kluczSzablonu(const std::string& nazwa);
    static std::string kluczTowaru(const std::string& magazyn, const std::string& indeks);
    static std::string kluczProdukcji(const std::string& magazyn, const std::string& indeks);
    static std::string kluczNormProdukcji(const std::string& magazyn1, const std::string& indeks1,
                                          const std::string& magazyn2, const std::string& indeks2);

    // ---- printable numbers ----
    // "PZ 17/03/2024", "BO 1/2024" (the month left out when 0).
    static std::string pelenNumer(double rok, const std::string& symbol, double miesiac, double numer);
    static std::string numerZamowienia(double rok, const std::string& symbol, double miesiac, double numer);
    static std::string numerOferty(double rok, const std::string& symbol, double miesiac, double numer);
    // "17/03/2024".
    static std::string uproszczonyNumer(double rok, double miesiac, double numer);
    // An invoice-like symbol: the symbol, a blank and the invoice number ("FA 12/2024");
    // any other: the full number. Each part not given is the current row's ROK, SYMBOL,
    // MIESIAC, NUMER, FAKTURA.
    static std::string numerDokumentu(std::optional<double> rok = std::nullopt,
                                      std::optional<std::string> symbol = std::nullopt,
                                      std::optional<double> miesiac = std::nullopt,
                                      std::optional<double> numer = std::nullopt,
                                      std::optional<std::string> faktura = std::nullopt);
    // The current OBROTYD row: the invoice-style number, else "PZ 2024/03/00017".
    static std::string numerDokumentuDoSortowania();
    // Trimmed NAZWA of the goods card, empty when there is none (or an argument is no text).
    static std::string nazwaTowaru(const Wartosc& magazyn, const Wartosc& indeks);
    // "ZO 5/2024 z dnia 01.03.2024" -> {"ZO 5/2024", 1 March 2024}; without " z dnia " the
    // whole text and the empty date.
    static std::pair<std::string, Data> parsujNumerZamowienia(const std::string& tekst);

    // ---- transaction-type tests (code TYP_FAKT, register REJESTR) ----
    // A code that is no whole number is none of the codes (INT_MIN).
    static int typTransakcji(const Wartosc& dokument);
    // A number as it is, anything else the current row's REJESTR (through Pole::REJESTR).
    static double rejestr(const Wartosc& dokument);

    static bool ktorakolwiekKrajowa(int typ);
    static bool podatnikiemJestNabywca(int typ);
    static bool pozaTerytoriumKraju(int typ);
    static bool pozaTerytoriumKrajuArt100(int typ);
    static bool pozaTerytoriumKrajuBezOdwrotnegoObciazenia(int typ);
    static bool odwrotneObciazenie(int typ);
    static bool importUslug(int typ);
    static bool importTowarow(int typ, double rejestr);
    static bool importTowarow33a(int typ);
    static bool eksportTowarow(int typ, double rejestr);
    static bool wewnatrzwspolnotowaDostawaTowarow(int typ, double rejestr);
    static bool wewnatrzwspolnotoweNabycieTowarow(int typ, double rejestr);
    static bool wewnatrzwspolnotoweNabycieSrodkaTransportu(int typ, double rejestr);
    static bool wewnatrzwspolnotoweNabyciePaliwSilnikowych(int typ, double rejestr);
    static bool mechanizmPodzielonejPlatnosci(int typ);
    static bool podatekNaleznySpisZNatury(int typ);
    static bool wewnatrzwspolnotowaSprzedazTowarowNaOdleglosc(int typ);
    static bool wewnatrzwspolnotoweSwiadczenieUslugNaOdleglosc(int typ);
    static bool sprzedazNaOdlegloscTowarowImportowanych(int typ);
    static bool OSS(int typ);
    static bool IOSS(int typ);
    static bool OneStopShopLubImportOneStopShop(int typ);
    // The one-stop-shop types 21, 22 and 23, whose documents keep their values in the
    // member state's currency and take its rates.
    static bool wartosciDokumentuZapisaneWWalucieObcej(int typ);
    // Register 1 and one of the codes counted in the sales proportion.
    static bool doWyliczeniaProporcji(int typ, double rejestr);
    // The current row's LFAKT_SF; false on a table without it.
    static bool samofakturowanie();
    // Whether the transaction needs the country code PL; any code outside 0..24 and 26
    // raises the runtime error "Nieobsługiwany typ transakcji <code>".
    static bool wymaganyKodPL(double typ);

    // ---- VAT-rate table of a document, net and gross prices ----
    // The eleven register column codes in the order of every per-rate table.
    static const std::vector<int>& aStawkiVAT();
    // A fresh accumulator, all zeros.
    static KwotyStawek tabela();
    // Position (1..11) of the code; a code not in the table is the not-subject -2 (7).
    static int stawkaVATwTabeli(double kod);
    // The percent of the code in the set in force (transitional rows included).
    static Dziesietna stawkaVATwartosc(double kod, const Data& data = {}, int typ = 0, const std::string& kraj = {});
    // Net of a gross unit price and gross of a net one; only the VAT part is rounded, to the
    // price decimals (MagazynIMPP).
    static double cenaNetto(double cena, double kod, const Data& data = {}, int typ = 0, const std::string& kraj = {});
    static double cenaBrutto(double cena, double kod, const Data& data = {}, int typ = 0, const std::string& kraj = {});
    // The rate's label for screens; empty for the not-subject code of a reverse charge and of
    // the acquisitions of a means of transport or of motor fuels.
    static std::string stawkaVAT(double kod, const Data& data = {}, int typ = 0, const std::string& kraj = {});
    // The rate text printed on an invoice line.
    static std::string stawkaVATdruk(double kod, const Data& data = {}, int typ = 0, const std::string& kraj = {});

    // ---- booking schemes and lump-sum rates ----
    // The goods card's value, else its warehouse's; trailing blanks cut, empty / 0 for none.
    static std::string schematKsiegowaniaTowaru(const std::string& magazyn, const std::string& indeks);
    static double stawkaRyczaltuTowaru(const std::string& magazyn, const std::string& indeks);
    static std::string schematKsiegowaniaMagazynu(const std::string& magazyn);
    static double stawkaRyczaltuMagazynu(const std::string& magazyn);
    // The distinct schemes of the document's lines, in the order of their first line; none
    // when the company does not book with booking schemes.
    static std::vector<std::string> schematyKsiegowaniaDokumentu(double rok, const std::string& symbol, double miesiac,
                                                                 double numer);

    // ---- document totals per VAT rate ----
    // The current header's FAKTURAT is filled: a margin invoice.
    static bool fakturaMarza();
    // The document's lines summed per rate, each line's amount rounded to 2 places, in the
    // document's currency and price mode (in the margin booking mode "Księgowanie faktury
    // marża", domestic). A scheme or a lump-sum rate keeps only the lines of that scheme
    // (when the company books with schemes) or rate (under the lump-sum register).
    static KwotyStawek wartoscDokumentuKwoty(double rok, const std::string& symbol, double miesiac, double numer,
                                             const std::string& tryb = {},
                                             const std::optional<std::string>& schemat = std::nullopt,
                                             std::optional<double> stawkaRyczaltu = std::nullopt);
    // With sumuj the total; without it `kwoty` converted in place and 0.
    static Dziesietna sumujWartosc(KwotyStawek& kwoty, const OpcjeSumyMagazynu& opcje);

    // ---- document net and gross totals, discounts and range ----
    static WynikWartosci wartoscDokumentu(double rok, const std::string& symbol, double miesiac, double numer,
                                          const OpcjeWartosciDokumentu& opcje = {});
    // Prices gross or net as given, else as the header's CENA_BRT says.
    static WynikWartosci wartoscDokumentuNetto(double rok, const std::string& symbol, double miesiac, double numer,
                                               std::optional<bool> cenyBrutto = std::nullopt,
                                               std::optional<double> kodStawki = std::nullopt, bool sumuj = true,
                                               const std::string& tryb = {},
                                               std::optional<double> stawkaRyczaltu = std::nullopt);
    static WynikWartosci wartoscDokumentuBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                                std::optional<bool> cenyBrutto = std::nullopt,
                                                std::optional<double> kodStawki = std::nullopt, bool sumuj = true,
                                                const std::string& tryb = {},
                                                std::optional<double> stawkaRyczaltu = std::nullopt);
    // {net, gross} from one reading of the lines.
    static std::pair<WynikWartosci, WynikWartosci>
    wartoscDokumentuNettoIBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                 std::optional<bool> cenyBrutto = std::nullopt, bool sumuj = true);
    // Limits every later valuation of the process to one goods item; empty texts lift it.
    static void wartoscDokumentuUstawZakres(const std::string& magazyn = {}, const std::string& indeks = {});
    // RABAT / 100 and RABAT_RZ / 100 of the current line; 0 when the discount is left out.
    static double UwzgledniajRabat(bool uwzglednij = true);
    static double UwzgledniajRabatRz(bool uwzglednij = true);

    // ---- line values and unit prices before and after a correction (current line) ----
    // The line's value; for a correction line the change the correction makes. Without a
    // symbol the line's SYMBOL.
    static double wartosc(const std::optional<std::string>& symbol = std::nullopt, bool rabat = true);
    // The unit price after discount; for a correction line its change. Without a symbol 0.
    static double cenaJednostkowa(const std::optional<std::string>& symbol = std::nullopt, bool rabat = true);
    static double wartoscPrzedKorekta(bool rabat = true);
    static double wartoscPoKorekcie(bool rabat = true);
    static double cenaJednostkowaPrzedKorekta(bool rabat = true);
    static double cenaJednostkowaPoKorekcie(bool rabat = true);

    // ---- correction documents (a symbol beginning with "K" corrects the document named by
    // KROK, KSYMBOL, KMIESIAC, KNUMER; chains are walked over the years kept from the corrected
    // document's year on) ----
    static bool korekta(const std::optional<std::string>& symbol = std::nullopt);
    // The text of TYP_K 1..3; any other value "".
    static std::string typKorekty(std::optional<double> typ = std::nullopt);
    // An uncorrected "FA " or "RA ": the before-correction twins of its lines follow the
    // current values (lines another holds locked are passed over).
    static void sprawdzDokumentKorygujacy(std::optional<double> rok = std::nullopt,
                                          std::optional<std::string> symbol = std::nullopt,
                                          std::optional<double> miesiac = std::nullopt,
                                          std::optional<double> numer = std::nullopt);
    static bool czyDokumentBylKorygowany(const KluczMagazynowy& dokument);
    // The document first, then every document correcting it.
    static std::vector<KluczMagazynowy> ustalDokumentyDlaKorekty(const KluczMagazynowy& dokument);
    // The document of the chain of `korygowany` that has a line at `pozycja` (from 1).
    static std::optional<KluczMagazynowy> ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu(
        int pozycja, const KluczMagazynowy& korygowany, const std::optional<KluczMagazynowy>& pominiety = std::nullopt,
        bool bezInnychDokumentow = false);
    static std::optional<KluczMagazynowy>
    ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie(int pozycja, const KluczMagazynowy& korygujacy);
    static bool czyPozycjaBylaKorygowanaWWczesniejszychDokumentach(int pozycja, const KluczMagazynowy& korygujacy);
    // The current OBROTYT line's data, before the correction or as it stands.
    static DanePozycjiKorekty danePozycjiDoKorekty(bool przedKorekta = true);
    // One new line of `nowy` per position of the chain of `korygowany`, each starting from the
    // position's state after every earlier correction.
    static WynikPozycjiKorygowanych dodajPozycjeKorygowane(const KluczMagazynowy& nowy,
                                                           const KluczMagazynowy& korygowany, const Data& data);

    // ---- invoice key ----
    // NumerFaktury::indeks of the same arguments (none: the current row's).
    static std::string kluczFaktury(std::optional<double> rok = std::nullopt,
                                    std::optional<double> miesiac = std::nullopt,
                                    std::optional<double> numer = std::nullopt);

    // ---- invoice and receipt numbers, document type, deposit (current OBROTYD row) ----
    // The invoice number as the company books it (nSposobKsiegowaniaFakturyZMagazynu): 0 alone,
    // 1 "FA 12/2024", 2 "FA12/2024"; the symbol only for invoice symbols and not FAKTURA_DN.
    static std::string numerFaktury(std::optional<std::string> faktura = std::nullopt,
                                    std::optional<std::string> symbol = std::nullopt,
                                    std::optional<bool> fakturaDN = std::nullopt);
    static std::string numerFakturyKSeF(std::optional<std::string> numer = std::nullopt);

    // ---- long texts of the current row (a text given is written into the field and given
    // back; none: the field read, on a server table from the server) ----
    static std::string POWOD_K(const std::optional<std::string>& tekst = std::nullopt);
    // `tabela` "OBROTYT" (a line) or "OBROTYD" (a header); `zamien` replaces the invoice's
    // %variables% in a text read.
    static std::string OPIS(const std::optional<std::string>& tekst = std::nullopt,
                            const std::string& tabela = "OBROTYT", bool zamien = false);
    static std::string OPIS_RZ(const std::optional<std::string>& tekst = std::nullopt);
    static std::string PODZWO_F(const std::optional<std::string>& tekst = std::nullopt);
    static std::string NAZWA(const std::optional<std::string>& tekst = std::nullopt);
    static std::string NAZWA_RZ(const std::optional<std::string>& tekst = std::nullopt);
    static std::string SWW(const std::optional<std::string>& tekst = std::nullopt);
    static std::string SWW_RZ(const std::optional<std::string>& tekst = std::nullopt);

    // ---- invoice print and list attributes (a key part not given: the current row's) ----
    // The caption of copy `numer` (default 1) by MagDrukUstawieniaBiezace:DrukowanaFakturaOryginalKopia.
    static std::string oryginalKopia(std::optional<double> numer = std::nullopt);
    // oFirma:drukujRabat, made false under drukujRabatNiezerowy when every discount of the
    // document (and of the document a correction corrects) is 0.
    static Wartosc drukujInformacjeORabacie(const KluczMagazynowy& dokument);
    // "GTU_06" ... of the lines, else of their goods; each once, in the order of first use.
    static std::vector<std::string> GTU(const KluczMagazynowy& dokument);
    // "Surname First-name" from PRZEDHAN; an unknown code as it is. None: the row's PRZED_HAND.
    static std::string przedstawicielHandlowy(const std::optional<std::string>& kod = std::nullopt);
    // A line of the advance-payment item (with the goods catalogue), else a negative line
    // named "ZALICZK..."; never for a purchase invoice.
    static bool fakturaKoncowa(const KluczMagazynowy& dokument);
    // A fiscalised receipt with a buyer's NIP and an invoice date, of at most 450.00, domestic.
    static bool fakturaUproszczona(const KluczMagazynowy& dokument);
    // The list bitmap of the current row (XbpBitmapNo, XbpBitmapKsef, XbpBitmapKsefOffline,
    // XbpBitmapPaperClip).
    static Wartosc ikona();

    // ---- bank accounts on an invoice: the caller's list filled in place, each element
    // {number[, bank][, SWIFT]} as the options "B" and "S" ask ----
    static void DodajDomyslneKontaBankoweDlaFaktury(Tablica& lista, const Wartosc& waluta,
                                                    const std::string& opcje = {},
                                                    const std::string& kontoDokumentu = {});
    static void DodajKontoBankoweDlaFaktury(Tablica& lista, const std::string& opcje, const std::string& konto,
                                            std::optional<std::string> bank = std::nullopt,
                                            std::optional<std::string> swift = std::nullopt);
    static bool SprawdzCzyKontoBankoweDodaneDlaFaktury(const Tablica& lista, const std::string& konto);
    static void DodajKontoBankowe(Tablica& lista, const std::string& opcje, const std::string& konto,
                                  std::optional<std::string> bank = std::nullopt,
                                  std::optional<std::string> swift = std::nullopt);
    // The booked invoice number and the invoice date of the document the given one corrects;
    // empty when either is not found.
    static std::string numerFakturyKorygowanej(std::optional<double> rok = std::nullopt,
                                               std::optional<std::string> symbol = std::nullopt,
                                               std::optional<double> miesiac = std::nullopt,
                                               std::optional<double> numer = std::nullopt);
    static Data dataFakturyKorygowanej(std::optional<double> rok = std::nullopt,
                                       std::optional<std::string> symbol = std::nullopt,
                                       std::optional<double> miesiac = std::nullopt,
                                       std::optional<double> numer = std::nullopt);
    // The corrected document's booked invoice number, else its full number.
    static std::string numerDokumentuKorygowanego();
    static std::string numerParagonu(std::optional<std::string> paragon = std::nullopt);
    static Data dataParagonu(std::optional<Data> data = std::nullopt);
    static std::string typDokumentu();
    // The deposit of the document's lines, when the company charges deposits.
    static Dziesietna kaucja(std::optional<double> rok = std::nullopt, std::optional<std::string> symbol = std::nullopt,
                             std::optional<double> miesiac = std::nullopt, std::optional<double> numer = std::nullopt);

    // ---- totals of orders, offers and templates ----
    static KwotyStawek wartoscZamowieniaKwoty(double rok, const std::string& symbol, double miesiac, double numer);
    static WynikWartosci wartoscZamowienia(double rok, const std::string& symbol, double miesiac, double numer,
                                           const FlagiSumy& flagi = {},
                                           std::optional<KwotyStawek> kwoty = std::nullopt);
    // The price mode given, else the header's CENA_BRT (net without a header).
    static Dziesietna wartoscZamowieniaNetto(double rok, const std::string& symbol, double miesiac, double numer,
                                             std::optional<bool> cenyBrutto = std::nullopt);
    static Dziesietna wartoscZamowieniaBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                              std::optional<bool> cenyBrutto = std::nullopt);
    static std::pair<Dziesietna, Dziesietna>
    wartoscZamowieniaNettoIBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                  std::optional<bool> cenyBrutto = std::nullopt);
    static WynikWartosci wartoscOferty(double rok, const std::string& symbol, double miesiac, double numer,
                                       const FlagiSumy& flagi = {});
    static Dziesietna wartoscOfertyNetto(double rok, const std::string& symbol, double miesiac, double numer,
                                         std::optional<bool> cenyBrutto = std::nullopt);
    static Dziesietna wartoscOfertyBrutto(double rok, const std::string& symbol, double miesiac, double numer,
                                          std::optional<bool> cenyBrutto = std::nullopt);
    // With a counterparty and the company setting NOCWSZ each line takes the counterparty's
    // preferred price, brought from the goods catalogue's price mode (CenyBrutto) to the
    // template's own (CENA_BRT).
    static WynikWartosci wartoscSzablonu(const std::string& nazwa, const FlagiSumy& flagi = {},
                                         const std::string& kontrahent = {});
    static Dziesietna wartoscSzablonuNetto(const std::string& nazwa, std::optional<bool> cenyBrutto = std::nullopt);
    static Dziesietna wartoscSzablonuBrutto(const std::string& nazwa, std::optional<bool> cenyBrutto = std::nullopt);

    // ---- margins, mark-up and price colour (purchase price not given: CENA_ZAK of the row) ----
    // Per cent of the selling price to MarzaIMPP places; none for an empty selling price.
    static std::optional<Dziesietna> marza(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu = std::nullopt);
    // Selling less purchase price to the price places; none for an empty selling price.
    static std::optional<Dziesietna> marzaPLN(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu = std::nullopt);
    // Per cent of the purchase price, unrounded; none for an empty purchase price.
    static std::optional<double> narzut(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu = std::nullopt);
    // The selling price of a margin, unrounded; a margin of 100 gives the purchase price.
    static double marzaOdwrotna(Dziesietna marzaProcent, std::optional<Dziesietna> zakupu = std::nullopt);
    // The background of a price whose margin is 0 or less (red) or under MIN_MARZA (amber);
    // none otherwise, or when the check is off.
    static std::optional<KolorTla> kolorCeny(Dziesietna sprzedaz, std::optional<Dziesietna> zakupu = std::nullopt,
                                             const std::optional<std::string>& waluta = std::nullopt,
                                             Dziesietna kurs = {});

    // ---- preferred selling price and price lists ----
    // One price-list row applied per level: "W" adds, "P" adds a percentage (unrounded),
    // anything else sets the value. The prices are changed in place and returned.
    static CenyPoziomow& uwzglednijCennik(CenyPoziomow& ceny, const CenyPoziomow& wartosci,
                                          const std::array<std::string, 4>& typy);
    static WynikCeny preferowanaCena(const ZapytanieCeny& z);
    // The same answer (a number, or an array of the four prices) kept for 60 s in one cache of
    // the process. Every answer is a copy of what the cache holds and the cache keeps a copy
    // of what it was given. `zPamieci` tells whether the answer came from the cache.
    static Wartosc preferowanaCenaCached(const ZapytanieCeny& z, bool* zPamieci = nullptr);

    // ---- stock ----
    // STAN less REZERWA of the goods card (not below 0); 1e20 for a service; 0 without a card.
    static double dostepnyStan(const std::string& magazyn, const std::string& indeks);
    // The quantity on hand at the position: the stock given (else the card's STAN; no card: 0)
    // with every stock-moving line after the position rolled back, to IloscIMPP places.
    static Dziesietna stan(const std::string& magazyn, const std::string& indeks, const PozycjaMagazynu& pozycja,
                           std::optional<Dziesietna> biezacy = std::nullopt, bool wlacznie = true);
    // The stock at the position in FIFO batches of the latest receipts, oldest first, with
    // the pieces of price-only receipt corrections and the uncovered remainder.
    static std::vector<PartiaFifo> stanFifo(const std::string& magazyn, const std::string& indeks,
                                            const PozycjaMagazynu& pozycja, bool wlacznie = true);

    // ---- last prices, conversions, prices of a new line ----
    // The price of the counterparty's latest purchase receipt "PZ " of the goods item, else
    // the card's CENA_ZAK (net); none without either.
    static std::optional<CenaZTrybem> ostatniaCenaZakupu(const std::string& kontrahent, const std::string& magazyn,
                                                         const std::string& indeks);
    // The price of the latest sale ("WZ ", "FA ", "PA ", "RA ") to the counterparty within the
    // current year, the two before it and oUstawieniaFirmy:SWOCKL more; none without one.
    static std::optional<CenaZTrybem> ostatniaCenaSprzedazy(const std::string& kontrahent, const std::string& magazyn,
                                                            const std::string& indeks);
    static Dziesietna konwertujCeneNettoBrutto(Dziesietna cena, bool zBrutto, bool naBrutto, double kod,
                                               const Data& data = {});
    static Dziesietna konwertujCene(Dziesietna cena = {}, const std::string& walutaZ = "PLN", Dziesietna kursZ = {},
                                    const std::string& walutaNa = "PLN", Dziesietna kursNa = {});
    // The selling and purchase prices of the current line; a warehouse, index or rate not
    // given is the row's MAGAZYN, INDEX, STAWKAVAT.
    static Dziesietna cenaSprzedazy(const std::optional<std::string>& kontrahent, std::optional<std::string> magazyn,
                                    std::optional<std::string> indeks, std::optional<double> kod, bool naBrutto,
                                    const Data& data = {});
    static Dziesietna cenaZakupu(const std::string& magazyn, const std::string& indeks, double kod, bool naBrutto,
                                 const Data& data = {});

    // ---- cross-links of the document periphery (PowiazaniaDokumentow.cpp) ----
    // The warehouse documents booked into an accounting-document number, each once:
    // {"OBROTYD", record number} of the year's OBROTYD whose FAKTURA is the number (with up to
    // four leading blanks, also with an invoice symbol prefix cut off), or whose key the number
    // names as a printable number ("PZ 17/03/2024", "BO 1/2024"). "FP " documents are passed
    // over in the FAKTURA search. `symbole` lists the symbols accepted ("FA |WZ "; empty: all).
    static std::vector<std::pair<std::string, double>> wyszukajDokumentMagazynowy(const std::string& numer,
                                                                                  const std::string& symbole = {});
    // The same documents as their keys.
    static std::vector<KluczDokumentuMagazynowego>
    wyszukajKluczeDokumentowMagazynowych(const std::string& numer, const std::string& symbole = {});
    // {"DZIENNIK" or "WPISY", record number} of the accounting year's documents numbered so
    // (of that date when one is given); when none is, the same under each invoice symbol prefix.
    static std::vector<std::pair<std::string, double>>
    wyszukajDokumentKsiegowy(const std::string& numer, const Data& data = {}, bool bezPrefiksow = false);
    // The accounting documents of the current row: of a warehouse document by its invoice
    // number and by its printable number, of an accounting document by its NUMER_DOK.
    static std::vector<std::pair<std::string, double>> wyszukajDokumentKsiegowyDlaBiezacegoDokumentu();
    // The warehouse document's KSeF reference, kind and date into each of its accounting
    // documents that has none yet. Without a year: the current row is the document.
    static void ustawKSeFWZaksiegowanymDokumencie(std::optional<double> rok = std::nullopt,
                                                  const std::string& symbol = {}, double miesiac = 0, double numer = 0);
    // {"TOWAR", record number} of the goods of that warehouse and index.
    static std::vector<std::pair<std::string, double>> wyszukajTowar(const std::string& magazyn,
                                                                     const std::string& indeks);

    // ---- settlement value parts ----
    // Each part not given is the current OBROTYD row's ROK, SYMBOL, MIESIAC, NUMER.
    // The promotion fund: net value x rate (default 0.001) to the grosz when the description
    // (default the document's OPIS) holds "%funduszPromocji%", else 0.
    static Dziesietna funduszPromocji(std::optional<double> rok = std::nullopt,
                                      std::optional<std::string> symbol = std::nullopt,
                                      std::optional<double> miesiac = std::nullopt,
                                      std::optional<double> numer = std::nullopt,
                                      std::optional<std::string> opis = std::nullopt, double stawka = 0.001);
    // Charges less deductions of the e-invoice settlement entries kept in KSEF_EX, unrounded.
    static Dziesietna wartoscZWezlaRozliczen(std::optional<double> rok = std::nullopt,
                                             std::optional<std::string> symbol = std::nullopt,
                                             std::optional<double> miesiac = std::nullopt,
                                             std::optional<double> numer = std::nullopt);

    // FunkcjeMagazynu() and its public methods by name.
    static void zarejestrujKlase();
};

// Price decimals of the run (MagazynIMPP).
int miejscaCenMagazynu();
// Decimals of margins in per cent (MarzaIMPP; 2 while unset).
int miejscaMarzy();
// Decimals of quantities (IloscIMPP; 4, as the lines keep them, while unset).
int miejscaIlosci();

} // namespace jx::podstawy
