#include "EdycjaRoku.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "ParserXql.h"
#include "PoleLiczby.h"
#include "PoleSkaliPodatkowej.h"
#include "PrzyciskZIkona.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/BiezacyWiersz.h"

#include <QEventLoop>
#include <QPointer>

namespace jx {

namespace {

// Releases the row's lock on every path out of a write.
struct Odblokowanie {
    ZbiorRekordow& z;
    ~Odblokowanie() { z.odblokujRekord(); }
};

// The row of a year whose window is gone before it was confirmed: the year and its
// default scale, so that no blank row is left behind.
bool zapiszDomyslne(ZbiorRekordow& z, long rekord, int rok)
{
    z.wybierz();
    if (!z.idzDo(rekord)) {
        NIEPOWODZENIE("Nie można zapisać parametrów roku " + std::to_string(rok) +
                      ": tabela ROK nie ma już jego wiersza.");
        return false;
    }
    if (!z.zablokujRekord()) {
        NIEPOWODZENIE(OknoEdycji::TEKST_BLOKADY);
        return false;
    }
    Odblokowanie o{z};
    z.ustawPole("ROK_KS", Wartosc(rok));
    if (const auto s = PoleSkaliPodatkowej::skalaDomyslna(rok)) s->zapisz(z);
    return true;
}

} // namespace

jx::Rozmiar EdycjaRoku::rozmiarOkna(int rok)
{
    int y = 255;
    if (rok == 2019)
        y += 90;
    else if (rok == 2022)
        y += 110;
    return {610, y + 55};
}

PoleSkaliPodatkowej* EdycjaRoku::poleSkali() const
{
    return Pole.jako<PoleSkaliPodatkowej>(2);
}

void EdycjaRoku::TworzPola()
{
    // The panel depends on the accounting year, not on the year of the row shown.
    const int rk = podstawy::wiersz::rokKsiegowy();
    Rozmiar = rozmiarOkna(rk);
    int y = Rozmiar.wysokosc - 55;
    Pole.ustawRozmiar(2);
    WewnetrznyZbior = "ROK";
    // One year's row: the record buttons would stand where this window's buttons go.
    Poruszanie = false;

    new Napis(drawingArea(), {10, y}, "Rok księgowy");
    auto* rok = Pole.ustaw(1, new PoleLiczby(drawingArea(), {150, y}, {50, 20}));
    rok->Ustaw(4, 0, false);
    rok->create(67);
    rok->wymagane();

    y -= 30;
    auto* skala = Pole.ustaw(2, new PoleSkaliPodatkowej(drawingArea(), {10, y - 160}, {590, 190}));
    skala->bRok = [this] { return Pole[1]->pobierzDana(); };
    skala->create();
    y -= 190;

    const char* info = nullptr;
    if (rk == 2019) {
        info = INFO_2019;
        liniePanelu_ = {
            "Zgodnie z Ustawą z dnia 30 sierpnia 2019 r. - od października 2019 automatycznie w programie",
            "zostanie uwzględniona stawka 17% dla płac oraz 17,75% podczas obliczania zaliczek na podatek PIT-5.",
            "Stawka 17,75% będzie wykorzystywana już do obliczenia zaliczek za wrzesień lub za III kwartał."};
    } else if (rk == 2022) {
        info = INFO_2022;
        liniePanelu_ = {"Zgodnie z Ustawą z dnia 9 czerwca 2022 r. - od lipca 2022 automatycznie w programie",
                        "zostanie uwzględniona stawka 12% podczas obliczania zaliczek na podatek PIT-5.",
                        "Stawka 12% będzie wykorzystywana już do obliczenia zaliczek za czerwiec lub za II kwartał.",
                        "Zmiana uwzględnia również obniżenie kwoty zmniejszającej podatek do 3 600,00 zł."};
    }
    if (info != nullptr) {
        auto* przycisk = new PrzyciskGraficzny(drawingArea(), {10, y}, {25, 20}, 49, info);
        przycisk->setFocusPolicy(Qt::NoFocus);
        if (przycisk->icon().isNull()) przycisk->setText("i"); // visible without the icon set
        przycisk->activate = [info](PrzyciskGraficzny&) { POWIADOMIENIE(info); };
        for (std::size_t i = 0; i < liniePanelu_.size(); ++i) {
            new Napis(drawingArea(), {35, y}, liniePanelu_[i]);
            if (i + 1 < liniePanelu_.size()) y -= 20;
        }
    }
}

void EdycjaRoku::WypelnijPola()
{
    if (Przycisk.size() == 2) {
        auto* pobierz = new PrzyciskZIkona(drawingArea(), Pozycja{365, 10}, {100, 25}, "Pobierz", 34);
        pobierz->activate = [this](PrzyciskZIkona&) { poleSkali()->pobierz(); };
        pobierz->helpLink = 97;
        Przycisk.push_back(pobierz);
        // The framework lays the button row out again on every resize; these places win.
        bResize = [this] { ulozPrzyciski(); };
        ulozPrzyciski();
    }
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (!nowyRekord()) {
        Pole[1]->disable(); // the key of a stored row stays
        Pole[1]->ustawDana(WorkSpace->pole("ROK_KS"));
        poleSkali()->wypelnijPola(*WorkSpace);
    }
}

bool EdycjaRoku::SaZmiany()
{
    if (!WorkSpace) return false;
    WorkSpace->wybierz();
    if (WorkSpace->pole("ROK_KS").liczbaLubZero() != Pole[1]->pobierzDana().liczbaLubZero()) return true;
    return poleSkali()->saZmiany(*WorkSpace);
}

bool EdycjaRoku::PolaWypelnione()
{
    if (Pole[1]->pobierzDana().liczbaLubZero() == 0) {
        NieprawidlowePole(TEKST_ROKU, 1);
        return false;
    }
    return poleSkali()->polaWypelnione();
}

void EdycjaRoku::ZapiszZmiany()
{
    // The base (or otworz) has selected the row and holds its lock.
    WorkSpace->ustawPole("ROK_KS", Pole[1]->pobierzDana());
    poleSkali()->zapiszZmiany(*WorkSpace);
}

bool EdycjaRoku::otworz(std::optional<int> rok, bool bezOkna)
{
    const int rokNowy = rok.value_or(podstawy::wiersz::rokKsiegowy());
    const int obszar = SELECT();
    if (PULAZBIOROW().obszar(obszar) == nullptr)
        throw BladWykonania("EdycjaRoku:otworz wymaga otwartej tabeli ROK w bieżącym obszarze roboczym.");
    auto zbior = std::make_shared<ZbiorObszaru>(obszar);
    // Only a lock held elsewhere is "edited on another workstation"; a write the system
    // refuses (a full disk) says why.
    try {
        if (!zbior->dopiszRekord()) {
            NIEPOWODZENIE(TEKST_BLOKADY);
            return false;
        }
    } catch (const BladWykonania& blad) {
        NIEPOWODZENIE(blad.tekst());
        return false;
    }
    const long rekord = zbior->numerRekordu();

    QPointer<EdycjaRoku> e = new EdycjaRoku;
    e->init("Nowy rok podatkowy", zbior, rekord, nullptr, !bezOkna);
    bool potwierdzono = false;
    QEventLoop petla;
    e->rozpocznijProwadzenie(rokNowy, petla, potwierdzono);

    bool zapisano = false;
    for (;;) {
        if (!bezOkna && !potwierdzono && e) petla.exec();
        if (!e) {
            zapisano = zapiszDomyslne(*zbior, rekord, rokNowy);
            break;
        }
        const bool ok = e->zapiszBezSprawdzania();
        if (ok || bezOkna) {
            zapisano = ok;
            break;
        }
        potwierdzono = false; // the user was told; the window stays for another try
    }
    if (e) e->zakonczProwadzenie();
    return zapisano;
}

} // namespace jx
