/*
 * Holds the identifying attributes of one document, then queries DZIENNIK and WPISY of two years
 * and records the rows that agree with it. Control runs from sprawdz to szukaj, which chooses a
 * query by the company's switches, then to przejdz, which walks the rows, asks zgodny about them
 * and hands the matches to zapisz. During that walk the wiersz readers give the found row, so the
 * examined document must be in the members beforehand, through uzpelnijZDB or through ustaw.
 */
#include "accounting/SprawdzDuplikat.h"

#include "accounting/BiezacyWiersz.h"
#include "accounting/NumerDokumentu.h"
#include "years/NIP.h"

#include "Diagnostyka.h"
#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <filesystem>

namespace jx::podstawy {

namespace {

constexpr std::size_t najwiecejOpisow = 10;
constexpr const char* iWiecej = "i więcej...";

bool wlaczony(const char* przelacznik)
{
    return !wiersz::ustawienieFirmy(przelacznik).pusta();
}

// Trimmed here for the examined document and for the found rows alike, so padding in a column does
// not make equal texts differ.
std::string tekstPola(const char* kolumna)
{
    return ALLTRIM(wiersz::pole(kolumna).jakoTekst());
}

// Closes the open query and selects the caller's area again, on every path.
struct ZamknieciePytania {
    ~ZamknieciePytania() { XQLCLOSE(); }
};

} // namespace

// Read when the object is made, so one run of sprawdz keeps the same settings for all its
// searches. The switches do not all point the same way: ksef, numer and skrot leave their
// attribute out when on, while nip, data and kwota add theirs. numerDokladny counts only while
// numer is off, and pelnaNazwa only while nip is on.
struct SprawdzDuplikat::Przelaczniki {
    bool ksef = wlaczony("DUPL_KSEF");
    bool numer = wlaczony("DUPL_NUM");
    bool numerDokladny = wlaczony("DUPL_NUMD");
    bool skrot = wlaczony("DUPL_SKR");
    bool nip = wlaczony("DUPL_NIP");
    bool pelnaNazwa = wlaczony("DUPL_PNPN");
    bool data = wlaczony("DUPL_DD");
    bool kwota = wlaczony("DUPL_WA");
};

SprawdzDuplikat::SprawdzDuplikat() : nRok(wiersz::rokKsiegowy()) {}

// Must be called while the examined document's row is current, since the attributes are read from
// it. The table name is only noted, nothing is opened here; together with nRok and nRekord it
// later lets przejdz recognise the document itself.
SprawdzDuplikat& SprawdzDuplikat::uzpelnijZDB(std::optional<double> rok, const std::string& tabela,
                                              std::optional<double> rekord)
{
    nRok = rok.value_or(wiersz::rokKsiegowy());
    cTabela = tabela;
    // Only a missing value takes the row's own number. A given 0 is kept, and przejdz then leaves
    // no row out.
    nRekord = rekord.value_or(XQLRECNO());
    cUID = wiersz::pole("UID").jakoTekst();
    cNumerDokumentu = tekstPola("NUMER_DOK");
    cNumerKSeF = tekstPola("KSEF_REF");
    cKontrahent = tekstPola("NAZWA_SKR");
    cKontrahentNazwaPelna = tekstPola("NAZWA_PEL");
    cNIP = tekstPola("NIP");
    cNIPKod = tekstPola("NIP_KOD");
    dDataDokumentu = wiersz::pole("DATA").jakoData();
    nRazem = wiersz::pole("BRUTTO").jakoLiczba();
    return *this;
}

SprawdzDuplikat::Identyfikator SprawdzDuplikat::identyfikatorDuplikatu(double rok, const std::string& tabela,
                                                                       double rekord, const std::string& uid)
{
    return {rok, tabela, rekord, uid};
}

// The attributes of the examined document are not changed, so the check can be repeated after some
// of them are set anew. The result is a reference to aPowtorzony itself: the next run empties the
// list the caller is looking at.
const std::vector<std::string>& SprawdzDuplikat::sprawdz()
{
    aPowtorzony.clear();
    aDuplikaty.clear();
    const Przelaczniki p;
    const int rok = static_cast<int>(nRok);
    for (int r : {rok, rok - 1})
        for (const char* tabela : {"DZIENNIK", "WPISY"})
            szukaj(r, tabela, p);
    return aPowtorzony;
}

// At most one query is walked per table, tried in the order KSeF number, document number, NIP,
// whole year. With numer on and nip, data and kwota off, only the KSeF number can still find
// anything.
void SprawdzDuplikat::szukaj(int rok, const std::string& tabela, const Przelaczniki& p)
{
    const int poprzedni = SELECT();
    // Declared before any query, so it is destroyed after przejdz has closed its own; the caller's
    // area also returns when XQL gives false and przejdz is not called.
    struct Przywrocenie {
        int obszar;
        ~Przywrocenie() { DBSELECTAREA(obszar); }
    } przywrocenie{poprzedni};

    // An equal KSeF number is enough: the rows are taken without zgodny, even if their other
    // attributes differ. An empty number is not searched, as it would match documents that have
    // none. When XQL gives false, the search goes on by the other attributes.
    if (!p.ksef && !cNumerKSeF.empty() && XQL("FROM " + tabela + " WHERE ROK={1} AND KSEF_REF={2}", rok, cNumerKSeF)) {
        przejdz(rok, tabela, p, false);
        return;
    }
    // Unlike the KSeF step this one is final: the return stands outside the inner condition, so no
    // wider query follows for this table.
    if (!p.numer) {
        if (XQL("FROM " + tabela + " WHERE ROK={1} AND NUMER_DOK={2} IMPORTANT_SIGN", rok, cNumerDokumentu))
            przejdz(rok, tabela, p, true);
        return;
    }
    // Reached only with numer on, so zgodny accepts any document number among these rows.
    if (p.nip) {
        if (XQL("FROM " + tabela + " WHERE ROK={1} AND NIP_KOD={2} AND NIP={3}", rok, cNIPKod, cNIP))
            przejdz(rok, tabela, p, true);
        return;
    }
    if (p.data || p.kwota) {
        // The year's table wherever the database layer keeps it, whatever the case of its
        // file name; every row of it is compared.
        const bool jest = XDLISSQLTABLE(tabela) || std::filesystem::exists(sciezkaTabeli(tabela, rok));
        if (!jest) {
            if (Diagnostyka::wlaczona()) Diagnostyka::trace("Nie istnieje " + sciezkaTabeli(tabela, rok).string());
            return;
        }
        if (XQL("FROM " + tabela + " WHERE ROK={1}", rok)) przejdz(rok, tabela, p, true);
    }
}

// A false from zapisz ends the walk of this table only; sprawdz still goes on to the remaining
// tables.
void SprawdzDuplikat::przejdz(int rok, const std::string& tabela, const Przelaczniki& p, bool porownuj)
{
    ZamknieciePytania zamkniecie;
    while (XQLNEXT()) {
        const double rekord = XQLRECNO();
        // The examined document itself; the year counts too, since the year before has files
        // of its own whose record numbers start again from 1.
        if (rok == nRok && tabela == cTabela && nRekord != 0 && rekord == nRekord) continue;
        if (porownuj && !zgodny(p)) continue;
        if (!zapisz(rok, tabela, rekord)) return;
    }
}

// Compares the query's current row with the members; the first attribute that disagrees rejects
// the row.
bool SprawdzDuplikat::zgodny(const Przelaczniki& p) const
{
    const std::string numer = tekstPola("NUMER_DOK");
    const bool numerZgodny =
        p.numer ||
        (!p.numerDokladny && NumerDokumentu::normalizuj(numer) == NumerDokumentu::normalizuj(cNumerDokumentu)) ||
        (p.numerDokladny && numer == ALLTRIM(cNumerDokumentu));
    if (!numerZgodny) return false;
    if (!p.skrot && tekstPola("NAZWA_SKR") != cKontrahent) return false;
    if (p.nip) {
        const std::string nip = tekstPola("NIP");
        // Code and number are joined before normalising, so "PL" with "123" equals an empty code
        // with "PL123".
        if (NIP::normalizuj(tekstPola("NIP_KOD") + nip, true) != NIP::normalizuj(cNIPKod + cNIP, true)) return false;
        // The full name is consulted only for a row without a NIP, where the number cannot tell
        // counterparties apart.
        if (nip.empty() && p.pelnaNazwa && tekstPola("NAZWA_PEL") != cKontrahentNazwaPelna) return false;
    }
    if (p.data && wiersz::pole("DATA").jakoData() != dDataDokumentu) return false;
    // Rounded on both sides, so 123.001 and 123.00 count as the same amount.
    if (p.kwota && ZAOKRAGLIJ(wiersz::pole("BRUTTO").jakoLiczba(), 2) != ZAOKRAGLIJ(nRazem, 2)) return false;
    return true;
}

bool SprawdzDuplikat::zapisz(int rok, const std::string& tabela, double rekord)
{
    // The examined document goes in ahead of the first match, so aDuplikaty is either empty or
    // holds at least two entries.
    if (aDuplikaty.empty()) aDuplikaty.push_back(identyfikatorDuplikatu(nRok, cTabela, nRekord, cUID));
    aDuplikaty.push_back(identyfikatorDuplikatu(rok, tabela, rekord, wiersz::pole("UID").jakoTekst()));
    // The identifier is stored before this limit is tested. The eleventh match therefore enters
    // aDuplikaty but gets the closing line instead of a description. A match in a later table
    // comes here again, and the search for iWiecej keeps that line from being added twice.
    if (aPowtorzony.size() >= najwiecejOpisow) {
        if (std::find(aPowtorzony.begin(), aPowtorzony.end(), iWiecej) == aPowtorzony.end())
            aPowtorzony.push_back(iWiecej);
        return false;
    }
    std::string opis = tekstPola("NUMER_DOK");
    if (const std::string ksef = tekstPola("KSEF_REF"); !ksef.empty()) opis += " o numerze KSeF " + ksef;
    opis += " dla " + tekstPola("NAZWA_SKR") + " " + tekstPola("NIP_KOD") + tekstPola("NIP");
    opis += " z dnia " + DTOC(wiersz::pole("DATA").jakoData());
    opis += " na kwotę " + STRTRIM(wiersz::pole("BRUTTO").jakoLiczba(), std::nullopt, 2);
    // The year is mentioned when it differs from the current accounting year, which need not be
    // nRok.
    if (rok != wiersz::rokKsiegowy()) opis += " (zaksięgowany w roku " + std::to_string(rok) + ")";
    aPowtorzony.push_back(opis);
    return true;
}

// ---- by name ----

namespace {

Wartosc tablicaTekstow(const std::vector<std::string>& teksty)
{
    Tablica t;
    for (const std::string& s : teksty)
        t.emplace_back(s);
    return Wartosc(std::move(t));
}

Wartosc tablicaIdentyfikatora(const SprawdzDuplikat::Identyfikator& i)
{
    return Wartosc(Tablica{Wartosc(i.rok), Wartosc(i.tabela), Wartosc(i.rekord), Wartosc(i.uid)});
}

// Keeps a missing argument apart from 0, so that uzpelnijZDB can put in its own defaults.
std::optional<double> liczbaLubNicDuplikatu(const Wartosc& w)
{
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

} // namespace

// The name is put in upper case first, so callers may write it in any case. Names not listed here
// go to Obiekt.
Wartosc SprawdzDuplikat::wyslij(std::string_view metoda, Argumenty a)
{
    const std::string m = UPPER(std::string(metoda));
    if (m == "UZPELNIJZDB") {
        const Wartosc& tabela = argument(a, 1);
        uzpelnijZDB(liczbaLubNicDuplikatu(argument(a, 0)), tabela.jestTekstem() ? tabela.tekst() : "DZIENNIK",
                    liczbaLubNicDuplikatu(argument(a, 2)));
        // Returns the object itself so that calls can be chained; shared_from_this needs an object
        // owned by a shared_ptr, which the registered constructor provides.
        return Wartosc(std::static_pointer_cast<Obiekt>(shared_from_this()));
    }
    if (m == "SPRAWDZ") return tablicaTekstow(sprawdz());
    if (m == "NROK") return nRok;
    if (m == "CTABELA") return cTabela;
    if (m == "NREKORD") return nRekord;
    if (m == "CUID") return cUID;
    if (m == "CNUMERDOKUMENTU") return cNumerDokumentu;
    if (m == "CNUMERKSEF") return cNumerKSeF;
    if (m == "DDATADOKUMENTU") return dDataDokumentu;
    if (m == "CKONTRAHENT") return cKontrahent;
    if (m == "CKONTRAHENTNAZWAPELNA") return cKontrahentNazwaPelna;
    if (m == "CNIP") return cNIP;
    if (m == "CNIPKOD") return cNIPKod;
    if (m == "NRAZEM") return nRazem;
    if (m == "APOWTORZONY") return tablicaTekstow(aPowtorzony);
    if (m == "ADUPLIKATY") {
        Tablica t;
        for (const Identyfikator& i : aDuplikaty)
            t.push_back(tablicaIdentyfikatora(i));
        return Wartosc(std::move(t));
    }
    return Obiekt::wyslij(metoda, a);
}

// Lets a document that is not stored yet be described attribute by attribute before sprawdz. The
// two result lists have no branch here and fall to Obiekt::ustaw.
void SprawdzDuplikat::ustaw(std::string_view pole, const Wartosc& w)
{
    const std::string m = UPPER(std::string(pole));
    if (m == "NROK")
        nRok = w.liczbaLubZero();
    else if (m == "CTABELA")
        cTabela = w.jakoTekst();
    else if (m == "NREKORD")
        nRekord = w.liczbaLubZero();
    else if (m == "CUID")
        cUID = w.jakoTekst();
    else if (m == "CNUMERDOKUMENTU")
        cNumerDokumentu = w.jakoTekst();
    else if (m == "CNUMERKSEF")
        cNumerKSeF = w.jakoTekst();
    else if (m == "DDATADOKUMENTU")
        dDataDokumentu = w.jakoData();
    else if (m == "CKONTRAHENT")
        cKontrahent = w.jakoTekst();
    else if (m == "CKONTRAHENTNAZWAPELNA")
        cKontrahentNazwaPelna = w.jakoTekst();
    else if (m == "CNIP")
        cNIP = w.jakoTekst();
    else if (m == "CNIPKOD")
        cNIPKod = w.jakoTekst();
    else if (m == "NRAZEM")
        nRazem = w.jakoLiczba();
    else
        Obiekt::ustaw(pole, w);
}

void SprawdzDuplikat::zarejestrujKlase()
{
    constexpr const char* klasa = "SprawdzDuplikat";
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasa, [](Argumenty) -> ObiektPtr { return std::make_shared<SprawdzDuplikat>(); });
    // Registered on the class, so an identifier can be built without creating an object.
    r.metodaKlasy(klasa, "identyfikatorDuplikatu", [](Argumenty a) {
        return tablicaIdentyfikatora(identyfikatorDuplikatu(argument(a, 0).jakoLiczba(), argument(a, 1).jakoTekst(),
                                                            argument(a, 2).jakoLiczba(), argument(a, 3).jakoTekst()));
    });
}

} // namespace jx::podstawy
