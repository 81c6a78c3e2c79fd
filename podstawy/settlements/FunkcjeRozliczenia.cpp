#include "settlements/FunkcjeRozliczenia.h"
#include "settlements/PamiecZaplat.h"

#include "accounting/FunkcjeKsiegowe.h"
#include "vat/Kursy.h"
#include "vat/StawkiVAT.h"
#include "vat/Waluta.h"
#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"
#include "years/DaneRoczne.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "PoOdpowiedzi.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "SilnikTabeliSql.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace jx::podstawy {

namespace {

constexpr const char* zapytanieZaplat =
    "FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}";
constexpr const char* zapytanieWpisow = "FROM WPISY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}";
constexpr const char* zapytanieDziennika =
    "FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}";
constexpr const char* zapytanieNaglowka = "FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
constexpr const char* zapytanieKorekt =
    "FROM OBROTYD WHERE ROK={1} AND KROK={2} AND KSYMBOL={3} AND KMIESIAC={4} AND KNUMER={5}";

double grosze(double kwota)
{
    return ZAOKRAGLIJ(kwota, 2);
}

bool pusta(double kwota)
{
    return grosze(kwota) == 0;
}

Dziesietna doGroszy(Dziesietna x)
{
    return magazyn::zaokraglij(x, 2);
}

bool ma(std::string_view pole)
{
    using magazyn::kolumna;
    return kolumna(pole).has_value();
}

Data dataPola(std::string_view pole)
{
    using magazyn::kolumna;
    const auto w = kolumna(pole);
    return w && w->jestData() ? w->data() : Data();
}

// A column is given when it holds anything but its empty value (an amount of 0.004 is none).
bool podana(std::string_view pole)
{
    using magazyn::kolumna;
    const auto w = kolumna(pole);
    if (!w) return false;
    if (w->jestLiczba()) return !pusta(w->liczba());
    return !w->pusta();
}

bool rozliczany()
{
    ObszarRoboczy& o = biezacyObszar();
    return o.maPole("ROZL_TYP") && !o.pole("ROZL_TYP").pusta();
}

using ZegarZaplat = std::chrono::steady_clock;

// What is left of the time writes may wait for rows held elsewhere.
struct CzasCzekania {
    ZegarZaplat::duration zostalo;
};

// The all-years recomputation under way on this thread: the time its writes may still wait for
// rows another workstation holds (one bound for the whole run, so held rows never add up their
// waits), and the documents whose rows stayed held.
struct PrzebiegAktualizacji {
    CzasCzekania czekanie;
    int rok = 0;
    std::vector<std::string> zajete; // in the order met, each once

    void zajety(const std::string& numer, const std::string& nazwaSkr)
    {
        const std::string nazwa = ALLTRIM(numer) + " (" + ALLTRIM(nazwaSkr) + ", " + std::to_string(rok) + ")";
        if (std::find(zajete.begin(), zajete.end(), nazwa) == zajete.end()) zajete.push_back(nazwa);
    }
};

thread_local PrzebiegAktualizacji* tPrzebieg = nullptr;

// The current record's lock, waited for as FORCERECLOCK waits, but no longer than the time
// left, which the wait uses up (with none left, tried once).
bool zablokujCzekajac(ObszarRoboczy& o, CzasCzekania& czekanie)
{
    const auto od = ZegarZaplat::now();
    for (;;) {
        const bool wziety = o.zablokujRekord();
        const auto bylo = ZegarZaplat::now() - od;
        if (wziety || bylo >= czekanie.zostalo) {
            czekanie.zostalo = std::max(czekanie.zostalo - bylo, ZegarZaplat::duration::zero());
            // a wait given up is no longer marked (the area may stay open long after)
            if (!wziety && ObszarRoboczy::poProbieBlokady) ObszarRoboczy::poProbieBlokady(o, false);
            return wziety;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The run's time left, else one wait for this write alone.
CzasCzekania& czasCzekania(CzasCzekania& wlasny)
{
    return tPrzebieg ? tPrzebieg->czekanie : wlasny;
}

void ustawZaplacono(double kwota)
{
    ObszarRoboczy& o = biezacyObszar();
    if (grosze(o.pole("WARTOSC_Z").jakoLiczba()) == grosze(kwota)) return;
    CzasCzekania wlasny{FunkcjeRozliczenia::czekanieNaWiersz};
    if (!zablokujCzekajac(o, czasCzekania(wlasny))) return;
    o.ustawPole("WARTOSC_Z", grosze(kwota));
    RECUNLOCK();
}

Dziesietna przelicz(Dziesietna kwota)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    return Kursy::przelicz(kwota, dziesietna("KURS"), tekst("WALUTA"));
}

// The VAT is settled apart from the document (left out of its settlement value): a
// reverse-charge, import-of-services or intra-Community acquisition row of a VAT register,
// unless the company settles that VAT with the counterparty up to the document's date.
// `odwrotne` takes any reverse charge (supplies abroad too) as the first test.
bool vatPoza(const Data& data, bool odwrotne)
{
    using magazyn::liczba;
    const Wartosc podlega = magazyn::czlonFirmy("vatPodlegaRozrachunkowi");
    const Wartosc doDnia = magazyn::czlonFirmy("vatPodlegaRozrachunkowiDoDnia");
    if (podlega.jestLogiczna() && podlega.logiczna() && doDnia.jestData() && !doDnia.data().pusta() &&
        data <= doDnia.data())
        return false;
    const int typ = FunkcjeMagazynu::typTransakcji(Wartosc());
    const double rejestr = FunkcjeMagazynu::rejestr(Wartosc());
    const bool transakcja =
        (odwrotne ? FunkcjeMagazynu::odwrotneObciazenie(typ) : FunkcjeMagazynu::podatnikiemJestNabywca(typ)) ||
        FunkcjeMagazynu::importUslug(typ) || FunkcjeMagazynu::wewnatrzwspolnotoweNabycieTowarow(typ, rejestr) ||
        FunkcjeMagazynu::wewnatrzwspolnotoweNabycieSrodkaTransportu(typ, rejestr) ||
        FunkcjeMagazynu::wewnatrzwspolnotoweNabyciePaliwSilnikowych(typ, rejestr);
    if (!transakcja) return false;
    return !ma("REJESTR") || liczba("REJESTR") != 0;
}

// The document's rate: that of its first row (DZIENNIK, else WPISY); 0 when it is not found.
Dziesietna kursDokumentu(const KluczRozliczenia& k)
{
    using magazyn::dziesietna;
    Dziesietna kurs;
    if (XQLDOKUMENTKSIEGOWY(k.rok, k.nazwaSkr, k.numerDok, k.data)) {
        kurs = dziesietna("KURS");
        XQLCLOSE();
    }
    return kurs;
}

// The payments of one document converted as its paid amount is kept: into złoty at the
// payment's own rate, else the document's, with the currency's unit multiplier; into the
// document's currency through złoty at the document's rate. Nothing when no rate is known:
// such a payment is logged and left out rather than counted at a made-up rate. The
// document's rate is asked for once, when a payment first needs it.
class PrzeliczanieZaplat {
public:
    PrzeliczanieZaplat(const KluczRozliczenia& k, std::string walutaDok = {},
                       std::optional<Dziesietna> kursDok = std::nullopt)
        : k_(k), walutaDok_(std::move(walutaDok)), kursDok_(kursDok)
    {
    }

    std::optional<Dziesietna> wZlotych(Dziesietna kwota, const std::string& waluta, Dziesietna kurs)
    {
        if (Waluta::krajowa(waluta)) return doGroszy(kwota);
        if (kurs.zero()) kurs = kursDok();
        if (kurs.zero()) {
            Diagnostyka::raportujBlad("Zapłata " + STRTRIM(kwota.liczba()) + " " + waluta + " za dokument " +
                                      TRIM(k_.numerDok) + " (" + TRIM(k_.nazwaSkr) +
                                      ") nie ma kursu: pominięta w sumie zapłat");
            return std::nullopt;
        }
        return Kursy::przelicz(kwota, kurs, waluta);
    }

    std::optional<Dziesietna> wWalucieDokumentu(Dziesietna kwota, const std::string& waluta, Dziesietna kurs)
    {
        if (Waluta::taSama(waluta, walutaDok_)) return doGroszy(kwota);
        const auto zlote = wZlotych(kwota, waluta, kurs);
        if (!zlote || Waluta::krajowa(walutaDok_)) return zlote;
        if (!kursWaluty()) return std::nullopt;
        return Kursy::przeliczOdwrotnie(*zlote, kursDok(), walutaDok_);
    }

    // A złoty amount in a payment's currency, at the payment's own rate, else the document's
    // (the part of a payment that a deletion takes off it).
    std::optional<Dziesietna> zZlotych(Dziesietna zlote, const std::string& waluta, Dziesietna kurs)
    {
        if (Waluta::krajowa(waluta)) return doGroszy(zlote);
        if (kurs.zero()) kurs = kursDok();
        if (kurs.zero()) return std::nullopt;
        return Kursy::przeliczOdwrotnie(zlote, kurs, waluta);
    }
    // The rate the document's amounts turn into złoty at: `kurs` when given, else the
    // document's; nothing (logged) when the foreign document has none.
    std::optional<Dziesietna> kursDoZlotych(Dziesietna kurs)
    {
        if (!kurs.zero()) return kurs;
        if (!kursWaluty()) return std::nullopt;
        return kursDok();
    }

private:
    Dziesietna kursDok()
    {
        if (!kursDok_) kursDok_ = kursDokumentu(k_);
        return *kursDok_;
    }
    // Whether the foreign document has a rate to convert through (logged when not).
    bool kursWaluty()
    {
        if (!kursDok().zero()) return true;
        Diagnostyka::raportujBlad("Dokument " + TRIM(k_.numerDok) + " (" + TRIM(k_.nazwaSkr) + ") w walucie " +
                                  walutaDok_ + " nie ma kursu: zapłata pominięta w sumie zapłat");
        return false;
    }

    const KluczRozliczenia& k_;
    std::string walutaDok_;
    std::optional<Dziesietna> kursDok_;
};

// The złoty value of the current ZAPLATK row.
std::optional<Dziesietna> zaplataWZlotych(const KluczRozliczenia& k, Dziesietna kwota, const std::string& waluta,
                                          Dziesietna kurs)
{
    return PrzeliczanieZaplat(k).wZlotych(kwota, waluta, kurs);
}

// Every row of the query, the row made current; the query is closed when it matched.
template <typename... T> void dlaWierszy(const char* zapytanie, const std::function<void()>& f, const T&... w)
{
    if (!XQL(zapytanie, w...)) return;
    while (XQLNEXT())
        f();
    XQLCLOSE();
}

void dlaWierszyDokumentu(const char* zapytanie, const KluczRozliczenia& k, const std::function<void()>& f)
{
    dlaWierszy(
        zapytanie,
        [&] {
            if (rozliczany()) f();
        },
        k.rok, k.nazwaSkr, k.numerDok, k.data);
}

// The caller's work area is selected again on every way out.
struct ZachowajObszar {
    int wybrany = SELECT();
    ~ZachowajObszar() { DBSELECTAREA(wybrany); }
};

thread_local PamiecZaplat* tPamiecZaplat = nullptr;

// Whether two paths name the same table (a table kept on the server has no file to compare, and
// its name may be written in either case).
bool tenSamPlik(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const std::filesystem::path na = a.lexically_normal(), nb = b.lexically_normal();
    if (na.parent_path() == nb.parent_path() &&
        wielkieLitery(na.filename().string()) == wielkieLitery(nb.filename().string()))
        return true;
    std::error_code e;
    return std::filesystem::equivalent(a, b, e);
}

// A text as the query compares it: without its trailing blanks.
std::string_view bezSpacji(std::string_view t)
{
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// Whether the kept payments can answer for this text. An empty one, or one ending in another
// white character (cut from a server parameter, kept by a file comparison), is left to the
// query itself.
bool kluczDoPamieci(std::string_view t)
{
    t = bezSpacji(t);
    return !t.empty() && t.back() != '\t' && t.back() != '\r' && t.back() != '\n';
}

std::string kluczZaplaty(std::string_view nazwaSkr, std::string_view numerDok, const Data& dataDok)
{
    const std::string_view s = bezSpacji(nazwaSkr), n = bezSpacji(numerDok);
    std::string k;
    k.reserve(s.size() + n.size() + 16);
    k += std::to_string(s.size());
    k += ':';
    k += s;
    k += n;
    k += '|';
    k += std::to_string(dataDok.numerDnia());
    return k;
}

} // namespace

std::optional<Dziesietna> zaplataWZlotych(const KluczRozliczenia& k)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    return zaplataWZlotych(k, dziesietna("KWOTA"), tekst("WALUTA"), dziesietna("KURS"));
}

// ---- the payments of a schedule run ----

struct PamiecZaplat::Lata {
    struct Zaplata {
        Data data;
        Dziesietna kwota;
        std::string waluta;
        Dziesietna kurs;
    };
    using Rok = std::unordered_map<std::string, std::vector<Zaplata>>;
    std::unordered_map<int, Rok> lata;

    // The year's payments by document, in record order.
    const Rok& rok(int r);

    // The paid amount by the date, as the per-record query sums it; nothing when the key is
    // one the query must answer itself (an empty text or date compares otherwise on the server).
    std::optional<Dziesietna> zaplacono(const KluczRozliczenia& k, const Data& naDzien)
    {
        if (k.rok < 1 || k.rok > 9999 || k.data.pusta() || !kluczDoPamieci(k.nazwaSkr) || !kluczDoPamieci(k.numerDok))
            return std::nullopt;
        const Rok& r = rok(k.rok);
        std::int64_t wGroszach = 0;
        if (const auto it = r.find(kluczZaplaty(k.nazwaSkr, k.numerDok, k.data)); it != r.end()) {
            const ZachowajObszar obszar;
            for (const Zaplata& z : it->second) {
                if (z.data > naDzien) continue;
                if (const auto kwota = zaplataWZlotych(k, z.kwota, z.waluta, z.kurs))
                    wGroszach += naGrosze(kwota->liczba());
            }
        }
        return Dziesietna::zLiczby(zGroszy(wGroszach));
    }
};

PamiecZaplat::PamiecZaplat() : lata_(std::make_unique<Lata>()), poprzednia_(tPamiecZaplat)
{
    tPamiecZaplat = this;
}

PamiecZaplat::~PamiecZaplat()
{
    tPamiecZaplat = poprzednia_;
}

// ---- the current row ----

Dziesietna FunkcjeRozliczenia::wartoscRozrachunku(bool wWalucie)
{
    using magazyn::dziesietna;
    using magazyn::liczba;
    using magazyn::tekst;
    Dziesietna wartosc;
    Data data = Data::dzis();
    if (ma("WARTOSC_F")) {
        const bool wZlotych = !wWalucie && ma("WALUTA");
        if (podana("WARTOSC_R")) {
            // A stored settlement value is the document's own amount: in złoty it is converted
            // like every other amount of a foreign document.
            return wZlotych ? przelicz(dziesietna("WARTOSC_R")) : dziesietna("WARTOSC_R");
        }
        data = dataPola("DATA_DOK");
        const double rok = liczba("ROK"), miesiac = liczba("MIESIAC"), numer = liczba("NUMER");
        const std::string symbol = tekst("SYMBOL");
        const Dziesietna fundusz = FunkcjeMagazynu::funduszPromocji(rok, symbol, miesiac, numer);
        const Dziesietna wezel = FunkcjeMagazynu::wartoscZWezlaRozliczen(rok, symbol, miesiac, numer);
        const Dziesietna brutto = dziesietna("WARTOSC_F");
        if (wZlotych) {
            // Net and VAT each converted and rounded by itself, as the registers hold them; the
            // fund and the node count in złoty as they count in the currency.
            const Dziesietna netto = dziesietna("WARTOSC_D");
            wartosc = przelicz(netto) + przelicz(brutto - netto) - przelicz(fundusz) + przelicz(wezel);
        } else {
            wartosc = brutto - fundusz + wezel;
        }
        wartosc = wartosc + FunkcjeMagazynu::kaucja(rok, symbol, miesiac, numer);
    } else if (podana("WARTOSC_R")) {
        wartosc = dziesietna("WARTOSC_R");
        if (!wWalucie && ma("WALUTA")) wartosc = przelicz(wartosc);
        return doGroszy(wartosc);
    } else if (ma("KWOTA")) {
        wartosc = dziesietna("KWOTA");
        data = dataPola("DATA");
    } else {
        wartosc = dziesietna("BRUTTO");
        if (ma("DATA")) data = dataPola("DATA");
    }
    if (vatPoza(data, false)) {
        if (ma("WARTOSC_D")) {
            wartosc = dziesietna("WARTOSC_D");
            if (!wWalucie && ma("WALUTA")) wartosc = przelicz(wartosc);
        } else if (ma("NETTO22")) {
            wartosc = StawkiVAT::FieldTotalNetto();
        } else if (ma("KWOTA")) {
            wartosc = dziesietna("KWOTA") - StawkiVAT::FieldTotalVat();
        } else if (ma("BRUTTO") && ma("VAT")) {
            wartosc = dziesietna("BRUTTO") - dziesietna("VAT");
        }
    }
    return doGroszy(wartosc);
}

Dziesietna FunkcjeRozliczenia::vatRozrachunku(bool wWalucie)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    Dziesietna vat;
    Data data = Data::dzis();
    if (ma("WARTOSC_F")) {
        vat = dziesietna("WARTOSC_F") - dziesietna("WARTOSC_D");
        data = dataPola("DATA_DOK");
        if (ma("WALUTA") && !wWalucie && Waluta::obca(tekst("WALUTA"))) vat = przelicz(vat);
    } else {
        vat = StawkiVAT::FieldTotalVat();
        data = dataPola("DATA");
        if (wWalucie && Waluta::obca(tekst("WALUTA")))
            vat = Kursy::przeliczOdwrotnie(vat, dziesietna("KURS"), tekst("WALUTA"));
    }
    if (vatPoza(data, true)) return {};
    return doGroszy(vat);
}

Dziesietna FunkcjeRozliczenia::zaplacono(bool wWalucie, const Data& naDzien, int rok)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    if (naDzien.pusta()) {
        Dziesietna zaplacone = dziesietna("WARTOSC_Z");
        if (ma("WARTOSC_F") && doGroszy(zaplacone) == doGroszy(dziesietna("WARTOSC_F")))
            zaplacone = wartoscRozrachunku(wWalucie);
        else if (!wWalucie && ma("WALUTA") && ma("KURS") && !dziesietna("KURS").zero())
            zaplacone = przelicz(zaplacone);
        return doGroszy(zaplacone);
    }
    const KluczRozliczenia k{tekst("NAZWA_SKR"), tekst("NUMER_DOK"), dataPola("DATA"), rok};
    if (tPamiecZaplat)
        if (const auto z = tPamiecZaplat->lata_->zaplacono(k, naDzien)) return *z;
    const ZachowajObszar obszar;
    std::int64_t wGroszach = 0;
    dlaWierszy(
        zapytanieZaplat,
        [&] {
            if (dataPola("DATA") > naDzien) return;
            if (const auto kwota = zaplataWZlotych(k)) wGroszach += naGrosze(kwota->liczba());
        },
        k.rok, k.nazwaSkr, k.numerDok, k.data);
    return Dziesietna::zLiczby(zGroszy(wGroszach));
}

