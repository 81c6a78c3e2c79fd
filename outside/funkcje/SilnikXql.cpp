#include "SilnikXql.h"

#include "BladWykonania.h"
#include "Cytat.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "KluczIndeksu.h"
#include "KodowanieZnakow.h"
#include "ParserXql.h"
#include "PolaczenieSql.h"
#include "PorzadkiSql.h"
#include "Sciezki.h"
#include "SilnikTabeliSql.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "TlumaczSql.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace jx {

namespace fs = std::filesystem;
using namespace xql;

namespace {

// ---- reading the text --------------------------------------------------------------------

// Texts are few and run often: each is read once per thread.
std::shared_ptr<const Zapytanie> przeczytaj(std::string_view tekst)
{
    thread_local std::unordered_map<std::string, std::shared_ptr<const Zapytanie>> pamiec;
    const std::string t(tekst);
    if (auto it = pamiec.find(t); it != pamiec.end()) return it->second;
    auto z = std::make_shared<const Zapytanie>(parsuj(t));
    if (pamiec.size() > 1000) pamiec.clear();
    pamiec.emplace(t, z);
    return z;
}

void sprawdzDlaPlikow(const Zapytanie& z)
{
    if (z.rodzaj == Rodzaj::Natywne)
        throw BladWykonania("Zapytanie \"" + cytat(z.tekst) +
                            "\" jest zapytaniem serwera SQL i nie działa na zbiorach DBF.");
    if (!z.zlaczenia.empty())
        throw BladWykonania("Zapytanie \"" + cytat(z.tekst) + "\" łączy tabele, co działa tylko na serwerze SQL.");
}

// ---- values --------------------------------------------------------------------------------

// <0, 0, >0. Texts compare without their trailing blanks, in Polish alphabetical order;
// with znaczace only their significant characters count.
int porownajWartosci(const Wartosc& a, const Wartosc& b, bool znaczace)
{
    if (a.jestTekstem() && b.jestTekstem()) {
        if (znaczace) {
            const std::string x = znakiZnaczace(a.tekst()), y = znakiZnaczace(b.tekst());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        std::string_view x = a.tekst(), y = b.tekst();
        while (!x.empty() && x.back() == ' ')
            x.remove_suffix(1);
        while (!y.empty() && y.back() == ' ')
            y.remove_suffix(1);
        // Alphabetical order, the one the index of a text column keeps.
        return porownajTekstyAlfabetycznie(x, y);
    }
    if (a.jestLogiczna() && b.jestLogiczna()) return static_cast<int>(a.logiczna()) - static_cast<int>(b.logiczna());
    if (a.typ() != b.typ()) {
        // Unlike types (a number column against a text column): compared as texts.
        return porownajWartosci(Wartosc(a.jakoTekst()), Wartosc(b.jakoTekst()), znaczace);
    }
    return porownaj(a, b);
}

// ---- the condition bound to one table ------------------------------------------------------

class Warunki {
public:
    Warunki(const Zapytanie& z, SilnikTabeli& tabela, Argumenty wartosci, const std::string& nazwa)
        : z_(z), tabela_(tabela), wartosci_(wartosci), nazwa_(nazwa)
    {
    }

    // Positions of the condition's columns, checked before any row is read.
    void sprawdz(const Warunek& w) const
    {
        for (const auto& s : w.skladniki)
            sprawdz(s);
        for (const Operand* o : {&w.lewy, &w.prawy})
            pozycja(*o, &w);
        for (const auto& o : w.lista)
            pozycja(o, &w);
    }

    bool spelnia(const char* rekord, const Warunek& w) const
    {
        switch (w.typ) {
        case Warunek::Typ::I:
            for (const auto& s : w.skladniki)
                if (!spelnia(rekord, s)) return false;
            return true;
        case Warunek::Typ::Lub:
            for (const auto& s : w.skladniki)
                if (spelnia(rekord, s)) return true;
            return false;
        case Warunek::Typ::Nie:
            return !spelnia(rekord, w.skladniki.front());
        case Warunek::Typ::JestNull: {
            if (pominiety(w)) return true;
            return wartosc(rekord, w.lewy, nullptr).pusta() != w.zaprzeczony;
        }
        case Warunek::Typ::Wsrod: {
            if (pominiety(w)) return true;
            const char typ = typKolumny(w.lewy);
            const Wartosc a = wartosc(rekord, w.lewy, nullptr);
            bool jest = false;
            for (const auto& o : w.lista)
                if (o.typ != Operand::Typ::Null &&
                    porownajWartosci(a, wartosc(rekord, o, typ ? &typ : nullptr), z_.znakiZnaczace) == 0) {
                    jest = true;
                    break;
                }
            return jest != w.zaprzeczony;
        }
        case Warunek::Typ::Porownanie:
            break;
        }
        if (pominiety(w)) return true;
        if (w.lewy.typ == Operand::Typ::Null || w.prawy.typ == Operand::Typ::Null) return false;
        // A column sets the type of what it is compared with.
        char typ = typKolumny(w.lewy);
        if (typ == 0) typ = typKolumny(w.prawy);
        const Wartosc a = wartosc(rekord, w.lewy, typ ? &typ : nullptr);
        const Wartosc b = wartosc(rekord, w.prawy, typ ? &typ : nullptr);
        const int r = porownajWartosci(a, b, z_.znakiZnaczace && (w.op == Operator::Rowne || w.op == Operator::Rozne));
        switch (w.op) {
        case Operator::Rowne:
            return r == 0;
        case Operator::Rozne:
            return r != 0;
        case Operator::Mniejsze:
            return r < 0;
        case Operator::MniejszeRowne:
            return r <= 0;
        case Operator::Wieksze:
            return r > 0;
        case Operator::WiekszeRowne:
            return r >= 0;
        }
        return false;
    }

    // The bound value of an operand that is not a column.
    Wartosc stala(const Operand& o) const
    {
        switch (o.typ) {
        case Operand::Typ::Wartosc:
            return static_cast<std::size_t>(o.wartosc) <= wartosci_.size()
                       ? wartosci_[static_cast<std::size_t>(o.wartosc) - 1]
                       : Wartosc();
        case Operand::Typ::Tekst:
            return Wartosc(o.tekst);
        case Operand::Typ::Liczba:
            return Wartosc(o.liczba);
        default:
            return Wartosc();
        }
    }

    int pozycja(const Operand& o, const Warunek* w) const
    {
        if (o.typ != Operand::Typ::Kolumna) return -1;
        // Found once a column of the text: every row asks again.
        for (const auto& [operand, p] : pozycje_)
            if (operand == &o) return p;
        if (!o.kolumna.tabela.empty() && wielkieLitery(o.kolumna.tabela) != wielkieLitery(nazwa_))
            throw BladWykonania("Zapytanie \"" + cytat(z_.tekst) +
                                "\" odwołuje się do innej tabeli: " + cytat(o.kolumna.tabela) + ".");
        const int p = tabela_.pozycjaPola(o.kolumna.nazwa);
        if (p < 0 && !(w && pominiety(*w)))
            throw BladWykonania("Zapytanie \"" + cytat(z_.tekst) + "\": tabela " + nazwa_ + " nie ma kolumny " +
                                cytat(o.kolumna.nazwa) + ".");
        if (p >= 0) pozycje_.emplace_back(&o, p);
        return p;
    }

    // A year condition on a file without the year column: the file itself is the year's.
    bool pominiety(const Warunek& w) const
    {
        return w.lewy.typ == Operand::Typ::Kolumna && w.lewy.kolumna.nazwa == "ROK" && tabela_.pozycjaPola("ROK") < 0;
    }

    char typKolumny(const Operand& o) const
    {
        if (o.typ != Operand::Typ::Kolumna) return 0;
        int p = -1;
        for (const auto& [operand, q] : pozycje_)
            if (operand == &o) p = q;
        if (p < 0) p = tabela_.pozycjaPola(o.kolumna.nazwa);
        return p < 0 ? 0 : tabela_.pola()[static_cast<std::size_t>(p)].typ;
    }

    Wartosc wartosc(const char* rekord, const Operand& o, const char* typ) const
    {
        if (o.typ == Operand::Typ::Kolumna) {
            const int p = pozycja(o, nullptr);
            Wartosc w = tabela_.wartosc(rekord, p);
            if (w.jestUszkodzona()) [[unlikely]]
                uszkodzona(rekord, p);
            return w;
        }
        const Wartosc w = stala(o);
        return typ ? xql::wTypiePola(w, *typ) : w;
    }

    // The row whose record the next spelnia reads (0: not known), named when it holds damage.
    void wiersz(std::uint32_t n) const { wiersz_ = n; }

    // A column of row n as an order compares it: a damaged number refused as in a condition.
    Wartosc kolumna(const char* rekord, int p, std::uint32_t n) const
    {
        Wartosc w = tabela_.wartosc(rekord, p);
        if (w.jestUszkodzona()) [[unlikely]] {
            wiersz_ = n;
            uszkodzona(rekord, p);
        }
        return w;
    }

private:
    // A damaged stored number takes part in no comparison: the question is refused, naming
    // the table, the field and the row, rather than taking the row as one that does not match.
    [[noreturn, gnu::noinline]] void uszkodzona(const char* rekord, int p) const
    {
        throw BladWykonania(odmowaUszkodzonejLiczby(tabela_, rekord, p, wiersz_));
    }

    mutable std::uint32_t wiersz_ = 0;
    mutable std::vector<std::pair<const Operand*, int>> pozycje_; // the columns found so far
    const Zapytanie& z_;
    SilnikTabeli& tabela_;
    Argumenty wartosci_;
    const std::string& nazwa_;
};

// Column names compared without regard to ASCII case, without making copies.
bool takaSamaNazwa(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// The top-level "column = value" parts of a condition.
void stalePola(const Warunek& w, std::vector<const Warunek*>& wynik)
{
    if (w.typ == Warunek::Typ::I) {
        for (const auto& s : w.skladniki)
            stalePola(s, wynik);
        return;
    }
    if (w.typ == Warunek::Typ::Porownanie && w.op == Operator::Rowne && w.lewy.typ == Operand::Typ::Kolumna &&
        w.prawy.typ != Operand::Typ::Kolumna && w.prawy.typ != Operand::Typ::Null)
        wynik.push_back(&w);
}

// The top-level "date column <, <=, >, >= value" parts of a condition (a value on the left
// turned round), the bounds of a walk along a tag whose key holds the date.
struct GranicaDaty {
    const Warunek* warunek;
    Operator op; // as if the column stood on the left
    const Operand* wartosc;
};

void granicePol(const Warunek& w, std::vector<GranicaDaty>& wynik)
{
    if (w.typ == Warunek::Typ::I) {
        for (const auto& s : w.skladniki)
            granicePol(s, wynik);
        return;
    }
    if (w.typ != Warunek::Typ::Porownanie || w.op == Operator::Rowne || w.op == Operator::Rozne) return;
    const auto stala = [](const Operand& o) { return o.typ != Operand::Typ::Kolumna && o.typ != Operand::Typ::Null; };
    if (w.lewy.typ == Operand::Typ::Kolumna && stala(w.prawy)) {
        wynik.push_back({&w, w.op, &w.prawy});
    } else if (w.prawy.typ == Operand::Typ::Kolumna && stala(w.lewy)) {
        Operator op = w.op;
        switch (w.op) {
        case Operator::Mniejsze:
            op = Operator::Wieksze;
            break;
        case Operator::MniejszeRowne:
            op = Operator::WiekszeRowne;
            break;
        case Operator::Wieksze:
            op = Operator::Mniejsze;
            break;
        case Operator::WiekszeRowne:
            op = Operator::MniejszeRowne;
            break;
        default:
            break;
        }
        wynik.push_back({&w, op, &w.lewy});
    }
}

const Kolumna& kolumnaGranicy(const GranicaDaty& g)
{
    return g.wartosc == &g.warunek->prawy ? g.warunek->lewy.kolumna : g.warunek->prawy.kolumna;
}

// The year named by "ROK = value", 0 when none.
int rokZapytania(const Zapytanie& z, Argumenty wartosci)
{
    if (!z.warunek) return 0;
    std::vector<const Warunek*> stale;
    stalePola(*z.warunek, stale);
    for (const Warunek* w : stale)
        if (w->lewy.kolumna.nazwa == "ROK") {
            Wartosc v;
            if (w->prawy.typ == Operand::Typ::Wartosc && static_cast<std::size_t>(w->prawy.wartosc) <= wartosci.size())
                v = wartosci[static_cast<std::size_t>(w->prawy.wartosc) - 1];
            else if (w->prawy.typ == Operand::Typ::Liczba)
                v = Wartosc(w->prawy.liczba);
            const double r = xql::wTypiePola(v, 'N').liczba();
            if (r >= 1 && r <= 9999) return static_cast<int>(r);
        }
    return 0;
}

// ---- finding the rows ----------------------------------------------------------------------

std::size_t limitZapytania(const Zapytanie& z)
{
    std::size_t limit = SIZE_MAX;
    if (z.top) limit = static_cast<std::size_t>(*z.top);
    if (z.rodzaj == Rodzaj::Pierwszy) limit = 1;
    return limit;
}

// One run of a query over one table file. Candidates found through an index are checked
// against the whole condition only as the walk reaches them, so a query that stops at its
// first row reads one record; a walk of the table or an ORDER BY checks them all at once.
class Wykonanie {
public:
    // rekordy: the caller reads the rows' records (false: it wants their numbers only).
    Wykonanie(std::shared_ptr<const Zapytanie> z, SilnikTabeli& tabela, ZestawIndeksow* indeksy, Argumenty wartosci,
              bool rekordy = true)
        : z_(std::move(z)), wartosci_(wartosci.begin(), wartosci.end()), tabela_(tabela),
          warunki_(*z_, tabela, Argumenty(wartosci_), z_->tabela), rekord_(tabela.dlugoscRekordu()),
          limit_(limitZapytania(*z_)), indeksy_(indeksy), rekordy_(rekordy)
    {
        if (auto* s = dynamic_cast<SilnikTabeliSql*>(&tabela); s && !s->wybrane()) {
            // A table kept on the server is asked where it lives: one statement run there, its
            // columns (ID, ROK and FIRMA_ID too) checked by the translation.
            zSerwera(*s);
            return;
        }
        if (z_->warunek) warunki_.sprawdz(*z_->warunek);
        for (const auto& s : z_->porzadek) {
            Operand o;
            o.typ = Operand::Typ::Kolumna;
            o.kolumna = s.kolumna;
            warunki_.pozycja(o, nullptr);
        }
        znajdzKandydatow(indeksy);
        if (!z_->porzadek.empty()) sortuj();
    }
    // A walk of the table file itself (przejdz): nothing is looked for beforehand.
    struct Przejscie {};
    Wykonanie(Przejscie, std::shared_ptr<const Zapytanie> z, SilnikTabeli& tabela, Argumenty wartosci)
        : z_(std::move(z)), wartosci_(wartosci.begin(), wartosci.end()), tabela_(tabela),
          warunki_(*z_, tabela, Argumenty(wartosci_), z_->tabela), rekord_(tabela.dlugoscRekordu()),
          limit_(limitZapytania(*z_)), indeksy_(nullptr), rekordy_(true)
    {
        if (z_->warunek) warunki_.sprawdz(*z_->warunek);
    }
    Wykonanie(const Wykonanie&) = delete;
    Wykonanie& operator=(const Wykonanie&) = delete;

    // The next row's record number, 0 after the last.
    std::uint32_t nastepny()
    {
        przeczytany_ = 0;
        while (pozycja_ < kandydaci_.size() && zwrocone_ < limit_) {
            const std::size_t i = pozycja_++;
            const std::uint32_t n = kandydaci_[i];
            if (sprawdzac_) {
                if (!czytajKandydata(i)) {
                    // The index lost step with the table: the rest is found by reading the
                    // table, passing over the records the index gave before (read already,
                    // and given when they matched).
                    skanuj(SIZE_MAX, i);
                    continue;
                }
                if (!pasuje(rekord_.data(), n)) continue;
                przeczytany_ = n;
            }
            ++zwrocone_;
            return n;
        }
        return 0;
    }

    // The candidates nastepny gives next (up to ile of them, the rows it will pass over too),
    // from the one it gave last: what a walk may read ahead.
    std::vector<std::uint32_t> nastepneKandydaty(std::size_t ile) const
    {
        const std::size_t od = pozycja_ > 0 ? pozycja_ - 1 : 0;
        const std::size_t do_ = std::min(kandydaci_.size(), od + ile);
        return {kandydaci_.begin() + static_cast<std::ptrdiff_t>(od),
                kandydaci_.begin() + static_cast<std::ptrdiff_t>(do_)};
    }
    std::size_t pozycja() const { return pozycja_; }

    // The bytes of the row nastepny gave last when it read them (so the area need not read
    // them again); nullptr otherwise.
    const char* rekord(std::uint32_t n) const { return n != 0 && n == przeczytany_ ? rekord_.data() : nullptr; }

    // Every row of a table file in record order: the fields pola of each record read in blocks
    // go to wstepny; a live row it keeps is read whole and checked against the condition, and
    // one that passes becomes the area's current row (the bytes already read), handed to f.
    void przejdz(ObszarRoboczy& o, const std::vector<std::string>& pola,
                 const std::function<bool(const SilnikTabeli&, const char*)>& wstepny,
                 const std::function<void(ObszarRoboczy&)>& f)
    {
        const std::size_t dl = tabela_.dlugoscRekordu();
        std::vector<std::pair<std::size_t, std::size_t>> zakresy;
        for (const std::string& nazwa : pola)
            if (const int p = tabela_.pozycjaPola(nazwa); p >= 0) {
                const PoleTabeli& pole = tabela_.pola()[static_cast<std::size_t>(p)];
                if (pole.przesuniecie + static_cast<std::size_t>(pole.dlugosc) <= dl)
                    zakresy.emplace_back(pole.przesuniecie, static_cast<std::size_t>(pole.dlugosc));
            }
        const std::uint32_t liczba = tabela_.odswiezLiczbeRekordow();
        constexpr std::uint32_t kBlok = 256;
        std::vector<char> blok(static_cast<std::size_t>(kBlok) * dl);
        for (std::uint32_t od = 1; od <= liczba && zwrocone_ < limit_; od += kBlok) {
            const std::uint32_t n =
                tabela_.czytajZakresyRekordow(od, std::min(kBlok, liczba - od + 1), zakresy, blok.data());
            if (n == 0) break;
            for (std::uint32_t i = 0; i < n && zwrocone_ < limit_; ++i) {
                const char* r = blok.data() + static_cast<std::size_t>(i) * dl;
                if (r[0] == '*' || !wstepny(tabela_, r)) continue;
                if (tabela_.czytajRekordy(od + i, 1, rekord_.data()) != 1 || !pasuje(rekord_.data(), od + i)) continue;
                o.idzDo(od + i, rekord_.data());
                if (o.eof() || o.usuniety()) continue;
                ++zwrocone_;
                f(o);
            }
        }
    }

    // The same over the records numbered in numery (ascending) alone.
    void przejdzRekordy(ObszarRoboczy& o, const std::vector<std::uint32_t>& numery,
                        const std::function<void(ObszarRoboczy&)>& f)
    {
        for (const std::uint32_t n : numery) {
            if (zwrocone_ >= limit_) break;
            if (n == 0 || (n > tabela_.liczbaRekordow() && n > tabela_.odswiezLiczbeRekordow())) continue;
            if (tabela_.czytajRekordy(n, 1, rekord_.data()) != 1 || !pasuje(rekord_.data(), n)) continue;
            o.idzDo(n, rekord_.data());
            if (o.eof() || o.usuniety()) continue;
            ++zwrocone_;
            f(o);
        }
    }

    std::vector<std::uint32_t> reszta()
    {
        std::vector<std::uint32_t> w;
        for (std::uint32_t n = nastepny(); n != 0; n = nastepny())
            w.push_back(n);
        return w;
    }

private:
    bool pasuje(const char* r, std::uint32_t n) const
    {
        if (r[0] == '*' || !z_->warunek) return r[0] != '*';
        warunki_.wiersz(n);
        return warunki_.spelnia(r, *z_->warunek);
    }

    // Reads the record of index candidate i into rekord_. False when its key is not the
    // one of its entry while nothing changed the table (the set then tells the user once
    // and builds the file again at its next use); record number 0 is the damaged-file error.
    // A record number past the table's end (a file cut short) reads as a deleted row.
    bool czytajKandydata(std::size_t i)
    {
        const std::uint32_t n = kandydaci_[i];
        if (n == 0) indeks_->plik.uszkodzony();
        if (n > tabela_.liczbaRekordow() && n > tabela_.odswiezLiczbeRekordow()) {
            rekord_[0] = '*';
            return true;
        }
        if (tabela_.czytajRekordy(n, 1, rekord_.data()) != 1) {
            // Cut short since the count was read: past the file's end as above, else damaged.
            if (n > tabela_.odswiezLiczbeRekordow()) {
                rekord_[0] = '*';
                return true;
            }
            tabela_.czytajRekord(n, rekord_.data());
        }
        const auto dl = static_cast<std::size_t>(indeks_->klucz.dlugosc());
        klucz_.clear();
        indeks_->klucz.dopiszZRekordu(rekord_.data(), klucz_);
        if (std::string_view(klucz_) == std::string_view(kluczeKandydatow_).substr(i * dl, dl)) return true;
        return !indeksy_ || !indeksy_->niezgodnyWpis(*indeks_);
    }

    // The candidates read from the table in blocks, each record checked at once; the first
    // pominac index candidates (looked at already) are left out.
    void skanuj(std::size_t ile, std::size_t pominac = 0)
    {
        std::unordered_set<std::uint32_t> dane(kandydaci_.begin(),
                                               kandydaci_.begin() + static_cast<std::ptrdiff_t>(pominac));
        kandydaci_.clear();
        kluczeKandydatow_.clear();
        pozycja_ = 0;
        indeks_ = nullptr;
        sprawdzac_ = false;
        const std::uint32_t liczba = tabela_.odswiezLiczbeRekordow();
        const std::size_t dl = tabela_.dlugoscRekordu();
        constexpr std::uint32_t kBlok = 1024;
        std::vector<char> blok(static_cast<std::size_t>(kBlok) * dl);
        for (std::uint32_t od = 1; od <= liczba && kandydaci_.size() < ile; od += kBlok) {
            const std::uint32_t n = tabela_.czytajRekordy(od, std::min(kBlok, liczba - od + 1), blok.data());
            if (n == 0) break;
            for (std::uint32_t i = 0; i < n && kandydaci_.size() < ile; ++i)
                if (!dane.contains(od + i) && pasuje(blok.data() + static_cast<std::size_t>(i) * dl, od + i))
                    kandydaci_.push_back(od + i);
        }
    }

    void znajdzKandydatow(ZestawIndeksow* indeksy)
    {
        const Zapytanie& z = *z_;
        // An index whose leading fields the condition fixes: the longest such prefix wins.
        std::vector<const Warunek*> stale;
        if (z.warunek) stalePola(*z.warunek, stale);
        ZestawIndeksow::Tag* najlepszy = nullptr;
        std::string przedrostek;
        std::size_t najwiecej = 0;
        if (indeksy)
            for (auto& t : indeksy->tagi()) {
                std::string p;
                std::size_t n = 0;
                for (const auto& s : t.klucz.skladniki()) {
                    const PoleTabeli& pole = tabela_.pola()[static_cast<std::size_t>(s.pole)];
                    const Warunek* w = nullptr;
                    for (const Warunek* c : stale)
                        if (takaSamaNazwa(c->lewy.kolumna.nazwa, pole.nazwa)) w = c;
                    if (!w || (z.znakiZnaczace && pole.typ == 'C')) break;
                    const Wartosc v = xql::wTypiePola(warunki_.stala(w->prawy), pole.typ);
                    p += t.klucz.skladnikZWartosci(n, v);
                    ++n;
                }
                if (n > najwiecej) {
                    najwiecej = n;
                    najlepszy = &t;
                    przedrostek = std::move(p);
                }
            }
        // The date field that follows the fixed ones (or leads the key when none is fixed) may
        // bound the walk too. Without a fixed field only a bound tag is walked, and its rows are
        // given in record order, as the read of the table would give them.
        std::vector<GranicaDaty> granice;
        if (z.warunek && indeksy) granicePol(*z.warunek, granice);
        std::optional<std::pair<std::string, std::string>> zakresDaty;
        if (!granice.empty()) {
            const auto graniceTagu = [&](ZestawIndeksow::Tag& t, std::size_t n) {
                std::optional<std::pair<std::string, std::string>> wynik;
                if (n >= t.klucz.skladniki().size()) return wynik;
                const auto& sk = t.klucz.skladniki()[n];
                const PoleTabeli& pole = tabela_.pola()[static_cast<std::size_t>(sk.pole)];
                if (sk.rodzaj != 'D' || pole.typ != 'D') return wynik;
                std::string od, do_ = "99999999";
                for (const GranicaDaty& g : granice) {
                    if (!takaSamaNazwa(kolumnaGranicy(g).nazwa, pole.nazwa)) continue;
                    const Wartosc v = xql::wTypiePola(warunki_.stala(*g.wartosc), 'D');
                    // A bound that is no date narrows nothing: the condition alone decides.
                    if (!v.jestData() || v.data().pusta()) continue;
                    const std::string d = v.data().dtos();
                    if (g.op == Operator::Wieksze || g.op == Operator::WiekszeRowne) {
                        if (d > od) od = d;
                    } else if (d < do_) {
                        do_ = d;
                    }
                }
                if (!od.empty() || do_ != "99999999") wynik.emplace(od, do_);
                return wynik;
            };
            if (najlepszy) {
                zakresDaty = graniceTagu(*najlepszy, najwiecej);
            } else {
                for (auto& t : indeksy->tagi())
                    if ((zakresDaty = graniceTagu(t, 0))) {
                        najlepszy = &t;
                        break;
                    }
            }
        }
        if (najlepszy) {
            // Proved to hold every row of the table as it stands, or built again from it, before
            // it answers (the same Tag after a build: its file is replaced in place).
            indeksy->potwierdz(static_cast<std::size_t>(najlepszy - indeksy->tagi().data()));
            // Rows with a damaged number in the key keep their place apart (never as 0): they
            // are read first, so the question meets them and refuses (or passes over one whose
            // sound fields do not match) rather than passing over them in silence.
            if (const std::string uszkodzony = najlepszy->klucz.kluczUszkodzony(); !uszkodzony.empty())
                for (const auto& w : najlepszy->plik.zakres(uszkodzony)) {
                    kandydaci_.push_back(w.rekord);
                    kluczeKandydatow_ += w.klucz;
                }
            const std::size_t odDaty = przedrostek.size();
            for (const auto& w : najlepszy->plik.zakres(przedrostek)) {
                if (zakresDaty && !wZakresieDaty(std::string_view(w.klucz).substr(odDaty, 8), *zakresDaty)) continue;
                kandydaci_.push_back(w.rekord);
                kluczeKandydatow_ += w.klucz;
            }
            if (zakresDaty && najwiecej == 0) wKolejnosciRekordow(static_cast<std::size_t>(najlepszy->klucz.dlugosc()));
            indeks_ = najlepszy;
            // Every record the index gives is read and checked against its entry's key and
            // the whole condition, so an index entry that lost step with its record never
            // becomes a wrong row, nor hides one.
            sprawdzac_ = true;
            return;
        }
        // No index fits: the table is read in blocks, each record checked at once.
        skanuj(z.porzadek.empty() ? limit_ : SIZE_MAX);
    }

    // Whether an entry's date bytes lie within the bounds. Bytes that are no date as the
    // table gives it (a blank or damaged date) always stay: the condition decides on them.
    static bool wZakresieDaty(std::string_view d, const std::pair<std::string, std::string>& zakres)
    {
        if (d.size() != 8 || Data::stod(std::string(d)).dtos() != d) return true;
        return d >= zakres.first && d <= zakres.second;
    }

    // The candidates (with their keys) put in record order.
    void wKolejnosciRekordow(std::size_t dl)
    {
        std::vector<std::size_t> kolejnosc(kandydaci_.size());
        for (std::size_t i = 0; i < kolejnosc.size(); ++i)
            kolejnosc[i] = i;
        std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                         [&](std::size_t a, std::size_t b) { return kandydaci_[a] < kandydaci_[b]; });
        std::vector<std::uint32_t> kandydaci;
        std::string klucze;
        kandydaci.reserve(kandydaci_.size());
        klucze.reserve(kluczeKandydatow_.size());
        for (std::size_t i : kolejnosc) {
            kandydaci.push_back(kandydaci_[i]);
            klucze.append(kluczeKandydatow_, i * dl, dl);
        }
        kandydaci_ = std::move(kandydaci);
        kluczeKandydatow_ = std::move(klucze);
    }

    // The rows of the query on a server table, in its order, by one SELECT the server runs
    // (with the index of the tag whose leading fields the condition fixes, as for a file).
    void zSerwera(SilnikTabeliSql& s)
    {
        const Zapytanie& z = *z_;
        ZakresZapytaniaSql zakres;
        zakres.wiersze = s.warunekWierszy(zakres.parametry);
        std::vector<const Warunek*> stale;
        if (z.warunek) stalePola(*z.warunek, stale);
        std::size_t najwiecej = 0;
        for (const IndeksTabeli& tag : tagiTabeli(s.opis().nazwa)) {
            const KluczIndeksu klucz(tag.klucz, s.wzor());
            if (klucz.skladniki().empty()) continue;
            std::string p;
            std::size_t n = 0;
            for (const auto& sk : klucz.skladniki()) {
                const PoleTabeli& pole = tabela_.pola()[static_cast<std::size_t>(sk.pole)];
                const Warunek* w = nullptr;
                for (const Warunek* c : stale)
                    if (takaSamaNazwa(c->lewy.kolumna.nazwa, pole.nazwa)) w = c;
                if (!w || (z.znakiZnaczace && pole.typ == 'C')) break;
                const Wartosc v = xql::wTypiePola(warunki_.stala(w->prawy), pole.typ);
                p += klucz.skladnikZWartosci(n, v);
                ++n;
            }
            // Without ORDER BY the rows come in the first tag's order unless another fits better.
            if (n > najwiecej || zakres.sortowanieTagu.empty()) {
                if (n > najwiecej) najwiecej = n;
                zakres.sortowanieTagu = kolumnaSortowaniaSql(tag.tag);
                zakres.przedrostekTagu.reset();
                if (n > 0) zakres.przedrostekTagu = tabela_.kodowanie().doUtf8(p);
            }
        }
        if (najwiecej == 0) {
            // No tag fits: the rows come in row order, as a file read in record order gives them.
            zakres.sortowanieTagu.clear();
            zakres.przedrostekTagu.reset();
        }
        auto& polaczenie = PolaczenieSql::biezace();
        const auto wykonaj = [&](ZakresZapytaniaSql zz) {
            const ZapytanieSerwera t = przetlumaczZapytanieTabeli(z, Argumenty(wartosci_), s.opis(), std::move(zz));
            return t.planStaly ? polaczenie.wykonajZPlanemStalym(t.tekst, t.parametry)
                               : polaczenie.wykonaj(t.tekst, t.parametry);
        };
        const auto przyjmij = [&](const WynikSql& w) {
            for (int r = 0; r < w.wiersze(); ++r)
                if (const std::uint32_t n = s.numerWiersza(std::stoll(w.tekst(r, 0)))) {
                    kandydaci_.push_back(n);
                    // A row that came whole (a look-up) is kept as the record the area reads.
                    if (w.kolumny() == static_cast<int>(s.opis().pola.size()) + 1)
                        s.zapamietaj(std::stoll(w.tekst(r, 0)), w, r, 1);
                }
        };
        sprawdzac_ = false;
        // A look-up along a tag (every matching row, the area on the first: the form the program
        // uses) asks first for a few rows whole, along the tag's index with the one plan: one
        // round trip when they are all. Only a longer answer asks again for every row's number.
        if (rekordy_ && z.rodzaj == Rodzaj::Wiersze && !z.liczbaWierszy && z.porzadek.empty() &&
            zakres.przedrostekTagu) {
            ZakresZapytaniaSql pierwsze = zakres;
            pierwsze.calychWierszy = kWierszeWyszukania + 1;
            const WynikSql w = wykonaj(std::move(pierwsze));
            if (static_cast<std::size_t>(w.wiersze()) <= kWierszeWyszukania) return przyjmij(w);
        }
        przyjmij(wykonaj(std::move(zakres)));
    }

    void sortuj()
    {
        const Zapytanie& z = *z_;
        std::vector<int> pozycje;
        for (const auto& s : z.porzadek)
            pozycje.push_back(tabela_.pozycjaPola(s.kolumna.nazwa));
        std::vector<std::pair<std::vector<Wartosc>, std::uint32_t>> klucze;
        for (std::size_t i = 0; i < kandydaci_.size(); ++i) {
            const std::uint32_t n = kandydaci_[i];
            if (!sprawdzac_) {
                tabela_.czytajRekord(n, rekord_.data());
            } else if (!czytajKandydata(i)) {
                // The index lost step with the table: every row is read from the table.
                skanuj(SIZE_MAX);
                klucze.clear();
                i = static_cast<std::size_t>(-1);
                continue;
            } else if (!pasuje(rekord_.data(), n)) {
                continue;
            }
            std::vector<Wartosc> k;
            for (int p : pozycje)
                k.push_back(warunki_.kolumna(rekord_.data(), p, n));
            klucze.emplace_back(std::move(k), n);
        }
        std::stable_sort(klucze.begin(), klucze.end(), [&](const auto& a, const auto& b) {
            for (std::size_t i = 0; i < pozycje.size(); ++i) {
                const int r = porownajWartosci(a.first[i], b.first[i], false);
                if (r != 0) return z.porzadek[i].malejaco ? r > 0 : r < 0;
            }
            return false;
        });
        kandydaci_.clear();
        for (const auto& k : klucze)
            kandydaci_.push_back(k.second);
        sprawdzac_ = false;
    }

    std::shared_ptr<const Zapytanie> z_;
    std::vector<Wartosc> wartosci_; // the values live as long as the walk
    SilnikTabeli& tabela_;
    Warunki warunki_;
    std::vector<char> rekord_;
    std::size_t limit_;
    std::vector<std::uint32_t> kandydaci_;
    bool sprawdzac_ = false;
    ZestawIndeksow::Tag* indeks_ = nullptr; // the tag the candidates came from
    ZestawIndeksow* indeksy_;
    bool rekordy_;
    // The rows a server look-up asks for whole at first: as many as a read of rows ahead brings.
    static constexpr std::size_t kWierszeWyszukania = 64;
    std::string kluczeKandydatow_; // the candidates' entry keys, one after another
    std::string klucz_;
    std::uint32_t przeczytany_ = 0;
    std::size_t pozycja_ = 0;
    std::size_t zwrocone_ = 0;
};

// ---- where a query's table lies --------------------------------------------------------------

// The file a query reads: a per-year table of the year its condition names. Found once per
// table, year and data folders; only files that exist are remembered.
fs::path plikZapytania(const Zapytanie& z, Argumenty wartosci)
{
    thread_local std::unordered_map<std::string, fs::path> pamiec;
    const int rok = rokZapytania(z, wartosci);
    std::string klucz = z.tabela;
    klucz += '|';
    klucz += std::to_string(rok);
    klucz += '|';
    klucz += ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst();
    klucz += '|';
    klucz += ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (auto it = pamiec.find(klucz); it != pamiec.end()) return it->second;
    fs::path p = rok ? sciezkaTabeli(z.tabela, rok) : sciezkaTabeli(z.tabela);
    std::error_code e;
    if (fs::is_regular_file(p, e)) {
        if (pamiec.size() > 1000) pamiec.clear();
        pamiec.emplace(std::move(klucz), p);
    }
    return p;
}

// Tables this thread has open, by the path a query found them at: a query on an open table
// shares it instead of opening its file again.
thread_local std::unordered_map<std::string, std::weak_ptr<SilnikTabeli>> tTabele;

std::shared_ptr<SilnikTabeli> otwartaTabela(const fs::path& plik)
{
    const auto it = tTabele.find(plik.string());
    if (it == tTabele.end()) return nullptr;
    auto t = it->second.lock();
    if (!t || t->wylaczny()) {
        tTabele.erase(it);
        return nullptr;
    }
    return t;
}

bool istnieje(const fs::path& p)
{
    std::error_code e;
    // A table kept on the server lives there whether or not its year has a file.
    return fs::is_regular_file(p, e) || leniwaTabela(p) != nullptr || plikNaSerwerze(p);
}

// Opens the query's table in a new work area (selected); 0 when the file does not exist.
int otworzObszar(const fs::path& plik)
{
    auto& pula = PulaZbiorow::biezaca();
    if (auto t = otwartaTabela(plik)) return pula.otworz(std::move(t));
    // Opened at once (its look at the file finds it); only a failed open asks whether there is a
    // table at all.
    int n = 0;
    try {
        n = pula.otworz(plik);
    } catch (const BladWykonania&) {
        if (!istnieje(plik)) return 0;
        throw;
    }
    if (tTabele.size() > 1000) tTabele.clear();
    tTabele[plik.string()] = pula.obszar(n)->tabelaWspolna();
    return n;
}

// Rows of a query without a work area left open (XQLEXISTS, counts).
std::vector<std::uint32_t> wierszeBezObszaru(const std::shared_ptr<const Zapytanie>& z, Argumenty wartosci,
                                             std::size_t limit)
{
    const fs::path plik = plikZapytania(*z, wartosci);
    const auto zbierz = [&](SilnikTabeli& t, ZestawIndeksow* indeksy) {
        Wykonanie w(z, t, indeksy, wartosci, false);
        std::vector<std::uint32_t> wynik;
        for (std::uint32_t n = w.nastepny(); n != 0 && wynik.size() < limit; n = w.nastepny())
            wynik.push_back(n);
        return wynik;
    };
    if (auto t = otwartaTabela(plik)) {
        auto indeksy = t->plikDbf() ? ZestawIndeksow::dla(*t->plikDbf()) : nullptr;
        return zbierz(*t, indeksy.get());
    }
    auto& pula = PulaZbiorow::biezaca();
    ZachowanieObszaru zachowanie;
    const int n = otworzObszar(plik);
    if (n == 0) return {};
    struct Zamkniecie {
        PulaZbiorow& p;
        int n;
        ~Zamkniecie() { p.zamknij(n); }
    } zamkniecie{pula, n};
    ObszarRoboczy& o = *pula.obszar(n);
    auto indeksy = indeksyObszaru(o);
    return zbierz(o.tabela(), indeksy.get());
}

// ---- open queries --------------------------------------------------------------------------

struct OtwarteZapytanie {
    int obszar = 0;
    int poprzedni = 0; // selected when the query ran
    std::unique_ptr<Wykonanie> wykonanie;
    std::uint32_t pierwszy = 0; // the row XQL stood on, given again by the first XQLNEXT
    bool przedPierwszym = true;
    // A server table's rows are read ahead by pages of the candidates, growing as the walk goes on.
    std::size_t naprzod = 0;
    std::size_t strona = 64;
};

struct StanZapytan {
    std::vector<OtwarteZapytanie> otwarte;
    bool ostatnieFalszywe = false;
};

thread_local StanZapytan tZapytania;

// The open query of the selected area, else the latest; nullptr when none is open.
OtwarteZapytanie* biezaceZapytanie()
{
    auto& o = tZapytania.otwarte;
    // Queries whose area was closed some other way are gone.
    std::erase_if(o, [](const OtwarteZapytanie& q) { return PulaZbiorow::biezaca().obszar(q.obszar) == nullptr; });
    if (o.empty()) return nullptr;
    const int wybrany = PulaZbiorow::biezaca().wybranyNumer();
    for (auto it = o.rbegin(); it != o.rend(); ++it)
        if (it->obszar == wybrany) return &*it;
    return &o.back();
}

} // namespace

namespace {

// The rows of a native SELECT as a table of their own: a file in a temporary folder, removed
// at once (the open table keeps it until its area closes). Columns take the server's types.
fs::path tabelaWyniku(const WynikSql& w)
{
    std::vector<PoleTabeli> pola;
    std::set<std::string> nazwy;
    for (int k = 0; k < w.kolumny(); ++k) {
        std::string nazwa = wielkieLitery(w.nazwaKolumny(k)).substr(0, 10);
        for (int d = 2; nazwy.count(nazwa); ++d)
            nazwa = nazwa.substr(0, 10 - std::to_string(d).size()) + std::to_string(d);
        nazwy.insert(nazwa);
        std::size_t szer = 1, ulamek = 0;
        for (int r = 0; r < w.wiersze(); ++r) {
            if (w.pusta(r, k)) continue;
            const std::string t = w.tekst(r, k);
            // Characters, not UTF-8 bytes: a field's width counts letters.
            szer = std::max(szer, static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char c) {
                                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                            })));
            if (const auto kropka = t.find('.'); kropka != std::string::npos)
                ulamek = std::max(ulamek, t.size() - kropka - 1);
        }
        PoleTabeli p{nazwa, 'C', static_cast<int>(std::min<std::size_t>(szer, 254)), 0};
        switch (w.typKolumny(k)) {
        case 20:
        case 21:
        case 23:
        case 700:
        case 701:
        case 1700:
            p.typ = 'N';
            p.dziesietne = static_cast<int>(std::min<std::size_t>(ulamek, 15));
            p.dlugosc = std::clamp(static_cast<int>(szer) + 1, p.dziesietne + 2, 20);
            break;
        case 1082:
            p.typ = 'D';
            p.dlugosc = 8;
            break;
        case 16:
            p.typ = 'L';
            p.dlugosc = 1;
            break;
        case 25: // text: a memo, given whole (never padded to the longest nor cut)
            p.typ = 'M';
            p.dlugosc = 10;
            break;
        default:
            if (szer > 254) p.typ = 'M', p.dlugosc = 10;
        }
        pola.push_back(p);
    }
    if (pola.empty()) pola.push_back({"WYNIK", 'C', 1, 0});
    std::string wzor = (fs::temp_directory_path() / "jx-wynik-XXXXXX").string();
    if (!::mkdtemp(wzor.data())) throw BladWykonania("Nie można utworzyć tabeli wyniku zapytania.");
    const fs::path plik = fs::path(wzor) / "WYNIK.DBF";
    TabelaDbf::utworz(plik, pola);
    auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
    for (int r = 0; r < w.wiersze(); ++r) {
        std::vector<char> rekord = t->pustyRekord();
        for (int k = 0; k < w.kolumny(); ++k) {
            ustawPoleZTekstuSql(*t, rekord.data(), k, w, r, k);
        }
        t->dopiszRekord(rekord.data(), &rekord);
    }
    return plik;
}

