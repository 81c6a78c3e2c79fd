// The main window's toolbar: the functions the user put on it from FUNKCJE, the edit
// button that opens the toolbar editor, and the fixed part with the period, the default
// warehouse, the shown sub-register, the unposted-documents switch and the company notes.

#include "PasekNarzedzi.h"

#include "Okno.h"
#include "OknoEdycjiPaskaNarzedzi.h"
#include "ikony/IkonyPaska.h"

#include "Bitmapa.h"
#include "DpiScale.h"
#include "IndeksyTabel.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "MenuGlowne.h"
#include "Opcje.h"
#include "RejestrKlas.h"
#include "Siec.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "FunkcjeWyrazen.h"
#include "Wyrazenie.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnajdzLubDopisz.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <vector>

namespace jx::shell {

// --- the slots and the catalogue ---

std::string kluczPrzycisku(int slot)
{
    return "Przycisk " + std::to_string(slot);
}

int maxIloscIkonPaska()
{
    const auto o = opcje();
    return o ? static_cast<int>(o->liczba("maxIloscIkonPaskaNarzedzi")) : 0;
}

IniFile& plikPaska()
{
    return *Ustawienia::ini(PLIK_PASKA, false);
}

std::vector<std::string> wczytajSloty(const IniFile& ini, int max)
{
    std::vector<std::string> sloty;
    for (int i = 1; i <= max; ++i) {
        std::string v = ALLTRIM(ini.get(SEKCJA_PASKA, kluczPrzycisku(i)));
        if (v.empty()) break;
        sloty.push_back(std::move(v));
    }
    return sloty;
}

std::optional<FunkcjaPaska> znajdzFunkcjePaska(const std::string& klucz)
{
    if (klucz.empty()) return std::nullopt;
    ObszarRoboczy& o = biezacyObszar();
    auto pasuje = [&] { return !o.eof() && ALLTRIM(o.pole("FUNKCJA").jakoTekst()) == klucz; };
    bool jest = false;
    if (numerPorzadku(o) > 0) {
        // A seek of a shorter key would stop at a longer one beginning with it ("Faktury" at
        // "Faktury VAT"); only the very key names the function.
        jest = DBSEEK(Wartosc(klucz)) && pasuje();
    } else {
        o.naPoczatek();
        while (!o.eof() && !pasuje())
            o.pomin();
        jest = !o.eof();
    }
    if (!jest) return std::nullopt;
    return FunkcjaPaska{ALLTRIM(o.pole("FUNKCJA").jakoTekst()), ALLTRIM(o.pole("MAKRO").jakoTekst()),
                        ALLTRIM(o.pole("WARUNEK").jakoTekst()), static_cast<int>(o.pole("IMAGE").liczbaLubZero())};
}

std::optional<FunkcjaPaska> wbudowanaFunkcjaPaska(const std::string& klucz)
{
    const OpisTabeli* opis = Katalog::tabela("FUNKCJE");
    if (opis == nullptr || klucz.empty()) return std::nullopt;
    for (const WierszDanych& wiersz : opis->dane) {
        FunkcjaPaska f;
        for (const auto& [pole, wartosc] : wiersz) {
            if (pole == "FUNKCJA") f.funkcja = ALLTRIM(wartosc.jakoTekst());
            else if (pole == "MAKRO") f.makro = ALLTRIM(wartosc.jakoTekst());
            else if (pole == "WARUNEK") f.warunek = ALLTRIM(wartosc.jakoTekst());
            else if (pole == "IMAGE")
                f.image = static_cast<int>(wartosc.liczbaLubZero());
        }
        if (f.funkcja == klucz) return f;
    }
    return std::nullopt;
}

std::vector<FunkcjaPaska> wbudowaneFunkcjePaska()
{
    std::vector<FunkcjaPaska> funkcje;
    const OpisTabeli* opis = Katalog::tabela("FUNKCJE");
    if (opis == nullptr) return funkcje;
    for (const WierszDanych& wiersz : opis->dane)
        for (const auto& [pole, wartosc] : wiersz)
            if (pole == "FUNKCJA")
                if (auto f = wbudowanaFunkcjaPaska(ALLTRIM(wartosc.jakoTekst()))) funkcje.push_back(*f);
    return funkcje;
}

std::string nazwaWywolania(const std::string& makro)
{
    const std::string tekst = ALLTRIM(makro);
    std::size_t koniec = 0;
    while (koniec < tekst.size() && (std::isalnum(static_cast<unsigned char>(tekst[koniec])) || tekst[koniec] == '_'))
        ++koniec;
    if (koniec == 0 || koniec >= tekst.size() || tekst[koniec] != '(') return "";
    return tekst.substr(0, koniec);
}

bool funkcjaPaskaDostepna(const std::string& makro)
{
    const std::string nazwa = nazwaWywolania(makro);
    if (nazwa.empty()) return false;
    return znajdzFunkcje(nazwa) != nullptr || RejestrKlas::instancja().istnieje(nazwa);
}

void wykonajMakroFunkcji(const std::string& makro)
{
    if (!funkcjaPaskaDostepna(makro)) {
        const std::string nazwa = nazwaWywolania(makro);
        throw BladWykonania(nazwa.empty() ? "Wyrażenie nie jest wywołaniem funkcji programu: " + ALLTRIM(makro)
                                          : "Nieznana funkcja: " + nazwa + "()");
    }
    kompilujBlok("{||" + ALLTRIM(makro) + "}")->wykonaj({});
}

std::vector<FunkcjaPaska> funkcjeDoWyboru()
{
    std::vector<FunkcjaPaska> wynik;
    ZachowanieObszaru obszar;
    const int funkcje = OTWORZZBIOR("FUNKCJE", Wartosc(), false);
    if (funkcje > 0) {
        try {
            ObszarRoboczy& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin())
                wynik.push_back({ALLTRIM(o.pole("FUNKCJA").jakoTekst()), ALLTRIM(o.pole("MAKRO").jakoTekst()),
                                 ALLTRIM(o.pole("WARUNEK").jakoTekst()),
                                 static_cast<int>(o.pole("IMAGE").liczbaLubZero())});
        } catch (const BladWykonania&) {
            // The rows read so far are offered.
        }
        DBSELECTAREA(funkcje);
        ZAMKNIJZBIOR();
    }
    // The rows the program brings are offered also where the year's table lacks them.
    for (const FunkcjaPaska& f : wbudowaneFunkcjePaska())
        if (std::none_of(wynik.begin(), wynik.end(), [&](const FunkcjaPaska& w) { return w.funkcja == f.funkcja; }))
            wynik.push_back(f);
    std::erase_if(wynik, [](const FunkcjaPaska& f) { return f.funkcja.empty() || !funkcjaPaskaDostepna(f.makro); });
    std::stable_sort(wynik.begin(), wynik.end(),
                     [](const FunkcjaPaska& a, const FunkcjaPaska& b) { return a.funkcja < b.funkcja; });
    return wynik;
}