Dziesietna FunkcjeRozliczenia::doZaplaty()
{
    return wartoscRozrachunku() - zaplacono();
}

Dziesietna FunkcjeRozliczenia::doZaplatyWWalucie()
{
    return wartoscRozrachunkuWWalucie() - zaplaconoWWalucie();
}

// Both amounts are already whole grosze, so equal amounts compare equal.
bool FunkcjeRozliczenia::niedoplata(const Data& naDzien, int rok)
{
    const Dziesietna w = wartoscRozrachunku();
    const Dziesietna z = zaplacono(false, naDzien, rok);
    return doGroszy(z.bezwzgledna()) < doGroszy(w.bezwzgledna());
}

bool FunkcjeRozliczenia::nadplata(const Data& naDzien, int rok)
{
    const Dziesietna w = wartoscRozrachunku();
    const Dziesietna z = zaplacono(false, naDzien, rok);
    return doGroszy(z.bezwzgledna()) > doGroszy(w.bezwzgledna());
}

bool FunkcjeRozliczenia::rozliczony(const Data& naDzien, int rok)
{
    return doGroszy(wartoscRozrachunku()) == doGroszy(zaplacono(false, naDzien, rok));
}

std::string FunkcjeRozliczenia::PrzedstawicielHandlowy(const std::string& nazwaSkr)
{
    const ZachowajObszar obszar;
    if (!XQL("FROM KLIENT WHERE NAZWA_SKR={1}", nazwaSkr)) return "   ";
    std::string przedstawiciel = "   ";
    if (XQLNEXT()) przedstawiciel = biezacyObszar().pole("PRZED_HAND").jakoTekst();
    XQLCLOSE();
    return przedstawiciel;
}

// ---- an accounting document by its key ----

Dziesietna FunkcjeRozliczenia::doZaplatyDokument(const KluczRozliczenia& k)
{
    const ZachowajObszar obszar;
    Dziesietna suma;
    for (const char* z : {zapytanieWpisow, zapytanieDziennika})
        dlaWierszyDokumentu(z, k, [&] { suma = suma + doZaplaty(); });
    return doGroszy(suma);
}

namespace {

Dziesietna sumaWierszy(const KluczRozliczenia& k, bool tylkoZaksiegowane, bool wWalucie,
                       std::optional<std::string>* waluta)
{
    using magazyn::tekst;
    const ZachowajObszar obszar;
    Dziesietna suma;
    for (const char* z : {zapytanieWpisow, zapytanieDziennika}) {
        if (tylkoZaksiegowane && z == zapytanieWpisow) continue;
        dlaWierszyDokumentu(z, k, [&] {
            suma = suma + FunkcjeRozliczenia::wartoscRozrachunku(wWalucie);
            if (waluta) *waluta = tekst("WALUTA");
        });
    }
    return doGroszy(suma);
}

} // namespace

Dziesietna FunkcjeRozliczenia::wartoscRozrachunkuDokumentu(const KluczRozliczenia& k,
                                                           std::optional<std::string>* waluta)
{
    return sumaWierszy(k, false, false, waluta);
}

Dziesietna FunkcjeRozliczenia::wartoscRozrachunkuDokumentuWWalucie(const KluczRozliczenia& k)
{
    return sumaWierszy(k, false, true, nullptr);
}

Dziesietna FunkcjeRozliczenia::wartoscRozrachunkuDokumentuTylkoZaksiegowana(const KluczRozliczenia& k,
                                                                            std::optional<std::string>* waluta)
{
    return sumaWierszy(k, true, false, waluta);
}

Dziesietna FunkcjeRozliczenia::wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie(const KluczRozliczenia& k)
{
    return sumaWierszy(k, true, true, nullptr);
}

std::pair<Dziesietna, Dziesietna> FunkcjeRozliczenia::wartoscNettoBruttoDokumentuWWalucie(const KluczRozliczenia& k)
{
    const ZachowajObszar obszar;
    Dziesietna netto, brutto;
    for (const char* z : {zapytanieWpisow, zapytanieDziennika})
        dlaWierszyDokumentu(z, k, [&] {
            const Dziesietna wartosc = wartoscRozrachunkuWWalucie();
            brutto = brutto + wartosc;
            netto = netto + (wartosc - vatRozrachunku(true));
        });
    return {netto, brutto};
}

Dziesietna FunkcjeRozliczenia::zaplaconoZaDokument(const KluczRozliczenia& k)
{
    const ZachowajObszar obszar;
    std::int64_t wGroszach = 0;
    dlaWierszy(
        zapytanieZaplat,
        [&] {
            if (const auto kwota = zaplataWZlotych(k)) wGroszach += naGrosze(kwota->liczba());
        },
        k.rok, k.nazwaSkr, k.numerDok, k.data);
    return Dziesietna::zLiczby(zGroszy(wGroszach));
}

Dziesietna FunkcjeRozliczenia::zaplaconoZaDokumentWWalucie(const KluczRozliczenia& k)
{
    using magazyn::liczba;
    const ZachowajObszar obszar;
    std::int64_t wGroszach = 0;
    dlaWierszy(
        zapytanieZaplat, [&] { wGroszach += naGrosze(liczba("KWOTA")); }, k.rok, k.nazwaSkr, k.numerDok, k.data);
    return Dziesietna::zLiczby(zGroszy(wGroszach));
}

std::string FunkcjeRozliczenia::walutaDokumentu(const KluczRozliczenia& k)
{
    using magazyn::tekst;
    const ZachowajObszar obszar;
    std::optional<std::string> waluta;
    dlaWierszyDokumentu(zapytanieDziennika, k, [&] { waluta = tekst("WALUTA"); });
    if (!waluta) dlaWierszyDokumentu(zapytanieWpisow, k, [&] { waluta = tekst("WALUTA"); });
    return waluta.value_or("");
}

int FunkcjeRozliczenia::typRozliczeniaDokumentu(const KluczRozliczenia& k)
{
    using magazyn::liczba;
    const ZachowajObszar obszar;
    int typ = 0;
    for (const char* z : {zapytanieWpisow, zapytanieDziennika})
        dlaWierszyDokumentu(z, k, [&] { typ = static_cast<int>(liczba("ROZL_TYP")); });
    return typ;
}

Dziesietna FunkcjeRozliczenia::wartoscRozrachunkuDokumentuMagazynowego(int rok, const std::string& symbol,
                                                                       double miesiac, double numer)
{
    const ZachowajObszar obszar;
    if (!XQL(zapytanieNaglowka, rok, symbol, miesiac, numer)) return {};
    Dziesietna wartosc;
    if (XQLNEXT()) wartosc = wartoscRozrachunkuWWalucie();
    XQLCLOSE();
    return wartosc;
}

std::string FunkcjeRozliczenia::walutaKonta(const std::string& konto)
{
    using magazyn::tekst;
    if (!XQL("FROM KONTAB WHERE KONTO={1}", konto)) return "";
    std::string waluta;
    if (XQLNEXT()) waluta = tekst("WALUTA");
    XQLCLOSE();
    return waluta;
}

// ---- correction chains ----

namespace {

Dziesietna poprzednieFaktury(int rok, const std::string& symbol, double miesiac, double numer,
                             const std::function<Dziesietna()>& wartosc, bool slad)
{
    using magazyn::liczba;
    using magazyn::tekst;
    const bool sledz = slad && Diagnostyka::wlaczona();
    if (sledz) Diagnostyka::trace("wartoscRozrachunkuZPoprzednichFaktur");
    Dziesietna suma;
    if (!XQL(zapytanieNaglowka, rok, symbol, miesiac, numer)) return suma;
    if (!XQLNEXT()) {
        XQLCLOSE();
        return suma;
    }
    const double kRok = liczba("KROK"), kMiesiac = liczba("KMIESIAC"), kNumer = liczba("KNUMER");
    const std::string kSymbol = tekst("KSYMBOL");
    const Data dataFaktury = dataPola("DATA_FAKT");
    XQLCLOSE();

    if (XQL(zapytanieNaglowka, kRok, kSymbol, kMiesiac, kNumer)) {
        if (XQLNEXT()) {
            suma = suma + wartosc();
            if (sledz) {
                Diagnostyka::trace("Dokument korygowany");
                Diagnostyka::trace(suma.liczba());
            }
        }
        XQLCLOSE();
    }
    bool znaleziony = false;
    for (int r : DaneRoczne::dostepneLataOdRoku(static_cast<int>(kRok))) {
        if (!XQL(zapytanieKorekt, r, kRok, kSymbol, kMiesiac, kNumer)) continue;
        while (XQLNEXT()) {
            if (liczba("ROK") == rok && tekst("SYMBOL") == symbol && liczba("MIESIAC") == miesiac &&
                liczba("NUMER") == numer) {
                znaleziony = true;
                break;
            }
            if (dataPola("DATA_FAKT") <= dataFaktury) suma = suma + wartosc();
        }
        XQLCLOSE();
        if (znaleziony) break;
    }
    if (sledz) Diagnostyka::trace(suma.liczba());
    return suma;
}

} // namespace

Dziesietna FunkcjeRozliczenia::wartoscRozrachunkuZPoprzednichFaktur(int rok, const std::string& symbol, double miesiac,
                                                                    double numer)
{
    return poprzednieFaktury(
        rok, symbol, miesiac, numer, [] { return wartoscRozrachunkuWWalucie(); }, true);
}

