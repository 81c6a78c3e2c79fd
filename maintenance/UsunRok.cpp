// The wizard that deletes the data of the current accounting year.
#include "UsunRok.h"

#include "OpisBledu.h"

#include "Aplikacja.h"
#include "Diagnostyka.h"
#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "KomunikatyOdlozone.h"
#include "Kreator.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "PolaczenieSql.h"
#include "PoleZaznaczenia.h"
#include "RejestrKlas.h"
#include "RokNaSerwerze.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jx {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t NAJWIECEJ_POZOSTALYCH = 10;

UsunRok::UsuwanieFolderu& usuwanieFolderu()
{
    static UsunRok::UsuwanieFolderu u;
    return u;
}

UsunRok::PrzeniesienieFolderu& przeniesienieFolderu()
{
    static UsunRok::PrzeniesienieFolderu p;
    return p;
}

void usunFolder(const fs::path& folder)
{
    // Its answer is not trusted: what counts is whether the folder is gone.
    if (const auto& usuwanie = usuwanieFolderu())
        usuwanie(folder.string());
    else {
        // Tables kept open after their last use would keep the removed files alive.
        TabelaDbf::zamknijNieuzywane();
        // Through the door: a link on its way refused, one inside removed as a name.
        usunFolderDanych(folder);
    }
}

// "" when the folder was moved, else why not.
std::string przeniesFolder(const fs::path& z, const fs::path& na)
{
    if (const auto& przeniesienie = przeniesienieFolderu()) return przeniesienie(z.string(), na.string());
    // Never over a name that is there, nor through a link on the way.
    return zmienNazwePlikuDanychBezZastepowania(z, na);
}

bool istnieje(const fs::path& p)
{
    std::error_code blad;
    return fs::exists(p, blad) || blad;
}

// What is still in a folder that should be gone, as the user can look for it.
std::string pozostalosci(const fs::path& folder)
{
    const std::vector<std::string> pliki = GETFILESRECURSIVE(folder.string());
    if (pliki.empty()) return folder.string();
    std::string lista;
    for (std::size_t i = 0; i < pliki.size() && i < NAJWIECEJ_POZOSTALYCH; ++i)
        lista += (i ? "\n" : "") + pliki[i];
    if (pliki.size() > NAJWIECEJ_POZOSTALYCH)
        lista += "\n... oraz " + std::to_string(pliki.size() - NAJWIECEJ_POZOSTALYCH) + " innych plików";
    return lista;
}

// The year's rows of the data root's company in the per-year tables kept on the server,
// deleted inside one transaction that is committed only once the year's folder is out of
// sight: a year whose folder stays keeps its rows, and rows that stay keep their folder.
class WierszeRokuNaSerwerze {
public:
    // Deletes the rows inside the open transaction; "" when done (or nothing is kept on
    // the server), else the reason, with nothing deleted.
    std::string usun(int rok)
    {
        if (RokNaSerwerze::tabele().empty()) return {};
        if (std::string blad = RokNaSerwerze::polacz(); !blad.empty()) return blad;
        try {
            transakcja_.emplace();
            RokNaSerwerze::usunWiersze(rok);
            return {};
        } catch (const std::exception& e) {
            transakcja_.reset();
            return trescBledu(e);
        }
    }
    // "" when committed (or there was nothing to commit), else the reason: the rows stay.
    std::string zatwierdz()
    {
        if (!transakcja_) return {};
        try {
            transakcja_->zatwierdz();
            transakcja_.reset();
            return {};
        } catch (const std::exception& e) {
            transakcja_.reset();
            return trescBledu(e);
        }
    }
    // Rolls back what usun() deleted.
    void wycofaj() { transakcja_.reset(); }
    // Whether usun() deleted rows that wait for the commit.
    bool otwarta() const { return transakcja_.has_value(); }

private:
    std::optional<TransakcjaSql> transakcja_;
};

// The file that goes with the year's folder while the server's rows of the year are being
// deleted: a folder aside holding it is a deletion the program did not live to finish.
constexpr const char* ZNACZNIK = "USUWANIE ROKU.TXT";

