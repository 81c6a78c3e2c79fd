// The partners list window, and its class side: the share texts and the share-sum check.
// Shares are summed as exact decimals at the columns' six places, so 33.33 + 33.33 + 33.34
// is exactly 100.

#include "PlanWspolnikow.h"

#include "BladWykonania.h"
#include "DpiScale.h"
#include "EdycjaWspolnikow.h"
#include "Firma.h"
#include "HyperLacze.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "SilnikTabeli.h"
#include "SlotyWspolnika.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "XbpStaticScalable.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "vat/Dziesietna.h"
#include "years/Wspolnik.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace jx {

namespace {

using podstawy::Dziesietna;
using podstawy::Wspolnik;

constexpr std::array<const char*, 12> kDopelniacz = {"stycznia", "lutego",       "marca",     "kwietnia",
                                                     "maja",     "czerwca",      "lipca",     "sierpnia",
                                                     "września", "października", "listopada", "grudnia"};
constexpr std::array<const char*, 12> kMiejscownik = {"styczniu", "lutym",        "marcu",       "kwietniu",
                                                      "maju",     "czerwcu",      "lipcu",       "sierpniu",
                                                      "wrześniu", "październiku", "listopadzie", "grudniu"};

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

struct Zakres {
    Data od;
    Data doDnia;
    double udzial = 0;
};

constexpr int KLAWISZ_F2 = KLAWISZ_F1 + 1;
constexpr int KLAWISZ_F4 = KLAWISZ_F1 + 3;
constexpr int KLAWISZ_F5_PLANU = KLAWISZ_F1 + 4;
constexpr int KLAWISZ_F6_PLANU = KLAWISZ_F1 + 5;
constexpr int KLAWISZ_F8 = KLAWISZ_F1 + 7;
constexpr int WYSOKOSC_PASKA = 30;

std::string kolumnaMiesiaca(const char* nazwa, int miesiac)
{
    char bufor[12];
    std::snprintf(bufor, sizeof bufor, "%s%02d", nazwa, miesiac);
    return bufor;
}

std::string niedostepna(const std::string& funkcja)
{
    return "Funkcja \"" + funkcja + "\" nie jest jeszcze dostępna w tej wersji programu.";
}

// A class method of a library the program reaches by name; until that library is in the
// program the user is told so instead of nothing happening.
void wywolajBiblioteke(const char* klasa, const char* metoda, const std::string& funkcja,
                       std::initializer_list<Wartosc> argumenty)
{
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy(klasa, metoda)) {
        POWIADOMIENIE(niedostepna(funkcja));
        return;
    }
    const std::vector<Wartosc> a(argumenty);
    rejestr.wywolaj(klasa, metoda, Argumenty(a.data(), a.size()));
}

// The class reached by name; a button's action hands it the pressed button.
void otworzKlase(const char* klasa, const std::string& funkcja, PrzyciskZIkona* przycisk = nullptr)
{
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.istnieje(klasa)) {
        POWIADOMIENIE(niedostepna(funkcja));
        return;
    }
    if (przycisk == nullptr) {
        rejestr.utworz(klasa);
        return;
    }
    const Wartosc argument(ObiektPtr(std::make_shared<ObiektPrzycisku>(*przycisk)));
    rejestr.utworz(klasa, Argumenty(&argument, 1));
}

int szerokoscTekstu(const QWidget* w, const QString& tekst)
{
    return DpiScale::DeScale(w->fontMetrics().horizontalAdvance(tekst)) + 4;
}

// Percentages are shown with the decimal comma, as every number in the program's windows.
std::string zPrzecinkiem(std::string liczba)
{
    std::replace(liczba.begin(), liczba.end(), '.', ',');
    return liczba;
}

} // namespace

void PlanWspolnikow::initClass()
{
    lUdzialyWspolnikowNieSumujaSie = false;
    cUdzialyWspolnikowNieSumujaSie.clear();
}

std::string PlanWspolnikow::UdzialSlownie(double udzial)
{
    int miejsca = 0;
    const double pelny = ZAOKRAGLIJ(udzial, 6);
    while (miejsca < 6 && ZAOKRAGLIJ(udzial, miejsca) != pelny)
        ++miejsca;
    return zPrzecinkiem(STRTRIM(udzial, std::nullopt, miejsca)) + "%";
}

