#include "PrzywracanieStanowMagazynowych.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "EnumeratorRekordow.h"
#include "FunkcjeWyrazen.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "ParserXql.h"
#include "RokZapytan.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "vat/Dziesietna.h"
#include "warehouse/FunkcjeMagazynu.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace jx {

namespace {

using podstawy::Dziesietna;
using podstawy::FunkcjeMagazynu;

constexpr const char* kPozycjeStanow = "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";

bool wZbiorze(const std::string& symbol, const char* zbior)
{
    return symbol.size() == 3 && std::string_view(zbior).find(symbol) != std::string_view::npos;
}

ObszarRoboczy& obszarStanow()
{
    return biezacyObszar();
}

double pole(const char* nazwa)
{
    return obszarStanow().pole(nazwa).jakoLiczba();
}

// The product of a line as the exact decimal the sums add up.
Dziesietna kwota(double v)
{
    return Dziesietna::zLiczby(v);
}


// The document key of an item: year, symbol, month, number.
struct KluczDokumentu {
    double rok = 0, miesiac = 0, numer = 0;
    std::string symbol;
    bool operator==(const KluczDokumentu&) const = default;
};

// One item of the goods as read, and what the run writes into it.
struct Pozycja {
    std::uint32_t rekord = 0;
    KluczDokumentu klucz;
    double ilosc = 0, cena = 0, rabat = 0, iloscRz = 0, cenaRz = 0, rabatRz = 0, cenaWaz = 0;
    // A correction of an issue: the corrected item among the goods' items (its index), or the
    // price of one found elsewhere (another year's documents, the correction's own line).
    std::optional<std::size_t> korygowana;
    std::optional<double> cenaKorygowanej;
    // CENA_WAZ as this run computes it.
    std::optional<double> nowaCena;
};

// The key of the document that a correction document corrects: the header's KROK, KSYMBOL,
// KMIESIAC and KNUMER; without a header the correction's own key.
KluczDokumentu kluczKorygowanego(const KluczDokumentu& korekta)
{
    const int obszar = SELECT();
    KluczDokumentu k = korekta;
    if (XQL("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", korekta.rok, korekta.symbol,
            korekta.miesiac, korekta.numer)) {
        k.rok = pole("KROK");
        k.symbol = obszarStanow().pole("KSYMBOL").jakoTekst();
        k.miesiac = pole("KMIESIAC");
        k.numer = pole("KNUMER");
        XQLCLOSE();
    }
    DBSELECTAREA(obszar);
    return k;
}

// The stored weighted price of the n-th item (from 1) of the goods in a document of any year.
std::optional<double> cenaZapisana(const KluczDokumentu& k, const std::string& magazyn, const std::string& indeks,
                                   int ktora)
{
    const int obszar = SELECT();
    std::optional<double> cena;
    {
        RokZapytan wRoku(static_cast<int>(k.rok));
        if (XQL(kPozycjeStanow, k.rok, k.symbol, k.miesiac, k.numer)) {
            while (!cena && XQLNEXT())
                if (obszarStanow().pole("MAGAZYN").jakoTekst() == magazyn &&
                    obszarStanow().pole("INDEX").jakoTekst() == indeks && --ktora == 0)
                    cena = pole("CENA_WAZ");
            XQLCLOSE();
        }
    }
    DBSELECTAREA(obszar);
    return cena;
}

// The weighted price of the item that a correction line corrects: the line is the n-th line
// of its goods (MAGAZYN + INDEX) in the correction document, and the corrected item is the
// n-th line of the same goods in the corrected document, so that a document with several
// goods, or one goods twice, gives each correction line its own item. An item of this run's
// goods is named by its index, so that its price is the one this run computes for it.
void znajdzKorygowana(std::vector<Pozycja>& pozycje, std::size_t i, const std::string& magazyn,
                      const std::string& indeks)
{
    Pozycja& p = pozycje[i];
    int ktora = 0;
    for (const Pozycja& q : pozycje)
        if (q.klucz == p.klucz && q.rekord <= p.rekord) ++ktora;
    if (ktora == 0) ktora = 1;
    const KluczDokumentu k = kluczKorygowanego(p.klucz);
    if (k == p.klucz) {
        // Without its header the correction is its own corrected document.
        p.cenaKorygowanej = cenaZapisana(k, magazyn, indeks, ktora);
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
        p.cenaKorygowanej = cenaZapisana(k, magazyn, indeks, ktora);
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
    for (std::size_t i = 0; i < pozycje.size(); ++i) wez(i);
    return wynik;
}

// The items of one goods item in order of DATA_DOK, read whole.
std::vector<Pozycja> pozycjeTowaru(EnumeratorRekordow& e, const std::string& magazyn, const std::string& indeks)
{
    std::vector<Pozycja> pozycje;
    e.Otworz();
    while (e.Nastepny()) {
        if (obszarStanow().pole("MAGAZYN").jakoTekst() != magazyn || obszarStanow().pole("INDEX").jakoTekst() != indeks) continue;
        Pozycja p;
        p.rekord = obszarStanow().numerRekordu();
        p.klucz = {pole("ROK"), pole("MIESIAC"), pole("NUMER"), obszarStanow().pole("SYMBOL").jakoTekst()};
        p.ilosc = pole("ILOSC");
        p.cena = pole("CENA");
        p.rabat = pole("RABAT");
        p.iloscRz = pole("ILOSC_RZ");
        p.cenaRz = pole("CENA_RZ");
        p.rabatRz = pole("RABAT_RZ");
        p.cenaWaz = pole("CENA_WAZ");
        pozycje.push_back(std::move(p));
    }
    e.Zamknij();
    return pozycje;
}

// The running value and quantity of one goods item, and the weighted prices of its items;
// nothing is written here.
void przelicz(std::vector<Pozycja>& pozycje, const std::string& magazyn, const std::string& indeks, Dziesietna& wartosc,
              Dziesietna& ilosc)
{
    for (std::size_t i = 0; i < pozycje.size(); ++i)
        if (wZbiorze(pozycje[i].klucz.symbol, "KWZ")) znajdzKorygowana(pozycje, i, magazyn, indeks);
    for (std::size_t i : kolejnosc(pozycje)) {
        Pozycja& p = pozycje[i];
        const std::string& symbol = p.klucz.symbol;
        const double q = p.ilosc;
        if (wZbiorze(symbol, "PZ |PW |MM+|RR |BO ")) {
            wartosc = wartosc + kwota(q * p.cena * (1 - p.rabat / 100));
            ilosc = ilosc + kwota(q);
        } else if (wZbiorze(symbol, "PR ")) {
            wartosc = wartosc + kwota(q * p.cena);
            ilosc = ilosc + kwota(q);
        } else if (wZbiorze(symbol, "WZ |RW |MM-")) {
            p.nowaCena = ilosc.zero() ? wartosc.liczba() : ZAOKRAGLIJ(wartosc.liczba() / ilosc.liczba(), 4);
            wartosc = wartosc - kwota(q * *p.nowaCena);
            ilosc = ilosc - kwota(q);
        } else if (wZbiorze(symbol, "KWZ")) {
            if (p.korygowana) {
                const Pozycja& k = pozycje[*p.korygowana];
                p.nowaCena = k.nowaCena ? *k.nowaCena : k.cenaWaz;
            } else if (p.cenaKorygowanej) {
                p.nowaCena = p.cenaKorygowanej;
            }
            if (q != 0) {
                wartosc = wartosc - kwota(q * p.nowaCena.value_or(p.cenaWaz));
                ilosc = ilosc - kwota(q);
            }
        } else if (wZbiorze(symbol, "KPZ|KRR")) {
            if (q != 0) {
                wartosc = wartosc + kwota(q * p.cena * (1 - p.rabatRz / 100));
                ilosc = ilosc + kwota(q);
            } else {
                wartosc = wartosc + kwota((p.cenaRz - p.cena) * (1 - p.rabatRz / 100) * p.iloscRz);
            }
        } else if (wZbiorze(symbol, "FW |FP |KFW|KWP")) {
            p.nowaCena = 0;
        }
        if (ilosc.zaokraglona(4).zero()) {
            wartosc = {};
            ilosc = {};
        }
    }
}

// Writes the computed weighted prices into the items, walking them again.
void zapiszCenyPozycji(EnumeratorRekordow& e, const std::vector<Pozycja>& pozycje, const std::string& magazyn,
                       const std::string& indeks)
{
    std::map<std::uint32_t, double> ceny;
    for (const Pozycja& p : pozycje)
        if (p.nowaCena) ceny[p.rekord] = *p.nowaCena;
    if (ceny.empty()) return;
    e.Otworz();
    while (e.Nastepny())
        if (const auto c = ceny.find(obszarStanow().numerRekordu()); c != ceny.end())
            PrzywracanieStanowMagazynowychReplace(magazyn, indeks, c->second);
    e.Zamknij();
}

// The items of one goods item: computed first, then written.
void przeliczTowar(const std::string& magazyn, const std::string& indeks, Dziesietna& wartosc, Dziesietna& ilosc)
{
    EnumeratorRekordow e("OBROTYT", 2);
    e.sql = XQLPARSE("SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} ORDER BY DATA_DOK ASC",
                     std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks)});
    e.seek = Wartosc(FunkcjeMagazynu::kluczTowaru(magazyn, indeks));
    std::vector<Pozycja> pozycje = pozycjeTowaru(e, magazyn, indeks);
    przelicz(pozycje, magazyn, indeks, wartosc, ilosc);
    zapiszCenyPozycji(e, pozycje, magazyn, indeks);
}

} // namespace

