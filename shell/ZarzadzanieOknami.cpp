// The main window's operations on its child windows and side panel, the barcode entry and
// the switch of the unposted documents.

#include "Okno.h"

#include "DpiScale.h"
#include "Komunikaty.h"
#include "OknoNormalne.h"
#include "Opcje.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "accounting/FunkcjeKsiegowe.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace jx::shell {

namespace {

constexpr int STAN_ZMINIMALIZOWANE = 1;
constexpr int STAN_ZMAKSYMALIZOWANE = 2;

bool oknoWprowadzaniaDokumentowMagazynu(const OknoNormalne& okno)
{
    const std::string nazwa = nazwaKlasyOkna(okno);
    return UPPER(nazwa) == "WPROWADZANIEDOKUMENTOWMAGAZYNU" ||
           RejestrKlas::instancja().pochodziOd(nazwa, "WprowadzanieDokumentowMagazynu");
}

} // namespace

int Okno::IloscOkien() const
{
    // Both interfaces count the framework's child windows and leave out the notices that
    // open by themselves, so work that needs every window closed is not stopped by them.
    return GlowneOkno::IloscOkien();
}

void Okno::Kaskaduj()
{
    // Qt's own cascade shrinks windows without a layout to a title bar; these keep the size
    // the window asked for, cut only where the drawing area ends.
    auto* mdi = qobject_cast<QMdiArea*>(drawingArea());
    if (mdi == nullptr) return;
    const int krok = DpiScale::Scale(26);
    const QSize obszar = mdi->viewport()->size();
    int i = 0;
    for (QMdiSubWindow* r : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (r->isMinimized() || !r->isVisible()) continue;
        if (r->isMaximized()) r->showNormal();
        const QPoint miejsce(i * krok, i * krok);
        r->move(miejsce);
        r->resize(r->size().boundedTo(QSize(std::max(obszar.width() - miejsce.x(), 100), std::max(obszar.height() - miejsce.y(), 60))));
        r->raise();
        ++i;
    }
}

Okno& Okno::Zamknij(std::initializer_list<std::type_index> klasy)
{
    return Zamknij(std::vector<std::type_index>(klasy));
}

Okno& Okno::Zamknij(const std::vector<std::type_index>& klasy)
{
    std::vector<QPointer<OknoNormalne>> dzieci;
    for (OknoNormalne* o : childList()) dzieci.emplace_back(o);
    for (const auto& dziecko : dzieci) {
        for (const auto& klasa : klasy) {
            if (!dziecko || std::type_index(typeid(*dziecko)) != klasa) continue;
            aktywuj(dziecko);
            dziecko->ramka()->close();
        }
    }
    activateWindow();
    OdswiezMenu();
    return *this;
}

bool Okno::Przelacz(OknoNormalne* okno)
{
    if (okno == nullptr) return true;
    if (oknoWprowadzaniaDokumentowMagazynu(*okno)) return true;
    for (OknoNormalne* dziecko : childList()) {
        if (dziecko == okno || typeid(*dziecko) != typeid(*okno)) continue;
        if (auto* ramka = qobject_cast<QMdiSubWindow*>(dziecko->ramka())) {
            if (ramka->isMinimized()) {
                const QVariant stan = dziecko->property("defaultFrameState");
                if (stan.isValid() && stan.toInt() == STAN_ZMAKSYMALIZOWANE)
                    ramka->showMaximized();
                else if (!stan.isValid() || stan.toInt() != STAN_ZMINIMALIZOWANE)
                    ramka->showNormal();
            }
            aktywuj(dziecko);
            dziecko->setFocus();
            return false;
        }
        if (tdi()) {
            aktywuj(dziecko);
            return false;
        }
    }
    OdswiezMenu();
    return true;
}

void Okno::ShowMenu()
{
    ShowPanel();
}

void Okno::HideMenu()
{
    HidePanel();
}

void Okno::barcode(const std::string& kod)
{
    // A warehouse module that is not there, or a dialog that was not made, drops the code.
    const auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.istnieje("NowyDokumentMagazynu")) return;
    ObiektPtr dokument;
    try {
        dokument = rejestr.utworz("NowyDokumentMagazynu");
    } catch (const std::exception&) {
        return;
    }
    if (!dokument || dokument->wyslij("status", {}).liczbaLubZero() != 1) return;
    STABLEEVENTS();
    const Wartosc symbol[] = {Wartosc("WZ")};
    dokument->wyslij("ustawSymbol", symbol);
    STABLEEVENTS();
    const Wartosc rodzaj[] = {Wartosc("Paragon")};
    dokument->wyslij("ustawRodzaj", rodzaj);
    STABLEEVENTS();
    const Wartosc tekst[] = {Wartosc(kod)};
    dokument->wyslij("barcode", tekst);
}

std::string powiadomienieONiezaksiegowanych()
{
    static const char* const WIERSZE[] = {
        "Uwaga!",
        "",
        "Włączasz uwzględnianie dokumentów niezaksięgowanych we wszystkich zestawieniach podatkowych oraz "
        "wyliczeniach podatku.",
        "",
        "Od teraz dokumenty niezaksięgowane będą uwzględniane w zestawieniach podatkowych, takich jak:",
        "- PKPiR",
        "- Ewidencja przychodów",
        "- Ewidencja VAT",
        "- PIT-5 / PIT-5L",
        "- DRA",
        "- JPK",
        "- oraz inne zestawienia podatkowe",
        "",
        "To ustawienie zostanie automatycznie wyłączone po ponownym uruchomieniu programu.",
    };
    std::string tekst;
    for (const char* w : WIERSZE) {
        if (!tekst.empty() || w != WIERSZE[0]) tekst += "\r\n";
        tekst += w;
    }
    return tekst;
}

void Okno::zmienUwzglednienieDokumentow()
{
    const auto o = opcje();
    const bool wlaczone = o && o->wartosc("uwzgledniajNiezaksiegowaneDokumenty").jakoLogiczna();
    if (!wlaczone && !lPokazanoPowiadomienieDotyczaceDokumentowNiezaksiegowanych) {
        POWIADOMIENIEZMOZLIWOSCIAUKRYCIA(powiadomienieONiezaksiegowanych());
        lPokazanoPowiadomienieDotyczaceDokumentowNiezaksiegowanych = true;
    }
    const std::vector<QAction*> wskazniki = wskaznikiNiezaksiegowanych();
    for (QAction* a : wskazniki)
        if (a != nullptr) a->setProperty("cargo", wlaczone);
    for (QAction* a : wskazniki)
        if (a != nullptr) a->setVisible(!wlaczone);
    if (o) o->ustawWartosc("uwzgledniajNiezaksiegowaneDokumenty", !wlaczone);
    podstawy::FunkcjeKsiegowe::zmianaWDokumentachKsiegowych();
    ulozPasek();
}

std::vector<QAction*> Okno::wskaznikiNiezaksiegowanych() const
{
    return {oUwzgledniajDokumentyWykrzyknik, oUwzgledniajDokumentyNiezaksiegowane, oUwzgledniajDokumentyPlus};
}

} // namespace jx::shell
