// Stock of one goods item: the quantity free to sell now, the quantity on hand at a past
// point (a day's end or one document line) rolled back from the card's stock, and that
// quantity split into FIFO batches of the latest receipts with their net domestic prices.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "vat/Kursy.h"

#include "EnumeratorRekordow.h"
#include "Katalog.h"
#include "ParserXql.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace jx::podstawy {

namespace {

const char* const kKarta = "FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}";
// Stock-raising documents: their lines are the FIFO batches.
const char* const kPrzychody = "KPZ|PZ |PW |BO |MM+|PR |RR |KRR";
// Documents that move no stock.
const char* const kBezRuchu = "KFW|FW |FP |KFP|WZ+|FA+|FZ |KFZ";
const char* const kStanSql = "SELECT ID, SYMBOL, MAGAZYN, [INDEX], DATA_DOK, ILOSC FROM OBROTYT WHERE MAGAZYN={1} AND "
                             "[INDEX]={2} AND DATA_DOK>={3} ORDER BY DATA_DOK DESC, ID DESC";
const char* const kFifoSql = "SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} AND SYMBOL IN ('PW ', 'PZ ', "
                             "'BO ', 'MM+', 'PR ', 'RR ', 'KPZ', 'KRR') ORDER BY DATA_DOK DESC, ID DESC";

Data dataPola(const char* pole)
{
    return magazyn::kolumna(pole).value_or(Wartosc()).jakoData();
}

// The years a walk back from the position covers: from the position's year (without a
// position, the first year kept) to the current one, each year's file newest first. On the
// SQL server the walk reads the same years' rows.
void lata(EnumeratorRekordow& e, const PozycjaMagazynu& p)
{
    const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    int od = biezacy;
    if (p.rodzaj != PozycjaMagazynu::Rodzaj::Brak && !p.data.pusta()) {
        od = p.data.rok();
    } else {
        const std::vector<int> dostepne = DaneRoczne::dostepneLata();
        if (!dostepne.empty()) od = dostepne.front();
    }
    e.odRoku = std::min(od, biezacy);
    e.doRoku = biezacy;
}

// Whether the current line lies after the position (and so is rolled back or passed over).
// `wlacznie`: the line at an array position counts as done.
bool poPozycji(const PozycjaMagazynu& p, const Data& data, double rekord, bool wlacznie)
{
    switch (p.rodzaj) {
    case PozycjaMagazynu::Rodzaj::Dzien:
        return data > p.data;
    case PozycjaMagazynu::Rodzaj::Wiersz:
        if (data != p.data) return data > p.data;
        return wlacznie ? rekord > p.rekord : rekord >= p.rekord;
    case PozycjaMagazynu::Rodzaj::Brak:
        break;
    }
    return true;
}

// The current line belongs to the goods item (a walk of the index without a text keeps to the
// key anyway; the test costs nothing).
bool tenTowar(const std::string& magazyn, const std::string& indeks)
{
    return RTRIM(magazyn::tekst("MAGAZYN")) == RTRIM(magazyn) && RTRIM(magazyn::tekst("INDEX")) == RTRIM(indeks);
}

struct NotaKorekty {
    double rok = 0;
    std::string symbol;
    double miesiac = 0;
    double numer = 0;
    Dziesietna nowa;
    Dziesietna stara;
    Dziesietna ilosc;
    Data data;
};

// A warehouse document's key, as its header row in OBROTYD and its lines carry it.
struct KluczNaglowka {
    double rok = 0;
    std::string symbol;
    double miesiac = 0;
    double numer = 0;
    friend auto operator<=>(const KluczNaglowka&, const KluczNaglowka&) = default;
};

// What FIFO takes from a receipt's header.
struct NaglowekFifo {
    Dziesietna kurs;
    std::string waluta;
    bool brutto = false;
    Data data;
    double krok = 0;
    std::string ksymbol;
    double kmiesiac = 0;
    double knumer = 0;
};

// A receipt line the FIFO walk came to, with what its batch needs.
struct LiniaFifo {
    double rekord = 0;
    KluczNaglowka klucz;
    bool przychod = false;
    bool nota = false;
    Dziesietna wziete;
    Dziesietna cena;
    Data data;
    double kod = 0;
    double kodRz = 0;
    Dziesietna nowa;
    Dziesietna stara;
    Dziesietna iloscRz;
};

NaglowekFifo naglowekZObszaru()
{
    NaglowekFifo n;
    n.kurs = magazyn::dziesietna("KURS");
    n.waluta = magazyn::tekst("WALUTA");
    n.brutto = magazyn::logiczna("CENA_BRT");
    n.data = dataPola("DATA_DOK");
    n.krok = magazyn::liczba("KROK");
    n.ksymbol = magazyn::tekst("KSYMBOL");
    n.kmiesiac = magazyn::liczba("KMIESIAC");
    n.knumer = magazyn::liczba("KNUMER");
    return n;
}

// Where the live headers of a year's file lie, by their key numbers: read from the file once
// and kept while a look at it proves that no program changed a row since (dowodOdczytu).
struct PolozenieNaglowkow {
    using Numery = std::array<std::int64_t, 3>; // year, month, number
    // Each live header whose numbers are plainly written, with its record, in key order.
    std::vector<std::pair<Numery, std::uint32_t>> klucze;
    // Live headers with a number not plainly written: read at every look-up (and refused, when
    // damaged, as the header is).
    std::vector<std::uint32_t> nieczytelne;
    std::optional<SilnikTabeli::DowodOdczytu> dowod;
};

std::mutex gBlokadaPolozen;
// By the file's device and inode.
std::map<std::pair<std::uint64_t, std::uint64_t>, std::shared_ptr<const PolozenieNaglowkow>> gPolozenia;

std::shared_ptr<const PolozenieNaglowkow> polozenieNaglowkow(SilnikTabeli& t)
{
    const auto dowod = t.dowodOdczytu();
    if (dowod) {
        std::lock_guard l(gBlokadaPolozen);
        const auto it = gPolozenia.find({dowod->urzadzenie, dowod->wezel});
        if (it != gPolozenia.end() && it->second->dowod == dowod) return it->second;
    }
    auto p = std::make_shared<PolozenieNaglowkow>();
    const PoleTabeli* pola[] = {opisPola(t, "ROK"), opisPola(t, "MIESIAC"), opisPola(t, "NUMER")};
    std::vector<std::pair<std::size_t, std::size_t>> zakresy;
    for (const PoleTabeli* pole : pola)
        if (pole) zakresy.emplace_back(pole->przesuniecie, static_cast<std::size_t>(pole->dlugosc));
    const std::uint32_t liczba = t.odswiezLiczbeRekordow();
    const std::size_t dl = t.dlugoscRekordu();
    constexpr std::uint32_t kBlok = 256;
    const auto blok = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(kBlok) * dl);
    for (std::uint32_t od = 1; od <= liczba; od += kBlok) {
        const std::uint32_t n = t.czytajZakresyRekordow(od, std::min(kBlok, liczba - od + 1), zakresy, blok.get());
        if (n == 0) break;
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* r = blok.get() + static_cast<std::size_t>(i) * dl;
            if (r[0] == '*') continue;
            PolozenieNaglowkow::Numery k{};
            bool jasne = true;
            for (std::size_t j = 0; j < 3 && jasne; ++j) {
                const auto v = pola[j] ? liczbaCalkowitaPola(r, *pola[j]) : std::nullopt;
                jasne = v.has_value();
                if (v) k[j] = *v;
            }
            if (jasne)
                p->klucze.emplace_back(k, od + i);
            else
                p->nieczytelne.push_back(od + i);
        }
    }
    std::sort(p->klucze.begin(), p->klucze.end());
    // Kept only when nothing changed a row during the read.
    if (dowod && t.dowodOdczytu() == dowod) {
        p->dowod = dowod;
        std::lock_guard l(gBlokadaPolozen);
        if (gPolozenia.size() >= 16) gPolozenia.clear();
        gPolozenia[{dowod->urzadzenie, dowod->wezel}] = p;
    }
    return p;
}

