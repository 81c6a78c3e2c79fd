/*
 * Builds the controls for the period-closing settings and carries their values between the widgets
 * and the stored options. An element makes its widgets in tworzPola, which returns the y for the
 * next element; wczytaj then fills them and zapisz writes them back, passing over widgets that do
 * not exist yet. The password and the mail go straight to opcje(), while a document row reads and
 * writes through the macro object it was given. The elements are created by class name, so
 * zarejestrujOpcjeZakonczOkres has to run before the editor asks for them.
 */
#include "OpcjeZakonczOkres.h"

#include "Napis.h"
#include "Opcje.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "Tekst.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace jx {

PoleZakonczOkresHaslo::PoleZakonczOkresHaslo(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : XbpStaticScalable(rodzic, pozycja, rozmiar)
{
}

PoleZakonczOkresHaslo& PoleZakonczOkresHaslo::create()
{
    new Napis(this, {0, 0}, "Hasło PDF");
    // The field gets what the caption's 150 leaves: an element 440 wide has a field of 290. Until
    // this line oHaslo is null, and wczytaj and zapisz do nothing.
    oHaslo = new PoleTekstowe(this, {150, 0}, {Uklad::rozmiar(this).szerokosc - 150, 20}, 100);
    oHaslo->unReadable(true);
    oHaslo->create(Wartosc("Wprowadź hasło, którym mają być zabezpieczone pliki generowane podczas zakończenia "
                           "okresu księgowego"));
    wczytaj();
    return *this;
}

void PoleZakonczOkresHaslo::wczytaj()
{
    const auto o = opcje();
    // As stored, trailing blanks too.
    if (oHaslo && o)
        oHaslo->linia()->setText(QString::fromStdString(o->wartosc("cZakonczOkresKsiegowyHaslo").jakoTekst()));
}

void PoleZakonczOkresHaslo::zapisz()
{
    const auto o = opcje();
    if (oHaslo && o) o->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc(ALLTRIM(oHaslo->pobierzDana().jakoTekst())));
}

PoleMakrZakonczeniaOkresu::PoleMakrZakonczeniaOkresu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : XbpStaticScalable(rodzic, pozycja, rozmiar)
{
    // Four buttons and three gaps of 10 share the width: 440 gives (440 - 30) / 4 = 102, with the
    // buttons at 0, 112, 224 and 336.
    const int szerokosc = (rozmiar.szerokosc - 30) / 4;
    const int wysokosc = rozmiar.wysokosc;
    const int y = rozmiar.wysokosc - wysokosc;
    const std::pair<const char*, const char*> przyciski[] = {
        {"Rok", "%rok%"}, {"Miesiąc", "%miesiac%"}, {"Podsumowanie", "%podsumowanie%"}, {"Podpis", "%podpis%"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(przyciski[i].first), this);
        b->setObjectName(QString::fromUtf8(przyciski[i].first));
        Uklad::umiesc(b, {(szerokosc + 10) * i, y}, {szerokosc, wysokosc});
        // The handler keeps its own copy of the macro, because the table of buttons is gone once
        // the constructor ends. The target field is read only at the click, so oPole may be
        // assigned after construction.
        const std::string makro = przyciski[i].second;
        connect(b, &QPushButton::clicked, this, [this, makro] { wstaw(makro); });
    }
}

PoleMakrZakonczeniaOkresu& PoleMakrZakonczeniaOkresu::wstaw(const std::string& makro)
{
    // The two kinds of target share no insert method, so the type is found at run time. A null
    // oPole fails both casts and nothing is inserted. In the multi-line text the macro goes in at
    // the cursor and replaces a selection.
    if (auto* t = dynamic_cast<PoleTekstowe*>(oPole))
        t->WstawDana(makro);
    else if (auto* w = dynamic_cast<QPlainTextEdit*>(oPole))
        w->insertPlainText(QString::fromStdString(makro));
    return *this;
}

int OpcjeZakonczOkres::tworzPola(int y)
{
    oPole = new PoleZakonczOkresHaslo(this, {10, y}, {440, 30});
    oPole->create();
    return y - 30;
}

void OpcjeZakonczOkres::wczytaj()
{
    if (oPole) oPole->wczytaj();
}

void OpcjeZakonczOkres::zapisz()
{
    if (oPole) oPole->zapisz();
}

