#include "NowyRok.h"
#include "UsunRok.h"

#include "OpisBledu.h"

#include "Diagnostyka.h"
#include "EdycjaStawekRyczaltu.h"
#include "Firma.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "KomunikatyOdlozone.h"
#include "Opcje.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "PolaczenieSql.h"
#include "PrzeniesienieDanychFirmy.h"
#include "PrzeniesienieWspolnikow.h"
#include "RejestrKlas.h"
#include "RokNaSerwerze.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "WarstwaBazy.h"
#include "WymuszenieRoku.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>

namespace jx {

namespace {

// Holds back the failures told while it stands (questions and the rest pass on): what the
// maintenance run of a made year could not do goes into the roll-over's one message. They go
// straight into the caller's list, so a run that ends by an exception keeps them too.
class ZbieraczNiepowodzen : public Rozmowca {
public:
    // With uwagi the notices are held there too.
    explicit ZbieraczNiepowodzen(std::vector<std::string>& teksty, std::vector<std::string>* uwagi = nullptr)
        : teksty_(teksty), uwagi_(uwagi), dalej_(rozmowca())
    {
        ustawRozmowce(this);
    }
    ~ZbieraczNiepowodzen() override { ustawRozmowce(&dalej_); }
    ZbieraczNiepowodzen(const ZbieraczNiepowodzen&) = delete;
    ZbieraczNiepowodzen& operator=(const ZbieraczNiepowodzen&) = delete;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        if (uwagi_ && k.rodzaj == RodzajKomunikatu::Powiadomienie) {
            uwagi_->push_back(k.tekst);
            return {};
        }
        if (k.rodzaj != RodzajKomunikatu::Niepowodzenie && k.rodzaj != RodzajKomunikatu::BladKrytyczny)
            return dalej_.pokaz(k);
        teksty_.push_back(k.tekst);
        return {};
    }

private:
    std::vector<std::string>& teksty_;
    std::vector<std::string>* uwagi_;
    Rozmowca& dalej_;
};

using Z = ZmiennePubliczne;
namespace fs = std::filesystem;
namespace P = PrzeniesienieDanychFirmy;

NowyRok::OtwarcieEdytoraFirmy& edytorFirmy()
{
    static NowyRok::OtwarcieEdytoraFirmy e;
    return e;
}

NowyRok::PunktKontrolny& punktKontrolny()
{
    static NowyRok::PunktKontrolny p;
    return p;
}

void punkt(const std::string& krok)
{
    if (const auto& p = punktKontrolny()) p(krok);
}

// The roll-over's network section, left when the roll-over ends, on every path.
class Sekcja {
public:
    Sekcja() = default;
    ~Sekcja() { opusc(); }
    Sekcja(const Sekcja&) = delete;
    Sekcja& operator=(const Sekcja&) = delete;
    // Entered again (after a question asked outside it).
    void weszla() { wSekcji_ = true; }
    void opusc()
    {
        if (!wSekcji_) return;
        wSekcji_ = false;
        SekcjaSieciowa::opusc(NowyRok::SEKCJA);
    }

private:
    bool wSekcji_ = true;
};

// RokKsiegowy, MiesiacKsiegowy and KatalogDanych as they were before the roll-over, given
// back on every path that does not make the year, so the program stays in its own year.
class ZmienneRoku {
public:
    ZmienneRoku()
    {
        for (std::size_t i = 0; i < kNazwy.size(); ++i) {
            byla_[i] = Z::istnieje(kNazwy[i]);
            wartosc_[i] = Z::pobierz(kNazwy[i]);
        }
    }
    ~ZmienneRoku() { przywroc(); }
    ZmienneRoku(const ZmienneRoku&) = delete;
    ZmienneRoku& operator=(const ZmienneRoku&) = delete;
    void zostaw() { zostaw_ = true; }
    void przywroc()
    {
        if (zostaw_) return;
        zostaw_ = true;
        for (std::size_t i = 0; i < kNazwy.size(); ++i) {
            if (byla_[i])
                Z::ustaw(kNazwy[i], wartosc_[i]);
            else
                Z::usun(kNazwy[i]);
        }
    }

private:
    static constexpr std::array<const char*, 3> kNazwy{"RokKsiegowy", "MiesiacKsiegowy", "KatalogDanych"};
    std::array<bool, 3> byla_{};
    std::array<Wartosc, 3> wartosc_{};
    bool zostaw_ = false;
};

std::string bezKropki(std::string t)
{
    while (!t.empty() && (t.back() == '.' || t.back() == ' '))
        t.pop_back();
    return t;
}

bool wFolderze(const fs::path& plik, const fs::path& folder)
{
    std::error_code e;
    const std::string p = fs::weakly_canonical(plik, e).string();
    const std::string f = fs::weakly_canonical(folder, e).string();
    return !f.empty() && p.size() > f.size() && p.compare(0, f.size(), f) == 0 &&
           (f.back() == '/' || p[f.size()] == '/' || p[f.size()] == '\\');
}

// Closes the work areas on files in the folder (tables that a step left open), keeping the
// caller's selection.
void zamknijTabeleFolderu(const fs::path& folder)
{
    auto& pula = PULAZBIOROW();
    const int wybrany = pula.wybranyNumer();
    for (int n : pula.otwarte())
        if (ObszarRoboczy* o = pula.obszar(n); o && wFolderze(o->tabela().sciezka(), folder)) {
            try {
                pula.zamknij(n);
            } catch (...) {
            }
        }
    pula.wybierz(wybrany);
    // Nor is a table kept open after its last use left on the folder's files.
    TabelaDbf::zamknijNieuzywane();
}

// The file that goes with a year being built while the server may hold its rows: a folder
// "<year>.nowy" holding it is a roll-over that committed (or may have committed) the year's rows
// and did not live to give the folder its name; a year's folder holding it is one that got its
// name and is whole.
constexpr const char* ZNACZNIK = "TWORZENIE ROKU.TXT";

std::string zapiszZnacznik(const fs::path& folder, int rok)
{
    return RokNaSerwerze::zapiszZnacznik(folder / ZNACZNIK,
                                         "Rok " + std::to_string(rok) +
                                             " jest tworzony. Jeżeli program zostanie przerwany, zanim folder roku "
                                             "otrzyma swoją nazwę, dane tego roku zostaną usunięte z serwera SQL przy "
                                             "następnym uruchomieniu programu.",
                                         RokNaSerwerze::znacznikFirmy(rok, folder));
}

void usunZnacznik(const fs::path& folder)
{
    usunPlikDanych(folder / ZNACZNIK);
}

// The company's rows of the year deleted from the server in one committed transaction; "" when
// done, else the reason.
std::string usunWierszeRoku(int rok)
{
    if (std::string blad = RokNaSerwerze::polacz(); !blad.empty()) return blad;
    try {
        TransakcjaSql transakcja;
        RokNaSerwerze::usunWiersze(rok);
        transakcja.zatwierdz();
        return {};
    } catch (const std::exception& e) {
        return trescBledu(e);
    }
}

// The new year's folder. It is built in a folder beside the years whose name is no year
// ("<year>.nowy"), and renamed into place once its data is whole, so a roll-over stopped at
// any point (an error, or the program killed) never leaves a year folder that looks real.
// Tables kept on the SQL server are built as files there too; their rows go to the server in
// one transaction before the rename, with a marker in the folder that makes them the build's
// until the folder has its name. Unless the year was finished, the rows are deleted, the folder
// removed with everything in it and the lazy table registrations made in it dropped.
class FolderRoku {
public:
    FolderRoku(const std::string& budowany, const std::string& docelowy, int rok)
        : budowany_(sciezkaZ(budowany).parent_path()), docelowy_(sciezkaZ(docelowy).parent_path()),
          tekstBudowanego_(budowany), rok_(rok)
    {
        std::error_code e;
        // What a roll-over of this year that was stopped half-way left goes first (the server
        // holds none of its rows: they were looked for before), never leaving it through a link.
        const std::string usuniecie = usunFolderDanych(budowany_);
        if (!usuniecie.empty())
            throw BladNowegoRoku("nie udało się usunąć folderu " + budowany_.string() + ": " + bezKropki(usuniecie));
        const std::error_code utworzenie = utworzFolderDanych(budowany_, 0777, true) == 0
                                               ? std::error_code()
                                               : std::error_code(errno, std::generic_category());
        if (!fs::is_directory(fs::symlink_status(budowany_, e)))
            throw BladNowegoRoku("nie udało się utworzyć folderu " + budowany_.string() +
                                 (utworzenie ? ": " + opisBleduSystemu(utworzenie) : std::string()));
    }
    ~FolderRoku()
    {
        try {
            porzuc();
        } catch (...) {
            // The caller tells what failed; what stays is finished by the next start.
        }
    }
    FolderRoku(const FolderRoku&) = delete;
    FolderRoku& operator=(const FolderRoku&) = delete;