std::string PlanWspolnikow::FormatDataNaturalna(const Data& data, bool koniecZakresu)
{
    if (data.pusta()) return "";
    const std::string miesiac = kDopelniacz[static_cast<std::size_t>(data.miesiac() - 1)];
    const bool pierwszy = data.dzien() == 1;
    const bool ostatni = data == OSTATNIDZIENMIESIACA(data);
    // A range from the 1st or to the last day covers the month at that end; any other day,
    // also the last as a start or the 1st as an end, is named with its number.
    if ((pierwszy && !koniecZakresu) || (ostatni && koniecZakresu)) return miesiac;
    return std::to_string(data.dzien()) + " " + miesiac;
}

std::string PlanWspolnikow::FormatZakresNaturalny(double udzial, const Data& od, const Data& doDnia)
{
    if (od == doDnia)
        return UdzialSlownie(udzial) + " w dniu " + std::to_string(od.dzien()) + " " +
               kDopelniacz[static_cast<std::size_t>(od.miesiac() - 1)];
    const std::string pierwszy = FormatDataNaturalna(od, false);
    const std::string ostatni = FormatDataNaturalna(doDnia, true);
    if (pierwszy == ostatni)
        return UdzialSlownie(udzial) + " w " + kMiejscownik[static_cast<std::size_t>(od.miesiac() - 1)];
    return UdzialSlownie(udzial) + " od " + pierwszy + " do " + ostatni;
}

std::string PlanWspolnikow::OpisUdzialowNaturalnie(const std::array<double, 12>& udzialy,
                                                   const std::array<std::string, 12>& zmiany)
{
    const int rok = rokKsiegowy();
    std::vector<Zakres> zakresy;
    for (int m = 1; m <= 12; ++m) {
        std::vector<std::pair<Data, double>> wpisy{{GOTOWADATA(rok, m, 1), udzialy[static_cast<std::size_t>(m - 1)]}};
        for (const auto& [dzien, udzial] : Wspolnik::parsujZmiany(zmiany[static_cast<std::size_t>(m - 1)])) {
            const Data od = GOTOWADATA(rok, m, static_cast<int>(dzien));
            if (!od.pusta()) wpisy.emplace_back(od, udzial);
        }
        const Data koniec = OSTATNIDZIENMIESIACA(rok, m) + 1;
        for (std::size_t i = 0; i < wpisy.size(); ++i) {
            const Data nastepny = i + 1 < wpisy.size() ? wpisy[i + 1].first : koniec;
            // Two changes of one day leave the earlier one no day of its own.
            if (nastepny <= wpisy[i].first) continue;
            zakresy.push_back({wpisy[i].first, nastepny - 1, wpisy[i].second});
        }
    }
    std::string opis;
    for (std::size_t i = 0; i < zakresy.size();) {
        Zakres z = zakresy[i++];
        while (i < zakresy.size() && Wspolnik::rowneUdzialy(zakresy[i].udzial, z.udzial) &&
               zakresy[i].od == z.doDnia + 1)
            z.doDnia = zakresy[i++].doDnia;
        if (!opis.empty()) opis += ", ";
        opis += FormatZakresNaturalny(z.udzial, z.od, z.doDnia);
    }
    return opis;
}