// "" when written, else the reason.
std::string zapiszZnacznikUsuwania(const fs::path& folder, const std::string& tekstRoku,
                                   const RokNaSerwerze::Znacznik& znacznik)
{
    return RokNaSerwerze::zapiszZnacznik(folder / ZNACZNIK,
                                         "Rok " + tekstRoku +
                                             " jest usuwany. Jego dane na serwerze SQL zostaną usunięte przy "
                                             "następnym uruchomieniu programu.",
                                         znacznik);
}

void usunZnacznik(const fs::path& folder)
{
    usunPlikTrwale(folder / ZNACZNIK); // gone for good: its folder synced
}

// Every folder aside of the data root ("<year>.usuwany", "<year>.usuwany.2" ...), a link in such
// a place included, with its year.
std::vector<std::pair<int, fs::path>> odlozone(const fs::path& korzen)
{
    static const std::regex nazwa(R"((\d{4})\.usuwany(\.\d+)?)");
    std::vector<std::pair<int, fs::path>> wynik;
    std::error_code blad;
    for (fs::directory_iterator it(korzen, blad), koniec; !blad && it != koniec; it.increment(blad)) {
        std::smatch m;
        const std::string n = it->path().filename().string();
        if (!std::regex_match(n, m, nazwa)) continue;
        if (const auto rok = rokZNazwyFolderu(m[1].str())) wynik.emplace_back(*rok, it->path());
    }
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

bool katalog(const fs::path& p)
{
    std::error_code blad;
    return fs::is_directory(fs::symlink_status(p, blad));
}

void slad(const std::string& tekst)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(tekst);
}

// Why a deletion cannot be finished and what the user can do: the year's folder lies in the
// folder aside (or is that folder, from an older program) and goes back to its place.
std::string opisNiedokonczonego(int rok, const fs::path& korzen, const fs::path& usuwany,
                                const std::vector<std::string>& tabele)
{
    const std::string r = std::to_string(rok);
    std::error_code e;
    const fs::path folderRoku = fs::exists(fs::symlink_status(usuwany / r, e)) ? usuwany / r : usuwany;
    const std::string poczatek = "serwer SQL przechowuje dane roku " + r + " (tabele " +
                                 RokNaSerwerze::wyliczenie(tabele) + "), a plik " + (usuwany / ZNACZNIK).string() +
                                 ", który pozwoliłby dokończyć ich usuwanie, " +
                                 RokNaSerwerze::powodZnacznika(usuwany / ZNACZNIK, rok, usuwany / r) + ". ";
    // Only a folder proved to hold this company's year is advised back into the year's place; any
    // other is a leftover, and moving it there would make a year of what is not one.
    if (const std::string powod = RokNaSerwerze::powodFolderuRoku(folderRoku, rok); !powod.empty()) {
        const bool pozostalosc =
            katalog(folderRoku) && !fs::is_regular_file(fs::symlink_status(plikTabeli(folderRoku / "FIRMA.DBF"), e));
        if (pozostalosc)
            return poczatek + "Folder " + folderRoku.string() + " jest pozostałością usuwania, a nie folderem roku " +
                   r + " (nie zawiera tabeli FIRMA): nie przenoś go na miejsce " + (korzen / r).string() +
                   ". Dane roku " + r + " pozostają na serwerze SQL bez zmian";
        return poczatek + "Nie można potwierdzić, że folder " + folderRoku.string() + " zawiera dane roku " + r +
               " tej firmy (" + powod + "), dlatego program nie wskazuje go do przeniesienia na miejsce " +
               (korzen / r).string() + ". Dane roku " + r + " pozostają na serwerze SQL bez zmian";
    }
    return poczatek + "Aby odzyskać rok " + r + ", przenieś folder " + folderRoku.string() + " na miejsce " +
           (korzen / r).string() +
           " i uruchom program ponownie; rok można potem usunąć ponownie kreatorem usuwania roku (Administracja/Usuń "
           "rok księgowy)";
}

