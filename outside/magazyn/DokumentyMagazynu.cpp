/*
 * Answers two questions about warehouse records: whether a document's invoice is already in the
 * books, and what stock an item's movements add up to. The invoice is sought in DZIENNIK and
 * WPISY, either by reading them on each call or through DokumentyKsiegoweRoku, which reads them
 * once for many look-ups.
 */
#include "DokumentyMagazynu.h"

#include "EnumeratorRekordow.h"
#include "ObszarRoboczy.h"
#include "ParserXql.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <cmath>

namespace jx {

namespace {

// Symbols are compared with their padding, "WZ " and not "WZ"; the length test also keeps out an
// empty symbol, which find would match anywhere.
bool wZbiorze(const std::string& symbol, const std::string& zbior)
{
    return symbol.size() == 3 && zbior.find(symbol) != std::string::npos;
}

} // namespace

bool WyszukajDokumentKsiegowy::wyszukaj(bool)
{
    ObszarRoboczy& d = biezacyObszar();
    // Copied before the tables are opened, since biezacyObszar() then gives the opened table.
    const std::string skrot = ALLTRIM(d.pole("NAZWA_SKR").jakoTekst());
    const std::string faktura = ALLTRIM(d.pole("FAKTURA").jakoTekst());
    if (faktura.empty()) return false;
    for (const char* tabela : {"DZIENNIK", "WPISY"}) {
        KontekstZbioru k;
        if (!k.otworz(tabela, Wartosc(0))) continue;
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (ALLTRIM(o.pole("NUMER_DOK").jakoTekst()) == faktura &&
                ALLTRIM(o.pole("NAZWA_SKR").jakoTekst()) == skrot)
                return true;
    }
    return false;
}

// A snapshot: entries added to the tables later are not seen by zawiera.
DokumentyKsiegoweRoku::DokumentyKsiegoweRoku()
{
    for (const char* tabela : {"DZIENNIK", "WPISY"}) {
        KontekstZbioru k;
        if (!k.otworz(tabela, Wartosc(0))) continue;
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            dokumenty_.emplace(ALLTRIM(o.pole("NAZWA_SKR").jakoTekst()), ALLTRIM(o.pole("NUMER_DOK").jakoTekst()));
    }
}

bool DokumentyKsiegoweRoku::zawiera(const std::string& skrot, const std::string& faktura) const
{
    return dokumenty_.contains({ALLTRIM(skrot), ALLTRIM(faktura)});
}

bool WyszukajDokumentKsiegowy::wyszukaj(const DokumentyKsiegoweRoku& dokumenty)
{
    ObszarRoboczy& d = biezacyObszar();
    const std::string faktura = ALLTRIM(d.pole("FAKTURA").jakoTekst());
    // A blank number would otherwise match entries that have none.
    if (faktura.empty()) return false;
    return dokumenty.zawiera(d.pole("NAZWA_SKR").jakoTekst(), faktura);
}

RaportObrotowSkrocony::RaportObrotowSkrocony(const std::string& magazyn, const std::string& indeks, int rok)
{
    // Year 0 stands for the current accounting year.
    if (rok == 0) rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    EnumeratorRekordow e("OBROTYT", 2);
    e.odRoku = e.doRoku = rok;
    // The key has fixed widths, 3 characters and then 30, so both parts are padded.
    e.seek = Wartosc(PADR(magazyn, 3) + PADR(indeks, 30));
    e.sql = XQLPARSE("SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2}",
                     std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks)});
    double ilosc = 0;
    e.Otworz();
    while (e.Nastepny()) {
        ObszarRoboczy& o = biezacyObszar();
        // The file answers the text or walks the goods order: each line is tested anyway.
        if (o.pole("MAGAZYN").jakoTekst() != PADR(magazyn, 3) || o.pole("INDEX").jakoTekst() != PADR(indeks, 30))
            continue;
        // Left untrimmed for wZbiorze. A symbol in neither list leaves the sum alone: PZ 10, WZ 3
        // and an unlisted 5 give 7.
        const std::string symbol = o.pole("SYMBOL").jakoTekst();
        const double q = o.pole("ILOSC").jakoLiczba();
        if (wZbiorze(symbol, "PZ |PW |MM+|RR |BO |PR |KPZ|KRR"))
            ilosc += q;
        else if (wZbiorze(symbol, "WZ |RW |MM-|KWZ"))
            ilosc -= q;
    }
    e.Zamknij();
    // Rounding to four places removes binary residue: 0.1 + 0.2 becomes 0.3.
    stan = std::round(ilosc * 10000.0) / 10000.0;
}

} // namespace jx
