/*
 * Reads a counterparty's data by short name, from the current row when it carries that
 * counterparty's columns and otherwise from the register table KLIENT. An accessor describes
 * itself as an Akcesor, and odczytajAkcesorem resolves the name, tries the row, then asks the
 * register and restores the work area. Between wczytaj and zakoncz one counterparty is held in a
 * process-wide Stan, so several questions share one open query. The data transfer builds on these
 * reads to copy eight values between rows, windows and the register, and the last part exposes it
 * all to scripts by name.
 */
#include "parties/Kontrahent.h"

#include "parties/KodKraju.h"
#include "parties/WierszBiezacy.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <exception>
#include <functional>
#include <vector>

namespace jx::podstawy {

namespace {

// ---- the held counterparty: one per process ----

struct Stan {
    std::optional<std::string> cNazwaSkr; // the held short name
    // Set exactly while a query opened here is still open; zakoncz uses it to decide whether there
    // is anything to close.
    std::optional<int> nXql;              // the work area of the open register query
    std::optional<int> nWorkSpace;        // the area current when that query was opened
};

Stan& stan()
{
    // Shared by all Kontrahent objects and by the static methods, so a wczytaj in one place
    // changes what a question without a short name means everywhere else.
    static Stan s;
    return s;
}

// ---- the current row ----

bool maKolumne(std::string_view nazwa)
{
    using wiersz::kolumnaWiersza;
    return kolumnaWiersza(nazwa).has_value();
}

std::string tekst(std::string_view nazwa)
{
    using wiersz::kolumna;
    return kolumna(nazwa).jakoTekst();
}
std::string przyciety(std::string_view nazwa)
{
    return ALLTRIM(tekst(nazwa));
}

// Writes to the area that is current at this moment, so whatever computed the value must have
// restored the area first. Without an access layer or a current area the position becomes -1, and
// the same error is raised as for a missing column.
void zapisz(std::string_view nazwa, const Wartosc& wartosc)
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    const int pozycja = obszar == 0 ? -1 : dostep->pozycjaPola(obszar, nazwa);
    if (pozycja < 0) throw BladWykonania("Bieżący zbiór nie ma pola " + std::string(nazwa));
    dostep->zapiszPole(obszar, pozycja, wartosc);
}

// ---- the readers of whatever row is current ----

std::string pobierzNazwePelna(bool zZnacznikami)
{
    // Without zZnacznikami the markers are taken out by usunHashe; with it the stored text comes
    // back as it is, apart from the trimming.
    const std::string pelna = przyciety("NAZWA_PEL");
    return zZnacznikami ? pelna : Kontrahent::usunHashe(pelna);
}

// The fallback is decided after the markers are gone: a full name of just "#" becomes empty and
// gives the short name.
std::string pobierzNazwe(bool zZnacznikami)
{
    const std::string pelna = pobierzNazwePelna(zZnacznikami);
    return pelna.empty() ? przyciety("NAZWA_SKR") : pelna;
}

std::string pobierzUlice()
{
    return przyciety("ADRES");
}
std::string pobierzKod()
{
    return przyciety("KOD");
}
std::string pobierzMiejscowosc()
{
    return przyciety("MIASTO");
}
std::string pobierzKodIMiejscowosc()
{
    // The outer trim removes the joining blank when the code or the town is empty.
    return ALLTRIM(pobierzKod() + " " + pobierzMiejscowosc());
}
std::string pobierzKraj()
{
    return przyciety("KRAJ");
}
// The internal identifier is an optional column of the register.
std::string pobierzIdentyfikatorWewnetrzny()
{
    return maKolumne("ID_WEW") ? przyciety("ID_WEW") : std::string();
}
std::string pobierzNip()
{
    // A blank prefix leaves no gap in front: "  " and "123" give "123", while "PL" and "123" give
    // "PL 123".
    return ALLTRIM(tekst("NIP_KOD") + " " + tekst("NIP"));
}
std::string pobierzNipBezKodu()
{
    return przyciety("NIP");
}
std::string pobierzNipKod()
{
    return przyciety("NIP_KOD");
}
std::string pobierzILN()
{
    return przyciety("ILN");
}
std::string pobierzDLN()
{
    return przyciety("DLN");
}
std::string pobierzPesel()
{
    return przyciety("PESEL");
}
std::string pobierzTelefon()
{
    return przyciety("TELEFON");
}
std::string pobierzEmail()
{
    return przyciety("EMAIL");
}

// ---- one accessor's steps ----

std::string rozwiazSkrot(const Kontrahent::Skrot& skrot)
{
    // The argument comes first, then the held name, then the current row. An empty text passed on
    // purpose counts as given and does not fall through to the held name. The last step reads the
    // current row, so this must run before a register query changes the area.
    if (skrot) return *skrot;
    if (stan().cNazwaSkr) return *stan().cNazwaSkr;
    return tekst("NAZWA_SKR");
}

// The row's own copy serves when the register is not asked for, the row has the columns
// (filled, under PNIDAKJN) and it is this counterparty's row, trailing blanks included.
bool mozePobracKolumny(const std::vector<std::string_view>& kolumny);

bool zWiersza(const std::string& skrot, bool tylkoKartoteka, const std::vector<std::string_view>& kolumny)
{
    // The column test comes first because it also proves that the row has NAZWA_SKR, which the
    // next step reads.
    if (tylkoKartoteka || !mozePobracKolumny(kolumny)) return false;
    return tekst("NAZWA_SKR") == skrot;
}

// The register row of the short name read by czytaj, or the default when there is none.
// The query is closed (or, for a held counterparty, left for the next question) also when
// a reader fails.
template <class T> T zKartoteki(const std::string& skrot, const std::function<T()>& czytaj, T domyslna)
{
    // XqlOpen leaves the register row current, which is why czytaj can be the same parameterless
    // reader that serves the caller's row. A blank short name or a query that XQL answers with
    // false gives domyslna.
    if (!Kontrahent::XqlOpen(skrot)) return domyslna;
    T wynik;
    try {
        wynik = czytaj();
    } catch (...) {
        Kontrahent::XqlClose();
        throw;
    }
    Kontrahent::XqlClose();
    return wynik;
}

// The accessors fill this by position, as in {true, {"KOD"}, pobierzKod, true, pobierzKod}, so
// reordering the fields changes the meaning of those lists. With no kolumny, zWiersza is not
// called and may stay empty, as in iln.
struct Akcesor {
    bool testBraku = false;                  // the missing counterparty answers ""
    std::vector<std::string_view> kolumny;   // none: never from the row
    std::function<std::string()> zWiersza;   // the row's value
    bool pustyPytaKartoteke = false;         // an empty row value asks the register
    std::function<std::string()> zKartoteki; // the register's value
};

// The common path of the accessors. domyslna is returned when the register has no row; the missing
// counterparty gets an empty text before that, and without a query.
std::string odczytajAkcesorem(const Kontrahent::Skrot& skrotArgument, bool tylkoKartoteka, const Akcesor& a,
                              const std::string& domyslna = {})
{
    // The caller's work area is selected again on every path.
    ZachowanieObszaru obszar;
    // Resolved while the caller's area is still current, since the name may come from its row.
    const std::string skrot = rozwiazSkrot(skrotArgument);
    if (a.testBraku && Kontrahent::czyBrak(skrot)) return {};
    if (a.kolumny.size() > 0 && zWiersza(skrot, tylkoKartoteka, a.kolumny)) {
        std::string wartosc = a.zWiersza();
        // A value of blanks counts as empty. With pustyPytaKartoteke a blank street in the row is
        // replaced by the register's; without it the blank is the answer.
        if (!a.pustyPytaKartoteke || !ALLTRIM(wartosc).empty()) return wartosc;
    }
    return zKartoteki<std::string>(skrot, a.zKartoteki, domyslna);
}

// Compares trimmed on both sides, so "ABC   " from a column equals "ABC" in the variable. A
// variable that is not a text or is blank marks nobody, so a blank short name never matches.
bool markerPasuje(const char* zmienna, const std::string& skrot)
{
    const Wartosc marker = ZmiennePubliczne::pobierz(zmienna);
    if (!marker.jestTekstem() || ALLTRIM(marker.tekst()).empty()) return false;
    return ALLTRIM(marker.tekst()) == ALLTRIM(skrot);
}

// The company setting that makes a row's copy count only when one asked column is filled.
bool kopiaTylkoWypelniona()
{
    const Wartosc ustawienia = ZmiennePubliczne::pobierz("oUstawieniaFirmy");
    // Without a settings object the setting counts as off, and a blank copy in the row is
    // accepted.
    if (!ustawienia.jestObiektem()) return false;
    return !ustawienia.obiekt()->wyslij("PNIDAKJN", {}).pusta();
}

// One missing column rules the row out. With the setting off, the first column found already
// clears wszystkiePuste; with it on, four blank columns give false, and one filled among them
// gives true. An empty list gives false.
bool mozePobracKolumny(const std::vector<std::string_view>& kolumny)
{
    using wiersz::kolumnaWiersza;
    if (!maKolumne("NAZWA_SKR")) return false;
    bool wszystkiePuste = true;
    for (std::string_view k : kolumny) {
        const auto w = kolumnaWiersza(k);
        if (!w) return false;
        if (!kopiaTylkoWypelniona() || !w->pusta()) wszystkiePuste = false;
    }
    return !wszystkiePuste;
}

} // namespace

