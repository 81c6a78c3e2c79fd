// Kontrahent: whether a counterparty's VAT status is verified, its VAT-group and
// local-government marks from the register (cached per data root), and the further
// parties of warehouse documents (OBROTYP) copied between documents or taken from the
// register's further parties (KLIENTP).

#include "parties/Kontrahent.h"

#include "parties/WierszBiezacy.h"
#include "warehouse/DopisanieWierszyDokumentu.h"

#include "Cache.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <functional>
#include <map>

namespace jx::podstawy {

namespace {

// A given name is used even when it is empty; only a left-out one reads NAZWA_SKR of the current
// row, which throws when the row has no such column.
std::string skrotLubWiersza(const Kontrahent::Skrot& skrot)
{
    using wiersz::kolumna;
    return skrot ? *skrot : kolumna("NAZWA_SKR").jakoTekst();
}

// ---- the register marks ----

std::optional<std::string> znacznikKartoteki(Cache& cache, const char* kolumnaKartoteki, const Kontrahent::Skrot& skrot,
                                             bool wyczysc)
{
    // Taken before the query below selects another area, since the name may come from the caller's
    // row.
    const std::string s = skrotLubWiersza(skrot);
    // The data root in the key: another company's register never answers.
    const std::string klucz = s + ":" + ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    // Clearing drops only this counterparty's entry for the current data root and gives no mark;
    // the next plain call reads the register again.
    if (wyczysc) {
        cache.clearItem(klucz);
        return std::nullopt;
    }
    if (const Wartosc w = cache.getItem(klucz); w.jestTekstem()) return w.tekst();
    // Blanks stand for a missing row or a table without the column. They are cached like a real
    // mark, so an unknown counterparty is not looked up again while its entry lasts.
    std::string wartosc = SPACE(25);
    {
        ZachowanieObszaru obszar;
        if (XQL("FROM KLIENT WHERE NAZWA_SKR={1}", s)) {
            struct Zamkniecie {
                ~Zamkniecie() { XQLCLOSE(); }
            } zamkniecie;
            if (biezacyObszar().maPole(kolumnaKartoteki)) wartosc = biezacyObszar().pole(kolumnaKartoteki).jakoTekst();
        }
    }
    cache.setItem(klucz, Wartosc(wartosc));
    return wartosc;
}

// Each mark has a cache of its own because the key holds the name and the data root but not the
// column; in a shared cache a group mark would answer for a local-government mark.
Cache& cacheGrupyVat()
{
    static Cache cache(60);
    return cache;
}

Cache& cacheJst()
{
    static Cache cache(60);
    return cache;
}

// ---- the further parties ----

using Wiersz = std::map<std::string, Wartosc>;

// The name and address data of a party, in the order of Kontrahent::kopiuj's values (as
// Kontrahent::wklej writes them).
constexpr const char* kKolumnyDanychPodmiotu[] = {"NAZWA_PEL", "ADRES", "KOD", "MIASTO", "NIP_KOD", "NIP", "KRAJ"};

// What a copy carries over. The year, symbol, month and number are left out because dopiszPodmioty
// passes the target's key separately.
constexpr const char* kKolumnyPodmiotu[] = {"ROLA", "DATA_DOK", "UDZIAL", "NAZWA_SKR", "NAZWA_PEL", "ADRES",
                                            "KRAJ", "KOD",      "MIASTO", "NIP_KOD",   "NIP"};

// Every row of the query read before anything is written.
template <class F> std::vector<Wiersz> wierszeZapytania(bool znaleziono, F czytaj)
{
    std::vector<Wiersz> wynik;
    if (!znaleziono) return wynik;
    // The guard closes the query on return and also when czytaj throws. An unsuccessful query
    // leaves before the guard exists, so XQLCLOSE is not called for it.
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    while (XQLNEXT())
        wynik.push_back(czytaj());
    return wynik;
}

// The document's party table: the file of the document's year.
bool otworzPodmioty(KontekstZbioru& tabela, int rok)
{
    if (tabela.otworz("OBROTYP", Wartosc(), rok)) return true;
    NIEPOWODZENIE("Nie można dopisać dalszych podmiotów dokumentu: nie udało się otworzyć tabeli OBROTYP roku " +
                  std::to_string(rok) + ".");
    return false;
}

// The parties go to the document's party table all or none (an append cut short is taken
// back by the next start); a refusal is told.
bool dopiszPodmioty(const Kontrahent::KluczDokumentu& cel,
                    const std::function<std::vector<podstawy::WierszDokumentu>()>& wiersze)
{
    {
        // Its own message first when the year's table cannot be opened.
        KontekstZbioru tabela;
        if (!otworzPodmioty(tabela, cel.rok)) return false;
    }
    const podstawy::KluczMagazynowy klucz{static_cast<double>(cel.rok), cel.symbol, static_cast<double>(cel.miesiac),
                                          static_cast<double>(cel.numer)};
    const podstawy::WynikDopisania w = podstawy::DopisanieWierszyDokumentu::dopisz("OBROTYP", klucz, wiersze, false);
    if (!w.udane) NIEPOWODZENIE(w.blad);
    return w.udane;
}

int liczba(const Wartosc& w)
{
    return static_cast<int>(w.liczbaLubZero());
}

} // namespace

// Courts and prosecutors are exempt, told by the start of the short name in any letter case. The
// lengths count the closing blank, so "Sąd Rejonowy" gives "SĄD " and false, while "Sądecki" gives
// "SĄDE" and true. The name is not trimmed first, so a leading blank prevents a match.
bool Kontrahent::czySprawdzacCzyCzynnyPodatnikVAT(Skrot skrot)
{
    const std::string s = skrotLubWiersza(skrot);
    if (UPPER(LEFT(s, 4)) == "SĄD ") return false;
    if (UPPER(LEFT(s, 12)) == "PROKURATURA ") return false;
    if (UPPER(LEFT(s, 11)) == "PROKURATOR ") return false;
    return true;
}

std::optional<std::string> Kontrahent::grupaVAT(Skrot skrot, bool wyczysc)
{
    return znacznikKartoteki(cacheGrupyVat(), "GRUPA_VAT", skrot, wyczysc);
}

std::optional<std::string> Kontrahent::jednostkaSamorzaduTerytorialnego(Skrot skrot, bool wyczysc)
{
    return znacznikKartoteki(cacheJst(), "JST", skrot, wyczysc);
}

bool Kontrahent::skopiujPodmiotyDoDokumentuMagazynowego(const KluczDokumentu& zrodlo, const KluczDokumentu& cel)
{
    ZachowanieObszaru obszar;
    const bool jest = XQL("FROM OBROTYP WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", zrodlo.rok,
                          zrodlo.symbol, zrodlo.miesiac, zrodlo.numer);
    // All source rows are in memory and the query is closed before the append opens the target,
    // which may be the same year's file.
    const std::vector<Wiersz> podmioty = wierszeZapytania(jest, [] {
        Wiersz w;
        for (const char* k : kKolumnyPodmiotu)
            w[k] = biezacyObszar().pole(k);
        return w;
    });
    // A document without further parties is a success, and the target table is not even opened.
    if (podmioty.empty()) return true;
    return dopiszPodmioty(cel, [&] {
        std::vector<podstawy::WierszDokumentu> wiersze;
        for (const Wiersz& w : podmioty)
            wiersze.emplace_back(w.begin(), w.end());
        return wiersze;
    });
}

bool Kontrahent::wstawPodmiotyDoDokumentuMagazynowego(Skrot skrot, std::optional<int> rok,
                                                      std::optional<std::string> symbol, std::optional<int> miesiac,
                                                      std::optional<int> numer)
{
    using wiersz::kolumna;
    ZachowanieObszaru obszar;
    // The short name and the key parts may come from the caller's row, so they are read before the
    // query makes its own row current. A part that was given needs no column: with all four given,
    // the row may lack ROK, SYMBOL, MIESIAC and NUMER.
    const std::string s = skrotLubWiersza(skrot);
    const KluczDokumentu cel{rok ? *rok : liczba(kolumna("ROK")), symbol ? *symbol : kolumna("SYMBOL").jakoTekst(),
                             miesiac ? *miesiac : liczba(kolumna("MIESIAC")),
                             numer ? *numer : liczba(kolumna("NUMER"))};

    struct Podmiot {
        Wartosc skrot, rola, udzial;
        DaneKontrahenta dane;
    };
    std::vector<Podmiot> podmioty;
    // NAZWA_SKRF ties a row to the counterparty asked for, while NAZWA_SKR, read in the loop,
    // names the further party itself.
    if (XQL("FROM KLIENTP WHERE NAZWA_SKRF={1}", s)) {
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        while (XQLNEXT())
            podmioty.push_back({kolumna("NAZWA_SKR"), kolumna("ROLA"), kolumna("UDZIAL"), kopiuj()});
    }
    if (podmioty.empty()) return true;
    return dopiszPodmioty(cel, [&] {
        // The internal identifier only where the year's table has its column.
        bool zIdentyfikatorem = false;
        {
            KontekstZbioru tabela;
            // maPole is asked only after the open succeeded, so it looks at OBROTYP and not at
            // another selected table.
            zIdentyfikatorem = tabela.otworz("OBROTYP", Wartosc(), cel.rok) && biezacyObszar().maPole("ID_WEW");
        }
        std::vector<podstawy::WierszDokumentu> wiersze;
        for (const Podmiot& p : podmioty) {
            podstawy::WierszDokumentu w{{"NAZWA_SKR", p.skrot}, {"ROLA", p.rola}, {"UDZIAL", p.udzial}};
            // Names and values pair by position: dane[0] goes to NAZWA_PEL and dane[6] to KRAJ.
            // Reordering the list without kopiuj would put data in the wrong columns; dane[7] lies
            // outside the list and is added apart.
            for (std::size_t i = 0; i < std::size(kKolumnyDanychPodmiotu); ++i)
                w.emplace_back(kKolumnyDanychPodmiotu[i], p.dane[i]);
            if (zIdentyfikatorem) w.emplace_back("ID_WEW", p.dane[7]);
            wiersze.push_back(std::move(w));
        }
        return wiersze;
    });
}

// ---- by name ----

namespace {

Kontrahent::Skrot skrotArgumentu(Argumenty a)
{
    const Wartosc& w = argument(a, 0);
    if (w.jestNil()) return std::nullopt;
    if (!w.jestTekstem()) throw BladWykonania("Kontrahent: skrót nazwy kontrahenta nie jest tekstem");
    return w.tekst();
}

bool flaga(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    return !w.jestNil() && w.logiczna();
}

Wartosc tekstLubNil(const std::optional<std::string>& t)
{
    return t ? Wartosc(*t) : Wartosc();
}

std::optional<int> liczbaArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return liczba(w);
}

// Reads four arguments from od on: year, symbol, month, number. The symbol has to be a text, so
// NIL throws too.
Kontrahent::KluczDokumentu kluczArgumentow(Argumenty a, std::size_t od)
{
    const Wartosc& symbol = argument(a, od + 1);
    if (!symbol.jestTekstem()) throw BladWykonania("Kontrahent: symbol dokumentu nie jest tekstem");
    return {liczba(argument(a, od)), symbol.tekst(), liczba(argument(a, od + 2)), liczba(argument(a, od + 3))};
}

} // namespace