Dziesietna FunkcjeRozliczenia::zaplaconoZPoprzednichFaktur(int rok, const std::string& symbol, double miesiac,
                                                           double numer)
{
    return poprzednieFaktury(
        rok, symbol, miesiac, numer, [] { return zaplaconoWWalucie(); }, false);
}

// ---- payments ----

namespace {

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

} // namespace

void FunkcjeRozliczenia::wprowadzZaplateDoDokumentu(std::optional<int> rokArg)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    const ZachowajObszar obszar;
    const int rok = rokArg.value_or(rokKsiegowy());
    const Dziesietna kwotaZaplaty = doGroszy(dziesietna("WARTOSC_Z"));
    const Data data = dataPola("DATA");
    const std::string forma = tekst("FORMA_P");
    const std::string nazwa = tekst("NAZWA_SKR");
    const std::string numer = tekst("NUMER_DOK");
    const std::string waluta = tekst("WALUTA");
    const Data dataZaplaty = ustalDateZaplatyWedlugDokumentu();
    if (kwotaZaplaty.zero()) return;
    // The year's table: its file, or the server's rows of that year.
    if (OTWORZZBIOR(sciezkaTabeli("ZAPLATK", rok).string()) <= 0) return;
    if (RECAPPEND()) {
        ObszarRoboczy& o = biezacyObszar();
        if (o.maPole("ROK")) o.ustawPole("ROK", rok);
        o.ustawPole("NAZWA_SKR", nazwa);
        o.ustawPole("NUMER_DOK", numer);
        o.ustawPole("DATA_DOK", data);
        o.ustawPole("DATA", dataZaplaty);
        o.ustawPole("KWOTA", kwotaZaplaty.liczba());
        o.ustawPole("WALUTA", waluta);
        o.ustawPole("FORMA_P", forma);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

namespace {

// Whether the document has settlement rows besides the current one of `biezacy`.
bool inneWierszeDokumentu(const KluczRozliczenia& k, const ObszarRoboczy& biezacy)
{
    const ZachowajObszar obszar;
    bool sa = false;
    for (const char* z : {zapytanieDziennika, zapytanieWpisow})
        dlaWierszyDokumentu(z, k, [&] {
            const ObszarRoboczy& w = biezacyObszar();
            sa = sa || w.numerRekordu() != biezacy.numerRekordu() ||
                 !tenSamPlik(w.tabela().sciezka(), biezacy.tabela().sciezka());
        });
    return sa;
}

} // namespace

namespace {

// A payment of the document as read under its lock.
struct ZaplataDokumentu {
    std::uint32_t rekord = 0;
    Dziesietna kwota;
    std::string waluta;
    Dziesietna kurs;
    Data data;
};

// Whether the current ZAPLATK row still pays the document (its year too, where it has one).
bool zaplataDokumentu(const ObszarRoboczy& o, const KluczRozliczenia& k)
{
    if (o.eof() || o.usuniety()) return false;
    if (o.maPole("ROK") && o.pole("ROK").jakoLiczba() != k.rok) return false;
    const Wartosc data = o.pole("DATA_DOK");
    return kluczZaplaty(o.pole("NAZWA_SKR").jakoTekst(), o.pole("NUMER_DOK").jakoTekst(),
                        data.jestData() ? data.data() : Data()) == kluczZaplaty(k.nazwaSkr, k.numerDok, k.data);
}

std::int64_t groszeKwoty(const ObszarRoboczy& o)
{
    return naGrosze(o.pole("KWOTA").jakoLiczba());
}

} // namespace

// Złoty held exactly as a whole number of parts: a million parts of a millionth of a złoty
// (`skala` for each millionth) for every unit of the currency's multiplier, so that an amount in
// that currency times its rate (both in millionths) over the multiplier is whole in them.
class ZloteDokladne {
public:
    explicit ZloteDokladne(Dziesietna przelicznik)
        : skala_(przelicznik.milionowe() > 0 ? przelicznik.milionowe() : Dziesietna::kSkala)
    {
    }
    __int128 zlote(Dziesietna zl) const { return static_cast<__int128>(zl.milionowe()) * skala_; }
    // kwota in the currency at kurs: kwota x kurs / multiplier złoty
    __int128 wWalucie(Dziesietna kwota, Dziesietna kurs) const
    {
        return static_cast<__int128>(kwota.milionowe()) * kurs.milionowe();
    }
    // the złoty back in the currency at kurs, rounded once to the cent
    Dziesietna wWalucieZ(__int128 czesci, Dziesietna kurs) const
    {
        return Dziesietna::zUlamka(czesci, static_cast<__int128>(kurs.milionowe()) * Dziesietna::kSkala, 2);
    }
    Dziesietna groszami(__int128 czesci) const { return Dziesietna::zUlamka(czesci, mianownik(), 2); }
    Dziesietna wZlotych(__int128 czesci) const
    {
        return Dziesietna::zUlamka(czesci, mianownik(), Dziesietna::kMiejsca);
    }

private:
    __int128 mianownik() const { return static_cast<__int128>(skala_) * Dziesietna::kSkala; }
    std::int64_t skala_;
};

// One change the deletion makes to a payment row: deleted, or its amount written (in the
// document's currency, with no rate of its own, when `waluta` is given); `przed` is the amount
// the row held under its lock when planned. Amounts in grosze.
struct UsuwanieZaplat::Zmiana {
    std::uint32_t rekord = 0;
    std::int64_t przed = 0;
    bool usun = true;
    std::int64_t kwota = 0;
    std::optional<std::string> waluta;

    std::string opis() const
    {
        std::string t = std::to_string(rekord) + ";" + std::to_string(przed) + ";";
        if (usun) return t + "U";
        t += "Z;" + std::to_string(kwota);
        if (waluta) t += ";" + naHex(*waluta);
        return t;
    }

    static std::optional<Zmiana> zOpisu(const std::string& linia)
    {
        std::vector<std::string_view> czesci;
        std::string_view l(linia);
        for (std::size_t od = 0;;) {
            const std::size_t sr = l.find(';', od);
            czesci.push_back(l.substr(od, sr == std::string_view::npos ? std::string_view::npos : sr - od));
            if (sr == std::string_view::npos) break;
            od = sr + 1;
        }
        if (czesci.size() < 3) return std::nullopt;
        const auto rekord = liczbaCalkowita(czesci[0]), przed = liczbaCalkowita(czesci[1]);
        if (!rekord || *rekord <= 0 || *rekord > 0xffffffffLL || !przed) return std::nullopt;
        Zmiana z;
        z.rekord = static_cast<std::uint32_t>(*rekord);
        z.przed = *przed;
        if (czesci[2] == "U" && czesci.size() == 3) return z;
        if (czesci[2] != "Z" || czesci.size() < 4 || czesci.size() > 5) return std::nullopt;
        const auto kwota = liczbaCalkowita(czesci[3]);
        if (!kwota) return std::nullopt;
        z.usun = false;
        z.kwota = *kwota;
        if (czesci.size() == 5) {
            z.waluta = zHex(czesci[4]);
            if (!z.waluta) return std::nullopt;
        }
        return z;
    }

    // Writes the change to the current row, which the caller holds.
    void zapisz(ObszarRoboczy& o) const
    {
        if (usun) {
            o.usun();
        } else {
            o.ustawPole("KWOTA", zGroszy(kwota));
            if (waluta) {
                o.ustawPole("WALUTA", *waluta);
                // in złoty at the document's rate, as a payment in its currency without a rate of its own
                if (o.maPole("KURS")) o.ustawPole("KURS", 0.0);
            }
        }
        o.zapisz();
    }

    // Whether the current row shows the change made.
    bool zrobiona(const ObszarRoboczy& o) const
    {
        if (usun) return false;
        return groszeKwoty(o) == kwota && (!waluta || Waluta::taSama(o.pole("WALUTA").jakoTekst(), *waluta));
    }
};

struct UsuwanieZaplat::Stan {
    KluczRozliczenia k;
    Dziesietna zaplacono;
    Dziesietna kursWiersza;
    bool usuwany = false;
    bool wszystkie = false;
    int obszar = 0;
    std::vector<Zmiana> zmiany;
    Dziesietna zostalo;

    ~Stan() { zamknij(); }
    void zamknij()
    {
        if (obszar <= 0) return;
        if (ObszarRoboczy* o = PULAZBIOROW().obszar(obszar)) o->odblokujRekordy();
        PULAZBIOROW().zamknij(obszar);
        obszar = 0;
    }
};

UsuwanieZaplat::UsuwanieZaplat(int rok, bool usuwany) : s_(std::make_unique<Stan>())
{
    ObszarRoboczy& o = biezacyObszar();
    s_->k = {o.pole("NAZWA_SKR").jakoTekst(), o.pole("NUMER_DOK").jakoTekst(), o.pole("DATA").data(), rok};
    s_->zaplacono = doGroszy(Dziesietna::zLiczby(o.pole("WARTOSC_Z").jakoLiczba()));
    s_->kursWiersza = Dziesietna::zLiczby(o.maPole("KURS") ? o.pole("KURS").jakoLiczba() : 0.0);
    s_->usuwany = usuwany;
    s_->wszystkie = usuwany && !inneWierszeDokumentu(s_->k, o);
}

UsuwanieZaplat::~UsuwanieZaplat() = default;

const KluczRozliczenia& UsuwanieZaplat::klucz() const
{
    return s_->k;
}

Dziesietna UsuwanieZaplat::zostalo() const
{
    return s_->zostalo;
}

bool UsuwanieZaplat::przygotuj()
{
    const ZachowajObszar obszar;
    const KluczRozliczenia& k = s_->k;
    s_->zmiany.clear();
    s_->zostalo = s_->wszystkie ? Dziesietna() : s_->zaplacono;
    if (!s_->wszystkie && s_->zaplacono.zero()) return true;
    const auto wyszukaj = [&] {
        std::vector<std::uint32_t> numery;
        dlaWierszy(
            zapytanieZaplat, [&] { numery.push_back(biezacyObszar().numerRekordu()); }, k.rok, k.nazwaSkr, k.numerDok,
            k.data);
        if (poWyszukaniuZaplat) poWyszukaniuZaplat();
        return numery;
    };
    std::vector<std::uint32_t> numery = wyszukaj();
    if (numery.empty()) return true;
    s_->zamknij();
    s_->obszar = PULAZBIOROW().otworz(sciezkaTabeli("ZAPLATK", k.rok));
    if (s_->obszar <= 0) {
        s_->obszar = 0;
        return false;
    }
    ObszarRoboczy& o = *PULAZBIOROW().obszar(s_->obszar);
    // Every payment of the document locked first, then read again under its lock: the plan
    // comes from what no one else can change before it is written. The search is made again
    // under the locks until it finds none not locked yet (one entered meanwhile goes too).
    std::set<std::uint32_t> trzymane;
    for (;;) {
        std::vector<std::uint32_t> nowe;
        for (std::uint32_t n : numery)
            if (!trzymane.count(n)) nowe.push_back(n);
        if (nowe.empty()) break;
        const std::vector<std::uint32_t> wziete = o.tabela().zablokujRekordy(nowe, &o);
        if (wziete.size() != nowe.size()) {
            s_->zamknij();
            return false;
        }
        trzymane.insert(nowe.begin(), nowe.end());
        numery = wyszukaj();
    }
    std::vector<ZaplataDokumentu> zaplaty;
    for (std::uint32_t n : numery) {
        o.idzDo(n);
        if (!zaplataDokumentu(o, k)) continue;
        const Wartosc data = o.pole("DATA");
        zaplaty.push_back({n, Dziesietna::zLiczby(o.pole("KWOTA").jakoLiczba()), o.pole("WALUTA").jakoTekst(),
                           Dziesietna::zLiczby(o.maPole("KURS") ? o.pole("KURS").jakoLiczba() : 0.0),
                           data.jestData() ? data.data() : Data()});
    }
    const auto usun = [&](const ZaplataDokumentu& z) {
        Zmiana zmiana;
        zmiana.rekord = z.rekord;
        zmiana.przed = naGrosze(z.kwota.liczba());
        s_->zmiany.push_back(zmiana);
    };
    if (s_->wszystkie) {
        // The caller deletes the document's last row: its payments go with it, even when its
        // paid amount is behind them (a payment entered while the row was held elsewhere), and
        // an empty one too, which would otherwise outlive its document.
        for (const ZaplataDokumentu& z : zaplaty)
            usun(z);
        return true;
    }
    std::vector<Zaplata> wartosci;
    for (const ZaplataDokumentu& z : zaplaty)
        wartosci.push_back({z.kwota, z.waluta, z.kurs, z.data});
    for (const ZmianaZaplaty& z : zmianyZaplat(k, FunkcjeRozliczenia::walutaDokumentu(k), s_->zostalo, s_->kursWiersza,
                                               wartosci, &s_->zostalo)) {
        Zmiana zmiana;
        zmiana.rekord = zaplaty[z.zaplata].rekord;
        zmiana.przed = naGrosze(zaplaty[z.zaplata].kwota.liczba());
        zmiana.usun = z.usun;
        zmiana.kwota = z.kwota;
        zmiana.waluta = z.waluta;
        s_->zmiany.push_back(zmiana);
    }
    return true;
}

std::vector<UsuwanieZaplat::ZmianaZaplaty>
UsuwanieZaplat::zmianyZaplat(const KluczRozliczenia& k, const std::string& walutaDok, Dziesietna zaplaconoWiersza,
                             Dziesietna kursWiersza_, const std::vector<Zaplata>& zaplaty, Dziesietna* zostaloOut)
{
    // Up to the paid amount, taken in złoty: the payment of the whole amount dated on the
    // document date, then one payment a pass (one the same way and no larger than what is left
    // goes whole; else the first larger one the same way is reduced; one the other way goes
    // whole only when none the same way is left) for as long as any is left. Magnitudes are
    // compared, so a correction's refunds (negative) go as its payments do.
    // A foreign document's row gives up its paid amount at its rate (the document's when it
    // has none), converted once and kept exact; a payment in the document's currency counts at
    // that same rate (euro against euro stays exact), any other as its złoty. The payments are
    // met in an order of what they hold (date, złoty, currency, amount, rate), never of their
    // records, so which payments go and what each keeps does not depend on the order they were
    // written in.
    PrzeliczanieZaplat przeliczanie(k, walutaDok);
    const bool obca = Waluta::obca(walutaDok);
    const std::optional<Dziesietna> kursWiersza =
        obca ? przeliczanie.kursDoZlotych(kursWiersza_) : std::optional<Dziesietna>(Dziesietna());
    std::vector<ZmianaZaplaty> zmiany;
    Dziesietna zostaloTu = zaplaconoWiersza;
    Dziesietna& zostalo_ = zostaloOut ? *zostaloOut : zostaloTu;
    zostalo_ = zaplaconoWiersza;
    if (!kursWiersza) return zmiany; // logged: nothing can be matched in złoty
    // The złoty are kept exactly until a payment is changed: a foreign amount at a rate of four
    // places per 100 or 10,000 units has more places than a decimal holds, and rounding it on
    // the way would round the payment's amount twice (1182.26 HUF at 1.2345 are 14.5949997 zł,
    // not 14.595000, which a grosz's rounding would make 14.60).
    const ZloteDokladne zl(obca ? Waluta::przelicznik(walutaDok) : Dziesietna(1));
    const auto jakDokument = [&](const std::string& waluta) { return obca && Waluta::taSama(waluta, walutaDok); };
    std::vector<std::optional<__int128>> wartosci;
    for (const Zaplata& z : zaplaty) {
        if (doGroszy(z.kwota).zero()) {
            wartosci.emplace_back();
        } else if (jakDokument(z.waluta)) {
            wartosci.push_back(zl.wWalucie(doGroszy(z.kwota), *kursWiersza));
        } else {
            const auto zlote = przeliczanie.wZlotych(z.kwota, z.waluta, z.kurs);
            wartosci.push_back(zlote ? std::optional(zl.zlote(*zlote)) : std::nullopt);
        }
    }
    std::vector<std::size_t> kolejnosc(zaplaty.size());
    for (std::size_t i = 0; i < kolejnosc.size(); ++i)
        kolejnosc[i] = i;
    const auto tresc = [&](std::size_t i) {
        const Zaplata& z = zaplaty[i];
        return std::tuple(z.data.numerDnia(), wartosci[i].value_or(0), wielkieLitery(std::string(ALLTRIM(z.waluta))),
                          z.kwota, z.kurs);
    };
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&](std::size_t a, std::size_t b) { return tresc(a) < tresc(b); });
    std::vector<bool> uzyta(zaplaty.size(), false);
    __int128 zostalo = obca ? zl.wWalucie(zaplaconoWiersza, *kursWiersza) : zl.zlote(zaplaconoWiersza);
    const auto pierwsza = [&](const auto& test) -> std::optional<std::size_t> {
        for (std::size_t i : kolejnosc)
            if (!uzyta[i] && wartosci[i] && test(i)) return i;
        return std::nullopt;
    };
    const auto modul = [](__int128 x) { return x < 0 ? -x : x; };
    const auto wezCala = [&](std::size_t i) {
        uzyta[i] = true;
        zmiany.push_back({i, true, 0, std::nullopt});
        zostalo -= *wartosci[i];
    };
    if (const auto i = pierwsza([&](std::size_t j) { return *wartosci[j] == zostalo && zaplaty[j].data == k.data; }))
        wezCala(*i);
    // Less than a grosz left (a foreign row's paid amount converted exactly) is no amount.
    while (!zl.groszami(zostalo).zero()) {
        const auto tenSamZnak = [&](std::size_t j) { return (*wartosci[j] < 0) == (zostalo < 0); };
        if (const auto i =
                pierwsza([&](std::size_t j) { return tenSamZnak(j) && modul(*wartosci[j]) <= modul(zostalo); })) {
            wezCala(*i);
            continue;
        }
        const auto i = pierwsza(tenSamZnak);
        if (!i) {
            // Only what goes the other way is left (a refund): it goes whole.
            const auto j = pierwsza([](std::size_t) { return true; });
            if (!j) break;
            wezCala(*j);
            continue;
        }
        // The payment loses the złoty left, converted once into its own currency, and keeps
        // the rest of its own amount (430.01 zł less 70 euro at 4.30 keeps 129.01 zł, in
        // whichever order its parts are met); a payment in a third currency whose rest does
        // not come to the złoty left keeps those złoty instead (100 euro at 4.20 less 300.00
        // zł would keep 28.57 euro, 119.99 of the 120.00 zł left). One reduced to nothing goes.
        const Zaplata& z = zaplaty[*i];
        const bool wWalucieDokumentu = jakDokument(z.waluta);
        const auto zabrane = wWalucieDokumentu ? std::optional(zl.wWalucieZ(zostalo, *kursWiersza))
                                               : przeliczanie.zZlotych(zl.groszami(zostalo), z.waluta, z.kurs);
        if (!zabrane || zabrane->zero()) break; // less than the payment's currency can show
        const Dziesietna kwota = doGroszy(z.kwota) - *zabrane;
        const Dziesietna reszta = zl.groszami(*wartosci[*i] - zostalo);
        ZmianaZaplaty zmiana{*i, false, 0, std::nullopt};
        if (wWalucieDokumentu || Waluta::krajowa(z.waluta) ||
            przeliczanie.wZlotych(kwota, z.waluta, z.kurs) == reszta) {
            zmiana.kwota = naGrosze(kwota.liczba());
        } else {
            zmiana.kwota = naGrosze(reszta.liczba());
            zmiana.waluta = obca ? std::string("PLN") : walutaDok;
        }
        if (zmiana.kwota == 0) zmiana = {*i, true, 0, std::nullopt};
        zmiany.push_back(zmiana);
        uzyta[*i] = true;
        zostalo = 0;
    }
    zostalo_ = zl.wZlotych(zostalo);
    return zmiany;
}