// The table a native text reads (the word after its first FROM), for the area's alias.
std::string aliasNatywny(const std::string& tekst)
{
    const std::string d = wielkieLitery(tekst);
    const auto f = d.find(" FROM ");
    if (f == std::string::npos) return "WYNIK";
    std::size_t i = f + 6;
    while (i < d.size() && d[i] == ' ')
        ++i;
    std::size_t j = i;
    while (j < d.size() && (std::isalnum(static_cast<unsigned char>(d[j])) || d[j] == '_'))
        ++j;
    return j > i ? d.substr(i, j - i) : "WYNIK";
}

// The connection for a text that only the server answers; without SQL settings the text is
// refused as on the table files.
PolaczenieSql& polaczenieDla(const Zapytanie& z)
{
    auto& polaczenie = PolaczenieSql::biezace();
    if (!polaczenie.polaczone()) {
        const UstawieniaSql u = ustawieniaSqlZOpcji();
        if (!u.kompletne()) sprawdzDlaPlikow(z);
        if (const std::string blad = polaczenie.polacz(u); !blad.empty()) throw BladWykonania(blad);
    }
    return polaczenie;
}

// The area just opened as the open query, selected and standing on its first row.
bool otwartyWynik(int n, int poprzedni)
{
    auto& pula = PulaZbiorow::biezaca();
    auto wykonanie =
        std::make_unique<Wykonanie>(przeczytaj("SELECT * FROM WYNIK"), pula.obszar(n)->tabela(), nullptr, Argumenty{});
    const std::uint32_t pierwszy = wykonanie->nastepny();
    pula.obszar(n)->idzDo(pierwszy);
    tZapytania.otwarte.push_back(OtwarteZapytanie{n, poprzedni, std::move(wykonanie), pierwszy, true});
    tZapytania.ostatnieFalszywe = false;
    pula.wybierz(n);
    return true;
}