    // The rows of the tables kept on the server, from the files built here, as the year's rows
    // in one transaction. The marker is written first: from then on the server's rows of the
    // year may be this build's, and they go with it when it is abandoned.
    void przeslijNaSerwer()
    {
        if (RokNaSerwerze::tabele().empty()) return;
        if (std::string blad = RokNaSerwerze::polacz(); !blad.empty())
            throw BladNowegoRoku("nie udało się przesłać danych roku na serwer SQL: " + bezKropki(blad));
        zamknijTabeleFolderu(budowany_);
        if (std::string blad = zapiszZnacznik(budowany_, rok_); !blad.empty())
            throw BladNowegoRoku("nie udało się zapisać pliku " + (budowany_ / ZNACZNIK).string() + ": " + blad);
        naSerwerze_ = true;
        punkt("znacznik");
        // The folder's own name on the disk too: rows committed for a folder a power loss could
        // take away would be found by no start.
        if (!utrwalFolder(budowany_.parent_path()))
            throw BladNowegoRoku("nie udało się zapisać folderu " + budowany_.string() +
                                 " na dysku: " + opisBleduSystemu(std::error_code(errno, std::generic_category())));
        try {
            TransakcjaSql transakcja;
            RokNaSerwerze::zapiszWiersze(budowany_, rok_);
            punkt("wiersze na serwerze");
            transakcja.zatwierdz();
        } catch (const std::exception& e) {
            throw BladNowegoRoku("nie udało się przesłać danych roku na serwer SQL: " + bezKropki(trescBledu(e)));
        }
        punkt("zatwierdzone");
    }

    // The data is whole: the folder takes the year's name, and its rows are no longer the build's.
    void przenies()
    {
        zamknijTabeleFolderu(budowany_);
        // They name files of a folder that is about to go; the year's maintenance run
        // registers its own.
        porzucLeniweWFolderze(tekstBudowanego_);
        std::error_code e;
        // Whole on the disk before it takes the year's name, and the name on the disk after.
        if (!utrwalDrzewo(budowany_)) e = std::error_code(errno, std::generic_category());
        std::string powod = e ? opisBleduSystemu(e) : std::string();
        // Through the door: never through a link on the way.
        if (powod.empty()) powod = zmienNazwePlikuDanych(budowany_, docelowy_);
        if (powod.empty()) przeniesiony_ = true;
        if (powod.empty() && !utrwalFolder(docelowy_.parent_path()))
            powod = opisBleduSystemu(std::error_code(errno, std::generic_category()));
        if (!powod.empty())
            throw BladNowegoRoku("nie udało się przenieść folderu " + budowany_.string() +
                                 " na miejsce roku: " + powod);
        przeniesiony_ = true;
        punkt("przeniesiony");
        if (naSerwerze_) {
            usunZnacznik(docelowy_);
            punkt("bez znacznika");
        }
    }
    void gotowe() { gotowy_ = true; }