std::string zakodujMakro(const std::string& makro)
{
    return STRTRAN(makro, "'", "@apo@");
}

std::string odkodujMakro(const std::string& zakodowane)
{
    return STRTRAN(zakodowane, "@apo@", "'");
}

std::string blokPrzyciskuPaska(const std::string& makro)
{
    return "{||Okno():uruchomZPaskaNarzedzi('" + zakodujMakro(ALLTRIM(makro)) + "')}";
}

bool warunekFunkcjiSpelniony(const std::string& warunek)
{
    if (ALLTRIM(warunek).empty()) return true;
    return !Wyrazenie::kompiluj(warunek)->oblicz().pusta();
}

int uzupelnijFunkcjeInstalacji()
{
    const OpisTabeli* opis = Katalog::tabela("FUNKCJE");
    if (opis == nullptr || opis->dane.empty()) return 0;
    ZachowanieObszaru obszar;
    const int funkcje = OTWORZZBIOR("FUNKCJE", Wartosc(), false);
    if (funkcje <= 0) return 0;
    int dopisane = 0;
    // The rows of the installation whose function the table lacks.
    const auto brakujace = [&] {
        std::vector<const WierszDanych*> w;
        for (const WierszDanych& wiersz : opis->dane) {
            std::string klucz;
            for (const auto& [pole, wartosc] : wiersz)
                if (pole == "FUNKCJA") klucz = ALLTRIM(wartosc.jakoTekst());
            DBSELECTAREA(funkcje);
            if (!klucz.empty() && !znajdzFunkcjePaska(klucz)) w.push_back(&wiersz);
        }
        return w;
    };
    try {
        // Programs building their first toolbar together look again inside the table's section
        // (the one look-up that appends): each function is added once.
        znajdzLubDopisz(
            "WBUDOWANE FUNKCJE", [&] { return brakujace().empty(); },
            [&] {
                for (const WierszDanych* wiersz : brakujace()) {
                    DBSELECTAREA(funkcje);
                    // A row that cannot be appended now comes at the next build.
                    if (!RECAPPEND(true)) continue;
                    for (const auto& [pole, wartosc] : *wiersz)
                        biezacyObszar().ustawPole(pole, wartosc);
                    RECUNLOCK();
                    ++dopisane;
                }
                return true;
            });
    } catch (const BladWykonania&) {
        // The rows written so far stay; the rest come at the next build.
    }
    DBSELECTAREA(funkcje);
    ZAMKNIJZBIOR();
    return dopisane;
}

