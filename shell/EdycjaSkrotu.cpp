#include "EdycjaSkrotu.h"

#include "PasekNarzedzi.h"
#include "PlanSkrotow.h"

#include "Napis.h"
#include "PolePrzegladarki.h"
#include "Tekst.h"
#include "Zbiory.h"

namespace jx::shell {

namespace {

std::string przycietyTekst(const Wartosc& w)
{
    return ALLTRIM(w.jakoTekst());
}

const Wartosc& drugaKolumna(const PolePrzegladarki& p)
{
    static const Wartosc nil;
    return p.Rekord.size() > 1 ? p.Rekord[1] : nil;
}

PolePrzegladarki* poleWyboru(QWidget* obszar, Pozycja pozycja, Rozmiar rozmiar, const char* plik,
                             std::vector<std::string> pola, const char* opis, int dlugosc)
{
    auto* p = new PolePrzegladarki(obszar, pozycja, rozmiar);
    p->plik = plik;
    p->pola = std::move(pola);
    p->opis = {opis, ""};
    p->dlugosc = {dlugosc, 0};
    return p;
}

} // namespace

PolePrzegladarki* EdycjaSkrotu::poleKlawisza() const
{
    return Pole.jako<PolePrzegladarki>(KLAWISZ);
}

PolePrzegladarki* EdycjaSkrotu::poleFunkcji() const
{
    return Pole.jako<PolePrzegladarki>(FUNKCJA);
}

void EdycjaSkrotu::TworzPola()
{
    Rozmiar = {460, 130};
    Pole.ustawRozmiar(2);
    new Napis(drawingArea(), {10, 75}, "Klawisz");
    auto* klawisz = poleWyboru(drawingArea(), {100, 75}, {130, 20}, "KLAWISZE", {"KLAWISZ", "KOD"}, "Klawisz", 10);
    Pole.ustaw(KLAWISZ, klawisz)->create(356);
    klawisz->wymagane();
    new Napis(drawingArea(), {10, 45}, "Funkcja");
    auto* funkcja = poleWyboru(drawingArea(), {100, 45}, {330, 20}, "FUNKCJE", {"FUNKCJA", "MAKRO"}, "Funkcja", 100);
    // A function whose part of the program is not there is offered nowhere, as on the toolbar.
    funkcja->filtr = [](const Tablica& w) { return w.size() > 1 && funkcjaPaskaDostepna(w[1].jakoTekst()); };
    Pole.ustaw(FUNKCJA, funkcja)->create(357);
    funkcja->wymagane();
}

void EdycjaSkrotu::WypelnijPola()
{
    if (!WorkSpace || nowyRekord()) return;
    WorkSpace->wybierz();
    // A stored key or function the dictionaries no longer offer keeps its stored code and
    // expression, so saving the row again loses neither.
    const auto wczytaj = [this](PolePrzegladarki* p, const char* nazwa, const char* wartosc) {
        p->ustawDana(WorkSpace->pole(nazwa));
        if (drugaKolumna(*p).jestNil())
            p->ustawRekord({Wartosc(przycietyTekst(WorkSpace->pole(nazwa))), WorkSpace->pole(wartosc)});
    };
    wczytaj(poleKlawisza(), "KLAWISZ", "KOD");
    wczytaj(poleFunkcji(), "FUNKCJA", "MAKRO");
}

bool EdycjaSkrotu::SaZmiany()
{
    // A new shortcut is compared with empty columns, not with whichever row the list stands on.
    std::string klawisz, funkcja;
    if (WorkSpace && !nowyRekord()) {
        WorkSpace->wybierz();
        klawisz = przycietyTekst(WorkSpace->pole("KLAWISZ"));
        funkcja = przycietyTekst(WorkSpace->pole("FUNKCJA"));
    }
    if (klawisz != przycietyTekst(poleKlawisza()->pobierzDana())) return true;
    return funkcja != przycietyTekst(poleFunkcji()->pobierzDana());
}

bool EdycjaSkrotu::klawiszZajety(const Wartosc& kod, long pominiety)
{
    KontekstZbioru skroty;
    if (!skroty.otworz("SKROTY")) return false;
    bool zajety = false;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
        if (static_cast<long>(o.numerRekordu()) != pominiety && rowne(o.pole("KOD"), kod, true)) zajety = true;
    return zajety;
}

bool EdycjaSkrotu::PolaWypelnione()
{
    const Wartosc& kod = drugaKolumna(*poleKlawisza());
    if (poleKlawisza()->brakWartosci() || !kod.jestLiczba()) {
        NieprawidlowePole(TEKST_KLAWISZA, KLAWISZ);
        return false;
    }
    if (poleFunkcji()->brakWartosci()) {
        NieprawidlowePole(TEKST_FUNKCJI, FUNKCJA);
        return false;
    }
    // The edited row is left out by its record number (0 for a new one), wherever the
    // list's work area happens to stand.
    const bool zajety = klawiszZajety(kod, nowyRekord() ? 0 : Rekord);
    if (WorkSpace) WorkSpace->wybierz();
    if (zajety) {
        NieprawidlowePole(TEKST_ZAJETEGO, KLAWISZ);
        return false;
    }
    return true;
}

void EdycjaSkrotu::ZapiszZmiany()
{
    // The base has locked the edited row, or appended the new one locked.
    WorkSpace->wybierz();
    WorkSpace->ustawPole("KLAWISZ", poleKlawisza()->pobierzDana());
    WorkSpace->ustawPole("KOD", drugaKolumna(*poleKlawisza()));
    WorkSpace->ustawPole("FUNKCJA", poleFunkcji()->pobierzDana());
    WorkSpace->ustawPole("MAKRO", Wartosc(przycietyTekst(drugaKolumna(*poleFunkcji()))));
    odswiezSkrotyUzytkownika();
}

} // namespace jx::shell
