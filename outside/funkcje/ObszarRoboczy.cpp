#include "ObszarRoboczy.h"
#include "PrzedBlokadaRekordu.h"

#include "BladWykonania.h"
#include "IndeksyTabel.h"
#include "OpisBledu.h"
#include "Sciezki.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>

namespace jx {

namespace {
// Records read ahead at once while walking in natural order.
constexpr std::size_t kBajtowBloku = 64 * 1024;
constexpr std::size_t kBajtowBlokuDalej = 256 * 1024;
// A walk reading a few columns of a table kept on the server.
constexpr std::size_t kBajtowBlokuKolumn = 8 * 1024 * 1024;

// Records of dlugosc bytes in a block of bajty (at least one), but no more than are left
// from numer to the table's end.
std::uint32_t rekordowWBloku(std::size_t bajty, std::size_t dlugosc, std::uint32_t numer, std::uint32_t liczba)
{
    return std::min(static_cast<std::uint32_t>(std::max<std::size_t>(1, bajty / dlugosc)), liczba - numer + 1);
}

// A table file's append lock, taken for an append (or its taking back) before the change lock
// the index files take for the write: a writer never waits for a lock that keeps rows while it
// holds the change lock (the order is in docs/architecture.md). Covered by the area's own file lock.
class BlokadaDopisywania {
public:
    BlokadaDopisywania(SilnikTabeli& t, const void* kto) : t_(t), kto_(kto)
    {
        if (t_.plikDbf() && !t_.maBlokadeRekordu(0, kto_)) wzieta_ = t_.zablokujRekord(0, kto_, true);
    }
    ~BlokadaDopisywania()
    {
        if (wzieta_) t_.odblokujRekord(0, kto_);
    }
    BlokadaDopisywania(const BlokadaDopisywania&) = delete;
    BlokadaDopisywania& operator=(const BlokadaDopisywania&) = delete;

private:
    SilnikTabeli& t_;
    const void* kto_;
    bool wzieta_ = false;
};
} // namespace

ObszarRoboczy::ObszarRoboczy(int numer, std::string alias, std::shared_ptr<SilnikTabeli> tabela)
    : numer_(numer), alias_(std::move(alias)), tabela_(std::move(tabela)), uklad_(tabela_->ukladRekordu()),
      liczbaPol_(tabela_->pola().size())
{
    bufor_ = tabela_->pustyRekord();
    rekord_ = bufor_.data();
    numer_rekordu_ = tabela_->liczbaRekordow() + 1;
}

ObszarRoboczy::~ObszarRoboczy()
{
    try {
        zamknij();
    } catch (...) {
        // A failed last write was reported by zamknij's caller path where it could be;
        // a destructor must not throw.
    }
}

void ObszarRoboczy::zamknij()
{
    if (!tabela_) return;
    koniecCzekania();
    struct Zwolnienie {
        ObszarRoboczy* o;
        ~Zwolnienie() { o->tabela_->odblokujWszystko(o); }
    } zwolnienie{this};
    try {
        zapisz();
    } catch (...) {
        przedZwolnieniemPliku(true);
        throw;
    }
    for (auto& o : obserwatorzy_)
        o->przedZamknieciem(*this);
}

void ObszarRoboczy::przedZwolnieniemPliku(bool cicho)
{
    for (auto& o : obserwatorzy_) {
        try {
            o->przedZwolnieniemPliku(*this);
        } catch (...) {
            if (!cicho) throw;
        }
    }
}

// ---- reading ----

void ObszarRoboczy::ustawEof()
{
    dopisany_ = 0;
    niezapisany_ = 0;
    zmieniony_ = false; // nothing stands to be written past the last record
    eof_ = true;
    numer_rekordu_ = tabela_->liczbaRekordow() + 1;
    bufor_ = tabela_->pustyRekord();
    rekord_ = bufor_.data();
    czesciowy_ = false;
    oryginal_.clear();
}

bool ObszarRoboczy::czytajZBloku(std::uint32_t numer)
{
    const std::size_t dl = tabela_->dlugoscRekordu();
    if (blokWersja_ != tabela_->wersja() || numer < blokOd_ || numer >= blokOd_ + blokIle_) {
        const bool dalej = blokIle_ > 0 && numer == blokOd_ + blokIle_; // a walk going on
        if (!wezBlokDalszy(numer)) {
            const std::uint32_t ile = rekordowWBloku(kBajtowBloku, dl, numer, tabela_->liczbaRekordow());
            blokWersja_ = tabela_->wersja();
            blokOd_ = numer;
            std::optional<std::uint32_t> czesc;
            if (!kolumnyPrzejscia_.empty()) {
                // Pages of a few columns: as many rows as a round trip to the server is worth.
                const std::uint32_t wiecej = rekordowWBloku(kBajtowBlokuKolumn, dl, numer, tabela_->liczbaRekordow());
                blok_.resize(static_cast<std::size_t>(wiecej) * dl);
                czesc = tabela_->czytajKolumnyRekordow(numer, wiecej, kolumnyPrzejscia_, blok_.data());
            }
            blokCzesciowy_ = czesc.has_value();
            if (!czesc) {
                kolumnyPrzejscia_.clear(); // the engine reads whole records: so does the walk from now on
                blok_.resize(static_cast<std::size_t>(ile) * dl);
            }
            blokIle_ = czesc ? *czesc : tabela_->czytajRekordy(numer, ile, blok_.data());
            if (blokIle_ == 0) return false;
        }
        if (dalej) zlecBlokDalszy();
    }
    // Read where it lies: the block stays until the area moves to another record, and a
    // change first copies the record into the area's own buffer.
    rekord_ = blok_.data() + static_cast<std::size_t>(numer - blokOd_) * dl;
    czesciowy_ = blokCzesciowy_;
    return true;
}

bool ObszarRoboczy::wezBlokDalszy(std::uint32_t numer)
{
    if (!czytanieDalej_.zlecone() || dalejOd_ != numer) return false;
    const auto ile = static_cast<std::uint32_t>(czytanieDalej_.czekaj());
    // A write of this process since the read was asked for may have missed it.
    if (ile == 0 || dalejWersja_ != tabela_->wersja()) return false;
    blok_.swap(blokDalej_);
    blokCzesciowy_ = false;
    blokOd_ = numer;
    blokIle_ = ile;
    blokWersja_ = dalejWersja_;
    return true;
}

void ObszarRoboczy::porzucBloki()
{
    if (czytanieDalej_.zlecone()) czytanieDalej_.czekaj();
    blokIle_ = 0;
    dalejOd_ = 0;
}

void ObszarRoboczy::zlecBlokDalszy()
{
    const std::size_t dl = tabela_->dlugoscRekordu();
    const std::uint32_t od = blokOd_ + blokIle_;
    const std::uint32_t liczba = tabela_->liczbaRekordow();
    if (od > liczba) return;
    const std::uint32_t ile = rekordowWBloku(kBajtowBlokuDalej, dl, od, liczba);
    auto czytanie = tabela_->czytanieRekordow(od, ile);
    if (!czytanie) return;
    if (czytanieDalej_.zlecone()) czytanieDalej_.czekaj(); // its buffer is about to be reused
    blokDalej_.resize(static_cast<std::size_t>(ile) * dl);
    dalejOd_ = od;
    dalejWersja_ = tabela_->wersja();
    czytanieDalej_.zlec([czytanie = std::move(czytanie), bufor = blokDalej_.data()] { return czytanie(bufor); });
}

// A record this area holds locked is read from the table as it stands: a block or an order's
// copy read before the lock may miss what another program wrote before letting the record go.
// (Under the table's lock every block is read after it was taken: zablokujPlik drops the older.)
bool ObszarRoboczy::trzymanyRekordem(std::uint32_t numer) const
{
    return !tabela_->wylaczny() && tabela_->maBlokadeRekordu(numer, this) && !tabela_->maBlokadePliku(this);
}

void ObszarRoboczy::czytaj(std::uint32_t numer, bool swiezy)
{
    if (!swiezy && trzymanyRekordem(numer)) swiezy = true;
    // An order that is the record order reads in blocks as no order does; only another
    // order may hold the record it has just read.
    const bool wBlokach = !porzadek_ || porzadek_->kolejnoscRekordow();
    const char* przeczytany = !swiezy && !wBlokach ? porzadek_->przeczytany(*this, numer) : nullptr;
    if (przeczytany) {
        std::memcpy(bufor_.data(), przeczytany, bufor_.size());
        rekord_ = bufor_.data();
        czesciowy_ = false;
    } else if (swiezy || !wBlokach || !czytajZBloku(numer)) {
        rekord_ = bufor_.data();
        czesciowy_ = false;
        tabela_->czytajRekord(numer, bufor_.data());
    }
    numer_rekordu_ = numer;
    eof_ = false;
    dopisany_ = 0;
    niezapisany_ = 0;
    // oryginal_ is taken at the first change (ustawPole, usun): a walk that only reads does
    // not copy each record twice.
}

std::uint32_t ObszarRoboczy::pierwszy()
{
    if (porzadek_) return porzadek_->pierwszy(*this);
    // An empty table may have had rows appended by another program since.
    return tabela_->liczbaRekordow() >= 1 || tabela_->odswiezLiczbeRekordow() >= 1 ? 1 : 0;
}

std::uint32_t ObszarRoboczy::ostatni()
{
    if (porzadek_) return porzadek_->ostatni(*this);
    return tabela_->odswiezLiczbeRekordow();
}

std::uint32_t ObszarRoboczy::nastepny(std::uint32_t numer)
{
    // An order that is the record order steps as no order does, without a call into it.
    if (porzadek_ && !porzadek_->kolejnoscRekordow()) return porzadek_->nastepny(*this, numer);
    if (numer < tabela_->liczbaRekordow()) return numer + 1;
    // At the known end: another program may have appended since.
    return numer < tabela_->odswiezLiczbeRekordow() ? numer + 1 : 0;
}

std::uint32_t ObszarRoboczy::poprzedni(std::uint32_t numer)
{
    if (porzadek_ && !porzadek_->kolejnoscRekordow()) return porzadek_->poprzedni(*this, numer);
    return numer > 1 ? numer - 1 : 0;
}

void ObszarRoboczy::idzDo(std::uint32_t numer)
{
    zapisz();
    bof_ = false;
    if (numer >= 1 && (numer <= tabela_->liczbaRekordow() || numer <= tabela_->odswiezLiczbeRekordow()))
        czytaj(numer, true);
    else
        ustawEof();
}

void ObszarRoboczy::idzDo(std::uint32_t numer, const char* rekord)
{
    zapisz();
    bof_ = false;
    if (trzymanyRekordem(numer)) {
        czytaj(numer, true);
        return;
    }
    std::memcpy(bufor_.data(), rekord, bufor_.size());
    rekord_ = bufor_.data();
    czesciowy_ = false;
    numer_rekordu_ = numer;
    eof_ = false;
}

void ObszarRoboczy::naPoczatek()
{
    zapisz();
    bof_ = false;
    // A walk from either end reads the table as it stands: blocks an earlier walk read may miss
    // what another program wrote or finished since (a look-up walking again inside a key's
    // section would append that row twice). Only a table no other program can write keeps them.
    if (!tabela_->wylaczny()) porzucBloki();
    tabela_->poczatekPrzejscia();
    for (std::uint32_t n = pierwszy(); n != 0; n = nastepny(n)) {
        czytaj(n, false);
        if (!usuniety()) return;
    }
    ustawEof();
    bof_ = true;
}

void ObszarRoboczy::naKoniec()
{
    zapisz();
    bof_ = false;
    if (!tabela_->wylaczny()) porzucBloki(); // as naPoczatek
    tabela_->poczatekPrzejscia();
    for (std::uint32_t n = ostatni(); n != 0; n = poprzedni(n)) {
        czytaj(n, false);
        if (!usuniety()) return;
    }
    ustawEof();
    bof_ = true;
}

void ObszarRoboczy::pomin(long ile)
{
    zapisz();
    if (ile == 0) {
        if (!eof_) czytaj(numer_rekordu_, true);
        return;
    }
    bof_ = false;
    for (; ile > 0 && !eof_; --ile) {
        std::uint32_t n = nastepny(numer_rekordu_);
        while (n != 0) {
            czytaj(n, false);
            if (!usuniety()) break;
            n = nastepny(n);
        }
        if (n == 0) ustawEof();
    }
    for (; ile < 0; ++ile) {
        const std::uint32_t skad = numer_rekordu_;
        const bool zEof = eof_;
        std::uint32_t n = zEof ? ostatni() : poprzedni(skad);
        while (n != 0) {
            czytaj(n, false);
            if (!usuniety()) break;
            n = poprzedni(n);
        }
        if (n == 0) {
            // Before the first record: BOF, standing on the first record as before.
            if (zEof) {
                ustawEof();
            } else {
                czytaj(skad, false);
            }
            bof_ = true;
            return;
        }
    }
}

std::uint32_t ObszarRoboczy::liczbaRekordow()
{
    return tabela_->odswiezLiczbeRekordow();
}

std::uint32_t ObszarRoboczy::liczbaZywychRekordow()
{
    const std::uint32_t liczba = tabela_->odswiezLiczbeRekordow();
    const std::size_t dl = tabela_->dlugoscRekordu();
    const auto wBloku = static_cast<std::uint32_t>(std::max<std::size_t>(1, kBajtowBloku / dl));
    std::vector<char> b(static_cast<std::size_t>(wBloku) * dl);
    std::uint32_t zywe = 0;
    for (std::uint32_t n = 1; n <= liczba;) {
        const std::uint32_t ile = tabela_->czytajRekordy(n, std::min(wBloku, liczba - n + 1), b.data());
        if (ile == 0) break;
        for (std::uint32_t i = 0; i < ile; ++i)
            zywe += b[i * dl] != '*';
        n += ile;
    }
    return zywe;
}

// ---- fields ----

Wartosc ObszarRoboczy::pole(std::string_view nazwa) const
{
    const int p = pozycjaPola(nazwa);
    if (p < 0) throw BladWykonania("Tabela " + alias_ + " nie ma pola " + wielkieLitery(nazwa) + ".");
    return pole(p);
}

// Apart from pole, which a walk calls for every field of every row: building the message
// there would make every call pay for its frame.
void ObszarRoboczy::brakPola(int pozycja) const
{
    throw BladWykonania("Tabela " + alias_ + " nie ma pola numer " + std::to_string(pozycja + 1) + ".");
}

void ObszarRoboczy::nazwijUszkodzone(int pozycja, Wartosc& w) const
{
    const PoleTabeli& p = tabela_->pola()[static_cast<std::size_t>(pozycja)];
    std::string odmowa = odmowaPolaLiczbowego(*this, p.nazwa);
    if (odmowa.empty()) return;
    std::string bajty(rekord_ + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
    w = Wartosc::uszkodzonaLiczba(std::move(odmowa), std::move(bajty));
}

void ObszarRoboczy::ustawKolumnyPrzejscia(const std::vector<int>& kolumny)
{
    dociagnijRekord();
    kolumnyPrzejscia_.clear();
    kolumnaPrzejscia_.assign(liczbaPol_, 0);
    for (int k : kolumny)
        if (k >= 0 && static_cast<std::size_t>(k) < liczbaPol_ && !kolumnaPrzejscia_[static_cast<std::size_t>(k)]) {
            kolumnaPrzejscia_[static_cast<std::size_t>(k)] = 1;
            kolumnyPrzejscia_.push_back(k);
        }
    blokIle_ = 0; // the block read so far is of the other columns
}

void ObszarRoboczy::dociagnijRekord() const
{
    if (!czesciowy_) return;
    tabela_->czytajRekord(numer_rekordu_, bufor_.data());
    rekord_ = bufor_.data();
    czesciowy_ = false;
}

void ObszarRoboczy::rekordDoBufora()
{
    dociagnijRekord();
    if (rekord_ == bufor_.data()) return;
    std::memcpy(bufor_.data(), rekord_, bufor_.size());
    rekord_ = bufor_.data();
}

void ObszarRoboczy::sprawdzZapis() const
{
    if (eof_) throw BladWykonania("Tabela " + alias_ + ": brak bieżącego rekordu do zapisu.");
    if (!tabela_->wylaczny() && !tabela_->maBlokadeRekordu(numer_rekordu_, this))
        throw BladWykonania("Tabela " + alias_ + ": zapis rekordu " + std::to_string(numer_rekordu_) +
                            " bez jego blokady.");
}

void ObszarRoboczy::ustawPole(std::string_view nazwa, const Wartosc& wartosc)
{
    const int p = pozycjaPola(nazwa);
    if (p < 0) throw BladWykonania("Tabela " + alias_ + " nie ma pola " + wielkieLitery(nazwa) + ".");
    ustawPole(p, wartosc);
}

void ObszarRoboczy::ustawPole(int pozycja, const Wartosc& wartosc)
{
    if (pozycja < 0 || static_cast<std::size_t>(pozycja) >= liczbaPol())
        throw BladWykonania("Tabela " + alias_ + " nie ma pola numer " + std::to_string(pozycja + 1) + ".");
    sprawdzZapis();
    rekordDoBufora();
    // Converted in a copy, so a value that does not fit leaves the record as it was.
    std::vector<char> nowy = bufor_;
    try {
        tabela_->ustawWartosc(nowy.data(), pozycja, wartosc);
    } catch (...) {
        // The first value of a record just appended refused: the record goes again, so the
        // table does not keep a blank row nobody meant to save.
        if (dopisany_ == numer_rekordu_) cofnijDopisanie();
        throw;
    }
    dopisany_ = 0;
    bufor_.swap(nowy);
    rekord_ = bufor_.data();
    if (!zmieniony_) oryginal_.swap(nowy); // the record as read or last written
    zmieniony_ = true;
}

void ObszarRoboczy::zapisz()
{
    if (!zmieniony_ || eof_) return;
    // What a refused action wrote into the record goes with the lock it gave back.
    if (!tabela_->wylaczny() && !tabela_->maBlokadeRekordu(numer_rekordu_, this) &&
        tabela_->oddanaPoOdmowie(numer_rekordu_, this))
        return porzucZmiany();
    sprawdzZapis();
    const bool pierwszyDopisanego = niezapisany_ != 0 && niezapisany_ == numer_rekordu_;
    zapiszObserwowane([&] {
        tabela_->zapiszRekord(numer_rekordu_, bufor_.data());
        zmieniony_ = false;
        if (pierwszyDopisanego) niezapisany_ = 0;
        try {
            for (auto& o : obserwatorzy_)
                o->poZapisieRekordu(*this, numer_rekordu_, oryginal_, bufor_);
        } catch (...) {
            // The fields of a record just appended that the index files could not take: the
            // record goes, as a refused append's does, so the user's next try is no second row.
            if (pierwszyDopisanego) cofnijNieprzyjety(numer_rekordu_);
            throw;
        }
    });
}

template <class F> void ObszarRoboczy::zapiszObserwowane(F&& zapis)
{
    for (auto& o : obserwatorzy_)
        o->przedZapisemRekordu(*this);
    try {
        zapis();
    } catch (...) {
        for (auto& o : obserwatorzy_)
            o->poNieudanymZapisie(*this);
        throw;
    }
}

// ---- locks ----

std::function<void(ObszarRoboczy&)>& przedBlokadaRekordu()
{
    static std::function<void(ObszarRoboczy&)> przed;
    return przed;
}

bool ObszarRoboczy::zablokujRekord()
{
    if (eof_) return false;
    if (tabela_->maBlokadeRekordu(numer_rekordu_, this)) return true;
    if (const auto& przed = przedBlokadaRekordu()) przed(*this);
    if (!tabela_->zablokujRekord(numer_rekordu_, this, false)) {
        if (poProbieBlokady) {
            czeka_ = true;
            poProbieBlokady(*this, true);
        }
        return false;
    }
    koniecCzekania();
    czytaj(numer_rekordu_, true);
    return true;
}

void ObszarRoboczy::koniecCzekania()
{
    if (!czeka_) return;
    czeka_ = false;
    if (poProbieBlokady) poProbieBlokady(*this, false);
}

void ObszarRoboczy::wymusBlokadeRekordu()
{
    if (eof_) throw BladWykonania("Tabela " + alias_ + ": brak bieżącego rekordu do zablokowania.");
    if (tabela_->maBlokadeRekordu(numer_rekordu_, this)) return;
    // A wait, not a first try, is marked as a refused RECLOCK's is.
    if (!poProbieBlokady || !tabela_->zablokujRekord(numer_rekordu_, this, false)) {
        if (poProbieBlokady) {
            czeka_ = true;
            poProbieBlokady(*this, true);
        }
        try {
            tabela_->zablokujRekord(numer_rekordu_, this, true);
        } catch (...) {
            koniecCzekania();
            throw;
        }
    }
    koniecCzekania();
    czytaj(numer_rekordu_, true);
}

bool ObszarRoboczy::maBlokadeRekordu() const
{
    return !eof_ && (tabela_->wylaczny() || tabela_->maBlokadeRekordu(numer_rekordu_, this));
}

void ObszarRoboczy::odblokujRekordy()
{
    koniecCzekania();
    dopisany_ = 0;
    struct Zwolnienie {
        ObszarRoboczy* o;
        ~Zwolnienie() { o->tabela_->odblokujRekordy(o); }
    } zwolnienie{this};
    zapisz();
}

void ObszarRoboczy::porzucZmiany()
{
    if (!zmieniony_) return;
    bufor_ = oryginal_;
    rekord_ = bufor_.data();
    czesciowy_ = false;
    zmieniony_ = false;
}

bool ObszarRoboczy::zablokujPlik(bool czekaj)
{
    if (!tabela_->zablokujPlik(this, czekaj)) return false;
    porzucBloki(); // read before the lock: another program may have written since
    if (!eof_ && !zmieniony_) czytaj(numer_rekordu_, true);
    return true;
}

void ObszarRoboczy::odblokujPlik()
{
    struct Zwolnienie {
        ObszarRoboczy* o;
        ~Zwolnienie() { o->tabela_->odblokujPlik(o); }
    } zwolnienie{this};
    try {
        zapisz();
    } catch (...) {
        przedZwolnieniemPliku(true);
        throw;
    }
    przedZwolnieniemPliku(false);
}

void ObszarRoboczy::dopisz()
{
    zapisz();
    const std::vector<char>& pusty = tabela_->pustyRekord();
    // In a table file the new record stands deleted until its first write brings its fields
    // (at the latest when its lock is released), so a program killed in between leaves no
    // blank row nobody saved, only a deleted one. (A server table takes its row as it is:
    // a row appended with its values goes through dopiszZWartosciami.)
    std::vector<char> wPliku = pusty;
    if (tabela_->plikDbf()) wPliku[0] = '*';
    dopiszRekord(wPliku, pusty);
    dopisany_ = numer_rekordu_;
    niezapisany_ = tabela_->plikDbf() ? numer_rekordu_ : 0;
}

void ObszarRoboczy::dopiszRekord(const std::vector<char>& zapisany, const std::vector<char>& biezacy)
{
    tabela_->odblokujRekordy(this); // as an xBase append: the area's earlier record locks end
    const BlokadaDopisywania dopisywanie(*tabela_, this);
    zapiszObserwowane([&] {
        const std::uint32_t n = tabela_->dopiszRekord(zapisany.data(), this);
        bufor_ = biezacy;
        rekord_ = bufor_.data();
        czesciowy_ = false;
        oryginal_ = zapisany;
        numer_rekordu_ = n;
        eof_ = bof_ = false;
        zmieniony_ = oryginal_ != bufor_;
        try {
            for (auto& o : obserwatorzy_)
                o->poZapisieRekordu(*this, n, {}, oryginal_);
        } catch (...) {
            cofnijNieprzyjety(n);
        }
    });
}

namespace {

std::vector<char> rekordZWartosciami(SilnikTabeli& t, const std::string& alias,
                                     const ObszarRoboczy::WartosciWiersza& wartosci)
{
    std::vector<char> rekord = t.pustyRekord();
    for (const auto& [nazwa, w] : wartosci) {
        const int pozycja = t.pozycjaPola(nazwa);
        if (pozycja < 0) throw BladWykonania("Tabela " + alias + " nie ma pola " + nazwa + ".");
        t.ustawWartosc(rekord.data(), pozycja, w);
    }
    return rekord;
}

} // namespace

std::optional<std::string> ObszarRoboczy::sprawdzWartosci(const WartosciWiersza& wartosci) const
{
    try {
        rekordZWartosciami(*tabela_, alias_, wartosci);
    } catch (const BladWykonania& b) {
        return b.tekst();
    }
    return std::nullopt;
}

void ObszarRoboczy::dopiszZWartosciami(const WartosciWiersza& wartosci)
{
    zapisz();
    const std::vector<char> rekord = rekordZWartosciami(*tabela_, alias_, wartosci);
    dopiszRekord(rekord, rekord);
    dopisany_ = 0;
    niezapisany_ = 0;
}

void ObszarRoboczy::cofnijNieprzyjety(std::uint32_t n)
{
    // The index files could not take the record: it goes again, so the table keeps no row that
    // its index files do not list (its counter stays odd, so they are built again from the table
    // by the next user). A take-back that fails is told with the error: the record then stays.
    niezapisany_ = 0;
    std::string niecofniety;
    try {
        tabela_->cofnijDopisanie(n, this);
    } catch (const std::exception& e) {
        niecofniety = trescBledu(e);
    } catch (...) {
        niecofniety = "nieznany błąd";
    }
    tabela_->odblokujRekord(n, this);
    ustawEof();
    if (niecofniety.empty()) throw;
    std::string powod;
    try {
        throw;
    } catch (const std::exception& e) {
        powod = trescBledu(e);
    } catch (...) {
    }
    throw BladWykonania((powod.empty() ? std::string() : powod + " ") + "Dopisany rekord " + std::to_string(n) +
                        " pozostał w tabeli: nie udało się go usunąć (" + niecofniety + ").");
}

void ObszarRoboczy::cofnijDopisanie()
{
    const std::uint32_t n = numer_rekordu_;
    const std::vector<char> wPliku = zmieniony_ ? oryginal_ : bufor_; // the record as it is in the file
    dopisany_ = 0;
    try {
        const BlokadaDopisywania dopisywanie(*tabela_, this);
        zapiszObserwowane([&] {
            tabela_->cofnijDopisanie(n, this);
            for (auto& o : obserwatorzy_)
                o->poZapisieRekordu(*this, n, wPliku, {});
        });
    } catch (...) {
        // What refused the value is what the caller hears of; the record then stays as it was.
        return;
    }
    tabela_->odblokujRekord(n, this);
    ustawEof();
}

void ObszarRoboczy::usun()
{
    sprawdzZapis();
    rekordDoBufora();
    if (!zmieniony_) oryginal_ = bufor_;
    bufor_[0] = '*';
    zmieniony_ = true;
    zapisz();
}

std::vector<std::uint32_t>
ObszarRoboczy::zapiszPoleRekordow(std::string_view pole, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci)
{
    return zapiszPola(pole, wartosci, nullptr).zajete;
}

ObszarRoboczy::ZapisPol
ObszarRoboczy::zapiszPoleRekordowJesli(std::string_view pole,
                                       const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                       const std::vector<Wartosc>& byly)
{
    if (byly.size() != wartosci.size())
        throw BladWykonania("Tabela " + alias_ + ": zapis pola " + wielkieLitery(pole) + " bez wartości poprzednich.");
    return zapiszPola(pole, wartosci, &byly);
}

// The current record's field holds w: writing w there would change no byte.
bool ObszarRoboczy::trzyma(int pozycja, const Wartosc& w) const
{
    const auto r = rekord();
    std::vector<char> wzor(r.begin(), r.end());
    tabela_->ustawWartosc(wzor.data(), pozycja, w);
    return std::equal(wzor.begin(), wzor.end(), r.begin());
}

ObszarRoboczy::ZapisPol ObszarRoboczy::zapiszPola(std::string_view pole,
                                                  const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                                  const std::vector<Wartosc>* byly)
{
    const int pozycja = pozycjaPola(pole);
    if (pozycja < 0) throw BladWykonania("Tabela " + alias_ + " nie ma pola " + wielkieLitery(pole) + ".");
    odblokujRekordy();
    const std::uint32_t byl = numer_rekordu_;
    const bool bylEof = eof_;
    ZapisPol wynik;
    {
        struct Zwolnienie {
            ObszarRoboczy* o;
            ~Zwolnienie() { o->odblokujRekordy(); }
        } zwolnienie{this};
        if (obserwatorzy_.empty()) {
            std::vector<std::uint32_t> numery;
            numery.reserve(wartosci.size());
            for (const auto& z : wartosci)
                numery.push_back(z.first);
            const std::vector<std::uint32_t> zablokowane = tabela_->zablokujRekordy(numery, this);
            const std::set<std::uint32_t> wolne(zablokowane.begin(), zablokowane.end());
            std::vector<std::pair<std::uint32_t, Wartosc>> doZapisu;
            std::vector<Wartosc> stare;
            for (std::size_t i = 0; i < wartosci.size(); ++i) {
                if (!wolne.count(wartosci[i].first)) {
                    wynik.zajete.push_back(wartosci[i].first);
                    continue;
                }
                doZapisu.push_back(wartosci[i]);
                if (byly) stare.push_back((*byly)[i]);
            }
            if (byly)
                wynik.pominiete = tabela_->zapiszPoleRekordowJesli(pozycja, doZapisu, stare);
            else
                tabela_->zapiszPoleRekordow(pozycja, doZapisu);
        } else {
            // The area's indexes follow each record as it is written.
            for (std::size_t i = 0; i < wartosci.size(); ++i) {
                const auto& [n, w] = wartosci[i];
                idzDo(n);
                if (!eof_ && !usuniety() && !zablokujRekord()) {
                    wynik.zajete.push_back(n);
                    continue;
                }
                // Read again under the lock: the value another left there decides.
                if (eof_ || usuniety() || (byly && !trzyma(pozycja, (*byly)[i]))) {
                    if (byly) wynik.pominiete.push_back(n);
                    continue;
                }
                ustawPole(pozycja, w);
                zapisz();
            }
        }
    }
    if (bylEof)
        ustawEof();
    else
        idzDo(byl);
    return wynik;
}

// ---- hooks ----

void ObszarRoboczy::dodajObserwatora(std::shared_ptr<ObserwatorObszaru> obserwator)
{
    obserwatorzy_.push_back(std::move(obserwator));
}

void ObszarRoboczy::usunObserwatora(const ObserwatorObszaru* obserwator)
{
    std::erase_if(obserwatorzy_, [&](const auto& o) { return o.get() == obserwator; });
}

void ObszarRoboczy::ustawPorzadek(std::unique_ptr<PorzadekRekordow> porzadek)
{
    zapisz();
    porzadek_ = std::move(porzadek);
}

// ---- the pool ----

PulaZbiorow& PulaZbiorow::biezaca()
{
    thread_local PulaZbiorow* pula = [] {
        static thread_local PulaZbiorow p;
        ustawDostepDoPol(&p);
        return &p;
    }();
    return *pula;
}

PulaZbiorow::~PulaZbiorow()
{
    if (dostepDoPol() == this) ustawDostepDoPol(nullptr);
    std::fill(wgNumeru_.begin(), wgNumeru_.end(), nullptr); // none is reachable while they close
    obszary_.clear();
}

int PulaZbiorow::otworz(const std::filesystem::path& plikDbf, TrybOtwarcia tryb, std::string alias)
{
    auto tabela = otworzSilnikTabeli(plikDbf, tryb);
    if (alias.empty()) alias = wielkieLitery(plikDbf.stem().string());
    return otworz(std::move(tabela), std::move(alias));
}

int PulaZbiorow::otworzBezIndeksow(const std::filesystem::path& plikDbf)
{
    auto tabela = otworzSilnikTabeli(plikDbf, TrybOtwarcia::Wspolny);
    int numer = 1;
    while (obszar(numer))
        ++numer;
    auto& o = obszary_[numer];
    o = std::make_unique<ObszarRoboczy>(numer, wielkieLitery(plikDbf.stem().string()), std::move(tabela));
    ustawObszar(numer, o.get());
    try {
        if (!o->tabela().plikDbf()) podlaczIndeksy(*o); // a server table is ordered by its engine
    } catch (...) {
        obszary_.erase(numer);
        ustawObszar(numer, nullptr);
        throw;
    }
    wybrany_ = numer;
    return numer;
}

int PulaZbiorow::otworz(std::shared_ptr<SilnikTabeli> tabela, std::string alias)
{
    int numer = 1;
    while (obszar(numer))
        ++numer;
    if (alias.empty()) alias = wielkieLitery(tabela->sciezka().stem().string());
    auto& o = obszary_[numer];
    o = std::make_unique<ObszarRoboczy>(numer, alias, std::move(tabela));
    ustawObszar(numer, o.get());
    try {
        podlaczIndeksy(*o); // the table's index files are kept up to date from here on
    } catch (...) {
        obszary_.erase(numer);
        ustawObszar(numer, nullptr);
        throw;
    }
    wybrany_ = numer;
    return numer;
}

void PulaZbiorow::ustawObszar(int numer, ObszarRoboczy* obszar)
{
    const auto n = static_cast<std::size_t>(numer);
    if (n >= wgNumeru_.size()) {
        wgNumeru_.resize(n + 1, nullptr);
        generacje_.resize(n + 1, 0);
    }
    wgNumeru_[n] = obszar;
    generacje_[n] = ++licznik_;
}

void PulaZbiorow::zamknij(int numer)
{
    const auto it = obszary_.find(numer);
    if (it == obszary_.end()) return;
    std::unique_ptr<ObszarRoboczy> o = std::move(it->second);
    obszary_.erase(it);
    ustawObszar(numer, nullptr);
    if (std::uncaught_exceptions() > 0) {
        // Closed by a guard while an error is on its way up: a failed last write thrown as well
        // would end the program. The error on its way is the one its catcher tells; the row it
        // interrupted is not written, as the error's own path expects.
        try {
            o->zapisz();
        } catch (...) {
        }
        return;
    }
    o->zapisz(); // a failed write is reported here, before the area goes
}

void PulaZbiorow::zamknijWszystkie()
{
    // Every area is closed; the first failed last write is reported after all of them.
    std::exception_ptr blad;
    while (!obszary_.empty()) {
        std::unique_ptr<ObszarRoboczy> o = std::move(obszary_.begin()->second);
        ustawObszar(obszary_.begin()->first, nullptr);
        obszary_.erase(obszary_.begin());
        try {
            o->zapisz();
        } catch (...) {
            if (!blad) blad = std::current_exception();
        }
    }
    // Closing everything closes the tables kept open after their last use too.
    TabelaDbf::zamknijNieuzywane();
    // As in zamknij: never a second error while one is on its way up.
    if (blad && std::uncaught_exceptions() == 0) std::rethrow_exception(blad);
}

std::vector<int> PulaZbiorow::otwarte() const
{
    std::vector<int> w;
    for (const auto& [n, o] : obszary_)
        w.push_back(n);
    return w;
}

int PulaZbiorow::obszarAliasu(std::string_view alias) const
{
    const std::string a = wielkieLitery(alias);
    if (const auto* o = wybrany(); o && o->alias() == a) return wybrany_;
    int znaleziony = 0;
    for (const auto& [n, o] : obszary_)
        if (o->alias() == a) znaleziony = n; // the most recently opened of that name
    return znaleziony;
}

std::uint64_t PulaZbiorow::generacja(int obszar) const
{
    return obszar > 0 && static_cast<std::size_t>(obszar) < generacje_.size() ? generacje_[obszar] : 0;
}

ObszarRoboczy& PulaZbiorow::wymagany(int obszar) const
{
    ObszarRoboczy* o = this->obszar(obszar);
    if (!o) throw BladWykonania("W obszarze roboczym " + std::to_string(obszar) + " nie ma otwartej tabeli.");
    return *o;
}

int PulaZbiorow::pozycjaPola(int obszar, std::string_view pole) const
{
    const ObszarRoboczy* o = this->obszar(obszar);
    return o ? o->pozycjaPola(pole) : -1;
}

Wartosc PulaZbiorow::wartoscPola(int obszar, int pozycja) const
{
    return wymagany(obszar).pole(pozycja);
}

void PulaZbiorow::zapiszPole(int obszar, int pozycja, const Wartosc& wartosc)
{
    wymagany(obszar).ustawPole(pozycja, wartosc);
}

} // namespace jx
