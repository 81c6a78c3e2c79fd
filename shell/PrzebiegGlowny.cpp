#include "PrzebiegGlowny.h"

#include "Aplikacja.h"
#include "Data.h"
#include "years/DaneRoczne.h"
#include "DpiScale.h"
#include "Firma.h"
#include "Indeksowanie.h"
#include "Komunikaty.h"
#include "NowyRok.h"
#include "OknoEdycjiOpcji.h"
#include "Opcje.h"
#include "Przebieg.h"
#include "RejestrKlas.h"
#include "Sasiedzi.h"
#include "Sciezki.h"
#include "SqlManager.h"
#include "Tekst.h"
#include "Zakonczenie.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"
#include "vat/StawkiVAT.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>

namespace jx::shell {

namespace {

constexpr const char* BEZ_PRZYWROCENIA = "Nie przywrócono danych z archiwum. Program zostanie zamknięty.";

using Z = ZmiennePubliczne;
using podstawy::DaneRoczne;

bool przelacznikPrzebiegu(const char* p)
{
    const auto app = aplikacja();
    return app && app->parametr(p);
}

void zakonczLadowanie()
{
    if (auto app = aplikacja()) app->ZakonczLadowanie();
}

// The message box of the framework's custom question: buttons in the order given.
int pytanieCustomoweQt(const std::string& tytul, const std::string& tekst, const std::vector<std::string>& przyciski)
{
    QMessageBox okno(QMessageBox::Question, QString::fromStdString(tytul), QString::fromStdString(tekst));
    std::vector<QAbstractButton*> dodane;
    for (const auto& p : przyciski) dodane.push_back(okno.addButton(QString::fromStdString(p), QMessageBox::AcceptRole));
    okno.exec();
    for (std::size_t i = 0; i < dodane.size(); ++i)
        if (okno.clickedButton() == dodane[i]) return static_cast<int>(i) + 1;
    return 0;
}

// A window opened by its class's name; the registry's factories of windows open them and
// answer no object, so what is waited on is the newest top-level window.
QWidget* oknoZRejestru(const std::string& klasa, Argumenty argumenty = {})
{
    auto& r = RejestrKlas::instancja();
    if (!r.istnieje(klasa)) return nullptr;
    const auto przed = QCoreApplication::instance() ? QApplication::topLevelWidgets() : QWidgetList{};
    r.utworz(klasa, argumenty);
    if (!QCoreApplication::instance()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!przed.contains(w) && w->isVisible()) return w;
    return nullptr;
}

UslugiStartu domyslne()
{
    UslugiStartu u;
    u.dzis = [] { return Data::dzis(); };
    u.indeksowanie = [](bool szybko) {
        if (szybko)
            Indeksowanie::nowe({}, {}, {}, Wartosc(true));
        else
            Indeksowanie::nowe();
    };
    u.pierwszyStart = [] {
        auto& r = RejestrKlas::instancja();
        if (!r.istnieje("PierwszyStart")) return 1; // no dialog linked: the new company
        const ObiektPtr o = r.utworz("PierwszyStart");
        return o ? static_cast<int>(o->wyslij("showDialog", {}).liczba()) : 1;
    };
    u.pytanieCustomowe = pytanieCustomoweQt;
    u.petlaOkna = [](QWidget* okno) {
        if (okno) EVENTLOOP(okno);
    };
    u.przywrocenie = [] {
        auto& r = RejestrKlas::instancja();
        if (!r.istnieje("BackDown")) {
            NIEPOWODZENIE("Przywracanie danych z archiwum nie jest dostępne w tej wersji programu.");
            return false;
        }
        const ObiektPtr o = r.utworz("BackDown");
        if (!o) return false;
        // No offer to back up the empty data first; a cancelled restore ends the start.
        o->ustaw("lPytajCzyPrzedPrzywroceniemUtworzycKopie", false);
        o->ustaw("bAnuluj", blokZ([](Argumenty) {
                     NIEPOWODZENIE(BEZ_PRZYWROCENIA);
                     APPQUIT(1);
                     return Wartosc();
                 }));
        const Wartosc wynik = o->wyslij("wykonaj", {});
        return !wynik.jestLogiczna() || wynik.logiczna();
    };
    u.edycjaFirmy = [] { return oknoZRejestru("EdycjaFirmy"); };
    u.edycjaNowejFirmy = [](const std::string&) -> QWidget* { return nullptr; };
    u.edycjaWspolnikow = [](const std::string& tytul) {
        const Wartosc a[] = {Wartosc(tytul)};
        return oknoZRejestru("EdycjaWspolnikow", a);
    };
    u.uruchomProgram = [](const std::string& sciezka) {
        return QProcess::startDetached(QString::fromStdString(sciezka), {});
    };
    u.powiadomienieNaCzas = [](const std::string& tekst) { INFOBOX(tekst); };
    u.nazwaPlikuProgramu = [] {
        if (!QCoreApplication::instance()) return std::string(nazwaProgramuSystemu());
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    };
    u.oknoOpcji = [](const std::string& strona) { OknoEdycjiOpcji::Stworz(strona); };
    return u;
}

bool sqlNaSerwerze()
{
    auto& r = RejestrKlas::instancja();
    if (!r.maMetodeKlasy("SQLMANAGER", "IsSQLConfiguredOnLocalServer")) return false;
    const Wartosc w = r.wywolaj("SQLMANAGER", "IsSQLConfiguredOnLocalServer");
    return w.jestLogiczna() && w.logiczna();
}

// Every end of the start closes the loading window first.
void koniec(int kod)
{
    zakonczLadowanie();
    APPQUIT(kod);
}

// "-u": the current year's data for the server, then the server itself.
void utworzDaneSerwera()
{
    zakonczLadowanie();
    krok("NowyRok:utworz");
    auto nowy = NowyRok::nowe();
    nowy->rok = uslugiStartu().dzis().rok();
    if (!nowy->utworz()) {
        // A script that ran the creation must see that it failed.
        koniec(1);
        return;
    }
    if (nowy->oOkno) {
        nowy->oOkno->raise();
        nowy->oOkno->activateWindow();
        uslugiStartu().petlaOkna(nowy->oOkno);
    }
    POWIADOMIENIE("Zakończono tworzenie danych.");
    zamknijWszystkieObszary();
    krok("Serwer");
    uslugiStartu().uruchomProgram(sciezkaSerwera());
    koniec(0);
}

// The company was made in this run: its entry, finished or not, is the user's fresh choice.
bool firmaZalozonaTeraz = false;

// A first start: a new year or a backup restored.
void pierwszyStart()
{
    firmaZalozonaTeraz = true;
    zakonczLadowanie();
    int wybor = 1;
    if (!przelacznikPrzebiegu("-f") && !przelacznikPrzebiegu("-c")) {
        krok("PierwszyStart");
        wybor = uslugiStartu().pierwszyStart();
        if (trwaZakonczenie()) return;
    }
    if (wybor == 2) {
        krok("BackDown");
        if (!uslugiStartu().przywrocenie()) {
            // The program ends without data: the user learns why (once, whichever way it ended).
            if (!trwaZakonczenie()) NIEPOWODZENIE(BEZ_PRZYWROCENIA);
            koniec(1);
        }
        return;
    }
    if (wybor != 1) {
        koniec(1);
        return;
    }
    auto nowy = NowyRok::nowe();
    nowy->rok = rokPierwszegoStartu();
    krok("NowyRok:utworz");
    if (nowy->utworz() && nowy->oOkno) uslugiStartu().petlaOkna(nowy->oOkno);
}

// The start goes on in the chosen year: the company's VAT rate sets are read from its data.
bool rokWybrany()
{
    if (trwaZakonczenie()) return false;
    podstawy::StawkiVAT::wczytaj();
    return true;
}

} // namespace

UslugiStartu& uslugiStartu()
{
    static UslugiStartu u = domyslne();
    return u;
}

void resetujUslugiStartu() { uslugiStartu() = domyslne(); }

std::string nazwaProgramuSystemu()
{
#ifdef _WIN32
    return "JX.EXE";
#else
    return "JX";
#endif
}

std::string sciezkaSerwera()
{
    const std::string program = Z::pobierz("KatalogProgramu").jakoTekst();
#ifdef _WIN32
    return program + "\\Serwer.exe";
#else
    return program + "/Serwer";
#endif
}

bool startySpecjalne()
{
    if (!wersjaSieciowa() && sqlNaSerwerze() && !przelacznikPrzebiegu("-f") && !przelacznikPrzebiegu("-e")) {
        NIEPOWODZENIE("Nie można uruchomić wersji jednostanowiskowej, ponieważ serwer programu skonfigurowany jest do "
                      "pracy z serwerem SQL. Jeżeli chcesz uruchomić wersję jednostanowiskową musisz wyłączyć obsługę "
                      "bazy danych SQL w opcjach SQL serwera programu, co spowoduje przeniesienie danych do tabel "
                      "DBF/FOX.");
        koniec(1);
        return false;
    }
    if (przelacznikPrzebiegu("-u")) {
        utworzDaneSerwera();
        return false;
    }
    if (przelacznikPrzebiegu("-e")) {
        // The editor works on the accounting year's company.
        Z::ustaw("KatalogDanych", Z::pobierz("KatalogKorzenia").jakoTekst() +
                                      std::to_string(static_cast<int>(Z::pobierz("RokKsiegowy").liczba())) + "/");
        krok("EdycjaFirmy");
        if (QWidget* okno = uslugiStartu().edycjaFirmy()) uslugiStartu().petlaOkna(okno);
        koniec(0);
        return false;
    }
    if (!przelacznikPrzebiegu("-f")) {
        if (auto app = aplikacja()) app->ustawNapisLadowania("Trwa sprawdzanie czy dostępna jest nowsza wersja");
        SPRAWDZWERSJEPRZYURUCHOMIENIU();
        if (auto app = aplikacja()) app->ustawNapisLadowania("Przygotowywanie do uruchomienia");
    }
    return !trwaZakonczenie();
}

int rokPierwszegoStartu()
{
    const Data dzis = uslugiStartu().dzis();
    const int rok = dzis.rok();
    if (dzis.miesiac() != 1) return rok;
    const int przycisk = uslugiStartu().pytanieCustomowe(
        "Tworzenie nowej firmy",
        "Wybierz rok od którego chcesz rozpocząć wprowadzanie danych.\r\n\r\nNowy rok można założyć w "
        "Administracja/Załóż nowy rok.",
        {std::to_string(rok - 1), std::to_string(rok)});
    // Closed without a button: the current year, never one the user did not offer.
    return przycisk == 1 ? rok - 1 : rok;
}

namespace {

// The maintenance run of -x opens no window: what it tells (the contributions' data completed,
// a failure) goes to the standard error stream; a question, which needs its answer, is asked
// as before.
class TekstyNaWyjscie : public Rozmowca {
public:
    TekstyNaWyjscie() : poprzedni_(&rozmowca()) { ustawRozmowce(this); }
    ~TekstyNaWyjscie() override { ustawRozmowce(poprzedni_); }
    TekstyNaWyjscie(const TekstyNaWyjscie&) = delete;
    TekstyNaWyjscie& operator=(const TekstyNaWyjscie&) = delete;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        switch (k.rodzaj) {
        case RodzajKomunikatu::Niepowodzenie:
        case RodzajKomunikatu::Powiadomienie:
        case RodzajKomunikatu::Infobox:
        case RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia:
            std::fprintf(stderr, "%s\n", k.tekst.c_str());
            return {};
        default:
            return poprzedni_->pokaz(k);
        }
    }

private:
    Rozmowca* poprzedni_;
};

bool wybierzRokDanych()
{
    firmaZalozonaTeraz = false;
    // The accounting year's folder: the data root and RokKsiegowy.
    const std::string dane = Z::pobierz("KatalogKorzenia").jakoTekst() +
                             std::to_string(static_cast<int>(Z::pobierz("RokKsiegowy").liczba())) + "/";
    Z::ustaw("KatalogDanych", dane);
    std::error_code blad;
    if (std::filesystem::is_directory(sciezkaZ(dane), blad)) {
        const bool szybko = przelacznikPrzebiegu("-i") || przelacznikPrzebiegu("-d");
        krok(szybko ? "Indeksowanie szybkie" : "Indeksowanie");
        if (przelacznikPrzebiegu("-x")) {
            {
                TekstyNaWyjscie bezOkien;
                uslugiStartu().indeksowanie(szybko);
            }
            koniec(0);
            return false;
        }
        uslugiStartu().indeksowanie(szybko);
        return rokWybrany();
    }
    if (DaneRoczne::istniejaJakiekolwiekDane()) {
        const auto lata = DaneRoczne::dostepneLata();
        const int rok = static_cast<int>(Z::pobierz("RokKsiegowy").liczba());
        if (std::find(lata.begin(), lata.end(), rok) == lata.end()) {
            const int ostatni = DaneRoczne::pobierzOstatniRok();
            Z::ustaw("RokKsiegowy", ostatni);
            Z::ustaw("KatalogDanych", Z::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(ostatni) + "/");
        }
        krok("Indeksowanie");
        uslugiStartu().indeksowanie(false);
        return rokWybrany();
    }
    pierwszyStart();
    return rokWybrany();
}

} // namespace

