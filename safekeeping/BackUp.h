#pragma once
// The manual backup of the data root (BackUp():new()): a window in which the user picks the
// folder and the format (zip or 7z) of the archive and makes it. Before packing the
// program's temporary folder "Dane/Temp" is emptied; after a finished backup today is
// recorded as the day of the last backup. Reached from the start-up backup reminder, the
// closing run's backup question and the toolbar.

#include "Data.h"
#include "Wartosc.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace jx {

class BackUp : public Obiekt {
public:
    static constexpr const char* TYTUL = "Kopia bezpieczeństwa";
    static constexpr const char* PRZYCISK = "Wykonaj kopię bezpieczeństwa";

    // Sets the members and opens the window (none where there is no screen); the window
    // keeps the object alive until it closes.
    static std::shared_ptr<BackUp> nowe();

    std::string nazwaKlasy() const override { return "BackUp"; }
    // "wykonaj": runs the event loop until the window closes. Members by name.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    QWidget* okno() const { return okno_; }

    // The backup into the folder in the format ("zip" or "7z"): the condition, the hook
    // before, the archive, the hook after. The archive's path; empty when the condition
    // refused the work. A failure is thrown (BladArchiwum).
    std::string wykonajKopie(const std::string& katalog, const std::string& format);
    // Empties the program's temporary folder (its files only), never through a link: a linked
    // folder is left as it is and the refusal, naming the link, is kept in cUwagi.
    void przedRozpoczeciem();
    void poZakonczeniu();

    // The day of the last backup: in the options and in "Ostatnie" of "Archiwum" of the
    // framework's settings, where the start-up reminder reads it. Empty when kept; otherwise why
    // the settings file was not written (one that cannot be read is never saved over), the file
    // named.
    static std::string zapiszDateArchiwum(const Data& dzien);

    // The folder the window offers: the one used last, else the program's own archive folder.
    static std::string domyslnyKatalog();

    static void zarejestrujKlase();

    std::string cBlad;
    std::string cKatalogArchiwizacji;
    std::string cOpis;
    // What the user is told beside a backup made (a step left out, and why); empty when nothing.
    std::string cUwagi;
    bool lSQL = true;
    bool lRestoreHash = false;

private:
    void otworzOkno();
    QPointer<QWidget> okno_;
};

// The condition both the backup and the restore start under: no main window yet, or no
// child window open in it. The refusal text is shown when it fails.
bool warunekKopii(const std::string& cBlad);

} // namespace jx
