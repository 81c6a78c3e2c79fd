#include "PlanWspolczynnikowPlac.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "Napis.h"
#include "OcenaLiczby.h"
#include "OknoEdycji.h"
#include "OknoNormalne.h"
#include "PoleLiczby.h"
#include "PoleZlotowki.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <set>

namespace jx {

namespace {

constexpr const char* klasaStawekPlac = "PlanWspolczynnikowPlac";
constexpr double NAJWIECEJ_ZL = 9999999.99; // the columns' ten places with two decimals
constexpr double NAJWIECEJ_PROCENT = 99.99; // six places with two decimals
constexpr const char* MIESIACE_STAWEK[] = {"styczeń",  "luty",     "marzec",   "kwiecień", "maj",      "czerwiec",
                                           "lipiec",   "sierpień", "wrzesień", "październik", "listopad", "grudzień"};

std::string nazwaMiesiaca(int m, int rok)
{
    return std::string(MIESIACE_STAWEK[m]) + " " + std::to_string(rok);
}

// The months of the year that the program carries built in.
std::set<int> miesiaceWbudowane(int rok)
{
    std::set<int> wynik;
    const Wartosc wiersze = XDLDATA("WSPLAC");
    if (!wiersze.jestTablica()) return wynik;
    for (const Wartosc& w : *wiersze.tablica()) {
        if (!w.jestTablica()) continue;
        std::optional<int> r, m;
        for (const Wartosc& para : *w.tablica()) {
            if (!para.jestTablica() || para.tablica()->size() < 2) continue;
            const std::string nazwa = UPPER(para.tablica()->at(0).jakoTekst());
            if (nazwa == "ROK" && !r) r = static_cast<int>(para.tablica()->at(1).liczbaLubZero());
            if (nazwa == "MIESIAC" && !m) m = static_cast<int>(para.tablica()->at(1).liczbaLubZero());
        }
        if (r && m && *r == rok && *m >= 1 && *m <= 12) wynik.insert(*m);
    }
    return wynik;
}

// The row's year and month; none when either is damaged.
std::optional<std::pair<int, int>> miesiacWiersza(const ObszarRoboczy& o)
{
    if (!odmowaPolaLiczbowego(o, "ROK").empty() || !odmowaPolaLiczbowego(o, "MIESIAC").empty()) return std::nullopt;
    return std::pair{static_cast<int>(o.pole("ROK").liczbaLubZero()), static_cast<int>(o.pole("MIESIAC").liczbaLubZero())};
}

std::string bladZakresu(const PlanWspolczynnikowPlac::Kolumna& k, int m, int rok)
{
    const std::string co = std::string(k.procent ? "Stawka" : "Kwota") + " \"" + k.naglowek + "\" za " + nazwaMiesiaca(m, rok);
    if (k.procent)
        return co + (k.najmniejWlacznie ? " musi być liczbą od 0 do 99,99%." : " musi być większa od 0 i nie większa niż 99,99%.");
    return co + (k.najmniejWlacznie ? " musi być liczbą od 0 do 9 999 999,99 zł."
                                    : " musi być większa od 0 i nie większa niż 9 999 999,99 zł.");
}

bool wZakresie(const PlanWspolczynnikowPlac::Kolumna& k, double v)
{
    if (!std::isfinite(v)) return false;
    if (k.najmniejWlacznie ? v < k.najmniej : v <= k.najmniej) return false;
    if (v > (k.procent ? NAJWIECEJ_PROCENT : NAJWIECEJ_ZL)) return false;
    // Two decimals at most: the columns hold no more.
    return std::abs(v * 100 - std::round(v * 100)) < 1e-6;
}

} // namespace

const std::vector<PlanWspolczynnikowPlac::Kolumna>& PlanWspolczynnikowPlac::kolumny()
{
    static const std::vector<Kolumna> k{
        {"PODSTAWA_S", "Podstawa składek społecznych", false, 0, false},
        {"PODSTAWA_P", "Podstawa preferencyjna", false, 0, false},
        {"PODSTAWA_Z", "Podstawa składki zdrowotnej", false, 0, false},
        {"SWP", "Przeciętne wynagrodzenie", false, 0, false},
        {"MINIMALNE", "Minimalne wynagrodzenie", false, 0, false},
        {"LIMIT_ROCZ", "Roczna granica podstawy", false, 0, false},
        {"MAX_ODL_Z", "Limit odliczenia zdrowotnej", false, 0, true},
        {"EMERYTALNE", "Emerytalne", true, 0, false},
        {"RENTOWE", "Rentowe", true, 0, false},
        {"CHOROBOWE", "Chorobowe", true, 0, true},
        {"WYPADKOWE", "Wypadkowe", true, 0, true},
        {"FP", "Fundusz Pracy", true, 0, true},
        {"FGSP", "FGŚP", true, 0, true},
        {"ZDROWOTNE", "Zdrowotne", true, 0, false},
    };
    return k;
}

PlanWspolczynnikowPlac::Rok PlanWspolczynnikowPlac::wczytaj(int rok)
{
    Rok r;
    const auto& kol = kolumny();
    const std::set<int> wbudowane = miesiaceWbudowane(rok);
    for (int m = 0; m < 12; ++m) {
        r[m].wartosci.assign(kol.size(), std::nullopt);
        r[m].odmowy.assign(kol.size(), std::string());
        r[m].wbudowany = wbudowane.count(m + 1) != 0;
    }
    KontekstZbioru k;
    if (!k.otworz("WSPLAC")) return r;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        const auto rm = miesiacWiersza(o);
        if (!rm || rm->first != rok || rm->second < 1 || rm->second > 12) continue;
        Miesiac& mies = r[static_cast<std::size_t>(rm->second - 1)];
        if (mies.zapisany) continue; // the first row of a month is the one the computations read
        mies.zapisany = true;
        for (std::size_t i = 0; i < kol.size(); ++i) {
            if (!o.maPole(kol[i].pole)) continue;
            if (std::string odmowa = odmowaPolaLiczbowego(o, kol[i].pole); !odmowa.empty()) {
                mies.odmowy[i] = std::move(odmowa);
                continue;
            }
            mies.wartosci[i] = o.pole(kol[i].pole).liczbaLubZero();
        }
    }
    return r;
}

