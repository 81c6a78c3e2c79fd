// Prepares a program folder's data root as a user's first start leaves it, by running the
// program's own start function with a scripted user: the quick start skipped, a company and
// its owner typed in, the cloud-backup question switched off, the program ended. Run in the
// program folder, headless (QT_QPA_PLATFORM=offscreen). Used by the smoke run of the program.

#include "EdycjaFirmy.h"
#include "EdycjaWspolnikow.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "PrzyciskZIkona.h"
#include "Start.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace jx;

// Every question is answered "no" and switched off where it can be, except the editor's
// questions about fields left empty, which let the save go on.
class Odpowiedzi : public Rozmowca {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        std::fprintf(stderr, "komunikat: %s\n", k.tekst.c_str());
        const bool tak = k.tekst == EdycjaFirmy::PYTANIE_O_REGON || k.tekst == EdycjaFirmy::PYTANIE_O_URZAD;
        return {tak, !tak};
    }
} odpowiedzi;

template <class T>
T* widoczne()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) return t;
    return nullptr;
}

jx::PrzyciskZIkona* przycisk(const std::string& etykieta)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<jx::PrzyciskZIkona*>(w); p != nullptr && p->isVisible() && p->caption() == etykieta)
            return p;
    return nullptr;
}

int krok = 0;
QElapsedTimer zegar;

void uzytkownik()
{
    // A loaded machine (a whole test run beside other builds) can take a minute over the
    // first start alone, so only three minutes without the end count as stuck.
    if (zegar.elapsed() > 180000) {
        std::fprintf(stderr, "Przygotowanie danych utknęło na kroku %d\n", krok);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                std::fprintf(stderr, "  widoczne okno: %s \"%s\"\n", w->metaObject()->className(),
                             w->windowTitle().toUtf8().constData());
        std::_Exit(3);
    }
    if (auto* pytanie = widoczne<QMessageBox>()) {
        // January: the year to begin with is the current one.
        pytanie->buttons().last()->click();
        return;
    }
    switch (krok) {
    case 0:
        if (auto* p = przycisk("Nowa firma")) {
            p->nacisnij();
            ++krok;
        }
        break;
    case 1:
        if (auto* p = przycisk("Pomiń")) p->nacisnij();
        if (auto* e = widoczne<EdycjaFirmy>()) {
            e->Pole[1]->ustawDana(Wartosc("Firma"));
            e->Pole[2]->ustawDana(Wartosc("Firma Testowa Jan Kowalski"));
            e->Pole[3]->ustawDana(Wartosc("5260250274"));
            if (e->zapisz()) ++krok;
        }
        break;
    case 2:
        if (auto* e = widoczne<EdycjaWspolnikow>()) {
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
            e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
            e->Pole[EdycjaWspolnikow::PESEL]->ustawDana(Wartosc("44051401359"));
            e->Pole[EdycjaWspolnikow::NIP]->ustawDana(Wartosc("1234563218"));
            if (e->zapisz()) ++krok;
        }
        break;
    case 3:
        if (auto* o = shell::Okno::instancja(); o != nullptr && o->isVisible()) {
            ++krok;
            o->close();
        }
        break;
    default:
        break;
    }
}

void przyStarcie()
{
    ustawRozmowce(&odpowiedzi);
    zegar.start();
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, uzytkownik);
    timer->start(50);
}

} // namespace

int main(int argc, char* argv[])
{
    qAddPreRoutine(przyStarcie);
    const int kod = jx::shell::start(argc, argv);
    return krok == 4 ? kod : 4;
}
