#include "EdycjaStawekVAT.h"

#include "Komunikaty.h"
#include "Napis.h"
#include "ParserXql.h"
#include "PoleDaty.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "vat/Dziesietna.h"
#include "vat/StawkiVAT.h"

#include <array>
#include <utility>

namespace jx {

namespace {

using podstawy::Dziesietna;

constexpr std::size_t POLE_DATY = 1;
constexpr std::size_t POLE_PIATEJ = 6;
constexpr std::size_t POLE_OKRESU = 9;

// The stored columns and their fields, in the order the changes are compared.
struct Kolumna {
    const char* nazwa;
    std::size_t pole;
};
constexpr std::array<Kolumna, 5> STAWKI{{{"PTU_A", 2}, {"PTU_B", 3}, {"PTU_C", 4}, {"PTU_D", 5}, {"PTU_E", 6}}};
constexpr std::array<Kolumna, 4> UWAGI{{{"PTU_A_N", 10}, {"PTU_B_N", 11}, {"PTU_C_N", 12}, {"PTU_D_N", 13}}};

// The rate rows one to four: label, default rate, field of the note.
struct Wiersz {
    const char* etykieta;
    int domyslna;
};
constexpr std::array<Wiersz, 4> WIERSZE{
    {{"Stawka pierwsza", 23}, {"Stawka druga", 8}, {"Stawka trzecia", 5}, {"Stawka czwarta", 3}}};

constexpr int X_ETYKIETY = 10;
constexpr int X_POLA = 160;
constexpr int X_UWAGI = 330;

Dziesietna procent(const Wartosc& w)
{
    return Dziesietna::zLiczby(w.jakoLiczba());
}

std::string bezKoncowychSpacji(const Wartosc& w)
{
    return RTRIM(w.jakoTekst());
}

} // namespace

void EdycjaStawekVAT::TworzPola()
{
    Poruszanie = false;
    Rozmiar = {440, 345};
    Pole.ustawRozmiar(13);
    WewnetrznyZbior = "STVAT";
    QWidget* obszar = drawingArea();

    new Napis(obszar, {X_ETYKIETY, 285}, "Data");
    Pole.ustaw(POLE_DATY, new PoleDaty(obszar, {X_POLA, 285}))->create(1619);
    Pole.ustaw(POLE_OKRESU, new PoleZaznaczenia(obszar, {X_POLA, 255}, "Okres przejściowy"))->create();

    for (std::size_t i = 0; i < WIERSZE.size(); ++i) {
        const int y = 225 - static_cast<int>(i) * 30;
        new Napis(obszar, {X_ETYKIETY, y}, WIERSZE[i].etykieta);
        auto* stawka = Pole.ustaw(STAWKI[i].pole, new PoleZlotowki(obszar, {X_POLA, y}, {150, 20}, "%"));
        stawka->create(1620);
        stawka->ustaw(WIERSZE[i].domyslna, 2, false);
        auto* uwagi = Pole.ustaw(UWAGI[i].pole, new PoleTekstowe(obszar, {X_UWAGI, y}, {90, 20}, 10));
        uwagi->create(1750);
        // No label of its own: a reader names it by its rate.
        uwagi->setAccessibleName(QString::fromUtf8(WIERSZE[i].etykieta) + " – uwagi");
    }

    new Napis(obszar, {X_ETYKIETY, 105}, "Stawka piąta");
    auto* piata = Pole.ustaw(POLE_PIATEJ, new PoleZlotowki(obszar, {X_POLA, 105}, {150, 20}, "%"));
    piata->create();
    piata->ustaw(0, 2, false);
    piata->disable();

    const std::array<std::pair<const char*, const char*>, 2> stale{
        {{"Stawka szósta", "Zwolnione"}, {"Stawka siódma", "Nie podlega"}}};
    for (std::size_t i = 0; i < stale.size(); ++i) {
        const int y = 75 - static_cast<int>(i) * 30;
        new Napis(obszar, {X_ETYKIETY, y}, stale[i].first);
        auto* pole = Pole.ustaw(7 + i, new PoleTekstowe(obszar, {X_POLA, y}, {150, 20}, 20));
        pole->create();
        pole->setData(stale[i].second);
        pole->disable();
    }
}

void EdycjaStawekVAT::WypelnijPola()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (nowyRekord()) {
        Pole[POLE_DATY]->enable();
        return;
    }
    Pole[POLE_DATY]->disable(); // the effective date of a stored set stays
    Pole[POLE_DATY]->ustawDana(WorkSpace->pole("DATA"));
    for (const Kolumna& k : STAWKI)
        Pole[k.pole]->ustawDana(WorkSpace->pole(k.nazwa));
    Pole[POLE_OKRESU]->ustawDana(Wartosc(WorkSpace->pole("OKRES_P").jakoLogiczna()));
    for (const Kolumna& k : UWAGI)
        Pole[k.pole]->ustawDana(Wartosc(bezKoncowychSpacji(WorkSpace->pole(k.nazwa))));
}