bool PlanWspolczynnikowPlac::edytowalna(const Miesiac& m, std::size_t kolumna)
{
    if (kolumna >= kolumny().size()) return false;
    if (!m.wbudowany) return true;
    if (std::string(kolumny()[kolumna].pole) == "WYPADKOWE") return true;
    return kolumna < m.odmowy.size() && !m.odmowy[kolumna].empty();
}

std::string PlanWspolczynnikowPlac::odmowyRoku(int, const Rok& r)
{
    std::string tekst;
    for (const Miesiac& m : r)
        for (const std::string& o : m.odmowy)
            if (!o.empty()) tekst += (tekst.empty() ? "" : "\r\n") + o;
    return tekst;
}

std::string PlanWspolczynnikowPlac::zapisz(int rok, const std::array<std::vector<std::optional<double>>, 12>& wpisane)
{
    if (rok < 2000 || rok > 2099) return TEKST_ROKU;
    const auto& kol = kolumny();
    const Rok stan = wczytaj(rok);
    // Every month is checked before anything is written.
    std::vector<int> doZapisu;
    for (int m = 0; m < 12; ++m) {
        const Miesiac& s = stan[static_cast<std::size_t>(m)];
        const auto& w = wpisane[static_cast<std::size_t>(m)];
        bool cos = false, zmiana = false;
        for (std::size_t i = 0; i < kol.size(); ++i)
            if (edytowalna(s, i) && i < w.size() && w[i]) cos = true;
        if (!cos && !s.zapisany) continue;
        for (std::size_t i = 0; i < kol.size(); ++i) {
            if (!edytowalna(s, i)) continue;
            const std::optional<double> v = i < w.size() ? w[i] : std::nullopt;
            if (!v) return "Uzupełnij \"" + std::string(kol[i].naglowek) + "\" za " + nazwaMiesiaca(m, rok) +
                           (s.zapisany ? "." : " albo zostaw cały miesiąc pusty.");
            if (!wZakresie(kol[i], *v)) return bladZakresu(kol[i], m, rok);
            if (!s.wartosci[i] || naGrosze(*s.wartosci[i]) != naGrosze(*v)) zmiana = true;
        }
        if (zmiana || !s.zapisany) doZapisu.push_back(m);
    }
    if (doZapisu.empty()) return {};

    KontekstZbioru k;
    if (!k.otworz("WSPLAC")) return TEKST_TABELI;
    ObszarRoboczy& o = biezacyObszar();
    std::vector<std::string> zapisane;
    for (const int m : doZapisu) {
        const Miesiac& s = stan[static_cast<std::size_t>(m)];
        const auto& w = wpisane[static_cast<std::size_t>(m)];
        // The row of the month, and the statutory accident rate of the latest earlier month,
        // which a new month carries so that the completion of later months compares with it.
        std::optional<std::uint32_t> wiersz;
        std::optional<double> wypadkoweW;
        std::pair<int, int> najpozniejszy{0, 0};
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            const auto rm = miesiacWiersza(o);
            if (!rm) continue;
            if (rm->first == rok && rm->second == m + 1) {
                if (!wiersz) wiersz = o.numerRekordu();
            } else if (*rm < std::pair{rok, m + 1} && *rm > najpozniejszy && o.maPole("WYPADKOWEW") &&
                       odmowaPolaLiczbowego(o, "WYPADKOWEW").empty()) {
                najpozniejszy = *rm;
                wypadkoweW = o.pole("WYPADKOWEW").liczbaLubZero();
            }
        }
        bool zablokowany = false;
        if (wiersz) {
            o.idzDo(*wiersz);
            zablokowany = RECLOCK();
        } else {
            zablokowany = RECAPPEND();
            if (zablokowany) {
                o.ustawPole("ROK", Wartosc(rok));
                o.ustawPole("MIESIAC", Wartosc(m + 1));
            }
        }
        if (!zablokowany) {
            if (zapisane.empty()) return TEKST_BLOKADY;
            return "Zapisano tylko miesiące: " + [&] {
                std::string t;
                for (const auto& z : zapisane) t += (t.empty() ? "" : ", ") + z;
                return t;
            }() + ". " + TEKST_BLOKADY;
        }
        for (std::size_t i = 0; i < kol.size(); ++i)
            if (edytowalna(s, i) && o.maPole(kol[i].pole)) o.ustawPole(kol[i].pole, Wartosc(*w[i]));
        if (!wiersz && o.maPole("WYPADKOWEW")) {
            std::size_t iw = 0;
            while (std::string(kol[iw].pole) != "WYPADKOWE") ++iw;
            o.ustawPole("WYPADKOWEW", Wartosc(wypadkoweW.value_or(*w[iw])));
        }
        RECUNLOCK();
        zapisane.push_back(nazwaMiesiaca(m, rok));
    }
    return {};
}

