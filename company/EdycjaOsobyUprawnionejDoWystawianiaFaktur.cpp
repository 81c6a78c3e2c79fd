#include "EdycjaOsobyUprawnionejDoWystawianiaFaktur.h"

#include "Napis.h"
#include "PoleTekstowe.h"
#include "Tekst.h"

namespace jx {

namespace {

// Stored columns carry trailing blanks up to their width; those are no difference.
std::string bezKoncowychSpacji(const Wartosc& w)
{
    return RTRIM(w.jakoTekst());
}

} // namespace

void EdycjaOsobyUprawnionejDoWystawianiaFaktur::TworzPola()
{
    Rozmiar = {450, 130};
    Pole.ustawRozmiar(2);
    new Napis(drawingArea(), {10, 75}, "Nazwisko");
    Pole.ustaw(NAZWISKO, new PoleTekstowe(drawingArea(), {100, 75}, {340, 20}, 50))->create(1503);
    Pole[NAZWISKO]->wymagane();
    new Napis(drawingArea(), {10, 45}, "Imię");
    Pole.ustaw(IMIE, new PoleTekstowe(drawingArea(), {100, 45}, {340, 20}, 50))->create(1504);
    Pole[IMIE]->wymagane();
}

void EdycjaOsobyUprawnionejDoWystawianiaFaktur::WypelnijPola()
{
    if (!WorkSpace || nowyRekord()) return;
    WorkSpace->wybierz();
    Pole[NAZWISKO]->ustawDana(WorkSpace->pole("NAZWISKO"));
    Pole[IMIE]->ustawDana(WorkSpace->pole("IMIE"));
}

bool EdycjaOsobyUprawnionejDoWystawianiaFaktur::SaZmiany()
{
    // A new person is compared with empty columns, not with whichever row the list stands on.
    std::string nazwisko, imie;
    if (WorkSpace && !nowyRekord()) {
        WorkSpace->wybierz();
        nazwisko = bezKoncowychSpacji(WorkSpace->pole("NAZWISKO"));
        imie = bezKoncowychSpacji(WorkSpace->pole("IMIE"));
    }
    if (nazwisko != bezKoncowychSpacji(Pole[NAZWISKO]->pobierzDana())) return true;
    return imie != bezKoncowychSpacji(Pole[IMIE]->pobierzDana());
}

bool EdycjaOsobyUprawnionejDoWystawianiaFaktur::PolaWypelnione()
{
    if (ALLTRIM(Pole[NAZWISKO]->pobierzDana().jakoTekst()).empty()) {
        NieprawidlowePole(TEKST_NAZWISKA, NAZWISKO);
        return false;
    }
    if (ALLTRIM(Pole[IMIE]->pobierzDana().jakoTekst()).empty()) {
        NieprawidlowePole(TEKST_IMIENIA, IMIE);
        return false;
    }
    return true;
}

void EdycjaOsobyUprawnionejDoWystawianiaFaktur::ZapiszZmiany()
{
    // The base has locked the edited row, or appended the new one locked.
    WorkSpace->wybierz();
    WorkSpace->ustawPole("NAZWISKO", Pole[NAZWISKO]->pobierzDana());
    WorkSpace->ustawPole("IMIE", Pole[IMIE]->pobierzDana());
}

} // namespace jx