    // Takes the half-made year back: the folder out of sight, the server's rows of the year
    // deleted, then the folder removed. "" when nothing stays, else what stays, for the user.
    std::string porzuc()
    {
        if (gotowy_) return {};
        gotowy_ = true;
        porzucLeniweWFolderze(tekstBudowanego_);
        fs::path folder = budowany_;
        if (przeniesiony_) {
            // Out of sight whole first, its marker back in it while the rows are on the server.
            // The rows go only once the folder is out of sight on the disk: else a power loss
            // could bring back the named year without them. Until then the year stays whole.
            std::string blad = naSerwerze_ ? zapiszZnacznik(docelowy_, rok_) : std::string();
            zamknijTabeleFolderu(docelowy_);
            // Without its marker the year does not leave its name: its rows stay with it.
            if (!blad.empty()) folder = docelowy_;
            if (blad.empty()) {
                blad = zmienNazwePlikuDanych(docelowy_, budowany_);
                if (!blad.empty()) {
                    folder = docelowy_;
                } else if (!utrwalFolder(budowany_.parent_path())) {
                    blad = opisBleduSystemu(std::error_code(errno, std::generic_category()));
                }
            }
            if (naSerwerze_ && !blad.empty() && folder == docelowy_)
                return "Nie udało się cofnąć utworzenia roku " + std::to_string(rok_) + " (" + bezKropki(blad) +
                       "). Rok pozostaje taki, jaki został utworzony, w folderze " + folder.string() +
                       ", a jego dane na serwerze SQL.";
            if (naSerwerze_ && !blad.empty())
                return "Dane tego roku pozostały na serwerze SQL (" + bezKropki(blad) + ") wraz z folderem " +
                       folder.string() + ". Zostaną usunięte przy następnym uruchomieniu programu.";
        }
        zamknijTabeleFolderu(folder);
        if (naSerwerze_) {
            punkt("porzucenie");
            if (const std::string blad = usunWierszeRoku(rok_); !blad.empty())
                return "Dane tego roku pozostały na serwerze SQL (" + bezKropki(blad) + ") wraz z folderem " +
                       folder.string() + ". Zostaną usunięte przy następnym uruchomieniu programu.";
        }
        usunFolderDanych(folder);
        return {};
    }

private:
    fs::path budowany_;
    fs::path docelowy_;
    std::string tekstBudowanego_;
    int rok_;
    bool naSerwerze_ = false; // the server's rows of the year may be this build's
    bool przeniesiony_ = false;
    bool gotowy_ = false;
};

// A table kept on the SQL server: the manager brings its files up to date from the server
// (true, and the table's name in an array). An explicit false is a failed transfer, told with
// the manager's reason when it gives one.
void pobierzZSerwera(const std::string& tabela)
{
    const Wartosc menedzer = Z::pobierz("oSqlManager");
    if (!menedzer.jestObiektem()) return;
    const Wartosc argumenty[] = {Wartosc(true), Wartosc(Tablica{Wartosc(tabela)})};
    const Wartosc wynik = menedzer.obiekt()->wyslij("updateDBF", argumenty);
    if (!wynik.jestLogiczna() || wynik.logiczna()) return;
    const auto* sql = dynamic_cast<const SqlManager*>(menedzer.obiekt().get());
    throw BladNowegoRoku("nie udało się pobrać tabeli " + tabela + " z serwera SQL" +
                         (sql && !sql->ostatniBlad.empty() ? " (" + bezKropki(sql->ostatniBlad) + ")" : std::string()));
}

std::string rozszerzenieDanych()
{
    auto& w = warstwaBazy();
    return w.DBCOMPONENTDATAEXT(w.DBESETDEFAULT());
}

// A file of the base year copied into the new year under the same name, replacing. A file
// the base year does not have is not copied; one it has and that cannot be copied stops
// the roll-over.
void kopiujPlik(const std::string& folderBazowy, const std::string& folderNowy, const std::string& nazwa,
                int rokBazowy)
{
    const fs::path zrodlo = znajdzPlikBezWielkosciLiter(sciezkaZ(folderBazowy), nazwa);
    if (zrodlo.empty()) return;
    std::string powod;
    if (!warstwaBazy().COPYFILE(zrodlo.string(), folderNowy + nazwa, true, powod))
        throw BladNowegoRoku("nie udało się skopiować pliku " + nazwa + " z roku " + std::to_string(rokBazowy) +
                             (powod.empty() ? std::string() : ": " + powod));
    punkt("kopia " + nazwa);
}

// The data file and the memo file of a table of the base year, settled first (a killed
// writer's torn record made whole, a count waiting in its record journal written): one that
// cannot be stops the roll-over, named, instead of going into the new year torn or short.
void kopiujTabele(const std::string& folderBazowy, const std::string& folderNowy, const std::string& tabela,
                  int rokBazowy)
{
    auto& w = warstwaBazy();
    if (const fs::path dbf = znajdzPlikBezWielkosciLiter(sciezkaZ(folderBazowy), tabela + "." + rozszerzenieDanych());
        !dbf.empty() && wielkieLitery(dbf.extension().string()) == ".DBF") {
        try {
            TabelaDbf::ustalPrzedKopia(dbf);
        } catch (const std::exception& blad) {
            throw BladNowegoRoku("nie udało się skopiować tabeli " + tabela + " z roku " + std::to_string(rokBazowy) +
                                 ": " + bezKropki(opisBledu(blad)));
        }
    }
    kopiujPlik(folderBazowy, folderNowy, tabela + "." + rozszerzenieDanych(), rokBazowy);
    kopiujPlik(folderBazowy, folderNowy, tabela + "." + w.DBCOMPONENTMEMOEXT(w.DBESETDEFAULT()), rokBazowy);
}

// Every per-year table of the catalogue in the year's folder: a table copied there earlier
// keeps its content, every other one is made empty.
void utworzTabeleRoku(const std::string& folder)
{
    auto& w = warstwaBazy();
    for (const auto& t : Katalog::tabele()) {
        if (t.tymczasowa || t.pojedyncza) continue;
        const std::string sciezka = folder + t.nazwa;
        bool utworzona = false;
        try {
            utworzona = w.XDLCREATE(sciezka, t.nazwa);
        } catch (const std::exception& blad) {
            throw BladNowegoRoku("nie udało się utworzyć tabeli " + t.nazwa + ": " + opisBledu(blad));
        }
        std::error_code e;
        if (!utworzona && !fs::is_regular_file(plikTabeli(sciezkaZ(sciezka + "." + rozszerzenieDanych())), e))
            throw BladNowegoRoku("nie udało się utworzyć tabeli " + t.nazwa);
        punkt("tabela " + t.nazwa);
    }
    P::przygotujInwentaryzacje();
    punkt("spis z natury");
}

// The base year's company, sub-register, account and partner tables, the carry-overs and
// resets and the remaining tables empty, in the folder being built (KatalogDanych). Gives what
// was not carried, for the user ("" when everything was).
std::string utworzZRokuBazowego(int bazowy, const std::string& folderBazowy, const std::string& folderNowy, int rok)
{
    for (const char* plik : {"Logo.dat", "StopkaFaktury.txt", "StopkaWZ.txt", "FakturaStopkaLogo.dat"})
        kopiujPlik(folderBazowy, folderNowy, plik, bazowy);

    auto& w = warstwaBazy();
    // The files are brought up to date from the server before they are copied, so no stale
    // row reaches the new year; the partners' too. The copies reach the server with the rest of
    // the year once it is whole.
    for (const char* tabela : {"FIRMA", "EWID", "KONTA", "WSPOLNIK"}) {
        if (w.XDLISSQLTABLE(tabela)) {
            w.XDLCREATELAZY(folderNowy + tabela, tabela);
            pobierzZSerwera(tabela);
        }
        kopiujTabele(folderBazowy, folderNowy, tabela, bazowy);
    }
    if (w.XDLISSQLTABLE("INWENT")) {
        w.XDLCREATELAZY(folderNowy + "INWENT", "INWENT");
        pobierzZSerwera("INWENT");
    }

    P::przeniesRejestryPrzejazdow(folderBazowy);
    punkt("rejestry przejazdów");
    const P::StanZamkniecia stan = P::odczytajStanZamkniecia(folderBazowy);
    std::string nieprzeniesione;
    if (bazowy == rok - 1) nieprzeniesione = P::bilansOtwarciaSrodkowTrwalych(bazowy, folderBazowy);
    P::utworzDanePlacowe(folderBazowy, folderNowy, rok);
    punkt("płace");

    utworzTabeleRoku(folderNowy);
    P::zapiszStanOtwarcia(stan);
    const P::DaneFirmyNowegoRoku firma = P::przeniesFirme();
    punkt("firma");
    if (std::string powod; !przeniesWspolnikow(bazowy, firma.dataRozpoczecia, firma.zawieszona, &powod))
        throw BladNowegoRoku("nie udało się przenieść danych wspólników" +
                             (powod.empty() ? std::string() : ": " + bezKropki(powod)));
    punkt("wspólnicy");
    EdycjaStawekRyczaltu::migracjaKontKsiegowych(Wartosc(bazowy), Wartosc(rok));
    P::przeniesProporcjeVat(bazowy, rok);
    punkt("proporcja VAT");
    return nieprzeniesione;
}

// The index files of the year's tables, whatever the data root holds: the maintenance run of a
// year builds only those of the tables kept on the server. A cause that stops one table's files
// (a full disk) stops the rest alike: told with the first, the rest are built quietly.
void utworzIndeksyRoku(const std::string& folder)
{
    auto& w = warstwaBazy();
    bool cicho = false;
    for (const auto& t : Katalog::tabele()) {
        if (t.tymczasowa || t.pojedyncza || w.XDLISSQLTABLE(t.nazwa)) continue;
        if (!w.XDLCREATEINDEXES(folder + t.nazwa, Wartosc(), true, cicho, false)) cicho = true;
    }
}

// Whether the text names a full disk (or a quota, or a file-size limit) as its cause.
bool pelnyDysk(const std::string& t)
{
    for (int e : {ENOSPC, EDQUOT, EFBIG})
        if (t.find(opisBleduSystemu(e)) != std::string::npos) return true;
    return false;
}

// Texts that say what one earlier text already said go: the same text, or another naming a
// full disk after the first that does.
std::vector<std::string> jednaPrzyczyna(const std::vector<std::string>& teksty)
{
    std::vector<std::string> wynik;
    bool dysk = false;
    for (const std::string& t : teksty) {
        if (std::any_of(wynik.begin(), wynik.end(), [&](const std::string& w) { return bezKropki(w) == bezKropki(t); }))
            continue;
        if (pelnyDysk(t)) {
            if (dysk) continue;
            dysk = true;
        }
        wynik.push_back(t);
    }
    return wynik;
}

// The notices told, each once, but those of a full disk when the message told already named one;
// called once the caller has left its section.
void powiedzUwagi(const std::vector<std::string>& uwagi, const std::string& powiedziane)
{
    for (const std::string& u : jednaPrzyczyna(uwagi))
        if (!(pelnyDysk(powiedziane) && pelnyDysk(u))) POWIADOMIENIE(u);
}

} // namespace

