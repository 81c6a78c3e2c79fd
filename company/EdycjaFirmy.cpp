#include "EdycjaFirmy.h"

#include "GrupaZakladek.h"
#include "Kartoteki.h"
#include "Komunikaty.h"
#include "Katalog.h"
#include "LayoutManager.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "Napis.h"
#include "NumerNip.h"
#include "OknoEdycjiOpcji.h"
#include "Panel.h"
#include "PolaIdentyfikatorow.h"
#include "PoleDaty.h"
#include "PoleKontaBankowego.h"
#include "PoleOpisu.h"
#include "PoleStatusuPodatnika.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PoleZwijane.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RamkaGrupujaca.h"
#include "RekordFirmy.h"
#include "Siec.h"
#include "SilnikXql.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnajdzLubDopisz.h"
#include "accounting/BiezacyWiersz.h"

#include <QCheckBox>

#include <QLineEdit>

namespace jx {

bool EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci = false;

namespace {

// Sends a message to a program-wide object held in a public variable; NIL when it is not there.
Wartosc wyslijDo(const char* zmienna, const char* metoda, std::vector<Wartosc> argumenty = {})
{
    const Wartosc o = ZmiennePubliczne::pobierz(zmienna);
    if (!o.jestObiektem()) return Wartosc();
    return o.obiekt()->wyslij(metoda, Argumenty(argumenty.data(), argumenty.size()));
}

// The drop-downs of this form are placed by their row: the box sits on the row and the
// opened list reaches the given height down from its upper edge.
PoleZwijane* zwijane(QWidget* rodzic, int x, int y, int szerokosc, int lista)
{
    return new PoleZwijane(rodzic, {x, y + 20 - lista}, {szerokosc, lista});
}

// A label of two lines beside a row: the first 10 above the row's y, the second 5 below.
void napisDwuwierszowy(QWidget* rodzic, int x, int y, const char* pierwsza, const char* druga)
{
    new Napis(rodzic, {x, y + 10}, pierwsza);
    new Napis(rodzic, {x, y - 5}, druga);
}

} // namespace

int EdycjaFirmy::pierwszyWiersz(int rok)
{
    const bool od2023 = rok >= 2023, przed2017 = rok < 2017, od2025 = rok >= 2025;
    return 630 + 25 * (int(od2023) + int(przed2017) + 2 * int(od2025));
}

EdycjaFirmy* EdycjaFirmy::nowe(std::optional<std::string> tytul, std::shared_ptr<ZbiorRekordow> obszar,
                               std::optional<long> rekord, QWidget* przegladarka, bool pokaz)
{
    if (Siec::wersjaSieciowa() && !KontrolaUzytkownikow::dostep(PRAWO)) {
        NIEPOWODZENIE(std::string(TEKST_UPRAWNIEN) + "\r" + PRAWO);
        return nullptr;
    }
    if (wyslijDo("GOkno", "IloscOkien").liczbaLubZero() > 0) {
        if (!PYTANIE(PYTANIE_O_OKNA)) return nullptr;
        wyslijDo("GOkno", "ZamknijOkna");
    }
    long r = rekord.value_or(-1);
    auto* e = new EdycjaFirmy;
    e->lNowyRok_ = r == -2;
    e->lNowaFirma_ = r == 0;
    if (e->lNowyRok_ || e->lNowaFirma_) r = -1;

    wyslijDo("Opcje", "wczytaj", {Wartosc(std::string()), Wartosc(true)});

    // On an SQL server the year's row must exist before the window reads it; a DBF table
    // gets its row when the first save finds it empty.
    if (XDLISSQLTABLE("FIRMA")) {
        // The server's texts see this company's rows only; the row is looked up and appended
        // through the one door, so two workstations opening the editor at once add it once.
        const int rokKsiegowy = podstawy::wiersz::rokKsiegowy();
        const Wartosc rok(static_cast<double>(rokKsiegowy));
        const auto jest = [&rok] { return XQLEXISTS("#SELECT * FROM FIRMA WHERE ROK={1}", Argumenty(&rok, 1)); };
        const auto dopisz = [] {
            if (!XQL("#SELECT * FROM FIRMA", Argumenty())) return false;
            const bool dopisany = RECAPPEND(true);
            RECUNLOCK();
            XQLCLOSE();
            return dopisany;
        };
        znajdzLubDopisz("FIRMA " + std::to_string(rokKsiegowy), jest, dopisz);
    }
    e->init(tytul.value_or(TYTUL), std::move(obszar), r, przegladarka, pokaz);
    return e;
}

void EdycjaFirmy::TworzPola()
{
    // The rules of the identifiers library behind the framework's NIP and micro-account fields.
    if (!PoleNIPu::sprawdzenie) PoleNIPu::sprawdzenie = [](const std::string& n) { return poprawnyNip(n); };
    if (!PoleMikrorachunku::generowanie)
        PoleMikrorachunku::generowanie = [](const std::string& n) { return podstawy::MikroRachunek::generuj(n); };
    if (!PoleREGONu::sprawdzenie) PoleREGONu::sprawdzenie = [](const std::string& r) { return RekordFirmy::poprawnyRegon(r); };
    // The NIP field of the editor asks the REGON register when it was given no registers.
    if (!PoleNIPu::domyslneRejestry)
        PoleNIPu::domyslneRejestry = [] { return std::vector<Wartosc>{Wartosc(ObiektPtr(std::make_shared<RejestrRegon>()))}; };

    const int rok = podstawy::wiersz::rokKsiegowy();
    Rozmiar = LayoutManager::recommendedSize({{690, 770}, {690, 570}});
    // The first tab's form scrolls in its panel: in a low work area the window gives way
    // down to this height rather than have the area scroll.
    ustawNajmniejszyRozmiar({Rozmiar.szerokosc, 300});
    WewnetrznyZbior = "FIRMA";
    if (Rekord <= 0 && !lNowaFirma_ && !lNowyRok_) Rekord = 1;
    Poruszanie = false;
    KluczPowtarzalny = true;
    Pole.ustawRozmiar(ILOSC_POL);

    // The window takes its final size from the base after this hook; the tabs are laid out
    // for that size now and fitted again on every resize.
    resize(Rozmiar.szerokosc, Rozmiar.wysokosc);
    oGrupaZakladek = new GrupaZakladek(drawingArea(), {5, 45}, {5, 5});
    oGrupaZakladek->dodaj(ZAKLADKA_1);
    oGrupaZakladek->dodaj(ZAKLADKA_2);
    bResize = [this] { oGrupaZakladek->dostosuj(); };
    oGrupaZakladek->dostosuj();

    panel_ = new Panel(oGrupaZakladek->Zakladka(1), {5, 5}, {660, Rozmiar.wysokosc - 110});
    tworzPierwszaZakladke(rok);
    tworzDrugaZakladke();
    panel_->arrange();
    zmianaVAT();
    // A text longer than its column is refused by the save, which names the limit and the
    // text's real length: the fields themselves cut nothing, neither what is typed or pasted
    // nor a longer value stored before.

    if (lNowaFirma_ || lNowyRok_) {
        // A company being created or carried into a new year can only be finished.
        if (Przycisk.size() > 1) {
            delete Przycisk[1];
            Przycisk.erase(Przycisk.begin() + 1);
        }
        close = [] {
            POWIADOMIENIE(TEKST_ZAMKNIECIA);
            return false;
        };
    }
    if (lNowaFirma_) {
        std::string nazwa = ZmiennePubliczne::pobierz("gFirma").jestNil()
                                ? std::string()
                                : ZmiennePubliczne::pobierz("gFirma").jakoTekst();
        // Only a backslash separates a folder from the name; a name with slashes stays whole.
        if (const auto p = nazwa.rfind('\\'); p != std::string::npos) nazwa = nazwa.substr(p + 1);
        Pole[1]->ustawDana(Wartosc(nazwa));
        Pole[8]->ustawDana(Wartosc(std::string("Polska")));
        Pole[18]->ustawDana(Wartosc(true));
        szybkiStart();
    }
    if (!lNowaFirma_ && !lNowyRok_) {
        przyciskOpcji_ = new PrzyciskZIkona(drawingArea(), std::nullopt, {100, 25}, WIECEJ_OPCJI, 157);
        przyciskOpcji_->activate = [](PrzyciskZIkona&) { OknoEdycjiOpcji::Stworz(""); };
        Przycisk.push_back(przyciskOpcji_);
    }
}

void EdycjaFirmy::tworzPierwszaZakladke(int rok)
{
    const bool przed2017 = rok < 2017, od2023 = rok >= 2023, od2025Ryczalt = rok >= 2025, od2025Vat = rok >= 2025;
    QWidget* p = panel_;
    int y = pierwszyWiersz(rok);

    auto zaznaczenie = [](QWidget* rodzic, int x, int yy, const char* podpis, Wartosc podpowiedz = {}) {
        auto* z = new PoleZaznaczenia(rodzic, {x, yy}, podpis);
        z->create(podpowiedz);
        return z;
    };
    auto poTym = [](const QWidget* w, int yy) { return Pozycja{LayoutManager::flowPos(w).x, yy}; };

    // P1
    new Napis(p, {10, y}, "Nazwa skrócona");
    auto* nazwaSkr = Pole.ustaw(1, new PoleTekstowe(p, {110, y}, {300, 20}, 40));
    nazwaSkr->create(30);
    nazwaSkr->wymagane();
    new Napis(p, {420, y}, "Forma prawna");
    auto* forma = Pole.ustaw(23, zwijane(p, 510, y, 130, 200));
    forma->create(30);
    forma->addItem("osoba fizyczna", Wartosc(std::string("F")));
    forma->addItem("osoba nie fizyczna", Wartosc(std::string("P")));
    forma->ustawDana(Wartosc(std::string("F")));
    forma->itemSelected = [this] { zmianaFormyPrawnej(); };

    // P2
    y -= 30;
    new Napis(p, {10, y}, "Nazwa pełna");
    auto* nazwaPel = Pole.ustaw(2, new PoleTekstowe(p, {110, y}, {530, 20}, 200));
    nazwaPel->create(31);
    nazwaPel->wymagane();
    auto* rodzaj = Pole.ustaw(27, zwijane(p, 510, y, 130, 200));
    rodzaj->oNapis = new Napis(p, {420, y}, "Rodzaj podmiotu");
    rodzaj->create();
    rodzaj->addItem("nieokreślony/inny", Wartosc(std::string(" ")));
    rodzaj->addItem("spółka cywilna", Wartosc(std::string("C")));
    rodzaj->addItem("spółka jawna", Wartosc(std::string("J")));
    rodzaj->addItem("spółka komandytowa", Wartosc(std::string("K")));
    rodzaj->addItem("spółka partnerska", Wartosc(std::string("P")));
    rodzaj->addItem("spółka z o.o.", Wartosc(std::string("O")));
    rodzaj->ustawDana(Wartosc(std::string(" ")));
    rodzaj->hide();

    // P3
    y -= 30;
    new Napis(p, {10, y}, "NIP");
    auto* nip = Pole.ustaw(3, new PoleNIPu(p, {110, y}));
    nip->create(35);
    nip->wymagane();
    nip->bZmiana = [this] { zmianaNIPu(); };
    nip->rejestrKontrahentow([this](const Wartosc& wpis) { wypelnijZRejestruKontrahentow(wpis); });
    new Napis(p, {300, y}, "REGON");
    Pole.ustaw(4, new PoleREGONu(p, {350, y}, {130, 20}))->create(36);
    new Napis(p, {486, y}, "EORI");
    Pole.ustaw(232, new PoleEORI(p, {520, y}, {120, 20}))->create(std::string("Wprowadź numer EORI jeżeli dotyczy"));

    // P4
    y -= 30;
    new Napis(p, {10, y}, "Nr zezwolenia");
    Pole.ustaw(126, new PoleTekstowe(p, {110, y}, {170, 20}, 30))->create(1609);
    new Napis(p, {300, y}, "BDO");
    // BDO and KRS are numbers of digits: a paste is cleaned as every identifier's is (no-break
    // blanks, dashes), another character refused by name.
    auto* bdo = new PoleTekstowe(p, {350, y}, {130, 20}, 30);
    bdo->dozwoloneZnaki(QStringLiteral("[0-9]"));
    Pole.ustaw(125, bdo)->create(std::string("Wprowadź numer BDO jeżeli dotyczy"));
    new Napis(p, {486, y}, "KRS");
    auto* krs = new PoleTekstowe(p, {520, y}, {120, 20}, 10);
    krs->dozwoloneZnaki(QStringLiteral("[0-9]"));
    Pole.ustaw(127, krs)->create(std::string("Wprowadź numer KRS jeżeli dotyczy"));

    // P5
    y -= 30;
    // Both captions of this row in two lines, so that they keep the font of the others.
    napisDwuwierszowy(p, 10, y, "Rodzaj", "działalności");
    Pole.ustaw(28, new PoleTekstowe(p, {110, y}, {310, 20}, 50))->create(347);
    napisDwuwierszowy(p, 430, y, "Data rozpoczęcia", "działalności");
    auto* data = Pole.ustaw(29, new PoleDaty(p, {530, y}));
    data->create(std::string("Wprowadź datę rozpoczęcia działalności gospodarczej"));
    data->mozeBycPuste();

    // P6 to P9
    y -= 30;
    new Napis(p, {10, y}, "Urząd skarbowy");
    Pole.ustaw(5, new PoleUrzeduSkarbowego(p, {110, y}, {510, 20}))->create(37);
    y -= 30;
    new Napis(p, {10, y}, "Konto");
    Pole.ustaw(19, new PoleKontaBankowego(p, {110, y}, {510, 20}))->create(327);
    y -= 30;
    new Napis(p, {10, y}, "Konto VAT");
    Pole.ustaw(20, new PoleKontaBankowego(p, {110, y}, {510, 20}))->create(327);
    y -= 30;
    new Napis(p, {10, y}, "Mikrorachunek");
    Pole.ustaw(21, new PoleMikrorachunku(p, {110, y}, {530, 20}))->create();

    // P10
    y -= 30;
    auto* zawieszona = Pole.ustaw(227, zaznaczenie(p, 10, y, "Działalność zawieszona", Wartosc(std::string())));
    auto* miesiaceZawieszenia = Pole.ustaw(228, new PrzyciskMiesiecy(p, poTym(zawieszona, y)));
    miesiaceZawieszenia->hide();
    zawieszona->selected = [this](bool zaznaczone) {
        auto* m = Pole.jako<PrzyciskMiesiecy>(228);
        if (zaznaczone) {
            m->ustawOdMiesiaca(true, static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero()));
            m->show();
        } else {
            m->hide();
        }
    };
    new Napis(p, {300, y}, "Status podatnika");
    Pole.ustaw(233, new PoleStatusuPodatnika(p, {400, y}, {240, 20}))->create();