std::vector<std::string> PlanWspolnikow::SprawdzSumeUdzialow(std::optional<double> tolerancja)
{
    const Dziesietna odchylenie = Dziesietna::zLiczby(tolerancja.value_or(0.01));
    const Dziesietna dolna = Dziesietna(100) - odchylenie;
    const Dziesietna gorna = Dziesietna(100) + odchylenie;
    const int rok = rokKsiegowy();
    std::vector<std::string> bledy;

    const int poprzedni = SELECT();
    if (OTWORZZBIOR("WSPOLNIK") <= 0) {
        // The table could not be opened (the user was told): nothing is known of the sums,
        // so the last result stands.
        DBSELECTAREA(poprzedni);
        return bledy;
    }
    struct StanMiesiaca {
        Dziesietna naPoczatek;
        std::vector<std::pair<int, Dziesietna>> zmiany;
    };
    for (int m = 1; m <= 12; ++m) {
        const std::string mm = STRZERO(m, 2);
        std::vector<StanMiesiaca> wspolnicy;
        ObszarRoboczy& obszar = biezacyObszar();
        const int udzial = obszar.pozycjaPola("UDZIAL" + mm);
        const int zmiana = obszar.pozycjaPola("ZMIANA" + mm);
        // A damaged share read as 0 would claim a wrong sum for every day of the month (or hide
        // a change): the month is not checked and the first damaged share is named instead.
        std::string uszkodzony;
        const std::string tabela = "tabeli „" + obszar.tabela().sciezka().filename().string() + "”";
        for (obszar.naPoczatek(); !obszar.eof(); obszar.pomin(1)) {
            if (obszar.usuniety()) continue;
            StanMiesiaca s;
            if (udzial >= 0) {
                if (uszkodzony.empty()) uszkodzony = odmowaPolaLiczbowego(obszar, "UDZIAL" + mm);
                s.naPoczatek = Dziesietna::zLiczby(obszar.pole(udzial).liczbaMimoUszkodzenia());
            }
            if (zmiana >= 0)
                for (const auto& [dzien, nowy] :
                     Wspolnik::parsujZmiany(obszar.pole(zmiana).jakoTekst(),
                                            {tabela, "ZMIANA" + mm, std::to_string(obszar.numerRekordu())}, uszkodzony))
                    s.zmiany.emplace_back(static_cast<int>(dzien), Dziesietna::zLiczby(nowy));
            wspolnicy.push_back(std::move(s));
        }
        if (!uszkodzony.empty()) {
            bledy.push_back(uszkodzony + ". Suma udziałów w " + kMiejscownik[static_cast<std::size_t>(m - 1)] + " " +
                            std::to_string(rok) + " r. nie została sprawdzona.");
            continue;
        }
        const int dni = Data::dniWMiesiacu(rok, m);
        for (int d = 1; d <= dni; ++d) {
            Dziesietna suma;
            for (const StanMiesiaca& s : wspolnicy) {
                Dziesietna biezacy = s.naPoczatek;
                for (const auto& [dzien, nowy] : s.zmiany) {
                    if (dzien > d) break;
                    biezacy = nowy;
                }
                suma = suma + biezacy;
            }
            if (suma < dolna || suma > gorna)
                bledy.push_back("Błąd udziałów w dniu " + DTOC(GOTOWADATA(rok, m, d)) + ". Suma " +
                                zPrzecinkiem(STRTRIM(suma.zaokraglona(2).liczba(), std::nullopt, 2)) + "%");
        }
    }
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);

    lUdzialyWspolnikowNieSumujaSie = !bledy.empty();
    cUdzialyWspolnikowNieSumujaSie = bledy.empty() ? std::string() : bledy.front();
    return bledy;
}

void PlanWspolnikow::zglosUszkodzoneLiczby()
{
    // Each row's damaged numbers in the words of the partner's editor, told each time the list
    // opens until a good value is saved; the window opens all the same.
    const int poprzedni = SELECT();
    if (OTWORZZBIOR("WSPOLNIK") <= 0) {
        DBSELECTAREA(poprzedni);
        return;
    }
    bool sa = false;
    ObszarRoboczy& obszar = biezacyObszar();
    for (obszar.naPoczatek(); !obszar.eof(); obszar.pomin(1)) {
        if (obszar.usuniety()) continue;
        std::string odmowy;
        for (const PoleTabeli& p : obszar.tabela().pola())
            if (const std::string o = odmowaPolaLiczbowego(obszar, p.nazwa); !o.empty()) odmowy += o + ". ";
        if (odmowy.empty()) continue;
        TabelaDbf::zglosUszkodzenie(odmowy +
                                    "Wpisz właściwe wartości i zapisz; do tego czasu nie liczy się z nich żadnej kwoty.");
        sa = true;
    }
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    if (sa) TabelaDbf::powiadomONiezgodnosciach();
}

PlanWspolnikow* PlanWspolnikow::nowe(QWidget* rodzic)
{
    return utworzPlan(rodzic, &PlanWspolnikow::init);
}

