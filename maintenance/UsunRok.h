#pragma once
// The wizard that deletes the data of the current accounting year: an introduction, a
// confirmation box, a summary, then the year's folder removed and the program started
// again. The main window's functional menu creates it by name and sends it kreator.

#include "Wartosc.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace jx {

class Kreator;

class UsunRok : public Obiekt {
public:
    static constexpr const char* SEKCJA = "Zmiana roku księgowego";
    static constexpr const char* PYTANIE_OKNA =
        "Przed usunięciem danych roku księgowego należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?";

    // UsunRok():new(): Rok is RokKsiegowy.
    static std::shared_ptr<UsunRok> nowe();
    UsunRok();
    std::string nazwaKlasy() const override { return "UsunRok"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    int Rok = 0;
    // The wizard window while it is open.
    QPointer<Kreator> oKreator;

    // Runs the wizard until its window closes; NIL when the user keeps the open windows.
    Wartosc kreator();
    void start();
    void potwierdz();
    void koniec();
    // Inside the network section: moves the year's folder aside under a name that is no
    // year (folderUsuwany; with rows on the server into that folder, beside the deletion's
    // marker), removes it there and starts the program again. A folder that
    // cannot be moved aside is left whole: the user is told, nothing is deleted, no restart,
    // false. Files that cannot be removed afterwards stay only in the folder aside, which
    // no year list shows: the user is told what stayed, and the program starts again
    // without the year. False also when another workstation holds the section.
    // The year's rows of the data root's company (Sql/FirmaId) in the per-year tables kept on
    // the SQL server are deleted in one transaction committed only once the folder is out of
    // sight; a server that cannot be reached or refuses the deletion leaves the year whole
    // (the user is told, false). Tables kept once stay as they are. The folder carries a marker
    // while it is aside before the commit, so that a program killed there has the deletion
    // finished by its next start (dokonczPrzerwaneUsuwanie).
    bool usun();

    // Finishes the deletions the program did not live to finish: a folder aside whose marker
    // names the data root's company and the year, with no folder of that year, has the year's
    // rows deleted from the server (one committed transaction) and is then removed, told when
    // there were rows. What a finished deletion left aside (beside the year made again, without
    // a server, or with no row of the year left on the server) goes too. A folder aside whose
    // rows cannot be proved to be the deletion's (a marker missing, unreadable, of another
    // company or year) stays with them, and a start tells the user where the year lies and what
    // to do (inside a roll-over, which holds the section, the roll-over's refusal says it).
    // Takes the section unless this program holds it already; another workstation holding it
    // leaves the work to the next start. A server that fails is told and the work is left for
    // next time.
    static void dokonczPrzerwaneUsuwanie();
    // Why the server's rows of the year may be an interrupted deletion's that cannot be finished,
    // naming where the year lies and what the user can do; "" when no such folder aside stands.
    static std::string opisPrzerwanegoUsuwania(int rok);
    // "" when the SQL server holds no row of the year of the data root's company in the per-year
    // tables kept there (or no table is kept there); else the reason, in Polish, without a
    // closing point: the tables that hold rows, or why the server could not be asked.
    static std::string daneRokuNaSerwerze(int rok);

    // The folder a year is moved into before its removal: "<year>.usuwany" beside it. One
    // left by a removal that stopped is removed first by the next removal of that year (when
    // it cannot be, the year goes to "<year>.usuwany.2" and on).
    static std::string folderUsuwany(const std::string& korzen, int rok);

    // What removes the folder (the database layer's REMOVEDIR); tests put a failing one here.
    using UsuwanieFolderu = std::function<bool(const std::string& folder)>;
    static void ustawUsuwanieFolderu(UsuwanieFolderu usuwanie);
    // What moves the folder aside (a rename); tests put a failing one here. It answers "" when
    // it moved the folder, else the reason.
    using PrzeniesienieFolderu = std::function<std::string(const std::string& z, const std::string& na)>;
    static void ustawPrzeniesienieFolderu(PrzeniesienieFolderu przeniesienie);

    static void zarejestrujKlase();

private:
    // usun() itself; an error it does not tell itself is thrown.
    bool usunWSekcji();
};

// Asks to close the open work windows before a wizard over whole years starts; false when
// the user says no or a window stays open.
bool zamknijOknaPrzedKreatorem(const std::string& pytanie);

} // namespace jx