// Blanks the object's own fields; the held counterparty in Stan is not touched.
Kontrahent& Kontrahent::init()
{
    blok = Blok{};
    return *this;
}

// ---- column tests ----

bool Kontrahent::mozePobrac(std::initializer_list<std::string_view> kolumny)
{
    return mozePobracKolumny(std::vector<std::string_view>(kolumny));
}

// Asks whether the columns exist and ignores their contents and the setting, which mozePobrac
// takes into account. An empty list gives true here when the row has NAZWA_SKR.
bool Kontrahent::jestPole(std::initializer_list<std::string_view> kolumny)
{
    if (!maKolumne("NAZWA_SKR")) return false;
    for (std::string_view k : kolumny)
        if (!maKolumne(k)) return false;
    return true;
}

// ---- the register query ----

bool Kontrahent::XqlOpen(const std::string& skrot)
{
    Stan& s = stan();
    // Asking about another counterparty ends the holding of the present one: its query is closed
    // and its name forgotten. The names are compared exactly, so "ABC" and "ABC  " count as
    // different.
    if (!s.cNazwaSkr || *s.cNazwaSkr != skrot) zakoncz();
    if (ALLTRIM(skrot).empty()) return false;
    if (!s.nXql) {
        // The caller's area must be noted before XQL, because the query makes its own area
        // current. nXql is set after success, so a failed query is not taken for an open one.
        s.nWorkSpace = SELECT();
        if (!XQL("FROM KLIENT WHERE NAZWA_SKR={1}", skrot)) return false;
        s.nXql = SELECT();
        return true;
    }
    // The query is already open for the held name; selecting its area is enough to make its row
    // current again.
    DBSELECTAREA(*s.nXql);
    return true;
}