bool UsuwanieZaplat::wykonaj(const std::function<void()>& poZmianie)
{
    if (s_->zmiany.empty()) return true;
    const ZachowajObszar obszar;
    ObszarRoboczy* o = s_->obszar > 0 ? PULAZBIOROW().obszar(s_->obszar) : nullptr;
    if (!o) return false;
    for (const Zmiana& z : s_->zmiany) {
        o->idzDo(z.rekord);
        if (!o->maBlokadeRekordu() || !zaplataDokumentu(*o, s_->k)) return false;
        z.zapisz(*o);
        if (poZmianie) poZmianie();
    }
    s_->zamknij();
    return true;
}

std::vector<std::string> UsuwanieZaplat::opis() const
{
    std::vector<std::string> w;
    for (const Zmiana& z : s_->zmiany)
        w.push_back(z.opis());
    return w;
}

std::optional<int> UsuwanieZaplat::zrobione(const KluczRozliczenia& k, const std::vector<std::string>& opis)
{
    const ZachowajObszar obszar;
    std::vector<Zmiana> zmiany;
    for (const std::string& l : opis)
        if (const auto z = Zmiana::zOpisu(l)) zmiany.push_back(*z);
    if (zmiany.empty()) return 0;
    Stan s; // closes the area on every way out
    s.obszar = PULAZBIOROW().otworz(sciezkaTabeli("ZAPLATK", k.rok));
    if (s.obszar <= 0) {
        s.obszar = 0;
        return std::nullopt;
    }
    ObszarRoboczy& o = *PULAZBIOROW().obszar(s.obszar);
    int wynik = 0;
    for (const Zmiana& z : zmiany) {
        o.idzDo(z.rekord);
        const bool nieMa = o.eof() || o.usuniety();
        if (z.usun ? nieMa : !nieMa && zaplataDokumentu(o, k) && z.zrobiona(o)) ++wynik;
    }
    return wynik;
}

UsuwanieZaplat::Dokonczenie UsuwanieZaplat::dokoncz(const KluczRozliczenia& k, const std::vector<std::string>& opis,
                                                    const std::function<void()>& poZmianie)
{
    const ZachowajObszar obszar;
    Dokonczenie wynik;
    std::vector<Zmiana> zmiany;
    for (const std::string& l : opis) {
        if (const auto z = Zmiana::zOpisu(l))
            zmiany.push_back(*z);
        else
            ++wynik.pominiete;
    }
    if (zmiany.empty()) return wynik;
    Stan s; // closes the area on every way out
    s.obszar = PULAZBIOROW().otworz(sciezkaTabeli("ZAPLATK", k.rok));
    if (s.obszar <= 0) {
        s.obszar = 0;
        wynik.zajete = true;
        return wynik;
    }
    ObszarRoboczy& o = *PULAZBIOROW().obszar(s.obszar);
    // Only a row that is still the document's payment with the amount planned is changed; one
    // deleted (or already written) was done before the interruption.
    const auto doZrobienia = [&](const Zmiana& z) {
        o.idzDo(z.rekord);
        if (o.eof() || o.usuniety()) return false;
        return zaplataDokumentu(o, k) && !z.zrobiona(o) && groszeKwoty(o) == z.przed;
    };
    std::vector<std::uint32_t> numery;
    for (const Zmiana& z : zmiany)
        if (doZrobienia(z)) numery.push_back(z.rekord);
    if (numery.empty()) {
        for (const Zmiana& z : zmiany) {
            o.idzDo(z.rekord);
            if (!o.eof() && !o.usuniety() && !(zaplataDokumentu(o, k) && z.zrobiona(o))) ++wynik.pominiete;
        }
        return wynik;
    }
    if (o.tabela().zablokujRekordy(numery, &o).size() != numery.size()) {
        o.odblokujRekordy();
        wynik.zajete = true;
        return wynik;
    }
    // read again under the locks
    for (const Zmiana& z : zmiany) {
        if (std::find(numery.begin(), numery.end(), z.rekord) == numery.end()) {
            o.idzDo(z.rekord);
            if (!o.eof() && !o.usuniety() && !(zaplataDokumentu(o, k) && z.zrobiona(o))) ++wynik.pominiete;
            continue;
        }
        if (!doZrobienia(z)) {
            ++wynik.pominiete;
            continue;
        }
        z.zapisz(o);
        ++wynik.zmienione;
        if (poZmianie) poZmianie();
    }
    o.odblokujRekordy();
    return wynik;
}

bool FunkcjeRozliczenia::usunZaplateDoDokumentu(std::optional<int> rokArg, bool usuwany)
{
    const int wybrany = SELECT();
    const int rok = rokArg.value_or(rokKsiegowy());
    UsuwanieZaplat usuwanie(rok, usuwany);
    const KluczRozliczenia k = usuwanie.klucz();
    const bool zrobione = usuwanie.przygotuj() && usuwanie.wykonaj();
    if (zrobione && !usuwanie.zostalo().zero() && Diagnostyka::wlaczona())
        Diagnostyka::trace("Nie można usunąć zapłat za dokument pozostało " + STRTRIM(usuwanie.zostalo().liczba()));
    aktualizujZaplacono(k.nazwaSkr, k.numerDok, k.data, rok);
    DBSELECTAREA(wybrany);
    if (!zrobione) {
        NIEPOWODZENIE(zaplatyZajete(k.numerDok));
        return false;
    }
    return true;
}

std::string FunkcjeRozliczenia::zaplatyZajete(const std::string& numer)
{
    return "Zapłaty za dokument " + ALLTRIM(numer) +
           " nie zostały usunięte: są używane przez innego użytkownika. Spróbuj ponownie później.";
}

namespace {

// A year's table open in a work area of its own, closed on every way out; none (0) when the
// year has no such file.
class TabelaRoku {
public:
    TabelaRoku(const char* tabela, int rok) : nazwa(tabela)
    {
        const std::filesystem::path plik = sciezkaTabeli(tabela, rok);
        if (!XDLISSQLTABLE(tabela) && !std::filesystem::exists(plik)) return;
        // A table that cannot be opened breaks the run off, its reason told.
        obszar = PULAZBIOROW().otworz(plik);
        if (obszar <= 0)
            throw BladWykonania("Nie można otworzyć tabeli " + std::string(tabela) + " roku " + std::to_string(rok));
    }
    ~TabelaRoku()
    {
        if (obszar <= 0) return;
        DBSELECTAREA(obszar);
        ZAMKNIJZBIOR();
    }
    TabelaRoku(const TabelaRoku&) = delete;
    TabelaRoku& operator=(const TabelaRoku&) = delete;

    ObszarRoboczy& o() const { return *PULAZBIOROW().obszar(obszar); }

    const char* nazwa;
    int obszar = 0;
};

} // namespace

// The year's payments: the rows "FROM ZAPLATK WHERE ROK={1}" gives, read by one walk of the
// year's table in record order that names the columns it reads (on the server a page of those
// columns is a fraction of the rows); a document's payments are summed, so their order is free.
const PamiecZaplat::Lata::Rok& PamiecZaplat::Lata::rok(int r)
{
    if (const auto it = lata.find(r); it != lata.end()) return it->second;
    Rok& zaplaty = lata[r];
    const ZachowajObszar obszar;
    const TabelaRoku zaplatk("ZAPLATK", r);
    if (zaplatk.obszar <= 0) return zaplaty;
    ObszarRoboczy& o = zaplatk.o();
    const int pRok = o.pozycjaPola("ROK"), pNazwa = o.pozycjaPola("NAZWA_SKR"), pNumer = o.pozycjaPola("NUMER_DOK"),
              pDataDok = o.pozycjaPola("DATA_DOK"), pData = o.pozycjaPola("DATA"), pKwota = o.pozycjaPola("KWOTA"),
              pWaluta = o.pozycjaPola("WALUTA"), pKurs = o.pozycjaPola("KURS");
    std::vector<int> kolumny;
    for (int p : {pRok, pNazwa, pNumer, pDataDok, pData, pKwota, pWaluta, pKurs})
        if (p >= 0) kolumny.push_back(p);
    // A column the table lacks reads as the row's empty value, as a read by name gives it.
    const auto tekst = [&](int p) { return p >= 0 ? o.pole(p).jakoTekst() : std::string(); };
    const auto data = [&](int p) {
        if (p < 0) return Data();
        const Wartosc w = o.pole(p);
        return w.jestData() ? w.data() : Data();
    };
    const auto kwota = [&](int p) { return Dziesietna::zLiczby(p >= 0 ? o.pole(p).jakoLiczba() : 0.0); };
    if (numerPorzadku(o) != 0) ustawPorzadekObszaru(o, 0);
    o.ustawKolumnyPrzejscia(kolumny); // the area is closed with its table below
    DBSELECTAREA(zaplatk.obszar);
    for (o.naPoczatek(); !o.eof(); o.pomin(1)) {
        if (pRok >= 0 && o.pole(pRok).jakoLiczba() != r) continue;
        zaplaty[kluczZaplaty(tekst(pNazwa), tekst(pNumer), data(pDataDok))].push_back(
            {data(pData), kwota(pKwota), tekst(pWaluta), kwota(pKurs)});
    }
    return zaplaty;
}

