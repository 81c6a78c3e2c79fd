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

#include <memory>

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


// The weighted price of the item that a correction line corrects: the line is the n-th line
// of its goods (MAGAZYN + INDEX) in the correction document, and the corrected item is the
// n-th line of the same goods in the corrected document, so that a document with several
// goods, or one goods twice, gives each correction line its own item.
std::optional<double> cenaKorygowanej()
{
    const int obszar = SELECT();
    const std::string magazyn = obszarStanow().pole("MAGAZYN").jakoTekst(), indeks = obszarStanow().pole("INDEX").jakoTekst();
    double rok = pole("ROK"), miesiac = pole("MIESIAC"), numer = pole("NUMER");
    std::string symbol = obszarStanow().pole("SYMBOL").jakoTekst();
    const std::uint32_t rekord = obszarStanow().numerRekordu();
    int ktora = 0;
    if (XQL(kPozycjeStanow, rok, symbol, miesiac, numer)) {
        while (XQLNEXT())
            if (obszarStanow().numerRekordu() <= rekord && obszarStanow().pole("MAGAZYN").jakoTekst() == magazyn &&
                obszarStanow().pole("INDEX").jakoTekst() == indeks)
                ++ktora;
        XQLCLOSE();
    }
    DBSELECTAREA(obszar);
    if (ktora == 0) ktora = 1;
    if (XQL("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", rok, symbol, miesiac, numer)) {
        rok = pole("KROK");
        symbol = obszarStanow().pole("KSYMBOL").jakoTekst();
        miesiac = pole("KMIESIAC");
        numer = pole("KNUMER");
        XQLCLOSE();
    }
    DBSELECTAREA(obszar);
    std::optional<double> cena;
    {
        RokZapytan wRoku(static_cast<int>(rok));
        if (XQL(kPozycjeStanow, rok, symbol, miesiac, numer)) {
            while (!cena && XQLNEXT())
                if (obszarStanow().pole("MAGAZYN").jakoTekst() == magazyn && obszarStanow().pole("INDEX").jakoTekst() == indeks &&
                    --ktora == 0)
                    cena = pole("CENA_WAZ");
            XQLCLOSE();
        }
    }
    DBSELECTAREA(obszar);
    return cena;
}

// The items of one goods item in order of DATA_DOK; the running value and quantity.
void przeliczTowar(const std::string& magazyn, const std::string& indeks, Dziesietna& wartosc, Dziesietna& ilosc)
{
    EnumeratorRekordow e("OBROTYT", 2);
    e.sql = XQLPARSE("SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} ORDER BY DATA_DOK ASC",
                     std::vector<Wartosc>{Wartosc(magazyn), Wartosc(indeks)});
    e.seek = Wartosc(FunkcjeMagazynu::kluczTowaru(magazyn, indeks));
    e.Otworz();
    while (e.Nastepny()) {
        if (obszarStanow().pole("MAGAZYN").jakoTekst() != magazyn || obszarStanow().pole("INDEX").jakoTekst() != indeks) continue;
        const std::string symbol = obszarStanow().pole("SYMBOL").jakoTekst();
        const double q = pole("ILOSC");
        if (wZbiorze(symbol, "PZ |PW |MM+|RR |BO ")) {
            wartosc = wartosc + kwota(q * pole("CENA") * (1 - pole("RABAT") / 100));
            ilosc = ilosc + kwota(q);
        } else if (wZbiorze(symbol, "PR ")) {
            wartosc = wartosc + kwota(q * pole("CENA"));
            ilosc = ilosc + kwota(q);
        } else if (wZbiorze(symbol, "WZ |RW |MM-")) {
            const double cena = ilosc.zero() ? wartosc.liczba() : ZAOKRAGLIJ(wartosc.liczba() / ilosc.liczba(), 4);
            PrzywracanieStanowMagazynowychReplace(magazyn, indeks, cena);
            wartosc = wartosc - kwota(q * pole("CENA_WAZ"));
            ilosc = ilosc - kwota(q);
        } else if (wZbiorze(symbol, "KWZ")) {
            if (const auto cena = cenaKorygowanej()) PrzywracanieStanowMagazynowychReplace(magazyn, indeks, *cena);
            if (q != 0) {
                wartosc = wartosc - kwota(q * pole("CENA_WAZ"));
                ilosc = ilosc - kwota(q);
            }
        } else if (wZbiorze(symbol, "KPZ|KRR")) {
            if (q != 0) {
                wartosc = wartosc + kwota(q * pole("CENA") * (1 - pole("RABAT_RZ") / 100));
                ilosc = ilosc + kwota(q);
            } else {
                wartosc =
                    wartosc + kwota((pole("CENA_RZ") - pole("CENA")) * (1 - pole("RABAT_RZ") / 100) * pole("ILOSC_RZ"));
            }
        } else if (wZbiorze(symbol, "FW |FP |KFW|KWP")) {
            PrzywracanieStanowMagazynowychReplace(magazyn, indeks, 0);
        }
        if (ilosc.zaokraglona(4).zero()) {
            wartosc = {};
            ilosc = {};
        }
    }
    e.Zamknij();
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
    // The rebuild writes over every stock and weighted price: Enter answers "Nie".
    if (!PYTANIEDOMYSLNIENIE("Zamierzasz przywrócić stany magazynowe na podstawie wystawionych dokumentów magazynowych. Przed "
                 "kontynuowaniem zalecane jest wykonanie kopii bezpieczeństwa. Z opcji tej zalecane jest korzystać "
                 "jedynie w przypadku uszkodzenia kartoteki towarów.\r\nCzy jesteś pewien, że chcesz teraz przywrócić "
                 "stany magazynowe?"))
        return false;
    if (siec && !SekcjaSieciowa::wejdz(tytul, true)) return false;
    const int poprzedni = SELECT();
    const int towar = OTWORZZBIOR("TOWAR", Wartosc(), false);
    if (towar > 0) {
        std::unique_ptr<OknoPostepu> postep;
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            postep = std::make_unique<OknoPostepu>(static_cast<int>(obszarStanow().liczbaRekordow()), tytul);
            postep->show();
        }
        for (obszarStanow().naPoczatek(); !obszarStanow().eof(); obszarStanow().pomin()) {
            Dziesietna wartosc, ilosc;
            if (obszarStanow().pole("TOWAR").jakoLogiczna()) {
                const std::string magazyn = obszarStanow().pole("MAGAZYN").jakoTekst(), indeks = obszarStanow().pole("INDEX").jakoTekst();
                przeliczTowar(magazyn, indeks, wartosc, ilosc);
                DBSELECTAREA(towar);
                PrzywracanieStanowMagazynowychReplace(magazyn, indeks, wartosc.liczba(), ilosc.liczba());
            }
            if (postep) postep->zrob();
        }
        DBSELECTAREA(towar);
        ZAMKNIJZBIOR();
        if (postep) postep->destroy();
    }
    DBSELECTAREA(poprzedni);
    if (siec) SekcjaSieciowa::opusc(tytul);
    POWIADOMIENIE("Zmiany zostały dokonane. Sprawdź poprawność stanów magazynowych. Ceny ważone mogą odbiegać od "
                  "wyznaczanych cen ważonych ze względu na kolejność wprowadzania dokumentów.");
    return true;
}

void zarejestrujPrzywracanieStanowMagazynowych()
{
    zarejestrujFunkcje("PRZYWRACANIESTANOWMAGAZYNOWYCH",
                       [](Argumenty) -> Wartosc { return Wartosc(PRZYWRACANIESTANOWMAGAZYNOWYCH()); });
}

} // namespace jx
