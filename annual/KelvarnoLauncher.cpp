/*
 * Shows a tree of start choices and turns the marked one into a program start or a file deletion.
 * The window builds its controls first, then uzupelnijPozycje() collects entries into aPozycje,
 * sorts them and makes the tree from that order. An entry is an array whose first element is its
 * kind, and a tree item carries its entry in xDane. The buttons and the list callbacks read that
 * entry back through oLista->getData() and branch on the kind. After a deletion the whole list is
 * read again from disk.
 */
#include "KelvarnoLauncher.h"

#include "assets/Kelvarno.h"

#include "Komunikaty.h"
#include "Losowanie.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "Pliki.h"
#include "PoleRozgalezione.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QDateTime>

#include <algorithm>
#include <filesystem>

namespace jx {

namespace {

using podstawy::Kelvarno;

constexpr int KLAWISZ_F2 = 65649;
constexpr int KLAWISZ_F8 = 65655;

// Counts from 1: with three elements, i = 3 reads index 2, while i = 0, i = 4 or a value that is
// no array give nil. The nil is static because a reference to it is returned.
const Wartosc& element(const Wartosc& w, std::size_t i)
{
    static const Wartosc nil;
    return w.jestTablica() && i >= 1 && i <= w.tablica()->size() ? (*w.tablica())[i - 1] : nil;
}

std::string tekst(const Wartosc& w, std::size_t i)
{
    return element(w, i).jakoTekst();
}

int rodzaj(const Wartosc& w)
{
    return static_cast<int>(element(w, 1).liczbaLubZero());
}

// A partner entry: 2, name key, first name and surname, the same again, first name,
// surname, NIP, PESEL.
Wartosc pozycjaWspolnika(const ObszarRoboczy& o)
{
    const std::string imie = ALLTRIM(o.pole("IMIE").jakoTekst());
    const std::string nazwisko = ALLTRIM(o.pole("NAZWISKO").jakoTekst());
    // uruchom() reads elements 5 to 8 by number, so a change of order here must be made there too.
    // The name key puts the surname first and decides which group an entry falls into.
    return Wartosc(Tablica{Wartosc(static_cast<int>(Kelvarno::WSPOLNIK)), Wartosc(nazwisko + " " + imie),
                           Wartosc(imie + " " + nazwisko), Wartosc(imie + " " + nazwisko), Wartosc(imie),
                           Wartosc(nazwisko), Wartosc(ALLTRIM(o.pole("NIP").jakoTekst())),
                           Wartosc(ALLTRIM(o.pole("PESEL").jakoTekst()))});
}

// The start bridge makes two program arguments of each pair, such as "-jxwimie" and "Zofia".
Wartosc para(const char* nazwa, const std::string& wartosc)
{
    return Wartosc(Tablica{Wartosc(nazwa), Wartosc(wartosc)});
}

} // namespace

// The pointer is returned also when init() stopped early, so a non-null result doesn't mean a
// filled window.
KelvarnoLauncher* KelvarnoLauncher::nowe(std::optional<int> rok)
{
    auto* okno = new KelvarnoLauncher;
    okno->init(rok);
    return okno;
}

void KelvarnoLauncher::init(std::optional<int> rok)
{
    // RokKsiegowy is read even when a year was given, since the argument of value_or is evaluated
    // first.
    nRok = rok.value_or(static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero()));
    aRozmiar = {600, 400};
    OknoNormalne::init(aRozmiar, "Kelvarno " + std::to_string(nRok));
    create();
    close = [] { return true; };
    tworzPola();
    // The controls exist by now, but the list is still empty and nothing has been shown.
    if (status() != 1) return;
    // The frame around the drawing area is grown by the window framework, so the drawing
    // area keeps its 600 x 400.
    minSize(aRozmiar);
    pokaz();
    centruj();
    auto* oczekiwanie = new OknoOczekiwania("Przygotowywanie danych...");
    oczekiwanie->show();
    uzupelnijPozycje();
    oczekiwanie->destroy();
}