    // Frame "Sposób rozliczenia prowadzonej działalności".
    const int wysR = 105 + 25 * int(od2023) + 25 * int(od2025Ryczalt);
    ramkaRozliczenia_ = new RamkaGrupujaca(p, {10, y - wysR}, {630, wysR}, "Sposób rozliczenia prowadzonej działalności");
    QWidget* r = ramkaRozliczenia_;
    int yr = wysR - 45;
    auto formaOpodatkowania = [this](PoleZaznaczenia* z) { z->selected = [this, z](bool) { zmianaFormyOpodatkowania(z); }; };
    auto* ksiega = Pole.ustaw(18, zaznaczenie(r, 10, yr, "Podatkowa Księga Przychodów i Rozchodów",
                                              Wartosc(std::string("Zaznacz tę opcję gdy chcesz rozliczać się według "
                                                                  "Podatkowej Księgi Przychodów i Rozchodów"))));
    formaOpodatkowania(ksiega);
    formaOpodatkowania(Pole.ustaw(24, zaznaczenie(r, 400, yr, "Karta podatkowa")));
    if (od2023) {
        yr -= 25;
        auto* najem = Pole.ustaw(229, zaznaczenie(r, 20, yr, "Ewidencja przychodów na potrzeby najmu prywatnego"));
        najem->selected = [this](bool) { zmianaFormyOpodatkowania(); };
    }
    yr -= 25;
    formaOpodatkowania(Pole.ustaw(7, zaznaczenie(r, 10, yr, "Ewidencja przychodów (ryczałt)", 39)));
    if (rok == 2022) {
        auto* powrot = Pole.ustaw(
            226, zaznaczenie(r, 200, yr, "Powrót na skalę podatkową",
                             Wartosc(std::string("Zaznacz jeżeli od 1 lipca 2022 chcesz powrócić na skalę podatkową. "
                                                 "Dotychczasowe rozliczane miesiące będą według ryczałtu."))));
        powrot->selected = [this](bool) { zmianaPowrotuNaSkale(); };
    }
    formaOpodatkowania(Pole.ustaw(25, zaznaczenie(r, 400, yr, "Bez formy opodatkowania")));
    // One form of taxation at a time, whoever ticks it (the user, the loading of the row, the
    // preset of a new company): the others are unticked, so the form shown is the one saved.
    for (int n : {7, 18, 24, 25})
        if (auto* z = Pole.jako<PoleZaznaczenia>(n))
            QObject::connect(z->pole(), &QCheckBox::toggled, z, [this, n](bool zaznaczony) {
                if (!zaznaczony) return;
                for (int inna : {7, 18, 24, 25})
                    if (inna != n && Pole[inna] != nullptr && Pole[inna]->pobierzDana().jakoLogiczna())
                        Pole[inna]->ustawDana(Wartosc(false));
            });
    yr -= 25;
    new Napis(r, {10, yr}, "Rozliczenie kwartalne ryczałtu");
    const char* kwartaly[] = {"I Kwartał", "II Kwartał", "III Kwartał", "IV Kwartał"};
    const int xKwartalu[] = {180, 290, 400, 510};
    for (int k = 0; k < 4; ++k) Pole.ustaw(39 + k, zaznaczenie(r, xKwartalu[k], yr, kwartaly[k], 371 + k));
    if (od2025Ryczalt) {
        yr -= 25;
        Pole.ustaw(230, zaznaczenie(r, 10, yr, "Kasowy PIT"));
    }