bool PlanWspolnikow::init(QWidget* rodzic)
{
    if (!Init(rodzic, {795, 400}, TYTUL, 119)) return false;

    // The share warning: hidden and disabled until a check finds a day that does not add up.
    auto* pasek = new XbpStaticScalable(drawingArea(), {0, 0}, {10, 20});
    pasek->setAutoFillBackground(true);
    QPalette paleta = pasek->palette();
    paleta.setColor(QPalette::Window, QColor(255, 244, 200));
    pasek->setPalette(paleta);
    auto* napis = new Napis(pasek, {0, 0}, TEKST_OSTRZEZENIA);
    lacze_ = new HyperLacze(pasek, {0, 0}, TEKST_LACZA, [] { POWIADOMIENIE(cUdzialyWspolnikowNieSumujaSie); });
    // The text and its link side by side, each as wide as the font needs, so that fitting
    // the labels when the window shows finds room for the whole text.
    const int tekst = szerokoscTekstu(napis, QString::fromUtf8(TEKST_OSTRZEZENIA));
    const int link = szerokoscTekstu(lacze_, QString::fromUtf8(TEKST_LACZA));
    Uklad::umiesc(pasek, {0, 0}, {5 + tekst + 5 + link + 5, 20});
    Uklad::umiesc(napis, {5, 0}, {tekst, 20});
    Uklad::umiesc(lacze_, {5 + tekst + 5, 0}, {link, 20});
    pasek->setEnabled(false);
    pasek->hide();
    aInfo = {pasek};

    Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, "WSPOLNIK");
    Przegladarka->Wiersze = 2;
    WorkSpace = Przegladarka->WorkSpace();
    Przegladarka->addColumnWyrazenie("NAZWISKO", 20, "Nazwisko");
    Przegladarka->addColumnWyrazenie("IMIE", 20, "Imię");
    Przegladarka->addColumnWyrazenie("NIP", 12, "NIP");
    Przegladarka->addColumnWyrazenie("PESEL", 12, "PESEL");
    Przegladarka->addColumnWyrazenie("KOD_T_UB", 10, "Kod tytułu\rubezpieczeń");
    Przegladarka->addColumn([this] { return Wartosc(Udzial()); }, 40, "Udział");
    Przegladarka->create();
    zglosUszkodzoneLiczby();

    const bool pkpir = firma() && firma()->pkpir();
    Ramka = new RamkaPrzyciskow(drawingArea());
    Ramka->dodaj("Nowy", 6, 33, [this](PrzyciskZIkona&) { nowyWspolnik(); })->ustawSkrotKlawiszowy(KLAWISZ_F2);
    PrzyciskZIkona* edytuj = Ramka->dodaj("Edytuj", 8, 34, [this](PrzyciskZIkona&) { edytujWspolnika(); });
    edytuj->ustawSkrotKlawiszowy(KLAWISZ_F4);
    Ramka->dodaj("Drukuj", 4, 342, [this](PrzyciskZIkona&) { Drukuj(); })->ustawSkrotKlawiszowy(KLAWISZ_F5_PLANU);
    if (pkpir)
        Ramka
            ->dodaj("   Księguj ZUS", 10, 1648,
                    [this](PrzyciskZIkona& p) {
                        // The posting takes the partner of the selected area's current row.
                        if (WorkSpace) WorkSpace->wybierz();
                        otworzKlase("KsiegowanieZUS", "Księguj ZUS", &p);
                    })
            ->ustawSkrotKlawiszowy(KLAWISZ_F6_PLANU);
    Ramka->dodaj("Stawki", 118, 2208, [this](PrzyciskZIkona&) { stawkiIWspolczynniki(); });
    Ramka->dodaj("Usuń", 12, 1636, [this](PrzyciskZIkona&) { usun(); })->ustawSkrotKlawiszowy(KLAWISZ_F8);
    // Choosing a row edits it, as "Edytuj" does (and asks the same right).
    wyborPrzyciskiem(edytuj);
    Ramka->rozmiesc();

    // The framework's focus: the strip is brought up to date whenever the user comes back
    // to the list, for instance from the editor that has just saved a partner.
    QPointer<PlanWspolnikow> ja(this);
    connect(qApp, &QApplication::focusChanged, this, [ja](QWidget* stary, QWidget* nowy) {
        if (!ja || nowy == nullptr) return;
        const auto wOknie = [&](QWidget* w) { return w != nullptr && (w == ja || ja->isAncestorOf(w)); };
        if (wOknie(nowy) && !wOknie(stary)) ja->setInputFocus();
    });

    SprawdzSumeUdzialow();
    pokaz();
    setInputFocus();
    return true;
}

void PlanWspolnikow::setInputFocus()
{
    showInfo(1, lUdzialyWspolnikowNieSumujaSie);
    if (Przegladarka != nullptr && isVisible()) Przegladarka->setFocus();
}

void PlanWspolnikow::showInfo(int numer, bool pokaz)
{
    if (numer < 1 || static_cast<std::size_t>(numer) > aInfo.size()) return;
    XbpStaticScalable* pasek = aInfo[static_cast<std::size_t>(numer - 1)];
    const bool wlaczony = pasek->isEnabledTo(this);
    if (pokaz && !wlaczony) {
        pasek->setEnabled(true);
        pasek->show();
        Odleglosc += WYSOKOSC_PASKA;
    } else if (!pokaz && wlaczony) {
        pasek->setEnabled(false);
        pasek->hide();
        Odleglosc -= WYSOKOSC_PASKA;
    } else {
        return;
    }
    drawingAreaResize();
}