std::vector<QAction*> czescKonfigurowalna(const QToolBar& pasek, const QWidget* przyciskEdycji)
{
    std::vector<QAction*> akcje;
    for (QAction* a : pasek.actions()) {
        if (przyciskEdycji != nullptr && pasek.widgetForAction(a) == przyciskEdycji) break;
        akcje.push_back(a);
    }
    return akcje;
}

bool wolnoUruchomicZPaska(const std::string& funkcja)
{
    return KontrolaUzytkownikow::zezwolNaWywolanie(NAZWA_PASKA, funkcja);
}

// --- the runner ---

namespace {

// True only while a toolbar expression is being evaluated.
bool uruchamianieZPaska = false;

std::string tekstBleduPaska(const std::exception& blad)
{
    return std::string("Nie można wykonać funkcji z paska narzędzi:\r\n") + blad.what();
}

} // namespace

void Okno::uruchomZPaskaNarzedzi(const std::string& zakodowane)
{
    if (uruchamianieZPaska) return;
    std::optional<std::string> blad;
    {
        // Cleared on every way out, an error included: a flag left set would silently
        // disable every button of the toolbar until the program restarts.
        struct Flaga {
            Flaga() { uruchamianieZPaska = true; }
            ~Flaga() { uruchamianieZPaska = false; }
        } flaga;
        try {
            kompilujBlok("{||" + ALLTRIM(odkodujMakro(zakodowane)) + "}")->wykonaj({});
        } catch (const BladWykonania& e) {
            // The function a row names may not be there at all; the user is told and the
            // program goes on, with every open window and its edits.
            blad = tekstBleduPaska(e);
        }
    }
    if (blad) NIEPOWODZENIE(*blad);
}

bool Okno::trwaUruchamianieZPaska()
{
    return uruchamianieZPaska;
}

void zarejestrujPasekNarzedzi()
{
    auto& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Okno");
    rejestr.metodaKlasy("Okno", "uruchomZPaskaNarzedzi", [](Argumenty a) {
        Okno::uruchomZPaskaNarzedzi(argument(a, 0).jakoTekst());
        return RejestrKlas::instancja().klasa("Okno");
    });
    OknoEdycjiPaskaNarzedzi::zarejestrujKlase();
}

// --- the toolbar ---