// The records of a year's file that may be the headers of these keys, in record order.
std::vector<std::uint32_t> rekordyNaglowkow(SilnikTabeli& t, const std::set<KluczNaglowka>& klucze)
{
    const auto p = polozenieNaglowkow(t);
    std::vector<std::uint32_t> wynik = p->nieczytelne;
    for (const KluczNaglowka& k : klucze) {
        const double liczby[] = {k.rok, k.miesiac, k.numer};
        PolozenieNaglowkow::Numery n{};
        bool calkowite = true;
        for (std::size_t j = 0; j < 3; ++j) {
            calkowite = calkowite && liczby[j] == std::floor(liczby[j]) && std::abs(liczby[j]) < 1e15;
            if (calkowite) n[j] = static_cast<std::int64_t>(liczby[j]);
        }
        // A key number no header can plainly hold finds none.
        if (!calkowite) continue;
        for (auto it = std::lower_bound(p->klucze.begin(), p->klucze.end(), std::pair(n, std::uint32_t{0}));
             it != p->klucze.end() && it->first == n; ++it)
            wynik.push_back(it->second);
    }
    std::sort(wynik.begin(), wynik.end());
    wynik.erase(std::unique(wynik.begin(), wynik.end()), wynik.end());
    return wynik;
}

// The headers of these documents. A year's headers have no index of their own in the files:
// where each lies by its key numbers is read once and kept while the file is proved unchanged,
// and only the records of the keys wanted are read whole. On the SQL server one statement reads
// the headers of a page of documents of a year. Either way FIFO over many receipts costs a few
// reads, not one a receipt. Where one key has two headers, the first in record order answers, as
// the single look-up gives it.
std::map<KluczNaglowka, NaglowekFifo> naglowkiFifo(std::vector<KluczNaglowka> klucze)
{
    std::map<KluczNaglowka, NaglowekFifo> wynik;
    std::sort(klucze.begin(), klucze.end());
    klucze.erase(std::unique(klucze.begin(), klucze.end()), klucze.end());
    if (klucze.empty()) return wynik;
    const bool zPlikow = !XDLISSQLTABLE("OBROTYD");
    constexpr std::size_t kStrona = 500;
    std::size_t i = 0;
    while (i < klucze.size()) {
        // A page: keys of one year (on the server up to kStrona of them).
        const double rok = klucze[i].rok;
        std::size_t j = i;
        std::set<double> numery;
        std::set<std::string> symbole;
        while (j < klucze.size() && klucze[j].rok == rok && (zPlikow || j - i < kStrona)) {
            numery.insert(klucze[j].numer);
            symbole.insert(klucze[j].symbol);
            ++j;
        }
        std::vector<Wartosc> w{Wartosc(rok)};
        std::string tekst = "SELECT * FROM OBROTYD WHERE ROK={1}";
        if (!zPlikow) {
            tekst += " AND SYMBOL IN (";
            for (const std::string& s : symbole) {
                w.emplace_back(s);
                tekst += (w.size() > 2 ? ", {" : "{") + std::to_string(w.size()) + "}";
            }
            tekst += ") AND NUMER IN (";
            bool pierwszy = true;
            for (const double n : numery) {
                w.emplace_back(n);
                tekst += (pierwszy ? "{" : ", {") + std::to_string(w.size()) + "}";
                pierwszy = false;
            }
            tekst += ")";
        }
        const std::set<KluczNaglowka> strona(klucze.begin() + static_cast<std::ptrdiff_t>(i),
                                             klucze.begin() + static_cast<std::ptrdiff_t>(j));
        std::map<KluczNaglowka, double> rekordy;
        przejdzRekordyZapytania(
            XQLPARSE(tekst, w), Argumenty{}, [&](SilnikTabeli& t) { return rekordyNaglowkow(t, strona); },
            [&](ObszarRoboczy&) {
                const KluczNaglowka k{magazyn::liczba("ROK"), magazyn::tekst("SYMBOL"), magazyn::liczba("MIESIAC"),
                                      magazyn::liczba("NUMER")};
                if (!strona.contains(k)) return;
                const double rekord = XQLRECNO();
                const auto it = rekordy.find(k);
                if (it != rekordy.end() && it->second <= rekord) return;
                rekordy[k] = rekord;
                wynik[k] = naglowekZObszaru();
            });
        i = j;
    }
    return wynik;
}

} // namespace