void PlanWspolnikow::drawingAreaResize()
{
    Plan::drawingAreaResize();
    // The share description takes the room the other columns leave, so it is in sight
    // without scrolling; the other columns keep the width their contents need.
    if (Przegladarka != nullptr && Przegladarka->model() != nullptr && Przegladarka->model()->columnCount() == 6) {
        int zajete = 0;
        for (int k = 0; k < 5; ++k)
            zajete += Przegladarka->columnWidth(k);
        const int wolne = Przegladarka->viewport()->width() - zajete;
        Przegladarka->setColumnWidth(5, std::max(wolne, DpiScale::Scale(150)));
    }
    const Rozmiar obszar = drawingAreaCurrentSize();
    int przesuniecie = 0;
    for (XbpStaticScalable* pasek : aInfo) {
        if (!pasek->isEnabledTo(this)) continue;
        przesuniecie += WYSOKOSC_PASKA;
        const Rozmiar rozmiar = Uklad::rozmiar(pasek);
        pasek->setUpdatesEnabled(false);
        Uklad::umiesc(pasek, {obszar.szerokosc / 2 - rozmiar.szerokosc / 2, obszar.wysokosc - przesuniecie}, rozmiar);
        pasek->setUpdatesEnabled(true);
        pasek->update();
    }
}

namespace {

// Why a number field of the row is refused ("" when it holds a number or nothing).
std::string odmowaPolaWiersza(const ZbiorRekordow& wiersz, const std::string& pole)
{
    return wiersz.odmowaPola(pole);
}
std::string odmowaPolaWiersza(const ObszarRoboczy& wiersz, const std::string& pole)
{
    return odmowaPolaLiczbowego(wiersz, pole);
}

// The "Udział" text of the current row of a browsed record set or of a work area. A damaged
// share is shown as such, never as a share read as 0 (the window names it when it opens).
template <class Wiersz> std::string udzialWiersza(const Wiersz& wiersz)
{
    if (wiersz.eof()) return "";
    for (int m = 1; m <= 12; ++m)
        if (const std::string pole = kolumnaMiesiaca("UDZIAL", m); !odmowaPolaWiersza(wiersz, pole).empty())
            return "uszkodzony udział (" + pole + ")";
    std::array<double, 12> udzialyMiesiecy{};
    std::array<std::string, 12> zmiany;
    bool stale = true;
    for (int m = 1; m <= 12; ++m) {
        const std::size_t i = static_cast<std::size_t>(m - 1);
        const std::string udzial = kolumnaMiesiaca("UDZIAL", m);
        const std::string zmiana = kolumnaMiesiaca("ZMIANA", m);
        udzialyMiesiecy[i] = wiersz.maPole(udzial) ? wiersz.pole(udzial).jakoLiczba() : 0.0;
        zmiany[i] = wiersz.maPole(zmiana) ? wiersz.pole(zmiana).jakoTekst() : std::string();
        if (!ALLTRIM(zmiany[i]).empty() || udzialyMiesiecy[i] != udzialyMiesiecy[0]) stale = false;
    }
    if (stale) return PlanWspolnikow::UdzialSlownie(udzialyMiesiecy[0]);
    return PlanWspolnikow::OpisUdzialowNaturalnie(udzialyMiesiecy, zmiany);
}

} // namespace

std::string PlanWspolnikow::Udzial() const
{
    if (!WorkSpace) return "";
    return udzialWiersza(*WorkSpace);
}

std::string PlanWspolnikow::UdzialWiersza(const ObszarRoboczy& wiersz)
{
    return udzialWiersza(wiersz);
}

void PlanWspolnikow::nowyWspolnik()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    EdycjaWspolnikow::nowe("Nowy wspólnik", WorkSpace, 0, Przegladarka);
}

void PlanWspolnikow::edytujWspolnika()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    EdycjaWspolnikow::nowe("Edycja danych o wspólnikach", WorkSpace, WorkSpace->numerRekordu(), Przegladarka);
}