// The rows the server gave as the query's work area: a table of their own.
bool otworzWynik(const WynikSql& w, const std::string& alias)
{
    if (w.wiersze() == 0) return false;
    const fs::path plik = tabelaWyniku(w);
    auto& pula = PulaZbiorow::biezaca();
    const int poprzedni = pula.wybranyNumer();
    int n = 0;
    try {
        n = pula.otworz(plik, TrybOtwarcia::Wspolny, alias);
    } catch (...) {
        std::error_code e;
        fs::remove_all(plik.parent_path(), e);
        throw;
    }
    // The file goes now; its table is closed, never kept, when the area closes.
    if (TabelaDbf* t = pula.obszar(n)->tabela().plikDbf()) t->zamknijPoUzyciu();
    std::error_code e;
    fs::remove_all(plik.parent_path(), e);
    return otwartyWynik(n, poprzedni);
}

// The whole rows of one table kept on the server ("SELECT * FROM T ..."): the query's area is
// that table's, so its rows are locked, written, appended and deleted on the server.
bool otworzWierszeTabeli(const WynikSql& w, const std::string& tabela, int kolumnaRecno)
{
    if (w.wiersze() == 0) return false;
    std::vector<std::int64_t> recno;
    for (int r = 0; r < w.wiersze(); ++r)
        recno.push_back(std::stoll(w.tekst(r, kolumnaRecno)));
    auto silnik = SilnikTabeliSql::wybraneWiersze(*Katalog::tabela(tabela), recno);
    auto& pula = PulaZbiorow::biezaca();
    const int poprzedni = pula.wybranyNumer();
    return otwartyWynik(pula.otworz(std::move(silnik), tabela), poprzedni);
}

