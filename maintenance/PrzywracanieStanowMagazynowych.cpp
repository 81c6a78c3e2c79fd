#include "PrzywracanieStanowMagazynowych.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "EnumeratorRekordow.h"
#include "FunkcjeWyrazen.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "KomunikatyOdlozone.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "OpisBledu.h"
#include "ParserXql.h"
#include "PolaLiczbowe.h"
#include "PolaczenieSql.h"
#include "RokZapytan.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SilnikXql.h"
#include "SprawdzenieWiersza.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"
#include "vat/Dziesietna.h"
#include "warehouse/FunkcjeMagazynu.h"
#include "years/DaneRoczne.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace jx {

namespace {

using podstawy::Dziesietna;
using podstawy::FunkcjeMagazynu;

// Whether the symbol is one of the set's symbols ("PZ |PW |..."), each matched whole: "Z |"
// is not found inside "PZ |".
bool wZbiorze(const std::string& symbol, const char* zbior)
{
    if (symbol.size() != 3) return false;
    const std::string_view z(zbior);
    for (std::size_t i = 0; i + 3 <= z.size(); i += 4)
        if (z.substr(i, 3) == symbol) return true;
    return false;
}

ObszarRoboczy& obszarStanow()
{
    return biezacyObszar();
}

double pole(const char* nazwa)
{
    return obszarStanow().pole(nazwa).jakoLiczba();
}

// The number fields of the current row whose stored text is no number: a read takes "2e1" for
// 20, "1,5" for 1.5 and "abc" for 0, so the rebuild never computes with such a field.
std::set<std::string> polaZTekstem()
{
    std::set<std::string> w;
    for (const auto& [nazwa, t] : polaLiczboweZTekstem())
        w.insert(nazwa);
    return w;
}

[[noreturn]] void bladTekstu(const std::string& pole, std::uint32_t rekord)
{
    throw BladWykonania("Pole " + pole + " pozycji dokumentu (rekord " + std::to_string(rekord) +
                        " tabeli OBROTYT) zawiera tekst, który nie jest liczbą.");
}

// A number of a line as the rebuild computes with it: the exact decimal its field stands for
// (one beyond the range raises the range error as it is read), or, for a field whose stored text
// is no number, the error raised when it is computed with, which leaves the goods as they were.
class LiczbaPozycji {
public:
    LiczbaPozycji() = default;
    LiczbaPozycji(const char* nazwa, const std::set<std::string>& tekstowe, std::uint32_t rekord)
    {
        if (tekstowe.count(nazwa))
            pole_ = nazwa, rekord_ = rekord;
        else
            v_ = Dziesietna::zLiczby(pole(nazwa));
    }
    Dziesietna operator*() const
    {
        if (!pole_.empty()) bladTekstu(pole_, rekord_);
        return v_;
    }

private:
    Dziesietna v_;
    std::string pole_;
    std::uint32_t rekord_ = 0;
};

constexpr __int128 pot10(int n)
{
    return n == 0 ? 1 : 10 * pot10(n - 1);
}

// A stock value exact to twenty places, the most a quantity, a price (six places each) and a
// discount factor (eight) give together, so the line values add up without rounding and the
// value is rounded once, when a price is taken from it. Bounded like the program's amounts: a
// thousand billion either way, beyond which the range error is raised.
class WartoscStanu {
public:
    WartoscStanu() = default;
    // a × b, or a × b × (1 − rabat / 100).
    static WartoscStanu iloczyn(Dziesietna a, Dziesietna b, Dziesietna rabat = Dziesietna())
    {
        const __int128 ab = static_cast<__int128>(a.milionowe()) * b.milionowe(); // twelve places
        if (ab > kGranicaIloczynu || ab < -kGranicaIloczynu) bladZakresu();
        // A damaged discount may make the factor large enough to overflow even 128 bits.
        __int128 wynik = 0;
        if (__builtin_mul_overflow(ab, kSto - rabat.milionowe(), &wynik)) bladZakresu();
        return zakres(wynik);
    }
    friend WartoscStanu operator+(WartoscStanu a, WartoscStanu b) { return zakres(a.v_ + b.v_); }
    friend WartoscStanu operator-(WartoscStanu a, WartoscStanu b) { return zakres(a.v_ - b.v_); }
    // The value of one unit of the quantity, rounded half away from zero to four places.
    Dziesietna naJednostke(Dziesietna ilosc) const
    {
        const __int128 cena = podstawy::zaokraglijIloraz(v_, static_cast<__int128>(ilosc.milionowe()) * kDo4Miejsc);
        return Dziesietna::zMilionowychWZakresie(cena * 100);
    }

private:
    // 1 − rabat / 100 at eight places is (10^8 − the discount's millionths) / 10^8.
    static constexpr __int128 kSto = pot10(8);
    static constexpr __int128 kGranicaIloczynu = pot10(12 + 12);
    static constexpr __int128 kGranica = pot10(12 + 20);
    // Twenty places over six of the quantity leave fourteen; four are kept.
    static constexpr __int128 kDo4Miejsc = pot10(10);
    [[noreturn]] static void bladZakresu() { throw BladWykonania("Liczba poza zakresem obliczeń."); }
    static WartoscStanu zakres(__int128 v)
    {
        if (v > kGranica || v < -kGranica) bladZakresu();
        WartoscStanu w;
        w.v_ = v;
        return w;
    }
    __int128 v_ = 0; // in units of 10^-20
};

// The document key of an item: year, symbol, month, number.
struct KluczDokumentu {
    double rok = 0, miesiac = 0, numer = 0;
    std::string symbol;
    bool operator==(const KluczDokumentu&) const = default;
};

// One item of the goods as read, and what the run writes into it.
struct Pozycja {
    std::uint32_t rekord = 0;
    Data dzien; // DATA_DOK
    KluczDokumentu klucz;
    std::string kluczZTekstem; // a field of the key whose stored text is no number
    LiczbaPozycji ilosc, cena, rabat, iloscRz, cenaRz, rabatRz, cenaWaz;
    // A correction of an issue: the corrected item among the goods' items (its index), or the
    // price of one found elsewhere (another year's documents, the correction's own line).
    std::optional<std::size_t> korygowana;
    std::optional<Dziesietna> cenaKorygowanej;
    // CENA_WAZ as this run computes it.
    std::optional<Dziesietna> nowaCena;
};

// A row read on the way that is not sound: the goods are named with it.
class BladWiersza : public BladWykonania {
public:
    using BladWykonania::BladWykonania;
};

// The key of the document that a correction document corrects: the header's KROK, KSYMBOL,
// KMIESIAC and KNUMER; without a header the correction's own key.
KluczDokumentu kluczKorygowanego(const KluczDokumentu& korekta)
{
    const int obszar = SELECT();
    KluczDokumentu k = korekta;
    std::string tekst, usterki;
    if (XQL("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", korekta.rok, korekta.symbol,
            korekta.miesiac, korekta.numer)) {
        // A header that is not sound names no corrected document.
        if (const UsterkiWiersza u = usterkiWiersza("OBROTYD", static_cast<int>(korekta.rok)); !u.zdrowy())
            usterki = u.tekstOpisow();
        for (const std::string& p : polaZTekstem())
            if (p == "KROK" || p == "KMIESIAC" || p == "KNUMER") tekst = p;
        k.rok = pole("KROK");
        k.symbol = obszarStanow().pole("KSYMBOL").jakoTekst();
        k.miesiac = pole("KMIESIAC");
        k.numer = pole("KNUMER");
        // A key two headers hold names no one corrected document (the first call gives the row
        // read above, the second another).
        if (usterki.empty() && XQLNEXT() && XQLNEXT())
            usterki = "ten sam klucz dokumentu ma więcej niż jeden nagłówek, więc nie wiadomo, który dokument koryguje";
        XQLCLOSE();
    }
    DBSELECTAREA(obszar);
    // Raised once the query is closed: a damaged header leaves nothing open.
    if (!usterki.empty())
        throw BladWiersza("nagłówek korekty " +
                          FunkcjeMagazynu::pelenNumer(korekta.rok, korekta.symbol, korekta.miesiac, korekta.numer) +
                          " (tabela OBROTYD): " + usterki);
    if (!tekst.empty())
        throw BladWykonania("Pole " + tekst + " nagłówka korekty " + ALLTRIM(korekta.symbol) +
                            " zawiera tekst, który nie jest liczbą.");
    return k;
}

class LinieLat;
// The stored weighted price of the n-th item (from 1) of the goods in a document of any year
// (defined with the years' lines below).
std::optional<Dziesietna> cenaZapisana(LinieLat& lata, const KluczDokumentu& k, const std::string& magazyn,
                                       const std::string& indeks, int ktora);

// The weighted price of the item that a correction line corrects: the line is the n-th line
// of its goods (MAGAZYN + INDEX) in the correction document, and the corrected item is the
// n-th line of the same goods in the corrected document, so that a document with several
// goods, or one goods twice, gives each correction line its own item. An item of this run's
// goods is named by its index, so that its price is the one this run computes for it.
void znajdzKorygowana(LinieLat& lata, std::vector<Pozycja>& pozycje, std::size_t i, const std::string& magazyn,
                      const std::string& indeks)
{
    Pozycja& p = pozycje[i];
    // Lines are told apart by their document keys here: a key holding text names no document.
    for (const Pozycja& q : pozycje)
        if (!q.kluczZTekstem.empty()) bladTekstu(q.kluczZTekstem, q.rekord);
    int ktora = 0;
    for (const Pozycja& q : pozycje)
        if (q.klucz == p.klucz && q.rekord <= p.rekord) ++ktora;
    if (ktora == 0) ktora = 1;
    const KluczDokumentu k = kluczKorygowanego(p.klucz);
    if (k == p.klucz) {
        // Without its header the correction is its own corrected document.
        p.cenaKorygowanej = cenaZapisana(lata, k, magazyn, indeks, ktora);
        return;
    }
    std::vector<std::size_t> wDokumencie;
    for (std::size_t j = 0; j < pozycje.size(); ++j)
        if (pozycje[j].klucz == k) wDokumencie.push_back(j);
    std::sort(wDokumencie.begin(), wDokumencie.end(),
              [&](std::size_t a, std::size_t b) { return pozycje[a].rekord < pozycje[b].rekord; });
    if (static_cast<std::size_t>(ktora) <= wDokumencie.size())
        p.korygowana = wDokumencie[ktora - 1];
    else
        p.cenaKorygowanej = cenaZapisana(lata, k, magazyn, indeks, ktora);
}

// The order of the run: the items by DATA_DOK, except that the item a correction corrects is
// taken just before the correction when it comes later, so that the correction goes back at
// the price this run gives the item and not at the one a former run left in it.
std::vector<std::size_t> kolejnosc(const std::vector<Pozycja>& pozycje)
{
    std::vector<std::size_t> wynik;
    std::vector<bool> wzieta(pozycje.size(), false);
    const std::function<void(std::size_t)> wez = [&](std::size_t i) {
        if (wzieta[i]) return;
        wzieta[i] = true;
        if (pozycje[i].korygowana) wez(*pozycje[i].korygowana);
        wynik.push_back(i);
    };
    for (std::size_t i = 0; i < pozycje.size(); ++i)
        wez(i);
    return wynik;
}

// The current row of the current area as an item, read whole.
Pozycja pozycjaZWiersza()
{
    Pozycja p;
    p.rekord = obszarStanow().numerRekordu();
    const std::set<std::string> tekstowe = polaZTekstem();
    const Wartosc dzien = obszarStanow().pole("DATA_DOK");
    if (dzien.jestData()) p.dzien = dzien.data();
    p.klucz = {pole("ROK"), pole("MIESIAC"), pole("NUMER"), obszarStanow().pole("SYMBOL").jakoTekst()};
    for (const char* k : {"ROK", "MIESIAC", "NUMER"})
        if (tekstowe.count(k)) p.kluczZTekstem = k;
    p.ilosc = LiczbaPozycji("ILOSC", tekstowe, p.rekord);
    p.cena = LiczbaPozycji("CENA", tekstowe, p.rekord);
    p.rabat = LiczbaPozycji("RABAT", tekstowe, p.rekord);
    p.iloscRz = LiczbaPozycji("ILOSC_RZ", tekstowe, p.rekord);
    p.cenaRz = LiczbaPozycji("CENA_RZ", tekstowe, p.rekord);
    p.rabatRz = LiczbaPozycji("RABAT_RZ", tekstowe, p.rekord);
    p.cenaWaz = LiczbaPozycji("CENA_WAZ", tekstowe, p.rekord);
    return p;
}

// The running value and quantity of one goods item, and the weighted prices of its items;
// nothing is written here.
void przelicz(LinieLat& lata, std::vector<Pozycja>& pozycje, const std::string& magazyn, const std::string& indeks,
              WartoscStanu& wartosc, Dziesietna& ilosc)
{
    using W = WartoscStanu;
    for (std::size_t i = 0; i < pozycje.size(); ++i)
        if (wZbiorze(pozycje[i].klucz.symbol, "KWZ")) znajdzKorygowana(lata, pozycje, i, magazyn, indeks);
    for (std::size_t i : kolejnosc(pozycje)) {
        Pozycja& p = pozycje[i];
        const std::string& symbol = p.klucz.symbol;
        // Only the numbers a line's kind computes with are taken (each raises the error for text).
        if (wZbiorze(symbol, "PZ |PW |MM+|RR |BO ")) {
            const Dziesietna q = *p.ilosc;
            wartosc = wartosc + W::iloczyn(q, *p.cena, *p.rabat);
            ilosc = ilosc + q;
        } else if (wZbiorze(symbol, "PR ")) {
            const Dziesietna q = *p.ilosc;
            wartosc = wartosc + W::iloczyn(q, *p.cena);
            ilosc = ilosc + q;
        } else if (wZbiorze(symbol, "WZ |RW |MM-")) {
            const Dziesietna q = *p.ilosc;
            // With no quantity the value is 0 too (both are cleared together below).
            p.nowaCena = ilosc.zero() ? Dziesietna() : wartosc.naJednostke(ilosc);
            wartosc = wartosc - W::iloczyn(q, *p.nowaCena);
            ilosc = ilosc - q;
        } else if (wZbiorze(symbol, "KWZ")) {
            const Dziesietna q = *p.ilosc;
            if (p.korygowana) {
                const Pozycja& k = pozycje[*p.korygowana];
                p.nowaCena = k.nowaCena ? *k.nowaCena : *k.cenaWaz;
            } else if (p.cenaKorygowanej) {
                p.nowaCena = p.cenaKorygowanej;
            }
            if (!q.zero()) {
                wartosc = wartosc - W::iloczyn(q, p.nowaCena ? *p.nowaCena : *p.cenaWaz);
                ilosc = ilosc - q;
            }
        } else if (wZbiorze(symbol, "KPZ|KRR")) {
            const Dziesietna q = *p.ilosc;
            if (!q.zero()) {
                wartosc = wartosc + W::iloczyn(q, *p.cena, *p.rabatRz);
                ilosc = ilosc + q;
            } else {
                wartosc = wartosc + W::iloczyn(*p.cenaRz - *p.cena, *p.iloscRz, *p.rabatRz);
            }
        } else if (wZbiorze(symbol, "FW |FP |KFW|KWP")) {
            p.nowaCena = Dziesietna();
        }
        if (ilosc.zaokraglona(4).zero()) {
            wartosc = {};
            ilosc = {};
        }
    }
}

// Raises an error when a value the run writes does not fit its column: nothing of the goods is
// written then, rather than a row in part or its items' prices beside an old stock.
void sprawdzMiejsce(const PoleTabeli& pole, Dziesietna v, const std::string& czego)
{
    if (!miesciSieWPolu(pole, v.liczba()))
        throw BladWykonania("Wartość " + v.tekst() + " (" + czego + ") nie mieści się w polu " + pole.nazwa + " (" +
                            std::to_string(pole.dlugosc) + "," + std::to_string(pole.dziesietne) + ").");
}

// A line of a year's documents that is not sound, with the parts of its goods key that are
// (a part that is not matches any goods) and how a finding names it.
struct LiniaNiepewna {
    std::optional<std::string> magazyn, indeks;
    std::string opis;
};

using KluczTowaru = std::pair<std::string, std::string>; // MAGAZYN, INDEX as stored

// A year's lines, read once in record order from the table itself (never through its index
// files, which another program may have left behind the table): every line as an item, by its
// goods, and those that are not sound. A year whose table cannot be computed from says why.
struct LinieRoku {
    std::string odmowa;
    std::vector<LiniaNiepewna> niepewne;
    std::map<KluczTowaru, std::vector<Pozycja>> towary;
    PoleTabeli poleCeny; // CENA_WAZ, which each weighted price the run computes must fit
};

// Walks the year's OBROTYT (the current area's year: a row's own ROK is what is checked).
void czytajLinie(LinieRoku& w, int rok)
{
    EnumeratorRekordow e("OBROTYT");
    e.odRoku = e.doRoku = rok;
    e.Otworz();
    while (e.Nastepny()) {
        ObszarRoboczy& o = obszarStanow();
        if (w.poleCeny.nazwa.empty())
            for (const auto& p : o.tabela().pola())
                if (p.nazwa == "CENA_WAZ") w.poleCeny = p;
        UsterkiWiersza u = usterkiWiersza("OBROTYT", rok);
        // The lines are taken in the order of their dates: one without a date (blank, or NULL
        // on the server) has no place among them.
        if (!u.wadliwe.count("DATA_DOK") && o.pole("DATA_DOK").pusta()) {
            u.wadliwe.insert("DATA_DOK");
            u.opisy.push_back("pole DATA_DOK jest puste");
        }
        if (!u.zdrowy()) {
            const auto czesc = [&](const char* pole) {
                return u.wadliwe.count(pole) ? std::nullopt : std::optional<std::string>(o.pole(pole).jakoTekst());
            };
            w.niepewne.push_back({czesc("MAGAZYN"), czesc("INDEX"),
                                  "Tabela OBROTYT roku " + std::to_string(rok) + ", rekord " +
                                      std::to_string(o.numerRekordu()) + ": " + u.tekstOpisow()});
            continue;
        }
        w.towary[{o.pole("MAGAZYN").jakoTekst(), o.pole("INDEX").jakoTekst()}].push_back(pozycjaZWiersza());
    }
    e.Zamknij();
}

// Why another year's items are not computed from ("" when they may be): its table a link, of
// other fields, or of a count its file disagrees with (as its open leaves it).
std::string odmowaInnegoRoku(int rok)
{
    const std::string tabela = "tabela OBROTYT roku " + std::to_string(rok);
    if (const auto linki = dowiazaniaTabeli("OBROTYT", rok); !linki.empty()) return tabela + ": " + opisDowiazan(linki);
    if (XDLISSQLTABLE("OBROTYT")) return {};
    const auto plik = sciezkaTabeli("OBROTYT", rok);
    std::string uklad;
    for (const std::string& u : usterkiUkladu(plik, "OBROTYT"))
        uklad += (uklad.empty() ? "" : "; ") + u;
    if (!uklad.empty()) return "plik " + tabela + " ma pola inne niż tabela programu: " + uklad;
    if (const std::string strona = usterkaStronyKodowej(plik); !strona.empty()) return "plik " + tabela + " " + strona;
    // Opened once so that its open settles what a stopped change of this program left; a
    // table that does not open gives no items, and none is taken for it.
    const int obszar = SELECT();
    const int otwarta = OTWORZZBIOR(plik.string(), Wartosc(0), true);
    if (otwarta > 0) {
        DBSELECTAREA(otwarta);
        ZAMKNIJZBIOR();
    }
    DBSELECTAREA(obszar);
    if (otwarta <= 0) return "nie można otworzyć " + tabela;
    if (const auto n = niezgodnaLiczbaRekordow(plik)) {
        std::string opis = n->opis();
        opis.pop_back(); // its full stop
        return opis + ", więc tabeli nie odczytano. Liczbę jej rekordów ustali naprawa bazy danych (Administracja, "
                      "Naprawa bazy danych)";
    }
    return {};
}

// The lines of the run's year and of the years its corrections reach, each year read once.
class LinieLat {
public:
    explicit LinieLat(int rok) : rok_(rok) {}
    // The run's year: its tables were checked before the run began.
    LinieRoku& biezacy() { return wczytaj(rok_, false); }
    // Another year the first time it is asked for: checked as the run's year is, then read.
    LinieRoku& rok(int r) { return wczytaj(r, r != rok_); }

private:
    LinieRoku& wczytaj(int r, bool sprawdz)
    {
        if (const auto it = lata_.find(r); it != lata_.end()) return it->second;
        LinieRoku& w = lata_[r];
        std::error_code e;
        const auto folder = sciezkaTabeli("OBROTYT", r).parent_path();
        if (sprawdz && !XDLISSQLTABLE("OBROTYT") && !std::filesystem::exists(sciezkaTabeli("OBROTYT", r), e) &&
            !std::filesystem::is_symlink(folder, e))
            return w; // no items of that year: the correction keeps its own price
        if (sprawdz) w.odmowa = odmowaInnegoRoku(r);
        if (w.odmowa.empty()) {
            const int obszar = SELECT();
            RokZapytan wRoku(r);
            czytajLinie(w, r);
            DBSELECTAREA(obszar);
        }
        return w;
    }
    int rok_;
    std::map<int, LinieRoku> lata_;
};

// The items of one goods item computed, with the goods' own weighted price (0 for no stock,
// rounded once); nothing is written here. Goods whose price cannot be taken, or whose stock,
// price or items' prices do not fit their columns (polaTowaru: STAN and CENA_WAZ of TOWAR),
// raise the error. Gives the new weighted price of each item the run computes one for (by record).
std::map<std::uint32_t, Dziesietna> przeliczTowar(LinieLat& lata, const std::string& magazyn, const std::string& indeks,
                                                  const std::vector<PoleTabeli>& polaTowaru, Dziesietna& cena,
                                                  Dziesietna& ilosc)
{
    LinieRoku& rok = lata.biezacy();
    std::vector<Pozycja> pozycje;
    if (const auto it = rok.towary.find({magazyn, indeks}); it != rok.towary.end()) pozycje = it->second;
    // In the order of their dates, lines of one date in the order they were written.
    std::stable_sort(pozycje.begin(), pozycje.end(),
                     [](const Pozycja& a, const Pozycja& b) { return a.dzien < b.dzien; });
    const PoleTabeli& poleCeny = rok.poleCeny;
    WartoscStanu wartosc;
    przelicz(lata, pozycje, magazyn, indeks, wartosc, ilosc);
    cena = ilosc.zero() ? Dziesietna() : wartosc.naJednostke(ilosc);
    for (const Pozycja& p : pozycje)
        if (p.nowaCena && !poleCeny.nazwa.empty())
            sprawdzMiejsce(poleCeny, *p.nowaCena, "cena ważona pozycji, rekord " + std::to_string(p.rekord));
    for (const PoleTabeli& p : polaTowaru)
        sprawdzMiejsce(p, p.nazwa == "STAN" ? ilosc : cena, p.nazwa == "STAN" ? "stan" : "cena ważona");
    std::map<std::uint32_t, Dziesietna> ceny;
    for (const Pozycja& p : pozycje)
        if (p.nowaCena) ceny[p.rekord] = *p.nowaCena;
    return ceny;
}

// The lines not sound that may be of these goods (their indexes among linie).
std::vector<std::size_t> linieNiepewneTowaru(const std::vector<LiniaNiepewna>& linie, const std::string& magazyn,
                                             const std::string& indeks)
{
    const auto zgodna = [](const std::optional<std::string>& czesc, const std::string& v) {
        return !czesc || ALLTRIM(*czesc) == ALLTRIM(v);
    };
    std::vector<std::size_t> w;
    for (std::size_t i = 0; i < linie.size(); ++i)
        if (zgodna(linie[i].magazyn, magazyn) && zgodna(linie[i].indeks, indeks)) w.push_back(i);
    return w;
}

std::optional<Dziesietna> cenaZapisana(LinieLat& lata, const KluczDokumentu& k, const std::string& magazyn,
                                       const std::string& indeks, int ktora)
{
    if (k.rok < 1 || k.rok > 9999 || k.rok != std::floor(k.rok)) return std::nullopt;
    LinieRoku& rok = lata.rok(static_cast<int>(k.rok));
    // Another year's items under the run's rules: a table not computed from, or a line not
    // sound that may be of these goods, leaves them named (the run's year was checked before).
    if (!rok.odmowa.empty()) throw BladWiersza(rok.odmowa);
    if (const auto linie = linieNiepewneTowaru(rok.niepewne, magazyn, indeks); !linie.empty())
        throw BladWiersza(rok.niepewne[linie.front()].opis);
    const auto it = rok.towary.find({magazyn, indeks});
    if (it == rok.towary.end()) return std::nullopt;
    for (const Pozycja& p : it->second)
        if (p.klucz == k && --ktora == 0) return *p.cenaWaz;
    return std::nullopt;
}

} // namespace