void PrzywracanieStanowMagazynowychReplace(const std::string& magazyn, const std::string& indeks, double wartosc,
                                           std::optional<double> ilosc)
{
    FORCERECLOCK();
    try {
        if (ilosc) {
            obszarStanow().ustawPole("STAN", Wartosc(*ilosc));
            obszarStanow().ustawPole("CENA_WAZ", Wartosc(*ilosc == 0 ? 0.0 : ZAOKRAGLIJ(wartosc / *ilosc, 4)));
        } else {
            obszarStanow().ustawPole("CENA_WAZ", Wartosc(wartosc));
        }
    } catch (const BladWykonania& e) {
        NIEPOWODZENIE("Wystąpił problem w trakcie aktualizowania stanu dla pozycji " + ALLTRIM(magazyn) + " " +
                      ALLTRIM(indeks) + ". Wartość stanów magazynowych lub ceny ważonej może być nieprawidłowa.");
        Diagnostyka::raportujBlad(e);
    }
    RECUNLOCK();
}

bool PRZYWRACANIESTANOWMAGAZYNOWYCH()
{
    const std::string tytul = TYTUL_PRZYWRACANIA_STANOW;
    const bool siec = Siec::wersjaSieciowa();
    if (siec && !KontrolaUzytkownikow::dostep("Otworzenie okna \"" + tytul + "\"")) {
        NIEPOWODZENIE(std::string(KontrolaUzytkownikow::TEKST_ODMOWY) + "\r" + tytul);
        return false;
    }
    if (!PYTANIE("Zamierzasz przywrócić stany magazynowe na podstawie wystawionych dokumentów magazynowych. Przed "
                 "kontynuowaniem zalecane jest wykonanie kopii bezpieczeństwa. Z opcji tej zalecane jest korzystać "
                 "jedynie w przypadku uszkodzenia kartoteki towarów.\r\nCzy jesteś pewien, że chcesz teraz przywrócić "
                 "stany magazynowe?"))
        return false;
    if (siec && !SekcjaSieciowa::wejdz(tytul, true)) return false;
    std::vector<std::string> pominiete;
    {
        // The goods table, the progress window, the caller's area and the section are given
        // back on every way out, an error included.
        const int poprzedni = SELECT();
        int towar = 0;
        std::unique_ptr<OknoPostepu> postep;
        const auto sprzatanie = [&] {
            if (towar > 0) {
                DBSELECTAREA(towar);
                ZAMKNIJZBIOR();
            }
            if (postep) postep->destroy();
            DBSELECTAREA(poprzedni);
            if (siec) SekcjaSieciowa::opusc(tytul);
        };
        struct Sprzatanie {
            std::function<void()> f;
            ~Sprzatanie() { f(); }
        } naKoniec{sprzatanie};

        towar = OTWORZZBIOR("TOWAR", Wartosc(), false);
        if (towar > 0) {
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
                postep = std::make_unique<OknoPostepu>(static_cast<int>(obszarStanow().liczbaRekordow()), tytul);
                postep->show();
            }
            for (obszarStanow().naPoczatek(); !obszarStanow().eof(); obszarStanow().pomin()) {
                if (obszarStanow().pole("TOWAR").jakoLogiczna()) {
                    const std::string magazyn = obszarStanow().pole("MAGAZYN").jakoTekst(),
                                      indeks = obszarStanow().pole("INDEX").jakoTekst();
                    // Goods whose items cannot be computed keep their stock and their items'
                    // prices; the run goes on with the next goods and names them at its end.
                    try {
                        Dziesietna wartosc, ilosc;
                        przeliczTowar(magazyn, indeks, wartosc, ilosc);
                        DBSELECTAREA(towar);
                        PrzywracanieStanowMagazynowychReplace(magazyn, indeks, wartosc.liczba(), ilosc.liczba());
                    } catch (const std::exception& e) {
                        DBSELECTAREA(towar);
                        pominiete.push_back(ALLTRIM(magazyn) + " " + ALLTRIM(indeks));
                        Diagnostyka::raportujBlad(e);
                    }
                }
                if (postep) postep->zrob();
            }
        }
    }
    std::string koniec = "Zmiany zostały dokonane. Sprawdź poprawność stanów magazynowych. Ceny ważone mogą odbiegać od "
                         "wyznaczanych cen ważonych ze względu na kolejność wprowadzania dokumentów.";
    if (!pominiete.empty()) {
        koniec += "\r\n\r\nNie przeliczono stanów towarów, których pozycji dokumentów nie można obliczyć (stany "
                  "pozostały bez zmian):";
        for (const std::string& t : pominiete) koniec += "\r\n" + t;
    }
    POWIADOMIENIE(koniec);
    return true;
}

void zarejestrujPrzywracanieStanowMagazynowych()
{
    zarejestrujFunkcje("PRZYWRACANIESTANOWMAGAZYNOWYCH",
                       [](Argumenty) -> Wartosc { return Wartosc(PRZYWRACANIESTANOWMAGAZYNOWYCH()); });
}

} // namespace jx
