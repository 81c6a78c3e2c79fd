#pragma once
// The restore of a backup archive into the data root (BackDown():new()): a window listing
// the automatic archives with the choice of any other archive file. The archive is
// unpacked into a fresh folder beside the data root (named first in the restore's marker)
// and checked whole, and another company's data replace the current company's only when the
// user agrees (in office mode never; data whose company cannot be named are asked about, or in
// office mode compared with the office company); data already
// in the data root are backed up before anything is replaced; then the data root's
// contents are swapped for the archive's, keeping the lock file "Kontrola.dbf" open and
// locked (and, from a daily archive, the pictures and PDF files). Afterwards the options are
// read again, a year is found (the newest the archive holds, else the current calendar
// year is created), the maintenance run goes over the restored data and the company is
// chosen again.

#include "Wartosc.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jx {

class BackDown : public Obiekt {
public:
    static constexpr const char* TYTUL = "Przywracanie kopii bezpieczeństwa";
    static constexpr const char* PRZYCISK = "Przywróć";

    static std::shared_ptr<BackDown> nowe();

    std::string nazwaKlasy() const override { return "BackDown"; }
    // "wykonaj": runs the event loop until the window closes; true when a restore was made.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    QWidget* okno() const { return okno_; }

    // The whole restore of the archive; false (told to the user) when nothing was changed.
    bool przywroc(const std::string& archiwum);
    // The hooks around the swap.
    bool przygotowanieDoPrzywroceniaKopiiBezpieczenstwa();
    void poZakonczeniu();
    // The user cancels: bAnuluj is evaluated.
    void anuluj();

    // The automatic archives the window offers, newest first (the daily ones, the monthly
    // ones and the copies kept before a restore); in office mode the company's own.
    static std::vector<std::string> dostepneArchiwa();
    // How the window names an archive: its date and time, its kind, and the company it holds
    // (name and NIP read from the archive).
    static std::string opisArchiwum(const std::string& sciezka);
    // Whether the unpacked archive is a backup of this program's data: its description record
    // and a year folder with the company's table.
    static bool kopiaProgramu(const std::filesystem::path& rozpakowane);

    // A restore cut short (the program ended between moving the data aside and the end of the
    // move) is undone, or completed when the archive's content was being moved in; the user
    // is told which. Called at start-up once the data root is this run's; true when one was found.
    static bool dokonczPrzerwane();
    // A check-out that replaced the working copy with the server's data gives up the restore
    // a killed run left unfinished on it: its marker and its folders beside the data root go,
    // so that nothing of them is moved into the fresh data.
    static void porzucPrzerwane(const std::filesystem::path& korzen);
    // The marker of a restore in progress, beside the data root.
    static std::filesystem::path plikZnacznika(const std::filesystem::path& korzen);
    // Why the path given for the archive names no file to restore ("" when it does): none given,
    // a path that is not whole, one that leads nowhere or to no file.
    static std::string bladSciezkiArchiwum(const std::string& archiwum);
    // Tests stop the swap at a named step (by throwing from the hook), as a killed run would.
    static void ustawPunktKontrolny(std::function<void(const std::string&)> punkt);
    // The newest year folder of a data root (1990 on), 0 when it holds none.
    static int najnowszyRok(const std::filesystem::path& korzen);

    static void zarejestrujKlase();

    std::string cBlad;
    std::string cKatalogArchiwizacji;
    std::string cOpis;
    bool lSQL = true;
    bool lPytajCzyPrzedPrzywroceniemUtworzycKopie = true;
    Wartosc bAnuluj;
    bool lDzienne = false;      // oAppBackFile:lDzienne of the chosen archive
    std::string kopiaBiezacych; // the copy of the data kept before the restore; empty when none

private:
    // The archive holds the current company's data (in office mode the office company's), or
    // the user agrees that it replaces them: another company's archive, or current data whose
    // company cannot be named (never in office mode); false when the restore stops.
    bool tejSamejFirmy(const std::filesystem::path& rozpakowane) const;
    void otworzOkno();
    QPointer<QWidget> okno_;
    bool przywrocono_ = false;
};

} // namespace jx