namespace {

// Writes into the current row under the forced lock; a failed write is told naming the goods.
void zapiszWBiezacym(const std::string& magazyn, const std::string& indeks, const std::function<void()>& zapis)
{
    FORCERECLOCK();
    try {
        zapis();
    } catch (const BladWykonania& e) {
        // A row is written whole or not at all: what was set before the refused value goes.
        biezacyObszar().porzucZmiany();
        NIEPOWODZENIE("Wystąpił problem w trakcie aktualizowania stanu dla pozycji " + ALLTRIM(magazyn) + " " +
                      ALLTRIM(indeks) + ". Wartość stanów magazynowych lub ceny ważonej może być nieprawidłowa.");
        Diagnostyka::raportujBlad(e);
    }
    RECUNLOCK();
}

// What the write of one goods did.
struct ZapisTowaru {
    bool zmieniono = false; // a value of its row or of one of its lines changed
    std::string blad;       // why it was not written; empty when written whole
    // Why the goods were left before anything of them was written (a row of theirs another
    // program holds, named as the table layer names the holder); the run goes on.
    std::string pozostawiony;
    // Lines whose new price stayed written though the goods were not (the price they had could
    // not be written back): the marker stays for the next start, which takes them back.
    std::vector<std::uint32_t> niecofniete;
    // The lines written, with the bytes they held (for a write of the lines alone: its goods
    // row, written later, may still be refused).
    std::vector<std::pair<std::uint32_t, std::string>> zapisane;
};

// Which rows of a goods one write takes: all of them, its lines only or its goods row only.
enum class CzescTowaru { Calosc, Linie, Wiersz };

// One value of a row the rebuild writes: what it held and what it gets, as values and as the
// field's stored bytes (a blank, or fewer decimals than the field's, is taken back as it was).
struct ZmianaPola {
    std::string pole;
    Dziesietna stara, nowa;
    std::string stareBajty, noweBajty;
};

// A row the rebuild writes, with the print of the row before it (ZnacznikZmiany::odciskWiersza),
// where it lives (P: a table file, S: the server), its key's bytes (its goods, and for a line
// its document) and its values before and after: the marker holds them, so that the next start
// can tell the row as the rebuild found it, as it left it, or as someone else changed it since.
struct ZmianaWiersza {
    std::string tabela; // TOWAR or OBROTYT
    std::uint32_t rekord = 0;
    std::string odcisk;
    char tryb = 'P';
    std::string klucz;
    std::vector<ZmianaPola> pola;
};

// A goods computed and read, waiting for its write with the others of its batch.
struct TowarDoZapisu {
    std::string nazwa; // "MAGAZYN INDEX"
    Dziesietna ilosc;
    std::vector<ZmianaWiersza> zmiany;
};

// Where the area's table lives, as a marker's row names it.
char trybTabeli(ObszarRoboczy& o)
{
    return o.tabela().plikDbf() ? 'P' : 'S';
}

// The bytes of a row's key: the goods for TOWAR, the document and the goods for OBROTYT.
std::string kluczWiersza(const ObszarRoboczy& o, const std::string& tabela)
{
    std::string k;
    for (const char* p : tabela == "TOWAR"
                             ? std::vector<const char*>{"MAGAZYN", "INDEX"}
                             : std::vector<const char*>{"ROK", "SYMBOL", "MIESIAC", "NUMER", "MAGAZYN", "INDEX"})
        k += ZnacznikZmiany::bajtyPola(o, p);
    return k;
}

// A value as the write of a number field stores it.
std::string bajtyLiczby(ObszarRoboczy& o, const std::string& nazwa, Dziesietna v)
{
    std::string t;
    const int i = o.pozycjaPola(nazwa);
    if (i < 0 || !tekstPolaLiczbowego(o.tabela().pola()[static_cast<std::size_t>(i)], v.liczba(), t))
        throw BladWykonania("Wartość " + v.tekst() + " nie mieści się w polu " + nazwa + ".");
    return t;
}

// A value of the current row, as its value and its bytes, and what it is to get.
ZmianaPola zmianaPola(ObszarRoboczy& o, const std::string& nazwa, Dziesietna stara, Dziesietna nowa)
{
    return {nazwa, stara, nowa, ZnacznikZmiany::bajtyPola(o, nazwa), bajtyLiczby(o, nazwa, nowa)};
}

const char* const kRodzajZnacznikaStanow = "PrzywracanieStanow";

// The marker's lines: the run itself ("przebieg"), and while a batch of goods is being written
// the name of each goods of it that changes ("towar") and each of their rows: "TABELA rekord
// odcisk tryb klucz POLE stare nowe ..." (the key and the values as hex digits of their stored
// bytes).
ZnacznikZmiany::Pola polaZnacznikaStanow(const std::vector<TowarDoZapisu>& partia)
{
    ZnacznikZmiany::Pola p{{"przebieg", "1"}};
    for (const auto& towar : partia) {
        if (towar.zmiany.empty()) continue;
        p.emplace_back("towar", towar.nazwa);
        for (const ZmianaWiersza& z : towar.zmiany) {
            std::string w = z.tabela + " " + std::to_string(z.rekord) + " " + z.odcisk + " " + std::string(1, z.tryb) +
                            " " + naHex(z.klucz);
            for (const ZmianaPola& v : z.pola)
                w += " " + v.pole + " " + naHex(v.stareBajty) + " " + naHex(v.noweBajty);
            p.emplace_back("wiersz", w);
        }
    }
    return p;
}

// The marker of the run with no goods being written.
ZnacznikZmiany::Pola polaPrzebiegu()
{
    return {{"przebieg", "1"}};
}

// The rows a marker names; nullopt when a line of it is not one the rebuild writes.
std::optional<std::vector<ZmianaWiersza>> zmianyZeZnacznika(const ZnacznikZmiany::Odczyt& z)
{
    if (!z.pole("przebieg")) return std::nullopt;
    std::vector<ZmianaWiersza> w;
    for (const auto& [nazwa, wartosc] : z.pola) {
        if (nazwa != "wiersz") continue;
        std::vector<std::string> czesci;
        for (std::size_t od = 0; od <= wartosc.size();) {
            const std::size_t koniec = std::min(wartosc.find(' ', od), wartosc.size());
            czesci.push_back(wartosc.substr(od, koniec - od));
            od = koniec + 1;
        }
        if (czesci.size() < 8 || (czesci.size() - 5) % 3 != 0) return std::nullopt;
        ZmianaWiersza zm;
        zm.tabela = czesci[0];
        const auto rekord = liczbaCalkowita(czesci[1]);
        const auto klucz = zHex(czesci[4]);
        if ((zm.tabela != "TOWAR" && zm.tabela != "OBROTYT") || !rekord || *rekord < 1 ||
            *rekord > std::numeric_limits<std::uint32_t>::max() || czesci[2].empty() ||
            (czesci[3] != "P" && czesci[3] != "S") || !klucz || klucz->empty())
            return std::nullopt;
        zm.rekord = static_cast<std::uint32_t>(*rekord);
        zm.odcisk = czesci[2];
        zm.tryb = czesci[3][0];
        zm.klucz = *klucz;
        for (std::size_t i = 5; i < czesci.size(); i += 3) {
            const std::string& pole = czesci[i];
            const auto stara = zHex(czesci[i + 1]), nowa = zHex(czesci[i + 2]);
            if (!stara || !nowa || stara->empty() || stara->size() != nowa->size() ||
                !(pole == "CENA_WAZ" || (zm.tabela == "TOWAR" && pole == "STAN")))
                return std::nullopt;
            zm.pola.push_back({pole, {}, {}, *stara, *nowa});
        }
        w.push_back(std::move(zm));
    }
    if (!w.empty() && !z.pole("towar")) return std::nullopt;
    return w;
}

// The goods a marker names, for the user: each of a few, else the first ones and how many more.
std::string opisTowarow(const std::vector<std::string>& towary)
{
    constexpr std::size_t kNajwyzej = 10;
    std::string t;
    for (std::size_t i = 0; i < towary.size() && i < kNajwyzej; ++i)
        t += (i ? ", " : "") + towary[i];
    if (towary.size() > kNajwyzej) t += " i " + std::to_string(towary.size() - kNajwyzej) + " innych";
    return t;
}

// The goods a marker names as being written.
std::vector<std::string> towaryZnacznika(const ZnacznikZmiany::Pola& pola)
{
    std::vector<std::string> w;
    for (const auto& [nazwa, wartosc] : pola)
        if (nazwa == "towar" && !wartosc.empty()) w.push_back(wartosc);
    return w;
}

// Takes back the goods a killed rebuild was writing (the caller is in the rebuild's section,
// where there is one): each row the marker names that holds the values the rebuild gave it
// and, those put back, is again the row it found, gets its values back; a row as it was found
// is left; one changed since by someone else is left and named. Empty when the marker is gone;
// else what the user is to be told of the marker left or set aside.
std::string dokonczPrzywracanieZeZnacznika(const ZnacznikZmiany& znacznik)
{
    const ZnacznikZmiany::Odczyt z = znacznik.czytaj();
    if (!z.powod.empty()) {
        // Nothing is taken back by a marker that proves no company (one without a NIP, say);
        // the goods it names as being written when the run stopped are named, as the way to
        // make them whole: a new rebuild writes every goods anew.
        std::string tekst = znacznik.odloz(z.powod);
        if (const auto towary = towaryZnacznika(z.niedowiedzione); towary.size() == 1)
            tekst += " Jeśli plik dotyczy tej firmy, przerwano w nim zapis towaru " + towary[0] +
                     ": jego stan i ceny ważone jego pozycji mogą być zapisane tylko w części.";
        else if (!towary.empty())
            tekst += " Jeśli plik dotyczy tej firmy, przerwano w nim zapis towarów " + opisTowarow(towary) +
                     ": ich stany i ceny ważone ich pozycji mogą być zapisane tylko w części.";
        if (const auto p = std::find_if(z.niedowiedzione.begin(), z.niedowiedzione.end(),
                                        [](const auto& w) { return w.first == "przebieg"; });
            p != z.niedowiedzione.end())
            tekst += " Uruchom przywracanie stanów magazynowych ponownie (Administracja, Przywracanie stanów "
                     "magazynowych), aby przeliczyć stany i ceny ważone wszystkich towarów.";
        return tekst;
    }
    const auto zmiany = zmianyZeZnacznika(z);
    if (!zmiany) return znacznik.odloz("jest uszkodzony");
    const std::vector<std::string> towary = towaryZnacznika(z.pola);
    const bool jeden = towary.size() <= 1;
    const std::string towar = opisTowarow(towary);
    const std::string nieWycofano = "Nie udało się wycofać przerwanego przywracania stanów magazynowych (" +
                                    std::string(jeden ? "towar " : "towary ") + towar + "): ";
    const ZachowanieObszaru zachowanie;
    TabelaDbf::BezDowiazan bezDowiazan;
    std::map<std::string, int> obszary;
    struct Zamkniecie {
        std::map<std::string, int>& o;
        ~Zamkniecie()
        {
            for (const auto& [t, n] : o) {
                DBSELECTAREA(n);
                ZAMKNIJZBIOR();
            }
        }
    } zamkniecie{obszary};
    int wycofane = 0;
    std::vector<std::string> zmienione;
    for (const ZmianaWiersza& zm : *zmiany) {
        if (!obszary.count(zm.tabela)) {
            const int n = OTWORZZBIOR(sciezkaTabeli(zm.tabela, z.rok).string(), Wartosc(0), false);
            if (n <= 0) return nieWycofano + "nie można otworzyć tabeli " + zm.tabela + ".";
            obszary[zm.tabela] = n;
        }
        DBSELECTAREA(obszary[zm.tabela]);
        ObszarRoboczy& o = obszarStanow();
        const std::string wiersz = "rekord " + std::to_string(zm.rekord) + " tabeli " + zm.tabela;
        // A row is proved where the rebuild wrote it: a table moved since between its files and
        // the server holds its rows under other bytes, perhaps other numbers.
        if (trybTabeli(o) != zm.tryb) {
            zmienione.push_back(wiersz + " (tabelę przeniesiono od tego czasu " +
                                (zm.tryb == 'P' ? "z plików na serwer" : "z serwera do plików") + ")");
            continue;
        }
        o.idzDo(zm.rekord);
        if (o.eof() || o.usuniety()) {
            zmienione.push_back(wiersz + " (nie ma go w tabeli)");
            continue;
        }
        if (!o.zablokujRekord())
            return nieWycofano + wiersz +
                   " jest używany przez innego użytkownika. Wycofanie zostanie ponowione przy "
                   "następnym uruchomieniu programu.";
        if (kluczWiersza(o, zm.tabela) == zm.klucz && ZnacznikZmiany::odciskWiersza(o) == zm.odcisk) {
            o.odblokujRekordy(); // as the rebuild found it
            continue;
        }
        // The row is the one the rebuild wrote when it is the same row (its key), every field
        // holds the very bytes written, and with the bytes it had put back it is the row found.
        bool nowe = kluczWiersza(o, zm.tabela) == zm.klucz;
        ZnacznikZmiany::BajtyPol stare;
        for (const ZmianaPola& p : zm.pola) {
            nowe = nowe && ZnacznikZmiany::bajtyPola(o, p.pole) == p.noweBajty;
            stare.emplace_back(p.pole, p.stareBajty);
        }
        if (!nowe || ZnacznikZmiany::odciskZBajtami(o, stare) != zm.odcisk) {
            o.odblokujRekordy();
            zmienione.push_back(wiersz + " (zmieniony od tego czasu)");
            continue;
        }
        try {
            ZnacznikZmiany::zapiszBajtyPol(o, stare);
        } catch (const BladWykonania& e) {
            o.porzucZmiany();
            o.odblokujRekordy();
            return nieWycofano + wiersz + ": " + e.tekst() +
                   " Wycofanie zostanie ponowione przy następnym uruchomieniu "
                   "programu.";
        }
        o.odblokujRekordy();
        ++wycofane;
        ZnacznikZmiany::punktKontrolny();
    }
    if (!znacznik.usun()) return nieWycofano + "nie można usunąć pliku \"" + znacznik.plik().string() + "\".";
    ZnacznikZmiany::punktKontrolny();
    std::string tekst =
        "Przywracanie stanów magazynowych roku " + std::to_string(z.rok) + " zostało przerwane przed końcem.";
    if (wycofane > 0)
        tekst += (jeden ? " Wycofano zmiany towaru " + towar + ", którego zapis przerwano"
                        : " Wycofano zmiany towarów " + towar + ", których zapis przerwano") +
                 ": przywrócono poprzednie wartości w " + std::to_string(wycofane) + " wierszach.";
    if (!zmienione.empty()) {
        tekst += " Nie zmieniono wierszy " + std::string(jeden ? "towaru " : "towarów ") + towar +
                 ", które ktoś zmienił od tego czasu:";
        for (const std::string& w : zmienione)
            tekst += " " + w + ";";
        tekst.back() = '.';
    }
    tekst += " Stany i ceny ważone towarów, do których przywracanie nie doszło, pozostały bez zmian; uruchom "
             "przywracanie stanów magazynowych ponownie.";
    POWIADOMIENIE(tekst);
    return {};
}

// The rows of one goods the rebuild is to write, with the values they get: every row is locked
// and read (a row another program holds throws BladWykonania naming the holder, with nothing
// written and no lock kept). Values that do not change are not written; no row of a goods
// whose values are all as computed.
std::vector<ZmianaWiersza> zmianyTowaru(int towar, int linie, Dziesietna cena, Dziesietna ilosc,
                                        const std::map<std::uint32_t, Dziesietna>& ceny)
{
    const auto zwolnij = [&] {
        for (const int obszar : {linie, towar}) {
            DBSELECTAREA(obszar);
            RECUNLOCK();
        }
        DBSELECTAREA(towar);
    };
    std::vector<ZmianaWiersza> zmiany;
    try {
        DBSELECTAREA(towar);
        FORCERECLOCK();
        ObszarRoboczy& t = obszarStanow();
        const Dziesietna stan = Dziesietna::zLiczby(pole("STAN")), cenaTowaru = Dziesietna::zLiczby(pole("CENA_WAZ"));
        ZmianaWiersza wiersz{"TOWAR",       t.numerRekordu(),         ZnacznikZmiany::odciskWiersza(t),
                             trybTabeli(t), kluczWiersza(t, "TOWAR"), {}};
        // Only a value that changes is written: a blank field of the same value stays blank.
        if (stan != ilosc) wiersz.pola.push_back(zmianaPola(t, "STAN", stan, ilosc));
        if (cenaTowaru != cena) wiersz.pola.push_back(zmianaPola(t, "CENA_WAZ", cenaTowaru, cena));
        DBSELECTAREA(linie);
        ObszarRoboczy& l = obszarStanow();
        for (const auto& [rekord, nowa] : ceny) {
            l.idzDo(rekord);
            FORCERECLOCK();
            const Dziesietna byla = Dziesietna::zLiczby(pole("CENA_WAZ"));
            if (byla != nowa)
                zmiany.push_back({"OBROTYT",
                                  rekord,
                                  ZnacznikZmiany::odciskWiersza(l),
                                  trybTabeli(l),
                                  kluczWiersza(l, "OBROTYT"),
                                  {zmianaPola(l, "CENA_WAZ", byla, nowa)}});
            RECUNLOCK();
        }
        // The goods row last: a write refused before it leaves only lines to take back.
        if (!wiersz.pola.empty()) zmiany.push_back(std::move(wiersz));
    } catch (const BladWykonania&) {
        zwolnij();
        throw;
    }
    zwolnij();
    return zmiany;
}

// How many rows one marker names at most: the marker is written (and the tables written before
// it synced) once a batch, not once a goods, and stays far below the size a marker is read to
// (some 200 bytes a row). Each batch ends with both tables synced, so fewer batches also leave
// fewer journals' syncs short of full.
constexpr std::size_t kWierszyNaZnacznik = 20'000;

// Writes back the prices the lines held before this run wrote them, the last written first; a
// line that cannot be written back is added to niecofniete.
void cofnijLinie(int linie, const std::vector<std::pair<std::uint32_t, std::string>>& zapisane,
                 std::vector<std::uint32_t>& niecofniete)
{
    DBSELECTAREA(linie);
    for (auto it = zapisane.rbegin(); it != zapisane.rend(); ++it) {
        try {
            obszarStanow().idzDo(it->first);
            FORCERECLOCK();
            ZnacznikZmiany::zapiszBajtyPol(obszarStanow(), {{"CENA_WAZ", it->second}});
            ZnacznikZmiany::punktKontrolny();
        } catch (const BladWykonania&) {
            obszarStanow().porzucZmiany();
            niecofniete.push_back(it->first);
        }
        RECUNLOCK();
    }
    std::sort(niecofniete.begin(), niecofniete.end());
}

// One goods' lines and its row written as one, after the marker of its batch named them (with
// both tables on the SQL server: one transaction, no marker). Each row is locked again and
// written only when it is still the row that was read: one changed since ends the write. A row
// another program took meanwhile leaves the goods unwritten and named, the run goes on. A write
// refused on the way (a full disk) writes back what was written of the lines and the goods are
// not written; the marker then names the run only (the goods of the batch written before it
// are whole), or keeps naming the batch when a line could not be written back. A part of the
// goods (czesc) is written the same way, its marker left to the caller; linieZapisane says its
// lines were written before (a refused lock of its row then ends the write).
ZapisTowaru zapiszTowar(int towar, int linie, const TowarDoZapisu& dane, const ZnacznikZmiany* znacznik, int rok,
                        CzescTowaru czesc = CzescTowaru::Calosc, bool linieZapisane = false)
{
    ZapisTowaru w;
    const auto wCzesci = [&](const ZmianaWiersza& z) {
        return czesc == CzescTowaru::Calosc || (z.tabela == "TOWAR") == (czesc == CzescTowaru::Wiersz);
    };
    if (std::none_of(dane.zmiany.begin(), dane.zmiany.end(), wCzesci)) return w;
    std::optional<TransakcjaSql> transakcja;
    if (!znacznik) transakcja.emplace();
    auto& zapisane = w.zapisane; // lines written, with the bytes they held
    const auto cofnij = [&] {
        if (transakcja) {
            transakcja.reset(); // rolled back: nothing of the goods is on the server
            zapisane.clear();
            for (const int obszar : {towar, linie}) {
                DBSELECTAREA(obszar);
                obszarStanow().tabela().poczatekPrzejscia();
            }
            return;
        }
        cofnijLinie(linie, zapisane, w.niecofniete);
        zapisane.clear();
    };
    const auto zwolnij = [&] {
        for (const int obszar : {linie, towar}) {
            DBSELECTAREA(obszar);
            RECUNLOCK();
        }
        DBSELECTAREA(towar);
    };
    bool zapisano = linieZapisane; // a value of the goods written (then a refused lock ends the write)
    try {
        for (const ZmianaWiersza& z : dane.zmiany) {
            if (!wCzesci(z)) continue;
            DBSELECTAREA(z.tabela == "TOWAR" ? towar : linie);
            obszarStanow().idzDo(z.rekord);
            try {
                FORCERECLOCK();
            } catch (const BladWykonania& e) {
                if (zapisano) throw;
                zwolnij();
                transakcja.reset();
                w.pozostawiony = e.tekst();
                return w;
            }
            // Changed since it was read (the marker's print would no longer tell it): not written.
            if (ZnacznikZmiany::odciskWiersza(obszarStanow()) != z.odcisk)
                throw BladWykonania("Rekord " + std::to_string(z.rekord) + " tabeli " + z.tabela +
                                    " został zmieniony w trakcie przywracania stanów.");
            try {
                for (const ZmianaPola& p : z.pola)
                    obszarStanow().ustawPole(p.pole, Wartosc(p.nowa.liczba()));
                obszarStanow().zapisz();
            } catch (const BladWykonania&) {
                obszarStanow().porzucZmiany();
                throw;
            }
            zapisano = true;
            if (z.tabela != "TOWAR") zapisane.emplace_back(z.rekord, z.pola[0].stareBajty);
            RECUNLOCK();
            ZnacznikZmiany::punktKontrolny();
        }
        if (transakcja) transakcja->zatwierdz();
    } catch (const BladWykonania& e) {
        w.blad = e.tekst();
        zwolnij();
        cofnij();
        // Taken back whole: the marker no longer names the goods (the tables written before
        // it, the batch's goods written whole among them, are synced first).
        if (czesc == CzescTowaru::Calosc && znacznik && w.niecofniete.empty() &&
            znacznik->zapisz(rok, polaPrzebiegu())) {
            ZnacznikZmiany::punktKontrolny();
        }
        zwolnij();
        return w;
    }
    zwolnij();
    w.zmieniono = true;
    return w;
}

// Why this user may not write the table of the area (empty when it may): a file only read, or
// one whose writes the table layer refuses.
std::string odmowaZapisu(int obszar, const std::string& tabela, int rok)
{
    DBSELECTAREA(obszar);
    const TabelaDbf* dbf = obszarStanow().tabela().plikDbf();
    if (!dbf) return {};
    if (::faccessat(AT_FDCWD, dbf->sciezka().c_str(), W_OK, AT_EACCESS) == 0 && !dbf->tylkoDoOdczytu()) return {};
    return "brak uprawnień do zapisu tabeli " + tabela + " roku " + std::to_string(rok) + " (plik \"" +
           dbf->sciezka().string() + "\")";
}

} // namespace