void miesiacNaStarcie()
{
    // As a switch of the year does: in the current calendar year the work starts in today's
    // month; in an earlier year the month stays as it is.
    const Data dzis = uslugiStartu().dzis();
    if (static_cast<int>(Z::pobierz("RokKsiegowy").liczbaLubZero()) == dzis.rok())
        Z::ustaw("MiesiacKsiegowy", dzis.miesiac());
}

bool wybierzRokNaStarcie()
{
    if (!wybierzRokDanych()) return false;
    miesiacNaStarcie();
    return true;
}

void testSql()
{
    auto menedzer = SQLMANAGER();
    if (!menedzer) return;
    // The data root's Sql.ini that cannot be read is named at once: which tables the server keeps,
    // and whose, is not known, and nothing is read from the server or the files it lists.
    if (const auto* m = dynamic_cast<const SqlManager*>(menedzer.get()); m && !m->odmowaUstawien.empty()) {
        NIEPOWODZENIE(m->odmowaUstawien +
                      "\r\n\r\nPrzywróć ten plik z kopii zapasowej albo popraw jego uprawnienia; do tego czasu dane "
                      "tabel przechowywanych na serwerze SQL nie będą odczytywane.");
        return;
    }
    const Wartosc skonfigurowany = menedzer->wyslij("isSqlConfigured", {});
    if (!skonfigurowany.jestLogiczna() || !skonfigurowany.logiczna()) return;
    if (auto app = aplikacja()) app->ustawNapisLadowania("Testowanie połączenia SQL");
    krok("SQL:test");
    const Wartosc tak[] = {Wartosc(true)};
    menedzer->wyslij("Connect", tak);
    menedzer->wyslij("ensureGrantExecute", {});
    menedzer->wyslij("disconnect", {});
}

