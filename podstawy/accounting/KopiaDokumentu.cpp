// Copying and moving the current accounting-document row into another table of the same
// layout (between the entered documents WPISY and the posted ones DZIENNIK), the memo
// texts carried through their own accessors. A move is whole after a stop: on the server the
// copy and the deletion are one transaction; elsewhere a marker written before the copy lets
// the next start (or the next move of the row) find the copy standing beside its source and
// keep the copy alone.

#include "accounting/FunkcjeKsiegowe.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PolaczenieSql.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace jx::podstawy {

namespace fs = std::filesystem;

namespace {

bool memo(const std::string& pole)
{
    return pole == "NOTATKI" || pole == "OPIS_KDBR";
}

// The copy c holds the source row z's values in every field both tables have, the memo texts
// included; ID, the row's own number on the server, is not the document's.
bool takiSam(const ObszarRoboczy& z, const ObszarRoboczy& c, const std::string& notatki, const std::string& opis)
{
    if (c.eof() || c.usuniety()) return false;
    for (const PoleTabeli& p : c.tabela().pola()) {
        if (memo(p.nazwa) || p.nazwa == "ID" || !z.maPole(p.nazwa)) continue;
        if (!(c.pole(p.nazwa) == z.pole(p.nazwa))) return false;
    }
    return (!c.maPole("NOTATKI") || c.pole("NOTATKI").jakoTekst() == notatki) &&
           (!c.maPole("OPIS_KDBR") || c.pole("OPIS_KDBR").jakoTekst() == opis);
}

// The copy just written (the target area's current row, read again from the file).
bool kopiaZgodna(int zrodlo, int cel, const std::string& notatki, const std::string& opis)
{
    ObszarRoboczy& c = *PULAZBIOROW().obszar(cel);
    if (c.eof()) return false;
    c.idzDo(c.numerRekordu());
    return takiSam(*PULAZBIOROW().obszar(zrodlo), c, notatki, opis);
}

// A table named by the caller goes into query text only when the catalogue holds it.
std::optional<std::string> tabelaKatalogu(const std::string& nazwa)
{
    const OpisTabeli* opis = Katalog::tabela(UPPER(ALLTRIM(nazwa)));
    if (!opis) return std::nullopt;
    return opis->nazwa;
}

// Whether the target table of the document's year holds a copy of the source row: a row
// equal to it in every field; nothing when the target cannot be opened. The year is the
// row's own, not the one open now: the next start may have another year open. Walked in
// record order, not found through an index, so a copy whose index entries a stop cut short is
// found all the same (a walk is rare: only a move cut short asks).
std::optional<bool> kopiaStoi(const ObszarRoboczy& z, const std::string& cel, const std::string& notatki,
                              const std::string& opis)
{
    const auto tabela = tabelaKatalogu(cel);
    if (!tabela) return false;
    ZachowanieObszaru zachowanie;
    KontekstZbioru kontekst;
    const int rok = static_cast<int>(z.pole("ROK").liczbaLubZero());
    if (!kontekst.otworz(*tabela, Wartosc(0), rok)) return std::nullopt;
    ObszarRoboczy& c = biezacyObszar();
    const std::string numer = RTRIM(z.pole("NUMER_DOK").jakoTekst());
    for (c.naPoczatek(); !c.eof(); c.pomin())
        if (RTRIM(c.pole("NUMER_DOK").jakoTekst()) == numer && takiSam(z, c, notatki, opis)) return true;
    return false;
}

std::function<void()>& punktKontrolny()
{
    static std::function<void()> p;
    return p;
}

void punkt()
{
    if (punktKontrolny()) punktKontrolny()();
}

// ---- the marker of a move ----

const char* const kPrefiksZnacznika = "PrzenoszenieDokumentu-";

struct Znacznik {
    std::string zrodlo; // the source row's table: its file, relative to the data root
    std::uint32_t rekord = 0;
    std::string cel; // the target's name
    Wartosc rok, nazwa, numer, data, uid;
};

std::string dzien(const Wartosc& d)
{
    return d.jestData() && !d.data().pusta() ? std::to_string(d.data().numerDnia()) : "-";
}

// The marker is a change marker (ZnacznikZmiany) of the company and of the document's year (the
// year open for a row without one), named after the source row: the source's table and record,
// the target, and what names the document (its year, counterparty, number, date and identifier).
int rokZnacznika(const Znacznik& z)
{
    const int rok = static_cast<int>(z.rok.liczbaLubZero());
    return rok > 0 ? rok : static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

ZnacznikZmiany::Pola polaZnacznika(const Znacznik& z)
{
    return {{"zrodlo", z.zrodlo},
            {"rok_dokumentu", std::to_string(static_cast<long long>(z.rok.liczbaLubZero()))},
            {"rekord", std::to_string(z.rekord)},
            {"cel", z.cel},
            {"nazwa", z.nazwa.jakoTekst()},
            {"numer", z.numer.jakoTekst()},
            {"data", dzien(z.data)},
            {"uid", z.uid.jakoTekst()}};
}

// The move a marker read whole names; nothing when a value is not one a move writes.
std::optional<Znacznik> zOdczytu(const ZnacznikZmiany::Odczyt& o)
{
    Znacznik z;
    std::set<std::string> klucze;
    for (const auto& [klucz, wartosc] : o.pola) {
        if (!klucze.insert(klucz).second) return std::nullopt;
        if (klucz == "rok_dokumentu") {
            const auto n = liczbaCalkowita(wartosc);
            if (!n || *n < 0 || *n > 9999) return std::nullopt;
            z.rok = Wartosc(static_cast<double>(*n));
        } else if (klucz == "rekord") {
            const auto n = liczbaCalkowita(wartosc);
            if (!n || *n < 1 || *n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
            z.rekord = static_cast<std::uint32_t>(*n);
        } else if (klucz == "data") {
            if (wartosc == "-") {
                z.data = Wartosc(Data());
                continue;
            }
            const auto n = liczbaCalkowita(wartosc);
            if (!n || *n <= 0 || *n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
            z.data = Wartosc(Data::zNumeruDnia(static_cast<std::int32_t>(*n)));
        } else if (klucz == "zrodlo") {
            z.zrodlo = wartosc;
        } else if (klucz == "cel") {
            z.cel = wartosc;
        } else if (klucz == "nazwa") {
            z.nazwa = Wartosc(wartosc);
        } else if (klucz == "numer") {
            z.numer = Wartosc(wartosc);
        } else if (klucz == "uid") {
            z.uid = Wartosc(wartosc);
        } else {
            return std::nullopt;
        }
    }
    // A document's own year is the marker's.
    if (klucze.size() != 8 || (z.rok.liczbaLubZero() > 0 && z.rok.liczbaLubZero() != o.rok)) return std::nullopt;
    return z;
}

// The document as its row names it: year, counterparty, number, date and identifier.
bool tenDokument(const ObszarRoboczy& o, const Znacznik& z)
{
    const auto tekst = [&](const char* pole) {
        return o.maPole(pole) ? RTRIM(o.pole(pole).jakoTekst()) : std::string();
    };
    return !o.eof() && !o.usuniety() && o.maPole("ROK") && o.pole("ROK").jakoLiczba() == z.rok.liczbaLubZero() &&
           tekst("NAZWA_SKR") == RTRIM(z.nazwa.jakoTekst()) && tekst("NUMER_DOK") == RTRIM(z.numer.jakoTekst()) &&
           tekst("UID") == RTRIM(z.uid.jakoTekst()) && o.maPole("DATA") && dzien(o.pole("DATA")) == dzien(z.data);
}

std::string nazwaDokumentu(const ObszarRoboczy& o)
{
    return ALLTRIM(o.pole("NUMER_DOK").jakoTekst()) + " (" + ALLTRIM(o.pole("NAZWA_SKR").jakoTekst()) + ")";
}

std::string komunikatDokonczenia(const ObszarRoboczy& o, const std::string& cel)
{
    return "Dokończono przerwane przenoszenie dokumentu " + nazwaDokumentu(o) + " do zbioru " + UPPER(ALLTRIM(cel)) +
           ".";
}

// The source's table as the database layer names it ("WPISY"), for the memo accessors.
std::string nazwaTabeli(const ObszarRoboczy& o)
{
    return UPPER(o.tabela().sciezka().stem().string());
}

// The data root (it may be another folder at the next start: a working copy, a restore).
std::optional<fs::path> korzen()
{
    const std::string k = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (k.empty()) return std::nullopt;
    return sciezkaZ(k).lexically_normal();
}

// A table's path as a marker keeps it: within the data root relative to it.
std::string doZnacznika(const std::string& sciezka)
{
    const auto k = korzen();
    if (!k) return sciezka;
    const fs::path w = fs::path(sciezka).lexically_normal().lexically_relative(*k);
    if (w.empty() || *w.begin() == "..") return sciezka;
    return w.generic_string();
}

// The table a marker names, only within the data root (a marker may have come from another
// company's data); nothing otherwise.
std::optional<fs::path> zZnacznika(const std::string& sciezka)
{
    const auto k = korzen();
    if (!k || sciezka.empty()) return std::nullopt;
    const fs::path p(sciezka);
    const fs::path pelna = (p.is_absolute() ? p : *k / p).lexically_normal();
    const fs::path w = pelna.lexically_relative(*k);
    if (w.empty() || *w.begin() == ".." || *w.begin() == ".") return std::nullopt;
    return pelna;
}

// The marker of a source row (its table's file and record number) in the data root; its file
// is empty without one.
ZnacznikZmiany znacznikWiersza(const std::string& tabela, std::uint32_t rekord)
{
    // FNV-1a of the table and the record: a short stable name; the marker names both in full.
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : doZnacznika(tabela) + "#" + std::to_string(rekord)) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char nazwa[64];
    std::snprintf(nazwa, sizeof nazwa, "%s%016llx", kPrefiksZnacznika, static_cast<unsigned long long>(h));
    return ZnacznikZmiany(nazwa);
}

// The marker at this file of the data root ("<kind>.jrn").
ZnacznikZmiany znacznikPliku(const fs::path& plik)
{
    return ZnacznikZmiany(plik.stem().string());
}

// Rows of a server target without a single value (ID, the row's number, and what the server
// stamps on every row it takes, its year and company, aside):
// what an earlier version left when its move was stopped between appending the copy blank and
// writing its fields. No document is such a row; each goes, read again under its lock, and is
// named to the user. (A table file took its copy deleted until its fields came: no such row.)
void usunPusteKopie(const Znacznik& z)
{
    const auto tabela = tabelaKatalogu(z.cel);
    if (!tabela || !XDLISSQLTABLE(*tabela)) return;
    ZachowanieObszaru zachowanie;
    KontekstZbioru kontekst;
    if (!kontekst.otworz(*tabela, Wartosc(0), static_cast<int>(z.rok.liczbaLubZero()))) return;
    for (const std::uint32_t n : jx::usunPusteWiersze())
        POWIADOMIENIE("Usunięto pusty wiersz zbioru " + *tabela + " (rekord " + std::to_string(n) +
                      ") pozostawiony przez przerwane przenoszenie dokumentu " + ALLTRIM(z.numer.jakoTekst()) +
                      " (" + ALLTRIM(z.nazwa.jakoTekst()) + ").");
}

// What a marker leaves for its source row, held by this area (the row's lock taken): the copy
// standing in the target ends the move (the source is deleted, the user told: true); no copy
// leaves the source as the document (false). Either way the marker goes. A marker that cannot
// be read, or names tables outside the data root, or whose target cannot be opened, stays as
// it is, the user told (nullopt).
std::optional<bool> dokonczNaWierszu(ObszarRoboczy& o, const fs::path& plik, const Znacznik& z)
{
    usunPusteKopie(z);
    if (!tenDokument(o, z)) {
        // The source gone (the move ended) or another row there: nothing of this move is left.
        usunZnacznikZmiany(plik);
        return false;
    }
    const int wybrany = SELECT();
    DBSELECTAREA(o.numer());
    const std::string tabela = nazwaTabeli(o);
    const std::string notatki = FunkcjeKsiegowe::NOTATKI(std::nullopt, tabela);
    const std::string opis = FunkcjeKsiegowe::OPIS_KDBR(std::nullopt, tabela);
    bool dokonczone = false;
    const auto kopia = kopiaStoi(o, z.cel, notatki, opis);
    if (!kopia) {
        // Whether the copy stands is not known: the marker stays for a later start.
        DBSELECTAREA(wybrany);
        NIEPOWODZENIE("Nie udało się dokończyć przerwanego przenoszenia dokumentu " + nazwaDokumentu(o) +
                      ": nie można otworzyć zbioru " + UPPER(ALLTRIM(z.cel)) + " roku " +
                      std::to_string(static_cast<long long>(z.rok.liczbaLubZero())) +
                      ". Przenoszenie zostanie dokończone przy następnym uruchomieniu programu.");
        return std::nullopt;
    }
    if (*kopia) {
        const std::string tekst = komunikatDokonczenia(o, z.cel);
        DBSELECTAREA(o.numer());
        if (!o.usuniety()) o.usun();
        o.zapisz();
        dokonczone = o.usuniety();
        if (dokonczone) POWIADOMIENIE(tekst);
    }
    DBSELECTAREA(wybrany);
    usunZnacznikZmiany(plik);
    return dokonczone;
}

// The move the marker names; a marker that is not whole, not this company's, not of a year
// with data, or names a table outside the data root (another company's data) is set aside
// beside itself, the user told, and nothing.
std::optional<Znacznik> znacznikDoDokonczenia(const fs::path& plik)
{
    const ZnacznikZmiany znacznik = znacznikPliku(plik);
    const ZnacznikZmiany::Odczyt odczyt = znacznik.czytaj();
    const auto z = odczyt.powod.empty() ? zOdczytu(odczyt) : std::nullopt;
    const std::string powod = !odczyt.powod.empty()     ? odczyt.powod
                              : !z                      ? "jest uszkodzony"
                              : !zZnacznika(z->zrodlo) ? "dotyczy tabeli spoza folderu danych"
                                                        : "";
    if (powod.empty()) return z;
    NIEPOWODZENIE("Nie dokończono przerwanego przenoszenia dokumentu: " + znacznik.odloz(powod));
    return std::nullopt;
}

// Finishes the move a marker found at the start names.
void dokonczZeZnacznika(const fs::path& plik)
{
    const auto z = znacznikDoDokonczenia(plik);
    if (!z) return;
    ZachowanieObszaru zachowanie;
    int obszar = 0;
    try {
        obszar = PULAZBIOROW().otworz(*zZnacznika(z->zrodlo));
    } catch (const std::exception&) {
        obszar = 0; // told below
    }
    if (obszar <= 0) {
        NIEPOWODZENIE("Nie udało się dokończyć przerwanego przenoszenia dokumentu " + ALLTRIM(z->numer.jakoTekst()) +
                      ": nie można otworzyć tabeli \"" + zZnacznika(z->zrodlo)->string() +
                      "\". Przenoszenie zostanie dokończone przy następnym uruchomieniu programu.");
        return;
    }
    struct Zamkniecie {
        int obszar;
        ~Zamkniecie() { PULAZBIOROW().zamknij(obszar); }
    } zamkniecie{obszar};
    ObszarRoboczy& o = *PULAZBIOROW().obszar(obszar);
    o.idzDo(z->rekord);
    // Held elsewhere: being moved there now; the marker waits for a later start.
    if (tenDokument(o, *z) && !o.zablokujRekord()) return;
    dokonczNaWierszu(o, plik, *z);
    o.odblokujRekordy();
}

} // namespace

bool FunkcjeKsiegowe::copyRecord(const std::string& zrodlo, const std::string& cel, bool zamknij)
{
    const int obszarZrodla = SELECT();
    const int obszarCelu = OTWORZZBIOR(cel, {}, false);
    DBSELECTAREA(obszarZrodla);
    if (obszarCelu <= 0) {
        NIEPOWODZENIE("Nie można otworzyć zbioru " + cel + ". Dokument nie został skopiowany.");
        return false;
    }
    const std::string notatki = NOTATKI(std::nullopt, zrodlo);
    const std::string opis = OPIS_KDBR(std::nullopt, zrodlo);
    // The new row goes into the target whole, with its fields and memo texts, in one write (on
    // the server one statement): a stop never leaves a blank copy, nor one without its memo
    // texts. A value the target cannot hold refuses the copy before anything is written.
    DBSELECTAREA(obszarCelu);
    ObszarRoboczy& z = *PULAZBIOROW().obszar(obszarZrodla);
    ObszarRoboczy& c = biezacyObszar();
    const auto odmowa = [&](const std::string& powod) {
        ZAMKNIJZBIOR();
        DBSELECTAREA(obszarZrodla);
        NIEPOWODZENIE("Nie można dopisać dokumentu do zbioru " + cel + powod);
        return false;
    };
    if (z.eof()) return odmowa(".");
    ObszarRoboczy::WartosciWiersza wartosci = wartosciKopii(z, c);
    const auto tekstPola = [&](const char* pole, const std::string& tekst) {
        if (!c.maPole(pole)) return;
        std::erase_if(wartosci, [&](const auto& w) { return w.first == pole; });
        wartosci.emplace_back(pole, Wartosc(tekst));
    };
    tekstPola("NOTATKI", notatki);
    tekstPola("OPIS_KDBR", opis);
    try {
        c.dopiszZWartosciami(wartosci);
    } catch (const BladWykonania& b) {
        return odmowa(": " + b.tekst());
    }
    punkt();
    if (zamknij) {
        RECUNLOCK();
        ZAMKNIJZBIOR();
        DBSELECTAREA(obszarZrodla);
    }
    return true;
}

bool FunkcjeKsiegowe::moveRecord(const std::string& zrodlo, const std::string& cel)
{
    const int obszarZrodla = SELECT();
    // The source row is held from before the copy until it is deleted, so a row another
    // workstation holds is not copied at all, and no copy is left beside a row that stays.
    if (!RECLOCK()) {
        NIEPOWODZENIE("Dokument jest zablokowany przez innego użytkownika. Nie został przeniesiony.");
        return false;
    }
    ObszarRoboczy& z = *PULAZBIOROW().obszar(obszarZrodla);
    const std::string notatki = NOTATKI(std::nullopt, zrodlo);
    const std::string opis = OPIS_KDBR(std::nullopt, zrodlo);
    const std::string sciezka = z.tabela().sciezka().string();
    const ZnacznikZmiany znacznik = znacznikWiersza(sciezka, z.numerRekordu());
    const fs::path plik = znacznik.plik();

    // A move of this row cut short: when its copy stands in the target the move ends here.
    std::error_code e;
    if (!plik.empty() && fs::exists(fs::symlink_status(plik, e))) {
        const auto zn = znacznikDoDokonczenia(plik);
        const auto dokonczone = zn ? dokonczNaWierszu(z, plik, *zn) : std::nullopt;
        DBSELECTAREA(obszarZrodla);
        if (!dokonczone) {
            RECUNLOCK();
            NIEPOWODZENIE("Dokument " + nazwaDokumentu(z) + " nie został przeniesiony.");
            return false;
        }
        if (*dokonczone) {
            RECUNLOCK();
            return true;
        }
    }

    // Whole on the server; elsewhere the marker first.
    const bool naSerwerze =
        XDLISSQLTABLE(nazwaTabeli(z)) && XDLISSQLTABLE(UPPER(ALLTRIM(cel))) && PolaczenieSql::biezace().polaczone();
    const bool zeZnacznikiem = !naSerwerze && !plik.empty();
    if (zeZnacznikiem) {
        const Znacznik zn{doZnacznika(sciezka),
                          z.numerRekordu(),
                          cel,
                          z.pole("ROK"),
                          z.pole("NAZWA_SKR"),
                          z.pole("NUMER_DOK"),
                          z.pole("DATA"),
                          z.maPole("UID") ? z.pole("UID") : Wartosc("")};
        if (!znacznik.zapisz(rokZnacznika(zn), polaZnacznika(zn))) {
            DBSELECTAREA(obszarZrodla);
            RECUNLOCK();
            NIEPOWODZENIE("Dokument " + nazwaDokumentu(z) +
                          " nie został przeniesiony: nie można zapisać znacznika "
                          "przenoszenia (plik \"" +
                          plik.string() + "\").");
            return false;
        }
        punkt();
    }
    std::optional<TransakcjaSql> transakcja;
    if (naSerwerze) transakcja.emplace();
    if (!copyRecord(zrodlo, cel, false)) {
        transakcja.reset();
        if (zeZnacznikiem) usunZnacznikZmiany(plik);
        DBSELECTAREA(obszarZrodla);
        RECUNLOCK();
        return false;
    }
    const int obszarCelu = SELECT();
    RECUNLOCK(); // the copy is written (in files; on the server within the transaction)
    punkt();
    const bool zgodna = kopiaZgodna(obszarZrodla, obszarCelu, notatki, opis);
    if (!zgodna && !transakcja && RECLOCK()) USUNREKORD();
    ZAMKNIJZBIOR();
    DBSELECTAREA(obszarZrodla);
    if (!zgodna) {
        transakcja.reset();
        if (zeZnacznikiem) usunZnacznikZmiany(plik);
        DBSELECTAREA(obszarZrodla);
        RECUNLOCK();
        NIEPOWODZENIE("Nie udało się skopiować dokumentu do zbioru " + cel + ". Dokument nie został przeniesiony.");
        return false;
    }
    // A deletion refused leaves both standing: on the server nothing is kept of the copy; in
    // files the marker stays, and the next start (or move) keeps the copy alone.
    if (!XQLDELETERECORD(zrodlo)) {
        transakcja.reset();
        DBSELECTAREA(obszarZrodla);
        RECUNLOCK();
        return false;
    }
    punkt();
    if (transakcja) {
        transakcja->zatwierdz();
        punkt();
    }
    if (zeZnacznikiem) {
        usunZnacznikZmiany(plik);
        punkt();
    }
    return true;
}

bool FunkcjeKsiegowe::dokonczPrzerwanePrzenoszenie()
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return false;
    std::error_code e;
    std::vector<fs::path> znaczniki;
    for (fs::directory_iterator it(sciezkaZ(korzen), e), koniec; !e && it != koniec; it.increment(e)) {
        const std::string nazwa = it->path().filename().string();
        // A marker's name: the prefix, 16 hex digits, ".jrn" (one set aside has another).
        const std::size_t dlugosc = std::string_view(kPrefiksZnacznika).size();
        if (STARTSWITH(nazwa, kPrefiksZnacznika) && nazwa.size() == dlugosc + 16 + 4 &&
            nazwa.substr(nazwa.size() - 4) == ".jrn" &&
            nazwa.find_first_not_of("0123456789abcdef", dlugosc) == dlugosc + 16)
            znaczniki.push_back(it->path());
    }
    std::sort(znaczniki.begin(), znaczniki.end());
    for (const fs::path& p : znaczniki)
        dokonczZeZnacznika(p);
    return !znaczniki.empty();
}

std::filesystem::path FunkcjeKsiegowe::plikPrzerwanegoPrzenoszenia(const std::string& tabela, std::uint32_t rekord)
{
    return znacznikWiersza(tabela, rekord).plik();
}

void FunkcjeKsiegowe::ustawPunktKontrolnyPrzenoszenia(std::function<void()> p)
{
    punktKontrolny() = std::move(p);
}

} // namespace jx::podstawy