// Pairs with a successful XqlOpen and expects the query's area to be current still, so a reader
// must not leave another one selected. For a held counterparty the query stays open and just the
// area is changed back.
void Kontrahent::XqlClose()
{
    Stan& s = stan();
    if (!s.cNazwaSkr || ALLTRIM(*s.cNazwaSkr).empty()) {
        // Cleared before the close, so an error from XQLCLOSE does not leave Stan pointing at that
        // area.
        s.nXql.reset();
        s.nWorkSpace.reset();
        XQLCLOSE();
    } else if (s.nWorkSpace) {
        DBSELECTAREA(*s.nWorkSpace);
    }
}

// Just records the name. The query opens with the first question that goes to the register, so
// holding a counterparty nobody asks about costs no query.
void Kontrahent::wczytaj(const std::string& skrot)
{
    stan().cNazwaSkr = skrot;
}

// May be called at any time, also twice or with nothing held: the name is dropped in any case and
// the rest is skipped when no query is open.
void Kontrahent::zakoncz()
{
    Stan& s = stan();
    s.cNazwaSkr.reset();
    if (!s.nXql) return;
    // The query's area is selected first, so that XQLCLOSE closes this query and not whatever the
    // caller has current.
    DBSELECTAREA(*s.nXql);
    XQLCLOSE();
    // This is the area from the time the query was opened, which need not be the one of the latest
    // question. The reading methods therefore keep their own ZachowanieObszaru.
    DBSELECTAREA(s.nWorkSpace.value_or(0));
    s.nXql.reset();
    s.nWorkSpace.reset();
}

std::optional<std::string> Kontrahent::trzymany()
{
    return stan().cNazwaSkr;
}

// ---- special counterparties ----

bool Kontrahent::czyIncydentalny(const std::string& skrot)
{
    return markerPasuje("cKontrahentIncydentalny", skrot);
}
bool Kontrahent::czyAnonimowy(const std::string& skrot)
{
    return markerPasuje("cKontrahentAnonimowy", skrot);
}
bool Kontrahent::czyBrak(const std::string& skrot)
{
    return markerPasuje("cKontrahentBrak", skrot);
}

