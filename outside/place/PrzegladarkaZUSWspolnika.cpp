#include "PrzegladarkaZUSWspolnika.h"

#include "Komunikaty.h"
#include "Tekst.h"

#include <QHeaderView>

#include <cmath>

namespace jx {

namespace {

Wartosc element(const Wartosc& wiersz, int kolumna)
{
    const auto n = static_cast<std::size_t>(kolumna);
    if (!wiersz.jestTablica() || n >= wiersz.tablica()->size()) return {};
    return (*wiersz.tablica())[n];
}

} // namespace

PrzegladarkaZUSWspolnika::PrzegladarkaZUSWspolnika(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar)
    : PrzegladarkaEdytowalna(rodzic, pozycja, rozmiar)
{
    lZmiennaIloscWierszy = false;
    auto kolumna = [this](int element, int szerokosc, const std::string& naglowek, char typ) {
        addColumn([element](const Wartosc& w) { return jx::element(w, element); }, szerokosc, naglowek, typ);
    };
    kolumna(ZusWspolnika::MIESIAC, 4, "Miesiąc", 'N');
    kolumna(ZusWspolnika::WARIANT, 6, "Wariant", 'C');
    kolumna(ZusWspolnika::PODSTAWA, 10, "Podstawa", 'K');
    kolumna(ZusWspolnika::CHOROBOWE, 6, "Chorobowe", 'L');
    kolumna(ZusWspolnika::ZDROWOTNE, 6, "Zdrowotne", 'L');
    kolumna(ZusWspolnika::EMERYTALNA, 9, "Emerytalna", 'K');
    kolumna(ZusWspolnika::RENTOWA, 9, "Rentowa", 'K');
    kolumna(ZusWspolnika::CHOROBOWA, 9, "Chorobowa", 'K');
    kolumna(ZusWspolnika::WYPADKOWA, 9, "Wypadkowa", 'K');
    kolumna(ZusWspolnika::FUNDUSZ_PRACY, 9, "Fundusz Pracy", 'K');
    kolumna(ZusWspolnika::PODSTAWA_ZDROWOTNA, 10, "Podstawa zdrowotna", 'K');
    kolumna(ZusWspolnika::ZDROWOTNA, 9, "Zdrowotna", 'K');
    ustawZwrot(K_PODSTAWA, [this](Wartosc& wiersz, const Wartosc& nowa) {
        return zwrotPodstawy(wiersz, nowa, ZusWspolnika::PODSTAWA);
    });
    ustawZwrot(K_PODSTAWA_ZDROWOTNA, [this](Wartosc& wiersz, const Wartosc& nowa) {
        return zwrotPodstawy(wiersz, nowa, ZusWspolnika::PODSTAWA_ZDROWOTNA);
    });
    edytuj = [this](int, int kolumna) {
        if (kolumna != K_PODSTAWA && kolumna != K_PODSTAWA_ZDROWOTNA) return;
        przelicz();
        if (zmienionoPodstawe) zmienionoPodstawe();
    };
    aArray = ZusWspolnika().toArray().tablica();
    create();
    horizontalHeader()->setStretchLastSection(true);
}

bool PrzegladarkaZUSWspolnika::zwrotPodstawy(Wartosc& wiersz, const Wartosc& nowa, std::size_t element)
{
    if (!wiersz.jestTablica() || wiersz.tablica()->size() <= ZusWspolnika::PODSTAWA) return false;
    Wartosc podstawa;
    const int kolumna = element == ZusWspolnika::PODSTAWA ? K_PODSTAWA : K_PODSTAWA_ZDROWOTNA;
    const int miesiac = static_cast<int>(jx::element(wiersz, ZusWspolnika::MIESIAC).liczbaLubZero());
    if (nowa.jestLiczba()) {
        podstawa = nowa;
    } else if (nowa.jestTekstem()) {
        const QString tekst = QString::fromStdString(nowa.tekst());
        if (!tekst.trimmed().isEmpty()) {
            const OcenaLiczby o = ocenKomorki(tekst, 'K');
            if (!o.wartosc || !o.powod.empty()) {
                POWIADOMIENIE(nazwaKomorki(miesiac, kolumna) + " " + (o.powod.empty() ? "musi zawierać liczbę" : o.powod) +
                              ". Podstawa wymiaru składek musi być kwotą, np. 4694,40.");
                return false;
            }
            podstawa = Wartosc(*o.wartosc);
        }
    } else if (!nowa.jestNil()) {
        return false;
    }
    // A number given from code is held to what a typed one may be.
    if (podstawa.jestLiczba() && !std::isfinite(podstawa.liczba())) {
        POWIADOMIENIE(nazwaKomorki(miesiac, kolumna) + " musi zawierać liczbę. Podstawa wymiaru składek musi być kwotą, np. 4694,40.");
        return false;
    }
    if (podstawa.jestLiczba() && podstawa.liczba() < 0) {
        POWIADOMIENIE("Podstawa wymiaru składek nie może być ujemna.");
        return false;
    }
    if (podstawa.jestLiczba()) podstawa = Wartosc(ZAOKRAGLIJ(podstawa.liczba(), 2));
    // A row kept before the health base had its place grows to the full row.
    if (wiersz.tablica()->size() <= element) wiersz.tablica()->resize(ZusWspolnika::KOLUMN);
    (*wiersz.tablica())[element] = podstawa;
    // A health base typed is the user's, for the form of taxation of the computation to come.
    if (element == ZusWspolnika::PODSTAWA_ZDROWOTNA) {
        if (wiersz.tablica()->size() < ZusWspolnika::KOLUMN) wiersz.tablica()->resize(ZusWspolnika::KOLUMN);
        (*wiersz.tablica())[ZusWspolnika::ZDROWOTNA_PROGRAMU] = Wartosc();
        (*wiersz.tablica())[ZusWspolnika::FORMA_ZDROWOTNEJ] = Wartosc(0);
    }
    return true;
}

bool PrzegladarkaZUSWspolnika::ustawPodstawe(int miesiac, const Wartosc& wartosc)
{
    return zmienKomorke(miesiac, K_PODSTAWA, wartosc);
}

void PrzegladarkaZUSWspolnika::przelicz()
{
    if (!oZUS || !aArray) return;
    const Wartosc wynik = oZUS->oblicz(Wartosc(aArray));
    // The array stays the same object: whoever holds the table sees the new rows.
    if (wynik.jestTablica()) *aArray = *wynik.tablica();
    refreshAll();
}

Wartosc PrzegladarkaZUSWspolnika::feeder(const std::string& nazwa) const
{
    const auto p = feedery_.find(UPPER(nazwa));
    return p == feedery_.end() ? Wartosc() : p->second;
}

Wartosc PrzegladarkaZUSWspolnika::wyslij(std::string_view metoda, Argumenty)
{
    const std::string m = UPPER(std::string(metoda));
    if (m == "AARRAY" || m == "GETARRAY") return Wartosc(aArray);
    if (m == "OZUS") return oZUS ? Wartosc(ObiektPtr(oZUS)) : Wartosc();
    if (m == "REFRESHALL") {
        refreshAll();
        return {};
    }
    return feeder(m);
}

void PrzegladarkaZUSWspolnika::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    const std::string p = UPPER(std::string(pole));
    if (p == "AARRAY") {
        aArray = wartosc.jestTablica() ? wartosc.tablica() : std::make_shared<Tablica>();
        refreshAll();
        return;
    }
    feedery_[p] = wartosc;
}

} // namespace jx
