// The unit of a saving depreciation computation: its record, how it is stored (the record, the
// asset row, then the change documents, on the server in one transaction), and what the next
// saving computation of the asset makes of a record a stop left behind.
#include "assets/JednostkaPrzeliczenia.h"
#include "PlikiDanych.h"
#include "assets/WspolneAktywow.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "Pliki.h"
#include "PolaczenieSql.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Trwalosc.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>
#include <sstream>

namespace jx::podstawy {

namespace fs = std::filesystem;

namespace {

std::function<void()>& hakPunktu()
{
    static std::function<void()> h;
    return h;
}

aktywa::JednostkaPrzeliczenia*& jednostkaWatku()
{
    thread_local aktywa::JednostkaPrzeliczenia* j = nullptr;
    return j;
}

} // namespace

std::filesystem::path FunkcjeAmortyzacji::plikPrzeliczenia(int rok, const std::string& nrInwen)
{
    const std::string korzen = aktywa::katalogKorzenia();
    if (korzen.empty()) return {};
    // The inventory number in hex: any characters it holds make a plain file name.
    return sciezkaZ(korzen + aktywa::zZerami(rok, 4) + "\\Przeliczenia\\S" + naHex(RTRIM(nrInwen)) + ".jrn");
}

void FunkcjeAmortyzacji::ustawPunktKontrolnyPrzeliczenia(std::function<void()> punkt)
{
    hakPunktu() = std::move(punkt);
}

namespace aktywa {

void punktPrzeliczenia()
{
    if (hakPunktu()) hakPunktu()();
}

DokumentZmiany DokumentZmiany::zWiersza(const ObszarRoboczy& o, int rok, std::uint32_t rekord)
{
    DokumentZmiany d;
    d.rok = rok;
    d.rekord = rekord;
    // The texts without the columns' padding, which a copy of the table may not keep.
    d.rodzaj = RTRIM(pole(o, "DOKUMENT").jakoTekst());
    d.numer = RTRIM(pole(o, "NUMER_DOK").jakoTekst());
    d.data = pole(o, "DATA_DOK").jakoData();
    d.wartosc = naGrosze(pole(o, "WARTOSC").jakoLiczba());
    d.zmianaUmorzenia = naGrosze(pole(o, "ZM_WUMORZ").jakoLiczba());
    d.zmianaOdpisu = naGrosze(pole(o, "ZM_WAMORT").jakoLiczba());
    return d;
}

bool DokumentZmiany::tenSam(const ObszarRoboczy& o, int r, std::uint32_t n) const
{
    return r == rok && n == rekord && !o.eof() && !o.usuniety() && *this == zWiersza(o, r, n);
}

StanSrodka StanSrodka::zWiersza(const ObszarRoboczy& o)
{
    StanSrodka s;
    s.ostatnioNaliczony = pole(o, "DATA_OAM").jakoData();
    s.umorzenie = naGrosze(pole(o, "UMORZENIE").jakoLiczba());
    s.doUmorzenia = naGrosze(pole(o, "WART_INWEN").jakoLiczba());
    return s;
}

bool JednostkaPrzeliczenia::rozliczany(int rokTabeli, std::uint32_t rekord) const
{
    return std::any_of(rozliczane.begin(), rozliczane.end(),
                       [&](const DokumentZmiany& d) { return d.rok == rokTabeli && d.rekord == rekord; });
}

JednostkaPrzeliczenia* biezacaJednostka()
{
    return jednostkaWatku();
}

ZJednostka::ZJednostka(JednostkaPrzeliczenia& j) : poprzednia_(jednostkaWatku())
{
    jednostkaWatku() = &j;
}

ZJednostka::~ZJednostka()
{
    jednostkaWatku() = poprzednia_;
}

// ---- the record ----

namespace {

std::string dzien(const Data& d)
{
    return d.pusta() ? "-" : std::to_string(d.numerDnia());
}

std::optional<Data> dzienZ(const std::string& t)
{
    if (t == "-") return Data();
    const auto n = liczbaCalkowita(t);
    if (!n || *n <= 0 || *n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return Data::zNumeruDnia(static_cast<std::int32_t>(*n));
}

std::string stan(const StanSrodka& s)
{
    return dzien(s.ostatnioNaliczony) + "," + std::to_string(s.umorzenie) + "," + std::to_string(s.doUmorzenia);
}

std::vector<std::string> czesci(const std::string& t)
{
    std::vector<std::string> w;
    std::istringstream l(t);
    for (std::string c; std::getline(l, c, ',');)
        w.push_back(c);
    if (!t.empty() && t.back() == ',') w.emplace_back();
    return w;
}

std::optional<StanSrodka> stanZ(const std::string& t)
{
    const auto c = czesci(t);
    if (c.size() != 3) return std::nullopt;
    const auto d = dzienZ(c[0]);
    const auto u = liczbaCalkowita(c[1]), w = liczbaCalkowita(c[2]);
    if (!d || !u || !w) return std::nullopt;
    return StanSrodka{*d, *u, *w};
}

} // namespace

std::string tekstZapisu(const ZapisPrzeliczenia& z)
{
    std::string t =
        "[PrzeliczenieAmortyzacji]\nrok=" + std::to_string(z.rok) + "\nmiesiac=" + std::to_string(z.miesiac) +
        "\nnr=" + naHex(z.nrInwen) + "\nprzed=" + stan(z.przed) + "\npo=" + stan(z.po) +
        "\nodpis=" + std::to_string(naGrosze(z.wynik.odpis)) +
        "\numorzenie=" + std::to_string(naGrosze(z.wynik.umorzenie)) + "\nmetoda=" + std::to_string(z.wynik.metoda) +
        "\nlimit=" +
        (z.wynik.wykorzystanyLimit.jestNil() ? std::string("-")
                                             : std::to_string(naGrosze(z.wynik.wykorzystanyLimit.jakoLiczba()))) +
        "\nzawieszona=" + (z.wynik.zawieszona ? "1" : "0") + "\n";
    for (const DokumentZmiany& d : z.dokumenty)
        t += "dokument=" + std::to_string(d.rekord) + "," + naHex(d.rodzaj) + "," + naHex(d.numer) + "," +
             dzien(d.data) + "," + std::to_string(d.wartosc) + "," + std::to_string(d.zmianaUmorzenia) + "," +
             std::to_string(d.zmianaOdpisu) + "," + std::to_string(d.rok) + "\n";
    return t + "koniec=1\n";
}

std::optional<ZapisPrzeliczenia> czytajZapis(const std::string& tekst)
{
    std::istringstream f(tekst);
    std::string linia;
    if (!std::getline(f, linia) || linia != "[PrzeliczenieAmortyzacji]") return std::nullopt;
    ZapisPrzeliczenia z;
    std::set<std::string> przeczytane;
    bool koniec = false;
    while (std::getline(f, linia)) {
        const auto rowna = linia.find('=');
        if (koniec || rowna == std::string::npos) return std::nullopt;
        const std::string klucz = linia.substr(0, rowna), wartosc = linia.substr(rowna + 1);
        if (klucz != "dokument" && !przeczytane.insert(klucz).second) return std::nullopt;
        const auto liczba = liczbaCalkowita(wartosc);
        if (klucz == "rok" || klucz == "miesiac" || klucz == "metoda") {
            if (!liczba || *liczba < 0 || *liczba > 9999) return std::nullopt;
            (klucz == "rok" ? z.rok : klucz == "miesiac" ? z.miesiac : z.wynik.metoda) = static_cast<int>(*liczba);
        } else if (klucz == "nr") {
            const auto t = zHex(wartosc);
            if (!t) return std::nullopt;
            z.nrInwen = *t;
        } else if (klucz == "przed" || klucz == "po") {
            const auto s = stanZ(wartosc);
            if (!s) return std::nullopt;
            (klucz == "przed" ? z.przed : z.po) = *s;
        } else if (klucz == "odpis" || klucz == "umorzenie") {
            if (!liczba) return std::nullopt;
            (klucz == "odpis" ? z.wynik.odpis : z.wynik.umorzenie) = naZlote(*liczba);
        } else if (klucz == "limit") {
            if (wartosc != "-" && !liczba) return std::nullopt;
            if (liczba) z.wynik.wykorzystanyLimit = Wartosc(naZlote(*liczba));
        } else if (klucz == "zawieszona") {
            if (wartosc != "0" && wartosc != "1") return std::nullopt;
            z.wynik.zawieszona = wartosc == "1";
        } else if (klucz == "dokument") {
            // The table's year was added later: a record without it names the unit's year.
            const auto c = czesci(wartosc);
            if (c.size() != 7 && c.size() != 8) return std::nullopt;
            const auto rokTabeli = c.size() == 8 ? liczbaCalkowita(c[7]) : decltype(liczbaCalkowita(c[7]))(-1);
            const auto rekord = liczbaCalkowita(c[0]);
            const auto rodzaj = zHex(c[1]), numer = zHex(c[2]);
            const auto data = dzienZ(c[3]);
            const auto w = liczbaCalkowita(c[4]), u = liczbaCalkowita(c[5]), o = liczbaCalkowita(c[6]);
            if (!rekord || *rekord <= 0 || *rekord > std::numeric_limits<std::uint32_t>::max() || !rodzaj || !numer ||
                !data || !w || !u || !o || !rokTabeli || *rokTabeli < -1 || *rokTabeli > 9999)
                return std::nullopt;
            z.dokumenty.push_back({static_cast<int>(*rokTabeli), static_cast<std::uint32_t>(*rekord), *rodzaj, *numer,
                                   *data, *w, *u, *o});
        } else if (klucz == "koniec") {
            if (wartosc != "1") return std::nullopt;
            koniec = true;
        } else {
            return std::nullopt;
        }
    }
    const bool caly = koniec && przeczytane.size() == 11; // every key but the documents, once
    if (!caly || z.miesiac < 1 || z.miesiac > 12) return std::nullopt;
    for (DokumentZmiany& d : z.dokumenty)
        if (d.rok < 0) d.rok = z.rok;
    return z;
}

// ---- storing a unit, and what a later one finds ----

namespace {

// A record names one asset and its few documents: far below this.
constexpr std::size_t kNajwiekszyZapis = 1u << 20;

std::string okres(int rok, int miesiac)
{
    return zZerami(miesiac, 2) + "/" + zZerami(rok, 4);
}

std::string kwota(double k)
{
    char b[48];
    std::snprintf(b, sizeof b, "%.2f", k);
    return b;
}

std::string lista(const std::vector<DokumentZmiany>& d)
{
    std::string t;
    for (const DokumentZmiany& x : d)
        t += (t.empty() ? "" : ", ") + ALLTRIM(x.rodzaj) + " " + ALLTRIM(x.numer);
    return t;
}

// The row and its documents are one transaction only with both tables on the server; with
// one of them in the files the record-first order of the files holds instead.
bool naSerwerze(const ObszarRoboczy& srodek)
{
    const std::string tabela = UPPER(srodek.tabela().sciezka().stem().string());
    return XDLISSQLTABLE(tabela) && XDLISSQLTABLE("DOKUMENT") && PolaczenieSql::biezace().polaczone();
}

// The listed documents that are still the same ones and not settled; with rozlicz they are
// settled too (each under its lock, read again there). They may lie in the tables of several
// years.
std::vector<DokumentZmiany> oczekujace(const std::string& nr, const std::vector<DokumentZmiany>& listaDok, bool rozlicz,
                                       bool punktPoKazdym)
{
    std::vector<DokumentZmiany> w;
    std::set<int> lata;
    for (const DokumentZmiany& d : listaDok)
        lata.insert(d.rok);
    ZachowanieObszaru zachowanie;
    for (const int rok : lata) {
        if (!XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", rok, nr)) continue;
        struct Zamkniecie {
            ~Zamkniecie() { XQLCLOSE(); }
        } zamkniecie;
        while (XQLNEXT()) {
            ObszarRoboczy& d = biezacyObszar();
            const auto rekord = static_cast<std::uint32_t>(XQLRECNO());
            const auto it = std::find_if(listaDok.begin(), listaDok.end(),
                                         [&](const DokumentZmiany& x) { return x.tenSam(d, rok, rekord); });
            if (it == listaDok.end() || pole(d, "ROZLICZ").jakoLogiczna()) continue;
            if (!rozlicz) {
                w.push_back(*it);
                continue;
            }
            FORCERECLOCK();
            if (!pole(d, "ROZLICZ").jakoLogiczna() && it->tenSam(d, rok, rekord)) {
                d.ustawPole("ROZLICZ", true);
                w.push_back(*it);
            }
            RECUNLOCK();
            if (punktPoKazdym) punktPrzeliczenia();
        }
    }
    return w;
}

// Whether the fixed-asset module stored a charge of the month for the asset.
bool odpisZapisany(int rok, int miesiac, const std::string& nr)
{
    ZachowanieObszaru zachowanie;
    if (!XQL("FROM AMORTYZ WHERE ROK={1} AND MSC_AMO={2} AND NR_INWEN={3}", rok, miesiac, nr)) return false;
    XQLCLOSE();
    return true;
}

void usunZapis(const fs::path& plik)
{
    usunZnacznikZmiany(plik);
    punktPrzeliczenia();
}

} // namespace

Rozstrzygniecie rozstrzygnijZapis(ObszarRoboczy& srodek, int rok, int miesiac)
{
    const std::string nr = pole(srodek, "NR_INWEN").jakoTekst();
    const fs::path plik = FunkcjeAmortyzacji::plikPrzeliczenia(rok, nr);
    std::error_code e;
    if (plik.empty() || !fs::exists(fs::symlink_status(plik, e))) return {};
    ZachowanieObszaru zachowanie;
    const std::string nazwa = ALLTRIM(nr);
    // Never read (nor removed) through a folder that is a link to somewhere else.
    const auto tresc = fs::is_symlink(plik.parent_path(), e) ? std::nullopt : czytajPlikCaly(plik, kNajwiekszyZapis);
    const auto z = tresc ? czytajZapis(*tresc) : std::nullopt;
    if (!z) {
        NIEPOWODZENIE("Nie można odczytać zapisu przeliczenia amortyzacji środka trwałego " + nazwa + " (plik \"" +
                      plik.string() + "\"). Plik pozostawiono bez zmian; środka nie przeliczono.");
        return {true, std::nullopt};
    }
    if (z->rok != rok || RTRIM(z->nrInwen) != RTRIM(nr)) {
        NIEPOWODZENIE("Zapis przeliczenia amortyzacji w pliku \"" + plik.string() + "\" nie dotyczy środka trwałego " +
                      nazwa + " w roku " + std::to_string(rok) +
                      ". Plik pozostawiono bez zmian; środka nie przeliczono.");
        return {true, std::nullopt};
    }
    const StanSrodka teraz = StanSrodka::zWiersza(srodek);
    const std::string miesiacZapisu = okres(z->rok, z->miesiac);
    if (teraz == z->po) {
        // The row holds the unit's values: the documents it counted are settled now.
        const bool serwer = naSerwerze(srodek);
        std::vector<DokumentZmiany> rozliczone;
        {
            std::optional<TransakcjaSql> t;
            if (serwer) t.emplace();
            rozliczone = oczekujace(nr, z->dokumenty, true, !t);
            if (t) {
                t->zatwierdz();
                punktPrzeliczenia();
            }
        }
        if (!rozliczone.empty())
            POWIADOMIENIE("Dokończono przerwane przeliczenie amortyzacji środka trwałego " + nazwa + " za " +
                          miesiacZapisu + ": rozliczono dokumenty zmian " + lista(rozliczone) + ".");
        if (z->wynik.odpis != 0 && !odpisZapisany(rok, z->miesiac, nr)) {
            // Stopped before the fixed-asset module stored the charge: the month gives it again.
            if (miesiac == z->miesiac) return {false, z->wynik};
            NIEPOWODZENIE("Odpis amortyzacyjny środka trwałego " + nazwa + " za " + miesiacZapisu + " (" +
                          kwota(z->wynik.odpis) + ") nie został zapisany, bo przeliczenie tego miesiąca przerwano. " +
                          "Przelicz ponownie " + miesiacZapisu + "; środka nie przeliczono za " + okres(rok, miesiac) +
                          ".");
            return {true, std::nullopt};
        }
        usunZapis(plik);
        return {};
    }
    if (teraz == z->przed) {
        // Stopped before the row was stored, so before any of its documents: nothing to finish.
        usunZapis(plik);
        return {};
    }
    const auto nierozliczone = oczekujace(nr, z->dokumenty, false, false);
    if (!nierozliczone.empty()) {
        NIEPOWODZENIE("Nie można dokończyć przerwanego przeliczenia amortyzacji środka trwałego " + nazwa + " za " +
                      miesiacZapisu + ": wartości środka zmieniły się od przerwania, a dokumenty zmian " +
                      lista(nierozliczone) + " pozostały nierozliczone. Środka nie przeliczono; sprawdź jego " +
                      "wartości i dokumenty, a następnie usuń plik \"" + plik.string() + "\".");
        return {true, std::nullopt};
    }
    // The row changed since, and the record has nothing left to finish.
    usunZapis(plik);
    return {};
}

bool zapiszJednostke(ObszarRoboczy& srodek, const ZapisPrzeliczenia& z)
{
    const fs::path plik = FunkcjeAmortyzacji::plikPrzeliczenia(z.rok, z.nrInwen);
    // A row alone is written whole by itself; the record is there for the documents and for
    // a charge the module has still to store.
    const bool zZapisem = !plik.empty() && (z.wynik.odpis != 0 || !z.dokumenty.empty());
    if (zZapisem) {
        std::error_code e;
        const fs::path folder = plik.parent_path();
        const bool jestFolder = fs::is_directory(fs::symlink_status(folder, e)) ||
                                (!fs::exists(fs::symlink_status(folder, e)) && utworzFolderDanych(folder) == 0 &&
                                 utrwalFolder(folder.parent_path()));
        if (!jestFolder || !zapiszPlikCaly(plik, tekstZapisu(z))) {
            NIEPOWODZENIE("Nie można zapisać przeliczenia amortyzacji środka trwałego " + ALLTRIM(z.nrInwen) + " za " +
                          okres(z.rok, z.miesiac) + " (plik \"" + plik.string() + "\"). Środka nie przeliczono.");
            return false;
        }
        punktPrzeliczenia();
    }
    {
        std::optional<TransakcjaSql> t;
        if (naSerwerze(srodek)) t.emplace();
        srodek.zapisz();
        if (!t) punktPrzeliczenia();
        // A stop point after each document in either mode: inside a transaction it shows that
        // nothing of the unit is left when the commit never came.
        oczekujace(z.nrInwen, z.dokumenty, true, true);
        if (t) {
            t->zatwierdz();
            punktPrzeliczenia();
        }
    }
    if (zZapisem && z.wynik.odpis == 0) usunZapis(plik);
    return true;
}

} // namespace aktywa

} // namespace jx::podstawy