std::string Kontrahent::usunHashe(const std::string& t)
{
    if (ALLTRIM(t).empty()) return t;
    std::string wynik = STRTRAN(t, "&amp;&hash;", "&#");
    // Marker characters become blanks before "&hash;" is decoded, so a "#" that belongs to the
    // name survives: "#ABC# &hash;1" becomes "ABC  &hash;1" and then "ABC  #1". In the opposite
    // order that "#" would be lost too.
    wynik = ALLTRIM(STRTRAN(wynik, "#", " "));
    return STRTRAN(wynik, "&hash;", "#");
}

// ---- accessors ----

std::string Kontrahent::nazwaIAdres(Skrot skrot, bool tylkoKartoteka, bool zZnacznikami)
{
    // One lambda serves both sources, because the readers take whatever row is current: the
    // caller's or the register's.
    const auto wartosc = [zZnacznikami] {
        return ALLTRIM(pobierzNazwe(zZnacznikami) + " " + pobierzUlice() + " " + pobierzKodIMiejscowosc());
    };
    // The last argument answers for a name the register does not know: the short name the caller
    // passed, or an empty text when the name came from Stan or the row.
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {true, {"NAZWA_PEL", "ADRES", "KOD", "MIASTO"}, wartosc, false, wartosc},
                             skrot.value_or(std::string()));
}

// Asks two separate questions. The tax number has no test for the missing counterparty while the
// name has one, so for that counterparty the result can consist of the number alone.
std::string Kontrahent::NIPnazwaIAdres(Skrot skrot, bool tylkoKartoteka, bool zZnacznikami)
{
    const std::string numer = nip(skrot, tylkoKartoteka);
    return ALLTRIM(numer + " " + nazwaIAdres(skrot, tylkoKartoteka, zZnacznikami));
}

// A blank full name in the row gives the row's short name and does not send the question to the
// register.
std::string Kontrahent::nazwa(Skrot skrot, bool tylkoKartoteka, bool zZnacznikami)
{
    const auto wartosc = [zZnacznikami] { return pobierzNazwe(zZnacznikami); };
    return odczytajAkcesorem(skrot, tylkoKartoteka, {true, {"NAZWA_PEL"}, wartosc, false, wartosc});
}

// No columns are listed, so the number comes from the register even when the current row has an
// ILN column.
std::string Kontrahent::iln(Skrot skrot)
{
    return odczytajAkcesorem(skrot, false, {true, {}, {}, false, pobierzILN});
}

std::string Kontrahent::dln(Skrot skrot)
{
    // Both numbers are read from the same register row within one query, so the fallback to ILN
    // costs no second one.
    return odczytajAkcesorem(skrot, false, {true, {}, {}, false, [] {
                                                const std::string d = pobierzDLN();
                                                return d.empty() ? pobierzILN() : d;
                                            }});
}

// The suffix depends on flags in the current row and no register query is made. JST is tested
// first, so a row with both flags gets "[JST]". The name is trimmed before a suffix but returned
// as it stands, trailing blanks included, without one.
std::string Kontrahent::nazwaSkrocona(Skrot skrot)
{
    using wiersz::kolumnaWiersza;
    const std::string s = rozwiazSkrot(skrot);
    const auto jst = kolumnaWiersza("JST");
    if (jst && !jst->pusta()) return ALLTRIM(s) + " [JST]";
    const auto gv = kolumnaWiersza("GV");
    if (gv && !gv->pusta()) return ALLTRIM(s) + " [GRUPA VAT]";
    return s;
}

// Unlike nazwa, a blank full name stays blank here and is not replaced by the short name.
std::string Kontrahent::nazwaPelna(Skrot skrot, bool tylkoKartoteka, bool zZnacznikami)
{
    const auto wartosc = [zZnacznikami] { return pobierzNazwePelna(zZnacznikami); };
    return odczytajAkcesorem(skrot, tylkoKartoteka, {true, {"NAZWA_PEL"}, wartosc, false, wartosc});
}

std::string Kontrahent::nazwaMozliwieKrotka(Skrot skrot, bool tylkoKartoteka, bool zZnacznikami)
{
    const std::string s = rozwiazSkrot(skrot);
    // Just the incidental counterparty is shown by its name; others are answered with the resolved
    // short name, without a query. The original argument is passed on, so nazwa resolves it again
    // in the same way.
    if (czyIncydentalny(s)) return nazwa(skrot, tylkoKartoteka, zZnacznikami);
    return s;
}