std::shared_ptr<NowyRok> NowyRok::nowe() { return std::make_shared<NowyRok>(); }

std::string NowyRok::folderTworzony(const std::string& korzen, int rok)
{
    return korzen + std::to_string(rok) + ".nowy/";
}

NowyRok::NowyRok() { rok = static_cast<int>(Z::pobierz("RokKsiegowy").liczba()) + 1; }

void NowyRok::ustawEdytorFirmy(OtwarcieEdytoraFirmy otwarcie) { edytorFirmy() = std::move(otwarcie); }

void NowyRok::ustawPunktKontrolny(PunktKontrolny p)
{
    punktKontrolny() = std::move(p);
}

bool NowyRok::utworz()
{
    // Whatever fails is told once with its reason, and the program goes on in its year.
    try {
        return utworzWSekcji();
    } catch (const std::exception& w) {
        NIEPOWODZENIE("Nie można utworzyć danych dla roku " + std::to_string(rok) + ": " + bezKropki(opisBledu(w)) +
                      ".");
    }
    return false;
}

bool NowyRok::utworzWSekcji()
{
    const std::optional<int> bazowy = rokPoprzedni;
    if (!SekcjaSieciowa::wejdz(SEKCJA, true)) return false;
    Sekcja sekcja;

    const std::string korzen = Z::pobierz("KatalogKorzenia").jakoTekst();
    const std::string tekstRoku = std::to_string(rok);
    const std::string folderBazowy = bazowy ? korzen + std::to_string(*bazowy) + "/" : std::string();
    const std::string folderNowy = korzen + tekstRoku + "/";
    const std::string folderBudowany = folderTworzony(korzen, rok);
    ZmienneRoku poprzednie;
    Z::ustaw("RokKsiegowy", rok);
    Z::ustaw("MiesiacKsiegowy", 1);
    Z::ustaw("KatalogDanych", folderNowy);

    const auto odmowa = [&](const std::string& powod) {
        poprzednie.przywroc();
        sekcja.opusc();
        NIEPOWODZENIE("Nie można utworzyć danych dla roku " + tekstRoku + ": " + powod + ".");
        return false;
    };
    std::error_code e;
    if (fs::is_directory(sciezkaZ(folderNowy), e)) {
        // From here on the program works in that year.
        poprzednie.zostaw();
        sekcja.opusc();
        NIEPOWODZENIE("Dane dla roku " + tekstRoku + " już istnieją");
        WybierzTaFirme();
        return false;
    }
    // Anything else under the year's name (a file, a link to nothing) would stop the finished
    // year from taking its name.
    if (const fs::path miejsce = sciezkaZ(korzen + tekstRoku); fs::exists(fs::symlink_status(miejsce, e)))
        return odmowa("w miejscu folderu " + miejsce.string() +
                      " jest plik, a nie folder. Usuń lub przenieś ten plik i spróbuj ponownie");
    // Rows the server still holds of the year would come back in it: a deletion or a roll-over
    // of the year that the program did not live to finish is finished first, and any other rows
    // refuse it.
    UsunRok::dokonczPrzerwaneUsuwanie();
    dokonczPrzerwaneTworzenie();
    // What the start left of a roll-over on the server while no server is set up is not this
    // roll-over's to remove.
    if (const fs::path tworzony = sciezkaZ(folderBudowany).parent_path();
        RokNaSerwerze::tabele().empty() && RokNaSerwerze::znacznikDowodzi(tworzony / ZNACZNIK, rok, tworzony))
        return odmowa("folder " + tworzony.string() +
                      " pochodzi z tworzenia tego roku na serwerze SQL, a program nie korzysta teraz z serwera SQL");
    if (const std::string dane = UsunRok::daneRokuNaSerwerze(rok); !dane.empty()) {
        std::string pozostalosc = opisPrzerwanegoTworzenia(rok);
        if (pozostalosc.empty()) pozostalosc = UsunRok::opisPrzerwanegoUsuwania(rok);
        if (!pozostalosc.empty()) return odmowa(pozostalosc);
        // Rows of a year that no folder of the data root stands for (a roll-over stopped after its
        // commit whose folder or marker went, a folder removed by hand): the user decides. They
        // go in one committed transaction before the year is made anew.
        std::vector<std::string> tabele;
        if (const std::string blad = RokNaSerwerze::sprawdzWiersze(rok, tabele); !blad.empty() || tabele.empty())
            return odmowa(dane);
        // Asked outside the section; what the answer acts on is proved again inside it.
        sekcja.opusc();
        if (!PYTANIE("Serwer SQL przechowuje dane roku " + tekstRoku + " (tabele " + RokNaSerwerze::wyliczenie(tabele) +
                     "), dla którego w folderze danych nie ma folderu roku. Mogą to być dane przerwanego tworzenia "
                     "roku albo roku, którego folder usunięto.\nCzy usunąć te dane z serwera SQL i utworzyć rok " +
                     tekstRoku +
                     " od nowa?\nAby je zachować, odpowiedz Nie i przywróć folder roku z kopii "
                     "bezpieczeństwa.")) {
            poprzednie.przywroc();
            return false;
        }
        if (!SekcjaSieciowa::wejdz(SEKCJA, true)) {
            poprzednie.przywroc();
            return false;
        }
        sekcja.weszla();
        std::vector<std::string> teraz;
        if (fs::exists(fs::symlink_status(sciezkaZ(korzen + tekstRoku), e)) ||
            !RokNaSerwerze::sprawdzWiersze(rok, teraz).empty() || teraz != tabele)
            return odmowa("dane tego roku zmieniono na innym stanowisku, gdy czekało pytanie. Spróbuj ponownie");
        if (const std::string blad = usunWierszeRoku(rok); !blad.empty())
            return odmowa("nie udało się usunąć wcześniejszych danych tego roku z serwera SQL: " + bezKropki(blad));
        if (Diagnostyka::wlaczona())
            Diagnostyka::trace("Dane roku " + tekstRoku + " bez folderu usunięte z serwera SQL przed jego utworzeniem");
    }

    const bool zRokuBazowego = bazowy && fs::is_directory(sciezkaZ(folderBazowy), e);
    std::optional<FolderRoku> folder;
    std::string blad;
    std::vector<std::string> konserwacja; // what the maintenance run of the made year told
    std::string nieprzeniesione;          // what the made year did not get from the base year
    std::vector<std::string> sprawdzenieRoku; // the failures the year check told
    std::vector<std::string> uwagiRoku;       // and its notices
    // The notices, after the section is left.
    const auto powiedzUwagiRoku = [&](const std::string& powiedziane) { powiedzUwagi(uwagiRoku, powiedziane); };
    try {
        // What the year check tells (its failures, the table layer's notices of its opens) is told
        // once the section is left, each cause once: a full disk met by the table's journal, its
        // index files and its row alike is one message, the roll-over's own when it goes on.
        {
            ZbieraczNiepowodzen zbieracz(sprawdzenieRoku, &uwagiRoku);
            WYMUSROK(Wartosc(rok));
            TabelaDbf::powiadomONiezgodnosciach();
        }
        sprawdzenieRoku = jednaPrzyczyna(sprawdzenieRoku);
        if (!XQLEXISTS("FROM ROK WHERE ROK_KS={1}", rok)) {
            if (sprawdzenieRoku.empty())
                throw BladNowegoRoku("nie zapisano parametrów roku " + tekstRoku + " w tabeli ROK");
            // The year check's own failure (with the system's reason) is the message.
            poprzednie.przywroc();
            sekcja.opusc();
            std::string tekst;
            for (const std::string& t : sprawdzenieRoku)
                tekst += (tekst.empty() ? "" : "\n") + t;
            NIEPOWODZENIE(tekst);
            powiedzUwagiRoku(tekst);
            return false;
        }
        punkt("rok");
        folder.emplace(folderBudowany, folderNowy, rok);
        // The steps open the year's tables by name: in the folder being built.
        Z::ustaw("KatalogDanych", folderBudowany);
        if (zRokuBazowego)
            nieprzeniesione = utworzZRokuBazowego(*bazowy, folderBazowy, folderBudowany, rok);
        else
            utworzTabeleRoku(folderBudowany);
        folder->przeslijNaSerwer();
        folder->przenies();
        Z::ustaw("KatalogDanych", folderNowy);
        // The maintenance run of the new year works on the year under its name; what it could not
        // do is told in the roll-over's one message.
        {
            ZbieraczNiepowodzen zbieracz(konserwacja);
            Indeksowanie::nowegoRoku(rok);
            utworzIndeksyRoku(folderNowy);
        }
        punkt("konserwacja");
        folder->gotowe();
    } catch (const fs::filesystem_error& w) {
        // A file system error names its reason in Polish, not in the library's words.
        blad = bezKropki(opisBledu(w));
    } catch (const std::exception& w) {
        blad = bezKropki(trescBledu(w));
        if (blad.empty()) blad = "nieoczekiwany błąd";
    } catch (...) {
        blad = "nieoczekiwany błąd";
    }
    if (!blad.empty()) {
        std::string pozostalo;
        try {
            if (folder) pozostalo = folder->porzuc();
        } catch (const std::exception& w) {
            pozostalo = "Nie udało się wycofać utworzonych danych: " + bezKropki(opisBledu(w)) + ".";
        }
        folder.reset();
        // The reason first, then what the maintenance run told of another cause.
        std::vector<std::string> teksty{blad};
        teksty.insert(teksty.end(), sprawdzenieRoku.begin(), sprawdzenieRoku.end());
        teksty.insert(teksty.end(), konserwacja.begin(), konserwacja.end());
        teksty = jednaPrzyczyna(teksty);
        blad = teksty.front();
        for (std::size_t i = 1; i < teksty.size(); ++i)
            blad += ".\n" + bezKropki(teksty[i]);
        odmowa(blad + (pozostalo.empty() ? std::string() : ".\n" + bezKropki(pozostalo)));
        powiedzUwagiRoku(blad);
        return false;
    }

    poprzednie.zostaw();
    sekcja.opusc();
    // The year is made and named: what fails from here on changes nothing of it and is told.
    std::string niezrobione = bezKropki(nieprzeniesione);
    std::vector<std::string> teksty = sprawdzenieRoku;
    teksty.insert(teksty.end(), konserwacja.begin(), konserwacja.end());
    for (const std::string& t : jednaPrzyczyna(teksty))
        niezrobione += (niezrobione.empty() ? "" : "; ") +
                       std::string(std::find(sprawdzenieRoku.begin(), sprawdzenieRoku.end(), t) != sprawdzenieRoku.end()
                                       ? "sprawdzenie parametrów roku nie powiodło się: "
                                       : "konserwacja danych roku nie powiodła się: ") +
                       bezKropki(t);
    // co: what was not done, "" when the error's own text says it.
    const auto sprobuj = [&](const std::string& co, const std::function<void()>& krok) {
        std::string powod;
        try {
            krok();
            return;
        } catch (const std::exception& w) {
            powod = bezKropki(opisBledu(w));
        } catch (...) {
            powod = "nieoczekiwany błąd";
        }
        if (co.empty() && !powod.empty() && powod[0] >= 'A' && powod[0] <= 'Z') powod[0] = char(powod[0] - 'A' + 'a');
        niezrobione += (niezrobione.empty() ? "" : "; ") + (co.empty() ? powod : co + ": " + powod);
    };
    sprobuj("", [] {
        if (auto o = opcje()) o->zapisz();
    });
    punkt("opcje");
    if (edytorFirmy())
        sprobuj("nie udało się otworzyć okna danych firmy", [&] {
            oOkno = edytorFirmy()(zRokuBazowego ? TYTUL_NOWEGO_ROKU : TYTUL_NOWEJ_FIRMY, zRokuBazowego ? -2 : 0);
        });
    if (!niezrobione.empty()) NIEPOWODZENIE("Rok " + tekstRoku + " został utworzony, ale " + niezrobione + ".");
    powiedzUwagiRoku(niezrobione);
    return true;
}