bool dokonczWprowadzanieFirmy()
{
    // Only a company taken out of the office: its archive may have come back from a run that
    // ended inside the new company's entry.
    if (firmaZalozonaTeraz || Z::pobierz("gFirma").jakoTekst().empty() || przelacznikPrzebiegu("-c")) return false;
    if (Z::pobierz("KatalogDanych").jakoTekst().empty()) return false;
    const auto f = firma();
    if (!f || !f->nazwaPelna().empty() || !f->nazwaSkrocona().empty()) return false;
    const std::string nazwa = Z::pobierz("gFirma").jakoTekst();
    if (!PYTANIE("Wprowadzanie danych firmy \"" + nazwa +
                 "\" nie zostało dokończone.\r\n\r\n"
                 "Czy chcesz teraz dokończyć wprowadzanie danych firmy?"))
        return false;
    krok("EdycjaFirmy:dokonczenie");
    QWidget* okno = uslugiStartu().edycjaNowejFirmy(NowyRok::TYTUL_NOWEJ_FIRMY);
    if (okno == nullptr) return false;
    uslugiStartu().petlaOkna(okno);
    STABLEEVENTS();
    WybierzTaFirme();
    return true;
}

void danePierwszegoWlasciciela(const std::string& tytulOkna)
{
    const auto f = firma();
    if (!f || f->IloscWspolnikow != 0 || f->formaPrawna() != "F") return;
    krok("EdycjaWspolnikow");
    if (QWidget* okno = uslugiStartu().edycjaWspolnikow(tytulOkna + " [Nowe dane właściciela]")) {
        uslugiStartu().petlaOkna(okno);
        STABLEEVENTS();
    }
}

