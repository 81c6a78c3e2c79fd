#include "Indeksowanie.h"
#include "NowyRok.h"
#include "UsunRok.h"

#include "PrzeniesienieDanychFirmy.h"
#include "PrzenoszenieKont.h"

#include "Aplikacja.h"
#include "Bitmapa.h"
#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "GlowneOkno.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SqlManager.h"
#include "SladKroku.h"
#include "ZmiennePubliczne.h"
#include "Zakonczenie.h"
#include "years/DaneRoczne.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

namespace jx {

namespace fs = std::filesystem;

namespace {

std::string katalogKorzeniaIndeksowania() { return ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst(); }

bool logiczna(const Wartosc& w, bool domyslna) { return w.jestNil() ? domyslna : w.jakoLogiczna(); }

// A window needs the widgets application; a run without one (a tool, a test of the steps)
// works without its window.
bool saOknaIndeksowania() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

Wartosc tablicaLat(const std::vector<int>& lata)
{
    Tablica t;
    for (int rok : lata) t.emplace_back(rok);
    return t;
}

// The file of that name in the folder, found whatever the case of its name; the name as
// given when there is none.
fs::path plikWKatalogu(const fs::path& katalog, const std::string& nazwa)
{
    const fs::path znaleziony = znajdzPlikBezWielkosciLiter(katalog, nazwa);
    return znaleziony.empty() ? katalog / nazwa : znaleziony;
}

// A closing stock-taking changed after the roll-over made the next year (later in this program,
// or on another workstation, or by a program that does not carry it) is carried into that year's
// opening, or told; the roll-over itself, which holds its section, has just carried it.
void przeniesZmienioneStanyZamkniecia(const std::vector<int>& lata)
{
    if (SekcjaSieciowa::wSekcji(NowyRok::SEKCJA)) return;
    for (int rok : lata) {
        if (std::find(lata.begin(), lata.end(), rok + 1) == lata.end()) continue;
        if (const std::string t = PrzeniesienieDanychFirmy::przeniesStanZamkniecia(rok); !t.empty()) NIEPOWODZENIE(t);
    }
}

} // namespace

Indeksowanie::Indeksowanie() = default;
Indeksowanie::~Indeksowanie() = default;

std::shared_ptr<Indeksowanie> Indeksowanie::nowe(const Wartosc& xLata, const Wartosc& lAutomatycznaArchiwizacja,
                                                 const Wartosc& lPelne, const Wartosc& lQuick)
{
    auto run = std::make_shared<Indeksowanie>();
    run->Init(xLata, lAutomatycznaArchiwizacja, lPelne, lQuick);
    return run;
}

std::shared_ptr<Indeksowanie> Indeksowanie::nowegoRoku(int rok)
{
    auto run = std::make_shared<Indeksowanie>();
    run->lNowyRok = true;
    run->Init(Wartosc(rok), {}, {}, {});
    return run;
}

std::shared_ptr<Indeksowanie> Indeksowanie::Indeksuj(const Wartosc& xLata, const Wartosc& lPelne)
{
    if (GlowneOkno* okno = GlowneOkno::instancja(); okno && okno->IloscOkien() > 0) {
        if (!PYTANIE("Należy zamknąć wszystkie okna, aby dokonać indeksowania bazy danych. Czy chcesz to zrobić teraz?"))
            return nullptr;
        okno->ZamknijOkna();
    }
    return nowe(xLata, {}, lPelne);
}

bool Indeksowanie::WersjaSieciowa() const { return Siec::wersjaSieciowa(); }

bool Indeksowanie::PojedynczyRok() const { return aLata.size() == 1 && nLata != 1; }

void Indeksowanie::UstawOpis(const std::string& cOpis, bool lNowyKrok)
{
    if (!oOkno) return;
    const auto app = aplikacja();
    // While the start-up loading window is shown only the texts that open a step get through.
    if (!lNowyKrok && app && app->trwaLadowanie()) return;
    if (auto* postep = dynamic_cast<OknoPostepu*>(oOkno.get())) postep->UstawOpis(cOpis, lNowyKrok);
    else oOkno->ustawOpis(cOpis);
}

void Indeksowanie::Init(const Wartosc& xLata, const Wartosc& lAutomatyczna, const Wartosc& lPelne,
                        const Wartosc& lSzybko)
{
    const std::vector<int> dostepne = podstawy::DaneRoczne::dostepneLata();
    nLata = static_cast<int>(dostepne.size());
    lAutomatycznaArchiwizacja = logiczna(lAutomatyczna, true);
    lQuick = logiczna(lSzybko, false);
    lQueit = false;
    aLata = dostepne;

    aLataIndeksowane.clear();
    if (xLata.jestTablica()) {
        for (const Wartosc& rok : *xLata.tablica())
            if (rok.jestLiczba()) aLataIndeksowane.push_back(static_cast<int>(rok.liczba()));
    } else if (xLata.jestLiczba()) {
        aLataIndeksowane.push_back(static_cast<int>(xLata.liczba()));
    } else if (!dostepne.empty()) {
        aLataIndeksowane.push_back(dostepne.back());
    }

    // The SQL-server manager is made by the first run.
    if (!ZmiennePubliczne::pobierz("oSqlManager").jestObiektem()) ZmiennePubliczne::ustaw("oSqlManager", SQLMANAGER());

    Start(logiczna(lPelne, false));
}

void Indeksowanie::Start(bool lPelne)
{
    {
        ZachowanieObszaru obszar;
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("+ Indeksowanie:Start()");

        const std::string korzen = katalogKorzeniaIndeksowania();
        if (!korzen.empty()) {
            // An existing folder, or a failure to make one, is passed over. A file in its place
            // is not: no table kept once could be made or opened, so the run stops here with
            // the reason in Polish words rather than at the first table with the system's.
            const fs::path tabele = sciezkaZ(korzen + "Tabele");
            std::error_code blad;
            utworzFolderDanych(tabele);
            if (!fs::is_directory(tabele, blad) && fs::exists(fs::symlink_status(tabele, blad)))
                throw BladWykonania("Nie można utworzyć folderu \"" + tabele.string() +
                                    "\": w tym miejscu jest plik, a nie folder. Usuń lub przenieś ten plik i uruchom "
                                    "program ponownie.");
        }
        PULAZBIOROW().zamknijWszystkie();

        if (saOknaIndeksowania()) {
            auto okno = std::make_unique<OknoPostepu>(static_cast<int>(Katalog::tabele().size()),
                                                      "Indeksowanie bazy danych", "Indeksowanie bazy danych");
            okno->setWindowIcon(Bitmapa::ikona(153));
            okno->przyciskAnuluj()->hide(); // the run cannot be stopped half-way
            okno->show();
            oOkno = std::move(okno);
        }
        UstawOpis("Przygotowywanie danych", true);

        const bool pelnaKonserwacja = !WersjaSieciowa() && !lQuick;
        if (pelnaKonserwacja) {
            SprawdzanieWersjiBazyDanych();
            UsuwaniePlikowIndeksowych();
            UsuwaniePlikowUaktualnien();
        }
        DostarczenieMapowania();
        KonwersjaStopek();
        PrzenoszenieTabel();
        XDLRESETLAZY();
        // The server is reached before any table's structure is touched there: a start that
        // cannot reach it says so once (and opens its settings), never once per table.
        TestowaniePolaczenia();
        // A failed connection has ended the program: nothing more is done on the data.
        if (trwaZakonczenie()) return;
        // Data written by a newer program keep their structure: the older catalogue would
        // only register its tables, never reshape theirs.
        if (pelnaKonserwacja && !daneNowsze_) UaktualnienieStrukturyBazyDanych();
        else ZarejestrowanieLeniwychTabel();
        OczyszczaniePlikowTymczasowych();
        // A year deletion or roll-over the program did not live to finish is finished before the
        // years are used; so is a move of the booking accounts after a change of the lump-sum rates.
        UsunRok::dokonczPrzerwaneUsuwanie();
        NowyRok::dokonczPrzerwaneTworzenie();
        NowyRok::zglosLataBezFolderu();
        przeniesZmienioneStanyZamkniecia(aLata);
        try {
            PrzenoszenieKont::dokonczPrzerwane();
        } catch (const std::exception& blad) {
            NIEPOWODZENIE(std::string("Nie udało się dokończyć przerwanego przenoszenia kont księgowych.\r\n\r\n") +
                          blad.what());
        }
        if (lPelne && !lQuick) TworzeniePlikowIndeksowych();
        else TworzeniePlikowIndeksowych(true);

        if (pelnaKonserwacja) {
            UstawOpis("Konwersja danych", true);
            UzupelnienieDanych();
            const auto opcjeProgramu = opcje();
            if (opcjeProgramu && opcjeProgramu->wartosc("ArchiwumNaPoczatku").jakoLogiczna()) AutomatycznaArchiwizacja();
        } else {
            const std::pair<const char*, void (Indeksowanie::*)()> uzupelnienia[] = {
                {"UzupelnianieSkladekZUS", &Indeksowanie::UzupelnianieSkladekZUS},
                {"UzupelnianieSkladekSrodkowTrwalych", &Indeksowanie::UzupelnianieSkladekSrodkowTrwalych},
                {"UzupelnianieStawekZa1Km", &Indeksowanie::UzupelnianieStawekZa1Km},
                {"UzupelnianieSkaliPodatkowej", &Indeksowanie::UzupelnianieSkaliPodatkowej},
                {"UzupelnianieUIDZaplat", &Indeksowanie::UzupelnianieUIDZaplat},
                {"UzupelnianieSlownikaKrajow", &Indeksowanie::UzupelnianieSlownikaKrajow},
            };
            for (const auto& [nazwa, krok] : uzupelnienia) {
                if (Diagnostyka::wlaczona()) Diagnostyka::trace(std::string("* ") + nazwa);
                (this->*krok)();
            }
        }
        // The database layer keeps no table notifications to reload.

        // The window is closed and freed here at once, not left to the event loop.
        if (oOkno) {
            oOkno->hide();
            oOkno.reset();
        }
        PULAZBIOROW().zamknijWszystkie();
    }
    if (Diagnostyka::wlaczona()) Diagnostyka::trace("- Indeksowanie:Start()");
}

// The mapping settings come with the program; the data root keeps its own copy, which
// the program never overwrites.
void Indeksowanie::DostarczenieMapowania()
{
    const std::string rdzen = ZmiennePubliczne::pobierz("KatalogRdzenia").jakoTekst();
    const std::string korzen = katalogKorzeniaIndeksowania();
    if (rdzen.empty() || korzen.empty()) return;
    const fs::path zrodlo = sciezkaZ(rdzen + "Ustawienia/Mapowanie.ini");
    std::error_code blad;
    if (!fs::is_regular_file(zrodlo, blad)) return;
    if (!znajdzPlikBezWielkosciLiter(sciezkaZ(korzen), "Mapowanie.ini").empty()) return;
    COPYFILE(zrodlo.string(), sciezkaZ(korzen + "Mapowanie.ini").string());
}

// Footer files of the old ".dat" form become ".txt" files. The ".dat" file goes only
// after its copy is in place, so a failed copy loses no footer.
void Indeksowanie::KonwersjaStopek()
{
    const std::string korzen = katalogKorzeniaIndeksowania();
    if (korzen.empty()) return;
    bool przekonwertowano = false;
    for (int rok : aLata) {
        const fs::path katalog = sciezkaZ(korzen + std::to_string(rok));
        for (const char* nazwa : {"StopkaFaktury", "StopkaWZ"}) {
            const fs::path dat = znajdzPlikBezWielkosciLiter(katalog, std::string(nazwa) + ".dat");
            std::error_code blad;
            if (dat.empty() || !fs::is_regular_file(dat, blad)) continue;
            const fs::path txt = plikWKatalogu(katalog, std::string(nazwa) + ".txt");
            // Only a file is replaced: a folder of that name would take the copy inside it.
            if (fs::exists(txt, blad) && !fs::is_regular_file(txt, blad)) continue;
            if (!COPYFILE(dat.string(), txt.string(), true)) continue;
            usunPlikDanych(dat); // through the door: a link on its way is refused, the copy stays
            przekonwertowano = true;
        }
    }
    if (przekonwertowano)
        if (const auto opcjeProgramu = opcje()) opcjeProgramu->wczytaj();
}


void Indeksowanie::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("Indeksowanie", [](Argumenty a) -> ObiektPtr {
        return nowe(argument(a, 0), argument(a, 1), argument(a, 2), argument(a, 3));
    });
    r.metodaKlasy("Indeksowanie", "Indeksuj", [](Argumenty a) -> Wartosc {
        auto run = Indeksuj(argument(a, 0), argument(a, 1));
        return run ? Wartosc(ObiektPtr(run)) : Wartosc();
    });
    auto pole = [&r](const char* nazwa, std::function<Wartosc(const Indeksowanie&)> odczyt) {
        r.metoda("Indeksowanie", nazwa, [odczyt](Obiekt& o, Argumenty) { return odczyt(static_cast<Indeksowanie&>(o)); });
    };
    pole("nLata", [](const Indeksowanie& i) { return Wartosc(i.nLata); });
    pole("aLata", [](const Indeksowanie& i) { return tablicaLat(i.aLata); });
    pole("aLataIndeksowane", [](const Indeksowanie& i) { return tablicaLat(i.aLataIndeksowane); });
    pole("lQuick", [](const Indeksowanie& i) { return Wartosc(i.lQuick); });
    pole("lQueit", [](const Indeksowanie& i) { return Wartosc(i.lQueit); });
    pole("lAutomatycznaArchiwizacja", [](const Indeksowanie& i) { return Wartosc(i.lAutomatycznaArchiwizacja); });
}

} // namespace jx