void PrzywracanieStanowMagazynowychReplace(const std::string& magazyn, const std::string& indeks, double cena)
{
    zapiszWBiezacym(magazyn, indeks, [&] { obszarStanow().ustawPole("CENA_WAZ", Wartosc(cena)); });
}

bool PRZYWRACANIESTANOWMAGAZYNOWYCH()
{
    const std::string tytul = TYTUL_PRZYWRACANIA_STANOW;
    const bool siec = Siec::wersjaSieciowa();
    if (siec && !KontrolaUzytkownikow::dostep("Otworzenie okna \"" + tytul + "\"")) {
        NIEPOWODZENIE(std::string(KontrolaUzytkownikow::TEKST_ODMOWY) + "\r" + tytul);
        return false;
    }
    // The rebuild writes over every stock and weighted price: Enter answers "Nie".
    if (!PYTANIEDOMYSLNIENIE(
            "Zamierzasz przywrócić stany magazynowe na podstawie wystawionych dokumentów magazynowych. Przed "
            "kontynuowaniem zalecane jest wykonanie kopii bezpieczeństwa. Z opcji tej zalecane jest korzystać "
            "jedynie w przypadku uszkodzenia kartoteki towarów.\r\nCzy jesteś pewien, że chcesz teraz przywrócić "
            "stany magazynowe?"))
        return false;
    if (siec && !SekcjaSieciowa::wejdz(tytul, true)) return false;
    KomunikatyOdlozone odlozone; // told once the section is left
    std::vector<std::string> pominiete, ujemne;
    std::vector<std::string> zajete; // goods left for a row another program holds, with the holder
    int zmienione = 0;               // goods whose row or lines changed
    std::string odmowa;              // why nothing was written at all
    std::string przerwanie;          // the write that ended the run, and what it left
    bool otwarte = false;            // both tables opened
    // Goods left for a row of theirs (or one that may be theirs) that is not sound, and goods
    // rows that are not: each said with the row and its faults.
    std::vector<std::string> niezgodne;
    {
        // The goods table, the progress window, the caller's area and the section are given
        // back on every way out, an error included. No table is opened through a link.
        TabelaDbf::BezDowiazan bezDowiazan;
        const int poprzedni = SELECT();
        int towar = 0, linie = 0;
        std::unique_ptr<OknoPostepu> postep;
        // Run from a destructor, so nothing may leave it: each step's failure is reported and
        // the next step still runs (the section is left even when the table cannot be closed).
        const auto krok = [](const std::function<void()>& k) noexcept {
            try {
                k();
            } catch (const std::exception& e) {
                Diagnostyka::raportujBlad(e);
            } catch (...) {
                Diagnostyka::raportujBlad(
                    std::string("Przywracanie stanów magazynowych: nieznany błąd przy zakończeniu"));
            }
        };
        const auto sprzatanie = [&] {
            for (int* obszar : {&towar, &linie})
                krok([&] {
                    if (*obszar > 0) {
                        DBSELECTAREA(*obszar);
                        ZAMKNIJZBIOR();
                    }
                });
            krok([&] {
                if (postep) postep->destroy();
            });
            krok([&] { DBSELECTAREA(poprzedni); });
            krok([&] {
                if (siec) SekcjaSieciowa::opusc(tytul);
            });
        };
        struct Sprzatanie {
            std::function<void()> f;
            ~Sprzatanie() { f(); }
        } naKoniec{sprzatanie};

        const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
        // A table a file of which is a symbolic link is never opened: nothing is written through it.
        for (const char* t : {"TOWAR", "OBROTYT", "OBROTYD"})
            if (const auto linki = dowiazaniaTabeli(t, XDLISSINGLETABLE(t) ? 0 : rok); !linki.empty() && odmowa.empty())
                odmowa = "tabela " + std::string(t) + " roku " + std::to_string(rok) + ": " + opisDowiazan(linki);
        // A table whose fields are not the program's, or whose code page is not one the program
        // reads its tables in (its texts, goods keys among them, would be other letters), refuses
        // the run before anything is read: told by the field or the byte, also where the table
        // layer would refuse the file (a memo field without its memo file). The headers, read
        // for the corrections, are looked at in their file (not opened: nothing is made beside it).
        const auto niezgodnaTabela = [&](const std::string& nazwa, const std::vector<std::string>& usterki,
                                         const std::string& strona) {
            std::string uklad;
            for (const std::string& u : usterki)
                uklad += (uklad.empty() ? "" : "; ") + u;
            const std::string plik = "plik tabeli " + nazwa + " roku " + std::to_string(rok);
            if (!uklad.empty()) return plik + " ma pola inne niż tabela programu: " + uklad;
            return strona.empty() ? strona : plik + " " + strona;
        };
        for (const char* t : {"TOWAR", "OBROTYT", "OBROTYD"})
            if (odmowa.empty() && !XDLISSQLTABLE(t)) {
                const auto plik = sciezkaTabeli(t, rok);
                odmowa = niezgodnaTabela(t, usterkiUkladu(plik, t), usterkaStronyKodowej(plik));
            }
        // A table that does not open (a file the table layer refuses) is told with the reason.
        if (odmowa.empty()) {
            // In record order: every row of the table itself, whatever its index files hold.
            towar = OTWORZZBIOR("TOWAR", Wartosc(0), true);
            if (towar > 0) linie = OTWORZZBIOR("OBROTYT", Wartosc(0), true);
        }
        otwarte = towar > 0 && linie > 0;
        // The same of the tables as opened (on the server: their columns), and a table this
        // user may only read refuses the run before anything is written.
        for (const auto& [obszar, nazwa] : {std::pair{towar, "TOWAR"}, std::pair{linie, "OBROTYT"}})
            if (otwarte && odmowa.empty()) {
                DBSELECTAREA(obszar);
                odmowa = niezgodnaTabela(nazwa, usterkiUkladu(obszarStanow().tabela(), nazwa),
                                         usterkaStronyKodowej(obszarStanow().tabela()));
            }
        if (otwarte && odmowa.empty()) {
            odmowa = odmowaZapisu(towar, "TOWAR", rok);
            if (odmowa.empty()) odmowa = odmowaZapisu(linie, "OBROTYT", rok);
            DBSELECTAREA(towar);
        }
        // A table file whose count disagrees with its length (as the open left it: the records
        // a stopped change of this program appended are taken in by then) was or would be read
        // by the wrong count: the rebuild computes nothing from it, as the repair does not.
        if (std::error_code e; otwarte && odmowa.empty() && !XDLISSQLTABLE("OBROTYD") &&
                               std::filesystem::exists(sciezkaTabeli("OBROTYD", rok), e)) {
            // The headers, read by queries later, opened once here so that their open settles
            // them as it settles the two tables above.
            if (const int naglowki = OTWORZZBIOR("OBROTYD", Wartosc(0), true); naglowki > 0) {
                DBSELECTAREA(naglowki);
                ZAMKNIJZBIOR();
            } else {
                // The corrections' headers are not read: nothing is computed without them.
                odmowa = "nie można otworzyć tabeli OBROTYD roku " + std::to_string(rok);
            }
            DBSELECTAREA(towar);
        }
        for (const char* t : {"TOWAR", "OBROTYT", "OBROTYD"})
            if (otwarte && odmowa.empty() && !XDLISSQLTABLE(t))
                if (const auto n = niezgodnaLiczbaRekordow(sciezkaTabeli(t, rok))) {
                    std::string opis = n->opis();
                    opis.pop_back(); // its full stop
                    odmowa = "p" + opis.substr(1) +
                             ", więc tabeli nie odczytano. Liczbę jej rekordów ustali naprawa "
                             "bazy danych (Administracja, Naprawa bazy danych)";
                }
        // A rebuild a killed run left half-way is taken back before this one writes (in the
        // section of the rebuild no other workstation runs one); with both tables on the server
        // each goods is one transaction and needs no marker.
        const ZnacznikZmiany znacznik(kRodzajZnacznikaStanow);
        const bool zZnacznikiem = !(XDLISSQLTABLE("TOWAR") && XDLISSQLTABLE("OBROTYT"));
        if (otwarte && odmowa.empty() && znacznik.jest()) {
            const std::string powod = dokonczPrzywracanieZeZnacznika(znacznik);
            if (!powod.empty() && znacznik.jest())
                odmowa = "nie zakończono przerwanego przywracania stanów. " + powod;
            else if (!powod.empty())
                odlozone.niepowodzenie(powod); // set aside: told after the run, which goes on without it
        }
        // The marker is written with the first batch of goods that changes, before its first row:
        // until then nothing is written that a killed run would leave half-way.
        bool zostawZnacznik = false; // goods a killed write left for the next start to take back
        bool znacznikPisany = false; // a write of the marker was begun (it may be there)
        if (otwarte && odmowa.empty()) {
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
                postep = std::make_unique<OknoPostepu>(static_cast<int>(obszarStanow().liczbaRekordow()), tytul);
                postep->show();
            }
            std::vector<PoleTabeli> polaTowaru;
            for (const auto& p : obszarStanow().tabela().pola())
                if (p.nazwa == "STAN" || p.nazwa == "CENA_WAZ") polaTowaru.push_back(p);
            zapomnijOdczytaneTabele();
            LinieLat lata(rok);
            std::vector<LiniaNiepewna> niepewne = lata.biezacy().niepewne;
            // On the server also the lines of the company whose year is NULL or no year's (no
            // year's walk reaches them). A goods any of them may be of is not rebuilt.
            for (const WierszPozaLatami& l : wierszePozaLatami("OBROTYT", podstawy::DaneRoczne::dostepneLata()))
                niepewne.push_back({l.magazyn, l.indeks,
                                    "Tabela OBROTYT na serwerze, wiersz " + std::to_string(l.wiersz) + ": " + l.opis});
            std::set<std::size_t> nazwane; // those named with goods
            // Goods computed and read wait in a batch; the marker names the rows of the whole
            // batch before the first of them is written, so the tables are synced and the
            // marker written once a batch, not once a goods.
            std::vector<TowarDoZapisu> partia;
            std::size_t wierszePartii = 0;
            const auto zapiszPartieRaz = [&] {
                std::vector<TowarDoZapisu> p = std::exchange(partia, {});
                const bool zeZmianami = std::exchange(wierszePartii, 0) > 0;
                if (zZnacznikiem && zeZmianami) {
                    znacznikPisany = true;
                    if (!znacznik.zapisz(rok, polaZnacznikaStanow(p))) {
                        const auto pierwszy =
                            std::find_if(p.begin(), p.end(), [](const TowarDoZapisu& t) { return !t.zmiany.empty(); });
                        przerwanie = "Nie zapisano stanu towaru " + pierwszy->nazwa + ": nie można zapisać pliku \"" +
                                     znacznik.plik().string() +
                                     "\". Stany i ceny ważone tego towaru i towarów po nim pozostały bez zmian.";
                        return;
                    }
                    ZnacznikZmiany::punktKontrolny();
                }
                // A refused write (a full disk): the run ends here, said with what it left.
                const auto przerwij = [&](const TowarDoZapisu& t, const std::string& blad,
                                          const std::vector<std::uint32_t>& niecofniete) {
                    przerwanie = "Nie zapisano stanu towaru " + t.nazwa + ": " + blad +
                                 " Stany i ceny ważone tego towaru i towarów po nim pozostały bez zmian.";
                    if (!niecofniete.empty()) {
                        przerwanie += " Nie udało się przywrócić poprzednich cen ważonych pozycji (rekordy";
                        for (const std::uint32_t r : niecofniete)
                            przerwanie += " " + std::to_string(r);
                        przerwanie += " tabeli OBROTYT roku " + std::to_string(rok) +
                                      "): po zwolnieniu miejsca na dysku uruchom przywracanie stanów ponownie.";
                        zostawZnacznik = zZnacznikiem;
                    }
                };
                const auto zapisany = [&](const TowarDoZapisu& t, bool zmieniono) {
                    if (zmieniono) ++zmienione;
                    if (t.ilosc < Dziesietna()) {
                        std::string stan = t.ilosc.tekst();
                        std::replace(stan.begin(), stan.end(), '.', ',');
                        ujemne.push_back(t.nazwa + ": " + stan);
                    }
                };
                if (!zZnacznikiem) {
                    for (const TowarDoZapisu& t : p) {
                        const ZapisTowaru z = zapiszTowar(towar, linie, t, nullptr, rok);
                        DBSELECTAREA(towar);
                        if (!z.pozostawiony.empty()) {
                            // A row of the goods another program took since it was read.
                            zajete.push_back(t.nazwa + ": " + z.pozostawiony);
                            continue;
                        }
                        if (!z.blad.empty()) return przerwij(t, z.blad, z.niecofniete);
                        zapisany(t, z.zmieniono);
                    }
                    return;
                }
                // With the marker naming the whole batch, the lines of its goods are written first
                // and their goods rows after them: a sync the journals make as their pending writes
                // fill them then finds one table's writes, not a few of the other's beside them.
                // A goods is left (a row another program took) or its write refused as when it is
                // written whole: a goods row refused after its lines takes back the lines of the
                // goods from it on, so the goods before it are whole and those from it unchanged.
                const TabelaDbf::ZapisWieluWierszy wieleWierszy;
                std::vector<ZapisTowaru> linieTowarow(p.size());
                std::vector<bool> pozostawione(p.size(), false);
                std::size_t koniec = p.size(); // the goods whose lines were refused (none: the size)
                std::optional<std::size_t> nieudany;
                std::string blad;
                std::vector<std::uint32_t> niecofniete;
                for (std::size_t i = 0; i < p.size(); ++i) {
                    ZapisTowaru& z = linieTowarow[i];
                    z = zapiszTowar(towar, linie, p[i], &znacznik, rok, CzescTowaru::Linie);
                    DBSELECTAREA(towar);
                    if (!z.pozostawiony.empty()) {
                        zajete.push_back(p[i].nazwa + ": " + z.pozostawiony);
                        pozostawione[i] = true;
                    } else if (!z.blad.empty()) {
                        nieudany = koniec = i;
                        blad = z.blad;
                        niecofniete = z.niecofniete;
                        break;
                    }
                }
                for (std::size_t i = 0; i < koniec; ++i) {
                    if (pozostawione[i]) continue;
                    const bool zLiniami = !linieTowarow[i].zapisane.empty();
                    const ZapisTowaru z =
                        zapiszTowar(towar, linie, p[i], &znacznik, rok, CzescTowaru::Wiersz, zLiniami);
                    DBSELECTAREA(towar);
                    if (!z.pozostawiony.empty()) {
                        zajete.push_back(p[i].nazwa + ": " + z.pozostawiony);
                        continue;
                    }
                    if (!z.blad.empty()) {
                        for (std::size_t j = koniec; j-- > i;)
                            if (!pozostawione[j]) cofnijLinie(linie, linieTowarow[j].zapisane, niecofniete);
                        DBSELECTAREA(towar);
                        nieudany = i;
                        blad = z.blad;
                        break;
                    }
                    zapisany(p[i], zLiniami || z.zmieniono);
                }
                if (!nieudany) return;
                przerwij(p[*nieudany], blad, niecofniete);
                // Taken back whole: the marker no longer names the goods (the tables written
                // before it, the batch's goods written whole among them, are synced first).
                if (niecofniete.empty() && znacznik.zapisz(rok, polaPrzebiegu())) ZnacznikZmiany::punktKontrolny();
            };
            const auto zapiszPartie = [&] {
                try {
                    zapiszPartieRaz();
                } catch (const std::exception& e) {
                    // Neither a refused write nor a held row (a table that cannot be synced): the
                    // marker, which may name goods written in part, stays for the next start.
                    DBSELECTAREA(towar);
                    przerwanie = "Przywracanie przerwano: " + opisBledu(e) +
                                 " Przy następnym uruchomieniu programu zmiany towarów, których zapis przerwano, "
                                 "zostaną wycofane; stany i ceny ważone towarów po nich pozostały bez zmian.";
                    zostawZnacznik = zZnacznikiem;
                    Diagnostyka::raportujBlad(e);
                }
            };
            DBSELECTAREA(towar);
            for (obszarStanow().naPoczatek(); !obszarStanow().eof() && przerwanie.empty(); obszarStanow().pomin()) {
                // A goods row that is not sound is not read (its logical may say goods or
                // service): named, left as it is.
                if (const UsterkiWiersza u = usterkiWiersza("TOWAR", rok); !u.zdrowy()) {
                    niezgodne.push_back("Tabela TOWAR roku " + std::to_string(rok) + ", rekord " +
                                        std::to_string(obszarStanow().numerRekordu()) + ": " + u.tekstOpisow());
                    if (postep) postep->zrob();
                    continue;
                }
                if (obszarStanow().pole("TOWAR").jakoLogiczna()) {
                    const std::string magazyn = obszarStanow().pole("MAGAZYN").jakoTekst(),
                                      indeks = obszarStanow().pole("INDEX").jakoTekst();
                    if (const auto linie = linieNiepewneTowaru(niepewne, magazyn, indeks); !linie.empty()) {
                        for (const std::size_t i : linie) {
                            niezgodne.push_back(ALLTRIM(magazyn) + " " + ALLTRIM(indeks) + ": " + niepewne[i].opis);
                            nazwane.insert(i);
                        }
                        if (postep) postep->zrob();
                        continue;
                    }
                    // Goods whose items cannot be computed keep their stock and their items'
                    // prices; the run goes on with the next goods and names them at its end.
                    try {
                        Dziesietna cena, ilosc;
                        const auto ceny = przeliczTowar(lata, magazyn, indeks, polaTowaru, cena, ilosc);
                        TowarDoZapisu t{ALLTRIM(magazyn) + " " + ALLTRIM(indeks), ilosc, {}};
                        try {
                            t.zmiany = zmianyTowaru(towar, linie, cena, ilosc, ceny);
                        } catch (const BladWykonania& e) {
                            // A row of the goods another program holds: left, named with the holder.
                            DBSELECTAREA(towar);
                            zajete.push_back(t.nazwa + ": " + e.tekst());
                            if (postep) postep->zrob();
                            continue;
                        }
                        DBSELECTAREA(towar);
                        wierszePartii += t.zmiany.size();
                        partia.push_back(std::move(t));
                    } catch (const BladWiersza& e) {
                        DBSELECTAREA(towar);
                        niezgodne.push_back(ALLTRIM(magazyn) + " " + ALLTRIM(indeks) + ": " + e.tekst());
                    } catch (const std::exception& e) {
                        // Named with the reason: the user can act on it (a folder, a value, a file).
                        DBSELECTAREA(towar);
                        std::string powod = opisBledu(e);
                        if (!powod.empty() && powod.back() == '.') powod.pop_back();
                        pominiete.push_back(ALLTRIM(magazyn) + " " + ALLTRIM(indeks) +
                                            (powod.empty() ? std::string() : ": " + powod));
                        Diagnostyka::raportujBlad(e);
                    }
                    if (wierszePartii >= kWierszyNaZnacznik) {
                        const std::uint32_t biezacy = obszarStanow().numerRekordu();
                        zapiszPartie();
                        DBSELECTAREA(towar);
                        obszarStanow().idzDo(biezacy);
                    }
                }
                if (postep) postep->zrob();
            }
            if (przerwanie.empty()) zapiszPartie();
            // A line not sound whose goods were not rebuilt for another reason (their row not
            // sound, or no goods row) is named too.
            for (std::size_t i = 0; i < niepewne.size(); ++i)
                if (!nazwane.count(i)) niezgodne.push_back(niepewne[i].opis);
            // The run is over (whole, or stopped with every goods whole): the marker goes; one
            // that names goods left half-way by a failed write stays for the next start.
            if (zZnacznikiem && znacznikPisany && !zostawZnacznik && !znacznik.usun())
                Diagnostyka::trace("Nie usunięto pliku " + znacznik.plik().string());
        }
    }
    odlozone.powiedz();
    if (!otwarte && odmowa.empty()) return false; // the open told why
    if (!odmowa.empty()) {
        NIEPOWODZENIE("Nie przywrócono stanów magazynowych: " + odmowa + ". Żadne dane nie zostały zmienione.");
        return false;
    }
    // What changed is said as it is: nothing, when nothing did.
    // Goods left are never said to be as the documents give them.
    const bool pozostawione = !pominiete.empty() || !niezgodne.empty() || !zajete.empty() || !przerwanie.empty();
    std::string koniec = zmienione > 0
                             ? "Zmiany zostały dokonane. Sprawdź poprawność stanów magazynowych. Ceny ważone mogą "
                               "odbiegać od wyznaczanych cen ważonych ze względu na kolejność wprowadzania dokumentów."
                         : pozostawione ? "Nie dokonano żadnych zmian. Stany i ceny ważone towarów wymienionych niżej "
                                          "mogą nie wynikać z dokumentów."
                                        : "Nie dokonano żadnych zmian: stany magazynowe i ceny ważone są takie, jak "
                                          "wynikają z dokumentów.";
    if (!przerwanie.empty()) koniec += "\r\n\r\n" + przerwanie;
    if (!pominiete.empty()) {
        koniec += "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można obliczyć (stany "
                  "pozostały bez zmian):";
        for (const std::string& t : pominiete)
            koniec += "\r\n" + t + ".";
    }
    if (!zajete.empty()) {
        koniec +=
            "\r\n\r\nNie przeliczono stanów towarów, których wiersz jest używany przez inny program (stany i ceny "
            "pozostały bez zmian; uruchom przywracanie stanów ponownie, gdy zostanie zwolniony):";
        for (const std::string& t : zajete)
            koniec += "\r\n" + t;
    }
    if (!niezgodne.empty()) {
        koniec +=
            "\r\n\r\nNie przeliczono stanów towarów, których wiersz w tabelach zawiera wartości, jakich program nie "
            "zapisuje (stany i ceny pozostały bez zmian):";
        for (const std::string& t : niezgodne)
            koniec += "\r\n" + t + ".";
    }
    if (!ujemne.empty()) {
        koniec += "\r\n\r\nTowary, których stan jest poniżej zera:";
        for (const std::string& t : ujemne)
            koniec += "\r\n" + t;
    }
    if (!przerwanie.empty()) {
        NIEPOWODZENIE(koniec);
        return false;
    }
    POWIADOMIENIE(koniec);
    return true;
}

