#pragma once
// The middle of MAIN: the special starts ("-u", "-e", "-x"), the single-user refusal, the
// choice of the accounting year at the data root, the SQL test and the start-up hints.
// The windows and outside calls it makes are reached through UslugiStartu, so that the
// program wires the real ones and tests script them.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace jx {
class Data;
}

namespace jx::shell {

struct UslugiStartu {
    // Today (the year and the month of a first start).
    std::function<Data()> dzis;
    // Indeksowanie():new() or, quick, Indeksowanie():new(NIL, NIL, NIL, .T.).
    std::function<void(bool szybko)> indeksowanie;
    // PierwszyStart():new():showDialog(): 1 a new company, 2 a restore.
    std::function<int()> pierwszyStart;
    // PytanieCustomowe(title, text, buttons): the number of the button, 0 when closed.
    std::function<int(const std::string&, const std::string&, const std::vector<std::string>&)> pytanieCustomowe;
    // EVENTLOOP on a window until it closes.
    std::function<void(QWidget*)> petlaOkna;
    // BackDown():new() without the offer of a copy first, run to its end; false when cancelled.
    std::function<bool()> przywrocenie;
    // EdycjaFirmy():new(): the company editor over the year's row (nullptr: nothing opened).
    std::function<QWidget*()> edycjaFirmy;
    // The company editor in the new-company mode, as a first start opens it.
    std::function<QWidget*(const std::string& tytul)> edycjaNowejFirmy;
    // EdycjaWspolnikow():new(title).
    std::function<QWidget*(const std::string& tytul)> edycjaWspolnikow;
    // Starts the server program; false when it cannot be started.
    std::function<bool(const std::string& sciezka)> uruchomProgram;
    // A notice that closes itself after a time.
    std::function<void(const std::string&)> powiadomienieNaCzas;
    // The program file's name without its folder.
    std::function<std::string()> nazwaPlikuProgramu;
    // OknoEdycjiOpcji(page):Stworz().
    std::function<void(const std::string& strona)> oknoOpcji;
};
UslugiStartu& uslugiStartu();
void resetujUslugiStartu();

// The host's name of the program file, in capitals.
std::string nazwaProgramuSystemu();
// The server program beside the program.
std::string sciezkaSerwera();

// The start before the year is chosen: the single-user version refused while the server
// program works with an SQL server, the special starts ("-u" creates the server's data,
// "-e" edits the company and ends) and the check for a newer program version. False when
// the program has ended (APPQUIT called).
bool startySpecjalne();
// The accounting year at the data root, then its month (miesiacNaStarcie). False when the
// program has ended.
bool wybierzRokNaStarcie();
// The month a start works in: today's month when the accounting year is the current
// calendar year (also after a first start, whose new year begins in January), else the
// month is left as it is.
void miesiacNaStarcie();
// The year of a first start: the current year, in January the one the user chooses (the
// question closed without a button keeps the current year).
int rokPierwszegoStartu();
// The SQL test of a configured connection.
void testSql();
// A company of the office whose entry was left unfinished (no name in the accounting year's
// company row) is offered to be finished in the new-company editor before the main window
// shows. True when the editor was opened.
bool dokonczWprowadzanieFirmy();
// The owner editor of a natural person without owner rows; the title is the main window's.
void danePierwszegoWlasciciela(const std::string& tytulOkna);
// The hints after the window is shown: program file name, scaling, cloud-backup contact.
void wskazowkiStartowe();

} // namespace jx::shell