void wskazowkiStartowe()
{
    auto& u = uslugiStartu();
    const std::string plik = u.nazwaPlikuProgramu();
    if (UPPER(plik) != nazwaProgramuSystemu()) {
        const std::string wlasciwa = nazwaProgramuSystemu() == "JX" ? "Jx" : "Jx.exe";
        u.powiadomienieNaCzas("Zmieniono nazwę pliku wykonywalnego na \"" + plik + "\".\r\n\r\n"
                              "Zmiana może zaburzyć działanie programu oraz możliwość zainstalowania uaktualnień.\r\n\r\n"
                              "Proszę zmienić nazwę pliku wykonywalnego na \"" + wlasciwa + "\".");
    }

    if (QCoreApplication::instance()) {
        const long systemu = std::lround(DpiScale::SystemScale() * 100.0);
        const long programu = std::lround(DpiScale::Scale(100));
        if (systemu > programu &&
            PYTANIEZMOZLIWOSCIAUKRYCIA("W systemie ustawione jest skalowanie " + std::to_string(systemu) +
                                       "% natomiast w programie ustawione jest skalowanie " +
                                       std::to_string(programu) + "%.\r\n\r\nCzy chcesz zmienić ustawienia teraz?"))
            u.oknoOpcji("Wygląd");
    }

    const auto ustawienia = ustawieniaFirmy();
    const auto pusty = [&](const char* n) {
        const Wartosc w = ustawienia ? ustawienia->pobierz(n) : Wartosc();
        return w.jestNil() || ALLTRIM(w.jakoTekst()).empty();
    };
    // The question says the copies go to the cloud: asked only while the cloud archive is on.
    const auto o = opcje();
    const bool chmura = o && o->wartosc("ArchiwumChmura").jakoLogiczna();
    if (chmura && pusty("ARCH_EMAIL") && pusty("ARCH_TEL") &&
        PYTANIEZMOZLIWOSCIAUKRYCIA(
            "Kopie bezpieczeństwa Twoich danych są zapisywane w chmurze automatycznie, bez zakładania konta "
            "użytkownika.\r\n\r\nAby móc odzyskać dane w razie utraty lub uszkodzenia komputera należy podać adres "
            "email i/lub numer telefonu, który będzie niezbędny do odzyskania danych.\r\n\r\nCzy chcesz zmienić "
            "ustawienia teraz?"))
        u.oknoOpcji("Archiwum");
}

} // namespace jx::shell
