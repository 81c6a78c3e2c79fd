#include "Kreator.h"

#include "Bitmapa.h"
#include "DpiScale.h"
#include "Napis.h"
#include "PoleEdycyjne.h"
#include "PoleZwijane.h"
#include "PrzyciskZIkona.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace jx {

KrokKreatora::~KrokKreatora()
{
    // The controls belong to the window; a step built again must not leave its old ones.
    // A control deleted already reads as null here.
    for (QLabel* n : napisy_)
        delete n;
    for (QWidget* e : elementy_)
        delete e;
}

void KrokKreatora::dodajLinie(const std::string& tekst)
{
    const Rozmiar obszar = Uklad::rozmiar(&kreator_);
    const int odGory = kreator_.gornaKrawedzLinii() + static_cast<int>(linie_.size()) * Kreator::WYSOKOSC_LINII;
    auto* napis = new Napis(&kreator_, {10, obszar.wysokosc - odGory - 18}, tekst, {obszar.szerokosc - 20, 18});
    napis->setObjectName("linia");
    napis->hide();
    linie_.push_back(tekst);
    napisy_.push_back(napis);
}

void KrokKreatora::dodajElement(QWidget* element)
{
    if (element == nullptr) return;
    for (const auto& e : elementy_)
        if (e == element) return;
    elementy_.push_back(element);
}

void KrokKreatora::dodajPole(PoleEdycyjne* pole)
{
    pole_ = pole;
    dodajElement(pole);
}

void KrokKreatora::utworz()
{
    pokaz(true);
    kreator_.odswiezPrzyciski();
}

void KrokKreatora::pokaz(bool widoczny)
{
    for (QLabel* n : napisy_)
        if (n != nullptr) n->setVisible(widoczny);
    for (QWidget* e : elementy_)
        if (e != nullptr) e->setVisible(widoczny);
}

Wartosc KrokKreatora::dozor(const std::string& id) const
{
    return kreator_.dozor(id);
}

Kreator::Kreator(QWidget* rodzic) : OknoModalne(rodzic) {}

Kreator::~Kreator()
{
    // The steps delete their controls; the window's own children go after them.
    kroki_.clear();
}

void Kreator::init(const std::string& tytul, Rozmiar rozmiar, int numerRysunku, const std::string& tekst)
{
    OknoNormalne::init(rozmiar, tytul);
    create();

    auto* naglowek = new QWidget(this);
    naglowek->setObjectName("naglowek");
    QPalette p = naglowek->palette();
    p.setColor(QPalette::Window, QColor(Qt::white));
    naglowek->setPalette(p);
    naglowek->setAutoFillBackground(true);
    Uklad::umiesc(naglowek, {0, rozmiar.wysokosc - WYSOKOSC_NAGLOWKA}, {rozmiar.szerokosc, WYSOKOSC_NAGLOWKA});

    auto* obraz = new QLabel(naglowek);
    obraz->setObjectName("rysunek");
    obraz->setProperty("jx_numerRysunku", numerRysunku);
    obraz->setPixmap(Bitmapa::wczytaj(numerRysunku, DpiScale::skala()));
    Uklad::umiesc(obraz, {9, 9}, {32, 32});

    auto* napis = new Napis(naglowek, {50, 12}, tekst, {rozmiar.szerokosc - 60, 26});
    napis->setObjectName("tekstNaglowka");
    QFont czcionka = napis->font();
    czcionka.setBold(true);
    czcionka.setPixelSize(16);
    napis->setFont(czcionka);

    auto* linia = new QFrame(this);
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);
    Uklad::umiesc(linia, {0, rozmiar.wysokosc - WYSOKOSC_NAGLOWKA - 2}, {rozmiar.szerokosc, 2});

    nowyKrok();
    centruj();
}

void Kreator::stopka()
{
    const Rozmiar obszar = Uklad::rozmiar(this);
    auto* linia = new QFrame(this);
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);
    Uklad::umiesc(linia, {0, WYSOKOSC_STOPKI - 2}, {obszar.szerokosc, 2});

    anuluj_ = new PrzyciskZIkona(this, Pozycja{obszar.szerokosc - 110, 10}, {100, 25}, "Anuluj");
    anuluj_->setObjectName("Anuluj");
    anuluj_->activate = [this](PrzyciskZIkona&) { destroy(); };
    dalej_ = new PrzyciskZIkona(this, Pozycja{obszar.szerokosc - 220, 10}, {100, 25}, "Dalej");
    dalej_->setObjectName("Dalej");
    dalej_->setDefault(true);
    dalej_->activate = [this](PrzyciskZIkona&) { dalej(); };
    wstecz_ = new PrzyciskZIkona(this, Pozycja{obszar.szerokosc - 330, 10}, {100, 25}, "Wstecz");
    wstecz_->setObjectName("Wstecz");
    wstecz_->activate = [this](PrzyciskZIkona&) { wstecz(); };
    odswiezPrzyciski();
    pokaz();
}

Wartosc Kreator::dozor(const std::string& id) const
{
    for (auto k = kroki_.rbegin(); k != kroki_.rend(); ++k) {
        if ((*k)->id() != id) continue;
        const PoleEdycyjne* pole = (*k)->pole();
        if (pole == nullptr) return {};
        if (const auto* lista = dynamic_cast<const PoleZwijane*>(pole)) return lista->pobierzZawartosc();
        return pole->pobierzDana();
    }
    return {};
}

void Kreator::dalej()
{
    if (oKrok == nullptr) return;
    // The block may close the window and start long work; it runs from a copy, so the
    // window going away under it takes nothing it still needs.
    const std::function<void()> blok = oKrok->blokDalej();
    if (!blok) return;
    fokusNaDalej();
    oKrok->pokaz(false);
    nowyKrok();
    blok();
}

bool Kreator::moznaWstecz() const
{
    if (kroki_.size() < 2 || oKrok == nullptr || oKrok->koniec()) return false;
    return static_cast<bool>(kroki_[kroki_.size() - 2]->obecny());
}

void Kreator::wstecz()
{
    if (!moznaWstecz()) return;
    fokusNaDalej();
    kroki_.pop_back();
    const std::function<void()> budowa = kroki_.back()->obecny();
    kroki_.pop_back();
    nowyKrok();
    budowa();
}

void Kreator::fokusNaDalej()
{
    // A page that goes while one of its controls has the focus hands the focus on along the
    // tab order, where "Anuluj" comes first, and Enter would then cancel the wizard. The next
    // page starts at the default instead, unless it gives one of its fields the focus.
    if (dalej_ != nullptr && dalej_->isEnabled()) dalej_->setFocus(Qt::OtherFocusReason);
}

void Kreator::nowyKrok()
{
    kroki_.push_back(std::make_unique<KrokKreatora>(*this));
    oKrok = kroki_.back().get();
    odswiezPrzyciski();
}

void Kreator::odswiezPrzyciski()
{
    if (dalej_ != nullptr) dalej_->setCaption(oKrok != nullptr && oKrok->koniec() ? "Zakończ" : "Dalej");
    if (wstecz_ != nullptr) wstecz_->setEnabled(moznaWstecz());
}

} // namespace jx
