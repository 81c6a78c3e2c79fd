// Links between the journal and the warehouse: the warehouse documents booked into an
// accounting-document number, the accounting documents of a warehouse document, the KSeF
// reference copied from one to the other, and the goods of a warehouse and index. Every
// finder keeps no state, shows nothing and gives each record reference once.

#include "warehouse/PowiazaniaDokumentow.h"
#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "Katalog.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include "warehouse/ZapytaniaObrotow.h"

namespace jx::podstawy {

namespace {

using Odwolanie = std::pair<std::string, double>;


// The prefixes an invoice number is booked under; each is tried when the plain number finds
// no accounting document. Receipts ("PA ") are booked with their symbol as invoices are.
constexpr std::array<const char*, 28> kPrefiksy = {
    "FA",  "FA ",  "KFA", "KFA ", "RA",  "RA ",  "KRA", "KRA ", "FZ",  "FZ ",  "KFZ", "KFZ ", "FP",  "FP ",
    "KFP", "KFP ", "RR",  "RR ",  "KRR", "KRR ", "FW",  "FW ",  "KFW", "KFW ", "PA",  "PA ",  "KPA", "KPA "};

template <class T> void dodajRaz(std::vector<T>& lista, T wartosc)
{
    if (std::find(lista.begin(), lista.end(), wartosc) == lista.end()) lista.push_back(std::move(wartosc));
}

// A whole or decimal number, optionally signed, and nothing else.
bool poprawnaLiczba(const std::string& t, double& wynik)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t cyfry = 0;
    bool kropka = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++cyfry;
        else if (t[i] == '.' && !kropka)
            kropka = true;
        else
            return false;
    }
    if (cyfry == 0) return false;
    // Through the one reading of a stored number: a run of digits past what a number holds is
    // no number of a document (VAL would end the look-up with an error).
    const WartoscZapisana w = czytajZapisana(t[0] == '+' ? std::string_view(t).substr(1) : std::string_view(t), 15, 15,
                                             {"numerze dokumentu", "", ""});
    if (!w.liczba) return false;
    wynik = *w.liczba;
    return true;
}

// The key a printable number names: "PZ 17/03/2024" (monthly series) or "BO 1/2024"
// (yearly). The year runs to the next blank or to the end of the text, so a number given
// without its padding names its key too.
struct KluczZNumeru {
    std::string symbol;
    double rok = 0, miesiac = 0, numer = 0;
};

std::optional<KluczZNumeru> kluczZNumeru(const std::string& numer)
{
    const auto spacja = numer.find(' ');
    if (spacja == std::string::npos) return std::nullopt;
    const auto ukosnik = numer.find('/', spacja + 1);
    if (ukosnik == std::string::npos) return std::nullopt;
    KluczZNumeru k;
    k.symbol = numer.substr(0, spacja);
    const std::string nr = ALLTRIM(numer.substr(spacja + 1, ukosnik - spacja - 1));
    std::string miesiac = "0";
    std::size_t poczatekRoku = ukosnik + 1;
    if (const auto drugi = numer.find('/', ukosnik + 1); drugi != std::string::npos) {
        miesiac = ALLTRIM(numer.substr(ukosnik + 1, drugi - ukosnik - 1));
        poczatekRoku = drugi + 1;
    }
    const std::string resztaRoku = numer.substr(poczatekRoku);
    const std::string rok = ALLTRIM(resztaRoku.substr(0, resztaRoku.find(' ')));
    if (!poprawnaLiczba(rok, k.rok) || !poprawnaLiczba(nr, k.numer) || !poprawnaLiczba(miesiac, k.miesiac))
        return std::nullopt;
    return k;
}