namespace {

// A folder of the data root that a roll-over left with its marker: "<year>.nowy" (the rows it
// committed, if any, are the build's) or the year's own folder (renamed after the commit: whole).
struct PrzerwaneTworzenie {
    int rok = 0;
    fs::path folder;
    bool nazwany = false;      // the folder has the year's name
    bool zZnacznikiem = false; // something stands where the marker goes
};

std::vector<PrzerwaneTworzenie> przerwaneTworzenia(const fs::path& korzen)
{
    std::vector<PrzerwaneTworzenie> wynik;
    std::error_code blad;
    for (fs::directory_iterator it(korzen, blad), koniec; !blad && it != koniec; it.increment(blad)) {
        const std::string n = it->path().filename().string();
        PrzerwaneTworzenie p;
        p.folder = it->path();
        if (const auto rok = rokZNazwyFolderu(n)) {
            p.rok = *rok;
            p.nazwany = true;
        } else if (const auto rokBudowany =
                       n.size() == 9 && n.ends_with(".nowy") ? rokZNazwyFolderu(n.substr(0, 4)) : std::nullopt) {
            p.rok = *rokBudowany;
        } else {
            continue;
        }
        // A link is none of the program's folders: nothing in it is touched.
        std::error_code b;
        if (!fs::is_directory(it->symlink_status(b))) continue;
        p.zZnacznikiem = RokNaSerwerze::jestZnacznik(p.folder / ZNACZNIK);
        // A year's folder without the marker is just a year.
        if (p.nazwany && !p.zZnacznikiem) continue;
        wynik.push_back(std::move(p));
    }
    std::sort(wynik.begin(), wynik.end(), [](const auto& a, const auto& b) { return a.folder < b.folder; });
    return wynik;
}

bool jestWpis(const fs::path& p)
{
    std::error_code e;
    return fs::exists(fs::symlink_status(p, e));
}

void slad(const std::string& tekst)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(tekst);
}