// The translated native text run with its values bound.
WynikSql wykonajNatywne(const Zapytanie& z, const PrzetlumaczoneSql& t, Argumenty wartosci)
{
    auto& polaczenie = polaczenieDla(z);
    if (t.porzadekPolski) utworzFunkcjeSql();
    std::vector<ParametrSql> parametry;
    for (int n : t.wartosci) {
        if (n < 1 || static_cast<std::size_t>(n) > wartosci.size())
            throw BladWykonania("Zapytanie \"" + cytat(z.tekst) + "\" odwołuje się do brakującej wartości {" +
                                std::to_string(n) + "}.");
        const Wartosc& v = wartosci[static_cast<std::size_t>(n - 1)];
        if (v.jestNil())
            parametry.emplace_back(std::nullopt);
        else if (v.jestData())
            parametry.emplace_back(v.data().pusta() ? std::nullopt : ParametrSql(v.data().dtos()));
        else if (v.jestLogiczna())
            parametry.emplace_back(v.logiczna() ? "t" : "f");
        else if (v.jestLiczba())
            parametry.emplace_back(STRTRIM(v.liczba()));
        else // the server keeps texts without trailing blanks, as the table files compare them
            parametry.emplace_back(RTRIM(v.jakoTekst()));
    }
    return polaczenie.wykonaj(t.tekst, parametry);
}