// The country is added when it is not Poland, and a blank KRAJ counts as Poland. "Prosta 1",
// "00-001", "Warszawa" with a blank country gives "Prosta 1 00-001 Warszawa".
std::string Kontrahent::adres(Skrot skrot, bool tylkoKartoteka)
{
    const auto wartosc = [] {
        const std::string k = pobierzKraj();
        return ALLTRIM(pobierzUlice() + " " + pobierzKodIMiejscowosc() + " " + (KodKraju::toPolska(k) ? "" : k));
    };
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {true, {"ADRES", "KOD", "MIASTO", "KRAJ"}, wartosc, false, wartosc});
}

// A blank street in the row is no answer and the register is asked; the same holds for kod,
// miejscowosc and kraj.
std::string Kontrahent::ulica(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka, {true, {"ADRES"}, pobierzUlice, true, pobierzUlice});
}

// Blank columns in the row are accepted as the answer here, so the result can be empty where kod
// or miejscowosc would turn to the register.
std::string Kontrahent::kodIMiejscowosc(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {true, {"KOD", "MIASTO"}, pobierzKodIMiejscowosc, false, pobierzKodIMiejscowosc});
}

std::string Kontrahent::kod(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka, {true, {"KOD"}, pobierzKod, true, pobierzKod});
}

std::string Kontrahent::miejscowosc(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka, {true, {"MIASTO"}, pobierzMiejscowosc, true, pobierzMiejscowosc});
}

// There is no test for the missing counterparty, so its country is read like that of others.
std::string Kontrahent::kraj(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka, {false, {"KRAJ"}, pobierzKraj, true, pobierzKraj});
}

// The reader tests for ID_WEW itself because the column list guards just the caller's row; a
// register without that column gives an empty text.
std::string Kontrahent::identyfikatorWewnetrzny(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(
        skrot, tylkoKartoteka,
        {false, {"ID_WEW"}, pobierzIdentyfikatorWewnetrzny, false, pobierzIdentyfikatorWewnetrzny});
}

// A row with NIP but without NIP_KOD carries no whole tax number: the register answers.
std::string Kontrahent::nip(Skrot skrot, bool tylkoKartoteka)
{
    // The test for NIP_KOD looks at the caller's row, since no query is open yet at this point.
    // Forcing tylkoKartoteka is what sends a row without the prefix to the register.
    return odczytajAkcesorem(skrot, tylkoKartoteka || !maKolumne("NIP_KOD"),
                             {false, {"NIP"}, pobierzNip, false, pobierzNip});
}

std::string Kontrahent::nipBezKodu(Skrot skrot, bool tylkoKartoteka)
{
    // The row's value keeps its trailing blanks while the register's is trimmed. The same
    // difference exists in nipKod, pesel, telefon and email, so compare their results trimmed.
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {false, {"NIP"}, [] { return tekst("NIP"); }, false, pobierzNipBezKodu});
}

std::string Kontrahent::nipKod(Skrot skrot, bool tylkoKartoteka)
{
    // The listed column is NIP, not NIP_KOD: the row counts when it has a number, and a blank
    // prefix beside it is then a valid answer.
    return odczytajAkcesorem(skrot, tylkoKartoteka || !maKolumne("NIP_KOD"),
                             {false, {"NIP"}, [] { return tekst("NIP_KOD"); }, false, pobierzNipKod});
}

std::string Kontrahent::pesel(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {false, {"PESEL"}, [] { return tekst("PESEL"); }, false, pobierzPesel});
}

std::string Kontrahent::telefon(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {false, {"TELEFON"}, [] { return tekst("TELEFON"); }, false, pobierzTelefon});
}

std::string Kontrahent::email(Skrot skrot, bool tylkoKartoteka)
{
    return odczytajAkcesorem(skrot, tylkoKartoteka,
                             {false, {"EMAIL"}, [] { return tekst("EMAIL"); }, false, pobierzEmail});
}

bool Kontrahent::powiazany(Skrot skrot)
{
    using wiersz::kolumna;
    // Needed here because this method goes to the register directly and not through
    // odczytajAkcesorem. Without a register row the answer is false.
    ZachowanieObszaru obszar;
    const std::string s = rozwiazSkrot(skrot);
    return zKartoteki<bool>(
        s, [] { return kolumna("TP").jakoLogiczna(); }, false);
}