namespace {

// The toolbar's size option: 2 large icons, 1.5 large icons in the medium style.
struct WielkoscPaska {
    bool duze = false;
    bool sredni = false;
};

WielkoscPaska wielkoscPaska()
{
    const auto o = opcje();
    const double w = o ? o->liczba("wielkoscPaskaNarzedzi") : 1;
    return {w == 2 || w == 1.5, w == 1.5};
}

// A button of pictures only: a screen reader names it by its function, the tooltip says
// more.
QToolButton* przycisk(QToolBar* pasek, const QIcon& ikona, const QString& nazwa, const QString& podpowiedz,
                      std::function<void()> dzialanie)
{
    auto* b = new QToolButton(pasek);
    b->setIcon(ikona);
    b->setAccessibleName(nazwa);
    b->setToolTip(podpowiedz);
    b->setAutoRaise(true);
    b->setIconSize(pasek->iconSize());
    QObject::connect(b, &QToolButton::clicked, b, [f = std::move(dzialanie)] { f(); });
    return b;
}

std::function<void()> poNazwiePaska(DzialaniePoNazwie d, std::string nazwa)
{
    return [d = std::move(d), nazwa = std::move(nazwa)] { wykonajPoNazwie(d, nazwa); };
}

// One configurable button; the block is compiled before the button exists, so a failure
// leaves nothing behind.
QToolButton* przyciskFunkcji(QToolBar* pasek, const FunkcjaPaska& f, const std::string& klucz, WielkoscPaska w)
{
    const std::string tekstBloku = blokPrzyciskuPaska(f.makro);
    const BlokPtr blok = kompilujBlok(tekstBloku);
    const QPixmap bitmapa = bitmapaPaska(f.image, w.duze, pasek->iconSize().width());
    auto* b =
        przycisk(pasek, QIcon(bitmapa), QString::fromStdString(klucz), QString::fromStdString(klucz), [blok, klucz] {
            if (!wolnoUruchomicZPaska(klucz)) return;
            try {
                EVAL(Wartosc(blok));
            } catch (const BladWykonania& e) {
                NIEPOWODZENIE(tekstBleduPaska(e));
            }
        });
    b->setObjectName(QString::fromStdString(klucz));
    b->setProperty("funkcja", QString::fromStdString(klucz));
    b->setProperty("blok", QString::fromStdString(tekstBloku));
    if (w.sredni) b->setProperty("styl", "sredni");
    return b;
}

// Slots in order; a separator closes a group that has a button, so a leading or doubled
// one and the separator of a group whose buttons were all left out are dropped.
void dodajFunkcje(QToolBar* pasek, WielkoscPaska w)
{
    ZachowanieObszaru obszar;
    const std::vector<std::string> sloty = wczytajSloty(plikPaska(), maxIloscIkonPaska());
    const int funkcje = sloty.empty() ? -1 : OTWORZZBIOR("FUNKCJE", Wartosc(), false);
    int grupa = 0;
    for (const std::string& v : sloty) {
        if (v == SEPARATOR_PASKA) {
            if (grupa > 0) pasek->addSeparator();
            grupa = 0;
            continue;
        }
        std::optional<FunkcjaPaska> f;
        if (funkcje > 0) {
            DBSELECTAREA(funkcje);
            f = znajdzFunkcjePaska(v);
        }
        // A year's table that could not be opened or completed (a read-only folder) still
        // has the program's own rows: the user's buttons stay.
        if (!f) f = wbudowanaFunkcjaPaska(v);
        // A function whose part of the program is not there yet gets no button.
        if (!f || !funkcjaPaskaDostepna(f->makro)) continue;
        try {
            if (!warunekFunkcjiSpelniony(f->warunek)) continue;
            QToolButton* b = przyciskFunkcji(pasek, *f, v, w);
            pasek->addWidget(b);
            // The medium style: the buttons stand out on the button face colour. Set once
            // on the toolbar, which makes its buttons flat as they are added.
            b->setAutoRaise(!w.sredni);
            ++grupa;
        } catch (const BladWykonania&) {
            // A condition or block in error leaves the slot without a button, silently.
        }
    }
    if (funkcje > 0) {
        DBSELECTAREA(funkcje);
        ZAMKNIJZBIOR();
    }
    if (grupa > 0) pasek->addSeparator();
}

} // namespace

int Okno::rozmiarPrzycisku() const
{
    return DpiScale::Scale(wielkoscPaska().duze ? 48 : 34);
}

void Okno::ustawStatyke(QLabel* statyka, QAction* akcja, const std::string& tekst)
{
    statyka->setText(QString::fromStdString(tekst));
    // An empty caption takes no room on the toolbar.
    const bool pusty = QString::fromStdString(tekst).trimmed().isEmpty();
    if (akcja != nullptr) akcja->setVisible(!pusty);
    statyka->setFixedWidth(pusty ? 0 : statyka->sizeHint().width());
}

void Okno::ulozPasek()
{
    if (oToolbar == nullptr) return;
    ++ileUlozenPaska_;
    oToolbar->adjustSize();
    oToolbar->update();
}