std::string opisNiedokonczonego(int rok, const fs::path& folder, const std::vector<std::string>& tabele)
{
    const std::string r = std::to_string(rok);
    return "serwer SQL przechowuje dane roku " + r + " (tabele " + RokNaSerwerze::wyliczenie(tabele) +
           "), które mogą pochodzić z przerwanego tworzenia tego roku, a plik " + (folder / ZNACZNIK).string() +
           ", który by to rozstrzygnął, " + RokNaSerwerze::powodZnacznika(folder / ZNACZNIK, rok, folder) +
           ". Zmień nazwę folderu " + folder.string() + " na " + r + " i uruchom program ponownie: rok " + r +
           " wróci z danymi z serwera i będzie można go zachować albo usunąć kreatorem usuwania roku "
           "(Administracja/Usuń rok księgowy)";
}

} // namespace

void NowyRok::dokonczPrzerwaneTworzenie()
{
    const std::string tekstKorzenia = Z::pobierz("KatalogKorzenia").jakoTekst();
    if (tekstKorzenia.empty()) return;
    const fs::path korzen = sciezkaZ(tekstKorzenia);
    if (przerwaneTworzenia(korzen).empty()) return;
    // Inside the section, as the roll-over itself; a workstation holding it may be building the
    // year right now, and the work is left to the next start.
    const bool wlasnaSekcja = !SekcjaSieciowa::wSekcji(SEKCJA);
    if (std::string powod; wlasnaSekcja && !SekcjaSieciowa::wejdz(SEKCJA, powod)) {
        // A lock file that cannot be made or taken is no other workstation's work: told, with
        // what stays undone.
        if (!powod.empty()) {
            std::string foldery;
            for (const PrzerwaneTworzenie& p : przerwaneTworzenia(korzen))
                foldery += (foldery.empty() ? "" : ", ") + p.folder.string();
            NIEPOWODZENIE("Nie można dokończyć przerwanego tworzenia roku (" + foldery + "): " + powod +
                          ".\nZostanie to dokończone przy następnym uruchomieniu programu.");
        }
        return;
    }
    // What cannot be finished is told by a start; inside a roll-over (the section already held)
    // the roll-over's own refusal tells it, once.
    const bool zglaszaj = wlasnaSekcja;
    KomunikatyOdlozone powiedz; // told once the section is left
    for (const PrzerwaneTworzenie& p : przerwaneTworzenia(korzen)) {
        const std::string tekstRoku = std::to_string(p.rok);
        const fs::path znacznik = p.folder / ZNACZNIK;
        const bool nasz = RokNaSerwerze::znacznikDowodzi(znacznik, p.rok, p.folder);
        if (p.nazwany) {
            // Renamed only after the commit: the year is whole and its marker has done its work.
            if (nasz) usunZnacznik(p.folder);
            slad("Znacznik tworzenia roku " + tekstRoku + " w " + p.folder.string() +
                 (nasz ? " usunięty: rok jest kompletny" : " pominięty: nie dotyczy tej firmy i tego roku"));
            continue;
        }
        // Stopped before it wrote its marker, beside a folder of its year (whose rows the server's
        // are), or without a server: only files, which nothing reads. Unless its marker is ours:
        // the server (its settings gone for now) may hold the rows it brings back.
        const bool bezSerwera = RokNaSerwerze::tabele().empty();
        if (!p.zZnacznikiem || jestWpis(korzen / tekstRoku) || (bezSerwera && !nasz)) {
            REMOVEDIR(p.folder.string());
            slad("Folder przerwanego tworzenia roku " + tekstRoku + " " + p.folder.string() + " usunięty");
            continue;
        }
        if (bezSerwera) {
            if (zglaszaj)
                powiedz.niepowodzenie("Nie można dokończyć przerwanego tworzenia roku " + tekstRoku + ": folder " +
                              p.folder.string() +
                              " pochodzi z tworzenia tego roku na serwerze SQL, a program nie korzysta teraz z "
                              "serwera SQL. Folder pozostaje bez zmian do uruchomienia programu z serwerem SQL.");
            slad("Przerwane tworzenie roku " + tekstRoku + " w " + p.folder.string() + " pominięte: brak serwera SQL");
            continue;
        }
        std::vector<std::string> tabele;
        std::string blad = RokNaSerwerze::sprawdzWiersze(p.rok, tabele);
        if (!blad.empty()) {
            if (zglaszaj)
                powiedz.niepowodzenie("Nie można dokończyć przerwanego tworzenia roku " + tekstRoku + " (folder " +
                              p.folder.string() + "): " + bezKropki(blad) +
                              ".\nZostanie to ponowione przy następnym uruchomieniu programu.");
            continue;
        }
        if (!nasz) {
            // Rows it cannot prove to be the build's stay, and so does the folder that may bring
            // them back; with none on the server the folder is only files.
            if (tabele.empty()) {
                REMOVEDIR(p.folder.string());
            } else if (zglaszaj) {
                powiedz.niepowodzenie("Nie można dokończyć przerwanego tworzenia roku " + tekstRoku + ": " +
                              opisNiedokonczonego(p.rok, p.folder, tabele) + ".");
            }
            slad("Przerwane tworzenie roku " + tekstRoku + " w " + p.folder.string() +
                 (tabele.empty() ? " usunięte: serwer nie przechowuje danych tego roku"
                                 : " pominięte: znacznik nie dotyczy tej firmy i tego roku"));
            continue;
        }
        punkt("dokończenie " + tekstRoku);
        blad = usunWierszeRoku(p.rok);
        if (!blad.empty()) {
            if (zglaszaj)
                powiedz.niepowodzenie("Nie udało się usunąć z serwera SQL danych przerwanego tworzenia roku " + tekstRoku +
                              ":\n" + bezKropki(blad) + ".\nZostaną usunięte przy następnym uruchomieniu programu.");
            continue;
        }
        punkt("dokończenie " + tekstRoku + ": usunięte z serwera");
        usunZnacznik(p.folder);
        REMOVEDIR(p.folder.string());
        if (!tabele.empty())
            powiedz.powiadomienie("Tworzenie roku " + tekstRoku +
                          " zostało wcześniej przerwane: jego niepełne dane zostały usunięte z serwera SQL (tabele " +
                          RokNaSerwerze::wyliczenie(tabele) + "). Rok można utworzyć ponownie.");
        slad("Przerwane tworzenie roku " + tekstRoku + " w " + p.folder.string() + " dokończone");
    }
    if (wlasnaSekcja) SekcjaSieciowa::opusc(SEKCJA);
    powiedz.powiedz();
}