void Kontrahent::zarejestrujPodmioty()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.metodaKlasy("Kontrahent", "czySprawdzacCzyCzynnyPodatnikVAT",
                        [](Argumenty a) { return Wartosc(czySprawdzacCzyCzynnyPodatnikVAT(skrotArgumentu(a))); });
    rejestr.metodaKlasy("Kontrahent", "grupaVAT",
                        [](Argumenty a) { return tekstLubNil(grupaVAT(skrotArgumentu(a), flaga(a, 1))); });
    rejestr.metodaKlasy("Kontrahent", "jednostkaSamorzaduTerytorialnego", [](Argumenty a) {
        return tekstLubNil(jednostkaSamorzaduTerytorialnego(skrotArgumentu(a), flaga(a, 1)));
    });
    rejestr.metodaKlasy("Kontrahent", "skopiujPodmiotyDoDokumentuMagazynowego", [](Argumenty a) {
        // The source key is in arguments 0 to 3, the target key in 4 to 7. The result is dropped:
        // a by-name caller gets NIL whether or not the rows were written.
        skopiujPodmiotyDoDokumentuMagazynowego(kluczArgumentow(a, 0), kluczArgumentow(a, 4));
        return Wartosc();
    });
    rejestr.metodaKlasy("Kontrahent", "wstawPodmiotyDoDokumentuMagazynowego", [](Argumenty a) {
        const Wartosc& symbol = argument(a, 2);
        if (!symbol.jestNil() && !symbol.jestTekstem())
            throw BladWykonania("Kontrahent: symbol dokumentu nie jest tekstem");
        wstawPodmiotyDoDokumentuMagazynowego(skrotArgumentu(a), liczbaArgumentu(a, 1),
                                             symbol.jestNil() ? std::nullopt
                                                              : std::optional<std::string>(symbol.tekst()),
                                             liczbaArgumentu(a, 3), liczbaArgumentu(a, 4));
        // The class object comes back, not the outcome, so success cannot be read from the result.
        return RejestrKlas::instancja().klasa("Kontrahent");
    });
}

} // namespace jx::podstawy
