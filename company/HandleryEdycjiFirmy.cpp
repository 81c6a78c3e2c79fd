// The company editor's dependency handlers: they enable, disable, show, hide and clear the
// fields that depend on the VAT status, the form of taxation, the return to the tax scale,
// the legal form and the NIP. They read no table; what they leave is what the save stores.

#include "EdycjaFirmy.h"

#include "PolaIdentyfikatorow.h"
#include "PoleZwijane.h"
#include "PrzyciskZIkona.h"

#include <QMenu>

namespace jx {

namespace {

// A missing field counts as not ticked, so the handlers can test optional fields without a null
// check of their own.
bool zaznaczone(const PoleEdycyjne* p)
{
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

// Clearing: a check box and a months button take false, a text field the empty text.
void wyczysc(PoleEdycyjne* p, bool logiczne = true)
{
    if (p != nullptr) p->ustawDana(logiczne ? Wartosc(false) : Wartosc(std::string()));
}

void wlacz(PoleEdycyjne* p)
{
    if (p != nullptr) p->enable();
}

// Clears with the logical false, so it suits check boxes and months buttons; a text field has to
// be disabled and then cleared with wyczysc(p, false).
void wylaczIWyczysc(PoleEdycyjne* p)
{
    if (p == nullptr) return;
    p->disable();
    wyczysc(p);
}

// Hiding leaves the value in place, so callers that must not keep it clear the field as well.
void widoczne(PoleEdycyjne* p, bool tak)
{
    if (p != nullptr) p->setVisible(tak);
}

} // namespace

// Works down a chain: 6 governs 154, 154 governs 155 and 156, and 156 governs 157 and 80. Each
// level is settled before the next one is read.
void EdycjaFirmy::zmianaVAT()
{
    if (zaznaczone(Pole[6])) {
        wlacz(Pole[20]);
        for (int n = 31; n <= 34; ++n) wlacz(Pole[n]);
        if (Pole[218] != nullptr) {
            Pole[218]->disable();
            Pole[218]->hide();
        }
        wlacz(Pole[154]);
        if (!zaznaczone(Pole[154])) {
            widoczne(Pole[155], false);
            wyczysc(Pole[155]);
            wylaczIWyczysc(Pole[156]);
            widoczne(Pole[156], false);
        } else {
            widoczne(Pole[155], true);
            wlacz(Pole[156]);
            widoczne(Pole[156], true);
        }
        // Must follow the block above: when 154 is off, 156 has just been cleared, so this test
        // also hides and clears 157 and 80.
        if (!zaznaczone(Pole[156])) {
            widoczne(Pole[157], false);
            wyczysc(Pole[157]);
            wyczysc(Pole[80]);
            widoczne(Pole[80], false);
        } else {
            widoczne(Pole[157], true);
            widoczne(Pole[80], true);
        }
    } else {
        if (Pole[20] != nullptr) {
            // Cleared as text, which is why 20 does not go through the loop below.
            Pole[20]->disable();
            wyczysc(Pole[20], false);
        }
        for (int n : {31, 32, 33, 34, 154}) wylaczIWyczysc(Pole[n]);
        widoczne(Pole[155], false);
        wyczysc(Pole[155]);
        wylaczIWyczysc(Pole[156]);
        widoczne(Pole[156], false);
        widoczne(Pole[157], false);
        wyczysc(Pole[157]);
        widoczne(Pole[80], false);
        wyczysc(Pole[80]);
        wlacz(Pole[218]);
        widoczne(Pole[218], true);
    }
    if (Pole[132] != nullptr)
        for (int n = 132; n <= 135; ++n) wlacz(Pole[n]);
    for (int n : {139, 140, 141}) wlacz(Pole[n]);
    widoczne(Pole[225], zaznaczone(Pole[224]));
}

// Makes the four boxes exclusive: the one passed in is ticked and the others are cleared. With
// null the choice stays as it is and only the dependent fields are brought up to date.
void EdycjaFirmy::zmianaFormyOpodatkowania(PoleEdycyjne* pole)
{
    if (pole != nullptr)
        for (int n : {7, 18, 24, 25})
            if (Pole[n] != nullptr) Pole[n]->ustawDana(Wartosc(Pole[n] == pole));
    if (Pole[230] != nullptr) {
        if (zaznaczone(Pole[7]) || zaznaczone(Pole[18]))
            Pole[230]->enable();
        else
            wylaczIWyczysc(Pole[230]);
    }
    zmianaRyczaltu();
}

// Fields 39 to 42 are open when 7 is ticked, or when 229 is ticked, which itself needs 18.
void EdycjaFirmy::zmianaRyczaltu()
{
    auto wylaczKwartaly = [this] {
        for (int n = 39; n <= 42; ++n) wylaczIWyczysc(Pole[n]);
    };
    auto wylaczPowrot = [this] {
        if (Pole[226] == nullptr) return;
        wylaczIWyczysc(Pole[226]);
        // With 226 now cleared, this reopens 41 and 42 if 40 is still enabled. The quarters must
        // therefore be switched off before this lambda runs, or these two could stay open.
        zmianaPowrotuNaSkale();
    };

    if (zaznaczone(Pole[7])) {
        for (int n = 39; n <= 42; ++n) wlacz(Pole[n]);
        wlacz(Pole[226]);
    } else {
        if (zaznaczone(Pole[229]))
            for (int n = 39; n <= 42; ++n) wlacz(Pole[n]);
        else
            wylaczKwartaly();
        wylaczPowrot();
    }
    if (Pole[229] != nullptr) {
        if (zaznaczone(Pole[18])) {
            Pole[229]->enable();
        } else {
            wylaczIWyczysc(Pole[229]);
            // The first pass may have opened the quarters for a 229 that was still ticked. Moving
            // from 18 to 24 with 229 on, they are enabled above, 229 is cleared here, and they
            // have to be closed again.
            if (!zaznaczone(Pole[7])) {
                wylaczKwartaly();
                wylaczPowrot();
            }
        }
    }
}

void EdycjaFirmy::zmianaPowrotuNaSkale()
{
    if (Pole[226] == nullptr) return;
    if (zaznaczone(Pole[226])) {
        wylaczIWyczysc(Pole[41]);
        wylaczIWyczysc(Pole[42]);
    } else if (Pole[40] != nullptr && Pole[40]->isEnabled()) {
        wlacz(Pole[41]);
        wlacz(Pole[42]);
    }
}

// Only the exact texts "F" and "P" act; any other value leaves the fields as they were. After a
// change from "F" to "P", field 27 reappears holding a single blank, not its former value.
void EdycjaFirmy::zmianaFormyPrawnej()
{
    if (Pole[23] == nullptr) return;
    const std::string forma = Pole[23]->pobierzDana().jakoTekst();
    if (forma == "F") {
        if (Pole[27] != nullptr) {
            Pole[27]->hide();
            Pole[27]->ustawDana(Wartosc(std::string(" ")));
        }
        if (Pole[2] != nullptr) Pole[2]->setSize({530, 20});
        if (Pole[127] != nullptr) {
            Pole[127]->disable();
            wyczysc(Pole[127], false);
        }
    } else if (forma == "P") {
        if (Pole[27] != nullptr) Pole[27]->show();
        if (Pole[2] != nullptr) Pole[2]->setSize({300, 20});
        wlacz(Pole[127]);
    }
}

void EdycjaFirmy::zmianaNIPu()
{
    // The micro-account follows the number as it will be stored ("PL", blanks and dashes out).
    auto* mikro = Pole.jako<PoleMikrorachunku>(21);
    if (auto* nip = Pole.jako<PoleNIPu>(3); mikro != nullptr && nip != nullptr)
        mikro->ustawDana(Wartosc(), Wartosc(nip->numer()));
}

// The order matters: menu entry n stands for element n - 1. The list is built once and lives until
// the program ends, so the returned reference stays valid.
const std::vector<std::string>& EdycjaFirmy::tekstyPodstawyZwolnienia()
{
    static const std::vector<std::string> teksty = {
        "zwolnienie ze względu na zakres wykonywanych czynności (art. 43 ust. 1)",
        "zwolnienie ze względu na szczegółowe przepisy (art. 82 ust. 3)",
        "zwolnienie ze względu na nieprzekroczenie limitu wartości sprzedaży w ubiegłym roku podatkowym (art. 113 "
        "ust. 1 i 9)",
    };
    return teksty;
}

std::string EdycjaFirmy::podpisPodstawyZwolnienia(const std::string& tekst)
{
    // Characters, not bytes: the texts hold Polish letters.
    QString q = QString::fromStdString(tekst);
    // Measured before the cut, since afterwards the length never exceeds 80. The first text has 71
    // characters and stays whole; the third has 116 and becomes its first 80 plus "...".
    const bool dluzszy = q.size() > 80;
    q = q.left(80).replace(';', ' ');
    return q.toStdString() + (dluzszy ? "..." : "");
}

QMenu* EdycjaFirmy::menuPodstawyZwolnienia(QWidget* rodzic)
{
    auto* menu = new QMenu(rodzic);
    // The menu deletes itself once closed, so a new one is built for each showing and the returned
    // pointer must not be kept.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto& teksty = tekstyPodstawyZwolnienia();
    for (std::size_t i = 0; i < teksty.size(); ++i) {
        QAction* a = menu->addAction(QString::fromStdString(podpisPodstawyZwolnienia(teksty[i])));
        const int n = static_cast<int>(i) + 1;
        // The number is captured by value because the loop variable is gone when the entry is
        // chosen. With this as context, the connection ends with the editor.
        QObject::connect(a, &QAction::triggered, this, [this, n] { wybierzPodstaweZwolnienia(n); });
    }
    return menu;
}

void EdycjaFirmy::wybierzPodstaweZwolnienia(int n)
{
    const auto& teksty = tekstyPodstawyZwolnienia();
    if (n < 1 || n > static_cast<int>(teksty.size()) || Pole[176] == nullptr) return;
    // Stores the full text, not the shortened caption shown in the menu.
    Pole[176]->ustawDana(Wartosc(teksty[n - 1]));
}

void EdycjaFirmy::podstawaZwolnieniaZVAT()
{
    if (oPodstawaZwolnieniaZVAT == nullptr) return;
    QMenu* menu = menuPodstawyZwolnienia(oPodstawaZwolnieniaZVAT);
    // popup returns at once, and the choice arrives later through the entry's signal. The menu
    // opens at the button's lower left corner.
    menu->popup(oPodstawaZwolnieniaZVAT->mapToGlobal(QPoint(0, oPodstawaZwolnieniaZVAT->height())));
}

} // namespace jx
