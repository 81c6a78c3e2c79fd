/*
 * Classifies transaction type codes, builds the printable number of the current row's document,
 * and finds OBROTYD records from such a number. The type tests take a plain int; called by name,
 * they get it through typTransakcji, which can fall back to the current row. numerDokumentu only
 * reads the current work area, while wyszukajDokumentMagazynowy opens its own queries, first by
 * FAKTURA and then by key fields, and gathers the hits in one list. Nothing is kept between calls.
 */
#include "warehouse/FunkcjeMagazynu.h"

#include "parties/Pole.h"

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jx::podstawy {

bool FunkcjeMagazynu::wartosciDokumentuZapisaneWWalucieObcej(int typ)
{
    return typ == 21 || typ == 22 || typ == 23;
}

bool FunkcjeMagazynu::podatnikiemJestNabywca(int typ)
{
    return typ == 2 || typ == 9;
}

bool FunkcjeMagazynu::pozaTerytoriumKraju(int typ)
{
    return typ == 4 || typ == 6 || typ == 26;
}

int FunkcjeMagazynu::typTransakcji(const Wartosc& dokument)
{
    // Anything but a number: the TYP_FAKT column of the current row (0 without one).
    const Wartosc typ = dokument.jestLiczba() ? dokument : Wartosc(Pole::TYP_FAKT());
    // A code that is no whole number is none of the types tested.
    const double n = typ.jakoLiczba();
    // The size limit keeps the cast to int defined, and the result INT_MIN matches no listed code,
    // so each test answers false. For example 21 passes through, while 21.5 differs from its floor
    // and gives INT_MIN.
    if (!std::isfinite(n) || std::abs(n) > 1e6 || n != std::floor(n)) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

namespace {

// Documents known by their FAKTURA number rather than by their key.
const std::string zbiorFaktur = "FA |KFA|FP |KFP|FW |KFW|RR |KRR|FZ |KFZ|PA |KPA|RA |KRA";

std::string trim(const std::string& t)
{
    return ALLTRIM(t);
}

// True only when the whole text is one finite number: "17a" fails because just 2 of 3 characters
// are consumed. std::stod throws on empty or out-of-range text and accepts "inf" and "nan", hence
// the catch and the finiteness check.
bool liczba(const std::string& t, double& wynik)
{
    if (t.empty()) return false;
    std::size_t uzyte = 0;
    try {
        wynik = std::stod(t, &uzyte);
    } catch (...) {
        return false;
    }
    return uzyte == t.size() && std::isfinite(wynik);
}

} // namespace

std::string FunkcjeMagazynu::numerDokumentu()
{
    ObszarRoboczy& o = biezacyObszar();
    const std::string symbol = o.pole("SYMBOL").jakoTekst();
    // The blank test must stay, since an empty symbol would be found in any set. The symbol is
    // searched untrimmed.
    if (!trim(symbol).empty() && zbiorFaktur.find(symbol) != std::string::npos && o.maPole("FAKTURA"))
        return trim(symbol) + " " + trim(o.pole("FAKTURA").jakoTekst());
    const double miesiac = o.pole("MIESIAC").jakoLiczba();
    return trim(symbol) + " " + STRTRIM(o.pole("NUMER").jakoLiczba()) + "/" +
           (miesiac != 0 ? STRZERO(miesiac, 2) + "/" : std::string()) + STRTRIM(o.pole("ROK").jakoLiczba());
}

std::vector<std::pair<std::string, double>> FunkcjeMagazynu::wyszukajDokumentMagazynowy(const std::string& numer)
{
    std::vector<std::pair<std::string, double>> wynik;
    // One record can match several variants and the key as well, so repeats are dropped; the order
    // of first discovery is kept.
    auto dodaj = [&wynik](double rekord) {
        const std::pair<std::string, double> p{"OBROTYD", rekord};
        if (std::find(wynik.begin(), wynik.end(), p) == wynik.end()) wynik.push_back(p);
    };
    const OpisTabeli* opis = Katalog::tabela("OBROTYD");
    long szerokosc = 0;
    if (opis)
        for (const PoleTabeli& p : opis->pola)
            if (p.nazwa == "FAKTURA") szerokosc = p.dlugosc;
    // Without a known FAKTURA width the variants cannot be padded, and the key search is skipped
    // too.
    if (szerokosc == 0) return wynik;

    // The invoice-number variants: up to four leading blanks, padded to the column's width.
    std::vector<std::string> warianty;
    auto z = [&](const std::string& tekst) {
        for (int k = 4; k >= 0; --k)
            warianty.push_back(FILL(std::string(static_cast<std::size_t>(k), ' ') + tekst, szerokosc));
    };
    z(trim(numer));
    // "FA 12/2024" is tried whole and again as "12/2024", five blank variants each, so ten
    // queries.
    for (const char* p : {"FA", "RA", "RR", "FW", "FP", "FZ"})
        if (STARTSWITH(numer, p)) z(trim(SUBSTR(numer, 3)));
    // "FA+" also matches "FA" above, so "FA+ 5" yields both "+ 5" and "5".
    for (const char* p : {"FA+", "KFA", "KRA", "KRR", "KFW", "KFP", "KFZ"})
        if (STARTSWITH(numer, p)) z(trim(SUBSTR(numer, 4)));
    for (const std::string& w : warianty) {
        if (!XQL("FROM OBROTYD WHERE FAKTURA={1}", w)) continue;
        // The "FP " exclusion applies to this search only, not to the key lookup below.
        while (XQLNEXT())
            if (biezacyObszar().pole("SYMBOL").jakoTekst() != "FP ") dodaj(XQLRECNO());
        XQLCLOSE();
    }

    // The key form: "SYMBOL number/month/year" or "SYMBOL number/year".
    const auto spacja = numer.find(' ');
    if (spacja != std::string::npos) {
        const std::string symbol = numer.substr(0, spacja);
        const auto ukosnik = numer.find('/', spacja + 1);
        if (ukosnik != std::string::npos) {
            const std::string nr = trim(numer.substr(spacja + 1, ukosnik - spacja - 1));
            // With "17/03/..." the month is "03"; with a single slash it stays "0", the value
            // numerDokumentu leaves out when printing.
            const auto drugi = numer.find('/', ukosnik + 1);
            std::string miesiac = "0";
            std::size_t poczatekRoku = ukosnik + 1;
            if (drugi != std::string::npos) {
                miesiac = trim(numer.substr(ukosnik + 1, drugi - ukosnik - 1));
                poczatekRoku = drugi + 1;
            }
            std::string rok = numer.substr(poczatekRoku);
            const auto koniec = rok.find(' ');
            rok = koniec == std::string::npos ? std::string() : trim(rok.substr(0, koniec));
            double r = 0, m = 0, n = 0;
            // The query is sent only if all three texts parse, so the zero defaults are never
            // searched by accident.
            if (liczba(rok, r) && liczba(nr, n) && liczba(miesiac, m)) {
                if (XQL("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", r, symbol, m, n)) {
                    dodaj(XQLRECNO());
                    XQLCLOSE();
                }
            }
        }
    }
    return wynik;
}

void FunkcjeMagazynu::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("FunkcjeMagazynu");
    // The function pointer is captured by value because the lambda outlives this call.
    auto test = [&r](const char* nazwa, bool (*f)(int)) {
        r.metodaKlasy("FunkcjeMagazynu", nazwa, [f](Argumenty a) { return Wartosc(f(typTransakcji(argument(a, 0)))); });
    };
    test("wartosciDokumentuZapisaneWWalucieObcej", wartosciDokumentuZapisaneWWalucieObcej);
    test("podatnikiemJestNabywca", podatnikiemJestNabywca);
    test("pozaTerytoriumKraju", pozaTerytoriumKraju);
}

} // namespace jx::podstawy
