#pragma once
// Accounting-office mode ("-f"): the company's data is taken out of the office at start and
// returned at the end. A source is a folder (worked on in place), a zip archive on a disk or
// share, or a zip archive on an FTPS server; an archive is unpacked into the working copy
// KatalogProgramu/BiuroLokalne/<company>, marked as taken with a lock file beside it
// (<archive>.lck), and packed back at the end.

#include "LockFile.h"

#include <functional>
#include <optional>
#include <string>

namespace jx {

class Biuro {
public:
    // Biuro:checkOut(source, may-reuse-local): sets gFirmaZrodlo, KatalogKorzenia, gFirma and
    // recomputes the program's folders last. Every refusal ends the program through
    // BLADKRYTYCZNY.
    static void checkOut(const std::string& zrodlo, bool mozeBycIstniejacaLokalna);
    // Biuro:odswiezSciezki(): KatalogKorzenia (folder sources), KatalogBiura and
    // BiuroNaLokalnejKopiiDanych from the office settings file.
    static void odswiezSciezki();
    // Biuro:checkIn(): packs the working copy back to the archive, removes the working copy
    // and this run's lock. Nothing for a folder source or when lPominCheckInFirmy is true. The
    // copy goes back only over its own company's data, as the archive and the copy hold them.
    static void checkIn();
    // Biuro:zachowajInformacje(): stores the company's office information (not for FTP).
    static void zachowajInformacje();

    // The program's ODSWIEZSCIEZKI, which the check-out calls last (set by the program).
    static void ustawOdswiezanieSciezek(std::function<void()> odswiez);

    // The office settings file: the framework's "Ustawienia" file under Rdzen/Biuro.
    static std::string plikUstawienBiura(const std::string& katalogProgramu);

    // oLockFile: first the lock found at check-out, then the one this run wrote.
    static const std::optional<LockFile>& oLockFile();
    // The lock file is held open (and locked) by this run between check-out and check-in.
    static bool trzymaBlokade();
    // The login name taken from a "user@" prefix of the source ("" when none).
    static const std::string& uzytkownik();
    // The time of the question about another computer's lock; it answers "no" when it runs out.
    static constexpr int CZAS_PYTANIA_O_BLOKADE = 60;
    // The object name of the progress window of the check-out and the check-in.
    static constexpr const char* OKNO_POSTEPU = "OknoPostepuBiura";

    static int ileCheckOut();
    static int ileCheckIn();
    static int ileZachowanInformacji();
    static void resetuj(); // for tests and a new run in one process
};

} // namespace jx
