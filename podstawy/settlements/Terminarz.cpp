// The schedules of payables and receivables: the open settlement documents of the year
// window gathered from DZIENNIK, WPISY and (when the option lets it) the warehouse
// documents not yet booked, merged per document and cleared of settled ones; the years a
// schedule covers and the date a payment of the current document takes.

#include "settlements/FunkcjeRozliczenia.h"
#include "settlements/PamiecZaplat.h"

#include "accounting/FunkcjeKsiegowe.h"
#include "warehouse/WspolneMagazynu.h"
#include "years/DaneRoczne.h"

#include "Diagnostyka.h"
#include "EnumeratorRekordow.h"
#include "Katalog.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "ParserXql.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include "accounting/BiezacyWiersz.h"

namespace jx::podstawy {

namespace {

// Positions of a schedule row (1-based, as the settlement module reads them).
enum Pozycja : std::size_t {
    pRok = 1,
    pNumer = 2,
    pNazwaSkr = 3,
    pNazwaPel = 4,
    // Positions 5 to 9, which have no names here, hold ADRES, KOD, MIASTO, NIP_KOD and NIP;
    // ustawKontrahenta fills them by number.
    pData = 10,
    pWartosc = 11,
    pVat = 12,
    pForma = 13,
    pTermin = 14,
    pZaplacono = 15,
    pUwagi = 16,
    pNotatki = 17,
    pTyp = 18,
    pRozlTyp = 19,
    pWaluta = 20,
    pWartoscWal = 21,
    pZaplaconoWal = 22,
    pDoZaplatyWal = 23,
    // Positions 24 to 26 count source records. A new row carries 1 in one of them and 0 in the
    // other two, so a document merged from two journal records and one WPISY record ends with 2 in
    // pDziennik and 1 in pWpisy.
    pWpisy = 24,
    pDziennik = 25,
    pObrotyd = 26,
    pPrzedstawiciel = 27,
};

// Symbols are compared as three characters with their padding, so "RR " needs its blank here. The
// SQL conditions in przebiegMagazynowy list the same symbols again; a change made in one place
// alone would make the server and file paths give different schedules.
constexpr const char* symboleZobowiazan = "PZ |KPZ |RR |KRR";
constexpr const char* symboleNaleznosci = "WZ |WZ+|KWZ |FA |FA+|KFA|PA |KPA|RA |KRA";

// Remembers the selected work area and selects it again when the scope ends, early returns
// included. The row builders read fields of the current record, so a lookup that left another area
// selected would make the next field come from the wrong table.
struct ZachowajObszarTerminarza {
    int wybrany = SELECT();
    ~ZachowajObszarTerminarza() { DBSELECTAREA(wybrany); }
};

// Gives an empty date both for a field the current table lacks and for one that does not hold a
// date.
Data dataPolaTerminarza(std::string_view pole)
{
    using magazyn::kolumna;
    const auto w = kolumna(pole);
    return w && w->jestData() ? w->data() : Data();
}

// A field the table lacks gives empty text, so code that must tell it from a blank field asks
// kolumna itself, as the PRZED_HAND test below does.
std::string tekstPola(std::string_view pole)
{
    using magazyn::kolumna;
    const auto w = kolumna(pole);
    return w ? w->jakoTekst() : std::string();
}

Wartosc ustawienie(std::string_view nazwa)
{
    using magazyn::czlonFirmy;
    return czlonFirmy(nazwa, "oUstawieniaFirmy");
}

// Widens the year window downwards: for a base year of 2024 a setting of 2 moves the first year
// from 2019 to 2017, and a setting without a number adds nothing.
int dodatkoweLata()
{
    return static_cast<int>(ustawienie("TNLLPP").liczbaLubZero());
}

Wartosc kwotaTerminarza(Dziesietna d)
{
    return Wartosc(d.liczba());
}

// The short name as the field holds it, padded to its width, or as the caller wrote it.
bool tenSamKontrahent(const std::string& nazwaSkr)
{
    return TRIM(tekstPola("NAZWA_SKR")) == TRIM(nazwaSkr);
}

// The bound is exclusive: a document dated 1 January 2018 does not pass, one dated 2 January does.
bool zPrzelomem2018()
{
    return dataPolaTerminarza("DATA") > Data(2018, 1, 1);
}

using Pamiec = std::vector<std::pair<std::string, std::string>>;

// The representative of the current record: the warehouse document's own, else that of the
// warehouse document carrying the accounting document's invoice number (of the same
// counterparty and year), else the counterparty's, asked of KLIENT once per build.
std::string przedstawicielHandlowyDlaPrzygotowywaniaTerminarza(Pamiec& pamiec, int rok)
{
    using magazyn::czlonFirmy;
    using magazyn::kolumna;
    if (czlonFirmy("iloscPrzedstawicieli").pusta()) return "";
    const std::string nazwaSkr = tekstPola("NAZWA_SKR");
    // A table that has PRZED_HAND skips the invoice lookup even when its field is blank and goes
    // on to the counterparty's representative.
    if (kolumna("PRZED_HAND")) {
        const std::string wlasny = tekstPola("PRZED_HAND");
        if (!TRIM(wlasny).empty()) return wlasny;
    } else if (kolumna("NUMER_DOK")) {
        const std::string numer = tekstPola("NUMER_DOK");
        const ZachowajObszarTerminarza obszar;
        if (XQL("FROM OBROTYD WHERE FAKTURA={1} AND NAZWA_SKR={2} AND ROK={3}", numer, nazwaSkr, rok)) {
            std::string zDokumentu;
            // Read from the first matching warehouse document alone; when that one is blank, the
            // counterparty's representative is used.
            if (XQLNEXT()) zDokumentu = tekstPola("PRZED_HAND");
            XQLCLOSE();
            if (!TRIM(zDokumentu).empty()) return zDokumentu;
        }
    }
    for (const auto& [skrot, przedstawiciel] : pamiec)
        if (skrot == nazwaSkr) return przedstawiciel;
    std::string przedstawiciel;
    {
        const ZachowajObszarTerminarza obszar;
        przedstawiciel = FunkcjeRozliczenia::PrzedstawicielHandlowy(nazwaSkr);
    }
    // A blank answer is kept too, so a counterparty without a representative is not asked about
    // again. The two earlier sources are left out because they depend on the document, not just on
    // the short name.
    pamiec.emplace_back(nazwaSkr, przedstawiciel);
    return przedstawiciel;
}

// The counterparty's columns, read from the fields of the same names in the journal, the
// register and the warehouse documents.
void ustawKontrahenta(WierszTerminarza& w)
{
    const std::pair<std::size_t, const char*> kolumny[] = {
        {pNazwaSkr, "NAZWA_SKR"}, {pNazwaPel, "NAZWA_PEL"}, {5, "ADRES"}, {6, "KOD"},
        {7, "MIASTO"},            {8, "NIP_KOD"},           {9, "NIP"}};
    for (const auto& [p, pole] : kolumny)
        w[p - 1] = Wartosc(tekstPola(pole));
}

// Builds one row from the current journal or WPISY record, so the enumerator's area must still be
// selected. The year comes from the caller because the payments are looked up by it, and an empty
// naDzien means no cut-off.
WierszTerminarza wierszKsiegowy(int rok, const Data& naDzien, bool tabeleNaSerwerze, bool zDziennika, Pamiec& pamiec)
{
    using magazyn::liczba;
    WierszTerminarza w(27);
    const auto ustaw = [&](std::size_t p, Wartosc v) { w[p - 1] = std::move(v); };
    ustaw(pRok, Wartosc(rok));
    ustaw(pNumer, Wartosc(tekstPola("NUMER_DOK")));
    ustawKontrahenta(w);
    ustaw(pData, Wartosc(dataPolaTerminarza("DATA")));
    ustaw(pWartosc, kwotaTerminarza(FunkcjeRozliczenia::wartoscRozrachunku()));
    ustaw(pVat, kwotaTerminarza(FunkcjeRozliczenia::vatRozrachunku()));
    ustaw(pForma, Wartosc(tekstPola("FORMA_P")));
    ustaw(pTermin, Wartosc(dataPolaTerminarza("TERMIN_P")));
    ustaw(pZaplacono, kwotaTerminarza(FunkcjeRozliczenia::zaplacono(false, naDzien, rok)));
    // With the tables on the server the remarks stay blank. Otherwise UWAGI has to be told which
    // of the two tables the current record belongs to.
    if (tabeleNaSerwerze) {
        ustaw(pUwagi, Wartosc(std::string()));
    } else {
        ArgumentyUwag a;
        a.tabela = zDziennika ? "DZIENNIK" : "WPISY";
        ustaw(pUwagi, Wartosc(FunkcjeKsiegowe::UWAGI(a)));
    }
    ustaw(pNotatki, Wartosc(tekstPola("NOTATKI")));
    ustaw(pTyp, Wartosc(liczba("TYP_FAKT")));
    ustaw(pRozlTyp, Wartosc(liczba("ROZL_TYP")));
    ustaw(pWaluta, Wartosc(tekstPola("WALUTA")));
    ustaw(pWartoscWal, kwotaTerminarza(FunkcjeRozliczenia::wartoscRozrachunkuWWalucie()));
    ustaw(pZaplaconoWal, kwotaTerminarza(FunkcjeRozliczenia::zaplaconoWWalucie()));
    ustaw(pDoZaplatyWal, kwotaTerminarza(FunkcjeRozliczenia::doZaplatyWWalucie()));
    ustaw(pWpisy, Wartosc(zDziennika ? 0 : 1));
    ustaw(pDziennik, Wartosc(zDziennika ? 1 : 0));
    ustaw(pObrotyd, Wartosc(0));
    ustaw(pPrzedstawiciel, Wartosc(przedstawicielHandlowyDlaPrzygotowywaniaTerminarza(pamiec, rok)));
    return w;
}

// Fills the same positions as wierszKsiegowy from the warehouse names of the fields (FAKTURA,
// DATA_FAKT, ZAPLATA, TERMIN, OPIS), so that a warehouse document can merge with an accounting row
// whose key is equal. The settlement type is passed in, following the kind of schedule.
WierszTerminarza wierszMagazynowy(int rozlTyp, Pamiec& pamiec)
{
    using magazyn::liczba;
    WierszTerminarza w(27);
    const auto ustaw = [&](std::size_t p, Wartosc v) { w[p - 1] = std::move(v); };
    const Data dataFaktury = dataPolaTerminarza("DATA_FAKT");
    // The year is that of the invoice date, not the record's ROK; it enters the row's key and the
    // representative lookup.
    const int rok = dataFaktury.rok();
    ustaw(pRok, Wartosc(rok));
    ustaw(pNumer, Wartosc(tekstPola("FAKTURA")));
    ustawKontrahenta(w);
    ustaw(pData, Wartosc(dataFaktury));
    ustaw(pWartosc, kwotaTerminarza(FunkcjeRozliczenia::wartoscRozrachunku()));
    ustaw(pVat, kwotaTerminarza(FunkcjeRozliczenia::vatRozrachunku()));
    ustaw(pForma, Wartosc(tekstPola("ZAPLATA")));
    ustaw(pTermin, Wartosc(dataPolaTerminarza("TERMIN")));
    // No cut-off date is passed: zbuduj runs the warehouse pass only for a schedule without one.
    ustaw(pZaplacono, kwotaTerminarza(FunkcjeRozliczenia::zaplacono()));
    ustaw(pUwagi, Wartosc(std::string()));
    ustaw(pNotatki, Wartosc(tekstPola("OPIS")));
    ustaw(pTyp, Wartosc(liczba("TYP_FAKT")));
    ustaw(pRozlTyp, Wartosc(rozlTyp));
    ustaw(pWaluta, Wartosc(tekstPola("WALUTA")));
    ustaw(pWartoscWal, kwotaTerminarza(FunkcjeRozliczenia::wartoscRozrachunkuWWalucie()));
    ustaw(pZaplaconoWal, kwotaTerminarza(FunkcjeRozliczenia::zaplaconoWWalucie()));
    ustaw(pDoZaplatyWal, kwotaTerminarza(FunkcjeRozliczenia::doZaplatyWWalucie()));
    ustaw(pWpisy, Wartosc(0));
    ustaw(pDziennik, Wartosc(0));
    ustaw(pObrotyd, Wartosc(1));
    ustaw(pPrzedstawiciel, Wartosc(przedstawicielHandlowyDlaPrzygotowywaniaTerminarza(pamiec, rok)));
    return w;
}

// Adds in whole grosze, so 0.10 and 0.20 give exactly 0.30. usunZerowe compares amounts with plain
// inequality, and a binary remainder left by adding doubles would keep a settled document in the
// schedule.
double suma(const Wartosc& a, const Wartosc& b)
{
    return zGroszy(naGrosze(a.jakoLiczba()) + naGrosze(b.jakoLiczba()));
}

// The schedule being built, with its rows found by their key positions: a merge looks the key
// up rather than walking the rows, which a schedule of tens of thousands of documents needs.
struct Zestawienie {
    Terminarz wiersze;
    std::unordered_map<std::string, std::size_t> indeks;
};

// Positions 1 to 10, 13 and 14 as one text: equal texts exactly when every position is equal
// (==: the same type and value).
std::string kluczWiersza(const WierszTerminarza& w)
{
    static constexpr std::size_t pozycje[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, pForma, pTermin};
    std::string k;
    for (std::size_t p : pozycje) {
        const Wartosc& v = w[p - 1];
        k += v.valtype();
        std::string tekst;
        if (v.jestTekstem()) {
            tekst = v.tekst();
        } else if (v.jestLiczba()) {
            double d = v.liczba();
            if (d == 0) d = 0; // -0 equals 0
            tekst.assign(reinterpret_cast<const char*>(&d), sizeof d);
        } else if (v.jestData()) {
            tekst = std::to_string(v.data().numerDnia());
        } else if (v.jestLogiczna()) {
            tekst = v.logiczna() ? "T" : "F";
        }
        // The length before each text keeps neighbouring positions apart: "AB" and "C" give 2:AB
        // and 1:C, while "A" and "BC" give 1:A and 2:BC. Without it both pairs would join to the
        // same characters.
        k += std::to_string(tekst.size()) + ':' + tekst;
    }
    return k;
}

// One row per document: the key positions equal, the amounts and record counts summed.
void dodajDoTerminarza(Zestawienie& z, const WierszTerminarza& nowy)
{
    // The size taken before push_back is the index the new row will get. For a key already present
    // try_emplace changes nothing, and it->second leads to the row to add to.
    const auto [it, nowyKlucz] = z.indeks.try_emplace(kluczWiersza(nowy), z.wiersze.size());
    if (nowyKlucz) {
        z.wiersze.push_back(nowy);
        return;
    }
    WierszTerminarza& w = z.wiersze[it->second];
    // Positions outside the key and these two lists stay as the first record gave them. zbuduj
    // reads DZIENNIK before WPISY, so a document found in both keeps the journal's remarks and
    // notes.
    for (std::size_t p : {pWartosc, pVat, pZaplacono, pWartoscWal, pZaplaconoWal, pDoZaplatyWal})
        w[p - 1] = Wartosc(suma(w[p - 1], nowy[p - 1]));
    for (std::size_t p : {pWpisy, pDziennik, pObrotyd})
        w[p - 1] = Wartosc(w[p - 1].liczbaLubZero() + nowy[p - 1].liczbaLubZero()); // counts
}

// Settled rows go, the others keep their order.
void usunZerowe(Zestawienie& z)
{
    std::erase_if(z.wiersze, [](const WierszTerminarza& w) {
        // The totals are compared after merging: records of 100.00 paid 120.00 and 50.00 paid
        // 30.00 become 150.00 paid 150.00 and go, though neither is settled alone. A row with both
        // amounts zero goes as well.
        if (w[pWartosc - 1].jakoLiczba() != w[pZaplacono - 1].jakoLiczba()) return false;
        if (Diagnostyka::wlaczona())
            Diagnostyka::trace("Usuwam zerowy dokument " + TRIM(w[pNumer - 1].jakoTekst()) + " " +
                               TRIM(w[pNazwaPel - 1].jakoTekst()));
        return true;
    });
    // Erasing shifts the later rows, so the stored indexes no longer fit: with the first of three
    // rows gone, the third moves from index 2 to 1. The warehouse pass merges after the first
    // clearing and would otherwise reach a wrong row or run past the end.
    z.indeks.clear();
    for (std::size_t i = 0; i < z.wiersze.size(); ++i)
        z.indeks.emplace(kluczWiersza(z.wiersze[i]), i);
}

// What one build is asked for. An empty nazwaSkr takes in all counterparties, an empty naDzien
// means the present state, and rodzaj matters to receivables alone.
struct Budowa {
    bool naleznosci;
    std::string nazwaSkr;
    Data naDzien;
    std::string rodzaj;
};

// The symbol occurs, blanks and all, in the schedule's set.
bool symbolZZestawu(const std::string& symbol, const char* zestaw)
{
    return symbol.size() == 3 && std::string_view(zestaw).find(symbol) != std::string_view::npos;
}

// Adds unbooked warehouse documents to rows zbuduj has already gathered and cleared. Both the
// server query and the file enumeration pass each record through rozpatrz, so its conditions
// decide, and the SQL text merely reduces what is fetched.
void przebiegMagazynowy(const Budowa& b, int odRoku, int doRoku, Zestawienie& terminarz, Pamiec& pamiec)
{
    using magazyn::liczba;
    const bool zKontrahentem = !b.nazwaSkr.empty();
    const char* zestaw = b.naleznosci ? symboleNaleznosci : symboleZobowiazan;
    const Data dzis = Data::dzis();
    const bool tnkput = ustawienie("TNKPUT").jakoLogiczna();
    const auto rozpatrz = [&] {
        if (zKontrahentem && !tenSamKontrahent(b.nazwaSkr)) return;
        if (!symbolZZestawu(tekstPola("SYMBOL"), zestaw)) return;
        if (liczba("STAN") != 0 || TRIM(tekstPola("FAKTURA")).empty()) return;
        if (!FunkcjeRozliczenia::nieRozliczony()) return;
        // With TNKPUT set, a "Faktura" schedule leaves out invoices not yet due: one due tomorrow
        // is skipped, one due today stays.
        if (b.naleznosci && b.rodzaj == "Faktura" && tnkput && dataPolaTerminarza("TERMIN") > dzis) return;
        dodajDoTerminarza(terminarz, wierszMagazynowy(b.naleznosci ? 1 : 2, pamiec));
    };
    if (XDLISSQLTABLE("OBROTYD")) {
        const std::string symbole = b.naleznosci
                                        ? "SYMBOL IN ('WZ ','WZ+','KWZ','FA ','FA+','KFA','PA ','KPA','RA ','KRA') "
                                          "AND FAKTURA!='' AND STAN=0 AND WARTOSC_Z!=WARTOSC_F"
                                        : "SYMBOL IN ('PZ ','KPZ', 'RR ', 'KRR') AND FAKTURA!='' AND STAN=0";
        bool znalezione = false;
        if (zKontrahentem)
            znalezione = XQL("#SELECT * FROM OBROTYD WHERE NAZWA_SKR={1} AND " + symbole +
                                 " AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
                             b.nazwaSkr, odRoku, doRoku);
        else
            znalezione = XQL("#SELECT * FROM OBROTYD WHERE " + symbole + " AND ROK>={1} AND ROK<={2} ORDER BY [ID]",
                             odRoku, doRoku);
        // Nothing has been added at this point and zbuduj has already removed the settled rows, so
        // leaving early needs no second clearing.
        if (!znalezione) return;
        while (XQLNEXT())
            rozpatrz();
        // Merging can settle a row that was open before: 100.00 paid 40.00 joined by a correction
        // of -60.00 with nothing paid becomes 40.00 paid 40.00.
        usunZerowe(terminarz);
        XQLCLOSE();
        return;
    }
    // rozpatrz checks the short name on every record, so the result does not depend on how closely
    // seek narrows the reading.
    EnumeratorRekordow e("OBROTYD", zKontrahentem ? 10 : 0);
    if (zKontrahentem) e.seek = Wartosc(b.nazwaSkr);
    e.odRoku = odRoku;
    e.doRoku = doRoku;
    e.Otworz();
    while (e.Nastepny())
        rozpatrz();
    usunZerowe(terminarz);
    e.Zamknij();
}

// Reads both accounting tables over the year window, tests each record, merges the accepted ones
// by key, removes settled documents, and then lets the warehouse pass add its own. The caller's
// work area is selected again at the end.
Terminarz zbuduj(const Budowa& b)
{
    using magazyn::czlonFirmy;
    const ZachowajObszarTerminarza obszar;
    Zestawienie terminarz;
    Pamiec pamiec;
    const bool naSerwerze = XDLISSQLTABLE("DZIENNIK");
    const Data roboczy = b.naDzien.pusta() ? Data::dzis() : b.naDzien;
    const int rokOdniesienia = roboczy.rok();
    const int odRoku = rokOdniesienia - 5 - dodatkoweLata();
    // In December receivables reach into the next year. For 10 December 2024 with no extra years
    // the window is 2019 to 2025, while payables stop at 2024.
    const int doRoku = b.naleznosci && roboczy.miesiac() == 12 ? rokOdniesienia + 1 : rokOdniesienia;
    const bool zKontrahentem = !b.nazwaSkr.empty();
    // As of a date every record asks what was paid by then: each year's payments are read once.
    std::optional<PamiecZaplat> zaplaty;
    // The object must outlive both table loops, since zaplacono answers from it while it exists.
    // Held in an optional of this function, it is gone on every way out and later calls ask
    // ZAPLATK again.
    if (!b.naDzien.pusta()) zaplaty.emplace();

    for (const char* tabela : {"DZIENNIK", "WPISY"}) {
        // The stored paid amount is today's: a schedule as of a past date cannot narrow by it
        // (a document paid since then was open on that date).
        const std::string niezaplacone = b.naDzien.pusta() ? "AND (WARTOSC_R != WARTOSC_Z OR WARTOSC_Z = 0) " : "";
        std::unique_ptr<EnumeratorRekordow> e;
        if (zKontrahentem) {
            e = std::make_unique<EnumeratorRekordow>(tabela, 2);
            e->seek = Wartosc(b.nazwaSkr);
            const Tablica w{Wartosc(b.nazwaSkr), Wartosc(odRoku), Wartosc(doRoku)};
            e->sql = XQLPARSE(std::string("SELECT * FROM [") + tabela + "] WHERE NAZWA_SKR={1} AND ROZL_TYP!=0 " +
                                  niezaplacone + "AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
                              w);
        } else {
            e = std::make_unique<EnumeratorRekordow>(tabela);
            const Tablica w{Wartosc(odRoku), Wartosc(doRoku)};
            e->sql = XQLPARSE(std::string("SELECT * FROM [") + tabela + "] WHERE ROZL_TYP!=0 " + niezaplacone +
                                  "AND ROK>={1} AND ROK<={2} ORDER BY [ID]",
                              w);
        }
        e->odRoku = odRoku;
        e->doRoku = doRoku;
        // Each year's file read for the text's rows only: a year none of whose documents is open
        // gets no index file built (the start's maintenance run removed them all).
        e->tylkoOdczyt = true;
        e->Otworz();
        const bool zDziennika = std::string_view(tabela) == "DZIENNIK";
        while (e->Nastepny()) {
            if (zKontrahentem && !tenSamKontrahent(b.nazwaSkr)) continue;
            // A document issued after the cut-off did not exist on that day, so it is left out
            // whatever its payments say.
            if (!b.naDzien.pusta() && dataPolaTerminarza("DATA") > b.naDzien) continue;
            // The test reads the current record, as does wierszKsiegowy after it, so nothing
            // between them may move the enumerator or change the selected area.
            const bool wchodzi =
                b.naleznosci ? FunkcjeRozliczenia::uwzglednijWTerminarzuNaleznosci(b.naDzien, e->Rok(), b.rodzaj)
                             : FunkcjeRozliczenia::uwzglednijWTerminarzuZobowiazan(b.naDzien, e->Rok());
            if (!wchodzi) continue;
            dodajDoTerminarza(terminarz, wierszKsiegowy(e->Rok(), b.naDzien, naSerwerze, zDziennika, pamiec));
        }
        e->Zamknij();
    }
    usunZerowe(terminarz);

    const std::string opcja =
        TRIM(czlonFirmy("RozrachunkiTerminarzUwzgledniajNiezaksiegowaneDokumentyMagazynowe", "Opcje").jakoTekst());
    // Any value but "nie", a blank one included, lets the warehouse documents in. A schedule as of
    // a date goes without them, as that pass takes paid amounts with no cut-off.
    if (opcja != "nie" && b.naDzien.pusta()) przebiegMagazynowy(b, odRoku, doRoku, terminarz, pamiec);
    // A member of a local object is not moved on return by itself; without std::move every row
    // would be copied.
    return std::move(terminarz.wiersze);
}

} // namespace

Terminarz FunkcjeRozliczenia::przygotujTerminarzZobowiazanWPamieci(const std::string& nazwaSkr, const Data& naDzien)
{
    return zbuduj({false, nazwaSkr, naDzien, ""});
}

Terminarz FunkcjeRozliczenia::przygotujTerminarzNaleznosciWPamieci(const std::string& nazwaSkr, const Data& naDzien,
                                                                   const std::string& rodzaj)
{
    return zbuduj({true, nazwaSkr, naDzien, rodzaj});
}

// Judges the current record. With T_ROZL_TYP set, unsettled type 2 records enter. Otherwise
// underpaid type 2 records do, together with overpaid type 1 records dated after 1 January 2018,
// since an overpaid receivable is money owed back.
bool FunkcjeRozliczenia::uwzglednijWTerminarzuZobowiazan(const Data& naDzien, int rok)
{
    using magazyn::liczba;
    const int typ = static_cast<int>(liczba("ROZL_TYP"));
    if (!ustawienie("T_ROZL_TYP").pusta()) return typ == 2 && nieRozliczony(naDzien, rok);
    return (typ == 2 && niedoplata(naDzien, rok)) || (typ == 1 && zPrzelomem2018() && nadplata(naDzien, rok));
}

// Mirrors the payables test with types 1 and 2 exchanged, after one extra condition: with TNKPUT
// set, a "Faktura" schedule drops records due after the reference day. As of 10 March, one due on
// 11 March is dropped and one due on 10 March goes on to the other tests.
bool FunkcjeRozliczenia::uwzglednijWTerminarzuNaleznosci(const Data& naDzien, int rok, const std::string& rodzaj)
{
    using magazyn::liczba;
    const int typ = static_cast<int>(liczba("ROZL_TYP"));
    const Data odniesienie = naDzien.pusta() ? Data::dzis() : naDzien;
    if (rodzaj == "Faktura" && typ == 1 && ustawienie("TNKPUT").jakoLogiczna() && dataPolaTerminarza("TERMIN_P") > odniesienie)
        return false;
    if (!ustawienie("T_ROZL_TYP").pusta()) return typ == 1 && nieRozliczony(naDzien, rok);
    return (typ == 1 && niedoplata(naDzien, rok)) || (typ == 2 && zPrzelomem2018() && nadplata(naDzien, rok));
}

// Sets a lower bound only, so available years later than rok stay in the list. For 2024 and one
// extra year, the years before 2018 are dropped.
std::vector<int> FunkcjeRozliczenia::wybierzLataDoPrzygotowania(std::optional<int> rok)
{
    const int od = rok.value_or(wiersz::rokKsiegowy()) - 5 - dodatkoweLata();
    std::vector<int> lata = DaneRoczne::dostepneLata();
    std::erase_if(lata, [od](int r) { return r < od; });
    return lata;
}

// Arguments left out are taken from the current record. The delivery date is returned when the
// register is 1, the two dates differ and the VAT register's method for the document date is 1; in
// all other cases the document date is.
Data FunkcjeRozliczenia::ustalDateZaplatyWedlugDokumentu(std::optional<Data> data, std::optional<Data> dataDostawy,
                                                         std::optional<double> rejestr)
{
    using magazyn::liczba;
    const Data dokumentu = data.value_or(dataPolaTerminarza("DATA"));
    const Data dostawy = dataDostawy.value_or(dataPolaTerminarza("DATA_DOST"));
    if (rejestr.value_or(liczba("REJESTR")) != 1 || dostawy == dokumentu) return dokumentu;
    // The VAT register's method is asked only when the delivery date could matter.
    const RejestrKlas& r = RejestrKlas::instancja();
    if (!r.maMetodeKlasy("EwidencjaVat", "metoda")) return dokumentu;
    const Wartosc argument(dokumentu);
    const Wartosc metoda = r.wywolaj("EwidencjaVat", "metoda", Argumenty(&argument, 1));
    return metoda.jestLiczba() && metoda.liczba() == 1 ? dostawy : dokumentu;
}

} // namespace jx::podstawy