// Calls `wez` on each OBROTYD row the number names, in the finders' order.
void wierszeDokumentowMagazynowych(const std::string& numer, const std::string& symbole,
                                   const std::function<void()>& wez)
{
    const long szerokosc = XDLLENGTH("OBROTYD", "FAKTURA");
    if (szerokosc > 0) {
        // Up to four leading blanks before the number, padded to the column's width.
        std::vector<std::string> warianty;
        auto zBlankami = [&](const std::string& tekst) {
            for (int k = 4; k >= 0; --k)
                warianty.push_back(
                    SUBSTR(FILL("|" + std::string(static_cast<std::size_t>(k), ' ') + tekst, szerokosc + 1), 2));
        };
        zBlankami(ALLTRIM(numer));
        for (const char* p : {"FA", "RA", "RR", "FW", "FP", "FZ", "PA"})
            if (STARTSWITH(numer, p)) {
                zBlankami(ALLTRIM(SUBSTR(numer, 3)));
                break;
            }
        for (const char* p : {"FA+", "KFA", "KRA", "KRR", "KFW", "KFP", "KFZ", "KPA"})
            if (STARTSWITH(numer, p)) {
                zBlankami(ALLTRIM(SUBSTR(numer, 4)));
                break;
            }
        for (const std::string& w : warianty) {
            if (!XQL("FROM OBROTYD WHERE FAKTURA={1}", w)) continue;
            while (XQLNEXT()) {
                const std::string s = magazyn::tekst("SYMBOL");
                if (s == "FP ") continue;
                if (symbole.empty() || FunkcjeMagazynu::wZbiorze(s, symbole)) wez();
            }
            XQLCLOSE();
        }
    }

    const auto k = kluczZNumeru(numer);
    if (!k || (!symbole.empty() && !FunkcjeMagazynu::wZbiorze(k->symbol, symbole))) return;
    if (XQL(kNaglowekObrotow, k->rok, k->symbol, k->miesiac, k->numer)) {
        wez();
        XQLCLOSE();
    }
}

double rokKsiegowy()
{
    return ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero();
}

} // namespace

std::vector<Odwolanie> FunkcjeMagazynu::wyszukajDokumentMagazynowy(const std::string& numer, const std::string& symbole)
{
    std::vector<Odwolanie> wynik;
    wierszeDokumentowMagazynowych(numer, symbole, [&] { dodajRaz(wynik, Odwolanie{"OBROTYD", XQLRECNO()}); });
    return wynik;
}

std::vector<KluczDokumentuMagazynowego>
FunkcjeMagazynu::wyszukajKluczeDokumentowMagazynowych(const std::string& numer, const std::string& symbole)
{
    std::vector<KluczDokumentuMagazynowego> wynik;
    wierszeDokumentowMagazynowych(numer, symbole, [&] {
        dodajRaz(wynik, KluczDokumentuMagazynowego{magazyn::liczba("ROK"), magazyn::tekst("SYMBOL"),
                                                   magazyn::liczba("MIESIAC"), magazyn::liczba("NUMER")});
    });
    return wynik;
}

