// Kontrahent: reading a register row's address set, finding a registered counterparty,
// building and splitting address lines and proposing a short name.

#include "parties/Kontrahent.h"

#include "parties/KodKraju.h"
#include "parties/WierszBiezacy.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QApplication>
#include <QThread>

#include <memory>

namespace jx::podstawy {

namespace {

// ---- the current row ----

std::string przyciety(std::string_view nazwa)
{
    using wiersz::kolumna;
    return ALLTRIM(kolumna(nazwa).jakoTekst());
}

bool pusty(const std::string& t)
{
    return ALLTRIM(t).empty();
}

// ---- the address sets of a register row ----

struct ZestawAdresu {
    const char* nazwa;
    const char* adres;
    const char* kraj; // nullptr: the country is not read
    const char* kod;
    const char* miasto;
};

constexpr ZestawAdresu kGlowny{"NAZWA_PEL", "ADRES", "KRAJ", "KOD", "MIASTO"};
constexpr ZestawAdresu kKorespondencyjny{"K_NAZWA", "K_ADRES", "K_KRAJ", "K_KOD", "K_MIASTO"};
constexpr ZestawAdresu kInny{"O_NAZWA", "O_ADRES", "O_KRAJ", "O_KOD", "O_MIASTO"};
// The older correspondence flag knew no country of its own.
constexpr ZestawAdresu kKorespondencyjnyDawny{"K_NAZWA", "K_ADRES", nullptr, "K_KOD", "K_MIASTO"};

// DANE_ADR decides when the row has it: N or X gives the main set, K the correspondence set, O the
// other one. A different letter, blank included, falls back to the KORESPOND flag, and then the
// row must have that column or the read throws. A row without DANE_ADR gets the main set and
// KORESPOND is not looked at.
const ZestawAdresu& wybranyZestaw()
{
    using wiersz::kolumnaWiersza;
    using wiersz::kolumna;
    const auto daneAdr = kolumnaWiersza("DANE_ADR");
    if (!daneAdr) return kGlowny;
    const std::string litera = daneAdr->jakoTekst();
    // A blank letter is contained in nothing.
    if (!pusty(litera) && AT(litera, "NX") > 0) return kGlowny;
    if (litera == "K") return kKorespondencyjny;
    if (litera == "O") return kInny;
    return kolumna("KORESPOND").jakoLogiczna() ? kKorespondencyjnyDawny : kGlowny;
}

// ---- the wait window of a lookup ----

// Shown while the lookup runs, when there is a screen and this is its thread.
class OczekiwanieNaWynik {
public:
    explicit OczekiwanieNaWynik(const char* tekst)
    {
        // The cast gives null for no application and for one without widgets, and the lookup then
        // runs with no window. The order matters: the thread test below uses the instance this one
        // has proved to exist.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
        okno_ = std::make_unique<OknoOczekiwania>(tekst);
        okno_->show();
    }
    ~OczekiwanieNaWynik()
    {
        if (okno_) okno_->hide();
    }
    OczekiwanieNaWynik(const OczekiwanieNaWynik&) = delete;
    OczekiwanieNaWynik& operator=(const OczekiwanieNaWynik&) = delete;

private:
    std::unique_ptr<OknoOczekiwania> okno_;
};

// ---- the lookup ----

// The NAZWA_SKR of the first row of the query, or nothing; the query is closed again.
std::optional<std::string> skrotZZapytania(const char* tekst, const std::string& wartosc)
{
    using wiersz::kolumna;
    // No row means no query to close. After a hit the name is read while the query's row is still
    // current, and the query is closed on both ways out.
    if (!XQL(tekst, wartosc)) return std::nullopt;
    std::string skrot;
    try {
        skrot = kolumna("NAZWA_SKR").jakoTekst();
    } catch (...) {
        XQLCLOSE();
        throw;
    }
    XQLCLOSE();
    return skrot;
}

// A tax number as the scan compares it: trimmed, without dashes.
std::string bezKresek(const std::string& nip)
{
    return STRTRAN(ALLTRIM(nip), "-");
}

// A NIP that holds nothing but blanks and dashes ("-", "PL-" once its code is gone) is
// no tax number: it would find the first counterparty registered without one.
bool jestNumerem(const std::string& nip)
{
    return !bezKresek(nip).empty();
}

// Either the full name or the tax number is enough. The name must be equal apart from outer
// blanks, letter case included; an empty name is not compared, since it would match a row without
// one.
bool wierszPasuje(const std::string& nazwaPelna, const std::string& nip)
{
    if (!pusty(nazwaPelna) && przyciety("NAZWA_PEL") == ALLTRIM(nazwaPelna)) return true;
    if (!jestNumerem(nip)) return false;
    const std::string szukany = bezKresek(nip);
    const std::string numer = przyciety("NIP");
    // The row's number is tried with and without its code: with NIP_KOD "PL" and NIP "12-34", both
    // "PL1234" and "12-34" match.
    return szukany == STRTRAN(przyciety("NIP_KOD") + numer, "-") || szukany == STRTRAN(numer, "-");
}

// The slow last step: it reads KLIENT row by row and stops at the first match. An empty result
// means no match and also a table that could not be opened.
std::string przegladajKartoteke(const std::string& nazwaPelna, const std::string& nip)
{
    KontekstZbioru kartoteka;
    if (!kartoteka.otworz("KLIENT")) return {};
    for (ObszarRoboczy& obszar = biezacyObszar(); !obszar.eof(); obszar.pomin())
        if (wierszPasuje(nazwaPelna, nip)) return obszar.pole("NAZWA_SKR").jakoTekst();
    return {};
}

// ---- the legal-form phrases ----

// Builds the candidate of one removal; nothing when the name stays as it is.
std::optional<std::string> bezFrazy(const std::string& nazwa, const std::string& fraza)
{
    // AT counts from 1 and gives 0 for no match. The position found in the upper-case copy is used
    // on the name itself, so what remains keeps its own letter case.
    const std::size_t pozycja = AT(UPPER(fraza), UPPER(nazwa));
    if (pozycja == 0) return std::nullopt;
    // In "ABC Transport Krajowy Lux" the phrase starts at 5 and has 17 characters, so LEFT takes
    // 4, SUBSTR starts at 22, and trimming both sides gives "ABC Lux". A phrase at the very start
    // or end leaves one outer blank, which uproscNazweSkrocona trims when it returns.
    const std::string kandydat = ALLTRIM(LEFT(nazwa, static_cast<long>(pozycja) - 1)) + " " +
                                 ALLTRIM(SUBSTR(nazwa, static_cast<long>(pozycja + LEN(fraza))));
    // A name made of the phrase alone is kept, or the short name would become empty.
    if (kandydat == nazwa || pusty(kandydat)) return std::nullopt;
    return kandydat;
}

} // namespace

std::shared_ptr<Kontrahent> Kontrahent::odczytaj()
{
    auto wynik = std::make_shared<Kontrahent>();
    wynik->init();
    const ZestawAdresu& z = wybranyZestaw();
    Blok& b = wynik->blok;
    b.nazwa = przyciety(z.nazwa);
    b.adres = przyciety(z.adres);
    // With the older correspondence set the country keeps what init left; the main address's KRAJ
    // is not put in its place.
    if (z.kraj) b.kraj = przyciety(z.kraj);
    b.kod = przyciety(z.kod);
    b.miejscowosc = przyciety(z.miasto);
    return wynik;
}

// Tries the keys in turn and returns at the first hit: kodIln, the tax number as given, the number
// without its country code, the mail address, and last the scan by full name or tax number. Empty
// keys are skipped. The queries are passed the values as given; it is the scan that takes off
// dashes and outer blanks. An empty result means nobody was found.
std::string Kontrahent::znajdz(const std::string& nip, const std::string& nazwaPelna, const std::string& adresEmail,
                               const std::string& kodIln)
{
    ZachowanieObszaru obszar;
    OczekiwanieNaWynik okno("Trwa wyszukiwanie kontrahenta");

    if (!pusty(kodIln))
        if (auto s = skrotZZapytania("FROM KLIENT WHERE ILN={1}", kodIln)) return *s;

    std::string numer = nip;
    if (jestNumerem(numer)) {
        if (auto s = skrotZZapytania("FROM KLIENT WHERE NIP={1}", numer)) return *s;
        // Only the first code the number begins with is taken off.
        for (const std::string& kodKraju : KodKraju::pobierz()) {
            if (!STARTSWITH(numer, kodKraju)) continue;
            // For "PL1234" and the code "PL" the cut starts at character 3 and leaves "1234".
            // numer itself changes, so the scan at the end also looks for the shortened number.
            numer = SUBSTR(numer, static_cast<long>(LEN(kodKraju)) + 1);
            if (jestNumerem(numer))
                if (auto s = skrotZZapytania("FROM KLIENT WHERE NIP={1}", numer)) return *s;
            break;
        }
    }

    if (!pusty(adresEmail))
        if (auto s = skrotZZapytania("FROM KLIENT WHERE EMAIL={1}", adresEmail)) return *s;

    return przegladajKartoteke(nazwaPelna, numer);
}

// Joins the parts with blanks. Street "Polna", house "12" and flat "3" give "Polna 12/3"; without
// a house number the flat takes its place, "Polna 3". The country is added only when toPolska
// answers false.
std::string Kontrahent::zbudujAdres(const std::string& ulicaDomu, const std::string& numerDomu,
                                    const std::string& numerLokalu, const std::string& kodPocztowy,
                                    const std::string& miasto, const std::string& panstwo)
{
    std::string wynik = ALLTRIM(ulicaDomu);
    if (!pusty(numerDomu)) {
        wynik += " " + ALLTRIM(numerDomu);
        if (!pusty(numerLokalu)) wynik += "/" + ALLTRIM(numerLokalu);
    } else if (!pusty(numerLokalu)) {
        wynik += " " + ALLTRIM(numerLokalu);
    }
    if (!pusty(kodPocztowy)) wynik += " " + ALLTRIM(kodPocztowy);
    if (!pusty(miasto)) wynik += " " + ALLTRIM(miasto);
    if (!KodKraju::toPolska(panstwo)) wynik += " " + ALLTRIM(panstwo);
    return wynik;
}

// Splits at the last blank, and only when a digit follows it. "Polna 12/3" has that blank at 6, so
// the street is "Polna" and the number "12/3", which the slash then divides into "12" and "3".
// "Polna" alone stays whole in the first element, with the other two empty.
std::array<std::string, 3> Kontrahent::parsujAdres(const std::string& linia)
{
    std::array<std::string, 3> wynik{ALLTRIM(linia), "", ""};
    const long p = static_cast<long>(RAT(" ", linia));
    const std::string znak = SUBSTR(linia, p + 1, 1);
    if (znak.size() == 1 && znak[0] >= '0' && znak[0] <= '9') {
        // No blank at all means p is 0 and the test has looked at the first character: "12/3" then
        // has no street, only a number.
        wynik[0] = p == 0 ? std::string() : ALLTRIM(LEFT(linia, p - 1));
        wynik[1] = ALLTRIM(SUBSTR(linia, p + 1));
    }
    if (const long ukosnik = static_cast<long>(RAT("/", wynik[1])); ukosnik > 0) {
        wynik[2] = ALLTRIM(SUBSTR(wynik[1], ukosnik + 1));
        wynik[1] = ALLTRIM(LEFT(wynik[1], ukosnik - 1));
    }
    return wynik;
}

// The size in the type must follow the list: one entry too many does not compile, and one too few
// leaves an empty phrase at the end.
const std::array<std::string_view, 86>& Kontrahent::formyPrawne()
{
    // A longer phrase comes before a shorter one that begins it.
    static constexpr std::array<std::string_view, 86> frazy{
        "Firma Handlowa",
        "Firma Handlowo Usługowa",
        "Firma Handlowo-Przewozowa",
        "Firma Handlowo-Transportowa",
        "Firma Handlowo-Usługowa",
        "Firma Produkcyjno-Handlowa",
        "Firma Produkcyjno-Usługowa",
        "Firma Remontowo-Budowlana",
        "Firma Transportowa",
        "Firma Transportowo-Budowlana",
        "Firma Transportowo-Handlowa",
        "Firma Transportowo-Ogólnobudowlana",
        "Firma Transportowo-Sprzętowa",
        "Firma Usługowa",
        "Firma Usługowo-Transportowa",
        "Firma Wielobranżowa",
        "Gospodarstwo Nasienno-Hodowlane",
        "Gospodarstwo Ogrodnicze",
        "Gospodarstwo Ogrodniczo-Warzywne",
        "Gospodarstwo Rolne",
        "Gospodarstwo Rolno-Przetwórcze",
        "Gospodarstwo Rybackie",
        "Gospodarstwo Warzywno-Ogrodowe",
        "Kancelaria Radcy Prawnego",
        "Przedsiębiorstwo Handlowe",
        "Przedsiębiorstwo Handlowo Usługowe",
        "Przedsiębiorstwo Handlowo-Usługowe",
        "Przedsiębiorstwo Usługowo Produkcyjne",
        "Przedsiębiorstwo Usługowo-Produkcyjne",
        "Przedsiębiorstwo Wielobranżowe",
        "Radca Prawny",
        "Skup Sprzedaż",
        "Skup i Sprzedaż",
        "Sp. z o.o.",
        "Spółka Akcyjna",
        "Spółka Komadytowa",
        "Spółka Komandytowa",
        "Spółka z Ograniczoną Odpowiedzialnością",
        "Transport Ciężarowy",
        "Transport Drogowy-Handel",
        "Transport Drogowy",
        "Transport Krajowy i Międzynarodowy",
        "Transport Krajowy",
        "Transport Międzynarodowy",
        "Transport Osobowo-Towarowy",
        "Transport Osobowy",
        "Transport Osób i Towarów",
        "Transport Osób",
        "Transport Towarowy",
        "Transport Towarów",
        "Transport-Spedycja",
        "Usługi Budowlane",
        "Usługi Leśne",
        "Usługi Ogólno-Budowlane",
        "Usługi Ogólnobudowlane",
        "Usługi Przewozowe",
        "Usługi Remontowe",
        "Usługi Remontowo-Budowlane",
        "Usługi Remontowo-Wykończeniowe",
        "Usługi Transportowe",
        "Usługi Transportowo-Budowlane",
        "Usługi Transportowo-Drogowe",
        "Usługi Transportowo-Handlowe",
        "Usługi Transportowo-Spedycyjne",
        "Usługi Transportowo-Sprzętowe",
        "Zakład Handlu i Usług",
        "Zakład Kominiarski",
        "Zakład Mechaniczny",
        "Zakład Mięsny",
        "Zakład Ogólno Budowlany",
        "Zakład Ogólno-Budowlany",
        "Zakład Produkcyjno-Handlowy",
        "Zakład Produkcyjny",
        "Zakład Przerobu",
        "Zakład Remontowo Budowlany",
        "Zakład Remontowo-Budowlany",
        "Zakład Remontowy",
        "Zakład Rolniczo-Przemysłowy",
        "Zakład Transportowo-Handlowy",
        "Zakład Transportowy",
        "Zakład Usług Leśnych",
        "Zakład Usługowo Handlowy",
        "Zakład Usługowo Produkcyjny",
        "Zakład Usługowo Wytwórczy",
        "Zakład Usługowo-Handlowy",
        "Zakład Usługowo-Produkcyjny",
    };
    return frazy;
}

// Removes the phrases one after another, each from what the earlier ones left, in any letter case.
// "Transport Krajowy ABC" becomes " ABC" in the loop and "ABC" after the final trim.
std::string Kontrahent::uproscNazweSkrocona(const std::string& nazwaFirmy)
{
    std::string nazwa = nazwaFirmy;
    for (std::string_view f : formyPrawne()) {
        const std::string fraza(f);
        // Every occurrence goes: each removal shortens the name, so this ends.
        while (auto krotsza = bezFrazy(nazwa, fraza))
            nazwa = std::move(*krotsza);
    }
    return ALLTRIM(nazwa);
}

// ---- by name ----

namespace {

// NIL becomes an empty text, which znajdz skips as a key; another value that is not a text throws.
std::string tekstowy(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return {};
    if (!w.jestTekstem()) throw BladWykonania("Kontrahent: oczekiwano tekstu");
    return w.tekst();
}

void metoda(std::string_view nazwa, MetodaKlasy m)
{
    RejestrKlas::instancja().metodaKlasy("Kontrahent", nazwa, std::move(m));
}

} // namespace

void Kontrahent::zarejestrujWyszukiwanie()
{
    metoda("odczytaj", [](Argumenty) { return Wartosc(ObiektPtr(odczytaj())); });
    metoda("znajdz",
           [](Argumenty a) { return Wartosc(znajdz(tekstowy(a, 0), tekstowy(a, 1), tekstowy(a, 2), tekstowy(a, 3))); });
    metoda("zbudujAdres", [](Argumenty a) {
        return Wartosc(zbudujAdres(tekstowy(a, 0), tekstowy(a, 1), tekstowy(a, 2), tekstowy(a, 3), tekstowy(a, 4),
                                   tekstowy(a, 5)));
    });
    metoda("parsujAdres", [](Argumenty a) {
        const auto czesci = parsujAdres(tekstowy(a, 0));
        // The caller gets an array of three texts in a fixed order: street, house number, flat
        // number, with "" for a part that was not found.
        return Wartosc(Tablica(czesci.begin(), czesci.end()));
    });
    metoda("uproscNazweSkrocona", [](Argumenty a) { return Wartosc(uproscNazweSkrocona(tekstowy(a, 0))); });
}

} // namespace jx::podstawy
