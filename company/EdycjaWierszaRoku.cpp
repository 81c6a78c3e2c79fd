#include "EdycjaWierszaRoku.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Komunikaty.h"
#include "ParserXql.h"
#include "PrzyciskZIkona.h"
#include "Uklad.h"

#include <QEventLoop>

namespace jx {

std::string EdycjaWierszaRoku::IstniejeKluczSQL()
{
    const Wartosc rok = Pole[1]->pobierzDana();
    return XQLPARSE("ROK_KS={1}", Argumenty(&rok, 1));
}

bool EdycjaWierszaRoku::zapiszBezSprawdzania()
{
    // The base's save without the checks: a column another workstation saved since the load
    // keeps its value, one changed on both is asked about.
    if (!WorkSpace) return false;
    return zapiszBezSprawdzenPol();
}

void EdycjaWierszaRoku::ulozPrzyciski()
{
    if (Przycisk.size() < 3) return;
    if (prowadzone_) {
        const int x = (drawingAreaCurrentSize().szerokosc - 210) / 2;
        Uklad::umiesc(Przycisk[0], {x, 10}, {100, 25});
        Uklad::umiesc(Przycisk[2], {x + 110, 10}, {100, 25});
        return;
    }
    Uklad::umiesc(Przycisk[0], {145, 10}, {100, 25});
    Uklad::umiesc(Przycisk[1], {255, 10}, {100, 25});
    Uklad::umiesc(Przycisk[2], {365, 10}, {100, 25});
}

void EdycjaWierszaRoku::rozpocznijProwadzenie(int rok, QEventLoop& petla, bool& potwierdzono, bool pobrac)
{
    wylaczPrzyciskiPoruszania();
    Pole[1]->disable();
    Pole[1]->ustawDana(Wartosc(rok));
    Przycisk[1]->hide();
    prowadzone_ = true;
    ulozPrzyciski();
    QObject::connect(this, &QObject::destroyed, &petla, &QEventLoop::quit);
    zakonczProwadzenie_ = [&petla, &potwierdzono] {
        potwierdzono = true;
        petla.quit();
    };
    Przycisk[0]->activate = [this](PrzyciskZIkona&) { zakonczProwadzenie_(); };
    if (pobrac) przyciskPobierz()->activate(*przyciskPobierz());
}

void EdycjaWierszaRoku::zakonczProwadzenie()
{
    zakonczProwadzenie_ = {};
    Przycisk[0]->activate = {};
    prowadzone_ = false;
    destroy();
}

bool EdycjaWierszaRoku::moznaZamknac()
{
    if (!prowadzone_) return OknoEdycji::moznaZamknac();
    // Closing the frame confirms, as the only button does; otworz then stores and closes.
    if (zakonczProwadzenie_) zakonczProwadzenie_();
    return false;
}

} // namespace jx