std::string bladSerwera(const std::string& tekstRoku, const std::string& blad)
{
    return "Nie udało się usunąć danych roku " + tekstRoku + " z serwera SQL. Żadne dane nie zostały usunięte.\n" +
           blad + "\nSprawdź połączenie z serwerem SQL i spróbuj ponownie.";
}

} // namespace

bool zamknijOknaPrzedKreatorem(const std::string& pytanie)
{
    GlowneOkno* glowne = GlowneOkno::instancja();
    if (glowne == nullptr || glowne->IloscOkien() <= 0) return true;
    if (!PYTANIE(pytanie)) return false;
    // A window that refused to close (its own question answered no) keeps the wizard shut.
    return glowne->ZamknijOkna() && glowne->IloscOkien() <= 0;
}

std::shared_ptr<UsunRok> UsunRok::nowe()
{
    return std::make_shared<UsunRok>();
}

UsunRok::UsunRok()
{
    Rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

void UsunRok::ustawUsuwanieFolderu(UsuwanieFolderu usuwanie)
{
    usuwanieFolderu() = std::move(usuwanie);
}

Wartosc UsunRok::kreator()
{
    if (!zamknijOknaPrzedKreatorem(PYTANIE_OKNA)) return {};
    oKreator = new Kreator();
    oKreator->init("Kreator usuwania roku", {545, 430}, 153, "Usuń rok...");
    start();
    oKreator->stopka();
    EVENTLOOP(oKreator);
    return Wartosc(shared_from_this());
}

void UsunRok::start()
{
    KrokKreatora& krok = *oKreator->oKrok;
    krok.ustawID("Start");
    krok.ustawObecny([this] { start(); });
    krok.dodajLinie("Ten kreator umożliwi Ci usunięcie danych roku księgowego.");
    krok.dodajLinie("Niektóre dane, które nie są przypisane do roku mogą nie zostać usunięte.");
    krok.dodajLinie("Jeżeli będziesz gotowy, po prostu naciśnij przycisk Dalej.");
    krok.utworz();
    krok.ustawDalej([this] { potwierdz(); });
}

void UsunRok::potwierdz()
{
    KrokKreatora& krok = *oKreator->oKrok;
    krok.ustawID("Potwierdz");
    krok.ustawObecny([this] { potwierdz(); });
    auto* pole = new PoleZaznaczenia(oKreator->drawingArea(), {10, 340}, "Chcę usunąć rok " + std::to_string(Rok));
    pole->create();
    pole->setFocus();
    krok.dodajElement(pole);
    krok.dodajPole(pole);
    krok.utworz();
    krok.ustawDalej([this] { koniec(); });
}

void UsunRok::koniec()
{
    KrokKreatora& krok = *oKreator->oKrok;
    const bool potwierdzone = krok.dozor("Potwierdz").jakoLogiczna();
    krok.ustawID("Koniec");
    krok.ustawObecny([this] { koniec(); });
    if (!potwierdzone) {
        krok.ustawKoniec();
        krok.ustawDalej([this] { oKreator->destroy(); });
        krok.dodajLinie("Dane nie zostaną usunięte.");
        krok.utworz();
        return;
    }
    krok.dodajLinie("Kreator zakończył zbieranie danych i jest gotowy do usunięcia danych roku " + std::to_string(Rok));
    krok.utworz();
    krok.ustawDalej([this] {
        oKreator->destroy();
        try {
            usun();
        } catch (...) {
            NIEPOWODZENIE("Nie udało się usunąć danych roku " + std::to_string(Rok) + ": nieoczekiwany błąd.");
        }
    });
}

std::string UsunRok::folderUsuwany(const std::string& korzen, int rok)
{
    return (fs::path(korzen) / (std::to_string(rok) + ".usuwany")).string();
}

void UsunRok::ustawPrzeniesienieFolderu(PrzeniesienieFolderu przeniesienie)
{
    przeniesienieFolderu() = std::move(przeniesienie);
}

bool UsunRok::usun()
{
    // Whatever fails is told once with its reason, and the program goes on.
    try {
        return usunWSekcji();
    } catch (const std::exception& w) {
        std::string powod = opisBledu(w);
        while (!powod.empty() && (powod.back() == '.' || powod.back() == ' '))
            powod.pop_back();
        NIEPOWODZENIE("Nie udało się usunąć danych roku " + std::to_string(Rok) + ": " + powod + ".");
    }
    return false;
}

bool UsunRok::usunWSekcji()
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    // Without a data root the year's name alone would point into the working folder.
    if (korzen.empty() || Rok <= 0) return false;
    if (!SekcjaSieciowa::wejdz(SEKCJA, true)) return false;
    PULAZBIOROW().zamknijWszystkie();
    const std::string tekstRoku = std::to_string(Rok);
    const fs::path folder = fs::path(korzen) / tekstRoku;
    fs::path usuwany = folderUsuwany(korzen, Rok);

    // Whose year it is, read before its rows go (inside the transaction the server's company row
    // of the year is already gone).
    const RokNaSerwerze::Znacznik znacznik = RokNaSerwerze::znacznikFirmy(Rok, folder);
    // The company table read for it stays open in nothing that is about to move.
    TabelaDbf::zamknijNieuzywane();
    // The tables kept on the server hold every year's rows: a year made again later would
    // read the removed year's rows back from there.
    WierszeRokuNaSerwerze serwer;
    if (const std::string blad = serwer.usun(Rok); !blad.empty()) {
        SekcjaSieciowa::opusc(SEKCJA);
        NIEPOWODZENIE(bladSerwera(tekstRoku, blad));
        return false;
    }

    bool przeniesiony = false;
    fs::path cel; // where the year's folder went
    // The year goes out of sight whole first: a file that cannot be removed must not leave a
    // half-deleted year that the program would open again as if nothing had happened.
    if (istnieje(folder)) {
        // What an earlier removal of this year left aside goes first, so the name is free;
        // when it cannot go, the year is moved beside it under a numbered name.
        if (istnieje(usuwany)) usunFolder(usuwany);
        for (int n = 2; istnieje(usuwany); ++n)
            usuwany = folderUsuwany(korzen, Rok) + "." + std::to_string(n);
        cel = usuwany;
        if (serwer.otwarta()) {
            // The marker goes into a folder aside of its own, in the data root, and the year's
            // folder into it: a program killed before the commit leaves a folder aside that the
            // next start recognises and finishes, and nothing is ever written into the year's
            // folder, which may be a link to a folder elsewhere.
            std::error_code e;
            if (utworzFolderDanych(usuwany) != 0) e = std::error_code(errno, std::generic_category());
            const std::string blad =
                e ? opisBleduSystemu(e)
                  : zapiszZnacznikUsuwania(usuwany, tekstRoku, znacznik);
            if (!blad.empty()) {
                usunFolderDanych(usuwany);
                serwer.wycofaj();
                SekcjaSieciowa::opusc(SEKCJA);
                NIEPOWODZENIE("Nie udało się usunąć danych roku " + tekstRoku + ": nie można zapisać pliku " +
                              (usuwany / ZNACZNIK).string() + " (" + blad + "). Żadne dane nie zostały usunięte.");
                return false;
            }
            cel = usuwany / tekstRoku;
        }
        std::string blad = przeniesFolder(folder, cel);
        // The year aside, with its marker, is on the disk before the server's rows go: a move a
        // power loss could undo after the commit would bring the year back without its rows.
        // One that cannot be made durable is taken back as one that failed.
        bool zostalOdlozony = false;
        if (blad.empty() && !istnieje(folder) && serwer.otwarta()) {
            int bladSync = 0;
            if (!utrwalFolder(korzen) || (cel != usuwany && !utrwalFolder(usuwany))) bladSync = errno;
            if (bladSync != 0) {
                blad = "przeniesienia nie można utrwalić na dysku: " + opisBleduSystemu(bladSync);
                zostalOdlozony = !przeniesFolder(cel, folder).empty();
                utrwalFolder(korzen);
            }
        }
        if (zostalOdlozony) {
            // Its marker stays with it: the next start finishes the deletion, as after a failed commit.
            serwer.wycofaj();
            SekcjaSieciowa::opusc(SEKCJA);
            NIEPOWODZENIE("Nie udało się usunąć danych roku " + tekstRoku + ": folderu " + folder.string() +
                          " nie można przenieść (" + blad + ").\nFolder roku pozostał jako " + cel.string() +
                          ", a usuwanie zostanie dokończone przy następnym uruchomieniu programu.");
            return false;
        }
        if (!blad.empty() || istnieje(folder)) {
            if (cel != usuwany) {
                usunZnacznik(usuwany);
                usunFolderDanych(usuwany, true); // empty once the marker is gone
            }
            serwer.wycofaj();
            SekcjaSieciowa::opusc(SEKCJA);
            NIEPOWODZENIE("Nie udało się usunąć danych roku " + tekstRoku + ": folderu " + folder.string() +
                          " nie można przenieść" + (blad.empty() ? std::string() : " (" + blad + ")") +
                          ". Żadne dane nie zostały usunięte.\nZamknij programy, które mogą używać tych plików, i "
                          "spróbuj ponownie.");
            return false;
        }
        przeniesiony = true;
        // Without a server nothing relies on the move being on the disk yet.
        if (!serwer.otwarta()) utrwalFolder(korzen);
    }
    if (const std::string blad = serwer.zatwierdz(); !blad.empty()) {
        // The rows stay on the server, so the year comes back whole.
        const bool przywrocony = !przeniesiony || przeniesFolder(cel, folder).empty();
        if (przeniesiony) utrwalFolder(korzen);
        if (przywrocony && przeniesiony && cel != usuwany) {
            usunZnacznik(usuwany);
            usunFolderDanych(usuwany, true);
        }
        SekcjaSieciowa::opusc(SEKCJA);
        if (przywrocony)
            NIEPOWODZENIE(bladSerwera(tekstRoku, blad));
        else
            NIEPOWODZENIE("Nie udało się usunąć danych roku " + tekstRoku + " z serwera SQL:\n" + blad +
                          "\nFolder roku pozostał jako " + cel.string() +
                          ", a usuwanie zostanie dokończone przy następnym uruchomieniu programu.");
        return false;
    }
    // Committed: what stays aside is no longer a deletion to finish, and the year is gone
    // whatever fails from here on: an error only leaves files aside, named below.
    bool zostalo = true;
    try {
        if (przeniesiony) usunZnacznik(usuwany);
        if (istnieje(usuwany)) usunFolder(usuwany);
        zostalo = istnieje(usuwany);
    } catch (const std::exception& w) {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("Usuwanie roku " + tekstRoku + ": " + w.what());
    }
    SekcjaSieciowa::opusc(SEKCJA);
    // The year is gone whatever stayed aside; the next start removes the rest, or the user.
    if (zostalo)
        NIEPOWODZENIE("Dane roku " + tekstRoku +
                      " zostały usunięte, ale nie udało się usunąć wszystkich plików. "
                      "Pozostały:\n" +
                      pozostalosci(usuwany) + "\nZamknij programy, które mogą używać tych plików, i usuń je ręcznie.");
    // The year is gone: a restart that fails says so, and the program goes on without the year.
    if (auto app = aplikacja()) {
        try {
            app->restart();
        } catch (const std::exception& w) {
            NIEPOWODZENIE("Dane roku " + tekstRoku +
                          " zostały usunięte, ale nie udało się ponownie uruchomić programu: " + opisBledu(w) +
                          "\nZamknij program i uruchom go ponownie.");
        }
    }
    return true;
}