OpcjeZakonczOkresZalacznik::OpcjeZakonczOkresZalacznik(QWidget* rodzic, const std::string& makra,
                                                       const std::string& nazwa, ObiektMakr* opcje)
    : OpcjeCustom(rodzic), oOpcje(opcje), cNazwaOpcji(nazwa)
{
    // The text is split at the first semicolon: "A;B" gives "A" for creating and "B" for
    // attaching, "A" alone leaves the attach macro empty, and an empty text leaves both empty,
    // which makes the header row.
    const std::size_t p = makra.find(';');
    cMacroTworz = p == std::string::npos ? makra : makra.substr(0, p);
    if (p != std::string::npos) cMacroDolacz = makra.substr(p + 1);
}

int OpcjeZakonczOkresZalacznik::tworzPola(int y)
{
    int x = 10;
    if (!cMacroTworz.empty()) {
        oPoleTworz = new PoleZaznaczenia(this, {x + 10, y}, "");
        // The new state passed by the box is ignored; zmianaZaznacznia reads the boxes itself and
        // needs only to know which one was clicked.
        oPoleTworz->selected = [this](bool) { zmianaZaznacznia(1); };
    } else {
        new Napis(this, {x, y}, "Twórz");
    }
    // x moves on by 40 whether or not something was placed, so the captions of all rows line up
    // even where a row lacks the attach box.
    x += 40;
    if (!cMacroDolacz.empty()) {
        oPoleDolacz = new PoleZaznaczenia(this, {x + 10, y}, "");
        oPoleDolacz->selected = [this](bool) { zmianaZaznacznia(2); };
    } else if (cMacroTworz.empty()) {
        new Napis(this, {x, y}, "Załącz");
    }
    x += 40;
    new Napis(this, {x, y}, cNazwaOpcji);
    return y - 30;
}

OpcjeZakonczOkresZalacznik& OpcjeZakonczOkresZalacznik::kontroluje(QWidget* kontrolka)
{
    aKontrola.push_back(kontrolka);
    // The control gets its state at once, not only at the next click. Without a create box it
    // stays enabled, so call this after tworzPola if the box is to govern it.
    kontrolka->setEnabled(!oPoleTworz || oPoleTworz->lSelected());
    return *this;
}

void OpcjeZakonczOkresZalacznik::zmianaZaznacznia(int n)
{
    // Nothing can be attached that is not created. Clearing the create box clears the attach box,
    // and ticking it (n = 1) ticks both. A click on the attach box (2) while creating is off is
    // undone, and one while it is on is left as made.
    if (oPoleTworz && oPoleDolacz) {
        if (!oPoleTworz->lSelected())
            oPoleDolacz->setData(false);
        else if (n == 1)
            oPoleDolacz->setData(true);
    }
    for (QWidget* k : aKontrola)
        k->setEnabled(!oPoleTworz || oPoleTworz->lSelected());
}

void OpcjeZakonczOkresZalacznik::wczytaj()
{
    if (oOpcje && oPoleTworz && !cMacroTworz.empty())
        oPoleTworz->setData(oOpcje->getValueFromMacro(cMacroTworz).jakoLogiczna());
    if (oOpcje && oPoleDolacz && !cMacroDolacz.empty())
        oPoleDolacz->setData(oOpcje->getValueFromMacro(cMacroDolacz).jakoLogiczna());
    // Called with 0 so that a stored "create, but do not attach" survives loading; with 1 the
    // attach box would be ticked again.
    zmianaZaznacznia();
}

void OpcjeZakonczOkresZalacznik::zapisz()
{
    if (!oOpcje) return;
    // A box that was not built writes nothing, so its setting keeps its value.
    if (oPoleTworz && !cMacroTworz.empty())
        oOpcje->materializeMacroValue(cMacroTworz, Wartosc(oPoleTworz->lSelected()));
    if (oPoleDolacz && !cMacroDolacz.empty())
        oOpcje->materializeMacroValue(cMacroDolacz, Wartosc(oPoleDolacz->lSelected()));
}

std::string OpcjeZakonczOkresZalacznik::scope() const
{
    // The create macro decides the scope and the attach macro only stands in for it. A header row,
    // or a row without a macro object, belongs to no setting and is "STATIC".
    if (oOpcje && !cMacroTworz.empty()) return oOpcje->getScopeFromMacro(cMacroTworz);
    if (oOpcje && !cMacroDolacz.empty()) return oOpcje->getScopeFromMacro(cMacroDolacz);
    return "STATIC";
}

