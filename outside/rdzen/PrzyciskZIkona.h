#pragma once
// Push buttons: with a caption and a numbered icon, or with the icon alone.

#include "Uklad.h"
#include "Wartosc.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>

namespace jx {

class PrzyciskZIkona : public QPushButton {
public:
    // Without a position the button waits for its window to lay out the button row.
    PrzyciskZIkona(QWidget* rodzic, std::optional<Pozycja> pozycja, Rozmiar rozmiar, const std::string& etykieta,
                   int ikona = 0);

    void setCaption(const std::string& etykieta);
    std::string caption() const { return text().toStdString(); }
    // Binds a runtime key code (65649 for F2 ...) to the button within its window.
    void ustawSkrotKlawiszowy(int kod);
    int skrotKlawiszowy() const { return kod_; }
    // Presses the button as the user would (the action runs when it is enabled).
    void nacisnij();
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }

    // Runs on a press; gets the button (the third argument of the platform's call).
    std::function<void(PrzyciskZIkona&)> activate;
    Wartosc helpLink;
    int numer = 0; // the number a button row gives it
    // The list's browser runs this button's action on item selection (Plan::wyborPrzyciskiem),
    // so the selection asks the same right as the button.
    bool wyborPrzegladarki = false;

private:
    int kod_ = 0;
};

// A pressed button handed as an argument to a class reached by name: names the button for
// as long as it lives.
class ObiektPrzycisku : public Obiekt {
public:
    explicit ObiektPrzycisku(PrzyciskZIkona& przycisk) : przycisk_(&przycisk) {}
    std::string nazwaKlasy() const override { return "PrzyciskZIkona"; }
    PrzyciskZIkona* przycisk() const { return przycisk_.data(); }

private:
    QPointer<PrzyciskZIkona> przycisk_;
};

class PrzyciskGraficzny : public QToolButton {
public:
    PrzyciskGraficzny(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int ikona, const std::string& podpowiedz = "");
    std::function<void(PrzyciskGraficzny&)> activate;
};

} // namespace jx