void UsunRok::dokonczPrzerwaneUsuwanie()
{
    const std::string tekstKorzenia = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (tekstKorzenia.empty()) return;
    const fs::path korzen = sciezkaZ(tekstKorzenia);
    if (odlozone(korzen).empty()) return;
    // Inside the section, as the deletion itself; a workstation holding it leaves the work to
    // the next start.
    const bool wlasnaSekcja = !SekcjaSieciowa::wSekcji(SEKCJA);
    if (std::string powod; wlasnaSekcja && !SekcjaSieciowa::wejdz(SEKCJA, powod)) {
        // A lock file that cannot be made or taken is no other workstation's work: told, with
        // what stays undone.
        if (!powod.empty()) {
            std::string foldery;
            for (const auto& [rok, usuwany] : odlozone(korzen))
                foldery += (foldery.empty() ? "" : ", ") + usuwany.string();
            NIEPOWODZENIE("Nie można dokończyć przerwanego usuwania roku (" + foldery + "): " + powod +
                          ".\nUsuwanie zostanie dokończone przy następnym uruchomieniu programu.");
        }
        return;
    }
    // What cannot be finished is told by a start; inside a roll-over (the section already held)
    // the roll-over's own refusal tells it, once.
    const bool zglaszaj = wlasnaSekcja;
    KomunikatyOdlozone powiedz; // told once the section is left
    const bool serwerowy = !RokNaSerwerze::tabele().empty();
    // Each folder is judged by its own marker first: the deletions it proves are finished before
    // any other folder of their year is looked at, so that the leftover of an earlier deletion is
    // never taken for the year whose rows the server still holds.
    auto foldery = odlozone(korzen);
    const auto dowodzi = [](int rok, const fs::path& usuwany) {
        // The year's folder lies in the folder aside, with the company row the marker names.
        return katalog(usuwany) &&
               RokNaSerwerze::znacznikDowodzi(usuwany / ZNACZNIK, rok, usuwany / std::to_string(rok));
    };
    std::stable_partition(foldery.begin(), foldery.end(), [&](const auto& f) { return dowodzi(f.first, f.second); });
    std::set<int> niedokonczone; // years whose proved deletion waits for a later start
    for (const auto& [rok, usuwany] : foldery) {
        const std::string tekstRoku = std::to_string(rok);
        // Beside a folder of its year the year's rows are that year's; without a server there
        // are none: what lies aside is only files of a deletion that got so far.
        // Unless its marker is ours: the server (its settings gone for now) holds the rows of the
        // year that lies aside.
        const bool nasz = dowodzi(rok, usuwany);
        if (!nasz && niedokonczone.count(rok)) {
            // The server's rows of the year are that deletion's: this folder is an earlier one's
            // leftover, judged once the deletion is finished.
            slad("Pozostałości wcześniejszego usuwania roku " + tekstRoku + " w " + usuwany.string() +
                 " pominięte do dokończenia usuwania");
            continue;
        }
        if (istnieje(korzen / tekstRoku) || (!serwerowy && !nasz)) {
            usunFolder(usuwany);
            slad("Pozostałości usuwania roku " + tekstRoku + " w " + usuwany.string() +
                 (istnieje(usuwany) ? " nie zostały usunięte" : " usunięte"));
            continue;
        }
        if (nasz) niedokonczone.insert(rok); // until it is finished below
        if (!serwerowy) {
            if (zglaszaj)
                powiedz.niepowodzenie("Nie można dokończyć przerwanego usuwania roku " + tekstRoku + ": folder " +
                              usuwany.string() +
                              " pochodzi z usuwania tego roku na serwerze SQL, a program nie korzysta teraz z serwera "
                              "SQL. Folder pozostaje bez zmian do uruchomienia programu z serwerem SQL.");
            slad("Pozostałości usuwania roku " + tekstRoku + " w " + usuwany.string() + " pominięte: brak serwera SQL");
            continue;
        }
        std::vector<std::string> tabele;
        std::string blad = RokNaSerwerze::sprawdzWiersze(rok, tabele);
        if (!blad.empty()) {
            if (zglaszaj)
                powiedz.niepowodzenie("Nie udało się dokończyć usuwania roku " + tekstRoku + " z serwera SQL:\n" + blad +
                              "\nUsuwanie zostanie ponowione przy następnym uruchomieniu programu.");
            continue;
        }
        if (!nasz) {
            // Rows it cannot prove to be the deletion's stay, and so does the year aside that
            // brings them back; with none on the server the deletion was done.
            if (tabele.empty()) {
                usunFolder(usuwany);
                slad("Pozostałości usuniętego roku " + tekstRoku + " w " + usuwany.string() + " usunięte");
            } else if (zglaszaj) {
                powiedz.niepowodzenie("Nie można dokończyć przerwanego usuwania roku " + tekstRoku + ": " +
                              opisNiedokonczonego(rok, korzen, usuwany, tabele) + ".");
            }
            continue;
        }
        WierszeRokuNaSerwerze serwer;
        blad = serwer.usun(rok);
        if (blad.empty()) blad = serwer.zatwierdz();
        if (!blad.empty()) {
            if (zglaszaj)
                powiedz.niepowodzenie("Nie udało się dokończyć usuwania roku " + tekstRoku + " z serwera SQL:\n" + blad +
                              "\nUsuwanie zostanie ponowione przy następnym uruchomieniu programu.");
            continue;
        }
        niedokonczone.erase(rok);
        usunZnacznik(usuwany);
        // What cannot be removed stays out of sight, and goes at a later start.
        usunFolder(usuwany);
        if (!tabele.empty())
            powiedz.powiadomienie("Dokończono przerwane usuwanie roku " + tekstRoku +
                          ": dane tego roku zostały usunięte z serwera SQL.");
    }
    if (wlasnaSekcja) SekcjaSieciowa::opusc(SEKCJA);
    powiedz.powiedz();
}