int OpcjeZakonczOkresMail::tworzPola(int y)
{
    oZapamietaj = new PoleZaznaczenia(this, {10, y}, "Zapamiętuj ostatni folder zapisu dokumentów okresu", {440, 20});
    y -= 30;
    new Napis(this, {10, y}, "Adres e-mail biura");
    oAdres = new PoleTekstowe(this, {160, y}, {290, 20}, 200);
    oAdres->create(Wartosc("Pusty: adres e-mail firmy"));
    y -= 30;
    new Napis(this, {10, y}, "Temat wiadomości");
    oTemat = new PoleTekstowe(this, {160, y}, {290, 20}, 200);
    oTemat->create();
    y -= 30;
    // The macro buttons span the element, so "Podsumowanie" fits its button.
    oMakraTematu = new PoleMakrZakonczeniaOkresu(this, {10, y}, {440, 22});
    oMakraTematu->oPole = oTemat;
    // The body takes 120 and a gap of 10. Its y is the lower edge, so the caption at y + 100
    // stands level with the top of the box.
    y -= 130;
    new Napis(this, {10, y + 100}, "Treść wiadomości");
    oTresc = new QPlainTextEdit(this);
    oTresc->setObjectName("cZakonczOkresKsiegowyMailTresc");
    Uklad::umiesc(oTresc, {160, y}, {290, 120});
    y -= 30;
    oMakraTresci = new PoleMakrZakonczeniaOkresu(this, {10, y}, {440, 22});
    oMakraTresci->oPole = oTresc;
    wczytaj();
    return y - 30;
}

void OpcjeZakonczOkresMail::wczytaj()
{
    const auto o = opcje();
    // oTresc is created after the three other fields, so testing it alone proves that all of them
    // exist. For the same reason tworzPola loads only at its end.
    if (!o || !oTresc) return;
    oZapamietaj->setData(o->wartosc("lZakonczOkresKsiegowyZapamietajOstatniKatalog").jakoLogiczna());
    oAdres->ustawDana(o->wartosc("cZakonczOkresKsiegowyMail"));
    oTemat->ustawDana(o->wartosc("cZakonczOkresKsiegowyMailTemat"));
    QString t = QString::fromStdString(o->wartosc("cZakonczOkresKsiegowyMailTresc").jakoTekst());
    oTresc->setPlainText(t.replace("\r\n", "\n"));
}

void OpcjeZakonczOkresMail::zapisz()
{
    const auto o = opcje();
    if (!o || !oTresc) return;
    o->ustawWartosc("lZakonczOkresKsiegowyZapamietajOstatniKatalog", Wartosc(oZapamietaj->lSelected()));
    o->ustawWartosc("cZakonczOkresKsiegowyMail", Wartosc(ALLTRIM(oAdres->pobierzDana().jakoTekst())));
    o->ustawWartosc("cZakonczOkresKsiegowyMailTemat", Wartosc(oTemat->pobierzDana().jakoTekst()));
    // The mail's lines end with CR LF.
    QString t = oTresc->toPlainText();
    // Done in two steps because a direct replacement of LF would turn an existing CR LF into CR CR
    // LF. First all line ends become LF, then each LF becomes CR LF.
    t.replace("\r\n", "\n").replace("\n", "\r\n");
    o->ustawWartosc("cZakonczOkresKsiegowyMailTresc", Wartosc(t.toStdString()));
}

void zarejestrujOpcjeZakonczOkres()
{
    OpcjeCustom::zarejestruj("OpcjeZakonczOkres", [](QWidget* rodzic) { return new OpcjeZakonczOkres(rodzic); });
    OpcjeCustom::zarejestruj("OpcjeZakonczOkresMail",
                             [](QWidget* rodzic) { return new OpcjeZakonczOkresMail(rodzic); });
    OpcjeCustom::zarejestruj("OpcjeZakonczOkresZalacznik",
                             [](QWidget* rodzic, const std::vector<std::string>& argumenty, ObiektMakr* makra) {
                                 // A missing argument becomes an empty text; with no arguments the
                                 // result is a header row without a caption.
                                 return new OpcjeZakonczOkresZalacznik(rodzic, argumenty.size() > 0 ? argumenty[0] : "",
                                                                       argumenty.size() > 1 ? argumenty[1] : "", makra);
                             });
}

} // namespace jx