    // Frame "Ewidencja VAT", directly below.
    const int wysV = 235 + 25 * int(przed2017) + 25 * int(od2025Vat);
    ramkaVat_ = new RamkaGrupujaca(p, {10, y - wysR - wysV}, {630, wysV}, "Ewidencja VAT");
    QWidget* v = ramkaVat_;
    int yv = wysV - 45;
    auto zmianaVatPo = [this](PoleZaznaczenia* z) { z->selected = [this](bool) { zmianaVAT(); }; };

    auto* wVat = Pole.ustaw(6, zaznaczenie(v, 10, yv, "Firma w VAT", 38));
    auto* osobno = Pole.ustaw(224, zaznaczenie(v, poTym(wVat, yv).x, yv, "osobno dla każdego miesiąca"));
    auto* miesiaceVat = Pole.ustaw(225, new PrzyciskMiesiecy(v, poTym(osobno, yv)));
    auto* naPotrzeby = Pole.ustaw(218, zaznaczenie(v, poTym(miesiaceVat, yv).x, yv, "VAT na potrzeby VAT-9M/VAT-8/OSS"));
    wVat->selected = [this](bool) {
        if (Pole[224]->pobierzDana().jakoLogiczna())
            Pole.jako<PrzyciskMiesiecy>(225)->ustawOdMiesiaca(
                Pole[6]->pobierzDana().jakoLogiczna(),
                static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero()));
        zmianaVAT();
    };
    osobno->selected = [this](bool) {
        if (Pole[224]->pobierzDana().jakoLogiczna())
            Pole.jako<PrzyciskMiesiecy>(225)->ustawOdMiesiaca(Pole[6]->pobierzDana().jakoLogiczna(), 1);
        zmianaVAT();
    };
    zmianaVatPo(naPotrzeby);

    yv -= 25;
    new Napis(v, {10, yv}, "Rozliczenie kwartalne VAT-u");
    for (int k = 0; k < 4; ++k) zmianaVatPo(Pole.ustaw(31 + k, zaznaczenie(v, xKwartalu[k], yv, kwartaly[k], 968 + k)));
    if (przed2017) {
        yv -= 25;
        new Napis(v, {10, yv}, "Rozliczenie kwartalne VAT-u (UE)");
        const char* liczebniki[] = {"I", "II", "III", "IV"};
        for (int k = 0; k < 4; ++k)
            Pole.ustaw(132 + k, zaznaczenie(v, xKwartalu[k], yv, kwartaly[k],
                                            Wartosc(std::string("VAT-UE wypełniany kwartalnie dla ") + liczebniki[k] +
                                                    " kwartału")));
    }

    yv -= 25;
    auto* kasowa = Pole.ustaw(154, zaznaczenie(v, 10, yv, "Metoda kasowa", 1719));
    auto* miesiaceKasowej = Pole.ustaw(155, new PrzyciskMiesiecy(v, poTym(kasowa, yv)));
    auto* rozrachunki = Pole.ustaw(156, zaznaczenie(v, poTym(miesiaceKasowej, yv).x, yv, "na podst. rozrachunków", 1720));
    auto* miesiaceRozrachunkow = Pole.ustaw(157, new PrzyciskMiesiecy(v, poTym(rozrachunki, yv)));
    Pole.ustaw(80, zaznaczenie(v, poTym(miesiaceRozrachunkow, yv).x, yv, "tylko sprzedaż"));
    kasowa->selected = [this](bool zaznaczone) {
        if (zaznaczone) Pole[155]->ustawDana(Wartosc(true));
        zmianaVAT();
    };
    rozrachunki->selected = [this](bool zaznaczone) {
        if (zaznaczone) Pole[157]->ustawDana(Wartosc(true));
        zmianaVAT();
    };
    if (od2025Vat) {
        yv -= 25;
        zmianaVatPo(Pole.ustaw(231, zaznaczenie(v, 10, yv, "Procedura SME")));
    }

    yv -= 25;
    new Napis(v, {10, yv}, "Podatnik lub osoba reprezentująca podatnika:");
    yv -= 25;
    new Napis(v, {10, yv}, "Imię");
    Pole.ustaw(139, new PoleTekstowe(v, {40, yv}, {120, 20}, 25))->create();
    new Napis(v, {170, yv}, "Nazwisko");
    Pole.ustaw(140, new PoleTekstowe(v, {230, yv}, {130, 20}, 25))->create();
    new Napis(v, {370, yv}, "Telefon kontaktowy");
    Pole.ustaw(141, new PoleTekstowe(v, {480, yv}, {140, 20}, 16))->create();

    yv -= 30;
    new Napis(v, {10, yv}, "Podstawa zwolnienia z VAT");
    auto* podstawa = Pole.ustaw(187, zwijane(v, 180, yv, 330, 200));
    podstawa->create(1768);
    podstawa->addItem("przepis ustawy albo aktu wydanego na podstawie ustawy");
    podstawa->addItem("przepis dyrektywy 2006/112/WE");
    podstawa->addItem("inna podstawa prawna");
    podstawa->ustawDana(Wartosc(1.0));
    // The box is narrower than its first item; the opened list shows the items whole.
    podstawa->ustawMinimalnaSzerokoscListy(420);
    oPodstawaZwolnieniaZVAT = new PrzyciskZIkona(v, Pozycja{520, yv - 2}, {100, 25}, "Przykład", 117);
    oPodstawaZwolnieniaZVAT->activate = [this](PrzyciskZIkona&) { podstawaZwolnieniaZVAT(); };

    yv -= 50;
    auto* trescPodstawy = Pole.ustaw(176, new PoleOpisu(v, {180, yv}, {440, 40}, false, true, true));
    trescPodstawy->create(1767);
    // The text under the row of "Podstawa zwolnienia z VAT" has no label of its own.
    trescPodstawy->setAccessibleName("Treść podstawy zwolnienia z VAT");
}

