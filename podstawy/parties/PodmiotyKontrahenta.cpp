// Kontrahent: whether a counterparty's VAT status is verified, its VAT-group and
// local-government marks from the register (cached per data root), and the further
// parties of warehouse documents (OBROTYP) copied between documents or taken from the
// register's further parties (KLIENTP).

#include "parties/Kontrahent.h"

#include "parties/WierszBiezacy.h"

#include "Cache.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <map>

namespace jx::podstawy {

namespace {

std::string skrotLubWiersza(const Kontrahent::Skrot& skrot)
{
    using wiersz::kolumna;
    return skrot ? *skrot : kolumna("NAZWA_SKR").jakoTekst();
}

// ---- the register marks ----

std::optional<std::string> znacznikKartoteki(Cache& cache, const char* kolumnaKartoteki, const Kontrahent::Skrot& skrot,
                                             bool wyczysc)
{
    const std::string s = skrotLubWiersza(skrot);
    // The data root in the key: another company's register never answers.
    const std::string klucz = s + ":" + ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (wyczysc) {
        cache.clearItem(klucz);
        return std::nullopt;
    }
    if (const Wartosc w = cache.getItem(klucz); w.jestTekstem()) return w.tekst();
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

constexpr const char* kKolumnyPodmiotu[] = {"ROLA", "DATA_DOK", "UDZIAL", "NAZWA_SKR", "NAZWA_PEL", "ADRES",
                                            "KRAJ", "KOD",      "MIASTO", "NIP_KOD",   "NIP"};

// Every row of the query read before anything is written.
template <class F> std::vector<Wiersz> wierszeZapytania(bool znaleziono, F czytaj)
{
    std::vector<Wiersz> wynik;
    if (!znaleziono) return wynik;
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

// A new row, appended locked; false with a message when the append is refused.
bool dopiszPodmiot(const Kontrahent::KluczDokumentu& cel)
{
    if (!RECAPPEND()) {
        NIEPOWODZENIE("Nie można dopisać dalszego podmiotu dokumentu: tabela OBROTYP jest zablokowana przez innego "
                      "użytkownika.");
        return false;
    }
    ObszarRoboczy& o = biezacyObszar();
    o.ustawPole("ROK", Wartosc(cel.rok));
    o.ustawPole("SYMBOL", Wartosc(cel.symbol));
    o.ustawPole("MIESIAC", Wartosc(cel.miesiac));
    o.ustawPole("NUMER", Wartosc(cel.numer));
    return true;
}

int liczba(const Wartosc& w)
{
    return static_cast<int>(w.jakoLiczba());
}

} // namespace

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
    const std::vector<Wiersz> podmioty = wierszeZapytania(jest, [] {
        Wiersz w;
        for (const char* k : kKolumnyPodmiotu)
            w[k] = biezacyObszar().pole(k);
        return w;
    });
    if (podmioty.empty()) return true;
    KontekstZbioru tabela;
    if (!otworzPodmioty(tabela, cel.rok)) return false;
    for (const Wiersz& w : podmioty) {
        if (!dopiszPodmiot(cel)) return false;
        for (const auto& [k, v] : w)
            biezacyObszar().ustawPole(k, v);
        RECUNLOCK();
    }
    return true;
}

bool Kontrahent::wstawPodmiotyDoDokumentuMagazynowego(Skrot skrot, std::optional<int> rok,
                                                      std::optional<std::string> symbol, std::optional<int> miesiac,
                                                      std::optional<int> numer)
{
    using wiersz::kolumna;
    ZachowanieObszaru obszar;
    const std::string s = skrotLubWiersza(skrot);
    const KluczDokumentu cel{rok ? *rok : liczba(kolumna("ROK")), symbol ? *symbol : kolumna("SYMBOL").jakoTekst(),
                             miesiac ? *miesiac : liczba(kolumna("MIESIAC")),
                             numer ? *numer : liczba(kolumna("NUMER"))};

    struct Podmiot {
        Wartosc skrot, rola, udzial;
        DaneKontrahenta dane;
    };
    std::vector<Podmiot> podmioty;
    if (XQL("FROM KLIENTP WHERE NAZWA_SKRF={1}", s)) {
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        while (XQLNEXT())
            podmioty.push_back({kolumna("NAZWA_SKR"), kolumna("ROLA"), kolumna("UDZIAL"), kopiuj()});
    }
    if (podmioty.empty()) return true;
    KontekstZbioru tabela;
    if (!otworzPodmioty(tabela, cel.rok)) return false;
    for (const Podmiot& p : podmioty) {
        if (!dopiszPodmiot(cel)) return false;
        ObszarRoboczy& o = biezacyObszar();
        o.ustawPole("NAZWA_SKR", p.skrot);
        o.ustawPole("ROLA", p.rola);
        o.ustawPole("UDZIAL", p.udzial);
        wklej(p.dane);
        RECUNLOCK();
    }
    return true;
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
        return RejestrKlas::instancja().klasa("Kontrahent");
    });
}

} // namespace jx::podstawy