namespace {

// A settlement row of a year's DZIENNIK or WPISY as the recomputation reads it.
struct WierszRoku {
    std::uint32_t rekord = 0;
    Dziesietna wartosc;   // the settlement value in the document's currency
    Dziesietna zaplacono; // WARTOSC_Z as it stands
    Dziesietna nowa;      // as the payments give it
};

// One document of the year: its settlement rows of DZIENNIK (0) and WPISY (1) in record
// order, the currency of the last such row of each and the rate of the first row of each
// (asked for when a payment needs it, when not known).
struct DokumentRoku {
    KluczRozliczenia k;
    std::vector<WierszRoku> wiersze[2];
    std::optional<std::string> waluta[2];
    std::optional<Dziesietna> kurs[2];

    bool zmieniony() const
    {
        for (const auto& w : wiersze)
            for (const WierszRoku& r : w)
                if (doGroszy(r.nowa) != r.zaplacono) return true;
        return false;
    }
};

using ZaplatyRoku = PamiecZaplat::Lata::Rok;

// The payments summed in the document's currency and spread over its rows, posted first,
// each up to its value; an overpayment lands on the first row.
void rozlozZaplaty(DokumentRoku& d, const ZaplatyRoku& zaplaty)
{
    const std::string waluta = d.waluta[0] ? *d.waluta[0] : d.waluta[1].value_or("");
    PrzeliczanieZaplat przeliczanie(d.k, waluta, d.kurs[0] ? d.kurs[0] : d.kurs[1]);
    // in whole grosze, so that the order of the payments never changes the sum
    std::int64_t wGroszach = 0;
    if (const auto it = zaplaty.find(kluczZaplaty(d.k.nazwaSkr, d.k.numerDok, d.k.data)); it != zaplaty.end())
        for (const auto& z : it->second)
            if (const auto kwota = przeliczanie.wWalucieDokumentu(z.kwota, z.waluta, z.kurs))
                wGroszach += naGrosze(kwota->liczba());
    Dziesietna suma = Dziesietna::zLiczby(zGroszy(wGroszach));
    for (auto& wiersze : d.wiersze)
        for (WierszRoku& w : wiersze) {
            w.nowa = suma > w.wartosc ? w.wartosc : suma;
            suma = suma - w.nowa;
        }
    if (doGroszy(suma).zero()) return;
    for (auto& wiersze : d.wiersze)
        if (!wiersze.empty()) {
            wiersze.front().nowa = wiersze.front().nowa + suma;
            return;
        }
}

// The payments of the documents as they stand now: one document by its own query; many from
// the server by their numbers, from the year's file in one walk of it.
ZaplatyRoku zaplatyDokumentow(int rok, const std::vector<DokumentRoku*>& dokumenty)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    ZaplatyRoku wynik;
    const ZachowajObszar obszar;
    const auto dodaj = [&](const std::string& klucz) {
        wynik[klucz].push_back({dataPola("DATA"), dziesietna("KWOTA"), tekst("WALUTA"), dziesietna("KURS")});
    };
    if (dokumenty.empty()) return wynik;
    if (dokumenty.size() == 1) {
        const KluczRozliczenia& k = dokumenty.front()->k;
        const std::string klucz = kluczZaplaty(k.nazwaSkr, k.numerDok, k.data);
        dlaWierszy(
            zapytanieZaplat, [&] { dodaj(klucz); }, rok, k.nazwaSkr, k.numerDok, k.data);
        return wynik;
    }
    std::unordered_set<std::string> klucze;
    for (const DokumentRoku* d : dokumenty)
        klucze.insert(kluczZaplaty(d->k.nazwaSkr, d->k.numerDok, d->k.data));
    const auto dodajGdyDokumentu = [&](std::string_view nazwaSkr, std::string_view numer, const Wartosc& data) {
        std::string klucz = kluczZaplaty(nazwaSkr, numer, data.jestData() ? data.data() : Data());
        if (klucze.count(klucz)) dodaj(klucz);
    };
    if (XDLISSQLTABLE("ZAPLATK")) {
        // A query per counterparty over the span of the batch's document dates: the batches
        // hold documents in that order, so each reads little more than their own payments.
        std::map<std::string, std::pair<Data, Data>, std::less<>> okresy;
        for (const DokumentRoku* d : dokumenty) {
            const auto [it, nowy] = okresy.try_emplace(std::string(bezSpacji(d->k.nazwaSkr)), d->k.data, d->k.data);
            if (nowy) continue;
            it->second.first = std::min(it->second.first, d->k.data);
            it->second.second = std::max(it->second.second, d->k.data);
        }
        for (const auto& [nazwa, okres] : okresy)
            dlaWierszy(
                "FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND DATA_DOK>={3} AND DATA_DOK<={4}",
                [&] { dodajGdyDokumentu(tekst("NAZWA_SKR"), tekst("NUMER_DOK"), biezacyObszar().pole("DATA_DOK")); },
                rok, nazwa, okres.first, okres.second);
        return wynik;
    }
    // From the file: the year's payments as read afresh, the batch's documents' kept.
    PamiecZaplat::Lata lata;
    const ZaplatyRoku& zaplaty = lata.rok(rok);
    for (const std::string& klucz : klucze)
        if (const auto it = zaplaty.find(klucz); it != zaplaty.end()) wynik[klucz] = it->second;
    return wynik;
}

// Whether another work area of this thread stands on the record and holds it (the deletion of
// a document holds the row it deletes): such a row is neither waited for nor written.
bool trzymanyTutaj(const ObszarRoboczy& o, std::uint32_t n)
{
    for (int numer : PULAZBIOROW().otwarte()) {
        const ObszarRoboczy* a = PULAZBIOROW().obszar(numer);
        if (a && a != &o && a->numerRekordu() == n && a->maBlokadeRekordu() &&
            tenSamPlik(a->tabela().sciezka(), o.tabela().sciezka()))
            return true;
    }
    return false;
}

// The settlement rows of the documents as the tables hold them now, per table (DZIENNIK 0,
// WPISY 1) by document: one document by its own queries; many from the server by a query per
// counterparty over the span of their dates, from a file in one walk of it.
using WierszeDokumentow = std::unordered_map<std::string, std::vector<std::uint32_t>>;

std::array<WierszeDokumentow, 2> wierszeDokumentow(int rok, const TabelaRoku (&tabele)[2],
                                                   const std::vector<DokumentRoku*>& dokumenty)
{
    std::array<WierszeDokumentow, 2> wynik;
    const ZachowajObszar obszar;
    if (dokumenty.empty()) return wynik;
    const char* zapytania[2] = {zapytanieDziennika, zapytanieWpisow};
    std::unordered_set<std::string> klucze;
    for (const DokumentRoku* d : dokumenty)
        klucze.insert(kluczZaplaty(d->k.nazwaSkr, d->k.numerDok, d->k.data));
    for (int t = 0; t < 2; ++t) {
        if (tabele[t].obszar <= 0) continue;
        if (dokumenty.size() == 1) {
            const KluczRozliczenia& k = dokumenty.front()->k;
            auto& numery = wynik[t][kluczZaplaty(k.nazwaSkr, k.numerDok, k.data)];
            dlaWierszyDokumentu(zapytania[t], k, [&] { numery.push_back(biezacyObszar().numerRekordu()); });
            continue;
        }
        if (XDLISSQLTABLE(tabele[t].nazwa)) {
            std::map<std::string, std::pair<Data, Data>, std::less<>> okresy;
            for (const DokumentRoku* d : dokumenty) {
                const auto [it, nowy] = okresy.try_emplace(std::string(bezSpacji(d->k.nazwaSkr)), d->k.data, d->k.data);
                if (nowy) continue;
                it->second.first = std::min(it->second.first, d->k.data);
                it->second.second = std::max(it->second.second, d->k.data);
            }
            const std::string zapytanie =
                std::string("FROM ") + tabele[t].nazwa + " WHERE ROK={1} AND NAZWA_SKR={2} AND DATA>={3} AND DATA<={4}";
            for (const auto& [nazwa, okres] : okresy)
                dlaWierszy(
                    zapytanie.c_str(),
                    [&] {
                        using magazyn::tekst;
                        if (!rozliczany()) return;
                        std::string klucz = kluczZaplaty(tekst("NAZWA_SKR"), tekst("NUMER_DOK"), dataPola("DATA"));
                        if (klucze.count(klucz)) wynik[t][klucz].push_back(biezacyObszar().numerRekordu());
                    },
                    rok, nazwa, okres.first, okres.second);
            continue;
        }
        ObszarRoboczy& o = tabele[t].o();
        const int pRok = o.pozycjaPola("ROK"), pNazwa = o.pozycjaPola("NAZWA_SKR"), pNumer = o.pozycjaPola("NUMER_DOK"),
                  pData = o.pozycjaPola("DATA"), pTyp = o.pozycjaPola("ROZL_TYP");
        if (pTyp < 0) continue;
        if (numerPorzadku(o) != 0) ustawPorzadekObszaru(o, 0);
        std::vector<int> kolumny{pNazwa, pNumer, pData, pTyp};
        if (pRok >= 0) kolumny.push_back(pRok);
        o.ustawKolumnyPrzejscia(kolumny);
        for (o.naPoczatek(); !o.eof(); o.pomin(1)) {
            if (o.usuniety() || o.pole(pTyp).pusta() || (pRok >= 0 && o.pole(pRok).jakoLiczba() != rok)) continue;
            const Wartosc data = o.pole(pData);
            std::string klucz = kluczZaplaty(o.pole(pNazwa).jakoTekst(), o.pole(pNumer).jakoTekst(),
                                             data.jestData() ? data.data() : Data());
            if (klucze.count(klucz)) wynik[t][klucz].push_back(o.numerRekordu());
        }
        o.ustawKolumnyPrzejscia({});
    }
    return wynik;
}

namespace {

// The byte of a mark's file that stands for a text (FNV-1a): every build of the program finds
// one document or row at one byte.
off_t bajtZnakuRozliczen(const std::string& tekst)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : tekst) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return static_cast<off_t>(1 + h % 1'000'000'007u);
}

// The marks' file of a section, opened once a path and kept open: closing any descriptor of the
// file would let go of every lock this process holds on it. Read only: its locks are shared ones
// and the tests of them, which any user's program may take on a file another user's program made.
int plikZnakowRozliczen(const char* sekcja)
{
    const std::string sciezka = SekcjaSieciowa::plikBlokady(sekcja);
    if (sciezka.empty()) return -1;
    static std::mutex blokada;
    static std::map<std::string, int> otwarte;
    std::lock_guard l(blokada);
    if (const auto it = otwarte.find(sciezka); it != otwarte.end()) return it->second;
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) otwarte[sciezka] = fd;
    return fd;
}

} // namespace

// A one-document recompute marks itself while it holds every row of the document: a shared lock
// on the document's byte of one file in the sections' folder. A recompute that finds the rows
// still held looks there, so that another program's recompute is never told to the user as a
// user holding the document, nor a program that only waits for a user's row as a recompute.
class ZnakPrzeliczania {
public:
    explicit ZnakPrzeliczania(const KluczRozliczenia& k) : bajt_(bajt(k)), fd_(plik())
    {
        wziety_ = fd_ >= 0 && blokada(F_SETLK, F_RDLCK);
    }
    ~ZnakPrzeliczania()
    {
        if (wziety_) blokada(F_SETLK, F_UNLCK);
    }
    ZnakPrzeliczania(const ZnakPrzeliczania&) = delete;
    ZnakPrzeliczania& operator=(const ZnakPrzeliczania&) = delete;

    // Whether another program recomputes the document now.
    static bool innyPrzelicza(const KluczRozliczenia& k)
    {
        const int fd = plik();
        if (fd < 0) return false;
        struct flock f {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        f.l_start = bajt(k);
        f.l_len = 1;
        return ::fcntl(fd, F_GETLK, &f) == 0 && f.l_type != F_UNLCK;
    }

private:
    bool blokada(int polecenie, short typ) const
    {
        struct flock f {};
        f.l_type = typ;
        f.l_whence = SEEK_SET;
        f.l_start = bajt_;
        f.l_len = 1;
        return ::fcntl(fd_, polecenie, &f) == 0;
    }
    static off_t bajt(const KluczRozliczenia& k)
    {
        return bajtZnakuRozliczen(std::to_string(k.rok) + "|" + kluczZaplaty(k.nazwaSkr, k.numerDok, k.data));
    }
    static int plik() { return plikZnakowRozliczen("Przeliczanie zaplaconych"); }

    off_t bajt_;
    int fd_;
    bool wziety_ = false;
};

// A user's wait for a row: an area whose RECLOCK was refused keeps a shared lock on the record's
// byte of one file in the sections' folder while its user waits: until the area holds a record,
// lets its locks go or closes, until the user answers a message (the refusal's own, or any other:
// a user who reads a message waits for no row), and never longer than a bound after the last
// refused try. A one-document recompute, which takes its rows again and again, leaves rows another
// program waits for to that program for a while, so a user's edit is never starved by recomputes
// taking turns, and a window left open after a refusal holds no recompute up.
class CzekanieNaWiersze {
public:
    static void poProbie(ObszarRoboczy& o, bool czeka)
    {
        if (czeka && tBezZnaku) return;
        Stan& s = stan();
        std::lock_guard l(s.blokada);
        const auto it = s.obszary.find(&o);
        if (it != s.obszary.end()) {
            if (czeka && it->second.bajt == bajt(o, o.numerRekordu())) {
                // another refused try: the wait goes on, its bound counts from now
                it->second.pokolenie = ++s.pokolenie;
                zaplanujKoniec(&o, it->second.pokolenie);
                return;
            }
            zwolnij(s, it->second);
            s.obszary.erase(it);
        }
        if (!czeka) return;
        const int fd = plik();
        if (fd < 0) return;
        const Znak z{fd, bajt(o, o.numerRekordu()), ++s.pokolenie};
        if (s.ile[{z.fd, z.bajt}]++ == 0 && !blokada(z, F_SETLK, F_RDLCK)) {
            s.ile.erase({z.fd, z.bajt});
            return;
        }
        s.obszary[&o] = z;
        zaplanujKoniec(&o, z.pokolenie);
    }