// ---- the data transfer ----

namespace {

// This order is the layout of DaneKontrahenta: indexes 0 to 6 follow the list, so NAZWA_PEL is 0
// and KRAJ is 6, and index 7 is the optional ID_WEW. kopiuj and wklej both depend on it.
constexpr std::string_view kKolumnyDanych[] = {"NAZWA_PEL", "ADRES", "KOD", "MIASTO", "NIP_KOD", "NIP", "KRAJ"};

} // namespace

// Empty texts and not NIL, so the values can be written to text columns as they are.
Kontrahent::DaneKontrahenta Kontrahent::pusteDane()
{
    DaneKontrahenta dane;
    dane.fill(Wartosc(std::string()));
    return dane;
}

// Takes the values of the current row as they stand, neither trimmed nor freed of markers, so that
// wklej can put the same contents back.
Kontrahent::DaneKontrahenta Kontrahent::kopiuj()
{
    using wiersz::kolumna;
    DaneKontrahenta dane;
    for (std::size_t i = 0; i < std::size(kKolumnyDanych); ++i)
        dane[i] = kolumna(kKolumnyDanych[i]);
    dane[7] = maKolumne("ID_WEW") ? kolumna("ID_WEW") : Wartosc(std::string());
    return dane;
}

Wartosc Kontrahent::kopiuj(Obiekt& okno)
{
    return okno.wyslij("pobierzDaneKontrahenta", {});
}

Kontrahent::DaneKontrahenta Kontrahent::kopiujZKartoteki(const std::string& skrot)
{
    // The lambda runs with the register row current, so the plain kopiuj() reads the register
    // instead of the caller's row.
    ZachowanieObszaru obszar;
    return zKartoteki<DaneKontrahenta>(
        skrot, [] { return kopiuj(); }, pusteDane());
}

// Writes into the current row. The seven listed columns must exist, or zapisz throws; ID_WEW is
// skipped without an error when the row lacks it.
void Kontrahent::wklej(const DaneKontrahenta& dane)
{
    for (std::size_t i = 0; i < std::size(kKolumnyDanych); ++i)
        zapisz(kKolumnyDanych[i], dane[i]);
    if (maKolumne("ID_WEW")) zapisz("ID_WEW", dane[7]);
}

void Kontrahent::wklej(const Wartosc& dane, Obiekt& okno)
{
    const Wartosc argumenty[] = {dane};
    okno.wyslij("ustawDaneKontrahenta", argumenty);
}

// Fills the current row with the register's data. A short name that has no register row writes
// empty texts over the old values.
void Kontrahent::wstawDane(Skrot skrot, std::optional<bool> wypelnijNip)
{
    ZachowanieObszaru obszar;
    // Without an argument the name comes from the row being filled, not from the held
    // counterparty.
    const std::string s = skrot ? *skrot : tekst("NAZWA_SKR");
    // When the caller does not decide, the tax number is written for the incidental counterparty
    // alone.
    const bool zNipem = wypelnijNip.value_or(czyIncydentalny(s));
    // Holding the name lets the reads below share one query, and it is what their empty first
    // argument resolves to.
    wczytaj(s);
    // The counterparty is released and its query closed also when a write fails.
    struct Zwolnienie {
        bool wToku = true;
        // A destructor that lets an exception out while another one is in flight ends the program,
        // so an error from zakoncz is held back here.
        ~Zwolnienie()
        {
            if (!wToku) return;
            try {
                Kontrahent::zakoncz();
            } catch (const std::exception&) {
                // The error that ended the call is the one the caller sees.
            }
        }
    } zwolnienie;
    // The second argument forces the register. The row being filled has this very short name, so
    // otherwise it would answer with the values about to be replaced. The third keeps the markers,
    // so the stored name can still be shown with them.
    zapisz("NAZWA_PEL", nazwa({}, true, true));
    zapisz("ADRES", ulica({}, true));
    zapisz("KOD", kod({}, true));
    zapisz("MIASTO", miejscowosc({}, true));
    zapisz("KRAJ", kraj({}, true));
    if (maKolumne("ID_WEW")) zapisz("ID_WEW", identyfikatorWewnetrzny({}, true));
    if (zNipem) {
        zapisz("NIP_KOD", nipKod({}, true));
        zapisz("NIP", nipBezKodu({}, true));
    }
    // Lowered before the normal zakoncz, so an error from that call reaches the caller and the
    // destructor does not repeat it.
    zwolnienie.wToku = false;
    zakoncz();
}