void NowyRok::zglosLataBezFolderu()
{
    if (SekcjaSieciowa::wSekcji(SEKCJA) || RokNaSerwerze::tabele().empty()) return;
    const std::string tekstKorzenia = Z::pobierz("KatalogKorzenia").jakoTekst();
    if (tekstKorzenia.empty()) return;
    const fs::path korzen = sciezkaZ(tekstKorzenia);
    std::map<int, std::vector<std::string>> lata;
    // A server that cannot be asked is told by the start's own connection test.
    if (!RokNaSerwerze::lataZWierszami(lata).empty()) return;
    std::error_code e;
    for (const auto& [rok, tabele] : lata) {
        const std::string r = std::to_string(rok);
        if (jestWpis(korzen / r) || jestWpis(korzen / (r + ".nowy"))) continue;
        bool odlozony = false;
        for (fs::directory_iterator it(korzen, e), koniec; !e && it != koniec && !odlozony; it.increment(e))
            odlozony = it->path().filename().string().rfind(r + ".usuwany", 0) == 0;
        if (odlozony) continue;
        NIEPOWODZENIE("Serwer SQL przechowuje dane roku " + r + " (tabele " + RokNaSerwerze::wyliczenie(tabele) +
                      "), a w folderze danych nie ma folderu tego roku (" + (korzen / r).string() + "), więc rok " + r +
                      " nie jest widoczny w programie. Mogą to być dane przerwanego tworzenia roku albo roku, którego "
                      "folder usunięto.\nAby zachować te dane, przywróć folder roku z kopii bezpieczeństwa. Aby "
                      "utworzyć rok " +
                      r + " od nowa, wybierz Administracja/Załóż nowy rok i rok " + r +
                      ": program zapyta o usunięcie tych danych z serwera SQL.");
    }
}