// A "#" text as the server runs it: translated, and seeing the data root's company's rows only.
PrzetlumaczoneSql natywneFirmy(const Zapytanie& z)
{
    PrzetlumaczoneSql t = przetlumaczSql(z.natywne);
    // Every catalogue table: one this data root keeps in files may be another's on the server.
    ograniczDoFirmy(t, idFirmySql(), [](const std::string& nazwa) { return Katalog::tabela(nazwa) != nullptr; });
    return t;
}

// "#": the text translated and run on the SQL server; a SELECT's rows become the query's area.
bool xqlNatywne(const Zapytanie& z, Argumenty wartosci)
{
    const PrzetlumaczoneSql t = natywneFirmy(z);
    const WynikSql w = wykonajNatywne(z, t, wartosci);
    if (!t.zapytanie) return w.zmienione() > 0;
    const std::string tabela = aliasNatywny(z.natywne);
    int recno = -1;
    for (int k = 0; k < w.kolumny(); ++k)
        if (w.nazwaKolumny(k) == "jx_recno") recno = k;
    if (recno >= 0 && wielkieLitery(z.natywne).find(" JOIN ") == std::string::npos && tabelaNaSerwerze(tabela))
        return otworzWierszeTabeli(w, tabela, recno);
    return otworzWynik(w, tabela);
}