// ---- by name ----

namespace {

std::string kluczNazwy(std::string_view t)
{
    return UPPER(std::string(t));
}

// The short name: NIL (or left out) is no short name; any other type is the runtime error.
Kontrahent::Skrot skrotArgumentu(Argumenty a)
{
    const Wartosc& w = argument(a, 0);
    if (w.jestNil()) return std::nullopt;
    if (!w.jestTekstem()) throw BladWykonania("Kontrahent: skrót nazwy kontrahenta nie jest tekstem");
    return w.tekst();
}

// A flag that is NIL or left out is false, so a script may pass the short name alone.
bool logicznyArgument(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestNil() ? false : w.logiczna();
}

std::string tekstowyArgument(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestTekstem()) throw BladWykonania("Kontrahent: oczekiwano tekstu");
    return w.tekst();
}

Wartosc tablica(const Kontrahent::DaneKontrahenta& dane)
{
    return Wartosc(Tablica(dane.begin(), dane.end()));
}

Kontrahent::DaneKontrahenta zTablicy(const Wartosc& w)
{
    // Scripts count array elements from 1, so w[1] goes to dane[0] and w[8] to dane[7]. The length
    // is checked first, which keeps the loop inside the array.
    if (!w.jestTablica() || w.dlugosc() != 8)
        throw BladWykonania("Kontrahent:wklej: dane kontrahenta nie są tablicą ośmiu wartości");
    Kontrahent::DaneKontrahenta dane;
    for (std::size_t i = 0; i < 8; ++i)
        dane[i] = w[i + 1];
    return dane;
}

// Null for anything but an object, which the callers use to choose between the window and the row
// form. The pointer does not own the object and is meant for the duration of the call.
Obiekt* okno(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestObiektem() ? w.obiekt().get() : nullptr;
}

using Trzy = std::string (*)(Kontrahent::Skrot, bool, bool);
using Dwa = std::string (*)(Kontrahent::Skrot, bool);
using Jeden = std::string (*)(Kontrahent::Skrot);

void metoda(std::string_view nazwa, MetodaKlasy m)
{
    RejestrKlas::instancja().metodaKlasy("Kontrahent", nazwa, m);
}

// Binds the three-argument accessors. A call with just "ABC" becomes f("ABC", false, false): the
// row may answer and the markers are removed.
void trzy(std::string_view nazwa, Trzy f)
{
    metoda(nazwa,
           [f](Argumenty a) { return Wartosc(f(skrotArgumentu(a), logicznyArgument(a, 1), logicznyArgument(a, 2))); });
}

void dwa(std::string_view nazwa, Dwa f)
{
    metoda(nazwa, [f](Argumenty a) { return Wartosc(f(skrotArgumentu(a), logicznyArgument(a, 1))); });
}

void jeden(std::string_view nazwa, Jeden f)
{
    metoda(nazwa, [f](Argumenty a) { return Wartosc(f(skrotArgumentu(a))); });
}

// Gives a pointer to the object's own field, or null for a name that is none. Reading and writing
// by name both go through it, so a field added here becomes available to both. Case does not
// matter.
std::string* czlon(Kontrahent::Blok& b, std::string_view nazwa)
{
    const std::string m = kluczNazwy(nazwa);
    if (m == "NAZWA") return &b.nazwa;
    if (m == "ADRES") return &b.adres;
    if (m == "KOD") return &b.kod;
    if (m == "MIEJSCOWOSC") return &b.miejscowosc;
    if (m == "KRAJ") return &b.kraj;
    if (m == "IDENTYFIKATORWEWNETRZNY") return &b.identyfikatorWewnetrzny;
    return nullptr;
}

} // namespace

Wartosc Kontrahent::wyslij(std::string_view metoda, Argumenty argumenty)
{
    // Fields come before the inherited messages, so a field name hides an Obiekt method of the
    // same name. The value is a copy; changes go through ustaw.
    if (const std::string* c = czlon(blok, metoda)) return *c;
    if (kluczNazwy(metoda) == "INIT") {
        init();
        // shared_from_this needs an object already owned by a shared_ptr, as the factory in
        // zarejestrujKlase provides; a Kontrahent on the stack would throw here.
        return Wartosc(ObiektPtr(shared_from_this()));
    }
    return Obiekt::wyslij(metoda, argumenty);
}