std::vector<Odwolanie> FunkcjeMagazynu::wyszukajDokumentKsiegowy(const std::string& numer, const Data& data,
                                                                 bool bezPrefiksow)
{
    std::vector<Odwolanie> wynik;
    const std::string wypelniony = FILL(numer, XDLLENGTH("WPISY", "NUMER_DOK"));
    for (const char* tabela : {"DZIENNIK", "WPISY"}) {
        if (!XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NUMER_DOK={2}", rokKsiegowy(), wypelniony))
            continue;
        while (XQLNEXT())
            if (data.pusta() || magazyn::kolumna("DATA").value_or(Wartosc()).jakoData() == data)
                dodajRaz(wynik, Odwolanie{tabela, XQLRECNO()});
        XQLCLOSE();
    }
    if (!bezPrefiksow && wynik.empty())
        for (const char* prefiks : kPrefiksy)
            for (Odwolanie& o : wyszukajDokumentKsiegowy(prefiks + wypelniony, data, true))
                dodajRaz(wynik, std::move(o));
    return wynik;
}

std::vector<Odwolanie> FunkcjeMagazynu::wyszukajDokumentKsiegowyDlaBiezacegoDokumentu()
{
    if (!magazyn::kolumna("FAKTURA")) return wyszukajDokumentKsiegowy(magazyn::tekst("NUMER_DOK"));
    const std::string faktura = magazyn::tekst("FAKTURA");
    const Data dataFaktury = magazyn::kolumna("DATA_FAKT").value_or(Wartosc()).jakoData();
    const std::string wyswietlany = numerDokumentu();
    const Data dataDokumentu = magazyn::kolumna("DATA_DOK").value_or(Wartosc()).jakoData();
    // The searches run queries of their own; the row is read before them.
    std::vector<Odwolanie> wynik = wyszukajDokumentKsiegowy(faktura, dataFaktury);
    for (Odwolanie& o : wyszukajDokumentKsiegowy(wyswietlany, dataDokumentu))
        dodajRaz(wynik, std::move(o));
    return wynik;
}

void FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie(std::optional<double> rok, const std::string& symbol,
                                                        double miesiac, double numer)
{
    const int wybrany = SELECT();
    if (rok && *rok != 0) {
        if (XQL(kNaglowekObrotow, *rok, symbol, miesiac, numer)) {
            ustawKSeFWZaksiegowanymDokumencie();
            XQLCLOSE();
        }
        DBSELECTAREA(wybrany);
        return;
    }
    const std::vector<Odwolanie> dokumenty = wyszukajDokumentKsiegowyDlaBiezacegoDokumentu();
    DBSELECTAREA(wybrany);
    const std::string ref = magazyn::tekst("KSEF_REF");
    const std::string typ = magazyn::tekst("KSEF_TYP");
    const Wartosc data = magazyn::kolumna("KSEF_DATA").value_or(Wartosc(Data()));
    if (ALLTRIM(ref).empty()) return;
    for (const auto& [tabela, rekord] : dokumenty) {
        KontekstZbioru kontekst;
        if (!kontekst.otworz(tabela)) continue;
        if (XQLDBGOTO(rekord) && ALLTRIM(magazyn::tekst("KSEF_REF")).empty()) {
            FORCERECLOCK();
            // Read again under the lock: another station may have set it meanwhile, and a
            // reference once set is kept.
            if (ALLTRIM(magazyn::tekst("KSEF_REF")).empty()) {
                ObszarRoboczy& obszar = biezacyObszar();
                obszar.ustawPole("KSEF_REF", Wartosc(ref));
                obszar.ustawPole("KSEF_TYP", Wartosc(typ));
                obszar.ustawPole("KSEF_DATA", data);
            }
            RECUNLOCK();
        }
        kontekst.zamknij();
    }
    DBSELECTAREA(wybrany);
}

std::vector<Odwolanie> FunkcjeMagazynu::wyszukajTowar(const std::string& magazynTowaru, const std::string& indeks)
{
    std::vector<Odwolanie> wynik;
    if (XQL("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", magazynTowaru, indeks)) {
        while (XQLNEXT())
            dodajRaz(wynik, Odwolanie{"TOWAR", XQLRECNO()});
        XQLCLOSE();
    }
    return wynik;
}

namespace {

Wartosc odwolania(const std::vector<Odwolanie>& lista)
{
    Tablica wynik;
    for (const auto& [tabela, rekord] : lista)
        wynik.push_back(Wartosc{Wartosc(tabela), Wartosc(rekord)});
    return Wartosc(std::move(wynik));
}

std::string tekstArg(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return w.jestTekstem() ? w.tekst() : std::string();
}

} // namespace

void zarejestrujPowiazaniaDokumentow()
{
    auto& r = RejestrKlas::instancja();
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy("FunkcjeMagazynu", nazwa, std::move(m)); };
    metoda("wyszukajTowar",
           [](Argumenty a) { return odwolania(FunkcjeMagazynu::wyszukajTowar(tekstArg(a, 0), tekstArg(a, 1))); });
    metoda("wyszukajDokumentKsiegowy", [](Argumenty a) {
        const Wartosc& data = argument(a, 1);
        return odwolania(FunkcjeMagazynu::wyszukajDokumentKsiegowy(
            tekstArg(a, 0), data.jestData() ? data.data() : Data(), argument(a, 2).jakoLogiczna()));
    });
    metoda("wyszukajDokumentMagazynowy", [](Argumenty a) {
        const std::string numer = tekstArg(a, 0), symbole = tekstArg(a, 1);
        const double tryb = argument(a, 2).liczbaLubZero();
        if (tryb == 0) return odwolania(FunkcjeMagazynu::wyszukajDokumentMagazynowy(numer, symbole));
        Tablica wynik;
        if (tryb == 1)
            for (const auto& k : FunkcjeMagazynu::wyszukajKluczeDokumentowMagazynowych(numer, symbole))
                wynik.push_back(Wartosc{Wartosc("OBROTYD"), Wartosc(k.rok), Wartosc(k.symbol), Wartosc(k.miesiac),
                                        Wartosc(k.numer)});
        return Wartosc(std::move(wynik));
    });
    metoda("wyszukajDokumentKsiegowyDlaBiezacegoDokumentu",
           [](Argumenty) { return odwolania(FunkcjeMagazynu::wyszukajDokumentKsiegowyDlaBiezacegoDokumentu()); });
    metoda("ustawKSeFWZaksiegowanymDokumencie", [](Argumenty a) {
        const Wartosc& rok = argument(a, 0);
        if (!rok.jestLiczba() || rok.liczba() == 0)
            FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie();
        else
            FunkcjeMagazynu::ustawKSeFWZaksiegowanymDokumencie(
                rok.liczba(), tekstArg(a, 1), argument(a, 2).jakoLiczba(), argument(a, 3).jakoLiczba());
        return Wartosc();
    });
}

} // namespace jx::podstawy