int miejscaIlosci()
{
    const Wartosc w = ZmiennePubliczne::pobierz("IloscIMPP");
    return w.jestLiczba() ? static_cast<int>(w.liczba()) : 4;
}

double FunkcjeMagazynu::dostepnyStan(const std::string& magazyn, const std::string& indeks)
{
    double wynik = 0;
    if (XQL(kKarta, magazyn, indeks)) {
        // A service never runs out.
        wynik = magazyn::logiczna("TOWAR")
                    ? std::max(Dziesietna(), magazyn::dziesietna("STAN") - magazyn::dziesietna("REZERWA")).liczba()
                    : 1e20;
        XQLCLOSE();
    }
    return wynik;
}

Dziesietna FunkcjeMagazynu::stan(const std::string& magazyn, const std::string& indeks, const PozycjaMagazynu& pozycja,
                                 std::optional<Dziesietna> biezacy, bool wlacznie)
{
    Dziesietna ilosc;
    if (biezacy) {
        ilosc = *biezacy;
    } else {
        if (!XQL(kKarta, magazyn, indeks)) return {};
        ilosc = magazyn::dziesietna("STAN");
        XQLCLOSE();
    }

    EnumeratorRekordow e("OBROTYT", 2, -1.0);
    if (pozycja.rodzaj != PozycjaMagazynu::Rodzaj::Brak)
        e.sql = XQLPARSE(kStanSql, std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks), Wartosc(pozycja.data)});
    e.seek = Wartosc(kluczTowaru(magazyn, indeks));
    lata(e, pozycja);
    e.Otworz();
    while (e.Nastepny()) {
        const std::string symbol = magazyn::tekst("SYMBOL");
        if (wZbiorze(symbol, kBezRuchu) || !tenTowar(magazyn, indeks)) continue;
        if (!poPozycji(pozycja, dataPola("DATA_DOK"), XQLRECNO(), wlacznie)) continue;
        const Dziesietna ruch = magazyn::dziesietna("ILOSC");
        ilosc = wZbiorze(symbol, kPrzychody) ? ilosc - ruch : ilosc + ruch;
    }
    e.Zamknij();
    return magazyn::zaokraglij(ilosc, miejscaIlosci());
}