// A text joining tables: answered by the server when every table of it is kept there.
bool zlaczenieNaSerwerze(const Zapytanie& z)
{
    if (z.zlaczenia.empty() || !tabelaNaSerwerze(z.tabela)) return false;
    return std::all_of(z.zlaczenia.begin(), z.zlaczenia.end(),
                       [](const Zlaczenie& j) { return tabelaNaSerwerze(j.tabela); });
}

const OpisTabeli* opisTabeliNaSerwerze(const std::string& nazwa)
{
    return tabelaNaSerwerze(nazwa) ? Katalog::tabela(nazwa) : nullptr;
}

WynikSql wykonajZlaczenie(const Zapytanie& z, Argumenty wartosci, bool liczba)
{
    auto& polaczenie = polaczenieDla(z);
    Zapytanie kopia = z;
    if (liczba) kopia.rodzaj = Rodzaj::Licznik;
    const ZapytanieSerwera t = przetlumaczZlaczenie(kopia, wartosci, idFirmySql(), opisTabeliNaSerwerze);
    return polaczenie.wykonaj(t.tekst, t.parametry);
}

double liczbaZlaczenia(const Zapytanie& z, Argumenty wartosci)
{
    const WynikSql w = wykonajZlaczenie(z, wartosci, true);
    return w.wiersze() > 0 ? std::stod(w.tekst(0, 0)) : 0.0;
}

} // namespace