void KelvarnoLauncher::tworzPola(std::optional<int> wysokosc)
{
    // By default 400 - 10 = 390, so the list is 580 wide and 345 high. The buttons take 10 to 35
    // and the list 45 to 390.
    const int h = wysokosc.value_or(aRozmiar.wysokosc - 10);
    oLista = new PoleRozgalezione(drawingArea(), {10, 45}, {aRozmiar.szerokosc - 20, h - 45});
    oLista->clear();
    oLista->bOnMarked = [this] { uaktualnijPrzyciski(); };
    oLista->bOnSelected = [this] { uruchom(); };
    struct Opis {
        const char* etykieta;
        int ikona;
        const char* pomoc;
        int klawisz;
        void (KelvarnoLauncher::*akcja)();
    };
    // The order here fixes the indexes in aPrzyciski; uaktualnijPrzyciski() relies on "Usuń" being
    // at 1. A zero key means no shortcut, a null action means the button just closes the window.
    const Opis opisy[] = {
        {"Otwórz", 9, "Naciśnij jeśli chcesz otworzyć wybraną opcję.", KLAWISZ_F2, &KelvarnoLauncher::uruchom},
        {"Usuń", 12, "Naciśnij jeśli chcesz usunąć wybrane zeznanie.", KLAWISZ_F8, &KelvarnoLauncher::usun},
        {"Anuluj", 24, "Naciśnij jeśli chcesz zamknąć i wrócić.", 0, nullptr},
    };
    for (const Opis& o : opisy) {
        auto* b = new PrzyciskZIkona(drawingArea(), std::nullopt, {100, 25}, o.etykieta, o.ikona);
        b->helpLink = Wartosc(o.pomoc);
        b->setToolTip(QString::fromUtf8(o.pomoc));
        if (o.klawisz != 0) b->ustawSkrotKlawiszowy(o.klawisz);
        // The action is captured by value, because o refers to a local array that is gone when the
        // button is pressed.
        if (o.akcja != nullptr)
            b->activate = [this, akcja = o.akcja](PrzyciskZIkona&) { (this->*akcja)(); };
        else
            b->activate = [this](PrzyciskZIkona&) { destroy(); };
        aPrzyciski.push_back(b);
    }
    organizujPrzyciski();
}

void KelvarnoLauncher::organizujPrzyciski()
{
    int razem = 0;
    for (const PrzyciskZIkona* b : aPrzyciski)
        razem += Uklad::rozmiar(b).szerokosc;
    razem += 10 * (static_cast<int>(aPrzyciski.size()) - 1);
    // Three buttons of width 100 take 300 + 20 = 320, so they start at 140, 250 and 360.
    int x = (aRozmiar.szerokosc - razem) / 2;
    for (PrzyciskZIkona* b : aPrzyciski) {
        Uklad::przesun(b, {x, 10});
        x += Uklad::rozmiar(b).szerokosc + 10;
    }
}

void KelvarnoLauncher::uzupelnijPozycje()
{
    {
        ZachowanieObszaru wybrany;
        aPozycje = {Wartosc(Tablica{Wartosc(static_cast<int>(Kelvarno::PROGRAM))})};
        // Without a partner table the list still gets the program and the statements; the close
        // belongs to a successful open alone.
        if (OTWORZZBIOR("WSPOLNIK", Wartosc(0)) > 0) {
            ObszarRoboczy& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin())
                aPozycje.push_back(pozycjaWspolnika(o));
            ZAMKNIJZBIOR();
        }
        for (Wartosc& info : Kelvarno::WczytajInformacjeOZestawieniach(nRok, true))
            aPozycje.push_back(std::move(info));
        // The loop below compares an entry just with the state left by the ones before it. A
        // person's entries must therefore stand together, and copies of a statement side by side
        // with the one to show first.
        Kelvarno::sortujPozycje(aPozycje);
    }

    oLista->clear();
    oLista->lAutoRozwin = true;
    std::string kluczGrupy;
    PoleRozgalezioneItem* grupa = nullptr;
    std::string ostatniKlucz;
    for (const Wartosc& p : aPozycje) {
        const int r = rodzaj(p);
        if (r == Kelvarno::PROGRAM) {
            oLista->addItem(nullptr, new PoleRozgalezioneItem("Uruchom program Kelvarno " + std::to_string(nRok), p));
            kluczGrupy.clear();
            grupa = nullptr;
            ostatniKlucz.clear();
            continue;
        }
        const std::string kluczNazwiska = tekst(p, Kelvarno::KLUCZ_NAZWISKA);
        if (kluczNazwiska != kluczGrupy) {
            // Counts the person's entries, hidden copies included. A partner alone gets no group,
            // only a single "Utwórz" item; a lone statement of someone who is no partner still
            // gets one.
            const auto ile = std::count_if(aPozycje.begin(), aPozycje.end(), [&](const Wartosc& q) {
                return rodzaj(q) != Kelvarno::PROGRAM && tekst(q, Kelvarno::KLUCZ_NAZWISKA) == kluczNazwiska;
            });
            if (ile == 1 && r == Kelvarno::WSPOLNIK) {
                kluczGrupy.clear();
                grupa = nullptr;
            } else {
                kluczGrupy = kluczNazwiska;
                // Made without an entry, which is how uruchom() tells a group from a choice.
                grupa = oLista->addItem(nullptr, new PoleRozgalezioneItem("Dla " + tekst(p, Kelvarno::IMIE_NAZWISKO)));
            }
            // Forgets the last key, so that a statement in one group can't hide one with the same
            // key in the next.
            ostatniKlucz.clear();
        }
        if (r == Kelvarno::WSPOLNIK) {
            if (grupa != nullptr)
                oLista->addItem(grupa, new PoleRozgalezioneItem("Dodaj nowe zeznanie", p));
            else
                oLista->addItem(nullptr, new PoleRozgalezioneItem(
                                             "Utwórz nowe zeznanie dla " + tekst(p, Kelvarno::IMIE_NAZWISKO), p));
            ostatniKlucz.clear();
        } else if (r == Kelvarno::ZESTAWIENIE) {
            const std::string klucz = tekst(p, Kelvarno::KLUCZ);
            // For K1, K1, K2 this adds the first K1 and K2. Right after a reset the last key is
            // empty, so a statement with an empty key is passed over there.
            if (klucz != ostatniKlucz && grupa != nullptr) {
                oLista->addItem(grupa,
                                new PoleRozgalezioneItem(
                                    tekst(p, Kelvarno::OPIS) + " (" + tekst(p, Kelvarno::DATA_MODYFIKACJI) + ")", p));
                ostatniKlucz = klucz;
            }
        }
    }
    oLista->SelectFirstItem();
    uaktualnijPrzyciski();
}

