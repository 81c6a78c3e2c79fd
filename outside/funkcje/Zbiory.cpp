/*
 * Turns table names into file paths and runs the record calls against the thread's pool of work
 * areas, PulaZbiorow::biezaca(). Both sciezkaTabeli overloads end in zRozszerzeniem, and both ways
 * of opening, OTWORZZBIOR and KontekstZbioru::otworz, go through otworzPlik, which turns a
 * BladWykonania into -1. Calls without an area number act on the pool's selected area, so a table
 * must be opened or selected first; the copying calls take area numbers and leave the selection
 * alone. KontekstZbioru wraps an open and close pair and puts the earlier selection back.
 */
#include "Zbiory.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <functional>

namespace jx {

namespace fs = std::filesystem;

namespace {

bool jestSciezka(const std::string& t)
{
    return t.find_first_of("/\\") != std::string::npos;
}

// The extension is compared without regard to case and appended, not substituted: "klienci.dbf"
// keeps its name, while "SPIS.01" becomes "SPIS.01.DBF".
fs::path zRozszerzeniem(const fs::path& p)
{
    if (wielkieLitery(p.extension().string()) == ".DBF") return plikTabeli(p);
    fs::path z = p;
    z += ".DBF";
    return plikTabeli(z);
}

// A folder of the public variables; unset, a table by name has no place to be looked for.
std::string katalog(const char* zmienna)
{
    const std::string k = ZmiennePubliczne::pobierz(zmienna).jakoTekst();
    // A value of spaces alone counts as unset, but a usable one is returned untrimmed.
    if (ALLTRIM(k).empty()) throw BladWykonania(std::string("Nie ustalono katalogu danych (") + zmienna + ").");
    return k;
}

std::string katalogKorzenia()
{
    return katalog("KatalogKorzenia");
}

} // namespace

fs::path sciezkaTabeli(const std::string& nazwaLubSciezka)
{
    if (jestSciezka(nazwaLubSciezka)) return zRozszerzeniem(sciezkaZ(nazwaLubSciezka));
    if (XDLISSINGLETABLE(nazwaLubSciezka))
        return zRozszerzeniem(polaczSciezki(katalogKorzenia(), "Tabele/" + nazwaLubSciezka));
    return zRozszerzeniem(polaczSciezki(katalog("KatalogDanych"), nazwaLubSciezka));
}

fs::path sciezkaTabeli(const std::string& nazwa, int rok)
{
    // A year matters only for a per-year table given by bare name: rok 2021 with "FAKTURY" gives
    // "2021/FAKTURY.DBF" under the root folder, while a path or a single table ignores the year.
    if (rok == 0 || jestSciezka(nazwa) || XDLISSINGLETABLE(nazwa)) return sciezkaTabeli(nazwa);
    return zRozszerzeniem(polaczSciezki(katalogKorzenia(), std::to_string(rok) + "/" + nazwa));
}

namespace {

// The path comes as a callable so that it is worked out inside the try: an unset data folder then
// ends as -1 with a reason, like a failed open, instead of an exception.
int otworzPlik(const std::function<fs::path()>& gdzie, const std::string& nazwa, const Wartosc& porzadek,
               bool pokazBlad, std::string* powod = nullptr)
{
    auto& pula = PulaZbiorow::biezaca();
    int numer = 0;
    try {
        const fs::path plik = gdzie();
        std::error_code e;
        // With the error code, exists() does not throw; a failed check counts as absent. A missing
        // file is created only when leniwaTabela has a description for it, otherwise pula.otworz
        // meets the missing file.
        if (!fs::exists(plik, e)) {
            if (const OpisTabeli* opis = leniwaTabela(plik)) utworzPlikTabeli(plik, *opis);
        }
        numer = pula.otworz(plik);
        ObszarRoboczy& o = *pula.obszar(numer);
        o.zamowionyPorzadek = porzadek;
        o.naPoczatek();
        return numer;
    } catch (const BladWykonania& b) {
        // An area opened before the failure (its first record unreadable) is closed, so the
        // table and its index files are not kept open by an area nobody can select.
        if (numer > 0) {
            // A second failure while closing is swallowed, so that the first one, held in b, is
            // the one reported.
            try {
                pula.zamknij(numer);
            } catch (const BladWykonania&) {
            }
        }
        pula.wybierz(0);
        if (powod) *powod = b.tekst();
        if (pokazBlad) NIEPOWODZENIE("Nie można otworzyć zbioru " + nazwa + ".\n" + b.tekst());
        return -1;
    }
}

} // namespace

int OTWORZZBIOR(const std::string& nazwaLubSciezka, const Wartosc& porzadek, bool pokazBlad)
{
    return otworzPlik([&] { return sciezkaTabeli(nazwaLubSciezka); }, nazwaLubSciezka, porzadek, pokazBlad);
}

void ZAMKNIJZBIOR(bool)
{
    auto& pula = PulaZbiorow::biezaca();
    pula.zamknij(pula.wybranyNumer());
}

int SELECT()
{
    return PulaZbiorow::biezaca().wybranyNumer();
}
void DBSELECTAREA(int numer)
{
    PulaZbiorow::biezaca().wybierz(numer);
}

ObszarRoboczy& biezacyObszar()
{
    ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany();
    if (!o) throw BladWykonania("Brak otwartej tabeli w bieżącym obszarze roboczym.");
    return *o;
}

bool RECLOCK()
{
    ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany();
    return o && o->zablokujRekord();
}

void FORCERECLOCK()
{
    biezacyObszar().wymusBlokadeRekordu();
}

void RECUNLOCK()
{
    // With no table selected this does nothing, whereas FORCERECLOCK throws through biezacyObszar.
    if (ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany()) o->odblokujRekordy();
}

bool RECAPPEND(bool)
{
    biezacyObszar().dopisz();
    return true;
}

void FORCEFILELOCK()
{
    biezacyObszar().zablokujPlik(true);
}

void FILEUNLOCK()
{
    if (ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany()) o->odblokujPlik();
}

bool USUNREKORD()
{
    ObszarRoboczy& o = biezacyObszar();
    if (o.eof()) return false;
    // Remembered before locking, so that a lock the caller already held is still held after the
    // delete.
    const bool miala = o.maBlokadeRekordu();
    if (!miala && !o.zablokujRekord()) {
        NIEPOWODZENIE("Nie można usunąć rekordu, ponieważ jest on używany przez innego użytkownika.");
        return false;
    }
    o.usun();
    if (!miala) o.odblokujRekordy();
    return true;
}

std::vector<std::uint32_t> usunPusteWiersze()
{
    ObszarRoboczy& o = biezacyObszar();
    const auto pusty = [&o] {
        if (o.eof() || o.usuniety()) return false;
        for (const PoleTabeli& p : o.tabela().pola())
            if (p.nazwa != "ID" && p.nazwa != "ROK" && p.nazwa != "FIRMA_ID" && !o.pole(p.nazwa).pusta()) return false;
        return true;
    };
    // The first pass only collects record numbers; locking and deleting start once the walk is
    // over, so idzDo never moves the record pointer under the scan.
    std::vector<std::uint32_t> puste, usuniete;
    for (o.naPoczatek(); !o.eof(); o.pomin())
        if (pusty()) puste.push_back(o.numerRekordu());
    for (const std::uint32_t n : puste) {
        o.idzDo(n);
        if (!o.zablokujRekord()) continue;
        // Checked again because another user may have filled or deleted the row between the scan
        // and the lock.
        if (pusty()) {
            o.usun();
            usuniete.push_back(n);
        }
        o.odblokujRekordy();
    }
    return usuniete;
}

ObszarRoboczy::WartosciWiersza wartosciKopii(const ObszarRoboczy& z, const ObszarRoboczy& d,
                                             const std::vector<std::string>& pominiete)
{
    ObszarRoboczy::WartosciWiersza wynik;
    std::vector<std::string> bez;
    for (const auto& p : pominiete)
        bez.push_back(wielkieLitery(ALLTRIM(p)));
    // Goes by the target's fields and pairs them by name, so the order of fields in the two tables
    // may differ.
    for (std::size_t i = 0; i < d.liczbaPol(); ++i) {
        const PoleTabeli& pole = d.tabela().pola()[i];
        if (std::find(bez.begin(), bez.end(), pole.nazwa) != bez.end()) continue;
        const int zp = z.pozycjaPola(pole.nazwa);
        if (zp < 0) continue;
        const Wartosc w = z.pole(zp);
        const PoleTabeli& zrodlowe = z.tabela().pola()[static_cast<std::size_t>(zp)];
        const bool tekstowe = [](char t) { return t == 'C' || t == 'M'; }(zrodlowe.typ);
        const bool tekstoweCel = pole.typ == 'C' || pole.typ == 'M';
        const bool liczbowe = [](char t) { return t == 'N' || t == 'F' || t == 'I'; }(zrodlowe.typ);
        const bool liczboweCel = pole.typ == 'N' || pole.typ == 'F' || pole.typ == 'I';
        // Kinds mix only within text (C, M) or within numbers (N, F, I); otherwise the types must
        // be equal, so N goes into F but D into C is left out. A C value going into M loses its
        // trailing spaces: "ABC   " is stored as "ABC".
        if (zrodlowe.typ == pole.typ || (tekstowe && tekstoweCel) || (liczbowe && liczboweCel))
            wynik.emplace_back(pole.nazwa, pole.typ == 'M' && zrodlowe.typ == 'C' ? Wartosc(RTRIM(w.tekst())) : w);
    }
    return wynik;
}

namespace {

void kopiujPola(ObszarRoboczy& z, ObszarRoboczy& d, const std::vector<std::string>& pominiete)
{
    for (const auto& [nazwa, w] : wartosciKopii(z, d, pominiete))
        d.ustawPole(nazwa, w);
}

ObszarRoboczy& obszarNr(int numer)
{
    ObszarRoboczy* o = PulaZbiorow::biezaca().obszar(numer);
    if (!o) throw BladWykonania("W obszarze roboczym " + std::to_string(numer) + " nie ma otwartej tabeli.");
    return *o;
}

} // namespace

bool COPYRECORD(int zrodlo, int cel, const Wartosc&, const std::vector<std::string>& pominiete, bool)
{
    ObszarRoboczy& z = obszarNr(zrodlo);
    ObszarRoboczy& d = obszarNr(cel);
    // Tested before dopisz, so a source past its end leaves no blank record in the target.
    if (z.eof()) return false;
    d.dopisz();
    kopiujPola(z, d, pominiete);
    d.zapisz();
    return true;
}

void XDLCOPYRECORD(int zrodlo, int cel)
{
    kopiujPola(obszarNr(zrodlo), obszarNr(cel), {});
}

// ---- KONTEKSTZBIORU ----

KontekstZbioru::~KontekstZbioru()
{
    // An exception leaving a destructor would end the program, so a failed close is dropped here;
    // call zamknij() directly to learn of it.
    try {
        zamknij();
    } catch (...) {
    }
}

bool KontekstZbioru::otworz(const std::string& nazwa, const Wartosc& porzadek, int rok)
{
    // Closing first brings back the selection from before the previous open, so poprzedni_ records
    // the caller's area and not this object's old one.
    zamknij();
    poprzedni_ = SELECT();
    blad_.clear();
    const int n = otworzPlik([&] { return sciezkaTabeli(nazwa, rok); }, nazwa, porzadek, false, &blad_);
    if (n < 0) {
        // otworzPlik leaves area 0 selected after a failure.
        DBSELECTAREA(poprzedni_);
        return false;
    }
    obszar_ = n;
    otwarty_ = true;
    return true;
}

void KontekstZbioru::zamknij()
{
    if (!otwarty_) return;
    // Cleared before the close, so if that throws, the destructor does not try the same area
    // again.
    otwarty_ = false;
    struct Przywrocenie { // the area selected before the open, on every path
        int numer;
        ~Przywrocenie() { DBSELECTAREA(numer); }
    } przywrocenie{poprzedni_};
    PulaZbiorow::biezaca().zamknij(obszar_);
}

void KontekstZbioru::zamknijWszystkie()
{
    PulaZbiorow::biezaca().zamknijWszystkie();
}

std::string DBESETDEFAULT()
{
    return "DBFNTX";
}
std::string DBCOMPONENTDATAEXT(const std::string&)
{
    return "DBF";
}
std::string DBCOMPONENTMEMOEXT(const std::string&)
{
    return "DBT";
}
std::string DBTABLEINDEXSUBFOLDER()
{
    return {};
}

} // namespace jx
