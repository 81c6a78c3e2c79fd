#pragma once
// The options editor's custom elements: a part of the program puts its own controls on a
// page of the editor by registering a class name; the editor makes the element by that name,
// asks it for its fields (tworzPola, from a vertical position down), loads them (wczytaj),
// checks them (poprawnie) and stores them (zapisz) together with its own fields.

#include "Uklad.h"
#include "Wartosc.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jx {

// The editor's object that evaluates the macros of settings: a macro names the setting an
// element edits ("oUstawieniaFirmy:ZOKNJV"), so the element needs not know where it lives.
class ObiektMakr {
public:
    virtual ~ObiektMakr() = default;
    virtual Wartosc getValueFromMacro(const std::string& makro) = 0;
    virtual void materializeMacroValue(const std::string& makro, const Wartosc& wartosc) = 0;
    virtual std::string getScopeFromMacro(const std::string& makro) = 0;
};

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
    // The settings the element stores, as a message about a failed save names them.
    virtual std::string opisUstawien() const { return "zakończenia okresu"; }

    // The element's own arguments of the page's definition (texts) and the editor's macro
    // object are handed to the class that takes them.
    using Fabryka =
        std::function<OpcjeCustom*(QWidget* rodzic, const std::vector<std::string>& argumenty, ObiektMakr* makra)>;
    static void zarejestruj(const std::string& klasa, Fabryka fabryka);
    static void zarejestruj(const std::string& klasa, std::function<OpcjeCustom*(QWidget* rodzic)> fabryka);
    // A new element of that class; nullptr when no part of the program registered it.
    static OpcjeCustom* utworz(const std::string& klasa, QWidget* rodzic,
                               const std::vector<std::string>& argumenty = {}, ObiektMakr* makra = nullptr);
    // Whether a part of the program registered that class.
    static bool zarejestrowana(const std::string& klasa);
};

} // namespace jx
