#include "NowyRok.h"
#include "UsunRok.h"

#include "OpisBledu.h"

#include "EdycjaStawekRyczaltu.h"
#include "Firma.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Opcje.h"
#include "PrzeniesienieDanychFirmy.h"
#include "PrzeniesienieWspolnikow.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "WarstwaBazy.h"
#include "WymuszenieRoku.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QWidget>

#include <array>
#include <filesystem>

namespace jx {

namespace {

using Z = ZmiennePubliczne;
namespace fs = std::filesystem;
namespace P = PrzeniesienieDanychFirmy;

NowyRok::OtwarcieEdytoraFirmy& edytorFirmy()
{
    static NowyRok::OtwarcieEdytoraFirmy e;
    return e;
}

// The roll-over's network section, left when the roll-over ends, on every path.
class Sekcja {
public:
    Sekcja() = default;
    ~Sekcja() { opusc(); }
    Sekcja(const Sekcja&) = delete;
    Sekcja& operator=(const Sekcja&) = delete;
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

// The new year's folder. It is built in a folder beside the years whose name is no year
// ("<year>.nowy"), and renamed into place once its data is whole, so a roll-over stopped at
// any point (an error, or the program killed) never leaves a year folder that looks real.
// Unless the year was finished, the folder is removed with everything in it and the lazy
// table registrations made in it are dropped, so no later open makes it again.
class FolderRoku {
public:
    FolderRoku(const std::string& budowany, const std::string& docelowy)
        : budowany_(sciezkaZ(budowany)), docelowy_(sciezkaZ(docelowy)), tekstBudowanego_(budowany)
    {
        std::error_code e;
        // What a roll-over of this year that was stopped half-way left goes first.
        fs::remove_all(budowany_, e);
        fs::create_directories(budowany_, e);
        const std::error_code utworzenie = e;
        if (!fs::is_directory(budowany_, e))
            throw BladNowegoRoku("nie udało się utworzyć folderu " + budowany_.string() +
                                 (utworzenie ? ": " + opisBleduSystemu(utworzenie) : std::string()));
    }
    ~FolderRoku()
    {
        if (gotowy_) return;
        porzucLeniweWFolderze(tekstBudowanego_);
        std::error_code e;
        if (przeniesiony_) {
            // Out of sight whole first, then removed.
            zamknijTabeleFolderu(docelowy_);
            fs::rename(docelowy_, budowany_, e);
            if (e) {
                fs::remove_all(docelowy_, e);
                return;
            }
        }
        zamknijTabeleFolderu(budowany_);
        fs::remove_all(budowany_, e);
    }
    FolderRoku(const FolderRoku&) = delete;
    FolderRoku& operator=(const FolderRoku&) = delete;

