// The company data and registers carried from the base year into a new year.
#include "PrzeniesienieDanychFirmy.h"

#include "Aktywa.h"
#include "IndeksyTabel.h"
#include "NowyRok.h"
#include "OpisBledu.h"
#include "Place.h"
#include "RekordFirmy.h"
#include "SprzedazMieszana.h"
#include "Tekst.h"
#include "RokNaSerwerze.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "WarstwaBazy.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

namespace jx::PrzeniesienieDanychFirmy {

namespace {

using Z = ZmiennePubliczne;
namespace fs = std::filesystem;

// A reason to follow a failure in the roll-over's message: ": " and the reason, without its
// closing point; "" when there is none.
std::string powodBledu(std::string powod)
{
    while (!powod.empty() && (powod.back() == '.' || powod.back() == ' ' || powod.back() == '\n'))
        powod.pop_back();
    return powod.empty() ? std::string() : ": " + powod;
}

// A table opened for one step and closed when the step ends, on every path; a table that
// cannot be opened stops the roll-over.
class Tabela {
public:
    Tabela(const std::string& nazwaLubSciezka, const std::string& opis, const Wartosc& porzadek = {})
    {
        if (!kontekst_.otworz(nazwaLubSciezka, porzadek))
            throw BladNowegoRoku("nie udało się otworzyć " + opis + powodBledu(kontekst_.blad()));
        numer_ = SELECT();
    }
    int numer() const { return numer_; }
    // Selects the table and gives its work area.
    ObszarRoboczy& wybierz()
    {
        DBSELECTAREA(numer_);
        return biezacyObszar();
    }
    void zamknij() { kontekst_.zamknij(); }

private:
    KontekstZbioru kontekst_;
    int numer_ = 0;
};

// The whole-table lock of a step, released when the step ends, on every path.
class BlokadaTabeli {
public:
    explicit BlokadaTabeli(Tabela& t) : tabela_(t)
    {
        tabela_.wybierz();
        FORCEFILELOCK();
    }
    // On a path that already failed: what the step wrote goes with the half-made year.
    ~BlokadaTabeli()
    {
        if (zwolniona_) return;
        try {
            zwolnij();
        } catch (...) {
        }
    }
    // The step's writes stored and the lock released; a write that fails (a full disk) stops
    // the roll-over with its reason.
    void zwolnij()
    {
        zwolniona_ = true;
        ObszarRoboczy& o = tabela_.wybierz();
        try {
            o.zapisz();
        } catch (...) {
            try {
                FILEUNLOCK();
            } catch (...) {
            }
            throw;
        }
        FILEUNLOCK();
    }
    BlokadaTabeli(const BlokadaTabeli&) = delete;
    BlokadaTabeli& operator=(const BlokadaTabeli&) = delete;

private:
    Tabela& tabela_;
    bool zwolniona_ = false;
};

std::string plikDanych(const std::string& folder, const std::string& tabela)
{
    auto& w = warstwaBazy();
    return folder + tabela + "." + w.DBCOMPONENTDATAEXT(w.DBESETDEFAULT());
}

bool logiczne(const ObszarRoboczy& o, const char* pole) { return o.maPole(pole) && o.pole(pole).jakoLogiczna(); }

std::string litera(const ObszarRoboczy& o, const char* pole)
{
    return o.maPole(pole) ? UPPER(ALLTRIM(o.pole(pole).jakoTekst())) : std::string();
}

bool teSameNumery(const Wartosc& a, const Wartosc& b)
{
    if (a.jestLiczba() && b.jestLiczba()) return a.liczba() == b.liczba();
    return ALLTRIM(a.jakoTekst()) == ALLTRIM(b.jakoTekst());
}

// The end counter of the register's last trip in the first index order of the base
// year's PRZEJAZ; none when the register has no trip there.
std::optional<double> ostatniLicznik(const std::string& folderBazowy, const Wartosc& nrEw)
{
    if (!warstwaBazy().FILE(plikDanych(folderBazowy, "PRZEJAZ"))) return std::nullopt;
    Tabela przejazdy(folderBazowy + "PRZEJAZ", "przejazdów roku bazowego", Wartosc(1));
    ObszarRoboczy& p = przejazdy.wybierz();
    if (indeksyObszaru(p)) ustawPorzadekObszaru(p, 1);
    // Walked from the top of that order, so no trip before the opening's position is missed.
    std::optional<double> licznik;
    for (p.naPoczatek(); !p.eof(); p.pomin())
        if (teSameNumery(p.pole("NR_EW"), nrEw)) licznik = p.pole("LICZNIK_K").jakoLiczba();
    return licznik;
}

// Whether the year holds a fixed asset (a row of SRODKI that is not deleted); true too when it
// cannot be told (the server cannot be asked, the table cannot be read): a missed asset would
// go untold.
bool maSrodkiTrwale(int rok, const std::string& folder)
{
    try {
        if (RokNaSerwerze::tabele().count("SRODKI")) {
            if (!RokNaSerwerze::polacz().empty()) return true;
            const auto tabele = RokNaSerwerze::tabeleZWierszami(rok);
            return std::find(tabele.begin(), tabele.end(), "SRODKI") != tabele.end();
        }
        if (!warstwaBazy().FILE(plikDanych(folder, "SRODKI"))) return false;
        ZachowanieObszaru zachowanie;
        Tabela srodki(folder + "SRODKI", "środków trwałych roku bazowego");
        ObszarRoboczy& o = srodki.wybierz();
        if (indeksyObszaru(o)) ustawPorzadekObszaru(o, 0);
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (!o.usuniety()) return true;
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

void przeniesRejestryPrzejazdow(const std::string& folderBazowy)
{
    auto& w = warstwaBazy();
    if (!w.FILE(plikDanych(folderBazowy, "PRZEJAZEW"))) return;
    ZachowanieObszaru zachowanie;
    Tabela baza(folderBazowy + "PRZEJAZEW", "ewidencji przebiegu pojazdów roku bazowego");
    std::optional<Tabela> nowa;
    ObszarRoboczy& b = baza.wybierz();
    if (indeksyObszaru(b)) ustawPorzadekObszaru(b, 0); // physical order
    for (b.naPoczatek(); !b.eof(); baza.wybierz(), b.pomin()) {
        if (!b.pole("ZAKONCZ").pusta()) continue;
        const Wartosc nrEw = b.pole("NR_EW");
        const double licznikStartowy = b.pole("LICZNIK_S").jakoLiczba();
        const int rodzaj = static_cast<int>(b.pole("RODZAJ").liczbaLubZero());
        if (!nowa) {
            // Registered where the table is opened by name: the folder of the year being built.
            w.XDLCREATELAZY(Z::pobierz("KatalogDanych").jakoTekst() + "PRZEJAZEW", "PRZEJAZEW");
            nowa.emplace("PRZEJAZEW", "ewidencji przebiegu pojazdów nowego roku");
        }
        const double licznik = rodzaj == 1 ? ostatniLicznik(folderBazowy, nrEw).value_or(licznikStartowy) : 0;
        ObszarRoboczy& n = nowa->wybierz();
        if (!RECAPPEND()) throw BladNowegoRoku("nie udało się dopisać ewidencji przebiegu pojazdów w nowym roku");
        XDLCOPYRECORD(baza.numer(), nowa->numer());
        n.ustawPole("LICZNIK_S", Wartosc(licznik));
    }
    baza.zamknij();
    if (nowa) nowa->zamknij();
}

StanZamkniecia odczytajStanZamkniecia(const std::string& folderBazowy)
{
    StanZamkniecia stan;
    if (!warstwaBazy().FILE(plikDanych(folderBazowy, "INWENT"))) return stan;
    ZachowanieObszaru zachowanie;
    Tabela inwent(folderBazowy + "INWENT", "spisu z natury roku bazowego");
    ObszarRoboczy& o = inwent.wybierz();
    if (o.liczbaRekordow() < 13) return stan;
    o.idzDo(13);
    if (o.eof() || o.usuniety()) return stan;
    stan.wartosc = o.pole("WARTOSC");
    stan.podlega = o.pole("PODLEGA").jakoLogiczna();
    // A damaged closing value is no amount to open the new year with: the roll-over stops on it.
    if (stan.podlega && stan.wartosc.jestUszkodzona())
        throw BladNowegoRoku("wartość zamknięcia spisu z natury roku bazowego jest uszkodzona: " +
                             stan.wartosc.odmowaLiczby() + "; popraw ją (naprawa danych) i utwórz rok ponownie");
    return stan;
}

namespace {

// Record 14 of a new year's INWENT: the closing stock of the year before as the carry last met
// it (WARTOSC, PODLEGA): written by the roll-over with the value it copies into record 1, and
// again by every later carry or telling of a changed closing stock. PIERWSZA marks it written.
constexpr int REKORD_PRZENIESIENIA = 14;

// Whether two states of the stock are the same opening: neither counts, or both count with the
// same amount to the grosz. A damaged amount equals nothing.
bool rowneStany(const StanZamkniecia& a, const StanZamkniecia& b)
{
    if (!a.podlega && !b.podlega) return true;
    if (a.podlega != b.podlega || a.wartosc.jestUszkodzona() || b.wartosc.jestUszkodzona()) return false;
    return std::llround(a.wartosc.liczbaLubZero() * 100) == std::llround(b.wartosc.liczbaLubZero() * 100);
}

// A state of the stock as the user reads it.
std::string opisStanu(const StanZamkniecia& s)
{
    if (!s.podlega) return "brak (nie jest uwzględniany)";
    if (s.wartosc.jestUszkodzona()) return "uszkodzona wartość";
    std::string t = STRTRIM(Wartosc(s.wartosc.liczbaLubZero()), std::nullopt, 2);
    std::replace(t.begin(), t.end(), '.', ',');
    return t + " zł";
}

StanZamkniecia stanRekordu(const ObszarRoboczy& o)
{
    StanZamkniecia s;
    s.wartosc = o.pole("WARTOSC");
    s.podlega = o.pole("PODLEGA").jakoLogiczna();
    return s;
}

void zapiszRekordPrzeniesienia(ObszarRoboczy& o, const StanZamkniecia& stan)
{
    while (o.liczbaRekordow() < REKORD_PRZENIESIENIA)
        o.dopisz();
    o.idzDo(REKORD_PRZENIESIENIA);
    // A closing stock that does not count may have no amount: then none is recorded.
    if (stan.wartosc.jestLiczba() && !stan.wartosc.jestUszkodzona()) o.ustawPole("WARTOSC", stan.wartosc);
    o.ustawPole("PODLEGA", Wartosc(stan.podlega));
    o.ustawPole("MIESIAC", Wartosc(0));
    o.ustawPole("PIERWSZA", Wartosc(true));
}

// Record 1 takes the closing stock when it counts. One that no longer counts takes back only an
// opening that a carry wrote (PIERWSZA), and only when cofnij: a new year's blank record stays
// untouched.
void zapiszOtwarcie(ObszarRoboczy& o, const StanZamkniecia& stan, bool cofnij)
{
    o.idzDo(1);
    if (stan.podlega) {
        o.ustawPole("WARTOSC", stan.wartosc);
        o.ustawPole("PODLEGA", Wartosc(true));
        o.ustawPole("MIESIAC", Wartosc(1));
        o.ustawPole("PIERWSZA", Wartosc(true));
    } else if (cofnij && o.pole("PIERWSZA").jakoLogiczna()) {
        o.ustawPole("PODLEGA", Wartosc(false));
        o.ustawPole("PIERWSZA", Wartosc(false));
    }
}

} // namespace

void zapiszStanOtwarcia(const StanZamkniecia& stan)
{
    ZachowanieObszaru zachowanie;
    Tabela inwent("INWENT", "spisu z natury nowego roku");
    BlokadaTabeli blokada(inwent);
    ObszarRoboczy& o = inwent.wybierz();
    o.idzDo(1);
    if (o.eof()) throw BladNowegoRoku("w spisie z natury nowego roku brak rekordu otwarcia");
    zapiszOtwarcie(o, stan, false);
    // What was carried, recorded with the carry: a later change of the closing stock follows it
    // only into an opening that still holds it.
    zapiszRekordPrzeniesienia(o, stan);
    blokada.zwolnij();
}

std::string przeniesStanZamkniecia(int rok)
{
    const std::string korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return {};
    const std::string biezacy = std::to_string(rok);
    const std::string nastepny = std::to_string(rok + 1);
    const std::string folderNastepny = korzen + nastepny + "/";
    const auto nieprzeniesiony = [&](std::string powod) {
        while (!powod.empty() && (powod.back() == '.' || powod.back() == ' '))
            powod.pop_back();
        return "Spis z natury na koniec roku " + biezacy + " nie został przeniesiony do remanentu otwarcia roku " +
               nastepny + ": " + powod + ". Zapisz spis z natury ponownie, aby go przenieść.";
    };
    // A year whose INWENT records no carry (not made by the roll-over, or by one that did not
    // record it): its opening is not known to be a carried one, so it is left as it is; looked at
    // before the section is waited for, so that such years cost a start nothing more. A year not
    // there yet may be in the making on another workstation: its roll-over is waited for.
    std::error_code e;
    if (fs::is_directory(sciezkaZ(folderNastepny), e)) {
        try {
            if (!warstwaBazy().FILE(plikDanych(folderNastepny, "INWENT"))) return {};
            ZachowanieObszaru zachowanie;
            Tabela inwent(folderNastepny + "INWENT", "spisu z natury roku " + nastepny);
            ObszarRoboczy& o = inwent.wybierz();
            if (o.liczbaRekordow() < REKORD_PRZENIESIENIA) return {};
            o.idzDo(REKORD_PRZENIESIENIA);
            if (o.usuniety() || !o.pole("PIERWSZA").jakoLogiczna()) return {};
        } catch (const std::exception&) {
            // Told below, where the carry meets it under the lock.
        }
    }
    // Inside the roll-over's section: a roll-over of the next year on another workstation is
    // waited for, and then finds the year that this one carries into.
    WSekcjiSieciowej sekcja(NowyRok::SEKCJA, std::chrono::seconds(60));
    if (!sekcja.weszla())
        return nieprzeniesiony(sekcja.powod().empty() ? "na innym stanowisku trwa zmiana roku księgowego"
                                                       : sekcja.powod());
    if (!fs::is_directory(sciezkaZ(folderNastepny), e)) return {};
    try {
        if (!warstwaBazy().FILE(plikDanych(folderNastepny, "INWENT"))) return {};
        ZachowanieObszaru zachowanie;
        const std::string opis = "spisie z natury roku " + nastepny;
        Tabela inwent(folderNastepny + "INWENT", opis);
        BlokadaTabeli blokada(inwent);
        ObszarRoboczy& o = inwent.wybierz();
        // Read again under the lock: the roll-over may have made the year meanwhile.
        if (o.liczbaRekordow() < REKORD_PRZENIESIENIA) return {};
        o.idzDo(REKORD_PRZENIESIENIA);
        if (o.usuniety() || !o.pole("PIERWSZA").jakoLogiczna()) return {};
        const StanZamkniecia przeniesiony = stanRekordu(o);
        const StanZamkniecia stan = odczytajStanZamkniecia(korzen + biezacy + "/");
        inwent.wybierz();
        // Met already: nothing changed since the carry (or since the user was told).
        if (rowneStany(stan, przeniesiony)) return {};
        o.idzDo(1);
        if (o.eof()) throw BladNowegoRoku("w " + opis + " brak rekordu otwarcia");
        const StanZamkniecia otwarcie = stanRekordu(o);
        // The opening follows while it holds what was carried; one the user changed stays.
        const bool zmieniony = !rowneStany(otwarcie, przeniesiony);
        if (!zmieniony) zapiszOtwarcie(o, stan, true);
        zapiszRekordPrzeniesienia(o, stan);
        blokada.zwolnij();
        if (!zmieniony) return {};
        return "Spis z natury na koniec roku " + biezacy + " różni się od remanentu otwarcia roku " + nastepny +
               ": spis na koniec roku " + biezacy + " wynosi " + opisStanu(stan) + ", a remanent otwarcia roku " +
               nastepny + " wynosi " + opisStanu(otwarcie) + ". " + "Remanent otwarcia zmieniono po utworzeniu roku " +
               nastepny + ", więc program go nie zastąpił. Jeśli remanent otwarcia roku " + nastepny +
               " ma być równy spisowi na koniec roku " + biezacy + ", popraw go w roku " + nastepny + ".";
    } catch (const std::exception& b) {
        return nieprzeniesiony(opisBledu(b));
    }
}

void przygotujInwentaryzacje()
{
    ZachowanieObszaru zachowanie;
    Tabela inwent("INWENT", "spisu z natury nowego roku");
    BlokadaTabeli blokada(inwent);
    ObszarRoboczy& o = inwent.wybierz();
    while (o.liczbaRekordow() < 13)
        o.dopisz();
    o.odblokujRekordy();
    blokada.zwolnij();
}

std::string bilansOtwarciaSrodkowTrwalych(int rokBazowy, const std::string& folderBazowy)
{
    // Without the library nothing of the fixed assets reaches the new year; told when the base
    // year holds any (or when that cannot be known), never answered as done.
    if (!jestBibliotekaSrodkowTrwalych()) {
        if (!maSrodkiTrwale(rokBazowy, folderBazowy)) return {};
        return "środki trwałe roku " + std::to_string(rokBazowy) +
               " nie zostały przeniesione: ta instalacja programu nie ma modułu środków trwałych, który tworzy "
               "ich bilans otwarcia w nowym roku; w roku " +
               std::to_string(rokBazowy) + " pozostają bez zmian";
    }
    struct Powrot {
        Wartosc rok = Z::pobierz("RokKsiegowy");
        Wartosc katalog = Z::pobierz("KatalogDanych");
        ~Powrot()
        {
            Z::ustaw("RokKsiegowy", rok);
            Z::ustaw("KatalogDanych", katalog);
        }
    } powrot;
    Z::ustaw("RokKsiegowy", rokBazowy);
    Z::ustaw("KatalogDanych", folderBazowy);
    if (!BILANSOTWARCIASRODKOWTRWALYCH(false))
        throw BladNowegoRoku("nie udało się utworzyć bilansu otwarcia środków trwałych z roku " +
                             std::to_string(rokBazowy));
    return {};
}

void utworzDanePlacowe(const std::string& folderBazowy, const std::string& folderNowy, int rok)
{
    Place place;
    if (!place.utworzNowyRok(folderBazowy, folderNowy, rok))
        throw BladNowegoRoku("nie udało się utworzyć danych płacowych roku " + std::to_string(rok));
}

DaneFirmyNowegoRoku przeniesFirme()
{
    DaneFirmyNowegoRoku dane;
    ZachowanieObszaru zachowanie;
    Tabela firma("FIRMA", "danych firmy nowego roku");
    BlokadaTabeli blokada(firma);
    ObszarRoboczy& o = firma.wybierz();
    if (o.eof()) return dane;
    // December is read from the copied row itself, whichever year the program worked in.
    RekordFirmy::zastosujZmianyNowegoRoku(o);
    if (o.maPole("DATA_R_DZ")) dane.dataRozpoczecia = o.pole("DATA_R_DZ").jakoData();
    if (o.maPole("ZAWIESZONA")) dane.zawieszona = o.pole("ZAWIESZONA").jakoTekst();
    blokada.zwolnij();
    return dane;
}

void przeniesProporcjeVat(int rokBazowy, int rok)
{
    ZachowanieObszaru zachowanie;
    Tabela firma("FIRMA", "danych firmy nowego roku");
    ObszarRoboczy& o = firma.wybierz();
    if (rokBazowy != rok - 1 || o.eof()) return;
    if (!logiczne(o, "WVAT") || litera(o, "SP_ZWOL") == "N") return;
    const bool flaga = logiczne(o, "RYCZALT") || litera(o, "WSP_SPVPPS") != "N";
    SprzedazMieszana sprzedaz(rokBazowy, flaga);
    // Without a computed share the row keeps the proportion it had.
    if (!sprzedaz.obliczUdzial()) return;
    BlokadaTabeli blokada(firma);
    const Wartosc udzial(sprzedaz.nUdzialSprzedazyOpodatkowanejWSprzedazyOgolem);
    if (o.pole("WSP_SPVATA").jakoLiczba() == 100)
        o.ustawPole("WSP_SPVAT", udzial);
    else
        o.ustawPole("WSP_SPVATA", udzial);
    o.ustawPole("WSP_SPVPPS", Wartosc(flaga ? "T" : "N"));
    blokada.zwolnij();
}

} // namespace jx::PrzeniesienieDanychFirmy