bool EdycjaStawekVAT::SaZmiany()
{
    if (!WorkSpace) return false;
    // A new set is compared with the blank form it opened with, not with the row the list
    // stands on: left as it opened, it has nothing to save.
    if (nowyRekord()) {
        if (!Pole[POLE_DATY]->pobierzDana().jakoData().pusta()) return true;
        for (std::size_t i = 0; i < STAWKI.size(); ++i) {
            const int domyslna = i < WIERSZE.size() ? WIERSZE[i].domyslna : 0;
            if (procent(Pole[STAWKI[i].pole]->pobierzDana()) != procent(Wartosc(domyslna))) return true;
        }
        if (Pole[POLE_OKRESU]->pobierzDana().jakoLogiczna()) return true;
        for (const Kolumna& k : UWAGI)
            if (!bezKoncowychSpacji(Pole[k.pole]->pobierzDana()).empty()) return true;
        return false;
    }
    WorkSpace->wybierz();
    const ZbiorRekordow& z = *WorkSpace;
    if (z.pole("DATA").jakoData() != Pole[POLE_DATY]->pobierzDana().jakoData()) return true;
    for (const Kolumna& k : STAWKI)
        if (procent(z.pole(k.nazwa)) != procent(Pole[k.pole]->pobierzDana())) return true;
    if (z.pole("OKRES_P").jakoLogiczna() != Pole[POLE_OKRESU]->pobierzDana().jakoLogiczna()) return true;
    for (const Kolumna& k : UWAGI)
        if (bezKoncowychSpacji(z.pole(k.nazwa)) != bezKoncowychSpacji(Pole[k.pole]->pobierzDana())) return true;
    return false;
}

bool EdycjaStawekVAT::PolaWypelnione()
{
    const Data data = Pole[POLE_DATY]->pobierzDana().jakoData();
    if (data.pusta() || data.dzien() != 1) {
        NieprawidlowePole(TEKST_DNIA, static_cast<int>(POLE_DATY));
        return false;
    }

    // Two sets of one date would make the set in force on that date depend on the order
    // of the rows; an SQL table refuses the key through IstniejeKluczSQL, a DBF table here.
    if (nowyRekord() && XQLEXISTS("FROM STVAT WHERE DATA={1}", Wartosc(data))) {
        NieprawidlowePole(TEKST_ISTNIEJE + DTOC(data) + TEKST_ISTNIEJE_KONIEC, static_cast<int>(POLE_DATY));
        return false;
    }

    // The rates have two integer digits and two decimals.
    for (const Kolumna& k : STAWKI) {
        const auto* pole = Pole.jako<PoleZlotowki>(k.pole);
        if (pole == nullptr || !pole->isEnabled()) continue;
        const double w = pole->pobierzDana().jakoLiczba();
        if (!pole->poprawna() || w < 0 || w >= 100) {
            NieprawidlowePole(TEKST_STAWKI, static_cast<int>(k.pole));
            return false;
        }
    }

    for (std::size_t i = 0; i < STAWKI.size(); ++i) {
        for (std::size_t j = i + 1; j < STAWKI.size(); ++j) {
            PoleEdycyjne* pierwsze = Pole[STAWKI[i].pole];
            PoleEdycyjne* drugie = Pole[STAWKI[j].pole];
            if (procent(pierwsze->pobierzDana()) != procent(drugie->pobierzDana())) continue;
            if (PYTANIE(TEKST_POWTORZENIA)) return true;
            // The fixed fifth rate cannot take the focus: the rate it repeats gets it.
            PoleEdycyjne* cel = drugie->isEnabled() ? drugie : pierwsze;
            cel->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void EdycjaStawekVAT::ZapiszZmiany()
{
    // The base has locked the row (or appended it locked) and releases it afterwards.
    WorkSpace->wybierz();
    WorkSpace->ustawPole("DATA", Pole[POLE_DATY]->pobierzDana());
    for (const Kolumna& k : STAWKI)
        WorkSpace->ustawPole(k.nazwa, Pole[k.pole]->pobierzDana());
    WorkSpace->ustawPole("OKRES_P", Wartosc(Pole[POLE_OKRESU]->pobierzDana().jakoLogiczna()));
    for (const Kolumna& k : UWAGI)
        WorkSpace->ustawPole(k.nazwa, Pole[k.pole]->pobierzDana());
    // The row is written and its lock released before the sets are read again, so the
    // reading sees the new values.
    WorkSpace->odblokujRekord();
    podstawy::StawkiVAT::wczytaj();
}

std::string EdycjaStawekVAT::IstniejeKluczSQL()
{
    const Wartosc data = Pole[POLE_DATY]->pobierzDana();
    return XQLPARSE("DATA = {1}", Argumenty(&data, 1));
}

// Two workstations saving a set of one new date at one instant add it once: it is looked up
// again inside the date's section before it is appended.
std::string EdycjaStawekVAT::kluczNowegoWiersza()
{
    const Data data = Pole[POLE_DATY]->pobierzDana().jakoData();
    return data.pusta() ? std::string() : "STVAT " + DTOS(data);
}

bool EdycjaStawekVAT::istniejeNowyWiersz()
{
    return XQLEXISTS("FROM STVAT WHERE DATA={1}", Wartosc(Pole[POLE_DATY]->pobierzDana().jakoData()));
}

} // namespace jx