bool XQL(std::string_view tekst, Argumenty wartosci)
{
    const auto z = przeczytaj(tekst);
    if (z->rodzaj == Rodzaj::Natywne) {
        tZapytania.ostatnieFalszywe = true;
        return xqlNatywne(*z, wartosci);
    }
    if (zlaczenieNaSerwerze(*z)) {
        tZapytania.ostatnieFalszywe = true;
        if (z->rodzaj == Rodzaj::Licznik) return liczbaZlaczenia(*z, wartosci) > 0;
        return otworzWynik(wykonajZlaczenie(*z, wartosci, false), z->tabela);
    }
    sprawdzDlaPlikow(*z);
    tZapytania.ostatnieFalszywe = true;                                      // until rows are open
    if (z->rodzaj == Rodzaj::Licznik) return XQLLICZBA(tekst, wartosci) > 0; // a count opens nothing to close

    auto& pula = PulaZbiorow::biezaca();
    const int poprzedni = pula.wybranyNumer();
    const int n = otworzObszar(plikZapytania(*z, wartosci));
    if (n == 0) {
        pula.wybierz(poprzedni);
        return false;
    }
    std::unique_ptr<Wykonanie> w;
    std::uint32_t pierwszy = 0;
    try {
        ObszarRoboczy& o = *pula.obszar(n);
        auto indeksy = indeksyObszaru(o);
        w = std::make_unique<Wykonanie>(z, o.tabela(), indeksy.get(), wartosci);
        pierwszy = w->nastepny();
    } catch (...) {
        pula.zamknij(n);
        pula.wybierz(poprzedni);
        throw;
    }
    if (pierwszy == 0) {
        pula.zamknij(n);
        pula.wybierz(poprzedni);
        return false;
    }
    if (const char* r = w->rekord(pierwszy))
        pula.obszar(n)->idzDo(pierwszy, r); // read once, when the query checked it
    else
        pula.obszar(n)->idzDo(pierwszy);
    tZapytania.otwarte.push_back(OtwarteZapytanie{n, poprzedni, std::move(w), pierwszy, true});
    tZapytania.ostatnieFalszywe = false;
    pula.wybierz(n);
    return true;
}

bool XQLNEXT()
{
    OtwarteZapytanie* q = biezaceZapytanie();
    if (!q) return false;
    auto& pula = PulaZbiorow::biezaca();
    ObszarRoboczy& o = *pula.obszar(q->obszar);
    pula.wybierz(q->obszar);
    std::uint32_t n = 0;
    if (q->przedPierwszym) {
        q->przedPierwszym = false;
        n = q->pierwszy;
    } else {
        n = q->wykonanie->nastepny();
    }
    // Rows deleted since the query found them are passed over.
    for (; n != 0; n = q->wykonanie->nastepny()) {
        if (q->wykonanie->pozycja() > q->naprzod && dynamic_cast<SilnikTabeliSql*>(&o.tabela())) {
            const std::vector<std::uint32_t> strona = q->wykonanie->nastepneKandydaty(q->strona);
            o.tabela().przeczytajNaprzod(strona);
            q->naprzod = q->wykonanie->pozycja() - 1 + strona.size();
            q->strona = std::min<std::size_t>(q->strona * 4, 4096);
        }
        // A row the walk has just read and checked is not read again (the first row, given
        // again after XQL, is read afresh: its caller may have waited since).
        if (const char* r = n != q->pierwszy ? q->wykonanie->rekord(n) : nullptr)
            o.idzDo(n, r);
        else
            o.idzDo(n);
        if (!o.eof() && !o.usuniety()) return true;
    }
    o.idzDo(0);
    return false;
}

