#pragma once
// The period-closing settings in the options editor: the PDF password field, the row of
// macro buttons of the closing mail's templates, the page element that holds the password,
// and one option row per kind of period document ("Twórz" and "Załącz" bound to settings
// named by macros, evaluated by the editor's macro object).

#include "OpcjeCustom.h"
#include "Wartosc.h"
#include "XbpStaticScalable.h"

#include <string>

class QPlainTextEdit;
#include <vector>

namespace jx {

class PoleTekstowe;
class PoleZaznaczenia;

// "Hasło PDF": edits Opcje:cZakonczOkresKsiegowyHaslo, masked, at most 100 characters.
class PoleZakonczOkresHaslo : public XbpStaticScalable {
public:
    PoleZakonczOkresHaslo(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    PoleZakonczOkresHaslo& create();
    // The stored password into the field, as it is.
    void wczytaj();
    // The field's text without leading and trailing blanks into the option.
    void zapisz();
    PoleTekstowe* pole() const { return oHaslo; }

private:
    PoleTekstowe* oHaslo = nullptr;
};

// Four buttons that insert "%rok%", "%miesiac%", "%podsumowanie%", "%podpis%" into oPole.
class PoleMakrZakonczeniaOkresu : public XbpStaticScalable {
public:
    PoleMakrZakonczeniaOkresu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    PoleMakrZakonczeniaOkresu& wstaw(const std::string& makro);
    // The field that receives the macros (a text field or a multi-line text); its creator
    // assigns it. Without one the buttons do nothing.
    QWidget* oPole = nullptr;
};

// The page element of the PDF password.
class OpcjeZakonczOkres : public OpcjeCustom {
public:
    explicit OpcjeZakonczOkres(QWidget* rodzic) : OpcjeCustom(rodzic) {}
    int tworzPola(int y) override;
    bool poprawnie() override { return true; }
    void wczytaj() override;
    void zapisz() override;
    std::string scope() const override { return "USTAW"; }
    PoleZakonczOkresHaslo* oPole = nullptr;
};

// One kind of period document: "Twórz" and "Załącz" boxes, then the caption. The macro
// text is the create macro, ";" and the attach macro; empty: the header row.
class OpcjeZakonczOkresZalacznik : public OpcjeCustom {
public:
    OpcjeZakonczOkresZalacznik(QWidget* rodzic, const std::string& makra, const std::string& nazwa, ObiektMakr* opcje);
    int tworzPola(int y) override;
    // A control of the page that follows the "Twórz" box; the row.
    OpcjeZakonczOkresZalacznik& kontroluje(QWidget* kontrolka);
    bool poprawnie() override { return true; }
    void wczytaj() override;
    void zapisz() override;
    // 1: "Twórz" was clicked, 2: "Załącz"; 0: neither (after loading).
    void zmianaZaznacznia(int n = 0);
    std::string scope() const override;

    std::string cMacroTworz;
    std::string cMacroDolacz;
    ObiektMakr* oOpcje = nullptr;
    std::string cNazwaOpcji;
    PoleZaznaczenia* oPoleTworz = nullptr;
    PoleZaznaczenia* oPoleDolacz = nullptr;
    std::vector<QWidget*> aKontrola;
};

// The closing mail on the options page: the recipient, the subject and the body templates
// with their macro buttons, and whether "Zapisz" remembers its folder.
class OpcjeZakonczOkresMail : public OpcjeCustom {
public:
    explicit OpcjeZakonczOkresMail(QWidget* rodzic) : OpcjeCustom(rodzic) {}
    int tworzPola(int y) override;
    void wczytaj() override;
    void zapisz() override;
    std::string scope() const override { return "USTAW"; }
    PoleZaznaczenia* oZapamietaj = nullptr;
    PoleTekstowe* oAdres = nullptr;
    PoleTekstowe* oTemat = nullptr;
    QPlainTextEdit* oTresc = nullptr;
    PoleMakrZakonczeniaOkresu* oMakraTematu = nullptr;
    PoleMakrZakonczeniaOkresu* oMakraTresci = nullptr;
};

// OpcjeZakonczOkres, OpcjeZakonczOkresMail and OpcjeZakonczOkresZalacznik (arguments: the
// macro text and the caption) by class name for the options editor.
void zarejestrujOpcjeZakonczOkres();

} // namespace jx