OknoNormalne* PlanWspolczynnikowPlac::otworz()
{
    auto* okno = new OknoNormalne;
    okno->setObjectName(klasaStawekPlac);
    okno->init({760, 420}, TYTUL);
    okno->create();
    QWidget* obszar = okno->drawingArea();
    QPointer<OknoNormalne> o = okno;
    const auto& kol = kolumny();

    new Napis(obszar, {10, 390}, "Rok");
    auto* rokPole = new PoleLiczby(obszar, {60, 390}, {60, 20});
    rokPole->setObjectName("poleRoku");
    rokPole->Ustaw(4, 0, false);
    rokPole->create();
    rokPole->setAccessibleName("Rok");
    const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    rokPole->ustawDana(Wartosc(biezacy));
    new Napis(obszar, {250, 390},
              "Wartości wbudowane w program są tylko do odczytu (poza stawką wypadkową firmy).", {500, 20});

    auto* tabela = new QTableWidget(12, static_cast<int>(kol.size()), obszar);
    tabela->setObjectName("tabelaStawek");
    tabela->setAccessibleName("Stawki i współczynniki miesięcy");
    QStringList naglowki;
    for (const auto& k : kol)
        naglowki << QString::fromUtf8(k.naglowek) + (k.procent ? " %" : " zł");
    tabela->setHorizontalHeaderLabels(naglowki);
    QStringList miesiace;
    for (const char* m : MIESIACE_STAWEK)
        miesiace << QString::fromUtf8(m);
    tabela->setVerticalHeaderLabels(miesiace);
    Uklad::umiesc(tabela, {10, 45}, {740, 335});
    QPointer<QTableWidget> t = tabela;
    QPointer<PoleLiczby> pr = rokPole;
    auto pokazanyRok = std::make_shared<int>(0);

    // Typed values not yet saved: asked about before another year is shown or the window closes.
    auto zmienione = std::make_shared<bool>(false);
    QObject::connect(tabela, &QTableWidget::itemChanged, tabela, [zmienione] { *zmienione = true; });

    // The year shown: its values, the program's own read-only; a damaged stored value is told
    // every time it is shown, until it is mended.
    auto pokaz = [t, pokazanyRok, zmienione](int rok) {
        if (!t) return;
        *pokazanyRok = rok;
        const Rok r = wczytaj(rok);
        const QSignalBlocker cisza(t.data());
        for (int m = 0; m < 12; ++m)
            for (std::size_t i = 0; i < kolumny().size(); ++i) {
                const Miesiac& mies = r[static_cast<std::size_t>(m)];
                const auto& w = mies.wartosci[i];
                auto* item = new QTableWidgetItem(w ? QString::fromStdString(PoleZlotowki::formatuj(*w, 2)) : QString());
                if (!edytowalna(mies, i)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                t->setItem(m, static_cast<int>(i), item);
            }
        *zmienione = false;
        if (const std::string odmowy = odmowyRoku(rok, r); !odmowy.empty()) NIEPOWODZENIE(odmowy);
    };
    auto rokZPola = [pr]() -> std::optional<int> {
        if (!pr) return std::nullopt;
        const double r = pr->pobierzDana().jakoLiczba();
        if (!pr->poprawna() || r < 2000 || r > 2099) {
            NIEPOWODZENIE(TEKST_ROKU);
            return std::nullopt;
        }
        return static_cast<int>(r);
    };
    // Reads the typed values and writes them; false (after saying why) when nothing was written.
    auto zapiszTabele = [t, pokaz, pokazanyRok]() -> bool {
        if (!t) return false;
        const int rok = *pokazanyRok;
        const auto& kol = kolumny();
        std::array<std::vector<std::optional<double>>, 12> wpisane;
        for (int m = 0; m < 12; ++m) {
            wpisane[static_cast<std::size_t>(m)].assign(kol.size(), std::nullopt);
            for (std::size_t i = 0; i < kol.size(); ++i) {
                const QTableWidgetItem* item = t->item(m, static_cast<int>(i));
                if (item == nullptr || item->text().trimmed().isEmpty()) continue;
                const OcenaLiczby ocena = ocenLiczbe(item->text(), kol[i].procent ? 2 : 7, 2, false);
                if (!ocena.wartosc) {
                    NIEPOWODZENIE(bladZakresu(kol[i], m, rok));
                    t->setCurrentCell(m, static_cast<int>(i));
                    return false;
                }
                wpisane[static_cast<std::size_t>(m)][i] = ocena.wartosc;
            }
        }
        if (const std::string blad = zapisz(rok, wpisane); !blad.empty()) {
            NIEPOWODZENIE(blad);
            return false;
        }
        POWIADOMIENIE(TEKST_ZAPISANO + std::to_string(rok) + ".");
        pokaz(rok);
        return true;
    };
    // True when the shown year may be left: nothing typed, or saved, or dropped on "Nie".
    auto moznaOpuscic = [zmienione, zapiszTabele]() -> bool {
        if (!*zmienione) return true;
        if (!PYTANIE(OknoEdycji::TEKST_ZMIAN)) return true;
        return zapiszTabele();
    };

    auto* pokazP = new PrzyciskZIkona(obszar, Pozycja{130, 388}, {100, 25}, "Pokaż", 8);
    pokazP->setObjectName("przyciskPokaz");
    pokazP->activate = [pokaz, rokZPola, moznaOpuscic](PrzyciskZIkona&) {
        const auto r = rokZPola();
        if (r && moznaOpuscic()) pokaz(*r);
    };
    auto* zapiszP = new PrzyciskZIkona(obszar, Pozycja{10, 10}, {100, 25}, "Zapisz", 9);
    zapiszP->setObjectName("przyciskZapisz");
    zapiszP->activate = [zapiszTabele](PrzyciskZIkona&) { zapiszTabele(); };
    auto* zamknij = new PrzyciskZIkona(obszar, Pozycja{650, 10}, {100, 25}, "Zamknij", 24);
    zamknij->setObjectName("przyciskZamknij");
    zamknij->activate = [o](PrzyciskZIkona&) {
        if (o) o->ramka()->close(); // as the close box: typed values are asked about, the frame goes too
    };
    okno->close = moznaOpuscic;

    okno->pokaz();
    pokaz(biezacy >= 2000 && biezacy <= 2099 ? biezacy : 2000);
    return okno;
}

void PlanWspolczynnikowPlac::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj(klasaStawekPlac, [](Argumenty) -> ObiektPtr {
        otworz();
        return nullptr;
    });
}

} // namespace jx