void Kontrahent::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    std::string* c = czlon(blok, pole);
    // Names that are not fields of the block are left to the base class. For the fields NIL means
    // an empty text, and another type is refused before anything is changed.
    if (!c) return Obiekt::ustaw(pole, wartosc);
    if (!wartosc.jestNil() && !wartosc.jestTekstem())
        throw BladWykonania("Kontrahent: pole " + std::string(pole) + " przyjmuje tekst");
    *c = wartosc.jestNil() ? std::string() : wartosc.tekst();
}

void Kontrahent::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("Kontrahent", [](Argumenty) -> ObiektPtr {
        // The factory ignores its arguments and hands out an object with a blank block.
        auto k = std::make_shared<Kontrahent>();
        k->init();
        return k;
    });
    metoda("initClass", [](Argumenty) { return Wartosc(); });
    trzy("NIPnazwaIAdres", NIPnazwaIAdres);
    trzy("nazwaIAdres", nazwaIAdres);
    trzy("nazwa", nazwa);
    jeden("iln", iln);
    jeden("dln", dln);
    jeden("nazwaSkrocona", nazwaSkrocona);
    trzy("nazwaPelna", nazwaPelna);
    trzy("nazwaMozliwieKrotka", nazwaMozliwieKrotka);
    dwa("adres", adres);
    dwa("ulica", ulica);
    dwa("kodIMiejscowosc", kodIMiejscowosc);
    dwa("kod", kod);
    dwa("miejscowosc", miejscowosc);
    dwa("kraj", kraj);
    dwa("identyfikatorWewnetrzny", identyfikatorWewnetrzny);
    dwa("nip", nip);
    dwa("nipBezKodu", nipBezKodu);
    dwa("nipKod", nipKod);
    metoda("powiazany", [](Argumenty a) { return Wartosc(powiazany(skrotArgumentu(a))); });
    dwa("pesel", pesel);
    dwa("telefon", telefon);
    dwa("email", email);
    metoda("czyIncydentalny", [](Argumenty a) { return Wartosc(czyIncydentalny(tekstowyArgument(a, 0))); });
    metoda("czyAnonimowy", [](Argumenty a) { return Wartosc(czyAnonimowy(tekstowyArgument(a, 0))); });
    metoda("czyBrak", [](Argumenty a) { return Wartosc(czyBrak(tekstowyArgument(a, 0))); });
    metoda("wczytaj", [](Argumenty a) {
        wczytaj(tekstowyArgument(a, 0));
        return Wartosc();
    });
    metoda("zakoncz", [](Argumenty) {
        zakoncz();
        return Wartosc();
    });
    // A value that is not a text comes back unchanged instead of raising an error, so the method
    // can be applied to a column of another type.
    metoda("usunHashe", [](Argumenty a) {
        const Wartosc& w = argument(a, 0);
        return w.jestTekstem() ? Wartosc(usunHashe(w.tekst())) : w;
    });
    metoda("pusteDane", [](Argumenty) { return tablica(pusteDane()); });
    metoda("kopiuj", [](Argumenty a) {
        // A window as first argument is asked for its data; without one the current row is copied
        // into an array of eight.
        if (Obiekt* o = okno(a, 0)) return kopiuj(*o);
        return tablica(kopiuj());
    });
    metoda("kopiujZKartoteki",
           [](Argumenty a) { return tablica(kopiujZKartoteki(skrotArgumentu(a).value_or(std::string()))); });
    metoda("wklej", [](Argumenty a) {
        // The window is the second argument here. With it the data is passed on as given, and the
        // window must cope with its shape; without it the value has to be an array of eight.
        if (Obiekt* o = okno(a, 1))
            wklej(argument(a, 0), *o);
        else
            wklej(zTablicy(argument(a, 0)));
        return Wartosc();
    });
    metoda("wstawDane", [](Argumenty a) {
        const Wartosc& flaga = argument(a, 1);
        // A flag left out must stay empty so that wstawDane can decide by the counterparty;
        // logicznyArgument would turn it into false and stop the tax number of the incidental one.
        wstawDane(skrotArgumentu(a), flaga.jestNil() ? std::nullopt : std::optional<bool>(flaga.logiczna()));
        return Wartosc();
    });
    zarejestrujWyszukiwanie();
    zarejestrujZmianeNazwy();
    zarejestrujPodmioty();
}

} // namespace jx::podstawy