void PlanWspolnikow::Drukuj(std::optional<int> pozycja)
{
    if (!pozycja) {
        // The menu pops up at "Drukuj", the third button of the strip.
        if (menuDrukowania_ == nullptr) {
            menuDrukowania_ = new QMenu(this);
            menuDrukowania_->addAction("Drukuj zestawienie", this, [this] { Drukuj(1); });
            menuDrukowania_->addAction("Drukuj dane wspólnika", this, [this] { Drukuj(2); });
        }
        const auto& przyciski = Ramka->childList();
        QWidget* przycisk = przyciski.size() >= 3 ? przyciski[2] : static_cast<QWidget*>(this);
        menuDrukowania_->popup(przycisk->mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (*pozycja == 1) {
        if (WorkSpace) WorkSpace->wybierz();
        wywolajBiblioteke("Druki", "DrukujWspolnikow", "Drukuj zestawienie", {Wartosc()});
    } else if (*pozycja == 2) {
        if (WorkSpace) WorkSpace->wybierz();
        DrukujWspolnika();
    }
}

void PlanWspolnikow::DrukujWspolnika()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    // The calculator reads the row as the partner editor does (the person, the return form,
    // the exemption periods, the holidays, the start date), so the sheet shows the editor's
    // table for it.
    auto zus = ZusWspolnika::nowe();
    zus->fromDB();
    // A damaged stored value is printed empty and told; a value beyond any computation stops
    // the print, not the program.
    Wartosc miesiace;
    try {
        miesiace = zus->oblicz(zus->toArray());
    } catch (const BladWykonania& b) {
        NIEPOWODZENIE("Nie można obliczyć składek ZUS wspólnika: " + b.tekst());
        return;
    }
    if (!zus->odrzucone.empty()) {
        std::string tekst;
        for (const std::string& o : zus->odrzucone)
            tekst += o + ".\n";
        POWIADOMIENIE(tekst + "Takie wartości wydrukowano jako puste; popraw je w danych wspólnika.");
        WorkSpace->wybierz();
    }
    auto logiczna = [this](const char* k) { return WorkSpace->maPole(k) && WorkSpace->pole(k).jakoLogiczna(); };
    const Wartosc zdrowotneWPKPiR(logiczna("PKPIR_Z"));
    // The social and Labour Fund postings as the editor's choices show them: only a tax book
    // books them, and FP_PIT keeps the Labour Fund's choice negated.
    const bool ksiega = FaktyFormy::biezace().ksiegaPodatkowa();
    const Wartosc spoleczneWPKPiR(ksiega && logiczna("PKPIR"));
    const Wartosc fpWPKPiR(ksiega && WorkSpace->maPole("FP_PIT") && !logiczna("FP_PIT"));
    WorkSpace->wybierz();
    wywolajBiblioteke("Druki", "DrukujWspolnika", "Drukuj dane wspólnika",
                      {Wartosc(), miesiace, zdrowotneWPKPiR, spoleczneWPKPiR, fpWPKPiR});
}

void PlanWspolnikow::usun()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    if (PYTANIE(PYTANIE_USUNIECIA)) {
        // A row held by another workstation is refused with the layer's own message.
        if (USUNREKORD()) WybierzTaFirme();
    }
    WorkSpace->wybierz();
    WorkSpace->naPoczatek();
    Przegladarka->RefreshAll();
    // The strip must not go on describing the partners as they were before the delete.
    SprawdzSumeUdzialow();
    showInfo(1, lUdzialyWspolnikowNieSumujaSie);
}

void PlanWspolnikow::stawkiIWspolczynniki()
{
    otworzKlase("PlanWspolczynnikowPlac", "Stawki");
}

void PlanWspolnikow::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("PlanWspolnikow", [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
    r.metodaKlasy("PlanWspolnikow", "SprawdzSumeUdzialow", [](Argumenty a) {
        std::optional<double> tolerancja;
        if (!a.empty() && !a[0].jestNil()) tolerancja = a[0].liczbaLubZero();
        Tablica bledy;
        for (const std::string& b : SprawdzSumeUdzialow(tolerancja))
            bledy.emplace_back(b);
        return Wartosc(std::move(bledy));
    });
    // The "Udział" text of the current row of the selected work area, for the printed
    // partners summary.
    r.metodaKlasy("PlanWspolnikow", "Udzial", [](Argumenty) {
        if (SELECT() <= 0) return Wartosc("");
        return Wartosc(UdzialWiersza(biezacyObszar()));
    });
    r.metodaKlasy("PlanWspolnikow", "initClass", [](Argumenty) {
        initClass();
        return Wartosc();
    });
}

} // namespace jx
