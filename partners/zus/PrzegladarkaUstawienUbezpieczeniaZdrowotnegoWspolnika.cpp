#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"

#include "Mapowanie.h"
#include "OknoNormalne.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "ZusWspolnika.h"

#include <QPointer>

namespace jx {

namespace {

Wartosc element(const Wartosc& wiersz, int n)
{
    if (!wiersz.jestTablica() || n < 1 || static_cast<std::size_t>(n) > wiersz.tablica()->size()) return {};
    return (*wiersz.tablica())[static_cast<std::size_t>(n - 1)];
}

} // namespace

PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika(
    QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar, TablicaPtr aWiersze)
    : PrzegladarkaEdytowalna(rodzic, pozycja, rozmiar)
{
    aMapaZdrowotneLicz = ZusWspolnika::MapaZdrowotneLicz();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nWiersze = 2;
    aArray = aWiersze ? std::move(aWiersze) : std::make_shared<Tablica>();
    lZmiennaIloscWierszy = false;
    aKolumnaWiersza = {1, ZusWspolnika::KolumnaZdrowotneLicz()};
    addColumn([this](const Wartosc& w) { return element(w, aKolumnaWiersza[0]); }, 4, "Miesiąc", 'N');
    addColumn(
        [this](const Wartosc& w) {
            return Wartosc(Mapowanie::opis(element(w, aKolumnaWiersza[1]), aMapaZdrowotneLicz));
        },
        20, "Składka zdrowotna");
    pustyWiersz = [] { return pustyWierszUstawien(); };
    edytorKomorki = [this](int wiersz, int kolumna) { return edytujKomorke(wiersz, kolumna); };
    create();
    przeskaluj();
}

std::shared_ptr<KomorkaZwijana> PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::edytujKomorke(int wiersz,
                                                                                                     int kolumna)
{
    if (kolumna != 2) return nullptr;
    auto komorka = std::make_shared<KomorkaZwijana>(*this, wiersz, kolumna);
    komorka->nShift = -1;
    komorka->create(0);
    const std::size_t ile = aMapaZdrowotneLicz.jestTablica() ? aMapaZdrowotneLicz.tablica()->size() : 0;
    for (std::size_t i = 1; i <= ile; ++i)
        komorka->addItem(Mapowanie::opis(Wartosc(static_cast<int>(i) + komorka->nShift), aMapaZdrowotneLicz));
    komorka->ustawZwrot(wiersz, aKolumnaWiersza[1]);
    komorka->ustawDana(element((*aArray)[static_cast<std::size_t>(wiersz - 1)], aKolumnaWiersza[1]));
    return komorka;
}

OknoModalne* PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::otworzOkno(TablicaPtr aWiersze,
                                                                               std::function<void()> poZmianie)
{
    constexpr jx::Rozmiar rozmiar{360, 380};
    auto* okno = new OknoModalne;
    okno->init(rozmiar, "Składka zdrowotna");
    okno->create();
    auto* siatka = new PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika(
        okno->drawingArea(), {10, 45}, {rozmiar.szerokosc - 20, rozmiar.wysokosc - 55}, std::move(aWiersze));
    siatka->edytuj = [poZmianie = std::move(poZmianie)](int, int) {
        if (poZmianie) poZmianie();
    };
    auto* zamknij =
        new PrzyciskZIkona(okno->drawingArea(), Pozycja{(rozmiar.szerokosc - 100) / 2, 10}, {100, 25}, "Zamknij", 9);
    QPointer<OknoModalne> o(okno);
    zamknij->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };
    okno->minSize(rozmiar);
    okno->pokaz();
    okno->centruj();
    return okno;
}

namespace {

// The grid by name: its window over the caller's rows, which it edits in place.
class ObiektUstawienZdrowotnych : public Obiekt {
public:
    ObiektUstawienZdrowotnych(OknoModalne* okno, TablicaPtr wiersze) : okno_(okno), wiersze_(std::move(wiersze)) {}
    std::string nazwaKlasy() const override { return "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        const std::string m = UPPER(std::string(metoda));
        if (m == "AARRAY") return Wartosc(wiersze_);
        if (m == "DESTROY") {
            if (okno_) okno_->destroy();
            return {};
        }
        return Obiekt::wyslij(metoda, argumenty);
    }

private:
    QPointer<OknoModalne> okno_;
    TablicaPtr wiersze_;
};

} // namespace

void PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika::zarejestrujKlase()
{
    // new(oParent, aPos, aSize, aWiersze): the runtime has no widget to give as the parent,
    // so the grid comes in its own window; the rows are the caller's array itself.
    RejestrKlas::instancja().zarejestruj(
        "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika", [](Argumenty a) -> ObiektPtr {
            const Wartosc& w = argument(a, 3);
            TablicaPtr wiersze = w.jestTablica() ? w.tablica() : std::make_shared<Tablica>();
            return std::make_shared<ObiektUstawienZdrowotnych>(otworzOkno(wiersze), wiersze);
        });
}

} // namespace jx