std::string UsunRok::opisPrzerwanegoUsuwania(int rok)
{
    const std::string tekstKorzenia = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (tekstKorzenia.empty()) return {};
    const fs::path korzen = sciezkaZ(tekstKorzenia);
    auto foldery = odlozone(korzen);
    // A folder whose marker proves the deletion is the one that explains the rows: it is never
    // advised back, and an earlier leftover beside it neither.
    for (const auto& [r, usuwany] : foldery)
        if (r == rok && katalog(usuwany) &&
            RokNaSerwerze::znacznikDowodzi(usuwany / ZNACZNIK, rok, usuwany / std::to_string(rok)))
            return "usuwanie roku " + std::to_string(rok) + " (folder " + usuwany.string() +
                   ") nie zostało jeszcze dokończone; zostanie dokończone przy następnym uruchomieniu programu";
    for (const auto& [r, usuwany] : foldery) {
        if (r != rok) continue;
        std::vector<std::string> tabele;
        if (!RokNaSerwerze::sprawdzWiersze(rok, tabele).empty() || tabele.empty()) return {};
        return opisNiedokonczonego(rok, korzen, usuwany, tabele);
    }
    return {};
}

std::string UsunRok::daneRokuNaSerwerze(int rok)
{
    if (RokNaSerwerze::tabele().empty()) return {};
    std::vector<std::string> tabele;
    if (const std::string blad = RokNaSerwerze::sprawdzWiersze(rok, tabele); !blad.empty())
        return "nie można sprawdzić, czy serwer SQL przechowuje dane tego roku (" + blad + ")";
    if (tabele.empty()) return {};
    return "serwer SQL przechowuje jeszcze dane tego roku (tabele " + RokNaSerwerze::wyliczenie(tabele) +
           "). Przywróć folder roku z kopii bezpieczeństwa albo usuń te dane z serwera";
}

Wartosc UsunRok::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = UPPER(std::string(metoda));
    if (m == "ROK") return Rok;
    if (m == "KREATOR") return kreator();
    if (m == "USUN") return usun();
    return Obiekt::wyslij(metoda, argumenty);
}

void UsunRok::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    if (UPPER(std::string(pole)) == "ROK") {
        Rok = static_cast<int>(wartosc.liczbaLubZero());
        return;
    }
    Obiekt::ustaw(pole, wartosc);
}

void UsunRok::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("UsunRok", [](Argumenty) -> ObiektPtr { return UsunRok::nowe(); });
}

} // namespace jx
