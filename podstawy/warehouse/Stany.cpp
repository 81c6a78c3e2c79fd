// Stock of one goods item: the quantity free to sell now, the quantity on hand at a past
// point (a day's end or one document line) rolled back from the card's stock, and that
// quantity split into FIFO batches of the latest receipts with their net domestic prices.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "vat/Kursy.h"

#include "EnumeratorRekordow.h"
#include "ParserXql.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"

#include <algorithm>
#include "warehouse/ZapytaniaObrotow.h"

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
    const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba());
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
        EnumeratorRekordow e("OBROTYT", 2, -1.0);
        e.sql = XQLPARSE(kFifoSql, std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks)});
        e.seek = Wartosc(kluczTowaru(magazyn, indeks));
        lata(e, PozycjaMagazynu{});
        e.Otworz(false);
        std::vector<NotaKorekty> noty;
        while (doPokrycia > Dziesietna() && e.Nastepny()) {
            const double rekord = XQLRECNO();
            if (!tenTowar(magazyn, indeks)) continue;
            if (pozycja.rodzaj != PozycjaMagazynu::Rodzaj::Brak &&
                poPozycji(pozycja, dataPola("DATA_DOK"), rekord, wlacznie))
                continue;
            const std::string symbol = magazyn::tekst("SYMBOL");
            const double rok = magazyn::liczba("ROK");
            const double miesiac = magazyn::liczba("MIESIAC");
            const double numer = magazyn::liczba("NUMER");
            Dziesietna limit; // what this line's notes may split
            if (wZbiorze(symbol, kPrzychody)) {
                const Dziesietna ilosc = magazyn::dziesietna("ILOSC");
                Dziesietna wziete = std::min(ilosc, doPokrycia);
                if (symbol == "PR " && magazyn::dziesietna("ILOSC_RZ") <= Dziesietna()) wziete = Dziesietna();
                Dziesietna cena = magazyn::poRabacie(magazyn::dziesietna("CENA"), magazyn::dziesietna("RABAT"), p);
                Data data = dataPola("DATA_DOK");
                std::string waluta;
                Dziesietna kurs;
                bool brutto = false;
                if (wZbiorze(symbol, "PZ |KPZ") && XQL(kNaglowekObrotow, rok, symbol, miesiac, numer)) {
                    kurs = magazyn::dziesietna("KURS");
                    waluta = magazyn::tekst("WALUTA");
                    brutto = magazyn::logiczna("CENA_BRT");
                    data = dataPola("DATA_DOK");
                    XQLCLOSE();
                }
                const double kod = magazyn::liczba("STAWKAVAT");
                if (brutto) cena = Dziesietna::zLiczby(cenaNetto(cena.liczba(), kod, data));
                cena = Kursy::przeliczCene(cena, kurs, waluta);
                ostatniaCena = cena;

                const Dziesietna nowa = magazyn::dziesietna("CENA");
                const Dziesietna stara = magazyn::dziesietna("CENA_RZ");
                if (wZbiorze(symbol, "KPZ|KRR") && nowa != stara && wziete.zero()) {
                    // A price-only correction: no batch of its own; the receipt it corrects is
                    // split when the walk comes to it.
                    NotaKorekty n;
                    n.nowa = brutto ? Dziesietna::zLiczby(cenaNetto(nowa.liczba(), kod, data)) : nowa;
                    n.stara = brutto
                                  ? Dziesietna::zLiczby(cenaNetto(stara.liczba(), magazyn::liczba("STAWKA_RZ"), data))
                                  : stara;
                    n.ilosc = magazyn::dziesietna("ILOSC_RZ");
                    limit = n.ilosc;
                    if (XQL(kNaglowekObrotow, rok, symbol, miesiac, numer)) {
                        n.rok = magazyn::liczba("KROK");
                        n.symbol = magazyn::tekst("KSYMBOL");
                        n.miesiac = magazyn::liczba("KMIESIAC");
                        n.numer = magazyn::liczba("KNUMER");
                        n.data = dataPola("DATA_DOK");
                        XQLCLOSE();
                        noty.push_back(std::move(n));
                    }
                } else {
                    wynik.push_back({wziete, cena, data, rekord});
                    doPokrycia = doPokrycia - wziete;
                    limit = wziete;
                }
            }
            // The price corrections of this line's document split its batch.
            for (;;) {
                const auto it = std::find_if(noty.begin(), noty.end(), [&](const NotaKorekty& n) {
                    return n.rok == rok && n.symbol == symbol && n.miesiac == miesiac && n.numer == numer;
                });
                if (it == noty.end()) break;
                const Dziesietna ile = std::min(it->ilosc, limit);
                wynik.push_back({-ile, it->stara, it->data, rekord});
                wynik.push_back({ile, it->nowa, it->data, rekord});
                limit = it->ilosc;
                noty.erase(it);
            }
        }
        e.Zamknij();
    }

    if (doPokrycia > Dziesietna()) wynik.push_back({doPokrycia, ostatniaCena, Data::dzis(), 0});
    // Oldest first: by date, then by the receipt line's record number.
    auto klucz = [](const PartiaFifo& b) { return DTOS(b.data) + STRZERO(b.rekord, 10); };
    std::stable_sort(wynik.begin(), wynik.end(),
                     [&](const PartiaFifo& a, const PartiaFifo& b) { return klucz(a) < klucz(b); });
    return wynik;
}

} // namespace jx::podstawy