void EdycjaFirmy::tworzDrugaZakladke()
{
    QWidget* s = oGrupaZakladek->Zakladka(2);
    int y = Rozmiar.wysokosc - 130;
    auto wiersz = [&](const char* napis) {
        new Napis(s, {10, y}, napis);
    };
    // The fields start where the longest caption ("z Urzędem Skarbowym") ends in the form's font.
    const int x = 145;

    wiersz("Kraj");
    Pole.ustaw(8, new PoleKraju(s, {x, y}, {180, 20}))->create(245);
    y -= 30;
    wiersz("Województwo");
    Pole.ustaw(9, new PoleWojewodztwa(s, {x, y}, {200, 20}))->create(246);
    y -= 30;
    wiersz("Powiat");
    Pole.ustaw(10, new PoleTekstowe(s, {x, y}, {200, 20}, 30))->create(247);
    y -= 30;
    wiersz("Gmina");
    Pole.ustaw(11, new PoleTekstowe(s, {x, y}, {200, 20}, 30))->create(248);
    y -= 30;
    wiersz("Ulica");
    Pole.ustaw(12, new PoleTekstowe(s, {x, y}, {175, 20}, 50))->create(249);
    new Napis(s, {330, y}, "Numer domu");
    Pole.ustaw(13, new PoleTekstowe(s, {420, y}, {50, 20}, 7))->create(250);
    new Napis(s, {480, y}, "Numer lokalu");
    Pole.ustaw(14, new PoleTekstowe(s, {570, y}, {50, 20}, 7))->create(251);
    y -= 30;
    wiersz("Miejscowość");
    Pole.ustaw(15, new PoleTekstowe(s, {x, y}, {175, 20}, 30))->create(252);
    new Napis(s, {330, y}, "Kod");
    Pole.ustaw(16, new PoleKodu(s, {370, y}))->create(253);
    y -= 30;
    wiersz("Poczta");
    Pole.ustaw(17, new PoleTekstowe(s, {x, y}, {175, 20}, 30))->create(254);
    y -= 30;
    wiersz("ILN/GLN");
    Pole.ustaw(22, new PoleILN(s, {x, y}, {200, 20}))->create(std::string("Wprowadź numer ILN/GLN siedziby"));
    y -= 30;
    wiersz("Endpoint");
    Pole.ustaw(26, new PoleEndpoint(s, {x, y}, {200, 20}))->create(std::string("Wprowadź numer Endpoint"));
    y -= 30;
    wiersz("Telefon/fax");
    Pole.ustaw(30, new PoleTekstowe(s, {x, y}, {300, 20}, 60))->create(358);
    y -= 30;
    wiersz("E-mail");
    Pole.ustaw(43, new PoleEmail(s, {x, y}, {300, 20}, 60))->create(95);
    y -= 30;
    napisDwuwierszowy(s, 10, y, "E-mail do kontaktu", "z Urzędem Skarbowym");
    Pole.ustaw(223, new PoleEmail(s, {x, y}, {300, 20}, 60))->create(1840);
    y -= 30;
    napisDwuwierszowy(s, 10, y, "Miejsce prowadzenia", "działalności");
    Pole.ustaw(60, new PoleTekstowe(s, {x, y}, {505, 20}, 100))->create(1197);
    y -= 30;
    wiersz("Oddział firmy");
    Pole.ustaw(123, new PoleTekstowe(s, {x, y}, {505, 20}, 100))->create();
    y -= 30;
    napisDwuwierszowy(s, 10, y, "Adres", "korespondencyjny");
    Pole.ustaw(205, new PoleTekstowe(s, {x, y}, {505, 20}, 200))->create(1830);
}

void EdycjaFirmy::UstawZakladke(const std::string& zakladka)
{
    if (oGrupaZakladek != nullptr) oGrupaZakladek->UstawAktywna(zakladka);
}

void EdycjaFirmy::setInputFocus()
{
    if (lOdswiezDateRozpoczeciaDzialalnosci) {
        const int obszar = SELECT();
        lOdswiezDateRozpoczeciaDzialalnosci = false;
        if (OTWORZZBIOR("FIRMA") >= 0) {
            if (Pole[29] != nullptr) Pole[29]->ustawDana(biezacyObszar().pole("DATA_R_DZ"));
            ZAMKNIJZBIOR();
        }
        DBSELECTAREA(obszar);
    }
    OknoEdycji::setInputFocus();
}

} // namespace jx