    // The user answered a message: no area of this program waits any more (a new refused try
    // marks its wait again).
    static void poOdpowiedzi()
    {
        Stan& s = stan();
        std::lock_guard l(s.blokada);
        for (const auto& [obszar, z] : s.obszary)
            zwolnij(s, z);
        s.obszary.clear();
    }

    // The longest a refused try marks a wait without another try: a program that tries again
    // and again renews it, a window left open lets it go.
    static constexpr std::chrono::milliseconds kGranicaZnaku{3000};

    // Whether another program waits for one of the records of the area's table.
    static bool innyCzeka(ObszarRoboczy& o, const std::vector<std::uint32_t>& numery)
    {
        const int fd = plik();
        if (fd < 0) return false;
        for (std::uint32_t n : numery) {
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            f.l_start = bajt(o, n);
            f.l_len = 1;
            if (::fcntl(fd, F_GETLK, &f) == 0 && f.l_type != F_UNLCK) return true;
        }
        return false;
    }

    // A recompute's own tries of its rows are no user's wait.
    struct BezZnaku {
        bool bylo = tBezZnaku;
        BezZnaku() { tBezZnaku = true; }
        ~BezZnaku() { tBezZnaku = bylo; }
        BezZnaku(const BezZnaku&) = delete;
        BezZnaku& operator=(const BezZnaku&) = delete;
    };

private:
    struct Znak {
        int fd = -1;
        off_t bajt = 0;
        std::uint64_t pokolenie = 0; // which try marked it last: an older bound's end leaves it
    };
    struct Stan {
        std::mutex blokada;
        std::map<std::pair<int, off_t>, int> ile; // the areas of this process waiting at a byte
        std::map<const ObszarRoboczy*, Znak> obszary;
        std::uint64_t pokolenie = 0;
    };
    // The bound's end on the program's own thread, once its events run (the area is a key only:
    // one closed meanwhile has left its mark already).
    static void zaplanujKoniec(const ObszarRoboczy* o, std::uint64_t pokolenie)
    {
        QCoreApplication* aplikacja = QCoreApplication::instance();
        if (!aplikacja) return;
        QMetaObject::invokeMethod(
            aplikacja,
            [o, pokolenie] {
                QTimer::singleShot(kGranicaZnaku, QCoreApplication::instance(), [o, pokolenie] {
                    Stan& s = stan();
                    std::lock_guard l(s.blokada);
                    const auto it = s.obszary.find(o);
                    if (it == s.obszary.end() || it->second.pokolenie != pokolenie) return;
                    zwolnij(s, it->second);
                    s.obszary.erase(it);
                });
            },
            Qt::QueuedConnection);
    }
    static Stan& stan()
    {
        static Stan s;
        return s;
    }
    static void zwolnij(Stan& s, const Znak& z)
    {
        const auto it = s.ile.find({z.fd, z.bajt});
        if (it == s.ile.end() || --it->second > 0) return;
        s.ile.erase(it);
        blokada(z, F_SETLK, F_UNLCK);
    }
    static bool blokada(const Znak& z, int polecenie, short typ)
    {
        struct flock f {};
        f.l_type = typ;
        f.l_whence = SEEK_SET;
        f.l_start = z.bajt;
        f.l_len = 1;
        return ::fcntl(z.fd, polecenie, &f) == 0;
    }
    // The record by its table's name and year folder, a server row by its number there (which
    // every workstation gives it alike); FNV-1a.
    static off_t bajt(ObszarRoboczy& o, std::uint32_t numer)
    {
        std::string klucz;
        if (auto* sql = dynamic_cast<SilnikTabeliSql*>(&o.tabela()))
            klucz = "SQL|" + wielkieLitery(sql->opis().nazwa) + "|" + std::to_string(sql->wiersz(numer));
        else
            klucz = wielkieLitery(o.tabela().sciezka().stem().string()) + "|" +
                    o.tabela().sciezka().parent_path().filename().string() + "|" + std::to_string(numer);
        return bajtZnakuRozliczen(klucz);
    }
    static int plik() { return plikZnakowRozliczen("Czekanie na wiersze"); }
    static inline thread_local bool tBezZnaku = false;
};

const bool zainstalowaneCzekanieNaWiersze = [] {
    ObszarRoboczy::poProbieBlokady = &CzekanieNaWiersze::poProbie;
    ustawPoOdpowiedzi(&CzekanieNaWiersze::poOdpowiedzi);
    return true;
}();

// The paid amounts of documents of one year written under their rows' locks. Every row is
// locked first, then the payments are read and each row read again: a row whose key changed
// meanwhile is left to its own recompute, the others share the payments as they stand now.
// Only rows whose amount changes are written. Gives the documents with a row still held, which
// are not written.
// The rows are taken all at once in one order (DZIENNIK, then WPISY, by record); when one is held
// elsewhere, or a row found again under the locks is, every lock of that try is let go and the
// whole is tried again after a short pause while time is left. So a recompute never holds a row
// while it waits for another: two recomputes of one document that see different rows never
// stall each other to the bound. With no time left, the free rows are kept and the documents
// with a held row are not written. With `znakowany`, its marker is taken once every row of the
// documents is held and let go after the rows.
std::vector<const DokumentRoku*> zapiszPodBlokada(int rok, const TabelaRoku (&tabele)[2],
                                                  const std::vector<DokumentRoku*>& dokumenty, CzasCzekania& czekanie,
                                                  const KluczRozliczenia* znakowany = nullptr)
{
    using magazyn::dziesietna;
    using magazyn::tekst;
    std::optional<ZnakPrzeliczania> znak;
    struct Zwolnienie {
        const TabelaRoku (&tabele)[2];
        void operator()() const
        {
            for (const TabelaRoku& t : tabele)
                if (t.obszar > 0) t.o().odblokujRekordy();
        }
        ~Zwolnienie() { (*this)(); }
    } zwolnij{tabele};
    std::unordered_set<std::uint32_t> wlasne[2], zajete[2];
    std::vector<DokumentRoku*> doZapisu;
    std::vector<const DokumentRoku*> trzymane;
    std::minstd_rand los(static_cast<unsigned>(::getpid()) ^
                         static_cast<unsigned>(ZegarZaplat::now().time_since_epoch().count()));
    const CzekanieNaWiersze::BezZnaku bezZnaku;
    // A one-document recompute leaves rows a user waits for to that user for the first half of
    // its wait at most (a wait that ended unseen never holds it up longer).
    const ZegarZaplat::duration ustepujeDo = czekanie.zostalo / 2;
    for (;;) {
        const auto od = ZegarZaplat::now();
        const bool ostatnia = czekanie.zostalo <= ZegarZaplat::duration::zero();
        const bool ustepuje = znakowany && czekanie.zostalo > ustepujeDo;
        bool ponow = false, ustapil = false;
        for (int t = 0; t < 2; ++t) {
            wlasne[t].clear();
            zajete[t].clear();
        }
        doZapisu.clear();
        trzymane.clear();
        for (int t = 0; t < 2; ++t) {
            if (tabele[t].obszar <= 0) continue;
            ObszarRoboczy& o = tabele[t].o();
            std::vector<std::uint32_t> numery;
            for (const DokumentRoku* d : dokumenty)
                for (const WierszRoku& w : d->wiersze[t])
                    numery.push_back(w.rekord);
            std::sort(numery.begin(), numery.end());
            numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
            if (numery.empty()) continue;
            if (ustepuje && CzekanieNaWiersze::innyCzeka(o, numery)) {
                ustapil = true;
                break;
            }
            // The table layer's batch lock and write keep the locks (the area's batch write would
            // let them go before it writes); WARTOSC_Z is in no index key, so no index entry moves.
            const std::vector<std::uint32_t> wziete = o.tabela().zablokujRekordy(numery, &o);
            const std::unordered_set<std::uint32_t> wolne(wziete.begin(), wziete.end());
            for (std::uint32_t n : numery) {
                if (wolne.count(n)) continue;
                (trzymanyTutaj(o, n) ? wlasne : zajete)[t].insert(n);
            }
        }
        if (ustapil) {
            zwolnij();
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + los() % 40));
            czekanie.zostalo = std::max(czekanie.zostalo - (ZegarZaplat::now() - od), ZegarZaplat::duration::zero());
            continue;
        }
        ponow = !ostatnia && (!zajete[0].empty() || !zajete[1].empty());
        std::vector<DokumentRoku*> wolne;
        if (!ponow)
            for (DokumentRoku* d : dokumenty) {
                bool trzymany = false;
                for (int t = 0; t < 2; ++t)
                    for (const WierszRoku& w : d->wiersze[t])
                        trzymany = trzymany || zajete[t].count(w.rekord);
                (trzymany ? trzymane.push_back(d) : wolne.push_back(d));
            }
        // The rows found again under the locks: one added to a document meanwhile (or given its
        // key) is taken too, without waiting; a document with such a row held elsewhere is tried
        // again whole, or, with no time left, not written and named. A row added after this has
        // not been paid from these payments and its own recompute waits for these locks.
        const auto znalezione = wierszeDokumentow(rok, tabele, wolne);
        for (DokumentRoku* d : wolne) {
            bool trzymany = false;
            const std::string klucz = kluczZaplaty(d->k.nazwaSkr, d->k.numerDok, d->k.data);
            for (int t = 0; t < 2 && !trzymany; ++t) {
                const auto it = znalezione[t].find(klucz);
                if (it == znalezione[t].end()) continue;
                ObszarRoboczy& o = tabele[t].o();
                DBSELECTAREA(tabele[t].obszar);
                const auto znany = [&](std::uint32_t n) {
                    return std::any_of(d->wiersze[t].begin(), d->wiersze[t].end(),
                                       [n](const WierszRoku& w) { return w.rekord == n; });
                };
                bool nowe = false;
                for (std::uint32_t n : it->second) {
                    if (znany(n)) continue;
                    if (trzymanyTutaj(o, n)) {
                        wlasne[t].insert(n);
                    } else {
                        o.idzDo(n);
                        if (o.eof()) continue;
                        if (!o.zablokujRekord()) trzymany = true;
                    }
                    nowe = true;
                }
                if (!nowe) continue;
                // in the order found now (a try again takes them all); a row no longer the
                // document's is passed over below
                std::vector<WierszRoku> wiersze;
                for (std::uint32_t n : it->second)
                    wiersze.push_back({n, {}, {}, {}});
                for (const WierszRoku& w : d->wiersze[t])
                    if (std::find(it->second.begin(), it->second.end(), w.rekord) == it->second.end())
                        wiersze.push_back(w);
                d->wiersze[t] = std::move(wiersze);
            }
            if (trzymany && !ostatnia) {
                ponow = true;
                break;
            }
            (trzymany ? trzymane.push_back(d) : doZapisu.push_back(d));
        }
        if (!ponow) break;
        zwolnij();
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + los() % 40));
        czekanie.zostalo = std::max(czekanie.zostalo - (ZegarZaplat::now() - od), ZegarZaplat::duration::zero());
    }
    if (znakowany && trzymane.empty()) znak.emplace(*znakowany);
    if (FunkcjeRozliczenia::poZablokowaniuWierszy) FunkcjeRozliczenia::poZablokowaniuWierszy();
    const ZaplatyRoku zaplaty = zaplatyDokumentow(rok, doZapisu);
    std::vector<std::pair<std::uint32_t, Wartosc>> zmiany[2];
    for (DokumentRoku* d : doZapisu) {
        for (int t = 0; t < 2; ++t) {
            if (tabele[t].obszar <= 0) continue;
            ObszarRoboczy& o = tabele[t].o();
            const int pRok = o.pozycjaPola("ROK");
            DBSELECTAREA(tabele[t].obszar);
            std::vector<WierszRoku> wiersze;
            // The currency and the rate too are as the rows stand under their locks.
            d->waluta[t].reset();
            d->kurs[t].reset();
            for (const WierszRoku& w : d->wiersze[t]) {
                o.idzDo(w.rekord);
                if (o.eof() || o.usuniety() || (pRok >= 0 && o.pole(pRok).jakoLiczba() != rok)) continue;
                if (bezSpacji(tekst("NAZWA_SKR")) != bezSpacji(d->k.nazwaSkr) ||
                    bezSpacji(tekst("NUMER_DOK")) != bezSpacji(d->k.numerDok) || dataPola("DATA") != d->k.data)
                    continue;
                if (!d->kurs[t]) d->kurs[t] = dziesietna("KURS");
                if (!rozliczany()) continue;
                d->waluta[t] = tekst("WALUTA");
                wiersze.push_back(
                    {w.rekord, FunkcjeRozliczenia::wartoscRozrachunku(true), doGroszy(dziesietna("WARTOSC_Z")), {}});
            }
            d->wiersze[t] = std::move(wiersze);
        }
        rozlozZaplaty(*d, zaplaty);
        for (int t = 0; t < 2; ++t)
            for (const WierszRoku& w : d->wiersze[t])
                if (doGroszy(w.nowa) != w.zaplacono && !wlasne[t].count(w.rekord))
                    zmiany[t].emplace_back(w.rekord, doGroszy(w.nowa).liczba());
    }
    for (int t = 0; t < 2; ++t) {
        if (zmiany[t].empty()) continue;
        std::sort(zmiany[t].begin(), zmiany[t].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        ObszarRoboczy& o = tabele[t].o();
        o.tabela().zapiszPoleRekordow(o.pozycjaPola("WARTOSC_Z"), zmiany[t]);
    }
    return trzymane;
}

} // namespace

Dziesietna FunkcjeRozliczenia::aktualizujZaplaconoDlaDokumentu(Dziesietna kwota)
{
    const Dziesietna wartosc = wartoscRozrachunku(true);
    const Dziesietna wiersza = kwota > wartosc ? wartosc : kwota;
    ustawZaplacono(wiersza.liczba());
    return kwota - wiersza;
}

Dziesietna FunkcjeRozliczenia::nadplataDlaDokumentu(Dziesietna kwota)
{
    using magazyn::dziesietna;
    ustawZaplacono((dziesietna("WARTOSC_Z") + kwota).liczba());
    return {};
}

