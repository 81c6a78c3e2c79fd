#pragma once
// The options editor's custom elements: a part of the program puts its own controls on a
// page of the editor by registering a class name; the editor makes the element by that name,
// asks it for its fields (tworzPola, from a vertical position down), loads them (wczytaj),
// checks them (poprawnie) and stores them (zapisz) together with its own fields.

#include "Uklad.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace jx {

class OpcjeCustom : public QWidget {
public:
    explicit OpcjeCustom(QWidget* rodzic) : QWidget(rodzic) {}
    // How many rows of the page the element takes.
    static int count() { return 1; }
    // Creates the fields from y down; the y below them.
    virtual int tworzPola(int y) = 0;
    virtual bool poprawnie() { return true; }
    virtual void wczytaj() {}
    virtual void zapisz() {}
    virtual std::string scope() const { return "STATIC"; }

    using Fabryka = std::function<OpcjeCustom*(QWidget* rodzic)>;
    static void zarejestruj(const std::string& klasa, Fabryka fabryka);
    // A new element of that class; nullptr when no part of the program registered it.
    static OpcjeCustom* utworz(const std::string& klasa, QWidget* rodzic);
};

} // namespace jx
