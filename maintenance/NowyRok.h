#pragma once
// A new accounting year: its folder under the data root, its tables and the company
// editor that finishes it. Built from a base year (the new-year wizard) or empty for a
// new company (a first start, "-u", a restored backup without the year).

#include "Wartosc.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace jx {

class NowyRok : public Obiekt {
public:
    static constexpr const char* SEKCJA = "Zmiana roku księgowego";
    static constexpr const char* TYTUL_NOWEJ_FIRMY = "Tworzenie nowej firmy";
    static constexpr const char* TYTUL_NOWEGO_ROKU = "Poprawianie danych firmy";

    // NowyRok():new(): rok is RokKsiegowy + 1, rokPoprzedni unset.
    static std::shared_ptr<NowyRok> nowe();
    NowyRok();
    std::string nazwaKlasy() const override { return "NowyRok"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    int rok = 0;
    std::optional<int> rokPoprzedni;
    // The company editor opened by utworz(); the caller runs the loop on it until it closes.
    QPointer<QWidget> oOkno;

    // Inside the network section SEKCJA: points RokKsiegowy, MiesiacKsiegowy (1) and
    // KatalogDanych at rok and makes the year's folder. With rokPoprzedni naming a year
    // whose folder exists, the year is built from it (company files and tables copied,
    // registers, stock, payroll, fixed assets and VAT proportion carried, the company and
    // partner rows reset) and the editor opens in mode -2; otherwise every per-year table
    // of the catalogue is made empty and the editor opens in mode 0. The maintenance run
    // of the year runs before the editor. False when the section is held elsewhere, when
    // the year exists already (told; the program then works in that year), or when a copy,
    // creation or carry-over fails: told with what failed, the half-made folder removed,
    // its lazy table registrations dropped and the public variables as they were. The year
    // is built in folderTworzony and takes its name only once its data is whole.
    bool utworz();
    // The folder beside the years (ending in "/") in which utworz() builds the year before
    // renaming it into place: "<year>.nowy", a name no year list takes. With tables kept on the
    // SQL server the year's rows go there from the files built in it, in one transaction before
    // the rename, while the folder holds a marker that makes them the build's.
    static std::string folderTworzony(const std::string& korzen, int rok);

    // Finishes the roll-overs the program did not live to finish (called by every maintenance
    // run and by the roll-over): a "<year>.nowy" folder whose marker names the data root's
    // company and the year, with no folder of that year, has the year's rows deleted from the
    // server (one committed transaction) and is removed; a year's folder still holding its
    // marker has the marker removed; a "<year>.nowy" folder without a marker (nothing of it was
    // sent) is removed. Rows it cannot prove to be a build's (a marker that cannot be read or
    // names another company or year) stay with their folder, and a start tells the user where
    // the folder is and what to do (inside a roll-over, which holds the section, the roll-over's
    // refusal says it). Takes the section unless this program holds it; another workstation
    // holding it leaves the work to the next start.
    static void dokonczPrzerwaneTworzenie();
    // Tells the user of the years whose rows the server holds for the data root's company while the
    // data root has no folder of that year nor any folder a stopped roll-over or deletion left of
    // it (those are told by their finishing): such rows are seen by no year list, and the user
    // is told how to bring the year back or make it anew. Nothing is changed. Not inside a
    // roll-over or deletion of this program (it holds the section), nor without a server.
    static void zglosLataBezFolderu();
    // Why the server's rows of the year may be an interrupted roll-over's that cannot be finished,
    // naming its folder and what the user can do; "" when no such folder stands in the data root.
    static std::string opisPrzerwanegoTworzenia(int rok);

    // Called at each step of utworz() and of the finishing with the step's name (tests stop a
    // roll-over there).
    using PunktKontrolny = std::function<void(const std::string& krok)>;
    static void ustawPunktKontrolny(PunktKontrolny punkt);

    // The company editor, given its title and its mode (0 a new company, -2 the data of a
    // new year). The program installs it where the editor is linked; without one no
    // editor opens.
    using OtwarcieEdytoraFirmy = std::function<QWidget*(const std::string& tytul, long tryb)>;
    static void ustawEdytorFirmy(OtwarcieEdytoraFirmy otwarcie);

    // The new-year wizard: the year to create, the base year, the summary and then utworz().
    // Its steps live in KreatorNowegoRoku.cpp. Returns the object, or NIL when the user
    // keeps the open windows.
    Wartosc kreator();
    // Step 1 (the year to create) and the summary, which settles rok and rokPoprzedni.
    void wybierzRok();
    void Koniec();
    // The wizard window while it is open.
    QPointer<class Kreator> oKreator;
    // The years the list offers: 2010 up to the year after rokKalendarzowy, as texts, leaving
    // out the existing years.
    static std::vector<std::string> lataDoWyboru(int rokKalendarzowy, const std::vector<int>& istniejace = {});
    // The item preselected among them: the first year after rokKsiegowy, else the newest.
    static std::string rokWybranyNaStarcie(const std::vector<std::string>& lata, int rokKsiegowy);
    // The base year for rok among the existing years (ascending): the newest before rok,
    // else the oldest; none when no year exists.
    static std::optional<int> rokBazowy(int rok, const std::vector<int>& istniejace);

    // NowyRok():new() and its members in the class registry.
    static void zarejestrujKlase();

private:
    // utworz() inside the network section; an error it does not tell itself is thrown.
    bool utworzWSekcji();
};

} // namespace jx
