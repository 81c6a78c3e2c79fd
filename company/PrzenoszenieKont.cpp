#include "PrzenoszenieKont.h"

#include "EdycjaStawekRyczaltu.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "Pliki.h"
#include "Sciezki.h"
#include "KomunikatyOdlozone.h"
#include "SekcjaSieciowa.h"
#include "Trwalosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"
#include "accounting/KolumnyRyczaltu.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

namespace jx {

namespace fs = std::filesystem;

namespace {

using StawkiKolumn = PrzenoszenieKont::Stawki;

std::function<void()>& punktKontrolny()
{
    static std::function<void()> p;
    return p;
}

void punkt()
{
    if (punktKontrolny()) punktKontrolny()();
}

// Accounts written in one batch.
constexpr std::size_t kPartia = 500;

// The marker of a move: a change marker (ZnacznikZmiany) of this company and of the year whose
// accounts move, with the year of the rates, the rates before and after, and a line per account.
const ZnacznikZmiany& znacznik()
{
    static const ZnacznikZmiany z("PrzenoszenieKont");
    return z;
}

// Rates are kept with one decimal place (STAWKAR N5,1): compared and written in tenths.
long long dziesiate(double v)
{
    return std::llround(v * 10);
}

bool rowne(const StawkiKolumn& a, const StawkiKolumn& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        if (dziesiate(a[k]) != dziesiate(b[k])) return false;
    return true;
}

int kod(int kolumna)
{
    return static_cast<int>(podstawy::STAWKARYCZALTUCOMBODOBAZA(kolumna));
}

// The codes an account moves between when the rates change so: old code -> new code.
std::map<int, int> przejscia(const StawkiKolumn& stare, const StawkiKolumn& nowe)
{
    std::map<int, int> m;
    for (const auto& [i, j] : EdycjaStawekRyczaltu::paryKolumn(stare, nowe))
        m.emplace(kod(i), kod(j));
    return m;
}

// The table is kept on the SQL server, or in its file (never made here).
bool istniejaKonta(const fs::path& plik)
{
    if (XDLISSQLTABLE("KONTA")) return true;
    std::error_code e;
    return fs::exists(plik, e);
}

bool jestZnacznik(const fs::path& plik)
{
    std::error_code e;
    return !plik.empty() && fs::exists(fs::symlink_status(plik, e));
}

// Whole decimal number, an optional minus first; nothing else.
std::optional<long long> liczba(std::string_view t)
{
    long long v = 0;
    if (t.empty() || t.size() > 19) return std::nullopt;
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (blad != std::errc() || koniec != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<StawkiKolumn> stawkiZTekstu(std::string_view t)
{
    StawkiKolumn s{};
    std::size_t k = 0;
    while (k < s.size()) {
        const auto srednik = t.find(';');
        const auto v = liczba(t.substr(0, srednik));
        if (!v || *v < 0 || *v > 9999) return std::nullopt;
        s[k++] = static_cast<double>(*v) / 10;
        if (srednik == std::string_view::npos) break;
        t.remove_prefix(srednik + 1);
    }
    if (k != s.size() || t.find(';') != std::string_view::npos) return std::nullopt;
    return s;
}

std::string stawkiNaTekst(const StawkiKolumn& s)
{
    std::string t;
    for (double v : s)
        t += (t.empty() ? "" : ";") + std::to_string(dziesiate(v));
    return t;
}

// The section that keeps two moves (or a move and its finishing) from running at once; a
// section this program already holds is not left here.
class Sekcja {
public:
    bool wejdz()
    {
        if (SekcjaSieciowa::wSekcji(PrzenoszenieKont::SEKCJA)) return true;
        weszla_ = SekcjaSieciowa::wejdz(PrzenoszenieKont::SEKCJA);
        return weszla_;
    }
    void opusc()
    {
        if (weszla_) SekcjaSieciowa::opusc(PrzenoszenieKont::SEKCJA);
        weszla_ = false;
    }
    ~Sekcja() { opusc(); }

private:
    bool weszla_ = false;
};

// The rates of the first ROK row of the year; nullopt when ROK cannot be opened, nine
// zeros when the year has no row.
std::optional<StawkiKolumn> stawkiRoku(int rok)
{
    KontekstZbioru k;
    if (!k.otworz("ROK")) return std::nullopt;
    ObszarRoboczy& o = biezacyObszar();
    for (; !o.eof(); o.pomin()) {
        if (o.pole("ROK_KS").liczbaLubZero() != rok) continue;
        StawkiKolumn s{};
        for (int d = 1; d <= 9; ++d)
            s[static_cast<std::size_t>(d - 1)] = o.pole("STAWKAR" + std::to_string(d)).jakoLiczba();
        return s;
    }
    return StawkiKolumn{};
}

// False, the user told, when the marker stays. It goes only once the tables it protects (those
// of the move written by this program) are on the disk, and for good.
bool usunZnacznik(const fs::path& plik, KomunikatyOdlozone& komunikaty)
{
    std::string powod;
    try {
        if (usunZnacznikZmiany(plik)) return true;
        const int blad = errno;
        if (!jestZnacznik(plik)) return true;
        powod = opisBleduSystemu(blad) + ".";
    } catch (const BladWykonania& b) {
        powod = b.tekst();
    }
    komunikaty.niepowodzenie("Nie można usunąć znacznika przenoszenia kont księgowych (plik \"" + plik.string() +
                             "\"): " + powod +
                             " Przenoszenie zostanie sprawdzone ponownie przy następnym uruchomieniu programu.");
    return false;
}

std::string opisWyniku(const PrzenoszenieKont::Wynik& w)
{
    std::string t = " Liczba przeniesionych kont: " + std::to_string(w.przeniesione) + ".";
    if (w.zmienione > 0)
        t += " Kont zmienionych lub usuniętych od tego czasu nie przeniesiono (" + std::to_string(w.zmienione) + ").";
    if (w.zajete > 0)
        t += " Konta używane teraz na innym stanowisku (" + std::to_string(w.zajete) +
             ") zostaną przeniesione przy następnym uruchomieniu programu.";
    return t + " Proszę sprawdzić ustawienia kont księgowych.";
}

// Inside the section: finishes what the marker proves; what the user is to hear is kept in
// komunikaty, told once the section is left. The order of a save (marker, the
// year's row, the accounts, the marker gone) tells what was done: a year still on the old
// rates had no account moved; on the new rates, the accounts still on their old columns
// are moved.
void dokonczZeZnacznika(const fs::path& plik, KomunikatyOdlozone& komunikaty)
{
    const ZnacznikZmiany::Odczyt z = znacznik().czytaj();
    const auto plan = z.powod.empty() ? PrzenoszenieKont::zOdczytu(z) : std::nullopt;
    if (!plan) {
        // Nothing of a marker that is not this company's, of a year with data and whole, is
        // acted on: it is set aside, so that the next save of the rates does not wait on it.
        komunikaty.niepowodzenie("Nie dokończono przerwanego przenoszenia kont księgowych: " +
                      znacznik().odloz(z.powod.empty() ? "jest uszkodzony" : z.powod) +
                      " Proszę sprawdzić ustawienia kont księgowych.");
        return;
    }
    const std::string rok = std::to_string(plan->rokStawek);
    const std::optional<StawkiKolumn> teraz = stawkiRoku(plan->rokStawek);
    if (!teraz) {
        komunikaty.niepowodzenie(
            "Nie udało się dokończyć przerwanego przenoszenia kont księgowych po zmianie stawek ryczałtu roku " + rok +
            ": nie można otworzyć tabeli ROK. Przenoszenie zostanie dokończone przy następnym uruchomieniu "
            "programu.");
        return;
    }
    if (rowne(*teraz, plan->stare)) {
        // The save stopped before the year's rates were stored: nothing had moved.
        if (Diagnostyka::wlaczona())
            Diagnostyka::trace("PrzenoszenieKont: zapis stawek roku " + rok + " nie doszedł do tabeli ROK");
        usunZnacznik(plik, komunikaty);
        return;
    }
    if (!rowne(*teraz, plan->nowe)) {
        if (!usunZnacznik(plik, komunikaty)) return;
        komunikaty.niepowodzenie("Nie dokończono przerwanego przenoszenia kont księgowych po zmianie stawek ryczałtu roku " + rok +
                      ": stawki tego roku zmieniono od tego czasu, więc żadnego konta nie zmieniono. Proszę sprawdzić "
                      "ustawienia kont księgowych.");
        return;
    }
    const fs::path konta = sciezkaTabeli("KONTA", plan->rokKont);
    if (!istniejaKonta(konta)) { // the year went with its accounts
        usunZnacznik(plik, komunikaty);
        return;
    }
    PrzenoszenieKont::Wynik w;
    try {
        w = PrzenoszenieKont::przenies(konta, *plan);
    } catch (const BladWykonania& blad) {
        komunikaty.niepowodzenie(
            "Nie udało się dokończyć przerwanego przenoszenia kont księgowych po zmianie stawek ryczałtu roku " + rok +
            ": " + blad.tekst() + " Przenoszenie zostanie dokończone przy następnym uruchomieniu programu.");
        return;
    }
    if (w.zajete == 0 && !usunZnacznik(plik, komunikaty)) return;
    if (w.przeniesione == 0 && w.zmienione == 0 && w.zajete == 0) return; // all moved before the stop
    const std::string t = "Dokończono przerwane przenoszenie kont księgowych po zmianie stawek ryczałtu roku " + rok +
                          "." + opisWyniku(w);
    if (w.zmienione > 0 || w.zajete > 0)
        komunikaty.niepowodzenie(t);
    else
        komunikaty.powiadomienie(t);
}

} // namespace

fs::path PrzenoszenieKont::plikZnacznika()
{
    return znacznik().plik();
}

PrzenoszenieKont::Plan PrzenoszenieKont::zaplanuj(const fs::path& plikKont, int rokKont, int rokStawek,
                                                  const Stawki& stare, const Stawki& nowe)
{
    Plan p{rokKont, rokStawek, stare, nowe, {}};
    const std::map<int, int> m = przejscia(stare, nowe);
    if (m.empty() || !istniejaKonta(plikKont)) return p;
    ZachowanieObszaru zachowanie;
    KontekstZbioru k;
    if (!k.otworz(plikKont.string()))
        throw BladWykonania("Nie można otworzyć tabeli kont księgowych \"" + plikKont.string() + "\".");
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
        const auto n = m.find(static_cast<int>(o.pole("KSIEGA").liczbaLubZero()));
        if (n == m.end()) continue;
        p.konta.push_back({o.numerRekordu(), static_cast<long>(o.pole("KONTO").liczbaLubZero()), n->first, n->second});
    }
    return p;
}

PrzenoszenieKont::Wynik PrzenoszenieKont::przenies(const fs::path& plikKont, const Plan& plan)
{
    Wynik w;
    if (plan.konta.empty()) return w;
    ZachowanieObszaru zachowanie;
    KontekstZbioru k;
    if (!k.otworz(plikKont.string()))
        throw BladWykonania("Nie można otworzyć tabeli kont księgowych \"" + plikKont.string() + "\".");
    ObszarRoboczy& o = biezacyObszar();
    std::unordered_map<std::uint32_t, const Konto*> wgRekordu;
    for (const Konto& konto : plan.konta)
        wgRekordu.emplace(konto.rekord, &konto);
    // Each account is moved once, by its record: two rates that swap their columns swap
    // their accounts, and an account already moved stays where it went.
    std::vector<std::pair<std::uint32_t, Wartosc>> zapis;
    std::vector<Wartosc> byly;
    std::size_t znalezione = 0;
    for (; !o.eof(); o.pomin()) {
        const auto it = wgRekordu.find(o.numerRekordu());
        if (it == wgRekordu.end()) continue;
        ++znalezione;
        const Konto& konto = *it->second;
        const int ksiega = static_cast<int>(o.pole("KSIEGA").liczbaLubZero());
        if (static_cast<long>(o.pole("KONTO").liczbaLubZero()) != konto.konto) {
            ++w.zmienione; // another account stands in the record now
        } else if (ksiega == konto.zKodu) {
            zapis.emplace_back(konto.rekord, Wartosc(konto.naKod));
            byly.emplace_back(konto.zKodu);
        } else if (ksiega != konto.naKod) {
            ++w.zmienione;
        }
    }
    w.zmienione += static_cast<int>(plan.konta.size() - znalezione); // deleted since
    punkt();
    // In batches: the server holds a lock for every row of a batch at once, and its lock table
    // is not made for tens of thousands of them. An account another workstation changed or
    // deleted since the walk keeps what it made there.
    for (std::size_t od = 0; od < zapis.size(); od += kPartia) {
        const auto poczatek = static_cast<std::ptrdiff_t>(od);
        const auto koniec = static_cast<std::ptrdiff_t>(std::min(zapis.size(), od + kPartia));
        const std::vector<std::pair<std::uint32_t, Wartosc>> partia(zapis.begin() + poczatek, zapis.begin() + koniec);
        const std::vector<Wartosc> stare(byly.begin() + poczatek, byly.begin() + koniec);
        const ObszarRoboczy::ZapisPol z = o.zapiszPoleRekordowJesli("KSIEGA", partia, stare);
        w.zajete += static_cast<int>(z.zajete.size());
        w.zmienione += static_cast<int>(z.pominiete.size());
        w.przeniesione += static_cast<int>(partia.size() - z.zajete.size() - z.pominiete.size());
    }
    return w;
}

namespace {

ZnacznikZmiany::Pola polaZnacznika(const PrzenoszenieKont::Plan& plan)
{
    ZnacznikZmiany::Pola p{{"rokStawek", std::to_string(plan.rokStawek)},
                           {"stare", stawkiNaTekst(plan.stare)},
                           {"nowe", stawkiNaTekst(plan.nowe)}};
    for (const PrzenoszenieKont::Konto& k : plan.konta)
        p.emplace_back("konto", std::to_string(k.rekord) + ";" + std::to_string(k.konto) + ";" +
                                    std::to_string(k.zKodu) + ";" + std::to_string(k.naKod));
    return p;
}

// "record;account;old code;new code", each in its range; nullopt for anything else.
std::optional<PrzenoszenieKont::Konto> kontoZTekstu(std::string_view t)
{
    long long v[4];
    for (int i = 0; i < 4; ++i) {
        const auto srednik = t.find(';');
        if ((i < 3) != (srednik != std::string_view::npos)) return std::nullopt;
        const auto n = liczba(t.substr(0, srednik));
        if (!n) return std::nullopt;
        v[i] = *n;
        if (i < 3) t.remove_prefix(srednik + 1);
    }
    if (v[0] < 1 || v[0] > std::numeric_limits<std::uint32_t>::max() || v[1] < -99999 || v[1] > 999999)
        return std::nullopt;
    // A code beyond int would be cut to another, perhaps valid, code; the codes that fit are
    // checked against the rates by the caller.
    for (int i : {2, 3})
        if (v[i] < std::numeric_limits<int>::min() || v[i] > std::numeric_limits<int>::max()) return std::nullopt;
    return PrzenoszenieKont::Konto{static_cast<std::uint32_t>(v[0]), static_cast<long>(v[1]), static_cast<int>(v[2]),
                                   static_cast<int>(v[3])};
}

} // namespace

std::string PrzenoszenieKont::tekstZnacznika(const Plan& plan)
{
    return znacznik().tekst(plan.rokKont, polaZnacznika(plan));
}

std::optional<PrzenoszenieKont::Plan> PrzenoszenieKont::zZnacznika(const std::string& tekst)
{
    const ZnacznikZmiany::Odczyt z = znacznik().zTekstu(tekst);
    return z.powod.empty() ? zOdczytu(z) : std::nullopt;
}

std::optional<PrzenoszenieKont::Plan> PrzenoszenieKont::zOdczytu(const ZnacznikZmiany::Odczyt& z)
{
    Plan p;
    p.rokKont = z.rok;
    std::optional<Stawki> stare, nowe;
    bool rokStawek = false;
    std::set<std::uint32_t> rekordy;
    for (const auto& [klucz, wartosc] : z.pola) {
        if (klucz == "rokStawek") {
            const auto v = liczba(wartosc);
            if (!v || *v < 1 || *v > 9999 || rokStawek) return std::nullopt;
            p.rokStawek = static_cast<int>(*v);
            rokStawek = true;
        } else if (klucz == "stare" || klucz == "nowe") {
            std::optional<Stawki>& s = klucz == "stare" ? stare : nowe;
            if (s) return std::nullopt;
            s = stawkiZTekstu(wartosc);
            if (!s) return std::nullopt;
        } else if (klucz == "konto") {
            const auto konto = kontoZTekstu(wartosc);
            if (!konto || !rekordy.insert(konto->rekord).second) return std::nullopt; // one line per account
            p.konta.push_back(*konto);
        } else {
            return std::nullopt;
        }
    }
    if (!rokStawek || !stare || !nowe || p.konta.empty()) return std::nullopt;
    p.stare = *stare;
    p.nowe = *nowe;
    // Every account follows the rates the marker names, or the marker proves nothing.
    const std::map<int, int> m = przejscia(p.stare, p.nowe);
    for (const Konto& k : p.konta) {
        const auto n = m.find(k.zKodu);
        if (n == m.end() || n->second != k.naKod) return std::nullopt;
    }
    return p;
}

void PrzenoszenieKont::zapiszZPrzeniesieniem(int rokKont, int rokStawek, const Stawki& stare, const Stawki& nowe,
                                             const std::function<void()>& zapiszWiersz)
{
    const fs::path plik = plikZnacznika();
    const fs::path konta = sciezkaTabeli("KONTA", rokKont);
    // Nothing to move and nothing left from before: the row alone.
    if (!jestZnacznik(plik) && (przejscia(stare, nowe).empty() || !istniejaKonta(konta))) {
        zapiszWiersz();
        return;
    }
    Sekcja sekcja;
    if (!sekcja.wejdz())
        throw BladWykonania("Stawek nie zapisano: konta księgowe są w tej chwili przenoszone na innym stanowisku. "
                            "Spróbuj ponownie za chwilę.");
    // A move the program did not live to finish goes first, so that the accounts stand where
    // the stored rates say before they move again.
    // What finishing an earlier move has to tell waits until the section is left and the year's
    // row let go; a refusal before that carries it.
    KomunikatyOdlozone komunikaty;
    if (jestZnacznik(plik)) {
        dokonczZeZnacznika(plik, komunikaty);
        if (jestZnacznik(plik))
            throw BladWykonania(komunikaty.zabierzTekst() + "Stawek nie zapisano: nie dokończono jeszcze przerwanego przenoszenia kont księgowych "
                                "(plik \"" +
                                plik.string() + "\"). Spróbuj ponownie później.");
    }
    Plan plan;
    try {
        plan = zaplanuj(konta, rokKont, rokStawek, stare, nowe);
    } catch (const BladWykonania& blad) {
        throw BladWykonania(komunikaty.zabierzTekst() + "Stawek nie zapisano: " + blad.tekst());
    }
    if (plan.konta.empty()) {
        zapiszWiersz();
        sekcja.opusc();
        komunikaty.powiedz();
        return;
    }
    // The marker before the rates: a stop at any point after it is finished from it.
    if (plik.empty() || !znacznik().zapisz(plan.rokKont, polaZnacznika(plan)))
        throw BladWykonania(komunikaty.zabierzTekst() + "Stawek nie zapisano: nie można zapisać znacznika przenoszenia kont księgowych (plik \"" +
                            plik.string() + "\").");
    punkt();
    try {
        zapiszWiersz();
    } catch (...) {
        usunPlikTrwale(plik); // the rates were not stored: nothing is to move
        throw;
    }
    punkt();
    Wynik w;
    try {
        w = przenies(konta, plan);
    } catch (const BladWykonania& blad) {
        sekcja.opusc();
        komunikaty.powiedz();
        NIEPOWODZENIE("Stawki zapisano, ale nie przeniesiono kont księgowych: " + blad.tekst() +
                      " Konta zostaną przeniesione przy następnym uruchomieniu programu.");
        return;
    }
    punkt();
    // An account another workstation holds keeps the marker: the next start moves it.
    if (w.zajete == 0) usunZnacznik(plik, komunikaty);
    punkt();
    sekcja.opusc();
    komunikaty.powiedz();
    if (w.przeniesione > 0 && w.zajete == 0 && w.zmienione == 0)
        POWIADOMIENIE(EdycjaStawekRyczaltu::TEKST_MIGRACJI);
    else if (w.zajete > 0 || w.zmienione > 0)
        NIEPOWODZENIE("Zmieniono zapisy kont księgowych, aby dopasować je do nowych stawek ryczałtu." + opisWyniku(w));
}

bool PrzenoszenieKont::dokonczPrzerwane()
{
    const fs::path plik = plikZnacznika();
    if (!jestZnacznik(plik)) return false;
    Sekcja sekcja;
    // Another workstation's move is under way: it finishes its own.
    if (!sekcja.wejdz()) return false;
    if (!jestZnacznik(plik)) return false;
    KomunikatyOdlozone komunikaty;
    dokonczZeZnacznika(plik, komunikaty);
    sekcja.opusc();
    komunikaty.powiedz();
    return true;
}

void PrzenoszenieKont::ustawPunktKontrolny(std::function<void()> punkt)
{
    punktKontrolny() = std::move(punkt);
}

} // namespace jx