    // The data is whole: the folder takes the year's name.
    void przenies()
    {
        zamknijTabeleFolderu(budowany_);
        // They name files of a folder that is about to go; the year's maintenance run
        // registers its own.
        porzucLeniweWFolderze(tekstBudowanego_);
        std::error_code e;
        // Whole on the disk before it takes the year's name, and the name on the disk after.
        if (!utrwalDrzewo(budowany_)) e = std::error_code(errno, std::generic_category());
        if (!e) fs::rename(budowany_, docelowy_, e);
        if (!e) przeniesiony_ = true;
        if (!e && !utrwalFolder(docelowy_.parent_path())) e = std::error_code(errno, std::generic_category());
        if (e)
            throw BladNowegoRoku("nie udało się przenieść folderu " + budowany_.string() +
                                 " na miejsce roku: " + opisBleduSystemu(e));
        przeniesiony_ = true;
    }
    void gotowe() { gotowy_ = true; }

private:
    fs::path budowany_;
    fs::path docelowy_;
    std::string tekstBudowanego_;
    bool przeniesiony_ = false;
    bool gotowy_ = false;
};

// A table kept on the SQL server: the manager brings files and server in step (true, and
// the table's name in an array). An explicit false is a failed transfer.
void menedzerSql(const std::string& metoda, const std::string& tabela)
{
    const Wartosc menedzer = Z::pobierz("oSqlManager");
    if (!menedzer.jestObiektem()) return;
    const Wartosc argumenty[] = {Wartosc(true), Wartosc(Tablica{Wartosc(tabela)})};
    const Wartosc wynik = menedzer.obiekt()->wyslij(metoda, argumenty);
    if (wynik.jestLogiczna() && !wynik.logiczna())
        throw BladNowegoRoku(metoda == "updateDBF" ? "nie udało się pobrać tabeli " + tabela + " z serwera SQL"
                                                   : "nie udało się przesłać tabeli " + tabela + " na serwer SQL");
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
    if (!warstwaBazy().COPYFILE(zrodlo.string(), folderNowy + nazwa, true))
        throw BladNowegoRoku("nie udało się skopiować pliku " + nazwa + " z roku " + std::to_string(rokBazowy));
}

// The data file and the memo file of a table of the base year.
void kopiujTabele(const std::string& folderBazowy, const std::string& folderNowy, const std::string& tabela,
                  int rokBazowy)
{
    auto& w = warstwaBazy();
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
    }
    P::przygotujInwentaryzacje();
}

// The base year's company, sub-register, account and partner tables, the carry-overs and
// resets and the remaining tables empty, in the folder being built (KatalogDanych).
void utworzZRokuBazowego(int bazowy, const std::string& folderBazowy, const std::string& folderNowy, int rok)
{
    for (const char* plik : {"Logo.dat", "StopkaFaktury.txt", "StopkaWZ.txt", "FakturaStopkaLogo.dat"})
        kopiujPlik(folderBazowy, folderNowy, plik, bazowy);

    auto& w = warstwaBazy();
    // The files are brought up to date from the server before they are copied, so no stale
    // row reaches the new year; the partners' too.
    for (const char* tabela : {"FIRMA", "EWID", "KONTA", "WSPOLNIK"}) {
        const bool sql = w.XDLISSQLTABLE(tabela);
        if (sql) {
            w.XDLCREATELAZY(folderNowy + tabela, tabela);
            menedzerSql("updateDBF", tabela);
        }
        kopiujTabele(folderBazowy, folderNowy, tabela, bazowy);
        if (sql) menedzerSql("updateSQL", tabela);
    }
    const bool inwentSql = w.XDLISSQLTABLE("INWENT");
    if (inwentSql) {
        w.XDLCREATELAZY(folderNowy + "INWENT", "INWENT");
        menedzerSql("updateDBF", "INWENT");
    }

    P::przeniesRejestryPrzejazdow(folderBazowy);
    const P::StanZamkniecia stan = P::odczytajStanZamkniecia(folderBazowy);
    if (inwentSql) menedzerSql("updateSQL", "INWENT");
    if (bazowy == rok - 1) P::bilansOtwarciaSrodkowTrwalych(bazowy, folderBazowy);
    P::utworzDanePlacowe(folderBazowy, folderNowy, rok);

    utworzTabeleRoku(folderNowy);
    P::zapiszStanOtwarcia(stan);
    const P::DaneFirmyNowegoRoku firma = P::przeniesFirme();
    if (!przeniesWspolnikow(bazowy, firma.dataRozpoczecia, firma.zawieszona))
        throw BladNowegoRoku("nie udało się przenieść danych wspólników");
    EdycjaStawekRyczaltu::migracjaKontKsiegowych(Wartosc(bazowy), Wartosc(rok));
    P::przeniesProporcjeVat(bazowy, rok);
}

std::string bezKropki(std::string t)
{
    while (!t.empty() && (t.back() == '.' || t.back() == ' '))
        t.pop_back();
    return t;
}

} // namespace

std::shared_ptr<NowyRok> NowyRok::nowe() { return std::make_shared<NowyRok>(); }

std::string NowyRok::folderTworzony(const std::string& korzen, int rok)
{
    return korzen + std::to_string(rok) + ".nowy/";
}

NowyRok::NowyRok() { rok = static_cast<int>(Z::pobierz("RokKsiegowy").liczba()) + 1; }

void NowyRok::ustawEdytorFirmy(OtwarcieEdytoraFirmy otwarcie) { edytorFirmy() = std::move(otwarcie); }

bool NowyRok::utworz()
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

    std::error_code e;
    if (fs::is_directory(sciezkaZ(folderNowy), e)) {
        // From here on the program works in that year.
        poprzednie.zostaw();
        sekcja.opusc();
        NIEPOWODZENIE("Dane dla roku " + tekstRoku + " już istnieją");
        WybierzTaFirme();
        return false;
    }
    // Rows the server still holds of the year would come back in it: a deletion of the year
    // that the program did not live to finish is finished first, and any other rows refuse it.
    UsunRok::dokonczPrzerwaneUsuwanie();
    if (const std::string dane = UsunRok::daneRokuNaSerwerze(rok); !dane.empty()) {
        poprzednie.przywroc();
        sekcja.opusc();
        NIEPOWODZENIE("Nie można utworzyć danych dla roku " + tekstRoku + ": " + dane + ".");
        return false;
    }

    const bool zRokuBazowego = bazowy && fs::is_directory(sciezkaZ(folderBazowy), e);
    std::string blad;
    try {
        WYMUSROK(Wartosc(rok));
        FolderRoku folder(folderBudowany, folderNowy);
        // The steps open the year's tables by name: in the folder being built.
        Z::ustaw("KatalogDanych", folderBudowany);
        if (zRokuBazowego)
            utworzZRokuBazowego(*bazowy, folderBazowy, folderBudowany, rok);
        else
            utworzTabeleRoku(folderBudowany);
        folder.przenies();
        Z::ustaw("KatalogDanych", folderNowy);
        // The maintenance run of the new year works on the year under its name.
        Indeksowanie::nowe(Wartosc(rok));
        folder.gotowe();
    } catch (const fs::filesystem_error& w) {
        // A file system error names its reason in Polish, not in the library's words.
        blad = bezKropki(opisBledu(w));
    } catch (const std::exception& w) {
        blad = bezKropki(w.what());
        if (blad.empty()) blad = "nieoczekiwany błąd";
    } catch (...) {
        blad = "nieoczekiwany błąd";
    }
    if (!blad.empty()) {
        poprzednie.przywroc();
        sekcja.opusc();
        NIEPOWODZENIE("Nie można utworzyć danych dla roku " + tekstRoku + ": " + blad + ".");
        return false;
    }

    poprzednie.zostaw();
    sekcja.opusc();
    if (auto o = opcje()) o->zapisz();
    if (edytorFirmy()) {
        oOkno = edytorFirmy()(zRokuBazowego ? TYTUL_NOWEGO_ROKU : TYTUL_NOWEJ_FIRMY, zRokuBazowego ? -2 : 0);
    }
    return true;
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