void KelvarnoLauncher::uaktualnijPrzyciski()
{
    // Marking can call this before the buttons are made, as the list gets its callbacks first.
    if (aPrzyciski.size() < 2) return;
    const PoleRozgalezioneItem* item = oLista != nullptr ? oLista->getData() : nullptr;
    aPrzyciski[1]->setEnabled(item != nullptr && rodzaj(item->xDane) == Kelvarno::ZESTAWIENIE);
}

std::string KelvarnoLauncher::utworzUID()
{
    const QDateTime teraz = QDateTime::currentDateTime();
    // 1 March 2025, 10:00:00 and the number 42 give 2025030110000000042. Within one second just
    // the last five digits tell two identifiers apart.
    return teraz.toString("yyyyMMddHHmmss").toStdString() + PADL(std::to_string(RANDOM(99999)), 5, "0");
}

void KelvarnoLauncher::uruchom()
{
    // Stays empty for the program item and when nothing is marked, which starts the program alone.
    Tablica argumenty;
    if (const PoleRozgalezioneItem* item = oLista->getData()) {
        const Wartosc& p = item->xDane;
        if (p.jestNil()) return; // a group item
        switch (rodzaj(p)) {
        case Kelvarno::WSPOLNIK: {
            const std::string imie = tekst(p, 5);
            const std::string nazwisko = tekst(p, 6);
            // Only the identifier loses its Polish letters; the names are passed as they stand in
            // the entry.
            argumenty = {para("jxuid", BEZPOLSKICHZNAKOW(imie + " " + nazwisko + " " + utworzUID())),
                         para("jxwimie", imie), para("jxwnazwisko", nazwisko), para("jxwnip", tekst(p, 7)),
                         para("jxwpesel", tekst(p, 8))};
            break;
        }
        case Kelvarno::ZESTAWIENIE:
            // A bare path, not a pair, so it reaches the program as one argument.
            argumenty = {Wartosc(NORMALIZEDIR(tekst(p, Kelvarno::PLIK)))};
            break;
        default:
            break;
        }
    }
    Kelvarno::uruchom(nRok, Wartosc(std::move(argumenty)));
    destroy();
}

void KelvarnoLauncher::usun()
{
    const PoleRozgalezioneItem* item = oLista->getData();
    if (item == nullptr || rodzaj(item->xDane) != Kelvarno::ZESTAWIENIE) return;
    // Copied before the refill, which clears the items this one belongs to.
    const std::string klucz = tekst(item->xDane, Kelvarno::KLUCZ);
    if (!PYTANIENACZAS(PYTANIE_O_USUNIECIE, CZAS_PYTANIA)) return;
    // Every saved copy of the statement, the ones not shown among them. A file that cannot be
    // deleted stays and shows again after the refill.
    for (const Wartosc& p : aPozycje)
        if (rodzaj(p) == Kelvarno::ZESTAWIENIE && tekst(p, Kelvarno::KLUCZ) == klucz) {
            // With an error code remove() doesn't throw, so one failure doesn't keep the other
            // copies from being deleted.
            std::error_code e;
            std::filesystem::remove(sciezkaZ(NORMALIZEDIR(tekst(p, Kelvarno::PLIK))), e);
        }
    // Must follow the loop, since it replaces the aPozycje being walked.
    uzupelnijPozycje();
}

bool KelvarnoLauncher::SortPozycje(const Wartosc& a, const Wartosc& b)
{
    return Kelvarno::SortPozycje(a, b);
}

void KelvarnoLauncher::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    // Creation by name shows the window but hands back no object. An argument that is no number
    // counts as no year, and a fraction is cut off.
    r.zarejestruj("KelvarnoLauncher", [](Argumenty a) -> ObiektPtr {
        const Wartosc& rok = argument(a, 0);
        nowe(rok.jestLiczba() ? std::optional<int>(static_cast<int>(rok.liczba())) : std::nullopt);
        return nullptr;
    });
    r.metodaKlasy("KelvarnoLauncher", "SortPozycje",
                  [](Argumenty a) { return Wartosc(SortPozycje(argument(a, 0), argument(a, 1))); });
}

} // namespace jx
