#include "EdycjaStawekRyczaltu.h"

#include "PrzenoszenieKont.h"

#include "vat/StawkiVAT.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "ParserXql.h"
#include "PoleLiczby.h"
#include "PoleObrotowe.h"
#include "PoleZlotowki.h"
#include "ProstaPrzegladarka.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/BiezacyWiersz.h"

#include <QEventLoop>
#include <QPointer>

#include <algorithm>

namespace jx {

namespace {

std::string nazwa(const std::string& rodzaj, int k)
{
    return rodzaj + std::to_string(k);
}

EdycjaStawekRyczaltu::Stawki stawkiWiersza(const ZbiorRekordow& w)
{
    EdycjaStawekRyczaltu::Stawki s{};
    // A rate stored damaged is no rate: no account is taken to stand on it, so none moves from it.
    for (int k = 1; k <= 9; ++k)
        if (const Wartosc v = w.pole(nazwa("STAWKAR", k)); !v.jestUszkodzona()) s[k - 1] = v.jakoLiczba();
    return s;
}

// How the list and the messages show a damaged stored value: its bytes, as the browsers do.
std::string tekstUszkodzonej(const Wartosc& w)
{
    return "uszkodzona wartość „" + tekstKomorki(w).toStdString() + "”";
}

} // namespace

// ---- the logic ----

std::string EdycjaStawekRyczaltu::kolumnySumy(const std::vector<Kolumna>& typ, std::size_t p)
{
    if (p < 1 || p > typ.size()) return "()";
    int n = static_cast<int>(typ[p - 1].wartosc);
    std::size_t od = 0;
    for (std::size_t j = p - 1; j >= 1 && n > 0; --j) {
        if (typ[j - 1].rodzaj != "STAWKAR") continue;
        if (--n == 0) od = j;
    }
    // Fewer rate columns before it than its value: no column is listed.
    std::string tekst = "(";
    if (od > 0) {
        bool pierwsza = true;
        for (std::size_t j = od; j < p; ++j) {
            if (typ[j - 1].rodzaj != "STAWKAR") continue;
            if (!pierwsza) tekst += "+";
            tekst += std::to_string(j + 4);
            pierwsza = false;
        }
    }
    return tekst + ")";
}

Tablica EdycjaStawekRyczaltu::wierszeListy(const std::vector<Kolumna>& typ)
{
    Tablica wiersze;
    for (std::size_t p = 1; p <= typ.size(); ++p) {
        const Kolumna& k = typ[p - 1];
        const Wartosc kolumna(static_cast<double>(p + 4));
        if (k.uszkodzona.jestUszkodzona())
            wiersze.push_back(Wartosc{kolumna,
                                      Wartosc(k.rodzaj == "STAWKAR" ? "Stawka ryczałtu " + std::to_string(k.cyfra)
                                                                    : std::string("Ogółem przychody")),
                                      Wartosc(tekstUszkodzonej(k.uszkodzona))});
        else if (k.rodzaj == "STAWKAR")
            wiersze.push_back(
                Wartosc{kolumna, Wartosc("Stawka ryczałtu " + std::to_string(k.cyfra)),
                        Wartosc(podstawy::StawkiVAT::zPrzecinkiem(STRTRIM(k.wartosc, std::nullopt, 1)) + "%")});
        else
            wiersze.push_back(Wartosc{kolumna, Wartosc("Ogółem przychody"), Wartosc(kolumnySumy(typ, p))});
    }
    return wiersze;
}

std::vector<std::pair<std::string, double>> EdycjaStawekRyczaltu::pelnaTabela(const std::vector<Kolumna>& typ)
{
    std::vector<std::pair<std::string, double>> pary;
    for (const char* rodzaj : {"STAWKAR", "SUMAR"})
        for (int k = 1; k <= 9; ++k)
            pary.emplace_back(nazwa(rodzaj, k), 0.0);
    // A digit outside 1..9 names no column and is dropped; a later entry wins.
    for (const Kolumna& k : typ)
        for (auto& [n, v] : pary)
            if (n == nazwa(k.rodzaj, k.cyfra)) {
                v = k.wartosc;
                break;
            }
    return pary;
}

std::vector<EdycjaStawekRyczaltu::Kolumna> EdycjaStawekRyczaltu::zWiersza(const ZbiorRekordow& w)
{
    std::vector<Kolumna> typ;
    // A value stored damaged keeps its place in the layout, shown as its bytes, until the user
    // types one over it.
    for (int k = 1; k <= 9; ++k)
        for (const char* rodzaj : {"STAWKAR", "SUMAR"}) {
            const Wartosc v = w.pole(nazwa(rodzaj, k));
            if (v.jestUszkodzona())
                typ.push_back({rodzaj, k, 0, v});
            else if (const double s = v.jakoLiczba(); s != 0)
                typ.push_back({rodzaj, k, s});
        }
    return typ;
}

std::optional<std::vector<EdycjaStawekRyczaltu::Kolumna>> EdycjaStawekRyczaltu::domyslne(int rok)
{
    // The year's own built-in row, else the nearest earlier one: the rates stay until the
    // act changes them, as the tax scale's defaults do.
    const Wartosc wiersze = XDLDATA("ROK");
    const Wartosc* wybrany = nullptr;
    int najblizszy = 0;
    for (const Wartosc& w : *wiersze.tablica())
        for (const Wartosc& para : *w.tablica())
            if (para.tablica()->at(0).jakoTekst() == "ROK_KS") {
                const int r = static_cast<int>(para.tablica()->at(1).liczbaLubZero());
                if (r <= rok && r > najblizszy) {
                    najblizszy = r;
                    wybrany = &w;
                }
                break;
            }
    if (wybrany == nullptr) return std::nullopt;
    std::vector<Kolumna> typ;
    for (int k = 1; k <= 9; ++k)
        for (const Wartosc& para : *wybrany->tablica()) {
            const Wartosc& v = para.tablica()->at(1);
            if (v.pusta()) continue;
            const std::string n = UPPER(para.tablica()->at(0).jakoTekst());
            if (n == nazwa("STAWKAR", k))
                typ.push_back({"STAWKAR", k, v.liczbaLubZero()});
            else if (n == nazwa("SUMAR", k))
                typ.push_back({"SUMAR", k, v.liczbaLubZero()});
        }
    return typ;
}

bool EdycjaStawekRyczaltu::bezStawek(const ObszarRoboczy& wiersz)
{
    for (const char* rodzaj : {"STAWKAR", "SUMAR"})
        for (int k = 1; k <= 9; ++k)
            if (const std::string n = nazwa(rodzaj, k); wiersz.maPole(n)) {
                // A rate stored damaged is no empty one: nothing is filled over it.
                const Wartosc w = wiersz.pole(n);
                if (w.jestUszkodzona() || w.jakoLiczba() != 0) return false;
            }
    return true;
}

int EdycjaStawekRyczaltu::uzupelnijPusteStawki(std::optional<int> rok)
{
    // The selected area is the ROK table; its current row is left where it was.
    ObszarRoboczy& tabela = biezacyObszar();
    if (!tabela.maPole("ROK_KS") || !tabela.maPole("STAWKAR1")) return 0;
    const auto powrot = tabela.eof() ? 0u : tabela.numerRekordu();
    int uzupelnione = 0;
    std::vector<std::uint32_t> puste;
    // A year stored damaged is no year: its row gets no year's rates (the editor names it).
    const auto rokWiersza = [&tabela]() -> std::optional<int> {
        const Wartosc r = tabela.pole("ROK_KS");
        if (r.jestUszkodzona()) return std::nullopt;
        return static_cast<int>(r.liczbaLubZero());
    };
    for (tabela.naPoczatek(); !tabela.eof(); tabela.pomin())
        if (const auto r = rokWiersza(); r && (!rok || *r == *rok) && bezStawek(tabela))
            puste.push_back(tabela.numerRekordu());
    for (const std::uint32_t numer : puste) {
        tabela.idzDo(numer);
        if (tabela.eof()) continue;
        const auto r = rokWiersza();
        if (!r) continue;
        const auto typ = domyslne(*r);
        if (!typ || typ->empty()) continue;
        // A year held by another workstation is filled at a later run; under the lock the row
        // is read as it stands, and rates its user entered meanwhile stay.
        if (!RECLOCK()) continue;
        // Refused under the lock (a value damaged meanwhile): nothing of the fill is stored and
        // the lock goes.
        struct Odblokowanie {
            ObszarRoboczy& t;
            bool zwolniona = false;
            ~Odblokowanie()
            {
                if (zwolniona) return;
                t.porzucZmiany();
                t.odblokujRekordy();
            }
        } odblokowanie{tabela};
        if (rokWiersza() == r && bezStawek(tabela)) {
            for (const auto& [n, v] : pelnaTabela(*typ))
                tabela.ustawPole(n, Wartosc(v));
            ++uzupelnione;
        }
        odblokowanie.zwolniona = true;
        RECUNLOCK();
    }
    if (powrot != 0) tabela.idzDo(powrot);
    return uzupelnione;
}

// ---- the editor ----

bool EdycjaStawekRyczaltu::pobierz()
{
    const double rok = Pole[1]->pobierzDana().liczbaLubZero();
    auto typ = domyslne(static_cast<int>(rok));
    if (!typ) {
        NIEPOWODZENIE("Nie można było odnaleźć danych roku " + STRTRIM(rok) + ". Spróbuj uaktualnić program.");
        return false;
    }
    Typ = std::move(*typ);
    aktualizuj();
    return true;
}

EdycjaStawekRyczaltu& EdycjaStawekRyczaltu::aktualizuj(bool moznaPobrac)
{
    Tablica wiersze = wierszeListy(Typ);
    if (wiersze.empty()) {
        if (moznaPobrac && pobierz()) return *this;
        wiersze.push_back(Wartosc{Wartosc(0), Wartosc("Brak"), Wartosc("Brak")});
    }
    aRyczalt = std::make_shared<Tablica>(std::move(wiersze));
    if (Przegladarka != nullptr) {
        Przegladarka->aArray = aRyczalt;
        try {
            Przegladarka->refreshAll();
        } catch (const BladWykonania&) {
            // A failed redraw leaves the list as it was; the layout itself is kept.
        }
    }
    return *this;
}

// ---- the column operations ----

namespace {

bool stawka(const EdycjaStawekRyczaltu::Kolumna& k)
{
    return k.rodzaj == "STAWKAR";
}

bool suma(const EdycjaStawekRyczaltu::Kolumna& k)
{
    return k.rodzaj == "SUMAR";
}

// Removes entry i (1-based); a total that moves up adds up no more columns than its digit.
void usunPozycje(std::vector<EdycjaStawekRyczaltu::Kolumna>& typ, std::size_t i)
{
    typ.erase(typ.begin() + static_cast<std::ptrdiff_t>(i - 1));
    for (std::size_t j = i - 1; j < typ.size(); ++j)
        if (suma(typ[j])) typ[j].wartosc = std::min(typ[j].wartosc, static_cast<double>(typ[j].cyfra));
}

} // namespace

int EdycjaStawekRyczaltu::wstawStawke(std::vector<Kolumna>& typ, int biezacy)
{
    const int ile = static_cast<int>(typ.size());
    const int p = std::min(biezacy, ile) + 1;
    const int cyfra = typ.empty() || p < 2 ? 1 : typ[p - 2].cyfra + 1;
    if (cyfra > 9) return 0;
    // Digits grow along the layout: the last entry is the one the shift would push out.
    if (p <= ile && typ.back().cyfra >= 9) return WYPCHNIETA;
    for (int j = p; j <= ile; ++j)
        ++typ[j - 1].cyfra;
    typ.insert(typ.begin() + (p - 1), Kolumna{"STAWKAR", cyfra, 0});
    return p;
}

int EdycjaStawekRyczaltu::wstawSume(std::vector<Kolumna>& typ, int biezacy)
{
    const int ile = static_cast<int>(typ.size());
    const int p = std::min(biezacy, ile) + 1;
    if (typ.empty() || p < 2 || !stawka(typ[p - 2])) return 0;
    if (p - 1 != ile && !stawka(typ[p - 1])) return 0;
    typ.insert(typ.begin() + (p - 1), Kolumna{"SUMAR", typ[p - 2].cyfra, 1});
    return p;
}

bool EdycjaStawekRyczaltu::usunKolumne(std::vector<Kolumna>& typ, int n)
{
    if (typ.empty() || n < 1 || n > static_cast<int>(typ.size())) return false;
    const std::size_t i = static_cast<std::size_t>(n);
    if (stawka(typ[i - 1]))
        for (std::size_t j = i; j < typ.size(); ++j)
            --typ[j].cyfra;
    usunPozycje(typ, i);
    if (!typ.empty() && suma(typ.front())) usunPozycje(typ, 1);
    // Two totals side by side: the first of them goes. Both tests keep the position asked for.
    if (typ.size() > i && suma(typ[i - 1]) && suma(typ[i])) usunPozycje(typ, i);
    if (typ.size() >= i && i > 1 && suma(typ[i - 1]) && suma(typ[i - 2])) usunPozycje(typ, i - 1);
    return true;
}

int EdycjaStawekRyczaltu::biezacyWiersz() const
{
    return Przegladarka != nullptr ? Przegladarka->nPos() : 1;
}

EdycjaStawekRyczaltu::~EdycjaStawekRyczaltu()
{
    // The dialog of a column edits this window's layout and goes with it.
    if (OknoKolumny) OknoKolumny->destroy();
}

EdycjaStawekRyczaltu& EdycjaStawekRyczaltu::NowaStawka()
{
    const int p = wstawStawke(Typ, biezacyWiersz());
    if (p == WYPCHNIETA) {
        NIEPOWODZENIE(TEKST_DZIEWIATEJ);
        return *this;
    }
    if (p == 0) return *this;
    aktualizuj();
    if (Przegladarka != nullptr) Przegladarka->idzDo(p);
    return EdycjaRyczaltu(p);
}

EdycjaStawekRyczaltu& EdycjaStawekRyczaltu::NowaSuma()
{
    const int p = wstawSume(Typ, biezacyWiersz());
    if (p == 0) return *this;
    aktualizuj();
    if (Przegladarka != nullptr) Przegladarka->idzDo(p);
    return EdycjaRyczaltu(p);
}

EdycjaStawekRyczaltu& EdycjaStawekRyczaltu::UsunRyczalt(std::optional<int> pozycja)
{
    if (usunKolumne(Typ, pozycja.value_or(biezacyWiersz()))) aktualizuj();
    return *this;
}

void EdycjaStawekRyczaltu::anulujKolumne(int n)
{
    // A rate column inserted and never confirmed holds 0: it is not kept.
    if (n >= 1 && n <= static_cast<int>(Typ.size()) && stawka(Typ[n - 1]) && Typ[n - 1].wartosc == 0)
        UsunRyczalt(n);
}

EdycjaStawekRyczaltu& EdycjaStawekRyczaltu::EdycjaRyczaltu(std::optional<int> pozycja)
{
    const int n = pozycja.value_or(biezacyWiersz());
    if (n < 1 || n > static_cast<int>(Typ.size())) return *this;
    if (OknoKolumny) OknoKolumny->destroy();
    const Kolumna k = Typ[n - 1];
    QPointer<EdycjaStawekRyczaltu> ja = this;
    auto* okno = new OknoModalne;
    OknoKolumny = okno;
    QPointer<OknoModalne> o = okno;
    auto przycisk = [&](Pozycja gdzie, jx::Rozmiar rozmiar, const char* etykieta, int ikona,
                        std::function<void()> akcja) {
        auto* b = new PrzyciskZIkona(okno->drawingArea(), gdzie, rozmiar, etykieta, ikona);
        b->activate = [akcja = std::move(akcja)](PrzyciskZIkona&) { akcja(); };
    };
    if (stawka(k)) {
        okno->init({190, 80}, "Edycja stawki podatku ryczałtowego");
        new Napis(okno->drawingArea(), {10, 45}, "Stawka ryczałtu " + std::to_string(k.cyfra));
        auto* pole = new PoleZlotowki(okno->drawingArea(), {120, 45}, {35, 20}, "%");
        pole->ustaw(k.wartosc, 1, false);
        if (k.uszkodzona.jestUszkodzona()) pole->ustawDana(k.uszkodzona);
        QPointer<PoleZlotowki> p = pole;
        przycisk({10, 10}, {80, 25}, "OK", 9, [ja, o, p, n] {
            if (!ja || !o || !p) return;
            // A typing slip would read as 0 and delete the column: it is refused instead, as is
            // the damaged stored value left untyped.
            const Wartosc wpisana = p->pobierzDana();
            const double v = wpisana.jestUszkodzona() ? -1 : wpisana.jakoLiczba();
            if (!p->poprawna() || v < 0 || v >= 100) {
                NIEPOWODZENIE(TEKST_STAWKI);
                return;
            }
            if (v == 0) {
                ja->UsunRyczalt(n);
            } else if (n <= static_cast<int>(ja->Typ.size())) {
                ja->Typ[n - 1].wartosc = v;
                ja->Typ[n - 1].uszkodzona = Wartosc();
            }
            o->destroy();
            ja->aktualizuj();
        });
        przycisk({100, 10}, {80, 25}, "Anuluj", 24, [ja, o, n] {
            if (ja) ja->anulujKolumne(n);
            if (o) o->destroy();
        });
    } else {
        okno->init({230, 80}, "Edycja kolumny sumującej stawki podatku");
        new Napis(okno->drawingArea(), {10, 45}, "Liczba sumowanych kolumn");
        auto* pole = new PoleObrotowe(okno->drawingArea(), {150, 45}, {35, 20});
        pole->ustaw(1, std::max(k.cyfra, 1));
        pole->ustawDana(Wartosc(k.wartosc));
        QPointer<PoleObrotowe> p = pole;
        przycisk({10, 10}, {100, 25}, "OK", 9, [ja, o, p, n] {
            if (!ja || !o || !p) return;
            if (n <= static_cast<int>(ja->Typ.size())) {
                ja->Typ[n - 1].wartosc = p->pobierzDana().jakoLiczba();
                ja->Typ[n - 1].uszkodzona = Wartosc();
            }
            o->destroy();
            ja->aktualizuj();
        });
        przycisk({120, 10}, {100, 25}, "Anuluj", 24, [o] {
            if (o) o->destroy();
        });
    }
    // Closing the dialog's frame is its "Anuluj".
    okno->close = [ja, n] {
        if (ja) ja->anulujKolumne(n);
        return true;
    };
    okno->pokaz();
    okno->activateWindow();
    return *this;
}

void EdycjaStawekRyczaltu::TworzPola()
{
    Rozmiar = {610, 405};
    Pole.ustawRozmiar(1);
    WewnetrznyZbior = "ROK";
    // One year's row: the record buttons would stand where this window's buttons go.
    Poruszanie = false;

    new Napis(drawingArea(), {10, 350}, "Rok księgowy");
    auto* rok = Pole.ustaw(1, new PoleLiczby(drawingArea(), {140, 350}, {50, 20}));
    rok->Ustaw(4, 0, false);

    aRyczalt = std::make_shared<Tablica>(
        Tablica{Wartosc{Wartosc(0), Wartosc(std::string(20, ' ')), Wartosc(std::string(20, ' '))}});
    Przegladarka = new jx::Przegladarka(drawingArea(), {10, 90}, {590, 250});
    auto element = [](int i) {
        return [i](const Wartosc& w) {
            return w.jestTablica() && w.tablica()->size() >= 3 ? w.tablica()->at(i) : Wartosc();
        };
    };
    Przegladarka->addColumn(element(0), 10, "Kolumna", 'N');
    Przegladarka->addColumn(element(1), 30, "Opis");
    Przegladarka->addColumn(element(2), 23, "Wartość", 'N');
    Przegladarka->itemSelected = [this] { EdycjaRyczaltu(); };
    Przegladarka->aArray = aRyczalt;
    Przegladarka->create();
    Przegladarka->refreshAll();

    struct Opis {
        int x;
        const char* etykieta;
        int ikona;
        int pomoc;
        std::function<void()> akcja;
    };
    const Opis przyciski[] = {
        {55, "Edytuj", 8, 367, [this] { Przegladarka->itemSelected(); }},
        {185, "Nowa stawka", 6, 368, [this] { NowaStawka(); }},
        {315, "Nowa suma", 17, 369, [this] { NowaSuma(); }},
        {445, "Usuń", 12, 370, [this] { UsunRyczalt(); }},
    };
    for (const Opis& o : przyciski) {
        auto* p = new PrzyciskZIkona(drawingArea(), Pozycja{o.x, 50}, {120, 25}, o.etykieta, o.ikona);
        p->helpLink = o.pomoc;
        p->activate = [akcja = o.akcja](PrzyciskZIkona&) { akcja(); };
        PrzyciskRyczalt.push_back(p);
    }
}

void EdycjaStawekRyczaltu::WypelnijPola()
{
    if (Przycisk.size() == 2) {
        auto* p = new PrzyciskZIkona(drawingArea(), Pozycja{365, 10}, {100, 25}, "Pobierz", 34);
        p->helpLink = 97;
        p->activate = [this](PrzyciskZIkona&) { pobierz(); };
        Przycisk.push_back(p);
        // The framework lays the button row out again on every resize; these places win.
        bResize = [this] { ulozPrzyciski(); };
        ulozPrzyciski();
    }
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (nowyRekord()) {
        // A row not stored yet has no year: the list waits for "Pobierz".
        Typ.clear();
        aktualizuj();
        return;
    }
    Pole[1]->disable();
    Pole[1]->ustawDana(WorkSpace->pole("ROK_KS"));
    Typ = zWiersza(*WorkSpace);
    const bool pusty = Typ.empty();
    // The guided start fetches the defaults itself: a year without them is told once.
    aktualizuj(!prowadzonyStart_);
    // A row holding only its year (made when the editor was opened) shows the year's
    // defaults: they are what the user starts from, not a change he made.
    wczytaneDomyslne_.reset();
    if (pusty && !Typ.empty()) wczytaneDomyslne_ = Typ;
}

bool EdycjaStawekRyczaltu::SaZmiany()
{
    if (!WorkSpace) return false;
    WorkSpace->wybierz();
    if (WorkSpace->pole("ROK_KS").liczbaLubZero() != Pole[1]->pobierzDana().liczbaLubZero()) return true;
    if (wczytaneDomyslne_) return Typ != *wczytaneDomyslne_;
    // A column the layout still holds as it was stored damaged is no change; any other value
    // over a damaged one is.
    const auto wpis = [this](const std::string& n) -> const Kolumna* {
        const Kolumna* w = nullptr;
        for (const Kolumna& k : Typ)
            if (nazwa(k.rodzaj, k.cyfra) == n) w = &k;
        return w;
    };
    for (const auto& [n, v] : pelnaTabelaRyczaltu()) {
        const Wartosc zapisana = WorkSpace->pole(n);
        const Kolumna* k = wpis(n);
        const bool uszkodzonaWUkladzie = k != nullptr && k->uszkodzona.jestUszkodzona();
        if (zapisana.jestUszkodzona() || uszkodzonaWUkladzie) {
            if (!uszkodzonaWUkladzie || !(k->uszkodzona == zapisana)) return true;
            continue;
        }
        if (ZAOKRAGLIJ(zapisana.jakoLiczba(), 1) != ZAOKRAGLIJ(v, 1)) return true;
    }
    return false;
}

bool EdycjaStawekRyczaltu::PolaWypelnione()
{
    if (Pole[1]->pobierzDana().liczbaLubZero() == 0) {
        NieprawidlowePole(TEKST_ROKU, 1);
        return false;
    }
    if (Typ.empty()) {
        NIEPOWODZENIE(TEKST_BEZ_STAWEK);
        return false;
    }
    // A value left as it was stored damaged is refused by name: no layout is saved that holds it.
    for (std::size_t p = 1; p <= Typ.size(); ++p)
        if (const Kolumna& k = Typ[p - 1]; k.uszkodzona.jestUszkodzona()) {
            const std::string pole = k.rodzaj == "STAWKAR" ? "Stawka ryczałtu " + std::to_string(k.cyfra)
                                                           : "Ogółem przychody (kolumna " + std::to_string(p + 4) + ")";
            NIEPOWODZENIE("Pole „" + pole + "” ma " + tekstUszkodzonej(k.uszkodzona) +
                          ": wpisz właściwą wartość (przycisk „Edytuj”).");
            if (Przegladarka != nullptr) Przegladarka->idzDo(static_cast<int>(p));
            return false;
        }
    return true;
}

void EdycjaStawekRyczaltu::ZapiszZmiany()
{
    // The base (or otworz) has selected the row and holds its lock; what is written here
    // stays in the row's copy until the row is stored.
    WorkSpace->ustawPole("ROK_KS", Pole[1]->pobierzDana());
    const Stawki stare = stawkiWiersza(*WorkSpace);
    for (const auto& [n, v] : pelnaTabelaRyczaltu())
        WorkSpace->ustawPole(n, Wartosc(v));
    const Stawki nowe = stawkiWiersza(*WorkSpace);
    // The accounts of the current year follow the rates whole or not at all: the row is
    // stored (and released) between the marker of the move and the move itself.
    PrzenoszenieKont::zapiszZPrzeniesieniem(podstawy::wiersz::rokKsiegowy(),
                                            static_cast<int>(Pole[1]->pobierzDana().liczbaLubZero()), stare, nowe,
                                            [this] { WorkSpace->odblokujRekord(); });
}

void EdycjaStawekRyczaltu::otworz(std::optional<int> rok, bool lExit)
{
    prowadz(rok, lExit, true);
}

void EdycjaStawekRyczaltu::prowadz(std::optional<int> rok, bool lExit, bool pobrac)
{
    const int nRok = rok.value_or(podstawy::wiersz::rokKsiegowy());
    const int obszar = SELECT();
    if (PULAZBIOROW().obszar(obszar) == nullptr)
        throw BladWykonania("EdycjaStawekRyczaltu:otworz wymaga otwartej tabeli ROK w bieżącym obszarze roboczym.");
    auto zbior = std::make_shared<ZbiorObszaru>(obszar);

    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->prowadzonyStart_ = true;
    e->init("Edycja stawek ryczałtu", zbior, zbior->numerRekordu(), nullptr, !lExit);
    e->prowadzonyStart_ = false;
    bool potwierdzono = lExit;
    QEventLoop petla;
    e->rozpocznijProwadzenie(nRok, petla, potwierdzono, pobrac || e->Typ.empty());

    for (;;) {
        if (!potwierdzono && e) petla.exec();
        // A layout without a single rate is never stored as the year's rates (each would read
        // 0 % and every lump sum 0 zł): the user is told, the row keeps what it holds.
        if (e && e->Typ.empty()) {
            NIEPOWODZENIE(TEKST_BEZ_STAWEK);
            if (lExit) break;
            potwierdzono = false;
            continue;
        }
        // A window closed from outside leaves the stored row as it was.
        if (!e || e->zapiszBezSprawdzania() || lExit) break;
        potwierdzono = false; // the user was told; the window stays for another try
    }
    if (e) e->zakonczProwadzenie();
}

bool EdycjaStawekRyczaltu::zaproponuj(int rok)
{
    struct Powrot {
        int obszar = SELECT();
        bool zapytanie = false;
        ~Powrot()
        {
            if (zapytanie) XQLCLOSE();
            DBSELECTAREA(obszar);
        }
    } powrot;
    {
        KontekstZbioru tabela;
        if (!tabela.otworz("ROK")) return false;
        uzupelnijPusteStawki(rok);
    }
    if (!XQL("FROM ROK WHERE ROK_KS={1}", Wartosc(rok))) return false;
    powrot.zapytanie = true;
    prowadz(rok, false, false);
    return true;
}

} // namespace jx