void Okno::zaladujPasekNarzedzi()
{
    ++ileBudowPaska_;
    const int bs = rozmiarPrzycisku();
    const WielkoscPaska w = wielkoscPaska();
    if (oToolbar != nullptr) {
        removeToolBar(oToolbar);
        oToolbar->deleteLater();
    }
    auto* pasek = new QToolBar(this);
    pasek->setObjectName("oToolbar");
    pasek->setMovable(false);
    pasek->setFloatable(false);
    pasek->setFixedHeight(bs);
    const int ikony = bs - DpiScale::Scale(12);
    pasek->setIconSize(QSize(ikony, ikony));
    oToolbar = pasek;
    auto ikona = [&](int numer) { return QIcon(bitmapaPaska(numer, w.duze, ikony)); };

    // The functions that come with the program reach each year's table once per run.
    static std::set<std::string> uzupelnione;
    const std::string katalogDanych = ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst();
    if (!katalogDanych.empty() && uzupelnione.insert(katalogDanych).second) uzupelnijFunkcjeInstalacji();
    dodajFunkcje(pasek, w);

    QIcon ikonaEdycji = Bitmapa::ikona(2);
    if (ikonaEdycji.isNull()) ikonaEdycji = QIcon(bitmapaPaska(2, false, bs / 2));
    oToolbarEditButton = przycisk(pasek, ikonaEdycji, "Dodaj nową funkcję", "Dodaj nową funkcję",
                                  [this] { OknoEdycjiPaskaNarzedzi::dodajUsun(oToolbarEditButton); });
    oToolbarEditButton->setFixedWidth(bs / 2);
    oToolbarEditButton->setIconSize(QSize(bs / 2 - 4, bs / 2 - 4));
    pasek->addWidget(oToolbarEditButton);
    pasek->addSeparator();

    const auto o = opcje();
    const bool ciemny = o && o->wartosc("darkMode").jakoLogiczna();
    QFont czcionka = font();
    czcionka.setPixelSize(DpiScale::Scale(15));
    czcionka.setBold(true);
    auto statyka = [&](const QString& tekst, bool jasna) {
        auto* s = new QLabel(tekst, pasek);
        s->setFont(czcionka);
        s->setAlignment(Qt::AlignCenter);
        s->setContentsMargins(DpiScale::Scale(2), 0, DpiScale::Scale(6), 0);
        if (jasna) s->setStyleSheet("color: white");
        return s;
    };

    pasek->addWidget(przycisk(pasek, ikona(185), "Zmiana okresu księgowego",
                              "Naciśnij jeśli chcesz zmienić okres księgowy",
                              poNazwiePaska({"ZmienMiesiac", "new", {}}, "Zmiana okresu księgowego")));
    oOkres = statyka(QString::fromStdString(biezacyOkres()), ciemny);
    pasek->addWidget(oOkres);
    pasek->addSeparator();

    pasek->addWidget(przycisk(pasek, ikona(198), "Zmiana domyślnego magazynu",
                              "Naciśnij jeśli chcesz zmienić domyślny magazyn",
                              poNazwiePaska({"", "ZmienMagazyn", {}}, "Zmiana domyślnego magazynu")));
    oMagazyn = statyka("", ciemny);
    akcjaMagazynu_ = pasek->addWidget(oMagazyn);
    ustawStatyke(oMagazyn, akcjaMagazynu_, biezacyMagazyn());
    pasek->addSeparator();

    pasek->addWidget(przycisk(pasek, ikona(197), "Zmiana ewidencji", "Naciśnij jeśli chcesz zmienić ewidencję",
                              poNazwiePaska({"Ewidencje", "ZmienPokazywana", {}}, "Zmiana ewidencji")));
    oEwidencja = statyka("", ciemny);
    akcjaEwidencji_ = pasek->addWidget(oEwidencja);
    ustawStatyke(oEwidencja, akcjaEwidencji_, biezacaEwidencja());
    pasek->addSeparator();

    const QString podpowiedzDokumentow = "Naciśnij jeśli chcesz zmienić, które dokumenty są uwzględniane";
    oUwzgledniajDokumentyZaksiegowane = pasek->addWidget(przycisk(
        pasek, ikona(9), "Dokumenty zaksięgowane", podpowiedzDokumentow, [this] { zmienUwzglednienieDokumentow(); }));
    oUwzgledniajDokumentyPlus = pasek->addWidget(statyka("+", false));
    oUwzgledniajDokumentyNiezaksiegowane =
        pasek->addWidget(przycisk(pasek, ikona(8), "Dokumenty niezaksięgowane", podpowiedzDokumentow,
                                  [this] { zmienUwzglednienieDokumentow(); }));
    QLabel* wykrzyknik = statyka("!", false);
    wykrzyknik->setStyleSheet("color: #d01010");
    oUwzgledniajDokumentyWykrzyknik = pasek->addWidget(wykrzyknik);
    const bool niezaksiegowane = o && o->wartosc("uwzgledniajNiezaksiegowaneDokumenty").jakoLogiczna();
    for (QAction* a : wskaznikiNiezaksiegowanych()) {
        a->setProperty("cargo", !niezaksiegowane);
        a->setVisible(niezaksiegowane);
    }
    pasek->addSeparator();

    pasek->addWidget(przycisk(pasek, ikona(287), "Notatki", "Naciśnij jeśli chcesz edytować notatki firmy",
                              poNazwiePaska({"OknoEdycjiNotatek", "new", {}}, "Notatki")));
    oNotatki = statyka(QString(20, ' '), ciemny);
    pasek->addWidget(oNotatki);

    addToolBar(Qt::TopToolBarArea, pasek);
    // The button that shows the buttons a narrow window has no room for.
    for (QToolButton* b : pasek->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        b->setAccessibleName(QStringLiteral("Więcej przycisków paska narzędzi"));
    pasek->show();
    ulozPasek();
    ustawNotatki();
}

} // namespace jx::shell