std::vector<PartiaFifo> FunkcjeMagazynu::stanFifo(const std::string& magazyn, const std::string& indeks,
                                                  const PozycjaMagazynu& pozycja, bool wlacznie)
{
    std::vector<PartiaFifo> wynik;
    if (!XQL(kKarta, magazyn, indeks)) return wynik;
    const bool towar = magazyn::logiczna("TOWAR");
    const Dziesietna stanKarty = magazyn::dziesietna("STAN");
    Dziesietna ostatniaCena = magazyn::dziesietna("CENA_ZAK");
    XQLCLOSE();
    if (!towar) return wynik;
    Dziesietna doPokrycia = stan(magazyn, indeks, pozycja, stanKarty, wlacznie);
    const int p = miejscaCenMagazynu();

    if (doPokrycia > Dziesietna()) {
        // First the walk: which receipt lines the stock takes, newest first, by their
        // quantities alone. Their documents' headers are then read together, and the batches
        // priced in the walk's order.
        std::vector<LiniaFifo> linie;
        const std::string sql = XQLPARSE(kFifoSql, std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks)});
        const Wartosc klucz(kluczTowaru(magazyn, indeks));
        // The walk of the years from..to, the later first, while the stock is not covered.
        const auto przejdzLata = [&](int od, int doRoku) {
            EnumeratorRekordow e("OBROTYT", 2, -1.0);
            e.sql = sql;
            e.seek = klucz;
            e.odRoku = od;
            e.doRoku = doRoku;
            e.Otworz(false);
            while (doPokrycia > Dziesietna() && e.Nastepny()) {
                const double rekord = XQLRECNO();
                if (!tenTowar(magazyn, indeks)) continue;
                if (pozycja.rodzaj != PozycjaMagazynu::Rodzaj::Brak &&
                    poPozycji(pozycja, dataPola("DATA_DOK"), rekord, wlacznie))
                    continue;
                LiniaFifo l;
                l.rekord = rekord;
                l.klucz = {magazyn::liczba("ROK"), magazyn::tekst("SYMBOL"), magazyn::liczba("MIESIAC"),
                           magazyn::liczba("NUMER")};
                if (wZbiorze(l.klucz.symbol, kPrzychody)) {
                    l.przychod = true;
                    const Dziesietna ilosc = magazyn::dziesietna("ILOSC");
                    l.wziete = std::min(ilosc, doPokrycia);
                    if (l.klucz.symbol == "PR " && magazyn::dziesietna("ILOSC_RZ") <= Dziesietna())
                        l.wziete = Dziesietna();
                    l.cena = magazyn::poRabacie(magazyn::dziesietna("CENA"), magazyn::dziesietna("RABAT"), p);
                    l.data = dataPola("DATA_DOK");
                    l.kod = magazyn::liczba("STAWKAVAT");
                    l.kodRz = magazyn::liczba("STAWKA_RZ");
                    l.nowa = magazyn::dziesietna("CENA");
                    l.stara = magazyn::dziesietna("CENA_RZ");
                    l.iloscRz = magazyn::dziesietna("ILOSC_RZ");
                    // A price-only correction: no batch of its own; the receipt it corrects is
                    // split when the walk comes to it.
                    l.nota = wZbiorze(l.klucz.symbol, "KPZ|KRR") && l.nowa != l.stara && l.wziete.zero();
                    if (!l.nota) doPokrycia = doPokrycia - l.wziete;
                }
                linie.push_back(std::move(l));
            }
            e.Zamknij();
        };
        // The current year first; the years kept before it are looked for only when its
        // receipts leave some of the stock uncovered.
        const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
        przejdzLata(biezacy, biezacy);
        if (doPokrycia > Dziesietna()) {
            const std::vector<int> dostepne = DaneRoczne::dostepneLata();
            if (!dostepne.empty() && dostepne.front() < biezacy) przejdzLata(dostepne.front(), biezacy - 1);
        }

        std::vector<KluczNaglowka> potrzebne;
        for (const LiniaFifo& l : linie)
            if (l.przychod && (l.nota || wZbiorze(l.klucz.symbol, "PZ |KPZ"))) potrzebne.push_back(l.klucz);
        const std::map<KluczNaglowka, NaglowekFifo> naglowki = naglowkiFifo(potrzebne);
        const auto naglowek = [&](const KluczNaglowka& k) -> const NaglowekFifo* {
            const auto it = naglowki.find(k);
            return it == naglowki.end() ? nullptr : &it->second;
        };

        std::vector<NotaKorekty> noty;
        for (const LiniaFifo& l : linie) {
            const KluczNaglowka& k = l.klucz;
            Dziesietna limit; // what this line's notes may split
            if (l.przychod) {
                Dziesietna cena = l.cena;
                Data data = l.data;
                std::string waluta;
                Dziesietna kurs;
                bool brutto = false;
                if (wZbiorze(k.symbol, "PZ |KPZ"))
                    if (const NaglowekFifo* n = naglowek(k)) {
                        kurs = n->kurs;
                        waluta = n->waluta;
                        brutto = n->brutto;
                        data = n->data;
                    }
                if (brutto) cena = Dziesietna::zLiczby(cenaNetto(cena.liczba(), l.kod, data));
                cena = Kursy::przeliczCene(cena, kurs, waluta);
                ostatniaCena = cena;

                if (l.nota) {
                    NotaKorekty n;
                    n.nowa = brutto ? Dziesietna::zLiczby(cenaNetto(l.nowa.liczba(), l.kod, data)) : l.nowa;
                    n.stara = brutto ? Dziesietna::zLiczby(cenaNetto(l.stara.liczba(), l.kodRz, data)) : l.stara;
                    n.ilosc = l.iloscRz;
                    limit = n.ilosc;
                    if (const NaglowekFifo* h = naglowek(k)) {
                        n.rok = h->krok;
                        n.symbol = h->ksymbol;
                        n.miesiac = h->kmiesiac;
                        n.numer = h->knumer;
                        n.data = h->data;
                        noty.push_back(std::move(n));
                    }
                } else {
                    wynik.push_back({l.wziete, cena, data, l.rekord});
                    limit = l.wziete;
                }
            }
            // The price corrections of this line's document split its batch.
            for (;;) {
                const auto it = std::find_if(noty.begin(), noty.end(), [&](const NotaKorekty& n) {
                    return n.rok == k.rok && n.symbol == k.symbol && n.miesiac == k.miesiac && n.numer == k.numer;
                });
                if (it == noty.end()) break;
                const Dziesietna ile = std::min(it->ilosc, limit);
                wynik.push_back({-ile, it->stara, it->data, l.rekord});
                wynik.push_back({ile, it->nowa, it->data, l.rekord});
                limit = it->ilosc;
                noty.erase(it);
            }
        }
    }

    if (doPokrycia > Dziesietna()) wynik.push_back({doPokrycia, ostatniaCena, Data::dzis(), 0});
    // Oldest first: by date, then by the receipt line's record number.
    auto klucz = [](const PartiaFifo& b) { return DTOS(b.data) + STRZERO(b.rekord, 10); };
    std::stable_sort(wynik.begin(), wynik.end(),
                     [&](const PartiaFifo& a, const PartiaFifo& b) { return klucz(a) < klucz(b); });
    return wynik;
}

} // namespace jx::podstawy