bool dokonczPrzerwanePrzywracanieStanow()
{
    return dokonczZmianeWSekcji(ZnacznikZmiany(kRodzajZnacznikaStanow), TYTUL_PRZYWRACANIA_STANOW,
                                dokonczPrzywracanieZeZnacznika);
}

std::filesystem::path plikZnacznikaPrzywracaniaStanow()
{
    return ZnacznikZmiany(kRodzajZnacznikaStanow).plik();
}

std::string przedPrzeniesieniemTabeliStanow(const std::string& tabela)
{
    if (tabela != "TOWAR" && tabela != "OBROTYT") return {};
    const ZnacznikZmiany znacznik(kRodzajZnacznikaStanow);
    if (!znacznik.jest()) return {};
    const std::string czeka =
        "czeka przerwane przywracanie stanów magazynowych zapisane w pliku \"" + znacznik.plik().string() + "\". ";
    // In the rebuild's section, never waiting: a rebuild running on another workstation owns
    // the marker, and its rows are not to be moved under it.
    std::string powod;
    bool odlozony = false;
    {
        const WSekcjiSieciowej wSekcji(TYTUL_PRZYWRACANIA_STANOW, std::chrono::milliseconds(0));
        if (!wSekcji.weszla())
            return czeka + (wSekcji.powod().empty()
                                ? "Przywracanie stanów trwa na innym stanowisku; spróbuj ponownie, gdy się zakończy."
                                : "Nie można rozpocząć operacji \"" + std::string(TYTUL_PRZYWRACANIA_STANOW) +
                                      "\": " + wSekcji.powod() + ".");
        if (!znacznik.jest()) return {}; // that rebuild ended meanwhile
        powod = dokonczPrzywracanieZeZnacznika(znacznik);
        if (powod.empty()) return {};
        odlozony = !znacznik.jest();
    }
    // Told once the section is left: set aside, nothing of it is left to wait.
    if (odlozony) {
        NIEPOWODZENIE(powod);
        return {};
    }
    return czeka + powod;
}

void zarejestrujPrzywracanieStanowMagazynowych()
{
    // The rows a killed rebuild names are proved where it wrote them: it is taken back (or
    // the move refused) before either of its tables moves between its files and the server.
    ustawWarunekPrzeniesieniaTabeli(kRodzajZnacznikaStanow, przedPrzeniesieniemTabeliStanow);
    zarejestrujFunkcje("PRZYWRACANIESTANOWMAGAZYNOWYCH",
                       [](Argumenty) -> Wartosc { return Wartosc(PRZYWRACANIESTANOWMAGAZYNOWYCH()); });
}

} // namespace jx