std::string NowyRok::opisPrzerwanegoTworzenia(int rok)
{
    const std::string tekstKorzenia = Z::pobierz("KatalogKorzenia").jakoTekst();
    if (tekstKorzenia.empty()) return {};
    const fs::path folder = sciezkaZ(tekstKorzenia) / (std::to_string(rok) + ".nowy");
    std::error_code e;
    if (!fs::is_directory(fs::symlink_status(folder, e)) || !RokNaSerwerze::jestZnacznik(folder / ZNACZNIK)) return {};
    std::vector<std::string> tabele;
    if (!RokNaSerwerze::sprawdzWiersze(rok, tabele).empty() || tabele.empty()) return {};
    return opisNiedokonczonego(rok, folder, tabele);
}

Wartosc NowyRok::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = UPPER(std::string(metoda));
    if (m == "ROK") return rok;
    if (m == "ROKPOPRZEDNI") return rokPoprzedni ? Wartosc(*rokPoprzedni) : Wartosc();
    if (m == "UTWORZ") return utworz();
    if (m == "KREATOR") return kreator();
    return Obiekt::wyslij(metoda, argumenty);
}

void NowyRok::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    const std::string p = UPPER(std::string(pole));
    if (p == "ROK") {
        rok = static_cast<int>(wartosc.liczba());
        return;
    }
    if (p == "ROKPOPRZEDNI") {
        rokPoprzedni = wartosc.jestNil() ? std::nullopt : std::optional<int>(static_cast<int>(wartosc.liczba()));
        return;
    }
    Obiekt::ustaw(pole, wartosc);
}

void NowyRok::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("NowyRok", [](Argumenty) -> ObiektPtr { return NowyRok::nowe(); });
}

} // namespace jx
