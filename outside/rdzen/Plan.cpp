#include "Plan.h"

#include "DpiScale.h"
#include "OknoEdycji.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "Siec.h"

#include <QPointer>

#include <algorithm>
#include <mutex>

namespace jx {

namespace {
constexpr int MARGINES = 5;
std::mutex blokadaPlanu;
std::function<bool(Plan&)> przelaczanie;
} // namespace

Plan::Plan() = default;
Plan::~Plan() = default;

void Plan::ustawPrzelaczanie(std::function<bool(Plan&)> przelacz)
{
    std::lock_guard lock(blokadaPlanu);
    przelaczanie = std::move(przelacz);
}

bool Plan::Init(QWidget* rodzic, jx::Rozmiar rozmiar, const std::string& tytul, int)
{
    std::function<bool(Plan&)> przelacz;
    {
        std::lock_guard lock(blokadaPlanu);
        przelacz = przelaczanie;
    }
    if (przelacz && !przelacz(*this)) return false;
    if (rodzic != nullptr && rodzic != parentWidget()) setParent(rodzic, windowFlags());
    OknoNormalne::init(rozmiar, tytul);
    // The browser and its strip of buttons are laid out for any height: a list gives way to a
    // small work area with its buttons in sight, and fills a tab page.
    ustawNajmniejszyRozmiar({rozmiar.szerokosc, std::min(rozmiar.wysokosc, 200)});
    wypelniajObszar();
    return true;
}

OknoEdycji* Plan::nowy(const std::string& tytul)
{
    if (!oOknoEdycji) return nullptr;
    OknoEdycji* e = oOknoEdycji();
    e->init(tytul, WorkSpace, 0, Przegladarka);
    return e;
}

OknoEdycji* Plan::edytuj(const std::string& tytul)
{
    if (!oOknoEdycji || !WorkSpace || WorkSpace->eof()) return nullptr;
    OknoEdycji* e = oOknoEdycji();
    e->init(tytul, WorkSpace, WorkSpace->numerRekordu(), Przegladarka);
    return e;
}

void Plan::wyborPrzyciskiem(PrzyciskZIkona* przycisk)
{
    if (przycisk == nullptr || Przegladarka == nullptr) return;
    przycisk->wyborPrzegladarki = true;
    // Enter belongs to the list: the user is told what it does there.
    Przegladarka->setToolTip(QString::fromStdString("Enter na wierszu listy: " + przycisk->caption()));
    QPointer<PrzyciskZIkona> p(przycisk);
    Przegladarka->itemSelected = [p] {
        if (p && p->isEnabled() && p->activate) p->activate(*p);
    };
}

namespace {

// The list window a widget belongs to, up to the first window boundary.
Plan* planCzesci(const QWidget* czesc)
{
    for (QWidget* w = czesc ? czesc->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        if (auto* plan = dynamic_cast<Plan*>(w)) return plan;
        if (w->isWindow()) break;
    }
    return nullptr;
}

} // namespace

bool zezwolNaPrzycisk(const PrzyciskZIkona& przycisk)
{
    // Only the buttons of a list window's frame name a call of that window.
    const auto* ramka = dynamic_cast<const RamkaPrzyciskow*>(przycisk.parentWidget());
    const Plan* plan = planCzesci(ramka);
    if (plan == nullptr) return true;
    return KontrolaUzytkownikow::zezwolNaWywolanie(plan->nazwaOkna(), przycisk.caption());
}

bool zezwolNaWyborWPrzegladarce(const QWidget& przegladarka)
{
    if (!Siec::wersjaSieciowa()) return true;
    const Plan* plan = planCzesci(&przegladarka);
    if (plan == nullptr || plan->Ramka == nullptr) return true;
    bool zezwolono = true;
    for (const PrzyciskZIkona* p : plan->Ramka->childList())
        if (p->wyborPrzegladarki && !KontrolaUzytkownikow::zezwolNaWywolanie(plan->nazwaOkna(), p->caption()))
            zezwolono = false; // every refused button tells its own message
    return zezwolono;
}

void Plan::drawingAreaResize()
{
    const int wys = DpiScale::DeScale(height());
    const int szer = DpiScale::DeScale(width());
    if (Ramka != nullptr) Uklad::umiesc(Ramka, {0, 0}, {szer, RamkaPrzyciskow::WYSOKOSC});
    if (Przegladarka != nullptr) {
        const int y = Uklad::pozycja(Przegladarka).y;
        const int x = Uklad::pozycja(Przegladarka).x;
        Uklad::umiesc(Przegladarka, {x, y},
                      {std::max(szer - x - MARGINES, 10), std::max(wys - y - MARGINES - Odleglosc, 10)});
    }
}

void Plan::resizeEvent(QResizeEvent* zdarzenie)
{
    OknoNormalne::resizeEvent(zdarzenie);
    drawingAreaResize();
}

} // namespace jx

namespace jx {

void Plan::showEvent(QShowEvent* zdarzenie)
{
    OknoNormalne::showEvent(zdarzenie);
    drawingAreaResize();
}

} // namespace jx