void XQLCLOSE()
{
    auto& pula = PulaZbiorow::biezaca();
    const int wybrany = pula.wybranyNumer();
    OtwarteZapytanie* q = biezaceZapytanie();
    if (!q) return;
    // After a false XQL the close is for nothing; an outer query stays open.
    if (q->obszar != wybrany && tZapytania.ostatnieFalszywe) return;
    const int obszar = q->obszar;
    const int poprzedni = q->poprzedni;
    std::erase_if(tZapytania.otwarte, [&](const OtwarteZapytanie& x) { return x.obszar == obszar; });
    tZapytania.ostatnieFalszywe = false;
    pula.zamknij(obszar);
    pula.wybierz(poprzedni);
}

bool XQLEXISTS(std::string_view tekst, Argumenty wartosci)
{
    const auto z = przeczytaj(tekst);
    if (z->rodzaj == Rodzaj::Natywne) {
        const PrzetlumaczoneSql t = natywneFirmy(*z);
        const WynikSql w = wykonajNatywne(*z, t, wartosci);
        return t.zapytanie ? w.wiersze() > 0 : w.zmienione() > 0;
    }
    if (zlaczenieNaSerwerze(*z)) return liczbaZlaczenia(*z, wartosci) > 0;
    sprawdzDlaPlikow(*z);
    return !wierszeBezObszaru(z, wartosci, 1).empty();
}

double XQLLICZBA(std::string_view tekst, Argumenty wartosci)
{
    const auto z = przeczytaj(tekst);
    if (z->rodzaj == Rodzaj::Natywne) {
        // As XQLEXISTS runs it: the rows of a SELECT, the rows another statement changed.
        const PrzetlumaczoneSql t = natywneFirmy(*z);
        const WynikSql w = wykonajNatywne(*z, t, wartosci);
        return static_cast<double>(t.zapytanie ? w.wiersze() : w.zmienione());
    }
    if (zlaczenieNaSerwerze(*z)) return liczbaZlaczenia(*z, wartosci);
    sprawdzDlaPlikow(*z);
    return static_cast<double>(wierszeBezObszaru(z, wartosci, SIZE_MAX).size());
}

double XQLRECNO()
{
    ObszarRoboczy* o = PulaZbiorow::biezaca().wybrany();
    return o && !o->eof() ? static_cast<double>(o->numerRekordu()) : 0.0;
}

bool XQLDBGOTO(double numer)
{
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(numer >= 1 && numer <= 4294967295.0 ? static_cast<std::uint32_t>(numer) : 0);
    return !o.eof();
}

bool XQLDELETERECORD(const std::string&)
{
    auto& pula = PulaZbiorow::biezaca();
    OtwarteZapytanie* q = biezaceZapytanie();
    const int obszar = q ? q->obszar : pula.wybranyNumer();
    ZachowanieObszaru zachowanie;
    pula.wybierz(obszar);
    return USUNREKORD();
}

bool XQLISKNOWN(std::string_view tekst)
{
    try {
        const auto z = przeczytaj(tekst);
        // A native text is known when an SQL server is configured and it can be translated.
        if (z->rodzaj == Rodzaj::Natywne) {
            if (!ustawieniaSqlZOpcji().kompletne()) return false;
            przetlumaczSql(z->natywne);
            return true;
        }
        // A join is known when the server keeps each of its tables and can be asked it.
        if (zlaczenieNaSerwerze(*z)) {
            std::vector<Wartosc> wartosci(static_cast<std::size_t>(z->najwyzszaWartosc));
            przetlumaczZlaczenie(*z, wartosci, 0, opisTabeliNaSerwerze);
            return true;
        }
        return z->zlaczenia.empty();
    } catch (const BladWykonania&) {
        return false;
    }
}

namespace {

// A pass over the one table of a query, in a work area of its own: naPliku is given the area
// (selected) with the query; a table kept on the server, and any other text, go to jakXql. The
// selection is as it was afterwards.
void przejscieZapytania(std::string_view tekst, Argumenty wartosci, const std::function<void()>& jakXql,
                        const std::function<void(ObszarRoboczy&, std::shared_ptr<const Zapytanie>)>& naPliku)
{
    auto& pula = PulaZbiorow::biezaca();
    const int poprzedni = pula.wybranyNumer();
    const auto z = przeczytaj(tekst);
    if (z->rodzaj != Rodzaj::Wiersze || !z->porzadek.empty() || zlaczenieNaSerwerze(*z)) return jakXql();
    sprawdzDlaPlikow(*z);
    const int n = otworzObszar(plikZapytania(*z, wartosci));
    if (n == 0) {
        pula.wybierz(poprzedni);
        return;
    }
    bool naSerwerze = false;
    {
        struct Zamkniecie {
            PulaZbiorow& p;
            int n, poprzedni;
            ~Zamkniecie()
            {
                p.zamknij(n);
                p.wybierz(poprzedni);
            }
        } zamkniecie{pula, n, poprzedni};
        ObszarRoboczy& o = *pula.obszar(n);
        if (auto* s = dynamic_cast<SilnikTabeliSql*>(&o.tabela()); s && !s->wybrane()) {
            naSerwerze = true;
        } else {
            pula.wybierz(n);
            naPliku(o, z);
        }
    }
    // A table kept on the server answers its query there.
    if (naSerwerze) jakXql();
}

// The rows as XQL gives them, each handed to f.
void wierszeJakXql(std::string_view tekst, Argumenty wartosci, const std::function<void(ObszarRoboczy&)>& f)
{
    if (!XQL(tekst, wartosci)) return;
    struct Zamkniecie {
        ~Zamkniecie() { XQLCLOSE(); }
    } zamkniecie;
    while (XQLNEXT())
        f(biezacyObszar());
}

} // namespace

void przejdzZapytanie(std::string_view tekst, Argumenty wartosci, const std::vector<std::string>& pola,
                      const std::function<bool(const SilnikTabeli&, const char*)>& wstepny,
                      const std::function<void(ObszarRoboczy&)>& f)
{
    przejscieZapytania(
        tekst, wartosci,
        [&] {
            // Each row shown to wstepny too.
            wierszeJakXql(tekst, wartosci, [&](ObszarRoboczy& o) {
                if (wstepny(o.tabela(), o.rekord().data())) f(o);
            });
        },
        [&](ObszarRoboczy& o, std::shared_ptr<const Zapytanie> z) {
            Wykonanie(Wykonanie::Przejscie{}, std::move(z), o.tabela(), wartosci).przejdz(o, pola, wstepny, f);
        });
}

void przejdzRekordyZapytania(std::string_view tekst, Argumenty wartosci,
                             const std::function<std::vector<std::uint32_t>(SilnikTabeli&)>& ktore,
                             const std::function<void(ObszarRoboczy&)>& f)
{
    przejscieZapytania(
        tekst, wartosci, [&] { wierszeJakXql(tekst, wartosci, f); },
        [&](ObszarRoboczy& o, std::shared_ptr<const Zapytanie> z) {
            const std::vector<std::uint32_t> numery = ktore(o.tabela());
            Wykonanie(Wykonanie::Przejscie{}, std::move(z), o.tabela(), wartosci).przejdzRekordy(o, numery, f);
        });
}

std::vector<std::uint32_t> wierszeZapytania(std::string_view tekst, ObszarRoboczy& obszar, Argumenty wartosci)
{
    const auto z = przeczytaj(tekst);
    sprawdzDlaPlikow(*z);
    auto indeksy = indeksyObszaru(obszar);
    return Wykonanie(z, obszar.tabela(), indeksy.get(), wartosci).reszta();
}

void XQLENGINE()
{
    tZapytania = StanZapytan{};
}

void XDLENGINE()
{
    Katalog::tabele();
}

} // namespace jx