namespace {

// The wait window of the run, on the thread of the windows of a running program.
struct OknoAktualizacji {
    OknoOczekiwania* okno = nullptr;
    explicit OknoAktualizacji(const std::string& tekst)
    {
        auto* aplikacja = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!aplikacja || QThread::currentThread() != aplikacja->thread()) return;
        okno = new OknoOczekiwania(tekst);
        okno->show();
    }
    ~OknoAktualizacji()
    {
        if (okno) okno->destroy();
    }
    OknoAktualizacji(const OknoAktualizacji&) = delete;
    OknoAktualizacji& operator=(const OknoAktualizacji&) = delete;
};

// Whether another program holds the section of the all-years run: looked at without taking
// it (a run starting meanwhile must not be refused), never for this program's own run.
bool aktualizacjaNaInnymStanowisku()
{
    const char* sekcja = FunkcjeRozliczenia::sekcjaAktualizacjiZaplat;
    if (SekcjaSieciowa::wSekcji(sekcja)) return false;
    const int fd = ::open(SekcjaSieciowa::plikBlokady(sekcja).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 1;
    const bool zajeta = ::fcntl(fd, F_GETLK, &f) == 0 && f.l_type != F_UNLCK;
    ::close(fd);
    return zajeta;
}

// Waits, under a wait window, for another workstation's all-years run to end; false when it
// outlasts czekanieNaAktualizacje.
bool czekajNaKoniecAktualizacji(const std::string& opis)
{
    const OknoAktualizacji okno("Trwa aktualizowanie wartości zapłaconych dokumentów na innym stanowisku. Wartość "
                                "zapłacona dokumentu " +
                                opis + " zostanie zaktualizowana po jego zakończeniu...");
    const auto koniec = ZegarZaplat::now() + FunkcjeRozliczenia::czekanieNaAktualizacje;
    while (aktualizacjaNaInnymStanowisku()) {
        if (ZegarZaplat::now() >= koniec) return false;
        if (okno.okno) QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace

bool FunkcjeRozliczenia::aktualizacjaZaplatNaInnymStanowisku()
{
    return aktualizacjaNaInnymStanowisku();
}

std::optional<FunkcjeRozliczenia::TrzymajacyWiersz>
FunkcjeRozliczenia::zablokujWierszDokumentu(const KluczRozliczenia& k)
{
    ObszarRoboczy& o = biezacyObszar();
    CzasCzekania czekanie{czekanieNaWiersz};
    if (zablokujCzekajac(o, czekanie)) return std::nullopt;
    // The one-document recompute's mark first: it is held only while that recompute holds the rows.
    if (ZnakPrzeliczania::innyPrzelicza(k)) return TrzymajacyWiersz::Przeliczenie;
    if (aktualizacjaNaInnymStanowisku()) return TrzymajacyWiersz::AktualizacjaWszystkich;
    return TrzymajacyWiersz::Uzytkownik;
}

void FunkcjeRozliczenia::aktualizujZaplacono(const std::string& nazwaSkr, const std::string& numer, const Data& data,
                                             int rok)
{
    // Another workstation's all-years run holds the year's rows: this document is recomputed
    // once it ends (its payments as they stand then), not refused as held by a user.
    if (!tPrzebieg && aktualizacjaNaInnymStanowisku()) {
        const std::string opis = ALLTRIM(numer) + " (" + ALLTRIM(nazwaSkr) + ")";
        POWIADOMIENIE("Trwa aktualizowanie wartości zapłaconych dokumentów na innym stanowisku. Wartość zapłacona "
                      "dokumentu " +
                      opis + " zostanie zaktualizowana po jego zakończeniu.");
        if (!czekajNaKoniecAktualizacji(opis)) {
            NIEPOWODZENIE("Wartość zapłacona dokumentu " + opis +
                          " nie została zaktualizowana: aktualizowanie wartości zapłaconych dokumentów na innym "
                          "stanowisku jeszcze trwa. Zaktualizuj ją ponownie po jego zakończeniu.");
            return;
        }
    }
    const ZachowajObszar obszar;
    DokumentRoku d{{nazwaSkr, numer, data, rok}, {}, {}, {}};
    std::vector<const DokumentRoku*> trzymane;
    {
        const TabelaRoku tabele[2] = {{"DZIENNIK", rok}, {"WPISY", rok}};
        const char* zapytania[2] = {zapytanieDziennika, zapytanieWpisow};
        for (int t = 0; t < 2; ++t)
            if (tabele[t].obszar > 0)
                dlaWierszyDokumentu(zapytania[t], d.k, [&] {
                    d.wiersze[t].push_back({biezacyObszar().numerRekordu(), {}, {}, {}});
                });
        CzasCzekania wlasny{czekanieNaWiersz};
        trzymane = zapiszPodBlokada(rok, tabele, {&d}, czasCzekania(wlasny), tPrzebieg ? nullptr : &d.k);
    }
    if (trzymane.empty()) return;
    if (tPrzebieg)
        tPrzebieg->zajety(numer, nazwaSkr);
    else if (ZnakPrzeliczania::innyPrzelicza(d.k))
        NIEPOWODZENIE("Wartość zapłacona dokumentu " + ALLTRIM(numer) + " (" + ALLTRIM(nazwaSkr) +
                      ") nie została zaktualizowana: w tej chwili aktualizuje ją program na innym stanowisku. "
                      "Zaktualizuj ją ponownie za chwilę.");
    else
        NIEPOWODZENIE("Wartość zapłacona dokumentu " + ALLTRIM(numer) + " (" + ALLTRIM(nazwaSkr) +
                      ") nie została zaktualizowana: dokument jest używany przez innego użytkownika. Zaktualizuj ją "
                      "ponownie, gdy nie będzie używany.");
}

namespace {

// KatalogDanych back as it was on every way out of the all-years run.
struct ZachowajKatalogDanych {
    Wartosc katalog = ZmiennePubliczne::pobierz("KatalogDanych");
    ~ZachowajKatalogDanych() { ZmiennePubliczne::ustaw("KatalogDanych", katalog); }
};

struct SekcjaAktualizacji {
    bool weszla = false;
    ~SekcjaAktualizacji()
    {
        if (weszla) SekcjaSieciowa::opusc(FunkcjeRozliczenia::sekcjaAktualizacjiZaplat);
    }
};

// The paid amounts of one year's documents: the year's DZIENNIK and WPISY walked once, its
// payments read in one query, each document's rows recomputed as aktualizujZaplacono does;
// the documents whose amounts change are then written a batch at a time under their rows'
// locks, from their payments read again. A document whose key the kept payments cannot
// answer for is recomputed by its own queries.
class AktualizacjaRoku {
public:
    explicit AktualizacjaRoku(int rok) : rok_(rok) {}

    void wykonaj()
    {
        const TabelaRoku tabele[2] = {{"DZIENNIK", rok_}, {"WPISY", rok_}};
        // With both tables locked whole the year is read and written under the locks: one read
        // of the payments answers for every row. When another holds a row of either (or the
        // table), the documents that change go in batches under their rows' locks.
        const auto punkt = [](const char* etap) {
            if (FunkcjeRozliczenia::punktAktualizacjiRoku) FunkcjeRozliczenia::punktAktualizacjiRoku(etap);
        };
        punkt("otwarte");
        if (zablokujTabele(tabele)) {
            const ZwolnienieTabel zwolnienie{tabele};
            punkt("zablokowane");
            zapiszWszystkie(tabele, przelicz(tabele));
        } else {
            zapiszPakietami(tabele, przelicz(tabele));
        }
        for (const KluczRozliczenia& k : poza_)
            FunkcjeRozliczenia::aktualizujZaplacono(k.nazwaSkr, k.numerDok, k.data, rok_);
    }

    static constexpr std::size_t pakietSerwera = 500;
    static constexpr std::size_t pakietPlikow = 20000;

private:
    // The year's documents read and their payments spread: those whose paid amounts change,
    // by counterparty and date, then in record order.
    std::vector<DokumentRoku*> przelicz(const TabelaRoku (&tabele)[2])
    {
        dokumenty_.clear();
        indeks_.clear();
        poza_.clear();
        for (int t = 0; t < 2; ++t)
            if (tabele[t].obszar > 0) czytaj(t, tabele[t]);
        std::vector<DokumentRoku*> zmienione;
        PamiecZaplat::Lata lata;
        const ZaplatyRoku& zaplaty = lata.rok(rok_);
        for (DokumentRoku& d : dokumenty_) {
            rozlozZaplaty(d, zaplaty);
            if (d.zmieniony()) zmienione.push_back(&d);
        }
        const auto porzadek = [](const DokumentRoku* d) {
            return std::tuple(bezSpacji(d->k.nazwaSkr), d->k.data.numerDnia(), d->wiersze[0].empty(),
                              d->wiersze[0].empty() ? d->wiersze[1].front().rekord : d->wiersze[0].front().rekord);
        };
        std::sort(zmienione.begin(), zmienione.end(),
                  [&](const DokumentRoku* a, const DokumentRoku* b) { return porzadek(a) < porzadek(b); });
        return zmienione;
    }

    static bool zablokujTabele(const TabelaRoku (&tabele)[2])
    {
        for (int t = 0; t < 2; ++t) {
            if (tabele[t].obszar <= 0 || tabele[t].o().zablokujPlik(false)) continue;
            for (int u = 0; u < t; ++u)
                if (tabele[u].obszar > 0) tabele[u].o().odblokujPlik();
            return false;
        }
        return true;
    }

    struct ZwolnienieTabel {
        const TabelaRoku (&tabele)[2];
        ~ZwolnienieTabel()
        {
            for (const TabelaRoku& t : tabele)
                if (t.obszar > 0) t.o().odblokujPlik();
        }
    };

    // Under both tables' locks: every row whose amount changes, by the table layer's batch write
    // (WARTOSC_Z is in no index key).
    static void zapiszWszystkie(const TabelaRoku (&tabele)[2], const std::vector<DokumentRoku*>& zmienione)
    {
        for (int t = 0; t < 2; ++t) {
            std::vector<std::pair<std::uint32_t, Wartosc>> zmiany;
            for (const DokumentRoku* d : zmienione)
                for (const WierszRoku& w : d->wiersze[t])
                    if (doGroszy(w.nowa) != w.zaplacono) zmiany.emplace_back(w.rekord, doGroszy(w.nowa).liczba());
            if (zmiany.empty()) continue;
            std::sort(zmiany.begin(), zmiany.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            ObszarRoboczy& o = tabele[t].o();
            const int pozycja = o.pozycjaPola("WARTOSC_Z");
            for (std::size_t od = 0; od < zmiany.size(); od += pakietPlikow)
                o.tabela().zapiszPoleRekordow(
                    pozycja,
                    {zmiany.begin() + static_cast<std::ptrdiff_t>(od),
                     zmiany.begin() + static_cast<std::ptrdiff_t>(std::min(od + pakietPlikow, zmiany.size()))});
        }
    }

    // The server holds a batch's row locks in a table of its own of limited size; a file's
    // locks cost nothing to hold, and each batch walks the year's payments once.
    void zapiszPakietami(const TabelaRoku (&tabele)[2], const std::vector<DokumentRoku*>& zmienione)
    {
        const std::size_t pakiet = XDLISSQLTABLE("DZIENNIK") ? pakietSerwera : pakietPlikow;
        std::vector<DokumentRoku*> czesc;
        std::size_t wierszy = 0;
        const auto zapisz = [&] {
            for (const DokumentRoku* d : zapiszPodBlokada(rok_, tabele, czesc, tPrzebieg->czekanie))
                tPrzebieg->zajety(d->k.numerDok, d->k.nazwaSkr);
            czesc.clear();
            wierszy = 0;
        };
        for (DokumentRoku* d : zmienione) {
            czesc.push_back(d);
            wierszy += d->wiersze[0].size() + d->wiersze[1].size();
            if (wierszy >= pakiet) zapisz();
        }
        if (!czesc.empty()) zapisz();
    }

    void czytaj(int t, const TabelaRoku& tabela)
    {
        using magazyn::dziesietna;
        using magazyn::tekst;
        ObszarRoboczy& o = tabela.o();
        const int pRok = o.pozycjaPola("ROK"), pNazwa = o.pozycjaPola("NAZWA_SKR"), pNumer = o.pozycjaPola("NUMER_DOK"),
                  pData = o.pozycjaPola("DATA");
        // In record order on both modes (a document's rows in the order the file keeps them);
        // only what a row's key, rate and settlement value are read from (a row read for more,
        // its other amounts, is read whole): on the server a walk of these is a fraction of its rows.
        if (numerPorzadku(o) != 0) ustawPorzadekObszaru(o, 0);
        std::vector<int> kolumny{pRok, pNazwa, pNumer, pData};
        // (TYP_FAKT and REJESTR: whether the VAT is settled apart, asked of a row without WARTOSC_R)
        for (const char* k : {"KURS", "ROZL_TYP", "WALUTA", "WARTOSC_Z", "WARTOSC_R", "WARTOSC_F", "KWOTA", "BRUTTO",
                              "TYP_FAKT", "REJESTR"})
            kolumny.push_back(o.pozycjaPola(k));
        o.ustawKolumnyPrzejscia(kolumny);
        DBSELECTAREA(tabela.obszar);
        for (o.naPoczatek(); !o.eof(); o.pomin(1)) {
            DBSELECTAREA(tabela.obszar);
            if (pRok >= 0 && o.pole(pRok).jakoLiczba() != rok_) continue;
            const std::string numer = o.pole(pNumer).jakoTekst();
            if (ALLTRIM(numer).empty()) continue;
            const std::string nazwa = o.pole(pNazwa).jakoTekst();
            const Wartosc data = o.pole(pData);
            const KluczRozliczenia k{nazwa, numer, data.jestData() ? data.data() : Data(), rok_};
            if (k.data.pusta() || !kluczDoPamieci(nazwa) || !kluczDoPamieci(numer)) {
                poza(k);
                continue;
            }
            DokumentRoku& d = dokument(k);
            if (!d.kurs[t]) d.kurs[t] = dziesietna("KURS");
            if (!rozliczany()) continue;
            d.waluta[t] = tekst("WALUTA");
            d.wiersze[t].push_back({o.numerRekordu(),
                                    FunkcjeRozliczenia::wartoscRozrachunku(true),
                                    doGroszy(dziesietna("WARTOSC_Z")),
                                    {}});
        }
        o.ustawKolumnyPrzejscia({});
    }

    DokumentRoku& dokument(const KluczRozliczenia& k)
    {
        const auto [it, nowy] = indeks_.try_emplace(kluczZaplaty(k.nazwaSkr, k.numerDok, k.data), dokumenty_.size());
        if (nowy) dokumenty_.push_back({k, {}, {}, {}});
        return dokumenty_[it->second];
    }

    void poza(const KluczRozliczenia& k)
    {
        for (const KluczRozliczenia& p : poza_)
            if (p.nazwaSkr == k.nazwaSkr && p.numerDok == k.numerDok && p.data == k.data) return;
        poza_.push_back(k);
    }

    int rok_;
    std::vector<DokumentRoku> dokumenty_;
    std::unordered_map<std::string, std::size_t> indeks_;
    std::vector<KluczRozliczenia> poza_;
};

// The documents another workstation kept: the first twenty named, the rest counted.
std::string zajeteWAktualizacji(const std::vector<std::string>& zajete)
{
    constexpr std::size_t naLiscie = 20;
    std::string lista;
    for (std::size_t i = 0; i < std::min(zajete.size(), naLiscie); ++i)
        lista += (i ? ", " : "") + zajete[i];
    if (zajete.size() > naLiscie) lista += " i " + std::to_string(zajete.size() - naLiscie) + " innych";
    return "Aktualizowanie wartości zapłaconych w dokumentach nie zostało zakończone: dokumenty używane przez innego "
           "użytkownika nie zostały zaktualizowane: " +
           lista + ". Uruchom aktualizowanie ponownie, gdy nie będą używane.";
}

} // namespace

bool FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow()
{
    const std::vector<int> lata = DaneRoczne::dostepneLata();
    if (!PYTANIE("Zostaną zaktualizowane zapłaty dla wszystkich dokumentów zaksięgowanych i wprowadzonych do "
                 "księgowania na podstawie wprowadzonych zapłat. Ta zmiana jest nieodwracalna i powinna być "
                 "wykonywana tylko i wyłącznie w przypadku, gdy istnieją duże niezgodności w informacji o "
                 "zapłaconych dokumentach.\r\n\r\nZalecamy wykonanie kopii bezpieczeństwa.\r\n\r\nCzy jesteś "
                 "pewien, że chcesz kontynuować?"))
        return false;
    // Two workstations recomputing at once would write each other's rows; the section also
    // tells a payment entered meanwhile elsewhere that the run holds the year.
    SekcjaAktualizacji sekcja;
    if (!SekcjaSieciowa::wejdz(sekcjaAktualizacjiZaplat, true)) return false;
    sekcja.weszla = true;
    const int wybrany = SELECT();
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    std::string blad;
    PrzebiegAktualizacji przebieg{{czekanieNaWiersz}, 0, {}};
    {
        const OknoAktualizacji okno("Trwa aktualizowanie wartości zapłaconych dokumentów...");
        const ZachowajKatalogDanych katalog;
        struct Przebieg {
            explicit Przebieg(PrzebiegAktualizacji& p) { tPrzebieg = &p; }
            ~Przebieg() { tPrzebieg = nullptr; }
        } wToku(przebieg);
        try {
            for (auto it = lata.rbegin(); it != lata.rend(); ++it) {
                ZmiennePubliczne::ustaw("KatalogDanych", korzen + std::to_string(*it) + "/");
                przebieg.rok = *it;
                AktualizacjaRoku(*it).wykonaj();
            }
        } catch (const BladWykonania& e) {
            blad = e.what();
        }
    }
    DBSELECTAREA(wybrany);
    // Told once the section is left: a payment entered elsewhere waits for the run, not the reader.
    SekcjaSieciowa::opusc(sekcjaAktualizacjiZaplat);
    sekcja.weszla = false;
    if (!blad.empty()) {
        NIEPOWODZENIE("Aktualizowanie wartości zapłaconych w dokumentach zostało przerwane: " + blad);
        return false;
    }
    if (!przebieg.zajete.empty()) {
        NIEPOWODZENIE(zajeteWAktualizacji(przebieg.zajete));
        return false;
    }
    POWIADOMIENIE("Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat");
    return true;
}

namespace {

Wartosc kwota(Dziesietna d)
{
    return Wartosc(d.liczba());
}

bool flaga(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestLogiczna() && w.logiczna();
}

Data dataArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestData() ? w.data() : Data();
}

int rokArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return static_cast<int>(w.liczbaLubZero());
}

// (cNazwaSkr, cNumerDok, dData, nRok)
KluczRozliczenia kluczArgumentow(Argumenty a)
{
    return {argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst(), dataArgumentu(a, 2), rokArgumentu(a, 3)};
}

} // namespace

void FunkcjeRozliczenia::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    const char* k = "FunkcjeRozliczenia";
    r.zarejestruj(k);
    const auto metoda = [&](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(k, nazwa, std::move(m)); };
    metoda("INITCLASS", [k](Argumenty) { return RejestrKlas::instancja().klasa(k); });
    // The instance hook: the class keeps no instances, so the receiver is the class object.
    metoda("INIT", [k](Argumenty) { return RejestrKlas::instancja().klasa(k); });

    metoda("wartoscRozrachunku", [](Argumenty a) { return kwota(wartoscRozrachunku(flaga(a, 0))); });
    metoda("wartoscRozrachunkuWWalucie", [](Argumenty) { return kwota(wartoscRozrachunkuWWalucie()); });
    metoda("vatRozrachunku", [](Argumenty a) { return kwota(vatRozrachunku(flaga(a, 0))); });
    metoda("zaplacono",
           [](Argumenty a) { return kwota(zaplacono(flaga(a, 0), dataArgumentu(a, 1), rokArgumentu(a, 2))); });
    metoda("zaplaconoWWalucie", [](Argumenty) { return kwota(zaplaconoWWalucie()); });
    metoda("doZaplaty", [](Argumenty) { return kwota(doZaplaty()); });
    metoda("doZaplatyWWalucie", [](Argumenty) { return kwota(doZaplatyWWalucie()); });
    metoda("niedoplata", [](Argumenty a) { return Wartosc(niedoplata(dataArgumentu(a, 0), rokArgumentu(a, 1))); });
    metoda("nadplata", [](Argumenty a) { return Wartosc(nadplata(dataArgumentu(a, 0), rokArgumentu(a, 1))); });
    metoda("rozliczony", [](Argumenty a) { return Wartosc(rozliczony(dataArgumentu(a, 0), rokArgumentu(a, 1))); });
    metoda("nieRozliczony",
           [](Argumenty a) { return Wartosc(nieRozliczony(dataArgumentu(a, 0), rokArgumentu(a, 1))); });
    metoda("doZaplatyDokument", [](Argumenty a) { return kwota(doZaplatyDokument(kluczArgumentow(a))); });
    metoda("PrzedstawicielHandlowy",
           [](Argumenty a) { return Wartosc(PrzedstawicielHandlowy(argument(a, 0).jakoTekst())); });

    // By name the currency output is not handed back: the runtime passes no references.
    metoda("wartoscRozrachunkuDokumentu",
           [](Argumenty a) { return kwota(wartoscRozrachunkuDokumentu(kluczArgumentow(a))); });
    metoda("wartoscRozrachunkuDokumentuWWalucie",
           [](Argumenty a) { return kwota(wartoscRozrachunkuDokumentuWWalucie(kluczArgumentow(a))); });
    metoda("wartoscRozrachunkuDokumentuTylkoZaksiegowana",
           [](Argumenty a) { return kwota(wartoscRozrachunkuDokumentuTylkoZaksiegowana(kluczArgumentow(a))); });
    metoda("wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie",
           [](Argumenty a) { return kwota(wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie(kluczArgumentow(a))); });
    metoda("wartoscNettoBruttoDokumentuWWalucie", [](Argumenty a) {
        const auto [netto, brutto] = wartoscNettoBruttoDokumentuWWalucie(kluczArgumentow(a));
        return Wartosc(Tablica{kwota(netto), kwota(brutto)});
    });
    metoda("zaplaconoZaDokument", [](Argumenty a) { return kwota(zaplaconoZaDokument(kluczArgumentow(a))); });
    metoda("zaplaconoZaDokumentWWalucie",
           [](Argumenty a) { return kwota(zaplaconoZaDokumentWWalucie(kluczArgumentow(a))); });
    metoda("walutaDokumentu", [](Argumenty a) { return Wartosc(walutaDokumentu(kluczArgumentow(a))); });
    metoda("typRozliczeniaDokumentu", [](Argumenty a) { return Wartosc(typRozliczeniaDokumentu(kluczArgumentow(a))); });
    metoda("wartoscRozrachunkuDokumentuMagazynowego", [](Argumenty a) {
        return kwota(wartoscRozrachunkuDokumentuMagazynowego(rokArgumentu(a, 0), argument(a, 1).jakoTekst(),
                                                             argument(a, 2).jakoLiczba(), argument(a, 3).jakoLiczba()));
    });
    metoda("walutaKonta", [](Argumenty a) { return Wartosc(walutaKonta(argument(a, 0).jakoTekst())); });
    metoda("wartoscRozrachunkuZPoprzednichFaktur", [](Argumenty a) {
        return kwota(wartoscRozrachunkuZPoprzednichFaktur(rokArgumentu(a, 0), argument(a, 1).jakoTekst(),
                                                          argument(a, 2).jakoLiczba(), argument(a, 3).jakoLiczba()));
    });
    metoda("zaplaconoZPoprzednichFaktur", [](Argumenty a) {
        return kwota(zaplaconoZPoprzednichFaktur(rokArgumentu(a, 0), argument(a, 1).jakoTekst(),
                                                 argument(a, 2).jakoLiczba(), argument(a, 3).jakoLiczba()));
    });

    // Schedules: an array of 27-element rows. NIL arguments are the empty ones.
    const auto terminarz = [](Terminarz t) {
        Tablica wiersze;
        wiersze.reserve(t.size());
        for (WierszTerminarza& w : t)
            wiersze.emplace_back(std::move(w));
        return Wartosc(std::move(wiersze));
    };
    metoda("przygotujTerminarzZobowiazanWPamieci", [terminarz](Argumenty a) {
        return terminarz(przygotujTerminarzZobowiazanWPamieci(argument(a, 0).jakoTekst(), dataArgumentu(a, 1)));
    });
    metoda("przygotujTerminarzNaleznosciWPamieci", [terminarz](Argumenty a) {
        return terminarz(przygotujTerminarzNaleznosciWPamieci(argument(a, 0).jakoTekst(), dataArgumentu(a, 1),
                                                              argument(a, 2).jakoTekst()));
    });
    metoda("uwzglednijWTerminarzuZobowiazan", [](Argumenty a) {
        return Wartosc(uwzglednijWTerminarzuZobowiazan(dataArgumentu(a, 0), rokArgumentu(a, 1)));
    });
    metoda("uwzglednijWTerminarzuNaleznosci", [](Argumenty a) {
        return Wartosc(
            uwzglednijWTerminarzuNaleznosci(dataArgumentu(a, 0), rokArgumentu(a, 1), argument(a, 2).jakoTekst()));
    });
    metoda("wybierzLataDoPrzygotowania", [](Argumenty a) {
        const Wartosc& rok = argument(a, 0);
        Tablica lata;
        for (int r : wybierzLataDoPrzygotowania(rok.jestLiczba() ? std::optional<int>(static_cast<int>(rok.liczba()))
                                                                 : std::nullopt))
            lata.emplace_back(r);
        return Wartosc(std::move(lata));
    });
    metoda("ustalDateZaplatyWedlugDokumentu", [](Argumenty a) {
        const auto data = [&](std::size_t i) {
            return argument(a, i).jestData() ? std::optional<Data>(argument(a, i).data()) : std::nullopt;
        };
        const Wartosc& rejestr = argument(a, 2);
        return Wartosc(ustalDateZaplatyWedlugDokumentu(
            data(0), data(1), rejestr.jestLiczba() ? std::optional<double>(rejestr.liczba()) : std::nullopt));
    });
    metoda("obliczTerminZaplaty", [](Argumenty a) {
        const auto liczbaLubNic = [&](std::size_t i) {
            return argument(a, i).jestLiczba() ? std::optional<int>(static_cast<int>(argument(a, i).liczba()))
                                               : std::nullopt;
        };
        const Wartosc& forma = argument(a, 1);
        return Wartosc(obliczTerminZaplaty(
            dataArgumentu(a, 0), forma.jestTekstem() ? std::optional<std::string>(forma.tekst()) : std::nullopt,
            liczbaLubNic(2), liczbaLubNic(3)));
    });
    metoda("dataZaplaty", [](Argumenty a) { return Wartosc(dataZaplaty(kluczArgumentow(a))); });
    // A fifth argument is accepted and not used.
    metoda("opoznienie", [](Argumenty a) { return Wartosc(opoznienie(kluczArgumentow(a))); });
    metoda("colorBlock", [](Argumenty) {
        const auto kolory = colorBlock();
        return kolory ? Wartosc(Tablica{Wartosc(), Wartosc(kolory->tlo)}) : Wartosc();
    });

    const auto rokLubNic = [](const Wartosc& rok) {
        return rok.jestLiczba() ? std::optional<int>(static_cast<int>(rok.liczba())) : std::nullopt;
    };
    metoda("wprowadzZaplateDoDokumentu", [rokLubNic](Argumenty a) {
        wprowadzZaplateDoDokumentu(rokLubNic(argument(a, 0)));
        return Wartosc();
    });
    // By name the answer says whether every payment went; no row is taken to be deleted, so the
    // payments go up to the current row's paid amount.
    metoda("usunZaplateDoDokumentu",
           [rokLubNic](Argumenty a) { return Wartosc(usunZaplateDoDokumentu(rokLubNic(argument(a, 0)))); });
    metoda("aktualizujZaplaconoDlaDokumentu", [](Argumenty a) {
        return kwota(aktualizujZaplaconoDlaDokumentu(Dziesietna::zLiczby(argument(a, 0).jakoLiczba())));
    });
    metoda("nadplataDlaDokumentu",
           [](Argumenty a) { return kwota(nadplataDlaDokumentu(Dziesietna::zLiczby(argument(a, 0).jakoLiczba()))); });
    metoda("aktualizujZaplaconoWszystkichDokumentow", [](Argumenty) {
        aktualizujZaplaconoWszystkichDokumentow();
        return Wartosc();
    });
    metoda("aktualizujZaplacono", [](Argumenty a) {
        aktualizujZaplacono(argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst(), argument(a, 2).data(),
                            static_cast<int>(argument(a, 3).liczbaLubZero()));
        return Wartosc();
    });
}

} // namespace jx::podstawy
