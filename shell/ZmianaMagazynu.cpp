#include "ZmianaMagazynu.h"

#include "Firma.h"
#include "FunkcjeWyrazen.h"
#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "Okno.h"
#include "PrzyciskZIkona.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QListWidget>

#include <algorithm>

namespace jx::shell {

namespace {

constexpr Rozmiar ROZMIAR_WYBORU{420, 300};

} // namespace

std::vector<MagazynFirmy> magazynyFirmy()
{
    std::vector<MagazynFirmy> wynik;
    const int wybrany = SELECT();
    if (XQL("FROM MAGAZYN")) {
        while (XQLNEXT()) {
            ObszarRoboczy& o = biezacyObszar();
            wynik.push_back({o.pole("MAGAZYN").jakoTekst(), ALLTRIM(o.pole("OPIS").jakoTekst()), o.pole("TYP")});
        }
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    std::stable_sort(wynik.begin(), wynik.end(),
                     [](const MagazynFirmy& a, const MagazynFirmy& b) { return a.symbol < b.symbol; });
    return wynik;
}

void ustawDomyslnyMagazyn(const MagazynFirmy& m)
{
    ZmiennePubliczne::ustaw("cDomyslnyMagazyn", Wartosc(m.symbol));
    ZmiennePubliczne::ustaw("cDomyslnyMagazynNazwa", Wartosc(m.opis));
    ZmiennePubliczne::ustaw("nDomyslnyMagazynTyp", m.typ);
    if (auto* okno = dynamic_cast<Okno*>(GlowneOkno::instancja())) okno->Aktualizuj();
}

ZmianaMagazynu* ZmianaMagazynu::otworz()
{
    const auto f = firma();
    if (!f || !f->gospodarkaMagazynowa.jestLogiczna()) {
        POWIADOMIENIE("Firma nie prowadzi gospodarki magazynowej, więc nie ma domyślnego magazynu do zmiany.");
        return nullptr;
    }
    std::vector<MagazynFirmy> magazyny = magazynyFirmy();
    if (magazyny.empty()) {
        POWIADOMIENIE("Firma nie ma jeszcze żadnego magazynu w tym roku, więc nie ma czego wybrać.");
        return nullptr;
    }
    auto* okno = new ZmianaMagazynu(std::move(magazyny));
    okno->zbuduj();
    return okno;
}

void ZmianaMagazynu::zbuduj()
{
    setObjectName("ZmianaMagazynu");
    init(ROZMIAR_WYBORU, "Zmiana domyślnego magazynu");
    create();
    QWidget* obszar = drawingArea();
    oMagazyny = new QListWidget(obszar);
    oMagazyny->setObjectName("oMagazyny");
    oMagazyny->setAccessibleName("Magazyn");
    Uklad::umiesc(oMagazyny, Pozycja{10, 45}, Rozmiar{ROZMIAR_WYBORU.szerokosc - 20, ROZMIAR_WYBORU.wysokosc - 55});
    const std::string biezacy = ZmiennePubliczne::pobierz("cDomyslnyMagazyn").jakoTekst();
    int wiersz = 0;
    for (std::size_t i = 0; i < magazyny_.size(); ++i) {
        oMagazyny->addItem(QString::fromStdString(ALLTRIM(magazyny_[i].symbol) + "  " + magazyny_[i].opis));
        if (ALLTRIM(magazyny_[i].symbol) == ALLTRIM(biezacy)) wiersz = static_cast<int>(i);
    }
    oMagazyny->setCurrentRow(wiersz);
    connect(oMagazyny, &QListWidget::itemActivated, this, [this] { wybierz(); });
    oPrzyciskOK = new PrzyciskZIkona(obszar, Pozycja{100, 10}, {100, 25}, "OK", 9);
    oPrzyciskOK->setObjectName("oPrzyciskOK");
    oPrzyciskOK->activate = [this](PrzyciskZIkona&) { wybierz(); };
    oPrzyciskAnuluj = new PrzyciskZIkona(obszar, Pozycja{220, 10}, {100, 25}, "Anuluj", 24);
    oPrzyciskAnuluj->setObjectName("oPrzyciskAnuluj");
    oPrzyciskAnuluj->activate = [this](PrzyciskZIkona&) { destroy(); };
    centruj();
    pokaz();
    oMagazyny->setFocus();
}

void ZmianaMagazynu::wybierz()
{
    const int wiersz = oMagazyny != nullptr ? oMagazyny->currentRow() : -1;
    if (wiersz < 0 || static_cast<std::size_t>(wiersz) >= magazyny_.size()) return;
    const MagazynFirmy m = magazyny_[static_cast<std::size_t>(wiersz)];
    destroy();
    ustawDomyslnyMagazyn(m);
}

void ZmianaMagazynu::zarejestruj()
{
    zarejestrujFunkcje("ZmienMagazyn", [](Argumenty) {
        otworz();
        return Wartosc();
    });
}

} // namespace jx::shell
