// The invoice, e-invoice and receipt numbers of a document as they are booked and printed,
// the number and date of the invoice a correction corrects, the short type text of a header
// and the deposit for returnable packaging a document carries.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "SilnikXql.h"
#include "Tekst.h"
#include "warehouse/ZapytaniaObrotow.h"

namespace jx::podstawy {

namespace {

// The symbols booked with the symbol in front of the invoice number.
const char* const kSymboleFaktur = "FA |KFA|FZ |KFZ|RR |KRR|FW |KFW|FA+|FP |KFP|PA |KPA|RA |KRA";
// The documents that carry a deposit.
const char* const kSymboleKaucji = "FA |KFA|FZ |KFZ|FP |WZ+|WZ |KWZ";

struct KluczDokumentuNumeru {
    double rok = 0;
    std::string symbol;
    double miesiac = 0;
    double numer = 0;
};

// Each part not given is the current row's.
KluczDokumentuNumeru kluczZWiersza(std::optional<double> rok, std::optional<std::string> symbol,
                             std::optional<double> miesiac, std::optional<double> numer)
{
    return {rok ? *rok : magazyn::liczba("ROK"), symbol ? *symbol : magazyn::tekst("SYMBOL"),
            miesiac ? *miesiac : magazyn::liczba("MIESIAC"), numer ? *numer : magazyn::liczba("NUMER")};
}

KluczDokumentuNumeru kluczKorygowanegoNumeru()
{
    return {magazyn::liczba("KROK"), magazyn::tekst("KSYMBOL"), magazyn::liczba("KMIESIAC"), magazyn::liczba("KNUMER")};
}

// The key of the document the given one corrects: from the current row when it is that
// document, else from its header; all empty when neither has it.
KluczDokumentuNumeru korygowany(const KluczDokumentuNumeru& k)
{
    if (magazyn::kolumna("ROK") && magazyn::liczba("ROK") == k.rok && magazyn::tekst("SYMBOL") == k.symbol &&
        magazyn::liczba("MIESIAC") == k.miesiac && magazyn::liczba("NUMER") == k.numer)
        return kluczKorygowanegoNumeru();
    KluczDokumentuNumeru wynik;
    if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
        wynik = kluczKorygowanegoNumeru();
        XQLCLOSE();
    }
    return wynik;
}

} // namespace

std::string FunkcjeMagazynu::numerFaktury(std::optional<std::string> faktura, std::optional<std::string> symbol,
                                          std::optional<bool> fakturaDN)
{
    const std::string f = faktura ? *faktura : magazyn::tekst("FAKTURA");
    const std::string s = symbol ? *symbol : magazyn::tekst("SYMBOL");
    const bool samNumer = fakturaDN ? *fakturaDN : magazyn::logiczna("FAKTURA_DN");
    const std::string czescSymbolu = !samNumer && wZbiorze(s, kSymboleFaktur) ? ALLTRIM(s) : std::string();
    const double sposob = magazyn::czlonFirmy("nSposobKsiegowaniaFakturyZMagazynu").liczbaLubZero();
    if (sposob == 1) return czescSymbolu + " " + f;
    if (sposob == 2) return czescSymbolu + f;
    return f;
}

std::string FunkcjeMagazynu::numerFakturyKSeF(std::optional<std::string> numer)
{
    return numer ? *numer : magazyn::tekst("KSEF_REF");
}

std::string FunkcjeMagazynu::numerFakturyKorygowanej(std::optional<double> rok, std::optional<std::string> symbol,
                                                     std::optional<double> miesiac, std::optional<double> numer)
{
    const KluczDokumentuNumeru k = korygowany(kluczZWiersza(rok, symbol, miesiac, numer));
    std::string wynik;
    if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
        wynik = numerFaktury();
        XQLCLOSE();
    }
    return wynik;
}

Data FunkcjeMagazynu::dataFakturyKorygowanej(std::optional<double> rok, std::optional<std::string> symbol,
                                             std::optional<double> miesiac, std::optional<double> numer)
{
    const KluczDokumentuNumeru k = korygowany(kluczZWiersza(rok, symbol, miesiac, numer));
    Data wynik;
    if (XQL(kNaglowekObrotow, k.rok, k.symbol, k.miesiac, k.numer)) {
        wynik = magazyn::kolumna("DATA_FAKT").value_or(Wartosc()).jakoData();
        XQLCLOSE();
    }
    return wynik;
}

std::string FunkcjeMagazynu::numerDokumentuKorygowanego()
{
    const KluczDokumentuNumeru k = kluczKorygowanegoNumeru();
    if (wZbiorze(k.symbol, SymboleMagazynu::kFaktury)) return numerFakturyKorygowanej();
    return pelenNumer(k.rok, k.symbol, k.miesiac, k.numer);
}

std::string FunkcjeMagazynu::numerParagonu(std::optional<std::string> paragon)
{
    const std::string p = ALLTRIM(paragon ? *paragon : magazyn::tekst("PARAGON"));
    // A receipt document carries its receipt number in FAKTURA.
    if (p.empty() && magazyn::logiczna("LPARA")) return magazyn::tekst("FAKTURA");
    return p;
}

Data FunkcjeMagazynu::dataParagonu(std::optional<Data> data)
{
    const Data d = data ? *data : magazyn::kolumna("DATA_PARA").value_or(Wartosc()).jakoData();
    if (d.pusta() && magazyn::logiczna("LPARA")) return magazyn::kolumna("DATA_FAKT").value_or(Wartosc()).jakoData();
    return d;
}

std::string FunkcjeMagazynu::typDokumentu()
{
    const std::string symbol = magazyn::tekst("SYMBOL");
    if (fakturaMarza()) return ALLTRIM(symbol) + " Marża";
    if (symbol == "WZ " && magazyn::logiczna("ZREALIZ")) return "WZ-";
    if (magazyn::logiczna("LFAKT")) return ALLTRIM(symbol);
    if (magazyn::logiczna("LPARA")) return magazyn::logiczna("LFISK") ? "PF" : "PA";
    if (magazyn::logiczna("LFAKT_SF")) return "SF";
    return ALLTRIM(symbol);
}

Dziesietna FunkcjeMagazynu::kaucja(std::optional<double> rok, std::optional<std::string> symbol,
                                   std::optional<double> miesiac, std::optional<double> numer)
{
    const KluczDokumentuNumeru k = kluczZWiersza(rok, symbol, miesiac, numer);
    Dziesietna wynik;
    if (magazyn::czlonFirmy("KAUCJA", "oUstawieniaFirmy").pusta() || !wZbiorze(k.symbol, kSymboleKaucji)) return wynik;
    if (!XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", k.rok, k.symbol, k.miesiac,
             k.numer))
        return wynik;
    while (XQLNEXT()) {
        Dziesietna naSztuke;
        if (XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazyn::tekst("MAGAZYN"), magazyn::tekst("INDEX"))) {
            naSztuke = magazyn::dziesietna("KAUCJA");
            XQLCLOSE();
        }
        // A correction's quantity counts with its sign: a return gives the deposit back.
        wynik = wynik + magazyn::iloczyn(naSztuke, magazyn::dziesietna("ILOSC"), 2);
    }
    XQLCLOSE();
    return wynik;
}

} // namespace jx::podstawy
